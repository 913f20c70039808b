#pragma once
// TdGraphics: the 3-D drawing area of a graphics window. Realizing it
// creates its graphics context and view dial; it repaints from the
// context's pixmap on expose, follows resizes and frees both on destroy.
// A button-1 press on an armed area disarms it and calls "callback" with
// {x, y, pick box size}; any press makes its dial the current one. Drags
// with buttons 2 and 3 call "btn2DragCallback" and "btn3DragCallback" with
// a FacDragCallbackDataRec at every motion.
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
