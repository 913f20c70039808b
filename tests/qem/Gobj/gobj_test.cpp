// The geometric object base, the string-code table and the name table.
#include <cmath>
#include <string>

#include "qem/Gobj/qemhash.h"
#include "qem_testing.h"

namespace {

// Checks what geometric objects share, such as tolerance, mirroring, picking, rotation, attributes
// and copying, and then the two tables that work on texts. The object tests build a small object,
// send it one message and read the result back through "location" or the record. StringToScode
// gives each text a number that lasts for the whole process, so a test of the first number needs a
// fresh process. The name table maps names to object handles and, in FetchObject, checks that the
// handle still belongs to a live object of that name.
TEST(QemGeoObject, ToleranceIsATenthOfAPercentOfTheFirstTwoCoordinates) {
  struct Case {
    unsigned n;
    GeoPoint c[2];
    float tol;
  } cases[] = {{1, {{1, 2, 3}}, 0.0f}, {2, {{0, 0, 0}, {3, 4, 0}}, 0.005f}, {0, {}, 0.0f}};
  for (const Case& k : cases) {
    OdcObject o = static_cast<OdcObject>(
        OdcSendFactoryMsg(GeoObjectClass, "new", int(k.n), OdcPtrArg(k.c), OdcPtrArg("g")));
    // Starts at -1, so an expected 0 shows that the method really wrote its answer. Fewer than two
    // coordinates give 0; (0, 0, 0) and (3, 4, 0) are 5 apart, and a thousandth of that is 0.005.
    float tol = -1.0f;
    OdcSendMsg(o, "tolerance", OdcPtrArg(&tol));
    EXPECT_FLOAT_EQ(tol, k.tol) << k.n;
    OdcSendMsg(o, "free");
  }
}

TEST(QemGeoObject, MirrorReportsWhetherEveryCoordinateLayOnThePlane) {
  // A coordinate goes to 2 * value - coordinate: x = 3 mirrored at 1 becomes -1. A point already
  // on the plane stays put and reports 1. Axis 7 names no coordinate, so nothing moves and the
  // report is 1 as well.
  struct Case {
    GeoPoint p;
    int axis;
    float value;
    GeoPoint moved;
    int on_plane;
  } cases[] = {{{1, 5, 6}, 0, 1.0f, {1, 5, 6}, 1},
               {{3, 5, 6}, 0, 1.0f, {-1, 5, 6}, 0},
               {{3, 5, 6}, 2, 0.0f, {3, 5, -6}, 0},
               {{3, 5, 6}, 7, 0.0f, {3, 5, 6}, 1}};
  for (const Case& k : cases) {
    OdcObject p = qt::point(k.p);
    int on = -1;
    OdcSendMsg(p, "mirror", k.axis, OdcPtrArg(&k.value), OdcPtrArg(&on));
    GeoPoint at;
    OdcSendMsg(p, "location", OdcPtrArg(&at));
    EXPECT_TRUE(qt::near(at, k.moved));
    EXPECT_EQ(on, k.on_plane);
    OdcSendMsg(p, "free");
  }
}

TEST(QemGeoObject, HitTestWidensThePickConeAlongTheRay) {
  // The ray runs from (0,0,0) to (10,0,0): t = 0.5 at x = 5, limit 0.2 there.
  GeoPickRec pick = qt::pick({0, 0, 0}, {10, 0, 0}, 0.1f, 0.3f);
  // Halfway along, the limit is 0.1 + 0.5 * (0.3 - 0.1) = 0.2, so an offset of 0.19 hits and 0.21
  // misses. The last two points lie on the line of the ray but before its start and past its end,
  // at t = -0.05 and 1.005.
  struct Case {
    GeoPoint p;
    int hit;
  } cases[] = {{{5, 0.19f, 0}, 1}, {{5, 0.21f, 0}, 0}, {{-0.5f, 0, 0}, 0}, {{10.05f, 0, 0}, 0}};
  for (const Case& k : cases) {
    OdcObject g = static_cast<OdcObject>(
        OdcSendFactoryMsg(GeoObjectClass, "new", 1, OdcPtrArg(&k.p), OdcPtrArg("g")));
    float t = -7.0f;
    EXPECT_EQ(OdcSendMsg(g, "hitTest", OdcPtrArg(&pick), OdcPtrArg(&t)), k.hit) << k.p.y;
    if (k.hit) {
      EXPECT_FLOAT_EQ(t, 0.5f);
    }
    OdcSendMsg(g, "free");
  }
}

TEST(QemGeoObject, RotateAxisTurnsAboutTheAxisLine) {
  OdcObject axis = qt::line({0, 0, 0}, {0, 0, 1}, "axis");
  OdcObject p = qt::point({1, 0, 0});
  // The angle is in radians, and a positive one turns from x towards y when the axis points along
  // +z.
  float angle = float(M_PI / 2);
  OdcSendMsg(p, "rotateAxis", axis, OdcPtrArg(&angle));
  GeoPoint at;
  OdcSendMsg(p, "location", OdcPtrArg(&at));
  EXPECT_TRUE(qt::near(at, {0, 1, 0}, 1e-6f));
  // An axis off the origin turns about its own reference point.
  OdcObject off = qt::line({2, 0, 0}, {2, 0, 5}, "off");
  // Seen from the axis at (2, 0) the point (0, 1) is (-2, 1). A quarter turn makes that (-1, -2),
  // and adding the axis point back gives (1, -2).
  OdcSendMsg(p, "rotateAxis", off, OdcPtrArg(&angle));
  OdcSendMsg(p, "location", OdcPtrArg(&at));
  EXPECT_TRUE(qt::near(at, {1, -2, 0}, 1e-5f));
  for (OdcObject o : {axis, p, off}) OdcSendMsg(o, "free");
}

TEST(QemGeoObject, HitBoxNeedsEveryCoordinateInside) {
  // The unit cube as six outward planes a x + b y + c z + d <= 0.
  float box[6][4] = {{-1, 0, 0, 0}, {1, 0, 0, -1}, {0, -1, 0, 0},
                     {0, 1, 0, -1}, {0, 0, -1, 0}, {0, 0, 1, -1}};
  GeoPoint inside[2] = {{0.2f, 0.2f, 0.2f}, {0.8f, 0.5f, 0.5f}};
  // The second point breaks the plane x - 1 <= 0 by 0.5, so the object as a whole is not in the
  // box although its first point is.
  GeoPoint half[2] = {{0.2f, 0.2f, 0.2f}, {1.5f, 0.5f, 0.5f}};
  for (auto* c : {inside, half}) {
    OdcObject g = static_cast<OdcObject>(
        OdcSendFactoryMsg(GeoObjectClass, "new", 2, OdcPtrArg(c), OdcPtrArg("g")));
    // Both arrays have decayed to pointers in the loop, so this comparison asks which array is in
    // use, not whether the values agree.
    EXPECT_EQ(OdcSendMsg(g, "hitBox", OdcPtrArg(box), 0), c == inside ? 1 : 0);
    OdcSendMsg(g, "free");
  }
}

TEST(QemGeoObject, StringAttributesReplaceByNameAndGrowInStepsOfFive) {
  OdcObject p = qt::point({0, 0, 0});
  auto* g = qem_gobj(p);
  OdcSendMsg(p, "setStringAtt", OdcPtrArg("colour"), OdcPtrArg("blue"));
  OdcSendMsg(p, "setStringAtt", OdcPtrArg("colour"), OdcPtrArg("red"));
  // The second "colour" took the place of the first, so one entry is in use out of the five
  // allocated.
  EXPECT_EQ(g->num_atts, 1);
  EXPECT_EQ(g->num_alloc, 5);
  OdcSendMsg(p, "setStringAtt", OdcPtrArg("load"), OdcPtrArg("5"));
  // Through GeoObject's own script: the bare attribute list.
  std::string list = qt::written(
      [&](FILE* f) { OdcSendSuper(p, PointClass, "script", OdcPtrArg(f)); });
  EXPECT_EQ(list, "{ {colour red} {load 5} }");
  for (const char* n : {"a", "b", "c", "d"})
    OdcSendMsg(p, "setStringAtt", OdcPtrArg(n), OdcPtrArg("x"));
  EXPECT_EQ(g->num_atts, 6);
  // With colour, load and a to d there are six entries; the sixth does not fit in five and brings
  // the next step.
  EXPECT_EQ(g->num_alloc, 10);
  OdcSendMsg(p, "free");

  OdcObject bare = qt::point({0, 0, 0});
  std::string none = qt::written(
      [&](FILE* f) { OdcSendSuper(bare, PointClass, "script", OdcPtrArg(f)); });
  // Without attributes not even the outer braces are written.
  EXPECT_EQ(none, "");
  OdcSendMsg(bare, "free");
}

// The list is read back as braced pairs of words: texts that would change
// what is read back are refused and leave the object as it was.
TEST(QemGeoObject, AttributesTheFileCouldNotCarryAreRefused) {
  OdcObject p = qt::point({0, 0, 0});
  const char* bad[][2] = {{"colour", "dark red"}, {"colour", "re}d"}, {"co{l", "red"},
                          {"colour", ""},         {"", "red"},        {"colour", "a\nb"},
                          {"note", "#x"}};
  for (auto& b : bad)
    EXPECT_EQ(OdcSendMsg(p, "setStringAtt", OdcPtrArg(b[0]), OdcPtrArg(b[1])), 0) << b[1];
  EXPECT_EQ(qem_gobj(p)->num_atts, 0);
  EXPECT_EQ(qt::script(p), qt::script(qt::point({0, 0, 0})));
  OdcSendMsg(p, "free");
}

TEST(QemGeoObject, DuplicateDropsAttributesAndGroup) {
  OdcObject p = qt::point({1, 2, 3}, "orig");
  OdcSendMsg(p, "setStringAtt", OdcPtrArg("k"), OdcPtrArg("v"));
  OdcSendMsg(p, "setGroup", 77);
  OdcObject d = static_cast<OdcObject>(OdcSendMsg(p, "duplicate", OdcPtrArg("copy")));
  ASSERT_NE(d, 0u);
  EXPECT_STREQ(OdcPtrResult<const char>(OdcSendMsg(d, "name")), "copy");
  EXPECT_EQ(OdcSendMsg(d, "getGroup"), 0);
  EXPECT_EQ(OdcSendMsg(p, "getGroup"), 77);
  // The copy starts without attributes, and its pointer is null rather than shared with the
  // original.
  EXPECT_EQ(qem_gobj(d)->num_atts, 0);
  EXPECT_EQ(qem_gobj(d)->attributes, nullptr);
  GeoPoint at;
  OdcSendMsg(d, "location", OdcPtrArg(&at));
  EXPECT_TRUE(qt::near(at, {1, 2, 3}));
  // Each object has its own coordinates, so moving or freeing one leaves the other alone.
  EXPECT_NE(qem_gobj(d)->coords, qem_gobj(p)->coords);
  OdcSendMsg(p, "free");
  OdcSendMsg(d, "free");
}

TEST(QemStringCodes, SameTextSameCodeAndNullForCodesNotGiven) {
  Scode a = StringToScode("alpha-code-text");
  EXPECT_EQ(StringToScode("alpha-code-text"), a);
  EXPECT_NE(StringToScode("alpha-code-texu"), a);
  EXPECT_STREQ(ScodeToString(a), "alpha-code-text");
  // Code 0 stands for the null pointer and reads back as the word NULL. A code that was never
  // given, as below, returns a null pointer instead.
  EXPECT_STREQ(ScodeToString(0), "NULL");
  EXPECT_EQ(StringToScode(nullptr), 0u);
  Scode e = StringToScode("");
  EXPECT_NE(e, 0u);
  EXPECT_STREQ(ScodeToString(e), "");
  EXPECT_EQ(ScodeToString(e + 1000000), nullptr);
  // Past the first growth of the code table.
  Scode last = 0;
  // After the table has grown, both the newest code and one given before the growth must still
  // lead to their texts.
  for (int i = 0; i < 700; i++) last = StringToScode(("grow-" + std::to_string(i)).c_str());
  EXPECT_STREQ(ScodeToString(last), "grow-699");
  EXPECT_STREQ(ScodeToString(a), "alpha-code-text");
}

// The first text a fresh process interns gets code 1 (a re-run child).
TEST(QemStringCodes, FirstCodeIsOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In the "threadsafe" style the child runs the test program anew, so its code table is empty. A
  // plain fork would inherit the codes the tests before it had used up. The child reports through
  // its exit status, 0 when the codes are 1 and 2.
  EXPECT_EXIT(
      {
        Scode c = StringToScode("first");
        std::exit(c == 1 && StringToScode("second") == 2 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(QemNameTable, LaterEqualNameWinsAndLongNamesAreFound) {
  QemHashTable* t = NewHashTbl();
  OdcObject a = qt::point({0, 0, 0}, "same"), b = qt::point({1, 0, 0}, "same");
  HashObject(t, "same", a);
  HashObject(t, "same", b);
  EXPECT_EQ(FetchObject(t, "same"), b);
  EXPECT_EQ(FetchObject(t, "other"), 0u);
  EXPECT_EQ(FetchObject(t, nullptr), 0u);
  // Entering a null name must be harmless, just as looking one up gives 0.
  HashObject(t, nullptr, a);

  // A name of 9000 characters has to be found whole, so neither entering nor finding may rely on a
  // short fixed length.
  std::string big(9000, 'n');
  big[8999] = 'z';
  OdcObject c = qt::point({2, 0, 0}, big.c_str());
  HashObject(t, big.c_str(), c);
  EXPECT_EQ(FetchObject(t, big.c_str()), c);

  OdcObject e = qt::point({3, 0, 0}, "");
  HashObject(t, "", e);
  EXPECT_EQ(FetchObject(t, ""), e);
  for (OdcObject o : {a, b, c, e}) OdcSendMsg(o, "free");
  FreeHashTbl(t);
}

TEST(QemNameTable, CollidingHashesAreToldApart) {
  // 27 * 'a' + 'b' == 27 * 'b' + ('b' - 27): two names with one hash.
  std::string n1 = "ab", n2;
  // With 'a' = 97 and 'b' = 98 this makes "bG": 27 * 97 + 98 and 27 * 98 + 71 are both 2717.
  n2 += char('a' + 1);
  n2 += char('b' - 27);
  // Makes sure the two names really collide; if the hash function changes, the test stops here
  // instead of passing without testing anything.
  ASSERT_EQ(QemHashSignature(n1.c_str()), QemHashSignature(n2.c_str()));
  QemHashTable* t = NewHashTbl();
  OdcObject a = qt::point({0, 0, 0}, n1.c_str()), b = qt::point({0, 0, 0}, n2.c_str());
  HashObject(t, n1.c_str(), a);
  HashObject(t, n2.c_str(), b);
  EXPECT_EQ(FetchObject(t, n1.c_str()), a);
  EXPECT_EQ(FetchObject(t, n2.c_str()), b);
  OdcSendMsg(a, "free");
  OdcSendMsg(b, "free");
  FreeHashTbl(t);
}

// Past twice its first 1024 buckets the table doubles them: every name is
// still found, and of two nodes entered under one name the newer answers.
TEST(QemNameTable, GrowingTableKeepsEveryNameAndTheNewerOfTwo) {
  QemHashTable* t = NewHashTbl();
  QemHashEnter(t, "twice", 1);
  QemHashEnter(t, "twice", 2);
  // The handles are plain numbers, not objects, which works because QemHashEnter and QemHashFind
  // only deal with nodes. FetchObject, which checks for a live object, could not be used here.
  // Adding 10 keeps them apart from the 1 and 2 above.
  for (int i = 0; i < 20000; ++i) QemHashEnter(t, ("n" + std::to_string(i)).c_str(), OdcObject(i + 10));
  // The 20002 entries exceed twice 4096, so at least three doublings from 1024 are needed: 2048,
  // 4096, 8192.
  EXPECT_GE(t->num_buckets, 8192u);
  for (int i = 0; i < 20000; ++i) {
    QemHashNode* n = QemHashFind(t, ("n" + std::to_string(i)).c_str());
    ASSERT_NE(n, nullptr) << i;
    EXPECT_EQ(n->object, OdcObject(i + 10));
  }
  ASSERT_NE(QemHashFind(t, "twice"), nullptr);
  EXPECT_EQ(QemHashFind(t, "twice")->object, 2u);
  // The loop stopped at n19999, so this name was never entered.
  EXPECT_EQ(QemHashFind(t, "n20000"), nullptr);
  FreeHashTbl(t);
}

// A handle is answered only while it is still the live object of that name.
TEST(QemNameTable, FreedOrRenamedObjectsAreNotAnswered) {
  QemHashTable* t = NewHashTbl();
  OdcObject a = qt::point({0, 0, 0}, "gone");
  HashObject(t, "gone", a);
  OdcSendMsg(a, "free");
  // The entry was not taken out of the table when the object was freed; the lookup itself has to
  // notice that the handle is dead.
  EXPECT_EQ(FetchObject(t, "gone"), 0u);
  // The freed handle given to another object of another name.
  OdcObject b = qt::point({0, 0, 0}, "new-name");
  EXPECT_EQ(FetchObject(t, "gone"), 0u);
  HashObject(t, "new-name", b);
  EXPECT_EQ(FetchObject(t, "new-name"), b);
  OdcSendMsg(b, "free");
  FreeHashTbl(t);
}

}  // namespace
