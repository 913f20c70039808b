// Groups: walks over nested items, the ASCII and binary records, the
// boundary-surface records and the slot reuse of the item table.
#include <cstring>
#include <string>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Gobj/group.h"
#include "qem/Gobj/plnpatch.h"
#include "qem_testing.h"
#include "support/echo_state.h"

namespace {

// Without a name setName is not sent at all, so the group's script opens with a bare "group start"
// line, as EmptyGroup expects.
OdcObject group(const char* name = nullptr) {
  OdcObject g = static_cast<OdcObject>(OdcSendFactoryMsg(GroupClass, "new"));
  if (name) OdcSendMsg(g, "setName", OdcPtrArg(name));
  return g;
}

OdcObject pln(const std::vector<GeoPoint>& v, const char* name) {
  return static_cast<OdcObject>(OdcSendFactoryMsg(PlnPatchClass, "new", int(v.size()),
                                                  OdcPtrArg(v.data()), OdcPtrArg(name)));
}

// A unit square in the plane of the given z. Two calls with the same z give patches on the same
// corners, which the duplicate search below depends on.
OdcObject square(float z, const char* name) {
  return pln({{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}}, name);
}

// The walks answer through the pointer argument and not through the message result, so one helper
// serves all the numberOf selectors.
int count(OdcObject g, const char* sel) {
  int n = 0;
  OdcSendMsg(g, sel, OdcPtrArg(&n));
  return n;
}

// Frees the handle at scope exit, also when an ASSERT leaves the test early. It is meant for
// handles that no group holds: items added to a group go with that group's free. Copying an Owned
// would send free twice to one handle, so it is built in place with braces.
struct Owned {
  OdcObject h;
  ~Owned() { OdcSendMsg(h, "free"); }
};

TEST(QemGroup, EmptyGroup) {
  Owned g{group()};
  float planes[6][4] = {};
  // An empty group passes the box test with 1, while both ray tests below answer 0.
  EXPECT_EQ(OdcSendMsg(g.h, "hitBox", OdcPtrArg(planes), 0), 1);
  GeoPickRec pick = {{{0, 0, -1}, {0, 0, 1}}, {0.1f, 0.1f}};
  // An odd starting value, so that the check after the two misses shows neither call wrote to t.
  float t = -7.0f;
  EXPECT_EQ(OdcSendMsg(g.h, "hitTest", OdcPtrArg(&pick), OdcPtrArg(&t)), 0);
  EXPECT_EQ(OdcSendMsg(g.h, "hitCentroid", OdcPtrArg(&pick), OdcPtrArg(&t)), 0);
  EXPECT_EQ(t, -7.0f);
  float tol = 0;
  OdcSendMsg(g.h, "tolerance", OdcPtrArg(&tol));
  EXPECT_FLOAT_EQ(tol, 0.01f);
  // The extremes start at different, unlikely values. Both survive, so a caller must set its own
  // starting values before asking an empty group.
  GeoPoint mx = {9, 9, 9}, mn = {8, 8, 8};
  OdcSendMsg(g.h, "maxAndMin", OdcPtrArg(&mx), OdcPtrArg(&mn));
  EXPECT_TRUE(qt::near(mx, {9, 9, 9}));
  EXPECT_TRUE(qt::near(mn, {8, 8, 8}));
  for (const char* sel : {"numberOfObjects", "numberOfSurfaces", "numberOfCurves", "numberOfPoints"})
    EXPECT_EQ(count(g.h, sel), 0) << sel;
  EXPECT_EQ(qt::script(g.h), "group start\ngroup end\n");
  EXPECT_EQ(OdcSendMsg(g.h, "getGroup"), 0);
  // The item list is an array ended by a zero handle, and the caller releases it with utl_free. An
  // empty group still returns an array, holding just the terminator.
  OdcObject* list = OdcPtrResult<OdcObject>(OdcSendMsg(g.h, "itemList"));
  EXPECT_EQ(list[0], 0u);
  utl_free(list);
}

// outer: point a, patch s1 (tolerance 0.001), inner { point b, line a-b, patch s2 }
struct Nested {
  OdcObject outer = group("outer");
  OdcObject inner = group("inner");
  OdcObject a = qt::point({0, 0, 0}, "a");
  OdcObject b = qt::point({1, 0, 0}, "b");
  OdcObject ab = qt::line({0, 0, 0}, {1, 0, 0}, "ab");
  OdcObject s1 = square(0, "s1");
  // Its sides are 0.001 long against 1 for s1, so that the two patches differ in the tolerance
  // test.
  OdcObject s2 = pln({{0, 0, 0}, {0.001f, 0, 0}, {0.001f, 0.001f, 0}, {0, 0.001f, 0}}, "s2");
  Nested() {
    OdcSendMsg(outer, "add", a);
    OdcSendMsg(outer, "add", s1);
    OdcSendMsg(outer, "add", inner);
    // The link back to the enclosing group is set by hand. The binary record test reads it as the
    // group field of inner. Since outer holds the handle, items added to inner afterwards are seen
    // by the walks too.
    OdcSendMsg(inner, "setGroup", outer);
    OdcSendMsg(inner, "add", b);
    OdcSendMsg(inner, "add", ab);
    OdcSendMsg(inner, "add", s2);
  }
  // Freeing outer is enough, as inner and the items of both go with it. A test that adds another
  // item to either group must not free that item itself.
  ~Nested() { OdcSendMsg(outer, "free"); }
};

TEST(QemGroup, WalksThatReachNestedGroupsAndThoseThatDoNot) {
  Nested n;
  // The five are a, s1, b, ab and s2. The nested group is walked through but not counted as an
  // object.
  EXPECT_EQ(count(n.outer, "numberOfObjects"), 5);
  EXPECT_EQ(count(n.outer, "numberOfSurfaces"), 2);
  EXPECT_EQ(count(n.outer, "numberOfCurves"), 1);
  EXPECT_EQ(count(n.outer, "numberOfPoints"), 2);
  OdcObject ext[4] = {}, in[4] = {};
  int ne = 0, ni = 0;
  // The interior flag decides which array a patch lands in: s1 goes to the interior list, and the
  // unflagged s2, found in the nested group, to the exterior one.
  OdcSendMsg(n.s1, "setInteriorFlag", 1);
  EXPECT_EQ(OdcSendMsg(n.outer, "addSurfaceToRED", OdcPtrArg(&ne), OdcPtrArg(ext), OdcPtrArg(&ni),
                       OdcPtrArg(in)),
            1);
  ASSERT_EQ(ne, 1);
  ASSERT_EQ(ni, 1);
  EXPECT_EQ(ext[0], n.s2);
  EXPECT_EQ(in[0], n.s1);
  OdcSendMsg(n.s1, "setInteriorFlag", 0);
  // the patch tolerance of the nested group does not count
  float tol = 0;
  OdcSendMsg(n.outer, "tolerance", OdcPtrArg(&tol));
  float s1_tol = 0;
  OdcSendMsg(n.s1, "tolerance", OdcPtrArg(&s1_tol));
  EXPECT_FLOAT_EQ(tol, std::min(0.01f, s1_tol));
  // the model's centroid pick reaches groups: here the nested point b's
  GeoPickRec pick = {{{1, 0, -1}, {1, 0, 1}}, {0.1f, 0.1f}};
  float t = -1.0f;
  // The ray runs from z = -1 to z = 1 and b lies at z = 0, so the hit is at (0 + 1) / 2 = 0.5 of
  // its length. The other centroids are at least 0.5 away from the ray.
  EXPECT_EQ(OdcSendMsg(n.outer, "hitCentroid", OdcPtrArg(&pick), OdcPtrArg(&t)), 1);
  EXPECT_FLOAT_EQ(t, 0.5f);
  GeoPickRec miss = {{{5, 5, -1}, {5, 5, 1}}, {0.1f, 0.1f}};
  EXPECT_EQ(OdcSendMsg(n.outer, "hitCentroid", OdcPtrArg(&miss), OdcPtrArg(&t)), 0);
  // the line's ends: a is the outer group's, b the inner's
  OdcObject p0 = 0, p1 = 0;
  // The result is 0 although one end was found, so p0 can be filled on a call that fails.
  EXPECT_EQ(OdcSendMsg(n.outer, "endPoints", n.ab, OdcPtrArg(&p0), OdcPtrArg(&p1)), 0);
  EXPECT_EQ(p0, n.a);
  EXPECT_EQ(p1, 0u);
  // delete does not search the nested group
  OdcSendMsg(n.outer, "delete", n.b);
  EXPECT_EQ(count(n.outer, "numberOfPoints"), 2);
  // joiningCurve does
  GeoPoint c0 = {1, 0, 0}, c1 = {0, 0, 0};
  OdcObject found = 0;
  EXPECT_EQ(OdcSendMsg(n.outer, "joiningCurve", OdcPtrArg(&c0), OdcPtrArg(&c1), OdcPtrArg(&found)),
            1);
  EXPECT_EQ(found, n.ab);
  const std::string s = qt::script(n.outer);
  // With position 0, rfind can match at the very start only, which makes this a test for a prefix.
  EXPECT_EQ(s.rfind("group start outer\n", 0), 0u) << s;
  EXPECT_NE(s.find("group start inner\n"), std::string::npos);
  EXPECT_NE(s.find("group end\ngroup end\n"), std::string::npos);
}

TEST(QemGroup, BoundarySurfaceRecordsOfBothPasses) {
  Nested n;
  OdcObject s3 = square(1, "s3");
  OdcSendMsg(n.inner, "add", s3);
  OdcSendMsg(n.s2, "setInteriorFlag", 1);
  // The caller keeps this flag across both passes. It must start at 1, and the first exterior
  // patch written clears it.
  int first = 1;
  std::string pass0 = qt::written([&](FILE* f) {
    // The last argument picks the pass: 0 writes the exterior patches s1 and s3, and 1 writes the
    // interior s2.
    EXPECT_EQ(OdcSendMsg(n.outer, "printFSYSFile", OdcPtrArg(f), 1, OdcPtrArg(&first), 0), n.outer);
  });
  EXPECT_EQ(first, 0);
  std::string pass1 = qt::written(
      [&](FILE* f) { OdcSendMsg(n.outer, "printFSYSFile", OdcPtrArg(f), 1, OdcPtrArg(&first), 1); });
  // thin shell: the model's first exterior patch is 1, every other one 4
  EXPECT_EQ(pass0.rfind("s1\t1\t4\n", 0), 0u) << pass0;
  EXPECT_NE(pass0.find("s3\t4\t4\n"), std::string::npos) << pass0;
  EXPECT_EQ(pass0.find("s2"), std::string::npos);
  // Although s2 leads its pass it gets 4 and not 1, because first was already cleared by s1 in the
  // pass before.
  EXPECT_EQ(pass1.rfind("s2\t4\t4\n", 0), 0u) << pass1;
  EXPECT_EQ(pass1.find("s1"), std::string::npos);
}

TEST(QemGroup, DeletedSlotTakesTheNextItem) {
  Owned g{group("g")};
  OdcObject p = qt::point({0, 0, 0}, "p");
  OdcObject q = qt::point({1, 0, 0}, "q");
  OdcObject r = qt::point({2, 0, 0}, "r");
  OdcSendMsg(g.h, "addPoint", p);
  OdcSendMsg(g.h, "addPoint", q);
  OdcSendMsg(g.h, "delete", p);
  // Deleting takes the item out of the table without freeing it, so p has to be freed here.
  OdcSendMsg(p, "free");
  OdcSendMsg(g.h, "add", r);
  OdcObject* list = OdcPtrResult<OdcObject>(OdcSendMsg(g.h, "itemList"));
  // r fills slot 0, which p left empty, instead of going behind q. The script follows slot order,
  // so r is also written before q.
  EXPECT_EQ(list[0], r);
  EXPECT_EQ(list[1], q);
  EXPECT_EQ(list[2], 0u);
  utl_free(list);
  const std::string s = qt::script(g.h);
  EXPECT_LT(s.find("point r"), s.find("point q"));
}

TEST(QemGroup, DuplicateSearchesAndMirrorFlag) {
  Owned g{group()};
  OdcObject first = group(), second = group();
  OdcSendMsg(g.h, "addGroup", first);
  OdcSendMsg(g.h, "addGroup", second);
  // A patch that does not match sits in the first group, so the search has to go on to the second
  // one to succeed.
  OdcSendMsg(first, "add", square(5, "elsewhere"));
  OdcObject s = square(0, "s");
  OdcSendMsg(second, "add", s);
  OdcObject c = qt::spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, "c");
  OdcSendMsg(second, "add", c);
  Owned probe{square(0, "probe")};
  OdcObject dup = 0;
  EXPECT_EQ(OdcSendMsg(g.h, "duplicatePatch", probe.h, OdcPtrArg(&dup)), 1);
  EXPECT_EQ(dup, s);
  // The same three points in reverse order still count as a duplicate.
  Owned rev{qt::spline({{2, 0, 0}, {1, 1, 0}, {0, 0, 0}}, "rev")};
  float tol = 0.01f;
  dup = 0;
  EXPECT_EQ(OdcSendMsg(g.h, "duplicateCurve", rev.h, OdcPtrArg(&tol), OdcPtrArg(&dup)), 1);
  EXPECT_EQ(dup, c);
  // The ends agree with c and just the middle point differs, so matching ends alone are not
  // enough.
  Owned other{qt::spline({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, "other")};
  EXPECT_EQ(OdcSendMsg(g.h, "duplicateCurve", other.h, OdcPtrArg(&tol), OdcPtrArg(&dup)), 0);

  Owned flat{group()};
  OdcSendMsg(flat.h, "add", qt::point({1, 2, 0}, "f"));
  float zero = 0;
  int on_plane = 1;
  // The 2 selects z and the offset is zero, so the mirror plane is z = 0. The point (1, 2, 0) lies
  // on it and leaves the flag at 1.
  OdcSendMsg(flat.h, "mirror", 2, OdcPtrArg(&zero), OdcPtrArg(&on_plane));
  EXPECT_EQ(on_plane, 1);
  OdcSendMsg(flat.h, "add", qt::point({1, 2, 3}, "off"));
  // on_plane goes in as 1 from the call before, and the point at z = 3 clears it.
  OdcSendMsg(flat.h, "mirror", 2, OdcPtrArg(&zero), OdcPtrArg(&on_plane));
  EXPECT_EQ(on_plane, 0);
}

TEST(QemGroup, MakePointsEqualRefusesAndDuplicateCopiesItems) {
  kt::EchoState keep;
  Nested n;
  print_echo = 1;
  std::string out = qt::written([&](FILE* f) {
    echo_file = f;
    // The points a and b are 1 apart, well within 10, so the unchanged count below comes from the
    // refusal and not from a lack of close points.
    float tol = 10;
    OdcSendMsg(n.outer, "makePointsEqual", OdcPtrArg(&tol));
  });
  EXPECT_EQ(out, "Ungroup before performing equivalence!\n");
  EXPECT_EQ(count(n.outer, "numberOfPoints"), 2);
  Owned copy{OdcObject(OdcSendMsg(n.outer, "duplicate", 0))};
  EXPECT_EQ(count(copy.h, "numberOfObjects"), 5);
  EXPECT_EQ(OdcSendMsg(copy.h, "name"), 0);
  // copies are unnamed groups of copied items
  std::string orig = qt::script(n.outer);
  // Both headers are 17 characters long, "group start " being 12 and the name 5. Just these two
  // are edited, so the items' own lines must match exactly.
  orig.replace(orig.find("group start outer"), 17, "group start");
  orig.replace(orig.find("group start inner"), 17, "group start");
  EXPECT_EQ(qt::script(copy.h), orig);
}

TEST(QemGroup, BinaryRecordsOfNestedGroups) {
  Nested n;
  // With no name of its own, inner is recorded under one built from its handle, "Group_" and the
  // number.
  OdcSendMsg(n.inner, "setName", 0);
  Qem_ClassDesc_ d{};
  OdcSendMsg(n.outer, "xDR_Write", OdcPtrArg(&d), n.outer);
  ASSERT_EQ(d.num_groups, 2);
  EXPECT_STREQ(d.groups[0].name, "outer");
  EXPECT_EQ(d.groups[0].grp_id, int(n.outer));
  // The outermost group is recorded with enclosing group 0. The others refer to their group by its
  // handle, the same number that is stored as grp_id.
  EXPECT_EQ(d.groups[0].group, 0);
  EXPECT_EQ(std::string(d.groups[1].name), "Group_" + std::to_string(n.inner));
  EXPECT_EQ(d.groups[1].group, int(n.outer));
  ASSERT_EQ(d.num_points, 2);
  EXPECT_EQ(d.points[0].group, int(n.outer));
  EXPECT_EQ(d.points[1].group, int(n.inner));
  EXPECT_EQ(d.num_curves, 1);
  EXPECT_EQ(d.num_patches, 2);
  // The coordinate arrays hang off the records, so they go before the arrays that hold the
  // records. extra_pts can be null and is tested first.
  for (int i = 0; i < d.num_curves; ++i) utl_free(d.curves[i].coords);
  for (int i = 0; i < d.num_patches; ++i) {
    utl_free(d.patches[i].coords);
    if (d.patches[i].extra_pts) utl_free(d.patches[i].extra_pts);
  }
  utl_free(d.groups);
  utl_free(d.points);
  utl_free(d.curves);
  utl_free(d.patches);
  // read back: name, enclosing group, a fresh id
  QemGroupClass_ r{};
  std::strcpy(r.name, "back");
  // The number is stored as it comes. No group with the handle 77 has to exist for the record to
  // be read.
  r.group = 77;
  Owned g{OdcObject(OdcSendFactoryMsg(GroupClass, "xDR_Read", OdcPtrArg(&r)))};
  EXPECT_STREQ(OdcPtrResult<const char>(OdcSendMsg(g.h, "name")), "back");
  EXPECT_EQ(OdcSendMsg(g.h, "getGroup"), 77);
  EXPECT_EQ(*OdcPtrResult<int>(OdcSendMsg(g.h, "&grp_id")), int(g.h));
}

}  // namespace
