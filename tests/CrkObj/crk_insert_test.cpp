// Flaw insertion into a 10 x 10 x 10 block: the crack object made, its
// fronts and tips, the insertion tolerance, and failures at each step.
#include <cmath>
#include <string>
#include <vector>

#include "CrkObj/crk_flawfile.h"
#include "CrkObj/crk_grow_testing.h"
#include "CrkObj/crk_nucleate.h"
#include "Gas/gas.h"
#include "Gbl/gbl_newgeom.h"
#include "Sas/sas_fraccode.h"
#include "crk_capture.h"
#include "crk_model_testing.h"
#include "support/crack_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/tmpdir.h"

namespace {


// Each test writes its flaw text through insert, then looks at the crack table and the model. The
// base fixture is set up first and torn down last, so the hooks and the library's global data are
// handled while it is still in place.
class FlawInsert : public CrkModelTest {
protected:
  void SetUp() override {
    CrkModelTest::SetUp();
    gbl_install_crk_hooks();
  }
  void TearDown() override {
    // The step hook outlives a test, so it is cleared here as well: a test that leaves early
    // cannot make the steps of a later one fail.
    crk_lib_nucleate_step_hook = nullptr;
    crk_lib_ClearGlobalData();
    CrkModelTest::TearDown();
  }
  // Writes the text to a file, reads it as a flaw and returns the reader's result, 1 when a crack
  // was inserted and 0 when not. echo_text_ is overwritten by each call, so it tells of the last
  // insertion only.
  int insert(const std::string& text) {
    const std::string path = dir_.write("flaw", text);
    crk_test::MessageCapture messages;
    crk_test::EchoCapture echo;
    const int r = crk_lib_ReadFlaw(1, path.c_str());
    echo_text_ = echo.text();
    // Messages follow the echoed text in square brackets, which keeps the two apart when a failed
    // check prints them.
    for (const std::string& m : crk_test::MessageCapture::messages()) echo_text_ += "[" + m + "]\n";
    return r;
  }
  // The cracks of the crack table.
  static std::vector<OdcObject> cracks() {
    return kt::crk_table_cracks();
  }
  // The crack table writes and reads back: the crack read is valid with the
  // fronts of the one written.
  static void expect_round_trip() {
    const auto before = cracks();
    // A failed ASSERT leaves this helper only; the calling test goes on after it.
    ASSERT_EQ(before.size(), 1u);
    // The front data is taken before the table is read back, so the later comparison does not
    // depend on the old crack object.
    const auto fronts = OdcSendMsg(before[0], "getNumFronts");
    const auto closed = OdcSendMsg(before[0], "closedFront", 0);
    FILE* fp = std::tmpfile();
    ASSERT_EQ(gas_WriteCRK(fp, gasFalse), gasTrue);
    // Writing leaves the position at the end of the file, and C requires a reposition between
    // writing to a stream and reading from it.
    std::rewind(fp);
    int vers[2] = {4, 0};
    ASSERT_EQ(gas_ReadCRK(fp, gasFalse, vers, vers), gasTrue);
    std::fclose(fp);
    const auto after = cracks();
    // The count must still be one: a read that added to the table instead of replacing its
    // contents would give two.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(OdcSendMsg(after[0], "isCrackValid"), 1);
    EXPECT_EQ(OdcSendMsg(after[0], "getNumFronts"), fronts);
    EXPECT_EQ(OdcSendMsg(after[0], "closedFront", 0), closed);
  }
  std::string echo_text_;

private:
  kt::TempDir dir_;
};

// True when at least one coordinate is within tol of 0 or s. The other two are not compared with
// the block's extent, so with s = 10 the point (0, 3, 5) passes because of its x alone.
bool on_block_face(Vertex* v, float s, float tol) {
  GeoPoint p{};
  red_vertex_xyz(v, &p);
  for (float c : {p.x, p.y, p.z})
    if (std::fabs(c) < tol || std::fabs(c - s) < tol) return true;
  return false;
}

// The points lie at x = 0, 1 and 1, so the closest distinct pair is 1 apart. The expected
// tolerance is half of that for size 1000, and a hundredth of the size, 0.1, for size 10.
TEST(FlawInsertTolerance, FollowsTheClosestControlPointsAndTheModelSize) {
  CrkLibCtrlPt pts[3] = {{0, 0, 0, 0, 0, nullptr}, {1, 0, 1, 0, 0, nullptr},
                         {2, 0, 1, 0, 0, nullptr}};  // the repeated point is not distinct
  CrkLibFlaw f{};
  f.nctrl_pts = 3;
  f.ctrl_pts = pts;
  float min_dist = 0.0f;
  EXPECT_FLOAT_EQ(crk_lib_InsertTolerance(1000.0f, &f, &min_dist), 0.5f);
  EXPECT_FLOAT_EQ(min_dist, 1.0f);
  EXPECT_FLOAT_EQ(crk_lib_InsertTolerance(10.0f, &f, &min_dist), 0.1f);
  // A hundredth of this size would be 1e-7, but the tolerance expected is 1e-5.
  EXPECT_FLOAT_EQ(crk_lib_InsertTolerance(1e-5f, &f, &min_dist), 0.00001f);
  EXPECT_FLOAT_EQ(min_dist, 2e-5f);  // no pair closer than twice the size
}

// Builds a record for a geometry point in region r. The remaining fields are value-initialised, so
// the point carries no face until an intersection sets one.
Reg_pnt rec(float x, float y, float z, Region* r) {
  Reg_pnt p{};
  p.pt.x = x;
  p.pt.y = y;
  p.pt.z = z;
  p.pt.f_type = GEO;
  p.reg = r;
  return p;
}

// The three calls build on each other: crk_lib_IntersectFront fills in the crossings,
// crk_lib_NumInternEdge counts the pieces inside the body, and crk_lib_AddInternEdge makes an edge
// from each.
TEST_F(FlawInsert, AStraightEdgeAcrossTwoRegionsBecomesTwoEdges) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  red_setmodel(GEO_MODEL);
  float tol = 1e-3f, min_dist = 0.5f;
  int n_regions = 2;
  // Two records per region: the given end points go first and last, and the two blank ones between
  // them leave room for the crossing.
  std::vector<Reg_pnt> recs = {rec(0.25f, 0.3f, 0.4f, h.low), Reg_pnt{}, Reg_pnt{},
                               rec(0.75f, 0.3f, 0.4f, h.high)};
  ASSERT_EQ(crk_lib_IntersectFront(1, 4, recs.data(), &n_regions, &tol, 1, &min_dist), 1);
  // The crossing at x = 0.5 is on face A, twice: the end of the first piece
  // in the low region and the start of the second in the high one.
  for (int i : {1, 2}) {
    EXPECT_NEAR(recs[i].pt.x, 0.5f, 1e-4f) << i;
    EXPECT_NEAR(recs[i].pt.y, 0.3f, 1e-4f) << i;
    EXPECT_EQ(recs[i].pt.face, h.a) << i;
  }
  EXPECT_EQ(recs[1].reg, h.low);
  EXPECT_EQ(recs[2].reg, h.high);
  int k = 0;
  ASSERT_EQ(crk_lib_NumInternEdge(4, recs.data(), &k), 1);
  ASSERT_EQ(k, 2);
  Edge* edges[2] = {};
  Map_pnt first{}, last{};
  // Goes in as the number of pieces expected and comes back as the number of edges made.
  int made = 2;
  ASSERT_EQ(crk_lib_AddInternEdge(4, recs.data(), &tol, &made, edges, &first, &last), 1);
  EXPECT_EQ(made, 2);
  EXPECT_NE(edges[0], nullptr);
  EXPECT_NE(edges[1], nullptr);
  EXPECT_NEAR(first.x, 0.25f, 1e-4f);
  EXPECT_NEAR(last.x, 0.75f, 1e-4f);
  EXPECT_EQ(kt::red_check_invariants(), "");
}

