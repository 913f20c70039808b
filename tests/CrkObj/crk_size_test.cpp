// The penny's area and enclosed volume from its crack-face elements and the
// closed-form openings of a penny under remote tension, on a coarse and a
// finer copy; openings at the element nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Ait/Ait.h"
#include "CrkObj/crk_crack.h"
#include "Err/err.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Sas/sas_fraccode.h"
#include "support/crack_blocks_ait.h"
#include "support/red_fixtures.h"

namespace {

constexpr double kPi = 3.14159265358979;

class CrkSize : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_program_init();
  }
  void TearDown() override {
    kt::crk_program_clear();
    err_reset();
  }
  // Area and volume of a penny of radius a as the crack object sums them.
  std::pair<double, double> measure(int n, int rings, float a) {
    const kt::CrkBlockCrack c = kt::crk_penny_fan_block(n, a, rings);
    EXPECT_TRUE(c.ok);
    if (!c.ok) return {0, 0};
    EXPECT_GT(kt::crk_penny_responses(c, load_), 0);
    EXPECT_EQ(OdcSendMsg(c.crack, "setCrackArea"), 1);
    EXPECT_EQ(OdcSendMsg(c.crack, "setCrackVolume"), 1);
    float area = 0.0f, volume = 0.0f;
    OdcSendMsg(c.crack, "getCrackArea", OdcPtrArg(&area));
    OdcSendMsg(c.crack, "getCrackVolume", OdcPtrArg(&volume));
    return {area, volume};
  }
  kt::CrkPennyLoad load_;
};

TEST_F(CrkSize, PennyAreaAndVolumeApproachTheClosedForms) {
  const float a = 0.2f;
  const double area = kPi * a * a;
  const double nu = load_.poisson;
  const double volume = 16 * (1 - nu * nu) * load_.sigma * a * a * a / (3 * load_.young);
  const auto coarse = measure(8, 2, a);
  kt::crk_program_clear();
  kt::crk_program_init();
  const auto fine = measure(24, 4, a);
  // The fans are inscribed polygons: below the circle, and closer when finer.
  EXPECT_LT(coarse.first, area);
  EXPECT_LT(fine.first, area);
  EXPECT_LT(std::fabs(fine.first - area), std::fabs(coarse.first - area));
  EXPECT_NEAR(fine.first, area, 0.03 * area);
  EXPECT_GT(coarse.second, 0.0);
  EXPECT_LT(std::fabs(fine.second - volume), std::fabs(coarse.second - volume));
  // Linear elements under-run the square-root profile near the front.
  EXPECT_NEAR(fine.second, volume, 0.12 * volume);
}

TEST_F(CrkSize, NodalOpeningsAreTheFullOpeningAndOtherFacesHaveNoSize) {
  const float a = 0.2f;
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(8, a, 1);
  ASSERT_TRUE(c.ok);
  ASSERT_GT(kt::crk_penny_responses(c, load_), 0);
  lstHandle list = nullptr;
  lstINIT(&list, sizeof(Face*));
  FillMainFaceLST(c.crack, MSH, list);
  int checked = 0;
  for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
    lstPtr x = nullptr;
    lstRETRIEVE(list, p, &x);
    Face* f = *static_cast<Face**>(x);
    float cod[8] = {};
    ASSERT_EQ(Crk_GetNodalCod(f, cod), 1);
    // A fan triangle: the centre opens by 2 w(0), the rim nodes not at all.
    std::vector<float> sorted(cod, cod + 3);
    std::sort(sorted.begin(), sorted.end(),
              [](float x, float y) { return std::fabs(x) < std::fabs(y); });
    EXPECT_NEAR(sorted[0], 0.0f, 1e-7f);
    EXPECT_NEAR(sorted[1], 0.0f, 1e-7f);
    EXPECT_NEAR(std::fabs(sorted[2]), 2 * kt::crk_penny_half_opening(load_, a, 0.0), 1e-6);
    ++checked;
  }
  lstFREE(&list);
  EXPECT_EQ(checked, 8);
  // A mesh face of the block's surface is no crack face.
  int plain = 0;
  for (Face* f : kt::red_level_faces(4)) {
    if (sas_FaceIsPartOfCrk(f) || plain++ >= 3) continue;
    EXPECT_EQ(Crk_Area_Volume(f, 0), 0.0f);
  }
  EXPECT_GT(plain, 0);
}

}  // namespace

namespace {

TEST_F(CrkSize, BoundaryElementOpeningNearThePennyCentre) {
  const float a = 0.2f;
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(8, a, 1);
  ASSERT_TRUE(c.ok);
  ASSERT_GT(kt::crk_penny_responses(c, load_), 0);
  int bem = 0, saved = 0;
  gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&saved), 0);
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&bem), 0);
  _locbasis b;
  b.e1 = GeoPoint{0, 1, 0};
  b.e2 = GeoPoint{1, 0, 0};  // the penny's normal
  b.e3 = GeoPoint{0, 0, -1};
  // A point a hair off the plane, near the centre: moved onto the element.
  float pt[3] = {0.2502f, 0.501f, 0.5f};
  _locpoint cd{9, 9, 9};
  ASSERT_EQ(Crk_GetPointCds(nullptr, pt, &b, &cd), 1);
  EXPECT_NEAR(pt[0], 0.25f, 1e-5f);
  const double full = 2 * kt::crk_penny_half_opening(load_, a, 0.0);
  EXPECT_NEAR(std::fabs(cd.v), full, 0.01 * full);
  EXPECT_NEAR(cd.u, 0.0f, 1e-3 * full);
  EXPECT_NEAR(cd.w, 0.0f, 1e-3 * full);
  // Off the crack entirely: nothing found, the point is marked failed.
  float away[3] = {5.0f, 5.0f, 5.0f};
  EXPECT_EQ(Crk_GetPointCds(nullptr, away, &b, &cd), 0);
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&saved), 0);
}

}  // namespace
