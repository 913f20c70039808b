#pragma once
// The boundary-tag heap behind utl_malloc and friends.
//
// A heap obtains large regions from the C library, never gives them back
// during the run, and manages them as tagged chunks on one circular free
// list with a roving start point. The free list is kept as a balanced tree
// in list order whose nodes know the largest chunk below them, so that the
// search for the first chunk at or after the rover that fits takes
// logarithmic time however many small chunks stand in the way (the chunk
// being cut from tells its node its new size only when a search needs it). The program uses one heap
// (utl_heap_global); utl_alloc_heap.cpp sends utl_malloc etc. to it. Tests
// and tools may run private heaps of their own: a zero-initialised UtlHeap
// is an empty heap, and utl_heap_release gives its regions back.
#include <cstddef>

// Tag words at both ends of every chunk.
enum { UTL_TAG_USED = 202020, UTL_TAG_FREE = 303030, UTL_TAG_REGION = 404040 };

enum : unsigned {
  UTL_FIRST_REGION = 20000000u,  // bytes of the first region
  UTL_MIN_CHUNK = 32u,           // room for the free-list links and the trailer
  UTL_MIN_SPLIT = 48u,           // a free chunk is split only if this much stays
};

typedef void* (*UtlRegionAlloc)(std::size_t size);

struct UtlHeapRegion {
  void* base;
  std::size_t size;
};

struct UtlFreeIndex;  // the free list's tree, private to the heap

struct UtlHeap {
  void* list_start;             // the rover: a free chunk, or null when none is
  unsigned tot_mem;             // megabytes obtained from the C library so far
  unsigned char initialized;    // the first region has been obtained
  UtlRegionAlloc region_alloc;  // where regions come from; null: std::malloc
  UtlHeapRegion* regions;       // every region obtained, oldest first
  unsigned n_regions;
  unsigned max_regions;
  UtlFreeIndex* index;          // the free list; null until the first region
};

// The program's heap.
UtlHeap* utl_heap_global();

void* utl_heap_malloc(UtlHeap* heap, unsigned size);
void* utl_heap_calloc(UtlHeap* heap, unsigned n, unsigned size);
void* utl_heap_realloc(UtlHeap* heap, void* address, unsigned size);
void utl_heap_free(UtlHeap* heap, void* address);

// Prints that no more memory can be had and ends the program with status 1.
[[noreturn]] void utl_out_of_memory();

// The chunk size (header and trailer included) that a request of size bytes
// gets, or 0 when no chunk can be that large.
unsigned utl_heap_request_chunk(unsigned size);

// Inspection. utl_heap_chunk_size: size of the chunk of a block handed out.
// utl_heap_free_chunks: walks the free list from the rover and stores the
// chunk sizes in order (at most max of them); returns the list length.
// utl_heap_check: walks every region chunk by chunk and verifies the tags,
// the trailers, that no two free chunks are neighbours and that the free
// list holds exactly the free chunks; returns 1 when all holds, else 0.
unsigned utl_heap_chunk_size(const void* address);
unsigned utl_heap_free_chunks(const UtlHeap* heap, unsigned* sizes, unsigned max);
int utl_heap_check(const UtlHeap* heap);

// Gives every region of a private heap back to the C library and leaves the
// heap empty (regions from a region_alloc of the caller's are only
// forgotten). Every block of the heap becomes invalid, so this is not for
// the program's heap while blocks are in use.
void utl_heap_release(UtlHeap* heap);
