// The spreadsheet: labels, cells, layout, scrolling and navigation.
#include "Xtk/FacSpreadSheetP.h"

#include <cstdio>

#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacFBox.h"
#include "Xtk/FacField.h"
#include "Xtk/FacForm.h"
#include "Xtk/FacScrollbar.h"

namespace {

// Gives a reference into the widget record, so writes through it change the widget. The cast is
// unchecked: w must be a spreadsheet.
FacSpreadSheetPart& P(Widget w) { return ((FacSpreadSheetWidget)w)->spread; }
// X rejects windows of zero width or height, so sizes computed as 0 or negative become 1.
Dimension Dim(int v) { return (Dimension)(v < 1 ? 1 : v); }
int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

#define OFF(f_) XtOffsetOf(FacSpreadSheetRec, spread.f_)
// With XtRImmediate the default is the value itself, carried in the pointer-sized field, not the
// address of one.
#define INT_RES(name, cls, fld, def)                                                           \
  {(String)name, (String)cls, (String)XtRInt, sizeof(int), OFF(fld), (String)XtRImmediate,     \
   (XtPointer)def}
#define BOOL_RES(name, cls, fld)                                                               \
  {(String)name, (String)cls, (String)XtRBool, sizeof(int), OFF(fld), (String)XtRImmediate,    \
   (XtPointer)0}

XtResource resources[] = {
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacSpreadSheetRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacSpreadSheetRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    INT_RES("facMargin", "FacMargin", margin, 5),
    INT_RES("facSpace", "FacSpace", space, 5),
    INT_RES("facCellWidth", "FacCellWidth", cell_width, 60),
    INT_RES("facCellHeight", "FacCellHeight", cell_height, 20),
    INT_RES("facRows", "FacRows", rows, 1),
    INT_RES("facCols", "FacCols", cols, 1),
    INT_RES("facRowsShown", "FacRowsShown", rows_shown, 1),
    INT_RES("facColsShown", "FacColsShown", cols_shown, 1),
    BOOL_RES("facEditable", "FacEditable", editable),
    INT_RES("facFieldSize", "FacFieldSize", field_size, 10),
    {(String) "facFieldType", (String) "FacFieldType", (String)XtRPointer, sizeof(XtPointer),
     OFF(field_types), (String)XtRImmediate, nullptr},
    BOOL_RES("facInfiniteRows", "FacInfiniteRows", infinite_rows),
    {(String) "facMoveCell", (String) "FacMoveCell", (String)XtRCallback, sizeof(XtCallbackList),
     OFF(move_cell), (String)XtRCallback, nullptr},
};

// One record serves all spreadsheets: a callback gets its address, and the next reported focus
// change overwrites it.
FacSpreadShtMoveCellRec move_cell_rec;

// Columns count from 0 here. With per-column types, a column past the copied array, such as one
// added later, falls back to 0, the plain text field: with 3 types given, column index 3 is text.
WidgetClass CellClass(Widget w, int col) {
  FacSpreadSheetPart& p = P(w);
  int t = p.type_copy ? (col < p.num_types ? p.type_copy[col] : 0) : p.uniform_type;
  if (t == 1) return facIntFieldWidgetClass;
  if (t == 2) return facFloatFieldWidgetClass;
  return facFieldWidgetClass;
}

// A cell reports its focus: row and column are packed in the client data.
void CellFocus(Widget cell, XtPointer client, XtPointer) {
  // Climbs from cell to data form to data box to spreadsheet, so it depends on the nesting built
  // in Initialize.
  Widget fs = XtParent(XtParent(XtParent(cell)));
  if (XtHasCallbacks(fs, "facMoveCell") != XtCallbackHasSome) return;
  // Undoes the packing of MakeCell and turns 0-based indexes into 1-based ones: index row 2,
  // column 3 is packed as 2 * 65536 + 3 = 131075 and reported as row 3, column 4.
  long k = (long)client;
  move_cell_rec.row = (int)(k >> 16) + 1;
  move_cell_rec.col = (int)(k & 0xffff) + 1;
  move_cell_rec.spread_sheet = fs;
  XtCallCallbackList(fs, P(fs).move_cell, (XtPointer)&move_cell_rec);
}

// The index j counts from 0 while form positions count from 1, so j = 2 makes label "C" at
// position 3.
void MakeColLabel(Widget w, int j) {
  char text[8];
  std::snprintf(text, sizeof text, "%c", 'A' + j);
  XtVaCreateManagedWidget("", facFieldWidgetClass, P(w).col_label_form, "facText", text,
                          "facJustify", 2, "facFacetWidth", 2, "facMargin", 2, "facRelief", 0,
                          "facFormX", j + 1, "facFormY", 1, "facFormWidth", 1, "facFormHeight", 1,
                          nullptr);
}

void MakeRowLabel(Widget w, int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", i + 1);
  XtVaCreateManagedWidget("", facFieldWidgetClass, P(w).row_label_form, "facText", text,
                          "facJustify", 1, "facFacetWidth", 2, "facMargin", 2, "facRelief", 0,
                          "facFormX", 1, "facFormY", i + 1, "facFormWidth", 1, "facFormHeight", 1,
                          nullptr);
}

// Makes the cell for 0-based row i and column j. Its field class is fixed here from the column
// type, and a field size of -1 starts the field at 10.
void MakeCell(Widget w, int i, int j) {
  FacSpreadSheetPart& p = P(w);
  Widget cell = XtVaCreateManagedWidget(
      "", CellClass(w, j), p.data_form, "facFacetWidth", 2, "facMargin", 2, "facRelief", 1,
      "facJustify", 1, "facEditable", p.editable, "facInitialSize",
      p.field_size == -1 ? 10 : p.field_size, "facFormX", j + 1, "facFormY", i + 1,
      "facFormWidth", 1, "facFormHeight", 1, nullptr);
  // The column takes the low 16 bits and the row the bits above; CellFocus splits them again.
  XtAddCallback(cell, "facFocusCallback", CellFocus, (XtPointer)(((long)i << 16) | j));
}

// Raises the count first, so the new row has index rows - 1. It only creates the label and cells:
// shown counts, view and scroll bars are left to the caller.
void AddRow(Widget w) {
  FacSpreadSheetPart& p = P(w);
  p.rows += 1;
  MakeRowLabel(w, p.rows - 1);
  for (int j = 0; j < p.cols; ++j) MakeCell(w, p.rows - 1, j);
}

// Smallest sizes found by Measure: r and c are the row-label width and column-label height, each
// with the space beside it; lw is the column-label width, dw0 and dh0 the data cell size, rlh the
// row-label height, s the gap between data cells.
struct Mins {
  int r, c, lw, dw0, dh0, rlh, s;
};

// Label gaps go to a local and are dropped; only the data form's gap is returned in s.
// Zero-initialising keeps the label sizes at 0 if a label box is not there yet.
Mins Measure(Widget w) {
  FacSpreadSheetPart& p = P(w);
  Mins m = {};
  int s;
  if (p.row_label_box) {
    FacFormMinWidth(p.row_label_form, &m.r, &s);
    m.r += p.space;
    FacFormMinHeight(p.row_label_form, &m.rlh, &s);
  }
  if (p.col_label_box) {
    FacFormMinHeight(p.col_label_form, &m.c, &s);
    m.c += p.space;
    FacFormMinWidth(p.col_label_form, &m.lw, &s);
  }
  FacFormMinWidth(p.data_form, &m.dw0, &m.s);
  FacFormMinHeight(p.data_form, &m.dh0, &m.s);
  return m;
}

// Works out how many whole cells fit, gives the leftover space to the labels and places every
// child. Scroll bars are only positioned here; Relayout and ChangeManaged put them on show.
void DoLayout(Widget w) {
  FacSpreadSheetPart& p = P(w);
  if (!p.data_form) return;
  Mins m = Measure(w);
  int s = m.s, width = w->core.width, height = w->core.height;
  int dw = Max(m.dw0, m.lw);
  int W = width - m.r - 2 * p.margin;
  // n cells need n * dw + (n - 1) * s pixels, so n is at most (W + s) / (dw + s). With W = 310, dw
  // = 60 and s = 1 that is 311 / 61 = 5, which uses 304. The Max avoids a division by zero.
  int cols_shown = Min((W + s) / Max(dw + s, 1), p.cols);
  int dh = m.dh0;
  int H = height - m.c - 2 * p.margin;
  int rows_shown = Min((H + s) / Max(dh + s, 1), p.rows);
  int vw = p.vert_scroll->core.width, hh = p.horiz_scroll->core.height;
  int used_w, rl, data_x, vbar_x = 0;
  if (p.rows <= rows_shown) {
    FacFormUsedSize(p.data_form, W, cols_shown, &used_w);
    // The row labels absorb what whole cells leave over, which keeps the data flush with the right
    // margin. With width 400, margin and space 5 and used_w 304, rl is 81, data_x is 91 and the
    // data ends at 395.
    rl = width - used_w - p.space - 2 * p.margin;
    data_x = p.margin + rl + p.space;
  } else {
    // A vertical bar costs its own width plus one more space, so the column count must be worked
    // out again for the narrower area.
    W = width - m.r - p.space - 2 * p.margin - vw;
    cols_shown = Min((W + s) / Max(m.lw + s, 1), p.cols);
    FacFormUsedSize(p.data_form, W, cols_shown, &used_w);
    rl = width - used_w - 2 * p.space - 2 * p.margin - vw;
    data_x = p.margin + rl + p.space;
    vbar_x = data_x + used_w + p.space;
  }
  int used_h, cl, data_y, hbar_y = 0;
  if (p.cols <= cols_shown) {
    FacFormUsedSize(p.data_form, H, rows_shown, &used_h);
    cl = height - used_h - p.space - 2 * p.margin;
    data_y = p.margin + cl + p.space;
  } else {
    // Likewise a horizontal bar takes height from the rows, so their number is counted again
    // before the vertical sizes are fixed.
    H = height - m.c - p.space - 2 * p.margin - hh;
    rows_shown = Min((H + s) / Max(dh + s, 1), p.rows);
    FacFormUsedSize(p.data_form, H, rows_shown, &used_h);
    cl = height - used_h - p.space - 2 * p.margin - hh;
    data_y = p.margin + cl + p.space;
    hbar_y = data_y + used_h + p.space;
  }
  // The label boxes get the same counts as the data box along their shared axis, so labels and
  // cells stay paired.
  FacFBoxSetNumShown(p.row_label_box, rows_shown, 1);
  FacFBoxSetNumShown(p.col_label_box, 1, cols_shown);
  FacFBoxSetNumShown(p.data_box, rows_shown, cols_shown);
  XtConfigureWidget(p.row_label_box, (Position)p.margin, (Position)data_y, Dim(rl), Dim(used_h),
                    0);
  XtConfigureWidget(p.col_label_box, (Position)data_x, (Position)p.margin, Dim(used_w), Dim(cl),
                    0);
  XtConfigureWidget(p.data_box, (Position)data_x, (Position)data_y, Dim(used_w), Dim(used_h), 0);
  if (p.rows > rows_shown)
    XtConfigureWidget(p.vert_scroll, (Position)vbar_x, (Position)data_y, Dim(vw), Dim(used_h), 0);
  if (p.cols > cols_shown)
    XtConfigureWidget(p.horiz_scroll, (Position)data_x, (Position)hbar_y, Dim(used_w), Dim(hh),
                      0);
  // Replaces the counts asked for by the resources with those that fit. Scrolling, sliders,
  // navigation and PreferredSize all use these from now on.
  p.rows_shown = rows_shown;
  p.cols_shown = cols_shown;
}

int SliderPos(int first, int total, int shown) {
  if (total == shown) return 0;
  return Min((100 * first - 100) / (total - shown), 100);
}

void SetSliders(Widget w) {
  FacSpreadSheetPart& p = P(w);
  int r0, c0;
  // The position comes from the data box itself, not from start_row and start_col.
  FacFBoxPosition(p.data_box, &r0, &c0);
  // Slider size is the percentage on view, 5 of 20 rows giving 25. The test keeps an empty sheet
  // from dividing by zero.
  if (p.rows > 0)
    FacScrollbarSetSlider(p.vert_scroll, Min(100 * p.rows_shown / p.rows, 100),
                          SliderPos(r0, p.rows, p.rows_shown));
  if (p.cols > 0)
    FacScrollbarSetSlider(p.horiz_scroll, Min(100 * p.cols_shown / p.cols, 100),
                          SliderPos(c0, p.cols, p.cols_shown));
}

// Layout, then each scroll bar shown (and its slider set) only when needed.
void Relayout(Widget w) {
  FacSpreadSheetPart& p = P(w);
  // Must run first: the tests below compare the shown counts it has just stored.
  DoLayout(w);
  // In a realized sheet, a change in a bar's managed state makes Xt call ChangeManaged, which lays
  // out again.
  if (p.rows_shown < p.rows) XtManageChild(p.vert_scroll);
  else XtUnmanageChild(p.vert_scroll);
  if (p.cols_shown < p.cols) XtManageChild(p.horiz_scroll);
  else XtUnmanageChild(p.horiz_scroll);
  SetSliders(w);
}

// Computes the size that holds the shown counts without clipping: 3 columns of 60 with gap 1 need
// 182 pixels, plus labels and margins. Room for a scroll bar is added only on an axis with hidden
// lines.
void PreferredSize(Widget w, int* pw, int* ph) {
  FacSpreadSheetPart& p = P(w);
  Mins m = Measure(w);
  int s = m.s, dwid, dhgt;
  // With field size -1 the labels, not the data cells, set the size of a cell.
  if (p.field_size == -1) {
    dwid = p.cols_shown * m.lw + (p.cols_shown - 1) * s;
    dhgt = p.rows_shown * m.rlh + (p.rows_shown - 1) * s;
  } else {
    dwid = p.cols_shown * m.dw0 + (p.cols_shown - 1) * s;
    dhgt = p.rows_shown * m.dh0 + (p.rows_shown - 1) * s;
  }
  *pw = 2 * p.margin + m.r + dwid;
  if (p.rows_shown < p.rows) *pw += p.vert_scroll->core.width + p.space;
  *ph = 2 * p.margin + m.c + dhgt;
  if (p.cols_shown < p.cols) *ph += p.horiz_scroll->core.height + p.space;
}

XtGeometryResult QueryGeometry(Widget w, XtWidgetGeometry* req, XtWidgetGeometry* pref) {
  int pw, ph;
  PreferredSize(w, &pw, &ph);
  pref->request_mode = CWWidth | CWHeight;
  pref->width = Dim(pw);
  pref->height = Dim(ph);
  // Yes needs both dimensions proposed and equal to the preferred ones. Otherwise the answer is No
  // if the sheet already has that size, and Almost, with the preferred size in pref, if not.
  if ((req->request_mode & (CWWidth | CWHeight)) == (CWWidth | CWHeight) &&
      req->width == pref->width && req->height == pref->height)
    return XtGeometryYes;
  if (pref->width == w->core.width && pref->height == w->core.height) return XtGeometryNo;
  return XtGeometryAlmost;
}

// Xt calls this when a realized sheet's managed set changes, and once for an unrealized sheet
// while realizing it.
void ChangeManaged(Widget w) {
  FacSpreadSheetPart& p = P(w);
  if (!p.data_form) return;
  // The layout needs a real size to divide up. Only a dimension still at 0 takes the preferred
  // value; one already set is kept.
  if (w->core.width == 0 || w->core.height == 0) {
    int pw, ph;
    PreferredSize(w, &pw, &ph);
    FacTakeSize(w, w->core.width ? w->core.width : pw, w->core.height ? w->core.height : ph);
  }
  DoLayout(w);
  // Before realization the sheet can still fit itself to its children. The sums match the current
  // size when the labels took the exact leftover, and differ, for instance, when Dim raised a
  // label box to 1.
  if (!XtIsRealized(w)) {
    int W = 2 * p.margin + p.space + p.row_label_box->core.width + p.data_box->core.width;
    if (p.rows_shown < p.rows) W += p.space + p.vert_scroll->core.width;
    int H = 2 * p.margin + p.space + p.col_label_box->core.height + p.data_box->core.height;
    if (p.cols_shown < p.cols) H += p.space + p.horiz_scroll->core.height;
    FacTakeSize(w, W, H);
  }
  // Bars are only added here; taking them away is done by Relayout.
  if (p.rows_shown < p.rows && !XtIsManaged(p.vert_scroll)) XtManageChild(p.vert_scroll);
  if (p.cols_shown < p.cols && !XtIsManaged(p.horiz_scroll)) XtManageChild(p.horiz_scroll);
  SetSliders(w);
}

void Resize(Widget w) {
  // The size may change before Initialize has built the forms, and then there is nothing to lay
  // out.
  if (P(w).data_form) Relayout(w);
}

// Shows first row r in the row-label and data boxes.
void ShowRow(Widget w, int r) {
  FacSpreadSheetPart& p = P(w);
  // Labels and data move together, or the row numbers would no longer match the cells. start_row
  // records the first row for later scrolling and navigation.
  FacFBoxSetRow(p.row_label_box, r);
  FacFBoxSetRow(p.data_box, r);
  p.start_row = r;
}

void ShowCol(Widget w, int c) {
  FacSpreadSheetPart& p = P(w);
  FacFBoxSetCol(p.col_label_box, c);
  FacFBoxSetCol(p.data_box, c);
  p.start_col = c;
}

// The sheet arrives as client data. In the step and page cases both boxes make the same move; the
// label box's answer is discarded and the data box's new first row is kept in r.
void VertScroll(Widget, XtPointer client, XtPointer call) {
  Widget w = (Widget)client;
  FacSpreadSheetPart& p = P(w);
  auto* cb = (FacScrollbarCallbackRec*)call;
  int r = p.start_row, dummy;
  switch (cb->mouse_region) {
    case 1:
      FacFBoxScrollUp(p.row_label_box, &dummy);
      FacFBoxScrollUp(p.data_box, &r);
      break;
    case 2:
      FacFBoxPageUp(p.row_label_box, &dummy);
      FacFBoxPageUp(p.data_box, &r);
      break;
    case 4:
      FacFBoxPageDown(p.row_label_box, &dummy);
      FacFBoxPageDown(p.data_box, &r);
      break;
    case 5:
      // True once the last row is in view: with 10 rows, 5 shown and first row 6, 11 > 10 adds row
      // 11. This comes before the scroll so that there is a row to move to.
      if (p.editable && p.infinite_rows && p.start_row + p.rows_shown > p.rows) AddRow(w);
      FacFBoxScrollDown(p.row_label_box, &dummy);
      FacFBoxScrollDown(p.data_box, &r);
      break;
    case 3: {
      // Inverse of SliderPos: with 20 rows, 5 shown and position 50, q is 750 / 100 = 7 and row 8
      // comes first. Returning at once leaves the slider where it was dragged; SliderPos would
      // round it to 46.
      int q = cb->scroll_position * (p.rows - p.rows_shown) / 100;
      ShowRow(w, q + 1);
      return;
    }
    default: return;
  }
  p.start_row = r;
  FacScrollbarSetPos(p.vert_scroll, SliderPos(r, p.rows, p.rows_shown));
}

// Column counterpart of VertScroll, moving the column labels with the data. Columns are never
// added by scrolling.
void HorizScroll(Widget, XtPointer client, XtPointer call) {
  Widget w = (Widget)client;
  FacSpreadSheetPart& p = P(w);
  auto* cb = (FacScrollbarCallbackRec*)call;
  int c = p.start_col, dummy;
  switch (cb->mouse_region) {
    case 1:
      FacFBoxScrollLeft(p.col_label_box, &dummy);
      FacFBoxScrollLeft(p.data_box, &c);
      break;
    case 2:
      FacFBoxPageLeft(p.col_label_box, &dummy);
      FacFBoxPageLeft(p.data_box, &c);
      break;
    case 4:
      FacFBoxPageRight(p.col_label_box, &dummy);
      FacFBoxPageRight(p.data_box, &c);
      break;
    case 5:
      FacFBoxScrollRight(p.col_label_box, &dummy);
      FacFBoxScrollRight(p.data_box, &c);
      break;
    case 3: {
      // Same mapping as for rows: position 0 gives column 1, position 100 gives the last column
      // that still fills the view.
      int q = cb->scroll_position * (p.cols - p.cols_shown) / 100;
      ShowCol(w, q + 1);
      return;
    }
    default: return;
  }
  p.start_col = c;
  FacScrollbarSetPos(p.horiz_scroll, SliderPos(c, p.cols, p.cols_shown));
}

// The data form's navigation: the target cell, scrolled into view, gets
// the focus. The view follows the target: a row below the view becomes the
// last shown row, one above it the first; columns likewise.
void Navigate(Widget form, XtPointer client, XtPointer call) {
  Widget w = (Widget)client;
  FacSpreadSheetPart& p = P(w);
  auto* d = (FacFormMoveCellData)call;
  (void)form;
  int row = d->row, col = d->col;
  // The helpers below change only these local copies; the boxes are moved once at the end, if the
  // first row or column really differs.
  int sr = p.start_row, sc = p.start_col;
  auto row_visible = [&](int r) {
    // With 5 rows shown from row 1, target row 7 gives 7 - 5 + 1 = 3, so rows 3 to 7 are shown. A
    // target already in view leaves sr alone.
    if (r >= sr + p.rows_shown) sr = r - p.rows_shown + 1;
    else if (r < sr) sr = r;
  };
  auto col_visible = [&](int c) {
    if (c < sc) sc = c;
    else if (c >= sc + p.cols_shown) sc = c - p.cols_shown + 1;
  };
  switch (d->direction) {
    case 1:  // up
      // From the top row, up goes to the bottom of the previous column, and from column 1 to the
      // last column.
      if (row == 1) {
        row = p.rows;
        col = col == 1 ? p.cols : col - 1;
        col_visible(col);
      } else {
        --row;
      }
      row_visible(row);
      break;
    case 2:  // down
      if (row == p.rows) {
        // In an infinite sheet, down from the last row adds a row and stays in the column.
        // Otherwise it goes to the top of the next column, from the last column back to column 1.
        if (p.infinite_rows) {
          AddRow(w);
          // AddRow has raised p.rows, so this is the new row.
          row = p.rows;
        } else {
          row = 1;
          col = col == p.cols ? 1 : col + 1;
          col_visible(col);
        }
      } else {
        ++row;
      }
      row_visible(row);
      break;
    case 3:  // left
      // From column 1, left goes to the end of the previous row; from row 1 it reaches the bottom
      // right cell.
      if (col == 1) {
        row = row == 1 ? p.rows : row - 1;
        col = p.cols;
        row_visible(row);
      } else {
        --col;
      }
      col_visible(col);
      break;
    case 4:  // right
      if (col == p.cols) {
        // Only at the bottom right cell does right have no next row: it adds one or starts again
        // at row 1. From the end of other rows it goes to column 1 of the next.
        if (row == p.rows) {
          if (p.infinite_rows) {
            AddRow(w);
            row = p.rows;
          } else {
            row = 1;
          }
        } else {
          ++row;
        }
        col = 1;
        row_visible(row);
      }
      else {
        ++col;
      }
      col_visible(col);
      break;
    default: return;
  }
  // The view is moved before the focus is set below, so the target cell is already inside it. A
  // bar that is not on show needs no new slider position.
  if (sc != p.start_col) {
    ShowCol(w, sc);
    if (XtIsManaged(p.horiz_scroll))
      FacScrollbarSetPos(p.horiz_scroll, SliderPos(sc, p.cols, p.cols_shown));
  }
  if (sr != p.start_row) {
    ShowRow(w, sr);
    if (XtIsManaged(p.vert_scroll))
      FacScrollbarSetPos(p.vert_scroll, SliderPos(sr, p.rows, p.rows_shown));
  }
  FacFormSetSelectChild(p.data_form, row, col);
}

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacSpreadSheetPart& p = P(nw);
  // The null pointers mark the sheet as unfinished; DoLayout, ChangeManaged and Resize test
  // data_form and do nothing until it exists.
  p.row_label_form = p.row_label_box = p.col_label_form = p.col_label_box = nullptr;
  p.data_form = p.data_box = nullptr;
  p.highlight_row = 0;
  if (p.rows < 0) p.rows = 0;
  if (p.cols < 0) p.cols = 0;
  // facFieldType: a type for every column, or a pointer to one per column.
  long given = (long)p.field_types;
  p.type_copy = nullptr;
  p.num_types = 0;
  p.uniform_type = 0;
  // The resource holds either a small type code or an address: 0, 1 and 2 are taken as one type
  // for all columns, any other value as a pointer.
  if (given == 1 || given == 2 || given == 0) {
    p.uniform_type = (int)given;
  } else {
    p.num_types = p.cols;
    // The caller's array must hold at least cols entries. They are copied because cells made later
    // still look up their type. At least one entry is allocated, even with no columns.
    p.type_copy = (int*)utl_calloc((unsigned)(p.cols > 0 ? p.cols : 1), sizeof(int));
    for (int j = 0; j < p.cols; ++j) p.type_copy[j] = p.field_types[j];
  }
  // Both bars are created unmanaged and stay hidden until a layout finds lines that do not fit.
  p.vert_scroll = XtVaCreateWidget("scrollbar", facScrollbarWidgetClass, nw, "facFacetWidth", 2,
                                   nullptr);
  XtAddCallback(p.vert_scroll, XtNcallback, VertScroll, (XtPointer)nw);
  p.horiz_scroll = XtVaCreateWidget("scrollbar", facScrollbarWidgetClass, nw, "facFacetWidth", 2,
                                    "facOrientation", 1, nullptr);
  XtAddCallback(p.horiz_scroll, XtNcallback, HorizScroll, (XtPointer)nw);
  // Three boxes act as windows onto three forms: row labels, column labels and data. Each form is
  // a child of its box, so scrolling a box shifts what is seen of its form.
  p.row_label_box = XtVaCreateWidget("rowLabelBox", facFBoxWidgetClass, nw, "facFBoxRows",
                                     p.rows_shown, "facFBoxCols", 1, nullptr);
  p.col_label_box = XtVaCreateWidget("colLabelBox", facFBoxWidgetClass, nw, "facFBoxRows", 1,
                                     "facFBoxCols", p.cols_shown, nullptr);
  p.data_box = XtVaCreateWidget("dataBox", facFBoxWidgetClass, nw, "facFBoxRows", p.rows_shown,
                                "facFBoxCols", p.cols_shown, nullptr);
  Arg args[4];
  Cardinal n = 0;
  // All three forms get the same gap, margin and cell size, so that labels line up with their
  // cells. The array has room for exactly these four settings.
  XtSetArg(args[n], (String) "facSpace", 1); ++n;
  XtSetArg(args[n], (String) "facMargin", 0); ++n;
  // At 60 or 20 the setting is not passed on, and the forms use their own default.
  if (p.cell_width != 60) {
    XtSetArg(args[n], (String) "facCellWidth", p.cell_width); ++n;
  }
  if (p.cell_height != 20) {
    XtSetArg(args[n], (String) "facCellHeight", p.cell_height); ++n;
  }
  p.row_label_form = XtCreateWidget("rowForm", facFormWidgetClass, p.row_label_box, args, n);
  p.col_label_form = XtCreateWidget("colForm", facFormWidgetClass, p.col_label_box, args, n);
  p.data_form = XtCreateWidget("dataForm", facFormWidgetClass, p.data_box, args, n);
  // Without facEditable the form's move requests are not handled, so there is no cell navigation.
  if (p.editable) XtAddCallback(p.data_form, "facMoveCell", Navigate, (XtPointer)nw);
  // Created from left to right; FacSpreadSheetGetColWidget finds a label by its place among the
  // form's children.
  for (int j = 0; j < p.cols; ++j) MakeColLabel(nw, j);
  for (int i = 0; i < p.rows; ++i) MakeRowLabel(nw, i);
  for (int i = 0; i < p.rows; ++i)
    for (int j = 0; j < p.cols; ++j) MakeCell(nw, i, j);
  XtManageChild(p.row_label_form);
  XtManageChild(p.col_label_form);
  XtManageChild(p.data_form);
  XtManageChild(p.row_label_box);
  XtManageChild(p.col_label_box);
  XtManageChild(p.data_box);
  // View positions count from 1, as in the form coordinates.
  p.start_row = p.start_col = 1;
}

