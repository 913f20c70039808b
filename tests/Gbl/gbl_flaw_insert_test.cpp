// Flaws inserted into a model that then goes through the model file: the
// crack comes back with its front; a failed insertion leaves a model that
// still writes and reads back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CrkObj/arbcrack.h"
#include "CrkObj/crk_flawfile.h"
#include "CrkObj/crk_lib.h"
#include "CrkObj/crk_nucleate.h"
#include "Gas/gas.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_newgeom.h"
#include "Gbl/gbl_state.h"
#include "Utl/utl_echo.h"
#include "support/crack_blocks.h"
#include "Gbl/gbl_testing.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

class GblFlawInsert : public ::testing::Test {
protected:
  void SetUp() override {
    print_echo = 0;
    gbl_kalvinit();
    gbl_install_crk_hooks();
  }
  void TearDown() override {
    crk_lib_nucleate_step_hook = nullptr;
    crk_lib_ClearGlobalData();
    gbl_kalvreset();
    print_echo = 1;
  }
  static std::vector<OdcObject> cracks() {
    return kt::crk_table_cracks();
  }
  // Writes the model, resets the program and reads the model back.
  void round_trip(int ascii) {
    const std::string path = dir_.file(ascii ? "m.afys" : "m.fys");
    ASSERT_EQ(gbl_write_fys(path.c_str(), "", ascii), 1);
    gbl_kalvreset();
    int version[2] = {0, 0};
    ASSERT_EQ(gbl_read_fys(path.c_str(), version, ascii), 1);
  }
  int insert(const std::string& text) {
    return crk_lib_ReadFlaw(1, dir_.write("flaw", text).c_str());
  }

private:
  kt::TempDir dir_;
};

TEST_F(GblFlawInsert, InsertedCracksSurviveTheModelFile) {
  struct Case {
    const char* flaw;
    int closed;
  };
  const Case cases[] = {{"QrtrEllipse 1 1\nTranslation: 0 0 5\n", 0},
                        {"FullEllipse 1 1\nTranslation: 5 5 5\n", 1},
                        {"HalfEllipse 0.5 2\nTranslation: 5 0 5\n", 0}};
  for (const Case& c : cases)
    for (int ascii : {0, 1}) {
      gbl_kalvreset();
      ASSERT_TRUE(kt::crk_box(10));
      ASSERT_EQ(insert(c.flaw), 1) << c.flaw;
      round_trip(ascii);
      const auto list = cracks();
      ASSERT_EQ(list.size(), 1u) << c.flaw;
      EXPECT_STREQ(reinterpret_cast<const char*>(OdcSendMsg(list[0], "nameOf")), "ThreeDCrack_0");
      EXPECT_EQ(OdcSendMsg(list[0], "isCrackValid"), 1) << c.flaw;
      EXPECT_EQ(OdcSendMsg(list[0], "getNumFronts"), 1) << c.flaw;
      EXPECT_EQ(OdcSendMsg(list[0], "closedFront", 0), c.closed) << c.flaw;
    }
}

TEST_F(GblFlawInsert, AFailedInsertionLeavesAModelThatWritesAndReadsBack) {
  for (const char* step : {"interior", "vertex", "surface", "faces", "normals", "crack"}) {
    gbl_kalvreset();
    ASSERT_TRUE(kt::crk_box(10));
    static std::string failing;
    failing = step;
    crk_lib_nucleate_step_hook = [](const char* s) { return failing == s ? 0 : 1; };
    EXPECT_EQ(insert("QrtrEllipse 1 1\nTranslation: 0 0 5\n"), 0) << step;
    crk_lib_nucleate_step_hook = nullptr;
    round_trip(0);
    EXPECT_TRUE(cracks().empty()) << step;
  }
}

