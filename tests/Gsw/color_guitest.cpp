// Display and contour colours from X colour specifications.
#include <gtest/gtest.h>

#include "Ctr/ctr_color.h"
#include "Gsw/gsw_color.h"
#include "support/xt_app.h"

namespace {

// The tolerance absorbs the rounding of 16-bit colour channels: 0x8000 / 65535 is about 0.500008,
// not exactly 0.5.
void Expect(const float* rgb, float r, float g, float b) {
  EXPECT_NEAR(rgb[0], r, 1e-3);
  EXPECT_NEAR(rgb[1], g, 1e-3);
  EXPECT_NEAR(rgb[2], b, 1e-3);
}

TEST(ConSetColor, SetsABandFromAColourText) {
  kt::RemScope rem;
  float rgb[3];
  ASSERT_TRUE(ConGetColor(0, rgb));
  Expect(rgb, 0, 0, 1);  // the blue end before any setting
  ConSetColor(3, "rgb:8000/4000/ffff");
  ConGetColor(3, rgb);
  Expect(rgb, 0.5f, 0.25f, 1.0f);
  ConSetColor(3, "rgbi:0.000/0.800/0.333");  // device-independent: some green
  ConGetColor(3, rgb);
  // An rgbi text gives linear intensities that Xlib converts for the screen, so the stored numbers
  // can vary. The checks therefore hold only to near-zero red and to green (0.800) staying above
  // blue (0.333).
  EXPECT_LT(rgb[0], 0.01f);
  EXPECT_GT(rgb[1], rgb[2]);
  ConSetColor(3, "red");
  ConGetColor(3, rgb);
  Expect(rgb, 1, 0, 0);
}

TEST(ConSetColor, BadTextOrBandChangesNothing) {
  kt::RemScope rem;
  float before[10][3], after[3];
  // All ten bands are recorded, not just band 4, so that a refused call that wrote into some other
  // band would also show.
  for (int b = 0; b < 10; ++b) ConGetColor(b, before[b]);
  ConSetColor(4, "no such colour");
  ConSetColor(4, "rgbi:");
  ConSetColor(4, nullptr);
  ConSetColor(10, "red");
  ConSetColor(-1, "red");
  for (int b = 0; b < 10; ++b) {
    ConGetColor(b, after);
    Expect(after, before[b][0], before[b][1], before[b][2]);
  }
  // Band 10 is the first one past the end, and the getter has to refuse it as well as the setter.
  EXPECT_FALSE(ConGetColor(10, after));
}

TEST(GswSetColor, SetsColourModes) {
  kt::RemScope rem;
  float rgb[3];
  gsw_SetColor(HILITE_POINT, "#f00000");
  ASSERT_TRUE(gsw_GetColor(HILITE_POINT, rgb));
  Expect(rgb, 0xf000 / 65535.0f, 0, 0);  // "#f0" scales to 0xf000
  gsw_SetColor(HILITE_POLYGON, "blue");
  gsw_GetColor(HILITE_POLYGON, rgb);
  Expect(rgb, 0, 0, 1);
}

TEST(GswSetColor, BadTextOrModeChangesNothing) {
  kt::RemScope rem;
  float rgb[3];
  gsw_SetColor(CRKFACES_COLOR, "rgb:4000/8000/c000");
  gsw_SetColor(CRKFACES_COLOR, "not-a-colour");
  gsw_GetColor(CRKFACES_COLOR, rgb);
  Expect(rgb, 0.25f, 0.5f, 0.75f);
  // These numbers have no colour of their own: setting one is ignored, and reading one reports
  // false.
  for (int mode : {0, 5, 9, 15, -1}) {
    SCOPED_TRACE(mode);
    gsw_SetColor(mode, "red");
    EXPECT_FALSE(gsw_GetColor(mode, rgb));
  }
}

TEST(GswSetColor, WithoutADisplayNothingChanges) {
  float rgb[3];
  gsw_SetColor(HILITE_FACE, "rgbi:0.000/0.000/0.941");
  // No RemScope is made in this test, and the null toplevel confirms that there is no display. The
  // expected values are the built-in ones, so the other tests in this group must leave HILITE_FACE
  // and band 9 alone.
  ASSERT_EQ(toplevel, nullptr);
  gsw_SetColor(HILITE_FACE, "red");
  ConSetColor(9, "blue");
  gsw_GetColor(HILITE_FACE, rgb);
  Expect(rgb, 0, 0, 1);  // the built-in default stays
  ConGetColor(9, rgb);
  Expect(rgb, 1, 0, 0);
}

}  // namespace
