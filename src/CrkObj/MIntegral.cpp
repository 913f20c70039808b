/*
 * Computes the stress intensity factors K, the J integral and a kink angle at a crack-front node
 * from the displacements of a ring of elements in an orthotropic solid. MIntegralWork drives the
 * rest: it rotates the material and the nodes into the local crack frame, picks one of three
 * near-tip solutions by symmetry class, and sums interaction shares of the elements against three
 * unit fields. The sums, divided by the area under q along the front, are mapped to K by the
 * inverse of the interaction-energy matrix. The roots must exist before the matrices built on
 * them.
 */
#include "CrkObj/MIntegral.h"

#include <cmath>

// ===========================================================================
// Near-tip solution and displacement matrices.

namespace {

// Polynomial coefficients from the constant term up, in the component order
// of the compliance; see the characteristic equation l4 l2 - l3^2 = 0.
void l2_coefs(const double S[6][6], double c[3]) {
  // Indices follow strain_of: 0 to 2 are xx, yy, zz and 3 to 5 are xy, yz, zx. This polynomial
  // therefore uses the out-of-plane shears alone, l4_coefs the in-plane terms, and l3_coefs the
  // coupling between the two groups.
  c[0] = S[4][4];
  c[1] = -2.0 * S[4][5];
  c[2] = S[5][5];
}

void l3_coefs(const double S[6][6], double c[4]) {
  c[0] = -S[1][4];
  c[1] = S[1][5] + S[4][3];
  c[2] = -(S[0][4] + S[5][3]);
  c[3] = S[0][5];
}

void l4_coefs(const double S[6][6], double c[5]) {
  c[0] = S[1][1];
  c[1] = -2.0 * S[1][3];
  c[2] = 2.0 * S[0][1] + S[3][3];
  c[3] = -2.0 * S[0][3];
  c[4] = S[0][0];
}

// Horner evaluation of a real polynomial of degree n at a complex point.
FCOMPLEX eval_real_poly(const double* c, int n, FCOMPLEX x) {
  FCOMPLEX v = Complex(c[n], 0.0);
  // The coefficients are real, so the real-plus-complex sum is enough; c must hold n + 1 entries.
  for (int j = n - 1; j >= 0; --j) v = RCadd(c[j], Cmul(v, x));
  return v;
}

// Roots with positive imaginary part of a real polynomial of degree n (<= 6),
// in ascending real part. Returns their number.
int upper_roots(const double* c, int n, FCOMPLEX sel[6]) {
  FCOMPLEX a[7];
  FCOMPLEX roots[7];
  for (int j = 0; j <= n; ++j) a[j] = Complex(c[j], 0.0);
  // zroots fills entries 1 to n and leaves entry 0 alone. Setting it to zero lets the scan below
  // start at 0 without picking up an undefined root.
  roots[0] = Complex(0.0, 0.0);
  zroots(a, n, roots, 0);
  // Complex roots of a real polynomial come in conjugate pairs, so this keeps one of each pair. A
  // root whose imaginary part zroots has set to zero is dropped, and the count may then be less
  // than n / 2.
  int count = 0;
  for (int j = 0; j <= n; ++j)
    if (roots[j].i > 0.0) sel[count++] = roots[j];
  return count;
}

FCOMPLEX czero() { return Complex(0.0, 0.0); }

}  // namespace

// Classifies the compliance in the local crack frame: 2 when normal stress couples to out-of-plane
// shear, 1 when it does not but the material is not isotropic, 0 when it is isotropic. The result
// selects the formulas in the assembly routines, so the compliance has to be rotated into that
// frame first. The tolerance scales with S[0][0], which keeps the outcome independent of the
// stress unit.
int DetermineSymmetryPlanes(const double S[6][6]) {
  double tol = 1e-5 * S[0][0];
  if (std::fabs(S[0][4]) > tol || std::fabs(S[0][5]) > tol ||
      std::fabs(S[1][4]) > tol || std::fabs(S[1][5]) > tol ||
      std::fabs(S[2][4]) > tol || std::fabs(S[2][5]) > tol)
    return 2;
  // The tests are written as "not less than", so a NaN entry ends in class 1 and cannot pass for
  // isotropic.
  if (!(std::fabs(S[4][5]) < tol) || !(std::fabs(S[0][3]) < tol) ||
      !(std::fabs(S[1][3]) < tol) || !(std::fabs(S[2][3]) < tol))
    return 1;
  // A plane-strain reduced compliance has a zero zz row. Comparing its zz entries with the
  // in-plane ones would reject an isotropic material, so in that case just the xx and yy entries
  // are compared.
  bool in_plane_only = std::fabs(S[2][2]) < tol && std::fabs(S[0][2]) < tol &&
                       std::fabs(S[1][2]) < tol;
  if (in_plane_only) {
    if (!(std::fabs(S[0][0] - S[1][1]) < tol)) return 1;
  } else {
    if (!(std::fabs(S[0][0] - S[1][1]) < tol) ||
        !(std::fabs(S[1][1] - S[2][2]) < tol) ||
        !(std::fabs(S[0][1] - S[0][2]) < tol) ||
        !(std::fabs(S[0][2] - S[1][2]) < tol))
      return 1;
  }
  // The last test is the isotropic relation G = E / (2 (1 + nu)). With E = 200 and nu = 0.25,
  // S[0][0] = 0.005 and S[0][1] = -0.00125, so S[3][3] must be 2 * 1.25 * 0.005 = 0.0125.
  if (std::fabs(S[3][3] - S[4][4]) < tol && std::fabs(S[4][4] - S[5][5]) < tol &&
      std::fabs(S[3][3] - 2.0 * (1.0 - S[0][1] / S[0][0]) * S[0][0]) < tol)
    return 0;
  return 1;
}

// Finds the three characteristic roots of the general class by multiplying out l4 l2 - l3^2, a
// polynomial of degree 6, and keeping its roots in the upper half plane. The order chosen here
// fixes the column order of lamb, p and N_inv, so the same mu array has to go to the routines that
// build and use them.
void ComputeMus(const double S[6][6], FCOMPLEX mu[3]) {
  double c2[3], c3[4], c4[5];
  l2_coefs(S, c2);
  l3_coefs(S, c3);
  l4_coefs(S, c4);
  double A[7] = {};
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 2; ++j) A[i + j] += c4[i] * c2[j];
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 3; ++j) A[i + j] -= c3[i] * c3[j];
  FCOMPLEX sel[6];
  // sel is in ascending real part, so reading it from the end puts the largest first. Slots with
  // no root become zero, which ComputePMtx cannot divide by.
  int n = upper_roots(A, 6, sel);
  // Largest real part first.
  for (int k = 0; k < 3; ++k) mu[k] = (k < n) ? sel[n - 1 - k] : czero();
}

// With a symmetry plane normal to z, l3 vanishes and the degree 6 equation splits into l4 = 0 and
// l2 = 0. The in-plane pair goes to mu[0] and mu[1] and the antiplane root to mu[2];
// AssembleSymZDispMtx and AssembleSymZStressMtx depend on these positions.
void ComputeMusSymZ(const double S[6][6], FCOMPLEX mu[3]) {
  double c4[5];
  l4_coefs(S, c4);
  FCOMPLEX sel[6];
  int n = upper_roots(c4, 4, sel);
  mu[0] = (n >= 1) ? sel[n - 1] : czero();
  mu[1] = (n >= 2) ? sel[n - 2] : czero();

  double c2[3];
  l2_coefs(S, c2);
  // Scaling the coefficients by a common factor leaves the roots unchanged. The shear block must
  // have a nonzero determinant.
  double scale = 1.0 / (S[4][4] * S[5][5] - S[4][5] * S[4][5]);
  for (double& c : c2) c *= scale;
  n = upper_roots(c2, 2, sel);
  mu[2] = (n >= 1) ? sel[n - 1] : czero();
}

// Evaluates -l3 / l2 at each root. The quotient needs l2(mu) to be nonzero; in the z-symmetric
// class mu[2] is itself a root of l2, so MIntegralWork calls this for class 2 alone.
void ComputeLambdas(const FCOMPLEX mu[3], const double S[6][6],
                    FCOMPLEX lamb[3]) {
  double c2[3], c3[4];
  l2_coefs(S, c2);
  l3_coefs(S, c3);
  for (int k = 0; k < 3; ++k) {
    FCOMPLEX l2 = eval_real_poly(c2, 2, mu[k]);
    FCOMPLEX l3 = eval_real_poly(c3, 3, mu[k]);
    lamb[k] = RCmul(-1.0, Cdiv(l3, l2));
  }
}

// Forms sqrt(cos theta + mu sin theta), the angular factor shared by the displacement matrices
// (which multiply by it) and the stress matrices (which divide by it).
void ComputeBs(const FCOMPLEX mu[3], double theta, FCOMPLEX b[3]) {
  double st = std::sin(theta);
  double ct = std::cos(theta);
  // Once the sine is set to zero, theta = pi and theta = -pi give the same square root, and the
  // two crack faces can no longer be told apart. RingFaceSideTheta therefore stops 1e-5 short of
  // pi, where the sine is far above this cutoff.
  if (std::fabs(st) < 1e-10) st = 0.0;
  if (std::fabs(ct) < 1e-10) ct = 0.0;
  for (int k = 0; k < 3; ++k) b[k] = Csqrt(RCadd(ct, RCmul(st, mu[k])));
}

// Column k holds the x, y and z displacement coefficients belonging to root mu[k]. The y and z
// rows contain 1 / mu, so the roots must be nonzero. MIntegralWork passes the plane-strain
// compliance here, the same one that gave mu and lamb.
void ComputePMtx(const FCOMPLEX mu[3], const FCOMPLEX lamb[3],
                 const double S[6][6], FCOMPLEX p[3][3]) {
  for (int k = 0; k < 3; ++k) {
    FCOMPLEX m = mu[k];
    FCOMPLEX l = lamb[k];
    FCOMPLEX inv_m = Cdiv(Complex(1.0, 0.0), m);
    FCOMPLEX m2 = Cmul(m, m);
    p[0][k] = Cadd(RCadd(S[0][1], Csub(RCmul(S[0][0], m2), RCmul(S[0][3], m))),
                   Cmul(l, RCadd(-S[0][4], RCmul(S[0][5], m))));
    p[1][k] = Cadd(RCadd(-S[1][3], Cadd(RCmul(S[0][1], m), RCmul(S[1][1], inv_m))),
                   Cmul(l, RCsub(S[1][5], RCmul(S[1][4], inv_m))));
    p[2][k] = Cadd(RCadd(-S[4][3], Cadd(RCmul(S[0][4], m), RCmul(S[1][4], inv_m))),
                   Cmul(l, RCsub(S[4][5], RCmul(S[4][4], inv_m))));
  }
}

// Inverse as adjugate over determinant. There is no test for a singular matrix: a zero determinant
// goes straight into the division.
void CInvert3x3(const FCOMPLEX m[3][3], FCOMPLEX inv[3][3]) {
  auto prod3 = [](FCOMPLEX a, FCOMPLEX b, FCOMPLEX c) {
    return Cmul(Cmul(a, b), c);
  };
  FCOMPLEX det = Cadd(Cadd(prod3(m[0][0], m[1][1], m[2][2]),
                           prod3(m[0][1], m[1][2], m[2][0])),
                      prod3(m[0][2], m[1][0], m[2][1]));
  det = Csub(det, prod3(m[2][0], m[1][1], m[0][2]));
  det = Csub(det, prod3(m[2][1], m[1][2], m[0][0]));
  det = Csub(det, prod3(m[2][2], m[1][0], m[0][1]));
  FCOMPLEX adj[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Cofactor of m[j][i].
      int r0 = (j + 1) % 3, r1 = (j + 2) % 3;
      // Taking the row and column indices cyclically builds the cofactor sign in. For i = 0, j = 1
      // the rows are 2, 0 and the columns 1, 2, giving m21 m02 - m22 m01, which already carries
      // the minus sign.
      int c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      adj[i][j] = Csub(Cmul(m[r0][c0], m[r1][c1]), Cmul(m[r0][c1], m[r1][c0]));
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) inv[i][j] = Cdiv(adj[i][j], det);
}

