// Growth directions, extensions and new points of front points: the
// interactive and automatic selectors on pennies with given factors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CrkObj/crk_capture.h"
#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_grow_testing.h"
#include "Dgb/dgb_crkgrow.h"
#include "Gsw/gsw_hilite.h"

namespace {

using namespace crk_grow_test;

// K_I around a penny about (x, 0.5, 0.5): 1 + 0.5 cos(phi).
float k_of_phi(const GeoPoint& p) {
  return 1.0f + 0.5f * std::cos(std::atan2(p.z - 0.5f, p.y - 0.5f));
}

int count_of(const SifResp* r) { return r->n_sdv + 1; }

void expect_new_points(const SifResp* r, bool closed) {
  const int n = count_of(r);
  for (int i = closed ? 1 : 0; i < n; ++i) {
    EXPECT_NEAR(r->new_pts[i].x, r->pt_list[i].x + r->ext[i] * r->dir[i].x, 1e-6) << i;
    EXPECT_NEAR(r->new_pts[i].y, r->pt_list[i].y + r->ext[i] * r->dir[i].y, 1e-6) << i;
    EXPECT_NEAR(r->new_pts[i].z, r->pt_list[i].z + r->ext[i] * r->dir[i].z, 1e-6) << i;
  }
  if (closed) {
    EXPECT_EQ(r->new_pts[0].x, r->new_pts[n - 1].x);
    EXPECT_EQ(r->new_pts[0].y, r->new_pts[n - 1].y);
    EXPECT_EQ(r->new_pts[0].z, r->new_pts[n - 1].z);
  }
}

class CrkExtension : public CrkGrowBlock {
 protected:
  void SetUp() override {
    CrkGrowBlock::SetUp();
    penny = kt::crk_penny_block(0.2f);
    ASSERT_TRUE(penny.ok);
    set_material(200.0f, 0.3f, 1.0f);
    edge = front_edge(penny.crack);
    ASSERT_NE(edge, nullptr);
  }
  kt::CrkBlockCrack penny;
  Edge* edge = nullptr;
};

// Law 0 through the interactive selector: max_da (K/K_max)^b, straight
// ahead for mode I, new points p + ext dir, the first new point of the
// closed front a copy of the last.
TEST_F(CrkExtension, PowerLawAlongAPenny) {
  SifResp* r = fill_front(penny.crack, 0, 24, k_of_phi);
  ASSERT_NE(r, nullptr);
  const int n = count_of(r);
  ASSERT_GT(n, 10);
  const DgbCrkModel model{CRK_DIR_SIGMA_MAX, CRK_EXT_POWER};
  const DgbCrkExtPOW pow{0.05f, 2.0f, 0.0f};
  DgbSetCrkModelAnswer(1, &model);
  DgbSetCrkExtPOWAnswer(1, &pow);
  float zero = 0.0f;
  ASSERT_EQ(OdcSendMsg(penny.crack, "getExtDir", OdcPtrArg(edge), OdcPtrArg(&zero),
                       OdcPtrArg(&zero)),
            1);
  float kmax = 0.0f;
  for (int i = 0; i < n; ++i) kmax = std::max(kmax, r->ki[i]);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(r->ext[i], 0.05 * std::pow(r->ki[i] / kmax, 2.0), 1e-6) << i;
    EXPECT_EQ(r->angle[i], 0.0f);
    EXPECT_NEAR(r->dir[i].x, r->loc_triad[i].e1.x, 1e-6);
    EXPECT_NEAR(r->dir[i].y, r->loc_triad[i].e1.y, 1e-6);
  }
  expect_new_points(r, true);
  EXPECT_EQ(r->ext_avail, CrkTrue);
  EXPECT_EQ(r->fit_avail, CrkFalse);
  EXPECT_EQ(gsw_hilite_pts_count(), n);
  // The new points lie outside the old front, in the crack plane.
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(r->new_pts[i].x, 0.25f, 1e-5);
    EXPECT_GT(dist(r->new_pts[i], penny.centre), dist(r->pt_list[i], penny.centre));
  }
  EXPECT_EQ(OdcSendMsg(penny.crack, "extAvail", 0), 1);
  std::vector<float> out(size_t(3 * n), 0.0f);
  ASSERT_EQ(OdcSendMsg(penny.crack, "getNewFrtPts", OdcPtrArg(edge), OdcPtrArg(out.data())), 1);
  EXPECT_EQ(out[3], r->new_pts[1].x);
  EXPECT_EQ(out[3 * n - 1], r->new_pts[n - 1].z);
}

