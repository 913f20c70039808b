// The list box inside every scroll box.
#include "Xtk/FacListboxP.h"

#include <cstring>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

FacListboxWidget B(Widget w) { return (FacListboxWidget)w; }

// The time of the last single press in any list box.
Time last_press = 0;
bool have_last_press = false;

const char digits[] =
    "1234567890123456789012345678901234567890123456789012345678901234567890123456789";

#define OFF(f_) XtOffsetOf(FacListboxRec, listbox.f_)
#define INT_RES(name, cls, fld, def)                                                           \
  {(String)name, (String)cls, (String)XtRInt, sizeof(int), OFF(fld), (String)XtRImmediate,     \
   (XtPointer)def}
// XtRBool is the int-sized Bool, not the one-byte Boolean, so these fields are ints.
#define BOOL_RES(name, cls, fld, def)                                                          \
  {(String)name, (String)cls, (String)XtRBool, sizeof(int), OFF(fld), (String)XtRImmediate,    \
   (XtPointer)def}

XtResource resources[] = {
    INT_RES("facFacetWidth", "FacFacetWidth", facet_width, 2),
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacListboxRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    INT_RES("facShadePrcnt", "FacShadePrcnt", shade_prcnt, 15),
    {(String) "facWritingColor", (String) "FacWritingColor", (String)XtRPixel, sizeof(Pixel),
     OFF(writing_color), (String)XtRString, (XtPointer) "#ff7200"},
    INT_RES("facMargin", "FacMargin", margin, 5),
    INT_RES("facListPosition", "FacListPosition", list_pos, 0),
    {(String) "facList", (String) "FacList", (String)XtRPointer, sizeof(String*), OFF(list),
     (String)XtRImmediate, nullptr},
    INT_RES("facNumShown", "FacNumShown", num_shown, 10),
    INT_RES("facStrLength", "FacStrLength", str_length, 0),
    BOOL_RES("facActiveSelect", "FacActiveSelect", active_select, 1),
    INT_RES("facSelected", "FacSelected", selected, -1),
    {(String) "facFont", (String) "FacFont", (String)XtRFontStruct, sizeof(XFontStruct*),
     OFF(font), (String)XtRString, (XtPointer) "*helvetica-medium-r-*-100*"},
    {(String)XtNcallback, (String)XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     OFF(callbacks), (String)XtRCallback, nullptr},
    {(String) "ptrCallback", (String) "PtrCallback", (String)XtRCallback, sizeof(XtCallbackList),
     OFF(ptr_callback), (String)XtRCallback, nullptr},
    BOOL_RES("facColorSelector", "FacColorSelector", color_select, 0),
    {(String) "facColorList", (String) "FacColorList", (String)XtRPointer, sizeof(int*),
     OFF(color_list), (String)XtRImmediate, nullptr},
};

int Ascent(FacListboxPart& b) { return b.font ? b.font->max_bounds.ascent : 0; }
int Descent(FacListboxPart& b) { return b.font ? b.font->max_bounds.descent : 0; }

// The characters of an entry that are drawn: a line end closing the text
// (messages usually end with one) is no character of the line.
int DrawnLength(const char* s) {
  if (!s) return 0;
  size_t n = std::strlen(s);
  while (n > 0 && (s[n - 1] == '\n' || s[n - 1] == '\r')) --n;
  return (int)n;
}

// Measures the list and the row height. item_size is kept at 1 or more, even without a font,
// because Row and Resize divide by it, and is therefore set before the early return. The text
// width is the larger of the estimate for str_length characters and the widest real line.
void SizeList(Widget w) {
  FacListboxPart& b = B(w)->listbox;
  b.item_size = Ascent(b) + Descent(b) + b.text_space;
  if (b.item_size < 1) b.item_size = 1;
  if (!b.list) {
    b.list_len = 0;
    b.text_width = 10;
    return;
  }
  int n = b.str_length > 80 ? 80 : b.str_length;  // the measure has 79 digits and its end
  int tw = n > 0 && b.font ? XTextWidth(b.font, digits, n > 79 ? 79 : n) : 0;
  if (tw < 1) tw = 10;
  int len = 0;
  for (; b.list[len]; ++len) {
    int lw = b.font ? XTextWidth(b.font, b.list[len], DrawnLength(b.list[len])) : 0;
    if (lw > tw) tw = lw;
  }
  b.text_width = tw;
  b.list_len = len;
}

