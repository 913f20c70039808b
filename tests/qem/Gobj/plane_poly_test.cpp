// Planes (evaluation, cutting curves, drawing) and polynomial curves
// (evaluation, script block, picking, reparametrisation by arc length).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "qem/Gobj/plane.h"
#include "qem/Gobj/polycrv.h"
#include "qem_testing.h"
#include "support/echo_state.h"
#include "support/rec_window.h"

namespace {

// Builds a plane from three points through the class's factory selector "new". The points travel
// by address, so they need to live only for the call. A result of 0 means that no plane was made;
// otherwise the caller sends "free" to the handle.
OdcObject plane(GeoPoint a, GeoPoint b, GeoPoint c) {
  return static_cast<OdcObject>(OdcSendFactoryMsg(PlaneClass, "new", OdcPtrArg(&a), OdcPtrArg(&b),
                                                  OdcPtrArg(&c), OdcPtrArg("pl")));
}

// The message interface carries addresses, so u and v are passed as pointers to the local copies
// and the answer comes back through p.
GeoPoint plane_at(OdcObject pl, float u, float v) {
  GeoPoint p;
  OdcSendMsg(pl, "evaluate", OdcPtrArg(&u), OdcPtrArg(&v), OdcPtrArg(&p));
  return p;
}

// Runs fn with the console echo going to a memory stream; returns the text.
template <class F>
std::string echoed(F fn) {
  // Declared before the stream is opened, so it is destroyed after written has closed the stream.
  // Both echo globals are changed inside the callback, while keep is alive.
  kt::EchoState keep;
  return qt::written([&](FILE* f) {
    print_echo = 1;
    // The stream exists only inside written, so the echo can be pointed at it only from within
    // this callback.
    echo_file = f;
    fn();
  });
}

TEST(QemPlane, MadeOrthonormalFromThreePoints) {
  OdcObject pl = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  ASSERT_NE(pl, 0u);
  // With unit axes x and y from the origin, (u, v) = (2, 3) gives 0 + 2 x + 3 y = (2, 3, 0).
  EXPECT_TRUE(qt::near(plane_at(pl, 2, 3), {2, 3, 0}));
  // Neither unit length nor right angles here. (2,0,0) is scaled to (1,0,0), and (1,1,0) loses its
  // part along that axis, (1,0,0), which leaves (0,1,0). The origin is zero, so these entries
  // would read the same as points or as directions.
  OdcObject skew = plane({0, 0, 0}, {2, 0, 0}, {1, 1, 0});
  const GeoObjectPart& g = qem_gobj(skew)[0];
  EXPECT_TRUE(qt::near(g.coords[1], {1, 0, 0}));
  EXPECT_TRUE(qt::near(g.coords[2], {0, 1, 0}));
  GeoPoint n;
  OdcSendMsg(skew, "normal", OdcPtrArg(&n));
  EXPECT_TRUE(qt::near(n, {0, 0, 1}));
  // Reversing negates the second axis rather than swapping the two: (u, v) = (0, 1) then gives
  // (0,-1,0), where a swap would give (1,0,0). The normal, the cross product of the axes, turns to
  // (0,0,-1) with it.
  OdcSendMsg(skew, "reverse");
  OdcSendMsg(skew, "normal", OdcPtrArg(&n));
  EXPECT_TRUE(qt::near(n, {0, 0, -1}));
  EXPECT_TRUE(qt::near(plane_at(skew, 0, 1), {0, -1, 0}));
  // A plane adds no text to a script, so this selector must leave the stream empty.
  EXPECT_EQ(qt::script(skew), "");
  OdcSendMsg(pl, "free");
  OdcSendMsg(skew, "free");
}

TEST(QemPlane, NoPlaneThroughCoincidentOrCollinearPoints) {
  // The rows are two equal points, three equal points, three points on one line, and a third point
  // only 0.0001 off the line at distance 3. The last shows that the collinearity check works with
  // a tolerance and not by exact comparison.
  struct Case {
    GeoPoint a, b, c;
  } cases[] = {{{0, 0, 0}, {0, 0, 0}, {0, 1, 0}},
               {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
               {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}},
               {{0, 0, 0}, {1, 0, 0}, {3, 0.0001f, 0}}};
  for (const Case& k : cases) EXPECT_EQ(plane(k.a, k.b, k.c), 0u);
}

TEST(QemPlane, IntersectSearchesTheCurveAndItsExtensions) {
  OdcObject pl = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  // The plane is z = 0 and the curves are straight, so u can be worked out by hand. From z = 0.25
  // to 1.25 the height is 0.25 + u, which is zero at u = -0.25, before the start. From -1.25 to
  // -0.25 it is zero at u = 1.25, past the end.
  struct Case {
    GeoPoint p0, p1;
    int hit;
    GeoPoint at;
    float u;
  } cases[] = {{{0, 0, -1}, {0, 0, 1}, 1, {0, 0, 0}, 0.5f},
               {{0, 0, 0.25f}, {0, 0, 1.25f}, 1, {0, 0, 0}, -0.25f},
               {{0, 0, -1.25f}, {0, 0, -0.25f}, 1, {0, 0, 0}, 1.25f}};
  for (const Case& k : cases) {
    OdcObject l = qt::line(k.p0, k.p1);
    // The start values match no expected answer, so a call that reports a hit without writing its
    // results fails the checks below.
    GeoPoint at = {9, 9, 9};
    float u = 9;
    std::string echo = echoed([&] {
      EXPECT_EQ(OdcSendMsg(pl, "intersect", l, OdcPtrArg(&at), OdcPtrArg(&u)), k.hit);
    });
    EXPECT_EQ(echo, "");
    EXPECT_TRUE(qt::near(at, k.at));
    EXPECT_FLOAT_EQ(u, k.u);
    OdcSendMsg(l, "free");
  }
  // The height here is 1 + u, so the crossing would lie at u = -1. That is farther out than the
  // extensions are searched, and the answer is 0 with a message on the echo.
  OdcObject miss = qt::line({0, 0, 1}, {0, 0, 2});
  GeoPoint at;
  float u;
  std::string echo = echoed([&] {
    EXPECT_EQ(OdcSendMsg(pl, "intersect", miss, OdcPtrArg(&at), OdcPtrArg(&u)), 0);
  });
  EXPECT_EQ(echo, "Plane:Intersect : No intersection. \n");
  OdcSendMsg(miss, "free");
  OdcSendMsg(pl, "free");
}

TEST(QemPlane, IntersectBisectsACurvedCurve) {
  OdcObject pl = plane({0, 0, 0.3f}, {1, 0, 0.3f}, {0, 1, 0.3f});  // z = 0.3
  // The end heights are -1 and 1, so the plane at 0.3 separates the ends and the search starts
  // with a crossing between them.
  OdcObject c = qt::spline({{0, 0, -1}, {1, 0.3f, 0}, {2, 0, 1}});
  GeoPoint at;
  float u = -1;
  ASSERT_EQ(OdcSendMsg(pl, "intersect", c, OdcPtrArg(&at), OdcPtrArg(&u)), 1);
  EXPECT_NEAR(at.z, 0.3f, 1e-3f);
  // The height may be off by 1e-3, but the point and the parameter must agree to 1e-5: the
  // reported point has to lie on the curve at u, not on a chord near it.
  EXPECT_TRUE(qt::near(qt::eval(c, u), at));
  OdcSendMsg(c, "free");
  OdcSendMsg(pl, "free");
}

// The chord guide can lead the search away from the crossing, or onto
// chords parallel to the plane: the search still ends, without a point.
TEST(QemPlane, IntersectEndsWhenTheChordsLeadAstray) {
  OdcObject pl = plane({0, 0, 0.3f}, {1, 0, 0.3f}, {0, 1, 0.3f});
  // In both lists the first and last heights, -1 and 1, lie on opposite sides of 0.3. In the
  // second list the last two points share z = 1, which makes a chord parallel to the plane.
  for (auto pts : {std::vector<GeoPoint>{{0, 0, -1}, {1, 0, 0.5f}, {3, 0, 1}},
                   std::vector<GeoPoint>{{0, 0, -1}, {1, 0, 1}, {2, 0, 1}}}) {
    // The factory is called directly because qt::spline takes an initializer list, which cannot be
    // made from a vector.
    OdcObject c = static_cast<OdcObject>(OdcSendFactoryMsg(
        SplCrvClass, "new", int(pts.size()), OdcPtrArg(pts.data()), OdcPtrArg("c")));
    GeoPoint at = {9, 9, 9};
    float u = 9;
    std::string echo = echoed([&] {
      OdcReturnVal r = OdcSendMsg(pl, "intersect", c, OdcPtrArg(&at), OdcPtrArg(&u));
      // Either answer is accepted, as the test is mainly that the call returns. A reported point
      // must still lie on the plane.
      if (r) {
        EXPECT_NEAR(at.z, 0.3f, 1e-3f);
      }
    });
    EXPECT_EQ(echo, "");  // the first chord did meet the plane
    OdcSendMsg(c, "free");
  }
  OdcSendMsg(pl, "free");
}

TEST(QemPlane, HitTestAndDisplay) {
  OdcObject pl = plane({1, 1, 0}, {2, 1, 0}, {1, 2, 0});
  // The height along this ray is 4 - 8t, zero at t = 0.5. It meets the plane away from the origin
  // point (1,1,0), and with zero tolerances, because the plane has no edges to miss.
  GeoPickRec down = qt::pick({0, 0, 4}, {0, 0, -8}, 0, 0);
  // Parallel to the plane at height 4. The tolerances of 5 exceed that distance, yet a parallel
  // ray still gives no hit.
  GeoPickRec flat = qt::pick({0, 0, 4}, {1, 1, 0}, 5, 5);
  float t = -1;
  EXPECT_EQ(OdcSendMsg(pl, "hitTest", OdcPtrArg(&down), OdcPtrArg(&t)), 1);
  EXPECT_FLOAT_EQ(t, 0.5f);
  EXPECT_EQ(OdcSendMsg(pl, "hitTest", OdcPtrArg(&flat), OdcPtrArg(&t)), 0);
  kt::RecWindow win;
  win.char_size = 0.02f;  // the square's half-diagonal is 100 x this
  OdcSendMsg(pl, "display", win.handle);
  std::vector<kt::WinCall> polys = win.of("addPolygon");
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0].ints, (std::vector<long>{4, 0}));
  // The half-diagonal is 100 x 0.02 = 2, so the corners lie 2 away from (1,1,0) along +x, +y, -x
  // and -y, in that order.
  std::vector<GeoPoint> expect = {{3, 1, 0}, {1, 3, 0}, {-1, 1, 0}, {1, -1, 0}};
  for (int i = 0; i < 4; i++) EXPECT_TRUE(qt::near(polys[0].pts[i], expect[i])) << i;
  OdcSendMsg(pl, "free");
}

