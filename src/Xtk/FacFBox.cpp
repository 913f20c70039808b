// The scrolling box of cells.
#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include "Xtk/FacFBox.h"
#include "Xtk/FacForm.h"
#include "Xtk/FacScrollForm.h"
#include "Xtk/FacSpreadSheet.h"

namespace {

// The child_ fields and the cell size are a copy of the form's own numbers, only as fresh as the
// last ReadForm, so code that depends on them calls ReadForm first. cur_row and cur_col count from
// 1 and get their first values in ChangeManaged, not in Initialize.
typedef struct {
  int rows, cols;
  int child_rows, child_cols;
  int cell_width, cell_height;
  int child_space;
  int child_margin;
  int cur_row, cur_col;
} FacFBoxPart;

typedef struct _FacFBoxRec {
  CorePart core;
  CompositePart composite;
  FacFBoxPart fbox;
} FacFBoxRec;
typedef FacFBoxRec* FacFBoxWidget;

typedef struct _FacFBoxClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  struct {
    int empty;
  } fbox_class;
} FacFBoxClassRec;

FacFBoxPart& B(Widget w) { return ((FacFBoxWidget)w)->fbox; }

// The first child counts as the form whatever its class; ReadForm checks the class. Null while the
// box has no child.
Widget Form(Widget w) {
  CompositePart& c = ((FacFBoxWidget)w)->composite;
  return c.num_children > 0 ? c.children[0] : nullptr;
}

// X refuses a window of width or height 0, so sizes are raised to at least 1.
Dimension Dim(int v) { return (Dimension)(v < 1 ? 1 : v); }

XtResource resources[] = {
    {(String) "facFBoxRows", (String) "FacFBoxRows", (String)XtRInt, sizeof(int),
     XtOffsetOf(FacFBoxRec, fbox.rows), (String)XtRImmediate, (XtPointer)1},
    {(String) "facFBoxCols", (String) "FacFBoxCols", (String)XtRInt, sizeof(int),
     XtOffsetOf(FacFBoxRec, fbox.cols), (String)XtRImmediate, (XtPointer)1},
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacFBoxRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
};

// Reads the form's cell size, rows, columns, margin and space again.
bool ReadForm(Widget w) {
  Widget f = Form(w);
  if (!f || !XtIsSubclass(f, facFormWidgetClass)) return false;
  FacFBoxPart& b = B(w);
  FacFormGetSizeInfo(f, &b.cell_width, &b.cell_height, &b.child_rows, &b.child_cols,
                     &b.child_margin, &b.child_space);
  return true;
}

// Puts the first shown cell at the box's top-left corner by moving the form left and up; the
// margin is pushed out of sight as well. With cells 20 wide, space 2, margin 3 and cur_col 3, x is
// -(2 * 22) - 3 = -47. Needs a form and numbers from ReadForm.
void MoveForm(Widget w) {
  FacFBoxPart& b = B(w);
  int x = -((b.cur_col - 1) * (b.cell_width + b.child_space)) - b.child_margin;
  int y = -(b.cur_row - 1) * (b.cell_height + b.child_space) - b.child_margin;
  XtMoveWidget(Form(w), (Position)x, (Position)y);
}

// Managing or unmanaging a child brings the view back to row 1, column 1.
void ChangeManaged(Widget w) {
  if (!ReadForm(w)) return;
  FacFBoxPart& b = B(w);
  b.cur_row = b.cur_col = 1;
  XtMoveWidget(Form(w), (Position)-b.child_margin, (Position)-b.child_margin);
  // Before realization the box takes the size of the shown cells: 4 columns of 20 with space 2
  // give 4 * 20 + 3 * 2 = 86. Later its size is left to the parent.
  if (!XtIsRealized(w)) {
    w->core.width = Dim(b.cols * b.cell_width + (b.cols - 1) * b.child_space);
    w->core.height = Dim(b.rows * b.cell_height + (b.rows - 1) * b.child_space);
  }
}

