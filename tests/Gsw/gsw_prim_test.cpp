// The vector buffer, markers and polygons of the model display, drawn into
// a window-less context.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Gsw/gsw_color.h"
#include "Gsw/gsw_display.h"
#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_seg.h"

namespace {

void ExpectColor(const float* rgb, float r, float g, float b) {
  EXPECT_FLOAT_EQ(rgb[0], r);
  EXPECT_FLOAT_EQ(rgb[1], g);
  EXPECT_FLOAT_EQ(rgb[2], b);
}

// Every segment of the nodes as a pair of points.
std::vector<std::pair<TdgVertex, TdgVertex>> Segments(const std::vector<gt::Drawn>& nodes) {
  std::vector<std::pair<TdgVertex, TdgVertex>> out;
  for (const gt::Drawn& d : nodes) {
    // Points come in pairs, one pair per segment, so an odd count means that a flush separated a
    // segment's two ends.
    EXPECT_EQ(d.pts.size() % 2, 0u) << "a block ends in half a segment";
    for (size_t i = 0; i + 1 < d.pts.size(); i += 2) out.push_back({d.pts[i], d.pts[i + 1]});
  }
  return out;
}

// A polyline of n points becomes n - 1 separate segments, each with both its ends stored. The
// first 10 points give 9 segments and 18 points, the 600 give 599 segments and 1198 points.
TEST(GswVectors, LongPolylineIsDrawnCompleteOverItsFlushes) {
  gt::DisplayScope scope;
  TdgSegment seg = gt::OpenFresh();
  std::vector<TdgVertex> line(600);
  for (int i = 0; i < 600; ++i) line[i] = TdgVertex{static_cast<float>(i), 0, 0};
  gsw_set_colormode(DEFAULT_COLOR);
  gsw_open_vecbuff(ctx);
  gsw_vectors(MDDD_VECTOR, 10, line.data());  // something already buffered
  gsw_vectors(MDDD_VECTOR, 600, line.data());
  gsw_close_vecbuff();
  gt::CloseOpen();
  auto segs = Segments(gt::SegVectors(seg));
  ASSERT_EQ(segs.size(), 9u + 599u);
  EXPECT_EQ(gt::PointCount(gt::SegVectors(seg)), 18u + 1198u);
  for (int j = 0; j < 599; ++j) {
    // Index 9 + j skips the segments of the first polyline. Segment j must run from j to j + 1, so
    // a segment lost or repeated at a flush shifts all the later ones and fails here.
    EXPECT_FLOAT_EQ(segs[9 + j].first.x, static_cast<float>(j));
    EXPECT_FLOAT_EQ(segs[9 + j].second.x, static_cast<float>(j + 1));
  }
}

TEST(GswVectors, PairsKeepTheirPartnersAndAnOddLastPointIsLeftOut) {
  gt::DisplayScope scope;
  TdgSegment seg = gt::OpenFresh();
  const TdgVertex pts[3] = {{0, 0, 0}, {1, 0, 0}, {5, 5, 5}};
  const TdgVertex next[2] = {{2, 0, 0}, {3, 0, 0}};
  gsw_open_vecbuff(ctx);
  // The third point has no partner. Were it kept, it would pair with the first point of the next
  // call, and segs[1] would start at x = 5 instead of 2.
  gsw_vectors(MDMD_VECTOR, 3, pts);
  gsw_vectors(MDMD_VECTOR, 2, next);
  gsw_close_vecbuff();
  gt::CloseOpen();
  auto segs = Segments(gt::SegVectors(seg));
  ASSERT_EQ(segs.size(), 2u);
  EXPECT_FLOAT_EQ(segs[1].first.x, 2.0f);
  EXPECT_FLOAT_EQ(segs[1].second.x, 3.0f);
}

TEST(GswPoint, FiftyMarkersAreDrawnInWholeBlocks) {
  gt::DisplayScope scope;
  TdgSegment seg = gt::OpenFresh();
  gsw_open_vecbuff(ctx);
  for (int i = 0; i < 50; ++i) {
    const float p[3] = {static_cast<float>(i), 0, 0};
    gsw_point(p);
  }
  gsw_close_vecbuff();
  gt::CloseOpen();
  const auto nodes = gt::SegVectors(seg);
  EXPECT_GT(nodes.size(), 1u);  // more than one block
  EXPECT_EQ(gt::PointCount(nodes), 1200u);
  // A marker is 12 edges of two points each, 24 points, so 50 markers make the 1200 above and each
  // block must hold a multiple of 24.
  for (const gt::Drawn& d : nodes) EXPECT_EQ(d.pts.size() % 24, 0u) << "a marker split between blocks";
  // Every marker's twelve edges surround its own centre.
  auto segs = Segments(nodes);
  for (size_t m = 0; m < 50; ++m)
    for (size_t e = 0; e < 12; ++e) {
      const auto& s = segs[12 * m + e];
      // Centres lie 1 apart on the x axis, so an edge whose middle is within 0.5 of m belongs to
      // marker m and not to its neighbour.
      EXPECT_NEAR((s.first.x + s.second.x) / 2, static_cast<float>(m), 0.5f);
    }
}

TEST(GswPoint, MarkerIsACubeAboutThePointThatGrowsWithTheRatio) {
  gt::DisplayScope scope;
  const float ratio = RATIO_MARKER_SIZE;
  // The result goes out through a pointer because ASSERT_EQ needs a function returning void. A
  // failed assertion leaves only the lambda and *half stays 0, which the check for a positive size
  // then catches.
  auto extent = [](float* half) {
    // A fresh segment for each call keeps the earlier, smaller marker out of the measurement.
    TdgSegment seg = gt::OpenFresh();
    gsw_open_vecbuff(ctx);
    const float p[3] = {1, 2, 3};
    gsw_point(p);
    gsw_close_vecbuff();
    gt::CloseOpen();
    const auto nodes = gt::SegVectors(seg);
    ASSERT_EQ(gt::PointCount(nodes), 24u);
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const TdgVertex& v : nodes[0].pts) {
      const float c[3] = {v.x, v.y, v.z};
      for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
    }
    const float centre[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR((lo[i] + hi[i]) / 2, centre[i], 1e-5f);
    *half = (hi[0] - lo[0]) / 2;
    EXPECT_NEAR(hi[1] - lo[1], hi[0] - lo[0], 1e-5f);
    EXPECT_NEAR(hi[2] - lo[2], hi[0] - lo[0], 1e-5f);
  };
  float before = 0, after = 0;
  extent(&before);
  // The value measured is half the cube's side, so the whole side is 0.4 times the marker size.
  EXPECT_NEAR(before, 0.2f * gsw_marker_size(), 1e-6f);
  EXPECT_GT(before, 0.0f);
  gsw_increase_marker_size();
  gsw_increase_marker_size();
  extent(&after);
  // Two increases together multiply the size by four.
  EXPECT_NEAR(after, 4 * before, 1e-5f);
  gsw_decrease_marker_size();
  gsw_decrease_marker_size();
  // The ratio is global and outlives the test, so the two decreases must bring it back to where it
  // began.
  EXPECT_FLOAT_EQ(RATIO_MARKER_SIZE, ratio);
}

TEST(GswCloseVecbuff, ColourOfTheModeAtClosing) {
  gt::DisplayScope scope;
  struct Case {
    int mode;
    float rgb[3];  // negative: the renderer's default
  } cases[] = {
      {HILITE_VECTOR, {0, 1, 0}},  {DEFAULT_COLOR, {-1, 0, 0}}, {HILITE_FACE, {0, 0, 1}},
      {DEFMESH_COLOR, {1, 0, 0}},  {7, {-1, 0, 0}},             {HILITE_POLYGON, {-1, 0, 0}},
      {CRKEDGES_COLOR, {1, 1, 1}},
  };
  float def[3];
  // The default is read from the renderer rather than written as numbers; a case whose first
  // component is -1 is compared with it.
  gt::DefaultVectorColor(def);
  gsw_SetDefaultColors();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TdgSegment seg = gt::OpenFresh();
    // Opening and filling happen in the default mode, so a colour picked up at either of those
    // steps would fail the highlight cases.
    gsw_set_colormode(DEFAULT_COLOR);
    gsw_open_vecbuff(ctx);
    const TdgVertex pts[2] = {{0, 0, 0}, {1, 1, 1}};
    gsw_vectors(MDMD_VECTOR, 2, pts);
    gsw_set_colormode(c.mode);  // the mode at closing counts
    gsw_close_vecbuff();
    gt::CloseOpen();
    const auto nodes = gt::SegVectors(seg);
    ASSERT_EQ(nodes.size(), 1u);
    if (c.rgb[0] < 0) ExpectColor(nodes[0].rgb, def[0], def[1], def[2]);
    else ExpectColor(nodes[0].rgb, c.rgb[0], c.rgb[1], c.rgb[2]);
  }
  gsw_set_colormode(DEFAULT_COLOR);
}

