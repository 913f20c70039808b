/*
 * Checks the elastic fields near a crack front from the bottom up: the symmetry class of a
 * compliance matrix, the complex roots that go with it, and the displacement and stress matrices
 * built from those. The matrices have one column per factor K_I, K_II, K_III, so a field is the
 * matrix times the vector of factors. Isotropic results are compared with the Williams fields. The
 * other classes are held to elasticity itself: strain equals compliance times stress, the faces
 * carry no traction, and the stresses ahead of the front are normalised.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CrkObj/MIntegral.h"
#include "materials.h"
#include "support/williams_field.h"

namespace {

using crk_test::NearTip;

// Class 0 is isotropic, class 1 has the plane normal to z as a symmetry plane, and class 2 is the
// rest. The first angle turns about z, which mixes x and y alone and so keeps class 1. The second
// turns about x, which couples in-plane and out-of-plane terms and gives class 2, unless the
// material is isotropic.
TEST(NearTip, SymmetryClasses) {
  const crk_test::Ortho iso = crk_test::isotropic(200000.0, 0.3);
  crk_test::Ortho e2 = iso;
  e2.E[1] = 1.1 * iso.E[0];
  crk_test::Ortho e23 = iso;  // transversely different: E2 != E3
  e23.E[1] = 1.3 * iso.E[0];
  struct Case {
    const char* what;
    crk_test::Ortho m;
    double angles[3];
    bool plane_strain;
    int want;
  } cases[] = {
      {"isotropic", iso, {0, 0, 0}, false, 0},
      {"isotropic in a turned frame", iso, {30, -20, 75}, false, 0},
      {"isotropic plane strain", iso, {0, 0, 0}, true, 0},
      {"E2 = 1.1 E1", e2, {0, 0, 0}, false, 1},
      {"E2 = 1.1 E1 plane strain", e2, {0, 0, 0}, true, 1},
      {"E2 != E3 turned about z", e23, {30, 0, 0}, false, 1},
      {"E2 != E3 turned 30 degrees about x", e23, {0, 30, 0}, false, 2},
      {"fibre turned freely", crk_test::fibre(), {20, 35, -15}, false, 2},
  };
  for (const auto& c : cases) {
    double S[6][6], Sp[6][6];
    crk_test::compliance(c.m, c.angles, S);
    ComputePlaneStrainCompliance(S, Sp);
    EXPECT_EQ(DetermineSymmetryPlanes(c.plane_strain ? Sp : S), c.want) << c.what;
  }
}

// Coefficients (constant term first) of the monic polynomial with the roots.
std::vector<FCOMPLEX> from_roots(const std::vector<FCOMPLEX>& roots) {
  // Multiplies by (x - z) for one root at a time: a[j] moves up to power j + 1, and -z * a[j]
  // stays at power j. For roots 1 and 2 the list goes {1}, {-1, 1}, {2, -3, 1}, which is x^2 - 3x
  // + 2.
  std::vector<FCOMPLEX> a = {Complex(1.0, 0.0)};
  for (FCOMPLEX z : roots) {
    std::vector<FCOMPLEX> next(a.size() + 1, Complex(0.0, 0.0));
    for (size_t j = 0; j < a.size(); ++j) {
      next[j + 1] = Cadd(next[j + 1], a[j]);
      next[j] = Csub(next[j], Cmul(z, a[j]));
    }
    a = next;
  }
  return a;
}

TEST(NearTip, PolynomialRootsInAscendingRealPart) {
  // x^2 + 1: equal real parts keep the order found.
  {
    const FCOMPLEX a[3] = {Complex(1, 0), Complex(0, 0), Complex(1, 0)};
    // zroots stores its roots from index 1, so two roots need three entries.
    FCOMPLEX roots[3];
    zroots(a, 2, roots, 0);
    EXPECT_NEAR(roots[1].r, 0.0, 1e-12);
    EXPECT_NEAR(roots[1].i, -1.0, 1e-12);
    EXPECT_NEAR(roots[2].r, 0.0, 1e-12);
    EXPECT_NEAR(roots[2].i, 1.0, 1e-12);
  }
  struct Case {
    const char* what;
    std::vector<FCOMPLEX> sorted;
    int polish;
  } cases[] = {
      {"real cubic", {Complex(-3, 0), Complex(1, 0), Complex(2, 0)}, 0},
      {"conjugate pairs",
       {Complex(-1.5, -0.5), Complex(-1.5, 0.5), Complex(0.2, -2), Complex(0.2, 2),
        Complex(0.9, -0.7), Complex(0.9, 0.7)},
       0},
      {"complex coefficients, polished",
       {Complex(-4, 1), Complex(-0.5, 3), Complex(1, -2), Complex(6, 0.25)},
       1},
  };
  for (const auto& c : cases) {
    std::vector<FCOMPLEX> a = from_roots(c.sorted);
    int m = int(c.sorted.size());
    std::vector<FCOMPLEX> roots(m + 1, Complex(7, 7));
    zroots(a.data(), m, roots.data(), c.polish);
    EXPECT_EQ(roots[0].r, 7.0) << c.what << ": entry 0 is not a root";
    // Every root found (polishing sharpens them), in ascending real part;
    // the members of a conjugate pair may come in either order.
    const double tol = c.polish ? 1e-9 : 1e-6;
    // The nearest root is searched for because a conjugate pair may be swapped. The real parts can
    // still be compared place by place, since both members of a pair share theirs. Expected root k
    // sits at roots[k + 1].
    for (int k = 0; k < m; ++k) {
      double best = 1e300;
      for (int j = 1; j <= m; ++j)
        best = std::fmin(best, Cabs(Csub(roots[j], c.sorted[k])));
      EXPECT_LT(best, tol) << c.what << " root " << k;
      EXPECT_NEAR(roots[k + 1].r, c.sorted[k].r, tol) << c.what << " root " << k;
    }
  }
}

TEST(NearTip, BValuesAreExactlyIOnTheCrackFaces) {
  const FCOMPLEX mu[3] = {Complex(0.4, 1.3), Complex(-0.7, 0.6), Complex(0, 2.5)};
  // The comparison is exact on purpose. The sine of a rounded pi is not zero, so plain evaluation
  // of sqrt(cos theta + mu sin theta) would leave a small real part, and at -pi, with mu in the
  // upper half plane, the principal root would come out near -i instead of i.
  for (double theta : {CRK_PI, -CRK_PI}) {
    FCOMPLEX b[3];
    ComputeBs(mu, theta, b);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(b[k].r, 0.0) << theta;
      EXPECT_EQ(b[k].i, 1.0) << theta;
    }
  }
  // Straight up: b = sqrt(mu); straight ahead: b = 1.
  FCOMPLEX b[3];
  ComputeBs(mu, CRK_PI / 2.0, b);
  for (int k = 0; k < 3; ++k) {
    FCOMPLEX w = Csqrt(mu[k]);
    EXPECT_DOUBLE_EQ(b[k].r, w.r);
    EXPECT_DOUBLE_EQ(b[k].i, w.i);
  }
  ComputeBs(mu, 0.0, b);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(b[k].r, 1.0);
    EXPECT_EQ(b[k].i, 0.0);
  }
}

// l4(mu) of the in-plane characteristic equation.
FCOMPLEX l4(const double S[6][6], FCOMPLEX mu) {
  // Constant term first, with index 3 of S being the xy shear. The loop below is Horner's scheme,
  // starting from the quartic coefficient S[0][0].
  const double c[5] = {S[1][1], -2 * S[1][3], 2 * S[0][1] + S[3][3], -2 * S[0][3],
                       S[0][0]};
  FCOMPLEX v = Complex(c[4], 0);
  for (int j = 3; j >= 0; --j) v = RCadd(c[j], Cmul(v, mu));
  return v;
}

TEST(NearTip, RootsOfAnOrthotropicMaterialAlignedWithTheFront) {
  const double none[3] = {0, 0, 0};
  double S[6][6];
  crk_test::compliance(crk_test::fibre(), none, S);
  ASSERT_EQ(DetermineSymmetryPlanes(S), 1);
  FCOMPLEX mu[3];
  ComputeMusSymZ(S, mu);
  EXPECT_NEAR(mu[2].r, 0.0, 1e-9);
  // With no coupling to the in-plane terms, the out-of-plane root solves S[5][5] mu^2 + S[4][4] =
  // 0, so it is purely imaginary. It is kept in the last place, outside the ordering of the two
  // in-plane roots.
  EXPECT_NEAR(mu[2].i, std::sqrt(S[4][4] / S[5][5]), 1e-9);
  for (int k = 0; k < 2; ++k) {
    EXPECT_GT(mu[k].i, 0.0);
    // The residual is measured against the leading coefficient, because compliances are tiny
    // numbers and a fixed bound would pass almost anything.
    EXPECT_LE(Cabs(l4(S, mu[k])), 1e-8 * S[0][0]) << k;
  }
  EXPECT_GT(std::fabs(mu[0].i - mu[1].i), 0.1) << "two distinct in-plane roots";
  EXPECT_GE(mu[0].r, mu[1].r);

  // The sextic of the general class holds the same three roots here.
  FCOMPLEX all[3];
  // The general solver orders by real part over the three roots together, so its places need not
  // match those of ComputeMusSymZ, and each root is looked up by distance.
  ComputeMus(S, all);
  for (int k = 0; k < 3; ++k) {
    double best = 1e300;
    for (int j = 0; j < 3; ++j) best = std::fmin(best, Cabs(Csub(all[j], mu[k])));
    EXPECT_LT(best, 1e-6) << "root " << k;
  }
}

TEST(NearTip, GeneralRootsAreOrderedUpperHalfPlaneRoots) {
  crk_test::NearTip f(crk_test::fibre(), crk_test::kClassCases[2].angles);
  ASSERT_EQ(f.cls, 2);
  for (int k = 0; k < 3; ++k) EXPECT_GT(f.mu[k].i, 0.0) << k;
  EXPECT_GE(f.mu[0].r, f.mu[1].r);
  EXPECT_GE(f.mu[1].r, f.mu[2].r);
  // N times its inverse is the identity.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      FCOMPLEX sum = Complex(0, 0);
      for (int k = 0; k < 3; ++k) {
        // Column k of N is (1, -mu[k], -lamb[k]). Two roots with equal mu and lamb would give
        // equal columns and a singular N, which is why the inverse depends on distinct roots.
        FCOMPLEX n = i == 0 ? Complex(1, 0)
                            : RCmul(-1.0, i == 1 ? f.mu[k] : f.lamb[k]);
        sum = Cadd(sum, Cmul(n, f.N_inv[k][j]));
      }
      EXPECT_NEAR(sum.r, i == j ? 1.0 : 0.0, 1e-9) << i << "," << j;
      EXPECT_NEAR(sum.i, 0.0, 1e-9) << i << "," << j;
    }
}

TEST(NearTip, IsotropicDisplacementsOnTheUpperFace) {
  const double E = 200000.0, nu = 0.3, G = E / (2 * (1 + nu)), r = 0.04;
  double S[6][6], mtx[3][3];
  crk_test::compliance(crk_test::isotropic(E, nu), S);
  AssembleIsotropicDispMtx(r, CRK_PI, S, mtx);
  // At theta = pi the plane-strain opening per unit K_I is 2(1 - nu) sqrt(r / 2 pi) / G. Here G =
  // 76923, so it is about 1.45e-6. K_II gives the same amount as sliding along x, hence the equal
  // entries [1][0] and [0][1].
  double opening = 2 * (1 - nu) * std::sqrt(r / (2 * CRK_PI)) / G;
  EXPECT_NEAR(mtx[1][0], opening, 1e-12 * opening);
  EXPECT_NEAR(mtx[0][1], opening, 1e-12 * opening);
  EXPECT_NEAR(mtx[2][2], std::sqrt(2 * r / CRK_PI) / G, 1e-12 * opening);
  EXPECT_NEAR(mtx[0][0], 0.0, 1e-12 * opening);
  EXPECT_NEAR(mtx[1][1], 0.0, 1e-12 * opening);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(mtx[k][2], 0.0);
    EXPECT_EQ(mtx[2][k], 0.0);
  }
}

TEST(NearTip, IsotropicDisplacementsAreTheWilliamsField) {
  const double E = 70000.0, nu = 0.33, r = 0.3;
  double S[6][6], mtx[3][3];
  crk_test::compliance(crk_test::isotropic(E, nu), S);
  // A nonzero K_II keeps u[0] away from zero at theta = +-pi, where the K_I part of u_x vanishes.
  // The tolerance below is scaled by u[0] and relies on that.
  const double K[3] = {30.0, -12.0, 7.5};
  for (double theta : {-CRK_PI, -2.0, -0.4, 0.0, 0.9, 2.2, CRK_PI}) {
    AssembleIsotropicDispMtx(r, theta, S, mtx);
    double u[3];
    kt::williams_displacement(E, nu, K, r, theta, u);
    for (int i = 0; i < 3; ++i) {
      double v = mtx[i][0] * K[0] + mtx[i][1] * K[1] + mtx[i][2] * K[2];
      EXPECT_NEAR(v, u[i], 1e-9 * std::fabs(u[0]) + 1e-15) << theta << " " << i;
    }
  }
}

// Strains of the displacement field, by central differences in x and y, in
// the order xx, yy, xy, yz, zx, for each unit factor.
void strains(const NearTip& f, double x, double y, double eps[5][3]) {
  // The point must lie further than h from the crack faces: atan2 jumps from pi to -pi across the
  // negative x axis and the displacement jumps with it, so a difference taken across it would be
  // meaningless.
  const double h = 1e-6;
  auto u = [&](double px, double py, double out[3][3]) {
    f.disp(std::hypot(px, py), std::atan2(py, px), out);
  };
  double xp[3][3], xm[3][3], yp[3][3], ym[3][3];
  u(x + h, y, xp);
  u(x - h, y, xm);
  u(x, y + h, yp);
  u(x, y - h, ym);
  for (int j = 0; j < 3; ++j) {
    double dux_dx = (xp[0][j] - xm[0][j]) / (2 * h);
    double duy_dx = (xp[1][j] - xm[1][j]) / (2 * h);
    double duz_dx = (xp[2][j] - xm[2][j]) / (2 * h);
    double dux_dy = (yp[0][j] - ym[0][j]) / (2 * h);
    double duy_dy = (yp[1][j] - ym[1][j]) / (2 * h);
    double duz_dy = (yp[2][j] - ym[2][j]) / (2 * h);
    eps[0][j] = dux_dx;
    eps[1][j] = duy_dy;
    // Engineering shear, the full sum without a factor of one half, to match the shear entries of
    // the compliance. The two strains below have one term each because the field does not vary
    // along z.
    eps[2][j] = dux_dy + duy_dx;
    eps[3][j] = duz_dy;
    eps[4][j] = duz_dx;
  }
}

TEST(NearTip, DisplacementAndStressMatricesObeyTheCompliance) {
  // Strain of the displacement field equals the plane-strain compliance times
  // the stress field, for every class and unit factor.
  const int comp[5] = {0, 1, 3, 4, 5};  // stress rows in compliance order
  for (const auto& c : crk_test::kClassCases) {
    NearTip f(c.m, c.angles);
    ASSERT_EQ(f.cls, c.cls) << c.what;
    const double r = 0.5;
    for (double theta : {0.3, 1.4, 2.6, -0.8, -2.4}) {
      double eps[5][3], sig[5][3];
      strains(f, r * std::cos(theta), r * std::sin(theta), eps);
      f.stress(r, theta, sig);
      // Some strains vanish or nearly so, so the error is judged against the largest strain at
      // this point over the three factors, not entry by entry.
      double scale = 0.0;
      for (auto& row : eps)
        for (double v : row) scale = std::fmax(scale, std::fabs(v));
      for (int j = 0; j < 3; ++j)
        for (int a = 0; a < 5; ++a) {
          double want = 0.0;
          // Compliance index 2, the zz direction, is skipped: its strain is zero and the
          // plane-strain compliance already accounts for its stress. Stress row 2, for example, is
          // xy and uses row 3 of Sp.
          for (int b = 0; b < 5; ++b) want += f.Sp[comp[a]][comp[b]] * sig[b][j];
          EXPECT_NEAR(eps[a][j], want, 1e-6 * scale)
              << c.what << " theta " << theta << " strain " << a << " K" << j;
        }
    }
  }
}

TEST(NearTip, StressMatricesAreNormalisedAheadAndTractionFreeOnTheFaces) {
  for (const auto& c : crk_test::kClassCases) {
    NearTip f(c.m, c.angles);
    const double r = 0.02;
    const double F = 1.0 / std::sqrt(2 * CRK_PI * r);
    double sig[5][3];
    // Ahead of the front: sigma_yy, sigma_xy, sigma_yz are K_I, K_II, K_III
    // over sqrt(2 pi r).
    f.stress(r, 0.0, sig);
    // Rows 1 to 3 are yy, xy and yz. Rows 0 and 4, xx and zx, are left out because the factors do
    // not fix them this way for a general material.
    for (int a = 0; a < 3; ++a)
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(sig[1 + a][j], a == j ? F : 0.0, 1e-9 * F)
            << c.what << " row " << 1 + a << " K" << j;
    for (double theta : {CRK_PI, -CRK_PI}) {
      f.stress(r, theta, sig);
      // The face normal is along y, so these three rows are the traction. Stresses xx and zx act
      // parallel to the face and may be nonzero there.
      for (int a = 1; a <= 3; ++a)
        for (int j = 0; j < 3; ++j)
          EXPECT_NEAR(sig[a][j], 0.0, 1e-9 * F)
              << c.what << " theta " << theta << " row " << a << " K" << j;
    }
  }
}

TEST(NearTip, IsotropicStressMatrixIsTheWilliamsField) {
  const double r = 0.2, nu = 0.3;
  const double K[3] = {10.0, 4.0, -3.0};
  // Leaves out zz, the one component that depends on nu, which explains why
  // AssembleIsotropicStressMtx takes no material.
  const int six[5] = {0, 1, 3, 4, 5};
  for (double theta : {0.0, 0.7, 2.0, -1.1, CRK_PI}) {
    double mtx[5][3], want[6];
    AssembleIsotropicStressMtx(r, theta, mtx);
    kt::williams_stress(nu, K, r, theta, want);
    for (int a = 0; a < 5; ++a)
      EXPECT_NEAR(mtx[a][0] * K[0] + mtx[a][1] * K[1] + mtx[a][2] * K[2],
                  want[six[a]], 1e-9 * 10.0)
          << theta << " row " << a;
  }
}

}  // namespace
