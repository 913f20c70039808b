// The shared crack models: each is sound on every level and has the
// faces, edges and regions the crack tests rely on; the stand-in crack
// object lives in the crack table until it is sent "free".
#include <gtest/gtest.h>

#include <vector>

#include "Gas/gas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/crack_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_if_fixtures.h"
#include "support/red_o3t_fixtures.h"

namespace {

class CrackModels : public GeoTest {};

// The GEO faces with a use of e in their first loop.
int faces_on(Edge* e) {
  int n = 0;
  for (Face* f : kt::red_level_faces(0)) {
    Edgeuse* first = f->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
    Edgeuse* x = first;
    do {
      if (x->eue_ptr == e) {
        ++n;
        break;
      }
      x = x->fwd.lueu_cw;
    } while (x != first);
  }
  return n;
}

TEST_F(CrackModels, BlockIsOneRegionOfTenFacesOnEveryLevel) {
  ASSERT_TRUE(kt::crk_block().ok);
  EXPECT_MODEL_SOUND();
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(kt::red_counts(k).faces, 10);
    EXPECT_EQ(kt::red_level_regions(k).size(), kt::red_level_regions(0).size());
  }
}

TEST_F(CrackModels, HalvesShareOneEdgeAndHaveThreeSurfaceEdges) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(kt::red_n_edges(h.a), 4);
  EXPECT_EQ(kt::red_n_edges(h.b), 4);
  EXPECT_EQ(faces_on(h.shared), 2);  // A and B
  // The surface edges carry A and the two block faces meeting there.
  for (Edge* e : h.a_surface) EXPECT_EQ(faces_on(e), 3);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(kt::red_counts(k), kt::red_counts(0));
    EXPECT_NE(kt::red_face_at(h.a, k), nullptr);
    EXPECT_NE(kt::red_edge_at(h.shared, k), nullptr);
  }
}

TEST_F(CrackModels, BranchLineHasThreeInteriorFacesOnTheSharedEdge) {
  const kt::CrkBranchLine m = kt::crk_branch_line();
  ASSERT_TRUE(m.ok);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(faces_on(m.h.shared), 3);  // A, B and C
  EXPECT_EQ(kt::red_n_edges(m.c), 4);
  for (int k = 1; k < 5; ++k) EXPECT_EQ(kt::red_counts(k), kt::red_counts(0)) << k;
}

TEST_F(CrackModels, StandInCrackLeavesTheTableWhenFreed) {
  gas_InitCRK();
  kt::crk_reset_freed();
  OdcObject a = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_1");
  kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_2");
  int n = 0;
  gas_GetNumCRKs(&n);
  EXPECT_EQ(n, 2);
  OdcObject found = 0;
  ASSERT_TRUE(gas_GetCRKFromName("ThreeDCrack_1", &found));
  EXPECT_EQ(found, a);
  EXPECT_NE(gas_GetCRKtag(a), -1);
  kt::crk_free_cracks();
  gas_GetNumCRKs(&n);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(kt::crk_freed(), 2);
}

}  // namespace
