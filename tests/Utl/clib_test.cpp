// Aligned blocks from the C library for large search structures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Utl/utl_clib.h"

namespace {

constexpr std::size_t kMB = std::size_t{1} << 20;

bool on(const void* p, std::size_t align) {
  return reinterpret_cast<std::uintptr_t>(p) % align == 0;
}

TEST(UtlCBlock, StartsOnTheAlignmentAskedForOrOnAHugePage) {
  struct Case {
    std::size_t bytes, align, huge_from, expect;
  };
  const Case cases[] = {
      {1, 0, 2 * kMB, alignof(std::max_align_t)},
      {100, 8, 2 * kMB, alignof(std::max_align_t)},
      {100, 64, 2 * kMB, 64},
      {4096, 4096, 2 * kMB, 4096},
      {2 * kMB - 1, 64, 2 * kMB, 64},
      {2 * kMB, 64, 2 * kMB, 2 * kMB},
      {3 * kMB + 5, 0, 2 * kMB, 2 * kMB},
      {9 * kMB, 64, 8 * kMB, 2 * kMB},
      {0, 64, 0, 2 * kMB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes << " bytes, align " << c.align << ", huge from "
                                    << c.huge_from);
    auto* p = static_cast<unsigned char*>(utl_c_block_alloc(c.bytes, c.align, c.huge_from));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(on(p, c.expect));
    // Every byte is the block's own (the sanitized build checks the ends).
    std::memset(p, 0xA5, c.bytes);
    if (c.bytes > 0) {
      EXPECT_EQ(p[c.bytes - 1], 0xA5);
    }
    utl_c_block_free(p);
  }
  utl_c_block_free(nullptr);
}

// A vector on such blocks keeps its contents as it grows past the point
// where its block moves onto huge pages, and an element type of its own
// alignment is kept to that.
TEST(UtlCBlock, VectorKeepsItsContentsAcrossTheHugeStep) {
  std::vector<std::uint32_t, UtlBlockAlloc<std::uint32_t, 2 * kMB, 64>> v;
  for (std::uint32_t i = 0; i < 3 * kMB / 4; ++i) {
    v.push_back(i * 2654435761u);
    if (v.size() == 1 || v.size() == v.capacity()) {
      ASSERT_TRUE(on(v.data(), v.capacity() * 4 >= 2 * kMB ? 2 * kMB : 64)) << v.size();
    }
  }
  for (std::uint32_t i = 0; i < v.size(); ++i) ASSERT_EQ(v[i], i * 2654435761u);
  auto copy = v;
  EXPECT_EQ(copy, v);

  struct alignas(128) Wide {
    char c[128];
  };
  std::vector<Wide, UtlBlockAlloc<Wide, 2 * kMB>> w(3);
  EXPECT_TRUE(on(w.data(), 128));
  std::vector<Wide, UtlBlockAlloc<Wide, 2 * kMB, 4096>> page(1);
  EXPECT_TRUE(on(page.data(), 4096));
}

}  // namespace
