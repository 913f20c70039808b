// Placement of children by the real-estate manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Xtk/FacMenu.h"
#include "Xtk/FacTdg.h"
#include "Xtk/FacTitle.h"
#include "Xtk/Facet.h"
#include "Xtk/FacView.h"
#include "Xtk/RealEstMngr.h"
#include "Xtk/RealEstMngrP.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

// One row of the placement table. The ref field names the manager's edge to measure from, the side
// field names the child's edge that is put there, and dist is the gap between them. For example,
// right/right with 10 gives 1270 - 10 - 100 = 1160 for a child 100 wide.
struct Placement {
  const char* what;
  RemEdge h_ref, h_side;
  short h_dist;
  RemEdge v_ref, v_side;
  short v_dist;
  int x, y;  // expected; -1 for "manager size minus" cases computed below
};

// A 100 x 50 child in the manager (1270 x 984 on a 1280 x 1024 screen).
const Placement cases[] = {
    {"left/left, top/top", RemLeft, RemLeft, 30, RemTop, RemTop, 40, 30, 40},
    {"left/right, top/bottom", RemLeft, RemRight, 130, RemTop, RemBottom, 90, 30, 40},
    {"right/left, bottom/top", RemRight, RemLeft, 100, RemBottom, RemTop, 100, 1170, 884},
    {"right/right, bottom/bottom", RemRight, RemRight, 10, RemBottom, RemBottom, 10, 1160, 924},
    {"no edges count as left and top", RemNone, RemNone, 25, RemNone, RemNone, 35, 25, 35},
    {"vertical edges in the horizontal count as left", RemTop, RemBottom, 25, RemLeft, RemRight,
     35, 25, 35},
    {"negative positions become 0", RemLeft, RemRight, 50, RemTop, RemBottom, 20, 0, 0},
    {"only a horizontal distance", RemLeft, RemLeft, 70, RemNone, RemNone, 0, 70, 7},
};

// Later tests write 1270 and 984 out as plain numbers, so a failure here explains theirs: a
// different manager size shifts every position measured from the right or the bottom.
TEST(RealEstMngr, ManagerFillsTheScreen) {
  kt::RemScope rem;
  EXPECT_EQ(toplevel->core.width, 1270);
  EXPECT_EQ(toplevel->core.height, 984);
}

TEST(RealEstMngr, PlacesChildrenByApplicationConstraints) {
  kt::RemScope rem;
  // All rows share one manager, so each panel is destroyed at the end of its pass and cannot
  // influence the next one.
  for (const Placement& p : cases) {
    SCOPED_TRACE(p.what);
    // The core position 7, 7 tells a computed place from an untouched one. The last row gives no
    // vertical constraint and expects y to stay 7, while the negative rows must reach 0: 50 - 100
    // and 20 - 50 are both raised to 0.
    Widget w = XtVaCreateManagedWidget(
        "panel", facetWidgetClass, toplevel, XtNwidth, 100, XtNheight, 50, XtNx, 7, XtNy, 7,
        "appHorizRef", p.h_ref, "appHorizSide", p.h_side, "appHorizDist", p.h_dist, "appVertRef",
        p.v_ref, "appVertSide", p.v_side, "appVertDist", p.v_dist, nullptr);
    kt::xt_drain();
    EXPECT_EQ(w->core.x, p.x);
    EXPECT_EQ(w->core.y, p.y);
    // The widget record only holds what the toolkit believes. Asking the server as well shows that
    // the window itself was moved to the same place.
    XWindowAttributes at;
    XGetWindowAttributes(XtDisplay(w), XtWindow(w), &at);
    EXPECT_EQ(at.x, p.x);
    EXPECT_EQ(at.y, p.y);
    XtDestroyWidget(w);
  }
}

TEST(RealEstMngr, OwnConstraintsOverrideApplicationOnes) {
  kt::RemScope rem;
  // Each constraint is overridden separately. The plain horizDist 60 replaces the app value 30,
  // and the vertical distance has only its app value, so 40 stands. No side is given, so the
  // child's left edge goes to 1270 - 60 and the width is not subtracted.
  Widget w = XtVaCreateManagedWidget("panel", facetWidgetClass, toplevel, XtNwidth, 100,
                                     XtNheight, 50, "appHorizDist", 30, "horizDist", 60,
                                     "horizRef", RemRight, "appVertDist", 40, nullptr);
  EXPECT_EQ(w->core.x, 1270 - 60);
  EXPECT_EQ(w->core.y, 40);
}

