// One-line text fields: plain, integer and float.
#include "Xtk/FacFieldP.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"

namespace {

FacFieldWidget F(Widget w) { return (FacFieldWidget)w; }

// A missing font counts as height 0, so sizes and drawing positions can still be worked out.
int FontHeight(XFontStruct* f) { return f ? f->max_bounds.ascent + f->max_bounds.descent : 0; }
int Ascent(XFontStruct* f) { return f ? f->max_bounds.ascent : 0; }
int Descent(XFontStruct* f) { return f ? f->max_bounds.descent : 0; }
// Centres the font's height in the window: with height 24, ascent 11 and descent 3 the baseline is
// 12 + 7 - 3 = 16.
int Baseline(Widget w) {
  XFontStruct* f = F(w)->field.font;
  return (int)w->core.height / 2 + FontHeight(f) / 2 - Descent(f);
}
// Gives 0 for no font, null text or a count below 1, so callers need not test for an empty field.
int Width(XFontStruct* f, const char* s, int n) {
  return f && s && n > 0 ? XTextWidth(f, s, n) : 0;
}

// The time of the last single press in any field: a press within 300 ms of
// it is a double click.
Time last_press = 0;
// Keeps the very first press from being measured against the initial last_press of 0.
bool have_last_press = false;

#define OFF(f_) XtOffsetOf(FacFieldRec, field.f_)
#define INT_RES(name, cls, fld, def)                                                           \
  {(String)name, (String)cls, (String)XtRInt, sizeof(int), OFF(fld), (String)XtRImmediate,     \
   (XtPointer)def}
#define CB_RES(name, cls, fld)                                                                 \
  {(String)name, (String)cls, (String)XtRCallback, sizeof(XtCallbackList), OFF(fld),           \
   (String)XtRCallback, nullptr}

// The class defaults make a field left-justified and not editable. facText has no converter copy
// behind it, so Initialize makes the field's own.
XtResource resources[] = {
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacFieldRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacFieldRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    INT_RES("facMargin", "FacMargin", margin, 5),
    INT_RES("facFacetWidth", "FacFacetWidth", facet_width, 2),
    INT_RES("facShadePrcnt", "FacShadePrcnt", shade_prcnt, 15),
    {(String) "facText", (String) "FacText", (String)XtRString, sizeof(String), OFF(text),
     (String)XtRImmediate, nullptr},
    INT_RES("facJustify", "FacJustify", justify, 0),
    INT_RES("facRelief", "FacRelief", relief, 1),
    {(String) "facFont", (String) "FacFont", (String)XtRFontStruct, sizeof(XFontStruct*),
     OFF(font), (String)XtRString, (XtPointer) "*helvetica-medium-r-*-100*"},
    {(String) "facWritingColor", (String) "FacWritingColor", (String)XtRPixel, sizeof(Pixel),
     OFF(writing_color), (String)XtRString, (XtPointer) "#ff7200"},
    {(String) "facEditable", (String) "FacEditable", (String)XtRBool, sizeof(int), OFF(editable),
     (String)XtRImmediate, (XtPointer)0},
    INT_RES("facInitialSize", "FacInitialSize", init_size, 10),
    CB_RES("facUpCallback", "FacUpCallback", up_callback),
    CB_RES("facDownCallback", "FacDownCallback", down_callback),
    CB_RES("facLeftCallback", "FacLeftCallback", left_callback),
    CB_RES("facRightCallback", "FacRightCallback", right_callback),
    CB_RES("facTabCallback", "FacTabCallback", tab_callback),
    CB_RES("facRtnCallback", "FacRtnCallback", rtn_callback),
    CB_RES("facFocusCallback", "FacFocusCallback", focus_callback),
    CB_RES(XtNcallback, XtCCallback, callbacks),
};

// Before the text is changed: a handed-out buffer is retired (kept until
// the field goes) and the field continues on a fresh copy of the same size.
void Unshare(FacFieldPart& f) {
  // Callers of FacFieldGetText hold the old buffer, so an edit in place would change the text
  // under them. Each function that writes into f.text must come through here first.
  if (!f.handed_out || !f.text) return;
  char* fresh = (char*)utl_malloc((unsigned)(f.alloced > 0 ? f.alloced : 1));
  std::memcpy(fresh, f.text, (size_t)f.tlen + 1);
  // Room for the new entry and the closing null.
  f.retired = (char**)utl_realloc(f.retired, (unsigned)((f.nretired + 2) * sizeof(char*)));
  f.retired[f.nretired++] = f.text;
  f.retired[f.nretired] = nullptr;
  f.text = fresh;
  f.handed_out = 0;
}

// Frees the current text unless it was handed out.
void DropText(FacFieldPart& f) {
  Unshare(f);
  if (f.text) utl_free(f.text);
  f.text = nullptr;
}

// The place of the caret when there is no text, by justify: 0 left, 1 right, anything else the
// middle.
int EmptyTextX(Widget w) {
  FacFieldPart& f = F(w)->field;
  if (f.justify == 0) return f.facet_width + f.margin;
  if (f.justify == 1) return (int)w->core.width - f.margin - f.facet_width;
  return (int)w->core.width / 2;
}

// An editable field is sized by facInitialSize and not by its text, so typing doesn't change its
// wish: 10 characters with a "0" of width 7, margin 5 and facet 2 ask for 70 + 10 + 4 = 84.
void PreferredSize(Widget w, int* pw, int* ph) {
  FacFieldPart& f = F(w)->field;
  if (f.editable)
    *pw = f.init_size * Width(f.font, "0", 1) + 2 * f.margin + 2 * f.facet_width;
  else if (f.text)
    *pw = 2 * (f.margin + f.facet_width) + Width(f.font, f.text, f.tlen);
  else
    *pw = 5 * (f.font ? f.font->max_bounds.width : 0) + 2 * f.facet_width;
  *ph = FontHeight(f.font) + 2 * f.facet_width + f.margin;
}

// XtGetGC hands out shared, read-only GCs: they must not be changed, and Destroy gives them back
// with XtReleaseGC.
GC MakeGC(Widget w, Pixel fg, Pixel bg) {
  XGCValues v;
  XtGCMask mask = GCForeground | GCBackground;
  v.foreground = fg;
  v.background = bg;
  if (F(w)->field.font) {
    v.font = F(w)->field.font->fid;
    mask |= GCFont;
  }
  return XtGetGC(w, mask, &v);
}

// Everything is drawn into a pixmap and copied to the window in one go, so the field doesn't
// flicker. It may be called at any time, as it does nothing in a batch run or before the window
// exists.
void Draw(Widget w) {
  if (batch_run || !XtIsRealized(w)) return;
  FacFieldPart& f = F(w)->field;
  Display* dpy = XtDisplay(w);
  int W = w->core.width, H = w->core.height;
  if (W <= 0 || H <= 0) return;
  Pixmap pm = XCreatePixmap(dpy, XtWindow(w), (unsigned)W, (unsigned)H, w->core.depth);
  FacFill3DRectangle(dpy, pm, f.border, 0, 0, W, H, f.facet_width, f.relief);
  int tw = Width(f.font, f.text, f.tlen);
  // label_x is kept in the widget because CharPos turns pointer positions into characters with it;
  // it is right only for the text last drawn.
  if (f.text && f.tlen > 0) {
    if (f.justify == 0) f.label_x = f.facet_width + f.margin;
    else if (f.justify == 1) f.label_x = W - tw - f.margin - f.facet_width;
    else f.label_x = W / 2 - tw / 2;
  } else {
    f.label_x = EmptyTextX(w);
  }
  int y = Baseline(w), h = FontHeight(f.font);
  if (f.text && f.tlen > 0) {
    bool sel = f.editable && f.select_start >= 0 && f.select_end > f.select_start;
    // A selection is drawn in three parts: the text before it, the selected part in swapped
    // colours on a filled block, and the rest. The end is cut to the text length first.
    if (sel) {
      int s = f.select_start, e = f.select_end > f.tlen ? f.tlen : f.select_end;
      int x0 = f.label_x + Width(f.font, f.text, s);
      int sw = Width(f.font, f.text + s, e - s);
      if (s > 0) XDrawString(dpy, pm, f.writing_GC, f.label_x, y, f.text, s);
      if (sw > 1)
        XFillRectangle(dpy, pm, f.writing_GC, x0, y - Ascent(f.font), (unsigned)(sw - 1),
                       (unsigned)h);
      XDrawString(dpy, pm, f.highlight_GC, x0, y, f.text + s, e - s);
      if (e < f.tlen)
        XDrawString(dpy, pm, f.writing_GC, x0 + sw, y, f.text + e, f.tlen - e);
    } else {
      XDrawString(dpy, pm, f.writing_GC, f.label_x, y, f.text, f.tlen);
    }
  }
  // The caret is a stem 2 wide with a bar 6 wide at top and bottom. Without text Width gives 0, so
  // it stands at label_x.
  if (f.editable && f.cursor_on && f.cursor_pos >= 0) {
    int cx = f.label_x + Width(f.font, f.text, f.cursor_pos);
    int top = H / 2 - h / 2;
    XFillRectangle(dpy, pm, f.writing_GC, cx - 1, top, 2, (unsigned)h);
    XFillRectangle(dpy, pm, f.writing_GC, cx - 3, top, 6, 2);
    XFillRectangle(dpy, pm, f.writing_GC, cx - 3, top + h - 2, 6, 2);
  }
  if (f.editable && f.border_on) {
    XDrawRectangle(dpy, pm, f.writing_GC, 0, 0, (unsigned)(W - 1), (unsigned)(H - 1));
    XDrawRectangle(dpy, pm, f.writing_GC, 1, 1, (unsigned)(W - 3), (unsigned)(H - 3));
  }
  XCopyArea(dpy, pm, XtWindow(w), f.copy_GC, 0, 0, (unsigned)W, (unsigned)H, 0, 0);
  XFreePixmap(dpy, pm);
}

// Xt runs initialize from the superclass down, so this also sets up the integer and float fields,
// whose class records have none of their own.
void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacFieldPart& f = F(nw)->field;
  f.border = FacGet3DBorder(nw, nw->core.background_pixel, f.shade_prcnt);
  if (f.text) {
    f.tlen = (int)std::strlen(f.text);
    f.alloced = f.tlen + 1;
    // The resource still points at the client's string; the copy is a buffer the field may edit
    // and free.
    f.text = FacStrDup(f.text);
  } else {
    f.tlen = f.alloced = 0;
  }
  f.writing_GC = MakeGC(nw, f.writing_color, nw->core.background_pixel);
  // Writing colour and background change places for selected text, which only an editable field
  // has.
  f.highlight_GC = f.editable ? MakeGC(nw, nw->core.background_pixel, f.writing_color) : nullptr;
  XGCValues v;
  v.function = GXcopy;
  f.copy_GC = XtGetGC(nw, GCFunction, &v);
  // -1 stands for no selection, no anchor and no cursor.
  f.select_start = f.select_end = f.select_anchor = f.cursor_pos = -1;
  f.cursor_on = f.border_on = f.label_x = 0;
  f.time_id = 0;
  f.handed_out = 0;
  f.retired = nullptr;
  f.nretired = 0;
  int pw, ph;
  PreferredSize(nw, &pw, &ph);
  // A size chosen by the creator stays; only a zero is replaced by the preferred size.
  if (nw->core.width == 0) nw->core.width = (Dimension)(pw > 0 ? pw : 1);
  if (nw->core.height == 0) nw->core.height = (Dimension)(ph > 0 ? ph : 1);
}

