// The cell-grid form: cell arithmetic, natural size, resize and the focus
// walks between its text fields and diagrams.
#include "Xtk/FacFormP.h"

#include <cmath>

#include "Xtk/FacCommon.h"
#include "Xtk/FacDiagram.h"
#include "Xtk/FacFBox.h"
#include "Xtk/FacField.h"

namespace {

FacFormWidget FW(Widget w) { return (FacFormWidget)w; }

#define OFF(f_) XtOffsetOf(FacFormRec, form.f_)
// XtRImmediate makes Xt take the default from the pointer value itself, so the integer is cast
// rather than pointed to.
#define INT_RES(name, cls, fld, def)                                                           \
  {(String)name, (String)cls, (String)XtRInt, sizeof(int), OFF(fld), (String)XtRImmediate,     \
   (XtPointer)def}

XtResource resources[] = {
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacFormRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacFormRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    INT_RES("facMargin", "FacMargin", margin, 5),
    INT_RES("facSpace", "FacSpace", space, 5),
    INT_RES("facCellWidth", "FacCellWidth", cell_width, 20),
    INT_RES("facCellHeight", "FacCellHeight", cell_height, 20),
    {(String) "facTranslations", (String) "FacTranslations", (String)XtRPointer,
     sizeof(XtTranslations), OFF(aux_trans), (String)XtRImmediate, nullptr},
    {(String) "facMoveCell", (String) "FacMoveCell", (String)XtRCallback, sizeof(XtCallbackList),
     OFF(move_cell), (String)XtRCallback, nullptr},
};

#define COFF(f_) XtOffsetOf(FacFormConstraintRec, form.f_)
// The default column is 0, so a child created without facFormX stays out of the grid until it is
// given a column.
XtResource constraint_resources[] = {
    {(String) "facFormX", (String) "FacFormX", (String)XtRInt, sizeof(int), COFF(x_cell),
     (String)XtRImmediate, (XtPointer)0},
    {(String) "facFormY", (String) "FacFormY", (String)XtRInt, sizeof(int), COFF(y_cell),
     (String)XtRImmediate, (XtPointer)0},
    {(String) "facFormWidth", (String) "FacFormWidth", (String)XtRInt, sizeof(int), COFF(width),
     (String)XtRImmediate, (XtPointer)1},
    {(String) "facFormHeight", (String) "FacFormHeight", (String)XtRInt, sizeof(int),
     COFF(height), (String)XtRImmediate, (XtPointer)1},
    {(String) "facJustify", (String) "FacJustify", (String)XtRInt, sizeof(int), COFF(justify),
     (String)XtRImmediate, (XtPointer)2},
};

// One record serves all forms: a callback must copy what it needs, since the next move overwrites
// it.
FacFormMoveCellDataRec move_cell_data;

// A copy of the current values, in the member order of FacFormCells; later changes to the form do
// not show in it.
FacFormCells CellsOf(Widget w) {
  FacFormPart& f = FW(w)->form;
  return {f.margin, f.space, f.cell_width, f.cell_height};
}

// X refuses windows of zero width or height, so computed sizes are raised to at least 1 before
// they reach Xt.
Dimension Dim(int v) { return (Dimension)(v < 1 ? 1 : v); }

// Puts each placed child into its cell box without asking it. A span includes the gaps it crosses:
// with margin and space 5 and cells 20 wide, a child at column 3 spanning 2 gets x = 5 + 2 * 25 =
// 55 and width 2 * 20 + 5 = 45.
void DoLayout(Widget w) {
  FacFormCells g = CellsOf(w);
  CompositePart& c = FW(w)->composite;
  for (Cardinal i = 0; i < c.num_children; ++i) {
    Widget child = c.children[i];
    FacFormConstraintPart& k = FacFormCons(child);
    if (k.x_cell == 0) continue;
    int x, y, cw, ch;
    FacFormCellBox(g, k.x_cell, k.y_cell, k.width, k.height, &x, &y, &cw, &ch);
    XtConfigureWidget(child, (Position)x, (Position)y, Dim(cw), Dim(ch), 0);
  }
}

// The size the cells and gaps of the whole grid take.
void GridSize(Widget w, int* W, int* H) {
  FacFormPart& f = FW(w)->form;
  *W = 2 * f.margin + f.cols * f.cell_width + (f.cols - 1) * f.space;
  *H = 2 * f.margin + f.rows * f.cell_height + (f.rows - 1) * f.space;
}

// Extends the grid to cover the child and tells whether either count rose. A child at column 3
// spanning 2 reaches column 3 + 2 - 1 = 4, so cols becomes 4 if it was less.
bool Grow(FacFormPart& f, const FacFormConstraintPart& k) {
  if (k.x_cell == 0) return false;
  bool grew = false;
  int c = k.x_cell + k.width - 1, r = k.y_cell + k.height - 1;
  if (c > f.cols) {
    f.cols = c;
    grew = true;
  }
  if (r > f.rows) {
    f.rows = r;
    grew = true;
  }
  return grew;
}

void AddAuxTrans(Widget w) {
  FacFormPart& f = FW(w)->form;
  if (!f.aux_trans) return;
  CompositePart& c = FW(w)->composite;
  // Augmenting adds bindings without replacing those a child already has, so the child's own
  // translations win.
  for (Cardinal i = 0; i < c.num_children; ++i) XtAugmentTranslations(c.children[i], f.aux_trans);
}

// These three fields are not resources, so Xt does not fill them. Composite's own initialize has
// already run and emptied the child list.
void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacFormPart& f = FW(nw)->form;
  f.focus_w = nullptr;
  f.rows = f.cols = 0;
  AddAuxTrans(nw);
}

