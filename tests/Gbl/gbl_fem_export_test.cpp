// The neutral file of real models: boxes meshed with bricks built into FE
// data by gbl_fem_initialize and written by gbl_write_femFmt and by the
// menu commands, parsed back by the strict reader.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "Gas/gas.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_testing.h"
#include "Red/red.h"
#include "Ugn/ugn_filebox.h"
#include "Utl/utl_mem.h"
#include "fem_reader.h"
#include "support/fem_models.h"
#include "support/tmpdir.h"

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

class FemExport : public kt::GblTest {
 protected:
  void SetUp() override {
    kt::GblTest::SetUp();
    gbl_kalvreset();
    gas_InitMSH();
  }
  void TearDown() override {
    UgnSetFileBoxName(nullptr);
    gbl_fem_done();
    gas_InitMSH();
    kt::GblTest::TearDown();
  }
  // The 2 x 2 x 2 bricks of the box [0, 2]^3 with a group of its region.
  kt::FemModel cube2() {
    kt::FemModel F = kt::fem_meshed_boxes({{{0, 0, 0}, {2, 2, 2}, {2, 2, 2}}}, kt::FemSolid::Brick);
    EXPECT_TRUE(F.ok);
    gasGroup g = {};
    int k = -1;
    gas_NewGroup("block", &g, &k);
    g.handle->num_reg = 1;
    g.handle->regions = static_cast<region_desc**>(utl_calloc(1, sizeof(region_desc*)));
    g.handle->regions[0] = F.M.lv[0].regions[1];
    gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
    return F;
  }
  std::string write(kt::FemFile* f) {
    const std::string path = dir.file("cube.fem");
    FILE* fp = std::fopen(path.c_str(), "w");
    EXPECT_NE(fp, nullptr);
    EXPECT_EQ(gbl_write_femFmt(fp, "cube", 1, 0, nullptr, 0, nullptr), 1);
    std::fclose(fp);
    const std::string text = kt::read_file(path);
    EXPECT_EQ(kt::fem_parse(text, f), "") << text;
    return text;
  }
  kt::TempDir dir;
};

TEST_F(FemExport, BricksOfACubeWithoutConditions) {
  cube2();
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  ASSERT_EQ(num_global_nodes, 81);
  kt::FemFile f;
  const std::string text = write(&f);

  // Markers in order, no condition sections, the group of the region's
  // eight elements followed by an empty line.
  ASSERT_GE(f.tags.size(), 6u);
  EXPECT_EQ((std::vector<std::string>(f.tags.begin(), f.tags.begin() + 5)),
            (std::vector<std::string>{"CNT", "CS", "ND", "EL", "MP"}));
  for (size_t i = 5; i + 1 < f.tags.size(); ++i) EXPECT_EQ(f.tags[i], "GRP");
  EXPECT_EQ(f.tags.back(), "END");
  EXPECT_EQ(f.cnt[0], 81);
  EXPECT_EQ(f.cnt[1], 8);
  EXPECT_EQ(f.cnt[3], num_coords);
  EXPECT_EQ(text.find("#DBC"), std::string::npos);
  EXPECT_EQ(text.find("#FBC"), std::string::npos);
  EXPECT_EQ(text.find("#PBC"), std::string::npos);
  const kt::FemGrpRec* block = f.group("block");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->kind, "element");
  EXPECT_EQ(block->members, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_NE(text.find("element  block  8\n"), std::string::npos);

  // Every element a Brick2I whose nodes are its FE nodes in the file's order.
  const int map[20] = {12, 0, 18, 6, 14, 2, 16, 4, 8, 11, 9, 10, 19, 7, 15, 3, 13, 1, 17, 5};
  for (int e = 0; e < 8; ++e) {
    EXPECT_EQ(f.elems[e].type, "Brick2I");
    ASSERT_EQ(f.elems[e].nodes.size(), 20u);
    for (int j = 0; j < 20; ++j) EXPECT_EQ(f.elems[e].nodes[j], elem_table[e].nodes[map[j]]);
  }
  for (int i = 0; i < 81; ++i) {
    EXPECT_NEAR(f.nodes[i].x, global_nodes[i].x, 1e-6);
    EXPECT_NEAR(f.nodes[i].z, global_nodes[i].z, 1e-6);
  }
  // The materials with meshes, each block as long as its header says.
  ASSERT_EQ(f.cnt[2], static_cast<int>(f.mats.size()));
  ASSERT_GE(f.mats.size(), 1u);
  const kt::FemMatRec& m = f.mats[0];
  EXPECT_EQ(m.type, "LEI");
  std::vector<std::string> keys;
  for (const kt::FemPropLine& p : m.props) keys.push_back(p.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"EX", "NUXY", "DENS", "KIC1", "ALPX", "KXX", "C",
                                            "REFT"}));
  for (const kt::FemElemRec& e : f.elems) EXPECT_EQ(e.mat, m.num);
}

TEST_F(FemExport, MenuCommandWritesTheChosenFile) {
  // An empty model, a cancelled file box: nothing is written.
  EXPECT_EQ(gbl_output_fem(), 0);
  cube2();
  UgnSetFileBoxName(nullptr);
  EXPECT_EQ(gbl_output_fem(), 0);

  UgnSetFileBoxName(dir.file("part").c_str());
  ASSERT_EQ(gbl_output_fem(), 1);
  EXPECT_EQ(gbl_fem_initialized, 1);
  kt::FemFile f;
  ASSERT_EQ(kt::fem_read(dir.file("part.fem"), &f), "");
  EXPECT_EQ(f.cnt[0], 81);

  // A changed model is built again before it is written.
  gbl_kalvcurr(SET_CHANGES_MADE, 0, 0);
  UgnSetFileBoxName(dir.file("again.fem").c_str());
  ASSERT_EQ(gbl_output_fem(), 1);
  ASSERT_EQ(kt::fem_read(dir.file("again.fem"), &f), "");
  EXPECT_EQ(f.cnt[1], 8);
  EXPECT_FALSE(exists(dir.file("again.fem.fem")));

  // A name in a directory that does not exist cannot be written.
  UgnSetFileBoxName(dir.file("none/part").c_str());
  EXPECT_EQ(gbl_output_fem(), 0);
}

