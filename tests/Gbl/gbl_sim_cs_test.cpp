// Coordinate systems and the local systems of faces, edges and crack tips.
#include <cmath>
#include <string>
#include <vector>

#include "Att/cs_mp.h"
#include "Gbl/gbl_sim_loads_testing.h"
#include "Sas/sas_fraccode.h"
#include "support/echo_state.h"

namespace {

using SimCS = kt::SimLoads;

// Puts a system straight into the table without the page. rot must hold at least three values and
// local six, as they are indexed without a check. The origin is moved to x = 1 so that a triad
// built around the global origin would be noticed.
int add_cs(const char* name, int vec_rot, std::vector<float> rot, std::vector<float> local) {
  gasCoordSys cs{};
  gas_DefaultCS(&cs);
  gas_CopyName(cs.name, name);
  cs.cs_handle->vec_rot = vec_rot;
  for (int i = 0; i < 3; ++i) cs.cs_handle->rot[i] = rot[size_t(i)];
  for (int i = 0; i < 6; ++i) cs.cs_handle->local[i] = local[size_t(i)];
  cs.cs_handle->origin[0] = 1;
  int num = -1;
  gas_AddCS(&cs, &num);
  return num;
}

TEST_F(SimCS, TriadOfASystem) {
  // The length d shows up only where the local axes are unusable; the other cases keep the length
  // of their own vectors. 0.25 is exact in binary, so the float table holds it without rounding.
  const double d = 0.25;
  struct Case {
    const char* what;
    int vec_rot;
    std::vector<float> rot, local;
    // Offsets of the three axis ends from the origin. With vec_rot 1 the unit axes are turned by
    // rot, so 90 takes x to (0, 1, 0). With vec_rot 0 the two vectors in local are the first two
    // axes, unscaled, and the third is their cross product: (0, 2, 0) x (0, 0, 3) = (6, 0, 0).
    // Where that product is zero, the global axes at length d stand in.
    float axes[3][3];
  } cases[] = {
      {"no rotation", 1, {0, 0, 0}, {0, 0, 0, 0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {"90 about z", 1, {90, 0, 0}, {0, 0, 0, 0, 0, 0}, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
      {"local axes", 0, {0, 0, 0}, {0, 2, 0, 0, 0, 3}, {{0, 2, 0}, {0, 0, 3}, {6, 0, 0}}},
      {"zero axes", 0, {0, 0, 0}, {0, 0, 0, 0, 0, 0}, {{0.25f, 0, 0}, {0, 0.25f, 0}, {0, 0, 0.25f}}},
      {"parallel axes", 0, {0, 0, 0}, {1, 0, 0, 2, 0, 0},
       {{0.25f, 0, 0}, {0, 0.25f, 0}, {0, 0, 0.25f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int cs = add_cs(c.what, c.vec_rot, c.rot, c.local);
    float pts[4][3];
    ASSERT_EQ(gbl_sim_CSTriad(cs, d, pts), 1);
    EXPECT_FLOAT_EQ(pts[0][0], 1.0f);
    EXPECT_FLOAT_EQ(pts[0][1], 0.0f);
    // Point 0 is the origin and points 1 to 3 the axis ends, so the origin is taken off before
    // comparing.
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(pts[j + 1][i] - pts[0][i], c.axes[j][i], 1e-6) << j << " " << i;
  }
  float pts[4][3];
  // A number that is in no table entry gives 0 instead of a triad.
  EXPECT_EQ(gbl_sim_CSTriad(12345, d, pts), 0);
}

TEST_F(SimCS, AddEditAndDeleteThroughThePage) {
  ClsterFrame* page = open(&SimCSMenu);
  answer({{3, "frame a"}, {28, "30"}, {11, "1"}});
  UikClsterAction(4, page, 0);  // "Add Coordinate System"
  const int a = gbl_sim_CurrCS();
  gasCoordSys cs{};
  ASSERT_TRUE(gas_GetCS(a, &cs));
  EXPECT_STREQ(cs.name, "frame a");
  EXPECT_FLOAT_EQ(cs.cs_handle->rot[0], 30.0f);
  EXPECT_EQ(cs.cs_handle->vec_rot, 1);
  answer({{3, "frame a"}});
  UikClsterAction(4, page, 0);
  EXPECT_EQ(last_message(), "<frame a> exists; coordinate system not created ");

  // Scroll list answers count from 0, so 1 is the second entry: another system stands ahead of
  // "frame a".
  UgnSetScrollListAnswer(1);
  answer({{6, "4"}});
  UikClsterAction(5, page, 0);  // "Edit Coordinate System"
  ASSERT_TRUE(gas_GetCS(a, &cs));
  EXPECT_FLOAT_EQ(cs.cs_handle->origin[0], 4.0f);

  // Used by the second layer of an edge BC: kept.
  const int e = edge_bc("edge load", 2);
  // The system is referenced from layer index 1 only, so a search that stopped at the first layer
  // would let the delete through. The layer is read, changed and written back to keep its other
  // fields.
  gasEdgeBCs layer{};
  gas_GetEdgeBCs(e, 1, &layer);
  layer.cs_num = a;
  gas_SetEdgeBCs(e, 1, &layer);
  UgnSetScrollListAnswer(1);
  UikClsterAction(6, page, 0);  // "Delete Coordinate System"
  EXPECT_EQ(last_message(), "Coordinate system used in <edge load>\ncannot delete selected entry");
  EXPECT_TRUE(gas_GetCS(a, &cs));
  // One used by nothing goes.
  const int b = add_cs("frame b", 0, {0, 0, 0}, {1, 0, 0, 0, 1, 0});
  UgnSetScrollListAnswer(2);
  UikClsterAction(6, page, 0);
  EXPECT_FALSE(gas_GetCS(b, &cs));
  EXPECT_TRUE(gas_GetCS(a, &cs));
}

TEST_F(SimCS, FaceSystemsReverseRotateAndReset) {
  const std::vector<Face*> f = faces();
  // f[1], between the two picked faces, is left out to show that a reversal touches nothing but
  // the picks.
  std::vector<_FaceData> data = {{f[0], 0}, {f[2], 0}};
  _gblFaceCollection picks{2, data.data()};
  auto opposite = [](Face* x) { return int(sas_geo_face(GET_OPPOSITE, sas_w(x->a_ptr))); };
  auto angle = [](Face* x) {
    // The angle comes back through the pointer; starting at -1 keeps an unwritten result from
    // passing as the 0 expected after a reset.
    float a = -1;
    sas_geo_face(GET_ROTANG, sas_w(x->a_ptr), sas_w(&a));
    return a;
  };
  ASSERT_EQ(gbl_sim_ReverseFaceNormal(&picks), 1);
  EXPECT_EQ(opposite(f[0]), 1);
  EXPECT_EQ(opposite(f[1]), 0);
  EXPECT_EQ(gbl_sim_FaceSystemsShown(), 1);
  // Reversal toggles. With the count cut to one, only f[0] is turned again and goes back to 0,
  // while f[2] keeps its 1.
  picks.num_faces = 1;
  ASSERT_EQ(gbl_sim_ReverseFaceNormal(&picks), 1);
  EXPECT_EQ(opposite(f[0]), 0);
  EXPECT_EQ(opposite(f[2]), 1);

  answer({{2, "30"}});
  ASSERT_EQ(gbl_sim_RotateFaceSys(&picks), 1);
  // Rotations add up: 30 and then 15 give 45, not 15.
  answer({{2, "15"}});
  ASSERT_EQ(gbl_sim_RotateFaceSys(&picks), 1);
  EXPECT_FLOAT_EQ(angle(f[0]), 45.0f);
  EXPECT_TRUE(journal_has("ROTATE COORDINATE SYSTEM")) << DgbJournal();
  answer({}, "Cancel");
  EXPECT_EQ(gbl_sim_RotateFaceSys(&picks), 0);
  EXPECT_FLOAT_EQ(angle(f[0]), 45.0f);

  // The reset asks first. Cancel must leave f[2] reversed; Ok then clears the reversal and the
  // angle of every face, picked or not.
  DgbAnswerButton("Cancel");
  EXPECT_EQ(gbl_sim_ResetFaceSys(), 0);
  EXPECT_EQ(opposite(f[2]), 1);
  DgbAnswerButton("Ok");
  ASSERT_EQ(gbl_sim_ResetFaceSys(), 1);
  EXPECT_EQ(last_message(), " Reset All Face Systems ?");
  for (Face* x : f) {
    EXPECT_EQ(opposite(x), 0);
    EXPECT_FLOAT_EQ(angle(x), 0.0f);
  }
}

TEST_F(SimCS, EdgeReversalFlipsCrackMatesAndBranchRingsOnce) {
  const std::vector<Edge*> e = edges();
  auto opposite = [](Edge* x) { return int(sas_geo_edge(GET_OPPOSITE, sas_w(x->a_ptr))); };
  // e0 and e1 stand for the two sides of a crack edge; e2, e3, e4 for a
  // branch ring.
  sas_SetMateEdge(e[0], e[1]);
  // The mate link is set from both sides, as each edge holds its own.
  sas_SetMateEdge(e[1], e[0]);
  Edge* ring[] = {e[2], e[3], e[4]};
  sas_EdgeSetBranchMates(3, ring);
  // e[2] is picked twice. Toggling its ring for each pick would bring e[2], e[3] and e[4] back to
  // 0, so the ring must be turned once per call. e[0] brings e[1] along, and e[5], which was given
  // no mates, turns alone: six edges in all.
  EdgeData picked[] = {{e[0], GEO}, {e[2], GEO}, {e[5], GEO}, {e[2], GEO}};
  gblEdgeCollection picks{4, picked};
  ASSERT_EQ(gbl_sim_ReverseEdgeTangent(&picks), 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(opposite(e[size_t(i)]), 1) << i;
  for (size_t i = 6; i < e.size(); ++i) EXPECT_EQ(opposite(e[i]), 0) << i;
  EXPECT_EQ(gbl_sim_EdgeSystemsShown(), 1);
  DgbAnswerButton("Ok");
  ASSERT_EQ(gbl_sim_ResetEdgeSys(), 1);
  for (Edge* x : e) EXPECT_EQ(opposite(x), 0);
}

TEST_F(SimCS, NonTipVertexIsRefusedOnTheConsole) {
  // The refusal is console output, not a message box, so it is captured as text; the return value
  // is checked inside the captured call.
  const std::string out =
      kt::echoed([&] { EXPECT_EQ(gbl_sim_PresentCrackTipCS(vertices()[0]), 0); });
  EXPECT_EQ(out, "The vertex chosen is not a crack tip.\n");
}

}  // namespace
