// Item dialogs: items in a cell-grid form, a row of buttons, values moved
// by the item's class, and the blocking loop.
#include <X11/IntrinsicP.h>
#include <X11/CompositeP.h>
#include <X11/StringDefs.h>

#include <cstring>

#include "Utl/utl_mem.h"
#include "Xtk/FacButton.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacDialog.h"
#include "Xtk/FacField.h"
#include "Xtk/FacForm.h"
#include "Xtk/FacScrollbox.h"

namespace {

// What a click needs from the client's button table, copied so that TableButton does not depend on
// that table after creation.
typedef struct {
  FacButtonProc callback;
  XtPointer client_data;
} FacButtonCopy;

typedef struct {
  int margin;
  int space;
  // The client's table on entry to Initialize, from then on the dialog's own copy, freed by
  // FreeItems.
  FacDialogItem* items;
  int num_items;
  FacButtonItem* buttons;
  int num_buttons;
  XtCallbackList callbacks;
  // Its children are the item widgets in item order; ItemWidget relies on that.
  Widget form;
  // The first button, whose height stands for the whole row.
  Widget button;
  // -1 while FacDialogBlocking waits; any other value ends its loop.
  int blocking_return;
  // Null when the dialog made its default Accept and Cancel buttons.
  FacButtonCopy* button_list;
  Widget* button_widgets;  // in table order
} FacDialogPart;

typedef struct _FacDialogRec {
  CorePart core;
  CompositePart composite;
  FacDialogPart dialog;
} FacDialogRec;
typedef FacDialogRec* FacDialogWidget;

typedef struct _FacDialogClassRec {
  CoreClassPart core_class;
  CompositeClassPart composite_class;
  struct {
    int empty;
  } dialog_class;
} FacDialogClassRec;

FacDialogPart& D(Widget w) { return ((FacDialogWidget)w)->dialog; }
// X refuses zero sizes, and a negative value would wrap in the unsigned Dimension, so both become
// 1.
Dimension Dim(int v) { return (Dimension)(v < 1 ? 1 : v); }

#define OFF(f_) XtOffsetOf(FacDialogRec, dialog.f_)
#define INT_RES(name, cls, fld, def)                                                           \
  {(String)name, (String)cls, (String)XtRInt, sizeof(int), OFF(fld), (String)XtRImmediate,     \
   (XtPointer)def}

XtResource resources[] = {
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacDialogRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacDialogRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    INT_RES("facMargin", "FacMargin", margin, 5),
    INT_RES("facSpace", "FacSpace", space, 5),
    {(String) "facDialogItems", (String) "FacDialogItems", (String)XtRPointer, sizeof(XtPointer),
     OFF(items), (String)XtRImmediate, nullptr},
    INT_RES("facDialogNumItems", "FacDialogNumItems", num_items, 0),
    {(String) "facButtonItems", (String) "FacButtonItems", (String)XtRPointer, sizeof(XtPointer),
     OFF(buttons), (String)XtRImmediate, nullptr},
    INT_RES("facButtonNumItems", "FacButtonNumItems", num_buttons, 0),
    {(String)XtNcallback, (String)XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     OFF(callbacks), (String)XtRCallback, nullptr},
};

// CopyItems cuts argument lists to this length, and MakeItems sizes its array by it plus four cell
// resources; the two must stay in step.
constexpr int kMaxItemArgs = 23;

// Copies the table and each argument list, but not what they point to: names, default values and
// pointers among the arguments must stay valid on the client's side. An empty table gives null.
FacDialogItem* CopyItems(const FacDialogItem* items, int n) {
  if (!items || n <= 0) return nullptr;
  auto* copy = (FacDialogItem*)utl_calloc((unsigned)n, sizeof(FacDialogItem));
  for (int i = 0; i < n; ++i) {
    copy[i] = items[i];
    int na = items[i].num_args;
    if (na < 0) na = 0;
    if (na > kMaxItemArgs) na = kMaxItemArgs;
    // A count without a list becomes 0, so later loops can trust num_args alone.
    copy[i].num_args = items[i].widget_args ? na : 0;
    // The structure copy brought the client's pointer along; it is cleared so that FreeItems frees
    // just the lists allocated here.
    copy[i].widget_args = nullptr;
    if (copy[i].num_args > 0) {
      copy[i].widget_args = (ArgList)utl_calloc((unsigned)na, sizeof(Arg));
      std::memcpy(copy[i].widget_args, items[i].widget_args, (size_t)na * sizeof(Arg));
    }
  }
  return copy;
}

void FreeItems(FacDialogItem* items, int n) {
  if (!items) return;
  for (int i = 0; i < n; ++i)
    if (items[i].widget_args) utl_free(items[i].widget_args);
  utl_free(items);
}

// Items hold the address of a class variable, not the class itself, so the class is read at the
// time of use.
WidgetClass ClassOf(const FacDialogItem& it) { return it.widget_class ? *it.widget_class : nullptr; }

// Loads one item from the value at addr (a value of the record's type).
void LoadValue(Widget item, const FacDialogItem& it, const void* addr) {
  WidgetClass cls = ClassOf(it);
  // The item's class decides the type behind addr: int for toggle boxes, integer fields and scroll
  // boxes, float for float fields, and a char pointer for text fields. An item of another class is
  // left as it is.
  if (cls == facTogBoxWidgetClass) FacTogBoxSet(item, *(const int*)addr);
  else if (cls == facFieldWidgetClass) FacFieldSetText(item, *(char* const*)addr);
  else if (cls == facIntFieldWidgetClass) FacIntFieldSetValue(item, *(const int*)addr);
  else if (cls == facFloatFieldWidgetClass) {
    float v = *(const float*)addr;
    FacFloatFieldSetValue(item, &v);
  } else if (cls == facScrollboxWidgetClass) FacScrollBoxSetSelected(item, *(const int*)addr);
}

// Finds an item by its place among the form's children, so nothing but items may be created in the
// form. Null for an index out of range.
Widget ItemWidget(Widget w, int i) {
  CompositeWidget f = (CompositeWidget)D(w).form;
  if (!f || i < 0 || (Cardinal)i >= f->composite.num_children) return nullptr;
  return f->composite.children[i];
}

void MakeItems(Widget w) {
  FacDialogPart& d = D(w);
  for (int i = 0; i < d.num_items; ++i) {
    const FacDialogItem& it = d.items[i];
    Arg args[kMaxItemArgs + 4];
    Cardinal n = 0;
    XtSetArg(args[n], (String) "facFormX", it.x); ++n;
    XtSetArg(args[n], (String) "facFormY", it.y); ++n;
    XtSetArg(args[n], (String) "facFormWidth", it.width); ++n;
    XtSetArg(args[n], (String) "facFormHeight", it.height); ++n;
    for (int k = 0; k < it.num_args; ++k) args[n++] = it.widget_args[k];
    XtCreateManagedWidget(it.name ? it.name : "", ClassOf(it), d.form, args, n);
  }
  // Defaults are loaded in a second pass, when all the items exist. A nested dialog is passed
  // over, since LoadValue has no value type for it.
  for (int i = 0; i < d.num_items; ++i)
    if (d.items[i].default_value && ClassOf(d.items[i]) != facDialogWidgetClass)
      LoadValue(ItemWidget(w, i), d.items[i], d.items[i].default_value);
}

// The unmanaged variant lets SetValues fill the form before it is managed, so that the dialog lays
// it out complete.
Widget MakeForm(Widget w, bool managed) {
  FacDialogPart& d = D(w);
  Arg args[2];
  XtSetArg(args[0], (String) "facMargin", d.margin);
  XtSetArg(args[1], (String) "facSpace", d.space);
  return managed ? XtCreateManagedWidget("form", facFormWidgetClass, w, args, 2)
                 : XtCreateWidget("form", facFormWidgetClass, w, args, 2);
}

// Buttons are direct children of the dialog, so the parent of b is the dialog, and client carries
// the index in the table. A click does not end a blocking loop by itself; the callback has to call
// FacDialogBlockingReturn.
void TableButton(Widget b, XtPointer client, XtPointer) {
  Widget w = XtParent(b);
  int k = (int)(long)client;
  FacDialogPart& d = D(w);
  if (d.button_list && k < d.num_buttons && d.button_list[k].callback)
    d.button_list[k].callback(b, d.button_list[k].client_data, k);
}

void DefaultButton(Widget b, XtPointer client, XtPointer) {
  Widget w = XtParent(b);
  int value = (int)(long)client;
  // The callbacks run before the answer is stored, so the button's value replaces one they set
  // through FacDialogBlockingReturn.
  if (XtHasCallbacks(w, XtNcallback) == XtCallbackHasSome)
    XtCallCallbacks(w, XtNcallback, (XtPointer)(long)value);
  D(w).blocking_return = value;
}

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacDialogPart& d = D(nw);
  // A negative count or a missing table becomes an empty dialog before anything is copied or
  // looped over.
  if (d.num_items < 0 || !d.items) d.num_items = 0;
  d.items = CopyItems(d.items, d.num_items);
  d.blocking_return = 0;
  d.button_list = nullptr;
  d.form = MakeForm(nw, true);
  if (d.buttons && d.num_buttons > 0) {
    d.button_list = (FacButtonCopy*)utl_calloc((unsigned)d.num_buttons, sizeof(FacButtonCopy));
    d.button_widgets = (Widget*)utl_calloc((unsigned)d.num_buttons, sizeof(Widget));
    for (int k = 0; k < d.num_buttons; ++k) {
      d.button_list[k].callback = d.buttons[k].callback;
      d.button_list[k].client_data = d.buttons[k].client_data;
      Widget b = XtCreateManagedWidget(d.buttons[k].name ? d.buttons[k].name : "",
                                       facButtonWidgetClass, nw, nullptr, 0);
      XtAddCallback(b, XtNcallback, TableButton, (XtPointer)(long)k);
      d.button_widgets[k] = b;
    }
  } else {
    // The default pair is counted like a client's table, so layout and sensitivity need no special
    // case. Accept answers 1 and Cancel 0.
    d.num_buttons = 2;
    d.buttons = nullptr;
    d.button_widgets = (Widget*)utl_calloc(2, sizeof(Widget));
    const char* names[] = {"Accept", "Cancel"};
    for (int k = 0; k < 2; ++k) {
      Widget b = XtCreateManagedWidget(names[k], facButtonWidgetClass, nw, nullptr, 0);
      XtAddCallback(b, XtNcallback, DefaultButton, (XtPointer)(long)(k == 0 ? 1 : 0));
      d.button_widgets[k] = b;
    }
  }
  // Both branches create at least one button, so entry 0 exists.
  d.button = d.button_widgets[0];
  MakeItems(nw);
}

