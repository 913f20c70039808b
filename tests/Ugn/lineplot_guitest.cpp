// The surface line plot window over the cube under tension solved by
// cge_zam: the window the command opens, what it draws, and its "Data"
// menu driven with real events.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// X's Region would clash with the topology's: the X headers come first
// with theirs renamed.
#define Region XRegion
#include "Tdg/tdg.h"
#include "Xtk/FacCommand.h"
#include "Xtk/FacListP.h"
#include "Xtk/FacMenu.h"
#include "Xtk/FacTdgP.h"
#include "support/xinput.h"
#include "support/xt_app.h"
#undef Region

#include "Gbl/gbl_anlpage.h"
#include "Gbl/gbl_collect.h"
#include "Gbl/gbl_cube_results.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam_testing.h"
#include "Gsw/gsw_color.h"
#include "Pos/resp_codes.h"
#include "Ugn/ugn_lineplot.h"
#include "Utl/utl_echo.h"
#include "support/ait_models.h"
#include "support/tmpdir.h"

namespace {

FacTdgPart& P(Widget w) { return ((FacTdgRec*)w)->tdg; }

std::string AnalFile() {
  char name[80] = {};
  gbl_kalvcurr(GET_ANAL_FILENAME, reinterpret_cast<intptr_t>(name), 0);
  return name;
}

// The entry of a response in the boundary-element list of the "Data" menu.
int Entry(int code) {
  const posRespDesc& list = posRespLP[0];
  for (int i = 0; i < list.num_responses; ++i)
    if (list.resp_code[i] == code) return i;
  return -1;
}

class LinePlotWindow : public kt::AitTest {
 protected:
  void SetUp() override {
    batch_before_ = batch_run;
    kt::AitTest::SetUp();
    ASSERT_TRUE(kzam::solved_cube(dir_, CGE_ZAM_EXE));
    Face* front = kzam::geo_face_in_plane(1, 0.0f);
    ASSERT_NE(front, nullptr);
    // Up the face y = 0 at x = 0.5 (length 0.75), then across at z = 0.5
    // (0.25).
    pts_ = {kzam::face_point(front, 0.5f, 0, 0.0f), kzam::face_point(front, 0.5f, 0, 0.75f),
            kzam::face_point(front, 0.25f, 0, 0.5f), kzam::face_point(front, 0.5f, 0, 0.5f)};
    rem_ = new kt::RemScope;
    batch_run = 0;
    gsw_SetDefaultColors();
  }
  void TearDown() override {
    batch_run = 1;
    delete rem_;
    kt::AitTest::TearDown();
    batch_run = batch_before_;  // as the other tests of the program expect it
  }
  // Opens the window through the command.
  Widget Open() {
    gblPtCollection lines{int(pts_.size()), pts_.data()};
    const int before = UgnLinePlotRequests();
    gbl_SurfLinePlot(&lines);
    EXPECT_EQ(UgnLinePlotRequests(), before + 1);  // no layers: one window
    Widget w = UgnLastLinePlot();
    if (w) {
      EXPECT_TRUE(kt::wait_viewable(w));
    }
    return w;
  }
  // Chooses an entry of the "Data" menu's list with the pointer.
  void Choose(Widget w, int entry) {
    Widget menu = nullptr, label = nullptr;
    for (int i = 0; i < P(w).num_pulldowns; ++i)
      if (std::string(XtName(P(w).pulldown[i].label)) == "Data") {
        menu = P(w).pulldown[i].menu;
        label = P(w).pulldown[i].label;
      }
    ASSERT_NE(menu, nullptr);
    kt::click_at(label, 5, 5);
    ASSERT_TRUE(kt::wait_viewable(menu));
    Widget button = XtFacMenuGetButton(menu, 0);
    kt::click_at(button, 5, 5);
    Widget list = XtFacCommandGetPopup(button);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(kt::wait_viewable(list));
    FacListWidget l = (FacListWidget)list;
    kt::click_at(list, l->facet.i_x + 20, l->list.list_string_y[entry] - 2);
    kt::xt_drain();
  }
  static Widget DataMenu(Widget w) {
    for (int i = 0; i < P(w).num_pulldowns; ++i)
      if (std::string(XtName(P(w).pulldown[i].label)) == "Data") return P(w).pulldown[i].menu;
    return nullptr;
  }
  static std::vector<float> Curve(Widget w) {
    const float* y = (const float*)P(w).y_values;
    return std::vector<float>(y, y + P(w).num_points);
  }