// Two records hold one piece, whatever the region count claims. A count of 50 would need 100
// records if it were believed, and 0 and -3 are no counts at all.
TEST_F(FlawInsert, RegionCountsNeverReachPastTheRecords) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  red_setmodel(GEO_MODEL);
  float tol = 1e-3f, min_dist = 0.5f;
  for (int n_regions : {0, 1, 2, 50, -3}) {
    // Built anew for each count, since the call takes the records by non-const pointer and can
    // change them.
    std::vector<Reg_pnt> recs = {rec(0.25f, 0.3f, 0.4f, h.low), rec(0.75f, 0.3f, 0.4f, h.high)};
    EXPECT_EQ(crk_lib_IntersectFront(1, 2, recs.data(), &n_regions, &tol, 1, &min_dist), 1);
  }
  std::vector<Reg_pnt> one = {rec(0.25f, 0.3f, 0.4f, h.low)};
  int n_regions = 1;
  // One record cannot hold both ends of a piece, so the call returns 0.
  EXPECT_EQ(crk_lib_IntersectFront(1, 1, one.data(), &n_regions, &tol, 1, &min_dist), 0);
  EXPECT_EQ(crk_lib_IntersectFront(5, 1, one.data(), &n_regions, &tol, 1, &min_dist), 0);
  // Fewer marked pieces than expected: nothing made.
  std::vector<Reg_pnt> recs = {rec(0.2f, 0.3f, 0.4f, h.low), rec(0.3f, 0.3f, 0.4f, h.low)};
  Edge* edges[8] = {};
  // These records have not been through crk_lib_NumInternEdge, so no piece is marked and each of
  // these counts is a mismatch. The count handed in must come back as 0.
  for (int expected : {7, 1, -2}) {
    int made = expected;
    EXPECT_EQ(crk_lib_AddInternEdge(2, recs.data(), &tol, &made, edges, nullptr, nullptr), 0);
    EXPECT_EQ(made, 0);
  }
  int none = 0;  // no piece expected, none marked: nothing to make
  EXPECT_EQ(crk_lib_AddInternEdge(2, recs.data(), &tol, &none, edges, nullptr, nullptr), 1);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(edges[0], nullptr);
}

