// The deformation and contour window on the results of the unit cube under
// uniaxial tension solved by the solver program, and the x-y plot window:
// pulldowns, the display-control dialogs and the value dialogs driven by
// real clicks (the value dialogs by queued answers), the picture read back
// from the drawing area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// X's Region would clash with the topology's: the X headers come first
// with theirs renamed.
#define Region XRegion
#include "Tdg/tdg.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacCommand.h"
#include "Xtk/FacLevelsP.h"
#include "Xtk/FacListP.h"
#include "Xtk/FacMenu.h"
#include "Xtk/FacTdgP.h"
#include "Xtk/FacXYP.h"
#include "support/band_runs.h"
#include "support/run_program.h"
#include "support/tmpdir.h"
#include "support/xinput.h"
#include "support/xt_app.h"
#undef Region

#include "Ctr/ctr_color.h"
#include "Gas/gas.h"
#include "Dgb/dgb.h"
#include "Dgb/dgb_hook.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Gbl/gbl_zam_testing.h"
#include "Gsw/gsw_color.h"
#include "Pos/resp_codes.h"
#include "Ugn/ugn_defcon.h"
#include "Ugn/ugn_plot.h"
#include "Utl/utl_echo.h"
#include "support/ait_models.h"

namespace {

constexpr float kE = 1000.0f, kNu = 0.25f, kLoad = 10.0f;

FacTdgPart& P(Widget w) { return ((FacTdgRec*)w)->tdg; }

// Pulldowns of the window by label.
enum { kDeformation = 0, kContour = 1, kAttribute = 2 };

class DefCon : public kt::AitTest {
 protected:
  void SetUp() override {
    batch_before_ = batch_run;
    kt::AitTest::SetUp();
    rem_ = new kt::RemScope;
    batch_run = 0;
    gsw_SetDefaultColors();
    for (int b = 0; b < 10; ++b) ConSetColor(b, kt::program_band_colors()[b]);
    DgbAnswerClear();
  }
  void TearDown() override {
    DgbAnswerClear();
    delete rem_;
    kt::AitTest::TearDown();
    batch_run = batch_before_;
  }

  // The cube with symmetry planes at x, y, z = 0 and a traction kLoad on
  // z = 1, solved by the solver program and read back.
  bool SolveCube() {
    if (!kt::ait_read_cube()) return false;
    kzam::set_material(0, kE, kNu);
    for (int axis = 0; axis < 3; ++axis)
      for (Face* f : kzam::geo_faces_in_plane(axis, 0.0f)) kzam::symmetry_plane(f);
    for (Face* top : kzam::geo_faces_in_plane(2, 1.0f)) kzam::face_traction(top, 0, 0, kLoad);
    int rc = -1;
    const std::string text = kzam::write_zam(0, &rc);
    if (rc != 1) return false;
    dir_.write("cube.zam", text);
    kt::RunOptions opt;
    opt.cwd = dir_.path();
    opt.env_set = {"OPENBLAS_NUM_THREADS=1", "ZAM_NUM_THREADS=1"};
    const kt::RunResult run = kt::run_program({CGE_ZAM_EXE, "-file", "cube.zam"}, opt);
    if (run.exit_code != 0) return false;
    return gbl_input_zam_withname(dir_.file("cube").c_str()) == 1;
  }

  // Opens a window with the factor; the new window once its picture is up.
  Widget Open(float factor) {
    std::vector<Widget> before = Windows();
    UgnCreateDefConWidget(&factor);
    for (Widget w : Windows())
      if (std::find(before.begin(), before.end(), w) == before.end()) {
        if (!kt::wait_viewable(FacTdgArea(w))) return nullptr;
        kt::xt_drain();
        return w;
      }
    return nullptr;
  }
  static std::vector<Widget> Windows() {
    std::vector<Widget> out;
    CompositeWidget c = (CompositeWidget)toplevel;
    for (Cardinal i = 0; i < c->composite.num_children; ++i)
      if (std::string(XtName(c->composite.children[i])) == "defCon" &&
          !c->composite.children[i]->core.being_destroyed)
        out.push_back(c->composite.children[i]);
    return out;
  }