// Here the form's size rules the cells, the reverse of ChangeManaged before realization. The new
// cell size must be stored before DoLayout reads it back.
void Resize(Widget w) {
  FacFormPart& f = FW(w)->form;
  FacFormResizeCells(CellsOf(w), w->core.width, w->core.height, f.cols, f.rows, &f.cell_width,
                     &f.cell_height);
  DoLayout(w);
}

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacFormPart& o = FW(old)->form;
  FacFormPart& f = FW(nw)->form;
  // A new cell size changes the size of the whole grid, so the children are placed again and the
  // form is resized to fit.
  if (f.cell_width != o.cell_width || f.cell_height != o.cell_height) {
    DoLayout(nw);
    int W, H;
    GridSize(nw, &W, &H);
    XtWidgetGeometry req = {}, reply = {};
    req.request_mode = CWWidth | CWHeight;
    req.width = Dim(W);
    req.height = Dim(H);
    // The class has no query_geometry, for which Xt answers Yes. Resize then derives the cells
    // from the new size, and since GridSize and FacFormResizeCells are inverse for a grid with
    // columns and rows, the cell size just set survives.
    if (XtQueryGeometry(nw, &req, &reply) == XtGeometryYes) XtResizeWidget(nw, Dim(W), Dim(H), 0);
  }
  if (f.aux_trans != o.aux_trans) AddAuxTrans(nw);
  return False;
}

// A popup shell also has the form as its parent but is not in the child list and has no form
// constraints to read, so the parent alone proves too little.
bool IsChild(Widget form, Widget w) {
  CompositePart& c = FW(form)->composite;
  for (Cardinal i = 0; i < c.num_children; ++i)
    if (c.children[i] == w) return true;
  return false;
}

// A walk from the origin's cell: a refusing child hands the walk on from its
// own cell; the walk stops at a refusing origin on the wrap-around step, and
// once every child was tried.
void Walk(Widget form, Widget origin, int direction) {
  FacFormPart& f = FW(form)->form;
  CompositePart& c = FW(form)->composite;
  std::vector<FacFormCellPos> cells;
  // Every child goes in, even one in column 0, so that an index into cells is also an index into
  // the child list.
  for (Cardinal i = 0; i < c.num_children; ++i) {
    FacFormConstraintPart& k = FacFormCons(c.children[i]);
    cells.push_back({k.x_cell, k.y_cell});
  }
  FacFormConstraintPart& o = FacFormCons(origin);
  int col = o.x_cell, row = o.y_cell;
  for (size_t tries = 0; tries < cells.size(); ++tries) {
    bool wrapped = false;
    int k = FacFormWalkChoice(cells, direction, col, row, &wrapped);
    // No candidate at all: the focus and focus_w stay as they were.
    if (k < 0) return;
    Widget chosen = c.children[k];
    if (XtCallAcceptFocus(chosen, nullptr)) {
      f.focus_w = chosen;
      return;
    }
    if (wrapped && chosen == origin) return;
    // Going on from the refusing child's cell, not from the origin, is what lets the walk get past
    // it.
    col = cells[(size_t)k].col;
    row = cells[(size_t)k].row;
  }
}

