// The GeoObject class, with a line class answering "tangent" and
// "getReference" as the axis of "rotateAxis", and a subclass adding an item.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Geo/geo_object.h"

namespace {

// A straight line through two points.
struct TestLineRec {
  OdcClassRec* class_;
  GeoPoint p0, p1;
  // Starts at -1 in make_line, so a later 0 proves that "tangent" was really sent, and with
  // parameter 0.
  float par_seen;  // the parameter "tangent" was asked at
};

// Resolves the handle afresh on each use. A freed handle resolves to null, so this must only be
// used on a live line.
TestLineRec* line_rec(OdcObject h) { return reinterpret_cast<TestLineRec*>(OdcObjectAddress(h)); }

// Takes a pointer to the parameter in a1 and writes the direction through a2. A straight line has
// the same tangent everywhere, so the parameter is only recorded.
ODC_METHOD(line_tangent) {
  TestLineRec* l = line_rec(self);
  l->par_seen = *OdcPtrResult<float>(a1);
  GeoPoint d = {l->p1.x - l->p0.x, l->p1.y - l->p0.y, l->p1.z - l->p0.z};
  // Normalising makes the tangent independent of how far apart the points are: (0,0,0) to (0,0,5)
  // answers (0,0,1).
  GeoVecNormalize(&d, OdcPtrResult<GeoPoint>(a2));
  return self;
}

ODC_METHOD(line_get_reference) {
  *OdcPtrResult<GeoPoint>(a1) = line_rec(self)->p0;
  return self;
}

const OdcSelEntry line_selectors[] = {{"tangent", line_tangent},
                                      {"getReference", line_get_reference}};
// A class needs two records: this factory record, which receives "new", and the instance record
// below, whose first field points back here. The factory adds no selectors and inherits "new".
OdcClassRec _TestLineClassRec = {&_OdcObjectClassRec, &_OdcObjectClassRec, "TestLine Factory",
                                 sizeof(OdcObjectRec), nullptr, 0, 0, 0, nullptr};
// The 2 is the length of line_selectors and has to grow with it. The instance size must be that of
// TestLineRec, or the writes in make_line would run past the allocation.
OdcClassRec TestLineClassRec = {&_TestLineClassRec, &OdcObjectClassRec, "TestLine",
                                sizeof(TestLineRec), line_selectors, 2, 0, 0, nullptr};

// The inherited "new" knows nothing of the line's fields, so they are filled in here through the
// handle.
OdcObject make_line(GeoPoint p0, GeoPoint p1) {
  OdcObject h = static_cast<OdcObject>(OdcSendFactoryMsg(&TestLineClassRec, "new"));
  line_rec(h)->p0 = p0;
  line_rec(h)->p1 = p1;
  line_rec(h)->par_seen = -1.0f;
  return h;
}

// A GeoObject with one more item.
struct TaggedRec {
  // The base record has to come first: part() and the inherited methods view a tagged instance as
  // a plain GeoObjectRec.
  GeoObjectRec geo;
  int tag;
};
// Declared ahead of its definition because tagged_new names it, while the record itself needs the
// selector table that holds tagged_new.
extern OdcClassRec _TaggedClassRec;
ODC_METHOD(tagged_new) {
  // The super send names the class that defines this method, so the lookup starts above it.
  // Starting from the receiver's own class would find tagged_new again and recurse without end.
  OdcObject h = static_cast<OdcObject>(OdcSendSuper(self, &_TaggedClassRec, "new", a1, a2, a3));
  reinterpret_cast<TaggedRec*>(OdcObjectAddress(h))->tag = 7;
  return h;
}
const OdcSelEntry tagged_factory_selectors[] = {{"new", tagged_new}};
// Publishing the item by name and offset is what lets the message "&tag" answer the field's
// address without a method written for it.
const OdcInstItem tagged_items[] = {{"tag", offsetof(TaggedRec, tag)}};
OdcClassRec _TaggedClassRec = {&_OdcObjectClassRec, &_GeoObjectClassRec, "Tagged Factory",
                               sizeof(OdcObjectRec), tagged_factory_selectors, 1, 0, 0, nullptr};
OdcClassRec TaggedClassRec = {&_TaggedClassRec, &GeoObjectClassRec, "Tagged", sizeof(TaggedRec),
                              nullptr, 0, 0, 1, tagged_items};

OdcObject make_geo(std::vector<GeoPoint> pts, const char* name = "geo",
                   OdcClassRec* cls = GeoObjectClass) {
  // An empty list goes out as count 0 with an explicit null, since data() of an empty vector need
  // not be null.
  return static_cast<OdcObject>(OdcSendFactoryMsg(cls, "new", OdcArg(pts.size()),
                                                  OdcPtrArg(pts.empty() ? nullptr : pts.data()),
                                                  OdcPtrArg(name)));
}

// The pointer reaches into the live instance, so tests can read the fields directly; it must not
// be used after "free".
GeoObjectPart* part(OdcObject h) {
  return &reinterpret_cast<GeoObjectRec*>(OdcObjectAddress(h))->geo_object;
}

std::string printed(OdcObject h) {
  char* buf = nullptr;
  std::size_t len = 0;
  // The memory stream stands in for a file, so the printed text can be compared exactly.
  FILE* f = open_memstream(&buf, &len);
  OdcSendMsg(h, "printCoords", OdcPtrArg(f));
  // Closing the stream flushes it and makes buf and len final, so it has to come before the string
  // is built. The buffer then belongs to the caller, hence the free.
  std::fclose(f);
  std::string out(buf, len);
  std::free(buf);
  return out;
}

void expect_point(const GeoPoint& got, const GeoPoint& want, float tol = 1e-6f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST(GeoObject, NewCopiesPointsAndName) {
  std::vector<GeoPoint> pts = {{1, 2, 3}, {4, 5, 6}};
  char name[] = "bracket";
  OdcObject h = make_geo(pts, name);
  // The caller's array and string are changed after creation; an object that had kept the pointers
  // would now show 99 and "Xracket".
  pts[0].x = 99;
  name[0] = 'X';
  GeoObjectPart* g = part(h);
  ASSERT_EQ(g->num_c, 2u);
  expect_point(g->coords[0], {1, 2, 3});
  expect_point(g->coords[1], {4, 5, 6});
  EXPECT_STREQ(OdcPtrResult<char>(OdcSendMsg(h, "name")), "bracket");
  EXPECT_EQ(OdcPtrResult<char>(OdcSendMsg(h, "name")), g->name);  // its own string
  EXPECT_EQ(OdcPtrResult<void>(OdcSendMsg(h, "&num_c")), &g->num_c);

  // Without points given: points at the origin.
  OdcObject z = static_cast<OdcObject>(
      OdcSendFactoryMsg(GeoObjectClass, "new", 3, 0, OdcPtrArg("zeros")));
  ASSERT_EQ(part(z)->num_c, 3u);
  for (unsigned i = 0; i < 3; i++) expect_point(part(z)->coords[i], {0, 0, 0}, 0);
  EXPECT_EQ(OdcSendMsg(z, "isKindOf", OdcPtrArg(OdcObjectClass)), 1);
}

// The tolerance is 1e-4 of the distance between the first two points: (0,0,0) to (3,4,0) is 5 long
// and gives 5e-4. With fewer than two points it is written as 0.
TEST(GeoObject, Tolerance) {
  struct Case {
    std::vector<GeoPoint> pts;
    float tol;
  } cases[] = {
      {{}, 0.0f},
      {{{3, 4, 0}}, 0.0f},
      {{{0, 0, 0}, {3, 4, 0}}, 5.0e-4f},
      {{{1, 1, 1}, {1, 1, 11}, {100, 0, 0}}, 1.0e-3f},  // first two points only
  };
  for (const Case& k : cases) {
    float tol = -1.0f;
    OdcObject h = make_geo(k.pts);
    EXPECT_EQ(OdcSendMsg(h, "tolerance", OdcPtrArg(&tol)), h);
    EXPECT_FLOAT_EQ(tol, k.tol) << k.pts.size() << " points";
  }
}

// Entries are separated by a comma and newline, with no comma after the last one. Numbers take the
// short general form, so 1e6 prints as 1e+06.
TEST(GeoObject, PrintCoords) {
  EXPECT_EQ(printed(make_geo({{0, 0, 0}, {3, 4, 0}})), "\t{ 0, 0, 0 },\n\t{ 3, 4, 0 }\n");
  EXPECT_EQ(printed(make_geo({{1.5f, -2, 1e6f}})), "\t{ 1.5, -2, 1e+06 }\n");
  EXPECT_EQ(printed(make_geo({})), "");
}

// The moved points are (2,-1,4), (-3,6,1) and (3,3,-5). The bounds are taken per coordinate, so
// neither corner has to be one of the points.
TEST(GeoObject, TranslateAndBounds) {
  OdcObject h = make_geo({{1, -2, 3}, {-4, 5, 0}, {2, 2, -6}});
  GeoPoint trans = {1, 1, 1};
  EXPECT_EQ(OdcSendMsg(h, "translate", OdcPtrArg(&trans)), h);
  GeoPoint hi, lo;
  EXPECT_EQ(OdcSendMsg(h, "maxAndMin", OdcPtrArg(&hi), OdcPtrArg(&lo)), h);
  expect_point(hi, {3, 6, 4}, 0);
  expect_point(lo, {-3, -1, -5}, 0);

  // No points: the bounds are left as they were.
  GeoPoint keep_hi = {7, 7, 7}, keep_lo = {8, 8, 8};
  OdcSendMsg(make_geo({}), "maxAndMin", OdcPtrArg(&keep_hi), OdcPtrArg(&keep_lo));
  expect_point(keep_hi, {7, 7, 7}, 0);
  expect_point(keep_lo, {8, 8, 8}, 0);
}

TEST(GeoObject, RotateOnlyPrintsANotice) {
  OdcObject h = make_geo({{1, 2, 3}});
  float rot = 1.0f;
  testing::internal::CaptureStdout();
  EXPECT_EQ(OdcSendMsg(h, "rotate", OdcPtrArg(&rot)), h);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "not implemented yet\n");
  expect_point(part(h)->coords[0], {1, 2, 3}, 0);
}

// The object asks the axis for its tangent and reference point and turns its own points by the
// angle in radians, following the right-hand rule. On the shifted axis, (2,1,5) lies at offset
// (1,0) from (1,1); half a turn makes that (-1,0), hence (0,1,5).
TEST(GeoObject, RotateAxisAboutALineObject) {
  const float pi = static_cast<float>(M_PI);
  // Component of the unit vector along (1,1,1). A third of a turn about it carries the x axis onto
  // the y axis.
  const float s3 = 1.0f / std::sqrt(3.0f);
  struct Case {
    const char* what;
    GeoPoint p0, p1;  // the axis line
    float angle;
    GeoPoint in, out;
  } cases[] = {
      {"z axis, quarter turn", {0, 0, 0}, {0, 0, 5}, pi / 2, {1, 0, 0}, {0, 1, 0}},
      {"z axis, backwards", {0, 0, 0}, {0, 0, 5}, -pi / 2, {1, 0, 0}, {0, -1, 0}},
      {"x axis", {0, 0, 0}, {2, 0, 0}, pi / 2, {0, 1, 0}, {0, 0, 1}},
      {"y axis", {0, 0, 0}, {0, 3, 0}, pi / 2, {0, 0, 1}, {1, 0, 0}},
      {"shifted axis, half turn", {1, 1, 0}, {1, 1, 1}, pi, {2, 1, 5}, {0, 1, 5}},
      {"diagonal, a third", {0, 0, 0}, {s3, s3, s3}, 2 * pi / 3, {1, 0, 0}, {0, 1, 0}},
      {"point on the axis", {1, 2, 3}, {2, 2, 3}, 1.0f, {5, 2, 3}, {5, 2, 3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    OdcObject line = make_line(k.p0, k.p1);
    // The axis's own reference point is added as a second point: its offset is zero, so no angle
    // may move it.
    OdcObject h = make_geo({k.in, k.p0});
    float angle = k.angle;
    EXPECT_EQ(OdcSendMsg(h, "rotateAxis", line, OdcPtrArg(&angle)), h);
    expect_point(part(h)->coords[0], k.out, 1e-5f);
    expect_point(part(h)->coords[1], k.p0, 1e-5f);  // the reference point stays
    EXPECT_EQ(line_rec(line)->par_seen, 0.0f);
  }
}

// An axis that cannot answer as a line makes the method return 0 instead of the object. Three
// kinds are tried: an object without the line methods, a freed handle and the null handle.
TEST(GeoObject, RotateAxisWithoutALineLeavesThePoints) {
  OdcObject h = make_geo({{1, 0, 0}});
  float angle = 1.0f;
  OdcObject not_a_line = static_cast<OdcObject>(OdcSendFactoryMsg(OdcObjectClass, "new"));
  OdcObject freed = make_line({0, 0, 0}, {0, 0, 1});
  OdcSendMsg(freed, "free");
  for (OdcObject axis : {not_a_line, freed, OdcObject(0)}) {
    EXPECT_EQ(OdcSendMsg(h, "rotateAxis", axis, OdcPtrArg(&angle)), 0);
    expect_point(part(h)->coords[0], {1, 0, 0}, 0);
  }
}

// The allowed distance grows linearly from tol0 at the near end to tol1 at the far end. With 0 and
// 1 it is 0.5 at x = 5, so 0.4 off hits and 0.6 misses. A distance equal to the limit still hits,
// but no tolerance reaches past either end. The answer t is the fraction along the segment.
TEST(GeoObject, HitTest) {
  // Pick segment from (0,0,0) to (10,0,0).
  struct Case {
    const char* what;
    std::vector<GeoPoint> pts;
    float tol0, tol1;
    int hit;
    float t;
  } cases[] = {
      {"on the segment, no tolerance", {{4, 0, 0}}, 0, 0, 1, 0.4f},
      {"at the far end", {{10, 0, 0}}, 0, 0, 1, 1.0f},
      {"off the segment, no tolerance", {{4, 0.01f, 0}}, 0, 0, 0, 0},
      {"beyond the far end", {{10.5f, 0, 0}}, 5, 5, 0, 0},
      {"before the near end", {{-0.5f, 0, 0}}, 5, 5, 0, 0},
      {"inside the cone", {{5, 0.4f, 0}}, 0, 1, 1, 0.5f},
      {"outside the cone", {{5, 0.6f, 0}}, 0, 1, 0, 0},
      {"cone edge at the far end", {{10, 0, 1}}, 0, 1, 1, 1.0f},
      {"first in storage order wins", {{8, 0, 0}, {2, 0, 0}}, 0, 0, 1, 0.8f},
      {"misses skipped", {{3, 9, 0}, {11, 0, 0}, {6, 0, 0}}, 0, 0, 1, 0.6f},
      {"no points", {}, 1, 1, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GeoPickRec pick = {{{0, 0, 0}, {10, 0, 0}}, {k.tol0, k.tol1}};
    // No hit can give a negative fraction, so this value shows whether t was written.
    float t = -7.0f;
    OdcObject h = make_geo(k.pts);
    EXPECT_EQ(OdcSendMsg(h, "hitTest", OdcPtrArg(&pick), OdcPtrArg(&t)), k.hit);
    EXPECT_FLOAT_EQ(t, k.hit ? k.t : -7.0f);  // untouched on a miss
  }
}

// Moving and then freeing the copy must leave the original's points and name as they were, which
// would fail if the two shared either array.
TEST(GeoObject, DuplicateIsIndependent) {
  OdcObject a = make_geo({{1, 2, 3}, {4, 5, 6}}, "original");
  OdcObject d = static_cast<OdcObject>(OdcSendMsg(a, "duplicate", OdcPtrArg("copy")));
  ASSERT_NE(d, 0u);
  ASSERT_NE(d, a);
  EXPECT_EQ(OdcSendMsg(d, "isMemberOf", OdcPtrArg(GeoObjectClass)), 1);
  EXPECT_STREQ(OdcPtrResult<char>(OdcSendMsg(d, "name")), "copy");
  EXPECT_STREQ(OdcPtrResult<char>(OdcSendMsg(a, "name")), "original");
  ASSERT_EQ(part(d)->num_c, 2u);
  EXPECT_NE(part(d)->coords, part(a)->coords);
  expect_point(part(d)->coords[1], {4, 5, 6}, 0);

  GeoPoint trans = {1, 0, 0};
  OdcSendMsg(d, "translate", OdcPtrArg(&trans));
  expect_point(part(a)->coords[0], {1, 2, 3}, 0);
  // "free" answers 0, and from then on the handle resolves to null instead of to stale memory.
  EXPECT_EQ(OdcSendMsg(d, "free"), 0);
  EXPECT_EQ(OdcObjectAddress(d), nullptr);
  EXPECT_EQ(printed(a), "\t{ 1, 2, 3 },\n\t{ 4, 5, 6 }\n");
  EXPECT_STREQ(OdcPtrResult<char>(OdcSendMsg(a, "name")), "original");
  EXPECT_EQ(OdcSendMsg(a, "free"), 0);
}

// The inherited "new" has to build an instance of the receiving class with that class's size;
// otherwise tag would lie outside the allocation.
TEST(GeoObject, SubclassesGetTheirOwnInstances) {
  OdcObject t = make_geo({{1, 1, 1}}, "tagged", &TaggedClassRec);
  auto* rec = reinterpret_cast<TaggedRec*>(OdcObjectAddress(t));
  EXPECT_EQ(rec->geo.object.class_, &TaggedClassRec);
  EXPECT_EQ(rec->tag, 7);
  EXPECT_EQ(part(t)->num_c, 1u);
  EXPECT_EQ(OdcPtrResult<int>(OdcSendMsg(t, "&tag")), &rec->tag);
  EXPECT_EQ(OdcPtrResult<char*>(OdcSendMsg(t, "&name")), &part(t)->name);
  // A copy keeps the class; the subclass's own items stay zero.
  OdcObject d = static_cast<OdcObject>(OdcSendMsg(t, "duplicate", OdcPtrArg("copy")));
  EXPECT_EQ(OdcSendMsg(d, "isMemberOf", OdcPtrArg(&TaggedClassRec)), 1);
  // The 0 shows that "duplicate" does not pass through tagged_new, which would have set 7. A
  // subclass that needs its items copied has to do so itself.
  EXPECT_EQ(reinterpret_cast<TaggedRec*>(OdcObjectAddress(d))->tag, 0);
  expect_point(part(d)->coords[0], {1, 1, 1}, 0);
  OdcSendMsg(t, "free");
  OdcSendMsg(d, "free");
}

}  // namespace
