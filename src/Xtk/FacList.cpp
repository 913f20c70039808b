// The titled list and the pop-up selector.
#include "Xtk/FacListP.h"

#include <cstdio>
#include <cstring>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"

namespace {

const char* default_list[] = {"Default List", nullptr};

const unsigned char check_bits[] = {0x00, 0x00, 0x00, 0x08, 0x00, 0x0c, 0x00, 0x0e,
                                    0x01, 0x07, 0x83, 0x03, 0xc7, 0x01, 0xee, 0x00,
                                    0x7c, 0x00, 0x38, 0x00, 0x10, 0x00, 0x00, 0x00};
const int check_size = 12;

#define LOFF(field) XtOffsetOf(FacListRec, list.field)
XtResource list_resources[] = {
    {(String) "facListHead", (String) "FacListHead", (String)XtRString, sizeof(String),
     LOFF(list_head), (String)XtRImmediate, nullptr},
    {(String) "facList", (String) "FacList", (String)XtRPointer, sizeof(String*), LOFF(list),
     (String)XtRImmediate, (XtPointer)default_list},
    {(String) "facTextSpace", (String) "facTextSpace", (String)XtRDimension, sizeof(Dimension),
     LOFF(text_space), (String)XtRImmediate, (XtPointer)1},
    {(String) "facCheckList", (String) "facCheckList", (String)XtRPointer,
     sizeof(unsigned char*), LOFF(check_list), (String)XtRImmediate, nullptr},
};

XtResource selector_resources[] = {
    {(String)XtNcallback, (String)XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     XtOffsetOf(FacSelectorRec, selector.callbacks), (String)XtRCallback, nullptr},
};

FacListWidget L(Widget w) { return (FacListWidget)w; }
FacSelectorWidget S(Widget w) { return (FacSelectorWidget)w; }
FacListClassPart* ListClass(Widget w) { return &((FacListClassRec*)XtClass(w))->list_class; }
FacSelectorClassPart* SelectorClass(Widget w) {
  return &((FacSelectorClassRec*)XtClass(w))->selector_class;
}

int Ascent(FacListWidget l) { return l->facet.fac_font ? l->facet.fac_font->max_bounds.ascent : 0; }
int Descent(FacListWidget l) {
  return l->facet.fac_font ? l->facet.fac_font->max_bounds.descent : 0;
}
// Room left of the text for the check mark, or 0 when the list has no flags. With a text space of
// 1 it is 13 pixels; Resize shifts the text right by this much and DrawList goes back by it to
// place the mark.
int CheckWidth(FacListWidget l) { return l->list.check_list ? l->list.text_space + check_size : 0; }

// Replaces the pointer taken from the resource with an array and strings the widget owns. It does
// not free what was there before: SetValues calls FreeLines first, and Initialize must not,
// because there the pointer is still the caller's. The baseline array gets the same length and is
// filled by Resize.
void CopyLines(FacListWidget l) {
  String* given = l->list.list ? l->list.list : (String*)default_list;
  int n = 0;
  while (given[n]) ++n;
  String* own = (String*)utl_calloc((unsigned)n + 1, sizeof(String));
  for (int i = 0; i < n; ++i) own[i] = FacStrDup(given[i]);
  l->list.list = own;
  l->list.list_nstr = (unsigned short)n;
  l->list.list_string_y = (Position*)utl_calloc((unsigned)n + 1, sizeof(Position));
}

// Walks to the closing null rather than using list_nstr, and clears both pointers so a second call
// does nothing.
void FreeLines(FacListWidget l) {
  if (l->list.list) {
    for (int i = 0; l->list.list[i]; ++i) utl_free(l->list.list[i]);
    utl_free(l->list.list);
  }
  if (l->list.list_string_y) utl_free(l->list.list_string_y);
  l->list.list = nullptr;
  l->list.list_string_y = nullptr;
}

// The check column widens the lines but not the heading, which is centred on its own. With lines
// up to 80 wide, a text space of 1 and check marks, the width is 80 + 13 + 2 = 95; three lines and
// a heading with ascent 10 and descent 3 give a height of 4 * 14 = 56.
void SetTextWidthAndHeight(FacListWidget l) {
  XFontStruct* f = l->facet.fac_font;
  int widest = 0;
  for (int i = 0; i < l->list.list_nstr; ++i) {
    int w = FacTextWidth(f, l->list.list[i]);
    if (w > widest) widest = w;
  }
  widest += CheckWidth(l);
  int head = FacTextWidth(f, l->list.list_head);
  l->list.list_width = (Dimension)((head > widest ? head : widest) + 2);
  int rows = l->list.list_nstr + (l->list.list_head ? 1 : 0);
  l->list.list_height = (Dimension)(rows * (Ascent(l) + Descent(l) + l->list.text_space));
}

// Adds text space and facet on both sides and 2 spare pixels: a list width of 95, text space 1 and
// facet 2 give 2 * 3 + 95 + 2 = 103.
int PreferredWidth(FacListWidget l) {
  return 2 * (l->list.text_space + l->facet.facet_width) + l->list.list_width + 2;
}
int PreferredHeight(FacListWidget l) {
  return 2 * (l->list.text_space + l->facet.facet_width) + l->list.list_height + 2;
}

// Drawing and hit testing only read the positions set here, so this must run after a change of
// size, lines or heading. With i_y 2, text space 1, ascent 10 and descent 3, the heading's
// baseline is at 13 and the lines follow at 27 and 41; without a heading the first line takes 13.
void Resize(Widget w) {
  FacListWidget l = L(w);
  // A class without an inner-area slot of its own (the selector) still needs
  // the area for the current size.
  FacetProc compute = FacetClassOf(w)->compute_internals;
  if (!compute) compute = facetClassRec.facet_class.compute_internals;
  compute(w, &l->facet);
  int A = Ascent(l), D = Descent(l), ts = l->list.text_space;
  int head = l->list.list_head ? 1 : 0;
  if (head)
    l->list.list_head_x =
        (Position)(((int)w->core.width - FacTextWidth(l->facet.fac_font, l->list.list_head) + 1) /
                   2);
  l->list.list_head_y = (Position)(ts + A + l->facet.i_y);
  l->list.list_string_x = (Position)(l->facet.i_x + ts + CheckWidth(l) + 1);
  for (int i = 0; i < l->list.list_nstr; ++i)
    l->list.list_string_y[i] = (Position)(ts + A + l->facet.i_y + (i + head) * (ts + A + D));
}

// The order matters: the lines are copied and measured before a missing size is filled in, and
// Resize needs both the size and the baseline array. A width or height that is already set is
// kept.
void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacListWidget l = L(nw);
  l->list.list_head = FacStrDup(l->list.list_head);
  CopyLines(l);
  SetTextWidthAndHeight(l);
  if (nw->core.width == 0) nw->core.width = (Dimension)PreferredWidth(l);
  if (nw->core.height == 0) nw->core.height = (Dimension)PreferredHeight(l);
  Resize(nw);
  l->list.check_pmap = None;
  if (l->list.check_list) {
    // The flags are copied so FacListSetChk can change them without touching the caller's array,
    // which must hold at least one byte per line.
    unsigned char* own = (unsigned char*)utl_calloc((unsigned)l->list.list_nstr + 1, 1);
    std::memcpy(own, l->list.check_list, l->list.list_nstr);
    l->list.check_list = own;
    Display* dpy = XtDisplay(nw);
    // The mark gets its two colours here, once, and the widget's own depth, because XCopyArea
    // needs source and window of equal depth.
    l->list.check_pmap = XCreatePixmapFromBitmapData(
        dpy, RootWindowOfScreen(XtScreen(nw)), (char*)check_bits, check_size, check_size,
        l->facet.writing_color, nw->core.background_pixel, nw->core.depth);
  }
}

