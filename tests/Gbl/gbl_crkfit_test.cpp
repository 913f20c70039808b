// The front-fit dialog's "Calculate" and "Save" buttons reach the fit of
// the shown crack front once the program has started: Calculate draws the
// new and the fitted points, Save writes the fitted points to a ".fit" file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Att/cs_mp.h"
#include "CrkObj/crk_crack.h"
#include "Dgb/dgb_crkgrow.h"
#include "Dgb/dgb_hook.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_crkfit.h"
#include "Gsw/gsw_hilite.h"
#include "Red/red.h"
#include "Sas/sas.h"
#include "Sas/sas_msg.h"
#include "Ugn/ugn_filebox.h"
#include "support/crack_blocks_ait.h"
#include "support/echo_state.h"
#include "support/stags_models.h"
#include "support/tmpdir.h"

namespace {

// The corner crack of the unit block with new front points on a quarter
// circle of radius 0.4 about the block edge y = 1, z = 0 in the plane
// x = 0.75, shown for fitting.
class GblCrkFit : public ::testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_program_init();
    DgbAnswerClear();
    UgnClearFileBoxNames();
    corner = kt::crk_corner_block();
    ASSERT_TRUE(corner.ok);
    ThreeDCrkRec* c = crk_3d(corner.crack);
    ASSERT_NE(c, nullptr);
    lstPtr x = nullptr;
    lstRETRIEVE(c->fronts[0].elst, lstNUM(c->fronts[0].elst, 1), &x);
    edge = *static_cast<Edge**>(x);
    ASSERT_NE(edge, nullptr);
    c->crk_options->n_sdv = 12;
    int count = 0;
    ASSERT_EQ(OdcSendMsg(corner.crack, "fillCrackFrontPoints", 0, OdcPtrArg(&count), 0, 0), 1);
    ASSERT_GT(count, 2);
    if (c->tolerance <= 0.0f) OdcSendMsg(corner.crack, "setCrackTolerance");
    const double t0 = 0.06, t1 = std::acos(-1.0) / 2 - 0.06;
    for (int i = 0; i < count; ++i) {
      const double t = t0 + (t1 - t0) * i / (count - 1);
      fresh.insert(fresh.end(), {0.75f, float(1 - 0.4 * std::cos(t)), float(0.4 * std::sin(t))});
    }
    float ext = 0.1f;
    ASSERT_NE(OdcSendMsg(corner.crack, "setNewFrtPts", OdcPtrArg(edge), OdcPtrArg(&ext),
                         OdcPtrArg(fresh.data())),
              0);
    crk_show_obj = corner.crack;
    crk_show_edge = edge;
    poly.poly_type = 0;
    poly.fixed_order = 3;
    poly.use_fit = 1;
    poly.user_poly.num_points = count;
  }
  void TearDown() override {
    crk_show_obj = 0;
    crk_show_edge = nullptr;
    EXPECT_EQ(DgbAnswersLeft(), 0) << "answers not taken";
    DgbAnswerClear();
    UgnClearFileBoxNames();
    kt::crk_program_clear();
    err_reset();
  }
  // What the crack's own fit gives for the record.
  std::vector<float> fit_of(DgbPoly p) {
    std::vector<float> out(fresh.size(), 0.0f);
    EXPECT_EQ(OdcSendMsg(corner.crack, "showNewFront_Helper", OdcPtrArg(edge), OdcPtrArg(&p),
                         OdcPtrArg(out.data())),
              1);
    return out;
  }
  kt::CrkBlockCrack corner;
  Edge* edge = nullptr;
  std::vector<float> fresh;
  DgbPoly poly{};
  kt::TempDir dir;
};

