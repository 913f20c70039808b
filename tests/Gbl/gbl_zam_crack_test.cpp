// End to end with a crack: the unit block with an interior penny, meshed on
// its surfaces, its command file written and solved by cge_zam. The solver
// pairs every crack node with its mate, the body stretches along the pull
// and the crack opens: the face with the material above the crack moves
// further along the pull than its mate below.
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
  // A sanitized solver on a busy machine needs more than the default minute.
  opt.timeout_s = 600;
  const kt::RunResult run = kt::run_program({CGE_ZAM_EXE, "-file", "crack.zam"}, opt);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("  Error: Node "), std::string::npos) << run.out;

  ASSERT_EQ(gbl_input_zam_withname(dir.file("crack").c_str()), 1) << run.out;
  // Each crack node with its displacement along x and whether the element
  // it belongs to has its material above the crack (x > 0.25), read from
  // the sides written for the element and its corner normal.
  int n_elems = 0;
  AitGetNumElements(&n_elems);
  struct CrackNode {
    Ait3DVect x;
    float ux;
    bool above;
  };
  std::vector<CrackNode> on_crack;
  double ux_sum = 0.0;
  int opening = 0;
  for (int e = 1; e <= n_elems; ++e) {
    int n = 0, conn[20];
    ASSERT_EQ(AitGetConnectivity(e, &n, conn), 1);
    const int corners = (n == 6 || n == 8) ? n / 2 : n;
    bool crack = true;
    std::vector<Ait3DVect> c(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i) {
      AitGetCoord(conn[i], &c[i]);
      if (std::fabs(c[i].x - 0.25f) > 1e-5f) crack = false;
    }
    if (!crack) continue;
    // x component of the corner normal (the y, z plane's winding).
    double nx = 0.0;
    for (int i = 0; i < corners; ++i) {
      const Ait3DVect &a = c[i], &b = c[(i + 1) % corners];
      nx += (double(a.y) - b.y) * (double(a.z) + b.z);
    }
    int side1 = 0, side2 = 0;
    gbl_zam_element_sides(e, &side1, &side2);
    ASSERT_TRUE((side1 == 0) != (side2 == 0)) << "element " << e;
    // Side 1 lies behind the normal, side 2 in front of it.
    const bool above = side1 != 0 ? nx < 0 : nx > 0;
    for (int p = 0; p < corners; ++p) {
      // The opening read back on either face: positive off the front.
      float* v = nullptr;
      int* vcodes = nullptr;
      ASSERT_EQ(AitGetElemResponse(e, p, &v, &vcodes), 1);
      const float cod = v[pos_BEMRespPosition(COD)];
      EXPECT_GE(cod, -1e-7f) << "element " << e;
      if (cod > 0.0f) ++opening;
      float* u = nullptr;
      int* codes = nullptr;
      ASSERT_EQ(AitGetNodeResponse(conn[p], &u, &codes), 1);
      on_crack.push_back({c[p], u[0], above});
      ux_sum += u[0];
    }
  }
  ASSERT_FALSE(on_crack.empty());
  EXPECT_GT(opening, 0);
  // The body stretches along the pull from the plane x = 0: the crack
  // plane moves by about the load over the modulus times its distance.
  EXPECT_NEAR(ux_sum / on_crack.size(), kLoad / kE * 0.25, 0.2 * kLoad / kE * 0.25);
  float max_open = 0.0f;
  int pairs = 0;
  for (std::size_t a = 0; a < on_crack.size(); ++a)
    for (std::size_t b = 0; b < on_crack.size(); ++b) {
      const CrackNode &p = on_crack[a], &q = on_crack[b];
      if (!p.above || q.above || std::fabs(p.x.y - q.x.y) > 1e-5f ||
          std::fabs(p.x.z - q.x.z) > 1e-5f)
        continue;
      // The front's nodes belong to both faces.
      if (std::hypot(p.x.y - 0.5f, p.x.z - 0.5f) > 0.2f - 1e-3f) continue;
      ++pairs;
      EXPECT_GT(p.ux, q.ux) << "at y " << p.x.y << " z " << p.x.z;
      max_open = std::max(max_open, p.ux - q.ux);
    }
  EXPECT_GT(pairs, 4);
  // The penny's opening at its centre, 8 (1 - nu^2) sigma a / (pi E), to
  // the coarse mesh's precision.
  const double cod0 = 8.0 * (1.0 - kNu * kNu) * kLoad * 0.2 / (3.14159265 * kE);
  EXPECT_NEAR(max_open, cod0, 0.25 * cod0);
}

}  // namespace