void DrawListHead(Widget w, FacetPart* f) {
  FacListWidget l = L(w);
  const char* h = l->list.list_head;
  if (!h || !XtIsRealized(w)) return;
  XDrawString(XtDisplay(w), XtWindow(w), f->writing_GC, l->list.list_head_x, l->list.list_head_y,
              h, (int)std::strlen(h));
}

void DrawList(Widget w, FacetPart* f) {
  FacListWidget l = L(w);
  if (!XtIsRealized(w)) return;
  Display* dpy = XtDisplay(w);
  for (int i = 0; i < l->list.list_nstr; ++i) {
    const char* s = l->list.list[i];
    int y = l->list.list_string_y[i];
    XDrawString(dpy, XtWindow(w), f->writing_GC, l->list.list_string_x, y, s,
                (int)std::strlen(s));
    if (l->list.check_list && l->list.check_list[i] && l->list.check_pmap)
      XCopyArea(dpy, l->list.check_pmap, XtWindow(w), f->writing_GC, 0, 0, check_size,
                check_size, l->list.list_string_x - CheckWidth(l), y - 10);
  }
}

// The text goes on after FacetRedraw so that it lies over the panel. Heading and lines are drawn
// through class slots, so a subclass can supply its own or leave one out with null.
void Redisplay(Widget w, XEvent*, Region) {
  if (batch_run || !XtIsRealized(w)) return;
  FacetRedraw(w);
  FacListClassPart* c = ListClass(w);
  if (c->draw_list_head) c->draw_list_head(w, &L(w)->facet);
  if (c->draw_list) c->draw_list(w, &L(w)->facet);
}

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacListWidget o = L(old), l = L(nw);
  bool changed = false;
  if (l->list.list_head != o->list.list_head) {
    char* copy = FacStrDup(l->list.list_head);
    if (o->list.list_head) utl_free(o->list.list_head);
    l->list.list_head = copy;
    changed = true;
  }
  // The widget holds its own copy, so an array the application passes differs from it by address,
  // even the one given last time, and is copied again. Null leads to the default list.
  if (l->list.list != o->list.list) {
    String* given = l->list.list;
    // The old array is put back for a moment so FreeLines releases the old lines and not the
    // caller's.
    l->list.list = o->list.list;
    l->list.list_string_y = o->list.list_string_y;
    FreeLines(l);
    l->list.list = given;
    CopyLines(l);
    changed = true;
  }
  if (!changed) return False;
  SetTextWidthAndHeight(l);
  // The Intrinsics ask the parent for the new size and keep the old one
  // when it is refused.
  nw->core.width = (Dimension)PreferredWidth(l);
  nw->core.height = (Dimension)PreferredHeight(l);
  Resize(nw);
  return True;
}

