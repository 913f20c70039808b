/*
 * Provides the three-component vector arithmetic that the geometry and assembly code builds on.
 * Results go out through pointers or references, and the larger operations are composed of the
 * small ones. The componentwise routines finish with index i before moving on, so their output may
 * be the same array as an input.
 */
#include <cmath>

#include "algebra.h"

void v3_zero(double* x) { x[0] = x[1] = x[2] = 0.0; }

void v3_copy(const double* x, double* y) {
  for (int i = 0; i < 3; ++i) y[i] = x[i];
}

void i3_copy(const int* a, int* b) {
  for (int i = 0; i < 3; ++i) b[i] = a[i];
}

void v3_sum(const double* x, const double* y, double* z) {
  for (int i = 0; i < 3; ++i) z[i] = x[i] + y[i];
}

void v3_sub(const double* x, const double* y, double* z) {
  for (int i = 0; i < 3; ++i) z[i] = x[i] - y[i];
}

void v3_dot(const double* x, const double* y, double& s) {
  s = x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
}

void v3_length(const double* x, double& s) {
  v3_dot(x, x, s);
  s = std::sqrt(s);
}

// Returns the difference, its length and its squared length together, so a caller needing several
// of them computes the dot product once.
void v3_sub_length(const double* x, const double* y, double* d, double& len, double& len2) {
  v3_sub(x, y, d);
  v3_dot(d, d, len2);
  len = std::sqrt(len2);
}

void v3_dist2(const double* x, const double* y, double& s) {
  double d[3];
  v3_sub(x, y, d);
  v3_dot(d, d, s);
}

void v3_dist(const double* x, const double* y, double& s) {
  v3_dist2(x, y, s);
  s = std::sqrt(s);
}

void v3_absdiff(const double* x, const double* y, double* z) {
  for (int i = 0; i < 3; ++i) z[i] = std::fabs(x[i] - y[i]);
}

void v3_scale(double s, const double* x, double* y) {
  for (int i = 0; i < 3; ++i) y[i] = s * x[i];
}

void v3_sx_plus_ty(double s, const double* x, double t, const double* y, double* z) {
  for (int i = 0; i < 3; ++i) z[i] = s * x[i] + t * y[i];
}

void v3_accumulate_sx(double s, const double* x, double* y) {
  for (int i = 0; i < 3; ++i) y[i] += s * x[i];
}

// vectors holds n consecutive triples. z is cleared first, so it must not overlap the inputs; n =
// 0 leaves it zero.
void v3_lincomb(const double* vectors, const double* coefficients, int n, double* z) {
  v3_zero(z);
  for (int k = 0; k < n; ++k) v3_accumulate_sx(coefficients[k], vectors + 3 * k, z);
}

void v3_cross_len(const double* x, const double* y, double* z, double& len) {
  // The product is completed in c before z is written, since each component reads two components
  // of both inputs; z may therefore be x or y.
  double c[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                 x[0] * y[1] - x[1] * y[0]};
  v3_copy(c, z);
  v3_length(z, len);
}

void v3_cross_unit(const double* x, const double* y, double* z) {
  double len = 0.0;
  v3_cross_len(x, y, z, len);
  v3_scale(1.0 / len, z, z);
}

void v3_unit(const double* x, double* y) {
  double len = 0.0;
  v3_length(x, len);
  // A zero vector is passed through unchanged rather than divided by its length.
  if (len <= 0.0) {
    v3_copy(x, y);
    return;
  }
  v3_scale(1.0 / len, x, y);
}

// m only grows, so the caller sets its starting value, and calls can be chained over many points.
// fmax passes over a NaN coordinate.
void v3_update_abs_range(const double* x, double& m) {
  for (int i = 0; i < 3; ++i) m = std::fmax(m, std::fabs(x[i]));
}

void v3_update_extrema(const double* x, double* lo, double* hi) {
  for (int i = 0; i < 3; ++i) {
    // Two separate tests, not an else: with lo started high and hi started low, the first point
    // must set both.
    if (x[i] < lo[i]) lo[i] = x[i];
    if (x[i] > hi[i]) hi[i] = x[i];
  }
}

void project_point_to_line_segment(const double* p, const double* a, const double* b,
                                   double* q, double& t) {
  double ab[3], ap[3], num = 0.0, den = 0.0;
  v3_sub(b, a, ab);
  v3_sub(p, a, ap);
  v3_dot(ap, ab, num);
  v3_dot(ab, ab, den);
  // A segment whose ends coincide has den = 0; t = 0 then makes q equal a.
  t = den > 0.0 ? num / den : 0.0;
  // Clamping keeps q on the segment: for a = (0,0,0), b = (4,0,0), p = (6,1,0), t = 24 / 16 = 1.5
  // becomes 1 and q is b.
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  v3_sx_plus_ty(1.0, a, t, ab, q);
}
