// Crack-edge and crack-front chains on the unit cube: the chain checks and
// their refusals, symmetry edge and front coding, and the counts of a
// crack's main-side edges and tips.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Red/red_ops.h"
#include "Red/red_supcrk.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"

namespace {

// The hooks installed in SetUp accept this object number alone, so kCrack + 1 serves as a crack
// without members.
constexpr OdcObject kCrack = 7;

Attr_ptr blk(Desc_type kind, void* x) { return red_attr_of(kind, x); }
// The low byte of the word holds the category and the high byte the side: 0x0104 is category 4
// with the main-side byte 0x01.
int word(Desc_type kind, void* x) { return static_cast<int>(kt::red_lv(kind, 0, GET_FRAC_CODE, blk(kind, x))); }
void set_word(Desc_type kind, void* x, int w) { kt::red_lv(kind, 0, SET_FRAC_CODE, blk(kind, x), w); }

// Cube corners by their coordinates: 0 = (0,0,0), 1 = (1,0,0), 2 = (1,1,0),
// 3 = (0,1,0), 4..7 the same at z = 1.
Vertex* corner(int i) {
  const float x = (i == 1 || i == 2 || i == 5 || i == 6) ? 1.f : 0.f;
  const float y = (i % 4 >= 2) ? 1.f : 0.f;
  const float z = i >= 4 ? 1.f : 0.f;
  for (Vertex* v : kt::red_level_vertices(0)) {
    GeoPoint p = kt::red_xyz(v);
    if (p.x == x && p.y == y && p.z == z) return v;
  }
  return nullptr;
}
// The ends match in either order, so edge(3, 0) and edge(0, 3) find the same edge; a pair without
// a common edge, such as 0 and 2, gives nullptr.
Edge* edge(int a, int b) {
  Vertex* va = corner(a);
  Vertex* vb = corner(b);
  for (Edge* e : kt::red_level_edges(0)) {
    Vertex *p, *q;
    red_g_ve(e, &p, &q);
    if ((p == va && q == vb) || (p == vb && q == va)) return e;
  }
  return nullptr;
}

// Expected texts go through the formatter itself, so the tests can compare whole report strings.
std::string report(const char* mnemonic, const char* text) {
  return red_info_report("RED", mnemonic, text, nullptr);
}
const std::string kCrossing = report("CROSS_CRKE_CHAIN", "red_chk : The sequence of edges is crossing itself.");
const std::string kClosed = report("LOOP_CRKEDGE_CHAIN", "red_supcrk : The sequence of crack edges is closed.");
const std::string kDiscont = report("DISCONT_CRKE_CHAIN", "red_chk : The sequence of edges is discontinous.");

class CrackChains : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
    cube = kt::red_unit_cube();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a missing cube.
    ASSERT_TRUE(cube.ok);
    red_setmodel(GEO_MODEL);
    // Every coded vertex and edge belongs to the one crack of these tests.
    red_vertex_in_crack_obj = [](Vertex* v, OdcObject obj) { return obj == kCrack && word(VERTEX, v) != 0 ? 1 : 0; };
    // Membership is read from the word at the time of the call: writing a code is enough to put an
    // edge on the crack, without a crack table.
    red_edge_in_crack_obj = [](Edge* e, OdcObject obj) { return obj == kCrack && word(EDGE, e) != 0 ? 1 : 0; };
  }
  void TearDown() override {
    // Puts the schema's own hooks back; the lambdas from SetUp are global and would otherwise stay
    // in force for later tests.
    sas_init();
    GeoTest::TearDown();
  }
  std::vector<Edge*> edges(std::initializer_list<std::pair<int, int>> pairs) {
    std::vector<Edge*> out;
    for (auto [a, b] : pairs) {
      // A missing edge is recorded as a failure but still stored as nullptr, so list positions
      // keep matching the pairs.
      out.push_back(edge(a, b));
      EXPECT_NE(out.back(), nullptr) << a << "-" << b;
    }
    return out;
  }
  // Words come in model order, so two snapshots compare entity by entity as long as the model
  // itself is unchanged.
  std::vector<int> all_words(Desc_type kind) {
    std::vector<int> w;
    if (kind == EDGE)
      for (Edge* e : kt::red_level_edges(0)) w.push_back(word(EDGE, e));
    else
      for (Vertex* v : kt::red_level_vertices(0)) w.push_back(word(VERTEX, v));
    return w;
  }
  kt::RedCube cube;
};

