#pragma once
// Five-level models for the topology benchmarks: a fresh database on the
// real attribute schema, quiet program state, and plane faces made with
// red_a_gextf.
#include <cstdint>
#include <vector>

#include "Red/red_addmanif.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"

namespace red_bench {

inline int quiet(int, intptr_t, intptr_t) { return 1; }

inline void fresh_database() {
  sas_init();
  red_kalvcurr = quiet;
}

// A plane face through the corners (tolerance 1e-4); red_a_gextf's answer.
inline int plane_face(std::vector<GeoPoint> pts, Face** f) {
  Tplgy_pts vts{static_cast<int>(pts.size()), &pts[0].x};
  Intrp_pts net{static_cast<int>(pts.size()) - 1, 0, &pts[0].x};
  return red_a_gextf(1e-4, PLAN_FACE, &vts, &net, f);
}

}  // namespace red_bench

namespace red_bench {

// An n x n quadrilateral mesh made element by element with red_a_mf inside
// the SDV face of the unit square (elements over 0.1 .. 0.9 of its sides,
// clear of its boundary edges). false when a face or element was refused.
inline bool quad_mesh_square(int n) {
  fresh_database();
  Face* geo = nullptr;
  if (plane_face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, &geo) != 1) return false;
  static Sas_accessor const acc[4] = {sas_geo_face, sas_sdm_face, sas_srg_face, sas_sdv_face};
  static const int msg[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  Face* f[5] = {geo, nullptr, nullptr, nullptr, nullptr};
  for (int k = 0; k < 4; ++k) f[k + 1] = sas_p<Face>(acc[k](msg[k], sas_w(f[k]->a_ptr), 0, 0, 0));
  Face* sdv = f[3];
  Face* mf = f[4];
  Map_pnt c[4];
  Edgeuse* eu = mf->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
  for (int i = 0; i < 4; ++i, eu = eu->fwd.lueu_cw) {
    c[i] = Map_pnt{};
    red_GetUVCoords_VonF(eu->euvu_ptr->vuv_ptr, mf, &c[i]);
  }
  Fgeomdesc_attr* d = red_face_geomdesc(mf);
  auto point = [&](int i, int j) {
    float a = 0.1f + 0.8f * static_cast<float>(i) / n, b = 0.1f + 0.8f * static_cast<float>(j) / n;
    Map_pnt p{};
    p.face = mf;
    p.f_type = 4;
    p.c_tol = 1e-4f;
    p.mu_tol = p.mv_tol = 1e-5f;
    p.u = (1 - a) * (1 - b) * c[0].u + a * (1 - b) * c[1].u + a * b * c[2].u + (1 - a) * b * c[3].u;
    p.v = (1 - a) * (1 - b) * c[0].v + a * (1 - b) * c[1].v + a * b * c[2].v + (1 - a) * b * c[3].v;
    GeoPoint nrm;
    d->geo_func->eval_func(d, &p, 0, &nrm);
    return p;
  };
  red_setmodel(MSH_MODEL);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      Map_pnt pts[4] = {point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)};
      Vertex* bdry[4] = {};
      if (red_a_mf(4, pts, bdry, sdv) != 1) return false;
    }
  return true;
}

}  // namespace red_bench