// The rows of N are 1, -mu and -lambda, the factors of the yy, xy and yz stresses for each root.
// Inverting N therefore yields amplitudes for which a unit K_I, K_II or K_III produces just its
// own traction component ahead of the front, where b = 1.
void ComputeNInverse(const FCOMPLEX mu[3], const FCOMPLEX lamb[3],
                     FCOMPLEX N_inv[3][3]) {
  FCOMPLEX N[3][3];
  for (int k = 0; k < 3; ++k) {
    N[0][k] = Complex(1.0, 0.0);
    N[1][k] = RCmul(-1.0, mu[k]);
    N[2][k] = RCmul(-1.0, lamb[k]);
  }
  CInvert3x3(N, N_inv);
}

void AssembleIsotropicDispMtx(double r, double theta, const double S[6][6],
                              double mtx[3][3]) {
  IsotropicDispMtxWithPi(CRK_PI, 2.0 * CRK_PI, r, theta, S, mtx);
}

void IsotropicDispMtxWithPi(double pi, double two_pi, double r, double theta,
                            const double S[6][6], double mtx[3][3]) {
  // This needs the full compliance, not the plane-strain one. For nu = 0.25 the reduced entries
  // would give nu / (1 - nu) = 0.333 here, and the displacements would be wrong.
  double nu = -S[0][1] / S[0][0];
  double G = 1.0 / S[3][3];
  double f = std::sqrt(r / two_pi) / G;
  double h = theta / 2.0;
  double s = std::sin(h), c = std::cos(h);
  mtx[0][0] = f * c * (1.0 - 2.0 * nu + s * s);
  mtx[0][1] = f * s * (2.0 - 2.0 * nu + c * c);
  mtx[0][2] = 0.0;
  mtx[1][0] = f * s * (2.0 - 2.0 * nu - c * c);
  mtx[1][1] = f * c * (s * s + 2.0 * nu - 1.0);
  mtx[1][2] = 0.0;
  mtx[2][0] = 0.0;
  mtx[2][1] = 0.0;
  mtx[2][2] = s * std::sqrt(2.0 * r / pi) / G;
}

// Columns are the displacements for unit K_I, K_II and K_III. In-plane and antiplane motion do not
// mix in this class, so the entries that would couple them stay zero. Both parts grow with
// sqrt(r), which makes a node on the front come out with zero displacement.
void AssembleSymZDispMtx(double r, const FCOMPLEX b[3], const FCOMPLEX mu[3],
                         const double S[6][6], double mtx[3][3]) {
  double F = std::sqrt(2.0 * r / CRK_PI);
  // The two in-plane roots must differ. They coincide for an isotropic material, which is why that
  // class has closed formulas of its own.
  FCOMPLEX D = Cdiv(Complex(1.0, 0.0), Csub(mu[0], mu[1]));
  FCOMPLEX pk[2], qk[2];
  for (int k = 0; k < 2; ++k) {
    FCOMPLEX m = mu[k];
    pk[k] = RCadd(S[0][1], Csub(RCmul(S[0][0], Cmul(m, m)), RCmul(S[0][3], m)));
    qk[k] = RCadd(-S[1][3], Cadd(RCmul(S[0][1], m),
                                 Cdiv(Complex(S[1][1], 0.0), m)));
  }
  FCOMPLEX pb1 = Cmul(pk[0], b[0]), pb2 = Cmul(pk[1], b[1]);
  FCOMPLEX qb1 = Cmul(qk[0], b[0]), qb2 = Cmul(qk[1], b[1]);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) mtx[i][j] = 0.0;
  mtx[0][0] = F * Cmul(D, Csub(Cmul(mu[0], pb2), Cmul(mu[1], pb1))).r;
  mtx[0][1] = F * Cmul(D, Csub(pb2, pb1)).r;
  mtx[1][0] = F * Cmul(D, Csub(Cmul(mu[0], qb2), Cmul(mu[1], qb1))).r;
  mtx[1][1] = F * Cmul(D, Csub(qb2, qb1)).r;
  double det = S[4][4] * S[5][5] - S[5][4] * S[5][4];
  // For mu[2] = i and equal shear moduli G this denominator is i G. With b = cos(theta/2) + i
  // sin(theta/2) the real part of the quotient is sin(theta/2) / G, the isotropic mode III value.
  FCOMPLEX den = RCmul(1.0 / det, RCadd(-S[5][4], RCmul(S[5][5], mu[2])));
  mtx[2][2] = F * Cdiv(b[2], den).r;
}

// Sums p b N_inv over the three roots: N_inv turns a unit K into amplitudes of the roots, b adds
// the angle, and p converts to displacement. The real part is taken after the sum.
void AssembleGeneralDispMtx(double r, const FCOMPLEX b[3],
                            const FCOMPLEX p[3][3], const FCOMPLEX N_inv[3][3],
                            double mtx[3][3]) {
  double F = std::sqrt(2.0 * r / CRK_PI);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      FCOMPLEX t[3];
      for (int k = 0; k < 3; ++k) t[k] = Cmul(Cmul(p[i][k], b[k]), N_inv[k][j]);
      mtx[i][j] = F * Cadd(t[0], Cadd(t[1], t[2])).r;
    }
}

// Improves one root estimate in place by Laguerre iteration on a polynomial of degree m with
// coefficients from the constant term up. With polish set, the relative step test is skipped and
// iteration runs on to the rounding limit or until the step stops shrinking. After 100 iterations
// the last estimate is left in x without any signal to the caller.
void laguer(const FCOMPLEX a[], int m, FCOMPLEX* x, double eps, int polish) {
  const int max_iter = 100;
  double dx_old = Cabs(*x);
  for (int iter = 1; iter <= max_iter; ++iter) {
    FCOMPLEX b = a[m];
    double err = Cabs(b);
    FCOMPLEX d = Complex(0.0, 0.0), f = Complex(0.0, 0.0);
    double abx = Cabs(*x);
    for (int j = m - 1; j >= 0; --j) {
      // One Horner pass yields three results: b is the polynomial value, d its first derivative
      // and f half its second derivative. They must be updated in this order, since each uses the
      // previous value of the next.
      f = Cadd(Cmul(*x, f), d);
      d = Cadd(Cmul(*x, d), b);
      b = Cadd(Cmul(*x, b), a[j]);
      err = Cabs(b) + abx * err;
    }
    // err has gathered a bound on the size of the terms summed. A value below this fraction of it
    // cannot be told from zero, and stopping here also avoids dividing by a vanishing b.
    err *= 6e-8;
    if (Cabs(b) <= err) return;
    FCOMPLEX g = Cdiv(d, b);
    FCOMPLEX g2 = Cmul(g, g);
    // The factor 2 is needed because f holds half the second derivative.
    FCOMPLEX h = Csub(g2, RCmul(2.0, Cdiv(f, b)));
    FCOMPLEX sq = Csqrt(RCmul(double(m - 1), Csub(RCmul(double(m), h), g2)));
    FCOMPLEX gp = Cadd(g, sq);
    FCOMPLEX gm = Csub(g, sq);
    // Taking the larger of the two denominators gives the smaller step and avoids cancellation
    // between g and the square root.
    if (Cabs(gp) < Cabs(gm)) gp = gm;
    FCOMPLEX dx = Cdiv(Complex(double(m), 0.0), gp);
    FCOMPLEX x1 = Csub(*x, dx);
    if (x->r == x1.r && x->i == x1.i) return;
    *x = x1;
    double cdx = Cabs(dx);
    // The first six steps may grow while the iteration finds its way; after that, a step that does
    // not shrink means rounding has taken over.
    if (iter > 6 && cdx >= dx_old) return;
    dx_old = cdx;
    if (!polish && cdx <= eps * Cabs(*x)) return;
  }
}

// Finds the roots one at a time, dividing each out of the working copy ad before looking for the
// next. Results go to roots[1] to roots[m], sorted by ascending real part, and roots[0] is not
// written. For a degree outside 1 to 99 it returns with roots untouched.
void zroots(const FCOMPLEX a[], int m, FCOMPLEX roots[], int polish) {
  const double eps = 2e-6;
  FCOMPLEX ad[100];
  if (m < 1 || m > 99) return;
  for (int j = 0; j <= m; ++j) ad[j] = a[j];
  for (int j = m; j >= 1; --j) {
    FCOMPLEX x = Complex(0.0, 0.0);
    laguer(ad, j, &x, eps, 0);
    // Removes an imaginary part that is rounding noise on a real root. upper_roots relies on this,
    // because it selects by the sign of the imaginary part.
    if (std::fabs(x.i) <= 2.0 * eps * std::fabs(x.r)) x.i = 0.0;
    roots[j] = x;
    // Synthetic division by (z - x), with the remainder dropped. For z^2 - 3z + 2 and the root 1,
    // ad goes from {2, -3, 1} to {-2, 1, 1}; the next pass has degree 1 and reads the first two
    // entries as z - 2.
    FCOMPLEX b = ad[j];
    for (int jj = j - 1; jj >= 0; --jj) {
      FCOMPLEX c = ad[jj];
      ad[jj] = b;
      b = Cadd(Cmul(x, b), c);
    }
  }
  // Polishing goes back to the original coefficients a, because errors from earlier divisions have
  // built up in ad.
  if (polish)
    for (int j = 1; j <= m; ++j) laguer(a, m, &roots[j], eps, 1);
  // Insertion sort on the real part, 1-based like the array; a strictly larger real part is needed
  // to move an entry.
  for (int j = 2; j <= m; ++j) {
    FCOMPLEX x = roots[j];
    int i = j - 1;
    for (; i >= 1; --i) {
      if (roots[i].r <= x.r) break;
      roots[i + 1] = roots[i];
    }
    roots[i + 1] = x;
  }
}

// ===========================================================================
// Near-tip stresses and the interaction-energy matrix.

namespace {

void clear_stress(double mtx[5][3]) {
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 3; ++j) mtx[i][j] = 0.0;
}

// Grows without bound as r goes to 0, so stresses are evaluated at Gauss points off the front and
// not at front nodes.
double stress_factor(double r) { return 1.0 / std::sqrt(2.0 * CRK_PI * r); }

// Sum of the three terms, formed as term 0 plus (term 1 plus term 2).
FCOMPLEX sum3(const FCOMPLEX t[3]) { return Cadd(t[0], Cadd(t[1], t[2])); }

}  // namespace

void AssembleIsotropicStressMtx(double r, double theta, double mtx[5][3]) {
  IsotropicStressMtxWithPi(2.0 * CRK_PI, r, theta, mtx);
}

// Rows are the xx, yy, xy, yz and zx stresses, columns the three modes; zz is left to
// AuxiliaryStressFromMtx. No elastic constant enters. At theta = 0 the matrix reduces to F for xx
// and yy in mode I, xy in mode II and yz in mode III. The caller supplies two_pi, so that it can
// choose the value of pi.
void IsotropicStressMtxWithPi(double two_pi, double r, double theta,
                              double mtx[5][3]) {
  clear_stress(mtx);
  double F = 1.0 / std::sqrt(two_pi * r);
  double h = theta / 2.0;
  double s = std::sin(h), c = std::cos(h);
  double s3 = std::sin(1.5 * theta), c3 = std::cos(1.5 * theta);
  mtx[0][0] = F * c * (1.0 - s * s3);
  mtx[0][1] = -F * s * (2.0 + c * c3);
  mtx[1][0] = F * c * (1.0 + s * s3);
  mtx[1][1] = F * s * c * c3;
  mtx[2][0] = F * s * c * c3;
  mtx[2][1] = F * c * (1.0 - s * s3);
  mtx[3][2] = F * c;
  mtx[4][2] = -F * s;
}

