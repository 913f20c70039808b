// The view dial and the mouse view control of the modelling window.
#include "Vsp/vsp_dial.h"

#include <X11/StringDefs.h>

#include <cmath>

#include "Utl/utl_mem.h"
#include "Xtk/FacTdg.h"
#include "Xtk/FacView.h"

// Turns panel presses, mouse drags and the plane dialog into camera changes. A press or drag runs
// VspViewSpec on the current dial's view state with the shared viewatts and viewflags, which apply
// then passes to TdgCamera. The current dial is the one last set up or given the focus, and input
// is dropped while there is none. DialSetup hooks up the panel, so dial_widget has to be set
// before that call.
const VspUpdateType def_bind[8] = {6, 7, 8, 18, 9, 10, 20, 19};
TdgCameraAtts viewatts;
void (*dial_fit_view_hook)() = nullptr;
unsigned viewflags = 0;

namespace {

DialStruct* cur_dial_stuff = nullptr;
// A press counts as 200 times this, so 0.05 gives 10 or -10; drags use their own fixed 0.05 per
// pixel.
float mag_fac = 0.05f;
// The panel that has DialCallback on its "viewFunc" list (once per panel).
Widget callback_panel = nullptr;

// Forgetting the destroyed panel lets DialSetup hook up a new one even if it gets the same
// address.
void panel_gone(Widget, XtPointer, XtPointer) { callback_panel = nullptr; }

// One press on the panel.
float press_amount(bool plus) { return plus ? mag_fac * 200 : -mag_fac * 200; }

// Sends the dial's labels and entries to the panel (which copies both).
void send_to_panel(DialStruct* d) {
  if (!dial_widget) return;
  const char* labels[9];
  XtPointer entries[9];
  for (int i = 0; i < 8; ++i) {
    labels[i] = vsp_labels[d->data[i].type];
    entries[i] = &d->data[i];
  }
  labels[8] = nullptr;
  entries[8] = nullptr;
  XtVaSetValues(dial_widget, "viewLabels", labels, "viewData", entries, nullptr);
}

void apply(TdgContext* ctx) { TdgCamera(ctx, &viewatts, viewflags); }

}  // namespace

void DialSetMagFac(float* new_mag_fac) {
  if (new_mag_fac) mag_fac = *new_mag_fac;
}

float DialGetMagFac() { return mag_fac; }

DialStruct* DialSetup(TdgContext* ctx, VspSetupData* view) {
  auto* d = static_cast<DialStruct*>(utl_calloc(1, sizeof(DialStruct)));
  for (int i = 0; i < 8; ++i) d->data[i] = DialData{def_bind[i], ctx, static_cast<signed char>(i)};
  d->vsp_handle = VspInit(view->center, view->half_space, view->pers_angle, &viewatts, &viewflags);
  apply(ctx);
  // The entries go to the panel at every set-up, so it never keeps those
  // of a freed dial; the callback is added once.
  send_to_panel(d);
  // A second registration on the same panel would run DialCallback twice for one press.
  if (dial_widget && dial_widget != callback_panel) {
    XtAddCallback(dial_widget, "viewFunc", DialCallback, nullptr);
    XtAddCallback(dial_widget, XtNdestroyCallback, panel_gone, nullptr);
    callback_panel = dial_widget;
  }
  cur_dial_stuff = d;
  return d;
}

void DialCallback(Widget, XtPointer, XtPointer call_data) {
  if (!cur_dial_stuff) return;
  const auto* pass = static_cast<const DialPass*>(call_data);
  // The entry gives only the slot number; operation and context come from the current dial.
  const int n = pass->arg_data->num;
  VspViewSpec(cur_dial_stuff->vsp_handle, cur_dial_stuff->data[n].type,
              press_amount(pass->plus_minus == 1), &viewatts, &viewflags);
  apply(cur_dial_stuff->data[n].ctx);
}

void DialGrabFocus(TdgContext*, DialStruct* dial_stuff) {
  cur_dial_stuff = dial_stuff;
  if (dial_stuff) send_to_panel(dial_stuff);
}

void DialGetCurrentCtx(TdgContext** ctx_out) {
  *ctx_out = cur_dial_stuff ? cur_dial_stuff->data[0].ctx : nullptr;
}

void DialFree(DialStruct* dial_stuff) {
  if (!dial_stuff) return;
  VspFreeHandle(dial_stuff->vsp_handle);
  // Freeing the current dial leaves none current, so callbacks do nothing until another is set up
  // or focused.
  if (dial_stuff == cur_dial_stuff)
    cur_dial_stuff = nullptr;
  else if (cur_dial_stuff)
    send_to_panel(cur_dial_stuff);
  utl_free(dial_stuff);
}

void DialReset(DialStruct* dial_stuff, VspSetupData* view) {
  VspReset(dial_stuff->vsp_handle, view->center, view->half_space, view->pers_angle, &viewatts,
           &viewflags);
  apply(dial_stuff->data[0].ctx);
}

