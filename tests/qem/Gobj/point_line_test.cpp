// Points and lines: script lines, picks, plane crossings, end snapping,
// transformations and the binary records.
#include <cmath>
#include <cstdio>
#include <string>

#include "Utl/utl_mem.h"
#include "qem/Gobj/qemrec.h"
#include "qem_testing.h"
#include "support/rec_window.h"

namespace {

// The format must consume exactly three doubles. Text beyond 199 characters would be cut, far
// above the three 16-wide fields used here.
std::string fmt3(const char* f, double x, double y, double z) {
  char buf[200];
  std::snprintf(buf, sizeof buf, f, x, y, z);
  return buf;
}

TEST(QemPoint, ScriptWritesOneDefineLine) {
  OdcObject p = qt::point({1, 2, 3}, "p1");
  EXPECT_EQ(qt::script(p), "define point p1 = {" + fmt3(" %16.9g %16.9g %16.9g", 1, 2, 3) +
                               " } \n");
  // The same line spelled out, so that the field width is fixed by the text itself and not just by
  // the format used above.
  EXPECT_EQ(qt::script(p), "define point p1 = {                1                2                3 } \n");
  OdcSendMsg(p, "setStringAtt", OdcPtrArg("load"), OdcPtrArg("5"));
  EXPECT_EQ(qt::script(p), "define point p1 = {" + fmt3(" %16.9g %16.9g %16.9g", 1, 2, 3) +
                               " } { {load 5} }\n");
  // This selector writes the bare coordinates: no name, no braces and no attributes, although one
  // is set.
  EXPECT_EQ(qt::script(p, "scriptPts"), fmt3("%16.9g %16.9g %16.9g\n", 1, 2, 3));
  OdcSendMsg(p, "free");
}

TEST(QemPoint, CentroidPickIsTenTimesWiderThanTheWholeObjectPick) {
  OdcObject p = qt::point({0, 0.9f, 0});
  // The ray runs along the x axis and passes the point at distance 0.9. That is outside the
  // tolerance 0.1 but inside ten times it, 1.0. The nearest place on the ray is x = 0, reached
  // from -1 at t = 0.5.
  GeoPickRec pick = qt::pick({-1, 0, 0}, {2, 0, 0}, 0.1f, 0.1f);
  float t = -1;
  EXPECT_EQ(OdcSendMsg(p, "hitTest", OdcPtrArg(&pick), OdcPtrArg(&t)), 0);
  EXPECT_EQ(OdcSendMsg(p, "hitCentroid", OdcPtrArg(&pick), OdcPtrArg(&t)), 1);
  EXPECT_FLOAT_EQ(t, 0.5f);
  // Behind the near end it still answers; the container discards it.
  GeoPickRec ahead = qt::pick({1, 0, 0}, {2, 0, 0}, 0.1f, 0.1f);
  EXPECT_EQ(OdcSendMsg(p, "hitCentroid", OdcPtrArg(&ahead), OdcPtrArg(&t)), 1);
  EXPECT_FLOAT_EQ(t, -0.5f);
  OdcSendMsg(p, "free");
}

TEST(QemPoint, OctreeFlagDisplayDuplicateAndRecord) {
  OdcObject p = qt::point({1, 2, 3}, "p1");
  EXPECT_EQ(OdcSendMsg(p, "isInOctTree"), 0);
  OdcSendMsg(p, "setInOctTree");
  EXPECT_EQ(OdcSendMsg(p, "isInOctTree"), 1);
  // Copied while the flag is set on the source, to show that membership in the octree belongs to
  // the one object and is not carried over.
  OdcObject d = static_cast<OdcObject>(OdcSendMsg(p, "duplicate", OdcPtrArg("p2")));
  EXPECT_EQ(OdcSendMsg(d, "isInOctTree"), 0);
  OdcSendMsg(p, "clearInOctTree");
  EXPECT_EQ(OdcSendMsg(p, "isInOctTree"), 0);

  kt::RecWindow win;
  OdcSendMsg(p, "display", win.handle);
  ASSERT_EQ(win.of("addPoints").size(), 1u);
  EXPECT_EQ(win.of("addPoints")[0].ints[0], 1);
  EXPECT_TRUE(qt::near(win.of("addPoints")[0].pts[0], {1, 2, 3}));

  QemPointClass_ rec;
  // The group number -1 must pass through to the record unchanged.
  OdcSendMsg(p, "xDR_Write", OdcPtrArg(&rec), -1);
  EXPECT_STREQ(rec.name, "p1");
  EXPECT_EQ(rec.group, -1);
  OdcObject back = static_cast<OdcObject>(OdcSendFactoryMsg(PointClass, "xDR_Read", OdcPtrArg(&rec)));
  GeoPoint at;
  OdcSendMsg(back, "location", OdcPtrArg(&at));
  EXPECT_TRUE(qt::near(at, {1, 2, 3}));
  EXPECT_STREQ(OdcPtrResult<const char>(OdcSendMsg(back, "name")), "p1");
  // The copy and the object read from the record are separate from the first, so each of the three
  // is freed.
  for (OdcObject o : {p, d, back}) OdcSendMsg(o, "free");
}

TEST(QemLine, IntersectPlaneNeedsTheEndsStrictlyOnBothSides) {
  // The four numbers are the normal (0,0,1) and the constant term 0.
  GeoPlanEqn z0 = {0, 0, 1, 0};  // z = 0
  // An end lying on the plane does not count as a crossing, as the first row shows. In the second
  // row z goes from -1 to 3 and is zero a quarter of the way along; in the last it goes from 2 to
  // -2 and the crossing is the midpoint (2,0,0).
  struct Case {
    GeoPoint p0, p1;
    int hit;
    GeoPoint at;
  } cases[] = {{{0, 0, 0}, {0, 0, 1}, 0, {}},
               {{1, 2, -1}, {1, 2, 3}, 1, {1, 2, 0}},
               {{0, 0, 1}, {0, 0, 2}, 0, {}},
               {{0, 0, 2}, {4, 0, -2}, 1, {2, 0, 0}}};
  for (const Case& k : cases) {
    OdcObject l = qt::line(k.p0, k.p1);
    GeoPoint at = {9, 9, 9};
    EXPECT_EQ(OdcSendMsg(l, "intersectPlane", OdcPtrArg(&z0), OdcPtrArg(&at)), k.hit);
    // The point is compared only after a hit, since nothing here fixes what a miss leaves in it.
    if (k.hit) {
      EXPECT_TRUE(qt::near(at, k.at));
    }
    OdcSendMsg(l, "free");
  }
}

TEST(QemLine, HitTestMissesPastTheEnds) {
  OdcObject l = qt::line({0, 0, 0}, {2, 0, 0});
  // The line spans x from 0 to 2. At x = 2.05 the ray passes about 0.07 from the end, within the
  // tolerance 0.1, and still misses: the tolerance widens the line sideways but does not lengthen
  // it.
  struct Case {
    float x;
    int hit;
  } cases[] = {{1.0f, 1}, {1.99f, 1}, {2.05f, 0}, {-0.05f, 0}};
  for (const Case& k : cases) {
    // A ray down the z axis at x, passing 0.05 from the line's y.
    GeoPickRec pick = qt::pick({k.x, 0.05f, 10}, {0, 0, -20}, 0.1f, 0.1f);
    float t = -1;
    EXPECT_EQ(OdcSendMsg(l, "hitTest", OdcPtrArg(&pick), OdcPtrArg(&t)), k.hit) << k.x;
    if (k.hit) {
      EXPECT_FLOAT_EQ(t, 0.5f);
    }
  }
  // A ray along the line is parallel: never a hit.
  GeoPickRec along = qt::pick({-1, 0, 0}, {4, 0, 0}, 1.0f, 1.0f);
  float t;
  EXPECT_EQ(OdcSendMsg(l, "hitTest", OdcPtrArg(&along), OdcPtrArg(&t)), 0);
  // The centroid pick is three times wider at the centroid.
  GeoPickRec mid = qt::pick({1, 0.25f, 10}, {0, 0, -20}, 0.1f, 0.1f);
  EXPECT_EQ(OdcSendMsg(l, "hitTest", OdcPtrArg(&mid), OdcPtrArg(&t)), 0);
  EXPECT_EQ(OdcSendMsg(l, "hitCentroid", OdcPtrArg(&mid), OdcPtrArg(&t)), 1);
  OdcSendMsg(l, "free");
}

TEST(QemLine, CentroidFollowsTheTransformationsButNotReNew) {
  OdcObject l = qt::line({0, 0, 0}, {2, 0, 0});
  GeoPoint v = {1, 0, 0}, c;
  // The centroid starts at (1,0,0) and goes to (2,0,0). The half turn about z takes it to
  // (-2,0,0), and mirroring in x = 0 brings it back to (2,0,0).
  OdcSendMsg(l, "translate", OdcPtrArg(&v));
  OdcSendMsg(l, "getCentroid", OdcPtrArg(&c));
  EXPECT_TRUE(qt::near(c, {2, 0, 0}));
  OdcObject axis = qt::line({0, 0, 0}, {0, 0, 1}, "axis");
  // Pi rounded to a float leaves a small error in the rotated position, hence the wider tolerance
  // from here on.
  float angle = float(M_PI);
  OdcSendMsg(l, "rotateAxis", axis, OdcPtrArg(&angle));
  OdcSendMsg(l, "getCentroid", OdcPtrArg(&c));
  EXPECT_TRUE(qt::near(c, {-2, 0, 0}, 1e-5f));
  float value = 0;
  int on = -1;
  OdcSendMsg(l, "mirror", 0, OdcPtrArg(&value), OdcPtrArg(&on));
  OdcSendMsg(l, "getCentroid", OdcPtrArg(&c));
  EXPECT_TRUE(qt::near(c, {2, 0, 0}, 1e-5f));
  // The line does not lie in the mirror plane, and the selector reports that through its last
  // argument.
  EXPECT_EQ(on, 0);
  GeoPoint a = {0, 5, 0}, b = {0, 7, 0};
  // New end points do not touch the stored centroid, which stays at (2,0,0) while the line itself
  // now has its middle at (0,6,0). Code that needs the middle after this call must evaluate the
  // line.
  OdcSendMsg(l, "reNew", OdcPtrArg(&a), OdcPtrArg(&b));
  OdcSendMsg(l, "getCentroid", OdcPtrArg(&c));
  EXPECT_TRUE(qt::near(c, {2, 0, 0}, 1e-5f));
  EXPECT_TRUE(qt::near(qt::eval(l, 0.5f), {0, 6, 0}));
  EXPECT_TRUE(qt::near(qt::eval(l, 2.0f), {0, 9, 0}));  // extension
  OdcSendMsg(l, "free");
  OdcSendMsg(axis, "free");
}

TEST(QemLine, TangentLengthAndParameter) {
  // The direction is (3,4,0), of length 5, which gives the unit tangent (0.6, 0.8, 0).
  OdcObject l = qt::line({1, 1, 1}, {4, 5, 1});
  float u = 0.3f, len = 0;
  GeoPoint t;
  OdcSendMsg(l, "tangent", OdcPtrArg(&u), OdcPtrArg(&t));
  EXPECT_TRUE(qt::near(t, {0.6f, 0.8f, 0}));
  OdcSendMsg(l, "length", OdcPtrArg(&len));
  EXPECT_FLOAT_EQ(len, 5.0f);
  GeoPoint q = {1, 1, 6};  // 5 from P0 in another direction
  // The parameter is the distance from P0 divided by the length, 5 / 5 = 1. The point is not
  // projected on the line, so the answer makes sense only for points known to lie on it past P0.
  EXPECT_EQ(OdcSendMsg(l, "findParameter", OdcPtrArg(&q), OdcPtrArg(&u)), 1);
  EXPECT_FLOAT_EQ(u, 1.0f);
  EXPECT_EQ(OdcSendMsg(l, "getNumSegments"), 1);
  GeoPoint ref;
  OdcSendMsg(l, "getReference", OdcPtrArg(&ref));
  EXPECT_TRUE(qt::near(ref, {1, 1, 1}));

  // A line of no length has no direction to normalise and no length to divide by. The tangent is
  // then written as zero, while the parameter search answers 0 and leaves u as it was.
  OdcObject zero = qt::line({2, 2, 2}, {2, 2, 2});
  t = {9, 9, 9};
  OdcSendMsg(zero, "tangent", OdcPtrArg(&u), OdcPtrArg(&t));
  EXPECT_TRUE(qt::near(t, {0, 0, 0}));
  u = 7;
  EXPECT_EQ(OdcSendMsg(zero, "findParameter", OdcPtrArg(&q), OdcPtrArg(&u)), 0);
  EXPECT_EQ(u, 7.0f);
  OdcSendMsg(l, "free");
  OdcSendMsg(zero, "free");
}

TEST(QemLine, FineTuneSnapsOneEndWithinTheTolerance) {
  // The limit is inclusive: 0.5 from P0 still moves that end. In the second row P1 is 0.3 away and
  // moves instead. In the third the point is about 1.73 from both ends, and the line stays as it
  // was.
  struct Case {
    GeoPoint x;
    GeoPoint p0, p1;
  } cases[] = {{{0.5f, 0, 0}, {0.5f, 0, 0}, {2, 0, 0}},   // exactly the tolerance
               {{2, 0.3f, 0}, {0, 0, 0}, {2, 0.3f, 0}},
               {{1, 1, 1}, {0, 0, 0}, {2, 0, 0}}};
  for (const Case& k : cases) {
    OdcObject l = qt::line({0, 0, 0}, {2, 0, 0});
    float tol = 0.5f;
    qem_send_fine_tune(l, k.x, &tol);
    EXPECT_TRUE(qt::near(qt::eval(l, 0), k.p0));
    EXPECT_TRUE(qt::near(qt::eval(l, 1), k.p1));
    OdcSendMsg(l, "free");
  }
}

TEST(QemLine, ScriptDisplayAndRecord) {
  OdcObject l = qt::line({0, 0, 0}, {1, 2, 3}, "l1");
  // Unlike the point's line, this one nests a pair of braces for each end and has no space before
  // the newline.
  EXPECT_EQ(qt::script(l), "define line l1 = {{" + fmt3(" %16.9g %16.9g %16.9g", 0, 0, 0) +
                               " } {" + fmt3(" %16.9g %16.9g %16.9g", 1, 2, 3) + " }}\n");
  kt::RecWindow win;
  OdcSendMsg(l, "display", win.handle);
  ASSERT_EQ(win.of("addVectors").size(), 1u);
  EXPECT_EQ(win.of("addVectors")[0].ints, (std::vector<long>{1, 2}));

  QemCurveClass_ rec;
  // The last argument, 4, is the group and must appear in the record as given.
  OdcSendMsg(l, "xDR_Write", OdcPtrArg(&rec), 4);
  EXPECT_EQ(rec.curve_type, QEM_CURVE_LINE);
  EXPECT_EQ(rec.num_coord, 2);
  EXPECT_EQ(rec.group, 4);
  EXPECT_TRUE(qt::near(rec.centroid, {0.5f, 1, 1.5f}));
  rec.centroid = {0, 0, 0};  // an unset centroid is computed again
  OdcObject back = static_cast<OdcObject>(OdcSendFactoryMsg(LineClass, "xDR_Read", OdcPtrArg(&rec)));
  GeoPoint c;
  OdcSendMsg(back, "getCentroid", OdcPtrArg(&c));
  EXPECT_TRUE(qt::near(c, {0.5f, 1, 1.5f}));
  // The coordinate array made by the write belongs to the caller and is released after the reader
  // has used it.
  utl_free(rec.coords);
  OdcSendMsg(l, "free");
  OdcSendMsg(back, "free");
}

}  // namespace
