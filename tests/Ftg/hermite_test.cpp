#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Ftg/ftg_life.h"

namespace {

struct Curve {
  _HermiteDataRec* h;
  Curve(const std::vector<double>& a, const std::vector<double>& K)
      : h(HermiteInit((int)a.size(), a.data(), K.data())) {}
  ~Curve() { HermiteFree(h); }
};

TEST(FtgHermite, OnePointGivesOneSegmentFromTheOrigin) {
  // Start tangent (0, 2 K1), end tangent the chord: the segment is the
  // cubic with those end values and tangents, exactly.
  const double a1 = 0.4, K1 = 12.0;
  Curve c({a1}, {K1});
  ASSERT_EQ(c.h->num_segs, 1);
  EXPECT_EQ(c.h->extrap_to_zero, 1);
  for (double t : {0.0, 0.1, 0.37, 0.5, 0.9, 1.0}) {
    double h00 = 2 * t * t * t - 3 * t * t + 1, h10 = t * t * t - 2 * t * t + t;
    double h01 = -2 * t * t * t + 3 * t * t, h11 = t * t * t - t * t;
    double x, y, dy;
    HermiteEvaluate(&c.h->x_coefs[0], t, &x);
    HermiteEvaluate(&c.h->y_coefs[0], t, &y);
    EXPECT_NEAR(x, h00 * 0 + h10 * 0 + h01 * a1 + h11 * a1, 1e-15) << t;
    EXPECT_NEAR(y, h00 * 0 + h10 * 2 * K1 + h01 * K1 + h11 * K1, 1e-13) << t;
    HermiteDerivEvaluate(&c.h->y_coefs[0], t, &dy);
    EXPECT_NEAR(dy, 2 * K1 - 4 * K1 * t + 3 * K1 * t * t, 1e-12) << t;
  }
}

TEST(FtgHermite, EqualSpacingReproducesAQuadraticButNotACubic) {
  std::vector<double> a, q, cu;
  for (int i = 1; i <= 8; ++i) {
    a.push_back(i);
    q.push_back(0.5 * i * i - 2 * i + 7);
    cu.push_back(0.1 * i * i * i + i);
  }
  Curve cq(a, q), cc(a, cu);
  double worst_cubic = 0;
  for (double x = a[1]; x <= a[6]; x += 0.05) {
    double yq, yc;
    ASSERT_EQ(HermiteFindY(cq.h, x, &yq), 0);
    ASSERT_EQ(HermiteFindY(cc.h, x, &yc), 0);
    EXPECT_NEAR(yq, 0.5 * x * x - 2 * x + 7, 1e-9) << x;
    worst_cubic = std::max(worst_cubic, std::fabs(yc - (0.1 * x * x * x + x)));
  }
  EXPECT_GT(worst_cubic, 1e-3);
}

TEST(FtgHermite, SearchesAtTheEndsAndOutside) {
  std::vector<double> a, K;
  for (int i = 0; i < 20; ++i) {
    a.push_back(0.05 + 0.05 * i);
    K.push_back(10 * std::sqrt(M_PI * a.back()));
  }
  Curve c(a, K);
  double y = -7;
  EXPECT_EQ(HermiteFindY(c.h, 0.0, &y), 0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(HermiteFindY(c.h, a.back(), &y), 0);
  EXPECT_NEAR(y, K.back(), 1e-12 * K.back());
  y = -7;
  EXPECT_EQ(HermiteFindY(c.h, -0.01, &y), -1);
  EXPECT_EQ(HermiteFindY(c.h, a.back() + 1e-9, &y), -1);
  EXPECT_EQ(y, -7);
  double x = -7;
  EXPECT_EQ(HermiteFindX(c.h, K.back() * 1.5, &x), -1);
  EXPECT_EQ(x, -7);
  // From the second history point on the length search inverts the K
  // search, sweeping upwards and back down.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i <= 100; ++i) {
      double u = pass == 0 ? i / 100.0 : 1 - i / 100.0;
      double at = a[1] + u * (a.back() - a[1]), k, back;
      ASSERT_EQ(HermiteFindY(c.h, at, &k), 0);
      ASSERT_EQ(HermiteFindX(c.h, k, &back), 0);
      EXPECT_NEAR(back, at, 1e-4) << at;
    }
  }
}

