// The XY plot widget.
#include "Xtk/FacXYP.h"

#include <X11/StringDefs.h>
#include <X11/Xatom.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"

namespace {

// Draws a framed line plot with ticks, numbers and texts, on the screen or as PostScript, from its
// own float copies of the caller's points. Creation and a change of data run the same chain:
// counts per curve, point copies with their extremes, rounded axis bounds, frame layout, then
// scales. Each step reads what the one before left in the FacXYPart record, so the order is fixed.
// A resize repeats only layout and scales. Both output paths take ticks, numbers and point
// positions from the same helpers and so start from the same whole-pixel coordinates.
#define OFF(field) XtOffsetOf(FacXYRec, xy.field)
XtResource resources[] = {
    {(String)XtNwidth, (String)XtCWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacXYRec, core.width), (String)XtRImmediate, (XtPointer)512},
    {(String)XtNheight, (String)XtCHeight, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacXYRec, core.height), (String)XtRImmediate, (XtPointer)420},
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacXYRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    {(String) "facWritingColor", (String) "FacWritingColor", (String)XtRPixel, sizeof(Pixel),
     OFF(writing_color), (String)XtRString, (XtPointer) "#ff7200"},
    {(String) "facFont", (String) "FacFont", (String)XtRFontStruct, sizeof(XFontStruct*),
     OFF(font), (String)XtRString, (XtPointer) "*helvetica-medium-r-*-100*"},
    {(String) "facSpace", (String) "FacSpace", (String)XtRInt, sizeof(int), OFF(space),
     (String)XtRImmediate, (XtPointer)5},
    {(String) "facXYNumPoints", (String) "FacXYNumPoints", (String)XtRInt, sizeof(int),
     OFF(num_points), (String)XtRImmediate, (XtPointer)0},
    {(String) "facXValues", (String) "FacXValues", (String)XtRPointer, sizeof(XtPointer),
     OFF(x_values), (String)XtRImmediate, (XtPointer) nullptr},
    {(String) "facYValues", (String) "FacYValues", (String)XtRPointer, sizeof(XtPointer),
     OFF(y_values), (String)XtRImmediate, (XtPointer) nullptr},
    {(String) "facTitle", (String) "FacTitle", (String)XtRString, sizeof(String), OFF(title),
     (String)XtRImmediate, (XtPointer) nullptr},
    {(String) "facXLabel", (String) "FacXLabel", (String)XtRString, sizeof(String), OFF(xlabel),
     (String)XtRImmediate, (XtPointer) nullptr},
    {(String) "facYLabel", (String) "FacYLabel", (String)XtRString, sizeof(String), OFF(ylabel),
     (String)XtRImmediate, (XtPointer) nullptr},
    {(String) "facLogX", (String) "FacLogX", (String)XtRBoolean, sizeof(Boolean), OFF(log_x),
     (String)XtRImmediate, (XtPointer)False},
    {(String) "facLogY", (String) "FacLogY", (String)XtRBoolean, sizeof(Boolean), OFF(log_y),
     (String)XtRImmediate, (XtPointer)False},
    {(String) "facNumCurves", (String) "FacNumCurves", (String)XtRInt, sizeof(int),
     OFF(num_curves), (String)XtRImmediate, (XtPointer)1},
    {(String) "facCurvePts", (String) "FacCurvePts", (String)XtRPointer, sizeof(XtPointer),
     OFF(curve_pts), (String)XtRImmediate, (XtPointer) nullptr},
    {(String) "facNewPlotData", (String) "FacNewPlotData", (String)XtRBoolean, sizeof(Boolean),
     OFF(new_plot_data), (String)XtRImmediate, (XtPointer)False},
    {(String) "facDoubles", (String) "FacDoubles", (String)XtRBoolean, sizeof(Boolean),
     OFF(doubles), (String)XtRImmediate, (XtPointer)False},
    {(String) "facNoPreferedSize", (String) "FacNoPreferedSize", (String)XtRBoolean,
     sizeof(Boolean), OFF(no_prefered_size), (String)XtRImmediate, (XtPointer)False},
};
#undef OFF

FacXYPart& P(Widget w) { return ((FacXYRec*)w)->xy; }

// max_bounds holds the largest ascent and descent over the font's glyphs, so a row of this height
// fits any text. A null font counts as 0 here and in the two helpers below.
int Height(XFontStruct* f) { return f ? f->max_bounds.ascent + f->max_bounds.descent : 0; }
int Ascent(XFontStruct* f) { return f ? f->max_bounds.ascent : 0; }
int Descent(XFontStruct* f) { return f ? f->max_bounds.descent : 0; }

