// Labels, push buttons, toggles and toggle boxes.
#include "Xtk/FacButtonP.h"

#include <X11/Xatom.h>

#include <cstring>
#include <string>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"

namespace {

// Four Xt widget classes: a text label, a push button, a toggle and a box of toggles. Xt calls
// their procedures through the class records near the end. Each label, button and toggle owns a
// copy of its text and gives back its graphics contexts when destroyed. The box makes one toggle
// per list entry and listens to their callbacks to keep its selection. State changes redraw by
// calling the expose procedure directly, which returns at once for an unrealized widget or in a
// batch run. A missing font counts as height 0.
int FontHeight(XFontStruct* f) { return f ? f->max_bounds.ascent + f->max_bounds.descent : 0; }
int FontDescent(XFontStruct* f) { return f ? f->max_bounds.descent : 0; }
// Centres the font's full height: height 30 with ascent 10 and descent 4 gives 15 + 7 - 4 = 18, so
// the text spans 8 to 22.
int Baseline(Widget w, XFontStruct* f) {
  return (int)w->core.height / 2 + FontHeight(f) / 2 - FontDescent(f);
}

// Answers Xt's size query. The preferred size is stored before any return, so the asker can read
// it whatever the result: Yes when both sides were asked for and match, No when the widget already
// has that size, Almost otherwise.
XtGeometryResult Answer(Widget w, int pw, int ph, XtWidgetGeometry* req, XtWidgetGeometry* pref) {
  pref->request_mode = CWWidth | CWHeight;
  pref->width = (Dimension)pw;
  pref->height = (Dimension)ph;
  if ((req->request_mode & (CWWidth | CWHeight)) == (CWWidth | CWHeight) && req->width == pw &&
      req->height == ph)
    return XtGeometryYes;
  if (pw == w->core.width && ph == w->core.height) return XtGeometryNo;
  return XtGeometryAlmost;
}

// Replaces an owned text by a copy of another one; the buffer is only
// reallocated when the new text is longer.
void ReplaceText(String* slot, const char* text) {
  // A null text counts as empty.
  if (!text) text = "";
  size_t n = std::strlen(text);
  // The present text's length stands for the buffer size. After a cut from 10 to 3 characters, a
  // text of 6 gets a new buffer.
  if (*slot && std::strlen(*slot) >= n) {
    std::memcpy(*slot, text, n + 1);
    return;
  }
  if (*slot) utl_free(*slot);
  *slot = FacStrDup(text);
}

// XtGetGC hands out shared, read-only contexts: do not change one, and match each with
// XtReleaseGC. Without a font the context keeps the server's default.
GC TextGC(Widget w, Pixel fg, XFontStruct* f, bool with_background) {
  XGCValues v;
  XtGCMask mask = GCForeground;
  v.foreground = fg;
  if (with_background) {
    v.background = w->core.background_pixel;
    mask |= GCBackground;
  }
  if (f) {
    v.font = f->fid;
    mask |= GCFont;
  }
  return XtGetGC(w, mask, &v);
}

// A null or empty string draws nothing.
void DrawString(Widget w, GC gc, int x, int y, const char* s) {
  if (s && *s) XDrawString(XtDisplay(w), XtWindow(w), gc, x, y, s, (int)std::strlen(s));
}

// Stores into the core's own background field under another resource name, so Xt paints the window
// with it.
#define BG_RES(Rec)                                                                             \
  {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,             \
   sizeof(Pixel), XtOffsetOf(Rec, core.background_pixel), (String)XtRString, (XtPointer) "#262626"}
// Overrides the core default of one pixel with no border.
#define BW_RES(Rec)                                                                             \
  {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),    \
   XtOffsetOf(Rec, core.border_width), (String)XtRImmediate, (XtPointer)0}
#define INT_RES(name, cls, Rec, field, def)                                                  \
  {(String)name, (String)cls, (String)XtRInt, sizeof(int), XtOffsetOf(Rec, field),          \
   (String)XtRImmediate, (XtPointer)def}
// The null default lets the initialize procedures tell an unset text and use the widget's name.
// The toggle box uses this also for its list pointer, which has the same size as a String.
#define STR_RES(name, cls, Rec, field)                                                       \
  {(String)name, (String)cls, (String)XtRString, sizeof(String), XtOffsetOf(Rec, field),    \
   (String)XtRImmediate, nullptr}
#define FONT_RES(Rec, field)                                                                 \
  {(String) "facFont", (String) "FacFont", (String)XtRFontStruct, sizeof(XFontStruct*),     \
   XtOffsetOf(Rec, field), (String)XtRString, (XtPointer) "*helvetica-medium-r-*-100*"}
#define COLOR_RES(Rec, field)                                                                \
  {(String) "facWritingColor", (String) "FacWritingColor", (String)XtRPixel, sizeof(Pixel), \
   XtOffsetOf(Rec, field), (String)XtRString, (XtPointer) "#ff7200"}
#define CB_RES(Rec, field)                                                                   \
  {(String)XtNcallback, (String)XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),   \
   XtOffsetOf(Rec, field), (String)XtRCallback, nullptr}