void Destroy(Widget w) {
  FacListWidget l = L(w);
  if (l->list.list_head) utl_free(l->list.list_head);
  FreeLines(l);
  if (l->list.check_list) utl_free(l->list.check_list);
  if (l->list.check_pmap) XFreePixmap(XtDisplay(w), l->list.check_pmap);
}

// Runs for this class and for each subclass. FacList itself is left out because its superclass has
// no list part to inherit from. The Intrinsics set up superclasses first, so the slots copied here
// are already resolved.
void ListClassPartInitialize(WidgetClass wc) {
  if (wc == facListWidgetClass) return;
  FacListClassPart* c = &((FacListClassRec*)wc)->list_class;
  FacListClassPart* s = &((FacListClassRec*)wc->core_class.superclass)->list_class;
  if (c->draw_list_head == XtInheritListProc) c->draw_list_head = s->draw_list_head;
  if (c->draw_list == XtInheritListProc) c->draw_list = s->draw_list;
}

// ---------------------------------------------------------------- selector

int Item(FacListWidget l, int y) {
  int A = Ascent(l), D = Descent(l);
  for (int i = 0; i < l->list.list_nstr; ++i) {
    int b = l->list.list_string_y[i];
    if (y >= b - A && y < b + D) return i;
  }
  return -1;
}

int EventY(XEvent* ev) {
  if (!ev) return -1;
  switch (ev->type) {
    case ButtonPress:
    case ButtonRelease: return ev->xbutton.y;
    case MotionNotify: return ev->xmotion.y;
    case EnterNotify:
    case LeaveNotify: return ev->xcrossing.y;
    default: return -1;
  }
}

