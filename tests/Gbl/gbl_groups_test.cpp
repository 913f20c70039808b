// Groups: names, crack mates, the active group after deletions, the list
// window's lines, the clean-up before deletions and the rebuild.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dgb/dgb.h"
#include "Dgb/dgb_hook.h"
#include "Gbl/gbl_groups.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_sim.h"
#include "Gbl/gbl_testing.h"
#include "Red/red_intf.h"
#include "Sas/sas_fraccode.h"
#include "Ugn/ugn_filebox.h"
#include "Ugn/ugn_results.h"
#include "support/crack_blocks_ait.h"
#include "support/red_fixtures.h"
#include "support/tmpdir.h"

namespace {

// Gives null when gas_GetGroup finds no group for the key, so a test that is not sure of its key
// checks the result before reading a count through it.
groupHandle* handle_of(int key) {
  gasGroup g{};
  return gas_GetGroup(key, &g) ? g.handle : nullptr;
}
// A failed lookup gives an empty string, so a wrong key shows as a name mismatch.
std::string name_of(int key) {
  gasGroup g{};
  return gas_GetGroup(key, &g) ? std::string(g.name) : std::string();
}
std::vector<std::string> box() {
  std::vector<std::string> lines;
  for (int i = 0; i < 5; ++i) lines.emplace_back(gbl_group_box_line(i));
  return lines;
}

class Groups : public kt::GblTest {
 protected:
  // The file name must be set before gbl_read_geom reads the model. The group page is built last,
  // and TearDown undoes these steps in reverse.
  void SetUp() override {
    kt::GblTest::SetUp();
    DgbAnswerClear();
    UgnSetFileBoxName(KALV_DATA_DIR "/cube.dat");
    ASSERT_EQ(gbl_read_geom(), 1);
    gbl_bldup_grouppage();
  }
  void TearDown() override {
    gbl_trdwn_grouppage();
    DgbAnswerClear();
    kt::GblTest::TearDown();
  }
};

}  // namespace

TEST_F(Groups, TheFirstNameProposedIsGroupOne) {
  EXPECT_EQ(box(), (std::vector<std::string>{"none selected", "# of Faces: 0", "# of Edges: 0",
                                             "# of Vertices: 0", "# of Regions: 0"}));
  // The answer is set before the command that asks for it. Only the button is answered here, so
  // the proposed name is taken as it stands.
  DgbAnswerButton("Accept");
  gbl_create_group();
  ASSERT_GE(active_group_num, 0);
  EXPECT_EQ(name_of(active_group_num), "group_1");
  EXPECT_EQ(box()[0], "group_1");
  // A name in use is refused and the active group stays.
  const int first = active_group_num;
  DgbSetNameAnswer(1, "group_1");
  gbl_create_group();
  EXPECT_EQ(active_group_num, first);
}

TEST_F(Groups, DeletingTheActiveGroupChoosesAnother) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(gbl_new_group(), 1);
  int keys[3];
  for (int i = 0; i < 3; ++i) ASSERT_EQ(gas_GetGroupnumGroup(i, &keys[i]), 1);
  // Positions count in the list as it stands at that step. Deleting 0 of three leaves the second
  // group active; deleting 1 of the remaining two falls back to position 0, again group_2;
  // deleting the last one leaves none.
  struct Step {
    int select;  // position made active first
    int remove;  // position deleted
    const char* active;
  } steps[] = {{0, 0, "group_2"}, {1, 1, "group_2"}, {0, 0, nullptr}};
  for (const Step& s : steps) {
    UgnSetScrollListAnswer(s.select);
    gbl_select_group();
    // Selecting and deleting both take their position from the scroll list answer, so it is set
    // anew before each.
    UgnSetScrollListAnswer(s.remove);
    gbl_delete_group();
    if (s.active) {
      EXPECT_EQ(name_of(active_group_num), s.active);
      EXPECT_EQ(box()[0], s.active);
    } else {
      EXPECT_EQ(active_group_num, -1);
      EXPECT_EQ(box()[0], "none selected");
    }
  }
  int left = -1;
  gas_GetNumGroup(&left);
  EXPECT_EQ(left, 0);
}

TEST_F(Groups, CleaningUpBeforeADeletionKeepsTheActiveGroup) {
  const std::vector<Edge*> edges = kt::red_level_edges(0);
  ASSERT_GE(edges.size(), 3u);
  EdgeData picks[2] = {{edges[0], GEO}, {edges[1], GEO}};
  gblEdgeCollection two{2, picks};
  EdgeData third[1] = {{edges[2], GEO}};
  gblEdgeCollection one{1, third};
  // Each group ends up with three edges from two separate adds. Taking away the first two must
  // leave 3 - 2 = 1, the edge at index 2.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(gbl_new_group(), 1);
    gbl_add_edge_group(&two);
    gbl_add_edge_group(&one);
  }
  // With the middle group active, a clean-up that walked the groups and stayed on the first or
  // last would fail the check below.
  UgnSetScrollListAnswer(1);
  gbl_select_group();
  const int active = active_group_num;
  gbl_group_del_ge(&two);
  EXPECT_EQ(active_group_num, active);
  for (int pos = 0; pos < 3; ++pos) {
    int key = -1;
    gas_GetGroupnumGroup(pos, &key);
    ASSERT_NE(handle_of(key), nullptr);
    EXPECT_EQ(handle_of(key)->num_edge, 1);
    EXPECT_EQ(handle_of(key)->edges[0], edges[2]);
  }
  EXPECT_EQ(box()[0], name_of(active));
  EXPECT_EQ(box()[2], "# of Edges: 1");
}

