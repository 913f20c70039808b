// The spreadsheet on a real server: labels and cells where they belong,
// reads and writes, cell types, navigation by real keys with and without
// infinite rows, scrolling, and counts that only grow.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>

#include "Xtk/FacFBox.h"
#include "Xtk/FacFieldP.h"
#include "Xtk/FacForm.h"
#include "Xtk/FacScrollbar.h"
#include "Xtk/FacSpreadSheetP.h"
#include "support/xinput.h"
#include "support/xt_sheet.h"
#include "support/xt_app.h"

namespace {

// Gives the sheet's private part by reference, so a field read through it later shows the value of
// that moment. The cast checks nothing: the widget must be a spreadsheet.
FacSpreadSheetPart& SP(Widget w) { return ((FacSpreadSheetWidget)w)->spread; }
// A border value of 1 is what these tests take as the sign that a cell has the keyboard focus.
bool Framed(Widget f) { return ((FacFieldWidget)f)->field.border_on == 1; }

// The types argument goes through unchanged as a pointer-sized value: either the address of an int
// array, one entry per column, or a small number itself that counts for all cells. The wait is
// needed because later steps translate window coordinates and send real keys.
Widget MakeSheet(int rows, int cols, int rows_shown, int cols_shown, bool editable,
                 bool infinite = false, XtPointer types = nullptr) {
  Widget fs = XtVaCreateManagedWidget(
      "sheet", facSpreadSheetWidgetClass, toplevel, "facRows", rows, "facCols", cols,
      "facRowsShown", rows_shown, "facColsShown", cols_shown, "facEditable", editable,
      "facInfiniteRows", infinite, "facFieldType", types, "appHorizDist", 30, "appVertDist", 30,
      nullptr);
  EXPECT_TRUE(kt::wait_viewable(SP(fs).data_box));
  return fs;
}

Widget Cell(Widget fs, int row, int col) { return kt::sheet_cell(fs, row, col); }

// A widget's position in the sheet's window.
void InSheet(Widget fs, Widget w, int* x, int* y) {
  // XTranslateCoordinates insists on a place for the child window; only x and y are used.
  Window child;
  XTranslateCoordinates(XtDisplay(fs), XtWindow(w), XtWindow(fs), 0, 0, x, y, &child);
}

TEST(FacSpreadSheet, LabelsBesideAndAboveTheirCells) {
  kt::RemScope rem;
  Widget fs = MakeSheet(3, 2, 3, 2, false);
  for (int i = 1; i <= 3; ++i)
    EXPECT_STREQ(FacFormGetText(SP(fs).row_label_form, i, 1), std::to_string(i).c_str());
  EXPECT_STREQ(FacSpreadSheetGetColLabel(fs, 1), "A");
  EXPECT_STREQ(FacSpreadSheetGetColLabel(fs, 2), "B");
  EXPECT_EQ(SP(fs).rows_shown, 3);
  EXPECT_EQ(SP(fs).cols_shown, 2);
  // All three rows fit in the view, so no vertical bar is managed.
  EXPECT_FALSE(XtIsManaged(SP(fs).vert_scroll));
  // Row label 3 is level with row 3; label "B" stands above column B, left
  // of nothing but the data.
  int lx, ly, cx, cy;
  InSheet(fs, XtNameToWidget(fs, "rowLabelBox"), &lx, &ly);
  // Children count from 0 and rows from 1, so index 2 is the label of row 3.
  Widget row3 = ((CompositeWidget)SP(fs).row_label_form)->composite.children[2];
  int rx, ry;
  InSheet(fs, row3, &rx, &ry);
  InSheet(fs, Cell(fs, 3, 1), &cx, &cy);
  // Labels and cells have different parents, so their core.x and core.y can't be compared
  // directly; both were first brought into the sheet's window.
  EXPECT_EQ(ry, cy);
  EXPECT_LT(rx, cx);
  int bx, by;
  InSheet(fs, FacSpreadSheetGetColWidget(fs, 2), &bx, &by);
  InSheet(fs, Cell(fs, 1, 2), &cx, &cy);
  EXPECT_EQ(bx, cx);
  EXPECT_LT(by, cy);
  EXPECT_EQ(FacSpreadSheetGetColWidget(fs, 3), nullptr);
}

TEST(FacSpreadSheet, ReadsOutsideAreNullAndWritesAddRows) {
  kt::RemScope rem;
  Widget fs = MakeSheet(3, 2, 3, 2, true);
  // Rows and columns count from 1: row 4 is past the three rows, column 0 is before the first, and
  // column 3 is past the second.
  EXPECT_EQ(FacSpreadSheetGetText(fs, 4, 1), nullptr);
  EXPECT_EQ(FacSpreadSheetGetText(fs, 1, 0), nullptr);
  EXPECT_EQ(FacSpreadSheetGetText(fs, 1, 3), nullptr);
  // Writing to row 5 of a three-row sheet adds rows 4 and 5, while the column count stays at 2.
  FacSpreadSheetSetText(fs, 5, 1, "x");
  int rows, cols;
  FacSpreadSheetGetSize(fs, &rows, &cols);
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(cols, 2);
  EXPECT_STREQ(FacSpreadSheetGetText(fs, 5, 1), "x");
  EXPECT_STREQ(FacFormGetText(SP(fs).row_label_form, 4, 1), "4");
  // Row 4 was never written to, yet it must have a cell in each column.
  ASSERT_NE(Cell(fs, 4, 2), nullptr);
  FacSpreadSheetSetColLabel(fs, 2, "Load");
  EXPECT_STREQ(FacSpreadSheetGetColLabel(fs, 2), "Load");
  FacSpreadSheetClear(fs);
  // An empty string, not null, shows that row 5 still exists: clearing removes text, not rows.
  EXPECT_STREQ(FacSpreadSheetGetText(fs, 5, 1), "");
  // Smaller counts change nothing; larger ones add rows and columns.
  XtVaSetValues(fs, "facRows", 2, "facCols", 1, nullptr);
  FacSpreadSheetGetSize(fs, &rows, &cols);
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(cols, 2);
  // Growing from 5 x 2 to 6 x 3 in one call must fill both the new row and the new column,
  // including their shared corner (6, 3).
  XtVaSetValues(fs, "facRows", 6, "facCols", 3, nullptr);
  FacSpreadSheetGetSize(fs, &rows, &cols);
  EXPECT_EQ(rows, 6);
  EXPECT_EQ(cols, 3);
  EXPECT_NE(Cell(fs, 6, 3), nullptr);
  EXPECT_NE(Cell(fs, 1, 3), nullptr);
  EXPECT_STREQ(FacSpreadSheetGetColLabel(fs, 3), "C");
  FacSpreadSheetSetText(fs, 6, 3, "corner");
  EXPECT_STREQ(FacSpreadSheetGetText(fs, 6, 3), "corner");
}

TEST(FacSpreadSheet, CellTypesPerColumnOrForAll) {
  kt::RemScope rem;
  // As the checks below show, 1 gives an int field, 0 a plain field and 2 a float field.
  int types[] = {1, 0, 2};
  Widget fs = MakeSheet(2, 3, 2, 3, true, false, (XtPointer)types);
  types[0] = 2;  // the sheet keeps its own copy
  XtVaSetValues(fs, "facRows", 3, nullptr);
  // Row 1 was made with the sheet and row 3 by the later set-values call, after types[0] had
  // changed; both must have an int field in column 1.
  for (int row : {1, 3}) {
    EXPECT_EQ(XtClass(Cell(fs, row, 1)), facIntFieldWidgetClass) << row;
    EXPECT_EQ(XtClass(Cell(fs, row, 2)), facFieldWidgetClass) << row;
    EXPECT_EQ(XtClass(Cell(fs, row, 3)), facFloatFieldWidgetClass) << row;
  }
  // Here the number 2 itself is passed as the pointer, not the address of an array.
  Widget all = MakeSheet(2, 2, 2, 2, true, false, (XtPointer)2);
  EXPECT_EQ(XtClass(Cell(all, 2, 2)), facFloatFieldWidgetClass);
}

// One key step: the starting cell, the keysym, the cell expected to have the focus afterwards and
// the row count expected then. Rows and columns count from 1.
struct Nav {
  int from_row, from_col;
  unsigned long key;
  int to_row, to_col;
  int rows_after;
};

// Puts the focus on the starting cell, taps the key and waits for the frame to reach the target. A
// failed ASSERT leaves only this helper, so the calling test goes on to its next step.
void Walk(Widget fs, const Nav& n) {
  Widget from = Cell(fs, n.from_row, n.from_col);
  ASSERT_TRUE(XtCallAcceptFocus(from, nullptr));
  // The key must not be sent before the focus has arrived, or another widget could receive it.
  ASSERT_TRUE(kt::xt_wait_for([&] { return Framed(from); }));
  kt::key_tap(n.key);
  EXPECT_TRUE(kt::xt_wait_for([&] {
    // Looked up again on each poll, because with infinite rows the target doesn't exist until the
    // key is handled; null just means keep waiting.
    Widget to = Cell(fs, n.to_row, n.to_col);
    return to && Framed(to);
  })) << n.from_row << "," << n.from_col << " key " << n.key;
  int rows, cols;
  FacSpreadSheetGetSize(fs, &rows, &cols);
  EXPECT_EQ(rows, n.rows_after) << n.from_row << "," << n.from_col << " key " << n.key;
}

TEST(FacSpreadSheet, ReturnAndTabAtTheEnds) {
  kt::RemScope rem;
  kt::pointer_to(toplevel, 2, 2);
  Widget fs = MakeSheet(3, 2, 3, 2, true);
  // Return runs down a column and on to the top of the next: (3,1) to (1,2), and (3,2) back to
  // (1,1). Tab runs along a row and on to the next. Up and Left go the opposite ways, so Up from
  // (1,1) ends at (3,2).
  for (const Nav& n : {Nav{3, 1, XK_Return, 1, 2, 3}, Nav{3, 2, XK_Return, 1, 1, 3},
                       Nav{1, 1, XK_Return, 2, 1, 3}, Nav{3, 2, XK_Tab, 1, 1, 3},
                       Nav{1, 2, XK_Tab, 2, 1, 3}, Nav{1, 1, XK_Up, 3, 2, 3},
                       Nav{2, 1, XK_Left, 1, 2, 3}})
    Walk(fs, n);
  // With infinite rows the last row grows the sheet instead of wrapping. The second step starts in
  // row 4, which exists only because the first step added it.
  Widget inf = MakeSheet(3, 2, 3, 2, true, true);
  Walk(inf, {3, 2, XK_Return, 4, 2, 4});  // a new row, the same column
  Walk(inf, {4, 2, XK_Tab, 5, 1, 5});     // the first cell of a new row
}

TEST(FacSpreadSheet, MovingRightPastTheViewShowsTheTarget) {
  kt::RemScope rem;
  kt::pointer_to(toplevel, 2, 2);
  Widget fs = MakeSheet(3, 4, 3, 2, true);
  ASSERT_EQ(SP(fs).cols_shown, 2);
  ASSERT_TRUE(XtIsManaged(SP(fs).horiz_scroll));
  Walk(fs, {1, 2, XK_Tab, 1, 3, 3});
  // The view moves just far enough: target column 3 with two columns shown gives 3 - 2 + 1 = 2.
  EXPECT_EQ(SP(fs).start_col, 2);  // column C is the last shown one
  int r, c;
  FacFBoxPosition(SP(fs).col_label_box, &r, &c);
  // The column labels sit in a box of their own, which has to scroll along with the data.
  EXPECT_EQ(c, 2);
  Walk(fs, {1, 4, XK_Tab, 2, 1, 3});  // the next row, back to column A
  EXPECT_EQ(SP(fs).start_col, 1);
  Walk(fs, {2, 1, XK_Left, 1, 4, 3});  // the row above, its last column
  // Column 4 becomes the last shown one, so the first is 4 - 2 + 1 = 3.
  EXPECT_EQ(SP(fs).start_col, 3);
}

struct Moves {
  int calls = 0;
  FacSpreadShtMoveCellRec last = {};
};
void OnMove(Widget, XtPointer client, XtPointer call) {
  auto* m = (Moves*)client;
  ++m->calls;
  // The record is copied, so the test can read it after the callback has returned.
  m->last = *(FacSpreadShtMoveCellRec*)call;
}

TEST(FacSpreadSheet, DownPastRowThousandScrollsAndReports) {
  kt::RemScope rem;
  kt::pointer_to(toplevel, 2, 2);
  Widget fs = MakeSheet(1200, 1, 5, 1, true);
  Moves moves;
  XtAddCallback(fs, "facMoveCell", OnMove, &moves);
  Walk(fs, {1000, 1, XK_Down, 1001, 1, 1200});
  EXPECT_EQ(SP(fs).start_row, 1001 - 5 + 1);
  int r, c;
  FacFBoxPosition(SP(fs).data_box, &r, &c);
  // The data and the row labels are separate boxes; both must start at 1001 - 5 + 1 = 997 or the
  // labels would name the wrong rows.
  EXPECT_EQ(r, 997);
  FacFBoxPosition(SP(fs).row_label_box, &r, &c);
  EXPECT_EQ(r, 997);
  // The focused cell lies inside the shown part of the data box.
  int x, y;
  Window child;
  Widget box = SP(fs).data_box;
  // Measured from the data box: a cell scrolled off the top would have a negative y, one below the
  // view a y of at least the box's height.
  XTranslateCoordinates(XtDisplay(fs), XtWindow(Cell(fs, 1001, 1)), XtWindow(box), 0, 0, &x, &y,
                        &child);
  EXPECT_GE(y, 0);
  EXPECT_LT(y, (int)box->core.height);
  // The focus frame and the callback are separate effects, so the report gets a wait of its own.
  ASSERT_TRUE(kt::xt_wait_for([&] { return moves.last.row == 1001; }));
  EXPECT_EQ(moves.last.col, 1);
  EXPECT_EQ(moves.last.spread_sheet, fs);
}

TEST(FacSpreadSheet, SliderDragShowsTheRowAndArrowsScroll) {
  kt::RemScope rem;
  Widget fs = MakeSheet(20, 2, 5, 2, false);
  ASSERT_EQ(SP(fs).rows_shown, 5);
  ASSERT_TRUE(XtIsManaged(SP(fs).vert_scroll));
  FacScrollbarCallbackRec drag = {3, 50};
  XtCallCallbacks(SP(fs).vert_scroll, XtNcallback, &drag);
  // With 20 rows and 5 shown, the first row can be 1 to 16, which is 15 steps. Half of that is
  // 7.5, and the expected row is 1 + 7 = 8.
  EXPECT_EQ(SP(fs).start_row, 8);
  int r, c;
  FacFBoxPosition(SP(fs).data_box, &r, &c);
  EXPECT_EQ(r, 8);
  FacFBoxPosition(SP(fs).row_label_box, &r, &c);
  EXPECT_EQ(r, 8);
  // Row label 8 now stands at the top of the shown rows, level with row 8.
  int lx, ly, cx, cy;
  Widget label8 = ((CompositeWidget)SP(fs).row_label_form)->composite.children[7];
  InSheet(fs, label8, &lx, &ly);
  // Compared with the box itself, not with a cell, since row 8 should start right at the box's top
  // edge.
  InSheet(fs, SP(fs).data_box, &cx, &cy);
  EXPECT_EQ(ly, cy);
  FacScrollbarCallbackRec down = {5, 0};
  XtCallCallbacks(SP(fs).vert_scroll, XtNcallback, &down);
  // Reason 5 moves one row down, from 8 to 9; the 0 in the record isn't taken as a position.
  EXPECT_EQ(SP(fs).start_row, 9);
  FacScrollbarCallbackRec page = {2, 0};
  XtCallCallbacks(SP(fs).vert_scroll, XtNcallback, &page);
  // Reason 2 goes back by one row less than the view holds: 9 - 4 = 5.
  EXPECT_EQ(SP(fs).start_row, 5);
}

TEST(FacSpreadSheet, HighlightSinksOneRowLabel) {
  kt::RemScope rem;
  Widget fs = MakeSheet(3, 1, 3, 1, false);
  auto relief = [&](int row) {
    Widget l = ((CompositeWidget)SP(fs).row_label_form)->composite.children[row - 1];
    return ((FacFieldWidget)l)->field.relief;
  };
  FacSpreadSheetHighlightRow(fs, 2);
  EXPECT_EQ(relief(2), 1);
  // Row 3 is highlighted without releasing row 2 first; the sheet itself must raise the old label,
  // so that one label at most is sunken.
  FacSpreadSheetHighlightRow(fs, 3);
  EXPECT_EQ(relief(2), 0);
  EXPECT_EQ(relief(3), 1);
  FacSpreadSheetUnHighlightRow(fs);
  EXPECT_EQ(relief(3), 0);
}

}  // namespace
