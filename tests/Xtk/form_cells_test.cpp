// The arithmetic of the cell-grid widgets, without a display: cell boxes,
// natural size, resize, used size, focus walks, diagram mapping, paging
// and slider positions.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <vector>

#include "Xtk/FacDiagram.h"
#include "Xtk/FacFBox.h"
#include "Xtk/FacForm.h"
#include "Xtk/FacScrollForm.h"

namespace {

// With gaps of 5 and cells of 20, neighbouring columns and rows start 25 pixels apart, the first
// at 5.
const FacFormCells kDefault = {5, 5, 20, 20};

TEST(FacFormCells, CellBoxes) {
  struct Case {
    int xc, yc, w, h;
    int x, y, pw, ph;
  } cases[] = {
      {1, 1, 1, 1, 5, 5, 20, 20},
      {3, 1, 2, 1, 55, 5, 45, 20},
      {2, 4, 1, 3, 30, 80, 20, 70},
  };
  // A span also covers the gaps between its cells: column 3 starts at 5 + 2 * 25 = 55, and two
  // columns are 2 * 20 + 5 = 45 wide. Three rows are 3 * 20 + 2 * 5 = 70 high.
  for (const Case& c : cases) {
    int x, y, w, h;
    FacFormCellBox(kDefault, c.xc, c.yc, c.w, c.h, &x, &y, &w, &h);
    EXPECT_EQ(x, c.x) << c.xc << "," << c.yc;
    EXPECT_EQ(y, c.y) << c.xc << "," << c.yc;
    EXPECT_EQ(w, c.pw) << c.xc << "," << c.yc;
    EXPECT_EQ(h, c.ph) << c.xc << "," << c.yc;
  }
}

// Builds one child's reply. For XtGeometryNo the current size is what the child needs; for
// XtGeometryAlmost it is the preferred size, and only in the dimensions whose bit is set in mode.
FacFormChildAnswer Placed(int xc, int yc, int w, int h, int answer, int cur_w, int cur_h,
                          unsigned mode = 0, int pw = 0, int ph = 0) {
  FacFormChildAnswer a = {};
  a.x_cell = xc;
  a.y_cell = yc;
  a.width = w;
  a.height = h;
  a.cur_width = cur_w;
  a.cur_height = cur_h;
  a.answer = answer;
  a.mode = mode;
  a.pref_width = pw;
  a.pref_height = ph;
  return a;
}

// A spanning child's need loses the inner gaps and is split over its cells: (51 - 5) / 2 = 23, so
// the form is 2 * 23 + 5 + 10 = 61 wide. A need that the gaps use up still leaves one pixel per
// cell. The starting cell size is no minimum: in the last case the height falls from 20 to 12,
// because the 99 has no CWHeight bit and does not count.
TEST(FacFormCells, NaturalSizeFromTheChildrensAnswers) {
  struct Case {
    const char* what;
    std::vector<FacFormChildAnswer> children;
    int cell_w, cell_h, form_w, form_h;
  } cases[] = {
      {"one child refusing at 50 x 30", {Placed(1, 1, 1, 1, XtGeometryNo, 50, 30)}, 50, 30, 60, 40},
      {"spanning 2, Almost 51 wide",
       {Placed(1, 1, 2, 1, XtGeometryAlmost, 10, 10, CWWidth, 51, 0)}, 23, 20, 61, 30},
      {"spanning 2, refusing at 51", {Placed(1, 1, 2, 1, XtGeometryNo, 51, 20)}, 23, 20, 61, 30},
      {"spanning 2, refusing at 5", {Placed(1, 1, 2, 1, XtGeometryNo, 5, 5)}, 1, 5, 17, 15},
      {"Almost below the gaps still needs a pixel",
       {Placed(1, 1, 3, 1, XtGeometryAlmost, 1, 1, CWWidth | CWHeight, 4, 7)}, 1, 7, 23, 17},
      {"every child accepts: the cells stay",
       {Placed(1, 1, 1, 1, XtGeometryYes, 3, 3), Placed(2, 2, 1, 1, XtGeometryYes, 3, 3)}, 20,
       20, 55, 55},
      {"largest need wins, height only where the reply has it",
       {Placed(1, 1, 1, 1, XtGeometryAlmost, 1, 1, CWWidth, 30, 99),
        Placed(2, 1, 1, 1, XtGeometryNo, 25, 12)},
       30, 12, 75, 22},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, because the call writes the new cell size back into it.
    FacFormCells g = kDefault;
    int W, H;
    FacFormNaturalSize(&g, c.children, &W, &H);
    EXPECT_EQ(g.cell_width, c.cell_w) << c.what;
    EXPECT_EQ(g.cell_height, c.cell_h) << c.what;
    EXPECT_EQ(W, c.form_w) << c.what;
    EXPECT_EQ(H, c.form_h) << c.what;
  }
}

TEST(FacFormCells, UnplacedChildAddsTwoMarginsAcrossAndOneDown) {
  // All zero means no cell position and the answer XtGeometryYes, so only the current size can
  // enlarge the form: 100 + 2 * 5 and 50 + 5.
  FacFormChildAnswer a = {};
  a.cur_width = 100;
  a.cur_height = 50;
  FacFormCells g = kDefault;
  int W, H;
  FacFormNaturalSize(&g, {a}, &W, &H);
  EXPECT_EQ(W, 110);
  EXPECT_EQ(H, 55);
}

TEST(FacFormCells, ResizeAndUsedSize) {
  int cw, ch;
  FacFormResizeCells(kDefault, 100, 100, 3, 2, &cw, &ch);
  EXPECT_EQ(cw, 26);  // (100 - 10 - 10) / 3; the rest stays empty
  EXPECT_EQ(ch, 42);
  // No columns or rows must not lead to a division by zero; the result is the size less a single
  // 5.
  FacFormResizeCells(kDefault, 100, 60, 0, 0, &cw, &ch);
  EXPECT_EQ(cw, 95);
  EXPECT_EQ(ch, 55);

  struct Case {
    int total, n, used;
  } cases[] = {{100, 3, 100}, {101, 3, 100}, {50, 0, 50}, {50, 1, 50}, {7, 2, 7}, {8, 2, 7}};
  // Pixels left over by the division are not used: 101 over three cells gives (101 - 10) / 3 = 30,
  // and 3 * 30 + 10 = 100. With no cells the whole length counts as used.
  for (const Case& c : cases)
    EXPECT_EQ(FacFormUsedPixels(5, c.total, c.n), c.used) << c.total << "/" << c.n;
}

// Up and down run through the cells column by column, left and right row by row, and both wrap at
// the ends. The result is an index into the list of children, not a cell number.
TEST(FacFormCells, WalksInATwoByTwoGrid) {
  // Children in order (col, row): (1,1) (2,1) (1,2) (2,2).
  std::vector<FacFormCellPos> grid = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
  struct Case {
    int dir, col, row;
    int to;
    bool wrapped;
  } cases[] = {
      {1, 1, 1, 3, true},   // up from (1,1) wraps to (2,2)
      {1, 2, 2, 1, false},  // up in the same column
      {1, 2, 1, 2, false},  // up from (2,1): the column to the left, its largest row
      {4, 2, 1, 2, false},  // right from (2,1) goes to (1,2)
      {4, 2, 2, 0, true},   // right from (2,2) wraps to (1,1)
      {2, 1, 1, 2, false},  // down
      {2, 1, 2, 1, false},  // down from (1,2): next column, its smallest row
      {2, 2, 2, 0, true},   // down from the last cell wraps
      {3, 1, 2, 1, false},  // left from (1,2): the row above, its largest column
      {3, 1, 1, 3, true},   // left from (1,1) wraps to (2,2)
  };
  for (const Case& c : cases) {
    bool wrapped = false;
    EXPECT_EQ(FacFormWalkChoice(grid, c.dir, c.col, c.row, &wrapped), c.to)
        << c.dir << " from " << c.col << "," << c.row;
    EXPECT_EQ(wrapped, c.wrapped) << c.dir << " from " << c.col << "," << c.row;
  }
  bool w;
  // A direction outside 1 to 4 chooses no child.
  EXPECT_EQ(FacFormWalkChoice(grid, 5, 1, 1, &w), -1);
  // A child sharing its cell with an earlier one is never chosen; an
  // unplaced child counts as column 0.
  std::vector<FacFormCellPos> shared = {{1, 1}, {2, 1}, {2, 1}, {0, 1}};
  // Children 1 and 2 share cell (2,1), so the earlier one is chosen. Going left from column 1
  // finds the unplaced child in column 0 instead of wrapping.
  EXPECT_EQ(FacFormWalkChoice(shared, 4, 1, 1, &w), 1);
  EXPECT_EQ(FacFormWalkChoice(shared, 3, 1, 1, &w), 3);
}

// At 104 x 54 a margin of 2 leaves 100 x 50, so the square has side 50 and starts at 2 + 25 = 27
// across. Diagram y grows upwards and window y downwards, so the largest y maps to the top pixel,
// 2. In the second case a range of 2 over 50 pixels gives 25 pixels per unit.
TEST(FacDiagramMapping, SquareCentredAlongTheLongerSide) {
  struct Case {
    int w, h;
    FacScaleRec s;
    float x0, x1, y0, y1;
    int px0, px1, py0, py1;
  } cases[] = {
      {104, 54, {0, 1, 0, 1}, 0, 1, 1, 0, 27, 77, 2, 52},
      {54, 104, {1, 3, 0, 2}, 1, 3, 2, 0, 2, 52, 27, 77},
  };
  for (const Case& c : cases) {
    float ax, bx, ay, by;
    FacDiagramMapping(c.w, c.h, 2, c.s, &ax, &bx, &ay, &by);
    EXPECT_EQ((int)(ax * c.x0 + bx), c.px0) << c.w << "x" << c.h;
    EXPECT_EQ((int)(ax * c.x1 + bx), c.px1) << c.w << "x" << c.h;
    EXPECT_EQ((int)(ay * c.y0 + by), c.py0) << c.w << "x" << c.h;
    EXPECT_EQ((int)(ay * c.y1 + by), c.py1) << c.w << "x" << c.h;
  }
}

// Positions 1 and 2 start the text at the anchor, 3 to 5 centre it (100 - 10) and 6 to 8 end it
// there (100 - 20). Down, the baseline moves by nothing, by half the 9 rounded down to 4, or by
// all of it. Numbers outside 1 to 8 leave the anchor as it is.
TEST(FacDiagramMapping, LabelOrigins) {
  // Anchor (100, 50), text 20 wide, ascent less one 9.
  struct Case {
    int loc, x, y;
  } cases[] = {{1, 100, 54}, {2, 100, 59}, {3, 90, 50}, {4, 90, 54}, {5, 90, 59},
               {6, 80, 50},  {7, 80, 54},  {8, 80, 59}, {0, 100, 50}, {9, 100, 50}};
  for (const Case& c : cases) {
    int x, y;
    FacDiagramLabelOrigin(c.loc, 100, 50, 20, 9, &x, &y);
    EXPECT_EQ(x, c.x) << c.loc;
    EXPECT_EQ(y, c.y) << c.loc;
  }
}

// A page moves by one row less than is shown, so one row stays in view: 1, 3, 5, 7. The next step
// would be 9, but the last full view starts at 10 - 3 + 1 = 8, and further paging stays there.
TEST(FacFBoxPaging, ThreeRowsOverTen) {
  std::vector<int> seen;
  int r = 1;
  for (int k = 0; k < 6; ++k) {
    r = FacFBoxPageForward(r, 10, 3);
    seen.push_back(r);
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 5, 7, 8, 8, 8}));
}

// The position is the share of the scrollable rows already passed, in percent: row 2 of 4 with 2
// shown gives 100 * 1 / (4 - 2) = 50. When all rows are shown that divisor would be 0, and the
// position is 0.
TEST(FacScrollFormSlider, PositionFromTheFirstShownRow) {
  EXPECT_EQ(FacScrollFormSliderPos(1, 4, 2), 0);
  EXPECT_EQ(FacScrollFormSliderPos(2, 4, 2), 50);
  EXPECT_EQ(FacScrollFormSliderPos(3, 4, 2), 100);
  EXPECT_EQ(FacScrollFormSliderPos(4, 4, 2), 100);  // at most 100
  EXPECT_EQ(FacScrollFormSliderPos(1, 2, 2), 0);
}

}  // namespace
