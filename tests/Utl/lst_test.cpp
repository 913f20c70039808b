#include <gtest/gtest.h>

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

}  // namespace