TEST_F(FlawInsert, NoControlPointsOrEdgesInsertNothing) {
  ASSERT_TRUE(kt::crk_box(10));
  const auto before = kt::red_all_counts();
  // Drops any flaw data still held, so that crk_lib_Nucleate starts with no control points.
  crk_lib_ClearGlobalData();
  EXPECT_EQ(crk_lib_Nucleate(), 0);
  EXPECT_EQ(insert("Translation: 1 2 3\n"), 0);
  EXPECT_EQ(kt::red_all_counts(), before);
  EXPECT_TRUE(cracks().empty());
}

// A flaw lying wholly outside the body gives no interior edge: refused with
// the interior-edge message, the model and the crack table unchanged.
TEST_F(FlawInsert, FlawOutsideTheBodyInsertsNothing) {
  // The block runs from 0 to 10 along each axis. The first flaw is off in all three directions,
  // the second only in z, and the third only in x, with its y and z still in range.
  const char* files[] = {"FullEllipse 1 1\nTranslation: 50 50 50\n",
                         "FullEllipse 1 1\nTranslation: 5 5 -20\n",
                         "QrtrEllipse 1 1\nTranslation: -30 0 5\n"};
  ASSERT_TRUE(kt::crk_box(10));
  for (const char* text : files) {
    SCOPED_TRACE(text);
    // The same block serves all three flaws, so the counts are taken again for each one.
    const auto before = kt::red_all_counts();
    EXPECT_EQ(insert(text), 0);
    EXPECT_NE(echo_text_.find("crk_lib_Nucleate: Interior crack edge not added."), std::string::npos)
        << echo_text_;
    EXPECT_EQ(kt::red_all_counts(), before);
    EXPECT_TRUE(cracks().empty());
  }
}

// A flaw description with a point far beyond the model (here 1e30 on a
// front edge) is refused before any edge is cut, naming the point.
TEST_F(FlawInsert, FlawPointFarOutsideTheModelIsRefusedAtOnce) {
  ASSERT_TRUE(kt::crk_box(10));
  kt::TempDir dir;
  // A small triangle of control points near the middle of the block. Only edge 2 has an inner
  // point, the one at x = 1e30.
  const std::string path = dir.write(
      "far.flaw",
      "control_points\n3\n0 0\n 5 5 5\n1 0\n 6 5 5\n2 0\n 5 6 5\n"
      "control_edges\n3\n0 0 1\n0 1\n0\n1 0 2\n0 1\n0\n2 1 2\n0 0\n1\n 1e30 6 5\n");
  // Reading succeeds, so the 0 below comes from crk_lib_Nucleate and not from a file that failed
  // to parse.
  ASSERT_EQ(crk_lib_ReadFlawFile(1, path.c_str()), 1);
  const auto before = kt::red_all_counts();
  crk_test::EchoCapture echo;
  EXPECT_EQ(crk_lib_Nucleate(), 0);
  EXPECT_NE(echo.text().find("crk_lib_Nucleate: flaw point 1 (1e+30 6 5) of edge 2 lies farther "
                             "outside the model than its size.\n"),
            std::string::npos)
      << echo.text();
  EXPECT_EQ(kt::red_all_counts(), before);
  EXPECT_TRUE(cracks().empty());
}

