// Flaw insertion into a 10 x 10 x 10 block: the crack object made, its
// fronts and tips, the insertion tolerance, and failures at each step.
#include <cmath>
#include <string>
#include <vector>

#include "CrkObj/crk_flawfile.h"
#include "CrkObj/crk_nucleate.h"
#include "Gas/gas.h"
#include "Gbl/gbl_newgeom.h"
#include "Sas/sas_fraccode.h"
#include "crk_capture.h"
#include "crk_model_testing.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/tmpdir.h"

namespace {

// The block [0, s]^3 as six plane faces through the five levels.
bool block(float s) {
  bool ok = true;
  for (std::vector<GeoPoint> f : kt::red_unit_cube_faces()) {
    for (GeoPoint& p : f) p = {p.x * s, p.y * s, p.z * s};
    ok = kt::red_plane_face(f) == 1 && ok;
  }
  return ok;
}

class FlawInsert : public CrkModelTest {
protected:
  void SetUp() override {
    CrkModelTest::SetUp();
    gbl_install_crk_hooks();
  }
  void TearDown() override {
    crk_lib_nucleate_step_hook = nullptr;
    crk_lib_ClearGlobalData();
    CrkModelTest::TearDown();
  }
  int insert(const std::string& text) {
    const std::string path = dir_.write("flaw", text);
    crk_test::MessageCapture messages;
    crk_test::EchoCapture echo;
    const int r = crk_lib_ReadFlaw(1, path.c_str());
    echo_text_ = echo.text();
    for (const std::string& m : crk_test::MessageCapture::messages()) echo_text_ += "[" + m + "]\n";
    return r;
  }
  // The cracks of the crack table.
  static std::vector<OdcObject> cracks() {
    std::vector<OdcObject> out;
    int n = 0;
    gas_GetNumCRKs(&n);
    for (int slot = 0; slot < n; slot++) {
      OdcObject c = 0;
      if (gas_GetCRK(gas_CrknumOfSlot(slot), &c)) out.push_back(c);
    }
    return out;
  }
  // The crack table writes and reads back: the crack read is valid with the
  // fronts of the one written.
  static void expect_round_trip() {
    const auto before = cracks();
    ASSERT_EQ(before.size(), 1u);
    const auto fronts = OdcSendMsg(before[0], "getNumFronts");
    const auto closed = OdcSendMsg(before[0], "closedFront", 0);
    FILE* fp = std::tmpfile();
    ASSERT_EQ(gas_WriteCRK(fp, gasFalse), gasTrue);
    std::rewind(fp);
    int vers[2] = {4, 0};
    ASSERT_EQ(gas_ReadCRK(fp, gasFalse, vers, vers), gasTrue);
    std::fclose(fp);
    const auto after = cracks();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(OdcSendMsg(after[0], "isCrackValid"), 1);
    EXPECT_EQ(OdcSendMsg(after[0], "getNumFronts"), fronts);
    EXPECT_EQ(OdcSendMsg(after[0], "closedFront", 0), closed);
  }
  std::string echo_text_;

private:
  kt::TempDir dir_;
};

bool on_block_face(Vertex* v, float s, float tol) {
  GeoPoint p{};
  red_vertex_xyz(v, &p);
  for (float c : {p.x, p.y, p.z})
    if (std::fabs(c) < tol || std::fabs(c - s) < tol) return true;
  return false;
}

TEST(FlawInsertTolerance, FollowsTheClosestControlPointsAndTheModelSize) {
  CrkLibCtrlPt pts[3] = {{0, 0, 0, 0, 0, nullptr}, {1, 0, 1, 0, 0, nullptr},
                         {2, 0, 1, 0, 0, nullptr}};  // the repeated point is not distinct
  CrkLibFlaw f{};
  f.nctrl_pts = 3;
  f.ctrl_pts = pts;
  float min_dist = 0.0f;
  EXPECT_FLOAT_EQ(crk_lib_InsertTolerance(1000.0f, &f, &min_dist), 0.5f);
  EXPECT_FLOAT_EQ(min_dist, 1.0f);
  EXPECT_FLOAT_EQ(crk_lib_InsertTolerance(10.0f, &f, &min_dist), 0.1f);
  EXPECT_FLOAT_EQ(crk_lib_InsertTolerance(1e-5f, &f, &min_dist), 0.00001f);
  EXPECT_FLOAT_EQ(min_dist, 2e-5f);  // no pair closer than twice the size
}

TEST_F(FlawInsert, NoControlPointsOrEdgesInsertNothing) {
  ASSERT_TRUE(block(10));
  const auto before = kt::red_all_counts();
  crk_lib_ClearGlobalData();
  EXPECT_EQ(crk_lib_Nucleate(), 0);
  EXPECT_EQ(insert("Translation: 1 2 3\n"), 0);
  EXPECT_EQ(kt::red_all_counts(), before);
  EXPECT_TRUE(cracks().empty());
}

TEST_F(FlawInsert, QuarterEllipseAtACornerMakesOneOpenFront) {
  ASSERT_TRUE(block(10));
  ASSERT_EQ(insert("QrtrEllipse 1 1\nTranslation: 0 0 5\n"), 1) << echo_text_;
  const auto list = cracks();
  ASSERT_EQ(list.size(), 1u);
  const OdcObject crack = list[0];
  EXPECT_STREQ(reinterpret_cast<const char*>(OdcSendMsg(crack, "nameOf")), "ThreeDCrack_0");
  EXPECT_EQ(OdcSendMsg(crack, "isCrackValid"), 1);
  EXPECT_EQ(OdcSendMsg(crack, "getNumFronts"), 1);
  EXPECT_EQ(OdcSendMsg(crack, "closedFront", 0), 0);
  Vertex* t0 = nullptr;
  Vertex* t1 = nullptr;
  OdcSendMsg(crack, "getTipVertices", 0, OdcPtrArg(&t0), OdcPtrArg(&t1));
  ASSERT_NE(t0, nullptr);
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(sas_GetDCvt(t0), vMixedBdry);
  EXPECT_EQ(sas_GetDCvt(t1), vMixedBdry);
  EXPECT_TRUE(on_block_face(t0, 10, 1e-3f));
  EXPECT_TRUE(on_block_face(t1, 10, 1e-3f));
  EXPECT_EQ(kt::red_check_invariants(), "");
  expect_round_trip();
}

TEST_F(FlawInsert, FullEllipseAtTheCentreMakesOneClosedFront) {
  ASSERT_TRUE(block(10));
  ASSERT_EQ(insert("FullEllipse 1 1\nTranslation: 5 5 5\n"), 1) << echo_text_;
  const auto list = cracks();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(OdcSendMsg(list[0], "getNumFronts"), 1);
  EXPECT_EQ(OdcSendMsg(list[0], "closedFront", 0), 1);
  EXPECT_EQ(kt::red_check_invariants(), "");
  expect_round_trip();
}

TEST_F(FlawInsert, AFailureAtAnyStepReturnsZeroAndKeepsAValidModel) {
  for (const char* step : {"interior", "vertex", "surface", "faces", "normals", "crack"}) {
    kt::crk_blocks_clear();
    kt::crk_blocks_init();
    ASSERT_TRUE(block(10));
    static std::string failing;
    failing = step;
    crk_lib_nucleate_step_hook = [](const char* s) { return failing == s ? 0 : 1; };
    EXPECT_EQ(insert("QrtrEllipse 1 1\nTranslation: 0 0 5\n"), 0) << step;
    EXPECT_TRUE(cracks().empty()) << step;
    EXPECT_EQ(kt::red_check_invariants(), "") << step;
    crk_lib_nucleate_step_hook = nullptr;
  }
}

}  // namespace
