#pragma once
// FacTdg: the graphics window (the modelling window "modelingWindow"): a
// faceted frame with its label above a 3-D drawing area (TdGraphics, named
// "tdg"), which gets the window's view ("facTdgView"). Mouse drags with the
// middle and right buttons on the area are reported through the window's
// "btn2DragCallback" and "btn3DragCallback".
#include <X11/Intrinsic.h>

extern WidgetClass facTdgWidgetClass;

// The starting view of a window: centre and half-size of the region shown
// and the field of view in degrees.
typedef struct {
  float center[3];
  float half_space;
  float pers_angle;
} FacTdgView;

// Call data of the drag callbacks: press position and current pointer
// position (not ordered), and the Shift and Control state.
typedef struct {
  int ll_x, ll_y, ur_x, ur_y;
  int shift, ctrl;
} FacDragCallbackDataRec;

// The 3-D graphics context of a window.
typedef struct _TdgContext TdgContext;

// The graphics context of the window's drawing area (null, with a message,
// before it is realized).
TdgContext* XtGetTdgCtx(Widget w);
// The drawing area of the window.
Widget FacTdgArea(Widget w);
// Asks the window to redraw its axis triad (w: the drawing area).
void FacTdgRedrawAxis(Widget w);
