/*
 * Defines the instance and class records behind the three field widget classes, which share one
 * record type. Each record begins with the Core part, because Xt reaches a widget and its class
 * through that common head. Text, selection, cursor and drawing contexts sit together in the part
 * that follows.
 */
#pragma once
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include "Xtk/FacField.h"
#include "Xtk/Facet.h"

typedef struct {
  int margin;
  int facet_width;
  int shade_prcnt;
  int relief;
  int justify;
  String text;
  Pixel writing_color;
  XFontStruct* font;
  int editable;
  int init_size;
  XtCallbackList up_callback, down_callback, left_callback, right_callback, tab_callback,
      rtn_callback;
  XtCallbackList focus_callback;
  XtCallbackList callbacks;
  Fac3DBorder border;
  int label_x;
  int tlen;
  int alloced;
  GC writing_GC;
  GC highlight_GC;
  GC copy_GC;
  int select_start, select_end;
  int select_anchor;
  int cursor_pos;
  int cursor_on;
  int border_on;
  XtIntervalId time_id;
  // Texts handed out by FacFieldGetText: kept until the field goes.
  int handed_out;     // the current buffer was handed out
  // Buffers that callers may still hold, so an edit must not free them while the field lives.
  char** retired;     // null-terminated, owned
  int nretired;
} FacFieldPart;

typedef struct _FacFieldRec {
  CorePart core;
  FacFieldPart field;
} FacFieldRec;
typedef FacFieldRec* FacFieldWidget;

typedef struct { int empty; } FacFieldClassPart;
typedef struct _FacFieldClassRec {
  CoreClassPart core_class;
  FacFieldClassPart field_class;
} FacFieldClassRec;
extern FacFieldClassRec facFieldClassRec;
extern FacFieldClassRec facIntFieldClassRec;
extern FacFieldClassRec facFloatFieldClassRec;