void DialSetView(TdgCameraAtts* camera, unsigned flags) {
  if (!cur_dial_stuff) return;
  VspSetView(cur_dial_stuff->vsp_handle, camera, flags);
  // The whole camera is taken over whatever flags says; nothing goes to TdgCamera here, that is
  // left to the caller.
  viewatts = *camera;
}

void DialZoomOut() {
  if (!cur_dial_stuff) return;
  // DialSetup gives slot 6 operation 20, the zoom, so this equals one minus press on that slot.
  VspViewSpec(cur_dial_stuff->vsp_handle, cur_dial_stuff->data[6].type, -mag_fac * 200,
              &viewatts, &viewflags);
  apply(cur_dial_stuff->data[6].ctx);
}

void DialFitView() {
  if (dial_fit_view_hook) dial_fit_view_hook();
}

void DialDisplayOption() {
  if (!cur_dial_stuff) return;
  VspOpt opt = {VspNONE};
  viewflags = 0;
  TdgContext* ctx = cur_dial_stuff->data[0].ctx;
  if (!VspBlockingOption(&opt) || opt.in_plane == VspNONE) return;
  viewflags |= TdgCamAll;
  const TdgVertex r = viewatts.ref, c = viewatts.cam;
  const float d = std::sqrt((c.x - r.x) * (c.x - r.x) + (c.y - r.y) * (c.y - r.y) +
                            (c.z - r.z) * (c.z - r.z));
  // The eye keeps its distance d from ref: with ref (1, 2, 3) and cam (1, 2, 8), d is 5 and
  // VspPlusX puts the eye at (6, 2, 3).
  const TdgVertex offset[7] = {{0, 0, 0},  {d, 0, 0},  {0, d, 0}, {0, 0, d},
                               {-d, 0, 0}, {0, -d, 0}, {0, 0, -d}};
  // Codes outside 1 to 6 become 0 and end here, which keeps the index within offset.
  const int k = opt.in_plane >= VspPlusX && opt.in_plane <= VspMinusZ ? opt.in_plane : 0;
  if (!k) return;
  viewatts.cam = TdgVertex{r.x + offset[k].x, r.y + offset[k].y, r.z + offset[k].z};
  // Looking along y, an up vector of y would be parallel to the line of sight, so z is up there.
  viewatts.up = (k == VspPlusY || k == VspMinusY) ? TdgVertex{0, 0, 1} : TdgVertex{0, 1, 0};
  // The view state has to take the new camera, or the next operation would start from the old one.
  DialSetView(&viewatts, viewflags);
  apply(ctx);
}

void MouseViewControl(Widget, XtPointer, XtPointer call_data) {
  if (!cur_dial_stuff) return;
  const auto* b = static_cast<const FacDragCallbackDataRec*>(call_data);
  viewflags = 0;
  TdgContext* ctx = cur_dial_stuff->data[0].ctx;
  VspHandle h = cur_dial_stuff->vsp_handle;
  auto amount = [](int pixels) { return static_cast<float>(static_cast<float>(pixels) * 0.05); };
  if (!b->shift && !b->ctrl) {
    VspViewSpec(h, 9, amount(b->ur_x - b->ll_x), &viewatts, &viewflags);
    VspViewSpec(h, 10, amount(b->ll_y - b->ur_y), &viewatts, &viewflags);
  } else if (b->shift && !b->ctrl) {
    VspViewSpec(h, 6, amount(b->ur_y - b->ll_y), &viewatts, &viewflags);
    VspViewSpec(h, 7, amount(b->ur_x - b->ll_x), &viewatts, &viewflags);
  } else if (b->shift && b->ctrl) {
    // Signed width minus signed height of the drag: 100 by 40 pixels gives 60, an amount of 3.
    VspViewSpec(h, 8, amount(b->ur_x + b->ll_y - b->ll_x - b->ur_y), &viewatts, &viewflags);
  } else {
    VspViewSpec(h, 20, amount(b->ur_x + b->ll_y - b->ll_x - b->ur_y), &viewatts, &viewflags);
  }
  apply(ctx);
}

void MouseCutPlaneControl(Widget, XtPointer, XtPointer call_data) {
  if (!cur_dial_stuff) return;
  const auto* b = static_cast<const FacDragCallbackDataRec*>(call_data);
  viewflags = 0;
  TdgContext* ctx = cur_dial_stuff->data[0].ctx;
  // Height minus width, the opposite sign of the zoom drag: 100 by 40 pixels gives -3.
  const float a = static_cast<float>(static_cast<float>(b->ll_x + b->ur_y - b->ur_x - b->ll_y) * 0.05);
  if (b->shift && !b->ctrl)
    VspViewSpec(cur_dial_stuff->vsp_handle, 18, a, &viewatts, &viewflags);
  else if (b->ctrl && !b->shift)
    VspViewSpec(cur_dial_stuff->vsp_handle, 19, a, &viewatts, &viewflags);
  // With both modifiers or neither, no operation has run and viewflags is still 0 here.
  apply(ctx);
}