// The tick numbers' font: one size step down from the plot font, same family.
void FindValueFont(Widget w) {
  FacXYPart& p = P(w);
  // The plot font is the fallback: each early return and a failed load leave it in place, marked
  // as not owned so that Destroy does not free it.
  p.value_font = p.font;
  p.own_value_font = false;
  Display* dpy = XtDisplay(w);
  unsigned long size, name_atom;
  if (!p.font || !XGetFontProperty(p.font, XA_POINT_SIZE, &size) ||
      !XGetFontProperty(p.font, XA_FONT, &name_atom))
    return;
  // XA_POINT_SIZE is in tenths of a point, so a 14 point font (140) gets 12 point numbers (120). A
  // size not listed here gets 100.
  int to = size == 140 ? 120 : size == 180 ? 140 : size == 240 ? 180 : 100;
  char* name = XGetAtomName(dpy, (Atom)name_atom);
  if (!name) return;
  const char* dd = std::strstr(name, "--");
  if (dd) {
    // In a full X font name "--" is the empty style field just before the pixel size. Keeping the
    // name up to there keeps family, weight and slant: "-adobe-helvetica-medium-r-normal--" plus
    // "*-120*" leaves the pixel size open and asks for 12 points.
    std::string pattern(name, (size_t)(dd - name) + 2);
    char buf[16];
    std::snprintf(buf, sizeof buf, "*-%3d*", to);
    pattern += buf;
    if (XFontStruct* f = XLoadQueryFont(dpy, pattern.c_str())) {
      p.value_font = f;
      p.own_value_font = true;
    }
  }
  XFree(name);
}

// Replaces curve_pts by a block of the widget's own and sums it into total_points, which LoadData
// needs first. The former pointer is not freed here; in SetValues the caller does that. With two
// curves, num_points 50 and no given counts the result is {50, 50} and a total of 100.
void MakeCounts(FacXYPart& p, const int* given) {
  int n = p.num_curves > 0 ? p.num_curves : 0;
  // Room for at least one int, so the block is never of size zero when there are no curves.
  int* counts = (int*)utl_malloc((unsigned)((n ? n : 1) * sizeof(int)));
  p.total_points = 0;
  for (int i = 0; i < n; ++i) {
    counts[i] = given ? given[i] : p.num_points;
    // A negative count becomes 0, because the total sizes the copies and the running start index
    // must not step backwards.
    if (counts[i] < 0) counts[i] = 0;
    p.total_points += counts[i];
  }
  p.curve_pts = counts;
}

// A float copy of the caller's points; a logarithmic axis keeps values
// above zero. The extremes go to *lo and *hi.
float* CopyData(const void* src, bool doubles, int n, bool log, float* lo, float* hi) {
  *lo = *hi = 0;
  // No source or no points gives null and extremes of 0, which the bounds code then treats as a
  // flat data set.
  if (!src || n <= 0) return nullptr;
  float* out = (float*)utl_malloc((unsigned)(n * sizeof(float)));
  for (int i = 0; i < n; ++i) {
    float v = doubles ? (float)((const double*)src)[i] : ((const float*)src)[i];
    // The smallest stored value is still a normal float with a finite logarithm, about -36.5, so
    // the later log10 calls never see zero or a negative number.
    if (log && v <= 0) v = 3e-37f;
    out[i] = v;
    if (i == 0 || v < *lo) *lo = v;
    if (i == 0 || v > *hi) *hi = v;
  }
  return out;
}

// Treats a range of at most a thousandth of the upper value as flat: 999.5 to 1000 differs by 0.5,
// less than 1, and returns 0. The bounds code then opens a fixed interval instead of dividing by a
// tiny range.
float Span(float lo, float hi) {
  float d = hi - lo;
  return std::fabs(hi * 0.001f) >= std::fabs(d) ? 0.0f : d;
}

float Pow10(float e) { return (float)std::pow(10.0, (double)e); }

// The widest y number, in the value font.
int WidestYValue(FacXYPart& p) {
  // Needs the y bounds and tick_y already set. It measures the value at each tick below the upper
  // bound; on a logarithmic axis v is an exponent, so the text is made from the power of ten.
  int widest = 0;
  float step = p.log_y ? 1.0f : p.tick_y;
  // Written as a negation so that a step that is not a number also ends here.
  if (!(step > 0)) return 0;
  for (int k = 0;; ++k) {
    float v = p.nice_min_y + (float)k * step;
    // The cap on k ends the loop when the step is too small to move v towards the bound.
    if (!(v < p.nice_max_y) || k > 10000) break;
    std::string t = FacXYValueFmt(p.log_y ? Pow10(v) : v);
    int tw = FacTextWidth(p.value_font, t.c_str());
    if (tw > widest) widest = tw;
  }
  return widest;
}

