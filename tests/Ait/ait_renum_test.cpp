// Renumbering: the graph orderings and Sloan's ordering on small graphs
// given by their groups of mutually adjacent entries (the node lists of
// elements).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Ait/ait_renum.h"

namespace {

using Groups = std::vector<std::vector<int>>;

// Loads the graph of n vertices whose groups are cliques.
void load(int n, const Groups& groups) {
  RedInitGraph(n);
  for (const std::vector<int>& g : groups) RedAddElement(static_cast<int>(g.size()), g.data());
}

// The neighbour lists of the same graph, each neighbour once.
std::vector<std::vector<int>> adjacency(int n, const Groups& groups) {
  std::vector<std::vector<int>> adj(n);
  for (const std::vector<int>& g : groups)
    for (int a : g)
      for (int b : g)
        if (a != b && std::find(adj[a].begin(), adj[a].end(), b) == adj[a].end())
          adj[a].push_back(b);
  return adj;
}

bool is_permutation_of_1_to_n(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] != static_cast<int>(i) + 1) return false;
  return true;
}

std::vector<int> order(int n, const Groups& groups, int scheme, std::string* out = nullptr) {
  load(n, groups);
  testing::internal::CaptureStdout();
  std::vector<int> r = RedOrderGraph(scheme);
  const std::string text = testing::internal::GetCapturedStdout();
  if (out != nullptr) *out = text;
  RedEndGraph();
  return r;
}

// A chain of elements: element i joins vertices i and i + 1.
Groups chain(int elements, int first = 0) {
  Groups g;
  for (int i = 0; i < elements; ++i) g.push_back({first + i, first + i + 1});
  return g;
}

