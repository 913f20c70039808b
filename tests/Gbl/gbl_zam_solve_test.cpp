// End to end: the command file of a loaded cube written, solved by the
// solver programs and read back into the analysis model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Gbl/gbl_zam_testing.h"
#include "Pos/pos_bem.h"
#include "Pos/resp_codes.h"
#include "support/ait_models.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

// The whole chain is checked against the exact solution of a bar pulled along z: with load 10 and
// modulus 1000 the strain is 0.01 along z and -0.0025 across it. Each case loads the geometry,
// attaches material and conditions to it, writes the command file, runs a solver in a temporary
// directory and reads the results into the model still in memory. That order is needed, since each
// step works on what the one before left. Program, element order, winding and number of cubes
// vary, but the expected solution does not.
constexpr float kE = 1000.0f, kNu = 0.25f, kLoad = 10.0f;

// One run of the chain. order 0 gives linear and 1 quadratic elements; reversed turns the point
// order of every face in the geometry; two_cubes joins a second region at x = 1.
struct Case {
  const char* name;
  const char* solver;
  int order;
  bool reversed;
  bool two_cubes;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by its name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ZamSolve : public kt::AitTest, public ::testing::WithParamInterface<Case> {};

// Holding the normal displacement on x = 0, y = 0 and z = 0 removes all rigid motion and still
// lets the cube contract sideways, so the exact solution is not disturbed. ASSERT_FALSE leaves
// only this function, which has to return void for it.
void apply_conditions() {
  for (int axis = 0; axis < 3; ++axis) {
    const std::vector<Face*> faces = kzam::geo_faces_in_plane(axis, 0.0f);
    ASSERT_FALSE(faces.empty());
    for (Face* f : faces) kzam::symmetry_plane(f);
  }
}

TEST_P(ZamSolve, UniaxialTensionOfTheCube) {
  const Case& c = GetParam();
  if (c.two_cubes) {
    // The first box is left open at x = 1 and the second at its near side, so the plane between
    // them is not entered twice as boundary. The shared square is added once, as an interior face.
    std::vector<kzam::Face4> faces = kzam::box_faces(0, 1, false, true);
    for (const auto& f : kzam::box_faces(1, 2, true, false)) faces.push_back(f);
    const std::vector<kzam::Face4> shared = {{{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}}};
    ASSERT_TRUE(kt::ait_read_geom(kzam::geometry(faces, c.reversed, shared)));
  } else {
    ASSERT_TRUE(kt::ait_read_geom(kzam::geometry(kzam::box_faces(0, 1, false, false), c.reversed)));
  }
  // The material goes to the regions that exist at this moment, so the geometry has to be loaded
  // first.
  kzam::set_material(0, kE, kNu);
  apply_conditions();
  // Traction on every face in z = 1.
  const std::vector<Face*> tops = kzam::geo_faces_in_plane(2, 1.0f);
  ASSERT_EQ(tops.size(), c.two_cubes ? 2u : 1u);
  for (Face* top : tops) kzam::face_traction(top, 0, 0, kLoad);
  int rc = -1;
  const std::string text = kzam::write_zam(c.order, &rc);
  ASSERT_EQ(rc, 1);
  kt::TempDir dir;
  dir.write("cube.zam", text);
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.env_set = {"OPENBLAS_NUM_THREADS=1", "ZAM_NUM_THREADS=1"};
  std::vector<std::string> argv = {c.solver, "-file", "cube.zam"};
  // The word goes directly after the program name, giving solver, quad, -file, cube.zam.
  if (c.order == 1) argv.insert(argv.begin() + 1, "quad");
  const kt::RunResult run = kt::run_program(argv, opt);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err << text;

  // The reader gets the base name without an extension. It is called only after the solver has
  // ended with status 0.
  ASSERT_EQ(gbl_input_zam_withname(dir.file("cube").c_str()), 1) << run.out;
  // Starts at a value that is not expected, so that the 0 below must have been set by the message.
  int type = -9;
  gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  EXPECT_EQ(type, 0);

  const double s = kLoad / kE;
  int n_nodes = 0;
  AitGetNumNodes(&n_nodes);
  // One linear cube has its 8 corners, and quadratic elements add 12 mid-edge nodes to make 20.
  // Two linear cubes share four of their 16 corners, which leaves 12.
  ASSERT_EQ(n_nodes, c.order ? (c.two_cubes ? 33 : 20) : (c.two_cubes ? 12 : 8));
  for (int n = 1; n <= n_nodes; ++n) {
    Ait3DVect x{};
    AitGetCoord(n, &x);
    float* u = nullptr;
    int* codes = nullptr;
    ASSERT_EQ(AitGetNodeResponse(n, &u, &codes), 1);
    // At the corner (1, 1, 1) the expected displacement is (-0.0025, -0.0025, 0.01), within 1e-5.
    // Node numbers start at 1.
    EXPECT_NEAR(u[0], -kNu * s * x.x, 1e-3 * s) << "node " << n;
    EXPECT_NEAR(u[1], -kNu * s * x.y, 1e-3 * s) << "node " << n;
    EXPECT_NEAR(u[2], s * x.z, 1e-3 * s) << "node " << n;
  }
  int n_elems = 0;
  AitGetNumElements(&n_elems);
  int top_nodes = 0;
  for (int e = 1; e <= n_elems; ++e) {
    int n = 0, conn[20];
    AitGetConnectivity(e, &n, conn);
    // Side elements also have nodes at z = 1 but carry no load, so an element counts as top only
    // when all its nodes lie there.
    bool on_top = true;
    for (int p = 0; p < n; ++p) {
      Ait3DVect x{};
      AitGetCoord(conn[p], &x);
      on_top = on_top && std::fabs(x.z - 1.0f) < 1e-6f;
    }
    for (int p = 0; p < n; ++p) {
      float* v = nullptr;
      int* codes = nullptr;
      ASSERT_EQ(AitGetElemResponse(e, p, &v, &codes), 1);
      const double tol = 1e-3 * kLoad;
      EXPECT_NEAR(v[pos_BEMRespPosition(SIGMA_ZZ)], kLoad, tol) << "element " << e;
      EXPECT_NEAR(v[pos_BEMRespPosition(SIGMA_XX)], 0.0, tol) << "element " << e;
      EXPECT_NEAR(v[pos_BEMRespPosition(SIGMA_1)], kLoad, tol) << "element " << e;
      // The principal stresses are 0, 0 and 10, so the greatest shear is half their spread, 5,
      // while the von Mises stress equals the load.
      EXPECT_NEAR(v[pos_BEMRespPosition(TAU_MAX)], kLoad / 2, tol) << "element " << e;
      EXPECT_NEAR(v[pos_BEMRespPosition(VON_MISES)], kLoad, tol) << "element " << e;
      EXPECT_EQ(v[pos_BEMRespPosition(COD)], 0.0f) << "element " << e;  // no crack
      // Half of stress times strain: 10 * 10 / (2 * 1000) = 0.05.
      EXPECT_NEAR(v[pos_BEMRespPosition(STR_ENGY_DNSTY)], kLoad * kLoad / (2 * kE), 1e-3 * 0.05)
          << "element " << e;
      if (on_top) {
        ++top_nodes;
        EXPECT_NEAR(v[pos_BEMRespPosition(TRACT_NORM)], kLoad, tol) << "element " << e;
        EXPECT_NEAR(v[pos_BEMRespPosition(TRACT_Z)], kLoad, tol) << "element " << e;
      }
    }
  }
  // Guards against a loop that never met a top element and so never checked the tractions.
  EXPECT_GT(top_nodes, 0);
}

// The reversed cases expect the same numbers as the others, so they show that the winding of the
// geometry does not reach the results. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cube, ZamSolve,
    ::testing::Values(Case{"cge_linear", CGE_ZAM_EXE, 0, false, false},
                      Case{"cocqr_linear", COCQR_ZAM_EXE, 0, false, false},
                      Case{"cge_quadratic", CGE_ZAM_EXE, 1, false, false},
                      Case{"cge_reversed", CGE_ZAM_EXE, 0, true, false},
                      Case{"cocqr_quadratic_reversed", COCQR_ZAM_EXE, 1, true, false},
                      Case{"cge_two_cubes", CGE_ZAM_EXE, 0, false, true},
                      Case{"cocqr_two_cubes", COCQR_ZAM_EXE, 0, false, true},
                      Case{"cge_two_cubes_reversed", CGE_ZAM_EXE, 0, true, true}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
