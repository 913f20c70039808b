#pragma once
// The program initialised as a batch mode does it, the reports of the
// error package gathered, and an empty model again afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_state.h"
#include "Utl/utl_echo.h"
#include "support/geo_models.h"

namespace kt {

// A program's standard output without the line the program's own memory
// manager prints when it starts (builds without the C allocator).
inline std::string program_out(std::string out) {
  const std::string note = " Initializing first block in utl_mm";
  if (out.compare(0, note.size(), note) == 0) out.erase(0, out.find('\n') + 1);
  return out;
}

inline std::vector<std::string>& gbl_reports() {
  static std::vector<std::string> r;
  return r;
}

class GblTest : public ::testing::Test {
 protected:
  void SetUp() override {
    batch_run = 1;
    gbl_kalvinit();
    err_user_action_routine([](const char* rpt) { gbl_reports().push_back(rpt); });
    gbl_reports().clear();
  }
  void TearDown() override {
    geo_clear();
    gas_init();
    err_reset();
    gbl_reports().clear();
  }
  // The reports that hold this text.
  static int reports_with(const std::string& text) {
    int n = 0;
    for (const std::string& r : gbl_reports())
      if (r.find(text) != std::string::npos) ++n;
    return n;
  }
};

// The same with an empty geometry database and empty mesh tables, for
// models built level by level.
class GblModelTest : public GblTest {
 protected:
  void SetUp() override {
    GblTest::SetUp();
    geo_clear();
    geo_init();
    gas_InitMSH();
  }
  void TearDown() override {
    gas_InitMSH();
    GblTest::TearDown();
  }
};

}  // namespace kt
