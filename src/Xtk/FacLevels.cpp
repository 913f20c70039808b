// The contour colour key.
#include "Xtk/FacLevelsP.h"

#include <X11/StringDefs.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"
#include "Xtk/FacCommon.h"

namespace {

#define OFF(field) XtOffsetOf(FacLevelsRec, levels.field)
// The colours come in as an int array of 0xRRGGBB and the values as a float array. Both fields
// hold the caller's pointers just until TakeKey replaces them with copies.
XtResource resources[] = {
    {(String) "facLevelColors", (String) "FacLevelColors", (String)XtRPointer, sizeof(XtPointer),
     OFF(colors), (String)XtRImmediate, (XtPointer) nullptr},
    {(String) "facLevelValues", (String) "FacLevelValues", (String)XtRPointer, sizeof(XtPointer),
     OFF(values), (String)XtRImmediate, (XtPointer) nullptr},
    {(String) "facNumLevels", (String) "FacNumLevels", (String)XtRInt, sizeof(int),
     OFF(num_levels), (String)XtRImmediate, (XtPointer)0},
    {(String) "facNumValues", (String) "FacNumValues", (String)XtRInt, sizeof(int),
     OFF(num_values), (String)XtRImmediate, (XtPointer)0},
    {(String) "facLevelsWidth", (String) "FacLevelsWidth", (String)XtRDimension,
     sizeof(Dimension), OFF(levels_width), (String)XtRImmediate, (XtPointer)20},
    {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,
     sizeof(Pixel), XtOffsetOf(FacLevelsRec, core.background_pixel), (String)XtRString,
     (XtPointer) "#262626"},
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension),
     XtOffsetOf(FacLevelsRec, core.border_width), (String)XtRImmediate, (XtPointer)0},
    {(String) "facMargin", (String) "FacMargin", (String)XtRInt, sizeof(int), OFF(margin),
     (String)XtRImmediate, (XtPointer)5},
    {(String) "facSpace", (String) "FacSpace", (String)XtRInt, sizeof(int), OFF(space),
     (String)XtRImmediate, (XtPointer)5},
    {(String) "facFacetWidth", (String) "FacFacetWidth", (String)XtRInt, sizeof(int),
     OFF(facet_width), (String)XtRImmediate, (XtPointer)2},
    {(String) "facShadePrcnt", (String) "FacShadePrcnt", (String)XtRInt, sizeof(int),
     OFF(shade_prcnt), (String)XtRImmediate, (XtPointer)15},
    {(String) "facRelief", (String) "FacRelief", (String)XtRInt, sizeof(int), OFF(relief),
     (String)XtRImmediate, (XtPointer)0},
    {(String) "facFont", (String) "FacFont", (String)XtRFontStruct, sizeof(XFontStruct*),
     OFF(font), (String)XtRString, (XtPointer) "*helvetica-medium-r-*-100*"},
    {(String) "facWritingColor", (String) "FacWritingColor", (String)XtRPixel, sizeof(Pixel),
     OFF(writing_color), (String)XtRString, (XtPointer) "#ff7200"},
};
#undef OFF

FacLevelsPart& P(Widget w) { return ((FacLevelsRec*)w)->levels; }

// Zero without a font, so the size and position sums still work.
int FontHeight(XFontStruct* f) { return f ? f->max_bounds.ascent + f->max_bounds.descent : 0; }

// The text of a boundary value, its format chosen by the order of magnitude.
void LevelText(float v, char* buf, size_t size) {
  // When no format is supplied, scientific notation in nine places is used: 1234.5 becomes "
  // 1.23e+03".
  const char* fmt = FacMagnitudeFormat(v);
  std::snprintf(buf, size, fmt ? fmt : "%9.2e", (double)v);
}

