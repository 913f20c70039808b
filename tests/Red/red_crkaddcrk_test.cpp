// Opening the crack models along interior faces through both entries: the
// counts, codes and mates of the torn crack on every level, a second face
// added to a crack, and the refusals that leave the model sections as
// they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Att/att.h"
#include "Gas/gas.h"
#include "Gbl/gbl_facecol.h"
#include "Red/red_addcrk.h"
#include "Red/red_chk.h"
#include "Red/red_split.h"
#include "Red/red_squeeze.h"
#include "Red/red_intf.h"
#include "Red/red_supcrk_tear.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "Sas/sas_msg.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/crack_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_o3t_fixtures.h"
#include "red_write_db.h"

namespace {

// SetUp makes one crack after gas_InitCRK and keeps it in crk_, which the tests hand to the tear
// calls. TearDown frees the cracks before the base fixture is torn down, the reverse of the set-up
// order.
class CrackTear : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    gas_InitCRK();
    crk_ = kt::crk_new_crack();
  }
  void TearDown() override {
    kt::crk_free_cracks();
    GeoTest::TearDown();
  }
  OdcObject crk_ = 0;
};

// A collection of GEO faces.
struct Collection {
  // col keeps a bare pointer into data, so a Collection has to outlive the call that reads col. A
  // copied Collection would still point at the storage of the one it was copied from.
  std::vector<_FaceData> data;
  _gblFaceCollection col{0, nullptr};
  explicit Collection(const std::vector<Face*>& faces) {
    for (Face* f : faces) data.push_back({f, 0});
    // Taken only after the loop, because push_back may move the storage that data.data() points
    // to.
    col = {static_cast<int>(data.size()), data.data()};
  }
};

// x carries no type of its own, so kind must match what it points to: whatever is neither FACE nor
// EDGE is read as a Vertex.
int code_of(Desc_type kind, void* x) {
  Attr_ptr a = kind == FACE ? static_cast<Face*>(x)->a_ptr
               : kind == EDGE ? static_cast<Edge*>(x)->a_ptr
                              : static_cast<Vertex*>(x)->a_ptr;
  return static_cast<int>(red_sas_msg(kind, 0, GET_FRAC_CODE, a, 0, 0, 0));
}

// A mate word of zero comes back as a null pointer, which the tests read as "not doubled".
void* mate_of(Desc_type kind, void* x) {
  Attr_ptr a = kind == FACE ? static_cast<Face*>(x)->a_ptr
               : kind == EDGE ? static_cast<Edge*>(x)->a_ptr
                              : static_cast<Vertex*>(x)->a_ptr;
  return reinterpret_cast<void*>(red_sas_msg(kind, 0, GET_CRK_MATE, a, 0, 0, 0));
}

int euler(const kt::RedCounts& c) { return c.vertices - c.edges + c.faces; }

TEST_F(CrackTear, NewCrackOnHalfAOpensToTheFreeRegion) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  // Counted before the tear, one entry per level, since the checks below are all about
  // differences.
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  Collection c({h.a});
  ASSERT_EQ(red_ncl_crack(crk_, &c.col), 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const kt::RedCounts now = kt::red_counts(k);
    EXPECT_EQ(euler(now), euler(before[static_cast<std::size_t>(k)]));
    EXPECT_EQ(now.regions, before[static_cast<std::size_t>(k)].regions);
  }
  // Tearing half A adds one face, three edges and two vertices on GEO. The shared edge and its
  // ends stay single. V - E + F changes by 2 - 3 + 1 = 0, which is why euler() has to agree before
  // and after.
  const kt::RedCounts geo = kt::red_counts(0);
  EXPECT_EQ(geo.faces, before[0].faces + 1);
  EXPECT_EQ(geo.edges, before[0].edges + 3);
  EXPECT_EQ(geo.vertices, before[0].vertices + 2);
  red_setmodel(GEO_MODEL);
  auto* copy = static_cast<Face*>(mate_of(FACE, h.a));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(mate_of(FACE, copy), h.a);
  // The two sides of the torn face share the low byte 01 and differ in the high one, 01 against
  // 10.
  EXPECT_EQ(code_of(FACE, h.a), 0x0101);
  EXPECT_EQ(code_of(FACE, copy), 0x1001);
  for (Edge* e : h.a_surface) {
    auto* m = static_cast<Edge*>(mate_of(EDGE, e));
    ASSERT_NE(m, nullptr);
    const int pair[2] = {code_of(EDGE, e), code_of(EDGE, m)};
    // Either edge of a pair may carry either side's code, so both orders pass, but two equal codes
    // do not.
    EXPECT_TRUE((pair[0] == 0x0102 && pair[1] == 0x1002) ||
                (pair[0] == 0x1002 && pair[1] == 0x0102))
        << std::hex << pair[0] << " " << pair[1];
  }
  // With only half A open, the edge it shares with half B is not doubled. Its low byte is 3 and
  // that of its ends is 4, while the doubled outer vertices below have 2. The mask leaves the high
  // byte out of the check.
  EXPECT_EQ(mate_of(EDGE, h.shared), nullptr);
  EXPECT_EQ(code_of(EDGE, h.shared) & 0xff, 3);
  for (Vertex* v : h.shared_end) EXPECT_EQ(code_of(VERTEX, v) & 0xff, 4);
  for (Vertex* v : h.a_outer) {
    EXPECT_NE(mate_of(VERTEX, v), nullptr);
    EXPECT_EQ(code_of(VERTEX, v) & 0xff, 2);
  }
}

