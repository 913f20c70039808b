// The contour colour key: its size, value texts, bands and count check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Xtk/FacLevelsP.h"
#include "support/xinput.h"
#include "support/xt_app.h"

namespace {

// Creates contour keys from colours, levels and values, and checks the layout fields, the
// formatted texts and the drawn pixels. Most expected sizes are built from the widget's own font,
// so they hold whatever font is loaded. Warnings are gathered in a list shared by the file, which
// the count test clears before creating each widget.
const int rgb4[] = {0x0000ff, 0x00ff00, 0xffff00, 0xff0000};  // lowest first

std::vector<std::string> warnings;
void KeepWarning(String msg) { warnings.push_back(msg); }

Widget Key(const float* values, int num_values, int x = 10) {
  return XtVaCreateManagedWidget("contour", facLevelsWidgetClass, toplevel, "facLevelColors",
                                 rgb4, "facNumLevels", 4, "facLevelValues", values,
                                 "facNumValues", num_values, "appHorizDist", x, "appVertDist", 10,
                                 nullptr);
}

int LineHeight(Widget w) {
  XFontStruct* f = ((FacLevelsRec*)w)->levels.font;
  return f->max_bounds.ascent + f->max_bounds.descent;
}

TEST(FacLevels, HeightFollowsTheValueCountAndBadCountsWarn) {
  kt::RemScope rem;
  XtAppContext app = XtWidgetToApplicationContext(toplevel);
  XtAppSetWarningHandler(app, KeepWarning);
  const float v[] = {1, 2, 3, 4, 5};
  struct {
    int num_values, used, lines;
    bool warns;
  } cases[] = {{3, 3, 7, false}, {5, 5, 9, false}, {4, 3, 7, true}};
  for (const auto& c : cases) {
    warnings.clear();
    Widget w = Key(v, c.num_values);
    FacLevelsPart& p = ((FacLevelsRec*)w)->levels;
    EXPECT_EQ(p.num_values, c.used);
    EXPECT_EQ((int)w->core.height, 2 * (5 + 2) + c.lines * LineHeight(w)) << c.num_values;
    ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
    if (c.warns) {
      EXPECT_EQ(warnings[0], "FacLevelsWidget: num_values should be 1 more or less than num_levels");
    }
    XtDestroyWidget(w);
  }
  // Null puts back Xt's default handler, so later warnings no longer land in the list.
  XtAppSetWarningHandler(app, nullptr);
}

TEST(FacLevels, ValueTexts) {
  kt::RemScope rem;
  // One value per decade reaches the different formats: 0.0005 and 50000 take exponents, while
  // 0.005 to 5000 stay fixed, going from four decimals down to one.
  const float v[] = {0, 0.0005f, 0.005f, 0.05f, 0.5f, 5, 50, 500, 5000, 50000};
  const char* texts[] = {"0.0000", " 5.00e-04", "0.0050", "0.050",   " 0.500",
                         " 5.000", " 50.00",    " 500.0", " 5000.0", " 5.00e+04"};
  Widget w = XtVaCreateManagedWidget("contour", facLevelsWidgetClass, toplevel, "facNumLevels", 9,
                                     "facLevelValues", v, "facNumValues", 10, nullptr);
  FacLevelsPart& p = ((FacLevelsRec*)w)->levels;
  ASSERT_EQ(p.num_texts, 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(std::string(p.text_values[i]), texts[i]) << v[i];
  EXPECT_NE(p.values, v);  // its own copy
}

TEST(FacLevels, BandsHighestOnTopAtLeastFivePixelsWide) {
  kt::RemScope rem;
  const float v[] = {10, 20, 30};
  Widget w = Key(v, 3);
  XtResizeWidget(w, 30, w->core.height, 0);  // narrower than the texts
  ASSERT_TRUE(kt::wait_viewable(w));
  int inset = 5 + 2, h = LineHeight(w);
  // Each band is a quarter of the height inside the insets; with 13-pixel lines that is 91 / 4 =
  // 22.
  int lh = ((int)w->core.height - 2 * inset) / 4;
  // Read afresh on each poll, since drawing follows exposure. Channels run to 65535, so above
  // 60000 is nearly full.
  auto red = [&] { return kt::pixel_at(w, inset + 2, inset + lh / 2); };
  ASSERT_TRUE(kt::xt_wait_for([&] { return red().r > 60000 && red().g < 1000; }));
  // The band spans five pixels, then the texts' column begins.
  EXPECT_GT(kt::pixel_at(w, inset + 4, inset + 2).r, 60000);
  // With an inset of 7 the band covers x = 7 to 11, and 12 is the first pixel past it.
  EXPECT_LT(kt::pixel_at(w, inset + 5, inset + 2).r, 60000);
  // Three bands down lies the lowest level, whose colour is the first entry, blue.
  kt::Rgb bottom = kt::pixel_at(w, inset + 2, inset + 3 * lh + lh / 2);
  EXPECT_GT(bottom.b, 60000);
  EXPECT_LT(bottom.r, 1000);

  // New levels replace the key: five values on all boundaries.
  const float v5[] = {1, 2, 3, 4, 5};
  XtVaSetValues(w, "facLevelValues", v5, "facNumValues", 5, nullptr);
  FacLevelsPart& p = ((FacLevelsRec*)w)->levels;
  ASSERT_EQ(p.num_texts, 5);
  EXPECT_EQ(std::string(p.text_values[4]), " 5.000");
  EXPECT_EQ((int)w->core.height, 2 * inset + 9 * h);
}

}  // namespace
