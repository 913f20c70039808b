// The keypad collector on a private server: where the keypad stands, the
// keyboard focus, values typed or clicked, the bell of a key it does not
// take, and two keypads of one command with Rubout between them.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "Col/col_picks.h"
#include "Men/uik.h"
#include "Men/uik_frames.h"
#include "support/fac_keypad.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

// Counts the calls as well as keeping the value, so a value delivered twice or not at all is
// noticed.
struct Delivery {
  int calls = 0;
  float value = 0;
};
void Record(void* value, void* data, ColObj) {
  // data is the Delivery given to ColInterp, so that object has to outlive the collector. The
  // value arrives as a pointer to float and is copied at once.
  auto* d = static_cast<Delivery*>(data);
  d->calls++;
  d->value = *static_cast<float*>(value);
}

// The leading * finds the keypad at any depth below toplevel; the result is null when none is up.
Widget ShownKeypad() { return toplevel ? XtNameToWidget(toplevel, "*keypad") : nullptr; }
std::string Text(Widget keypad) { return kt::keypad_text(keypad); }
Widget Button(Widget keypad, const char* label) { return kt::keypad_button(keypad, label); }
// Asks the server and not the toolkit, so it shows where typed keys really go.
Window Focus() {
  Window w = None;
  int revert = 0;
  XGetInputFocus(XtDisplay(toplevel), &w, &revert);
  return w;
}
// Keys typed with the pointer away from the keypad: they reach it only
// through the keyboard focus.
void Type(std::initializer_list<unsigned long> keys) {
  kt::pointer_to(toplevel, 2, 2);
  for (unsigned long k : keys) kt::key_tap(k);
  kt::xt_drain();
}
bool Gone() {
  // Waits instead of looking once, since Xt destroys a widget in two phases and it can still be
  // found for a while.
  return kt::xt_wait_for([] { return ShownKeypad() == nullptr; });
}

TEST(KeypadCollector, ShownAtItsPlaceEmptyWithTheFocus) {
  kt::RemScope rem;
  Delivery d;
  ColObj col = ColInterp(&Keypad, nullptr, Record, &d, nullptr);
  EXPECT_EQ(collector_status, 1);
  Widget keypad = ShownKeypad();
  ASSERT_NE(keypad, nullptr);
  ASSERT_TRUE(kt::wait_viewable(keypad));
  // The place on the screen belongs to the frame around the keypad, which is a direct child of
  // toplevel.
  Widget frame = XtParent(keypad);
  EXPECT_EQ(XtParent(frame), toplevel);
  int x = -1, y = -1;
  Window child;
  // Measured inside toplevel, so it does not matter where toplevel itself stands on the screen.
  XTranslateCoordinates(XtDisplay(toplevel), XtWindow(frame), XtWindow(toplevel), 0, 0, &x, &y,
                        &child);
  EXPECT_EQ(x, 250);
  EXPECT_EQ(y, 250);
  EXPECT_EQ(Text(keypad), "");
  EXPECT_EQ(Focus(), XtWindow(keypad));
  // Rubout or Quit: the keypad goes, and the focus with it.
  EXPECT_EQ(ColInterpDisarm(col), 0);
  EXPECT_TRUE(Gone());
  // With the focus at None the server throws typed keys away, so it has to pass to something else
  // when the keypad goes.
  EXPECT_NE(Focus(), None);
  EXPECT_EQ(d.calls, 0);
}

