/*
 * Makes one element at a time current and compares its geometry (positions, normals, jacobians,
 * Gauss points, edge walks and Taylor tables) with closed forms. Setup copies the nodes into
 * ce_float and ce_int and prepares the Gauss points; the mapping calls then read that global
 * state, so a result belongs to the latest setup. Quarter-point settings, warning limits and
 * tolerance act during setup and must be set before it. The last tests exercise the point set on
 * its own: a stack of frames whose current frame receives an element's nodes at setup.
 */
#include "element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "algebra.h"
#include "errors.h"
#include "material_param.h"
#include "point_set.h"
#include "shape.h"
#include "tol.h"
#include "zam_build.h"
#include "zam_testing.h"

namespace {

// Gives each test the same settings and puts the changed globals back. geometric_tol is not
// restored, only set anew by the next SetUp.
class ZamElement : public zt::QuietTest {
 protected:
  void SetUp() override {
    zt::QuietTest::SetUp();
    // Saved before a test can alter the warning limits.
    saved_build = zam_build;
    // Rule on, window 0.3, target 0.25. Elements made without another call to this follow these
    // values.
    set_quarter_point_flag(1, 0.3, 0.25);
    cd_define_1d_integration(4);
    geometric_tol = 1e-9;
  }
  void TearDown() override {
    zt::QuietTest::TearDown();
    zam_build = saved_build;
    // Several tests provoke errors on purpose, and their count must not reach the next test.
    error_counts.error_count = 0;
  }
  // Makes an element of the given family current from points in local
  // node order.
  void make(int family, const std::vector<std::array<double, 3>>& points, int order = 4) {
    // Nodes are numbered 1 to n, and the element is number 7. Positions are passed as one flat run
    // of doubles, three per node, so points must not be empty.
    std::vector<int> list;
    for (size_t k = 1; k <= points.size(); ++k) list.push_back(static_cast<int>(k));
    ce_setup_element(7, list.data(), &points[0][0], order, 4, static_cast<int>(points.size()),
                     family);
  }
  // Sums weight times jacobian over the Gauss points, which approximates the element's area.
  double sum_wj() const {
    double s = 0.0;
    for (int i = 0; i < ce_int.ce_ngauss; ++i) s += ce_float.ce_gp_wj[i];
    return s;
  }
  ZamBuild saved_build;
};

// List-directed lines with every run of blanks made one blank.
std::string single_blanks(const std::string& text) {
  std::string out;
  // Only blanks are merged. Line breaks stay, and a run of blanks at the start of a line still
  // leaves one.
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

using Points = std::vector<std::array<double, 3>>;

// The nodes of a family placed on the surface (u, v) -> position(u, v).
Points on_surface(int family,
                  const std::function<std::array<double, 3>(double, double)>& position) {
  // Reads the nodes' natural coordinates from the indexing tables. Families are numbered from 1,
  // hence the - 1.
  Points p;
  for (int k = 0; k < et_indexing.node_count[family - 1]; ++k)
    p.push_back(position(et_indexing_double.node_uv[family - 1][k][0],
                         et_indexing_double.node_uv[family - 1][k][1]));
  return p;
}

// Flat square (-1,-1)..(1,1) in z = 0.
const Points kSquare = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};

// A T6 whose mid-side node of edge 1 lies at t of its edge from corner 1.
Points t6_with_edge_one_at(double t) {
  // Node 4 lands at (4 - 4t, 4t), so t = 0.28 gives (2.88, 1.12). The other two mid-side nodes sit
  // at exact midpoints.
  const double a[3] = {4, 0, 0}, b[3] = {0, 4, 0};
  return {{4, 0, 0}, {0, 4, 0}, {0, 0, 0}, {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), 0},
          {0, 2, 0}, {2, 0, 0}};
}

TEST_F(ZamElement, QuarterPointRuleMovesMidSideNodesNearACorner) {
  struct Case {
    int on;
    double t, expected;
  };
  // The window is measured from either corner. 0.28 and 0.72 are both 0.28 away from one, so they
  // move to 0.25 and 0.75, while 0.31 is outside and stays. With the rule off, the node goes to
  // the middle wherever it was given.
  const Case cases[] = {{1, 0.28, 0.25}, {1, 0.5, 0.5}, {1, 0.72, 0.75}, {1, 0.31, 0.31},
                        {0, 0.28, 0.5},  {0, 0.5, 0.5}, {0, 0.72, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.on) + " " + std::to_string(c.t));
    set_quarter_point_flag(c.on, 0.3, 0.25);
    Points p = t6_with_edge_one_at(c.t);
    const Points given = p;
    make(FAMILY_T6, p);
    EXPECT_NEAR(ce_float.ce_xyz[3][0], 4.0 - 4.0 * c.expected, 1e-14);
    EXPECT_NEAR(ce_float.ce_xyz[3][1], 4.0 * c.expected, 1e-14);
    EXPECT_EQ(p, given);  // only the current element's copy moves
    // A second setup from the same points must give the same position, with nothing carried over
    // from the first.
    make(FAMILY_T6, p);
    EXPECT_NEAR(ce_float.ce_xyz[3][1], 4.0 * c.expected, 1e-14);
  }
}