// Coefficients are given from the constant term upward, and the message takes the degree, one less
// than their number. The list must therefore hold at least one entry.
OdcObject poly(std::vector<GeoPoint> c, const char* name = "L1") {
  return static_cast<OdcObject>(OdcSendFactoryMsg(PolyCrvClass, "newFromCoefs", int(c.size()) - 1,
                                                  OdcPtrArg(c.data()), OdcPtrArg(name)));
}

TEST(QemPolyCrv, EvaluateToleranceAndScript) {
  // Degree 1: P(u) = (1,2,3) + u (4,0,0), so u = 1 gives (5,2,3) and the copy below gives (3,2,3)
  // at u = 0.5.
  OdcObject q = poly({{1, 2, 3}, {4, 0, 0}});
  EXPECT_TRUE(qt::near(qt::eval(q, 0), {1, 2, 3}));
  EXPECT_TRUE(qt::near(qt::eval(q, 1), {5, 2, 3}));
  float tol = 0;
  OdcSendMsg(q, "tolerance", OdcPtrArg(&tol));
  EXPECT_NEAR(tol, 0.02f, 1e-6f);
  EXPECT_EQ(OdcSendMsg(q, "getNumSegments"), 1);
  // Each formatted line takes 56 characters and the terminator, so 80 bytes are enough.
  char c0[80], c1[80];
  std::snprintf(c0, sizeof c0, "\t{ %16.9g %16.9g %16.9g }\n", 1.0, 2.0, 3.0);
  std::snprintf(c1, sizeof c1, "\t{ %16.9g %16.9g %16.9g }\n", 4.0, 0.0, 0.0);
  EXPECT_EQ(qt::script(q), std::string("define poly L1 = {\n") + c0 + c1 + "\t} \n");
  // An attribute changes only the tail of the block: the closing brace is then followed by a list
  // of {name value} pairs.
  OdcSendMsg(q, "setStringAtt", OdcPtrArg("k"), OdcPtrArg("v"));
  EXPECT_EQ(qt::script(q), std::string("define poly L1 = {\n") + c0 + c1 + "\t} { {k v} }\n");
  OdcObject d = static_cast<OdcObject>(OdcSendMsg(q, "duplicate", OdcPtrArg("L2")));
  EXPECT_TRUE(qt::near(qt::eval(d, 0.5f), {3, 2, 3}));
  // Four coefficients make degree 3, and the expected segment count is 3; the straight curve
  // above, of degree 1, has one.
  EXPECT_EQ(OdcSendMsg(poly({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, "cubic"),
                       "getNumSegments"),
            3);
  OdcSendMsg(q, "free");
  OdcSendMsg(d, "free");
}

TEST(QemPolyCrv, DisplayAndPickOnlyAtTheEnds) {
  // P(u) = (u + u², u², 0), so the drawn curve must run from (0,0,0) to (2,1,0).
  OdcObject q = poly({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  kt::RecWindow win;
  OdcSendMsg(q, "display", win.handle);
  std::vector<kt::WinCall> v = win.of("addVectors");
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].ints, (std::vector<long>{1, 12}));
  EXPECT_TRUE(qt::near(v[0].pts.front(), {0, 0, 0}));
  EXPECT_TRUE(qt::near(v[0].pts.back(), {2, 1, 0}));
  struct Case {
    float u;
    int hit;
  } cases[] = {{0.0f, 1}, {0.5f, 0}, {1.0f, 1}};
  // Each ray passes exactly through the curve point at u. At u = 0.5 that is (0.75, 0.25), and the
  // pick still fails: the interior of the curve does not answer.
  for (const Case& k : cases) {
    GeoPoint p = qt::eval(q, k.u);
    GeoPickRec pick = qt::pick({p.x, p.y, 5}, {0, 0, -10}, 0.01f, 0.01f);
    float t;
    EXPECT_EQ(OdcSendMsg(q, "hitTest", OdcPtrArg(&pick), OdcPtrArg(&t)), k.hit) << k.u;
  }
  OdcSendMsg(q, "free");
}

TEST(QemPolyCrv, UniformParamRefitsByArcLength) {
  // x = u + u² runs from 0 to 2 with speed 1 + 2u, so u = 0.5 lies at 0.75 and not halfway. By arc
  // length the same segment is x = 2u, hence the coefficients 0, 2 and 0.
  OdcObject q = poly({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  OdcSendMsg(q, "uniformParam");
  // A reference into the object's own record, taken to read the coefficients directly; it must not
  // be used after "free".
  const PolyCrvPart& p = reinterpret_cast<PolyCrvRec*>(OdcObjectAddress(q))->pcrv;
  EXPECT_TRUE(qt::near(p.coefs[0], {0, 0, 0}, 0.01f));
  EXPECT_TRUE(qt::near(p.coefs[1], {2, 0, 0}, 0.01f));
  EXPECT_TRUE(qt::near(p.coefs[2], {0, 0, 0}, 0.01f));
  OdcSendMsg(q, "free");
}

TEST(QemPolyCrv, FitInterpolatesAndRefusesTooFewPoints) {
  std::vector<GeoPoint> pts = {{1, 0, 0}, {2, 1, 0}, {5, 4, 1}};
  std::vector<GeoPoint> c;
  // Checked at the middle point: (1,0,0) + 0.5 (0,0,-1) + 0.25 (4,4,2) = (2,1,0).
  ASSERT_EQ(qem_poly_fit(2, pts, &c), 1);
  // Through (1,0,0) at 0, (2,1,0) at 0.5 and (5,4,1) at 1.
  EXPECT_TRUE(qt::near(c[0], {1, 0, 0}, 1e-5f));
  EXPECT_TRUE(qt::near(c[1], {0, 0, -1}, 1e-5f));
  EXPECT_TRUE(qt::near(c[2], {4, 4, 2}, 1e-5f));
  // Degree 3 needs four points and only three are given. The refusal still overwrites the earlier
  // result in c, with degree + 1 = 4 zero coefficients.
  EXPECT_EQ(qem_poly_fit(3, pts, &c), 0);
  ASSERT_EQ(c.size(), 4u);
  for (const GeoPoint& k : c) EXPECT_TRUE(qt::near(k, {0, 0, 0}));
}

}  // namespace
