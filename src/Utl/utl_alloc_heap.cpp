// utl_ allocations served by the program's boundary-tag heap.
#include "Utl/utl_heap.h"
#include "Utl/utl_mem.h"

// All four functions pass the heap that utl_heap_global() returns, so a block obtained here must
// be resized and freed through this same set.
void* utl_malloc(unsigned size) { return utl_heap_malloc(utl_heap_global(), size); }

void* utl_calloc(unsigned n, unsigned size) { return utl_heap_calloc(utl_heap_global(), n, size); }

void* utl_realloc(void* address, unsigned size) {
  return utl_heap_realloc(utl_heap_global(), address, size);
}

void utl_free(void* address) { utl_heap_free(utl_heap_global(), address); }