// Uses the row and column layout of the isotropic matrix. At theta = 0, where b = 1, the yy entry
// becomes (mu[0] - mu[1]) / (mu[0] - mu[1]) = 1 times F, so K has the same definition in both
// classes. The two in-plane roots must differ.
void AssembleSymZStressMtx(double r, const FCOMPLEX b[3], const FCOMPLEX mu[3],
                           double mtx[5][3]) {
  clear_stress(mtx);
  double F = stress_factor(r);
  FCOMPLEX one = Complex(1.0, 0.0);
  FCOMPLEX T2 = Cdiv(one, Csub(mu[0], mu[1]));
  FCOMPLEX T1 = Cmul(Cmul(mu[0], mu[1]), T2);
  FCOMPLEX ib1 = Cdiv(one, b[0]), ib2 = Cdiv(one, b[1]), ib3 = Cdiv(one, b[2]);
  FCOMPLEX m1b1 = Cmul(mu[0], ib1), m2b2 = Cmul(mu[1], ib2);
  FCOMPLEX m1b2 = Cmul(mu[0], ib2), m2b1 = Cmul(mu[1], ib1);
  mtx[0][0] = F * Cmul(T1, Csub(m2b2, m1b1)).r;
  mtx[0][1] = F * Cmul(T2, Csub(Cmul(mu[1], m2b2), Cmul(mu[0], m1b1))).r;
  mtx[1][0] = F * Cmul(T2, Csub(m1b2, m2b1)).r;
  mtx[1][1] = F * Cmul(T2, Csub(ib2, ib1)).r;
  mtx[2][0] = F * Cmul(T1, Csub(ib1, ib2)).r;
  mtx[2][1] = F * Cmul(T2, Csub(m1b1, m2b2)).r;
  mtx[3][2] = F * ib3.r;
  mtx[4][2] = -F * Cmul(mu[2], ib3).r;
}

void AssembleGeneralStressMtx(double r, const FCOMPLEX b[3],
                              const FCOMPLEX mu[3], const FCOMPLEX lamb[3],
                              const FCOMPLEX /*p*/[3][3],
                              const FCOMPLEX N_inv[3][3], double mtx[5][3]) {
  clear_stress(mtx);
  double F = stress_factor(r);
  for (int j = 0; j < 3; ++j) {
    FCOMPLEX xx[3], yy[3], xy[3], yz[3], zx[3];
    for (int k = 0; k < 3; ++k) {
      // N_inv turns a unit K_j into the amplitude of root k. At theta = 0 the sums for yy, xy and
      // yz become rows of N times N_inv, which is the identity.
      FCOMPLEX nb = Cdiv(N_inv[k][j], b[k]);  // n_k / b_k
      yy[k] = nb;
      xy[k] = Cmul(mu[k], nb);
      xx[k] = Cmul(mu[k], xy[k]);
      yz[k] = Cmul(lamb[k], nb);
      zx[k] = Cmul(mu[k], yz[k]);
    }
    mtx[0][j] = F * sum3(xx).r;
    mtx[1][j] = F * sum3(yy).r;
    mtx[2][j] = -F * sum3(xy).r;
    mtx[3][j] = -F * sum3(yz).r;
    mtx[4][j] = F * sum3(zx).r;
  }
}

// Builds the symmetric matrix that turns K into the interaction integrals. As a check with an
// isotropic limit, mu[0] = mu[1] = i gives a sum of 2i and a product of -1, so entry 00 is 2
// Sp[1][1] = 2 (1 - nu^2) / E and the mixed entry is zero.
void AssembleSymZMKMtx(const FCOMPLEX mu[3], const double Sp[6][6],
                       double mtx[3][3]) {
  FCOMPLEX one = Complex(1.0, 0.0);
  FCOMPLEX m12 = Cmul(mu[0], mu[1]);
  FCOMPLEX sum = Cadd(mu[0], mu[1]);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) mtx[i][j] = 0.0;
  mtx[0][0] = -Sp[1][1] * Cdiv(sum, m12).i;
  mtx[0][1] = mtx[1][0] = (Sp[0][0] * m12.i - Sp[1][1] * Cdiv(one, m12).i) / 2.0;
  mtx[1][1] = Sp[0][0] * sum.i;
  mtx[2][2] = std::sqrt(Sp[4][4] * Sp[5][5] - Sp[4][5] * Sp[4][5]);
}

void AssembleGeneralMKMtx(const FCOMPLEX p[3][3], const FCOMPLEX N_inv[3][3],
                          double mtx[3][3]) {
  double imA[3][3];  // Im of A = P N_inv
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      FCOMPLEX a = Complex(0.0, 0.0);
      for (int k = 0; k < 3; ++k) a = Cadd(a, Cmul(p[i][k], N_inv[k][j]));
      imA[i][j] = a.i;
    }
  mtx[0][0] = -imA[1][0];
  mtx[1][1] = -imA[0][1];
  mtx[2][2] = -imA[2][2];
  // Averaging the two mirrored terms keeps the matrix exactly symmetric in spite of rounding.
  mtx[0][1] = mtx[1][0] = -(imA[0][0] + imA[1][1]) / 2.0;
  mtx[0][2] = mtx[2][0] = -(imA[2][0] + imA[1][2]) / 2.0;
  mtx[1][2] = mtx[2][1] = -(imA[2][1] + imA[0][2]) / 2.0;
}

// Gives the matrix that takes the interaction integrals to K. Class 0 reads E and nu from the full
// compliance S; class 1 uses Sp with mu, and class 2 uses p and N_inv, both then inverting the
// energy matrix. Arguments that a class does not use may be left zero.
void GetMToKMatrix(int sym, const double S[6][6], const double Sp[6][6],
                   const FCOMPLEX mu[3], const FCOMPLEX p[3][3],
                   const FCOMPLEX N_inv[3][3], double MtoK[3][3]) {
  if (sym == 0) {
    double E = 1.0 / S[0][0];
    double nu = -S[0][1] * E;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) MtoK[i][j] = 0.0;
    // For E = 200 and nu = 0.25 the in-plane factor is 200 / 1.875 = 106.67 and the mode III
    // factor 200 / 2.5 = 80.
    MtoK[0][0] = MtoK[1][1] = E / (2.0 * (1.0 - nu * nu));
    MtoK[2][2] = E / (2.0 * (1.0 + nu));
    return;
  }
  double MK[3][3];
  if (sym == 1)
    AssembleSymZMKMtx(mu, Sp, MK);
  else
    AssembleGeneralMKMtx(p, N_inv, MK);
  Invert3x3(MK, MtoK);
}

// ===========================================================================
// Element geometry for ring integrals.

namespace {

// Natural coordinates of the brick nodes.
constexpr int kB20Nodes[20][3] = {
    {-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1},
    {1, -1, -1},  {1, -1, 1},  {1, 1, -1},  {1, 1, 1},
    {-1, -1, 0},  {-1, 1, 0},  {1, -1, 0},  {1, 1, 0},
    {-1, 0, -1},  {-1, 0, 1},  {1, 0, -1},  {1, 0, 1},
    {0, -1, -1},  {0, -1, 1},  {0, 1, -1},  {0, 1, 1}};

// Corners come first, then mid-sides. A zero coordinate marks a mid-side node, and Q8Shape selects
// its formula by that, just as B20Shape does with the brick table.
constexpr int kQ8Nodes[8][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1},
                                {0, -1},  {1, 0},  {0, 1}, {-1, 0}};

// A triangle coordinate of the wedge: its value and derivatives by r and s.
struct TriCoord {
  double v, dr, ds;
};

// Wedge corner with triangle coordinate L at level z = +-1.
void wedge_corner(const TriCoord& L, double z, double t, double& N,
                  double d[3]) {
  double zt = 1.0 + z * t;
  double q = 1.0 - t * t;
  // At the node itself L = 1 and t = z, so zt = 2, q = 0 and N = 1. At the mid-height node above
  // it zt = 1 and q = 1, which gives 0 as required.
  N = 0.5 * L.v * ((2.0 * L.v - 1.0) * zt - q);
  double dL = 0.5 * ((4.0 * L.v - 1.0) * zt - q);
  d[0] = dL * L.dr;
  d[1] = dL * L.ds;
  d[2] = 0.5 * L.v * ((2.0 * L.v - 1.0) * z + 2.0 * t);
}

// Wedge triangle mid-edge between coordinates La and Lb at level z.
void wedge_mid_edge(const TriCoord& La, const TriCoord& Lb, double z, double t,
                    double& N, double d[3]) {
  double zt = 1.0 + z * t;
  // At its own node both coordinates are 0.5 and zt = 2, so N = 2 * 0.25 * 2 = 1.
  N = 2.0 * La.v * Lb.v * zt;
  d[0] = 2.0 * (La.dr * Lb.v + La.v * Lb.dr) * zt;
  d[1] = 2.0 * (La.ds * Lb.v + La.v * Lb.ds) * zt;
  d[2] = 2.0 * La.v * Lb.v * z;
}

// Wedge mid-height node above the corner of coordinate L.
void wedge_mid_height(const TriCoord& L, double t, double& N, double d[3]) {
  double q = 1.0 - t * t;
  N = L.v * q;
  d[0] = L.dr * q;
  d[1] = L.ds * q;
  d[2] = -2.0 * L.v * t;
}

}  // namespace

// Fills values and natural derivatives for the 15-node wedge. The order is corners at t = -1,
// corners at t = 1, mid-edges at the two levels, then mid-heights. Within a triangle the corners
// are (r,s) = (0,0), (0,1), (1,0), so the s corner precedes the r corner; GenNodeConn lists nodes
// in the same order.
void W15Shape(double r, double s, double t, double shape[15],
              double deriv[15][3]) {
  TriCoord g = {1.0 - r - s, -1.0, -1.0};
  TriCoord S = {s, 0.0, 1.0};
  TriCoord R = {r, 1.0, 0.0};
  const TriCoord* corner[3] = {&g, &S, &R};
  // Mid-edges g-s, s-r, g-r.
  const TriCoord* edge[3][2] = {{&g, &S}, {&S, &R}, {&g, &R}};
  for (int level = 0; level < 2; ++level) {
    double z = level == 0 ? -1.0 : 1.0;
    for (int k = 0; k < 3; ++k) {
      int n = 3 * level + k;
      wedge_corner(*corner[k], z, t, shape[n], deriv[n]);
      int m = 6 + 3 * level + k;
      wedge_mid_edge(*edge[k][0], *edge[k][1], z, t, shape[m], deriv[m]);
    }
  }
  for (int k = 0; k < 3; ++k)
    wedge_mid_height(*corner[k], t, shape[12 + k], deriv[12 + k]);
}

void B20Shape(double r, double s, double t, double shape[20],
              double deriv[20][3]) {
  const double x[3] = {r, s, t};
  for (int n = 0; n < 20; ++n) {
    const int* xi = kB20Nodes[n];
    double f[3];  // the factors (1 + x xi)
    for (int k = 0; k < 3; ++k) f[k] = 1.0 + x[k] * xi[k];
    // Finds the direction in which the node sits at mid-edge; -1 means it is a corner.
    int zero = -1;
    for (int k = 0; k < 3; ++k)
      if (xi[k] == 0) zero = k;
    if (zero < 0) {
      // At the corner itself the products make 8 and the sum is 3 - 2 = 1, so N = 1. At the middle
      // of an adjoining edge the sum is 2 - 2 = 0.
      double sum = x[0] * xi[0] + x[1] * xi[1] + x[2] * xi[2] - 2.0;
      double prod = f[0] * f[1] * f[2];
      shape[n] = prod * sum / 8.0;
      for (int k = 0; k < 3; ++k) {
        double others = f[(k + 1) % 3] * f[(k + 2) % 3];
        // Product rule: the derivative of the product and that of the sum share the factor xi[k]
        // times the other two factors, which leaves (sum + f[k]).
        deriv[n][k] = xi[k] * others * (sum + f[k]) / 8.0;
      }
    } else {
      int a = (zero + 1) % 3, b = (zero + 2) % 3;
      double c = x[zero];
      double q = 1.0 - c * c;
      shape[n] = q * f[a] * f[b] / 4.0;
      deriv[n][zero] = -2.0 * c * f[a] * f[b] / 4.0;
      deriv[n][a] = q * xi[a] * f[b] / 4.0;
      deriv[n][b] = q * f[a] * xi[b] / 4.0;
    }
  }
}

