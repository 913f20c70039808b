/*
 * Lays out the private instance and class records behind four Xt widget classes. An instance
 * record starts with CorePart, so Xt can treat a pointer to it as a plain Widget, and the widget's
 * own part comes last. The label, button and toggle sit directly on Core, while the box has a
 * CompositePart in between because it holds child widgets.
 */
#pragma once
#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include "Xtk/FacButton.h"
#include "Xtk/Facet.h"

typedef struct {
  int margin;
  int justify;
  Pixel writing_color;
  String text;
  XFontStruct* font;
  GC writing_GC;
} FacLabelPart;

typedef struct {
  int margin, facet_width, shade_prcnt;
  String label;
  Pixel writing_color;
  XFontStruct* font;
  Pixmap pixmap;
  XtCallbackList callbacks;
  Fac3DBorder border;
  int in_button;
  int button_down;
  GC writing_GC, insense_GC;
} FacButtonPart;

typedef struct {
  int margin, space, facet_width, shade_prcnt;
  Pixel writing_color;
  String text;
  XFontStruct* font;
  int selected;
  FacToggleType type;
  Pixmap pixmap;
  XtCallbackList callbacks;
  Fac3DBorder border;
  GC writing_GC, highlight_GC;
  int pwidth, pheight;
} FacTogglePart;

typedef struct {
  int margin, space, facet_width, shade_prcnt, relief;
  String* list;
  int selected;
  XFontStruct* font;
  FacToggleType type;
  FacOrientation orientation;
  Pixmap* pmap_list;
  XtCallbackList callbacks;
  Fac3DBorder border;
} FacTogBoxPart;

typedef struct { CorePart core; FacLabelPart label; } FacLabelRec;
typedef struct { CorePart core; FacButtonPart button; } FacButtonRec;
typedef struct { CorePart core; FacTogglePart toggle; } FacToggleRec;
typedef struct { CorePart core; CompositePart composite; FacTogBoxPart box; } FacTogBoxRec;

/* The class records follow the same order of parts as the instance records. Their own part holds
   just a dummy int, as these classes add no class methods and ISO C has no empty struct. */
typedef struct { CoreClassPart core_class; struct { int empty; } label_class; } FacLabelClassRec;
typedef struct { CoreClassPart core_class; struct { int empty; } button_class; } FacButtonClassRec;
typedef struct { CoreClassPart core_class; struct { int empty; } toggle_class; } FacToggleClassRec;
typedef struct {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  struct { int empty; } box_class;
} FacTogBoxClassRec;
