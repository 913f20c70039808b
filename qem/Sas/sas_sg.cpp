// The modeller's forms of four surface and edge queries: the same answers,
// and a line on standard output for a geometry type they do not handle
// (the output is then left unchanged).
#include <cstdio>
#include <initializer_list>

#include "Red/red_ops.h"
#include "Sas/sas_surfgeom.h"
#include "qem/Sas/sas.h"

namespace {

// Answers parameter range, point, tangent and local frame queries on edges and faces. The type and
// descriptor are fetched through the entity accessors; lines are worked out from their end
// vertices, planes from the stored frame, and curved types by the spline evaluators. A missing
// descriptor or a failed evaluation returns silently, so callers should preset their output.
int edge_type(Edge* e) { return static_cast<int>(sas_edge(GET_E_GEOTYPE, sas_w(e->a_ptr))); }
const Spl_crv* edge_curve(Edge* e) {
  auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
  return d != nullptr ? d->data : nullptr;
}

// The order given by red_g_ve fixes the line's direction, and so the sign of its tangent.
void line_ends(Edge* e, GeoPoint* a, GeoPoint* b) {
  Vertex *v0, *v1;
  red_g_ve(e, &v0, &v1);
  sas_vertex(GET_XYZ, sas_w(v0->a_ptr), sas_w(a));
  sas_vertex(GET_XYZ, sas_w(v1->a_ptr), sas_w(b));
}

// Snaps tiny components to exact zero: 3e-7 becomes 0, while 2e-6 stays.
void clean(GeoPoint* p) {
  for (float* c : {&p->x, &p->y, &p->z})
    if (*c > -1e-6f && *c < 1e-6f) *c = 0.0f;
}

void invalid(const char* fn) { std::printf("%s(): invalid geo_type.\n", fn); }

}  // namespace

void segEdgeParBox(Edge* geo_edge, GeoPointPar par_box[2]) {
  switch (edge_type(geo_edge)) {
    case LINE_EDGE:
      par_box[0] = 0.0f;
      par_box[1] = 1.0f;
      return;
    case BSPL_EDGE:
      if (const Spl_crv* c = edge_curve(geo_edge)) {
        // With a free end net the range starts at the third knot, otherwise at the first; both end
        // at u[n].
        par_box[0] = c->bound_cond == FREE_END_NET ? c->u[2] : c->u[0];
        par_box[1] = c->u[c->n];
      }
      return;
    default: invalid("segEdgeParBox");
  }
}

void segPtAtPar(Edge* e, GeoPointPar* par, float pt[3]) {
  GeoPoint at;
  switch (edge_type(e)) {
    case LINE_EDGE: {
      GeoPoint a, b;
      line_ends(e, &a, &b);
      GeoLine line;
      GeoGenLine(&a, &b, &line);
      GeoEvalLine(par, &line, &at);
      break;
    }
    case BSPL_EDGE: {
      const Spl_crv* c = edge_curve(e);
      // The evaluator takes the parameter by address, so a copy keeps the caller's value out of
      // its reach.
      float u = *par;
      if (c == nullptr || !spl_evl_crv(&c->bound_cond, &u, c->u, c->coords, &c->n, &at)) return;
      break;
    }
    default: invalid("segPtAtPar"); return;
  }
  pt[0] = at.x;
  pt[1] = at.y;
  pt[2] = at.z;
}

void segUnitTanAtPar(Edge* e, GeoPointPar* par, float unit_tan[3]) {
  GeoPoint t;
  switch (edge_type(e)) {
    case LINE_EDGE: {
      GeoPoint a, b;
      line_ends(e, &a, &b);
      // A line's tangent is the same everywhere, so par is not used.
      GeoPoint d{b.x - a.x, b.y - a.y, b.z - a.z};
      GeoVecNormalize(&d, &t);
      break;
    }
    case BSPL_EDGE: {
      const Spl_crv* c = edge_curve(e);
      float u = *par;
      GeoPoint at, d1, d2;
      if (c == nullptr || !spl_evl_crv_der(&c->bound_cond, &u, c->u, c->coords, &c->n, &at, &d1, &d2))
        return;
      // Cleaning comes before normalising, so noise in a component is dropped and not scaled up
      // with a short vector.
      clean(&d1);
      GeoVecNormalize(&d1, &t);
      break;
    }
    default: invalid("segUnitTanAtPar"); return;
  }
  unit_tan[0] = t.x;
  unit_tan[1] = t.y;
  unit_tan[2] = t.z;
}

void sgUnitTriadAtPar(Face* f, GeoSurfPar* par, sgCoordSys* triad) {
  const int type = static_cast<int>(sas_face(GET_F_GEOTYPE, sas_w(f->a_ptr)));
  auto* d = sas_p<Fgeomdesc_attr>(sas_face(GET_F_GEOMDESC, sas_w(f->a_ptr)));
  // Checked before the descriptor, so an unknown type is reported even when no descriptor exists.
  if (type < PLAN_FACE || type > BZIE_FACE) {
    invalid("sgUnitTriadAtPar");
    return;
  }
  if (d == nullptr || d->data == nullptr) return;
  float u = par->u, v = par->v;
  float val[3], du[3], dv[3], n[3];
  // A plane's frame is copied as stored: it does not depend on par and is not cleaned.
  if (type == PLAN_FACE) {
    const auto* g = static_cast<const GeoPoly*>(d->data);
    triad->n1 = g->u;
    triad->n2 = g->v;
    triad->n3 = g->n;
    return;
  }
  if (type == BSPL_FACE) {
    const auto* q = static_cast<const Spl_qua*>(d->data);
    if (!spl_evl_qua_jac(&q->bound_cond, &u, &v, q->u, q->v, q->coords, &q->n, &q->m, val, du, dv,
                         n))
      return;
  } else {
    const auto* t = static_cast<const Spl_tri*>(d->data);
    if (!spl_evl_tri_jac(&u, &v, t->coords, val, du, dv, n)) return;
  }
  // Reached only after a successful evaluation, so a failure never leaves a half-written triad.
  triad->n1 = {du[0], du[1], du[2]};
  triad->n2 = {dv[0], dv[1], dv[2]};
  triad->n3 = {n[0], n[1], n[2]};
  clean(&triad->n1);
  clean(&triad->n2);
  clean(&triad->n3);
}
