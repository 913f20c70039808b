// Cracks entering the model by their initiation selectors and leaving it
// by "deleteCrack", and the removal of a front region.
#include <string>
#include <vector>

#include "CrkObj/crk_intern.h"
#include "Dgb/dgb_message.h"
#include "Gbl/gbl_facecol.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msg.h"
#include "crk_capture.h"
#include "crk_model_testing.h"
#include "support/crack_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"

namespace {

class CrackLifecycle : public CrkModelTest {
protected:
  // The halves model's face A torn as a crack by "initiate".
  OdcObject initiate_a(const kt::CrkHalves& h) {
    OdcObject crack = kt::crk_new_threed();
    std::vector<_FaceData> data{{h.a, 0}};
    _gblFaceCollection col{1, data.data()};
    red_setmodel(GEO_MODEL);
    EXPECT_EQ(OdcSendMsg(crack, "initiate", OdcPtrArg(&col)), 1);
    return crack;
  }

  // An InternCrk penny of radius 0.2 in the plane x = 0.25 of the block,
  // started from its centre and four front points; 0 when refused.
  static OdcObject intern_penny() {
    const auto crack = static_cast<OdcObject>(OdcSendFactoryMsg(&InternCrkClassRec, "new"));
    if (crack == 0) return 0;
    const double tol = 1e-5;
    float ctr[3] = {0.25f, 0.5f, 0.5f};
    float pts[12] = {0.25f, 0.7f, 0.5f, 0.25f, 0.5f, 0.7f, 0.25f, 0.3f, 0.5f, 0.25f, 0.5f, 0.3f};
    red_setmodel(GEO_MODEL);
    return OdcSendMsg(crack, "initiatePennyIntern", OdcPtrArg(&tol), OdcPtrArg(ctr),
                      OdcPtrArg(pts)) == 1
               ? crack
               : 0;
  }

  static std::vector<Edge*> geo_edges() {
    red_setmodel(GEO_MODEL);
    return red_ring_list(curr_model->me_ptr, &Edge::e_next);
  }
};

TEST_F(CrackLifecycle, InitiateTearsTheFacesAndFindsTheFront) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  const OdcObject crack = initiate_a(h);
  EXPECT_EQ(OdcSendMsg(crack, "getNumFronts"), 1);
  EXPECT_EQ(OdcSendMsg(crack, "isCrackValid"), 1);
  EXPECT_NE(kt::red_all_counts()[0], before[0]);  // torn: the other side's entities
  const auto [t0, t1] = tips(crack);
  ASSERT_NE(t0, nullptr);
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(sas_GetDCvt(t0), vMixedBdry);
  EXPECT_EQ(sas_GetDCvt(t1), vMixedBdry);
  EXPECT_EQ(kt::red_check_invariants(), "");
  // No faces: the tear refuses and nothing is found.
  OdcObject none = kt::crk_new_threed();
  _gblFaceCollection empty{0, nullptr};
  EXPECT_EQ(OdcSendMsg(none, "initiate", OdcPtrArg(&empty)), 0);
  EXPECT_EQ(OdcSendMsg(none, "initiate", 0), 0);
}

TEST_F(CrackLifecycle, DeleteCrackRestoresEveryLevelAndFreesTheCrack) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  const OdcObject crack = initiate_a(h);
  ASSERT_NE(kt::red_all_counts(), before);
  EXPECT_EQ(OdcSendMsg(crack, "deleteCrack"), 1);
  EXPECT_EQ(kt::red_all_counts(), before);
  EXPECT_EQ(OdcObjectAddress(crack), nullptr);
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(kt::red_check_level_links(), "");
  for (Edge* e : geo_edges()) EXPECT_FALSE(sas_EdgeIsPartOfCrk(e));
}

