#pragma once
// Chained text tables whose nodes and text copies are carved from a private
// pool of large blocks, released only as a whole. A table starts with 1024
// buckets and doubles them when it holds twice as many nodes as buckets
// (nodes of one name keep their order), so a lookup stays short however
// many names a model has. A model
// keeps one as its name table (names to object handles); the string-code
// table of gobj.h keeps one for the whole run.
#include <cstddef>

#include "Odcp/odc.h"

enum { QEM_HASH_BUCKETS = 1024, QEM_HASH_BLOCK = 8180 };

typedef struct _QemHashNode {
  struct _QemHashNode* next;  // next node of the same bucket
  int sig;                    // hash of the name
  OdcObject object;           // the value stored under the name
  char* name;                 // pool copy of the name, terminator included
} QemHashNode;

typedef struct _QemHashTable {
  QemHashNode** nodeTable;            // num_buckets bucket heads
  void* tableList;                    // newest pool block; each block links the one before
  std::size_t neverFreeTableSize;     // bytes left in the current block
  char* neverFreeTable;               // next free byte of the current block
  unsigned num_buckets;               // a power of two, QEM_HASH_BUCKETS at first
  unsigned num_nodes;
} QemHashTable;

// The hash of a text: 27 * running value + each byte as a signed char,
// with 32-bit wrap-around. The bucket is the hash AND (buckets - 1).
int QemHashSignature(const char* name);
// The node of name, or null.
QemHashNode* QemHashFind(const QemHashTable* table, const char* name);
// A new node for name (not looked up first) at the head of its bucket.
QemHashNode* QemHashEnter(QemHashTable* table, const char* name, OdcObject object);

QemHashTable* NewHashTbl();
// Enters or replaces name -> object; a null name does nothing.
void HashObject(QemHashTable* table, const char* name, OdcObject object);
// The object stored under name while it is still a live geometric object of
// that name; 0 otherwise (and for a null name).
OdcObject FetchObject(QemHashTable* table, const char* name);
void FreeHashTbl(QemHashTable* table);
// length bytes (raised to a multiple of 8) of the table's pool.
void* PermAlloc(QemHashTable* table, std::size_t length);
void PermFree(QemHashTable* table);
void ByteCopy(const void* src, void* dst, std::size_t len);
