// The collectors that point at an existing crack, on the block with a
// through crack (face x = 0.5, y <= 0.5 torn; front (0.5, 0.5, 0)-(0.5, 0.5,
// 1); mouth on y = 0), and the shell crack collector on a plate of nine
// squares and on the block whose middle edge carries three faces.
#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "CrkObj/crk_shell.h"
#include "Gas/gas.h"
#include "Gbl/gbl_autoprop.h"  // CrkObjEdgeDsc
#include "Gbl/gbl_crkpage.h"
#include "Sas/sas_fraccode.h"
#include "col_pick_fixture.h"
#include "support/crack_blocks.h"
#include "support/crack_models.h"
#include "support/crack_models_c3.h"

namespace {

using kt::Said;

// The front edge from +x; the mouth edge from -y (it is met at y = 0).
const TdgPickVector kFront = kt::Ray({2, 0.5f, 0.5f}, {-1, 0.5f, 0.5f});
const TdgPickVector kMouth = kt::Ray({0.5f, -1, 0.5f}, {0.5f, 2, 0.5f});
// The front's vertex at z = 1, seen from above.
const TdgPickVector kFrontTop = kt::Down(0.5f, 0.5f);
// Face A from inside the low half; the block's face x = 0 from outside.
const TdgPickVector kFaceA = kt::Ray({0.25f, 0.25f, 0.5f}, {2, 0.25f, 0.5f});
const TdgPickVector kFaceX0 = kt::Ray({-1, 0.25f, 0.5f}, {2, 0.25f, 0.5f});

class ColCrackFront : public kt::ColPickTest {
 protected:
  void SetUp() override {
    kt::ColPickTest::SetUp();
    kt::crk_blocks_init();
    through = kt::crk_through_block();
    ASSERT_TRUE(through.ok);
    SetLevel(GEO);
  }
  void TearDown() override {
    if (listed_twice) gas_RemoveCRK(through.crack);
    EndCollector();
    kt::crk_free_cracks();
    kt::ColPickTest::TearDown();
  }
  // The crack listed twice in the crack table: two fronts are counted, so
  // the crack-edge collector waits for a pick.
  void TwoFrontsCounted() {
    gas_AddCRK(gasThreeDCrk, through.crack);
    listed_twice = true;
  }
  kt::CrkBlockCrack through;
  bool listed_twice = false;
};

TEST_F(ColCrackFront, TheOnlyFrontIsTakenAtSetUp) {
  Start(HitCrkEdge);
  ASSERT_EQ(got_.times, 1);
  auto* r = Value<CrkObjEdgeDsc>();
  EXPECT_EQ(r->crk_obj, through.crack);
  EXPECT_EQ(sas_GetDCedge(r->frt_edge), eFrntBdry);
  EXPECT_EQ(gbl_crk_hitvt(r->frt_edge, r->frt_tip), 1);
  EXPECT_FALSE(ColPickArmed());
}

TEST_F(ColCrackFront, PickedCrackEdgesGiveTheirCrackAndTip) {
  TwoFrontsCounted();
  struct Case {
    const char* name;
    TdgPickVector pick;
    DCedge code;
    bool tip;
  };
  const Case cases[] = {{"front edge", kFront, eFrntBdry, true},
                        {"mouth edge", kMouth, eOpenBdry, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    got_ = kt::Delivered{};
    kt::Messages().clear();
    Start(HitCrkEdge);
    EXPECT_EQ(got_.times, 0);
    Pick(kt::Down(0.25f, 0.75f));  // the top face: no edge
    EXPECT_EQ(Said("Hit a crack edge on the screen.  Try again or Quit"), 1);
    Pick(c.pick);
    ASSERT_EQ(got_.times, 1);
    auto* r = Value<CrkObjEdgeDsc>();
    EXPECT_EQ(r->crk_obj, through.crack);
    EXPECT_EQ(sas_GetDCedge(r->frt_edge), c.code);
    EXPECT_EQ(r->frt_tip != nullptr, c.tip);
    ColInterpDestroy(col_, nullptr);
    col_ = nullptr;
  }
}

TEST_F(ColCrackFront, AFrontEdgeThenEitherOfItsVertices) {
  Start(HitCrkEdgeVt);
  Pick(kt::Ray({-1, 0.25f, 0}, {2, 0.25f, 0}));  // a block edge, no crack edge
  EXPECT_EQ(Said("Hit a crack edge on the screen.  Try again or Quit"), 1);
  Pick(kFront);
  EXPECT_EQ(Said("Hit a crack 'tip' vertex on the edge."), 1);
  Pick(kt::Down(0, 0));  // a vertex off the edge
  EXPECT_EQ(Said("Hit a crack tip vertex.  Try again or Quit"), 1);
  EXPECT_EQ(got_.times, 0);
  Pick(kFrontTop);
  ASSERT_EQ(got_.times, 1);
  auto* r = Value<CrkObjEdgeDsc>();
  EXPECT_EQ(r->crk_obj, through.crack);
  EXPECT_EQ(sas_GetDCedge(r->frt_edge), eFrntBdry);
  ASSERT_NE(r->frt_tip, nullptr);
  EXPECT_EQ(gbl_crk_hitvt(r->frt_edge, r->frt_tip), 1);
}

TEST_F(ColCrackFront, APathStartsOnTheCrackSurfaceAndEndsAnywhere) {
  Start(TdRegLine);
  Pick(kMouth);  // a crack edge, but not on the front
  EXPECT_EQ(Said("Hit a crack front edge first"), 1);
  Pick(kFront);
  EXPECT_EQ(Said("Pick start and end point of path"), 1);
  Pick(kFaceX0);
  EXPECT_EQ(Said("Start path on crack surface near origin"), 1);
  Pick(kFaceA);
  EXPECT_EQ(Said("Pick end of path"), 1);
  const TdgPickVector end = kt::Ray({7, 7, 7}, {8, 8, 8});
  Pick(end);
  ASSERT_EQ(got_.times, 1);
  const auto* v = Value<TdgPickVector>();
  const TdgPickVector want[3] = {kFront, kFaceA, end};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(v[i].p0.x, want[i].p0.x) << i;
    EXPECT_EQ(v[i].p1.y, want[i].p1.y) << i;
    EXPECT_EQ(v[i].t1, want[i].t1) << i;
  }
}

// ---------------------------------------------------------------------------
// NclShellCrk

class ColShellPlate : public kt::ColPickTest {
 protected:
  void SetUp() override {
    kt::ColPickTest::SetUp();
    plate = kt::crk_plate();
    ASSERT_TRUE(plate.ok);
    SetLevel(GEO);
  }
  kt::CrkPlate plate;
};

TEST_F(ColShellPlate, EdgesOfAtMostTwoFacesFinishWithoutFaces) {
  Start(NclShellCrk);
  EXPECT_EQ(Said("First specify the edges that form the crack "), 1);
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(Said("Need at least 1 edge. Collect edges again or Quit."), 1);
  Pick(kt::Down(1.5f, 1));
  Pick(kt::Down(1.5f, 1));
  EXPECT_EQ(Said("This edge was already selected.  Try again or Quit"), 1);
  Pick(kt::Down(2, 1.5f));
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_EQ(Said("An edge was not found at this location.  Try again or Quit"), 1);
  Pick(kt::Down(2.5f, 2));
  Press(COL_UNSELECT_LABEL);
  EXPECT_EQ(Said("Previously added edge removed from list."), 1);
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  auto* r = Value<ShellCrkDsc>();
  ASSERT_EQ(r->n_edges, 2);
  EXPECT_EQ(r->n_faces, 0);
  EXPECT_EQ(r->faces, nullptr);
  // In chain order from v_begin to v_end: (1, 1) - (2, 1) - (2, 2).
  const Vertex* ends[2] = {r->v_begin, r->v_end};
  const bool forward = ends[0] == plate.point[1][1];
  EXPECT_EQ(ends[forward ? 0 : 1], plate.point[1][1]);
  EXPECT_EQ(ends[forward ? 1 : 0], plate.point[2][2]);
  EXPECT_EQ(r->edges[forward ? 0 : 1], kt::crk_plate_edge(plate, 1, 1, 2, 1));
  EXPECT_FALSE(ColButtonShown(COL_FINISH_LABEL));
}

class ColShellBranch : public kt::ColPickTest {
 protected:
  void SetUp() override {
    kt::ColPickTest::SetUp();
    line = kt::crk_branch_line();
    ASSERT_TRUE(line.ok);
    SetLevel(GEO);
  }
  // The edge of faces A, B and C (seen from inside the block, across the
  // corner of B and C), FINISH: the faces are asked for.
  void SharedEdge() {
    Pick(kt::Ray({0.75f, 0.75f, 0.5f}, {0.25f, 0.25f, 0.5f}));
    Press(COL_FINISH_LABEL);
    ASSERT_EQ(Said("Specify all the faces that lie on one side of the crack. "), 1);
  }
  kt::CrkBranchLine line;
};

TEST_F(ColShellBranch, AFaceOffTheCrackEdgesClearsBothLists) {
  Start(NclShellCrk);
  SharedEdge();
  Pick(kFaceX0);
  Pick(kFaceX0);
  EXPECT_EQ(Said("This face was already selected.  Try again or Quit"), 1);
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(Said("Crack edge data is not consistent.  Collect lines again or Quit."), 1);
  EXPECT_EQ(got_.times, 0);
  // Both lists are empty again: FINISH finds no edge.
  Press(COL_FINISH_LABEL);
  EXPECT_EQ(Said("Need at least 1 edge. Collect edges again or Quit."), 1);
}

TEST_F(ColShellBranch, FacesOnOneSideAreDelivered) {
  Start(NclShellCrk);
  SharedEdge();
  Pick(kFaceX0);
  Press(COL_UNSELECT_LABEL);
  EXPECT_EQ(Said("Previously added face removed from list."), 1);
  Pick(kFaceA);
  Press(COL_FINISH_LABEL);
  ASSERT_EQ(got_.times, 1);
  auto* r = Value<ShellCrkDsc>();
  EXPECT_EQ(r->n_edges, 1);
  EXPECT_EQ(r->edges[0], line.h.shared);
  ASSERT_EQ(r->n_faces, 1);
  EXPECT_EQ(r->faces[0], line.h.a);
}

}  // namespace
