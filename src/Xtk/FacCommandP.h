#pragma once
#include "Xtk/FacCommand.h"
#include "Xtk/FacetP.h"

typedef struct {
  int empty;
} FacCommandClassPart;

typedef struct _FacCommandClassRec {
  CoreClassPart core_class;
  FacCommandClassPart command_class;
} FacCommandClassRec;

extern FacCommandClassRec facCommandClassRec;

typedef struct {
  String label;            // owned copy, or the widget's name
  Dimension text_space;
  XtCallbackList callbacks;
  XtCallbackList before_list;
  String* popup_list;      // null-terminated pop-up items, or null
  int unset_on_notify;
  Pixel insensitive_color;
  Boolean set;
  GC insensitive_GC;
  int label_width, label_height;
  Widget popup_widget;
} FacCommandPart;

typedef struct _FacCommandRec {
  CorePart core;
  FacetPart facet;
  FacCommandPart command;
} FacCommandRec;
typedef FacCommandRec* FacCommandWidget;
