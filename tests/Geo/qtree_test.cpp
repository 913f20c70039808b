// Quadtree: point location, refinement to a size, neighbour search and
// balancing, checked against the cells' squares.
#include "Geo/qtree.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

// The root square is [0, 1024]^2, so every cell down to level 10 has
// integer corners and the probes below are exact.
constexpr float ROOT_SIZE = 1024.0f;

struct Square {
  float x, y, size;
  int level;
};

std::map<qtCell, Square> squares(qtCell root) {
  std::map<qtCell, Square> out;
  std::vector<std::pair<qtCell, Square>> todo{{root, {0, 0, ROOT_SIZE, 0}}};
  while (!todo.empty()) {
    auto [c, s] = todo.back();
    todo.pop_back();
    out[c] = s;
    if (qtLeaf(c)) continue;
    float h = s.size / 2;
    todo.push_back({c->NW, {s.x, s.y + h, h, s.level + 1}});
    todo.push_back({c->NE, {s.x + h, s.y + h, h, s.level + 1}});
    todo.push_back({c->SW, {s.x, s.y, h, s.level + 1}});
    todo.push_back({c->SE, {s.x + h, s.y, h, s.level + 1}});
  }
  return out;
}

qtCell find(qtCell root, float x, float y, Square* s = nullptr) {
  g2dPt p{x, y}, origin{0, 0};
  float size = ROOT_SIZE;
  qtCell c = qtFindCell(&p, root, &origin, &size);
  if (s) *s = {origin.x, origin.y, size, 0};
  return c;
}

// A point just across the middle of the given side of a square.
g2dPt probe(const Square& s, int direc) {
  float h = s.size / 2, d = 0.25f;
  switch (direc) {
    case Ndirec:
      return {s.x + h, s.y + s.size + d};
    case Sdirec:
      return {s.x + h, s.y - d};
    case Edirec:
      return {s.x + s.size + d, s.y + h};
    default:
      return {s.x - d, s.y + h};
  }
}

bool inside_root(g2dPt p) { return p.x >= 0 && p.y >= 0 && p.x < ROOT_SIZE && p.y < ROOT_SIZE; }

bool contains(const Square& s, g2dPt p) {
  return s.x <= p.x && p.x < s.x + s.size && s.y <= p.y && p.y < s.y + s.size;
}

// Random spikes: for each random point the leaf holding it is divided down
// to a random level up to max_level.
qtCell random_tree(std::mt19937& rng, int spikes, int max_level) {
  qtCell root = qtMakeRoot();
  std::uniform_real_distribution<float> pos(0.0f, ROOT_SIZE);
  std::uniform_int_distribution<int> depth(1, max_level);
  for (int i = 0; i < spikes; ++i) {
    float x = pos(rng), y = pos(rng), smallest = ROOT_SIZE / (1 << depth(rng));
    for (;;) {
      Square s;
      qtCell c = find(root, x, y, &s);
      if (s.size <= smallest) break;
      qtDivide(c);
    }
  }
  return root;
}

// The largest number of levels by which a leaf is deeper than the leaf
// just across one of its sides.
int worst_step(qtCell root) {
  int worst = 0;
  auto sq = squares(root);
  for (auto& [cell, s] : sq) {
    if (!qtLeaf(cell)) continue;
    for (int d : {Ndirec, Sdirec, Edirec, Wdirec}) {
      g2dPt p = probe(s, d);
      if (inside_root(p)) worst = std::max(worst, s.level - sq.at(find(root, p.x, p.y)).level);
    }
  }
  return worst;
}

TEST(QTree, DivideMakesFourLeavesUnderTheCell) {
  qtCell root = qtMakeRoot();
  EXPECT_TRUE(qtLeaf(root));
  EXPECT_EQ(root->parent, nullptr);
  qtDivide(root);
  EXPECT_FALSE(qtLeaf(root));
  int flags[4], i = 0;
  for (qtCell c : {root->NW, root->NE, root->SW, root->SE}) {
    EXPECT_TRUE(qtLeaf(c));
    EXPECT_EQ(qtParent(c, &flags[i++]), root);
  }
  EXPECT_EQ(std::vector<int>(flags, flags + 4), (std::vector<int>{NW, NE, SW, SE}));
  qtFreeSelf(root);
}

