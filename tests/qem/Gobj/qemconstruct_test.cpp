// The model's construction operations: patches from corners, sweeps along
// a vector and about an axis, mirrored copies, ellipse points and the
// hand-over of surfaces to the radial-edge build.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/qemconstruct.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/splpatch.h"
#include "qem_testing.h"

namespace {

// Owns one model for the length of a test and frees it on leaving, also when an ASSERT returns
// early. It must not be copied, as both copies would free the same handle.
struct Model {
  OdcObject h = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  ~Model() { OdcSendMsg(h, "free"); }
  int count(const char* sel) {
    // The count comes back through the pointer; -1 remains if the selector writes nothing, and no
    // expected count matches it.
    int n = -1;
    OdcSendMsg(h, sel, OdcPtrArg(&n));
    return n;
  }
  std::vector<std::string> names(int kind) {
    std::vector<std::string> out;
    // Reads the item table inside the model's record directly. Names come out in the table's own
    // order, and the tests compare whole lists, so that order is part of what they check.
    tblHandle t = reinterpret_cast<GeomCompRec*>(OdcObjectAddress(h))->gcm.itemTBL;
    tblPtr p;
    tblKey key;
    for (tblBoolean ok = tblFIRST(t, &p, &key); ok; ok = tblNEXT(t, &p, &key)) {
      const auto* it = static_cast<const gcmItem*>(p);
      if (it->obj_type == kind) out.push_back(qem_gobj(it->obj)->name);
    }
    return out;
  }
};

// Classes are compared by the address of their record, which tells which kind of patch the model
// chose to make.
const OdcClassRec* class_of(OdcObject h) { return OdcObjectAddress(h)->class_; }

TEST(QemConstruct, PatchByCornersMakesOnlyMissingSides) {
  Model m;
  GeoPoint c[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  OdcObject dup = 0;
  OdcObject p = static_cast<OdcObject>(
      OdcSendMsg(m.h, "addPatchByCorners", 4, OdcPtrArg(c), OdcPtrArg("P"), OdcPtrArg(&dup)));
  ASSERT_NE(p, 0u);
  // The model was empty, so each of the four sides had to be made, under generated names.
  EXPECT_EQ(m.names(GCM_CURVE),
            (std::vector<std::string>{"Curve_0", "Curve_1", "Curve_2", "Curve_3"}));
  EXPECT_EQ(m.names(GCM_SURFACE), (std::vector<std::string>{"P"}));

  // the same corners again: a duplicate, nothing added
  EXPECT_EQ(OdcSendMsg(m.h, "addPatchByCorners", 4, OdcPtrArg(c), OdcPtrArg("Q"), OdcPtrArg(&dup)),
            0);
  // A return of 0 alone does not tell a duplicate from a failure; the patch already there comes
  // back through dup.
  EXPECT_EQ(dup, p);
  // a patch over existing sides, shifted above: only its own new sides
  GeoPoint up[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  ASSERT_NE(OdcSendMsg(m.h, "addPatchByCorners", 4, OdcPtrArg(up), OdcPtrArg("R"), OdcPtrArg(&dup)),
            0);
  // The second patch shares the side from (0,0,0) to (1,0,0), so it adds three curves to the four.
  EXPECT_EQ(m.count("numberOfCurves"), 7);
  EXPECT_EQ(m.count("numberOfSurfaces"), 2);

  GeoPoint tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}};
  OdcObject t = static_cast<OdcObject>(
      OdcSendMsg(m.h, "addPatchByCorners", 3, OdcPtrArg(tri), OdcPtrArg("T"), OdcPtrArg(&dup)));
  ASSERT_NE(t, 0u);
  // Three corners lead to a different patch class from the one asked for by name nowhere in the
  // call: the corner count decides it.
  EXPECT_EQ(class_of(t), BzaPatchClass);
}

TEST(QemConstruct, SweepCurveWithItsEndPoints) {
  Model m;
  OdcObject p0 = qt::point({0, 0, 0}, "p0"), p1 = qt::point({1, 0, 0}, "p1");
  OdcObject l = qt::line({0, 0, 0}, {1, 0, 0}, "l");
  OdcSendMsg(m.h, "addPoint", p0);
  OdcSendMsg(m.h, "addPoint", p1);
  OdcSendMsg(m.h, "addCurve", l);
  // The sweep replaces the entries of this array in place, so the handles of the sources are kept
  // in their own variables for the comparison below.
  OdcObject list[4] = {p0, p1, l, 12345};  // the last is no item of the model
  GeoPoint trans = {0, 2, 0};
  OdcSendMsg(m.h, "sweep", 4, OdcPtrArg(list), OdcPtrArg(&trans));
  // Each end point gains one copy, 2 + 2 = 4. The one surface is what the line sweeps out.
  EXPECT_EQ(m.count("numberOfPoints"), 4);
  EXPECT_EQ(m.count("numberOfCurves"), 4);  // the line, two swept lines, the copy
  EXPECT_EQ(m.count("numberOfSurfaces"), 1);
  const OdcObject sources[3] = {p0, p1, l};
  for (int i = 0; i < 3; ++i) EXPECT_NE(list[i], sources[i]);
  // A handle the model does not know is passed over, and its entry stays unchanged.
  EXPECT_EQ(list[3], 12345u);
  EXPECT_TRUE(qt::near(qt::eval(list[2], 1), {1, 2, 0}));
}

TEST(QemConstruct, SweepAboutAnAxis) {
  Model m;
  // The axis is not added to the model, so the test frees it itself at the end.
  OdcObject axis = qt::line({0, 0, 0}, {0, 0, 1}, "axis");
  OdcObject on = qt::point({0, 0, 3}, "on");
  OdcObject spoke = qt::line({0, 0, 0}, {1, 0, 0}, "spoke");  // one end on the axis
  OdcSendMsg(m.h, "addPoint", on);
  OdcSendMsg(m.h, "addCurve", spoke);
  OdcObject list[2] = {on, spoke};
  float angle = float(M_PI / 2);
  OdcSendMsg(m.h, "sweepAxis", 2, OdcPtrArg(list), axis, OdcPtrArg(&angle));
  EXPECT_EQ(list[0], on);  // on the axis: nothing made
  EXPECT_EQ(m.count("numberOfPoints"), 1);
  ASSERT_EQ(m.count("numberOfSurfaces"), 1);
  // A quarter turn about z carries the free end (1,0,0) to (0,1,0).
  EXPECT_TRUE(qt::near(qt::eval(list[1], 1), {0, 1, 0}, 1e-6f));
  std::vector<std::string> s = m.names(GCM_SURFACE);
  OdcObject patch = static_cast<OdcObject>(OdcSendMsg(m.h, "getObject", OdcPtrArg(s[0].c_str())));
  // The end on the axis stays where it is, so the swept area has three corners and gets the same
  // class as the triangle in the first test.
  EXPECT_EQ(class_of(patch), BzaPatchClass);
  OdcSendMsg(axis, "free");
}

TEST(QemConstruct, MirrorSkipsCopiesOnThePlane) {
  Model m;
  OdcObject on = qt::point({1, 0, 0}, "on"), off = qt::point({1, 1, 0}, "off");
  OdcSendMsg(m.h, "addPoint", on);
  OdcSendMsg(m.h, "addPoint", off);
  OdcObject list[2] = {on, off};
  float zero = 0;
  // The arguments 1 and 0 choose the plane y = 0. The point (1,0,0) is its own image and keeps its
  // entry, while (1,1,0) gets a copy at (1,-1,0), which makes three points in all.
  OdcSendMsg(m.h, "mirror", 2, OdcPtrArg(list), 1, OdcPtrArg(&zero));
  EXPECT_EQ(list[0], on);
  EXPECT_NE(list[1], off);
  EXPECT_EQ(m.count("numberOfPoints"), 3);
  GeoPoint at;
  OdcSendMsg(list[1], "location", OdcPtrArg(&at));
  EXPECT_TRUE(qt::near(at, {1, -1, 0}));
}

TEST(QemConstruct, EllipseSegments) {
  auto deg = [](const GeoPoint& p) { return std::atan2(p.y, p.x) * 180.0 / M_PI; };
  struct Case {
    float c;
    int n;
    std::vector<int> at90;  // indices lying at 90 degrees
    std::size_t total;
  } cases[] = {{360, 12, {2, 3}, 12}, {120, 9, {5}, 9}, {180, 10, {4, 5}, 10}, {90, 4, {3}, 4}};
  // The curve is cut at 90 degrees. For 360 degrees, 12 points make four quarters of three: 0, 45
  // and 90, then 90 again, so indices 2 and 3 coincide. For 180 degrees, 10 points make two
  // quarters of five, and the angle 90 falls on indices 4 and 5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    EllipseData e = {c.n, 1, 1, c.c};
    std::vector<GeoPoint> pts;
    ASSERT_EQ(qem_ellipse_points(&e, &pts), 1);
    ASSERT_EQ(pts.size(), c.total);
    EXPECT_TRUE(qt::near(pts[0], {1, 0, 0}));
    for (int i : c.at90) EXPECT_NEAR(deg(pts[std::size_t(i)]), 90.0, 1e-3) << i;
    // atan2 can give the end of the half turn as 180 or as -180. Adding 360 and taking the
    // remainder maps both to 180, and a full turn is expected at 0.
    EXPECT_NEAR(std::fmod(deg(pts.back()) + 360.0, 360.0), std::fmod(double(c.c), 360.0), 1e-3);
  }
  // too few points for the later segments: their start points alone
  EllipseData few = {3, 2, 1, 360};
  std::vector<GeoPoint> pts;
  ASSERT_EQ(qem_ellipse_points(&few, &pts), 1);
  // Three points cannot cover four quarters, yet each quarter gives at least its start, so the
  // result may be longer than the number asked for.
  EXPECT_EQ(pts.size(), 4u);