TEST_F(Groups, RebuildDropsAKilledFace) {
  ASSERT_EQ(gbl_new_group(), 1);
  const std::vector<Face*> faces = kt::red_level_faces(0);
  _FaceData picks[2] = {{faces[0], GEO}, {faces[1], GEO}};
  _gblFaceCollection col{2, picks};
  gbl_add_face_group(&col);
  EXPECT_EQ(box()[1], "# of Faces: 2");
  red_setmodel(GEO_MODEL);
  ASSERT_EQ(red_d_gf(faces[0]), 1);
  gbl_group_rebuild();
  // The handle is looked up after the rebuild. The surviving face has moved from slot 1 to slot 0,
  // so the list is closed up without a gap.
  groupHandle* h = handle_of(active_group_num);
  ASSERT_EQ(h->num_face, 1);
  EXPECT_EQ(h->faces[0], faces[1]);
  EXPECT_EQ(box()[1], "# of Faces: 1");
}

TEST_F(Groups, AMemberCommandWithoutAnActiveGroupDoesNothing) {
  const std::vector<Face*> faces = kt::red_level_faces(0);
  _FaceData picks[1] = {{faces[0], GEO}};
  _gblFaceCollection col{1, picks};
  // Clearing the flag first means that the final test sees only what the two member commands did.
  gbl_kalvcurr(CLR_CHANGES_MADE, 0, 0);
  gbl_add_face_group(&col);
  gbl_delete_face_group(&col);
  EXPECT_EQ(gbl_kalvcurr(TST_CHANGES_MADE, 0, 0), 0);
}

class GroupsCrack : public ::testing::Test {
 protected:
  void SetUp() override {
    kt::crk_program_init();
    ASSERT_TRUE(kt::crk_through_block().ok);
  }
  void TearDown() override { kt::crk_program_clear(); }
};

TEST_F(GroupsCrack, ACrackFaceBringsItsMate) {
  red_setmodel(GEO_MODEL);
  Face* f = nullptr;
  // There is no break, so the last face with a mate is used; which one does not matter.
  for (Face* g : kt::red_level_faces(0))
    if (sas_FaceHasMate(g)) f = g;
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(gbl_new_group(), 1);
  _FaceData pick[1] = {{f, GEO}};
  _gblFaceCollection col{1, pick};
  gbl_add_face_group(&col);
  groupHandle* h = handle_of(active_group_num);
  ASSERT_EQ(h->num_face, 2);
  EXPECT_EQ(h->faces[0], f);
  EXPECT_EQ(h->faces[1], sas_GetMateFace(f));
  gbl_add_face_group(&col);
  EXPECT_EQ(h->num_face, 2) << "nothing added twice";
  // The collection names only f, yet the count falls from 2 to 0: removal takes the mate along
  // too.
  gbl_delete_face_group(&col);
  EXPECT_EQ(handle_of(active_group_num)->num_face, 0);
}

TEST_F(Groups, ANamedGroupIsSavedWithTheModel) {
  kt::TempDir dir;
  DgbSetNameAnswer(1, "g1");
  gbl_create_group();
  ASSERT_EQ(name_of(active_group_num), "g1");
  const std::vector<Face*> faces = kt::red_level_faces(0);
  _FaceData picks[1] = {{faces[0], GEO}};
  _gblFaceCollection col{1, picks};
  gbl_add_face_group(&col);
  const std::string path = dir.file("model");
  // The name is given without an extension; the file read back is this path with .afys added.
  UgnSetFileBoxName(path.c_str());
  ASSERT_EQ(gbl_output_afys(), 1);
  // Read back: the group and its face are there again.
  UgnSetFileBoxName((path + ".afys").c_str());
  ASSERT_EQ(gbl_input_afys(), 1);
  int count = 0;
  gas_GetNumGroup(&count);
  // One group, not two: the group in memory before the read is not kept beside the one from the
  // file.
  ASSERT_EQ(count, 1);
  int key = -1;
  gas_GetFirstGroup(&key);
  EXPECT_EQ(name_of(key), "g1");
  ASSERT_NE(handle_of(key), nullptr);
  EXPECT_EQ(handle_of(key)->num_face, 1);
}
