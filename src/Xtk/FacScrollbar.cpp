// The scroll bar.
#include "Xtk/FacScrollbarP.h"

#include <cstdio>

#include "Utl/utl_echo.h"

namespace {

FacScrollbarWidget S(Widget w) { return (FacScrollbarWidget)w; }

// One record serves every scroll bar, and each report overwrites it, so a callback must copy what
// it wants to keep.
FacScrollbarCallbackRec call_data;

#define OFF(f_) XtOffsetOf(FacScrollbarRec, scrollbar.f_)
// XtRImmediate means the default is the number itself, carried in the pointer-sized slot, not an
// address to read from.
#define INT_RES(name, cls, fld, def)                                                           \
  {(String)name, (String)cls, (String)XtRInt, sizeof(int), OFF(fld), (String)XtRImmediate,     \
   (XtPointer)def}

XtResource resources[] = {
    INT_RES("facOrientation", "FacOrientation", orientation, 2),
    INT_RES("facFacetWidth", "FacFacetWidth", facet_width, 2),
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacScrollbarRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    INT_RES("facShadePrcnt", "FacShadePrcnt", shade_prcnt, 15),
    INT_RES("facArrowLength", "FacArrowLength", arrow_length, 0),
    INT_RES("facSizePrcnt", "FacSizePrcnt", size_prcnt, 100),
    INT_RES("facPositionPrcnt", "FacPositionPrcnt", position_prcnt, 0),
    INT_RES("facFirstInterval", "FacFirstInterval", first_interval, 200),
    INT_RES("facTimeInterval", "FacTimeInterval", time_interval, 100),
    {(String)XtNcallback, (String)XtCCallback, (String)XtRCallback, sizeof(XtCallbackList),
     OFF(callbacks), (String)XtRCallback, nullptr},
};

bool Vertical(Widget w) { return S(w)->scrollbar.orientation == 2; }
int Length(Widget w) { return Vertical(w) ? w->core.height : w->core.width; }
int Across(Widget w) { return Vertical(w) ? w->core.width : w->core.height; }
// Pixels the slider may occupy: the length less both arrows, both facets and a one-pixel gap at
// each end. A 16 by 100 vertical bar with facet 2 has arrows of 12, so the trough is 100 - 2 * 14
// - 2 = 70.
int Trough(Widget w) {
  FacScrollbarPart& s = S(w)->scrollbar;
  return Length(w) - 2 * (s.arrow_length + s.facet_width) - 2;
}

// Turns the two percentages into pixel ends along the bar. With a trough of 70, arrow 12, facet 2,
// size 50 and position 50, S_ is 35 and the slider starts at 15 + 35 * 50 / 100 = 32. Its length
// is rounded down to the even number 34, so it ends at 66. Must be run again after any change of
// size, position or widget length, because drawing and hit testing use the stored ends.
void PlaceSlider(Widget w) {
  FacScrollbarPart& s = S(w)->scrollbar;
  int T = Trough(w);
  int S_ = T * s.size_prcnt / 100;
  int H = S_ / 2;
  s.slider_first = s.arrow_length + s.facet_width + 1 + (T - S_) * s.position_prcnt / 100;
  s.slider_last = s.slider_first + 2 * H;
}

void Report(Widget w, int region) {
  FacScrollbarPart& s = S(w)->scrollbar;
  if (!s.callbacks) return;
  call_data.mouse_region = region;
  call_data.scroll_position = s.position_prcnt;
  XtCallCallbackList(w, s.callbacks, (XtPointer)&call_data);
}

// Composes the whole bar in a pixmap and copies it over in one step, so no half-drawn state shows.
// Without a realized window there is nothing to draw on, so the setters may be called earlier.
void Draw(Widget w) {
  if (batch_run || !XtIsRealized(w)) return;
  FacScrollbarPart& s = S(w)->scrollbar;
  Display* dpy = XtDisplay(w);
  int W = w->core.width, Hh = w->core.height;
  // X rejects a pixmap with a zero side.
  if (W <= 0 || Hh <= 0) return;
  Pixmap pm = XCreatePixmap(dpy, XtWindow(w), (unsigned)W, (unsigned)Hh, w->core.depth);
  int F = s.facet_width, A = s.arrow_length, L = Length(w), I = Across(w) - 2 * F;
  FacFill3DRectangle(dpy, pm, s.border, 0, 0, W, Hh, F, FacSunken);
  XPoint a[3], b[3];
  if (Vertical(w)) {
    a[0] = {(short)F, (short)(A + F)};
    a[1] = {(short)(F + I), (short)(A + F)};
    a[2] = {(short)(F + I / 2), (short)(F - 1)};
    b[0] = {(short)F, (short)(L - A - F)};
    b[1] = {(short)(F + I / 2), (short)(L - F)};
    b[2] = {(short)(F + I), (short)(L - A - F)};
  } else {
    a[0] = {(short)(A + F), (short)(F - 1)};
    a[1] = {(short)F, (short)(F + I / 2)};
    a[2] = {(short)(A + F), (short)(F + I)};
    b[0] = {(short)(L - A - F), (short)(F - 1)};
    b[1] = {(short)(L - A - F), (short)(F + I)};
    b[2] = {(short)(L - F), (short)(F + I / 2)};
  }
  // The pressed part is drawn sunken; field 6 matches none of them, so everything is raised again
  // after release.
  FacFill3DPolygon(dpy, pm, s.border, a, 3, F, s.mouse_field == 1 ? FacSunken : FacRaised);
  FacFill3DPolygon(dpy, pm, s.border, b, 3, F, s.mouse_field == 5 ? FacSunken : FacRaised);
  int len = s.slider_last - s.slider_first;
  int relief = s.mouse_field == 3 ? FacSunken : FacRaised;
  if (len > 0 && I - 2 > 0) {
    if (Vertical(w))
      FacFill3DRectangle(dpy, pm, s.border, F + 1, s.slider_first, I - 2, len, F, relief);
    else
      FacFill3DRectangle(dpy, pm, s.border, s.slider_first, F + 1, len, I - 2, F, relief);
  }
  XCopyArea(dpy, pm, XtWindow(w), s.copy_GC, 0, 0, (unsigned)W, (unsigned)Hh, 0, 0);
  XFreePixmap(dpy, pm);
}

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacScrollbarPart& s = S(nw)->scrollbar;
  s.border = FacGet3DBorder(nw, nw->core.background_pixel, s.shade_prcnt);
  XGCValues v;
  v.function = GXcopy;
  // XtGetGC hands out a shared GC that must not be modified, and Destroy has to give it back with
  // XtReleaseGC.
  s.copy_GC = XtGetGC(nw, GCFunction, &v);
  if (Vertical(nw)) {
    if (nw->core.width == 0) nw->core.width = 16;
    if (nw->core.height == 0) nw->core.height = 100;
  } else {
    if (nw->core.width == 0) nw->core.width = 100;
    if (nw->core.height == 0) nw->core.height = 16;
  }
  // Needs the final width or height, so it follows the size defaults: 16 across with facet 2 gives
  // 12. PlaceSlider in turn needs the arrow length and comes last.
  if (s.arrow_length == 0) s.arrow_length = Across(nw) - 2 * s.facet_width;
  s.mouse_field = 6;
  s.time_id = 0;
  s.scroll_start = 0;
  PlaceSlider(nw);
}

