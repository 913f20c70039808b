// Starting the solver on a command file: argument vectors, the command
// file check, programs that cannot be found.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Gbl/gbl_zam_watch.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_spawn.h"
#include "support/tmpdir.h"

namespace {

// The tests drive the starting and collecting of solver runs with small shell scripts in place of
// the solver programs. A test that starts one makes a temporary directory current, so that
// plate.zam is found there, and narrows PATH to the same directory, so that the script is what
// gets run. waitid with WNOWAIT then holds the test until the child has ended but leaves it for
// the code under test to collect. The analysis type, the dialog answer, the message hook and the
// children belong to the whole process, so a test that leaves a child uncollected would upset the
// counts of the next.
int analtype() {
  int t = -9;
  gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0);
  return t;
}

// PATH set to one directory for the life of the object.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& dir) {
    // getenv points into the environment that setenv is about to change, so the old value is
    // copied into a string first. An unset PATH is held as an empty string.
    const char* p = std::getenv("PATH");
    old_ = p ? p : "";
    setenv("PATH", dir.c_str(), 1);
  }
  ~ScopedPath() { setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

TEST(ZamRun, ArgumentVectors) {
  struct Case {
    int solv, core, quad, flex, conform, stress;
    std::string text;
  };
  // The rows show how flags become words: solv picks the direct or the iterative program, and the
  // iterative ones also get -CGS; core picks the "co" variant; stress 0 adds nostress. Row five
  // has quad 0 but flex 1 and still yields "flex quad", so flex brings quad with it.
  const Case cases[] = {
      {1, 0, 0, 0, 0, 1, "cge_zam -file plate.zam "},
      {1, 1, 0, 0, 0, 1, "cocqr_zam -file plate.zam "},
      {0, 0, 0, 0, 0, 1, "cit_zam -CGS -file plate.zam "},
      {0, 1, 1, 0, 0, 0, "cocit_zam -CGS quad nostress -file plate.zam "},
      {1, 0, 0, 1, 0, 1, "cge_zam flex quad -file plate.zam "},
      {1, 0, 1, 1, 1, 0, "cge_zam flex quad nc nostress -file plate.zam "},
  };
  char name[] = "plate";
  for (const Case& c : cases) {
    // The braces fill DgbRunZAM by position, so the order here has to follow the order of its
    // fields.
    const DgbRunZAM run{name, c.solv, c.core, c.quad, c.flex, c.conform, c.stress};
    // The text form puts a blank after each argument, the last one included, hence the blank that
    // ends every expected string.
    EXPECT_EQ(utl_spawn_text(gbl_zam_argv(run, "plate.zam")), c.text);
  }
}

TEST(ZamRun, MissingCommandFile) {
  kt::TempDir dir;
  kt::ScopedChdir in(dir.path());
  // Starts from 0 so that the -1 read back below can only come from the failed start. The message
  // call takes the address of the value, cast to an integer.
  int t = 0;
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0);
  char name[] = "plate";
  const DgbRunZAM run{name, 1, 0, 0, 0, 0, 1};
  testing::internal::CaptureStdout();
  // The run holds the bare name "plate"; the message shows that the extension was added before the
  // file was looked for. The failure is found before any program is started, so nothing is
  // pending.
  EXPECT_EQ(gbl_zam_start(run), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Could not open .zam file plate.zam \nWrite the .zam file first \n");
  EXPECT_EQ(analtype(), -1);
  EXPECT_EQ(utl_spawn_pending(), 0);
}

TEST(ZamRun, StartsTheProgramWithoutWaiting) {
  kt::TempDir dir;
  kt::ScopedChdir in(dir.path());
  // A stand-in solver that records its arguments.
  const std::string prog =
      dir.write("cocit_zam", "#!/bin/sh\nprintf '%s|' \"$@\" > args.txt\n");
  // Without the execute bit the script could not be started as a program.
  ASSERT_EQ(chmod(prog.c_str(), 0755), 0);
  dir.write("case.b.zam", "cd_clear_domain\n 0\n");
  ScopedPath path(dir.path());
  // Text follows the extension here: ".old" and 200 more characters. The expected command ends at
  // case.b.zam, so the name is cut after ".zam" and not at its first dot.
  std::string long_name = "case.b.zam.old" + std::string(200, 'x');
  std::vector<char> buf(long_name.begin(), long_name.end());
  // The range copied from the string leaves out its terminator, which a C string needs.
  buf.push_back('\0');
  const DgbRunZAM run{buf.data(), 0, 1, 1, 0, 0, 0};
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_zam_start(run), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "cocit_zam -CGS quad nostress -file case.b.zam \n");
  // The start returns while the child is still uncollected, whether or not the script has already
  // ended.
  ASSERT_EQ(utl_spawn_pending(), 1);
  // Wait for it to end without collecting it, then the reaper collects it.
  siginfo_t info{};
  ASSERT_EQ(waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
  EXPECT_EQ(utl_spawn_reap(), 1);
  // printf repeats its format for each argument, so the bars show five separate arguments and not
  // one joined string. "$@" leaves out the program name, so the list begins with -CGS.
  EXPECT_EQ(kt::read_file(dir.file("args.txt")), "-CGS|quad|nostress|-file|case.b.zam|");
}

TEST(ZamRun, ProgramNotFound) {
  kt::TempDir dir;
  kt::ScopedChdir in(dir.path());
  dir.write("plate.zam", "cd_clear_domain\n 0\n");
  ScopedPath path(dir.path());  // no solver there
  char name[] = "plate.zam";
  const DgbRunZAM run{name, 1, 0, 0, 0, 0, 1};
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_zam_start(run), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("cge_zam -file plate.zam \n"), std::string::npos);
  EXPECT_NE(out.find("Failed trying to exec ZAM from KALVERN !"), std::string::npos);
  // No child left: running or finished.
  EXPECT_EQ(utl_spawn_pending(), 0);
  int status = 0;
  // With WNOHANG a running child would give 0 and a finished, uncollected one its process number.
  // Only -1 with ECHILD means that the process has no children at all.
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(ZamRun, ThroughTheRunDialog) {
  kt::TempDir dir;
  kt::ScopedChdir in(dir.path());
  const std::string prog = dir.write("cge_zam", "#!/bin/sh\nexit 0\n");
  ASSERT_EQ(chmod(prog.c_str(), 0755), 0);
  dir.write("plate.zam", "cd_clear_domain\n 0\n");
  ScopedPath path(dir.path());
  int t = 0;
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&t), 0);
  // Cancel: 0, nothing changed.
  DgbSetRunZAMAnswer(0, nullptr);
  EXPECT_EQ(gbl_runZAM("plate"), 0);
  EXPECT_EQ(analtype(), 0);
  // The preset: direct, in memory, linear, conforming, with stresses, on
  // the model's name.
  const DgbRunZAM* preset = DgbRunZAMLastPreset();
  EXPECT_EQ(std::string(preset->zam_file), "plate.zam");
  EXPECT_EQ(preset->solv, 1);
  EXPECT_EQ(preset->core, 0);
  EXPECT_EQ(preset->quad_t, 0);
  EXPECT_EQ(preset->flex, 0);
  EXPECT_EQ(preset->conform, 0);
  EXPECT_EQ(preset->stress_out, 1);
  // Accepted as preset.
  DgbSetRunZAMAnswer(1, preset);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_runZAM("plate"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "cge_zam -file plate.zam \n");
  // The type was still 0 after the cancelled dialog, so the change to -1 belongs to the accepted
  // run.
  EXPECT_EQ(analtype(), -1);
  siginfo_t info{};
  ASSERT_EQ(waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
  EXPECT_EQ(utl_spawn_reap(), 1);
  // A long model name is kept whole.
  const std::string base(200, 'p');
  dir.write(base + ".zam", "cd_clear_domain\n 0\n");
  DgbRunZAM answer = *preset;
  // With no name in the answer, the run falls back on the name made from the argument of
  // gbl_runZAM, as the printed command shows.
  answer.zam_file = nullptr;
  DgbSetRunZAMAnswer(1, &answer);
  testing::internal::CaptureStdout();
  EXPECT_EQ(gbl_runZAM(base.c_str()), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "cge_zam -file " + base + ".zam \n");
  ASSERT_EQ(waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
  EXPECT_EQ(utl_spawn_reap(), 1);
}

// A run's end in the message list: a stand-in solver that ends with the
// status given; the end is collected once, naming the command file, at
// error level unless the status is 0, and no zombie stays.
TEST(ZamRun, TheEndOfARunIsSaidOnce) {
  kt::TempDir dir;
  kt::ScopedChdir in(dir.path());
  dir.write("plate.zam", "cd_clear_domain\n 0\n");
  ScopedPath path(dir.path());
  gbl_zam_collect();  // runs of other tests, ended and reaped already
  ASSERT_EQ(gbl_zam_running(), 0);
  // The hook below is a lambda without captures, which cannot reach an ordinary local variable, so
  // the list is static. It therefore outlives the test body and is cleared before use.
  static std::vector<std::pair<int, std::string>> shown;
  shown.clear();
  uikglobal.gbl_message = [](int level, const char* text) { shown.emplace_back(level, text); };
  struct Case {
    const char* status;
    int level;
    std::string line;
  };
  // Status 0 is told as "ended" at information level, status 3 as "failed" at error level.
  const Case cases[] = {{"0", UIK_MSG_INFO, "The solver run on plate.zam ended, status 0"},
                        {"3", UIK_MSG_ERROR, "The solver run on plate.zam failed, status 3"}};
  char name[] = "plate";
  const DgbRunZAM run{name, 1, 0, 0, 0, 0, 1};
  for (const Case& c : cases) {
    const std::string prog = dir.write("cge_zam", std::string("#!/bin/sh\nexit ") + c.status + "\n");
    ASSERT_EQ(chmod(prog.c_str(), 0755), 0);
    shown.clear();
    testing::internal::CaptureStdout();
    ASSERT_EQ(gbl_zam_start(run), 1);
    EXPECT_EQ(gbl_zam_running(), 1);
    siginfo_t info{};
    // The child must have ended before gbl_zam_collect is called, or the first call could find
    // nothing to collect and the counts below would depend on timing.
    ASSERT_EQ(waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(gbl_zam_collect(), 1);
    // A second call finds nothing, so the end of one run cannot be reported twice.
    EXPECT_EQ(gbl_zam_collect(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // The same line goes to standard output and to the message hook; the hook gets it without the
    // newline.
    EXPECT_NE(out.find(c.line + "\n"), std::string::npos) << out;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, c.level);
    EXPECT_EQ(shown[0].second, c.line);
    EXPECT_EQ(gbl_zam_running(), 0);
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
  }
  // Puts the silent hook back so that messages of later tests do not land in this test's list.
  uikglobal.gbl_message = UikNoMessage;
}

}  // namespace
