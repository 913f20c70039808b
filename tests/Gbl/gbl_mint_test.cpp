// M-integral factors along a generated straight crack front: eight
// quarter-point 15-node wedges and eight 20-node bricks about every front
// edge, displacements of the Williams near-tip field read into the FE
// results response set.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_ffr.h"
#include "Gbl/gbl_mint.h"
#include "Gsw/gsw_hilite.h"
#include "Utl/utl_mem.h"
#include "support/fem_front.h"

namespace {

constexpr double E = 200000, NU = 0.3;
using kt::FrontMesh;

void make_front(FrontMesh& fm, int n, double h, double r1, double r2,
                const std::function<void(double z, double K[3])>& K) {
  ASSERT_TRUE(kt::make_front(fm, n, h, r1, r2, E, NU, K));
}

class Mint : public ::testing::Test {
 protected:
  void TearDown() override { gbl_fem_done(); }
  // Runs the front; the records (empty on failure) and the output.
  std::vector<FemSifRec> run(const FemMintFront& f, int* result = nullptr) {
    int count = -1;
    FemSifRec* recs = nullptr;
    testing::internal::CaptureStdout();
    const int r = gbl_fem_front_Mintegral(f, &count, &recs);
    out = testing::internal::GetCapturedStdout();
    if (result) *result = r;
    std::vector<FemSifRec> v(recs, recs + (r ? count : 0));
    if (recs) utl_free(recs);
    return v;
  }
  FrontMesh fm;
  std::string out;
};

const auto unit_KI = [](double, double K[3]) {
  K[0] = 1;
  K[1] = 0;
  K[2] = 0;
};

TEST_F(Mint, ModeOneAtEveryNodeWithBothKernels) {
  make_front(fm, 4, 0.1, 0.02, 0.05, unit_KI);
  for (int iso : {1, 0}) {
    SCOPED_TRACE(iso);
    fm.front.mat.iso_kernel = iso;
    fm.front.end_option = 0;  // the computed end values are checked too
    int r = 0;
    const auto v = run(fm.front, &r);
    ASSERT_EQ(r, 1) << out;
    ASSERT_EQ(v.size(), 5u);
    for (std::size_t j = 0; j < v.size(); ++j) {
      EXPECT_NEAR(v[j].K1, 1.0, 0.02) << j;
      EXPECT_LT(std::fabs(v[j].K2), 0.02) << j;
      EXPECT_LT(std::fabs(v[j].K3), 0.02) << j;
    }
  }
}

TEST_F(Mint, MixedModeSignsFollowTheFirstSideAndTheChain) {
  make_front(fm, 3, 0.1, 0.02, 0.05, [](double, double K[3]) {
    K[0] = 0.5;
    K[1] = 1.0;
    K[2] = -0.8;
  });
  // The edges handed over shuffled and reversed: the chain still starts at
  // the start node.
  std::swap(fm.front.edges[0], fm.front.edges[2]);
  std::swap(fm.front.edges[1].nodes[0], fm.front.edges[1].nodes[1]);
  fm.front.end_option = 0;
  int r = 0;
  const auto v = run(fm.front, &r);
  ASSERT_EQ(r, 1) << out;
  ASSERT_EQ(v.size(), 4u);
  for (std::size_t j = 0; j < v.size(); ++j) {
    EXPECT_NEAR(v[j].K1, 0.5, 0.02) << j;
    EXPECT_NEAR(v[j].K2, 1.0, 0.02) << j;
    EXPECT_NEAR(v[j].K3, -0.8, 0.02) << j;
  }
}

TEST_F(Mint, OneEdgeGivesTwoRecordsWithoutEndTreatment) {
  make_front(fm, 1, 0.1, 0.02, 0.05, unit_KI);
  fm.front.end_option = 2;
  int r = 0;
  const auto v = run(fm.front, &r);
  ASSERT_EQ(r, 1) << out;
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[0].K1, 1.0, 0.02);
  EXPECT_NEAR(v[1].K1, 1.0, 0.02);
  EXPECT_EQ(out.find("SIFs at ends"), std::string::npos) << out;
}

// The middle plane of each evaluated edge is highlighted, one point per
// node: the 19 nodes halfway along the edge, the last edge's shown last.
TEST_F(Mint, MiddlePlaneNodesOfEachEdgeAreHighlighted) {
  make_front(fm, 2, 0.1, 0.02, 0.05, unit_KI);
  int r = 0;
  run(fm.front, &r);
  ASSERT_EQ(r, 1) << out;
  ASSERT_EQ(gsw_hilite_pts_count(), 19);
  const float* p = gsw_hilite_pts_last();
  std::set<std::array<float, 3>> distinct;
  for (int i = 0; i < 19; ++i) {
    distinct.insert({p[3 * i], p[3 * i + 1], p[3 * i + 2]});
    EXPECT_FLOAT_EQ(p[3 * i + 2], p[2]) << i;
  }
  EXPECT_EQ(distinct.size(), 19u);
  EXPECT_NEAR(p[2], 0.15, 1e-6);  // halfway along the second edge
}

