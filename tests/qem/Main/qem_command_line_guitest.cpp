// The qem program started as a process on the private X server: what its
// command line prints before and while it runs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

const std::string kSamples = QEM_SAMPLE_DIR;

// qem running in the background with its output in files; stopped when
// the object goes.
class Qem {
public:
  Qem(const kt::TempDir& dir, std::vector<std::string> args, bool with_home = true) : dir_(dir) {
    std::vector<std::string> argv = {QEM_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    kt::RunOptions opt;
    if (with_home)
      opt.env_set = {"HOME=" + dir.path()};
    else
      opt.env_unset = {"HOME"};
    opt.cwd = dir.path();
    pid_ = kt::spawn_program(argv, opt, dir.file("out.txt"), dir.file("err.txt"));
    EXPECT_GT(pid_, 0);
  }
  ~Qem() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  std::string out() const { return read(dir_.file("out.txt")); }
  std::string err() const { return read(dir_.file("err.txt")); }
  bool running() {
    int st;
    return pid_ > 0 && waitpid(pid_, &st, WNOHANG) == 0;
  }
  // Waits (generously: the sanitized program starts slowly) until the
  // output holds the text; false when the program ended or time ran out.
  bool wait_for_output(const std::string& text) {
    for (int i = 0; i < 1500; ++i) {
      if (out().find(text) != std::string::npos) return true;
      if (!running()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return false;
  }

private:
  static std::string read(const std::string& path) {
    try {
      return kt::read_file(path);
    } catch (...) {
      return "";
    }
  }
  const kt::TempDir& dir_;
  pid_t pid_ = -1;
};

TEST(QemCommandLine, UnreadableModelFilesAreReportedAndTheProgramRuns) {
  kt::TempDir dir;
  dir.write("empty.mod", "configure version 300\n");
  Qem q(dir, {"-f", "missing.mod", "-f", "empty.mod", "-f"});
  ASSERT_TRUE(q.wait_for_output("No valid data in model!\n")) << q.out() << q.err();
  EXPECT_NE(q.out().find("Cannot open file (missing.mod)\nInput File Syntax Error at or near line 0\n"),
            std::string::npos)
      << q.out();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(q.running());
  EXPECT_EQ(q.out().find("HANDLER"), std::string::npos);
}

TEST(QemCommandLine, EchoFileThatCannotBeMade) {
  struct Case {
    std::vector<std::string> args;
    bool notice;
  } cases[] = {
      {{"-echo", "/nonexistent/dir/echo.txt", "-f", "missing.mod"}, true},
      {{"-noecho", "-echo", "/nonexistent/dir/echo.txt", "-f", "missing.mod"}, false},
      // "-mf" takes its number; "-noecho" after it still counts.
      {{"-mf", "2.5", "-noecho", "-echo", "/nonexistent/dir/echo.txt", "-f", "missing.mod"}, false},
  };
  for (const Case& c : cases) {
    kt::TempDir dir;
    Qem q(dir, c.args);
    ASSERT_TRUE(q.wait_for_output("Input File Syntax Error")) << q.out() << q.err();
    EXPECT_EQ(q.out().find("Error/Info messages being sent to stdout\n") != std::string::npos,
              c.notice)
        << c.args[0] << "\n" << q.out();
  }
}

TEST(QemCommandLine, NoHomeAndAKeywordWithoutItsValueAreIgnored) {
  kt::TempDir dir;
  Qem q(dir, {"-f", "missing.mod", "-echo"}, false);
  ASSERT_TRUE(q.wait_for_output("Input File Syntax Error at or near line 0")) << q.out() << q.err();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(q.running());
}

}  // namespace
