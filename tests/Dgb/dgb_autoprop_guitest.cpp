// The growth-settings dialog on the private X server: a click on a toggle
// of the propagation dialog opens the value dialog of the list, and the
// value typed there reaches the caller through the three Accept buttons.
#include <gtest/gtest.h>

#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>
#include <X11/keysym.h>

#include <functional>
#include <vector>

#include "Dgb/dgb_autoprop.h"
#include "Dgb/dgb_hook.h"
#include "Xtk/FacDialog.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

Widget child(Widget w, int i) {
  CompositeWidget c = (CompositeWidget)w;
  return i < (int)c->composite.num_children ? c->composite.children[i] : nullptr;
}

bool viewable(Widget w) {
  if (!w || !XtIsRealized(w)) return false;
  XWindowAttributes at;
  return XGetWindowAttributes(XtDisplay(w), XtWindow(w), &at) && at.map_state == IsViewable;
}

// The viewable dialogs named "DB" on toplevel (each in a frame of its own).
std::vector<Widget> shown_dialogs() {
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
void poll(XtPointer client, XtIntervalId*) {
  auto* w = (Waiter*)client;
  if (!w->cond()) {
    XtAppAddTimeOut(kt::xt_app().app, 20, poll, w);
    return;
  }
  w->action();
  delete w;
}
void when(std::function<bool()> cond, std::function<void()> action) {
  XtAppAddTimeOut(kt::xt_app().app, 20, poll, new Waiter{std::move(cond), std::move(action)});
}

Widget prop_dialog = nullptr;
Widget value_dialog = nullptr;
Widget main_dialog = nullptr;

bool gone(Widget dialog) {
  for (Widget w : shown_dialogs())
    if (w == dialog) return false;
  return true;
}

TEST(DgbAutoPropGui, ToggleOpensTheValueDialogAndItsValueIsAccepted) {
  kt::RemScope rem;
  DgbJournalClear();
  DgbAutoProp rec;
  const float ext[] = {0.02f, 0.03f};
  DgbAutoPropSetMaxExt(&rec, 2, ext);
  rec.max_ext_opt = 2;
  prop_dialog = value_dialog = main_dialog = nullptr;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(XtDisplay(toplevel), &focus, &revert);
  kt::when_shown("*auto_prop.Propagation", [](Widget propagation) {
    main_dialog = XtParent(propagation);
    kt::fake_click(propagation, 5, 5);
    when([] { return shown_dialogs().size() == 1; },
         [] {
           prop_dialog = shown_dialogs()[0];
           // "constant max_ext" opens the constant value dialog.
           kt::fake_click(child(FacDialogGetItemWidget(prop_dialog, 5), 0), 4, 4);
           when([] { return shown_dialogs().size() == 2; },
                [] {
                  for (Widget w : shown_dialogs())
                    if (w != prop_dialog) value_dialog = w;
                  Widget field = FacDialogGetItemWidget(value_dialog, 1);
                  kt::fake_click(field, field->core.width - 2, field->core.height / 2);
                  for (int i = 0; i < 12; ++i) kt::key_tap(XK_BackSpace);
                  for (unsigned long k : {XK_0, XK_period, XK_4}) kt::key_tap(k);
                  kt::fake_click(XtNameToWidget(value_dialog, "Accept"), 5, 5);
                  when([] { return gone(value_dialog); },
                       [] {
                         kt::fake_click(XtNameToWidget(prop_dialog, "Accept"), 5, 5);
                         when([] { return gone(prop_dialog); },
                              [] {
                                kt::fake_click(XtNameToWidget(main_dialog, "Accept"), 5, 5);
                              });
                       });
                });
         });
  });
  const int accepted = DgbBlockingAutoProp(&rec);
  // The typed-into field went with its dialog, and the keyboard focus with
  // it: give the focus back as the test found it.
  XSetInputFocus(XtDisplay(toplevel), focus, revert, CurrentTime);
  ASSERT_EQ(accepted, 1) << DgbJournal();
  EXPECT_EQ(rec.max_ext_opt, 0);
  ASSERT_EQ(rec.n_max_values, 1);
  EXPECT_FLOAT_EQ(rec.max_ext_values[0], 0.4f);
}

}  // namespace