// Works from the outside in: the texts take their rows and columns, the frame gets what is left.
// With height 420, space 5, a title and x label font 14 high and a value font 12 high, frame_y is
// 24 and frame_height is 420 - 24 - 12 - 10 - 19 = 355.
void DoLayout(Widget w) {
  FacXYPart& p = P(w);
  int th = Height(p.font), vh = Height(p.value_font);
  p.frame_y = p.title ? th + 2 * p.space : p.space;
  p.frame_height = (int)w->core.height - p.frame_y - vh - 2 * p.space;
  if (p.xlabel) p.frame_height -= th + p.space;
  int yw = WidestYValue(p);
  // The column left of the frame holds the widest y number with a space on both sides; a y label
  // adds its own height, since it stands on end, and one more space.
  p.frame_x = p.ylabel ? yw + th + 3 * p.space : 2 * p.space + yw;
  // An x number is centred on its tick, so one at the right edge sticks out by half its width.
  // That half is kept free at the right.
  std::string top = FacXYValueFmt(p.log_x ? Pow10(p.nice_max_x) : p.nice_max_x);
  p.frame_width =
      (int)w->core.width - p.frame_x - FacTextWidth(p.value_font, top.c_str()) / 2 - p.space;
}

// Turns the frame into pixels per axis unit plus an offset. For x from 0 to 10 in a frame at 50
// that is 400 wide, the scale is 40 and the offset 50, so 5 lands on pixel 250. Call it after each
// DoLayout, as it reads the new frame.
void Scales(FacXYPart& p) {
  p.scale_fact_x = (float)p.frame_width / (p.nice_max_x - p.nice_min_x);
  p.scale_fact_y = (float)p.frame_height / (p.nice_max_y - p.nice_min_y);
  p.offset_x = (float)p.frame_x - p.nice_min_x * p.scale_fact_x;
  // Screen y grows downwards, so Py subtracts from this offset. The extra 1 makes up for the cast
  // in Py: with the frame bottom at 374, the lower bound gives 375 - 0.5, cut to 374.
  p.offset_y = (float)(p.frame_y + p.frame_height + 1) + p.nice_min_y * p.scale_fact_y;
}

// Takes the points of the caller's arrays (or keeps none) and derives the
// bounds, layout and scales from them.
void LoadData(Widget w, const void* xs, const void* ys, bool doubles) {
  FacXYPart& p = P(w);
  int n = p.total_points;
  // The old pointers are overwritten, not freed. Initialize comes in with the caller's arrays
  // here, while SetValues still has the old copies in the old record and frees them afterwards.
  p.x_values = CopyData(xs, doubles, n, p.log_x, &p.data_min_x, &p.data_max_x);
  p.y_values = CopyData(ys, doubles, n, p.log_y, &p.data_min_y, &p.data_max_y);
  float dx = Span(p.data_min_x, p.data_max_x), dy = Span(p.data_min_y, p.data_max_y);
  // The logarithmic variant gets the plain data values but returns bounds as exponents. The stored
  // points stay plain too, so their logarithm is taken at each drawing.
  if (p.log_x) FacXYFindNiceLog(p.data_max_x, p.data_min_x, dx, &p.nice_min_x, &p.nice_max_x, &p.tick_x);
  else FacXYFindNice(p.data_max_x, p.data_min_x, dx, &p.nice_min_x, &p.nice_max_x, &p.tick_x);
  if (p.log_y) FacXYFindNiceLog(p.data_max_y, p.data_min_y, dy, &p.nice_min_y, &p.nice_max_y, &p.tick_y);
  else FacXYFindNice(p.data_max_y, p.data_min_y, dy, &p.nice_min_y, &p.nice_max_y, &p.tick_y);
  DoLayout(w);
  Scales(p);
  p.major_tick_length = 6;
  p.minor_tick_length = 3;
  // Clears the request flag, so the next XtSetValues call does not take it for new data again.
  p.new_plot_data = False;
}

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacXYPart& p = P(nw);
  // The resource strings still belong to whoever set them. Own copies let the caller drop its
  // strings and let Destroy free these.
  p.title = FacStrDup(p.title);
  p.xlabel = FacStrDup(p.xlabel);
  p.ylabel = FacStrDup(p.ylabel);
  // Counts and value font come first: LoadData copies total_points values and lays out the frame
  // by the width of the numbers.
  MakeCounts(p, p.curve_pts);
  FindValueFont(nw);
  XGCValues v;
  v.foreground = p.writing_color;
  v.background = nw->core.background_pixel;
  XtGCMask mask = GCForeground | GCBackground;
  if (p.font) v.font = p.font->fid, mask |= GCFont;
  // XtGetGC hands out shared, read-only contexts, so each must go back with XtReleaseGC, and none
  // may be changed in place. The background colour matters for the y label, which is drawn with
  // its background filled.
  p.writing_GC = XtGetGC(nw, mask, &v);
  if (p.value_font) v.font = p.value_font->fid;
  p.value_GC = XtGetGC(nw, mask, &v);
  p.grid_GC = XtGetGC(nw, mask & ~(XtGCMask)GCBackground, &v);
  v.function = GXcopy;
  p.copy_GC = XtGetGC(nw, GCFunction, &v);
  LoadData(nw, p.x_values, p.y_values, p.doubles);
}

void Free(void* block) {
  // Point arrays and texts may be null, so the test is made once here for all callers.
  if (block) utl_free(block);
}

