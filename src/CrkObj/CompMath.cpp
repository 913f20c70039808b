/*
 * Supplies by-value complex arithmetic and builds the 6x6 compliance or stiffness matrix of an
 * orthotropic material in a rotated frame. The two matrix builders first reject zero constants,
 * then fill a local matrix in material axes and hand it to the matching rotation routine, which
 * forms a 6x6 transformation from the direction cosines and applies it on both sides. Those
 * cosines can come from three angles, and a finished compliance can be reduced further to plane
 * strain. No state is kept between calls.
 */
#include "CrkObj/CompMath.h"

#include <cmath>

#include "Utl/utl_echo.h"

FCOMPLEX Complex(double re, double im) {
  FCOMPLEX c;
  c.r = re;
  c.i = im;
  return c;
}

FCOMPLEX Cadd(FCOMPLEX a, FCOMPLEX b) { return Complex(a.r + b.r, a.i + b.i); }

FCOMPLEX Csub(FCOMPLEX a, FCOMPLEX b) { return Complex(a.r - b.r, a.i - b.i); }

FCOMPLEX Cmul(FCOMPLEX a, FCOMPLEX b) {
  return Complex(a.r * b.r - a.i * b.i, a.i * b.r + a.r * b.i);
}

// Scales by the larger part of b, so |q| is at most 1 and the sum of squares of b, which could
// overflow, is not formed. For (1 + 2i) / (3 + 4i) the second branch gives q = 0.75, d = 6.25 and
// the result 0.44 + 0.08i.
FCOMPLEX Cdiv(FCOMPLEX a, FCOMPLEX b) {
  if (std::fabs(b.r) >= std::fabs(b.i)) {
    double q = b.i / b.r;
    double d = b.r + q * b.i;
    return Complex((a.r + q * a.i) / d, (a.i - q * a.r) / d);
  }
  double q = b.r / b.i;
  double d = b.i + q * b.r;
  return Complex((a.r * q + a.i) / d, (a.i * q - a.r) / d);
}

FCOMPLEX Conjg(FCOMPLEX z) { return Complex(z.r, -z.i); }

double Cabs(FCOMPLEX z) {
  double x = std::fabs(z.r);
  double y = std::fabs(z.i);
  // Once the zero cases have left, the divisor below cannot be 0. For 3 + 4i, q = 0.75 and the
  // result is 4 * 1.25 = 5.
  if (x == 0.0) return y;
  if (y == 0.0) return x;
  if (x > y) {
    double q = y / x;
    return x * std::sqrt(1.0 + q * q);
  }
  double q = x / y;
  return y * std::sqrt(1.0 + q * q);
}

FCOMPLEX Csqrt(FCOMPLEX z) {
  // Zero must leave here, since q below would be 0 / 0.
  if (z.r == 0.0 && z.i == 0.0) return Complex(0.0, 0.0);
  double x = std::fabs(z.r);
  double y = std::fabs(z.i);
  double w;
  if (x >= y) {
    double q = y / x;
    w = std::sqrt(x) * std::sqrt(0.5 * (1.0 + std::sqrt(1.0 + q * q)));
  } else {
    double q = x / y;
    w = std::sqrt(y) * std::sqrt(0.5 * (q + std::sqrt(1.0 + q * q)));
  }
  // w is the larger part of the root in size; the other follows from 2 re im = z.i, which avoids
  // subtracting nearly equal numbers. For -3 + 4i, w = 2, so im = 2 and re = 4 / 4 = 1.
  if (z.r >= 0.0) return Complex(w, z.i / (2.0 * w));
  double im = (z.i >= 0.0) ? w : -w;
  return Complex(z.i / (2.0 * im), im);
}

FCOMPLEX RCmul(double x, FCOMPLEX a) { return Complex(x * a.r, x * a.i); }

FCOMPLEX RCadd(double x, FCOMPLEX a) { return Complex(x + a.r, a.i); }

FCOMPLEX RCsub(double x, FCOMPLEX a) { return Complex(x - a.r, -a.i); }

double CMag(FCOMPLEX z) { return std::sqrt(z.r * z.r + z.i * z.i); }

