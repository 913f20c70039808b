/*
 * Computes small operations on two-component vectors, writing each result through the last
 * argument.
 */
#include "algebra.h"

void v2_zero(double* x) { x[0] = x[1] = 0.0; }

void v2_copy(const double* x, double* y) {
  y[0] = x[0];
  y[1] = x[1];
}

void v2_sub(const double* x, const double* y, double* z) {
  z[0] = x[0] - y[0];
  z[1] = x[1] - y[1];
}

// Signed area: x = (1, 0) and y = (0, 1) give 1, and swapping them gives -1.
void v2_cross(const double* x, const double* y, double& s) { s = x[0] * y[1] - x[1] * y[0]; }

void v2_sx_plus_ty(double s, const double* x, double t, const double* y, double* z) {
  z[0] = s * x[0] + t * y[0];
  z[1] = s * x[1] + t * y[1];
}

void v2_x_plus_sy(const double* x, double s, const double* y, double* z) {
  v2_sx_plus_ty(1.0, x, s, y, z);
}

// Leaves the distance squared, so comparisons need no root.
void v2_dsq(const double* x, const double* y, double& s) {
  double d[2];
  v2_sub(x, y, d);
  s = d[0] * d[0] + d[1] * d[1];
}