// Writable cells go back in one call, read-only colours one by one, skipping rows marked -1 that
// hold none. It has to run before GetCells is called again, while ncells still gives the old
// number of rows.
void FreeCells(Widget w) {
  FacListboxPart& b = B(w)->listbox;
  if (!b.color_pixels) return;
  Colormap cmap = w->core.colormap;
  if (b.cells_writable) {
    if (b.ncells > 0) XFreeColors(XtDisplay(w), cmap, b.color_pixels, b.ncells, 0);
  } else {
    for (int i = 0; i < b.ncells; ++i)
      if (b.color_pixels[i] != (Pixel)-1)
        XFreeColors(XtDisplay(w), cmap, &b.color_pixels[i], 1, 0);
  }
  utl_free(b.color_pixels);
  b.color_pixels = nullptr;
  b.ncells = 0;
}

// One colour cell per shown row: writable cells where the colormap has
// them, else a slot per row for colours allocated as the rows are drawn.
void GetCells(Widget w) {
  FacListboxPart& b = B(w)->listbox;
  int n = b.num_shown > 0 ? b.num_shown : 0;
  b.color_pixels = (Pixel*)utl_calloc((unsigned)n + 1, sizeof(Pixel));
  b.ncells = n;
  unsigned long planes;
  if (n > 0 && XAllocColorCells(XtDisplay(w), w->core.colormap, False, &planes, 0,
                                b.color_pixels, (unsigned)n)) {
    b.cells_writable = 1;
  } else {
    b.cells_writable = 0;
    for (int i = 0; i < n; ++i) b.color_pixels[i] = (Pixel)-1;
  }
}

// The highlight context swaps the two colours, so a selected row appears inverted. XtGetGC hands
// out shared contexts: they must not be altered and go back through XtReleaseGC.
void MakeTextGCs(Widget w) {
  FacListboxPart& b = B(w)->listbox;
  XGCValues v;
  XtGCMask mask = GCForeground | GCBackground;
  if (b.font) {
    v.font = b.font->fid;
    mask |= GCFont;
  }
  v.foreground = b.writing_color;
  v.background = w->core.background_pixel;
  b.writing_GC = XtGetGC(w, mask, &v);
  v.foreground = w->core.background_pixel;
  v.background = b.writing_color;
  b.highlight_GC = XtGetGC(w, mask, &v);
}

// Top of the first row, half a text space above its letters. With margin 5, facet 2, ascent 10,
// descent 3 and text space 3 it is 6 and a row is 16 high. Draw puts the first baseline at 17 and
// starts its fill at 17 - 10 - 1 = 6 too; the two must keep agreeing, or outlines and clicks miss
// the rows.
int RowTop(FacListboxPart& b) { return b.margin + b.facet_width - b.text_space / 2; }

