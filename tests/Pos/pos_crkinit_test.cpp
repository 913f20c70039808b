// Crack initiation: the largest tension of the results, the report of the
// principal stresses and the crack frame, and the triad segment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Gsw/gsw_display.h"
#include "Pos/pos_bem.h"
#include "Pos/pos_points.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "support/ait_models.h"
#include "support/pos_results.h"

namespace {

// Runs pos_crk_init and pos_MaxTension and checks what they print, draw and return. The report is
// captured from standard output and split into lines, then compared with known stress states or
// parsed back into numbers and set against pos_PStressDir. The drawing tests count display
// segments and read the lines of the triad. Echo flag, batch flag and triad segment are global and
// outlive a call, so the tests have to put them back.
std::string report(const float pt[3], const float s[6]) {
  testing::internal::CaptureStdout();
  pos_crk_init(pt, s);
  return testing::internal::GetCapturedStdout();
}

// getline drops the newline, so a final one adds no entry, while a blank line in the middle counts
// as an empty string. A full report is therefore six entries: three stresses, a blank, the origin
// and the rotation.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class PosCrkInit : public ::testing::Test {
 protected:
  void SetUp() override {
    print_echo = 0;
    // This allocation runs with the echo off and before any capture starts, so nothing it might
    // print can end up in a report.
    utl_free(utl_malloc(8));
    print_echo = 1;
  }
  void TearDown() override {
    // A triad left by one test would otherwise still be there when the next one counts segments.
    OffTriadSegment(nullptr);
    print_echo = 1;
  }
};

TEST_F(PosCrkInit, ReportsOfSimpleStates) {
  const float pt[3] = {1, 2, 3};
  // The fourth component is the xy shear. A pure shear of 50 has principal values 50, 0 and -50,
  // the outer two along (1, 1, 0) and (1, -1, 0) divided by the square root of 2, which gives
  // 0.707107.
  const float shear[6] = {0, 0, 0, 50, 0, 0};
  const std::vector<std::string> l = lines_of(report(pt, shear));
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], "Sigma_1: (50) 0.707107 0.707107 0 ");
  // The middle stress is zero only up to rounding, so its printed digits are left open.
  EXPECT_EQ(l[1].rfind("Sigma_2: (", 0), 0u);
  EXPECT_EQ(l[2], "Sigma_3: (-50) 0.707107 -0.707107 0 ");
  EXPECT_EQ(l[3], "");
  EXPECT_EQ(l[4], "Origin for crack initiation: x=1.000000  y=2.000000  z=3.000000");
  EXPECT_EQ(l[5].rfind("Rotation:  about_z=", 0), 0u);

  // The second and third principal stresses are both zero here, so any pair of axes normal to x is
  // a valid answer. Only the first line is fixed; the others must merely be free of nan.
  const float uniaxial[6] = {100, 0, 0, 0, 0, 0};
  const std::vector<std::string> u = lines_of(report(pt, uniaxial));
  ASSERT_EQ(u.size(), 6u);
  EXPECT_EQ(u[0], "Sigma_1: (100) 1 0 0 ");
  EXPECT_EQ(u[5].find("nan"), std::string::npos) << u[5];
  EXPECT_EQ(u[1].find("nan"), std::string::npos) << u[1];
  EXPECT_EQ(u[2].find("nan"), std::string::npos) << u[2];
}

// The rotation R = Rx(a) Ry(b) Rz(c) of the reported angles (degrees).
void rotation(double a, double b, double c, double r[3][3]) {
  const double k = 3.141592653589793 / 180.0;
  a *= k, b *= k, c *= k;
  const double rx[3][3] = {{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}};
  const double ry[3][3] = {{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}};
  const double rz[3][3] = {{std::cos(c), -std::sin(c), 0}, {std::sin(c), std::cos(c), 0}, {0, 0, 1}};
  double t[3][3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int m = 0; m < 3; ++m) t[i][j] += rx[i][m] * ry[m][j];
  // Multiplies by Rz last. Rotations do not commute, so the order of the two products is part of
  // what the angles mean.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = 0;
      for (int m = 0; m < 3; ++m) r[i][j] += t[i][m] * rz[m][j];
    }
}