// A button's own width, not the one the last layout gave it.
int NaturalWidth(Widget b) {
  XtWidgetGeometry pref = {};
  XtQueryGeometry(b, nullptr, &pref);
  // A button that states no preferred width counts with its current one.
  return (pref.request_mode & CWWidth) ? pref.width : b->core.width;
}

int ButtonHeight(Widget w) { return D(w).button ? D(w).button->core.height : 0; }

// The form takes the height above the button row, and the row starts right below it, leaving the
// margin at the bottom edge. With H = 200, buttons 25 high and a margin of 5, the form is 170 high
// and the buttons end at 195.
void DoLayout(Widget w) {
  FacDialogPart& d = D(w);
  int W = w->core.width, H = w->core.height;
  int e = d.num_buttons, bh = ButtonHeight(w);
  int fh = e > 0 ? H - (bh + d.margin) : H;
  if (d.form) XtConfigureWidget(d.form, 0, 0, Dim(W), Dim(fh), 0);
  if (e <= 0) return;
  // Divides the width into e buttons and e + 1 gaps of equal size: 500 pixels and two buttons give
  // slots of 100, with buttons at 100 and 300. This holds only if each label's natural width is
  // below the slot.
  int slot = W / (2 * e + 1);
  bool narrow = true;
  for (int k = 0; k < e; ++k)
    if (NaturalWidth(d.button_widgets[k]) >= slot) narrow = false;
  // Otherwise the buttons share the width between the margins: for W = 200, two buttons and 5 for
  // both space and margin, each is 92 wide, at 5 and 102.
  int shared = (W - (e - 1) * d.space - 2 * d.margin) / e;
  for (int k = 0; k < e; ++k) {
    int x = narrow ? (2 * k + 1) * slot : d.margin + k * (shared + d.space);
    XtConfigureWidget(d.button_widgets[k], (Position)x, (Position)fh, Dim(narrow ? slot : shared),
                      Dim(bh), 0);
  }
}