// Two-dimensional counterpart of B20Shape, with the first natural coordinate r and the second s.
// ElemContrib passes the radial coordinate as r and the front coordinate as s, and the
// reference-surface node lists follow that order.
void Q8Shape(double r, double s, double shape[8], double deriv[8][2]) {
  const double x[2] = {r, s};
  for (int n = 0; n < 8; ++n) {
    const int* xi = kQ8Nodes[n];
    double f[2] = {1.0 + r * xi[0], 1.0 + s * xi[1]};
    if (xi[0] != 0 && xi[1] != 0) {
      double sum = r * xi[0] + s * xi[1] - 1.0;
      shape[n] = f[0] * f[1] * sum / 4.0;
      deriv[n][0] = xi[0] * f[1] * (sum + f[0]) / 4.0;
      deriv[n][1] = xi[1] * f[0] * (sum + f[1]) / 4.0;
    } else {
      int zero = xi[0] == 0 ? 0 : 1;
      int other = 1 - zero;
      double c = x[zero];
      shape[n] = (1.0 - c * c) * f[other] / 2.0;
      deriv[n][zero] = -2.0 * c * f[other] / 2.0;
      deriv[n][other] = (1.0 - c * c) * xi[other] / 2.0;
    }
  }
}

namespace {

// The centroid first, then two groups of three symmetric points. tri_group maps the position in
// this table to a weight, so the rows cannot be reordered on their own.
constexpr double kTriPts[7][2] = {{0.333333333333333, 0.333333333333333},
                                  {0.05971587178977, 0.470142064105115},
                                  {0.470142064105115, 0.05971587178977},
                                  {0.470142064105115, 0.470142064105115},
                                  {0.797426985353087, 0.101286507323456},
                                  {0.101286507323456, 0.797426985353087},
                                  {0.101286507323456, 0.101286507323456}};
constexpr double kWedgeLevels[4] = {-0.861136311594053, -0.339981043584856,
                                    0.339981043584856, 0.861136311594053};
// Triangle weights (1, 3, 3 points) times the line weight, outer and inner.
constexpr double kWedgeOuter[3] = {0.039133670077964, 0.023026973757675,
                                   0.021904277072579};
constexpr double kWedgeInner[3] = {0.073366329922036, 0.043170102636578,
                                   0.041065313199834};
constexpr double kGauss3Pts[3] = {-0.774596669241483, 0.0, 0.774596669241483};
constexpr double kGauss3Wts[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};

constexpr int tri_group(int i) { return i == 0 ? 0 : (i <= 3 ? 1 : 2); }

struct WedgeRule {
  double pts[kWedgeGaussPts][3];
  double wts[kWedgeGaussPts];
};
constexpr WedgeRule make_wedge_rule() {
  WedgeRule w{};
  for (int l = 0; l < 4; ++l)
    for (int i = 0; i < 7; ++i) {
      int n = 7 * l + i;
      w.pts[n][0] = kTriPts[i][0];
      w.pts[n][1] = kTriPts[i][1];
      w.pts[n][2] = kWedgeLevels[l];
      bool outer = (l == 0 || l == 3);
      // The weights already combine triangle and line. One outer level adds to about 0.1739 and
      // one inner level to about 0.3261, so the four levels total 1, the volume of the reference
      // wedge (area 1/2 times height 2).
      w.wts[n] = outer ? kWedgeOuter[tri_group(i)] : kWedgeInner[tri_group(i)];
    }
  return w;
}

struct BrickRule {
  double pts[kBrickGaussPts][3];
  double wts[kBrickGaussPts];
};
constexpr BrickRule make_brick_rule() {
  BrickRule b{};
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // The first natural coordinate varies fastest. Nodes and weights use the same index, so
        // the order affects rounding of the sums but not the rule.
        int n = 9 * k + 3 * j + i;
        b.pts[n][0] = kGauss3Pts[i];
        b.pts[n][1] = kGauss3Pts[j];
        b.pts[n][2] = kGauss3Pts[k];
        b.wts[n] = kGauss3Wts[i] * kGauss3Wts[j] * kGauss3Wts[k];
      }
  return b;
}

struct QuadRule {
  double pts[kQuadGaussPts][2];
  double wts[kQuadGaussPts];
};
constexpr QuadRule make_quad_rule() {
  QuadRule q{};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      int n = 3 * j + i;
      q.pts[n][0] = kGauss3Pts[i];
      q.pts[n][1] = kGauss3Pts[j];
      q.wts[n] = kGauss3Wts[i] * kGauss3Wts[j];
    }
  return q;
}

// The tables are built at compile time, so the references below are usable even during static
// initialisation elsewhere.
constexpr WedgeRule kWedgeRule = make_wedge_rule();
constexpr BrickRule kBrickRule = make_brick_rule();
constexpr QuadRule kQuadRule = make_quad_rule();

}  // namespace

const double (&WedgeGaussPoints)[kWedgeGaussPts][3] = kWedgeRule.pts;
const double (&WedgeGaussWeights)[kWedgeGaussPts] = kWedgeRule.wts;
const double (&BrickGaussPoints)[kBrickGaussPts][3] = kBrickRule.pts;
const double (&BrickGaussWeights)[kBrickGaussPts] = kBrickRule.wts;
const double (&QuadGaussPoints)[kQuadGaussPts][2] = kQuadRule.pts;
const double (&QuadGaussWeights)[kQuadGaussPts] = kQuadRule.wts;

// Real version of CInvert3x3, with the same cyclic cofactors and the same lack of a singularity
// test.
void Invert3x3(const double m[3][3], double inv[3][3]) {
  double det = m[0][0] * m[1][1] * m[2][2] + m[1][2] * m[0][1] * m[2][0] +
               m[2][1] * m[0][2] * m[1][0] - m[0][2] * m[1][1] * m[2][0] -
               m[1][2] * m[2][1] * m[0][0] - m[0][1] * m[1][0] * m[2][2];
  double adj[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Cofactor of m[j][i].
      int r0 = (j + 1) % 3, r1 = (j + 2) % 3;
      int c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      adj[i][j] = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) inv[i][j] = adj[i][j] / det;
}

// Row i of jacob holds the derivatives of x, y, z by natural coordinate i, so column i of its
// inverse holds the gradient of that coordinate. The determinant keeps its sign, which depends on
// the node order; RingGaussPoint::eval takes the absolute value.
void Jacobian(int num_nodes, const double derivs[][3], const double coords[][3],
              double jacob[3][3], double* jac_det, double jac_inv[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0.0;
      for (int k = 0; k < num_nodes; ++k) sum += derivs[k][i] * coords[k][j];
      jacob[i][j] = sum;
    }
  const double(*J)[3] = jacob;
  *jac_det = J[0][0] * J[1][1] * J[2][2] + J[0][1] * J[1][2] * J[2][0] +
             J[0][2] * J[1][0] * J[2][1] - J[0][2] * J[1][1] * J[2][0] -
             J[0][0] * J[1][2] * J[2][1] - J[0][1] * J[2][2] * J[1][0];
  Invert3x3(jacob, jac_inv);
}

void JacobianSurf(int num_nodes, const double derivs[][2],
                  const double coords[][3], double jacob[3][3], double* jac_det,
                  double jac_inv[3][3]) {
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0.0;
      for (int k = 0; k < num_nodes; ++k) sum += derivs[k][i] * coords[k][j];
      jacob[i][j] = sum;
    }
  // The two tangents fill two rows, and their cross product serves as a third so that the matrix
  // can be inverted. The returned value is the length of that normal, the ratio of physical to
  // natural area; the determinant of the matrix would be its square.
  CrossProd(jacob[0], jacob[1], jacob[2]);
  const double origin[3] = {0.0, 0.0, 0.0};
  *jac_det = SegLength(origin, jacob[2]);
  Invert3x3(jacob, jac_inv);
}

// Chain rule: row j of the inverse Jacobian holds the derivatives of the three natural coordinates
// by global coordinate j.
void GlobalDeriv(int num_nodes, const double derivs_wrt_rst[][3],
                 const double inv_jac[3][3], double derivs_wrt_xyz[][3]) {
  for (int k = 0; k < num_nodes; ++k)
    for (int j = 0; j < 3; ++j)
      derivs_wrt_xyz[k][j] = inv_jac[j][0] * derivs_wrt_rst[k][0] +
                             inv_jac[j][1] * derivs_wrt_rst[k][1] +
                             inv_jac[j][2] * derivs_wrt_rst[k][2];
}

// There is no term for the third row of the Jacobian, so the derivative along the surface normal
// counts as zero and the result is the gradient within the surface.
void GlobalDerivSurf(int num_nodes, const double derivs_wrt_rst[][2],
                     const double inv_jac[3][3], double derivs_wrt_xyz[][3]) {
  for (int k = 0; k < num_nodes; ++k)
    for (int j = 0; j < 3; ++j)
      derivs_wrt_xyz[k][j] = inv_jac[j][0] * derivs_wrt_rst[k][0] +
                             inv_jac[j][1] * derivs_wrt_rst[k][1];
}

// A zero vector is left as it is instead of being divided by its length, unlike in
// NormalizedDirection.
void Normalize(double vec[3]) {
  double len = std::sqrt(vec[0] * vec[0] + vec[1] * vec[1] + vec[2] * vec[2]);
  if (len == 0.0) return;
  for (int k = 0; k < 3; ++k) vec[k] /= len;
}

void CrossProd(const double x[3], const double y[3], double z[3]) {
  // The components are held in locals until the end, so z may be the same array as x or y.
  double c0 = x[1] * y[2] - x[2] * y[1];
  double c1 = x[2] * y[0] - x[0] * y[2];
  double c2 = x[0] * y[1] - x[1] * y[0];
  z[0] = c0;
  z[1] = c1;
  z[2] = c2;
}

double SegLength(const double x[3], const double y[3]) {
  double d0 = y[0] - x[0], d1 = y[1] - x[1], d2 = y[2] - x[2];
  return std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
}

void NormalizedDirection(const double pnt0[3], const double pnt1[3],
                         double nvec[3]) {
  // The two points must differ, since the length is used as a divisor without a test.
  double len = SegLength(pnt0, pnt1);
  for (int k = 0; k < 3; ++k) nvec[k] = (pnt1[k] - pnt0[k]) / len;
}

// ===========================================================================
// Element and crack-face shares of the interaction integral.

namespace {

// Weight profiles: 0 left, 1 right, 2 center.
int profile_of(int etype) { return etype == -1 ? 0 : (etype == 1 ? 1 : 2); }

// Values of q at the element nodes. Wedge tables have 15 entries; the rest
// are 0 so that a brick read through them stays inside the array.
constexpr double kWedgeOneRing[3][20] = {
    {1, 0, 0, 0, 0, 0, 0.75, 0, 0.75, 0, 0, 0, 0.5, 0, 0},
    {0, 0, 0, 1, 0, 0, 0, 0, 0, 0.75, 0, 0.75, 0.5, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}};
// With two rings q does not vary with radius inside the wedges, so they contribute through its
// gradient along the front. For a left element it falls from 1 at nodes 0 to 2 to 0 at nodes 3 to
// 5, with 0.5 at mid-height.
constexpr double kWedgeTwoRings[3][20] = {
    {1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0.5, 0.5, 0.5},
    {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0.5, 0.5, 0.5},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}};