void Destroy(Widget w) {
  FacXYPart& p = P(w);
  Free(p.x_values);
  Free(p.y_values);
  Free(p.curve_pts);
  Free(p.title);
  Free(p.xlabel);
  Free(p.ylabel);
  // Without the flag value_font is the same pointer as font, which comes from the resource and is
  // not this widget's to free.
  if (p.own_value_font) XFreeFont(XtDisplay(w), p.value_font);
  XtReleaseGC(w, p.writing_GC);
  XtReleaseGC(w, p.value_GC);
  XtReleaseGC(w, p.grid_GC);
  XtReleaseGC(w, p.copy_GC);
}

// Px and Py take axis units, which are exponents on a logarithmic axis. The added half rounds to
// the nearest pixel, as the cast cuts towards zero.
int Px(const FacXYPart& p, float u) { return (int)(u * p.scale_fact_x + 0.5f + p.offset_x); }
int Py(const FacXYPart& p, float v) { return (int)(p.offset_y - (v * p.scale_fact_y + 0.5f)); }
// Only data points pass through AxisU and AxisV. Tick and number positions are already in axis
// units and go straight to Px and Py.
float AxisU(const FacXYPart& p, float x) { return p.log_x ? std::log10(x) : x; }
float AxisV(const FacXYPart& p, float y) { return p.log_y ? std::log10(y) : y; }

struct Seg {
  int x1, y1, x2, y2;  // the end on the frame first
};

// Tick positions along one axis in axis units: majors and minors.
void TickValues(bool log, float lo, float hi, float tick, std::vector<float>* major,
                std::vector<float>* minor) {
  if (log) {
    // The bounds are whole exponents held as floats; adding a half before floor guards against one
    // that is slightly low. The frame edges themselves get no major tick: bounds 0 and 3 give
    // majors at 1 and 2.
    int d0 = (int)std::floor(lo + 0.5f), d1 = (int)std::floor(hi + 0.5f);
    for (int d = d0 + 1; d <= d1 - 1; ++d) major->push_back((float)d);
    // Up to three decades carry minors at 1 to 9 times the power of ten; longer axes only at 2, 4,
    // 6 and 8, to keep them apart.
    bool all = d1 - d0 <= 3;
    for (int d = d0; d <= d1 - 1; ++d)
      for (int j = all ? 1 : 2; j <= 9; j += all ? 1 : 2)
        minor->push_back((float)d + std::log10((float)j));
    return;
  }
  if (!(tick > 0)) return;
  // The last start is one whole tick before the upper bound, so the four minors after it stay
  // inside the frame. The added fifteenth absorbs float error. For 0 to 10 with tick 2 the bound
  // is 8.13: majors at 2, 4, 6 and 8, the last minor at 9.6.
  float bound = hi - tick + tick / 15;
  for (int k = 0; k < 100000; ++k) {
    // Each position is computed from k rather than by repeated addition, so rounding errors do not
    // pile up.
    float v = lo + (float)k * tick;
    if (v > bound) break;
    // k = 0 is the lower bound, where the frame line already stands; only its minors are added.
    if (k >= 1) major->push_back(v);
    for (int i = 1; i <= 4; ++i) minor->push_back(v + (float)i * tick / 5);
  }
}

// Every tick of the frame as a line from the edge inwards.
std::vector<Seg> Ticks(const FacXYPart& p) {
  std::vector<Seg> out;
  int left = p.frame_x, right = p.frame_x + p.frame_width;
  int top = p.frame_y, bottom = p.frame_y + p.frame_height;
  for (int axis = 0; axis < 2; ++axis) {
    bool log = axis == 0 ? p.log_x : p.log_y;
    std::vector<float> major, minor;
    if (axis == 0) TickValues(log, p.nice_min_x, p.nice_max_x, p.tick_x, &major, &minor);
    else TickValues(log, p.nice_min_y, p.nice_max_y, p.tick_y, &major, &minor);
    for (int kind = 0; kind < 2; ++kind) {
      int len = kind == 0 ? p.major_tick_length : p.minor_tick_length;
      for (float u : kind == 0 ? major : minor) {
        if (axis == 0) {
          int x = Px(p, u);
          out.push_back({x, bottom, x, bottom - len});
          // A logarithmic axis repeats its ticks on the opposite side of the frame; a linear axis
          // has them on one side.
          if (log) out.push_back({x, top, x, top + len});
        } else {
          int y = Py(p, u);
          out.push_back({left, y, left + len, y});
          if (log) out.push_back({right, y, right - len, y});
        }
      }
    }
  }
  return out;
}

// One axis number, ready for both outputs. x is based on screen font widths; anchor_x lets the
// PostScript side align y numbers with the printer font's own widths.
struct Number {
  int x, y;  // start of the baseline
  int anchor_x;      // tick position (x numbers) or right end (y numbers)
  bool right_aligned;
  std::string text;
};