#define PIXMAP_RES(Rec, field)                                                               \
  {(String) "facPixmap", (String) "FacPixmap", (String)XtRPixmap, sizeof(Pixmap),           \
   XtOffsetOf(Rec, field), (String)XtRImmediate, (XtPointer)None}

// Entries follow the field order of CoreClassPart. The argument res must be a real array, since
// XtNumber counts its elements. Exposures are compressed, so the expose procedures redraw the
// whole widget and ignore the region.
#define CORE_CLASS(super, name, Rec, init, actions, nact, res, destroy, resize, expose, setv, \
                   tm, query)                                                                 \
  {                                                                                           \
    (WidgetClass)(super), (String)name, sizeof(Rec), nullptr, nullptr, False, init, nullptr,  \
        XtInheritRealize, actions, nact, res, XtNumber(res), NULLQUARK, True, True, True,     \
        False, destroy, resize, expose, setv, nullptr, XtInheritSetValuesAlmost, nullptr,     \
        nullptr, XtVersion, nullptr, tm, query, nullptr, nullptr                              \
  }

// ---------------------------------------------------------------- FacLabel

FacLabelRec* Lab(Widget w) { return (FacLabelRec*)w; }

// Justify 0 is left, 1 is right and any other value is centred, as LabelX reads it.
XtResource label_resources[] = {
    BG_RES(FacLabelRec),
    BW_RES(FacLabelRec),
    INT_RES("facMargin", "FacMargin", FacLabelRec, label.margin, 5),
    STR_RES("facText", "FacText", FacLabelRec, label.text),
    FONT_RES(FacLabelRec, label.font),
    COLOR_RES(FacLabelRec, label.writing_color),
    INT_RES("facJustify", "FacJustify", FacLabelRec, label.justify, 0),
};

// For width 100, text 40 and margin 5 the start is 5 at the left, 55 at the right and 30 when
// centred.
int LabelX(Widget w) {
  FacLabelPart& l = Lab(w)->label;
  int tw = FacTextWidth(l.font, l.text);
  if (l.justify == 0) return l.margin;
  if (l.justify == 1) return (int)w->core.width - tw - l.margin;
  return (int)w->core.width / 2 - tw / 2;
}

void LabelInitialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacLabelPart& l = Lab(nw)->label;
  // The resource points to the creator's string; the copy lets that string go away and is what
  // LabelDestroy frees.
  l.text = FacStrDup(l.text ? l.text : XtName(nw));
  l.writing_GC = TextGC(nw, l.writing_color, l.font, false);
  if (nw->core.width == 0)
    nw->core.width = (Dimension)(2 * l.margin + FacTextWidth(l.font, l.text));
  // A size given by the creator is kept; only a side left at 0 is worked out from the text.
  if (nw->core.height == 0) nw->core.height = (Dimension)(FontHeight(l.font) + 2 * l.margin);
}

void LabelExpose(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacLabelPart& l = Lab(w)->label;
  DrawString(w, l.writing_GC, LabelX(w), Baseline(w, l.font), l.text);
}

// Gives back just what LabelInitialize took: the context and the text copy.
void LabelDestroy(Widget w) {
  XtReleaseGC(w, Lab(w)->label.writing_GC);
  utl_free(Lab(w)->label.text);
}

XtGeometryResult LabelQuery(Widget w, XtWidgetGeometry* req, XtWidgetGeometry* pref) {
  FacLabelPart& l = Lab(w)->label;
  return Answer(w, 2 * l.margin + FacTextWidth(l.font, l.text), FontHeight(l.font) + 2 * l.margin,
                req, pref);
}

// ---------------------------------------------------------------- FacButton

FacButtonRec* Btn(Widget w) { return (FacButtonRec*)w; }

XtResource button_resources[] = {
    BG_RES(FacButtonRec),
    BW_RES(FacButtonRec),
    INT_RES("facMargin", "FacMargin", FacButtonRec, button.margin, 5),
    INT_RES("facFacetWidth", "FacFacetWidth", FacButtonRec, button.facet_width, 2),
    INT_RES("facShadePrcnt", "FacShadePrcnt", FacButtonRec, button.shade_prcnt, 15),
    STR_RES("facLabel", "FacLabel", FacButtonRec, button.label),
    FONT_RES(FacButtonRec, button.font),
    COLOR_RES(FacButtonRec, button.writing_color),
    CB_RES(FacButtonRec, button.callbacks),
    PIXMAP_RES(FacButtonRec, button.pixmap),
};

// A checkerboard bitmap, made at the first call on that widget's display and then shared by the
// buttons, so no single button may free it.
Pixmap Stipple(Widget w) {
  static Pixmap stipple = None;
  if (stipple == None) {
    unsigned char rows[32];
    for (int i = 0; i < 16; ++i) {
      // Alternate rows are shifted by one pixel. Both bytes of each value are equal, so byte order
      // does not matter.
      unsigned short v = i % 2 ? 0xaaaa : 0x5555;
      rows[2 * i] = (unsigned char)(v & 0xff);
      rows[2 * i + 1] = (unsigned char)(v >> 8);
    }
    Display* dpy = XtDisplay(w);
    stipple = XCreateBitmapFromData(dpy, RootWindow(dpy, DefaultScreen(dpy)), (char*)rows, 16, 16);
  }
  return stipple;
}

