// The collectors' entity set: insert, erase and lookups agree with an
// ordinary ordered set through growth, clearing and removals from the
// middle of probe runs.
#include "Col/col_keyset.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

// Keys are addresses inside one array, so that neighbours are close, as
// entities of one kind are.
struct Keys {
  std::vector<int> cells = std::vector<int>(4096);
  int* at(int i) { return &cells[static_cast<size_t>(i)]; }
};

void ExpectSame(const ColKeySet<int*>& set, const std::set<int*>& ref, Keys& keys, int upto) {
  ASSERT_EQ(set.size(), ref.size());
  for (int i = 0; i < upto; ++i)
    ASSERT_EQ(set.contains(keys.at(i)), ref.count(keys.at(i)) != 0) << "key " << i;
}

TEST(ColKeySet, BasicAnswers) {
  Keys keys;
  ColKeySet<int*> set;
  EXPECT_FALSE(set.contains(keys.at(0)));
  EXPECT_FALSE(set.erase(keys.at(0)));
  EXPECT_TRUE(set.insert(keys.at(0)));
  EXPECT_FALSE(set.insert(keys.at(0)));
  EXPECT_TRUE(set.contains(keys.at(0)));
  EXPECT_EQ(set.size(), 1u);
  EXPECT_TRUE(set.erase(keys.at(0)));
  EXPECT_FALSE(set.erase(keys.at(0)));
  EXPECT_FALSE(set.contains(keys.at(0)));
  // A null key is a key like the others.
  EXPECT_FALSE(set.contains(nullptr));
  EXPECT_TRUE(set.insert(nullptr));
  EXPECT_FALSE(set.insert(nullptr));
  EXPECT_TRUE(set.contains(nullptr));
  EXPECT_EQ(set.size(), 1u);
  set.clear();
  EXPECT_FALSE(set.contains(nullptr));
  EXPECT_EQ(set.size(), 0u);
}

// Random runs of inserts and erases over key ranges of several sizes: with
// few keys the table stays small and the probe runs are long, so erasing
// moves keys back across the table's end as well.
TEST(ColKeySet, AgreesWithOrderedSet) {
  struct Case {
    int keys;     // distinct keys drawn from
    int steps;    // operations
    int erase_pc; // share of erases, per cent
    bool reserve; // room made first
  };
  const Case cases[] = {
      {8, 2000, 50, false}, {40, 5000, 40, false}, {400, 20000, 30, false},
      {4000, 20000, 20, true}, {4000, 20000, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Keys keys;
    ColKeySet<int*> set;
    std::set<int*> ref;
    if (c.reserve) set.reserve(static_cast<size_t>(c.keys));
    std::mt19937 rng(static_cast<unsigned>(c.keys * 7 + c.erase_pc));
    std::uniform_int_distribution<int> pick(0, c.keys - 1), pc(0, 99);
    for (int s = 0; s < c.steps; ++s) {
      int* k = keys.at(pick(rng));
      if (pc(rng) < c.erase_pc)
        ASSERT_EQ(set.erase(k), ref.erase(k) == 1) << "step " << s;
      else
        ASSERT_EQ(set.insert(k), ref.insert(k).second) << "step " << s;
      if (s % 97 == 0) ExpectSame(set, ref, keys, c.keys);
    }
    ExpectSame(set, ref, keys, c.keys);
    // Emptied key by key, then reused after clear.
    for (int i = 0; i < c.keys; ++i) ASSERT_EQ(set.erase(keys.at(i)), ref.erase(keys.at(i)) == 1);
    EXPECT_EQ(set.size(), 0u);
    set.clear();  // a set emptied key by key is cleared as well
    ExpectSame(set, ref, keys, c.keys);
    for (int i = 0; i < c.keys; i += 3) set.insert(keys.at(i));
    set.clear();
    ref.clear();
    ExpectSame(set, ref, keys, c.keys);
    EXPECT_TRUE(set.insert(keys.at(c.keys - 1)));
    EXPECT_TRUE(set.contains(keys.at(c.keys - 1)));
  }
}

}  // namespace
