#pragma once
// FacForm: a constraint widget that lays its children out on a grid of
// equal cells. Each child names its first column and row (facFormX,
// facFormY, counted from 1; column 0 leaves the child where it is) and the
// columns and rows it spans (facFormWidth, facFormHeight). Before the form
// has a window its cells take the size its children ask for; afterwards they
// follow the form's own size. Arrow keys, Tab and Return reported by text
// fields and diagrams move the focus from cell to cell, or go to the
// facMoveCell callbacks when the client has any.
#include <X11/Intrinsic.h>

#include <vector>

extern WidgetClass facFormWidgetClass;

// Call data of facMoveCell.
typedef struct {
  Widget w;       // the child that asked
  int row, col;   // its cell
  int direction;  // 1 up, 2 down, 3 left, 4 right
} FacFormMoveCellDataRec;
typedef FacFormMoveCellDataRec* FacFormMoveCellData;

void FacFormMinWidth(Widget fw, int* item_width, int* space);
void FacFormMinHeight(Widget fw, int* item_height, int* space);
void FacFormUsedSize(Widget fw, int total_size, int num_items, int* used);
void FacFormGetSizeInfo(Widget fw, int* cell_width, int* cell_height, int* num_rows,
                        int* num_cols, int* margin, int* space);
void FacFormSetFocusWidget(Widget fw, Widget child);
void FacFormSetText(Widget fw, int row, int col, const char* text);
char* FacFormGetText(Widget fw, int row, int col);
int FacFormCallSelectedCallback(Widget fw);
void FacFormSetSelectChild(Widget fw, int row, int col);
void FacFormRaiseItem(Widget fw, int row, int col);
void FacFormSinkItem(Widget fw, int row, int col);

// ---- The cell arithmetic, free of X.

struct FacFormCells {
  int margin, space, cell_width, cell_height;
};

// The pixel box of a child placed at column x_cell, row y_cell, spanning
// width columns and height rows.
void FacFormCellBox(const FacFormCells& g, int x_cell, int y_cell, int width, int height, int* x,
                    int* y, int* w, int* h);

// The pixels that n equal cells (at least 1) and their gaps fill inside total.
int FacFormUsedPixels(int space, int total, int n);

// One child as the natural-size pass sees it: its constraints, its current
// geometry and its answer to the proposed size (an XtGeometryResult with the
// reply's mode bits and preferred size).
struct FacFormChildAnswer {
  int x_cell, y_cell, width, height;
  int x, y, cur_width, cur_height;
  int answer;  // XtGeometryYes, XtGeometryNo or XtGeometryAlmost
  unsigned mode;
  int pref_width, pref_height;
};

// The per-cell need of a child spanning n cells: from a preferred size
// (an Almost answer) or from the current size (a No answer).
int FacFormNeedPreferred(int preferred, int n, int space);
int FacFormNeedCurrent(int current, int n, int space);

// The natural-size pass: updates the cell size in g (kept when no child
// states a need) and gives the form's size.
void FacFormNaturalSize(FacFormCells* g, const std::vector<FacFormChildAnswer>& children,
                        int* form_width, int* form_height);

// The cell size after a resize to W × H with cols columns and rows rows.
void FacFormResizeCells(const FacFormCells& g, int W, int H, int cols, int rows, int* cell_width,
                        int* cell_height);

// The focus walks over the candidates' cells (column, row) in child order:
// the index of the candidate a walk in direction 1 up, 2 down, 3 left or
// 4 right from (col, row) chooses; -1 when there is none.
struct FacFormCellPos {
  int col, row;
};
int FacFormWalkChoice(const std::vector<FacFormCellPos>& cells, int direction, int col, int row,
                      bool* wrapped);
