// Polygon shading for one-bit windows: each shade level is drawn with one
// of ten grey stipples. The test server's screens are deeper, so the
// contexts here draw into a one-bit pixmap the way they draw on a
// monochrome window.
#include <gtest/gtest.h>

#include <X11/StringDefs.h>
#include <X11/Xutil.h>

#include <cmath>
#include <set>
#include <vector>

#include "Tdg/tdg.h"
#include "Tdg/tdg_fixture.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

const int kW = 400, kH = 300;

// The ten patterns, four rows each repeated down the 16 rows; bit 0 of a
// row is its leftmost pixel, a set bit paints black.
const unsigned kRows[10][4] = {
    {0x8888, 0x0000, 0x2222, 0x0000}, {0x8888, 0x2222, 0x8888, 0x2222}, {0xaaaa, 0x4444, 0xaaaa, 0x1111},
    {0xaaaa, 0x4545, 0xaaaa, 0x5454}, {0xaaaa, 0x5555, 0xaaaa, 0x5555}, {0x5555, 0xbaba, 0x5555, 0xabab},
    {0x5555, 0xbbbb, 0x5555, 0xeeee}, {0x7777, 0xdddd, 0x7777, 0xdddd}, {0x7777, 0xffff, 0x7777, 0xffff},
    {0xaaaa, 0xffff, 0xaaaa, 0xffff}};

// A context shading into a one-bit pixmap of kW x kH: set stipple bits
// paint 0 (black), clear ones 1 (white).
struct MonoView {
  kt::RemScope rem;
  Widget w = nullptr;
  TdgContext* c = nullptr;
  Pixmap bitmap = 0;
  GC clear_gc = nullptr;
  MonoView() {
    w = XtVaCreateManagedWidget("tdgArea", widgetClass, toplevel, XtNwidth, kW, XtNheight, kH, nullptr);
    EXPECT_TRUE(kt::wait_viewable(w));
    Display* dpy = XtDisplay(w);
    c = tdg_bare_window_ctx(w);
    c->depth = 1;
    _TdgMakeStipples(c);
    c->width = kW;
    c->height = kH;
    bitmap = XCreatePixmap(dpy, c->window, kW, kH, 1);
    c->drawable = bitmap;
    XGCValues v;
    v.foreground = 0;
    v.background = 1;
    v.fill_style = FillOpaqueStippled;
    c->poly_gc = XCreateGC(dpy, bitmap, GCForeground | GCBackground | GCFillStyle, &v);
    c->vect_gc = XCreateGC(dpy, bitmap, GCForeground, &v);
    c->pixmap_gc = XCreateGC(dpy, bitmap, 0, &v);
    v.foreground = 1;
    clear_gc = XCreateGC(dpy, bitmap, GCForeground, &v);
    Clear();
  }
  ~MonoView() {
    Display* dpy = c->display;
    tdg_free_list(c);
    TdgRenderRelease(c);
    XFreeGC(dpy, c->poly_gc);
    XFreeGC(dpy, c->vect_gc);
    XFreeGC(dpy, c->pixmap_gc);
    XFreeGC(dpy, clear_gc);
    XFreePixmap(dpy, bitmap);
    delete c;
  }
  MonoView(const MonoView&) = delete;
  MonoView& operator=(const MonoView&) = delete;
  void Clear() { XFillRectangle(c->display, bitmap, clear_gc, 0, 0, kW, kH); }

  // The first row of the box that differs from stipple k (k = -1: plain
  // white), or -1 when the whole box shows it.
  int FirstMismatch(int k, int x0, int y0, int x1, int y1) {
    XSync(c->display, False);
    XImage* im = XGetImage(c->display, bitmap, 0, 0, kW, kH, AllPlanes, ZPixmap);
    EXPECT_NE(im, nullptr);
    if (!im) return 0;
    const unsigned long black = 0, white = 1;
    int bad = -1;
    for (int y = y0; y < y1 && bad < 0; y++)
      for (int x = x0; x < x1; x++) {
        bool set = k >= 0 && ((kRows[k][y % 4] >> (x % 16)) & 1u);
        if (XGetPixel(im, x, y) != (set ? black : white)) {
          bad = y;
          break;
        }
      }
    XDestroyImage(im);
    return bad;
  }
};

// Lighting made to give every polygon the same shade; put back afterwards.
struct FlatLight {
  float frac[3], ambient;
  int quantum;
  explicit FlatLight(float shade, int q) : ambient(ambient_frac), quantum(_TdgGetResources()->cur_quantum) {
    for (int i = 0; i < 3; i++) {
      frac[i] = light_frac[i];
      light_frac[i] = 0.0f;
    }
    ambient_frac = shade;
    _TdgGetResources()->cur_quantum = q;
  }
  ~FlatLight() {
    for (int i = 0; i < 3; i++) light_frac[i] = frac[i];
    ambient_frac = ambient;
    _TdgGetResources()->cur_quantum = quantum;
  }
};

