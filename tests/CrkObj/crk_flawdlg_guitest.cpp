// The flaw-template dialog on the private X server, by real clicks: the
// half ellipse picked in the shape chooser, "Calculate" pressed, the front
// points listed in the dialog's table and highlighted in the modelling
// window.
#include <gtest/gtest.h>

// X's Region would clash with the topology's: the X headers come first
// with theirs renamed.
#define Region XRegion
#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>

#include <cstring>
#include <string>

#include "Dgb/dgb_flawdlg.h"
#include "Tdg/tdg.h"
#include "Xtk/FacDialog.h"
#include "Xtk/FacSpreadSheet.h"
#include "support/xinput.h"
#include "support/xt_app.h"
#undef Region

#include "CrkObj/arbcrack.h"
#include "CrkObj/crk_flawdlg.h"
#include "CrkObj/crk_lib.h"
#include "Gsw/gsw_seg.h"
#include "Gsw/gsw_window.h"

namespace {

// The dialog's button of this label.
Widget button(Widget dialog, const char* label) {
  CompositeWidget c = (CompositeWidget)dialog;
  for (Cardinal i = 0; dialog && i < c->composite.num_children; ++i)
    if (std::strcmp(XtName(c->composite.children[i]), label) == 0) return c->composite.children[i];
  return nullptr;
}

bool drawn(const gt::Rgb8& p) { return p.r >= 0 && !(p.r == 0 && p.g == 0 && p.b == 0); }
bool inside(const gt::Rgb8& p) { return p.r >= 0; }

TEST(FlawDialogGui, HalfEllipsePickedCalculatedAndHighlighted) {
  crk_flawdlg_State();
  SelectArbCallback(0);
  crk_lib_ClearGlobalData();
  gt::WindowScope w;
  TdgCameraAtts cam{};
  cam.cam = {0, 0.5f, 4};
  cam.ref = {0, 0.5f, 0};
  cam.up = {0, 1, 0};
  cam.front = 0.5f;
  cam.back = 20.0f;
  TdgCamera(ctx, &cam, TdgCamCam | TdgCamRef | TdgCamUp | TdgCamFront | TdgCamBack);

  ASSERT_EQ(crk_lib_DispFlawLib(), 1);
  Widget db = DgbFlawDialogWidget();
  ASSERT_NE(db, nullptr);
  ASSERT_TRUE(kt::wait_viewable(db));
  EXPECT_EQ(DgbFlawDialogShown(), 1);
  EXPECT_EQ(XtParent(db)->core.x, 150);  // the frame's place
  EXPECT_EQ(XtParent(db)->core.y, 250);
  for (const char* label : {"Select Shape", "Calculate", "Write File", "Accept", "Cancel"})
    EXPECT_NE(button(db, label), nullptr) << label;

  // The chooser: a double click on the half ellipse's drawing, then its
  // button.
  kt::when_shown("*scroll.Accept", [](Widget accept) {
    Widget drawing = FacDialogGetItemWidget(XtParent(accept), 1);
    kt::fake_click(drawing, 70, 70);
    kt::fake_click(drawing, 70, 70);
    kt::fake_click(accept, 5, 5);
  });
  kt::click_at(button(db, "Select Shape"), 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([] {
    return crk_flawdlg_State()->arb_data == &arbHalfEllipse && DgbFlawDialogWidget() &&
           kt::wait_viewable(DgbFlawDialogWidget());
  }));
  db = DgbFlawDialogWidget();
  kt::xt_wait_for([] { return false; }, 300);  // the old dialog's widgets go

  // Nothing highlighted yet.
  w.Redraw();
  EXPECT_FALSE(w.NearWorld(1, 0, 2, drawn));
  EXPECT_FALSE(w.NearWorld(0, 1, 2, drawn));

  kt::click_at(button(db, "Calculate"), 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([] { return arbHalfEllipse.points != nullptr; }));
  kt::xt_wait_for([] { return false; }, 200);

  // The front points in the table, as the logic formats them.
  const ArbDialogState* d = crk_flawdlg_State();
  Widget sheet = FacDialogGetItemWidget(db, 24);
  ASSERT_NE(sheet, nullptr);
  const char* first = FacSpreadSheetGetText(sheet, 1, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::string(first), d->front_rows[0][0]);
  int rows = 0, cols = 0;
  FacSpreadSheetGetSize(sheet, &rows, &cols);
  EXPECT_EQ(rows, d->FrontSpreadSize);
  EXPECT_EQ(cols, 3);
  EXPECT_STREQ(FacSpreadSheetGetColLabel(sheet, 2), "Y");

  // Every chain point of the flaw is highlighted in the modelling window.
  w.Redraw();
  const CrkLibFlaw* f = crk_lib_Flaw();
  ASSERT_GT(f->nlib_edges, 0);
  int points = 0, lit = 0;
  for (int i = 0; i < f->nlib_edges; i++)
    for (int j = 0; j < f->edge_lib[i].num_pts; j++) {
      const float* p = f->edge_lib[i].pts[j];
      ASSERT_TRUE(w.NearPoint(p, 0, inside)) << "point off the window";
      ++points;
      lit += w.NearPoint(p, 2, drawn) ? 1 : 0;
    }
  EXPECT_EQ(lit, points);
  EXPECT_FALSE(w.NearWorld(0, -0.6f, 2, drawn));  // below the flaw: nothing

  kt::click_at(button(db, "Cancel"), 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([] { return DgbFlawDialogShown() == 0; }));
  EXPECT_EQ(crk_lib_FlawShown(), 0);
  SelectArbCallback(1);  // drops the description made
  SelectArbCallback(0);
  crk_lib_ClearGlobalData();
  // The chooser's drawings took the keyboard focus and went: give it back
  // to the window under the pointer, as the server started.
  XSetInputFocus(XtDisplay(toplevel), PointerRoot, RevertToPointerRoot, CurrentTime);
}

}  // namespace
