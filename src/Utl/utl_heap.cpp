// Boundary-tag heap: large regions from the C library, carved into chunks
// that carry a tag word at both ends, with one circular doubly linked list
// of free chunks and a roving start point for the first-fit search.
//
// Region:  [404040 marker, 8 bytes] [chunk] [chunk] ... [404040 marker, 8 bytes]
// Chunk:   [BlockHead {tag, size}] payload ... [BlockTail {tag, top}]
// A free chunk keeps its list links in the first payload bytes
// (FreeBlockHead). The trailer's top is the distance back from the trailer
// to the chunk's header, so that the trailer stays 8 bytes wide and a chunk
// needs at least 32 bytes on every platform.
#include "Utl/utl_heap.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Utl/utl_echo.h"

namespace {

struct BlockHead {
  int tag;
  unsigned size;  // bytes of the whole chunk, header and trailer included
};

struct FreeBlockHead {
  int tag;
  unsigned size;
  FreeBlockHead* next;
  FreeBlockHead* last;
};

struct BlockTail {
  int tag;
  unsigned top;  // bytes from the chunk's header to this trailer
};

static_assert(sizeof(BlockHead) == 8 && sizeof(BlockTail) == 8);
static_assert(sizeof(FreeBlockHead) + sizeof(BlockTail) <= UTL_MIN_CHUNK);

constexpr unsigned kHead = sizeof(BlockHead);
constexpr unsigned kTail = sizeof(BlockTail);
constexpr std::size_t kMB = 1000000;
// Largest chunk a region can hold while a chunk size still fits in unsigned.
constexpr std::uint64_t kMaxChunk = UINT_MAX - 2 * kMB;

UtlHeap g_heap;

char* bytes(void* p) { return static_cast<char*>(p); }

BlockTail* tail_of(void* head, unsigned size) {
  return reinterpret_cast<BlockTail*>(bytes(head) + size - kTail);
}

void set_tail(void* head, unsigned size, int tag) {
  BlockTail* tail = tail_of(head, size);
  tail->tag = tag;
  tail->top = size - kTail;
}

[[noreturn]] void first_region_refused() {
  utl_echo("Cannot allocate initial default memory.\n");
  std::exit(1);
}

[[noreturn]] void illegal_block() {
  utl_echo("attempt to free an illegal block \n");
  std::fflush(nullptr);
  std::abort();
}

// Links a free chunk in just before the rover and makes it the rover.
void link_at_rover(UtlHeap* heap, FreeBlockHead* f) {
  auto* start = static_cast<FreeBlockHead*>(heap->list_start);
  if (!start) {
    f->next = f->last = f;
  } else {
    f->next = start;
    f->last = start->last;
    start->last->next = f;
    start->last = f;
  }
  heap->list_start = f;
}

void unlink(FreeBlockHead* f) {
  f->last->next = f->next;
  f->next->last = f->last;
}

// Asks the C library for a region; remembers it for utl_heap_release.
void* obtain_region(UtlHeap* heap, std::size_t size) {
  if (heap->n_regions == heap->max_regions) {
    unsigned max = heap->max_regions ? 2 * heap->max_regions : 8;
    auto* grown =
        static_cast<UtlHeapRegion*>(std::realloc(heap->regions, max * sizeof(UtlHeapRegion)));
    if (!grown) return nullptr;
    heap->regions = grown;
    heap->max_regions = max;
  }
  void* region = heap->region_alloc ? heap->region_alloc(size) : std::malloc(size);
  if (region) heap->regions[heap->n_regions++] = {region, size};
  return region;
}

// Lays out a fresh region as one free chunk between its two markers and
// puts that chunk at the rover.
void block_initialize(UtlHeap* heap, std::size_t size, void* region) {
  auto* low = static_cast<BlockHead*>(region);
  auto* high = reinterpret_cast<BlockHead*>(bytes(region) + size - kHead);
  *low = {UTL_TAG_REGION, 0};
  *high = {UTL_TAG_REGION, 0};
  auto* f = reinterpret_cast<FreeBlockHead*>(bytes(region) + kHead);
  f->tag = UTL_TAG_FREE;
  f->size = static_cast<unsigned>(size - 2 * kHead);
  set_tail(f, f->size, UTL_TAG_FREE);
  link_at_rover(heap, f);
}

void get_file(UtlHeap* heap) {
  void* region = obtain_region(heap, UTL_FIRST_REGION);
  if (!region) first_region_refused();
  heap->tot_mem += UTL_FIRST_REGION / kMB;
  block_initialize(heap, UTL_FIRST_REGION, region);
  utl_echo(" Initializing first block in utl_mm, size =%d MB\n",
           static_cast<int>(UTL_FIRST_REGION / kMB));
}

// A further region of whole megabytes that holds a chunk of t bytes.
void get_more(UtlHeap* heap, unsigned t) {
  std::size_t size = (static_cast<std::size_t>(t) + 24) / kMB * kMB + kMB;
  void* region = obtain_region(heap, size);
  if (!region) utl_out_of_memory();
  heap->tot_mem += static_cast<unsigned>(size / kMB);
  block_initialize(heap, size, region);
  utl_echo(" New block initialized, size =%d MB; Total memory =%d MB\n",
           static_cast<int>(size / kMB), static_cast<int>(heap->tot_mem));
}

// The header of a block handed out; an address whose header is not tagged
// as in use ends the program.
BlockHead* used_head(void* address) {
  auto* head = reinterpret_cast<BlockHead*>(bytes(address) - kHead);
  if (head->tag != UTL_TAG_USED) illegal_block();
  return head;
}

}  // namespace

