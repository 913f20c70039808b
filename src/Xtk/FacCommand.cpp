// The push button.
#include "Xtk/FacCommandP.h"

#include <cstring>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacMenu.h"
#include "Xtk/RealEstMngr.h"

namespace {

#define OFF(field) XtOffsetOf(FacCommandRec, command.field)

XtResource resources[] = {
    FACET_RESOURCES(FacCommandRec, facet, 2),
    {(String) "facLabel", (String) "FacLabel", (String)XtRString, sizeof(String), OFF(label),
     (String)XtRString, nullptr},
    {(String) "facTextSpace", (String) "facTextSpace", (String)XtRDimension, sizeof(Dimension),
     OFF(text_space), (String)XtRImmediate, (XtPointer)1},
    {(String)XtNcallback, (String)XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     OFF(callbacks), (String)XtRCallback, nullptr},
    {(String) "facBeforeList", (String) "FacBeforeList", (String)XtRCallback,
     sizeof(XtCallbackList), OFF(before_list), (String)XtRCallback, nullptr},
    {(String) "facUnsetOnNotify", (String) "FacUnsetOnNotify", (String)XtRInt, sizeof(int),
     OFF(unset_on_notify), (String)XtRImmediate, (XtPointer)1},
    {(String) "facPopupList", (String) "FacPopupList", (String)XtRPointer, sizeof(String*),
     OFF(popup_list), (String)XtRImmediate, nullptr},
    {(String) "facInsensitiveColor", (String) "FacInsensitiveColor", (String)XtRPixel,
     sizeof(Pixel), OFF(insensitive_color), (String)XtRString, (XtPointer) "#007F7F"},
};

FacCommandWidget Cmd(Widget w) { return (FacCommandWidget)w; }

void Measure(FacCommandWidget c) {
  XFontStruct* f = c->facet.font;
  c->command.label_width = FacTextWidth(f, c->command.label);
  c->command.label_height = f ? f->max_bounds.ascent + f->max_bounds.descent : 0;
}

void Redisplay(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacCommandWidget c = Cmd(w);
  Display* dpy = XtDisplay(w);
  XClearWindow(dpy, XtWindow(w));
  const char* label = c->command.label;
  if (label && c->facet.font) {
    int x = ((int)w->core.width - c->command.label_width) / 2;
    if (x < 0) x = 0;
    int y = ((int)w->core.height + c->command.label_height + 1) / 2 -
            c->facet.font->max_bounds.descent;
    GC gc = XtIsSensitive(w) ? c->facet.gc : c->command.insensitive_GC;
    XDrawString(dpy, XtWindow(w), gc, x, y, label, (int)std::strlen(label));
  }
  FacetDrawBorder(w, &c->facet, c->command.set);
}

// A choice in the pop-up list: report it as the button's choice.
void PopupChoice(Widget sel, XtPointer client, XtPointer call) {
  Widget w = (Widget)client;
  FacCommandWidget c = Cmd(w);
  XtFacMenuData* d = (XtFacMenuData*)call;
  if (XtIsRealized(sel)) XtUnmapWidget(sel);
  if (c->command.set && c->command.callbacks)
    XtCallCallbackList(w, c->command.callbacks, (XtPointer)(long)d->men_but);
  if (c->command.unset_on_notify == 1) XtFacCommandUnset(w);
}

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacCommandWidget c = Cmd(nw);
  c->command.set = False;
  c->command.popup_widget = nullptr;
  c->command.label = c->command.label ? FacStrDup(c->command.label) : XtName(nw);
  FacetInit(nw, &c->facet, nullptr);
  c->command.insensitive_GC = FacetColorGC(nw, &c->facet, c->command.insensitive_color);
  Measure(c);
  int pad = 2 * (c->command.text_space + c->facet.facet_width) + 2;
  if (nw->core.width == 0) nw->core.width = (Dimension)(c->command.label_width + pad);
  if (nw->core.height == 0) nw->core.height = (Dimension)(c->command.label_height + pad);
  if (c->command.popup_list) {
    Arg a[1];
    XtSetArg(a[0], (String) "facMenuStrings", c->command.popup_list);
    Widget sel = FacRemCreatePopupChild(nw, "select", facMenuWidgetClass, a, 1);
    if (sel) XtAddCallback(sel, XtNcallback, PopupChoice, nw);
    c->command.popup_widget = sel;
    c->command.popup_list = nullptr;  // the list is copied into the pop-up's buttons
  }
}