// Makes two contexts from one set of values, both to be released in ButtonDestroy.
void ButtonGCs(Widget w) {
  FacButtonPart& b = Btn(w)->button;
  XGCValues v;
  XtGCMask mask = GCForeground | GCBackground;
  v.foreground = b.writing_color;
  v.background = w->core.background_pixel;
  if (b.font) {
    v.font = b.font->fid;
    mask |= GCFont;
  }
  b.writing_GC = XtGetGC(w, mask, &v);
  // Filling through the stipple leaves out every other pixel, which gives the label of an
  // insensitive button its grey look.
  v.fill_style = FillStippled;
  v.stipple = Stipple(w);
  b.insense_GC = XtGetGC(w, mask | GCFillStyle | GCStipple, &v);
}

// With margin 5, facet width 2 and a label of 40 this is 2 * 7 + 40 = 54.
int ButtonPrefW(FacButtonPart& b) {
  return 2 * (b.margin + b.facet_width) + FacTextWidth(b.font, b.label);
}
// Only one margin in all goes into the height, half above and half below the text: 14 + 4 + 5 =
// 23.
int ButtonPrefH(FacButtonPart& b) { return FontHeight(b.font) + 2 * b.facet_width + b.margin; }

void ButtonInitialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacButtonPart& b = Btn(nw)->button;
  // The border's shades are derived from the background colour, so that must be set before.
  b.border = FacGet3DBorder(nw, nw->core.background_pixel, b.shade_prcnt);
  b.label = FacStrDup(b.label ? b.label : XtName(nw));
  ButtonGCs(nw);
  if (nw->core.width == 0) nw->core.width = (Dimension)ButtonPrefW(b);
  if (nw->core.height == 0) nw->core.height = (Dimension)ButtonPrefH(b);
  b.in_button = b.button_down = 0;
}

void ButtonExpose(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacButtonPart& b = Btn(w)->button;
  Display* dpy = XtDisplay(w);
  int fw = b.facet_width;
  FacFill3DRectangle(dpy, XtWindow(w), b.border, 0, 0, w->core.width, w->core.height, fw,
                     b.button_down ? FacSunken : FacRaised);
  GC gc = XtIsSensitive(w) ? b.writing_GC : b.insense_GC;
  if (b.pixmap) {
    // The part inside the facets is copied from the pixmap's top left corner. The test keeps a
    // tiny button's negative size from turning into a huge unsigned one. A pixmap takes precedence
    // over the label.
    int pw = (int)w->core.width - 2 * fw, ph = (int)w->core.height - 2 * fw;
    if (pw > 0 && ph > 0)
      XCopyArea(dpy, b.pixmap, XtWindow(w), gc, 0, 0, (unsigned)pw, (unsigned)ph, fw, fw);
  } else if (b.label && *b.label) {
    DrawString(w, gc, (int)w->core.width / 2 - FacTextWidth(b.font, b.label) / 2,
               Baseline(w, b.font), b.label);
  }
}

// Only shows the button pressed; the callbacks wait for the release.
void BtnDown(Widget w, XEvent*, String*, Cardinal*) {
  Btn(w)->button.button_down = 1;
  ButtonExpose(w, nullptr, nullptr);
}

// Being static, the array outlives the call but is overwritten by the next release, so a callback
// that needs the position later must copy it.
void BtnUp(Widget w, XEvent* ev, String*, Cardinal*) {
  static float where[2];  // shared by every button
  FacButtonPart& b = Btn(w)->button;
  b.button_down = 0;
  // The callbacks run only for a true release with the pointer still inside; dragging out before
  // letting go cancels the press.
  if (b.in_button && b.callbacks && ev && ev->type == ButtonRelease) {
    where[0] = (float)ev->xbutton.x / (float)w->core.width;
    where[1] = (float)ev->xbutton.y / (float)w->core.height;
    // The call data is the release point as a fraction of the size, from the top left: x 25 in a
    // width of 100 gives 0.25.
    XtCallCallbackList(w, b.callbacks, where);
  }
  // A callback may destroy this widget. Xt puts off the final freeing during event dispatch, so
  // the flag can still be read here.
  if (!w->core.being_destroyed) ButtonExpose(w, nullptr, nullptr);
}

// These two keep in_button up to date for the test in BtnUp.
void EnterWin(Widget w, XEvent*, String*, Cardinal*) { Btn(w)->button.in_button = 1; }
void LeaveWin(Widget w, XEvent*, String*, Cardinal*) { Btn(w)->button.in_button = 0; }

XtActionsRec button_actions[] = {
    {(String) "btnDown", BtnDown},
    {(String) "btnUp", BtnUp},
    {(String) "enterWindow", EnterWin},
    {(String) "leaveWindow", LeaveWin},
};

// The action names must match those in button_actions, or Xt cannot bind them.
char button_translations[] =
    "<Btn1Down>:        btnDown() \n     <Btn1Up>:          btnUp() \n     <EnterWindow>:     "
    "enterWindow() \n     <LeaveWindow>:     leaveWindow()";

