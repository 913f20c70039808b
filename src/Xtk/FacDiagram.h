#pragma once
// FacDiagram: a small line sketch on a bevelled background. Segments and
// labels are given in the diagram's own coordinates (the rectangle facScale)
// and mapped onto the largest centred square of the inside, y pointing up.
// The client keeps the lists alive. The diagram takes the focus (a double
// frame shows it), reports the arrow keys (Tab as Right, Return as Down)
// and a double click of the first button (its "callback", with 1).
#include <X11/Intrinsic.h>

extern WidgetClass facDiagramWidgetClass;

typedef struct {
  float x0, y0, x1, y1;
} FacVector;
typedef FacVector* FacVectorList;

typedef int FacLocation;
typedef struct {
  float x, y;
  char* string;
  FacLocation location;
} FacString;
typedef FacString* FacStringList;

typedef struct {
  float min_x, max_x, min_y, max_y;
} FacScaleRec;
typedef FacScaleRec* FacScale;

// The mapping of a diagram width × height with the facet width onto pixels:
// a point (x, y) is drawn at (trunc(ax·x + bx), trunc(ay·y + by)).
void FacDiagramMapping(int width, int height, int facet_width, const FacScaleRec& scale,
                       float* ax, float* bx, float* ay, float* by);

// Where a label anchored at (X, Y) starts its baseline: w the text's width,
// a the font's maximum ascent less one.
void FacDiagramLabelOrigin(int location, int X, int Y, int w, int a, int* x, int* y);
