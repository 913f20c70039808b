#pragma once
// The cell widgets of a spreadsheet, for GUI tests that click and type
// into single cells.
#include <X11/IntrinsicP.h>

#include "Xtk/FacSpreadSheetP.h"

namespace kt {

// The sheet's cell widget at (row, col), found by its place in the data
// form, or null.
inline Widget sheet_cell(Widget sheet, int row, int col) {
  CompositeWidget f = (CompositeWidget)((FacSpreadSheetWidget)sheet)->spread.data_form;
  for (Cardinal i = 0; i < f->composite.num_children; ++i) {
    Widget c = f->composite.children[i];
    int x = 0, y = 0;
    XtVaGetValues(c, "facFormX", &x, "facFormY", &y, nullptr);
    if (x == col && y == row) return c;
  }
  return nullptr;
}

}  // namespace kt
