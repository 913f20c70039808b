/*
 * Checks the matrix that turns interaction integrals into stress intensity factors, and its
 * inverse MK, for the three material classes. NearTip builds the roots and matrices of a material,
 * and the tests compare the results with closed isotropic values, with the nearly isotropic limit
 * and with the crack opening of the near-tip field itself. The last test covers the general stress
 * matrix instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CrkObj/MIntegral.h"
#include "materials.h"

namespace {

using crk_test::NearTip;

TEST(MToK, IsotropicValues) {
  const double none[3] = {0, 0, 0};
  NearTip f(crk_test::isotropic(200000.0, 0.3), none);
  ASSERT_EQ(f.cls, 0);
  double MtoK[3][3];
  f.mtok(MtoK);
  // The divisors are 2 * (1 - 0.3^2) = 1.82 for the in-plane modes and 2 * (1 + 0.3) = 2.6 for
  // mode III, which gives G.
  const double want[3] = {200000.0 / 1.82, 200000.0 / 1.82, 200000.0 / 2.6};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(MtoK[i][j], i == j ? want[i] : 0.0, 1e-6) << i << "," << j;
  EXPECT_NEAR(MtoK[0][0], 109890.11, 0.01);
  EXPECT_NEAR(MtoK[2][2], 76923.08, 0.01);
}

TEST(MToK, NearlyIsotropicMaterialsApproachTheIsotropicMatrix) {
  const double E = 200000.0, nu = 0.3, G = E / (2 * (1 + nu));
  const double iso_mk[3] = {2 * (1 - nu * nu) / E, 2 * (1 - nu * nu) / E, 1 / G};
  crk_test::Ortho m = crk_test::isotropic(E, nu);
  // Aligned, this small change gives class 1; tilting the axes against the front gives class 2, so
  // both anisotropic branches are compared with the isotropic limit.
  m.E[1] = 1.001 * E;
  const double none[3] = {0, 0, 0};
  NearTip iso(crk_test::isotropic(E, nu), none);
  double iso_mtok[3][3];
  iso.mtok(iso_mtok);
  struct Case {
    const char* what;
    double angles[3];
    int cls;
  } cases[] = {{"aligned", {0, 0, 0}, 1}, {"turned 30 degrees about x", {0, 30, 0}, 2}};
  for (const auto& c : cases) {
    NearTip f(m, c.angles);
    ASSERT_EQ(f.cls, c.cls) << c.what;
    double MK[3][3];
    if (f.cls == 1)
      AssembleSymZMKMtx(f.mu, f.Sp, MK);
    else
      AssembleGeneralMKMtx(f.p, f.N_inv, MK);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(MK[i][j], i == j ? iso_mk[i] : 0.0, 0.005 * iso_mk[i])
            << c.what << " MK " << i << "," << j;
    double MtoK[3][3];
    f.mtok(MtoK);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(MtoK[i][j], iso_mtok[i][j], 0.005 * iso_mtok[i][i])
            << c.what << " MtoK " << i << "," << j;
  }
}

TEST(MToK, InteractionMatrixIsTheCrackClosureEnergyOfTheNearTipField) {
  // Closing the crack over a short length against the stresses ahead gives
  // J = K^T MK K / 2, so MK = sqrt(2 pi) / 4 times the symmetric part of the
  // opening matrix per sqrt(r) with its first two rows exchanged (tractions
  // on the crack plane are sigma_xy, sigma_yy, sigma_yz).
  for (const auto& c : crk_test::kClassCases) {
    NearTip f(c.m, c.angles);
    // Stops just short of plus and minus pi, so each evaluation stays on its own face.
    const double delta = 1e-7;
    double up[3][3], down[3][3];
    f.disp(1.0, CRK_PI - delta, up);
    f.disp(1.0, -CRK_PI + delta, down);
    double open[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) open[i][j] = up[i][j] - down[i][j];
    const int row[3] = {1, 0, 2};
    double want[3][3];
    // The factor 8 is the 4 above times the 2 from averaging the transposed pair. For the
    // isotropic case want[0][0] is (1 - nu) / G = 0.7 * 1.3e-5 = 9.1e-6.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        want[i][j] = std::sqrt(2 * CRK_PI) / 8 * (open[row[i]][j] + open[row[j]][i]);
    double MtoK[3][3], MK[3][3];
    f.mtok(MtoK);
    Invert3x3(MtoK, MK);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(MK[i][j], want[i][j], 1e-5 * std::fabs(want[i][i]))
            << c.what << " " << i << "," << j;
  }
}

TEST(MToK, GeneralStressMatrixDoesNotReadThePMatrix) {
  const auto& c = crk_test::kClassCases[2];
  NearTip f(c.m, c.angles);
  FCOMPLEX junk[3][3];
  // Huge entries in place of p would upset the result if any of them were used, so exact equality
  // below is a sharp test.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) junk[i][j] = Complex(1e30 * (i + 1), -7.0 * j);
  for (double theta : {0.0, 1.0, -2.5}) {
    FCOMPLEX b[3];
    ComputeBs(f.mu, theta, b);
    double a[5][3], z[5][3];
    AssembleGeneralStressMtx(0.1, b, f.mu, f.lamb, f.p, f.N_inv, a);
    AssembleGeneralStressMtx(0.1, b, f.mu, f.lamb, junk, f.N_inv, z);
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_EQ(a[i][j], z[i][j]) << theta;
  }
}

}  // namespace
