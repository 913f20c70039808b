// The scrolling box of cells on a real server: paging moves the form inside
// the box, and a box larger than its form enlarges the form.
#include <gtest/gtest.h>

#include <vector>

#include "Xtk/FacFBox.h"
#include "Xtk/FacField.h"
#include "Xtk/FacForm.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

struct Boxed {
  Widget box, form;
  std::vector<Widget> cells;
};

Boxed MakeBox(int rows, int cols, int shown_rows, int shown_cols) {
  Boxed b;
  b.box = XtVaCreateWidget("box", facFBoxWidgetClass, toplevel, "facFBoxRows", shown_rows,
                           "facFBoxCols", shown_cols, "appHorizDist", 40, "appVertDist", 40,
                           nullptr);
  b.form = XtVaCreateManagedWidget("form", facFormWidgetClass, b.box, "facSpace", 1, "facMargin",
                                   0, nullptr);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      b.cells.push_back(XtVaCreateManagedWidget("cell", facFieldWidgetClass, b.form, "facFormX",
                                                c, "facFormY", r, nullptr));
  XtManageChild(b.box);
  EXPECT_TRUE(kt::wait_viewable(b.box));
  return b;
}

TEST(FacFBox, PagingDownMovesTheFormUpInsideTheBox) {
  kt::RemScope rem;
  Boxed b = MakeBox(10, 1, 3, 1);
  int cw, ch, rows, cols, margin, space;
  FacFormGetSizeInfo(b.form, &cw, &ch, &rows, &cols, &margin, &space);
  EXPECT_EQ(b.box->core.height, 3 * ch + 2);  // three cells and their gaps
  std::vector<int> seen;
  for (int k = 0; k < 5; ++k) {
    int r = 0;
    FacFBoxPageDown(b.box, &r);
    seen.push_back(r);
    EXPECT_EQ(b.form->core.y, -(r - 1) * (ch + 1)) << r;
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 5, 7, 8, 8}));
  // The row shown at the box's top is the first shown row's cell.
  Window child;
  int x, y;
  XTranslateCoordinates(XtDisplay(b.box), XtWindow(b.cells[7]), XtWindow(b.box), 0, 0, &x, &y,
                        &child);
  EXPECT_EQ(y, 0);
  int r = 0;
  FacFBoxPageUp(b.box, &r);
  EXPECT_EQ(r, 6);
  FacFBoxScrollUp(b.box, &r);
  EXPECT_EQ(r, 5);
  // A block already shown does not scroll; one below the view becomes the
  // last shown rows.
  FacFBoxShowWidget(b.box, 1, 6, 1, 1);
  FacFBoxPosition(b.box, &r, &x);
  EXPECT_EQ(r, 5);
  FacFBoxShowWidget(b.box, 1, 9, 1, 2);
  FacFBoxPosition(b.box, &r, &x);
  EXPECT_EQ(r, 8);
}

TEST(FacFBox, OneColumnBoxPagesSideways) {
  kt::RemScope rem;
  Boxed b = MakeBox(1, 4, 1, 1);
  int c = 0;
  FacFBoxPageRight(b.box, &c);
  EXPECT_EQ(c, 2);
  FacFBoxPageRight(b.box, &c);
  FacFBoxPageRight(b.box, &c);
  FacFBoxPageRight(b.box, &c);
  EXPECT_EQ(c, 4);
  FacFBoxPageLeft(b.box, &c);
  EXPECT_EQ(c, 3);
}

TEST(FacFBox, ABoxLargerThanItsFormEnlargesTheForm) {
  kt::RemScope rem;
  Boxed b = MakeBox(2, 2, 2, 2);
  XtResizeWidget(b.box, 400, 200, 0);
  EXPECT_GE(b.form->core.width, 400);
  EXPECT_GE(b.form->core.height, 200);
  int cw, ch, rows, cols, margin, space;
  FacFormGetSizeInfo(b.form, &cw, &ch, &rows, &cols, &margin, &space);
  EXPECT_EQ(cw, (400 - 1) / 2);
  EXPECT_EQ(ch, (200 - 1) / 2);
  EXPECT_EQ(b.cells[3]->core.x, cw + 1);
  EXPECT_EQ(b.cells[3]->core.width, cw);
}

}  // namespace