Boolean ButtonSetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacButtonPart &o = Btn(old)->button, &b = Btn(nw)->button;
  // XtIsSensitive depends on both flags, so a change of either one alters how the label is drawn.
  // Returning True makes Xt redraw the widget.
  Boolean redraw = old->core.sensitive != nw->core.sensitive ||
                   old->core.ancestor_sensitive != nw->core.ancestor_sensitive;
  // A context holds its font, so a new font needs a new writing context; the old one is released
  // first.
  if (o.font != b.font) {
    XtReleaseGC(nw, o.writing_GC);
    b.writing_GC = TextGC(nw, b.writing_color, b.font, false);
    redraw = True;
  }
  // Puts back the pointer to the owned copy, so that ButtonDestroy does not free a string of the
  // caller.
  if (o.label != b.label) b.label = o.label;  // only FacButtonSetLabel changes it
  return redraw;
}

// Undoes the initialization. The pixmap is not freed here, unlike in ToggleDestroy, so it stays
// with its supplier.
void ButtonDestroy(Widget w) {
  FacButtonPart& b = Btn(w)->button;
  FacFree3DBorder(w, b.border);
  XtReleaseGC(w, b.writing_GC);
  XtReleaseGC(w, b.insense_GC);
  utl_free(b.label);
  XtRemoveAllCallbacks(w, XtNcallback);
}

XtGeometryResult ButtonQuery(Widget w, XtWidgetGeometry* req, XtWidgetGeometry* pref) {
  FacButtonPart& b = Btn(w)->button;
  return Answer(w, ButtonPrefW(b), ButtonPrefH(b), req, pref);
}

// ---------------------------------------------------------------- FacToggle

FacToggleRec* Tog(Widget w) { return (FacToggleRec*)w; }

XtResource toggle_resources[] = {
    BG_RES(FacToggleRec),
    BW_RES(FacToggleRec),
    INT_RES("facMargin", "FacMargin", FacToggleRec, toggle.margin, 5),
    INT_RES("facSpace", "FacSpace", FacToggleRec, toggle.space, 5),
    INT_RES("facFacetWidth", "FacFacetWidth", FacToggleRec, toggle.facet_width, 2),
    INT_RES("facShadePrcnt", "FacShadePrcnt", FacToggleRec, toggle.shade_prcnt, 15),
    COLOR_RES(FacToggleRec, toggle.writing_color),
    STR_RES("facText", "FacText", FacToggleRec, toggle.text),
    FONT_RES(FacToggleRec, toggle.font),
    {(String) "facSelected", (String) "FacSelected", (String)XtRBool, sizeof(int),
     XtOffsetOf(FacToggleRec, toggle.selected), (String)XtRImmediate, (XtPointer)0},
    INT_RES("facToggleType", "FacToggleType", FacToggleRec, toggle.type, 1),
    PIXMAP_RES(FacToggleRec, toggle.pixmap),
    CB_RES(FacToggleRec, toggle.callbacks),
};

// The mark is a square of the font's height, or the pixmap plus two frame pixels on each side.
// Margin 5, space 5, text 40 and font height 14 give 10 + 40 + 5 + 14 = 69 by 24.
void TogglePref(Widget w, int* pw, int* ph) {
  FacTogglePart& t = Tog(w)->toggle;
  int h = FontHeight(t.font), tw = FacTextWidth(t.font, t.text);
  if (t.type == FacTogglePixmap) {
    *pw = 2 * t.margin + tw + t.space + t.pwidth + 4;
    int ph4 = t.pheight + 4;
    *ph = 2 * t.margin + (h > ph4 ? h : ph4);
  } else {
    *pw = 2 * t.margin + tw + t.space + h;
    *ph = 2 * t.margin + h;
  }
}

void ToggleInitialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacTogglePart& t = Tog(nw)->toggle;
  // The pixmap type without a pixmap falls back to the square, so later code can rely on a pixmap
  // for that type.
  if (t.type == FacTogglePixmap && !t.pixmap) t.type = FacToggleSquare;
  t.text = FacStrDup(t.text ? t.text : XtName(nw));
  XGCValues v;
  XtGCMask mask = GCFunction | GCForeground;
  v.function = GXcopy;
  v.foreground = t.writing_color;
  if (t.font) {
    v.font = t.font->fid;
    mask |= GCFont;
  }
  t.writing_GC = XtGetGC(nw, mask, &v);
  // Only one of border and highlight context is made below, depending on the type; the null tells
  // ToggleDestroy which one to skip.
  t.highlight_GC = nullptr;
  t.border = nullptr;
  t.pwidth = t.pheight = 0;
  if (t.type == FacTogglePixmap) {
    // Drawing in the background colour wipes the selection frame of a toggle that is no longer
    // selected.
    v.foreground = nw->core.background_pixel;
    t.highlight_GC = XtGetGC(nw, GCForeground, &v);
    Window root;
    int x, y;
    unsigned pw, ph, bw, depth;
    // Asks the server for the pixmap's size, which the layout and the copy need.
    XGetGeometry(XtDisplay(nw), t.pixmap, &root, &x, &y, &pw, &ph, &bw, &depth);
    t.pwidth = (int)pw;
    t.pheight = (int)ph;
  } else {
    t.border = FacGet3DBorder(nw, nw->core.background_pixel, t.shade_prcnt);
  }
  // With a small font the mark is small too, so wide facets are narrowed to leave a face between
  // them.
  if (FontHeight(t.font) <= 13 && t.facet_width > 2) t.facet_width = 2;
  int pw, ph;
  TogglePref(nw, &pw, &ph);
  if (nw->core.width == 0) nw->core.width = (Dimension)pw;
  if (nw->core.height == 0) nw->core.height = (Dimension)ph;
}

