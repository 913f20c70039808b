// Spline curves and arcs: nets, lengths, drawing, reparametrisation by arc
// length, parameter search, script entries and the arc factories.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Gobj/qemrec.h"
#include "qem_testing.h"
#include "support/rec_window.h"

namespace {

// Views an object as its spline record so that tests can read fields no selector returns. It is
// used on arcs too, as they keep their defining points in the same scrv part.
SplCrvRec* crv(OdcObject h) { return reinterpret_cast<SplCrvRec*>(OdcObjectAddress(h)); }
// For arcs only: the acrv part holds the centre and the closed and big_arc marks.
ArcCrvRec* arc(OdcObject h) { return reinterpret_cast<ArcCrvRec*>(OdcObjectAddress(h)); }

// Arc length from u = 0 to u = b by a fine polyline.
double arc_length(OdcObject c, float b) {
  // Adds up 20000 chords; the sum is a double, as so many small terms would lose digits in a
  // float. Chords cut corners, so the result comes close to the true length from below.
  const int n = 20000;
  double len = 0;
  GeoPoint prev = qt::eval(c, 0);
  for (int i = 1; i <= n; i++) {
    GeoPoint p = qt::eval(c, b * float(i) / n);
    len += GeoDist(&prev, &p);
    prev = p;
  }
  return len;
}

TEST(QemSplCrv, TwoPointsMakeAStraightSegment) {
  GeoPoint d0 = {1, 2, 3}, d1 = {4, 6, 3};
  OdcObject c = qt::spline({d0, d1});
  const GeoObjectPart& g = crv(c)->gobj;
  // The net has one point more at each end than the curve was given, mirrored through the end
  // point: 2 d0 - d1 = (-2, 0, 3) and 2 d1 - d0 = (7, 10, 3). The count is asserted because
  // coords[3] is read below.
  ASSERT_EQ(g.num_c, 4u);
  EXPECT_TRUE(qt::near(g.coords[0], {2 * d0.x - d1.x, 2 * d0.y - d1.y, 2 * d0.z - d1.z}));
  EXPECT_TRUE(qt::near(g.coords[1], d0));
  EXPECT_TRUE(qt::near(g.coords[2], d1));
  EXPECT_TRUE(qt::near(g.coords[3], {2 * d1.x - d0.x, 2 * d1.y - d0.y, 2 * d1.z - d0.z}));
  float len = 0;
  OdcSendMsg(c, "length", OdcPtrArg(&len));
  // The points differ by (3, 4, 0), so the length is 5.
  EXPECT_NEAR(len, 5.0f, 1e-5f);
  EXPECT_EQ(OdcSendMsg(c, "getNumSegments"), 1);
  EXPECT_TRUE(qt::near(qt::eval(c, 0), d0));
  EXPECT_TRUE(qt::near(qt::eval(c, 1), d1));
  GeoPoint cen;
  OdcSendMsg(c, "getCentroid", OdcPtrArg(&cen));
  EXPECT_TRUE(qt::near(cen, {2.5f, 4, 3}));
  OdcSendMsg(c, "free");
}

TEST(QemSplCrv, FewerThanTwoPointsMakeNoCurve) {
  GeoPoint one = {1, 1, 1};
  // The factory answers 0 instead of an object, so there is nothing to free; a count of 0 is
  // refused the same way.
  EXPECT_EQ(OdcSendFactoryMsg(SplCrvClass, "new", 1, OdcPtrArg(&one), OdcPtrArg("c")), 0);
  EXPECT_EQ(OdcSendFactoryMsg(SplCrvClass, "new", 0, OdcPtrArg(&one), OdcPtrArg("c")), 0);
}

TEST(QemSplCrv, DisplayAndPickUseFourPointsPerSpan) {
  // Two points make one span and 4 drawn points; four points make three spans and 12.
  struct Case {
    std::initializer_list<GeoPoint> pts;
    std::size_t drawn;
  } cases[] = {{{{0, 0, 0}, {3, 0, 0}}, 4}, {{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, 12}};
  for (const Case& k : cases) {
    OdcObject c = qt::spline(k.pts);
    kt::RecWindow win;
    OdcSendMsg(c, "display", win.handle);
    std::vector<kt::WinCall> v = win.of("addVectors");
    // All spans go to the window as a single polyline in one call; asserted because v[0] is read
    // next.
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].ints[0], 1);
    EXPECT_EQ(std::size_t(v[0].ints[1]), k.drawn);
    EXPECT_TRUE(qt::near(v[0].pts.front(), *k.pts.begin()));
    EXPECT_TRUE(qt::near(v[0].pts.back(), *(k.pts.end() - 1)));
    OdcSendMsg(c, "free");
  }
  // One span: the three chords of the drawn polyline, end to end.
  OdcObject c = qt::spline({{0, 0, 0}, {3, 0, 0}});
  // Each pick looks straight down through z = 0, 0.02 beside the curve and so within its 0.05. The
  // last, at x = 3.2, is 0.2 past the end and must miss.
  for (float x : {0.1f, 1.5f, 2.9f, 3.2f}) {
    GeoPickRec pick = qt::pick({x, 0.02f, 5}, {0, 0, -10}, 0.05f, 0.05f);
    float t = -1;
    EXPECT_EQ(OdcSendMsg(c, "hitTest", OdcPtrArg(&pick), OdcPtrArg(&t)), x < 3 ? 1 : 0) << x;
  }
  OdcSendMsg(c, "free");
}