// The start-up's title: its arguments say 550 from the left, the resource
// lines (without the "app" prefix) say 10 from the right.
TEST(RealEstMngr, ResourceLinesOverrideStartupArguments) {
  kt::RemScope rem;
  Widget title = XtVaCreateManagedWidget(
      "title", facTitleWidgetClass, toplevel, "appHorizRef", RemLeft, "appHorizSide", RemLeft,
      "appHorizDist", 550, "appVertRef", RemTop, "appVertSide", RemTop, "appVertDist", 10,
      nullptr);
  EXPECT_GT(title->core.width, 0);
  EXPECT_EQ(title->core.x, 1270 - 10 - (int)title->core.width);
  EXPECT_EQ(title->core.y, 10);

  // Here the two sources mix: the arguments ask for 150 from the top but 250 is expected, while
  // the horizontal distance of 50 from the right stays as the arguments gave it.
  Widget view = XtVaCreateManagedWidget(
      "viewSpec", facViewWidgetClass, toplevel, "appHorizRef", RemRight, "appHorizSide",
      RemRight, "appHorizDist", 50, "appVertRef", RemTop, "appVertSide", RemTop, "appVertDist",
      150, nullptr);
  EXPECT_EQ(view->core.x, 1270 - 50 - (int)view->core.width);
  EXPECT_EQ(view->core.y, 250);

  // No placement arguments are passed. A large window without any constraint would start at y 250,
  // as the cascade test below shows, so 280 has to come from the resource lines for this widget
  // name.
  Widget mw = XtVaCreateManagedWidget("modelingWindow", facTdgWidgetClass, toplevel, "type", 12,
                                      nullptr);
  EXPECT_EQ(mw->core.x, 10);
  EXPECT_EQ(mw->core.y, 280);
}

TEST(RealEstMngr, ConvertsEdgeNamesInAnyCase) {
  kt::RemScope rem;
  // An unknown name is not an error: "left" and the empty string convert with success to RemNone.
  // The 30-character text is the one row where the conversion itself must fail.
  struct {
    const char* text;
    bool ok;
    RemEdge edge;
  } table[] = {
      {"RemLeft", true, RemLeft},        {"remright", true, RemRight},
      {"REMTOP", true, RemTop},          {"rEmBoTtOm", true, RemBottom},
      {"left", true, RemNone},           {"", true, RemNone},
      {"RemLeftRemLeftRemLeftRemLeftRe", false, RemNone},  // 30 characters
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.text);
    XrmValue from, to;
    // The start value 77 makes sure that a converter reporting success without storing anything is
    // noticed, above all in the rows that expect RemNone.
    RemEdge edge = (RemEdge)77;
    from.addr = (XPointer)t.text;
    // String resources are passed to Xt converters with their terminating null counted in the
    // size.
    from.size = (unsigned)std::string(t.text).size() + 1;
    to.addr = (XPointer)&edge;
    to.size = sizeof(edge);
    Boolean ok = XtConvertAndStore(toplevel, XtRString, &from, XtRRemEdge, &to);
    EXPECT_EQ(ok != 0, t.ok);
    // After a failed conversion the contents of edge are not checked, only the returned status.
    if (t.ok) {
      EXPECT_EQ(edge, t.edge);
    }
  }
}

// Large windows cascade from (10, 250); one whose cascade place would
// cover a window in use takes the first free place right of or below the
// windows there, and cascades on when there is none.
TEST(RealEstMngr, CascadesLargeWindowsWithoutConstraints) {
  kt::RemScope rem;
  Widget a = XtVaCreateManagedWidget("graphics", facTdgWidgetClass, toplevel, "type", 12, nullptr);
  EXPECT_EQ(a->core.x, 10);
  EXPECT_EQ(a->core.y, 250);
  // These two conditions leave the second window one way to go. Side by side needs 1220 of the
  // 1270 width, which fits; one below the other needs 1460 of the 984 height, which does not.
  // Without them the expected positions would not follow.
  ASSERT_GE(int(toplevel->core.width), 10 + 600 + 10 + 600);
  ASSERT_LT(int(toplevel->core.height), 250 + 600 + 10 + 600);
  Widget b = XtVaCreateManagedWidget("graphics", facTdgWidgetClass, toplevel, "type", 12, nullptr);
  EXPECT_EQ(b->core.x, 10 + 600 + 2 * int(a->core.border_width) + 10);
  EXPECT_EQ(b->core.y, 250);
  // With no free place left, the third window overlaps the others and takes the next cascade step,
  // 40 further right and 40 further down: 10 + 40 = 50 and 250 + 40 = 290.
  Widget c = XtVaCreateManagedWidget("graphics", facTdgWidgetClass, toplevel, "type", 12, nullptr);
  EXPECT_EQ(c->core.x, 50);
  EXPECT_EQ(c->core.y, 290);
}

