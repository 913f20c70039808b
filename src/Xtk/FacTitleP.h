#pragma once
// The instance record of FacTitle.
#include "Xtk/FacTitle.h"
#include "Xtk/FacetP.h"

typedef struct {
  XFontStruct* title_font;
  String title;  // the panel's copy, null without a text
  GC title_GC;
  short title_x, title_y;  // start of the text's baseline
} FacTitlePart;

typedef struct _FacTitleRec {
  CorePart core;
  CompositePart composite;
  FacetPart facet;
  FacTitlePart title;
} FacTitleRec;

typedef struct {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  FacetClassPart facet_class;
  struct {
    int empty;
  } title_class;
} FacTitleClassRec;
