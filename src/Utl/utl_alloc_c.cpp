// utl_ allocations served by the C library allocator, so that the address
// sanitizer sees every block (test builds with KALV_UTL_C_ALLOC).
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Utl/utl_echo.h"
#include "Utl/utl_heap.h"
#include "Utl/utl_mem.h"

namespace {

// The block size is kept in front of the payload so that realloc can zero
// the grown part, as the heap does.
struct alignas(16) CHead {
  std::size_t size;
};

}  // namespace

void* utl_malloc(unsigned size) {
  auto* h = static_cast<CHead*>(std::calloc(1, sizeof(CHead) + size));
  if (!h) utl_out_of_memory();
  h->size = size;
  return h + 1;
}

void* utl_calloc(unsigned n, unsigned size) {
  std::uint64_t total = static_cast<std::uint64_t>(n) * size;
  if (total > UINT_MAX) utl_out_of_memory();
  return utl_malloc(static_cast<unsigned>(total));
}

void* utl_realloc(void* address, unsigned size) {
  if (!address) return utl_malloc(size);
  CHead* h = static_cast<CHead*>(address) - 1;
  if (h->size >= size) return address;
  std::size_t old = h->size;
  auto* n = static_cast<CHead*>(std::realloc(h, sizeof(CHead) + size));
  if (!n) utl_out_of_memory();
  std::memset(reinterpret_cast<char*>(n + 1) + old, 0, size - old);
  n->size = size;
  return n + 1;
}

void utl_free(void* address) {
  if (!address) {
    utl_echo("Attempted to free null address, no freeing done.\n");
    return;
  }
  std::free(static_cast<CHead*>(address) - 1);
}
