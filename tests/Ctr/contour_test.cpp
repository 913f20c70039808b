// Band cutting of contour patches, level choice and colour packing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Ctr/ctr_contour.h"

namespace {

struct Band {
  int band;
  std::vector<TdgVertex> pts;
};

// Copies the points, so the recorded bands remain valid after the callback returns.
void Record(void* data, int n, TdgVertex* pts, int band) {
  static_cast<std::vector<Band>*>(data)->push_back({band, {pts, pts + n}});
}

std::vector<Band> Cut(const std::vector<TdgVertex>& v, const std::vector<float>& f,
                      const std::vector<float>& levels) {
  // Bands are listed in the order they are handed out, and the tests rely on that order. The
  // vertex count comes from v, so f must be at least as long.
  std::vector<Band> out;
  ConTdContour((int)v.size(), v.data(), f.data(), (int)levels.size(), levels.data(), Record, &out);
  return out;
}

bool Same(const TdgVertex& a, const TdgVertex& b) {
  return std::abs(a.x - b.x) < 1e-6f && std::abs(a.y - b.y) < 1e-6f && std::abs(a.z - b.z) < 1e-6f;
}

// A repeated point would mean that a vertex lying on a level was added both as a corner and as a
// cut.
void ExpectNoRepeats(const Band& b) {
  for (size_t i = 0; i < b.pts.size(); ++i)
    for (size_t j = i + 1; j < b.pts.size(); ++j)
      EXPECT_FALSE(Same(b.pts[i], b.pts[j])) << "band " << b.band << " points " << i << ", " << j;
}

// Twice the signed area of a polygon in the xy plane.
float Area2(const std::vector<TdgVertex>& p) {
  // Shoelace sum, positive for anticlockwise order. The modulo closes the polygon from the last
  // point to the first. For tri the result is 1, twice its area of 0.5.
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const TdgVertex &s = p[i], &e = p[(i + 1) % p.size()];
    a += s.x * e.y - e.x * s.y;
  }
  return a;
}

const std::vector<TdgVertex> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const std::vector<TdgVertex> quad = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

TEST(ConTdContour, TriangleAcrossTwoLevelsGivesTrianglePentagonTriangle) {
  auto bands = Cut(tri, {0, 1, 2}, {0.5f, 1.5f});
  ASSERT_EQ(bands.size(), 3u);
  int sizes[] = {3, 5, 3};
  float area = 0;
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(bands[b].band, b);
    EXPECT_EQ((int)bands[b].pts.size(), sizes[b]);
    ExpectNoRepeats(bands[b]);
    EXPECT_GT(Area2(bands[b].pts), 0);  // each band keeps the patch's winding
    area += Area2(bands[b].pts);
  }
  EXPECT_NEAR(area, Area2(tri), 1e-5);  // the bands tile the patch
  // Band 0 is the corner at value 0 cut half-way along both of its edges.
  EXPECT_TRUE(Same(bands[0].pts[0], {0, 0, 0}));
  EXPECT_TRUE(Same(bands[0].pts[1], {0.5f, 0, 0}));
  // This edge falls from value 2 to 0 over unit length, so level 0.5 is met at y = 0.25 and level
  // 1.5 at y = 0.75. Both cuts also belong to the middle band, giving it five points with (0.5,
  // 0), (1, 0) and (0.5, 0.5).
  EXPECT_TRUE(Same(bands[0].pts[2], {0, 0.25f, 0}));
}

