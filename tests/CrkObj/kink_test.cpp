#include <gtest/gtest.h>

#include <cmath>

#include "CrkObj/MIntegral.h"
#include "materials.h"

namespace {

using crk_test::NearTip;

const double kAcosThird = std::acos(1.0 / 3.0) * 180.0 / M_PI;  // 70.5288

TEST(KinkAngle, MaxHoopStress) {
  const struct {
    double KI, KII, want;
  } cases[] = {
      {1, 0, 0},
      {0, 1, -kAcosThird},
      {0, -1, kAcosThird},
      {1e-7, 1, -kAcosThird},  // K_I below the tolerance counts as 0
      {-1, 0.5, 0},            // closing crack
      {0, 0, 0},
      {1, 1, 2 * std::atan(-0.5) * 180 / M_PI},  // -53.1301
      {1, -1, -2 * std::atan(-0.5) * 180 / M_PI},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(MaxHoopStressAngle(c.KI, c.KII), c.want, 1e-6)
        << c.KI << ", " << c.KII;
  EXPECT_NEAR(MaxHoopStressAngle(0, 1), -70.5288, 1e-4);
}

TEST(KinkAngle, EffectiveToughnessFollowsTheCrackPlane) {
  const double Kc[6] = {1, 2, 3, 4, 5, 6};
  const double c = std::sqrt(0.5);
  const struct {
    const char* what;
    double vx[3], vy[3], want;
  } cases[] = {
      {"normal to axis 1, along 2", {0, 1, 0}, {1, 0, 0}, 1},
      {"normal to axis 1, along 3", {0, 0, 1}, {1, 0, 0}, 2},
      {"normal to axis 2, along 1", {1, 0, 0}, {0, 1, 0}, 3},
      {"normal to axis 2, along 3", {0, 0, 1}, {0, -1, 0}, 4},
      {"normal to axis 3, along 1", {1, 0, 0}, {0, 0, 1}, 5},
      {"normal to axis 3, along 2", {0, 1, 0}, {0, 0, 1}, 6},
      {"normal to axis 3, along 1 and 2", {c, c, 0}, {0, 0, 1}, 5.5},
      {"normal between axes 1 and 2, along 3", {0, 0, 1}, {c, c, 0}, 3},
  };
  for (const auto& t : cases)
    EXPECT_NEAR(ComputeKcEff(t.vx, t.vy, Kc), t.want, 1e-12) << t.what;
}

// Hoop-stress ratio search for one material in the crack-front frame, with
// the local axes along the material axes.
double ratio_angle(const NearTip& tip, const double K[3], const double Kc[6]) {
  const double vx[3] = {1, 0, 0}, vy[3] = {0, 1, 0};
  return MaxRatioAngle(tip.cls, tip.Sp, tip.mu, tip.lamb, tip.p, tip.N_inv, K,
                       Kc, vx, vy);
}

TEST(KinkAngle, RatioSearchMatchesHoopStressWithEqualToughness) {
  const double none[3] = {0, 0, 0};
  crk_test::Ortho near = crk_test::isotropic(200000.0, 0.3);
  near.E[1] *= 1.001;
  const NearTip iso(crk_test::isotropic(200000.0, 0.3), none);
  const NearTip nearly(near, none);
  ASSERT_EQ(iso.cls, 0);
  ASSERT_EQ(nearly.cls, 1);
  const double equal[6] = {1, 1, 1, 1, 1, 1};
  const double Ks[][3] = {{1, 0, 0}, {1, 1, 0}, {1, -1, 0}, {1, 0.3, 0.5},
                          {0.2, 1, 0}};
  for (const auto& K : Ks) {
    const double want = MaxHoopStressAngle(K[0], K[1]);
    EXPECT_NEAR(ratio_angle(iso, K, equal), want, 0.01) << K[0] << "," << K[1];
    EXPECT_NEAR(ratio_angle(nearly, K, equal), want, 0.1) << K[0] << "," << K[1];
  }
}

TEST(KinkAngle, RatioSearchFollowsTheWeakDirection) {
  const double none[3] = {0, 0, 0};
  const NearTip iso(crk_test::isotropic(200000.0, 0.3), none);
  // Growth along -y (theta = -90 degrees) meets the plane normal to material
  // axis 1 grown along axis 2, made very weak; the first sample wins and the
  // start angle comes back unrefined.
  const double weak[6] = {0.01, 1, 1, 1, 1, 1};
  const double K[3] = {1, 0.3, 0};
  EXPECT_NEAR(ratio_angle(iso, K, weak), -90.0, 1e-9);
  // With K_II reversed the maximum moves to the other end. The last sample,
  // 25 steps on, falls just short of +90 degrees, so it is refined rather
  // than returned as it is.
  const double K_up[3] = {1, -0.3, 0};
  const double up = ratio_angle(iso, K_up, weak);
  EXPECT_GT(up, 85.0);
  EXPECT_LT(up, 90.0 - 1e-3);
  // A zero toughness anywhere on the sampled range gives 0.
  const double zero[6] = {0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ratio_angle(iso, K, zero), 0.0);
}

TEST(KinkAngle, BrentFindsTheMinimumInsideTheBracket) {
  const double none[3] = {0, 0, 0};
  const NearTip iso(crk_test::isotropic(200000.0, 0.3), none);
  const double equal[6] = {1, 1, 1, 1, 1, 1};
  const double K[3] = {1, 1, 0};
  const double vx[3] = {1, 0, 0}, vy[3] = {0, 1, 0};
  const double want = 2 * std::atan(-0.5);
  double x, fx;
  FindMinimum(want - 0.2, want + 0.05, want + 0.2, 1e-6, iso.cls, iso.Sp,
              iso.mu, iso.lamb, iso.p, iso.N_inv, K, equal, vx, vy, &x, &fx);
  EXPECT_NEAR(x, want, 1e-4);
  EXPECT_NEAR(fx, -ComputeHoopStress(1, want, 0, iso.Sp, iso.mu, iso.lamb,
                                     iso.p, iso.N_inv, K),
              1e-8);
}

}  // namespace