void ExposeProc(Widget w, XEvent*, Region) { Draw(w); }

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacFieldPart& o = F(old)->field;
  FacFieldPart& f = F(nw)->field;
  bool redraw = false;
  // Xt has already stored the client's pointer in f.text. The old buffer is put back so that
  // DropText frees or retires that one and not the client's string, and then the new string is
  // copied.
  if (f.text != o.text) {
    String given = f.text;
    f.text = o.text;
    DropText(f);
    f.text = FacStrDup(given);
    int n = given ? (int)std::strlen(given) : 0;
    f.alloced = given ? n + 1 : 0;
    f.tlen = n;
    if (f.editable) f.select_start = f.select_end = f.select_anchor = -1;
    // A shorter text may leave the cursor beyond its end.
    if (f.cursor_pos > f.tlen) f.cursor_pos = f.tlen;
    redraw = true;
  }
  if (f.relief != o.relief || f.justify != o.justify) redraw = true;
  // True makes Xt clear the window and send an expose event, which leads to Draw.
  return redraw ? True : False;
}

// Pointers from FacFieldGetText end here: the current text and the retired buffers are freed with
// the field.
void Destroy(Widget w) {
  FacFieldPart& f = F(w)->field;
  if (f.time_id) XtRemoveTimeOut(f.time_id);
  FacFree3DBorder(w, f.border);
  XtReleaseGC(w, f.writing_GC);
  XtReleaseGC(w, f.copy_GC);
  if (f.highlight_GC) XtReleaseGC(w, f.highlight_GC);
  if (f.text) utl_free(f.text);
  for (int i = 0; i < f.nretired; ++i) utl_free(f.retired[i]);
  if (f.retired) utl_free(f.retired);
  XtRemoveAllCallbacks(w, XtNcallback);
}

