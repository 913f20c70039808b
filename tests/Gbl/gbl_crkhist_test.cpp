// The stress-intensity history commands of the 3D fracture page on
// synthetic histories handed out by a spied crack: the mode II check, the
// largest K_I against the area, the middle point's K_I step by step, K_I
// along a path across the fronts, and the hand-over to the fatigue dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_message.h"
#include "Ftg/ftg_life.h"
#include "Ftg/ftg_state.h"
#include "Gbl/gbl_crk_spy.h"
#include "Gbl/gbl_crkpage.h"
#include "Gbl/gbl_sif_hist.h"
#include "Gsw/gsw_hilite.h"
#include "Tdg/tdg_pick.h"
#include "Ugn/ugn_plot.h"
#include "Uik/uikglobal.h"
#include "support/crack_blocks_ait.h"
#include "support/echo_state.h"

namespace {

// One step: area, points (x, y, z each) and K_I, K_II, K_III per point.
struct Step {
  float area;
  std::vector<GeoPoint> pts;
  std::vector<float> k1, k2, k3;
};

class CrkHist : public ::testing::Test {
 protected:
  void SetUp() override {
    kt::crk_program_init();
    DgbAnswerClear();
    UgnClearXYPlots();
    through = kt::crk_through_block();
    ASSERT_TRUE(through.ok);
    ASSERT_TRUE(OdcSendMsg(through.crack, "getFrontEdge", OdcPtrArg(&record.frt_edge)));
    record.crk_obj = through.crack;
    kt::CrkSpy& spy = kt::crk_spy(through.crack);
    spy.answers["getSIFHistory"] = [this](const kt::CrkArgs& a) {
      *kt::crk_ptr<FatigueData*>(a[1]) = data.empty() ? nullptr : data.data();
      *kt::crk_ptr<int>(a[2]) = static_cast<int>(data.size());
      return 1;
    };
  }
  void TearDown() override {
    kt::crk_unspy_all();
    gbl_clear_sif_hist();
    DgbAnswerClear();
    kt::crk_program_clear();
  }
  void history(std::vector<Step> s) {
    steps = std::move(s);
    data.clear();
    for (Step& st : steps) {
      const int n = static_cast<int>(st.pts.size());
      st.k2.resize(st.pts.size(), 0.0f);
      st.k3.resize(st.pts.size(), 0.0f);
      data.push_back(FatigueData{st.area, 1, n, n ? st.pts.data() : nullptr,
                                 n ? st.k1.data() : nullptr, n ? st.k2.data() : nullptr,
                                 n ? st.k3.data() : nullptr});
    }
  }
  kt::CrkBlockCrack through;
  CrkObjEdgeDsc record{0, nullptr, nullptr};
  std::vector<Step> steps;
  std::vector<FatigueData> data;
};

Step mode2_step(float k2) { return Step{1.0f, {{0, 0, 0}, {1, 0, 0}}, {10, 20}, {k2, k2}, {}}; }

TEST_F(CrkHist, ModeTwoCheckWarnsOnlyWhenTheLastMeanRises) {
  struct Case {
    std::vector<float> k2;
    bool warn;
  } cases[] = {{{1.0f, 2.0f}, true}, {{2.0f, 2.0f}, false}, {{3.0f, -1.0f}, false},
               {{5.0f}, false}};
  for (const Case& c : cases) {
    std::vector<Step> s;
    for (float k : c.k2) s.push_back(mode2_step(k));
    history(s);
    const int boxes = DgbMessageCount();
    const std::string out =
        kt::echoed([&] { EXPECT_EQ(gbl_sif_hist_SIF_error(&record), 1); });
    std::string want;
    for (size_t i = 0; i < c.k2.size(); ++i) {
      char line[160];
      std::snprintf(line, sizeof line, "Step %d: K_1_avg=%f  K_2_avg=%f  K_3_avg=%f\n",
                    static_cast<int>(i), 15.0, double(c.k2[i]), 0.0);
      want += line;
    }
    if (c.warn)
      want += "average mode II sif increasing from previous step\n"
              "Please re-examine amount of crack advance!\n";
    EXPECT_EQ(out, want);
    EXPECT_EQ(DgbMessageCount(), boxes + (c.warn ? 1 : 0));
    if (c.warn) {
      EXPECT_STREQ(DgbMessageLastText(),
                   "average mode II sif increasing from previous step\n"
                   "Please re-examine amount of crack advance!");
    }
  }
}

TEST_F(CrkHist, NoHistoryLeavesTheStoreAsItWas) {
  history({{4.0f, {{0, 0, 0}}, {3.0f}, {}, {}}});
  ASSERT_EQ(gbl_sif_hist_maxKvsArea(&record), 1);
  ASSERT_EQ(sif_hist_avail, 1);
  history({});
  EXPECT_EQ(gbl_sif_hist_maxKvsArea(&record), 0);
  EXPECT_EQ(gbl_sif_hist_SIF_error(&record), 0);
  EXPECT_EQ(sif_hist_avail, 1);
  EXPECT_EQ(sif_hist.n_pts, 1);
}

TEST_F(CrkHist, MaximumKAgainstRootAreaSkipsStepsWithoutPositiveK) {
  history({{4.0f, {{0, 0, 0}, {1, 0, 0}}, {3.0f, 5.0f}, {}, {}},
           {6.25f, {{0, 0, 0}, {1, 0, 0}}, {-1.0f, -2.0f}, {}, {}},
           {9.0f, {{0, 0, 0}}, {7.0f}, {}, {}}});
  EXPECT_EQ(gbl_sif_hist_maxKvsArea(&record), 1);
  ASSERT_EQ(sif_hist_avail, 1);
  ASSERT_EQ(sif_hist.n_pts, 2);
  EXPECT_FLOAT_EQ(sif_hist.x_a[0], 2.0f);
  EXPECT_FLOAT_EQ(sif_hist.y_K[0], 5.0f);
  EXPECT_FLOAT_EQ(sif_hist.x_a[1], 3.0f);
  EXPECT_FLOAT_EQ(sif_hist.y_K[1], 7.0f);
  ASSERT_EQ(UgnXYPlotCount(), 1);
  const UgnXYPlot* plot = UgnLastXYPlot();
  EXPECT_EQ(plot->main_title, "SIF History");
  EXPECT_EQ(plot->subtitle, "Maximum KI versus Crack Area");
  EXPECT_EQ(plot->x_label, "sqrt(crack area)");
  EXPECT_EQ(plot->y_label, "maximum KI");
  EXPECT_EQ(plot->y, (std::vector<float>{5.0f, 7.0f}));

  // The fatigue dialog receives the plotted pairs.
  EXPECT_EQ(gbl_fatig_life(), 1);
  EXPECT_EQ(global_ftg_data.current_data_avail, 1);
  ASSERT_NE(global_ftg_data.file_data, nullptr);
  ASSERT_EQ(global_ftg_data.file_data->num_pts, 2);
  EXPECT_DOUBLE_EQ(global_ftg_data.file_data->a[1], 3.0);
  EXPECT_DOUBLE_EQ(global_ftg_data.file_data->K[1], 7.0);

  // All K_I negative: no plot, the flag cleared, the dialog told so.
  history({{4.0f, {{0, 0, 0}}, {-3.0f}, {}, {}}});
  EXPECT_EQ(gbl_sif_hist_maxKvsArea(&record), 1);
  EXPECT_EQ(sif_hist_avail, 0);
  EXPECT_EQ(UgnXYPlotCount(), 1);
  gbl_fatig_life();
  EXPECT_EQ(global_ftg_data.current_data_avail, 0);
}

TEST_F(CrkHist, MiddlePointHistorySkipsEmptySteps) {
  history({{1.0f, {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, {1, 2, 3}, {}, {}},
           {1.0f, {}, {}, {}, {}},
           {1.0f, {{0, 0, 0}, {3, 1, 0}, {0, 5, 0}, {0, 6, 0}}, {4, 5, 6, 7}, {}, {}}});
  int count = -1;
  float* k = nullptr;
  float* x = nullptr;
  ASSERT_EQ(gbl_sif_hist_auto(&record, &count, &k, &x), 1);
  ASSERT_EQ(count, 2);
  EXPECT_FLOAT_EQ(k[0], 2.0f);
  EXPECT_FLOAT_EQ(x[0], 0.0f);
  EXPECT_FLOAT_EQ(k[1], 6.0f);  // index 4 / 2, not the point (3, 1, 0)
  EXPECT_FLOAT_EQ(x[1], 4.0f);
  EXPECT_EQ(sif_hist_avail, 0);
  EXPECT_EQ(sif_hist.n_pts, 0);
  history({});
  EXPECT_EQ(gbl_sif_hist_auto(&record, &count, &k, &x), 0);
  EXPECT_EQ(count, 0);
}

// The messages shown while a test of the user path runs.
std::vector<std::string>& shown() {
  static std::vector<std::string> m;
  return m;
}

// A pick line along x through (y, z) with a small aperture.
TdgPickVector along_x(float y, float z) { return TdgPickVector{{-1, y, z}, {2, y, z}, 0.01f, 0.01f}; }

// The through crack's front is the edge x = 0.5, y = 0.5 along z; its crack
// face is x = 0.5, y <= 0.5. Fronts of the history cross the path plane
// z = 0.5 at y = 0.7 and 0.9.
TEST_F(CrkHist, UserPathPicksTheFrontAndTheOriginOnTheCrackFace) {
  history({{1.0f, {{0.5f, 0.7f, 0}, {0.5f, 0.7f, 1}}, {2, 4}, {}, {}},
           {1.0f, {{0.5f, 0.9f, 0}, {0.5f, 0.9f, 1}}, {6, 6}, {}, {}}});
  UikMessageHook kept = uikglobal.gbl_message;
  uikglobal.gbl_message = [](int, const char* text) { shown().push_back(text); };
  struct Case {
    const char* what;
    TdgPickVector picks[3];
    int result;
    std::vector<float> x;  // empty: no plot
    std::string echo;
  } cases[] = {
      // The path starts on the crack face at y = 0.25.
      {"origin on the crack", {along_x(0.5f, 0.5f), along_x(0.25f, 0.5f), along_x(1.0f, 0.5f)},
       1, {0.45f, 0.65f}, ""},
      // The start pick misses the crack (face B): the advance starts at 0.
      {"no origin", {along_x(0.5f, 0.5f), along_x(0.6f, 0.5f), along_x(1.0f, 0.5f)},
       1, {0.0f, 0.2f}, ""},
      // The first pick line passes beside the front: nothing.
      {"front missed", {along_x(0.5f, 3.0f), along_x(0.25f, 0.5f), along_x(1.0f, 0.5f)},
       0, {}, "Failed to find crack front edge\n"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown().clear();
    gbl_clear_sif_hist();
    UgnClearXYPlots();
    int result = -1;
    const std::string out = kt::echoed([&] { result = gbl_sif_hist_userPath(c.picks); });
    EXPECT_EQ(result, c.result);
    // The hit test's own report of the miss comes first.
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), c.echo.size())), c.echo) << out;
    if (c.x.empty()) {
      ASSERT_FALSE(shown().empty());
      EXPECT_EQ(shown().back(), "Failed to find crack front edge");
      EXPECT_EQ(sif_hist_avail, 0);
      EXPECT_EQ(UgnXYPlotCount(), 0);
      continue;
    }
    ASSERT_EQ(sif_hist_avail, 1);
    ASSERT_EQ(sif_hist.n_pts, 2);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(sif_hist.x_a[i], c.x[size_t(i)], 1e-4f) << i;
    EXPECT_FLOAT_EQ(sif_hist.y_K[0], 3.0f);
    EXPECT_FLOAT_EQ(sif_hist.y_K[1], 6.0f);
    ASSERT_EQ(UgnXYPlotCount(), 1);
    EXPECT_EQ(UgnLastXYPlot()->subtitle, "KI versus Crack Advance");
  }
  uikglobal.gbl_message = kept;
}

