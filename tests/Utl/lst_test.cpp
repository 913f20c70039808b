#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <vector>

#include "Utl/lst.h"

namespace {

struct Rec {
  int key;
  double value;
};

lstBoolean same_key(const void* record, const void* entry) {
  return static_cast<const Rec*>(record)->key == static_cast<const Rec*>(entry)->key
             ? lstTrue
             : lstFalse;
}

lstBoolean never(const void*, const void*) { return lstFalse; }

// A list of records with the given keys, freed with the fixture.
class Lst : public ::testing::Test {
protected:
  lstHandle list = nullptr;

  void SetUp() override { lstINIT(&list, sizeof(Rec)); }
  void TearDown() override { lstFREE(&list); }

  void append(std::initializer_list<int> keys) {
    for (int k : keys) {
      Rec r{k, k * 0.5};
      lstINSERT(list, &r, lstEND(list));
    }
  }

  std::vector<int> keys() {
    std::vector<int> out;
    for (lstPos p = lstFIRST(list); p != lstEND(list); p = lstNEXT(list, p)) {
      lstPtr e;
      lstRETRIEVE(list, p, &e);
      out.push_back(static_cast<Rec*>(e)->key);
    }
    return out;
  }
};

TEST_F(Lst, EmptyListHasOnePosition) {
  EXPECT_EQ(lstFIRST(list), lstEND(list));
  lstPtr e = &list;
  lstRETRIEVE(list, lstFIRST(list), &e);
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(lstSIZE(list), 0);
  lstCLEAR(list);
  EXPECT_EQ(lstSIZE(list), 0);
  EXPECT_EQ(lstCIRC_NEXT(list, lstFIRST(list)), lstFIRST(list));
  EXPECT_EQ(lstSLOT(list, lstFIRST(list)), 0);
}

TEST_F(Lst, InsertAtEndAppendsAndAtFirstPrepends) {
  append({1, 2});
  lstPos old_end = lstEND(list);
  Rec r{3, 0};
  lstINSERT(list, &r, lstEND(list));
  EXPECT_NE(lstEND(list), old_end);
  EXPECT_EQ(lstNEXT(list, old_end), lstEND(list));
  Rec f{0, 0};
  lstINSERT(list, &f, lstFIRST(list));
  EXPECT_EQ(keys(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(lstSIZE(list), 4);
  // In the middle: the position now holds the new entry.
  Rec m{9, 0};
  lstPos p = lstNUM(list, 3);
  lstINSERT(list, &m, p);
  EXPECT_EQ(keys(), (std::vector<int>{0, 1, 9, 2, 3}));
  EXPECT_EQ(lstSLOT(list, p), 3);
}

TEST_F(Lst, InsertCopiesTheRecord) {
  Rec r{5, 1.5};
  lstINSERT(list, &r, lstEND(list));
  r.key = 6;
  lstPtr e;
  lstRETRIEVE(list, lstFIRST(list), &e);
  EXPECT_NE(e, &r);
  EXPECT_EQ(static_cast<Rec*>(e)->key, 5);
  EXPECT_EQ(static_cast<Rec*>(e)->value, 1.5);
}

TEST_F(Lst, RetrieveHandsOutTheStoredCopy) {
  append({1, 2});
  lstPtr e;
  lstRETRIEVE(list, lstNUM(list, 2), &e);
  static_cast<Rec*>(e)->key = 42;
  EXPECT_EQ(keys(), (std::vector<int>{1, 42}));
}

TEST_F(Lst, NumAndSlotRoundTrip) {
  append({10, 20, 30, 40});
  EXPECT_EQ(lstNUM(list, 1), lstFIRST(list));
  EXPECT_EQ(lstNUM(list, 0), lstEND(list));
  EXPECT_EQ(lstNUM(list, -3), lstEND(list));
  EXPECT_EQ(lstNUM(list, 5), lstEND(list));
  for (int k = 1; k <= 4; k++) {
    lstPtr e;
    lstRETRIEVE(list, lstNUM(list, k), &e);
    EXPECT_EQ(static_cast<Rec*>(e)->key, 10 * k);
    EXPECT_EQ(lstSLOT(list, lstNUM(list, k)), k);
  }
  EXPECT_EQ(lstSLOT(list, lstEND(list)), 0);
  lstEntry stranger{nullptr, nullptr};
  EXPECT_EQ(lstSLOT(list, &stranger), 0);
}

TEST_F(Lst, CircNextCyclesThroughTheEntries) {
  append({1, 2, 3});
  lstPos p = lstFIRST(list);
  std::vector<int> seen;
  for (int i = 0; i < 7; i++) {
    lstPtr e;
    lstRETRIEVE(list, p, &e);
    ASSERT_NE(e, nullptr);
    seen.push_back(static_cast<Rec*>(e)->key);
    p = lstCIRC_NEXT(list, p);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
  EXPECT_EQ(lstCIRC_NEXT(list, lstNUM(list, 3)), lstFIRST(list));
}

TEST_F(Lst, Previous) {
  append({1, 2, 3});
  EXPECT_EQ(lstPREVIOUS(list, lstNUM(list, 3)), lstNUM(list, 2));
  EXPECT_EQ(lstPREVIOUS(list, lstEND(list)), lstNUM(list, 3));
  EXPECT_EQ(lstPREVIOUS(list, lstFIRST(list)), lstEND(list));
}

TEST_F(Lst, DeleteRelinksAndMovesTheEnd) {
  append({1, 2, 3});
  lstDELETE(list, lstNUM(list, 2));  // the middle entry
  EXPECT_EQ(keys(), (std::vector<int>{1, 3}));
  lstPos before_last = lstNUM(list, 2);
  lstDELETE(list, before_last);  // the last entry
  EXPECT_EQ(keys(), (std::vector<int>{1}));
  EXPECT_EQ(lstEND(list), before_last);
  lstDELETE(list, lstEND(list));  // nothing held there
  EXPECT_EQ(lstSIZE(list), 1);
  // Appending after deleting the last entry links at the right place.
  append({4});
  EXPECT_EQ(keys(), (std::vector<int>{1, 4}));
  lstDELETE(list, lstFIRST(list));
  lstDELETE(list, lstFIRST(list));
  EXPECT_EQ(lstSIZE(list), 0);
  EXPECT_EQ(lstEND(list), lstFIRST(list));
  append({5});
  EXPECT_EQ(keys(), (std::vector<int>{5}));
}

TEST_F(Lst, InListFindsTheFirstMatch) {
  append({1, 2, 2, 3});
  Rec probe{2, 0};
  lstPos pos = nullptr;
  EXPECT_EQ(lstINLIST(list, &probe, same_key, &pos), lstTrue);
  EXPECT_EQ(pos, lstNUM(list, 2));
  probe.key = 7;
  lstPos untouched = lstFIRST(list);
  pos = untouched;
  EXPECT_EQ(lstINLIST(list, &probe, same_key, &pos), lstFalse);
  EXPECT_EQ(pos, untouched);
}

TEST_F(Lst, InsertUnique) {
  append({1, 2});
  Rec dup{2, 0};
  lstINSERT_UNIQUE(list, &dup, lstEND(list), same_key);
  EXPECT_EQ(keys(), (std::vector<int>{1, 2}));
  lstINSERT_UNIQUE(list, &dup, lstEND(list), never);
  EXPECT_EQ(keys(), (std::vector<int>{1, 2, 2}));
  Rec fresh{3, 0};
  lstINSERT_UNIQUE(list, &fresh, lstFIRST(list), same_key);
  EXPECT_EQ(keys(), (std::vector<int>{3, 1, 2, 2}));
}

TEST_F(Lst, ClearLeavesAUsableList) {
  append({1, 2, 3});
  lstCLEAR(list);
  EXPECT_EQ(lstSIZE(list), 0);
  EXPECT_EQ(lstFIRST(list), lstEND(list));
  append({4});
  EXPECT_EQ(keys(), (std::vector<int>{4}));
}

TEST(LstFree, NullHandleIsIgnoredAndHandleKeepsItsValue) {
  lstHandle none = nullptr;
  lstFREE(&none);
  EXPECT_EQ(none, nullptr);
  lstHandle list;
  lstINIT(&list, sizeof(int));
  int v = 3;
  lstINSERT(list, &v, lstEND(list));
  lstHandle kept = list;
  lstFREE(&list);
  EXPECT_EQ(list, kept);
}

// Entries of any size, many of them, through inserts and deletes anywhere:
// a model list of ids follows every operation; every entry's copy is filled
// with a pattern of its id over all entry_size bytes, and positions taken
// early must still name the same entries after others came and went.
class LstSizes : public ::testing::TestWithParam<int> {
protected:
  int size = GetParam();
  lstHandle list = nullptr;

  void SetUp() override { lstINIT(&list, size); }
  void TearDown() override { lstFREE(&list); }

  std::vector<unsigned char> record(int id) const {
    std::vector<unsigned char> r(static_cast<std::size_t>(size) + 1);
    for (int b = 0; b < size; ++b) r[b] = static_cast<unsigned char>(id + b * 7);
    return r;
  }
  void insert(int id, lstPos pos) { lstINSERT(list, record(id).data(), pos); }
  // The id whose pattern fills the copy held at pos (its first byte), or -1
  // when the copy's first and last 64 bytes do not follow that id's pattern.
  int id_at(lstPos pos) const {
    lstPtr e;
    lstRETRIEVE(list, pos, &e);
    const auto* c = static_cast<const unsigned char*>(e);
    const int id = c[0];
    for (int b = 0; b < size; b = (b == 63 && size > 128) ? size - 64 : b + 1)
      if (c[b] != static_cast<unsigned char>(id + b * 7)) return -1;
    return id;
  }
  void expect_matches(const std::list<int>& model) {
    ASSERT_EQ(lstSIZE(list), static_cast<int>(model.size()));
    lstPos p = lstFIRST(list);
    int slot = 1;
    for (int id : model) {
      ASSERT_NE(p, lstEND(list));
      if (size > 0) {
        ASSERT_EQ(id_at(p), id) << "slot " << slot;
      }
      p = lstNEXT(list, p);
      ++slot;
    }
    EXPECT_EQ(p, lstEND(list));
    if (!model.empty()) {
      EXPECT_EQ(lstNUM(list, static_cast<int>(model.size())), lstPREVIOUS(list, lstEND(list)));
    }
  }
};

TEST_P(LstSizes, PositionsAndCopiesSurviveInsertsAndDeletes) {
  // An id is told by the first byte of its pattern.
  const int limit = 256;
  std::list<int> model;
  int next_id = 0;
  auto id = [&] { return next_id++ % limit; };
  // Append 300 (spanning the state's own slots and several chunks), then
  // prepend 100 and insert 100 in the middle.
  for (int i = 0; i < 300; ++i) {
    int k = id();
    insert(k, lstEND(list));
    model.push_back(k);
  }
  for (int i = 0; i < 100; ++i) {
    int k = id();
    insert(k, lstFIRST(list));
    model.push_front(k);
  }
  for (int i = 0; i < 100; ++i) {
    int k = id();
    const int at = 1 + (i * 37) % static_cast<int>(model.size());
    insert(k, lstNUM(list, at));
    model.insert(std::next(model.begin(), at - 1), k);
  }
  expect_matches(model);

  // Remember the positions of every tenth entry with what they hold.
  std::vector<std::pair<int, int>> kept;  // (slot, id) at the time
  for (int slot = 1; slot <= static_cast<int>(model.size()); slot += 10)
    kept.emplace_back(slot, *std::next(model.begin(), slot - 1));
  std::vector<lstPos> kept_pos;
  for (auto [slot, k] : kept) kept_pos.push_back(lstNUM(list, slot));

  // Delete every entry whose slot is 5 modulo 10 (never a kept position's
  // own entry nor the one before it), then insert as many again, which
  // reuses the freed slots.
  for (int slot = static_cast<int>(model.size()); slot >= 1; --slot) {
    if (slot % 10 != 5) continue;
    lstDELETE(list, lstNUM(list, slot));
    model.erase(std::next(model.begin(), slot - 1));
  }
  for (int i = 0; i < 50; ++i) {
    int k = id();
    insert(k, lstEND(list));
    model.push_back(k);
  }
  expect_matches(model);
  for (std::size_t i = 0; i < kept.size() && size > 0; ++i) {
    EXPECT_EQ(id_at(kept_pos[i]), kept[i].second) << "kept position " << i;
  }

  // Empty the list entry by entry, then fill and clear it.
  while (lstSIZE(list) > 0) lstDELETE(list, lstFIRST(list));
  EXPECT_EQ(lstFIRST(list), lstEND(list));
  model.clear();
  for (int i = 0; i < 200; ++i) {
    int k = id();
    insert(k, lstEND(list));
    model.push_back(k);
  }
  expect_matches(model);
  lstCLEAR(list);
  EXPECT_EQ(lstSIZE(list), 0);
  EXPECT_EQ(lstFIRST(list), lstEND(list));
  model.clear();
  for (int i = 0; i < 40; ++i) {
    int k = id();
    insert(k, i % 2 ? lstEND(list) : lstFIRST(list));
    if (i % 2)
      model.push_back(k);
    else
      model.push_front(k);
  }
  expect_matches(model);
}

// Odd sizes, the sizes of the common records, and entries larger than a
// chunk of small ones.
INSTANTIATE_TEST_SUITE_P(EntrySizes, LstSizes, ::testing::Values(0, 1, 3, 4, 8, 13, 24, 100, 1001, 70001));

}  // namespace