void ChangeManaged(Widget w) {
  FacDialogPart& d = D(w);
  // The dialog asks for a size only until it is realized; later changes are fitted into the size
  // it has.
  if (!XtIsRealized(w) && d.form) {
    int wb = 0, n = d.num_buttons;
    for (int k = 0; k < n; ++k) {
      int bw = NaturalWidth(d.button_widgets[k]);
      if (bw > wb) wb = bw;
    }
    int W = d.form->core.width;
    // Reserves the widest button's width for each one: three buttons of 60 with space and margin 5
    // need 200.
    int bw_all = n * wb + (n - 1) * d.space + 2 * d.margin;
    if (n > 0 && bw_all > W) W = bw_all;
    int H = d.form->core.height + (n > 0 ? d.margin + ButtonHeight(w) : 0);
    FacTakeSize(w, W, H);
  }
  // Needed even after FacTakeSize, because a size that was already right brings no resize call.
  DoLayout(w);
}

void Resize(Widget w) { DoLayout(w); }

// Pointers are compared by address and argument names by text, so equal names at different
// addresses count as a change. Differing argument counts return before either list is read, which
// also covers a count given without a list.
bool SameItems(const FacDialogItem* a, int na, const FacDialogItem* b, int nb) {
  if (na != nb) return false;
  for (int i = 0; i < na; ++i) {
    const FacDialogItem &x = a[i], &y = b[i];
    if (x.x != y.x || x.y != y.y || x.width != y.width || x.height != y.height ||
        x.name != y.name || x.widget_class != y.widget_class || x.offset != y.offset ||
        x.default_value != y.default_value || x.num_args != y.num_args)
      return false;
    for (int k = 0; k < x.num_args; ++k)
      if (std::strcmp(x.widget_args[k].name, y.widget_args[k].name) != 0 ||
          x.widget_args[k].value != y.widget_args[k].value)
        return false;
  }
  return true;
}

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacDialogPart& o = D(old);
  FacDialogPart& d = D(nw);
  if (d.items == o.items && d.num_items == o.num_items) return False;
  FacDialogItem* given = d.items;
  int n = given ? (d.num_items > 0 ? d.num_items : 0) : 0;
  // An equal table at another address keeps the existing widgets and what the user entered. The
  // dialog's own copy is put back, because the new record holds the client's pointer at this
  // point.
  if (given != o.items && SameItems(given, n, o.items, o.num_items)) {
    d.items = o.items;
    d.num_items = o.num_items;
    return False;
  }
  // The copy comes before the release, since given may be the old table itself with just the count
  // changed.
  FacDialogItem* copy = CopyItems(given, n);
  FreeItems(o.items, o.num_items);
  d.items = copy;
  d.num_items = n;
  if (d.form) XtDestroyWidget(d.form);
  d.form = MakeForm(nw, false);
  MakeItems(nw);
  XtManageChild(d.form);
  return False;
}

