// The spring dialog on the private X server: a click on "generalized
// spring" opens the generalized-spring dialog at once; what is typed there
// and accepted stays in the record although the spring dialog is then
// cancelled.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>

#include "Dgb/dgb_hook.h"
#include "Dgb/dgb_sheets.h"
#include "Xtk/FacDialog.h"
#include "dgb_gui_waiters.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

Widget spring_dialog = nullptr;
Widget gen_dialog = nullptr;

TEST(DgbSpringGui, GeneralizedSpringDialogOpensFromTheToggle) {
  kt::RemScope rem;
  DgbJournalClear();
  char name[] = "spring_1";
  DgbSpring rec{};
  rec.name = name;
  spring_dialog = gen_dialog = nullptr;
  when([] { return shown_dialogs().size() == 1; },
       [] {
         spring_dialog = shown_dialogs()[0];
         // The second toggle of the kind box: "generalized spring".
         kt::fake_click(child(FacDialogGetItemWidget(spring_dialog, 3), 1), 4, 4);
         when([] { return shown_dialogs().size() == 2; },
              [] {
                for (Widget w : shown_dialogs())
                  if (w != spring_dialog) gen_dialog = w;
                // The data-sheet name of the local x translation.
                Widget field = FacDialogGetItemWidget(gen_dialog, 2);
                kt::fake_click(field, field->core.width - 2, field->core.height / 2);
                for (int i = 0; i < 12; ++i) kt::key_tap(XK_BackSpace);
                for (unsigned long k : {XK_h, XK_a, XK_r, XK_d}) kt::key_tap(k);
                kt::fake_click(XtNameToWidget(gen_dialog, "Accept"), 5, 5);
                when([] { return gone(gen_dialog); },
                     [] { kt::fake_click(XtNameToWidget(spring_dialog, "Cancel"), 5, 5); });
              });
       });
  EXPECT_EQ(DgbBlockingSpring(&rec), 0);
  EXPECT_EQ(rec.elem_type, 0);
  ASSERT_NE(rec.table_name[0], nullptr);
  EXPECT_STREQ(rec.table_name[0], "hard");
  EXPECT_NE(DgbJournal().find("dialog Generalized Spring Properties\n"), std::string::npos)
      << DgbJournal();
}

}  // namespace
