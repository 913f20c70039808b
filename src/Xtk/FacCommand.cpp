// The command button.
#include "Xtk/FacCommandP.h"

#include <cstring>
#include <strings.h>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"
#include "Xtk/FacList.h"
#include "Xtk/RealEstMngr.h"

namespace {

// Offsets count from the start of the whole widget record, not of the command part, because Xt
// stores resource values relative to the widget pointer.
#define OFF(field) XtOffsetOf(FacCommandRec, command.field)

// A default of type XtRImmediate is the value itself, packed into the pointer, while one of type
// XtRString goes through a converter, as the colour does. The size given must match the field,
// since Xt copies that many bytes.
XtResource resources[] = {
    {(String) "facLabel", (String) "FacLabel", (String)XtRString, sizeof(String), OFF(label),
     (String)XtRString, nullptr},
    {(String) "facJustify", (String) "FacJustify", (String)XtRJustify, sizeof(int), OFF(justify),
     (String)XtRImmediate, (XtPointer)1},
    {(String) "facTextSpace", (String) "facTextSpace", (String)XtRDimension, sizeof(Dimension),
     OFF(text_space), (String)XtRImmediate, (XtPointer)1},
    {(String)XtNcallback, (String)XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     OFF(callbacks), (String)XtRCallback, nullptr},
    {(String) "facBeforeList", (String) "FacBeforeList", (String)XtRCallback,
     sizeof(XtCallbackList), OFF(before_list), (String)XtRCallback, nullptr},
    {(String) "facUnsetOnNotify", (String) "FacUnsetOnNotify", (String)XtRInt, sizeof(int),
     OFF(unset_on_notify), (String)XtRImmediate, (XtPointer)1},
    {(String) "facPopupTitle", (String) "FacPopupTitle", (String)XtRString, sizeof(String),
     OFF(popup_title), (String)XtRImmediate, nullptr},
    {(String) "facPopupList", (String) "FacPopupList", (String)XtRPointer, sizeof(String*),
     OFF(popup_list), (String)XtRImmediate, nullptr},
    {(String) "facPopupChks", (String) "FacPopupChks", (String)XtRBoolean, sizeof(Boolean),
     OFF(popup_checks), (String)XtRImmediate, (XtPointer)False},
    {(String) "facInsensitiveColor", (String) "FacInsensitiveColor", (String)XtRPixel,
     sizeof(Pixel), OFF(insensitive_color), (String)XtRString, (XtPointer) "#007F7F"},
    {(String) "facPixmap", (String) "FacPixmap", (String)XtRPixmap, sizeof(Pixmap), OFF(pixmap),
     (String)XtRImmediate, (XtPointer)None},
};

FacCommandWidget Cmd(Widget w) { return (FacCommandWidget)w; }
// Goes through the widget's actual class, so a subclass's drawing procedures are found rather than
// those of facCommandClassRec.
FacCommandClassPart* CmdClass(Widget w) {
  return &((FacCommandClassRec*)XtClass(w))->command_class;
}

// String to Justify: "left", "center", "right" in any case; other words
// give no value.
void CvtStringToJustify(XrmValue*, Cardinal*, XrmValue* from, XrmValue* to) {
  // The value is static because an old-style converter hands back an address that must outlive the
  // call.
  static int value;
  const char* s = (const char*)from->addr;
  // Cleared first, so the early returns for a null or unknown word report a failed conversion.
  to->size = 0;
  to->addr = nullptr;
  if (!s) return;
  if (!strcasecmp(s, "left")) value = 0;
  else if (!strcasecmp(s, "center")) value = 1;
  else if (!strcasecmp(s, "right")) value = 2;
  else return;
  to->size = sizeof(int);
  to->addr = (XPointer)&value;
}

// Xt runs this once, before the first widget of the class gets its resources, so a textual
// "facJustify" can already be converted then.
void ClassInitialize() {
  XtAddConverter(XtRString, XtRJustify, CvtStringToJustify, nullptr, 0);
}

// Xt calls this for the command class and again for each subclass. The command class itself must
// return early: its superclass is the facet class, whose record has no command_class part to read.
// In a subclass, a slot holding XtInheritCommandProc takes the superclass's procedure, which is
// already resolved because superclasses are initialised first.
void CommandClassPartInitialize(WidgetClass wc) {
  if (wc == facCommandWidgetClass) return;
  FacCommandClassPart* c = &((FacCommandClassRec*)wc)->command_class;
  FacCommandClassPart* s = &((FacCommandClassRec*)wc->core_class.superclass)->command_class;
  if (c->draw_label == XtInheritCommandProc) c->draw_label = s->draw_label;
  if (c->draw_insensitive_label == XtInheritCommandProc)
    c->draw_insensitive_label = s->draw_insensitive_label;
  if (c->draw_set_button == XtInheritCommandProc) c->draw_set_button = s->draw_set_button;
}

// Caches the label's size for Resize and DrawText, so it must run again whenever the label
// changes. The label must not be null. The height comes from the font's maximum bounds, so it is
// the same for any text, and it is 0 without a font.
void Measure(FacCommandWidget c) {
  XFontStruct* f = c->facet.fac_font;
  c->command.label_len = (int)std::strlen(c->command.label);
  c->command.label_width = FacTextWidth(f, c->command.label);
  c->command.label_height = f ? f->max_bounds.ascent + f->max_bounds.descent : 0;
}

void Resize(Widget w) {
  FacCommandWidget c = Cmd(w);
  FacetProc compute = FacetClassOf(w)->compute_internals;
  // Runs before the i_ fields are read for placing the label.
  if (compute) compute(w, &c->facet);
  FacetPart& f = c->facet;
  int ts = c->command.text_space, lw = c->command.label_width;
  int x;
  // With i_x 3, i_w 94, a text space of 1 and a label 40 wide, left gives 4, right gives 94+3-1-40
  // = 56 and centre gives 27+3 = 30. A centred label 120 wide would start at -10 and is moved to
  // 0, so its beginning stays visible.
  if (c->command.justify == 0) x = ts + f.i_x;
  else if (c->command.justify == 2) x = f.i_w + f.i_x - ts - lw;
  else x = (f.i_w - lw) / 2 + f.i_x;
  c->command.label_x = x < 0 ? 0 : x;
  int descent = f.fac_font ? f.fac_font->max_bounds.descent : 0;
  // XDrawString wants the baseline, hence the descent is taken off the bottom of the centred text.
  // With height 13, descent 3, i_y 3 and i_h 20 this is 17+3-3 = 17, so the text covers 7 to 20
  // within 3 to 23.
  c->command.label_y = (c->command.label_height + f.i_h + 1) / 2 + f.i_y - descent;
}

void DrawText(Widget w, GC gc) {
  FacCommandWidget c = Cmd(w);
  XDrawString(XtDisplay(w), XtWindow(w), gc, c->command.label_x, c->command.label_y,
              c->command.label, c->command.label_len);
}

// Copies from the pixmap's top left corner without scaling or centring, cut to the area inside the
// facets. A button 100 wide with facets of 2 copies 94 columns, starting at x 3. The size is
// tested while still signed, because a negative one cast to unsigned would become huge.
void DrawPixmap(Widget w, GC gc) {
  FacCommandWidget c = Cmd(w);
  int fw = c->facet.facet_width;
  int pw = (int)w->core.width - 2 * fw - 2, ph = (int)w->core.height - 2 * fw - 2;
  if (pw > 0 && ph > 0)
    XCopyArea(XtDisplay(w), c->command.pixmap, XtWindow(w), gc, 0, 0, (unsigned)pw, (unsigned)ph,
              fw + 1, fw + 1);
}

void DrawLabel(Widget w, FacetPart* f) { DrawText(w, f->writing_GC); }
void DrawInsensitiveLabel(Widget w, FacetPart*) { DrawText(w, Cmd(w)->command.insensitive_GC); }

void InnerFill(Widget w, int relief) {
  FacCommandWidget c = Cmd(w);
  FacFill3DRectangle(XtDisplay(w), XtWindow(w), c->facet.border, 1, 1, (int)w->core.width - 2,
                     (int)w->core.height - 2, c->facet.facet_width, relief);
}

// The sunken fill has to come first, as it covers the area where the pixmap or text is then drawn.
void DrawSetButton(Widget w, FacetPart* f) {
  InnerFill(w, FacSunken);
  if (Cmd(w)->command.pixmap) DrawPixmap(w, f->writing_GC);
  else DrawText(w, f->highlight_GC);
}

void DrawBorderNow(Widget w) {
  FacetPart* f = &Cmd(w)->facet;
  FacetClassPart* fc = FacetClassOf(w);
  FacetProc p = f->highlighted ? fc->draw_high_border : fc->draw_border;
  if (p) p(w, f);
}

// A pixmap takes precedence over the label procedures. An insensitive button with a label is drawn
// through the last branch even when it is set, so the pressed look needs both sensitivity and the
// set flag.
void DrawFace(Widget w) {
  FacCommandWidget c = Cmd(w);
  FacetClassPart* fc = FacetClassOf(w);
  FacCommandClassPart* cc = CmdClass(w);
  if (c->command.pixmap) {
    DrawPixmap(w, XtIsSensitive(w) ? c->facet.writing_GC : c->command.insensitive_GC);
  } else if (XtIsSensitive(w) && c->command.set) {
    if (cc->draw_set_button) cc->draw_set_button(w, &c->facet);
  } else {
    if (fc->draw_background) fc->draw_background(w, &c->facet);
    FacetProc p = XtIsSensitive(w) ? cc->draw_label : cc->draw_insensitive_label;
    if (p) p(w, &c->facet);
  }
}

void Redisplay(Widget w, XEvent*, Region) {
  // An unrealized widget has no window to draw in, and a batch run draws nothing. The other
  // drawing paths make the same test.
  if (!XtIsRealized(w) || batch_run) return;
  FacetClassPart* fc = FacetClassOf(w);
  if (fc->draw_facets) fc->draw_facets(w, &Cmd(w)->facet);
  DrawFace(w);
  DrawBorderNow(w);
}

void Unset(Widget w) {
  FacCommandWidget c = Cmd(w);
  // The flag is cleared before any drawing, since DrawFace would otherwise choose the pressed look
  // again. It also changes when nothing can be drawn, so a later expose shows the right state.
  c->command.set = False;
  if (!XtIsRealized(w) || batch_run) return;
  InnerFill(w, FacRaised);
  DrawFace(w);
}

void SetHighlight(Widget w, bool on) {
  Cmd(w)->facet.highlighted = on;
  if (XtIsRealized(w) && !batch_run) DrawBorderNow(w);
}

// A choice in the pop-up list: report it as the button's choice.
void PopupChoice(Widget sel, XtPointer client, XtPointer call) {
  Widget w = (Widget)client;
  FacCommandWidget c = Cmd(w);
  // Sensitivity comes back before Unset repaints, because DrawFace picks the label procedure or
  // pixmap GC by it.
  XtSetSensitive(w, True);
  FacRemPopdown(sel);
  // The selector's call data is handed on unchanged. The callbacks run while the button is still
  // set, and are skipped if it was unset in the meantime.
  if (c->command.set && c->command.callbacks) XtCallCallbackList(w, c->command.callbacks, call);
  SetHighlight(w, false);
  if (c->command.unset_on_notify == 1) Unset(w);
}

// The selector belongs to the manager and may go first (when the manager is
// destroyed): the button then forgets it.
void ForgetPopup(Widget, XtPointer client, XtPointer) {
  Cmd((Widget)client)->command.popup_widget = nullptr;
}

// Builds the selector with one to three arguments: the list is always passed, the heading and
// check list only when asked for. The button is the client data of both callbacks, since they
// receive the selector as their widget.
void MakePopup(Widget nw) {
  FacCommandWidget c = Cmd(nw);
  Arg a[3];
  Cardinal n = 0;
  XtSetArg(a[n], (String) "facList", c->command.popup_list);
  ++n;
  if (c->command.popup_title) {
    XtSetArg(a[n], (String) "facListHead", c->command.popup_title);
    ++n;
  }
  unsigned char* checks = nullptr;
  if (c->command.popup_checks) {
    int count = 0;
    while (c->command.popup_list[count]) ++count;
    // The popup list must end with a null pointer, which stops the count. One extra zeroed byte is
    // allocated, so three items give four bytes and an empty list still gives one.
    checks = (unsigned char*)utl_calloc((unsigned)count + 1, 1);
    XtSetArg(a[n], (String) "facCheckList", checks);
    ++n;
  }
  Widget sel = FacRemCreatePopupChild(nw, "select", facSelectorWidgetClass, a, n);
  if (checks) utl_free(checks);  // the selector keeps its own copy
  if (sel) {
    XtAddCallback(sel, XtNcallback, PopupChoice, nw);
    XtAddCallback(sel, XtNdestroyCallback, ForgetPopup, nw);
  }
  c->command.popup_widget = sel;
}

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacCommandWidget c = Cmd(nw);
  c->command.set = False;
  c->command.popup_widget = nullptr;
  // A given label is copied because its string belongs to the caller. The widget name is used as
  // it is, and FreeLabel later tells the two apart.
  c->command.label = c->command.label ? FacStrDup(c->command.label) : XtName(nw);
  Measure(c);
  c->command.insensitive_GC = FacetColorGC(nw, &c->facet, c->command.insensitive_color);
  // The padding covers text space and facet on both sides plus a one-pixel edge. With text space 1
  // and facets of 2 it is 8, so a label of 40 by 13 asks for 48 by 21. A size other than 0 was
  // already chosen and is kept. Measure must have run by now.
  int pad = 2 * (c->command.text_space + c->facet.facet_width) + 2;
  if (nw->core.width == 0) nw->core.width = (Dimension)(c->command.label_width + pad);
  if (nw->core.height == 0) nw->core.height = (Dimension)(c->command.label_height + pad);
  if (c->command.popup_list) MakePopup(nw);
  Resize(nw);
}