TEST_F(ZamElement, FlatSquareAtItsCentre) {
  make(FAMILY_Q4, kSquare, 3);
  EXPECT_EQ(ce_int.ce_element, 7);
  // The square has side 2 and coincides with the (u, v) square, which is why the normal is exactly
  // +z and the jacobian exactly 1.
  EXPECT_DOUBLE_EQ(ce_float.ce_size, 2.0);
  double uv[2] = {0, 0}, xyz[3], normal[3], jac = 0.0, N[8];
  ce_uv_to_xyz_ni(uv, xyz, normal, jac, N);
  EXPECT_EQ(normal[2], 1.0);
  EXPECT_EQ(jac, 1.0);
  EXPECT_EQ(ce_float.ce_center_normal[2], 1.0);
  EXPECT_EQ(ce_float.ce_center_jacobian, 1.0);
  double Q[9], table[24], du[4], dv[4];
  // The table has three rows of 8 entries, even for four nodes: values, then derivatives along the
  // two tangent axes.
  ce_uv_to_xyz_taylor(uv, xyz, Q, 8, table);
  shape_4_lin(0, 0, N, 1, du, dv, nullptr, nullptr, nullptr);
  // Here the tangent axes coincide with u and v, so the table rows equal the plain shape
  // derivatives, and each function is 1/4 at the centre.
  for (int k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(table[k], 0.25);
    EXPECT_DOUBLE_EQ(table[8 + k], du[k]);
    EXPECT_DOUBLE_EQ(table[16 + k], dv[k]);
  }
  // Order 3 gives 3 x 3 points, whose weights must add up to the area 4.
  EXPECT_EQ(ce_int.ce_ngauss, 9);
  EXPECT_NEAR(sum_wj(), 4.0, 1e-6);
}

// z = u^2 over the square: quadratic in (u,v), so a Q8 holds it exactly;
// x_u = (1, 0, 2u), x_v = (0, 1, 0).
TEST_F(ZamElement, CurvedQ8MatchesItsClosedForm) {
  // The area integrand is a square root, so Gauss points only approximate it. Order 12 brings the
  // sum to within 1e-5 of about 5.916.
  make(FAMILY_Q8,
       on_surface(FAMILY_Q8,
                  [](double u, double v) {
                    return std::array<double, 3>{u, v, u * u};
                  }),
       12);
  for (double u : {-0.8, -0.1, 0.4, 1.0})
    for (double v : {-0.5, 0.3}) {
      double uv[2] = {u, v}, xyz[3], normal[3], jac = 0.0;
      ce_uv_to_cartesian(uv, xyz, normal, jac);
      // The cross product of the two tangents is (-2u, 0, 1). Its length is the jacobian, and
      // dividing by it gives the unit normal: at u = 0.4 the root is sqrt(1.64), about 1.281.
      const double root = std::sqrt(1 + 4 * u * u);
      EXPECT_NEAR(xyz[2], u * u, 1e-14);
      EXPECT_NEAR(jac, root, 1e-14);
      EXPECT_NEAR(normal[0], -2 * u / root, 1e-14);
      EXPECT_NEAR(normal[1], 0.0, 1e-14);
      EXPECT_NEAR(normal[2], 1 / root, 1e-14);
      double Q[9];
      ce_uv_to_q(uv, Q);
      EXPECT_NEAR(Q[0], 1 / root, 1e-14);  // e1 along x_u
      EXPECT_NEAR(Q[4], 1.0, 1e-14);       // e2 = e3 x e1 is +y
      EXPECT_NEAR(Q[8], 1 / root, 1e-14);
    }
  // area: 2 times the integral of sqrt(1 + 4u^2) over [-1,1]
  EXPECT_NEAR(sum_wj(), 2 * std::sqrt(5.0) + std::asinh(2.0), 1e-5);
  for (int i = 0; i < ce_int.ce_ngauss; ++i) {
    double u = ce_float.ce_gp_uv[i][0];
    EXPECT_NEAR(ce_float.ce_gp_xyz[i][2], u * u, 1e-14);
    EXPECT_NEAR(ce_float.ce_gp_normal[i][0], -2 * u / std::sqrt(1 + 4 * u * u), 1e-14);
  }
}

