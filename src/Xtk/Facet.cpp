// The faceted look and the two base classes of the widget set.
#include "Xtk/FacetP.h"

#include <cmath>
#include <cstdlib>

#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

// ---------------------------------------------------------------- shading

namespace {

// Draws raised, sunken and flat shapes with contexts shaded from one background colour, and builds
// two base widget classes on them, one simple and one composite. Both classes share their methods;
// FacetPartOf and FacetClassOf find the facet part, which lies at a different offset in each.
// Creation makes the contexts and the inner rectangle, FacetRedraw draws through the class slots,
// and Destroy gives the contexts back. A subclass replaces a slot or marks it as inherited, and
// class initialisation then copies it from the superclass.
GC PixelGC(Widget w, Pixel p) {
  XGCValues v;
  v.foreground = p;
  return XtGetGC(w, GCForeground, &v);
}

// Scales one 16-bit colour channel by 1 + factor. With 0.15, 9766 becomes 11230, and 60000 would
// be 69000 and is held at 65535; without the limits the cast would wrap a bright colour round to a
// dark one.
unsigned short Shade(unsigned short c, double factor) {
  double v = (double)c + (double)c * factor;
  long n = (long)v;  // toward zero
  if (n > 65535) n = 65535;
  if (n < 0) n = 0;
  return (unsigned short)n;
}

GC ShadeGC(Widget w, Colormap cmap, const XColor& base, double factor) {
  XColor c = base;
  c.red = Shade(base.red, factor);
  c.green = Shade(base.green, factor);
  // XAllocColor rounds to what the screen can show and writes the pixel back into c, so the copy
  // keeps base intact for the next shade.
  c.blue = Shade(base.blue, factor);
  c.flags = DoRed | DoGreen | DoBlue;
  XAllocColor(XtDisplay(w), cmap, &c);  // on failure the pixel stays as it was
  return PixelGC(w, c.pixel);
}

}  // namespace

// Returns a block the caller owns and gives back with FacFree3DBorder for the same widget. A shade
// of 15 makes the light edge 15 % brighter, the dark edge 15 % darker and the sunken face 7.5 %
// darker than the background.
Fac3DBorder FacGet3DBorder(Widget w, Pixel background, int shade_prcnt) {
  Fac3DBorder b = (Fac3DBorder)utl_calloc(1, sizeof(Fac3DBorderRec));
  b->background_GC = PixelGC(w, background);
  Colormap cmap = w->core.colormap;
  // XQueryColor needs a real colormap to turn the pixel into channel values, so the screen's
  // default stands in for a null one.
  if (!cmap) cmap = DefaultColormapOfScreen(XtScreen(w));
  XColor base;
  base.pixel = background;
  base.flags = DoRed | DoGreen | DoBlue;
  XQueryColor(XtDisplay(w), cmap, &base);
  double s = shade_prcnt / 100.0;
  b->light_GC = ShadeGC(w, cmap, base, s);
  b->dark_GC = ShadeGC(w, cmap, base, -s);
  b->sunken_GC = ShadeGC(w, cmap, base, -s / 2);
  return b;
}

void FacFree3DBorder(Widget w, Fac3DBorder b) {
  if (!b) return;
  XtReleaseGC(w, b->light_GC);
  XtReleaseGC(w, b->dark_GC);
  XtReleaseGC(w, b->background_GC);
  XtReleaseGC(w, b->sunken_GC);
  utl_free(b);
}

// ---------------------------------------------------------------- bevels

