// The renderer on a real server: what a redraw leaves in the window.
#include <gtest/gtest.h>

#include <X11/StringDefs.h>

#include <algorithm>
#include <vector>

#include "Tdg/tdg.h"
#include "Tdg/tdg_fixture.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

// Draws small scenes through the display list into a real window and reads pixels back to check
// what a redraw leaves there. Each test builds a View, fills segments between open and close,
// switches them on and probes chosen points. World points become pixels through the context's
// current matrix, and face colours are compared with sampled pixels instead of fixed values. Each
// test frees its display list before its View goes, because the View deletes the context that the
// list hangs from.
const int kW = 400, kH = 300;

// A context bound to a plain widget of kW x kH drawing through a pixmap,
// with a black background.
struct View {
  kt::RemScope rem;
  Widget w = nullptr;
  TdgContext* c = nullptr;
  View() {
    w = XtVaCreateManagedWidget("tdgArea", widgetClass, toplevel, XtNwidth, kW, XtNheight, kH, XtNbackground,
                                BlackPixel(XtDisplay(toplevel), 0), nullptr);
    // EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor. The wait comes first because tdg_window_ctx reads XtWindow(w), which needs a
    // realized widget.
    EXPECT_TRUE(kt::wait_viewable(w));
    c = tdg_window_ctx(w, kW, kH);
  }
  // Leaves the display list alone: tdg_free_list needs c, so it has to run before this.
  ~View() { tdg_free_window_ctx(c); }
  void Redraw() {
    TdgXRequestTraversal(c);
    // Makes the server finish the drawing requests before a test reads pixels.
    XSync(c->display, False);
  }
  // Switches the segments on inside one batch: a single redraw.
  void ShowInOneRedraw(std::initializer_list<TdgSegment> segs) {
    TdgStartBatch(c, nullptr);
    for (TdgSegment s : segs) TdgOnSegment(c, s);
    TdgReleaseBatch(c, nullptr);
    XSync(c->display, False);
  }
  kt::Rgb At(int x, int y) { return kt::pixel_at(w, x, y); }
  // Matches exact black only, so a face shaded down to pure black would count as background too.
  bool Background(int x, int y) {
    kt::Rgb p = At(x, y);
    return p.r == 0 && p.g == 0 && p.b == 0;
  }
  // The pixel of a world point (z = 0 plane of the default camera).
  void Pixel(float x, float y, int* px, int* py) {
    // The constants below hold only for a 400 x 300 area: 150 is half the height and 200 the
    // middle column, so h = (0, 0) gives pixel (200, 150). Changing kW or kH means changing them.
    // A point off the z = 0 plane lands elsewhere through perspective.
    TdgVertex p{x, y, 0};
    TdgHVertex h;
    TdgTransformPoint(c->ctm, &p, &h);
    *px = static_cast<int>(150 * h.x / h.w + 150 + 50);
    *py = static_cast<int>(150 - 150 * h.y / h.w);
  }
  kt::Rgb AtWorld(float x, float y) {
    int px, py;
    Pixel(x, y, &px, &py);
    return At(px, py);
  }
};

