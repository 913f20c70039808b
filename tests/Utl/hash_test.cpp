/*
 * Checks the table that gives each new integer the next number from 0 up and finds it again later.
 * HashInsert numbers a value or returns the number it already has, HashRetrieve looks up without
 * adding and returns -1 for an unknown value, and HashAssign stores a chosen value and leaves
 * cur_num alone. Each test frees its own table through a small holder.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Utl/hash.h"

namespace {

struct Table {
  HashTable t = NewHashTable();
  ~Table() { HashFree(t); }
};

TEST(UtlHash, SameBucketNumbersKeepTheirOwnNumbers) {
  Table h;
  EXPECT_EQ(h.t->cur_num, 0);
  EXPECT_EQ(HashInsert(h.t, 7), 0);
  // 507 and 1007 lie 500 and 1000 above 7, so all three leave remainder 7 for 500 buckets.
  EXPECT_EQ(HashInsert(h.t, 507), 1);
  EXPECT_EQ(HashInsert(h.t, 1007), 2);
  EXPECT_EQ(HashInsert(h.t, 507), 1);  // again: same number
  EXPECT_EQ(h.t->cur_num, 3);
  EXPECT_EQ(HashRetrieve(h.t, 7), 0);
  EXPECT_EQ(HashRetrieve(h.t, 507), 1);
  EXPECT_EQ(HashRetrieve(h.t, 1007), 2);
  EXPECT_EQ(HashRetrieve(h.t, 42), -1);
  EXPECT_EQ(h.t->cur_num, 3);  // a lookup adds nothing
}

TEST(UtlHash, EmptyTableKnowsNothing) {
  Table h;
  for (int n : {0, 1, 499, 500, -1, INT_MAX, INT_MIN}) EXPECT_EQ(HashRetrieve(h.t, n), -1);
}

TEST(UtlHash, NegativeAndExtremeNumbers) {
  Table h;
  const int nums[] = {-1, -500, -7, 0, INT_MIN, INT_MAX, 7, -1007};
  for (int i = 0; i < 8; i++) EXPECT_EQ(HashInsert(h.t, nums[i]), i);
  for (int i = 0; i < 8; i++) EXPECT_EQ(HashRetrieve(h.t, nums[i]), i);
  EXPECT_EQ(HashRetrieve(h.t, -2), -1);
  EXPECT_EQ(HashRetrieve(h.t, 1), -1);
}

// Dense numbering in insertion order, independent of the values, also while
// the table grows; strided and negative numbers mixed in.
TEST(UtlHash, MillionNumbers) {
  Table h;
  const int n = 1000000;
  // Yields distinct numbers that fit an int: i = 3 gives -3000, i = 4 gives 4101, and the largest
  // is below 1.1 billion in size.
  auto number = [](int i) { return i % 3 == 0 ? -(i * 1000) : i * 1024 + 5; };
  for (int i = 0; i < n; i++) ASSERT_EQ(HashInsert(h.t, number(i)), i);
  EXPECT_EQ(h.t->cur_num, n);
  for (int i = n - 1; i >= 0; i -= 7) ASSERT_EQ(HashInsert(h.t, number(i)), i);
  EXPECT_EQ(h.t->cur_num, n);
  for (int i = 0; i < n; i++) ASSERT_EQ(HashRetrieve(h.t, number(i)), i);
  EXPECT_EQ(HashRetrieve(h.t, 6), -1);
  EXPECT_EQ(HashRetrieve(h.t, -1), -1);
}

TEST(UtlHash, AssignStoresAValueWithoutNumbering) {
  Table h;
  EXPECT_EQ(HashInsert(h.t, 10), 0);
  HashAssign(h.t, 20, 77);
  EXPECT_EQ(HashRetrieve(h.t, 20), 77);
  EXPECT_EQ(h.t->cur_num, 1);
  HashAssign(h.t, 20, 78);  // replaces
  EXPECT_EQ(HashRetrieve(h.t, 20), 78);
  // Gets 1, not 2, because 20 was assigned rather than numbered.
  EXPECT_EQ(HashInsert(h.t, 30), 1);
  for (int i = 0; i < 5000; i++) HashAssign(h.t, 1000 + i, i);
  EXPECT_EQ(HashRetrieve(h.t, 1000 + 4321), 4321);
  EXPECT_EQ(HashRetrieve(h.t, 20), 78);
  EXPECT_EQ(h.t->cur_num, 2);
}

// Every chain holds the numbers of one bucket once, newest first, also
// after the table has grown.
TEST(UtlHash, ChainsHoldEachNumberOnceNewestFirst) {
  Table h;
  for (int i = 0; i < 3000; i++) HashInsert(h.t, i * 500 + 7);
  int records = 0;
  for (int b = 0; b < h.t->num_buckets; b++) {
    int prev = INT_MAX;
    for (HashData d = h.t->table[b]; d; d = d->next) {
      // Strictly falling numbers prove both newest first and no duplicates; INT_MAX lets the first
      // record of a chain pass.
      EXPECT_LT(d->int_num, prev);
      prev = d->int_num;
      EXPECT_EQ(d->ext_num, d->int_num * 500 + 7);
      records++;
    }
  }
  EXPECT_EQ(records, 3000);
}

}  // namespace
