#include "support/red_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Red/red_addmanif.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"

namespace kt {

namespace {

template <class T>
int ring_count(T* first, T* T::*next) {
  if (first == nullptr) return 0;
  int n = 0;
  T* x = first;
  do {
    ++n;
    x = x->*next;
  } while (x != nullptr && x != first);
  return n;
}

}  // namespace

Model* red_level_model(int level) {
  Model* first = red_model_head.model;
  Model* m = first;
  if (m == nullptr) return nullptr;
  do {
    if (red_model_level(m) == GEO_MODEL + level) return m;
    m = m->m_next;
  } while (m != nullptr && m != first);
  return nullptr;
}

RedCounts red_counts(int level) {
  RedCounts c;
  Model* m = red_level_model(level);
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
  Tplgy_pts vts{static_cast<int>(pts.size()), &pts[0].x};
  Intrp_pts net{static_cast<int>(pts.size()) - 1, 0, &pts[0].x};
  Face* made = nullptr;
  int r = red_a_gextf(tol, PLAN_FACE, &vts, &net, &made);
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
    if (red_plane_face(faces[i], &c.f[i]) != 1) {
      ADD_FAILURE() << "red_unit_cube: face " << i << " refused";
      c.ok = false;
    }
  }
  return c;
}

Face* red_face_child(Face* f, int level) {
  static Sas_accessor const acc[4] = {sas_geo_face, sas_sdm_face, sas_srg_face, sas_sdv_face};
  static const int msg[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  if (f == nullptr || level < 0 || level > 3) return nullptr;
  return sas_p<Face>(acc[level](msg[level], sas_w(f->a_ptr), 0, 0, 0));
}

Vertex* red_msh_vertex_at(GeoPoint p) {
  Model* m = red_level_model(4);
  if (m == nullptr || m->mv_ptr == nullptr) return nullptr;
  Vertex* v = m->mv_ptr;
  do {
    GeoPoint q;
    red_vertex_xyz(v, &q);
    if (std::fabs(q.x - p.x) <= 1e-5f && std::fabs(q.y - p.y) <= 1e-5f &&
        std::fabs(q.z - p.z) <= 1e-5f)
      return v;
    v = v->v_next;
  } while (v != m->mv_ptr);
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
    d->geo_func->eval_func(d, &p, 0, &n);
  }
  return p;
}

RedMeshedSquare red_meshed_square() {
  RedMeshedSquare s;
  const std::vector<GeoPoint> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  if (red_plane_face(corners, &s.geo) != 1) {
    ADD_FAILURE() << "red_meshed_square: the square was refused";
    return s;
  }
  Face* f = s.geo;
  for (int k = 0; k < 3; ++k) f = red_face_child(f, k);
  s.sdv = f;
  Face* mf = red_face_child(s.sdv, 3);
  for (int i = 0; i < 4; ++i) s.corner[i] = red_msh_vertex_at(corners[i]);
  // The corners in the order of the loop of the face's first face-use,
  // the side the loop construction walks.
  std::vector<Vertex*> order;
  Edgeuse* first = mf->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
  Edgeuse* eu = first;
  do {
    order.push_back(eu->euvu_ptr->vuv_ptr);
    eu = eu->fwd.lueu_cw;
  } while (eu != first);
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
  s.quad = mf;
  s.ok = true;
  return s;
}

}  // namespace kt