TEST_F(FemExport, ShellCommandWithoutAShellRegionFails) {
  cube2();
  UgnSetFileBoxName(dir.file("shell").c_str());
  EXPECT_EQ(gbl_output_fem_shell(), 0);
  EXPECT_FALSE(exists(dir.file("shell.sfem")));
  // Data built for the solid form hold no shell: the shell command does
  // not write an empty shell file from them.
  UgnSetFileBoxName(dir.file("solid").c_str());
  ASSERT_EQ(gbl_output_fem(), 1);
  UgnSetFileBoxName(dir.file("shell").c_str());
  EXPECT_EQ(gbl_output_fem_shell(), 0);
  EXPECT_FALSE(exists(dir.file("shell.sfem")));
}

TEST_F(FemExport, ShellCommandWritesTheThreeFilesBesideTheChosenName) {
  // The second box has no volume mesh: it is the shell region.
  kt::FemModel F = kt::fem_boxes({{{0, 0, 0}, {1, 1, 1}, {1, 1, 1}}, {{1, 0, 0}, {2, 1, 1}, {2, 1, 1}}});
  ASSERT_TRUE(F.ok);
  red_setmodel(MSH_MODEL);
  kt::fem_store_mesh(F.sdm[0], kt::fem_box_mesh({{0, 0, 0}, {1, 1, 1}, {1, 1, 1}}, kt::FemSolid::Brick));
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  // A folder name long enough that the path passes 80 characters.
  const std::string sub = dir.file(std::string(70, 'd') + ".v2");
  ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
  UgnSetFileBoxName((sub + "/plate.fem").c_str());
  ASSERT_EQ(gbl_output_fem_shell(), 1);
  ASSERT_GT(num_shell_elems, 0);
  kt::FemFile solid, shell;
  EXPECT_EQ(kt::fem_read(sub + "/plate.fem", &solid), "");
  EXPECT_FALSE(solid.shell);
  EXPECT_EQ(kt::fem_read(sub + "/plate.sfem", &shell), "");
  EXPECT_TRUE(shell.shell);
  EXPECT_EQ(shell.cnt[0], num_shell_nodes);
  EXPECT_EQ(shell.cnt[1], num_shell_elems);
  EXPECT_EQ(shell.cnt[2], static_cast<int>(shell.mats.size()));
  EXPECT_TRUE(exists(sub + "/plate.nrm"));
}

TEST_F(FemExport, CohesiveSurfaceBetweenTwoBoxesGivesFacePairs) {
  kt::FemModel F = kt::fem_meshed_boxes(
      {{{0, 0, 0}, {2, 2, 1}, {2, 2, 1}}, {{0, 0, 1}, {2, 2, 2}, {2, 2, 1}}}, kt::FemSolid::Brick);
  ASSERT_TRUE(F.ok);
  gasCohSurf cs = {};
  int k = -1;
  ASSERT_TRUE(gas_NewCohSurf("glue", &cs, &k));
  cs.cohsurf_handle->num_face = 1;
  cs.cohsurf_handle->faces = static_cast<face_desc**>(utl_calloc(1, sizeof(face_desc*)));
  cs.cohsurf_handle->faces[0] = F.M.lv[0].pieces[0].f[5];  // the first box's top
  cs.cohsurf_handle->mat = cohsurfMat{2, 1, 30.0f, 0, 0, 0, 0.01f, 0.7f};
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  ASSERT_EQ(gbl_fem_initialize(1, 0), 1);
  ASSERT_EQ(num_elems, 8);

  kt::FemFile f;
  const std::string text = write(&f);
  ASSERT_EQ(f.cnt[1], 12) << text;
  const kt::FemMatRec* glue = f.mat(num_mats + 2);
  ASSERT_NE(glue, nullptr);
  EXPECT_EQ(glue->type, "SFCZM");
  EXPECT_EQ(f.cnt[2], static_cast<int>(f.mats.size()));
  for (int e = 8; e < 12; ++e) {
    const kt::FemElemRec& c = f.elems[e];
    EXPECT_EQ(c.type, "SurfQuad2I");
    EXPECT_EQ(c.mat, num_mats + 2);
    ASSERT_EQ(c.nodes.size(), 16u);
    // Side 1 lies over side 0 corner by corner and mid-side by mid-side,
    // on the plane z = 1, with nodes of its own.
    for (int i = 0; i < 4; ++i)
      for (int half : {0, 8}) {
        const kt::FemNodeRec& a = f.nodes[c.nodes[half + i]];
        const kt::FemNodeRec& b = f.nodes[c.nodes[half + 4 + i]];
        EXPECT_NEAR(a.x, b.x, 1e-6);
        EXPECT_NEAR(a.y, b.y, 1e-6);
        EXPECT_NEAR(a.z, 1.0, 1e-6);
        EXPECT_NEAR(b.z, 1.0, 1e-6);
        EXPECT_NE(c.nodes[half + i], c.nodes[half + 4 + i]);
      }
  }
}

}  // namespace
