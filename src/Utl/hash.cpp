// Number hash table with chained buckets that double as the table fills.
#include "Utl/hash.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "Utl/utl_mem.h"

namespace {

constexpr int kFirstBuckets = 512;

// Fibonacci hashing: the top bits of the number times 2^64/phi, so that
// runs, strides and multiples of round numbers spread over all chains.
// Doubling the bucket count splits each chain into two adjacent ones.
unsigned bucket(const HashTableRec* tbl, int ext_num) {
  std::uint64_t x = static_cast<std::uint32_t>(ext_num) * 0x9E3779B97F4A7C15ull;
  int bits = std::countr_zero(static_cast<unsigned>(tbl->num_buckets));
  return static_cast<unsigned>(x >> (64 - bits));
}

HashData* new_chains(int n) {
  return static_cast<HashData*>(
      utl_calloc(static_cast<unsigned>(n), sizeof(HashData)));
}

HashData find(const HashTableRec* tbl, int ext_num) {
  for (HashData d = tbl->table[bucket(tbl, ext_num)]; d; d = d->next)
    if (d->ext_num == ext_num) return d;
  return nullptr;
}

// Doubles the bucket count. Every new chain is fed from one old chain,
// appended in order, so each chain keeps its newest record first.
void grow(HashTable tbl) {
  HashData* old = tbl->table;
  int old_n = tbl->num_buckets;
  tbl->num_buckets = old_n * 2;
  tbl->table = new_chains(tbl->num_buckets);
  HashData* tails[2];
  for (int b = 0; b < old_n; b++) {
    tails[0] = &tbl->table[2 * b];
    tails[1] = &tbl->table[2 * b + 1];
    for (HashData d = old[b], next; d; d = next) {
      next = d->next;
      d->next = nullptr;
      HashData*& tail = tails[bucket(tbl, d->ext_num) - 2u * static_cast<unsigned>(b)];
      *tail = d;
      tail = &d->next;
    }
  }
  utl_free(old);
}

HashData add(HashTable tbl, int ext_num, int int_num) {
  if (tbl->num_records >= tbl->num_buckets) grow(tbl);
  auto* d = static_cast<HashData>(utl_malloc(sizeof(HashDataRec)));
  HashData& head = tbl->table[bucket(tbl, ext_num)];
  d->ext_num = ext_num;
  d->int_num = int_num;
  d->next = head;
  head = d;
  tbl->num_records++;
  return d;
}

}  // namespace

HashTable NewHashTable() {
  auto* tbl = static_cast<HashTable>(utl_malloc(sizeof(HashTableRec)));
  tbl->num_buckets = kFirstBuckets;
  tbl->table = new_chains(kFirstBuckets);
  return tbl;
}

int HashInsert(HashTable tbl, int ext_num) {
  if (HashData d = find(tbl, ext_num)) return d->int_num;
  return add(tbl, ext_num, tbl->cur_num++)->int_num;
}

int HashRetrieve(HashTable tbl, int ext_num) {
  HashData d = find(tbl, ext_num);
  return d ? d->int_num : -1;
}

void HashAssign(HashTable tbl, int ext_num, int value) {
  if (HashData d = find(tbl, ext_num))
    d->int_num = value;
  else
    add(tbl, ext_num, value);
}

void HashFree(HashTable tbl) {
  // The records go back in address order: the chains scatter them, and
  // freed in chain order each would start a free chunk of its own, which
  // makes releasing millions of them slow.
  std::vector<HashData> records;
  records.reserve(static_cast<size_t>(tbl->num_records));
  for (int b = 0; b < tbl->num_buckets; b++)
    for (HashData d = tbl->table[b]; d; d = d->next) records.push_back(d);
  std::sort(records.begin(), records.end(), std::less<HashData>());
  for (HashData d : records) utl_free(d);
  utl_free(tbl->table);
  utl_free(tbl);
}
