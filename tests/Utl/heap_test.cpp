// The boundary-tag heap. Every case runs on a private heap of its own, so
// the cases hold in both builds (the C-allocator front leaves the program's
// heap unused) and do not depend on each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <list>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Utl/utl_echo.h"
#include "Utl/utl_heap.h"
#include "Utl/utl_mem.h"

namespace {

constexpr unsigned kFirstChunk = UTL_FIRST_REGION - 16;

std::vector<unsigned> free_sizes(const UtlHeap& h) {
  std::vector<unsigned> sizes(64);
  unsigned n = utl_heap_free_chunks(&h, sizes.data(), sizes.size());
  sizes.resize(std::min<unsigned>(n, 64));
  return sizes;
}

bool all_zero(const void* p, unsigned n) {
  const auto* b = static_cast<const unsigned char*>(p);
  return std::all_of(b, b + n, [](unsigned char c) { return c == 0; });
}

// A private heap, given back after the case, with console echo off unless
// a case turns it on.
class UtlHeapTest : public testing::Test {
 protected:
  void SetUp() override { print_echo = 0; }
  void TearDown() override {
    utl_heap_release(&h);
    print_echo = saved_echo;
    echo_file = saved_file;
  }
  void* get(unsigned n) { return utl_heap_malloc(&h, n); }
  void put(void* p) { utl_heap_free(&h, p); }
  std::string echoed(void (*f)(UtlHeap*)) {
    print_echo = 1;
    testing::internal::CaptureStdout();
    f(&h);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }

  UtlHeap h{};
  int saved_echo = print_echo;
  FILE* saved_file = echo_file;
};

TEST_F(UtlHeapTest, ChunkSizeOfARequest) {
  struct Case {
    unsigned n, chunk;
  } cases[] = {{0, 32}, {5, 32}, {8, 32}, {16, 32}, {17, 40}, {24, 40}, {25, 48}, {1000, 1016}};
  std::vector<void*> blocks;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(utl_heap_request_chunk(c.n), c.chunk);
    void* p = get(c.n);
    EXPECT_EQ(utl_heap_chunk_size(p), c.chunk);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
    EXPECT_TRUE(all_zero(p, c.chunk - 16));
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), p), 0);
    blocks.push_back(p);
  }
  EXPECT_TRUE(utl_heap_check(&h));
  // Too large for any chunk: no wrap-around to a small chunk.
  EXPECT_EQ(utl_heap_request_chunk(UINT32_MAX), 0u);
  EXPECT_EQ(utl_heap_request_chunk(UINT32_MAX - 7), 0u);
}

TEST_F(UtlHeapTest, FirstRegionAndHighEndCuts) {
  EXPECT_EQ(h.tot_mem, 0u);
  char* a = static_cast<char*>(get(40));
  EXPECT_EQ(h.tot_mem, 20u);
  ASSERT_EQ(h.n_regions, 1u);
  EXPECT_EQ(h.regions[0].size, UTL_FIRST_REGION);
  // The chunk is cut from the high end of the region's one free chunk.
  char* region = static_cast<char*>(h.regions[0].base);
  EXPECT_EQ(a + 40 + 8 + 8, region + UTL_FIRST_REGION);
  char* b = static_cast<char*>(get(40));
  EXPECT_EQ(b + 56, a);
  EXPECT_EQ(free_sizes(h), std::vector<unsigned>{kFirstChunk - 112});
  EXPECT_TRUE(utl_heap_check(&h));
}