TEST(QTree, FindCellPutsDividingLinesEastAndNorth) {
  qtCell root = qtMakeRoot();
  qtDivide(root);
  qtDivide(root->NE);
  struct Case {
    g2dPt p;
    qtCell want;
    Square square;
  } cases[] = {
      {{512, 100}, root->SE, {512, 0, 512, 0}},  // on the vertical midline
      {{100, 512}, root->NW, {0, 512, 512, 0}},  // on the horizontal midline
      {{511.5f, 511.5f}, root->SW, {0, 0, 512, 0}},
      {{768, 768}, root->NE->NE, {768, 768, 256, 0}},
      {{600, 700}, root->NE->SW, {512, 512, 256, 0}},
      {{5000, -3}, root->SE, {512, 0, 512, 0}},  // outside: a boundary leaf
  };
  for (const Case& c : cases) {
    Square s;
    EXPECT_EQ(find(root, c.p.x, c.p.y, &s), c.want) << c.p.x << "," << c.p.y;
    EXPECT_EQ(s.x, c.square.x);
    EXPECT_EQ(s.y, c.square.y);
    EXPECT_EQ(s.size, c.square.size);
  }
  qtFreeSelf(root);
}

TEST(QTree, EnforceSmallerThanGivenSize) {
  struct Case {
    float given;
    int leaves_per_side;
  } cases[] = {{1024, 1}, {2000, 1}, {512, 2}, {256, 4}, {300, 4}, {0, 1}, {-5, 1}};
  for (const Case& c : cases) {
    qtCell root = qtMakeRoot();
    float size = ROOT_SIZE;
    qtEnforceSmallerThanGivenSize(root, &size, &c.given);
    int leaves = 0;
    for (auto& [cell, s] : squares(root))
      if (qtLeaf(cell)) {
        ++leaves;
        EXPECT_EQ(s.size, ROOT_SIZE / c.leaves_per_side) << c.given;
      }
    EXPECT_EQ(leaves, c.leaves_per_side * c.leaves_per_side) << c.given;
    qtFreeSelf(root);
  }
}

TEST(QTree, EnforceSmallerRefinesOnlyTheCoarseLeaves) {
  qtCell root = qtMakeRoot();
  qtDivide(root);
  qtDivide(root->SW);
  qtDivide(root->SW->SW);
  float size = ROOT_SIZE, given = 256;
  qtEnforceSmallerThanGivenSize(root, &size, &given);
  for (auto& [cell, s] : squares(root))
    if (qtLeaf(cell)) {
      EXPECT_EQ(s.size, contains({0, 0, 256, 0}, {s.x, s.y}) ? 128 : 256);
    }
  qtFreeSelf(root);
}

