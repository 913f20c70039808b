// Shell-crack growth: the predicted point from the property dialog, the
// increment display, extension across the plate's faces, growth along a
// picked path and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "CrkObj/crk_shell.h"
#include "Dgb/dgb_shellcrk.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gsw/gsw_display.h"
#include "Red/red_addcrk.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"
#include "support/shell_cracks.h"

namespace {

class ShellCrkGrowth : public kt::ShellCrkTest {
 protected:
  // The next property dialog accepts with this angle and increment.
  static void answer(float angle, float inc) {
    DgbShellCrkProp edit{};
    edit.prop_angle = angle;
    edit.crack_inc = inc;
    edit.rc = 0.01f;
    edit.KIc1 = edit.KIc2 = 1.0f;
    DgbSetShellCrkAnswer(1, 0, &edit);
  }
  static float length(OdcObject crk) {
    float l = 0;
    OdcSendMsg(crk, "crackLength", OdcPtrArg(&l));
    return l;
  }
};

TEST_F(ShellCrkGrowth, PredictedPointFromTheDialog) {
  const kt::ShellPlate s = kt::shell_plate();
  const OdcObject crk = kt::shell_crack(s, 1, 2, 1);
  ASSERT_NE(crk, 0u);
  Vertex* tip = crk_shell(crk)->end_vt[1];
  // Without stored factors the dialog opens at angle 0 with increment 1.
  DgbSetShellCrkAnswer(1, 0, nullptr);
  float P[3];
  const int shown = DgbShellCrkCount();
  ASSERT_EQ(ProjPt(crk, tip, P), 1);
  EXPECT_EQ(DgbShellCrkCount(), shown + 1);
  EXPECT_EQ(DgbShellCrkLastShown()->prop_angle, 0.0f);
  EXPECT_EQ(DgbShellCrkLastShown()->crack_inc, 1.0f);
  EXPECT_EQ(DgbShellCrkLastShown()->nexp, 2.0f);
  EXPECT_NEAR(P[0], 3.0f, 1e-5);
  EXPECT_NEAR(P[1], 1.0f, 1e-5);
  // With factors the dialog opens at the kink angle; the edited angle turns
  // the step about the normal, and rc, KIc1, KIc2 are kept for the tip.
  const float k[4] = {1, 1, 0, 0};
  OdcSendMsg(crk, "setSif", 1, OdcPtrArg(k));
  crk_shell(crk)->frac_par[1][SCP_RC] = 0.01f;
  crk_shell(crk)->frac_par[1][SCP_KIC1] = crk_shell(crk)->frac_par[1][SCP_KIC2] = 1.0f;
  DgbShellCrkProp edit{};
  edit.prop_angle = 90.0f;
  edit.crack_inc = 0.5f;
  edit.rc = 0.02f;
  edit.KIc1 = 3.0f;
  edit.KIc2 = 4.0f;
  DgbSetShellCrkAnswer(1, 0, &edit);
  const std::string out = printed([&] { ASSERT_EQ(ProjPt(crk, tip, P), 1); });
  EXPECT_NEAR(DgbShellCrkLastShown()->prop_angle, -53.13f, 0.1f);
  EXPECT_NEAR(P[0], 2.0f, 1e-5);
  EXPECT_NEAR(P[1], 1.5f, 1e-5);
  EXPECT_EQ(crk_shell(crk)->frac_par[1][SCP_RC], 0.02f);
  EXPECT_EQ(crk_shell(crk)->frac_par[1][SCP_KIC1], 3.0f);
  EXPECT_EQ(crk_shell(crk)->frac_par[1][SCP_KIC2], 4.0f);
  EXPECT_NE(out.find("Prop Angle = 90 \n"), std::string::npos) << out;
  EXPECT_NE(out.find("Crack Tip Locations 2  1  0\n"), std::string::npos) << out;
  // Cancel changes nothing.
  DgbSetShellCrkAnswer(0, 0, &edit);
  crk_shell(crk)->frac_par[1][SCP_RC] = 0.5f;
  EXPECT_EQ(ProjPt(crk, tip, P), 0);
  EXPECT_EQ(crk_shell(crk)->frac_par[1][SCP_RC], 0.5f);
  // A vertex that is neither end asks nothing and writes nothing.
  const int before = DgbShellCrkCount();
  EXPECT_EQ(ProjPt(crk, s.p.point[0][0], P), 0);
  EXPECT_EQ(DgbShellCrkCount(), before);
}

TEST_F(ShellCrkGrowth, IncrementShownInItsSegment) {
  gt::DisplayScope display;
  const kt::ShellPlate s = kt::shell_plate();
  const OdcObject crk = kt::shell_crack(s, 1, 2, 1);
  ASSERT_NE(crk, 0u);
  Vertex* tip = crk_shell(crk)->end_vt[1];
  const size_t segments = gt::SegmentCount();
  void* first = nullptr;
  for (int round = 0; round < 2; ++round) {
    answer(0.0f, 0.25f);
    EXPECT_EQ(OdcSendMsg(crk, "showGrowthInc", OdcPtrArg(tip)), 1);
    auto seg = static_cast<TdgSegment>(crk_shell(crk)->seg_inc);
    ASSERT_NE(seg, nullptr);
    if (round == 0) first = seg;
    EXPECT_EQ(static_cast<void*>(seg), first);  // a second showing reuses it
    EXPECT_EQ(gt::SegmentCount(), segments + 1);
    EXPECT_TRUE(gt::SegIsOn(seg));
    // The tip system (axes 0.8 of the tip metric long from the tip at
    // (2, 1, 0): e1 green, e2 blue, e3 red), then the growth vector yellow.
    const std::vector<gt::Drawn> lines = gt::SegVectors(seg);
    ASSERT_EQ(lines.size(), 4u);
    const float colours[4][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 1, 0}};
    for (size_t k = 0; k < 4; ++k) {
      ASSERT_EQ(lines[k].pts.size(), 2u) << k;
      EXPECT_FLOAT_EQ(lines[k].pts[0].x, 2.0f) << k;
      EXPECT_FLOAT_EQ(lines[k].pts[0].y, 1.0f) << k;
      for (int c = 0; c < 3; ++c) EXPECT_EQ(lines[k].rgb[c], colours[k][c]) << k;
    }
    EXPECT_FLOAT_EQ(lines[0].pts[1].x, 2.8f);
    EXPECT_FLOAT_EQ(lines[3].pts[1].x, 2.25f);
    EXPECT_FLOAT_EQ(lines[3].pts[1].y, 1.0f);
  }
  DgbSetShellCrkAnswer(0, 0, nullptr);
  EXPECT_EQ(OdcSendMsg(crk, "showGrowthInc", OdcPtrArg(tip)), 0);
  OdcSendMsg(crk, "free");
  EXPECT_EQ(gt::SegmentCount(), segments);
}