// A free chunk of F bytes between two blocks in use stands at the rover.
// A request whose n + 16 is F - 47 takes it whole; one whose n + 16 is
// F - 48 splits it, leaving 48 free bytes at the low end.
TEST_F(UtlHeapTest, SplitOnlyWhenFortyEightBytesStay) {
  constexpr unsigned F = 200;
  struct Case {
    unsigned n;
    bool whole;
  } cases[] = {{F - 16 - 47, true},
               {F - 16 - 48, false},
               {F - 16 - 40, true},
               {F - 16 - 56, false},
               {F - 16, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    get(64);
    char* hole = static_cast<char*>(get(F - 16));
    get(64);
    put(hole);
    ASSERT_EQ(free_sizes(h).front(), F);
    char* p = static_cast<char*>(get(c.n));
    if (c.whole) {
      EXPECT_EQ(p, hole);
      EXPECT_EQ(utl_heap_chunk_size(p), F);
      EXPECT_EQ(free_sizes(h).size(), 1u);  // only the region's remainder
    } else {
      unsigned t = utl_heap_request_chunk(c.n);
      EXPECT_EQ(p, hole + (F - t));
      EXPECT_EQ(utl_heap_chunk_size(p), t);
      EXPECT_EQ(free_sizes(h).front(), F - t);  // the rover did not move
      EXPECT_GE(F - t, 48u);
    }
    EXPECT_TRUE(utl_heap_check(&h));
    utl_heap_release(&h);
  }
}

TEST_F(UtlHeapTest, LargeFirstRequestGetsAWholeMegabyteRegion) {
  for (int echo : {1, 0}) {
    SCOPED_TRACE(echo);
    print_echo = echo;
    testing::internal::CaptureStdout();
    void* p = get(25000000);
    std::fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, echo ? " Initializing first block in utl_mm, size =20 MB\n"
                          " New block initialized, size =26 MB; Total memory =46 MB\n"
                        : "");
    EXPECT_EQ(h.tot_mem, 46u);
    ASSERT_EQ(h.n_regions, 2u);
    EXPECT_EQ(h.regions[1].size, 26000000u);
    EXPECT_EQ(utl_heap_chunk_size(p), 25000016u);
    EXPECT_TRUE(all_zero(p, 25000000));
    // The first region stays untouched; the new one keeps its low rest.
    std::vector<unsigned> sizes = free_sizes(h);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<unsigned>{26000000 - 16 - 25000016, kFirstChunk}));
    EXPECT_TRUE(utl_heap_check(&h));
    utl_heap_release(&h);
  }
}

TEST_F(UtlHeapTest, EmptyFreeListGetsANewRegion) {
  void* all = get(kFirstChunk - 16);  // takes the whole first region
  EXPECT_EQ(utl_heap_chunk_size(all), kFirstChunk);
  EXPECT_TRUE(free_sizes(h).empty());
  std::string out = echoed([](UtlHeap* heap) { utl_heap_malloc(heap, 8); });
  EXPECT_EQ(out, " New block initialized, size =1 MB; Total memory =21 MB\n");
  EXPECT_EQ(free_sizes(h), std::vector<unsigned>{1000000 - 16 - 32});
  EXPECT_TRUE(utl_heap_check(&h));
}

TEST_F(UtlHeapTest, ThreeNeighboursMergeInEveryOrder) {
  std::array<int, 3> order = {0, 1, 2};
  do {
    SCOPED_TRACE(testing::PrintToString(order));
    get(40);  // guard above
    void* mid[3] = {get(40), get(56), get(72)};
    get(40);  // guard below
    unsigned total = 56 + 72 + 88;
    for (int i : order) {
      put(mid[i]);
      EXPECT_TRUE(utl_heap_check(&h));
    }
    std::vector<unsigned> sizes = free_sizes(h);
    ASSERT_EQ(sizes.size(), 2u);      // the merged chunk and the region's rest
    EXPECT_EQ(sizes.front(), total);  // the rover stands at the freed chunk
    utl_heap_release(&h);
  } while (std::next_permutation(order.begin(), order.end()));
}

// Regions from one buffer lie back to back; chunks next to the markers
// between them are never merged across.
char* g_arena;
std::size_t g_arena_used;
void* arena_alloc(std::size_t size) {
  void* p = g_arena + g_arena_used;
  g_arena_used += size;
  return p;
}

