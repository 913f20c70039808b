#pragma once
#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>

#include "Xtk/FacMenu.h"

typedef struct {
  int empty;
} FacMenuClassPart;

typedef struct _FacMenuClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  FacMenuClassPart menu_class;
} FacMenuClassRec;

extern FacMenuClassRec facMenuClassRec;

typedef struct {
  XtCallbackList callback;
  XtCallbackList before_popup_clbk;
  String* strings;             // one button per string
  unsigned char* selectable;   // consumed at creation and at each set-values
  unsigned char* has_popup_chks;  // per button: 1 when its pop-up list shows checks
  String** but_popups;         // per button: its pop-up items, or null
  String title;                // title entry above (or before) the buttons, or null
  Boolean horizontal;
  Boolean faceted;
  XtTranslations aux_trans;    // added to every child's translations
  int count;
  Widget* w_cache;             // the buttons, index = string index
  Widget title_widget;
} FacMenuPart;

typedef struct _FacMenuRec {
  CorePart core;
  CompositePart composite;
  FacMenuPart menu;
} FacMenuRec;
typedef FacMenuRec* FacMenuWidget;