TEST(KeypadCollector, ValueTypedOrClickedIsDelivered) {
  struct Case {
    const char* how;
    bool typed;
  } cases[] = {{"2.5 and Return", true}, {"2 . 5 ENT clicked", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    kt::RemScope rem;
    Delivery d;
    ColObj col = ColInterp(&Keypad, nullptr, Record, &d, nullptr);
    Widget keypad = ShownKeypad();
    ASSERT_NE(keypad, nullptr);
    ASSERT_TRUE(kt::wait_viewable(keypad));
    if (c.typed) {
      Type({XK_2, XK_period, XK_5});
      // Checked before Return, because the keypad and its text go once the value is entered.
      EXPECT_EQ(Text(keypad), "2.5");
      Type({XK_Return});
    } else {
      // The blanks are part of the labels by which the buttons are found.
      for (const char* b : {" 2 ", " . ", " 5 ", "ENT"}) kt::click_at(Button(keypad, b), 5, 5);
    }
    ASSERT_TRUE(kt::xt_wait_for([&] { return d.calls == 1; }));
    EXPECT_FLOAT_EQ(d.value, 2.5f);
    // The collector keeps the value in argument too; it is read here before ColInterpDestroy ends
    // the collector.
    EXPECT_FLOAT_EQ(*static_cast<float*>(col->argument), 2.5f);
    EXPECT_EQ(ColActive(col), 0);
    EXPECT_TRUE(Gone());
    ColInterpDestroy(col, nullptr);
  }
}

TEST(KeypadCollector, FinishEntersWhatTheKeypadShows) {
  kt::RemScope rem;
  Delivery d;
  ColObj col = ColInterp(&Keypad, nullptr, Record, &d, nullptr);
  Widget keypad = ShownKeypad();
  ASSERT_NE(keypad, nullptr);
  ASSERT_TRUE(kt::wait_viewable(keypad));
  Type({XK_minus, XK_7});
  // No wait follows: ColFinish has to deliver the shown text, here "-7", before it returns.
  ColFinish(col);
  ASSERT_EQ(d.calls, 1);
  EXPECT_FLOAT_EQ(d.value, -7.0f);
  EXPECT_TRUE(Gone());
  ColInterpDestroy(col, nullptr);
}

TEST(KeypadCollector, ExclamationMarkRingsTheBell) {
  kt::RemScope rem;
  Display* dpy = XtDisplay(toplevel);
  // A second connection hears the server's bell notifications.
  Display* watch = XOpenDisplay(DisplayString(dpy));
  ASSERT_NE(watch, nullptr);
  int opcode = 0, xkb_event = 0, xkb_error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  // The version numbers go in as wanted and come back as supported. xkb_event receives the one
  // event code that all Xkb events share, so bells() also has to test xkb_type.
  ASSERT_TRUE(XkbQueryExtension(watch, &opcode, &xkb_event, &xkb_error, &major, &minor));
  // The first mask names the bits to change and the second gives their new values.
  XkbSelectEvents(watch, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
  // Makes sure that the server has taken the selection before a bell can ring.
  XSync(watch, False);
  // Empties the queue of the watching connection as it counts, so each call reports only the bells
  // since the previous one.
  auto bells = [&] {
    int n = 0;
    XSync(watch, False);
    while (XPending(watch)) {
      XEvent ev;
      XNextEvent(watch, &ev);
      if (ev.type == xkb_event && reinterpret_cast<XkbAnyEvent*>(&ev)->xkb_type == XkbBellNotify)
        n++;
    }
    return n;
  };

  Delivery d;
  ColObj col = ColInterp(&Keypad, nullptr, Record, &d, nullptr);
  Widget keypad = ShownKeypad();
  ASSERT_NE(keypad, nullptr);
  ASSERT_TRUE(kt::wait_viewable(keypad));
  Type({XK_2, XK_period, XK_5});
  EXPECT_EQ(bells(), 0);
  // Shift is held down by a separate fake event around the tap, since '!' is a shifted character
  // on common keyboard layouts. It is released before Return is typed.
  const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
  XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
  Type({XK_exclam});
  XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
  kt::xt_drain();
  int rung = 0;
  // Adds up over the polls, because a bell counted in one call is gone from the queue in the next.
  EXPECT_TRUE(kt::xt_wait_for([&] { return (rung += bells()) > 0; }));
  EXPECT_EQ(d.calls, 0) << "'!' does not enter the value";
  EXPECT_EQ(Text(keypad), "2.5");
  // The refused key must leave the keypad working: Return still enters the 2.5 typed before it.
  Type({XK_Return});
  ASSERT_TRUE(kt::xt_wait_for([&] { return d.calls == 1; }));
  EXPECT_FLOAT_EQ(d.value, 2.5f);
  ColInterpDestroy(col, nullptr);
  XCloseDisplay(watch);
}

// A command of two keypad values, as the subdivision ratio has.
std::vector<float> applied;
// Runs when the command has all its values, so a size of 2 in applied tells the test that the
// command was carried out.
void Ratio(float* a, float* b) { applied = {*a, *b}; }
void* frame_of_command = nullptr;
// Keeps the frame that the command passes in; the test needs it to follow param_cur and to call
// UikCmdRubout.
void SetupIntrpts(UikIntrptCallback, UikIntrptCallback, UikIntrptCallback, void* frame, void**) {
  frame_of_command = frame;
}
void CancelIntrpts(void**) {}

// The keypads on the screen that are not on their way out.
std::vector<Widget> Keypads() {
  std::vector<Widget> out;
  // Goes through the children of toplevel itself, because XtNameToWidget returns a single match
  // and could not show two keypads at once.
  CompositePart& c = ((CompositeWidget)toplevel)->composite;
  for (Cardinal i = 0; i < c.num_children; ++i) {
    Widget k = XtNameToWidget(c.children[i], "keypad");
    // A widget being destroyed stays among the children for a while; without this test the old
    // keypad would be counted beside the new one.
    if (k && !c.children[i]->core.being_destroyed) out.push_back(k);
  }
  return out;
}
// Waits until one keypad is up, viewable, for the given parameter.
Widget OneKeypadFor(CmdFrame* frame, unsigned parameter) {
  Widget k = nullptr;
  // All three conditions are tested in one poll: exactly one keypad, the command at the wanted
  // parameter (counted from 1), and the window viewable. Otherwise the keypad of the previous
  // parameter could be returned.
  const bool ok = kt::xt_wait_for([&] {
    std::vector<Widget> up = Keypads();
    k = up.size() == 1 ? up[0] : nullptr;
    return frame->param_cur == parameter && k && kt::wait_viewable(k);
  });
  EXPECT_TRUE(ok) << "parameter " << parameter;
  return ok ? k : nullptr;
}

TEST(KeypadCollector, TwoValuesOfOneCommandWithRuboutBetween) {
  kt::RemScope rem;
  const ColRec prms[] = {{&Keypad, nullptr}, {&Keypad, nullptr}};
  UikCommand cmd = {Command, 2, UikApplFunc(Ratio), SetupIntrpts, CancelIntrpts,
                    "Subdivision Ratio Command", "", prms};
  // applied is shared by the whole file, so an earlier result has to go before the wait on its
  // size.
  applied.clear();
  UikInterpCmd(&cmd, nullptr, nullptr, 0);
  // Set by SetupIntrpts, so it can be read only after UikInterpCmd has been called.
  auto* frame = static_cast<CmdFrame*>(frame_of_command);
  ASSERT_NE(OneKeypadFor(frame, 1), nullptr);
  // This 3 is taken back by the Rubout below and must not turn up in applied, which ends as 2 and
  // 4.
  Type({XK_3, XK_Return});
  // The first keypad went, the second came in its place, with the focus.
  Widget second = OneKeypadFor(frame, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Focus(), XtWindow(second));
  // Rubout with nothing typed: back to the first value, on a fresh keypad.
  UikCmdRubout(frame);
  Widget again = OneKeypadFor(frame, 1);
  ASSERT_NE(again, nullptr);
  // Empty and not "3": the value entered before is not offered again.
  EXPECT_EQ(Text(again), "");
  EXPECT_EQ(Focus(), XtWindow(again));
  Type({XK_2, XK_Return});
  Widget last = OneKeypadFor(frame, 2);
  ASSERT_NE(last, nullptr);
  // The second value is clicked, so one command takes a typed and a clicked value.
  for (const char* b : {" 4 ", "ENT"}) kt::click_at(Button(last, b), 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([] { return applied.size() == 2; }));
  EXPECT_EQ(applied, (std::vector<float>{2.0f, 4.0f}));
  EXPECT_TRUE(Gone());
}

}  // namespace
