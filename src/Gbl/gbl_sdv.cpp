/*
 * Places the interior points that divide an edge into graded segments. Both point rules first take
 * the curve's parameter range, then compute parameters in double precision, and finally turn them
 * into positions on the line or spline. Grading applies to the curve parameter, so on a spline the
 * lengths in space need not follow the ratio.
 */
#include "Gbl/gbl_sdv.h"

#include <cmath>
#include <vector>

#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Spl/spl.h"

namespace {

const Egeomdesc_attr* edge_geometry(Edge* e) {
  if (!e || !e->a_ptr) return nullptr;
  return sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
}

// The point of the edge at curve parameter u.
int edge_point(Edge* e, const Egeomdesc_attr* d, float u, GeoPoint* at) {
  if (d->geo_type == LINE_EDGE) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    if (!a || !b) return 0;
    GeoPoint p0, p1;
    red_vertex_xyz(a, &p0);
    red_vertex_xyz(b, &p1);
    at->x = p0.x + (p1.x - p0.x) * u;
    at->y = p0.y + (p1.y - p0.y) * u;
    at->z = p0.z + (p1.z - p0.z) * u;
    return 1;
  }
  const Spl_crv* c = d->data;
  return spl_evl_crv(&c->bound_cond, &u, c->u, c->coords, &c->n, at);
}

int positions(Edge* e, int count, const float* par, GeoPoint* coords) {
  const Egeomdesc_attr* d = edge_geometry(e);
  // No null test on d: callers come here only after gbl_sdv_edge_range accepted the edge.
  for (int i = 0; i < count; ++i)
    if (!edge_point(e, d, par[i], &coords[i])) return 0;
  return 1;
}

// The H - 1 interior parameters of one graded half from start to end, the
// first segment rho times the last.
void graded_half(int h, double rho, double start, double end, std::vector<double>* out) {
  // One segment has no interior point, and h - 1 below would be zero.
  if (h < 2) return;
  const double a = 2.0 * rho / ((rho + 1.0) * h);
  // Segment lengths change by the constant step 2b and sum to 1. For h 4 and rho 3, a is 0.375 and
  // the points are 0.375, 0.667 and 0.875.
  const double b = a * (1.0 - rho) / (2.0 * rho * (h - 1));
  for (int i = 1; i < h; ++i) {
    const double t = i * a + b * i * (i - 1);
    out->push_back((1.0 - t) * start + t * end);
  }
}

}  // namespace

int gbl_sdv_edge_range(Edge* e, float* u0, float* u1) {
  const Egeomdesc_attr* d = edge_geometry(e);
  if (!d) return 0;
  if (d->geo_type == LINE_EDGE) {
    *u0 = 0.0f;
    *u1 = 1.0f;
    return 1;
  }
  if (d->geo_type != BSPL_EDGE || !d->data || !d->data->u) return 0;
  const Spl_crv* c = d->data;
  *u1 = c->u[c->n];
  *u0 = c->bound_cond == FREE_END_NET ? c->u[2] : c->u[0];
  return 1;
}

int gbl_sdv_center_bias(Edge* e, int n_seg, double ratio, float* par, float* par0, float* par1,
                        GeoPoint* coords) {
  float u0 = 0, u1 = 0;
  if (!gbl_sdv_edge_range(e, &u0, &u1)) return 0;
  *par0 = u0;
  *par1 = u1;
  // Five segments become six, giving five points, the third at the middle.
  if (n_seg % 2) ++n_seg;
  const int h = n_seg / 2;
  if (h == 0) return 1;
  // The middle of the range, wherever it starts.
  const double m = 0.5 * (double(u0) + double(u1));
  std::vector<double> p;
  graded_half(h, ratio, u0, m, &p);
  p.push_back(m);
  // The inverse ratio mirrors the first half.
  graded_half(h, 1.0 / ratio, m, u1, &p);
  for (size_t i = 0; i < p.size(); ++i) par[i] = float(p[i]);
  return positions(e, int(p.size()), par, coords);
}

int gbl_sdv_ansys_bias(Edge* e, int n_seg, double ratio, float* par, float* par0, float* par1,
                       GeoPoint* coords) {
  float u0 = 0, u1 = 0;
  if (!gbl_sdv_edge_range(e, &u0, &u1)) return 0;
  *par0 = u0;
  *par1 = u1;
  if (n_seg <= 1) return 1;
  if (ratio < 0) return 0;
  const double q = std::pow(ratio, 1.0 / (n_seg - 1));
  // Starts with the last segment's weight, q^(n_seg-1) = ratio. Three segments at ratio 4 weigh 1,
  // 2 and 4, so points fall at 1/7 and 3/7.
  double sum = ratio;
  for (int k = 0; k < n_seg - 1; ++k) sum += std::pow(q, k);
  double at = u0;
  for (int k = 0; k < n_seg - 1; ++k) {
    at += (double(u1) - u0) * std::pow(q, k) / sum;
    par[k] = float(at);
  }
  return positions(e, n_seg - 1, par, coords);
}
