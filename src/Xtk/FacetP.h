#pragma once
// The abstract base classes of the widget set: Facet (on Core) and its
// composite twin facComp (on Composite; class record facCompClassRec,
// class pointer facCompWidgetClass). Both carry the same instance part and the
// same six drawing slots in their class part.
#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include "Xtk/Facet.h"

typedef struct {
  Pixel writing_color;
  Pixel highlight_color;
  int facet_width;
  int shade_prcnt;
  XFontStruct* fac_font;
  int i_x, i_y, i_w, i_h;  // the area inside the bevel
  Fac3DBorder border;
  FacRelief relief;
  GC writing_GC;
  GC highlight_GC;
  GC border_GC;
  Boolean highlighted;
} FacetPart;

typedef void (*FacetProc)(Widget, FacetPart*);
typedef void (*FacetAreaProc)(Widget, FacetPart*, int x, int y, int width, int height, GC light,
                              GC dark, GC plain);

#define XtInheritFacetProc ((FacetProc)_XtInherit)
#define XtInheritFacetAreaProc ((FacetAreaProc)_XtInherit)

typedef struct {
  FacetProc draw_facets;
  FacetProc draw_background;
  FacetProc draw_border;
  FacetProc draw_high_border;
  FacetProc compute_internals;
  FacetAreaProc draw_facet_area;
} FacetClassPart;

typedef struct _FacetClassRec {
  CoreClassPart core_class;
  FacetClassPart facet_class;
} FacetClassRec;
extern FacetClassRec facetClassRec;

typedef struct _FacetRec {
  CorePart core;
  FacetPart facet;
} FacetRec;
typedef FacetRec* FacetWidget;

typedef struct _FacCompClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  FacetClassPart facet_class;
} FacCompClassRec;
extern FacCompClassRec facCompClassRec;

typedef struct _FacCompRec {
  CorePart core;
  CompositePart composite;
  FacetPart facet;
} FacCompRec;
typedef FacCompRec* FacCompWidget;

// The Facet part and class part of a widget of either base class.
FacetPart* FacetPartOf(Widget w);
FacetClassPart* FacetClassOf(Widget w);

// Draws the whole facet look of the widget (facets, then the plain or the
// highlighted border), as its expose does.
void FacetRedraw(Widget w);

// A shared GC drawing in the colour with the font (release with XtReleaseGC).
GC FacetColorGC(Widget w, FacetPart* f, Pixel color);