void Destroy(Widget w) {
  FacSpreadSheetPart& p = P(w);
  // The type array is the sheet's own copy. The child widgets need no code here, since Xt destroys
  // them with their parent.
  if (p.type_copy) utl_free(p.type_copy);
  p.type_copy = nullptr;
}

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacSpreadSheetPart& o = P(old);
  FacSpreadSheetPart& p = P(nw);
  // Counts only grow: smaller ones are put back.
  int want_rows = p.rows, want_cols = p.cols;
  // The old counts must be back before the loop, because AddRow raises rows itself and takes its
  // index from it.
  p.rows = o.rows;
  p.cols = o.cols;
  bool changed = false;
  while (p.rows < want_rows) {
    AddRow(nw);
    changed = true;
  }
  if (want_cols > p.cols) {
    // New rows were made with the old column count, so each new column is filled for all rows, new
    // ones included. Going from 2 x 2 to 3 x 3, row 3 first gets 2 cells, then column 3 gets 3.
    for (int j = p.cols; j < want_cols; ++j) {
      MakeColLabel(nw, j);
      for (int i = 0; i < p.rows; ++i) MakeCell(nw, i, j);
    }
    p.cols = want_cols;
    XtVaSetValues(p.col_label_box, "facFBoxCols", want_cols, nullptr);
    XtVaSetValues(p.data_box, "facFBoxCols", want_cols, nullptr);
    changed = true;
  }
  if (changed) Relayout(nw);
  // False asks Xt for no redraw of the sheet's own window; the children show the change.
  return False;
}

