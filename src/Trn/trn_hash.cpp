// Node-set hash table: 500 buckets with an index by set and by key.
#include "Trn/trn_hash.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Utl/utl_mem.h"

namespace {

using SetKey = std::array<int, 5>;

struct SetKeyHash {
  size_t operator()(const SetKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (int v : k) h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
    h ^= h >> 33;  // spread the high bits over the low ones
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return static_cast<size_t>(h);
  }
};

int clamp_count(int n) { return n < 0 ? 0 : (n > 4 ? 4 : n); }

int bucket_of(const int* set) {
  const int n = clamp_count(set[0]);
  int64_t sum = 0;
  for (int i = 1; i <= n; ++i) sum += set[i];
  const int64_t b = sum % TRN_HASH_BUCKETS;
  return static_cast<int>(b < 0 ? b + TRN_HASH_BUCKETS : b);
}

void sort_set(int* set) {
  const int n = clamp_count(set[0]);
  if (n > 1) std::qsort(set + 1, n, sizeof(int), CompareKey);
}

SetKey key_of(const int* sorted) {
  SetKey k{};
  const int n = clamp_count(sorted[0]);
  k[0] = n;
  for (int i = 1; i <= n; ++i) k[i] = sorted[i];
  return k;
}

}  // namespace

// Heads of the chains of entries with equal sets and with equal keys,
// newest first, and the store of the entries: a deck makes millions of
// them, so they come from blocks of the table's own, deleted ones are
// reused, and freeing the table drops the blocks whole.
struct TrnHashIndex {
  std::unordered_map<SetKey, TrnHashData, SetKeyHash> by_set;
  std::unordered_map<int, TrnHashData> by_key;
  std::vector<std::unique_ptr<TrnHashDataRec[]>> blocks;
  size_t last_size = 0;         // entries in the last block
  size_t used_in_last = 0;      // entries handed out from it
  TrnHashData spare = nullptr;  // deleted entries, chained through `next`
};

namespace {

constexpr size_t kFirstBlock = 64;
constexpr size_t kLargestBlock = size_t{1} << 16;

TrnHashData new_entry(TrnHashIndex* x) {
  TrnHashData e = x->spare;
  if (e != nullptr) {
    x->spare = e->next;
  } else {
    if (x->used_in_last == x->last_size) {
      x->last_size = x->blocks.empty() ? kFirstBlock : std::min(kLargestBlock, x->last_size * 2);
      x->blocks.emplace_back(new TrnHashDataRec[x->last_size]);
      x->used_in_last = 0;
    }
    e = &x->blocks.back()[x->used_in_last++];
  }
  *e = TrnHashDataRec{};
  return e;
}

}  // namespace

TrnHashTable TrnNewHashTable() {
  auto* t = static_cast<TrnHashTable>(utl_calloc(1, sizeof(TrnHashTableRec)));
  t->index = new TrnHashIndex;
  return t;
}

int TrnHashInsert(TrnHashTable tbl, int key, int* node_set) {
  sort_set(node_set);
  const int b = bucket_of(node_set);
  const SetKey k = key_of(node_set);
  TrnHashData& set_head = tbl->index->by_set[k];
  for (TrnHashData e = set_head; e != nullptr; e = e->set_next)
    if (e->key == key) return tbl->cur_num;
  TrnHashData e = new_entry(tbl->index);
  e->key = key;
  for (int i = 0; i < 5; ++i) e->key_array[i] = k[i];
  e->next = tbl->table[b];
  if (e->next) e->next->prev = e;
  tbl->table[b] = e;
  e->set_next = set_head;
  set_head = e;
  TrnHashData& key_head = tbl->index->by_key[key];
  e->key_next = key_head;
  key_head = e;
  return ++tbl->cur_num;
}

int TrnHashEqual(TrnHashTable tbl, int index, int key, int* node_set) {
  if (index < 0 || index >= TRN_HASH_BUCKETS) return -1;
  TrnHashData e = tbl->table[index];
  if (e == nullptr) return -1;
  if (e->key != key || e->key_array[0] != clamp_count(node_set[0])) return 0;
  sort_set(node_set);
  for (int i = 1; i <= e->key_array[0]; ++i)
    if (e->key_array[i] != node_set[i]) return 0;
  return 1;
}

int TrnHashDuplicate(TrnHashTable tbl, int key, int* node_set, int* index) {
  const int b = bucket_of(node_set);
  *index = b;
  if (tbl->table[b] == nullptr) return -1;
  sort_set(node_set);
  auto it = tbl->index->by_set.find(key_of(node_set));
  if (it == tbl->index->by_set.end()) return -1;
  for (TrnHashData e = it->second; e != nullptr; e = e->set_next)
    if (e->key != key) return e->key;
  return -1;
}

void TrnHashDelete(TrnHashTable tbl, int key, int index) {
  if (index < 0 || index >= TRN_HASH_BUCKETS) return;
  auto k = tbl->index->by_key.find(key);
  if (k == tbl->index->by_key.end()) return;
  // The newest entry of the key in that bucket is the first one met there.
  TrnHashData e = k->second, before = nullptr;
  while (e != nullptr && bucket_of(e->key_array) != index) {
    before = e;
    e = e->key_next;
  }
  if (e == nullptr) return;
  if (before) before->key_next = e->key_next;
  else if (e->key_next) k->second = e->key_next;
  else tbl->index->by_key.erase(k);
  auto s = tbl->index->by_set.find(key_of(e->key_array));
  if (s->second == e) {
    if (e->set_next) s->second = e->set_next;
    else tbl->index->by_set.erase(s);
  } else {
    TrnHashData p = s->second;
    while (p->set_next != e) p = p->set_next;
    p->set_next = e->set_next;
  }
  if (e->prev) e->prev->next = e->next;
  else tbl->table[index] = e->next;
  if (e->next) e->next->prev = e->prev;
  e->next = tbl->index->spare;
  tbl->index->spare = e;
}

void TrnHashFree(TrnHashTable tbl) {
  if (tbl == nullptr) return;
  delete tbl->index;
  utl_free(tbl);
}