// Releases what the dialog allocated; the form and the buttons are its children, and Xt destroys
// them with it.
void Destroy(Widget w) {
  FacDialogPart& d = D(w);
  FreeItems(d.items, d.num_items);
  d.items = nullptr;
  if (d.button_list) utl_free(d.button_list);
  if (d.button_widgets) utl_free(d.button_widgets);
  d.button_list = nullptr;
  d.button_widgets = nullptr;
  XtRemoveAllCallbacks(w, XtNcallback);
}

// Refuses each request, because DoLayout decides the children's places. A child that goes through
// FacTakeSize before it is realized then sets its size directly.
XtGeometryResult GeometryManager(Widget, XtWidgetGeometry*, XtWidgetGeometry*) {
  return XtGeometryNo;
}

FacDialogClassRec facDialogClassRec = {
    {
        (WidgetClass)&compositeClassRec, (String) "FacDialog", sizeof(FacDialogRec), nullptr,
        nullptr, False, Initialize, nullptr, XtInheritRealize, nullptr, 0, resources,
        XtNumber(resources), NULLQUARK, True, True, True, False, Destroy, Resize, nullptr,
        SetValues, nullptr, XtInheritSetValuesAlmost, nullptr, nullptr, XtVersion, nullptr,
        nullptr, nullptr, nullptr, nullptr,
    },
    {GeometryManager, ChangeManaged, XtInheritInsertChild, XtInheritDeleteChild, nullptr},
    {0},
};

}  // namespace