void ToggleExpose(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacTogglePart& t = Tog(w)->toggle;
  Display* dpy = XtDisplay(w);
  Window win = XtWindow(w);
  int h = FontHeight(t.font), H = w->core.height, m = t.margin;
  int relief = t.selected ? FacSunken : FacRaised;
  if (t.type == FacTogglePixmap) {
    DrawString(w, t.writing_GC, t.pwidth + m + t.space + 2, Baseline(w, t.font), t.text);
    // Leaves two pixels for the frame. With margin 5 and a pixmap 16 wide, the pixmap covers 7 to
    // 22 and the two rings start at 5 and 6.
    int x = m + 2, y = H / 2 - t.pheight / 2;
    XCopyArea(dpy, t.pixmap, win, t.writing_GC, 0, 0, (unsigned)t.pwidth, (unsigned)t.pheight, x,
              y);
    // The frame is drawn in either state, since nothing else here removes it after a deselection.
    GC gc = t.selected ? t.writing_GC : t.highlight_GC;
    XDrawRectangle(dpy, win, gc, x - 2, y - 2, (unsigned)(t.pwidth + 3), (unsigned)(t.pheight + 3));
    XDrawRectangle(dpy, win, gc, x - 1, y - 1, (unsigned)(t.pwidth + 1), (unsigned)(t.pheight + 1));
    return;
  }
  DrawString(w, t.writing_GC, h + m + t.space, Baseline(w, t.font), t.text);
  if (t.type == FacToggleSquare) {
    FacFill3DRectangle(dpy, win, t.border, m + 1, H / 2 - h / 2 + 1, h - 2, h - 2, t.facet_width,
                       relief);
  } else {
    // The corners go round from the left by bottom and right to the top. Margin 0 with font and
    // widget height 14 gives (0,7), (7,14), (14,7), (7,0).
    int mid = (2 * m + h) / 2;
    XPoint p[4];
    p[0].x = (short)m, p[0].y = (short)(H / 2);
    p[1].x = (short)mid, p[1].y = (short)(H / 2 + h / 2);
    p[2].x = (short)(m + h), p[2].y = (short)(H / 2);
    p[3].x = (short)mid, p[3].y = (short)(H / 2 - h / 2);
    FacFill3DDiamond(dpy, win, t.border, p, t.facet_width, relief);
  }
}

void ToggleBtnUp(Widget w, XEvent*, String*, Cardinal*) {
  FacTogglePart& t = Tog(w)->toggle;
  // The state flips before the callbacks, which receive the new value in the pointer itself.
  t.selected = t.selected == 0 ? 1 : 0;
  XtCallCallbackList(w, t.callbacks, (XtPointer)(long)t.selected);
  // Drawn after the callbacks because BoxToggled may have set the state back; a widget being
  // destroyed is left alone.
  if (!w->core.being_destroyed) ToggleExpose(w, nullptr, nullptr);
}

XtActionsRec toggle_actions[] = {{(String) "btnUp", ToggleBtnUp}};
char toggle_translations[] = "<Btn1Up>:          btnUp()";

// The pixmap is freed here, so it passes into the toggle's ownership: do not free it elsewhere or
// give it to a second toggle.
void ToggleDestroy(Widget w) {
  FacTogglePart& t = Tog(w)->toggle;
  utl_free(t.text);
  XtReleaseGC(w, t.writing_GC);
  if (t.border) FacFree3DBorder(w, t.border);
  XtRemoveAllCallbacks(w, XtNcallback);
  if (t.pixmap) XFreePixmap(XtDisplay(w), t.pixmap);
  if (t.highlight_GC) XtReleaseGC(w, t.highlight_GC);
}

XtGeometryResult ToggleQuery(Widget w, XtWidgetGeometry* req, XtWidgetGeometry* pref) {
  int pw, ph;
  TogglePref(w, &pw, &ph);
  return Answer(w, pw, ph, req, pref);
}

// ---------------------------------------------------------------- FacTogBox

FacTogBoxRec* Box(Widget w) { return (FacTogBoxRec*)w; }