TEST_F(UtlHeapTest, NoMergeAcrossRegionMarkers) {
  std::vector<std::uint64_t> buffer((UTL_FIRST_REGION + 1000000) / 8);
  g_arena = reinterpret_cast<char*>(buffer.data());
  g_arena_used = 0;
  h.region_alloc = arena_alloc;
  void* top1 = get(kFirstChunk - 16);        // all of region 1
  void* top2 = get(8);                       // region 2 of 1 MB, high end
  void* low2 = get(1000000 - 16 - 32 - 16);  // the rest of region 2
  ASSERT_EQ(h.n_regions, 2u);
  ASSERT_EQ(static_cast<char*>(h.regions[1].base),
            static_cast<char*>(h.regions[0].base) + UTL_FIRST_REGION);
  EXPECT_TRUE(free_sizes(h).empty());
  put(top1);
  put(low2);
  EXPECT_TRUE(utl_heap_check(&h));
  std::vector<unsigned> sizes = free_sizes(h);
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<unsigned>{1000000 - 16 - 32, kFirstChunk}));
  put(top2);
  sizes = free_sizes(h);
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<unsigned>{1000000 - 16, kFirstChunk}));
  EXPECT_TRUE(utl_heap_check(&h));
}

TEST_F(UtlHeapTest, ReusedBlocksReadZero) {
  // Reuse after a merge with the region's rest.
  auto* a = static_cast<unsigned char*>(get(100));
  std::memset(a, 0xab, 100);
  put(a);
  auto* b = static_cast<unsigned char*>(get(100));
  EXPECT_EQ(b, a);
  EXPECT_TRUE(all_zero(b, 100));
  // Reuse of a chunk handed out whole, including its slack.
  get(8);
  auto* c = static_cast<unsigned char*>(get(200));
  get(8);
  std::memset(c, 0xff, 200);
  put(c);
  auto* d = static_cast<unsigned char*>(get(170));
  EXPECT_EQ(d, c);
  EXPECT_TRUE(all_zero(d, utl_heap_chunk_size(d) - 16));
}

TEST_F(UtlHeapTest, Realloc) {
  // Null behaves as a fresh block.
  auto* p = static_cast<char*>(utl_heap_realloc(&h, nullptr, 40));
  EXPECT_EQ(utl_heap_chunk_size(p), 56u);
  std::memcpy(p, "0123456789", 10);
  // Smaller, equal, or larger within the chunk: same block, same contents.
  for (unsigned size : {1u, 10u, 40u, 0u}) {
    EXPECT_EQ(utl_heap_realloc(&h, p, size), p);
    EXPECT_EQ(std::memcmp(p, "0123456789", 10), 0);
  }
  auto* q = static_cast<char*>(get(5));
  EXPECT_EQ(utl_heap_realloc(&h, q, 16), q);  // a 32-byte chunk holds 16
  EXPECT_TRUE(all_zero(q, 16));
  // Larger than the chunk: moves, keeps the contents, zeroes the rest and
  // frees the old block.
  auto* r = static_cast<char*>(utl_heap_realloc(&h, p, 1000));
  EXPECT_NE(r, p);
  EXPECT_EQ(std::memcmp(r, "0123456789", 10), 0);
  EXPECT_TRUE(all_zero(r + 40, 1000 - 40));
  EXPECT_EQ(free_sizes(h).front(), 56u);  // the old chunk stands at the rover
  EXPECT_TRUE(utl_heap_check(&h));
}

TEST_F(UtlHeapTest, ReallocIntoAUsedChunkKeepsTheOldBytesAndClearsTheRest) {
  // The block moves into a chunk that held other data: every byte of the
  // old chunk's payload comes along (slack included), and everything after
  // it up to the new chunk's end reads zero.
  struct Case {
    unsigned old_size, dirty_size, new_size;
  };
  // The chunk taken whole (slack past the request), cut from its high end,
  // and a large one.
  for (const Case& c : {Case{40, 1000, 990}, Case{5, 300, 200}, Case{1000, 70000, 65000}}) {
    SCOPED_TRACE(c.old_size);
    auto* p = static_cast<unsigned char*>(get(c.old_size));
    const unsigned old_payload = utl_heap_chunk_size(p) - 16;
    for (unsigned i = 0; i < old_payload; ++i) p[i] = static_cast<unsigned char>(1 + i % 251);
    auto* dirty = static_cast<unsigned char*>(get(c.dirty_size));
    get(8);  // keeps the dirty chunk from merging with the rest
    const unsigned dirty_payload = utl_heap_chunk_size(dirty) - 16;
    std::memset(dirty, 0xcd, dirty_payload);
    put(dirty);
    auto* r = static_cast<unsigned char*>(utl_heap_realloc(&h, p, c.new_size));
    ASSERT_TRUE(r >= dirty && r + c.new_size <= dirty + dirty_payload);
    for (unsigned i = 0; i < old_payload; ++i) ASSERT_EQ(r[i], 1 + i % 251) << i;
    EXPECT_TRUE(all_zero(r + old_payload, utl_heap_chunk_size(r) - 16 - old_payload));
    EXPECT_TRUE(utl_heap_check(&h));
    utl_heap_release(&h);
  }
}

