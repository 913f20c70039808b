// The factor tables of every crack front from results already read: the
// penny under remote tension, whose crack faces open as in closed form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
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
#include "CrkObj/crk_crack.h"
#include "Red/red.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Utl/lst.h"
#include "Sas/sas.h"
#include "Sas/sas_msg.h"
#include "Gbl/gbl_front_testing.h"
#include "support/crack_blocks_ait.h"
#include "support/echo_state.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

using kt::front_radii;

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
  static void material(const kt::CrkPennyLoad& load) { kt::crk_penny_material(load); }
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

// The file holds one table (the penny's one front) of at least 25 points,
// every K_I within 2% of 2 sigma sqrt(a / pi).
void expect_penny_table(const std::string& path, const kt::CrkBlockCrack& c,
                        const kt::CrkPennyLoad& load) {
  std::string header;
  const auto tables = ki_tables(kt::read_file(path), &header);
  EXPECT_EQ(header, "Normalized Position\tK_I\t\tK_II\t\tK_III\t\tXPos\t\tYPos\t\tZPos");
  ASSERT_EQ(tables.size(), 1u);
  ASSERT_GE(tables[0].size(), 25u);
  const double want = 2.0 * load.sigma * std::sqrt(c.radius / kPi);
  for (size_t i = 0; i < tables[0].size(); ++i) EXPECT_NEAR(tables[0][i], want, 0.02 * want) << i;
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
  expect_penny_table(base + ".SIFs", c, load);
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
  expect_penny_table(dir.file("m.SIFs"), c, load);
}

// Displacements of 1e38 (finite in the result file) give factors that are
// not finite numbers: the mode fails, naming the front, and leaves no
// tables rather than infinities.
TEST_F(PennySifs, BatchModeRefusesFactorsThatAreNotFinite) {
  const kt::CrkPennyLoad load;
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(48, 0.2f, 16);
  ASSERT_TRUE(c.ok);
  material(load);
  kt::TempDir dir;
  ASSERT_EQ(gbl_write_fys(dir.file("m.fys").c_str(), "", 0), 1);
  ASSERT_GT(kt::crk_penny_write_zamout(c, load, dir.file("m.l.zamout")), 0);
  // The second displacement of every other node line made 1e38.
  std::istringstream in(kt::read_file(dir.file("m.l.zamout")));
  std::string line, text;
  bool displacements = false;
  int changed = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string a, b, rest;
    words >> a >> b;
    std::getline(words, rest);
    if (a == "UES" || a == "PES") {
      displacements = a == "UES";
    } else if (displacements && !b.empty() && ++changed % 2 == 0) {
      line = "  " + a + " 1e38" + rest;
    }
    text += line + "\n";
  }
  ASSERT_GT(changed, 0);
  dir.write("m.l.zamout", text);
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.env_unset = {"DISPLAY"};
  kt::RunResult r =
      kt::run_program({KALVERN_EXE, "-sifs", "m.fys", "-zam", "m.l.zamout"}, opt);
  r.out = kt::program_out(r.out);
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_NE(r.out.find("ComputeSifs -> the factors of front 0 are not finite numbers."),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(std::filesystem::exists(dir.file("m.SIFs")));
}

