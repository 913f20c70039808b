// Sweeping groups along a vector and about an axis.
#include <string>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Gobj/geomcomp.h"
#include "qem/Gobj/group.h"
#include "qem/Gobj/qemobject.h"
#include "qem_testing.h"

namespace {

int count(OdcObject g, const char* sel) {
  int n = 0;
  OdcSendMsg(g, sel, OdcPtrArg(&n));
  return n;
}

// Lists the direct items only, so a nested group appears as one entry. The array is released here,
// but the handles still belong to the group.
std::vector<OdcObject> items(OdcObject g) {
  std::vector<OdcObject> out;
  OdcObject* list = OdcPtrResult<OdcObject>(OdcSendMsg(g, "itemList"));
  for (OdcObject* p = list; *p; ++p) out.push_back(*p);
  utl_free(list);
  return out;
}

OdcObject group() { return OdcObject(OdcSendFactoryMsg(GroupClass, "new")); }

TEST(QemGroupSweep, TwoPointsAndTheirLineAlongAVector) {
  OdcObject m = OdcObject(OdcSendFactoryMsg(QemObjectClass, "new"));
  OdcObject g = group();
  OdcSendMsg(m, "addGroup", g, g);
  OdcSendMsg(g, "add", qt::point({0, 0, 0}, "s"));
  OdcSendMsg(g, "add", qt::point({1, 0, 0}, "e"));
  OdcSendMsg(g, "add", qt::line({0, 0, 0}, {1, 0, 0}, "se"));
  GeoPoint v = {0, 0, 1};
  // The result is a new group that the sweep has already placed in the model, so freeing m takes
  // it along.
  OdcObject out = OdcObject(OdcSendMsg(g, "sweep", OdcPtrArg(&v), m));
  ASSERT_NE(out, 0u);
  EXPECT_EQ(count(out, "numberOfPoints"), 2);
  // One copy of the line, and one line traced by each of the two points.
  EXPECT_EQ(count(out, "numberOfCurves"), 3);
  // The side patch goes to the model and not to the swept group. The sweep about an axis below
  // differs: its patches are counted in the result.
  EXPECT_EQ(count(out, "numberOfSurfaces"), 0);
  // the side patch is in the model: corners start, end, end copy, start copy
  std::vector<OdcObject> in_model = items(m);
  ASSERT_EQ(in_model.size(), 3u);  // the group, its sweep, the patch
  EXPECT_EQ(in_model[1], out);
  OdcObject patch = in_model[2];
  int n = 0;
  GeoPoint c[4];
  OdcSendMsg(patch, "corners", OdcPtrArg(&n), OdcPtrArg(c));
  ASSERT_EQ(n, 4);
  const GeoPoint want[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  int at = 0;
  while (at < 4 && !qt::near(c[at], want[0])) ++at;
  ASSERT_LT(at, 4);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(qt::near(c[(at + k) % 4], want[k])) << k;
  OdcSendMsg(m, "free");
}

TEST(QemGroupSweep, ClosedCurveGivesNoSidePatch) {
  OdcObject m = OdcObject(OdcSendFactoryMsg(QemObjectClass, "new"));
  OdcObject g = group();
  OdcSendMsg(m, "addGroup", g, g);
  OdcSendMsg(g, "add", qt::point({0, 0, 0}, "s"));
  // The first and last points coincide, so the curve has no two separate ends for a side patch to
  // run between.
  OdcSendMsg(g, "add", qt::spline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, "loop"));
  GeoPoint v = {0, 0, 1};
  OdcObject out = OdcObject(OdcSendMsg(g, "sweep", OdcPtrArg(&v), m));
  ASSERT_NE(out, 0u);
  EXPECT_EQ(count(m, "numberOfSurfaces"), 0);
  // The copy of the loop and the line traced by the point.
  EXPECT_EQ(count(out, "numberOfCurves"), 2);
  OdcSendMsg(m, "free");
}

TEST(QemGroupSweep, NestedGroupIsWrittenAndFreedOnce) {
  OdcObject m = OdcObject(OdcSendFactoryMsg(QemObjectClass, "new"));
  OdcObject g = group(), inner = group();
  OdcSendMsg(inner, "setName", OdcPtrArg("inner"));
  OdcSendMsg(m, "addGroup", g, g);
  // inner is held by g alone and not added to the model, so one free of m must reach it exactly
  // once.
  OdcSendMsg(g, "add", inner);
  OdcSendMsg(inner, "add", qt::point({0, 0, 0}, "p"));
  GeoPoint v = {1, 0, 0};
  OdcObject out = OdcObject(OdcSendMsg(g, "sweep", OdcPtrArg(&v), m));
  ASSERT_NE(out, 0u);
  EXPECT_EQ(items(m).size(), 2u);  // the group and its sweep only
  ASSERT_EQ(items(out).size(), 1u);
  EXPECT_EQ(count(out, "numberOfPoints"), 1);
  const std::string s = qt::script(m);
  std::size_t n = 0;
  for (std::size_t at = s.find("define point"); at != std::string::npos; at = s.find("define point", at + 1))
    ++n;
  EXPECT_EQ(n, 2u) << s;  // the point and its one copy
  OdcSendMsg(m, "free");  // the sanitizers see a double free here otherwise
}

TEST(QemGroupSweep, AboutAnAxis) {
  OdcObject m = OdcObject(OdcSendFactoryMsg(QemObjectClass, "new"));
  OdcObject g = group();
  OdcSendMsg(m, "addGroup", g, g);
  OdcSendMsg(g, "add", qt::point({0, 0, 0}, "on_axis"));
  OdcSendMsg(g, "add", qt::point({1, 0, 0}, "off"));
  OdcSendMsg(g, "add", qt::line({0, 0, 0}, {0, 0, 2}, "along"));  // on the axis: skipped
  OdcSendMsg(g, "add", qt::line({0, 0, 0}, {1, 0, 1}, "cone"));   // one end on it: 3 sides
  OdcSendMsg(g, "add", qt::line({1, 0, 0}, {1, 0, 1}, "wall"));   // none: 4 sides
  OdcObject axis = qt::line({0, 0, 0}, {0, 0, 1}, "axis");
  // A quarter turn, in radians.
  float angle = 1.5707964f;
  OdcObject out = OdcObject(OdcSendMsg(g, "sweepAxis", axis, OdcPtrArg(&angle), m));
  ASSERT_NE(out, 0u);
  // The point on the axis does not move and gets no copy, so only the one at x = 1 is counted.
  EXPECT_EQ(count(out, "numberOfPoints"), 1);
  EXPECT_EQ(count(out, "numberOfCurves"), 3);  // one arc, two copied lines
  EXPECT_EQ(count(out, "numberOfSurfaces"), 2);
  std::vector<int> sides;
  for (OdcObject o : items(out)) {
    if (qem_item_kind(o) != GCM_SURFACE) continue;
    int n = 0;
    GeoPoint c[4];
    OdcSendMsg(o, "corners", OdcPtrArg(&n), OdcPtrArg(c));
    sides.push_back(n);
  }
  // The sides come in the order the lines were added: the cone's triangle first, then the wall's
  // quadrilateral. The line on the axis leaves no entry.
  EXPECT_EQ(sides, (std::vector<int>{3, 4}));
  // The axis was never added to the model, so it needs its own free.
  OdcSendMsg(axis, "free");
  OdcSendMsg(m, "free");
}

}  // namespace