TEST(FtgHermite, ValueReachedOnlyInsideATurningSegment) {
  // K rises to a maximum between the first two points and falls back: a
  // value above both end values of every segment is found on the turning
  // segment.
  Curve c({1, 2, 3}, {10, 10, 6});
  double x;
  double peak = 0;
  for (double at = 1; at <= 3; at += 0.01) {
    double k;
    HermiteFindY(c.h, at, &k);
    peak = std::max(peak, k);
  }
  ASSERT_GT(peak, 10.0);
  EXPECT_EQ(HermiteFindX(c.h, (peak + 10) / 2, &x), 0);
  EXPECT_GE(x, 1.0);  // on the segment from the first to the second point
  EXPECT_LE(x, 2.0);
}

}  // namespace

namespace {

// K = 8 sqrt(pi a) at n lengths from 0.01 to 2.0 spaced evenly in log a.
void sqrt_history(int n, std::vector<double>& a, std::vector<double>& K) {
  for (int i = 0; i < n; ++i) {
    a.push_back(0.01 * std::pow(200.0, i / (n - 1.0)));
    K.push_back(8 * std::sqrt(M_PI * a.back()));
  }
}

TEST(FtgHermite, FirstHistoryIntervalFollowsTheHistory) {
  // The first history interval is as close to the history as the next
  // ones: the origin is not taken as a neighbour of the first point.
  for (int n : {10, 100, 1000}) {
    std::vector<double> a, K;
    sqrt_history(n, a, K);
    Curve c(a, K);
    double first = 0, second = 0;
    for (int i = 0; i <= 200; ++i) {
      double x1 = a[0] + (a[1] - a[0]) * i / 200.0, x2 = a[1] + (a[2] - a[1]) * i / 200.0, y;
      ASSERT_EQ(HermiteFindY(c.h, x1, &y), 0);
      first = std::max(first, std::fabs(y / (8 * std::sqrt(M_PI * x1)) - 1));
      ASSERT_EQ(HermiteFindY(c.h, x2, &y), 0);
      second = std::max(second, std::fabs(y / (8 * std::sqrt(M_PI * x2)) - 1));
    }
    EXPECT_LT(first, 2e-3) << n;
    EXPECT_LT(first, 2 * second + 1e-6) << n;
  }
}

TEST(FtgHermite, LengthSearchTakesOnlySegmentsThatReachTheValue) {
  // The turning segments of these curves stay below the values asked for.
  std::vector<double> a, K;
  sqrt_history(20, a, K);
  Curve c(a, K);
  double x = -7;
  EXPECT_EQ(HermiteFindX(c.h, K.back() * 1.01, &x), -1);
  EXPECT_EQ(x, -7);
  const double Kc = 16;  // reached at a = (16 / 8)^2 / pi
  ASSERT_EQ(HermiteFindX(c.h, Kc, &x), 0);
  EXPECT_NEAR(x, 4 / M_PI, 1e-3 * 4 / M_PI);
  double y;
  ASSERT_EQ(HermiteFindY(c.h, x, &y), 0);
  EXPECT_NEAR(y, Kc, 1e-9 * Kc);

  Curve turn({1, 2, 3}, {10, 10, 6});
  double peak = 0;
  for (double at = 1; at <= 2; at += 0.001) {
    HermiteFindY(turn.h, at, &y);
    peak = std::max(peak, y);
  }
  EXPECT_EQ(HermiteFindX(turn.h, peak + 0.01, &x), -1);
  // From a length on: the first length there where the curve reaches K.
  ASSERT_EQ(HermiteFindXAfter(turn.h, 8, 1.0, &x), 0);
  EXPECT_GT(x, 2.0);
  HermiteFindY(turn.h, x, &y);
  EXPECT_NEAR(y, 8, 1e-9);
  EXPECT_EQ(HermiteFindXAfter(turn.h, 5.9, 1.0, &x), -1);
}

}  // namespace
