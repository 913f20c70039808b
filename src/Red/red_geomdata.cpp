// Geometry records of the face and edge geometry descriptors.
#include "Red/red_geomdata.h"

#include <cstring>

#include "Att/att.h"

namespace {

// Builds the records of polygons, spline surfaces and spline curves from point lists, and releases
// or shares them. A record and its arrays are separate attribute blocks allocated under the kinds
// in k, and the spline builders let the spline library fill the arrays. Release depends on those
// kinds: the block's own type tells which arrays hang from it.
float* floats(const Red_geom_kinds& k, int count) {
  return static_cast<float*>(att_alloc(k.generic, count * static_cast<int>(sizeof(float))));
}

void free_if(void* block) {
  if (block != nullptr) att_free(block);
}

}  // namespace

GeoPoly* red_gd_polygon(const Red_geom_kinds& k, const Tplgy_pts* poly) {
  auto* g = static_cast<GeoPoly*>(att_alloc(k.plan_surf, sizeof(GeoPoly)));
  g->n_verts = poly->n_verts;
  g->verts = reinterpret_cast<GeoPoint*>(floats(k, 3 * poly->n_verts));
  if (g->verts != nullptr)
    std::memcpy(g->verts, poly->points, sizeof(GeoPoint) * static_cast<size_t>(poly->n_verts));
  // Runs after the vertices are copied, and reads the caller's points rather than the copy.
  GeoGenPoly(&g->n_verts, reinterpret_cast<const GeoPoint*>(poly->points), g);
  return g;
}

Spl_qua* red_gd_bspline(const Red_geom_kinds& k, Intrp_pts* net, Tplgy_pts* poly) {
  int nu = net->n, nv = net->m;
  auto* q = static_cast<Spl_qua*>(att_alloc(k.spl_qua, sizeof(Spl_qua)));
  q->u = floats(k, nu + 5);
  q->v = floats(k, nv + 5);
  q->coords = reinterpret_cast<GeoPoint*>(floats(k, 3 * (nu + 5) * (nv + 5)));
  spl_get_qua_net(&nu, &nv, reinterpret_cast<const GeoPoint*>(net->points), q->u, q->v, q->coords);
  // n and m are last indices, not counts: 8 segments along u give 13 knots and n = 10.
  q->n = nu + 2;
  q->m = nv + 2;
  q->bound_cond = FREE_END_NET;
  // Must follow spl_get_qua_net, since it multiplies the knots already stored in q->u and q->v.
  red_gen_bsplknotscaling(poly, net, q->u, q->v, &q->step_size_u, &q->step_size_v);
  return q;
}

Spl_tri* red_gd_triangle(const Red_geom_kinds& k, const Intrp_pts* net) {
  auto* t = static_cast<Spl_tri*>(att_alloc(k.spl_tri, sizeof(Spl_tri)));
  // Ten points of three floats; net->points must hold the full cubic net, as its size is not
  // checked here.
  t->coords = reinterpret_cast<GeoPoint*>(floats(k, 30));
  spl_get_tri_net(reinterpret_cast<const GeoPoint*>(net->points), t->coords);
  t->step_size = 1.0f / 3.0f;
  return t;
}

Spl_crv* red_gd_curve(const Red_geom_kinds& k, const Intrp_pts* pts) {
  int np = pts->n;
  auto* c = static_cast<Spl_crv*>(att_alloc(k.spl_crv, sizeof(Spl_crv)));
  c->u = floats(k, np + 5);
  c->coords = reinterpret_cast<GeoPoint*>(floats(k, 3 * (np + 3)));
  spl_get_crv_net(&np, reinterpret_cast<const GeoPoint*>(pts->points), c->u, c->coords);
  c->n = np + 2;
  c->bound_cond = FREE_END_NET;
  c->step_size = 1.0f;
  return c;
}

void red_gd_free_face_data(const Red_geom_kinds& k, void* data) {
  if (data == nullptr) return;
  // Reads the kind from the block itself, so k must hold the kinds used to build it. A block of
  // another kind loses only its record, not its arrays.
  const int type = att_get_type(data);
  if (type == k.plan_surf) {
    free_if(static_cast<GeoPoly*>(data)->verts);
  } else if (type == k.spl_qua) {
    auto* q = static_cast<Spl_qua*>(data);
    free_if(q->u);
    free_if(q->v);
    free_if(q->coords);
  } else if (type == k.spl_tri) {
    free_if(static_cast<Spl_tri*>(data)->coords);
  }
  att_free(data);
}

void red_gd_free_curve(Spl_crv* c) {
  if (c == nullptr) return;
  free_if(c->u);
  free_if(c->coords);
  att_free(c);
}

void red_gd_share_curve(Spl_crv* c) {
  if (c == nullptr) return;
  // Raises the count of the record and of both arrays, matching the three blocks that
  // red_gd_free_curve releases.
  att_inc_ref(c);
  if (c->u) att_inc_ref(c->u);
  if (c->coords) att_inc_ref(c->coords);
}
