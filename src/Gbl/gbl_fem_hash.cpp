// Chained hash tables of the finite-element export. All eight families
// share one engine: a power-of-two bucket array that doubles when the
// records outnumber the buckets, chains with the newest record at the
// head, and records carved from blocks owned by the table.
#include "Gbl/gbl_fem_hash.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "Utl/utl_mem.h"

// Record storage: blocks of fixed-size records, freed with the table.
struct _HashPool {
  // Only the header of an allocation. The records follow it in the same memory, starting at the
  // header size that pool_take works out.
  struct Block {
    Block* next;
  };
  // Newest block first. Free slots exist only in this head block; the older ones are full and are
  // kept only so that pool_free can reach them.
  Block* blocks;
  unsigned rec_size;
  // Capacity of the newest block. Older blocks may be smaller, so this number must not be used to
  // walk them.
  unsigned per_block;
  unsigned used;  // records taken from the newest block
};

namespace {

constexpr int kFirstBuckets = 16;

_HashPool* pool_new(unsigned rec_size) {
  auto* p = static_cast<_HashPool*>(utl_calloc(1, sizeof(_HashPool)));
  // Rounds the size up to a multiple of the strictest alignment, so that each record in a block is
  // aligned and not just the first. With an alignment of 16, a 24-byte record takes (24 + 15) &
  // ~15 = 32 bytes.
  p->rec_size = (rec_size + alignof(std::max_align_t) - 1) & ~unsigned(alignof(std::max_align_t) - 1);
  p->per_block = 16;
  p->used = p->per_block;  // no block yet
  return p;
}

// Hands out the next slot of the newest block, zeroed. Blocks are never moved or resized, so a
// record's address stays valid until the table is freed, even when the bucket array is replaced.
void* pool_take(_HashPool* p) {
  if (p->used == p->per_block) {
    // The first block keeps 16 records; later ones hold 32, 64 and so on up to 4096. The doubling
    // comes before the allocation because per_block has to describe the block that becomes the
    // head.
    if (p->blocks && p->per_block < 4096) p->per_block *= 2;
    unsigned header = alignof(std::max_align_t) > sizeof(_HashPool::Block)
                          ? unsigned(alignof(std::max_align_t))
                          : unsigned(sizeof(_HashPool::Block));
    auto* b = static_cast<_HashPool::Block*>(utl_malloc(header + p->per_block * p->rec_size));
    b->next = p->blocks;
    p->blocks = b;
    p->used = 0;
  }
  // This must give the same header size as the allocation above, or the slots would shift against
  // the memory reserved for them.
  unsigned header = alignof(std::max_align_t) > sizeof(_HashPool::Block)
                        ? unsigned(alignof(std::max_align_t))
                        : unsigned(sizeof(_HashPool::Block));
  char* base = reinterpret_cast<char*>(p->blocks) + header;
  void* r = base + std::size_t(p->used) * p->rec_size;
  ++p->used;
  // Gives fields that an insert leaves alone a defined value. A three-vertex face, for instance,
  // keeps 0 in its fourth id.
  std::memset(r, 0, p->rec_size);
  return r;
}

void pool_free(_HashPool* p) {
  if (!p) return;
  for (_HashPool::Block* b = p->blocks; b;) {
    // The link lies inside the block, so it is read before the block is released.
    _HashPool::Block* n = b->next;
    utl_free(b);
    b = n;
  }
  utl_free(p);
}

// Integer mixing (a 32-bit finaliser): consecutive keys and keys that
// differ in one factor spread over all buckets.
inline std::uint32_t mix(std::uint32_t h) {
  // Both multipliers are odd and each shift-xor can be undone, so different 32-bit inputs give
  // different outputs. Collisions arise only when the hash is masked down to a bucket.
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

// The result depends on the order of a and b. Families whose pairs match either way round
// therefore put them in ascending order first. The unsigned casts make negative keys and overflow
// wrap in a defined way.
inline std::uint32_t mix2(int a, int b) {
  return mix(std::uint32_t(a) * 0x9e3779b9U ^ mix(std::uint32_t(b)));
}

// Relies on the zeroed allocation for both counters and for the empty chains. rec_size must be the
// size of the record type that the table's insert later takes from the pool.
template <class Table>
Table* table_new(unsigned rec_size) {
  auto* t = static_cast<Table*>(utl_calloc(1, sizeof(Table)));
  t->num_buckets = kFirstBuckets;
  t->table = static_cast<decltype(t->table)>(utl_calloc(kFirstBuckets, sizeof(*t->table)));
  t->pool = pool_new(rec_size);
  return t;
}

// The array and the pool are reached through t, so t goes last. What the stored pointers refer to
// is not released.
template <class Table>
void table_free(Table* t) {
  if (!t) return;
  utl_free(t->table);
  pool_free(t->pool);
  utl_free(t);
}

// Doubles the bucket array when the records outnumber the buckets; hash
// gives a record's hash.
template <class Table, class Hash>
void table_grow(Table* t, Hash hash) {
  // With 16 buckets the 16th record still fits and the 17th doubles the array. At 2^29 buckets
  // growth stops, which keeps the count within int, and the chains simply get longer.
  if (t->num_recs <= t->num_buckets || t->num_buckets >= (1 << 29)) return;
  int nb = t->num_buckets * 2;
  using Rec = std::remove_pointer_t<std::remove_pointer_t<decltype(t->table)>>;
  auto** fresh = static_cast<Rec**>(utl_calloc(unsigned(nb), sizeof(Rec*)));
  // Chains are moved tail first so that each keeps its newest-first order.
  for (int i = 0; i < t->num_buckets; ++i) {
    // Chain C, B, A with C newest becomes the stack A, B, C. Pushing these onto the new heads one
    // by one gives C, B, A again.
    Rec* stack = nullptr;
    for (Rec* r = t->table[i]; r;) {
      Rec* n = r->next;
      r->next = stack;
      stack = r;
      r = n;
    }
    for (Rec* r = stack; r;) {
      Rec* n = r->next;
      // Doubling exposes one more hash bit, so a record stays at index i or moves to i plus the
      // old count. Hash 21 is in bucket 5 of 16 and in bucket 21 of 32.
      std::uint32_t b = hash(r) & std::uint32_t(nb - 1);
      r->next = fresh[b];
      fresh[b] = r;
      r = n;
    }
  }
  // Just the old array of heads goes. The records belong to the pool and have been relinked in
  // place.
  utl_free(t->table);
  t->table = fresh;
  t->num_buckets = nb;
}

template <class Table>
inline std::uint32_t bucket_of(const Table* t, std::uint32_t h) {
  // The mask works as a remainder because the bucket count is a power of two: hash 37 with 16
  // buckets gives 5.
  return h & std::uint32_t(t->num_buckets - 1);
}

// Links a zeroed record before its key is set. The caller must fill in the key before it calls
// table_grow, which hashes every record again from its fields.
template <class Table, class Rec>
Rec* link_new(Table* t, std::uint32_t h) {
  auto* r = static_cast<Rec*>(pool_take(t->pool));
  std::uint32_t b = bucket_of(t, h);
  r->next = t->table[b];
  t->table[b] = r;
  ++t->num_recs;
  return r;
}

// These functions recompute a hash from a stored record when the table grows. Each must agree with
// the hash its family's insert and retrieve use, or records could not be found after the first
// doubling.
inline std::uint32_t h_ptr(const _HashPtrRec* r) { return mix(std::uint32_t(r->cnt)); }
inline std::uint32_t h_node(const _HashNodeRec* r) { return mix2(r->msh, r->num); }
inline std::uint32_t h_mid3(int m, int a, int b) { return mix2(m, int(mix2(a, b))); }
inline std::uint32_t h_mid(const _HashMidNodeRec* r) { return h_mid3(r->msh, r->nd0, r->nd1); }
inline std::uint32_t h_ev(const _HashEdgeVtsRec* r) { return mix2(r->vt0, r->vt1); }
// The count seeds the hash and the ids are folded in one after another, so the result depends on
// their order. Callers sort the ids first.
inline std::uint32_t h_fv_ids(int n, const int* ids) {
  std::uint32_t h = mix(std::uint32_t(n));
  for (int i = 0; i < n; ++i) h = mix2(int(h), ids[i]);
  return h;
}
inline std::uint32_t h_fv(const _HashFaceVtsRec* r) { return h_fv_ids(r->nvt, r->vts); }
inline std::uint32_t h_fp(const _HashFaceParentRec* r) { return mix(std::uint32_t(r->cnt)); }
inline std::uint32_t h_gc(const _HashGlobalCntRec* r) { return mix(std::uint32_t(r->cnt)); }
inline std::uint32_t h_id(const _HashIDRec* r) { return mix(std::uint32_t(r->id)); }

inline void order(int& a, int& b) {
  if (b < a) {
    int t = a;
    a = b;
    b = t;
  }
}

// Keys at most 4 long: sorts the caller's array in place.
inline void sort_ids(int count, int* ids) {
  // An array of one id or none is already in order, and a null array is left alone.
  if (count > 1 && ids) std::qsort(ids, std::size_t(count), sizeof(int), CompareKey);
}

}  // namespace

// Compares position by position, so two sets match only when both are sorted alike. A count of 0
// gives 1.
int SameVts(int count, const int* a, const int* b) {
  for (int i = 0; i < count; ++i)
    if (a[i] != b[i]) return 0;
  return 1;
}

// ---------------------------------------------------------------------------
// Construction and release

HashPtrTable NewHashPtrTable() { return table_new<_HashPtrTableRec>(sizeof(_HashPtrRec)); }
HashNodeTable NewHashNodeTable() { return table_new<_HashNodeTableRec>(sizeof(_HashNodeRec)); }
HashMidNodeTable NewHashMidNodeTable() {
  return table_new<_HashMidNodeTableRec>(sizeof(_HashMidNodeRec));
}
HashEdgeVtsTable NewHashEdgeVtsTable() {
  return table_new<_HashEdgeVtsTableRec>(sizeof(_HashEdgeVtsRec));
}
HashFaceVtsTable NewHashFaceVtsTable() {
  return table_new<_HashFaceVtsTableRec>(sizeof(_HashFaceVtsRec));
}
HashFaceParentTable NewHashFaceParentTable() {
  return table_new<_HashFaceParentTableRec>(sizeof(_HashFaceParentRec));
}
HashGlobalCntTable NewHashGlobalCntTable() {
  return table_new<_HashGlobalCntTableRec>(sizeof(_HashGlobalCntRec));
}
HashIDTable NewHashIDTable() { return table_new<_HashIDTableRec>(sizeof(_HashIDRec)); }

void HashPtrFree(HashPtrTable t) { table_free(t); }
void HashNodeFree(HashNodeTable t) { table_free(t); }
void HashMidNodeFree(HashMidNodeTable t) { table_free(t); }
void HashEdgeVtsFree(HashEdgeVtsTable t) { table_free(t); }
void HashFaceVtsFree(HashFaceVtsTable t) { table_free(t); }
void HashFaceParentFree(HashFaceParentTable t) { table_free(t); }
void HashGlobalCntFree(HashGlobalCntTable t) { table_free(t); }
void HashIDFree(HashIDTable t) { table_free(t); }

// ---------------------------------------------------------------------------
// Pointer family

int HashPtrInsert(HashPtrTable t, int key, void* ptr) {
  std::uint32_t h = mix(std::uint32_t(key));
  for (_HashPtrRec* r = t->table[bucket_of(t, h)]; r; r = r->next)
    if (r->cnt == key) return -1;
  auto* r = link_new<_HashPtrTableRec, _HashPtrRec>(t, h);
  r->cnt = key;
  r->ptr = ptr;
  // A deletion does not lower cur_num, so an ordinal is not given out twice: after inserting three
  // keys and deleting one, the next key gets 3.
  r->int_num = t->cur_num++;
  table_grow(t, h_ptr);
  // r can still be read here, because growing relinks records without moving them.
  return r->int_num;
}

// A key stored with a null pointer gives the same answer as an absent key.
void* HashPtrRetrieve(HashPtrTable t, int key) {
  if (!t) return nullptr;
  for (_HashPtrRec* r = t->table[bucket_of(t, mix(std::uint32_t(key)))]; r; r = r->next)
    if (r->cnt == key) return r->ptr;
  return nullptr;
}

int HashPtrDelete(HashPtrTable t, int key) {
  if (!t) return 0;
  // link is the address of the pointer that leads to r, either the bucket head or the previous
  // record's next. Removing the first record thus needs no case of its own.
  _HashPtrRec** link = &t->table[bucket_of(t, mix(std::uint32_t(key)))];
  for (_HashPtrRec* r = *link; r; link = &r->next, r = r->next)
    if (r->cnt == key) {
      *link = r->next;  // the record's storage goes with the table
      // num_recs drives the growth test, so it follows the records still linked, while cur_num
      // keeps its value.
      --t->num_recs;
      return 1;
    }
  return 0;
}

// ---------------------------------------------------------------------------
// Node family

int HashNodeInsert(HashNodeTable t, int key1, int key2) {
  std::uint32_t h = mix2(key1, key2);
  for (_HashNodeRec* r = t->table[bucket_of(t, h)]; r; r = r->next)
    if (r->msh == key1 && r->num == key2) return r->int_num;
  auto* r = link_new<_HashNodeTableRec, _HashNodeRec>(t, h);
  r->msh = key1;
  r->num = key2;
  r->int_num = t->cur_num++;
  table_grow(t, h_node);
  return r->int_num;
}

int HashNodeRetrieve(HashNodeTable t, int key1, int key2) {
  if (!t) return -1;
  for (_HashNodeRec* r = t->table[bucket_of(t, mix2(key1, key2))]; r; r = r->next)
    if (r->msh == key1 && r->num == key2) return r->int_num;
  return -1;
}

// ---------------------------------------------------------------------------
// Mid-node family

int HashMidNodeInsert(HashMidNodeTable t, int key1, int a, int b, int value) {
  // Orders the local copies; the caller's variables are not touched. Retrieval does the same, so
  // (7, 9, 4) and (7, 4, 9) both look for 4, 9.
  order(a, b);
  std::uint32_t h = h_mid3(key1, a, b);
  for (_HashMidNodeRec* r = t->table[bucket_of(t, h)]; r; r = r->next)
    if (r->msh == key1 && r->nd0 == a && r->nd1 == b) return r->num;
  auto* r = link_new<_HashMidNodeTableRec, _HashMidNodeRec>(t, h);
  r->msh = key1;
  r->nd0 = a;
  r->nd1 = b;
  r->num = value;
  ++t->cur_num;
  table_grow(t, h_mid);
  return value;
}

// A stored value of -1 cannot be told from an absent key.
int HashMidNodeRetrieve(HashMidNodeTable t, int key1, int a, int b) {
  if (!t) return -1;
  order(a, b);
  for (_HashMidNodeRec* r = t->table[bucket_of(t, h_mid3(key1, a, b))]; r; r = r->next)
    if (r->msh == key1 && r->nd0 == a && r->nd1 == b) return r->num;
  return -1;
}

// ---------------------------------------------------------------------------
// Edge-vertex family

void* HashEdgeVtsInsert(HashEdgeVtsTable t, int vt1, int vt2, void* edge) {
  order(vt1, vt2);
  std::uint32_t h = mix2(vt1, vt2);
  for (_HashEdgeVtsRec* r = t->table[bucket_of(t, h)]; r; r = r->next)
    if (r->vt0 == vt1 && r->vt1 == vt2) return r->et;
  auto* r = link_new<_HashEdgeVtsTableRec, _HashEdgeVtsRec>(t, h);
  r->vt0 = vt1;
  r->vt1 = vt2;
  r->et = edge;
  ++t->cur_num;
  table_grow(t, h_ev);
  return edge;
}

void* HashEdgeVtsRetrieve(HashEdgeVtsTable t, int vt1, int vt2) {
  if (!t) return nullptr;
  order(vt1, vt2);
  for (_HashEdgeVtsRec* r = t->table[bucket_of(t, mix2(vt1, vt2))]; r; r = r->next)
    if (r->vt0 == vt1 && r->vt1 == vt2) return r->et;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Face-vertex family

void* HashFaceVtsInsert(HashFaceVtsTable t, int count, int* ids, void* face) {
  if (count < 0) count = 0;
  // A record has room for 4 ids. With a larger count just the first four are sorted, hashed and
  // compared.
  if (count > 4) count = 4;
  sort_ids(count, ids);
  std::uint32_t h = h_fv_ids(count, ids);
  for (_HashFaceVtsRec* r = t->table[bucket_of(t, h)]; r; r = r->next)
    if (r->nvt == count && SameVts(count, r->vts, ids)) return r->ft;
  auto* r = link_new<_HashFaceVtsTableRec, _HashFaceVtsRec>(t, h);
  r->nvt = count;
  for (int i = 0; i < count; ++i) r->vts[i] = ids[i];
  r->ft = face;
  ++t->cur_num;
  table_grow(t, h_fv);
  return face;
}

void* HashFaceVtsRetrieve(HashFaceVtsTable t, int count, int* ids) {
  if (count < 0) count = 0;
  if (count > 4) count = 4;
  sort_ids(count, ids);
  // The test comes after the sort, so the caller's ids end up ascending even when there is no
  // table.
  if (!t) return nullptr;
  for (_HashFaceVtsRec* r = t->table[bucket_of(t, h_fv_ids(count, ids))]; r; r = r->next)
    if (r->nvt == count && SameVts(count, r->vts, ids)) return r->ft;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Face-parent and global-count families (integer to integer)

namespace {

// The first index stored under a key wins. A repeated key returns that index and leaves cur_num
// unchanged.
template <class Table, class Rec, class Hash>
int int_insert(Table* t, int key, int index, Hash hash) {
  std::uint32_t h = mix(std::uint32_t(key));
  for (Rec* r = t->table[bucket_of(t, h)]; r; r = r->next)
    if (r->cnt == key) return r->index;
  auto* r = link_new<Table, Rec>(t, h);
  r->cnt = key;
  r->index = index;
  ++t->cur_num;
  table_grow(t, hash);
  return index;
}

template <class Table, class Rec>
int int_retrieve(Table* t, int key) {
  if (!t) return -1;
  for (Rec* r = t->table[bucket_of(t, mix(std::uint32_t(key)))]; r; r = r->next)
    if (r->cnt == key) return r->index;
  return -1;
}

}  // namespace

int HashFaceParentInsert(HashFaceParentTable t, int key, int index) {
  return int_insert<_HashFaceParentTableRec, _HashFaceParentRec>(t, key, index, h_fp);
}
int HashFaceParentRetrieve(HashFaceParentTable t, int key) {
  return int_retrieve<_HashFaceParentTableRec, _HashFaceParentRec>(t, key);
}
int HashGlobalCntInsert(HashGlobalCntTable t, int key, int index) {
  return int_insert<_HashGlobalCntTableRec, _HashGlobalCntRec>(t, key, index, h_gc);
}
int HashGlobalCntRetrieve(HashGlobalCntTable t, int key) {
  return int_retrieve<_HashGlobalCntTableRec, _HashGlobalCntRec>(t, key);
}

// ---------------------------------------------------------------------------
// Id family

int HashIDInsert(HashIDTable t, int id) {
  std::uint32_t h = mix(std::uint32_t(id));
  for (_HashIDRec* r = t->table[bucket_of(t, h)]; r; r = r->next)
    if (r->id == id) return id;
  auto* r = link_new<_HashIDTableRec, _HashIDRec>(t, h);
  r->id = id;
  ++t->cur_num;
  table_grow(t, h_id);
  return id;
}

namespace {

// Finds the head of the first non-empty bucket from start on. When there is none it sets the
// record to null and leaves the bucket number as it was.
int id_from_bucket(HashIDTable t, int start, _HashIDRec** rec, int* bucket) {
  for (int b = start; b < t->num_buckets; ++b)
    if (t->table[b]) {
      *rec = t->table[b];
      *bucket = b;
      return 1;
    }
  *rec = nullptr;
  return 0;
}

}  // namespace

int HashIDFirst(HashIDTable t, _HashIDRec** rec, int* bucket) {
  if (!t) return 0;
  return id_from_bucket(t, 0, rec, bucket);
}

int HashIDNext(HashIDTable t, _HashIDRec** rec, int* bucket) {
  // A finished walk has a null record, so further calls keep giving 0. Do not insert during a
  // walk: growth moves records to other buckets, and the saved bucket number would no longer fit.
  if (!t || !*rec) return 0;
  if ((*rec)->next) {
    *rec = (*rec)->next;
    return 1;
  }
  return id_from_bucket(t, *bucket + 1, rec, bucket);
}