// The bricks carry the radial fall. Nodes with s = 1 lie on the inner ring and match the wedge
// values there, nodes with s = -1 are 0, and those half-way have half the inner value, so q stays
// continuous between the rings.
constexpr double kBrickTwoRings[3][20] = {
    {0, 0, 0, 1, 0, 0, 0, 1, 0, 0.5, 0, 0.5, 0, 0.5, 0, 0.5, 0, 0, 0, 1},
    {0, 0, 1, 0, 0, 0, 1, 0, 0, 0.5, 0, 0.5, 0.5, 0, 0.5, 0, 0, 0, 1, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}};
// The weight table of an element.
const double* element_q(int etype, int num_nodes, int tip_only) {
  const int prof = profile_of(etype);
  // With one ring the wedge itself must bring q to 0 at its outer side. The values 1, 0.75 and 0
  // at front, mid-edge and outer corner follow 1 - x^2, with x the fraction of the radius.
  if (tip_only == 1) return kWedgeOneRing[prof];
  return num_nodes == 15 ? kWedgeTwoRings[prof] : kBrickTwoRings[prof];
}

// For each element node: the front node and the reference-surface node at
// the same front coordinate and radius.
constexpr int kWedgeFrontNode[15] = {1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 2, 2, 2};
// Example: wedge node 4 pairs with front node 0 and surface node 0, both at front coordinate -1.
// Nodes 0 to 2 pair with front node 1 because t = -1 of a wedge is the +1 end of the front
// segment.
constexpr int kWedgeSurfNode[15] = {2, 3, 3, 1, 0, 0, 6, 3, 6, 4, 0, 4, 5, 7, 7};
constexpr int kBrickFrontNode[20] = {0, 1, 0, 1, 0, 1, 0, 1, 2, 2,
                                     2, 2, 0, 1, 0, 1, 0, 1, 0, 1};
constexpr int kBrickSurfNode[20] = {0, 3, 1, 2, 0, 3, 1, 2, 7, 5,
                                    7, 5, 4, 6, 4, 6, 0, 3, 1, 2};

// The element's eight nodes on the crack face, in quadrilateral order.
constexpr int kWedgeFace[8] = {3, 4, 1, 0, 9, 13, 6, 12};
// Both lists run front or inner node first, then outer, at the -1 end of the front, and back at
// the +1 end. The pressure points of kLoops use the same order.
constexpr int kBrickFace[8] = {2, 0, 1, 3, 12, 8, 13, 9};

// r and theta of x about the front point xf, theta measured from the
// reference-surface direction xs - xf (in the x-y projection for its sign).
void polar_position(const double x[3], const double xf[3], const double xs[3],
                    double* r, double* theta) {
  double dx[3], ds[3];
  for (int k = 0; k < 3; ++k) {
    dx[k] = x[k] - xf[k];
    ds[k] = xs[k] - xf[k];
  }
  const double zero[3] = {0.0, 0.0, 0.0};
  double ldx = SegLength(zero, dx), lds = SegLength(zero, ds);
  *r = ldx;
  // A point on the front has no direction; angle 0 is harmless there because the unit
  // displacements vanish with r.
  if (ldx == 0.0 || lds == 0.0) {
    *theta = 0.0;
    return;
  }
  double c = (dx[0] * ds[0] + dx[1] * ds[1] + dx[2] * ds[2]) / (ldx * lds);
  // Rounding can push the cosine slightly beyond 1, and acos would then return NaN.
  c = std::fmax(-1.0, std::fmin(1.0, c));
  *theta = std::acos(c);
  // acos gives the size of the angle and the z component of the cross product its side. With ds =
  // (1, 0) and dx = (0, -1) that component is -1, so theta is -pi/2.
  if (ds[0] * dx[1] - dx[0] * ds[1] < 0.0) *theta = -*theta;
}

// Displacement matrix of the unit fields of class sym at (r, theta).
void aux_disp_mtx(double r, double theta, int sym, const double S[6][6],
                  const double Sp[6][6], const FCOMPLEX mu[3],
                  const FCOMPLEX p[3][3], const FCOMPLEX N_inv[3][3],
                  double mtx[3][3]) {
  // The isotropic formulas take nu and G from the full S, while the z-symmetric ones take the
  // plane-strain Sp. The general class needs neither here, as p and N_inv already contain the
  // material.
  if (sym == 0) {
    AssembleIsotropicDispMtx(r, theta, S, mtx);
    return;
  }
  FCOMPLEX b[3];
  ComputeBs(mu, theta, b);
  if (sym == 1)
    AssembleSymZDispMtx(r, b, mu, Sp, mtx);
  else
    AssembleGeneralDispMtx(r, b, p, N_inv, mtx);
}

void stress_mtx(double r, double theta, int sym, const FCOMPLEX mu[3],
                const FCOMPLEX lamb[3], const FCOMPLEX p[3][3],
                const FCOMPLEX N_inv[3][3], double mtx[5][3]) {
  if (sym == 0) {
    AssembleIsotropicStressMtx(r, theta, mtx);
    return;
  }
  FCOMPLEX b[3];
  ComputeBs(mu, theta, b);
  if (sym == 1)
    AssembleSymZStressMtx(r, b, mu, mtx);
  else
    AssembleGeneralStressMtx(r, b, mu, lamb, p, N_inv, mtx);
}

// Angle of the mean position of the element's nodes.
double centroid_angle(int num_nodes, const double coords[][3]) {
  double x = 0.0, y = 0.0;
  for (int n = 0; n < num_nodes; ++n) {
    x += coords[n][0];
    y += coords[n][1];
  }
  return std::atan2(y / num_nodes, x / num_nodes);
}

void strain_of(const double u[3][3], double eps[6]) {
  // u[i][j] is the derivative of displacement j by coordinate i. Shear strains are sums without a
  // factor 1/2, so a plain six-term product with the stress is the complete contraction.
  eps[0] = u[0][0];
  eps[1] = u[1][1];
  eps[2] = u[2][2];
  eps[3] = u[0][1] + u[1][0];
  eps[4] = u[1][2] + u[2][1];
  eps[5] = u[2][0] + u[0][2];
}

}  // namespace

// Shared by the isotropic M-integral.
void RingFaceSideTheta(int num_nodes, const double coords[][3], double pi,
                       double* theta) {
  // Within about one degree of a crack face the sign of theta can be decided by rounding, and a
  // wrong sign would swap the faces and reverse the opening. The side is taken instead from the
  // element's centroid, which lies clearly above or below the crack plane. The 1e-5 keeps the
  // angle off the branch cut of the square roots.
  if (std::fabs(*theta) > 3.124)
    *theta = centroid_angle(num_nodes, coords) > 0.0 ? pi - 1e-5 : 1e-5 - pi;
}

void FemStress(const double uderiv[3][3], const double C[6][6],
               double stress[6]) {
  double eps[6];
  strain_of(uderiv, eps);
  for (int i = 0; i < 6; ++i) {
    double s = 0.0;
    for (int j = 0; j < 6; ++j) s += C[i][j] * eps[j];
    stress[i] = s;
  }
}

// Returns the contraction without the factor 1/2. That is right as it stands for a product of two
// different fields; ElemContrib halves it for J.
double StrainEnergyDensity(const double stress[6], const double uderiv[3][3]) {
  double eps[6];
  strain_of(uderiv, eps);
  double w = 0.0;
  for (int i = 0; i < 6; ++i) w += stress[i] * eps[i];
  return w;
}

// Multiplies the stress tensor by the x derivative of displacement. Entry j is the part that is
// later weighted with the derivative of q by coordinate j. Only row 0 of uderiv is read, since the
// crack is advanced along local x.
void ComputeStressDerivTerm(const double stress[6], const double uderiv[3][3],
                            double Mterm[3]) {
  const double* g = uderiv[0];
  Mterm[0] = stress[0] * g[0] + stress[3] * g[1] + stress[5] * g[2];
  Mterm[1] = stress[3] * g[0] + stress[1] * g[1] + stress[4] * g[2];
  Mterm[2] = stress[5] * g[0] + stress[4] * g[1] + stress[2] * g[2];
}

void DisplacementDerivs(int num_nodes, const double node_disp[][3],
                        const double gderiv[][3], double u_deriv[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int k = 0; k < num_nodes; ++k) s += gderiv[k][i] * node_disp[k][j];
      u_deriv[i][j] = s;
    }
}

void DisplacementDerivsSurf(int num_nodes, const double node_disp[][3],
                            const double gderiv[8][3], double u_deriv[3][3]) {
  // gderiv is numbered by face position, not by element node, so the displacements are first
  // gathered in face order.
  const int* face = num_nodes == 15 ? kWedgeFace : kBrickFace;
  double fd[8][3];
  for (int k = 0; k < 8; ++k)
    for (int j = 0; j < 3; ++j) fd[k][j] = node_disp[face[k]][j];
  DisplacementDerivs(8, fd, gderiv, u_deriv);
}

void WeightDerivs(int num_nodes, const double weights[],
                  const double s_deriv[][3], double q_deriv[3]) {
  for (int j = 0; j < 3; ++j) {
    double s = 0.0;
    for (int k = 0; k < num_nodes; ++k) s += s_deriv[k][j] * weights[k];
    q_deriv[j] = s;
  }
}

// Evaluates the three unit fields at the element nodes, one output array per mode. Their gradients
// are later formed with the same shape functions as the finite element field, so both fields are
// differentiated alike. The coordinates have to be in the local crack frame.
void AuxiliaryNodalDisp(int num_nodes, const double qcoords[][3],
                        const double fcoords[3][3], const double scoords[8][3],
                        int sym, const double S[6][6], const double Sp[6][6],
                        const FCOMPLEX mu[3], const FCOMPLEX p[3][3],
                        const FCOMPLEX N_inv[3][3], double disps_2a[][3],
                        double disps_2b[][3], double disps_2c[][3]) {
  const bool wedge = num_nodes == 15;
  for (int n = 0; n < num_nodes; ++n) {
    int fi = wedge ? kWedgeFrontNode[n] : kBrickFrontNode[n];
    int si = wedge ? kWedgeSurfNode[n] : kBrickSurfNode[n];
    double r, theta;
    polar_position(qcoords[n], fcoords[fi], scoords[si], &r, &theta);
    // This has to follow polar_position, and needs doing here because element nodes lie on the
    // crack faces themselves.
    RingFaceSideTheta(num_nodes, qcoords, CRK_PI, &theta);
    double mtx[3][3];
    aux_disp_mtx(r, theta, sym, S, Sp, mu, p, N_inv, mtx);
    for (int i = 0; i < 3; ++i) {
      disps_2a[n][i] = mtx[i][0];
      disps_2b[n][i] = mtx[i][1];
      disps_2c[n][i] = mtx[i][2];
    }
  }
}

void AuxiliaryStress(double r, double theta, int sym, const double S[6][6],
                     const FCOMPLEX mu[3], const FCOMPLEX lamb[3],
                     const FCOMPLEX p[3][3], const FCOMPLEX N_inv[3][3],
                     double stress_2a[6], double stress_2b[6],
                     double stress_2c[6]) {
  double mtx[5][3];
  stress_mtx(r, theta, sym, mu, lamb, p, N_inv, mtx);
  AuxiliaryStressFromMtx(mtx, S, stress_2a, stress_2b, stress_2c);
}