  kt::TempDir dir_;
  std::vector<Map_pnt> pts_;
  kt::RemScope* rem_ = nullptr;
  int batch_before_ = 0;
};

TEST_F(LinePlotWindow, OpensWithDisplacementXAlongTheLines) {
  Widget w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(XtName(w), "Surface N_LinePlot Window");
  EXPECT_EQ(XtParent(w), toplevel);
  EXPECT_EQ(w->core.width, 800);
  EXPECT_EQ(w->core.height, 440);
  int type = 0;
  XtVaGetValues(w, "type", &type, nullptr);
  EXPECT_EQ(type, 12);
  const FacTdgPart& t = P(w);
  EXPECT_STREQ(t.label, ("Surface N_Line Plot   DISPL_X  [BEM: " + AnalFile() + "]").c_str());
  EXPECT_STREQ(t.ylabel, "Displacement in the X-direction");
  EXPECT_STREQ(t.title, "Displacement in the X-direction along surface line");
  EXPECT_STREQ(t.xlabel, "Normalized distance along line");
  ASSERT_EQ(t.num_points, 100);
  const float* x = (const float*)t.x_values;
  EXPECT_FLOAT_EQ(x[0], 0.0f);
  EXPECT_FLOAT_EQ(x[74], 0.75f);
  EXPECT_FLOAT_EQ(x[75], 0.75f);
  EXPECT_FLOAT_EQ(x[99], 1.0f);
  const std::vector<float> ux = Curve(w);
  const float s = kzam::kCubeStrain, nu = kzam::kCubeNu;
  EXPECT_NEAR(ux[10], -nu * s * 0.5f, 1e-3f * s);
  EXPECT_NEAR(ux[99], -nu * s * 0.5f, 1e-3f * s);
  EXPECT_NEAR(ux[75], -nu * s * 0.25f, 1e-3f * s);
  // The check mark on the first entry.
  Widget menu = DataMenu(w);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(XtFacMenuGetPopupChk(menu, 0, 0, 0), 1);
  EXPECT_EQ(XtFacMenuGetPopupChk(menu, 0, 1, 0), 0);

  // Drawn: the mesh edges and the lines in the drawing area (the line's
  // highlight colour among them), a curve in the plot.
  kt::xt_drain();
  Widget area = FacTdgArea(w);
  ASSERT_NE(area, nullptr);
  float rgb[3];
  ASSERT_TRUE(gsw_VectorColor(HILITE_VECTOR, rgb));
  const std::vector<kt::Rgb> px = kt::window_pixels(area);
  const kt::Rgb bg = kt::pixel_at(area, 0, 0);
  int highlight = 0, drawn = 0;
  for (const kt::Rgb& p : px) {
    if (p.r != bg.r || p.g != bg.g || p.b != bg.b) ++drawn;
    if (std::abs(p.r / 65535.0f - rgb[0]) < 0.02f && std::abs(p.g / 65535.0f - rgb[1]) < 0.02f &&
        std::abs(p.b / 65535.0f - rgb[2]) < 0.02f)
      ++highlight;
  }
  EXPECT_GT(highlight, 20);
  EXPECT_GT(drawn, highlight);
  ASSERT_NE(t.xy_plot, nullptr);
  const kt::Rgb plot_bg = kt::pixel_at(t.xy_plot, 1, 1);
  EXPECT_LT(kt::count_color(t.xy_plot, plot_bg), int(kt::window_pixels(t.xy_plot).size()));
}

TEST_F(LinePlotWindow, DataMenuSwitchesTheStoredCurves) {
  Widget w = Open();
  ASSERT_NE(w, nullptr);
  Widget menu = DataMenu(w);
  const float s = kzam::kCubeStrain;
  const std::vector<float> ux = Curve(w);

  // DISPL_Z: s z up the first line, s / 2 across at z = 0.5.
  const int uz = Entry(DISPL_Z);
  ASSERT_GT(uz, 0);
  Choose(w, uz);
  EXPECT_EQ(XtFacMenuGetPopupChk(menu, 0, uz, 0), 1);
  EXPECT_EQ(XtFacMenuGetPopupChk(menu, 0, 0, 0), 0);
  EXPECT_STREQ(P(w).title, "Displacement in the Z-direction along surface line");
  EXPECT_STREQ(P(w).ylabel, "Displacement in the Z-direction");
  EXPECT_STREQ(P(w).label, ("Surface N_Line Plot   DISPL_Z  [BEM: " + AnalFile() + "]").c_str());
  std::vector<float> curve = Curve(w);
  ASSERT_EQ(curve.size(), 100u);
  EXPECT_NEAR(curve[74], s * 0.75f, 1e-3f * s);
  EXPECT_NEAR(curve[80], s * 0.5f, 1e-3f * s);

  // The checked entry again: nothing changes.
  const void* y = P(w).y_values;
  Choose(w, uz);
  EXPECT_EQ(P(w).y_values, y);
  EXPECT_EQ(XtFacMenuGetPopupChk(menu, 0, uz, 0), 1);

  // NO_RESP moves only the check mark.
  const int none = Entry(NO_RESP);
  ASSERT_GE(none, 0);
  Choose(w, none);
  EXPECT_EQ(XtFacMenuGetPopupChk(menu, 0, none, 0), 1);
  EXPECT_EQ(XtFacMenuGetPopupChk(menu, 0, uz, 0), 0);
  EXPECT_EQ(P(w).y_values, y);
  EXPECT_STREQ(P(w).title, "Displacement in the Z-direction along surface line");

  // Z_COORD: the height of the plot points.
  const int zc = Entry(Z_COORD);
  ASSERT_GT(zc, 0);
  Choose(w, zc);
  curve = Curve(w);
  EXPECT_NEAR(curve[37], 0.75f * 37 / 74, 1e-5f);
  EXPECT_NEAR(curve[90], 0.5f, 1e-5f);

  // Once other results were read the menu is ignored.
  gbl_kalvcurr(SET_ANAL_FILENAME, reinterpret_cast<intptr_t>("other"), 0);
  y = P(w).y_values;
  Choose(w, 0);
  EXPECT_EQ(P(w).y_values, y);
  EXPECT_EQ(XtFacMenuGetPopupChk(menu, 0, zc, 0), 1);
  EXPECT_EQ(XtFacMenuGetPopupChk(menu, 0, 0, 0), 0);
  (void)ux;
}

TEST_F(LinePlotWindow, CloseGripFreesTheWindow) {
  Widget w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(P(w).close_grip, nullptr);
  kt::click_at(P(w).close_grip, 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([] { return UgnLastLinePlot() == nullptr; }));
}

}  // namespace
