#pragma once
// The view dial: the magnification of one panel press and the mouse-driven
// view and cutting-plane changes of a graphics window.
#include <X11/Intrinsic.h>

// Takes the magnification factor (the start-up's "magFactor"); null changes nothing.
void DialSetMagFac(float* new_mag_fac);
float DialGetMagFac();

// Callbacks of a graphics window's "btn3DragCallback" and "btn2DragCallback"
// (call data: FacDragCallbackDataRec). They act on the current dial; while
// no dial exists they do nothing.
void MouseViewControl(Widget w, XtPointer client_data, XtPointer call_data);
void MouseCutPlaneControl(Widget w, XtPointer client_data, XtPointer call_data);
