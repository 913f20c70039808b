// Curve and surface evaluation of the parsed records: lines, parametric
// splines, rational B-splines against the plain Cox-de Boor recursion.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "qem/Iges/igeseval.h"

namespace {

// The recursion on T[0..k] with both ends of order 1 closed, every term
// with a zero knot difference taken as 0.
double RefBasis(int k, double t, const double* T) {
  // Both ends are closed, so at a knot between two spans both order 1 terms are 1. For knots 0, 1,
  // 2 at t = 1 the order 2 value is 1 + 1 = 2, not 1.
  if (k == 1) return (T[0] <= t && t <= T[1]) ? 1.0 : 0.0;
  const double d1 = T[k - 1] - T[0], d2 = T[k] - T[1];
  const double a = d1 == 0 ? 0 : (t - T[0]) * RefBasis(k - 1, t, T) / d1;
  const double b = d2 == 0 ? 0 : (T[k] - t) * RefBasis(k - 1, t, T + 1) / d2;
  return a + b;
}

// Holds the arrays and a record that only points into them. A copied Curve would have a record
// still pointing at the vectors of the first one, so the tests use each where it was built.
struct Curve {
  std::vector<double> T, W, X, Y, Z;
  IgesBSplCrvDataRec r{};
  Curve(int K, int M, std::vector<double> knots, std::vector<double> w) : T(knots), W(w) {
    for (int i = 0; i <= K; ++i) {
      X.push_back(std::cos(i * 0.7) * (i + 1));
      Y.push_back(std::sin(i * 1.3) - i);
      Z.push_back(0.25 * i * i);
    }
    r.k = K;
    r.m = M;
    r.T = T.data();
    r.W = W.data();
    r.X = X.data();
    r.Y = Y.data();
    r.Z = Z.data();
    // With K + 1 points and degree M there are K + M + 2 knots, and the curve is defined from T[M]
    // to T[K + 1]. For K = 5, M = 2 that is nine knots and the range T[2] to T[6].
    r.v_0 = T[M];
    r.v_1 = T[K + 1];
  }
  // Sums weighted points and weights with the same basis values, then divides. A basis value
  // doubled at an interior knot is doubled in both sums, so it cancels out.
  void Ref(double u, double p[3]) const {
    double num[3] = {0, 0, 0}, den = 0;
    for (int i = 0; i <= r.k; ++i) {
      // The basis of order m + 1 reads m + 2 knots from T[i]; for i = k the last one read is T[k +
      // m + 1], the end of the vector.
      const double n = RefBasis(r.m + 1, u, &T[i]) * W[i];
      num[0] += n * X[i];
      num[1] += n * Y[i];
      num[2] += n * Z[i];
      den += n;
    }
    for (int d = 0; d < 3; ++d) p[d] = num[d] / den;
  }
};

TEST(IgesEval, BSplineCurveMatchesTheRecursion) {
  struct Case {
    int K, M;
    std::vector<double> knots;
    std::vector<double> w;
  };
  // Plain and weighted Bezier curves, a double interior knot, uneven knots starting below zero,
  // degree 7 and degree 1. All have repeated end knots, so every knot lies within v_0 to v_1 and
  // none is clamped.
  const Case cases[] = {
      {3, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 1, 1, 1}},
      {3, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 2, 2, 1}},
      {5, 2, {0, 0, 0, 0.5, 0.5, 1.5, 3, 3, 3}, {1, 0.5, 2, 1, 1, 0.7}},
      {6, 3, {-1, -1, -1, -1, 0, 0.25, 2, 4, 4, 4, 4}, {1, 1, 1, 1, 1, 1, 1}},
      {7, 7, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2}, {1, 1, 3, 1, 1, 2, 1, 1}},
      {4, 1, {0, 0, 1, 2, 3, 4, 4}, {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    Curve cv(c.K, c.M, c.knots, c.w);
    for (int s = 0; s <= 40; ++s) {
      const double u = cv.r.v_0 + s * (cv.r.v_1 - cv.r.v_0) / 40;
      double ref[3], got[3];
      cv.Ref(u, ref);
      IgesBSplCrvEval(&cv.r, u, &got[0], &got[1], &got[2]);
      for (int d = 0; d < 3; ++d) EXPECT_NEAR(got[d], ref[d], 1e-12) << "K " << c.K << " u " << u;
    }
    // Every knot, interior ones included.
    for (double u : c.knots) {
      double ref[3], got[3];
      cv.Ref(u, ref);
      IgesBSplCrvEval(&cv.r, u, &got[0], &got[1], &got[2]);
      for (int d = 0; d < 3; ++d) EXPECT_NEAR(got[d], ref[d], 1e-12) << "knot " << u;
    }
  }
}

