// Nucleating cracks by kind in the block: an interior penny crack, a
// part-through crack hanging from a run of block edges, a corner crack,
// and the refusals of the corner crack's checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Att/att.h"
#include "Gas/gas.h"
#include "Red/red_addcrk.h"
#include "Red/red_chk.h"
#include "Red/red_gensurf.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_mem.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/crack_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "red_crack_codes.h"
#include "red_write_db.h"

namespace {

// Runs the three solid-crack nucleation calls on a fresh block and compares codes, mates, entity
// counts and Euler sums with what the block had before. The fixture supplies the block and one
// crack object for each test; block_run turns corner points into the edge and vertex lists the
// calls take. Counts are compared on all five levels, codes on level 0 after
// red_setmodel(GEO_MODEL). Refused calls are checked by their single report and by a write_db(0)
// dump that must stay the same.
int geo_type(Face* f) {
  auto* d = reinterpret_cast<Fgeomdesc_attr*>(red_sas_msg(FACE, 0, GET_F_GEOMDESC, f->a_ptr, 0, 0, 0));
  return d != nullptr ? d->geo_type : -1;
}

// The two sides of a crack surface have the codes 0x0101 and 0x1001, so asking for 0x0101 alone
// gives each patch once, without its mate.
std::vector<Face*> faces_coded(int code) {
  std::vector<Face*> out;
  for (Face* f : kt::red_level_faces(0))
    if (code_of(FACE, f) == code) out.push_back(f);
  return out;
}

// The status of red_chk_ev is not looked at; the edge starts as null, and the tests assert on it
// before use.
Edge* geo_edge(Vertex* a, Vertex* b) {
  Edge* e = nullptr;
  int n = 0;
  Face* f = nullptr;
  red_chk_ev(a, b, &e, &n, &f);
  return e;
}

// A run of block edges through the given points: edges in order and the
// vertices (all of them, tips included).
struct EdgeRun {
  std::vector<Vertex*> v;
  std::vector<Edge*> e;
  // Needs at least two vertices, or the iterators cross. Four vertices give v[1] and v[2]; two
  // give an empty list.
  std::vector<Vertex*> inner() const { return {v.begin() + 1, v.end() - 1}; }
};
// Entry e[i] joins v[i] and v[i + 1], so e is one shorter than v. A missing vertex or edge leaves
// a null in its place, which keeps the two lists in step.
EdgeRun block_run(const std::vector<GeoPoint>& pts) {
  EdgeRun r;
  for (const GeoPoint& p : pts) r.v.push_back(kt::red_geo_vertex_at(p));
  // Adding to i rather than taking one from size() keeps an empty list from wrapping round to a
  // huge unsigned bound.
  for (size_t i = 0; i + 1 < r.v.size(); ++i)
    r.e.push_back(r.v[i] && r.v[i + 1] ? geo_edge(r.v[i], r.v[i + 1]) : nullptr);
  return r;
}

class CrackNucleate : public GeoTest {
 protected:
  // The crack tables are set up before the crack object is made. A failed assertion here keeps the
  // test body from running, but TearDown still runs.
  void SetUp() override {
    GeoTest::SetUp();
    gas_InitCRK();
    crk_ = kt::crk_new_crack();
    ASSERT_TRUE(kt::crk_block().ok);
    red_setmodel(GEO_MODEL);
  }
  // The reverse of SetUp: cracks are freed while the base fixture is still up.
  void TearDown() override {
    kt::crk_free_cracks();
    GeoTest::TearDown();
  }
  OdcObject crk_ = 0;
};

TEST_F(CrackNucleate, InteriorPennyMakesEightPatchesFrontedByTheOuterArcs) {
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  float ctr[3] = {0.25f, 0.5f, 0.5f};
  // The four points lie 0.2 from the centre in the plane x = 0.25, a quarter turn apart: +y, +z,
  // -y, -z.
  float pts[12] = {0.25f, 0.7f, 0.5f, 0.25f, 0.5f, 0.7f, 0.25f, 0.3f, 0.5f, 0.25f, 0.5f, 0.3f};
  red_catch_reports();
  ASSERT_EQ(red_ncl_intrpennycrk(crk_, 1e-5, ctr, pts), 1);
  EXPECT_TRUE(red_reports().empty());
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const kt::RedCounts now = kt::red_counts(k), was = before[static_cast<size_t>(k)];
    // Eight patches with a mate each give 16 faces. Surface and mates meet at the front and
    // enclose the new region like a sphere: 14 vertices - 28 edges + 16 faces = 2, the rise in the
    // Euler sum.
    EXPECT_EQ(now.faces, was.faces + 16);
    EXPECT_EQ(now.regions, was.regions + 1);
    EXPECT_EQ(euler(now), euler(was) + 2);
  }
  red_setmodel(GEO_MODEL);
  const std::vector<Face*> faces = faces_coded(0x0101);
  ASSERT_EQ(faces.size(), 8u);
  int bezier = 0, bspline = 0;
  const int key = gas_GetCRKtag(crk_);
  for (Face* f : faces) {
    // A face adds to one of the two counts at most, so 4 + 4 over eight faces leaves none of
    // another type or with the -1 of a missing description.
    bezier += geo_type(f) == BZIE_FACE;
    bspline += geo_type(f) == BSPL_FACE;
    auto* m = static_cast<Face*>(mate_of(FACE, f));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(code_of(FACE, m), 0x1001);
    EXPECT_EQ(crknum(FACE, f), key);
  }
  EXPECT_EQ(bezier, 4);
  EXPECT_EQ(bspline, 4);
  // The front: the four outer arcs, through the four given points; every
  // other crack edge lies inside the surface, paired with its mate.
  int front = 0, inside = 0;
  for (Edge* e : kt::red_level_edges(0)) {
    const int c = code_of(EDGE, e);
    // A front edge has no side in the high byte: both sides share it.
    if (c == 3) ++front;
    if (c == 0x0101) {
      ++inside;
      auto* m = static_cast<Edge*>(mate_of(EDGE, e));
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(code_of(EDGE, m), 0x1001);
    }
  }
  EXPECT_EQ(front, 4);
  EXPECT_EQ(inside, 12);  // 4 radial, 4 inner arcs, 4 sides
  for (int k = 0; k < 4; ++k) {
    Vertex* p = kt::red_geo_vertex_at({pts[3 * k], pts[3 * k + 1], pts[3 * k + 2]});
    ASSERT_NE(p, nullptr) << k;
    EXPECT_EQ(code_of(VERTEX, p), 3);
  }
}