void AuxiliaryStressFromMtx(const double mtx[5][3], const double S[6][6],
                            double stress_2a[6], double stress_2b[6],
                            double stress_2c[6]) {
  double* out[3] = {stress_2a, stress_2b, stress_2c};
  // Maps the five matrix rows xx, yy, xy, yz, zx to their places in the six-component stress;
  // place 2 (zz) is filled below.
  constexpr int kComp[5] = {0, 1, 3, 4, 5};
  for (int a = 0; a < 3; ++a) {
    double* s = out[a];
    for (int row = 0; row < 5; ++row) s[kComp[row]] = mtx[row][a];
    // Chooses zz stress so that the zz strain is zero (plane strain). In an isotropic material
    // this is nu (xx + yy): for nu = 0.25 and both stresses 4, it gives 2. The full compliance is
    // needed, since the divisor is S[2][2].
    s[2] = -(S[2][0] * s[0] + S[2][1] * s[1] + S[2][3] * s[3] +
             S[2][4] * s[4] + S[2][5] * s[5]) /
           S[2][2];
  }
}

// Gathers what the integrands need at one Gauss point: position, gradients of the finite element
// field and of the three unit fields, gradient of q, and volume weight. It must run before
// add_interaction, which reads these members.
void RingGaussPoint::eval(int num_nodes, const double coords[][3],
                          const double disps_1[][3],
                          const double (*const aux_disp[3])[3],
                          const double q_weights[], double r_g, double s_g,
                          double t_g, double w) {
  double deriv[20][3];
  if (num_nodes == 15)
    W15Shape(r_g, s_g, t_g, shape, deriv);
  else
    B20Shape(r_g, s_g, t_g, shape, deriv);
  double jacob[3][3], det, inv[3][3];
  Jacobian(num_nodes, deriv, coords, jacob, &det, inv);
  double gderiv[20][3];
  GlobalDeriv(num_nodes, deriv, inv, gderiv);
  // The absolute value makes the volume positive whichever way the nodes are ordered.
  fact = std::fabs(det) * w;
  DisplacementDerivs(num_nodes, disps_1, gderiv, fe_grad);
  for (int a = 0; a < 3; ++a)
    DisplacementDerivs(num_nodes, aux_disp[a], gderiv, aux_grad[a]);
  WeightDerivs(num_nodes, q_weights, gderiv, q_deriv);
  for (int k = 0; k < 3; ++k) {
    double v = 0.0;
    for (int n = 0; n < num_nodes; ++n) v += shape[n] * coords[n][k];
    x[k] = v;
  }
}

// Adds this point's shares to m_contrib for the three unit fields; the caller has to clear the
// array before its first point. With terms = 2 the part along z is left out.
void RingGaussPoint::add_interaction(const double fe_stress[6],
                                     const double* const aux_stress[3],
                                     int terms, double m_contrib[3]) const {
  for (int a = 0; a < 3; ++a) {
    double term1[3], term2[3];
    ComputeStressDerivTerm(fe_stress, aux_grad[a], term1);
    ComputeStressDerivTerm(aux_stress[a], fe_grad, term2);
    // The interaction energy multiplies the x derivative of q alone, so the other two entries are
    // zero.
    double term3[3] = {-StrainEnergyDensity(aux_stress[a], fe_grad), 0.0, 0.0};
    for (int k = 0; k < terms; ++k)
      m_contrib[a] += (term1[k] + term2[k] + term3[k]) * fact * q_deriv[k];
  }
}

// Integrates one element's shares of the three interaction integrals and of J. Unit displacements
// are computed at the nodes and interpolated, while unit stresses are computed directly at each
// Gauss point. Both outputs are overwritten, and the caller sums over elements.
void ElemContrib(int etype, int num_nodes, const double coords[][3],
                 const double fcoords[3][3], const double scoords[8][3],
                 const double disps_1[][3], const double C[6][6],
                 const double S[6][6], const double Sp[6][6], int sym,
                 const FCOMPLEX mu[3], const FCOMPLEX lamb[3],
                 const FCOMPLEX p[3][3], const FCOMPLEX N_inv[3][3],
                 int tip_only, int eval_case, double m_contrib[3],
                 double* j_contrib) {
  const int terms = (eval_case == 0 || eval_case == 3) ? 3 : 2;
  const bool wedge_rule = tip_only == 1 || num_nodes == 15;
  const double* q_weights = element_q(etype, num_nodes, tip_only);
  const int npts = wedge_rule ? kWedgeGaussPts : kBrickGaussPts;
  const double(*pts)[3] = wedge_rule ? WedgeGaussPoints : BrickGaussPoints;
  const double* wts = wedge_rule ? WedgeGaussWeights : BrickGaussWeights;

  double aux[3][20][3];
  AuxiliaryNodalDisp(num_nodes, coords, fcoords, scoords, sym, S, Sp, mu, p,
                     N_inv, aux[0], aux[1], aux[2]);
  const double(*const aux_disp[3])[3] = {aux[0], aux[1], aux[2]};
  for (int a = 0; a < 3; ++a) m_contrib[a] = 0.0;
  *j_contrib = 0.0;

  for (int g = 0; g < npts; ++g) {
    RingGaussPoint gp;
    gp.eval(num_nodes, coords, disps_1, aux_disp, q_weights, pts[g][0],
            pts[g][1], pts[g][2], wts[g]);
    // Front and surface coordinates of the point.
    double lt, ls;
    // Here ls is 1 at the front or inner side and -1 outside, and lt runs along the front. A wedge
    // has its t = -1 end at front coordinate +1, hence the minus sign. At the triangle centroid ls
    // = 2/3 - 1 = -1/3.
    if (num_nodes == 15) {
      lt = -pts[g][2];
      ls = 2.0 * (1.0 - pts[g][0] - pts[g][1]) - 1.0;
    } else {
      lt = pts[g][2];
      ls = pts[g][1];
    }
    // Quadratic interpolation in the order of fcoords: ends -1 and +1, then the middle. At lt =
    // 0.5 the values are -0.125, 0.375 and 0.75, which add to 1.
    const double fshape[3] = {lt * (lt - 1.0) / 2.0, lt * (lt + 1.0) / 2.0,
                              1.0 - lt * lt};
    double qshape[8], qderiv[8][2];
    Q8Shape(ls, lt, qshape, qderiv);
    double xf[3], xs[3];
    for (int k = 0; k < 3; ++k) {
      xf[k] = 0.0;
      for (int n = 0; n < 3; ++n) xf[k] += fshape[n] * fcoords[n][k];
      xs[k] = 0.0;
      for (int n = 0; n < 8; ++n) xs[k] += qshape[n] * scoords[n][k];
    }
    double r, theta;
    // The front and surface points are interpolated at the same front coordinate, so r and theta
    // follow a curved front. Gauss points lie inside the element, off the crack faces, so theta is
    // not adjusted here as it is at the nodes.
    polar_position(gp.x, xf, xs, &r, &theta);

    double fe_stress[6];
    FemStress(gp.fe_grad, C, fe_stress);
    double sa[3][6];
    AuxiliaryStress(r, theta, sym, S, mu, lamb, p, N_inv, sa[0], sa[1], sa[2]);
    const double* const aux_stress[3] = {sa[0], sa[1], sa[2]};
    gp.add_interaction(fe_stress, aux_stress, terms, m_contrib);

    double term1[3];
    ComputeStressDerivTerm(fe_stress, gp.fe_grad, term1);
    double term3 = -StrainEnergyDensity(fe_stress, gp.fe_grad);
    for (int k = 0; k < terms; ++k) {
      // J pairs the field with itself, so the energy contraction is halved, whereas the product of
      // stress and gradient enters in full.
      double t3 = k == 0 ? term3 : 0.0;
      *j_contrib += (t3 / 2.0 + term1[k]) * gp.fact * gp.q_deriv[k];
    }
  }
}

// Adds the work of crack-face tractions, which the domain integral alone leaves out: traction
// times the x derivative of displacement times q, integrated over one face. The aux field
// derivatives give M and the finite element ones give J. Both outputs are overwritten.
void SurfaceTractionContrib(int etype, int num_nodes, const double coords[][3],
                            const double fcoords[3][3],
                            const double scoords[8][3],
                            const double disps_1[][3],
                            const double node_trac[8][3], const double[6][6],
                            const double S[6][6], const double Sp[6][6],
                            int sym, const FCOMPLEX mu[3], const FCOMPLEX[3],
                            const FCOMPLEX p[3][3], const FCOMPLEX N_inv[3][3],
                            int tip_only, int /*inner*/, double m_contrib[3],
                            double* j_contrib) {
  // q on the face is the element's own q at its face nodes, so that the face
  // and domain terms see the same weight.
  const double* elem_q = element_q(etype, num_nodes, tip_only);
  const int* face = num_nodes == 15 ? kWedgeFace : kBrickFace;
  double table[8];
  for (int n = 0; n < 8; ++n) table[n] = elem_q[face[n]];
  double aux[3][20][3];
  AuxiliaryNodalDisp(num_nodes, coords, fcoords, scoords, sym, S, Sp, mu, p,
                     N_inv, aux[0], aux[1], aux[2]);
  for (int a = 0; a < 3; ++a) m_contrib[a] = 0.0;
  *j_contrib = 0.0;
  for (int g = 0; g < kQuadGaussPts; ++g) {
    double shape[8], deriv[8][2];
    Q8Shape(QuadGaussPoints[g][0], QuadGaussPoints[g][1], shape, deriv);
    double jacob[3][3], det, inv[3][3];
    // The geometry comes from the reference surface ahead of the front, the displacements from the
    // crack face. The former runs from outer to front and the latter from front to outer, so x
    // decreases along both and derivative signs agree. This relies on the two surfaces having
    // matching sizes.
    JacobianSurf(8, deriv, scoords, jacob, &det, inv);
    double gderiv[8][3];
    GlobalDerivSurf(8, deriv, inv, gderiv);
    double q = 0.0, t[3] = {0.0, 0.0, 0.0};
    for (int n = 0; n < 8; ++n) {
      q += shape[n] * table[n];
      for (int k = 0; k < 3; ++k) t[k] += shape[n] * node_trac[n][k];
    }
    double fact = std::fabs(det) * QuadGaussWeights[g] * q;
    double ud[3][3];
    for (int a = 0; a < 3; ++a) {
      DisplacementDerivsSurf(num_nodes, aux[a], gderiv, ud);
      m_contrib[a] += fact * (t[0] * ud[0][0] + t[1] * ud[0][1] + t[2] * ud[0][2]);
    }
    DisplacementDerivsSurf(num_nodes, disps_1, gderiv, ud);
    *j_contrib += fact * (t[0] * ud[0][0] + t[1] * ud[0][1] + t[2] * ud[0][2]);
  }
}

// ===========================================================================
// Kink angle.

namespace {

constexpr double kDegPerRad = 180.0 / CRK_PI;

// Trial axes turned by theta about the front: growth direction and normal.
void turned_axes(double theta, const double vx[3], const double vy[3],
                 double vxt[3], double vyt[3]) {
  double c = std::cos(theta), s = std::sin(theta);
  for (int k = 0; k < 3; ++k) {
    vxt[k] = c * vx[k] + s * vy[k];
    vyt[k] = -s * vx[k] + c * vy[k];
  }
}

// Hoop stress over effective toughness at theta; *kc receives the toughness.
double stress_ratio(double theta, int sym, const double S[6][6],
                    const FCOMPLEX mu[3], const FCOMPLEX lamb[3],
                    const FCOMPLEX p[3][3], const FCOMPLEX N_inv[3][3],
                    const double K[3], const double Kc[6], const double vx[3],
                    const double vy[3], double* kc) {
  // The radius enters the stress as a common factor 1 / sqrt(r), so using r = 1 does not move the
  // maximum over theta.
  double hoop = ComputeHoopStress(1.0, theta, sym, S, mu, lamb, p, N_inv, K);
  double vxt[3], vyt[3];
  turned_axes(theta, vx, vy, vxt, vyt);
  *kc = ComputeKcEff(vxt, vyt, Kc);
  return hoop / *kc;
}

}  // namespace