TEST_F(PosCrkInit, AnglesRebuildTheCrackFrame) {
  // The fixed seed gives the same 200 stress states on every run.
  std::mt19937 rng(3u);
  std::uniform_real_distribution<float> u(-100.0f, 100.0f);
  for (int i = 0; i < 200; ++i) {
    const float s[6] = {u(rng), u(rng), u(rng), u(rng), u(rng), u(rng)};
    const float pt[3] = {u(rng), u(rng), u(rng)};
    const float elsewhere[3] = {u(rng), u(rng), u(rng)};
    const std::vector<std::string> l = lines_of(report(pt, s));
    ASSERT_EQ(l.size(), 6u);
    // The angles do not depend on the point.
    EXPECT_EQ(lines_of(report(elsewhere, s))[5], l[5]);
    double a = 0, b = 0, c = 0;
    // The angles are taken in printed order: the first goes into Rx, the second into Ry and the
    // third into Rz.
    ASSERT_EQ(std::sscanf(l[5].c_str(), "Rotation:  about_z=%lf, about_y=%lf, about_x=%lf", &a, &b, &c),
              3);
    float p[3], d[3][3];
    int nde = 0;
    pos_PStressDir(s, p, d[0], d[1], d[2], &nde);
    // The printed directions are those of the principal stresses.
    for (int k = 0; k < 3; ++k) {
      double sig = 0, x = 0, y = 0, z = 0;
      char want[64];
      // The doubled percent signs survive as single ones, so k = 0 builds the pattern "Sigma_1:
      // (%lf) %lf %lf %lf" for sscanf.
      std::snprintf(want, sizeof want, "Sigma_%d: (%%lf) %%lf %%lf %%lf", k + 1);
      ASSERT_EQ(std::sscanf(l[size_t(k)].c_str(), want, &sig, &x, &y, &z), 4);
      EXPECT_NEAR(sig, p[k], 1e-4 * std::fabs(p[k]) + 1e-4);
      EXPECT_NEAR(x, d[k][0], 2e-6);
      EXPECT_NEAR(y, d[k][1], 2e-6);
      EXPECT_NEAR(z, d[k][2], 2e-6);
    }
    // Rows of the rotation: (+-d2, d3, d1), right-handed (angles in
    // float, printed to 1e-6 degrees).
    double r[3][3];
    rotation(a, b, c, r);
    const float* rows[3] = {d[1], d[2], d[0]};
    // A principal direction is defined only up to its sign, and d2 may have to be reversed to make
    // the frame right-handed. The dot product of the two first rows is near 1 or -1 and tells
    // which case holds; the other two rows get no such freedom.
    double sign = 0;
    for (int m = 0; m < 3; ++m) sign += r[0][m] * rows[0][m];
    sign = sign < 0 ? -1.0 : 1.0;
    for (int row = 0; row < 3; ++row)
      for (int m = 0; m < 3; ++m)
        EXPECT_NEAR(r[row][m], (row == 0 ? sign : 1.0) * rows[row][m], 1e-3) << i << " " << row;
  }
}

