/*
 * Lays out the instance and class records that Xt needs to create the scroll bar. The percentages
 * are the settings, and the pixel ends and timer id are working state derived from them or from
 * button events.
 */
#pragma once
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include "Xtk/FacScrollbar.h"
#include "Xtk/Facet.h"

typedef struct {
  int orientation;  // 2 vertical, anything else horizontal
  int facet_width;
  int shade_prcnt;
  int arrow_length;
  int size_prcnt;
  int position_prcnt;
  int first_interval;
  int time_interval;
  XtCallbackList callbacks;
  Fac3DBorder border;
  int mouse_field;  // 1 to 5 as reported, 6 none
  // Pixel ends along the bar, kept by PlaceSlider.
  int slider_first, slider_last;
  // Pointer coordinate at the last drag step.
  int scroll_start;
  GC copy_GC;
  XtIntervalId time_id;
} FacScrollbarPart;

typedef struct _FacScrollbarRec {
  CorePart core;
  FacScrollbarPart scrollbar;
} FacScrollbarRec;
typedef FacScrollbarRec* FacScrollbarWidget;

typedef struct _FacScrollbarClassRec {
  CoreClassPart core_class;
  struct { int empty; } scrollbar_class;
} FacScrollbarClassRec;
extern FacScrollbarClassRec facScrollbarClassRec;
