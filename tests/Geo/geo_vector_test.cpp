/*
 * Checks the geometry library's vector, line, plane, frame, angle, rotation and 3x3 inverse
 * routines against values worked out by hand. Inputs and results pass through pointers, and most
 * tests build a line, plane or frame with one routine and feed it to the next. The library keeps
 * one global tolerance that several of these results depend on. Tests that change it use the
 * GeoTolerant fixture, which puts the old value back, so the others can count on the initial 1e-10
 * in whatever order they run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Geo/geo.h"
#include "geo_testing.h"

namespace {

// Expected angles are multiples of this float. Near 1.5 * kPi, about 4.71, neighbouring floats lie
// roughly 4.8e-7 apart, so the 1e-6 margin used for angles leaves only about two steps of
// rounding.
const float kPi = static_cast<float>(M_PI);

// Checks that (u, v, n) is orthonormal and right-handed.
void ExpectRightHandedFrame(const GeoNormPlane& f) {
  EXPECT_NEAR(GeoVecLen(&f.u), 1.0f, 1e-6f);
  EXPECT_NEAR(GeoVecLen(&f.v), 1.0f, 1e-6f);
  EXPECT_NEAR(GeoVecLen(&f.n), 1.0f, 1e-6f);
  EXPECT_NEAR(GeoDotProd(&f.u, &f.v), 0.0f, 1e-6f);
  EXPECT_NEAR(GeoDotProd(&f.u, &f.n), 0.0f, 1e-6f);
  GeoPoint uv;
  // This comparison settles the handedness, since a left-handed frame would give -n here. It also
  // covers v against n, which has no check of its own: u x v is perpendicular to v, so an n equal
  // to it is too.
  GeoCrossProd(&f.u, &f.v, &uv);
  ExpectNear(uv, f.n);
}

}  // namespace

TEST(GeoVector, ToleranceStartsAtItsInitialValue) {
  float tol;
  GeoGetTolerance(&tol);
  EXPECT_EQ(tol, 1.0e-10f);
  EXPECT_EQ(GeoTolerance, 1.0e-10f);
}

// 1e-4 has no exact float value, so the expected number is cast as well; comparing the float with
// the double literal would fail.
TEST_F(GeoTolerant, SetToleranceStoresTheNearestFloat) {
  GeoSetTolerance(1.0e-4);
  float tol;
  GeoGetTolerance(&tol);
  EXPECT_EQ(tol, static_cast<float>(1.0e-4));
}

TEST_F(GeoTolerant, SideOfPlaneBandFollowsTheTolerance) {
  // With the plane z = 0 and a unit normal, the signed distance of a point is its z, and the x and
  // y used below drop out. The band includes its edges: 1e-10 is still on the plane and 2e-10 is
  // above it.
  GeoPlanEqn z0 = {0.0f, 0.0f, 1.0f, 0.0f};
  struct Case {
    float z;
    GeoPtTest want;
  } cases[] = {
      {1.0e-10f, GeoOn},  {-1.0e-10f, GeoOn}, {0.0f, GeoOn},     {2.0e-10f, GeoAbove},
      {-2.0e-10f, GeoBelow}, {1.0f, GeoAbove}, {-1.0f, GeoBelow},
  };
  for (const Case& c : cases) {
    GeoPoint p = {3.0f, -7.0f, c.z};
    EXPECT_EQ(GeoSideofPlan(&z0, &p), c.want) << "z = " << c.z;
  }
  // The wider tolerance must take effect at once: 5e-5 was far outside the old band and is inside
  // the new one.
  GeoSetTolerance(1.0e-4);
  GeoPoint p = {0.0f, 0.0f, 5.0e-5f};
  EXPECT_EQ(GeoSideofPlan(&z0, &p), GeoOn);
}

// Each component is compared with the tolerance, not the length: the second case is about 1.37e-3
// long, more than tol, yet counts as null. A component equal to tol does not, unlike the
// side-of-plane band, which includes its edge.
TEST(GeoVector, NullVecIsStrictPerComponent) {
  float tol = 1.0e-3f;
  struct Case {
    GeoPoint v;
    GeoPredicate want;
  } cases[] = {
      {{0.0f, 0.0f, 0.0f}, GeoTrue},
      {{9.0e-4f, -9.0e-4f, 5.0e-4f}, GeoTrue},
      {{1.0e-3f, 0.0f, 0.0f}, GeoFalse},
      {{0.0f, -1.0e-3f, 0.0f}, GeoFalse},
      {{0.0f, 0.0f, 2.0e-3f}, GeoFalse},
  };
  for (const Case& c : cases) EXPECT_EQ(GeoNullVec(&c.v, &tol), c.want) << c.v.x << " " << c.v.y << " " << c.v.z;
  GeoPoint at_global = {GeoTolerance, 0.0f, 0.0f};
  EXPECT_EQ(GeoNullVec(&at_global, &GeoTolerance), GeoFalse);
}

TEST(GeoVector, AlgebraMatchesClosedForms) {
  GeoPoint a = {1.0f, 2.0f, 3.0f}, b = {4.0f, 5.0f, 6.0f}, out;
  GeoCrossProd(&a, &b, &out);
  ExpectNear(out, {-3.0f, 6.0f, -3.0f});
  GeoPoint x = {1, 0, 0}, y = {0, 1, 0}, z = {0, 0, 1};
  // Swapping two factors flips the sign, so this pair fixes the argument order of the triple
  // product.
  EXPECT_FLOAT_EQ(GeoTripleProd(&x, &y, &z), 1.0f);
  EXPECT_FLOAT_EQ(GeoTripleProd(&y, &x, &z), -1.0f);
  EXPECT_FLOAT_EQ(GeoDotProd(&a, &b), 32.0f);
  GeoPoint p = {1, 2, 3}, q = {4, 6, 3};
  EXPECT_FLOAT_EQ(GeoDist(&p, &q), 5.0f);
  // The first argument minus the second: (4,6,3) - (1,2,3) = (3,4,0).
  GeoDiffVec(&q, &p, &out);
  ExpectNear(out, {3, 4, 0});
  GeoSumVec(&q, &p, &out);
  ExpectNear(out, {5, 8, 6});
  float s = -2.0f;
  GeoProdScalVec(&a, &s, &out);
  ExpectNear(out, {-2, -4, -6});
  GeoVecLinComb(2.0, &a, -1.0, &b, &out);
  ExpectNear(out, {-2, -1, 0});

  // Input and output are the same object here, so the length, 5, must be taken before a component
  // is overwritten.
  GeoPoint v = {0.0f, 3.0f, 4.0f};
  GeoVecNormalize(&v, &v);  // in place
  ExpectNear(v, {0.0f, 0.6f, 0.8f});
}

TEST(GeoVector, DyadActsAsOuterProduct) {
  // (a b^T) w = a (b . w)
  GeoPoint a = {1, -2, 3}, b = {2, 0.5f, -1}, w = {4, 2, 1}, out;
  float m[3][3];
  // Row index goes with a, column index with b: m[0][1] = 1 * 0.5 and m[2][0] = 3 * 2. A
  // transposed result would fail both checks.
  GeoDyadProd(&a, &b, m);
  EXPECT_FLOAT_EQ(m[0][1], 0.5f);
  EXPECT_FLOAT_EQ(m[2][0], 6.0f);
  GeoProdMatrVec(m, &w, &out);
  float bw = GeoDotProd(&b, &w);
  ExpectNear(out, {a.x * bw, a.y * bw, a.z * bw});
}

// The fourth point lies far out so that a count read wrongly shows: including it would move x from
// 4/3 to 26.
TEST(GeoVector, CentroidUsesOnlyTheCountedPoints) {
  GeoPoint pts[4] = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {100, 100, 100}};
  int n = 3;
  GeoPoint c;
  GeoCentroid(&n, pts, &c);
  ExpectNear(c, {4.0f / 3.0f, 4.0f / 3.0f, 0.0f});
}

TEST(GeoVector, LinesAndPlanesFromPoints) {
  GeoPoint p0 = {1, 1, 1}, p1 = {3, 1, 1}, p2 = {1, 5, 1};
  GeoLine l;
  // The parameter runs from 0 at p0 to 1 at p1, so the stored direction keeps its full length of 2
  // and t = 0.25 gives x = 1.5.
  GeoGenLine(&p0, &p1, &l);
  GeoPoint pt;
  for (float t : {0.0f, 1.0f, 0.25f}) {
    GeoEvalLine(&t, &l, &pt);
    ExpectNear(pt, {1 + 2 * t, 1, 1});
  }
  GeoPlane pl;
  GeoGenPlane(&p0, &p1, &p2, &pl);
  GeoSurfPar sp = {0.5f, 0.25f};
  // The parameters weight the edges from p0: (1,1,1) + 0.5 * (2,0,0) + 0.25 * (0,4,0) = (2,2,1).
  GeoEvalPlane(&sp, &pl, &pt);
  ExpectNear(pt, {2, 2, 1});

  GeoPoint a = {0, 0, 2}, b = {1, 0, 2}, c = {0, 1, 2};
  GeoPlanEqn e;
  // The normal follows (b - a) x (c - a) = (0,0,1), so the order of the points sets its sign; d is
  // -(n . a) = -2.
  GeoGenPlanEqn(&a, &b, &c, &e);
  EXPECT_FLOAT_EQ(e.a, 0.0f);
  EXPECT_FLOAT_EQ(e.b, 0.0f);
  EXPECT_FLOAT_EQ(e.c, 1.0f);
  EXPECT_FLOAT_EQ(e.d, -2.0f);
}

// The parameter counts in lengths of the direction (2,0,0): t = (5 * 2) / 4 = 2.5, past p1 at t =
// 1, and the point returned lies there too.
TEST(GeoVector, ClosestPointOfLineIsNotClamped) {
  GeoPoint p0 = {0, 0, 0}, p1 = {2, 0, 0}, pt = {5, 1, 0}, clst;
  GeoLine l;
  GeoGenLine(&p0, &p1, &l);
  GeoPointPar t;
  GeoClstPtLine(&l, &pt, &clst, &t);
  EXPECT_FLOAT_EQ(t, 2.5f);
  ExpectNear(clst, {5, 0, 0});
}

TEST(GeoVector, FrameFromNormal) {
  GeoPoint at = {1, 2, 3};
  GeoNormPlane f;
  // The first trial axis is parallel to this normal, so the second is used.
  GeoPoint nx = {2, 0, 0};
  // With n = (1,0,0), n x X vanishes and u becomes n x Y = (0,0,1); v is then n x u = (0,-1,0).
  GeoPtNormToParPlan(&at, &nx, &f);
  ExpectNear(f.a, at);
  ExpectNear(f.n, {1, 0, 0});
  ExpectNear(f.u, {0, 0, 1});
  ExpectNear(f.v, {0, -1, 0});

  GeoPoint normals[] = {{0, 0, 3}, {0, -1, 0}, {1, 1, 1}, {-0.2f, 5, 0.1f}, {1e-3f, 0, 0}};
  for (const GeoPoint& n : normals) {
    GeoPtNormToParPlan(&at, &n, &f);
    ExpectRightHandedFrame(f);
    GeoPoint nn;
    GeoVecNormalize(&n, &nn);
    ExpectNear(f.n, nn);
  }
}

// The frame's origin is an axis intercept, not the plane's point nearest the origin: x + 2y + 2z =
// 6 gives (6,0,0), while the nearest point would be (2/3, 4/3, 4/3).
TEST(GeoVector, FrameFromPlaneEquation) {
  struct Case {
    GeoPlanEqn eq;
    GeoPoint origin;
  } cases[] = {
      {{0, 0, 2, -4}, {0, 0, 2}},
      {{2, 0, 0, -6}, {3, 0, 0}},
      {{0, 4, 0, 8}, {0, -2, 0}},
      {{1, 1, 0, 0}, {0, 0, 0}},
      {{1, 2, 2, -6}, {6, 0, 0}},
  };
  for (const Case& c : cases) {
    GeoNormPlane f;
    GeoPlanEqnToParPlan(&c.eq, &f);
    ExpectNear(f.a, c.origin);
    ExpectRightHandedFrame(f);
    GeoPoint raw = {c.eq.a, c.eq.b, c.eq.c}, n;
    GeoVecNormalize(&raw, &n);
    ExpectNear(f.n, n);
  }
}

// The null test of the trial axis n x X is scaled by |d|: a normal slightly
// off the x axis keeps n x X as u for a small d but falls back to n x Y for a
// plane far from the origin.
TEST(GeoVector, FrameFromPlaneEquationScalesTheNullTestByD) {
  // For n = (1, e, e) with e = 5e-5, n x X is (0, e, -e), which normalises to (0, k, -k). At |d| =
  // 1e6 the scaled tolerance is 1e-10 * 1e6 = 1e-4, above e, so u comes from n x Y = (-e, 0, 1).
  const float k = 0.70710678f;
  struct Case {
    GeoPlanEqn eq;
    GeoPoint u;
    const char* what;
  } cases[] = {
      {{1, 5.0e-5f, 5.0e-5f, 0}, {0, k, -k}, "through the origin: plain tolerance"},
      {{1, 5.0e-5f, 5.0e-5f, -1}, {0, k, -k}, "d = -1"},
      {{1, 5.0e-5f, 5.0e-5f, -1.0e6f}, {-5.0e-5f, 0, 1}, "d = -1e6: n x X counts as null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GeoNormPlane f;
    GeoPlanEqnToParPlan(&c.eq, &f);
    ExpectNear(f.u, c.u, 1e-5f);
    ExpectRightHandedFrame(f);
  }
}

// The two directions are neither unit nor perpendicular. The frame keeps the first one's direction
// as u, while v loses the part of (1,3,0) that runs along u.
TEST(GeoVector, NormalFrameFromParametricPlane) {
  GeoPlane pl = {{1, 1, 1}, {2, 0, 0}, {1, 3, 0}};
  GeoNormPlane f;
  GeoPlanToNormPlan(&pl, &f);
  ExpectNear(f.a, {1, 1, 1});
  ExpectNear(f.u, {1, 0, 0});
  ExpectNear(f.v, {0, 1, 0});
  ExpectNear(f.n, {0, 0, 1});
}

TEST(GeoVector, ProjectionOntoFrame) {
  GeoPoint at = {1, 2, 3}, nz = {0, 0, 1}, pt = {4, 6, -2}, clst;
  GeoNormPlane f;
  GeoPtNormToParPlan(&at, &nz, &f);  // u = (0,1,0), v = (-1,0,0)
  GeoSurfPar sp;
  // The offset from the frame's origin is (3,4,-5), so the parameters are w.u = 4 and w.v = -3,
  // and the distance is the unsigned 5 on either side of the plane.
  GeoClstPtNormPlane(&f, &pt, &clst, &sp);
  ExpectNear(clst, {4, 6, 3});
  EXPECT_FLOAT_EQ(sp.u, 4.0f);
  EXPECT_FLOAT_EQ(sp.v, -3.0f);
  EXPECT_FLOAT_EQ(GeoDistPtNormPlane(&f, &pt), 5.0f);
  GeoPoint above = {4, 6, 8};
  EXPECT_FLOAT_EQ(GeoDistPtNormPlane(&f, &above), 5.0f);

  // A hand-made left-handed frame (u x v = -n) gets the parameters of the
  // cross-product form, -(w.u) and -(w.v), not the orthogonal projection.
  GeoNormPlane left = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
  GeoPoint q = {2, 3, 5};
  GeoClstPtNormPlane(&left, &q, &clst, &sp);
  EXPECT_FLOAT_EQ(sp.u, -2.0f);
  EXPECT_FLOAT_EQ(sp.v, -3.0f);
  ExpectNear(clst, {-2, -3, 0});
  // The distance is taken to the point returned above, not along the normal: (2,3,5) - (-2,-3,0) =
  // (4,6,5), whose squares sum to 77.
  EXPECT_FLOAT_EQ(GeoDistPtNormPlane(&left, &q), std::sqrt(77.0f));
}

// The test is on an angle, not a height: at the same height of 0.5, the point 100 away passes and
// the one 1 away fails. Straight above the origin the cosine is 1, so even 1e-6 fails once it is
// beyond the tolerance.
TEST(GeoVector, OnPlaneTestsTheCosineToTheOrigin) {
  GeoPoint o = {0, 0, 0}, nz = {0, 0, 1};
  GeoNormPlane f;
  GeoPtNormToParPlan(&o, &nz, &f);
  struct Case {
    GeoPoint p;
    GeoPredicate want;
  } cases[] = {
      {{100, 0, 0.5f}, GeoTrue},    // cosine 0.005
      {{1, 0, 0.5f}, GeoFalse},     // cosine about 0.45
      {{0, 0, 5.0e-11f}, GeoTrue},  // within the tolerance of the origin
      {{0, 0, 1.0e-6f}, GeoFalse},
      {{3, 4, 0}, GeoTrue},
  };
  for (const Case& c : cases) EXPECT_EQ(GeoIsOnPlane(&c.p, &f), c.want) << c.p.x << " " << c.p.z;
}

TEST(GeoVector, ProjectVectorIntoPlane) {
  GeoPlane pl = {{5, 5, 5}, {1, 0, 0}, {0, 1, 0}};
  GeoPoint v = {2, 3, 4}, proj;
  EXPECT_EQ(GeoProjVecPlane(&v, &pl, &proj), GeoValid);
  ExpectNear(proj, {2, 3, 0});
  GeoPoint normal = {0, 0, 5};
  // Filled with other values to show that the failing call also writes its output, setting it to
  // zero.
  proj = {9, 9, 9};
  EXPECT_EQ(GeoProjVecPlane(&normal, &pl, &proj), GeoInvalid);
  ExpectNear(proj, {0, 0, 0});
  // A frame goes where a parametric plane is expected.
  GeoNormPlane f = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
  EXPECT_EQ(GeoProjVecPlane(&v, &f, &proj), GeoValid);
  ExpectNear(proj, {0, 3, 4});
}

TEST(GeoVector, AngleOfVectorsAboutLine) {
  GeoLine l = {{0, 0, 0}, {0, 0, 1}};
  struct Case {
    GeoPoint first, second;
    float want;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 1.5f * kPi},
      {{0, 1, 0}, {1, 0, 0}, 0.5f * kPi},
      {{0, 0, 0}, {0, 1, 0}, 0.0f},
      {{1, 0, 0}, {0, 0, 0}, 0.0f},
      {{2, 0, 0}, {5, 0, 0}, 0.0f},
      {{2, 0, 0}, {-5, 0, 0}, kPi},
      {{-1, 0, 0}, {1, 1, 0}, 0.75f * kPi},
      {{1, 0, 0}, {-1, -1, 0}, 0.75f * kPi},
      {{1, 0, 0}, {1, -1, 0}, 0.25f * kPi},
  };
  // Each case is copied because the call normalises both vectors in place.
  for (Case c : cases)
    EXPECT_NEAR(GeoAngVecAboutLine(&l, &c.first, &c.second), c.want, 1e-6f)
        << c.first.x << "," << c.first.y << " / " << c.second.x << "," << c.second.y;

  // The caller's vectors come back normalised.
  GeoPoint a = {3, 0, 0}, b = {0, 0, 4};
  GeoAngVecAboutLine(&l, &a, &b);
  ExpectNear(a, {1, 0, 0});
  ExpectNear(b, {0, 0, 1});
}

// Offsets from the line's point are (1,0,5) and (0,1,-3). Their parts along the axis do not count,
// which leaves the x and y directions and the same angles as for plain vectors.
TEST(GeoVector, AngleOfPointsAboutLine) {
  GeoLine l = {{1, 1, 0}, {0, 0, 2}};
  GeoPoint p0 = {2, 1, 5}, p1 = {1, 2, -3};
  EXPECT_NEAR(GeoAngPtAboutLine(&l, &p0, &p1), 1.5f * kPi, 1e-6f);
  EXPECT_NEAR(GeoAngPtAboutLine(&l, &p1, &p0), 0.5f * kPi, 1e-6f);
}

// Without an axis there is no sense of turn: the angle stays within 0 to pi and swapping the
// points does not change it.
TEST(GeoVector, AngleAtPivot) {
  GeoPoint pivot = {1, 1, 1};
  struct Case {
    GeoPoint d0, d1;  // offsets from the pivot
    float want;
  } cases[] = {
      {{1, 0, 0}, {0, 2, 0}, 0.5f * kPi},  {{0, 2, 0}, {1, 0, 0}, 0.5f * kPi},
      {{1, 0, 0}, {-1, 1, 0}, 0.75f * kPi}, {{1, 0, 0}, {3, 0, 0}, 0.0f},
      {{1, 0, 0}, {-3, 0, 0}, kPi},         {{0, 0, 1}, {0, 0, -0.5f}, kPi},
  };
  for (const Case& c : cases) {
    GeoPoint p0, p1;
    GeoSumVec(&pivot, &c.d0, &p0);
    GeoSumVec(&pivot, &c.d1, &p1);
    EXPECT_NEAR(GeoAngPtAboutPt(&pivot, &p0, &p1), c.want, 1e-6f);
  }
}

// Positive angles follow the right-hand rule and the axis need not be unit length. A turn of 120
// degrees about (1,1,1) carries x to y, and a vector along the axis stays put.
TEST(GeoVector, RotationAboutAxisInDegrees) {
  struct Case {
    GeoPoint axis;
    float deg;
    GeoPoint in, want;
  } cases[] = {
      {{0, 0, 5}, 90, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, -90, {1, 0, 0}, {0, -1, 0}},
      {{2, 0, 0}, 90, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, 90, {0, 0, 1}, {1, 0, 0}},
      {{1, 1, 1}, 120, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, 180, {1, 2, 3}, {-1, -2, 3}},
      {{3, -1, 2}, 360, {1, 2, 3}, {1, 2, 3}},
      {{1, 1, 0}, 37, {2, 2, 0}, {2, 2, 0}},
  };
  for (const Case& c : cases) {
    GeoPoint out;
    GeoRotateAxis(&c.axis, &c.deg, &c.in, &out);
    ExpectNear(out, c.want, 1e-5f);
  }
}

// Adding 4 to the diagonal keeps it at 3 or more, while the other two entries of a row sum to at
// most 2 in size. Such a matrix is strictly diagonally dominant and so has an inverse. Both
// products are checked.
TEST(GeoVector, InverseOfWellConditionedMatrices) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  for (int trial = 0; trial < 20; trial++) {
    float a[3][3], b[3][3];
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) a[i][j] = dist(rng) + (i == j ? 4.0f : 0.0f);
    ASSERT_EQ(GeoInvert3x3(a, b), GeoValid);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) {
        float ab = 0.0f, ba = 0.0f;
        for (int k = 0; k < 3; k++) {
          ab += a[i][k] * b[k][j];
          ba += b[i][k] * a[k][j];
        }
        EXPECT_NEAR(ab, i == j ? 1.0f : 0.0f, 1e-5f);
        EXPECT_NEAR(ba, i == j ? 1.0f : 0.0f, 1e-5f);
      }
  }
}

TEST(GeoVector, InverseOfSingularMatrixIsZero) {
  float singular[][3][3] = {
      {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
      {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}},
      {{1, 2, 3}, {2, 4, 6}, {0, 1, 0}},
  };
  for (auto& a : singular) {
    float b[3][3];
    // The fill value shows that a failed inversion clears the whole output instead of leaving it
    // untouched.
    for (auto& row : b)
      for (float& x : row) x = 42.0f;
    EXPECT_EQ(GeoInvert3x3(a, b), GeoInvalid);
    for (auto& row : b)
      for (float x : row) EXPECT_EQ(x, 0.0f);
  }
}

// A determinant of 1e-6 must still count as invertible; the margin of 1 on 1e6 is a relative error
// of 1e-6.
TEST(GeoVector, InverseOfNearlySingularMatrixHasLargeEntries) {
  float a[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1.0e-6f}}, b[3][3];
  EXPECT_EQ(GeoInvert3x3(a, b), GeoValid);
  EXPECT_NEAR(b[2][2], 1.0e6f, 1.0f);
  EXPECT_FLOAT_EQ(b[0][0], 1.0f);
}