namespace {

// A missing constant is one that is exactly 0 (a NaN passes).
bool any_zero(const double v[3]) {
  return v[0] == 0.0 || v[1] == 0.0 || v[2] == 0.0;
}

// Checks E, then nu, then G; echoes the first failing group's message.
bool orthotropic_constants_ok(const double E[3], const double nu[3],
                              const double G[3]) {
  if (any_zero(E)) {
    utl_echo("'E1', 'E2', and 'E3' must be defined for orthotropic properties\n");
    return false;
  }
  if (any_zero(nu)) {
    utl_echo("'nu12', 'nu23', and 'nu13' must be defined for orthotropic properties\n");
    return false;
  }
  if (any_zero(G)) {
    utl_echo("'G12', 'G23', and 'G31' must be defined for orthotropic properties\n");
    return false;
  }
  return true;
}

// The three shear pairs (xy, yz, zx) of rows 3, 4, 5.
constexpr int kShearA[3] = {0, 1, 2};
constexpr int kShearB[3] = {1, 2, 0};

// Rows of the 6x6 transformation of t3. normal_shear scales the shear
// columns of the normal rows, shear_normal the normal columns of the shear
// rows: (2, 1) for stresses, (1, 2) for engineering strains.
void transformation(const double t[3][3], double normal_shear,
                    double shear_normal, double T[6][6]) {
  for (int a = 0; a < 3; ++a) {
    for (int k = 0; k < 3; ++k) T[a][k] = t[a][k] * t[a][k];
    for (int m = 0; m < 3; ++m) {
      int p = kShearA[m], q = kShearB[m];
      // For a 45 degree turn about z both cosines have size 0.7071, so the xy entry of row 0 has
      // size 1 for stresses and 0.5 for engineering strains.
      T[a][3 + m] = normal_shear * t[a][p] * t[a][q];
    }
  }
  for (int n = 0; n < 3; ++n) {
    int a = kShearA[n], b = kShearB[n];
    for (int k = 0; k < 3; ++k) T[3 + n][k] = shear_normal * t[a][k] * t[b][k];
    for (int m = 0; m < 3; ++m) {
      int p = kShearA[m], q = kShearB[m];
      T[3 + n][3 + m] = t[a][p] * t[b][q] + t[a][q] * t[b][p];
    }
  }
}

// out = T M T^T, formed as M T^T first, then T times that product.
void congruence(const double T[6][6], const double M[6][6], double out[6][6]) {
  double MTt[6][6];
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      double sum = 0.0;
      for (int k = 0; k < 6; ++k) sum += M[i][k] * T[j][k];
      MTt[i][j] = sum;
    }
  // The loop below adds into out, so the caller's old contents must be cleared first.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) out[i][j] = 0.0;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 6; ++k) out[i][j] += T[i][k] * MTt[k][j];
}

}  // namespace

int OrthotropicComplianceMatrix(const double E[3], const double nu[3],
                                const double G[3], const double t3[3][3],
                                double S[6][6]) {
  double local[6][6] = {};
  if (!orthotropic_constants_ok(E, nu, G)) return 0;
  local[0][0] = 1.0 / E[0];
  local[1][1] = 1.0 / E[1];
  local[2][2] = 1.0 / E[2];
  // The Poisson ratios are stored 12, 23, 13, so the xz term takes nu[2] and the yz term nu[1].
  // Each is divided by the modulus of its first index, and the mirrored entry keeps the matrix
  // symmetric.
  local[0][1] = local[1][0] = -nu[0] / E[0];
  local[0][2] = local[2][0] = -nu[2] / E[0];
  local[1][2] = local[2][1] = -nu[1] / E[1];
  local[3][3] = 1.0 / G[0];
  local[4][4] = 1.0 / G[1];
  local[5][5] = 1.0 / G[2];
  RotateOrthoComplianceMatrix(t3, local, S);
  return 1;
}