TEST_F(UtlHeapTest, FreeOfNullChangesNothing) {
  get(8);
  std::vector<unsigned> before = free_sizes(h);
  std::string out = echoed([](UtlHeap* heap) { utl_heap_free(heap, nullptr); });
  EXPECT_EQ(out, "Attempted to free null address, no freeing done.\n");
  EXPECT_EQ(free_sizes(h), before);
  EXPECT_TRUE(utl_heap_check(&h));
}

// A plain model of the placement rules: the free list in list order with
// its rover, chunks named by (region, offset of the header), searched one
// by one from the rover. The heap must choose the same chunk, cut it the
// same way, move the rover the same way and grow by the same regions.
class NextFitModel {
 public:
  using Key = std::pair<unsigned, unsigned>;  // region, offset

  Key malloc(unsigned n) {
    unsigned t = std::max<unsigned>((n + 7) / 8 * 8 + 16, 32);
    if (regions.empty()) grow(UTL_FIRST_REGION);
    if (free_list.empty()) grow(more(t));
    for (;;) {
      auto f = rover;
      for (std::size_t k = 0; k < free_list.size(); ++k) {
        unsigned& size = chunks[*f].size;
        if (size >= t) {
          Key at = *f;
          if (size - t < 48) {
            auto next = std::next(f);
            if (next == free_list.end()) next = free_list.begin();
            rover = next;
            free_list.erase(f);
            chunks[at].free = false;
            if (free_list.empty()) rover = free_list.end();
            return at;
          }
          size -= t;
          Key cut{at.first, at.second + size};
          chunks[cut] = {t, false, {}};
          return cut;
        }
        if (++f == free_list.end()) f = free_list.begin();
      }
      grow(more(t));
    }
  }

  void free(Key at) {
    auto it = chunks.find(at);
    Chunk* cur = &it->second;
    if (it != chunks.begin()) {
      auto below = std::prev(it);
      if (below->first.first == at.first && below->second.free) {
        below->second.size += cur->size;
        chunks.erase(it);
        it = below;
        cur = &it->second;
        rover = cur->pos;
      }
    }
    if (!cur->free) {
      cur->free = true;
      cur->pos = free_list.insert(rover == free_list.end() ? free_list.begin() : rover, it->first);
      rover = cur->pos;
    }
    auto above = std::next(it);
    if (above != chunks.end() && above->first.first == at.first && above->second.free) {
      free_list.erase(above->second.pos);
      cur->size += above->second.size;
      chunks.erase(above);
      rover = cur->pos;
    }
  }

  unsigned size_of(Key at) { return chunks[at].size; }

  std::vector<unsigned> free_from_rover() const {
    std::vector<unsigned> out;
    std::list<Key>::const_iterator f = rover;
    for (std::size_t k = 0; k < free_list.size(); ++k) {
      out.push_back(chunks.at(*f).size);
      if (++f == free_list.end()) f = free_list.begin();
    }
    return out;
  }

  std::vector<std::size_t> regions;

 private:
  struct Chunk {
    unsigned size;
    bool free;
    std::list<Key>::iterator pos;
  };

  static std::size_t more(unsigned t) { return (std::size_t{t} + 24) / 1000000 * 1000000 + 1000000; }