// The axis numbers: where they sit on the screen and what they say.
std::vector<Number> Numbers(const FacXYPart& p) {
  std::vector<Number> out;
  XFontStruct* vf = p.value_font;
  int base_x = p.frame_y + p.frame_height + Ascent(vf) + p.space;
  // Linear axes are numbered at every second tick, logarithmic ones at each decade. From 0 to 10
  // with tick 2 the x numbers are 0, 4 and 8.
  float step = p.log_x ? 1.0f : 2 * p.tick_x;
  if (step > 0)
    for (int k = 0; k < 100000; ++k) {
      float v = p.nice_min_x + (float)k * step;
      // The small allowance keeps a number that belongs on the upper bound when float error puts
      // it slightly above.
      if (v > p.nice_max_x + step * 1e-3f) break;
      std::string t = FacXYValueFmt(p.log_x ? Pow10(v) : v);
      int px = Px(p, v);
      out.push_back({px - FacTextWidth(vf, t.c_str()) / 2, base_x, px, false, t});
    }
  step = p.log_y ? 1.0f : 2 * p.tick_y;
  float bound = p.log_y ? p.nice_max_y + 0.1f : p.nice_max_y + step * 1e-3f;
  if (step > 0)
    for (int k = 0; k < 100000; ++k) {
      float v = p.nice_min_y + (float)k * step;
      if (v > bound) break;
      std::string t = FacXYValueFmt(p.log_y ? Pow10(v) : v);
      int right = p.frame_x - p.space;
      // The text ends one space left of the frame. Its baseline lies two pixels below the tick,
      // which brings the digits nearer to being level with it.
      out.push_back({right - FacTextWidth(vf, t.c_str()), Py(p, v) + 2, right, true, t});
    }
  return out;
}

int XLabelBaseline(const FacXYPart& p) {
  XFontStruct* vf = p.value_font;
  // One row below the x numbers: past their ascent and descent, then a further space and ascent.
  // DoLayout reserves the room when there is an x label.
  return p.frame_y + p.frame_height + 2 * (Ascent(vf) + p.space) + Descent(vf);
}

// The y label turned to read bottom to top: drawn once, turned in client
// memory and put on the window as one image.
void DrawYLabel(Widget w) {
  FacXYPart& p = P(w);
  Display* dpy = XtDisplay(w);
  int len = (int)std::strlen(p.ylabel);
  // The pixmap is three rows lower than the font, and the baseline moves up by the same three, so
  // the rows lost are at the top.
  int tw = FacTextWidth(p.font, p.ylabel), th = Height(p.font) - 3;
  if (tw <= 0 || th <= 0) return;
  int depth = w->core.depth;
  Pixmap pm = XCreatePixmap(dpy, XtWindow(w), (unsigned)tw, (unsigned)th, (unsigned)depth);
  // A new pixmap has undefined contents. XDrawImageString also paints the background behind the
  // text, which a plain XDrawString would not do.
  XDrawImageString(dpy, pm, p.writing_GC, 0, Ascent(p.font) - 3, p.ylabel, len);
  XImage* src = XGetImage(dpy, pm, 0, 0, (unsigned)tw, (unsigned)th, AllPlanes, ZPixmap);
  XFreePixmap(dpy, pm);
  if (!src) return;
  XImage* dst = XCreateImage(dpy, DefaultVisualOfScreen(XtScreen(w)), (unsigned)depth, ZPixmap, 0,
                             nullptr, (unsigned)th, (unsigned)tw, src->bitmap_pad, 0);
  if (dst) {
    // XDestroyImage frees the pixel block with the C library's free, so it has to come from
    // malloc, not from utl_malloc.
    dst->data = (char*)std::malloc((size_t)dst->bytes_per_line * (size_t)tw);
    if (dst->data) {
      for (int j = 0; j < tw; ++j)
        for (int k = 0; k < th; ++k) XPutPixel(dst, k, tw - j - 1, XGetPixel(src, j, k));
      XPutImage(dpy, XtWindow(w), p.copy_GC, dst, 0, 0, p.space,
                p.frame_y + p.frame_height / 2 - tw / 2, (unsigned)th, (unsigned)tw);
    }
    XDestroyImage(dst);
  }
  XDestroyImage(src);
}