TEST_F(ShellCrkGrowth, ExtendWithinTheTipFaces) {
  for (float scale : {1.0f, 1000.0f}) {
    SCOPED_TRACE(scale);
    kt::geo_clear();
    kt::geo_init();
    const kt::ShellPlate s = kt::shell_plate(1e7f, 0.3f, 0.1f, 1, scale);
    const OdcObject crk = kt::shell_crack(s, 1, 2, 1);
    ASSERT_NE(crk, 0u);
    ShellCrkRec* r = crk_shell(crk);
    const float k[4] = {1, 0, 0, 0};
    OdcSendMsg(crk, "setSif", 0, OdcPtrArg(k));
    OdcSendMsg(crk, "setSif", 1, OdcPtrArg(k));
    const std::vector<kt::RedCounts> before = kt::red_all_counts();
    answer(30.0f, 0.5f * scale);
    std::string out;
    out = printed([&] { EXPECT_EQ(OdcSendMsg(crk, "extend", OdcPtrArg(r->end_vt[1])), 1); });
    EXPECT_NE(out.find("ShellCrk.Extend():  The crack was grown by surface distance of "),
              std::string::npos)
        << out;
    EXPECT_NEAR(length(crk), 1.5f * scale, 0.015f * scale);
    // One new edge and its mate on GEO.
    EXPECT_EQ(kt::red_counts(0).edges, before[0].edges + 2);
    EXPECT_NE(r->is_tip[1], 0);
    const GeoPoint at = kt::red_xyz(r->end_vt[1]);
    EXPECT_NEAR(at.x, (2.0f + 0.5f * std::cos(M_PI / 6)) * scale, 1e-3 * scale);
    EXPECT_NEAR(at.y, (1.0f + 0.5f * std::sin(M_PI / 6)) * scale, 1e-3 * scale);
    EXPECT_EQ(r->par_exists[1], 0);
    EXPECT_EQ(r->frac_par[1][0], 0.0f);
    EXPECT_EQ(r->par_exists[0], 1);
    EXPECT_EQ(OdcSendMsg(crk, "numTips"), 2);
    OdcSendMsg(crk, "free");
  }
}