bool Same(kt::Rgb a, kt::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

void Poly(TdgContext* c, std::vector<TdgVertex> v, TdgColor col) {
  TdgPolygonAtts a{};
  a.poly_color = col;
  // Bit 0x02 selects the colour from a; the other fields are zero and not selected.
  TdgFlags f = 0x02;
  int n = static_cast<int>(v.size());
  TdgPolygon(c, &n, v.data(), &a, &f);
}

std::vector<TdgVertex> Sq(float cx, float cy, float r, float z) {
  return {{cx - r, cy - r, z}, {cx + r, cy - r, z}, {cx + r, cy + r, z}, {cx - r, cy + r, z}};
}

const TdgColor kRed{1, 0, 0}, kBlue{0, 0, 1}, kGreen{0, 1, 0};

TEST(TdgRender, LargerFarthestDepthCoversWithinASegment) {
  View v;
  TdgSegment s = TdgOpenSegment(v.c, nullptr);
  Poly(v.c, Sq(0.2f, 0, 0.3f, 0.3f), kRed);    // nearer, listed first
  Poly(v.c, Sq(-0.2f, 0, 0.3f, -0.3f), kBlue);  // farther
  TdgCloseSegment(v.c);
  TdgOnSegment(v.c, s);
  XSync(v.c->display, False);
  // Probes lie on z = 0 while the faces do not. With the eye at z = 2, blue's left edge (x -0.5, z
  // -0.3) shows at -0.5 * 2 / 2.3, about -0.43, so -0.4 is still inside it.
  kt::Rgb red = v.AtWorld(0.4f, 0), blue = v.AtWorld(-0.4f, 0);
  EXPECT_FALSE(Same(red, blue));
  EXPECT_TRUE(v.Background(5, 5));
  EXPECT_TRUE(Same(v.AtWorld(0.0f, 0), red));  // overlap: the nearer face
  tdg_free_list(v.c, {s});
}

TEST(TdgRender, LaterSegmentCoversWhateverTheDepth) {
  View v;
  TdgSegment a = TdgOpenSegment(v.c, nullptr);
  Poly(v.c, Sq(0.2f, 0, 0.3f, 0.5f), kRed);  // near
  TdgCloseSegment(v.c);
  TdgSegment b = TdgOpenSegment(v.c, nullptr);
  Poly(v.c, Sq(-0.2f, 0, 0.3f, -0.5f), kBlue);  // far, later
  TdgCloseSegment(v.c);
  v.ShowInOneRedraw({a, b});
  kt::Rgb blue = v.AtWorld(-0.4f, 0);
  EXPECT_FALSE(Same(v.AtWorld(0.4f, 0), blue));
  // The squares overlap for x from -0.1 to 0.1. Depth order counts only within one segment, so b,
  // later in the list, paints over the nearer red.
  EXPECT_TRUE(Same(v.AtWorld(0.0f, 0), blue));
  tdg_free_list(v.c, {a, b});
}

TEST(TdgRender, HiddenSegmentsDrawNothingAndBatchRedrawsAtRelease) {
  View v;
  TdgSegment s = TdgOpenSegment(v.c, nullptr);
  Poly(v.c, Sq(0, 0, 0.3f, 0), kGreen);
  TdgCloseSegment(v.c);
  // An explicit redraw, so that an empty window proves the segment is hidden and not merely
  // undrawn.
  v.Redraw();
  EXPECT_TRUE(v.Background(200, 150));  // created hidden
  TdgOnSegment(v.c, s);
  XSync(v.c->display, False);
  EXPECT_FALSE(v.Background(200, 150));
  TdgStartBatch(v.c, nullptr);
  TdgOffSegment(v.c, s);
  XSync(v.c->display, False);
  EXPECT_FALSE(v.Background(200, 150));  // no redraw inside the batch
  TdgReleaseBatch(v.c, nullptr);
  XSync(v.c->display, False);
  EXPECT_TRUE(v.Background(200, 150));
  tdg_free_list(v.c, {s});
}

TEST(TdgRender, PairsBehindTheEyeDroppedPolylinesClipped) {
  View v;
  // Both cross the eye plane z = 2 from x = 0.1 at z = 0 to behind the eye.
  TdgVertex line[2] = {{0.1f, 0, 0}, {0.1f, 0, 4}};
  TdgVectAtts a{};
  a.vect_color = {1, 1, 1};
  a.vect_conn = TdgMDDD;
  // 0x0a takes colour (0x02) and connectivity (0x08) from a. 0x02 alone leaves the default
  // connectivity, separate pairs, even though a says TdgMDDD.
  TdgFlags poly = 0x0a, pairs = 0x02;
  int n = 2;
  TdgSegment s = TdgOpenSegment(v.c, nullptr);
  TdgVector(v.c, &n, line, &a, &pairs);
  TdgCloseSegment(v.c);
  TdgOnSegment(v.c, s);
  XSync(v.c->display, False);
  int px, py;
  v.Pixel(0.1f, 0, &px, &py);
  EXPECT_EQ(kt::count_color(v.w, kt::Rgb{65535, 65535, 65535}, 0, 0, kW, kH), 0);
  // Reopening empties and hides s, so it must be switched on again below.
  TdgOpenSegment(v.c, s);
  TdgVector(v.c, &n, line, &a, &poly);
  TdgCloseSegment(v.c);
  TdgOnSegment(v.c, s);
  XSync(v.c->display, False);
  EXPECT_GT(kt::count_color(v.w, kt::Rgb{65535, 65535, 65535}, 0, 0, kW, kH), 0);
  EXPECT_FALSE(v.Background(px, py));
  tdg_free_list(v.c, {s});
}

TEST(TdgRender, LShapeAndSquareWithHoleFillRight) {
  View v;
  TdgSegment s = TdgOpenSegment(v.c, nullptr);
  // L: the square -0.6..0 minus its upper-right quarter.
  Poly(v.c, {{-0.6f, -0.3f, 0}, {0, -0.3f, 0}, {0, 0, 0}, {-0.3f, 0, 0}, {-0.3f, 0.3f, 0}, {-0.6f, 0.3f, 0}},
       kRed);
  // Square 0.1..0.7 with a hole 0.3..0.5 joined by a bridge.
  Poly(v.c, {{0.1f, -0.3f, 0}, {0.7f, -0.3f, 0}, {0.7f, 0.3f, 0}, {0.1f, 0.3f, 0}, {0.1f, -0.3f, 0},
             {0.3f, -0.1f, 0}, {0.3f, 0.1f, 0}, {0.5f, 0.1f, 0}, {0.5f, -0.1f, 0}, {0.3f, -0.1f, 0}},
       kBlue);
  TdgCloseSegment(v.c);
  TdgOnSegment(v.c, s);
  XSync(v.c->display, False);
  // The false probes are the L's missing quarter (x -0.3 to 0, y 0 to 0.3) and the middle of the
  // hole; (0.4, 0.25) lies in the strip between the hole's top at 0.1 and the outer edge at 0.3.
  struct Probe {
    float x, y;
    bool filled;
  } probes[] = {{-0.5f, -0.2f, true}, {-0.1f, -0.2f, true}, {-0.5f, 0.2f, true}, {-0.1f, 0.2f, false},
                {0.15f, 0.0f, true},  {0.65f, 0.0f, true},  {0.4f, 0.25f, true}, {0.4f, 0.0f, false}};
  for (const Probe& p : probes) {
    int px, py;
    v.Pixel(p.x, p.y, &px, &py);
    EXPECT_EQ(!v.Background(px, py), p.filled) << p.x << " " << p.y;
  }
  tdg_free_list(v.c, {s});
}

TEST(TdgRender, VectorsOnTopAndSwitchesRedrawOnlyOnChange) {
  View v;
  TdgVertex line[2] = {{-0.5f, 0, 0.8f}, {0.5f, 0, 0.8f}};  // far behind the face
  TdgVectAtts a{};
  a.vect_color = {1, 1, 1};
  TdgFlags f = 0x02;
  int n = 2;
  TdgSegment s = TdgOpenSegment(v.c, nullptr);
  TdgVector(v.c, &n, line, &a, &f);
  TdgCloseSegment(v.c);
  TdgSegment t = TdgOpenSegment(v.c, nullptr);
  Poly(v.c, Sq(0, 0, 0.3f, 0.9f), kRed);
  TdgCloseSegment(v.c);
  v.ShowInOneRedraw({s, t});
  const kt::Rgb white{65535, 65535, 65535};
  // The line is farther than the face and its segment comes first, yet it shows: vectors are drawn
  // after the polygons of all segments.
  EXPECT_TRUE(Same(v.At(200, 150), white));
  TdgVectOnOff(v.c, 0);
  EXPECT_FALSE(Same(v.At(200, 150), white));
  EXPECT_FALSE(v.Background(200, 150));
  // Same value again: no redraw, so a change made meanwhile stays unseen.
  TdgStartBatch(v.c, nullptr);
  TdgOffSegment(v.c, t);
  // Ends the batch by hand, since TdgReleaseBatch would redraw and show at once that t is off.
  batch_mode = 0;
  TdgVectOnOff(v.c, 0);
  EXPECT_FALSE(v.Background(200, 150));
  TdgPolyOnOff(v.c, 0);
  EXPECT_TRUE(v.Background(200, 150));
  TdgVectOnOff(v.c, 1);
  TdgPolyOnOff(v.c, 1);
  EXPECT_TRUE(Same(v.At(200, 150), white));
  tdg_free_list(v.c, {s, t});
}

TEST(TdgRender, CameraChangeRedrawsFromTheNewEye) {
  View v;
  TdgSegment s = TdgOpenSegment(v.c, nullptr);
  Poly(v.c, Sq(0.5f, 0, 0.15f, 0), kGreen);
  TdgCloseSegment(v.c);
  TdgOnSegment(v.c, s);
  int px, py;
  // Must come before TdgCamera, because Pixel uses the context's current matrix and the old
  // position is wanted later.
  v.Pixel(0.5f, 0, &px, &py);
  EXPECT_FALSE(v.Background(px, py));
  EXPECT_TRUE(v.Background(200, 150));
  TdgCameraAtts cam{};
  cam.cam = {0.5f, 0, 2};
  cam.ref = {0.5f, 0, 0};
  // Eye and reference move together by 0.5 in x, so the direction of view stays. The square spans
  // x 0.35 to 0.65; its old pixel now looks at about x = 1, which is empty.
  TdgCamera(v.c, &cam, TdgCamCam | TdgCamRef);
  EXPECT_FALSE(v.Background(200, 150));  // now in the middle
  EXPECT_TRUE(v.Background(px, py));  // and gone from the old place
  tdg_free_list(v.c, {s});
}

TEST(TdgRender, WarnockRedrawsTheLastStructure) {
  View v;
  TdgSegment s = TdgOpenSegment(v.c, nullptr);
  Poly(v.c, Sq(0, 0, 0.3f, 0), kGreen);
  TdgCloseSegment(v.c);
  TdgOnSegment(v.c, s);
  XSync(v.c->display, False);
  // Sampled because shading may change the requested green; the Warnock pass must give the same
  // shade.
  kt::Rgb green = v.At(200, 150);
  EXPECT_FALSE(v.Background(200, 150));
  TdgWarnock(v.c);
  XSync(v.c->display, False);
  EXPECT_TRUE(Same(v.At(200, 150), green));
  EXPECT_TRUE(v.Background(5, 5));
  tdg_free_list(v.c, {s});
}

}  // namespace