namespace {

// Light comes from above: a raised shape has light upper edges, a sunken one the reverse. For any
// other relief both edges take the background colour.
void EdgeGCs(Fac3DBorder b, int relief, GC* top, GC* bottom) {
  if (relief == FacRaised) {
    *top = b->light_GC;
    *bottom = b->dark_GC;
  } else if (relief == FacSunken) {
    *top = b->dark_GC;
    *bottom = b->light_GC;
  } else {
    *top = *bottom = b->background_GC;
  }
}

GC FillGC(Fac3DBorder b, int relief) {
  return relief == FacSunken ? b->sunken_GC : b->background_GC;
}

// X protocol coordinates are 16 bits wide, so sums made in int are narrowed here in one place.
XPoint Pt(int x, int y) {
  XPoint p;
  p.x = (short)x;
  p.y = (short)y;
  return p;
}

}  // namespace

void FacDraw3DRectangle(Display* dpy, Drawable d, Fac3DBorder border, int x, int y, int width,
                        int height, int bevel, int relief) {
  int b = bevel;
  // Below twice the bevel the opposite edges would overlap, so nothing is drawn.
  if (width < 2 * b || height < 2 * b) return;
  GC top, bottom;
  EdgeGCs(border, relief, &top, &bottom);
  // The lower and right bars go first at full length. The upper-left shape painted over them then
  // cuts the two shared corners diagonally, so the order matters.
  XFillRectangle(dpy, d, bottom, x, y + height - b, (unsigned)width, (unsigned)b);
  XFillRectangle(dpy, d, bottom, x + width - b, y, (unsigned)b, (unsigned)height);
  // An L-shaped outline. For a 100 by 50 rectangle at the origin with bevel 2 it runs (0,50),
  // (0,0), (100,0), (98,2), (2,2), (2,48) and back; the slanted ends form the mitres.
  XPoint p[7] = {Pt(x, y + height),        Pt(x, y),         Pt(x + width, y),
                 Pt(x + width - b, y + b), Pt(x + b, y + b), Pt(x + b, y + height - b),
                 Pt(x, y + height)};
  XFillPolygon(dpy, d, top, p, 7, Nonconvex, CoordModeOrigin);
}

void FacFill3DRectangle(Display* dpy, Drawable d, Fac3DBorder border, int x, int y, int width,
                        int height, int bevel, int relief) {
  // The test comes before the casts, since a negative size would turn into a huge unsigned one.
  if (width > 0 && height > 0)
    XFillRectangle(dpy, d, FillGC(border, relief), x, y, (unsigned)width, (unsigned)height);
  if (relief != FacFlat) FacDraw3DRectangle(dpy, d, border, x, y, width, height, bevel, relief);
}

void FacDraw3DDiamond(Display* dpy, Drawable d, Fac3DBorder border, XPoint* pts, int bevel,
                      int relief) {
  GC top, bottom;
  EdgeGCs(border, relief, &top, &bottom);
  // The four points must come in the order left, bottom, right, top. Each side becomes a strip
  // between the outer edge and the same edge with its corners moved inwards by the bevel.
  XPoint L = pts[0], B = pts[1], R = pts[2], T = pts[3];
  int b = bevel;
  XPoint q1[4] = {L, Pt(L.x + b, L.y), Pt(T.x, T.y + b), T};
  XPoint q2[4] = {T, Pt(T.x, T.y + b), Pt(R.x - b, R.y), R};
  XPoint q3[4] = {L, B, Pt(B.x, B.y - b), Pt(L.x + b, L.y)};
  XPoint q4[4] = {B, R, Pt(R.x - b, R.y), Pt(B.x, B.y - b)};
  XFillPolygon(dpy, d, top, q1, 4, Convex, CoordModeOrigin);
  XFillPolygon(dpy, d, top, q2, 4, Convex, CoordModeOrigin);
  XFillPolygon(dpy, d, bottom, q3, 4, Convex, CoordModeOrigin);
  XFillPolygon(dpy, d, bottom, q4, 4, Convex, CoordModeOrigin);
}

void FacFill3DDiamond(Display* dpy, Drawable d, Fac3DBorder border, XPoint* pts, int bevel,
                      int relief) {
  XFillPolygon(dpy, d, FillGC(border, relief), pts, 4, Convex, CoordModeOrigin);
  if (relief != FacFlat) FacDraw3DDiamond(dpy, d, border, pts, bevel, relief);
}

