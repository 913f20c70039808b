// C-library blocks that never come back null.
#include "Utl/utl_clib.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#include "Utl/utl_echo.h"

void* utl_c_realloc(void* address, std::size_t size) {
  // A size of 0 becomes 1, since realloc may return null or free the block for 0.
  void* p = std::realloc(address, size ? size : 1);
  if (!p) {
    utl_echo("Cannot allocate more memory.\n");
    std::exit(1);
  }
  return p;
}

char* utl_c_strdup(const char* text) {
  std::size_t n = std::strlen(text) + 1;
  return static_cast<char*>(std::memcpy(utl_c_realloc(nullptr, n), text, n));
}

// The address the C allocator gave sits just below the block.
void* utl_c_block_alloc(std::size_t bytes, std::size_t align, std::size_t huge_from) {
  if (bytes >= huge_from) align = kUtlHugePage;
  if (align < alignof(std::max_align_t)) align = alignof(std::max_align_t);
  const std::size_t room = bytes + sizeof(void*) + align;
  char* raw = static_cast<char*>(utl_c_realloc(nullptr, room));
  // Skips room for the saved pointer, then rounds up: with 8-byte pointers, raw 1008 and align 64
  // give 1079 & ~63 = 1024.
  const auto at = (reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*) + align - 1) & ~(align - 1);
  char* block = reinterpret_cast<char*>(at);
  std::memcpy(block - sizeof(void*), &raw, sizeof raw);
  // Counts whole huge pages up to the allocation's end, padding included, so the advice stays
  // inside it; with none, madvise is skipped.
  const std::size_t whole = std::size_t(raw + room - block) & ~(kUtlHugePage - 1);
  if (align == kUtlHugePage && whole > 0) madvise(block, whole, MADV_HUGEPAGE);
  return block;
}

void utl_c_block_free(void* block) {
  if (!block) return;
  void* raw;
  // The block lies above what realloc returned, and free accepts only that saved address.
  std::memcpy(&raw, static_cast<char*>(block) - sizeof(void*), sizeof raw);
  std::free(raw);
}