TEST(GswCloseVecbuff, EmptyOrUnopenedBufferDrawsNothing) {
  gt::DisplayScope scope;
  TdgSegment seg = gt::OpenFresh();
  gsw_close_vecbuff();  // never opened
  gsw_open_vecbuff(ctx);
  gsw_close_vecbuff();
  const float p[3] = {0, 0, 0};
  gsw_point(p);  // no buffer open
  gt::CloseOpen();
  // All three attempts share one segment, so this one check covers a close without an open, an
  // open buffer with nothing in it, and a marker without a buffer.
  EXPECT_TRUE(gt::SegVectors(seg).empty());
}

TEST(GswPolygon, CrackFaceAndHighlightModesColourPolygons) {
  gt::DisplayScope scope;
  gsw_SetDefaultColors();
  TdgSegment seg = gt::OpenFresh();
  TdgVertex tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  TdgVertex nrm[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  gsw_set_colormode(CRKFACES_COLOR);
  gsw_polygon(ctx, CURVED_POLYGON, 3, tri, nrm);
  gsw_set_colormode(HILITE_VECTOR);  // a vector mode leaves polygons alone
  // Here the normals are left out, which a DEFAULT_POLYGON allows.
  gsw_polygon(ctx, DEFAULT_POLYGON, 3, tri, nullptr);
  gsw_set_colormode(DEFAULT_COLOR);
  gt::CloseOpen();
  const auto polys = gt::SegPolygons(seg);
  ASSERT_EQ(polys.size(), 2u);
  ExpectColor(polys[0].rgb, 0.695f, 0.746f, 0.797f);
  // The vector highlight is pure green (0, 1, 0), so a green component of 1 would mean that it had
  // reached the polygon.
  EXPECT_NE(polys[1].rgb[1], 1.0f);
  EXPECT_EQ(polys[0].pts.size(), 3u);
}

}  // namespace