// Selects the whole text, so the first character typed replaces it. False tells the caller that
// the field didn't take the focus.
Boolean AcceptFocus(Widget w, Time* t) {
  FacFieldPart& f = F(w)->field;
  if (!f.editable || !XtIsRealized(w)) return False;
  XSetInputFocus(XtDisplay(w), XtWindow(w), RevertToNone, t ? *t : CurrentTime);
  f.select_anchor = f.select_start = 0;
  f.select_end = f.tlen;
  f.cursor_pos = 0;
  // The caret shows where typing goes, as after a click into the field.
  f.cursor_on = 1;
  Draw(w);
  return True;
}

// Yes when the request names both sizes and they equal the preferred ones, No when the field
// already has its preferred size, otherwise Almost with the preferred size as the offer.
XtGeometryResult QueryGeometry(Widget w, XtWidgetGeometry* req, XtWidgetGeometry* pref) {
  int pw, ph;
  PreferredSize(w, &pw, &ph);
  pref->request_mode = CWWidth | CWHeight;
  pref->width = (Dimension)pw;
  pref->height = (Dimension)ph;
  if ((req->request_mode & (CWWidth | CWHeight)) == (CWWidth | CWHeight) && req->width == pw &&
      req->height == ph)
    return XtGeometryYes;
  if (pw == w->core.width && ph == w->core.height) return XtGeometryNo;
  return XtGeometryAlmost;
}

