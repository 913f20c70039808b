/*
 * Checks the polygon, line, plane fitting and double-precision routines on small cases with known
 * answers. The polygon tests build on each other: a frame turns space points into (u, v), an edge
 * rule counts crossings along a ray, and the inside test depends on that count. The closest-point
 * and line-polygon tests then combine the inside test with a boundary test. Results come back
 * through pointers beside a status, so many cases also pin down what is written when a call
 * refuses.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Geo/geo.h"
#include "geo_testing.h"

namespace {

// The unit square in z = 0, framed by GeoGenPoly.
struct UnitSquare {
  // poly.verts points at this member array, so a copied UnitSquare would still refer to the
  // vertices of the one it was copied from.
  GeoPoint verts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  GeoPoly poly{};
  UnitSquare() {
    poly.n_verts = 4;
    poly.verts = verts;
    // The polygon is passed as its own output frame, so a, u, v and n are filled in place beside
    // the vertices.
    EXPECT_EQ(GeoGenPoly(&poly.n_verts, poly.verts, &poly), GeoValid);
  }
};

// A polygon of the plane z = 0 whose frame coordinates are (x, y).
struct PolyXY {
  std::vector<GeoPoint> verts;
  GeoPoly poly{};
  // The frame is written by hand as the world axes, so a case can be read directly as (x, y),
  // without the swapped axes GeoGenPoly gives the unit square.
  explicit PolyXY(std::vector<GeoPoint> v) : verts(std::move(v)) {
    poly.a = {0, 0, 0};
    poly.u = {1, 0, 0};
    poly.v = {0, 1, 0};
    poly.n = {0, 0, 1};
    // Reads the member, not the parameter v, which has already been moved from.
    poly.n_verts = static_cast<int>(verts.size());
    poly.verts = verts.data();
  }
};

}  // namespace

// For this vertex order the normal is -z, u runs along world y and v along world x. Frame
// coordinates of the square are therefore (y, x), which the later tests rely on; u cross v gives
// (0,0,-1), in agreement with n.
TEST(GeoPolygon, UnitSquareFrame) {
  UnitSquare sq;
  ExpectNear(sq.poly.a, {0, 0, 0});
  ExpectNear(sq.poly.n, {0, 0, -1});
  ExpectNear(sq.poly.u, {0, 1, 0});
  ExpectNear(sq.poly.v, {1, 0, 0});
}

// The status must be checked before the normal is used, because the summed vector is written even
// when the call refuses.
TEST(GeoPolygon, NormalOfDegeneratePolygons) {
  // Collinear points: no normal, the zero sum is left in place.
  GeoPoint line[3] = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
  int n = 3;
  GeoPoint nrm;
  EXPECT_EQ(GeoPolyNormal(&n, line, &nrm), GeoInvalid);
  ExpectNear(nrm, {0, 0, 0});
  GeoNormPlane frame;
  EXPECT_EQ(GeoGenPoly(&n, line, &frame), GeoInvalid);

  // A sliver whose area is negligible against its first edge.
  GeoPoint sliver[3] = {{0, 0, 0}, {1.0e6f, 0, 0}, {0, 1.0e-12f, 0}};
  EXPECT_EQ(GeoPolyNormal(&n, sliver, &nrm), GeoInvalid);
  // The sum has length 1e6 * 1e-12 = 1e-6, twice the sliver's area.
  ExpectNear(nrm, {0, 0, -1.0e-6f}, 1e-9f);  // the unnormalised sum

  // First two vertices coinciding: the ratio is infinite, so it passes.
  GeoPoint repeated[4] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  n = 4;
  EXPECT_EQ(GeoPolyNormal(&n, repeated, &nrm), GeoValid);
  ExpectNear(nrm, {0, 0, -1});
}

// The rule counts an edge when a ray from the point towards smaller u meets it. The edge's v range
// includes its lower end but not its upper one, so a vertex shared by a rising pair of edges
// counts once. For (0,0) to (2,2) at v = 1 the edge lies at u = 1: points at 1 and 1.1 count it,
// 0.9 does not.
TEST(GeoPolygon, EdgeCrossingRule) {
  struct Case {
    GeoSurfPar a, b, pt;
    GeoPredicate want;
    const char* what;
  } cases[] = {
      {{0, 0}, {5, 0}, {10, 0}, GeoFalse, "horizontal edge"},
      {{0, 0}, {0, 2}, {1, 0}, GeoTrue, "lower end counts"},
      {{0, 0}, {0, 2}, {1, 2}, GeoFalse, "upper end does not"},
      {{0, 2}, {0, 0}, {1, 0}, GeoTrue, "ends in either order"},
      {{0, 0}, {0, 2}, {-1, 1}, GeoFalse, "vertical edge beyond the point"},
      {{0, 0}, {0, 2}, {0, 1}, GeoTrue, "on a vertical edge"},
      {{0, 0}, {2, 2}, {1, 1}, GeoTrue, "on a slanted edge"},
      {{0, 0}, {2, 2}, {0.9f, 1}, GeoFalse, "left of a slanted edge"},
      {{0, 0}, {2, 2}, {1.1f, 1}, GeoTrue, "right of a slanted edge"},
      {{0, 0}, {2, 2}, {5, 3}, GeoFalse, "above the edge"},
  };
  for (const Case& c : cases) {
    GeoSurfPar edge[2] = {c.a, c.b};
    EXPECT_EQ(GeoIntscPolyLine(edge, &c.pt), c.want) << c.what;
  }
}

// An odd number of crossings means inside. At (0, 0.5) only the edge u = 0 counts, so the point is
// in; at (1, 0.5) both upright edges count, so it is out. The sides at u = 0 and v = 0 thus belong
// to the square and the opposite ones do not.
TEST(GeoPolygon, InsideSquareWithTieRules) {
  UnitSquare sq;
  struct Case {
    GeoSurfPar sp;  // frame coordinates
    GeoPredicate want;
  } cases[] = {
      {{0.5f, 0.5f}, GeoTrue}, {{1.5f, 0.5f}, GeoFalse}, {{0.0f, 0.5f}, GeoTrue},
      {{0.5f, 0.0f}, GeoTrue}, {{1.0f, 0.5f}, GeoFalse}, {{0.5f, 1.0f}, GeoFalse},
      {{0.0f, 0.0f}, GeoTrue}, {{1.0f, 1.0f}, GeoFalse}, {{-0.5f, 0.5f}, GeoFalse},
  };
  for (const Case& c : cases) EXPECT_EQ(GeoIsInsidePoly(&sq.poly, &c.sp), c.want) << c.sp.u << ", " << c.sp.v;
}

// In the diamond the ray from (0.5, 0) meets the vertex (-1, 0), which is the lower end of one
// edge and the upper end of the other, so it counts once. At a local bottom both edges have their
// lower end there, at a local top neither has, and the parity stays right.
TEST(GeoPolygon, RayThroughVertex) {
  struct Case {
    std::vector<GeoPoint> verts;
    GeoSurfPar sp;
    GeoPredicate want;
    const char* what;
  } cases[] = {
      {{{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, {0.5f, 0}, GeoTrue,
       "boundary passes the ray level through a vertex: one crossing"},
      {{{0, 0, 0}, {2, 2, 0}, {-2, 2, 0}}, {3, 0}, GeoFalse, "local bottom: two crossings"},
      {{{0, 0, 0}, {-2, -2, 0}, {2, -2, 0}}, {3, 0}, GeoFalse, "local top: none"},
      {{{0, 0, 0}, {2, 2, 0}, {-2, 2, 0}}, {0.5f, 1}, GeoTrue, "inside the same triangle"},
  };
  for (auto& c : cases) {
    PolyXY p(c.verts);
    EXPECT_EQ(GeoIsInsidePoly(&p.poly, &c.sp), c.want) << c.what;
  }
}

// Distance to the boundary is measured in space, so a point 1e-6 above an edge misses just like
// one 1e-6 inside it.
TEST_F(GeoTolerant, PolygonBoundary) {
  UnitSquare sq;
  struct Case {
    GeoPoint pt;
    GeoPredicate want;
  } cases[] = {
      {{1, 1, 0}, GeoTrue},        {{0, 0, 0}, GeoTrue},
      {{0.5f, 0, 0}, GeoTrue},     {{1, 0.25f, 0}, GeoTrue},
      {{0.5f, 1e-6f, 0}, GeoFalse}, {{0.5f, 0.5f, 0}, GeoFalse},
      {{2, 0, 0}, GeoFalse},       {{0.5f, 0, 1e-6f}, GeoFalse},
  };
  for (const Case& c : cases) EXPECT_EQ(GeoIsOnPolyBdry(&sq.poly, &c.pt), c.want) << c.pt.x << " " << c.pt.y;
  // The tolerance is shared state, not an argument: after this call the same 1e-6 offset counts as
  // on the boundary.
  GeoSetTolerance(1.0e-5);
  GeoPoint near = {0.5f, 1e-6f, 0};
  EXPECT_EQ(GeoIsOnPolyBdry(&sq.poly, &near), GeoTrue);
}

// The point is projected onto the plane, and the status tells whether the projection lies in the
// polygon. The projection is written in both cases.
TEST(GeoPolygon, ClosestPointOfPolygon) {
  UnitSquare sq;
  GeoPoint clst;
  GeoSurfPar sp;
  GeoPoint above = {0.25f, 0.75f, 3};
  EXPECT_EQ(GeoClstPtPoly(&sq.poly, &above, &clst, &sp), GeoValid);
  ExpectNear(clst, {0.25f, 0.75f, 0});
  // u carries world y and v world x, so (0.25, 0.75) comes back as (0.75, 0.25).
  EXPECT_NEAR(sp.u, 0.75f, 1e-6f);
  EXPECT_NEAR(sp.v, 0.25f, 1e-6f);

  // The polygon passes as its frame.
  EXPECT_FLOAT_EQ(GeoDistPtNormPlane(&sq.poly, &above), 3.0f);
  EXPECT_EQ(GeoIsOnPlane(&above, &sq.poly), GeoFalse);

  GeoPoint beside = {2, 0.5f, 3};
  EXPECT_EQ(GeoClstPtPoly(&sq.poly, &beside, &clst, &sp), GeoInvalid);
  ExpectNear(clst, {2, 0.5f, 0});

  // On the edge at the larger frame v: outside by the ray test, but the
  // point itself is on the boundary.
  GeoPoint on_edge = {1, 0.5f, 0};
  EXPECT_EQ(GeoClstPtPoly(&sq.poly, &on_edge, &clst, &sp), GeoValid);
  // Above that edge the boundary test sees the given point, not its projection.
  GeoPoint over_edge = {1, 0.5f, 1};
  EXPECT_EQ(GeoClstPtPoly(&sq.poly, &over_edge, &clst, &sp), GeoInvalid);
}

// The line parameter counts multiples of the line's direction, and u and v count multiples of the
// plane's two directions. The hit (1,2,1) is 1/2 = 0.5 along (2,0,0) and 2/4 = 0.5 along (0,4,0).
TEST(GeoLines, LinePlaneIntersection) {
  GeoPlane pl = {{0, 0, 1}, {2, 0, 0}, {0, 4, 0}};
  GeoLine l = {{1, 2, 5}, {0, 0, -1}};
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar sp;
  ASSERT_EQ(GeoIntscLinePlane(&l, &pl, &pt, &t, &sp), GeoValid);
  ExpectNear(pt, {1, 2, 1});
  EXPECT_FLOAT_EQ(t, 4.0f);
  EXPECT_FLOAT_EQ(sp.u, 0.5f);
  EXPECT_FLOAT_EQ(sp.v, 0.5f);

  GeoLine oblique = {{0, 0, 0}, {1, 1, 1}};
  ASSERT_EQ(GeoIntscLinePlane(&oblique, &pl, &pt, &t, &sp), GeoValid);
  ExpectNear(pt, {1, 1, 1});
  EXPECT_FLOAT_EQ(sp.u, 0.5f);
  EXPECT_FLOAT_EQ(sp.v, 0.25f);
}

// The sevens match no result these cases could produce, so they show that a refused call writes
// none of its three outputs.
TEST(GeoLines, LinePlaneRefusalLeavesOutputs) {
  struct Case {
    GeoLine l;
    GeoPlane pl;
    const char* what;
  } cases[] = {
      {{{0, 0, 3}, {1, 1, 0}}, {{0, 0, 1}, {2, 0, 0}, {0, 4, 0}}, "parallel line"},
      {{{0, 0, 3}, {1, 1, 1e-12f}}, {{0, 0, 1}, {2, 0, 0}, {0, 4, 0}}, "nearly parallel line"},
      {{{0, 0, 3}, {0, 0, 1}}, {{0, 0, 1}, {0, 0, 0}, {0, 4, 0}}, "zero first direction"},
      {{{0, 0, 3}, {0, 0, 0}}, {{0, 0, 1}, {2, 0, 0}, {0, 4, 0}}, "zero line direction"},
  };
  for (const Case& c : cases) {
    GeoPoint pt = {7, 7, 7};
    GeoPointPar t = 7;
    GeoSurfPar sp = {7, 7};
    EXPECT_EQ(GeoIntscLinePlane(&c.l, &c.pl, &pt, &t, &sp), GeoInvalid) << c.what;
    ExpectNear(pt, {7, 7, 7});
    EXPECT_EQ(t, 7.0f);
    EXPECT_EQ(sp.u, 7.0f);
    EXPECT_EQ(sp.v, 7.0f);
  }
}

TEST(GeoLines, LinePolygonIntersection) {
  UnitSquare sq;
  GeoPoint pt;
  GeoPointPar t;
  GeoSurfPar sp;
  // With direction -4 the line drops from z = 2 to 0 in half a step, so t is 0.5, not the distance
  // 2.
  GeoLine through = {{0.5f, 0.25f, 2}, {0, 0, -4}};
  EXPECT_EQ(GeoIntscLinePoly(&through, &sq.poly, &pt, &t, &sp), GeoValid);
  ExpectNear(pt, {0.5f, 0.25f, 0});
  EXPECT_FLOAT_EQ(t, 0.5f);

  GeoLine miss = {{2, 3, 2}, {0, 0, -1}};
  EXPECT_EQ(GeoIntscLinePoly(&miss, &sq.poly, &pt, &t, &sp), GeoInvalid);
  ExpectNear(pt, {2, 3, 0});  // the plane hit is still written
  EXPECT_FLOAT_EQ(t, 2.0f);

  // The hit (1, 0.5, 0) lies on the side v = 1, which the crossing count leaves out; it is still
  // accepted as a boundary point.
  GeoLine edge = {{1, 0.5f, 1}, {0, 0, -1}};
  EXPECT_EQ(GeoIntscLinePoly(&edge, &sq.poly, &pt, &t, &sp), GeoValid);

  GeoLine parallel = {{0.5f, 0.5f, 1}, {1, 0, 0}};
  EXPECT_EQ(GeoIntscLinePoly(&parallel, &sq.poly, &pt, &t, &sp), GeoInvalid);
}

// u and v are the parameters of the nearest points on the two lines. The perpendicular starts at
// the first of them and reaches the second at its own parameter w.
TEST(GeoLines, CommonPerpendicular) {
  GeoLine xaxis = {{0, 0, 0}, {1, 0, 0}}, ly = {{0, 1, 1}, {0, 1, 0}}, perp;
  float u, v, w;
  ASSERT_EQ(GeoPerpLine(&xaxis, &ly, &perp, &u, &v, &w), GeoValid);
  EXPECT_FLOAT_EQ(u, 0.0f);
  EXPECT_FLOAT_EQ(v, -1.0f);
  EXPECT_FLOAT_EQ(w, 1.0f);
  ExpectNear(perp.d, {0, 0, 0});
  ExpectNear(perp.e, {0, 0, 1});

  // General skew lines: the feet are joined along the common normal.
  GeoLine l1 = {{1, 2, 3}, {1, 1, 0}}, l2 = {{-1, 0, 4}, {0, 1, 2}};
  ASSERT_EQ(GeoPerpLine(&l1, &l2, &perp, &u, &v, &w), GeoValid);
  GeoPoint f1, f2, end;
  GeoEvalLine(&u, &l1, &f1);
  GeoEvalLine(&v, &l2, &f2);
  GeoEvalLine(&w, &perp, &end);
  ExpectNear(perp.d, f1, 1e-5f);
  ExpectNear(end, f2, 1e-5f);
  GeoPoint gap;
  GeoDiffVec(&f2, &f1, &gap);
  EXPECT_NEAR(GeoDotProd(&gap, &l1.e), 0.0f, 1e-5f);
  EXPECT_NEAR(GeoDotProd(&gap, &l2.e), 0.0f, 1e-5f);

  // An opposite direction is parallel too, and a zero direction has no common normal, so both are
  // refused.
  GeoLine par = {{0, 5, 0}, {-2, 0, 0}}, zero = {{0, 5, 0}, {0, 0, 0}};
  EXPECT_EQ(GeoPerpLine(&xaxis, &par, &perp, &u, &v, &w), GeoInvalid);
  EXPECT_EQ(GeoPerpLine(&xaxis, &zero, &perp, &u, &v, &w), GeoInvalid);
}

// The equation is a*x + b*y + c*z + d = 0 with (a, b, c) of unit length: x + 2y + 2z = 6 is
// divided by 3, giving d = -2. In the z = 0 set the first three points are collinear, so (0,0,0),
// (1,0,0), (2,-1,0) decide, and their turn makes the normal -z.
TEST(GeoFitting, LeastSquaresPlaneOfPointsOnPlanes) {
  struct Case {
    std::vector<GeoPoint> pts;
    GeoPlanEqn want;
    const char* what;
  } cases[] = {
      {{{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {3, 5, 2}, {-2, 1, 2}}, {0, 0, 1, -2}, "z = 2, fitted"},
      {{{6, 0, 0}, {0, 3, 0}, {0, 0, 3}, {2, 2, 0}, {4, 0, 1}}, {1.0f / 3, 2.0f / 3, 2.0f / 3, -2},
       "x + 2y + 2z = 6, fitted"},
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, -1, 0}, {0, 1, 0}}, {0, 0, -1, 0},
       "z = 0: first non-collinear triple, with its orientation"},
      {{{1, 1, 1}, {2, 1, 2}, {1, 5, 1}, {3, 0, 3}}, {-0.70710678f, 0, 0.70710678f, 0},
       "x = z, through the origin: three points"},
  };
  for (const Case& c : cases) {
    int n = static_cast<int>(c.pts.size());
    GeoPlanEqn e;
    ASSERT_EQ(GeoLstSqrPlanEqn(&n, c.pts.data(), &e), GeoValid) << c.what;
    EXPECT_NEAR(e.a, c.want.a, 1e-5f) << c.what;
    EXPECT_NEAR(e.b, c.want.b, 1e-5f) << c.what;
    EXPECT_NEAR(e.c, c.want.c, 1e-5f) << c.what;
    EXPECT_NEAR(e.d, c.want.d, 1e-5f) << c.what;
  }
}

// Collinear points, fewer than three points and an empty set fix no plane. The nines show that the
// equation is left alone.
TEST(GeoFitting, LeastSquaresPlaneRefusals) {
  std::vector<std::vector<GeoPoint>> sets = {
      {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
      {{1, 2, 3}, {2, 4, 6}},
      {},
  };
  for (auto& pts : sets) {
    int n = static_cast<int>(pts.size());
    GeoPlanEqn e = {9, 9, 9, 9};
    EXPECT_EQ(GeoLstSqrPlanEqn(&n, pts.data(), &e), GeoInvalid) << n << " points";
    EXPECT_EQ(e.a, 9.0f);
  }
}

TEST(GeoDouble, NormAndCrossNorm) {
  double v[3] = {3, 4, 0};
  EXPECT_DOUBLE_EQ(GeoNorm(v), 5.0);
  EXPECT_DOUBLE_EQ(v[0], 0.6);
  EXPECT_DOUBLE_EQ(v[1], 0.8);
  // GeoNorm returns the old length and scales the vector in place, but leaves one as short as 5e-8
  // unscaled. A caller cannot assume unit length without looking at the returned value.
  double tiny[3] = {5e-8, 0, 0};
  EXPECT_DOUBLE_EQ(GeoNorm(tiny), 5e-8);
  EXPECT_DOUBLE_EQ(tiny[0], 5e-8);

  double a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, c[3] = {0, 3, 0}, n[3];
  EXPECT_EQ(GeoCrossNorm(a, b, c, n), n);
  EXPECT_DOUBLE_EQ(n[2], 1.0);
  double d[3] = {4, 0, 0}, m[3];
  GeoCrossNorm(a, b, d, m);  // collinear: the zero product stays
  EXPECT_DOUBLE_EQ(m[0], 0.0);
  EXPECT_DOUBLE_EQ(m[2], 0.0);
  EXPECT_DOUBLE_EQ(GeoDot(b, c), 0.0);
}

// The segments must meet within both ranges, ends included. Parallel segments give 0 even when
// they overlap, since they have no single meeting point.
TEST(GeoDouble, SegmentSegment) {
  struct Case {
    double p1[3], q1[3], p2[3], q2[3];
    int want;
    double at[3];
    const char* what;
  } cases[] = {
      {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 1, {1, 1, 0}, "crossing"},
      {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 3, 0}, 1, {1, 0, 0}, "touching at an end"},
      {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 3, 0}, 1, {2, 0, 0}, "ends meet"},
      {{0, 0, 0}, {2, 0, 0}, {1, 0.1, 0}, {1, 3, 0}, 0, {}, "short of the first"},
      {{0, 0, 0}, {2, 0, 0}, {3, -1, 0}, {3, 1, 0}, 0, {}, "beyond the first"},
      {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, 0, {}, "parallel"},
      {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, 0, {}, "overlapping collinear"},
  };
  for (const Case& c : cases) {
    double p[3] = {-9, -9, -9};
    ASSERT_EQ(GeoSegSegIntersect(c.p1, c.q1, c.p2, c.q2, p), c.want) << c.what;
    // The meeting point is compared only on a hit; for a miss the case holds no expected point.
    if (c.want) {
      for (int i = 0; i < 3; i++) EXPECT_NEAR(p[i], c.at[i], 1e-12) << c.what;
    }
  }
}

// The result reads the other way round from GeoSegSegIntersect: 0 means the segment meets the
// triangle, 1 that it is clear. Passing through a corner, or having just one end on the plane,
// counts as clear, while crossing an edge counts as meeting. Segments lying in the plane are
// decided there, by whether they cut across or end inside.
TEST(GeoDouble, TriangleSegment) {
  const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
  double n[3];
  // The normal is an input to the test, so it has to be computed first and from the same three
  // corners.
  GeoCrossNorm(a, b, c, n);
  struct Case {
    double u[3], v[3];
    int want;
    const char* what;
  } cases[] = {
      {{0.25, 0.25, -1}, {0.25, 0.25, 1}, 0, "crosses the interior"},
      {{0, 0, -1}, {0, 0, 1}, 1, "through a corner"},
      {{1, 0, -1}, {1, 0, 1}, 1, "through another corner"},
      {{0.5, 0, -1}, {0.5, 0, 1}, 0, "through an edge"},
      {{2, 2, -1}, {2, 2, 1}, 1, "crosses the plane outside"},
      {{0.25, 0.25, 1}, {0.25, 0.25, 2}, 1, "above the triangle"},
      {{0.25, 0.25, 0}, {0.25, 0.25, 1}, 1, "one end exactly on the plane"},
      {{-1, 0.25, 0}, {2, 0.25, 0}, 0, "coplanar, lying across"},
      {{0.2, 0.2, 0}, {3, 3, 0}, 0, "coplanar, one end inside"},
      {{-1, -1, 0}, {0, 0, 0}, 1, "coplanar, ending at a corner"},
      {{2, 0, 0}, {3, 1, 0}, 1, "coplanar, outside"},
  };
  for (const Case& k : cases) EXPECT_EQ(GeoTriSegIntersect(0, n, a, b, c, k.u, k.v), k.want) << k.what;
}