// Refuses every size or position request from a child: DoLayout alone places them, so a growing
// box cannot upset the alignment.
XtGeometryResult GeometryManager(Widget, XtWidgetGeometry*, XtWidgetGeometry*) {
  return XtGeometryNo;
}

// Declines the focus unless cells can be edited; otherwise the data form decides which cell takes
// it.
Boolean AcceptFocus(Widget w, Time*) {
  FacSpreadSheetPart& p = P(w);
  if (!p.editable || !p.data_form) return False;
  return XtCallAcceptFocus(p.data_form, nullptr);
}

}  // namespace

// The entries are positional and must keep Xt's order. The expose entry is null because the sheet
// draws nothing itself, and resize, geometry and focus go to the functions above.
FacSpreadSheetClassRec facSpreadSheetClassRec = {
    {
        (WidgetClass)&compositeClassRec, (String) "FacSpreadSheet", sizeof(FacSpreadSheetRec),
        nullptr, nullptr, False, Initialize, nullptr, XtInheritRealize, nullptr, 0, resources,
        XtNumber(resources), NULLQUARK, True, True, True, False, Destroy, Resize, nullptr,
        SetValues, nullptr, XtInheritSetValuesAlmost, nullptr, AcceptFocus, XtVersion, nullptr,
        nullptr, QueryGeometry, nullptr, nullptr,
    },
    {GeometryManager, ChangeManaged, XtInheritInsertChild, XtInheritDeleteChild, nullptr},
    {0},
};

