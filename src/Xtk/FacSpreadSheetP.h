/*
 * Lays out the class and instance records of the spreadsheet in the order Xt needs: core part
 * first, then composite, then the widget's own part, so that one pointer serves as each of them.
 */
#pragma once
// Private records of the spreadsheet.
#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include "Xtk/FacSpreadSheet.h"

typedef struct {
  // C does not allow a struct without members, so a class part with nothing to add still carries
  // one.
  int empty;
} FacSpreadSheetClassPart;

typedef struct _FacSpreadSheetClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  FacSpreadSheetClassPart scrollbox_class;
} FacSpreadSheetClassRec;
extern FacSpreadSheetClassRec facSpreadSheetClassRec;

typedef struct {
  int margin;
  int space;
  int cell_width;
  int cell_height;
  int rows;
  int cols;
  int rows_shown;
  int cols_shown;
  int editable;
  int field_size;
  FacSpreadShtItemType* field_types;  // the resource as given
  int infinite_rows;
  XtCallbackList move_cell;
  Widget row_label_form, row_label_box;
  Widget col_label_form, col_label_box;
  Widget data_form, data_box;
  Widget vert_scroll, horiz_scroll;
  int start_row, start_col;
  int highlight_row;
  // The cell types in use: one for every column, or a copied array.
  int uniform_type;
  int* type_copy;
  int num_types;
} FacSpreadSheetPart;

typedef struct _FacSpreadSheetRec {
  CorePart core;
  CompositePart composite;
  FacSpreadSheetPart spread;
} FacSpreadSheetRec;
typedef FacSpreadSheetRec* FacSpreadSheetWidget;