// Ignores an index out of range, which lets callers pass the -1 that stands for no outlined line.
// The same call with a background GC erases an outline.
void OutlineItem(Widget w, int i, GC gc) {
  FacListWidget l = L(w);
  if (i < 0 || i >= l->list.list_nstr || !XtIsRealized(w)) return;
  int A = Ascent(l), D = Descent(l);
  XDrawRectangle(XtDisplay(w), XtWindow(w), gc, l->facet.i_x + 1, l->list.list_string_y[i] - A - 1,
                 (unsigned)(l->facet.i_w - 2), (unsigned)(A + D + 2));
}

// A FacetProc has no event parameter, so the actions set this just before calling the slot and
// clear it afterwards.
XEvent* current_event;  // the event the highlight slots look at

// In a gap between lines nothing changes, so the last outline stays while the pointer crosses it.
// The old outline is erased before the new one is drawn, because with a text space of 1 the
// outlines of neighbouring lines overlap.
void DrawHighItem(Widget w, FacetPart* f) {
  FacSelectorWidget s = S(w);
  int i = Item(L(w), EventY(current_event));
  if (i < 0 || i == s->selector.last_highlit) return;
  OutlineItem(w, s->selector.last_highlit, f->border->background_GC);
  OutlineItem(w, i, f->writing_GC);
  s->selector.last_highlit = i;
}

void DrawLoItem(Widget w, FacetPart* f) {
  FacSelectorWidget s = S(w);
  OutlineItem(w, s->selector.last_highlit, f->border->background_GC);
  // Once the pointer has left, the index must be forgotten, or DrawHighItem would take the line as
  // still outlined when the pointer comes back to it.
  if (current_event && current_event->type == LeaveNotify) s->selector.last_highlit = -1;
}

void HighlightAction(Widget w, XEvent* ev, String*, Cardinal*) {
  S(w)->selector.highlighted = True;
  current_event = ev;
  FacSelectorClassPart* c = SelectorClass(w);
  if (c->draw_high_item) c->draw_high_item(w, &S(w)->facet);
  current_event = nullptr;
}

void UnhighlightAction(Widget w, XEvent* ev, String*, Cardinal*) {
  S(w)->selector.highlighted = False;
  current_event = ev;
  FacSelectorClassPart* c = SelectorClass(w);
  if (c->draw_lo_item) c->draw_lo_item(w, &S(w)->facet);
  current_event = nullptr;
}

void NotifyAction(Widget w, XEvent* ev, String*, Cardinal*) {
  int i = Item(L(w), EventY(ev));
  if (i >= 0 && S(w)->selector.callbacks)
    XtCallCallbackList(w, S(w)->selector.callbacks, (XtPointer)(long)i);
}

// Hands the event on by dispatching a copy under the parent's window; the original stays as it
// was.
void PropagateAction(Widget w, XEvent* ev, String*, Cardinal*) {
  if (!ev || !XtParent(w) || !XtIsRealized(XtParent(w))) return;
  XEvent copy = *ev;
  copy.xany.window = XtWindow(XtParent(w));
  XtDispatchEvent(&copy);
}

void SelectorInitialize(Widget, Widget nw, ArgList, Cardinal*) {
  S(nw)->selector.highlighted = False;
  S(nw)->selector.last_highlit = -1;
}

void SelectorRealize(Widget w, XtValueMask* mask, XSetWindowAttributes* attrs) {
  attrs->save_under = True;
  *mask |= CWSaveUnder;
  XtCreateWindow(w, InputOutput, CopyFromParent, *mask, attrs);
}

void SelectorRedisplay(Widget w, XEvent* ev, Region r) {
  if (batch_run || !XtIsRealized(w)) return;
  Redisplay(w, ev, r);
  if (S(w)->selector.highlighted) {
    // Draw the outline of the remembered line again.
    int keep = S(w)->selector.last_highlit;
    if (keep >= 0) OutlineItem(w, keep, S(w)->facet.writing_GC);
  }
}

void SelectorDestroy(Widget w) { XtRemoveAllCallbacks(w, XtNcallback); }

XtActionsRec selector_actions[] = {
    {(String) "notify", NotifyAction},
    {(String) "highlight", HighlightAction},
    {(String) "unhighlight", UnhighlightAction},
    {(String) "propagate", PropagateAction},
};

