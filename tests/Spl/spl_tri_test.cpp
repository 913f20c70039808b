/*
 * Checks the two evaluators of a cubic triangular patch, spl_evl_tri for point and normal and
 * spl_evl_tri_jac which adds the two derivatives, against an independent reference. Random
 * ten-point nets are compared with a double-precision Bernstein sum and its central differences,
 * while planar and collapsed nets have answers known in closed form. Both evaluators take u and v
 * by pointer and may write clamped values back, so the tests pass local copies. Failures are
 * observed through the return value, the recorded reports and output arrays preset to 7.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "Spl/spl.h"
#include "spl_testing.h"

namespace {

// The inherited SetUp empties the report list before each test. A test that provokes several
// reports must clear it in between, because reported_once demands a list of exactly one.
class SplTri : public SplErrors {};

GeoPoint as_point(const float v[3]) { return {v[0], v[1], v[2]}; }

// The patch by its Bernstein form, in double precision:
// sum of 6 / (i! j! k!) u^i v^j t^k b(i, j, k), t = 1 - u - v.
std::array<double, 3> bernstein_d(const std::vector<GeoPoint>& b, double u, double v) {
  // Index of b(i, 0) in the flat net, whose rows for i = 0 ... 3 hold 4, 3, 2 and 1 points. For
  // example b(1, 2) is at 4 + 2 = 6 and b(3, 0) at 9.
  static const int start[4] = {0, 4, 7, 9};
  static const double fact[4] = {1, 1, 2, 6};
  double t = 1.0 - u - v, x = 0, y = 0, z = 0;
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; i + j <= 3; ++j) {
      int k = 3 - i - j;
      // std::pow(0, 0) is 1, so the sum also holds at the corners: at u = v = 0 only i = j = 0
      // survives, with weight 6 / (1 * 1 * 6) = 1. The exponents are whole numbers, so a negative
      // t is fine too.
      double w = 6.0 / (fact[i] * fact[j] * fact[k]) * std::pow(u, i) * std::pow(v, j) *
                 std::pow(t, k);
      const GeoPoint& p = b[start[i] + j];
      x += w * p.x;
      y += w * p.y;
      z += w * p.z;
    }
  return {x, y, z};
}

GeoPoint bernstein(const std::vector<GeoPoint>& b, double u, double v) {
  std::array<double, 3> p = bernstein_d(b, u, v);
  return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

// Central difference of the Bernstein form along (du, dv).
GeoPoint central_difference(const std::vector<GeoPoint>& b, double u, double v, double du,
                            double dv) {
  // For a cubic the error of the difference grows with h squared, which leaves it far below the
  // 1e-4 tolerance used by the caller. The subtraction of nearly equal points needs the double
  // precision of bernstein_d; in float the rounding would swamp it.
  const double h = 1e-4;
  std::array<double, 3> hi = bernstein_d(b, u + h * du, v + h * dv);
  std::array<double, 3> lo = bernstein_d(b, u - h * du, v - h * dv);
  return {static_cast<float>((hi[0] - lo[0]) / (2 * h)), static_cast<float>((hi[1] - lo[1]) / (2 * h)),
          static_cast<float>((hi[2] - lo[2]) / (2 * h))};
}

TEST_F(SplTri, CornersAreControlPointsExactly) {
  std::mt19937 rng(3);
  std::vector<GeoPoint> b = random_points(rng, 10, 5.0f);
  struct Case {
    float u, v;
    int index;
  };
  // With t = 1 - u - v, the corner v = 1 is b(0, 3) at index 3 and u = 1 is b(3, 0) at index 9.
  // The zero tolerance below demands the control point itself, without rounding.
  for (const Case& c : {Case{0, 0, 0}, Case{0, 1, 3}, Case{1, 0, 9}}) {
    float u = c.u, v = c.v, val[3], norm[3];
    int flag = 1;
    ASSERT_EQ(spl_evl_tri(&flag, &u, &v, b.data(), val, norm), 1);
    ExpectNear(as_point(val), b[c.index], 0.0f);
  }
  EXPECT_TRUE(reports().empty());
}

TEST_F(SplTri, PointIsTheCubicBernsteinPolynomial) {
  std::mt19937 rng(7);
  std::vector<GeoPoint> b = random_points(rng, 10, 2.0f);
  // Inside, on the sides, and (1, 1): accepted, the polynomial at t = -1.
  const float params[][2] = {{0.2f, 0.3f}, {1.0f / 3, 1.0f / 3}, {0.0f, 0.6f}, {0.45f, 0.55f},
                             {0.7f, 0.0f}, {1.0f, 1.0f}, {0.9f, 0.8f}};
  for (const auto& p : params) {
    float u = p[0], v = p[1], val[3], norm[3];
    int flag = 0;
    ASSERT_EQ(spl_evl_tri(&flag, &u, &v, b.data(), val, norm), 1);
    ExpectNear(as_point(val), bernstein(b, p[0], p[1]), 2e-5f);
    float d_u[3], d_v[3];
    ASSERT_EQ(spl_evl_tri_jac(&u, &v, b.data(), val, d_u, d_v, norm), 1);
    ExpectNear(as_point(val), bernstein(b, p[0], p[1]), 2e-5f);
  }
}

TEST_F(SplTri, DerivativesAgreeWithCentralDifferences) {
  std::mt19937 rng(11);
  std::vector<GeoPoint> b = random_points(rng, 10, 2.0f);
  const float params[][2] = {{0.2f, 0.3f}, {0.5f, 0.1f}, {0.1f, 0.8f}, {0.33f, 0.33f}};
  for (const auto& p : params) {
    float u = p[0], v = p[1], val[3], d_u[3], d_v[3], norm[3];
    ASSERT_EQ(spl_evl_tri_jac(&u, &v, b.data(), val, d_u, d_v, norm), 1);
    // Moving along (1, 0) keeps v fixed, so t shrinks as u grows; d_u is the derivative with t
    // dependent, not a barycentric partial.
    ExpectNear(as_point(d_u), central_difference(b, p[0], p[1], 1, 0), 1e-4f);
    ExpectNear(as_point(d_v), central_difference(b, p[0], p[1], 0, 1), 1e-4f);

    // The unit normal of du x dv, the same from both evaluators.
    GeoPoint cross, n;
    GeoPoint gu = as_point(d_u), gv = as_point(d_v);
    GeoCrossProd(&gu, &gv, &cross);
    GeoVecNormalize(&cross, &n);
    ExpectNear(as_point(norm), n, 1e-5f);
    float plain_norm[3];
    int flag = 1;
    ASSERT_EQ(spl_evl_tri(&flag, &u, &v, b.data(), val, plain_norm), 1);
    ExpectNear(as_point(plain_norm), n, 1e-5f);
  }
}

TEST_F(SplTri, ParametersAreClampedOrRefused) {
  std::mt19937 rng(5);
  std::vector<GeoPoint> b = random_points(rng, 10);
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float u, v;
    int ok;
    float u_after, v_after;  // ignored for a NaN
  };
  // Values moderately outside [0, 1] are clamped and written back; 100001 still passes as 1 but
  // 100002 is refused. In the sixth row u has already become 0 when v is refused, so a failed call
  // can still change the caller's u.
  const Case cases[] = {
      {-3.0f, 0.25f, 1, 0.0f, 0.25f},      {1.5f, 0.0f, 1, 1.0f, 0.0f},
      {0.5f, -100000.0f, 1, 0.5f, 0.0f},   {0.2f, 100001.0f, 1, 0.2f, 1.0f},
      {100002.0f, 0.5f, 0, 100002.0f, 0.5f}, {-3.0f, -100002.0f, 0, 0.0f, -100002.0f},
      {kNaN, 0.5f, 0, kNaN, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
    reports().clear();
    float u = c.u, v = c.v;
    float val[3] = {7, 7, 7}, norm[3] = {7, 7, 7}, d_u[3] = {7, 7, 7}, d_v[3] = {7, 7, 7};
    int flag = 1;
    EXPECT_EQ(spl_evl_tri(&flag, &u, &v, b.data(), val, norm), c.ok);
    // A NaN is unequal even to itself, so EXPECT_EQ would fail on an untouched one.
    if (!std::isnan(c.u)) {
      EXPECT_EQ(u, c.u_after);
    }
    EXPECT_EQ(v, c.v_after);
    if (c.ok) {
      ExpectNear(as_point(val), bernstein(b, c.u_after, c.v_after), 1e-5f);
      EXPECT_TRUE(reports().empty());
      continue;
    }
    EXPECT_TRUE(reported_once("SPL-I-BAD_EVLTRI_PARAM"));
    ExpectNear(as_point(val), {7, 7, 7}, 0.0f);
    ExpectNear(as_point(norm), {7, 7, 7}, 0.0f);
    reports().clear();
    // The first evaluator may have overwritten u, so both parameters are restored before the
    // second one sees them.
    u = c.u;
    v = c.v;
    EXPECT_EQ(spl_evl_tri_jac(&u, &v, b.data(), val, d_u, d_v, norm), 0);
    EXPECT_TRUE(reported_once("SPL-I-BAD_EVLTRI_PARAM"));
    ExpectNear(as_point(d_u), {7, 7, 7}, 0.0f);
    ExpectNear(as_point(d_v), {7, 7, 7}, 0.0f);
  }
}

// Ten points of the plane o + u a + v c at their lattice positions.
std::vector<GeoPoint> planar_net(GeoPoint o, GeoPoint a, GeoPoint c) {
  std::vector<GeoPoint> b;
  // The order, j running fastest, must match the start table of bernstein_d. Control points at (i
  // / 3, j / 3) make the cubic reproduce the plane exactly, so S(u, v) = o + u a + v c.
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; i + j <= 3; ++j) b.push_back(lin(1, o, 1, lin(i / 3.0f, a, j / 3.0f, c)));
  return b;
}

TEST_F(SplTri, PlanarNetGivesThePlaneNormalOrientedByTheDerivatives) {
  struct Case {
    GeoPoint a, c, normal;
  };
  // Swapping a and c flips the normal. In the last case the cross product is (6, 0, 0), so the
  // expected (1, 0, 0) also shows that the normal is normalised while d_u and d_v keep their
  // lengths 2 and 3.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 2, 0}, {0, 0, 3}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<GeoPoint> b = planar_net({1, 2, 3}, c.a, c.c);
    for (float uv : {0.0f, 0.2f, 0.5f}) {
      float u = uv, v = 0.3f, val[3], norm[3], d_u[3], d_v[3];
      int flag = 1;
      ASSERT_EQ(spl_evl_tri(&flag, &u, &v, b.data(), val, norm), 1);
      ExpectNear(as_point(norm), c.normal, 1e-6f);
      ExpectNear(as_point(val), lin(1, {1, 2, 3}, 1, lin(u, c.a, v, c.c)), 1e-5f);
      ASSERT_EQ(spl_evl_tri_jac(&u, &v, b.data(), val, d_u, d_v, norm), 1);
      ExpectNear(as_point(norm), c.normal, 1e-6f);
      ExpectNear(as_point(d_u), c.a, 1e-5f);
      ExpectNear(as_point(d_v), c.c, 1e-5f);
    }
  }
}

TEST_F(SplTri, CollapsedNetHasNoNormal) {
  std::vector<GeoPoint> b(10, GeoPoint{1, -2, 4});
  float u = 0.3f, v = 0.3f, val[3], norm[3] = {7, 7, 7};
  // With flag 0 a vanishing normal is no error: the call succeeds and leaves norm alone. With flag
  // 1 the same net makes it fail and report.
  int flag = 0;
  ASSERT_EQ(spl_evl_tri(&flag, &u, &v, b.data(), val, norm), 1);
  ExpectNear(as_point(val), b[0], 1e-6f);
  ExpectNear(as_point(norm), {7, 7, 7}, 0.0f);
  EXPECT_TRUE(reports().empty());

  flag = 1;
  // Spoils the earlier result, so the check below proves that the failing call still wrote the
  // point.
  val[0] = 7;
  EXPECT_EQ(spl_evl_tri(&flag, &u, &v, b.data(), val, norm), 0);
  EXPECT_TRUE(reported_once("SPL-I-NULL_EVLTRI_NORMAL"));
  ExpectNear(as_point(val), b[0], 1e-6f);

  reports().clear();
  float d_u[3] = {7, 7, 7}, d_v[3] = {7, 7, 7};
  EXPECT_EQ(spl_evl_tri_jac(&u, &v, b.data(), val, d_u, d_v, norm), 0);
  EXPECT_TRUE(reported_once("SPL-I-NULL_EVLTRI_NORMAL"));
  // The derivatives are written before the normal fails, hence zeros here, unlike a refused
  // parameter, which leaves the 7s in place.
  ExpectNear(as_point(d_u), {0, 0, 0}, 0.0f);
  ExpectNear(as_point(d_v), {0, 0, 0}, 0.0f);
}

// A patch whose (1, 0) corner sits on its (0, 0) corner: the collapsed
// side makes the normal vanish at that corner only.
TEST_F(SplTri, CollapsedSideHasNoNormalAtItsCorner) {
  std::vector<GeoPoint> b = planar_net({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  // These are b(1, 0), b(2, 0) and b(3, 0). At (0, 0) d_u is 3 (b[4] - b[0]) = 0, so its cross
  // product with d_v vanishes.
  for (int k : {4, 7, 9}) b[k] = b[0];
  float u = 0.0f, v = 0.0f, val[3], d_u[3], d_v[3], norm[3];
  EXPECT_EQ(spl_evl_tri_jac(&u, &v, b.data(), val, d_u, d_v, norm), 0);
  EXPECT_TRUE(reported_once("SPL-I-NULL_EVLTRI_NORMAL"));
  reports().clear();
  // Inside, this net gives x = u v (2 - v) and y = v, so at (0.2, 0.4) d_u is (0.64, 0, 0) and the
  // normal exists again.
  u = 0.2f;
  v = 0.4f;
  EXPECT_EQ(spl_evl_tri_jac(&u, &v, b.data(), val, d_u, d_v, norm), 1);
  EXPECT_TRUE(reports().empty());
}

}  // namespace