void Redisplay(Widget w, XEvent*, Region) {
  // Without a window there is nothing to draw on, and a batch run draws nothing.
  if (!XtIsRealized(w) || batch_run) return;
  FacXYPart& p = P(w);
  Display* dpy = XtDisplay(w);
  Window win = XtWindow(w);
  XDrawRectangle(dpy, win, p.writing_GC, p.frame_x, p.frame_y, (unsigned)p.frame_width,
                 (unsigned)p.frame_height);
  std::vector<Seg> ticks = Ticks(p);
  std::vector<XSegment> segs;
  segs.reserve(ticks.size());
  for (const Seg& s : ticks)
    segs.push_back({(short)s.x1, (short)s.y1, (short)s.x2, (short)s.y2});
  if (!segs.empty()) XDrawSegments(dpy, win, p.writing_GC, segs.data(), (int)segs.size());
  if (p.x_values && p.y_values) {
    std::vector<XPoint> pts;
    int start = 0;
    for (int c = 0; c < p.num_curves; ++c) {
      int n = p.curve_pts[c];
      // One point makes no line, so it is skipped here, but start must still move past it below:
      // the curves lie end to end in the arrays.
      if (n >= 2) {
        pts.resize((size_t)n);
        for (int i = 0; i < n; ++i)
          pts[(size_t)i] = {(short)Px(p, AxisU(p, p.x_values[start + i])),
                            (short)Py(p, AxisV(p, p.y_values[start + i]))};
        XDrawLines(dpy, win, p.writing_GC, pts.data(), n, CoordModeOrigin);
      }
      start += n;
    }
  }
  if (p.title)
    XDrawString(dpy, win, p.writing_GC, ((int)w->core.width - FacTextWidth(p.font, p.title)) / 2,
                Ascent(p.font) + p.space, p.title, (int)std::strlen(p.title));
  if (p.xlabel)
    XDrawString(dpy, win, p.writing_GC,
                p.frame_x + p.frame_width / 2 - FacTextWidth(p.font, p.xlabel) / 2,
                XLabelBaseline(p), p.xlabel, (int)std::strlen(p.xlabel));
  if (p.ylabel) DrawYLabel(w);
  for (const Number& n : Numbers(p))
    XDrawString(dpy, win, p.value_GC, n.x, n.y, n.text.data(), (int)n.text.size());
}

// The bounds depend only on the data, so a new size needs neither the points nor a new tick
// spacing.
void Resize(Widget w) {
  DoLayout(w);
  Scales(P(w));
}

bool ArgGiven(ArgList args, Cardinal n, const char* name) {
  for (Cardinal i = 0; i < n; ++i)
    if (std::strcmp(args[i].name, name) == 0) return true;
  return false;
}

void ReplaceText(String* now, String old) {
  // An equal pointer means the text was not set in this call and the widget's own copy stays.
  // Otherwise the new text is copied before the old copy is released.
  if (*now == old) return;
  *now = FacStrDup(*now);
  Free(old);
}

Boolean SetValues(Widget old, Widget, Widget nw, ArgList args, Cardinal* nargs) {
  FacXYPart& o = P(old);
  FacXYPart& p = P(nw);
  ReplaceText(&p.title, o.title);
  ReplaceText(&p.xlabel, o.xlabel);
  ReplaceText(&p.ylabel, o.ylabel);
  if (p.num_points != o.num_points || p.x_values != o.x_values || p.y_values != o.y_values ||
      p.new_plot_data) {
    // Without new counts, curve_pts is still the array made for the old data. Null makes
    // MakeCounts give each curve facXYNumPoints instead.
    bool counts_given = ArgGiven(args, *nargs, "facCurvePts");
    MakeCounts(p, counts_given ? p.curve_pts : nullptr);
    Free(o.curve_pts);
    // Arrays left unchanged are the widget's own float copies: read them as
    // such, and only as far as they go.
    const void* xs = p.x_values;
    const void* ys = p.y_values;
    bool doubles = p.doubles;
    if (xs == o.x_values || ys == o.y_values) {
      // Reusing the own copies works only for both axes together and for no more points than they
      // hold. With one curve of 100 stored points, facXYNumPoints 60 reads the first 60; 120 warns
      // and leaves the plot without points.
      if (xs != o.x_values || ys != o.y_values || p.total_points > o.total_points) {
        XtAppWarning(XtWidgetToApplicationContext(nw),
                     "FacXY: new plot data need both new point arrays");
        xs = ys = nullptr;
      }
      doubles = false;
    }
    LoadData(nw, xs, ys, doubles);
    // Freed only after LoadData, which may just have read from these very arrays.
    Free(o.x_values);
    Free(o.y_values);
  } else if (p.title != o.title || p.xlabel != o.xlabel || p.ylabel != o.ylabel ||
             p.log_x != o.log_x || p.log_y != o.log_y) {
    // A title or label that comes or goes changes the room left for the frame.
    Resize(nw);
  }
  // True asks the Intrinsics to clear the window and send an expose event, so any XtSetValues call
  // redraws a realized plot.
  return True;
}

XtGeometryResult QueryGeometry(Widget w, XtWidgetGeometry* req, XtWidgetGeometry* pref) {
  // A plot without a size of its own takes whatever its parent offers: its
  // creation size (512 x 420 by default) must not become a demand on a
  // dialog grid, whose every cell would then grow with it.
  if (P(w).no_prefered_size) {
    *pref = *req;
    return XtGeometryYes;
  }
  // The preferred size is the present one. The answer is yes only if the parent proposed exactly
  // that width and height, otherwise pref carries a compromise.
  pref->request_mode = CWWidth | CWHeight;
  pref->width = w->core.width;
  pref->height = w->core.height;
  if ((req->request_mode & (CWWidth | CWHeight)) == (CWWidth | CWHeight) &&
      req->width == pref->width && req->height == pref->height)
    return XtGeometryYes;
  return XtGeometryAlmost;
}

}  // namespace

