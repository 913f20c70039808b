// Edge chains: continuity and closure, face edges through crack mates,
// corners of a face and the patch kind.
#include <algorithm>
#include <cmath>
#include <map>

#include "Red/red_chain.h"
#include "Red/red_upkeep.h"
#include "red_ops_testing.h"

namespace {

// Wire edges between positioned vertices in one region; vertices that no
// earlier edge reaches start a new shell.
struct Wires {
  Model* m;
  Region* r;
  // Indexed like the position list. An index that no edge names stays null, as 9 does in
  // OpenChainsAndBrokenLists.
  std::vector<Vertex*> v;
  // Same order as the edge list passed in, so e[k] is the edge made from pair k.
  std::vector<Edge*> e;
};

// Topology comes first and coordinates last, because the vertices only come into being as edges
// are made. For {0,1}, {1,2}, {2,0} the first pair makes a shell vertex and an edge to a new one,
// the second extends the path to vertex 2, and the third finds both ends present and closes the
// loop.
Wires wires(const std::vector<GeoPoint>& pos, const std::vector<std::pair<int, int>>& edges) {
  Wires w{};
  red_m_mr(&w.m, &w.r);
  kt::red_fake_set_level(w.m, GEO_MODEL);
  w.v.assign(pos.size(), nullptr);
  for (auto [a, b] : edges) {
    Shell* s;
    // From here on at least one end exists, so the three branches below cover both ends, only a,
    // and only b.
    if (w.v[a] == nullptr && w.v[b] == nullptr) red_m_sv(w.r, &s, &w.v[a]);
    Edge* e = nullptr;
    if (w.v[a] != nullptr && w.v[b] != nullptr)
      red_m_e(w.v[a], w.v[b], w.r, &e);
    else if (w.v[a] != nullptr)
      red_m_ev(w.v[a], w.r, &e, &w.v[b]);
    else
      red_m_ev(w.v[b], w.r, &e, &w.v[a]);
    w.e.push_back(e);
  }
  for (size_t i = 0; i < pos.size(); ++i)
    if (w.v[i] != nullptr) kt::fake_set_xyz(w.v[i], pos[i]);
  return w;
}

// One-way table from an edge to its crack mate: an entry for a copy says nothing about the edge it
// points to. It lives at namespace scope because the hook is a plain function that can't carry
// state.
std::map<Edge*, Edge*> mates;
Edge* mate_of(Edge* e) {
  auto it = mates.find(e);
  return it == mates.end() ? nullptr : it->second;
}

// Compares vertex pointers in all four pairings, so edge direction doesn't matter, while two
// vertices that merely share a position don't count as joined.
bool joined(Edge* a, Edge* b) {
  Vertex *a0, *a1, *b0, *b1;
  red_g_ve(a, &a0, &a1);
  red_g_ve(b, &b0, &b1);
  return a0 == b0 || a0 == b1 || a1 == b0 || a1 == b1;
}

class ChainTest : public RedTest {
 protected:
  void SetUp() override {
    RedTest::SetUp();
    // The table outlives a test; entries left in it would be keyed by edges of an earlier model.
    mates.clear();
    red_edge_crack_mate = mate_of;
  }
};

TEST_F(ChainTest, TriangleInAnyOrderIsClosedFromTheFirstEdge) {
  Wires w = wires({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}});
  // Any two edges of a triangle share a vertex, so each of these orders is already a chain. What
  // is tested is that the given first edge stays first.
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {2, 0, 1}};
  for (const auto& order : orders) {
    std::vector<Edge*> list;
    for (int i : order) list.push_back(w.e[i]);
    Vertex *vb = nullptr, *ve = nullptr;
    EXPECT_EQ(red_chk_continchain(3, list.data(), &vb, &ve), -1);
    EXPECT_EQ(list[0], w.e[order[0]]);
    EXPECT_TRUE(joined(list[0], list[1]) && joined(list[1], list[2]));
    Vertex *a, *b;
    red_g_ve(w.e[order[0]], &a, &b);
    // A closed chain begins and ends at the first vertex of its first edge. For order {2, 1, 0}
    // that is the first vertex of the edge made from {2, 0}.
    EXPECT_EQ(vb, a);
    EXPECT_EQ(ve, a);
  }
}

