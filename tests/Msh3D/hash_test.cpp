// Face and edge hash tables of the mesher.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "Msh3D/vmx_hash.h"
#include "Utl/utl_mem.h"

namespace {

TEST(Msh3DHash, FacesAndEdgesAreFoundInAnyOrder) {
  VmxHashFaceTable f = VmxNewHashFaceTable();
  EXPECT_EQ(VmxHashFaceInsert(f, 42, 5, 9, 2), 1);
  EXPECT_EQ(VmxHashFaceSame(f, 9, 2, 5), 42);
  EXPECT_EQ(VmxHashFaceSame(f, 9, 2, 6), -1);
  VmxHashFaceFree(f);
  VmxHashEdgeTable e = VmxNewHashEdgeTable();
  EXPECT_EQ(VmxHashEdgeInsert(e, 8, 4, 7), 1);
  EXPECT_EQ(VmxHashEdgeSame(e, 7, 4), 8);
  EXPECT_EQ(VmxHashEdgeSame(e, 4, 8), -1);
  VmxHashEdgeFree(e);
}

TEST(Msh3DHash, RetrievalLimits) {
  VmxHashFaceTable f = VmxNewHashFaceTable();
  int keys[4] = {-9, -9, -9, -9};
  VmxHashFaceInsert(f, 1, 1, 2, 3);
  VmxHashFaceInsert(f, 1, 3, 1, 2);  // the same face twice under one key
  EXPECT_EQ(VmxHashFaceRetrieve(f, keys, 2, 3, 1), 2);
  EXPECT_EQ(keys[0], 1);
  EXPECT_EQ(keys[1], 1);
  VmxHashFaceInsert(f, 7, 2, 1, 3);
  keys[0] = keys[1] = -9;
  EXPECT_EQ(VmxHashFaceRetrieve(f, keys, 1, 2, 3), 3);
  EXPECT_EQ(keys[0], -9);  // not written
  VmxHashFaceFree(f);

  VmxHashEdgeTable e = VmxNewHashEdgeTable();
  for (int k = 0; k < 3; ++k) VmxHashEdgeInsert(e, 10 + k, k % 2 ? 4 : 9, k % 2 ? 9 : 4);
  EXPECT_EQ(VmxHashThreeEdgeRetrieve(e, keys, 9, 4), 3);
  EXPECT_EQ(keys[0], 12);  // newest first
  EXPECT_EQ(keys[1], 11);
  EXPECT_EQ(keys[2], 10);
  VmxHashEdgeInsert(e, 13, 4, 9);
  keys[0] = -9;
  EXPECT_EQ(VmxHashThreeEdgeRetrieve(e, keys, 4, 9), 4);
  EXPECT_EQ(keys[0], -9);
  VmxHashEdgeFree(e);
}

TEST(Msh3DHash, NegativeSumsAndEmptyTables) {
  VmxHashFaceTable f = VmxNewHashFaceTable();
  int count = -1;
  int* arr = reinterpret_cast<int*>(&count);
  EXPECT_EQ(VmxHashFaceRetrieveAll(f, &count, &arr), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(arr, nullptr);
  EXPECT_EQ(VmxHashFaceInsert(f, 1, -1, -1, 0), 0);
  EXPECT_EQ(VmxHashFaceSame(f, -1, -1, 0), -1);
  int keys[2];
  EXPECT_EQ(VmxHashFaceRetrieve(f, keys, -1, -1, 0), 0);
  VmxHashFaceFree(f);
  VmxHashEdgeTable e = VmxNewHashEdgeTable();
  EXPECT_EQ(VmxHashEdgeInsert(e, 1, -3, 1), 0);
  EXPECT_EQ(VmxHashEdgeSame(e, -3, 1), -1);
  EXPECT_EQ(VmxHashEdgeRetrieveAll(e, &count, &arr), 0);
  EXPECT_EQ(arr, nullptr);
  VmxHashEdgeFree(e);
}

// The listing order: groups by index sum modulo 500 ascending, newest
// first within a group, whatever the table's size.
TEST(Msh3DHash, ListingOrderOfManyRecords) {
  VmxHashFaceTable f = VmxNewHashFaceTable();
  VmxHashEdgeTable e = VmxNewHashEdgeTable();
  struct Rec {
    int key, a, b, c;
  };
  std::vector<Rec> recs;
  unsigned x = 12345;
  for (int i = 0; i < 20000; ++i) {
    x = x * 1103515245u + 12345u;
    int a = static_cast<int>(x >> 8) % 3000, b = static_cast<int>(x >> 3) % 2000, c = i % 977;
    recs.push_back({i, a, b, c});
    ASSERT_EQ(VmxHashFaceInsert(f, i, a, b, c), i + 1);
    VmxHashEdgeInsert(e, i, a, b);
  }
  std::vector<std::vector<int>> groups(500), egroups(500);
  for (int i = 19999; i >= 0; --i) {
    groups[(recs[i].a + recs[i].b + recs[i].c) % 500].push_back(i);
    egroups[(recs[i].a + recs[i].b) % 500].push_back(i);
  }
  int count = 0;
  int* arr = nullptr;
  ASSERT_EQ(VmxHashFaceRetrieveAll(f, &count, &arr), 20000);
  int pos = 0;
  for (auto& g : groups)
    for (int i : g) {
      ASSERT_EQ(arr[4 * pos], i) << pos;
      int s[3] = {recs[i].a, recs[i].b, recs[i].c};
      std::sort(s, s + 3);
      ASSERT_EQ(arr[4 * pos + 1], s[0]);
      ASSERT_EQ(arr[4 * pos + 2], s[1]);
      ASSERT_EQ(arr[4 * pos + 3], s[2]);
      ++pos;
    }
  utl_free(arr);
  ASSERT_EQ(VmxHashEdgeRetrieveAll(e, &count, &arr), 20000);
  pos = 0;
  for (auto& g : egroups)
    for (int i : g) {
      ASSERT_EQ(arr[3 * pos], i);
      ASSERT_EQ(arr[3 * pos + 1], recs[i].a);  // as inserted
      ASSERT_EQ(arr[3 * pos + 2], recs[i].b);
      ++pos;
    }
  utl_free(arr);
  // Lookups after the table grew: the newest record of the node set.
  int t[3] = {recs[123].a, recs[123].b, recs[123].c};
  std::sort(t, t + 3);
  int newest = -1;
  for (int i = 19999; i >= 0 && newest < 0; --i) {
    int s[3] = {recs[i].a, recs[i].b, recs[i].c};
    std::sort(s, s + 3);
    if (s[0] == t[0] && s[1] == t[1] && s[2] == t[2]) newest = i;
  }
  EXPECT_EQ(VmxHashFaceSame(f, recs[123].c, recs[123].a, recs[123].b), newest);
  VmxHashFaceFree(f);
  VmxHashEdgeFree(e);
}

// Each record's listed position is where the listing has it (key i is
// record i), one record per position; node sets repeat from once to many
// times, so equal sets meet in one group.
TEST(Msh3DHash, ListPositionsAgreeWithListing) {
  VmxHashFaceTable f = VmxNewHashFaceTable();
  VmxHashEdgeTable e = VmxNewHashEdgeTable();
  unsigned x = 99;
  for (int i = 0; i < 6000; ++i) {
    x = x * 1103515245u + 12345u;
    int a = static_cast<int>(x >> 10) % 40, b = static_cast<int>(x >> 4) % 40, c = i % 7;
    if (i % 2) std::swap(a, b);
    VmxHashFaceInsert(f, i, a, b, c);
    VmxHashEdgeInsert(e, i, a, b + 40);
  }
  struct Case {
    const char* what;
    int width;
    std::vector<int> pos;
    int n;
    int* list;
  };
  Case cases[2] = {{"faces", 4, VmxHashFaceListPositions(f), 0, nullptr},
                   {"edges", 3, VmxHashEdgeListPositions(e), 0, nullptr}};
  VmxHashFaceRetrieveAll(f, &cases[0].n, &cases[0].list);
  VmxHashEdgeRetrieveAll(e, &cases[1].n, &cases[1].list);
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.n, 6000);
    ASSERT_EQ(c.pos.size(), 6000u);
    std::vector<char> hit(6000, 0);
    for (int i = 0; i < 6000; ++i) {
      const int p = c.pos[i];
      ASSERT_TRUE(p >= 0 && p < c.n && !hit[p]) << "record " << i;
      hit[p] = 1;
      ASSERT_EQ(c.list[c.width * p], i);
    }
    utl_free(c.list);
  }
  VmxHashFaceTable empty = VmxNewHashFaceTable();
  EXPECT_TRUE(VmxHashFaceListPositions(empty).empty());
  VmxHashFaceFree(empty);
  VmxHashFaceFree(f);
  VmxHashEdgeFree(e);
}

