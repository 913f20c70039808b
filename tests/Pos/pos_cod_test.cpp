// Crack openings of the stored boundary-element results: on the penny
// whose faces move apart by a closed-form opening, the opening at every
// crack-face node is the faces' separation along their normal.
#include <gtest/gtest.h>

#include <cmath>

#include "Ait/Ait.h"
#include "Err/err.h"
#include "Pos/pos_bem.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "support/crack_blocks_ait.h"

namespace {

// Compares the opening that pos_ComputeCOD stores at element nodes with the closed-form opening of
// a penny-shaped crack. The fixture starts the error and crack state and takes it down in reverse
// order. The test meshes the block, stores the responses for load_, computes the openings, and
// then walks the faces of the mesh model to read one response slot per node.
class PosCod : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_program_init();
  }
  void TearDown() override {
    kt::crk_program_clear();
    err_reset();
  }
  kt::CrkPennyLoad load_;
};

TEST_F(PosCod, OpeningAtCrackFaceNodesIsTheSeparation) {
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(8, 0.2f, 2);
  ASSERT_TRUE(c.ok);
  ASSERT_GT(kt::crk_penny_responses(c, load_), 0);
  pos_ComputeCOD();
  const int slot = pos_BEMRespPosition(COD);
  int crack_nodes = 0, other_nodes = 0;
  red_setmodel(MSH_MODEL);
  for (Face* f = curr_model->mf_ptr; f; f = f->f_next) {
    const int e = static_cast<int>(sas_msh_face(GET_BEMELEM_NUM, sas_w(f->a_ptr)));
    int n = 0, conn[20];
    // Faces whose attribute gives no positive element number have no stored results and are passed
    // over.
    if (e > 0 && AitGetConnectivity(e, &n, conn) == AIT_OK) {
      const bool crack = sas_FaceIsPartOfCrk(f) != 0;
      for (int j = 0; j < n; ++j) {
        float* v = nullptr;
        int* codes = nullptr;
        ASSERT_EQ(AitGetElemResponse(e, j, &v, &codes), AIT_OK);
        if (!crack) {
          EXPECT_EQ(v[slot], 0.0f) << e;
          ++other_nodes;
          continue;
        }
        Ait3DVect p{};
        AitGetCoord(conn[j], &p);
        const double rho = std::sqrt((p.x - c.centre.x) * (p.x - c.centre.x) +
                                     (p.y - c.centre.y) * (p.y - c.centre.y) +
                                     (p.z - c.centre.z) * (p.z - c.centre.z));
        // Each crack face moves by w, so the separation is 2w. The fixed 1e-6 keeps the tolerance
        // above zero where w vanishes at the crack front.
        const double w = kt::crk_penny_half_opening(load_, c.radius, rho);
        EXPECT_NEAR(v[slot], 2.0 * w, 1e-6 + 1e-4 * w) << "element " << e << " node " << j;
        ++crack_nodes;
      }
    }
    // The face list may close on its head, so the walk ends there as well as on null.
    if (f->f_next == curr_model->mf_ptr) break;
  }
  // Without these counts the test would pass even if no face had been compared.
  EXPECT_GT(crack_nodes, 0);
  EXPECT_GT(other_nodes, 0);
}

}  // namespace
