// The ANSYS and Vestro growth loops step by step on the penny sample with
// a volume mesh, with a stand-in ANSYS program first on PATH and stand-ins
// for the deck and listing translators and the growth (the remeshing
// answers are queued), and the "-FEM" batch mode on the penny sample as a
// program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autoprop_ansys.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_testing.h"
#include "Gbl/gbl_newgeom.h"
#include "support/crack_blocks_ait.h"
#include "support/echo_state.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

// True for whatever stat can reach, a directory included. A relative name is looked up in the
// current directory, so callers pass full paths from dir.file().
bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// The values come back in the command line the tests expect: prf after -p, 512 after -m and 256
// after -db. Write_material and Write_CS are switches where 0 means the records are written, which
// the MP and CSYS checks on the deck rely on.
const char* const kFemParameters =
    "FEM_Parameters\nANSYS_executable: ansys81\nProduct_license: prf\nModel: none\n"
    "Memory: 512\nDatabase_memory: 256\nWrite_material: 0\nWrite_CS: 0\nSolver: 0\n";

// The penny sample's inputs and its ANSYS settings in dir.
void penny_inputs(const kt::TempDir& dir) {
  // Copied under their own names, because the command lines name them without a directory.
  for (const char* f : {"block.dat", "penny.flaw", "steel.mat", "growth.txt"})
    dir.write(f, kt::read_file(std::string(KALV_DATA_DIR "/penny/") + f));
  dir.write("fem.txt", kFemParameters);
}

kt::RunResult kalvern(const kt::TempDir& dir, const std::vector<std::string>& args) {
  return kt::kalvern_in(dir, args, 600);
}

