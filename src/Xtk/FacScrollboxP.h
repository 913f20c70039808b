/*
 * Defines the instance and class records behind the scrollbox widget. Both put the core and
 * composite parts before the scrollbox's own, because Xt reaches a widget's inherited fields by
 * casting to the superclass record.
 */
#pragma once
#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include "Xtk/FacScrollbox.h"

typedef struct {
  int margin;
  int space;
  String* list;   // owned copy (or the colour names in colour mode)
  int num_shown;
  int has_buttons;
  int has_entry;
  String prompt;
  int color_select;
  String rgb_file;
  int msg_list;
  XtTranslations aux_trans;
  XtCallbackList callbacks;
  int list_len;
  Pixel writing_color;
  Widget scrollbar, listbox, acc_button, can_button, promptw, field;
  int* rgb;
} FacScrollboxPart;

typedef struct _FacScrollboxRec {
  CorePart core;
  CompositePart composite;
  FacScrollboxPart scrollbox;
} FacScrollboxRec;
typedef FacScrollboxRec* FacScrollboxWidget;

typedef struct _FacScrollboxClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  // Placeholder member: the class adds no class fields of its own.
  struct { int empty; } scrollbox_class;
} FacScrollboxClassRec;
extern FacScrollboxClassRec facScrollboxClassRec;
