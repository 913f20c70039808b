// The point of a GEO edge at a parameter.
#include "Sas/sas_sg_local.h"

// An edge that cannot be evaluated leaves pt unchanged, so callers preset it. For a line, par runs
// from 0 at the first vertex to 1 at the second.
void segPtAtPar(Edge* e, GeoPointPar* par, float pt[3]) {
  switch (sg::edge_type(e)) {
    case LINE_EDGE: {
      float p0[3], p1[3];
      segLineEndPts(e, p0, p1);
      GeoPoint a{p0[0], p0[1], p0[2]}, b{p1[0], p1[1], p1[2]}, at;
      GeoLine line;
      GeoGenLine(&a, &b, &line);
      GeoEvalLine(par, &line, &at);
      sg::to_floats(at, pt);
      return;
    }
    case BSPL_EDGE: {
      Egeomdesc_attr* d = sg::edge_desc(e);
      if (d == nullptr || d->data == nullptr) return;
      const Spl_crv* c = d->data;
      float u = *par;
      GeoPoint at;
      if (spl_evl_crv(&c->bound_cond, &u, c->u, c->coords, &c->n, &at)) sg::to_floats(at, pt);
      return;
    }
    default: return;
  }
}