TEST(AitRenumGraph, ChainOfThreeNumberedFromAnEndAndReversedByCode1) {
  // Three elements in a chain, adjacent when they share a node: 0-1-2.
  const Groups g = chain(2);
  EXPECT_EQ(order(3, g, aitCM), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(order(3, g, aitRCM), (std::vector<int>{3, 2, 1}));
  // Numbered from the middle outwards, any scheme runs along the chain.
  const Groups scrambled = {{2, 0}, {0, 1}};  // chain 2-0-1
  for (int scheme : {aitCM, aitRCM, aitGPS, aitRGPS, aitNGPS}) {
    const std::vector<int> r = order(3, scrambled, scheme);
    SCOPED_TRACE(scheme);
    EXPECT_EQ(r[0], 2);  // the middle element stays in the middle
    EXPECT_EQ(std::abs(r[2] - r[1]), 2);
  }
  // GPS numbers from the far end and reverses when no component remains;
  // the unreversed variant keeps the far end first.
  EXPECT_EQ(order(3, g, aitGPS), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(order(3, g, aitRGPS), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(order(3, g, aitNGPS), (std::vector<int>{3, 2, 1}));
}

TEST(AitRenumGraph, BandwidthAndProfilePrintedBeforeAndAfter) {
  // The chain 0-2-1-3: numbers 1, 3, 2, 4 along it. d per vertex: 0, 0, 2
  // (number 3 next to 1), 2 (number 4 next to 2).
  std::string out;
  const Groups g = {{0, 2}, {2, 1}, {1, 3}};  // chain 0-2-1-3
  load(4, g);
  int bw = 0, prof = 0;
  RedComputeBP(&bw, &prof);
  EXPECT_EQ(bw, 3);
  EXPECT_EQ(prof, 4 + 2 + 2);
  RedEndGraph();
  const std::vector<int> r = order(4, g, aitCM, &out);
  EXPECT_EQ(out, "\nInitial: bandwidth = 3   profile = 8\n\n bandwidth = 2   profile = 7\n");
  EXPECT_TRUE(is_permutation_of_1_to_n(r));
}

TEST(AitRenumGraph, EveryComponentOfADisconnectedGraphIsNumbered) {
  // Two separate chains and an isolated vertex: every scheme finishes and
  // numbers each component in one consecutive block.
  Groups g = chain(3, 0);            // 0-1-2-3
  for (auto& e : chain(2, 4)) g.push_back(e);  // 4-5-6
  for (int scheme : {aitCM, aitRCM, aitGPS, aitRGPS, aitNGPS}) {
    SCOPED_TRACE(scheme);
    const std::vector<int> r = order(8, g, scheme);  // vertex 7 alone
    ASSERT_TRUE(is_permutation_of_1_to_n(r));
    const auto [lo1, hi1] = std::minmax_element(r.begin(), r.begin() + 4);
    const auto [lo2, hi2] = std::minmax_element(r.begin() + 4, r.begin() + 7);
    EXPECT_EQ(*hi1 - *lo1, 3);
    EXPECT_EQ(*hi2 - *lo2, 2);
    // Along each chain the numbers step by one.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::abs(r[i + 1] - r[i]), 1);
    for (int i = 4; i < 6; ++i) EXPECT_EQ(std::abs(r[i + 1] - r[i]), 1);
  }
  const std::vector<std::vector<int>> adj = adjacency(8, g);
  testing::internal::CaptureStdout();
  const std::vector<int> s = profmin(adj);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(is_permutation_of_1_to_n(s));
}

TEST(AitRenumGraph, GridOrderingsReduceBandwidth) {
  // A 6 x 3 grid of quadrilaterals (7 x 4 nodes) numbered column by
  // column across the long side: every ordering gives a permutation, and
  // the profile-reducing ones do not make it worse.
  const int nx = 7, ny = 4;
  auto id = [&](int i, int j) { return i * ny + j; };  // column-wise
  Groups g;
  for (int i = 0; i + 1 < nx; ++i)
    for (int j = 0; j + 1 < ny; ++j) g.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
  // Renumber row-wise (bandwidth ~ nx) so that the ordering has work to do.
  Groups rowwise;
  for (const auto& q : g) {
    std::vector<int> r;
    for (int v : q) r.push_back((v % ny) * nx + v / ny);
    rowwise.push_back(r);
  }
  load(nx * ny, rowwise);
  int bw0 = 0, prof0 = 0;
  RedComputeBP(&bw0, &prof0);
  RedEndGraph();
  for (int scheme : {aitCM, aitRCM, aitGPS, aitRGPS, aitNGPS}) {
    SCOPED_TRACE(scheme);
    const std::vector<int> r = order(nx * ny, rowwise, scheme);
    ASSERT_TRUE(is_permutation_of_1_to_n(r));
    load(nx * ny, rowwise);
    // Apply the new numbers and measure them.
    std::vector<int> inverse(r.size());
    for (size_t k = 0; k < r.size(); ++k) inverse[r[k] - 1] = static_cast<int>(k);
    RedEndGraph();
    Groups renumbered;
    for (const auto& q : rowwise) {
      std::vector<int> n;
      for (int v : q) n.push_back(r[v] - 1);
      renumbered.push_back(n);
    }
    load(nx * ny, renumbered);
    int bw = 0, prof = 0;
    RedComputeBP(&bw, &prof);
    RedEndGraph();
    EXPECT_LT(bw, bw0);
    EXPECT_LT(prof, prof0);
  }
  const std::vector<std::vector<int>> adj = adjacency(nx * ny, rowwise);
  std::vector<int> identity(nx * ny);
  for (int k = 0; k < nx * ny; ++k) identity[k] = k + 1;
  testing::internal::CaptureStdout();
  const std::vector<int> s = profmin(adj);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(is_permutation_of_1_to_n(s));
  const int old_p = ait_profil(adj, identity), new_p = ait_profil(adj, s);
  EXPECT_LT(new_p, old_p);
  char want[96];
  std::snprintf(want, sizeof want, "Old profile: %d    New profile: %d\n", old_p, new_p);
  EXPECT_EQ(out, want);
}

TEST(AitRenumSloan, OptimalNumberingStaysTheIdentity) {
  // A chain numbered along itself cannot be improved.
  const std::vector<std::vector<int>> adj = adjacency(5, chain(4));
  testing::internal::CaptureStdout();
  const std::vector<int> s = profmin(adj);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(s, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(out, "Old profile: 9    New profile: 9\n");
}

TEST(AitRenumSloan, ManyNeighboursAndLargeGroupsHaveNoFixedCapacity) {
  // A hub joined to 40 entries, and one group of 12 entries: lists longer
  // than 28 neighbours and elements of more than 8 nodes are ordered.
  Groups g;
  for (int k = 1; k <= 40; ++k) g.push_back({0, k});
  std::vector<int> big;
  for (int k = 41; k < 53; ++k) big.push_back(k);
  big.push_back(40);
  g.push_back(big);
  const std::vector<std::vector<int>> adj = adjacency(53, g);
  EXPECT_EQ(adj[0].size(), 40u);
  testing::internal::CaptureStdout();
  const std::vector<int> s = profmin(adj);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(is_permutation_of_1_to_n(s));
  EXPECT_TRUE(is_permutation_of_1_to_n(order(53, g, aitRCM)));
  EXPECT_TRUE(is_permutation_of_1_to_n(order(53, g, aitGPS)));
}

TEST(AitRenumSloan, RandomGraphsGiveAPermutationNoWorseThanBefore) {
  std::mt19937 rng(12345);
  for (int trial = 0; trial < 20; ++trial) {
    const int n = 5 + static_cast<int>(rng() % 40);
    Groups g;
    const int m = static_cast<int>(rng() % (2 * n));
    for (int e = 0; e < m; ++e) {
      std::vector<int> q;
      const int size = 2 + static_cast<int>(rng() % 3);
      for (int i = 0; i < size; ++i) q.push_back(static_cast<int>(rng() % n));
      g.push_back(q);
    }
    SCOPED_TRACE(trial);
    const std::vector<std::vector<int>> adj = adjacency(n, g);
    std::vector<int> identity(n);
    for (int k = 0; k < n; ++k) identity[k] = k + 1;
    testing::internal::CaptureStdout();
    const std::vector<int> s = profmin(adj);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(is_permutation_of_1_to_n(s));
    EXPECT_LE(ait_profil(adj, s), ait_profil(adj, identity));
    for (int scheme : {aitCM, aitRCM, aitGPS, aitRGPS, aitNGPS})
      EXPECT_TRUE(is_permutation_of_1_to_n(order(n, g, scheme)));
  }
}

}  // namespace