int OrthotropicStiffnessMatrix(const double E[3], const double nu[3],
                               const double G[3], const double t3[3][3],
                               double C[6][6]) {
  double local[6][6] = {};
  if (!orthotropic_constants_ok(E, nu, G)) return 0;
  double E1 = E[0], E2 = E[1], E3 = E[2];
  double nu12 = nu[0], nu23 = nu[1], nu13 = nu[2];
  // The reverse ratios follow from the symmetry of the compliance, nu21 / E2 = nu12 / E1.
  double nu21 = nu12 * E2 / E1;
  double nu31 = nu13 * E3 / E1;
  double nu32 = nu23 * E3 / E2;
  // Determinant of the normal 3x3 block of the compliance, whose inverse is written out below.
  // With all E = 1 and all nu = 0.25, delta = 0.78125, the diagonal is 0.9375 / 0.78125 = 1.2 and
  // the off-diagonal 0.3125 / 0.78125 = 0.4.
  double delta = (1.0 - nu12 * nu21 - nu23 * nu32 - nu13 * nu31 -
                  2.0 * nu12 * nu23 * nu31) /
                 (E1 * E2 * E3);
  local[0][0] = (1.0 - nu23 * nu32) / (E2 * E3 * delta);
  local[1][1] = (1.0 - nu13 * nu31) / (E1 * E3 * delta);
  local[2][2] = (1.0 - nu12 * nu21) / (E1 * E2 * delta);
  local[0][1] = local[1][0] = (nu12 + nu32 * nu13) / (E1 * E3 * delta);
  local[0][2] = local[2][0] = (nu13 + nu12 * nu23) / (E1 * E2 * delta);
  local[1][2] = local[2][1] = (nu23 + nu21 * nu13) / (E1 * E2 * delta);
  local[3][3] = G[0];
  local[4][4] = G[1];
  local[5][5] = G[2];
  RotateOrthoStiffnessMatrix(t3, local, C);
  return 1;
}

void RotateOrthoComplianceMatrix(const double t3[3][3], const double S[6][6],
                                 double rot_S[6][6]) {
  double T[6][6];
  // A compliance returns strains, hence the strain factors (1, 2). For an orthonormal t3 the
  // inverse of the stress transformation is the transpose of this T, which is why one T serves
  // both sides of the product.
  transformation(t3, 1.0, 2.0, T);
  congruence(T, S, rot_S);
}

void RotateOrthoStiffnessMatrix(const double t3[3][3], const double C[6][6],
                                double rot_C[6][6]) {
  double T[6][6];
  transformation(t3, 2.0, 1.0, T);
  congruence(T, C, rot_C);
}

void FindTransformationMatrix(const double angles[3], double t3[3][3]) {
  // Gives the exact identity; the general formulas would leave negative zeros in it.
  if (angles[0] == 0.0 && angles[1] == 0.0 && angles[2] == 0.0) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) t3[i][j] = (i == j) ? 1.0 : 0.0;
    return;
  }
  const double to_rad = CRK_PI / 180.0;
  double a = angles[0] * to_rad, b = angles[1] * to_rad, c = angles[2] * to_rad;
  double ca = std::cos(a), sa = std::sin(a);
  double cb = std::cos(b), sb = std::sin(b);
  double cc = std::cos(c), sc = std::sin(c);
  // Angles (90, 0, 0) give, up to rounding, the rows (0, -1, 0), (1, 0, 0), (0, 0, 1), so the
  // first material axis, column 0, points along global y.
  t3[0][0] = ca * cc - sa * sb * sc;
  t3[0][1] = -sa * cb;
  t3[0][2] = ca * sc + cc * sa * sb;
  t3[1][0] = cc * sa + sc * ca * sb;
  t3[1][1] = ca * cb;
  t3[1][2] = sa * sc - cc * ca * sb;
  t3[2][0] = -sc * cb;
  t3[2][1] = sb;
  t3[2][2] = cc * cb;
}

// Eliminates the z stress using the condition of zero z strain; S must be symmetric with a nonzero
// S[2][2]. For an isotropic material Sp[0][0] becomes (1 - nu^2) / E. Sp must be a different array
// from S, because S[i][2] is still read after Sp[i][2] has become 0.
void ComputePlaneStrainCompliance(const double S[6][6], double Sp[6][6]) {
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      Sp[i][j] = S[i][j] - S[i][2] * S[j][2] / S[2][2];
}
