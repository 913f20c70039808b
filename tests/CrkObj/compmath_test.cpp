/*
 * Checks the complex number helpers and then the 6 by 6 compliance and stiffness matrices of
 * orthotropic materials. Expected values come from hand-worked numbers, closed forms or a second
 * route, such as multiplying a matrix by its inverse or turning it back again. Angles in degrees
 * go through FindTransformationMatrix to a 3 by 3 rotation, which the matrix routines take
 * together with the moduli, Poisson ratios and shear moduli. Tolerances are mostly scaled to the
 * size of the entries, because compliances are tiny.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CrkObj/CompMath.h"
#include "Utl/utl_echo.h"
#include "materials.h"
#include "support/echo_state.h"

namespace {

using crk_test::Ortho;

// The root has a real part of at least zero: 3 + 4i gives 2 + i, since (2 + i) squared is 4 - 1 +
// 4i. On the negative axis the sign of a zero imaginary part must not matter: -1 - 0i still gives
// +i, where the standard csqrt gives -i.
TEST(CompMath, SquareRootIsPrincipalAndExactOnTheNegativeAxis) {
  struct Case {
    double re, im, want_re, want_im;
  } cases[] = {
      {-1.0, 0.0, 0.0, 1.0},   {-1.0, -0.0, 0.0, 1.0}, {0.0, 0.0, 0.0, 0.0},
      {-4.0, 0.0, 0.0, 2.0},   {4.0, 0.0, 2.0, 0.0},   {3.0, 4.0, 2.0, 1.0},
      {-3.0, -4.0, 1.0, -2.0}, {-3.0, 4.0, 1.0, 2.0},  {0.0, -2.0, 1.0, -1.0},
  };
  for (const auto& c : cases) {
    FCOMPLEX w = Csqrt(Complex(c.re, c.im));
    EXPECT_DOUBLE_EQ(w.r, c.want_re) << c.re << " " << c.im;
    EXPECT_DOUBLE_EQ(w.i, c.want_im) << c.re << " " << c.im;
  }
  // The near-tip code needs these exactly.
  for (double im : {0.0, -0.0}) {
    // Compared with EXPECT_EQ because a real part of 1e-17 would pass a tolerance but is not zero.
    // A negative zero would still pass, as it equals 0.0.
    FCOMPLEX w = Csqrt(Complex(-1.0, im));
    EXPECT_EQ(w.r, 0.0);
    EXPECT_EQ(w.i, 1.0);
  }
  FCOMPLEX z = Csqrt(Complex(0.0, 0.0));
  EXPECT_EQ(z.r, 0.0);
  EXPECT_EQ(z.i, 0.0);
  // Any value: the root squares back and lies in the right half plane.
  const double zs[][2] = {{0.3, -7.1}, {-2.5, 1e-9}, {1e-12, 5.0}, {-9.0, -3.0}};
  for (const auto& z : zs) {
    FCOMPLEX w = Csqrt(Complex(z[0], z[1]));
    FCOMPLEX sq = Cmul(w, w);
    // Rounding in w * w grows with the modulus and not with each part, so the tolerance uses Cabs.
    // For 1e-12 + 5i the real part alone would be far too strict a scale.
    EXPECT_NEAR(sq.r, z[0], 1e-12 * Cabs(Complex(z[0], z[1])));
    EXPECT_NEAR(sq.i, z[1], 1e-12 * Cabs(Complex(z[0], z[1])));
    EXPECT_GE(w.r, 0.0);
  }
}

TEST(CompMath, ModulusDoesNotOverflowOrUnderflow) {
  // Squaring 3e300 overflows a double and squaring 3e-300 underflows to zero, so the plain square
  // root of re² + im² would give infinity or 0. These rows require the modulus to be scaled first.
  struct Case {
    double re, im, want;
  } cases[] = {
      {3.0, 4.0, 5.0},          {3e300, 4e300, 5e300},   {-3e-300, 4e-300, 5e-300},
      {0.0, -7.0, 7.0},         {-2.0, 0.0, 2.0},        {0.0, 0.0, 0.0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(Cabs(Complex(c.re, c.im)), c.want) << c.re << " " << c.im;
  EXPECT_DOUBLE_EQ(CMag(Complex(3.0, -4.0)), 5.0);
}

TEST(CompMath, DivisionInvertsMultiplicationInBothBranches) {
  // The last two divisors rule out dividing by |b|²: for 1e-200 - 3e-200i it is 1e-399, which
  // underflows to zero, and for the huge one about 2.6e401, which overflows.
  const FCOMPLEX a = Complex(1.5, -2.0);
  // |re| >= |im|, |re| < |im|, purely imaginary, tiny and huge divisors.
  const FCOMPLEX bs[] = {Complex(4.0, 3.0), Complex(3.0, -4.0),
                         Complex(0.0, 2.0), Complex(1e-200, -3e-200),
                         Complex(-5e200, 1e200)};
  for (FCOMPLEX b : bs) {
    FCOMPLEX q = Cdiv(Cmul(a, b), b);
    EXPECT_NEAR(q.r, a.r, 1e-14) << b.r << " " << b.i;
    EXPECT_NEAR(q.i, a.i, 1e-14) << b.r << " " << b.i;
  }
}

TEST(CompMath, RealOperandForms) {
  FCOMPLEX a = Complex(2.0, 3.0);
  FCOMPLEX d = RCsub(5.0, a);
  EXPECT_EQ(d.r, 3.0);
  EXPECT_EQ(d.i, -3.0);  // 5 - (2 + 3i)
  FCOMPLEX s = RCadd(5.0, a);
  EXPECT_EQ(s.r, 7.0);
  EXPECT_EQ(s.i, 3.0);
  FCOMPLEX m = RCmul(-2.0, a);
  EXPECT_EQ(m.r, -4.0);
  EXPECT_EQ(m.i, -6.0);
  EXPECT_EQ(Conjg(a).i, -3.0);
}

using kt::EchoState;

const char* const kEMsg =
    "'E1', 'E2', and 'E3' must be defined for orthotropic properties\n";
const char* const kNuMsg =
    "'nu12', 'nu23', and 'nu13' must be defined for orthotropic properties\n";
const char* const kGMsg =
    "'G12', 'G23', and 'G31' must be defined for orthotropic properties\n";

TEST(Material, MissingConstantsAreRefusedWithOneMessage) {
  EchoState keep;
  // With no echo file set, the message is expected on stdout, where the test captures it.
  echo_file = nullptr;
  const double I[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // The groups are checked in the order E, nu, G, and the first failure ends it: the second row
  // lacks a constant in all three but yields only the E message. Turning the echo off silences the
  // text, not the refusal. NaN compares unequal to zero, so it counts as defined.
  struct Case {
    const char* what;
    Ortho m;
    int echo;
    int want_ok;
    std::string want_out;
  } cases[] = {
      {"nu12 zero", {{1e5, 1e5, 1e5}, {0.0, 0.3, 0.3}, {4e4, 4e4, 4e4}}, 1, 0, kNuMsg},
      {"E1, nu and G zero", {{0.0, 1e5, 1e5}, {0.0, 0.3, 0.3}, {0.0, 4e4, 4e4}}, 1, 0, kEMsg},
      {"G31 zero", {{1e5, 1e5, 1e5}, {0.3, 0.3, 0.3}, {4e4, 4e4, 0.0}}, 1, 0, kGMsg},
      {"E3 zero, echo off", {{1e5, 1e5, 0.0}, {0.3, 0.3, 0.3}, {4e4, 4e4, 4e4}}, 0, 0, ""},
      {"NaN is not missing", {{NAN, 1e5, 1e5}, {0.3, 0.3, 0.3}, {4e4, 4e4, 4e4}}, 1, 1, ""},
  };
  for (const auto& c : cases) {
    print_echo = c.echo;
    // Both builders must refuse the same input with the same text, so each case runs through
    // compliance and then stiffness.
    for (int stiffness = 0; stiffness < 2; ++stiffness) {
      double M[6][6];
      // A marker value that shows whether a refused call wrote to its output.
      for (auto& row : M)
        for (double& v : row) v = 42.0;
      testing::internal::CaptureStdout();
      int ok = stiffness ? OrthotropicStiffnessMatrix(c.m.E, c.m.nu, c.m.G, I, M)
                         : OrthotropicComplianceMatrix(c.m.E, c.m.nu, c.m.G, I, M);
      std::fflush(stdout);
      EXPECT_EQ(testing::internal::GetCapturedStdout(), c.want_out) << c.what;
      EXPECT_EQ(ok, c.want_ok) << c.what;
      if (!c.want_ok) {
        for (auto& row : M)
          for (double v : row) ASSERT_EQ(v, 42.0) << c.what << ": output touched";
      }
    }
  }
}

// Stiffness times compliance, for the same constants and orientation.
void expect_inverse_pair(const Ortho& m, const double angles[3]) {
  double t3[3][3];
  FindTransformationMatrix(angles, t3);
  double S[6][6], C[6][6];
  // A failed ASSERT returns from this helper only; the calling test goes on with its next material
  // or angles.
  ASSERT_EQ(OrthotropicComplianceMatrix(m.E, m.nu, m.G, t3, S), 1);
  ASSERT_EQ(OrthotropicStiffnessMatrix(m.E, m.nu, m.G, t3, C), 1);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      double sum = 0.0;
      // The product is dimensionless whatever the units of the moduli, so one absolute tolerance
      // suits every material.
      for (int k = 0; k < 6; ++k) sum += C[i][k] * S[k][j];
      EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-12)
          << "row " << i << " col " << j << " angles " << angles[0] << ","
          << angles[1] << "," << angles[2];
    }
}

TEST(Material, StiffnessIsTheInverseOfTheCompliance) {
  const double angles[][3] = {{0, 0, 0}, {30, 0, 0}, {17, -48, 121}, {0, 90, 0}};
  for (const auto& a : angles) {
    expect_inverse_pair(crk_test::isotropic(200000.0, 0.3), a);
    expect_inverse_pair(crk_test::fibre(), a);
  }
}

TEST(Material, PlaneStrainReductionOfAnIsotropicCompliance) {
  const double E = 200000.0, nu = 0.3;
  double S[6][6], Sp[6][6];
  crk_test::compliance(crk_test::isotropic(E, nu), S);
  // Holding the z strain at zero gives S'ij = Sij - Si2 * S2j / S22, with indices from 0. Here the
  // diagonal is 1/E - nu²/E = 0.91 / 200000 = 4.55e-6, and the coupling is -nu/E - nu²/E = -0.39 /
  // 200000 = -1.95e-6. Shear has no coupling to z and stays 2(1 + nu)/E.
  ComputePlaneStrainCompliance(S, Sp);
  EXPECT_NEAR(Sp[0][0], (1 - nu * nu) / E, 1e-12 / E);
  EXPECT_NEAR(Sp[1][1], (1 - nu * nu) / E, 1e-12 / E);
  EXPECT_NEAR(Sp[0][1], -nu * (1 + nu) / E, 1e-12 / E);
  EXPECT_NEAR(Sp[3][3], 2 * (1 + nu) / E, 1e-12 / E);
  // The same formula cancels the z row and column entirely: for j = 2 it leaves Si2 - Si2.
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(Sp[2][k], 0.0, 1e-16 / E);
    EXPECT_NEAR(Sp[k][2], 0.0, 1e-16 / E);
  }
}

TEST(Material, OrientationFromAngles) {
  const double zero[3] = {0, 0, 0};
  double t3[3][3];
  FindTransformationMatrix(zero, t3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(t3[i][j], i == j ? 1.0 : 0.0);

  // Any angles: Rz(a) Rx(b) Ry(c), a proper rotation.
  const double a[3] = {25.0, -40.0, 110.0};
  FindTransformationMatrix(a, t3);
  double rad[3];
  for (int k = 0; k < 3; ++k) rad[k] = a[k] * M_PI / 180.0;
  double ca = cos(rad[0]), sa = sin(rad[0]), cb = cos(rad[1]), sb = sin(rad[1]);
  double cc = cos(rad[2]), sc = sin(rad[2]);
  const double Rz[3][3] = {{ca, -sa, 0}, {sa, ca, 0}, {0, 0, 1}};
  const double Rx[3][3] = {{1, 0, 0}, {0, cb, -sb}, {0, sb, cb}};
  const double Ry[3][3] = {{cc, 0, sc}, {0, 1, 0}, {-sc, 0, cc}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double v = 0.0;
      // Builds the reference product independently of the routine. Rotations don't commute, so
      // this pins the order of the three factors as well as the sign of each angle.
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) v += Rz[i][k] * Rx[k][l] * Ry[l][j];
      EXPECT_NEAR(t3[i][j], v, 1e-10);
    }

  // A quarter turn about z puts the material x axis (E1) along global y.
  const Ortho m = crk_test::fibre();
  // The turn sends (1, 0, 0) to (0, 1, 0), so 1/E1 moves to S[1][1] and 1/E2 to S[0][0], while the
  // z entry stays.
  const double quarter[3] = {90.0, 0.0, 0.0};
  double S[6][6];
  crk_test::compliance(m, quarter, S);
  EXPECT_NEAR(S[1][1], 1.0 / m.E[0], 1e-12 / m.E[0]);
  EXPECT_NEAR(S[0][0], 1.0 / m.E[1], 1e-12 / m.E[0]);
  EXPECT_NEAR(S[2][2], 1.0 / m.E[2], 1e-12 / m.E[0]);
}

TEST(Material, RotationsLeaveIsotropyAndTheIdentityAlone) {
  const double I[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double S[6][6], R[6][6];
  // The identity changes nothing, for any material.
  crk_test::compliance(crk_test::fibre(), S);
  // Exact equality is fair here: the factors from the identity are all 0 or 1, so nothing is
  // rounded.
  RotateOrthoComplianceMatrix(I, S, R);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(R[i][j], S[i][j]);
  // S is still a compliance; it serves as plain input, since the identity must leave any matrix
  // unchanged.
  RotateOrthoStiffnessMatrix(I, S, R);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(R[i][j], S[i][j]);

  // An isotropic compliance is the same in every frame.
  const Ortho iso = crk_test::isotropic(200000.0, 0.3);
  crk_test::compliance(iso, S);
  const double angles[][3] = {{30, 0, 0}, {0, 45, 0}, {12, 77, -133}};
  // The entries are around 1/E = 5e-6, so both sides are multiplied by E below. Unscaled, a
  // tolerance of 1e-12 would allow a relative error of about 2e-7.
  for (const auto& a : angles) {
    crk_test::compliance(iso, a, R);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j)
        EXPECT_NEAR(R[i][j] * 200000.0, S[i][j] * 200000.0, 1e-12)
            << i << "," << j;
  }
}

TEST(Material, TurningBackRestoresTheCompliance) {
  const double a[3] = {33.0, -61.0, 14.0};
  double t3[3][3], back[3][3];
  FindTransformationMatrix(a, t3);
  // The inverse of a rotation is its transpose, so swapping the indices gives the turn back
  // without negating angles or reversing their order.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) back[i][j] = t3[j][i];
  double S[6][6], R[6][6], S2[6][6];
  crk_test::compliance(crk_test::fibre(), S);
  RotateOrthoComplianceMatrix(t3, S, R);
  RotateOrthoComplianceMatrix(back, R, S2);
  // The shear entry S[3][3] sets the scale, so the tolerance follows the size of the compliances.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(S2[i][j], S[i][j], 1e-12 * S[3][3]);
  // The turned matrix really differs (the rotation is not a no-op).
  EXPECT_GT(std::fabs(R[0][0] - S[0][0]), 1e-3 * S[1][1]);
}

}  // namespace