// Composes the rows in a pixmap and copies it over in one go, so the window does not flicker
// through half-drawn states.
void Draw(Widget w) {
  if (batch_run || !XtIsRealized(w)) return;
  FacListboxPart& b = B(w)->listbox;
  Display* dpy = XtDisplay(w);
  int W = w->core.width, H = w->core.height;
  if (W <= 0 || H <= 0) return;
  Pixmap pm = XCreatePixmap(dpy, XtWindow(w), (unsigned)W, (unsigned)H, w->core.depth);
  FacFill3DRectangle(dpy, pm, b.border, 0, 0, W, H, b.facet_width, FacSunken);
  int x = b.margin + b.facet_width;
  int base = x + Ascent(b);
  // Picks the lines in view. With 30 lines and 10 shown, position 5 gives 5 to 14, and 25, past
  // the last full page, gives 20 to 29. An empty list gives a finish of -1 and the loop draws
  // nothing.
  if (b.list_len <= b.num_shown) {
    b.start = 0;
    b.finish = b.list_len - 1;
  } else if (b.list_pos <= b.list_len - b.num_shown) {
    b.start = b.list_pos;
    b.finish = b.list_pos + b.num_shown - 1;
  } else {
    b.start = b.list_len - b.num_shown;
    b.finish = b.list_len - 1;
  }
  for (int i = b.start, j = 0; i <= b.finish && b.list; ++i, ++j) {
    int y = base + j * b.item_size;
    const char* s = b.list[i];
    int n = DrawnLength(s);
    if (b.color_select) {
      if (b.color_list && b.color_pixels && j < b.ncells) {
        XColor c;
        // color_list holds three ints per line and is indexed by line, while the cells belong to
        // screen rows. The factor 256 takes a component of 0 to 255 to the 16-bit range of XColor:
        // 255 becomes 65280.
        c.red = (unsigned short)(b.color_list[3 * i] * 256);
        c.green = (unsigned short)(b.color_list[3 * i + 1] * 256);
        c.blue = (unsigned short)(b.color_list[3 * i + 2] * 256);
        c.flags = DoRed | DoGreen | DoBlue;
        bool have = true;
        if (b.cells_writable) {
          c.pixel = b.color_pixels[j];
          XStoreColor(dpy, w->core.colormap, &c);
        } else {
          // The row's former colour is released before a new one is requested, and the slot is set
          // to -1 in between, so a failed allocation leaves nothing to be freed twice. Such a row
          // gets no fill, but its text is still drawn.
          if (b.color_pixels[j] != (Pixel)-1)
            XFreeColors(dpy, w->core.colormap, &b.color_pixels[j], 1, 0);
          b.color_pixels[j] = (Pixel)-1;
          have = XAllocColor(dpy, w->core.colormap, &c) != 0;
          if (have) b.color_pixels[j] = c.pixel;
        }
        if (have) {
          XSetForeground(dpy, b.color_GC, c.pixel);
          XFillRectangle(dpy, pm, b.color_GC, b.facet_width,
                         y - Ascent(b) - b.text_space / 2 + 1,
                         (unsigned)(W - 2 * b.facet_width > 0 ? W - 2 * b.facet_width : 1),
                         (unsigned)(b.item_size - 1 > 0 ? b.item_size - 1 : 1));
        }
      }
      if (n > 0) XDrawString(dpy, pm, b.writing_GC, x, y, s, n);
    } else if (i == b.selected) {
      XFillRectangle(dpy, pm, b.writing_GC, b.facet_width, y - Ascent(b) - b.text_space / 2,
                     (unsigned)(W - 2 * b.facet_width > 0 ? W - 2 * b.facet_width : 1),
                     (unsigned)b.item_size);
      if (n > 0) XDrawString(dpy, pm, b.highlight_GC, x, y, s, n);
    } else if (n > 0) {
      XDrawString(dpy, pm, b.writing_GC, x, y, s, n);
    }
  }
  XCopyArea(dpy, pm, XtWindow(w), b.copy_GC, 0, 0, (unsigned)W, (unsigned)H, 0, 0);
  XFreePixmap(dpy, pm);
  // Drawn straight into the window after the copy, which has just painted over the pointer
  // outline.
  if (b.active_entry >= 0 && b.active_select)
    XDrawRectangle(dpy, XtWindow(w), b.writing_GC, 0, RowTop(b) + b.active_entry * b.item_size,
                   (unsigned)(W - 2 * b.facet_width), (unsigned)b.item_size);
}