TEST_F(PosCrkInit, OneTriadAndSilentWithEchoOff) {
  gt::DisplayScope display;
  const size_t before = gt::SegmentCount();
  const float pt[3] = {0, 0, 0};
  const float s[6] = {1, 2, 3, 0.5f, 0, 0};
  report(pt, s);
  report(pt, s);
  // Two reports add one segment, not two, because the second triad replaces the first.
  EXPECT_EQ(gt::SegmentCount(), before + 1);
  print_echo = 0;
  const float at[3] = {3, -1, 2};
  EXPECT_EQ(report(at, s), "");
  EXPECT_EQ(gt::SegmentCount(), before + 1);  // still drawn
  // One triad at the point: green d2, blue d3, red d1 (the largest stress).
  TdgSegment seg = pos_TriadSegment();
  ASSERT_NE(seg, nullptr);
  EXPECT_TRUE(gt::SegIsOn(seg));
  const std::vector<gt::Drawn> lines = gt::SegVectors(seg);
  ASSERT_EQ(lines.size(), 3u);
  float p[3], dir[3][3];
  int nde = 0;
  pos_PStressDir(s, p, dir[0], dir[1], dir[2], &nde);
  const int along[3] = {1, 2, 0};
  const float colours[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  for (int k = 0; k < 3; ++k) {
    const gt::Drawn& l = lines[size_t(k)];
    ASSERT_EQ(l.pts.size(), 2u);
    // The start must equal the given point exactly. The end is a unit step away, and subtracting
    // the point again in float costs a little rounding, hence the tolerance below.
    EXPECT_EQ(l.pts[0].x, at[0]);
    EXPECT_EQ(l.pts[0].y, at[1]);
    EXPECT_EQ(l.pts[0].z, at[2]);
    EXPECT_NEAR(l.pts[1].x - at[0], dir[along[k]][0], 1e-6f) << k;
    EXPECT_NEAR(l.pts[1].y - at[1], dir[along[k]][1], 1e-6f) << k;
    EXPECT_NEAR(l.pts[1].z - at[2], dir[along[k]][2], 1e-6f) << k;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(l.rgb[c], colours[k][c]) << k;
  }
  OffTriadSegment(nullptr);
  EXPECT_EQ(pos_TriadSegment(), nullptr);
  EXPECT_EQ(gt::SegmentCount(), before);
  // Removing a triad that does not exist changes nothing.
  OffTriadSegment(nullptr);
  EXPECT_EQ(gt::SegmentCount(), before);
}

TEST_F(PosCrkInit, NoTriadWithoutADisplayOrWhileAnotherSegmentIsOpen) {
  const float pt[3] = {0, 0, 0};
  const float s[6] = {100, 0, 0, 0, 0, 0};
  // No modelling window: the report alone.
  EXPECT_EQ(lines_of(report(pt, s)).size(), 6u);
  EXPECT_EQ(pos_TriadSegment(), nullptr);
  // Opened only after the first check, which needs to run without a display.
  gt::DisplayScope display;
  // Batch mode suppresses the triad even though a display exists, while the text still comes out
  // in full.
  batch_run = 1;
  EXPECT_EQ(lines_of(report(pt, s)).size(), 6u);
  batch_run = 0;
  EXPECT_EQ(pos_TriadSegment(), nullptr);
  // Another segment open: it gets nothing and stays open.
  TdgSegment other = gt::OpenFresh();
  ASSERT_NE(other, nullptr);
  report(pt, s);
  EXPECT_EQ(pos_TriadSegment(), nullptr);
  EXPECT_TRUE(gt::SegVectors(other).empty());
  gt::CloseOpen();
}

class PosMaxTension : public kt::AitTest {};

TEST_F(PosMaxTension, LargestFirstPrincipalStress) {
  ASSERT_TRUE(kt::pos_result_mesh(0));
  // SIGMA_1 (element slot 9) is 10 + 8 x: largest at (2, 0) of the
  // triangle.
  int node = -1, elem = -1;
  float s[6];
  ASSERT_EQ(pos_MaxTension(&node, &elem, s), 1);
  int num = 0, connec[20];
  ASSERT_EQ(AitGetConnectivity(elem, &num, connec), AIT_OK);
  // The node returned is a position within the element's connectivity, not a mesh node number, so
  // it must be below num and goes through connec to reach the coordinates.
  ASSERT_GE(node, 0);
  ASSERT_LT(node, num);
  Ait3DVect c{};
  AitGetCoord(connec[node], &c);
  EXPECT_FLOAT_EQ(c.x, 2.0f);
  EXPECT_FLOAT_EQ(c.y, 0.0f);
  const float p[3] = {c.x, c.y, c.z};
  float v[18];
  kt::pos_elem_field(p, v);
  // The six stress components sit in element slots 3 to 8, just before SIGMA_1 in slot 9.
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(s[k], v[3 + k]);
}

TEST_F(PosMaxTension, NoPositiveTension) {
  ASSERT_TRUE(kt::pos_result_mesh(0));
  const int slot[1] = {9};
  // Element numbers start at 1 and include ait_num_elements. Only slot 9 is overwritten, so the
  // first principal stress is negative everywhere while the other stored values stay.
  for (int e = 1; e <= ait_num_elements; ++e) {
    int num = 0, connec[20];
    AitGetConnectivity(e, &num, connec);
    for (int j = 0; j < num; ++j) {
      const float v[1] = {-1.0f};
      ASSERT_EQ(AitDefineElemResponse(e, j, 1, slot, v), AIT_OK);
    }
  }
  int node = -1, elem = -1;
  float s[6] = {9, 9, 9, 9, 9, 9};
  testing::internal::CaptureStdout();
  EXPECT_EQ(pos_MaxTension(&node, &elem, s), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Maximum tension is 0.0\nPossibly no stress data available!\n");
  // Both outputs change from -1 to 0 when nothing is found. Since 0 is also a valid node position,
  // a caller has to test the return value.
  EXPECT_EQ(node, 0);
  EXPECT_EQ(elem, 0);
}

}  // namespace