TEST_F(GblFlawInsert, FemModeInsertsAFlawDescriptionFile) {
  kt::TempDir dir;
  dir.write("cube.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));
  ArbCrackPointsDesc d = QrtrEllipsePoints(0.2, 0.2, 24, 0);
  ASSERT_NE(d, nullptr);
  const int about[3] = {0, 0, 0};
  const float amount[3] = {0, 0, 0}, trans[3] = {0, 0, 0.5f};
  ArbTransformDesc(d, about, amount, 0, trans);
  ASSERT_EQ(crk_lib_WriteFlawFile(d, dir.file("corner.flw").c_str()), 1);
  ArbFreeDesc(d);
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.env_unset = {"DISPLAY"};
  opt.timeout_s = 600;  // the sanitized volume mesher takes minutes on a busy machine
  kt::RunResult r = kt::run_program({KALVERN_EXE, "-FEM", "-dat", "cube.dat", "-flaw", "corner.flw"}, opt);
  const std::string out = kt::program_out(r.out);
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(out.find("Failed to read flaw from file"), std::string::npos) << out;
  EXPECT_EQ(out.find("Failed to create flaw in model!"), std::string::npos) << out;
  // The model written holds the one crack.
  gbl_kalvreset();
  int version[2] = {0, 0};
  ASSERT_EQ(gbl_read_fys(dir.file("cube.fys").c_str(), version, 0), 1);
  const auto list = cracks();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(OdcSendMsg(list[0], "isCrackValid"), 1);
  EXPECT_EQ(OdcSendMsg(list[0], "getNumFronts"), 1);
}

// The penny's flaw description with one line replaced (1-based), as the
// hostile files found by mutation are.
std::string penny_flaw_with(int line, const std::string& text) {
  const std::string flaw = kt::read_file(KALV_DATA_DIR "/penny/penny.flaw");
  std::string out;
  size_t at = 0;
  for (int n = 1; at < flaw.size(); ++n) {
    const size_t nl = flaw.find('\n', at);
    out += (n == line ? text : flaw.substr(at, nl - at)) + "\n";
    at = nl == std::string::npos ? flaw.size() : nl + 1;
  }
  return out;
}

// "-FEM" on the penny with flaw files that once aborted or never ended:
// each ends with status 1, says why and names the flaw file, and the model
// file the run found stays, in its place and in its backup.
TEST_F(GblFlawInsert, FemModeEndsOnHostileFlawFilesWithAMessage) {
  struct Case {
    const char* name;
    std::string flaw;
    const char* message;
  };
  const std::string old_model = "the model before the run\n";
  const Case cases[] = {
      // An edge location of 8 ended the remesher on an unanswered message.
      {"location", penny_flaw_with(30, "8 0"),
       "Flaw file F, line 30: location 8 of edge 4 is neither 0 (inside) nor 1 (on the surface)"},
      // A coordinate past a float became infinite and the output grew without end.
      {"infinite", penny_flaw_with(55, "1e308 -0.808925 0"),
       "Flaw file F, line 55: \"1e308\" in the interior points of an edge is not a finite number"},
      // A point 1e30 away was cut into pieces without end.
      {"far", penny_flaw_with(56, "1e30 -0.951008 0"),
       "crk_lib_Nucleate: flaw point 4 (1e+30 -0.951008 0) of edge 7 lies farther outside the "
       "model than its size."},
      // A front bent out of the block: the crack faces' planar mesher sent
      // the face box to the mesh face's own class, which ended the program.
      // The initial mesh fails, and the run ends there.
      {"outside", penny_flaw_with(56, "15 -0.951008 0"), "Failed to create initial mesh model!"},
      // Control point 4 moved out to x = 8: edge 7's arc then crosses the
      // line of edge 3, and the volume mesher spent minutes on the
      // overlapping faces.
      {"crossing", penny_flaw_with(14, "8           -1            0"),
       "Flaw file F, line 50: edge 7 crosses edge 3, so the flaw's faces overlap; nothing read."},
      // Edge 2 runs from control point 2 to 3: the crack splits into a lens
      // and the rest, the lens gets no mesh, and the volume mesher's cavity
      // repair went through 900 failed searches twice.
      {"lens", penny_flaw_with(23, "2 2 3"), "Failed to create initial mesh model!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::TempDir dir;
    for (const char* f : {"block.dat", "steel.mat"})
      dir.write(f, kt::read_file(std::string(KALV_DATA_DIR "/penny/") + f));
    dir.write("F", c.flaw);
    dir.write("block.fys", old_model);
    kt::RunOptions opt;
    opt.cwd = dir.path();
    opt.env_unset = {"DISPLAY"};
    opt.timeout_s = 600;
    kt::RunResult r = kt::run_program(
        {KALVERN_EXE, "-FEM", "-dat", "block.dat", "-flaw", "F", "-mat", "steel.mat"}, opt);
    const std::string out = kt::program_out(r.out);
    EXPECT_EQ(r.exit_code, 1) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_TRUE(out.find("Flaw file F") != std::string::npos ||
                out.find("flaw of F ") != std::string::npos)
        << out;
    EXPECT_EQ(kt::read_file(dir.file("block.fys")), old_model);
    EXPECT_EQ(kt::read_file(dir.file("block.fys.bck")), old_model);
  }
}

}  // namespace