// A y above the first row counts as row 0. There is no limit at the lower end, so Track and LineAt
// compare with the list length themselves.
int Row(Widget w, int y) {
  FacListboxPart& b = B(w)->listbox;
  int r = y - RowTop(b);
  if (r < 0) r = 0;
  return r / b.item_size;
}

void Outline(Widget w, int row, GC gc) {
  FacListboxPart& b = B(w)->listbox;
  if (row < 0 || !XtIsRealized(w) || batch_run) return;
  XDrawRectangle(XtDisplay(w), XtWindow(w), gc, 0, RowTop(b) + row * b.item_size,
                 (unsigned)(w->core.width - 2 * b.facet_width), (unsigned)b.item_size);
}

void Unhighlight(Widget w) {
  FacListboxPart& b = B(w)->listbox;
  if (!b.active_select || b.active_entry < 0) return;
  Outline(w, b.active_entry, b.border->sunken_GC);
  b.active_entry = -1;
}

// Motion passes erase as true; entering passes false, since the leave action has already removed
// the outline. Below the last line the present outline stays. active_entry is a screen row and not
// a line index, so the outline keeps its place while the list scrolls.
void Track(Widget w, int y, bool erase) {
  FacListboxPart& b = B(w)->listbox;
  if (!b.active_select) return;
  int row = Row(w, y);
  if (row >= b.list_len) row = -1;
  if (row < 0 || row == b.active_entry) return;
  if (erase) Unhighlight(w);
  Outline(w, row, b.writing_GC);
  b.active_entry = row;
}

void MotionHandler(Widget w, XtPointer, XEvent* ev, Boolean*) {
  if (ev->type == MotionNotify) Track(w, ev->xmotion.y, true);
}

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacListboxPart& b = B(nw)->listbox;
  b.border = FacGet3DBorder(nw, nw->core.background_pixel, b.shade_prcnt);
  MakeTextGCs(nw);
  XGCValues v;
  v.function = GXcopy;
  b.copy_GC = XtGetGC(nw, GCFunction, &v);
  // Must be set before SizeList, which adds it into the row height.
  b.text_space = Descent(b);
  SizeList(nw);
  if (b.num_shown == 0)
    b.num_shown = ((int)nw->core.height - 2 * b.facet_width - b.margin) / b.item_size;
  if (nw->core.width == 0)
    nw->core.width = (Dimension)(2 * b.facet_width + 2 * b.margin + b.text_width);
  // Ten rows of 16 with facet 2 and margin 5 ask for 160 + 4 + 10 = 174 pixels, from which Resize
  // gets (174 - 4 - 5) / 16 = 10 rows back.
  if (nw->core.height == 0)
    nw->core.height = (Dimension)(b.item_size * b.num_shown + 2 * b.facet_width + 2 * b.margin);
  b.active_entry = -1;
  b.start = b.finish = 0;
  XtAddEventHandler(nw, PointerMotionMask, False, MotionHandler, nullptr);
  b.color_pixels = nullptr;
  b.ncells = 0;
  b.cells_writable = 0;
  b.color_GC = nullptr;
  // GetCells needs the final num_shown, as it makes one cell per row. color_GC is a private
  // context because Draw changes its foreground for the rows, which a shared one from XtGetGC does
  // not allow.
  if (b.color_select) {
    GetCells(nw);
    b.color_GC = XCreateGC(XtDisplay(nw), RootWindowOfScreen(XtScreen(nw)), 0, nullptr);
  }
  if (!b.active_select) XtRemoveAllCallbacks(nw, XtNcallback);
}

void ExposeProc(Widget w, XEvent*, Region) { Draw(w); }