TEST_F(FlawInsert, QuarterEllipseAtACornerMakesOneOpenFront) {
  ASSERT_TRUE(kt::crk_box(10));
  ASSERT_EQ(insert("QrtrEllipse 1 1\nTranslation: 0 0 5\n"), 1) << echo_text_;
  const auto list = cracks();
  ASSERT_EQ(list.size(), 1u);
  const OdcObject crack = list[0];
  // OdcSendMsg returns an integer type, so the name comes back as a pointer that has to be cast.
  EXPECT_STREQ(reinterpret_cast<const char*>(OdcSendMsg(crack, "nameOf")), "ThreeDCrack_0");
  EXPECT_EQ(OdcSendMsg(crack, "isCrackValid"), 1);
  EXPECT_EQ(OdcSendMsg(crack, "getNumFronts"), 1);
  EXPECT_EQ(OdcSendMsg(crack, "closedFront", 0), 0);
  const auto [t0, t1] = tips(crack);
  ASSERT_NE(t0, nullptr);
  ASSERT_NE(t1, nullptr);
  // An open front ends where the crack meets the block's surface, so both tips must be of the
  // boundary class and have a coordinate at 0 or 10.
  EXPECT_EQ(sas_GetDCvt(t0), vMixedBdry);
  EXPECT_EQ(sas_GetDCvt(t1), vMixedBdry);
  EXPECT_TRUE(on_block_face(t0, 10, 1e-3f));
  EXPECT_TRUE(on_block_face(t1, 10, 1e-3f));
  EXPECT_EQ(kt::red_check_invariants(), "");
  expect_round_trip();
}

// The quarter circle of radius 1 about the block edge x = y = 0, its front
// fitted to points 1.2 out from the edge and grown: the new front runs
// between the two block faces along the larger quarter circle.
TEST_F(FlawInsert, QuarterEllipseGrowsOutToTheFittedFront) {
  ASSERT_TRUE(kt::crk_box(10));
  ASSERT_EQ(insert("QrtrEllipse 1 1\nTranslation: 0 0 5\n"), 1) << echo_text_;
  const auto list = cracks();
  ASSERT_EQ(list.size(), 1u);
  const OdcObject crack = list[0];
  SifResp* r = crk_grow_test::fill_front(crack, 0, 16, [](const GeoPoint&) { return 1.0f; });
  ASSERT_NE(r, nullptr);
  const GeoPoint centre{0, 0, 5};
  std::vector<float> pts;
  // The upper bound is included: n_sdv subdivisions have n_sdv + 1 points.
  for (int i = 0; i <= r->n_sdv; ++i) {
    const GeoPoint& q = r->pt_list[i];
    // Scaling about the centre moves a point at radius 1 to radius 1.2. The coordinates are stored
    // flat, x, y, z in turn.
    pts.insert(pts.end(), {centre.x + 1.2f * (q.x - centre.x), centre.y + 1.2f * (q.y - centre.y),
                           centre.z + 1.2f * (q.z - centre.z)});
  }
  Edge* edge = crk_grow_test::front_edge(crack);
  ASSERT_NE(edge, nullptr);
  DgbAutoProp ap{};
  // The new front is fitted first and growCrack is then sent with the same edge.
  ASSERT_EQ(OdcSendMsg(crack, "showNewFrontAuto", OdcPtrArg(edge), OdcPtrArg(pts.data()),
                       OdcPtrArg(&ap)),
            1);
  ASSERT_EQ(OdcSendMsg(crack, "growCrack", OdcPtrArg(edge), 0, 0), 1) << echo_text_;
  // Sent after the growth and before the queries, so that they answer for the grown front.
  ASSERT_EQ(OdcSendMsg(crack, "fillFrontLists"), 1);
  EXPECT_EQ(OdcSendMsg(crack, "getNumFronts"), 1);
  EXPECT_EQ(OdcSendMsg(crack, "closedFront", 0), 0);
  EXPECT_EQ(OdcSendMsg(crack, "isCrackValid"), 1);
  const auto [t0, t1] = tips(crack);
  ASSERT_NE(t0, nullptr);
  ASSERT_NE(t1, nullptr);
  EXPECT_TRUE(on_block_face(t0, 10, 1e-3f));
  EXPECT_TRUE(on_block_face(t1, 10, 1e-3f));
  for (Vertex* t : {t0, t1}) {
    GeoPoint p{};
    red_vertex_xyz(t, &p);
    EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y, p.z - centre.z), 1.2, 0.02 * 1.2);
  }
  float length = 0.0f;
  ASSERT_EQ(OdcSendMsg(crack, "totalFrontLength", OdcPtrArg(&length)), 1);
  // A quarter circle of radius 1.2 is about 1.885 long, with 0.038 allowed either way. The front
  // before growth, about 1.571, would fail.
  const double want = 3.14159265358979 / 2 * 1.2;
  EXPECT_NEAR(length, want, 0.02 * want);
  EXPECT_EQ(kt::red_check_invariants(), "");
  expect_round_trip();
}

