// Point tree and range tree: queries against testing every item after
// mixed insertions and removals, the median and split rules, and the
// insertion and removal cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "Msh3D/vomex_tree.h"

namespace {

struct P {
  double c[3];
};

std::vector<int> point_query(const double lo[3], const double hi[3]) {
  int n = -1;
  int* r = QueryPointTree(lo, hi, &n);
  std::vector<int> v(r, r + n);
  QueryCleanPointTree();
  return v;
}

std::vector<int> range_query(const double lo[3], const double hi[3]) {
  int n = -1;
  int* r = QueryRangeTree(lo, hi, &n);
  std::vector<int> v(r, r + n);
  QueryCleanRangeTree();
  return v;
}

// Every box covers its subtree (the boxes are what queries and removals
// rely on).
template <class Node, class Lo, class Hi>
void expect_boxes_cover(Node* e, Lo lo, Hi hi) {
  std::vector<Node*> st{e};
  while (!st.empty()) {
    Node* n = st.back();
    st.pop_back();
    for (Node* c : {n->llink, n->rlink}) {
      if (!c) continue;
      for (int k = 0; k < 3; ++k) {
        ASSERT_LE(n->gmin[k], c->gmin[k]);
        ASSERT_GE(n->gmax[k], c->gmax[k]);
      }
      st.push_back(c);
    }
    if (n->active)
      for (int k = 0; k < 3; ++k) {
        ASSERT_LE(n->gmin[k], lo(n)[k]);
        ASSERT_GE(n->gmax[k], hi(n)[k]);
      }
  }
}

TEST(Msh3DPointTree, QueriesEqualBruteForceAfterMixedAddsAndRemovals) {
  std::mt19937 rng(7);
  // Coordinates on a coarse grid so that boxes touch points on their faces
  // and keys repeat.
  std::uniform_int_distribution<int> g(0, 40);
  auto coord = [&] { return g(rng) * 0.25; };
  const int n0 = 3000, total = 5000;
  std::vector<P> pts(total);
  for (auto& p : pts)
    for (double& x : p.c) x = coord();
  std::vector<int> ids(n0);
  for (int i = 0; i < n0; ++i) ids[i] = i;
  std::vector<PointCoord> first(n0);
  for (int i = 0; i < n0; ++i)
    for (int k = 0; k < 3; ++k) first[i][k] = pts[i].c[k];
  InitPointTree(n0, first.data(), ids.data());
  std::vector<char> live(total, 0);
  for (int i = 0; i < n0; ++i) live[i] = 1;
  // Adds of new points, removals of present ones, interleaved.
  std::uniform_int_distribution<int> pick(0, total - 1);
  for (int i = n0; i < total; ++i) {
    AddToPointTree(pts[i].c, i);
    live[i] = 1;
    int r = pick(rng) % (i + 1);
    if (live[r]) {
      EXPECT_EQ(RemoveFromPointTree(pts[r].c, r), 1);
      live[r] = 0;
    }
  }
  expect_boxes_cover(PointTreeRoot(), [](PointNode n) { return n->pt; },
                     [](PointNode n) { return n->pt; });
  for (int q = 0; q < 300; ++q) {
    double lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
      double a = coord(), b = coord();
      lo[k] = q % 10 == 0 ? std::max(a, b) + 0.25 : std::min(a, b);  // some with imin > imax
      hi[k] = q % 10 == 0 ? std::min(a, b) : std::max(a, b);
    }
    std::vector<int> want;
    for (int i = 0; i < total; ++i) {
      if (!live[i]) continue;
      bool in = true;
      for (int k = 0; k < 3; ++k) in = in && lo[k] <= pts[i].c[k] && pts[i].c[k] <= hi[k];
      if (in) want.push_back(i);
    }
    std::vector<int> got = point_query(lo, hi);
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got, want) << "query " << q;
  }
  CleanPointTree();
}

