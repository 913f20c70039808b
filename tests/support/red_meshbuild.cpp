/*
 * Builds a five-level model from written plans of points, face loops and wires. Levels go from GEO
 * down to MSH, because each takes face surfaces and parents from the level above. Within a level a
 * piece grows as vertices and edges, then gets positions and level blocks, then faces; afterwards
 * each entity is linked to whatever its position lies on one level up. MbModel carries the shared
 * state, with pieces and plans under matching indices. The operators work on the current model, so
 * the order of model selections matters.
 */
#include "support/red_meshbuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Att/att.h"
#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_editops.h"
#include "Red/red_upkeep.h"
#include "Red/red_ops.h"
#include "Red/red_region_incl.h"
#include "Sas/sas.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"

namespace kt {

namespace {

constexpr float kEps = 1e-4f;

Sas_word blk(void* a) { return sas_w(a); }

// Messages per level index (GEO 0 .. MSH 4).
constexpr int make_vertex[5] = {MAKE_GEO_VERTEX, MAKE_SDM_VERTEX, MAKE_SRG_VERTEX, MAKE_SDV_VERTEX,
                                MAKE_MSH_VERTEX};
constexpr int make_edge[5] = {MAKE_GEO_EDGE, MAKE_SDM_EDGE, MAKE_SRG_EDGE, MAKE_SDV_EDGE,
                              MAKE_MSH_EDGE};
constexpr int make_face[5] = {MAKE_GEO_FACE, MAKE_SDM_FACE, MAKE_SRG_FACE, MAKE_SDV_FACE,
                              MAKE_MSH_FACE};
constexpr int make_region[5] = {MAKE_GEO_REGION, MAKE_SDM_REGION, MAKE_SRG_REGION,
                                MAKE_SDV_REGION, MAKE_MSH_REGION};
constexpr int set_down[5] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR, 0};
constexpr int get_down[5] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR, 0};
constexpr int region_up[5] = {0, SET_D_G_PTR, SET_S_D_PTR, SET_V_S_PTR, SET_M_V_PTR};

// The closed loops of a piece's faces and its open wire polylines, each
// with whether it closes.
std::vector<std::pair<const std::vector<int>*, bool>> chains(const MbPiecePlan& s) {
  std::vector<std::pair<const std::vector<int>*, bool>> out;
  for (const auto& loop : s.faces) out.push_back({&loop, true});
  for (const auto& wire : s.wires) out.push_back({&wire, false});
  return out;
}

// The up link is written for a parent of any kind, but a down link only between entities of the
// same kind. It is set only while still null, so the first child linked keeps it: of four MSH
// faces on one SDV face, the first becomes the child.
template <class T>
void link(Desc_type kind, int k, T* child, Desc_type parent_kind, void* parent) {
  red_link_up(kind, k, child->a_ptr, parent_kind, parent);
  if (parent_kind != kind) return;
  void* pb = static_cast<T*>(parent)->a_ptr;
  if (red_lv(kind, GEO_MODEL + k - 1, get_down[k - 1], pb) == 0)
    red_lv(kind, GEO_MODEL + k - 1, set_down[k - 1], pb, sas_w(child));
}