// Picks a tick of 1, 1/2, 1/5 or 1/10 of a power of ten near the range, widens the data by half
// the range on each side and moves outwards to multiples of the tick. For 3 to 17 the range is 14,
// the tick 2, the widened interval -4 to 24, and the bounds are -6 and 26.
void FacXYFindNice(float max, float min, float r, float* nice_min, float* nice_max, float* tick) {
  if (r == 0) {
    *tick = 0.5f;
    *nice_max = min + 1;
    *nice_min = min - 1;
    return;
  }
  float lo = min - r / 2, hi = max + r / 2;
  int e = (int)std::log10(r);
  float unit = e >= 0 ? Pow10((float)e) : Pow10((float)(e - 1));
  float t;
  if (r / unit > 5) t = unit;
  else if (2 * r / unit > 5) t = unit / 2;
  else if (5 * r / unit > 5) t = unit / 5;
  else t = unit / 10;
  float nmin, nmax;
  // A minimum of 0 stays the bound instead of being widened below zero. Data that nearly fill 0 to
  // 1, such as 0.02 to 0.97, get exactly 0 and 1 through this test and the one for the maximum.
  if (min == 0 || (0 < min && min < 0.05f && 0.95f < max && max <= 1)) nmin = 0;
  else if (lo > 0) nmin = std::trunc(lo / t) * t;
  else nmin = (std::trunc(lo / t) - 1) * t;
  if (max == 1 || (0.95f < max && max < 1 && 0 <= min && min < 0.05f)) nmax = 1;
  else if (hi > 0) nmax = (std::trunc(hi / t) + 1) * t;
  else nmax = std::trunc(hi / t) * t;
  // Equal bounds would make Scales divide by zero.
  if (nmin == 0 && nmax == 0) {
    nmax = 1;
    t = 0.1f;
  }
  *nice_min = nmin;
  *nice_max = nmax;
  *tick = t;
}

// Rounds the logarithms outwards to whole decades. Data from 0.05 to 500 have logarithms -1.30 and
// 2.70, so the bounds are -2 and 3.
void FacXYFindNiceLog(float max, float min, float r, float* nice_min, float* nice_max,
                      float* tick) {
  *tick = 0.2f;
  if (r != 0) {
    double l = std::log10((double)max), ip;
    // modf splits towards zero, so a negative logarithm has a negative fraction. A maximum just
    // under a power of ten, such as 980 (2.991), gets a further decade and ends at 4. For the
    // minimum, a fraction down to -0.01 counts as rounding: 0.01 as a float lies slightly below
    // its decade and still gives -2.
    double frac = std::modf(l, &ip);
    *nice_max = (float)(frac >= 0.99 ? std::ceil(l + 1) : std::ceil(l));
    double m = std::log10((double)min);
    frac = std::modf(m, &ip);
    *nice_min = (float)(m < 0 && frac < -0.01 ? ip - 1 : ip);
  } else if (min != 0) {
    *nice_max = (float)std::ceil(std::log10((double)min));
    *nice_min = (float)std::floor(std::log10((double)min));
  } else {
    *nice_max = 1;
    *nice_min = 0.1f;
  }
}

std::string FacXYValueFmt(float v) {
  const char* fmt = FacMagnitudeFormat(v);
  char buf[64];
  if (fmt) {
    std::snprintf(buf, sizeof buf, fmt, (double)v);
    return buf;
  }
  // The width of 13 leaves one column for the sign. The first four characters plus the exponent
  // then give " 1.2e+08" for 123456700 and "-1.2e+08" for its negative.
  std::snprintf(buf, sizeof buf, "%13.6e", (double)v);
  const char* exp = std::strchr(buf, 'e');
  return std::string(buf, 4) + (exp ? exp : "");
}

void FacXYDumpData(Widget w, FILE* fp) {
  FacXYPart& p = P(w);
  if (!fp || !p.x_values || !p.y_values) return;
  // The lower of the two counts keeps the loop inside the stored arrays. On a logarithmic axis the
  // values come out as stored, with the raised minimum.
  int n = p.num_points < p.total_points ? p.num_points : p.total_points;
  for (int i = 0; i < n; ++i)
    std::fprintf(fp, "%g %g\n", (double)p.x_values[i], (double)p.y_values[i]);
}

