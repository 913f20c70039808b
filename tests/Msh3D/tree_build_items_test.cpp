// Bulk builds of both trees: every entry holds one caller item whole (its
// box, centre and client data together, whatever the splits moved), every
// subtree box is exactly the box of its items, and queries list, in
// pre-order, the entries overlapping the query box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "Msh3D/vomex_tree.h"

namespace {

struct Box {
  double lo[3], hi[3];
};

struct BuildCase {
  const char* name;
  int n;
  int grid;  // corners on a grid of this many steps: few steps, many equal keys
  bool points;
};

void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

const BuildCase kCases[] = {
    {"one", 1, 4, false},          {"cluster", 15, 1000, false},
    {"ties", 700, 3, false},       {"spread", 3000, 1 << 20, false},
    {"point ties", 700, 3, true},  {"points", 3000, 1 << 20, true},
};

std::vector<Box> make_items(const BuildCase& c, std::mt19937& rng) {
  std::uniform_int_distribution<int> step(0, c.grid);
  std::vector<Box> v(static_cast<size_t>(c.n));
  for (Box& b : v)
    for (int k = 0; k < 3; ++k) {
      b.lo[k] = step(rng) / static_cast<double>(c.grid);
      b.hi[k] = c.points ? b.lo[k] : b.lo[k] + step(rng) / (4.0 * c.grid);
    }
  return v;
}

bool same(const double* a, const double* b) { return std::memcmp(a, b, 3 * sizeof(double)) == 0; }

bool overlaps(const double* lo, const double* hi, const double* qlo, const double* qhi) {
  for (int k = 0; k < 3; ++k)
    if (lo[k] > qhi[k] || hi[k] < qlo[k]) return false;
  return true;
}

// Checks the tree below e against the caller's items (by client data) and
// returns the box of its entries; order gets the entries in pre-order.
template <class Node, class Lo, class Hi>
Box check_subtree(Node* e, const std::map<int, Box>& items, std::map<int, int>& seen,
                  std::vector<Node*>& order, Lo lo, Hi hi) {
  order.push_back(e);
  auto it = items.find(e->c_data);
  EXPECT_NE(it, items.end()) << e->c_data;
  if (it != items.end()) {
    EXPECT_TRUE(same(lo(e), it->second.lo)) << e->c_data;
    EXPECT_TRUE(same(hi(e), it->second.hi)) << e->c_data;
  }
  ++seen[e->c_data];
  EXPECT_EQ(e->active, 1);
  Box b;
  std::memcpy(b.lo, lo(e), sizeof b.lo);
  std::memcpy(b.hi, hi(e), sizeof b.hi);
  for (Node* c : {e->llink, e->rlink}) {
    if (!c) continue;
    Box s = check_subtree(c, items, seen, order, lo, hi);
    for (int k = 0; k < 3; ++k) {
      b.lo[k] = std::min(b.lo[k], s.lo[k]);
      b.hi[k] = std::max(b.hi[k], s.hi[k]);
    }
  }
  EXPECT_TRUE(same(e->gmin, b.lo) && same(e->gmax, b.hi)) << e->c_data;
  return b;
}

using QueryFn = int* (*)(const double*, const double*, int*);

template <class Node, class Lo, class Hi>
void check_tree(Node* root, const std::vector<Box>& v, const std::vector<int>& ids, Lo lo, Hi hi,
                QueryFn query, void (*query_clean)(), std::mt19937& rng) {
  ASSERT_NE(root, nullptr);
  std::map<int, Box> items;
  for (size_t i = 0; i < v.size(); ++i) items[ids[i]] = v[i];
  std::map<int, int> seen;
  std::vector<Node*> order;
  check_subtree(root, items, seen, order, lo, hi);
  EXPECT_EQ(order.size(), v.size());
  for (const auto& s : seen) EXPECT_EQ(s.second, 1) << s.first;
  std::uniform_real_distribution<double> u(-0.1, 1.2);
  for (int q = 0; q < 40; ++q) {
    double qlo[3], qhi[3];
    for (int k = 0; k < 3; ++k) {
      qlo[k] = u(rng);
      qhi[k] = qlo[k] + u(rng) / 3;
    }
    std::vector<int> want;
    for (Node* e : order)
      if (overlaps(lo(e), hi(e), qlo, qhi)) want.push_back(e->c_data);
    int m = -1;
    int* r = query(qlo, qhi, &m);
    EXPECT_EQ(std::vector<int>(r, r + m), want) << "query " << q;
    query_clean();
  }
}

class Msh3DTreeBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(Msh3DTreeBuild, EntriesHoldWholeItemsAndQueriesFollowPreOrder) {
  const BuildCase& c = GetParam();
  std::mt19937 rng(static_cast<unsigned>(c.n) * 31u + static_cast<unsigned>(c.grid));
  const std::vector<Box> v = make_items(c, rng);
  // Client data unrelated to the items' positions.
  std::vector<int> ids(v.size());
  std::iota(ids.begin(), ids.end(), 0);
  std::shuffle(ids.begin(), ids.end(), rng);
  for (int& id : ids) id = 3 * id + 11;
  std::vector<double[3]> lo(v.size()), hi(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    std::memcpy(lo[i], v[i].lo, sizeof lo[i]);
    std::memcpy(hi[i], v[i].hi, sizeof hi[i]);
  }
  if (c.points) {
    InitPointTree(c.n, lo.data(), ids.data());
    auto pt = [](PointNode e) { return e->pt; };
    check_tree(PointTreeRoot(), v, ids, pt, pt,
               QueryPointTree, QueryCleanPointTree, rng);
    CleanPointTree();
  } else {
    InitRangeTree(c.n, lo.data(), hi.data(), ids.data());
    std::vector<RangeNode> st{RangeTreeRoot()};
    while (!st.empty()) {
      RangeNode e = st.back();
      st.pop_back();
      if (!e) continue;
      for (int k = 0; k < 3; ++k) EXPECT_EQ(e->mid[k], (e->min[k] + e->max[k]) * 0.5);
      st.push_back(e->llink);
      st.push_back(e->rlink);
    }
    check_tree(RangeTreeRoot(), v, ids, [](RangeNode e) { return e->min; },
               [](RangeNode e) { return e->max; },
               QueryRangeTree, QueryCleanRangeTree, rng);
    CleanRangeTree();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Msh3DTreeBuild, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BuildCase>& p) {
                           std::string s = p.param.name;
                           std::replace(s.begin(), s.end(), ' ', '_');
                           return s;
                         });

}  // namespace

