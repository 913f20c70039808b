// kalvern's first-argument switch, run as a program without a display.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace {

kt::RunResult run_kalvern(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {KALVERN_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  kt::RunOptions opt;
  opt.env_unset = {"DISPLAY"};
  opt.timeout_s = 30;
  return kt::run_program(argv, opt);
}

const char* const kHelp =
    "Valid keywords:\n"
    "-in in_name.(a)fys -out out_name.(a)fys\n"
    "-ZAM followed by ...\n"
    "-FEM followed by ...\n"
    "-Vestro followed by ...\n"
    "-sifs followed by ...\n";

TEST(KalvernCommandLine, HelpPrintsTheKeywordsAndSucceeds) {
  for (const char* arg : {"-help", "-h"}) {
    SCOPED_TRACE(arg);
    auto r = run_kalvern({arg});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, kHelp);
    EXPECT_EQ(r.err, "");
  }
}

// The first argument must be a keyword; X options such as -sync or -display
// are only taken after "-echo" or "-noecho".
TEST(KalvernCommandLine, UnknownFirstArgumentPointsToHelpAndFails) {
  for (const char* arg : {"-bogus", "-sync", "-err", "-display", "model.fys", "-HELP"}) {
    SCOPED_TRACE(arg);
    auto r = run_kalvern({arg, ":0"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "kalvern.exe -help\n");
  }
}

TEST(KalvernCommandLine, VestroSpellingsReachTheMode) {
  for (const char* arg : {"-vestro", "-Vestro", "-VESTRO"}) {
    SCOPED_TRACE(arg);
    auto r = run_kalvern({arg, "x"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("Error opening file: x\n"), std::string::npos) << r.out;
  }
}

// Without a display the toolkit cannot start: the program must fail, not
// claim success.
TEST(KalvernCommandLine, InteractiveWithoutDisplayFails) {
  auto r = run_kalvern({"-echo"});
  EXPECT_NE(r.exit_code, 0);
  EXPECT_FALSE(r.timed_out);
}

}  // namespace