// Compares pointers, not text: the widget name belongs to Xt and must not be freed here, while a
// copy with the same letters must be.
void FreeLabel(Widget w, String label) {
  if (label && label != XtName(w)) utl_free(label);
}

void Destroy(Widget w) {
  FacCommandWidget c = Cmd(w);
  if (Widget sel = c->command.popup_widget) {
    // Removed before the selector is destroyed, so that its teardown does not call back into a
    // button that is itself going away.
    XtRemoveCallback(sel, XtNdestroyCallback, ForgetPopup, w);
    XtDestroyWidget(sel);
  }
  FreeLabel(w, c->command.label);
  c->command.label = nullptr;
  XtReleaseGC(w, c->command.insensitive_GC);
  XtRemoveAllCallbacks(w, XtNcallback);
  XtRemoveAllCallbacks(w, (String) "facBeforeList");
}

// Xt passes the old record and the new one with the changed resources stored. Returning True makes
// Xt clear the window and send an expose, which ends in Redisplay. A change of sensitivity needs
// that because DrawFace draws the two states differently.
Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacCommandWidget o = Cmd(old), c = Cmd(nw);
  Boolean redraw = o->core.sensitive != c->core.sensitive ||
                   o->core.ancestor_sensitive != c->core.ancestor_sensitive;
  if (!c->command.label) c->command.label = XtName(nw);
  // A pointer comparison: an untouched label keeps its address and is skipped, while a new string
  // is copied even if its text is the same.
  if (c->command.label != o->command.label) {
    // The copy is made before the old label is freed, as the new string may point into the old
    // one. Measure must then precede Resize, which uses the new width.
    char* copy = c->command.label == XtName(nw) ? XtName(nw) : FacStrDup(c->command.label);
    FreeLabel(nw, o->command.label);
    c->command.label = copy;
    Measure(c);
    Resize(nw);
    redraw = True;
  }
  return redraw;
}