  ::testing::internal::CaptureStdout();
  // The angle is above 360 here and the point count is 0 below. Each refusal prints its own
  // message, and the captured text also fixes their order.
  EllipseData bad = {5, 1, 1, 400};
  EXPECT_EQ(qem_ellipse_points(&bad, &pts), 0);
  bad = {0, 1, 1, 90};
  EXPECT_EQ(qem_ellipse_points(&bad, &pts), 0);
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Angle must be between 0 and 360 degrees.\nNumber of points must be greater than 0.\n");
}

TEST(QemConstruct, CreateCurveAndRadialEdgeHandOver) {
  Model m;
  EllipseData e = {10, 1, 2, 180};
  int num = -1;
  OdcObject* objs = nullptr;
  double tol = 1e-4;
  OdcArg word = 0;
  // The tolerance travels by value in an argument word. Copying the bytes keeps the bit pattern of
  // the double, where an assignment could convert the number; the word must be at least as wide as
  // a double.
  std::memcpy(&word, &tol, sizeof tol);
  OdcSendMsg(m.h, "setAddTol", word);
  ASSERT_EQ(OdcSendMsg(m.h, "createCurve", 0, OdcPtrArg(&e), OdcPtrArg(&num), OdcPtrArg(&objs)), 1);
  // Ten points over 180 degrees hold the one at 90 twice, so adding them within the tolerance
  // leaves nine.
  EXPECT_EQ(num, 9);  // the point at 90 degrees only once
  EXPECT_EQ(m.count("numberOfPoints"), 9);
  // Releases the returned array of handles, not the points, which are in the model.
  utl_free(objs);
  // Kind 1 is refused: the answer is 0 and the count is reset from 9 to 0.
  EXPECT_EQ(OdcSendMsg(m.h, "createCurve", 1, OdcPtrArg(&e), OdcPtrArg(&num), OdcPtrArg(&objs)), 0);
  EXPECT_EQ(num, 0);

  // interior surfaces only: nothing to build, and no message to a null handle
  EXPECT_EQ(OdcSendMsg(m.h, "addSurfaceToRED", 0), 0);
  GeoPoint c[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  OdcObject dup = 0;
  OdcObject p = static_cast<OdcObject>(
      OdcSendMsg(m.h, "addPlanarPolygon", 4, OdcPtrArg(c), OdcPtrArg("P"), OdcPtrArg(&dup)));
  ASSERT_NE(p, 0u);
  // The patch is the model's sole surface, so once it is marked interior nothing remains to hand
  // over and the answer is 0, as for the empty model.
  OdcSendMsg(p, "setInteriorFlag", 1);
  EXPECT_EQ(OdcSendMsg(m.h, "addSurfaceToRED", 0), 0);
}

}  // namespace