TEST_F(ZamElement, TriangleRulesMeasureAreaAndFirstMoments) {
  // triangle (0,0,1), (3,0,1), (0,2,1) in local order 1 2 3 of area 3
  const Points corners = {{3, 0, 1}, {0, 2, 1}, {0, 0, 1}};
  // The added nodes are exact midpoints, so the six-node element describes the same flat triangle
  // and must give the same area and moments.
  Points t6 = corners;
  t6.push_back({1.5, 1, 1});
  t6.push_back({0, 1, 1});
  t6.push_back({1.5, 0, 1});
  for (const Points* p : {&corners, static_cast<const Points*>(&t6)}) {
    make(p->size() == 3 ? FAMILY_T3 : FAMILY_T6, *p, 6);
    SCOPED_TRACE(ce_int.ce_nodes);
    // The three-node triangle keeps a fixed 12-point rule although order 6 was asked for; the
    // six-node one uses 6 x 6 points.
    EXPECT_EQ(ce_int.ce_ngauss, p->size() == 3 ? 12 : 36);
    EXPECT_EQ(ce_int.ce_params, p->size() == 3 ? 3 : 2);
    double area = 0.0, mx = 0.0, my = 0.0;
    for (int i = 0; i < ce_int.ce_ngauss; ++i) {
      area += ce_float.ce_gp_wj[i];
      mx += ce_float.ce_gp_wj[i] * ce_float.ce_gp_xyz[i][0];
      my += ce_float.ce_gp_wj[i] * ce_float.ce_gp_xyz[i][1];
      EXPECT_NEAR(ce_float.ce_gp_normal[i][2], 1.0, 1e-12);
    }
    // The moments are area times centroid: the centroid is (1, 2/3), so mx = 3 and my = 2.
    EXPECT_NEAR(area, 3.0, 1e-6);
    EXPECT_NEAR(mx, 3.0 * 1.0, 1e-6);
    EXPECT_NEAR(my, 3.0 * 2.0 / 3.0, 1e-6);
    EXPECT_NEAR(ce_float.ce_center[0], 1.0, 1e-7);
    EXPECT_NEAR(ce_float.ce_center[1], 2.0 / 3.0, 1e-7);
  }
}

TEST_F(ZamElement, ResettingTheFarOrder) {
  make(FAMILY_Q4, kSquare, 3);
  // Plants a marker that survives only if the Gauss table is left alone. Asking for the order
  // already in place must not rebuild it.
  ce_float.ce_gp_weight[0] = -1.0;
  ce_reset_far_order(3);
  EXPECT_EQ(ce_float.ce_gp_weight[0], -1.0);  // already prepared
  // A new order does rebuild: 5 x 5 points, and the marker is overwritten.
  ce_reset_far_order(5);
  EXPECT_EQ(ce_int.ce_ngauss, 25);
  EXPECT_GT(ce_float.ce_gp_weight[0], 0.0);
  make(FAMILY_T3, {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}});
  ce_float.ce_gp_weight[0] = -1.0;
  ce_reset_far_order(3);
  EXPECT_GT(ce_float.ce_gp_weight[0], 0.0);  // the 12-point rule is rebuilt
  EXPECT_EQ(ce_int.ce_ngauss, 12);
}

TEST_F(ZamElement, UnsupportedFarOrderLeavesNoGaussPoints) {
  make(FAMILY_Q8,
       {{-1, -1, 0},
        {1, -1, 0},
        {1, 1, 0},
        {-1, 1, 0},
        {0, -1, 0},
        {1, 0, 0},
        {0, 1, 0},
        {-1, 0, 0}},
       7);
  // Order 7 has no rule here, unlike 3, 5, 6 and 12 used by the other tests. It counts one error
  // and leaves zero points, so a loop up to ce_ngauss does nothing.
  EXPECT_EQ(error_counts.error_count, 1);
  EXPECT_EQ(ce_int.ce_ngauss, 0);
  EXPECT_NE(printed().find(" Unsupported Gauss Request "), std::string::npos);
}

