// The stress-intensity history of a crack and the selectors that store,
// show, print and hand out the factors of a front.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CrkObj/crk_sif.h"
#include "Dgb/dgb_crksif.h"
#include "crk_sif_testing.h"

namespace {

class CrkHistory : public crk_sif_test::CrkSifProgram {
 protected:
  kt::CrkBlockCrack c;
  void SetUp() override {
    CrkSifProgram::SetUp();
    c = kt::crk_through_block();
    ASSERT_TRUE(c.ok);
  }
  Edge* edge() { return crk_sif_test::front_edge(c.crack); }
  ThreeDCrkRec* rec() { return crk_sif_test::rec(c.crack); }
  // Stores count triples k, 10 k, 100 k for k = base + i.
  int set(int count, float base) {
    std::vector<float> v;
    for (int i = 0; i < count; ++i) {
      const float k = base + float(i);
      v.insert(v.end(), {k, 10 * k, 100 * k});
    }
    return int(OdcSendMsg(c.crack, "setSifs", 0, OdcPtrArg(edge()), count, OdcPtrArg(v.data())));
  }
  int save() { return int(OdcSendMsg(c.crack, "saveSIFHistory")); }
  std::vector<FatigueData> steps() {
    FatigueData* data = nullptr;
    int count = -1;
    EXPECT_EQ(OdcSendMsg(c.crack, "getSIFHistory", 0, OdcPtrArg(&data), OdcPtrArg(&count)), 1);
    return std::vector<FatigueData>(data, data + count);
  }
  std::string print() {
    FILE* f = std::tmpfile();
    EXPECT_EQ(OdcSendMsg(c.crack, "printSifsAuto", OdcPtrArg(edge()), OdcPtrArg(f)), 1);
    std::rewind(f);
    std::string s;
    for (int ch; (ch = std::getc(f)) != EOF;) s.push_back(char(ch));
    std::fclose(f);
    return s;
  }
};

TEST_F(CrkHistory, SavesAddAStepPerConfigurationAndReplaceWithin) {
  EXPECT_TRUE(steps().empty());
  ASSERT_EQ(set(4, 1.0f), 1);
  rec()->area = 0.5f;
  ASSERT_EQ(save(), 1);
  // One saved step and the empty slot.
  EXPECT_EQ(rec()->fatig_step_num, 2);
  std::vector<FatigueData> s = steps();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].n_frt, 1);
  EXPECT_EQ(s[0].n_pts, 4);
  EXPECT_EQ(s[0].area, 0.5f);
  EXPECT_EQ(s[0].Ki[3], 4.0f);
  EXPECT_EQ(s[0].Kii[3], 40.0f);
  EXPECT_EQ(s[0].Kiii[0], 100.0f);
  EXPECT_EQ(s[0].pts[0].x, rec()->sif_resp[0].pt_list[0].x);
  EXPECT_EQ(rec()->fatig_step_data[1].n_pts, 0);
  EXPECT_EQ(rec()->fatig_step_data[1].area, 0.0f);
  // A second save before growth replaces the step.
  ASSERT_EQ(set(4, 7.0f), 1);
  ASSERT_EQ(save(), 1);
  EXPECT_EQ(rec()->fatig_step_num, 2);
  s = steps();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Ki[0], 7.0f);
  // After growth the next save adds a step; the order is kept.
  rec()->sif_hist_saved = 0;
  ASSERT_EQ(set(5, 20.0f), 1);
  ASSERT_EQ(save(), 1);
  EXPECT_EQ(rec()->fatig_step_num, 3);
  s = steps();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].Ki[0], 7.0f);
  EXPECT_EQ(s[0].n_pts, 4);
  EXPECT_EQ(s[1].Ki[4], 24.0f);
  EXPECT_EQ(s[1].n_pts, 5);
}

TEST_F(CrkHistory, SaveWithoutFactorsIsRefused) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(save(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "SaveSIFHistory: compute K's for all crack fronts\n");
  EXPECT_EQ(rec()->fatig_step_num, 1);
  EXPECT_EQ(rec()->sif_hist_saved, 0);
}

TEST_F(CrkHistory, StoredTriplesAndTheirLimits) {
  EXPECT_EQ(OdcSendMsg(c.crack, "sifsAvail", 0), 0);
  int count = 0;
  float* ki = nullptr;
  EXPECT_EQ(OdcSendMsg(c.crack, "returnSifs", 0, OdcPtrArg(&count), OdcPtrArg(&ki)), 0);
  ASSERT_EQ(set(4, 1.0f), 1);
  EXPECT_EQ(OdcSendMsg(c.crack, "sifsAvail", 0), 1);
  ASSERT_EQ(OdcSendMsg(c.crack, "returnSifs", 0, OdcPtrArg(&count), OdcPtrArg(&ki)), 1);
  EXPECT_EQ(count, 4);
  // The front's own array, not a copy.
  EXPECT_EQ(ki, rec()->sif_resp[0].ki);
  EXPECT_EQ(ki[2], 3.0f);
  // Nodes: the front has one point per mesh node; more triples than that
  // are refused, as many are taken.
  OdcSendMsg(c.crack, "setMeshCdPoints");
  std::vector<float> v(3 * 64, 5.0f);
  EXPECT_EQ(OdcSendMsg(c.crack, "setSifsAtNodes", 0, OdcPtrArg(edge()), 64, OdcPtrArg(v.data())), 0);
  const int nodes = rec()->sif_resp[0].n_sdv + 1;
  ASSERT_GE(nodes, 2);
  ASSERT_LT(nodes, 64);
  EXPECT_EQ(OdcSendMsg(c.crack, "setSifsAtNodes", 0, OdcPtrArg(edge()), nodes, OdcPtrArg(v.data())), 1);
  EXPECT_EQ(rec()->sif_resp[0].kiii[nodes - 1], 5.0f);
  EXPECT_EQ(rec()->sif_resp[0].sif_avail, CrkTrue);
  // A front of no subdivisions takes no triples.
  EXPECT_EQ(set(1, 1.0f), 0);
}