TEST(Msh3DPointTree, TouchingAndEmptyBoxes) {
  PointCoord pts[3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
  int ids[3] = {10, 11, 12};
  InitPointTree(3, pts, ids);
  double lo[3] = {1, 1, 1}, hi[3] = {1, 1, 1};
  EXPECT_EQ(point_query(lo, hi), std::vector<int>{11});
  double lo2[3] = {0, 1.5, 0}, hi2[3] = {2, 1.0, 2};
  EXPECT_TRUE(point_query(lo2, hi2).empty());
  CleanPointTree();
}

TEST(Msh3DPointTree, AddAndRemoveCases) {
  PointCoord pts[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  int ids[4] = {0, 1, 2, 3};
  InitPointTree(4, pts, ids);
  double all_lo[3] = {-10, -10, -10}, all_hi[3] = {10, 10, 10};
  // Unknown client data.
  double far[3] = {5, 5, 5};
  EXPECT_EQ(RemoveFromPointTree(far, 99), 0);
  // A leaf removed twice is found both times.
  PointNode r = PointTreeRoot();
  PointNode leaf = r;
  while (leaf->llink || leaf->rlink) leaf = leaf->llink ? leaf->llink : leaf->rlink;
  int c = leaf->c_data;
  EXPECT_EQ(RemoveFromPointTree(leaf->pt, c), 1);
  EXPECT_EQ(RemoveFromPointTree(leaf->pt, c), 1);
  // Adding it again does not revive it: the entry stays inactive.
  double p[3] = {leaf->pt[0], leaf->pt[1], leaf->pt[2]};
  AddToPointTree(p, c);
  std::vector<int> got = point_query(all_lo, all_hi);
  EXPECT_EQ(std::count(got.begin(), got.end(), c), 0);
  EXPECT_EQ(got.size(), 3u);
  // Adding new client data makes it found.
  double q[3] = {1.5, 0.5, 0};
  AddToPointTree(q, 40);
  got = point_query(all_lo, all_hi);
  EXPECT_EQ(std::count(got.begin(), got.end(), 40), 1);
  CleanPointTree();
}

TEST(Msh3DPointTree, MedianIsSortedPositionHalf) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> g(0, 3);
  for (int n = 1; n <= 9; ++n) {
    for (int rep = 0; rep < 200; ++rep) {
      std::vector<PointCoord> pts(n);
      std::vector<double> keys(n);
      for (int i = 0; i < n; ++i) {
        pts[i][0] = pts[i][2] = 0;
        pts[i][1] = keys[i] = g(rng);
      }
      int m = PointMedian(n, 1, pts.data());
      std::sort(keys.begin(), keys.end());
      ASSERT_EQ(pts[m][1], keys[n / 2]) << "n " << n << " rep " << rep;
    }
  }
}

// Longer lists take the selection through several narrowing rounds: keys
// with many ties, keys mostly distinct, and real keys.
TEST(Msh3DPointTree, MedianOfLongListsIsSortedPositionHalf) {
  std::mt19937 rng(17);
  struct Case {
    const char* what;
    std::function<double()> key;
  };
  std::uniform_int_distribution<int> few(0, 3), many(0, 100000);
  std::uniform_real_distribution<double> real(-1e3, 1e3);
  const Case cases[] = {{"four values", [&] { return double(few(rng)); }},
                        {"integers", [&] { return double(many(rng)); }},
                        {"reals", [&] { return real(rng); }}};
  for (const Case& c : cases)
    for (int n : {10, 11, 64, 257, 1000, 4097}) {
      for (int rep = 0; rep < 5; ++rep) {
        std::vector<PointCoord> pts(n);
        std::vector<double> keys(n);
        for (int i = 0; i < n; ++i) {
          pts[i][0] = pts[i][1] = i;
          pts[i][2] = keys[i] = c.key();
        }
        int m = PointMedian(n, 2, pts.data());
        ASSERT_GE(m, 0);
        ASSERT_LT(m, n);
        std::nth_element(keys.begin(), keys.begin() + n / 2, keys.end());
        ASSERT_EQ(pts[m][2], keys[n / 2]) << c.what << ", n " << n << " rep " << rep;
      }
    }
}

// Among equal keys the median search takes one particular entry, which
// becomes the split's entry: the trees' shapes depend on it. Lists of few
// and of many distinct values, against the entries it has always taken.
TEST(Msh3DPointTree, MedianTakesTheSameEntryAmongEqualKeys) {
  struct Case {
    int n, values;
    unsigned seed;
    int index;
  };
  const Case cases[] = {{16, 2, 1u, 0},        {257, 3, 2u, 0},       {1000, 5, 3u, 0},
                        {4097, 4, 4u, 2},      {5000, 1000, 5u, 211}, {100000, 7, 6u, 12},
                        {100000, 1 << 30, 7u, 22163}};
  for (const Case& c : cases) {
    std::mt19937 rng(c.seed);
    std::uniform_int_distribution<int> g(0, c.values - 1);
    std::vector<PointCoord> pts(static_cast<size_t>(c.n));
    for (int i = 0; i < c.n; ++i) {
      pts[i][0] = i;
      pts[i][1] = -i;
      pts[i][2] = g(rng) * 0.1;
    }
    EXPECT_EQ(PointMedian(c.n, 2, pts.data()), c.index) << c.n << " keys of " << c.values;
  }
}

TEST(Msh3DPointTree, SplitPlacesMedianAndBalancesEqualKeys) {
  std::mt19937 rng(5);
  for (int n : {2, 3, 7, 10, 51, 200}) {
    for (int rep = 0; rep < 30; ++rep) {
      std::vector<PointCoord> pts(n);
      std::vector<int> cd(n);
      std::uniform_int_distribution<int> g(0, rep % 3 == 0 ? 0 : 4);
      for (int i = 0; i < n; ++i) {
        pts[i][0] = g(rng);
        pts[i][1] = i;
        pts[i][2] = 0;
        cd[i] = i;
      }
      int d = PointSplitList(n, 0, pts.data(), cd.data());
      double v = pts[d][0];
      for (int i = 0; i < d; ++i) ASSERT_LE(pts[i][0], v);
      for (int i = d + 1; i < n; ++i) ASSERT_GE(pts[i][0], v);
      for (int i = 0; i < n; ++i) ASSERT_EQ(pts[i][1], cd[i]);  // points and data move together
      if (rep % 3 == 0) {
        ASSERT_LE(std::abs((n - d - 1) - d), 1) << "all keys equal, n " << n;
      }
    }
  }
}

// ---- Range tree ----

struct Box {
  double lo[3], hi[3];
};

TEST(Msh3DRangeTree, OverlapQueriesEqualBruteForce) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> g(0, 30);
  std::uniform_int_distribution<int> w(0, 3);
  const int n0 = 1500, total = 3000;
  std::vector<Box> boxes(total);
  for (int i = 0; i < total; ++i)
    for (int k = 0; k < 3; ++k) {
      double a = g(rng) * 0.5;
      // Flat and point boxes among them.
      double width = (i % 5 == 0 || (i % 7 == 0 && k == 1)) ? 0.0 : w(rng) * 0.5;
      boxes[i].lo[k] = a;
      boxes[i].hi[k] = a + width;
    }
  std::vector<RangeCoord> lo(n0), hi(n0);
  std::vector<int> ids(n0);
  for (int i = 0; i < n0; ++i) {
    for (int k = 0; k < 3; ++k) {
      lo[i][k] = boxes[i].lo[k];
      hi[i][k] = boxes[i].hi[k];
    }
    ids[i] = i;
  }
  InitRangeTree(n0, lo.data(), hi.data(), ids.data());
  std::vector<char> live(total, 0);
  std::fill(live.begin(), live.begin() + n0, 1);
  std::uniform_int_distribution<int> pick(0, total - 1);
  for (int i = n0; i < total; ++i) {
    AddToRangeTree(boxes[i].lo, boxes[i].hi, i);
    live[i] = 1;
    int r = pick(rng) % (i + 1);
    if (live[r]) {
      RemoveFromRangeTree(boxes[r].lo, boxes[r].hi, r);
      live[r] = 0;
    }
  }
  expect_boxes_cover(RangeTreeRoot(), [](RangeNode n) { return n->min; },
                     [](RangeNode n) { return n->max; });
  for (int q = 0; q < 300; ++q) {
    double qlo[3], qhi[3];
    for (int k = 0; k < 3; ++k) {
      double a = g(rng) * 0.5, b = g(rng) * 0.5;
      qlo[k] = std::min(a, b);
      qhi[k] = q % 4 == 0 ? qlo[k] : std::max(a, b);  // some flat query boxes
    }
    std::vector<int> want;
    for (int i = 0; i < total; ++i) {
      if (!live[i]) continue;
      bool ov = true;
      for (int k = 0; k < 3; ++k) ov = ov && qhi[k] >= boxes[i].lo[k] && boxes[i].hi[k] >= qlo[k];
      if (ov) want.push_back(i);
    }
    std::vector<int> got = range_query(qlo, qhi);
    // The visiting walk sees the query's list in its order, and a visit
    // answering 0 ends it there.
    struct Seen {
      std::vector<int> ids;
      size_t stop_at;
    };
    auto collect = [](int id, void* d) {
      auto& s = *static_cast<Seen*>(d);
      s.ids.push_back(id);
      return s.ids.size() == s.stop_at ? 0 : 1;
    };
    Seen all{{}, 0};
    EXPECT_EQ(VisitRangeTree(qlo, qhi, collect, &all), 1);
    EXPECT_EQ(all.ids, got) << "query " << q;
    if (!got.empty()) {
      Seen part{{}, got.size() / 2 + 1};
      EXPECT_EQ(VisitRangeTree(qlo, qhi, collect, &part), 0);
      EXPECT_EQ(part.ids, std::vector<int>(got.begin(), got.begin() + part.stop_at))
          << "query " << q;
    }
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got, want) << "query " << q;
  }
  CleanRangeTree();
}

TEST(Msh3DRangeTree, DuplicatesAndTouchingBoxes) {
  RangeCoord lo[2] = {{0, 0, 0}, {2, 2, 2}}, hi[2] = {{1, 1, 1}, {3, 3, 3}};
  int ids[2] = {1, 2};
  InitRangeTree(2, lo, hi, ids);
  // A box touching the first one on its face.
  double qlo[3] = {1, 0.2, 0.2}, qhi[3] = {1.5, 0.5, 0.5};
  EXPECT_EQ(range_query(qlo, qhi), std::vector<int>{1});
  // The same client data twice: two entries, one removal leaves the other.
  double a[3] = {5, 5, 5}, b[3] = {6, 6, 6};
  AddToRangeTree(a, b, 7);
  AddToRangeTree(a, b, 7);
  EXPECT_EQ(range_query(a, b), (std::vector<int>{7, 7}));
  RemoveFromRangeTree(a, b, 7);
  EXPECT_EQ(range_query(a, b), std::vector<int>{7});
  CleanRangeTree();
}

