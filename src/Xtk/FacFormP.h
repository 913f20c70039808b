#pragma once
// Private records of the cell-grid form.
#include <X11/IntrinsicP.h>
#include <X11/ConstrainP.h>
#include <X11/StringDefs.h>

#include "Xtk/FacForm.h"

typedef struct {
  int empty;
} FacFormClassPart;

typedef struct _FacFormClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  ConstraintClassPart constraint_class;
  FacFormClassPart form_class;
} FacFormClassRec;
extern FacFormClassRec facFormClassRec;

typedef struct {
  int margin;
  int space;
  int cell_width;
  int cell_height;
  XtTranslations aux_trans;
  XtCallbackList move_cell;
  int rows;  // highest row covered by a placed child (grows only)
  int cols;  // highest column covered by a placed child (grows only)
  Widget focus_w;
} FacFormPart;

typedef struct _FacFormRec {
  CorePart core;
  CompositePart composite;
  ConstraintPart constraint;
  FacFormPart form;
} FacFormRec;
typedef FacFormRec* FacFormWidget;

typedef struct {
  int x_cell;
  int y_cell;
  int width;
  int height;
  int justify;
} FacFormConstraintPart;

typedef struct _FacFormConstraintRec {
  FacFormConstraintPart form;
} FacFormConstraintRec;
typedef FacFormConstraintRec* FacFormConstraints;

inline FacFormConstraintPart& FacFormCons(Widget child) {
  return ((FacFormConstraints)child->core.constraints)->form;
}
