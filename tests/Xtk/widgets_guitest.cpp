// Labels, buttons, toggles, command buttons, menus, lists, frames and the
// blocking message box, driven by real pointer events.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <algorithm>
#include <functional>
#include <vector>


#include "Xtk/FacButtonP.h"
#include "Xtk/FacCommandP.h"
#include "Xtk/FacFrame.h"
#include "Xtk/FacListP.h"
#include "Xtk/FacMenu.h"
#include "Xtk/Facet.h"
#include "support/xinput.h"
#include "support/xt_app.h"

#include <X11/CompositeP.h>
#include <X11/extensions/XTest.h>

namespace {

using Args = std::vector<std::pair<const char*, XtArgVal>>;

// Builds the widget as a managed child of toplevel. The position is added after the caller's
// arguments as the two distance resources, so a test gives only what it cares about; the Arg array
// itself is needed just until the create call returns.
Widget At(WidgetClass cls, const char* name, int x, int y, Args given = {}) {
  std::vector<Arg> args;
  for (auto& g : given) args.push_back({(String)g.first, g.second});
  args.push_back({(String) "appHorizDist", (XtArgVal)x});
  args.push_back({(String) "appVertDist", (XtArgVal)y});
  return XtCreateManagedWidget(name, cls, toplevel, args.data(), (Cardinal)args.size());
}

// ---------------------------------------------------------------- FacButton

std::vector<std::pair<float, float>> releases;
// The call data points at two floats, the horizontal and vertical fraction of the release point.
// They are copied into the vector, so the test reads them after the callback has returned.
void RecordRelease(Widget, XtPointer, XtPointer call) {
  float* f = (float*)call;
  releases.push_back({f[0], f[1]});
}

TEST(FacButton, ReleaseInsideCallsBackWithFractionsOutsideNothing) {
  kt::RemScope rem;
  releases.clear();
  Widget b = At(facButtonWidgetClass, "Press", 40, 40,
                {{XtNwidth, 100}, {XtNheight, 40}});
  XtAddCallback(b, XtNcallback, RecordRelease, nullptr);
  ASSERT_TRUE(kt::wait_viewable(b));
  // On the 100 by 40 button the point (25, 10) gives 25/100 and 10/40, so both fractions are 0.25.
  kt::click_at(b, 25, 10);
  ASSERT_TRUE(kt::xt_wait_for([] { return releases.size() == 1; }));
  EXPECT_FLOAT_EQ(releases[0].first, 0.25f);
  EXPECT_FLOAT_EQ(releases[0].second, 0.25f);

  kt::pointer_to(b, 50, 20);
  kt::button_press(1);
  kt::pointer_to(b, 300, 300);  // leaves the button with the button held
  kt::button_release(1);
  // Handles whatever the release produced before counting. Without it a wrongly sent callback
  // could still be pending and the check would pass too early.
  kt::xt_drain();
  EXPECT_EQ(releases.size(), 1u);
}

// Pixels of the writing colour in the widget.
int CountColor(Widget w, kt::Rgb c) {
  int n = 0;
  for (int y = 0; y < w->core.height; ++y)
    for (int x = 0; x < w->core.width; ++x) {
      kt::Rgb p = kt::pixel_at(w, x, y);
      // Adds 1 only when all three channels match exactly, so blended or neighbouring shades are
      // not counted.
      n += p.r == c.r && p.g == c.g && p.b == c.b;
    }
  return n;
}

// Two buttons with the same text and size differ only in sensitivity, so the ratio of their ink
// pixels shows how much the stipple lets through.
TEST(FacButton, InsensitiveFaceGoesThroughTheStipple) {
  kt::RemScope rem;
  Args args = {{XtNwidth, 60}, {XtNheight, 24}};
  Widget on = At(facButtonWidgetClass, "MMMM", 40, 40, args);
  Widget off = At(facButtonWidgetClass, "MMMM", 140, 40, args);
  XtSetSensitive(off, False);
  ASSERT_TRUE(kt::wait_viewable(on));
  ASSERT_TRUE(kt::wait_viewable(off));
  kt::Rgb ink = kt::named_color(on, "MidnightBlue");
  int full = 0;
  // The predicate also stores the count in full, so the value that ended the wait is the one used
  // below. More than 20 pixels are required so that the comparison does not rest on a few stray
  // matches.
  ASSERT_TRUE(kt::xt_wait_for([&] { return (full = CountColor(on, ink)) > 20; }));
  int half = CountColor(off, ink);
  // With full at 100 the grey face must have between 31 and 69 ink pixels. The wide band leaves
  // room for how the letter shapes fall on the stipple pattern.
  EXPECT_GT(half, full * 3 / 10);
  EXPECT_LT(half, full * 7 / 10);
}

// ---------------------------------------------------------------- toggles

std::vector<long> box_calls;
// Here the call data is the number itself and not a pointer to it, so it is cast and never
// dereferenced.
void RecordBox(Widget, XtPointer, XtPointer call) { box_calls.push_back((long)call); }

TEST(FacTogBox, ManyOfManySetsBitsOneOfManyKeepsItsSelection) {
  kt::RemScope rem;
  const char* items[] = {"one", "two", "three", "four", nullptr};
  Widget many = At(facTogBoxWidgetClass, "many", 20, 20,
                   {{"facList", (XtArgVal)items}, {"facToggleType", 1}});
  WidgetList kids;
  Cardinal n;
  // XtNchildren yields the composite's own child array, not a copy. It must not be freed, and kids
  // is fetched again below for the second box.
  XtVaGetValues(many, XtNchildren, &kids, XtNnumChildren, &n, nullptr);
  ASSERT_EQ(n, 4u);
  // In the many-of-many box the value is a bit mask: 5 is binary 101, so items 0 and 2 go on and
  // items 1 and 3 stay off.
  FacTogBoxSet(many, 5);
  EXPECT_EQ(FacToggleIsSelected(kids[0]), 1);
  EXPECT_EQ(FacToggleIsSelected(kids[1]), 0);
  EXPECT_EQ(FacToggleIsSelected(kids[2]), 1);
  EXPECT_EQ(FacToggleIsSelected(kids[3]), 0);
  EXPECT_EQ(FacTogBoxSelected(many), 5);

  box_calls.clear();
  // Without facToggleType the box is one-of-many, and its selection is an index rather than a
  // mask: facSelected 1 means the second item.
  Widget one = At(facTogBoxWidgetClass, "one", 300, 20,
                  {{"facList", (XtArgVal)items}, {"facSelected", 1}});
  XtAddCallback(one, XtNcallback, RecordBox, nullptr);
  XtVaGetValues(one, XtNchildren, &kids, XtNnumChildren, &n, nullptr);
  ASSERT_TRUE(kt::wait_viewable(kids[1]));
  EXPECT_EQ(FacToggleIsSelected(kids[1]), 1);
  // Clicking the item that is already on still reports its index, 1, but does not switch it off,
  // so a selection remains.
  kt::click_at(kids[1], 4, kids[1]->core.height / 2);  // the selected one
  ASSERT_TRUE(kt::xt_wait_for([] { return box_calls.size() == 1; }));
  EXPECT_EQ(box_calls[0], 1);
  EXPECT_EQ(FacToggleIsSelected(kids[1]), 1);
  kt::click_at(kids[3], 4, kids[3]->core.height / 2);
  ASSERT_TRUE(kt::xt_wait_for([] { return box_calls.size() == 2; }));
  EXPECT_EQ(box_calls[1], 3);
  EXPECT_EQ(FacToggleIsSelected(kids[1]), 0);
  // The same call that returned the mask 5 above returns the plain index 3 here, so a caller has
  // to know the kind of box before reading the result.
  EXPECT_EQ(FacTogBoxSelected(one), 3);
}

TEST(FacToggle, PixmapToggleWithoutPixmapIsSquareAndSmallFontsKeepNarrowBevels) {
  kt::RemScope rem;
  // Type 2 is asked for without giving a pixmap, and the record then holds the square type
  // instead.
  Widget t = At(facToggleWidgetClass, "t", 20, 20,
                {{"facToggleType", 2}, {"facFacetWidth", 6}});
  FacToggleRec* r = (FacToggleRec*)t;
  EXPECT_EQ(r->toggle.type, FacToggleSquare);
  int h = r->toggle.font->max_bounds.ascent + r->toggle.font->max_bounds.descent;
  // The font depends on the server, so the expected bevel is worked out from its height: up to 13
  // pixels the requested 6 is cut to 2, above that it is kept.
  EXPECT_EQ(r->toggle.facet_width, h <= 13 ? 2 : 6);
  EXPECT_STREQ(r->toggle.text, "t");  // the widget name
}

// ---------------------------------------------------------------- FacLabel

TEST(FacLabel, SetTextKeepsTheSizeAndPostscriptEscapes) {
  kt::RemScope rem;
  Widget l = At(facLabelWidgetClass, "label", 20, 20, {{"facText", (XtArgVal) "a(b)\\c"}});
  Dimension w0 = l->core.width;
  FacLabelSetText(l, "a much longer text than before");
  EXPECT_EQ(l->core.width, w0);
  // The text holds each kind of character that needs care inside a PostScript string: parentheses,
  // a backslash and a control character. The tab is expected as the octal escape \011.
  FacLabelSetText(l, "x(y)\\z\t");
  char buf[512] = {};
  // The stream gets one byte less than the zeroed buffer, so the last byte stays zero and buf can
  // be read as a C string.
  FILE* f = fmemopen(buf, sizeof buf - 1, "w");
  FacLabelPostscript(l, f, 1.0, 1.0);
  // Closing flushes the stream; before this, buf may not yet hold all of the output.
  fclose(f);
  std::string ps = buf;
  EXPECT_NE(ps.find("(x\\(y\\)\\\\z\\011) show\n"), std::string::npos) << ps;
  EXPECT_NE(ps.find(" findfont\n"), std::string::npos);
  EXPECT_NE(ps.find("makefont setfont\n"), std::string::npos);
}

// ---------------------------------------------------------------- FacCommand

std::vector<long> cmd_calls;
// Stores the call data as a number. A plain command button, one without a popup list, passes 0.
void RecordCmd(Widget, XtPointer, XtPointer call) { cmd_calls.push_back((long)call); }

TEST(FacCommand, PlainPressCallsOnceAndUnsetsUnlessAskedToStayPressed) {
  kt::RemScope rem;
  cmd_calls.clear();
  Widget b = At(facCommandWidgetClass, "Apply", 20, 20);
  FacCommandWidget c = (FacCommandWidget)b;
  // Name plus text space and facets on each side plus 2.
  EXPECT_EQ(b->core.width, c->command.label_width + 2 * (1 + 2) + 2);
  XtAddCallback(b, XtNcallback, RecordCmd, nullptr);
  ASSERT_TRUE(kt::wait_viewable(b));
  kt::click_at(b, 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([] { return cmd_calls.size() == 1; }));
  EXPECT_EQ(cmd_calls[0], 0);
  EXPECT_FALSE(c->command.set);

  // With facUnsetOnNotify off the button stays set after its callback has run, until the program
  // calls XtFacCommandUnset.
  Widget stay = At(facCommandWidgetClass, "Hold", 200, 20, {{"facUnsetOnNotify", 0}});
  XtAddCallback(stay, XtNcallback, RecordCmd, nullptr);
  ASSERT_TRUE(kt::wait_viewable(stay));
  kt::click_at(stay, 5, 5);
  ASSERT_TRUE(kt::xt_wait_for([] { return cmd_calls.size() == 2; }));
  EXPECT_TRUE(((FacCommandWidget)stay)->command.set);
  XtFacCommandUnset(stay);
  EXPECT_FALSE(((FacCommandWidget)stay)->command.set);
}

TEST(FacCommand, InsensitiveIgnoresReleaseAndDrawsInItsColour) {
  kt::RemScope rem;
  cmd_calls.clear();
  XtResourceList res;
  Cardinal n;
  // Returns an allocated copy of the class's resource list, which is why it is freed below. The
  // default is compared as text, before any conversion to a pixel.
  XtGetResourceList(facCommandWidgetClass, &res, &n);
  bool found = false;
  for (Cardinal i = 0; i < n; ++i)
    if (std::string(res[i].resource_name) == "facInsensitiveColor")
      found = std::string((const char*)res[i].default_addr) == "#007F7F";
  XtFree((char*)res);
  EXPECT_TRUE(found);

  Widget b = At(facCommandWidgetClass, "MMMM", 20, 20);
  // The typed argument sends the colour name through the string converter. The size 8 is the seven
  // characters plus the terminating null.
  XtVaSetValues(b, XtVaTypedArg, "facInsensitiveColor", XtRString, "#007F7F", 8, nullptr);
  FacCommandWidget c = (FacCommandWidget)b;
  // The GC is released and fetched again by hand, so the drawing checked below uses the new colour
  // whether or not setting the resource rebuilds it.
  XtReleaseGC(b, c->command.insensitive_GC);
  c->command.insensitive_GC = FacetColorGC(b, &c->facet, c->command.insensitive_color);
  XtAddCallback(b, XtNcallback, RecordCmd, nullptr);
  XtSetSensitive(b, False);
  ASSERT_TRUE(kt::wait_viewable(b));
  // Xt does not dispatch pointer events to an insensitive widget, so neither the press nor the
  // release may reach the callback list.
  kt::click_at(b, 5, 5);
  kt::xt_drain();
  EXPECT_TRUE(cmd_calls.empty());
  kt::Rgb teal = kt::named_color(b, "#007F7F");
  // Draining inside the predicate lets the button handle its expose events between samples. One
  // pixel of the exact colour is enough to end the wait.
  ASSERT_TRUE(kt::xt_wait_for([&] {
    kt::xt_drain();
    for (int y = 0; y < b->core.height; ++y)
      for (int x = 0; x < b->core.width; ++x) {
        kt::Rgb p = kt::pixel_at(b, x, y);
        if (p.r == teal.r && p.g == teal.g && p.b == teal.b) return true;
      }
    return false;
  }));
}

TEST(FacCommand, JustifyConverterIgnoresCase) {
  kt::RemScope rem;
  struct {
    const char* text;
    int want;
  } cases[] = {{"LEFT", 0}, {"Right", 2}, {"center", 1}, {"middle", 1}};
  for (auto& k : cases) {
    // The conversion happens at creation, so the widget is neither managed nor shown. The length
    // includes the terminating null, and both "center" and "middle" must give 1.
    Widget b = XtVaCreateWidget("j", facCommandWidgetClass, toplevel, XtVaTypedArg, "facJustify",
                                XtRString, k.text, strlen(k.text) + 1, nullptr);
    EXPECT_EQ(((FacCommandWidget)b)->command.justify, k.want) << k.text;
    XtDestroyWidget(b);
  }
}

// ---------------------------------------------------------------- FacMenu

std::vector<XtFacMenuData> menu_calls;
// Copies the whole structure, so the entries stay readable after the menu's callback has ended.
void RecordMenu(Widget, XtPointer, XtPointer call) {
  menu_calls.push_back(*(XtFacMenuData*)call);
}

TEST(FacMenu, ThirdPopupItemReportsItsIndexAndChecksFollowTheList) {
  kt::RemScope rem;
  menu_calls.clear();
  const char* strings[] = {"Plain", "Views", nullptr};
  const char* views[] = {"Top", "Side", "Front", "Iso", nullptr};
  // One entry per button: the null leaves "Plain" without a popup, while "Views" gets the four
  // view names. The flags in chks run in the same order and turn on check marks for the second
  // popup only.
  const char* const* pops[] = {nullptr, views};
  unsigned char chks[] = {0, 1};
  Widget m = At(facMenuWidgetClass, "menu", 30, 30,
                {{"facMenuStrings", (XtArgVal)strings},
                 {"facMenuButPopups", (XtArgVal)pops},
                 {"facMenuButPopChks", (XtArgVal)chks}});
  XtAddCallback(m, XtNcallback, RecordMenu, nullptr);
  // The arguments are the button, the item in its popup and the new value, with both indices
  // counted from 0: this marks "Iso".
  XtFacMenuSetPopupChk(m, 1, 3, 1);
  EXPECT_EQ(XtFacMenuGetPopupChk(m, 1, 3, 0), 1);
  XtFacMenuSetPopupChk(m, 0, 0, 1);  // no list: no effect
  EXPECT_EQ(XtFacMenuGetPopupChk(m, 0, 0, 0), 0);

  Widget views_button = XtFacMenuGetButton(m, 1);
  ASSERT_TRUE(kt::wait_viewable(views_button));
  kt::click_at(views_button, 5, 5);
  Widget sel = XtFacCommandGetPopup(views_button);
  ASSERT_NE(sel, nullptr);
  ASSERT_TRUE(kt::wait_viewable(sel));
  // Opening the popup must not count as a choice; the menu reports only once an item is picked.
  EXPECT_TRUE(menu_calls.empty());
  FacListWidget l = (FacListWidget)sel;
  // The click point is taken from the list's own layout, so it follows the font: the y of the
  // third string, moved up by 2 to land within that line.
  kt::click_at(sel, l->facet.i_x + 20, l->list.list_string_y[2] - 2);
  ASSERT_TRUE(kt::xt_wait_for([] { return menu_calls.size() == 1; }));
  EXPECT_EQ(menu_calls[0].men_but, 1);
  EXPECT_EQ(menu_calls[0].pop_but, 2);
}

TEST(FacMenu, FlatRowWidthAndSelectableFlags) {
  kt::RemScope rem;
  XrmDatabase db = XtDatabase(XtDisplay(toplevel));
  // The widths must be in the database before the menu is created, since each button reads its
  // resources when it is made. The pattern starts at "row", so other menus keep their own sizes.
  XrmPutStringResource(&db, "*row.a.width", "40");
  XrmPutStringResource(&db, "*row.b.width", "50");
  XrmPutStringResource(&db, "*row.c.width", "60");
  const char* strings[] = {"a", "b", "c", nullptr};
  unsigned char sel[] = {1, 0, 1};
  Widget m = At(facMenuWidgetClass, "row", 30, 30,
                {{"facMenuStrings", (XtArgVal)strings},
                 {"facMenuHorizLayout", True},
                 {"facMenuFaceted", False},
                 {"facMenuSelectable", (XtArgVal)sel}});
  // The buttons take 40 + 50 + 60 = 150 of the 160 pixels. The third starts at 100, which is 40 +
  // 50 plus 10, so all the extra space lies before it and none after.
  EXPECT_EQ(m->core.width, 160);
  EXPECT_EQ(XtFacMenuGetButton(m, 2)->core.x, 100);
  EXPECT_TRUE(XtIsSensitive(XtFacMenuGetButton(m, 0)));
  EXPECT_FALSE(XtIsSensitive(XtFacMenuGetButton(m, 1)));
  EXPECT_TRUE(XtIsSensitive(XtFacMenuGetButton(m, 2)));
  // A new array replaces the old flags in both directions: the first button loses its sensitivity
  // and the second regains it.
  unsigned char again[] = {0, 1, 1};
  XtVaSetValues(m, "facMenuSelectable", again, nullptr);
  EXPECT_FALSE(XtIsSensitive(XtFacMenuGetButton(m, 0)));
  EXPECT_TRUE(XtIsSensitive(XtFacMenuGetButton(m, 1)));

  // With no strings given, the menu still has a button, so button 0 can be asked for.
  Widget def = At(facMenuWidgetClass, "def", 300, 300);
  EXPECT_STREQ(XtName(XtFacMenuGetButton(def, 0)), "Default Menu");
}

// ---------------------------------------------------------------- lists

TEST(FacList, HeightsChecksAndTheBlockingSelectorWithoutWidget) {
  kt::RemScope rem;
  const char* lines[] = {"alpha", "beta", "gamma", nullptr};
  unsigned char checks[] = {0, 1, 0};
  Widget headed = At(facListWidgetClass, "l", 20, 20,
                     {{"facListHead", (XtArgVal) "Heading"},
                      {"facList", (XtArgVal)lines},
                      {"facCheckList", (XtArgVal)checks}});
  FacListWidget l = (FacListWidget)headed;
  XFontStruct* f = l->facet.fac_font;
  // A row is the font's height plus one pixel. The heading takes a row like any line, so three
  // lines make 4 rows with it and 3 without.
  int row = f->max_bounds.ascent + f->max_bounds.descent + 1;
  EXPECT_EQ(l->list.list_height, 4 * row);
  Widget plain = At(facListWidgetClass, "p", 200, 20, {{"facList", (XtArgVal)lines}});
  EXPECT_EQ(((FacListWidget)plain)->list.list_height, 3 * row);

  EXPECT_EQ(FacListGetChk(headed, 1), 1);
  // A negative value leaves the mark at 0, while the 4 set below is kept as it is and not reduced
  // to 1.
  FacListSetChk(headed, 0, -3);
  EXPECT_EQ(FacListGetChk(headed, 0), 0);
  FacListSetChk(headed, 2, 4);
  EXPECT_EQ(FacListGetChk(headed, 2), 4);
  // Index 3 is past the last of the three lines, and the plain list has no check array; both read
  // as 0.
  EXPECT_EQ(FacListGetChk(headed, 3), 0);
  EXPECT_EQ(FacListGetChk(plain, 0), 0);

  // A longer list asks the manager (which agrees) for a taller widget.
  const char* five[] = {"1", "2", "3", "4", "5", nullptr};
  Dimension h0 = plain->core.height;
  XtVaSetValues(plain, "facList", five, nullptr);
  EXPECT_EQ(((FacListWidget)plain)->list.list_nstr, 5);
  // Going from three lines to five adds exactly two rows; the borders around them do not change.
  EXPECT_EQ(plain->core.height, h0 + 2 * row);

  testing::internal::CaptureStdout();
  // A null widget must make the selector return 0 at once with a message. If it entered its event
  // loop, the test would hang here.
  EXPECT_EQ(XtBlockingSelector(nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "XtBlockingDB : must specify a non-NULL widget\n");
}

// ---------------------------------------------------------------- FacFrame

TEST(FacFrame, SizesToItsChildAndPassesOnlyLoneDimensionRequests) {
  kt::RemScope rem;
  Widget empty = At(facFrameWidgetClass, "empty", 20, 20);
  EXPECT_EQ(empty->core.width, 20);
  EXPECT_EQ(empty->core.height, 20);

  // The frame is left unmanaged until its child exists, so that it is first laid out around the
  // child.
  Widget frame = XtVaCreateWidget("frame", facFrameWidgetClass, toplevel, "facMargin", 5,
                                  "facFacetWidth", 2, "appHorizDist", 100, "appVertDist", 100,
                                  nullptr);
  Widget child = XtVaCreateManagedWidget("inner", facetWidgetClass, frame, XtNwidth, 80,
                                         XtNheight, 30, nullptr);
  XtManageChild(frame);
  // Margin 5 plus facet 2 puts the child at 7. Counted on both sides that is 14, so the 80 by 30
  // child gives a frame of 94 by 44.
  EXPECT_EQ(child->core.x, 7);
  EXPECT_EQ(child->core.y, 7);
  EXPECT_EQ(frame->core.width, 94);
  EXPECT_EQ(frame->core.height, 44);

  XtWidgetGeometry req = {}, reply;
  req.request_mode = CWWidth;
  req.width = 100;
  // A request for width alone is granted and the frame follows: 100 + 14 = 114, with the height
  // unchanged. Asking for both dimensions at once is refused and leaves the frame as it was.
  EXPECT_EQ(XtMakeGeometryRequest(child, &req, &reply), XtGeometryYes);
  EXPECT_EQ(frame->core.width, 114);
  EXPECT_EQ(frame->core.height, 44);
  req.request_mode = CWWidth | CWHeight;
  req.width = 50;
  req.height = 50;
  EXPECT_EQ(XtMakeGeometryRequest(child, &req, &reply), XtGeometryNo);
  EXPECT_EQ(frame->core.width, 114);
}

// ---------------------------------------------------------------- message box

struct Clicker {
  const char* box_name;  // child of toplevel to wait for
  int button;            // button index to press
  std::function<void()> before;  // run once before the click (may block)
  bool done = false;
};

// Searches toplevel's children from the last to the first. With two boxes of the same name open,
// the one later in the list is found, which the nested case needs. Boxes already being destroyed
// are skipped, and null means none is there yet.
Widget FindBox(const char* name) {
  WidgetList kids;
  Cardinal n;
  XtVaGetValues(toplevel, XtNchildren, &kids, XtNnumChildren, &n, nullptr);
  // The index is unsigned, so it is tested before it is lowered: the body sees n-1 down to 0, and
  // an empty list is skipped without wrapping round.
  for (Cardinal i = n; i-- > 0;)
    if (!kids[i]->core.being_destroyed && std::string(XtName(kids[i])) == name) return kids[i];
  return nullptr;
}

// A timer that, once the box is on the screen, presses one of its buttons
// through the server; it runs inside the box's own event loop.
void ClickWhenShown(XtPointer client, XtIntervalId*) {
  Clicker* c = (Clicker*)client;
  Widget box = FindBox(c->box_name);
  bool shown = false;
  // XtWindow is valid only once the widget is realized, so this is checked before asking the
  // server for the window's state.
  if (box && XtIsRealized(box)) {
    XWindowAttributes at;
    XGetWindowAttributes(XtDisplay(box), XtWindow(box), &at);
    shown = at.map_state == IsViewable;
  }
  if (!shown) {
    // An Xt timeout fires only once, so it is set again every 20 ms until the box is viewable.
    XtAppAddTimeOut(kt::xt_app().app, 20, ClickWhenShown, c);
    return;
  }
  // The function is moved to a local copy and cleared before the call, so it runs once even though
  // it may block in an event loop of its own. The box was looked up earlier, so the click below
  // still goes to the outer one.
  if (c->before) {
    auto f = c->before;
    c->before = nullptr;
    f();
  }
  Widget b = ((CompositeWidget)box)->composite.children[c->button];
  Display* dpy = XtDisplay(box);
  Window child;
  int rx, ry;
  // XTest wants root coordinates, so the point (5, 5) inside the button is translated first. The
  // -1 in the motion event means the screen the pointer is on.
  XTranslateCoordinates(dpy, XtWindow(b), DefaultRootWindow(dpy), 5, 5, &rx, &ry, &child);
  XTestFakeMotionEvent(dpy, -1, rx, ry, CurrentTime);
  XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
  XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  XFlush(dpy);
  c->done = true;
}

TEST(FacMessage, ChoicesAcknowledgeAndNestedBoxesAnswerSeparately) {
  kt::RemScope rem;
  kt::pointer_to(toplevel, 400, 400);
  const char* lines[] = {"Save the changes?", "", "They are lost otherwise", nullptr};
  const char* labels[] = {"A", "B", nullptr};
  Clicker second{"message", 1, nullptr};
  // The timer must be set before the blocking call, which returns only after the click. The
  // Clicker lives on this stack frame and stays valid while the timer uses it.
  XtAppAddTimeOut(kt::xt_app().app, 20, ClickWhenShown, &second);
  EXPECT_EQ(FacBlockingMessage(lines, labels, toplevel), 1);

  Clicker ack{"acknowledge", 0, nullptr};
  XtAppAddTimeOut(kt::xt_app().app, 20, ClickWhenShown, &ack);
  EXPECT_EQ(FacBlockingAcknowledge(lines, toplevel), 0);

  // The outer box waits; a timer inside its loop opens an inner box, whose
  // answer (1) must not end the outer one, which is then answered with 0.
  int inner_answer = -1;
  Clicker inner{"message", 1, nullptr};
  // The outer timer fires first and opens the inner box from within its callback. The inner timer
  // then presses B there, giving 1, and only after that does the outer click press A, giving 0.
  Clicker outer{"message", 0, [&] {
                  XtAppAddTimeOut(kt::xt_app().app, 20, ClickWhenShown, &inner);
                  inner_answer = FacBlockingMessage(lines, labels, toplevel);
                }};
  XtAppAddTimeOut(kt::xt_app().app, 20, ClickWhenShown, &outer);
  EXPECT_EQ(FacBlockingMessage(lines, labels, toplevel), 0);
  EXPECT_EQ(inner_answer, 1);
}

TEST(FacMessage, NarrowTextGetsABoxAsWideAsTheButtons) {
  kt::RemScope rem;
  const char* lines[] = {"x", nullptr};
  const char* labels[] = {"Save", "Discard", "Cancel", nullptr};
  Widget box = XtVaCreateWidget("m", facMessageWidgetClass, toplevel, "facText", lines,
                                "facButtonLabels", labels, nullptr);
  CompositeWidget cw = (CompositeWidget)box;
  ASSERT_EQ(cw->composite.num_children, 3u);
  int widest = 0;
  for (Cardinal i = 0; i < 3; ++i)
    widest = std::max(widest, (int)cw->composite.children[i]->core.width);
  // Every button counts as wide as the widest one, plus 2 + 5 on each side: with a widest button
  // of 50 the box is 150 + 14 = 164.
  EXPECT_EQ(box->core.width, 3 * widest + 2 * (2 + 5));
  XtDestroyWidget(box);
}

}  // namespace