TEST_F(CrackNucleate, PartThroughCrackFromARunOfBlockEdges) {
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  // Three edges in the plane y = 0: along z = 0 to the corner, up the block edge at x = 0, and
  // back along z = 1.
  EdgeRun run = block_run({{0.5f, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0.5f, 0, 1}});
  for (Edge* e : run.e) ASSERT_NE(e, nullptr);
  GeoPoint tip1 = kt::red_xyz(run.v[3]), tip0 = kt::red_xyz(run.v[0]), mid{0.5f, 0.3f, 0.5f};
  float tol = 1e-5f;
  // The generator fills the points and the test frees them. The refused call below uses the same
  // front, so they are released only after the accepted one.
  Intrp_pts front{0, 0, nullptr};
  ASSERT_EQ(red_gen_circrkfrnt(&tip1, &tip0, &mid, &tol, &front), 1);
  std::vector<Vertex*> inner = run.inner();

  // Inner corners that are not on the line are refused first.
  {
    const std::string was = write_db(0);
    // v[0] is a tip and not an inner vertex, so one bad corner beside a good one is enough for the
    // refusal.
    Vertex* wrong[2] = {run.v[0], run.v[2]};
    red_catch_reports();
    EXPECT_EQ(red_ncl_partthrucrk(crk_, 3, run.e.data(), inner.data(), run.v[0], run.v[3], wrong, &front),
              0);
    ASSERT_EQ(red_reports().size(), 1u);
    EXPECT_EQ(red_reports()[0],
              red_info_report("RED", "CORNCRK_V_NOTFOUND", "red_addcrk : The given corner of a corner crack was not found",
                              "along the crack-edge line."));
    EXPECT_EQ(write_db(0), was);
  }
  Vertex* corners[2] = {run.v[1], run.v[2]};
  red_catch_reports();
  ASSERT_EQ(red_ncl_partthrucrk(crk_, 3, run.e.data(), inner.data(), run.v[0], run.v[3], corners, &front), 1);
  utl_free(front.points);
  EXPECT_TRUE(red_reports().empty());
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    // One surface and its mate. The Euler sum stays level: two inner vertices are doubled, three
    // run edges are doubled and one front edge is new, so 2 - 4 + 2 = 0.
    EXPECT_EQ(kt::red_counts(k).faces, before[static_cast<size_t>(k)].faces + 2);
    EXPECT_EQ(euler(kt::red_counts(k)), euler(before[static_cast<size_t>(k)]));
  }
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(faces_coded(0x0101).size(), 1u);
  EXPECT_EQ(geo_type(faces_coded(0x0101)[0]), BSPL_FACE);
  for (Edge* e : run.e) {
    EXPECT_EQ(code_of(EDGE, e), 0x0102);
    auto* m = static_cast<Edge*>(mate_of(EDGE, e));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(code_of(EDGE, m), 0x1002);
  }
  // The mask keeps the low byte, where 4 marks a crack tip, and leaves the side bits out of the
  // check.
  EXPECT_EQ(code_of(VERTEX, run.v[0]) & 0xff, 4);
  EXPECT_EQ(code_of(VERTEX, run.v[3]) & 0xff, 4);
  int front_edges = 0;
  for (Edge* e : kt::red_level_edges(0)) front_edges += code_of(EDGE, e) == 3;
  EXPECT_EQ(front_edges, 1);
}