// The callback behind the arrow, Tab and Return lists of fields and diagrams; client holds the
// direction number, not a pointer. The walk starts at the reporting child, whatever focus_w says.
void MoveCell(Widget w, XtPointer client, XtPointer) {
  Widget form = XtParent(w);
  if (!form || !XtIsSubclass(form, facFormWidgetClass) || !IsChild(form, w)) return;
  FacFormPart& f = FW(form)->form;
  int direction = (int)(long)client;
  FacFormConstraintPart& k = FacFormCons(w);
  // A client with facMoveCell callbacks takes over completely: the form then neither moves the
  // focus nor scrolls.
  if (XtHasCallbacks(form, "facMoveCell") == XtCallbackHasSome) {
    move_cell_data.w = w;
    move_cell_data.row = k.y_cell;
    move_cell_data.col = k.x_cell;
    move_cell_data.direction = direction;
    XtCallCallbackList(form, f.move_cell, (XtPointer)&move_cell_data);
    return;
  }
  if (direction >= 1 && direction <= 4) Walk(form, w, direction);
  // Inside a scrolling box the focused child's cells are brought into view. If the walk found no
  // taker, focus_w is still the earlier child and that one is shown.
  Widget box = XtParent(form);
  if (box && XtIsSubclass(box, facFBoxWidgetClass) && f.focus_w) {
    FacFormConstraintPart& fk = FacFormCons(f.focus_w);
    FacFBoxShowWidget(box, fk.x_cell, fk.y_cell, fk.width, fk.height);
  }
}

// Runs after Xt has filled the child's constraints, so Grow can read them. The inherited
// insert_child goes first because it enters the child in the list.
void InsertChild(Widget child) {
  ((CompositeWidgetClass)&constraintClassRec)->composite_class.insert_child(child);
  Widget form = XtParent(child);
  FacFormPart& f = FW(form)->form;
  bool grew = Grow(f, FacFormCons(child));
  if (XtIsSubclass(child, facFieldWidgetClass) || XtIsSubclass(child, facDiagramWidgetClass)) {
    static const char* lists[] = {"facUpCallback",    "facDownCallback", "facLeftCallback",
                                  "facRightCallback", "facTabCallback",  "facRtnCallback"};
    // Matches lists entry by entry: Tab walks right (4) and Return walks down (2), like the
    // arrows.
    static const long dirs[] = {1, 2, 3, 4, 4, 2};
    for (int i = 0; i < 6; ++i) XtAddCallback(child, lists[i], MoveCell, (XtPointer)dirs[i]);
  }
  // Before realization ChangeManaged works out the size. Afterwards the form asks its parent for
  // room for the new cells at their present size: with margin and space 5 and cells 20 wide, going
  // from 3 to 4 columns asks for 105 instead of 80.
  if (grew && XtIsRealized(form)) {
    int W, H;
    GridSize(form, &W, &H);
    XtWidgetGeometry req = {}, reply = {};
    req.request_mode = CWWidth | CWHeight;
    req.width = Dim(W);
    req.height = Dim(H);
    XtMakeGeometryRequest(form, &req, &reply);
  }
}

void DeleteChild(Widget child) {
  Widget form = XtParent(child);
  ((CompositeWidgetClass)&constraintClassRec)->composite_class.delete_child(child);
  // Without this, AcceptFocus and MoveCell would use a destroyed widget. With null, AcceptFocus
  // searches for a new child.
  if (FW(form)->form.focus_w == child) FW(form)->form.focus_w = nullptr;
}

