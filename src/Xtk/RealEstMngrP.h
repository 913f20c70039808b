#pragma once
// Private records of the real-estate manager.
#include <X11/IntrinsicP.h>
#include <X11/ConstrainP.h>

#include "Xtk/RealEstMngr.h"

typedef struct _RemCol {
  struct _RemCol* prev;
  struct _RemCol* next;
  unsigned used;  // 0 = free
  unsigned x_min, x_max;
  Widget w;       // the menu of a used column
} RemCol;

typedef struct _RemRow {
  struct _RemRow* prev;
  struct _RemRow* next;
  RemCol* column;  // first column
  RemCol* last;    // last column
  unsigned y_min, y_max;
} RemRow;

typedef struct {
  int empty;
} RealEstMngrClassPart;

typedef struct _RealEstMngrClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  ConstraintClassPart constraint_class;
  RealEstMngrClassPart rem_class;
} RealEstMngrClassRec;

extern RealEstMngrClassRec realEstMngrClassRec;

typedef struct {
  Dimension fill;   // gap around packed menus
  Dimension trash;  // smallest free width worth keeping when a column is split
  RemRow* re_ptr;
  RemRow* re_last;
  Dimension large_start_x, large_start_y;
  Dimension large_x, large_y;
  GC drag_GC;              // exclusive-or context for rubber-band outlines
  Widget selected_widget;
  Cursor mv_cursor;         // the four-way arrow shown while a child moves
  XtTranslations mv_trans;  // raise and move bindings added to every child
  XRectangle outline;       // the outline on the screen while outline_on
  int outline_on;
} RealEstMngrPart;

typedef struct _RealEstMngrRec {
  CorePart core;
  CompositePart composite;
  ConstraintPart constraint;
  RealEstMngrPart rem;
} RealEstMngrRec;
typedef RealEstMngrRec* RealEstMngrWidget;

typedef struct {
  int type_flg;
  RemEdge h_ref, h_side;
  short h_dist;
  RemEdge v_ref, v_side;
  short v_dist;
  RemEdge ah_ref, ah_side;
  short ah_dist;
  RemEdge av_ref, av_side;
  short av_dist;
} RealEstConstraintPart;

typedef struct _RealEstConstraintRec {
  RealEstConstraintPart rem;
} RealEstConstraintRec;
typedef RealEstConstraintRec* RealEstConstraints;
