// Face and edge hash tables of the mesher.
#include "Msh3D/vmx_hash.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "Utl/utl_clib.h"
#include "Utl/utl_mem.h"

namespace {

constexpr int kGroups = 500;  // listing groups: index sum modulo 500
constexpr int kFirstBuckets = 512;

// The record and bucket arrays live outside the program heap, in blocks that
// go on huge pages from 2 MB: a lookup in a large table reads a bucket and
// chain records at scattered places, and each such page covers many of them.
template <class T>
T* block(int n) {
  return UtlBlockAlloc<T, kUtlHugePage>().allocate(static_cast<std::size_t>(n));
}

unsigned mix(unsigned a, unsigned b, unsigned c) {
  std::uint64_t k = a * 0x9E3779B97F4A7C15ull + b;
  k = (k ^ (k >> 31)) * 0xBF58476D1CE4E5B9ull + c;
  k = (k ^ (k >> 27)) * 0x94D049BB133111EBull;
  return static_cast<unsigned>(k ^ (k >> 31));
}

// Ascending order of three ints (the order of CompareKey), compared in
// place rather than through the comparison function.
void sort3(int v[3]) {
  if (v[0] > v[1]) std::swap(v[0], v[1]);
  if (v[1] > v[2]) std::swap(v[1], v[2]);
  if (v[0] > v[1]) std::swap(v[0], v[1]);
}

// Buckets follow the smallest node index: the records of nearby nodes sit in
// nearby buckets, so that filling a table element by element, or reading it
// in node order, stays within memory already at hand. The other indices
// pick one of 16 buckets of that node.
unsigned face_hash(const int s[3]) {
  return static_cast<unsigned>(s[0]) * 16u +
         (mix(static_cast<unsigned>(s[1]), static_cast<unsigned>(s[2]), 0u) & 15u);
}

unsigned edge_hash(int a, int b) {
  int lo = a < b ? a : b, hi = a < b ? b : a;
  return static_cast<unsigned>(lo) * 16u + (mix(static_cast<unsigned>(hi), 0u, 0u) & 15u);
}

// Makes room for exactly `want` records when there is less; when the
// records would outnumber the buckets the bucket array grows (by doubling,
// a power of two) and the chains are rebuilt oldest first, so each stays
// newest first.
template <class Table, class Rec, class Hash>
void reserve(Table* t, int want, Hash hash) {
  if (want <= t->cap) return;
  Rec* recs = block<Rec>(want);
  if (t->cur_num > 0) std::memcpy(recs, t->recs, sizeof(Rec) * static_cast<std::size_t>(t->cur_num));
  utl_c_block_free(t->recs);
  t->recs = recs;
  t->cap = want;
  if (want <= t->nbucket) return;
  int nb = t->nbucket;
  while (nb < want) nb *= 2;
  utl_c_block_free(t->table);
  t->nbucket = nb;
  t->table = block<int>(nb);
  for (int i = 0; i < nb; ++i) t->table[i] = -1;
  for (int i = 0; i < t->cur_num; ++i) {
    unsigned b = hash(t->recs[i]) & static_cast<unsigned>(t->nbucket - 1);
    t->recs[i].next = t->table[b];
    t->table[b] = i;
  }
}

template <class Table, class Rec, class Hash>
void make_room(Table* t, Hash hash) {
  if (t->cur_num < t->cap) return;
  reserve<Table, Rec>(t, t->cap ? t->cap * 2 : 1024, hash);
}

template <class Table>
void init(Table* t) {
  t->nbucket = kFirstBuckets;
  t->table = block<int>(kFirstBuckets);
  for (int i = 0; i < kFirstBuckets; ++i) t->table[i] = -1;
}

// Records listed by group ascending, newest first within a group.
// Position of every record (insertion order) in the listing: groups by
// index sum ascending, newest first within a group.
template <class Table, class Sum>
std::vector<int> list_positions(Table* t, Sum sum) {
  std::vector<int> pos(static_cast<size_t>(t->cur_num));
  int start[kGroups + 1] = {0};
  for (int i = 0; i < t->cur_num; ++i) ++start[sum(t->recs[i]) % kGroups + 1];
  for (int g = 0; g < kGroups; ++g) start[g + 1] += start[g];
  for (int i = t->cur_num - 1; i >= 0; --i) pos[i] = start[sum(t->recs[i]) % kGroups]++;
  return pos;
}

template <class Table, class Sum, class Emit>
int retrieve_all(Table* t, int width, int* count, int** array, Sum sum, Emit emit) {
  *count = t->cur_num;
  *array = nullptr;
  if (t->cur_num == 0) return 0;
  const std::vector<int> pos = list_positions(t, sum);
  int* out = static_cast<int*>(
      utl_malloc(sizeof(int) * static_cast<unsigned>(width) * static_cast<unsigned>(t->cur_num)));
  for (int i = 0; i < t->cur_num; ++i) emit(t->recs[i], out + width * pos[i]);
  *array = out;
  return t->cur_num;
}

int face_sum(const VmxHashFaceRec& r) { return r.key_array[0] + r.key_array[1] + r.key_array[2]; }
int edge_sum(const VmxHashEdgeRec& r) { return r.key_array[0] + r.key_array[1]; }

}  // namespace

