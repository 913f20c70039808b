#pragma once
// The view dial: each 3-D drawing area owns one, binding eight view
// operations to the eight plus/minus pairs of the view control panel. The
// current dial is the one the panel, the mouse drags of the modelling
// window, the zoom-out command and the plane-view dialog act on.
#include <X11/Intrinsic.h>

#include "Vsp/vsp.h"

typedef struct {
  VspUpdateType type;
  TdgContext* ctx;
  signed char num;  // slot 0..7
} DialData;

typedef struct {
  VspHandle vsp_handle;
  unsigned id[8];
  DialData data[8];
} DialStruct;

// Call data of the panel's "viewFunc" callback.
typedef struct _pass {
  int plus_minus;  // 1 plus, 0 minus
  DialData* arg_data;
} DialPass;

// The operation bound to each panel slot.
extern const VspUpdateType def_bind[8];

// The camera block every dial operation writes and its flags.
extern TdgCameraAtts viewatts;
extern unsigned viewflags;

// Takes the magnification factor (the start-up's "magFactor"); null changes nothing.
void DialSetMagFac(float* new_mag_fac);
float DialGetMagFac();

// A new dial of a realized drawing area; it becomes the current one and
// its labels and entries go to the panel (dial_widget).
DialStruct* DialSetup(TdgContext* ctx, VspSetupData* view);
void DialCallback(Widget w, XtPointer client_data, XtPointer call_data);
void DialGrabFocus(TdgContext* ctx, DialStruct* dial_stuff);
void DialGetCurrentCtx(TdgContext** ctx_out);
void DialFree(DialStruct* dial_stuff);
void DialReset(DialStruct* dial_stuff, VspSetupData* view);
void DialSetView(TdgCameraAtts* camera, unsigned flags);
void DialZoomOut();
// Applies the modelling window's last view set-up again through the
// program's hook (the start-up sets it to ResetModView(null)); nothing
// without a hook.
void DialFitView();
extern void (*dial_fit_view_hook)();
void DialDisplayOption();

// Callbacks of a graphics window's "btn3DragCallback" and "btn2DragCallback"
// (call data: FacDragCallbackDataRec). They act on the current dial; while
// no dial exists they do nothing.
void MouseViewControl(Widget w, XtPointer client_data, XtPointer call_data);
void MouseCutPlaneControl(Widget w, XtPointer client_data, XtPointer call_data);
