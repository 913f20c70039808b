// Cubic B-spline curves: domain, clamping, span search, the canonical
// six-knot window and de Boor evaluation with derivatives.
#include "Err/err.h"
#include "Spl/spl.h"
#include "Spl/spl_local.h"

namespace {

// Parameters this far outside the domain are still clamped to it.
constexpr double kClampWindow = 100000.0;

// Control point idx of a curve, with the phantoms at idx = -1 and n + 1.
GeoPoint crv_point(Spl_bdy_cond bc, const GeoPoint* p, int n, int idx) {
  // Needs n >= 1, since a phantom reads the neighbour of the end point. Reflection continues the
  // end leg by its own length: ends at x = 0 and x = 1 put the phantom at x = -1.
  int side = spl_off_net(idx, n);
  if (side == 0) return p[idx];
  const GeoPoint& end = side < 0 ? p[0] : p[n];
  if (bc == MULTIPLE_END_NET) return end;
  const GeoPoint& next = side < 0 ? p[1] : p[n - 1];
  return {2.0f * end.x - next.x, 2.0f * end.y - next.y, 2.0f * end.z - next.z};
}

// De Boor on one cubic segment for one coordinate; d and d2 may be null.
float can_segment(float x, const float t[6], const float q[4], float* d, float* d2) {
  // Expects x in [t[2], t[3]]. Three rounds of blending reduce four points to one. The derivatives
  // come from the same pass: dd holds the control values of the first derivative, blended with the
  // weights of rounds two and three, and e those of the second. With knots -2 ... 3, q = 0, 1, 2,
  // 3 and x = 0.5 the value is 1.5 and the first derivative 1.
  float q1[3], dd[3];
  for (int r = 0; r < 3; ++r) {
    // Repeated end knots can make a knot difference zero; the ratio is then 0, which keeps the
    // left point instead of dividing by zero.
    float a = spl_ratio(x - t[r], t[r + 3] - t[r]);
    q1[r] = (1.0f - a) * q[r] + a * q[r + 1];
    dd[r] = spl_ratio(3.0f, t[r + 3] - t[r]) * (q[r + 1] - q[r]);
  }
  float q2[2], d1[2], e[2];
  for (int r = 1; r <= 2; ++r) {
    float a = spl_ratio(x - t[r], t[r + 2] - t[r]);
    q2[r - 1] = (1.0f - a) * q1[r - 1] + a * q1[r];
    d1[r - 1] = (1.0f - a) * dd[r - 1] + a * dd[r];
    e[r - 1] = spl_ratio(2.0f, t[r + 2] - t[r]) * (dd[r] - dd[r - 1]);
  }
  float a = spl_ratio(x - t[2], t[3] - t[2]);
  if (d) *d = (1.0f - a) * d1[0] + a * d1[1];
  if (d2) *d2 = (1.0f - a) * e[0] + a * e[1];
  return (1.0f - a) * q2[0] + a * q2[1];
}

}  // namespace

void spl_domain(const Spl_bdy_cond* bound_cond, const float* knots, const int* n, float* lo,
                float* hi) {
  *lo = *bound_cond == FREE_END_NET ? knots[2] : knots[0];
  *hi = knots[*n];
}

bool spl_clamp_param(float* par, float lo, float hi) {
  double p = *par;
  // On the domain [0, 3], -0.5 becomes 0, while 100004 matches neither branch, stays as it is and
  // fails the final test.
  if (lo - kClampWindow <= p && p <= lo)
    *par = lo;
  else if (hi <= p && p <= hi + kClampWindow)
    *par = hi;
  return lo <= *par && *par <= hi;
}

int spl_find_span(Spl_bdy_cond bc, float par, const float* knots, int n) {
  if (bc == FREE_END_NET) {
    // Stopping at n - 1 keeps the window's last knot, u[k + 3], within the n + 3 stored ones.
    int k = 2;
    while (k < n - 1 && par > knots[k + 1]) ++k;
    return k;
  }
  // The strict comparison leaves a parameter on a knot in the earlier span: with u[k] = k, 2.0
  // gives span 2 and 2.5 gives span 3.
  int k = 1;
  while (k < n && par > knots[k]) ++k;
  return k;
}

