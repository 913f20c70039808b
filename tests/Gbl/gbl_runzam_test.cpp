// The growth loop with the boundary-element solver, run against a fake
// solver (support/zam_fake_growth.cpp) that writes the closed-form openings
// of the penny of the unit crack block, or fails as told.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Att/cs_mp.h"
#include "Dgb/dgb_parmfile.h"
#include "Dgb/dgb_runzam.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_runzam.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_testing.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Sas/sas_msg.h"
#include "support/crack_blocks_ait.h"
#include "support/echo_state.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

bool exists(const std::string& p) { return std::filesystem::exists(p); }

// The penny's plane and load for the fake solver: the plane x = 0.25
// through the block's penny centre, sigma 1, E 1000, nu 0.3.
const char* const kPennyEnv = "0.25 0.5 0.5 1 0 0 1 1000 0.3";

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& a : v) s += a + " ";
  return s;
}

TEST(RunZamArgv, ProgramAndOptionsFollowTheSettings) {
  struct Case {
    DgbRunZAM run;
    const char* want;
  } cases[] = {
      {{nullptr, 1, 0, 0, 0, 0, 1}, "cge_zam -file b_STEP_2.zam "},
      {{nullptr, 0, 0, 0, 0, 0, 1}, "cit_zam -CGS -file b_STEP_2.zam "},
      {{nullptr, 0, 1, 0, 1, 1, 0}, "cocit_zam -CGS flex quad nc nostress -file b_STEP_2.zam "},
      {{nullptr, 0, 2, 0, 0, 0, 1}, "cocqr_zam -file b_STEP_2.zam "},
      {{nullptr, 1, 1, 0, 0, 0, 1}, "cocqr_zam -file b_STEP_2.zam "},
      {{nullptr, 1, 2, 1, 0, 0, 1}, "cocqr_zam quad -file b_STEP_2.zam "},
      {{nullptr, 5, 0, 0, 0, 0, 1}, "cocqr_zam -file b_STEP_2.zam "},
      {{nullptr, -1, 1, 0, 0, 0, 1}, "cocqr_zam -file b_STEP_2.zam "},
      // quad once when both ask for it
      {{nullptr, 1, 0, 1, 1, 0, 1}, "cge_zam flex quad -file b_STEP_2.zam "},
      {{nullptr, 1, 0, 1, 0, 0, 1}, "cge_zam quad -file b_STEP_2.zam "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(joined(gbl_auto_zam_argv(c.run, "b_STEP_2.zam")), c.want)
        << c.run.solv << " " << c.run.core;
}

TEST(RunZamNames, BaseEndsBeforeTheStepWord) {
  struct Case {
    const char* name;
    const char* base;
  } cases[] = {{"plate", "plate"},           {"plate_STEP_4", "plate"},
               {"my_plate_STEP_2", "my_plate"}, {"wing__STEP_3", "wing"},
               {"a__b_c", "a_b_c"},           {"STEP_2", "STEP_2"},
               {"a_STEPS_3", "a_STEPS_3"},     {"/t/x_y/m_STEP_1", "/t/x_y/m"}};
  for (const Case& c : cases) EXPECT_EQ(gbl_auto_step_base(c.name), c.base) << c.name;
  EXPECT_EQ(gbl_auto_step_name("wing", 12), "wing_STEP_12");
}

// The penny block (24 chords, 8 rings) with its material, in a temporary
// folder, and the fake solver first on PATH.
class RunZam : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_program_init();
    old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (std::string(KALV_FAKEZAM_DIR) + ":" + old_path_).c_str(), 1);
    setenv("KALV_FAKEZAM_PENNY", kPennyEnv, 1);
    setenv("KALV_FAKEZAM_LOG", dir_.file("argv.log").c_str(), 1);
    unsetenv("KALV_FAKEZAM_STATUS");
    auto_prop = DgbAutoProp();
    auto_prop.poly_order = 0;
    model_selected = 1;
    ZAM_selected = 1;
    auto_ZAM = DgbRunZAM{nullptr, 1, 0, 0, 0, 0, 1};
    gbl_runzam_default_steps();
  }
  void TearDown() override {
    gbl_runzam_default_steps();
    setenv("PATH", old_path_.c_str(), 1);
    unsetenv("KALV_FAKEZAM_PENNY");
    unsetenv("KALV_FAKEZAM_LOG");
    unsetenv("KALV_FAKEZAM_STATUS");
    model_selected = 0;
    ZAM_selected = 0;
    auto_prop = DgbAutoProp();
    kt::crk_program_clear();
    err_reset();
  }
  kt::CrkBlockCrack penny() {
    kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
    if (!c.ok) return c;
    kt::CrkPennyLoad load;
    load.young = 1000.0f;
    load.poisson = 0.3f;
    kt::crk_penny_material(load);
    gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
    return c;
  }
  // Runs the loop with standard output captured.
  int run(std::string* out) {
    kt::EchoState keep;
    print_echo = 1;
    echo_file = nullptr;
    testing::internal::CaptureStdout();
    const int r = gbl_auto_RunZAM();
    *out = testing::internal::GetCapturedStdout();
    return r;
  }
  std::string log() const {
    return exists(dir_.file("argv.log")) ? kt::read_file(dir_.file("argv.log")) : "";
  }
  kt::TempDir dir_;
  std::string old_path_;
};

