// The flaw-template dialog's logic: shapes, Calculate and its two tables,
// Write File, Accept, Cancel and the flaw display.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CrkObj/arbcrack.h"
#include "CrkObj/crk_flawdlg.h"
#include "CrkObj/crk_lib.h"
#include "Dgb/dgb_hook.h"
#include "Gsw/gsw_display.h"
#include "Gsw/gsw_hilite.h"
#include "Ugn/ugn_filebox.h"
#include "crk_capture.h"
#include "support/tmpdir.h"

namespace {

using crk_test::EchoCapture;

// Fixture for the dialog tests. The dialog's state and the shape records behind dialog_data
// outlive each test, so SetUp copies the quarter and part ellipse records and starts from shape 0
// with no rotation amounts or translations, and TearDown puts both records back. A test that
// changes another shape's record has to restore it itself, as the last test here does.
class FlawDialog : public testing::Test {
protected:
  void SetUp() override {
    // Runs before the two copies below, so that they are taken from records already holding their
    // defaults.
    crk_flawdlg_State();  // the shapes' defaults
    qrtr_ = *static_cast<_ArbQrtrEllipseRec*>(arbQrtrEllipse.dialog_data);
    part_ = *static_cast<_ArbPartEllipseRec*>(arbPartEllipse.dialog_data);
    ArbDialogState* d = crk_flawdlg_State();
    SelectArbCallback(0);
    for (int i = 0; i < 3; i++) {
      d->client.rotation_amount[i] = 0;
      d->client.translations[i] = 0;
    }
  }
  void TearDown() override {
    // Closes the dialog and takes down the flaw display, so a test may end with either still up.
    ArbCancelCallback();
    *static_cast<_ArbQrtrEllipseRec*>(arbQrtrEllipse.dialog_data) = qrtr_;
    *static_cast<_ArbPartEllipseRec*>(arbPartEllipse.dialog_data) = part_;
    // Covers indexes 0 to 6, the seven shapes that num_arbs reports; with another shape the bound
    // has to rise too.
    for (int i = 0; i < 7; i++) SelectArbCallback(i);  // drops the descriptions made
    SelectArbCallback(0);
    // The library holds the current flaw apart from the shapes' descriptions, so dropping those
    // does not replace this call.
    crk_lib_ClearGlobalData();
  }
  static _ArbQrtrEllipseRec* qrtr() {
    return static_cast<_ArbQrtrEllipseRec*>(arbQrtrEllipse.dialog_data);
  }
  // Counts rows whose first cell has text. Tables can be longer than the data in them: 30 rows
  // with 10 points in use give 10.
  static int filled(const std::vector<ArbTableRow>& rows) {
    int n = 0;
    for (const ArbTableRow& r : rows) n += r[0].empty() ? 0 : 1;
    return n;
  }

private:
  _ArbQrtrEllipseRec qrtr_;
  _ArbPartEllipseRec part_;
};

// Builds the text a table cell is expected to hold: six significant digits, right-aligned in at
// least 12 characters, so 2.5 becomes nine blanks and "2.5". Cells are compared as strings, so the
// padding matters.
std::string g(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%12.6g", v);
  return buf;
}

TEST_F(FlawDialog, StartsWithTheQuarterEllipseAndRotationsZYX) {
  const ArbDialogState* d = crk_flawdlg_State();
  EXPECT_EQ(d->num_arbs, 7);
  EXPECT_EQ(qrtr()->num_pts, 16);
  EXPECT_FLOAT_EQ(qrtr()->a, 1.0f);
  EXPECT_FLOAT_EQ(static_cast<_ArbPartEllipseRec*>(arbPartEllipse.dialog_data)->c, 90.0f);
  EXPECT_EQ(d->arb_data, &arbQrtrEllipse);
  // Axes are coded 0 for x, 1 for y and 2 for z.
  EXPECT_EQ(d->client.rotation_about[0], 2);
  EXPECT_EQ(d->client.rotation_about[1], 1);
  EXPECT_EQ(d->client.rotation_about[2], 0);
  // Lower bounds only, since a table keeps the size that an earlier test in the same process grew
  // it to.
  EXPECT_GE(d->FrontSpreadSize, 12);
  EXPECT_GE(d->EdgeSpreadSize, 4);
  // Valid indexes run from 0 to 6, so this tries the first one past the end, and the next line the
  // one below the start.
  EXPECT_EQ(SelectArbCallback(7), 0);
  EXPECT_EQ(SelectArbCallback(-1), 0);
}

TEST_F(FlawDialog, CalculateFillsBothTablesAndShowsTheFlaw) {
  gt::DisplayScope display;
  // Counted before Calculate, so that the flaw's own segment can be told from those already on
  // display.
  const size_t segments = gt::SegmentCount();
  ArbDialogState* d = crk_flawdlg_State();
  d->client.translations[0] = 2.5f;
  d->client.rotation_amount[0] = 90;  // about z
  ArbCalculateCallback();
  const ArbCrackPointsDesc desc = arbQrtrEllipse.points;
  ASSERT_NE(desc, nullptr);
  const std::vector<ArbPoint> front = crk_lib_FrontPoints(desc);
  EXPECT_EQ(front.size(), 16u);
  EXPECT_EQ(filled(d->front_rows), 16);
  // The front table must list the points in the order crk_lib_FrontPoints returns them, with
  // exactly matching text.
  for (std::size_t i = 0; i < front.size(); i++) {
    EXPECT_EQ(d->front_rows[i][0], g(front[i].x)) << i;
    EXPECT_EQ(d->front_rows[i][1], g(front[i].y)) << i;
    EXPECT_EQ(d->front_rows[i][2], g(front[i].z)) << i;
  }
  ASSERT_EQ(filled(d->edge_rows), desc->num_ctrl_pts);
  for (int i = 0; i < desc->num_ctrl_pts; i++) {
    const ArbPoint p = desc->ctrl_pts[i].coords;
    // A quarter turn about z takes (x, y, z) to (-y, x, z) and the translation then adds 2.5 to x,
    // so (1, 0, 0) appears as (2.5, 1, 0). The cells are read back from six significant digits: a
    // value between 1 and 10 can be off by 5e-6, which the tolerance of 1e-5 covers.
    EXPECT_NEAR(std::strtod(d->edge_rows[i][0].c_str(), nullptr), -p.y + 2.5, 1e-5) << i;
    EXPECT_NEAR(std::strtod(d->edge_rows[i][1].c_str(), nullptr), p.x, 1e-5) << i;
    // Only the cell's width is checked for z, which neither the rotation nor the translation
    // changes.
    EXPECT_EQ(d->edge_rows[i][2].size(), 12u) << i;
  }
  // The current flaw is the description, highlighted chain by chain.
  const CrkLibFlaw* f = crk_lib_Flaw();
  ASSERT_EQ(f->nctrl_pts, desc->num_ctrl_pts);
  int chain_pts = 0;
  // A chain's count includes its two end points, so an end shared by two chains counts in both,
  // and the highlight total must do the same.
  for (int i = 0; i < f->nlib_edges; i++) chain_pts += f->edge_lib[i].num_pts;
  EXPECT_EQ(crk_lib_FlawShown(), 1);
  EXPECT_EQ(gsw_hilite_pts_count(), chain_pts);
  // The whole flaw adds a single display segment, however many chains it has, and Cancel must
  // bring the count back.
  EXPECT_EQ(gt::SegmentCount(), segments + 1);
  ArbCancelCallback();
  EXPECT_EQ(crk_lib_FlawShown(), 0);
  EXPECT_EQ(gt::SegmentCount(), segments);
  EXPECT_FALSE(d->managed);
}

TEST_F(FlawDialog, TablesGrowForMorePointsAndKeepTheirSize) {
  ArbDialogState* d = crk_flawdlg_State();
  qrtr()->num_pts = 30;
  ArbCalculateCallback();
  ASSERT_EQ(crk_lib_FrontPoints(arbQrtrEllipse.points).size(), 30u);
  // An exact size, which needs a table that is not already longer than 30 when the test starts.
  EXPECT_EQ(d->FrontSpreadSize, 30);
  EXPECT_EQ(d->front_rows.size(), 30u);
  EXPECT_EQ(filled(d->front_rows), 30);
  // Going from 30 points to 10 must keep the 30 rows but blank rows 11 to 30; otherwise they would
  // still show points of the previous flaw.
  qrtr()->num_pts = 10;
  ArbCalculateCallback();
  EXPECT_EQ(d->FrontSpreadSize, 30);
  ASSERT_EQ(d->front_rows.size(), 30u);
  EXPECT_EQ(filled(d->front_rows), 10);
  for (int i = 10; i < 30; i++)
    EXPECT_EQ(d->front_rows[i], ArbTableRow{}) << "row " << i + 1;
}

TEST_F(FlawDialog, PartEllipseBeyond360PrintsTheAngleTextAndFillsNothing) {
  ArbDialogState* d = crk_flawdlg_State();
  ArbCalculateCallback();  // some rows to keep
  // These are copies. References would follow the tables, and the comparisons at the end would
  // pass whatever Calculate did.
  const auto front = d->front_rows;
  const auto edges = d->edge_rows;
  ASSERT_EQ(SelectArbCallback(3), 1);
  static_cast<_ArbPartEllipseRec*>(arbPartEllipse.dialog_data)->c = 400;
  testing::internal::CaptureStdout();
  ArbCalculateCallback();
  // Pushes buffered output into the capture before it is read.
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Angle must be between 0 and 360 degrees.\n");
  EXPECT_EQ(d->front_rows, front);
  EXPECT_EQ(d->edge_rows, edges);
}

TEST_F(FlawDialog, AcceptWithoutCalculateInsertsNothing) {
  ArbCalculateCallback();
  ASSERT_NE(arbQrtrEllipse.points, nullptr);
  // With no answers queued the dialog opens and stays open, which the last check relies on.
  crk_lib_DispFlawLib();
  // Choosing the shape again drops its description.
  ASSERT_EQ(SelectArbCallback(0), 1);
  EXPECT_EQ(arbQrtrEllipse.points, nullptr);
  // Calculate also made its result the current flaw. It is cleared here so that the zero control
  // points checked below show that Accept added nothing.
  crk_lib_ClearGlobalData();
  EchoCapture echo;
  EXPECT_EQ(ArbAcceptCallback(), 0);
  EXPECT_EQ(echo.text(), "");  // no insertion ran
  EXPECT_EQ(crk_lib_Flaw()->nctrl_pts, 0);
  EXPECT_TRUE(crk_flawdlg_State()->managed);
}

TEST_F(FlawDialog, WriteFileGivesTheFlawFileWritersBytes) {
  kt::TempDir dir;
  // Without a description the pop-up's callback has nothing to write and returns 0.
  EXPECT_EQ(ArbWriteFilePopupCallback(1, dir.file("none").c_str()), 0);  // nothing calculated
  crk_flawdlg_State()->client.translations[2] = 1.0f;
  ArbCalculateCallback();
  const std::string all = dir.file("all"), want_all = dir.file("want_all");
  const std::string front = dir.file("front"), want_front = dir.file("want_front");
  // Choice 1 writes the whole flaw under the given name, while choice 0 writes the front and
  // appends ".frt". The expected bytes come from calling the library's writers on the same
  // description.
  ASSERT_EQ(ArbWriteFilePopupCallback(1, all.c_str()), 1);
  ASSERT_EQ(crk_lib_WriteFlawFile(arbQrtrEllipse.points, want_all.c_str()), 1);
  EXPECT_EQ(kt::read_file(all), kt::read_file(want_all));
  ASSERT_EQ(ArbWriteFilePopupCallback(0, front.c_str()), 1);
  ASSERT_EQ(crk_lib_WriteFrontFile(arbQrtrEllipse.points, want_front.c_str()), 1);
  EXPECT_EQ(kt::read_file(front + ".frt"), kt::read_file(want_front + ".frt"));
  // Two empty files would also compare equal, so a word the flaw file has to contain is looked
  // for.
  EXPECT_NE(kt::read_file(all).find("control_points"), std::string::npos);
}

// The dialog's widgets run headless from queued answers: typed values reach
// the records before "Calculate", the chooser makes another template
// current, and the write pop-up writes what its choice names.
TEST_F(FlawDialog, HeadlessDialogTypesCalculatesAndStaysOpen) {
  gt::DisplayScope display;
  DgbJournalClear();
  // Answers are queued before the dialog opens. Item 0 is the shape's parameter block, and its
  // text names the inner item and the value: "2=30" puts 30 into inner item 2.
  DgbAnswerItem(0, "2=30");  // the quarter ellipse's "Num Points"
  DgbAnswerItem(3, "0");     // first rotation about x ...
  DgbAnswerItem(5, "90");    // ... by 90 degrees
  DgbAnswerItem(18, "2.5");  // along x
  DgbAnswerButton("Calculate");
  ASSERT_EQ(crk_lib_DispFlawLib(), 1);
  // Zero shows that each queued answer was taken; a wrong item number could otherwise go
  // unnoticed.
  EXPECT_EQ(DgbAnswersLeft(), 0);
  ArbDialogState* d = crk_flawdlg_State();
  EXPECT_TRUE(d->managed);
  EXPECT_EQ(qrtr()->num_pts, 30);
  EXPECT_EQ(d->client.rotation_about[0], 0);
  EXPECT_FLOAT_EQ(d->client.rotation_amount[0], 90.0f);
  EXPECT_FLOAT_EQ(d->client.translations[0], 2.5f);
  ASSERT_NE(arbQrtrEllipse.points, nullptr);
  EXPECT_EQ(d->FrontSpreadSize, 30);
  EXPECT_EQ(filled(d->front_rows), 30);
  // Rotated about x, the flaw leaves the plane z = 0 and is moved along x.
  const ArbPoint p = arbQrtrEllipse.points->ctrl_pts[0].trans_coords;
  // A turn about x does not change x, so the difference from the untransformed point is the
  // translation alone.
  EXPECT_NEAR(p.x, arbQrtrEllipse.points->ctrl_pts[0].coords.x + 2.5, 1e-5);
  EXPECT_NE(DgbJournal().find("dialog arbcrack\n"), std::string::npos) << DgbJournal();
  EXPECT_NE(DgbJournal().find("  button Calculate\n"), std::string::npos);
  // Opened again, "Cancel" closes it and removes the highlight.
  EXPECT_EQ(crk_lib_FlawShown(), 1);
  DgbAnswerButton("Cancel");
  crk_lib_DispFlawLib();
  EXPECT_FALSE(d->managed);
  EXPECT_EQ(crk_lib_FlawShown(), 0);
}

TEST_F(FlawDialog, HeadlessChooserMakesThePartEllipseCurrent) {
  ArbCalculateCallback();
  ASSERT_NE(arbQrtrEllipse.points, nullptr);
  DgbAnswerButton("Select Shape");
  DgbAnswerItem(3, "");  // the part ellipse's drawing
  DgbAnswerButton("Accept");
  // Queued after the chooser's "Accept", so item 0 now means the part ellipse's parameters.
  DgbAnswerItem(0, "8=400");  // its "c (deg)"
  DgbAnswerButton("Calculate");
  testing::internal::CaptureStdout();
  crk_lib_DispFlawLib();
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Angle must be between 0 and 360 degrees.\n");
  EXPECT_EQ(crk_flawdlg_State()->arb_data, &arbPartEllipse);
  // The typed value reaches the record even though Calculate then refuses it; only the description
  // is not made.
  EXPECT_FLOAT_EQ(static_cast<_ArbPartEllipseRec*>(arbPartEllipse.dialog_data)->c, 400.0f);
  EXPECT_EQ(arbPartEllipse.points, nullptr);
  EXPECT_NE(arbQrtrEllipse.points, nullptr);  // the other shape keeps its description
  EXPECT_TRUE(crk_flawdlg_State()->managed);
}

TEST_F(FlawDialog, HeadlessWritePopupWritesTheChosenFile) {
  kt::TempDir dir;
  const std::string all = dir.file("all"), want = dir.file("want"), front = dir.file("front");
  struct Case {
    const char* choice;
    const char* button;
    std::string name;
  };
  // Comes first in the queue, since the write pop-up needs a calculated description.
  DgbAnswerButton("Calculate");
  for (const Case& c : {Case{"1", "Accept", all}, Case{"0", "Accept", front},
                        Case{"1", "Cancel", dir.file("never")}}) {
    DgbAnswerButton("Write File");
    DgbAnswerItem(0, c.choice);
    DgbAnswerButton(c.button);
    // File names wait in a queue of their own, separate from the dialog answers.
    UgnQueueFileBoxName(c.name.c_str());
  }
  crk_lib_DispFlawLib();
  // Empties the name queue, so that a name no file box took cannot reach a later test.
  UgnClearFileBoxNames();
  ASSERT_NE(arbQrtrEllipse.points, nullptr);
  ASSERT_EQ(crk_lib_WriteFlawFile(arbQrtrEllipse.points, want.c_str()), 1);
  EXPECT_EQ(kt::read_file(all), kt::read_file(want));
  // Reusing the name does not overwrite the flaw file, as the front writer adds ".frt".
  ASSERT_EQ(crk_lib_WriteFrontFile(arbQrtrEllipse.points, want.c_str()), 1);
  EXPECT_EQ(kt::read_file(front + ".frt"), kt::read_file(want + ".frt"));
  FILE* never = std::fopen(dir.file("never").c_str(), "r");
  EXPECT_EQ(never, nullptr);
  if (never) std::fclose(never);
}

// Each template's parameter dialog stores its items into its own record,
// choices and check boxes included, when "Calculate" is pressed.
TEST_F(FlawDialog, HeadlessParameterItemsReachTheirTemplatesRecord) {
  // Copies of the three records, because the fixture restores only the quarter and part ellipses.
  const _ArbFullEllipseRec full = *static_cast<_ArbFullEllipseRec*>(arbFullEllipse.dialog_data);
  const _ArbThroughRec through = *static_cast<_ArbThroughRec*>(arbThrough.dialog_data);
  const _ArbDonutRec donut = *static_cast<_ArbDonutRec*>(arbDonut.dialog_data);
  struct Case {
    int shape;
    std::vector<const char*> items;
  };
  // Each text is "item=value". For a choice the value is the entry's index, not its label: "2=2"
  // stores 2 in num_pts, the entry labelled 128. For a check box, 1 means on.
  const Case cases[] = {{2, {"2=2", "4=3.5"}}, {4, {"10=4.5", "12=2"}}, {6, {"1=0", "3=2", "10=1"}}};
  for (const Case& c : cases) {
    DgbAnswerButton("Select Shape");
    DgbAnswerItem(c.shape, "");
    DgbAnswerButton("Accept");
    for (const char* item : c.items) DgbAnswerItem(0, item);
    DgbAnswerButton("Calculate");
  }
  testing::internal::CaptureStdout();
  crk_lib_DispFlawLib();
  testing::internal::GetCapturedStdout();
  const auto* f = static_cast<_ArbFullEllipseRec*>(arbFullEllipse.dialog_data);
  const auto* t = static_cast<_ArbThroughRec*>(arbThrough.dialog_data);
  const auto* d = static_cast<_ArbDonutRec*>(arbDonut.dialog_data);
  EXPECT_EQ(f->num_pts, 2);  // "128"
  EXPECT_FLOAT_EQ(f->a, 3.5f);
  EXPECT_FLOAT_EQ(t->d, 4.5f);
  EXPECT_EQ(t->fit, 2);  // "p3"
  // A field that no answer named keeps its earlier value.
  EXPECT_FLOAT_EQ(t->a, through.a);
  EXPECT_EQ(d->num_pts, 0);  // "36"
  EXPECT_FLOAT_EQ(d->a, 2.0f);
  EXPECT_EQ(d->inner, 1);
  EXPECT_EQ(d->outer, 0);
  EXPECT_EQ(crk_flawdlg_State()->arb_data, &arbDonut);
  *static_cast<_ArbFullEllipseRec*>(arbFullEllipse.dialog_data) = full;
  *static_cast<_ArbThroughRec*>(arbThrough.dialog_data) = through;
  *static_cast<_ArbDonutRec*>(arbDonut.dialog_data) = donut;
}

}  // namespace
