// Parameter steps of the B-spline grids of new faces and the scaling of
// their knots.
#include "Red/red_geom.h"

namespace {

// Measures a point grid along its borders and derives parameter steps from the lengths, so that a
// unit of u and of v cover similar distances; the knots are then stretched by the same steps. This
// walk serves rows and columns alike through its index increments.
float polyline(const Intrp_pts* pts, int i0, int j0, int di, int dj, int count) {
  const int row = pts->n + 1;
  const GeoPoint* p = reinterpret_cast<const GeoPoint*>(pts->points);
  float len = 0.0f;
  for (int k = 0; k < count; ++k) {
    const GeoPoint& a = p[(j0 + k * dj) * row + i0 + k * di];
    const GeoPoint& b = p[(j0 + (k + 1) * dj) * row + i0 + (k + 1) * di];
    len += GeoDist(&a, &b);
  }
  return len;
}

}  // namespace

void red_gen_bsplstepsize(Tplgy_pts* /*vts*/, Intrp_pts* pts, GeoSurfPar* stepsize) {
  const int n = pts->n, m = pts->m;
  float a = 0.5f * (polyline(pts, 0, 0, 0, 1, m) + polyline(pts, n, 0, 0, 1, m));
  float b = 0.5f * (polyline(pts, 0, 0, 1, 0, n) + polyline(pts, 0, m, 1, 0, n));
  stepsize->u = stepsize->v = 1.0f;
  if (n >= m) {
    // The quotient n / m is an integer division. With n = 8, m = 4, a = 6 and b = 4 the step is
    // 1.5 * 2 = 3, the ratio of the mean segment lengths 1.5 and 0.5.
    if (b != 0.0f && m != 0) stepsize->v = (a / b) * static_cast<float>(n / m);
  } else if (a != 0.0f && n != 0) {
    stepsize->u = (b / a) * static_cast<float>(m / n);
  }
}

void red_gen_bsplknotscaling(Tplgy_pts* vts, Intrp_pts* pts, float* u_knots, float* v_knots,
                             float* u_step, float* v_step) {
  GeoSurfPar step;
  red_gen_bsplstepsize(vts, pts, &step);
  *u_step = step.u;
  *v_step = step.v;
  // Scales in place, so a second call on the same knots would stretch them again.
  for (int i = 0; i < pts->n + 5; ++i) u_knots[i] *= step.u;
  for (int j = 0; j < pts->m + 5; ++j) v_knots[j] *= step.v;
}
