#pragma once
// Fixture of the surface-meshing tests: the real attribute schema and the
// registered errors, reports caught from the error package, and the model
// checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Err/err.h"
#include "Red/red.h"
#include "Utl/utl_echo.h"
#include "support/geo_models.h"
#include "support/red_check.h"

class MshFaceTest : public testing::Test {
 protected:
  static std::vector<std::string>& reports() {
    static std::vector<std::string> r;
    return r;
  }
  static void record(const char* rpt) { reports().push_back(rpt); }
  void SetUp() override {
    err_kalv();
    err_user_action_routine(record);
    reports().clear();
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
  // The one report raised, "" when none or more.
  static std::string only_report() { return reports().size() == 1 ? reports()[0] : ""; }
};

#define EXPECT_MODEL_SOUND()                    \
  do {                                          \
    EXPECT_EQ(kt::red_check_invariants(), "");  \
    EXPECT_EQ(kt::red_check_level_links(), ""); \
  } while (0)