TEST(QemSplCrv, UniformParamSpacesParametersByArcLength) {
  // Unequal spans on purpose: the chords are about 1.12 and 5.02 long, so as made u = 0.5 falls on
  // d[1], far short of half the length.
  GeoPoint d[3] = {{0, 0, 0}, {1, 0.5f, 0}, {6, 0, 0}};
  OdcObject c = qt::spline({d[0], d[1], d[2]});
  EXPECT_TRUE(qt::near(qt::eval(c, 0.5f), d[1]));
  // The point halfway along the curve as made.
  const double total = arc_length(c, 1.0f);
  float lo = 0, hi = 1;
  // Bisection on the arc length: 20 halvings bring the interval from 1 to below 1e-6. It has to
  // run before uniformParam, which changes what each u stands for.
  while (hi - lo > 1e-6f) {
    float m = 0.5f * (lo + hi);
    (arc_length(c, m) < 0.5 * total ? lo : hi) = m;
  }
  const GeoPoint halfway = qt::eval(c, lo);
  OdcSendMsg(c, "uniformParam");
  // After the change u = 0.5 is the point at half the length, no longer d[1]. The curve is a
  // little over 6 long, so the tolerance is about 0.0006.
  EXPECT_TRUE(qt::near(qt::eval(c, 0.5f), halfway, float(total / 9999)));
  EXPECT_TRUE(qt::near(qt::eval(c, 0), d[0]));
  EXPECT_TRUE(qt::near(qt::eval(c, 1), d[2], 1e-4f));
  // The defining points stay what the curve was made from.
  EXPECT_TRUE(qt::near(crv(c)->scrv.coord_list[1], d[1]));
  float u = -1;
  EXPECT_EQ(OdcSendMsg(c, "findParameter", OdcPtrArg(&d[0]), OdcPtrArg(&u)), 1);
  EXPECT_NEAR(u, 0.0f, 1e-4f);
  // The search is the inverse of evaluation: a point taken from the curve at 0.3 must give 0.3
  // back.
  GeoPoint mid = qt::eval(c, 0.3f);
  OdcSendMsg(c, "findParameter", OdcPtrArg(&mid), OdcPtrArg(&u));
  EXPECT_NEAR(u, 0.3f, 2e-4f);
  OdcSendMsg(c, "free");
}