  // Clicks a pulldown of the window, an entry of it and, for an entry with
  // a list, the list's line.
  static void Choose(Widget w, int pulldown, int entry, int line = -1) {
    FacTdgPulldown& p = P(w).pulldown[pulldown + 1];  // after "View"
    kt::click_at(p.label, 5, 5);
    Widget button = XtFacMenuGetButton(p.menu, entry);
    ASSERT_TRUE(kt::wait_viewable(button));
    kt::click_at(button, 5, 5);
    if (line >= 0) {
      Widget list = XtFacCommandGetPopup(button);
      ASSERT_NE(list, nullptr);
      ASSERT_TRUE(kt::wait_viewable(list));
      FacListWidget l = (FacListWidget)list;
      kt::click_at(list, l->facet.i_x + 20, l->list.list_string_y[line] - 2);
    }
    kt::xt_drain();
  }
  // Opens a display-control dialog from its pulldown entry; its toggles.
  static std::vector<Widget> DialogToggles(Widget w, int pulldown, int entry, Widget* dialog) {
    Choose(w, pulldown, entry);
    *dialog = XtNameToWidget(w, "dialog");
    if (!*dialog || !kt::wait_viewable(*dialog)) return {};
    WidgetList kids;
    Cardinal n = 0;
    XtVaGetValues(FacDialogGetItemWidget(*dialog, 0), XtNchildren, &kids, XtNnumChildren, &n,
                  nullptr);
    std::vector<Widget> out(kids, kids + n);
    for (Widget k : out)
      if (!kt::wait_viewable(k)) return {};
    return out;
  }
  // Clicks a toggle until it shows the state.
  static bool ClickToggle(Widget toggle, int selected) {
    kt::click_at(toggle, 4, toggle->core.height / 2);
    return kt::xt_wait_for([&] { return FacToggleIsSelected(toggle) == selected; });
  }
  // The index of the code in the window's response list.
  static int Line(int code) {
    const posRespDesc& list = posRespDefCon[0];
    for (int i = 0; i < list.num_responses; ++i)
      if (list.resp_code[i] == code) return i;
    return -1;
  }
  static UgnDefConView State(Widget w) {
    UgnDefConView v{};
    EXPECT_EQ(UgnDefConState(w, &v), 1);
    return v;
  }
  // Keeps the picture of a widget (the drawing area, or the whole window
  // with its title, menu bar and key) as a PPM file under the name when
  // KALV_PICTURE_DIR names a folder.
  static void Keep(Widget a, const char* name) {
    std::vector<kt::Rgb8> px;
    for (const kt::Rgb& p : kt::window_pixels(a)) px.push_back({p.r >> 8, p.g >> 8, p.b >> 8});
    EXPECT_TRUE(kt::keep_picture(px, a->core.width, a->core.height, name));
  }
  static std::string Title(Widget w) { return P(w).label ? P(w).label : ""; }

  // The band whose colour has the hue of the pixel (faces are shaded, so
  // only the hue is kept), -1 for greys and other hues.
  static int BandOf(const kt::Rgb& p) {
    const double h = kt::hue_of({p.r >> 8, p.g >> 8, p.b >> 8});
    if (h < 0) return -1;
    for (int b = 0; b < 10; ++b) {
      float rgb[3];
      ConGetColor(b, rgb);
      const double hb =
          kt::hue_of({int(rgb[0] * 255 + 0.5f), int(rgb[1] * 255 + 0.5f), int(rgb[2] * 255 + 0.5f)});
      if (std::fabs(h - hb) < 6) return b;
    }
    return -1;
  }
  // Pixels of the drawing area in the band (any band: -1).
  static int BandPixels(Widget w, int band = -1) {
    int n = 0;
    for (const kt::Rgb& p : kt::window_pixels(FacTdgArea(w))) {
      const int b = BandOf(p);
      n += band < 0 ? b >= 0 : b == band;
    }
    return n;
  }
  // The band at the middle of the drawing area (the cube's top face).
  static int MiddleBand(Widget w) {
    Widget a = FacTdgArea(w);
    return BandOf(kt::pixel_at(a, a->core.width / 2, a->core.height / 2));
  }
  static int Area(Widget w) { return FacTdgArea(w)->core.width * FacTdgArea(w)->core.height; }

