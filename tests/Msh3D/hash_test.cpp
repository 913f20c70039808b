// Face and edge hash tables of the mesher.
#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