TEST_F(ZamElement, BadFamilyOrNodeCountKeepsThePreviousElement) {
  make(FAMILY_Q4, kSquare);
  int list[4] = {1, 2, 3, 4};
  // Family 5 is outside the four known ones, and the next call offers four nodes for a three-node
  // family. Both are refused with one error each, before the current element is touched.
  ce_setup_element(9, list, &kSquare[0][0], 4, 4, 4, 5);
  EXPECT_EQ(error_counts.error_count, 1);
  ce_setup_element(9, list, &kSquare[0][0], 4, 4, 4, FAMILY_T3);
  EXPECT_EQ(error_counts.error_count, 2);
  std::string text = printed();
  EXPECT_NE(text.find("element type         =     5 in ce_setup_element"), std::string::npos);
  EXPECT_NE(text.find("nodes                =     4 in ce_setup_element"), std::string::npos);
  // Still element 7 and not 9: after a refused setup, mapping calls go on answering for the old
  // element.
  EXPECT_EQ(ce_int.ce_element, 7);
  EXPECT_EQ(ce_int.ce_type, FAMILY_Q4);
}

TEST_F(ZamElement, ShapeWarnings) {
  // a 13 x 1 rectangle; the geometric tolerance makes the short side 50 of it
  const Points long_quad = {{0, 0, 0}, {13, 0, 0}, {13, 1, 0}, {0, 1, 0}};
  struct Case {
    double ratio_limit, small_limit;
    bool ratio_warns, small_warns;
  };
  // The edge ratio is 13 / 1 = 13, above 12 but below 20. The short edge is 1 / (1/50) = 50
  // tolerances, below 100 but above 10. So the first row sets off both warnings and the second
  // neither.
  const Case cases[] = {{12, 100, true, true}, {20, 10, false, false}};
  for (const Case& c : cases) {
    // The limits are read while the element is set up, so they have to be in place before make.
    zam_build.edge_ratio_warning = c.ratio_limit;
    zam_build.small_edge_warning = c.small_limit;
    geometric_tol = 1.0 / 50.0;
    make(FAMILY_Q4, long_quad);
    std::string text = single_blanks(printed());
    EXPECT_EQ(text.find(" WARNING: Element 7 ratio = 13\n") != std::string::npos, c.ratio_warns);
    EXPECT_EQ(text.find(" WARNING: Element 7\n smallest edge size 1\n is only 50 times the "
                        "geometric tolerance\n") != std::string::npos,
              c.small_warns);
  }
  // Warnings are printed but not counted as errors.
  EXPECT_EQ(error_counts.error_count, 0);
}

TEST_F(ZamElement, LoosePointsComeInBoundaryWalkOrder) {
  // corner, mid, corner, mid, corner, mid
  const double walk[6][3] = {{2, 0, 0}, {1, 1, 0}, {0, 2, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}};
  ce_define_element(FAMILY_T6, 0, &walk[0][0]);
  // Gives the walk position that fills each stored slot: corners 0, 2, 4 first, then mid-sides 1,
  // 3, 5. Slot 3 thus holds walk point 1, at (1, 1, 0).
  const int from[6] = {0, 2, 4, 1, 3, 5};
  for (int k = 0; k < 6; ++k)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ce_float.ce_xyz[k][i], walk[from[k]][i]);
  EXPECT_EQ(ce_int.ce_element, 0);
  EXPECT_EQ(ce_int.ce_ngauss, 16);  // far order of the domain's T6 setting
  // and back again through the element data
  int family = 0, nodes = 0;
  double xyz[24];
  // Reads the current element out and defines it again from that data. The order must survive the
  // round trip, so node 4 is back at x = 1.
  ce_get_element_data(family, xyz, nodes);
  ce_define_staggered_element(family, xyz, nodes);
  EXPECT_EQ(ce_float.ce_xyz[3][0], 1.0);
  EXPECT_EQ(ce_int.ce_nodes, 6);
}

TEST_F(ZamElement, ClockwiseWalks) {
  // The walk starts at node 1 and runs against the local numbering. With mid-side nodes it
  // alternates corner and mid-side: 1, 6, 3, 5, 2, 4 for six nodes.
  const std::vector<int> expected[4] = {
      {1, 3, 2}, {1, 4, 3, 2}, {1, 6, 3, 5, 2, 4}, {1, 8, 4, 7, 3, 6, 2, 5}};
  const Points shapes[4] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
                            kSquare,
                            t6_with_edge_one_at(0.5),
                            {{-1, -1, 0},
                             {1, -1, 0},
                             {1, 1, 0},
                             {-1, 1, 0},
                             {0, -1, 0},
                             {1, 0, 0},
                             {0, 1, 0},
                             {-1, 0, 0}}};
  for (int f = 1; f <= 4; ++f) {
    make(f, shapes[f - 1]);
    // Sized for the eight-node family, since the call fills as many entries as the element has
    // nodes.
    int nodes = 0, order[8];
    ce_query_cw_integral_order(nodes, order);
    EXPECT_EQ(std::vector<int>(order, order + nodes), expected[f - 1]);
    int edges = 0;
    ce_query_edges(edges);
    // Families 1 and 3 are the triangles, hence the odd test for three edges.
    EXPECT_EQ(edges, f % 2 == 1 ? 3 : 4);
  }
}

