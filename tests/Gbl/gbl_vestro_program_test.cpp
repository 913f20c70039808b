// "kalvern -vestro" as a program: the mode keyword's spellings, the usage
// lines, a missing input file and where the messages go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gbl/gbl_testing.h"
#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

// Runs the kalvern executable as a child process and checks its exit code and its standard output,
// character for character. The tests share one helper, which puts the executable's path before the
// given arguments, runs in the test's own temporary directory with DISPLAY unset, and cuts out one
// start-up line so that the expected texts hold with or without it. A parameter table covers runs
// that need no files, while the echo tests read back a log or write an input file first. Each run
// here is expected to fail with exit code 1.
kt::RunResult kalvern(const kt::TempDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string> argv{KALVERN_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  kt::RunOptions opt;
  opt.cwd = dir.path();
  opt.env_unset = {"DISPLAY"};
  kt::RunResult r = kt::run_program(argv, opt);
  // The memory manager's start-up line (builds without the C allocator)
  // comes with the first allocation, which may follow the first message.
  const std::string note = " Initializing first block in utl_mm";
  // Only a match at the start of a line counts, so the same words inside a message stay. The erase
  // takes the newline too, which leaves the lines around it as if the note had never been printed.
  const size_t at = r.out.find(note);
  if (at != std::string::npos && (at == 0 || r.out[at - 1] == '\n'))
    r.out.erase(at, r.out.find('\n', at) - at + 1);
  return r;
}

const char* const kUsage =
    "Invalid batch keywords:\n"
    "Use -Vestro followed by \n"
    " followed by the input file name\n"
    " followed by the output file name\n";

struct Case {
  // Also becomes the test's suffix, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<std::string> args;
  std::string out;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class VestroProgram : public testing::TestWithParam<Case> {};

TEST_P(VestroProgram, PrintsAndFails) {
  kt::TempDir dir;
  kt::RunResult r = kalvern(dir, GetParam().args);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, GetParam().out);
}

// Lower case, capitals and a leading capital select the mode; -VeStRo does not and gets the
// general help line. With -n or its long form the run still fails, but silently.
INSTANTIATE_TEST_SUITE_P(
    Lines, VestroProgram,
    testing::Values(Case{"lower", {"-vestro"}, kUsage}, Case{"capitals", {"-VESTRO"}, kUsage},
                    Case{"capitalised", {"-Vestro"}, kUsage},
                    // Options only: still no input file.
                    Case{"options_only", {"-vestro", "-j", "run1", "-n"}, kUsage},
                    Case{"mixed_case", {"-VeStRo"}, "kalvern.exe -help\n"},
                    Case{"missing", {"-vestro", "missing.inp"}, "Error opening file: missing.inp\n"},
                    // Options are compared in lower case.
                    Case{"noecho", {"-vestro", "-N", "missing.inp"}, ""},
                    Case{"noecho_long", {"-vestro", "-noecho", "missing.inp"}, ""}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(VestroProgramEcho, MessagesGoToTheEchoFile) {
  kt::TempDir dir;
  kt::RunResult r = kalvern(dir, {"-vestro", "-e", "log.txt", "missing.inp"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(kt::read_file(dir.file("log.txt")), "Error opening file: missing.inp\n");
}

TEST(VestroProgramEcho, UnwritableEchoFileFallsBackToStandardOutput) {
  kt::TempDir dir;
  kt::RunResult r = kalvern(dir, {"-vestro", "-echo", "no/such/dir/log.txt", "missing.inp"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out,
            "Error/Info messages being sent to stdout\n"
            "Error opening file: missing.inp\n");
}

// The line without a keyword is echoed before the error, so the expected output starts with the
// input's own text.
TEST(VestroProgramEcho, InputEndingBeforeEndFails) {
  kt::TempDir dir;
  dir.write("deck.inp", ":DESCRIPTION\nno end here\n");
  kt::RunResult r = kalvern(dir, {"-VESTRO", "-j", "run1", "deck.inp"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "no end here\nInput file deck.inp ends before :END\n");
}

}  // namespace