// Gives the start of a line parallel to p1-p2, moved by distance to the left of the direction of
// travel as seen on the screen. It shifts only along the axis the line is steeper against, using
// the table for the longer step a slope needs. The two points must differ, or the division below
// has a zero divisor.
void ShiftLine(XPoint* p1, XPoint* p2, int distance, XPoint* result) {
  static int shift_table[129];
  // Filled on the first call; entry 0 is then 128, so the test fails afterwards. Entries are fixed
  // point with 128 for 1: a 45 degree line uses entry 128, which is 181, so distance 2 gives (362
  // + 64) >> 7 = 3 pixels.
  if (shift_table[0] == 0) {
    for (int i = 0; i <= 128; ++i)
      shift_table[i] = (int)(128.0 / std::cos(std::atan(i / 128.0)) + 0.5);
  }
  int dx = p2->x - p1->x, dy = p2->y - p1->y;
  *result = *p1;
  if (std::abs(dy) <= std::abs(dx)) {
    int dy_off = (distance * shift_table[std::abs(dy) * 128 / std::abs(dx)] + 64) >> 7;
    if (dx >= 0) dy_off = -dy_off;
    result->y = (short)(result->y + dy_off);
  } else {
    int dx_off = (distance * shift_table[std::abs(dx) * 128 / std::abs(dy)] + 64) >> 7;
    if (dy < 0) dx_off = -dx_off;
    result->x = (short)(result->x + dx_off);
  }
}

namespace {

// p / q rounded half away from zero, q made positive first.
long RoundDiv(long p, long q) {
  // Moving the sign to p lets the half be added on the right side: -7 / 2 gives -4, not -3.
  if (q < 0) {
    p = -p;
    q = -q;
  }
  if (p >= 0) return (p + q / 2) / q;
  return -((-p + q / 2) / q);
}

}  // namespace

// Crosses two endless lines, each given by two points, in whole-number arithmetic. (0,0)-(10,0)
// and (4,-5)-(4,5) give p = -400 and q = -100, so x is 4. For parallel lines it returns -1 and
// leaves result untouched.
int Intersect(XPoint* a1, XPoint* a2, XPoint* b1, XPoint* b2, XPoint* result) {
  long dxadyb = (long)(a2->x - a1->x) * (b2->y - b1->y);
  long dxbdya = (long)(b2->x - b1->x) * (a2->y - a1->y);
  long dxadxb = (long)(a2->x - a1->x) * (b2->x - b1->x);
  long dyadyb = (long)(a2->y - a1->y) * (b2->y - b1->y);
  if (dxadyb == dxbdya) return -1;
  long p = a1->x * dxbdya - b1->x * dxadyb + (long)(b1->y - a1->y) * dxadxb;
  long q = dxbdya - dxadyb;
  result->x = (short)RoundDiv(p, q);
  p = a1->y * dxadyb - b1->y * dxbdya + (long)(b1->x - a1->x) * dyadyb;
  q = dxadyb - dxbdya;
  result->y = (short)RoundDiv(p, q);
  return 0;
}

