#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Spl/spl.h"
#include "spl_testing.h"

namespace {

// Patch data held by the test, passed by address as the evaluators want.
struct Patch {
  Spl_bdy_cond bc;
  int n, m;
  std::vector<float> u, v;
  std::vector<GeoPoint> p;  // (n + 1) * (m + 1), row by row
  int eval(float* s, float* t, GeoPoint* val) const {
    const int no = 0;
    float unused[3];
    return spl_evl_qua(&bc, &no, s, t, u.data(), v.data(), p.data(), &n, &m, &val->x, unused);
  }
  int eval_norm(float* s, float* t, GeoPoint* val, GeoPoint* nrm) const {
    const int yes = 1;
    return spl_evl_qua(&bc, &yes, s, t, u.data(), v.data(), p.data(), &n, &m, &val->x, &nrm->x);
  }
  int jac(float* s, float* t, GeoPoint* val, GeoPoint* du, GeoPoint* dv, GeoPoint* nrm) const {
    return spl_evl_qua_jac(&bc, s, t, u.data(), v.data(), p.data(), &n, &m, &val->x, &du->x,
                           &dv->x, &nrm->x);
  }
};

class SplPatch : public SplErrors {};

std::vector<float> unit_knots(int n) {
  std::vector<float> u;
  for (int k = 0; k <= n; ++k) u.push_back(static_cast<float>(k));
  return u;
}

// A net whose point (a, b) is C[a] + D[b] is the sum of the curves of C
// and D: S(u, v) = C(u) + D(v), Su = C'(u), Sv = D'(v).
class SplPatchCond : public SplErrors, public ::testing::WithParamInterface<Spl_bdy_cond> {};

TEST_P(SplPatchCond, SumNetIsTheSumOfItsCurves) {
  const Spl_bdy_cond bc = GetParam();
  std::mt19937 rng(41 + bc);
  for (auto [n, m] : {std::pair{1, 1}, std::pair{2, 5}, std::pair{6, 3}, std::pair{7, 7}}) {
    if (bc == FREE_END_NET && (n < 3 || m < 3)) continue;
    SCOPED_TRACE(testing::Message() << "n " << n << " m " << m);
    std::vector<GeoPoint> C = random_points(rng, n + 1), D = random_points(rng, m + 1);
    Patch s{bc, n, m, test_knots(bc, n, rng), test_knots(bc, m, rng), {}};
    for (int b = 0; b <= m; ++b)
      for (int a = 0; a <= n; ++a) s.p.push_back(lin(1, C[a], 1, D[b]));
    float ulo, uhi, vlo, vhi;
    spl_domain(&bc, s.u.data(), &n, &ulo, &uhi);
    spl_domain(&bc, s.v.data(), &m, &vlo, &vhi);
    std::vector<float> us = {ulo, uhi}, vs = {vlo, vhi};
    for (float k : s.u)
      if (k > ulo && k < uhi) us.push_back(k);
    for (float k : s.v)
      if (k > vlo && k < vhi) vs.push_back(k);
    std::uniform_real_distribution<float> fu(ulo, uhi), fv(vlo, vhi);
    for (int i = 0; i < 6; ++i) {
      us.push_back(fu(rng));
      vs.push_back(fv(rng));
    }
    for (float u0 : us)
      for (float v0 : vs) {
        float su = u0, sv = v0;
        GeoPoint val, du, dv, nrm, cu, cv, cdu, cdv, unused;
        ASSERT_EQ(s.jac(&su, &sv, &val, &du, &dv, &nrm), 1);
        // The curves at the parameters the patch evaluated (a multiple
        // end moves end parameters inward).
        ASSERT_EQ(spl_evl_crv_der(&bc, &su, s.u.data(), C.data(), &n, &cu, &cdu, &unused), 1);
        ASSERT_EQ(spl_evl_crv_der(&bc, &sv, s.v.data(), D.data(), &m, &cv, &cdv, &unused), 1);
        ExpectNear(val, lin(1, cu, 1, cv), 2e-5f);
        ExpectNear(du, cdu, 2e-4f * (1 + GeoVecLen(&cdu)));
        ExpectNear(dv, cdv, 2e-4f * (1 + GeoVecLen(&cdv)));
      }
  }
  EXPECT_TRUE(reports().empty());
}

// Partial derivatives against central differences on random nets.
TEST_P(SplPatchCond, PartialDerivativesAgreeWithCentralDifferences) {
  const Spl_bdy_cond bc = GetParam();
  std::mt19937 rng(53 + bc);
  const int n = 5, m = 4;
  Patch s{bc, n, m, test_knots(bc, n, rng), test_knots(bc, m, rng),
          random_points(rng, (n + 1) * (m + 1), 2.0f)};
  float ulo, uhi, vlo, vhi;
  spl_domain(&bc, s.u.data(), &n, &ulo, &uhi);
  spl_domain(&bc, s.v.data(), &m, &vlo, &vhi);
  std::uniform_real_distribution<float> fu(ulo + 0.01f, uhi - 0.01f), fv(vlo + 0.01f, vhi - 0.01f);
  const float h = 1e-3f;
  for (int trial = 0; trial < 30; ++trial) {
    float u0 = fu(rng), v0 = fv(rng);
    SCOPED_TRACE(testing::Message() << u0 << ", " << v0);
    GeoPoint val, du, dv, nrm, a, b;
    float su = u0, sv = v0;
    ASSERT_EQ(s.jac(&su, &sv, &val, &du, &dv, &nrm), 1);
    float s1 = u0 - h, s2 = u0 + h, t1 = v0, t2 = v0;
    ASSERT_EQ(s.eval(&s1, &t1, &a), 1);
    ASSERT_EQ(s.eval(&s2, &t2, &b), 1);
    ExpectNear(du, lin(1 / (2 * h), b, -1 / (2 * h), a), 3e-3f * (1 + GeoVecLen(&du)));
    s1 = s2 = u0;
    t1 = v0 - h;
    t2 = v0 + h;
    ASSERT_EQ(s.eval(&s1, &t1, &a), 1);
    ASSERT_EQ(s.eval(&s2, &t2, &b), 1);
    ExpectNear(dv, lin(1 / (2 * h), b, -1 / (2 * h), a), 3e-3f * (1 + GeoVecLen(&dv)));
    // The normal is the unit vector of du x dv.
    GeoPoint cr;
    GeoCrossProd(&du, &dv, &cr);
    GeoVecNormalize(&cr, &cr);
    ExpectNear(nrm, cr, 1e-5f);
    EXPECT_NEAR(GeoVecLen(&nrm), 1.0f, 1e-6f);
  }
}

// On an interior knot line the windows on either side give the same point
// and partial derivatives; the evaluator uses the span that ends there.
TEST_P(SplPatchCond, SpansMeetAtInteriorKnots) {
  const Spl_bdy_cond bc = GetParam();
  std::mt19937 rng(67 + bc);
  const int n = 6, m = 5;
  Patch s{bc, n, m, test_knots(bc, n, rng), test_knots(bc, m, rng),
          random_points(rng, (n + 1) * (m + 1))};
  int first = bc == FREE_END_NET ? 3 : 1;
  std::uniform_real_distribution<float> fv(s.v[first - 1] + 0.1f, s.v[m] - 0.1f);
  for (int k = first; k < n; ++k) {
    float knot = s.u[k], v0 = fv(rng);
    SCOPED_TRACE(knot);
    float ub[6], vb[6], xb[4][4], yb[4][4], zb[4][4], ua[6], va[6], xa[4][4], ya[4][4], za[4][4];
    float su = knot, sv = v0, sa = knot + 1e-3f, sva = v0;
    ASSERT_EQ(spl_reduce_can_qua(&bc, &su, &sv, s.u.data(), s.v.data(), s.p.data(), &s.n, &s.m,
                                 ub, vb, xb, yb, zb),
              1);
    ASSERT_EQ(spl_reduce_can_qua(&bc, &sa, &sva, s.u.data(), s.v.data(), s.p.data(), &s.n, &s.m,
                                 ua, va, xa, ya, za),
              1);
    EXPECT_EQ(ub[3], knot);
    EXPECT_EQ(ua[2], knot);
    GeoPoint pb, dub, dvb, pa, dua, dva;
    spl_can_full_qua(&knot, &sv, ub, vb, xb, yb, zb, &pb.x, &dub.x, &dvb.x);
    spl_can_full_qua(&knot, &sv, ua, va, xa, ya, za, &pa.x, &dua.x, &dva.x);
    ExpectNear(pb, pa, 1e-5f);
    ExpectNear(dub, dua, 1e-4f);
    ExpectNear(dvb, dva, 1e-4f);
    // The same along v, with u and v exchanged in roles.
    if (k < m) {
      float kv = s.v[k], u0 = s.u[first] + 0.37f;
      float s1 = u0, t1 = kv, s2 = u0, t2 = kv + 1e-3f;
      ASSERT_EQ(spl_reduce_can_qua(&bc, &s1, &t1, s.u.data(), s.v.data(), s.p.data(), &s.n,
                                   &s.m, ub, vb, xb, yb, zb),
                1);
      ASSERT_EQ(spl_reduce_can_qua(&bc, &s2, &t2, s.u.data(), s.v.data(), s.p.data(), &s.n,
                                   &s.m, ua, va, xa, ya, za),
                1);
      EXPECT_EQ(vb[3], kv);
      EXPECT_EQ(va[2], kv);
      spl_can_full_qua(&s1, &kv, ub, vb, xb, yb, zb, &pb.x, &dub.x, &dvb.x);
      spl_can_full_qua(&s1, &kv, ua, va, xa, ya, za, &pa.x, &dua.x, &dva.x);
      ExpectNear(pb, pa, 1e-5f);
      ExpectNear(dub, dua, 1e-4f);
      ExpectNear(dvb, dva, 1e-4f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EndConditions, SplPatchCond,
                         ::testing::Values(FREE_END_NET, PSEUDO_END_NET, MULTIPLE_END_NET));

// A random 4 x 3 net with knots k in both directions.
Patch small_patch(Spl_bdy_cond bc, unsigned seed) {
  std::mt19937 rng(seed);
  return Patch{bc, 3, 2, unit_knots(3), unit_knots(2), random_points(rng, 12)};
}

TEST_F(SplPatch, PseudoEndPatchPassesThroughTheNetCorners) {
  Patch s = small_patch(PSEUDO_END_NET, 3);
  struct Corner {
    float u, v;
    int index;
  };
  for (Corner c : {Corner{0, 0, 0}, Corner{3, 0, 3}, Corner{0, 2, 8}, Corner{3, 2, 11}}) {
    GeoPoint val;
    float su = c.u, sv = c.v;
    ASSERT_EQ(s.eval(&su, &sv, &val), 1);
    ExpectNear(val, s.p[c.index], 1e-5f);
    EXPECT_EQ(su, c.u);  // pseudo ends never move the parameters
    EXPECT_EQ(sv, c.v);
  }
}

TEST_F(SplPatch, SingleSpanNetsUsePhantomsAtBothEnds) {
  // Pseudo ends over one span in each direction: the bilinear patch.
  std::vector<GeoPoint> corners = {{0, 0, 0}, {2, 0, 1}, {0, 3, -1}, {2, 3, 4}};
  Patch bil{PSEUDO_END_NET, 1, 1, {0, 1}, {0, 1}, corners};
  // Multiple ends over one span: the cubic P0 + (3t^2 - 2t^3)(P1 - P0)
  // along each direction.
  Patch smooth{MULTIPLE_END_NET, 1, 1, {0, 1}, {0, 1}, corners};
  auto bilinear = [&](float a, float b) {
    return lin(1 - b, lin(1 - a, corners[0], a, corners[1]), b,
               lin(1 - a, corners[2], a, corners[3]));
  };
  for (float a : {0.25f, 0.5f, 0.9f})
    for (float b : {0.1f, 0.5f, 0.75f}) {
      SCOPED_TRACE(testing::Message() << a << ", " << b);
      GeoPoint val;
      float su = a, sv = b;
      ASSERT_EQ(bil.eval(&su, &sv, &val), 1);
      ExpectNear(val, bilinear(a, b), 1e-5f);
      su = a;
      sv = b;
      ASSERT_EQ(smooth.eval(&su, &sv, &val), 1);
      auto step = [](float t) { return 3 * t * t - 2 * t * t * t; };
      ExpectNear(val, bilinear(step(a), step(b)), 1e-5f);
    }
}

TEST_F(SplPatch, MultipleEndParametersOnEndKnotsMoveInward) {
  Patch s = small_patch(MULTIPLE_END_NET, 9);
  struct Case {
    float u, v, u_seen, v_seen;
  };
  const Case cases[] = {
      {0.0f, 1.5f, 0.00001f, 1.5f},
      {3.0f, 0.0f, 3.0f - 0.00001f, 0.00001f},
      {-2.0f, 7.0f, 0.00001f, 2.0f - 0.00001f},  // clamped, then moved
      {1.5f, 1.0f, 1.5f, 1.0f},                  // interior knots stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
    GeoPoint val, want;
    float su = c.u, sv = c.v;
    ASSERT_EQ(s.eval(&su, &sv, &val), 1);
    EXPECT_EQ(su, c.u_seen);
    EXPECT_EQ(sv, c.v_seen);
    // The point is the one at the moved parameters (evaluating there again
    // moves nothing).
    float u2 = su, v2 = sv;
    ASSERT_EQ(s.eval(&u2, &v2, &want), 1);
    EXPECT_EQ(u2, su);
    ExpectNear(val, want, 0.0f);
  }
  // The doubled end points make the speed vanish on the end knots; moved
  // inward, the corner still has a normal.
  GeoPoint val, du, dv, nrm;
  float su = 0, sv = 0;
  ASSERT_EQ(s.jac(&su, &sv, &val, &du, &dv, &nrm), 1);
  ExpectNear(val, s.p[0], 1e-4f);
  EXPECT_NEAR(GeoVecLen(&nrm), 1.0f, 1e-5f);
  EXPECT_TRUE(reports().empty());
}

TEST_F(SplPatch, ParametersOutsideTheDomainAreClampedOrRefused) {
  std::mt19937 rng(13);
  // n = m = 3 with knots -2 ... 3: the domain is [0, 1] x [0, 1].
  Patch s{FREE_END_NET, 3, 3, {-2, -1, 0, 1, 2, 3}, {-2, -1, 0, 1, 2, 3}, random_points(rng, 16)};
  GeoPoint at_start;
  float su = 0, sv = 0;
  ASSERT_EQ(s.eval(&su, &sv, &at_start), 1);
  struct Case {
    float u, v;
    int ok;
    float u_seen, v_seen;
  };
  const Case cases[] = {
      {-100000.0f, 0.0f, 1, 0.0f, 0.0f},
      {-0.5f, -3.0f, 1, 0.0f, 0.0f},
      {-100001.0f, 0.0f, 0, -100001.0f, 0.0f},
      {0.0f, 100002.0f, 0, 0.0f, 100002.0f},
      {-100001.0f, -5.0f, 0, -100001.0f, 0.0f},  // v is clamped even so
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.u << ", " << c.v);
    reports().clear();
    GeoPoint val = {7, 7, 7};
    float u0 = c.u, v0 = c.v;
    EXPECT_EQ(s.eval(&u0, &v0, &val), c.ok);
    EXPECT_EQ(u0, c.u_seen);
    EXPECT_EQ(v0, c.v_seen);
    if (c.ok) {
      ExpectNear(val, at_start, 0.0f);
      EXPECT_TRUE(reports().empty());
    } else {
      ExpectNear(val, {7, 7, 7}, 0.0f);
      EXPECT_TRUE(reported_once(
          "SPL-I-BAD_EVLQUA_PARAM   spl_evl_qua : a bad evaluation parameter was encountered."));
    }
  }
}

TEST_F(SplPatch, DegenerateNetHasNoNormal) {
  // Every point on one line: the partial derivatives are parallel.
  std::vector<GeoPoint> line;
  for (int b = 0; b <= 3; ++b)
    for (int a = 0; a <= 3; ++a) line.push_back({float(a + 2 * b), float(a + 2 * b), 0});
  Patch s{PSEUDO_END_NET, 3, 3, unit_knots(3), unit_knots(3), line};
  const char* head = "SPL-I-NULL_EVLQUA_NORMAL   spl_evl_qua : a null normal to surface was computed.";
  GeoPoint val, du, dv, nrm;
  float su = 1.3f, sv = 2.2f;
  EXPECT_EQ(s.jac(&su, &sv, &val, &du, &dv, &nrm), 0);
  EXPECT_TRUE(reported_once(head));
  ExpectNear(val, {1.3f + 4.4f, 1.3f + 4.4f, 0}, 1e-5f);  // the point is written
  ExpectNear(nrm, {0, 0, 0}, 0.0f);
  reports().clear();
  EXPECT_EQ(s.eval_norm(&su, &sv, &val, &nrm), 0);
  EXPECT_TRUE(reported_once(head));
  reports().clear();
  EXPECT_EQ(s.eval(&su, &sv, &val), 1);
  EXPECT_TRUE(reports().empty());
}

TEST_F(SplPatch, FlatNetHasTheNormalOfItsPlane) {
  // A net in the plane z = 2x + 1 with u along +x and v along +y.
  std::vector<GeoPoint> flat;
  std::mt19937 rng(2);
  std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
  for (int b = 0; b <= 4; ++b)
    for (int a = 0; a <= 4; ++a) {
      float x = a + jitter(rng), y = b + jitter(rng);
      flat.push_back({x, y, 2 * x + 1});
    }
  Patch s{FREE_END_NET, 4, 4, {-2, -1, 0, 1, 2, 3, 4}, {-2, -1, 0, 1, 2, 3, 4}, flat};
  const float r5 = 1 / std::sqrt(5.0f);
  for (float u0 : {0.0f, 0.7f, 2.0f}) {
    GeoPoint val, nrm;
    float su = u0, sv = 1.1f;
    ASSERT_EQ(s.eval_norm(&su, &sv, &val, &nrm), 1);
    ExpectNear(nrm, {-2 * r5, 0, r5}, 1e-5f);
    EXPECT_NEAR(val.z, 2 * val.x + 1, 1e-5f);
  }
}

}  // namespace
