// Isoparametric mapping: interpolation, the 2x2 inverse, and the inversion
// of a solid element's mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Elc/elc.h"

namespace {

// The tests below index elem_class, so elc_Init has to run ahead of the first of them. Doing it
// once for the suite is enough because no test here writes to the class table.
class ElcMap : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { elc_Init(); }
};

// Node coordinates of an element of the given type: its natural node
// coordinates moved by a smooth map (map(p) = p for distortion 0).
void element_nodes(int type, double distortion, double (*xyz)[3]) {
  const ElementClass& e = elem_class[type];
  for (int i = 0; i < e.num_nodes(); ++i) {
    double p[3];
    e.nat_coord_at_node(i, &p[0], &p[1], &p[2]);
    // With distortion 0 the three rows reduce to a plain stretch by 2, 1.5 and 1, so the Jacobian
    // is diagonal with determinant 2 * 1.5 * 1 = 3 everywhere. The distortion terms add quadratic
    // and mixed products that bend edges and faces. The caller supplies one row for each node of
    // the type.
    xyz[i][0] = 2.0 * p[0] + distortion * (0.3 * p[1] * p[1] + 0.2 * p[2]);
    xyz[i][1] = 1.5 * p[1] + distortion * (0.25 * p[0] * p[2] - 0.1 * p[0]);
    xyz[i][2] = 1.0 * p[2] + distortion * (0.2 * p[0] * p[1] + 0.15 * p[2] * p[2]);
  }
}

// Length of the diagonal of the axis-parallel box around the nodes. The box starts as node 0, so n
// must be at least 1. Callers pass the result to Natural as the tolerance, which ties it to the
// size of the element.
double diagonal(int n, const double (*xyz)[3]) {
  double lo[3], hi[3];
  for (int k = 0; k < 3; ++k) lo[k] = hi[k] = xyz[0][k];
  for (int i = 1; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::fmin(lo[k], xyz[i][k]);
      hi[k] = std::fmax(hi[k], xyz[i][k]);
    }
  return std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                   (hi[2] - lo[2]) * (hi[2] - lo[2]));
}

// The node count comes from the class itself, so Natural finds the two consistent; tests of a
// mismatch overwrite one field afterwards. The braces zero the remaining fields.
elcElemInfo info(int type) {
  elcElemInfo e{};
  e.elem_type = type;
  e.num_nodes = elem_class[type].num_nodes();
  return e;
}

TEST_F(ElcMap, InterpolateAndInvert2x2) {
  // Each row sets its first value and leaves the rest zero. The interpolated value is 0.2 * 1 +
  // 0.3 * 2 + 0.5 * 3 = 2.3.
  const double rows[3][ELC_MAX_VALUES] = {{1}, {2}, {3}};
  const double shape[3] = {0.2, 0.3, 0.5};
  // The second 9 is a marker: with a value count of 1 the call may write v[0] only.
  double v[2] = {9, 9};
  elc_Interpolate(3, rows, shape, 1, v);
  EXPECT_NEAR(v[0], 2.3, 1e-15);
  EXPECT_EQ(v[1], 9);

  const double zero[4] = {0, 0, 0, 0};
  // The fives show that a singular matrix yields 0 as the result and also overwrites the output
  // with zeros, rather than leaving it alone.
  double b[4] = {5, 5, 5, 5};
  EXPECT_EQ(Invert2x2(zero, b), 0);
  for (double x : b) EXPECT_EQ(x, 0);
  const double a[4] = {2, 1, 1, 3};
  ASSERT_EQ(Invert2x2(a, b), 1);
  // The determinant is 2 * 3 - 1 * 1 = 5, so b is (0.6, -0.2, -0.2, 0.4) in row order, and this
  // sum is 1.2 - 0.2 = 1.
  EXPECT_NEAR(a[0] * b[0] + a[1] * b[2], 1, 1e-15);
  EXPECT_NEAR(a[0] * b[1] + a[1] * b[3], 0, 1e-15);
  EXPECT_NEAR(a[2] * b[0] + a[3] * b[2], 0, 1e-15);

  DblCoord p{1, 2, 3}, q{4, 5, 6}, d;
  EXPECT_EQ(DotProd(&p, &q), 32);
  // The difference is the first argument minus the second: 4 - 1 = 3 and 6 - 3 = 3.
  DiffVec(&q, &p, &d);
  EXPECT_EQ(d.x, 3);
  EXPECT_EQ(d.z, 3);
}

