// Axis bounds, tick spacing and number texts of the XY plot.
#include <gtest/gtest.h>

#include "Xtk/FacXYP.h"

namespace {

TEST(FacXYNumbers, LinearBoundsAndTicks) {
  struct {
    float min, max;
    float nice_min, nice_max, tick;
  } cases[] = {
      {0, 10, 0, 16, 1},          // the data start at zero
      {5, 5, 4, 6, 0.5f},         // flat data: one unit either side
      {0.01f, 0.99f, 0, 1, 0.1f}, // a fraction range keeps 0 and 1
      {-3, -1, -4.2f, 0, 0.2f},   // all negative: the top stays at 0
      {100, 300, -20, 420, 20},  // half the range added either side
  };
  for (const auto& c : cases) {
    float lo, hi, tick;
    float r = c.max - c.min;
    FacXYFindNice(c.max, c.min, r, &lo, &hi, &tick);
    EXPECT_FLOAT_EQ(lo, c.nice_min) << c.min << ".." << c.max;
    EXPECT_FLOAT_EQ(hi, c.nice_max) << c.min << ".." << c.max;
    EXPECT_FLOAT_EQ(tick, c.tick) << c.min << ".." << c.max;
  }
}

TEST(FacXYNumbers, LogarithmicBounds) {
  struct {
    float min, max;
    float nice_min, nice_max;
  } cases[] = {
      {1e-9f, 1e-5f, -9, -5},
      {2, 5000, 0, 4},
      {0.95f, 10, -1, 1},  // a little below a power of ten starts a decade lower
  };
  for (const auto& c : cases) {
    float lo, hi, tick;
    FacXYFindNiceLog(c.max, c.min, c.max - c.min, &lo, &hi, &tick);
    EXPECT_FLOAT_EQ(lo, c.nice_min) << c.min;
    EXPECT_FLOAT_EQ(hi, c.nice_max) << c.max;
    EXPECT_FLOAT_EQ(tick, 0.2f);
  }
  float lo, hi, tick;
  FacXYFindNiceLog(50, 50, 0, &lo, &hi, &tick);
  EXPECT_FLOAT_EQ(lo, 1);
  EXPECT_FLOAT_EQ(hi, 2);
}

TEST(FacXYNumbers, ValueTexts) {
  struct {
    float v;
    const char* text;
  } cases[] = {
      {12345, " 1.2e+04"}, {-1.5e-05f, "-1.5e-05"}, {0.5f, " 0.500"}, {0, "0.0000"},
      {0.05f, "0.050"},    {16, " 16.00"},          {500, " 500.0"},  {5000, " 5000.0"},
      {-2, "-2.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FacXYValueFmt(c.v), c.text) << c.v;
}

}  // namespace
