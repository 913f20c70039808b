/*
 * Checks how points are projected onto a single boundary element: the foot, its natural
 * coordinates, the distance and the position and edge codes, along with the geometric tolerance,
 * the natural domain, the edges and the split into integration triangles. The routines work on
 * global state, so an element has to be made current with ce_define_staggered_element before
 * anything is projected, and the tolerance has to be set first. Expected values come from simple
 * geometry or from conditions such as a normal residual. Error counts are global too, and the
 * fixture requires zero at the end of each of its tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ce_project.h"
#include "element.h"
#include "errors.h"
#include "material_param.h"
#include "point_set.h"
#include "tol.h"
#include "zam_build.h"
#include "zam_testing.h"

namespace {

// The corners run counter-clockwise from (-1, -1), three coordinates each, so edge 1 is y = -1,
// edge 2 is x = 1 and edge 4 is x = -1. The expected edge numbers below rest on this order.
const double flat_q4[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
// a Q8 bulged upwards: its mid-side nodes and so its middle lie above z = 0
const double bulged_q8[24] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0,
                              0, -1, 0.3, 1, 0, 0.3, 0, 1, 0.3, -1, 0, 0.3};
// a curved T6
const double curved_t6[18] = {2, 0, 0, 0, 2, 0, 0, 0, 0, 1, 1, 0.4, 0, 1, 0.2, 1, 0, 0.2};

class ZamProjection : public zt::QuietTest {
protected:
  void SetUp() override {
    zt::QuietTest::SetUp();
    prop_block_data();
    set_quarter_point_flag(1, 0.3, 0.25);
    cd_define_1d_integration(4);
    // A variable and not a literal, because the call takes it by reference and may replace it. 2.0
    // is also the largest coordinate among the elements used here, in curved_t6.
    double largest = 2.0, tol;
    cd_setup_geometric_tol(largest, tol);
  }
  void TearDown() override {
    EXPECT_EQ(error_counts.error_count, 0);
    zt::QuietTest::TearDown();
  }
  // The starting values are ones no case expects as a real result, so an output the projection
  // leaves alone can be recognised: an edge still at -7 was not written.
  struct Result {
    double xyz[3] = {9, 9, 9}, uv[2] = {9, 9}, dist = -1;
    int code = -9, edge = -7;
  };
  // Projects onto whichever element was defined last. Each call starts from a fresh Result, so
  // nothing carries over from one case to the next.
  static Result project(double x, double y, double z) {
    Result r;
    double p[3] = {x, y, z};
    ce_project_to_bounded_element(p, r.xyz, r.uv, r.dist, r.code, r.edge);
    return r;
  }
};

// The tolerance is a fixed fraction of the largest node coordinate (3e-7,
// or 3e-8 in the direct-solver builds); a coordinate not above 1e-12 is an
// error and is replaced by 1.
TEST(ZamTolerance, FractionOfTheLargestCoordinate) {
  // tol_factor is changed below in a global, so the whole structure is kept and put back at the
  // end.
  const ZamBuild saved = zam_build;
  // In the first row 3e-7 * 2.0 gives 6e-7. The 1e-12 row sits exactly on the limit and still
  // counts as an error; there, as for 0 and -5, the coordinate becomes 1 and the tolerance equals
  // the factor.
  struct Case {
    double factor, largest;
    double tol, largest_after;
    int errors;
  } cases[] = {
      {3e-7, 2.0, 6e-7, 2.0, 0},   {3e-8, 2.0, 6e-8, 2.0, 0},  {3e-7, 0.0, 3e-7, 1.0, 1},
      {3e-8, 0.0, 3e-8, 1.0, 1},   {3e-7, 1e-12, 3e-7, 1.0, 1}, {3e-7, -5.0, 3e-7, 1.0, 1},
  };
  for (const Case& c : cases) {
    zam_build.tol_factor = c.factor;
    // Reset for each case, so the count compared below is that of one call.
    error_counts.error_count = 0;
    double largest = c.largest, tol = -1.0;
    testing::internal::CaptureStdout();
    cd_setup_geometric_tol(largest, tol);
    std::string text = testing::internal::GetCapturedStdout();
    EXPECT_DOUBLE_EQ(tol, c.tol) << c.largest;
    EXPECT_EQ(geometric_tol, tol);
    EXPECT_EQ(largest, c.largest_after);
    EXPECT_EQ(error_counts.error_count, c.errors);
    EXPECT_EQ(text.find("Max node coordinate") != std::string::npos, c.errors == 1) << text;
  }
  // the comparisons include the tolerance itself
  zam_build.tol_factor = 3e-7;
  double largest = 1.0, tol;
  cd_setup_geometric_tol(largest, tol);
  // The tolerance is now 3e-7. Point c is about 2.83e-7 from a in a straight line and must still
  // count as different, so the comparison is stricter than that distance against the tolerance.
  // The coordinate differences add up to 2.5e-7 for b and 4e-7 for c.
  const double a[3] = {1, 2, 3}, b[3] = {1 + 1e-7, 2 - 1e-7, 3 + 0.5e-7},
               c[3] = {1 + 2e-7, 2 - 2e-7, 3};
  EXPECT_TRUE(cd_same_point(a, b));
  EXPECT_FALSE(cd_same_point(a, c));
  EXPECT_TRUE(cd_zero_distance(-3e-7));
  EXPECT_FALSE(cd_zero_distance(3.1e-7));
  double ratio = 0.0;
  // The ratio is the size in units of the tolerance: 6e-5 / 3e-7 = 200.
  cd_scale_size_to_tol(6e-5, ratio);
  EXPECT_DOUBLE_EQ(ratio, 200.0);
  zam_build = saved;
  // The last case leaves a count of 1, which must not reach tests that expect zero.
  error_counts.error_count = 0;
}

TEST_F(ZamProjection, FlatQuadrilateralCases) {
  ce_define_staggered_element(FAMILY_Q4, flat_q4, 4);
  // Code 2 covers both ways of being off the element, and the edge tells them apart: 0 when the
  // foot is interior, otherwise the edge that holds it. For {-3, 0.5, 0} the foot is (-1, 0.5) on
  // edge 4, at distance 2.
  struct Case {
    const char* what;
    double p[3];
    int code, edge;
    double u, v, dist;
  } cases[] = {
      {"a node", {1, 1, 0}, 0, -7, 1, 1, 0},  // known point: the edge is not set
      {"on edge 1", {0.3, -1, 0}, 0, 1, 0.3, -1, 0},
      {"on edge 2", {1, 0.25, 0}, 0, 2, 1, 0.25, 0},
      {"beyond edge 1", {0.2, -1.5, 0}, 2, 1, 0.2, -1, 0.5},
      {"beyond edge 4", {-3, 0.5, 0}, 2, 4, -1, 0.5, 2},
      {"above the middle", {0, 0, 0.5}, 2, 0, 0, 0, 0.5},
      {"above a point", {0.3, 0.4, -0.25}, 2, 0, 0.3, 0.4, 0.25},
      {"inside", {-0.6, 0.7, 0}, 0, 0, -0.6, 0.7, 0},
  };
  for (const Case& c : cases) {
    Result r = project(c.p[0], c.p[1], c.p[2]);
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_EQ(r.edge, c.edge) << c.what;
    EXPECT_NEAR(r.uv[0], c.u, 1e-7) << c.what;
    EXPECT_NEAR(r.uv[1], c.v, 1e-7) << c.what;
    EXPECT_NEAR(r.dist, c.dist, 1e-7) << c.what;
    EXPECT_NEAR(r.xyz[0], c.u, 1e-7) << c.what;  // the square is its own natural domain
    EXPECT_NEAR(r.xyz[2], 0.0, 1e-7) << c.what;
  }
}

// On curved elements the foot is where p - x is normal to both tangents.
TEST_F(ZamProjection, CurvedElementsFootIsNormal) {
  struct Case {
    int family, nodes;
    const double* xyz;
    double p[3];
  } cases[] = {
      {FAMILY_Q8, 8, bulged_q8, {0.3, -0.2, 0.9}},
      {FAMILY_Q8, 8, bulged_q8, {-0.5, 0.6, -0.4}},
      {FAMILY_T6, 6, curved_t6, {0.6, 0.5, 0.7}},
      {FAMILY_T6, 6, curved_t6, {0.3, 1.1, -0.2}},
  };
  for (const Case& c : cases) {
    ce_define_staggered_element(c.family, c.xyz, c.nodes);
    Result r = project(c.p[0], c.p[1], c.p[2]);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.edge, 0);
    // d holds the tangent along u in its first three entries and the one along v in the next
    // three.
    double x[3], d[6], dd[9];
    ce_uv_to_xyz_tangents(r.uv, x, d, dd);
    double len = 0.0, gu = 0.0, gv = 0.0;
    for (int k = 0; k < 3; ++k) {
      double rk = c.p[k] - x[k];
      EXPECT_NEAR(r.xyz[k], x[k], 1e-12);
      len += rk * rk;
      gu += rk * d[k];
      gv += rk * d[3 + k];
    }
    EXPECT_NEAR(std::sqrt(len), r.dist, 1e-12);
    EXPECT_NEAR(gu, 0.0, 1e-8);
    EXPECT_NEAR(gv, 0.0, 1e-8);
    // Despite the name, 0 means that the foot lies within the natural domain.
    int inside;
    ce_evaluate_position(r.uv, inside);
    EXPECT_EQ(inside, 0);
  }
  // a point on the curved surface itself
  ce_define_staggered_element(FAMILY_Q8, bulged_q8, 8);
  // The point is made from known natural coordinates, so the projection has to recover them.
  double uv[2] = {0.35, -0.45}, x[3];
  ce_uv_to_xyz(uv, x);
  Result r = project(x[0], x[1], x[2]);
  EXPECT_EQ(r.code, 0);
  EXPECT_NEAR(r.uv[0], 0.35, 1e-6);
  EXPECT_NEAR(r.uv[1], -0.45, 1e-6);
}

TEST_F(ZamProjection, FarPointIsNotIterated) {
  ce_define_staggered_element(FAMILY_Q4, flat_q4, 4);
  // uv is both the starting guess and the result. It comes back unchanged, and the distance is
  // measured from the guess: differences of 0.25, 1 and 10 give sqrt(0.0625 + 1 + 100).
  double p[3] = {0.5, 0.5, 10.0}, xyz[3], uv[2] = {0.25, -0.5}, dist;
  int code;
  ce_project0(p, xyz, uv, dist, code);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(uv[0], 0.25);
  EXPECT_EQ(uv[1], -0.5);
  EXPECT_NEAR(dist, std::sqrt(0.0625 + 1.0 + 100.0), 1e-12);
}

TEST_F(ZamProjection, NaturalDomain) {
  // A small overshoot is accepted: 1.000005 is still inside, 1.0001 is not. Adjusting clamps each
  // coordinate on quadrilaterals. On triangles an excess of u + v over 1 is shared equally, so
  // (0.8, 0.6) loses 0.2 from each and becomes (0.6, 0.4).
  struct Case {
    int family;
    double u, v;
    int position;
    double au, av;  // after ce_adjust_uv
  } cases[] = {
      {FAMILY_Q4, 1.000005, -1.000005, 0, 1, -1},
      {FAMILY_Q4, 1.0001, 0.0, 1, 1, 0},
      {FAMILY_Q8, -2.0, 3.0, 1, -1, 1},
      {FAMILY_T3, 0.8, 0.6, 1, 0.6, 0.4},
      {FAMILY_T6, -0.2, 0.5, 1, 0, 0.5},
      {FAMILY_T6, 0.5, 0.500005, 0, 0.4999975, 0.5000025},
      {FAMILY_T3, 1.5, -0.5, 1, 1, 0},
  };
  const double t3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
  for (const Case& c : cases) {
    // The domain depends on the family of the current element, so it is redefined for each case.
    if (c.family == FAMILY_Q4)
      ce_define_staggered_element(FAMILY_Q4, flat_q4, 4);
    else if (c.family == FAMILY_Q8)
      ce_define_staggered_element(FAMILY_Q8, bulged_q8, 8);
    else if (c.family == FAMILY_T6)
      ce_define_staggered_element(FAMILY_T6, curved_t6, 6);
    else
      ce_define_staggered_element(FAMILY_T3, t3, 3);
    double uv[2] = {c.u, c.v}, adj[2];
    int position;
    ce_evaluate_position(uv, position);
    EXPECT_EQ(position, c.position) << c.u << " " << c.v;
    ce_adjust_uv(uv, adj);
    EXPECT_NEAR(adj[0], c.au, 1e-12) << c.u << " " << c.v;
    EXPECT_NEAR(adj[1], c.av, 1e-12) << c.u << " " << c.v;
  }
}

TEST_F(ZamProjection, EdgesAndSegments) {
  ce_define_staggered_element(FAMILY_Q8, bulged_q8, 8);
  // the nearest point on the curved edge 1 (y = -1, z = 0.3 (1 - u^2))
  double p[3] = {0.4, -1.5, 0.8}, xyz[3], uv[2], dist, s;
  ce_project_to_edge(p, 1, 1, xyz, uv, dist, s);
  EXPECT_NEAR(uv[1], -1.0, 1e-12);
  EXPECT_NEAR(s, (uv[0] + 1.0) / 2.0, 1e-12);
  double x[3], d[6], dd[9];
  ce_uv_to_xyz_tangents(uv, x, d, dd);
  double g = 0.0;
  // Edge 1 runs along u with v fixed at -1, so only the first tangent has to be normal to the
  // residual.
  for (int k = 0; k < 3; ++k) g += (x[k] - p[k]) * d[k];
  EXPECT_NEAR(g, 0.0, 1e-5);  // converged to the line tolerance
  // clamped at the end of the edge
  double q[3] = {3.0, -1.2, 0.0};
  ce_project_to_edge(q, 1, 1, xyz, uv, dist, s);
  EXPECT_EQ(s, 1.0);
  EXPECT_NEAR(uv[0], 1.0, 1e-12);
  int edge;
  ce_nearest_edge_point(q, xyz, uv, dist, edge);
  EXPECT_EQ(edge, 1);  // edges 1 and 2 meet at that corner: the lower wins
  // From (3, -1.2, 0) to the corner (1, -1, 0) the differences are 2 and 0.2.
  EXPECT_NEAR(dist, std::sqrt(4.0 + 0.04), 1e-12);
}

TEST_F(ZamProjection, IntegrationTriangles) {
  ce_define_staggered_element(FAMILY_Q4, flat_q4, 4);
  double p[3] = {0.5, -0.2, 0.0};
  double s0[2], s1[2], height[2], base[2], sign[2];
  int count;
  // The perpendicular from p meets edge 1 at x = 0.5, so s = (0.5 + 1) / 2 = 0.75, and the edge
  // splits there into bases of 1.5 and 0.5 with a common height of 0.8. The first triangle runs
  // back from the foot to s = 0, hence its sign of -1.
  ce_integration_triangles(p, 0, 1, s0, s1, height, base, sign, count);
  EXPECT_EQ(count, 2);
  EXPECT_NEAR(s0[0], 0.75, 1e-12);
  EXPECT_NEAR(s0[1], 0.75, 1e-12);
  EXPECT_EQ(s1[0], 0.0);
  EXPECT_EQ(s1[1], 1.0);
  EXPECT_NEAR(height[0], 0.8, 1e-12);
  EXPECT_NEAR(height[1], 0.8, 1e-12);
  EXPECT_NEAR(base[0], 1.5, 1e-12);
  EXPECT_NEAR(base[1], 0.5, 1e-12);
  EXPECT_EQ(sign[0], -1.0);
  EXPECT_EQ(sign[1], 1.0);
  // Here edge 2 is kept whole, with s from 0 to 1, although the foot falls inside it. Only entry 0
  // is compared, as the count is 1.
  ce_single_triangle(p, 0, 2, s0, s1, height, base, sign, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(s0[0], 0.0);
  EXPECT_EQ(s1[0], 1.0);
  EXPECT_NEAR(height[0], 0.5, 1e-12);
  EXPECT_NEAR(base[0], 2.0, 1e-12);
  EXPECT_EQ(sign[0], 1.0);
}

}  // namespace
