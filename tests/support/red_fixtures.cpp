/*
 * Gives tests short ways to build faces on the five levels, to find entities by level, position or
 * parent, and to mesh a square with one element or four. Levels are plain numbers here, 0 for GEO
 * to 4 for MSH, added to GEO_MODEL. The builders make a GEO face with red_plane_face, follow child
 * links down to SDV and MSH, and pass points and boundary vertices to red_a_mf. Several helpers
 * change the current model and do not restore it, so the order of calls matters.
 */
#include "support/red_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Red/red_addmanif.h"
#include "Red/red_chk.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "support/geo_models.h"

namespace kt {

namespace {

template <class T>
int ring_count(T* first, T* T::*next) {
  return static_cast<int>(red_ring(first, next).size());
}

// Indexed by the parent's level, each entry asks for the entity one level down; MSH has nothing
// below it and so no entry.
constexpr int get_down[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};

template <class T>
T* child_of(Desc_type kind, T* x, int level) {
  // Null passes through, so calls can be chained down several levels and tested once at the end.
  if (x == nullptr || level < 0 || level > 3) return nullptr;
  return reinterpret_cast<T*>(red_lv(kind, GEO_MODEL + level, get_down[level], x->a_ptr));
}

}  // namespace

Model* red_level_model(int level) {
  Model* first = red_model_head.model;
  Model* m = first;
  if (m == nullptr) return nullptr;
  do {
    // The first match in ring order is returned; a null link ends the search as well as the return
    // to the first model.
    if (red_model_level(m) == GEO_MODEL + level) return m;
    m = m->m_next;
  } while (m != nullptr && m != first);
  return nullptr;
}

RedCounts red_counts(int level) {
  RedCounts c;
  Model* m = red_level_model(level);
  // A missing level gives the default counts rather than a failure.
  if (m == nullptr) return c;
  c.faces = ring_count(m->mf_ptr, &Face::f_next);
  c.edges = ring_count(m->me_ptr, &Edge::e_next);
  c.vertices = ring_count(m->mv_ptr, &Vertex::v_next);
  c.regions = ring_count(m->mr_ptr, &Region::mr_next);
  return c;
}

std::vector<RedCounts> red_all_counts() {
  std::vector<RedCounts> out;
  for (int k = 0; k < 5; ++k) out.push_back(red_counts(k));
  return out;
}

int red_plane_face(const std::vector<GeoPoint>& corners, Face** f, double tol) {
  std::vector<GeoPoint> pts = corners;
  // Points are handed over as a run of floats starting at the first x, so there must be at least
  // one corner. The copy above is needed because the structures take a pointer to non-const data.
  Tplgy_pts vts{static_cast<int>(pts.size()), &pts[0].x};
  // The first count is one less than the number of corners, so 3 for a square.
  Intrp_pts net{static_cast<int>(pts.size()) - 1, 0, &pts[0].x};
  Face* made = nullptr;
  int r = red_a_gextf(tol, PLAN_FACE, &vts, &net, &made);
  // Written on failure too, so the caller's pointer does not keep an old value.
  if (f != nullptr) *f = made;
  return r;
}

std::vector<std::vector<GeoPoint>> red_unit_cube_faces() {
  return {{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
          {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
          {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}};
}

RedCube red_unit_cube() {
  RedCube c;
  c.ok = true;
  auto faces = red_unit_cube_faces();
  for (size_t i = 0; i < faces.size(); ++i) {
    // A refused face is reported and clears ok, but the others are still tried, so one run shows
    // all refusals.
    if (red_plane_face(faces[i], &c.f[i]) != 1) {
      ADD_FAILURE() << "red_unit_cube: face " << i << " refused";
      c.ok = false;
    }
  }
  return c;
}

std::vector<Face*> red_level_faces(int level) {
  Model* m = red_level_model(level);
  return m != nullptr ? red_ring(m->mf_ptr, &Face::f_next) : std::vector<Face*>{};
}

std::vector<Edge*> red_level_edges(int level) {
  Model* m = red_level_model(level);
  return m != nullptr ? red_ring(m->me_ptr, &Edge::e_next) : std::vector<Edge*>{};
}

std::vector<Vertex*> red_level_vertices(int level) {
  Model* m = red_level_model(level);
  return m != nullptr ? red_ring(m->mv_ptr, &Vertex::v_next) : std::vector<Vertex*>{};
}

std::vector<int> red_used_kinds() {
  std::vector<int> out;
  for (int k = 0; k < RED_NUM_KINDS; ++k)
    out.push_back(red_list == nullptr ? 0 : red_cnt_used(&red_list[k], &red_va_lists[k]));
  return out;
}

intptr_t red_lv(Desc_type kind, int level, int message, void* block, intptr_t a2, intptr_t a3,
                intptr_t a4) {
  return red_sas_msg(kind, level, message, static_cast<Attr_ptr>(block), a2, a3, a4);
}

Face* red_child(Face* f, int level) { return child_of(FACE, f, level); }
Edge* red_child(Edge* e, int level) { return child_of(EDGE, e, level); }
Vertex* red_child(Vertex* v, int level) { return child_of(VERTEX, v, level); }

void red_link_up(Desc_type kind, int k, void* child_block, Desc_type parent_kind, void* parent) {
  const intptr_t p = sas_w(parent);
  // The setter depends on level and kind. SRG faces, and SDV entities other than vertices, record
  // only the parent itself, so parent_kind is ignored for them; the rest record both. A k outside
  // 1 to 4 does nothing.
  switch (k) {
    case 1: red_lv(kind, SDM_MODEL, SET_D_UPPTR, child_block, parent_kind, p); break;
    case 2:
      if (kind == FACE) red_lv(kind, SRG_MODEL, SET_S_D_PTR, child_block, p);
      else red_lv(kind, SRG_MODEL, SET_S_UPPTR, child_block, parent_kind, p);
      break;
    case 3:
      if (kind == VERTEX) red_lv(kind, SDV_MODEL, SET_V_UPPTR, child_block, parent_kind, p);
      else red_lv(kind, SDV_MODEL, SET_V_S_PTR, child_block, p);
      break;
    case 4: red_lv(kind, MSH_MODEL, SET_M_UPPTR, child_block, parent_kind, p); break;
    default: break;
  }
}

Vertex* red_geo_vertex_at(GeoPoint p) {
  // GEO stays the current model afterwards, so a caller working on another level has to set its
  // own again.
  red_setmodel(GEO_MODEL);
  Vertex* v = nullptr;
  int found = 0;
  red_chk_verts(1e-5, 1, &p, &v, &found);
  return found ? v : nullptr;
}

GeoPoint red_xyz(Vertex* v) {
  // The preset values show up in a failed comparison if no position is written.
  GeoPoint p{-9, -9, -9};
  red_vertex_xyz(v, &p);
  return p;
}

std::vector<Vertexuse*> red_uses_of(Vertex* v) { return red_ring(v->vvu_ptr, &Vertexuse::vu_next); }

std::pair<float, float> red_uv_of(Vertexuse* vu) {
  float uv[2] = {-99, -99};
  sas_vertexuse(GET_UV, sas_w(vu->a_ptr), sas_w(uv));
  return {uv[0], uv[1]};
}

void red_set_uv(Vertex* v, float u, float w) {
  float uv[2] = {u, w};
  // Every use of the vertex gets the same pair, whichever face it belongs to.
  for (Vertexuse* vu : red_uses_of(v)) sas_vertexuse(SET_UV, sas_w(vu->a_ptr), sas_w(uv));
}

std::vector<Vertex*> red_loop_vertices(Face* f) {
  std::vector<Vertex*> out;
  // Takes the first loop of the face's first face-use, which must be a loop of edges; a vertex on
  // two edges of that loop is listed once per edge-use starting there.
  Edgeuse* first = f->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
  Edgeuse* eu = first;
  do {
    out.push_back(eu->euvu_ptr->vuv_ptr);
    eu = eu->fwd.lueu_cw;
  } while (eu != first);
  return out;
}

int red_n_edges(Face* f) {
  int n = 0;
  red_g_nef(f, &n);
  return n;
}

int red_elem_type(Face* f) { return static_cast<int>(red_lv(FACE, MSH_MODEL, GET_M_F_TYPE, f->a_ptr)); }

int red_mesh_flag(Face* f) { return static_cast<int>(red_lv(FACE, SDV_MODEL, TST_MESH_FLAG, f->a_ptr)); }

RedFaceStack red_face_stack(const std::vector<GeoPoint>& corners) {
  RedFaceStack t;
  if (red_plane_face(corners, &t.geo) != 1) {
    ADD_FAILURE() << "red_face_stack: the face was refused";
    return t;
  }
  // Steps from GEO over SDM and SRG to SDV; a missing link on the way ends as a null MSH face
  // below.
  t.sdv = red_child(red_child(red_child(t.geo, 0), 1), 2);
  t.msh = red_child(t.sdv, 3);
  if (t.msh == nullptr) {
    ADD_FAILURE() << "red_face_stack: no MSH face";
    return t;
  }
  t.loop = red_loop_vertices(t.msh);
  // MSH is left as the current model, and ok is set only once every step has worked.
  red_setmodel(MSH_MODEL);
  t.ok = true;
  return t;
}

std::vector<GeoPoint> red_regular_polygon(int n) {
  std::vector<GeoPoint> ring;
  for (int i = 0; i < n; ++i) {
    // Starts at (1, 0) and goes anticlockwise on the unit circle, so n = 4 gives its next corner
    // at (0, 1), up to rounding.
    double a = 2.0 * M_PI * i / n;
    ring.push_back({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0.0f});
  }
  return ring;
}

std::vector<Face*> red_msh_faces_in(Desc_type kind, void* parent) {
  std::vector<Face*> out;
  for (Face* f : red_level_faces(4))
    if (f->a_ptr != nullptr && red_lv(FACE, MSH_MODEL, GET_M_UPPTR, f->a_ptr) == kind &&
        red_lv(FACE, MSH_MODEL, GET_M_V_PTR, f->a_ptr) == sas_w(parent))
      out.push_back(f);
  return out;
}

Face* red_msh_face_with(const std::vector<Vertex*>& vs) {
  for (Face* f : red_level_faces(4)) {
    // Returns the first face in ring order that holds all the vertices. Two ends of a shared side
    // fit both neighbours, so pass enough vertices to single out one face; an empty list matches
    // the first face.
    bool all = true;
    for (Vertex* v : vs) {
      Vertexuse* vu = nullptr;
      if (!red_chk_vuonface(v, f, &vu)) all = false;
    }
    if (all) return f;
  }
  return nullptr;
}

Vertex* red_msh_vertex_at(GeoPoint p) {
  for (Vertex* v : red_level_vertices(4)) {
    GeoPoint q = red_xyz(v);
    if (std::fabs(q.x - p.x) <= 1e-5f && std::fabs(q.y - p.y) <= 1e-5f &&
        std::fabs(q.z - p.z) <= 1e-5f)
      return v;
  }
  return nullptr;
}

Map_pnt red_msh_point(Face* f, Vertex* v) {
  Map_pnt p{};
  p.face = f;
  p.f_type = 4;
  p.c_tol = 1e-4f;
  p.mu_tol = p.mv_tol = 1e-4f;
  red_GetUVCoords_VonF(v, f, &p);
  return p;
}

Map_pnt red_face_point(Face* f, float u, float v) {
  Map_pnt p{};
  p.face = f;
  p.c_tol = 1e-4f;
  p.mu_tol = p.mv_tol = 1e-4f;
  p.u = u;
  p.v = v;
  if (Fgeomdesc_attr* d = red_face_geomdesc(f)) {
    GeoPoint n;
    // The evaluator receives the point itself, so u and v must be set by now. Without a geometry
    // descriptor x, y and z stay zero.
    d->geo_func->eval_func(d, &p, 0, &n);
  }
  return p;
}

Map_pnt red_plane_point_at(Face* f, GeoPoint p, float tol) {
  Map_pnt m{};
  m.face = f;
  m.f_type = 4;
  m.c_tol = tol;
  m.mu_tol = m.mv_tol = tol;
  m.x = p.x;
  m.y = p.y;
  m.z = p.z;
  auto* d = sas_p<Fgeomdesc_attr>(sas_face(GET_F_GEOMDESC, sas_w(f->a_ptr)));
  // Without plane data the point keeps its position but has u and v at zero. The cast below
  // expects a GeoPoly, so the face has to be planar.
  if (d == nullptr || d->data == nullptr) return m;
  float uv[2];
  geo_plane_uv(*static_cast<const GeoPoly*>(d->data), p, uv);
  m.u = uv[0];
  m.v = uv[1];
  return m;
}

RedMeshedSquare red_meshed_square() {
  RedMeshedSquare s;
  const std::vector<GeoPoint> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  RedFaceStack t = red_face_stack(corners);
  if (!t.ok) return s;
  s.geo = t.geo;
  s.sdv = t.sdv;
  Face* mf = t.msh;
  for (int i = 0; i < 4; ++i) s.corner[i] = red_msh_vertex_at(corners[i]);
  // The corners in the order the loop construction walks.
  const std::vector<Vertex*>& order = t.loop;
  // Points and boundary vertices are filled side by side, since red_a_mf takes them as two arrays
  // with matching positions.
  std::vector<Map_pnt> pts;
  std::vector<Vertex*> bdry;
  for (Vertex* v : order) {
    pts.push_back(red_msh_point(mf, v));
    bdry.push_back(v);
  }
  red_setmodel(MSH_MODEL);
  if (red_a_mf(static_cast<int>(pts.size()), pts.data(), bdry.data(), s.sdv) != 1) {
    ADD_FAILURE() << "red_meshed_square: the element was refused";
    return s;
  }
  // The element uses all four corners of the MSH face, so that face itself is recorded as the
  // quad.
  s.quad = mf;
  s.ok = true;
  return s;
}

RedSubdividedSquare red_subdivided_meshed_square() {
  RedSubdividedSquare s;
  const GeoPoint c[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  if (red_plane_face({c[0], c[1], c[2], c[3]}, &s.geo) != 1) {
    ADD_FAILURE() << "red_subdivided_meshed_square: the square was refused";
    return s;
  }
  s.srg = red_child(red_child(s.geo, 0), 1);
  s.sdv = red_child(s.srg, 2);
  // The SRG edges by the side they lie on.
  for (Edge* e : red_level_edges(2)) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    GeoPoint p = red_xyz(a), q = red_xyz(b);
    // Comparing midpoints finds the side whichever way the edge runs: the edge between (0, 0) and
    // (1, 0) has its middle at (0.5, 0) and becomes side 0.
    GeoPoint m{(p.x + q.x) / 2, (p.y + q.y) / 2, 0};
    for (int i = 0; i < 4; ++i) {
      const GeoPoint& u = c[i];
      const GeoPoint& w = c[(i + 1) % 4];
      if (std::fabs(m.x - (u.x + w.x) / 2) < 1e-5f && std::fabs(m.y - (u.y + w.y) / 2) < 1e-5f)
        s.side[i] = e;
    }
  }
  for (int i = 0; i < 4; ++i) {
    // Each side is cut into two equal pieces; the lookup of the midpoints further down depends on
    // that.
    float ratio = 1.0f;
    if (s.side[i] == nullptr || red_sdv_ve(s.side[i], 2, &ratio, 0) != 1) {
      ADD_FAILURE() << "red_subdivided_meshed_square: side " << i << " not subdivided";
      return s;
    }
  }
  for (int i = 0; i < 4; ++i) {
    s.corner[i] = red_msh_vertex_at(c[i]);
    const GeoPoint& w = c[(i + 1) % 4];
    s.mid[i] = red_msh_vertex_at({(c[i].x + w.x) / 2, (c[i].y + w.y) / 2, 0});
    if (s.corner[i] == nullptr || s.mid[i] == nullptr) {
      ADD_FAILURE() << "red_subdivided_meshed_square: no MSH vertex at corner or midpoint " << i;
      return s;
    }
  }
  // Each element runs the way the loop of the MSH face's first face-use
  // runs: corner, the next midpoint along that loop, centre, the previous.
  Face* mf = red_child(s.sdv, 3);
  std::vector<Vertex*> loop = red_loop_vertices(mf);
  // Four corners and four midpoints; the index arithmetic modulo 8 below depends on this count.
  if (loop.size() != 8) {
    ADD_FAILURE() << "red_subdivided_meshed_square: the MSH face has " << loop.size() << " corners";
    return s;
  }
  Map_pnt c0 = red_msh_point(mf, s.corner[0]), c2 = red_msh_point(mf, s.corner[2]);
  // The square is flat, so the mean of two opposite corners in u and v is its centre.
  Map_pnt centre = red_face_point(mf, (c0.u + c2.u) / 2, (c0.v + c2.v) / 2);
  for (int i = 0; i < 4; ++i) {
    size_t at = 0;
    while (loop[at] != s.corner[i]) ++at;
    Vertex* next = loop[(at + 1) % 8];
    // Adding 7 modulo 8 steps back by one without going negative: from place 0 the neighbours are
    // 1 and 7.
    Vertex* prev = loop[(at + 7) % 8];
    std::vector<Vertex*> known = {s.corner[i], next, prev};
    if (s.centre != nullptr) known.push_back(s.centre);
    // The face is looked up again for each element, because each one added cuts up the face that
    // the next has to go into.
    Face* f = red_msh_face_with(known);
    if (f == nullptr) {
      ADD_FAILURE() << "red_subdivided_meshed_square: no face holds the corners of element " << i;
      return s;
    }
    Map_pnt centre_pt = centre;
    centre_pt.face = f;
    std::vector<Map_pnt> pts = {red_msh_point(f, s.corner[i]), red_msh_point(f, next),
                                s.centre != nullptr ? red_msh_point(f, s.centre) : centre_pt,
                                red_msh_point(f, prev)};
    // In the first round the centre entry is null and its place comes from centre_pt; later rounds
    // pass the vertex made then, so that all four elements share it.
    std::vector<Vertex*> bdry = {s.corner[i], next, s.centre, prev};
    if (red_a_mf(4, pts.data(), bdry.data(), s.sdv) != 1) {
      ADD_FAILURE() << "red_subdivided_meshed_square: element " << i << " refused";
      return s;
    }
    // red_a_mf writes the vertex it made for the null entry back into the array, and this keeps
    // it.
    s.centre = bdry[2];
    // Once the element is cut off, its corner belongs to no other MSH face, so corner and centre
    // are enough to find it.
    s.quad[i] = red_msh_face_with({s.corner[i], s.centre});
  }
  s.ok = s.centre != nullptr;
  return s;
}

}  // namespace kt
