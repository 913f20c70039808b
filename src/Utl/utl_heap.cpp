// Boundary-tag heap: large regions from the C library, carved into chunks
// that carry a tag word at both ends, with one circular list of free chunks
// and a roving start point for the first-fit search.
//
// Region:  [404040 marker, 8 bytes] [chunk] [chunk] ... [404040 marker, 8 bytes]
// Chunk:   [BlockHead {tag, size}] payload ... [BlockTail {tag, top}]
// A free chunk keeps the number of its list node in the first payload bytes
// (FreeBlockHead). The trailer's top is the distance back from the trailer
// to the chunk's header, so that the trailer stays 8 bytes wide and a chunk
// needs at least 32 bytes on every platform.
//
// The circular free list is held as a treap whose in-order sequence is the
// list order (the rover's successor is the next chunk the search looks at).
// Every node carries the largest chunk size of its subtree, so that "the
// first chunk at or after the rover, wrapping round, whose size is at least
// t" is found by one walk up and one walk down the tree. Nodes live in an
// array from the C library, apart from the chunks, since the smallest
// chunk has no room for tree links.
//
// Most requests are cut from one large chunk, the largest of all, so that
// bringing its new size up the tree would walk to the root every time. Its
// node therefore keeps the size it had (the index's `stale` node): the
// tree is exact for the sizes its nodes record, and only that one node may
// record more than its chunk holds. A search that lands on it checks the
// chunk itself; when the chunk is too small after all, the node learns its
// true size and the search runs again, so the answer is the one an exact
// tree gives.
#include "Utl/utl_heap.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "Utl/utl_echo.h"

