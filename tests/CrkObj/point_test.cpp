/*
 * Drives a Point object through the Odc message interface: creation, script output, location,
 * display and the behaviour inherited from its parent. Display is observed through a small
 * hand-built Odc class whose "addPoints" method stores what it receives. Objects are handles
 * turned into addresses by OdcObjectAddress, and the tests free what they create.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "CrkObj/Point.h"

namespace {

// A display object that records what "addPoints" hands it.
struct DispRec {
  OdcClassRec* class_;
  int count;
  GeoPoint first;
};

ODC_METHOD(disp_add_points) {
  auto* d = reinterpret_cast<DispRec*>(OdcObjectAddress(self));
  d->count = int(a1);
  // Copies the first point by value, so the later check does not depend on the sender's array.
  d->first = OdcPtrResult<GeoPoint>(a2)[0];
  return self;
}

const OdcSelEntry disp_selectors[] = {{"addPoints", disp_add_points}};
OdcClassRec _DispClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec, "Disp Factory",
                             sizeof(OdcObjectRec), nullptr, 0, 0, 0, nullptr};
// The instance size must be that of DispRec, and the count 1 must match the length of
// disp_selectors.
OdcClassRec DispClassRec = {&_DispClassRec, &OdcObjectClassRec, "Disp", sizeof(DispRec),
                            disp_selectors, 1, 0, 0, nullptr};

OdcObject new_point(const GeoPoint* at, const char* name) {
  return static_cast<OdcObject>(
      OdcSendFactoryMsg(PointClass, "new", OdcPtrArg(at), OdcPtrArg(name)));
}

TEST(Point, ScriptLocationAndDisplay) {
  const GeoPoint at = {1.0f, 2.5f, -3.0f};
  OdcObject p = new_point(&at, "P1");
  ASSERT_NE(p, 0u);

  char buf[128] = {};
  // One byte is held back so that the zeroed buffer stays terminated however much is written.
  FILE* f = fmemopen(buf, sizeof buf - 1, "w");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(OdcSendMsg(p, "script", OdcPtrArg(f)), OdcReturnVal(p));
  std::fclose(f);
  EXPECT_STREQ(buf, "define point P1 = { 1 2.5 -3 }\n");

  // The 9s show that "location" really writes all three coordinates.
  GeoPoint got = {9, 9, 9};
  OdcSendMsg(p, "location", OdcPtrArg(&got));
  EXPECT_EQ(got.x, 1.0f);
  EXPECT_EQ(got.y, 2.5f);
  EXPECT_EQ(got.z, -3.0f);

  OdcObject disp = static_cast<OdcObject>(OdcSendFactoryMsg(&DispClassRec, "new"));
  EXPECT_EQ(OdcSendMsg(p, "display", disp), OdcReturnVal(p));
  auto* d = reinterpret_cast<DispRec*>(OdcObjectAddress(disp));
  EXPECT_EQ(d->count, 1);
  EXPECT_EQ(d->first.y, 2.5f);

  // GeoObject's behaviour is inherited.
  EXPECT_STREQ(OdcPtrResult<const char>(OdcSendMsg(p, "name")), "P1");
  const GeoPoint shift = {1, 1, 1};
  OdcSendMsg(p, "translate", OdcPtrArg(&shift));
  OdcSendMsg(p, "location", OdcPtrArg(&got));
  EXPECT_EQ(got.z, -2.0f);
  EXPECT_EQ(*OdcPtrResult<unsigned>(OdcSendMsg(p, "&num_c")), 1u);
  EXPECT_EQ(*OdcPtrResult<int>(OdcSendMsg(p, "&empty")), 0);
  OdcSendMsg(disp, "free");
  OdcSendMsg(p, "free");
  // A freed handle resolves to null, so a stale one can be recognised.
  EXPECT_EQ(OdcObjectAddress(p), nullptr);
}

TEST(Point, NullCoordinateIsTheOrigin) {
  OdcObject p = new_point(nullptr, "O");
  GeoPoint got = {9, 9, 9};
  OdcSendMsg(p, "location", OdcPtrArg(&got));
  EXPECT_EQ(got.x, 0.0f);
  EXPECT_EQ(got.y, 0.0f);
  EXPECT_EQ(got.z, 0.0f);
  OdcSendMsg(p, "free");
}

}  // namespace
