// The face subdivision page (subregion level): availability, the vertex
// tolerance, splitting near an edge end and leaving the page.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Gbl/gbl_geopage.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_remesh.h"
#include "Gbl/gbl_srgpage.h"
#include "Gbl/gbl_testing.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Ugn/ugn_filebox.h"
#include "Uik/uikglobal.h"
#include "support/red_fixtures.h"
#include "support/tmpdir.h"

namespace {

// Sends a message with both arguments zero, so SET_ACTIVE_PAGE sent through it stores page 0. The
// tests use it to force or read the dangling-edge flag between the page calls, which shows what
// those calls do to the flag themselves.
int state(int msg) { return gbl_kalvcurr(msg, 0, 0); }

std::vector<std::string>& shown() { return kt::gbl_shown(); }

// Counts the vertices of the subregion level. An edit can return 1 without making a vertex, so the
// tests compare this count before and after.
int srg_vertices() { return int(kt::red_level_vertices(2).size()); }

class SrgPages : public kt::GblPageTest {
 protected:
  // Hides the three-size version of the base class. With a cube, every edge of every face is as
  // long as size, which fixes the shortest chord.
  void read_box(float size) { GblPageTest::read_box(size, size, size); }
};

}  // namespace

TEST_F(SrgPages, AnEmptyDatabaseLeavesEverythingOff) {
  EXPECT_EQ(gbl_avail_srgpage(), 0);
  EXPECT_EQ(gbl_avail_geopage(), 0);
  state(SET_ACTIVE_PAGE);
  EXPECT_NE(gbl_bldup_srgpage(), 0);
  EXPECT_EQ(state(GET_ACTIVE_PAGE), 0);
  EXPECT_EQ(gbl_trdwn_srgpage(), 1);
  ASSERT_EQ(SrgMenu.num_opts, 8u);
  EXPECT_STREQ(SrgMenu.print_name, "Face Subdivision Menu (Subregion Level)");
  EXPECT_EQ(SrgMenu.options[1]->avail, gbl_avail_geopage);
  for (unsigned i = 2; i < 7; ++i) EXPECT_EQ(SrgMenu.options[i]->avail, gbl_avail_srgpage);
}

TEST_F(SrgPages, TheVertexToleranceIsAHundredthOfTheShortestChord) {
  read_box(0.005f);
  EXPECT_EQ(gbl_avail_srgpage(), 1);
  Face* f = kt::gbl_level_face_at_zero(2, 2);
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(gbl_face_shortest_chord(f), 0.005f);
  // Within 0.00005 of the corner: the corner; beyond: a new vertex.
  struct Case {
    float x;
    int added;
  } cases[] = {{0.00004f, 0}, {0.0015f, 1}};
  // Each point lies on the face's diagonal from the corner, since x and y get the same value. The
  // messages are emptied each round, so a size of 1 can come from this call alone.
  for (const Case& c : cases) {
    shown().clear();
    const int before = srg_vertices();
    Map_pnt p{};
    p.face = f;
    p.x = c.x;
    p.y = c.x;
    EXPECT_EQ(gbl_add_sv(&p), 1);
    EXPECT_EQ(srg_vertices(), before + c.added) << c.x;
    // Compares two truths: the message must appear when nothing was added and must be absent when
    // a vertex was made.
    EXPECT_EQ(shown().size() == 1 && shown()[0] == "Vertex already exists. ", c.added == 0);
  }
}

TEST_F(SrgPages, SplittingNearAnEndIsRefusedWhereTheRemeshSplitGoesOn) {
  read_box(1.0f);
  Edge* e = kt::gbl_level_edge(2, {0, 0, 0}, {1, 0, 0});
  ASSERT_NE(e, nullptr);
  EdgPnt ep{};
  ep.edge = e;
  ep.e_type = SRG_MODEL;
  // The edge is 1 long, so the distance from its end and the ratio are the same number.
  ep.x = 0.0009f;
  ep.ratio = 0.0009f;
  const int before = srg_vertices();
  EXPECT_EQ(gbl_spt_se(&ep), 0);
  EXPECT_EQ(reports_with("SPLIT_PT_CLS_V"), 1);
  EXPECT_EQ(srg_vertices(), before);
  Vertex* made = nullptr;
  // The same point goes to the other split. The refusal left the count at before, so one new
  // vertex gives before + 1.
  EXPECT_EQ(GblSptSe(&ep, &made), 1);
  EXPECT_EQ(srg_vertices(), before + 1);
}

TEST_F(SrgPages, LeavingAClosedModelClearsTheFlag) {
  read_box(1.0f);
  // The flag is set by hand on a model with closed outlines, so a 0 afterwards must come from the
  // tear-down's own check.
  state(SET_SRG_DNGEDGES);
  EXPECT_EQ(gbl_trdwn_srgpage(), 1);
  EXPECT_EQ(state(TST_SRG_DNGEDGES), 0);
  EXPECT_TRUE(kt::gbl_reports().empty());
}

TEST_F(SrgPages, LeavingWithADanglingEdgeFailsUntilTheEdgeIsDeleted) {
  read_box(1.0f);
  Face* f = kt::gbl_level_face_at_zero(2, 2);
  ASSERT_NE(f, nullptr);
  Map_pnt middle = kt::red_plane_point_at(f, {0.5f, 0.5f, 0});
  middle.f_type = SRG;
  ASSERT_EQ(gbl_add_sv(&middle), 1);
  ASSERT_NE(kt::gbl_level_vertex_at(2, {0.5f, 0.5f, 0}), nullptr);
  EXPECT_EQ(state(TST_SRG_DNGEDGES), 0) << "a lone vertex leaves the outlines closed";

  // An edge from a corner to the middle vertex ends inside the face.
  MapLine line{kt::red_plane_point_at(f, {0, 0, 0}), kt::red_plane_point_at(f, {0.5f, 0.5f, 0})};
  ASSERT_EQ(gbl_add_se(&line), 1);
  Edge* dangling = kt::gbl_level_edge(2, {0, 0, 0}, {0.5f, 0.5f, 0});
  ASSERT_NE(dangling, nullptr);
  EXPECT_EQ(state(TST_SRG_DNGEDGES), 1) << "the edit sets the flag";
  EXPECT_EQ(reports_with("NOT_HOMOGFACES"), 0) << "only the tear-down raises it";

  // Leaving checks the outlines again, whatever the flag says.
  state(CLR_SRG_DNGEDGES);
  EXPECT_EQ(gbl_trdwn_srgpage(), 0);
  EXPECT_EQ(reports_with("NOT_HOMOGFACES"), 1);
  // The failed tear-down has set the flag again, so the 0 expected after the deletion is the work
  // of gbl_del_se.
  EXPECT_EQ(state(TST_SRG_DNGEDGES), 1);
  EXPECT_EQ(gbl_avail_srgpage(), 1) << "the page's own level may dangle while it is edited";

  // Deleting the edge closes the outlines; leaving is allowed again.
  std::vector<EdgeData> picks = {{dangling, SRG}};
  gblEdgeCollection edges{1, picks.data()};
  EXPECT_EQ(gbl_del_se(&edges), 1);
  EXPECT_EQ(kt::gbl_level_edge(2, {0, 0, 0}, {0.5f, 0.5f, 0}), nullptr);
  EXPECT_EQ(state(TST_SRG_DNGEDGES), 0);
  // Drops the report of the failed tear-down, so that the last check covers only the second one.
  kt::gbl_reports().clear();
  EXPECT_EQ(gbl_trdwn_srgpage(), 1);
  EXPECT_TRUE(kt::gbl_reports().empty());
}
