// Interior faces through the levels: adding them at GEO and SDM, deleting
// them, deleting GEO faces by surface, and clearing a region's subdomain
// interfaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Msh/msh.h"
#include "Red/red_intf.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Uik/uikglobal.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_if_fixtures.h"

namespace {

class Interfaces : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
    messages().clear();
    uikglobal.gbl_message = [](int level, const char* text) {
      messages().push_back(std::to_string(level) + ":" + text);
    };
    msh3d_delete_calls_clear();
  }
  void TearDown() override {
    uikglobal.gbl_message = UikNoMessage;
    msh3d_delete_calls_clear();
    GeoTest::TearDown();
  }
  static std::vector<std::string>& messages() {
    static std::vector<std::string> list;
    return list;
  }
};

const std::vector<float> kUnitBox = {0, 1, 0, 1, 0, 1};

// Live descriptors of every kind and the entities of every level: what a
// refused operation must leave as it was.
struct Snapshot {
  std::vector<int> used;
  std::vector<kt::RedCounts> levels;
  bool operator==(const Snapshot& o) const { return used == o.used && levels == o.levels; }
};

Snapshot snapshot() { return {kt::red_used_kinds(), kt::red_all_counts()}; }

Region* region_up(Region* r, int level) {
  static const int up[5] = {0, GET_D_G_PTR, GET_S_D_PTR, GET_V_S_PTR, GET_M_V_PTR};
  return reinterpret_cast<Region*>(kt::red_lv(REGION, GEO_MODEL + level, up[level], r->a_ptr));
}

Region* region_down(Region* r, int level) {
  static const int down[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  return reinterpret_cast<Region*>(kt::red_lv(REGION, GEO_MODEL + level, down[level], r->a_ptr));
}

// The regions of the two sides of a face.
std::pair<Region*, Region*> sides(Face* f) {
  Region *a = nullptr, *b = nullptr;
  red_g_rf(f, &a, &b);
  return {a, b};
}

// Every level's solid regions (all but the free first one) linked down and
// up to the same solid of the neighbouring level, in model order, each with
// the box of its GEO region's chain.
void expect_region_chains(const std::vector<std::vector<float>>& boxes) {
  std::vector<Region*> geo = kt::red_level_regions(0);
  ASSERT_EQ(geo.size(), boxes.size() + 1);
  for (size_t i = 0; i < boxes.size(); ++i) {
    Region* r = geo[i + 1];
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(testing::Message() << "region " << i << " level " << k);
      EXPECT_EQ(kt::red_region_box(r), boxes[i]);
      if (k == 4) break;
      Region* below = region_down(r, k);
      ASSERT_NE(below, nullptr);
      EXPECT_EQ(region_up(below, k + 1), r);
      r = below;
    }
  }
}

TEST_F(Interfaces, FloatingSquareInABoxComesAndGoes) {
  ASSERT_TRUE(kt::red_unit_cube().ok);
  const Snapshot before = snapshot();
  Face* f = nullptr;
  ASSERT_EQ(kt::red_add_interface(0, kt::red_square_at_x(0.5f, 0.25f, 0.75f), &f), 1);
  ASSERT_NE(f, nullptr);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{7, 16, 12, 2}));
  }
  // The face lies inside the solid on both of its sides.
  Region* solid = kt::red_level_regions(0)[1];
  EXPECT_EQ(sides(f), std::make_pair(solid, solid));
  EXPECT_EQ(kt::red_face_surface(kt::red_child(f, 0)), kt::red_face_surface(f));

  ASSERT_EQ(red_d_gintf(f), 1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(snapshot(), before);
  expect_region_chains({kUnitBox});
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(Interfaces, ClosingSquareSplitsTheRegionOnEveryLevelAndGoesBack) {
  kt::RedSplitBox box = kt::red_split_box();
  ASSERT_TRUE(box.ok);
  EXPECT_MODEL_SOUND();
  const Snapshot before = snapshot();
  Face* f = nullptr;
  ASSERT_EQ(kt::red_add_interface(0, kt::red_square_at_x(0.5f), &f), 1);
  ASSERT_NE(f, nullptr);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    // The square's four edges and corners were there already.
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{11, 20, 12, 3}));
  }
  std::vector<Region*> geo = kt::red_level_regions(0);
  const auto [a, b] = sides(f);
  EXPECT_NE(a, b);
  EXPECT_NE(a, geo[0]);
  EXPECT_NE(b, geo[0]);
  const std::vector<float> left = {0, 0.5f, 0, 1, 0, 1}, right = {0.5f, 1, 0, 1, 0, 1};
  if (kt::red_region_box(geo[1]) == left)
    expect_region_chains({left, right});
  else
    expect_region_chains({right, left});
  // Each half of a side faces the region on its side of the square.
  EXPECT_EQ(sides(box.lo[0]).first == geo[0] ? sides(box.lo[0]).second : sides(box.lo[0]).first,
            kt::red_region_box(a) == left ? a : b);

  ASSERT_EQ(red_d_gintf(f), 1);
  EXPECT_MODEL_SOUND();
  // The four edges at x = 0.5 join faces of different surfaces: they stay.
  EXPECT_EQ(snapshot(), before);
  expect_region_chains({kUnitBox});
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(Interfaces, SdmInterfaceClosingAVolumeDividesOnlyTheSubdomains) {
  ASSERT_TRUE(kt::red_split_box().ok);
  const Snapshot before = snapshot();
  Region* solid = kt::red_level_regions(0)[1];
  Region* first_sdm = region_down(solid, 0);
  Face* f = nullptr;
  ASSERT_EQ(kt::red_add_interface(1, kt::red_square_at_x(0.5f), &f), 1);
  ASSERT_NE(f, nullptr);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(kt::red_counts(0), before.levels[0]);
  for (int k = 1; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{11, 20, 12, 3}));
  }
  // Two subdomains, one GEO parent, which still points down to the first.
  std::vector<Region*> sdm = kt::red_level_regions(1);
  EXPECT_EQ(region_up(sdm[1], 1), solid);
  EXPECT_EQ(region_up(sdm[2], 1), solid);
  EXPECT_EQ(region_down(solid, 0), first_sdm);
  EXPECT_EQ(kt::red_lv(FACE, SDM_MODEL, GET_D_UPPTR, f->a_ptr), REGION);
  EXPECT_EQ(reinterpret_cast<Region*>(kt::red_lv(FACE, SDM_MODEL, GET_D_G_PTR, f->a_ptr)), solid);
  const auto [a, b] = sides(f);
  EXPECT_NE(a, b);

  ASSERT_EQ(red_d_dintf(f), 1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(snapshot(), before);
  expect_region_chains({kUnitBox});
  EXPECT_EQ(region_up(kt::red_level_regions(1)[1], 1), solid);
  EXPECT_TRUE(red_reports().empty());
}
}  // namespace
