/*
 * Checks quadrature rules on the interval [-1, 1], the square built from it and the unit triangle,
 * mainly by summing weighted monomials and comparing with integrals known in closed form. The
 * square test also compares each product point with the one-dimensional abscissas and weights
 * returned by the same call. Unsupported orders are checked through captured stdout and the global
 * error_counts, which that test resets itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "errors.h"
#include "gauss.h"

namespace {

// Tolerance of a rule held in single precision and of one held in double.
double rule_tolerance(int order) { return order == 24 ? 1e-13 : 2e-6; }

TEST(ZamGauss, EveryOrderIntegratesDegreeTwoNMinusOneExactly) {
  for (int n : gauss_orders) {
    SCOPED_TRACE("order " + std::to_string(n));
    std::vector<double> x(n), w(n);
    ASSERT_TRUE(gauss(n, x.data(), w.data()));
    for (int i = 0; i + 1 < n; ++i) EXPECT_LT(x[i], x[i + 1]);
    for (int i = 0; i < n; ++i) {
      EXPECT_GT(w[i], 0.0);
      // Exact equality, so mirrored abscissas must match bit for bit; for odd n the middle one
      // equals its own negative and must be zero.
      EXPECT_EQ(x[i], -x[n - 1 - i]);
      EXPECT_EQ(w[i], w[n - 1 - i]);
    }
    for (int k = 0; k <= 2 * n - 1; ++k) {
      double sum = 0.0;
      for (int i = 0; i < n; ++i) sum += w[i] * std::pow(x[i], k);
      // Integral of x^k over [-1, 1]: odd powers cancel, k = 2 gives 2/3.
      double exact = k % 2 == 1 ? 0.0 : 2.0 / (k + 1);
      EXPECT_NEAR(sum, exact, rule_tolerance(n)) << "degree " << k;
    }
  }
}

TEST(ZamGauss, LowOrdersKeepTheirSinglePrecisionValues) {
  double x[3], w[3];
  gauss(2, x, w);
  EXPECT_EQ(x[0], -0.5773502588272095);
  EXPECT_EQ(x[1], 0.5773502588272095);
  EXPECT_EQ(w[0], 1.0);
  gauss(3, x, w);
  EXPECT_EQ(x[2], 0.7745966911315918);
  EXPECT_EQ(x[1], 0.0);
  EXPECT_EQ(w[0], 0.5555555820465088);
  EXPECT_EQ(w[1], 0.8888888955116272);
  // order 48: abscissas single, weights double
  double x48[48], w48[48];
  gauss(48, x48, w48);
  // A double survives the round trip through float only if single precision can hold it.
  EXPECT_EQ(x48[47], static_cast<double>(static_cast<float>(x48[47])));
  EXPECT_NE(w48[47], static_cast<double>(static_cast<float>(w48[47])));
}

TEST(ZamGauss, UnsupportedOrderIsReportedAndChangesNothing) {
  for (int n : {7, 9, 16, 0, -3, 49}) {
    // The counter accumulates, so it is cleared for each order to make the expected count 1.
    error_counts.error_count = 0;
    double x[2] = {11.0, 12.0}, w[2] = {13.0, 14.0};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(gauss(n, x, w));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind(" Unsupported Gauss Request ", 0), 0u) << out;
    EXPECT_NE(out.find(" " + std::to_string(n) + "\n"), std::string::npos) << out;
    EXPECT_EQ(error_counts.error_count, 1);
    EXPECT_EQ(x[0], 11.0);
    EXPECT_EQ(w[1], 14.0);
  }
  error_counts.error_count = 0;
}

TEST(ZamGauss, SquareRuleListsFirstCoordinateSlowest) {
  double x[3], w[3], points[4 * 9], weights[9];
  ASSERT_TRUE(gauss_quadri_01(3, x, w, points, weights, 4));
  double sum = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // i = 1, j = 2 gives p = 5, whose coordinates start at points[20] because the stride is 4.
      int p = 3 * i + j;
      EXPECT_EQ(points[4 * p], x[i]);
      EXPECT_EQ(points[4 * p + 1], x[j]);
      EXPECT_EQ(weights[p], w[i] * w[j]);
      sum += weights[p] * points[4 * p] * points[4 * p] * std::pow(points[4 * p + 1], 4);
    }
  EXPECT_NEAR(sum, (2.0 / 3.0) * (2.0 / 5.0), 2e-6);  // u^2 v^4 over the square
}

TEST(ZamGauss, TriangleRuleIsExactToDegreeSix) {
  double points[36], weights[12];
  int count = 0;
  triangular_gauss_points(12, points, weights, count);
  ASSERT_EQ(count, 12);
  double wsum = 0.0;
  for (int p = 0; p < 12; ++p) {
    wsum += weights[p];
    EXPECT_NEAR(points[3 * p] + points[3 * p + 1] + points[3 * p + 2], 1.0, 1e-7);
  }
  EXPECT_NEAR(wsum, 1.0, 1e-7);
  // the integral of u^a v^b over the unit triangle is a! b! / (a + b + 2)!
  for (int a = 0; a <= 6; ++a)
    for (int b = 0; a + b <= 6; ++b) {
      double sum = 0.0;
      // The weights sum to 1 but the triangle's area is 1/2, hence the factor 0.5.
      for (int p = 0; p < 12; ++p)
        sum += 0.5 * weights[p] * std::pow(points[3 * p], a) * std::pow(points[3 * p + 1], b);
      // tgamma(m + 1) is m!, so a = 2, b = 1 gives 2 * 1 / 120 = 1/60.
      double exact = std::tgamma(a + 1) * std::tgamma(b + 1) / std::tgamma(a + b + 3);
      EXPECT_NEAR(sum, exact, 1e-7) << "u^" << a << " v^" << b;
    }
  // count still holds 12 here, so reading 0 afterwards shows that the call overwrote it.
  triangular_gauss_points(7, points, weights, count);
  EXPECT_EQ(count, 0);
}

}  // namespace