  // Pixels that differ from the area's background (its corner).
  static int DrawnPixels(Widget w) {
    Widget a = FacTdgArea(w);
    std::vector<kt::Rgb> px = kt::window_pixels(a);
    if (px.empty()) return -1;
    const kt::Rgb bg = px[0];
    int n = 0;
    for (const kt::Rgb& p : px) n += p.r != bg.r || p.g != bg.g || p.b != bg.b;
    return n;
  }
  // The values of the contour key beside the drawing area.
  static std::vector<float> KeyValues(Widget w) {
    std::vector<float> v;
    if (!P(w).contour) return v;
    const FacLevelsPart& k = ((FacLevelsRec*)P(w).contour)->levels;
    for (int i = 0; i < k.num_values && k.values; ++i) v.push_back(k.values[i]);
    return v;
  }

  // The results file the window names.
  std::string Results() { return dir_.file("cube.l.zamout"); }

  int batch_before_ = 0;
  kt::RemScope* rem_ = nullptr;
  kt::TempDir dir_;
};

TEST_F(DefCon, BoundaryElementWindowShowsTheMeshAndNoContoursUnderItsTitle) {
  ASSERT_TRUE(SolveCube());
  Widget w = Open(1.0f);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::string(XtName(w)), "defCon");
  // View, Deformation, Contour: no Attribute pulldown for these results.
  ASSERT_EQ(P(w).num_pulldowns, 3);
  EXPECT_STREQ(XtName(P(w).pulldown[1].label), "Deformation");
  EXPECT_STREQ(XtName(P(w).pulldown[2].label), "Contour");
  const UgnDefConView v = State(w);
  EXPECT_EQ(v.has_attribute, 0);
  const int shown[5] = {0, 1, 1, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(v.seg_on[i], shown[i]) << i;
  EXPECT_EQ(v.resp_code, -1);
  EXPECT_EQ(v.num_resp_chks, 22);
  EXPECT_EQ(v.cur_chk, 21);
  EXPECT_EQ(Title(w), "Contour   NO_RESP  [BEM: " + Results() + "]");
  Keep(FacTdgArea(w), "defcon-mesh.ppm");
  EXPECT_GT(DrawnPixels(w), 0);
  // Edges only: the faces are not filled.
  EXPECT_EQ(MiddleBand(w), -1);
  EXPECT_LT(BandPixels(w), Area(w) / 20);

  // "Display control": all five off through the dialog's toggles, then OK:
  // nothing is left drawn; on again brings the picture back.
  Widget dialog = nullptr;
  std::vector<Widget> kids = DialogToggles(w, kDeformation, 1, &dialog);
  ASSERT_EQ(kids.size(), 5u);
  for (int i : {1, 2}) {
    EXPECT_EQ(FacToggleIsSelected(kids[i]), 1) << i;
    ASSERT_TRUE(ClickToggle(kids[i], 0)) << i;
  }
  Widget ok = XtNameToWidget(dialog, "*OK");
  ASSERT_NE(ok, nullptr);
  kt::click_at(ok, 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([&] { return State(w).seg_on[2] == 0; }));
  kt::xt_drain();
  EXPECT_EQ(DrawnPixels(w), 0);
  const UgnDefConView off = State(w);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(off.seg_on[i], 0) << i;

  // The same dialog again, showing the state when opened.
  Widget again = nullptr;
  ASSERT_EQ(DialogToggles(w, kDeformation, 1, &again).size(), 5u);
  EXPECT_EQ(again, dialog);
  for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(FacToggleIsSelected(kids[i]), 0) << i;
  ASSERT_TRUE(ClickToggle(kids[4], 1));  // "Deformed Faces"
  kt::click_at(ok, 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([&] { return State(w).seg_on[4] == 1; }));
  kt::xt_drain();
  EXPECT_GT(DrawnPixels(w), 0);
}

TEST_F(DefCon, SigmaZZFillsBandsInTheAutomaticOrTheGivenRange) {
  ASSERT_TRUE(SolveCube());
  Widget w = Open(1.0f);
  ASSERT_NE(w, nullptr);
  const int szz = Line(SIGMA_ZZ);
  ASSERT_GE(szz, 0);
  Choose(w, kContour, 0, szz);
  UgnDefConView v = State(w);
  EXPECT_EQ(v.resp_code, SIGMA_ZZ);
  EXPECT_EQ(v.cur_chk, szz);
  EXPECT_EQ(v.con_shown, 1);
  EXPECT_EQ(Title(w), "Contour   SIGMA_ZZ  [BEM: " + Results() + "]");
  // The check mark moved to the chosen line.
  Widget menu = P(w).pulldown[2].menu;
  EXPECT_EQ(XtFacMenuGetPopupChk(menu, 0, szz, 0), 1);
  // The automatic range is the stress of the cube under its load; the key
  // holds values from it and the faces are in band colours.
  EXPECT_NEAR(v.resp_range[0], kLoad, 1e-2 * kLoad);
  EXPECT_NEAR(v.resp_range[1], kLoad, 1e-2 * kLoad);
  std::vector<float> key = KeyValues(w);
  ASSERT_FALSE(key.empty());
  EXPECT_NEAR(key.front(), kLoad, 1e-2 * kLoad);
  EXPECT_NEAR(key.back(), kLoad, 1e-2 * kLoad);
  kt::xt_drain();
  Keep(FacTdgArea(w), "defcon-auto.ppm");
  EXPECT_GT(BandPixels(w), Area(w) / 2);
  EXPECT_GE(MiddleBand(w), 0);

  // A range of 1 to 21: eight bands of 2.5 between two open-ended ones,
  // the load of 10 in the fifth band [8.5, 11), which fills the faces.
  DgbAnswerItem(2, "1");
  DgbAnswerItem(4, "21");
  DgbAnswerButton("Accept");
  Choose(w, kContour, 1);
  EXPECT_EQ(DgbAnswersLeft(), 0);
  v = State(w);
  EXPECT_EQ(v.use_range, 1);
  EXPECT_EQ(v.resp_range[0], 1);
  EXPECT_EQ(v.resp_range[1], 21);
  // The key shows the nine levels between the ten bands.
  key = KeyValues(w);
  ASSERT_EQ(key.size(), 9u);
  for (size_t i = 0; i < key.size(); ++i) EXPECT_NEAR(key[i], 1 + 2.5f * i, 1e-4) << i;
  kt::xt_drain();
  Keep(w, "defcon-range.ppm");  // the whole window
  EXPECT_EQ(MiddleBand(w), 4);
  EXPECT_GT(BandPixels(w, 4), Area(w) / 2);

  // "Clear range" goes back to the range of the values; a second "Clear
  // range" has nothing to clear.
  Choose(w, kContour, 2);
  v = State(w);
  EXPECT_EQ(v.use_range, 0);
  EXPECT_NEAR(v.resp_range[1], kLoad, 1e-2 * kLoad);
  EXPECT_NEAR(KeyValues(w).back(), kLoad, 1e-2 * kLoad);
  Choose(w, kContour, 2);
  EXPECT_EQ(State(w).use_range, 0);

  // A cancelled range changes nothing.
  DgbAnswerButton("Cancel");
  Choose(w, kContour, 1);
  v = State(w);
  EXPECT_EQ(v.use_range, 0);
  EXPECT_EQ(v.seg_valid, 1);

  // NO_RESP (the last line) hides the contours and names itself in the
  // title; the mesh stays.
  Choose(w, kContour, 0, v.num_resp_chks - 1);
  v = State(w);
  EXPECT_EQ(v.resp_code, -1);
  EXPECT_EQ(v.con_shown, 0);
  EXPECT_EQ(Title(w), "Contour   NO_RESP  [BEM: " + Results() + "]");
  kt::xt_drain();
  EXPECT_EQ(MiddleBand(w), -1);
  EXPECT_LT(BandPixels(w), Area(w) / 20);
  EXPECT_GT(DrawnPixels(w), 0);
}

TEST_F(DefCon, ClearedContoursComeBackWithAnotherKindNotTheSameResponse) {
  ASSERT_TRUE(SolveCube());
  Widget w = Open(1.0f);
  ASSERT_NE(w, nullptr);
  const int szz = Line(SIGMA_ZZ);
  Choose(w, kContour, 0, szz);
  kt::xt_drain();
  ASSERT_GT(BandPixels(w), Area(w) / 2);
  Choose(w, kContour, 4);  // "Clear contours"
  kt::xt_drain();
  EXPECT_LT(BandPixels(w), Area(w) / 20);
  EXPECT_EQ(State(w).seg_valid, 1);
  // The same response again: ignored.
  Choose(w, kContour, 0, szz);
  kt::xt_drain();
  EXPECT_LT(BandPixels(w), Area(w) / 20);

  // Another kind through the contour dialog (one of many, preset to the
  // window's kind; the first window of the program starts with kind 3, a
  // later one with the kind chosen last): the contours come back.
  const int kind = State(w).con_code;
  const int other = kind == 0 ? 2 : 0;
  Widget dialog = nullptr;
  std::vector<Widget> kids = DialogToggles(w, kContour, 3, &dialog);
  ASSERT_EQ(kids.size(), 4u);
  EXPECT_EQ(FacToggleIsSelected(kids[(size_t)kind]), 1);
  ASSERT_TRUE(ClickToggle(kids[(size_t)other], 1));
  kt::click_at(XtNameToWidget(dialog, "*OK"), 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([&] { return State(w).con_code == other; }));
  kt::xt_drain();
  EXPECT_EQ(State(w).con_shown, 1);
  EXPECT_GT(BandPixels(w), Area(w) / 2);

  // A second window starts with the kind chosen last.
  Widget second = Open(2.0f);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(State(second).con_code, other);
  EXPECT_EQ(State(second).magfac, 2.0f);

  // A cancelled magnification changes nothing; an accepted one is kept and
  // the dialog shows the window's factor under its caption.
  const int asked = DgbFloatValueCount();
  DgbSetFloatValueAnswer(0, 50.0f);
  Choose(second, kDeformation, 0);
  EXPECT_EQ(DgbFloatValueCount(), asked + 1);
  EXPECT_STREQ(DgbFloatValueLastLabel(), "MAGNIFICATION FACTOR");
  EXPECT_EQ(State(second).magfac, 2.0f);
  DgbSetFloatValueAnswer(1, 50.0f);
  Choose(second, kDeformation, 0);
  EXPECT_EQ(State(second).magfac, 50.0f);
  EXPECT_EQ(State(w).magfac, 1.0f);

  // The close grip frees the window and its record.
  kt::click_at(P(second).close_grip, 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([&] { return Windows().size() == 1; }));
  UgnDefConView gone{};
  EXPECT_EQ(UgnDefConState(second, &gone), 0);
}

TEST_F(DefCon, AttributeListsTickAllOrNothing) {
  ASSERT_TRUE(SolveCube());
  // The lists are built for every kind of results but shown only for
  // STAGS results.
  int stags = 2;
  gbl_kalvcurr(SET_ANALTYPE, (intptr_t)&stags, 0);
  Widget w = Open(1.0f);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(P(w).num_pulldowns, 4);
  EXPECT_STREQ(XtName(P(w).pulldown[3].label), "Attribute");
  UgnDefConView v = State(w);
  EXPECT_EQ(v.has_attribute, 1);
  EXPECT_EQ(v.num_resp_chks, posRespDefCon[2].num_responses);
  int n_mp = 0, n_gp = 0;
  gas_GetNumMPs(&n_mp);
  gas_GetNumGPs(&n_gp);
  ASSERT_GE(n_mp, 1);
  EXPECT_EQ(v.num_mp_chks, n_mp + 2);
  EXPECT_EQ(v.num_gp_chks, n_gp + 2);
  EXPECT_STREQ(UgnDefConAttrName(w, 0, 0), "cancel");
  EXPECT_STREQ(UgnDefConAttrName(w, 0, v.num_mp_chks - 1), "all");
  EXPECT_STREQ(UgnDefConAttrName(w, 2, 0), "cancel");

  // "cancel" does nothing; "all" ticks every entry and fills the set.
  Choose(w, kAttribute, 0, 0);
  v = State(w);
  EXPECT_EQ(v.mask_mp_chk[0], 0u);
  EXPECT_EQ(UgnDefConAttrFlag(w, 0, 1), 0);
  Choose(w, kAttribute, 0, v.num_mp_chks - 1);
  v = State(w);
  EXPECT_EQ(v.mask_mp_chk[0], (1u << n_mp) - 1);
  Widget menu = P(w).pulldown[3].menu;
  for (int i = 1; i < v.num_mp_chks - 1; ++i) {
    EXPECT_EQ(UgnDefConAttrFlag(w, 0, i), 1) << i;
    EXPECT_EQ(XtFacMenuGetPopupChk(menu, 0, i, 0), 1) << i;
  }
  // A ticked material again is taken out of the set.
  Choose(w, kAttribute, 0, 1);
  EXPECT_EQ(UgnDefConAttrFlag(w, 0, 1), 0);
  EXPECT_EQ(XtFacMenuGetPopupChk(menu, 0, 1, 0), 0);
  EXPECT_EQ(State(w).mask_mp_chk[0], ((1u << n_mp) - 1) & ~1u);
  for (int i = 2; i <= n_mp; ++i) Choose(w, kAttribute, 0, i);
  EXPECT_EQ(State(w).mask_mp_chk[0], 0u);
  kt::xt_drain();
  EXPECT_GT(DrawnPixels(w), 0);  // no entry ticked: every element drawn
}

TEST_F(DefCon, AnotherResultsFileFreezesTheWindow) {
  ASSERT_TRUE(SolveCube());
  Widget w = Open(1.0f);
  ASSERT_NE(w, nullptr);
  // Other results: the window keeps its picture and ignores new choices.
  char other[] = "other";
  gbl_kalvcurr(SET_ANAL_FILENAME, (intptr_t)other, 0);
  Choose(w, kContour, 0, Line(SIGMA_ZZ));
  EXPECT_EQ(State(w).resp_code, -1);
  const int asked = DgbFloatValueCount();
  Choose(w, kDeformation, 0);
  EXPECT_EQ(DgbFloatValueCount(), asked);
  kt::xt_drain();
  EXPECT_GT(DrawnPixels(w), 0);
}

TEST_F(DefCon, XYPlotWindowKeepsItsOwnCopyOfThePoints) {
  std::vector<float>* x = new std::vector<float>{0, 1, 2, 3};
  std::vector<float>* y = new std::vector<float>{0, 1, 4, 9};
  std::string* title = new std::string("SIF History");
  SetupXYPlt(title->c_str(), "KI versus crack advance", "advance", "KI", 4, x->data(), y->data());
  delete x;
  delete y;
  delete title;
  Widget w = XtNameToWidget(toplevel, "xYPlot");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->core.width, 512);
  EXPECT_EQ(w->core.height, 480);
  EXPECT_EQ(FacTdgArea(w), nullptr);
  EXPECT_STREQ(P(w).label, "SIF History");
  ASSERT_EQ(P(w).num_pulldowns, 1);
  EXPECT_STREQ(XtName(P(w).pulldown[0].label), "File");
  ASSERT_NE(P(w).xy_plot, nullptr);
  FacXYPart& plot = ((FacXYRec*)P(w).xy_plot)->xy;
  ASSERT_EQ(plot.num_points, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(plot.x_values[i], float(i));
    EXPECT_EQ(plot.y_values[i], float(i * i));
  }
  EXPECT_STREQ(plot.title, "KI versus crack advance");
  ASSERT_TRUE(kt::wait_viewable(P(w).xy_plot));
  // The close grip takes the window away.
  kt::click_at(P(w).close_grip, 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([] { return XtNameToWidget(toplevel, "xYPlot") == nullptr; }));
}

}  // namespace