TEST(ConTdContour, VerticesOnLevelsBelongToTheBandAbove) {
  struct Case {
    const char* what;
    std::vector<TdgVertex> v;
    std::vector<float> f, levels;
    // Parallel lists of the bands handed out, with empty bands left out. An edge lying along a
    // level still yields a band above it, with two points and no area. With values 0, 3, 0 and
    // levels 1 and 2, two edges cross both levels, so the bands have 4, 4 and 3 points.
    std::vector<int> bands, sizes;
  } cases[] = {
      {"one band: the quad itself", quad, {0.1f, 0.2f, 0.3f, 0.4f}, {0, 1}, {1}, {4}},
      {"a vertex on the level", tri, {0, 1, 2}, {1}, {0, 1}, {3, 3}},
      {"the vertex on the level ends the falling edge", tri, {2, 1, 0}, {1}, {0, 1}, {3, 3}},
      {"all on the one level", quad, {1, 1, 1, 1}, {1}, {1}, {4}},
      {"an edge along a level", quad, {0, 1, 1, 0}, {1}, {0, 1}, {4, 2}},
      {"two levels crossed by one edge", tri, {0, 3, 0}, {1, 2}, {0, 1, 2}, {4, 4, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto bands = Cut(c.v, c.f, c.levels);
    ASSERT_EQ(bands.size(), c.bands.size());
    for (size_t i = 0; i < bands.size(); ++i) {
      EXPECT_EQ(bands[i].band, c.bands[i]);
      EXPECT_EQ((int)bands[i].pts.size(), c.sizes[i]);
      ExpectNoRepeats(bands[i]);
    }
  }
}

TEST(ConTdContour, ZigzagOctagonAcrossEveryLevelFitsItsLists) {
  // Eight vertices alternating between the lowest and highest of nine
  // levels: every edge crosses every level, so each inner band collects
  // two points per edge.
  std::vector<TdgVertex> v;
  std::vector<float> f;
  for (int i = 0; i < 8; ++i) {
    float a = i * 3.14159265f / 4;
    v.push_back({std::cos(a), std::sin(a), 0});
    // Values 0 and 10 lie outside the levels 1 to 9, so no vertex falls on a level. Each of the 8
    // edges gives an inner band two cuts, which makes 16 points.
    f.push_back(i % 2 ? 10.f : 0.f);
  }
  std::vector<float> levels;
  for (int i = 1; i <= 9; ++i) levels.push_back((float)i);
  auto bands = Cut(v, f, levels);
  ASSERT_EQ(bands.size(), 10u);
  EXPECT_EQ(bands[0].pts.size(), 4u * 3);  // four low corners with their two cuts
  for (int b = 1; b < 9; ++b) EXPECT_EQ(bands[b].pts.size(), 16u) << b;
  EXPECT_EQ(bands[9].pts.size(), 4u * 3);
}

TEST(ConTdContour, OutOfRangeInputsDrawNothing) {
  // One vertex more than the octagon above. With values of 0 below the level, band 0 would
  // otherwise be drawn, so the empty result comes from the count.
  std::vector<TdgVertex> nine(9, TdgVertex{0, 0, 0});
  std::vector<float> f9(9, 0.f), twelve(12, 1.f);
  EXPECT_TRUE(Cut(nine, f9, {0.5f}).empty());
  EXPECT_TRUE(Cut(tri, {0, 1, 2}, twelve).empty());
  EXPECT_TRUE(Cut(tri, {0, 1, 2}, {}).empty());
}

TEST(ConLevels, CountsAndSpacingByKindOfRange) {
  struct Case {
    float lo, hi;
    int automatic, levels, colors;
  } cases[] = {
      {0, 10, 1, 11, 10},
      {0, 10, 0, 9, 10},
      {-2, 6, 0, 9, 10},
      {3, 3, 1, 1, 2},
      {3, 3, 0, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " auto " << c.automatic);
    // An automatic range places 11 levels with 10 colours between them: 0 to 10 gives steps of 1.
    // A given range has 9 levels, steps of 1.25 here, and 10 colours because the values below and
    // above get their own. A range of zero width collapses to one level and two colours.
    float range[2] = {c.lo, c.hi}, levels[CON_MAX_LEVELS];
    int colors = 0;
    ASSERT_EQ(ConLevels(range, c.automatic, levels, &colors), c.levels);
    EXPECT_EQ(colors, c.colors);
    EXPECT_EQ(levels[0], c.levels == 1 ? c.hi : c.lo);
    EXPECT_EQ(levels[c.levels - 1], c.hi);
    // Does not run for a single level, which also keeps the division by levels - 1 away from zero.
    for (int i = 1; i < c.levels; ++i)
      EXPECT_NEAR(levels[i] - levels[i - 1], (c.hi - c.lo) / (c.levels - 1), 1e-5);
  }
}

TEST(ConvertFloatToPixel, PacksTruncatedChannels) {
  float colors[][3] = {{1, 0, 0}, {0, 0.333f, 1}, {0.999f, 0.5f, 0.0039f}};
  int packed[3];
  ConvertFloatToPixel(3, colors[0], packed);
  EXPECT_EQ(packed[0], 0xff0000);
  EXPECT_EQ(packed[1], 0x0054ff);  // 0.333 * 255 = 84.9
  // 0.999 * 255 = 254.7 becomes 0xfe, 127.5 becomes 0x7f and 0.99 becomes 0. Rounding would give
  // 0xff8001 instead. Red takes the high byte.
  EXPECT_EQ(packed[2], 0xfe7f00);
}

}  // namespace
