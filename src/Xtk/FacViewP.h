#pragma once
#include "Xtk/FacView.h"
#include "Xtk/FacetP.h"

typedef struct {
  int empty;
} FacViewClassPart;

typedef struct _FacViewClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  FacetClassPart facet_class;
  FacViewClassPart view_class;
} FacViewClassRec;

extern FacViewClassRec facViewClassRec;

typedef struct {
  String* labels;     // own copies of the eight row labels (a ninth null ends the list)
  XtPointer* data;    // own copy of the eight row entries (null-ended), or null
  XtCallbackList func;
  Boolean repeat;
  int delay;          // thousands of processor clock ticks between repeated calls
  float rot_mag_upincr, rot_mag_downincr, rot_mag_topfac, rot_mag_botfac;
  float tran_mag_upincr, tran_mag_downincr, tran_mag_topfac, tran_mag_botfac;
  unsigned short title_x[2][4];
  unsigned short title_y[2][4];
  Widget faster, slower, option, fitview;
} FacViewPart;

typedef struct _FacViewRec {
  CorePart core;
  CompositePart composite;
  FacetPart facet;
  FacViewPart view;
} FacViewRec;
typedef FacViewRec* FacViewWidget;