TEST(QemSplCrv, TransformsMoveNetDefiningPointsAndCentroid) {
  OdcObject c = qt::spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  // The arguments are the axis, 2 for z, and the plane's position on it. The whole curve lies in z
  // = 0, so the mirror leaves it in place and reports 1. Starting at -1 shows that the flag is
  // really written.
  float value = 0;
  int on = -1;
  OdcSendMsg(c, "mirror", 2, OdcPtrArg(&value), OdcPtrArg(&on));
  EXPECT_EQ(on, 1);
  GeoPoint v = {0, 0, 5}, cen;
  OdcSendMsg(c, "translate", OdcPtrArg(&v));
  OdcSendMsg(c, "getCentroid", OdcPtrArg(&cen));
  // The centroid is the curve point at u = 0.5 and must follow every transform, not just the net.
  EXPECT_TRUE(qt::near(cen, qt::eval(c, 0.5f)));
  EXPECT_TRUE(qt::near(crv(c)->scrv.coord_list[2], {2, 0, 5}));
  OdcObject axis = qt::line({0, 0, 0}, {1, 0, 0}, "axis");
  // A quarter turn about the x axis takes the end (2, 0, 5) to (2, -5, 0).
  float angle = float(M_PI / 2);
  OdcSendMsg(c, "rotateAxis", axis, OdcPtrArg(&angle));
  OdcSendMsg(c, "getCentroid", OdcPtrArg(&cen));
  EXPECT_TRUE(qt::near(cen, qt::eval(c, 0.5f), 1e-5f));
  EXPECT_TRUE(qt::near(qt::eval(c, 1), {2, -5, 0}, 1e-5f));
  // Now the plane is y = 0 and the curve is at y = -5, so it does move: the flag is 0 and the end
  // goes to (2, 5, 0).
  OdcSendMsg(c, "mirror", 1, OdcPtrArg(&value), OdcPtrArg(&on));
  EXPECT_EQ(on, 0);
  EXPECT_TRUE(qt::near(qt::eval(c, 1), {2, 5, 0}, 1e-5f));

  OdcObject d = static_cast<OdcObject>(OdcSendMsg(c, "duplicate", OdcPtrArg("copy")));
  for (float u : {0.0f, 0.3f, 1.0f}) EXPECT_TRUE(qt::near(qt::eval(d, u), qt::eval(c, u)));
  // The copy must have an array of its own, as both curves are freed below and a transform of one
  // must not move the other.
  EXPECT_NE(crv(d)->scrv.coord_list, crv(c)->scrv.coord_list);
  for (OdcObject o : {c, d, axis}) OdcSendMsg(o, "free");
}

