// The cell-grid form on a real server: children placed from the cells and
// their natural size, resize, and the focus walks driven by real keys.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <thread>
#include <vector>

#include "Xtk/FacFieldP.h"
#include "Xtk/FacFormP.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

FacFormPart& FP(Widget w) { return ((FacFormWidget)w)->form; }
bool Framed(Widget f) { return ((FacFieldWidget)f)->field.border_on == 1; }

struct Grid {
  Widget form = nullptr;
  std::vector<Widget> cells;  // in child order: (col 1,row 1) (2,1) (1,2) (2,2) ...
  Widget at(int col, int row) const { return cells[(size_t)((row - 1) * cols + col - 1)]; }
  int cols = 0;
};

Grid MakeGrid(int cols, int rows, bool editable = true) {
  Grid g;
  g.cols = cols;
  g.form = XtVaCreateWidget("form", facFormWidgetClass, toplevel, "appHorizDist", 40,
                            "appVertDist", 40, nullptr);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      g.cells.push_back(XtVaCreateManagedWidget("cell", facFieldWidgetClass, g.form,
                                                "facEditable", editable, "facFormX", c,
                                                "facFormY", r, nullptr));
  XtManageChild(g.form);
  EXPECT_TRUE(kt::wait_viewable(g.cells.back()));
  return g;
}

// Gives a field the focus and waits for its frame.
void FocusOn(Widget f) {
  ASSERT_TRUE(XtCallAcceptFocus(f, nullptr));
  ASSERT_TRUE(kt::xt_wait_for([&] { return Framed(f); }));
}

TEST(FacForm, CellsTakeTheChildrensNaturalSizeBeforeRealisation) {
  kt::RemScope rem;
  Grid g = MakeGrid(2, 2);
  XtWidgetGeometry pref = {};
  XtQueryGeometry(g.cells[0], nullptr, &pref);
  int cw = 0, ch = 0, rows = 0, cols = 0, margin = 0, space = 0;
  FacFormGetSizeInfo(g.form, &cw, &ch, &rows, &cols, &margin, &space);
  EXPECT_EQ(cw, pref.width);
  EXPECT_EQ(ch, pref.height);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(cols, 2);
  EXPECT_EQ(g.form->core.width, 2 * 5 + 2 * cw + 5);
  EXPECT_EQ(g.form->core.height, 2 * 5 + 2 * ch + 5);
  Widget last = g.at(2, 2);
  EXPECT_EQ(last->core.x, 5 + cw + 5);
  EXPECT_EQ(last->core.y, 5 + ch + 5);
  EXPECT_EQ(last->core.width, cw);
  // The cell is drawn where it was placed: its sunken bevel starts at the
  // child's origin inside the form's window.
  Window child;
  int x, y;
  XTranslateCoordinates(XtDisplay(last), XtWindow(last), XtWindow(g.form), 0, 0, &x, &y, &child);
  EXPECT_EQ(x, 5 + cw + 5);
  EXPECT_EQ(y, 5 + ch + 5);
}

TEST(FacForm, ResizeSharesTheWidthAmongTheColumns) {
  kt::RemScope rem;
  Grid g = MakeGrid(3, 1);
  XtResizeWidget(g.form, 100, 60, 0);
  kt::xt_drain();
  EXPECT_EQ(FP(g.form).cell_width, 26);  // (100 - 2*5 - 2*5) / 3
  EXPECT_EQ(FP(g.form).cell_height, 50);
  Widget third = g.at(3, 1);
  EXPECT_EQ(third->core.x, 5 + 2 * 31);
  EXPECT_EQ(third->core.width, 26);
  // Setting the cell size lays out again and sizes the form to the grid.
  XtVaSetValues(g.form, "facCellWidth", 40, "facCellHeight", 30, nullptr);
  EXPECT_EQ(g.form->core.width, 2 * 5 + 3 * 40 + 2 * 5);
  EXPECT_EQ(g.form->core.height, 2 * 5 + 30);
  EXPECT_EQ(third->core.x, 5 + 2 * 45);
}

TEST(FacForm, ArrowTabAndReturnWalkTheGrid) {
  kt::RemScope rem;
  Grid g = MakeGrid(2, 2);
  kt::pointer_to(toplevel, 2, 2);  // keys go to the focus, not under the pointer
  struct Step {
    int from_col, from_row;
    unsigned long key;
    int to_col, to_row;
  } steps[] = {
      {1, 1, XK_Up, 2, 2},      // wraps to the last column, its last row
      {2, 1, XK_Right, 1, 2},   // the next row, its first column
      {2, 2, XK_Right, 1, 1},   // wraps to the first cell
      {2, 1, XK_Tab, 1, 2},     // Tab moves right
      {1, 1, XK_Return, 1, 2},  // Return moves down
      {1, 2, XK_Down, 2, 1},
      {2, 2, XK_Left, 1, 2},
  };
  kt::Rgb ink = kt::named_color(g.form, "MidnightBlue");
  for (const Step& s : steps) {
    Widget from = g.at(s.from_col, s.from_row), to = g.at(s.to_col, s.to_row);
    FocusOn(from);
    kt::key_tap(s.key);
    EXPECT_TRUE(kt::xt_wait_for([&] { return Framed(to) && !Framed(from); }))
        << s.from_col << "," << s.from_row << " key " << s.key;
    EXPECT_EQ(FP(g.form).focus_w, to);
    EXPECT_EQ(kt::pixel_at(to, 0, 0).b, ink.b);  // the focus frame is drawn
  }
}