// The character position under a pointer x.
int CharPos(Widget w, int x) {
  FacFieldPart& f = F(w)->field;
  if (x < f.label_x || !f.text) return 0;
  int pos = f.label_x;
  for (int k = 0; k <= f.tlen - 2; ++k) {
    int cw = Width(f.font, f.text + k, 1);
    if (x < pos + cw) return x >= pos + cw / 2 ? k + 1 : k;
    pos += cw;
  }
  return f.tlen;
}

// The text as deleting would leave it (selection, else the character
// before the cursor); the new cursor in *cursor.
std::string AfterDelete(const FacFieldPart& f, int* cursor) {
  std::string t = f.text ? std::string(f.text, (size_t)f.tlen) : std::string();
  *cursor = f.cursor_pos;
  if (f.select_start >= 0 && f.select_start < f.select_end) {
    int e = f.select_end > f.tlen ? f.tlen : f.select_end;
    t.erase((size_t)f.select_start, (size_t)(e - f.select_start));
    *cursor = f.select_start;
  } else if (f.cursor_pos > 0 && f.cursor_pos <= f.tlen) {
    t.erase((size_t)f.cursor_pos - 1, 1);
    *cursor = f.cursor_pos - 1;
  }
  return t;
}

void DeleteChar(Widget w) {
  FacFieldPart& f = F(w)->field;
  Unshare(f);
  if (f.select_start >= 0 && f.select_start < f.select_end) {
    int e = f.select_end > f.tlen ? f.tlen : f.select_end;
    // The count includes the closing null. Deleting 1 to 3 from "hello" moves "lo" and its null
    // down to position 1, leaving "hlo" with tlen 3.
    std::memmove(f.text + f.select_start, f.text + e, (size_t)(f.tlen - e) + 1);
    f.tlen -= e - f.select_start;
    f.cursor_pos = f.select_start;
    f.select_start = f.select_end = f.select_anchor = -1;
  } else if (f.text && f.cursor_pos > 0 && f.cursor_pos <= f.tlen) {
    // With the cursor at 0 or -1 there is nothing before it, and the text stays as it is.
    std::memmove(f.text + f.cursor_pos - 1, f.text + f.cursor_pos,
                 (size_t)(f.tlen - f.cursor_pos) + 1);
    --f.tlen;
    --f.cursor_pos;
  }
  Draw(w);
}

void InsertChar(Widget w, int c) {
  FacFieldPart& f = F(w)->field;
  // This test comes before the selection is deleted, so a key without a printable character, for
  // which KeyOf gives 0, doesn't wipe the selected text.
  if (c < 32 || c > 125) return;
  if (f.select_start >= 0 && f.select_start < f.select_end) DeleteChar(w);
  Unshare(f);
  // The text needs tlen + 2 bytes after the insertion. "abc" in 4 bytes has 3 + 1 >= 4 and moves
  // to a buffer of 14, leaving room for further typing.
  if (f.tlen + 1 >= f.alloced) {
    int grown = f.alloced + 10;
    char* t = (char*)utl_malloc((unsigned)grown);
    if (f.text) {
      std::memcpy(t, f.text, (size_t)f.tlen + 1);
      utl_free(f.text);
    }
    f.text = t;
    f.alloced = grown;
  }
  // The cursor is -1 after a selection was dropped by a focus-out or by SetValues; typing then
  // starts at the front.
  if (f.cursor_pos < 0) f.cursor_pos = 0;
  if (f.cursor_pos > f.tlen) f.cursor_pos = f.tlen;
  std::memmove(f.text + f.cursor_pos + 1, f.text + f.cursor_pos,
               (size_t)(f.tlen - f.cursor_pos) + 1);
  f.text[f.cursor_pos] = (char)c;
  ++f.cursor_pos;
  ++f.tlen;
  Draw(w);
}

// ---------------------------------------------------------------- actions