// Stand-ins for growth and remeshing that record what the loop hands them
// and leave the model as it is, so that every step solves the same penny.
std::vector<std::string> grown;
int remeshes = 0;
int grow_nothing(const char* step_name, int front_region) {
  grown.push_back(std::string(step_name) + " " + std::to_string(front_region));
  return 1;
}
int remesh_ok() {
  ++remeshes;
  return 1;
}
void stand_in_steps() {
  grown.clear();
  remeshes = 0;
  gbl_runzam_steps.propagate = grow_nothing;
  gbl_runzam_steps.remesh = remesh_ok;
}

TEST_F(RunZam, StepsFromTheStoredStepToTheLastWriteTheirFiles) {
  ASSERT_TRUE(penny().ok);
  const std::string wing = dir_.file("wing");
  gbl_set_cur_file_name((wing + "_STEP_3").c_str());
  auto_prop.cur_step = 3;
  auto_prop.num_steps = 5;
  stand_in_steps();
  std::string out;
  ASSERT_EQ(run(&out), 1) << out;
  EXPECT_EQ(grown, (std::vector<std::string>{wing + "_STEP_3 0", wing + "_STEP_4 0"}));
  EXPECT_EQ(remeshes, 2);
  EXPECT_NE(out.find("cge_zam -file " + wing + "_STEP_3.zam \n"), std::string::npos) << out;
  EXPECT_NE(out.find("cge_zam -file " + wing + "_STEP_4.zam \n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nCompleted 5 step(s) of propagation.\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("wait_status="), std::string::npos) << out;
  EXPECT_EQ(log(), "cge_zam -file " + wing + "_STEP_3.zam \ncge_zam -file " + wing +
                       "_STEP_4.zam \n");
  for (const char* f : {"_STEP_3.fys", "_STEP_3.zam", "_STEP_3.l.zamout", "_STEP_4.fys",
                        "_STEP_4.zam", "_STEP_4.l.zamout", "_STEP_5.fys"})
    EXPECT_TRUE(exists(wing + f)) << f;
  EXPECT_FALSE(exists(wing + "_STEP_5.zam"));
  EXPECT_FALSE(exists(wing + "_STEP_6.fys"));
  EXPECT_EQ(std::string(gbl_get_cur_file_name()), wing + "_STEP_5");
  EXPECT_EQ(auto_prop.cur_step, 5);
  EXPECT_EQ(gbl_kalvcurr(TST_CHANGES_MADE, 0, 0), 0);
}

TEST_F(RunZam, StoredStepAtTheLastStillRunsOneStep) {
  ASSERT_TRUE(penny().ok);
  const std::string m = dir_.file("m");
  gbl_set_cur_file_name(m.c_str());
  auto_prop.cur_step = 4;
  auto_prop.num_steps = 4;
  stand_in_steps();
  std::string out;
  ASSERT_EQ(run(&out), 1) << out;
  EXPECT_EQ(remeshes, 1);
  EXPECT_EQ(log(), "cge_zam -file " + m + "_STEP_4.zam \n");
  EXPECT_NE(out.find("\nCompleted 5 step(s) of propagation.\n"), std::string::npos) << out;
  EXPECT_TRUE(exists(m + "_STEP_5.fys"));
}

// The first step grows the penny from the fake solver's results (its
// factors filed under the step's name); the remesher's refusal then ends
// the run.
TEST_F(RunZam, GrowsFromTheSolversResultsThenAFailedRemeshEndsTheRun) {
  ASSERT_TRUE(penny().ok);
  const std::string m = dir_.file("m");
  gbl_set_cur_file_name(m.c_str());
  auto_prop.num_steps = 3;
  gbl_runzam_steps.remesh = [] { return 0; };
  std::string out;
  EXPECT_EQ(run(&out), 0);
  EXPECT_NE(out.find("Failed attempting to rebuild mesh. \n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Completed"), std::string::npos) << out;
  EXPECT_TRUE(exists(m + "_STEP_1.fys"));
  EXPECT_FALSE(exists(m + "_STEP_2.fys"));
  EXPECT_EQ(auto_prop.cur_step, 1);
  EXPECT_NE(out.find("maximum extension for all cracks is "), std::string::npos) << out;
  bool info = false;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
    info = info || e.path().filename().string().rfind("m_STEP_1_STEP_01_lc_01_DCor_crk_", 0) == 0;
  EXPECT_TRUE(info);
}

// A step command file that cannot be replaced stays as it was; the run
// names the file and the reason and starts no solver.
TEST_F(RunZam, CommandFileThatCannotBeReplacedStopsTheRun) {
  ASSERT_TRUE(penny().ok);
  const std::string m = dir_.file("m");
  gbl_set_cur_file_name(m.c_str());
  dir_.write("m_STEP_1.zam", "old commands\n");
  chmod((m + "_STEP_1.zam").c_str(), 0444);
  std::string out;
  EXPECT_EQ(run(&out), 0);
  EXPECT_NE(out.find("Error writing file " + m + "_STEP_1.zam: Permission denied\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(kt::read_file(m + "_STEP_1.zam"), "old commands\n");
  EXPECT_EQ(log(), "");
}

TEST_F(RunZam, WithoutGrowthSettingsNothingIsWritten) {
  ASSERT_TRUE(penny().ok);
  gbl_set_cur_file_name(dir_.file("m").c_str());
  model_selected = 0;
  std::string out;
  EXPECT_EQ(run(&out), 0);
  EXPECT_FALSE(exists(dir_.file("m_STEP_1.fys")));
  EXPECT_EQ(log(), "");
}

TEST_F(RunZam, CancelledRunDialogRunsNothing) {
  ASSERT_TRUE(penny().ok);
  gbl_set_cur_file_name(dir_.file("m").c_str());
  ZAM_selected = 0;  // a batch run cancels the dialog
  std::string out;
  EXPECT_EQ(run(&out), 0);
  EXPECT_FALSE(exists(dir_.file("m_STEP_1.fys")));
  // The dialog was preset to the direct solver in memory, linear, with
  // stresses.
  const DgbRunZAM* p = DgbRunZAMLastPreset();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p->zam_file), "File name set automatically!");
  EXPECT_EQ(joined(gbl_auto_zam_argv(*p, "f.zam")), "cge_zam -file f.zam ");
}

// "kalvern -ZAM" on the penny's model file when the step fails: the run
// says why, exits 1, keeps the step's model file and writes no next one.
struct Failure {
  const char* name;
  const char* status;      // the fake's exit status, null: writes results
  bool no_solver;          // PATH without any solver program
  bool stale_results;      // an earlier run's results are in the folder
  float sigma;             // the load the fake solves for
  std::vector<std::string> out;  // lines standard output must hold
  const char* err;         // text standard error must hold, or null
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class RunZamFailure : public RunZam, public testing::WithParamInterface<Failure> {};

TEST_P(RunZamFailure, RunSaysWhyAndExitsOne) {
  const Failure& c = GetParam();
  const kt::CrkBlockCrack p = penny();
  ASSERT_TRUE(p.ok);
  ASSERT_EQ(gbl_write_fys(dir_.file("m.fys").c_str(), "", 0), 1);
  if (c.stale_results) {
    const kt::CrkPennyLoad load;
    ASSERT_GT(kt::crk_penny_write_zamout(p, load, dir_.file("m_STEP_1.l.zamout")), 0);
  }
  DgbAutoProp g;
  g.num_steps = 3;
  g.poly_order = 0;
  const float ext[] = {0.01f};
  DgbAutoPropSetMaxExt(&g, 1, ext);
  std::string err;
  ASSERT_EQ(DgbWriteCrkGrowthFile(dir_.file("growth.txt").c_str(), &g, &err), 1) << err;
  DgbRunZAM z{nullptr, 1, 0, 0, 0, 0, 1};
  ASSERT_EQ(DgbWriteZAMFile(dir_.file("zam.txt").c_str(), &z, &err), 1) << err;

  kt::RunOptions opt;
  opt.cwd = dir_.path();
  opt.env_unset = {"DISPLAY"};
  const std::string empty = dir_.file("nothing");
  std::filesystem::create_directory(empty);
  opt.env_set = {"PATH=" + (c.no_solver ? empty : std::string(KALV_FAKEZAM_DIR) + ":" + old_path_),
                 "KALV_FAKEZAM_LOG=" + dir_.file("argv.log"),
                 "KALV_FAKEZAM_PENNY=0.25 0.5 0.5 1 0 0 " + std::to_string(c.sigma) + " 1000 0.3",
                 std::string("KALV_FAKEZAM_STATUS=") + (c.status ? c.status : "0")};
  kt::RunResult r = kt::run_program(
      {KALVERN_EXE, "-ZAM", "-f", "m.fys", "-c", "growth.txt", "-zam", "zam.txt"}, opt);
  r.out = kt::program_out(r.out);
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("cge_zam -file m_STEP_1.zam \n"), std::string::npos) << r.out;
  for (const std::string& line : c.out)
    EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << line << "\n" << r.out;
  if (c.err) {
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  EXPECT_EQ(r.out.find("Completed"), std::string::npos) << r.out;
  EXPECT_TRUE(exists(dir_.file("m_STEP_1.fys")));
  EXPECT_TRUE(exists(dir_.file("m_STEP_1.zam")));
  EXPECT_FALSE(exists(dir_.file("m_STEP_2.fys")));
  if (c.stale_results) {
    EXPECT_FALSE(exists(dir_.file("m_STEP_1.l.zamout")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunZamFailure,
    testing::Values(
        Failure{"missing_program", nullptr, true, false, 1.0f,
                {"Failed trying to exec ZAM from KALVERN !", "Failed attempting to read zamout file"},
                "execvp in gbl_auto_RunZAM: No such file or directory\n"},
        Failure{"exit_3", "3", false, false, 1.0f,
                {"wait_status=3", "Failed attempting to read zamout file"}, nullptr},
        Failure{"stale_results", "3", false, true, 1.0f,
                {"wait_status=3", "Failed attempting to read zamout file"}, nullptr},
        Failure{"no_growth", nullptr, false, false, 0.0f,
                {"No crack growth; analysis stopped",
                 "Failed attempting to propagate crack(s). "},
                nullptr}),
    [](const testing::TestParamInfo<Failure>& i) { return std::string(i.param.name); });

}  // namespace