void Resize(Widget w) {
  if (!ReadForm(w)) return;
  FacFBoxPart& b = B(w);
  Widget f = Form(w);
  int bw = w->core.width, bh = w->core.height;
  // The form is only ever enlarged here, so that it covers the box in both directions.
  if (bw > f->core.width || bh > f->core.height)
    XtResizeWidget(f, Dim(bw > f->core.width ? bw : f->core.width),
                   Dim(bh > f->core.height ? bh : f->core.height), 0);
  // The cell size is worked back from the box size, so that the shown cells fill it: (86 - 3 * 2)
  // / 4 = 20. The division drops any remainder.
  int cols = b.cols > 0 ? b.cols : 1, rows = b.rows > 0 ? b.rows : 1;
  XtVaSetValues(f, "facCellWidth", (bw - (cols - 1) * b.child_space) / cols, "facCellHeight",
                (bh - (rows - 1) * b.child_space) / rows, nullptr);
}

// A change of the shown rows or columns gives the form its full size again, counted from all its
// cells. The result is False because the box draws nothing itself.
Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacFBoxPart& o = B(old);
  FacFBoxPart& b = B(nw);
  if ((b.rows != o.rows || b.cols != o.cols) && ReadForm(nw))
    XtResizeWidget(Form(nw), Dim(b.child_cols * b.cell_width + (b.child_cols - 1) * b.child_space),
                   Dim(b.child_rows * b.cell_height + (b.child_rows - 1) * b.child_space), 0);
  return False;
}

// Grants whatever the child asks and records it in the child's core part; a query gets the same
// answer but must leave the record alone.
XtGeometryResult GeometryManager(Widget child, XtWidgetGeometry* req, XtWidgetGeometry*) {
  if (req->request_mode & XtCWQueryOnly) return XtGeometryYes;
  if (req->request_mode & CWX) child->core.x = req->x;
  if (req->request_mode & CWY) child->core.y = req->y;
  if (req->request_mode & CWWidth) child->core.width = req->width;
  if (req->request_mode & CWHeight) child->core.height = req->height;
  if (req->request_mode & CWBorderWidth) child->core.border_width = req->border_width;
  return XtGeometryYes;
}

void Initialize(Widget, Widget, ArgList, Cardinal*) {}

FacFBoxClassRec facFBoxClassRec = {
    {
        (WidgetClass)&compositeClassRec, (String) "FacFBox", sizeof(FacFBoxRec), nullptr,
        nullptr, False, Initialize, nullptr, XtInheritRealize, nullptr, 0, resources,
        XtNumber(resources), NULLQUARK, True, True, True, False, nullptr, Resize, nullptr,
        SetValues, nullptr, XtInheritSetValuesAlmost, nullptr, nullptr, XtVersion, nullptr,
        nullptr, nullptr, nullptr, nullptr,
    },
    {GeometryManager, ChangeManaged, XtInheritInsertChild, XtInheritDeleteChild, nullptr},
    {0},
};

// Moves to a new first row and column (when either changed).
void Go(Widget w, int row, int col) {
  FacFBoxPart& b = B(w);
  if (row == b.cur_row && col == b.cur_col) return;
  b.cur_row = row;
  b.cur_col = col;
  MoveForm(w);
}

}  // namespace

WidgetClass facFBoxWidgetClass = (WidgetClass)&facFBoxClassRec;

// A page keeps one cell of overlap and stops at the last full view. With total 20 and shown 5,
// last is 16: from 1 it goes to 5, from 13 (20 < 21) to 16, and from 16 it stays.
int FacFBoxPageForward(int cur, int total, int shown) {
  int last = total - shown + 1;
  if (cur >= last) return cur;
  return total < 2 * shown + cur - 2 ? last : cur + shown - 1;
}

void FacFBoxPosition(Widget w, int* row, int* col) {
  *row = B(w).cur_row;
  *col = B(w).cur_col;
}

// Only stores the numbers, ignoring those below 1; neither the form nor the view is touched.
void FacFBoxSetNumShown(Widget w, int rows, int cols) {
  if (rows > 0) B(w).rows = rows;
  if (cols > 0) B(w).cols = cols;
}

void FacFBoxScrollUp(Widget w, int* row) {
  FacFBoxPart& b = B(w);
  if (ReadForm(w) && b.cur_row > 1) Go(w, b.cur_row - 1, b.cur_col);
  *row = b.cur_row;
}

