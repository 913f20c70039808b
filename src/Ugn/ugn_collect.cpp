// Collector buttons, command lists and the blocking selectors.
#include "Ugn/ugn_collect.h"

#include <X11/StringDefs.h>

#include <vector>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacFrame.h"
#include "Xtk/FacList.h"
#include "Xtk/FacMenu.h"
#include "Xtk/FacScrollbox.h"
#include "Xtk/RealEstMngr.h"

namespace {

// The menu labels are null-terminated string lists.
const char* fin_str[] = {"   Finish   ", nullptr};
const char* selectall_str[] = {"Select All", nullptr};
const char* unselect_str[] = {" UnSelect", nullptr};

// Guards each setup, cancel and blocking call. In a batch run setups leave the caller's word
// untouched, and cancels return before reading it.
bool Shown() { return !batch_run && toplevel; }

// A one-button menu on toplevel at a column 354 pixels left of the right
// edge, its top the given distance above the bottom.
Widget FixedButton(const char* name, const char** label, int above_bottom) {
  // The callers pass 100, 73 and 46, which stacks Finish, UnSelect and Select All in one column,
  // 27 pixels apart.
  return XtVaCreateManagedWidget(name, facMenuWidgetClass, toplevel, "facMenuStrings", label,
                                 "appHorizRef", RemRight, "appHorizSide", RemLeft,
                                 "appHorizDist", 354, "appVertRef", RemBottom, "appVertSide",
                                 RemTop, "appVertDist", above_bottom, nullptr);
}

// Placement from the signs of a position.
std::vector<Arg> Placement(int Nx, int Ny) {
  // The sign picks the edge and the magnitude the distance: Nx = -50 puts the left side 50 pixels
  // from the right edge, and 0 counts from the left. Callers append their own arguments to these
  // six.
  std::vector<Arg> a(6);
  XtSetArg(a[0], (String) "appHorizRef", Nx >= 0 ? RemLeft : RemRight);
  XtSetArg(a[1], (String) "appHorizSide", RemLeft);
  XtSetArg(a[2], (String) "appHorizDist", Nx >= 0 ? Nx : -Nx);
  XtSetArg(a[3], (String) "appVertRef", Ny >= 0 ? RemTop : RemBottom);
  XtSetArg(a[4], (String) "appVertSide", RemTop);
  XtSetArg(a[5], (String) "appVertDist", Ny >= 0 ? Ny : -Ny);
  return a;
}

// The client data is the record itself, so it must outlive the widget. A null action makes the
// press do nothing; the two callbacks below work alike.
void FinishCallback(Widget, XtPointer client, XtPointer) {
  FinishStuff* s = (FinishStuff*)client;
  if (s->finish_func) s->finish_func(s->client_data);
}
void SelectAllCallback(Widget, XtPointer client, XtPointer) {
  SelectAllStuff* s = (SelectAllStuff*)client;
  if (s->selectall_func) s->selectall_func(s->client_data);
}
void UnSelectCallback(Widget, XtPointer client, XtPointer) {
  UnSelectStuff* s = (UnSelectStuff*)client;
  if (s->unselect_func) s->unselect_func(s->client_data);
}
// The general button finds its record through the caller's word at press
// time.
void ButtonCallback(Widget, XtPointer client, XtPointer) {
  // Client data is the address of the caller's word, not the record, so the word must stay in
  // place as long as the button exists.
  ButtonStuff* s = *(ButtonStuff**)client;
  if (s && s->call_back) s->call_back(s->call_data);
}

// Both variables carry the answer from ListBoxCallback to the loop in BlockingScrollList. There is
// one pair for the program, so two such lists cannot wait independently.
int list_pos = -1;
int valid = 0;

void ListBoxCallback(Widget, XtPointer, XtPointer call) {
  FacScrollboxCallbackRec* r = (FacScrollboxCallbackRec*)call;
  // Without both a position and an item the answer is -1, which the caller reads as no choice.
  list_pos = r->list_position >= 0 && r->list_item ? r->list_position : -1;
  // Set last, after the position, because it ends the wait.
  valid = 1;
}

}  // namespace