XtResource box_resources[] = {
    BG_RES(FacTogBoxRec),
    INT_RES("facMargin", "FacMargin", FacTogBoxRec, box.margin, 5),
    INT_RES("facSpace", "FacSpace", FacTogBoxRec, box.space, 0),
    INT_RES("facFacetWidth", "FacFacetWidth", FacTogBoxRec, box.facet_width, 0),
    INT_RES("facShadePrcnt", "FacShadePrcnt", FacTogBoxRec, box.shade_prcnt, 15),
    INT_RES("facRelief", "FacReleif", FacTogBoxRec, box.relief, 0),
    STR_RES("facList", "FacList", FacTogBoxRec, box.list),
    INT_RES("facSelected", "FacSelected", FacTogBoxRec, box.selected, 0),
    FONT_RES(FacTogBoxRec, box.font),
    INT_RES("facToggleType", "FacToggleType", FacTogBoxRec, box.type, 0),
    INT_RES("facOrientation", "FacOrientation", FacTogBoxRec, box.orientation, 2),
    CB_RES(FacTogBoxRec, box.callbacks),
};

// Runs after the clicked toggle has flipped itself. In a diamond box one choice is kept: with 0
// selected, a click on 2 clears toggle 0 and stores 2. Other types let each toggle change alone.
// The box's callbacks get the index in every case, even when the choice stays the same.
void BoxToggled(Widget toggle, XtPointer client, XtPointer) {
  Widget w = XtParent(toggle);
  FacTogBoxPart& b = Box(w)->box;
  int index = (int)(long)client;
  if (b.type == FacToggleDiamond) {
    if (index != b.selected) {
      // The stored selection can lie outside the children, as FacTogBoxSet stores any value, so it
      // is checked before use as an index.
      if (b.selected >= 0 && b.selected < (int)Box(w)->composite.num_children)
        FacToggleSelect(Box(w)->composite.children[b.selected], 0);
      b.selected = index;
    } else {
      // A click on the selected diamond has just switched it off; this turns it on again.
      FacToggleSelect(toggle, 1);
    }
  }
  XtCallCallbackList(w, b.callbacks, (XtPointer)(long)index);
}

void BoxInitialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacTogBoxPart& b = Box(nw)->box;
  b.border = FacGet3DBorder(nw, nw->core.background_pixel, b.shade_prcnt);
  // Without a list the box stays empty.
  if (!b.list) return;
  for (int i = 0; b.list[i]; ++i) {
    Arg a[5];
    Cardinal n = 0;
    // XtSetArg is a macro that uses its first argument twice, so n is advanced outside it. The
    // array has room for exactly these five.
    XtSetArg(a[n], (String) "facMargin", 0), ++n;
    XtSetArg(a[n], (String) "facText", b.list[i]), ++n;
    XtSetArg(a[n], (String) "facFont", b.font), ++n;
    XtSetArg(a[n], (String) "facToggleType", b.type), ++n;
    // Only a diamond box starts with a choice; the toggles of other types all start off.
    XtSetArg(a[n], (String) "facSelected", b.type == FacToggleDiamond && i == b.selected), ++n;
    Widget t = XtCreateManagedWidget("", facToggleWidgetClass, nw, a, n);
    // The position travels as client data and comes back to BoxToggled as the index.
    XtAddCallback(t, XtNcallback, BoxToggled, (XtPointer)(long)i);
  }
}

// Lays the toggles out in two passes: the first finds the largest preferred size across the run,
// the second places them one after another with that common size. Three toggles 14 high in a
// column with margin 5 and no facets or space stand at 5, 19 and 33, and the box becomes 52 high.
void BoxChangeManaged(Widget w) {
  FacTogBoxRec* box = Box(w);
  FacTogBoxPart& b = box->box;
  int m = b.margin + b.facet_width;
  Cardinal n = box->composite.num_children;
  int largest = 0;
  for (Cardinal i = 0; i < n; ++i) {
    XtWidgetGeometry pref;
    // The null request asks only for the child's preferred size.
    XtQueryGeometry(box->composite.children[i], nullptr, &pref);
    int v = b.orientation == FacHorizontal ? pref.height : pref.width;
    if (v > largest) largest = v;
  }
  int pos = m;
  for (Cardinal i = 0; i < n; ++i) {
    Widget c = box->composite.children[i];
    if (b.orientation == FacHorizontal) {
      XtConfigureWidget(c, (Position)pos, (Position)m, c->core.width, (Dimension)largest, 0);
      // Space goes between children only, not after the last.
      pos += c->core.width + (i + 1 < n ? b.space : 0);
    } else {
      XtConfigureWidget(c, (Position)m, (Position)pos, (Dimension)largest, c->core.height, 0);
      pos += c->core.height + (i + 1 < n ? b.space : 0);
    }
  }
  if (b.orientation == FacHorizontal) {
    w->core.height = (Dimension)(2 * m + largest);
    w->core.width = (Dimension)(pos + 2 * m);
  } else {
    w->core.width = (Dimension)(2 * m + largest);
    w->core.height = (Dimension)(m + pos);
  }
  // An empty box without margins would come to 0, which X refuses as a window size.
  if (!w->core.width) w->core.width = 1;
  if (!w->core.height) w->core.height = 1;
}