void Resize(Widget w) {
  FacListboxPart& b = B(w)->listbox;
  int n = ((int)w->core.height - 2 * b.facet_width - b.margin) / b.item_size;
  if (n < 0) n = 0;
  bool changed = n != b.num_shown;
  b.num_shown = n;
  // There is one cell per shown row, so a new row count needs a new set; an unchanged count keeps
  // the colours.
  if (b.color_select && changed) {
    FreeCells(w);
    GetCells(w);
  }
}

// The list is not copied: the widget reads the caller's array in place, so the array must stay
// valid while it is set. The lines are counted again even for the same pointer, because the caller
// may have added or removed some. A new pointer or count measures again and returns to the top,
// overriding a position set in the same call.
Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacListboxPart& o = B(old)->listbox;
  FacListboxPart& b = B(nw)->listbox;
  int old_len = o.list_len;
  int new_len = 0;
  if (b.list)
    while (b.list[new_len]) ++new_len;
  if (b.list != o.list || new_len != old_len) {
    SizeList(nw);
    b.list_pos = 0;
  }
  if (b.writing_color != o.writing_color) {
    XtReleaseGC(nw, o.writing_GC);
    XtReleaseGC(nw, o.highlight_GC);
    MakeTextGCs(nw);
  }
  // True makes the Intrinsics redraw each time, so text changed in place shows even when the
  // number of lines is the same.
  return True;
}

void Destroy(Widget w) {
  FacListboxPart& b = B(w)->listbox;
  FacFree3DBorder(w, b.border);
  XtReleaseGC(w, b.writing_GC);
  XtReleaseGC(w, b.highlight_GC);
  XtReleaseGC(w, b.copy_GC);
  FreeCells(w);
  if (b.color_GC) XFreeGC(XtDisplay(w), b.color_GC);
  XtRemoveAllCallbacks(w, XtNcallback);
  XtRemoveAllCallbacks(w, (String) "ptrCallback");
  XtRemoveEventHandler(w, PointerMotionMask, False, MotionHandler, nullptr);
}

int EventY(XEvent* ev) {
  if (!ev) return 0;
  if (ev->type == ButtonPress || ev->type == ButtonRelease) return ev->xbutton.y;
  if (ev->type == EnterNotify || ev->type == LeaveNotify) return ev->xcrossing.y;
  if (ev->type == MotionNotify) return ev->xmotion.y;
  return 0;
}

int LineAt(Widget w, XEvent* ev) {
  FacListboxPart& b = B(w)->listbox;
  int i = Row(w, EventY(ev)) + b.list_pos;
  return i < b.list_len ? i : -1;
}

// The callback runs only for a real line, but the selection is cleared and redrawn even when the
// click missed.
void DblClick(Widget w, XEvent* ev, String*, Cardinal*) {
  FacListboxPart& b = B(w)->listbox;
  if (!b.active_select) return;
  b.selected = LineAt(w, ev);
  if (b.selected >= 0) XtCallCallbackList(w, b.callbacks, (XtPointer)(long)b.selected);
  Draw(w);
}

// Tells a double press by the server time in milliseconds: presses at 1000 and 1299 make a double,
// at 1000 and 1300 two single ones. A double press does not renew last_press. A single press below
// the last line clears the selection and calls ptrCallback with -1.
void BtnDown(Widget w, XEvent* ev, String* p, Cardinal* n) {
  FacListboxPart& b = B(w)->listbox;
  if (!b.active_select) return;
  Time t = ev && ev->type == ButtonPress ? ev->xbutton.time : 0;
  if (have_last_press && t - last_press <= 299) {
    DblClick(w, ev, p, n);
    return;
  }
  last_press = t;
  have_last_press = true;
  b.selected = LineAt(w, ev);
  // The selection is stored before the call, so the callback can already read it through
  // FacListboxGetSelected.
  XtCallCallbackList(w, b.ptr_callback, (XtPointer)(long)b.selected);
  Draw(w);
}

void HighlightAction(Widget w, XEvent* ev, String*, Cardinal*) { Track(w, EventY(ev), false); }
void UnhighlightAction(Widget w, XEvent*, String*, Cardinal*) { Unhighlight(w); }