void BtnDown(Widget w, XEvent* ev, String*, Cardinal*) {
  FacFieldPart& f = F(w)->field;
  // A field that can't be edited acts as a button: a press runs its callbacks and no focus is
  // taken.
  if (!f.editable) {
    XtCallCallbackList(w, f.callbacks, nullptr);
    Draw(w);
    return;
  }
  Time t = ev && ev->type == ButtonPress ? ev->xbutton.time : CurrentTime;
  // Time is unsigned, so a t below last_press wraps to a huge difference and counts as a single
  // press. last_press isn't moved on here, so a third quick press is still measured from the
  // first.
  if (have_last_press && t - last_press < 300) {
    f.select_anchor = f.select_start = 0;
    f.select_end = f.tlen;
    f.cursor_pos = 0;
    Draw(w);
    return;
  }
  last_press = t;
  have_last_press = true;
  if (XtIsRealized(w)) XSetInputFocus(XtDisplay(w), XtWindow(w), RevertToNone, t);
  f.select_start = f.select_end = -1;
  int x = ev && ev->type == ButtonPress ? ev->xbutton.x : 0;
  // The press sets the anchor from which BtnMotion stretches the selection.
  f.cursor_pos = f.select_anchor = CharPos(w, x);
  f.cursor_on = 1;
  Draw(w);
}

// The anchor stays fixed and the pointer gives the other end, so start stays below end in both
// directions: from anchor 3, moving to 5 selects 3 to 5 and moving to 1 selects 1 to 3. Back on
// the anchor the selection is dropped.
void BtnMotion(Widget w, XEvent* ev, String*, Cardinal*) {
  FacFieldPart& f = F(w)->field;
  if (!f.editable || !ev || ev->type != MotionNotify) return;
  int p = CharPos(w, ev->xmotion.x);
  int a = f.select_anchor;
  if (a < 0) {
    f.select_anchor = f.select_start = f.select_end = p;
  } else if (a < p && p != f.select_end) {
    f.select_start = a;
    f.select_end = p;
  } else if (p < a && p != f.select_start) {
    f.select_start = p < 0 ? 0 : p;
    f.select_end = a;
  } else if (p == a) {
    f.select_start = f.select_end = -1;
  } else {
    // The pointer is still on the same character position, so there is nothing to redraw.
    return;
  }
  f.cursor_pos = p;
  Draw(w);
}

// Focus events of detail NotifyPointer come to the window under the pointer
// while the focus moves between the pointer's root and a window: the field
// neither gets nor loses the focus by them (a click into a field that
// followed such a focus-out lost its caret at once).
bool PointerDetail(const XEvent* ev) {
  return ev && (ev->type == FocusIn || ev->type == FocusOut) && ev->xfocus.detail == NotifyPointer;
}

void FocusInAction(Widget w, XEvent* ev, String*, Cardinal*) {
  if (PointerDetail(ev)) return;
  FacFieldPart& f = F(w)->field;
  f.border_on = 1;
  // The callbacks get the field itself as call data.
  XtCallCallbackList(w, f.focus_callback, (XtPointer)w);
  Draw(w);
}

void FocusOutAction(Widget w, XEvent* ev, String*, Cardinal*) {
  if (PointerDetail(ev)) return;
  FacFieldPart& f = F(w)->field;
  f.border_on = 0;
  // A selection is dropped together with the cursor position. Without one only the caret is hidden
  // and cursor_pos is kept.
  if (f.select_anchor >= 0 && f.select_start >= 0 && f.select_end >= 0) {
    f.select_anchor = f.select_start = f.select_end = -1;
    f.cursor_pos = -1;
    f.cursor_on = 0;
  } else if (f.cursor_on) {
    f.cursor_on = 0;
  }
  f.time_id = 0;
  Draw(w);
}

void DeleteAction(Widget w, XEvent*, String*, Cardinal*) {
  if (F(w)->field.editable) DeleteChar(w);
}

// False for anything but a key event, which leaves *c and *sym unset. *c is the first byte of the
// key's text, or 0 for a key that gives none.
bool KeyOf(XEvent* ev, int* c, KeySym* sym) {
  if (!ev || (ev->type != KeyPress && ev->type != KeyRelease)) return false;
  char buf[8] = {};
  int n = XLookupString(&ev->xkey, buf, sizeof buf, sym, nullptr);
  *c = n > 0 ? (unsigned char)buf[0] : 0;
  return true;
}

void InsertAction(Widget w, XEvent* ev, String*, Cardinal*) {
  int c;
  KeySym sym;
  if (!F(w)->field.editable || !KeyOf(ev, &c, &sym)) return;
  if (sym == XK_Delete || sym == XK_BackSpace) DeleteChar(w);
  else if (sym == XK_Shift_L || sym == XK_Shift_R) return;
  else InsertChar(w, c);
}