// Spreads the toggles over a size set from outside. It leaves the box's own size alone and changes
// only the children.
void BoxResize(Widget w) {
  FacTogBoxRec* box = Box(w);
  FacTogBoxPart& b = box->box;
  int n = (int)box->composite.num_children;
  if (n == 0) return;
  Widget* ch = box->composite.children;
  int fw = b.facet_width, mg = b.margin;
  if (b.orientation == FacVertical) {
    int wmax = 0, S = 0;
    for (int i = 0; i < n; ++i) {
      if (ch[i]->core.width > wmax) wmax = ch[i]->core.width;
    }
    // The last child's height is used for all, which suits toggles that share one font and type.
    int hh = ch[n - 1]->core.height;
    S = hh * n;
    int x = (int)w->core.width / 2 - wmax / 2;
    // When the widest child does not fit, all are cut to the width inside the facets, and to at
    // least 1.
    if (x < fw + 1) {
      x = fw + 1;
      wmax = (int)w->core.width - 2 * (fw + 1);
      if (wmax < 1) wmax = 1;
    }
    int H = w->core.height, gap = 0, y = fw;
    // With room for full margins, the rest goes between the toggles: height 100, three toggles of
    // 20 and margin 5 give gaps of 15 and positions 5, 40 and 75.
    if (S + 2 * fw + 2 * mg < H) {
      gap = n > 1 ? (H - 2 * mg - 2 * fw - S) / (n - 1) : H - 2 * mg - 2 * fw - S;
      y = mg + fw;
    } else if (S + 2 * fw < H) {
      // With less room the margins are given up and the rest is shared among n + 1 gaps, both ends
      // included.
      gap = (H - S - 2 * fw) / (n + 1);
      y = fw + gap;
    }
    for (int i = 0; i < n; ++i) {
      XtConfigureWidget(ch[i], (Position)x, (Position)y, (Dimension)wmax, (Dimension)hh, 0);
      y += hh + gap;
    }
  } else {
    // In a row the children keep their own widths, so these are summed; only the height is made
    // common.
    int hmax = 0, S = 0;
    for (int i = 0; i < n; ++i) {
      if (ch[i]->core.height > hmax) hmax = ch[i]->core.height;
      S += ch[i]->core.width;
    }
    int y;
    if (hmax > (int)w->core.height) {
      hmax = w->core.height;
      y = 0;
    } else {
      y = (int)w->core.height / 2 - hmax / 2;
    }
    int W = w->core.width, gap = 0, x = fw;
    if (S + 2 * fw + 2 * mg < W) {
      gap = n > 1 ? (W - S - 2 * mg - 2 * fw) / (n - 1) : 0;
      x = mg + fw;
      // When the gaps reach the margin, the ends get an equal share as well: width 200, three
      // toggles of 30 and margin 5 first give 50, then 110 / 4 = 27 all round.
      if (gap >= mg) {
        gap = (W - S - 2 * fw) / (n + 1);
        x = fw + gap;
      }
    } else if (S + 2 * fw < W) {
      gap = (W - S - 2 * fw) / (n + 1);
      x = fw + gap;
    }
    for (int i = 0; i < n; ++i) {
      XtConfigureWidget(ch[i], (Position)x, (Position)y, ch[i]->core.width, (Dimension)hmax, 0);
      x += ch[i]->core.width + gap;
    }
  }
}

// Draws only the frame; the toggles are widgets of their own and get their own exposures.
void BoxExpose(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacTogBoxPart& b = Box(w)->box;
  FacFill3DRectangle(XtDisplay(w), XtWindow(w), b.border, 0, 0, w->core.width, w->core.height,
                     b.facet_width, b.relief);
}

void BoxDestroy(Widget w) {
  FacFree3DBorder(w, Box(w)->box.border);
  XtRemoveAllCallbacks(w, XtNcallback);
}

// The present size counts as the preferred one, so Answer returns Yes for exactly that size and No
// for anything else.
XtGeometryResult BoxQuery(Widget w, XtWidgetGeometry* req, XtWidgetGeometry* pref) {
  return Answer(w, w->core.width, w->core.height, req, pref);
}

// Refuses size requests from the toggles, since the box alone decides their layout.
XtGeometryResult BoxGeometry(Widget, XtWidgetGeometry*, XtWidgetGeometry*) {
  return XtGeometryNo;
}

}  // namespace

static FacLabelClassRec facLabelClassRec = {
    CORE_CLASS(&widgetClassRec, "FacLabel", FacLabelRec, LabelInitialize, nullptr, 0,
               label_resources, LabelDestroy, nullptr, LabelExpose, nullptr, nullptr, LabelQuery),
    {0},
};
static FacButtonClassRec facButtonClassRec = {
    CORE_CLASS(&widgetClassRec, "FacButton", FacButtonRec, ButtonInitialize, button_actions,
               XtNumber(button_actions), button_resources, ButtonDestroy, nullptr, ButtonExpose,
               ButtonSetValues, button_translations, ButtonQuery),
    {0},
};
static FacToggleClassRec facToggleClassRec = {
    CORE_CLASS(&widgetClassRec, "FacToggle", FacToggleRec, ToggleInitialize, toggle_actions,
               XtNumber(toggle_actions), toggle_resources, ToggleDestroy, nullptr, ToggleExpose,
               nullptr, toggle_translations, ToggleQuery),
    {0},
};
// Built on the composite class because it has children; inserting and deleting them is inherited,
// while geometry and layout are its own.
static FacTogBoxClassRec facTogBoxClassRec = {
    CORE_CLASS(&compositeClassRec, "FacTogBox", FacTogBoxRec, BoxInitialize, nullptr, 0,
               box_resources, BoxDestroy, BoxResize, BoxExpose, nullptr, nullptr, BoxQuery),
    {BoxGeometry, BoxChangeManaged, XtInheritInsertChild, XtInheritDeleteChild, nullptr},
    {0},
};