void spl_span_knots(Spl_bdy_cond bc, int k, const float* u, int n, float loc[6]) {
  if (bc == FREE_END_NET) {
    for (int c = 0; c < 6; ++c) loc[c] = u[k - 2 + c];
    return;
  }
  // The lower and upper halves are chosen separately because on a short curve one span can be near
  // both ends. A triangle side with knots 0, 0, 3, 3 has n = 3; parameter 1 falls in span 2 and
  // the window becomes 0, 0, 0, 3, 3, 3, that of a cubic Bezier segment.
  bool clamped = bc == MULTIPLE_END_NET;
  if (k == 1) {
    // Phantom knots repeat the end spacing outward: u[0] = 0 and u[1] = 1 give -2, -1, 0.
    loc[0] = clamped ? u[0] : 3.0f * u[0] - 2.0f * u[1];
    loc[1] = clamped ? u[0] : 2.0f * u[0] - u[1];
    loc[2] = u[0];
  } else if (k == 2) {
    loc[0] = clamped ? u[0] : 2.0f * u[0] - u[1];
    loc[1] = u[0];
    loc[2] = u[1];
  } else {
    // These integers equal the stored knots only where u[k] = k; span 5 gets 2, 3, 4 here and 5,
    // 6, 7 below.
    for (int c = 0; c < 3; ++c) loc[c] = static_cast<float>(k - 3 + c);
  }
  if (k == n - 1) {
    loc[3] = u[n - 1];
    loc[4] = u[n];
    loc[5] = clamped ? u[n] : 2.0f * u[n] - u[n - 1];
  } else if (k == n) {
    loc[3] = u[n];
    loc[4] = clamped ? u[n] : 2.0f * u[n] - u[n - 1];
    loc[5] = clamped ? u[n] : 3.0f * u[n] - 2.0f * u[n - 1];
  } else {
    for (int c = 3; c < 6; ++c) loc[c] = static_cast<float>(k - 3 + c);
  }
}

int spl_reduce_can_crv(const Spl_bdy_cond* bound_cond, float* uevl, const float* u,
                       const GeoPoint* coords, const int* n, float u_loc[6], float x_loc[4],
                       float y_loc[4], float z_loc[4]) {
  float lo, hi;
  spl_domain(bound_cond, u, n, &lo, &hi);
  // Must come before the span search, which does no range check of its own. On refusal the window
  // arrays are left unfilled.
  if (!spl_clamp_param(uevl, lo, hi)) {
    err_assert_error(ERR_INFORMATION, "BAD_EVLCRV_PARAM", nullptr, ERR_NO_PARAM);
    return 0;
  }
  int k = spl_find_span(*bound_cond, *uevl, u, *n);
  spl_span_knots(*bound_cond, k, u, *n, u_loc);
  for (int c = 0; c < 4; ++c) {
    // Span k is shaped by points k - 2 ... k + 1, so without free ends span 1 starts at phantom -1
    // and span n ends at phantom n + 1.
    GeoPoint p = crv_point(*bound_cond, coords, *n, k - 2 + c);
    x_loc[c] = p.x;
    y_loc[c] = p.y;
    z_loc[c] = p.z;
  }
  return 1;
}

void spl_can_crv(const float* uevl, const float u[6], const float x[4], const float y[4],
                 const float z[4], GeoPoint* spl_val) {
  spl_val->x = can_segment(*uevl, u, x, nullptr, nullptr);
  spl_val->y = can_segment(*uevl, u, y, nullptr, nullptr);
  spl_val->z = can_segment(*uevl, u, z, nullptr, nullptr);
}

void spl_can_full_crv(const float* uevl, const float u[6], const float x[4], const float y[4],
                      const float z[4], GeoPoint* spl_val, GeoPoint* der_u, GeoPoint* der_u2) {
  // Both derivative outputs are required here. They are taken with respect to the curve parameter
  // and are not normalised.
  spl_val->x = can_segment(*uevl, u, x, &der_u->x, &der_u2->x);
  spl_val->y = can_segment(*uevl, u, y, &der_u->y, &der_u2->y);
  spl_val->z = can_segment(*uevl, u, z, &der_u->z, &der_u2->z);
}

int spl_evl_crv(const Spl_bdy_cond* bound_cond, float* uevl, const float* u,
                const GeoPoint* coords, const int* n, GeoPoint* spl_val) {
  float u_loc[6], x[4], y[4], z[4];
  if (!spl_reduce_can_crv(bound_cond, uevl, u, coords, n, u_loc, x, y, z)) return 0;
  // Reads *uevl again after the reduction, so the clamped value is evaluated, matching the window
  // just built.
  spl_can_crv(uevl, u_loc, x, y, z, spl_val);
  return 1;
}

int spl_evl_crv_der(const Spl_bdy_cond* bound_cond, float* uevl, const float* u,
                    const GeoPoint* coords, const int* n, GeoPoint* spl_val, GeoPoint* der_u,
                    GeoPoint* der_u2) {
  float u_loc[6], x[4], y[4], z[4];
  if (!spl_reduce_can_crv(bound_cond, uevl, u, coords, n, u_loc, x, y, z)) return 0;
  spl_can_full_crv(uevl, u_loc, x, y, z, spl_val, der_u, der_u2);
  return 1;
}