// A field reached with Tab shows the caret (the I-beam in the writing
// colour inside the focus frame) as a clicked one does, and typing keeps it.
TEST(FacForm, FieldReachedWithTabShowsTheCaret) {
  kt::RemScope rem;
  Grid g = MakeGrid(2, 1);
  Widget first = g.at(1, 1), second = g.at(2, 1);
  kt::Rgb ink = kt::named_color(g.form, "MidnightBlue");
  // Writing-colour pixels inside the two-pixel focus frame: the caret's
  // (the fields hold no text).
  auto caret = [&](Widget f) {
    return kt::count_color(f, ink, 3, 3, int(f->core.width) - 6, int(f->core.height) - 6);
  };
  // Not a double click with a press of an earlier test.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  kt::click_at(first, 6, int(first->core.height) / 2);
  ASSERT_TRUE(kt::xt_wait_for([&] { return Framed(first); }));
  EXPECT_TRUE(kt::xt_wait_for([&] { return caret(first) > 10; })) << caret(first);
  kt::key_tap(XK_Tab);
  ASSERT_TRUE(kt::xt_wait_for([&] { return Framed(second) && !Framed(first); }));
  EXPECT_TRUE(kt::xt_wait_for([&] { return caret(second) > 10; })) << caret(second);
  EXPECT_EQ(caret(first), 0);  // gone with the focus
  const int empty = caret(second);
  kt::key_tap(XK_7);
  EXPECT_TRUE(kt::xt_wait_for([&] { return caret(second) > empty; }));  // the digit and the caret
  EXPECT_EQ(((FacFieldWidget)second)->field.cursor_on, 1);
}

TEST(FacForm, WalkSkipsRefusingChildrenAndStopsWhenNoneAccepts) {
  kt::RemScope rem;
  Grid g = MakeGrid(3, 1);
  ((FacFieldWidget)g.at(2, 1))->field.editable = 0;
  kt::pointer_to(toplevel, 2, 2);
  FocusOn(g.at(1, 1));
  kt::key_tap(XK_Right);
  EXPECT_TRUE(kt::xt_wait_for([&] { return Framed(g.at(3, 1)); }));
  EXPECT_EQ(FP(g.form).focus_w, g.at(3, 1));

  // A form whose cells all refuse: the walk ends and the focus stays put.
  Grid dead = MakeGrid(2, 1, false);
  FP(dead.form).focus_w = nullptr;
  XtCallCallbacks(dead.at(1, 1), "facRightCallback", (XtPointer)XK_Right);
  EXPECT_EQ(FP(dead.form).focus_w, nullptr);
}

struct Moved {
  int calls = 0;
  FacFormMoveCellDataRec data = {};
};

void RecordMove(Widget, XtPointer client, XtPointer call) {
  auto* m = (Moved*)client;
  ++m->calls;
  m->data = *(FacFormMoveCellData)call;
}

TEST(FacForm, MoveCellCallbackTakesOverTheWalk) {
  kt::RemScope rem;
  Grid g = MakeGrid(2, 2);
  Moved moved;
  XtAddCallback(g.form, "facMoveCell", RecordMove, &moved);
  kt::pointer_to(toplevel, 2, 2);
  Widget from = g.at(2, 1);
  FocusOn(from);
  kt::key_tap(XK_Return);
  ASSERT_TRUE(kt::xt_wait_for([&] { return moved.calls == 1; }));
  EXPECT_EQ(moved.data.w, from);
  EXPECT_EQ(moved.data.row, 1);
  EXPECT_EQ(moved.data.col, 2);
  EXPECT_EQ(moved.data.direction, 2);
  kt::xt_wait_for([] { return false; }, 100);
  EXPECT_TRUE(Framed(from));  // the focus stayed
  EXPECT_FALSE(Framed(g.at(2, 2)));
}

TEST(FacForm, TextsAndReliefByCell) {
  kt::RemScope rem;
  Grid g = MakeGrid(2, 2);
  FacFormSetText(g.form, 2, 1, "abc");
  EXPECT_STREQ(FacFormGetText(g.form, 2, 1), "abc");
  EXPECT_EQ(FacFormGetText(g.form, 3, 1), nullptr);
  FacFormRaiseItem(g.form, 1, 2);
  EXPECT_EQ(((FacFieldWidget)g.at(2, 1))->field.relief, 0);
  FacFormSinkItem(g.form, 1, 2);
  EXPECT_EQ(((FacFieldWidget)g.at(2, 1))->field.relief, 1);
  EXPECT_EQ(FacFormCallSelectedCallback(g.form), 0);  // no focus child yet
  FacFormSetSelectChild(g.form, 2, 2);
  EXPECT_TRUE(kt::xt_wait_for([&] { return Framed(g.at(2, 2)); }));
  // A deleted focus child leaves the form without one.
  FacFormSetFocusWidget(g.form, g.at(1, 2));
  XtDestroyWidget(g.at(1, 2));
  EXPECT_EQ(FP(g.form).focus_w, nullptr);
}

}  // namespace
