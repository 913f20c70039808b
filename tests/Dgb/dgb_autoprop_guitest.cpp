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
#include "dgb_gui_waiters.h"

namespace {


Widget prop_dialog = nullptr;
Widget value_dialog = nullptr;
Widget main_dialog = nullptr;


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