// Each of the two bad collections goes through both entries, red_ncl_crack for a new crack and
// red_prop_crack for a grown one. A refusal must return 0 and leave the written database
// identical.
TEST_F(CrackTear, RefusedCollectionsChangeNothing) {
  struct Case {
    const char* name;
    bool branch_model;
    bool prop;
  } cases[] = {{"surface face, new crack", false, false},
               {"surface face, grown crack", false, true},
               {"six outward uses, new crack", true, false},
               {"six outward uses, grown crack", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::geo_init();
    std::vector<Face*> faces;
    if (c.branch_model) {
      const kt::CrkBranchLine m = kt::crk_branch_line();
      ASSERT_TRUE(m.ok);
      // Three faces with two uses each account for the six uses in the case name.
      faces = {m.h.a, m.h.b, m.c};
    } else {
      const kt::CrkHalves h = kt::crk_halves();
      ASSERT_TRUE(h.ok);
      Face* surface = nullptr;
      for (Face* f : kt::red_level_faces(0)) {
        // Picks a face whose loop vertices all have x exactly 0; a single vertex off that plane
        // rules the face out. It is paired with the valid half A, so one bad face must refuse the
        // whole collection.
        bool at_x0 = true;
        for (Vertex* v : kt::red_loop_vertices(f)) at_x0 = at_x0 && kt::red_xyz(v).x == 0;
        if (at_x0) surface = f;
      }
      ASSERT_NE(surface, nullptr);
      faces = {h.a, surface};
    }
    const std::string before = write_db(0);
    Collection col(faces);
    EXPECT_EQ(c.prop ? red_prop_crack(crk_, &col.col, 0) : red_ncl_crack(crk_, &col.col), 0);
    EXPECT_MODEL_SOUND();
    // Comparing inside EXPECT_TRUE keeps two whole database dumps out of the failure message.
    EXPECT_TRUE(write_db(0) == before);
  }
}

// Mode 0 tears both halves in one call. Modes 1 and 2 tear A first and then add B, passing branch
// code 0 and 1. After A alone the shared edge has no mate and low byte 3; once both are open it
// must have a mate, with low byte 1 on each.
TEST_F(CrackTear, HalvesTornTogetherOrOneAfterTheOtherShareASurfaceEdgePair) {
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    kt::geo_init();
    const kt::CrkHalves h = kt::crk_halves();
    ASSERT_TRUE(h.ok);
    if (mode == 0) {
      Collection c({h.a, h.b});
      ASSERT_EQ(red_ncl_crack(crk_, &c.col), 1);
    } else {
      Collection a({h.a});
      ASSERT_EQ(red_ncl_crack(crk_, &a.col), 1);
      EXPECT_MODEL_SOUND();
      Collection b({h.b});
      ASSERT_EQ(red_prop_crack(crk_, &b.col, mode - 1), 1);  // branch code 0 and 1 alike
    }
    EXPECT_MODEL_SOUND();
    red_setmodel(GEO_MODEL);
    auto* m = static_cast<Edge*>(mate_of(EDGE, h.shared));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(code_of(EDGE, h.shared) & 0xff, 1);
    EXPECT_EQ(code_of(EDGE, m) & 0xff, 1);
  }
}


// The edges between two vertices, in the model's edge order.
std::vector<Edge*> edges_between(Vertex* a, Vertex* b) {
  std::vector<Edge*> out;
  for (Edge* e : kt::red_level_edges(0)) {
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    // The ends are matched in either order. Several edges may join the same two vertices once a
    // crack is open, hence a list.
    if ((v1 == a && v2 == b) || (v1 == b && v2 == a)) out.push_back(e);
  }
  return out;
}