TEST(Msh3DRangeTree, ItemOffItsKeyPathIsRemovedByFullSearch) {
  // Each item is removed by a point box at its low corner: the centre of
  // that box leads the key path away from many items, while every box
  // above an item still contains it, so the search by boxes finds them.
  std::mt19937 rng(19);
  std::uniform_real_distribution<double> u(0, 10);
  const int n = 400;
  std::vector<RangeCoord> lo(n), hi(n);
  std::vector<int> ids(n);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) {
      lo[i][k] = u(rng);
      hi[i][k] = lo[i][k] + 2.0;
    }
    ids[i] = i;
  }
  InitRangeTree(n / 2, lo.data(), hi.data(), ids.data());
  for (int i = n / 2; i < n; ++i) AddToRangeTree(lo[i], hi[i], i);
  for (int i = 0; i < n; ++i) RemoveFromRangeTree(lo[i], lo[i], i);
  double all_lo[3] = {-1, -1, -1}, all_hi[3] = {20, 20, 20};
  EXPECT_TRUE(range_query(all_lo, all_hi).empty());
  CleanRangeTree();
}

}  // namespace

// A rebuilt tree takes its entries from the blocks the last tree left, in
// whatever number; what it answers, and in which order, must not depend on
// what was built before it.
TEST(Msh3DTrees, RebuildAfterAnyEarlierTreeAnswersTheSame) {
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> u(0, 10);
  auto random_points = [&](int n) {
    std::vector<PointCoord> p(n);
    for (auto& x : p)
      for (double& c : x) c = u(rng);
    return p;
  };
  const int n = 4000;
  std::vector<PointCoord> pts = random_points(n), extra = random_points(300);
  std::vector<RangeCoord> his(n);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) his[i][k] = pts[i][k] + 0.3;
  std::vector<int> ids(8000);
  for (int i = 0; i < 8000; ++i) ids[i] = i;
  std::vector<std::array<double, 6>> queries(60);
  for (auto& q : queries)
    for (int k = 0; k < 3; ++k) {
      q[k] = u(rng);
      q[k + 3] = q[k] + 1.5;
    }
  // Builds what came before, then the tree under test with 300 adds and
  // 100 removals on top, and lists every query's answer in order.
  auto answers = [&](const std::vector<int>& before) {
    for (int m : before) {
      std::vector<PointCoord> other = random_points(m > 0 ? m : 1);
      InitPointTree(m, other.data(), ids.data());
      InitRangeTree(m, other.data(), other.data(), ids.data());
      CleanPointTree();
      CleanRangeTree();
    }
    InitPointTree(n, pts.data(), ids.data());
    InitRangeTree(n, pts.data(), his.data(), ids.data());
    for (int i = 0; i < 300; ++i) {
      AddToPointTree(extra[i], n + i);
      AddToRangeTree(extra[i], extra[i], n + i);
    }
    for (int i = 0; i < 100; ++i) {
      EXPECT_EQ(RemoveFromPointTree(pts[7 * i], 7 * i), 1);
      RemoveFromRangeTree(pts[7 * i], his[7 * i], 7 * i);
    }
    std::vector<std::vector<int>> out;
    for (const auto& q : queries) {
      out.push_back(point_query(q.data(), q.data() + 3));
      out.push_back(range_query(q.data(), q.data() + 3));
    }
    CleanPointTree();
    CleanRangeTree();
    return out;
  };
  const std::vector<std::vector<int>> histories = {{}, {7000}, {1500}, {7000, 0}, {2500, 5000}};
  const auto first = answers(histories[0]);
  // The first answers hold what testing every item finds.
  for (size_t qi = 0; qi < queries.size(); ++qi) {
    const auto& q = queries[qi];
    std::vector<int> want_p, want_r;
    for (int i = 0; i < n + 300; ++i) {
      if (i < n && i % 7 == 0 && i / 7 < 100) continue;
      const double* lo = i < n ? pts[i] : extra[i - n];
      const double* hi = i < n ? his[i] : extra[i - n];
      bool in = true, ov = true;
      for (int k = 0; k < 3; ++k) {
        in = in && q[k] <= lo[k] && lo[k] <= q[k + 3];
        ov = ov && q[k + 3] >= lo[k] && hi[k] >= q[k];
      }
      if (in) want_p.push_back(i);
      if (ov) want_r.push_back(i);
    }
    std::vector<int> got_p = first[2 * qi], got_r = first[2 * qi + 1];
    std::sort(got_p.begin(), got_p.end());
    std::sort(got_r.begin(), got_r.end());
    ASSERT_EQ(got_p, want_p) << "point query " << qi;
    ASSERT_EQ(got_r, want_r) << "range query " << qi;
  }
  for (size_t h = 1; h < histories.size(); ++h) {
    SCOPED_TRACE(h);
    EXPECT_EQ(answers(histories[h]), first);
  }
}

