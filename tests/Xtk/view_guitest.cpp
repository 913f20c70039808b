// The view control panel: layout of the rows and text buttons, icons and
// labels on screen, presses with and without repeat, the speed buttons and
// "reset". Real presses through XTest on the private Xvfb.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Vsp/vsp.h"
#include "Vsp/vsp_dial.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacViewP.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

// The panel's own private part: labels, title positions and text buttons.
FacViewPart& V(Widget w) { return ((FacViewWidget)w)->view; }
// The part inherited from the facet class, with the font and the edge width that the layout sums
// need.
FacetPart& F(Widget w) { return ((FacViewWidget)w)->facet; }

// The sixteen row buttons, minus then plus of each row.
std::vector<Widget> RowButtons(Widget panel) {
  std::vector<Widget> out;
  CompositeWidget c = (CompositeWidget)panel;
  // The text buttons are children as well, so the row buttons are picked out by name. Child order
  // then gives the meaning: index i belongs to row i / 2 and is the plus button when i is odd.
  for (Cardinal i = 0; i < c->composite.num_children; ++i)
    if (std::strcmp(XtName(c->composite.children[i]), "toggle") == 0)
      out.push_back(c->composite.children[i]);
  return out;
}

// What the panel's viewFunc list received.
struct Calls {
  std::vector<DialPass> passes;
  int release_at = 0;  // releases button 1 from within the call of that number
};

// Stores a copy of each call and lets go of button 1 during the chosen one. With release_at at 0
// this can't happen, since the count is at least 1 by then.
void Record(Widget, XtPointer client, XtPointer call) {
  Calls* c = (Calls*)client;
  c->passes.push_back(*(DialPass*)call);
  if ((int)c->passes.size() == c->release_at) kt::button_release(1);
}

// Kept at file scope because the panel passes these very addresses back: the tests compare
// arg_data with &slots[row].
DialData slots[8];
XtPointer entries[9];

// Builds a panel with eight row entries and a closing null. Without labels the panel uses its
// default ones; without calls no viewFunc is added, which the test of an unanswered press relies
// on.
Widget Panel(Calls* calls, Boolean repeat, int delay, const char** labels = nullptr) {
  for (int i = 0; i < 8; ++i) {
    slots[i].num = (signed char)i;
    entries[i] = &slots[i];
  }
  entries[8] = nullptr;
  Arg a[5];
  Cardinal n = 0;
  // XtSetArg is a macro that uses its first argument twice, so n is raised in a statement of its
  // own.
  XtSetArg(a[n], (String) "viewRepeat", repeat); ++n;
  XtSetArg(a[n], (String) "viewDelay", delay); ++n;
  XtSetArg(a[n], (String) "viewData", entries); ++n;
  if (labels) {
    XtSetArg(a[n], (String) "viewLabels", labels); ++n;
  }
  Widget w = XtCreateManagedWidget("viewSpec", facViewWidgetClass, toplevel, a, n);
  if (calls) XtAddCallback(w, (String) "viewFunc", Record, calls);
  return w;
}