// ---- Faces ----

VmxHashFaceTable VmxNewHashFaceTable() {
  auto* t = static_cast<VmxHashFaceTable>(utl_calloc(1, sizeof(VmxHashFaceTableRec)));
  init(t);
  return t;
}

static unsigned face_rec_hash(const VmxHashFaceRec& r) { return face_hash(r.key_array); }

// Walks the records with the node set s (ascending) in its bucket b, newest
// first, handing visit each one's index; visit returns false to stop.
template <class Visit>
static void each_face_in(VmxHashFaceTable t, unsigned b, const int s[3], Visit visit) {
  for (int i = t->table[b]; i >= 0; i = t->recs[i].next) {
    const VmxHashFaceRec& r = t->recs[i];
    if (r.key_array[0] == s[0] && r.key_array[1] == s[1] && r.key_array[2] == s[2])
      if (!visit(i)) return;
  }
}

// The same for the node set in any order.
template <class Visit>
static void each_face(VmxHashFaceTable t, int n0, int n1, int n2, Visit visit) {
  int s[3] = {n0, n1, n2};
  sort3(s);
  each_face_in(t, face_hash(s) & static_cast<unsigned>(t->nbucket - 1), s, visit);
}

// Adds the record; with same given, the index of the newest record already
// there with the node set goes to *same (-1 when none or nothing is added).
static int insert_face(VmxHashFaceTable t, int key, int n0, int n1, int n2, int* same) {
  if (same) *same = -1;
  if (static_cast<long long>(n0) + n1 + n2 < 0) return 0;
  make_room<VmxHashFaceTableRec, VmxHashFaceRec>(t, face_rec_hash);
  VmxHashFaceRec& r = t->recs[t->cur_num];
  r.key = key;
  r.key_array[0] = n0;
  r.key_array[1] = n1;
  r.key_array[2] = n2;
  sort3(r.key_array);
  unsigned b = face_rec_hash(r) & static_cast<unsigned>(t->nbucket - 1);
  // The newest record of the set: the first a walk of it meets (the new
  // record is not linked yet).
  if (same)
    each_face_in(t, b, r.key_array, [&](int i) {
      *same = i;
      return false;
    });
  r.next = t->table[b];
  t->table[b] = t->cur_num;
  return ++t->cur_num;
}

int VmxHashFaceInsert(VmxHashFaceTable t, int key, int n0, int n1, int n2) {
  return insert_face(t, key, n0, n1, n2, nullptr);
}

int VmxHashFaceInsertSame(VmxHashFaceTable t, int key, int n0, int n1, int n2, int* same) {
  return insert_face(t, key, n0, n1, n2, same);
}

int VmxHashFaceRetrieveRecs(VmxHashFaceTable t, int* recs, int n0, int n1, int n2) {
  if (static_cast<long long>(n0) + n1 + n2 < 0) return 0;
  int found[2];
  int n = 0;
  each_face(t, n0, n1, n2, [&](int i) {
    if (n == 2) {
      n = 3;
      return false;
    }
    found[n++] = i;
    return true;
  });
  if (n <= 2)
    for (int i = 0; i < n; ++i) recs[i] = found[i];
  return n;
}

int VmxHashFaceRetrieve(VmxHashFaceTable t, int* keys, int n0, int n1, int n2) {
  int recs[2];
  const int n = VmxHashFaceRetrieveRecs(t, recs, n0, n1, n2);
  if (n <= 2)
    for (int i = 0; i < n; ++i) keys[i] = t->recs[recs[i]].key;
  return n;
}

int VmxHashFaceRetrieveAll(VmxHashFaceTable t, int* count, int** array) {
  return retrieve_all(
      t, 4, count, array, face_sum,
      [](const VmxHashFaceRec& r, int* o) {
        o[0] = r.key;
        o[1] = r.key_array[0];
        o[2] = r.key_array[1];
        o[3] = r.key_array[2];
      });
}

std::vector<int> VmxHashFaceListPositions(VmxHashFaceTable t) { return list_positions(t, face_sum); }

int VmxHashFaceSame(VmxHashFaceTable t, int n0, int n1, int n2) {
  if (static_cast<long long>(n0) + n1 + n2 < 0) return -1;
  int key = -1;
  each_face(t, n0, n1, n2, [&](int i) {
    key = t->recs[i].key;
    return false;
  });
  return key;
}

