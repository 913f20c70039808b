#pragma once
// Blocks from the C library's allocator, for the few structures that live
// outside the program heap (argument lists, directory file lists, large
// search structures). All end the program with a message when memory runs
// out; none returns null.
#include <cstddef>

void* utl_c_realloc(void* address, std::size_t size);
char* utl_c_strdup(const char* text);

// The size of a huge page, and so the least block worth placing on them.
constexpr std::size_t kUtlHugePage = std::size_t{1} << 21;

// A block for a large structure read at scattered places. It starts on a
// multiple of align (a power of two; smaller ones mean the C allocator's
// own). One of huge_from bytes or more starts on a huge-page boundary instead,
// and the system is asked to back it with huge pages before it is first
// touched: a scattered read then finds its address with far fewer
// page-table walks. The contents are not cleared. utl_c_block_free takes
// what utl_c_block_alloc gave (or null).
void* utl_c_block_alloc(std::size_t bytes, std::size_t align, std::size_t huge_from);
void utl_c_block_free(void* block);

// The same blocks for a std::vector of T, aligned for T and at least Align.
template <class T, std::size_t HugeFrom, std::size_t Align = 0>
struct UtlBlockAlloc {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = UtlBlockAlloc<U, HugeFrom, Align>;
  };
  UtlBlockAlloc() = default;
  template <class U>
  UtlBlockAlloc(const UtlBlockAlloc<U, HugeFrom, Align>&) {}
  T* allocate(std::size_t n) {
    const std::size_t align = Align > alignof(T) ? Align : alignof(T);
    return static_cast<T*>(utl_c_block_alloc(n * sizeof(T), align, HugeFrom));
  }
  void deallocate(T* p, std::size_t) { utl_c_block_free(p); }
  friend bool operator==(const UtlBlockAlloc&, const UtlBlockAlloc&) { return true; }
};

// Asks for every cache line holding any of the n bytes from p, without
// waiting for them. The loop has a fixed count for a fixed n, so that a
// record's lines are asked for by straight-line code. Always inlined: GCC
// takes a function that does nothing but prefetch for one without effect
// and drops the calls to it, and with them the hints.
[[gnu::always_inline]] inline void UtlPrefetchBytes(const void* p, std::size_t n) {
  if (n == 0) return;
  const char* at = static_cast<const char*>(p);
  for (std::size_t off = 0; off < n; off += 64) __builtin_prefetch(at + off);
  __builtin_prefetch(at + n - 1);
}
