// k-d tree of boxes: shape of the build, the split retries, point queries
// with tolerance, and a random comparison with testing every box.
#include "Geo/kdtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "Utl/utl_mem.h"

namespace {

KDTreeData box(int id, float x0, float x1, float y0 = 0, float y1 = 1, float z0 = 0, float z1 = 1) {
  return {id, {x0, y0, z0}, {x1, y1, z1}};
}

// Ids of the boxes held by an entry.
std::vector<int> ids_of(const KDTreeEntry* e) {
  std::vector<int> ids;
  for (int i = 0; i < e->num_pnts; ++i) ids.push_back(e->pnts[i].id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<int> query(KDTreeEntry* root, GeoPoint p, float tol) {
  int n = -1;
  KDTreeData* found = reinterpret_cast<KDTreeData*>(&n);  // must be overwritten
  kdtree_point_query(root, p, &tol, &n, &found);
  std::vector<int> ids;
  if (n == 0) {
    EXPECT_EQ(found, nullptr);
    return ids;
  }
  for (int i = 0; i < n; ++i) ids.push_back(found[i].id);
  utl_free(found);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Ids in the order the query gives them.
std::vector<int> query_in_order(KDTreeEntry* root, GeoPoint p, float tol) {
  int n = 0;
  KDTreeData* found = nullptr;
  kdtree_point_query(root, p, &tol, &n, &found);
  std::vector<int> ids;
  for (int i = 0; i < n; ++i) ids.push_back(found[i].id);
  if (found) utl_free(found);
  return ids;
}

// Ids of the slot query, read from the tree's box block.
std::vector<int> slot_ids(KDTreeEntry* root, GeoPoint p, float tol) {
  int n = 0;
  const KDTreeData* boxes = nullptr;
  kdtree_boxes(root, &n, &boxes);
  std::vector<int> slots{-7};  // must be cleared
  kdtree_point_query_slots(root, p, &tol, &slots);
  std::vector<int> ids;
  for (int s : slots) {
    EXPECT_TRUE(s >= 0 && s < n);
    if (s >= 0 && s < n) ids.push_back(boxes[s].id);
  }
  return ids;
}

bool in_box(const GeoPoint& p, const GeoPoint& lo, const GeoPoint& hi, float tol) {
  return lo.x - tol <= p.x && p.x <= hi.x + tol && lo.y - tol <= p.y && p.y <= hi.y + tol &&
         lo.z - tol <= p.z && p.z <= hi.z + tol;
}

void collect_leaves(const KDTreeEntry* root, std::vector<const KDTreeEntry*>& leaves) {
  std::vector<const KDTreeEntry*> todo{root};
  while (!todo.empty()) {
    const KDTreeEntry* e = todo.back();
    todo.pop_back();
    if (!e->lchild && !e->rchild) {
      leaves.push_back(e);
      continue;
    }
    // An inner entry holds no boxes, has both children and bounds them.
    EXPECT_EQ(e->num_pnts, 0);
    ASSERT_TRUE(e->lchild && e->rchild);
    for (const KDTreeEntry* c : {e->lchild, e->rchild}) {
      EXPECT_TRUE(in_box(c->leaf_bnd[0], e->leaf_bnd[0], e->leaf_bnd[1], 0));
      EXPECT_TRUE(in_box(c->leaf_bnd[1], e->leaf_bnd[0], e->leaf_bnd[1], 0));
      todo.push_back(c);
    }
  }
}

TEST(KdTree, NoBoxesGiveNoTreeAndNoHits) {
  KDTreeEntry* root = reinterpret_cast<KDTreeEntry*>(&root);
  kdtree_create(0, nullptr, 4, &root);
  EXPECT_EQ(root, nullptr);
  EXPECT_TRUE(query(root, {0, 0, 0}, 1.0f).empty());
  EXPECT_TRUE(slot_ids(root, {0, 0, 0}, 1.0f).empty());
  kdtree_free(root);
}

TEST(KdTree, FewBoxesMakeOneLeafWithTheirBound) {
  KDTreeData pts[] = {box(7, 0, 1, 0, 2, 5, 6), box(8, -3, -2, 1, 4, 0, 1)};
  KDTreeEntry* root;
  kdtree_create(2, pts, 2, &root);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->lchild, nullptr);
  EXPECT_EQ(root->rchild, nullptr);
  EXPECT_EQ(ids_of(root), (std::vector<int>{7, 8}));
  EXPECT_EQ(root->cutType, LEFT_RIGHT);
  const GeoPoint& lo = root->leaf_bnd[0];
  const GeoPoint& hi = root->leaf_bnd[1];
  EXPECT_EQ((std::vector<float>{lo.x, lo.y, lo.z, hi.x, hi.y, hi.z}),
            (std::vector<float>{-3, 0, 0, 1, 4, 6}));
  kdtree_free(root);
}

TEST(KdTree, BoxesThatAllOverlapAlongXStayOneLeaf) {
  std::vector<KDTreeData> pts;
  for (int i = 0; i < 9; ++i) pts.push_back(box(i, 0.1f * i, 5.0f));
  KDTreeEntry* root;
  kdtree_create(9, pts.data(), 4, &root);
  EXPECT_EQ(root->lchild, nullptr);
  EXPECT_EQ(root->rchild, nullptr);
  EXPECT_EQ(ids_of(root), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  kdtree_free(root);
}

TEST(KdTree, DisjointBoxesSplitInTwoHalves) {
  std::vector<KDTreeData> pts;
  for (int i : {3, 0, 2, 1}) pts.push_back(box(i, 2.0f * i, 2.0f * i + 1));
  KDTreeEntry* root;
  kdtree_create(4, pts.data(), 2, &root);
  ASSERT_NE(root->lchild, nullptr);
  EXPECT_EQ(ids_of(root->lchild), (std::vector<int>{0, 1}));
  EXPECT_EQ(ids_of(root->rchild), (std::vector<int>{2, 3}));
  EXPECT_EQ(root->lchild->cutType, BOTTOM_TOP);
  EXPECT_EQ(root->lchild->leaf_id, root->leaf_id + 1);
  EXPECT_EQ(root->rchild->leaf_id, root->leaf_id + 2);
  // The input array is left sorted along x.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pts[i].id, i);
  kdtree_free(root);
}

// A long box overlaps the four short ones and sorts into the middle, so
// nothing lies before it; the box a third of the way in divides the set.
TEST(KdTree, SplitRetriesAThirdInWhenNothingLiesBeforeTheMiddle) {
  KDTreeData pts[] = {box(0, 0, 1), box(1, 2, 3), box(9, 0.5f, 10), box(2, 4, 5), box(3, 6, 7)};
  KDTreeEntry* root;
  kdtree_create(5, pts, 2, &root);
  ASSERT_NE(root->lchild, nullptr);
  EXPECT_EQ(ids_of(root->rchild), (std::vector<int>{3, 9}));
  // The y cut cannot divide the left part (every box spans y 0 .. 1): it
  // stays one leaf, though an x cut would divide it.
  EXPECT_EQ(root->lchild->lchild, nullptr);
  EXPECT_EQ(root->lchild->cutType, BOTTOM_TOP);
  EXPECT_EQ(ids_of(root->lchild), (std::vector<int>{0, 1, 2}));
  // The right part fits in a leaf and is made before the left subtree.
  EXPECT_EQ(root->rchild->leaf_id, root->leaf_id + 1);
  EXPECT_EQ(root->lchild->leaf_id, root->leaf_id + 2);
  kdtree_free(root);
}

// A box with min.x above max.x compares as lying before everything, itself
// included, so a split around it leaves the right part empty; the box two
// thirds of the way in divides the set.
TEST(KdTree, SplitRetriesTwoThirdsInWhenEverythingLiesBeforeTheMiddle) {
  KDTreeData pts[] = {box(0, 0, 1), box(1, 2, 3), box(9, 100, -100), box(2, 4, 5), box(3, 6, 7)};
  KDTreeEntry* root;
  kdtree_create(5, pts, 2, &root);
  ASSERT_NE(root->lchild, nullptr);
  EXPECT_EQ(ids_of(root->rchild), (std::vector<int>{2, 3}));
  // The y cut cannot divide the left part: it stays one leaf.
  EXPECT_EQ(root->lchild->lchild, nullptr);
  EXPECT_EQ(root->lchild->cutType, BOTTOM_TOP);
  EXPECT_EQ(ids_of(root->lchild), (std::vector<int>{0, 1, 9}));
  kdtree_free(root);
}

TEST(KdTree, SerialNumbersContinueAcrossTrees) {
  KDTreeData a[] = {box(1, 0, 1)};
  KDTreeData b[] = {box(1, 0, 1), box(2, 2, 3), box(3, 4, 5)};
  KDTreeEntry *t1, *t2;
  kdtree_create(1, a, 1, &t1);
  kdtree_create(3, b, 1, &t2);
  EXPECT_EQ(t2->leaf_id, t1->leaf_id + 1);
  EXPECT_GT(t2->rchild->leaf_id, t2->leaf_id);
  kdtree_free(t1);
  kdtree_free(t2);
}

// Box A = [0,1]^3 shares the left leaf with a longer box B, so that leaf's
// bound reaches x = 3 and points just beyond A's face are still searched;
// C and D make the right leaf. Children are entered only when their bound
// holds the point exactly, whatever the tolerance.
TEST(KdTree, PointQueryAppliesTheToleranceToBoxesOnly) {
  KDTreeData pts[] = {box(1, 0, 1), box(2, 0, 3, 0, 1, 0, 0.25f), box(3, 10, 11),
                      box(4, 12, 13)};
  KDTreeEntry* root;
  kdtree_create(4, pts, 2, &root);
  ASSERT_NE(root->lchild, nullptr);
  ASSERT_EQ(ids_of(root->lchild), (std::vector<int>{1, 2}));
  struct Case {
    GeoPoint p;
    float tol;
    std::vector<int> want;
  } cases[] = {
      {{1.0f, 0.5f, 0.5f}, 0.0f, {1}},       // on A's face
      {{1.25f, 0.5f, 0.75f}, 0.25f, {1}},    // tol beyond A's face
      {{1.5f, 0.5f, 0.75f}, 0.25f, {}},      // further
      {{1.5f, 0.5f, 0.25f}, 0.0f, {2}},      // on B's face
      {{0.5f, 0.5f, 0.5f}, 0.5f, {1, 2}},    // B within tol
      {{13.0f, 1.0f, 1.0f}, 0.0f, {4}},      // corner of D
      {{3.125f, 0.5f, 0.125f}, 0.25f, {}},   // B within tol, outside the leaf bound
      {{5.0f, 0.5f, 0.5f}, 6.0f, {}},        // between the leaves
      {{-0.125f, -0.125f, 0.0f}, 1.0f, {}},  // outside the root bound
  };
  for (const Case& c : cases)
    EXPECT_EQ(query(root, c.p, c.tol), c.want) << c.p.x << " " << c.p.y << " " << c.p.z;
  kdtree_free(root);
}

// A tree that is one leaf has no child bound to test: its boxes are
// tested with the tolerance alone.
TEST(KdTree, PointQueryOnASingleLeafTestsEveryBox) {
  KDTreeData pts[] = {box(1, 0, 1)};
  KDTreeEntry* root;
  kdtree_create(1, pts, 4, &root);
  EXPECT_EQ(query(root, {1.25f, 0.5f, 0.5f}, 0.25f), (std::vector<int>{1}));
  EXPECT_TRUE(query(root, {1.5f, 0.5f, 0.5f}, 0.25f).empty());
  kdtree_free(root);
}

TEST(KdTree, ResultGrowsBeyondItsFirstCapacity) {
  std::vector<KDTreeData> pts;
  for (int i = 0; i < 300; ++i) pts.push_back(box(i, 0, 1 + 0.01f * i));
  KDTreeEntry* root;
  kdtree_create(300, pts.data(), 4, &root);
  std::vector<int> got = query(root, {0.5f, 0.5f, 0.5f}, 0.0f);
  ASSERT_EQ(got.size(), 300u);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(got[i], i);
  kdtree_free(root);
}

// The elements of a plane plate overlap across its thickness, so the z cut
// never divides them: a set reaching it (after one x and one y cut) stays
// one leaf, and a point queried with a tolerance finds every box of that
// leaf within the tolerance, its neighbours across smaller cells included.
TEST(KdTree, FlatBoxesOfAPlateStayOneLeafAtTheZCut) {
  for (int n : {20, 60}) {
    std::vector<KDTreeData> pts;
    const float h = 1.0f / float(n), pad = 0.002f * h;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        pts.push_back({i * n + j, {i * h - pad, j * h - pad, -pad},
                       {(i + 1) * h + pad, (j + 1) * h + pad, pad}});
    KDTreeEntry* root;
    kdtree_create(int(pts.size()), pts.data(), 4, &root);
    std::vector<const KDTreeEntry*> leaves;
    collect_leaves(root, leaves);
    ASSERT_EQ(leaves.size(), 4u) << n;
    size_t held = 0;
    for (const KDTreeEntry* l : leaves) {
      EXPECT_EQ(l->cutType, BACK_FRONT) << n;
      held += size_t(l->num_pnts);
    }
    EXPECT_EQ(held, pts.size());
    // A point inside cell (i, j) finds that cell's box.
    for (int i = 0; i < n; i += 7)
      for (int j = 0; j < n; j += 5) {
        const std::vector<int> got = query(root, {(i + 0.5f) * h, (j + 0.5f) * h, 0}, 0.0f);
        EXPECT_EQ(got, (std::vector<int>{i * n + j})) << i << " " << j;
      }
    // Within a quarter, a tolerance of most of a cell reaches the eight
    // cells around.
    for (int i : {2, 5}) {
      const int j = 3;
      std::vector<int> want;
      for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj) want.push_back((i + di) * n + j + dj);
      EXPECT_EQ(query(root, {(i + 0.5f) * h, (j + 0.5f) * h, 0}, 0.6f * h), want) << n << " " << i;
    }
    kdtree_free(root);
  }
}

// Random boxes of mixed sizes (some flat, some long) against testing every
// box: with no tolerance the tree finds exactly the boxes holding the
// point; with a tolerance it finds the boxes within it whose leaf bound
// holds the point, which include every box holding the point.
TEST(KdTree, PointQueryAgreesWithTestingEveryBox) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> pos(0.0f, 10.0f);
  std::uniform_real_distribution<float> len(0.0f, 0.8f);
  std::uniform_int_distribution<int> kind(0, 9);
  for (int leaf_size : {1, 4, 9}) {
    std::vector<KDTreeData> pts;
    for (int i = 0; i < 1500; ++i) {
      GeoPoint lo{pos(rng), pos(rng), pos(rng)};
      GeoPoint ext{len(rng), len(rng), len(rng)};
      int k = kind(rng);
      if (k == 0) ext.z = 0;    // flat
      if (k == 1) ext.x *= 12;  // long
      pts.push_back({i, lo, {lo.x + ext.x, lo.y + ext.y, lo.z + ext.z}});
    }
    std::vector<KDTreeData> all = pts;
    KDTreeEntry* root;
    kdtree_create(static_cast<int>(pts.size()), pts.data(), leaf_size, &root);

    std::vector<const KDTreeEntry*> leaves;
    collect_leaves(root, leaves);
    std::map<int, const KDTreeEntry*> leaf_of;
    for (const KDTreeEntry* l : leaves)
      for (int i = 0; i < l->num_pnts; ++i) {
        EXPECT_TRUE(leaf_of.emplace(l->pnts[i].id, l).second) << "box twice";
        EXPECT_TRUE(in_box(l->pnts[i].min, l->leaf_bnd[0], l->leaf_bnd[1], 0));
        EXPECT_TRUE(in_box(l->pnts[i].max, l->leaf_bnd[0], l->leaf_bnd[1], 0));
      }
    ASSERT_EQ(leaf_of.size(), all.size());
    // The box block holds every leaf's boxes, each leaf's in one run.
    int n_block = 0;
    const KDTreeData* block = nullptr;
    kdtree_boxes(root, &n_block, &block);
    ASSERT_EQ(n_block, static_cast<int>(all.size()));
    for (const KDTreeEntry* l : leaves) {
      EXPECT_GE(l->pnts, block);
      EXPECT_LE(l->pnts + l->num_pnts, block + n_block);
    }

    for (int q = 0; q < 400; ++q) {
      GeoPoint p{pos(rng), pos(rng), pos(rng)};
      if (q % 4 == 0) p = all[q].max;  // on a corner of a box
      std::vector<int> want_exact, want_tol;
      const float tol = 0.05f;
      for (const KDTreeData& b : all) {
        if (in_box(p, b.min, b.max, 0)) want_exact.push_back(b.id);
        const KDTreeEntry* l = leaf_of[b.id];
        if (in_box(p, b.min, b.max, tol) && in_box(p, l->leaf_bnd[0], l->leaf_bnd[1], 0))
          want_tol.push_back(b.id);
      }
      EXPECT_EQ(query(root, p, 0.0f), want_exact);
      std::vector<int> got = query(root, p, tol);
      EXPECT_EQ(got, want_tol);
      EXPECT_TRUE(std::includes(got.begin(), got.end(), want_exact.begin(), want_exact.end()));
      // Slots name the same boxes in the same order, which is the tree's
      // depth-first leaf order: the slots rise.
      EXPECT_EQ(slot_ids(root, p, tol), query_in_order(root, p, tol));
      std::vector<int> slots;
      kdtree_point_query_slots(root, p, &tol, &slots);
      EXPECT_TRUE(std::adjacent_find(slots.begin(), slots.end(), std::greater_equal<int>()) ==
                  slots.end());
      EXPECT_EQ(slot_ids(root, p, 0.0f), query_in_order(root, p, 0.0f));
    }
    kdtree_free(root);
  }
}

}  // namespace

namespace {

// The walk read straight from the entries: depth first, left before right,
// entering a child whose bound holds the point; a leaf gives its boxes
// within tol.
void reference_walk(const KDTreeEntry* e, const GeoPoint& p, float tol, std::vector<int>* ids) {
  if (!e->lchild && !e->rchild) {
    for (int i = 0; i < e->num_pnts; ++i)
      if (in_box(p, e->pnts[i].min, e->pnts[i].max, tol)) ids->push_back(e->pnts[i].id);
    return;
  }
  for (const KDTreeEntry* c : {e->lchild, e->rchild})
    if (c && in_box(p, c->leaf_bnd[0], c->leaf_bnd[1], 0)) reference_walk(c, p, tol, ids);
}

}  // namespace

// Bounds and points a float ulp apart, subnormal, at the ends of the float
// range and infinite, where a walk that settles children on rounded or
// coarser copies of the bounds can only be right by testing the exact
// bound whenever the copies tie: the found boxes and their order are those
// of the walk over the entries' own bounds. A flat axis (every box at z = 0)
// and NaN in boxes and points are among the cases.
TEST(KdTree, PointQueryDecidesBoundsAnUlpApartExactly) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  const float big = std::numeric_limits<float>::max();
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float one_up = std::nextafter(1.0f, 2.0f), one_down = std::nextafter(1.0f, 0.0f);
  const float half_up = std::nextafter(0.5f, 1.0f);
  struct Case {
    const char* name;
    std::vector<float> xs, ys, zs;  // box coordinates along each axis
    float tol;
    bool nan_boxes;
  } cases[] = {
      {"fine", {0, tiny, -tiny, 0.5f, half_up, one_down, 1, one_up, 2},
       {0, 0.5f, half_up, 1, one_up}, {0, tiny, 1, one_up}, 0.25f, false},
      {"coarse", {-big, -1e30f, 0, tiny, 1, one_up, 1e30f, big},
       {-inf, -1, 0, one_down, 1, inf}, {0, 1, one_up, big}, 0.5f, false},
      {"flat", {0, 0.5f, half_up, 1, one_up}, {0, tiny, 1, one_up}, {0}, 0.25f, false},
      {"subnormal", {0, tiny, 2 * tiny, 3 * tiny}, {0, 1}, {-tiny, 0}, 2 * tiny, false},
      {"nan", {0, 0.5f, half_up, 1, one_up}, {0, 1, one_up}, {0, tiny, 1}, 0.25f, true},
  };
  std::mt19937 rng(5150);
  auto pick = [&](const std::vector<float>& v) {
    return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
  };
  // A point coordinate: a box value, or one ulp beside it.
  auto near = [&](const std::vector<float>& v) {
    const float x = pick(v);
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
      case 0: return std::nextafter(x, -inf);
      case 1: return std::nextafter(x, inf);
      default: return x;
    }
  };
  for (const Case& c : cases)
    for (int leaf_size : {1, 3}) {
      std::vector<KDTreeData> pts;
      for (int i = 0; i < 400; ++i) {
        float x[2] = {pick(c.xs), pick(c.xs)}, y[2] = {pick(c.ys), pick(c.ys)},
              z[2] = {pick(c.zs), pick(c.zs)};
        std::sort(x, x + 2), std::sort(y, y + 2), std::sort(z, z + 2);
        if (c.nan_boxes && i % 37 == 0) (i % 2 ? y[0] : x[1]) = nan;
        pts.push_back({i, {x[0], y[0], z[0]}, {x[1], y[1], z[1]}});
      }
      KDTreeEntry* root;
      kdtree_create(static_cast<int>(pts.size()), pts.data(), leaf_size, &root);
      for (int q = 0; q < 600; ++q) {
        GeoPoint p{near(c.xs), near(c.ys), near(c.zs)};
        if (q % 50 == 0) (q % 100 ? p.x : p.z) = nan;
        for (float tol : {0.0f, c.tol}) {
          std::vector<int> want;
          reference_walk(root, p, tol, &want);
          EXPECT_EQ(query_in_order(root, p, tol), want)
              << c.name << " leaf " << leaf_size << " tol " << tol << " at " << p.x << " "
              << p.y << " " << p.z;
          EXPECT_EQ(slot_ids(root, p, tol), want) << c.name;
        }
      }
      kdtree_free(root);
    }
}