// The callbacks get the keysym as call data. It is that of the action and not of the key pressed:
// the translations bind Tab to moveRight and Return to moveDown, so they arrive as XK_Right and
// XK_Down.
void Move(Widget w, XtCallbackList list, KeySym sym) {
  if (F(w)->field.editable) XtCallCallbackList(w, list, (XtPointer)(long)sym);
}
void MoveUp(Widget w, XEvent*, String*, Cardinal*) { Move(w, F(w)->field.up_callback, XK_Up); }
void MoveDown(Widget w, XEvent*, String*, Cardinal*) {
  Move(w, F(w)->field.down_callback, XK_Down);
}
void MoveLeft(Widget w, XEvent*, String*, Cardinal*) {
  Move(w, F(w)->field.left_callback, XK_Left);
}
void MoveRight(Widget w, XEvent*, String*, Cardinal*) {
  Move(w, F(w)->field.right_callback, XK_Right);
}

// Takes digits from the main keys and the keypad and turns either into '0' to '9'. Delete and
// BackSpace are bound to the inherited deleteChar action, so here they do nothing and ring no
// bell.
void IntInsertAction(Widget w, XEvent* ev, String*, Cardinal*) {
  int c;
  KeySym sym;
  if (!F(w)->field.editable || !KeyOf(ev, &c, &sym)) return;
  if (sym >= XK_0 && sym <= XK_9) InsertChar(w, (int)(sym - XK_0) + '0');
  else if (sym >= XK_KP_0 && sym <= XK_KP_9) InsertChar(w, (int)(sym - XK_KP_0) + '0');
  else if (sym == XK_Delete || sym == XK_BackSpace) return;
  else XBell(XtDisplay(w), 0);
}

// The float field's candidate text after inserting c (c 0: after deleting).
std::string Candidate(const FacFieldPart& f, int c) {
  int cursor;
  if (!c) return AfterDelete(f, &cursor);
  std::string t = f.text ? std::string(f.text, (size_t)f.tlen) : std::string();
  int pos = f.cursor_pos;
  // The typed character will replace the selection, so the test must be made on the text without
  // it: with "1.5" fully selected, '-' is judged as "-" and not as "-1.5".
  if (f.select_start >= 0 && f.select_start < f.select_end) t = AfterDelete(f, &pos);
  if (pos < 0) pos = 0;
  if (pos > (int)t.size()) pos = (int)t.size();
  t.insert((size_t)pos, 1, (char)c);
  return t;
}

// The text is tested before the field is touched, so a refused character leaves text, cursor and
// selection as they were. False asks the caller for the bell.
bool FloatInsert(Widget w, int c) {
  std::string t = Candidate(F(w)->field, c);
  if ((int)t.size() > FAC_FLOAT_FIELD_MAX || !ValidFloat(t.c_str())) return false;
  InsertChar(w, c);
  return true;
}

// Deleting is refused when the rest couldn't be a number: taking the 1 from "1e5" would leave
// "e5". An empty rest is accepted.
bool FloatDelete(Widget w) {
  if (!ValidFloat(Candidate(F(w)->field, 0).c_str())) return false;
  DeleteChar(w);
  return true;
}

void FloatInsertAction(Widget w, XEvent* ev, String*, Cardinal*) {
  int c;
  KeySym sym;
  if (!F(w)->field.editable || !KeyOf(ev, &c, &sym)) return;
  bool ok = false;
  if (sym == XK_Shift_L || sym == XK_Shift_R) return;
  if (sym >= XK_0 && sym <= XK_9) ok = FloatInsert(w, (int)(sym - XK_0) + '0');
  else if (sym >= XK_KP_0 && sym <= XK_KP_9) ok = FloatInsert(w, (int)(sym - XK_KP_0) + '0');
  else if (sym == XK_minus || sym == XK_KP_Subtract) ok = FloatInsert(w, '-');
  else if (sym == XK_period || sym == XK_KP_Decimal) ok = FloatInsert(w, '.');
  else if (sym == XK_E || sym == XK_e) ok = FloatInsert(w, (int)(sym == XK_E ? 'E' : 'e'));
  else if (sym == XK_BackSpace || sym == XK_Delete) ok = FloatDelete(w);
  if (!ok) XBell(XtDisplay(w), 0);
}

XtActionsRec actions[] = {
    {(String) "btnDown", BtnDown},       {(String) "btnMotion", BtnMotion},
    {(String) "dblClick", BtnDown},      {(String) "focusIn", FocusInAction},
    {(String) "focusOut", FocusOutAction},     {(String) "deleteChar", DeleteAction},
    {(String) "insertChar", InsertAction}, {(String) "moveRight", MoveRight},
    {(String) "moveLeft", MoveLeft},     {(String) "moveUp", MoveUp},
    {(String) "moveDown", MoveDown},
};
// Xt looks for an action in the subclass's own table first, so these replace insertChar alone; the
// other names are still found in the field's table.
XtActionsRec int_actions[] = {{(String) "insertChar", IntInsertAction}};
XtActionsRec float_actions[] = {{(String) "insertChar", FloatInsertAction}};

