// The selector and collection panels.
#include <cstddef>
#include <cstdio>
#include <initializer_list>

#include <X11/StringDefs.h>

#include "Dgb/dgb_items.h"
#include "Ugn/ugn_collect.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacDialog.h"
#include "Xtk/FacFrame.h"
#include "Xtk/RealEstMngr.h"
#include "qem/Dgb/qemdgb.h"

namespace {

// Keeps the selector panel, which chooses what picking and display act on, and the small list that
// shows the size of the current collection. A query first copies the whole panel into one shared
// record and then answers from it; while no panel exists the record comes from first_state
// instead. The panel is made once, hidden, and shown by a separate call. The collection texts are
// built before the list is put up or changed, in one of two buffers used in turn.
enum { SELECT_ITEM = 1, DISPLAY_ITEM = 3, SOLID_ITEM = 4, PICK_ITEM = 5 };

// The record the panel loads and reads; the group toggle of SELECT: is the
// fourth (bit 8) in the panel and 16 to the callers.
SelectorDialog selector = {};
// Sums of toggle bits: 15 is 1 + 2 + 4 + 8, all four choices of the select box, and 31 adds 16 for
// the fifth display choice. It is not constant, since SetDisplayDgbValue stores here while there
// is no panel.
SelectorDialog first_state = {15, 31, 0, 0};
// The frame and the dialog inside it are set together and cleared together, so a test of either
// one tells whether the panel exists.
Widget select_frame = nullptr;
Widget select_dialog = nullptr;

const char* select_list[] = {"Points", "Curves", "Surfaces", "Groups", nullptr};
const char* display_list[] = {"Points", "Curves", "Surfaces", "Normals", "Groups", nullptr};
const char* solid_list[] = {"Wireframe", "Solid", nullptr};
const char* pick_list[] = {"Whole", "Centroid", nullptr};
Arg select_args[] = {{(String) "facToggleType", 1}, {(String) "facOrientation", FacVertical},
                     {(String) "facList", (XtArgVal)select_list}, {(String) "facFacetWidth", 0}};
Arg display_args[] = {{(String) "facToggleType", 1}, {(String) "facOrientation", FacVertical},
                      {(String) "facList", (XtArgVal)display_list}, {(String) "facFacetWidth", 0}};
Arg solid_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", FacHorizontal},
                    {(String) "facList", (XtArgVal)solid_list}, {(String) "facFacetWidth", 0}};
Arg pick_args[] = {{(String) "facToggleType", 0}, {(String) "facOrientation", FacHorizontal},
                   {(String) "facList", (XtArgVal)pick_list}, {(String) "facFacetWidth", 0}};
// The boxes take their defaults by address, so these have to be variables. Wireframe and whole
// share zero.
int all_select = 15, all_display = 31, zero = 0;

// The positions in this table, counted from 0, are the numbers in the enum above and those callers
// pass to SelectDgbItem. Inserting a row shifts them all.
const FacDialogItem select_items[] = {
    {1, 1, 1, 1, "SELECT:", &facLabelWidgetClass, 0, nullptr, nullptr, 0},
    {1, 2, 1, 5, "", &facTogBoxWidgetClass, offsetof(SelectorDialog, select), &all_select,
     select_args, 4},
    {2, 1, 1, 1, "DISPLAY:", &facLabelWidgetClass, 0, nullptr, nullptr, 0},
    {2, 2, 1, 5, "", &facTogBoxWidgetClass, offsetof(SelectorDialog, display), &all_display,
     display_args, 4},
    {1, 7, 2, 1, "", &facTogBoxWidgetClass, offsetof(SelectorDialog, solid), &zero, solid_args, 4},
    {1, 8, 2, 1, "", &facTogBoxWidgetClass, offsetof(SelectorDialog, pick), &zero, pick_args, 4},
};

// Reads the whole panel into the record (the first state without a panel).
void read_panel() {
  // The record is refreshed as a whole, so a caller may change one member and write the rest back
  // as the user left it.
  if (select_dialog)
    FacDialogGetValues(select_dialog, &selector);
  else
    selector = first_state;
}

// Collection panel.
// Two banks, used in turn, so that the list widget always gets a new list.
char texts[2][4][81];
// Each list ends with a null pointer, and its entries stay fixed while the characters behind them
// are rewritten.
const char* text_list[2][5] = {{texts[0][0], texts[0][1], texts[0][2], texts[0][3], nullptr},
                               {texts[1][0], texts[1][1], texts[1][2], texts[1][3], nullptr}};