void FacXYPostscript(Widget w, FILE* fp, double sx, double sy) {
  FacXYPart& p = P(w);
  if (!fp) return;
  auto X = [&](int x) { return (int)(x * sx); };
  auto Y = [&](int y) { return (int)(y * sy); };
  std::fprintf(fp, "/line { newpath moveto lineto stroke } def\n");
  // box takes its four corners from the stack, eight numbers in all.
  std::fprintf(fp, "/box { newpath moveto lineto lineto lineto closepath stroke } def\n");
  int x0 = p.frame_x, x1 = p.frame_x + p.frame_width;
  int y0 = p.frame_y, y1 = p.frame_y + p.frame_height;
  std::fprintf(fp, "%d %d %d %d %d %d %d %d  box\n", X(x0), Y(y0), X(x0), Y(y1), X(x1), Y(y1),
               X(x1), Y(y0));
  for (const Seg& s : Ticks(p))
    std::fprintf(fp, "%d %d %d %d line\n", X(s.x1), Y(s.y1), X(s.x2), Y(s.y2));
  // The same point positions as on the screen, scaled after rounding to pixels and cut to whole
  // numbers.
  if (p.x_values && p.y_values) {
    int start = 0;
    for (int c = 0; c < p.num_curves; ++c) {
      int n = p.curve_pts[c];
      for (int i = 0; i < n; ++i)
        std::fprintf(fp, "%d %d %s\n", X(Px(p, AxisU(p, p.x_values[start + i]))),
                     Y(Py(p, AxisV(p, p.y_values[start + i]))), i == 0 ? "moveto" : "lineto");
      if (n > 0) std::fprintf(fp, "stroke\n");
      start += n;
    }
  }
  Display* dpy = XtDisplay(w);
  int points, value_points;
  const char* family = FacPsFontFamily(dpy, p.font, &points);
  FacPsFontFamily(dpy, p.value_font, &value_points);
  // The negative vertical size turns the glyphs over, since y grows downwards and upright letters
  // would otherwise stand on their heads.
  std::fprintf(fp, "gsave\n/%s findfont\n[%d 0 0 -%d 0 0] makefont setfont\n", family, points,
               points);
  if (p.title) {
    std::string t = FacPsText(p.title);
    std::fprintf(fp, "%d %d moveto\n", X((int)w->core.width / 2), Y(Ascent(p.font) + p.space));
    // Centred with the printer font's own width, so it stays centred if that differs from the
    // screen font.
    std::fprintf(fp, "(%s) stringwidth pop 2 div neg 0 rmoveto\n(%s) show\n", t.c_str(),
                 t.c_str());
  }
  if (p.xlabel) {
    std::fprintf(fp, "%d %d moveto\n(%s) show\n",
                 X(p.frame_x + p.frame_width / 2 - FacTextWidth(p.font, p.xlabel) / 2),
                 Y(XLabelBaseline(p)), FacPsText(p.xlabel).c_str());
  }
  if (p.ylabel) {
    int tw = FacTextWidth(p.font, p.ylabel);
    // The text starts below the frame's middle by half its width and reads upwards. The rotation
    // holds until grestore, so this label has to come last in the group.
    std::fprintf(fp, "%d %d moveto\n-90 rotate\n(%s) show\n", X(Height(p.font) - 3 + p.space),
                 Y(p.frame_y + p.frame_height / 2 + (tw - tw / 2)), FacPsText(p.ylabel).c_str());
  }
  std::fprintf(fp, "grestore\n");
  std::fprintf(fp, "gsave\n/%s findfont\n[%d 0 0 -%d 0 0] makefont setfont\n", family,
               value_points, value_points);
  for (const Number& n : Numbers(p)) {
    std::string t = FacPsText(n.text.c_str());
    if (n.right_aligned) {
      std::fprintf(fp, "%d %d moveto\n(%s) stringwidth pop neg 0 rmoveto\n(%s) show\n",
                   X(n.anchor_x), Y(n.y), t.c_str(), t.c_str());
    } else {
      std::fprintf(fp, "%d %d moveto\n(%s) show\n", X(n.x), Y(n.y), t.c_str());
    }
  }
  std::fprintf(fp, "grestore\n");
}

// FacXYRec derives straight from Core, so the class record is the Core part and a placeholder; C
// does not allow an empty struct.
typedef struct {
  CoreClassPart core_class;
  struct {
    int nothing;
  } xy_class;
} FacXYClassRec;

// The entries are positional and must follow the order of CoreClassPart. Exposures are merged into
// series, which suits Redisplay, as it ignores the region and draws the whole plot.
static FacXYClassRec facXYClassRec = {
    {
    /* superclass */ (WidgetClass)&widgetClassRec,
    /* class_name */ (String) "FacXY",
    /* widget_size */ sizeof(FacXYRec),
    /* class_initialize */ nullptr,
    /* class_part_initialize */ nullptr,
    /* class_inited */ False,
    /* initialize */ Initialize,
    /* initialize_hook */ nullptr,
    /* realize */ XtInheritRealize,
    /* actions */ nullptr,
    /* num_actions */ 0,
    /* resources */ resources,
    /* num_resources */ XtNumber(resources),
    /* xrm_class */ NULLQUARK,
    /* compress_motion */ True,
    /* compress_exposure */ XtExposeCompressSeries,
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
    /* tm_table */ nullptr,
    /* query_geometry */ QueryGeometry,
    /* display_accelerator */ nullptr,
    /* extension */ nullptr,
    },
    {0},
};

WidgetClass facXYWidgetClass = (WidgetClass)&facXYClassRec;
