#pragma once
// Fixture of the topology tests that run on the real attribute schema with
// the GEO solids of support/geo_models.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Err/err.h"
#include "Red/red.h"
#include "Utl/utl_echo.h"
#include "support/geo_models.h"

class GeoTest : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::geo_init();
    red_set_qlevel(0);
    print_echo = 1;
    echo_file = nullptr;
  }
  void TearDown() override {
    kt::geo_clear();
    err_reset();
  }
  template <typename F>
  static std::string printed(F f) {
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
};
