#pragma once
// Chained hash tables of the finite-element export. Eight families map
// integer keys (entity ids, mesh numbers, local node numbers, sets of
// vertex ids) to pointers or integers while the FE data are built and
// used. Every table grows: its bucket array doubles when the records
// outnumber the buckets, so lookups stay short at any size. Keys are
// compared exactly; records are never removed in normal use.
//
// cur_num is, for the pointer and node families, the ordinal the next new
// key receives (0, 1, 2, ... in insertion order); for the other families
// it counts the records inserted.

#include "Utl/utl_compare.h"  // CompareKey

struct _HashPool;  // record storage of one table, released with it

// ---------------------------------------------------------------------------
// Chain records

struct _HashPtrRec {
  int cnt;        // key
  void* ptr;      // value
  int int_num;    // insertion ordinal
  _HashPtrRec* next;
};

struct _HashNodeRec {
  int msh;        // key 1
  int num;        // key 2
  int int_num;    // value: insertion ordinal
  _HashNodeRec* next;
};

struct _HashMidNodeRec {
  int msh;        // key 1
  int nd0;        // smaller of keys 2 and 3
  int nd1;        // larger
  int num;        // value
  _HashMidNodeRec* next;
};

struct _HashEdgeVtsRec {
  int vt0;        // smaller vertex id
  int vt1;        // larger
  void* et;       // value: a mesh edge
  _HashEdgeVtsRec* next;
};

struct _HashFaceVtsRec {
  int nvt;        // number of ids, at most 4
  int vts[4];     // the ids, ascending
  void* ft;       // value: a mesh face
  _HashFaceVtsRec* next;
};

struct _HashFaceParentRec {
  int cnt;        // key
  int index;      // value
  _HashFaceParentRec* next;
};

struct _HashGlobalCntRec {
  int cnt;        // key
  int index;      // value
  _HashGlobalCntRec* next;
};

struct _HashIDRec {
  int id;         // key
  _HashIDRec* next;
};

// ---------------------------------------------------------------------------
// Tables: the count, then the bucket array (num_buckets chain heads, a
// power of two) and the number of records stored in it.

#define GBL_FEM_HASH_TABLE(Table, Rec) \
  struct Table {                       \
    int cur_num;                       \
    int num_buckets;                   \
    int num_recs;                      \
    Rec** table;                       \
    _HashPool* pool;                   \
  }

GBL_FEM_HASH_TABLE(_HashPtrTableRec, _HashPtrRec);
GBL_FEM_HASH_TABLE(_HashNodeTableRec, _HashNodeRec);
GBL_FEM_HASH_TABLE(_HashMidNodeTableRec, _HashMidNodeRec);
GBL_FEM_HASH_TABLE(_HashEdgeVtsTableRec, _HashEdgeVtsRec);
GBL_FEM_HASH_TABLE(_HashFaceVtsTableRec, _HashFaceVtsRec);
GBL_FEM_HASH_TABLE(_HashFaceParentTableRec, _HashFaceParentRec);
GBL_FEM_HASH_TABLE(_HashGlobalCntTableRec, _HashGlobalCntRec);
GBL_FEM_HASH_TABLE(_HashIDTableRec, _HashIDRec);
#undef GBL_FEM_HASH_TABLE

typedef _HashPtrTableRec* HashPtrTable;
typedef _HashNodeTableRec* HashNodeTable;
typedef _HashMidNodeTableRec* HashMidNodeTable;
typedef _HashEdgeVtsTableRec* HashEdgeVtsTable;
typedef _HashFaceVtsTableRec* HashFaceVtsTable;
typedef _HashFaceParentTableRec* HashFaceParentTable;
typedef _HashGlobalCntTableRec* HashGlobalCntTable;
typedef _HashIDTableRec* HashIDTable;

// ---------------------------------------------------------------------------
// Construction and release. A constructor returns a new empty table; a
// release frees every record and the table, and ignores a null table.

HashPtrTable NewHashPtrTable();
HashNodeTable NewHashNodeTable();
HashMidNodeTable NewHashMidNodeTable();
HashEdgeVtsTable NewHashEdgeVtsTable();
HashFaceVtsTable NewHashFaceVtsTable();
HashFaceParentTable NewHashFaceParentTable();
HashGlobalCntTable NewHashGlobalCntTable();
HashIDTable NewHashIDTable();

void HashPtrFree(HashPtrTable table);
void HashNodeFree(HashNodeTable table);
void HashMidNodeFree(HashMidNodeTable table);
void HashEdgeVtsFree(HashEdgeVtsTable table);
void HashFaceVtsFree(HashFaceVtsTable table);
void HashFaceParentFree(HashFaceParentTable table);
void HashGlobalCntFree(HashGlobalCntTable table);
void HashIDFree(HashIDTable table);

// ---------------------------------------------------------------------------
// Insert and retrieve.

// The new record's ordinal; -1 when the key is present (nothing stored,
// the first pointer stays).
int HashPtrInsert(HashPtrTable table, int key, void* ptr);
// The pointer stored under the key, or null.
void* HashPtrRetrieve(HashPtrTable table, int key);
// Unlinks the record with the key: 1, or 0 when the key is absent. The
// count is not changed.
int HashPtrDelete(HashPtrTable table, int key);

// The ordinal of the pair: the existing one when present, else a new one.
int HashNodeInsert(HashNodeTable table, int key1, int key2);
// The ordinal of the pair, or -1.
int HashNodeRetrieve(HashNodeTable table, int key1, int key2);

// (key1, a, b) matches in either order of a and b. Returns the stored
// value: the existing one when present (the new value is ignored).
int HashMidNodeInsert(HashMidNodeTable table, int key1, int a, int b, int value);
// The value, or -1.
int HashMidNodeRetrieve(HashMidNodeTable table, int key1, int a, int b);

// The pair matches in either order. Returns the stored edge.
void* HashEdgeVtsInsert(HashEdgeVtsTable table, int vt1, int vt2, void* edge);
// The edge, or null.
void* HashEdgeVtsRetrieve(HashEdgeVtsTable table, int vt1, int vt2);

// count ids (3 or 4). The caller's array is sorted ascending in place
// before it is compared or stored. Returns the stored face.
void* HashFaceVtsInsert(HashFaceVtsTable table, int count, int* ids, void* face);
// The face stored under the same count and ids, or null; sorts ids too.
void* HashFaceVtsRetrieve(HashFaceVtsTable table, int count, int* ids);

// The stored index: the existing one when the key is present.
int HashFaceParentInsert(HashFaceParentTable table, int key, int index);
// The index, or -1.
int HashFaceParentRetrieve(HashFaceParentTable table, int key);

// The stored index: the existing one when the key is present.
int HashGlobalCntInsert(HashGlobalCntTable table, int key, int index);
// The index, or -1.
int HashGlobalCntRetrieve(HashGlobalCntTable table, int key);

// The id (present or new).
int HashIDInsert(HashIDTable table, int id);
// A walk over the set: HashIDFirst gives 1 with the first record and its
// bucket, or 0 when the table is null or empty; HashIDNext steps to the
// next record (along the chain, then to the next non-empty bucket) and
// gives 1, or 0 at the end.
int HashIDFirst(HashIDTable table, _HashIDRec** rec, int* bucket);
int HashIDNext(HashIDTable table, _HashIDRec** rec, int* bucket);

// 1 when the first count ids of a and b are equal element by element.
int SameVts(int count, const int* a, const int* b);