void SetupButton(int Nx, int Ny, const char* label, UgnActionFunc call_back, void** button_data,
                 void* call_data) {
  if (!Shown() || !button_data) return;
  ButtonStuff* s = (ButtonStuff*)utl_malloc(sizeof(ButtonStuff));
  *button_data = s;
  s->Nx = Nx;
  s->Ny = Ny;
  s->call_back = call_back;
  s->call_data = call_data;
  const char* strings[] = {label ? label : "", nullptr};
  std::vector<Arg> a = Placement(Nx, Ny);
  Arg m;
  XtSetArg(m, (String) "facMenuStrings", strings);
  a.push_back(m);
  s->box = XtCreateManagedWidget("Button", facMenuWidgetClass, toplevel, a.data(),
                                 (Cardinal)a.size());
  // Passes the address of the word, as ButtonCallback expects, unlike the other setups, which pass
  // the record.
  XtAddCallback(s->box, XtNcallback, ButtonCallback, (XtPointer)button_data);
}

void CancelButton(void** button_data) {
  if (!Shown() || !button_data || !*button_data) return;
  ButtonStuff* s = (ButtonStuff*)*button_data;
  // The widget goes before the record its callback reads. The word keeps its old value, so each
  // setup takes one cancel.
  XtDestroyWidget(s->box);
  utl_free(s);
}

void SetupFinish(UgnActionFunc f, void* client_data, void** finish_data) {
  if (!Shown() || !finish_data) return;
  FinishStuff* s = (FinishStuff*)utl_malloc(sizeof(FinishStuff));
  *finish_data = s;
  // The record is filled before the callback that reads it is added.
  s->finish_func = f;
  s->client_data = client_data;
  s->finish_menu = FixedButton("commandFinish", fin_str, 100);
  XtAddCallback(s->finish_menu, XtNcallback, FinishCallback, s);
}

void CancelFinish(void** finish_data) {
  if (!Shown() || !finish_data || !*finish_data) return;
  FinishStuff* s = (FinishStuff*)*finish_data;
  XtDestroyWidget(s->finish_menu);
  utl_free(s);
}

void SetupSelectAll(UgnActionFunc f, void* client_data, void** selectall_data) {
  if (!Shown() || !selectall_data) return;
  SelectAllStuff* s = (SelectAllStuff*)utl_malloc(sizeof(SelectAllStuff));
  *selectall_data = s;
  s->selectall_func = f;
  s->client_data = client_data;
  s->selectall_menu = FixedButton("commandSelectAll", selectall_str, 46);
  XtAddCallback(s->selectall_menu, XtNcallback, SelectAllCallback, s);
}

void CancelSelectAll(void** selectall_data) {
  if (!Shown() || !selectall_data || !*selectall_data) return;
  SelectAllStuff* s = (SelectAllStuff*)*selectall_data;
  XtDestroyWidget(s->selectall_menu);
  utl_free(s);
}

void SetupUnSelect(UgnActionFunc f, void* client_data, void** unselect_data) {
  if (!Shown() || !unselect_data) return;
  UnSelectStuff* s = (UnSelectStuff*)utl_malloc(sizeof(UnSelectStuff));
  *unselect_data = s;
  s->unselect_func = f;
  s->client_data = client_data;
  s->unselect_menu = FixedButton("commandUnSelect", unselect_str, 73);
  XtAddCallback(s->unselect_menu, XtNcallback, UnSelectCallback, s);
}

void CancelUnSelect(void** unselect_data) {
  if (!Shown() || !unselect_data || !*unselect_data) return;
  UnSelectStuff* s = (UnSelectStuff*)*unselect_data;
  XtDestroyWidget(s->unselect_menu);
  utl_free(s);
}

