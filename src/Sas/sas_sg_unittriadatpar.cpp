// The two parameter directions and the normal of a GEO face at a
// parameter.
#include "Sas/sas_sg_local.h"

// A face without descriptor data, of another type, or with a refused parameter returns early: the
// triad keeps its previous contents and the caller gets no status.
void sgUnitTriadAtPar(Face* f, GeoSurfPar* par, sgCoordSys* triad) {
  Fgeomdesc_attr* d = sg::face_desc(f);
  if (d == nullptr || d->data == nullptr) return;
  // The evaluators write clamped values back through their arguments, so they work on copies and
  // par stays as passed.
  float u = par->u, v = par->v;
  float val[3], du[3], dv[3], n[3];
  switch (sg::face_type(f)) {
    case PLAN_FACE: {
      const GeoPoly* g = static_cast<const GeoPoly*>(d->data);
      // A plane has one frame for the whole face, so u and v play no part.
      triad->n1 = g->u;
      triad->n2 = g->v;
      triad->n3 = g->n;
      return;
    }
    case BSPL_FACE: {
      const Spl_qua* q = static_cast<const Spl_qua*>(d->data);
      if (!spl_evl_qua_jac(&q->bound_cond, &u, &v, q->u, q->v, q->coords, &q->n, &q->m, val, du,
                           dv, n))
        return;
      break;
    }
    case BZIE_FACE: {
      const Spl_tri* t = static_cast<const Spl_tri*>(d->data);
      if (!spl_evl_tri_jac(&u, &v, t->coords, val, du, dv, n)) return;
      break;
    }
    default: return;
  }
  // du and dv keep the length of the partial derivatives; n already comes out of the evaluator
  // with unit length.
  triad->n1 = {du[0], du[1], du[2]};
  triad->n2 = {dv[0], dv[1], dv[2]};
  triad->n3 = {n[0], n[1], n[2]};
  sg::clean(&triad->n1);
  sg::clean(&triad->n2);
  sg::clean(&triad->n3);
}
