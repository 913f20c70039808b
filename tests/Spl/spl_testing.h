#pragma once
// Helpers shared by the spline tests: the program's error table with a
// recording report routine, random nets and point comparisons.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Err/err.h"
#include "Geo/geo_testing.h"
#include "Spl/spl.h"

// The program's registered errors; every report is recorded.
class SplErrors : public ::testing::Test {
 protected:
  static std::vector<std::string>& reports() {
    static std::vector<std::string> r;
    return r;
  }
  static void record(const char* rpt) { reports().emplace_back(rpt); }
  void SetUp() override {
    err_reset();
    err_kalv();
    err_user_action_routine(record);
    reports().clear();
  }
  void TearDown() override { err_reset(); }
  // True when exactly one report was made and it starts with `head`.
  static bool reported_once(const std::string& head) {
    return reports().size() == 1 && reports()[0].rfind(head, 0) == 0;
  }
};

inline GeoPoint random_point(std::mt19937& rng, float scale = 1.0f) {
  std::uniform_real_distribution<float> d(-scale, scale);
  float x = d(rng), y = d(rng), z = d(rng);
  return {x, y, z};
}

inline std::vector<GeoPoint> random_points(std::mt19937& rng, int count, float scale = 1.0f) {
  std::vector<GeoPoint> p;
  for (int i = 0; i < count; ++i) p.push_back(random_point(rng, scale));
  return p;
}

// Knots u[k] = k for the non-free end conditions, strictly increasing
// random knots (n + 3 of them) for FREE_END_NET.
inline std::vector<float> test_knots(Spl_bdy_cond bc, int n, std::mt19937& rng) {
  std::vector<float> u;
  if (bc != FREE_END_NET) {
    for (int k = 0; k <= n; ++k) u.push_back(static_cast<float>(k));
    return u;
  }
  std::uniform_real_distribution<float> gap(0.5f, 1.5f);
  float t = -2.0f;
  for (int k = 0; k < n + 3; ++k) {
    u.push_back(t);
    t += gap(rng);
  }
  return u;
}

inline GeoPoint lin(float a, const GeoPoint& p, float b, const GeoPoint& q) {
  return {a * p.x + b * q.x, a * p.y + b * q.y, a * p.z + b * q.z};
}
