#pragma once
// The real-estate manager: the constraint widget that holds the whole
// application area. Children are placed by edge-relative constraints,
// packed into menu rows, or cascaded when they are large windows.
#include <X11/Intrinsic.h>

typedef enum { RemNone = 0, RemLeft = 1, RemRight = 2, RemTop = 3, RemBottom = 4 } RemEdge;

// Bits of the constraint resource "type".
enum { RemTypeMenu = 2, RemTypeLarge = 4, RemTypeSelectable = 8 };

#define XtRRemEdge "RemEdge"

extern WidgetClass realEstMngrWidgetClass;

// The program's real-estate manager, created by the start-up under the
// application shell; parent of every window of the user interface.
extern Widget toplevel;

// Creates (does not manage) a widget as a child of the real-estate manager
// nearest above w; null when there is none.
Widget FacRemCreatePopupChild(Widget w, const char* name, WidgetClass wclass,
                              ArgList args, Cardinal num_args);
// Shows a child of a manager 20 pixels right of and below its x and y taken as
// root coordinates, kept inside the manager; a non-zero grab adds an
// exclusive grab on it first.
void FacRemPopup(Widget w, int grab);
// Selects a selectable child of a manager (1); 0 for any other widget.
int FacRemGrabSelect(Widget w);
// Unmaps the widget's window and removes its grab.
void FacRemPopdown(Widget w);
