#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

TEST(FtgHermite, FollowsACubicInTheRootOfTheLengthAtAnySpacing) {
  // K = c0 + c1 sqrt(a) + c2 a + c3 a sqrt(a) is followed exactly at even,
  // geometric and uneven spacings: from the first point when c0 = 0, as K
  // of a crack from the origin does, and from the second point otherwise.
  // K = a^2 is not, nor a quadratic in a, though within 0.1% (a curve even
  // in a with mean-chord tangents follows that exactly at equal spacing
  // only, and to 0.3% and 1.9% at the other two).
  auto from_origin = [](double x) {
    double u = std::sqrt(x);
    return u * (3 + u * (0.7 - 0.2 * u));
  };
  auto offset = [](double x) {
    double u = std::sqrt(x);
    return 7 + u * (3 + u * (-1 + 0.4 * u));
  };
  auto square = [](double x) { return x * x; };
  auto quadratic = [](double x) { return 0.5 * x * x - 2 * x + 7; };
  const std::vector<std::vector<double>> spacings = {
      {1, 2, 3, 4, 5, 6, 7, 8},
      {0.01, 0.02, 0.04, 0.08, 0.16, 0.32, 0.64, 1.28},
      {0.05, 0.06, 0.3, 0.35, 0.9, 1.7, 1.75, 3.0}};
  for (const std::vector<double>& a : spacings) {
    struct Case {
      std::function<double(double)> K;
      int from;  // the first history point followed exactly
      bool exact;
      double most;  // the largest relative departure
    } cases[] = {{from_origin, 0, true, 1e-12}, {offset, 1, true, 1e-12}, {square, 1, false, 1.0},
                 {quadratic, 1, false, 1e-3}};
    for (const Case& k : cases) {
      std::vector<double> K;
      for (double x : a) K.push_back(k.K(x));
      Curve c(a, K);
      double worst = 0;
      for (int i = 0; i <= 1000; ++i) {
        double x = a[k.from] + (a.back() - a[k.from]) * i / 1000.0, y;
        ASSERT_EQ(HermiteFindY(c.h, x, &y), 0);
        worst = std::max(worst, std::fabs(y - k.K(x)) / std::fabs(k.K(x)));
      }
      EXPECT_LT(worst, k.most) << a[0] << " " << k.from;
      if (!k.exact) {
        EXPECT_GT(worst, 1e-6) << a[0];
      }
    }
  }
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
  // ones.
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