void SetupList(int Nx, int Ny, const char* title, const char* const* items, void** list_data) {
  if (!Shown() || !list_data) return;
  ListStuff* s = (ListStuff*)utl_malloc(sizeof(ListStuff));
  *list_data = s;
  s->Nx = Nx;
  s->Ny = Ny;
  // The copy lets ModifyList pass the title again after the caller's string is gone.
  s->title = FacStrDup(title);
  std::vector<Arg> a = Placement(Nx, Ny);
  Arg m[2];
  XtSetArg(m[0], (String) "facListHead", s->title);
  XtSetArg(m[1], (String) "facList", items);
  a.push_back(m[0]);
  a.push_back(m[1]);
  s->list_box = XtCreateManagedWidget("list", facListWidgetClass, toplevel, a.data(),
                                      (Cardinal)a.size());
}

// Changes the items of the existing widget in place, with the stored position and title sent
// along, so no new record or widget is needed.
void ModifyList(const char* const* items, void** list_data) {
  if (!Shown() || !list_data || !*list_data) return;
  ListStuff* s = (ListStuff*)*list_data;
  XtVaSetValues(s->list_box, XtNx, s->Nx, XtNy, s->Ny, "facListHead", s->title, "facList",
                items, nullptr);
}

void CancelList(void** list_data) {
  if (!Shown() || !list_data || !*list_data) return;
  ListStuff* s = (ListStuff*)*list_data;
  XtDestroyWidget(s->list_box);
  // The copy is freed after the widget that was given it; a null title is skipped.
  if (s->title) utl_free(s->title);
  utl_free(s);
}

int BlockingSelector(const char* const* options) {
  if (!Shown()) return -1;
  Window root, child;
  int rx, ry, x = 0, y = 0;
  unsigned mask;
  // The pointer position is taken relative to the toplevel window. An unrealized toplevel has no
  // window to ask about, so the selector then opens at 0, 0.
  if (XtIsRealized(toplevel))
    XQueryPointer(XtDisplay(toplevel), XtWindow(toplevel), &root, &child, &rx, &ry, &x, &y,
                  &mask);
  Widget sel = XtVaCreateManagedWidget("select", facSelectorWidgetClass, toplevel, XtNx, x, XtNy,
                                       y, "facList", options, nullptr);
  return XtBlockingSelector(sel);
}

// Runs its own event loop until ListBoxCallback reports, then removes the list and returns the
// stored position. Other callbacks can run meanwhile, since the loop dispatches the application's
// events.
int BlockingScrollList(const char* const* options) {
  if (!Shown()) return -1;
  // Created unmanaged, so the list is inside before the frame is laid out and shown.
  Widget frame =
      XtVaCreateWidget("frame", facFrameWidgetClass, toplevel, XtNx, 300, XtNy, 250, nullptr);
  FacListSelect(frame, ListBoxCallback, nullptr, options);
  XtManageChild(frame);
  // Reset before waiting; the 1 left by an earlier list would end the loop at once.
  valid = 0;
  // The exclusive grab keeps mouse and key input from widgets outside the frame while the list
  // waits.
  XtAddGrab(frame, True, False);
  XtAppContext app = XtWidgetToApplicationContext(frame);
  while (!valid) {
    XEvent ev;
    XtAppNextEvent(app, &ev);
    XtDispatchEvent(&ev);
  }
  XtRemoveGrab(frame);
  if (XtIsRealized(frame)) XtUnmapWidget(frame);
  // The sync makes the server carry out the unmapping and deliver the resulting expose events. The
  // loop below handles them, so the uncovered windows are redrawn before the command continues.
  XSync(XtDisplay(frame), False);
  while (XtAppPending(app) & XtIMXEvent) XtAppProcessEvent(app, XtIMXEvent);
  XtDestroyWidget(frame);
  return list_pos;
}
