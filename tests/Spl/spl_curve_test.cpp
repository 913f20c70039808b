#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "Spl/spl.h"
#include "spl_testing.h"

namespace {

class SplCurve : public SplErrors {};

// Curve data held by the test, passed by address as the evaluators want.
struct Curve {
  Spl_bdy_cond bc;
  int n;
  std::vector<float> u;
  std::vector<GeoPoint> p;
  int eval(float* t, GeoPoint* val) const { return spl_evl_crv(&bc, t, u.data(), p.data(), &n, val); }
  int eval_der(float* t, GeoPoint* val, GeoPoint* d1, GeoPoint* d2) const {
    return spl_evl_crv_der(&bc, t, u.data(), p.data(), &n, val, d1, d2);
  }
  void domain(float* lo, float* hi) const { spl_domain(&bc, u.data(), &n, lo, hi); }
};

const std::vector<GeoPoint> kBezierPts = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 2}};

TEST_F(SplCurve, MultipleEndCurveOfFourPointsIsTheirBezierCurve) {
  Curve c{MULTIPLE_END_NET, 3, {0, 0, 3, 3}, kBezierPts};
  const GeoPoint& P0 = kBezierPts[0];
  const GeoPoint& P1 = kBezierPts[1];
  const GeoPoint& P2 = kBezierPts[2];
  const GeoPoint& P3 = kBezierPts[3];
  GeoPoint val, d1, d2;
  float t = 1.5f;
  ASSERT_EQ(c.eval_der(&t, &val, &d1, &d2), 1);
  GeoPoint mid = {(P0.x + 3 * P1.x + 3 * P2.x + P3.x) / 8, (P0.y + 3 * P1.y + 3 * P2.y + P3.y) / 8,
                  (P0.z + 3 * P1.z + 3 * P2.z + P3.z) / 8};
  ExpectNear(val, mid, 1e-5f);
  GeoPoint plain;
  ASSERT_EQ(c.eval(&t, &plain), 1);
  ExpectNear(plain, val, 0.0f);

  // Over [0, 3] the end derivatives of the Bezier curve are P1 - P0 and
  // P3 - P2.
  t = 3.0f;
  ASSERT_EQ(c.eval_der(&t, &val, &d1, &d2), 1);
  ExpectNear(val, P3, 1e-6f);
  ExpectNear(d1, lin(1, P3, -1, P2), 1e-5f);
  t = 1e-4f;
  ASSERT_EQ(c.eval_der(&t, &val, &d1, &d2), 1);
  ExpectNear(d1, lin(1, P1, -1, P0), 1e-3f);

  // The start itself falls in the zero-length first span, whose window
  // repeats P0: the point is P0 and the first derivative is zero.
  t = 0.0f;
  ASSERT_EQ(c.eval_der(&t, &val, &d1, &d2), 1);
  ExpectNear(val, P0, 0.0f);
  ExpectNear(d1, {0, 0, 0}, 0.0f);
  EXPECT_TRUE(reports().empty());
}

TEST_F(SplCurve, FreeEndCurveAtAKnotIsTheUniformSplineValue) {
  // Uniform knots -2 ... 4 and n = 4: the domain is [0, 2] and at a knot
  // the curve is (P[k] + 4 P[k+1] + P[k+2]) / 6.
  std::mt19937 rng(5);
  Curve c{FREE_END_NET, 4, {-2, -1, 0, 1, 2, 3, 4}, random_points(rng, 5)};
  struct Case {
    float t;
    int k;
  };
  for (Case cs : {Case{0.0f, 0}, Case{1.0f, 1}, Case{2.0f, 2}}) {
    SCOPED_TRACE(cs.t);
    GeoPoint val;
    float t = cs.t;
    ASSERT_EQ(c.eval(&t, &val), 1);
    const GeoPoint* P = &c.p[cs.k];
    GeoPoint want = {(P[0].x + 4 * P[1].x + P[2].x) / 6, (P[0].y + 4 * P[1].y + P[2].y) / 6,
                     (P[0].z + 4 * P[1].z + P[2].z) / 6};
    ExpectNear(val, want, 1e-6f);
  }
}

TEST_F(SplCurve, PseudoEndCurveStartsAndEndsAtItsEndPointsWithoutCurvature) {
  std::mt19937 rng(11);
  for (int n : {1, 2, 3, 6}) {
    SCOPED_TRACE(n);
    std::vector<float> u;
    for (int k = 0; k <= n; ++k) u.push_back(static_cast<float>(k));
    Curve c{PSEUDO_END_NET, n, u, random_points(rng, n + 1)};
    GeoPoint val, d1, d2;
    for (int end : {0, n}) {
      float t = static_cast<float>(end);
      ASSERT_EQ(c.eval_der(&t, &val, &d1, &d2), 1);
      ExpectNear(val, c.p[end], 1e-5f);
      ExpectNear(d2, {0, 0, 0}, 1e-4f);
    }
  }
}