void FacFBoxScrollDown(Widget w, int* row) {
  FacFBoxPart& b = B(w);
  // The last allowed first row is child_rows - rows + 1: with 20 rows and 5 shown, a step from 15
  // to 16 is the last one.
  if (ReadForm(w) && b.cur_row <= b.child_rows - b.rows) Go(w, b.cur_row + 1, b.cur_col);
  *row = b.cur_row;
}

void FacFBoxScrollLeft(Widget w, int* col) {
  FacFBoxPart& b = B(w);
  if (ReadForm(w) && b.cur_col > 1) Go(w, b.cur_row, b.cur_col - 1);
  *col = b.cur_col;
}

void FacFBoxScrollRight(Widget w, int* col) {
  FacFBoxPart& b = B(w);
  if (ReadForm(w) && b.cur_col <= b.child_cols - b.cols) Go(w, b.cur_row, b.cur_col + 1);
  *col = b.cur_col;
}

void FacFBoxPageUp(Widget w, int* row) {
  FacFBoxPart& b = B(w);
  if (ReadForm(w) && b.cur_row > 1) {
    int r = b.cur_row - b.rows + 1;
    Go(w, r > 1 ? r : 1, b.cur_col);
  }
  *row = b.cur_row;
}

void FacFBoxPageDown(Widget w, int* row) {
  FacFBoxPart& b = B(w);
  if (ReadForm(w)) Go(w, FacFBoxPageForward(b.cur_row, b.child_rows, b.rows), b.cur_col);
  *row = b.cur_row;
}

void FacFBoxPageLeft(Widget w, int* col) {
  FacFBoxPart& b = B(w);
  if (ReadForm(w) && b.cur_col > 1) {
    // With a single column the overlap would make the step 0, so the page is one column instead.
    int c = b.cols == 1 ? b.cur_col - 1 : b.cur_col - b.cols + 1;
    Go(w, b.cur_row, c > 1 ? c : 1);
  }
  *col = b.cur_col;
}

void FacFBoxPageRight(Widget w, int* col) {
  FacFBoxPart& b = B(w);
  if (ReadForm(w)) {
    int last = b.child_cols - b.cols + 1;
    if (b.cur_col < last)
      Go(w, b.cur_row,
         b.cols == 1 ? b.cur_col + 1 : FacFBoxPageForward(b.cur_col, b.child_cols, b.cols));
  }
  *col = b.cur_col;
}

// The row is taken as given, without a range check, and the form is moved even when the row is the
// same.
void FacFBoxSetRow(Widget w, int row) {
  if (!ReadForm(w)) return;
  B(w).cur_row = row;
  MoveForm(w);
}

void FacFBoxSetCol(Widget w, int col) {
  if (!ReadForm(w)) return;
  B(w).cur_col = col;
  MoveForm(w);
}

int FacFBoxCallSelectedCallback(Widget w) {
  Widget f = Form(w);
  return f && XtIsSubclass(f, facFormWidgetClass) ? FacFormCallSelectedCallback(f) : 0;
}

void FacFBoxShowWidget(Widget w, int col, int row, int width, int height) {
  FacFBoxPart& b = B(w);
  // First go back far enough to show the block's start, then forward if its end is still hidden.
  // With 5 columns from 1, a block at column 6 of width 2 gives c = 6 + 2 - 5 = 3, showing 3 to 7.
  // For a block wider than the view the end wins.
  int c = col < b.cur_col ? col : b.cur_col;
  if (col + width > c + b.cols) c = col + width - b.cols;
  int r = row < b.cur_row ? row : b.cur_row;
  if (row + height > r + b.rows) r = row + height - b.rows;
  if (c == b.cur_col && r == b.cur_row) return;
  if (!ReadForm(w)) return;
  Go(w, r, c);
  // The sliders are set after Go, from the new position; an owner of another class has none to set
  // here.
  Widget owner = XtParent(w);
  if (XtIsSubclass(owner, facSpreadSheetWidgetClass))
    FacSpreadSheetSetSliders(owner, b.cur_col, b.cur_row);
  else if (XtIsSubclass(owner, facScrollFormWidgetClass))
    FacScrollFormSetSliders(owner, b.cur_col, b.cur_row);
}
