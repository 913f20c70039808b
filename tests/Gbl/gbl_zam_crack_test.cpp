// End to end with a crack: the cube with an interior square crack, meshed
// on its surfaces, its command file written and solved by cge_zam. The
// solver pairs every crack node with its mate and the crack opens under
// tension across it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Gas/gas.h"
#include "Gbl/gbl_meshparm.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Gbl/gbl_zam_testing.h"
#include "Msh/msh_surf.h"
#include "Pos/pos_bem.h"
#include "Pos/resp_codes.h"
#include "Red/red_addcrk.h"
#include "support/ait_models.h"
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
  ASSERT_TRUE(kt::ait_read_cube());
  gas_InitCRK();
  OdcObject crk = kt::crk_new_crack();
  // A square crack in x = 0.5, well inside the cube.
  std::vector<GeoPoint> p = {
      {0.5f, 0.3f, 0.3f}, {0.5f, 0.7f, 0.3f}, {0.5f, 0.7f, 0.7f}, {0.5f, 0.3f, 0.7f}};
  Tplgy_pts vts{static_cast<int>(p.size()), &p[0].x};
  Intrp_pts net{static_cast<int>(p.size()) - 1, 0, &p[0].x};
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(red_a_crk(crk, 1e-4, PLAN_FACE, &vts, &net), 1);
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
  // The crack opens: the largest opening on its elements is positive and
  // of the order of the load over the modulus times the crack size.
  int n_elems = 0;
  AitGetNumElements(&n_elems);
  float max_cod = 0.0f;
  for (int e = 1; e <= n_elems; ++e) {
    int n = 0, conn[20];
    AitGetConnectivity(e, &n, conn);
    for (int k = 0; k < n; ++k) {
      float* v = nullptr;
      int* codes = nullptr;
      ASSERT_EQ(AitGetElemResponse(e, k, &v, &codes), 1);
      max_cod = std::max(max_cod, std::fabs(v[pos_BEMRespPosition(COD)]));
    }
  }
  EXPECT_GT(max_cod, 1e-4f * kLoad / kE);
  EXPECT_LT(max_cod, 10.0f * kLoad / kE);
}

}  // namespace