TEST_F(ZamElement, SecondDerivativesOfPosition) {
  // d holds x_u and then x_v; dd holds x_uu, x_vv and x_uv, three components each.
  double uv[2] = {0.3, -0.4}, xyz[3], d[6], dd[9];
  make(FAMILY_T3, {{1, 0, 5}, {0, 1, 0}, {0, 0, 2}});
  ce_uv_to_xyz_tangents(uv, xyz, d, dd);
  for (double x : dd) EXPECT_EQ(x, 0.0);
  EXPECT_DOUBLE_EQ(d[2], 3.0);  // x_u = node 1 - node 3
  // parallelogram Q8 with mid-side nodes at the midpoints: x_uv = 0
  const Points para = {{0, 0, 0}, {2, 0, 0},     {3, 1, 0}, {1, 1, 0},
                       {1, 0, 0}, {2.5, 0.5, 0}, {2, 1, 0}, {0.5, 0.5, 0}};
  // Evenly placed mid-side nodes make the eight-node map linear, so all the second derivatives
  // vanish, not just the mixed one.
  make(FAMILY_Q8, para);
  ce_uv_to_xyz_tangents(uv, xyz, d, dd);
  for (double x : dd) EXPECT_NEAR(x, 0.0, 1e-15);
  // z = u v over the square: x_uv = (0, 0, 1), x_uu = x_vv = 0
  make(FAMILY_Q8, on_surface(FAMILY_Q8, [](double u, double v) {
         return std::array<double, 3>{u, v, u * v};
       }));
  ce_uv_to_xyz_tangents(uv, xyz, d, dd);
  const double expected[9] = {0, 0, 0, 0, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(dd[i], expected[i], 1e-15);
  // For z = uv the slope z_u equals v, which is -0.4 here.
  EXPECT_NEAR(d[2], uv[1], 1e-15);
  // T6 z = u^2 + 3uv: x_uu = (0,0,2), x_vv = 0, x_uv = (0,0,3)
  set_quarter_point_flag(1, 0.0, 0.25);  // no window: mid-side nodes stay
  make(FAMILY_T6, on_surface(FAMILY_T6, [](double u, double v) {
         return std::array<double, 3>{u, v, u * u + 3 * u * v};
       }));
  ce_uv_to_xyz_tangents(uv, xyz, d, dd);
  // Slot 2 is z_uu = 2 and slot 8 is z_uv = 3. Neither depends on where in the element it is
  // evaluated.
  const double expected6[9] = {0, 0, 2, 0, 0, 0, 0, 0, 3};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(dd[i], expected6[i], 1e-14);
}

// On a skewed curved element the Taylor table differentiates along the
// tangent plane: interpolating the nodes' local coordinates (x', y') gives
// the identity there; the parameter table gives dN/du and dN/dv back.
TEST_F(ZamElement, TaylorTablesOfASkewedElement) {
  const Points skew = {{0, 0, 0}, {2, 0.3, 0.2}, {2.5, 1.7, 0.6}, {0.4, 1.2, -0.1}};
  make(FAMILY_Q4, skew);
  double uv[2] = {0.2, -0.35}, xyz[3], Q[9], table[24], xu[3], xv[3];
  ce_uv_to_xyz_taylor_tang(uv, xyz, Q, 8, table, xu, xv);
  // g[a][b] is the derivative of local coordinate a along tangent axis b, summed over the nodes,
  // so it must be the 2 x 2 identity.
  double g[2][2] = {};
  for (int k = 0; k < 4; ++k) {
    double rel[3], local[3];
    // Offsets are taken from the mapped point and turned into its tangent frame. The shift does
    // not affect g, because the shape derivatives sum to zero.
    v3_sub(ce_float.ce_xyz[k], xyz, rel);
    m3_atx(Q, rel, local);
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) g[a][b] += table[8 * (b + 1) + k] * local[a];
  }
  EXPECT_NEAR(g[0][0], 1.0, 1e-13);
  EXPECT_NEAR(g[1][1], 1.0, 1e-13);
  EXPECT_NEAR(g[0][1], 0.0, 1e-13);
  EXPECT_NEAR(g[1][0], 0.0, 1e-13);
  double N[4], du[4], dv[4];
  shape_4_lin(uv[0], uv[1], N, 1, du, dv, nullptr, nullptr, nullptr);
  // This variant differentiates by u and v instead of tangent lengths, so it must match
  // shape_4_lin directly, whatever the skew.
  ce_uv_to_param_taylor(uv, xyz, Q, 8, table);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(table[k], N[k], 1e-15);
    EXPECT_NEAR(table[8 + k], du[k], 1e-13);
    EXPECT_NEAR(table[16 + k], dv[k], 1e-13);
  }
}