char selector_translations[] =
    "<Btn1Up>: notify()\n<Btn2Down>: propagate()\n<Btn3Down>: propagate()\n"
    "<Motion>: highlight()\n<EnterWindow>: highlight()\n<LeaveWindow>: unhighlight()";

void StoreResult(Widget, XtPointer client, XtPointer call) { *(int*)client = (int)(long)call; }

}  // namespace

FacListClassRec facListClassRec = {
    {
        (WidgetClass)&facetClassRec, (String) "FacList", sizeof(FacListRec), nullptr,
        ListClassPartInitialize, False, Initialize, nullptr, XtInheritRealize, nullptr, 0,
        list_resources, XtNumber(list_resources), NULLQUARK, True, True, True, False, Destroy,
        Resize, Redisplay, SetValues, nullptr, XtInheritSetValuesAlmost, nullptr, nullptr,
        XtVersion, nullptr, nullptr, nullptr, nullptr, nullptr,
    },
    {XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc,
     XtInheritFacetProc, nullptr},
    {DrawListHead, DrawList},
};

// The Intrinsics chain initialize, set_values and destroy through the superclasses, so the list's
// methods run for a selector too. Resize and expose are not chained, hence XtInheritResize here
// and the explicit call of Redisplay in SelectorRedisplay.
FacSelectorClassRec facSelectorClassRec = {
    {
        (WidgetClass)&facListClassRec, (String) "FacSelector", sizeof(FacSelectorRec), nullptr,
        nullptr, False, SelectorInitialize, nullptr, SelectorRealize, selector_actions,
        XtNumber(selector_actions), selector_resources, XtNumber(selector_resources), NULLQUARK,
        True, True, True, False, SelectorDestroy, XtInheritResize, SelectorRedisplay, nullptr,
        nullptr, XtInheritSetValuesAlmost, nullptr, nullptr, XtVersion, nullptr,
        selector_translations, nullptr, nullptr, nullptr,
    },
    {XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc, XtInheritFacetProc, nullptr,
     nullptr},
    {XtInheritListProc, XtInheritListProc},
    {DrawHighItem, DrawLoItem},
};

WidgetClass facListWidgetClass = (WidgetClass)&facListClassRec;
WidgetClass facSelectorWidgetClass = (WidgetClass)&facSelectorClassRec;

// Changes only the stored flag; the mark appears or goes with the next redraw.
void FacListSetChk(Widget w, int index, int on_off) {
  FacListWidget l = L(w);
  if (!l->list.check_list || index < 0 || index >= l->list.list_nstr) return;
  l->list.check_list[index] = (unsigned char)(on_off < 0 ? 0 : on_off);
}

int FacListGetChk(Widget w, int index) {
  FacListWidget l = L(w);
  if (!l->list.check_list || index < 0 || index >= l->list.list_nstr) return 0;
  return l->list.check_list[index];
}

void XtFacSelectorSetPopupChk(Widget w, int index, int on_off) { FacListSetChk(w, index, on_off); }
int XtFacSelectorGetPopupChk(Widget w, int index) { return FacListGetChk(w, index); }

// Runs its own event loop until a line is chosen. The parent must be realised already, since
// XtManageChild realises the selector only then and XtMapWidget needs its window.
int XtBlockingSelector(Widget w) {
  if (!w) {
    std::printf("XtBlockingDB : must specify a non-NULL widget\n");
    std::fflush(stdout);
    return 0;
  }
  // NotifyAction passes on only indices from 0 up, so -1 can mark the wait. StoreResult writes
  // through the address of this local, which the loop keeps alive.
  int result = -1;
  XtAddCallback(w, XtNcallback, StoreResult, &result);
  if (!XtIsRealized(w)) {
    XtSetMappedWhenManaged(w, False);
    XtManageChild(w);
  }
  XtMapWidget(w);
  // The grab is exclusive: user input for widgets outside the selector is held off until
  // XtRemoveGrab, while exposures are still dispatched.
  XtAddGrab(w, True, False);
  XtAppContext app = XtWidgetToApplicationContext(w);
  while (result == -1) {
    XEvent ev;
    XtAppNextEvent(app, &ev);
    XtDispatchEvent(&ev);
  }
  XtRemoveGrab(w);
  XtDestroyWidget(w);
  return result;
}
