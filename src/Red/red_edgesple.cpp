// Cubic B-spline edges: the curve lies in the edge's geometry descriptor.
#include <cmath>
#include <vector>

#include "Red/red_edge.h"
#include "Utl/utl_mem.h"

namespace {

// Answers geometric questions about an edge whose shape is a spline: hit testing, proximity,
// splitting, joining, plane cuts, subdivision, length and reversal. Except for the reversal, each
// entry point fetches the curve from the edge attribute and returns zero if there is none. Callers
// work with ratios from 0 to 1, the spline routines with curve parameters between lo and hi;
// ratio_of turns a parameter into a ratio, and red_crv_at_ratio evaluates a point at one. Hit
// testing and length both take their polyline from chord_count and sample, so they see the same
// chords.
float ratio_of(const Spl_crv* crv, float u) {
  float lo, hi;
  int spans;
  red_crv_range(crv, &lo, &hi, &spans);
  return (u - lo) / (hi - lo);
}

// The chords of the sampling polyline of the curve.
int chord_count(const Spl_crv* crv) {
  float lo, hi;
  int spans;
  red_crv_range(crv, &lo, &hi, &spans);
  // Rounds to the nearest whole step: a range of 2 with a step of 0.3 gives 6.67 + 0.5, floored to
  // 7 chords.
  int count = static_cast<int>(std::floor((hi - lo) / crv->step_size + 0.5f));
  return count < 1 ? 1 : count;
}

GeoPoint sample(const Spl_crv* crv, int i, int count) {
  float lo, hi;
  int spans;
  red_crv_range(crv, &lo, &hi, &spans);
  float s = static_cast<float>(i) / static_cast<float>(count);
  // Blending both ends makes i = 0 give exactly lo and i = count exactly hi, so the end samples do
  // not drift outside the range.
  float u = lo * (1.0f - s) + hi * s;
  GeoPoint p;
  spl_evl_crv(&crv->bound_cond, &u, crv->u, crv->coords, &crv->n, &p);
  return p;
}

// Sum of the chords over the spans in equal parameter steps.
float span_length(const Spl_crv* crv) {
  float lo, hi;
  int spans;
  red_crv_range(crv, &lo, &hi, &spans);
  if (spans < 1) spans = 1;
  float len = 0.0f;
  GeoPoint a = sample(crv, 0, spans);
  for (int i = 1; i <= spans; ++i) {
    GeoPoint b = sample(crv, i, spans);
    len += GeoDist(&a, &b);
    a = b;
  }
  return len;
}

// Points at equal ratio steps from r0 to r1, n segments.
void fill_range(const Spl_crv* crv, double r0, double r1, int n, Intrp_pts* pts) {
  red_polyline_alloc(pts, n);
  auto* p = reinterpret_cast<GeoPoint*>(pts->points);
  for (int i = 0; i <= n; ++i) red_crv_at_ratio(crv, r0 + (r1 - r0) * i / n, &p[i]);
}

}  // namespace

int red_hittestsple(Attr_ptr e_att, GeoLine* viewline, float toler[2], float* viewline_val,
                    GeoPoint* clst_pt, float* ratio) {
  const Spl_crv* crv = red_att_curve(e_att);
  if (crv == nullptr) return 0;
  int count = chord_count(crv);
  GeoPoint a = sample(crv, 0, count);
  GeoPoint near_pt;
  bool hit = false;
  // Stops at the first chord hit in parameter order, which need not be the one nearest the viewer.
  for (int i = 1; i <= count && !hit; ++i) {
    GeoPoint b = sample(crv, i, count);
    GeoLine chord;
    GeoGenLine(&a, &b, &chord);
    float t;
    if (red_hitchord(&chord, viewline, toler, viewline_val, &t)) {
      GeoEvalLine(&t, &chord, &near_pt);
      hit = true;
    }
    a = b;
  }
  if (!hit) return 0;
  GeoPointPar u;
  GeoPoint tang;
  // The chord point is only a starting point; the point and ratio handed back belong to the curve
  // itself.
  int r = spl_clst_pt_crv(crv, &near_pt, clst_pt, &u, &tang);
  if (r) *ratio = ratio_of(crv, u);
  return r;
}

// On success pt is replaced by the closest curve point; a distance of exactly tol still counts as
// near.
int red_i_spleprox(float* tol, Attr_ptr e_att, GeoPoint* pt, float* prox_ratio,
                   GeoPoint* tang_dir) {
  const Spl_crv* crv = red_att_curve(e_att);
  if (crv == nullptr) return 0;
  GeoPoint clst;
  GeoPointPar u;
  if (!spl_clst_pt_crv(crv, pt, &clst, &u, tang_dir)) return 0;
  if (GeoDist(&clst, pt) > *tol) return 0;
  *pt = clst;
  *prox_ratio = ratio_of(crv, u);
  return 1;
}

