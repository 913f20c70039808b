// The selection buffer's bookkeeping and the object kinds it counts by.
#include <gtest/gtest.h>

#include "Utl/utl_mem.h"
#include "qem/Gobj/group.h"
#include "qem/Gobj/line.h"
#include "qem/Gobj/point.h"
#include "qem/Gobj/polycrv.h"
#include "qem/Gobj/splcrv.h"
#include "qem/Gobj/splpatch.h"
#include "qem/Main/qemclassify.h"
#include "qem/Main/qemselect.h"

namespace {

// Owns the selection buffer and its array of handles, but not the objects selected; each test
// frees those itself.
struct Buffer {
  SelectInfo s = QemSelectInit();
  ~Buffer() {
    utl_free(s->selected);
    utl_free(s);
  }
};

OdcObject point(float x) {
  GeoPoint p = {x, 0, 0};
  return static_cast<OdcObject>(OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(&p), OdcPtrArg("p")));
}

TEST(QemSelect, KindsByClass) {
  GeoPoint a = {0, 0, 0}, b = {1, 0, 0};
  GeoPoint g[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  GeoPoint three[3] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  GeoPoint coefs[2] = {{0, 0, 0}, {1, 0, 0}};
  // Lines and splines share kind 2, while a polynomial curve gets kind 0, just like a null object.
  struct Case {
    const char* what;
    OdcObject obj;
    int kind;
  } cases[] = {
      {"point", point(0), 1},
      {"line", OdcObject(OdcSendFactoryMsg(LineClass, "new", OdcPtrArg(&a), OdcPtrArg(&b),
                                           OdcPtrArg("l"))),
       2},
      {"spline", OdcObject(OdcSendFactoryMsg(SplCrvClass, "new", 3, OdcPtrArg(three), OdcPtrArg("c"))),
       2},
      {"spline patch",
       OdcObject(OdcSendFactoryMsg(SplPatchClass, "new", 2, 2, OdcPtrArg(g), OdcPtrArg("s"))), 3},
      {"group", OdcObject(OdcSendFactoryMsg(GroupClass, "new")), 4},
      {"polynomial curve",
       OdcObject(OdcSendFactoryMsg(PolyCrvClass, "newFromCoefs", 1, OdcPtrArg(coefs), OdcPtrArg("pc"))),
       0},
      {"no object", 0, 0},
  };
  Buffer buf;
  // Indexed by kind, with slot 0 for the objects that no counter takes. The kinds 1 to 4 come to 1
  // + 2 + 1 + 1 = 5, and the two of kind 0 make up the 7 selected.
  int counted[5] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(QemClassify(c.obj), c.kind);
    QemSelectAdd(buf.s, c.obj);
    ++counted[c.kind];
  }
  int n[4];
  QemSelectGetNumbers(buf.s, &n[0], &n[1], &n[2], &n[3]);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(n[k - 1], counted[k]) << k;
  EXPECT_EQ(buf.s->num_selected, 7);  // kind 0 is selected but counted nowhere
  for (const Case& c : cases)
    if (c.obj) OdcSendMsg(c.obj, "free");
}

TEST(QemSelect, GrowsByTenAndClearsCountsOnly) {
  Buffer buf;
  EXPECT_EQ(buf.s->num_alloced, 10);
  EXPECT_EQ(buf.s->select_model, -1);
  EXPECT_EQ(buf.s->segment, -1);
  // One more than the initial room for 10, so the last add has to enlarge the array to 20.
  OdcObject pts[11];
  for (int i = 0; i < 11; ++i) {
    pts[i] = point(float(i));
    QemSelectAdd(buf.s, pts[i]);
  }
  EXPECT_EQ(buf.s->num_alloced, 20);
  OdcObject* list = nullptr;
  ASSERT_EQ(QemSelectGet(buf.s, &list), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(list[i], pts[i]);
  // QemSelectAdd stores pts[0] a second time and counts it again, giving 12. QemSelectAddOnlyOnce
  // finds pts[1] in the list and changes nothing, so both counters stay at 12.
  QemSelectAdd(buf.s, pts[0]);  // no test for objects already selected
  QemSelectAddOnlyOnce(buf.s, pts[1]);
  EXPECT_EQ(buf.s->num_selected, 12);
  EXPECT_EQ(buf.s->num_point, 12);
  buf.s->select_model = 3;
  QemSelectClear(buf.s);
  EXPECT_EQ(buf.s->num_selected, 0);
  EXPECT_EQ(buf.s->num_point, 0);
  EXPECT_EQ(buf.s->select_model, 3);
  EXPECT_EQ(buf.s->num_alloced, 20);
  // After the clear pts[1] is no longer found, though the array keeps its room, so the first call
  // adds it and the second does not.
  QemSelectAddOnlyOnce(buf.s, pts[1]);
  QemSelectAddOnlyOnce(buf.s, pts[1]);
  EXPECT_EQ(buf.s->num_selected, 1);
  // a buffer not yet made takes nothing
  QemSelectAdd(nullptr, pts[2]);
  QemSelectAddOnlyOnce(nullptr, pts[2]);
  EXPECT_EQ(QemSelectGet(nullptr, &list), 0);
  // Clearing the selection did not free the points, so each handle is still valid here and is
  // freed once.
  for (OdcObject p : pts) OdcSendMsg(p, "free");
}

}  // namespace
