#pragma once
// Internal state of the object system: the object table, the selector
// interning tables, the method cache and the permanent memory.
#include "Odcp/odc.h"

typedef struct _OdcOTBEntry {
  union {
    void* object;        // slot in use: the object
    std::uintptr_t next;  // free slot: the next free slot, 0 ends the chain
  };
  OdcBool free;  // 1 for a free slot
} OdcOTBEntry;

enum { ODC_OTB_GROWTH = 500, ODC_CACHE_SIZE = 256, ODC_BUCKETS = 1024, ODC_SCODE_GROWTH = 600,
       ODC_PERM_PIECE = 8180 };

extern OdcOTBEntry* objTable;
extern unsigned alloc_OTB;        // slots allocated
extern unsigned first_free_slot;  // head of the free chain, 0 when none

typedef struct _CacheEntry {
  OdcClassRec* class_;  // class the search started at
  OdcScode scode;
  OdcMethod method;
} CacheEntry;

extern CacheEntry* method_cache;  // ODC_CACHE_SIZE entries, direct-mapped

typedef struct _NodeRec {
  struct _NodeRec* next;
  unsigned sig;  // hash of the text
  OdcScode scode;
  char* name;  // permanent copy
} NodeRec;

extern NodeRec* nodeTable[ODC_BUCKETS];
extern const char** scodeToStringTable;  // code -> text
extern unsigned maxScodes;               // capacity of scodeToStringTable
extern OdcScode nextScode;               // next code to give, from 1

extern char* neverFreeTable;          // current piece of permanent memory
extern unsigned neverFreeTableSize;  // bytes left in it

void OdcInitObjectTable();
OdcObject OdcAddToOTB(void* object);
void OdcRemoveFromOTB(OdcObject handle);
void OdcInitializeClass(OdcClassRec* class_);
void OdcCompileSelectorTable(OdcClassRec* class_);
void OdcCompInstanceDesc(OdcClassRec* class_);
void OdcInitializeObject();
void OdcAllocMoreScodeToStringTable();
// The first method for code along the chain from start, without the cache;
// null when none.
OdcMethod OdcFindMethod(OdcClassRec* start, OdcScode code);
// The cache slot of a search that starts at class_ for code.
unsigned OdcCacheSlot(const OdcClassRec* class_, OdcScode code);
// Writes text and a newline on standard error and aborts.
[[noreturn]] void OdcFatal(const char* text);
