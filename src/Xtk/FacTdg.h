#pragma once
// FacTdg: the graphics window (the modelling window "modelingWindow" and
// the result windows): a bevelled frame with a title strip, optional close,
// axis and resize grips, a menu bar of pulldown menus and dialogs, and a
// work area holding the 3-D drawing area (TdGraphics "tdg", which gets the
// window's view "facTdgView"), optionally a contour key (FacLevels
// "contour") on its left and an XY plot (FacXY "xy_plot") beside it or in
// its place. The drawing area's picks, boxes and drags go on to the
// window's "pickCallback", "pickBoxCallback", "btn2DragCallback" and
// "btn3DragCallback"; a click selects the window in the real-estate manager
// and "selectCallback" reports it.
#include <X11/Intrinsic.h>

#include "Xtk/FacDialog.h"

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

// What the window passes on: picks {x, y, tol, shift, ctrl}; boxes and
// drags {ll_x, ll_y, ur_x, ur_y, shift, ctrl}.
typedef struct {
  int x, y, tol, shift, ctrl;
} FacPickCallbackDataRec;
typedef struct {
  int ll_x, ll_y, ur_x, ur_y;
  int shift, ctrl;
} FacDragCallbackDataRec;

// A sub-menu of a pulldown item: the item's index, its strings
// (null-terminated) and a check flag per string (or null). A list of
// options ends with a negative option.
typedef struct {
  int option;
  const char** strings;
  Boolean* chks;
} FacPulldownOptionRec;

// The 3-D graphics context of a window.
typedef struct _TdgContext TdgContext;

// The graphics context of the window's drawing area (null, with a message,
// before it is realized; null without a drawing area).
TdgContext* XtGetTdgCtx(Widget w);
// The drawing area of the window (null without one).
Widget FacTdgArea(Widget w);
// Destroys the parent of the widget: the window, given its close grip.
void FacTdgDestroy(Widget child);
// Adds to the close grip's callbacks (the window must have one); the
// procedure frees its client's data and calls FacTdgDestroy with the grip.
void FacTdgAddDestroyCallback(Widget w, XtCallbackProc proc, XtPointer client_data);
// Lets the view control panel drive this window.
void FacTdgGrabFocus(Widget w);
void FacTdgRaise(Widget w);
// A pulldown menu in the menu bar: handler(menu, data, XtFacMenuData*) on a
// choice. At most 10 pulldowns per window.
void FacTdgAddMenu(Widget w, const char* label, XtCallbackProc handler, XtPointer data,
                   const char** strings, const FacPulldownOptionRec* options);
// A pulldown dialog: on acceptance the dialog is read back into db_data and
// handler(dialog, data, db_data) is called.
void FacTdgAddDialog(Widget w, const char* label, XtCallbackProc handler, XtPointer data,
                     FacDialogItem* items, int num_items, void* db_data);
// Restacks the axis triad over a new picture (w: the drawing area).
void FacTdgRedrawAxis(Widget w);
