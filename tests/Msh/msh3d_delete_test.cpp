// Deleting the volume meshes of regions.
#include "Msh/msh3d.h"
#include "msh3d_testing.h"

namespace {

// An unmeshed region: 1, nothing changes.
TEST_F(VolumeMeshTest, DeleteOfUnmeshedRegionChangesNothing) {
  kt::MbModel M = kt::mb_block_build(kt::mb_block_box({0, 0, 0}, {1, 1, 1}, 1, 1, 1));
  ASSERT_TRUE(M.ok);
  Region* r = kt::mb_block_region(M);
  float tol = 0;
  kt::MbModel* keep = &M;
  (void)keep;
  int other = -1;
  gas_AddMSH(gasTrue, "other", mshNewRep(1, 0), &other);
  EXPECT_EQ(msh3d_delete(r), 1);
  EXPECT_EQ(mesh_numbers(), std::vector<int>{other});
  EXPECT_EQ(femdomain(r), -1);
  EXPECT_EQ(region_flag(sdv_region(M)), 0);
  EXPECT_EQ(msh3d_sdm_trimap(&tol, r, 0, nullptr), 1);
  EXPECT_EQ(mesh_numbers().size(), 2u);
}

// A meshed region: the record goes, the number becomes -1, the flag is
// cleared and the region meshes again; surface mesh and topology stay.
TEST_F(VolumeMeshTest, DeleteOfMeshedRegionFreesRecordAndClearsFlag) {
  kt::MbModel M = kt::mb_block_build(kt::mb_block_box({0, 0, 0}, {1, 1, 1}, 2, 2, 2));
  ASSERT_TRUE(M.ok);
  Region* r = kt::mb_block_region(M);
  float tol = 0;
  ASSERT_EQ(msh3d_sdm_trimap(&tol, r, 0, nullptr), 1);
  const int num = femdomain(r);
  const std::vector<kt::RedCounts> counts = kt::red_all_counts();
  EXPECT_EQ(msh3d_delete(r), 1);
  EXPECT_TRUE(mesh_numbers().empty());
  mshMesh3dHandle h = nullptr;
  EXPECT_FALSE(gas_GetMSH(num, &h));
  EXPECT_EQ(femdomain(r), -1);
  EXPECT_EQ(region_flag(sdv_region(M)), 0);
  EXPECT_EQ(kt::red_all_counts(), counts);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(msh3d_sdm_trimap(&tol, r, 0, nullptr), 1);
  EXPECT_TRUE(red_reports().empty());
}

// A number that names no record changes nothing in the table.
TEST_F(VolumeMeshTest, DeleteOfStaleNumberLeavesTable) {
  kt::MbModel M = kt::mb_block_build(kt::mb_block_box({0, 0, 0}, {1, 1, 1}, 1, 1, 1));
  ASSERT_TRUE(M.ok);
  Region* r = kt::mb_block_region(M);
  int other = -1;
  gas_AddMSH(gasTrue, "other", mshNewRep(1, 0), &other);
  sas_sdm_region(SET_FEMDOMAIN_NUM, sas_w(r->a_ptr), other + 7);
  EXPECT_EQ(msh3d_delete(r), 1);
  EXPECT_EQ(mesh_numbers(), std::vector<int>{other});
  EXPECT_EQ(femdomain(r), -1);
}

// Deleting every region's mesh passes each region after the external one,
// and the external region only when it is the one region.
TEST_F(VolumeMeshTest, AutodeleteVisitsRegionsAfterTheFreeOne) {
  kt::MbModel M = kt::mb_block_build(kt::mb_block_box({0, 0, 0}, {1, 1, 1}, 2, 1, 1));
  ASSERT_TRUE(M.ok);
  Region* r = kt::mb_block_region(M);
  float tol = 0;
  ASSERT_EQ(msh3d_sdm_trimap(&tol, r, 0, nullptr), 1);
  msh3d_delete_calls_clear();
  msh3d_autodelete();
  EXPECT_EQ(msh3d_delete_calls(), std::vector<Region*>{r});
  EXPECT_TRUE(mesh_numbers().empty());
  EXPECT_EQ(femdomain(r), -1);
  EXPECT_EQ(region_flag(sdv_region(M)), 0);
}

TEST_F(VolumeMeshTest, AutodeleteOnLoneFreeRegionPassesItOnce) {
  kt::MbModel M = kt::mb_five_twins({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
  ASSERT_TRUE(M.ok);
  ASSERT_EQ(M.lv[1].regions.size(), 1u);
  msh3d_autodelete();
  EXPECT_EQ(msh3d_delete_calls(), std::vector<Region*>{M.lv[1].regions[0]});
  EXPECT_TRUE(mesh_numbers().empty());
}

}  // namespace