TEST_F(ChainTest, OpenChainsAndBrokenLists) {
  // 0-1-2 path, 3 apart with 4, a star at 5, a triangle 6-7-8.
  Wires w = wires({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}, {6, 0, 0}, {0, 5, 0}, {1, 5, 0},
                   {2, 5, 0}, {0, 7, 0}, {0, 9, 0}, {3, 3, 0}, {4, 3, 0}, {3, 4, 0}},
                  {{0, 1}, {1, 2}, {3, 4}, {5, 6}, {5, 7}, {5, 8}, {10, 11}, {11, 12}, {12, 10}});
  Edge* e01 = w.e[0];
  Edge* e12 = w.e[1];
  Edge* e34 = w.e[2];

  // Two edges: the free ends, the edge at the begin vertex first.
  Edge* two[2] = {e12, e01};
  Vertex *vb = nullptr, *ve = nullptr;
  EXPECT_EQ(red_chk_continchain(2, two, &vb, &ve), 1);
  // The edges 1-2 and 0-1 meet at vertex 1, which leaves 2 and 0 free. Vertex 2 is on the edge
  // listed first and becomes the beginning.
  EXPECT_EQ(vb, w.v[2]);
  EXPECT_EQ(ve, w.v[0]);
  EXPECT_EQ(two[0], e12);
  EXPECT_EQ(two[1], e01);

  struct Case {
    std::vector<Edge*> list;
    bool mate;
    const char* shown;
  };
  // The star puts three edges on vertex 5. In the last case 5 edges touch 6 vertices (0, 1, 2, 10,
  // 11, 12), just as an open chain of 5 would, so counting alone can't tell them apart.
  const Case cases[] = {
      {{w.e[3], w.e[4], w.e[5]}, false, "RED-I-CROSS_CRKE_CHAIN"},
      {{e01, e34}, false, "RED-I-DISCONT_CRKE_CHAIN"},
      {{e01, e34}, true, ""},
      // A path and a loop apart from it: as many vertices as an open chain.
      {{e01, e12, w.e[6], w.e[7], w.e[8]}, false, "RED-I-DISCONT_CRKE_CHAIN"},
  };
  for (const Case& c : cases) {
    mates.clear();
    // The mate 1-2 would join 0-1 at vertex 1. The list still counts as broken, but no message is
    // printed.
    if (c.mate) mates[e34] = e12;
    std::vector<Edge*> list = c.list;
    int r = 9;
    std::string out = printed([&] {
      r = red_chk_continchain(static_cast<int>(list.size()), list.data(), &vb, &ve);
    });
    EXPECT_EQ(r, 0);
    // A refused list keeps its edges and their order.
    EXPECT_EQ(list, c.list);
    if (*c.shown == '\0')
      EXPECT_EQ(out, "");
    else
      EXPECT_NE(out.find(c.shown), std::string::npos) << out;
  }
}

// Six edges on six vertices, two at each vertex, match the counts of one closed loop. Only
// following the edges from one to the next shows the gap.
TEST_F(ChainTest, TwoSeparateLoopsAreBroken) {
  Wires w = wires({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}},
                  {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}});
  std::vector<Edge*> list = w.e;
  Vertex *vb, *ve;
  int r = 9;
  std::string out = printed([&] { r = red_chk_continchain(6, list.data(), &vb, &ve); });
  EXPECT_EQ(r, 0);
  EXPECT_NE(out.find("RED-I-DISCONT_CRKE_CHAIN   red_chk : The sequence of edges is discontinous."),
            std::string::npos)
      << out;
}

TEST_F(ChainTest, FaceEdgesCloseThroughACrackMate) {
  // The square 0-1-2-3; the edge 4-5 is the crack copy of 3-0.
  Wires w = wires({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}},
                  {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}});
  // Vertices 4 and 5 share positions with 3 and 0 but are separate, so the list breaks after 2-3
  // until 4-5 is replaced by its mate 3-0.
  mates[w.e[4]] = w.e[3];
  EdgeData data[4] = {{w.e[0], 1}, {w.e[1], 1}, {w.e[2], 1}, {w.e[4], 1}};
  Vertex *vb, *ve;
  int r = 9;
  std::string out = printed([&] { r = red_chk_face_edges(4, data, &vb, &ve); });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(data[0].edge, w.e[0]);
  EXPECT_EQ(data[1].edge, w.e[1]);
  EXPECT_EQ(data[2].edge, w.e[2]);
  // The replacement is written into the caller's array.
  EXPECT_EQ(data[3].edge, w.e[3]);

  // An open chain is no face and stays as given.
  EdgeData open[2] = {{w.e[1], 1}, {w.e[0], 1}};
  EXPECT_EQ(red_chk_face_edges(2, open, &vb, &ve), 0);
  EXPECT_EQ(open[0].edge, w.e[1]);
}