// Own copies of the colours (allocated in the first screen's colormap), the
// values and their texts, from what the resources point at now.
void TakeKey(Widget w) {
  FacLevelsPart& p = P(w);
  // At this point the field still holds the int array set through the resource, although it is
  // declared as pixels; hence the detour through void*.
  const int* rgb = (const int*)(void*)p.colors;
  const float* vals = p.values;
  // Cleared without freeing, as these pointers may belong to the caller or to the old widget
  // record. Whatever is not supplied stays null, and Redisplay then skips it.
  p.colors = nullptr;
  p.values = nullptr;
  p.text_values = nullptr;
  p.num_texts = 0;
  Display* dpy = XtDisplay(w);
  if (rgb && p.num_levels > 0) {
    p.colors = (Pixel*)utl_malloc((unsigned)(p.num_levels * sizeof(Pixel)));
    Colormap cmap = DefaultColormap(dpy, 0);
    for (int i = 0; i < p.num_levels; ++i) {
      XColor c;
      // X colour channels have 16 bits, so the 8-bit parts are scaled by 256: 0xff7200 gives red
      // 65280, green 29184 and blue 0. SetValues reverses this with a shift by 8.
      c.red = (unsigned short)(((rgb[i] >> 16) & 0xff) * 256);
      c.green = (unsigned short)(((rgb[i] >> 8) & 0xff) * 256);
      c.blue = (unsigned short)((rgb[i] & 0xff) * 256);
      c.flags = DoRed | DoGreen | DoBlue;
      // XAllocColor leaves the pixel untouched when it fails, so such a level is shown in black.
      c.pixel = BlackPixel(dpy, 0);
      XAllocColor(dpy, cmap, &c);
      p.colors[i] = c.pixel;
    }
  }
  if (vals && p.num_values > 0) {
    p.values = (float*)utl_malloc((unsigned)(p.num_values * sizeof(float)));
    p.text_values = (char**)utl_malloc((unsigned)(p.num_values * sizeof(char*)));
    for (int i = 0; i < p.num_values; ++i) {
      p.values[i] = vals[i];
      char buf[64];
      LevelText(vals[i], buf, sizeof buf);
      p.text_values[i] = FacStrDup(buf);
    }
    // Remembers how many texts were really allocated; num_values is a resource and can change
    // before they are freed.
    p.num_texts = p.num_values;
  }
}

// Takes the part and not the widget, so that SetValues can use it on a saved copy of the old
// state. Clearing the pointers makes a second call harmless.
void FreeKey(FacLevelsPart& p) {
  if (p.colors) utl_free(p.colors);
  if (p.values) utl_free(p.values);
  for (int i = 0; i < p.num_texts; ++i) utl_free(p.text_values[i]);
  if (p.text_values) utl_free(p.text_values);
  p.colors = nullptr;
  p.values = nullptr;
  p.text_values = nullptr;
  p.num_texts = 0;
}

int WidestText(const FacLevelsPart& p) {
  int widest = 0;
  for (int i = 0; i < p.num_texts; ++i) {
    int tw = FacTextWidth(p.font, p.text_values[i]);
    if (tw > widest) widest = tw;
  }
  return widest;
}

// Height is counted in text lines with a blank line's worth of space between labels. Four levels
// with five values need 5 + 4 = 9 lines; with three values, 3 + 4 = 7, as there is also space
// above and below.
void PreferredSize(Widget w, int* width, int* height) {
  FacLevelsPart& p = P(w);
  int pad = 2 * (p.margin + p.facet_width);
  *width = pad + p.space + WidestText(p) + p.levels_width;
  int n = p.num_values > p.num_levels ? 2 * p.num_values - 1 : 2 * p.num_values + 1;
  *height = pad + n * FontHeight(p.font);
}

// The counts must pair up; otherwise warn and use the inner boundaries.
void CheckCounts(Widget w) {
  FacLevelsPart& p = P(w);
  if (p.num_values + 1 != p.num_levels && p.num_values != p.num_levels + 1) {
    XtAppWarning(XtWidgetToApplicationContext(w),
                 "FacLevelsWidget: num_values should be 1 more or less than num_levels");
    // Six levels with six values, for instance, keep the first five. Counts of 0 and 0 do not pair
    // up either: they warn and stay at 0.
    p.num_values = p.num_levels > 0 ? p.num_levels - 1 : 0;
  }
}