TEST_F(ShellCrkGrowth, ExtendAcrossFacesToTheFreeEdge) {
  const kt::ShellPlate s = kt::shell_plate();
  const OdcObject crk = kt::shell_crack(s, 1, 2, 1);
  ASSERT_NE(crk, 0u);
  ShellCrkRec* r = crk_shell(crk);
  // From (2, 1) at -20 degrees by 2: out of the plate through x = 3.
  answer(-20.0f, 2.0f);
  EXPECT_EQ(OdcSendMsg(crk, "extend", OdcPtrArg(r->end_vt[1])), 1);
  EXPECT_EQ(r->is_tip[1], 0);
  EXPECT_EQ(OdcSendMsg(crk, "numTips"), 1);
  const GeoPoint at = kt::red_xyz(r->end_vt[1]);
  EXPECT_NEAR(at.x, 3.0f, 1e-3);
  EXPECT_NEAR(at.y, 1.0f - std::tan(20.0 * M_PI / 180.0), 2e-2);
  red_setmodel(GEO_MODEL);
  EXPECT_EQ(sas_GetDSvt(r->end_vt[1]), sMain);
}

TEST_F(ShellCrkGrowth, ExtendStopsAtFaceBoundariesAndGoesOn) {
  const kt::ShellPlate s = kt::shell_plate();
  const OdcObject crk = kt::shell_crack(s, 1, 2, 1);
  ASSERT_NE(crk, 0u);
  ShellCrkRec* r = crk_shell(crk);
  // From (2, 1) at 60 degrees by 1.6: across y = 2 into the next face.
  answer(60.0f, 1.6f);
  const int edges = kt::red_counts(0).edges;
  EXPECT_EQ(OdcSendMsg(crk, "extend", OdcPtrArg(r->end_vt[1])), 1);
  EXPECT_GE(kt::red_counts(0).edges, edges + 4);  // two steps, two sides
  EXPECT_NE(r->is_tip[1], 0);
  const GeoPoint at = kt::red_xyz(r->end_vt[1]);
  EXPECT_NEAR(at.x, 2.0f + 1.6f * 0.5f, 2e-2);
  EXPECT_NEAR(at.y, 1.0f + 1.6f * std::sin(M_PI / 3), 2e-2);
  EXPECT_NEAR(length(crk), 2.6f, 0.03f);
  // The first step ended on the boundary between the faces.
  std::vector<ShellBdryEntry> path;
  red_setmodel(GEO_MODEL);
  FillBdryLST(r->end_vt[0], &path);
  ASSERT_EQ(path.size(), 4u);
  EXPECT_NEAR(kt::red_xyz(path[2].vertex).y, 2.0f, 1e-4);
}