TEST_F(CrackChains, RefusedChainsReportAndCodeNothing) {
  struct Row {
    const char* name;
    std::vector<std::pair<int, int>> chain;
    bool mate;  // the first edge has a crack mate
    std::string message;
  } rows[] = {
      {"three edges at a vertex", {{0, 1}, {0, 3}, {0, 4}}, false, kCrossing},
      {"closed square", {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, false, kClosed},
      {"two pieces", {{0, 1}, {3, 2}}, false, kDiscont},
      {"two pieces of a torn crack", {{0, 1}, {3, 2}}, true, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<Edge*> e;
    for (auto [a, b] : r.chain) e.push_back(edge(a, b));
    // Only the first edge gets a link, to an edge outside the chain. That is enough to turn the
    // reported discontinuity into a silent refusal.
    if (r.mate) kt::red_lv(EDGE, 0, SET_MATE, e[0]->a_ptr, reinterpret_cast<intptr_t>(edge(4, 5)));
    // Both calls below are compared with this one snapshot, so a code left behind by either of
    // them shows up.
    const auto edges_before = all_words(EDGE);
    const auto verts_before = all_words(VERTEX);
    const int n = static_cast<int>(e.size());
    for (int which = 0; which < 2; ++which) {
      red_reports().clear();
      std::vector<Vertex*> v_list(static_cast<size_t>(n) + 1, nullptr);
      Vertex *vb = nullptr, *ve = nullptr;
      // The check reorders its array in place, so each call gets a fresh copy in the original
      // order.
      std::vector<Edge*> list = e;
      const int ok = which == 0 ? red_chk_crkedge(n, list.data(), v_list.data(), &vb, &ve)
                                : red_set_crkedge(n, list.data());
      EXPECT_EQ(ok, 0) << which;
      if (r.message.empty())
        EXPECT_TRUE(red_reports().empty()) << which;
      else
        EXPECT_EQ(red_reports(), std::vector<std::string>{r.message}) << which;
    }
    EXPECT_EQ(all_words(EDGE), edges_before);
    EXPECT_EQ(all_words(VERTEX), verts_before);
    // Removes the link again so that it does not reach the soundness check after the loop.
    if (r.mate) kt::red_lv(EDGE, 0, SET_MATE, e[0]->a_ptr, 0);
  }
  EXPECT_MODEL_SOUND();
}

TEST_F(CrackChains, OpenChainOutOfOrderComesBackOrdered) {
  std::vector<Edge*> e = edges({{2, 3}, {0, 1}, {1, 2}});
  std::vector<Vertex*> v_list(4, nullptr);
  Vertex *vb = nullptr, *ve = nullptr;
  ASSERT_EQ(red_chk_crkedge(3, e.data(), v_list.data(), &vb, &ve), 1) << testing::PrintToString(red_reports());
  EXPECT_TRUE(red_reports().empty());
  // Either end may come first; the list runs from it.
  const bool from_0 = vb == corner(0);
  // If the list does not start at corner 0, it must start at corner 3; no other beginning is
  // accepted.
  EXPECT_EQ(from_0 ? ve : vb, corner(3));
  std::vector<Edge*> expect = from_0 ? edges({{0, 1}, {1, 2}, {2, 3}}) : edges({{2, 3}, {1, 2}, {0, 1}});
  EXPECT_EQ(e, expect);
  // n - 1 interior vertices in chain order; the rest of the array untouched.
  EXPECT_EQ(v_list[0], from_0 ? corner(1) : corner(2));
  EXPECT_EQ(v_list[1], from_0 ? corner(2) : corner(1));
  // Three edges have two interior vertices; the two ends are returned through vb and ve instead.
  EXPECT_EQ(v_list[2], nullptr);

  // One edge: an open chain with no interior vertex.
  std::vector<Edge*> one = edges({{4, 5}});
  Vertex* none[1] = {nullptr};
  EXPECT_EQ(red_chk_crkedge(1, one.data(), none, &vb, &ve), 1);
  EXPECT_EQ(none[0], nullptr);
}

TEST_F(CrackChains, ChainOrLoopCheckSetsLoopState) {
  std::vector<Edge*> loop = edges({{0, 1}, {2, 3}, {1, 2}, {3, 0}});
  std::vector<Vertex*> v_list(5, nullptr);
  Vertex *vb = nullptr, *ve = nullptr;
  int state = 0;
  EXPECT_EQ(red_chk_crkedgeloop(4, loop.data(), v_list.data(), &vb, &ve, &state), 1);
  // State 2 stands for a closed loop and 1 for an open chain; a loop also returns the same vertex
  // as both ends.
  EXPECT_EQ(state, 2);
  EXPECT_EQ(vb, ve);
  // All four loop vertices, the rest of the array untouched.
  for (int i = 0; i < 4; ++i) EXPECT_NE(v_list[static_cast<size_t>(i)], nullptr) << i;
  EXPECT_EQ(v_list[4], nullptr);
  std::vector<Edge*> open = edges({{0, 1}, {1, 2}});
  // Reset so that the 1 expected below has to be written by the second call.
  state = 0;
  red_chk_crkedgeloop(2, open.data(), v_list.data(), &vb, &ve, &state);
  EXPECT_EQ(state, 1);
}

TEST_F(CrackChains, FrontAndEdgeLinesAreCoded) {
  // The open front 0-1-2-3; corner 0 already carries a main-side byte.
  set_word(VERTEX, corner(0), 0x0101);
  std::vector<Edge*> front = edges({{1, 2}, {0, 1}, {2, 3}});
  // The middle edge comes first in the list, so the tips must be found from connectivity and not
  // from list position.
  ASSERT_EQ(red_set_crkfront(3, front.data()), 1);
  for (Edge* e : front) EXPECT_EQ(word(EDGE, e), 3);
  EXPECT_EQ(word(VERTEX, corner(0)), 0x0104);  // a tip keeps its side
  EXPECT_EQ(word(VERTEX, corner(3)), 4);
  EXPECT_EQ(word(VERTEX, corner(1)), 3);
  EXPECT_EQ(word(VERTEX, corner(2)), 3);
  // This edge joins the two tips but is not in the list, so it stays uncoded.
  EXPECT_EQ(word(EDGE, edge(3, 0)), 0);

  // A closed front on the top square: no tip.
  std::vector<Edge*> ring = edges({{4, 5}, {5, 6}, {6, 7}, {7, 4}});
  // A closed front is accepted, whereas red_set_crkedge refuses a closed chain.
  ASSERT_EQ(red_set_crkfront(4, ring.data()), 1);
  for (Edge* e : ring) EXPECT_EQ(word(EDGE, e), 3);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(word(VERTEX, corner(i)), 3) << i;

  // A crack-edge line 0-4-7 (corner 0 a tip already, 4 and 7 front vertices).
  std::vector<Edge*> mouth = edges({{0, 4}, {4, 7}});
  ASSERT_EQ(red_set_crkedge(2, mouth.data()), 1);
  // Edge 4-7 was coded 3 as part of the ring, and the later edge line overwrites it with 2.
  for (Edge* e : mouth) EXPECT_EQ(word(EDGE, e), 2);
  EXPECT_EQ(word(VERTEX, corner(0)), 0x0104);
  EXPECT_EQ(word(VERTEX, corner(4)), 2);
  // The end of the line becomes a tip, going from 3 to 4, while interior corner 4 goes from 3 to
  // 2.
  EXPECT_EQ(word(VERTEX, corner(7)), 4);
  EXPECT_MODEL_SOUND();
}

TEST_F(CrackChains, CountsAndAtMostTwoTips) {
  int n = -1;
  // The return value 1 means success, even with no tips; the count comes back through n, whose
  // initial -1 shows that 0 was written.
  EXPECT_EQ(red_NumCrackTips(kCrack, &n), 1);
  EXPECT_EQ(n, 0);
  // A real vertex that is never a tip here, so an untouched slot can be told from a written one.
  Vertex* sentinel = corner(6);
  Vertex* out[3] = {sentinel, sentinel, sentinel};
  EXPECT_EQ(red_GetTipVertices(kCrack, &out[0], &out[1]), 0);
  EXPECT_EQ(out[0], sentinel);

  std::vector<Edge*> front = edges({{0, 1}, {1, 2}});
  ASSERT_EQ(red_set_crkfront(2, front.data()), 1);
  EXPECT_EQ(red_NumCrackTips(kCrack, &n), 1);
  EXPECT_EQ(n, 2);
  // Model order decides which tip comes first.
  std::vector<Vertex*> tips;
  for (Vertex* v : kt::red_level_vertices(0))
    if (v == corner(0) || v == corner(2)) tips.push_back(v);
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_EQ(red_GetTipVertices(kCrack, &out[0], &out[1]), 2);
  EXPECT_EQ(out[0], tips[0]);
  EXPECT_EQ(out[1], tips[1]);
  // The slot directly after the two passed in would catch a third write.
  EXPECT_EQ(out[2], sentinel);

  // A third tip: still two written.
  set_word(VERTEX, corner(7), 4);
  EXPECT_EQ(red_NumCrackTips(kCrack, &n), 1);
  EXPECT_EQ(n, 3);
  // Cleared so that the tips from the previous call cannot satisfy the checks below.
  out[0] = out[1] = sentinel;
  EXPECT_EQ(red_GetTipVertices(kCrack, &out[0], &out[1]), 2);
  EXPECT_NE(out[1], sentinel);
  EXPECT_EQ(out[2], sentinel);
  // Another crack object has none.
  EXPECT_EQ(red_NumCrackTips(kCrack + 1, &n), 1);
  EXPECT_EQ(n, 0);

  // Main-side edges only.
  set_word(EDGE, edge(0, 1), 0x0103);
  set_word(EDGE, edge(4, 5), 0x1003);
  set_word(EDGE, edge(5, 6), 0x0101);
  EXPECT_EQ(red_NumCrackEdges(kCrack, &n), 1);
  // Edges 0-1 (0x0103) and 5-6 (0x0101) count whatever their category. Edge 4-5 has the other side
  // byte 0x10, and 1-2 still holds plain 3 from the front, with no side byte, so neither counts.
  EXPECT_EQ(n, 2);
}

}  // namespace
