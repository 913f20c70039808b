#pragma once
// The faceted look shared by every widget of the set: a shading record of
// four graphics contexts made from one background colour, and the functions
// that fill and bevel rectangles, diamonds and polygons with it.
#include <X11/Intrinsic.h>

typedef struct _fac3DBorder {
  GC light_GC;       // lightened background: top and left edges when raised
  GC dark_GC;        // darkened background: bottom and right edges when raised
  GC background_GC;  // the background itself
  GC sunken_GC;      // half-darkened background: interior of a sunken area
} Fac3DBorderRec;
typedef Fac3DBorderRec* Fac3DBorder;

typedef int FacRelief;
enum { FacRaised = 0, FacSunken = 1, FacFlat = 2 };

extern WidgetClass facetWidgetClass;
extern WidgetClass facCompWidgetClass;

// A new shading record for the background pixel, its shades lightened and
// darkened by the percentage; free with FacFree3DBorder.
Fac3DBorder FacGet3DBorder(Widget w, Pixel background, int shade_prcnt);
void FacFree3DBorder(Widget w, Fac3DBorder border);

void FacDraw3DRectangle(Display* dpy, Drawable d, Fac3DBorder border, int x, int y, int width,
                        int height, int bevel, int relief);
void FacFill3DRectangle(Display* dpy, Drawable d, Fac3DBorder border, int x, int y, int width,
                        int height, int bevel, int relief);
// The diamond's points are left, bottom, right, top.
void FacDraw3DDiamond(Display* dpy, Drawable d, Fac3DBorder border, XPoint* points, int bevel,
                      int relief);
void FacFill3DDiamond(Display* dpy, Drawable d, Fac3DBorder border, XPoint* points, int bevel,
                      int relief);
// The bevel lies to the right of each edge walking the points in order.
void FacDraw3DPolygon(Display* dpy, Drawable d, Fac3DBorder border, XPoint* points, int npoints,
                      int bevel, int relief);
void FacFill3DPolygon(Display* dpy, Drawable d, Fac3DBorder border, XPoint* points, int npoints,
                      int bevel, int relief);

// p1 moved about d pixels perpendicular to the line p1 -> p2.
void ShiftLine(XPoint* p1, XPoint* p2, int distance, XPoint* result);
// The crossing of line a1a2 with line b1b2 in *result and 0; -1 for
// parallel lines, the result untouched.
int Intersect(XPoint* a1, XPoint* a2, XPoint* b1, XPoint* b2, XPoint* result);