WidgetClass facSpreadSheetWidgetClass = (WidgetClass)&facSpreadSheetClassRec;

// Rows and columns count from 1. Missing rows are added, even when facInfiniteRows is off, but
// columns are not.
void FacSpreadSheetSetText(Widget fs, int row, int col, const char* text) {
  while (P(fs).rows < row) AddRow(fs);
  FacFormSetText(P(fs).data_form, row, col, text);
}

// Unlike the setter, reading never grows the sheet: a position outside it gives null.
char* FacSpreadSheetGetText(Widget fs, int row, int col) {
  FacSpreadSheetPart& p = P(fs);
  if (row < 1 || row > p.rows || col < 1 || col > p.cols) return nullptr;
  return FacFormGetText(p.data_form, row, col);
}

void FacSpreadSheetGetSize(Widget fs, int* rows, int* cols) {
  *rows = P(fs).rows;
  *cols = P(fs).cols;
}

void FacSpreadSheetAddRow(Widget fs) { AddRow(fs); }

// Empties the cells' text but keeps the rows, including those added while editing; column labels
// are untouched.
void FacSpreadSheetClear(Widget fs) {
  FacSpreadSheetPart& p = P(fs);
  for (int i = 1; i <= p.rows; ++i)
    for (int j = 1; j <= p.cols; ++j) FacFormSetText(p.data_form, i, j, "");
}