TEST_F(SplCurve, ParametersOutsideTheDomainAreClampedOrRefused) {
  Curve c{MULTIPLE_END_NET, 3, {0, 0, 3, 3}, kBezierPts};
  struct Case {
    float t;
    int ok;
    float seen;  // the caller's variable afterwards
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {-0.5f, 1, 0.0f},         {3.5f, 1, 3.0f},          {-100000.0f, 1, 0.0f},
      {100003.0f, 1, 3.0f},     {200003.0f, 0, 200003.0f}, {-100001.0f, 0, -100001.0f},
      {-1.0e30f, 0, -1.0e30f},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.t);
    reports().clear();
    GeoPoint val = {7, 7, 7}, d1 = {7, 7, 7}, d2 = {7, 7, 7};
    float t = cs.t;
    EXPECT_EQ(c.eval_der(&t, &val, &d1, &d2), cs.ok);
    EXPECT_EQ(t, cs.seen);
    if (cs.ok) {
      ExpectNear(val, cs.seen == 0.0f ? kBezierPts[0] : kBezierPts[3], 1e-6f);
      EXPECT_TRUE(reports().empty());
    } else {
      ExpectNear(val, {7, 7, 7}, 0.0f);  // outputs untouched
      ExpectNear(d1, {7, 7, 7}, 0.0f);
      EXPECT_TRUE(reported_once(
          "SPL-I-BAD_EVLCRV_PARAM   spl_evl_crv : a bad evaluation parameter was encountered."))
          << (reports().empty() ? "" : reports()[0]);
    }
  }
  // Not a number is refused rather than searched for.
  reports().clear();
  float t = nan;
  GeoPoint val;
  EXPECT_EQ(c.eval(&t, &val), 0);
  EXPECT_EQ(reports().size(), 1u);
}

TEST_F(SplCurve, RefusalIsPrintedAsAnInformationReport) {
  Curve c{FREE_END_NET, 4, {-2, -1, 0, 1, 2, 3, 4}, std::vector<GeoPoint>(5, {1, 2, 3})};
  float t = 200002.0f;
  GeoPoint val;
  testing::internal::CaptureStdout();
  EXPECT_EQ(c.eval(&t, &val), 0);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nSPL-I-BAD_EVLCRV_PARAM   spl_evl_crv : a bad evaluation parameter was "
            "encountered.  \n");
}

class SplCurveCond : public SplErrors, public ::testing::WithParamInterface<Spl_bdy_cond> {};

// Analytic derivatives against central differences at random parameters
// (kept away from the knots, so both samples lie in one cubic span).
TEST_P(SplCurveCond, DerivativesAgreeWithCentralDifferences) {
  std::mt19937 rng(17 + GetParam());
  for (int n : {3, 4, 7}) {
    Curve c{GetParam(), n, test_knots(GetParam(), n, rng), random_points(rng, n + 1, 2.0f)};
    float lo, hi;
    c.domain(&lo, &hi);
    std::uniform_real_distribution<float> par(lo, hi);
    for (int trial = 0; trial < 40; ++trial) {
      float t = par(rng);
      const float h = 1e-3f, h2 = 0.02f;
      bool near_knot = false;
      for (float k : c.u) near_knot = near_knot || std::fabs(t - k) < 2 * h2;
      if (near_knot || t - 2 * h2 < lo || t + 2 * h2 > hi) continue;
      SCOPED_TRACE(testing::Message() << "n " << n << " t " << t);
      GeoPoint val, d1, d2, pa, pb, da, db, unused;
      float tt = t, ta = t - h, tb = t + h;
      ASSERT_EQ(c.eval_der(&tt, &val, &d1, &d2), 1);
      ASSERT_EQ(c.eval(&ta, &pa), 1);
      ASSERT_EQ(c.eval(&tb, &pb), 1);
      float scale = 1.0f + GeoVecLen(&d1);
      ExpectNear(d1, lin(1 / (2 * h), pb, -1 / (2 * h), pa), 2e-3f * scale);
      // The first derivative is quadratic in a span: its central
      // difference is exact up to rounding.
      ta = t - h2;
      tb = t + h2;
      ASSERT_EQ(c.eval_der(&ta, &unused, &da, &unused), 1);
      ASSERT_EQ(c.eval_der(&tb, &unused, &db, &unused), 1);
      ExpectNear(d2, lin(1 / (2 * h2), db, -1 / (2 * h2), da), 1e-3f * (1.0f + GeoVecLen(&d2)));
    }
  }
}

// At an interior knot the spans on either side give the same point and the
// same first and second derivatives; the evaluator uses the span before.
TEST_P(SplCurveCond, SpansMeetSmoothlyAtInteriorKnots) {
  std::mt19937 rng(29 + GetParam());
  const int n = 6;
  Curve c{GetParam(), n, test_knots(GetParam(), n, rng), random_points(rng, n + 1)};
  int first = GetParam() == FREE_END_NET ? 3 : 1;
  for (int k = first; k < n; ++k) {
    float knot = c.u[k];
    SCOPED_TRACE(knot);
    float before[6], after[6], xb[4], yb[4], zb[4], xa[4], ya[4], za[4];
    float t = knot, t_after = knot + 1e-3f;
    ASSERT_EQ(spl_reduce_can_crv(&c.bc, &t, c.u.data(), c.p.data(), &c.n, before, xb, yb, zb), 1);
    ASSERT_EQ(
        spl_reduce_can_crv(&c.bc, &t_after, c.u.data(), c.p.data(), &c.n, after, xa, ya, za), 1);
    // The span before ends at the knot, the span after starts there.
    EXPECT_EQ(before[3], knot);
    EXPECT_EQ(after[2], knot);
    GeoPoint vb, d1b, d2b, va, d1a, d2a;
    spl_can_full_crv(&knot, before, xb, yb, zb, &vb, &d1b, &d2b);
    spl_can_full_crv(&knot, after, xa, ya, za, &va, &d1a, &d2a);
    ExpectNear(vb, va, 1e-5f);
    ExpectNear(d1b, d1a, 1e-4f);
    ExpectNear(d2b, d2a, 1e-3f);
    GeoPoint direct;
    ASSERT_EQ(c.eval(&t, &direct), 1);
    ExpectNear(direct, vb, 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(EndConditions, SplCurveCond,
                         ::testing::Values(FREE_END_NET, PSEUDO_END_NET, MULTIPLE_END_NET));

}  // namespace