UtlHeap* utl_heap_global() { return &g_heap; }

void utl_out_of_memory() {
  utl_echo("Cannot allocate more memory.\n");
  utl_echo("Quit other processes and/or increase datasize limit.\n");
  std::exit(1);
}

unsigned utl_heap_request_chunk(unsigned size) {
  std::uint64_t t = (static_cast<std::uint64_t>(size) + 7) / 8 * 8 + kHead + kTail;
  if (t < UTL_MIN_CHUNK) t = UTL_MIN_CHUNK;
  return t > kMaxChunk ? 0 : static_cast<unsigned>(t);
}

void* utl_heap_malloc(UtlHeap* heap, unsigned size) {
  unsigned t = utl_heap_request_chunk(size);
  if (!heap->initialized) {
    get_file(heap);
    heap->initialized = 1;
  }
  if (!t) utl_out_of_memory();
  if (!heap->list_start) get_more(heap, t);
  for (;;) {
    auto* start = static_cast<FreeBlockHead*>(heap->list_start);
    FreeBlockHead* f = start;
    do {
      if (f->size >= t) {
        char* chunk;
        if (f->size - t < UTL_MIN_SPLIT) {
          // Hand out the whole chunk.
          heap->list_start = f->next == f ? nullptr : f->next;
          unlink(f);
          f->tag = UTL_TAG_USED;
          tail_of(f, f->size)->tag = UTL_TAG_USED;
          chunk = bytes(f);
        } else {
          // Cut the new chunk from the high end; the rest stays in place.
          f->size -= t;
          set_tail(f, f->size, UTL_TAG_FREE);
          chunk = bytes(f) + f->size;
          *reinterpret_cast<BlockHead*>(chunk) = {UTL_TAG_USED, t};
          set_tail(chunk, t, UTL_TAG_USED);
        }
        // The whole payload is cleared, so a block that later grows in
        // place reads zero in its new bytes too.
        unsigned chunk_size = reinterpret_cast<BlockHead*>(chunk)->size;
        std::memset(chunk + kHead, 0, chunk_size - kHead - kTail);
        return chunk + kHead;
      }
      f = f->next;
    } while (f != start);
    // Nothing fits: the new region's chunk becomes the rover and fits.
    get_more(heap, t);
  }
}

void* utl_heap_calloc(UtlHeap* heap, unsigned n, unsigned size) {
  std::uint64_t total = static_cast<std::uint64_t>(n) * size;
  if (total > UINT_MAX) utl_out_of_memory();
  return utl_heap_malloc(heap, static_cast<unsigned>(total));
}

