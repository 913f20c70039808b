// The fatigue dialogs on the private X server: a parameter dialog answered
// with real input while it blocks, the life dialog's buttons, and the
// report page printed as PostScript.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/keysym.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "Dgb/dgb_hook.h"
#include "Ftg/ftg_dialogs.h"
#include "Ftg/ftg_dialog_fixtures.h"
#include "Ftg/ftg_reports.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacDialog.h"
#include "Xtk/FacField.h"
#include "Xtk/FacPasteup.h"
#include "support/ps_check.h"
#include "support/tmpdir.h"
#include "support/xinput.h"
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

}  // namespace