TEST(QemSplCrv, FineTuneMovesAnEndAndReparametrises) {
  OdcObject c = qt::spline({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
  float tol = 0.01f;
  // The new end is 0.005 from the old one, inside the tolerance of 0.01.
  qem_send_fine_tune(c, {4.005f, 0, 0}, &tol);
  EXPECT_TRUE(qt::near(qt::eval(c, 1), {4.005f, 0, 0}, 1e-4f));
  // As made, u = 0.5 would fall on the middle point, about a quarter of the way along; an even
  // split shows that the parameters were spaced anew by length.
  EXPECT_NEAR(arc_length(c, 0.5f) / arc_length(c, 1.0f), 0.5, 2e-4);
  OdcSendMsg(c, "free");
}

TEST(QemSplCrv, ScriptWritesCurvePointsAtEvenParameters) {
  OdcObject c = qt::spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, "c1");
  char line[3][120];
  for (int i = 0; i < 3; i++) {
    // The expected lines come from evaluating the curve at u = 0, 0.5 and 1, one for each defining
    // point, and not from the defining points themselves.
    GeoPoint p = qt::eval(c, i / 2.0f);
    std::snprintf(line[i], sizeof line[i], "\t{ %16.9g %16.9g %16.9g }", double(p.x),
                  double(p.y), double(p.z));
  }
  EXPECT_EQ(qt::script(c), std::string("define curve c1 = {\n") + line[0] + "\n" + line[1] +
                               "\n" + line[2] + "\n\t}\n");
  OdcSendMsg(c, "free");
}

TEST(QemSplCrv, BoxAndCentroidPicksAndTheBinaryRecord) {
  OdcObject c = qt::spline({{0.2f, 0.2f, 0.5f}, {0.5f, 0.8f, 0.5f}, {0.8f, 0.2f, 0.5f}}, "c1");
  // Each row is a plane a, b, c, d, and a point is inside where ax + by + cz + d <= 0: {1, 0, 0,
  // -1} means x <= 1. The six rows bound the unit cube; left moves that side in to x <= 0.6, which
  // cuts off the end at 0.8 but keeps the centroid at 0.5.
  float unit[6][4] = {{-1, 0, 0, 0}, {1, 0, 0, -1}, {0, -1, 0, 0},
                      {0, 1, 0, -1}, {0, 0, -1, 0}, {0, 0, 1, -1}};
  float left[6][4] = {{-1, 0, 0, 0}, {1, 0, 0, -0.6f}, {0, -1, 0, 0},
                      {0, 1, 0, -1}, {0, 0, -1, 0}, {0, 0, 1, -1}};
  EXPECT_EQ(OdcSendMsg(c, "hitBox", OdcPtrArg(unit), 0), 1);
  EXPECT_EQ(OdcSendMsg(c, "hitBox", OdcPtrArg(left), 0), 0);  // the far end is out
  EXPECT_EQ(OdcSendMsg(c, "hitBox", OdcPtrArg(left), 1), 1);  // the centroid is in
  GeoPoint cen;
  OdcSendMsg(c, "getCentroid", OdcPtrArg(&cen));
  // A centroid is picked from further off than the pick's own 0.1: 0.35 away still hits and 0.45
  // does not.
  GeoPickRec pick = qt::pick({cen.x + 0.35f, cen.y, 5}, {0, 0, -10}, 0.1f, 0.1f);
  float t;
  EXPECT_EQ(OdcSendMsg(c, "hitCentroid", OdcPtrArg(&pick), OdcPtrArg(&t)), 1);
  GeoPickRec wide = qt::pick({cen.x + 0.45f, cen.y, 5}, {0, 0, -10}, 0.1f, 0.1f);
  EXPECT_EQ(OdcSendMsg(c, "hitCentroid", OdcPtrArg(&wide), OdcPtrArg(&t)), 0);

  // Done before writing to show that the record takes the defining points and not points of the
  // respaced curve.
  OdcSendMsg(c, "uniformParam");
  QemCurveClass_ rec;
  OdcSendMsg(c, "xDR_Write", OdcPtrArg(&rec), -1);
  EXPECT_EQ(rec.curve_type, QEM_CURVE_SPLINE);
  ASSERT_EQ(rec.num_coord, 3);
  EXPECT_TRUE(qt::near(rec.coords[1], {0.5f, 0.8f, 0.5f}));  // the defining points
  OdcObject back =
      static_cast<OdcObject>(OdcSendFactoryMsg(SplCrvClass, "xDR_Read", OdcPtrArg(&rec)));
  EXPECT_STREQ(OdcPtrResult<const char>(OdcSendMsg(back, "name")), "c1");
  EXPECT_TRUE(qt::near(qt::eval(back, 0.5f), {0.5f, 0.8f, 0.5f}));
  // Reading refuses one point just as the factory's "new" does.
  rec.num_coord = 1;  // a record without a curve
  EXPECT_EQ(OdcSendFactoryMsg(SplCrvClass, "xDR_Read", OdcPtrArg(&rec)), 0);
  // The coordinate array that xDR_Write put into the record is the caller's to free, with
  // utl_free; xDR_Read does not take it over.
  utl_free(rec.coords);
  OdcSendMsg(c, "free");
  OdcSendMsg(back, "free");
}

// ---- Arcs ----

OdcObject make_arc(const char* sel, GeoPoint f, GeoPoint s, GeoPoint c) {
  // Serves the three factories that take two points, a centre and a name; new180Arc needs a
  // further point and is sent directly. The result is 0 where no arc can be made.
  return static_cast<OdcObject>(OdcSendFactoryMsg(ArcCrvClass, sel, OdcPtrArg(&f), OdcPtrArg(&s),
                                                  OdcPtrArg(&c), OdcPtrArg("arc")));
}

TEST(QemArcCrv, SpansFollowTheAngle) {
  const float r = 2;
  // The number of spans grows with the angle: 2 for 0.3 radians, 7 for a quarter, 23 for three
  // quarters, 31 for the full circle. The big arc goes the long way round between the same two
  // points, so its middle is opposite the quarter arc's.
  struct Case {
    const char* sel;
    GeoPoint f, s;
    int k;
    GeoPoint mid;  // the point at u = 0.5
  } cases[] = {
      {"new", {r, 0, 0}, {0, r, 0}, 7, {r * float(M_SQRT1_2), r * float(M_SQRT1_2), 0}},
      {"new", {r, 0, 0}, {r * std::cos(0.3f), r * std::sin(0.3f), 0}, 2,
       {r * std::cos(0.15f), r * std::sin(0.15f), 0}},
      {"newClosed", {r, 0, 0}, {0, r, 0}, 31, {-r, 0, 0}},
      {"newBigArc", {r, 0, 0}, {0, r, 0}, 23, {-r * float(M_SQRT1_2), -r * float(M_SQRT1_2), 0}},
  };
  for (const Case& k : cases) {
    OdcObject a = make_arc(k.sel, k.f, k.s, {0, 0, 0});
    // Stops before the record of a missing object is read.
    ASSERT_NE(a, 0u) << k.sel;
    EXPECT_EQ(OdcSendMsg(a, "getNumSegments"), k.k) << k.sel;
    // k spans need k + 1 defining points, so pts[k.k] is the last one.
    EXPECT_EQ(crv(a)->scrv.num_coord, k.k + 1);
    const GeoCoord* pts = crv(a)->scrv.coord_list;
    EXPECT_TRUE(qt::near(pts[0], k.f));
    // A closed arc comes back to its first point; the second point given does not end it. In the
    // table's case both pts[0] and pts[31] are (2, 0, 0).
    EXPECT_TRUE(qt::near(pts[k.k], std::string(k.sel) == "newClosed" ? k.f : k.s));
    EXPECT_TRUE(qt::near(qt::eval(a, 0.5f), k.mid, 0.02f)) << k.sel;
    EXPECT_EQ(arc(a)->acrv.closed, std::string(k.sel) == "newClosed");
    EXPECT_EQ(arc(a)->acrv.big_arc, std::string(k.sel) == "newBigArc");
    OdcSendMsg(a, "free");
  }
  // The half circle on the side of the middle point.
  GeoPoint f = {r, 0, 0}, l = {-r, 0, 0}, c = {0, 0, 0}, m = {0, -r, 0};
  // Two opposite ends and a centre lie on one line and leave the plane and the side open, so a
  // middle point decides: here (0, -2, 0), the lower half.
  OdcObject h = static_cast<OdcObject>(OdcSendFactoryMsg(ArcCrvClass, "new180Arc", OdcPtrArg(&f),
                                                         OdcPtrArg(&l), OdcPtrArg(&c),
                                                         OdcPtrArg(&m), OdcPtrArg("half")));
  ASSERT_NE(h, 0u);
  EXPECT_EQ(OdcSendMsg(h, "getNumSegments"), 15);
  EXPECT_TRUE(qt::near(qt::eval(h, 0.5f), m, 0.02f));
  EXPECT_TRUE(qt::near(qt::eval(h, 1), l, 1e-5f));
  EXPECT_EQ(arc(h)->acrv.big_arc, 1);
  OdcSendMsg(h, "free");
}

TEST(QemArcCrv, NoArcOnALineOrWithoutRadius) {
  // Beside the cases marked below: the second has both points in the same direction from the
  // centre, the third has its first point on the centre and so no radius, and the fourth is only
  // 0.00025 radians off a line.
  struct Case {
    const char* sel;
    GeoPoint f, s, c;
  } cases[] = {{"new", {1, 0, 0}, {-1, 0, 0}, {0, 0, 0}},  // opposite: a half circle
               {"newBigArc", {1, 0, 0}, {3, 0, 0}, {0, 0, 0}},
               {"newClosed", {0, 0, 0}, {0, 1, 0}, {0, 0, 0}},
               {"new", {1, 0, 0}, {2, 0.0005f, 0}, {0, 0, 0}},
               // Beyond the floats' range: no angle to divide.
               {"new", {1, 0, 0}, {0, 1, 0}, {0, 0, HUGE_VALF}},
               {"newClosed", {1, 0, 0}, {0, HUGE_VALF, 0}, {0, 0, 0}},
               {"newBigArc", {1, 0, 0}, {0, 1, 0}, {0, 0, NAN}}};
  for (const Case& k : cases) EXPECT_EQ(make_arc(k.sel, k.f, k.s, k.c), 0u) << k.sel;
}

TEST(QemArcCrv, CentreFollowsTheTransforms) {
  OdcObject a = make_arc("new", {3, 2, 0}, {1, 4, 0}, {1, 2, 0});
  // Checks the distance to the stored centre at three parameters, so a transform that moved the
  // curve but not the centre, or the reverse, fails. The radius is 2, from (3, 2, 0) to (1, 2, 0);
  // 0.01 allows for a spline that only comes near the circle between its points.
  auto on_circle = [&](OdcObject o) {
    const GeoCoord& c = arc(o)->acrv.center;
    for (float u : {0.0f, 0.37f, 1.0f}) {
      GeoPoint p = qt::eval(o, u);
      EXPECT_NEAR(GeoDist(&p, &c), 2.0f, 0.01f) << u;
    }
  };
  GeoPoint v = {1, 1, 1};
  OdcSendMsg(a, "translate", OdcPtrArg(&v));
  EXPECT_TRUE(qt::near(arc(a)->acrv.center, {2, 3, 1}));
  on_circle(a);
  OdcObject axis = qt::line({0, 0, 0}, {0, 1, 0}, "axis");
  float angle = 0.7f;
  OdcSendMsg(a, "rotateAxis", axis, OdcPtrArg(&angle));
  on_circle(a);
  float value = 10;
  int on = -1;
  // The plane x = 10 is away from the arc, so the flag must come back as 0.
  OdcSendMsg(a, "mirror", 0, OdcPtrArg(&value), OdcPtrArg(&on));
  EXPECT_EQ(on, 0);
  on_circle(a);
  OdcObject d = static_cast<OdcObject>(OdcSendMsg(a, "duplicate", OdcPtrArg("d")));
  // The copy has to carry the centre along, which the plain spline part does not hold.
  EXPECT_TRUE(qt::near(arc(d)->acrv.center, arc(a)->acrv.center));
  on_circle(d);
  for (OdcObject o : {a, d, axis}) OdcSendMsg(o, "free");
}

TEST(QemArcCrv, ScriptOfAFullCircle) {
  OdcObject a = make_arc("newClosed", {2, 0, 0}, {0, 2, 0}, {0, 0, 0});
  // The second point in the script is the curve at u = 0.25 and not the point the arc was made
  // from; the two agree only to about 0.02, so the expected text is built from the evaluated
  // values.
  GeoPoint p0 = qt::eval(a, 0), q = qt::eval(a, 0.25f);
  char buf[400];
  std::snprintf(buf, sizeof buf,
                "define arc arc = 31 {\n\t{ %16.9g %16.9g %16.9g } { %16.9g %16.9g %16.9g } "
                "{ %16.9g %16.9g %16.9g }} { closed 1 }\n\n",
                double(p0.x), double(p0.y), double(p0.z), double(q.x), double(q.y), double(q.z),
                0.0, 0.0, 0.0);
  EXPECT_EQ(qt::script(a), buf);
  EXPECT_TRUE(qt::near(q, {0, 2, 0}, 0.02f));
  OdcSendMsg(a, "free");
  OdcObject big = make_arc("newBigArc", {2, 0, 0}, {0, 2, 0}, {0, 0, 0});
  std::string s = qt::script(big);
  // Only the last 17 characters are compared, the closing mark with its two newlines; the points
  // before it are left to the full circle's check.
  EXPECT_EQ(s.substr(s.size() - 17), "}} { bigarc 1 }\n\n");
  OdcSendMsg(big, "free");
}

}  // namespace
