// The fatigue dialogs on the private X server: a parameter dialog answered
// with real input while it blocks, the life dialog's buttons, and the
// report page printed as PostScript.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "Dgb/dgb_hook.h"
#include "Ftg/ftg_dialogs.h"
#include "Ftg/ftg_dialog_fixtures.h"
#include "Ftg/ftg_fixtures.h"
#include "Ftg/ftg_reports.h"
#include "Ftg/ftg_spectdb.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacButtonP.h"
#include "Xtk/FacDialog.h"
#include "Xtk/FacFieldP.h"
#include "Xtk/FacPasteup.h"
#include "Xtk/FacSpreadSheetP.h"
#include "Xtk/FacXYP.h"
#include "support/ps_check.h"
#include "support/tmpdir.h"
#include "support/xinput.h"
#include "support/xt_sheet.h"
#include "support/xt_app.h"

namespace {

// Clicks at the right end of a field, deletes back characters and types.
void retype(Widget field, int back, const std::string& text) {
  kt::fake_click(field, field->core.width - 2, field->core.height / 2);
  for (int i = 0; i < back; ++i) kt::key_tap(XK_BackSpace);
  for (char c : text) kt::key_tap(c == '.' ? XK_period : c == '-' ? XK_minus : (unsigned long)c);
}

struct FreshState {
  FreshState() {
    FtgFreeData(&global_ftg_data);
    saved_avail = life_data_avail;
  }
  ~FreshState() {
    FtgFreeData(&global_ftg_data);
    life_data_avail = saved_avail;
    num_plot_steps = FTG_PLOT_POINTS;
    life_arrest_length = -1.0f;
    FtgShowDescription = nullptr;
  }
  int saved_avail;
};

TEST(FtgParisGui, TypedNameIsTheRecordsOwnAndCancelKeepsIt) {
  kt::RemScope rem;
  FreshState fresh;
  _FtgData* d = &global_ftg_data;
  FtgLife(0, nullptr);
  // The dialog opens 20 pixels above and left of the pointer.
  kt::pointer_to(toplevel, 300, 200);
  kt::xt_drain();
  static Position frame_x, frame_y;
  kt::when_shown("*DB.Accept", [](Widget accept) {
    Widget db = XtParent(accept);
    frame_x = XtParent(db)->core.x;
    frame_y = XtParent(db)->core.y;
    retype(FacDialogGetItemWidget(db, 2), 0, "2e-9");
    retype(FacDialogGetItemWidget(db, 8), 0, "steel");
    kt::fake_click(accept, 5, 5);
  });
  ASSERT_EQ(FtgParisDB(d), 1);
  EXPECT_EQ(frame_x, 280);
  EXPECT_EQ(frame_y, 180);
  EXPECT_FLOAT_EQ(d->paris_data->C, 2e-9f);
  EXPECT_STREQ(d->paris_data->material, "steel");
  EXPECT_EQ(d->paris_data->mat_ptr, d->paris_data->material);
  // Edits then Cancel: the record stays, name included.
  kt::when_shown("*DB.Cancel", [](Widget cancel) {
    Widget db = XtParent(cancel);
    retype(FacDialogGetItemWidget(db, 8), 2, "al");
    retype(FacDialogGetItemWidget(db, 2), 4, "5");
    kt::fake_click(cancel, 5, 5);
  });
  EXPECT_EQ(FtgParisDB(d), 0);
  EXPECT_STREQ(d->paris_data->material, "steel");
  EXPECT_FLOAT_EQ(d->paris_data->C, 2e-9f);
}

TEST(FtgLifeGui, FatigueLifeIsInsensitiveUntilEverythingIsSet) {
  kt::RemScope rem;
  FreshState fresh;
  FtgLife(0, nullptr);
  Widget db = FtgLifeDialog();
  ASSERT_NE(db, nullptr);
  ASSERT_TRUE(kt::wait_viewable(db));
  Widget life = XtNameToWidget(db, "Fatigue Life");
  ASSERT_NE(life, nullptr);
  EXPECT_FALSE(XtIsSensitive(life));
  // The description fields show the state.
  EXPECT_STREQ(FacFieldGetText(FacDialogGetItemWidget(db, 2)), "ksi - in");
  EXPECT_STREQ(FacFieldGetText(FacDialogGetItemWidget(db, 17)), "none specified");
  // The thickness "Configure" opens its dialog on the screen; accepted, the
  // description is shown again.
  DgbJournalClear();
  FacFieldSetText(FacDialogGetItemWidget(db, 26), "");
  static bool accepted;
  accepted = false;
  kt::when_shown("*DB.Accept", [](Widget accept) {
    accepted = true;
    kt::fake_click(accept, 5, 5);
  });
  kt::click_at(FacDialogGetItemWidget(db, 25), 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([] { return accepted && DgbJournal().find("button Accept") != std::string::npos; }, 5000))
      << DgbJournal();
  EXPECT_NE(DgbJournal().find("dialog Thickness"), std::string::npos);
  EXPECT_STREQ(FacFieldGetText(FacDialogGetItemWidget(db, 26)), "thickness: 1");
}

using ftgt::centre_crack_hst;

TEST(FtgReportGui, CentreCrackPageInPostScript) {
  // A page for the documentation gets a fixed date (FTG_REPORT_DATE) and
  // goes to FTG_REPORT_PS.
  const char* fixed_date = std::getenv("FTG_REPORT_DATE");
  if (fixed_date && *fixed_date) {
    XrmDatabase db = XtDatabase(XtDisplay(kt::xt_app().shell));
    XrmPutStringResource(&db, "*rptDate", fixed_date);
  }
  kt::RemScope rem;
  FreshState fresh;
  kt::TempDir dir;
  _FtgData* d = &global_ftg_data;
  FtgLife(0, nullptr);
  const std::string hst = dir.write("cc.hst", centre_crack_hst());
  ASSERT_EQ(FtgReadHistoryFile(hst.c_str(), d), 20);
  d->hist_data = 2;
  DgbAnswerButton("Dismiss");
  FtgComputeLife(nullptr, d, 0);
  ASSERT_EQ(FtgLifeAvail(), 1);
  // Panel 1 the input history, panel 2 the predicted life.
  DgbAnswerItem(0, "0");
  DgbAnswerButton("Accept");
  FtgSelectReportPanel(nullptr, (XtPointer)1, nullptr);
  DgbAnswerItem(0, "5");
  DgbAnswerButton("Accept");
  FtgSelectReportPanel(nullptr, (XtPointer)2, nullptr);
  ASSERT_EQ(FtgReportPanel(1), 0);
  ASSERT_EQ(FtgReportPanel(2), 6);
  Widget hc = FtgCreateReport(d);
  ASSERT_NE(hc, nullptr);
  ASSERT_TRUE(kt::wait_viewable(hc));
  const char* out_env = std::getenv("FTG_REPORT_PS");
  const std::string path = out_env && *out_env ? out_env : dir.file("report.ps");
  FILE* fp = std::fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  FacPasteupPostscript(hc, fp);
  std::fclose(fp);
  const std::string ps = kt::read_file(path);
  const std::string today = fixed_date && *fixed_date ? fixed_date : FtgReportDate("");
  for (const char* s : {"Input Stress Intensity Factor History", "Predicted fatigue life", "KALVERN",
                        "Version 2.0", today.c_str(), "SIF tranfer function:"})
    EXPECT_NE(ps.find(s), std::string::npos) << s;
  std::string log;
  EXPECT_TRUE(kt::ghostscript_accepts(path, &log)) << log;
  XtDestroyWidget(hc);
}

TEST(FtgReportGui, LifePageSaysWhereTheCrackStopsGrowing) {
  kt::RemScope rem;
  FreshState fresh;
  kt::TempDir dir;
  _FtgData* d = &global_ftg_data;
  FtgLife(0, nullptr);
  // K falls from 5.0 to 1.2 under an FNK law whose threshold is about 3.4.
  d->file_data = (_FtgKvsADataRec*)utl_calloc(1, sizeof(_FtgKvsADataRec));
  d->file_data->num_pts = 20;
  d->file_data->a = (double*)utl_calloc(20, sizeof(double));
  d->file_data->K = (double*)utl_calloc(20, sizeof(double));
  for (int i = 0; i < 20; ++i) {
    d->file_data->a[i] = 0.1 + 0.9 * i / 19.0;
    d->file_data->K[i] = 5.0 - 3.8 * i / 19.0;
  }
  d->hist_data = 2;
  d->growth_model = 1;
  d->loads_model = 1;
  d->fnk_data = (_FtgFNKPropsRec*)utl_calloc(1, sizeof(_FtgFNKPropsRec));
  *d->fnk_data = ftgt::us_props();
  d->fnk_data->DK_0 = 3.5;
  DgbAnswerButton("Acknowledge");
  DgbAnswerButton("Dismiss");
  FtgComputeLife(nullptr, d, 0);
  ASSERT_EQ(FtgLifeAvail(), 1);
  ASSERT_GT(life_arrest_length, 0.0f);
  const std::vector<std::string> names = FtgReportNames(d);
  const auto at = std::find(names.begin(), names.end(), "predicted fatigue life");
  ASSERT_NE(at, names.end());
  DgbAnswerItem(0, std::to_string(at - names.begin()).c_str());
  DgbAnswerButton("Accept");
  FtgSelectReportPanel(nullptr, (XtPointer)1, nullptr);
  Widget hc = FtgCreateReport(d);
  ASSERT_NE(hc, nullptr);
  ASSERT_TRUE(kt::wait_viewable(hc));
  const std::string path = dir.file("life.ps");
  FILE* fp = std::fopen(path.c_str(), "w");
  ASSERT_NE(fp, nullptr);
  FacPasteupPostscript(hc, fp);
  std::fclose(fp);
  char want[80];
  std::snprintf(want, sizeof want, "The crack stops growing at a = %g", life_arrest_length);
  EXPECT_NE(kt::read_file(path).find(want), std::string::npos) << want;
  XtDestroyWidget(hc);
}

TEST(FtgReportGui, ReportsDialogAcceptBuildsThePageCancelDoesNot) {
  kt::RemScope rem;
  FreshState fresh;
  auto page = [] { return XtNameToWidget(toplevel, "hc"); };
  ASSERT_EQ(page(), nullptr);
  // Cancel ends the dialog and builds nothing.
  kt::when_shown("*reports.Cancel", [](Widget cancel) { kt::fake_click(cancel, 5, 5); });
  FtgReports(nullptr, nullptr, 0);
  kt::xt_drain();
  EXPECT_EQ(page(), nullptr);
  // The dialog's callback, called as the Accept button calls it, ends the
  // blocking loop and builds the page.
  static bool called;
  called = false;
  kt::when_shown("*reports.Accept", [](Widget accept) {
    called = true;
    FtgReportsButtonHandler(XtParent(accept), nullptr, (XtPointer)1);
  });
  FtgReports(nullptr, nullptr, 0);
  EXPECT_TRUE(called);
  Widget hc = page();
  ASSERT_NE(hc, nullptr);
  EXPECT_TRUE(kt::wait_viewable(hc));
  XtDestroyWidget(hc);
  kt::xt_drain();
  // A click on Accept goes through the same callback.
  kt::when_shown("*reports.Accept", [](Widget accept) { kt::fake_click(accept, 5, 5); });
  FtgReports(nullptr, nullptr, 0);
  hc = page();
  ASSERT_NE(hc, nullptr);
  XtDestroyWidget(hc);
  kt::xt_drain();
}

// The button of a message box that shows the label, or null.
Widget button_labelled(Widget box, const char* label) {
  CompositeWidget c = (CompositeWidget)box;
  for (Cardinal i = 0; i < c->composite.num_children; ++i) {
    Widget b = c->composite.children[i];
    if (XtIsSubclass(b, facButtonWidgetClass) &&
        std::string(((FacButtonRec*)b)->button.label) == label)
      return b;
  }
  return nullptr;
}

// Inside a blocking loop: polls (every 20 ms, as a timer of whatever loop
// runs) until the condition holds, then runs the action once; after 20 s
// the action runs anyway, so that a failing test ends its loop.
void when_true(std::function<bool()> cond, std::function<void()> action) {
  struct Wait {
    std::function<bool()> cond;
    std::function<void()> action;
    int polls_left;
  };
  static XtTimerCallbackProc poll = [](XtPointer d, XtIntervalId*) {
    Wait* w = (Wait*)d;
    if (!w->cond() && --w->polls_left > 0) {
      XtAppAddTimeOut(kt::xt_app().app, 20, poll, w);
      return;
    }
    auto action = std::move(w->action);
    delete w;
    action();
  };
  XtAppAddTimeOut(kt::xt_app().app, 20, poll, new Wait{std::move(cond), std::move(action), 1000});
}

// The spectrum editor on the screen: the frame stands where it is placed
// and wholly inside the application window, so its buttons take real
// clicks; a block id typed into the first row of an empty spectrum makes
// that many empty blocks and the plot is drawn; a spectrum without cycles
// asks before it is dismissed, and "Discard" ends the editor with nothing
// delivered.
TEST(FtgSpectrumEditorGui, TypedBlockIdMakesEmptyBlocksAndDiscardEndsTheEditor) {
  kt::RemScope rem;
  struct Seen {
    int frame_x = -1, frame_y = -1, frame_right = 0, frame_bottom = 0;
    int dismiss_bottom = 0, screen_height = 0;
    int frame_edges_drawn = 0;
    std::string id1, repeat1, sheet_id1;
    int blocks = -1, empty_blocks = 0;
    bool asked = false;
  };
  static Seen seen;
  seen = Seen{};
  kt::when_shown("*ftgDefSpectrum.Dismiss", [](Widget dismiss) {
    Widget db = XtParent(dismiss);
    Widget frame = XtParent(db);
    seen.frame_x = frame->core.x;
    seen.frame_y = frame->core.y;
    seen.frame_right = frame->core.x + frame->core.width;
    seen.frame_bottom = frame->core.y + frame->core.height;
    Position dx = 0, dy = 0;
    XtTranslateCoords(dismiss, 0, Position(dismiss->core.height), &dx, &dy);
    seen.dismiss_bottom = dy;
    seen.screen_height = HeightOfScreen(XtScreen(db));
    // Block id 3 typed into row 1 of the block sheet; Tab leaves the cell.
    // The keys go to the cell once it holds the focus (its frame is on).
    // Fields share one double-click time: a press soon after an earlier
    // test's would select instead of taking the focus.
    static Widget cell;
    cell = kt::sheet_cell(FacDialogGetItemWidget(db, 1), 1, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    if (cell) kt::fake_click(cell, cell->core.width - 2, cell->core.height / 2);
    when_true([] { return cell && ((FacFieldWidget)cell)->field.border_on == 1; },
              [] {
                kt::key_tap(XK_3);
                kt::key_tap(XK_Tab);
              });
    when_true(
        [] { return FtgDefSpectrumShown() && FtgDefSpectrumShown()->num_blocks == 3; },
        [db, dismiss] {
          const _FtgSpectrum* s = FtgDefSpectrumShown();
          for (int b = 0; s && b < s->num_blocks; ++b)
            if (s->block_list[b].schedule_size == 0) ++seen.empty_blocks;
          kt::xt_drain();
          // The plot's frame: its left and right edges in the writing colour.
          Widget plot = FacDialogGetItemWidget(db, 8);
          const FacXYPart& p = ((FacXYRec*)plot)->xy;
          const int mid = p.frame_y + p.frame_height / 2;
          for (int x : {p.frame_x, p.frame_x + p.frame_width}) {
            XImage* img = XGetImage(XtDisplay(plot), XtWindow(plot), x, mid, 1, 1, AllPlanes,
                                    ZPixmap);
            if (img && XGetPixel(img, 0, 0) == p.writing_color) ++seen.frame_edges_drawn;
            if (img) XDestroyImage(img);
          }
          kt::when_shown("*message", [](Widget box) {
            seen.asked = true;
            seen.id1 = FtgDefSpectrumCell(1, 1, 1);
            seen.repeat1 = FtgDefSpectrumCell(1, 1, 2);
            seen.blocks = FtgDefSpectrumShown() ? FtgDefSpectrumShown()->num_blocks : -1;
            if (Widget discard = button_labelled(box, "Discard")) kt::fake_click(discard, 5, 5);
          });
          // A button off the screen takes no click: call it so that the
          // editor still ends and the checks report.
          if (seen.dismiss_bottom > seen.screen_height)
            XtCallCallbacks(dismiss, XtNcallback, nullptr);
          else
            kt::fake_click(dismiss, 5, 5);
        });
  });
  _FtgSpectrum* spect = nullptr;
  char name[80] = "kept";
  EXPECT_EQ(FtgBlockingDefSpectrum(&spect, name), 0);
  EXPECT_EQ(spect, nullptr);
  EXPECT_STREQ(name, "kept");
  EXPECT_EQ(seen.frame_x, 50);
  EXPECT_EQ(seen.frame_y, 50);
  EXPECT_LE(seen.frame_right, int(toplevel->core.width));
  EXPECT_LE(seen.frame_bottom, int(toplevel->core.height));
  EXPECT_LE(seen.dismiss_bottom, seen.screen_height);
  EXPECT_EQ(seen.frame_edges_drawn, 2);
  EXPECT_TRUE(seen.asked);
  EXPECT_EQ(seen.blocks, 3);
  EXPECT_EQ(seen.empty_blocks, 3);
  EXPECT_EQ(seen.id1, "3");
  EXPECT_EQ(seen.repeat1, "1");
}

}  // namespace
