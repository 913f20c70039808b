// Node-set hash table: 500 buckets with an index by set and by key.
#include "Trn/trn_hash.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "Utl/utl_mem.h"

namespace {

using SetKey = std::array<int, 5>;

struct SetKeyHash {
  size_t operator()(const SetKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (int v : k) h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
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

// Removes e from a newest-last list.
void drop(std::vector<TrnHashData>* v, TrnHashData e) {
  for (size_t i = v->size(); i-- > 0;)
    if ((*v)[i] == e) {
      v->erase(v->begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

}  // namespace

struct TrnHashIndex {
  std::unordered_map<SetKey, std::vector<TrnHashData>, SetKeyHash> by_set;  // newest last
  std::unordered_map<int, std::vector<TrnHashData>> by_key;                 // newest last
};

int CompareKey(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a);
  const int y = *static_cast<const int*>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

TrnHashTable TrnNewHashTable() {
  auto* t = static_cast<TrnHashTable>(utl_calloc(1, sizeof(TrnHashTableRec)));
  t->index = new TrnHashIndex;
  return t;
}

int TrnHashInsert(TrnHashTable tbl, int key, int* node_set) {
  sort_set(node_set);
  const int b = bucket_of(node_set);
  const SetKey k = key_of(node_set);
  auto it = tbl->index->by_set.find(k);
  if (it != tbl->index->by_set.end())
    for (TrnHashData e : it->second)
      if (e->key == key) return tbl->cur_num;
  auto* e = static_cast<TrnHashData>(utl_calloc(1, sizeof(TrnHashDataRec)));
  e->key = key;
  for (int i = 0; i < 5; ++i) e->key_array[i] = k[i];
  e->next = tbl->table[b];
  if (e->next) e->next->prev = e;
  tbl->table[b] = e;
  tbl->index->by_set[k].push_back(e);
  tbl->index->by_key[key].push_back(e);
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
  for (size_t i = it->second.size(); i-- > 0;)
    if (it->second[i]->key != key) return it->second[i]->key;
  return -1;
}

void TrnHashDelete(TrnHashTable tbl, int key, int index) {
  if (index < 0 || index >= TRN_HASH_BUCKETS) return;
  auto it = tbl->index->by_key.find(key);
  if (it == tbl->index->by_key.end()) return;
  // The newest entry of the key in that bucket is the first one met there.
  TrnHashData e = nullptr;
  for (size_t i = it->second.size(); i-- > 0;)
    if (bucket_of(it->second[i]->key_array) == index) {
      e = it->second[i];
      it->second.erase(it->second.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  if (e == nullptr) return;
  if (it->second.empty()) tbl->index->by_key.erase(it);
  auto s = tbl->index->by_set.find(key_of(e->key_array));
  drop(&s->second, e);
  if (s->second.empty()) tbl->index->by_set.erase(s);
  if (e->prev) e->prev->next = e->next;
  else tbl->table[index] = e->next;
  if (e->next) e->next->prev = e->prev;
  utl_free(e);
}

void TrnHashFree(TrnHashTable tbl) {
  if (tbl == nullptr) return;
  for (TrnHashData& head : tbl->table)
    for (TrnHashData e = head; e != nullptr;) {
      TrnHashData next = e->next;
      utl_free(e);
      e = next;
    }
  delete tbl->index;
  utl_free(tbl);
}