// A full disk while the tables are written keeps the old ".SIFs" file;
// the mode names the file and the reason and fails.
TEST_F(PennySifs, BatchModeOnAFullDiskKeepsTheOldTables) {
  const kt::CrkPennyLoad load;
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(48, 0.2f, 16);
  ASSERT_TRUE(c.ok);
  material(load);
  kt::TempDir dir;
  ASSERT_EQ(gbl_write_fys(dir.file("m.fys").c_str(), "", 0), 1);
  ASSERT_GT(kt::crk_penny_write_zamout(c, load, dir.file("m.l.zamout")), 0);
  dir.write("m.SIFs", "old tables\n");
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.env_unset = {"DISPLAY"};
  opt.env_set = {"UTL_WRITE_LIMIT=300"};
  kt::RunResult r =
      kt::run_program({KALVERN_EXE, "-sifs", "m.fys", "-zam", "m.l.zamout"}, opt);
  r.out = kt::program_out(r.out);
  EXPECT_EQ(r.exit_code, 1) << r.out;
  EXPECT_NE(r.out.find("Error writing file m.SIFs: No space left on device\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(kt::read_file(dir.file("m.SIFs")), "old tables\n");
}

TEST(InfoStems, StepAndLoadCaseDigits) {
  struct Case {
    int step, load_case, mint;
    const char* want;
  };
  for (const Case& c : {Case{12, 0, 0, "b_STEP_12_lc_01_DCor"}, Case{12, 10, 0, "b_STEP_12_lc_010_DCor"},
                        Case{3, 1, 0, "b_STEP_03_lc_001_DCor"}, Case{3, 0, 1, "b_STEP_03_lc_01_MInt"},
                        Case{9, 100, 1, "b_STEP_09_lc_100_MInt"}, Case{10, 99, 0, "b_STEP_10_lc_099_DCor"}})
    EXPECT_EQ(gbl_auto_info_stem("b", c.step, c.load_case, c.mint), c.want) << c.want;
}

TEST(ResidualProfile, FirstStressAboveZeroBeyondLinearBetween) {
  const float depths[] = {0.1f, 0.5f};
  const float stresses[] = {200.0f, 100.0f};
  // The crack faces get minus these.
  EXPECT_FLOAT_EQ(-gbl_residual_stress_at(2, depths, stresses, 0.3f), -150.0f);
  EXPECT_FLOAT_EQ(-gbl_residual_stress_at(2, depths, stresses, 0.05f), -200.0f);
  EXPECT_FLOAT_EQ(gbl_residual_stress_at(2, depths, stresses, 0.7f), 0.0f);
  EXPECT_FLOAT_EQ(gbl_residual_stress_at(2, depths, stresses, 0.5f), 0.0f);
}


class PennyGrowth : public PennySifs {
 protected:
  void SetUp() override {
    PennySifs::SetUp();
    auto_prop = DgbAutoProp();
    auto_prop.poly_order = 0;  // the new front through the new points
    model_selected = 1;
    cur_step = 1;
    compute_MInt = 0;
  }
  void TearDown() override {
    model_selected = 0;
    PennySifs::TearDown();
  }
  void results(const kt::CrkBlockCrack& c, const kt::CrkPennyLoad& load) {
    material(load);
    ASSERT_GT(kt::crk_penny_responses(c, load), 0);
    gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
    int type = 0;
    gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
    gbl_kalvcurr(SET_AIT_VALID, 0, 0);
  }
};

TEST_F(PennyGrowth, EveryFrontPointMovesByTheStepsExtension) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  results(c, kt::CrkPennyLoad{});
  Vertex* old_tip = reinterpret_cast<Vertex*>(OdcSendMsg(c.crack, "getTipVertex", 0));
  kt::TempDir dir;
  const std::string step = dir.file("penny_STEP_1");
  ASSERT_EQ(gbl_auto_PropagateAllCrks(step.c_str(), 0), 1);
  // The result file of the front under the step's stem.
  std::vector<std::string> infos;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) infos.push_back(e.path().filename());
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].rfind("penny_STEP_1_STEP_01_lc_01_DCor_crk_", 0), 0u) << infos[0];
  EXPECT_TRUE(infos[0].size() > 11 && infos[0].substr(infos[0].size() - 11) == "_frt_0.info") << infos[0];
  // The largest factor's points move by the step's maximum extension, the
  // others by less in proportion (this coarse penny's factors differ by
  // about an eighth).
  const std::vector<double> radii = front_radii(c);
  ASSERT_GE(radii.size(), 4u);
  double outer = 0.0;
  for (double r : radii) {
    EXPECT_GT(r, 0.2 + 0.85 * 0.01);
    EXPECT_LT(r, 0.2 + 0.01 + 5e-4);
    outer = std::max(outer, r);
  }
  EXPECT_NEAR(outer, 0.21, 0.0005);
  // The tip lies on the new front.
  Vertex* tip = reinterpret_cast<Vertex*>(OdcSendMsg(c.crack, "getTipVertex", 0));
  ASSERT_NE(tip, nullptr);
  EXPECT_NE(tip, old_tip);
  GeoPoint at{};
  red_vertex_xyz(tip, &at);
  EXPECT_NEAR(std::hypot(at.y - c.centre.y, at.z - c.centre.z), 0.21, 0.001);
}