namespace {

// A node of a tree as its client data and its children's (-1 for none).
using Link = std::array<int, 3>;

// The tree the splits define, in pre-order: each part's median entry, then
// the tree of the entries before it, then that of the entries after it.
// Returns the client data of the part's median.
int split_preorder(PointCoord* p, int* ids, int n, int level, std::vector<Link>& out) {
  int d = PointSplitList(n, level % 3, p, ids);
  size_t me = out.size();
  out.push_back({ids[d], -1, -1});
  if (d > 0) out[me][1] = split_preorder(p, ids, d, level + 1, out);
  if (d + 1 < n) out[me][2] = split_preorder(p + d + 1, ids + d + 1, n - d - 1, level + 1, out);
  return out[me][0];
}

// The built tree's nodes in pre-order, following its links.
template <class Node>
std::vector<Link> tree_preorder(Node* root, std::vector<Node*>* nodes = nullptr) {
  std::vector<Link> out;
  std::vector<Node*> st;
  if (root) st.push_back(root);
  while (!st.empty()) {
    Node* e = st.back();
    st.pop_back();
    out.push_back({e->c_data, e->llink ? e->llink->c_data : -1, e->rlink ? e->rlink->c_data : -1});
    if (nodes) nodes->push_back(e);
    if (e->rlink) st.push_back(e->rlink);
    if (e->llink) st.push_back(e->llink);
  }
  return out;
}

// The active entries' items in pre-order.
template <class Node>
std::vector<int> live_preorder(Node* root) {
  std::vector<Node*> nodes;
  tree_preorder(root, &nodes);
  std::vector<int> out;
  for (Node* e : nodes)
    if (e->active) out.push_back(e->c_data);
  return out;
}

// What a query must list: the active items its box holds (points) or
// overlaps (boxes), in the given pre-order.
std::vector<int> points_in(const std::vector<PointNode>& nodes, const double lo[3],
                           const double hi[3]) {
  std::vector<int> want;
  for (PointNode e : nodes) {
    bool in = e->active;
    for (int k = 0; k < 3; ++k) in = in && lo[k] <= e->pt[k] && e->pt[k] <= hi[k];
    if (in) want.push_back(e->c_data);
  }
  return want;
}
std::vector<int> boxes_overlapping(const std::vector<RangeNode>& nodes, const double lo[3],
                                   const double hi[3]) {
  std::vector<int> want;
  for (RangeNode e : nodes) {
    bool ov = e->active;
    for (int k = 0; k < 3; ++k) ov = ov && hi[k] >= e->min[k] && e->max[k] >= lo[k];
    if (ov) want.push_back(e->c_data);
  }
  return want;
}

// Adds items from..n-1 to both trees (point lo[i], box lo[i]..hi[i]) and,
// after each add whose index is a multiple of every, removes a random
// earlier item from both.
void add_and_remove(const std::vector<PointCoord>& lo, const std::vector<PointCoord>& hi,
                    int from, int every, std::mt19937& rng) {
  for (int i = from; i < static_cast<int>(lo.size()); ++i) {
    AddToPointTree(lo[i], i);
    AddToRangeTree(lo[i], hi[i], i);
    if (i % every != 0) continue;
    int r = static_cast<int>(rng() % static_cast<unsigned>(i));
    RemoveFromPointTree(lo[r], r);
    RemoveFromRangeTree(lo[r], hi[r], r);
  }
}

// count items: low corners lo[i] spread over [0, side)^3, each box
// reaching up to width further along each axis to hi[i].
void random_boxes(int count, double side, double width, std::mt19937& rng,
                  std::vector<PointCoord>& lo, std::vector<PointCoord>& hi) {
  std::uniform_real_distribution<double> u(0, side), w(0, width);
  lo = std::vector<PointCoord>(static_cast<size_t>(count));
  hi = std::vector<PointCoord>(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k) {
      lo[i][k] = u(rng);
      hi[i][k] = lo[i][k] + w(rng);
    }
}

// Builds both trees from the first items, adds the rest with removals
// among them, and lists both trees' entries in pre-order.
void build_and_grow(const std::vector<PointCoord>& lo, const std::vector<PointCoord>& hi,
                    int first, int every, std::mt19937& rng, std::vector<PointNode>& pnodes,
                    std::vector<RangeNode>& rnodes) {
  std::vector<int> ids(first);
  for (int i = 0; i < first; ++i) ids[i] = i;
  InitPointTree(first, lo.data(), ids.data());
  InitRangeTree(first, lo.data(), hi.data(), ids.data());
  add_and_remove(lo, hi, first, every, rng);
  tree_preorder(PointTreeRoot(), &pnodes);
  tree_preorder(RangeTreeRoot(), &rnodes);
}

// Both trees answer each of nq queries, whose corners corners(q, lo, hi)
// sets, as testing every entry in pre-order does; the queries together
// must find some entries and pass over others.
template <class Corners>
void expect_exact_answers(const std::vector<PointNode>& pnodes,
                          const std::vector<RangeNode>& rnodes, int nq, Corners corners) {
  size_t found = 0, missed = 0;
  for (int q = 0; q < nq; ++q) {
    double lo[3], hi[3];
    corners(q, lo, hi);
    const std::vector<int> want_p = points_in(pnodes, lo, hi);
    const std::vector<int> want_r = boxes_overlapping(rnodes, lo, hi);
    found += want_p.size() + want_r.size();
    missed += pnodes.size() + rnodes.size() - want_p.size() - want_r.size();
    ASSERT_EQ(point_query(lo, hi), want_p) << "query " << q;
    ASSERT_EQ(range_query(lo, hi), want_r) << "query " << q;
  }
  EXPECT_GT(found, 0u);
  EXPECT_GT(missed, 0u);
}

}  // namespace

// However the entries are laid out in memory, a built tree has the shape
// its splits define, and a query lists what it finds in that tree's
// pre-order, also after insertions and removals. The trees are large
// enough to outgrow the caches, with keys repeating on a coarse grid.
TEST(Msh3DTrees, BuiltShapeAndAnswerOrderFollowTheSplits) {
  std::mt19937 rng(31);
  std::uniform_int_distribution<int> g(0, 60);
  const int n = 34000, extra = 1000;
  std::vector<PointCoord> pts(n + extra), his(n + extra), mids(n);
  for (int i = 0; i < n + extra; ++i)
    for (int k = 0; k < 3; ++k) {
      pts[i][k] = g(rng) * 0.5;
      his[i][k] = pts[i][k] + (i % 3) * 0.5;
      if (i < n) mids[i][k] = (pts[i][k] + his[i][k]) * 0.5;
    }
  std::vector<int> ids(n);
  for (int i = 0; i < n; ++i) ids[i] = i;

  InitPointTree(n, pts.data(), ids.data());
  InitRangeTree(n, pts.data(), his.data(), ids.data());
  {
    std::vector<PointCoord> p(n), m(n);
    std::memcpy(p.data(), pts.data(), sizeof(PointCoord) * n);
    std::memcpy(m.data(), mids.data(), sizeof(PointCoord) * n);
    std::vector<int> a = ids, b = ids;
    std::vector<Link> want_p, want_r;
    split_preorder(p.data(), a.data(), n, 0, want_p);
    split_preorder(m.data(), b.data(), n, 0, want_r);
    ASSERT_EQ(tree_preorder(PointTreeRoot()), want_p);
    ASSERT_EQ(tree_preorder(RangeTreeRoot()), want_r);
  }
  add_and_remove(pts, his, n, 1, rng);
  std::vector<PointNode> pnodes;
  std::vector<RangeNode> rnodes;
  tree_preorder(PointTreeRoot(), &pnodes);
  tree_preorder(RangeTreeRoot(), &rnodes);
  size_t found = 0;
  for (int q = 0; q < 40; ++q) {
    // Boxes from an item's low corner: a point, or four units a side.
    double lo[3], hi[3];
    int at = static_cast<int>(rng() % static_cast<unsigned>(n + extra));
    for (int k = 0; k < 3; ++k) {
      lo[k] = pts[at][k];
      hi[k] = lo[k] + (q % 4 == 0 ? 0.0 : 4.0);
    }
    const std::vector<int> want_p = points_in(pnodes, lo, hi);
    const std::vector<int> want_r = boxes_overlapping(rnodes, lo, hi);
    found += want_p.size() + want_r.size();
    ASSERT_EQ(point_query(lo, hi), want_p) << "query " << q;
    ASSERT_EQ(range_query(lo, hi), want_r) << "query " << q;
  }
  EXPECT_GT(found, 0u);
  CleanPointTree();
  CleanRangeTree();
}

// Trees whose walk copies run to megabytes, rebuilt large, small and large
// again, each grown and thinned after its build: every query lists what
// testing every entry in pre-order lists.
TEST(Msh3DTrees, LargeTreesRebuiltAtOtherSizesAnswerInPreOrder) {
  std::mt19937 rng(47);
  for (int n : {130000, 20000, 130000}) {
    const int extra = 600;
    std::vector<PointCoord> pts, his;
    random_boxes(n + extra, 100, 2, rng, pts, his);
    std::vector<PointNode> pnodes;
    std::vector<RangeNode> rnodes;
    build_and_grow(pts, his, n, 3, rng, pnodes, rnodes);
    size_t found = 0;
    for (int q = 0; q < 12; ++q) {
      const double* c = pts[rng() % static_cast<unsigned>(n + extra)];
      const double side = q % 3 == 0 ? 0.0 : 6.0;
      double lo[3], hi[3];
      for (int k = 0; k < 3; ++k) {
        lo[k] = c[k] - side;
        hi[k] = c[k] + side;
      }
      const std::vector<int> want_p = points_in(pnodes, lo, hi);
      const std::vector<int> want_r = boxes_overlapping(rnodes, lo, hi);
      found += want_p.size() + want_r.size();
      ASSERT_EQ(point_query(lo, hi), want_p) << "n " << n << " query " << q;
      ASSERT_EQ(range_query(lo, hi), want_r) << "n " << n << " query " << q;
    }
    EXPECT_GT(found, 0u);
  }
  CleanPointTree();
  CleanRangeTree();
}