TEST_F(CrackNucleate, CornerCrackChecksTheLineAndItsCorner) {
  // Of the five vertices only v[2] is two edges away from both tips, v[0] and v[4].
  EdgeRun four = block_run({{0.5f, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0.5f, 0, 1}, {1, 0, 1}});
  for (Edge* e : four.e) ASSERT_NE(e, nullptr);
  std::vector<Vertex*> inner = four.inner();
  Intrp_pts none{0, 0, nullptr};
  struct Case {
    const char* name;
    int n_crke;
    Vertex* corner;
    std::string text;
  };
  // With three edges v[2] is also just one edge from the tip v[3], yet the single report names the
  // edge count: that check comes before the distance check.
  const std::vector<Case> cases = {
      {"three edges", 3, four.v[2],
       red_info_report("RED", "CORNCRK_REQ_4_EDGS", "red_addcrk : The nucleation of a corner crack requires at least",
                       "four topological edges on the crack-edge line.")},
      {"corner at a tip", 4, four.v[0],
       red_info_report("RED", "CORNCRK_V_NOTFOUND", "red_addcrk : The given corner of a corner crack was not found",
                       "along the crack-edge line.")},
      {"corner one edge from tip 0", 4, four.v[1],
       red_info_report("RED", "BAD_CORNCRK_V", "red_addcrk : The nucleation of a corner crack requires that the",
                       "corner vertex be at least two topological edges away from crack-tips.")},
      {"corner one edge from tip 1", 4, four.v[3],
       red_info_report("RED", "BAD_CORNCRK_V", "red_addcrk : The nucleation of a corner crack requires that the",
                       "corner vertex be at least two topological edges away from crack-tips.")},
  };
  const std::string was = write_db(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    red_catch_reports();
    // The tip has to be the end of the edges passed: v[3] after three, v[4] after four.
    Vertex* tip1 = c.n_crke == 3 ? four.v[3] : four.v[4];
    EXPECT_EQ(red_ncl_pennysurfcrk(crk_, c.n_crke, four.e.data(), inner.data(), four.v[0], tip1, c.corner,
                                   &none),
              0);
    ASSERT_EQ(red_reports().size(), 1u);
    EXPECT_EQ(red_reports()[0], c.text);
    EXPECT_EQ(write_db(0), was);
  }
}

TEST_F(CrackNucleate, CornerCrackAroundABlockCorner) {
  EdgeRun line = block_run({{0.5f, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0.5f, 0, 1}, {1, 0, 1}});
  for (Edge* e : line.e) ASSERT_NE(e, nullptr);
  std::vector<Vertex*> inner = line.inner();
  GeoPoint tip1 = kt::red_xyz(line.v[4]), tip0 = kt::red_xyz(line.v[0]), mid{0.3f, 0.6f, 0.6f};
  float tol = 1e-5f;
  Intrp_pts front{0, 0, nullptr};
  ASSERT_EQ(red_gen_circrkfrnt(&tip1, &tip0, &mid, &tol, &front), 1);
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  red_catch_reports();
  const int r = red_ncl_pennysurfcrk(crk_, 4, line.e.data(), inner.data(), line.v[0], line.v[4], line.v[2],
                                     &front);
  // Freed before the assertion, which would leave the function and skip the release.
  utl_free(front.points);
  ASSERT_EQ(r, 1);
  EXPECT_TRUE(red_reports().empty());
  EXPECT_MODEL_SOUND();
  red_setmodel(GEO_MODEL);
  const std::vector<Face*> faces = faces_coded(0x0101);
  int bezier = 0, bspline = 0;
  for (Face* f : faces) {
    bezier += geo_type(f) == BZIE_FACE;
    bspline += geo_type(f) == BSPL_FACE;
    EXPECT_NE(mate_of(FACE, f), nullptr);
  }
  EXPECT_EQ(bspline, 1);
  // The number of Bezier patches is only bounded; the sum below rules out any third type.
  EXPECT_GE(bezier, 1);
  EXPECT_LE(bezier, 3);
  EXPECT_EQ(static_cast<int>(faces.size()), bezier + bspline);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(euler(kt::red_counts(k)), euler(before[static_cast<size_t>(k)]));
  }
  int front_edges = 0;
  for (Edge* e : kt::red_level_edges(0)) front_edges += code_of(EDGE, e) == 3;
  EXPECT_EQ(front_edges, 1);
  for (Edge* e : line.e) EXPECT_EQ(code_of(EDGE, e), 0x0102);
}

}  // namespace