TEST_F(CrackLifecycle, SplitCrackVerticesAskOnceBeforeDeleting) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  const OdcObject crack = initiate_a(h);
  // Mark every tip and main-side vertex of the crack as split.
  auto mark_split = [&] {
    int marked = 0;
    red_setmodel(GEO_MODEL);
    for (Vertex* v : red_ring_list(curr_model->mv_ptr, &Vertex::v_next)) {
      if (!sas_VtIsPartOfCrkObj(v, crack)) continue;
      if (sas_GetDSvt(v) != sMain && sas_GetDCvt(v) != vMixedBdry && sas_GetDCvt(v) != vFrntBdry)
        continue;
      sas_geo_vertex(SET_SPLIT_GV, sas_w(v->a_ptr));
      marked++;
    }
    return marked;
  };
  ASSERT_GE(mark_split(), 2);
  crk_test::MessageCapture messages;
  // "Cancel": refused, the crack stays.
  int shown = DgbMessageCount();
  DgbSetMessageAnswer(1);
  EXPECT_EQ(OdcSendMsg(crack, "deleteCrack"), 0);
  EXPECT_EQ(DgbMessageCount(), shown + 1);
  EXPECT_EQ(std::string(DgbMessageLastText()),
            "Crack might not be deleted properly\nand could corrupt the model. Continue?");
  EXPECT_NE(OdcObjectAddress(crack), nullptr);
  ASSERT_FALSE(crk_test::MessageCapture::messages().empty());
  EXPECT_EQ(crk_test::MessageCapture::messages().back(), "1 Trouble deleting crack.");
  // "Ok": asked once for all the vertices, and the crack goes.
  mark_split();
  shown = DgbMessageCount();
  DgbSetMessageAnswer(0);
  EXPECT_EQ(OdcSendMsg(crack, "deleteCrack"), 1);
  EXPECT_EQ(DgbMessageCount(), shown + 1);
  EXPECT_EQ(OdcObjectAddress(crack), nullptr);
  EXPECT_EQ(kt::red_all_counts(), before);
}

TEST_F(CrackLifecycle, ABranchCrackIsNotDeleted) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  const OdcObject crack = initiate_a(h);
  Edge* crack_edge = nullptr;
  for (Edge* e : geo_edges())
    if (sas_EdgeIsPartOfCrkObj(e, crack) && sas_GetMateEdge(e)) crack_edge = e;
  ASSERT_NE(crack_edge, nullptr);
  Edge* pair[2] = {crack_edge, sas_GetMateEdge(crack_edge)};
  ASSERT_TRUE(sas_EdgeSetBranchMates(2, pair));
  const kt::RedCounts geo = kt::red_counts(0);
  std::string out;
  int r = -1;
  out = printed([&] { r = static_cast<int>(OdcSendMsg(crack, "deleteCrack")); });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(out, "ThreeDCrk:DeleteCrack -> branch crack can not be deleted.\n");
  EXPECT_NE(OdcObjectAddress(crack), nullptr);
  EXPECT_EQ(kt::red_counts(0), geo);  // nothing glued
  EXPECT_TRUE(sas_EdgeIsPartOfCrkObj(crack_edge, crack));
}

TEST_F(CrackLifecycle, DelSubVolumeWithoutARegionOnlyClearsTheMarks) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  const OdcObject crack = initiate_a(h);
  float radius = 0.3f;
  OdcSendMsg(crack, "setFrontRegion", 1, OdcPtrArg(&radius));
  const std::vector<Edge*> edges = geo_edges();
  for (Edge* e : edges) sas_geo_edge(SET_TMPL, sas_w(e->a_ptr), 1);
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  // A crack edge other than a front or open-boundary edge carried the mark:
  // it goes; the other marked edges stay with their marks cleared.
  int removable = 0;
  for (Edge* e : edges)
    if (sas_EdgeIsPartOfCrkObj(e, crack) && sas_GetDCedge(e) != eOpenBdry &&
        sas_GetDCedge(e) != eFrntBdry)
      removable++;
  ASSERT_EQ(removable, 0) << "the fixture's crack has only boundary edges";
  EXPECT_EQ(OdcSendMsg(crack, "delSubVolume"), 1);
  EXPECT_EQ(OdcSendMsg(crack, "getFrontRegionFlag"), 0);
  EXPECT_EQ(kt::red_all_counts(), before);
  for (Edge* e : geo_edges()) EXPECT_EQ(sas_geo_edge(GET_TMPL, sas_w(e->a_ptr)), 0);
}