  void grow(std::size_t size) {
    Key at{static_cast<unsigned>(regions.size()), 8};
    regions.push_back(size);
    chunks[at] = {static_cast<unsigned>(size - 16), true, {}};
    auto& c = chunks[at];
    c.pos = free_list.insert(rover == free_list.end() ? free_list.begin() : rover, at);
    rover = c.pos;
  }

  std::map<Key, Chunk> chunks;  // address order
  std::list<Key> free_list;
  std::list<Key>::iterator rover = free_list.end();
};

NextFitModel::Key key_of(const UtlHeap& h, const void* p) {
  auto* head = static_cast<const char*>(p) - 8;
  for (unsigned r = 0; r < h.n_regions; ++r) {
    auto* base = static_cast<const char*>(h.regions[r].base);
    if (head >= base && head < base + h.regions[r].size)
      return {r, static_cast<unsigned>(head - base)};
  }
  return {~0u, ~0u};
}

std::vector<unsigned> all_free_sizes(const UtlHeap& h) {
  unsigned n = utl_heap_free_chunks(&h, nullptr, 0);
  std::vector<unsigned> sizes(n);
  utl_heap_free_chunks(&h, sizes.data(), n);
  return sizes;
}

// Random mixes of allocations, frees and resizes; small blocks leave many
// small free chunks in the way, large ones make the heap grow by regions.
TEST_F(UtlHeapTest, PlacementsMatchThePlainNextFitModel) {
  struct Case {
    unsigned seed, ops, small_max, large_max;
    double p_alloc, p_large, p_resize;
  } cases[] = {
      {1, 30000, 64, 4000000, 0.6, 0.002, 0.05},     // tiny blocks, a few huge
      {2, 30000, 400, 60000, 0.55, 0.05, 0.1},       // mixed sizes
      {3, 20000, 2000, 1500000, 0.7, 0.02, 0.0},     // growth past many regions
      {4, 30000, 24, 24, 0.5, 0.0, 0.2},             // one size class only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    NextFitModel model;
    std::mt19937 rng(c.seed);
    std::uniform_real_distribution<double> coin(0, 1);
    std::vector<std::pair<void*, NextFitModel::Key>> live;
    auto size = [&] {
      unsigned hi = coin(rng) < c.p_large ? c.large_max : c.small_max;
      return std::uniform_int_distribution<unsigned>(0, hi)(rng);
    };
    for (unsigned op = 0; op < c.ops; ++op) {
      double r = coin(rng);
      if (live.empty() || r < c.p_alloc) {
        unsigned n = size();
        void* p = get(n);
        NextFitModel::Key k = model.malloc(n);
        ASSERT_EQ(key_of(h, p), k) << "allocation at op " << op;
        ASSERT_EQ(utl_heap_chunk_size(p), model.size_of(k));
        live.emplace_back(p, k);
      } else {
        std::size_t i = std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng);
        if (r < c.p_alloc + c.p_resize) {
          unsigned n = size();
          void* p = utl_heap_realloc(&h, live[i].first, n);
          NextFitModel::Key k = live[i].second;
          if (model.size_of(k) < std::max<unsigned>((n + 7) / 8 * 8 + 16, 32)) {
            NextFitModel::Key moved = model.malloc(n);
            model.free(k);
            k = moved;
          }
          ASSERT_EQ(key_of(h, p), k) << "resize at op " << op;
          live[i] = {p, k};
        } else {
          put(live[i].first);
          model.free(live[i].second);
          live[i] = live.back();
          live.pop_back();
        }
      }
      if (op % 1000 == 999) {
        ASSERT_EQ(all_free_sizes(h), model.free_from_rover()) << "free list at op " << op;
        ASSERT_TRUE(utl_heap_check(&h));
      }
    }
    ASSERT_EQ(h.n_regions, model.regions.size());
    for (unsigned r = 0; r < h.n_regions; ++r) EXPECT_EQ(h.regions[r].size, model.regions[r]);
    // Freeing everything leaves one free chunk per region, in model order.
    for (auto& [p, k] : live) {
      put(p);
      model.free(k);
    }
    EXPECT_EQ(all_free_sizes(h), model.free_from_rover());
    EXPECT_EQ(all_free_sizes(h).size(), h.n_regions);
    EXPECT_TRUE(utl_heap_check(&h));
    utl_heap_release(&h);
  }
}