GeoPoint sub(GeoPoint a, GeoPoint b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(GeoPoint a, GeoPoint b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
GeoPoint cross(GeoPoint a, GeoPoint b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float len(GeoPoint a) { return std::sqrt(dot(a, a)); }

bool on_segment(GeoPoint p, GeoPoint a, GeoPoint b) {
  GeoPoint d = sub(b, a);
  float t = dot(sub(p, a), d) / dot(d, d);
  if (t < -kEps || t > 1 + kEps) return false;
  GeoPoint q{a.x + t * d.x, a.y + t * d.y, a.z + t * d.z};
  return len(sub(p, q)) < kEps;
}

// p on the plane polygon (inside or on its boundary).
bool on_polygon(GeoPoint p, const std::vector<GeoPoint>& poly) {
  GeoPoint n{0, 0, 0};
  for (size_t i = 0; i < poly.size(); ++i) {
    // The cross products of successive corners add up to a vector along the normal, wherever the
    // origin lies. Corners with a straight angle, such as side midpoints, do no harm.
    GeoPoint c = cross(poly[i], poly[(i + 1) % poly.size()]);
    n = {n.x + c.x, n.y + c.y, n.z + c.z};
  }
  float nl = len(n);
  if (nl == 0) return false;
  n = {n.x / nl, n.y / nl, n.z / nl};
  if (std::fabs(dot(sub(p, poly[0]), n)) > kEps) return false;
  // The boundary goes first because the angle sum cannot decide there: it comes to about half a
  // turn on a side and means nothing at a corner.
  for (size_t i = 0; i < poly.size(); ++i)
    if (on_segment(p, poly[i], poly[(i + 1) % poly.size()])) return true;
  // Angle sum about p.
  double sum = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    GeoPoint a = sub(poly[i], p), b = sub(poly[(i + 1) % poly.size()], p);
    // The signed angles add up to a full turn, about 6.28, for a point inside and to 0 for one
    // outside, so 3.0 separates the two. Seen from the centre of a square, each side contributes
    // 1.57.
    sum += std::atan2(dot(cross(a, b), n), dot(a, b));
  }
  return std::fabs(sum) > 3.0;
}

struct Parent {
  Desc_type kind = REGION;
  void* entity = nullptr;
};

// What p lies on at level k (0 .. 3) of the model.
Parent parent_at(const MbLevel& L, int k, GeoPoint p) {
  // Vertices of all pieces are tried before edges, and edges before faces, since a corner also
  // lies on its edges and faces and must be given the smallest of them.
  for (size_t j = 0; j < L.pieces.size(); ++j) {
    const MbPiecePlan& s = L.plan[j];
    for (size_t i = 0; i < s.pts.size(); ++i)
      if (len(sub(p, s.pts[i])) < kEps) return {VERTEX, L.pieces[j].v[i]};
  }
  for (size_t j = 0; j < L.pieces.size(); ++j)
    for (auto& [key, e] : L.pieces[j].edges)
      if (on_segment(p, L.plan[j].pts[key.first], L.plan[j].pts[key.second])) return {EDGE, e};
  for (size_t j = 0; j < L.pieces.size(); ++j) {
    const MbPiecePlan& s = L.plan[j];
    for (size_t f = 0; f < s.faces.size(); ++f) {
      std::vector<GeoPoint> poly;
      for (int i : s.faces[f]) poly.push_back(s.pts[static_cast<size_t>(i)]);
      if (on_polygon(p, poly)) return {FACE, L.pieces[j].f[f]};
    }
  }
  // A point on no vertex, edge or face gets here. This path leaves level k selected, which callers
  // must allow for.
  red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
  red_set_regbndbox(k);
  float xyz[3] = {p.x, p.y, p.z};
  Region* r = nullptr;
  red_chk_region(xyz, &r);
  return {REGION, r};
}

GeoPoint mean(const MbPiecePlan& s, const std::vector<int>& idx) {
  GeoPoint m{0, 0, 0};
  for (int i : idx) {
    const GeoPoint& q = s.pts[static_cast<size_t>(i)];
    m = {m.x + q.x, m.y + q.y, m.z + q.z};
  }
  float n = static_cast<float>(idx.size());
  return {m.x / n, m.y / n, m.z / n};
}

bool build_piece(MbModel& M, int k, size_t j) {
  MbLevel& L = M.lv[k];
  const MbPiecePlan& s = L.plan[j];
  MbPiece& b = L.pieces[j];
  bool ok = true;
  auto check = [&ok, k](int r, const char* what) {
    if (r != 1) {
      ADD_FAILURE() << "mb_build level " << k << ": " << what << " failed";
      ok = false;
    }
  };
  // Region 0 is the one the model starts with. Higher indices exist only once earlier faces have
  // yielded new regions, so the order of the pieces in a plan matters.
  if (s.region < 0 || static_cast<size_t>(s.region) >= L.regions.size()) {
    ADD_FAILURE() << "mb_build level " << k << ": no region " << s.region;
    return false;
  }
  Region* region = L.regions[static_cast<size_t>(s.region)];
  red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
  b.v.assign(s.pts.size(), nullptr);
  Shell* sh = nullptr;
  const auto all_chains = chains(s);
  if (all_chains.empty() || all_chains[0].first->empty()) {
    ADD_FAILURE() << "mb_build level " << k << ": a piece with no face and no wire";
    return false;
  }
  check(red_m_sv(region, &sh, &b.v[static_cast<size_t>((*all_chains[0].first)[0])]), "red_m_sv");
  // Each sweep adds edges that touch a vertex already made, until a sweep adds nothing. For the
  // loop 0, 4, 6, 2 started at 0, red_m_ev makes vertices 4, 6 and 2 in turn and red_m_e closes 2
  // to 0. Points not connected to the start stay null and are reported below.
  for (bool grown = true; grown && ok;) {
    grown = false;
    for (const auto& [chain, closed] : all_chains)
      for (size_t i = 0; i + (closed ? 0 : 1) < chain->size(); ++i) {
        const std::vector<int>& loop = *chain;
        size_t p = static_cast<size_t>(loop[i]), q = static_cast<size_t>(loop[(i + 1) % loop.size()]);
        // The sorted pair is one key for both directions, so an edge shared by two faces is made
        // once.
        std::pair<int, int> key{std::min(loop[i], loop[(i + 1) % loop.size()]),
                                std::max(loop[i], loop[(i + 1) % loop.size()])};
        if (b.edges.count(key) != 0 || (b.v[p] == nullptr && b.v[q] == nullptr)) continue;
        Edge* e = nullptr;
        if (b.v[p] != nullptr && b.v[q] != nullptr) check(red_m_e(b.v[p], b.v[q], region, &e), "red_m_e");
        else if (b.v[p] != nullptr) check(red_m_ev(b.v[p], region, &e, &b.v[q]), "red_m_ev");
        else check(red_m_ev(b.v[q], region, &e, &b.v[p]), "red_m_ev");
        b.edges[key] = e;
        grown = true;
      }
  }
  if (!ok) return false;
  const MbLevel* up = k > 0 ? &M.lv[k - 1] : nullptr;
  for (size_t i = 0; i < s.pts.size(); ++i) {
    if (b.v[i] == nullptr) {
      ADD_FAILURE() << "mb_build: point " << i << " is on no face";
      return false;
    }
    sas_vertex(SET_XYZ, blk(b.v[i]->a_ptr), sas_w(&s.pts[i]));
    sas_vertex(make_vertex[k], blk(b.v[i]->a_ptr));
  }
  for (auto& [key, e] : b.edges) {
    if (k == 0) {
      float ends[6] = {s.pts[static_cast<size_t>(key.first)].x,  s.pts[static_cast<size_t>(key.first)].y,
                       s.pts[static_cast<size_t>(key.first)].z,  s.pts[static_cast<size_t>(key.second)].x,
                       s.pts[static_cast<size_t>(key.second)].y, s.pts[static_cast<size_t>(key.second)].z};
      Intrp_pts line{1, 0, ends};
      sas_edge(SET_E_GEOTYPE, blk(e->a_ptr), LINE_EDGE, sas_w(&line));
    }
    sas_edge(make_edge[k], blk(e->a_ptr));
  }
  for (const auto& wire : s.wires)
    for (size_t i = 0; i + 1 < wire.size(); ++i) red_set_nm_eparcoords(b.e(wire[i], wire[i + 1]), 1);
  for (size_t fi = 0; fi < s.faces.size() && ok; ++fi) {
    const auto& loop = s.faces[fi];
    size_t n = loop.size();
    std::vector<Edge*> chain(n);
    std::vector<GeoPoint> corners(n);
    for (size_t i = 0; i < n; ++i) {
      chain[i] = b.e(loop[i], loop[(i + 1) % n]);
      corners[i] = s.pts[static_cast<size_t>(loop[i])];
    }
    Face* f = nullptr;
    Region* nr = nullptr;
    Shell* ns = nullptr;
    check(geo_face_through(chain, &f, &nr, &ns), "red_m_f");
    if (!ok) break;
    b.f.push_back(f);
    if (k == 0) {
      check(geo_plane_face(f, corners), "geo_plane_face");
    } else {
      // The face takes the surface of the parent face that its mean point falls on. parent_at may
      // have selected the level above, so level k is selected again. A mesh face inside a region
      // finds no parent face and is given no surface here.
      Parent pf = parent_at(*up, k - 1, mean(s, loop));
      red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
      if (pf.kind == FACE) {
        sas_face(CPY_F_GEOTYPE, blk(f->a_ptr), blk(static_cast<Face*>(pf.entity)->a_ptr));
        geo_face_uv(f);
      }
    }
    sas_face(make_face[k], blk(f->a_ptr));
    // A new region is appended, so that later pieces can name it by index.
    if (nr != nullptr) {
      sas_region(make_region[k], blk(nr->a_ptr));
      L.regions.push_back(nr);
    }
  }
  return ok;
}

// Links every entity of level k (1 .. 4) to its parent one level up.
void link_level(MbModel& M, int k) {
  MbLevel& L = M.lv[k];
  const MbLevel& U = M.lv[k - 1];
  for (size_t j = 0; j < L.pieces.size(); ++j) {
    const MbPiecePlan& s = L.plan[j];
    MbPiece& b = L.pieces[j];
    for (size_t i = 0; i < s.pts.size(); ++i) {
      Parent p = parent_at(U, k - 1, s.pts[i]);
      link(VERTEX, k, b.v[i], p.kind, p.entity);
    }
    for (auto& [key, e] : b.edges) {
      // The middle stands for the edge, because its ends may sit on parent corners. In mb_quads2x2
      // the MSH edge from (1, 0, 0) to (1, 1, 0) has its middle at (1, 0.5, 0), off every SDV
      // edge, so its parent is the face.
      Parent p = parent_at(U, k - 1, mean(s, {key.first, key.second}));
      link(EDGE, k, e, p.kind, p.entity);
      // Straight edges on GEO keep their line on SDM and SRG.
      if (k <= 2 && p.kind == EDGE)
        sas_edge(CPY_E_GEOTYPE, blk(e->a_ptr), blk(static_cast<Edge*>(p.entity)->a_ptr));
    }
    for (size_t f = 0; f < s.faces.size(); ++f) {
      Parent p = parent_at(U, k - 1, mean(s, s.faces[f]));
      link(FACE, k, b.f[f], p.kind, p.entity);
    }
  }
  // Regions pair up by index, so both levels must create them in the same order; a surplus on
  // either level stays unlinked. For region 0 only the up link is written.
  for (size_t i = 0; i < L.regions.size() && i < U.regions.size(); ++i) {
    red_lv(REGION, GEO_MODEL + k, region_up[k], L.regions[i]->a_ptr, sas_w(U.regions[i]));
    if (i > 0) red_lv(REGION, GEO_MODEL + k - 1, set_down[k - 1], U.regions[i]->a_ptr, sas_w(L.regions[i]));
  }
}

void mesh_flags(MbModel& M) {
  for (MbPiece& sdv : M.lv[3].pieces)
    for (Face* f : sdv.f) {
      std::vector<Face*> elems;
      for (MbPiece& m : M.lv[4].pieces)
        for (Face* mf : m.f)
          if (sas_msh_face(GET_M_UPPTR, blk(mf->a_ptr)) == FACE &&
              sas_msh_face(GET_M_V_PTR, blk(mf->a_ptr)) == sas_w(f))
            elems.push_back(mf);
      // An SDV face with a single MSH face is not marked meshed, as in mb_five_twins, whereas the
      // four faces of mb_quads2x2 set the flag and each receive an element type.
      if (elems.size() < 2) continue;
      sas_sdv_face(SET_MESH_FLAG, blk(f->a_ptr));
      red_setmodel(MSH_MODEL);
      for (Face* mf : elems) {
        Mesh_f_type t = RED_NO_ELEMENT;
        red_chk_bemface(mf, &t);
        sas_msh_face(SET_M_F_TYPE, blk(mf->a_ptr), t);
      }
    }
  // For a region, one MSH face with that region as its parent is enough.
  for (Region* r : M.lv[3].regions)
    for (MbPiece& m : M.lv[4].pieces)
      for (Face* mf : m.f)
        if (sas_msh_face(GET_M_UPPTR, blk(mf->a_ptr)) == REGION &&
            sas_msh_face(GET_M_V_PTR, blk(mf->a_ptr)) == sas_w(r))
          sas_sdv_region(SET_MESH_FLAG, blk(r->a_ptr));
}

}  // namespace

Edge* MbPiece::e(int a, int b) const {
  auto it = edges.find({std::min(a, b), std::max(a, b)});
  return it == edges.end() ? nullptr : it->second;
}

MbModel mb_build(const std::array<std::vector<MbPiecePlan>, 5>& plan) {
  MbModel M;
  red_a_mr();
  for (int k = 0; k < 5; ++k) {
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
    Model* m = nullptr;
    red_getcurrmodel(&m);
    M.lv[k].regions.push_back(m->mr_ptr);
  }
  for (int k = 0; k < 5; ++k) {
    MbLevel& L = M.lv[k];
    L.plan = plan[static_cast<size_t>(k)];
    L.pieces.resize(L.plan.size());
    for (size_t j = 0; j < L.plan.size(); ++j)
      if (!build_piece(M, k, j)) return M;
    if (k > 0) link_level(M, k);
  }
  mesh_flags(M);
  red_setmodel(MSH_MODEL);
  // Set only once all levels are built, linked and flagged. A failed piece returns earlier, with
  // the lower levels unbuilt and MSH not necessarily selected.
  M.ok = true;
  return M;
}

MbModel mb_quads2x2() {
  MbPiecePlan square{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2, 3}}, 0};
  // The midpoints split each side in two, so two SDV edges share one SRG edge as parent.
  MbPiecePlan octagon{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}},
                      {{0, 1, 2, 3, 4, 5, 6, 7}},
                      0};
  MbPiecePlan grid;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) grid.pts.push_back({static_cast<float>(i), static_cast<float>(j), 0});
  grid.faces = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}};
  return mb_build({{{square}, {square}, {square}, {octagon}, {grid}}});
}

MbModel mb_five_twins(const std::vector<GeoPoint>& pts, bool closed) {
  std::vector<int> chain(pts.size());
  for (size_t i = 0; i < chain.size(); ++i) chain[i] = static_cast<int>(i);
  // The same piece on every level puts each entity exactly over its twin, so vertices, edges and
  // faces have parents of their own kind.
  MbPiecePlan piece{pts, {}, 0};
  if (closed) piece.faces = {chain};
  else piece.wires = {chain};
  return mb_build({{{piece}, {piece}, {piece}, {piece}, {piece}}});
}

std::vector<int> mb_counts() {
  std::vector<int> out = red_used_kinds();
  out.push_back(att_store.num_nodes);
  return out;
}

MbPiecePlan mb_box(GeoPoint lo, GeoPoint hi, int region) {
  // In the loops below, each of the twelve edges is walked once in each direction by its two
  // faces, which keeps the six faces consistently oriented.
  std::array<GeoPoint, 8> c = geo_box_corners(lo, hi);
  return {std::vector<GeoPoint>(c.begin(), c.end()),
          {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}},
          region};
}

}  // namespace kt