// Column labels are a form of one row, hence the fixed row 1.
char* FacSpreadSheetGetColLabel(Widget fs, int col) {
  return FacFormGetText(P(fs).col_label_form, 1, col);
}

void FacSpreadSheetSetColLabel(Widget fs, int col, const char* text) {
  FacFormSetText(P(fs).col_label_form, 1, col, text);
}

Widget FacSpreadSheetGetColWidget(Widget fs, int col) {
  Widget form = P(fs).col_label_form;
  CompositeWidget c = (CompositeWidget)form;
  // The bound is the number of children, so a column without a label gives null. The lookup relies
  // on the form keeping its children in creation order.
  if (col < 1 || (Cardinal)col > c->composite.num_children) return nullptr;
  return c->composite.children[col - 1];
}

// Takes the column before the row. Only the sliders move, not the view, and an axis that is fully
// shown is skipped.
void FacSpreadSheetSetSliders(Widget fs, int col, int row) {
  FacSpreadSheetPart& p = P(fs);
  if (p.cols_shown != p.cols)
    FacScrollbarSetPos(p.horiz_scroll, SliderPos(col, p.cols, p.cols_shown));
  if (p.rows_shown != p.rows)
    FacScrollbarSetPos(p.vert_scroll, SliderPos(row, p.rows, p.rows_shown));
}

// Raises the old label before sinking the new one, so at most one is sunk: 3 then 5 raises 3 and
// sinks 5. A row of 0 or less only clears the highlight.
void FacSpreadSheetHighlightRow(Widget fs, int row) {
  FacSpreadSheetPart& p = P(fs);
  if (p.highlight_row > 0) FacFormRaiseItem(p.row_label_form, p.highlight_row, 1);
  if (row > 0) FacFormSinkItem(p.row_label_form, row, 1);
  p.highlight_row = row;
}

void FacSpreadSheetUnHighlightRow(Widget fs) {
  FacSpreadSheetPart& p = P(fs);
  if (p.highlight_row > 0) FacFormRaiseItem(p.row_label_form, p.highlight_row, 1);
  p.highlight_row = 0;
}
