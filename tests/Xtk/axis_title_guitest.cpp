// The axis triad of a graphics window and the title panel.
#include <gtest/gtest.h>

#include <cstring>

#include "Tdg/tdg.h"
#include "Xtk/FacAxisP.h"
#include "Xtk/FacTdg.h"
#include "Xtk/FacTitleP.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

TEST(FacAxis, SizeGivesLengthsAndOrigin) {
  kt::RemScope rem;
  // The shorter side sets the lengths, a quarter of it for len and three tenths for len_l, both
  // cut to whole pixels: 51 gives 12 and 15. The origin is half of each side, and a size of 0 by 0
  // counts as 100 by 100.
  struct {
    int w, h;
    int len, len_l, ox, oy;
  } cases[] = {{120, 80, 20, 24, 60, 40}, {0, 0, 25, 30, 50, 50}, {51, 200, 12, 15, 25, 100}};
  for (const auto& c : cases) {
    Widget a = XtVaCreateWidget("axis", facAxisWidgetClass, toplevel, XtNwidth, c.w, XtNheight,
                                c.h, nullptr);
    FacAxisPart& p = ((FacAxisRec*)a)->axis;
    EXPECT_EQ(p.len, c.len) << c.w << "x" << c.h;
    EXPECT_EQ(p.len_l, c.len_l);
    EXPECT_EQ(p.org_x, c.ox);
    EXPECT_EQ(p.org_y, c.oy);
    XtDestroyWidget(a);
  }
}

// The triad in a graphics window draws its axes along the camera's rotation.
TEST(FacAxis, DrawsTheCameraRotation) {
  kt::RemScope rem;
  Widget win = XtVaCreateManagedWidget("modelingWindow", facTdgWidgetClass, toplevel, XtNwidth,
                                       400, XtNheight, 400, nullptr);
  ASSERT_TRUE(kt::wait_viewable(win));
  ASSERT_TRUE(kt::xt_wait_for([&] { return XtGetTdgCtx(win) != nullptr; }));
  Widget a = XtVaCreateManagedWidget("axis", facAxisWidgetClass, win, XtNwidth, 100, XtNheight,
                                     100, "facWritingColor", 0xffffff, nullptr);
  // The points computed below assume a 100 by 100 triad, with axis length 25 and origin (50, 50),
  // so the size is set explicitly here.
  XtConfigureWidget(a, 10, 40, 100, 100, 0);
  ASSERT_TRUE(kt::wait_viewable(a));
  ASSERT_TRUE(kt::xt_wait_for([&] { return ((FacAxisRec*)a)->axis.ctx != nullptr; }));
  TdgMatrix r;
  TdgInqRotationMatrix(XtGetTdgCtx(win), r);
  kt::Rgb white = {65535, 65535, 65535};
  // Screen y grows downwards, so it is subtracted from the height. A row (1, 0, 0) gives the point
  // (68, 50), and the 3 by 3 patch around it absorbs rounding.
  for (int i = 0; i < 3; ++i) {
    // A point three quarters along each axis line is white.
    int x = (int)(0.75f * 25 * r[i][0] + 50), y = (int)(100 - (0.75f * 25 * r[i][1] + 50));
    EXPECT_GT(kt::count_color(a, white, x - 1, y - 1, 3, 3), 0) << "axis " << i;
  }
}

TEST(FacTitle, SizeAndTextPlace) {
  kt::RemScope rem;
  Widget empty = XtVaCreateManagedWidget("title", facTitleWidgetClass, toplevel, "facTitle", "",
                                         "facFacetWidth", 3, nullptr);
  EXPECT_EQ(empty->core.width, 2 * 3 + 50);
  EXPECT_EQ(empty->core.height, 38);
  // An empty string is stored as no title at all.
  EXPECT_EQ(((FacTitleRec*)empty)->title.title, nullptr);

  // The program's resources name the text and its font.
  Widget t = XtVaCreateManagedWidget("title", facTitleWidgetClass, toplevel, "appHorizDist", 100,
                                     nullptr);
  FacTitlePart& p = ((FacTitleRec*)t)->title;
  ASSERT_NE(p.title, nullptr);
  EXPECT_STREQ(p.title, "KVX");
  int fw = ((FacTitleRec*)t)->facet.facet_width;
  // The text starts 43 pixels inside the left facet, which leaves 7 of the 50 spare pixels on its
  // right.
  EXPECT_EQ((int)t->core.width, XTextWidth(p.title_font, "KVX", 3) + 2 * fw + 50);
  EXPECT_EQ(p.title_x, fw + 43);
  EXPECT_EQ(p.title_y, p.title_font->max_bounds.ascent / 2 + 14);
  ASSERT_TRUE(kt::wait_viewable(t));
  XGCValues v;
  // count_color takes RGB values, so the GC's foreground pixel has to be looked up in the colormap
  // first.
  XGetGCValues(XtDisplay(t), p.title_GC, GCForeground, &v);
  XColor c;
  c.pixel = v.foreground;
  XQueryColor(XtDisplay(t), DefaultColormapOfScreen(XtScreen(t)), &c);
  kt::Rgb ink = {c.red, c.green, c.blue};
  ASSERT_TRUE(kt::xt_wait_for([&] {
    return kt::count_color(t, ink, p.title_x, 0, (int)t->core.width - p.title_x, 38) > 20;
  }));
  // The strip between the left facet and the text must hold no ink. It stops one column short of
  // title_x.
  EXPECT_EQ(kt::count_color(t, ink, fw, fw, p.title_x - fw - 1, 38 - 2 * fw), 0);
}

}  // namespace
