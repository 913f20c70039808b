#include <gtest/gtest.h>

#include "Geo/geo.h"

TEST(GeoVector, ToleranceStartsAtItsInitialValue) {
  float tol;
  GeoGetTolerance(&tol);
  EXPECT_EQ(tol, 1.0e-10f);
}