// A path in the plane y = 0.5 from x = 0 to x = 1 (picks along z).
TEST(CrkHistPath, KAlongAPathCrossingTheFronts) {
  // Fronts along y at x = 0.2, 0.5 (two fronts walked as one list: the
  // segment between them also crosses) and 0.9.
  std::vector<GeoPoint> p0 = {{0.2f, 0, 0}, {0.2f, 1, 0}};
  std::vector<float> k0 = {2, 4};
  std::vector<GeoPoint> p1 = {{0.4f, 0.6f, 0}, {0.4f, 0.8f, 0}, {0.6f, 0.2f, 0}, {0.6f, 0.0f, 0}};
  std::vector<float> k1 = {1, 1, 5, 5};
  std::vector<GeoPoint> p2 = {{0.9f, 0, 0}, {0.9f, 1, 0}};
  std::vector<float> k2 = {0, 0};  // K 0: skipped
  std::vector<GeoPoint> p3 = {{1.2f, 0, 0}, {1.2f, 1, 0}};  // beyond the path
  std::vector<float> k3 = {9, 9};
  std::vector<FatigueData> steps = {{1, 1, 2, p0.data(), k0.data(), k0.data(), k0.data()},
                                    {1, 2, 4, p1.data(), k1.data(), k1.data(), k1.data()},
                                    {1, 1, 2, p2.data(), k2.data(), k2.data(), k2.data()},
                                    {1, 1, 2, p3.data(), k3.data(), k3.data(), k3.data()}};
  TdgPickVector start{{0, 0.5f, -1}, {0, 0.5f, 1}, 0, 0};
  TdgPickVector end{{1, 0.5f, -1}, {1, 0.5f, 1}, 0, 0};
  UgnClearXYPlots();
  ASSERT_EQ(gbl_sif_hist_path(steps.data(), 4, &start, &end, nullptr), 1);
  ASSERT_EQ(sif_hist_avail, 1);
  ASSERT_EQ(sif_hist.n_pts, 2);
  EXPECT_FLOAT_EQ(sif_hist.y_K[0], 3.0f);
  EXPECT_FLOAT_EQ(sif_hist.y_K[1], 3.0f);  // the segment between the fronts
  EXPECT_FLOAT_EQ(sif_hist.x_a[0], 0.0f);
  EXPECT_NEAR(sif_hist.x_a[1], 0.3f, 1e-6);
  ASSERT_EQ(UgnXYPlotCount(), 1);
  EXPECT_EQ(UgnLastXYPlot()->subtitle, "KI versus Crack Advance");
  EXPECT_EQ(UgnLastXYPlot()->x_label, "crack front advance along path");

  const GeoPoint origin{0, 0.5f, 0};
  ASSERT_EQ(gbl_sif_hist_path(steps.data(), 4, &start, &end, &origin), 1);
  EXPECT_NEAR(sif_hist.x_a[0], 0.2f, 1e-6);
  EXPECT_NEAR(sif_hist.x_a[1], 0.5f, 1e-6);

  // No crossing: no plot and an empty store.
  ASSERT_EQ(gbl_sif_hist_path(steps.data() + 3, 1, &start, &end, nullptr), 1);
  EXPECT_EQ(sif_hist_avail, 0);
  EXPECT_EQ(UgnXYPlotCount(), 2);
  gbl_clear_sif_hist();
}

}  // namespace