// Coordinates closer together than a float's step (and beyond the float
// range, and below its smallest normal): the walk may prune with rounded
// bounds, but what it lists, and in what order, must be what the exact
// test of every entry in pre-order lists. Items are added and removed
// after the build, and queries end between and on the items.
TEST(Msh3DTrees, ItemsCloserThanAFloatStepAnswerExactly) {
  struct Case {
    double base, step;
  };
  const Case cases[] = {
      {1.0, std::ldexp(1.0, -25)},       // four to a float step
      {-3.0, std::ldexp(1.0, -24)},      // two to a float step
      {1e39, std::ldexp(1e39, -40)},     // all past the largest float
      {-1e39, std::ldexp(1e39, -40)},    // all below the lowest float
      {1e-42, std::ldexp(1.0, -151)},    // among the float subnormals
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.base);
    std::mt19937 rng(11);
    const int side = 13, n = side * side * side, first = 1500;
    auto at = [&](double j) { return cs.base + j * cs.step; };
    std::vector<PointCoord> pts(n), his(n);
    for (int i = 0; i < n; ++i) {
      const int j[3] = {i % side, i / side % side, i / (side * side)};
      for (int k = 0; k < 3; ++k) {
        pts[i][k] = at(j[k] - side / 2);
        his[i][k] = at(j[k] - side / 2 + (i + k) % 3);
      }
    }
    std::vector<PointNode> pnodes;
    std::vector<RangeNode> rnodes;
    build_and_grow(pts, his, first, 7, rng, pnodes, rnodes);
    std::uniform_int_distribution<int> g(-2 * side, 2 * side);
    // Corners on the items and half way between them; some inside out.
    auto corners = [&](int q, double* lo, double* hi) {
      for (int k = 0; k < 3; ++k) {
        int a = g(rng), b = g(rng);
        if (q % 9 != 0 && a > b) std::swap(a, b);
        lo[k] = at(a * 0.5);
        hi[k] = at(b * 0.5);
      }
    };
    ASSERT_NO_FATAL_FAILURE(expect_exact_answers(pnodes, rnodes, 150, corners));
  }
  CleanPointTree();
  CleanRangeTree();
}

// A NaN in a query's corner fails every comparison it takes part in: no
// box is turned away on that axis, as testing every entry turns none away
// by it. Each of the query's six corner values is a NaN in turn.
TEST(Msh3DRangeTree, QueryWithANaNCornerAnswersAsTestingEveryEntry) {
  const double nan = std::nan("");
  std::mt19937 rng(5);
  const int side = 9, n = side * side * side, first = 500;
  std::vector<PointCoord> pts(n), his(n);
  for (int i = 0; i < n; ++i) {
    const int j[3] = {i % side, i / side % side, i / (side * side)};
    for (int k = 0; k < 3; ++k) {
      pts[i][k] = 0.1 * j[k];
      his[i][k] = 0.1 * (j[k] + (i + k) % 3);
    }
  }
  std::vector<PointNode> pnodes;
  std::vector<RangeNode> rnodes;
  build_and_grow(pts, his, first, 7, rng, pnodes, rnodes);
  std::uniform_int_distribution<int> g(-2, 2 * side);
  auto corners = [&](int q, double* lo, double* hi) {
    for (int k = 0; k < 3; ++k) {
      int a = g(rng), b = g(rng);
      if (a > b) std::swap(a, b);
      lo[k] = 0.05 * a;
      hi[k] = 0.05 * b;
    }
    if (q % 4 == 0) {
      double* c = q / 4 % 2 ? hi : lo;
      c[q / 8 % 3] = nan;
    }
  };
  size_t found = 0, missed = 0;
  for (int q = 0; q < 300; ++q) {
    double lo[3], hi[3];
    corners(q, lo, hi);
    // Testing every entry, a miss proved by a comparison on some axis.
    std::vector<int> want;
    for (RangeNode e : rnodes) {
      bool missing = !e->active;
      for (int k = 0; k < 3; ++k) missing = missing || hi[k] < e->min[k] || e->max[k] < lo[k];
      if (!missing) want.push_back(e->c_data);
    }
    found += want.size();
    missed += rnodes.size() - want.size();
    ASSERT_EQ(range_query(lo, hi), want) << "query " << q;
  }
  EXPECT_GT(found, 0u);
  EXPECT_GT(missed, 0u);
  CleanPointTree();
  CleanRangeTree();
}

// Insertions in ascending or descending order grow a tree hundreds of
// levels deep (a right or a left spine); its walks must still list every
// item, in pre-order, and removals deep down must take effect.
TEST(Msh3DTrees, TreesGrownDeepByOrderedInsertionsAnswerInPreOrder) {
  const int n = 1500;
  for (int dir : {1, -1}) {
    SCOPED_TRACE(dir);
    std::vector<PointCoord> lo(n), hi(n);
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < 3; ++k) {
        lo[i][k] = (dir > 0 ? i : n - 1 - i) * 0.5;
        hi[i][k] = lo[i][k] + 0.25;
      }
    int first = 0;
    InitPointTree(1, lo.data(), &first);
    InitRangeTree(1, lo.data(), hi.data(), &first);
    for (int i = 1; i < n; ++i) {
      AddToPointTree(lo[i], i);
      AddToRangeTree(lo[i], hi[i], i);
    }
    for (int i = 0; i < n; i += 5) {
      EXPECT_EQ(RemoveFromPointTree(lo[i], i), 1);
      RemoveFromRangeTree(lo[i], hi[i], i);
    }
    std::vector<PointNode> pnodes;
    std::vector<RangeNode> rnodes;
    tree_preorder(PointTreeRoot(), &pnodes);
    tree_preorder(RangeTreeRoot(), &rnodes);
    ASSERT_EQ(pnodes.size(), static_cast<size_t>(n));
    const double boxes[][2] = {{-1.0, 2000.0}, {100.0, 100.75}, {0.0, 0.0}, {700.5, 700.5}};
    for (const auto& b : boxes) {
      const double qlo[3] = {b[0], b[0], b[0]}, qhi[3] = {b[1], b[1], b[1]};
      EXPECT_EQ(point_query(qlo, qhi), points_in(pnodes, qlo, qhi)) << b[0];
      EXPECT_EQ(range_query(qlo, qhi), boxes_overlapping(rnodes, qlo, qhi)) << b[0];
    }
    const double all_lo[3] = {-1, -1, -1}, all_hi[3] = {2000, 2000, 2000};
    EXPECT_EQ(point_query(all_lo, all_hi).size(), static_cast<size_t>(n - n / 5));
  }
  CleanPointTree();
  CleanRangeTree();
}

