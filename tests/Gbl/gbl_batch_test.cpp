// The batch modes as programs (exact usage texts, exit status, the files
// they read and write) and their name rules and material file in-process.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "Gas/gas.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_batch.h"
#include "Gbl/gbl_material.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_testing.h"
#include "Red/red_each.h"
#include "support/ansys_decks.h"
#include "support/echo_state.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

kt::RunResult kalvern(const kt::TempDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> argv{KALVERN_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.env_unset = {"DISPLAY"};
  kt::RunResult r = kt::run_program(argv, opt);
  r.out = kt::program_out(r.out);
  return r;
}

struct Usage {
  std::vector<std::string> args;
  std::string out;
};

class BatchUsage : public testing::TestWithParam<Usage> {};

TEST_P(BatchUsage, PrintsItsUsageAndFails) {
  kt::TempDir dir;
  kt::RunResult r = kalvern(dir, GetParam().args);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BatchUsage,
    testing::Values(
        Usage{{"-ZAM", "-f", "plate.fys", "-c", "growth.txt"},
              "Invalid batch keywords:\n"
              "Use -ZAM followed by \n"
              " -file or -f  followed by the KALVERN file name\n"
              " and -crack or -c  followed by the crack growth model file name\n"
              " and -zam  followed by the ZAM parameters file name\n"},
        Usage{{"-FEM", "-mat", "m.txt"},
              "Invalid batch keywords:\n"
              "Use -FEM followed by \n"
              " -fys or -dat or -cdb followed by the KALVERN file name\n"
              " and -flaw  followed by the intitial flaw file name\n"
              " and -crack  followed by the crack propagation file name\n"
              " and -ansys  followed by the ANSYS controls file name\n"
              " and -mat  followed by the material properties file name\n"},
        Usage{{"-in", "a.fys"},
              "Invalid batch keywords:\n"
              "Use -in followed by the KALVERN file name and then\n"
              "use -out followed by the KALVERN file name.\n"},
        Usage{{"-sifs"},
              "Invalid batch keywords:\n"
              "Use -sifs followed by the KALVERN file name\n"
              "followed by -fem/-zam and the results file name.\n"
              "Optional: -npts 24\n"}),
    [](const testing::TestParamInfo<Usage>& i) { return "mode" + std::to_string(i.index); });

TEST(BatchNames, ModelNameAndStepRules) {
  struct Case {
    const char* name;
    const char* base;
    const char* ext;
  } cases[] = {
      {"plate.fys", "plate", "fys"},       {"plate", "plate", "plate"},
      {"plate.b.afys", "plate.b", "afys"}, {"plate.afys.x", "plate", "afys"},
      {"./d.1/m.dat", "./d.1/m", "dat"},   {"cube.cdb", "cube", "cdb"},
      {"fys.fys", "fys", "fys"},
  };
  for (const Case& c : cases) {
    GblModelName n = gbl_batch_model_name(c.name, {"fys", "afys", "dat", "cdb"});
    EXPECT_EQ(n.base, c.base) << c.name;
    EXPECT_EQ(n.ext, c.ext) << c.name;
  }
  EXPECT_EQ(gbl_batch_step_name("plate", 1), "plate");
  EXPECT_EQ(gbl_batch_step_name("plate", 3), "plate_STEP_3");
  EXPECT_EQ(gbl_batch_step_name("plate_STEP_3", 3), "plate_STEP_3");
  EXPECT_EQ(gbl_batch_step_name("STEP", 2), "STEP_STEP_2");
  EXPECT_EQ(gbl_batch_step_name("a_STEPS", 2), "a_STEPS_STEP_2");
}

TEST(BatchZam, CurrentStepChoosesTheModelFile) {
  kt::TempDir dir;
  dir.write("solver.txt", "ZAM_Parameters\nSolver: 1\nIn_Memory: 1\nLinear_Elements: 0\n"
                          "Flex_Sets: 0\nConforming_Integration: 0\nStress_Output: 1\n");
  struct Case {
    int step;
    const char* model;
    const char* read;
  } cases[] = {{1, "plate.fys", "plate.fys"},
               {3, "plate.fys", "plate_STEP_3.fys"},
               {3, "plate_STEP_3.afys", "plate_STEP_3.afys"}};
  for (const Case& c : cases) {
    dir.write("growth.txt", "Crack_Growth_Model_Parameters\nCurrent_Step: " +
                                std::to_string(c.step) + "\n");
    kt::RunResult r =
        kalvern(dir, {"-ZAM", "-f", c.model, "-c", "growth.txt", "-zam", "solver.txt"});
    // No model file exists: the read fails after naming the file.
    EXPECT_NE(r.out.find(std::string("Reading KALVERN file:  ") + c.read + "\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.exit_code, 1) << c.model;
  }
  kt::RunResult r = kalvern(dir, {"-ZAM", "-f", "p.fys", "-c", "none.txt", "-zam", "solver.txt"});
  EXPECT_EQ(r.out, "File none.txt could not be opened \n");
  EXPECT_EQ(r.exit_code, 1);
}

TEST(BatchReadWrite, NamesWithoutFormAreRefused) {
  kt::TempDir dir;
  kt::RunResult r = kalvern(dir, {"-in", "a", "-out", "b.fys"});
  EXPECT_EQ(r.out, "No file extension given!\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(exists(dir.file("b.fys")));
}

TEST(BatchFem, GeometryFileBecomesAModelFileWrittenTwice) {
  kt::TempDir dir;
  dir.write("cube.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));
  kt::RunResult r = kalvern(dir, {"-FEM", "-dat", "cube.dat"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "No crack growth model or ansys control given\n");
  ASSERT_TRUE(exists(dir.file("cube.fys")));
  // There was no model before the run: the second write backs up nothing.
  EXPECT_FALSE(exists(dir.file("cube.fys.bck")));
  const std::string now = kt::read_file(dir.file("cube.fys"));
  EXPECT_EQ(now.substr(259, 3), "UU\n");

  // Over a model that was there: the backup holds that model, not the
  // run's first write.
  dir.write("cube.fys", "the model before the run\n");
  r = kalvern(dir, {"-FEM", "-dat", "cube.dat"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(kt::read_file(dir.file("cube.fys.bck")), "the model before the run\n");
  EXPECT_EQ(kt::read_file(dir.file("cube.fys")).substr(512), now.substr(512));

  // The model converted to the ASCII form.
  r = kalvern(dir, {"-in", "cube.fys", "-out", "cube.afys"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "Reading KALVERN file:  cube.fys\nWriting KALVERN file:  cube.afys\n");
  EXPECT_EQ(kt::read_file(dir.file("cube.afys")).substr(259, 3), "FU\n");
}

TEST(BatchFem, FailedStepsWriteNoModel) {
  kt::TempDir dir;
  dir.write("cube.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));
  dir.write("bad.mat", "Material: 1 steel ORTHO\n");
  struct Case {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"-FEM", "-dat", "cube.dat", "-flaw", "none.flw"}, "Failed to read flaw from file:  none.flw\n"},
      {{"-FEM", "-dat", "cube.dat", "-mat", "bad.mat"},
       "Only ISOLE material supported now\nMaterial file bad.mat: the material's kind is ORTHO\n"},
  };
  for (const Case& c : cases) {
    kt::RunResult r = kalvern(dir, c.args);
    EXPECT_EQ(r.exit_code, 1) << c.said;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    // the run ends there
    EXPECT_EQ(r.out.find("No crack growth model or ansys control given\n"), std::string::npos);
    EXPECT_EQ(kt::dir_names(dir.path()), (std::vector<std::string>{"bad.mat", "cube.dat"}))
        << c.said;
  }
  kt::RunResult r;

  r = kalvern(dir, {"-FEM", "-dat", "missing.dat"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "File missing.dat could not be opened \n");
  r = kalvern(dir, {"-FEM", "-fys", "missing.fys"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("Error reading KALVERN file:  missing.fys\n"), std::string::npos) << r.out;
}

TEST(BatchFem, BrokenGeometryFileFails) {
  kt::TempDir dir;
  dir.write("bad.dat", "0.001\nEND -1\n");
  kt::RunResult r = kalvern(dir, {"-FEM", "-dat", "bad.dat"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("RDGEOM_BADTYPE"), std::string::npos) << r.out;
  EXPECT_FALSE(exists(dir.file("bad.fys")));
}

TEST(BatchSifs, ResultsAreLookedForByExtension) {
  kt::TempDir dir;
  dir.write("m.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));
  ASSERT_EQ(kalvern(dir, {"-FEM", "-dat", "m.dat"}).exit_code, 0);
  struct Case {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"-sifs", "m.fys", "-zam", "m.l.zamout", "-npts", "12"},
       "Failed attempting to read zamout file\n"},
      {{"-sifs", "m.fys", "-zam", "m.zamout"}, "Failed attempting to read zamout file\n"},
      {{"-sifs", "m.fys", "-zam", "x.zamout", "-fem", "m.dsp"},
       "Could not open the selected file (m.dsp)\n"},
      {{"-sifs", "m.fys", "-fem", "r.fil"}, "Could not open the selected file (r.fil)\n"},
      {{"-sifs", "m.fys", "-fem", "r.ffr"}, "Could not open the selected file (r.ffr)\n"},
  };
  for (const Case& c : cases) {
    kt::RunResult r = kalvern(dir, c.args);
    EXPECT_NE(r.out.find("Reading KALVERN file:  m.fys\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    EXPECT_EQ(r.exit_code, 1) << r.out;
    EXPECT_FALSE(exists(dir.file("m.SIFs")));
  }
  // An ANSYS listing is not read.
  dir.write("m.dsp", "\n");
  kt::RunResult r = kalvern(dir, {"-sifs", "m.fys", "-fem", "m.dsp"});
  EXPECT_NE(r.out.find("ANSYS not done yet"), std::string::npos) << r.out;
  EXPECT_EQ(r.exit_code, 1);
  r = kalvern(dir, {"-sifs", "m.fys"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  r = kalvern(dir, {"-sifs", "m.fys", "-fem", "m.zamout"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out.find("Dump out the SIFs"), std::string::npos) << r.out;
}

// The material file, read in-process.
using MaterialFile = kt::GblTest;

gasMatProps current_material() {
  gasMatProps m{};
  gas_GetMPs(gbl_sim_CurrMP(), &m);
  return m;
}

TEST_F(MaterialFile, KeysOfOtherKindsAreReadAndDropped) {
  kt::TempDir dir;
  // K1C comes before DENS, and a translated deck's label sits among them.
  const std::string path = dir.write(
      "steel.mat", "Material:  3  steel  ISOLE\nTEMP 2\n20 300 \nEX 2\n2.1e+11 2e+11 \n"
                   "NUXY 2\n0.3 0.31 \nK1C 2\n5e+07 4e+07 \nPRXY 3 \n1 2 3 \nDENS 2\n7850 7800 \n"
                   "ALPX 2\n1.2e-05 1.2e-05 \nKXX 2\n50 50 \nC 2\n460 460 \n");
  EXPECT_EQ(gbl_read_material(path.c_str()), 1);
  gasMatProps m = current_material();
  ASSERT_NE(m.mp_handle, nullptr);
  EXPECT_STREQ(m.name, "steel");
  EXPECT_EQ(m.mp_handle->mat_type, 0);
  EXPECT_FLOAT_EQ(m.mp_handle->ref_temp, 20);
  EXPECT_FLOAT_EQ(m.mp_handle->E11, 2.1e11f);
  EXPECT_FLOAT_EQ(m.mp_handle->v12, 0.3f);
  EXPECT_FLOAT_EQ(m.mp_handle->density, 7850);
}

TEST_F(MaterialFile, RefusedFilesStoreNothing) {
  kt::TempDir dir;
  const std::string ortho = dir.write("o.mat", "Material:  1  ply  ORTLE\nEX 1\n1e9 \n");
  const std::string uneven =
      dir.write("u.mat", "Material:  1  s  ISOLE\nTEMP 1\n20 \nEX 2\n1e9 2e9 \n");
  const std::string cut = dir.write("c.mat", "Material:  1  s  ISOLE\nTEMP 1\n20 \nEX 1\n");
  const std::string before = current_material().name;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_read_material(ortho.c_str()), 0);
  EXPECT_EQ(gbl_read_material(dir.file("none.mat").c_str()), 0);
  EXPECT_EQ(gbl_read_material(uneven.c_str()), 0);
  EXPECT_EQ(gbl_read_material(cut.c_str()), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Only ISOLE material supported now\nMaterial file " + ortho +
                     ": the material's kind is ORTLE\nError opening material file: " +
                     dir.file("none.mat") + "\nMaterial file " + uneven +
                     ": key EX: count 2 differs from TEMP's 1\nMaterial file " + cut +
                     ": key EX: the file ends inside the block\n");
  EXPECT_EQ(current_material().name, before);
}

}  // namespace

namespace {

using AutoSettings = kt::GblTest;

TEST_F(AutoSettings, SolverParametersAreReadInOrderAndMarkedChosen) {
  kt::TempDir dir;
  const std::string good = dir.write(
      "solver.txt", "ZAM_Parameters\nSolver: 0\nIn_Memory: 1\nLinear_Elements: 0\nFlex_Sets: 1\n"
                    "Conforming_Integration: 0\nStress_Output: 1\n");
  ZAM_selected = 0;
  ASSERT_EQ(gbl_auto_SetZAM(good.c_str()), 1);
  const DgbRunZAM& z = auto_ZAM;
  EXPECT_EQ((std::vector<int>{z.solv, z.core, z.quad_t, z.flex, z.conform, z.stress_out}),
            (std::vector<int>{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(ZAM_selected, 1);

  ZAM_selected = 0;
  const std::string cut = dir.write("cut.txt", "ZAM_Parameters\nSolver: 1\nIn_Memory: x\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_auto_SetZAM(cut.c_str()), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ZAM_selected, 0);
  EXPECT_EQ(auto_ZAM.solv, 0);  // from the good file: the bad one changed nothing

  kt::EchoState echo;
  print_echo = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_auto_SetZAM(dir.file("none.txt").c_str()), 0);
  EXPECT_EQ(gbl_auto_ReadFEM(dir.file("none.txt").c_str()), 0);
  // Without chosen growth settings the loop refuses through the message
  // hook and its dialog, writing nothing to the console.
  model_selected = 0;
  EXPECT_EQ(gbl_auto_RunZAM(), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "File " + dir.file("none.txt") + " could not be opened \nFile " +
                     dir.file("none.txt") + " could not be opened \n");
}

TEST_F(AutoSettings, GrowthParametersStartWithTheCurrentStep) {
  kt::TempDir dir;
  const std::string path = dir.write(
      "growth.txt", "Crack_Growth_Model_Parameters\nCurrent_Step: 4\nNumber_of_Steps: 9\n");
  ASSERT_EQ(gbl_auto_ReadCrkGrowth(path.c_str()), 1);
  EXPECT_EQ(auto_prop.cur_step, 4);
  EXPECT_EQ(auto_prop.num_steps, 9);
  EXPECT_EQ(model_selected, 1);
  const std::string bad = dir.write("bad.txt", "Title\nCurrent_Step: four\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_auto_ReadCrkGrowth(bad.c_str()), 0);
  testing::internal::GetCapturedStdout();
}

TEST(BatchFemDeck, BadFacetFileStopsTheMode) {
  kt::TempDir dir;
  dir.write("deck.facet", "1\n");
  kt::RunResult r = kalvern(dir, {"-FEM", "-cdb", "deck.cdb", "-facet", "deck.facet"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("Facet file deck.facet: no facet count"), std::string::npos) << r.out;
  EXPECT_FALSE(exists(dir.file("deck.fys")));
}

// The deck's outer faces become the model written; a deck that yields no
// model is refused naming it, and no model file is written.
TEST(BatchFemDeck, DeckBecomesTheModelOrIsRefused) {
  kt::TempDir dir;
  dir.write("deck.cdb", kt::brick_row_deck(kt::BrickRow{}));
  dir.write("deck.facet", "Facets 1\ntop 2\n1 1\n1 2\n3 4\n");
  kt::RunResult r = kalvern(dir, {"-FEM", "-cdb", "deck.cdb", "-facet", "deck.facet"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  ASSERT_TRUE(exists(dir.file("deck.fys"))) << r.out;
  // the row of two bricks has ten outer faces
  gbl_kalvreset();
  int version[2] = {0, 0};
  ASSERT_EQ(gbl_read_fys(dir.file("deck.fys").c_str(), version, 0), 1);
  int faces = 0;
  red_each<Face>(FACE, [&](Face*) { ++faces; });
  EXPECT_EQ(faces, 10);
  gbl_kalvreset();

  const struct {
    const char* what;
    std::string deck;
  } refused[] = {{"missing", ""}, {"empty", "\n"}, {"no elements", "/COM,ANSYS RELEASE 5.4\n/PREP7\n"}};
  for (const auto& c : refused) {
    kt::TempDir d;
    if (std::string(c.what) != "missing") d.write("deck.cdb", c.deck);
    r = kalvern(d, {"-FEM", "-cdb", "deck.cdb"});
    EXPECT_EQ(r.exit_code, 1) << c.what << r.out;
    EXPECT_NE(r.out.find("ANSYS deck deck.cdb: no model is made from it; nothing is written"),
              std::string::npos)
        << c.what << r.out;
    EXPECT_FALSE(exists(d.file("deck.fys"))) << c.what;
  }
}

}  // namespace

namespace {

// A damaged model file is refused naming the file, the block and where its
// reading stopped (the line of an ASCII file, the byte of a binary one),
// and nothing is written.
TEST(BatchReadWrite, DamagedModelsAreRefusedWithTheirPlace) {
  const std::string model = kt::read_file(std::string(KALV_DATA_DIR) + "/penny/block.afys");
  auto with_line = [&](int line, const std::string& text) {
    size_t at = 0;
    for (int n = 1; n < line; ++n) at = model.find('\n', at) + 1;
    return model.substr(0, at) + text + model.substr(model.find('\n', at));
  };
  kt::TempDir dir;
  dir.write("good.afys", model);
  ASSERT_EQ(kalvern(dir, {"-in", "good.afys", "-out", "good.fys"}).exit_code, 0);
  // the first float of the binary form (10.0, the first of the attribute
  // blocks' reals) made a NaN
  std::string binary = kt::read_file(dir.file("good.fys"));
  const std::string ten("\x00\x00\x20\x41", 4);
  const size_t at = binary.find(ten, 546);
  ASSERT_NE(at, std::string::npos);
  binary.replace(at, 4, std::string("\x00\x00\xc0\x7f", 4));
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> said;
  } cases[] = {
      {"cut.afys", with_line(3000, "1.0x"),
       {"gbl_read_fys(): cut.afys, line 3000: the topology section refused, its reading stopped there"}},
      {"nan.afys", with_line(18790, "nan"),
       {" AttCvtFloatToASCII : \"nan\" is not a finite number", "att_read: block 1770",
        "gbl_read_fys(): nan.afys, line 18812: the attribute section refused, its reading stopped "
        "there"}},
      {"nan.fys", binary,
       {" AttBinDecode : the real at byte", "att_read: block",
        "gbl_read_fys(): nan.fys: the attribute section refused, its reading stopped at byte"}},
  };
  for (const auto& c : cases) {
    dir.write(c.name, c.text);
    kt::RunResult r = kalvern(dir, {"-in", c.name, "-out", "out.afys"});
    EXPECT_EQ(r.exit_code, 1) << c.name << r.out;
    for (const std::string& line : c.said)
      EXPECT_NE(r.out.find(line), std::string::npos) << c.name << "\n" << line << "\n" << r.out;
    EXPECT_FALSE(exists(dir.file("out.afys"))) << c.name;
  }
}

// A model file is replaced whole or not at all: on a full disk or over a
// read-only file the old file stays and the mode names the file and the
// reason and fails; a symlinked target has the file it names written, its
// permission bits kept, the link left as it was.
TEST(BatchReadWrite, ModelFileReplacedWholeOrNotAtAll) {
  const std::string small_old = "old model\n";
  // larger than the stream's buffer: the backup copy meets the full disk
  // in a write, not only when it is flushed
  const std::string large_old = std::string(40000, 'o') + "\n";
  struct Case {
    const char* what;
    const char* limit;
    bool read_only;
    const std::string& old_text;
    const char* out;
    const char* said;
    std::vector<std::string> left;
  } cases[] = {
      {"full disk", "2000", false, small_old, "b.fys", "Error writing file b.fys: No space left on device",
       {"a.afys", "b.fys", "b.fys.bck"}},
      {"full disk, ASCII model", "0", false, small_old, "b.afys",
       "Error writing file b.afys.bck: No space left on device", {"a.afys", "b.afys"}},
      {"full disk at a buffer's end", "8192", false, small_old, "b.afys",
       "Error writing file b.afys: No space left on device", {"a.afys", "b.afys", "b.afys.bck"}},
      {"full disk during the backup", "0", false, large_old, "b.fys",
       "Error writing file b.fys.bck: No space left on device", {"a.afys", "b.fys"}},
      {"read-only target", nullptr, true, small_old, "b.fys",
       "Error writing file b.fys: Permission denied", {"a.afys", "b.fys"}},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    dir.write("a.afys", kt::read_file(std::string(KALV_DATA_DIR) + "/penny/block.afys"));
    dir.write(c.out, c.old_text);
    if (c.read_only) chmod(dir.file(c.out).c_str(), 0444);
    std::vector<std::string> argv{KALVERN_EXE, "-in", "a.afys", "-out", c.out};
    kt::RunOptions opt;
    opt.cwd = dir.path();
    opt.env_unset = {"DISPLAY"};
    if (c.limit) opt.env_set.push_back(std::string("UTL_WRITE_LIMIT=") + c.limit);
    kt::RunResult r = kt::run_program(argv, opt);
    EXPECT_EQ(r.exit_code, 1) << c.what << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << c.what << r.out;
    EXPECT_EQ(kt::read_file(dir.file(c.out)), c.old_text) << c.what;
    // no temporary is left beside the files
    EXPECT_EQ(kt::dir_names(dir.path()), c.left) << c.what;
  }
  const std::string old_text = small_old;
  kt::TempDir dir;
  dir.write("a.afys", kt::read_file(std::string(KALV_DATA_DIR) + "/penny/block.afys"));
  mkdir(dir.file("kept").c_str(), 0755);
  dir.write("kept/model.fys", old_text);
  chmod(dir.file("kept/model.fys").c_str(), 0604);
  ASSERT_EQ(symlink("kept/model.fys", dir.file("b.fys").c_str()), 0);
  kt::RunResult r = kalvern(dir, {"-in", "a.afys", "-out", "b.fys"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  struct stat st;
  ASSERT_EQ(lstat(dir.file("b.fys").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(dir.file("kept/model.fys").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_GT(st.st_size, 1000);
}

}  // namespace