// At a crack-front node the quarter-point mapping has no normal; the point
// takes the normal of the face next to it, silently, and keeps its own
// position and zero jacobian.
TEST_F(ZamElement, FrontNodesOfQuarterPointElementsTakeTheFaceNormal) {
  struct Case {
    const char* name;
    int family;
    Points xy;               // in the plane before turning
    std::vector<int> front;  // the nodes on the front
  };
  // Mid-side nodes at a quarter of an edge from the front make the distance grow as the square of
  // the parameter: on an edge of length 2 it is 2s^2, with slope 4s. That slope is zero at s = 0,
  // so the jacobian vanishes on the front.
  const std::vector<Case> cases = {
      {"T6 edge", FAMILY_T6, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1.5, 0, 0}, {1, 1, 0}, {0, 1.5, 0}},
       {2, 3, 5}},
      // the front's mid-side node a rounding off its chord, as a six-digit
      // model file leaves it
      {"T6 edge rounded", FAMILY_T6,
       {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1.5, 0, 0}, {1.000001, 1.000001, 0}, {0, 1.5, 0}},
       {2, 3, 5}},
      {"T6 corner", FAMILY_T6,
       {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0.5, 0, 0}, {1, 1, 0}, {0, 0.5, 0}}, {1}},
      {"Q8 edge", FAMILY_Q8,
       {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 0, 0}, {2, 0.5, 0}, {1, 2, 0}, {0, 0.5, 0}},
       {1, 2, 5}},
  };
  // the plane turned about x by 30 degrees and about z by 50 degrees
  const double a = 30.0 * M_PI / 180.0, b = 50.0 * M_PI / 180.0;
  // Turns about x first and then about z, leaving no component of the normal at zero. A result
  // that merely defaulted to an axis direction would fail.
  auto turn = [&](const std::array<double, 3>& p) {
    const double y = p[1] * std::cos(a) - p[2] * std::sin(a);
    const double z = p[1] * std::sin(a) + p[2] * std::cos(a);
    return std::array<double, 3>{p[0] * std::cos(b) - y * std::sin(b),
                                 p[0] * std::sin(b) + y * std::cos(b), z};
  };
  // The turned +z axis, about (0.383, -0.321, 0.866), is the normal expected at each node, on the
  // front or off it.
  const std::array<double, 3> want = turn({0, 0, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Points p;
    for (const auto& q : c.xy) p.push_back(turn(q));
    make(c.family, p);
    // Drops whatever the setup printed, so the check for empty output below concerns the mapping
    // calls alone.
    printed();
    for (int k = 1; k <= static_cast<int>(p.size()); ++k) {
      SCOPED_TRACE("node " + std::to_string(k));
      double uv[2], xyz[3], normal[3], jac = -1.0;
      ce_uv_of_node(k, uv);
      ce_uv_to_cartesian(uv, xyz, normal, jac);
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(normal[i], want[i], 1e-9);
        EXPECT_NEAR(xyz[i], ce_float.ce_xyz[k - 1][i], 1e-12);
      }
      // The front list holds node numbers counted from 1, like k.
      const bool on_front = std::find(c.front.begin(), c.front.end(), k) != c.front.end();
      // The margin is wide enough for the rounded case, whose mid-side node is about 1e-6 off the
      // chord and leaves a small jacobian.
      if (on_front) EXPECT_NEAR(jac, 0.0, 1e-5);
      else EXPECT_GT(jac, 0.1);
    }
    EXPECT_EQ(printed(), "");
  }
  EXPECT_EQ(error_counts.error_count, 0);
}