TEST(QTree, MirrorTable) {
  struct Case {
    int axis, flag, want;
  } cases[] = {
      {NS_AXIS, NW, NEdirec}, {NS_AXIS, NE, NWdirec},
      {NS_AXIS, SW, SEdirec}, {NS_AXIS, SE, SWdirec},
      {EW_AXIS, NW, SWdirec}, {EW_AXIS, NE, SEdirec},
      {EW_AXIS, SW, NWdirec}, {EW_AXIS, SE, NEdirec},
      {NS_AXIS, 3, 0},        {2, NW, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qtMirror(c.axis, c.flag), c.want) << c.axis << " " << c.flag;
}

TEST(QTree, NeighbourCases) {
  qtCell root = qtMakeRoot();
  qtDivide(root);
  qtDivide(root->NW);
  qtDivide(root->SE);
  qtDivide(root->SE->NW);
  struct Case {
    qtCell cell;
    int level, direc;
    qtCell want;
    int want_level;
  } cases[] = {
      {root, 0, Edirec, nullptr, 0},
      {root->SW, 1, Wdirec, nullptr, 0},       // on the root's western edge
      {root->SW, 1, Edirec, root->SE, 1},      // finer beyond: the equal-sized cell
      {root->NW->NE, 2, Edirec, root->NE, 1},  // coarser beyond: the leaf
      {root->NW->NE, 2, Sdirec, root->NW->SE, 2},
      {root->NW->NE, 2, Wdirec, root->NW->NW, 2},
      {root->NW->NE, 2, Ndirec, nullptr, 0},
      {root->SE->NW->SW, 3, Wdirec, root->SW, 1},
      {root->SE->NW->NE, 3, Ndirec, root->NE, 1},
      {root->NE, 1, Sdirec, root->SE, 1},
      {root->NE, 1, Wdirec, root->NW, 1},
      {root->SW, 5, Edirec, root->SE, 5},  // levels are relative to the one given
  };
  for (const Case& c : cases) {
    int level = -99;
    EXPECT_EQ(qtFindNbr(root, c.cell, c.level, c.direc, &level), c.want) << c.direc;
    if (c.want) {
      EXPECT_EQ(level, c.want_level) << c.direc;
    }
  }
  qtFreeSelf(root);
}

// In random trees the neighbour is the cell across the side that is as
// large as the cell, or the leaf there when the tree stops higher.
TEST(QTree, NeighbourMatchesTheSquareAcrossEachSide) {
  std::mt19937 rng(77);
  for (int t = 0; t < 5; ++t) {
    qtCell root = random_tree(rng, 12, 8);
    auto sq = squares(root);
    for (auto& [cell, s] : sq) {
      for (int d : {Ndirec, Sdirec, Edirec, Wdirec}) {
        int level = -1;
        qtCell nbr = qtFindNbr(root, cell, s.level, d, &level);
        g2dPt p = probe(s, d);
        if (!inside_root(p)) {
          EXPECT_EQ(nbr, nullptr);
          continue;
        }
        ASSERT_NE(nbr, nullptr);
        const Square& n = sq.at(nbr);
        EXPECT_TRUE(contains(n, p));
        EXPECT_EQ(level, n.level);
        EXPECT_LE(n.level, s.level);
        if (n.level < s.level) {
          EXPECT_TRUE(qtLeaf(nbr));
        }
      }
    }
    qtFreeSelf(root);
  }
}

// After balancing, the leaf just across each side of a leaf is at most
// max_diff levels shallower; cells are only added.
TEST(QTree, BalancingBoundsTheLevelStepBetweenLeaves) {
  std::mt19937 rng(5);
  for (int max_diff : {1, 2}) {
    for (int t = 0; t < 6; ++t) {
      qtCell root = random_tree(rng, 8, 9);
      auto before = squares(root);
      ASSERT_GT(worst_step(root), max_diff) << "the random tree needs no balancing";
      qtRefineToGivenLevelDiff(root, root, 0, max_diff);
      auto after = squares(root);
      for (auto& [cell, s] : before) EXPECT_TRUE(after.count(cell));
      EXPECT_LE(worst_step(root), max_diff) << "max_diff " << max_diff << " tree " << t;
      qtFreeSelf(root);
    }
  }
}

// A chain of divisions into the corner of the south-west quarter that
// touches the other three: balancing spreads graded divisions into them,
// and only where needed.
TEST(QTree, BalancingADeepCellGradesOutwards) {
  qtCell root = qtMakeRoot();
  qtDivide(root);
  qtCell c = root->SW;
  for (int i = 0; i < 5; ++i) {
    qtDivide(c);
    c = c->NE;
  }
  // c is now the level-6 leaf [496, 512]^2.
  qtRefineToGivenLevelDiff(root, root, 0, 1);
  struct Case {
    float x;
    int level;
  } east[] = {{500, 6}, {520, 5}, {550, 5}, {600, 4}, {700, 3}, {800, 2}, {900, 2}};
  for (const Case& e : east) {
    Square s;
    find(root, e.x, 500, &s);
    EXPECT_EQ(s.size, ROOT_SIZE / (1 << e.level)) << e.x;
  }
  EXPECT_FALSE(qtLeaf(root->NE));  // reached through the divided south-east quarter
  EXPECT_TRUE(qtLeaf(root->NE->NE));
  EXPECT_TRUE(qtLeaf(root->SW->SW));
  qtFreeSelf(root);
}

TEST(QTree, NeighbourAcrossTheCentreFollowsALongMirroredPath) {
  // Two chains hug the vertical centre line from either side, turning
  // north and south in a pattern; the neighbour of the deepest cell of one
  // is the mirror cell of the other, or the other's last leaf when that
  // chain stops sooner.
  struct Case {
    int depth_a, depth_b, found_level;
  };
  for (const Case& k : {Case{100, 100, 101}, Case{100, 80, 81}, Case{30, 30, 31}}) {
    SCOPED_TRACE(k.depth_b);
    qtCell root = qtMakeRoot();
    qtDivide(root);
    qtCell a = root->NW, b = root->NE;
    for (int i = 0; i < k.depth_a; ++i) {
      qtDivide(a);
      a = i % 3 == 0 ? a->NE : a->SE;
    }
    for (int i = 0; i < k.depth_b; ++i) {
      qtDivide(b);
      b = i % 3 == 0 ? b->NW : b->SW;
    }
    int level = -1;
    EXPECT_EQ(qtFindNbr(root, a, k.depth_a + 1, Edirec, &level), b);
    EXPECT_EQ(level, k.found_level);
    if (k.depth_a == k.depth_b) {
      EXPECT_EQ(qtFindNbr(root, b, k.depth_b + 1, Wdirec, &level), a);
      EXPECT_EQ(level, k.depth_a + 1);
    }
    qtFreeSelf(root);
  }
}

TEST(QTree, VeryDeepTreesAreWalkedAndFreed) {
  qtCell root = qtMakeRoot();
  qtCell c = root;
  for (int i = 0; i < 200000; ++i) {
    qtDivide(c);
    c = c->NE;
  }
  int level = 0;
  EXPECT_EQ(qtFindNbr(root, c, 200000, Edirec, &level), nullptr);
  EXPECT_EQ(qtFindNbr(root, c, 200000, Wdirec, &level), c->parent->NW);
  EXPECT_EQ(level, 200000);
  qtFreeSelf(root);
}

}  // namespace