// Children cannot resize themselves; their sizes come from the grid through DoLayout.
XtGeometryResult GeometryManager(Widget, XtWidgetGeometry*, XtWidgetGeometry*) {
  return XtGeometryNo;
}

// Once realized, the form keeps its cells and just places the children. Before that, each placed
// child is offered the box its span has now, the answers give a common cell size, and the form's
// size follows from it.
void ChangeManaged(Widget w) {
  if (XtIsRealized(w)) {
    DoLayout(w);
    return;
  }
  CompositePart& c = FW(w)->composite;
  FacFormPart& f = FW(w)->form;
  std::vector<FacFormChildAnswer> answers;
  for (Cardinal i = 0; i < c.num_children; ++i) {
    Widget child = c.children[i];
    FacFormConstraintPart& k = FacFormCons(child);
    FacFormChildAnswer a = {};
    a.x_cell = k.x_cell;
    a.y_cell = k.y_cell;
    a.width = k.width;
    a.height = k.height;
    a.x = child->core.x;
    a.y = child->core.y;
    a.cur_width = child->core.width;
    a.cur_height = child->core.height;
    a.answer = XtGeometryYes;
    if (k.x_cell != 0) {
      XtWidgetGeometry req = {}, reply = {};
      req.request_mode = CWWidth | CWHeight;
      req.width = Dim(k.width * f.cell_width + (k.width - 1) * f.space);
      req.height = Dim(k.height * f.cell_height + (k.height - 1) * f.space);
      // The reply's width and height count as wishes just where its mode bits are set, so the mode
      // is kept beside them.
      a.answer = XtQueryGeometry(child, &req, &reply);
      a.mode = reply.request_mode;
      a.pref_width = reply.width;
      a.pref_height = reply.height;
    }
    answers.push_back(a);
  }
  FacFormCells g = CellsOf(w);
  int W, H;
  FacFormNaturalSize(&g, answers, &W, &H);
  // DoLayout reads the cells from the form, so the new size has to be stored first.
  f.cell_width = g.cell_width;
  f.cell_height = g.cell_height;
  FacTakeSize(w, W, H);
  DoLayout(w);
}

// Xt calls this for a change on a child, so nw is the child and the form is its parent.
Boolean ConSetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacFormConstraintPart& o = FacFormCons(old);
  FacFormConstraintPart& k = FacFormCons(nw);
  if (k.x_cell != o.x_cell) Grow(FW(XtParent(nw))->form, k);
  return False;
}

// A remembered child is asked alone, and its refusal is the form's answer. With none remembered,
// the first child in list order that accepts is remembered for next time.
Boolean AcceptFocus(Widget w, Time*) {
  FacFormPart& f = FW(w)->form;
  if (f.focus_w) return XtCallAcceptFocus(f.focus_w, nullptr);
  CompositePart& c = FW(w)->composite;
  for (Cardinal i = 0; i < c.num_children; ++i)
    if (XtCallAcceptFocus(c.children[i], nullptr)) {
      f.focus_w = c.children[i];
      return True;
    }
  return False;
}

// The first child at the cell (a spanning child only at its first cell).
Widget ChildAt(Widget fw, int row, int col, WidgetClass cls = nullptr) {
  CompositePart& c = FW(fw)->composite;
  for (Cardinal i = 0; i < c.num_children; ++i) {
    Widget ch = c.children[i];
    FacFormConstraintPart& k = FacFormCons(ch);
    if (k.x_cell == col && k.y_cell == row && (!cls || XtIsSubclass(ch, cls))) return ch;
  }
  return nullptr;
}

}  // namespace