TEST_F(ShellCrkGrowth, FailedStepKeepsItsEdgesAndTheOldEnds) {
  const kt::ShellPlate s = kt::shell_plate();
  const OdcObject crk = kt::shell_crack(s, 1, 2, 1);
  ASSERT_NE(crk, 0u);
  ShellCrkRec* r = crk_shell(crk);
  Vertex* tip = r->end_vt[1];
  // The target lies within the face tolerance of the edge the first step
  // ends on: the second edge would run along that edge and is refused.
  answer(60.0f, 1.2f);
  const int edges = kt::red_counts(0).edges;
  EXPECT_EQ(OdcSendMsg(crk, "extend", OdcPtrArg(tip)), 0);
  EXPECT_GE(kt::red_counts(0).edges, edges + 2);  // the first step stays
  EXPECT_EQ(r->end_vt[1], tip);
  // The crack still writes and reads back.
  FILE* fp = std::tmpfile();
  ASSERT_EQ(OdcSendMsg(crk, "write", OdcPtrArg(fp), 0), 1);
  std::rewind(fp);
  int ok = 0;
  auto back = static_cast<OdcObject>(
      OdcSendFactoryMsg(&ShellCrkClassRec, "read", OdcPtrArg(fp), 0, OdcPtrArg(&ok)));
  std::fclose(fp);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(crk_shell(back)->end_vt[1], tip);
  OdcFreeObject(back);
}

TEST_F(ShellCrkGrowth, GrowAlongAPickedPathFromEndOne) {
  const kt::ShellPlate s = kt::shell_plate();
  const OdcObject crk = kt::shell_crack(s, 0, 1, 1);  // boundary (0,1) .. tip (1,1)
  ASSERT_NE(crk, 0u);
  ShellCrkRec* r = crk_shell(crk);
  ASSERT_EQ(r->is_tip[0], 0);
  ASSERT_NE(r->is_tip[1], 0);
  const float k[4] = {1, 2, 3, 4};
  OdcSendMsg(crk, "setSif", 0, OdcPtrArg(k));
  OdcSendMsg(crk, "setSif", 1, OdcPtrArg(k));
  red_setmodel(GEO_MODEL);
  Edge* path[1] = {kt::crk_plate_edge(s.p, 1, 1, 2, 1)};
  ASSERT_NE(path[0], nullptr);
  Face* below[1] = {s.p.cell[1][0]};
  ShellCrkDsc d{1, path, 1, below, s.p.point[1][1], s.p.point[2][1]};
  EXPECT_EQ(OdcSendMsg(crk, "grow", OdcPtrArg(&d)), 1);
  EXPECT_EQ(r->end_vt[1], s.p.point[2][1]);
  EXPECT_NE(r->is_tip[1], 0);
  EXPECT_EQ(r->par_exists[1], 0);
  EXPECT_EQ(r->par_exists[0], 1);
  EXPECT_FLOAT_EQ(length(crk), 2.0f);
  // A path from a vertex that is no end of the crack is refused.
  red_setmodel(GEO_MODEL);
  Edge* other[1] = {kt::crk_plate_edge(s.p, 1, 2, 2, 2)};
  Face* below2[1] = {s.p.cell[1][1]};
  ShellCrkDsc d2{1, other, 1, below2, s.p.point[1][2], s.p.point[2][2]};
  EXPECT_EQ(OdcSendMsg(crk, "grow", OdcPtrArg(&d2)), 0);
  EXPECT_EQ(r->end_vt[1], s.p.point[2][1]);
}