// Passes no constraints on purpose, so that the manager has to find the place by its packing rule
// for menus. The string array must end with a null pointer.
Widget MakeMenu(const char** strings) {
  return XtVaCreateManagedWidget("menu", facMenuWidgetClass, toplevel, "type", RemTypeMenu,
                                 "facMenuStrings", strings, nullptr);
}

TEST(RealEstMngr, PacksMenusIntoRowsAndReusesFreedColumns) {
  kt::RemScope rem;
  const char* strings[] = {"Read Geometry File", "end", nullptr};
  Widget first = MakeMenu(strings);
  Widget second = MakeMenu(strings);
  EXPECT_EQ(first->core.x, 10);
  EXPECT_EQ(first->core.y, 10);
  EXPECT_EQ(second->core.x, 10 + first->core.width + 10);
  EXPECT_EQ(second->core.y, 10);
  // The column has to be free as soon as the destroy call returns, because no events are processed
  // before the third menu is made. That menu has the same strings, so it fits the gap exactly.
  XtDestroyWidget(first);
  Widget third = MakeMenu(strings);
  EXPECT_EQ(third->core.x, 10);
  EXPECT_EQ(third->core.y, 10);
}

// A menu that would reach over a window in use (a large window here) is
// packed right of it; the room left of that window stays free for a menu
// that fits there.
TEST(RealEstMngr, MenusLeaveWindowsInUseVisible) {
  kt::RemScope rem;
  Widget a = XtVaCreateManagedWidget("graphics", facTdgWidgetClass, toplevel, "type", 12, nullptr);
  ASSERT_EQ(a->core.y, 250);
  std::vector<std::string> labels(14, "Subdivide Regions");
  std::vector<const char*> tall;
  // The pointers lead into the strings of labels, so that vector must not be changed or go away
  // while the menu is being made from them.
  for (const std::string& l : labels) tall.push_back(l.c_str());
  tall.push_back(nullptr);
  Widget long_menu = MakeMenu(tall.data());
  // The menu must reach below y 250, where the large window starts. A shorter one would fit above
  // that window at x 10, and the test would prove nothing.
  ASSERT_GT(10 + int(long_menu->core.height), 250);
  EXPECT_EQ(long_menu->core.x, 10 + 600 + 2 * int(a->core.border_width) + 10);
  EXPECT_EQ(long_menu->core.y, 10);
  const char* strings[] = {"Read Geometry File", "end", nullptr};
  Widget short_menu = MakeMenu(strings);
  EXPECT_EQ(short_menu->core.x, 10);
  EXPECT_EQ(short_menu->core.y, 10);
}

TEST(RealEstMngr, FullRowStartsANewRowBelow) {
  kt::RemScope rem;
  std::string label(60, 'W');
  const char* strings[] = {label.c_str(), nullptr};
  Widget first = MakeMenu(strings);
  int w = first->core.width, h = first->core.height;
  // A width above 100 allows at most 11 menus in a row, since 1260 / 111 is 11, so the limit of 30
  // in the loop is reached only if the manager never starts a new row.
  ASSERT_GT(w, 100);
  Widget menu = first;
  int i = 0;
  // On leaving the loop, i is the number of menus in the first row and menu is the one that
  // wrapped. With w = 400, menus stand at 10, 420 and 830, and the fourth wraps with i = 3.
  while (menu->core.y == 10 && i < 30) {
    EXPECT_EQ(menu->core.x, 10 + i * (w + 10));
    menu = MakeMenu(strings);
    ++i;
  }
  EXPECT_EQ(menu->core.x, 10);
  EXPECT_EQ(menu->core.y, 10 + h + 10);
  EXPECT_LE(10 + i * (w + 10), 1270);  // the row held every menu that fitted
}

TEST(RealEstMngr, ResizeKeepsRightAndBottomAnchors) {
  kt::RemScope rem;
  Widget right = XtVaCreateManagedWidget("panel", facetWidgetClass, toplevel, XtNwidth, 100,
                                         XtNheight, 50, "appHorizRef", RemRight, "appHorizSide",
                                         RemRight, "appHorizDist", 10, "appVertRef", RemBottom,
                                         "appVertSide", RemTop, "appVertDist", 100, nullptr);
  Widget left = XtVaCreateManagedWidget("panel", facetWidgetClass, toplevel, XtNwidth, 100,
                                        XtNheight, 50, "appHorizDist", 20, "appVertDist", 30,
                                        nullptr);
  // XtResizeWidget calls the manager's resize procedure directly, so the children are expected in
  // place without draining events. The right panel moves to 1000 - 10 - 100 = 890 and 800 - 100 =
  // 700, and the one measured from left and top stays.
  XtResizeWidget(toplevel, 1000, 800, 0);
  EXPECT_EQ(right->core.x, 1000 - 10 - 100);
  EXPECT_EQ(right->core.y, 800 - 100);
  EXPECT_EQ(left->core.x, 20);
  EXPECT_EQ(left->core.y, 30);
}