int red_splitsple(Attr_ptr e_att, double ratio_u, Intrp_pts* org_pts, Intrp_pts* new_pts) {
  const Spl_crv* crv = red_att_curve(e_att);
  if (crv == nullptr) return 0;
  float lo, hi;
  int spans;
  red_crv_range(crv, &lo, &hi, &spans);
  // Each side is rounded on its own, so the counts can add up to one more than spans: 10 spans at
  // ratio 0.25 give 3 and 8.
  int n_new = static_cast<int>(std::floor(ratio_u * spans + 0.5));
  int n_org = static_cast<int>(std::floor((1.0 - ratio_u) * spans + 0.5));
  fill_range(crv, 0.0, ratio_u, n_new < 1 ? 1 : n_new, new_pts);
  fill_range(crv, ratio_u, 1.0, n_org < 1 ? 1 : n_org, org_pts);
  return 1;
}

int red_squeezesple(Attr_ptr e_rem_att, Attr_ptr e_del_att, Intrp_pts* pts) {
  const Spl_crv* rem = red_att_curve(e_rem_att);
  const Spl_crv* del = red_att_curve(e_del_att);
  if (rem == nullptr || del == nullptr) return 0;
  float lo, hi;
  int s_rem, s_del;
  red_crv_range(rem, &lo, &hi, &s_rem);
  red_crv_range(del, &lo, &hi, &s_del);
  int n = s_rem + s_del;
  float l_del = span_length(del), l_rem = span_length(rem);
  double f = l_del / (l_del + l_rem);
  red_polyline_alloc(pts, n);
  auto* p = reinterpret_cast<GeoPoint*>(pts->points);
  for (int i = 0; i <= n; ++i) {
    double s = static_cast<double>(i) / n;
    // The end of del has to meet the start of rem. With lengths 1 for del and 3 for rem, f is
    // 0.25: of n = 8 steps, points 0 and 1 fall on del and point 2 is already the start of rem.
    if (s < f)
      red_crv_at_ratio(del, s / f, &p[i]);
    else
      red_crv_at_ratio(rem, (s - f) / (1.0 - f), &p[i]);
  }
  return 1;
}

int red_intsctplansple(Attr_ptr e_att, GeoPlane* plane, GeoPoint* pt, float* intsct_ratio) {
  const Spl_crv* crv = red_att_curve(e_att);
  if (crv == nullptr) return 0;
  GeoPointPar u;
  GeoSurfPar sp;
  if (!spl_intsct_plan_crv(plane, crv, pt, &u, &sp)) return 0;
  *intsct_ratio = ratio_of(crv, u);
  return 1;
}

int red_spleminsubdv(Attr_ptr e_att, int* n_seg) {
  const Spl_crv* crv = red_att_curve(e_att);
  if (crv == nullptr) return 0;
  const float offset = 0.03f;
  if (spl_i_strght_crv(crv, &offset)) {
    *n_seg = 1;
    return 1;
  }
  float lo, hi;
  int spans;
  red_crv_range(crv, &lo, &hi, &spans);
  // A quarter of the spans, rounded up: 5 spans give 2 segments.
  int n = (spans + 3) / 4;
  *n_seg = n < 1 ? 1 : n;
  return 0;
}

int red_subdvdsple(Attr_ptr e_att, int n_seg, int tquad, double ratio, GeoPoint* coords) {
  if (tquad ? n_seg <= 0 : n_seg <= 1) return 0;
  const Spl_crv* crv = red_att_curve(e_att);
  if (crv == nullptr) return 0;
  if (n_seg == 1) {
    red_crv_at_ratio(crv, 0.5, &coords[0]);
    return 1;
  }
  std::vector<double> t(n_seg + 1);
  t[0] = 0.0;
  red_graded_cuts(n_seg, ratio, t.data() + 1);
  t[n_seg] = 1.0;
  if (!tquad) {
    for (int i = 1; i < n_seg; ++i) red_crv_at_ratio(crv, t[i], &coords[i - 1]);
    return 1;
  }
  // Cuts go to odd slots and mid-points to even ones: 3 segments fill coords[1] and [3], then [0],
  // [2] and [4].
  for (int i = 1; i < n_seg; ++i) red_crv_at_ratio(crv, t[i], &coords[2 * i - 1]);
  for (int i = 0; i < n_seg; ++i) red_crv_at_ratio(crv, 0.5 * (t[i] + t[i + 1]), &coords[2 * i]);
  return 1;
}

float red_splelen(Attr_ptr e_att) {
  const Spl_crv* crv = red_att_curve(e_att);
  if (crv == nullptr) return 0.0f;
  int count = chord_count(crv);
  float len = 0.0f;
  GeoPoint a = sample(crv, 0, count);
  for (int i = 1; i <= count; ++i) {
    GeoPoint b = sample(crv, i, count);
    len += GeoDist(&a, &b);
    a = b;
  }
  return len;
}

int red_reversesple(struct egeomdesc_attr* edesc) {
  Spl_crv* crv = red_desc_curve(edesc);
  if (crv == nullptr) return 1;
  // The copy is needed because writing in place would overwrite points still to be read.
  std::vector<GeoPoint> copy(crv->coords, crv->coords + crv->n + 1);
  for (int i = 0; i <= crv->n; ++i) crv->coords[i] = copy[crv->n - i];
  return 1;
}
