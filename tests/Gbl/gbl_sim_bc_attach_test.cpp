// Boundary conditions on the model: attaching (to faces, crack faces and
// the model), detaching, showing, the response-set query of a face and the
// reset of the attachments.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Att/mrp.h"
#include "Gbl/gbl_sim_loads_testing.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_surfgeom.h"
#include "support/echo_state.h"
#include "support/mrp_query_form.h"

namespace {

using SimAttach = kt::SimLoads;

// The list collector's value: a 1-based list position.
const int* position(int p) {
  static int value;
  value = p;
  return &value;
}

struct Picks {
  std::vector<_FaceData> data;
  _gblFaceCollection col{};
  explicit Picks(const std::vector<Face*>& faces) {
    for (Face* f : faces) data.push_back({f, 0});
    col = {int(data.size()), data.data()};
  }
};

TEST_F(SimAttach, FaceBCGoesOnceOnEveryPickedFace) {
  face_bc("other");
  const int bc = face_bc("load");
  const std::vector<Face*> f = faces();
  attach(f[1], bc);
  Picks picks({f[0], f[1], f[2]});
  const int before = DgbMessageCount();
  ASSERT_EQ(gbl_sim_BCAttachFace(position(2), &picks.col), 1);
  EXPECT_EQ(DgbMessageCount() - before, 1);
  EXPECT_EQ(last_message(), "Face bc already attached.");
  for (Face* x : {f[0], f[1], f[2]}) EXPECT_EQ(held(x), std::vector<int>{bc});
  EXPECT_TRUE(held(f[3]).empty());
  EXPECT_EQ(gbl_sim_CurrFaceBC(), bc);

  // A list closed without a choice does nothing.
  EXPECT_EQ(gbl_sim_BCAttachFace(position(0), &picks.col), 0);
}

TEST_F(SimAttach, SeventhBCIsRefusedForThatFaceOnly) {
  std::vector<int> six;
  for (int i = 0; i < 6; ++i) six.push_back(face_bc(("bc" + std::to_string(i)).c_str()));
  const int seventh = face_bc("seventh");
  const std::vector<Face*> f = faces();
  for (int bc : six) attach(f[0], bc);
  Picks picks({f[0], f[4]});
  ASSERT_EQ(gbl_sim_BCAttachFace(position(7), &picks.col), 1);
  EXPECT_EQ(last_message(), "Cannot attach more than 6 bc's to the face.");
  EXPECT_EQ(held(f[0]), six);
  EXPECT_EQ(held(f[4]), std::vector<int>{seventh});
}

TEST_F(SimAttach, CrackFacesTakeTheBCOnBothSides) {
  const int bc = face_bc("pressure");
  const std::vector<Face*> f = faces();
  // Two faces stand for the two sides of a crack; one carries the BC.
  sas_SetDCface(f[2], fSurf);
  sas_SetDSface(f[2], sMain);
  sas_SetDCface(f[3], fSurf);
  sas_SetDSface(f[3], sOther);
  attach(f[3], bc);
  const int before = DgbMessageCount();
  ASSERT_EQ(gbl_sim_BCAttachCrackFace(position(1)), 1);
  EXPECT_EQ(DgbMessageCount(), before);
  EXPECT_EQ(held(f[2]), std::vector<int>{bc});
  EXPECT_EQ(held(f[3]), std::vector<int>{bc});
  for (Face* x : {f[0], f[1], f[4], f[5]}) EXPECT_TRUE(held(x).empty());

  UgnSetScrollListAnswer(0);
  ASSERT_EQ(gbl_sim_BCDetachCrackFace(), 1);
  for (Face* x : f) EXPECT_TRUE(held(x).empty());
}

TEST_F(SimAttach, ModelBCAttachesOnce) {
  const int bc = model_bc("spin");
  UgnSetScrollListAnswer(0);
  ASSERT_EQ(gbl_sim_BCAttachModel(), 1);
  EXPECT_EQ(model_held(), std::vector<int>{bc});
  UgnSetScrollListAnswer(0);
  EXPECT_EQ(gbl_sim_BCAttachModel(), 0);
  EXPECT_EQ(last_message(), "Model bc already attached.");
  EXPECT_EQ(model_held(), std::vector<int>{bc});
  UgnSetScrollListAnswer(0);
  ASSERT_EQ(gbl_sim_BCDetachModel(), 1);
  EXPECT_TRUE(model_held().empty());
}

TEST_F(SimAttach, BCsOnAFace) {
  const int a = face_bc("a", 2), b = face_bc("b");
  const std::vector<Face*> f = faces();
  // None.
  EXPECT_EQ(gbl_sim_BCFaceShow(f[0]), 0);
  EXPECT_EQ(last_message(), "No boundary condition attached!");
  // One: its display at once, from layer 1, paged through its own layers.
  attach(f[0], a);
  // b is the active entry: paging a's display leaves it alone.
  UgnSetScrollListAnswer(1);
  answer({}, "Cancel");
  ASSERT_EQ(gbl_sim_BCEditFace(), 0);
  ASSERT_EQ(gbl_sim_CurrFaceBC(), b);
  gasFaceBCs second{};
  gas_GetFaceBCs(a, 1, &second);
  second.unif_val[0] = 12.5f;
  gas_SetFaceBCs(a, 1, &second);
  DgbAnswerButton("Next Layer");
  DgbAnswerItem(14, "99");  // typed into a display: not kept
  DgbAnswerButton("Dismiss");
  DgbJournalClear();
  EXPECT_EQ(gbl_sim_BCFaceShow(f[0]), 1);
  EXPECT_TRUE(journal_has("BOUNDARY CONDITIONS FOR A FACE")) << DgbJournal();
  gas_GetFaceBCs(a, 1, &second);
  EXPECT_FLOAT_EQ(second.unif_val[0], 12.5f);
  gasFaceBCs first{};
  gas_GetFaceBCs(a, 0, &first);
  EXPECT_FLOAT_EQ(first.unif_val[0], 0.0f);
  gasFaceBCs active{};
  gas_GetFaceBCs(b, 0, &active);
  EXPECT_FLOAT_EQ(active.unif_val[0], 0.0f);
  EXPECT_EQ(gbl_sim_CurrFaceBC(), b);
  // Two: the list, each pick shows its entry, until the list is closed.
  attach(f[0], b);
  DgbJournalClear();
  DgbAnswerItem(1, "1");
  DgbAnswerButton("Dismiss");
  DgbAnswerItem(1, "0");
  DgbAnswerButton("Dismiss");
  DgbAnswerButton("Cancel");
  ASSERT_EQ(gbl_sim_BCFaceShow(f[0]), 1);
  EXPECT_TRUE(said("Select one of the face boundary conditions"));
  EXPECT_TRUE(journal_has("  [0] 2 face bc's attached")) << DgbJournal();
  EXPECT_TRUE(journal_has("  picked 1\n"));
  EXPECT_TRUE(journal_has("  picked 0\n"));
}

TEST_F(SimAttach, ShowingAnEntryHighlightsItsFaces) {
  const int a = face_bc("a");
  face_bc("unused");
  const std::vector<Face*> f = faces();
  attach(f[1], a);
  attach(f[4], a);
  DgbAnswerButton("Dismiss");
  ASSERT_EQ(gbl_sim_BCShowFace(1), 1);
  ASSERT_EQ(gbl_sim_HilitedCount(), 2);
  EXPECT_EQ(gbl_sim_Hilited(0), f[1]);
  EXPECT_EQ(gbl_sim_Hilited(1), f[4]);
  EXPECT_EQ(gbl_sim_BCShowFace(2), 0);
  EXPECT_EQ(last_message(), "Face boundary condition not attached to any faces!");
  EXPECT_EQ(gbl_sim_HilitedCount(), 0);
}

TEST_F(SimAttach, ListOfAllBCsShowsTheChosenEntry) {
  model_bc("m");
  const int f = face_bc("f");
  attach(faces()[2], f);
  // The window lists the four kinds; a face entry shows its faces.
  DgbAnswerItem(6, "0");
  DgbAnswerButton("Dismiss");
  // The model entry is not on the model.
  DgbAnswerItem(5, "0");
  DgbAnswerButton("Acknowledge");
  DgbAnswerButton("Cancel");
  ASSERT_EQ(gbl_sim_BCShow(), 1);
  EXPECT_EQ(DgbBCshowNames(DGB_BC_MODEL), std::vector<std::string>{"m"});
  EXPECT_EQ(DgbBCshowNames(DGB_BC_FACE), std::vector<std::string>{"f"});
  EXPECT_TRUE(DgbBCshowNames(DGB_BC_EDGE).empty());
  EXPECT_EQ(gbl_sim_HilitedCount(), 1);
  EXPECT_EQ(gbl_sim_CurrFaceBC(), f);
  EXPECT_EQ(last_message(), "Model boundary condition not attached to model!");
}

// A unit-cube response set with constant stresses.
int stress_set(double sxx, double sxy) {
  elcHandle* m = qform::grid(1, 1.0, 9, 6, [&](double, double, double, int j) {
    return j == 0 ? sxx : j == 3 ? sxy : 0.0;
  });
  for (int j = 0; j < 6; ++j) m->node_resp_code[j] = 20 + j;
  int num = -1;
  gas_AddMRP("stress.mrp", m, &num);
  return num;
}

// The face of the cube across x whose normal is (1, 0, 0), and its x.
Face* normal_along_x(float* x) {
  for (Face* f : gbl_sim_local::geo_faces()) {
    GeoSurfPar par{};
    float c[3] = {};
    sgParCenter(f, &par);
    sgPtAtPar(f, &par, c);
    sgCoordSys triad{};
    if (!sgUnitTriadAtPt(f, c, &triad)) continue;
    if (std::abs(triad.n3.x - 1.0f) < 1e-6f) {
      *x = c[0];
      return f;
    }
  }
  return nullptr;
}

TEST_F(SimAttach, QueryOfAFaceResponseSet) {
  float x = -1;
  Face* face = normal_along_x(&x);
  ASSERT_NE(face, nullptr);
  ASSERT_TRUE(x == 0.0f || x == 1.0f) << x;
  const int m = stress_set(10, 2);
  const int plain = face_bc("plain"), stressed = face_bc("stressed");
  gasFaceBCs layer{};
  gas_GetFaceBCs(stressed, 0, &layer);
  layer.mrp_num = m;
  gas_SetFaceBCs(stressed, 0, &layer);
  Map_pnt pt{};
  pt.face = face;
  pt.x = x;
  pt.y = 0.5f;
  pt.z = 0.25f;
  // No BC on the face.
  EXPECT_EQ(gbl_sim_QueryFaceMRP(&pt), 0);
  EXPECT_EQ(last_message(), "No boundary condition attached to face!");
  // A BC without a set: nothing.
  attach(face, plain);
  EXPECT_EQ(kt::echoed([&] { gbl_sim_QueryFaceMRP(&pt); }), "");
  attach(face, stressed);
  const std::string out = kt::echoed([&] { EXPECT_EQ(gbl_sim_QueryFaceMRP(&pt), 1); });
  EXPECT_EQ(out,
            "at point " + std::string(x == 0 ? "0" : "1") + ".000000, 0.500000, 0.250000\n"
            "MRP query gives:\n"
            "bc_code=20  value=10.000000\n"
            "bc_code=21  value=0.000000\n"
            "bc_code=22  value=0.000000\n"
            "bc_code=23  value=2.000000\n"
            "bc_code=24  value=0.000000\n"
            "bc_code=25  value=0.000000\n"
            "traction values=10.000000 2.000000 0.000000\n");
  // A number that names no set ends the query.
  layer.mrp_num = m + 7;
  gas_SetFaceBCs(stressed, 0, &layer);
  EXPECT_EQ(gbl_sim_QueryFaceMRP(&pt), 0);
  EXPECT_EQ(last_message(), "No MRP in face boundary condition!");
}

TEST_F(SimAttach, ResetKeepsTheEntriesAndDetachesThem) {
  const int a = face_bc("a"), b = face_bc("b"), e = edge_bc("e");
  const std::vector<Face*> f = faces();
  attach(f[0], a);
  attach(f[0], b);
  attach(f[5], b);
  attach(edges()[2], e);
  ClsterFrame* page = open(&SimBCMenu);
  DgbAnswerButton("Cancel");
  UikClsterAction(9, page, 1);  // "Reset BC's to Defaults", "All Faces"
  EXPECT_EQ(last_message(), " Reset All Face BC's To Default Values ?");
  EXPECT_EQ(held(f[0]), (std::vector<int>{a, b}));
  DgbAnswerButton("Ok");
  UikClsterAction(9, page, 1);
  EXPECT_EQ(count(gas_GetNumFaceBCs), 2);
  for (Face* x : f) EXPECT_TRUE(held(x).empty());
  EXPECT_EQ(held(edges()[2]), std::vector<int>{e});
  // An empty table asks nothing.
  const int before = DgbMessageCount();
  EXPECT_EQ(gbl_sim_ResetBCVertex(), 0);
  EXPECT_EQ(DgbMessageCount(), before);
}

}  // namespace
