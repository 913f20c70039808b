// The material file of a "-FEM" run lands in the saved model as its
// active material.
#include <string>

#include "Gas/gas.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_testing.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

using SimBatch = kt::GblTest;

TEST_F(SimBatch, MaterialFileBecomesTheSavedActiveMaterial) {
  kt::TempDir dir;
  // The program runs in the temporary directory, so it gets its own copy of the cube and its
  // output is removed from the source data's way.
  dir.write("cube.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));
  dir.write("alu.mat", "Material:  1  aluminium  ISOLE\nTEMP 1\n25 \nEX 1\n7e+10 \nNUXY 1\n0.33 \n"
                       "K1C 1\n3e+07 \nDENS 1\n2700 \n");
  kt::RunOptions opt;
  opt.cwd = dir.path();
  // Without DISPLAY the child process has no X display to open, so the run has to work without
  // one.
  opt.env_unset = {"DISPLAY"};
  const kt::RunResult r =
      kt::run_program({KALVERN_EXE, "-FEM", "-dat", "cube.dat", "-mat", "alu.mat"}, opt);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  int version[2] = {0, 0};
  // The child's model exists only on disk; reading it here fills the tables that the checks below
  // query.
  ASSERT_EQ(gbl_read_fys(dir.file("cube.fys").c_str(), version, 0), 1);
  gasMatProps m{};
  ASSERT_TRUE(gas_GetMPs(gbl_sim_CurrMP(), &m));
  EXPECT_STREQ(m.name, "aluminium");
  EXPECT_EQ(m.mp_handle->mat_type, 0);
  EXPECT_FLOAT_EQ(m.mp_handle->ref_temp, 25.0f);
  EXPECT_FLOAT_EQ(m.mp_handle->E11, 7e10f);
  EXPECT_FLOAT_EQ(m.mp_handle->v12, 0.33f);
  EXPECT_FLOAT_EQ(m.mp_handle->density, 2700.0f);
  int n = 0;
  gas_GetNumMPs(&n);
  // A count of one means the file's material did not join another one.
  EXPECT_EQ(n, 1);
}

}  // namespace
