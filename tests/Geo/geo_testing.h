#pragma once
// Helpers shared by the geometry tests.
#include <gtest/gtest.h>

#include "Geo/geo.h"

inline void ExpectNear(const GeoPoint& got, const GeoPoint& want, float eps = 1.0e-6f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

// Restores the global tolerance after each test that changes it.
struct GeoTolerant : ::testing::Test {
  float saved = 0.0f;
  void SetUp() override { GeoGetTolerance(&saved); }
  void TearDown() override { GeoSetTolerance(saved); }
};