namespace {

struct BlockHead {
  int tag;
  unsigned size;  // bytes of the whole chunk, header and trailer included
};

struct FreeBlockHead {
  int tag;
  unsigned size;
  unsigned node;  // its node in the free list's tree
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

}  // namespace

// Node 0 stands for "none": size and max 0, never linked.
struct UtlFreeNode {
  FreeBlockHead* chunk;  // null while the node is unused
  unsigned size;         // the chunk's size
  unsigned max;          // largest size in the subtree
  unsigned left, right, parent;
  unsigned prio;
};

struct UtlFreeIndex {
  UtlFreeNode* n;
  unsigned used;   // nodes handed out so far, node 0 included
  unsigned cap;
  unsigned spare;  // unused nodes chained through left
  unsigned root;
  unsigned count;  // free chunks in the tree
  unsigned seed;
  unsigned stale;  // the node that may record more than its chunk holds; 0 none
};

namespace {

using Node = UtlFreeNode;
using Index = UtlFreeIndex;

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

unsigned next_prio(Index* x) {
  unsigned v = x->seed;
  v ^= v << 13;
  v ^= v >> 17;
  v ^= v << 5;
  return x->seed = v;
}

Index* index_of(UtlHeap* heap) {
  if (!heap->index) {
    heap->index = static_cast<Index*>(std::calloc(1, sizeof(Index)));
    if (!heap->index) utl_out_of_memory();
    heap->index->seed = 2463534242u;
    heap->index->used = 1;  // node 0
  }
  return heap->index;
}

unsigned new_node(Index* x, FreeBlockHead* chunk) {
  unsigned i;
  if (x->spare) {
    i = x->spare;
    x->spare = x->n[i].left;
  } else {
    if (x->used >= x->cap) {
      unsigned cap = x->cap ? 2 * x->cap : 1024;
      auto* grown = static_cast<Node*>(std::realloc(x->n, std::size_t{cap} * sizeof(Node)));
      if (!grown) utl_out_of_memory();
      if (!x->cap) grown[0] = Node{};
      x->n = grown;
      x->cap = cap;
    }
    i = x->used++;
  }
  x->n[i] = Node{chunk, chunk->size, chunk->size, 0, 0, 0, next_prio(x)};
  chunk->node = i;
  return i;
}

void pull(Node* n, unsigned i) {
  Node& a = n[i];
  unsigned m = a.size;
  if (n[a.left].max > m) m = n[a.left].max;
  if (n[a.right].max > m) m = n[a.right].max;
  a.max = m;
}

// Brings the maxima from node i up to the root after a change at or below
// i. A node whose maximum comes out unchanged leaves its ancestors' as they
// are, so the walk stops there.
void pull_up(Node* n, unsigned i) {
  for (; i; i = n[i].parent) {
    unsigned before = n[i].max;
    pull(n, i);
    if (n[i].max == before) return;
  }
}

// Puts c where child of p (or the root) was.
void replace_child(Index* x, unsigned p, unsigned old, unsigned c) {
  if (!p)
    x->root = c;
  else if (x->n[p].left == old)
    x->n[p].left = c;
  else
    x->n[p].right = c;
  if (c) x->n[c].parent = p;
}

// Lifts i above its parent; the subtree's sequence stays the same.
void rotate_up(Index* x, unsigned i) {
  Node* n = x->n;
  unsigned p = n[i].parent;
  replace_child(x, n[p].parent, p, i);
  if (n[p].left == i) {
    n[p].left = n[i].right;
    if (n[p].left) n[n[p].left].parent = p;
    n[i].right = p;
  } else {
    n[p].right = n[i].left;
    if (n[p].right) n[n[p].right].parent = p;
    n[i].left = p;
  }
  n[p].parent = i;
  pull(n, p);
  pull(n, i);
}

unsigned leftmost(const Node* n, unsigned i) {
  while (n[i].left) i = n[i].left;
  return i;
}

// The node after i in list order, wrapping round to the first.
unsigned successor(const Index* x, unsigned i) {
  const Node* n = x->n;
  if (n[i].right) return leftmost(n, n[i].right);
  unsigned p = n[i].parent;
  while (p && n[p].right == i) {
    i = p;
    p = n[p].parent;
  }
  return p ? p : leftmost(n, x->root);
}

// Inserts node i just before node at (or as the only node).
void insert_before(Index* x, unsigned at, unsigned i) {
  Node* n = x->n;
  ++x->count;
  if (!x->root) {
    x->root = i;
    return;
  }
  unsigned p = at;
  if (!n[at].left) {
    n[at].left = i;
  } else {
    p = n[at].left;
    while (n[p].right) p = n[p].right;
    n[p].right = i;
  }
  n[i].parent = p;
  pull_up(n, p);
  while (n[i].parent && n[n[i].parent].prio < n[i].prio) rotate_up(x, i);
}

void erase(Index* x, unsigned i) {
  Node* n = x->n;
  while (n[i].left && n[i].right)
    rotate_up(x, n[n[i].left].prio > n[n[i].right].prio ? n[i].left : n[i].right);
  unsigned c = n[i].left ? n[i].left : n[i].right;
  unsigned p = n[i].parent;
  replace_child(x, p, i, c);
  pull_up(n, p);
  n[i] = Node{};
  n[i].left = x->spare;
  x->spare = i;
  --x->count;
  if (x->stale == i) x->stale = 0;
}

void set_size(Index* x, FreeBlockHead* f, unsigned size) {
  f->size = size;
  x->n[f->node].size = size;
  pull_up(x->n, f->node);
  if (x->stale == f->node) x->stale = 0;
}

// Brings the stale node, if any, to its chunk's size.
void refresh_stale(Index* x) {
  if (!x->stale) return;
  FreeBlockHead* f = x->n[x->stale].chunk;
  set_size(x, f, f->size);
}

// Shrinks a free chunk that is being cut from. Its node keeps recording
// the old size; an earlier stale node is brought up to date first.
void shrink_lazily(Index* x, FreeBlockHead* f, unsigned size) {
  if (x->stale != f->node) {
    refresh_stale(x);
    x->stale = f->node;
  }
  f->size = size;
}

// The first node in the subtree i, in list order, whose size is at least
// t; the subtree's max must be at least t.
unsigned first_fit_below(const Node* n, unsigned i, unsigned t) {
  for (;;) {
    if (n[n[i].left].max >= t)
      i = n[i].left;
    else if (n[i].size >= t)
      return i;
    else
      i = n[i].right;
  }
}

// The first node at or after node from, wrapping round, whose size is at
// least t; 0 when none is.
unsigned first_fit(const Index* x, unsigned from, unsigned t) {
  const Node* n = x->n;
  if (n[x->root].max < t) return 0;
  if (n[from].size >= t) return from;
  if (n[n[from].right].max >= t) return first_fit_below(n, n[from].right, t);
  for (unsigned i = from, p = n[i].parent; p; i = p, p = n[p].parent) {
    if (n[p].left != i) continue;
    if (n[p].size >= t) return p;
    if (n[n[p].right].max >= t) return first_fit_below(n, n[p].right, t);
  }
  return first_fit_below(n, x->root, t);
}

// Links a free chunk in just before the rover and makes it the rover.
void link_at_rover(UtlHeap* heap, FreeBlockHead* f) {
  Index* x = index_of(heap);
  unsigned i = new_node(x, f);
  auto* start = static_cast<FreeBlockHead*>(heap->list_start);
  insert_before(x, start ? start->node : 0, i);
  heap->list_start = f;
}

void unlink(UtlHeap* heap, FreeBlockHead* f) { erase(heap->index, f->node); }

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

// A further region, laid out as the first one is.
void block_more_initialize(UtlHeap* heap, std::size_t size, void* region) {
  block_initialize(heap, size, region);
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
  block_more_initialize(heap, size, region);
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

namespace {

// A chunk for size bytes, its payload as it was left: the callers clear
// what they do not fill themselves.
char* take_chunk(UtlHeap* heap, unsigned size) {
  unsigned t = utl_heap_request_chunk(size);
  if (!heap->initialized) {
    get_file(heap);
    heap->initialized = 1;
  }
  if (!t) utl_out_of_memory();
  if (!heap->list_start) get_more(heap, t);
  for (;;) {
    Index* x = heap->index;
    unsigned i = first_fit(x, static_cast<FreeBlockHead*>(heap->list_start)->node, t);
    if (i && x->n[i].chunk->size < t) {
      // The stale node, smaller than it recorded: search again.
      refresh_stale(x);
      continue;
    }
    if (i) {
      FreeBlockHead* f = x->n[i].chunk;
      char* chunk;
      if (f->size - t < UTL_MIN_SPLIT) {
        // Hand out the whole chunk; the rover moves on to the next one.
        unsigned next = successor(x, i);
        heap->list_start = next == i ? nullptr : x->n[next].chunk;
        unlink(heap, f);
        f->tag = UTL_TAG_USED;
        tail_of(f, f->size)->tag = UTL_TAG_USED;
        chunk = bytes(f);
      } else {
        // Cut the new chunk from the high end; the rest stays in place and
        // the rover stays where it was.
        shrink_lazily(x, f, f->size - t);
        set_tail(f, f->size, UTL_TAG_FREE);
        chunk = bytes(f) + f->size;
        *reinterpret_cast<BlockHead*>(chunk) = {UTL_TAG_USED, t};
        set_tail(chunk, t, UTL_TAG_USED);
      }
      return chunk + kHead;
    }
    // Nothing fits: the new region's chunk becomes the rover and fits.
    get_more(heap, t);
  }
}

unsigned payload_bytes(const char* payload) {
  return reinterpret_cast<const BlockHead*>(payload - kHead)->size - kHead - kTail;
}

}  // namespace

void* utl_heap_malloc(UtlHeap* heap, unsigned size) {
  // The whole payload is cleared, so a block that later grows in place
  // reads zero in its new bytes too.
  char* payload = take_chunk(heap, size);
  std::memset(payload, 0, payload_bytes(payload));
  return payload;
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
  // The old payload is copied over the front of the new one; only the
  // bytes past it need clearing.
  char* moved = take_chunk(heap, size);
  const unsigned kept = payload_bytes(static_cast<const char*>(address));
  std::memcpy(moved, address, kept);
  std::memset(moved + kept, 0, payload_bytes(moved) - kept);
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
    set_size(heap->index, cur, cur->size + head->size);
    set_tail(cur, cur->size, UTL_TAG_FREE);
    heap->list_start = cur;
  } else if (auto* rover = static_cast<FreeBlockHead*>(heap->list_start);
             rover == reinterpret_cast<FreeBlockHead*>(bytes(head) + head->size)) {
    // The chunk above is the rover (blocks freed in the order they were
    // cut, from the top down). Linking this chunk in before the rover and
    // then taking the rover out leaves the list as the rover's node alone
    // standing for both, so the merged chunk takes that node over.
    cur = reinterpret_cast<FreeBlockHead*>(head);
    cur->tag = UTL_TAG_FREE;
    cur->node = rover->node;
    heap->index->n[cur->node].chunk = cur;
    set_size(heap->index, cur, head->size + rover->size);
    set_tail(cur, cur->size, UTL_TAG_FREE);
    heap->list_start = cur;
    return;
  } else {
    cur = reinterpret_cast<FreeBlockHead*>(head);
    cur->tag = UTL_TAG_FREE;
    set_tail(cur, cur->size, UTL_TAG_FREE);
    link_at_rover(heap, cur);
  }
  // Upper neighbour: a region marker or a chunk.
  auto* above = reinterpret_cast<FreeBlockHead*>(bytes(cur) + cur->size);
  if (above->tag == UTL_TAG_FREE) {
    unsigned above_size = above->size;
    unlink(heap, above);
    set_size(heap->index, cur, cur->size + above_size);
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
  const Index* x = heap->index;
  unsigned i = start->node;
  for (unsigned k = 0; k < x->count && k < max; ++k) {
    sizes[k] = x->n[i].chunk->size;
    i = successor(x, i);
  }
  return x->count;
}

int utl_heap_check(const UtlHeap* heap) {
  const Index* x = heap->index;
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
      if (is_free) {
        // Its node exists and names it.
        unsigned node = reinterpret_cast<FreeBlockHead*>(head)->node;
        if (!x || node == 0 || node >= x->used || x->n[node].chunk != static_cast<void*>(head))
          return 0;
      }
      free_in_regions += is_free;
      last_free = is_free;
      p += head->size;
    }
    if (p != end || reinterpret_cast<BlockHead*>(end)->tag != UTL_TAG_REGION) return 0;
  }
  // The tree: links both ways, heap order of the priorities, sizes and
  // subtree maxima right, every node a free chunk, as many as there are.
  auto* start = static_cast<const FreeBlockHead*>(heap->list_start);
  unsigned root = x ? x->root : 0;
  if (!start != !root) return 0;
  if (!root) return free_in_regions == 0;
  const Node* n = x->n;
  if (n[root].parent != 0 || start->tag != UTL_TAG_FREE) return 0;
  unsigned in_tree = 0;
  for (unsigned i = leftmost(n, root);;) {
    const Node& a = n[i];
    if (!a.chunk || a.chunk->tag != UTL_TAG_FREE || a.chunk->node != i) return 0;
    if (i == x->stale ? a.chunk->size > a.size : a.chunk->size != a.size) return 0;
    unsigned m = a.size;
    for (unsigned c : {a.left, a.right}) {
      if (!c) continue;
      if (n[c].parent != i || n[c].prio > a.prio) return 0;
      if (n[c].max > m) m = n[c].max;
    }
    if (m != a.max) return 0;
    if (++in_tree > free_in_regions) return 0;
    unsigned next = successor(x, i);
    if (next == leftmost(n, root)) break;
    i = next;
  }
  return in_tree == free_in_regions && in_tree == x->count;
}

void utl_heap_release(UtlHeap* heap) {
  if (!heap->region_alloc) {
    for (unsigned r = 0; r < heap->n_regions; ++r) std::free(heap->regions[r].base);
  }
  std::free(heap->regions);
  if (heap->index) std::free(heap->index->n);
  std::free(heap->index);
  UtlRegionAlloc region_alloc = heap->region_alloc;
  *heap = UtlHeap{};
  heap->region_alloc = region_alloc;
}