// Xt takes the first entry that matches, so the general <Key> entry has to stay last or it would
// swallow Delete, the arrows, Tab and Return.
char translations[] =
    "<Btn1Down>:        btnDown() \n     <Btn1Motion>:      btnMotion() \n     "
    "<FocusIn>:\t\tfocusIn() \n     <FocusOut>:\tfocusOut() \n     <Key>Delete:       "
    "deleteChar() \n     <Key>BackSpace:    deleteChar() \n     <Key>Up:\t\tmoveUp() \n     "
    "<Key>Down:\t\tmoveDown() \n     <Key>Right:\tmoveRight() \n     <Key>Left:\t\tmoveLeft() "
    "\n     <Key>Tab:\t\tmoveRight() \n     <Key>Return:\tmoveDown() \n     <Key>:\t\tinsertChar()";

}  // namespace

FacFieldClassRec facFieldClassRec = {
    {
        (WidgetClass)&widgetClassRec, (String) "FacField", sizeof(FacFieldRec), nullptr, nullptr,
        False, Initialize, nullptr, XtInheritRealize, actions, XtNumber(actions), resources,
        XtNumber(resources), NULLQUARK, False, True, True, False, Destroy, nullptr, ExposeProc,
        SetValues, nullptr, XtInheritSetValuesAlmost, nullptr, AcceptFocus, XtVersion, nullptr,
        translations, QueryGeometry, nullptr, nullptr,
    },
    {0},
};

// Same record as the plain field, with only insertChar replaced. The null initialize, destroy and
// set_values are right because Xt chains these from the superclass; expose, focus and translations
// aren't chained and are inherited by name.
FacFieldClassRec facIntFieldClassRec = {
    {
        (WidgetClass)&facFieldClassRec, (String) "FacIntField", sizeof(FacFieldRec), nullptr,
        nullptr, False, nullptr, nullptr, XtInheritRealize, int_actions, XtNumber(int_actions),
        nullptr, 0, NULLQUARK, False, True, True, False, nullptr, XtInheritResize,
        XtInheritExpose, nullptr, nullptr, XtInheritSetValuesAlmost, nullptr,
        XtInheritAcceptFocus, XtVersion, nullptr, XtInheritTranslations, XtInheritQueryGeometry,
        nullptr, nullptr,
    },
    {0},
};

FacFieldClassRec facFloatFieldClassRec = {
    {
        (WidgetClass)&facFieldClassRec, (String) "FacFloatField", sizeof(FacFieldRec), nullptr,
        nullptr, False, nullptr, nullptr, XtInheritRealize, float_actions,
        XtNumber(float_actions), nullptr, 0, NULLQUARK, False, True, True, False, nullptr,
        XtInheritResize, XtInheritExpose, nullptr, nullptr, XtInheritSetValuesAlmost, nullptr,
        XtInheritAcceptFocus, XtVersion, nullptr, XtInheritTranslations, XtInheritQueryGeometry,
        nullptr, nullptr,
    },
    {0},
};

WidgetClass facFieldWidgetClass = (WidgetClass)&facFieldClassRec;
WidgetClass facIntFieldWidgetClass = (WidgetClass)&facIntFieldClassRec;
WidgetClass facFloatFieldWidgetClass = (WidgetClass)&facFloatFieldClassRec;

// Tests whether s can be the beginning of a number, since it runs on each keystroke: "", "-" and
// "1e" pass. States: 0 start, 1 whole part, 2 after the point, 3 after the e, 4 exponent.
// "-1.5e-3" goes 1, 1, 2, 2, 3, 4, 4 and passes; "1.2.3" fails in state 2 at the second point.
int ValidFloat(const char* s) {
  int state = 0;
  for (; s && *s; ++s) {
    char c = *s;
    bool digit = c >= '0' && c <= '9';
    bool sign = c == '+' || c == '-';
    bool exp = c == 'e' || c == 'E';
    switch (state) {
      case 0:
        if (sign || digit) state = 1;
        else if (c == '.') state = 2;
        else return 0;
        break;
      case 1:
        if (digit) state = 1;
        else if (c == '.') state = 2;
        else if (exp) state = 3;
        else return 0;
        break;
      case 2:
        if (digit) state = 2;
        else if (exp) state = 3;
        else return 0;
        break;
      case 3:
        if (sign || digit) state = 4;
        else return 0;
        break;
      default:
        if (!digit) return 0;
        break;
    }
  }
  return 1;
}