TEST_F(ChainTest, CornersOfChains) {
  // A 2 x 2 square whose bottom side is split at its middle (vertex 1).
  Wires w = wires({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
                  {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}});
  EdgeData five[5] = {{w.e[0], 1}, {w.e[1], 1}, {w.e[2], 1}, {w.e[3], 1}, {w.e[4], 1}};
  VtData vt[5] = {};
  // The count is read as well as written: 0 asks for the corners to be found, and a number found
  // by one call must be reset before the next.
  int nc = 0;
  EXPECT_EQ(red_chk_corners(5, five, vt, &nc, w.v[0], w.v[0]), 1);
  // Vertex 1 lies on the straight line from 0 to 2, so the chain doesn't turn there and it is no
  // corner.
  EXPECT_EQ(nc, 4);
  const Vertex* want[4] = {w.v[0], w.v[2], w.v[3], w.v[4]};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(vt[k].vt, want[k]) << k;

  // From the split vertex the chain starts there; the corners keep chain
  // order.
  EdgeData rotated[5] = {{w.e[1], 1}, {w.e[2], 1}, {w.e[3], 1}, {w.e[4], 1}, {w.e[0], 1}};
  nc = 0;
  EXPECT_EQ(red_chk_corners(5, rotated, vt, &nc, w.v[1], w.v[1]), 1);
  const Vertex* want2[4] = {w.v[2], w.v[3], w.v[4], w.v[0]};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(vt[k].vt, want2[k]) << k;

  // Edges that do not chain from the begin vertex.
  nc = 0;
  EXPECT_EQ(red_chk_corners(5, five, vt, &nc, w.v[2], w.v[2]), 0);

  Wires t = wires({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}});
  EdgeData three[3] = {{t.e[0], 1}, {t.e[1], 1}, {t.e[2], 1}};
  nc = 0;
  EXPECT_EQ(red_chk_corners(3, three, vt, &nc, t.v[0], t.v[0]), 1);
  EXPECT_EQ(nc, 3);
  EXPECT_EQ(vt[2].vt, t.v[2]);
  // Four corners cannot be found among three vertices.
  nc = 5;
  EXPECT_EQ(red_chk_corners(3, three, vt, &nc, t.v[0], t.v[0]), 0);

  // Three corners given out of order come back in chain order.
  Wires q = wires({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}});
  EdgeData four[4] = {{q.e[0], 1}, {q.e[1], 1}, {q.e[2], 1}, {q.e[3], 1}};
  // The chain from vertex 0 runs 0, 1, 2, 3, so the given 3, 0, 2 become 0, 2, 3; vertex 1 wasn't
  // given and isn't added.
  VtData given[4] = {{q.v[3], 1}, {q.v[0], 1}, {q.v[2], 1}, {nullptr, 0}};
  nc = 3;
  EXPECT_EQ(red_chk_corners(4, four, given, &nc, q.v[0], q.v[0]), 1);
  EXPECT_EQ(nc, 3);
  EXPECT_EQ(given[0].vt, q.v[0]);
  EXPECT_EQ(given[1].vt, q.v[2]);
  EXPECT_EQ(given[2].vt, q.v[3]);
}

std::map<Attr_ptr, int> edge_kinds;
// Only the geometry type is answered; other messages get 0. The lookup by [] also gives 0 for an
// attribute not entered.
intptr_t kind_accessor(int message, Attr_ptr a, intptr_t, intptr_t) {
  return message == GET_E_GEOTYPE ? edge_kinds[a] : 0;
}