TEST(RealEstMngr, ChangedConstraintsMoveTheChild) {
  kt::RemScope rem;
  Widget w = XtVaCreateManagedWidget("panel", facetWidgetClass, toplevel, XtNwidth, 100,
                                     XtNheight, 50, "appHorizDist", 20, "appVertDist", 30,
                                     nullptr);
  // Only the horizontal constraints change. The new ones override the app distance 20 and give
  // 1270 - 5 - 100 = 1165, while y keeps the 30 from the app constraint.
  XtVaSetValues(w, "horizRef", RemRight, "horizSide", RemRight, "horizDist", 5, nullptr);
  kt::xt_drain();
  EXPECT_EQ(w->core.x, 1270 - 5 - 100);
  EXPECT_EQ(w->core.y, 30);
}

TEST(RealEstMngr, PopupChildOfNearestManager) {
  kt::RemScope rem;
  const char* strings[] = {"a", nullptr};
  Widget menu = MakeMenu(strings);
  // The popup is asked for from a button inside the menu, yet its parent must be the manager above
  // that button. Starting from the manager itself, as below, gives null.
  Widget pop = FacRemCreatePopupChild(XtFacMenuGetButton(menu, 0), "select", facMenuWidgetClass,
                                      nullptr, 0);
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(XtParent(pop), toplevel);
  EXPECT_EQ(FacRemCreatePopupChild(toplevel, "none", facMenuWidgetClass, nullptr, 0), nullptr);
}

}  // namespace

namespace {

// Keeps the messages of all widgets in one list, in order of arrival, so that the test can check
// who was told first.
std::vector<std::pair<Widget, int>> selection_msgs;
void RecordSelection(Widget w, XtPointer, XEvent* ev, Boolean*) {
  if (ev->type == ClientMessage) selection_msgs.push_back({w, ev->xclient.data.b[0]});
}

Widget Selectable(const char* name, int x) {
  Widget w = XtVaCreateWidget(name, facetWidgetClass, toplevel, XtNwidth, 50, XtNheight, 50,
                              "type", RemTypeSelectable | RemTypeLarge, "appHorizDist", x,
                              "appVertDist", 30, nullptr);
  // Client messages cannot be chosen by an event mask, so the handler is registered as
  // nonmaskable. It is added before the widget is managed, because managing may already lead to a
  // selection message.
  XtAddEventHandler(w, NoEventMask, True, RecordSelection, nullptr);
  XtManageChild(w);
  return w;
}

TEST(RealEstMngr, SelectionByClientMessages) {
  kt::RemScope rem;
  selection_msgs.clear();
  Widget a = Selectable("a", 20);
  // Selected before it had a window: told at its first exposure.
  ASSERT_TRUE(kt::xt_wait_for([] { return selection_msgs.size() == 1; }));
  EXPECT_EQ(selection_msgs[0], std::make_pair(a, 2));
  Widget b = Selectable("b", 120);
  // A newly managed selectable child takes the selection over. The old holder is told first with
  // 1, then the new one with 2, and the grab below follows the same order.
  ASSERT_TRUE(kt::xt_wait_for([] { return selection_msgs.size() == 3; }));
  EXPECT_EQ(selection_msgs[1], std::make_pair(a, 1));
  EXPECT_EQ(selection_msgs[2], std::make_pair(b, 2));

  EXPECT_EQ(FacRemGrabSelect(a), 1);
  ASSERT_TRUE(kt::xt_wait_for([] { return selection_msgs.size() == 5; }));
  EXPECT_EQ(selection_msgs[3], std::make_pair(b, 1));
  EXPECT_EQ(selection_msgs[4], std::make_pair(a, 2));
  EXPECT_EQ(FacRemGrabSelect(toplevel), 0);

  // Deleting the selected child selects the last viewable selectable one.
  ASSERT_TRUE(kt::wait_viewable(b));
  // Cleared only after b is viewable, so that no earlier message to b can be mistaken for the one
  // caused by the deletion.
  selection_msgs.clear();
  XtDestroyWidget(a);
  ASSERT_TRUE(kt::xt_wait_for([] { return selection_msgs.size() >= 1; }));
  // The number of messages is left open here; only the last one has to name b as selected, and the
  // manager's own record must agree.
  EXPECT_EQ(selection_msgs.back(), std::make_pair(b, 2));
  EXPECT_EQ(((RealEstMngrWidget)toplevel)->rem.selected_widget, b);
}

}  // namespace
