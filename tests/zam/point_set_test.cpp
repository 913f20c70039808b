/*
 * Tests the point set, where each point pairs a position with a second triple and a query returns
 * the distance to the nearest position. All calls work on the global point_set, so the fixture
 * resets it before each test. Points are added to the current frame; a push hides the earlier ones
 * and a pop drops the frame's own points and brings its parent's back. Queries on an empty frame
 * give NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PS.h"

namespace {

class ZamPointSet : public ::testing::Test {
protected:
  void SetUp() override { point_set = PointSet{}; }
  static void add(double x, double u) {
    double p[3] = {x, 0.0, 0.0}, uvw[3] = {u, -u, 0.0};
    ps_add_point(p, uvw);
  }
  static double closest(double x, double* xyz, double* uvw) {
    double p[3] = {x, 0.0, 0.0};
    return ps_find_closest_point(p, xyz, uvw);
  }
};

TEST_F(ZamPointSet, NearestPointOfTheCurrentFrame) {
  double xyz[3] = {7, 7, 7}, uvw[3] = {7, 7, 7};
  EXPECT_TRUE(std::isnan(closest(0.0, xyz, uvw)));
  EXPECT_EQ(xyz[0], 7.0);  // untouched
  EXPECT_EQ(uvw[0], 7.0);
  add(0.0, 0.1);
  add(2.0, 0.2);
  add(4.0, 0.3);
  // The distances from 1.9 are 1.9, 0.1 and 2.1, so the second point is chosen.
  EXPECT_NEAR(closest(1.9, xyz, uvw), 0.1, 1e-15);
  EXPECT_EQ(xyz[0], 2.0);
  EXPECT_EQ(uvw[1], -0.2);
  EXPECT_DOUBLE_EQ(closest(1.0, xyz, uvw), 1.0);  // tie: the first point wins
  EXPECT_EQ(uvw[0], 0.1);
}

TEST_F(ZamPointSet, FramesHideAndRestorePoints) {
  double xyz[3], uvw[3];
  add(0.0, 0.1);
  ps_push();
  EXPECT_TRUE(std::isnan(closest(0.0, xyz, uvw)));  // the parent's points are hidden
  add(5.0, 0.5);
  EXPECT_DOUBLE_EQ(closest(0.0, xyz, uvw), 5.0);
  ps_push();
  add(9.0, 0.9);
  ps_pop();
  // The point at 9 went with its frame; had it stayed, the distance would be 1.
  EXPECT_DOUBLE_EQ(closest(10.0, xyz, uvw), 5.0);
  ps_pop();
  EXPECT_DOUBLE_EQ(closest(10.0, xyz, uvw), 10.0);
  EXPECT_EQ(uvw[0], 0.1);
  EXPECT_EQ(point_set.nvec, 1);
  ps_delete();
  EXPECT_TRUE(std::isnan(closest(0.0, xyz, uvw)));
}

TEST_F(ZamPointSet, LimitsAreReportedAndIgnored) {
  testing::internal::CaptureStdout();
  ps_pop();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, " PS module: stack underflow\n");
  EXPECT_EQ(point_set.nvec0, 0);
  EXPECT_EQ(point_set.nframe, 0);

  // Fills the set exactly to capacity, so the next add is the first one refused.
  for (int k = 0; k < ps_capacity; ++k) add(k, 0.0);
  testing::internal::CaptureStdout();
  add(500.0, 1.0);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, " Point set size exceeded -- ignoring input \n");
  EXPECT_EQ(point_set.nvec, ps_capacity);

  for (int k = 0; k < ps_capacity; ++k) ps_push();
  // Kept to show that the refused push leaves the frame start where it was.
  int top = point_set.nvec0;
  testing::internal::CaptureStdout();
  ps_push();
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, " PS module: stack overflow\n");
  EXPECT_EQ(point_set.nframe, ps_capacity);
  EXPECT_EQ(point_set.nvec0, top);
}

TEST_F(ZamPointSet, PairsGetAZeroThirdCoordinate) {
  // Positions are packed by three and pairs by two, so the second point takes 4, 5, 6 and -1, 1.
  double xyz[6] = {1, 2, 3, 4, 5, 6}, uv[4] = {0.25, 0.5, -1, 1};
  ps_add_n_xyz_uv_points(2, xyz, uv);
  testing::internal::CaptureStdout();
  ps_show();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            " Point set summary: 2 vectors \n"
            " 1.000000 2.000000 3.000000     0.250000 0.500000 0.000000 \n"
            " 4.000000 5.000000 6.000000     -1.000000 1.000000 0.000000 \n");
}

}  // namespace
