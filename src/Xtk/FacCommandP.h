/*
 * Lays out the class and instance records of a widget derived from the facet class, with the core
 * and facet parts first because Xt and the superclasses reach their own parts through the same
 * pointer.
 */
#pragma once
#include "Xtk/FacCommand.h"
#include "Xtk/FacetP.h"

typedef struct {
  FacetProc draw_label;
  FacetProc draw_insensitive_label;
  FacetProc draw_set_button;
} FacCommandClassPart;

typedef struct _FacCommandClassRec {
  CoreClassPart core_class;
  FacetClassPart facet_class;
  FacCommandClassPart command_class;
} FacCommandClassRec;

extern FacCommandClassRec facCommandClassRec;

typedef struct {
  String label;            // owned copy, or the widget's name
  int justify;             // 0 left, 1 centre, 2 right
  Dimension text_space;
  XtCallbackList callbacks;
  XtCallbackList before_list;
  String popup_title;
  String* popup_list;      // null-terminated pop-up items, or null
  Boolean popup_checks;
  int unset_on_notify;
  Pixel insensitive_color;
  Pixmap pixmap;
  Boolean set;
  GC insensitive_GC;
  int label_len;
  int label_x, label_y;
  int label_width, label_height;
  Widget popup_widget;
} FacCommandPart;

typedef struct _FacCommandRec {
  CorePart core;
  FacetPart facet;
  FacCommandPart command;
} FacCommandRec;
typedef FacCommandRec* FacCommandWidget;

// Xt resolves this marker in its own class parts but not in the command part, so
// class_part_initialize code has to put the superclass's procedure in such a slot.
#define XtInheritCommandProc ((FacetProc)_XtInherit)