// The constraint size makes Xt allocate a FacFormConstraintRec for each child, which FacFormCons
// relies on. Expose is null because the form draws nothing beyond its background.
FacFormClassRec facFormClassRec = {
    {
        /* superclass */ (WidgetClass)&constraintClassRec,
        /* class_name */ (String) "FacForm",
        /* widget_size */ sizeof(FacFormRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ Initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ nullptr,
        /* num_actions */ 0,
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ True,
        /* compress_exposure */ True,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ nullptr,
        /* resize */ Resize,
        /* expose */ nullptr,
        /* set_values */ SetValues,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ AcceptFocus,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ nullptr,
        /* query_geometry */ nullptr,
        /* display_accelerator */ nullptr,
        /* extension */ nullptr,
    },
    {
        /* geometry_manager */ GeometryManager,
        /* change_managed */ ChangeManaged,
        /* insert_child */ InsertChild,
        /* delete_child */ DeleteChild,
        /* extension */ nullptr,
    },
    {
        /* resources */ constraint_resources,
        /* num_resources */ XtNumber(constraint_resources),
        /* constraint_size */ sizeof(FacFormConstraintRec),
        /* initialize */ nullptr,
        /* destroy */ nullptr,
        /* set_values */ ConSetValues,
        /* extension */ nullptr,
    },
    {0},
};

WidgetClass facFormWidgetClass = (WidgetClass)&facFormClassRec;

// ------------------------------------------------------------ cell arithmetic

void FacFormCellBox(const FacFormCells& g, int x_cell, int y_cell, int width, int height, int* x,
                    int* y, int* w, int* h) {
  *x = g.margin + (x_cell - 1) * (g.cell_width + g.space);
  *y = g.margin + (y_cell - 1) * (g.cell_height + g.space);
  *w = width * g.cell_width + (width - 1) * g.space;
  *h = height * g.cell_height + (height - 1) * g.space;
}

// Division drops the remainder: 4 cells with space 5 in 100 pixels leave 85 for cells, 21 each, so
// 4 * 21 + 15 = 99 are used.
int FacFormUsedPixels(int space, int total, int n) {
  if (n < 1) n = 1;
  int gaps = (n - 1) * space;
  return n * ((total - gaps) / n) + gaps;
}

// Rounds up so that the span is not smaller than the wish: 50 pixels over 2 cells with space 5
// need 45 / 2 = 22.5, so 23, and 2 * 23 + 5 = 51. The double cast keeps the fraction for ceil.
int FacFormNeedPreferred(int preferred, int n, int space) {
  if (n < 1) n = 1;
  int need = (int)std::ceil((double)(preferred - (n - 1) * space) / n);
  return need < 1 ? 1 : need;
}

// Rounds down so that the span does not outgrow the current size: 50 pixels over 2 cells with
// space 5 give 22, and 2 * 22 + 5 = 49. A size that the gaps use up gives 1.
int FacFormNeedCurrent(int current, int n, int space) {
  if (n < 1) n = 1;
  int gaps = (n - 1) * space;
  return current > gaps ? (current - gaps) / n : 1;
}

// The largest need of any child sets all cells. With space and margin 5, wishes of 50 over one
// column and 90 over columns 2 and 3 need 50 and 43, so cells become 50 wide and the form 3 * 50 +
// 10 + 10 = 170.
void FacFormNaturalSize(FacFormCells* g, const std::vector<FacFormChildAnswer>& children,
                        int* form_width, int* form_height) {
  int need_w = 0, need_h = 0, C = 0, R = 0, ux = 0, uy = 0;
  for (const FacFormChildAnswer& a : children) {
    if (a.x_cell == 0) {
      if (a.x + a.cur_width > ux) ux = a.x + a.cur_width;
      if (a.y + a.cur_height > uy) uy = a.y + a.cur_height;
      continue;
    }
    if (a.x_cell + a.width - 1 > C) C = a.x_cell + a.width - 1;
    if (a.y_cell + a.height - 1 > R) R = a.y_cell + a.height - 1;
    // Zero means no need. A Yes answer leaves both at zero, and an Almost answer leaves the
    // direction it does not mention at zero, so cells can shrink as well as grow.
    int nw = 0, nh = 0;
    if (a.answer == XtGeometryAlmost) {
      if (a.mode & CWWidth) nw = FacFormNeedPreferred(a.pref_width, a.width, g->space);
      if (a.mode & CWHeight) nh = FacFormNeedPreferred(a.pref_height, a.height, g->space);
    } else if (a.answer == XtGeometryNo) {
      nw = FacFormNeedCurrent(a.cur_width, a.width, g->space);
      nh = FacFormNeedCurrent(a.cur_height, a.height, g->space);
    }
    if (nw > need_w) need_w = nw;
    if (nh > need_h) need_h = nh;
  }
  // A pass in which no child states a need keeps the current cells.
  if (need_w > 0) g->cell_width = need_w;
  if (need_h > 0) g->cell_height = need_h;
  int gw = g->cell_width * C + (C - 1) * g->space + 2 * g->margin;
  int gh = g->cell_height * R + (R - 1) * g->space + 2 * g->margin;
  // Column 0 children keep their own positions, so the form must also reach their far edges, with
  // two margins added in width and one in height.
  int uw = ux + 2 * g->margin, uh = uy + g->margin;
  *form_width = gw > uw ? gw : uw;
  *form_height = gh > uh ? gh : uh;
}

// The inverse of the grid size, rounded down: 100 pixels with margin and space 5 and 3 columns
// give (100 - 10 - 10) / 3 = 26, leaving 2 unused. A very small form can give zero or less, which
// Dim corrects when children are placed.
void FacFormResizeCells(const FacFormCells& g, int W, int H, int cols, int rows, int* cell_width,
                        int* cell_height) {
  *cell_width = cols > 0 ? (W - 2 * g.margin - (cols - 1) * g.space) / cols
                         : W - 2 * g.margin + g.space;
  *cell_height = rows > 0 ? (H - 2 * g.margin - (rows - 1) * g.space) / rows
                          : H - 2 * g.margin + g.space;
}

// Right and left run along rows, down and up along columns, each going on to the next line at its
// end. With cells (1,1), (2,1) and (1,2) as column and row, right from (2,1) finds nothing more in
// row 1 and takes (1,2); right from there wraps to (1,1).
int FacFormWalkChoice(const std::vector<FacFormCellPos>& cells, int direction, int col, int row,
                      bool* wrapped) {
  *wrapped = false;
  int n = (int)cells.size();
  // Along: the coordinate that the first choice moves in; across: the other.
  bool vertical = direction == 1 || direction == 2;
  bool forward = direction == 2 || direction == 4;
  if (direction < 1 || direction > 4) return -1;
  int cur_along = vertical ? row : col, cur_across = vertical ? col : row;
  auto along = [&](int k) { return vertical ? cells[(size_t)k].row : cells[(size_t)k].col; };
  auto across = [&](int k) { return vertical ? cells[(size_t)k].col : cells[(size_t)k].row; };
  // Forward walks look for the smallest values (searching down from 1000),
  // backward walks for the largest (searching up from -1).
  auto better = [&](int v, int best) { return forward ? v < best : v > best; };
  // Start values lie outside the expected coordinates: a forward first choice passes over a cell
  // at 1000. Comparison is strict, so of several children in one cell the earliest in the list is
  // chosen.
  int start = forward ? 1000 : -1;
  // First choice: same line, nearest beyond the current one.
  int best = -1, bv = start;
  for (int k = 0; k < n; ++k)
    if (across(k) == cur_across && (forward ? along(k) > cur_along : along(k) < cur_along) &&
        better(along(k), bv)) {
      best = k;
      bv = along(k);
    }
  if (best >= 0) return best;
  // Second choice, then the wrap-around: the nearest line beyond the
  // current one (or the first line of all), in it the first cell.
  for (int pass = 0; pass < 2; ++pass) {
    // The best line so far and the best place in it, reset for each pass. A better line wins
    // whatever its place; within the same line the place decides.
    int ba = start, bl = start;
    best = -1;
    for (int k = 0; k < n; ++k) {
      // Pass 0 takes lines beyond the current one; pass 1 takes them all, the current one
      // included, which makes a sole child its own wrap-around choice.
      if (pass == 0 && !(forward ? across(k) > cur_across : across(k) < cur_across)) continue;
      if (better(across(k), ba) || (across(k) == ba && better(along(k), bl))) {
        best = k;
        ba = across(k);
        bl = along(k);
      }
    }
    if (best >= 0) {
      *wrapped = pass == 1;
      return best;
    }
  }
  // With coordinates in the expected range, an empty list is what leads here.
  return -1;
}

// ------------------------------------------------------------ functions

void FacFormMinWidth(Widget fw, int* item_width, int* space) {
  CompositePart& c = FW(fw)->composite;
  int best = 0;
  for (Cardinal i = 0; i < c.num_children; ++i)
    if (XtIsSubclass(c.children[i], facFieldWidgetClass)) {
      int wdt = 0;
      FacFieldMinWidth(c.children[i], &wdt);
      if (wdt > best) best = wdt;
    }
  // With no field to measure, the first child's present width stands in; a form without children
  // gives 0.
  if (best == 0 && c.num_children > 0) best = c.children[0]->core.width;
  *item_width = best;
  *space = FW(fw)->form.space;
}

void FacFormMinHeight(Widget fw, int* item_height, int* space) {
  CompositePart& c = FW(fw)->composite;
  int best = 0;
  for (Cardinal i = 0; i < c.num_children; ++i)
    if (XtIsSubclass(c.children[i], facFieldWidgetClass)) {
      int h = 0;
      FacFieldMinHeight(c.children[i], &h);
      if (h > best) best = h;
    }
  if (best == 0 && c.num_children > 0) best = c.children[0]->core.height;
  *item_height = best;
  *space = FW(fw)->form.space;
}

void FacFormUsedSize(Widget fw, int total_size, int num_items, int* used) {
  *used = FacFormUsedPixels(FW(fw)->form.space, total_size, num_items);
}

void FacFormGetSizeInfo(Widget fw, int* cell_width, int* cell_height, int* num_rows,
                        int* num_cols, int* margin, int* space) {
  FacFormPart& f = FW(fw)->form;
  *cell_width = f.cell_width;
  *cell_height = f.cell_height;
  *num_rows = f.rows;
  *num_cols = f.cols;
  *margin = f.margin;
  *space = f.space;
}

// Just records the child and does not give it the focus. Null makes the next AcceptFocus search
// again.
void FacFormSetFocusWidget(Widget fw, Widget child) { FW(fw)->form.focus_w = child; }

// Sets the text of each field whose first cell this is, whereas FacFormGetText reads the first
// such field.
void FacFormSetText(Widget fw, int row, int col, const char* text) {
  CompositePart& c = FW(fw)->composite;
  for (Cardinal i = 0; i < c.num_children; ++i) {
    Widget ch = c.children[i];
    FacFormConstraintPart& k = FacFormCons(ch);
    if (k.x_cell == col && k.y_cell == row && XtIsSubclass(ch, facFieldWidgetClass))
      FacFieldSetText(ch, text);
  }
}

// Null when no field starts at the cell or the field has had no text yet. The field owns the
// result, so the caller must not free it.
char* FacFormGetText(Widget fw, int row, int col) {
  Widget ch = ChildAt(fw, row, col, facFieldWidgetClass);
  return ch ? FacFieldGetText(ch) : nullptr;
}

// The result tells whether a focus child is recorded, not whether a callback ran. The call data is
// the number 1 cast to a pointer, so callbacks must not dereference it.
int FacFormCallSelectedCallback(Widget fw) {
  Widget focus = FW(fw)->form.focus_w;
  if (!focus) return 0;
  if (XtHasCallbacks(focus, XtNcallback) == XtCallbackHasSome)
    XtCallCallbacks(focus, XtNcallback, (XtPointer)1);
  return 1;
}

// Offers the focus to each child at the cell in list order. This does not itself update focus_w.
void FacFormSetSelectChild(Widget fw, int row, int col) {
  CompositePart& c = FW(fw)->composite;
  for (Cardinal i = 0; i < c.num_children; ++i) {
    Widget ch = c.children[i];
    FacFormConstraintPart& k = FacFormCons(ch);
    if (k.x_cell == col && k.y_cell == row) XtCallAcceptFocus(ch, nullptr);
  }
}

// Relief 0 is raised and 1 sunken. Xt ignores the setting for a child whose class has no facRelief
// resource.
void FacFormRaiseItem(Widget fw, int row, int col) {
  if (Widget ch = ChildAt(fw, row, col)) XtVaSetValues(ch, "facRelief", 0, nullptr);
}

void FacFormSinkItem(Widget fw, int row, int col) {
  if (Widget ch = ChildAt(fw, row, col)) XtVaSetValues(ch, "facRelief", 1, nullptr);
}
