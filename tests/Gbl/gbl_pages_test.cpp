// The root page's model-file commands, the Main Menu page's hooks, the
// file boxes and the end command, driven through the file boxes' and the
// end dialog's test answers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "Dgb/dgb.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_testing.h"
#include "Red/red.h"
#include "support/red_fixtures.h"
#include "Ugn/ugn_filebox.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

int state(int msg) { return gbl_kalvcurr(msg, 0, 0); }

int exits = 0;
int exit_status = -1;
void record_exit(int status) {
  ++exits;
  exit_status = status;
}

class Pages : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    gbl_end_exit = record_exit;
    exits = 0;
    exit_status = -1;
  }
  void TearDown() override {
    UgnSetFileBoxName(nullptr);
    BlockingFileBox();  // uses up an answer a test left
    kt::GblTest::TearDown();
  }
  // Reads a geometry file through the root-page command.
  int read_geom(const std::string& path) {
    UgnSetFileBoxName(path.c_str());
    return gbl_read_geom();
  }
  kt::TempDir dir;
};

TEST_F(Pages, FileRequestNamesAndBaseNames) {
  struct Case {
    const char* chosen;
    int ascii;
    const char* full;
    const char* base;
  } cases[] = {{"plate", 0, "plate.fys", "plate"},
               {"plate.fys", 0, "plate.fys", "plate"},
               {"plate.b", 0, "plate.b.fys", "plate.b"},
               {"part.fys", 1, "part.fys.afys", "part.fys"},
               {"part.afys", 1, "part.afys", "part"}};
  for (const Case& c : cases) {
    for (int output : {0, 1}) {
      std::string base = "unchanged";
      GblFileRequest req{&base, output, c.ascii};
      UgnSetFileBoxName(c.chosen);
      const char* full = gbl_get_file(&req);
      ASSERT_NE(full, nullptr) << c.chosen;
      EXPECT_STREQ(full, c.full) << c.chosen;
      EXPECT_EQ(base, c.base) << c.chosen;
      EXPECT_STREQ(UgnFileBoxLastExt(), c.ascii ? "afys" : "fys");
    }
  }
  std::string base = "unchanged";
  GblFileRequest req{&base, 1, 0};
  UgnSetFileBoxName(nullptr);
  EXPECT_EQ(gbl_get_file(&req), nullptr);
  EXPECT_EQ(base, "unchanged");
}

TEST_F(Pages, OutputFileBoxAppendsTheExtensionOnlyWhenMissing) {
  struct Case {
    const char* chosen;
    const char* made;
  } cases[] = {{"crack.zam", "crack.zam"}, {"crack", "crack.zam"},
               {"crack.zam.old", "crack.zam.old.zam"}};
  for (const Case& c : cases) {
    UgnSetFileBoxName(dir.file(c.chosen).c_str());
    FILE* fp = nullptr;
    std::string name;
    ASSERT_EQ(gbl_getopen_outputfile("zam", &fp, &name, 1), 1) << c.chosen;
    EXPECT_EQ(name, dir.file(c.made));
    EXPECT_EQ(gbl_close_userfile(fp), 0);
    EXPECT_TRUE(exists(dir.file(c.made)));
  }
  // A name in a directory that does not exist cannot be created.
  UgnSetFileBoxName(dir.file("none/x").c_str());
  FILE* fp = nullptr;
  std::string name;
  EXPECT_EQ(gbl_getopen_outputfile(nullptr, &fp, &name, 0), 0);
  EXPECT_EQ(fp, nullptr);
  EXPECT_EQ(reports_with("FILE_OPEN_ERR"), 1);
}