// With radius 1 about (5, 5, 5) the ellipse stays clear of every face, so its front closes on
// itself and there are no tips to check.
TEST_F(FlawInsert, FullEllipseAtTheCentreMakesOneClosedFront) {
  ASSERT_TRUE(kt::crk_box(10));
  ASSERT_EQ(insert("FullEllipse 1 1\nTranslation: 5 5 5\n"), 1) << echo_text_;
  const auto list = cracks();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(OdcSendMsg(list[0], "getNumFronts"), 1);
  EXPECT_EQ(OdcSendMsg(list[0], "closedFront", 0), 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  expect_round_trip();
}

TEST_F(FlawInsert, HalfEllipsesOnAFaceMakeOneOpenFront) {
  // Two faces (a = b) and four (a / b below a third), on the face y = 0.
  for (const char* shape : {"HalfEllipse 1 1", "HalfEllipse 0.5 2"}) {
    // Each shape needs a fresh block: a crack left from the first would break the check for
    // exactly one.
    kt::crk_blocks_clear();
    kt::crk_blocks_init();
    ASSERT_TRUE(kt::crk_box(10));
    ASSERT_EQ(insert(std::string(shape) + "\nTranslation: 5 0 5\n"), 1) << shape << echo_text_;
    const auto list = cracks();
    ASSERT_EQ(list.size(), 1u) << shape;
    EXPECT_EQ(OdcSendMsg(list[0], "isCrackValid"), 1) << shape;
    EXPECT_EQ(OdcSendMsg(list[0], "getNumFronts"), 1) << shape;
    EXPECT_EQ(OdcSendMsg(list[0], "closedFront", 0), 0) << shape;
    const auto [t0, t1] = tips(list[0]);
    ASSERT_NE(t0, nullptr) << shape;
    ASSERT_NE(t1, nullptr) << shape;
    EXPECT_TRUE(on_block_face(t0, 10, 1e-3f)) << shape;
    EXPECT_TRUE(on_block_face(t1, 10, 1e-3f)) << shape;
    EXPECT_EQ(kt::red_check_invariants(), "") << shape;
    expect_round_trip();
  }
}

TEST_F(FlawInsert, AFailureAtAnyStepReturnsZeroAndKeepsAValidModel) {
  for (const char* step : {"interior", "vertex", "surface", "faces", "normals", "crack"}) {
    kt::crk_blocks_clear();
    kt::crk_blocks_init();
    ASSERT_TRUE(kt::crk_box(10));
    // Static, because a lambda can become a plain function pointer only if it captures nothing,
    // and it can still use a static variable.
    static std::string failing;
    failing = step;
    // Returns 0 for the chosen step and 1 for the others, so the insertion runs normally up to
    // that step.
    crk_lib_nucleate_step_hook = [](const char* s) { return failing == s ? 0 : 1; };
    EXPECT_EQ(insert("QrtrEllipse 1 1\nTranslation: 0 0 5\n"), 0) << step;
    EXPECT_TRUE(cracks().empty()) << step;
    // Only a valid model is asked for here, not unchanged counts.
    EXPECT_EQ(kt::red_check_invariants(), "") << step;
    crk_lib_nucleate_step_hook = nullptr;
  }
}

}  // namespace