double MaxHoopStressAngle(double KI, double KII) {
  const double tol = 1e-6;
  if (std::fabs(KI) <= tol && std::fabs(KII) <= tol) return 0.0;
  if (std::fabs(KI) <= tol) {
    // Pure mode II limit, about 70.5 degrees. It is treated apart because the ratio below divides
    // by K_I.
    double a = std::acos(1.0 / 3.0) * kDegPerRad;
    return KII <= -tol ? a : -a;
  }
  if (KI < -tol || std::fabs(KII) <= tol) return 0.0;
  double rho = KII / KI;
  // For K_I = K_II = 1, rho = 1 and c = (3 + 3) / 10 = 0.6, so s = 0.8. The positive K_II turns it
  // to -0.8, and the angle is -53.13 degrees.
  double c = (3.0 * rho * rho + std::sqrt(1.0 + 8.0 * rho * rho)) /
             (1.0 + 9.0 * rho * rho);
  double s = std::sqrt(1.0 - c * c);
  if (KII > 0.0) s = -s;
  return std::atan2(s, c) * kDegPerRad;
}

double ComputeHoopStress(double r, double theta, int sym, const double[6][6],
                         const FCOMPLEX mu[3], const FCOMPLEX lamb[3],
                         const FCOMPLEX p[3][3], const FCOMPLEX N_inv[3][3],
                         const double K[3]) {
  double mtx[5][3];
  stress_mtx(r, theta, sym, mu, lamb, p, N_inv, mtx);
  double s[3];
  for (int row = 0; row < 3; ++row)
    s[row] = mtx[row][0] * K[0] + mtx[row][1] * K[1] + mtx[row][2] * K[2];
  double st = std::sin(theta), ct = std::cos(theta);
  // Rotates the in-plane stresses to the direction normal to theta. At theta = 0 this is the yy
  // stress ahead of the front; the two antiplane rows do not enter.
  return st * st * s[0] + ct * ct * s[1] - 2.0 * st * ct * s[2];
}

// Interpolates the toughness for crack normal vy and growth direction vx, both unit vectors in
// material axes. Kc holds two values per normal axis, one for growth along each of the other axes.
// With vy along the second axis and vx along the first, the result is exactly Kc[2].
double ComputeKcEff(const double vx[3], const double vy[3],
                    const double Kc[6]) {
  // Per material axis i: the other two axes in the order of Kc.
  constexpr int kOther[3][2] = {{1, 2}, {0, 2}, {0, 1}};
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    // When vx points along axis i, vy has no component there and the divisor below is zero.
    // Skipping the term avoids 0 / 0 and loses nothing, as its weight is zero.
    if (std::fabs(vy[i]) < 1e-12) continue;
    int j = kOther[i][0], k = kOther[i][1];
    sum += vy[i] * vy[i] *
           (vx[j] * vx[j] * Kc[2 * i] + vx[k] * vx[k] * Kc[2 * i + 1]) /
           (1.0 - vx[i] * vx[i]);
  }
  return sum;
}

// Minimises the negated stress ratio in a bracket by parabolic steps, falling back to
// golden-section steps. x is the best point so far, w the second best and v the previous w; a and
// b enclose the minimum. After at most 20 steps it returns the best angle and the negated ratio
// there.
void FindMinimum(double ax, double bx, double cx, double tol, int sym,
                 const double S[6][6], const FCOMPLEX mu[3],
                 const FCOMPLEX lamb[3], const FCOMPLEX pp[3][3],
                 const FCOMPLEX N_inv[3][3], const double K[3],
                 const double Kc[6], const double vx[3], const double vy[3],
                 double* xmin, double* fmin) {
  const double ZEPS = 1e-10, CGOLD = 0.381966;
  const int max_iter = 20;
  auto f = [&](double theta) {
    double kc;
    return -stress_ratio(theta, sym, S, mu, lamb, pp, N_inv, K, Kc, vx, vy,
                         &kc);
  };
  auto sign_of = [](double a, double b) {
    return b >= 0.0 ? std::fabs(a) : -std::fabs(a);
  };
  double a = std::fmin(ax, cx), b = std::fmax(ax, cx);
  double x = bx, w = bx, v = bx;
  double fx = f(x), fw = fx, fv = fx;
  double d = 0.0, e = 0.0;
  for (int iter = 0; iter < max_iter; ++iter) {
    double xm = 0.5 * (a + b);
    // The small constant keeps the tolerance above zero when the minimum lies at angle 0, where a
    // purely relative one would vanish.
    double tol1 = tol * std::fabs(x) + ZEPS, tol2 = 2.0 * tol1;
    if (std::fabs(x - xm) <= tol2 - 0.5 * (b - a)) break;
    bool golden = true;
    if (std::fabs(e) > tol1) {
      double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2.0 * (q - r);
      if (q > 0.0) p = -p;
      q = std::fabs(q);
      double e_old = e;
      e = d;
      // The parabola's step is accepted only if it is less than half the step before last and
      // lands inside the bracket. Otherwise a golden-section step is made into the larger part of
      // the bracket.
      if (!(std::fabs(p) >= std::fabs(0.5 * q * e_old) || p <= q * (a - x) ||
            p >= q * (b - x))) {
        golden = false;
        d = p / q;
        double u = x + d;
        if (u - a < tol2 || b - u < tol2) d = sign_of(tol1, xm - x);
      }
    }
    if (golden) {
      e = (x >= xm) ? a - x : b - x;
      d = CGOLD * e;
    }
    // A step shorter than the tolerance would compare values that differ by rounding alone, so the
    // trial point is kept at least tol1 away from x.
    double u = (std::fabs(d) >= tol1) ? x + d : x + sign_of(tol1, d);
    double fu = f(u);
    // A better point replaces x, and the old x becomes one end of the bracket. A worse point
    // becomes an end itself, so the bracket shrinks either way.
    if (fu <= fx) {
      if (u >= x)
        a = x;
      else
        b = x;
      v = w;
      fv = fw;
      w = x;
      fw = fx;
      x = u;
      fx = fu;
    } else {
      if (u < x)
        a = u;
      else
        b = u;
      // At the start x, w and v coincide; testing for equality lets the first distinct points fill
      // w and v even when they are not better.
      if (fu <= fw || w == x) {
        v = w;
        fv = fw;
        w = u;
        fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u;
        fv = fu;
      }
    }
  }
  *xmin = x;
  *fmin = fx;
}

// Finds the angle of largest hoop stress over toughness, in degrees. A scan from -90 to 90 degrees
// in steps of 7.2 picks the highest sample, so that the refinement starts near the global maximum
// and not at some lower local one.
double MaxRatioAngle(int sym, const double S[6][6], const FCOMPLEX mu[3],
                     const FCOMPLEX lamb[3], const FCOMPLEX p[3][3],
                     const FCOMPLEX N_inv[3][3], const double K[3],
                     const double Kc[6], const double vx[3],
                     const double vy[3]) {
  const double start = -1.570796326795, stop = 1.570796326795;
  const double step = 0.1256637061436;
  double best = 0.0, theta_max = start;
  bool first = true;
  for (double theta = start; theta <= stop; theta += step) {
    double kc;
    double ratio =
        stress_ratio(theta, sym, S, mu, lamb, p, N_inv, K, Kc, vx, vy, &kc);
    // A zero toughness makes the ratio meaningless, and the crack is then reported as growing
    // straight ahead.
    if (kc == 0.0) return 0.0;
    if (first || ratio > best) {
      best = ratio;
      theta_max = theta;
      first = false;
    }
  }
  if (theta_max == start || theta_max == stop) return theta_max * kDegPerRad;
  double theta, f;
  // The samples on either side of the highest one bracket the maximum. Interior samples have both
  // neighbours, which is why the scan ends return early.
  FindMinimum(theta_max - step, theta_max, theta_max + step, 0.001 * step, sym,
              S, mu, lamb, p, N_inv, K, Kc, vx, vy, &theta, &f);
  return theta * kDegPerRad;
}

// ===========================================================================
// Interaction integral at a crack-front node.

void GenNodeConn(int conn[kRingElems][21]) {
  for (int q = 0; q < 2; ++q) {
    // A corner plane has 53 nodes: the front node and nine rays of six numbers, the last ray using
    // four. The mid-plane after it has 19, so planes repeat every 72 and mid-planes start at 53.
    // Two segments then need 2 * 72 + 53 = 197 nodes.
    const int P0 = 72 * q, P1 = 72 * (q + 1), M = 53 + 72 * q;
    for (int k = 0; k < 8; ++k) {
      // On ray k, offsets 1 to 4 lead outward from the front, the even ones being ring corners.
      // Offsets 5 and 6 are the arc midpoints towards ray k + 1, and the next ray starts 6 further
      // on.
      const int a = 6 * k, m = 2 * k;
      const int wedge[15] = {P1,         P1 + 2 + a, P1 + 8 + a, P0,
                             P0 + 2 + a, P0 + 8 + a, P1 + 1 + a, P1 + 5 + a,
                             P1 + 7 + a, P0 + 1 + a, P0 + 5 + a, P0 + 7 + a,
                             M,          M + 1 + m,  M + 3 + m};
      const int brick[20] = {
          P0 + 4 + a,  P1 + 4 + a, P0 + 2 + a, P1 + 2 + a, P0 + 10 + a,
          P1 + 10 + a, P0 + 8 + a, P1 + 8 + a, M + 2 + m,  M + 1 + m,
          M + 4 + m,   M + 3 + m,  P0 + 3 + a, P1 + 3 + a, P0 + 9 + a,
          P1 + 9 + a,  P0 + 6 + a, P1 + 6 + a, P0 + 5 + a, P1 + 5 + a};
      int* w = conn[8 * q + k];
      w[0] = 15;
      for (int n = 0; n < 15; ++n) w[1 + n] = wedge[n];
      // Unused places are filled with 0, which is also a valid node number, so readers must stop
      // at the count stored in entry 0.
      for (int n = 15; n < 20; ++n) w[1 + n] = 0;
      int* b = conn[16 + 8 * q + k];
      b[0] = 20;
      for (int n = 0; n < 20; ++n) b[1 + n] = brick[n];
    }
  }
}