// A positive maximum scales the extensions linearly in K_I so that the
// caller's K_max gets the maximum; a reference K_I of 0 is refused.
TEST_F(CrkExtension, MaximumExtensionScalesLinearly) {
  SifResp* r = fill_front(penny.crack, 0, 16, k_of_phi);
  ASSERT_NE(r, nullptr);
  const int n = count_of(r);
  float kmax = 0.0f;
  int at = 0;
  for (int i = 0; i < n; ++i)
    if (r->ki[i] > kmax) kmax = r->ki[size_t(at = i)];
  float max_ext = 1.0f;
  const DgbCrkModel model{CRK_DIR_PLANAR, CRK_EXT_POWER};
  DgbSetCrkModelAnswer(1, &model);
  DgbSetCrkExtPOWAnswer(1, nullptr);  // the law's values as shown
  ASSERT_EQ(OdcSendMsg(penny.crack, "getExtDir", OdcPtrArg(edge), OdcPtrArg(&max_ext),
                       OdcPtrArg(&kmax)),
            1);
  EXPECT_FLOAT_EQ(r->ext[at], 1.0f);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(r->ext[i], r->ki[i] / kmax, 1e-6);
  // Reference K_I 0 with a positive maximum: refused before anything runs.
  const int shown = DgbCrkGrowCount(DGB_CRK_MODEL);
  r->ext[0] = 5.0f;
  float zero = 0.0f;
  EXPECT_EQ(OdcSendMsg(penny.crack, "getExtDir", OdcPtrArg(edge), OdcPtrArg(&max_ext),
                       OdcPtrArg(&zero)),
            0);
  EXPECT_EQ(r->ext[0], 5.0f);
  EXPECT_EQ(DgbCrkGrowCount(DGB_CRK_MODEL), shown);
  // A cancelled model dialog fails.
  DgbSetCrkModelAnswer(0, nullptr);
  EXPECT_EQ(OdcSendMsg(penny.crack, "getExtDir", OdcPtrArg(edge), OdcPtrArg(&zero),
                       OdcPtrArg(&zero)),
            0);
}

// The tolerance filter: an interior point between two points below the
// growth tolerance does not grow, whatever its own extension.
TEST_F(CrkExtension, ToleranceFilter) {
  SifResp* r = fill_front(penny.crack, 0, 16, [](const GeoPoint&) { return 0.01f; });
  ASSERT_NE(r, nullptr);
  const int n = count_of(r);
  r->ki[5] = 1.0f;
  crk_3d(penny.crack)->tolerance = 0.5f;  // growth tolerance 0.05
  float max_ext = 1.0f, kmax = 1.0f;
  const DgbCrkModel model{CRK_DIR_PLANAR, CRK_EXT_POWER};
  DgbSetCrkModelAnswer(1, &model);
  DgbSetCrkExtPOWAnswer(1, nullptr);
  ASSERT_EQ(OdcSendMsg(penny.crack, "getExtDir", OdcPtrArg(edge), OdcPtrArg(&max_ext),
                       OdcPtrArg(&kmax)),
            1);
  for (int i = 0; i < n; ++i) {
    const float want = i == 4 ? 0.01f : 0.0f;  // 4 sees 5 before it is filtered
    EXPECT_FLOAT_EQ(r->ext[i], want) << i;
  }
  EXPECT_EQ(r->new_pts[5].x, r->pt_list[5].x);
  EXPECT_EQ(r->new_pts[5].y, r->pt_list[5].y);
  EXPECT_EQ(r->new_pts[5].z, r->pt_list[5].z);
}

// Law 1 with the material's toughness: a ((K - c K_Ic) / (K_max - c K_Ic))^b,
// 0 below c K_Ic.
TEST_F(CrkExtension, ThresholdLaw) {
  SifResp* r = fill_front(penny.crack, 0, 24, k_of_phi);
  ASSERT_NE(r, nullptr);
  const int n = count_of(r);
  const DgbCrkModel model{CRK_DIR_SIGMA_MAX, CRK_EXT_K1C};
  const DgbCrkExtK1c k1c{0.2f, 1.5f, 0.9f, 0.0f};  // threshold 0.9 (K_Ic 1)
  DgbSetCrkModelAnswer(1, &model);
  DgbSetCrkExtK1cAnswer(1, &k1c);
  float zero = 0.0f;
  ASSERT_EQ(OdcSendMsg(penny.crack, "getExtDir", OdcPtrArg(edge), OdcPtrArg(&zero),
                       OdcPtrArg(&zero)),
            1);
  float kmax = 0.0f;
  for (int i = 0; i < n; ++i) kmax = std::max(kmax, r->ki[i]);
  int below = 0;
  for (int i = 0; i < n; ++i) {
    if (r->ki[i] < 0.9f) {
      ++below;
      EXPECT_EQ(r->ext[i], 0.0f) << i;
    } else {
      EXPECT_NEAR(r->ext[i], 0.2 * std::pow((r->ki[i] - 0.9) / (kmax - 0.9), 1.5), 1e-6) << i;
    }
  }
  EXPECT_GT(below, 0);
  expect_new_points(r, true);
}

