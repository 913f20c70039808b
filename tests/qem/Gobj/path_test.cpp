// Blended boundary paths: joining curves, closing the loop, the tolerance
// of the end match, and the patches blended from single and split sides.
#include <cmath>
#include <string>
#include <vector>

#include "qem/Gobj/bzapatch.h"
#include "qem/Gobj/path.h"
#include "qem/Gobj/splpatch.h"
#include "qem_testing.h"

namespace {

// The class passed in sets the limit: a quad path takes four curves through addCurve, a tri path
// three. The caller frees the path.
OdcObject path(OdcClassRec* cls, const char* name = "tmp_path") {
  return static_cast<OdcObject>(OdcSendFactoryMsg(cls, "new", OdcPtrArg(name)));
}

// Reads the path's record in place, so the reference is good only until the path is freed.
const QemPathPart& part(OdcObject p) {
  return reinterpret_cast<QemPathRec*>(OdcObjectAddress(p))->path;
}

// One entry for each curve held: 1 when the path runs along the curve, 0 when it runs against it.
std::vector<int> orients(OdcObject p) {
  return std::vector<int>(part(p).orient, part(p).orient + part(p).num_crv);
}

// What fn prints on standard output.
template <class F>
std::string printed(F fn) {
  ::testing::internal::CaptureStdout();
  // Checks inside fn still run while output is captured. Only one capture of standard output can
  // be open at a time, so fn must not call printed itself.
  fn();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

// Owns the curves of a test. Freeing a path leaves its curves alone, and a duplicated path lists
// the same ones, so they are freed once, here, after the paths.
struct Curves {
  std::vector<OdcObject> all;
  OdcObject add(OdcObject c) {
    all.push_back(c);
    return c;
  }
  ~Curves() {
    for (OdcObject c : all) OdcSendMsg(c, "free");
  }
};

TEST(QemPath, UnitSquareJoinsClosesAndBlends) {
  Curves c;
  OdcObject l0 = c.add(qt::line({0, 0, 0}, {1, 0, 0}, "a"));
  // Runs from (1, 1) down to (1, 0), against the walk round the square, which is why its entry
  // below is 0.
  OdcObject l1 = c.add(qt::line({1, 1, 0}, {1, 0, 0}, "b"));
  OdcObject l2 = c.add(qt::line({1, 1, 0}, {0, 1, 0}, "c"));
  OdcObject l3 = c.add(qt::line({0, 1, 0}, {0, 0, 0}, "d"));
  OdcObject p = path(QuadPathClass);
  for (OdcObject l : {l0, l1, l2, l3}) EXPECT_EQ(OdcSendMsg(p, "addCurve", l), p);
  EXPECT_EQ(orients(p), (std::vector<int>{1, 0, 1, 1}));
  EXPECT_EQ(printed([&] { EXPECT_EQ(OdcSendMsg(p, "addCurve", l0), 0); }),
            "QuadPath:addCurve: the quadpath has four curves already\n");
  EXPECT_EQ(qt::script(p), "define path tmp_path = { a, b, c, d } ;\n");

  OdcObject sp = static_cast<OdcObject>(OdcSendMsg(p, "blendPatch", OdcPtrArg("S")));
  ASSERT_NE(sp, 0u);
  const SplPatchPart& s = reinterpret_cast<SplPatchRec*>(OdcObjectAddress(sp))->spatch;
  // Straight sides need no inner points, so the 2 by 2 grid holds just the corners.
  ASSERT_EQ(s.num_u, 2);
  ASSERT_EQ(s.num_v, 2);
  // column k, row j at k + 2 j: column 0 is the first curve
  EXPECT_TRUE(qt::near(s.coord_list[0], {0, 0, 0}));
  EXPECT_TRUE(qt::near(s.coord_list[2], {1, 0, 0}));
  EXPECT_TRUE(qt::near(s.coord_list[3], {1, 1, 0}));
  EXPECT_TRUE(qt::near(s.coord_list[1], {0, 1, 0}));

  // The copy takes the new name and keeps the curves, their order and their orientations.
  OdcObject d = static_cast<OdcObject>(OdcSendMsg(p, "duplicate", OdcPtrArg("copy")));
  EXPECT_EQ(orients(d), orients(p));
  EXPECT_EQ(qt::script(d), "define path copy = { a, b, c, d } ;\n");
  for (OdcObject h : {p, d, sp}) OdcSendMsg(h, "free");
}

TEST(QemPath, JoinFailuresTable) {
  Curves c;
  // the first curve runs backwards: its start touches the second
  OdcObject p = path(QuadPathClass);
  OdcSendMsg(p, "addCurve", c.add(qt::line({1, 0, 0}, {0, 0, 0})));
  EXPECT_EQ(OdcSendMsg(p, "addCurve", c.add(qt::line({1, 0, 0}, {1, 1, 0}))), p);
  // The first curve's direction is settled only when the second arrives. The second touches (1, 0,
  // 0), the start of the first, so the first is turned round and the path begins at (0, 0, 0).
  EXPECT_EQ(orients(p), (std::vector<int>{0, 1}));
  EXPECT_EQ(printed([&] {
              EXPECT_EQ(OdcSendMsg(p, "addCurve", c.add(qt::line({5, 5, 0}, {6, 6, 0}))), 0);
            }),
            "QuadPath:addCurve: new curve not adjacent to previous curve (3)\n");
  OdcSendMsg(p, "addCurve", c.add(qt::line({1, 1, 0}, {0, 1, 0})));
  EXPECT_EQ(printed([&] {
              // This curve meets the open end at (0, 1, 0) but stops at (0, 0.5, 0), short of the
              // path's start. The fourth curve has to match at both ends.
              EXPECT_EQ(OdcSendMsg(p, "addCurve", c.add(qt::line({0, 1, 0}, {0, 0.5f, 0}))), 0);
            }),
            "QuadPath:addCurve: the new curve does not close the path\n");
  // The two refused curves were not stored, so the path can still be continued after a failure.
  EXPECT_EQ(part(p).num_crv, 3u);
  OdcSendMsg(p, "free");

  OdcObject t = path(TriPathClass);
  OdcSendMsg(t, "addCurve", c.add(qt::line({0, 0, 0}, {1, 0, 0})));
  OdcSendMsg(t, "addCurve", c.add(qt::line({1, 0, 0}, {0, 1, 0})));
  OdcSendMsg(t, "addCurve", c.add(qt::line({0, 1, 0}, {0, 0, 0})));
  EXPECT_EQ(printed([&] { EXPECT_EQ(OdcSendMsg(t, "addCurve", c.all[0]), 0); }),
            "TriPath:addCurve: the tripath has three curves already\n");
  OdcObject bz = static_cast<OdcObject>(OdcSendMsg(t, "blendPatch", OdcPtrArg("T")));
  ASSERT_NE(bz, 0u);
  // the blended interior point of a flat triangle stays in its plane
  EXPECT_NEAR(reinterpret_cast<BzaPatchRec*>(OdcObjectAddress(bz))->bpatch.coord_list[5].z, 0.0f,
              1e-6f);
  for (OdcObject h : {t, bz}) OdcSendMsg(h, "free");
}

TEST(QemPath, EndsExactlyTheToleranceApartMatch) {
  Curves c;
  OdcObject first = c.add(qt::line({0, 1, 0}, {0, 0, 0}));
  float tol = 0;
  OdcSendMsg(first, "tolerance", OdcPtrArg(&tol));
  ASSERT_GT(tol, 0.0f);
  // The smallest float above the tolerance. One step apart, the cases show that a gap equal to the
  // tolerance still joins, and the negative ones that the sign of the gap does not matter.
  const float more = std::nextafter(tol, 1.0f);
  struct Case {
    float dx;
    bool joins;
  } cases[] = {{tol, true}, {more, false}, {-tol, true}, {-more, false}};
  for (const Case& k : cases) {
    OdcObject p = path(QuadPathClass);
    OdcSendMsg(p, "addCurve", first);
    // Its start lies dx from the end of the first curve at the origin, and its other end is about
    // 1 away, so only the start can match.
    OdcObject second = c.add(qt::line({k.dx, 0, 0}, {k.dx, -1, 0}));
    std::string out = printed([&] { EXPECT_EQ(OdcSendMsg(p, "addCurve", second) != 0, k.joins); });
    // A refusal prints a message and a join prints nothing.
    EXPECT_EQ(out.empty(), k.joins) << k.dx;
    OdcSendMsg(p, "free");
  }
}

TEST(QemPath, SplitSidesShareTheirPointsByLength) {
  Curves c;
  std::vector<OdcObject> crv = {c.add(qt::line({0, 0, 0}, {3, 0, 0})),
                                c.add(qt::line({3, 0, 0}, {4, 0, 0})),
                                c.add(qt::line({4, 0, 0}, {4, 2, 0})),
                                c.add(qt::line({4, 2, 0}, {0, 2, 0})),
                                c.add(qt::line({0, 2, 0}, {0, 0, 0}))};
  std::vector<int> ori(5, 1);
  PatchData pd{};
  // pd only points into crv and ori, so both vectors must outlive the call and keep their size.
  pd.ncrv = 5;
  pd.curves = crv.data();
  pd.orient = ori.data();
  // The first two curves together form one side, from (0, 0) to (4, 0) with lengths 3 and 1. The
  // counts add up to ncrv: 2 + 1 + 1 + 1 = 5.
  pd.nseg[0] = 2;
  pd.nseg[1] = pd.nseg[2] = pd.nseg[3] = 1;
  pd.ncorner = 4;
  OdcObject p = path(QuadPathClass);
  OdcObject sp = 0;
  std::string out = printed([&] {
    sp = static_cast<OdcObject>(OdcSendMsg(p, "blendPatchData", OdcPtrArg(&pd), OdcPtrArg("S")));
  });
  ASSERT_NE(sp, 0u);
  // M = 2 + 2 rows down the split side, N = 1 + 2 columns: 2 (M + N) border points
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 14);
  const SplPatchPart& s = reinterpret_cast<SplPatchRec*>(OdcObjectAddress(sp))->spatch;
  EXPECT_EQ(s.num_u, 4);
  EXPECT_EQ(s.num_v, 5);
  // the long curve got 3 points, the short one 1: the junction is row 3
  ASSERT_EQ(s.num_pts, 1);
  EXPECT_EQ(s.extra_pts[0], 0);
  EXPECT_EQ(s.extra_pts[1], 3);
  // The index is row times num_u plus column, so 3 * 4 is row 3 of column 0. The side of length 4
  // is cut into 4 equal steps, which puts row 1 at x = 1 and the junction at x = 3.
  EXPECT_TRUE(qt::near(s.coord_list[3 * 4], {3, 0, 0}));
  EXPECT_TRUE(qt::near(s.coord_list[1 * 4], {1, 0, 0}));
  // All five curves are held, although addCurve stops a quad path at four.
  EXPECT_EQ(part(p).num_crv, 5u);
  for (OdcObject h : {p, sp}) OdcSendMsg(h, "free");
}

TEST(QemPath, TriangleWithASplitSide) {
  Curves c;
  std::vector<OdcObject> crv = {c.add(qt::line({0, 0, 0}, {2, 0, 0})),
                                c.add(qt::line({2, 0, 0}, {3, 0, 0})),
                                c.add(qt::line({3, 0, 0}, {0, 3, 0})),
                                c.add(qt::line({0, 3, 0}, {0, 0, 0}))};
  std::vector<int> ori(4, 1);
  PatchData pd{};
  pd.ncrv = 4;
  pd.curves = crv.data();
  pd.orient = ori.data();
  // The first side is made of lengths 2 and 1. A cubic side has two inner points: one is the
  // junction at (2, 0, 0), the other is placed inside the longer curve at (1, 0, 0).
  pd.nseg[0] = 2;
  pd.nseg[1] = pd.nseg[2] = 1;
  pd.ncorner = 3;
  OdcObject p = path(TriPathClass);
  OdcObject bz = static_cast<OdcObject>(OdcSendMsg(p, "blendPatchData", OdcPtrArg(&pd), OdcPtrArg("T")));
  ASSERT_NE(bz, 0u);
  const BzaPatchPart& b = reinterpret_cast<BzaPatchRec*>(OdcObjectAddress(bz))->bpatch;
  ASSERT_EQ(b.num_pts, 1);
  EXPECT_EQ(b.extra_pts[0], 1);  // the first curve is the longer
  EXPECT_TRUE(qt::near(b.coord_list[1], {1, 0, 0}));
  EXPECT_TRUE(qt::near(b.coord_list[2], {2, 0, 0}));
  OdcSendMsg(bz, "free");
  OdcSendMsg(p, "free");

  // Four segments on one side exceed the limit of three, so the call returns 0 and prints the
  // message. The path used before is already freed, hence the new one.
  pd.nseg[0] = 4;
  p = path(TriPathClass);
  EXPECT_EQ(printed([&] {
              EXPECT_EQ(OdcSendMsg(p, "blendPatchData", OdcPtrArg(&pd), OdcPtrArg("T")), 0);
            }),
            "Cannot create Bezier with more than 3 segments per side\n");
  OdcSendMsg(p, "free");
}

}  // namespace
