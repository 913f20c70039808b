/*
 * Checks the crack growth laws one call at a time: the FNK rate with its threshold and toughness,
 * the Paris and Sinh rates, Willenborg retardation and the plotted FNK curve. The expected values
 * are fixed figures or formulas written out beside the call. Unit codes 0 to 3 select ksi-in,
 * psi-in, MPa-mm and MPa-m, and the FNK and Willenborg calls hand their results back through
 * pointers. Willenborg also keeps state between calls in the length its caller passes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Ftg/ftg_law.h"
#include "ftg_fixtures.h"

namespace {

using ftgt::metric_props;
using ftgt::us_props;

TEST(FtgLaw, FNKRateThresholdAndToughnessInEveryUnitSystem) {
  _FtgFNKPropsRec us = us_props();
  double r, th, kc;
  FtgFNKGrowthRate(20, 1, 0.1, 1, 0, 0, &us, &r);
  ThresholdDK(1, 0.1, 0, &us, &th);
  CritToughness(1, 0, 0, &us, &kc);
  EXPECT_NEAR(r, 2.970529e-06, 2.970529e-06 * 1e-6);
  EXPECT_NEAR(th, 7.44951, 1e-5);
  EXPECT_DOUBLE_EQ(kc, 32.0);

  // psi-in: the same physical range gives the same rate, threshold and
  // toughness in psi.
  double rp, thp, kcp;
  // The same ksi record serves the psi call, so the law itself must scale its constants: 20000 psi
  // is 20 ksi, and the rate in inches stays equal.
  FtgFNKGrowthRate(20000, 1, 0.1, 1, 1, 0, &us, &rp);
  ThresholdDK(1, 0.1, 1, &us, &thp);
  CritToughness(1, 1, 0, &us, &kcp);
  EXPECT_NEAR(rp, r, r * 1e-12);
  EXPECT_NEAR(thp, 7449.51, 1e-2);
  EXPECT_DOUBLE_EQ(kcp, 32000.0);

  // MPa-m gives the MPa-mm rate divided by 1000 for the same crack.
  _FtgFNKPropsRec m = metric_props();
  double r2, r3;
  FtgFNKGrowthRate(600, 25.4, 0.1, 25.4, 2, 0, &m, &r2);
  // One MPa root mm is 0.0316228 MPa root m, the root of 0.001, and 25.4 mm is 0.0254 m.
  FtgFNKGrowthRate(600 * 0.0316228, 0.0254, 0.1, 0.0254, 3, 0, &m, &r3);
  EXPECT_GT(r2, 0.0);
  EXPECT_NEAR(r3, r2 / 1000.0, r2 / 1000.0 * 1e-5);
}

TEST(FtgLaw, FNKRateIsZeroAtTheThresholdAndAboveTheToughness) {
  _FtgFNKPropsRec us = us_props();
  double th, r = 1;
  ThresholdDK(1, 0.1, 0, &us, &th);
  FtgFNKGrowthRate(th, 1, 0.1, 1, 0, 0, &us, &r);
  EXPECT_EQ(r, 0.0);
  FtgFNKGrowthRate(th * 1.0001, 1, 0.1, 1, 0, 0, &us, &r);
  EXPECT_GT(r, 0.0);
  FtgFNKGrowthRate(-5, 1, 0.1, 1, 0, 0, &us, &r);
  EXPECT_EQ(r, 0.0);

  testing::internal::CaptureStdout();
  // At R = 0.1 a range of 40 means Kmax = 40 / 0.9 = 44.4, above the toughness 32. The rate is
  // then 0, not infinite.
  FtgFNKGrowthRate(40, 1, 0.1, 1, 0, 0, &us, &r);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "delta K exceeds K_c - dadN not computed\n");
  EXPECT_EQ(r, 0.0);
}

TEST(FtgLaw, ThresholdStaysConstantAboveTheClosureRatio) {
  _FtgFNKPropsRec us = us_props();
  double at, above, below;
  ThresholdDK(1, 0.7, 0, &us, &at);
  ThresholdDK(1, 0.9, 0, &us, &above);
  ThresholdDK(1, 0.5, 0, &us, &below);
  EXPECT_DOUBLE_EQ(at, above);
  EXPECT_GT(below, at);
  // Above 0.7 the ratio is held there, so atan(1 - R) stays atan(0.3) and the threshold is 2.963.
  EXPECT_NEAR(at, 8 * 4 / M_PI * std::atan(0.3) * std::sqrt(1 / 1.004), 1e-12);
}

TEST(FtgLaw, ToughnessRisesForThinSectionsOnlyInPlaneStress) {
  _FtgFNKPropsRec us = us_props();
  double thick0, thin0, thin1, thinner1;
  CritToughness(0.1, 0, 0, &us, &thin0);
  CritToughness(5.0, 0, 0, &us, &thick0);
  CritToughness(0.1, 0, 1, &us, &thin1);
  CritToughness(1e-6, 0, 1, &us, &thinner1);
  EXPECT_DOUBLE_EQ(thin0, 32.0);
  EXPECT_DOUBLE_EQ(thick0, 32.0);
  EXPECT_NEAR(thin1, 47.8453, 1e-4);
  // The thin limit is 48; at thickness 0.1 the gain has already dropped slightly, to 47.8453.
  EXPECT_NEAR(thinner1, 32.0 * 1.5, 1e-6);
}

TEST(FtgLaw, ClosureNeverBelowRForPositiveRatiosAndLinearBelowZero) {
  // With a constraint giving a closure function below R the rate must
  // follow f = R, i.e. (1 - f)^n / (1 - R)^n = 1.
  _FtgFNKPropsRec p = us_props();
  // Zero exponents p and q remove the threshold and toughness factors. The tiny DK_0 and huge K_Ic
  // keep the cut-offs away, since Kmax reaches 10 / 0.05 = 200.
  p.p = 0;
  p.q = 0;
  p.DK_0 = 1e-6;
  p.K_Ic = 1e6;
  double r;
  FtgFNKGrowthRate(10, 1, 0.95, 1, 0, 0, &p, &r);
  EXPECT_NEAR(r, p.C * std::pow(10.0, p.n), 1e-20);
  // R < 0: f = A0 + A1 R.
  double al = 2.5, S = 0.3;
  double A0 = (0.825 - 0.34 * al + 0.05 * al * al) * std::pow(std::cos(M_PI / 2 * S), 1 / al);
  double A1 = (0.415 - 0.071 * al) * S;
  // Here f = 0.2745 - 0.0713 = 0.203, so a range of 10 acts as 0.797 * 10 / 2 = 3.98.
  double f = A0 + A1 * -1.0;
  FtgFNKGrowthRate(10, 1, -1.0, 1, 0, 0, &p, &r);
  EXPECT_NEAR(r, p.C * std::pow((1 - f) * 10 / 2.0, p.n), 1e-18);
}

TEST(FtgLaw, ParisAndSinhRates) {
  _FtgParisDataRec pr{};
  pr.C = 1e-9f;
  pr.n = 3;
  EXPECT_NEAR(FtgParisRate(&pr, 20), 8e-6, 1e-12);
  _FtgSinhDataRec s{};
  s.A = 0.5f;
  s.B = 2.0f;
  s.C = -1.0f;
  s.D = -6.0f;
  EXPECT_NEAR(FtgSinhRate(&s, 10), 1e-6, 1e-15);  // log10 10 + C = 0
  EXPECT_NEAR(FtgSinhRate(&s, 100), std::pow(10.0, -6 + 0.5 * std::sinh(2.0)), 1e-12);
}

TEST(FtgLaw, WillenborgAfterAnOverload) {
  struct Case {
    const char* what;
    double K_ol, dx_frac, Kmax, Kmin, dK, R;
  } cases[] = {
      {"just after the overload", 30, 0.0, 20, 2, 10, 0},
      {"halfway through the zone", 30, 0.5, 20, 2, 18, 0.04188},
      {"overload ratio 2.5", 50, 0.0, 20, 2, 0, 1},
  };
  const double ys = 58, a = 1.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double a_rec = 0, dK, R;
    FtgWillenborg(c.K_ol, 0, a, ys, 0, &a_rec, &dK, &R);
    double r_ol = (c.K_ol / ys) * (c.K_ol / ys) / (6 * M_PI);
    EXPECT_NEAR(a_rec, a + r_ol, 1e-12);
    EXPECT_DOUBLE_EQ(dK, c.K_ol);
    // Halfway through, 30 sqrt(0.5) - 20 = 1.213 comes off both ends: 18.787 and 0.787, range 18,
    // R 0.0419. Just after the overload 10 comes off, and the negative minimum counts as 0.
    FtgWillenborg(c.Kmax, c.Kmin, a + c.dx_frac * r_ol, ys, 0, &a_rec, &dK, &R);
    EXPECT_NEAR(dK, c.dK, 1e-9);
    EXPECT_NEAR(R, c.R, 1e-5);
  }
  // No overload: the zone follows the crack and nothing is reduced; plane
  // stress has the larger zone.
  double a_rec = 0, dK, R;
  FtgWillenborg(20, 2, 1, ys, 0, &a_rec, &dK, &R);
  EXPECT_DOUBLE_EQ(dK, 18);
  EXPECT_NEAR(R, 0.1, 1e-12);
  EXPECT_NEAR(a_rec, 1.0063082, 1e-7);
  a_rec = 0;
  FtgWillenborg(20, 2, 1, ys, 1, &a_rec, &dK, &R);
  EXPECT_NEAR(a_rec - 1, (20 / ys) * (20 / ys) / (2 * M_PI), 1e-12);
}

TEST(FtgLaw, FNKCurveAndAxisLimits) {
  _FtgFNKPropsRec us = us_props();
  float x[101], y[101];
  int n = 0;
  FtgFNKData(&us, 0, 0.0, 1.0, 1e-9, 1e-4, x, y, &n);
  ASSERT_EQ(n, 101);
  EXPECT_NEAR(x[0], 7.98405, 1e-4);
  EXPECT_FLOAT_EQ(y[0], 1e-9f);
  EXPECT_NEAR(x[100], 38.0574, 1e-3);
  EXPECT_FLOAT_EQ(y[100], 1e-4f);
  for (int k = 1; k < 100; ++k) {
    EXPECT_GT(x[k], x[k - 1]);
    EXPECT_GT(y[k], 0.0f);
    // The first point carries the lower axis limit 1e-9 instead of the law's rate, so rising rates
    // are required only from the second point on.
    if (k > 1) {
      EXPECT_GT(y[k], y[k - 1]);
    }
  }
  struct Case {
    double R;
    float x0, y0, x1, y1;
  } cases[] = {{0.0, 7.98405f, 1e-9f, 38.0574f, 1e-4f}, {0.7, 2.96283f, 1e-9f, 11.4172f, 1e-5f}};
  // The right end scales with 1 - R: 0.3 * 38.0574 = 11.4172.
  for (const Case& c : cases) {
    float x0, y0, x1, y1;
    FtgFNKLimits(&us, 0, c.R, 1.0, &x0, &y0, &x1, &y1);
    EXPECT_NEAR(x0, c.x0, 1e-4) << c.R;
    EXPECT_FLOAT_EQ(y0, c.y0) << c.R;
    EXPECT_NEAR(x1, c.x1, 1e-3) << c.R;
    EXPECT_FLOAT_EQ(y1, c.y1) << c.R;
  }
}

}  // namespace
