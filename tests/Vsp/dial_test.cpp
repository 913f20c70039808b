/*
 * Checks that the magnification factor is copied, that a null pointer leaves it unchanged, and
 * that the mouse handlers accept null arguments without a dial.
 */
#include <gtest/gtest.h>

#include "Vsp/vsp_dial.h"

TEST(DialSetMagFac, StoresTheFactor) {
  float f = 0.25f;
  DialSetMagFac(&f);
  f = 3.0f;  // the dial keeps its own copy
  EXPECT_FLOAT_EQ(DialGetMagFac(), 0.25f);
  DialSetMagFac(nullptr);
  EXPECT_FLOAT_EQ(DialGetMagFac(), 0.25f);
}

TEST(MouseViewControl, DoesNothingWithoutADial) {
  float f = 0.5f;
  DialSetMagFac(&f);
  MouseViewControl(nullptr, nullptr, nullptr);
  MouseCutPlaneControl(nullptr, nullptr, nullptr);
  EXPECT_FLOAT_EQ(DialGetMagFac(), 0.5f);
}