void Initialize(Widget, Widget nw, ArgList, Cardinal*) {
  FacLevelsPart& p = P(nw);
  // Has to come before TakeKey, which copies as many values as the count says.
  CheckCounts(nw);
  TakeKey(nw);
  XGCValues v;
  v.foreground = p.writing_color;
  XtGCMask mask = GCForeground;
  if (p.font) v.font = p.font->fid, mask |= GCFont;
  // Bands change the foreground for every level: a GC of its own.
  p.color_GC = XtAllocateGC(nw, 0, mask, &v, GCForeground, 0);
  p.border = FacGet3DBorder(nw, nw->core.background_pixel, p.shade_prcnt);
  int wd, ht;
  PreferredSize(nw, &wd, &ht);
  // The computed size replaces one given at creation and is kept at 1 or more, because X does not
  // accept an empty window.
  nw->core.width = (Dimension)(wd > 0 ? wd : 1);
  nw->core.height = (Dimension)(ht > 0 ? ht : 1);
}

// Releases the copies, the border and the GC that Initialize set up.
void Destroy(Widget w) {
  FacLevelsPart& p = P(w);
  FreeKey(p);
  FacFree3DBorder(w, p.border);
  XtReleaseGC(w, p.color_GC);
}

// Works the layout out afresh from the current size at each exposure and redraws everything, so no
// geometry needs to be stored between calls.
void Redisplay(Widget w, XEvent*, Region) {
  if (!XtIsRealized(w) || batch_run) return;
  FacLevelsPart& p = P(w);
  Display* dpy = XtDisplay(w);
  Window win = XtWindow(w);
  int W = w->core.width, H0 = w->core.height;
  FacFill3DRectangle(dpy, win, p.border, 0, 0, W, H0, p.facet_width, p.relief);
  int inset = p.margin + p.facet_width;
  int T = WidestText(p);
  int h = FontHeight(p.font);
  // The bands get the width the labels leave over. At the preferred width this is exactly
  // levels_width; a narrower widget still shows 5 pixels.
  int bw = W - 2 * p.facet_width - 2 * p.margin - p.space - T;
  if (bw < 5) bw = 5;
  int H = H0 - 2 * p.facet_width - 2 * p.margin;
  int y0 = inset;
  bool outer = p.num_values > p.num_levels;
  // With outer boundaries the end labels are centred on the top and bottom edges of the bands, so
  // half a text line is kept free at both ends.
  if (outer) {
    H -= h;
    y0 = inset + h / 2;
  }
  // Protects the division below; the background has already been drawn by then.
  if (p.num_levels <= 0) return;
  // Whole pixels per band: 91 pixels for four levels give 22 each, and the remaining 3 stay empty
  // at the bottom.
  int lh = H / p.num_levels;
  if (p.colors)
    for (int i = 0; i < p.num_levels; ++i) {
      // Drawn from the top down with the index reversed, so level 0 is at the bottom.
      XSetForeground(dpy, p.color_GC, p.colors[p.num_levels - 1 - i]);
      XFillRectangle(dpy, win, p.color_GC, inset, y0 + i * lh, (unsigned)bw,
                     (unsigned)(lh > 0 ? lh : 0));
    }
  if (p.text_values) {
    // The GC still carries the last band's colour.
    XSetForeground(dpy, p.color_GC, p.writing_color);
    int x = inset + bw + p.space;
    // The first label belongs to the top edge of the bands for outer boundaries, and to the line
    // below the first band for inner ones. Half the text height less the descent centres it there:
    // with ascent 10 and descent 3 the baseline is 6 - 3 = 3 pixels lower.
    int base = (outer ? y0 : y0 + lh) + h / 2 - (p.font ? p.font->max_bounds.descent : 0);
    for (int i = 0; i < p.num_texts; ++i) {
      // Reversed like the bands, so the last value is at the top and each text meets its boundary.
      const char* t = p.text_values[p.num_texts - 1 - i];
      XDrawString(dpy, win, p.color_GC, x, base + i * lh, t, (int)std::strlen(t));
    }
  }
}

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  FacLevelsPart& o = P(old);
  FacLevelsPart& p = P(nw);
  // The old copies go; what the resources point at now is taken afresh
  // (an unchanged pointer is the widget's own copy, read before freeing).
  FacLevelsPart keep = o;
  int* rgb = nullptr;
  // An equal pointer means the resource was not set, so the array holds pixels and not the RGB
  // numbers TakeKey expects.
  if ((void*)p.colors == (void*)o.colors && o.colors && p.num_levels > 0) {
    // Unchanged colours: turn the allocated pixels back into 0xRRGGBB.
    rgb = (int*)utl_malloc((unsigned)(p.num_levels * sizeof(int)));
    Display* dpy = XtDisplay(nw);
    for (int i = 0; i < p.num_levels; ++i) {
      XColor c;
      // If the number of levels has grown, the last old colour is repeated: going from 4 to 6
      // gives levels 5 and 6 the fourth colour.
      c.pixel = i < o.num_levels ? o.colors[i] : o.colors[o.num_levels - 1];
      XQueryColor(dpy, DefaultColormap(dpy, 0), &c);
      rgb[i] = ((c.red >> 8) << 16) | ((c.green >> 8) << 8) | (c.blue >> 8);
    }
    // Stands in for a caller's array while TakeKey reads it, and is freed right afterwards.
    p.colors = (Pixel*)(void*)rgb;
  }
  float* vals = nullptr;
  if (p.values == o.values && o.values && p.num_values > 0) {
    vals = (float*)utl_malloc((unsigned)(p.num_values * sizeof(float)));
    // Old values are carried over; places beyond the old count become 0.
    for (int i = 0; i < p.num_values; ++i) vals[i] = i < o.num_values ? o.values[i] : 0;
    p.values = vals;
  }
  CheckCounts(nw);
  TakeKey(nw);
  if (rgb) utl_free(rgb);
  if (vals) utl_free(vals);
  // Comes last because the temporary arrays were filled from these copies. It also frees the old
  // texts, whose pointers TakeKey merely cleared in the new record.
  FreeKey(keep);
  int wd, ht;
  PreferredSize(nw, &wd, &ht);
  // Xt compares these fields with the old size after this method and asks the parent for the
  // change.
  nw->core.width = (Dimension)(wd > 0 ? wd : 1);
  nw->core.height = (Dimension)(ht > 0 ? ht : 1);
  return True;
}