// In the child of a death test the echo goes to standard error, where the
// test can read it.
using UtlHeapDeathTest = UtlHeapTest;

TEST_F(UtlHeapDeathTest, IllegalFreeAborts) {
  char* p = static_cast<char*>(get(40));
  char* q = static_cast<char*>(get(40));
  put(p);
  struct Case {
    const char* what;
    void* address;
  } cases[] = {{"freed twice", p}, {"inside a block", q + 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          print_echo = 1;
          echo_file = stderr;
          utl_heap_free(&h, c.address);
        },
        testing::KilledBySignal(SIGABRT), "attempt to free an illegal block \n");
  }
  // Silent with echo off, but still the abort.
  EXPECT_EXIT(
      {
        echo_file = stderr;
        utl_heap_free(&h, p);
      },
      testing::KilledBySignal(SIGABRT), "^$");
  // A resize of a block not in use is as illegal.
  EXPECT_EXIT(
      {
        print_echo = 1;
        echo_file = stderr;
        utl_heap_realloc(&h, p, 400);
      },
      testing::KilledBySignal(SIGABRT), "attempt to free an illegal block \n");
}

void* refuse(std::size_t) { return nullptr; }
int g_granted;
void* grant_once(std::size_t size) { return g_granted++ ? nullptr : std::malloc(size); }

TEST_F(UtlHeapDeathTest, OutOfMemoryEndsWithStatusOne) {
  const char* more =
      "^Cannot allocate more memory.\nQuit other processes and/or increase datasize limit.\n$";
  EXPECT_EXIT(
      {
        print_echo = 1;
        echo_file = stderr;
        h.region_alloc = refuse;
        utl_heap_malloc(&h, 8);
      },
      testing::ExitedWithCode(1), "^Cannot allocate initial default memory.\n$");
  EXPECT_EXIT(
      {
        print_echo = 1;
        echo_file = stderr;
        g_granted = 0;
        h.region_alloc = grant_once;
        utl_heap_malloc(&h, 25000000);
      },
      testing::ExitedWithCode(1),
      std::string("^ Initializing first block in utl_mm, size =20 MB\n") + (more + 1));
  // Sizes beyond what a chunk can hold, also through n x size.
  EXPECT_EXIT(
      {
        echo_file = stderr;
        print_echo = 1;
        utl_heap_malloc(&h, UINT32_MAX);
      },
      testing::ExitedWithCode(1), "Cannot allocate more memory");
  EXPECT_EXIT(
      {
        echo_file = stderr;
        print_echo = 1;
        utl_heap_calloc(&h, 65536, 65536);
      },
      testing::ExitedWithCode(1), "Cannot allocate more memory");
  // With echo off: no message, same status.
  EXPECT_EXIT(
      {
        echo_file = stderr;
        h.region_alloc = refuse;
        utl_heap_malloc(&h, 8);
      },
      testing::ExitedWithCode(1), "^$");
}

// The allocator front of this build (the heap, or the C library in
// sanitized builds) keeps the same promises.
TEST(UtlMem, FrontKeepsTheHeapPromises) {
  auto* p = static_cast<unsigned char*>(utl_malloc(24));
  EXPECT_TRUE(all_zero(p, 24));
  std::memset(p, 7, 24);
  auto* c = static_cast<unsigned char*>(utl_calloc(3, 8));
  EXPECT_TRUE(all_zero(c, 24));
  EXPECT_EQ(utl_realloc(p, 10), p);
  p = static_cast<unsigned char*>(utl_realloc(p, 4000));
  EXPECT_EQ(p[23], 7);
  EXPECT_TRUE(all_zero(p + 24, 4000 - 24));
  utl_free(p);
  utl_free(c);
  int echo = print_echo;
  print_echo = 1;
  testing::internal::CaptureStdout();
  utl_free(nullptr);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Attempted to free null address, no freeing done.\n");
  print_echo = echo;
}

}  // namespace