TEST(FacView, LaysOutRowsLabelsAndTextButtons) {
  kt::RemScope rem;
  const char* wide[] = {"A very long row label", "b", "c", "d", "e", "f", "g", "h", nullptr};
  // One round with the default labels and one with a label too wide for its pair of buttons.
  for (const char** labels : {(const char**)nullptr, wide}) {
    Widget w = Panel(nullptr, True, 100, labels);
    FacetPart& f = F(w);
    FacViewPart& v = V(w);
    std::vector<Widget> rows = RowButtons(w);
    ASSERT_EQ(rows.size(), 16u);
    int max_w = 0;
    for (int r = 0; r < 8; ++r) max_w = std::max(max_w, FacTextWidth(f.fac_font, v.labels[r]));
    // A button is 31 wide and a pair 62, so labels up to 62 leave the size alone. A label of 140
    // would give 140 / 2 - 2 = 68 for each button, and the widest label decides for all eight
    // rows.
    int w_w = 31;
    if (max_w < 62) max_w = 62;
    else w_w = max_w / 2 - 2;
    EXPECT_EQ(w_w > 31, labels == wide);  // only the long label widens the buttons
    for (Widget b : rows) {
      EXPECT_EQ(b->core.width, w_w);
      EXPECT_EQ(b->core.height, 31);
    }
    int asc = f.fac_font->max_bounds.ascent, desc = f.fac_font->max_bounds.descent;
    int th = asc + desc;
    EXPECT_EQ(v.faster->core.width, v.slower->core.width);
    EXPECT_EQ(v.option->core.width, v.fitview->core.width);
    int text_w = std::max(v.option->core.width, v.faster->core.width);
    // Four columns of equal width, then the wider of the two kinds of text button, plus the edges
    // and gaps.
    EXPECT_EQ(w->core.width, 4 * max_w + 2 * f.facet_width + 52 + text_w + 10);
    EXPECT_EQ(w->core.height, 2 * (th + 31 + f.facet_width) + 42);
    for (int r = 0; r < 8; ++r) {
      int j = r / 4, k = r % 4;
      // This is the baseline of the label. The buttons begin 5 pixels below the font's descent,
      // and columns are max_w + 10 apart, which is 72 for short labels.
      int ty = f.i_y - desc + (j + 1) * (th + 10) + j * (31 + 5) + 1;
      int tx = f.i_x + k * (max_w + 10) + 11;
      EXPECT_EQ(v.title_y[j][k], ty);
      EXPECT_EQ(v.title_x[j][k], tx);
      EXPECT_EQ(rows[2 * r]->core.x, tx);
      EXPECT_EQ(rows[2 * r]->core.y, ty + desc + 5);
      EXPECT_EQ(rows[2 * r + 1]->core.x, tx + w_w + 1);
    }
    // The text buttons are arranged around the panel's middle: faster and slower stacked above it,
    // option and fitview below.
    int yc = w->core.height / 2, hf = v.faster->core.height, hs = v.slower->core.height;
    int x = 4 * max_w + f.i_x + 51;
    EXPECT_EQ(v.faster->core.x, x);
    EXPECT_EQ(v.faster->core.y, yc - 2 * hf);
    EXPECT_EQ(v.slower->core.y, yc - hf);
    EXPECT_EQ(v.option->core.y, yc + hs - 15);
    EXPECT_EQ(v.fitview->core.y, yc + 2 * hs - 15);
    XtDestroyWidget(w);
  }
}

TEST(FacView, DrawsItsIconsAndLabels) {
  kt::RemScope rem;
  Widget w = Panel(nullptr, True, 100);
  ASSERT_TRUE(kt::wait_viewable(w));
  std::vector<Widget> rows = RowButtons(w);
  ASSERT_TRUE(kt::wait_viewable(rows[15]));
  kt::Rgb ink = kt::named_color(w, "MidnightBlue");
  // Every icon shows in the writing colour; the two icons of a row differ.
  for (int i = 0; i < 16; ++i) {
    // Looks at the inner 25 x 25 pixels of a 31-pixel button, which leaves out its edges, and
    // waits because drawing follows the expose events.
    ASSERT_TRUE(kt::xt_wait_for([&] { return kt::count_color(rows[i], ink, 3, 3, 25, 25) > 15; }))
        << "button " << i;
  }
  // Turns the inner part of a button into text, '#' for the writing colour and '.' for anything
  // else, so that two icons can be compared as strings.
  auto image = [&](Widget b) {
    std::string s;
    for (int y = 3; y < 28; ++y)
      for (int x = 3; x < 28; ++x) {
        kt::Rgb c = kt::pixel_at(b, x, y);
        s += c.r == ink.r && c.g == ink.g && c.b == ink.b ? '#' : '.';
      }
    return s;
  };
  EXPECT_NE(image(rows[0]), image(rows[1]));
  EXPECT_NE(image(rows[12]), image(rows[13]));
  // A label in writing colour above its pair of buttons.
  FacViewPart& v = V(w);
  int asc = F(w).fac_font->max_bounds.ascent;
  // The area searched ends at the baseline and is as high as the font's ascent, so it covers the
  // letters and not the buttons below.
  EXPECT_GT(kt::count_color(w, ink, v.title_x[1][2], v.title_y[1][2] - asc, 40, asc), 5);
}