// The walk passes over a subtree when coarse codes of its box, set over the
// box the tree was built in, prove that it misses the query; a tree grown
// far past that box is coded again. Items far outside the built box, at
// the infinities, on a flat axis, or built over a span wider than the
// largest double, must still be listed exactly and in pre-order: with few
// items outside (codes unchanged) and with many (codes set again).
TEST(Msh3DTrees, ItemsOutsideTheBuiltBoxAnswerExactly) {
  struct Case {
    const char* name;
    double lo, hi;  // the built items' span on every axis
    int outside;    // items added outside it
  };
  const Case cases[] = {
      {"few outside", 0.0, 10.0, 40},
      {"many outside", 0.0, 10.0, 900},
      {"flat build", 5.0, 5.0, 40},
      {"flat build grown", 5.0, 5.0, 900},
      {"widest span", -1e308, 1e308, 40},
      {"tiny span", 1.0, 1.0 + 1e-12, 900},
  };
  const double far[] = {-HUGE_VAL, -1e300, -7.5, 1e-300, 10.000001, 1e300, HUGE_VAL};
  const int nfar = static_cast<int>(std::size(far));
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    std::mt19937 rng(53);
    std::uniform_real_distribution<double> f(0, 1);
    const int first = 600, n = first + cs.outside;
    std::vector<PointCoord> pts(n), his(n);
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < 3; ++k) {
        const double t = f(rng);
        double x = cs.lo * (1 - t) + cs.hi * t;
        // Past the build, one or two axes of each item lie far out.
        if (i >= first && (i + k) % 3 != 0) x = far[(i * 5 + k) % nfar];
        pts[i][k] = x;
        // Half the span, which stays finite; no box has a NaN corner.
        const double half = cs.hi * 0.5 - cs.lo * 0.5;
        his[i][k] = i % 4 == 0 ? x : x + half * 0.5 * f(rng) + 0.5;
      }
    std::vector<PointNode> pnodes;
    std::vector<RangeNode> rnodes;
    build_and_grow(pts, his, first, 11, rng, pnodes, rnodes);
    std::uniform_int_distribution<int> pick(0, n - 1);
    // Corners on the items' coordinates, now and then at an infinity.
    auto corners = [&](int q, double* lo, double* hi) {
      for (int k = 0; k < 3; ++k) {
        lo[k] = pts[pick(rng)][k];
        hi[k] = his[pick(rng)][k];
        if (lo[k] > hi[k]) std::swap(lo[k], hi[k]);
        if (q % 10 == 1) lo[k] = -HUGE_VAL;
        if (q % 10 == 2) hi[k] = HUGE_VAL;
      }
    };
    ASSERT_NO_FATAL_FAILURE(expect_exact_answers(pnodes, rnodes, 120, corners));
  }
  CleanPointTree();
  CleanRangeTree();
}

namespace {

// A walk record is brought in step only where a box on the way up changed:
// after every single insertion and removal (inside the tree's box, and
// growing it outward on one side, where each box up to the root grows),
// queries at the item just changed and at random find exactly the live
// items. A record left behind would hide items from the step it went stale.
TEST(Msh3DTrees, EveryStepOfGrowthAndRemovalAnswersExactly) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(0.0, 10.0);
  const int n0 = 200, steps = 500;
  std::vector<Box> boxes;
  auto make = [&](int i, double reach) {
    Box b;
    for (int k = 0; k < 3; ++k) {
      b.lo[k] = u(rng) + (k == i % 3 ? reach : 0.0);
      b.hi[k] = b.lo[k] + (i % 4 == 0 ? 0.0 : 0.3 * u(rng) / 10.0);
    }
    return b;
  };
  for (int i = 0; i < n0; ++i) boxes.push_back(make(i, 0.0));
  std::vector<RangeCoord> lo(n0), hi(n0);
  std::vector<PointCoord> pts(n0);
  std::vector<int> ids(n0);
  for (int i = 0; i < n0; ++i) {
    for (int k = 0; k < 3; ++k) {
      lo[i][k] = pts[i][k] = boxes[i].lo[k];
      hi[i][k] = boxes[i].hi[k];
    }
    ids[i] = i;
  }
  InitRangeTree(n0, lo.data(), hi.data(), ids.data());
  InitPointTree(n0, pts.data(), ids.data());
  std::vector<char> live(n0, 1);
  auto check = [&](const double* qlo, const double* qhi, int step) {
    std::vector<int> want_r, want_p;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (!live[i]) continue;
      bool ov = true, in = true;
      for (int k = 0; k < 3; ++k) {
        ov = ov && qhi[k] >= boxes[i].lo[k] && boxes[i].hi[k] >= qlo[k];
        in = in && qlo[k] <= boxes[i].lo[k] && boxes[i].lo[k] <= qhi[k];
      }
      if (ov) want_r.push_back(static_cast<int>(i));
      if (in) want_p.push_back(static_cast<int>(i));
    }
    std::vector<int> got_r = range_query(qlo, qhi), got_p = point_query(qlo, qhi);
    std::sort(got_r.begin(), got_r.end());
    std::sort(got_p.begin(), got_p.end());
    ASSERT_EQ(got_r, want_r) << "range tree, step " << step;
    ASSERT_EQ(got_p, want_p) << "point tree, step " << step;
  };
  auto check_around = [&](int i, int step) {
    double qlo[3], qhi[3];
    for (int k = 0; k < 3; ++k) {
      qlo[k] = boxes[i].lo[k] - 0.5;
      qhi[k] = boxes[i].hi[k] + 0.5;
    }
    check(qlo, qhi, step);
    double rlo[3], rhi[3];
    for (int k = 0; k < 3; ++k) {
      double a = u(rng) * 1.5, b = u(rng) * 1.5;
      rlo[k] = std::min(a, b);
      rhi[k] = std::max(a, b);
    }
    check(rlo, rhi, step);
  };
  std::uniform_int_distribution<int> pick(0, 1 << 20);
  for (int s = 0; s < steps; ++s) {
    const int i = static_cast<int>(boxes.size());
    // Every third item lies beyond the items so far along one axis.
    boxes.push_back(make(i, s % 3 == 0 ? 0.02 * s : 0.0));
    live.push_back(1);
    AddToRangeTree(boxes[i].lo, boxes[i].hi, i);
    AddToPointTree(boxes[i].lo, i);
    ASSERT_NO_FATAL_FAILURE(check_around(i, s));
    const int r = pick(rng) % (i + 1);
    if (!live[r]) continue;
    RemoveFromRangeTree(boxes[r].lo, boxes[r].hi, r);
    EXPECT_EQ(RemoveFromPointTree(boxes[r].lo, r), 1);
    live[r] = 0;
    ASSERT_NO_FATAL_FAILURE(check_around(r, s));
  }
  expect_boxes_cover(RangeTreeRoot(), [](RangeNode n) { return n->min; },
                     [](RangeNode n) { return n->max; });
  CleanRangeTree();
  CleanPointTree();
}

}  // namespace