TEST_F(Mint, EndOptions) {
  // K_I grows along the front so that the ends differ from their neighbours.
  make_front(fm, 4, 0.1, 0.02, 0.05, [](double z, double K[3]) {
    K[0] = 1 + 2 * z;
    K[1] = 0;
    K[2] = 0;
  });
  fm.front.end_option = 0;
  const auto kept = run(fm.front);
  ASSERT_EQ(kept.size(), 5u) << out;
  EXPECT_GT(kept[4].K1, kept[0].K1 + 0.5);
  fm.front.end_option = 2;
  const auto ext = run(fm.front);
  ASSERT_EQ(ext.size(), 5u);
  EXPECT_NE(out.find("Extrapolate SIFs at ends of crack front"), std::string::npos) << out;
  EXPECT_FLOAT_EQ(ext[0].K1, 2 * kept[1].K1 - kept[2].K1);
  EXPECT_FLOAT_EQ(ext[4].K1, 2 * kept[3].K1 - kept[2].K1);
  EXPECT_FLOAT_EQ(ext[0].K2, 2 * kept[1].K2 - kept[2].K2);
  for (int j = 1; j < 4; ++j) EXPECT_FLOAT_EQ(ext[std::size_t(j)].K1, kept[std::size_t(j)].K1);
  fm.front.end_option = 1;
  const auto nb = run(fm.front);
  EXPECT_NE(out.find("Use neighbor SIFs at ends of crack front"), std::string::npos) << out;
  EXPECT_FLOAT_EQ(nb[0].K1, kept[1].K1);
  EXPECT_FLOAT_EQ(nb[4].K3, kept[3].K3);
  // A closed front keeps its computed ends.
  fm.front.closed = 1;
  const auto cl = run(fm.front);
  EXPECT_FLOAT_EQ(cl[0].K1, kept[0].K1);
  EXPECT_EQ(out.find("SIFs at ends"), std::string::npos) << out;
}

TEST_F(Mint, WithoutResultsNothingIsComputed) {
  make_front(fm, 2, 0.1, 0.02, 0.05, unit_KI);
  gbl_fem_dsp_mrp_done();
  int r = -1;
  const auto v = run(fm.front, &r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(out, "gbl_fem_compute_Mintegral: no FEM mrp results\n");
}

TEST_F(Mint, BadFansAreLeftOutWithTheirMessages) {
  struct Case {
    const char* what;
    std::function<void(FrontMesh&)> spoil;
    const char* msg;
  };
  const Case cases[] = {
      {"a brick at the front", [](FrontMesh& m) { elem_table[m.front.edges[2].elems[3]].type = 10; },
       "gbl_femio: Invalid element type at crack front edge 2"},
      {"a fan of seven", [](FrontMesh& m) { m.front.edges[2].elems.pop_back(); },
       "7 elements about crack front edge 2"},
      {"no first side", [](FrontMesh& m) { m.first_side[2].clear(); },
       "Error finding first face of wedge at edge 2"},
      {"a brick missing", [](FrontMesh&) { elem_table[16 * 2 + 8 + 5].type = 12; },
       "no 20-node brick outside a wedge at crack front edge 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gbl_fem_done();
    make_front(fm, 4, 0.1, 0.02, 0.05, unit_KI);
    c.spoil(fm);
    fm.front.end_option = 0;
    int r = 0;
    const auto v = run(fm.front, &r);
    ASSERT_EQ(r, 1) << out;
    EXPECT_NE(out.find(c.msg), std::string::npos) << out;
    ASSERT_EQ(v.size(), 5u);
    // Nodes 2 and 3 are now ends of the remaining pieces; all stay right.
    for (std::size_t j = 0; j < v.size(); ++j) EXPECT_NEAR(v[j].K1, 1.0, 0.02) << j;
  }
  // Every edge spoilt: nothing computed.
  gbl_fem_done();
  make_front(fm, 1, 0.1, 0.02, 0.05, unit_KI);
  fm.front.edges[0].elems.pop_back();
  int r = -1;
  EXPECT_TRUE(run(fm.front, &r).empty());
  EXPECT_EQ(r, 0);
}

TEST_F(Mint, FrontThatDoesNotChainIsRefused) {
  make_front(fm, 4, 0.1, 0.02, 0.05, unit_KI);
  fm.front.edges.erase(fm.front.edges.begin() + 2);
  int r = -1;
  EXPECT_TRUE(run(fm.front, &r).empty());
  EXPECT_EQ(r, 0);
  EXPECT_NE(out.find("do not form one chain"), std::string::npos) << out;
}

}  // namespace

namespace {

TEST_F(Mint, CrackObjectEntryNeedsResultsAndARegion) {
  int count = -1;
  FemSifRec* recs = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_fem_compute_Mintegral(0, 0, nullptr, 2, 1, &count, &recs), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "gbl_fem_compute_Mintegral: no FEM mrp results\n");
  EXPECT_EQ(count, 0);
  make_front(fm, 2, 0.1, 0.02, 0.05, unit_KI);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_fem_compute_Mintegral(0, 0, nullptr, 2, 1, &count, &recs), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "gbl_fem_compute_Mintegral: no region found at crack front\n");
  EXPECT_EQ(recs, nullptr);
  // No crack front in the model: the walk computes nothing.
  EXPECT_EQ(gbl_fem_define_MIntegral(), 0);
}

}  // namespace