// Shows the button pressed, then runs the "facBeforeList" callbacks and only then pops up the
// list, so those callbacks can still adjust its check marks with XtFacCommandSetPopupChk.
void SetAction(Widget w, XEvent* ev, String*, Cardinal*) {
  FacCommandWidget c = Cmd(w);
  XtFacCommandSet(w);
  XtCallCallbackList(w, c->command.before_list, nullptr);
  Widget sel = c->command.popup_widget;
  // Only button events carry the xbutton root coordinates read below, so with any other event the
  // list is not shown.
  if (sel && ev && (ev->type == ButtonPress || ev->type == ButtonRelease)) {
    sel->core.x = (Position)ev->xbutton.x_root;
    sel->core.y = (Position)ev->xbutton.y_root;
    FacRemPopup(sel, 1);
  }
}

void NotifyAction(Widget w, XEvent*, String*, Cardinal*) {
  FacCommandWidget c = Cmd(w);
  // A button with a pop-up list reports only the choice made in the list.
  if (!XtIsSensitive(w) || c->command.popup_widget) return;
  // Without a preceding set() nothing is reported. Callbacks run before Unset, so the button looks
  // pressed while they work. When "facUnsetOnNotify" is not 1, it stays set until unset() or
  // XtFacCommandUnset.
  if (c->command.set && c->command.callbacks)
    XtCallCallbackList(w, c->command.callbacks, nullptr);
  if (c->command.unset_on_notify == 1) Unset(w);
}