void VmxHashFaceReserve(VmxHashFaceTable t, int n) {
  reserve<VmxHashFaceTableRec, VmxHashFaceRec>(t, n, face_rec_hash);
}

void VmxHashFaceFree(VmxHashFaceTable t) {
  if (!t) return;
  utl_c_block_free(t->recs);
  utl_c_block_free(t->table);
  utl_free(t);
}

// ---- Edges ----

VmxHashEdgeTable VmxNewHashEdgeTable() {
  auto* t = static_cast<VmxHashEdgeTable>(utl_calloc(1, sizeof(VmxHashEdgeTableRec)));
  init(t);
  return t;
}

static unsigned edge_rec_hash(const VmxHashEdgeRec& r) {
  return edge_hash(r.key_array[0], r.key_array[1]);
}

static bool same_edge(const VmxHashEdgeRec& r, int n0, int n1) {
  return (r.key_array[0] == n0 && r.key_array[1] == n1) ||
         (r.key_array[0] == n1 && r.key_array[1] == n0);
}

// Walks the records of the edge in its bucket b, newest first; visit
// returns false to stop.
template <class Visit>
static void each_edge_in(VmxHashEdgeTable t, unsigned b, int n0, int n1, Visit visit) {
  for (int i = t->table[b]; i >= 0; i = t->recs[i].next) {
    const VmxHashEdgeRec& r = t->recs[i];
    if (same_edge(r, n0, n1))
      if (!visit(r)) return;
  }
}

template <class Visit>
static void each_edge(VmxHashEdgeTable t, int n0, int n1, Visit visit) {
  each_edge_in(t, edge_hash(n0, n1) & static_cast<unsigned>(t->nbucket - 1), n0, n1, visit);
}

// As insert_face, for an edge in either orientation.
static int insert_edge(VmxHashEdgeTable t, int key, int n0, int n1, int* same) {
  if (same) *same = -1;
  if (static_cast<long long>(n0) + n1 < 0) return 0;
  make_room<VmxHashEdgeTableRec, VmxHashEdgeRec>(t, edge_rec_hash);
  VmxHashEdgeRec& r = t->recs[t->cur_num];
  r.key = key;
  r.key_array[0] = n0;
  r.key_array[1] = n1;
  unsigned b = edge_rec_hash(r) & static_cast<unsigned>(t->nbucket - 1);
  if (same)
    each_edge_in(t, b, n0, n1, [&](const VmxHashEdgeRec& o) {
      *same = static_cast<int>(&o - t->recs);
      return false;
    });
  r.next = t->table[b];
  t->table[b] = t->cur_num;
  return ++t->cur_num;
}

int VmxHashEdgeInsert(VmxHashEdgeTable t, int key, int n0, int n1) {
  return insert_edge(t, key, n0, n1, nullptr);
}

int VmxHashEdgeInsertSame(VmxHashEdgeTable t, int key, int n0, int n1, int* same) {
  return insert_edge(t, key, n0, n1, same);
}

int VmxHashThreeEdgeRetrieve(VmxHashEdgeTable t, int* keys, int n0, int n1) {
  if (static_cast<long long>(n0) + n1 < 0) return 0;
  int found[3];
  int n = 0;
  each_edge(t, n0, n1, [&](const VmxHashEdgeRec& r) {
    if (n == 3) {
      n = 4;
      return false;
    }
    found[n++] = r.key;
    return true;
  });
  if (n <= 3)
    for (int i = 0; i < n; ++i) keys[i] = found[i];
  return n;
}

int VmxHashEdgeRetrieveAll(VmxHashEdgeTable t, int* count, int** array) {
  return retrieve_all(
      t, 3, count, array, edge_sum,
      [](const VmxHashEdgeRec& r, int* o) {
        o[0] = r.key;
        o[1] = r.key_array[0];
        o[2] = r.key_array[1];
      });
}

std::vector<int> VmxHashEdgeListPositions(VmxHashEdgeTable t) { return list_positions(t, edge_sum); }

int VmxHashEdgeSame(VmxHashEdgeTable t, int n0, int n1) {
  if (static_cast<long long>(n0) + n1 < 0) return -1;
  int key = -1;
  each_edge(t, n0, n1, [&](const VmxHashEdgeRec& r) {
    key = r.key;
    return false;
  });
  return key;
}

void VmxHashEdgeReserve(VmxHashEdgeTable t, int n) {
  reserve<VmxHashEdgeTableRec, VmxHashEdgeRec>(t, n, edge_rec_hash);
}

void VmxHashEdgeFree(VmxHashEdgeTable t) {
  if (!t) return;
  utl_c_block_free(t->recs);
  utl_c_block_free(t->table);
  utl_free(t);
}