// Whether a face on e bounds region r.
bool edge_bounds(Edge* e, Region* r) {
  for (Face* f : red_faces_around_edge(e)) {
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(f, &r1, &r2);
    if (r1 == r || r2 == r) return true;
  }
  return false;
}

// Half A torn by a first crack (its edge on the block surface y = 0 opens
// into two), then a triangle D on the high side of that edge, its third
// corner inside the high region, torn by a second crack: the edge now has
// three copies, a branch ring on every level, and its ends, where D's
// front edges start, are branch boundary vertices of the second crack.
struct BranchLine {
  // Stays false on every early return, so callers must test it before they use line, v0 or v1.
  bool ok = false;
  std::vector<Edge*> line;  // the three GEO edges between v0 and v1
  Vertex* v0 = nullptr;
  Vertex* v1 = nullptr;
};

// Each step checks its result and the model invariants, and a failure returns with ok still false.
// The model is then left partly built, so the caller has to stop there.
BranchLine branch_line(OdcObject first) {
  BranchLine out;
  const kt::CrkHalves h = kt::crk_halves();
  if (!h.ok) return out;
  Collection a({h.a});
  if (red_ncl_crack(first, &a.col) != 1 || kt::red_check_invariants() != "") return out;
  red_setmodel(GEO_MODEL);
  Edge* torn = h.a_surface[0];
  auto* m = static_cast<Edge*>(mate_of(EDGE, torn));
  if (m == nullptr) return out;
  // The first tear left two copies of the edge on opposite sides of the crack. The triangle goes
  // into the high region, so it must be attached to the copy that bounds that region.
  Edge* high = edge_bounds(torn, h.high) ? torn : m;
  if (!edge_bounds(high, h.high)) return out;
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_g_ve(high, &v0, &v1);
  // Orders the ends by z, swapping both together, so that pts and vl below list the same corners
  // in the same order.
  if (kt::red_xyz(v0).z > kt::red_xyz(v1).z) std::swap(v0, v1);

  std::vector<GeoPoint> pts = {kt::red_xyz(v0), kt::red_xyz(v1), {0.75f, 0.25f, 0.5f}};
  // The points are handed over as a plain run of floats, x, y, z for each corner, so pts must not
  // grow while vts and net are in use.
  Tplgy_pts vts{3, &pts[0].x};
  Intrp_pts net{2, 0, &pts[0].x};
  // A flag of 1 goes with an entity that exists already: edge 0 is high, and vertices 0 and 1 are
  // its ends. The zeros go with the null entries, two edges and the third corner.
  int fe[3] = {1, 0, 0}, fv[3] = {1, 1, 0};
  Edge* el[3] = {high, nullptr, nullptr};
  Vertex* vl[3] = {v0, v1, nullptr};
  Face* c = nullptr;
  if (red_a_gintf(1e-4, PLAN_FACE, &vts, &net, h.high, &c, 0, fe, el, fv, vl) != 1 ||
      c == nullptr || kt::red_check_invariants() != "")
    return out;

  OdcObject second = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_2");
  Collection cc({c});
  red_setmodel(GEO_MODEL);
  if (red_ncl_crack(second, &cc.col) != 1 || kt::red_check_invariants() != "") return out;
  red_setmodel(GEO_MODEL);
  // The second tear doubles high between the same two vertices, so exactly two edges are expected
  // here. The copy left over from the first tear is appended below as the third.
  out.line = edges_between(v0, v1);
  if (out.line.size() != 2u) return out;
  out.line.push_back(m == high ? torn : m);
  out.v0 = v0;
  out.v1 = v1;
  out.ok = true;
  return out;
}