TEST_F(Pages, GeometryReadThenModelWrittenAndReadBack) {
  ASSERT_EQ(read_geom(KALV_DATA_DIR "/cube.dat"), 1);
  EXPECT_EQ(state(TST_EMPTY_DATABASE), 0);
  EXPECT_EQ(state(TST_SHELL_TOPOLOGY), 0);
  EXPECT_EQ(std::string(gbl_get_cur_file_name()), KALV_DATA_DIR "/cube");
  EXPECT_FLOAT_EQ(view_data.pers_angle, 30.0f);
  EXPECT_FLOAT_EQ(view_data.center[0], 0.5f);

  state(SET_CHANGES_MADE);
  UgnSetFileBoxName(dir.file("part").c_str());
  EXPECT_EQ(gbl_output_fys(), 1);
  EXPECT_TRUE(exists(dir.file("part.fys")));
  EXPECT_EQ(std::string(gbl_get_cur_file_name()), dir.file("part"));
  EXPECT_EQ(state(TST_CHANGES_MADE), 0);
  UgnSetFileBoxName(dir.file("part").c_str());
  EXPECT_EQ(gbl_output_afys(), 1);
  EXPECT_TRUE(exists(dir.file("part.afys")));

  UgnSetFileBoxName(dir.file("part.fys").c_str());
  EXPECT_EQ(gbl_input_fys(), 1);
  EXPECT_EQ(state(TST_EMPTY_DATABASE), 0);
  EXPECT_EQ(state(TST_SHELL_TOPOLOGY), 0);

  // part.fys chosen in the ASCII command means part.fys.afys: no such file,
  // and the program holds no model.
  UgnSetFileBoxName(dir.file("part.fys").c_str());
  EXPECT_EQ(gbl_input_afys(), 0);
  EXPECT_EQ(reports_with("ERR_READING"), 1);
  EXPECT_EQ(state(TST_EMPTY_DATABASE), 1);
}

TEST_F(Pages, CancelledBoxesChangeNothing) {
  ASSERT_EQ(read_geom(KALV_DATA_DIR "/cube.dat"), 1);
  UgnSetFileBoxName(nullptr);
  EXPECT_EQ(gbl_input_fys(), 1);
  EXPECT_EQ(state(TST_EMPTY_DATABASE), 0);
  UgnSetFileBoxName(nullptr);
  EXPECT_EQ(gbl_output_fys(), 0);
  UgnSetFileBoxName(nullptr);
  EXPECT_EQ(gbl_read_geom(), 0);
  EXPECT_EQ(state(TST_EMPTY_DATABASE), 0);
  // In a batch run with no answer set, every box is cancelled.
  EXPECT_EQ(BlockingFileBox("dat"), nullptr);
  EXPECT_EQ(BlockingFileBoxOutput("dat", "x"), nullptr);
}

TEST_F(Pages, NothingToWriteWithoutAModel) {
  UgnSetFileBoxName(dir.file("empty").c_str());
  EXPECT_EQ(gbl_output_fys(), 0);
  EXPECT_FALSE(exists(dir.file("empty.fys")));
  EXPECT_EQ(gbl_avail_mainpage(), 0);
}

// A lone vertex loop in a face at one level: the face's outline is not
// closed there.
void add_vertex_loop(int level) {
  red_setmodel(static_cast<M_sub_type>(GEO_MODEL + level));
  Vertex* v = nullptr;
  Loop* l = nullptr;
  ASSERT_EQ(red_m_vl(kt::red_level_faces(level)[0], &v, &l), 1);
}

TEST_F(Pages, LeavingMainPageWithDanglingEdgesReportsOnce) {
  // Dangling edges at the geometry and sub-domain levels: only the first
  // is found, reported once, and no lower level is looked at.
  ASSERT_EQ(read_geom(KALV_DATA_DIR "/cube.dat"), 1);
  EXPECT_EQ(gbl_avail_mainpage(), 1);
  EXPECT_EQ(gbl_bldup_mainpage(), 1);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), MainPage);
  EXPECT_EQ(gbl_trdwn_mainpage(), 1);
  EXPECT_TRUE(kt::gbl_reports().empty());
  for (int msg : {SET_SDM_DNGEDGES, SET_SRG_DNGEDGES}) state(msg);
  add_vertex_loop(0);
  add_vertex_loop(1);
  EXPECT_EQ(gbl_trdwn_mainpage(), 0);
  EXPECT_EQ(reports_with("NOT_HOMOGFACES"), 1);
  EXPECT_EQ(state(TST_GEO_DNGEDGES), 1);
  // The lower levels keep what they had: they were not checked.
  EXPECT_EQ(state(TST_SDM_DNGEDGES), 1);
  EXPECT_EQ(state(TST_SRG_DNGEDGES), 1);
}

TEST_F(Pages, OpenShellIsAssumedAndItsRegionsNotReported) {
  const std::string sq = dir.write("sq.dat", "0.001\nsq 1\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\nEND -1\n");
  ASSERT_EQ(read_geom(sq), 1);
  EXPECT_EQ(reports_with("RDGEOM_OPENSOLID"), 1);
  EXPECT_EQ(state(TST_SHELL_TOPOLOGY), 1);
  kt::gbl_reports().clear();
  EXPECT_EQ(gbl_trdwn_mainpage(), 1);
  EXPECT_TRUE(kt::gbl_reports().empty());
  gbl_kalvcurr(CLR_SHELL_TOPOLOGY, 0, 0);
  EXPECT_EQ(state(TST_GEO_DNGFACES), 1);  // set, counted once not a shell
}