// The energy-release criterion reads E and nu of the front's material.
TEST_F(CrkExtension, MaximumEnergyReleaseRateDirection) {
  SifResp* r = fill_front(penny.crack, 0, 12, k_of_phi, k_of_phi);  // K_II = K_I
  ASSERT_NE(r, nullptr);
  const DgbCrkModel model{CRK_DIR_G_MAX, CRK_EXT_POWER};
  DgbSetCrkModelAnswer(1, &model);
  DgbSetCrkExtPOWAnswer(1, nullptr);
  float zero = 0.0f;
  ASSERT_EQ(OdcSendMsg(penny.crack, "getExtDir", OdcPtrArg(edge), OdcPtrArg(&zero),
                       OdcPtrArg(&zero)),
            1);
  const int n = count_of(r);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(r->angle[i], -57.33f, 0.1f) << i;
    const double t = r->angle[i] * std::acos(-1.0) / 180.0;
    EXPECT_NEAR(r->dir[i].y, std::cos(t) * r->loc_triad[i].e1.y + std::sin(t) * r->loc_triad[i].e2.y,
                1e-5);
  }
  // A negative K_I fails the whole front under this criterion.
  r->ki[3] = -1.0f;
  DgbSetCrkModelAnswer(1, &model);
  crk_test::EchoCapture echo;
  EXPECT_EQ(OdcSendMsg(penny.crack, "getExtDir", OdcPtrArg(edge), OdcPtrArg(&zero),
                       OdcPtrArg(&zero)),
            0);
  EXPECT_NE(echo.text().find("ThreeDCrk:GetExtDir -> propagation direction not calculated"),
            std::string::npos);
}

// The automatic path over two fronts: max_ext (K/K_max)^p with K_max
// over both fronts, the front of the largest K getting the step maximum.
TEST_F(CrkExtension, AutomaticPathOverTwoFronts) {
  OdcObject second = second_penny(0.15f);
  ASSERT_NE(second, 0u);
  Edge* edge2 = front_edge(second);
  SifResp* r1 = fill_front(penny.crack, 0, 16, k_of_phi);
  SifResp* r2 = fill_front(second, 0, 16, [](const GeoPoint& p) { return 0.6f * k_of_phi(p); });
  ASSERT_NE(r1, nullptr);
  ASSERT_NE(r2, nullptr);
  double largest = -1, smallest = -1;
  EXPECT_EQ(OdcSendMsg(second, "getMaxMinExtension", OdcPtrArg(edge2), OdcPtrArg(&largest),
                       OdcPtrArg(&smallest)),
            0);
  int dir_model = CRK_DIR_SIGMA_MAX;
  float params[3] = {0.04f, 1.5f, -1.0f};
  ASSERT_EQ(OdcSendMsg(penny.crack, "getExtDirAuto", OdcPtrArg(edge), OdcPtrArg(&dir_model),
                       OdcPtrArg(params)),
            1);
  ASSERT_EQ(OdcSendMsg(second, "getExtDirAuto", OdcPtrArg(edge2), OdcPtrArg(&dir_model),
                       OdcPtrArg(params)),
            1);
  double overall = 0.0;
  for (auto [crack, e] : {std::pair{penny.crack, edge}, std::pair{second, edge2}}) {
    ASSERT_EQ(OdcSendMsg(crack, "getMaxMinExtension", OdcPtrArg(e), OdcPtrArg(&largest),
                         OdcPtrArg(&smallest)),
              1);
    EXPECT_LE(smallest, largest);
    overall = std::max(overall, largest);
  }
  ASSERT_EQ(OdcSendMsg(penny.crack, "setExtFrtPtsAuto", OdcPtrArg(edge), OdcPtrArg(params),
                       OdcPtrArg(&overall)),
            1);
  ASSERT_EQ(OdcSendMsg(second, "setExtFrtPtsAuto", OdcPtrArg(edge2), OdcPtrArg(params),
                       OdcPtrArg(&overall)),
            1);
  float kmax = 0.0f;
  for (const SifResp* r : {r1, r2})
    for (int i = 0; i < count_of(r); ++i) kmax = std::max(kmax, r->ki[i]);
  float top = 0.0f;
  for (const SifResp* r : {r1, r2}) {
    for (int i = 0; i < count_of(r); ++i) {
      EXPECT_NEAR(r->ext[i], 0.04 * std::pow(r->ki[i] / kmax, 1.5), 1e-6) << i;
      top = std::max(top, r->ext[i]);
    }
    expect_new_points(r, true);
  }
  EXPECT_FLOAT_EQ(top, 0.04f);
}