XtActionsRec actions[] = {
    {(String) "btnDown", BtnDown},
    {(String) "dblClick", DblClick},
    {(String) "btn2Click", DblClick},
    {(String) "highlight", HighlightAction},
    {(String) "unhighlight", UnhighlightAction},
};
char translations[] =
    "<Btn1Down>: btnDown()\n<Btn1Up>(2): dblClick()\n<Btn2Up>: btn2Click()\n"
    "<EnterWindow>: highlight()\n<LeaveWindow>: unhighlight()";

// Common end of the scroll functions: reports the resulting position and redraws, even when the
// position has not changed.
void Moved(Widget w, int* position) {
  if (position) *position = B(w)->listbox.list_pos;
  Draw(w);
}

}  // namespace

FacListboxClassRec facListboxClassRec = {
    {
        (WidgetClass)&widgetClassRec, (String) "FacListbox", sizeof(FacListboxRec), nullptr,
        nullptr, False, Initialize, nullptr, XtInheritRealize, actions, XtNumber(actions),
        resources, XtNumber(resources), NULLQUARK, True, True, True, False, Destroy, Resize,
        ExposeProc, SetValues, nullptr, XtInheritSetValuesAlmost, nullptr, nullptr, XtVersion,
        nullptr, translations, nullptr, nullptr, nullptr,
    },
    {0},
};
WidgetClass facListboxWidgetClass = (WidgetClass)&facListboxClassRec;

void FacListboxNumShown(Widget w, int* n) { *n = B(w)->listbox.num_shown; }
void FacListboxPosition(Widget w, int* p) { *p = B(w)->listbox.list_pos; }
void FacListboxGetSelected(Widget w, int* s) { *s = B(w)->listbox.selected; }

void FacListboxScrollUp(Widget w, int* p) {
  FacListboxPart& b = B(w)->listbox;
  if (b.list_pos > 0) --b.list_pos;
  Moved(w, p);
}

void FacListboxScrollDown(Widget w, int* p) {
  FacListboxPart& b = B(w)->listbox;
  // The last useful position is list_len - num_shown: with 30 lines and 10 shown it goes from 19
  // to 20 and stays there.
  if (b.list_pos <= b.list_len - b.num_shown - 1) ++b.list_pos;
  Moved(w, p);
}

void FacListboxPageUp(Widget w, int* p) {
  FacListboxPart& b = B(w)->listbox;
  if (b.list_pos > 0) {
    // A page is one line less than is shown, so one line stays in view: with 10 shown, 20 becomes
    // 11 and a position below 9 becomes 0.
    if (b.list_pos < b.num_shown - 1) b.list_pos = 0;
    else b.list_pos -= b.num_shown - 1;
  }
  Moved(w, p);
}

void FacListboxPageDown(Widget w, int* p) {
  FacListboxPart& b = B(w)->listbox;
  if (b.list_pos <= b.list_len - b.num_shown - 1) {
    // The smaller of the last full page and one page on: with 30 lines and 10 shown, 5 goes to 14,
    // while 15 goes to 20 and not 24.
    int a = b.list_len - b.num_shown, c = b.list_pos + b.num_shown - 1;
    b.list_pos = a < c ? a : c;
  }
  Moved(w, p);
}

// Limits the position to the full pages: with 30 lines and 10 shown, 35 becomes 20 and -3 becomes
// 0, and a list shorter than the box stays at 0. Asking for the present position returns at once
// without a redraw.
void FacListboxSetPosition(Widget w, int position) {
  FacListboxPart& b = B(w)->listbox;
  if (position == b.list_pos) return;
  int hi = b.list_len - b.num_shown;
  if (hi < 0) hi = 0;
  if (position < 0) position = 0;
  if (position > hi) position = hi;
  b.list_pos = position;
  Draw(w);
}
