// The meshing collectors: edges to subdivide with the settings current at
// each pick, and the three stages of a swept mesh.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Col/picks/col_pick_fixture.h"
#include "Col/col_picks_msh.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_sdv.h"
#include "support/geo_models.h"

namespace {

class ColMeshing : public kt::ColCubeTest {
 protected:
  static void Settings(int opt, int n_seg, float len, int r0, int r1) {
    gbl_kalvcurr(SET_SDV_OPT, opt, 0);
    gbl_kalvcurr(SET_NUM_SEGS, n_seg, 0);
    gbl_kalvcurr(SET_LEN_SEGS, reinterpret_cast<std::intptr_t>(&len), 0);
    int r[2] = {r0, r1};
    gbl_kalvcurr(SET_SEG_SIZES, reinterpret_cast<std::intptr_t>(r), 0);
  }
};

TEST_F(ColMeshing, AnEdgePickedTwiceKeepsOneEntryWithTheLaterSettings) {
  Start(SubdvEdges);
  Settings(0, 4, 0.25f, 1, 2);
  Pick(kt::Down(0.5f, 0));  // top edge at y = 0
  Pick(kt::Down(0, 0.5f));  // top edge at x = 0
  Settings(1, 7, 0.125f, 3, 5);
  Pick(kt::Down(0.5f, 0));
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_EQ(Shown("A line was not found at this location.  Try again or Quit"), 1);
  EXPECT_EQ(Shown("Hit FINISH when all the lines are collected."), 1);
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  auto* col = Value<GblSbdvCol>();
  ASSERT_EQ(col->num_edges, 2);
  struct Want {
    int opt, n_seg;
    float len;
    int r0, r1;
  } want[] = {{1, 7, 0.125f, 3, 5}, {0, 4, 0.25f, 1, 2}};
  for (int i = 0; i < 2; i++) {
    const SbdvData& d = col->sbdv_data[i];
    EXPECT_EQ(d.sdv_opt, want[i].opt) << i;
    EXPECT_EQ(d.n_seg, want[i].n_seg) << i;
    EXPECT_FLOAT_EQ(d.len_seg, want[i].len) << i;
    EXPECT_EQ(d.ratio_seg[0], want[i].r0) << i;
    EXPECT_EQ(d.ratio_seg[1], want[i].r1) << i;
  }
  EXPECT_NE(col->sbdv_data[0].edge, col->sbdv_data[1].edge);
  EXPECT_FALSE(ColButtonShown(COL_UNSELECT_LABEL));
}

TEST_F(ColMeshing, UnselectDropsTheLastEdgeAndFinishMayDeliverNone) {
  Start(SubdvEdges);
  Pick(kt::Down(0.5f, 0));
  Press(COL_UNSELECT_LABEL);
  EXPECT_EQ(Shown("Previously added edge removed from list."), 1);
  Press(COL_UNSELECT_LABEL);  // nothing left: no message
  EXPECT_EQ(Shown("Previously added edge removed from list."), 1);
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  EXPECT_EQ(Value<GblSbdvCol>()->num_edges, 0);
}

TEST_F(ColMeshing, TheSweptMeshAsksAgainForAnEmptyStage) {
  Start(SweptMesh);
  EXPECT_EQ(Shown("Specify sweep mesh source face(s)"), 1);
  Press(COL_FINISH_LABEL);  // no source face
  EXPECT_EQ(Shown("No source faces selected. Select again."), 1);
  EXPECT_EQ(Children(col_).size(), 2u);
  Pick(kt::Down(0.5f, 0.5f));
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(Shown("Specify sweep mesh target face(s)"), 1);
  Press(COL_FINISH_LABEL);  // no target face
  EXPECT_EQ(Shown("No target faces selected. Select again."), 1);
  Pick(kt::Up(0.5f, 0.5f));
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(Shown("Specify sweep line edge(s)"), 1);
  Press(COL_FINISH_LABEL);  // no edge
  EXPECT_EQ(Shown("No sweep line edges selected. Select again."), 1);
  EXPECT_EQ(got_.times, 0);
  Pick(kt::Ray({-1, -1, 0.5f}, {2, 2, 0.5f}));  // the vertical edge at the origin
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  auto* d = Value<SweptMeshDsc>();
  ASSERT_EQ(d->num_src, 1);
  ASSERT_EQ(d->num_tgt, 1);
  ASSERT_EQ(d->num_swp, 1);
  EXPECT_EQ(d->src_face[0], cube.f[5]);
  EXPECT_EQ(d->tgt_face[0], cube.f[4]);
  EXPECT_EQ(d->swp_edge[0], cube.e(0, 4));
  EXPECT_EQ(d->reg, nullptr);
  EXPECT_EQ(d->flag, 0);
  EXPECT_EQ(Children(col_).size(), 6u);  // the finished stages stay until the end
}

// The slab of 23 x 23 unit squares: 1104 edges on its top, more than the
// first room of the subdivision list.
class ColMeshingSlab : public kt::ColPickTest {
 protected:
  void SetUp() override {
    ColPickTest::SetUp();
    ASSERT_TRUE(kt::geo_grid_slab(kK, false).ok);
    SetLevel(GEO);
  }
  static constexpr int kK = 23;
};

TEST_F(ColMeshingSlab, SubdivisionListGrowsPastItsFirstRoom) {
  // The midpoints of the top's edges: along x at each y = j, then along y
  // at each x = i.
  std::vector<GeoPoint> mids;
  for (int j = 0; j <= kK; j++)
    for (int i = 0; i < kK; i++) mids.push_back({i + 0.5f, float(j), 0});
  for (int i = 0; i <= kK; i++)
    for (int j = 0; j < kK; j++) mids.push_back({float(i), j + 0.5f, 0});
  ASSERT_GT(mids.size(), 1000u);
  Start(SubdvEdges);
  for (size_t n = 0; n < mids.size(); n++) {
    gbl_kalvcurr(SET_NUM_SEGS, static_cast<int>(n % 7) + 1, 0);
    Pick(kt::Down(mids[n].x, mids[n].y));
  }
  Pick(kt::Down(mids[3].x, mids[3].y));  // again: still one entry
  EXPECT_EQ(Shown("A line was not found at this location.  Try again or Quit"), 0);
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  auto* col = Value<GblSbdvCol>();
  ASSERT_EQ(col->num_edges, static_cast<int>(mids.size()));
  for (size_t n = 0; n < mids.size(); n++) {
    const SbdvData& d = col->sbdv_data[n];
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(d.edge, &a, &b);
    GeoPoint pa{}, pb{};
    red_vertex_xyz(a, &pa);
    red_vertex_xyz(b, &pb);
    ASSERT_FLOAT_EQ(0.5f * (pa.x + pb.x), mids[n].x) << n;
    ASSERT_FLOAT_EQ(0.5f * (pa.y + pb.y), mids[n].y) << n;
    // The repeated edge took the settings of the last pick.
    const size_t set_at = n == 3 ? mids.size() - 1 : n;
    ASSERT_EQ(d.n_seg, static_cast<int>(set_at % 7) + 1) << n;
  }
}

}  // namespace
