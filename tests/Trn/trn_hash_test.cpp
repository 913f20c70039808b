/*
 * Pins down the node-set hash on which face and edge matching rest. A set is an array of five
 * ints, the node count and then the nodes, and is entered under an integer key. A search takes the
 * asker's own key, passes over that entry, and returns the newest other key on the same nodes
 * together with the bucket, which deletion and the equality check then need. The expected buckets
 * are the node sum modulo 500.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Trn/trn_hash.h"

namespace {

// Frees the hash at the end of the scope, also when a failed ASSERT leaves the test early.
struct Table {
  TrnHashTable t = TrnNewHashTable();
  ~Table() { TrnHashFree(t); }
};

TEST(TrnHash, EqualSetsInAnyOrderFindEachOtherNewestFirst) {
  Table h;
  int a[5] = {4, 3, 7, 5, 9}, b[5] = {4, 3, 9, 7, 5};
  EXPECT_EQ(TrnHashInsert(h.t, 1, a), 1);
  EXPECT_EQ(TrnHashInsert(h.t, 2, b), 2);
  // The caller's array is sorted in place.
  EXPECT_EQ(std::vector<int>(b, b + 5), (std::vector<int>{4, 3, 5, 7, 9}));
  int q[5] = {4, 3, 5, 9, 7}, bucket = -1;
  EXPECT_EQ(TrnHashDuplicate(h.t, 1, q, &bucket), 2);
  // 3 + 5 + 7 + 9 = 24, whatever order the nodes come in.
  EXPECT_EQ(bucket, 24);
  EXPECT_EQ(TrnHashDuplicate(h.t, 2, q, &bucket), 1);
  // A third copy: the newest of the others wins.
  int c[5] = {4, 9, 5, 7, 3};
  TrnHashInsert(h.t, 3, c);
  EXPECT_EQ(TrnHashDuplicate(h.t, 1, q, &bucket), 3);
  EXPECT_EQ(TrnHashDuplicate(h.t, 3, q, &bucket), 2);
  // The first entry of the bucket is the newest.
  EXPECT_EQ(TrnHashEqual(h.t, 24, 3, q), 1);
  EXPECT_EQ(TrnHashEqual(h.t, 24, 1, q), 0);
  // A set of another count in the same bucket is not a duplicate.
  int three[5] = {3, 12, 5, 7, 0};
  // 12 + 5 + 7 is 24 as well. Key 9 was never entered, so the -1 cannot come from passing over the
  // asker's own entry, and the bucket is reported even without a match.
  EXPECT_EQ(TrnHashDuplicate(h.t, 9, three, &bucket), -1);
  EXPECT_EQ(bucket, 24);
}

TEST(TrnHash, RepeatedInsertKeepsTheCountDeleteLeavesIt) {
  Table h;
  // Both sums are 500, so the two sets share bucket 0 and the later one stands in front of key 1.
  int a[5] = {2, 10, 490, 0, 0}, other[5] = {2, 1, 499, 0, 0};
  EXPECT_EQ(TrnHashInsert(h.t, 1, a), 1);
  EXPECT_EQ(TrnHashInsert(h.t, 2, other), 2);  // same bucket, inserted later
  int again[5] = {2, 490, 10, 0, 0};
  // The return value is the running count. The same key with the same nodes is already there, so
  // it stays at 2.
  EXPECT_EQ(TrnHashInsert(h.t, 1, again), 2);
  int bucket = -1;
  int q[5] = {2, 490, 10, 0, 0};
  EXPECT_EQ(TrnHashDuplicate(h.t, 7, q, &bucket), 1);
  TrnHashDelete(h.t, 1, bucket);
  // cur_num counts what was entered, and a deletion does not lower it.
  EXPECT_EQ(h.t->cur_num, 2);
  EXPECT_EQ(TrnHashDuplicate(h.t, 7, q, &bucket), -1);
  TrnHashDelete(h.t, 55, bucket);  // not there: nothing happens
  int o[5] = {2, 1, 499, 0, 0};
  EXPECT_EQ(TrnHashDuplicate(h.t, 7, o, &bucket), 2);
  EXPECT_EQ(TrnHashEqual(h.t, bucket, 2, o), 1);
}

TEST(TrnHash, EmptyBucketAnswersMinusOneAndLeavesTheArray) {
  Table h;
  int q[5] = {3, 9, 2, 1, 0}, bucket = -1;
  EXPECT_EQ(TrnHashDuplicate(h.t, 1, q, &bucket), -1);
  EXPECT_EQ(bucket, 12);
  EXPECT_EQ(std::vector<int>(q, q + 4), (std::vector<int>{3, 9, 2, 1}));
  // -1 tells an empty bucket apart from the 0 given when the first entry does not match.
  EXPECT_EQ(TrnHashEqual(h.t, bucket, 1, q), -1);
}

TEST(TrnHash, BucketsStayInRange) {
  struct Case {
    std::vector<int> set;
    int bucket;
  };
  // The last two sums do not fit in 32 bits: 4 * 2147483647 is 8589934588, which leaves 88. A sum
  // that wrapped would give another bucket or a negative one.
  const Case cases[] = {
      {{1, 0}, 0},
      {{1, 1234}, 234},
      {{4, 2000000000, 2000000000, 2000000000, 2000000000}, 0},
      {{4, 2147483647, 2147483647, 2147483647, 2147483647}, 88},
  };
  for (const Case& c : cases) {
    Table h;
    std::vector<int> s = c.set;
    // Filled up to five ints, the length of the arrays the hash is handed throughout.
    s.resize(5, 0);
    TrnHashInsert(h.t, 1, s.data());
    int bucket = -1;
    std::vector<int> q = s;
    EXPECT_EQ(TrnHashDuplicate(h.t, 2, q.data(), &bucket), 1);
    EXPECT_GE(bucket, 0);
    EXPECT_LT(bucket, 500);
    EXPECT_EQ(bucket, c.bucket);
  }
}

TEST(TrnHash, ManyFacesPairUpAndDeleteCleanly) {
  // Each face of a strip of quadrilaterals listed twice, in two orders.
  Table h;
  const int n = 3000;
  // The sum is 4i + 2002, so i and i + 125 fall together: 6000 entries crowd into 125 buckets of
  // 48, and searches and deletions must work inside long chains.
  for (int i = 0; i < n; ++i) {
    int a[5] = {4, i, i + 1, i + 1001, i + 1000};
    int b[5] = {4, i + 1000, i + 1001, i + 1, i};
    TrnHashInsert(h.t, 2 * i, a);
    TrnHashInsert(h.t, 2 * i + 1, b);
  }
  EXPECT_EQ(h.t->cur_num, 2 * n);
  for (int i = 0; i < n; ++i) {
    int q[5] = {4, i + 1001, i, i + 1000, i + 1}, bucket = 0;
    ASSERT_EQ(TrnHashDuplicate(h.t, 2 * i, q, &bucket), 2 * i + 1);
    TrnHashDelete(h.t, 2 * i, bucket);
    TrnHashDelete(h.t, 2 * i + 1, bucket);
    EXPECT_EQ(TrnHashDuplicate(h.t, -1, q, &bucket), -1);
  }
  for (TrnHashData head : h.t->table) EXPECT_EQ(head, nullptr);
}

TEST(TrnHash, EntriesFreedByDeletionServeLaterInsertions) {
  // Deleted entries are reused: what is inserted after a deletion must keep
  // its own set and key, and the survivors theirs.
  Table h;
  for (int i = 0; i < 200; ++i) {
    int s[5] = {3, i, i + 1, i + 2, 0};
    TrnHashInsert(h.t, i, s);
  }
  for (int i = 0; i < 200; i += 2) {
    int s[5] = {3, i + 2, i, i + 1, 0}, bucket = 0;
    ASSERT_EQ(TrnHashDuplicate(h.t, -1, s, &bucket), i);
    TrnHashDelete(h.t, i, bucket);
  }
  for (int i = 0; i < 100; ++i) {
    int s[5] = {2, 5000 + i, 7000 + i, 0, 0};
    TrnHashInsert(h.t, 1000 + i, s);
  }
  for (int i = 0; i < 200; ++i) {
    int s[5] = {3, i + 1, i + 2, i, 0}, bucket = 0;
    // Even keys were deleted and must stay gone although their entries may now hold other sets;
    // odd keys must still answer.
    EXPECT_EQ(TrnHashDuplicate(h.t, -1, s, &bucket), i % 2 ? i : -1) << i;
  }
  for (int i = 0; i < 100; ++i) {
    int s[5] = {2, 7000 + i, 5000 + i, 0, 0}, bucket = 0;
    EXPECT_EQ(TrnHashDuplicate(h.t, -1, s, &bucket), 1000 + i) << i;
  }
  // 200 + 100 insertions; the 100 deletions are not taken off.
  EXPECT_EQ(h.t->cur_num, 300);
}

}  // namespace
