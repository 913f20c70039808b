#pragma once
// The instance record of FacQemTitle.
#include "Xtk/FacetP.h"
#include "qem/Xtk/FacQemTitle.h"

typedef struct {
  XFontStruct* title_font;
  String title;  // the panel's copy, null without a text
  GC title_GC;
  short title_x, title_y;  // start of the text's baseline
  Widget logo;
} FacQemTitlePart;

typedef struct _FacQemTitleRec {
  CorePart core;
  CompositePart composite;
  FacetPart facet;
  FacQemTitlePart qem_title;
} FacQemTitleRec;

typedef struct {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  FacetClassPart facet_class;
  struct {
    int empty;
  } qem_title_class;
} FacQemTitleClassRec;

extern FacQemTitleClassRec facQemTitleClassRec;