TEST_F(CrackTear, SecondCrackOnATornEdgeMakesABranchRing) {
  const BranchLine b = branch_line(crk_);
  ASSERT_TRUE(b.ok);
  const std::vector<Edge*>& line = b.line;
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    std::vector<Edge*> ring;
    for (Edge* e : line) ring.push_back(kt::red_edge_at(e, k));
    for (Edge* x : ring) {
      ASSERT_NE(x, nullptr);
      EXPECT_EQ(code_of(EDGE, x), 0x0004);
      EXPECT_EQ(mate_of(EDGE, x), nullptr);
      // The ring holds the three edges of the line, each once.
      std::vector<Edge*> seen;
      Edge* y = x;
      // A ring of three returns to x on the third step. The limit of four stops a walk that never
      // closes, and then the check on y fails; a closed ring of four fails on the comparison with
      // want.
      for (int i = 0; i < 4 && y != nullptr; ++i) {
        seen.push_back(y);
        y = reinterpret_cast<Edge*>(sas_edge(GET_BRANCH_MATE_PTR, sas_w(y->a_ptr), 0, 0, 0));
        if (y == x) break;
      }
      EXPECT_EQ(y, x);
      // Where a ring starts and which way it runs do not matter here, so both lists are sorted. A
      // repeated or foreign edge still shows up as a difference.
      std::sort(seen.begin(), seen.end());
      std::vector<Edge*> want = ring;
      std::sort(want.begin(), want.end());
      EXPECT_EQ(seen, want);
    }
  }
  for (Vertex* v : {b.v0, b.v1}) EXPECT_EQ(code_of(VERTEX, v) & 0xff, 6);
}

// Splitting one edge of a real branch line splits its whole ring on every
// level: three new edges and three new vertices per level, each set one
// branch ring, the new vertices at the split point; squeezing merges it back.
TEST_F(CrackTear, SplittingABranchEdgeSplitsItsWholeRing) {
  const BranchLine b = branch_line(crk_);
  ASSERT_TRUE(b.ok);
  kt::RedCounts before[5];
  for (int k = 0; k < 5; ++k) before[k] = kt::red_counts(k);
  const GeoPoint p0 = kt::red_xyz(b.v0), p1 = kt::red_xyz(b.v1);
  const GeoPoint mid{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2, (p0.z + p1.z) / 2};
  Vertex* start = nullptr;
  Vertex* end = nullptr;
  red_g_ve(b.line[0], &start, &end);
  // The parameter 0.5 has to agree with mid, the halfway point computed from the two ends.
  EdgPnt pt{b.line[0], GEO_MODEL, mid.x, mid.y, mid.z, 0.5f};
  Edge* newe = nullptr;
  Vertex* newv = nullptr;
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(red_spt_ge(&pt, &newe, &newv), 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    // One call on one edge must split all three copies. Three more edges and three more vertices
    // also leave V - E + F unchanged.
    EXPECT_EQ(kt::red_counts(k).edges, before[k].edges + 3);
    EXPECT_EQ(kt::red_counts(k).vertices, before[k].vertices + 3);
    Edge* ek = kt::red_edge_at(newe, k);
    Vertex* vk = kt::red_vertex_at(newv, k);
    ASSERT_NE(ek, nullptr);
    ASSERT_NE(vk, nullptr);
    const std::vector<Edge*> er = red_edge_branch_ring(ek);
    const std::vector<Vertex*> vr = red_vertex_branch_ring(vk);
    ASSERT_EQ(er.size(), 3u);
    ASSERT_EQ(vr.size(), 3u);
    std::vector<Vertex*> distinct = vr;
    std::sort(distinct.begin(), distinct.end());
    // After sorting, unique returns the end only if no vertex repeats: the three lie at one place
    // but are separate entities.
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(code_of(EDGE, er[i]), 0x0004);
      EXPECT_EQ(mate_of(EDGE, er[i]), nullptr);
      // Vertices inside the line carry code 5, unlike its two ends, whose low byte is 6.
      EXPECT_EQ(code_of(VERTEX, vr[i]), 0x0005);
      const GeoPoint at = kt::red_xyz(vr[i]);
      EXPECT_NEAR(at.x, mid.x, 1e-5);
      EXPECT_NEAR(at.y, mid.y, 1e-5);
      EXPECT_NEAR(at.z, mid.z, 1e-5);
    }
    // The half that kept the old edge must still be in a ring of three, not only the new half.
    EXPECT_EQ(red_edge_branch_ring(kt::red_edge_at(b.line[0], k)).size(), 3u);
  }
  // Squeezed back, the line is one ring of three edges again on every level.
  Edge* merged = newe;
  red_setmodel(GEO_MODEL);
  // The edge is passed by address and the checks go on from merged, as the merge may have removed
  // the edge that newe names.
  ASSERT_EQ(red_sqz_ge(&merged), 1);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "squeezed, level " << k);
    EXPECT_EQ(kt::red_counts(k).edges, before[k].edges);
    EXPECT_EQ(kt::red_counts(k).vertices, before[k].vertices);
    const std::vector<Edge*> ring = red_edge_branch_ring(kt::red_edge_at(merged, k));
    ASSERT_EQ(ring.size(), 3u);
    for (Edge* x : ring) EXPECT_EQ(code_of(EDGE, x), 0x0004);
  }
}

}  // namespace