int bank = 0;
// Null until the list has been set up. Both list calls receive its address.
void* list_data = nullptr;

}  // namespace

Widget MakeSelectDgb(XtCallbackProc display_cb, XtPointer display_data,
                     XtCallbackProc wireframe_cb, XtPointer wireframe_data) {
  if (select_frame) return select_frame;
  // Nothing is remembered on this path, so a later call, once the toplevel is realized, can still
  // make the panel.
  if (!toplevel || !XtIsRealized(toplevel)) return nullptr;
  selector = {};
  // Created without being managed, so the panel stays out of sight until ShowSelectDgb manages it.
  select_frame = XtVaCreateWidget("", facFrameWidgetClass, toplevel, "appHorizRef", RemRight,
                                  "appHorizSide", RemRight, "appHorizDist", 175, "appVertRef",
                                  RemTop, "appVertSide", RemTop, "appVertDist", 125, nullptr);
  // Managed at once inside the unmanaged frame, so that showing the frame shows the dialog too.
  select_dialog = XtVaCreateManagedWidget(
      "select", facDialogWidgetClass, select_frame, "facDialogItems", select_items,
      "facDialogNumItems", (int)XtNumber(select_items), "facSpace", 1, "facMargin", 10, nullptr);
  // The panel is not a dialog that ends: it has no buttons.
  for (const char* name : {"Accept", "Cancel"})
    if (Widget b = XtNameToWidget(select_dialog, name)) XtUnmanageChild(b);
  if (display_cb)
    XtAddCallback(FacDialogGetItemWidget(select_dialog, DISPLAY_ITEM), XtNcallback, display_cb,
                  display_data);
  if (wireframe_cb)
    XtAddCallback(FacDialogGetItemWidget(select_dialog, SOLID_ITEM), XtNcallback, wireframe_cb,
                  wireframe_data);
  // Forgets both widgets when the frame is destroyed. Queries then fall back to first_state and
  // the next MakeSelectDgb builds a new panel; otherwise both would use dead widgets.
  XtAddCallback(select_frame, XtNdestroyCallback,
                [](Widget, XtPointer, XtPointer) { select_frame = select_dialog = nullptr; },
                nullptr);
  return select_frame;
}

void ShowSelectDgb() {
  if (select_frame) XtManageChild(select_frame);
}

Widget SelectDgbItem(int item) {
  return select_dialog ? FacDialogGetItemWidget(select_dialog, item) : nullptr;
}

int SelectDgbValue() {
  read_panel();
  // The first three bits are the same on both sides and only groups moves. A panel value of 13
  // (points, surfaces, groups) gives 5, then 5 + 16 = 21.
  int v = selector.select & 7;
  if (selector.select & 8) v |= 16;
  return v;
}

int DisplayDgbValue() {
  read_panel();
  // Needs no translation, as the display box has five choices and its groups bit is already 16.
  return selector.display;
}

int WireframeDgbValue() {
  read_panel();
  return selector.solid;
}

int PickDgbValue() {
  read_panel();
  return selector.pick;
}

void SetDisplayDgbValue(int display) {
  // Reads the panel first, because the write below sets every box; stale members would undo the
  // user's other choices.
  read_panel();
  selector.display = display;
  if (select_dialog)
    FacDialogSetValues(select_dialog, &selector);
  else
    first_state.display = display;
}

void BuildCollectorList(int points, int curves, int patches, int groups) {
  // Switches before writing, so the texts the list is showing stay intact while the new ones are
  // formed.
  bank = 1 - bank;
  // Points to whole 81-character rows, so sizeof t[0] is the row size that bounds each snprintf.
  char(*t)[81] = texts[bank];
  std::snprintf(t[0], sizeof t[0], "Points: %d", points);
  std::snprintf(t[1], sizeof t[1], "Curves: %d", curves);
  std::snprintf(t[2], sizeof t[2], "Patches: %d", patches);
  std::snprintf(t[3], sizeof t[3], "Groups: %d", groups);
}

void DisplayCollectorList() {
  // Puts up the texts built last and does nothing when the list is already there. Before the first
  // build the four texts are empty.
  if (!list_data) SetupList(-150, -150, "Current Collection:", text_list[bank], &list_data);
}

void UpdateCollectorList(int points, int curves, int patches, int groups) {
  BuildCollectorList(points, curves, patches, groups);
  // Without a list only the texts change, and a later DisplayCollectorList shows them.
  if (list_data) ModifyList(text_list[bank], &list_data);
}

const char* const* CollectorListTexts() { return text_list[bank]; }
