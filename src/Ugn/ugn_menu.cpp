// Menu pages and the interrupt menu of a running command.
#include <X11/StringDefs.h>

#include "Ugn/ugn.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacMenu.h"
#include "Xtk/RealEstMngr.h"

namespace {

// Connects menu widgets to the callbacks of the running command. Each set-up hook allocates a
// record, returns it through the caller's void** and registers it as the widget's client data, so
// a press leads from the widget to the record and on to the command's function. The matching
// destroy hook takes the same void**, removes widget and record and nulls the pointer. In a batch
// run the hooks return at once and leave the pointer untouched.
const char* int_str[] = {"Rubout", "Quit", "Help", nullptr};

void MenuClsterCallback(Widget, XtPointer client, XtPointer call) {
  MenuClsterData* d = (MenuClsterData*)client;
  XtFacMenuData* m = (XtFacMenuData*)call;
  d->callback(m->men_but, d->data, m->pop_but);
}

// The cases follow the order of int_str: 0 Rubout, 1 Quit, 2 Help.
void IntrptCallback(Widget, XtPointer client, XtPointer call) {
  IntrptStuff* s = (IntrptStuff*)client;
  switch (((XtFacMenuData*)call)->men_but) {
    case 0: s->rubout_func(s->client_data); break;
    case 1: s->quit_func(s->client_data); break;
    case 2: s->help_func(s->client_data); break;
    default: break;
  }
}

}  // namespace

// With build 0 it only passes new selectable flags to the existing menu, and does nothing if there
// is none; otherwise it allocates a record and creates the menu.
void MenuRealize(char** strings, unsigned char* avail, void** realize_data,
                 UikOptCallback action_routine, void* data, int sub_opt_flag,
                 const char* const* const* sub_opt_list, int build) {
  if (batch_run || !realize_data) return;
  if (!build) {
    MenuClsterData* d = (MenuClsterData*)*realize_data;
    if (d && d->widget) XtVaSetValues(d->widget, "facMenuSelectable", avail, nullptr);
    return;
  }
  MenuClsterData* d = (MenuClsterData*)utl_malloc(sizeof(MenuClsterData));
  *realize_data = d;
  d->callback = action_routine;
  d->data = data;
  Arg a[4];
  // Counts the arguments really set: 3, or 4 when sub_opt_flag is exactly 1, which fills the
  // array.
  Cardinal n = 0;
  XtSetArg(a[n], (String) "type", RemTypeMenu);
  ++n;
  XtSetArg(a[n], (String) "facMenuStrings", strings);
  ++n;
  XtSetArg(a[n], (String) "facMenuSelectable", avail);
  ++n;
  if (sub_opt_flag == 1) {
    XtSetArg(a[n], (String) "facMenuButPopups", sub_opt_list);
    ++n;
  }
  d->widget = XtCreateManagedWidget("menu", facMenuWidgetClass, toplevel, a, n);
  XtAddCallback(d->widget, XtNcallback, MenuClsterCallback, d);
}

// A second call finds the null left by the first and returns.
void MenuDestroy(void** realize_data) {
  if (batch_run || !realize_data || !*realize_data) return;
  MenuClsterData* d = (MenuClsterData*)*realize_data;
  if (d->widget) XtDestroyWidget(d->widget);
  utl_free(d);
  *realize_data = nullptr;
}

// Stores the functions and client data before the callback is added, since IntrptCallback reads
// them from the record.
void SetupIntrpts(UikIntrptCallback rubout_func, UikIntrptCallback quit_func,
                  UikIntrptCallback help_func, void* client_data, void** intrpt_data) {
  if (batch_run || !intrpt_data) return;
  IntrptStuff* s = (IntrptStuff*)utl_malloc(sizeof(IntrptStuff));
  *intrpt_data = s;
  s->rubout_func = rubout_func;
  s->quit_func = quit_func;
  s->help_func = help_func;
  s->client_data = client_data;
  s->intrpt_menu = XtVaCreateManagedWidget(
      "commandInterupt", facMenuWidgetClass, toplevel, "facMenuStrings", int_str,
      "appHorizRef", RemRight, "appHorizSide", RemLeft, "appHorizDist", 424, "appVertRef",
      RemBottom, "appVertSide", RemTop, "appVertDist", 100, nullptr);
  XtAddCallback(s->intrpt_menu, XtNcallback, IntrptCallback, s);
}

void CancelIntrpts(void** intrpt_data) {
  if (batch_run || !intrpt_data || !*intrpt_data) return;
  IntrptStuff* s = (IntrptStuff*)*intrpt_data;
  if (s->intrpt_menu) XtDestroyWidget(s->intrpt_menu);
  // The record can go only with its menu, whose callback holds its address.
  utl_free(s);
  *intrpt_data = nullptr;
}