TEST(FacView, PressWithoutRepeatCallsOnceWithItsRowEntry) {
  kt::RemScope rem;
  Calls calls;
  Widget w = Panel(&calls, False, 0);
  std::vector<Widget> rows = RowButtons(w);
  ASSERT_TRUE(kt::wait_viewable(rows[15]));
  // Covers both signs and both lines of the panel: button 9, for example, is the plus button of
  // row 4 and must pass &slots[4].
  struct {
    int button, plus;
  } cases[] = {{0, 0}, {1, 1}, {9, 1}, {14, 0}};
  for (const auto& c : cases) {
    calls.passes.clear();
    kt::click_at(rows[c.button], 15, 15);
    kt::xt_drain();
    ASSERT_EQ(calls.passes.size(), 1u) << c.button;
    EXPECT_EQ(calls.passes[0].plus_minus, c.plus);
    EXPECT_EQ(calls.passes[0].arg_data, &slots[c.button / 2]);
  }
}

// Button 1 held on a row button: viewFunc again after each delay until the
// release (made from within the call of the given number). A release
// long before the delay is up leaves the one call of the press.
TEST(FacView, HeldButtonRepeatsUntilReleased) {
  // With no delay, calls repeat until the fourth one releases the button. With the huge delay, the
  // release in the first call must end the waiting early, without a second call.
  struct {
    int button, delay, release_at;
  } cases[] = {{7, 0, 4}, {4, 1 << 30, 1}};
  for (const auto& c : cases) {
    kt::RemScope rem;
    Calls calls;
    calls.release_at = c.release_at;
    Widget w = Panel(&calls, True, c.delay);
    std::vector<Widget> rows = RowButtons(w);
    ASSERT_TRUE(kt::wait_viewable(rows[c.button]));
    kt::pointer_to(rows[c.button], 15, 15);
    kt::button_press(1);
    ASSERT_TRUE(kt::xt_wait_for([&] { return (int)calls.passes.size() >= c.release_at; }));
    // Handles whatever is still queued, so that a call made after the release would show in the
    // exact count.
    kt::xt_drain();
    EXPECT_EQ((int)calls.passes.size(), c.release_at);  // nothing after the release
    for (const DialPass& p : calls.passes) {
      EXPECT_EQ(p.plus_minus, c.button % 2);
      EXPECT_EQ(p.arg_data, &slots[c.button / 2]);
    }
    // The grab is gone: another button answers a click.
    calls.release_at = 0;
    // release_at was set to 0 just before; otherwise the first call of the new click could release
    // the button by itself in the second case.
    calls.passes.clear();
    XtVaSetValues(w, "viewRepeat", False, nullptr);
    kt::click_at(rows[0], 15, 15);
    kt::xt_drain();
    ASSERT_EQ(calls.passes.size(), 1u);
    EXPECT_EQ(calls.passes[0].plus_minus, 0);
  }
}

TEST(FacView, PressWithoutViewFuncDoesNothing) {
  kt::RemScope rem;
  Widget w = Panel(nullptr, True, 0);
  std::vector<Widget> rows = RowButtons(w);
  ASSERT_TRUE(kt::wait_viewable(rows[2]));
  kt::click_at(rows[2], 15, 15);  // no callback: no repeat loop to be caught in
  kt::xt_drain();
  Calls calls;
  // The same panel with a callback and without repeat must give exactly one call, so the earlier
  // unanswered press left nothing behind.
  XtAddCallback(w, (String) "viewFunc", Record, &calls);
  XtVaSetValues(w, "viewRepeat", False, nullptr);
  kt::click_at(rows[3], 15, 15);
  kt::xt_drain();
  EXPECT_EQ(calls.passes.size(), 1u);
}