WidgetClass facLabelWidgetClass = (WidgetClass)&facLabelClassRec;
WidgetClass facButtonWidgetClass = (WidgetClass)&facButtonClassRec;
WidgetClass facToggleWidgetClass = (WidgetClass)&facToggleClassRec;
WidgetClass facTogBoxWidgetClass = (WidgetClass)&facTogBoxClassRec;

void FacLabelSetText(Widget w, const char* text) {
  // The widget keeps its size even if the new text is longer.
  ReplaceText(&Lab(w)->label.text, text);
  if (XtIsRealized(w) && !batch_run) {
    // DrawString paints only the letters' pixels, so the old text must be cleared first.
    XClearWindow(XtDisplay(w), XtWindow(w));
    LabelExpose(w, nullptr, nullptr);
  }
}

namespace {

}  // namespace

// Writes the label as PostScript text; xs and ys scale window pixels to page units. The position
// follows the same margin, justification and baseline rules as on screen.
void FacLabelPostscript(Widget w, FILE* fp, double xs, double ys) {
  FacLabelPart& l = Lab(w)->label;
  Display* dpy = XtDisplay(w);
  int points;
  const char* family = FacPsFontFamily(dpy, l.font, &points);
  std::fprintf(fp, "/%s findfont\n", family);
  // The negative vertical scale flips the letters, to suit a page whose y grows downwards like the
  // window's.
  std::fprintf(fp, "[%d 0 0 -%d 0 0] makefont setfont\n", points, points);
  int y = (int)(ys * Baseline(w, l.font));
  std::string text = FacPsText(l.text);
  if (l.justify == 0) {
    std::fprintf(fp, "%d %d moveto\n", (int)(xs * l.margin), y);
  } else if (l.justify == 1) {
    std::fprintf(fp, "%d %d moveto\n", (int)(xs * ((int)w->core.width - l.margin)), y);
    // The printer's font may run wider or narrower than the screen's, so PostScript measures the
    // string itself and steps back by its width; the centred case steps back by half.
    std::fprintf(fp, "(%s) stringwidth pop neg 0 rmoveto\n", text.c_str());
  } else {
    std::fprintf(fp, "%d %d moveto\n", (int)(xs * ((int)w->core.width / 2)), y);
    std::fprintf(fp, "(%s) stringwidth pop 2 div neg 0 rmoveto\n", text.c_str());
  }
  std::fprintf(fp, "(%s) show\n", text.c_str());
}

// No test is needed here, as ButtonExpose returns by itself while the button is unrealized. The
// button's size is not adapted to the new label.
void FacButtonSetLabel(Widget w, const char* label) {
  ReplaceText(&Btn(w)->button.label, label);
  ButtonExpose(w, nullptr, nullptr);
}

// Sets the state without running callbacks, so BoxToggled can use it without being called again.
void FacToggleSelect(Widget w, int value) {
  Tog(w)->toggle.selected = value;
  ToggleExpose(w, nullptr, nullptr);
}

int FacToggleIsSelected(Widget w) { return Tog(w)->toggle.selected; }

// A diamond box gives the index of its choice. Other types give a bit mask: toggles 0 and 2 on
// give 5. Bits repeat after 32 toggles, so only the first 32 have a bit of their own.
int FacTogBoxSelected(Widget w) {
  FacTogBoxRec* box = Box(w);
  if (box->box.type == FacToggleDiamond) return box->box.selected;
  int mask = 0;
  for (Cardinal i = 0; i < box->composite.num_children; ++i)
    if (FacToggleIsSelected(box->composite.children[i])) mask |= 1 << (i % 32);
  return mask;
}

// The counterpart of FacTogBoxSelected, taking the same kind of value; no callbacks run.
void FacTogBoxSet(Widget w, int value) {
  FacTogBoxRec* box = Box(w);
  int n = (int)box->composite.num_children;
  if (box->box.type == FacToggleDiamond) {
    // The old choice is cleared before the new one is set, so setting the same value again leaves
    // it on. A value outside the list, such as -1, leaves none selected.
    if (box->box.selected >= 0 && box->box.selected < n)
      FacToggleSelect(box->composite.children[box->box.selected], 0);
    if (value >= 0 && value < n) FacToggleSelect(box->composite.children[value], 1);
    box->box.selected = value;
    return;
  }
  for (int i = 0; i < n; ++i)
    FacToggleSelect(box->composite.children[i], (value >> (i % 32)) & 1);
}
