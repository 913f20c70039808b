// The run that ":END" starts, in-process: the order of the steps, the
// remesh fall-backs, restarts, the SIF history output and the failures, with
// the growth loop, the deck translators and the flaw templates answering as
// each test sets them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "CrkObj/crk_lib.h"
#include "Gbl/gbl_meshcmd.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_readgeom.h"
#include "CrkObj/crk_crack.h"
#include "Gbl/gbl_crk_spy.h"
#include "Gbl/gbl_sif_hist.h"
#include "Gbl/gbl_testing.h"
#include "Gbl/gbl_vestro.h"
#include "Trn/trn.h"
#include "support/crack_models.h"
#include "support/echo_state.h"
#include "support/tmpdir.h"

namespace {

// Drives gbl_vestro_main inside the test process and checks which steps it calls, in what order,
// and what it leaves on disk. The fixture resets the recording layers, which are globals shared by
// the tests, and gives them succeeding answers; a test then overrides the answers it cares about,
// writes its input with deck() and dir.write(), and calls run(). Afterwards the recorded calls,
// the captured output and the files in the temporary directory tell what happened. Answers and
// input must be in place before run(), because the whole job happens within that call.
bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// A stand-in crack for each flaw, with a two-step history.
int add_crack(const _ArbCrackInfo*) {
  OdcObject c = kt::crk_new_crack(gasThreeDCrk, "ThreeDCrack_1");
  // One point per step, the second 0.125 beyond the first.
  static GeoPoint pts[2] = {{0, 0, 0}, {0.125f, 0, 0}};
  // The arrays are static because the answer below hands out a pointer to them when the run asks
  // for the history, long after this function has returned.
  static float ki[2] = {10.5f, 12.25f};
  static FatigueData steps[2] = {{0.1f, 1, 1, &pts[0], &ki[0], nullptr, nullptr},
                                 {0.2f, 1, 1, &pts[1], &ki[1], nullptr, nullptr}};
  // Arguments 1 and 2 are output parameters: the history's address and its length, which must
  // match the two entries in steps.
  kt::crk_spy(c).answers["getSIFHistory"] = [](const kt::CrkArgs& a) {
    *kt::crk_ptr<FatigueData*>(a[1]) = steps;
    *kt::crk_ptr<int>(a[2]) = 2;
    return 1;
  };
  return 1;
}

class VestroRun : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    gbl_auto_layer = GblAutoLayer();
    trn_layer = TrnLayer();
    // Both translator steps succeed unless a test says otherwise. No default is set for
    // gbl_auto_Remesh_FEM, so tests that reach it give their own answers.
    trn_layer.read_answer = 1;
    trn_layer.shell_answer = 1;
    crk_lib_flaws_given.clear();
    crk_lib_create_flaw_hook = nullptr;
    gbl_meshcmd_calls.clear();
    answer("gbl_auto_Remesh_ZAM", {1});
    answer("gbl_auto_RunVestro", {1});
  }
  // The hook and the spies go before the cracks are freed, and the base class cleans up last, so
  // nothing set here reaches the next test.
  void TearDown() override {
    crk_lib_create_flaw_hook = nullptr;
    kt::crk_unspy_all();
    kt::crk_free_cracks();
    gbl_clear_sif_hist();
    kt::GblTest::TearDown();
  }
  // Replaces the entry's whole list; the values are given out in call order, so {-1, -1, 7} fails
  // twice and then succeeds.
  void answer(const std::string& entry, std::deque<int> a) { gbl_auto_layer.answers[entry] = a; }
  // The deck and the geometry file its conversion would write.
  void deck(const std::string& name, const std::string& job) {
    dir.write(name, "/PREP7\n");
    // The job has to be the name the run will use, which is the -job value or else the model name
    // without .cdb. For part.rev.cdb run as job2 the file is job2_kvx.dat.
    dir.write(job + "_kvx.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));
  }
  int run(std::vector<std::string> args) {
    kt::ScopedChdir cd(dir.path());
    // Saves the echo state before print_echo is changed, so that one run's echo options do not
    // carry over to the next.
    kt::EchoState keep;
    print_echo = 1;
    std::vector<std::string> all{"kalvern", "-vestro"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into the strings of the vector, so they are taken only after the last
    // insert; growing it later would leave them dangling.
    for (std::string& a : all) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    const int status = gbl_vestro_main(static_cast<int>(argv.size()), argv.data());
    out = testing::internal::GetCapturedStdout();
    return status;
  }
  bool has(const std::string& text) const { return out.find(text) != std::string::npos; }

  kt::TempDir dir;
  std::string out;
};

const char* const kCrackInput =
    ":FE_MODEL\nwing.cdb\nwing.cdb\n"
    ":INITIAL_CRACK\n2\nHalfEllipse\n0.2 0.1\nFront_Region: 0\n\nQrtrEllipse\n0.1 0.1\n"
    ":CRACK_PROPAGATION_CONTROL\nNumber_of_Element_Values: 1\nfront 16\n"
    ":ANSYS_SETTING\nDelete_files: 1\n*.esav\n"
    ":END\n";

TEST_F(VestroRun, FreshRunOrderAndRemeshFallBacks) {
  deck("wing.cdb", "wing");
  dir.write("deck.inp", kCrackInput);
  // The first answer sends the run from mode 0 to mode 2, the second to the surface remesh and
  // mode -1, where 7 lets it go on to the growth loop.
  answer("gbl_auto_Remesh_FEM", {-1, -1, 7});
  // Accepts each flaw without making a crack, so this run has no history to write.
  crk_lib_create_flaw_hook = [](const _ArbCrackInfo*) { return 1; };
  EXPECT_EQ(run({"deck.inp"}), 0) << out;
  EXPECT_EQ(gbl_auto_layer.calls,
            (std::vector<std::string>{"gbl_auto_Remesh_FEM 0", "gbl_auto_Remesh_FEM 2",
                                      "gbl_auto_Remesh_ZAM", "gbl_auto_Remesh_FEM -1",
                                      "gbl_auto_RunVestro"}));
  EXPECT_EQ(model_selected, 1);
  EXPECT_EQ(FEM_selected, 1);
  // Stops the test here if the count is wrong, since the lines below index into the list.
  ASSERT_EQ(trn_layer.calls.size(), 3u);
  EXPECT_EQ(trn_layer.calls[0], "Trn_ReadAnsysCdb wing.cdb wing_kvx facets 0 components 0 load cases 0");
  EXPECT_EQ(trn_layer.calls[1], "Trn_ConnToShell wing_kvx.dat");
  EXPECT_EQ(trn_layer.calls[2], "trn_load_case_mrp 0 wing_kvx");
  EXPECT_EQ(gbl_meshcmd_calls,
            (std::vector<std::string>{"gbl_set_elemtype 0", "gbl_msh_auto",
                                      "msh3d_set_factor 0.450000"}));
  ASSERT_EQ(crk_lib_flaws_given.size(), 2u);
  EXPECT_STREQ(crk_lib_flaws_given[1].crack_type, "QrtrEllipse");
  // Without a job name the job is the model name; the M-integral went off
  // with the last fall-back.
  EXPECT_TRUE(exists(dir.file("wing.fys")));
  EXPECT_EQ(gbl_auto_layer.job, "wing");
  EXPECT_EQ(gbl_auto_layer.compute_mint, 0);
  EXPECT_EQ(gbl_auto_layer.front_region, 1);
  EXPECT_EQ(gbl_auto_layer.delete_names, (std::vector<std::string>{"*.esav"}));
  EXPECT_STREQ(gbl_get_cur_file_name(), "wing");
}

// The two model names differ so that the test can tell their roles apart: the first is kept as the
// global model, the second is the one converted. With no front region the run skips modes 0 and 2.
TEST_F(VestroRun, WithoutFrontRegionsTheCrackSurfacesAreRemeshedAtOnce) {
  deck("part.rev.cdb", "job2");
  dir.write("deck.inp", ":FE_MODEL\nglobal.cdb\npart.rev.cdb\n:END\n");
  answer("gbl_auto_Remesh_FEM", {3});
  EXPECT_EQ(run({"-job", "job2", "deck.inp"}), 0) << out;
  EXPECT_EQ(gbl_auto_layer.calls,
            (std::vector<std::string>{"gbl_auto_Remesh_ZAM", "gbl_auto_Remesh_FEM -1",
                                      "gbl_auto_RunVestro"}));
  EXPECT_EQ(auto_FEM.model, "global.cdb");
  EXPECT_EQ(gbl_auto_layer.front_region, 0);
  EXPECT_EQ(gbl_auto_layer.compute_mint, 0);
  EXPECT_TRUE(exists(dir.file("job2.fys")));
  // A search limited to position 0 makes this a prefix test; the counts that follow in the
  // recorded text are left open.
  EXPECT_EQ(trn_layer.calls[0].rfind("Trn_ReadAnsysCdb part.rev.cdb job2_kvx", 0), 0u);
}

TEST_F(VestroRun, HistoriesGoToTheJobsOutputFile) {
  deck("wing.cdb", "run1");
  dir.write("deck.inp", ":FE_MODEL\nwing.cdb\nwing.cdb\n:INITIAL_CRACK\n1\nHalfEllipse\n1 1\n:END\n");
  answer("gbl_auto_Remesh_FEM", {1});
  crk_lib_create_flaw_hook = add_crack;
  EXPECT_EQ(run({"-J", "run1", "deck.inp"}), 0) << out;
  EXPECT_TRUE(has("\nSave SIF history:\n")) << out;
  // Without an output name the file is the job name plus .kvxout. Each row is K1 and the distance
  // from the first step's point: 0 for step one, 0.125 for step two.
  EXPECT_EQ(kt::read_file(dir.file("run1.kvxout")),
            "ThreeDCrack_1:  K1 vs delta_a (at mid crack front)\n"
            "10.500000  0.000000\n"
            "12.250000  0.125000\n");
  EXPECT_STREQ(gbl_get_cur_file_name(), "");
}

// A loop that answers 0 turns the exit status to 1, yet the output file named on the command line
// must still appear.
TEST_F(VestroRun, FailedLoopStillWritesTheOutputAndFails) {
  deck("wing.cdb", "wing");
  dir.write("deck.inp", ":FE_MODEL\nwing.cdb\nwing.cdb\n:END\n");
  answer("gbl_auto_Remesh_FEM", {1});
  answer("gbl_auto_RunVestro", {0});
  EXPECT_EQ(run({"deck.inp", "out.txt"}), 1);
  EXPECT_TRUE(has("Error completing automated crack growth!\n")) << out;
  EXPECT_TRUE(exists(dir.file("out.txt")));
}

TEST_F(VestroRun, RestartReadsTheStepModel) {
  deck("wing.cdb", "wing");
  dir.write("deck.inp", ":FE_MODEL\nwing.cdb\nwing.cdb\n:END\n");
  // The step model: the cube read and written as the loop would have.
  {
    kt::ScopedChdir cd(dir.path());
    FILE* fd = std::fopen("wing_kvx.dat", "r");
    ASSERT_NE(fd, nullptr);
    gbl_kalvreset();
    ASSERT_EQ(gbl_readgeom(fd, "wing_kvx.dat"), 1);
    std::fclose(fd);
    // The name has to be the one the restart builds from model and step, here wing and 3. The
    // block then restores the working directory before run() changes it again.
    ASSERT_EQ(gbl_write_fys("wing_STEP_3.fys", "", 0), 1);
  }
  answer("gbl_auto_GrowOneVestro", {1});
  EXPECT_EQ(run({"-restart", "3", "deck.inp"}), 0) << out;
  EXPECT_EQ(gbl_auto_layer.calls,
            (std::vector<std::string>{"gbl_auto_GrowOneVestro",
                                      "gbl_auto_RunVestro"}));
  EXPECT_EQ(auto_prop.cur_step, 3);
  // Converted without reading the geometry.
  EXPECT_EQ(trn_layer.calls.size(), 3u);
  EXPECT_STREQ(gbl_get_cur_file_name(), "wing");

  // A full restart runs the loop whatever the remesh answered.
  gbl_auto_layer.calls.clear();
  // An answer of 0 would count as a failure elsewhere; here the loop is still expected to follow.
  answer("gbl_auto_MeshVestro", {0});
  EXPECT_EQ(run({"-f", "3", "deck.inp"}), 0) << out;
  EXPECT_EQ(gbl_auto_layer.calls,
            (std::vector<std::string>{"gbl_auto_MeshVestro",
                                      "gbl_auto_RunVestro"}));

  // A failed growth step skips the loop.
  gbl_auto_layer.calls.clear();
  answer("gbl_auto_GrowOneVestro", {0});
  // An output name is given to show that the file is written even though the loop never ran.
  EXPECT_EQ(run({"-r", "3", "deck.inp", "out.txt"}), 1);
  EXPECT_TRUE(has("Error growing crack!\n")) << out;
  EXPECT_FALSE(has("Error completing automated crack growth!")) << out;
  EXPECT_EQ(gbl_auto_layer.calls.back(), "gbl_auto_GrowOneVestro");
  EXPECT_TRUE(exists(dir.file("out.txt")));

  // A step that was never stored.
  EXPECT_EQ(run({"-r", "4", "deck.inp"}), 1);
  EXPECT_TRUE(has("Error reading KALVERN file:  wing_STEP_4.fys\n")) << out;
}

struct Failure {
  const char* name;
  std::string input;
  // Applied over the fixture's defaults, so a case lists only the entries that differ.
  std::vector<std::pair<std::string, std::deque<int>>> answers;
  // What the deck translator returns; 0 makes the conversion fail.
  int read_answer;
  std::string message;
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class VestroRunFailure : public VestroRun, public testing::WithParamInterface<Failure> {};

TEST_P(VestroRunFailure, ReportsAndFails) {
  const Failure& f = GetParam();
  deck("wing.cdb", "wing");
  dir.write("deck.inp", f.input);
  for (const auto& a : f.answers) answer(a.first, a.second);
  trn_layer.read_answer = f.read_answer;
  EXPECT_EQ(run({"deck.inp"}), 1);
  EXPECT_TRUE(has(f.message)) << out;
  // In a successful run the growth loop is the last call, so a failed one must end before it or
  // have made no calls at all.
  EXPECT_TRUE(gbl_auto_layer.calls.empty() || gbl_auto_layer.calls.back() != "gbl_auto_RunVestro");
}

// Leaves out :END so that a case can add sections before closing the input.
const std::string kDeck = ":FE_MODEL\nwing.cdb\nwing.cdb\n";

// The cases follow the run's order, each stopping one step later. The crack case relies on SetUp
// having cleared the flaw hook, and ansys_refused needs a remesh answer of 1 to get as far as its
// settings, where an executable path of over 300 characters is refused.
INSTANTIATE_TEST_SUITE_P(
    Steps, VestroRunFailure,
    testing::Values(
        Failure{"no_deck", ":END\n", {}, 1, "local .cdb file name not provided!\n"},
        Failure{"controls_refused",
                kDeck + ":CRACK_PROPAGATION_CONTROL\nNumber_of_Steps: -1\n:END\n", {}, 1,
                "Error reading crack growth parameters.\n"},
        Failure{"conversion", kDeck + ":END\n", {}, 0, "Error converting ansys model:  wing.cdb\n"},
        Failure{"crack", kDeck + ":INITIAL_CRACK\n1\nHalfEllipse\n1 1\n:END\n", {}, 1,
                "Error adding crack\n"},
        Failure{"remesh", kDeck + ":END\n", {{"gbl_auto_Remesh_FEM", {0}}}, 1,
                "Failed to add subvolume(s) and remesh.\n"},
        Failure{"ansys_refused",
                kDeck + ":ANSYS_SETTING\nExecutable: \"/" + std::string(300, 'a') + "\"\n:END\n",
                {{"gbl_auto_Remesh_FEM", {1}}}, 1,
                "Error reading ANSYS control parameters.\n"}),
    [](const testing::TestParamInfo<Failure>& i) { return std::string(i.param.name); });

// A restart words the missing name differently from a fresh run, which speaks of a .cdb file.
TEST_F(VestroRun, RestartWithoutDeck) {
  dir.write("deck.inp", ":END\n");
  EXPECT_EQ(run({"-restart", "2", "deck.inp"}), 1);
  EXPECT_TRUE(has("local model file name not provided!\n")) << out;
}

TEST_F(VestroRun, EchoFileFormsOfTheMessages) {
  deck("wing.cdb", "wing");
  dir.write("deck.inp", kDeck + ":END\n");
  trn_layer.read_answer = 0;
  EXPECT_EQ(run({"-e", "log.txt", "deck.inp"}), 1);
  EXPECT_EQ(out.find("Error converting"), std::string::npos) << out;
  // The echo file's form has one space after the colon where standard output has two, so the two
  // texts are not interchangeable.
  EXPECT_NE(kt::read_file(dir.file("log.txt")).find("Error converting ansys model: wing.cdb\n"),
            std::string::npos);
}

}  // namespace