// The bottom levels of both built trees are walked as whole small
// subtrees. Insertions that go down into them (beside a built item, on a
// built item, or a second entry of the same place), removals inside them
// and queries between these steps must list exactly the live items, in
// each tree's pre-order, whatever the size of those subtrees and with keys
// that repeat.
TEST(Msh3DTrees, ChangesInBottomSubtreesAnswerInPreOrder) {
  struct Case {
    const char* name;
    int n;       // items built
    int grid;    // coordinates on a grid of this many steps; 0: anywhere
    int steps;   // insertions and removals after the build
  };
  const Case cases[] = {
      {"root and one subtree", 3, 0, 40},
      {"subtrees of one to fifteen", 47, 0, 200},
      {"many subtrees", 4000, 0, 500},
      {"repeated keys", 4000, 5, 500},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    std::mt19937 rng(71);
    std::uniform_real_distribution<double> u(0.0, 10.0);
    auto coord = [&] {
      const double x = u(rng);
      return cs.grid > 0 ? std::floor(x / 10.0 * cs.grid) : x;
    };
    // The built items (points, and boxes from them), then those added;
    // used of them so far. Every fourth box is its point.
    std::vector<PointCoord> pts(cs.n + cs.steps), his(pts.size());
    int used = cs.n;
    auto set_hi = [&](int i) {
      for (int k = 0; k < 3; ++k) his[i][k] = pts[i][k] + (i % 4 == 0 ? 0.0 : 0.05 * u(rng));
    };
    std::vector<int> ids(cs.n);
    for (int i = 0; i < cs.n; ++i) {
      for (double& c : pts[i]) c = coord();
      set_hi(i);
      ids[i] = i;
    }
    InitPointTree(cs.n, pts.data(), ids.data());
    InitRangeTree(cs.n, pts.data(), his.data(), ids.data());
    std::vector<char> live(pts.size(), 0);
    std::fill_n(live.begin(), cs.n, 1);
    size_t found = 0;
    // The queries of the box of the given reach around at, against every
    // entry tested in pre-order.
    auto check = [&](const double* at, double reach, int step) {
      double lo[3], hi[3];
      for (int k = 0; k < 3; ++k) {
        lo[k] = at[k] - reach;
        hi[k] = at[k] + reach;
      }
      std::vector<PointNode> pnodes;
      std::vector<RangeNode> rnodes;
      tree_preorder(PointTreeRoot(), &pnodes);
      tree_preorder(RangeTreeRoot(), &rnodes);
      const std::vector<int> want_p = points_in(pnodes, lo, hi);
      const std::vector<int> want_r = boxes_overlapping(rnodes, lo, hi);
      ASSERT_EQ(point_query(lo, hi), want_p) << "step " << step;
      ASSERT_EQ(range_query(lo, hi), want_r) << "step " << step;
      found += want_p.size() + want_r.size();
    };
    for (int s = 0; s < cs.steps; ++s) {
      const int near = static_cast<int>(rng() % static_cast<unsigned>(used));
      if (s % 3 != 2) {
        // Beside an item (a third of them on it exactly), or anywhere.
        const int id = used++;
        for (int k = 0; k < 3; ++k)
          pts[id][k] = s % 5 == 4 ? coord() : pts[near][k] + (s % 3 == 0 ? 0.0 : (u(rng) - 5.0) * 1e-3);
        set_hi(id);
        live[id] = 1;
        AddToPointTree(pts[id], id);
        AddToRangeTree(pts[id], his[id], id);
        ASSERT_NO_FATAL_FAILURE(check(pts[id], 0.0, s));
      } else if (live[near]) {
        EXPECT_EQ(RemoveFromPointTree(pts[near], near), 1) << "step " << s;
        RemoveFromRangeTree(pts[near], his[near], near);
        live[near] = 0;
        ASSERT_NO_FATAL_FAILURE(check(pts[near], 0.5, s));
      }
      ASSERT_NO_FATAL_FAILURE(check(pts[rng() % static_cast<unsigned>(used)], 1.0 + s % 2, s));
    }
    // Everything at the end, then only what is still live.
    const double all = 20.0;
    const double mid[3] = {5.0, 5.0, 5.0};
    ASSERT_NO_FATAL_FAILURE(check(mid, all, cs.steps));
    const double lo[3] = {-all, -all, -all}, hi[3] = {all, all, all};
    std::vector<int> want;
    for (size_t i = 0; i < live.size(); ++i)
      if (live[i]) want.push_back(static_cast<int>(i));
    for (std::vector<int> got : {point_query(lo, hi), range_query(lo, hi)}) {
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, want);
    }
    EXPECT_GT(found, 0u);
  }
  CleanPointTree();
  CleanRangeTree();
}

// A visit of the range tree hands over what a query lists, in its order,
// and one that answers 0 ends the walk there, wherever it stands: at an
// entry of the upper levels or in the middle of a bucket. Both walks are
// checked: that of a small tree and that of a tree large enough to ask
// for memory ahead, each grown and thinned after its build. Every other
// query starts at an item's high corner: the two boxes touch, as a face
// and the box of a candidate on a neighbouring face do, and only the
// exact entry settles that, so the walk also stops at items listed by
// their exact test.
TEST(Msh3DTrees, VisitsStopWhereAskedInSmallAndLargeTrees) {
  struct Seen {
    std::vector<int> ids;
    size_t stop_at;  // 0: never stop
  };
  auto collect = [](int id, void* d) {
    auto& s = *static_cast<Seen*>(d);
    s.ids.push_back(id);
    return s.ids.size() == s.stop_at ? 0 : 1;
  };
  std::mt19937 rng(83);
  for (int n : {2000, 40000}) {
    const int extra = 500;
    std::vector<PointCoord> lo, hi;
    random_boxes(n + extra, std::cbrt(n / 10.0) * 2, 1, rng, lo, hi);
    std::vector<PointNode> pnodes;
    std::vector<RangeNode> rnodes;
    build_and_grow(lo, hi, n, 3, rng, pnodes, rnodes);
    size_t longest = 0;
    for (int q = 0; q < 10; ++q) {
      // Inserted items have walk records of their own, built ones mostly
      // lie in buckets: the own boxes are those of inserted items.
      const size_t at = q % 2 == 0 ? rng() % static_cast<unsigned>(n + extra)
                                   : n + rng() % static_cast<unsigned>(extra);
      const double* c = lo[at];
      double qlo[3], qhi[3];
      for (int k = 0; k < 3; ++k) {
        qlo[k] = q % 2 == 0 ? c[k] - 1.5 : hi[at][k];
        qhi[k] = qlo[k] + (q % 2 == 0 ? 3.0 : 1.5);
      }
      const std::vector<int> want = boxes_overlapping(rnodes, qlo, qhi);
      ASSERT_EQ(range_query(qlo, qhi), want) << "n " << n << " query " << q;
      Seen all{{}, 0};
      ASSERT_EQ(VisitRangeTree(qlo, qhi, collect, &all), 1);
      ASSERT_EQ(all.ids, want) << "n " << n << " query " << q;
      for (size_t stop = 1; stop <= want.size(); ++stop) {
        Seen part{{}, stop};
        ASSERT_EQ(VisitRangeTree(qlo, qhi, collect, &part), 0) << "n " << n << " stop " << stop;
        ASSERT_EQ(part.ids, std::vector<int>(want.begin(), want.begin() + stop))
            << "n " << n << " query " << q << " stop " << stop;
      }
      longest = std::max(longest, want.size());
    }
    EXPECT_GT(longest, 5u) << "n " << n;
  }
  CleanPointTree();
  CleanRangeTree();
}