TEST_F(ElcMap, JacobianOfAStretchedBrick) {
  double xyz[8][3];
  element_nodes(9, 0, xyz);
  double dr[8], ds[8], dt[8], J[3][3], det, inv[3][3], area;
  // The point is arbitrary, because a pure stretch has the same Jacobian at every point of the
  // brick.
  elem_class[9].shape_func_deriv(0.1, -0.4, 0.7, dr, ds, dt);
  elc_Jacobian(8, xyz, dr, ds, dt, J);
  const double expected[3][3] = {{2, 0, 0}, {0, 1.5, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(J[i][j], expected[i][j], 1e-14);
  elc_DET_Jacobian(J, &det);
  EXPECT_NEAR(det, 3, 1e-14);
  elc_INV_Jacobian(J, det, inv);
  EXPECT_NEAR(inv[0][0], 0.5, 1e-14);
  EXPECT_NEAR(inv[1][1], 1 / 1.5, 1e-14);
  elc_SurfaceJacobianFactor(J, &area);
  // The r and s tangents are (2, 0, 0) and (0, 1.5, 0), whose cross product has length 3. It
  // equals the determinant here only because the stretch along t is 1.
  EXPECT_NEAR(area, 3, 1e-14);
}

TEST_F(ElcMap, NaturalOfTheIdentityBrickReturnsThePoint) {
  // Nodes at their own natural coordinates.
  double id[8][3];
  for (int i = 0; i < 8; ++i) elem_class[9].nat_coord_at_node(i, &id[i][0], &id[i][1], &id[i][2]);
  double r, s, t, tol = diagonal(8, id);
  GeoPoint clspt;
  Natural(info(9), id, 0.5, -0.25, 0.75, &r, &s, &t, &tol, &clspt);
  EXPECT_NEAR(r, 0.5, 1e-12);
  EXPECT_NEAR(s, -0.25, 1e-12);
  EXPECT_NEAR(t, 0.75, 1e-12);
  // These three coordinates are exact in single precision, so exact comparison is possible.
  EXPECT_EQ(clspt.x, 0.5f);
  EXPECT_EQ(clspt.y, -0.25f);
  EXPECT_EQ(clspt.z, 0.75f);
}

TEST_F(ElcMap, PointsMappedForwardInDistortedElementsComeBack) {
  // The fixed seed gives the same points on every run with a given library.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(0.05, 0.9), sym(-0.85, 0.85);
  for (int type : {9, 10, 19, 13}) {
    const int n = elem_class[type].num_nodes();
    double xyz[ELC_MAX_ELEM_NODES][3];
    element_nodes(type, 1.0, xyz);
    double tol = diagonal(n, xyz);
    for (int k = 0; k < 30; ++k) {
      double p[3];
      if (type == 19) {
        // Points are drawn again until r + s + t is at most 0.95. Together with the lower bound of
        // 0.05 this keeps each one inside the tetrahedron and away from its faces, where all four
        // volume coordinates are at least 0.05.
        do {
          p[0] = u(rng);
          p[1] = u(rng);
          p[2] = u(rng);
        } while (p[0] + p[1] + p[2] > 0.95);
      } else if (type == 13) {
        // For this type only r and s are bound by the triangle condition; t runs independently
        // between -0.85 and 0.85.
        do {
          p[0] = u(rng);
          p[1] = u(rng);
        } while (p[0] + p[1] > 0.95);
        p[2] = sym(rng);
      } else {
        p[0] = sym(rng);
        p[1] = sym(rng);
        p[2] = sym(rng);
      }
      double N[ELC_MAX_ELEM_NODES], x[3] = {0, 0, 0};
      elem_class[type].shape_func(p[0], p[1], p[2], N);
      // The forward map is the sum of shape function times node position. Natural must then
      // recover p from x alone.
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) x[c] += N[i] * xyz[i][c];
      double r, s, t;
      GeoPoint clspt;
      Natural(info(type), xyz, x[0], x[1], x[2], &r, &s, &t, &tol, &clspt);
      EXPECT_NEAR(r, p[0], 1e-5) << etype_table[type].type;
      EXPECT_NEAR(s, p[1], 1e-5) << etype_table[type].type;
      EXPECT_NEAR(t, p[2], 1e-5) << etype_table[type].type;
      EXPECT_NEAR(clspt.x, x[0], 1e-4);
    }
  }
}

TEST_F(ElcMap, NaturalStopsAtTheStartPointWhenTheDeterminantIsNotPositive) {
  // A mirrored brick: x = -2r.
  double xyz[8][3];
  element_nodes(9, 0, xyz);
  // Negating x turns the determinant from 3 into -3 at every point, so no step can be taken from
  // the start point.
  for (auto& p : xyz) p[0] = -p[0];
  double r, s, t, tol = diagonal(8, xyz);
  GeoPoint clspt;
  Natural(info(9), xyz, 0.1, 0.2, 0.3, &r, &s, &t, &tol, &clspt);
  // Exact comparison works because the start values are returned without any arithmetic on them.
  EXPECT_EQ(r, 0.3333);
  EXPECT_EQ(s, 0.3333);
  EXPECT_EQ(t, 0.0);
  // The image of the start point.
  EXPECT_FLOAT_EQ(clspt.x, -2 * 0.3333f);
  EXPECT_FLOAT_EQ(clspt.y, 1.5f * 0.3333f);

  // A type without a class, or a node count not its class's, leaves the
  // start point as well.
  elcElemInfo bad = info(9);
  bad.elem_type = 11;
  Natural(bad, xyz, 0.1, 0.2, 0.3, &r, &s, &t, &tol, &clspt);
  EXPECT_EQ(r, 0.3333);
  bad = info(9);
  bad.num_nodes = 20;
  Natural(bad, xyz, 0.1, 0.2, 0.3, &r, &s, &t, &tol, &clspt);
  EXPECT_EQ(t, 0.0);
}

TEST_F(ElcMap, NaturalAtNodeAsksTheClass) {
  NatCoord n{9, 9, 9};
  // Nodes count from 0, so 2 is the third corner, at (1, 1). Index 4 below is one past the last of
  // the four nodes and gives 0.
  EXPECT_EQ(NaturalAtNode(info(3), 2, &n), 1);
  EXPECT_EQ(n.r, 1);
  EXPECT_EQ(n.s, 1);
  EXPECT_EQ(n.t, 0);
  EXPECT_EQ(NaturalAtNode(info(3), 4, &n), 0);
  elcElemInfo w18{};
  w18.elem_type = 14;
  w18.num_nodes = 18;
  EXPECT_EQ(NaturalAtNode(w18, 0, &n), 0);
}

}  // namespace
