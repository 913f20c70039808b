// Regions of the points of a polyline, and the regions of a level.
#include <gtest/gtest.h>

#include <vector>

#include "Gbl/gbl_modchk.h"
#include "Red/red.h"
#include "support/crack_models.h"
#include "support/geo_models.h"

namespace {

class GblRegions : public testing::Test {
 protected:
  void SetUp() override { kt::geo_init(); }
  void TearDown() override { kt::geo_clear(); }

  // Regions of the points; n_reg through *n_reg; result through *ok.
  std::vector<Region*> regions(std::vector<GeoPoint> pts, int* ok, int* n_reg = nullptr) {
    std::vector<Reg_pnt> out(pts.size());
    float tol = 1e-3f;
    int n = -1;
    *ok = gbl_chk_PtsInSameReg(GEO, int(pts.size()), pts.data(), &tol, out.data(), &n, 0);
    if (n_reg) *n_reg = n;
    std::vector<Region*> r;
    for (const Reg_pnt& p : out) {
      r.push_back(p.reg);
      EXPECT_EQ(p.pt.c_tol, tol);
    }
    return r;
  }
};

// Points inside one half keep it; a line across the partition keeps each
// point's own half and still reports one region.
TEST_F(GblRegions, LinesInTheHalves) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  int ok = 0, n_reg = 0;
  auto r = regions({{0.2f, 0.8f, 0.5f}, {0.3f, 0.8f, 0.5f}, {0.4f, 0.8f, 0.5f}}, &ok, &n_reg);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(n_reg, 1);
  EXPECT_EQ(r, (std::vector<Region*>{h.low, h.low, h.low}));
  r = regions({{0.2f, 0.8f, 0.5f}, {0.4f, 0.8f, 0.5f}, {0.6f, 0.8f, 0.5f}, {0.8f, 0.8f, 0.5f}},
              &ok, &n_reg);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(n_reg, 1);
  EXPECT_EQ(r, (std::vector<Region*>{h.low, h.low, h.high, h.high}));
}

// Points outside the body take the region of the line's first point.
TEST_F(GblRegions, PointsOutsideTakeTheFirstRegion) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  int ok = 0;
  auto r = regions({{0.2f, 0.8f, 0.5f}, {0.4f, 0.8f, 0.5f}, {0.3f, 1.3f, 0.5f}, {0.2f, 0.9f, 0.5f}},
                   &ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(r, (std::vector<Region*>{h.low, h.low, h.low, h.low}));
}

// A first point on the partition face has both halves as candidates; with
// two points the second settles which.
TEST_F(GblRegions, TwoPointsFromThePartition) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  int ok = 0;
  auto r = regions({{0.5f, 0.8f, 0.5f}, {0.8f, 0.8f, 0.5f}}, &ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(r, (std::vector<Region*>{h.high, h.high}));
  r = regions({{0.5f, 0.8f, 0.5f}, {0.1f, 0.8f, 0.5f}}, &ok);
  EXPECT_EQ(r, (std::vector<Region*>{h.low, h.low}));
  // From a vertex of both halves (the shared edge's end on the block).
  r = regions({{0.5f, 0.5f, 0.0f}, {0.9f, 0.7f, 0.3f}}, &ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(r, (std::vector<Region*>{h.high, h.high}));
  // Three points from the face: the second point's half is a candidate,
  // so the first takes it.
  r = regions({{0.5f, 0.8f, 0.5f}, {0.7f, 0.8f, 0.5f}, {0.9f, 0.8f, 0.5f}}, &ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(r[1], h.high);
  EXPECT_EQ(r[0], r[1]);
  EXPECT_EQ(r[2], h.high);
}

// Two points on the partition face, each on an edge where the face meets
// the block's surface: the line runs through the body, so both take one
// of the halves, never the outside.
TEST_F(GblRegions, TwoPointsAlongThePartitionStayInTheBody) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  struct Case {
    const char* name;
    std::vector<GeoPoint> pts;
  };
  const Case cases[] = {
      {"across the block", {{0.5f, 0.8f, 1.0f}, {0.5f, 0.8f, 0.0f}}},
      {"the other way", {{0.5f, 0.8f, 0.0f}, {0.5f, 0.8f, 1.0f}}},
      {"on the face of the crack's half", {{0.5f, 0.3f, 0.0f}, {0.5f, 0.3f, 1.0f}}},
      {"from the surface into the face", {{0.5f, 0.8f, 1.0f}, {0.5f, 0.8f, 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int ok = 0, n_reg = 0;
    const auto r = regions(c.pts, &ok, &n_reg);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(n_reg, 1);
    EXPECT_TRUE(r[0] == h.low || r[0] == h.high);
    EXPECT_EQ(r[1], r[0]);
  }
}

TEST_F(GblRegions, NoPoints) {
  ASSERT_TRUE(kt::crk_halves().ok);
  float tol = 1e-3f;
  int n = 0;
  EXPECT_EQ(gbl_chk_PtsInSameReg(GEO, 0, nullptr, &tol, nullptr, &n, 0), 0);
}

TEST_F(GblRegions, RegionsOfTheLevel) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  red_setmodel(GEO_MODEL);
  int n = 0;
  Region* only = nullptr;
  ASSERT_NE(gbl_chk_NumReg(&n, &only), 0);
  EXPECT_EQ(n, 2);
  kt::geo_clear();
  kt::geo_init();
  const kt::CrkBlock b = kt::crk_block();
  ASSERT_TRUE(b.ok);
  red_setmodel(GEO_MODEL);
  ASSERT_NE(gbl_chk_NumReg(&n, &only), 0);
  EXPECT_EQ(n, 1);
  EXPECT_NE(only, nullptr);
}

}  // namespace
