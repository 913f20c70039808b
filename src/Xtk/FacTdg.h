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

// Call data of button-1 picks ("pickCallback"): window position, pick
// tolerance in pixels and the Shift and Control state (1/0).
typedef struct {
  int x, y, tol;
  int shift_down, ctrl_down;
} FacPickDataRec;

// Call data of button-1 boxes ("pickBoxCallback") and of the button-2 and
// button-3 drags. A box has its press point, ordered corners (ll_x <= ur_x,
// ur_y <= ll_y) and size; a drag has the press point in ll and the pointer
// in ur, the other fields unset.
typedef struct {
  int drag_down_x, drag_down_y;
  int drag_ll_x, drag_ll_y;
  int drag_ur_x, drag_ur_y;
  int drag_width, drag_height;
  int shift_down, ctrl_down;
} FacDragBoxDataRec;

// The 3-D graphics context of a window.
typedef struct _TdgContext TdgContext;

// The graphics context of the window's drawing area (null, with a message,
// before it is realized).
TdgContext* XtGetTdgCtx(Widget w);
// The drawing area of the window.
Widget FacTdgArea(Widget w);
// Asks the window to redraw its axis triad (w: the drawing area).
void FacTdgRedrawAxis(Widget w);
