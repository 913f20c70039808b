// The small modal dialogs of the file choosers and the end dialog, answered
// with real key presses on the private X server while they block.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>
#include <vector>

#include "Ugn/ugn_dialog.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

std::vector<unsigned long> keys;

// Types the queued keys once the dialog is up.
void type_keys(XtPointer, XtIntervalId*) {
  kt::pointer_to(toplevel, 2, 2);  // names the display for the key presses
  for (unsigned long k : keys) kt::key_tap(k);
}

void type_later(std::vector<unsigned long> k) {
  keys = std::move(k);
  XtAppAddTimeOut(kt::xt_app().app, 400, type_keys, nullptr);
}

TEST(UgnDialog, TextIsEditedAndAcceptedWithReturn) {
  kt::RemScope rem;
  type_later({XK_a, XK_b, XK_BackSpace, XK_c, XK_Return});
  std::string answer;
  ASSERT_TRUE(UgnBlockingTextDialog("Choose a file to write (.fys)", "plate", &answer));
  EXPECT_EQ(answer, "plateac");
}

TEST(UgnDialog, EscapeCancels) {
  kt::RemScope rem;
  type_later({XK_x, XK_Escape});
  std::string answer = "unchanged";
  EXPECT_FALSE(UgnBlockingTextDialog("Choose a file to read", "", &answer));
  EXPECT_EQ(answer, "unchanged");
  type_later({XK_Escape});
  EXPECT_EQ(UgnBlockingChoiceDialog({"End KALVERN"}, {"Save", "End"}), -1);
}

TEST(UgnDialog, ChoiceByItsNumber) {
  kt::RemScope rem;
  type_later({XK_3, XK_2});  // 3 is no choice; 2 picks the second
  EXPECT_EQ(UgnBlockingChoiceDialog({"End KALVERN"}, {"Save", "End"}), 1);
}

TEST(UgnDialog, NoDisplayMeansCancelled) {
  std::string answer;
  EXPECT_FALSE(UgnBlockingTextDialog("Choose", "x", &answer));
  EXPECT_EQ(UgnBlockingChoiceDialog({"End"}, {"a"}), -1);
}

}  // namespace