TEST_F(ChainTest, PatchKindFitsTheCounts) {
  Wires w = wires({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 0}},
                  {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}});
  edge_kinds.clear();
  for (Edge* e : w.e) edge_kinds[e->a_ptr] = LINE_EDGE;
  red_sas_edge = kind_accessor;
  EdgeData d[5] = {{w.e[0], 1}, {w.e[1], 1}, {w.e[2], 1}, {w.e[3], 1}, {w.e[4], 1}};
  struct Case {
    int type_in, n_edges, n_corners;
    bool curved;
    int result, type_out;
  };
  // Type -1 lets the call choose: three corners give 2, four give 1, and fewer edges than corners
  // is refused with the type left at -1. Type 0 is accepted here only with as many edges as
  // corners and no curved edge, so 5 edges on 4 corners fail.
  const Case cases[] = {
      {-1, 3, 3, false, 1, 2}, {-1, 5, 3, false, 1, 2}, {-1, 4, 4, false, 1, 1},
      {-1, 3, 4, false, 0, -1}, {-1, 2, 3, false, 0, -1}, {0, 3, 3, false, 1, 0},
      {0, 4, 4, false, 1, 0},  {0, 4, 4, true, 0, 0},    {0, 5, 4, false, 0, 0},
      {1, 5, 4, false, 1, 1},  {1, 4, 3, false, 0, 1},   {2, 4, 3, false, 1, 2},
      {2, 3, 4, false, 0, 2},  {7, 1, 0, false, 1, 7},
  };
  for (const Case& c : cases) {
    // Set anew for each case, so a curved edge doesn't carry over into the next one.
    edge_kinds[w.e[1]->a_ptr] = c.curved ? BSPL_EDGE : LINE_EDGE;
    int type = c.type_in;
    EXPECT_EQ(red_chk_patch(c.n_edges, d, c.n_corners, &type), c.result)
        << c.type_in << " " << c.n_edges << " " << c.n_corners;
    EXPECT_EQ(type, c.type_out);
  }
}

TEST_F(ChainTest, ClosePointIsAHundredthInsideTheEnd) {
  Wires w = wires({{0, 0, 0}, {10, 0, 0}}, {{0, 1}});
  Vertex *a, *b;
  red_g_ve(w.e[0], &a, &b);
  GeoPoint pa, pb;
  red_vertex_xyz(a, &pa);
  red_vertex_xyz(b, &pb);
  GeoPoint p;
  EXPECT_EQ(red_chk_GetClosePtCoords(w.e[0], a, &p), 1);
  // Written in terms of both ends, so it holds whichever end comes first. On this edge of length
  // 10 the point is at x = 0.1 near the end at 0 and at 9.9 near the end at 10.
  EXPECT_NEAR(p.x, pa.x + 0.01f * (pb.x - pa.x), 1e-5f);
  EXPECT_EQ(red_chk_GetClosePtCoords(w.e[0], b, &p), 1);
  EXPECT_NEAR(p.x, pa.x + 0.99f * (pb.x - pa.x), 1e-5f);
}

}  // namespace

namespace {

TEST_F(ChainTest, EdgesOfOneRegion) {
  ot::Tet t = ot::tetrahedron();
  EdgeData d[2] = {{t.e01, 1}, {t.e12, 1}};
  // No region given and no wire edge: the first edge's face separates two
  // regions.
  Region* r = nullptr;
  EXPECT_EQ(red_chk_reg_edges(2, d, &r), 0);
  EXPECT_EQ(r, nullptr);
  // Both sides of the face are valid answers when named by the caller, and the given region is
  // left in place.
  for (Region* given : {t.inner, t.r}) {
    r = given;
    EXPECT_EQ(red_chk_reg_edges(2, d, &r), 1);
    EXPECT_EQ(r, given);
  }

  Wires w = wires({{0, 0, 5}, {1, 0, 5}, {2, 0, 5}}, {{0, 1}, {1, 2}});
  EdgeData wd[2] = {{w.e[0], 1}, {w.e[1], 1}};
  r = nullptr;
  EXPECT_EQ(red_chk_reg_edges(2, wd, &r), 1);
  // A wire edge lies in a single region, so here the null region can be filled in.
  EXPECT_EQ(r, w.r);
  // A region of the tetrahedron doesn't hold the wire edges, so naming it must fail.
  r = t.inner;
  EXPECT_EQ(red_chk_reg_edges(2, wd, &r), 0);
}

}  // namespace
