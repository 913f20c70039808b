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
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace kt {

// A program's standard output without the line the program's own memory
// manager prints when it starts (builds without the C allocator).
inline std::string program_out(std::string out) {
  const std::string note = " Initializing first block in utl_mm";
  if (out.compare(0, note.size(), note) == 0) out.erase(0, out.find('\n') + 1);
  return out;
}

#ifdef KALVERN_EXE
// kalvern run as a program in dir with the arguments, without a display;
// its standard output as program_out gives it.
inline RunResult kalvern_in(const TempDir& dir, const std::vector<std::string>& args,
                            double timeout_s = 60) {
  std::vector<std::string> argv{KALVERN_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  RunOptions opt;
  opt.cwd = dir.path();
  opt.env_unset = {"DISPLAY"};
  opt.timeout_s = timeout_s;
  RunResult r = run_program(argv, opt);
  r.out = program_out(r.out);
  return r;
}
#endif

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
