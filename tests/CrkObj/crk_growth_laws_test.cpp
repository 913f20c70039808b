// Growth-direction criteria and extension laws on given factors.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Dgb/dgb_crkgrow.h"
#include "Err/err.h"

namespace {

struct DirCase {
  int model;
  float ki, kii;
  float theta;  // degrees
};

// Kink angles of the criteria for nu 0.3, E 1.
TEST(CrkGrowthCriteria, KinkAnglesOfTheFiveCriteria) {
  const DirCase cases[] = {
      {CRK_DIR_SIGMA_MAX, 1, 0, 0.0f},      {CRK_DIR_SIGMA_MAX, 0, 1, -70.5288f},
      {CRK_DIR_SIGMA_MAX, 0, -1, 70.5288f}, {CRK_DIR_SIGMA_MAX, 1, 1, -53.1301f},
      {CRK_DIR_G_MAX, 0, 1, -75.23f},       {CRK_DIR_G_MAX, 1, 1, -57.33f},
      {CRK_DIR_S_MIN, 0, 1, -82.34f},       {CRK_DIR_S_MIN, 1, 1, -51.91f},
      {CRK_DIR_TIAN, 1, 0, 0.0f},
  };
  for (const DirCase& c : cases) {
    float ki = c.ki, kii = c.kii, kiii = 0.0f, E = 1.0f, nu = 0.3f, theta = 123.0f, ext = 0.0f;
    int status = 0;
    switch (c.model) {
      case CRK_DIR_SIGMA_MAX: status = Crk_MaxCircStress(&ki, &kii, &theta); break;
      case CRK_DIR_G_MAX: status = Crk_MaxGTheta(&ki, &kii, &kiii, &E, &nu, &theta, &ext); break;
      case CRK_DIR_S_MIN: status = Crk_MinSedTheta(&ki, &kii, &kiii, &E, &nu, &theta, &ext); break;
      case CRK_DIR_TIAN: status = Crk_Tian(&nu, &ki, &kii, &kiii, &theta); break;
    }
    EXPECT_EQ(status, 1) << "model " << c.model << " K (" << c.ki << ", " << c.kii << ")";
    EXPECT_NEAR(theta, c.theta, 0.1) << "model " << c.model << " K (" << c.ki << ", " << c.kii
                                     << ")";
  }
}

// The searched angles are the extrema of their functions: a step either
// way does not improve them.
TEST(CrkGrowthCriteria, SearchedAnglesAreExtrema) {
  float ki = 1, kii = 0.6f, kiii = 0.3f, E = 2.0f, nu = 0.25f, theta = 0, g = 0, s = 0;
  ASSERT_EQ(Crk_MaxGTheta(&ki, &kii, &kiii, &E, &nu, &theta, &g), 1);
  EXPECT_NEAR(g, Crk_SifToGTheta(theta, ki, kii, kiii, E, nu), 1e-6);
  EXPECT_GE(g, Crk_SifToGTheta(theta + 0.5f, ki, kii, kiii, E, nu));
  EXPECT_GE(g, Crk_SifToGTheta(theta - 0.5f, ki, kii, kiii, E, nu));
  ASSERT_EQ(Crk_MinSedTheta(&ki, &kii, &kiii, &E, &nu, &theta, &s), 1);
  EXPECT_LE(s, Crk_SifToSedTheta(theta + 0.5f, ki, kii, kiii, E, nu));
  EXPECT_LE(s, Crk_SifToSedTheta(theta - 0.5f, ki, kii, kiii, E, nu));
  // Straight ahead the kinked crack's release rate is the plain one.
  EXPECT_NEAR(Crk_SifToGTheta(0, 1, 0, 0, 1, 0.3f), 1.0, 1e-6);
  EXPECT_EQ(Crk_SifToSedTheta(90, 1, 1, 1, 1, 0.3f), 0.0f);
}

TEST(CrkGrowthCriteria, NegativeModeIFailsTheSearchedCriteria) {
  err_kalv();
  float ki = -1, kii = 0.2f, kiii = 0, E = 1, nu = 0.3f, theta = 5, g = 9;
  EXPECT_EQ(Crk_MaxCircStress(&ki, &kii, &theta), -1);
  EXPECT_EQ(theta, 0.0f);
  EXPECT_EQ(Crk_MaxGTheta(&ki, &kii, &kiii, &E, &nu, &theta, &g), 0);
  EXPECT_EQ(g, 0.0f);
  g = 9;
  EXPECT_EQ(Crk_MinSedTheta(&ki, &kii, &kiii, &E, &nu, &theta, &g), 0);
  EXPECT_EQ(g, 0.0f);
  // Null K_I and K_II: straight ahead.
  ki = 0;
  kii = 0;
  theta = 7;
  EXPECT_EQ(Crk_MaxCircStress(&ki, &kii, &theta), 1);
  EXPECT_EQ(theta, 0.0f);
  err_reset();
}

// The walk stops at the side bounds and after 500 rounds at most.
TEST(CrkGrowthCriteria, OptimizeStaysBounded) {
  auto rising = [](float t, float, float, float, float, float) { return t; };
  float ki = 1, kii = 0, kiii = 0, E = 1, nu = 0.3f, guess = 0, delta = 2, f = 0;
  const int rounds = Optimize(1, rising, &ki, &kii, &kiii, &E, &nu, &guess, &delta, &f);
  EXPECT_LE(rounds, 500);
  EXPECT_GE(guess, -92.0f);
  EXPECT_LT(guess, -86.0f);
  EXPECT_FLOAT_EQ(f, guess);
  // A flat function moves nothing and ends at once.
  auto flat = [](float, float, float, float, float, float) { return 1.0f; };
  guess = 10;
  delta = 2;
  EXPECT_EQ(Optimize(-1, flat, &ki, &kii, &kiii, &E, &nu, &guess, &delta, &f), 1);
  EXPECT_EQ(guess, 10.0f);
}

TEST(CrkGrowthCriteria, TianBracketAndRoot) {
  double x1 = 0, x2 = 0, f1 = 0, f2 = 0;
  // Mode I: the root is straight ahead.
  ASSERT_EQ(Tian_FindBracket(0.3, 1, 0, 0, &x1, &x2, &f1, &f2), 1);
  EXPECT_LE(f1 * f2, 0.0);
  const double r = Tian_FindRoot(0.3, 1, 0, 0, x1, x2, f1, f2);
  EXPECT_NEAR(r, 0.0, 1e-3);
  EXPECT_NEAR(Tian_Operator(0.3, 1, 0, 0, r), 0.0, 1e-6);
  // The root found for mixed mode is a root of the operator.
  ASSERT_EQ(Tian_FindBracket(0.3, 1, 0.5, 0.2, &x1, &x2, &f1, &f2), 1);
  const double r2 = Tian_FindRoot(0.3, 1, 0.5, 0.2, x1, x2, f1, f2);
  EXPECT_GE(r2, std::min(x1, x2));
  EXPECT_LE(r2, std::max(x1, x2));
  float nu = 0.3f, ki = 1, kii = 0.5f, kiii = 0.2f, theta = 0;
  EXPECT_EQ(Crk_Tian(&nu, &ki, &kii, &kiii, &theta), 1);
  EXPECT_NEAR(theta, r2 * 180.0 / 3.14159, 1e-3);
  // A sign in the opposite direction of K_II.
  EXPECT_LT(theta, 0.0f);
}

// A front of five points in the x-y plane: e1 = x, e2 = y.
struct Front {
  int n;
  std::vector<GeoPoint> pts, dir;
  std::vector<LocBasis> triad;
  std::vector<float> ki, kii, kiii, theta, ext;
  explicit Front(int count)
      : n(count),
        pts(static_cast<size_t>(count)),
        dir(static_cast<size_t>(count)),
        triad(static_cast<size_t>(count)),
        ki(static_cast<size_t>(count), 1.0f),
        kii(static_cast<size_t>(count), 0.0f),
        kiii(static_cast<size_t>(count), 0.0f),
        theta(static_cast<size_t>(count), 0.0f),
        ext(static_cast<size_t>(count), -1.0f) {
    for (int i = 0; i < n; ++i) {
      pts[size_t(i)] = GeoPoint{0, 0, float(i)};
      triad[size_t(i)] = LocBasis{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    }
  }
  int direction(int model) {
    return GetCrkDirection(model, 0, n, pts.data(), nullptr, ki.data(), kii.data(), kiii.data(),
                           triad.data(), dir.data(), theta.data());
  }
  int extension(int model) {
    return GetCrkExtension(model, 0, n, pts.data(), nullptr, ki.data(), kii.data(), kiii.data(),
                           triad.data(), ext.data());
  }
};

TEST(CrkGrowthCriteria, FailedAnglesAreRepaired) {
  err_kalv();
  Front f(5);
  f.kii = {0.5f, 1.0f, 0.0f, -1.0f, 0.0f};
  f.ki = {-1.0f, 1.0f, -2.0f, 1.0f, -3.0f};  // negative at both ends and in the middle
  ASSERT_EQ(f.direction(CRK_DIR_SIGMA_MAX), 1);
  EXPECT_NEAR(f.theta[1], -53.1301f, 1e-3);
  EXPECT_NEAR(f.theta[3], 53.1301f, 1e-3);
  EXPECT_NEAR(f.theta[2], 0.0f, 1e-3);  // the mean of its neighbours
  EXPECT_EQ(f.theta[0], 0.0f);
  EXPECT_EQ(f.theta[4], 0.0f);
  EXPECT_FLOAT_EQ(f.dir[0].x, 1.0f);
  EXPECT_NEAR(f.dir[1].x, 0.6f, 1e-5);
  EXPECT_NEAR(f.dir[1].y, -0.8f, 1e-5);
  // Two marked neighbours: the second pass takes both straight ahead.
  Front g(4);
  g.ki = {1.0f, -1.0f, -1.0f, 1.0f};
  g.kii = {1.0f, 0.0f, 0.0f, 1.0f};
  ASSERT_EQ(g.direction(CRK_DIR_SIGMA_MAX), 1);
  EXPECT_EQ(g.theta[1], 0.0f);
  EXPECT_EQ(g.theta[2], 0.0f);
  err_reset();
}

TEST(CrkGrowthCriteria, PlanarAndUnknownCriteria) {
  Front f(3);
  f.kii = {3, -2, 1};
  f.ki = {-1, 2, 0};
  ASSERT_EQ(f.direction(CRK_DIR_PLANAR), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.theta[size_t(i)], 0.0f);
    EXPECT_EQ(f.dir[size_t(i)].x, 1.0f);
  }
  f.theta.assign(3, 42.0f);
  EXPECT_EQ(f.direction(7), 1);
  EXPECT_EQ(f.theta[1], 42.0f);
}

// Law 0: max_da (K/K_max)^b; law 2 without mode II and III is law 0 on
// |K_I|; law 0 refuses K_I <= 0.
TEST(CrkGrowthLaws, PowerAndEffectiveK) {
  Front f(4);
  f.ki = {1.0f, 2.0f, 4.0f, 3.0f};
  f.kii = {0.5f, 0.0f, 1.0f, 0.0f};
  const DgbCrkExtPOW pow{0.5f, 2.0f, 0.0f};
  DgbSetCrkExtPOWAnswer(1, &pow);
  ASSERT_EQ(f.extension(CRK_EXT_POWER), 1);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(f.ext[size_t(i)], 0.5 * std::pow(f.ki[size_t(i)] / 4.0, 2.0), 1e-6);
  const std::vector<float> law0 = f.ext;
  const DgbCrkExtKEff keff{0.5f, 2.0f, 0.0f, 0.0f, 0.0f};
  DgbSetCrkExtKEffAnswer(1, &keff);
  f.ext.assign(4, -1.0f);
  ASSERT_EQ(f.extension(CRK_EXT_KEFF), 1);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(f.ext[size_t(i)], law0[size_t(i)], 1e-6);
  // With F2 the mode II part counts.
  const DgbCrkExtKEff keff2{1.0f, 1.0f, 4.0f, 0.0f, 0.0f};
  DgbSetCrkExtKEffAnswer(1, &keff2);
  ASSERT_EQ(f.extension(CRK_EXT_KEFF), 1);
  EXPECT_NEAR(f.ext[2], 1.0f, 1e-6);
  EXPECT_NEAR(f.ext[0], std::sqrt(2.0) / std::sqrt(20.0), 1e-6);
  // The dialog shows the last accepted values.
  DgbSetCrkExtPOWAnswer(1, nullptr);
  ASSERT_EQ(f.extension(CRK_EXT_POWER), 1);
  EXPECT_NEAR(f.ext[2], 0.5f, 1e-6);
  EXPECT_EQ(Crk_ExtPOWParams()->pow_b, 2.0f);
  // Equal K: every point the maximum extension.
  f.ki.assign(4, 2.5f);
  DgbSetCrkExtPOWAnswer(1, nullptr);
  ASSERT_EQ(f.extension(CRK_EXT_POWER), 1);
  for (float e : f.ext) EXPECT_FLOAT_EQ(e, 0.5f);
  f.ki[2] = 0.0f;
  DgbSetCrkExtPOWAnswer(1, nullptr);
  EXPECT_EQ(f.extension(CRK_EXT_POWER), 0);
  // Cancel leaves the extensions.
  f.ki.assign(4, 1.0f);
  f.ext.assign(4, 7.0f);
  DgbSetCrkExtPOWAnswer(0, nullptr);
  EXPECT_EQ(f.extension(CRK_EXT_POWER), 0);
  EXPECT_EQ(f.ext[0], 7.0f);
  // Law 2 fails when everything is null.
  f.ki.assign(4, 0.0f);
  f.kii.assign(4, 0.0f);
  DgbSetCrkExtKEffAnswer(1, nullptr);
  EXPECT_EQ(f.extension(CRK_EXT_KEFF), 0);
  // Unknown law: nothing touched.
  f.ext.assign(4, 7.0f);
  EXPECT_EQ(f.extension(9), 1);
  EXPECT_EQ(f.ext[0], 7.0f);
}

}  // namespace
