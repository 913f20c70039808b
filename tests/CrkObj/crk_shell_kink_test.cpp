// The kink angle of a shell crack tip with the T-stress term and the
// direction-dependent toughness.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CrkObj/crk_shell.h"
#include "Utl/utl_echo.h"

namespace {

std::string echoed(float* out, int* r, double KI, double KII, double T, double KIc1 = 1.0,
                   double KIc2 = 1.0, double n = 2.0) {
  print_echo = 1;
  echo_file = nullptr;
  testing::internal::CaptureStdout();
  *r = ShellCrkKinkAngle(KI, KII, T, 0.01, KIc1, KIc2, n, 0.0, out);
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

TEST(ShellCrkAngle, MaximumTangentialStressWithTStress) {
  struct Case {
    double KII, T, deg;
  } cases[] = {
      {1.0, 0.0, -53.13},  // 2 atan(-1/2)
      {-1.0, 0.0, 53.13},  // 2 atan(1/2)
      {0.5, 0.0, -40.21},  // 2 atan((1 - sqrt 3) / 2)
      {1.0, -5.0, -24.81},
      {1.0, 5.0, -73.77},
      {0.0, 2.0, 46.61},  // the straight path is not the maximum
      {0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "KII " << c.KII << " T " << c.T);
    float out = 999.0f;
    int r = -1;
    echoed(&out, &r, 1.0, c.KII, c.T);
    ASSERT_EQ(r, 1);
    EXPECT_NEAR(out, c.deg, 0.1);
  }
  // Closed forms of the classical criterion.
  float out = 0;
  int r = 0;
  echoed(&out, &r, 1.0, 1.0, 0.0);
  EXPECT_NEAR(out, 2.0 * std::atan(-0.5) * 180.0 / M_PI, 0.05);
  echoed(&out, &r, 1.0, 0.5, 0.0);
  EXPECT_NEAR(out, 2.0 * std::atan((1.0 - std::sqrt(3.0)) / 2.0) * 180.0 / M_PI, 0.05);
}

TEST(ShellCrkAngle, MissingToughnessTakenIsotropic) {
  float iso = 0, out = 0;
  int r = 0;
  echoed(&iso, &r, 1.0, 1.0, -5.0);
  ASSERT_EQ(r, 1);
  for (double KIc2 : {0.0, 3.0, 0.5}) {
    SCOPED_TRACE(KIc2);
    const std::string text = echoed(&out, &r, 1.0, 1.0, -5.0, 0.0, KIc2, 7.0);
    ASSERT_EQ(r, 1);
    EXPECT_NE(text.find("Fracture Orthotropy <= 0.0, assuming KIc_ratio = 1 \n"), std::string::npos)
        << text;
    EXPECT_LT(text.find("Fracture Orthotropy"), text.find("Material Angle: 0  degrees \n"));
    EXPECT_FLOAT_EQ(out, iso);
  }
}

TEST(ShellCrkAngle, OrthotropicToughnessTurnsThePath) {
  // A crack along the material axis: a pure mode I crack still goes
  // straight by symmetry, a mixed-mode one leaves the isotropic angle.
  float out = 1, iso = 0;
  int r = 0;
  echoed(&out, &r, 1.0, 0.0, 0.0, 1.0, 2.0, 2.0);
  ASSERT_EQ(r, 1);
  EXPECT_NEAR(out, 0.0, 1e-6);
  echoed(&iso, &r, 1.0, 0.3, 0.0);
  ASSERT_EQ(r, 1);
  echoed(&out, &r, 1.0, 0.3, 0.0, 1.0, 0.5, 2.0);
  ASSERT_EQ(r, 1);
  EXPECT_NE(out, iso);
}

TEST(ShellCrkAngle, NegativeKIRefused) {
  float out = 12.5f;
  int r = -1;
  echoed(&out, &r, -1.0, 0.5, 0.0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(out, 12.5f);
}

TEST(ShellCrkAngle, CriterionFunction) {
  // Isotropic (c = 0): [(3 cos t - 1) a + sin t] / (2 cos t sin(t/2)).
  const double t = -0.7, a = 0.4;
  const double want = ((3 * std::cos(t) - 1) * a + std::sin(t)) / (2 * std::cos(t) * std::sin(t / 2));
  EXPECT_NEAR(Eval_TB(a, 0.3, t, 0.0, 2.0), want, 1e-12);
}

}  // namespace
