// The boundary faces and distinct edges agree, face for face and in
// order, with matching done entry by entry through the node-set hash
// (the rules the fast grouping must keep): pairs taken newest first,
// faces met three times, faces already marked -1, triangles covering
// quadrilaterals, and node numbers too spread for the counting sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Trn/trn_faces.h"
#include "Trn/trn_hash.h"

namespace {

// Lays a face out as the hash takes it: the count first, then the nodes, with 0 in a slot the face
// does not use. The triangle 7, 3, 9 becomes {3, 7, 3, 9, 0}.
void set_of(const Conn2d& f, int* set) {
  set[0] = f.num_nodes;
  for (int k = 0; k < 4; ++k) set[k + 1] = k < f.num_nodes ? f.nodes[k] : 0;
}

// Covered quadrilaterals through the hash: halves entered in order, each
// triangle takes the newest half of its set.
void hash_cover_quads(std::vector<Conn2d>* out) {
  struct Half {
    int nodes[3];
    int quad;
  };
  TrnHashTable splits = TrnNewHashTable();
  std::vector<Half> halves;
  for (size_t q = 0; q < out->size(); ++q) {
    const Conn2d& f = (*out)[q];
    if (f.num_nodes != 4) continue;
    const int a = f.nodes[0], b = f.nodes[1], c = f.nodes[2], d = f.nodes[3];
    // The first two triangles split the quadrilateral along a-c, the last two along b-d. Each
    // quadrilateral adds four entries, so halves s and s ^ 1 are the two sides of one split: 0
    // with 1, 2 with 3. The step that keeps uncovered halves depends on this order.
    const int tri[4][3] = {{a, b, c}, {a, c, d}, {a, b, d}, {b, c, d}};
    for (const auto& t : tri) {
      int set[5] = {3, t[0], t[1], t[2], 0};
      // The key is the half's index in halves, so a key found later leads straight to its
      // quadrilateral.
      TrnHashInsert(splits, static_cast<int>(halves.size()), set);
      halves.push_back({{t[0], t[1], t[2]}, static_cast<int>(q)});
    }
  }
  std::vector<char> gone(out->size(), 0), used(halves.size(), 0);
  for (size_t t = 0; t < out->size(); ++t) {
    const Conn2d& f = (*out)[t];
    if (f.num_nodes != 3 || f.nodes[0] == -1) continue;
    int set[5], bucket = 0;
    set_of(f, set);
    // No half has the key -1, so no entry is passed over as the asker's own. A half that is found
    // stays in the table, and a second triangle on the same nodes finds it again.
    const int s = TrnHashDuplicate(splits, -1, set, &bucket);
    if (s < 0) continue;
    gone[t] = 1;
    gone[static_cast<size_t>(halves[static_cast<size_t>(s)].quad)] = 1;
    used[static_cast<size_t>(s)] = 1;
  }
  TrnHashFree(splits);
  std::vector<Conn2d> kept;
  for (size_t i = 0; i < out->size(); ++i)
    if (!gone[i]) kept.push_back((*out)[i]);
  for (size_t s = 0; s < halves.size(); ++s) {
    // A half that was taken while its partner was not leaves the partner exposed, and that partner
    // enters as a triangle. With half 2 (a, b, d) taken and 3 free, b, c, d is kept. When both are
    // taken, that split leaves nothing over.
    if (!used[s] || used[s ^ 1]) continue;
    const Half& h = halves[s ^ 1];
    // Turns the triangle until its smallest node leads and keeps its sense of rotation: 9, 4, 6
    // gives first = 1 and the order 4, 6, 9.
    const int first = static_cast<int>(std::min_element(h.nodes, h.nodes + 3) - h.nodes);
    // Value-initialised because same() compares all four node slots and retain, for triangles too.
    Conn2d g{};
    g.num_nodes = 3;
    for (int k = 0; k < 3; ++k) g.nodes[k] = h.nodes[(first + k) % 3];
    kept.push_back(g);
  }
  *out = kept;
}

// Every face is entered under its index before matching starts, so a face can pair with a later
// one. Each live face takes the newest other face on its nodes; both leave the table and are
// marked -1 in the caller's list, and a face without a partner is copied out with retain set. For
// three copies at 0, 1 and 2, face 0 takes 2, and 1 comes out as boundary.
std::vector<Conn2d> hash_boundary_faces(std::vector<Conn2d>* faces) {
  const int n = static_cast<int>(faces->size());
  TrnHashTable table = TrnNewHashTable();
  for (int i = 0; i < n; ++i) {
    int set[5];
    set_of((*faces)[static_cast<size_t>(i)], set);
    TrnHashInsert(table, i, set);
  }
  std::vector<Conn2d> out;
  // Set before the -1 test in the loop, so faces consumed beforehand still count as a kind that
  // was met.
  bool tris = false, quads = false;
  for (int i = 0; i < n; ++i) {
    Conn2d& f = (*faces)[static_cast<size_t>(i)];
    (f.num_nodes == 3 ? tris : quads) = true;
    if (f.nodes[0] == -1) continue;
    int set[5], bucket = 0;
    set_of(f, set);
    const int j = TrnHashDuplicate(table, i, set, &bucket);
    if (j < 0) {
      Conn2d g = f;
      g.retain = 1;
      out.push_back(g);
      continue;
    }
    // Equal node sets share a bucket, so the one reported by the search serves both deletions.
    TrnHashDelete(table, i, bucket);
    TrnHashDelete(table, j, bucket);
    (*faces)[static_cast<size_t>(j)].nodes[0] = -1;
    f.nodes[0] = -1;
  }
  TrnHashFree(table);
  if (tris && quads) hash_cover_quads(&out);
  return out;
}

// Each edge not yet taken enters the result and then takes one equal edge, or all of them with
// every_match. Its own entry stays in the table, so a later copy may take it; marking it away then
// changes nothing, as the walk has passed it.
std::vector<Conn1d> hash_unique_edges(const std::vector<Conn1d>& edges, bool every_match) {
  TrnHashTable table = TrnNewHashTable();
  for (size_t i = 0; i < edges.size(); ++i) {
    int set[5] = {2, edges[i].nodes[0], edges[i].nodes[1], 0, 0};
    TrnHashInsert(table, static_cast<int>(i), set);
  }
  std::vector<char> away(edges.size(), 0);
  std::vector<Conn1d> unique;
  for (size_t i = 0; i < edges.size(); ++i) {
    if (away[i]) continue;
    unique.push_back(edges[i]);
    int set[5] = {2, edges[i].nodes[0], edges[i].nodes[1], 0, 0}, bucket = 0;
    for (int j; (j = TrnHashDuplicate(table, static_cast<int>(i), set, &bucket)) >= 0;) {
      TrnHashDelete(table, j, bucket);
      away[static_cast<size_t>(j)] = 1;
      if (!every_match) break;
    }
  }
  TrnHashFree(table);
  return unique;
}

// Node order counts here, so a face with the right nodes but another starting node or sense fails.
bool same(const Conn2d& a, const Conn2d& b) {
  return a.num_nodes == b.num_nodes && a.retain == b.retain && std::equal(a.nodes, a.nodes + 4, b.nodes);
}

// Faces drawn from few nodes so that sets repeat two, three and more
// times, in shuffled node order; some already consumed (-1 first).
std::vector<Conn2d> random_faces(std::mt19937* rng, int count, int num_nodes, int spread, int tri_percent,
                                 int consumed_percent) {
  std::uniform_int_distribution<int> node(0, num_nodes - 1), pct(0, 99);
  std::vector<Conn2d> pool, faces;
  for (int i = 0; i < count; ++i) {
    // About half the draws repeat an earlier face. Copies come from pool, which holds fresh draws,
    // so a set can be repeated many times over.
    if (!pool.empty() && pct(*rng) < 50) {
      Conn2d f = pool[static_cast<size_t>(std::uniform_int_distribution<int>(0, static_cast<int>(pool.size()) - 1)(*rng))];
      std::shuffle(f.nodes, f.nodes + f.num_nodes, *rng);
      faces.push_back(f);
      continue;
    }
    Conn2d f{};
    f.num_nodes = pct(*rng) < tri_percent ? 3 : 4;
    for (int k = 0; k < f.num_nodes; ++k) f.nodes[k] = node(*rng) * spread;
    pool.push_back(f);
    faces.push_back(f);
  }
  // Marked after all draws, so that a copy never inherits a -1 and shuffles it away from the first
  // slot.
  for (Conn2d& f : faces)
    if (pct(*rng) < consumed_percent) f.nodes[0] = -1;
  return faces;
}

// spread multiplies the drawn node numbers. The edge test uses the first four fields and leaves
// the two percentages unused.
struct FaceCase {
  const char* what;
  int count, num_nodes, spread, tri_percent, consumed_percent;
};

// A spread must keep the largest node within int: 11 * 150000000 is 1650000000, and 14 * 150000000
// in the edge cases is 2100000000, just below the limit of 2147483647.
const FaceCase kFaceCases[] = {
    {"quadrilaterals met up to many times", 3000, 12, 1, 0, 0},
    {"triangles only", 3000, 14, 1, 100, 0},
    {"triangles covering quadrilaterals", 4000, 10, 1, 50, 0},
    {"faces marked consumed beforehand", 3000, 12, 1, 30, 10},
    {"node numbers too spread for counting", 3000, 12, 150000000, 40, 5},
    {"few repeats over many nodes", 5000, 60, 3, 20, 0},
};

TEST(TrnFaces, BoundaryFacesAgreeWithHashMatching) {
  for (const FaceCase& c : kFaceCases) {
    // The fixed seed repeats the same faces on every run, while the five rounds draw on from one
    // generator and so differ.
    std::mt19937 rng(7);
    for (int round = 0; round < 5; ++round) {
      std::vector<Conn2d> a = random_faces(&rng, c.count, c.num_nodes, c.spread, c.tri_percent, c.consumed_percent);
      // Copied before either side runs, because matching writes -1 into its input; those marks are
      // compared as well.
      std::vector<Conn2d> b = a;
      const std::vector<Conn2d> want = hash_boundary_faces(&a);
      const std::vector<Conn2d> got = BuildUniqueFaces(&b);
      ASSERT_EQ(got.size(), want.size()) << c.what;
      for (size_t i = 0; i < got.size(); ++i) ASSERT_TRUE(same(got[i], want[i])) << c.what << " face " << i;
      for (size_t i = 0; i < a.size(); ++i) ASSERT_TRUE(same(a[i], b[i])) << c.what << " input " << i;
    }
  }
}

TEST(TrnFaces, UniqueEdgesAgreeWithHashMatching) {
  const FaceCase edge_cases[] = {
      {"edges met up to many times", 4000, 15, 1, 0, 0},
      {"edges over spread numbers", 4000, 15, 150000000, 0, 0},
      {"edges with a negative node", 2000, 15, -1, 0, 0},
  };
  for (const FaceCase& c : edge_cases) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> node(0, c.num_nodes - 1);
    std::vector<Conn1d> edges;
    for (int i = 0; i < c.count; ++i) {
      const int a = node(rng) * c.spread, b = node(rng) * c.spread;
      // The smaller node goes first, so an edge drawn as 5, 2 and one drawn as 2, 5 are stored
      // alike.
      edges.push_back({{std::min(a, b), std::max(a, b)}});
    }
    for (bool every : {false, true}) {
      const std::vector<Conn1d> want = hash_unique_edges(edges, every);
      const std::vector<Conn1d> got = BuildUniqueEdges(edges, every);
      ASSERT_EQ(got.size(), want.size()) << c.what << " every " << every;
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].nodes[0], want[i].nodes[0]) << c.what << " edge " << i;
        EXPECT_EQ(got[i].nodes[1], want[i].nodes[1]) << c.what << " edge " << i;
      }
    }
  }
}

TEST(TrnFaces, EdgeMetThreeTimesEntersTwiceUnlessEveryMatch) {
  const std::vector<Conn1d> edges = {{{1, 2}}, {{2, 5}}, {{1, 2}}, {{1, 2}}};
  // Edge 1-2 stands at 0, 2 and 3. Entry 0 takes one copy and the other enters again, which with
  // 2-5 makes three.
  EXPECT_EQ(BuildUniqueEdges(edges, false).size(), 3u);
  EXPECT_EQ(BuildUniqueEdges(edges, true).size(), 2u);
  EXPECT_TRUE(BuildUniqueEdges({}, false).empty());
}

}  // namespace