// A build's shape depends on which of several equal keys each split takes
// as its median; a faster build must make the same tree. The pre-order of
// the client data, with a mark for each missing child, is hashed for boxes
// and points with many equal keys and with few, and compared with the
// trees these builds have always made.
template <class Node>
std::uint64_t shape_hash(Node* root) {
  std::uint64_t h = 1469598103934665603ull;
  std::vector<Node*> st{root};
  while (!st.empty()) {
    Node* e = st.back();
    st.pop_back();
    h = (h ^ (e ? static_cast<std::uint32_t>(e->c_data) : 0xffu)) * 1099511628211ull;
    if (!e) continue;
    st.push_back(e->rlink);
    st.push_back(e->llink);
  }
  return h;
}

TEST(Msh3DTreeBuildShape, BuildsWithEqualKeysMakeTheSameTrees) {
  struct ShapeCase {
    int n, grid;
    unsigned seed;
    std::uint64_t range, point;
  };
  const ShapeCase cases[] = {
      {700, 3, 1u, 0xc1d4634fb844ff28ull, 0xd75d36fe719f9df0ull},
      {20000, 3, 2u, 0xfefe759e94a4c4feull, 0xf7a6d9c387297532ull},
      {20000, 1 << 20, 3u, 0x561252d3e5d6a814ull, 0x6751e7ccef2e3926ull},
      {70000, 50, 4u, 0xf5902fd8bee4e318ull, 0x388daff8168a908aull},
  };
  for (const ShapeCase& c : cases) {
    std::mt19937 rng(c.seed);
    std::uniform_int_distribution<int> g(0, c.grid);
    std::vector<double[3]> lo(static_cast<size_t>(c.n)), hi(static_cast<size_t>(c.n));
    std::vector<int> ids(static_cast<size_t>(c.n));
    for (size_t i = 0; i < ids.size(); ++i) {
      ids[i] = 7 * static_cast<int>(i) + 3;
      for (int k = 0; k < 3; ++k) {
        lo[i][k] = g(rng) / static_cast<double>(c.grid);
        hi[i][k] = lo[i][k] + g(rng) / (4.0 * c.grid);
      }
    }
    InitRangeTree(c.n, lo.data(), hi.data(), ids.data());
    EXPECT_EQ(shape_hash(RangeTreeRoot()), c.range) << c.n << " on a grid of " << c.grid;
    CleanRangeTree();
    InitPointTree(c.n, lo.data(), ids.data());
    EXPECT_EQ(shape_hash(PointTreeRoot()), c.point) << c.n << " on a grid of " << c.grid;
    CleanPointTree();
  }
}