void FreeLabel(Widget w) {
  FacCommandWidget c = Cmd(w);
  if (c->command.label && c->command.label != XtName(w)) utl_free(c->command.label);
  c->command.label = nullptr;
}

void Destroy(Widget w) {
  FacCommandWidget c = Cmd(w);
  if (c->command.popup_widget) XtDestroyWidget(c->command.popup_widget);
  FreeLabel(w);
  XtReleaseGC(w, c->command.insensitive_GC);
  FacetFree(w, &c->facet);
}

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacCommandWidget o = Cmd(old), c = Cmd(nw);
  Boolean redraw = o->core.sensitive != c->core.sensitive ||
                   o->core.ancestor_sensitive != c->core.ancestor_sensitive;
  if (c->command.label != o->command.label) {
    char* copy = c->command.label ? FacStrDup(c->command.label) : XtName(nw);
    c->command.label = o->command.label;
    FreeLabel(nw);
    c->command.label = copy;
    Measure(c);
    redraw = True;
  }
  return redraw;
}

void SetAction(Widget w, XEvent* ev, String*, Cardinal*) {
  FacCommandWidget c = Cmd(w);
  XtFacCommandSet(w);
  XtCallCallbackList(w, c->command.before_list, nullptr);
  Widget sel = c->command.popup_widget;
  if (sel && ev && (ev->type == ButtonPress || ev->type == ButtonRelease)) {
    sel->core.x = (Position)ev->xbutton.x_root;
    sel->core.y = (Position)ev->xbutton.y_root;
    FacRemPopup(sel, 0);
  }
}

void NotifyAction(Widget w, XEvent*, String*, Cardinal*) {
  FacCommandWidget c = Cmd(w);
  // A button with a pop-up list reports the choice made in the list.
  if (!XtIsSensitive(w) || c->command.popup_widget) return;
  if (c->command.set && c->command.callbacks)
    XtCallCallbackList(w, c->command.callbacks, nullptr);
  if (c->command.unset_on_notify == 1) XtFacCommandUnset(w);
}

void UnsetAction(Widget w, XEvent*, String*, Cardinal*) { XtFacCommandUnset(w); }

XtActionsRec actions[] = {
    {(String) "set", SetAction},
    {(String) "notify", NotifyAction},
    {(String) "unset", UnsetAction},
};

char translations[] = "<Btn1Down>: set()\n<Btn1Up>: notify()";

}  // namespace

FacCommandClassRec facCommandClassRec = {
    {
        /* superclass */ (WidgetClass)&widgetClassRec,
        /* class_name */ (String) "FacCommand",
        /* widget_size */ sizeof(FacCommandRec),
        /* class_initialize */ nullptr,
        /* class_part_initialize */ nullptr,
        /* class_inited */ False,
        /* initialize */ Initialize,
        /* initialize_hook */ nullptr,
        /* realize */ XtInheritRealize,
        /* actions */ actions,
        /* num_actions */ XtNumber(actions),
        /* resources */ resources,
        /* num_resources */ XtNumber(resources),
        /* xrm_class */ NULLQUARK,
        /* compress_motion */ False,
        /* compress_exposure */ True,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ Destroy,
        /* resize */ nullptr,
        /* expose */ Redisplay,
        /* set_values */ SetValues,
        /* set_values_hook */ nullptr,
        /* set_values_almost */ XtInheritSetValuesAlmost,
        /* get_values_hook */ nullptr,
        /* accept_focus */ nullptr,
        /* version */ XtVersion,
        /* callback_private */ nullptr,
        /* tm_table */ translations,
        /* query_geometry */ nullptr,
        /* display_accelerator */ nullptr,
        /* extension */ nullptr,
    },
    {0},
};

WidgetClass facCommandWidgetClass = (WidgetClass)&facCommandClassRec;

void XtFacCommandSet(Widget w) {
  Cmd(w)->command.set = True;
  if (XtIsRealized(w) && !batch_run) FacetDrawBorder(w, &Cmd(w)->facet, true);
}

void XtFacCommandUnset(Widget w) {
  Cmd(w)->command.set = False;
  Redisplay(w, nullptr, nullptr);
}

Widget XtFacCommandGetPopup(Widget w) { return Cmd(w)->command.popup_widget; }