// The program's start-up makes them the dialog's buttons: Calculate draws
// the new points, Save writes the fit of the values entered just before.
TEST_F(GblCrkFit, DialogButtonsReachTheFit) {
  const std::string path = dir.file("front.fit");
  DgbAnswerButton("Calculate");
  DgbAnswerItem(3, "2");
  UgnSetFileBoxName(path.c_str());
  DgbAnswerButton("Save");
  DgbAnswerButton("Cancel");
  EXPECT_EQ(DgbBlockingPoly(&poly), 0);
  // Calculate drew the new front points.
  ASSERT_EQ(gsw_hilite_pts_count(), static_cast<int>(fresh.size() / 3));
  for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(gsw_hilite_pts_last()[i], fresh[i]) << i;
  EXPECT_STREQ(UgnFileBoxLastDefault(), ".fit");
  // Save wrote the fit of order 2: one line a point between the markers.
  DgbPoly order2 = poly;
  order2.fixed_order = 2;
  const std::vector<float> fit = fit_of(order2);
  const std::vector<std::string> lines = kt::stags_lines(kt::read_file(path));
  const size_t n = fresh.size() / 3;
  ASSERT_EQ(lines.size(), n + 3);
  EXPECT_EQ(lines[0], "-1 FITCOORD");
  EXPECT_EQ(lines[1], "# Coordinates of Fitted Crack Front Points");
  EXPECT_EQ(lines.back(), "-1 END");
  for (size_t i = 0; i < n; ++i) {
    char want[128];
    std::snprintf(want, sizeof want, "  %f\t%f\t%f", double(fit[3 * i]), double(fit[3 * i + 1]),
                  double(fit[3 * i + 2]));
    EXPECT_EQ(lines[2 + i], want) << i;
  }
  // The fitted ends lie on the block's faces z = 0 and y = 1.
  const float tol = crk_3d(corner.crack)->tolerance;
  EXPECT_NEAR(fit[2], 0.0f, tol);
  EXPECT_NEAR(fit[3 * (n - 1) + 1], 1.0f, tol);
}

// Save writes nothing without a shown front, when the file box is
// cancelled or when the file cannot be opened.
TEST_F(GblCrkFit, SaveRefusals) {
  const std::string good = dir.file("kept.fit");
  const std::string bad = dir.file("no_such_dir/x.fit");
  struct Case {
    bool shown;
    const char* name;  // the file box's answer; null: cancelled
    const char* echo;  // expected on the console echo
  } cases[] = {
      {false, good.c_str(), ""},
      {true, nullptr, ""},
      {true, bad.c_str(), "Error opening file "},
  };
  for (const Case& c : cases) {
    crk_show_obj = c.shown ? corner.crack : 0;
    UgnClearFileBoxNames();
    UgnSetFileBoxName(c.name);
    int ok = -1;
    const std::string out = kt::echoed([&] { ok = gbl_save_crk_front_helper(&poly); });
    EXPECT_EQ(ok, 0) << c.shown;
    if (*c.echo) {
      EXPECT_NE(out.find(c.echo), std::string::npos) << out;
    }
    EXPECT_EQ(std::fopen(good.c_str(), "r"), nullptr);
  }
  UgnClearFileBoxNames();
  crk_show_obj = corner.crack;
  // Calculate needs a shown front and a fit it can hold.
  EXPECT_EQ(gbl_prg_crk_front_helper(nullptr), 0);
  DgbPoly too_high = poly;
  too_high.fixed_order = 7;
  EXPECT_EQ(gbl_prg_crk_front_helper(&too_high), 0);
  EXPECT_EQ(gbl_prg_crk_front_helper(&poly), 1);
}

TEST(GblFitFile, LayoutOfThreePoints) {
  kt::TempDir dir;
  const std::string path = dir.file("three.fit");
  std::FILE* fp = std::fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  const float pts[9] = {0, 0.5f, 1, 1.25f, -2, 3, 4, 5, 6.5f};
  EXPECT_EQ(gbl_write_fit_file(fp, 3, pts), 1);
  std::fclose(fp);
  EXPECT_EQ(kt::read_file(path),
            "-1 FITCOORD\n# Coordinates of Fitted Crack Front Points\n"
            "  0.000000\t0.500000\t1.000000\n  1.250000\t-2.000000\t3.000000\n"
            "  4.000000\t5.000000\t6.500000\n-1 END\n");
}

}  // namespace
