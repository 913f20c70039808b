/*
 * Checks the element building blocks of the ring integration: shape functions, Gauss rules,
 * Jacobians, global derivatives and small vector helpers. The wedge, brick and quadrilateral are
 * wrapped in one Element table, so the shape tests run the same loops over them. Later tests feed
 * the shape derivatives through Jacobian or JacobianSurf and then into GlobalDeriv or
 * GlobalDerivSurf, in that order, because the global derivatives need the inverse. Most expected
 * values come from exact identities rather than stored results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "CrkObj/MIntegral.h"

namespace {

// One element type seen through a common interface: shape values and natural
// derivatives (three columns; the quadrilateral leaves the third at 0).
struct Element {
  const char* name;
  int nodes;
  int dims;
  // The order of the positions must follow the numbering of the shape functions, since entry n is
  // taken as the node where function n equals 1. The quadrilateral has two coordinates per node,
  // so its eval must not read a third.
  std::vector<std::vector<double>> node_pos;  // natural coordinates
  std::function<void(const double*, double*, double (*)[3])> eval;
};

std::vector<Element> elements() {
  Element w{"wedge", 15, 3,
            {{0, 0, -1}, {0, 1, -1}, {1, 0, -1}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1},
             {0, 0.5, -1}, {0.5, 0.5, -1}, {0.5, 0, -1}, {0, 0.5, 1}, {0.5, 0.5, 1},
             {0.5, 0, 1}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
            [](const double* x, double* N, double (*d)[3]) {
              W15Shape(x[0], x[1], x[2], N, d);
            }};
  Element b{"brick", 20, 3,
            {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1}, {1, -1, -1},
             {1, -1, 1},   {1, 1, -1},  {1, 1, 1},   {-1, -1, 0}, {-1, 1, 0},
             {1, -1, 0},   {1, 1, 0},   {-1, 0, -1}, {-1, 0, 1},  {1, 0, -1},
             {1, 0, 1},    {0, -1, -1}, {0, -1, 1},  {0, 1, -1},  {0, 1, 1}},
            [](const double* x, double* N, double (*d)[3]) {
              B20Shape(x[0], x[1], x[2], N, d);
            }};
  Element q{"quadrilateral", 8, 2,
            {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}},
            [](const double* x, double* N, double (*d)[3]) {
              // Q8Shape writes rows of two columns, which do not line up in memory with the
              // three-column array of the interface, so they are copied across.
              double d2[8][2];
              Q8Shape(x[0], x[1], N, d2);
              for (int n = 0; n < 8; ++n) {
                d[n][0] = d2[n][0];
                d[n][1] = d2[n][1];
                d[n][2] = 0.0;
              }
            }};
  return {w, b, q};
}

const double kPoints[][3] = {{0.2, 0.3, -0.4}, {0.05, 0.7, 0.9}, {0.6, 0.1, 0.0}};

TEST(RingElements, ShapeFunctionsInterpolateTheirNodes) {
  for (const auto& e : elements()) {
    double N[20], d[20][3];
    for (int n = 0; n < e.nodes; ++n) {
      e.eval(e.node_pos[n].data(), N, d);
      for (int m = 0; m < e.nodes; ++m)
        EXPECT_NEAR(N[m], m == n ? 1.0 : 0.0, 1e-14)
            << e.name << " function " << m << " at node " << n;
    }
    // Partition of unity, and its derivatives vanish.
    for (const auto& x : kPoints) {
      e.eval(x, N, d);
      // The functions sum to 1 at every point, so a constant field is reproduced, and the sum of
      // their derivatives must then be zero in each direction.
      double sum = 0.0, dsum[3] = {0, 0, 0};
      for (int n = 0; n < e.nodes; ++n) {
        sum += N[n];
        for (int k = 0; k < 3; ++k) dsum[k] += d[n][k];
      }
      EXPECT_NEAR(sum, 1.0, 1e-14) << e.name;
      for (int k = 0; k < e.dims; ++k) EXPECT_NEAR(dsum[k], 0.0, 1e-13) << e.name;
    }
  }
}

TEST(RingElements, DerivativesMatchDifferencesOfTheShapes) {
  const double h = 1e-6;
  for (const auto& e : elements()) {
    for (const auto& x : kPoints) {
      double N[20], d[20][3];
      e.eval(x, N, d);
      for (int k = 0; k < e.dims; ++k) {
        // With h = 1e-6 the truncation error is near 1e-12 and the rounding error near 1e-10, both
        // well under the 1e-8 allowed. The derivatives returned in dd are discarded.
        double xp[3] = {x[0], x[1], x[2]}, xm[3] = {x[0], x[1], x[2]};
        xp[k] += h;
        xm[k] -= h;
        double Np[20], Nm[20], dd[20][3];
        e.eval(xp, Np, dd);
        e.eval(xm, Nm, dd);
        for (int n = 0; n < e.nodes; ++n)
          EXPECT_NEAR(d[n][k], (Np[n] - Nm[n]) / (2 * h), 1e-8)
              << e.name << " function " << n << " coordinate " << k;
      }
    }
  }
}

double factorial(int n) { return n <= 1 ? 1.0 : n * factorial(n - 1); }

TEST(RingElements, GaussRulesIntegrateMonomialsExactly) {
  // Wedge: triangle degree 5 times line degree 7; brick and quadrilateral:
  // degree 5 in each coordinate.
  struct Mono {
    int a, b, c;
  };
  // The exponents reach the limits of the rule without passing them: a + b is at most 5 and c at
  // most 7.
  const Mono wedge_monos[] = {{0, 0, 0}, {1, 0, 0}, {2, 3, 0}, {0, 5, 2}, {4, 1, 6}, {3, 2, 7}};
  for (const auto& m : wedge_monos) {
    double sum = 0.0;
    for (int g = 0; g < kWedgeGaussPts; ++g) {
      const double* p = WedgeGaussPoints[g];
      sum += WedgeGaussWeights[g] * std::pow(p[0], m.a) * std::pow(p[1], m.b) *
             std::pow(p[2], m.c);
    }
    // Exact integral of r^a s^b over the unit triangle is a! b! / (a + b + 2)!. For {2, 3, 0} that
    // is 2 * 6 / 5040 = 1/420, and the line factor 2 makes it 1/210.
    double tri = factorial(m.a) * factorial(m.b) / factorial(m.a + m.b + 2);
    // Odd powers cancel over -1 to 1, and even ones give 2 / (c + 1).
    double line = (m.c % 2) ? 0.0 : 2.0 / (m.c + 1);
    EXPECT_NEAR(sum, tri * line, 1e-13) << m.a << " " << m.b << " " << m.c;
  }
  auto line = [](int k) { return (k % 2) ? 0.0 : 2.0 / (k + 1); };
  const Mono box_monos[] = {{0, 0, 0}, {2, 0, 4}, {4, 2, 2}, {1, 5, 0}};
  for (const auto& m : box_monos) {
    double sum = 0.0;
    for (int g = 0; g < kBrickGaussPts; ++g) {
      const double* p = BrickGaussPoints[g];
      sum += BrickGaussWeights[g] * std::pow(p[0], m.a) * std::pow(p[1], m.b) *
             std::pow(p[2], m.c);
    }
    EXPECT_NEAR(sum, line(m.a) * line(m.b) * line(m.c), 1e-13);
    // The quadrilateral reuses the same monomials without the third factor. For {2, 0, 4} the
    // brick gives 2/3 * 2 * 2/5 = 8/15 and the quadrilateral 2/3 * 2 = 4/3.
    sum = 0.0;
    for (int g = 0; g < kQuadGaussPts; ++g) {
      const double* p = QuadGaussPoints[g];
      sum += QuadGaussWeights[g] * std::pow(p[0], m.a) * std::pow(p[1], m.b);
    }
    EXPECT_NEAR(sum, line(m.a) * line(m.b), 1e-13);
  }
  // Point order: r fastest, then s, then t.
  EXPECT_LT(BrickGaussPoints[0][0], BrickGaussPoints[1][0]);
  EXPECT_EQ(BrickGaussPoints[0][1], BrickGaussPoints[1][1]);
  EXPECT_LT(BrickGaussPoints[0][1], BrickGaussPoints[3][1]);
  EXPECT_LT(BrickGaussPoints[0][2], BrickGaussPoints[9][2]);
  EXPECT_LT(QuadGaussPoints[0][1], QuadGaussPoints[3][1]);
  EXPECT_LT(WedgeGaussPoints[0][2], WedgeGaussPoints[7][2]);
}

TEST(RingElements, JacobianOfTheReferenceAndScaledBrick) {
  double N[20], d[20][3];
  // The derivatives depend on the natural point alone, so one evaluation serves both scales.
  B20Shape(0.3, -0.2, 0.6, N, d);
  for (double scale : {1.0, 2.0}) {
    double coords[20][3];
    const int corners[20][3] = {
        {-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1}, {1, -1, -1},
        {1, -1, 1},   {1, 1, -1},  {1, 1, 1},   {-1, -1, 0}, {-1, 1, 0},
        {1, -1, 0},   {1, 1, 0},   {-1, 0, -1}, {-1, 0, 1},  {1, 0, -1},
        {1, 0, 1},    {0, -1, -1}, {0, -1, 1},  {0, 1, -1},  {0, 1, 1}};
    for (int n = 0; n < 20; ++n)
      for (int k = 0; k < 3; ++k) coords[n][k] = scale * corners[n][k];
    // The node positions are the natural coordinates times scale, so J is scale times the
    // identity. Scale 2 gives a determinant of 8 and an inverse with 0.5 on the diagonal.
    double J[3][3], det, inv[3][3];
    Jacobian(20, d, coords, J, &det, inv);
    EXPECT_NEAR(det, scale * scale * scale, 1e-13);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(J[i][j], i == j ? scale : 0.0, 1e-13);
        EXPECT_NEAR(inv[i][j], i == j ? 1.0 / scale : 0.0, 1e-13);
      }
  }
}

TEST(RingElements, GlobalDerivativesReproduceALinearField) {
  // Affinely distorted wedge and brick: sum_k dN_k/dx_j x_k,i = delta_ij.
  const double A[3][3] = {{1.3, 0.2, -0.4}, {0.1, 0.8, 0.3}, {-0.2, 0.5, 2.0}};
  const double shift[3] = {4.0, -1.0, 0.5};
  for (const auto& e : elements()) {
    if (e.dims != 3) continue;
    double coords[20][3];
    for (int n = 0; n < e.nodes; ++n)
      for (int i = 0; i < 3; ++i) {
        // The shift must drop out of the Jacobian, because the shape derivatives sum to zero.
        coords[n][i] = shift[i];
        for (int k = 0; k < 3; ++k) coords[n][i] += A[i][k] * e.node_pos[n][k];
      }
    for (const auto& x : kPoints) {
      double N[20], d[20][3], J[3][3], det, inv[3][3], dx[20][3];
      e.eval(x, N, d);
      Jacobian(e.nodes, d, coords, J, &det, inv);
      GlobalDeriv(e.nodes, d, inv, dx);
      double detA = A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) -
                    A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
                    A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0]);
      EXPECT_NEAR(det, detA, 1e-12) << e.name;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          double g = 0.0;
          for (int n = 0; n < e.nodes; ++n) g += dx[n][j] * coords[n][i];
          EXPECT_NEAR(g, i == j ? 1.0 : 0.0, 1e-12) << e.name << " " << i << "," << j;
        }
    }
  }
}

TEST(RingElements, SurfaceJacobianOfAFlatQuadrilateral) {
  const double coords[8][3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0},
                               {1, 0, 0}, {2, 0.5, 0}, {1, 1, 0}, {0, 0.5, 0}};
  for (int g = 0; g < kQuadGaussPts; ++g) {
    double N[8], d[8][2], J[3][3], det, inv[3][3], dx[8][3];
    Q8Shape(QuadGaussPoints[g][0], QuadGaussPoints[g][1], N, d);
    JacobianSurf(8, d, coords, J, &det, inv);
    // The 2 by 1 rectangle has area 2 and the natural square has area 4, so the surface ratio is
    // 0.5 at every point.
    EXPECT_NEAR(det, 0.5, 1e-14);
    EXPECT_NEAR(J[2][0], 0.0, 1e-14);
    EXPECT_NEAR(J[2][1], 0.0, 1e-14);
    // The nodes run anticlockwise seen from +z, so the normal in the third row points to +z.
    // Reversing the node order would flip it.
    EXPECT_GT(J[2][2], 0.0);
    // In-plane gradient of the position is the identity; no normal part.
    GlobalDerivSurf(8, d, inv, dx);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j) {
        double v = 0.0;
        for (int n = 0; n < 8; ++n) v += dx[n][j] * coords[n][i];
        EXPECT_NEAR(v, i == j ? 1.0 : 0.0, 1e-13) << i << "," << j;
      }
  }
}

TEST(RingElements, VectorHelpers) {
  double v[3] = {3.0, 0.0, -4.0};
  Normalize(v);
  EXPECT_DOUBLE_EQ(v[0], 0.6);
  EXPECT_DOUBLE_EQ(v[2], -0.8);
  // A zero vector has no direction and must come back unchanged, not as NaN from a division by
  // zero length.
  double zero[3] = {0.0, 0.0, 0.0};
  Normalize(zero);
  for (double c : zero) EXPECT_EQ(c, 0.0);

  double x[3] = {1, 2, 3}, y[3] = {-2, 0.5, 4}, z[3];
  CrossProd(x, y, z);
  // The product is (6.5, -10, 4.5). These numbers are exact in binary, so the dot products cancel
  // to exactly zero and no tolerance is needed.
  EXPECT_DOUBLE_EQ(z[0] * x[0] + z[1] * x[1] + z[2] * x[2], 0.0);
  EXPECT_DOUBLE_EQ(z[0] * y[0] + z[1] * y[1] + z[2] * y[2], 0.0);
  const double ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0};
  CrossProd(ex, ey, z);
  EXPECT_EQ(z[2], 1.0);
  CrossProd(x, y, x);  // the output may be an input
  EXPECT_DOUBLE_EQ(x[0], 2 * 4 - 3 * 0.5);
  EXPECT_DOUBLE_EQ(SegLength(ex, ey), std::sqrt(2.0));

  // The determinant is 23, so the inverse is not exact in binary and the product is compared
  // within a tolerance.
  const double m[3][3] = {{2, 1, 0}, {0, 3, -1}, {1, 0, 4}};
  double inv[3][3];
  Invert3x3(m, inv);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += m[i][k] * inv[k][j];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14);
    }
}

}  // namespace
