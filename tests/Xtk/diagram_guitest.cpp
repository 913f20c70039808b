// Vector diagrams on a real server: segments and labels drawn where the
// mapping puts them, the default size, keys and clicks reported.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <vector>

#include "Xtk/FacDiagram.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

Widget MakeDiagram(int w, int h, FacScaleRec* scale, FacVector* v, int nv, FacString* s = nullptr,
                   int ns = 0) {
  Widget d = XtVaCreateManagedWidget("diagram", facDiagramWidgetClass, toplevel, XtNwidth, w,
                                     XtNheight, h, "facScale", scale, "facVectorList", v,
                                     "facNumVectors", nv, "facStringList", s, "facNumStrings", ns,
                                     "appHorizDist", 40, "appVertDist", 40, nullptr);
  EXPECT_TRUE(kt::wait_viewable(d));
  // The condition never holds, so this runs out its time limit and gives the drawing a chance to
  // finish before pixels are read.
  kt::xt_wait_for([] { return false; }, 50);
  return d;
}

bool Same(kt::Rgb a, kt::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(FacDiagram, SegmentsDrawnOnTheCentredSquare) {
  kt::RemScope rem;
  // The shorter side, 54, less a margin of 2 at both ends gives a square of 50. Centred in the
  // width it starts at (104 - 50) / 2 = 27, and y is flipped, so y 0 lies at the bottom.
  FacScaleRec scale = {0, 1, 0, 1};
  // The bottom edge and the left edge of the unit square.
  FacVector v[] = {{0, 0, 1, 0}, {0, 0, 0, 1}};
  Widget d = MakeDiagram(104, 54, &scale, v, 2);
  kt::Rgb ink = kt::named_color(d, "MidnightBlue");
  EXPECT_TRUE(Same(kt::pixel_at(d, 50, 52), ink));  // y 0 -> 52
  EXPECT_TRUE(Same(kt::pixel_at(d, 27, 20), ink));  // x 0 -> 27
  // Two pixels off either line there is no ink, so the lines are thin and in the right place.
  EXPECT_FALSE(Same(kt::pixel_at(d, 50, 50), ink));
  EXPECT_FALSE(Same(kt::pixel_at(d, 25, 20), ink));
  // The lines end at x 1 -> 77 and y 1 -> 2.
  EXPECT_EQ(kt::count_color(d, ink, 0, 52, 104, 1), 77 - 27 + 1);
  // Both end pixels are drawn, so a side of 50 covers 51 pixels.
  EXPECT_EQ(kt::count_color(d, ink, 27, 0, 1, 54), 52 - 2 + 1);
}

TEST(FacDiagram, TallDiagramCentresVertically) {
  kt::RemScope rem;
  // Both ranges span 2 units. The square of 50 now starts at x 2 and y (104 - 50) / 2 = 27, so the
  // top edge, y 2, falls on row 27.
  FacScaleRec scale = {1, 3, 0, 2};
  FacVector v[] = {{1, 2, 3, 2}};  // the top edge
  Widget d = MakeDiagram(54, 104, &scale, v, 1);
  kt::Rgb ink = kt::named_color(d, "MidnightBlue");
  EXPECT_EQ(kt::count_color(d, ink, 0, 27, 54, 1), 52 - 2 + 1);
  EXPECT_EQ(kt::count_color(d, ink, 0, 26, 54, 1), 0);
}

TEST(FacDiagram, CentredLabelAroundItsAnchor) {
  kt::RemScope rem;
  FacScaleRec scale = {0, 1, 0, 1};
  char text[] = "MMMM";
  FacString s[] = {{0.5f, 0.5f, text, 4}};
  Widget d = MakeDiagram(204, 104, &scale, nullptr, 0, s, 1);
  kt::Rgb ink = kt::named_color(d, "MidnightBlue");
  // The ink's extent across and down, centred on the anchor (102, 52).
  int left = -1, right = -1, top = -1, bottom = -1;
  // The first inked column sets left and the last one right; the second scan does the same for
  // rows. Their midpoints are then compared with the anchor, with 3 pixels of slack because glyph
  // ink need not fill the font's box evenly.
  for (int x = 0; x < 204; ++x)
    if (kt::count_color(d, ink, x, 4, 1, 96) > 0) {
      if (left < 0) left = x;
      right = x;
    }
  for (int y = 0; y < 104; ++y)
    if (kt::count_color(d, ink, 4, y, 196, 1) > 0) {
      if (top < 0) top = y;
      bottom = y;
    }
  // Still -1 means that no ink was found.
  ASSERT_GE(left, 0);
  EXPECT_NEAR((left + right) / 2.0, 102, 3);
  EXPECT_NEAR((top + bottom) / 2.0, 52, 3);
}

TEST(FacDiagram, NoSizeGivesTwentyByTwenty) {
  kt::RemScope rem;
  FacScaleRec scale = {0, 1, 0, 1};
  Widget d = XtVaCreateManagedWidget("diagram", facDiagramWidgetClass, toplevel, "facScale",
                                     &scale, nullptr);
  EXPECT_EQ(d->core.width, 20);
  EXPECT_EQ(d->core.height, 20);
}

std::vector<long> ups, downs, rights, activations;
// The call data is itself the number, carried in the pointer, and must not be dereferenced. The
// client data says which vector receives it.
void Rec(Widget, XtPointer client, XtPointer call) {
  ((std::vector<long>*)client)->push_back((long)call);
}

TEST(FacDiagram, KeysAndClicksAreReported) {
  kt::RemScope rem;
  FacScaleRec scale = {0, 1, 0, 1};
  Widget d = MakeDiagram(60, 60, &scale, nullptr, 0);
  // The vectors outlive a test run, so entries from a repeated run would spoil the counts.
  ups.clear();
  downs.clear();
  rights.clear();
  activations.clear();
  XtAddCallback(d, "facUpCallback", Rec, &ups);
  XtAddCallback(d, "facDownCallback", Rec, &downs);
  XtAddCallback(d, "facRightCallback", Rec, &rights);
  XtAddCallback(d, XtNcallback, Rec, &activations);
  kt::Rgb ink = kt::named_color(d, "MidnightBlue");
  // A single click selects: the double frame is drawn, nothing is called.
  kt::xt_wait_for([] { return false; }, 400);
  // The pause before this click keeps it from pairing with earlier input as a double click, and
  // the one after it gives a wrongly sent activation time to show up.
  kt::click_at(d, 30, 30);
  EXPECT_TRUE(kt::xt_wait_for([&] { return Same(kt::pixel_at(d, 1, 30), ink); }));
  EXPECT_TRUE(Same(kt::pixel_at(d, 0, 30), ink));
  kt::xt_wait_for([] { return false; }, 400);
  EXPECT_TRUE(activations.empty());
  // Tab is reported as Right and Return as Down, which is why rights ends up with two entries.
  // Right is tapped last, so its second entry also shows that Return has been handled.
  for (unsigned long k : {XK_Tab, XK_Return, XK_Up, XK_Right}) kt::key_tap(k);
  ASSERT_TRUE(kt::xt_wait_for([] { return rights.size() == 2 && ups.size() == 1; }));
  EXPECT_EQ(rights, (std::vector<long>{0xff53, 0xff53}));
  EXPECT_EQ(downs, (std::vector<long>{0xff54}));
  EXPECT_EQ(ups, (std::vector<long>{0xff52}));
  // A double click calls "callback" with 1.
  kt::click_at(d, 30, 30);
  // With no pause between them the two clicks count as one double click, giving a single
  // activation.
  kt::click_at(d, 30, 30);
  EXPECT_TRUE(kt::xt_wait_for([] { return activations.size() == 1; }));
  EXPECT_EQ(activations, (std::vector<long>{1}));
}

}  // namespace
