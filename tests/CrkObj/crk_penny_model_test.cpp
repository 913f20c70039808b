// The analysis model of the penny block with closed-form openings: the
// crack's nodes carry displacements whose jump across the crack is the
// penny's opening.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Ait/Ait.h"
#include "Ait/ait_cond.h"
#include "Ait/ait_query.h"
#include "CrkObj/crk_crack.h"
#include "Err/err.h"
#include "support/crack_blocks_ait.h"

namespace {

class PennyModel : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_program_init();
  }
  void TearDown() override {
    kt::crk_program_clear();
    err_reset();
  }
};

TEST_F(PennyModel, CrackNodesMoveApartByTheClosedFormOpening) {
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(8);
  ASSERT_TRUE(c.ok);
  const kt::CrkPennyLoad load;
  const int given = kt::crk_penny_responses(c, load);
  // The centre on each side and the eight rim nodes (shared by both sides).
  ASSERT_GE(given, 10);
  int centres = 0;
  float sign_product = 1.0f;
  for (int node = 1; node <= ait_num_nodes; ++node) {
    Ait3DVect p{0, 0, 0};
    ASSERT_EQ(AitGetCoord(node, &p), 1);
    if (std::fabs(p.x - 0.25f) > 1e-5f || std::hypot(p.y - 0.5f, p.z - 0.5f) > 1e-5f) continue;
    float* resp = nullptr;
    int* code = nullptr;
    ASSERT_EQ(AitGetNodeResponse(node, &resp, &code), 1);
    // Normal to the crack plane, half the opening at the centre.
    EXPECT_NEAR(std::fabs(resp[0]), kt::crk_penny_half_opening(load, 0.2, 0.0), 1e-7);
    EXPECT_EQ(resp[1], 0.0f);
    EXPECT_EQ(resp[2], 0.0f);
    sign_product *= resp[0];
    ++centres;
  }
  EXPECT_EQ(centres, 2);
  // The two sides move in opposite directions.
  EXPECT_LT(sign_product, 0.0f);
  EXPECT_NEAR(kt::crk_penny_half_opening(load, 0.2, 0.2), 0.0, 1e-12);
  EXPECT_NEAR(kt::crk_penny_half_opening(load, 0.2, 0.0), 4 * 0.91 / (3.14159265358979 * 1000) * 0.2, 1e-9);
}

// The displacements of the two crack faces at a point.
TEST_F(PennyModel, BothFacesOfThePennyMoveApart) {
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(8);
  ASSERT_TRUE(c.ok);
  float tol = 1e-3f;
  float pt[3] = {0.25f, 0.55f, 0.5f};
  float d1[3] = {9, 9, 9}, d2[3] = {9, 9, 9};
  // No analysis model yet.
  EXPECT_EQ(GetDisplacements(&tol, pt, d1, d2), 0);
  const kt::CrkPennyLoad load;
  ASSERT_GT(kt::crk_penny_responses(c, load), 0);
  ASSERT_EQ(GetDisplacements(&tol, pt, d1, d2), 1);
  // Normal to the crack plane, equal and opposite, between the centre's
  // half opening and nothing (linear elements from the centre to the rim).
  const double w0 = kt::crk_penny_half_opening(load, 0.2, 0.0);
  EXPECT_NEAR(d1[0], -d2[0], 1e-3 * std::fabs(d1[0]));
  EXPECT_GT(std::fabs(d1[0]), 0.5 * w0);
  EXPECT_LT(std::fabs(d1[0]), w0);
  EXPECT_NEAR(d1[1], 0.0f, 1e-7);
  EXPECT_NEAR(d2[2], 0.0f, 1e-7);
}

TEST_F(PennyModel, PointOffTheMeshIsReported) {
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(8);
  ASSERT_TRUE(c.ok);
  ASSERT_GT(kt::crk_penny_responses(c, kt::CrkPennyLoad{}), 0);
  float tol = 1e-3f;
  float pt[3] = {5.0f, 5.0f, 5.0f};
  float d1[3], d2[3];
  testing::internal::CaptureStdout();
  EXPECT_EQ(GetDisplacements(&tol, pt, d1, d2), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "ThreeDCrk - GetDisplacements: elc_find_element cannot find element."),
            std::string::npos);
}

}  // namespace
