/*
 * Defines the class and instance records of a list widget and of the selector derived from it.
 * Each selector record repeats the list's parts in the same order and adds its own at the end, so
 * list code can work on a selector through a plain cast.
 */
#pragma once
#include "Xtk/FacList.h"
#include "Xtk/FacetP.h"

typedef struct {
  FacetProc draw_list_head;
  FacetProc draw_list;
} FacListClassPart;

typedef struct {
  FacetProc draw_high_item;
  FacetProc draw_lo_item;
} FacSelectorClassPart;

typedef struct _FacListClassRec {
  CoreClassPart core_class;
  FacetClassPart facet_class;
  FacListClassPart list_class;
} FacListClassRec;
extern FacListClassRec facListClassRec;

typedef struct _FacSelectorClassRec {
  CoreClassPart core_class;
  FacetClassPart facet_class;
  FacListClassPart list_class;
  FacSelectorClassPart selector_class;
} FacSelectorClassRec;
extern FacSelectorClassRec facSelectorClassRec;

typedef struct {
  String list_head;            // owned copy or null
  String* list;                // owned copies of the lines
  Dimension text_space;
  unsigned char* check_list;   // one flag per line, owned, or null
  Dimension list_width, list_height;
  Position list_head_x, list_head_y;
  unsigned short list_nstr;
  Position list_string_x;
  Position* list_string_y;     // baseline of each line
  Pixmap check_pmap;
} FacListPart;

typedef struct {
  XtCallbackList callbacks;
  Boolean highlighted;
  int last_highlit;            // the outlined line, -1 for none
} FacSelectorPart;

typedef struct _FacListRec {
  CorePart core;
  FacetPart facet;
  FacListPart list;
} FacListRec;
typedef FacListRec* FacListWidget;

typedef struct _FacSelectorRec {
  CorePart core;
  FacetPart facet;
  FacListPart list;
  FacSelectorPart selector;
} FacSelectorRec;
typedef FacSelectorRec* FacSelectorWidget;

// A subclass puts this in a drawing slot to take over its superclass's method;
// ListClassPartInitialize replaces it with the real procedure while the class is set up.
#define XtInheritListProc ((FacetProc)_XtInherit)
