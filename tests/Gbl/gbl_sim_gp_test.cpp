// Shell layer sets and rivets: the layer pager, the orientation of a face's
// rivet pattern from two of its edges, and the rivet positions of a layer.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "Gbl/gbl_sim_local.h"
#include "Gbl/gbl_sim_testing.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"

namespace {

using SimGP = kt::SimTest;
using Point = kt::SimPoint;
Point xyz(Vertex* v) { return kt::sim_xyz(v); }
std::vector<Edge*> edges_of(Face* f) { return kt::sim_face_edges(f); }

// Compares vertex pointers, not coordinates. Null means the edges do not touch. An edge given
// twice would report its own first end, so callers rule that out.
Vertex* shared(Edge* a, Edge* b) {
  Vertex *a0, *a1, *b0, *b1;
  red_g_ve(a, &a0, &a1);
  red_g_ve(b, &b0, &b1);
  if (a0 == b0 || a0 == b1) return a0;
  if (a1 == b0 || a1 == b1) return a1;
  return nullptr;
}

// v must be an end of e; for any other vertex the first end is returned without notice.
Vertex* other(Edge* e, Vertex* v) {
  Vertex *v0, *v1;
  red_g_ve(e, &v0, &v1);
  return v0 == v ? v1 : v0;
}

int orient(Face* f, Edge* a, Edge* b) { return kt::sim_orient_rivet(f, a, b); }

TEST_F(SimGP, RivetOrientationRunsFromTheParallelEdgeOverTheCorner) {
  read_cube();
  Face* f = gbl_sim_local::geo_faces().at(0);
  const std::vector<Edge*> e = edges_of(f);
  ASSERT_EQ(e.size(), 4u);
  int cases = 0;
  for (Edge* a : e)
    for (Edge* b : e) {
      // The corner both edges meet at; the same edge twice and opposite edges are passed over.
      Vertex* o = a == b ? nullptr : shared(a, b);
      if (!o) continue;
      ++cases;
      ASSERT_EQ(orient(f, a, b), 1);
      const int num = int(sas_geo_face(GET_RIVET_ORTNUM, sas_w(f->a_ptr)));
      gasRivet_ort ort{};
      ASSERT_TRUE(gas_GetRivet_orts(num, &ort));
      EXPECT_EQ(ort.rivet_ort, 1);
      EXPECT_STREQ(ort.name, "");
      // The reference runs from the far end of the first edge over the corner to the far end of
      // the second, so swapping the edges swaps the outer points.
      const Point want[3] = {xyz(other(a, o)), xyz(o), xyz(other(b, o))};
      EXPECT_NE(want[0], want[1]);
      // rivet_ref is flat: point k fills entries 3k to 3k + 2, so the corner sits at 3, 4 and 5.
      for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(ort.rivet_ref[3 * k + c], want[k][size_t(c)]);
    }
  // Four edges with two neighbours each, in both orders: 4 x 2 = 8. The count proves that the loop
  // did not skip everything.
  EXPECT_EQ(cases, 8);
}

TEST_F(SimGP, RivetOrientationRefusesEdgesOffTheFaceOrApart) {
  read_cube();
  const std::vector<Face*> faces = gbl_sim_local::geo_faces();
  Face* f = faces.at(0);
  const std::vector<Edge*> e = edges_of(f);
  // An edge of another face that does not bound this one.
  Edge* off = nullptr;
  for (Face* g : faces)
    for (Edge* x : edges_of(g))
      if (std::find(e.begin(), e.end(), x) == e.end()) off = x;
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(orient(f, e[0], off), 0);
  EXPECT_STREQ(DgbMessageLastText(), "Selected edges are not on the face!");
  // On this four-sided face the edge that shares no vertex with e[0] is the one opposite.
  Edge* apart = nullptr;
  for (Edge* x : e)
    if (x != e[0] && !shared(e[0], x)) apart = x;
  ASSERT_NE(apart, nullptr);
  EXPECT_EQ(orient(f, e[0], apart), 0);
  EXPECT_STREQ(DgbMessageLastText(), "No shared vertex found for selected edges!");
  // Both refusals must leave the face without an orientation, which reads as -1.
  EXPECT_EQ(int(sas_geo_face(GET_RIVET_ORTNUM, sas_w(f->a_ptr))), -1);
}

TEST_F(SimGP, RivetsShowOnlyForRivetedLayersOfOrientedFaces) {
  read_cube();
  Face* f = gbl_sim_local::geo_faces().at(0);
  const std::vector<Edge*> e = edges_of(f);
  Edge* b = nullptr;
  for (Edge* x : e)
    if (x != e[0] && shared(e[0], x)) b = x;
  // The face is oriented first, so that rivets missing below can only be due to the layer set.
  ASSERT_EQ(orient(f, e[0], b), 1);
  // Set 0 (every face's) shows no rivets, whatever its layer says.
  gbl_sim_SetSelectorAnswer(1);
  EXPECT_EQ(gbl_sim_GPShowAllRivetLoc(), 0);
  EXPECT_STREQ(DgbMessageLastText(), "No rivet pattern or orientation is defined!");

  int gp = -1;
  gas_NewGPs("riveted", 1, &gp);
  sas_geo_face(SET_GPNUM, sas_w(f->a_ptr), gp);
  gasLP lp{};
  gas_GetGPs(gp, 0, &lp);
  // Two rows of three rivets make the 6 points expected below.
  lp.num_rivet_rows = 2;
  lp.rivets_each_row = 3;
  lp.space_row = 0.1f;
  lp.space_column = 0.1f;
  lp.dist_paral = 0.05f;
  lp.dist_perpen = 0.05f;
  // Connection 0 means no rivets: the call returns 0 and adds one message. Both 1 and 2 show the
  // pattern without a message. The count stays at 6 for the second of them, so a new display
  // replaces the old points instead of adding to them.
  for (int conn : {0, 1, 2}) {
    SCOPED_TRACE(conn);
    lp.conn_low_layer = conn;
    gas_SetGPs(gp, 0, &lp);
    gbl_sim_SetSelectorAnswer(1);
    const int count = DgbMessageCount();
    EXPECT_EQ(gbl_sim_GPShowAllRivetLoc(), conn == 0 ? 0 : 1);
    EXPECT_EQ(DgbMessageCount(), count + (conn == 0 ? 1 : 0));
    EXPECT_EQ(gbl_sim_RivetPointsShown(), conn == 0 ? 0 : 6);
  }
  OffAllRivetLoc();
  EXPECT_EQ(gbl_sim_RivetPointsShown(), 0);
}

TEST_F(SimGP, LayerDialogPagesThroughTheLayers) {
  read_cube();
  // The number is written straight into the current set, which is what the layer dialog works on.
  gas_NewGPs("two", 2, &gbl_sim_local::cur_gpnum);
  const int gp = gbl_sim_CurrGP();
  // Layer 1 gets a thickness, the pager moves to layer 2, which gets a
  // rivet connection and an unknown material name.
  DgbAnswerItem(DGB_GP_THICK, "0.5");
  DgbAnswerButton("Next Layer");
  answer({{DGB_GP_CONN, "1"}, {DGB_GP_MP_NAME, "no such material"}});
  ASSERT_EQ(gbl_sim_GPAlterActive(), 1);
  gasLP l0{}, l1{};
  gas_GetGPs(gp, 0, &l0);
  gas_GetGPs(gp, 1, &l1);
  // Layer 1 was left by the pager and not by the closing button, yet its 0.5 must be stored. Its
  // connection stays 0, as the 1 was typed for layer 2.
  EXPECT_FLOAT_EQ(l0.thickness, 0.5f);
  EXPECT_EQ(l0.conn_low_layer, 0);
  EXPECT_EQ(l1.conn_low_layer, 1);
  EXPECT_FLOAT_EQ(l1.thickness, 0.036f);
  // A material name that is not found falls back to the number gas_ValidMPNum gives.
  EXPECT_EQ(l1.mp_num, gas_ValidMPNum());

  // The layer number is shown only: a number typed there is not taken and
  // the values store into the layer shown (the first).
  answer({{DGB_GP_LAYER_NUM, "2"}, {DGB_GP_THICK, "0.25"}});
  ASSERT_EQ(gbl_sim_GPAlterActive(), 1);
  gas_GetGPs(gp, 0, &l0);
  gas_GetGPs(gp, 1, &l1);
  EXPECT_FLOAT_EQ(l0.thickness, 0.25f);
  EXPECT_FLOAT_EQ(l1.thickness, 0.036f);
}

TEST_F(SimGP, DeletingASetRepointsItsFaces) {
  read_cube();
  answer({{DGB_GP_NEW_NAME, "plate"}, {DGB_GP_NEW_LAYERS, "2"}});
  answer({});
  ASSERT_EQ(gbl_sim_GPAddEntry(), 1);
  const int plate = gbl_sim_CurrGP();
  EXPECT_EQ(gas_GetGPNumLayers(plate), 2);
  Face* f = gbl_sim_local::geo_faces().at(3);
  _FaceData fd{f, 0};
  _gblFaceCollection faces{1, &fd};
  // Position 1 is "geom_set_1", so the new set comes second.
  const int second = 2;  // the list position of "plate"
  EXPECT_EQ(gbl_sim_GPAttachFromList(&second, &faces), 1);
  EXPECT_EQ(int(sas_geo_face(GET_GPNUM, sas_w(f->a_ptr))), plate);
  ClsterFrame* page = open(&SimGPMenu);
  EXPECT_EQ(std::string(gbl_sim_GPBoxLine()), "plate");
  gbl_sim_SetSelectorAnswer(2);
  UikClsterAction(4, page, 0);  // "Delete Geometry"
  // The face must not keep the number of a deleted set; it moves to the one gas_ValidGPNum gives.
  EXPECT_EQ(int(sas_geo_face(GET_GPNUM, sas_w(f->a_ptr))), gas_ValidGPNum());
  EXPECT_EQ(std::string(gbl_sim_GPBoxLine()), "geom_set_1");
  // Only "geom_set_1" is left now, so this delete is refused with a message.
  UikClsterAction(4, page, 0);
  EXPECT_TRUE(said("Cannot delete the last remaining active geometric property entry."));
}

}  // namespace
