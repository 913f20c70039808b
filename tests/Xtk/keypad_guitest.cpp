// The keypad on a real server: its grid, typed keys while it holds the
// focus, and its buttons clicked.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>
#include <vector>

#include "Xtk/FacField.h"
#include "Xtk/FacFormP.h"
#include "Xtk/FacKey.h"
#include "support/fac_keypad.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

// Drives a keypad with synthetic keys and clicks, then compares its field's text and the floats
// given to its callback. The callback appends to a vector shared by the whole file, so tests that
// read it clear it first. Typed input has a fixed order: the pointer is parked, the keypad takes
// the focus, then the keys are sent.
Widget FieldOf(Widget keypad) { return kt::keypad_field(keypad); }
Widget Button(Widget keypad, const char* label) { return kt::keypad_button(keypad, label); }
std::string Text(Widget keypad) { return kt::keypad_text(keypad); }

std::vector<float> accepted;
// The call data points to a float, which is copied at once, so the list does not depend on the
// pointer staying valid.
void Accepted(Widget, XtPointer, XtPointer call) { accepted.push_back(*(float*)call); }

Widget MakeKeypad(bool with_callback) {
  Widget k = XtVaCreateManagedWidget("keypad", facKeyWidgetClass, toplevel, "appHorizDist", 40,
                                     "appVertDist", 40, nullptr);
  if (with_callback) XtAddCallback(k, XtNcallback, Accepted, nullptr);
  EXPECT_TRUE(kt::wait_viewable(FieldOf(k)));
  return k;
}

// The wanted text is the whole field after the keys, so successive calls build on each other. A
// failed focus assertion returns from here only; the calling test goes on.
void Type(Widget keypad, std::initializer_list<unsigned long> keys, const std::string& want) {
  kt::pointer_to(toplevel, 2, 2);  // away from the keypad: keys go to its window
  ASSERT_TRUE(XtCallAcceptFocus(keypad, nullptr));
  for (unsigned long k : keys) kt::key_tap(k);
  EXPECT_TRUE(kt::xt_wait_for([&] { return Text(keypad) == want; })) << Text(keypad);
}

TEST(FacKey, FieldAcrossTheTopAndSixteenButtons) {
  kt::RemScope rem;
  Widget k = MakeKeypad(false);
  int cw, ch, rows, cols, margin, space;
  FacFormGetSizeInfo(k, &cw, &ch, &rows, &cols, &margin, &space);
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(cols, 4);
  EXPECT_EQ(space, 1);
  EXPECT_EQ(margin, 5);
  Widget field = FieldOf(k);
  // Four cells plus the three one-pixel gaps between them: with cw = 30 the field is 123 wide.
  EXPECT_EQ(field->core.width, 4 * cw + 3);
  EXPECT_EQ(field->core.x, 5);
  Widget ent = Button(k, "ENT");
  ASSERT_NE(ent, nullptr);
  // ENT sits in the fourth column of the fifth row: with cw = 30, x is 5 + 3 * 31 = 98.
  EXPECT_EQ(ent->core.x, 5 + 3 * (cw + 1));
  EXPECT_EQ(ent->core.y, 5 + 4 * (ch + 1));
  EXPECT_EQ(Button(k, " 7 ")->core.x, 5 + cw + 1);
}

TEST(FacKey, TypedKeysKeepAFloat) {
  kt::RemScope rem;
  Widget k = MakeKeypad(true);
  Type(k, {XK_1, XK_period, XK_5, XK_e}, "1.5E");  // "e" goes in as "E"
  Type(k, {XK_plus, XK_a, XK_minus, XK_2}, "1.5E-2");  // "+" and "a" ring the bell
  Type(k, {XK_BackSpace}, "1.5E-");
  accepted.clear();
  Type(k, {XK_3, XK_Return}, "1.5E-3");
  // The text may already match before Return is handled, so the callback needs its own wait.
  ASSERT_TRUE(kt::xt_wait_for([] { return accepted.size() == 1; }));
  EXPECT_FLOAT_EQ(accepted[0], 1.5e-3f);
}

TEST(FacKey, ButtonsClearAndAccept) {
  kt::RemScope rem;
  Widget k = MakeKeypad(true);
  accepted.clear();
  for (const char* b : {" 2 ", " . ", " 5 ", "ENT"}) kt::click_at(Button(k, b), 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([] { return accepted.size() == 1; }));
  EXPECT_FLOAT_EQ(accepted[0], 2.5f);
  EXPECT_EQ(Text(k), "2.5");
  // CLR then ENT: the empty field does not parse, the last accepted value
  // is passed again.
  kt::click_at(Button(k, "CLR"), 5, 5);
  EXPECT_EQ(Text(k), "");
  kt::click_at(Button(k, "ENT"), 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([] { return accepted.size() == 2; }));
  EXPECT_FLOAT_EQ(accepted[1], 2.5f);
  kt::click_at(Button(k, " 7 "), 5, 5);
  kt::click_at(Button(k, "<--"), 5, 5);
  EXPECT_EQ(Text(k), "");
  FacFieldSetText(FieldOf(k), "9");
  EXPECT_EQ(FacKeyClear(k), 1);
  EXPECT_EQ(Text(k), "");
}

TEST(FacKey, WithoutCallbacksEnterDoesNothing) {
  kt::RemScope rem;
  Widget k = MakeKeypad(false);
  // Floats left by earlier tests would break the emptiness check.
  accepted.clear();
  Type(k, {XK_4, XK_Return}, "4");
  kt::click_at(Button(k, "ENT"), 5, 5);
  kt::xt_drain();
  EXPECT_TRUE(accepted.empty());
  EXPECT_EQ(Text(k), "4");
}

}  // namespace
