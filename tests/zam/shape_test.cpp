/*
 * Checks the shape functions of five element families by the properties that define them: they sum
 * to one, are one at their own node and zero at the others, match difference quotients and
 * reproduce polynomials. families() gathers the vector routines behind one signature, so the same
 * loops run over them, and values() evaluates one point. The point routines are then compared with
 * the vector routines, which carries the results over to them. The last two tests cover array
 * strides and the mapping of a whole element.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "element.h"
#include "shape.h"

namespace {

// One family's functions through its vector routines, so that T6c is
// covered with the others; the point routines are compared against them.
struct Family {
  std::string name;
  // At most 8, the size of the local arrays the tests hand to the routines.
  int nodes;
  bool triangle;
  // Arguments are the number of points, the stride between points, the stride between the rows of
  // the output, the points and the output. deval writes the u and v derivatives to two tables, and
  // ddeval writes uu, vv and uv in that order.
  void (*eval)(int, int, int, const double*, double*);
  void (*deval)(int, int, int, const double*, double*, double*);
  // second derivatives when the family has a vector routine for them
  void (*ddeval)(int, int, int, const double*, double*, double*, double*);
  // Parameter position of each node, in node order, where its own function must be 1.
  std::vector<std::array<double, 2>> node_uv;
};

// Family numbers count from 1, the tables from 0. T6c does not come through here: its node 1 is a
// whole edge, so families() lists its positions by hand.
std::vector<std::array<double, 2>> table_uv(int family) {
  std::vector<std::array<double, 2>> uv;
  for (int k = 0; k < et_indexing.node_count[family - 1]; ++k)
    uv.push_back({et_indexing_double.node_uv[family - 1][k][0],
                  et_indexing_double.node_uv[family - 1][k][1]});
  return uv;
}

// The order matters: FamiliesReproduceTheirPolynomials pairs the first four entries with its
// polynomial sets by index, so a new family belongs at the end.
std::vector<Family> families() {
  return {
      {"T3", 3, true, eval_t3, deval_t3, nullptr, table_uv(FAMILY_T3)},
      {"Q4", 4, false, eval_q4, deval_q4, nullptr, table_uv(FAMILY_Q4)},
      {"T6", 6, true, eval_t6, deval_t6, ddeval_t6, table_uv(FAMILY_T6)},
      {"Q8", 8, false, eval_q8, deval_q8, ddeval_q8, table_uv(FAMILY_Q8)},
      // node 1 is the whole edge u = -1 of the square
      {"T6c", 6, false, eval_t6c, deval_t6c, nullptr,
       {{-1, 0.3}, {1, -1}, {1, 1}, {0, -1}, {1, 0}, {0, 1}}},
  };
}

// Some points lie outside the triangle, such as (-0.6, 0.4). They serve the triangles too, because
// the functions are polynomials and the identities hold for any u and v.
const double sample_points[][2] = {{0.1, 0.2}, {0.3, 0.55}, {0.7, 0.05},
                                   {-0.6, 0.4}, {0.9, -0.8}, {0.0, 0.0}};

std::vector<double> values(const Family& f, double u, double v) {
  // The unused third coordinate makes the point stride 3 here, while the derivative calls use 2.
  // Entries of N past f.nodes may be unset and are not copied.
  double p[3] = {u, v, 0.0}, N[8];
  f.eval(1, 3, 8, p, N);
  return std::vector<double>(N, N + f.nodes);
}

TEST(ZamShape, PartitionOfUnityAndKroneckerProperty) {
  for (const Family& f : families()) {
    SCOPED_TRACE(f.name);
    for (const auto& p : sample_points) {
      double sum = 0.0, du_sum = 0.0, dv_sum = 0.0;
      double q[2] = {p[0], p[1]}, du[8], dv[8];
      // Since the functions sum to the constant 1, their derivatives must sum to 0.
      f.deval(1, 2, 8, q, du, dv);
      for (int k = 0; k < f.nodes; ++k) {
        sum += values(f, p[0], p[1])[k];
        du_sum += du[k];
        dv_sum += dv[k];
      }
      EXPECT_NEAR(sum, 1.0, 1e-14);
      EXPECT_NEAR(du_sum, 0.0, 1e-14);
      EXPECT_NEAR(dv_sum, 0.0, 1e-14);
    }
    for (int a = 0; a < f.nodes; ++a) {
      std::vector<double> N = values(f, f.node_uv[a][0], f.node_uv[a][1]);
      for (int k = 0; k < f.nodes; ++k) EXPECT_NEAR(N[k], a == k ? 1.0 : 0.0, 1e-14);
    }
  }
}

TEST(ZamShape, DerivativesMatchDifferenceQuotients) {
  // For central differences the truncation error is of order h squared, 1e-12, and rounding adds
  // about 1e-16 / h = 1e-10; both stay below the 1e-8 allowed.
  const double h = 1e-6;
  for (const Family& f : families()) {
    SCOPED_TRACE(f.name);
    for (const auto& p : sample_points) {
      double q[2] = {p[0], p[1]}, du[8], dv[8];
      f.deval(1, 2, 8, q, du, dv);
      std::vector<double> up = values(f, p[0] + h, p[1]), um = values(f, p[0] - h, p[1]);
      std::vector<double> vp = values(f, p[0], p[1] + h), vm = values(f, p[0], p[1] - h);
      for (int k = 0; k < f.nodes; ++k) {
        EXPECT_NEAR(du[k], (up[k] - um[k]) / (2 * h), 1e-8);
        EXPECT_NEAR(dv[k], (vp[k] - vm[k]) / (2 * h), 1e-8);
      }
      if (!f.ddeval) continue;
      double uu[8], vv[8], uv[8], dup[8], dvp[8], dum[8], dvm[8];
      f.ddeval(1, 2, 8, q, uu, vv, uv);
      // Second derivatives are checked by differencing the first ones. Differencing the values
      // twice would divide their rounding by h squared and drown the result.
      double qp[2] = {p[0] + h, p[1]}, qm[2] = {p[0] - h, p[1]};
      f.deval(1, 2, 8, qp, dup, dvp);
      f.deval(1, 2, 8, qm, dum, dvm);
      for (int k = 0; k < f.nodes; ++k) {
        EXPECT_NEAR(uu[k], (dup[k] - dum[k]) / (2 * h), 1e-7);
        EXPECT_NEAR(uv[k], (dvp[k] - dvm[k]) / (2 * h), 1e-7);
      }
      double rp[2] = {p[0], p[1] + h}, rm[2] = {p[0], p[1] - h};
      f.deval(1, 2, 8, rp, dup, dvp);
      f.deval(1, 2, 8, rm, dum, dvm);
      for (int k = 0; k < f.nodes; ++k) EXPECT_NEAR(vv[k], (dvp[k] - dvm[k]) / (2 * h), 1e-7);
    }
  }
}

// The interpolant of a polynomial the family contains is the polynomial.
TEST(ZamShape, FamiliesReproduceTheirPolynomials) {
  using Poly = std::function<double(double, double)>;
  // The constant is left out because the sum-to-one test already covers it.
  std::vector<Poly> linear = {[](double u, double) { return u; },
                              [](double, double v) { return v; }};
  std::vector<Poly> quadratic = linear;
  quadratic.push_back([](double u, double) { return u * u; });
  quadratic.push_back([](double u, double v) { return u * v; });
  quadratic.push_back([](double, double v) { return v * v; });
  std::vector<Poly> bilinear = linear;
  bilinear.push_back([](double u, double v) { return u * v; });
  std::vector<Poly> serendipity = quadratic;
  serendipity.push_back([](double u, double v) { return u * u * v; });
  serendipity.push_back([](double u, double v) { return u * v * v; });
  // Same order as families(): T3, Q4, T6, Q8. T6c is not tested here.
  const std::vector<Poly>* kept[] = {&linear, &bilinear, &quadratic, &serendipity};
  std::vector<Family> all = families();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(all[i].name);
    for (const Poly& poly : *kept[i])
      for (const auto& p : sample_points) {
        // The interpolant is the sum of each function at p times the polynomial's value at that
        // function's node.
        std::vector<double> N = values(all[i], p[0], p[1]);
        double sum = 0.0;
        for (int k = 0; k < all[i].nodes; ++k)
          sum += N[k] * poly(all[i].node_uv[k][0], all[i].node_uv[k][1]);
        EXPECT_NEAR(sum, poly(p[0], p[1]), 1e-14);
      }
  }
}

TEST(ZamShape, CollapsedTriangleIsNodeOneAlongItsCollapsedEdge) {
  for (double v : {-1.0, -0.5, 0.0, 0.25, 1.0}) {
    double p[2] = {-1.0, v}, N[8];
    eval_t6c(1, 2, 8, p, N);
    EXPECT_NEAR(N[0], 1.0, 1e-15);
    for (int k = 1; k < 6; ++k) EXPECT_NEAR(N[k], 0.0, 1e-15);
  }
  // the collapsed edge carries no tangent: dx/dv vanishes there
  double p[2] = {-1.0, 0.3}, du[8], dv[8];
  deval_t6c(1, 2, 8, p, du, dv);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(dv[k], 0.0, 1e-15);
}

TEST(ZamShape, PointRoutinesAgreeWithVectorRoutines) {
  for (const auto& p : sample_points) {
    double u = p[0], v = p[1], w = 1.0 - u - v;
    double N[8], du[8], dv[8], uu[8], vv[8], uv[8];
    double VN[8], Vdu[8], Vdv[8], Vuu[8], Vvv[8], Vuv[8];
    double q[2] = {u, v};
    // The 2 asks for second derivatives as well; with 1, as in the stride test below, null may be
    // passed for them. The comparisons use EXPECT_EQ, so both routines must produce the same
    // floating-point results, not merely close ones.
    shape_6_qua(u, v, w, N, 2, du, dv, uu, vv);
    eval_t6(1, 2, 8, q, VN);
    deval_t6(1, 2, 8, q, Vdu, Vdv);
    ddeval_t6(1, 2, 8, q, Vuu, Vvv, Vuv);
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(N[k], VN[k]);
      EXPECT_EQ(du[k], Vdu[k]);
      EXPECT_EQ(vv[k], Vvv[k]);
      EXPECT_EQ(uu[k], Vuu[k]);
    }
    shape_8_qua(u, v, N, 2, du, dv, uu, vv);
    eval_q8(1, 2, 8, q, VN);
    deval_q8(1, 2, 8, q, Vdu, Vdv);
    ddeval_q8(1, 2, 8, q, Vuu, Vvv, Vuv);
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(N[k], VN[k]);
      EXPECT_EQ(dv[k], Vdv[k]);
      EXPECT_EQ(uu[k], Vuu[k]);
    }
    shape_3_lin(u, v, w, N, 2, du, dv, uu, vv, uv);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(uu[k] + vv[k] + uv[k], 0.0);
    EXPECT_EQ(N[2], w);
    shape_4_lin(u, v, N, 2, du, dv, uu, vv, uv);
    eval_q4(1, 2, 8, q, VN);
    // A corner function is (1 + a u)(1 + b v) / 4 with a and b equal to 1 or -1, so its mixed
    // derivative is a b / 4, alternating in sign around the square.
    const double mixed[4] = {0.25, -0.25, 0.25, -0.25};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(N[k], VN[k]);
      EXPECT_EQ(uu[k], 0.0);
      EXPECT_EQ(vv[k], 0.0);
      EXPECT_EQ(uv[k], mixed[k]);
    }
  }
}

TEST(ZamShape, VectorRoutinesHonourLeadingDimensions) {
  // three points with 3 coordinates each, tables of leading dimension 8
  double points[9] = {0.1, 0.2, 99, 0.4, 0.3, 99, -0.5, 0.6, 99};
  double N[24], du[24], dv[24];
  // Point i starts at points[3 * i] and its row at N[8 * i]. The 99s are third coordinates that
  // must not be read; a wrong point stride would pick one up and spoil the values.
  eval_q8(3, 3, 8, points, N);
  deval_q8(3, 3, 8, points, du, dv);
  for (int i = 0; i < 3; ++i) {
    double one[8], odu[8], odv[8];
    shape_8_qua(points[3 * i], points[3 * i + 1], one, 1, odu, odv, nullptr, nullptr);
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(N[8 * i + k], one[k]);
      EXPECT_EQ(dv[8 * i + k], odv[k]);
    }
  }
}

TEST(ZamShape, ElementPositionsAndNormalsOfARectangle) {
  // a 2 x 3 rectangle as a Q8 with mid-side nodes at the midpoints: the map
  // is affine, the normal constant and |x_u x x_v| a quarter of the area
  double xyz[8][3] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0},
                      {1, 0, 0}, {2, 1.5, 0}, {1, 3, 0}, {0, 1.5, 0}};
  double points[4] = {-0.3, 0.2, 0.7, -0.9};
  double N[16], pos[6], normals[6], lengths[2];
  vec_eval_element(FAMILY_Q8, 2, 2, 8, points, &xyz[0][0], N, pos);
  vec_eval_element_tangents(FAMILY_Q8, 2, 2, 0, points, &xyz[0][0], normals, lengths);
  for (int i = 0; i < 2; ++i) {
    // The map is x = 1 + u, y = 1.5 (1 + v): the first point (-0.3, 0.2) goes to (0.7, 1.8).
    EXPECT_NEAR(pos[3 * i], 1.0 + points[2 * i], 1e-14);
    EXPECT_NEAR(pos[3 * i + 1], 1.5 * (1.0 + points[2 * i + 1]), 1e-14);
    EXPECT_NEAR(normals[3 * i + 2], 1.0, 1e-14);
    EXPECT_NEAR(lengths[i], 1.5, 1e-14);  // (2/2) (3/2)
  }
}

}  // namespace