TEST(FacView, SpeedButtonsScaleBothFactors) {
  kt::RemScope rem;
  Widget w = Panel(nullptr, True, 100);
  FacViewPart& v = V(w);
  ASSERT_TRUE(kt::wait_viewable(v.fitview));
  // The factors are set through calls that name no panel, so they are shared; the test starts from
  // known values and sets them again at the end.
  float rot0 = 1.0f, tran0 = 0.01f;
  VspSetRotMagFac(&rot0);
  VspSetTranMagFac(&tran0);
  struct {
    Widget button;
    float factor;
  } cases[] = {{v.faster, 2.0f}, {v.slower, 0.707f}};
  for (const auto& c : cases) {
    float rot, tran;
    // Read anew each round, since the second button works on the first one's result: rotation goes
    // from 1 to 2 to 1.414, translation from 0.01 to 0.02 to 0.01414.
    VspGetRotMagFac(&rot);
    VspGetTranMagFac(&tran);
    kt::click_at(c.button, 5, 5);
    kt::xt_drain();
    float rot1, tran1;
    VspGetRotMagFac(&rot1);
    VspGetTranMagFac(&tran1);
    EXPECT_FLOAT_EQ(rot1, rot * c.factor);
    EXPECT_FLOAT_EQ(tran1, tran * c.factor);
  }
  VspSetRotMagFac(&rot0);
  VspSetTranMagFac(&tran0);
}

// At file scope so that the hook, a lambda without captures, can count in it.
int fit_calls = 0;

TEST(FacView, ResetAppliesTheLastViewSetUp) {
  kt::RemScope rem;
  Widget w = Panel(nullptr, True, 100);
  ASSERT_TRUE(kt::wait_viewable(V(w).fitview));
  fit_calls = 0;
  dial_fit_view_hook = [] { ++fit_calls; };
  kt::click_at(V(w).fitview, 5, 5);
  kt::xt_drain();
  EXPECT_EQ(fit_calls, 1);
  // Clearing the hook sets up the second click and also keeps it from reaching later tests.
  dial_fit_view_hook = nullptr;
  kt::click_at(V(w).fitview, 5, 5);  // no hook: nothing happens
  kt::xt_drain();
  EXPECT_EQ(fit_calls, 1);
}

TEST(FacView, NewLabelsAreCopiedAndDrawnInPlace) {
  kt::RemScope rem;
  Widget w = Panel(nullptr, True, 100);
  FacViewPart& v = V(w);
  // Taken by value, because v refers to live fields and would otherwise be compared with itself.
  unsigned short x0 = v.title_x[0][1], y0 = v.title_y[0][1];
  char first[] = "Spin";
  const char* labels[] = {"X Rotate", first, "Z Rotate", "Look Up", "Forward",
                          "Move Up", "Zoom", "Back", nullptr};
  XtVaSetValues(w, "viewLabels", labels, nullptr);
  // A writable array, unlike the literals around it, so changing it afterwards tells a copied
  // label from a borrowed one.
  first[0] = 'Q';  // the panel keeps its own copy
  String* got = nullptr;
  XtVaGetValues(w, "viewLabels", &got, nullptr);
  ASSERT_NE(got, nullptr);
  EXPECT_STREQ(got[1], "Spin");
  EXPECT_STREQ(got[7], "Back");
  // The new labels need no wider columns, so the titles must stay where they were.
  EXPECT_EQ(v.title_x[0][1], x0);
  EXPECT_EQ(v.title_y[0][1], y0);
}

}  // namespace
