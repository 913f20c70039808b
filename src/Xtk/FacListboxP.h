/*
 * Defines the private instance and class records of the list box widget: the listbox part follows
 * the core part directly, so a Widget of this class can be cast to FacListboxWidget to reach both.
 */
#pragma once
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include "Xtk/FacListbox.h"
#include "Xtk/Facet.h"

typedef struct {
  int facet_width;
  int shade_prcnt;
  Pixel writing_color;
  int margin;
  int list_pos;
  String* list;
  int num_shown;
  int str_length;
  int active_select;
  int selected;
  int color_select;
  int* color_list;  // red, green, blue (0 to 255) per line
  XFontStruct* font;
  XtCallbackList callbacks;
  XtCallbackList ptr_callback;
  Fac3DBorder border;
  GC writing_GC;
  GC highlight_GC;
  GC copy_GC;
  int list_len;
  int text_space;
  int item_size;
  int start, finish;
  int active_entry;
  Pixel* color_pixels;
  GC color_GC;
  int ncells;          // colour cells held in color_pixels
  int cells_writable;  // the cells are writable; else allocated read-only per row
  int text_width;
} FacListboxPart;

// CorePart has to stay first, because the Intrinsics handle a widget of any class through that
// leading part.
typedef struct _FacListboxRec {
  CorePart core;
  FacListboxPart listbox;
} FacListboxRec;
typedef FacListboxRec* FacListboxWidget;

typedef struct _FacListboxClassRec {
  CoreClassPart core_class;
  struct { int empty; } listbox_class;
} FacListboxClassRec;
extern FacListboxClassRec facListboxClassRec;
