#pragma once
// TdGraphics: the 3-D drawing area of a graphics window. Realizing it
// creates its graphics context and view dial; it repaints from the
// context's pixmap on expose, follows resizes and frees both on destroy.
// Button 1: with "facPickBox" a drag shows a rubber-band box and reports it
// to "pickBoxCallback" (a FacDragBoxDataRec), a click (or every motion with
// Control held) to "pickCallback" (a FacPickDataRec, tolerance 7); else a
// press on an armed area disarms it and calls "callback" with {x, y, pick
// box size}, and any other press goes on to the graphics window. Drags with
// buttons 2 and 3 call "btn2DragCallback" and "btn3DragCallback" with a
// FacDragBoxDataRec at every motion. Any press makes the area's dial the
// current one.
#include <X11/Intrinsic.h>

extern WidgetClass tdGraphicsWidgetClass;

typedef struct _TdgContext TdgContext;

// Arms the one-shot pick with the client record; 0 (and a message) when
// already armed, the first arming staying in force.
int XtTdGraphicsArm(Widget w, void* client);
// Disarms and removes every "callback"; the armed record or null.
void* XtTdGraphicsDisarm(Widget w);
// The graphics context, rebound to this widget; null before realization.
TdgContext* XtGetTdGraphicsCtx(Widget w);
// Makes this area's dial the one the view control panel drives.
void XtGrabDials(Widget w);