void* utl_heap_realloc(UtlHeap* heap, void* address, unsigned size) {
  if (!address) return utl_heap_malloc(heap, size);
  BlockHead* head = used_head(address);
  unsigned t = utl_heap_request_chunk(size);
  if (!t) utl_out_of_memory();
  if (head->size >= t) return address;
  void* moved = utl_heap_malloc(heap, size);
  std::memcpy(moved, address, head->size - kHead - kTail);
  utl_heap_free(heap, address);
  return moved;
}

void utl_heap_free(UtlHeap* heap, void* address) {
  if (!address) {
    utl_echo("Attempted to free null address, no freeing done.\n");
    return;
  }
  BlockHead* head = used_head(address);
  FreeBlockHead* cur;
  // Lower neighbour: a region marker or the trailer of the chunk below.
  auto* below = reinterpret_cast<BlockTail*>(bytes(head) - kTail);
  if (below->tag == UTL_TAG_FREE) {
    cur = reinterpret_cast<FreeBlockHead*>(bytes(below) - below->top);
    cur->size += head->size;
    set_tail(cur, cur->size, UTL_TAG_FREE);
    heap->list_start = cur;
  } else {
    cur = reinterpret_cast<FreeBlockHead*>(head);
    cur->tag = UTL_TAG_FREE;
    set_tail(cur, cur->size, UTL_TAG_FREE);
    link_at_rover(heap, cur);
  }
  // Upper neighbour: a region marker or a chunk.
  auto* above = reinterpret_cast<FreeBlockHead*>(bytes(cur) + cur->size);
  if (above->tag == UTL_TAG_FREE) {
    unlink(above);
    cur->size += above->size;
    set_tail(cur, cur->size, UTL_TAG_FREE);
    heap->list_start = cur;
  }
}

unsigned utl_heap_chunk_size(const void* address) {
  return reinterpret_cast<const BlockHead*>(static_cast<const char*>(address) - kHead)->size;
}

unsigned utl_heap_free_chunks(const UtlHeap* heap, unsigned* sizes, unsigned max) {
  auto* start = static_cast<const FreeBlockHead*>(heap->list_start);
  if (!start) return 0;
  unsigned n = 0;
  const FreeBlockHead* f = start;
  do {
    if (n < max) sizes[n] = f->size;
    ++n;
    f = f->next;
  } while (f != start);
  return n;
}

int utl_heap_check(const UtlHeap* heap) {
  unsigned free_in_regions = 0;
  for (unsigned r = 0; r < heap->n_regions; ++r) {
    char* base = bytes(heap->regions[r].base);
    char* end = base + heap->regions[r].size - kHead;
    if (reinterpret_cast<BlockHead*>(base)->tag != UTL_TAG_REGION) return 0;
    char* p = base + kHead;
    bool last_free = false;
    while (p < end) {
      auto* head = reinterpret_cast<BlockHead*>(p);
      if (head->tag != UTL_TAG_USED && head->tag != UTL_TAG_FREE) return 0;
      if (head->size < UTL_MIN_CHUNK || head->size % 8 ||
          static_cast<std::ptrdiff_t>(head->size) > end - p)
        return 0;
      BlockTail* tail = tail_of(head, head->size);
      if (tail->tag != head->tag || tail->top != head->size - kTail) return 0;
      bool is_free = head->tag == UTL_TAG_FREE;
      if (is_free && last_free) return 0;
      free_in_regions += is_free;
      last_free = is_free;
      p += head->size;
    }
    if (p != end || reinterpret_cast<BlockHead*>(end)->tag != UTL_TAG_REGION) return 0;
  }
  unsigned in_list = 0;
  auto* start = static_cast<const FreeBlockHead*>(heap->list_start);
  if (start) {
    const FreeBlockHead* f = start;
    do {
      if (f->tag != UTL_TAG_FREE || f->next->last != f) return 0;
      if (++in_list > free_in_regions) return 0;
      f = f->next;
    } while (f != start);
  }
  return in_list == free_in_regions;
}

void utl_heap_release(UtlHeap* heap) {
  if (!heap->region_alloc) {
    for (unsigned r = 0; r < heap->n_regions; ++r) std::free(heap->regions[r].base);
  }
  std::free(heap->regions);
  UtlRegionAlloc region_alloc = heap->region_alloc;
  *heap = UtlHeap{};
  heap->region_alloc = region_alloc;
}