namespace {

// One ring of one front segment.
struct RingLoop {
  int first_elem;
  int fnodes[3];  // front nodes at front coordinate -1, +1 and the middle
  int snodes[8];  // reference surface
  int ppts[8];    // pressure points of the crack-face nodes of first_elem
};
// Loops 0 and 1 are the wedges of the two front segments, loops 2 and 3 the bricks, and each
// covers eight elements from first_elem. The surface nodes are on ray 4, ahead of the crack: 26 =
// 2 + 6 * 4 is its first-ring corner and 28 its second-ring one.
constexpr RingLoop kLoops[4] = {
    {0, {0, 72, 53}, {26, 0, 72, 98, 25, 53, 97, 62}, {0, 2, 10, 8, 1, 6, 9, 5}},
    {8,
     {72, 144, 125},
     {98, 72, 144, 170, 97, 125, 169, 134},
     {8, 10, 18, 16, 9, 14, 17, 13}},
    {16,
     {0, 72, 53},
     {28, 26, 98, 100, 27, 62, 99, 63},
     {2, 4, 12, 10, 3, 7, 11, 6}},
    {24,
     {72, 144, 125},
     {100, 98, 170, 172, 99, 134, 171, 135},
     {10, 12, 20, 18, 11, 15, 19, 14}}};

// Local frame of an evaluation case; rows x, y, z.
void front_frame(int evaluation_case, const double xg[kRingNodes][3],
                 double orig[3], double axes[3][3]) {
  // Case 3 evaluates at the middle of the first segment, so its origin and its two face nodes come
  // from the mid-plane. The others use the corner plane at node 72.
  const int origin = evaluation_case == 3 ? 53 : 72;
  const int lower = evaluation_case == 3 ? 54 : 74;  // ray 0, first ring
  const int upper = evaluation_case == 3 ? 70 : 122;  // ray 8, first ring
  double mouth[3];
  for (int k = 0; k < 3; ++k) {
    orig[k] = xg[origin][k];
    mouth[k] = 0.5 * (xg[lower][k] + xg[upper][k]);
  }
  double* x = axes[0];
  double* y = axes[1];
  double* z = axes[2];
  // At an interior node x is kept exactly along the direction of growth, and z is built normal to
  // it and to the direction of node 110, a point on ray 6. For the other cases z is kept along the
  // front segment, and x is adjusted to be normal to it.
  if (evaluation_case == 0) {
    NormalizedDirection(mouth, orig, x);
    double yp[3];
    NormalizedDirection(orig, xg[110], yp);
    CrossProd(x, yp, z);
    CrossProd(z, x, y);
    Normalize(y);
    Normalize(z);
  } else {
    if (evaluation_case == 2)
      NormalizedDirection(xg[72], xg[144], z);
    else
      NormalizedDirection(xg[0], xg[72], z);
    double xp[3];
    NormalizedDirection(mouth, orig, xp);
    CrossProd(z, xp, y);
    CrossProd(y, z, x);
    Normalize(y);
    Normalize(x);
  }
}

void mat_vec(const double m[3][3], const double v[3], double out[3]) {
  for (int i = 0; i < 3; ++i)
    out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

}  // namespace

// Runs the whole calculation in order: material, local frame, near-tip solution, element sums,
// normalisation, K and kink angle. The nine elastic constants are in material axes and the nodes
// and displacements in global axes, as are the returned origin and axis vectors. pressure is read
// only when have_pressure is 1.
void MIntegralWork(int num_rings, int evaluation_case, double E1, double E2,
                   double E3, double nu12, double nu23, double nu13,
                   double G12, double G23, double G31, double angle_z,
                   double angle_x, double angle_y, const double Kc[6],
                   const double ocoords[kRingNodes][3],
                   const double ondisp[kRingNodes][3], int have_pressure,
                   const double pressure[kPressurePts], double K[3], double* J,
                   double orig[3], double xv[3], double yv[3], double zv[3],
                   double* angle) {
  // Material in global axes.
  const double angles[3] = {angle_z, angle_x, angle_y};
  const double E[3] = {E1, E2, E3}, nu[3] = {nu12, nu23, nu13},
               G[3] = {G12, G23, G31};
  double t3m[3][3], C[6][6], S[6][6];
  FindTransformationMatrix(angles, t3m);
  // Both builders run, so a missing constant is reported by each.
  const int have_C = OrthotropicStiffnessMatrix(E, nu, G, t3m, C);
  const int have_S = OrthotropicComplianceMatrix(E, nu, G, t3m, S);
  if (!have_C || !have_S) {
    // If either material matrix cannot be built, the outputs are set to zero before returning, so
    // the caller does not read stale values.
    for (int k = 0; k < 3; ++k) K[k] = orig[k] = xv[k] = yv[k] = zv[k] = 0.0;
    *J = 0.0;
    *angle = 0.0;
    return;
  }
  int conn[kRingElems][21];
  GenNodeConn(conn);

  double t3c[3][3];
  front_frame(evaluation_case, ocoords, orig, t3c);
  for (int k = 0; k < 3; ++k) {
    xv[k] = t3c[0][k];
    yv[k] = t3c[1][k];
    zv[k] = t3c[2][k];
  }

  // Material in the local frame and its near-tip solution.
  double Cr[6][6], Sr[6][6], Spr[6][6];
  // The rows of t3c are the local axes. From here on material, nodes and displacements all have to
  // be in that frame.
  RotateOrthoStiffnessMatrix(t3c, C, Cr);
  RotateOrthoComplianceMatrix(t3c, S, Sr);
  ComputePlaneStrainCompliance(Sr, Spr);
  const int sym = DetermineSymmetryPlanes(Sr);
  // Zero initialisation matters because the arrays are passed on whatever the class: class 0 fills
  // none of them and class 1 fills mu alone.
  FCOMPLEX mu[3] = {}, lamb[3] = {}, p[3][3] = {}, N_inv[3][3] = {};
  if (sym == 1) {
    ComputeMusSymZ(Spr, mu);
  } else if (sym == 2) {
    ComputeMus(Spr, mu);
    ComputeLambdas(mu, Spr, lamb);
    ComputePMtx(mu, lamb, Spr, p);
    ComputeNInverse(mu, lamb, N_inv);
  }

  double lc[kRingNodes][3], ld[kRingNodes][3];
  for (int n = 0; n < kRingNodes; ++n) {
    double d[3];
    // Positions are shifted to the origin before rotation, whereas displacements are differences
    // already and are just rotated.
    for (int k = 0; k < 3; ++k) d[k] = ocoords[n][k] - orig[k];
    mat_vec(t3c, d, lc[n]);
    mat_vec(t3c, ondisp[n], ld[n]);
  }

  double M[3] = {0.0, 0.0, 0.0};
  *J = 0.0;
  const double L0 = SegLength(lc[0], lc[72]), L1 = SegLength(lc[72], lc[144]);
  const int tip_only = num_rings == 1 ? 1 : 0;
  double area;
  int profile;  // for case 0 chosen per element
  int loops[4], nloops;
  switch (evaluation_case) {
    case 0:
      // This is the integral of q along the front, by which the sums are divided to give values
      // per unit length. At an interior node q is a triangle over both segments: with lengths 2
      // and 4 the area is 3.
      area = (L0 + L1) / 2.0;
      profile = -1;
      nloops = tip_only ? 2 : 4;
      for (int l = 0; l < 4; ++l) loops[l] = l;
      break;
    case 1:
      area = L0 / 2.0;
      profile = -1;
      nloops = tip_only ? 1 : 2;
      loops[0] = 0;
      loops[1] = 2;
      break;
    case 2:
      area = L1 / 2.0;
      profile = 1;
      nloops = tip_only ? 1 : 2;
      loops[0] = 1;
      loops[1] = 3;
      break;
    case 3:
      // q is a parabola here, 1 in the middle and 0 at both ends, and its integral is two thirds
      // of the segment length.
      area = 2.0 * L0 / 3.0;
      profile = 0;
      nloops = tip_only ? 1 : 2;
      loops[0] = 0;
      loops[1] = 2;
      break;
    default:
      return;
  }

  for (int li = 0; li < nloops; ++li) {
    const RingLoop& loop = kLoops[loops[li]];
    double fc[3][3], sc[8][3];
    for (int n = 0; n < 3; ++n)
      for (int k = 0; k < 3; ++k) fc[n][k] = lc[loop.fnodes[n]][k];
    for (int n = 0; n < 8; ++n)
      for (int k = 0; k < 3; ++k) sc[n][k] = lc[loop.snodes[n]][k];
    int etype = profile;
    for (int e = loop.first_elem; e < loop.first_elem + 8; ++e) {
      // Elements 0 to 7 and 16 to 23 belong to the first segment, the others to the second. For
      // example, e = 10 gives 10 / 8 = 1, odd, hence right. The eight elements of a loop agree, so
      // the value left after the loop also suits the pressure term.
      if (evaluation_case == 0) etype = (e / 8) % 2 == 1 ? 1 : -1;
      const int nn = conn[e][0];
      double ec[20][3], ed[20][3];
      for (int n = 0; n < nn; ++n)
        for (int k = 0; k < 3; ++k) {
          ec[n][k] = lc[conn[e][1 + n]][k];
          ed[n][k] = ld[conn[e][1 + n]][k];
        }
      double m[3], j;
      ElemContrib(etype, nn, ec, fc, sc, ed, Cr, Sr, Spr, sym, mu, lamb, p,
                  N_inv, tip_only, evaluation_case, m, &j);
      for (int a = 0; a < 3; ++a) M[a] += m[a];
      *J += j;
    }
    if (have_pressure == 1) {
      // Both crack faces carry the same pressure; the face of the first
      // element (on ray 0) stands for both.
      const int e = loop.first_elem;
      const int nn = conn[e][0];
      double ec[20][3], ed[20][3], trac[8][3];
      for (int n = 0; n < nn; ++n)
        for (int k = 0; k < 3; ++k) {
          ec[n][k] = lc[conn[e][1 + n]][k];
          ed[n][k] = ld[conn[e][1 + n]][k];
        }
      for (int n = 0; n < 8; ++n) {
        trac[n][0] = trac[n][2] = 0.0;
        // Pressure acts along local y. The face on ray 0 is the lower one, where pressure pushes
        // towards -y; the traction term itself carries a minus sign, and the two cancel to give a
        // plus here.
        trac[n][1] = pressure[loop.ppts[n]];
      }
      const int inner = loops[li] < 2 ? 1 : 0;
      double m[3], j;
      SurfaceTractionContrib(etype, nn, ec, fc, sc, ed, trac, Cr, Sr, Spr, sym,
                             mu, lamb, p, N_inv, tip_only, inner, m, &j);
      // The factor 2 brings in the opposite face.
      for (int a = 0; a < 3; ++a) M[a] += 2.0 * m[a];
      *J += 2.0 * j;
    }
  }
  for (int a = 0; a < 3; ++a) M[a] /= area;
  *J /= area;

  double MtoK[3][3];
  GetMToKMatrix(sym, Sr, Spr, mu, p, N_inv, MtoK);
  // M holds the integrals for unit K_I, K_II and K_III in that order, and the matrix recovers the
  // actual factors from them.
  mat_vec(MtoK, M, K);

  if (sym == 0) {
    *angle = MaxHoopStressAngle(K[0], K[1]);
  } else {
    // Local axes in material axes.
    double vx[3], vy[3];
    // Multiplying by the transpose of t3m takes the local axes from global to material components,
    // which ComputeKcEff needs because Kc is given along the material axes.
    for (int i = 0; i < 3; ++i) {
      vx[i] = t3m[0][i] * xv[0] + t3m[1][i] * xv[1] + t3m[2][i] * xv[2];
      vy[i] = t3m[0][i] * yv[0] + t3m[1][i] * yv[1] + t3m[2][i] * yv[2];
    }
    *angle = MaxRatioAngle(sym, Spr, mu, lamb, p, N_inv, K, Kc, vx, vy);
  }
}

void MIntegral(int num_rings, int evaluation_case, double E1, double E2,
               double E3, double nu12, double nu23, double nu13, double G12,
               double G23, double G31, double angle_z, double angle_x,
               double angle_y, const double Kc[6],
               const double ocoords[kRingNodes][3],
               const double ondisp[kRingNodes][3], double K[3], double* J,
               double orig[3], double xv[3], double yv[3], double zv[3],
               double* angle) {
  // The array just fills the argument; with the flag 0 it is not read.
  const double no_pressure[kPressurePts] = {};
  MIntegralWork(num_rings, evaluation_case, E1, E2, E3, nu12, nu23, nu13, G12,
                G23, G31, angle_z, angle_x, angle_y, Kc, ocoords, ondisp, 0,
                no_pressure, K, J, orig, xv, yv, zv, angle);
}

void MIntegralWithConstPressure(
    int num_rings, int evaluation_case, double E1, double E2, double E3,
    double nu12, double nu23, double nu13, double G12, double G23, double G31,
    double angle_z, double angle_x, double angle_y, const double Kc[6],
    const double ocoords[kRingNodes][3], const double ondisp[kRingNodes][3],
    double pressure, double K[3], double* J, double orig[3], double xv[3],
    double yv[3], double zv[3], double* angle) {
  double pr[kPressurePts];
  // The same value at each pressure point makes the interpolated traction uniform over the faces.
  for (double& v : pr) v = pressure;
  MIntegralWork(num_rings, evaluation_case, E1, E2, E3, nu12, nu23, nu13, G12,
                G23, G31, angle_z, angle_x, angle_y, Kc, ocoords, ondisp, 1,
                pr, K, J, orig, xv, yv, zv, angle);
}
