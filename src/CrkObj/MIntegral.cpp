#include "CrkObj/MIntegral.h"

#include <cmath>

// ===========================================================================
// Near-tip solution and displacement matrices.

namespace {

// Polynomial coefficients from the constant term up, in the component order
// of the compliance; see the characteristic equation l4 l2 - l3^2 = 0.
void l2_coefs(const double S[6][6], double c[3]) {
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
  for (int j = n - 1; j >= 0; --j) v = RCadd(c[j], Cmul(v, x));
  return v;
}

// Roots with positive imaginary part of a real polynomial of degree n (<= 6),
// in ascending real part. Returns their number.
int upper_roots(const double* c, int n, FCOMPLEX sel[6]) {
  FCOMPLEX a[7];
  FCOMPLEX roots[7];
  for (int j = 0; j <= n; ++j) a[j] = Complex(c[j], 0.0);
  roots[0] = Complex(0.0, 0.0);
  zroots(a, n, roots, 0);
  int count = 0;
  for (int j = 0; j <= n; ++j)
    if (roots[j].i > 0.0) sel[count++] = roots[j];
  return count;
}

FCOMPLEX czero() { return Complex(0.0, 0.0); }

}  // namespace

int DetermineSymmetryPlanes(const double S[6][6]) {
  double tol = 1e-5 * S[0][0];
  if (std::fabs(S[0][4]) > tol || std::fabs(S[0][5]) > tol ||
      std::fabs(S[1][4]) > tol || std::fabs(S[1][5]) > tol ||
      std::fabs(S[2][4]) > tol || std::fabs(S[2][5]) > tol)
    return 2;
  if (!(std::fabs(S[4][5]) < tol) || !(std::fabs(S[0][3]) < tol) ||
      !(std::fabs(S[1][3]) < tol) || !(std::fabs(S[2][3]) < tol))
    return 1;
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
  if (std::fabs(S[3][3] - S[4][4]) < tol && std::fabs(S[4][4] - S[5][5]) < tol &&
      std::fabs(S[3][3] - 2.0 * (1.0 - S[0][1] / S[0][0]) * S[0][0]) < tol)
    return 0;
  return 1;
}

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
  int n = upper_roots(A, 6, sel);
  // Largest real part first.
  for (int k = 0; k < 3; ++k) mu[k] = (k < n) ? sel[n - 1 - k] : czero();
}

void ComputeMusSymZ(const double S[6][6], FCOMPLEX mu[3]) {
  double c4[5];
  l4_coefs(S, c4);
  FCOMPLEX sel[6];
  int n = upper_roots(c4, 4, sel);
  mu[0] = (n >= 1) ? sel[n - 1] : czero();
  mu[1] = (n >= 2) ? sel[n - 2] : czero();

  double c2[3];
  l2_coefs(S, c2);
  double scale = 1.0 / (S[4][4] * S[5][5] - S[4][5] * S[4][5]);
  for (double& c : c2) c *= scale;
  n = upper_roots(c2, 2, sel);
  mu[2] = (n >= 1) ? sel[n - 1] : czero();
}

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

void ComputeBs(const FCOMPLEX mu[3], double theta, FCOMPLEX b[3]) {
  double st = std::sin(theta);
  double ct = std::cos(theta);
  if (std::fabs(st) < 1e-10) st = 0.0;
  if (std::fabs(ct) < 1e-10) ct = 0.0;
  for (int k = 0; k < 3; ++k) b[k] = Csqrt(RCadd(ct, RCmul(st, mu[k])));
}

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
      int c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      adj[i][j] = Csub(Cmul(m[r0][c0], m[r1][c1]), Cmul(m[r0][c1], m[r1][c0]));
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) inv[i][j] = Cdiv(adj[i][j], det);
}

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
  double nu = -S[0][1] / S[0][0];
  double G = 1.0 / S[3][3];
  double f = std::sqrt(r / (2.0 * CRK_PI)) / G;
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
  mtx[2][2] = s * std::sqrt(2.0 * r / CRK_PI) / G;
}

void AssembleSymZDispMtx(double r, const FCOMPLEX b[3], const FCOMPLEX mu[3],
                         const double S[6][6], double mtx[3][3]) {
  double F = std::sqrt(2.0 * r / CRK_PI);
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
  FCOMPLEX den = RCmul(1.0 / det, RCadd(-S[5][4], RCmul(S[5][5], mu[2])));
  mtx[2][2] = F * Cdiv(b[2], den).r;
}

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

