// Boundary-condition entries: new entries and their layers, the layer
// number of the dialog, the response-set code check, deleting one entry
// or all of them, and the BC sets.
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "Gbl/gbl_sim_loads_testing.h"
#include "support/echo_state.h"
#include "Utl/utl_mem.h"

namespace {

using SimBC = kt::SimLoads;

// Item of the face dialog: the choice and the value of degree of freedom i.
int trac_item(int i) { return i < 3 ? 13 + 3 * i : 21 + 2 * (i - 3); }
// The value item follows its choice item directly. Translations are spaced by three, giving values
// 14, 17 and 20 with choices 13, 16 and 19; rotations are spaced by two, giving values 22, 24 and
// 26 with choices 21, 23 and 25.
int value_item(int i) { return i < 3 ? 14 + 3 * i : 22 + 2 * (i - 3); }

TEST_F(SimBC, NewFaceBCIsTractionFreeInEveryLayerAndOpensOnLayerOne) {
  ClsterFrame* page = open(&SimBCMenu);
  answer({{2, "loads"}, {4, "3"}});        // the new BC's name and layers
  // Answers are used in the order they are queued: the set before this one serves the naming
  // dialog, this one the edit dialog that follows it.
  answer({{value_item(2), "-4.5"}});       // layer 1, z traction
  UikClsterAction(3, page, 1);             // "New Boundary Condition", "Face BCs"
  EXPECT_TRUE(journal_has("  [4] 1")) << DgbJournal();
  const int bc = gbl_sim_CurrFaceBC();
  ASSERT_GE(bc, 0);
  EXPECT_STREQ(gas_GetFaceBCName(bc), "loads");
  ASSERT_EQ(gas_GetFaceBCNumLayers(bc), 3);
  for (int l = 0; l < 3; ++l) {
    SCOPED_TRACE(l);
    gasFaceBCs layer{};
    gas_GetFaceBCs(bc, l, &layer);
    EXPECT_EQ(layer.local, 0);
    EXPECT_EQ(layer.cs_num, -1);
    EXPECT_EQ(layer.mrp_num, -1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(layer.force[i], unsigned(gasTrue)) << i;
    // Only the layer shown in the dialog takes the typed value; the other two keep zero while
    // still being marked as traction.
    EXPECT_FLOAT_EQ(layer.unif_val[2], l == 0 ? -4.5f : 0.0f);
  }

  // The proposed name is taken: refused, nothing created.
  answer({{2, "loads"}});
  // A single set of answers is queued, since the refusal comes before an edit dialog would open.
  UikClsterAction(3, page, 1);
  EXPECT_EQ(count(gas_GetNumFaceBCs), 1);
  EXPECT_EQ(last_message(), "<loads> exists; boundary condition not created ");
}

TEST_F(SimBC, LayerNumberOutsideTheEntryStoresLayerOne) {
  const int bc = face_bc("three", 3);
  struct Case {
    const char* layer;
    // The dialog counts layers from 1 and the table from 0, so "2" is stored at index 1. Numbers
    // outside 1 to 3 fall back to index 0.
    int stored;
  } cases[] = {{"0", 0}, {"4", 0}, {"-2", 0}, {"2", 1}, {"3", 2}};
  // The value grows with each case, so a layer cannot pass on what an earlier case left there.
  // Layer index 0 receives 1, 2 and 3 in turn, index 1 receives 4 and index 2 receives 5.
  float v = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    UgnSetScrollListAnswer(0);
    answer({{4, c.layer}, {value_item(0), std::to_string(v)}});
    ASSERT_EQ(gbl_sim_BCEditFace(), 1);
    gasFaceBCs layer{};
    gas_GetFaceBCs(bc, c.stored, &layer);
    EXPECT_FLOAT_EQ(layer.unif_val[0], v);
    v += 1;
  }
}

TEST_F(SimBC, PagingStoresTheShownLayerAndLoadsTheNext) {
  const int bc = edge_bc("paged", 2);
  UgnSetScrollListAnswer(0);
  DgbAnswerItem(value_item(1), "2.5");
  DgbAnswerItem(trac_item(1), "0");
  // The order of the queue decides the layer: the two items above belong to layer 1, and what
  // follows the button belongs to layer 2.
  DgbAnswerButton("Next Layer");
  DgbAnswerItem(value_item(1), "7");
  answer({});
  ASSERT_EQ(gbl_sim_BCEditEdge(), 1);
  gasEdgeBCs first{}, second{};
  gas_GetEdgeBCs(bc, 0, &first);
  gas_GetEdgeBCs(bc, 1, &second);
  EXPECT_FLOAT_EQ(first.unif_val[1], 2.5f);
  EXPECT_EQ(first.force[1], unsigned(gasFalse));
  EXPECT_FLOAT_EQ(second.unif_val[1], 7.0f);
  // Layer 2 still has its initial traction choice, so the 0 chosen for layer 1 was not carried
  // over when paging.
  EXPECT_EQ(second.force[1], unsigned(gasTrue));
}

TEST_F(SimBC, ResponseCodesAgainstTheDialogChoices) {
  // Codes 1 to 6 expect a force flag of 0 for their degree of freedom, and codes 10 to 15 expect
  // 1. With codes 4, 5, 6 and flags 1, 0, 1 for the rotations, Rx and Rz are reported and the
  // middle one is not. The codes of the last case lie outside both ranges and are not reported
  // whatever the flags.
  struct Case {
    std::vector<int> codes;
    std::vector<unsigned> force;
    std::string out;
  } cases[] = {
      {{1}, {1, 1, 1, 1, 1, 1}, "No match of codes in MRP and dialog: Dx\n"},
      {{1, 2, 3}, {0, 0, 0, 1, 1, 1}, ""},
      {{4, 5, 6}, {1, 1, 1, 1, 0, 1}, "No match of codes in MRP and dialog: Rx\n"
                                      "No match of codes in MRP and dialog: Rz\n"},
      {{10, 11, 12, 13, 14, 15}, {1, 0, 1, 1, 1, 0}, "No match of codes in MRP and dialog: Fy\n"
                                                     "No match of codes in MRP and dialog: Mz\n"},
      {{7, 9, 16, 20, 25}, {0, 0, 0, 0, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    const std::string out = kt::echoed(
        [&] { Match_MRP_Dialog_Codes(int(c.codes.size()), c.codes.data(), c.force.data()); });
    EXPECT_EQ(out, c.out);
  }
}

TEST_F(SimBC, MismatchedResponseSetIsReportedAndTheLayerStored) {
  // A set of one node whose only value is an x displacement.
  elcHandle* mrp = static_cast<elcHandle*>(utl_calloc(1, sizeof(elcHandle)));
  // One value per node means the code array below needs a single element.
  mrp->num_fvs_per_node = 1;
  mrp->node_resp_code = static_cast<int*>(utl_calloc(1, sizeof(int)));
  mrp->node_resp_code[0] = 1;  // DISPL_X
  int m = -1;
  gas_AddMRP("displ.mrp", mrp, &m);
  // A new BC whose edit dialog picks the set from the list on its button.
  UgnSetScrollListAnswer(0);
  answer({{2, "pull"}});
  // The choice "1" marks x as traction while the set holds an x displacement, which is the
  // mismatch to be reported.
  answer({{11, ""}, {trac_item(0), "1"}, {value_item(0), "3"}});
  const std::string out = kt::echoed([] { EXPECT_EQ(gbl_sim_BCAddFace(), 1); });
  // The report is only a warning: the call still returns 1, and the set, the choice and the value
  // are all stored.
  EXPECT_EQ(out, "No match of codes in MRP and dialog: Dx\n");
  EXPECT_TRUE(journal_has("  [11] displ.mrp")) << DgbJournal();
  const int bc = gbl_sim_CurrFaceBC();
  gasFaceBCs layer{};
  gas_GetFaceBCs(bc, 0, &layer);
  EXPECT_EQ(layer.mrp_num, m);
  EXPECT_EQ(layer.force[0], unsigned(gasTrue));
  EXPECT_FLOAT_EQ(layer.unif_val[0], 3.0f);
}

TEST_F(SimBC, DeletingAnEdgeBCDetachesOnlyIt) {
  const int a = edge_bc("a"), b = edge_bc("b");
  const std::vector<Edge*> e = edges();
  // The three edges cover the cases apart: one holds both entries, one only the deleted entry and
  // one only the surviving entry.
  attach(e[0], a);
  attach(e[0], b);
  attach(e[3], a);
  attach(e[5], b);
  ClsterFrame* page = open(&SimBCMenu);
  UgnSetScrollListAnswer(0);  // "a"
  UikClsterAction(5, page, 2);  // "Delete Boundary Condition", "Edge BCs"
  EXPECT_EQ(count(gas_GetNumEdgeBCs), 1);
  // The survivor keeps its key, so the keys held by the edges stay valid without renumbering.
  EXPECT_EQ(gbl_sim_CurrEdgeBC(), b);
  EXPECT_EQ(held(e[0]), std::vector<int>{b});
  EXPECT_TRUE(held(e[3]).empty());
  EXPECT_EQ(held(e[5]), std::vector<int>{b});
}

TEST_F(SimBC, DeleteAllAsksFirst) {
  const int m = model_bc("gravity"), f = face_bc("f"), e = edge_bc("e"), v = vert_bc("v");
  attach(faces()[1], f);
  attach(edges()[1], e);
  attach(vertices()[1], v);
  // The push and pop put the caller's current model back after GEO_MODEL was selected for the
  // lookup; the pointer obtained in between is still used below.
  redPushModel();
  red_setmodel(GEO_MODEL);
  Model* model = nullptr;
  red_getcurrmodel(&model);
  redPopModel();
  sas_geo_model(ADD_BC, sas_w(model->a_ptr), m);

  DgbAnswerButton("No");
  // Refusing must leave both the tables and the attachments alone, so the counts and the model's
  // list are checked before the second try.
  EXPECT_EQ(gbl_sim_BCDeleteAll(), 0);
  EXPECT_EQ(last_message(), "Are you sure you want to delete all BC's?");
  for (auto num : {gas_GetNumModelBCs, gas_GetNumFaceBCs, gas_GetNumEdgeBCs, gas_GetNumVertBCs})
    EXPECT_EQ(count(num), 1);
  EXPECT_EQ(model_held(), std::vector<int>{m});

  DgbAnswerButton("Yes");
  // Deleting has to clear the attachments too, or the geometry would go on holding keys of entries
  // that are gone.
  EXPECT_EQ(gbl_sim_BCDeleteAll(), 1);
  for (auto num : {gas_GetNumModelBCs, gas_GetNumFaceBCs, gas_GetNumEdgeBCs, gas_GetNumVertBCs})
    EXPECT_EQ(count(num), 0);
  EXPECT_TRUE(model_held().empty());
  for (Face* x : faces()) EXPECT_TRUE(held(x).empty());
  for (Edge* x : edges()) EXPECT_TRUE(held(x).empty());
  for (Vertex* x : vertices()) EXPECT_TRUE(held(x).empty());
  // With empty tables there is no entry to make active, and each current key goes to -1.
  EXPECT_EQ(gbl_sim_CurrModelBC(), -1);
  EXPECT_EQ(gbl_sim_CurrFaceBC(), -1);
  EXPECT_EQ(gbl_sim_CurrEdgeBC(), -1);
  EXPECT_EQ(gbl_sim_CurrVertBC(), -1);
}

TEST_F(SimBC, BCSetsAddAndDelete) {
  ClsterFrame* page = open(&SimBCSetMenu);
  // The proposed name counts the sets there are.
  answer({});
  UikClsterAction(1, page, 0);  // "Add BC Set"
  // One default set exists from the start, so the proposed name ends in 1 and the count becomes 2.
  EXPECT_TRUE(journal_has("BC set 1")) << DgbJournal();
  EXPECT_EQ(count(gas_GetNumBCSet), 2);
  const int first = gbl_sim_CurrBCSet();
  answer({{2, "case 2"}});
  UikClsterAction(1, page, 0);
  const int second = gbl_sim_CurrBCSet();
  answer({{2, "case 2"}});
  UikClsterAction(1, page, 0);
  EXPECT_EQ(last_message(), "<case 2> exists; BC set not created ");
  EXPECT_EQ(count(gas_GetNumBCSet), 3);

  // The default set stays.
  UgnSetScrollListAnswer(0);
  // List position 0 is the default set, position 1 the set "BC set 1" and position 2 "case 2".
  UikClsterAction(2, page, 0);  // "Delete BC Set"
  EXPECT_EQ(last_message(), "Cannot delete default BC set");
  EXPECT_EQ(count(gas_GetNumBCSet), 3);

  // A set used by the second layer of a vertex BC stays.
  const int v = vert_bc("corner", 2);
  gasVtBCs layer{};
  // The reference is placed in layer index 1 only, so the check for use has to look beyond the
  // first layer of an entry.
  gas_GetVtBCs(v, 1, &layer);
  layer.bc_setid = second;
  gas_SetVtBCs(v, 1, &layer);
  UgnSetScrollListAnswer(2);
  UikClsterAction(2, page, 0);
  EXPECT_EQ(last_message(), "BC set used in <corner>\ncannot delete selected entry");
  EXPECT_EQ(count(gas_GetNumBCSet), 3);

  // An unused one goes.
  UgnSetScrollListAnswer(1);
  UikClsterAction(2, page, 0);
  EXPECT_EQ(count(gas_GetNumBCSet), 2);
  gasBCSet s{};
  // The lookup goes by the key saved when the set was created, which shows that this set went and
  // not another one.
  EXPECT_FALSE(gas_GetBCSet(first, &s));
}

}  // namespace