// The minimum extension: off (negative) fails at K_I <= 0; at 0 such a
// point does not grow, and in setExtFrtPtsAuto every extension is raised
// to it.
TEST_F(CrkExtension, AutomaticMinimumExtension) {
  SifResp* r = fill_front(penny.crack, 0, 12, k_of_phi);
  ASSERT_NE(r, nullptr);
  r->ki[2] = 0.0f;
  int dir_model = CRK_DIR_PLANAR;
  float off[3] = {0.1f, 1.0f, -1.0f};
  EXPECT_EQ(OdcSendMsg(penny.crack, "getExtDirAuto", OdcPtrArg(edge), OdcPtrArg(&dir_model),
                       OdcPtrArg(off)),
            0);
  EXPECT_EQ(r->ext_avail, CrkFalse);
  float zero_min[3] = {0.1f, 1.0f, 0.0f};
  ASSERT_EQ(OdcSendMsg(penny.crack, "getExtDirAuto", OdcPtrArg(edge), OdcPtrArg(&dir_model),
                       OdcPtrArg(zero_min)),
            1);
  EXPECT_EQ(r->ext[2], 0.0f);
  double largest = 0, smallest = 0;
  ASSERT_EQ(OdcSendMsg(penny.crack, "getMaxMinExtension", OdcPtrArg(edge), OdcPtrArg(&largest),
                       OdcPtrArg(&smallest)),
            1);
  EXPECT_EQ(smallest, 0.0);
  float raise[3] = {0.1f, 1.0f, 0.03f};
  ASSERT_EQ(OdcSendMsg(penny.crack, "setExtFrtPtsAuto", OdcPtrArg(edge), OdcPtrArg(raise),
                       OdcPtrArg(&largest)),
            1);
  EXPECT_FLOAT_EQ(r->ext[2], 0.03f);
  for (int i = 0; i < count_of(r); ++i) EXPECT_GE(r->ext[i], 0.03f);
  // Nothing to grow: refused with the echo line, nothing changed.
  for (int i = 0; i < count_of(r); ++i) r->ext[i] = 0.0f;
  r->new_pts[1].x = 42.0f;
  crk_test::EchoCapture echo;
  EXPECT_EQ(OdcSendMsg(penny.crack, "setExtFrtPtsAuto", OdcPtrArg(edge), OdcPtrArg(raise),
                       OdcPtrArg(&largest)),
            0);
  EXPECT_NE(echo.text().find("ThreeDCrk:GetExtDir -> extension less than tolerance"),
            std::string::npos);
  EXPECT_EQ(r->new_pts[1].x, 42.0f);
}

// Extensions and new points from outside: given extensions use the stored
// directions; given points take one extension value.
TEST_F(CrkExtension, GivenExtensionsAndPoints) {
  SifResp* r = fill_front(penny.crack, 0, 12, k_of_phi);
  ASSERT_NE(r, nullptr);
  const int n = count_of(r);
  for (int i = 0; i < n; ++i) r->dir[i] = r->loc_triad[i].e1;
  std::vector<float> ext(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) ext[size_t(i)] = 0.001f * float(i);
  ASSERT_EQ(OdcSendMsg(penny.crack, "setExtFrtPts", OdcPtrArg(edge), OdcPtrArg(ext.data())), 1);
  expect_new_points(r, true);
  EXPECT_EQ(r->ext[4], ext[4]);
  r->fit_avail = CrkTrue;
  std::vector<float> pts(static_cast<size_t>(3 * n));
  for (int i = 0; i < 3 * n; ++i) pts[size_t(i)] = float(i);
  float one = 0.25f;
  ASSERT_NE(OdcSendMsg(penny.crack, "setNewFrtPts", OdcPtrArg(edge), OdcPtrArg(&one),
                       OdcPtrArg(pts.data())),
            0);
  EXPECT_EQ(r->fit_avail, CrkFalse);
  EXPECT_EQ(r->ext[3], 0.25f);
  EXPECT_EQ(r->new_pts[2].y, 7.0f);
  EXPECT_EQ(r->new_pts[0].x, pts[size_t(3 * (n - 1))]);  // closed front
  // An edge that is on no front of the crack.
  OdcObject other = second_penny(0.1f);
  ASSERT_NE(other, 0u);
  EXPECT_EQ(OdcSendMsg(penny.crack, "setExtFrtPts", OdcPtrArg(front_edge(other)),
                       OdcPtrArg(ext.data())),
            0);
}

}  // namespace
