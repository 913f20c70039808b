// The hash tables of the FE export: insert and retrieve rules of every
// family, ordinals, key order, the id walk and growth under load.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Gbl/gbl_fem_hash.h"

namespace {

// The longest chain of a table: what a lookup may have to walk.
template <class Table>
int longest_chain(const Table* t) {
  // Works for each table family that has num_buckets, a table array of chain heads and next links;
  // an empty table gives 0.
  int longest = 0;
  for (int b = 0; b < t->num_buckets; ++b) {
    int n = 0;
    for (auto* r = t->table[b]; r; r = r->next) ++n;
    if (n > longest) longest = n;
  }
  return longest;
}

int tag[8];  // distinct addresses used as stored pointers

TEST(FemHash, PointerInsertOfPresentKeyKeepsFirstAndOrdinalsGoOnWithoutGap) {
  HashPtrTable t = NewHashPtrTable();
  EXPECT_EQ(HashPtrInsert(t, 17, &tag[0]), 0);
  EXPECT_EQ(HashPtrInsert(t, 4, &tag[1]), 1);
  // A repeated key yields -1 and uses up no ordinal, so the next new key gets 2.
  EXPECT_EQ(HashPtrInsert(t, 17, &tag[2]), -1);
  EXPECT_EQ(HashPtrInsert(t, 517, &tag[3]), 2);  // same bucket as 17 in a 500-bucket table
  // Zero is an ordinary key, not a mark for an empty slot.
  EXPECT_EQ(HashPtrInsert(t, 0, &tag[4]), 3);
  EXPECT_EQ(t->cur_num, 4);
  EXPECT_EQ(HashPtrRetrieve(t, 17), &tag[0]);
  EXPECT_EQ(HashPtrRetrieve(t, 517), &tag[3]);
  EXPECT_EQ(HashPtrRetrieve(t, 0), &tag[4]);
  EXPECT_EQ(HashPtrRetrieve(t, 5), nullptr);
  HashPtrFree(t);
}

TEST(FemHash, PointerDeleteUnlinksOnlyThatKeyAndKeepsTheCount) {
  HashPtrTable t = NewHashPtrTable();
  // Multiples of 500 share one bucket while the table has 500 of them, so key 1000 (k = 2) has to
  // be unlinked from among its neighbours without losing them.
  for (int k = 0; k < 40; ++k) HashPtrInsert(t, k * 500, &tag[k % 8]);
  EXPECT_EQ(HashPtrDelete(t, 1000), 1);
  EXPECT_EQ(HashPtrDelete(t, 1000), 0);
  EXPECT_EQ(HashPtrDelete(t, 7), 0);
  EXPECT_EQ(HashPtrRetrieve(t, 1000), nullptr);
  EXPECT_EQ(HashPtrRetrieve(t, 1500), &tag[3]);
  // cur_num counts insertions and does not drop on deletion. It supplies the next ordinal, so a
  // number already handed out is not given to a second key.
  EXPECT_EQ(t->cur_num, 40);
  // A deleted key may come back with the next ordinal.
  EXPECT_EQ(HashPtrInsert(t, 1000, &tag[7]), 40);
  EXPECT_EQ(HashPtrRetrieve(t, 1000), &tag[7]);
  HashPtrFree(t);
}

TEST(FemHash, NodePairsGetOrdinalsInInsertionOrderAndKeepThem) {
  HashNodeTable t = NewHashNodeTable();
  EXPECT_EQ(HashNodeInsert(t, 2, 5), 0);
  EXPECT_EQ(HashNodeInsert(t, 5, 2), 1);  // the node family's pair is ordered
  // Unlike the pointer family, which answers -1, a repeated pair returns the ordinal it already
  // has.
  EXPECT_EQ(HashNodeInsert(t, 2, 5), 0);
  EXPECT_EQ(HashNodeInsert(t, 0, 9), 2);
  EXPECT_EQ(t->cur_num, 3);
  EXPECT_EQ(HashNodeRetrieve(t, 5, 2), 1);
  EXPECT_EQ(HashNodeRetrieve(t, 0, 9), 2);
  EXPECT_EQ(HashNodeRetrieve(t, 9, 0), -1);
  HashNodeFree(t);
}

TEST(FemHash, MidNodeMatchesEitherCornerOrderAndKeepsTheFirstValue) {
  HashMidNodeTable t = NewHashMidNodeTable();
  const int m = 3;
  // The caller chooses the value here, and insert returns whichever value is stored. A different
  // result, as with 99 below, tells the caller that the edge already had a node.
  EXPECT_EQ(HashMidNodeInsert(t, m, 7, 3, 41), 41);
  EXPECT_EQ(HashMidNodeRetrieve(t, m, 3, 7), 41);
  EXPECT_EQ(HashMidNodeRetrieve(t, m, 7, 3), 41);
  EXPECT_EQ(HashMidNodeInsert(t, m, 3, 7, 99), 41);
  EXPECT_EQ(HashMidNodeRetrieve(t, m, 3, 7), 41);
  // The first argument is part of the key, so the same corners under another number are not found.
  EXPECT_EQ(HashMidNodeRetrieve(t, m + 1, 3, 7), -1);
  EXPECT_EQ(HashMidNodeRetrieve(t, m, 3, 8), -1);
  EXPECT_EQ(t->cur_num, 1);
  HashMidNodeFree(t);
}

TEST(FemHash, EdgeVertexPairMatchesEitherOrder) {
  HashEdgeVtsTable t = NewHashEdgeVtsTable();
  EXPECT_EQ(HashEdgeVtsInsert(t, 12, 4, &tag[0]), &tag[0]);
  // Getting back a pointer other than its own tells the caller that the edge was already stored.
  EXPECT_EQ(HashEdgeVtsInsert(t, 4, 12, &tag[1]), &tag[0]);
  EXPECT_EQ(HashEdgeVtsRetrieve(t, 12, 4), &tag[0]);
  EXPECT_EQ(HashEdgeVtsRetrieve(t, 4, 12), &tag[0]);
  EXPECT_EQ(HashEdgeVtsRetrieve(t, 4, 13), nullptr);
  EXPECT_EQ(t->cur_num, 1);
  HashEdgeVtsFree(t);
}

TEST(FemHash, FaceVertexIdsAreSortedInTheCallersArrayAndMatchAsASet) {
  HashFaceVtsTable t = NewHashFaceVtsTable();
  int ids[3] = {9, 2, 5};
  EXPECT_EQ(HashFaceVtsInsert(t, 3, ids, &tag[0]), &tag[0]);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(ids[1], 5);
  EXPECT_EQ(ids[2], 9);
  int again[3] = {5, 9, 2};
  EXPECT_EQ(HashFaceVtsRetrieve(t, 3, again), &tag[0]);
  // Retrieval sorts the caller's array as well, so code that needs the original vertex order must
  // pass a copy.
  EXPECT_EQ(again[0], 2);
  // The count takes part in the match: {2, 5} is only the start of the stored {2, 5, 9}, and the
  // four ids below contain all of it, yet neither finds it.
  int fewer[2] = {2, 5};
  EXPECT_EQ(HashFaceVtsRetrieve(t, 2, fewer), nullptr);
  int quad[4] = {9, 5, 2, 11};
  EXPECT_EQ(HashFaceVtsRetrieve(t, 4, quad), nullptr);
  EXPECT_EQ(HashFaceVtsInsert(t, 4, quad, &tag[1]), &tag[1]);
  int quad2[4] = {11, 2, 9, 5};
  EXPECT_EQ(HashFaceVtsInsert(t, 4, quad2, &tag[2]), &tag[1]);
  int other[3] = {2, 5, 10};
  EXPECT_EQ(HashFaceVtsRetrieve(t, 3, other), nullptr);
  EXPECT_EQ(t->cur_num, 2);
  HashFaceVtsFree(t);
}

TEST(FemHash, IntegerFamiliesKeepTheFirstIndexOfAKey) {
  HashGlobalCntTable g = NewHashGlobalCntTable();
  HashFaceParentTable f = NewHashFaceParentTable();
  // Keys 7 and 507 differ by 500 and so test a shared bucket. The last two rows store index 0 and
  // then offer 5: the stored 0 must count as present, which is why absence is reported as -1.
  // Three distinct keys remain.
  struct Case {
    int key, index, expect;
  } cases[] = {{7, 3, 3}, {507, 4, 4}, {7, 9, 3}, {0, 0, 0}, {0, 5, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(HashGlobalCntInsert(g, c.key, c.index), c.expect) << c.key;
    EXPECT_EQ(HashFaceParentInsert(f, c.key, c.index), c.expect) << c.key;
  }
  EXPECT_EQ(HashGlobalCntRetrieve(g, 507), 4);
  EXPECT_EQ(HashFaceParentRetrieve(f, 7), 3);
  EXPECT_EQ(HashGlobalCntRetrieve(g, 8), -1);
  EXPECT_EQ(HashFaceParentRetrieve(f, 8), -1);
  EXPECT_EQ(g->cur_num, 3);
  HashGlobalCntFree(g);
  HashFaceParentFree(f);
}

TEST(FemHash, IdWalkVisitsEveryIdOnce) {
  HashIDTable t = NewHashIDTable();
  _HashIDRec* rec = nullptr;
  int bucket = -1;
  // An empty table and a null one both end the walk before it starts, so the loop form below needs
  // no separate check.
  EXPECT_EQ(HashIDFirst(t, &rec, &bucket), 0);
  EXPECT_EQ(HashIDFirst(nullptr, &rec, &bucket), 0);
  std::multiset<int> put;
  for (int i = 0; i < 300; ++i) {
    // 37 and 1000 have no common factor, so the 300 ids are all distinct but arrive out of order;
    // i = 28 gives 1036 % 1000 = 36.
    int id = (i * 37) % 1000;
    EXPECT_EQ(HashIDInsert(t, id), id);
    put.insert(id);
  }
  // Id 37 went in at i = 1; inserting it again returns the id but must not add a second record.
  EXPECT_EQ(HashIDInsert(t, 37), 37);
  std::set<int> unique(put.begin(), put.end());
  // A multiset, so that an id visited twice would show up; a set would hide it. The position of
  // the walk is held by the caller in rec and bucket.
  std::multiset<int> seen;
  for (int more = HashIDFirst(t, &rec, &bucket); more; more = HashIDNext(t, &rec, &bucket))
    seen.insert(rec->id);
  EXPECT_EQ(seen, std::multiset<int>(unique.begin(), unique.end()));
  HashIDFree(t);
}

TEST(FemHash, FreeingANullTableIsHarmless) {
  HashPtrFree(nullptr);
  HashNodeFree(nullptr);
  HashMidNodeFree(nullptr);
  HashEdgeVtsFree(nullptr);
  HashFaceVtsFree(nullptr);
  HashFaceParentFree(nullptr);
  HashGlobalCntFree(nullptr);
  HashIDFree(nullptr);
  // Lookups in a null table give the same not-found answer as a missing key: nullptr for pointers,
  // -1 for numbers.
  EXPECT_EQ(HashPtrRetrieve(nullptr, 1), nullptr);
  EXPECT_EQ(HashNodeRetrieve(nullptr, 0, 1), -1);
  EXPECT_EQ(HashGlobalCntRetrieve(nullptr, 1), -1);
}

// Tables grow with their contents: the pairs of mesh 0, which a fixed
// table keyed on mesh x (local + 1) would chain in one bucket, and long
// runs of consecutive ids stay in short chains, and every key is found.
TEST(FemHash, TablesGrowSoChainsStayShortForMeshZeroAndConsecutiveKeys) {
  const int n = 60000;
  HashNodeTable nodes = NewHashNodeTable();
  HashPtrTable ptrs = NewHashPtrTable();
  HashMidNodeTable mids = NewHashMidNodeTable();
  HashFaceVtsTable faces = NewHashFaceVtsTable();
  for (int i = 0; i < n; ++i) {
    // Each key is new, so its ordinal equals i even across the growth steps; a rehash that
    // renumbered records would fail here or in the second loop.
    ASSERT_EQ(HashNodeInsert(nodes, 0, i), i);
    ASSERT_EQ(HashPtrInsert(ptrs, i, &tag[i % 8]), i);
    ASSERT_EQ(HashMidNodeInsert(mids, 0, i, i + 1, i), i);
    // Rebuilt on each pass because the insert sorts it in place. Neighbouring faces share three of
    // their four ids, which tests how well the hash spreads similar keys.
    int ids[4] = {i + 3, i, i + 2, i + 1};
    ASSERT_EQ(HashFaceVtsInsert(faces, 4, ids, &tag[i % 8]), &tag[i % 8]);
  }
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(HashNodeRetrieve(nodes, 0, i), i);
    ASSERT_EQ(HashPtrRetrieve(ptrs, i), &tag[i % 8]);
    // The corners are given in the reverse of the insertion order.
    ASSERT_EQ(HashMidNodeRetrieve(mids, 0, i + 1, i), i);
  }
  // At least 30000 buckets means an average of two records or fewer per chain. With 500 buckets
  // the average would be 60000 / 500 = 120, far over the limit of 12 below.
  EXPECT_GE(nodes->num_buckets, n / 2);
  EXPECT_LE(longest_chain(nodes), 12);
  EXPECT_LE(longest_chain(ptrs), 12);
  EXPECT_LE(longest_chain(mids), 12);
  EXPECT_LE(longest_chain(faces), 12);
  HashNodeFree(nodes);
  HashPtrFree(ptrs);
  HashMidNodeFree(mids);
  HashFaceVtsFree(faces);
}

TEST(FemHash, CompareKeyAndSameVts) {
  int a = -3, b = 4;
  EXPECT_EQ(CompareKey(&a, &b), -1);
  EXPECT_EQ(CompareKey(&b, &a), 1);
  EXPECT_EQ(CompareKey(&a, &a), 0);
  const int x[4] = {1, 2, 3, 4}, y[4] = {1, 2, 3, 5};
  // Only the first n entries are compared: the arrays differ in the fourth, so they match for 3
  // and not for 4.
  EXPECT_EQ(SameVts(3, x, y), 1);
  EXPECT_EQ(SameVts(4, x, y), 0);
}

}  // namespace
