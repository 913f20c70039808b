// The factor tables of every crack front from results already read: the
// penny under remote tension, whose crack faces open as in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Att/cs_mp.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_testing.h"
#include "Gbl/gbl_state.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Sas/sas_msg.h"
#include "support/crack_blocks_ait.h"
#include "support/echo_state.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

constexpr double kPi = 3.14159265358979;

class PennySifs : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_program_init();
  }
  void TearDown() override {
    kt::crk_program_clear();
    err_reset();
  }
  // Every region of the geometry takes an isotropic material of the load's
  // constants.
  static void material(const kt::CrkPennyLoad& load) {
    gasMatProps m{};
    mpInit(&m.mp_handle);
    gas_CopyName(m.name, "penny");
    m.mp_handle->E11 = m.mp_handle->E22 = m.mp_handle->E33 = load.young;
    m.mp_handle->v12 = m.mp_handle->v23 = m.mp_handle->v13 = load.poisson;
    const float G = load.young / (2.0f * (1.0f + load.poisson));
    m.mp_handle->G12 = m.mp_handle->G23 = m.mp_handle->G31 = G;
    int num = 0;
    gas_AddMPs(&m, 0, nullptr, &num);
    red_setmodel(GEO_MODEL);
    for (Region* r = curr_model->mr_ptr; r; r = r->mr_next) {
      if (r->a_ptr) sas_geo_region(SET_MATNUM, sas_w(r->a_ptr), num);
      if (r->mr_next == curr_model->mr_ptr) break;
    }
  }
};

// The K_I column of each table in a ".SIFs" file.
std::vector<std::vector<double>> ki_tables(const std::string& text, std::string* header) {
  std::vector<std::vector<double>> out;
  std::istringstream in(text);
  std::string line;
  bool rows = false;
  while (std::getline(in, line)) {
    if (line.rfind("Normalized Position", 0) == 0) {
      *header = line;
      out.emplace_back();
      rows = true;
    } else if (line == "Local Basis:") {
      rows = false;
    } else if (rows) {
      std::istringstream l(line);
      double pos = 0, ki = 0;
      l >> pos >> ki;
      out.back().push_back(ki);
    }
  }
  return out;
}

TEST_F(PennySifs, TablesOfEveryFrontMatchTheClosedForm) {
  const kt::CrkPennyLoad load;
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(48, 0.2f, 16);
  ASSERT_TRUE(c.ok);
  material(load);
  ASSERT_GT(kt::crk_penny_responses(c, load), 0);
  kt::TempDir dir;
  const std::string base = dir.file("penny");
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  int type = 0;  // boundary-element results
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  gbl_kalvcurr(SET_AIT_VALID, 0, 0);
  ASSERT_EQ(gbl_auto_ComputeSifs(base.c_str(), "", -1, 24), 1);
  std::string header;
  const auto tables = ki_tables(kt::read_file(base + ".SIFs"), &header);
  EXPECT_EQ(header, "Normalized Position\tK_I\t\tK_II\t\tK_III\t\tXPos\t\tYPos\t\tZPos");
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_GE(tables[0].size(), 25u);
  const double want = 2.0 * load.sigma * std::sqrt(c.radius / kPi);
  for (size_t i = 0; i < tables[0].size(); ++i)
    EXPECT_NEAR(tables[0][i], want, 0.02 * want) << i;
}

// The solver's result file of the penny read by "kalvern -sifs": the
// ".l" of the given name is dropped, the tables land in <base>.SIFs.
TEST_F(PennySifs, BatchModeReadsTheSolverResultsAndWritesTheTables) {
  const kt::CrkPennyLoad load;
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(48, 0.2f, 16);
  ASSERT_TRUE(c.ok);
  material(load);
  kt::TempDir dir;
  ASSERT_EQ(gbl_write_fys(dir.file("m.fys").c_str(), "", 0), 1);
  ASSERT_GT(kt::crk_penny_write_zamout(c, load, dir.file("m.l.zamout")), 0);
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.env_unset = {"DISPLAY"};
  kt::RunResult r =
      kt::run_program({KALVERN_EXE, "-sifs", "m.fys", "-zam", "m.l.zamout"}, opt);
  r.out = kt::program_out(r.out);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("Dump out the SIFs information to m.SIFs\n"), std::string::npos) << r.out;
  std::string header;
  const auto tables = ki_tables(kt::read_file(dir.file("m.SIFs")), &header);
  EXPECT_EQ(header, "Normalized Position\tK_I\t\tK_II\t\tK_III\t\tXPos\t\tYPos\t\tZPos");
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_GE(tables[0].size(), 25u);
  const double want = 2.0 * load.sigma * std::sqrt(c.radius / kPi);
  for (size_t i = 0; i < tables[0].size(); ++i)
    EXPECT_NEAR(tables[0][i], want, 0.02 * want) << i;
}

}  // namespace