TEST(AnsysProgram, PennyRunWritesTheDeckAndStopsWithoutAnsys) {
  kt::TempDir dir;
  penny_inputs(dir);
  const kt::RunResult r =
      kalvern(dir, {"-FEM", "-dat", "block.dat", "-flaw", "penny.flaw", "-mat", "steel.mat",
                    "-crack", "growth.txt", "-ansys", "fem.txt"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  // The step's neutral file became its deck; there is no ANSYS to run it.
  EXPECT_NE(r.out.find("ansys81 -b -p prf -m 512 -db 256 -i block_STEP_1.acf -o block_STEP_1.out"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Failed trying to execute ANSYS from KALVERN !\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Error completing automated crack growth!\n"), std::string::npos)
      << r.out;
  EXPECT_TRUE(exists(dir.file("block_STEP_1.fys")));
  EXPECT_TRUE(exists(dir.file("block_STEP_1.acf")));
  // Asserted rather than expected, because the counts below are parsed from these files' text.
  ASSERT_TRUE(exists(dir.file("block_STEP_1.fem")));
  ASSERT_TRUE(exists(dir.file("block_STEP_1.cdb")));
  const std::string fem = kt::read_file(dir.file("block_STEP_1.fem"));
  const std::string cdb = kt::read_file(dir.file("block_STEP_1.cdb"));
  // The node and element counts stand on the line after the one holding #CNT, so the scan starts
  // one past that line's newline. The deck must repeat both numbers in its NUMOFF records, which
  // ties it to this very neutral file.
  int nodes = 0, elems = 0;
  const std::size_t cnt = fem.find("#CNT");
  ASSERT_NE(cnt, std::string::npos);
  ASSERT_EQ(std::sscanf(fem.c_str() + fem.find('\n', cnt) + 1, "%d %d", &nodes, &elems), 2);
  ASSERT_GT(nodes, 0);
  EXPECT_NE(cdb.find("NUMOFF,NODE," + std::to_string(nodes) + "\n"), std::string::npos);
  EXPECT_NE(cdb.find("NUMOFF,ELEM," + std::to_string(elems) + "\n"), std::string::npos);
  EXPECT_NE(cdb.find("NBLOCK,6,SOLID\n"), std::string::npos);
  EXPECT_NE(cdb.find("EBLOCK,19,SOLID\n"), std::string::npos);
  // The material and coordinate systems are written (settings 0).
  EXPECT_NE(cdb.find("\nMP, EX, "), std::string::npos) << cdb.substr(0, 2000);
  EXPECT_NE(cdb.find("\nCSYS,0\n"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The loops in-process

// The penny sample with its crack-front region and volume mesh, as the
// "-FEM" batch mode makes it (once for all tests).
const std::string& meshed_penny() {
  // A function-local static runs the slow program once, on the first call. A failed run is kept
  // too, as an empty string, so every later SetUp stops at its assertion instead of running the
  // program again. The file's bytes are kept, not its path, because the directory is local to the
  // lambda.
  static const std::string bytes = [] {
    kt::TempDir dir;
    penny_inputs(dir);
    // Without -crack and -ansys the run ends with the meshed model stored in block.fys and starts
    // no growth.
    const kt::RunResult r = kalvern(
        dir, {"-FEM", "-dat", "block.dat", "-flaw", "penny.flaw", "-mat", "steel.mat"});
    return r.exit_code == 0 && exists(dir.file("block.fys")) ? kt::read_file(dir.file("block.fys"))
                                                             : std::string();
  }();
  return bytes;
}

// What the stand-ins were handed.
std::vector<std::string> decks, listings, grown;

// Notes its arguments as one line, for example "1 block_STEP_1.fem 0 block_STEP_1.fem 1
// block_STEP_1.cdb 1 0", the last two being out_mat and out_cs. It leaves a small real file, since
// tests look for the .cdb on disk, and returns 1 for success and 0 if the file can't be written.
int fake_deck(int u1, const char* fem, int u2, const char* fem2, int u3, const char* cdb,
              int out_mat, int out_cs) {
  decks.push_back(std::to_string(u1) + " " + fem + " " + std::to_string(u2) + " " + fem2 + " " +
                  std::to_string(u3) + " " + cdb + " " + std::to_string(out_mat) + " " +
                  std::to_string(out_cs));
  FILE* f = std::fopen(cdb, "w");
  if (f == nullptr) return 0;
  std::fputs("/PREP7\n", f);
  return std::fclose(f) == 0;
}

// The two unnamed file names are left out of the note, only their unit numbers are kept: "1
// block_STEP_1.dsp 0 0 1 block_STEP_1.ffr". The one-line .ffr it writes stands for the step's
// translated results.
int fake_listing(int u1, const char* dsp, int u2, const char*, int u3, const char*, int u4,
                 const char* ffr) {
  listings.push_back(std::to_string(u1) + " " + dsp + " " + std::to_string(u2) + " " +
                     std::to_string(u3) + " " + std::to_string(u4) + " " + ffr);
  FILE* f = std::fopen(ffr, "w");
  if (f == nullptr) return 0;
  std::fputs("D 0 0 0 0\n", f);
  return std::fclose(f) == 0;
}

// Reports success without touching the geometry, so what follows a step depends on the queued
// remeshing answers alone.
int fake_grow(const char* step, int front_region) {
  grown.push_back(std::string(step) + " " + std::to_string(front_region));
  return 1;
}

// Runs the real loops in a scratch directory on the meshed penny. The translators and the growth
// are replaced through gbl_ansys_steps, the remeshers through the queues of gbl_auto_layer, and
// ANSYS through a script found on PATH, so starting a program and checking its exit status stay
// real.
class AnsysLoop : public testing::Test {
 protected:
  void SetUp() override {
    const std::string& model = meshed_penny();
    ASSERT_FALSE(model.empty()) << "the meshed penny could not be made";
    kt::crk_program_init();
    gbl_install_crk_hooks();
    // Copied into a string before setenv, which may invalidate the pointer getenv returned;
    // TearDown puts this value back.
    old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The scratch directory goes first, so the name ansys81 finds the script there before any
    // installed program.
    setenv("PATH", (dir_.path() + ":" + old_path_).c_str(), 1);
    ansys(0);
    dir_.write("block.fys", model);
    // From here relative names land in the scratch directory: block.fys below, the step files of
    // the loops and the script's ansys.log.
    cd_ = std::make_unique<kt::ScopedChdir>(dir_.path());
    int version[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys("block.fys", version, 0), 1);
    gbl_set_cur_file_name("block");
    gbl_kalvcurr(CLR_OPEN_MODEL, 0, 0);
    gbl_kalvcurr(CLR_SHELL_TOPOLOGY, 0, 0);
    gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
    decks.clear();
    listings.clear();
    grown.clear();
    gbl_ansys_steps.convert_deck = fake_deck;
    gbl_ansys_steps.convert_results = fake_listing;
    gbl_ansys_steps.propagate = fake_grow;
    // num_steps counts the models, the starting one included. From step 1 with num_steps 3 the
    // loop analyses and grows steps 1 and 2, stores step 3 and reports 3 steps completed.
    auto_prop = DgbAutoProp();
    auto_prop.cur_step = 1;
    auto_prop.num_steps = 3;
    auto_prop.tot_steps = 3;
    model_selected = 1;
    FEM_selected = 1;
    auto_FEM = DgbRunFEM();
    auto_FEM.executable = "ansys81";
    auto_FEM.license = "prf";
    auto_FEM.memory = 512;
    auto_FEM.db_mem = 256;
    gbl_auto_layer = GblAutoLayer();
    // The last queued answer serves for further calls as well: this single 1 answers both
    // remeshings of a three-step run, and a single -1 makes every finite-element remeshing fail.
    gbl_auto_layer.answers["gbl_auto_Remesh_FEM"] = {1};
    gbl_auto_layer.answers["gbl_auto_Remesh_ZAM"] = {1};
  }
  void TearDown() override {
    // The step functions, PATH and the selections are process-wide, so they are put back here or
    // they would leak into the next test.
    gbl_ansys_default_steps();
    gbl_auto_layer = GblAutoLayer();
    setenv("PATH", old_path_.c_str(), 1);
    model_selected = 0;
    FEM_selected = 0;
    auto_FEM = DgbRunFEM();
    auto_prop = DgbAutoProp();
    gbl_set_cur_file_name("");
    cd_.reset();
    kt::crk_program_clear();
  }
  // The stand-in ANSYS: logs its arguments, keeps a copy of its command
  // file, writes its output file and ends with the given status.
  void ansys(int status) {
    // The argument loop stops with one argument left, so "$2" is set whenever an option is looked
    // at. "-i block_STEP_1.acf" leaves block_STEP_1.acf.seen, which a test can still read after
    // the loop has removed the .acf. The output file is written before the exit, so it exists even
    // when the status reports a failure. Calling this again replaces the script.
    dir_.write("ansys81",
               "#!/bin/sh\necho \"$@\" >> ansys.log\n"
               "while [ $# -gt 1 ]; do\n"
               "  if [ \"$1\" = -i ]; then cp \"$2\" \"$2.seen\"; fi\n"
               "  if [ \"$1\" = -o ]; then echo listing > \"$2\"; fi\n"
               "  shift\ndone\nexit " + std::to_string(status) + "\n");
    ::chmod(dir_.file("ansys81").c_str(), 0755);
  }
  int run_fem() {
    // Starts at -1, a value neither loop's tests expect, so a result that was never set can't pass
    // for success or failure.
    int r = -1;
    out_ = kt::echoed([&] { r = gbl_auto_RunFEM(); });
    return r;
  }
  int run_vestro(int compute_mint, int front_region, std::vector<const char*> exts) {
    int r = -1;
    out_ = kt::echoed([&] {
      // The empty base name makes the loop use the current file name, "block" from SetUp. The
      // extensions are those whose files a finished step may drop.
      r = gbl_auto_RunVestro(compute_mint, front_region, 0, nullptr, nullptr, 0, nullptr,
                             nullptr, "", static_cast<int>(exts.size()), exts.data());
    });
    return r;
  }
  bool said(const std::string& text) const { return out_.find(text) != std::string::npos; }
  std::string log() const {
    return exists(dir_.file("ansys.log")) ? kt::read_file(dir_.file("ansys.log")) : "";
  }
  static std::string text(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
  }

  // Declared before cd_ and so destroyed after it: the process has left the directory by the time
  // this object goes.
  kt::TempDir dir_;
  std::unique_ptr<kt::ScopedChdir> cd_;
  std::string old_path_, out_;
};

TEST_F(AnsysLoop, StepsRunAnsysAndRemoveTheirScratchFiles) {
  // Differs from the default so that the deck notes below, ending in "1 0", show out_mat and
  // out_cs each arriving in its own place.
  auto_FEM.out_mat = 1;
  ASSERT_EQ(run_fem(), 1) << out_;
  EXPECT_EQ(log(),
            "-b -p prf -m 512 -db 256 -i block_STEP_1.acf -o block_STEP_1.out\n"
            "-b -p prf -m 512 -db 256 -i block_STEP_2.acf -o block_STEP_2.out\n");
  // The echoed command ends in a space before the newline; the log does not, because the shell has
  // split the arguments by then.
  EXPECT_TRUE(said("ansys81 -b -p prf -m 512 -db 256 -i block_STEP_1.acf -o block_STEP_1.out \n"))
      << out_;
  EXPECT_TRUE(said("\nCompleted 3 step(s) of propagation.\n")) << out_;
  EXPECT_EQ(decks, (std::vector<std::string>{
                       "1 block_STEP_1.fem 0 block_STEP_1.fem 1 block_STEP_1.cdb 1 0",
                       "1 block_STEP_2.fem 0 block_STEP_2.fem 1 block_STEP_2.cdb 1 0"}));
  EXPECT_EQ(listings, (std::vector<std::string>{"1 block_STEP_1.dsp 0 0 1 block_STEP_1.ffr",
                                                "1 block_STEP_2.dsp 0 0 1 block_STEP_2.ffr"}));
  EXPECT_EQ(grown, (std::vector<std::string>{"block_STEP_1 1", "block_STEP_2 1"}));
  EXPECT_EQ(gbl_auto_layer.calls,
            (std::vector<std::string>{"gbl_auto_Remesh_FEM 0", "gbl_auto_Remesh_FEM 0"}));
  EXPECT_EQ(kt::read_file(dir_.file("block_STEP_1.acf.seen")),
            text(gbl_auto_fem_acf_lines(auto_FEM, "block_STEP_1")));
  // Models, decks and translated results outlive their step, while the command, neutral and output
  // files go. Step 3 is stored but not analysed, so it never has a command file.
  for (const char* f : {"block_STEP_1.fys", "block_STEP_1.cdb", "block_STEP_1.ffr",
                        "block_STEP_2.fys", "block_STEP_2.cdb", "block_STEP_3.fys", "tmp.fys"})
    EXPECT_TRUE(exists(dir_.file(f))) << f;
  for (const char* f : {"block_STEP_1.acf", "block_STEP_1.fem", "block_STEP_1.out",
                        "block_STEP_2.acf", "block_STEP_2.fem", "block_STEP_2.out",
                        "block_STEP_3.acf"})
    EXPECT_FALSE(exists(dir_.file(f))) << f;
  EXPECT_EQ(auto_prop.cur_step, 3);
  EXPECT_STREQ(gbl_get_cur_file_name(), "block_STEP_3");
  EXPECT_EQ(compute_MInt, 1);
}

TEST_F(AnsysLoop, RemeshingFallBacks) {
  // An answer of -1 moves on to the next remesher: mode 0, then mode 2, then the boundary-element
  // remesher followed by mode -1. That last route switches compute_MInt to 0. An answer of 0 is a
  // plain failure and stops the run without trying the others.
  struct Case {
    std::deque<int> answers;
    int result;
    std::vector<std::string> calls;
    int mint;            // compute_MInt after the run
    const char* reached;  // the completion line, or null
  } cases[] = {
      {{-1, 1},
       1,
       {"gbl_auto_Remesh_FEM 0", "gbl_auto_Remesh_FEM 2"},
       1,
       "\nCompleted 2 step(s) of propagation.\n"},
      {{-1, -1, 1},
       1,
       {"gbl_auto_Remesh_FEM 0", "gbl_auto_Remesh_FEM 2", "gbl_auto_Remesh_ZAM",
        "gbl_auto_Remesh_FEM -1"},
       0,
       "\nCompleted 2 step(s) of propagation.\n"},
      {{0}, 0, {"gbl_auto_Remesh_FEM 0"}, 1, nullptr},
  };
  for (const Case& c : cases) {
    // A run advances the step and renames the current model, so both are set back before the next
    // case. compute_MInt is deliberately not: case 2 leaves it 0 and case 3 expects 1, which shows
    // that the run sets it itself.
    auto_prop.cur_step = 1;
    auto_prop.num_steps = 2;
    gbl_auto_layer = GblAutoLayer();
    gbl_auto_layer.answers["gbl_auto_Remesh_FEM"] = c.answers;
    gbl_auto_layer.answers["gbl_auto_Remesh_ZAM"] = {1};
    gbl_set_cur_file_name("block");
    EXPECT_EQ(run_fem(), c.result) << out_;
    EXPECT_EQ(gbl_auto_layer.calls, c.calls) << out_;
    EXPECT_EQ(compute_MInt, c.mint);
    if (c.reached) {
      EXPECT_TRUE(said(c.reached)) << out_;
      EXPECT_FALSE(exists(dir_.file("block_STEP_1.acf")));
    } else {
      EXPECT_TRUE(said("Failed to rebuild mesh after crack growth\n")) << out_;
      EXPECT_FALSE(said("Completed")) << out_;
      // The failed step's files stay.
      EXPECT_TRUE(exists(dir_.file("block_STEP_1.acf")));
      EXPECT_TRUE(exists(dir_.file("block_STEP_1.fem")));
    }
  }
}

TEST_F(AnsysLoop, LastFallBackStillMinusOneEndsAfterTheStep) {
  // All three finite-element attempts get -1. That counts as an early end, not an error: the run
  // returns 1 after step 1 of the planned growth, with step 2 stored and step 1's scratch files
  // removed.
  gbl_auto_layer.answers["gbl_auto_Remesh_FEM"] = {-1};
  ASSERT_EQ(run_fem(), 1) << out_;
  EXPECT_EQ(grown, (std::vector<std::string>{"block_STEP_1 1"}));
  EXPECT_TRUE(said("\nCompleted 2 step(s) of propagation.\n")) << out_;
  EXPECT_TRUE(exists(dir_.file("block_STEP_2.fys")));
  EXPECT_FALSE(exists(dir_.file("block_STEP_1.acf")));
  EXPECT_EQ(compute_MInt, 0);
}

TEST_F(AnsysLoop, FailingAnsysStopsWithoutMessageAndKeepsTheStepFiles) {
  ansys(3);
  // An earlier run's results of the step are not taken for this one's.
  dir_.write("block_STEP_1.dsp", "old");
  dir_.write("block_STEP_1.ffr", "D 0 1 1 1\n");
  ASSERT_EQ(run_fem(), 0);
  EXPECT_EQ(out_.substr(out_.size() - 1), "\n");
  const size_t line = out_.find("ansys81 -b -p prf");
  ASSERT_NE(line, std::string::npos) << out_;
  // Comparing everything from the command to the end of the output proves that nothing was printed
  // after it.
  EXPECT_EQ(out_.substr(line),
            "ansys81 -b -p prf -m 512 -db 256 -i block_STEP_1.acf -o block_STEP_1.out \n");
  EXPECT_TRUE(grown.empty());
  EXPECT_TRUE(listings.empty());
  for (const char* f : {"block_STEP_1.fys", "block_STEP_1.fem", "block_STEP_1.cdb",
                        "block_STEP_1.acf", "block_STEP_1.out"})
    EXPECT_TRUE(exists(dir_.file(f))) << f;
  EXPECT_FALSE(exists(dir_.file("block_STEP_1.dsp")));
  EXPECT_FALSE(exists(dir_.file("block_STEP_1.ffr")));
}

TEST_F(AnsysLoop, VestroStepsUpToTheLastWithoutRemeshingIt) {
  dir_.write("block_STEP_2.esav", "x");
  ASSERT_EQ(run_vestro(2, 0, {"esav", "acf"}), 1) << out_;
  EXPECT_EQ(log(),
            "-b -p prf -m 512 -db 256 -i block_STEP_1.acf -o block_STEP_1.out\n"
            "-b -p prf -m 512 -db 256 -i block_STEP_2.acf -o block_STEP_2.out\n");
  EXPECT_EQ(grown, (std::vector<std::string>{"block_STEP_1 0", "block_STEP_2 0"}));
  // Only step 1 is remeshed, through the boundary-element remesher.
  EXPECT_EQ(gbl_auto_layer.calls,
            (std::vector<std::string>{"gbl_auto_Remesh_ZAM", "gbl_auto_Remesh_FEM -1"}));
  // The run was given 2, but the boundary-element route resets it to 0; the finite-element route
  // in the next test keeps the 2.
  EXPECT_EQ(compute_MInt, 0);
  EXPECT_TRUE(said("Crack(s) successfully propagated.\n")) << out_;
  EXPECT_TRUE(said("Completed step 1\n")) << out_;
  EXPECT_FALSE(said("Completed step 2\n")) << out_;
  EXPECT_TRUE(said("\nCompleted 3 step(s) of propagation.\n")) << out_;
  EXPECT_TRUE(exists(dir_.file("block_STEP_3.fys")));
  // Step 1's files of the listed extensions went; the last step's stay.
  EXPECT_FALSE(exists(dir_.file("block_STEP_1.acf")));
  EXPECT_TRUE(exists(dir_.file("block_STEP_2.acf")));
  EXPECT_TRUE(exists(dir_.file("block_STEP_2.esav")));
  EXPECT_TRUE(exists(dir_.file("block_STEP_1.fem")));
  GblVestroAcf a;
  a.base = "block";
  a.step = 1;
  a.title = "block";
  EXPECT_EQ(kt::read_file(dir_.file("block_STEP_1.acf.seen")),
            text(gbl_auto_vestro_acf_lines(auto_FEM, a)));
  EXPECT_EQ(auto_prop.cur_step, 3);
}

TEST_F(AnsysLoop, VestroWithFrontRegionsRemeshesWithTheFiniteElementRemesher) {
  // This script leaves no output file or log; its zero exit status is enough for the loop to go
  // on.
  dir_.write("ansys81", "#!/bin/sh\nexit 0\n");
  ::chmod(dir_.file("ansys81").c_str(), 0755);
  // Both answers belong to step 1: -1 for mode 0, then 1 for mode 2. Step 2 is the last one
  // analysed and its grown model is not remeshed.
  gbl_auto_layer.answers["gbl_auto_Remesh_FEM"] = {-1, 1};
  // A different current name shows that the base name passed in decides the step files' names.
  gbl_set_cur_file_name("other");
  out_ = kt::echoed([&] {
    EXPECT_EQ(gbl_auto_RunVestro(2, 1, 0, nullptr, nullptr, 0, nullptr, nullptr, "block", 0,
                                 nullptr),
              1);
  });
  EXPECT_EQ(gbl_auto_layer.calls,
            (std::vector<std::string>{"gbl_auto_Remesh_FEM 0", "gbl_auto_Remesh_FEM 2"}));
  EXPECT_EQ(compute_MInt, 2);
  EXPECT_TRUE(said("\nCompleted 3 step(s) of propagation.\n")) << out_;
  EXPECT_STREQ(gbl_get_cur_file_name(), "block_STEP_3");
}

TEST_F(AnsysLoop, VestroGrowsOneStepFromResultsAtHand) {
  auto_prop.cur_step = 1;
  // Growing starts from the stored model of the current step, base name plus cur_step, so that
  // file has to exist first.
  ASSERT_TRUE(gbl_write_fys("block_STEP_1.fys", "", 0));
  // Step 1's result file is read as it is; without one the listing is
  // translated first.
  dir_.write("block_STEP_1.ffr", "D 0 0 0 0\n");
  dir_.write("block_STEP_1.esav", "x");
  out_ = kt::echoed([&] {
    const char* exts[] = {"esav"};
    EXPECT_EQ(gbl_auto_GrowOneVestro(1, 0, 0, nullptr, nullptr, 0, nullptr, nullptr, "block", 1,
                                     exts),
              1);
  });
  EXPECT_TRUE(listings.empty());
  EXPECT_EQ(grown, (std::vector<std::string>{"block_STEP_1 0"}));
  EXPECT_TRUE(said("Crack(s) successfully propagated.\n")) << out_;
  EXPECT_TRUE(said("Ready to analyse step 2\n")) << out_;
  EXPECT_EQ(auto_prop.cur_step, 2);
  EXPECT_TRUE(exists(dir_.file("block_STEP_2.fys")));
  EXPECT_FALSE(exists(dir_.file("block_STEP_1.esav")));
  EXPECT_EQ(gbl_auto_layer.calls,
            (std::vector<std::string>{"gbl_auto_Remesh_ZAM", "gbl_auto_Remesh_FEM -1"}));
  EXPECT_EQ(log(), "");

  // The step is now 2 and has no .ffr, so this call goes through the listing translator before
  // growing.
  grown.clear();
  out_ = kt::echoed([&] {
    EXPECT_EQ(gbl_auto_GrowOneVestro(1, 0, 0, nullptr, nullptr, 0, nullptr, nullptr, "block", 0,
                                     nullptr),
              1);
  });
  EXPECT_EQ(listings, (std::vector<std::string>{"1 block_STEP_2.dsp 0 0 1 block_STEP_2.ffr"}));
  EXPECT_TRUE(said("Ready to analyse step 3\n")) << out_;

  // A failed growth is said and stops before anything is written.
  gbl_ansys_steps.propagate = [](const char*, int) { return 0; };
  out_ = kt::echoed([&] {
    EXPECT_EQ(gbl_auto_GrowOneVestro(1, 0, 0, nullptr, nullptr, 0, nullptr, nullptr, "block", 0,
                                     nullptr),
              0);
  });
  EXPECT_TRUE(said("Failed to propagate crack(s). \n")) << out_;
  EXPECT_FALSE(exists(dir_.file("block_STEP_4.fys")));
  EXPECT_EQ(auto_prop.cur_step, 3);
}

TEST_F(AnsysLoop, VestroMeshKeepsAModelThatIsReadyForAnalysis) {
  auto_prop.cur_step = 1;
  ASSERT_TRUE(gbl_write_fys("block_STEP_1.fys", "", 0));
  gbl_set_cur_file_name("other");
  out_ = kt::echoed([&] { EXPECT_EQ(gbl_auto_MeshVestro("block", 2, 1), 1); });
  // The stored model already carries its volume mesh, so no remesher is asked; the call just makes
  // it current and takes over the compute_MInt value passed in.
  EXPECT_TRUE(gbl_auto_layer.calls.empty());
  EXPECT_STREQ(gbl_get_cur_file_name(), "block_STEP_1");
  EXPECT_EQ(compute_MInt, 2);
  // A step that was never stored.
  auto_prop.cur_step = 7;
  out_ = kt::echoed([&] { EXPECT_EQ(gbl_auto_MeshVestro("block", 2, 1), 0); });
}

TEST_F(AnsysLoop, VestroLoadCaseWithoutItsRecordStopsBeforeAnsys) {
  std::vector<LoadCaseData> lc(1);
  // The model holds no load case 4. Applying it comes after the neutral file is written and before
  // the command file, hence a .fem without an .acf and an empty log.
  lc[0].load_case = 4;
  lc[0].num_node_forces = 0;
  out_ = kt::echoed([&] {
    EXPECT_EQ(gbl_auto_RunVestro(1, 0, 0, nullptr, nullptr, 1, lc.data(), nullptr, "block", 0,
                                 nullptr),
              0);
  });
  EXPECT_TRUE(said("Failed to apply load case 4\n")) << out_;
  EXPECT_FALSE(said("Completed")) << out_;
  EXPECT_FALSE(exists(dir_.file("block_STEP_1.acf")));
  EXPECT_TRUE(exists(dir_.file("block_STEP_1.fem")));
  EXPECT_EQ(log(), "");
}

}  // namespace
