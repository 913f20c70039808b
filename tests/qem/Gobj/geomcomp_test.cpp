// The item container: kinds, drawing through the window, the three picks
// and the view fit.
#include <string>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Gobj/geomcomp.h"
#include "qem/Gobj/plane.h"
#include "qem/Gobj/polycrv.h"
#include "qem_testing.h"
#include "support/rec_window.h"

namespace {

// Stand-ins for the patch and group classes: GeoObjects whose class names
// are "PlnPatch" and "Group", recording how they are asked to draw.
struct DrawAsk {
  // The object that was asked to draw.
  OdcObject obj;
  // The second, third and fourth arguments of "display"; the first, the window, is not kept.
  long surface, norms, type;
};
// Shared by the tests of this file and only added to by fake_display, so a test clears it just
// before the display it wants to look at.
std::vector<DrawAsk> draw_asks;

struct FakeSurfRec {
  // The base record comes first, so the inherited GeoObject methods find their fields where they
  // expect them; the added field has to follow it.
  GeoObjectRec geo;
  int interior;
};

ODC_METHOD(fake_display) {
  // Nothing is drawn; the request is only noted, so a test can check which objects were asked and
  // with which flags.
  draw_asks.push_back({self, long(a2), long(a3), long(a4)});
  return self;
}
ODC_METHOD(fake_interior) {
  return reinterpret_cast<FakeSurfRec*>(OdcObjectAddress(self))->interior;
}

// Both fake classes use this table. The number 2 in their class records is its length and has to
// change with it.
const OdcSelEntry fake_selectors[] = {{"display", fake_display},
                                      {"getInteriorFlag", fake_interior}};
// A class is a pair of records: this one receives factory messages such as "new" and adds no
// selectors of its own, while the next one describes the objects.
OdcClassRec _FakePatchClassRec = {&_OdcObjectClassRec, &_GeoObjectClassRec, "PlnPatch Factory",
                                  sizeof(OdcObjectRec), nullptr, 0, 0, 0, nullptr};
// The instance size is that of FakeSurfRec, which leaves room for the interior flag behind the
// base fields. The superclass GeoObject supplies the messages the table does not have.
OdcClassRec FakePatchClassRec = {&_FakePatchClassRec, &GeoObjectClassRec, "PlnPatch",
                                 sizeof(FakeSurfRec), fake_selectors, 2, 0, 0, nullptr};
OdcClassRec _FakeGroupClassRec = {&_OdcObjectClassRec, &_GeoObjectClassRec, "Group Factory",
                                  sizeof(OdcObjectRec), nullptr, 0, 0, 0, nullptr};
OdcClassRec FakeGroupClassRec = {&_FakeGroupClassRec, &GeoObjectClassRec, "Group",
                                 sizeof(FakeSurfRec), fake_selectors, 2, 0, 0, nullptr};

// Makes a fake surface or group with three coordinates. The interior flag is written straight into
// the record after creation, since "new" takes only the count, the coordinates and the name.
OdcObject fake(OdcClassRec* cls, int interior = 0) {
  GeoPoint c[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  OdcObject h = static_cast<OdcObject>(
      OdcSendFactoryMsg(cls, "new", 3, OdcPtrArg(c), OdcPtrArg("fake")));
  reinterpret_cast<FakeSurfRec*>(OdcObjectAddress(h))->interior = interior;
  return h;
}

OdcObject container() { return static_cast<OdcObject>(OdcSendFactoryMsg(GeomCompClass, "new")); }

// Copies the container's items in table order, reading the table directly because the kind and
// colour of an item are needed, not just its handle. The copies stay usable when the table
// changes.
std::vector<gcmItem> entries(OdcObject gc) {
  std::vector<gcmItem> out;
  tblHandle t = reinterpret_cast<GeomCompRec*>(OdcObjectAddress(gc))->gcm.itemTBL;
  tblPtr p;
  tblKey k;
  for (tblBoolean ok = tblFIRST(t, &p, &k); ok; ok = tblNEXT(t, &p, &k))
    out.push_back(*static_cast<gcmItem*>(p));
  return out;
}

TEST(QemGeomComp, ValidDataFollowsAddAndDelete) {
  OdcObject gc = container();
  EXPECT_EQ(OdcSendMsg(gc, "validDataExists"), 0);
  auto* empty = OdcPtrResult<OdcObject>(OdcSendMsg(gc, "itemList"));
  // An empty container answers with a list holding only the closing 0, not with a null pointer,
  // and the caller frees that list.
  EXPECT_EQ(empty[0], 0u);
  utl_free(empty);
  OdcObject p = qt::point({1, 1, 1});
  EXPECT_EQ(OdcSendMsg(gc, "addPoint", p), OdcArg(p));
  EXPECT_EQ(OdcSendMsg(gc, "validDataExists"), 1);
  OdcSendMsg(gc, "delete", p);
  EXPECT_EQ(OdcSendMsg(gc, "validDataExists"), 0);
  OdcSendMsg(gc, "delete", p);  // absent: nothing happens
  // Sending a message to the point shows that "delete" only took it out of the container. From
  // then on the test has to free it, as the container's own "free" no longer reaches it.
  EXPECT_EQ(OdcSendMsg(p, "isKindOf", OdcPtrArg(PointClass)), 1);  // not freed
  OdcSendMsg(p, "free");
  OdcSendMsg(gc, "free");
}

TEST(QemGeomComp, AddFindsTheKindByClass) {
  OdcObject gc = container();
  GeoPoint a = {0, 0, 0}, b = {1, 0, 0}, c = {0, 1, 0};
  OdcObject plane = static_cast<OdcObject>(OdcSendFactoryMsg(
      PlaneClass, "new", OdcPtrArg(&a), OdcPtrArg(&b), OdcPtrArg(&c), OdcPtrArg("pl")));
  GeoPoint coefs[2] = {{0, 0, 0}, {1, 0, 0}};
  OdcObject poly = static_cast<OdcObject>(
      OdcSendFactoryMsg(PolyCrvClass, "newFromCoefs", 1, OdcPtrArg(coefs), OdcPtrArg("q")));
  OdcObject arc = static_cast<OdcObject>(OdcSendFactoryMsg(
      ArcCrvClass, "new", OdcPtrArg(&b), OdcPtrArg(&c), OdcPtrArg(&a), OdcPtrArg("arc")));
  // Pairs each object with the kind "add" should find. The six accepted ones come first, so their
  // places here match the places in the table; a new accepted case has to go before the plane.
  struct Case {
    OdcObject obj;
    int kind;  // 0: not added
  } cases[] = {{qt::point({0, 0, 0}), GCM_POINT},     {qt::line(a, b), GCM_CURVE},
               {qt::spline({a, b, c}), GCM_CURVE},    {arc, GCM_CURVE},
               {fake(&FakePatchClassRec), GCM_SURFACE}, {fake(&FakeGroupClassRec), GCM_GROUP},
               {plane, 0},                             {poly, 0}};
  for (const Case& k : cases)
    EXPECT_EQ(OdcSendMsg(gc, "add", k.obj), k.kind ? OdcArg(k.obj) : 0);
  // The plane and the polynomial curve were refused with 0 and left no item behind, so six of the
  // eight remain, in the order they were added.
  std::vector<gcmItem> in = entries(gc);
  ASSERT_EQ(in.size(), 6u);
  const GeomCompPart& g = reinterpret_cast<GeomCompRec*>(OdcObjectAddress(gc))->gcm;
  for (std::size_t i = 0; i < 6; i++) {
    EXPECT_EQ(in[i].obj, cases[i].obj);
    EXPECT_EQ(in[i].obj_type, cases[i].kind);
    // No colour was set on the items themselves; the group item below carries the container's
    // group colour.
    EXPECT_EQ(in[i].color_set, 0);
  }
  EXPECT_FLOAT_EQ(in[5].color.green, g.group_color.green);
  EXPECT_FLOAT_EQ(in[5].color.blue, g.group_color.blue);
  OdcSendMsg(gc, "free");  // frees the six items
  // Refused objects were never taken over by the container, so the test frees them.
  OdcSendMsg(plane, "free");
  OdcSendMsg(poly, "free");
}

TEST(QemGeomComp, HitTestTakesTheNearestAndTiesGoToTheLaterItem) {
  OdcObject gc = container();
  // The ray from (0,0,10) to (0,0,-10) meets z = 0 at t = 0.5, z = 5 at 0.25.
  OdcObject a = qt::line({-1, 0, 0}, {1, 0, 0}, "a");
  OdcObject b = qt::line({0, -1, 0}, {0, 1, 0}, "b");
  // The ray meets this line at t = 0.75, behind the other two, which tie at 0.5. Line b was added
  // after a and therefore wins the tie.
  OdcObject far = qt::line({-1, 0, -5}, {1, 0, -5}, "far");
  for (OdcObject o : {a, b, far}) OdcSendMsg(gc, "addCurve", o);
  // Here the second triple is the end of the ray, not a direction: z = 10 - 20t, which is 0 at t =
  // 0.5.
  TdgPickVector tpv = {{0, 0, 10}, {0, 0, -10}, 0.01f, 0.01f};
  OdcObject hit = 0;
  float t = -1;
  ASSERT_EQ(OdcSendMsg(gc, "hitTest", GCM_BIT_CURVES, OdcPtrArg(&tpv), OdcPtrArg(&hit),
                       OdcPtrArg(&t)),
            1);
  EXPECT_EQ(hit, b);
  EXPECT_FLOAT_EQ(t, 0.5f);
  // Points only: nothing of that kind.
  EXPECT_EQ(OdcSendMsg(gc, "hitTest", GCM_BIT_POINTS, OdcPtrArg(&tpv), OdcPtrArg(&hit),
                       OdcPtrArg(&t)),
            0);
  OdcSendMsg(gc, "free");
}

TEST(QemGeomComp, HitCentroidStepsPastTheSkippedItem) {
  OdcObject gc = container();
  OdcObject p = qt::point({0, 0, 0}), q = qt::point({0, 0, 2});
  OdcSendMsg(gc, "addPoint", p);
  TdgPickVector tpv = {{0, 0, 10}, {0, 0, -10}, 0.01f, 0.01f};
  // The handle is both input and output: it goes in as the item to step past and comes back as the
  // item found. Starting with 0 skips nothing.
  OdcObject hit = 0;
  float t = -1;
  EXPECT_EQ(OdcSendMsg(gc, "hitCentroid", GCM_BIT_POINTS, OdcPtrArg(&tpv), OdcPtrArg(&hit),
                       OdcPtrArg(&t)),
            1);
  EXPECT_EQ(hit, p);
  // Now hit holds p, the only point, so once it is skipped there is nothing left to find.
  EXPECT_EQ(OdcSendMsg(gc, "hitCentroid", GCM_BIT_POINTS, OdcPtrArg(&tpv), OdcPtrArg(&hit),
                       OdcPtrArg(&t)),
            0);
  OdcSendMsg(gc, "addPoint", q);
  EXPECT_EQ(OdcSendMsg(gc, "hitCentroid", GCM_BIT_POINTS, OdcPtrArg(&tpv), OdcPtrArg(&hit),
                       OdcPtrArg(&t)),
            1);
  EXPECT_EQ(hit, q);
  // The point q at z = 2 is met at (10 - 2) / 20 = 0.4.
  EXPECT_FLOAT_EQ(t, 0.4f);
  OdcSendMsg(gc, "free");
}

// Gives the eight corners, the four at zf before the four at zb, each four running round the
// rectangle in the same order, so corners k and k + 4 differ only in z. The parameters name zb
// before zf, the other way round from the corners.
GeoPickBoxRec box(float x0, float x1, float y0, float y1, float zb, float zf) {
  return {{x0, y0, zf}, {x1, y0, zf}, {x1, y1, zf}, {x0, y1, zf},
          {x0, y0, zb}, {x1, y0, zb}, {x1, y1, zb}, {x0, y1, zb}};
}

TEST(QemGeomComp, HitBoxListsTheItemsInsideInOneSharedList) {
  OdcObject gc = container();
  OdcObject p = qt::point({0.5f, 0.5f, 0.5f}), q = qt::point({5, 5, 5});
  OdcObject l = qt::line({0.1f, 0.1f, 0.1f}, {0.9f, 0.9f, 0.9f});
  OdcSendMsg(gc, "addPoint", p);
  OdcSendMsg(gc, "addPoint", q);
  OdcSendMsg(gc, "addCurve", l);
  // The first box lies beyond all items. The unit box holds p and the whole line but not q.
  GeoPickBoxRec none = box(10, 11, 10, 11, 10, 11), unit = box(0, 1, 0, 1, 0, 1);
  // Unlike the result of "itemList", this list is not freed by the caller. It is shared between
  // calls, so read it before asking again.
  auto* first = OdcPtrResult<OdcObject>(
      OdcSendMsg(gc, "hitBox", GCM_BIT_POINTS | GCM_BIT_CURVES, OdcPtrArg(&none), 0));
  EXPECT_EQ(first[0], 0u);
  auto* second = OdcPtrResult<OdcObject>(
      OdcSendMsg(gc, "hitBox", GCM_BIT_POINTS | GCM_BIT_CURVES, OdcPtrArg(&unit), 0));
  // The hits come in the order the items were added, closed by a 0.
  EXPECT_EQ(second[0], p);
  EXPECT_EQ(second[1], l);
  EXPECT_EQ(second[2], 0u);
  // Many hits grow the list past its first ten entries.
  std::vector<OdcObject> many;
  for (int i = 0; i < 25; i++) {
    // The x values run from 0 to 0.24. The first point lies on a face of the unit box and counts
    // as inside.
    many.push_back(qt::point({0.01f * i, 0.5f, 0.5f}));
    OdcSendMsg(gc, "addPoint", many.back());
  }
  auto* all = OdcPtrResult<OdcObject>(
      OdcSendMsg(gc, "hitBox", GCM_BIT_POINTS, OdcPtrArg(&unit), 0));
  int n = 0;
  while (all[n]) n++;
  // The 25 new points and p; q lies outside, and the line is not asked for by this mask.
  EXPECT_EQ(n, 26);
  OdcSendMsg(gc, "free");
}

TEST(QemGeomComp, DisplayOfNormalsSendsSurfacesOnly) {
  OdcObject gc = container();
  OdcObject s = fake(&FakePatchClassRec), g = fake(&FakeGroupClassRec);
  OdcSendMsg(gc, "addPoint", qt::point({0, 0, 0}));
  OdcSendMsg(gc, "addSurface", s);
  OdcSendMsg(gc, "addCurve", qt::line({0, 0, 0}, {1, 0, 0}));
  OdcSendMsg(gc, "addGroup", g);
  kt::RecWindow win;
  // Requests noted by an earlier test would otherwise be counted here.
  draw_asks.clear();
  OdcSendMsg(gc, "display", GCM_BIT_NORMALS, win.handle);
  // Only the surface is asked to draw, with the normals flag on and the surface flag off; the
  // point, the curve and the group are passed over.
  ASSERT_EQ(draw_asks.size(), 1u);
  EXPECT_EQ(draw_asks[0].obj, s);
  EXPECT_EQ(draw_asks[0].surface, 0);
  EXPECT_EQ(draw_asks[0].norms, 1);
  EXPECT_EQ(draw_asks[0].type, 0);
  EXPECT_TRUE(win.of("addPoints").empty());
  EXPECT_TRUE(win.of("addVectors").empty());
  std::vector<std::string> expect = {"startBatch", "openSeg",  "setPointFactor", "setVectorColor",
                                     "closeSeg",   "onSeg",    "releaseBatch"};
  EXPECT_EQ(win.selectors(), expect);
  // The first display has no segment yet and passes -1. The number it then gets, 1, is kept in the
  // container for the next display.
  EXPECT_EQ(win.of("openSeg")[0].ints[0], -1);
  EXPECT_EQ(win.of("onSeg")[0].ints[0], 1);
  // The second display reopens the same segment.
  OdcSendMsg(gc, "display", GCM_BIT_NORMALS, win.handle);
  EXPECT_EQ(win.of("openSeg")[1].ints[0], 1);
  OdcSendMsg(gc, "free");
}

TEST(QemGeomComp, DisplayChangesTheColourOnlyBetweenKinds) {
  OdcObject gc = container();
  // Three points, one curve and three surfaces give seven items but only four colours: a run of
  // one kind shares a colour, and surfaces change theirs with the interior flag. The order of
  // adding therefore matters to the count below.
  for (int i = 0; i < 3; i++) OdcSendMsg(gc, "addPoint", qt::point({float(i), 0, 0}));
  OdcSendMsg(gc, "addCurve", qt::line({0, 0, 0}, {1, 0, 0}));
  OdcSendMsg(gc, "addSurface", fake(&FakePatchClassRec, 0));
  OdcSendMsg(gc, "addSurface", fake(&FakePatchClassRec, 1));
  OdcSendMsg(gc, "addSurface", fake(&FakePatchClassRec, 1));
  OdcSendMsg(gc, "setSurfaceType", 1);
  kt::RecWindow win;
  draw_asks.clear();
  OdcSendMsg(gc, "display", GCM_BIT_POINTS | GCM_BIT_CURVES | GCM_BIT_SURFACES, win.handle);
  std::vector<kt::WinCall> colours = win.of("setVectorColor");
  ASSERT_EQ(colours.size(), 4u);
  std::vector<std::vector<float>> expect = {
      {0.95f, 0.6f, 0.0f}, {0.8f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.8f}, {0.6f, 0.6f, 0.3f}};
  for (std::size_t i = 0; i < 4; i++) EXPECT_EQ(colours[i].floats, expect[i]);
  EXPECT_EQ(win.of("addPoints").size(), 3u);
  ASSERT_EQ(draw_asks.size(), 3u);
  // The surfaces bit sets the surface flag, the absent normals bit leaves norms at 0, and the type
  // is the value given to "setSurfaceType".
  EXPECT_EQ(draw_asks[0].surface, 1);
  EXPECT_EQ(draw_asks[0].norms, 0);
  EXPECT_EQ(draw_asks[0].type, 1);
  OdcSendMsg(gc, "free");
}

TEST(QemGeomComp, SetDispScaleFitsTheViewToTheItems) {
  // The centre is the middle of the bounding box and the size is half its longest side: extents 2,
  // 4, 2 give 2. A single point has no extent but still gets a size above zero, here 4.
  struct Case {
    std::vector<GeoPoint> pts;
    GeoPoint centre;
    float size;
  } cases[] = {{{{2, 3, 4}}, {2, 3, 4}, 4.0f},
               {{{0, 0, 0}, {4, 2, 1}}, {2, 1, 0.5f}, 2.0f},
               {{{-1, -1, -1}, {1, 3, 1}}, {0, 1, 0}, 2.0f}};
  for (const Case& k : cases) {
    OdcObject gc = container();
    for (GeoPoint p : k.pts) OdcSendMsg(gc, "addPoint", qt::point(p));
    kt::RecWindow win;
    OdcSendMsg(gc, "setDispScale", win.handle);
    std::vector<kt::WinCall> views = win.of("resetView");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(qt::near(views[0].pts[0], k.centre));
    EXPECT_FLOAT_EQ(views[0].floats[0], k.size);
    EXPECT_FLOAT_EQ(views[0].floats[1], 35.0f);
    OdcSendMsg(gc, "free");
  }
  // An empty container leaves the view alone.
  OdcObject gc = container();
  kt::RecWindow win;
  OdcSendMsg(gc, "setDispScale", win.handle);
  EXPECT_TRUE(win.calls.empty());
  OdcSendMsg(gc, "free");
}

TEST(QemGeomComp, ForAllSendsTheSelectorToEveryItemInOrder) {
  OdcObject gc = container();
  OdcSendMsg(gc, "addPoint", qt::point({1, 2, 3}, "a"));
  OdcSendMsg(gc, "addPoint", qt::point({4, 5, 6}, "b"));
  // The arguments after the selector name go along to each item, so both points write to the same
  // file, one line each in the order added.
  std::string out =
      qt::written([&](FILE* f) { OdcSendMsg(gc, "forAll", OdcPtrArg("scriptPts"), OdcPtrArg(f)); });
  EXPECT_EQ(out, "               1                2                3\n"
                 "               4                5                6\n");
  OdcSendMsg(gc, "free");
}

}  // namespace