TEST_F(CrkHistory, PrintedFactorsAndBases) {
  ASSERT_EQ(set(4, 1.0f), 1);
  // The front runs from z = 1 to z = 0; the basis of every point is the
  // same (the positions are index over n_sdv).
  const std::string basis =
      "0.000000\t1.000000\t0.000000\t\t-1.000000\t0.000000\t0.000000\t\t-0.000000\t-0.000000\t1.000000\n";
  EXPECT_EQ(print(),
            "Normalized Position\tK_I\t\tK_II\t\tK_III\t\tXPos\t\tYPos\t\tZPos\n"
            "             0\t             1\t            10\t           100\t\t0.500000\t0.500000\t1.000000\n"
            "      0.333333\t             2\t            20\t           200\t\t0.500000\t0.500000\t0.666667\n"
            "      0.666667\t             3\t            30\t           300\t\t0.500000\t0.500000\t0.333333\n"
            "             1\t             4\t            40\t           400\t\t0.500000\t0.500000\t0.000000\n"
            "Local Basis:\n" +
                basis + basis + basis + basis);
}

TEST_F(CrkHistory, OnePointFrontPrintsPositionZero) {
  AllocSifResp(c.crack, 0, 1);
  SifResp& r = rec()->sif_resp[0];
  ASSERT_NE(r.ki, nullptr);
  r.n_sdv = 0;
  r.ki[0] = 2.5f;
  r.pt_list[0] = GeoPoint{1, 2, 3};
  r.sif_avail = CrkTrue;
  const std::string got = print();
  EXPECT_NE(got.find("\n             0\t           2.5\t             0\t             0\t\t1.000000\t2.000000\t3.000000\n"),
            std::string::npos)
      << got;
}

TEST_F(CrkHistory, ComputedHistoryKeepsTheOptions) {
  DgbCrkOpt& o = *rec()->crk_options;
  o = DgbCrkOpt{1, 7, 1, 1, 1, 1, 2};
  const DgbCrkOpt before = o;
  ASSERT_EQ(OdcSendMsg(c.crack, "computeSIFHistory"), 1);
  EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0);
  // 24 subdivisions at geometry points, saved as one step.
  EXPECT_EQ(rec()->sif_resp[0].n_sdv, 24);
  EXPECT_EQ(rec()->fatig_step_num, 2);
  EXPECT_EQ(steps()[0].n_pts, 25);
}

TEST_F(CrkHistory, OptionsDialogDecidesGetSifs) {
  DgbCrkOpt& o = *rec()->crk_options;
  o.n_sdv = 6;
  const int shown = DgbCrkSIFOptCount();
  DgbSetCrkSIFOptAnswer(0, nullptr);
  EXPECT_EQ(OdcSendMsg(c.crack, "getSifs", OdcPtrArg(edge())), 0);
  EXPECT_EQ(DgbCrkSIFOptCount(), shown + 1);
  EXPECT_EQ(rec()->sif_resp[0].sif_avail, CrkFalse);
  DgbCrkOpt answer{0, 9, 0, 0, 0, 0, 0};
  DgbSetCrkSIFOptAnswer(1, &answer);
  EXPECT_EQ(OdcSendMsg(c.crack, "getSifs", OdcPtrArg(edge())), 1);
  EXPECT_EQ(rec()->sif_resp[0].n_sdv, 9);
  EXPECT_EQ(rec()->sif_resp[0].sif_avail, CrkTrue);
  // The automatic path copies the caller's options.
  DgbCrkOpt automatic{0, 5, 0, 0, 0, 0, 0};
  EXPECT_EQ(OdcSendMsg(c.crack, "getSifsAuto", OdcPtrArg(edge()), OdcPtrArg(&automatic)), 1);
  EXPECT_EQ(rec()->crk_options->n_sdv, 5);
  EXPECT_EQ(rec()->sif_resp[0].n_sdv, 5);
  // An edge on no front.
  EXPECT_EQ(OdcSendMsg(c.crack, "getSifs", 0), 0);
}

TEST_F(CrkHistory, DisplayNeedsFactors) {
  const int shown = DgbMessageCount();
  EXPECT_EQ(OdcSendMsg(c.crack, "displaySifs", OdcPtrArg(edge())), 0);
  EXPECT_EQ(DgbMessageCount(), shown + 1);
  EXPECT_STREQ(DgbMessageLastText(), " No SIF's computed for selected crack front. ");
  ASSERT_EQ(set(4, 1.0f), 1);
  EXPECT_EQ(OdcSendMsg(c.crack, "displaySifs", OdcPtrArg(edge())), 1);
}

}  // namespace