TEST(TdgMono, StipplesOnlyForOneBitWindows) {
  kt::RemScope rem;
  Widget w = XtVaCreateManagedWidget("tdgArea", widgetClass, toplevel, XtNwidth, kW, XtNheight, kH, nullptr);
  ASSERT_TRUE(kt::wait_viewable(w));
  Display* dpy = XtDisplay(w);
  // A deep window: its own depth, shading by colour cells.
  TdgContext deep{};
  deep.display = dpy;
  deep.window = XtWindow(w);
  TdgRenderInitialize(&deep);
  EXPECT_EQ(deep.depth, DefaultDepth(dpy, 0));
  EXPECT_GT(deep.depth, 1);
  for (Pixmap p : deep.stipple) EXPECT_EQ(p, 0u);
  // One-bit shading: ten 16 x 16 one-bit patterns of the context's own.
  TdgContext mono = deep;
  mono.depth = 1;
  _TdgMakeStipples(&mono);
  std::set<Pixmap> distinct;
  for (Pixmap p : mono.stipple) {
    Window root;
    int x, y;
    unsigned pw = 0, ph = 0, border, d = 0;
    ASSERT_TRUE(XGetGeometry(dpy, p, &root, &x, &y, &pw, &ph, &border, &d));
    EXPECT_EQ(pw, 16u);
    EXPECT_EQ(ph, 16u);
    EXPECT_EQ(d, 1u);
    distinct.insert(p);
  }
  EXPECT_EQ(distinct.size(), 10u);
  TdgRenderRelease(&mono);
  for (Pixmap p : mono.stipple) EXPECT_EQ(p, 0u);
}

// shade, levels per ramp, start of the polygon's ramp -> stipple.
struct StippleCase {
  float shade;
  int q;
  uint32_t base;
  int stipple;
};

TEST(TdgMono, EachShadeLevelFillsWithItsStipple) {
  const StippleCase cases[] = {
      {1.0f, 20, 0, 0},   // brightest level
      {0.97f, 20, 0, 0},  // level 1: levels go two to a pattern
      {0.87f, 20, 0, 1},  // level 3
      {0.62f, 20, 0, 4},  // level 8
      {0.5f, 20, 0, 5},   // level 10
      {0.03f, 20, 0, 9},  // darkest
      {0.0f, 20, 0, 9},
      // A second colour's ramp; after a first ramp of 30 levels is remade
      // to 20 the next one starts at cell 30: the level alone counts.
      {0.97f, 20, 20, 0},
      {0.97f, 20, 30, 0},
      {0.5f, 20, 30, 5},
      {0.03f, 20, 30, 9},
      // A first ramp of 30 levels: three levels to a pattern.
      {0.97f, 30, 0, 0},
      {0.5f, 30, 0, 5},
      {0.1f, 30, 0, 9},
      // Fewer levels than patterns: every level still gets a pattern.
      {1.0f, 5, 0, 0},
      {0.5f, 5, 0, 6},
      {0.0f, 5, 0, 8},
  };
  MonoView v;
  for (const StippleCase& t : cases) {
    SCOPED_TRACE(testing::Message() << "shade " << t.shade << " q " << t.q << " base " << t.base);
    FlatLight light(t.shade, t.q);
    TdgPolyChain ch;
    ch.Add({{-0.3f, -0.3f, 0}, {0.3f, -0.3f, 0}, {0.3f, 0.3f, 0}, {-0.3f, 0.3f, 0}}, t.base);
    v.Clear();
    v.c->cur_shade = -1;
    _TdgRenderPoly(v.c, ch.first(), _TdgGetResources(), 0);
    EXPECT_EQ(v.FirstMismatch(t.stipple, kW / 2 - 32, kH / 2 - 32, kW / 2 + 32, kH / 2 + 32), -1);
    // Outside the polygon the window stays white.
    EXPECT_EQ(v.FirstMismatch(-1, 0, 0, 16, 16), -1);
  }
}

// Squares turned ever further from the viewer in one segment: a full
// redraw paints each with the stipple of its own level.
TEST(TdgMono, ARedrawShadesEachPolygonByItsLevel) {
  MonoView v;
  TdgSegment s = TdgOpenSegment(v.c, nullptr);
  const float angles[] = {0.0f, 0.6f, 1.0f, 1.3f};
  for (int i = 0; i < 4; i++) {
    float cx = -0.48f + 0.32f * static_cast<float>(i), r = 0.12f;
    float dx = r * std::cos(angles[i]), dz = r * std::sin(angles[i]);
    std::vector<TdgVertex> q = {{cx - dx, -r, -dz}, {cx + dx, -r, dz}, {cx + dx, r, dz}, {cx - dx, r, -dz}};
    TdgPolygonAtts a{};
    a.poly_color = TdgColor{0.7f, 0.7f, 0.7f};
    TdgFlags f = 0x02;
    int n = 4;
    TdgPolygon(v.c, &n, q.data(), &a, &f);
  }
  TdgCloseSegment(v.c);
  TdgOnSegment(v.c, s);
  int count = 0;
  const TdgPolyDescr* d = TdgPolyList(&count);
  ASSERT_EQ(count, 4);
  const int q = _TdgGetResources()->cur_quantum;
  std::set<int> seen;
  for (int i = 0; i < count; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d[i].indx - d[i].level, d[0].indx - d[0].level);  // one colour, one ramp
    int k = static_cast<int>(d[i].level) * 10 / q;
    seen.insert(k);
    int cy = (d[i].min_y + d[i].max_y) / 2;
    EXPECT_EQ(v.FirstMismatch(k, d[i].min_x + 3, cy - 8, d[i].max_x - 2, cy + 8), -1);
  }
  EXPECT_GE(seen.size(), 3u);
  tdg_free_list(v.c, {s});
}

}  // namespace
