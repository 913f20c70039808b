#pragma once
// Shared by the dialog tests on the private X server: the dialogs shown,
// and actions run once a condition holds inside whatever loop is running.
#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>

#include <functional>
#include <vector>

#include "support/xt_app.h"

namespace {

inline Widget child(Widget w, int i) {
  CompositeWidget c = (CompositeWidget)w;
  return i < (int)c->composite.num_children ? c->composite.children[i] : nullptr;
}

inline bool viewable(Widget w) {
  if (!w || !XtIsRealized(w)) return false;
  XWindowAttributes at;
  return XGetWindowAttributes(XtDisplay(w), XtWindow(w), &at) && at.map_state == IsViewable;
}

// The viewable dialogs named "DB" on toplevel (each in a frame of its own).
inline std::vector<Widget> shown_dialogs() {
  std::vector<Widget> out;
  CompositeWidget top = (CompositeWidget)toplevel;
  for (Cardinal i = 0; i < top->composite.num_children; ++i) {
    Widget frame = top->composite.children[i];
    if (!XtIsComposite(frame)) continue;
    Widget db = XtNameToWidget(frame, "DB");
    if (db && viewable(db)) out.push_back(db);
  }
  return out;
}

// Runs the action once the condition holds, polling inside whatever loop
// is running.
struct Waiter {
  std::function<bool()> cond;
  std::function<void()> action;
};
inline void poll(XtPointer client, XtIntervalId*) {
  auto* w = (Waiter*)client;
  if (!w->cond()) {
    XtAppAddTimeOut(kt::xt_app().app, 20, poll, w);
    return;
  }
  w->action();
  delete w;
}

inline void when(std::function<bool()> cond, std::function<void()> action) {
  XtAppAddTimeOut(kt::xt_app().app, 20, poll, new Waiter{std::move(cond), std::move(action)});
}

inline bool gone(Widget dialog) {
  for (Widget w : shown_dialogs())
    if (w == dialog) return false;
  return true;
}

}  // namespace
