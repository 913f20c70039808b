#pragma once
// FacFBox: a clipping window onto a cell-grid form larger than the space
// available. It shows facFBoxRows × facFBoxCols cells of its first child (a
// FacForm) from a first shown row and column (counted from 1), by moving the
// form inside itself.
#include <X11/Intrinsic.h>

extern WidgetClass facFBoxWidgetClass;

void FacFBoxPosition(Widget box, int* row, int* col);
void FacFBoxSetNumShown(Widget box, int rows, int cols);
void FacFBoxScrollUp(Widget box, int* row);
void FacFBoxScrollDown(Widget box, int* row);
void FacFBoxScrollLeft(Widget box, int* col);
void FacFBoxScrollRight(Widget box, int* col);
void FacFBoxPageUp(Widget box, int* row);
void FacFBoxPageDown(Widget box, int* row);
void FacFBoxPageLeft(Widget box, int* col);
void FacFBoxPageRight(Widget box, int* col);
void FacFBoxSetRow(Widget box, int row);
void FacFBoxSetCol(Widget box, int col);
int FacFBoxCallSelectedCallback(Widget box);
// Scrolls so that the block of cells from (col, row), width columns by
// height rows, is shown, and moves the owner's scroll bars.
void FacFBoxShowWidget(Widget box, int col, int row, int width, int height);

// The first shown row after a page down (or column after a page right with
// more than one column shown) from cur over total with shown at once.
int FacFBoxPageForward(int cur, int total, int shown);
