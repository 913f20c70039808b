// Interpolating nets: the cubic B-spline curve through a row of points and
// the bicubic patch through a grid of points (natural ends, uniform
// knots), and the cubic triangle through ten points.
#include <initializer_list>

#include "Spl/spl.h"
#include "Utl/utl_mem.h"

namespace {

GeoPoint comb(float a, const GeoPoint& p, float b, const GeoPoint& q) {
  return {a * p.x + b * q.x, a * p.y + b * q.y, a * p.z + b * q.z};
}

// The elimination factors of the interpolation system of np spans:
// beta[1] = 0.25, beta[i] = 1 / (4 - beta[i - 1]). The table (np + 2
// floats) comes from the heap; the caller frees it.
float* net_factors(int np) {
  float* beta = static_cast<float*>(utl_malloc(static_cast<unsigned>(np + 2) * sizeof(float)));
  beta[1] = 0.25f;
  for (int i = 2; i < np; ++i) beta[i] = 1.0f / (4.0f - beta[i - 1]);
  return beta;
}

// The curve-net rule along one row or column: the np + 3 control points
// p[0], p[ps], ... of the uniform cubic B-spline through the np + 1 points
// q[0], q[qs], ..., point k at parameter k, with zero second derivative at
// both ends. Each data point is read before the control point that may
// share its place is written, so q may be p advanced by one step (the
// column pass of the patch net runs in place).
void crv_net(int np, const GeoPoint* q, int qs, GeoPoint* p, int ps, const float* beta) {
  auto P = [p, ps](int k) -> GeoPoint& { return p[k * ps]; };
  auto Q = [q, qs](int k) -> GeoPoint { return q[k * qs]; };
  const GeoPoint first = Q(0), last = Q(np);
  P(1) = first;
  P(np + 1) = last;
  // P(k) + 4 P(k+1) + P(k+2) = 6 Q(k), k = 1 ... np - 1, with the known
  // ends on the right: forward elimination, then back substitution.
  for (int i = 1; i <= np - 1; ++i) {
    GeoPoint r = comb(6.0f, Q(i), i == 1 ? -1.0f : 0.0f, first);
    if (i == np - 1) r = comb(1.0f, r, -1.0f, last);
    P(i + 1) = comb(beta[i], r, i == 1 ? 0.0f : -beta[i], P(i));
  }
  for (int i = np - 2; i >= 1; --i) P(i + 1) = comb(1.0f, P(i + 1), -beta[i], P(i + 2));
  P(0) = comb(2.0f, P(1), -1.0f, P(2));
  P(np + 2) = comb(2.0f, P(np + 1), -1.0f, P(np));
}

void uniform_knots(int np, float* u) {
  for (int j = 0; j <= np + 4; ++j) u[j] = static_cast<float>(j - 2);
}

// Sum of w[r] * pts[idx[r]] over r = 0 ... count - 1.
GeoPoint weighted_sum(const GeoPoint* pts, std::initializer_list<int> idx, const float* w) {
  GeoPoint s = {0.0f, 0.0f, 0.0f};
  for (int k : idx) s = comb(1.0f, s, *w++, pts[k]);
  return s;
}

// The sum of the three corners and of the six side points of a ten-point
// triangular grid.
const float kOnes[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
GeoPoint corner_sum(const GeoPoint* pts) { return weighted_sum(pts, {0, 3, 9}, kOnes); }
GeoPoint side_sum(const GeoPoint* pts) { return weighted_sum(pts, {1, 2, 4, 6, 7, 8}, kOnes); }

// The side control points b and c of the cubic through four data points
// at thirds of the side a, b, c, d.
void side_net(const GeoPoint* q, GeoPoint* ctl, int a, int b, int c, int d) {
  static const float wb[4] = {-5.0f / 6.0f, 3.0f, -1.5f, 2.0f / 6.0f};
  static const float wc[4] = {2.0f / 6.0f, -1.5f, 3.0f, -5.0f / 6.0f};
  ctl[b] = weighted_sum(q, {a, b, c, d}, wb);
  ctl[c] = weighted_sum(q, {a, b, c, d}, wc);
}

}  // namespace

// A count below 1 describes no spline; it writes nothing rather than
// outside the caller's arrays.
void spl_get_crv_net(const int* np, const GeoPoint* points, float* u, GeoPoint* coords) {
  if (*np < 1) return;
  uniform_knots(*np, u);
  float* beta = net_factors(*np);
  crv_net(*np, points, 1, coords, 1, beta);
  utl_free(beta);
}

// The tensor product of the curve rule: each data row becomes a control
// row (rows 1 ... mp + 1 of the net), then each control column, read from
// those rows, is solved in place along v.
void spl_get_qua_net(const int* np, const int* mp, const GeoPoint* points, float* u, float* v,
                     GeoPoint* coords) {
  if (*np < 1 || *mp < 1) return;
  const int row = *np + 3;
  uniform_knots(*np, u);
  uniform_knots(*mp, v);
  float* beta = net_factors(*np > *mp ? *np : *mp);
  for (int j = 0; j <= *mp; ++j)
    crv_net(*np, points + (*np + 1) * j, 1, coords + row * (j + 1), 1, beta);
  for (int i = 0; i < row; ++i) crv_net(*mp, coords + row + i, row, coords + i, row, beta);
  utl_free(beta);
}

void spl_get_tri_net(const GeoPoint* points, GeoPoint* coords) {
  for (int k : {0, 3, 9}) coords[k] = points[k];
  side_net(points, coords, 0, 1, 2, 3);
  side_net(points, coords, 0, 4, 7, 9);
  side_net(points, coords, 3, 6, 8, 9);
  // The interior point that puts the centroid of the patch on point 5.
  GeoPoint q5 = comb(4.5f, points[5], -1.0f / 6.0f, corner_sum(coords));
  coords[5] = comb(1.0f, q5, -0.5f, side_sum(coords));
}

void spl_gen_bimap(const int* n, const int* m, const GeoPoint* bdry, GeoPoint* net) {
  const int nn = *n, mm = *m;
  auto G = [net, nn](int i, int j) -> GeoPoint& { return net[i + (nn + 1) * j]; };
  // Around the grid: up the first column, along the last row, down the
  // last column, back along the first row.
  const GeoPoint* b = bdry;
  for (int j = 0; j < mm; ++j) G(0, j) = *b++;
  for (int i = 0; i < nn; ++i) G(i, mm) = *b++;
  for (int j = mm; j > 0; --j) G(nn, j) = *b++;
  for (int i = nn; i > 0; --i) G(i, 0) = *b++;
  for (int j = 1; j < mm; ++j)
    for (int i = 1; i < nn; ++i) {
      float a = static_cast<float>(i) / static_cast<float>(nn);
      float c = static_cast<float>(j) / static_cast<float>(mm);
      GeoPoint sum = comb(1.0f - a, G(0, j), a, G(nn, j));
      sum = comb(1.0f, sum, 1.0f - c, G(i, 0));
      sum = comb(1.0f, sum, c, G(i, mm));
      GeoPoint corners = comb((1.0f - a) * (1.0f - c), G(0, 0), a * (1.0f - c), G(nn, 0));
      corners = comb(1.0f, corners, a * c, G(nn, mm));
      corners = comb(1.0f, corners, (1.0f - a) * c, G(0, mm));
      G(i, j) = comb(1.0f, sum, -1.0f, corners);
    }
}

void spl_gen_trimap(const GeoPoint* bdry, GeoPoint* net) {
  // Boundary order: corner 0, the side to corner 3, the side to corner 9,
  // the side back to corner 0.
  static const int place[9] = {0, 1, 2, 3, 6, 8, 9, 7, 4};
  for (int k = 0; k < 9; ++k) net[place[k]] = bdry[k];
  net[5] = comb(0.25f, side_sum(net), -1.0f / 6.0f, corner_sum(net));
}