TEST(IgesEval, BezierEndsMidpointsAndWeights) {
  Curve poly(3, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 1, 1, 1});
  Curve rat(3, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 2, 2, 1});
  double x, y, z;
  IgesBSplCrvEval(&poly.r, 0, &x, &y, &z);
  EXPECT_DOUBLE_EQ(x, poly.X[0]);
  IgesBSplCrvEval(&poly.r, 1, &x, &y, &z);
  EXPECT_DOUBLE_EQ(x, poly.X[3]);
  EXPECT_DOUBLE_EQ(z, poly.Z[3]);
  IgesBSplCrvEval(&poly.r, 0.5, &x, &y, &z);
  // The cubic basis at 0.5 is 1/8, 3/8, 3/8, 1/8.
  EXPECT_NEAR(x, (poly.X[0] + 3 * poly.X[1] + 3 * poly.X[2] + poly.X[3]) / 8, 1e-14);
  IgesBSplCrvEval(&rat.r, 0.5, &x, &y, &z);
  // The weights 1, 2, 2, 1 turn the factors 1, 3, 3, 1 into 1, 6, 6, 1, whose sum 14 is the
  // divisor.
  EXPECT_NEAR(x, (rat.X[0] + 6 * rat.X[1] + 6 * rat.X[2] + rat.X[3]) / 14, 1e-14);
}

TEST(IgesEval, BSplineParametersAreClampedToTheirRange) {
  Curve cv(5, 2, {0, 0, 0, 0.5, 0.5, 1.5, 3, 3, 3}, {1, 0.5, 2, 1, 1, 0.7});
  // Narrower than the knots, which run from 0 to 3, so a clamp to the knot range instead of v_0
  // and v_1 would give different points.
  cv.r.v_0 = 0.25;
  cv.r.v_1 = 2.0;
  double a[3], b[3];
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Pairs of a parameter and the edge it must act as. NaN compares false with everything, so it
  // needs an explicit place, which is the lower edge.
  const std::pair<double, double> pairs[] = {{-5, 0.25}, {9, 2.0}, {nan, 0.25}, {1e300, 2.0}};
  for (auto [outside, edge] : pairs) {
    IgesBSplCrvEval(&cv.r, outside, &a[0], &a[1], &a[2]);
    IgesBSplCrvEval(&cv.r, edge, &b[0], &b[1], &b[2]);
    for (int d = 0; d < 3; ++d) {
      // Checked separately because two equal infinities would pass the comparison below.
      EXPECT_TRUE(std::isfinite(a[d]));
      EXPECT_DOUBLE_EQ(a[d], b[d]);
    }
  }
  // Zero weights: the plain sum, no division by zero.
  Curve zw(3, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0});
  IgesBSplCrvEval(&zw.r, 0.5, &a[0], &a[1], &a[2]);
  EXPECT_NEAR(a[0], (zw.X[0] + 3 * zw.X[1] + 3 * zw.X[2] + zw.X[3]) / 8, 1e-14);
}

TEST(IgesEval, BasisFunctionMatchesTheRecursion) {
  const double T[] = {0, 0, 0.5, 0.5, 1, 2.5, 2.5, 2.5, 4};
  // Order k reads T[1] to T[k + 1], so k = 7 ends on the last entry; a higher order would need a
  // longer table.
  for (int k = 1; k <= 7; ++k) {
    for (int s = -2; s <= 44; ++s) {
      // Runs from -0.2 to 4.4, past both ends of the knots, where the value must be 0. It also
      // lands on knots such as 0.5 and 1, and nothing is divided out here, so BSplBasis must count
      // closed spans as RefBasis does.
      const double t = s * 0.1;
      double n;
      BSplBasis(k, t, T + 1, &n);
      EXPECT_NEAR(n, RefBasis(k, t, T + 1), 1e-12) << "k " << k << " t " << t;
    }
  }
}