TEST_F(CrackLifecycle, InternalPennyStartsAtItsFirstFrontVertex) {
  ASSERT_TRUE(kt::crk_block().ok);
  const OdcObject crack = intern_penny();
  ASSERT_NE(crack, 0u);
  EXPECT_EQ(OdcSendMsg(crack, "getNumFronts"), 1);
  EXPECT_EQ(OdcSendMsg(crack, "closedFront", 0), 1);
  // No tip: the first front vertex in model order starts the front.
  red_setmodel(GEO_MODEL);
  Vertex* first = nullptr;
  for (Vertex* v : red_ring_list(curr_model->mv_ptr, &Vertex::v_next)) {
    if (!sas_VtIsPartOfCrkObj(v, crack)) continue;
    EXPECT_NE(sas_GetDCvt(v), vMixedBdry);
    if (!first && sas_GetDCvt(v) == vFrntBdry) first = v;
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(crk_front_start_vertex(crack), first);
  EXPECT_EQ(crk_3d(crack)->end_bdry_vt[0], first);
  EXPECT_EQ(kt::red_check_invariants(), "");
}

// An interior penny has a closed front and no crack edge on the surface:
// its two sides face each other across an opening of their own inside the
// block. Deleting it glues every pair back: the penny stays as plain
// interior faces, the opening and the sides' copies go, on every level.
TEST_F(CrackLifecycle, DeletingAnInteriorPennyGluesItsSidesBack) {
  ASSERT_TRUE(kt::crk_block().ok);
  const kt::RedCounts block = kt::red_all_counts()[0];
  const OdcObject crack = intern_penny();
  ASSERT_NE(crack, 0u);
  const kt::RedCounts torn = kt::red_all_counts()[0];
  ASSERT_GT(torn.faces, block.faces);
  EXPECT_EQ(OdcSendMsg(crack, "deleteCrack"), 1);
  EXPECT_EQ(OdcObjectAddress(crack), nullptr);
  const std::vector<kt::RedCounts> after = kt::red_all_counts();
  for (std::size_t k = 0; k < after.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(after[k], after[0]);
    EXPECT_EQ(after[k].regions, block.regions);
    // Half of the penny's torn faces remain.
    EXPECT_EQ(2 * (after[k].faces - block.faces), torn.faces - block.faces);
  }
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(kt::red_check_level_links(), "");
  for (Edge* e : geo_edges()) EXPECT_FALSE(sas_EdgeIsPartOfCrk(e));
}

TEST_F(CrackLifecycle, HyFracDirRefusesAnEdgeOnNoFront) {
  const kt::CrkHalves h = kt::crk_halves();
  ASSERT_TRUE(h.ok);
  const OdcObject crack = initiate_a(h);
  Edge* block_edge = nullptr;
  for (Edge* e : geo_edges())
    if (!sas_EdgeIsPartOfCrk(e)) block_edge = e;
  ASSERT_NE(block_edge, nullptr);
  print_echo = 0;
  EXPECT_EQ(OdcSendMsg(crack, "getHyFracDir", OdcPtrArg(block_edge), 0), 0);
  // A front whose points were never computed has nothing to turn.
  Edge* front_edge = nullptr;
  OdcSendMsg(crack, "getFrontEdge", OdcPtrArg(&front_edge));
  ASSERT_NE(front_edge, nullptr);
  EXPECT_EQ(OdcSendMsg(crack, "getHyFracDir", OdcPtrArg(front_edge), 0), 0);
  print_echo = 1;
}

}  // namespace
