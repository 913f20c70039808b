// Plot data of the surface line plot over real results: the cube under
// tension solved by cge_zam, lines picked on its face y = 0.
#include <gtest/gtest.h>

#include <vector>

#include "Gbl/gbl_cube_results.h"
#include "Gbl/gbl_zam_testing.h"
#include "Pos/resp_codes.h"
#include "Ugn/ugn_lineplot.h"
#include "support/ait_models.h"
#include "support/tmpdir.h"

namespace {

class LinePlotData : public kt::AitTest {
 protected:
  void SetUp() override {
    kt::AitTest::SetUp();
    ASSERT_TRUE(kzam::solved_cube(dir_, CGE_ZAM_EXE));
    front_ = kzam::geo_face_in_plane(1, 0.0f);
    ASSERT_NE(front_, nullptr);
  }
  Map_pnt At(float x, float z) { return kzam::face_point(front_, x, 0.0f, z); }
  // The plot data of these points.
  int Plot(const std::vector<Map_pnt>& pts) {
    for (float& l : length_) l = -1.0f;
    for (int& c : codes_) c = -7;
    computed_ = 0;
    return UgnLinePlotPoints(int(pts.size()), pts.data(), 0, length_, resp_, codes_, &computed_);
  }
  int Slot(int code) const {
    for (int s = 0; s < POS_NUM_RECORD_VALUES; ++s)
      if (codes_[s] == code) return s;
    return -1;
  }

  kt::TempDir dir_;
  Face* front_ = nullptr;
  float length_[UGN_LP_MAX_POINTS];
  float resp_[POS_NUM_RECORD_VALUES][UGN_LP_MAX_POINTS];
  int codes_[POS_NUM_RECORD_VALUES];
  int computed_ = 0;
};

TEST_F(LinePlotData, TwoLinesShareTheHundredPointsByLength) {
  // Up the face at x = 0.5 (length 0.75), then across at z = 0.5 (0.25);
  // lengths exact in floats, so that the shares are 75 and 25 exactly.
  const int n = Plot({At(0.5f, 0.0f), At(0.5f, 0.75f), At(0.25f, 0.5f), At(0.5f, 0.5f)});
  ASSERT_EQ(n, 100);
  EXPECT_EQ(computed_, 1);
  const int dz = Slot(DISPL_Z), dx = Slot(DISPL_X), szz = Slot(SIGMA_ZZ), zc = Slot(Z_COORD);
  ASSERT_GE(dz, 0);
  ASSERT_GE(dx, 0);
  ASSERT_GE(szz, 0);
  ASSERT_GE(zc, 0);
  const float s = kzam::kCubeStrain;
  for (int i = 0; i < 75; ++i) {
    const float along = 0.75f * float(i) / 74.0f;  // z on the first line
    EXPECT_NEAR(length_[i], along, 1e-5f) << i;
    EXPECT_NEAR(resp_[zc][i], along, 1e-5f) << i;
    EXPECT_NEAR(resp_[dz][i], s * along, 1e-3f * s) << i;
    EXPECT_NEAR(resp_[dx][i], -kzam::kCubeNu * s * 0.5f, 1e-3f * s) << i;
    EXPECT_NEAR(resp_[szz][i], kzam::kCubeLoad, 1e-2f) << i;
  }
  for (int i = 75; i < 100; ++i) {
    const float t = float(i - 75) / 24.0f;
    const float x = 0.25f + 0.25f * t;
    EXPECT_NEAR(length_[i], 0.75f + 0.25f * t, 1e-5f) << i;
    EXPECT_NEAR(resp_[dz][i], s * 0.5f, 1e-3f * s) << i;
    EXPECT_NEAR(resp_[dx][i], -kzam::kCubeNu * s * x, 1e-3f * s) << i;
  }
  // The join: the end of one line and the start of the next at one x.
  EXPECT_FLOAT_EQ(length_[74], length_[75]);
  EXPECT_FLOAT_EQ(length_[99], 1.0f);
}

TEST_F(LinePlotData, ShortLinesGetOnePointOrNone) {
  struct Case {
    float short_len;  // of the second line, the first being 1 - short_len
    int points;       // in all
    int short_points;
  } cases[] = {
      {0.015f, 99, 1},  // 98 + 1: the short line gives its start value
      {0.005f, 99, 0},  // below 1 %: nothing from it
      {0.5f, 100, 50},
  };
  const float s = kzam::kCubeStrain;
  for (const Case& c : cases) {
    const float first = 1.0f - c.short_len;
    const int n = Plot({At(0.5f, 0.0f), At(0.5f, first), At(0.25f, 0.9f),
                        At(0.25f + c.short_len, 0.9f)});
    ASSERT_EQ(n, c.points) << c.short_len;
    if (c.short_points == 1) {
      // At the short line's start: x = 0.25, z = 0.9.
      EXPECT_NEAR(length_[n - 1], first, 1e-5f);
      EXPECT_NEAR(resp_[Slot(DISPL_X)][n - 1], -kzam::kCubeNu * s * 0.25f, 1e-3f * s);
      EXPECT_NEAR(resp_[Slot(DISPL_Z)][n - 1], s * 0.9f, 1e-3f * s);
    }
    EXPECT_EQ(length_[n < 100 ? n : 99] == -1.0f, n < 100) << c.short_len;
  }
}

TEST_F(LinePlotData, NoLinesNoPoints) {
  EXPECT_EQ(Plot({}), 0);
  EXPECT_EQ(computed_, 0);
  EXPECT_EQ(codes_[0], -7);  // untouched
  // An odd last point has no partner: one line only.
  EXPECT_EQ(Plot({At(0.5f, 0.0f), At(0.5f, 1.0f), At(0.2f, 0.2f)}), 100);
}

}  // namespace