TEST_F(ZamElement, DegenerateElementWarnsWithoutCountingAnError) {
  // all nodes on one line: no normal, no frame
  make(FAMILY_T3, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  printed();
  // Both tangents lie along x, so their cross product is zero everywhere on the element and no
  // neighbouring point can supply a normal.
  double uv[2] = {0.2, 0.2}, xyz[3], normal[3], jac = 1.0;
  ce_uv_to_cartesian(uv, xyz, normal, jac);
  EXPECT_EQ(jac, 0.0);
  std::string text = printed();
  EXPECT_EQ(text, " Warning: Zero length normal vector \n ce_uv_to_xyz_Ni\n");
  make(FAMILY_T3, {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}});  // x_v = 0
  printed();
  // Starts from zeros so that an untouched table can be told apart: table[0] would be a shape
  // value of 0.2 at this point, but the call gives up before filling it.
  double Q[9] = {}, table[24] = {};
  ce_uv_to_xyz_taylor(uv, xyz, Q, 8, table);
  EXPECT_EQ(printed(), " ce_uv_to_xyz_Taylor_tang: \n Warning: zero length tangent vectors\n");
  EXPECT_EQ(table[0], 0.0);
  EXPECT_EQ(error_counts.error_count, 0);
}

TEST_F(ZamElement, EdgesAndNodesInNaturalCoordinates) {
  make(FAMILY_T6, t6_with_edge_one_at(0.5));
  double uv[2];
  // Edge 1 runs from node 1 at (1, 0) to node 2 at (0, 1), so its middle is (0.5, 0.5).
  ce_edge_param(1, 0.5, uv);
  EXPECT_EQ(uv[0], 0.5);
  EXPECT_EQ(uv[1], 0.5);
  ce_edge_param(3, 0.25, uv);  // from node 3 (0,0) to node 1 (1,0)
  EXPECT_EQ(uv[0], 0.25);
  EXPECT_EQ(uv[1], 0.0);
  int flag = 0;
  double beyond[2] = {1.5, -0.5};  // on the line of edge 1, past node 1
  // The test is for the line u + v = 1, not for the segment: 1.5 - 0.5 = 1 counts as on the edge,
  // while 0.3 + 0.3 = 0.6 does not.
  ce_uv_on_edge(beyond, 1, flag);
  EXPECT_EQ(flag, 1);
  double inside[2] = {0.3, 0.3};
  ce_uv_on_edge(inside, 1, flag);
  EXPECT_EQ(flag, 0);
  ce_uv_of_node(5, uv);
  EXPECT_EQ(uv[0], 0.0);
  EXPECT_EQ(uv[1], 0.5);
  EXPECT_EQ(error_counts.error_count, 0);
  // A triangle has edges 1 to 3, and this element has nodes 1 to 6. Edge 4, edge 0 and node 7 each
  // count one error, and flag ends at 0.
  ce_edge_param(4, 0.5, uv);
  ce_uv_on_edge(inside, 0, flag);
  ce_uv_of_node(7, uv);
  EXPECT_EQ(error_counts.error_count, 3);
  EXPECT_EQ(flag, 0);
  EXPECT_NE(printed().find("Valid node range is     1 to     6"), std::string::npos);
}

TEST_F(ZamElement, NodalPotentials) {
  make(FAMILY_Q4, kSquare);
  const double phi[4] = {1, 2, 3, 4};
  // The number of values must equal the number of nodes: three for a four-node element are
  // refused.
  ce_define_phi(phi, 3);
  EXPECT_EQ(error_counts.error_count, 1);
  EXPECT_NE(printed().find("in ce_define_U"), std::string::npos);
  ce_define_phi(phi, 4);
  // The centre weighs the four values equally, (1 + 2 + 3 + 4) / 4 = 2.5, and the corner (1, 1) is
  // node 3 and returns its own value.
  double uv[2] = {0, 0}, value = 0.0;
  ce_uv_to_phi(uv, value);
  EXPECT_DOUBLE_EQ(value, 2.5);
  double at_node[2] = {1, 1};
  ce_uv_to_phi(at_node, value);
  EXPECT_DOUBLE_EQ(value, 3.0);
}

