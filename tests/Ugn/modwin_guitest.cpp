// The modelling window's "Model" and "Display" pulldowns driven with real
// events over the unit cube, and the display resources with their
// converter.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// X's Region would clash with the topology's: the X headers come first
// with theirs renamed.
#define Region XRegion
#include "Tdg/tdg.h"
#include "Ugn/ugn.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacDialog.h"
#include "Xtk/FacMenu.h"
#include "Xtk/FacTdgP.h"
#include "support/xinput.h"
#include "support/xt_app.h"
#undef Region

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_color.h"
#include "Gsw/gsw_display.h"
#include "Gsw/gsw_prim.h"
#include "Gsw/gsw_seg.h"
#include "Gsw/gsw_update.h"
#include "Ugn/ugn_gswres.h"
#include "Utl/utl_echo.h"
#include "support/ait_models.h"

namespace {

FacTdgPart& P(Widget w) { return ((FacTdgRec*)w)->tdg; }

// ------------------------------------------------------------ resources

std::vector<std::string> warnings;
void RecordWarning(String text) { warnings.push_back(text); }

gswTopFlag Convert(const char* text) {
  XrmValue from{text ? unsigned(std::string(text).size() + 1) : 0u, (XPointer)text};
  XrmValue to{0, nullptr};
  CvtStringTogswTopFlag(nullptr, nullptr, &from, &to);
  if (!to.addr) return {-1, -1, -1};
  EXPECT_EQ(to.size, 12u);
  return *(gswTopFlag*)to.addr;
}

TEST(GswTopFlag, WordsSetTheirFlagsAndOthersAreWarned) {
  kt::xt_app();
  XtErrorHandler old = XtAppSetWarningHandler(kt::xt_app().app, RecordWarning);
  const std::string long_word(60, 'v');
  struct Case {
    std::string text;
    gswTopFlag flags;
    std::vector<std::string> warned;
  } cases[] = {
      {"Faces   EDGES", {0, 1, 1}, {}},
      {"verts bogus", {1, 0, 0}, {"bogus"}},
      {"\tVERTS\tfaces ", {1, 0, 1}, {}},
      {"", {0, 0, 0}, {}},
      {"edges " + long_word + " verts", {1, 1, 0}, {long_word}},
      {"vertices Edge", {0, 0, 0}, {"vertices", "Edge"}},
  };
  for (const Case& c : cases) {
    warnings.clear();
    const gswTopFlag f = Convert(c.text.c_str());
    EXPECT_EQ(f.verts, c.flags.verts) << c.text;
    EXPECT_EQ(f.edges, c.flags.edges) << c.text;
    EXPECT_EQ(f.faces, c.flags.faces) << c.text;
    EXPECT_EQ(warnings, c.warned) << c.text;
  }
  // No string: nothing converted.
  EXPECT_EQ(Convert(nullptr).verts, -1);
  XtAppSetWarningHandler(kt::xt_app().app, old);
}

TEST(GswResources, DefaultsAndValuesFromTheResourceDatabase) {
  kt::RemScope rem;
  XrmDatabase db = XtDatabase(XtDisplay(toplevel));
  GswForgetResources();
  const GswResources* r = GswGetResources();
  for (int level = 0; level < 5; ++level) {
    const gswTopFlag* f = GswLevelFlags(r, level);
    EXPECT_EQ(f->verts + f->edges + f->faces, 3) << level;
  }
  EXPECT_EQ(r->crackFaces, 1);
  EXPECT_EQ(r->crackEdges, 1);
  EXPECT_EQ(r->crackVerts, 1);
  EXPECT_EQ(r->FE_mesh, 0);
  // Read once: values put in later count only after forgetting.
  XrmPutLineResource(&db, "*gswSDMPresentFlags: Faces   EDGES");
  XrmPutLineResource(&db, "*gswFEMPresentFlag: 1");
  XrmPutLineResource(&db, "*gswCrkEdgesPresentFlag: 0");
  EXPECT_EQ(GswGetResources()->FE_mesh, 0);
  GswForgetResources();
  r = GswGetResources();
  EXPECT_EQ(r->SDMdefault.verts, 0);
  EXPECT_EQ(r->SDMdefault.edges, 1);
  EXPECT_EQ(r->SDMdefault.faces, 1);
  EXPECT_EQ(r->GEOdefault.verts, 1);
  EXPECT_EQ(r->FE_mesh, 1);
  EXPECT_EQ(r->crackEdges, 0);
  EXPECT_EQ(r->crackFaces, 1);
  // Back to the defaults for the other tests.
  XrmPutLineResource(&db, "*gswSDMPresentFlags: verts edges faces");
  XrmPutLineResource(&db, "*gswFEMPresentFlag: 0");
  XrmPutLineResource(&db, "*gswCrkEdgesPresentFlag: 1");
  GswForgetResources();
}

TEST(GswResources, DisplayableObjectOfALevel) {
  const int cases[][2] = {{0, 0}, {1, 1}, {4, 4}, {5, 0}, {-1, 0}, {6, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetDspObj(c[0]), c[1]) << c[0];
  SetDspObj(3);
  EXPECT_EQ(GswLastDspObj(), 3);
  SetDspObj(5);  // not a level: no change
  SetDspObj(-1);
  EXPECT_EQ(GswLastDspObj(), 3);
  SetDspObj(0);
}

// ------------------------------------------------------------ the menus

// A modelling window with its menus over the unit cube, seen from -y, on
// a program set up as a batch run sets it up but drawing.
class ModelingMenus : public kt::AitTest {
 protected:
  void SetUp() override {
    batch_before_ = batch_run;
    kt::AitTest::SetUp();
    rem_ = new kt::RemScope;
    batch_run = 0;
    GswForgetResources();
    w_ = XtVaCreateManagedWidget("modelingWindow", facTdgWidgetClass, toplevel, XtNwidth, 420,
                                 XtNheight, 380, "facHasAxis", False, nullptr);
    MakeModelingWindowMenus(w_);
    area_ = FacTdgArea(w_);
    ASSERT_TRUE(kt::wait_viewable(area_));
    ctx = XtGetTdgCtx(w_);
    ASSERT_NE(ctx, nullptr);
    gsw_SetDefaultColors();
    gsw_Init();
    gsw_Reset();
    ASSERT_TRUE(kt::ait_read_cube());
    gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
    TdgCameraAtts cam{};
    cam.cam = {0.5f, -4, 0.5f};
    cam.ref = {0.5f, 0.5f, 0.5f};
    cam.up = {0, 0, 1};
    TdgCamera(ctx, &cam, TdgCamCam | TdgCamRef | TdgCamUp);
    gsw_BuildDisplayableObject(0);
    gsw_BuildDisplayableObject(5);
    kt::xt_drain();
  }
  void TearDown() override {
    if (ctx) gt::FreeGswSegments();
    ctx = nullptr;
    batch_run = 1;
    delete rem_;
    kt::AitTest::TearDown();
    batch_run = batch_before_;  // as the other tests of the program expect it
  }
  Widget Pulldown(const char* label, int* index = nullptr) {
    for (int i = 0; i < P(w_).num_pulldowns; ++i)
      if (std::string(XtName(P(w_).pulldown[i].label)) == label) {
        if (index) *index = i;
        return P(w_).pulldown[i].menu;
      }
    return nullptr;
  }
  // Opens a pulldown by its label; its menu or dialog, shown.
  Widget Open(const char* label) {
    Widget menu = Pulldown(label);
    EXPECT_NE(menu, nullptr) << label;
    if (!menu) return nullptr;
    kt::click_at(XtNameToWidget(w_, label), 5, 5);
    EXPECT_TRUE(kt::wait_viewable(menu)) << label;
    return menu;
  }
  void ChooseDisplayItem(int item) {
    Widget menu = Open("Display");
    ASSERT_NE(menu, nullptr);
    kt::click_at(XtFacMenuGetButton(menu, item), 5, 5);
    kt::xt_drain();
  }
  int Age(int object) { return gbl_kalvcurr(GET_DSPOBJ_AGE, object, 0); }
  // Pixels of the drawing area that are not its background.
  int Drawn() {
    const kt::Rgb bg = kt::pixel_at(area_, 0, 0);
    const std::vector<kt::Rgb> px = kt::window_pixels(area_);
    return int(px.size()) - kt::count_color(area_, bg);
  }
  static bool Mapped(Widget w) {
    XWindowAttributes a{};
    XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a);
    return a.map_state != IsUnmapped;
  }

  kt::RemScope* rem_ = nullptr;
  int batch_before_ = 0;
  Widget w_ = nullptr, area_ = nullptr;
};

TEST_F(ModelingMenus, ModelDialogShowsTheChosenLevelAndRebuildsTheCrackFeatures) {
  ASSERT_NE(Pulldown("Model"), nullptr);
  ASSERT_NE(Pulldown("Display"), nullptr);
  EXPECT_GT(Drawn(), 0);
  gbl_kalvcurr(SET_DSPOBJ_AGE, 5, OLD);
  Widget dialog = Open("Model");
  ASSERT_NE(dialog, nullptr);
  Widget box = FacDialogGetItemWidget(dialog, 0);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(FacTogBoxSelected(box), 0);
  // "Volume Decomposition", then Accept.
  kt::click_at(((CompositeWidget)box)->composite.children[1], 5, 5);
  kt::click_at(XtNameToWidget(dialog, "Accept"), 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([] { return gsw_QueryCoreViewModel() == 1; }));
  EXPECT_EQ(GswLastDspObj(), 1);
  EXPECT_EQ(Age(1), NEW);
  EXPECT_EQ(Age(5), NEW);
  EXPECT_EQ(gsw_CoreSegment(1, gswEDGE)->on, 1);
  EXPECT_EQ(gsw_CoreSegment(0, gswEDGE)->on, 0);
  kt::xt_drain();
  EXPECT_GT(Drawn(), 0);
  // A level shown by a command is what the dialog shows next time.
  gsw_UpdateDisplayableObject(3);
  dialog = Open("Model");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(FacTogBoxSelected(FacDialogGetItemWidget(dialog, 0)), 3);
  kt::click_at(XtNameToWidget(dialog, "Cancel"), 5, 5);
  kt::xt_drain();
  EXPECT_EQ(gsw_QueryCoreViewModel(), 3);
}

TEST_F(ModelingMenus, FeatureDialogIsMadeOnceAndShowsTheStateWhenOpened) {
  ChooseDisplayItem(0);
  Widget dialog = UgnFeatureDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(kt::wait_viewable(dialog));
  EXPECT_EQ(XtParent(dialog), w_);
  Widget box = FacDialogGetItemWidget(dialog, 0);
  // Vertices, edges and faces of the level; the three crack features; no
  // finite-element mesh.
  EXPECT_EQ(FacTogBoxSelected(box), 1 | 2 | 4 | 8 | 16 | 32);
  // Its top-left corner where the pointer was.
  Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(XtDisplay(w_), XtWindow(w_), &root, &child, &rx, &ry, &wx, &wy, &mask);
  EXPECT_EQ(dialog->core.x, wx);
  EXPECT_EQ(dialog->core.y, wy);

  // The state changes behind the dialog's back; opening again shows it.
  gsw_AlterCoreView(0, 0, 1, 1);
  gsw_AlterFeatureView(3, 1);
  ChooseDisplayItem(0);
  EXPECT_EQ(UgnFeatureDialog(), dialog);
  int dialogs = 0;
  for (Cardinal i = 0; i < ((CompositeWidget)w_)->composite.num_children; ++i)
    if (XtClass(((CompositeWidget)w_)->composite.children[i]) == facDialogWidgetClass) ++dialogs;
  EXPECT_EQ(dialogs, 2);  // the Model dialog and this one
  EXPECT_EQ(FacTogBoxSelected(box), 2 | 4 | 8 | 16 | 32 | 64);

  // "crack faces" and "FE mesh" off, vertices on, then OK.
  CompositeWidget b = (CompositeWidget)box;
  for (int item : {5, 6, 0}) kt::click_at(b->composite.children[item], 5, 5);
  kt::click_at(XtNameToWidget(dialog, "OK"), 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([] {
    int mesh = 1;
    gsw_QueryFeatureView(3, &mesh);
    return mesh == 0;
  }));
  int on = -1, verts = -1, edges = -1, faces = -1;
  gsw_QueryFeatureView(0, &on);
  EXPECT_EQ(on, 0);
  gsw_QueryFeatureView(1, &on);
  EXPECT_EQ(on, 1);
  gsw_QueryCoreView(0, &verts, &edges, &faces);
  EXPECT_EQ(verts, 1);
  EXPECT_EQ(edges, 1);
  EXPECT_EQ(faces, 1);
  kt::xt_drain();
  EXPECT_FALSE(Mapped(dialog));
}

TEST_F(ModelingMenus, BiggerVerticesDoubleTheMarkersAndRedrawAtOnce) {
  const float before = gsw_marker_size();
  ASSERT_GT(before, 0.0f);
  const int drawn = Drawn();
  for (int object : {0, 5, 6}) gbl_kalvcurr(SET_DSPOBJ_AGE, object, OLD);
  ChooseDisplayItem(2);
  EXPECT_FLOAT_EQ(gsw_marker_size(), 2 * before);
  for (int object : {0, 5, 6}) EXPECT_EQ(Age(object), NEW) << object;
  kt::xt_drain();
  const int bigger = Drawn();
  EXPECT_GT(bigger, drawn);
  ChooseDisplayItem(3);
  EXPECT_FLOAT_EQ(gsw_marker_size(), before);
  kt::xt_drain();
  EXPECT_LT(Drawn(), bigger);
}

}  // namespace
