#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Spl/spl.h"
#include "spl_testing.h"

namespace {

class SplSearch : public SplErrors {};

GeoPoint unit_cross(const GeoPoint& a, const GeoPoint& b) {
  GeoPoint n;
  GeoCrossProd(&a, &b, &n);
  GeoVecNormalize(&n, &n);
  return n;
}

// A FREE_END_NET net whose point (a, b) is O + (a - 1) U + (b - 1) V over
// uniform knots -2 ... 6 traces the plane S(u, v) = O + u U + v V over
// [0, 4] x [0, 4].
const GeoPoint kO = {1, -2, 0.5f}, kU = {1, 0.2f, 0.1f}, kV = {-0.3f, 1, 0.2f};

struct FlatPatch {
  std::vector<float> knots = {-2, -1, 0, 1, 2, 3, 4, 5, 6};
  std::vector<GeoPoint> net;
  Spl_qua qua;
  FlatPatch() {
    for (int b = 0; b <= 6; ++b)
      for (int a = 0; a <= 6; ++a) net.push_back(at(a - 1.0f, b - 1.0f));
    qua = {FREE_END_NET, 6, 6, knots.data(), knots.data(), net.data(), 1.0f, 1.0f};
  }
  static GeoPoint at(float u, float v) { return lin(1, lin(1, kO, u, kU), v, kV); }
  static GeoPoint normal() { return unit_cross(kU, kV); }
};

const float kUvTol = 0.00005f * 4;  // the tolerance of a [0, 4] range

TEST_F(SplSearch, LineMeetsFlatPatchAtItsAnalyticParameters) {
  FlatPatch f;
  GeoPoint n = FlatPatch::normal();
  struct Case {
    float a, b;
    GeoPoint dir;  // the line runs through S(a, b) + 5 dir along -dir
  };
  const Case cases[] = {
      {2.0f, 2.0f, n},           {0.3f, 3.7f, n},           {3.99f, 0.01f, n},
      {1.2f, 2.5f, {1, 2, 3}},   {0.0f, 4.0f, n},           {2.5f, 1.5f, {0.3f, -1, 0.9f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    GeoPoint target = FlatPatch::at(c.a, c.b);
    GeoLine line = {lin(1, target, 5, c.dir), {-c.dir.x, -c.dir.y, -c.dir.z}};
    GeoPoint pt;
    GeoPointPar s = -1;
    GeoSurfPar uv = {-1, -1};
    ASSERT_EQ(spl_intsct_line_qua(&line, &f.qua, &pt, &s, &uv), 1);
    EXPECT_NEAR(uv.u, c.a, kUvTol);
    EXPECT_NEAR(uv.v, c.b, kUvTol);
    EXPECT_NEAR(s, 5.0f, 0.001f);
    ExpectNear(pt, target, 1e-3f);
  }
  EXPECT_TRUE(reports().empty());
}

TEST_F(SplSearch, LineNearlyParallelToThePatchStillFindsIt) {
  FlatPatch f;
  // Along U with a slight dip: nearly in the tangent plane at the centre.
  GeoPoint n = FlatPatch::normal(), target = FlatPatch::at(1.5f, 3.0f);
  GeoPoint dir = lin(1, kU, -0.04f, n);
  GeoLine line = {lin(1, target, -2, dir), dir};
  GeoPoint pt;
  GeoPointPar s;
  GeoSurfPar uv;
  ASSERT_EQ(spl_intsct_line_qua(&line, &f.qua, &pt, &s, &uv), 1);
  EXPECT_NEAR(uv.u, 1.5f, kUvTol);
  EXPECT_NEAR(uv.v, 3.0f, kUvTol);
  EXPECT_NEAR(s, 2.0f, 0.001f);
}

TEST_F(SplSearch, LineMissingThePatchIsRefused) {
  FlatPatch f;
  GeoPoint n = FlatPatch::normal(), outside = FlatPatch::at(5.0f, 2.0f);
  GeoLine line = {lin(1, outside, 1, n), {-n.x, -n.y, -n.z}};
  GeoPoint pt = {7, 7, 7};
  GeoPointPar s = 7;
  GeoSurfPar uv = {7, 7};
  EXPECT_EQ(spl_intsct_line_qua(&line, &f.qua, &pt, &s, &uv), 0);
  ExpectNear(pt, {7, 7, 7}, 0.0f);  // nothing written
  EXPECT_EQ(s, 7.0f);
  EXPECT_EQ(uv.u, 7.0f);
}

TEST_F(SplSearch, ClosestPointOnFlatPatchIsTheOrthogonalProjection) {
  FlatPatch f;
  GeoPoint n = FlatPatch::normal();
  struct Case {
    float a, b, height;
  };
  for (Case c : {Case{2, 2, 3}, Case{0.4f, 3.1f, -1.5f}, Case{3.9f, 0.2f, 0.01f},
                 Case{4.0001f, 1.0f, 2}}) {  // just beyond an edge: snapped onto it
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    GeoPoint p = lin(1, FlatPatch::at(c.a, c.b), c.height, n), clst;
    GeoSurfPar uv;
    ASSERT_EQ(spl_clst_pt_qua(&f.qua, &p, &clst, &uv), 1);
    float a = std::fmin(c.a, 4.0f);
    EXPECT_NEAR(uv.u, a, kUvTol);
    EXPECT_NEAR(uv.v, c.b, kUvTol);
    ExpectNear(clst, FlatPatch::at(a, c.b), 1e-3f);
  }
}

TEST_F(SplSearch, ClosestPointOnCurvedPatchIsTheFootOfTheNormal) {
  std::mt19937 rng(3);
  std::vector<float> knots = {-2, -1, 0, 1, 2, 3, 4};
  std::vector<GeoPoint> net;
  std::uniform_real_distribution<float> bump(-0.3f, 0.3f);
  for (int b = 0; b <= 4; ++b)
    for (int a = 0; a <= 4; ++a) net.push_back({a - 1.0f, b - 1.0f, bump(rng)});
  Spl_qua q = {FREE_END_NET, 4, 4, knots.data(), knots.data(), net.data(), 1, 1};
  for (auto [a, b] : {std::pair{1.0f, 1.0f}, std::pair{0.3f, 1.6f}, std::pair{1.8f, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << a << ", " << b);
    float u = a, v = b, val[3], du[3], dv[3], nrm[3];
    ASSERT_EQ(spl_evl_qua_jac(&q.bound_cond, &u, &v, q.u, q.v, q.coords, &q.n, &q.m, val, du, dv,
                              nrm),
              1);
    GeoPoint p = {val[0] + 0.05f * nrm[0], val[1] + 0.05f * nrm[1], val[2] + 0.05f * nrm[2]};
    GeoPoint clst;
    GeoSurfPar uv;
    ASSERT_EQ(spl_clst_pt_qua(&q, &p, &clst, &uv), 1);
    EXPECT_NEAR(uv.u, a, 1e-3f);
    EXPECT_NEAR(uv.v, b, 1e-3f);
    ExpectNear(clst, {val[0], val[1], val[2]}, 1e-4f);
  }
}

// A MULTIPLE_END_NET Bezier curve over [0, 3] whose x runs linearly with
// the parameter, x(t) = t, while y and z bend.
struct BentCurve {
  std::vector<float> knots = {0, 0, 3, 3};
  std::vector<GeoPoint> pts = {{0, 0, 0}, {1, 2, 1}, {2, -1, 2}, {3, 1, 0}};
  Spl_crv crv{MULTIPLE_END_NET, 3, knots.data(), pts.data(), 0.5f};
};

TEST_F(SplSearch, PlaneMeetsCurveAtItsAnalyticParameter) {
  BentCurve c;
  for (float x : {0.2f, 1.7f, 2.95f}) {
    SCOPED_TRACE(x);
    // The plane x = const, parametrised by skew in-plane vectors.
    GeoPlane plane = {{x, 5, -1}, {0, 1, 0.5f}, {0, -0.2f, 2}};
    GeoPoint pt;
    GeoPointPar t = -1;
    GeoSurfPar uv;
    ASSERT_EQ(spl_intsct_plan_crv(&plane, &c.crv, &pt, &t, &uv), 1);
    EXPECT_NEAR(t, x, 0.0005f);
    GeoPoint on_curve, on_plane;
    float tt = t;
    ASSERT_EQ(spl_evl_crv(&c.crv.bound_cond, &tt, c.crv.u, c.crv.coords, &c.crv.n, &on_curve), 1);
    ExpectNear(pt, on_curve, 1e-4f);
    GeoEvalPlane(&uv, &plane, &on_plane);
    ExpectNear(on_plane, pt, 2e-3f);
  }
}

TEST_F(SplSearch, PlaneMeetsStraightFreeCurve) {
  // Collinear, equally spaced points over uniform knots: C(t) = O + t D.
  const GeoPoint O = {1, 1, 1}, D = {2, -1, 0.5f};
  std::vector<float> knots;
  std::vector<GeoPoint> pts;
  for (int j = 0; j < 9; ++j) knots.push_back(j - 2.0f);
  for (int a = 0; a <= 6; ++a) pts.push_back(lin(1, O, a - 1.0f, D));
  Spl_crv crv{FREE_END_NET, 6, knots.data(), pts.data(), 1};
  // The plane through O + 2.5 D with normal (1, 1, 1).
  GeoPoint q = lin(1, O, 2.5f, D);
  GeoPlane plane = {q, {1, -1, 0}, {1, 0, -1}};
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar uv;
  ASSERT_EQ(spl_intsct_plan_crv(&plane, &crv, &pt, &t, &uv), 1);
  EXPECT_NEAR(t, 2.5f, 0.0005f);
  ExpectNear(pt, q, 1e-3f);
}

TEST_F(SplSearch, ClosestPointOnCurve) {
  BentCurve c;
  // From a point off the curve along a direction normal to the tangent.
  for (float t0 : {0.4f, 1.5f, 2.6f}) {
    SCOPED_TRACE(t0);
    GeoPoint at, d1, d2;
    float t = t0;
    ASSERT_EQ(spl_evl_crv_der(&c.crv.bound_cond, &t, c.crv.u, c.crv.coords, &c.crv.n, &at, &d1,
                              &d2),
              1);
    GeoPoint side = {0, 0, 1}, off;
    GeoCrossProd(&d1, &side, &off);
    GeoVecNormalize(&off, &off);
    GeoPoint p = lin(1, at, 0.02f, off), clst, tang;
    GeoPointPar par;
    ASSERT_EQ(spl_clst_pt_crv(&c.crv, &p, &clst, &par, &tang), 1);
    EXPECT_NEAR(par, t0, 2e-3f);
    ExpectNear(clst, at, 2e-3f);
    GeoPoint unit_d1;
    GeoVecNormalize(&d1, &unit_d1);
    ExpectNear(tang, unit_d1, 1e-3f);
  }
  // Beyond the end the closest point is the end point.
  GeoPoint p = {4, 1, 0}, clst, tang;
  GeoPointPar par;
  ASSERT_EQ(spl_clst_pt_crv(&c.crv, &p, &clst, &par, &tang), 1);
  EXPECT_NEAR(par, 3.0f, 0.001f);
  ExpectNear(clst, c.pts[3], 1e-3f);
}

TEST_F(SplSearch, ClosedCurveHasNoClosestPoint) {
  std::vector<float> knots = {0, 0, 3, 3};
  std::vector<GeoPoint> pts = {{0, 0, 0}, {1, 2, 0}, {-1, 2, 0}, {0, 0, 0}};
  Spl_crv crv{MULTIPLE_END_NET, 3, knots.data(), pts.data(), 1};
  GeoPoint p = {0, 1, 1}, clst, tang;
  GeoPointPar par = 9;
  EXPECT_EQ(spl_clst_pt_crv(&crv, &p, &clst, &par, &tang), 0);
  EXPECT_EQ(par, 9.0f);
}

TEST_F(SplSearch, StraightnessOfCurves) {
  std::vector<float> uniform;
  for (int j = 0; j < 9; ++j) uniform.push_back(j - 2.0f);
  std::vector<GeoPoint> straight, bent, wavy;
  for (int a = 0; a <= 6; ++a) {
    straight.push_back({a * 1.0f, a * 2.0f, 0});
    bent.push_back({a * 1.0f, 0.1f * (a - 3) * (a - 3), 0});
  }
  std::vector<float> two_knots = {-2, -1, 0, 1, 2, 3, 4};  // n = 4: two spans
  std::vector<GeoPoint> two_bent = {{-1, 0, 0}, {0, 0, 0}, {1, 0.5f, 0}, {2, 0, 0}, {3, 0, 0}};
  std::vector<float> one_knots = {-2, -1, 0, 1, 2, 3};  // n = 3: one span
  std::vector<GeoPoint> one_bent = {{-1, 0, 0}, {0, 3, 0}, {1, -3, 0}, {2, 0, 0}};
  struct Case {
    const char* name;
    Spl_crv crv;
    float offset;
    int want;
  };
  const Case cases[] = {
      {"collinear", {FREE_END_NET, 6, uniform.data(), straight.data(), 1}, 0.001f, 1},
      {"bent", {FREE_END_NET, 6, uniform.data(), bent.data(), 1}, 0.03f, 0},
      {"bent, loose offset", {FREE_END_NET, 6, uniform.data(), bent.data(), 1}, -0.5f, 1},
      {"two spans, bent in the middle", {FREE_END_NET, 4, two_knots.data(), two_bent.data(), 1},
       0.03f, 0},
      {"one span is never sampled", {FREE_END_NET, 3, one_knots.data(), one_bent.data(), 1},
       0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(spl_i_strght_crv(&c.crv, &c.offset), c.want);
  }
  // A closed curve of several spans is not straight.
  std::vector<float> k = {0, 1, 2, 3};
  std::vector<GeoPoint> loop = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {0, 0, 0}};
  Spl_crv closed{MULTIPLE_END_NET, 3, k.data(), loop.data(), 1};
  float offset = 10;
  EXPECT_EQ(spl_i_strght_crv(&closed, &offset), 0);
}

TEST_F(SplSearch, LeastSquaresPlanesFollowTheNet) {
  // A flat net at z = 1: first row along +x and first column along +y
  // gives the normal +z; the mirrored net gives -z.
  for (float sx : {1.0f, -1.0f}) {
    SCOPED_TRACE(sx);
    std::vector<GeoPoint> net;
    for (int b = 0; b <= 3; ++b)
      for (int a = 0; a <= 4; ++a) net.push_back({sx * a, float(b), 1});
    int n = 4, m = 3;
    GeoNormPlane plane;
    ASSERT_EQ(spl_get_qua_lstsqrplane(&n, &m, net.data(), &plane), 1);
    ExpectNear(plane.n, {0, 0, sx}, 1e-5f);
    EXPECT_NEAR(GeoDotProd(&plane.a, &plane.n), sx, 1e-5f);  // the plane z = 1
  }
  // The ten points of a triangular net: corner 9 along +x, corner 3 along
  // +y from corner 0.
  std::vector<GeoPoint> tri;
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 3 - i; ++j) tri.push_back({i / 3.0f, j / 3.0f, -2});
  GeoNormPlane plane;
  ASSERT_EQ(spl_get_tri_lstsqrplane(tri.data(), &plane), 1);
  ExpectNear(plane.n, {0, 0, 1}, 1e-5f);
  std::swap(tri[3], tri[9]);
  ASSERT_EQ(spl_get_tri_lstsqrplane(tri.data(), &plane), 1);
  ExpectNear(plane.n, {0, 0, -1}, 1e-5f);
  // Collinear points have no plane.
  std::vector<GeoPoint> line;
  for (int a = 0; a < 4; ++a) line.push_back({float(a), float(a), 0});
  int n = 3, m = 0;
  EXPECT_EQ(spl_get_qua_lstsqrplane(&n, &m, line.data(), &plane), 0);
}

TEST_F(SplSearch, LeastSquaresPlaneIsOrientedByTheFirstColumnThreeQuartersUp) {
  // Nets in the plane z = 1, rows along +x; the first column runs up along
  // the given y values. The orientation follows the column point at row
  // 0.75 m truncated, whatever the other rows do.
  struct Case {
    std::vector<float> ys;
    float nz;
  };
  const Case cases[] = {
      {{0, 1, 2, 3, -5}, 1},  // m = 4: row 3
      {{0, 1, 2, -3}, 1},     // m = 3: row 2
      {{0, 1, -3}, 1},        // m = 2: row 1
      {{0, -1, 3}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ys.size());
    std::vector<GeoPoint> net;
    for (float y : c.ys)
      for (int a = 0; a <= 3; ++a) net.push_back({float(a), y, 1});
    int n = 3, m = static_cast<int>(c.ys.size()) - 1;
    GeoNormPlane plane;
    ASSERT_EQ(spl_get_qua_lstsqrplane(&n, &m, net.data(), &plane), 1);
    ExpectNear(plane.n, {0, 0, c.nz}, 1e-5f);
    EXPECT_NEAR(GeoDotProd(&plane.a, &plane.n), c.nz, 1e-5f);
  }
  // With one row up (m = 1) the reference point is the first point itself:
  // the fit keeps its own orientation.
  for (float sy : {1.0f, -1.0f}) {
    std::vector<GeoPoint> net;
    for (int b = 0; b <= 1; ++b)
      for (int a = 0; a <= 2; ++a) net.push_back({float(a), sy * b, 1});
    int n = 2, m = 1, count = 6;
    GeoPlanEqn eq;
    ASSERT_EQ(GeoLstSqrPlanEqn(&count, net.data(), &eq), GeoValid);
    GeoNormPlane own, plane;
    GeoPlanEqnToParPlan(&eq, &own);
    ASSERT_EQ(spl_get_qua_lstsqrplane(&n, &m, net.data(), &plane), 1);
    ExpectNear(plane.n, own.n, 0.0f);
  }
}

// Ten points at the lattice positions of the plane T(u, v) = O + u A + v B
// make a flat triangular patch tracing that plane.
const GeoPoint kA = {2, 0.3f, 0.4f}, kB = {0.2f, 1.5f, -0.3f};
struct FlatTriangle {
  std::vector<GeoPoint> net;
  Spl_tri tri;
  FlatTriangle() {
    for (int i = 0; i <= 3; ++i)
      for (int j = 0; j <= 3 - i; ++j) net.push_back(at(i / 3.0f, j / 3.0f));
    tri = {net.data(), 1.0f / 3.0f};
  }
  static GeoPoint at(float u, float v) { return lin(1, lin(1, kO, u, kA), v, kB); }
  static GeoPoint normal() { return unit_cross(kA, kB); }
};

TEST_F(SplSearch, LineMeetsFlatTriangleAtItsAnalyticParameters) {
  FlatTriangle f;
  GeoPoint n = FlatTriangle::normal();
  struct Case {
    float a, b;
    GeoPoint dir;
  };
  const Case cases[] = {
      {1 / 3.0f, 1 / 3.0f, n}, {0.1f, 0.7f, n}, {0.8f, 0.15f, {0.5f, 0.2f, 1}}, {0.0f, 0.0f, n},
      {0.5f, 0.5f, n},  // on the diagonal edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    GeoPoint target = FlatTriangle::at(c.a, c.b);
    GeoLine line = {lin(1, target, 3, c.dir), {-c.dir.x, -c.dir.y, -c.dir.z}};
    GeoPoint pt;
    GeoPointPar s;
    GeoSurfPar uv;
    ASSERT_EQ(spl_intsct_line_tri(&line, &f.tri, &pt, &s, &uv), 1);
    EXPECT_NEAR(uv.u, c.a, 0.0002f);
    EXPECT_NEAR(uv.v, c.b, 0.0002f);
    EXPECT_NEAR(s, 3.0f, 0.0005f);
    ExpectNear(pt, target, 1e-3f);
  }
}

TEST_F(SplSearch, ClosestPointOnFlatTriangle) {
  FlatTriangle f;
  GeoPoint n = FlatTriangle::normal();
  for (auto [a, b] : {std::pair{0.2f, 0.3f}, std::pair{0.05f, 0.9f}, std::pair{0.6f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << a << ", " << b);
    GeoPoint p = lin(1, FlatTriangle::at(a, b), -0.7f, n), clst;
    GeoSurfPar uv;
    ASSERT_EQ(spl_clst_pt_tri(&f.tri, &p, &clst, &uv), 1);
    EXPECT_NEAR(uv.u, a, 0.0002f);
    EXPECT_NEAR(uv.v, b, 0.0002f);
    ExpectNear(clst, FlatTriangle::at(a, b), 1e-3f);
  }
  // A foot beyond the diagonal edge drives u + v above 1 and the steps are
  // halved toward the edge. Close to the edge the search stops on it once
  // the halved moves are small enough; far beyond it the halving runs out
  // with moves still too long, and the search gives up.
  GeoPoint near_foot = lin(1, FlatTriangle::at(0.6f, 0.6f), 0.5f, n), clst;
  GeoSurfPar uv;
  ASSERT_EQ(spl_clst_pt_tri(&f.tri, &near_foot, &clst, &uv), 1);
  EXPECT_NEAR(uv.u + uv.v, 1.0f, 0.001f);
  EXPECT_NEAR(uv.u, uv.v, 1e-6f);  // the steps point along the diagonal of (u, v)
  GeoPoint far_foot = lin(1, FlatTriangle::at(0.8f, 0.7f), 0.5f, n);
  uv = {9, 9};
  EXPECT_EQ(spl_clst_pt_tri(&f.tri, &far_foot, &clst, &uv), 0);
  EXPECT_EQ(uv.u, 9.0f);
  // A line through that point misses the triangle.
  GeoLine line = {far_foot, {-n.x, -n.y, -n.z}};
  GeoPointPar s = 9;
  EXPECT_EQ(spl_intsct_line_tri(&line, &f.tri, &clst, &s, &uv), 0);
  EXPECT_EQ(s, 9.0f);
}

}  // namespace