TEST(IgesEval, BSplineSurfaceMatchesTheRecursion) {
  // K1 = 4, M1 = 3 along u; K2 = 3, M2 = 2 along v; varied weights.
  IgesBSplSurfDataRec r{};
  // The lengths follow from points plus order: 5 + 4 = 9 knots in S and 4 + 3 = 7 in T.
  std::vector<double> S = {0, 0, 0, 0, 0.4, 1, 1, 1, 1}, T = {0, 0, 0, 2, 3, 3, 3};
  r.k1 = 4;
  r.m1 = 3;
  r.k2 = 3;
  r.m2 = 2;
  r.S = S.data();
  r.T = T.data();
  // The first index i runs along v (0 to 3) and the second, j, along u (0 to 4), so the row count
  // comes from k2 and the row length from k1.
  std::vector<std::vector<double>> w(4), x(4), y(4), z(4);
  std::vector<double*> wr, xr, yr, zr;
  for (int i = 0; i <= 3; ++i) {
    for (int j = 0; j <= 4; ++j) {
      w[i].push_back(1 + 0.3 * ((i + 2 * j) % 3));
      x[i].push_back(j + 0.1 * i * i);
      y[i].push_back(i - 0.2 * j);
      z[i].push_back(std::sin(i + j));
    }
  }
  // The row pointers are taken only after the rows are filled, since push_back may move a vector's
  // data.
  for (int i = 0; i <= 3; ++i) {
    wr.push_back(w[i].data());
    xr.push_back(x[i].data());
    yr.push_back(y[i].data());
    zr.push_back(z[i].data());
  }
  r.W = wr.data();
  r.X = xr.data();
  r.Y = yr.data();
  r.Z = zr.data();
  r.u_0 = 0;
  r.u_1 = 1;
  r.v_0 = 0;
  r.v_1 = 3;
  for (int a = 0; a <= 10; ++a) {
    for (int b = 0; b <= 12; ++b) {
      const double u = a * 0.1, v = b * 0.25;
      double num[3] = {0, 0, 0}, den = 0;
      for (int i = 0; i <= 3; ++i)
        for (int j = 0; j <= 4; ++j) {
          // Order is degree plus one: 3 along v on T with i, 4 along u on S with j. Swapping the
          // indices would pair weights and points with the wrong knots.
          const double n = RefBasis(3, v, &T[i]) * RefBasis(4, u, &S[j]) * w[i][j];
          num[0] += n * x[i][j];
          num[1] += n * y[i][j];
          num[2] += n * z[i][j];
          den += n;
        }
      double got[3];
      IgesBSplSurfEval(&r, u, v, &got[0], &got[1], &got[2]);
      for (int d = 0; d < 3; ++d) EXPECT_NEAR(got[d], num[d] / den, 1e-12) << u << " " << v;
    }
  }
}

TEST(IgesEval, ParametricSplineSegmentsAndTerminalSet) {
  // Two segments, breakpoints 0, 1, 2; x of segment i is i + (i + 1) s +
  // s^2, the terminal set 10 + s.
  IgesParamSplCrvDataRec r{};
  double t[] = {0, 1, 2};
  // Each array holds one power of s, indexed by segment, with the terminal set last. At t = 1 the
  // first segment gives 0 + 1 + 1 = 2 and the second starts at 1, so the result shows which one
  // was used.
  double c0[] = {0, 1, 10}, c1[] = {1, 2, 1}, c2[] = {1, 1, 0}, c3[] = {0, 0, 0};
  double zero[] = {0, 0, 0};
  r.n = 2;
  r.t = t;
  r.x[0] = c0;
  r.x[1] = c1;
  r.x[2] = c2;
  r.x[3] = c3;
  for (int k = 0; k < 4; ++k) r.y[k] = r.z[k] = zero;
  double x, y, z;
  IgesParamSplCrvEval(&r, 1.0, &x, &y, &z);  // shared breakpoint: first segment, s = 1
  EXPECT_DOUBLE_EQ(x, 0 + 1 + 1);
  IgesParamSplCrvEval(&r, 1.5, &x, &y, &z);
  EXPECT_DOUBLE_EQ(x, 1 + 2 * 0.5 + 0.25);
  IgesParamSplCrvEval(&r, 2.5, &x, &y, &z);  // beyond the end: terminal set, s = 0.5
  EXPECT_DOUBLE_EQ(x, 10.5);
  // The terminal set measures s from the last breakpoint on this side too: -1 - 2 = -3, and 10 - 3
  // = 7.
  IgesParamSplCrvEval(&r, -1.0, &x, &y, &z);  // below the start: terminal set, s = -3
  EXPECT_DOUBLE_EQ(x, 7.0);
}

TEST(IgesEval, ParametricSplineSurfaceAndLine) {
  IgesParamSplSurfDataRec r{};
  double tu[] = {0, 1}, tv[] = {0, 1};
  double v0 = 0, v8 = 8;
  double* row0[] = {&v0};
  double* row8[] = {&v8};
  r.m = r.n = 1;
  r.tu = tu;
  r.tv = tv;
  for (int k = 0; k < 16; ++k) r.x[k] = r.y[k] = r.z[k] = row0;
  // Has to follow the loop, which would otherwise put the zero row back. With only this
  // coefficient set, z is 8 * 0.5 * 0.5 = 2 and x stays 0.
  r.z[5] = row8;  // the s t coefficient
  double x, y, z;
  IgesParamSplSurfEval(&r, 0.5, 0.5, &x, &y, &z);
  EXPECT_DOUBLE_EQ(z, 2.0);
  EXPECT_DOUBLE_EQ(x, 0.0);

  // The fields not set stay zero, so the line runs from (1, 0, 0) to (3, 0, -4) and its midpoint
  // is (2, 0, -2).
  IgesLineDataRec l{};
  l.p1[0] = 1;
  l.p2[0] = 3;
  l.p2[2] = -4;
  IgesLineEval(&l, 0.5, &x, &y, &z);
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_DOUBLE_EQ(z, -2);
}

}  // namespace