void FacFieldSetText(Widget w, const char* text) {
  if (!text) return;
  FacFieldPart& f = F(w)->field;
  // Besides protecting earlier callers, this lets text be the field's own pointer from
  // FacFieldGetText: that buffer is retired, not freed, and can still be read for the copy below.
  Unshare(f);
  int n = (int)std::strlen(text);
  // A buffer that is large enough is used again. The old text isn't needed, so it is freed without
  // being copied.
  if (f.alloced < n + 1) {
    if (f.text) utl_free(f.text);
    f.text = (char*)utl_malloc((unsigned)n + 1);
    f.alloced = n + 1;
  }
  std::memcpy(f.text, text, (size_t)n + 1);
  f.tlen = n;
  f.cursor_pos = n;
  f.select_start = f.select_end = f.select_anchor = -1;
  Draw(w);
}

// Gives the field's own buffer, or null without text. The caller must not free it; the mark makes
// the next edit go to a copy, so the contents stay as they were at this call.
char* FacFieldGetText(Widget w) {
  FacFieldPart& f = F(w)->field;
  if (f.text) f.handed_out = 1;
  return f.text;
}

// These two work on a field that isn't editable as well; that test is made in the actions.
void FacFieldInsertChar(Widget w, int c) { InsertChar(w, c); }
void FacFieldDeleteChar(Widget w) { DeleteChar(w); }

void FacFieldMinWidth(Widget w, int* width) {
  int h;
  PreferredSize(w, width, &h);
}

// Leaves out the margin that PreferredSize adds: a font height of 14 with facet 2 gives 14 + 4 - 2
// = 16.
void FacFieldMinHeight(Widget w, int* height) {
  FacFieldPart& f = F(w)->field;
  *height = FontHeight(f.font) + 2 * f.facet_width - 2;
}

// xs and ys scale the position only, while the font keeps its point size. The negative height in
// the font matrix turns the letters over, as suits a page whose y runs downwards like the
// window's.
void FacFieldPostscript(Widget w, FILE* fp, double xs, double ys) {
  FacFieldPart& f = F(w)->field;
  if (!f.text || !fp) return;
  Display* dpy = XtDisplay(w);
  int points;
  const char* family = FacPsFontFamily(dpy, f.font, &points);
  std::string text = FacPsText(f.text);
  std::fprintf(fp, "/%s findfont\n", family);
  std::fprintf(fp, "[%d 0 0 -%d 0 0] makefont setfont\n", points, points);
  int y = (int)(ys * Baseline(w));
  int W = w->core.width;
  if (f.justify == 0) {
    std::fprintf(fp, "%d %d moveto\n", (int)(xs * (f.facet_width + f.margin)), y);
  } else if (f.justify == 1) {
    // The printer's font may differ in width from the screen's, so the shift is left to
    // PostScript: back by the whole string width for right-justified text, by half of it for
    // centred.
    std::fprintf(fp, "%d %d moveto\n", (int)(xs * (W - f.margin - f.facet_width)), y);
    std::fprintf(fp, "(%s) stringwidth pop neg 0 rmoveto\n", text.c_str());
  } else {
    std::fprintf(fp, "%d %d moveto\n", (int)(xs * (W / 2)), y);
    std::fprintf(fp, "(%s) stringwidth pop 2 div neg 0 rmoveto\n", text.c_str());
  }
  std::fprintf(fp, "(%s) show\n", text.c_str());
}

void FacIntFieldSetValue(Widget w, int value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", value);
  FacFieldSetText(w, buf);
}

// Reads the text directly and not through FacFieldGetText, so the buffer isn't marked as handed
// out and the next edit needs no copy. Without text or a leading number the value is 0.
int FacIntFieldGetValue(Widget w) {
  int v = 0;
  const char* t = F(w)->field.text;
  if (!t || std::sscanf(t, "%d", &v) != 1) return 0;
  return v;
}

void FacFloatFieldSetValue(Widget w, float* value) {
  char buf[64];
  // Nine significant digits are enough to get the same float back. %16.9g pads with blanks on the
  // left, which are removed so the text starts with the number: 0.5 becomes "0.5" and not 13
  // blanks and "0.5".
  std::snprintf(buf, sizeof buf, "%16.9g", (double)*value);
  std::string t;
  for (const char* p = buf; *p; ++p)
    if (*p != ' ') t += *p;
  FacFieldSetText(w, t.c_str());
}

// *value is left alone when the text holds no number, such as "" or "-", so the caller should set
// it beforehand.
void FacFloatFieldGetValue(Widget w, float* value) {
  const char* t = F(w)->field.text;
  float v;
  if (t && std::sscanf(t, "%g", &v) == 1) *value = v;
}

// Follows the same check as typing; a refusal rings the bell only when the field is realized.
void FacFloatFieldInsertChar(Widget w, int c) {
  if (!FloatInsert(w, c) && XtIsRealized(w)) XBell(XtDisplay(w), 0);
}

void FacFloatFieldDeleteChar(Widget w) {
  if (!FloatDelete(w) && XtIsRealized(w)) XBell(XtDisplay(w), 0);
}