void UnsetAction(Widget w, XEvent*, String*, Cardinal*) { Unset(w); }
void HighlightAction(Widget w, XEvent*, String*, Cardinal*) { SetHighlight(w, true); }
void UnhighlightAction(Widget w, XEvent*, String*, Cardinal*) { SetHighlight(w, false); }

// Hands the event to the parent by dispatching a copy with the parent's window, since Xt finds the
// receiving widget by window. The original event stays unchanged for the actions that follow.
void PropagateAction(Widget w, XEvent* ev, String*, Cardinal*) {
  if (!ev || !XtParent(w) || !XtIsRealized(XtParent(w))) return;
  XEvent copy = *ev;
  copy.xany.window = XtWindow(XtParent(w));
  XtDispatchEvent(&copy);
}

XtActionsRec actions[] = {
    {(String) "set", SetAction},
    {(String) "notify", NotifyAction},
    {(String) "highlight", HighlightAction},
    {(String) "unset", UnsetAction},
    {(String) "unhighlight", UnhighlightAction},
    {(String) "propagate", PropagateAction},
};

// Actions on one line run from left to right, so on release the callbacks run before the highlight
// goes. With a pop-up list notify() does nothing, and PopupChoice finishes the press.
char translations[] =
    "<Btn1Down>: set()\n<Btn1Up>: notify() unhighlight()\n<Btn2Down>: propagate()\n"
    "<EnterWindow>: highlight()\n<LeaveWindow>: unhighlight()";

}  // namespace