namespace {

// The boxes of all entries reached from a root and whether they are
// active, by entry.
template <class Node>
std::map<const Node*, std::array<double, 7>> boxes_of(const Node* root) {
  std::map<const Node*, std::array<double, 7>> m;
  std::vector<const Node*> st;
  if (root) st.push_back(root);
  while (!st.empty()) {
    const Node* n = st.back();
    st.pop_back();
    m[n] = {n->gmin[0], n->gmin[1], n->gmin[2], n->gmax[0], n->gmax[1], n->gmax[2],
            static_cast<double>(n->active)};
    for (const Node* c : {n->llink, n->rlink})
      if (c) st.push_back(c);
  }
  return m;
}

// After one insertion or removal, the boxes are exactly those of
// refreshing every entry on the way from the root down to the change:
// each entry above the entry changed (the parent of a new entry, or the
// entry made inactive) has the box of its children's boxes and its own
// item, active or not; every entry off that way, other than the new
// entry, the entry it hangs from and that entry's left child, keeps its
// box bit for bit. Refreshing only part of the way would leave an entry
// above with a box grown or shrunk differently.
template <class Node, class Lo, class Hi>
void expect_path_refreshed(const Node* root, const std::map<const Node*, std::array<double, 7>>& before,
                           Lo lo, Hi hi, const char* what, int step) {
  std::map<const Node*, const Node*> parent;
  std::vector<const Node*> order;  // parents before children
  std::vector<const Node*> st{root};
  while (!st.empty()) {
    const Node* n = st.back();
    st.pop_back();
    order.push_back(n);
    for (const Node* c : {n->llink, n->rlink})
      if (c) {
        parent[c] = n;
        st.push_back(c);
      }
  }
  // The entry changed: the parent of the one new entry, else the one entry
  // made inactive, or none.
  const Node* changed = nullptr;
  std::set<const Node*> spared;
  for (const Node* n : order)
    if (!before.count(n)) {
      changed = parent.at(n);
      spared = {n, changed, changed->llink};
    }
  std::set<const Node*> above;
  if (!changed) {
    for (const Node* n : order)
      if (before.at(n)[6] != 0 && !n->active) changed = n;
    if (changed) spared = {changed};
  }
  for (const Node* a = changed; a && parent.count(a);) {
    a = parent.at(a);
    above.insert(a);
  }
  for (const Node* n : order) {
    if (spared.count(n)) continue;
    double want[6];
    if (above.count(n)) {
      for (int k = 0; k < 3; ++k) {
        want[k] = lo(n)[k];
        want[k + 3] = hi(n)[k];
      }
      for (const Node* c : {n->llink, n->rlink})
        if (c)
          for (int k = 0; k < 3; ++k) {
            want[k] = std::min(want[k], c->gmin[k]);
            want[k + 3] = std::max(want[k + 3], c->gmax[k]);
          }
    } else {
      std::memcpy(want, before.at(n).data(), sizeof want);
    }
    for (int k = 0; k < 3; ++k) {
      ASSERT_EQ(n->gmin[k], want[k]) << what << ", step " << step << ", axis " << k;
      ASSERT_EQ(n->gmax[k], want[k + 3]) << what << ", step " << step << ", axis " << k;
    }
  }
}

}  // namespace

// Removals of entries whose items stick out of their children's boxes
// shrink those entries' boxes to their children's; a later change below
// such an entry refreshes it again to cover its item. Mixed with
// insertions inside and beyond the tree's box, every step must leave each
// box as refreshing the whole way to the change leaves it, and queries
// must list the live items in the order of a tree walked entry by entry.
TEST(Msh3DTrees, BoxesAfterEachChangeAreThoseOfRefreshingTheWholeWay) {
  struct Case {
    const char* name;
    unsigned seed;
    int built;      // items built
    int steps;      // insertions, each followed by a removal
    double big;     // size of every fifth item's box
    double beyond;  // how far each new item lies beyond the built ones
  };
  const Case cases[] = {
      {"small boxes inside", 3, 60, 300, 0.0, 0.0},
      {"large boxes inside", 4, 60, 300, 6.0, 0.0},
      {"large boxes growing out", 5, 40, 300, 6.0, 0.01},
      {"a tree grown from one item", 6, 1, 200, 4.0, 0.0},
      {"many built, few changes", 7, 1000, 60, 8.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<double> u(0.0, 10.0);
    std::vector<Box> boxes;
    auto make = [&](int i, double shift) {
      Box b;
      const double size = i % 5 == 0 ? c.big : 0.2;
      for (int k = 0; k < 3; ++k) {
        b.lo[k] = u(rng) + shift;
        b.hi[k] = b.lo[k] + size * u(rng) / 10.0;
      }
      return b;
    };
    for (int i = 0; i < c.built; ++i) boxes.push_back(make(i, 0.0));
    std::vector<RangeCoord> lo(static_cast<size_t>(c.built)), hi(lo.size());
    std::vector<PointCoord> pts(lo.size());
    std::vector<int> ids(lo.size());
    for (int i = 0; i < c.built; ++i) {
      for (int k = 0; k < 3; ++k) {
        lo[i][k] = pts[i][k] = boxes[i].lo[k];
        hi[i][k] = boxes[i].hi[k];
      }
      ids[i] = i;
    }
    InitRangeTree(c.built, lo.data(), hi.data(), ids.data());
    InitPointTree(c.built, pts.data(), ids.data());
    std::vector<char> live(lo.size(), 1);
    auto rlo = [](const RangeNodeRec* n) { return n->min; };
    auto rhi = [](const RangeNodeRec* n) { return n->max; };
    auto ppt = [](const PointNodeRec* n) { return n->pt; };
    auto step_check = [&](int s, const char* what, auto&& change) {
      const auto rb = boxes_of<RangeNodeRec>(RangeTreeRoot());
      const auto pb = boxes_of<PointNodeRec>(PointTreeRoot());
      change();
      ASSERT_NO_FATAL_FAILURE(expect_path_refreshed<RangeNodeRec>(RangeTreeRoot(), rb, rlo, rhi, what, s));
      ASSERT_NO_FATAL_FAILURE(expect_path_refreshed<PointNodeRec>(PointTreeRoot(), pb, ppt, ppt, what, s));
      // Every live item, in each tree's pre-order.
      double all_lo[3] = {-1e9, -1e9, -1e9}, all_hi[3] = {1e9, 1e9, 1e9};
      ASSERT_EQ(range_query(all_lo, all_hi), live_preorder(RangeTreeRoot())) << what << ", step " << s;
      ASSERT_EQ(point_query(all_lo, all_hi), live_preorder(PointTreeRoot())) << what << ", step " << s;
    };
    std::uniform_int_distribution<int> pick(0, 1 << 20);
    for (int s = 0; s < c.steps; ++s) {
      const int i = static_cast<int>(boxes.size());
      boxes.push_back(make(i, c.beyond * s));
      live.push_back(1);
      ASSERT_NO_FATAL_FAILURE(step_check(s, "insertion", [&] {
        AddToRangeTree(boxes[i].lo, boxes[i].hi, i);
        AddToPointTree(boxes[i].lo, i);
      }));
      const int r = pick(rng) % (i + 1);
      if (!live[r]) continue;
      live[r] = 0;
      ASSERT_NO_FATAL_FAILURE(step_check(s, "removal", [&] {
        RemoveFromRangeTree(boxes[r].lo, boxes[r].hi, r);
        EXPECT_EQ(RemoveFromPointTree(boxes[r].lo, r), 1);
      }));
    }
    CleanRangeTree();
    CleanPointTree();
  }
}
