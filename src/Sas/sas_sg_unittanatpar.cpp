// The unit tangent of a GEO edge at a parameter.
#include "Sas/sas_sg_local.h"

// The direction ignores the opposite flag, which segLocalSys applies itself. On failure unit_tan
// is unchanged.
void segUnitTanAtPar(Edge* e, GeoPointPar* par, float unit_tan[3]) {
  GeoPoint t;
  switch (sg::edge_type(e)) {
    case LINE_EDGE: {
      float p0[3], p1[3];
      segLineEndPts(e, p0, p1);
      GeoPoint d{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
      GeoVecNormalize(&d, &t);
      break;
    }
    case BSPL_EDGE: {
      Egeomdesc_attr* d = sg::edge_desc(e);
      if (d == nullptr || d->data == nullptr) return;
      const Spl_crv* c = d->data;
      float u = *par;
      GeoPoint at, d1, d2;
      if (!spl_evl_crv_der(&c->bound_cond, &u, c->u, c->coords, &c->n, &at, &d1, &d2)) return;
      // Rounding noise is dropped before scaling: (2, 5e-7, 0) becomes (2, 0, 0) and then (1, 0,
      // 0).
      sg::clean(&d1);
      GeoVecNormalize(&d1, &t);
      break;
    }
    default: return;
  }
  sg::to_floats(t, unit_tan);
}