TEST_F(ShellCrkGrowth, MergeRefusals) {
  const kt::ShellPlate s = kt::shell_plate();
  const OdcObject a = kt::shell_crack(s, 0, 1, 1);  // boundary .. tip
  const OdcObject b = kt::shell_crack(s, 2, 3, 2);  // tip .. boundary
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  ShellCrkRec* ra = crk_shell(a);
  ShellCrkRec* rb = crk_shell(b);
  // Not an end, a boundary end of this crack, a boundary end of the other.
  EXPECT_EQ(OdcSendMsg(a, "merge", b, OdcPtrArg(s.p.point[3][3]), OdcPtrArg(rb->end_vt[0])), 0);
  EXPECT_EQ(OdcSendMsg(a, "merge", b, OdcPtrArg(ra->end_vt[0]), OdcPtrArg(rb->end_vt[0])), 0);
  EXPECT_EQ(OdcSendMsg(a, "merge", b, OdcPtrArg(ra->end_vt[1]), OdcPtrArg(rb->end_vt[1])), 0);
  int n = 0;
  gas_GetNumCRKs(&n);
  EXPECT_EQ(n, 2);
}


// Two cracks along y = 1 whose tips were joined by tearing the edge between
// them: the merge takes the other crack's far end and its edges, frees the
// other crack and leaves one crack from boundary to boundary, without
// stored factors at the merged end.
TEST_F(ShellCrkGrowth, MergeJoinsTwoCracksWhoseTipsMeet) {
  const kt::ShellPlate s = kt::shell_plate();
  const OdcObject a = kt::shell_crack(s, 0, 1, 1);  // boundary (0,1) .. tip (1,1)
  const OdcObject b = kt::shell_crack(s, 2, 3, 1);  // tip (2,1) .. boundary (3,1)
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  ShellCrkRec* ra = crk_shell(a);
  ASSERT_NE(ra->is_tip[1], 0);
  ASSERT_NE(crk_shell(b)->is_tip[0], 0);
  const float k[4] = {1, 2, 3, 4};
  OdcSendMsg(a, "setSif", 0, OdcPtrArg(k));
  OdcSendMsg(a, "setSif", 1, OdcPtrArg(k));
  Vertex* v = ra->end_vt[1];
  Vertex* w = crk_shell(b)->end_vt[0];
  Vertex* far = crk_shell(b)->end_vt[1];
  red_setmodel(GEO_MODEL);
  Edge* between[1] = {kt::crk_plate_edge(s.p, 1, 1, 2, 1)};
  ASSERT_NE(between[0], nullptr);
  Face* below[1] = {s.p.cell[1][0]};
  OdcBool f0 = 0, f1 = 0;
  ASSERT_EQ(red_ncl_shellcrk(a, 1, between, 1, below, v, w, &f0, &f1), 1);
  ASSERT_EQ(OdcSendMsg(a, "merge", b, OdcPtrArg(v), OdcPtrArg(w)), 1);
  int n = 0;
  gas_GetNumCRKs(&n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(ra->end_vt[1], far);
  EXPECT_EQ(ra->is_tip[1], 0);
  EXPECT_EQ(ra->par_exists[1], 0);
  EXPECT_EQ(ra->par_exists[0], 1);
  EXPECT_EQ(OdcSendMsg(a, "numTips"), 0);
  EXPECT_FLOAT_EQ(length(a), 3.0f);
  // The main-side edges of the row, one per unit, all belong to the merged
  // crack.
  red_setmodel(GEO_MODEL);
  int on_row = 0;
  for (Edge* x : kt::red_level_edges(0)) {
    Vertex* p = nullptr;
    Vertex* q = nullptr;
    red_g_ve(x, &p, &q);
    if (std::fabs(kt::red_xyz(p).y - 1.0f) > 1e-5f || std::fabs(kt::red_xyz(q).y - 1.0f) > 1e-5f ||
        sas_GetDSedge(x) != sMain)
      continue;
    ++on_row;
    OdcObject owner = 0;
    sas_GetCrkGeoEdge(x, &owner);
    EXPECT_EQ(owner, a);
  }
  EXPECT_EQ(on_row, 3);
}

}  // namespace
