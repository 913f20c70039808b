// The analysis model of the penny block with closed-form openings: the
// crack's nodes carry displacements whose jump across the crack is the
// penny's opening.
#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