// Tables of 160,000 records, one grown from empty (its arrays copied past
// the huge-page size) and one reserved at once: each insertion names the
// newest earlier record of its node set (an edge in either orientation),
// negative sums add nothing, and lookups and listing positions afterwards
// agree with the records inserted.
TEST(Msh3DHash, LargeTablesNameEachRecordsPredecessor) {
  constexpr int kRecs = 160000;
  for (const bool reserved : {false, true}) {
    SCOPED_TRACE(reserved ? "reserved" : "grown");
    VmxHashFaceTable f = VmxNewHashFaceTable();
    VmxHashEdgeTable e = VmxNewHashEdgeTable();
    if (reserved) {
      VmxHashFaceReserve(f, kRecs);
      VmxHashEdgeReserve(e, kRecs);
    }
    std::map<std::array<int, 3>, std::vector<int>> fsets;  // records, oldest first
    std::map<std::array<int, 2>, std::vector<int>> esets;
    std::vector<int> fsum, esum, key_of;
    unsigned x = 777;
    int added = 0;
    for (int i = 0; added < kRecs; ++i) {
      x = x * 1103515245u + 12345u;
      // Nodes near a running index, as an element-ordered mesh gives them,
      // so that sets recur from once to several times.
      const int base = i / 8;
      int a = base + static_cast<int>(x >> 28), b = base + static_cast<int>((x >> 24) & 7),
          c = base + static_cast<int>((x >> 20) & 3);
      if (i % 1000 == 999) a = -3 * (base + 10);  // a negative sum: nothing added
      int fs = 7, es = 7;
      const int fn = VmxHashFaceInsertSame(f, i, a, b, c, &fs);
      const int en = VmxHashEdgeInsertSame(e, i, i % 2 ? a : b, i % 2 ? b : a, &es);
      if (a < 0) {
        ASSERT_EQ(fn, 0);
        ASSERT_EQ(en, 0);
        ASSERT_EQ(fs, -1);
        ASSERT_EQ(es, -1);
        continue;
      }
      ASSERT_EQ(fn, added + 1);
      ASSERT_EQ(en, added + 1);
      std::array<int, 3> fk = {a, b, c};
      std::sort(fk.begin(), fk.end());
      std::vector<int>& fr = fsets[fk];
      ASSERT_EQ(fs, fr.empty() ? -1 : fr.back()) << "face record " << added;
      fr.push_back(added);
      std::vector<int>& er = esets[{std::min(a, b), std::max(a, b)}];
      ASSERT_EQ(es, er.empty() ? -1 : er.back()) << "edge record " << added;
      er.push_back(added);
      fsum.push_back(a + b + c);
      esum.push_back(a + b);
      key_of.push_back(i);
      ++added;
    }
    int checked = 0;
    for (const auto& [k, recs] : fsets) {
      if (++checked % 37) continue;
      int got[2] = {-1, -1};
      const int n = VmxHashFaceRetrieveRecs(f, got, k[2], k[0], k[1]);
      ASSERT_EQ(n, std::min<int>(static_cast<int>(recs.size()), 3));
      for (int j = 0; j < n && j < 2 && n < 3; ++j) ASSERT_EQ(got[j], recs[recs.size() - 1 - j]);
    }
    for (const auto& [k, recs] : esets) {
      if (++checked % 37) continue;
      int keys[3];
      const int n = VmxHashThreeEdgeRetrieve(e, keys, k[1], k[0]);
      ASSERT_EQ(n, std::min<int>(static_cast<int>(recs.size()), 4));
      if (n <= 3) {
        for (int j = 0; j < n; ++j) ASSERT_EQ(keys[j], key_of[recs[recs.size() - 1 - j]]);
      }
    }
    // Listing positions: groups by sum modulo 500, newest first.
    for (int w = 0; w < 2; ++w) {
      const std::vector<int>& sum = w ? esum : fsum;
      const std::vector<int> pos = w ? VmxHashEdgeListPositions(e) : VmxHashFaceListPositions(f);
      std::vector<std::vector<int>> groups(500);
      for (int r = kRecs - 1; r >= 0; --r) groups[static_cast<size_t>(sum[r] % 500)].push_back(r);
      int p = 0;
      for (const std::vector<int>& g : groups)
        for (int r : g) ASSERT_EQ(pos[static_cast<size_t>(r)], p++) << (w ? "edges" : "faces");
    }
    VmxHashFaceFree(f);
    VmxHashEdgeFree(e);
  }
}

}  // namespace