// Yes if the parent proposes exactly the preferred width and height, No if the widget already has
// that size, and otherwise Almost with the preferred size as the counter-offer.
XtGeometryResult QueryGeometry(Widget w, XtWidgetGeometry* req, XtWidgetGeometry* pref) {
  int wd, ht;
  PreferredSize(w, &wd, &ht);
  pref->request_mode = CWWidth | CWHeight;
  pref->width = (Dimension)wd;
  pref->height = (Dimension)ht;
  if ((req->request_mode & (CWWidth | CWHeight)) == (CWWidth | CWHeight) &&
      req->width == pref->width && req->height == pref->height)
    return XtGeometryYes;
  if (pref->width == w->core.width && pref->height == w->core.height) return XtGeometryNo;
  return XtGeometryAlmost;
}

typedef struct {
  CoreClassPart core_class;
  struct {
    int empty;
  } levels_class;
} FacLevelsClassRec;

}  // namespace

// Derived directly from Core, so there are no children to manage. Expose events are compressed,
// which suits Redisplay because it repaints the whole widget.
static FacLevelsClassRec facLevelsClassRec = {
    {
        /* superclass */ (WidgetClass)&widgetClassRec,
        /* class_name */ (String) "FacLevels",
        /* widget_size */ sizeof(FacLevelsRec),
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
        /* compress_exposure */ True,
        /* compress_enterleave */ True,
        /* visible_interest */ False,
        /* destroy */ Destroy,
        /* resize */ XtInheritResize,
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

WidgetClass facLevelsWidgetClass = (WidgetClass)&facLevelsClassRec;
