// The sides of tensor-product and triangular patches as spline curves.
#include "Spl/spl.h"

void spl_get_qua_bdy(const Spl_qua* qua, const int* side, Spl_crv* crv) {
  const int n = qua->n, m = qua->m;
  const bool free_end = qua->bound_cond == FREE_END_NET;
  // A free net built through data points carries its sides on the second
  // row and column of control points.
  const int offset = free_end ? 1 : 0;
  const int extra = free_end ? 2 : 0;  // stored knots beyond one per point
  auto at = [qua, n](int i, int j) { return qua->coords[i + (n + 1) * j]; };
  // Copies or reverses (knot k = knots[last] - knots[count - 1 - k], with
  // last the index of the last control point) the knots of one direction.
  auto knots = [crv](const float* t, int last, int count, bool reverse) {
    for (int k = 0; k < count; ++k) crv->u[k] = reverse ? t[last] - t[count - 1 - k] : t[k];
  };
  switch (*side) {
    case 0:  // up the first column
      knots(qua->v, m, m + 1 + extra, false);
      for (int k = 0; k <= m; ++k) crv->coords[k] = at(offset, k);
      crv->n = m;
      crv->step_size = qua->step_size_v;
      break;
    case 1:  // along the last row
      knots(qua->u, n, n + 1 + extra, false);
      for (int k = 0; k <= n; ++k) crv->coords[k] = at(k, m - offset);
      crv->n = n;
      crv->step_size = qua->step_size_u;
      break;
    case 2:  // down the last column
      knots(qua->v, m, m + 1 + extra, true);
      for (int k = 0; k <= m; ++k) crv->coords[k] = at(n - offset, m - k);
      crv->n = m;
      crv->step_size = qua->step_size_v;
      break;
    case 3:  // back along the first row
      knots(qua->u, n, n + 1 + extra, true);
      for (int k = 0; k <= n; ++k) crv->coords[k] = at(n - k, offset);
      crv->n = n;
      crv->step_size = qua->step_size_u;
      break;
    default:
      return;
  }
  crv->bound_cond = qua->bound_cond;
}

void spl_get_tri_bdy(const Spl_tri* tri, const int* side, Spl_crv* crv) {
  // Each side is the cubic Bezier curve of its four control points, a
  // clamped curve over [0, 3].
  static const int points[3][4] = {{0, 1, 2, 3}, {3, 6, 8, 9}, {9, 7, 4, 0}};
  static const float knots[4] = {0.0f, 0.0f, 3.0f, 3.0f};
  if (*side < 0 || *side > 2) return;
  crv->bound_cond = MULTIPLE_END_NET;
  crv->n = 3;
  for (int k = 0; k < 4; ++k) {
    crv->u[k] = knots[k];
    crv->coords[k] = tri->coords[points[*side][k]];
  }
  crv->step_size = *side == 0 ? 3.0f * tri->step_size : tri->step_size;
}