TEST_F(Pages, EndCommandKeepsTheProgramUnlessTheModelIsSafe) {
  // Unchanged: ends at once, no dialog.
  const int dialogs = DgbEndKalveCount();
  EXPECT_EQ(gbl_end_kalve(), 1);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(exit_status, 0);
  EXPECT_EQ(DgbEndKalveCount(), dialogs);

  ASSERT_EQ(read_geom(KALV_DATA_DIR "/cube.dat"), 1);
  state(SET_CHANGES_MADE);
  struct Case {
    int accept, save, ascii;
    const char* box;  // the file box's answer
    int ends;
    const char* written;
  } cases[] = {
      {0, 0, 0, nullptr, 0, nullptr},              // cancelled dialog
      {1, 1, 0, nullptr, 0, nullptr},              // save asked for, box cancelled
      {1, 1, 0, "none/x", 0, nullptr},             // save asked for, failed
      {1, 1, 1, "saved", 1, "saved.afys"},         // saved
      {1, 0, 0, nullptr, 1, nullptr},              // end without saving
  };
  for (const Case& c : cases) {
    state(SET_CHANGES_MADE);
    exits = 0;
    DgbSetEndKalveAnswer(c.accept, c.save, c.ascii);
    UgnSetFileBoxName(c.box != nullptr ? dir.file(c.box).c_str() : nullptr);
    EXPECT_EQ(gbl_end_kalve(), c.ends) << c.accept << c.save << c.ascii;
    EXPECT_EQ(exits, c.ends);
    if (c.written != nullptr) {
      EXPECT_TRUE(exists(dir.file(c.written)));
    }
  }
}

TEST_F(Pages, UnusedOperationsAnswerAsTheirModelState) {
  EXPECT_EQ(gbl_output_hyf(2), 1);
  EXPECT_EQ(gbl_output_hyf(0), 0);
  EXPECT_EQ(gbl_output_coh(1), 0);
  ASSERT_EQ(read_geom(KALV_DATA_DIR "/cube.dat"), 1);
  EXPECT_EQ(gbl_output_hyf(0), 1);
  EXPECT_EQ(gbl_output_coh(1), 1);
  EXPECT_EQ(gbl_avail_visualize(), 0);
}

}  // namespace

namespace {

// A copy of a model file with another version in its header.
std::string with_version(const std::string& bytes, const char* version) {
  std::string b = bytes;
  b.replace(203, 6, version);
  return b;
}

TEST_F(Pages, UnknownMajorVersionReadsButIsNotBroughtUpToDate) {
  ASSERT_EQ(read_geom(KALV_DATA_DIR "/cube.dat"), 1);
  ASSERT_TRUE(gbl_write_fys(dir.file("cube.fys").c_str(), "", 0));
  dir.write("v99.fys", with_version(kt::read_file(dir.file("cube.fys")), "09.09\n"));
  kt::gbl_reports().clear();
  UgnSetFileBoxName(dir.file("v99.fys").c_str());
  EXPECT_EQ(gbl_input_fys(), 0);
  EXPECT_EQ(reports_with("ERR_CONSISTENCY"), 1);
  EXPECT_EQ(reports_with("ERR_READING"), 0);
  EXPECT_EQ(kt::red_counts(0).faces, 6);  // the model read stays
}

TEST(BatchVersions, VersionOneFileEndsTheConversion) {
  kt::TempDir dir;
  dir.write("cube.dat", kt::read_file(KALV_DATA_DIR "/cube.dat"));
  kt::RunOptions opt;
  opt.cwd = dir.path();
  ASSERT_EQ(kt::run_program({KALVERN_EXE, "-FEM", "-dat", "cube.dat"}, opt).exit_code, 0);
  dir.write("v1.fys", with_version(kt::read_file(dir.file("cube.fys")), "01.00\n"));
  kt::RunResult r = kt::run_program({KALVERN_EXE, "-in", "v1.fys", "-out", "out.afys"}, opt);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(kt::program_out(r.out), "Reading KALVERN file:  v1.fys\nCannot restart from Version 0 or 1 files.\n");
  EXPECT_FALSE(exists(dir.file("out.afys")));
}

}  // namespace
