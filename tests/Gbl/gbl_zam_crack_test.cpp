// End to end with a crack: the unit block with an interior penny, meshed on
// its surfaces, its command file written and solved by cge_zam. The solver
// pairs every crack node with its mate and the crack opens under tension
// across it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Gas/gas.h"
#include "Gbl/gbl_meshparm.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Gbl/gbl_zam_testing.h"
#include "Msh/msh_surf.h"
#include "Pos/pos_bem.h"
#include "Pos/resp_codes.h"
#include "support/ait_models.h"
#include "support/crack_blocks.h"
#include "support/crack_models.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

class ZamCrack : public kt::AitTest {
 protected:
  void TearDown() override {
    kt::crk_free_cracks();
    gbl_mesh_params_reset();
    kt::AitTest::TearDown();
  }
};

TEST_F(ZamCrack, InteriorCrackSolvesWithEveryNodeMated) {
  // The unit block with a penny of radius 0.2 in x = 0.25 made of a fan of
  // six triangles and a ring of six quadrilaterals: the crack has nodes off
  // its front.
  gas_InitCRK();
  crk_RegisterClasses();
  const kt::CrkBlockCrack penny = kt::crk_penny_fan_block(6, 0.2f, 2);
  ASSERT_TRUE(penny.ok);
  gbl_mesh_params_reset();
  int type = 4, diag = 1;
  msh_automatic(&type, &diag, 1);

  constexpr float kE = 1000.0f, kNu = 0.25f, kLoad = 10.0f;
  kzam::set_material(0, kE, kNu);
  // Symmetry planes at y = 0 and z = 0, x held at x = 0, pulled at x = 1.
  for (int axis = 0; axis < 3; ++axis)
    for (Face* f : kzam::geo_faces_in_plane(axis, 0.0f)) kzam::symmetry_plane(f);
  const std::vector<Face*> pulled = kzam::geo_faces_in_plane(0, 1.0f);
  ASSERT_EQ(pulled.size(), 1u);
  kzam::face_traction(pulled[0], kLoad, 0, 0);

  int rc = -1;
  const std::string text = kzam::write_zam(0, &rc);
  ASSERT_EQ(rc, 1);
  kt::TempDir dir;
  dir.write("crack.zam", text);
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.env_set = {"OPENBLAS_NUM_THREADS=1", "ZAM_NUM_THREADS=1"};
  const kt::RunResult run = kt::run_program({CGE_ZAM_EXE, "-file", "crack.zam"}, opt);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("  Error: Node "), std::string::npos) << run.out;

  ASSERT_EQ(gbl_input_zam_withname(dir.file("crack").c_str()), 1) << run.out;
  // The crack opens: nodes of the crack at one point, one on each side,
  // move apart along x, by an amount of the order of the load over the
  // modulus times the crack size.
  int n_nodes = 0;
  AitGetNumNodes(&n_nodes);
  std::vector<std::pair<Ait3DVect, float>> on_crack;  // point, u_x
  for (int n = 1; n <= n_nodes; ++n) {
    Ait3DVect x{};
    AitGetCoord(n, &x);
    if (std::fabs(x.x - 0.25f) > 1e-5f ||
        std::hypot(x.y - 0.5f, x.z - 0.5f) > 0.2f + 1e-4f)
      continue;
    float* u = nullptr;
    int* codes = nullptr;
    ASSERT_EQ(AitGetNodeResponse(n, &u, &codes), 1);
    on_crack.push_back({x, u[0]});
  }
  float max_open = 0.0f;
  int pairs = 0;
  for (std::size_t a = 0; a < on_crack.size(); ++a)
    for (std::size_t b = a + 1; b < on_crack.size(); ++b) {
      const Ait3DVect &p = on_crack[a].first, &q = on_crack[b].first;
      if (std::fabs(p.y - q.y) > 1e-5f || std::fabs(p.z - q.z) > 1e-5f) continue;
      ++pairs;
      max_open = std::max(max_open, std::fabs(on_crack[a].second - on_crack[b].second));
    }
  EXPECT_GT(pairs, 4);
  // The penny's opening at its centre, 8 (1 - nu^2) sigma a / (pi E), to
  // the coarse mesh's precision.
  const double cod0 = 8.0 * (1.0 - kNu * kNu) * kLoad * 0.2 / (3.14159265 * kE);
  EXPECT_NEAR(max_open, cod0, 0.25 * cod0);
}

}  // namespace