// Draws one four-cornered strip per edge, to the left of the direction of travel. For the strips
// to lie inside, the points must therefore run counterclockwise on the screen.
void FacDraw3DPolygon(Display* dpy, Drawable d, Fac3DBorder border, XPoint* pts, int n,
                      int bevel, int relief) {
  // A closing point equal to the first is dropped, because the index already wraps round.
  if (n > 1 && pts[n - 1].x == pts[0].x && pts[n - 1].y == pts[0].y) --n;
  if (n < 2) return;
  XPoint b1 = {0, 0}, b2 = {0, 0}, newB1, newB2, c = {0, 0};
  XPoint corner[4] = {};
  int seen = 0;
  // Each pass draws the edge before the current one, as that edge's end is known only from the
  // next. The two passes at -2 and -1 merely fill b1, b2 and the first corners; a triangle takes
  // five passes and draws three strips.
  for (int i = -2; i < n; ++i) {
    XPoint p1 = pts[(i + n) % n];
    XPoint p2 = pts[(i + 1 + n) % n];
    // Repeated points have no direction and would break ShiftLine. They are not counted in seen
    // either.
    if (p1.x == p2.x && p1.y == p2.y) continue;
    ShiftLine(&p1, &p2, bevel, &newB1);
    newB2 = Pt(newB1.x + p2.x - p1.x, newB1.y + p2.y - p1.y);
    corner[3] = p1;
    bool parallel = false;
    // corner runs outer start, inner start, inner end, outer end. The inner end is where the
    // shifted lines of both edges meet.
    if (seen >= 1 && Intersect(&newB1, &newB2, &b1, &b2, &corner[2]) == -1) {
      parallel = true;
      // Parallel neighbours have no meeting point, so a perpendicular through p1 is crossed with
      // both shifted lines. The outer corner moves by the bevel to keep a slanted seam: at (10,10)
      // between two rightward edges with bevel 2 it goes to (8,10), while the inner one is (10,8).
      XPoint perp = Pt(p1.x + (p2.y - p1.y), p1.y - (p2.x - p1.x));
      Intersect(&p1, &perp, &b1, &b2, &corner[2]);
      Intersect(&p1, &perp, &newB1, &newB2, &c);
      XPoint shift1, shift2;
      ShiftLine(&p1, &perp, bevel, &shift1);
      shift2 = Pt(shift1.x + perp.x - p1.x, shift1.y + perp.y - p1.y);
      Intersect(&p1, &p2, &shift1, &shift2, &corner[3]);
    }
    if (seen >= 2) {
      int dx = corner[3].x - corner[0].x, dy = corner[3].y - corner[0].y;
      // Chooses the shade by the edge's direction. A rightward edge has its strip above it and so
      // is a bottom edge: dark when raised, light when sunken.
      bool light_left = dx > 0 ? dy <= dx : dy < dx;
      GC gc = light_left != (relief == FacRaised) ? border->light_GC : border->dark_GC;
      XFillPolygon(dpy, d, gc, corner, 4, Convex, CoordModeOrigin);
    }
    b1 = newB1;
    b2 = newB2;
    // This edge's end is the next one's start. After a parallel joint the inner start is c, on the
    // next edge's own shifted line.
    corner[0] = corner[3];
    if (parallel) corner[1] = c;
    else if (seen >= 1) corner[1] = corner[2];
    ++seen;
  }
}

void FacFill3DPolygon(Display* dpy, Drawable d, Fac3DBorder border, XPoint* pts, int n, int bevel,
                      int relief) {
  // Complex lets the polygon cross itself or be concave.
  XFillPolygon(dpy, d, FillGC(border, relief), pts, n, Complex, CoordModeOrigin);
  if (relief != FacFlat) FacDraw3DPolygon(dpy, d, border, pts, n, bevel, relief);
}

// ---------------------------------------------------------------- base classes

FacetPart* FacetPartOf(Widget w) {
  // In a composite widget the CompositePart lies between Core and the facet part. The widget must
  // belong to one of the two base classes or a subclass.
  if (XtIsComposite(w)) return &((FacCompWidget)w)->facet;
  return &((FacetWidget)w)->facet;
}

FacetClassPart* FacetClassOf(Widget w) {
  // The class records differ in the same way as the instance records.
  if (XtIsComposite(w)) return &((FacCompClassRec*)XtClass(w))->facet_class;
  return &((FacetClassRec*)XtClass(w))->facet_class;
}