void ExposeProc(Widget w, XEvent*, Region) { Draw(w); }
// Only the stored ends are recomputed here; painting is left to the expose procedure.
void Resize(Widget w) { PlaceSlider(w); }

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  if (S(nw)->scrollbar.orientation != S(old)->scrollbar.orientation) {
    std::printf("FacScrollbar: Do not know how to change orientation!\n");
    std::fflush(stdout);
    S(nw)->scrollbar.orientation = S(old)->scrollbar.orientation;
  }
  // True asks Xt to redisplay the widget.
  return True;
}

void Destroy(Widget w) {
  FacScrollbarPart& s = S(w)->scrollbar;
  // A timer left pending would call Repeat with a widget that no longer exists.
  if (s.time_id) XtRemoveTimeOut(s.time_id);
  s.time_id = 0;
  FacFree3DBorder(w, s.border);
  XtReleaseGC(w, s.copy_GC);
  XtRemoveAllCallbacks(w, XtNcallback);
}

int Coord(Widget w, XEvent* ev) {
  if (!ev) return 0;
  if (ev->type == MotionNotify) return Vertical(w) ? ev->xmotion.y : ev->xmotion.x;
  if (ev->type == ButtonPress || ev->type == ButtonRelease)
    return Vertical(w) ? ev->xbutton.y : ev->xbutton.x;
  return 0;
}

void Repeat(XtPointer client, XtIntervalId*) {
  Widget w = (Widget)client;
  FacScrollbarPart& s = S(w)->scrollbar;
  // The timer that has just fired is spent, so its id is dropped before the callbacks run. The
  // next one is then set with the shorter repeating interval.
  s.time_id = 0;
  Report(w, s.mouse_field);
  s.time_id = XtAppAddTimeOut(XtWidgetToApplicationContext(w), (unsigned long)s.time_interval,
                              Repeat, (XtPointer)w);
}