void laguer(const FCOMPLEX a[], int m, FCOMPLEX* x, double eps, int polish) {
  const int max_iter = 100;
  double dx_old = Cabs(*x);
  for (int iter = 1; iter <= max_iter; ++iter) {
    FCOMPLEX b = a[m];
    double err = Cabs(b);
    FCOMPLEX d = Complex(0.0, 0.0), f = Complex(0.0, 0.0);
    double abx = Cabs(*x);
    for (int j = m - 1; j >= 0; --j) {
      f = Cadd(Cmul(*x, f), d);
      d = Cadd(Cmul(*x, d), b);
      b = Cadd(Cmul(*x, b), a[j]);
      err = Cabs(b) + abx * err;
    }
    err *= 6e-8;
    if (Cabs(b) <= err) return;
    FCOMPLEX g = Cdiv(d, b);
    FCOMPLEX g2 = Cmul(g, g);
    FCOMPLEX h = Csub(g2, RCmul(2.0, Cdiv(f, b)));
    FCOMPLEX sq = Csqrt(RCmul(double(m - 1), Csub(RCmul(double(m), h), g2)));
    FCOMPLEX gp = Cadd(g, sq);
    FCOMPLEX gm = Csub(g, sq);
    if (Cabs(gp) < Cabs(gm)) gp = gm;
    FCOMPLEX dx = Cdiv(Complex(double(m), 0.0), gp);
    FCOMPLEX x1 = Csub(*x, dx);
    if (x->r == x1.r && x->i == x1.i) return;
    *x = x1;
    double cdx = Cabs(dx);
    if (iter > 6 && cdx >= dx_old) return;
    dx_old = cdx;
    if (!polish && cdx <= eps * Cabs(*x)) return;
  }
}

void zroots(const FCOMPLEX a[], int m, FCOMPLEX roots[], int polish) {
  const double eps = 2e-6;
  FCOMPLEX ad[100];
  if (m < 1 || m > 99) return;
  for (int j = 0; j <= m; ++j) ad[j] = a[j];
  for (int j = m; j >= 1; --j) {
    FCOMPLEX x = Complex(0.0, 0.0);
    laguer(ad, j, &x, eps, 0);
    if (std::fabs(x.i) <= 2.0 * eps * std::fabs(x.r)) x.i = 0.0;
    roots[j] = x;
    FCOMPLEX b = ad[j];
    for (int jj = j - 1; jj >= 0; --jj) {
      FCOMPLEX c = ad[jj];
      ad[jj] = b;
      b = Cadd(Cmul(x, b), c);
    }
  }
  if (polish)
    for (int j = 1; j <= m; ++j) laguer(a, m, &roots[j], eps, 1);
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

double stress_factor(double r) { return 1.0 / std::sqrt(2.0 * CRK_PI * r); }

// Sum of the three terms, formed as term 0 plus (term 1 plus term 2).
FCOMPLEX sum3(const FCOMPLEX t[3]) { return Cadd(t[0], Cadd(t[1], t[2])); }

}  // namespace

void AssembleIsotropicStressMtx(double r, double theta, double mtx[5][3]) {
  clear_stress(mtx);
  double F = stress_factor(r);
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
  mtx[0][1] = mtx[1][0] = -(imA[0][0] + imA[1][1]) / 2.0;
  mtx[0][2] = mtx[2][0] = -(imA[2][0] + imA[1][2]) / 2.0;
  mtx[1][2] = mtx[2][1] = -(imA[2][1] + imA[0][2]) / 2.0;
}

void GetMToKMatrix(int sym, const double S[6][6], const double Sp[6][6],
                   const FCOMPLEX mu[3], const FCOMPLEX p[3][3],
                   const FCOMPLEX N_inv[3][3], double MtoK[3][3]) {
  if (sym == 0) {
    double E = 1.0 / S[0][0];
    double nu = -S[0][1] * E;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) MtoK[i][j] = 0.0;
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
    int zero = -1;
    for (int k = 0; k < 3; ++k)
      if (xi[k] == 0) zero = k;
    if (zero < 0) {
      double sum = x[0] * xi[0] + x[1] * xi[1] + x[2] * xi[2] - 2.0;
      double prod = f[0] * f[1] * f[2];
      shape[n] = prod * sum / 8.0;
      for (int k = 0; k < 3; ++k) {
        double others = f[(k + 1) % 3] * f[(k + 2) % 3];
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
  CrossProd(jacob[0], jacob[1], jacob[2]);
  const double origin[3] = {0.0, 0.0, 0.0};
  *jac_det = SegLength(origin, jacob[2]);
  Invert3x3(jacob, jac_inv);
}

void GlobalDeriv(int num_nodes, const double derivs_wrt_rst[][3],
                 const double inv_jac[3][3], double derivs_wrt_xyz[][3]) {
  for (int k = 0; k < num_nodes; ++k)
    for (int j = 0; j < 3; ++j)
      derivs_wrt_xyz[k][j] = inv_jac[j][0] * derivs_wrt_rst[k][0] +
                             inv_jac[j][1] * derivs_wrt_rst[k][1] +
                             inv_jac[j][2] * derivs_wrt_rst[k][2];
}

void GlobalDerivSurf(int num_nodes, const double derivs_wrt_rst[][2],
                     const double inv_jac[3][3], double derivs_wrt_xyz[][3]) {
  for (int k = 0; k < num_nodes; ++k)
    for (int j = 0; j < 3; ++j)
      derivs_wrt_xyz[k][j] = inv_jac[j][0] * derivs_wrt_rst[k][0] +
                             inv_jac[j][1] * derivs_wrt_rst[k][1];
}

void Normalize(double vec[3]) {
  double len = std::sqrt(vec[0] * vec[0] + vec[1] * vec[1] + vec[2] * vec[2]);
  if (len == 0.0) return;
  for (int k = 0; k < 3; ++k) vec[k] /= len;
}

void CrossProd(const double x[3], const double y[3], double z[3]) {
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
