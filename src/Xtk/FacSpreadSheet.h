#pragma once
// FacSpreadSheet: a grid of text cells with row labels ("1", "2", ...) on
// the left, column labels ("A", "B", ...) on top and scroll bars that appear
// when not every row or column fits. Cells are plain, integer or float text
// fields per column (facFieldType: one type for all, or a pointer to one
// type per column). In an editable sheet the arrow keys, Tab and Return move
// the focus from cell to cell and scroll; with facInfiniteRows moving past
// the last row adds a row. Rows and columns count from 1.
#include <X11/Intrinsic.h>

extern WidgetClass facSpreadSheetWidgetClass;

typedef int FacSpreadShtItemType;  // 0 text, 1 integer, 2 floating point

// Call data of facMoveCell: the cell that received the focus.
typedef struct {
  int row, col;
  Widget spread_sheet;
} FacSpreadShtMoveCellRec;

void FacSpreadSheetSetText(Widget fs, int row, int col, const char* text);
char* FacSpreadSheetGetText(Widget fs, int row, int col);
void FacSpreadSheetGetSize(Widget fs, int* rows, int* cols);
void FacSpreadSheetAddRow(Widget fs);
void FacSpreadSheetClear(Widget fs);
char* FacSpreadSheetGetColLabel(Widget fs, int col);
void FacSpreadSheetSetColLabel(Widget fs, int col, const char* text);
Widget FacSpreadSheetGetColWidget(Widget fs, int col);
void FacSpreadSheetSetSliders(Widget fs, int col, int row);
void FacSpreadSheetHighlightRow(Widget fs, int row);
void FacSpreadSheetUnHighlightRow(Widget fs);
