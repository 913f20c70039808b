// The model: generated names, adding with the duplicate filter, group ids,
// and the matching and proximity questions.
#include <cmath>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "Utl/utl_mem.h"
#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/group.h"
#include "qem/Gobj/octtree.h"
#include "qem/Gobj/plnpatch.h"
#include "qem/Gobj/qemobject.h"
#include "qem/Gobj/splpatch.h"
#include "qem/Main/qemselect.h"
#include "qem_testing.h"
#include "support/echo_state.h"

namespace {

// Owns one model handle: it is made when the struct is built and freed when the scope ends, so a
// test that leaves early through an ASSERT still releases its model.
struct Model {
  OdcObject h = static_cast<OdcObject>(OdcSendFactoryMsg(QemObjectClass, "new"));
  ~Model() { OdcSendMsg(h, "free"); }
  OdcReturnVal send(const char* sel, OdcArg a1 = 0, OdcArg a2 = 0, OdcArg a3 = 0, OdcArg a4 = 0,
                    OdcArg a5 = 0) {
    return OdcSendMsg(h, sel, a1, a2, a3, a4, a5);
  }
  // Counts come back through a pointer, not as the return value. Starting from -1 means a message
  // that writes nothing cannot pass for a real count of 0.
  int count(const char* sel) {
    int n = -1;
    send(sel, OdcPtrArg(&n));
    return n;
  }
};

std::string text(OdcReturnVal r) { return reinterpret_cast<const char*>(r); }

// A flat 1 by 1 patch at height z, given as a 2 by 2 grid of points. The caller owns the result
// until a model takes it.
OdcObject square(float z, const char* name = "sq") {
  GeoPoint v[4] = {{0, 0, z}, {1, 0, z}, {1, 1, z}, {0, 1, z}};
  return static_cast<OdcObject>(
      OdcSendFactoryMsg(SplPatchClass, "new", 2, 2, OdcPtrArg(v), OdcPtrArg(name)));
}

TEST(QemModel, GeneratedNames) {
  Model m;
  EXPECT_EQ(text(m.send("uniquePointName")), "Point_0");
  EXPECT_EQ(text(m.send("uniquePointName")), "Point_1");
  EXPECT_EQ(text(m.send("uniqueCurveName")), "Curve_0");
  EXPECT_EQ(text(m.send("uniqueSurfaceName")), "Surface_0");
  Model fresh;
  fresh.send("setNamePrefix", OdcPtrArg("Left"));
  fresh.send("setItemName", 1, OdcPtrArg(""));
  EXPECT_EQ(text(fresh.send("uniquePointName")), "Left_0");
  EXPECT_EQ(text(fresh.send("uniqueSurfaceName")), "Left_Surface_0");
  // Kind 2 is the curve counter, as the next generated curve name shows: it takes 7 itself, not 8,
  // so the number set is the next one handed out.
  fresh.send("setItemNumber", 2, 7);
  fresh.send("setItemNumber", 9, 100);  // no such kind
  EXPECT_EQ(text(fresh.send("uniqueCurveName")), "Left_Curve_7");
}

// A refused curve stays with the caller, which is why the same handle b can be offered a second
// time once the flag is set.
TEST(QemModel, DuplicateCurveRefusedUnlessReadingAFile) {
  Model m;
  OdcObject a = qt::line({0, 0, 0}, {1, 0, 0}, "a");
  ASSERT_EQ(m.send("addCurve", a), a);
  EXPECT_EQ(m.send("getObject", OdcPtrArg("a")), a);
  OdcObject b = qt::line({1, 0, 0}, {0, 0, 0}, "b");  // the same line reversed
  EXPECT_EQ(m.send("addCurve", b), 0);
  EXPECT_EQ(m.count("numberOfCurves"), 1);
  EXPECT_EQ(m.send("getObject", OdcPtrArg("b")), 0);
  // This flag is a global, not part of the model. It has to go back to 0 before the test ends, or
  // later tests in the same program would run with the duplicate filter switched off.
  model_from_file = 1;
  EXPECT_EQ(m.send("addCurve", b), b);
  model_from_file = 0;
  EXPECT_EQ(m.count("numberOfCurves"), 2);
}

TEST(QemModel, AddTolAndGroups) {
  Model m;
  OdcObject p = qt::point({1, 2, 3}, "p");
  OdcObject q = qt::point({1, 2, 3}, "q");
  EXPECT_EQ(m.send("addUniquePoint", p), 1);
  EXPECT_EQ(m.send("addUniquePoint", q), 1);  // add_tol 0: coincident still added
  EXPECT_EQ(m.count("numberOfPoints"), 2);
  double tol = 0.5;
  OdcArg word = 0;
  // The message takes integer words, so the bit pattern of the double is copied into one. A plain
  // cast would convert the value instead and turn 0.5 into 0.
  std::memcpy(&word, &tol, sizeof tol);
  m.send("setAddTol", word);
  OdcObject r = qt::point({1.2f, 2, 3}, "r");
  // r lies 0.2 from p along x, inside the tolerance of 0.5, so it is refused. The model did not
  // take it, and the test frees it.
  EXPECT_EQ(m.send("addUniquePoint", r), 0);
  OdcSendMsg(r, "free");

  OdcObject g1 = static_cast<OdcObject>(OdcSendFactoryMsg(GeomCompClass, "new"));
  OdcObject g2 = static_cast<OdcObject>(OdcSendFactoryMsg(GeomCompClass, "new"));
  m.send("addGroup", g1, 4);
  m.send("addGroup", g2, 4);
  // Two groups may share an id; the lookup gives the one added first. An id that no group has
  // gives the model itself rather than 0, so a caller cannot test the result for null to detect a
  // miss.
  EXPECT_EQ(m.send("getGroup", 4), g1);
  EXPECT_EQ(m.send("getGroup", 5), m.h);

  // no object: nothing is asked and nothing added
  OdcObject dup = 0;
  float one = 1;
  for (const char* sel : {"addPoint", "addCurve", "addSurface", "addUniquePoint"})
    EXPECT_EQ(m.send(sel, 0), 0) << sel;
  EXPECT_EQ(m.send("duplicateCurve", 0, OdcPtrArg(&one), OdcPtrArg(&dup)), 0);
  EXPECT_EQ(m.send("duplicatePatch", 0, OdcPtrArg(&dup)), 0);
  EXPECT_EQ(m.count("numberOfPoints"), 2);
}

// Asks about curves that are not in the model and compares both the answer and the duplicate
// handed back. A match needs the same class and the same shape, in either direction; equal end
// points alone are not enough.
TEST(QemMatching, CurveDuplicatesTable) {
  Model m;
  OdcObject s = qt::spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, "s");
  // a curve whose ends coincide exactly (the end test is strict)
  OdcObject closed = qt::line({3, 3, 3}, {3, 3, 3}, "closed");
  m.send("addCurve", s);
  m.send("addCurve", closed);
  struct Case {
    const char* what;
    OdcObject curve;
    OdcObject dup;
  } cases[] = {
      {"reversed spline", qt::spline({{2, 0, 0}, {1, 1, 0}, {0, 0, 0}}), s},
      {"spline bent otherwise", qt::spline({{0, 0, 0}, {1, 1, 0}, {1.5f, 1, 0}, {2, 0, 0}}), 0},
      {"same closed curve", qt::line({3, 3, 3}, {3, 3, 3}), 0},
      {"line of another class", qt::line({0, 0, 0}, {2, 0, 0}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float tol = 0.01f;
    // Cleared for each case, because the check after the question expects 0 when there is no match
    // and a handle left from the case before would spoil it.
    OdcObject dup = 0;
    EXPECT_EQ(m.send("duplicateCurve", c.curve, OdcPtrArg(&tol), OdcPtrArg(&dup)), c.dup ? 1 : 0);
    EXPECT_EQ(dup, c.dup);
    // The question does not put the curve into the model, so the test still owns it.
    OdcSendMsg(c.curve, "free");
  }
}

TEST(QemMatching, PatchDuplicatesAndIgesMode) {
  Model m;
  OdcObject quad = square(0, "quad");
  m.send("addSurface", quad);
  OdcObject dup = 0;
  OdcObject same = square(0);
  EXPECT_EQ(m.send("duplicatePatch", same, OdcPtrArg(&dup)), 1);
  EXPECT_EQ(dup, quad);
  // a triangle over the same place never duplicates the quad
  GeoPoint tri[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  OdcObject pln = static_cast<OdcObject>(
      OdcSendFactoryMsg(PlnPatchClass, "new", 3, OdcPtrArg(tri), OdcPtrArg("t")));
  dup = 0;
  EXPECT_EQ(m.send("duplicatePatch", pln, OdcPtrArg(&dup)), 0);
  EXPECT_EQ(dup, 0u);
  OdcSendMsg(pln, "free");

  // In IGES mode the material takes part in the comparison, and asking has a side effect: the
  // patch already in the model at the same place becomes interior even when the answer is no
  // because the materials differ.
  m.send("setIgesMode", 1);
  m.send("setCurMaterial", 2);  // the old patch has material 0
  EXPECT_EQ(m.send("duplicatePatch", same, OdcPtrArg(&dup)), 0);
  EXPECT_EQ(OdcSendMsg(quad, "getInteriorFlag"), 1);
  m.send("setCurMaterial", 0);
  EXPECT_EQ(m.send("duplicatePatch", same, OdcPtrArg(&dup)), 1);
  OdcSendMsg(same, "free");
}

TEST(QemProximity, NearestPointsOfOnePoint) {
  Model m;
  m.send("addPoint", qt::point({1, 1, 1}));
  // Marker values, not handles. With a single point there is no pair, so they must come back
  // untouched, while the distance is still written as the root of the starting squared distance,
  // 1e30.
  OdcObject pair[2] = {11, 12};
  float d = 0;
  m.send("nearestPoints", OdcPtrArg(pair), OdcPtrArg(&d));
  EXPECT_FLOAT_EQ(d, std::sqrt(1e30f));
  EXPECT_EQ(pair[0], 11u);
  EXPECT_EQ(pair[1], 12u);
  OdcObject b = qt::point({1, 1, 1.5f});
  OdcObject c = qt::point({1, 1, 1.25f});
  // The heights go in as 1, 1.75, 1.5 and 1.25, so the point closest to the first is added last.
  // All the values are exact in binary, so the equal distances of 0.25 are true ties and the order
  // of the search decides.
  m.send("addPoint", qt::point({1, 1, 1.75f}));
  m.send("addPoint", b);
  m.send("addPoint", c);
  m.send("nearestPoints", OdcPtrArg(pair), OdcPtrArg(&d));
  EXPECT_FLOAT_EQ(d, 0.25f);
  // four pairs lie 0.25 apart: the first found wins
  GeoPoint p0, p1;
  OdcSendMsg(pair[0], "location", OdcPtrArg(&p0));
  OdcSendMsg(pair[1], "location", OdcPtrArg(&p1));
  EXPECT_TRUE(qt::near(p0, {1, 1, 1}, 0));
  EXPECT_TRUE(qt::near(p1, {1, 1, 1.25f}, 0));
  EXPECT_EQ(pair[1], c);
  (void)b;
}

// Points near a are merged into it, and curve ends lying on the merged points move along. The
// later questions about joined curves and end points depend on those ends now being exactly at a.
TEST(QemProximity, MakePointsEqualMergesAndMovesCurveEnds) {
  Model m;
  OdcObject a = qt::point({0, 0, 0}, "a");
  m.send("addPoint", a);
  std::vector<GeoPoint> near = {{0.01f, 0, 0}, {0, 0.01f, 0}, {0, 0, -0.01f}};
  for (const GeoPoint& p : near) m.send("addPoint", qt::point(p));
  OdcObject far = qt::point({5, 0, 0}, "far");
  m.send("addPoint", far);
  // l1 starts on the first merged point and l2 ends on the second, so one start and one end have
  // to move.
  OdcObject l1 = qt::line(near[0], {5, 0, 0}, "l1");
  OdcObject l2 = qt::line({0, 5, 0}, near[1], "l2");
  OdcObject l3 = qt::line({0, 5, 0}, {5, 0, 0}, "l3");  // touches no merged point
  m.send("addCurve", l1);
  m.send("addCurve", l2);
  m.send("addCurve", l3);
  float tol = 0.05f;
  SelectInfo saved = select_info;
  // Merging records the moved curves in the global selection. A separate one is put in its place
  // so that the count covers this call alone, and the saved one is put back afterwards.
  select_info = QemSelectInit();
  m.send("makePointsEqual", OdcPtrArg(&tol));
  // the moved curves are selected at each merge, in the order they were
  // moved: both lie within tol / 2 (per axis) of each merged point
  OdcObject* selected = nullptr;
  // Three merges with two curves selected at each give 6 entries, so the same curve is listed
  // repeatedly. The offsets of 0.01 are below tol / 2 = 0.025, which is why l1 and l2 both count
  // at each merge.
  ASSERT_EQ(QemSelectGet(select_info, &selected), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(selected[i], i % 2 ? l2 : l1) << i;
  EXPECT_EQ(select_info->num_curve, 6);
  utl_free(select_info->selected);
  utl_free(select_info);
  select_info = saved;
  EXPECT_EQ(m.count("numberOfPoints"), 2);
  EXPECT_TRUE(qt::near(qt::eval(l1, 0), {0, 0, 0}, 0));
  EXPECT_TRUE(qt::near(qt::eval(l2, 1), {0, 0, 0}, 0));
  EXPECT_TRUE(qt::near(qt::eval(l1, 1), {5, 0, 0}, 0));
  // the joined curves of a point: both ends count
  OdcObject* list = nullptr;
  // At the origin l1 joins with its start and l2 with its end, which gives 2; l3 runs from (0,5,0)
  // to (5,0,0) and is not near. The list belongs to the caller.
  int n = int(m.send("obtainJoinedCurves", qem_float_arg(0), qem_float_arg(0), qem_float_arg(0),
                     OdcPtrArg(&list), OdcPtrArg(&tol)));
  EXPECT_EQ(n, 2);
  utl_free(list);
  OdcObject p0 = 0, p1 = 0;
  EXPECT_EQ(m.send("endPoints", l1, OdcPtrArg(&p0), OdcPtrArg(&p1)), 1);
  EXPECT_EQ(p0, a);
  EXPECT_EQ(p1, far);
  OdcObject j = 0;
  // The corners are given against the direction of l1, which runs from the origin to (5,0,0); it
  // is found all the same.
  GeoPoint c0 = {5, 0, 0}, c1 = {0, 0, 0};
  EXPECT_EQ(m.send("joiningCurve", OdcPtrArg(&c0), OdcPtrArg(&c1), OdcPtrArg(&j)), 1);
  EXPECT_EQ(j, l1);
}

// The order matters: the bounding box is set first, then the items are inserted, and only then are
// cells and points looked up.
TEST(QemProximity, OctreeLevelFollowsTheItemCount) {
  struct Case {
    int points, level;
  } cases[] = {{1500, 3}, {500, 2}, {150, 1}};
  for (const Case& c : cases) {
    Model m;
    for (int i = 0; i < c.points; ++i)
      m.send("addPoint", qt::point({float(i % 10), float(i / 10 % 10), float(i / 100)}));
    m.send("octTreeBndBox");
    m.send("insertInOctTree");
    const QemObjectRec& r = *reinterpret_cast<QemObjectRec*>(OdcObjectAddress(m.h));
    EXPECT_EQ(r.qem.boundingbox_set, 1);
    // The grid gives this place to i = 111 (111 % 10 = 1, 111 / 10 % 10 = 1, 111 / 100 = 1), so it
    // exists even in the smallest case of 150 points, and locatePoint must find it.
    GeoPoint where = {1, 1, 1};
    float half = 0;
    auto* leaf = reinterpret_cast<QemOctTreeRec*>(
        OdcSendMsg(r.qem.oct_tree, "findCell", OdcPtrArg(&where), OdcPtrArg(&half)));
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->depth, c.level) << c.points;
    float tol = 0.001f;
    EXPECT_NE(m.send("locatePoint", OdcPtrArg(&where), OdcPtrArg(&tol)), 0);
  }
}

}  // namespace

namespace {

// The survivors of merging by the plain table-order scan.
std::vector<int> merged_by_scan(const std::vector<GeoPoint>& pts, float tol) {
  std::vector<char> gone(pts.size(), 0);
  // Distances are compared squared, and strictly: a point exactly tol away survives.
  const float s = tol * tol;
  for (std::size_t a = 0; a < pts.size(); ++a) {
    // A point already merged removes no others, so the result depends on the order. With tol 0.03
    // and points at 0, 0.02 and 0.04 on a line, the first removes the second, and the third stays
    // because it is 0.04 from the first.
    if (gone[a]) continue;
    for (std::size_t b = 0; b < pts.size(); ++b) {
      if (b == a || gone[b]) continue;
      float dx = pts[a].x - pts[b].x, dy = pts[a].y - pts[b].y, dz = pts[a].z - pts[b].z;
      if (dx * dx + dy * dy + dz * dz < s) gone[b] = 1;
    }
  }
  std::vector<int> keep;
  for (std::size_t i = 0; i < pts.size(); ++i)
    if (!gone[i]) keep.push_back(int(i));
  return keep;
}

TEST(QemProximity, MergingAgreesWithTheTableOrderScan) {
  // clusters of points around a coarse lattice, with seeded jitter
  unsigned seed = 12345;
  auto rnd = [&] {
    // The unsigned product wraps around, which the language defines, so the sequence is the same
    // on each run. Bits 8 to 23 are used, giving steps of 1/65536 from 0 up to just below 1.
    seed = seed * 1103515245u + 12345u;
    return float((seed >> 8) & 0xFFFF) / 65536.0f;
  };
  // 7 and 5 have no common factor, so the 400 points spread over 35 clusters of 11 or 12. Clusters
  // are 0.1 apart and up to 0.08 wide, so tolerances above the remaining 0.02 can also merge
  // across neighbouring clusters.
  std::vector<GeoPoint> pts;
  for (int i = 0; i < 400; ++i)
    pts.push_back({float(i % 7) * 0.1f + rnd() * 0.08f, float(i % 5) * 0.1f + rnd() * 0.08f,
                   rnd() * 0.05f});
  for (float tol : {0.01f, 0.03f, 0.07f}) {
    SCOPED_TRACE(tol);
    Model m;
    std::vector<OdcObject> handles;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      handles.push_back(qt::point(pts[i], ("p" + std::to_string(i)).c_str()));
      m.send("addPoint", handles.back());
    }
    float t = tol;
    m.send("makePointsEqual", OdcPtrArg(&t));
    std::vector<int> keep;
    // A survivor is recognised by its name still leading to its own handle. The handles are only
    // compared here, not sent messages, so it does not matter what became of the merged points.
    for (std::size_t i = 0; i < handles.size(); ++i)
      if (m.send("getObject", OdcPtrArg(("p" + std::to_string(i)).c_str())) == handles[i])
        keep.push_back(int(i));
    EXPECT_EQ(keep, merged_by_scan(pts, tol));
    // Guards against an empty agreement: at each tolerance something must have been merged.
    EXPECT_LT(keep.size(), pts.size());
  }
}

}  // namespace

namespace {

// The duplicate tests answer through the model's index exactly as the walk
// of the whole table does: on a model of lines, splines, patches and groups
// that is changed between the questions (items deleted, moved in place,
// added again), each question gets the same answer and the same duplicate
// from both, and in IGES mode the same patch is made interior.
struct Rand {
  unsigned seed;
  float operator()() {
    seed = seed * 1103515245u + 12345u;
    return float((seed >> 8) & 0xFFFF) / 65536.0f;
  }
  // Gives 0 to n - 1; a draw of 0.5 with n = 6 gives 3. The remainder keeps the result in range
  // should the product round up to n.
  int below(int n) { return int((*this)() * float(n)) % n; }
};

// Places come from a small lattice so that repeats are frequent. Cases 0 and 1 are the same line
// in opposite directions, and the last two are the same spline in opposite directions, apart from
// the offset, which is at most 0.002 either way and nonzero in about a third of the draws.
OdcObject random_curve(Rand& r, const char* name) {
  const float x = float(r.below(6)), y = float(r.below(6)), z = float(r.below(2));
  const GeoPoint a = {x, y, z}, b = {x + 1, y + (r.below(2) ? 0.0f : 1.0f), z};
  // near misses: one end or the middle moved about the tolerance
  const float off = r.below(3) == 0 ? (r() - 0.5f) * 0.004f : 0.0f;
  switch (r.below(4)) {
    case 0: return qt::line(a, b, name);
    case 1: return qt::line(b, {a.x + off, a.y, a.z}, name);
    case 2: return qt::spline({a, {x + 0.5f, y + 0.5f + off, z}, b}, name);
    default: return qt::spline({b, {x + 0.5f, y + 0.5f, z}, a}, name);
  }
}

OdcObject random_patch(Rand& r, const char* name) {
  const float x = float(r.below(5)), y = float(r.below(5)), z = float(r.below(2));
  const float off = r.below(3) == 0 ? (r() - 0.5f) * 0.03f : 0.0f;
  // About a third are triangles, on the same lattice as the squares, so patches of different
  // classes meet at the same place.
  if (r.below(3) == 0) {
    GeoPoint v[3] = {{x, y, z}, {x + 1 + off, y, z}, {x + 1, y + 1, z}};
    return static_cast<OdcObject>(
        OdcSendFactoryMsg(PlnPatchClass, "new", 3, OdcPtrArg(v), OdcPtrArg(name)));
  }
  GeoPoint g[4] = {{x, y, z}, {x + 1, y, z + off}, {x, y + 1, z}, {x + 1, y + 1, z}};
  if (r.below(2)) std::swap(g[0], g[3]);  // the same square the other way round
  return static_cast<OdcObject>(
      OdcSendFactoryMsg(SplPatchClass, "new", 2, 2, OdcPtrArg(g), OdcPtrArg(name)));
}

// Keeps the order of the given list, so two snapshots can be compared index by index and written
// back the same way.
std::vector<int> interior_flags(const std::vector<OdcObject>& patches) {
  std::vector<int> f;
  for (OdcObject p : patches) f.push_back(int(OdcSendMsg(p, "getInteriorFlag")));
  return f;
}

TEST(QemMatching, IndexAnswersAsTheTableOrderScan) {
  for (unsigned seed : {1u, 77u, 4242u}) {
    SCOPED_TRACE(seed);
    Rand r{seed};
    Model m;
    std::vector<OdcObject> curves, patches;  // in the model or in its groups
    int name = 0;
    auto fresh = [&] { return "i" + std::to_string(name++); };
    for (int step = 0; step < 400; ++step) {
      // Of 20 values, 6 ask about a curve, 6 about a patch, and the rest change the model. A
      // branch that needs an item falls through to a later one while its list is empty; a 12 drawn
      // at the very start ends up making a group.
      const int what = r.below(20);
      if (what < 6) {  // a curve question, then the add
        OdcObject c = random_curve(r, fresh().c_str());
        float tol = 0.0f;
        OdcSendMsg(c, "tolerance", OdcPtrArg(&tol));
        if (r.below(8) == 0) tol *= 40.0f;  // a coarser question than the cells
        OdcObject d1 = 0, d2 = 0;
        const int scan = qem_scan_duplicate_curve(m.h, c, &tol, &d1);
        ASSERT_EQ(m.send("duplicateCurve", c, OdcPtrArg(&tol), OdcPtrArg(&d2)), scan) << step;
        ASSERT_EQ(d2, d1) << step;
        // The add is not told tol, so after a widened question it may accept a curve for which a
        // duplicate was just reported. Who owns c therefore follows from this result, not from
        // scan.
        if (m.send("addCurve", c)) {
          curves.push_back(c);
        } else {
          OdcSendMsg(c, "free");
        }
      } else if (what < 12) {  // a patch question, in IGES mode now and then
        OdcObject p = random_patch(r, fresh().c_str());
        m.send("setIgesMode", r.below(4) == 0);
        m.send("setCurMaterial", r.below(2));
        // In IGES mode the scan itself can make patches interior. The flags are saved, the scan's
        // effect is recorded, and the old flags are put back so that the index starts from the
        // same state.
        const std::vector<int> before = interior_flags(patches);
        OdcObject d1 = 0, d2 = 0;
        const int scan = qem_scan_duplicate_patch(m.h, p, &d1);
        const std::vector<int> by_scan = interior_flags(patches);
        for (std::size_t i = 0; i < patches.size(); ++i)
          OdcSendMsg(patches[i], "setInteriorFlag", before[i]);
        ASSERT_EQ(m.send("duplicatePatch", p, OdcPtrArg(&d2)), scan) << step;
        ASSERT_EQ(d2, d1) << step;
        ASSERT_EQ(interior_flags(patches), by_scan) << step;
        if (!scan) {
          m.send("addSurface", p);
          patches.push_back(p);
        } else {
          OdcSendMsg(p, "free");
        }
      } else if (what < 14 && !curves.empty()) {  // moved in place
        OdcObject c = curves[std::size_t(r.below(int(curves.size())))];
        GeoPoint v = {float(r.below(3)) - 1.0f, 0, 0};
        // Sent to the curve, not to the model, so the index has to give right answers although the
        // model gets no message here. Steps of -1, 0 or 1 keep the curve on the lattice, where it
        // can land on another.
        OdcSendMsg(c, "translate", OdcPtrArg(&v));
      } else if (what < 15 && !patches.empty()) {
        OdcObject p = patches[std::size_t(r.below(int(patches.size())))];
        OdcSendMsg(p, "reverse");
      } else if (what < 17 && !curves.empty()) {  // taken out and put back later
        const std::size_t i = std::size_t(r.below(int(curves.size())));
        OdcObject c = curves[i];
        if (OdcSendMsg(c, "getGroup")) continue;  // only items directly in the model
        // Takes the curve out without destroying it; the handle is then either added again or
        // freed. Only when freed does it leave the list, which must not keep dead handles.
        m.send("delete", c);
        if (r.below(2)) {
          m.send("add", c);
        } else {
          OdcSendMsg(c, "free");
          curves.erase(curves.begin() + std::ptrdiff_t(i));
        }
      } else if (what < 18) {  // a group of new items
        OdcObject g = static_cast<OdcObject>(OdcSendFactoryMsg(GroupClass, "new"));
        OdcObject c = random_curve(r, fresh().c_str());
        OdcObject p = random_patch(r, fresh().c_str());
        OdcSendMsg(g, "addCurve", c);
        OdcSendMsg(g, "addSurface", p);
        // Sets what getGroup answers, which the delete branch relies on to leave grouped curves
        // alone.
        OdcSendMsg(c, "setGroup", g);
        OdcSendMsg(p, "setGroup", g);
        // The running name counter serves as the group id. It grew by two for the items just made,
        // so no two groups share an id.
        m.send("addGroup", g, name);
        curves.push_back(c);
        patches.push_back(p);
      } else {  // points take slots too
        // Braces evaluate the three draws from left to right, so the sequence does not depend on
        // the compiler.
        m.send("addPoint", qt::point({r(), r(), r()}, fresh().c_str()));
      }
    }
    // Makes sure the comparison ran on a well filled model and not on one where nearly all curves
    // were refused or deleted.
    EXPECT_GT(m.count("numberOfCurves"), 20);
  }
}

}  // namespace
