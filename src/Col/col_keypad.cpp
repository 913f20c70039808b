// The keypad collector: a number typed on the on-screen keypad.
#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include "Col/col_picks.h"
#include "Col/col_work.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacField.h"
#include "Xtk/FacFrame.h"
#include "Xtk/FacKey.h"
#include "Xtk/RealEstMngr.h"

namespace {

// The working state: the keypad on the screen (null without a display, and
// once it is gone) and the value the collector made.
struct ColKeypadData {
  ColContinFunc contin_func;
  ColClosure* client_contin;
  ColObj parent_col;
  Widget frame;
  Widget keypad;
  float* result;
};

// Takes the keypad off the screen. Keys stop going to a window that is
// about to go: the focus follows the pointer again.
void DropKeypad(ColKeypadData* d) {
  Widget frame = d->frame, keypad = d->keypad;
  d->frame = d->keypad = nullptr;
  if (!frame) return;
  if (keypad && XtIsRealized(keypad)) {
    Display* dpy = XtDisplay(keypad);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    if (focus == XtWindow(keypad)) XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
  }
  XtDestroyWidget(frame);
}

// The keypad's activation ("ENT" or Return): deliver a new float holding the
// value, then take the keypad away. Delivering may end the command and
// release this collector, so only copies are used after it.
void KeypadCallback(Widget, XtPointer client, XtPointer call) {
  auto* d = static_cast<ColKeypadData*>(client);
  if (!d->result) d->result = static_cast<float*>(utl_malloc(sizeof(float)));
  *d->result = call ? *static_cast<float*>(call) : 0.0f;
  ColKeypadData shown = *d;
  d->frame = d->keypad = nullptr;
  shown.client_contin->func(shown.result, shown.client_contin->data, shown.parent_col);
  DropKeypad(&shown);
}

// Puts up the keypad at (250, 250), empty and with the keyboard focus.
// Without a display the collector waits for its value to be handed over.
void SetupFunc(ColContinFunc contin, ColClosure* closure, void** arg_data, ColObj instance) {
  auto* d = static_cast<ColKeypadData*>(utl_malloc(sizeof(ColKeypadData)));
  *d = ColKeypadData{contin, closure, instance, nullptr, nullptr, nullptr};
  *arg_data = d;
  if (batch_run || !toplevel) return;
  d->frame = XtVaCreateWidget("", facFrameWidgetClass, toplevel, XtNx, 250, XtNy, 250, nullptr);
  d->keypad = XtVaCreateManagedWidget("keypad", facKeyWidgetClass, d->frame, nullptr);
  XtAddCallback(d->keypad, XtNcallback, KeypadCallback, d);
  XtManageChild(d->frame);
  FacKeyClear(d->keypad);
  // The focus can only go to a window that is viewable.
  XWindowAttributes at;
  if (XtIsRealized(toplevel) && XGetWindowAttributes(XtDisplay(toplevel), XtWindow(toplevel), &at) &&
      at.map_state == IsViewable)
    XtCallAcceptFocus(d->keypad, nullptr);
}

// Finishing from outside enters what the keypad shows, as "ENT" does.
void ColContin(void* arg_data) {
  auto* d = static_cast<ColKeypadData*>(arg_data);
  if (!d || !d->keypad) return;
  CompositeWidget k = reinterpret_cast<CompositeWidget>(d->keypad);
  float value = 0.0f;
  if (k->composite.num_children > 0) FacFloatFieldGetValue(k->composite.children[0], &value);
  KeypadCallback(d->keypad, d, &value);
}

// Disarm takes the keypad away; Destroy frees the value the collector made
// (the keypad went when it delivered).
using KeypadState = ColPlainState<ColKeypadData, DropKeypad>;

void Prompt(const char* prompt_string, void** prompt_data, const char* dyn_prompt) {
  ColShowPrompts(prompt_string, prompt_data, dyn_prompt);
}
void OffPrompt(const char* prompt_string, void** prompt_data) {
  ColNoOffPrompt(prompt_string, prompt_data);
}

}  // namespace

ColObjRec Keypad = {Collectable,
                    Prompt,
                    OffPrompt,
                    "Enter a value on keypad",
                    nullptr,
                    nullptr,
                    nullptr,
                    nullptr,
                    SetupFunc,
                    ColContin,
                    nullptr,
                    nullptr,
                    KeypadState::Disarm,
                    KeypadState::Destroy,
                    nullptr,
                    "Keypad Collector",
                    "The Keypad collector allows you to enter a numeric value on the simulated\n"
                    "keypad.  Press the '!' key to enter the value.\n"};
