/*
 * Builds plane-faced solids through the Euler make primitives and hangs geometry attributes on
 * them. The public makers for boxes, slabs and laminas only prepare points and index loops; build
 * does the work, making vertices and edges, then positions and lines, then faces with their
 * planes, and last the region boxes. That order matters, as each step reads what the one before
 * stored. Failures are reported to the running test and leave ok false in the returned solid.
 */
#include "support/geo_models.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Att/att.h"
#include "Red/red_box.h"
#include "Red/red_ops.h"
#include "Red/red_planface.h"
#include "Sas/sas.h"

namespace kt {

namespace {

int quiet_dispatcher(int, intptr_t, intptr_t) { return 1; }

Sas_word blk(void* a) { return sas_w(a); }

// Gives every vertex-use of fu's edge loops, and the use of the same vertex
// on the other side, one new shared block with the vertex's (u, v).
void put_uv(Faceuse* fu, const GeoNormPlane& frame) {
  Loopuse* lu = fu->fulu_ptr;
  do {
    // A loop that is a lone vertex has no edge-uses to walk and gets no parameters.
    if (lu->downptr == EDGEUSE) {
      Edgeuse* first = lu->dwn.lueu_ptr;
      Edgeuse* eu = first;
      do {
        Vertexuse* a = eu->euvu_ptr;
        // The previous edge-use ends at this vertex, so its mate, which runs the other way on the
        // face's other side, starts there: its vertex-use is the opposite one.
        Vertexuse* b = eu->bck.lueu_ccw->eueu_mate_ptr->euvu_ptr;
        for (Vertexuse* x : {a, b})
          if (x->a_ptr != nullptr) {
            sas_vertexuse(DELETE, blk(x->a_ptr));
            x->a_ptr = nullptr;
          }
        GeoPoint p;
        red_vertex_xyz(a->vuv_ptr, &p);
        float uv[2];
        geo_plane_uv(frame, p, uv);
        a->a_ptr = sas_p<void>(sas_vertexuse(INSTANCE));
        sas_vertexuse(SET_UV, blk(a->a_ptr), sas_w(uv));
        // Takes the vertex-uses themselves, target first, where SET_UV above takes the attribute
        // block.
        sas_vertexuse(CPY_VU_ATTR, sas_w(b), sas_w(a));
        eu = eu->fwd.lueu_cw;
      } while (eu != first);
    }
    lu = lu->fulu_next;
  } while (lu != fu->fulu_ptr);
}

// Call once the region's faces and vertex positions are in place, since the box is worked out at
// the call and not kept up afterwards.
void store_region_box(Region* r) {
  float box[6] = {0, 0, 0, 0, 0, 0};
  red_chk_bndbox(r, box);
  sas_region(SET_REGION_BOX, blk(r->a_ptr), sas_w(box));
}

}  // namespace

void geo_init() {
  sas_init();
  red_kalvcurr = quiet_dispatcher;
  red_model_stack.stack_ptr = 0;
}

void geo_clear() {
  // The topology goes first, so that no entity is left pointing at a released attribute block.
  red_mm_delete();
  att_mm_delete();
  sas_surf_reset();
}

Edge* GeoSolid::e(int a, int b) const {
  // Keys are stored lower index first, so e(5, 2) and e(2, 5) find the same edge; null when the
  // two points are not joined.
  auto it = edges.find({std::min(a, b), std::max(a, b)});
  return it == edges.end() ? nullptr : it->second;
}

int geo_plane_face(Face* f, const std::vector<GeoPoint>& corners) {
  std::vector<GeoPoint> pts = corners;
  // The points are handed on as a run of floats, three per point, so GeoPoint must stay three
  // packed floats and corners must not be empty.
  Tplgy_pts vts{static_cast<int>(pts.size()), &pts[0].x};
  std::vector<Map_pnt> mp(pts.size());
  // Tried before the face is changed, so corners that form no plane leave its old geometry and
  // parameters alone.
  if (red_vtxparvalplan(&vts, nullptr, mp.data()) != 1) return 0;
  // The net takes the last index where vts takes the count: four corners give 3 here and 4 there.
  Intrp_pts net{static_cast<int>(pts.size()) - 1, 0, &pts[0].x};
  sas_face(SET_F_GEOTYPE, blk(f->a_ptr), PLAN_FACE, sas_w(&net), sas_w(&vts));
  // Parameters are measured in the plane's own frame, so a new plane makes the old ones stale.
  return geo_face_uv(f);
}

int geo_face_through(std::vector<Edge*> chain, Face** f, Region** nr, Shell** ns) {
  const size_t n = chain.size();
  std::vector<Face*> fl(n, nullptr);
  std::vector<Orient> fo(n, UNSPECIFIED), eo(n, UNSPECIFIED);
  for (size_t i = 0; i < n; ++i) {
    Edgeuse* eu = chain[i]->eeu_ptr;
    // An edge that bounds no face yet keeps a null face and UNSPECIFIED orientation; otherwise the
    // face is reached from its edge-use through the loop-use and face-use.
    if (eu->upptr == LOOPUSE) {
      fl[i] = eu->up.eulu_ptr->lufu_ptr->fuf_ptr;
      fo[i] = SAME;
    }
  }
  Loop* l = nullptr;
  *f = nullptr;
  *nr = nullptr;
  *ns = nullptr;
  return red_m_f(static_cast<int>(n), chain.data(), fl.data(), fo.data(), eo.data(), SAME, f, &l, nr, ns);
}

void geo_plane_uv(const GeoNormPlane& frame, const GeoPoint& p, float uv[2]) {
  GeoPoint d;
  // The offset from the frame's origin is measured along u and v only, so a point off the plane
  // gets the parameters of its projection.
  GeoDiffVec(&p, &frame.a, &d);
  uv[0] = GeoDotProd(&d, &frame.u);
  uv[1] = GeoDotProd(&d, &frame.v);
}

int geo_face_uv(Face* f) {
  auto* d = sas_p<Fgeomdesc_attr>(sas_face(GET_F_GEOMDESC, blk(f->a_ptr)));
  if (d == nullptr || d->data == nullptr) return 0;
  // Parameters come before the box, which is taken from them.
  put_uv(f->ffu_ptr, *static_cast<const GeoPoly*>(d->data));
  float box[4] = {0, 0, 0, 0};
  red_chk_parbndbox(f, box);
  sas_face(SET_FACE_BOX, blk(f->a_ptr), sas_w(box));
  return 1;
}

namespace {

GeoSolid build(const std::vector<GeoPoint>& points, const std::vector<std::vector<int>>& faces,
               Region* region, bool closed) {
  GeoSolid b;
  bool ok = true;
  // Records a failure without stopping; the loops below test ok to leave early. The label is the
  // same when geo_lamina is the caller.
  auto check = [&ok](int r, const char* what) {
    if (r != 1) {
      ADD_FAILURE() << "geo_polyhedron: " << what << " failed";
      ok = false;
    }
  };
  if (region == nullptr) {
    check(red_m_mr(&b.m, &region), "red_m_mr");
    sas_model(MAKE_GEO_MODEL, blk(b.m->a_ptr));
    sas_region(MAKE_GEO_REGION, blk(region->a_ptr));
  }
  red_setmodel(GEO_MODEL);
  // Also fills b.m when the caller passed a region and no model was made here.
  red_getcurrmodel(&b.m);
  b.outside = region;
  b.v.assign(points.size(), nullptr);
  if (points.empty() || faces.empty()) {
    ADD_FAILURE() << "geo_polyhedron: no points or no faces";
    return b;
  }

  // Vertices and edges: a lone vertex, then every edge from an end already made.
  Shell* s = nullptr;
  check(red_m_sv(region, &s, &b.v[faces[0][0]]), "red_m_sv");
  b.out_shell = s;
  // Each pass adds the edges that have at least one end made, until a pass adds none. For the
  // hexahedron, 0-4, 4-6 and 6-2 each bring a new vertex and 2-0 joins two old ones; face 1 3 7 5
  // is skipped at first, as none of its points exist yet, and its edges come in with the later
  // faces, still in the first pass.
  for (bool grown = true; grown && ok;) {
    grown = false;
    for (const auto& loop : faces)
      for (size_t i = 0; i < loop.size(); ++i) {
        int p = loop[i], q = loop[(i + 1) % loop.size()];
        std::pair<int, int> key{std::min(p, q), std::max(p, q)};
        if (b.edges.count(key) != 0 || (b.v[p] == nullptr && b.v[q] == nullptr)) continue;
        Edge* e = nullptr;
        if (b.v[p] != nullptr && b.v[q] != nullptr)
          check(red_m_e(b.v[p], b.v[q], region, &e), "red_m_e");
        else if (b.v[p] != nullptr)
          check(red_m_ev(b.v[p], region, &e, &b.v[q]), "red_m_ev");
        else
          check(red_m_ev(b.v[q], region, &e, &b.v[p]), "red_m_ev");
        b.edges[key] = e;
        grown = true;
      }
  }
  // A point still null here is on no loop or cannot be reached by edges from the first point.
  // Positions must be stored before the faces, whose parameters are computed from them.
  for (size_t i = 0; i < points.size() && ok; ++i) {
    if (b.v[i] == nullptr) {
      ADD_FAILURE() << "geo_polyhedron: point " << i << " is on no face";
      ok = false;
      break;
    }
    sas_vertex(SET_XYZ, blk(b.v[i]->a_ptr), sas_w(&points[i]));
    sas_vertex(MAKE_GEO_VERTEX, blk(b.v[i]->a_ptr));
  }
  for (auto& [key, e] : b.edges) {
    if (!ok) break;
    // The line runs from the lower to the higher point index, whichever end the edge was grown
    // from.
    float ends[6] = {points[key.first].x,  points[key.first].y,  points[key.first].z,
                     points[key.second].x, points[key.second].y, points[key.second].z};
    Intrp_pts line{1, 0, ends};
    sas_edge(SET_E_GEOTYPE, blk(e->a_ptr), LINE_EDGE, sas_w(&line));
    sas_edge(MAKE_GEO_EDGE, blk(e->a_ptr));
  }

  // The faces, each through its chain of edges.
  for (const auto& loop : faces) {
    if (!ok) break;
    size_t n = loop.size();
    std::vector<Edge*> chain(n);
    std::vector<GeoPoint> corners(n);
    for (size_t i = 0; i < n; ++i) {
      // Not null here: with every point made, the passes above have made every side of every loop.
      chain[i] = b.e(loop[i], loop[(i + 1) % n]);
      corners[i] = points[loop[i]];
    }
    Face* f = nullptr;
    Region* nr = nullptr;
    Shell* ns = nullptr;
    check(geo_face_through(chain, &f, &nr, &ns), "red_m_f");
    if (!ok) break;
    // Added before the plane is tried, so that the failure message can give the face's index.
    b.f.push_back(f);
    if (geo_plane_face(f, corners) != 1) {
      ADD_FAILURE() << "geo_polyhedron: face " << b.f.size() - 1 << " is not planar";
      ok = false;
      break;
    }
    sas_face(MAKE_GEO_FACE, blk(f->a_ptr));
    // Set when this face closes off a region; should several faces do so, inside is the last one.
    if (nr != nullptr) {
      b.inside = nr;
      b.in_shell = ns;
      sas_region(MAKE_GEO_REGION, blk(nr->a_ptr));
    }
  }
  if (ok && closed && b.inside == nullptr) {
    ADD_FAILURE() << "geo_polyhedron: the faces close off no region";
    ok = false;
  }
  if (ok) {
    // Falls back on the region's first shell when the face primitive returned a region but no
    // shell.
    if (b.inside != nullptr && b.in_shell == nullptr) red_g_sr(b.inside, FIRST, &b.in_shell);
    store_region_box(b.outside);
    if (b.inside != nullptr) store_region_box(b.inside);
  }
  b.ok = ok;
  return b;
}

}  // namespace

GeoSolid geo_polyhedron(const std::vector<GeoPoint>& points,
                        const std::vector<std::vector<int>>& faces, Region* region) {
  return build(points, faces, region, true);
}

GeoSolid geo_lamina(const std::vector<GeoPoint>& corners, Region* region) {
  std::vector<int> loop(corners.size());
  for (size_t i = 0; i < loop.size(); ++i) loop[i] = static_cast<int>(i);
  // A single face closes off nothing, so the check for an inside region is turned off.
  return build(corners, {loop}, region, false);
}

int geo_share_surface(Face* f, Face* carrier) {
  sas_face(CPY_F_GEOTYPE, blk(f->a_ptr), blk(carrier->a_ptr));
  // The face's old parameters belong to its former plane and are computed anew in the carrier's
  // frame.
  return geo_face_uv(f);
}

GeoSolid geo_grid_slab(int k, bool shared_top, bool (*keep_own)(int i, int j)) {
  const int n = k + 1;
  // Points are numbered with k + 1 per row, faces with k: for k = 2, point (1, 0) is 3 but square
  // (1, 0) is face 2. The top then has points 0 to 8 and the bottom corners are 9 to 12.
  auto top = [n](int i, int j) { return i * n + j; };
  std::vector<GeoPoint> pts;
  for (int i = 0; i <= k; ++i)
    for (int j = 0; j <= k; ++j) pts.push_back({float(i), float(j), 0.0f});
  const float K = static_cast<float>(k);
  const int b = static_cast<int>(pts.size());
  for (GeoPoint q : {GeoPoint{0, 0, -1}, GeoPoint{K, 0, -1}, GeoPoint{K, K, -1}, GeoPoint{0, K, -1}})
    pts.push_back(q);
  std::vector<std::vector<int>> faces;
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j)
      faces.push_back({top(i, j), top(i + 1, j), top(i + 1, j + 1), top(i, j + 1)});
  faces.push_back({b, b + 3, b + 2, b + 1});
  // Each side lists all the top points along its border, so that it shares every unit edge with
  // the squares: for k = 2 this one is 9 10 6 3 0.
  std::vector<int> side = {b, b + 1};  // y = 0
  for (int i = k; i >= 0; --i) side.push_back(top(i, 0));
  faces.push_back(side);
  side = {b + 1, b + 2};  // x = k
  for (int j = k; j >= 0; --j) side.push_back(top(k, j));
  faces.push_back(side);
  side = {b + 2, b + 3};  // y = k
  for (int i = 0; i <= k; ++i) side.push_back(top(i, k));
  faces.push_back(side);
  side = {b + 3, b};  // x = 0
  for (int j = 0; j <= k; ++j) side.push_back(top(0, j));
  faces.push_back(side);
  GeoSolid s = geo_polyhedron(pts, faces);
  if (!s.ok || !shared_top) return s;
  Face* carrier = s.f[0];
  // The corners of the whole top run in the same order as those of square (0, 0), so its normal
  // keeps its direction.
  if (geo_plane_face(carrier, {GeoPoint{0, 0, 0}, GeoPoint{K, 0, 0}, GeoPoint{K, K, 0},
                               GeoPoint{0, K, 0}}) != 1) {
    ADD_FAILURE() << "geo_grid_slab: no plane over the top";
    s.ok = false;
    return s;
  }
  for (int i = 0; i < k && s.ok; ++i)
    for (int j = 0; j < k && s.ok; ++j)
      if ((i || j) && !(keep_own && keep_own(i, j)) &&
          geo_share_surface(s.f[static_cast<size_t>(i * k + j)], carrier) != 1) {
        ADD_FAILURE() << "geo_grid_slab: square " << i << "," << j << " not on the top plane";
        s.ok = false;
      }
  return s;
}

std::array<GeoPoint, 8> geo_box_corners(GeoPoint lo, GeoPoint hi) {
  // Corner 5, binary 101, is at high x, low y and high z.
  std::array<GeoPoint, 8> p;
  for (int i = 0; i < 8; ++i)
    p[static_cast<size_t>(i)] = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
  return p;
}

GeoSolid geo_hexahedron(const std::array<GeoPoint, 8>& corners, Region* region) {
  // Corner 2 lies beside corner 0 here, while in the bricks of fem_box_mesh node 2 is across the
  // diagonal from node 0. The eight corners need not form a box, but each of these loops must be
  // planar.
  static const std::vector<std::vector<int>> faces = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                                      {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  return geo_polyhedron(std::vector<GeoPoint>(corners.begin(), corners.end()), faces, region);
}

GeoSolid geo_cube(GeoPoint lo, GeoPoint hi, Region* region) {
  return geo_hexahedron(geo_box_corners(lo, hi), region);
}

}  // namespace kt
