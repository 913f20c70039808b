// The parameter range of a GEO edge.
#include "Sas/sas_sg_local.h"

// Other edge types, and splines without data, leave par_box untouched, so callers preset it.
void segEdgeParBox(Edge* geo_edge, GeoPointPar par_box[2]) {
  switch (sg::edge_type(geo_edge)) {
    case LINE_EDGE:
      par_box[0] = 0.0f;
      par_box[1] = 1.0f;
      return;
    case BSPL_EDGE: {
      Egeomdesc_attr* d = sg::edge_desc(geo_edge);
      if (d == nullptr || d->data == nullptr) return;
      const Spl_crv* c = d->data;
      // A FREE_END_NET curve starts at the third knot, not the first.
      par_box[0] = c->bound_cond == FREE_END_NET ? c->u[2] : c->u[0];
      par_box[1] = c->u[c->n];
      return;
    }
    default: return;
  }
}