// The initialisers are positional and must keep the order of the Xt class record. The facet
// procedures are all inherited, while the three command procedures are set directly, so
// CommandClassPartInitialize has nothing to resolve here.
FacCommandClassRec facCommandClassRec = {
    {
        /* superclass */ (WidgetClass)&facetClassRec,
        /* class_name */ (String) "FacCommand",
        /* widget_size */ sizeof(FacCommandRec),
        /* class_initialize */ ClassInitialize,
        /* class_part_initialize */ CommandClassPartInitialize,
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
        /* resize */ Resize,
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
    {XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc,
     XtInheritFacetProc, XtInheritFacetAreaProc},
    {DrawLabel, DrawInsensitiveLabel, DrawSetButton},
};

WidgetClass facCommandWidgetClass = (WidgetClass)&facCommandClassRec;

// Sets the state and look without running callbacks; SetAction uses it too. Drawing goes through
// the class record, so a subclass's pressed look is respected.
void XtFacCommandSet(Widget w) {
  FacCommandWidget c = Cmd(w);
  c->command.set = True;
  if (XtIsRealized(w) && !batch_run && CmdClass(w)->draw_set_button)
    CmdClass(w)->draw_set_button(w, &c->facet);
}

void XtFacCommandUnset(Widget w) { Unset(w); }

void XtFacCommandSetPopupChk(Widget w, int item, int on_off) {
  if (Cmd(w)->command.popup_widget) FacListSetChk(Cmd(w)->command.popup_widget, item, on_off);
}

// Gives 0 when the button has no pop-up list.
int XtFacCommandGetPopupChk(Widget w, int item) {
  if (!Cmd(w)->command.popup_widget) return 0;
  return FacListGetChk(Cmd(w)->command.popup_widget, item);
}

// Becomes null again once the selector is destroyed, through ForgetPopup, so callers should not
// keep the result.
Widget XtFacCommandGetPopup(Widget w) { return Cmd(w)->command.popup_widget; }