WidgetClass facDialogWidgetClass = (WidgetClass)&facDialogClassRec;

// record is the client's structure, and each item's offset is the byte position of its field
// there, whose type must match the item's class as in LoadValue.
void FacDialogSetValues(Widget w, void* record) {
  FacDialogPart& d = D(w);
  for (int i = 0; i < d.num_items; ++i) {
    Widget item = ItemWidget(w, i);
    if (item) LoadValue(item, d.items[i], (char*)record + d.items[i].offset);
  }
}

void FacDialogGetValues(Widget w, void* record) {
  FacDialogPart& d = D(w);
  for (int i = 0; i < d.num_items; ++i) {
    Widget item = ItemWidget(w, i);
    if (!item) continue;
    char* at = (char*)record + d.items[i].offset;
    WidgetClass cls = ClassOf(d.items[i]);
    if (cls == facTogBoxWidgetClass) *(int*)at = FacTogBoxSelected(item);
    else if (cls == facFieldWidgetClass) *(char**)at = FacFieldGetText(item);
    else if (cls == facIntFieldWidgetClass) *(int*)at = FacIntFieldGetValue(item);
    else if (cls == facFloatFieldWidgetClass) FacFloatFieldGetValue(item, (float*)at);
    else if (cls == facScrollboxWidgetClass) {
      // The call also delivers the selected line, but just the index is stored.
      char* line = nullptr;
      FacScrollBoxGetSelected(item, (int*)at, &line);
    } else if (cls == facDialogWidgetClass) {
      // The field of a nested dialog holds a pointer to a record of its own, which is filled the
      // same way; null skips it.
      void* nested = *(void**)at;
      if (nested) FacDialogGetValues(item, nested);
    }
  }
}

// Runs its own event loop until a button or FacDialogBlockingReturn stores an answer. The dialog
// must outlive the loop, as its record is read after each dispatch.
int FacDialogBlocking(Widget w) {
  FacDialogPart& d = D(w);
  d.blocking_return = -1;
  Widget parent = XtParent(w);
  if (parent && XtIsRealized(parent)) XRaiseWindow(XtDisplay(parent), XtWindow(parent));
  // The exclusive grab keeps user input from widgets outside the dialog; it has to be removed once
  // the loop ends, or they would stay blocked.
  XtAddGrab(w, True, False);
  XtAppContext app = XtWidgetToApplicationContext(w);
  while (d.blocking_return == -1) {
    XEvent ev;
    XtAppNextEvent(app, &ev);
    XtDispatchEvent(&ev);
    FacKeepGrabAbove(parent, &ev);
  }
  XtRemoveGrab(w);
  return d.blocking_return;
}

// -1 would mean "still waiting" and keep the loop running, so it is stored as 1.
void FacDialogBlockingReturn(Widget w, int value) { D(w).blocking_return = value == -1 ? 1 : value; }

Widget FacDialogGetItemWidget(Widget w, int index) { return ItemWidget(w, index); }

// The index follows the button table; in the default pair 0 is Accept and 1 Cancel. An index out
// of range is ignored.
void FacDialogButtonSensitivity(Widget w, int index, int flag) {
  FacDialogPart& d = D(w);
  if (index >= 0 && index < d.num_buttons) XtSetSensitive(d.button_widgets[index], flag != 0);
}

void FacDialogItemSensitivity(Widget w, int index, int flag) {
  if (Widget item = ItemWidget(w, index)) XtSetSensitive(item, flag != 0);
}