// On a finer copy of the penny the factors agree along the front, so every
// front vertex moves out alike, and the tip is the vertex grown out of the
// old one. The faces between the two fronts are found among many edges.
// The old front is a polygon of 24 chords, three point intervals each: the
// grown vertices lie at 0.209957 from the centre, the grown points between
// them, pushed off the chords, at 0.208471. The closed fit (a C1 cubic
// through each edge's four points, by least squares) cannot turn the
// polygon's corners and rounds them: its nodes, the new vertices, land at
// 0.209268, worked out from the grown points apart from this program. A
// fit through points on a circle keeps them on it (CrkFrontFit).
TEST_F(PennyGrowth, FinerPennyVerticesGrowAlikeToWhereTheClosedFitPutsThem) {
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(24, 0.2f, 8);
  ASSERT_TRUE(c.ok);
  results(c, kt::CrkPennyLoad{});
  Vertex* old_tip = reinterpret_cast<Vertex*>(OdcSendMsg(c.crack, "getTipVertex", 0));
  ASSERT_NE(old_tip, nullptr);
  kt::TempDir dir;
  ASSERT_EQ(gbl_auto_PropagateAllCrks(dir.file("penny_STEP_1").c_str(), 0), 1);
  const std::vector<double> radii = front_radii(c);
  ASSERT_GE(radii.size(), 24u);
  for (double r : radii) EXPECT_NEAR(r, 0.209268, 3e-5);
  Vertex* tip = reinterpret_cast<Vertex*>(OdcSendMsg(c.crack, "getTipVertex", 0));
  ASSERT_NE(tip, nullptr);
  Edge* joining = nullptr;
  EXPECT_TRUE(EdgesBtwnTips(tip, old_tip, &joining));
}

TEST_F(PennyGrowth, NoOpeningStopsTheStepAndNothingGrows) {
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(24, 0.2f, 8);
  ASSERT_TRUE(c.ok);
  kt::CrkPennyLoad none;
  none.sigma = 0.0f;
  results(c, none);
  kt::TempDir dir;
  kt::EchoState keep;
  print_echo = 1;
  echo_file = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_auto_PropagateAllCrks(dir.file("p_STEP_1").c_str(), 0), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("No crack growth; analysis stopped\n"), std::string::npos) << out;
  for (double r : front_radii(c)) EXPECT_NEAR(r, 0.2, 1e-4);
}

TEST_F(PennyGrowth, LoadCaseFactorsAreFiledUnderTheLoadCasesStem) {
  const kt::CrkBlockCrack c = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(c.ok);
  results(c, kt::CrkPennyLoad{});
  kt::TempDir dir;
  cur_step = 12;
  ASSERT_EQ(gbl_auto_KsForAllCrks(9, dir.file("b").c_str()), 1);
  std::vector<std::string> infos;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) infos.push_back(e.path().filename());
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].rfind("b_STEP_12_lc_010_DCor_crk_", 0), 0u) << infos[0];
  // Nothing grew.
  for (double r : front_radii(c)) EXPECT_LT(r, 0.2 + 1e-3);
}

TEST_F(PennyGrowth, WithoutChosenSettingsNothingIsComputed) {
  model_selected = 0;
  EXPECT_EQ(gbl_auto_PropagateAllCrks("x", 0), 0);
  EXPECT_EQ(gbl_auto_KsForAllCrks(0, "x"), 0);
}

}  // namespace