// Tests the regions in order along the bar, so each comparison relies on the earlier ones having
// failed. With arrow 12, facet 2, length 100 and the slider at 32 to 66, a press at 14 is region
// 1, 20 is 2, 66 is 3, 70 is 4 and 86 is 5. The first report goes out at once; the timer then
// supplies the repeats.
void BtnDown(Widget w, XEvent* ev, String*, Cardinal*) {
  FacScrollbarPart& s = S(w)->scrollbar;
  int c = Coord(w, ev), F = s.facet_width, A = s.arrow_length, L = Length(w);
  if (c <= F + A) s.mouse_field = 1;
  else if (c < s.slider_first) s.mouse_field = 2;
  else if (c <= s.slider_last) {
    s.mouse_field = 3;
    s.scroll_start = c;
  } else if (c < L - F - A) s.mouse_field = 4;
  else s.mouse_field = 5;
  Draw(w);
  Report(w, s.mouse_field);
  if (s.time_id) XtRemoveTimeOut(s.time_id);
  s.time_id = XtAppAddTimeOut(XtWidgetToApplicationContext(w), (unsigned long)s.first_interval,
                              Repeat, (XtPointer)w);
}

void BtnUp(Widget w, XEvent*, String*, Cardinal*) {
  FacScrollbarPart& s = S(w)->scrollbar;
  if (s.time_id) XtRemoveTimeOut(s.time_id);
  s.time_id = 0;
  s.mouse_field = 6;
  Draw(w);
}

void BtnMotion(Widget w, XEvent* ev, String*, Cardinal*) {
  FacScrollbarPart& s = S(w)->scrollbar;
  if (s.mouse_field != 3) return;
  int c = Coord(w, ev);
  int d = c - s.scroll_start;
  s.scroll_start = c;
  int T = Trough(w), Sl = s.slider_last - s.slider_first;
  int change = 0;
  // When the slider fills the trough there is no travel, and the division below would be by zero.
  if (T != Sl) {
    // Converts pixels moved since the last event into percent of the free travel, rounded half
    // away from zero. With a trough of 70 and a slider of 34, moving 9 pixels gives 900 / 36 = 25
    // percent.
    double v = 100.0 * d / (T - Sl);
    change = (int)(d >= 0 ? v + 0.5 : v - 0.5);
  }
  int pos = s.position_prcnt + change;
  if (pos < 0) pos = 0;
  if (pos > 100) pos = 100;
  if (pos == s.position_prcnt) return;
  int first = s.slider_first;
  s.position_prcnt = pos;
  PlaceSlider(w);
  // A change too small to shift the slider by a pixel is kept in position_prcnt but not drawn or
  // reported here.
  if (s.slider_first != first) {
    Draw(w);
    Report(w, 3);
  }
}

XtActionsRec actions[] = {
    {(String) "btnDown", BtnDown},
    {(String) "btnUp", BtnUp},
    {(String) "btnMotion", BtnMotion},
};
char translations[] = "<Btn1Down>: btnDown()\n<Btn1Up>: btnUp()\n<Btn1Motion>: btnMotion()";

}  // namespace

FacScrollbarClassRec facScrollbarClassRec = {
    {
        (WidgetClass)&widgetClassRec, (String) "FacScrollbar", sizeof(FacScrollbarRec), nullptr,
        nullptr, False, Initialize, nullptr, XtInheritRealize, actions, XtNumber(actions),
        resources, XtNumber(resources), NULLQUARK, False, True, True, False, Destroy, Resize,
        ExposeProc, SetValues, nullptr, XtInheritSetValuesAlmost, nullptr, nullptr, XtVersion,
        nullptr, translations, nullptr, nullptr, nullptr,
    },
    {0},
};
WidgetClass facScrollbarWidgetClass = (WidgetClass)&facScrollbarClassRec;

// Expects percentages from 0 to 100. It runs no callbacks, so an owner can call it from inside its
// own scroll callback without recursion.
void FacScrollbarSetSlider(Widget w, int size, int pos) {
  S(w)->scrollbar.size_prcnt = size;
  S(w)->scrollbar.position_prcnt = pos;
  PlaceSlider(w);
  Draw(w);
}

void FacScrollbarSetPos(Widget w, int pos) {
  S(w)->scrollbar.position_prcnt = pos;
  PlaceSlider(w);
  Draw(w);
}