TEST_F(ZamElement, ManyPointsAtOnceAgreeWithOnePoint) {
  // A surface whose normal and jacobian change from point to point, so results stored in the wrong
  // row would show.
  make(FAMILY_Q8, on_surface(FAMILY_Q8, [](double u, double v) {
         return std::array<double, 3>{u + 0.1 * v, v, 0.3 * u * v + 0.2 * v * v};
       }));
  const double pts[6] = {0.1, 0.2, -0.7, 0.9, 0.5, -0.5};
  double xyz[9], normals[9], jac[3], N[24];
  // The 2 and the 8 are the row lengths of pts and N. Positions and normals are packed three to a
  // point.
  vec_ce_uv_to_xyz_ni(3, pts, 2, 8, xyz, normals, jac, N);
  for (int i = 0; i < 3; ++i) {
    double one_xyz[3], one_n[3], one_j = 0.0, one_N[8];
    ce_uv_to_xyz_ni(pts + 2 * i, one_xyz, one_n, one_j, one_N);
    EXPECT_NEAR(jac[i], one_j, 1e-14);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(xyz[3 * i + c], one_xyz[c], 1e-14);
      EXPECT_NEAR(normals[3 * i + c], one_n[c], 1e-14);
    }
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(N[8 * i + k], one_N[k], 1e-15);
  }
}

TEST_F(ZamElement, SetupLeavesTheNodesInThePointSet) {
  make(FAMILY_Q4, kSquare);
  EXPECT_EQ(ps_count(), 4);
  const double near_node3[3] = {0.9, 1.1, 0.0};
  double xyz[3], uvw[3];
  // The point is 0.1 away from node 3 in both x and y, hence sqrt(0.02). The uvw handed back is
  // that node's natural position (1, 1).
  EXPECT_NEAR(ps_find_closest_point(near_node3, xyz, uvw), std::sqrt(0.02), 1e-15);
  EXPECT_EQ(uvw[0], 1.0);
  EXPECT_EQ(uvw[1], 1.0);
  make(FAMILY_T3, {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}});
  // A new setup replaces the earlier nodes: 3 points, not 4 + 3.
  EXPECT_EQ(ps_count(), 3);
}

TEST(ZamPointSet, FramesCapacityAndSearch) {
  testing::internal::CaptureStdout();
  ps_delete();  // element setups leave their nodes in the bottom frame
  const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, uv_a[3] = {1, 0, 0}, uv_b[3] = {0, 1, 0};
  // The nines show that a search in an empty frame returns NaN and leaves its outputs alone, so
  // callers must test the distance first.
  double xyz[3] = {9, 9, 9}, uvw[3] = {9, 9, 9};
  EXPECT_TRUE(std::isnan(ps_find_closest_point(a, xyz, uvw)));
  EXPECT_EQ(xyz[0], 9.0);
  ps_add_point(a, uv_a);
  ps_add_point(b, uv_b);
  const double mid[3] = {1, 0, 0};
  EXPECT_EQ(ps_find_closest_point(mid, xyz, uvw), 1.0);
  EXPECT_EQ(uvw[0], 1.0);  // a tie goes to the first point
  // Sets the two points aside and starts an empty frame; searches see only the current frame.
  ps_push();
  EXPECT_EQ(ps_count(), 0);
  EXPECT_TRUE(std::isnan(ps_find_closest_point(mid, xyz, uvw)));
  // A frame takes 98 points. The 99th is ignored with one message, and those already stored stay.
  for (int i = 0; i < 99; ++i) ps_add_point(b, uv_b);
  EXPECT_EQ(ps_count(), 98);
  // Discards the 98 points and brings back the saved frame with its two.
  ps_pop();
  EXPECT_EQ(ps_count(), 2);
  // Nothing is saved any more, so this pop only prints the underflow message.
  ps_pop();
  ps_delete();
  std::string text = testing::internal::GetCapturedStdout();
  EXPECT_EQ(text, " Point set size exceeded -- ignoring input \n PS module: stack underflow\n");
  EXPECT_EQ(ps_count(), 0);
}

// A hundred saved frames fill the stack: one more push is refused with its
// message and leaves the current frame as it was.
TEST(ZamPointSet, StackOverflowIsRefused) {
  testing::internal::CaptureStdout();
  ps_delete();
  const double a[3] = {1, 2, 3}, uv[3] = {0.5, 0.5, 0};
  for (int k = 0; k < PS_CAPACITY; ++k) ps_push();
  // Marks the top frame, so that the count of 1 after the refused push shows it was neither saved
  // nor emptied.
  ps_add_point(a, uv);
  ps_push();
  EXPECT_EQ(ps_count(), 1);
  // The refused push saved nothing, so exactly PS_CAPACITY pops empty the stack and the one after
  // them underflows.
  for (int k = 0; k < PS_CAPACITY; ++k) ps_pop();
  ps_pop();
  std::string text = testing::internal::GetCapturedStdout();
  EXPECT_EQ(text, " PS module: stack overflow\n PS module: stack underflow\n");
  EXPECT_EQ(ps_count(), 0);
}

}  // namespace