// Gives a shared context in the given colour on the widget's background, with its font if it has
// one. The caller returns it with XtReleaseGC.
GC FacetColorGC(Widget w, FacetPart* f, Pixel color) {
  XGCValues v;
  XtGCMask mask = GCForeground | GCBackground;
  v.foreground = color;
  v.background = w->core.background_pixel;
  if (f->fac_font) {
    v.font = f->fac_font->fid;
    mask |= GCFont;
  }
  return XtGetGC(w, mask, &v);
}

namespace {

const int defBorderWidth = 1;

#define FOFF(Rec, field) XtOffsetOf(Rec, facet.field)
// A macro because the offsets depend on the record type. The X border is 0 by default; the
// one-pixel outline is drawn inside the window instead.
#define FACET_RESOURCE_LIST(Rec)                                                              \
  {                                                                                           \
    {(String)XtNborderWidth, (String)XtCBorderWidth, (String)XtRDimension, sizeof(Dimension), \
     XtOffsetOf(Rec, core.border_width), (String)XtRImmediate, (XtPointer)0},                 \
        {(String) "facWritingColor", (String) "FacWritingColor", (String)XtRPixel,           \
         sizeof(Pixel), FOFF(Rec, writing_color), (String)XtRString, (XtPointer) "#ff7200"},  \
        {(String) "facBackgroundColor", (String) "FacBackgroundColor", (String)XtRPixel,     \
         sizeof(Pixel), XtOffsetOf(Rec, core.background_pixel), (String)XtRString,            \
         (XtPointer) "#262626"},                                                              \
        {(String) "facHighlightColor", (String) "FacHighlightColor", (String)XtRPixel,       \
         sizeof(Pixel), FOFF(Rec, highlight_color), (String)XtRString, (XtPointer) "#bf2600"},\
        {(String) "facFacetWidth", (String) "FacFacetWidth", (String)XtRInt, sizeof(int),    \
         FOFF(Rec, facet_width), (String)XtRImmediate, (XtPointer)2},                         \
        {(String) "facShadePrcnt", (String) "FacShadePrcnt", (String)XtRInt, sizeof(int),    \
         FOFF(Rec, shade_prcnt), (String)XtRImmediate, (XtPointer)15},                        \
    {                                                                                         \
      (String) "facFont", (String) "FacFont", (String)XtRFontStruct, sizeof(XFontStruct*),   \
          FOFF(Rec, fac_font), (String)XtRString, (XtPointer) "*helvetica-medium-r-*-100*"    \
    }                                                                                         \
  }

XtResource simple_resources[] = FACET_RESOURCE_LIST(FacetRec);
XtResource comp_resources[] = FACET_RESOURCE_LIST(FacCompRec);

// Fills the whole window, so whatever else is to show has to be drawn after it.
void DrawFacets(Widget w, FacetPart* f) {
  if (!XtIsRealized(w)) return;
  FacFill3DRectangle(XtDisplay(w), XtWindow(w), f->border, 0, 0, w->core.width, w->core.height,
                     f->facet_width, f->relief);
}

void DrawBackground(Widget, FacetPart*) {}

void Outline(Widget w, GC gc) {
  if (!XtIsRealized(w)) return;
  // XDrawRectangle covers one pixel more than the size it is given; the minus 1 keeps the right
  // and lower lines inside the window.
  XDrawRectangle(XtDisplay(w), XtWindow(w), gc, 0, 0, w->core.width - 1u, w->core.height - 1u);
}

// The normal outline is in the background colour, which also wipes out a highlight outline drawn
// earlier.
void DrawBorder(Widget w, FacetPart* f) { Outline(w, f->border_GC); }
void DrawHighBorder(Widget w, FacetPart* f) { Outline(w, f->writing_GC); }

// The area left inside outline and bevel. For 100 by 40 with facet width 2 the margin is 3 and the
// area 94 by 34.
void ComputeInternals(Widget w, FacetPart* f) {
  f->i_x = f->i_y = f->facet_width + defBorderWidth;
  f->i_w = (int)w->core.width - 2 * f->i_x;
  f->i_h = (int)w->core.height - 2 * f->i_x;
}

void DrawFacetArea(Widget w, FacetPart* f, int x, int y, int width, int height, GC light, GC dark,
                   GC plain) {
  if (!XtIsRealized(w)) return;
  Display* dpy = XtDisplay(w);
  Window win = XtWindow(w);
  // The clip masks are cleared first, so that a clip set earlier on these contexts does not cut
  // the lines.
  XSetClipMask(dpy, light, None);
  XSetClipMask(dpy, dark, None);
  // With one bit per pixel there are no shades, so a single plain outline replaces the bevel.
  if (w->core.depth == 1) {
    XDrawRectangle(dpy, win, plain, x, y, (unsigned)(width - 1), (unsigned)(height - 1));
    return;
  }
  // One frame per pixel of bevel, each a pixel further in. The dark lines come last and so own the
  // lower-left and upper-right corners.
  for (int i = 0; i < f->facet_width; ++i) {
    int l = x + i, t = y + i, r = x + width - 1 - i, b = y + height - 1 - i;
    XDrawLine(dpy, win, light, l, t, r, t);
    XDrawLine(dpy, win, light, l, t, l, b);
    XDrawLine(dpy, win, dark, l, b, r, b);
    XDrawLine(dpy, win, dark, r, t, r, b);
  }
}

// The Intrinsics initialise a superclass first, so its slots are already real procedures and one
// step up is enough. The area slot has a marker of its own, as its type differs.
void InheritSlots(FacetClassPart* c, const FacetClassPart* super) {
  if (c->draw_facets == XtInheritFacetProc) c->draw_facets = super->draw_facets;
  if (c->draw_background == XtInheritFacetProc) c->draw_background = super->draw_background;
  if (c->draw_border == XtInheritFacetProc) c->draw_border = super->draw_border;
  if (c->draw_high_border == XtInheritFacetProc) c->draw_high_border = super->draw_high_border;
  if (c->compute_internals == XtInheritFacetProc)
    c->compute_internals = super->compute_internals;
  if (c->draw_facet_area == XtInheritFacetAreaProc) c->draw_facet_area = super->draw_facet_area;
}

void ClassPartInitialize(WidgetClass wc) {
  // The Intrinsics call this for the class and for each subclass. The base class itself stops
  // here, because its superclass has no facet slots to copy.
  if (wc == facetWidgetClass) return;
  InheritSlots(&((FacetClassRec*)wc)->facet_class,
               &((FacetClassRec*)wc->core_class.superclass)->facet_class);
}

void CompClassPartInitialize(WidgetClass wc) {
  if (wc == facCompWidgetClass) return;
  InheritSlots(&((FacCompClassRec*)wc)->facet_class,
               &((FacCompClassRec*)wc->core_class.superclass)->facet_class);
}

// Needs the colours and font from the resources. The highlight and writing contexts share one
// value record and differ only in foreground.
void GetGCs(Widget w, FacetPart* f) {
  f->border = FacGet3DBorder(w, w->core.background_pixel, f->shade_prcnt);
  f->relief = FacRaised;
  XGCValues v;
  XtGCMask mask = GCForeground;
  if (f->fac_font) {
    v.font = f->fac_font->fid;
    mask |= GCFont;
  }
  v.foreground = f->writing_color;
  f->writing_GC = XtGetGC(w, mask, &v);
  v.foreground = f->highlight_color;
  f->highlight_GC = XtGetGC(w, mask, &v);
  f->border_GC = PixelGC(w, w->core.background_pixel);
}

void InitFacet(Widget w, FacetPart* f) {
  GetGCs(w, f);
  f->highlighted = False;
  // Set before ComputeInternals, which takes its margin from facet_width.
  if (w->core.depth == 1) f->facet_width = 1;
  ComputeInternals(w, f);
}

void Initialize(Widget, Widget nw, ArgList, Cardinal*) { InitFacet(nw, FacetPartOf(nw)); }

void Redisplay(Widget w, XEvent*, Region) {
  if (batch_run) return;
  FacetRedraw(w);
}

Boolean SetValues(Widget old, Widget, Widget nw, ArgList, Cardinal*) {
  // A refused size is put back by the Intrinsics' own request to the parent.
  return old->core.width != nw->core.width || old->core.height != nw->core.height;
}

void Destroy(Widget w) {
  FacetPart* f = FacetPartOf(w);
  FacFree3DBorder(w, f->border);
  // Leaves no pointer to the freed block; FacFree3DBorder returns at once on null.
  f->border = nullptr;
  XtReleaseGC(w, f->writing_GC);
  XtReleaseGC(w, f->highlight_GC);
  XtReleaseGC(w, f->border_GC);
}

// Grants a child whatever it asks for and configures it at once; fields absent from the request
// keep their present values. A mere query is granted without moving anything.
XtGeometryResult GeometryManager(Widget child, XtWidgetGeometry* req, XtWidgetGeometry*) {
  if (req->request_mode & XtCWQueryOnly) return XtGeometryYes;
  Position x = req->request_mode & CWX ? req->x : child->core.x;
  Position y = req->request_mode & CWY ? req->y : child->core.y;
  Dimension wd = req->request_mode & CWWidth ? req->width : child->core.width;
  Dimension ht = req->request_mode & CWHeight ? req->height : child->core.height;
  Dimension bw = req->request_mode & CWBorderWidth ? req->border_width : child->core.border_width;
  XtConfigureWidget(child, x, y, wd, ht, bw);
  return XtGeometryYes;
}

// A positional initialiser in the order of CoreClassPart. Resize and query_geometry are null, so a
// subclass that depends on its size has to recompute its inner area itself.
#define FACET_CORE(super, size, cpi, res)                                                       \
  {                                                                                             \
    (WidgetClass)(super), (String) "Facet", size, nullptr, cpi, False, Initialize, nullptr,     \
        XtInheritRealize, nullptr, 0, res, XtNumber(res), NULLQUARK, True, XtExposeCompressSeries, \
        True, False, Destroy, nullptr, Redisplay, SetValues, nullptr, XtInheritSetValuesAlmost, \
        nullptr, nullptr, XtVersion, nullptr, nullptr, nullptr, nullptr, nullptr                \
  }

#define FACET_SLOTS \
  { DrawFacets, DrawBackground, DrawBorder, DrawHighBorder, ComputeInternals, DrawFacetArea }

}  // namespace

FacetClassRec facetClassRec = {
    FACET_CORE(&widgetClassRec, sizeof(FacetRec), ClassPartInitialize, simple_resources),
    FACET_SLOTS,
};

// Has the same core and facet slots, with the composite part between them, as FacCompClassRec
// expects. change_managed is null, so managing a child triggers no layout here.
FacCompClassRec facCompClassRec = {
    FACET_CORE(&compositeClassRec, sizeof(FacCompRec), CompClassPartInitialize, comp_resources),
    {GeometryManager, nullptr, XtInheritInsertChild, XtInheritDeleteChild, nullptr},
    FACET_SLOTS,
};

WidgetClass facetWidgetClass = (WidgetClass)&facetClassRec;
WidgetClass facCompWidgetClass = (WidgetClass)&facCompClassRec;

void FacetRedraw(Widget w) {
  if (!XtIsRealized(w)) return;
  FacetPart* f = FacetPartOf(w);
  FacetClassPart* c = FacetClassOf(w);
  // The face goes first because it covers the whole window, outline included. Null slots are
  // skipped, and draw_background is not called from here.
  if (c->draw_facets) c->draw_facets(w, f);
  FacetProc border = f->highlighted ? c->draw_high_border : c->draw_border;
  if (border) border(w, f);
}
