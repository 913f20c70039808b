// The interactive start-up against a real X server.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "support/tmpdir.h"

namespace {

// kalvern running in the background with its output in files.
class Kalvern {
public:
  Kalvern(const kt::TempDir& dir, std::vector<std::string> args) : dir_(dir) {
    std::vector<std::string> argv = {KALVERN_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    kt::RunOptions opt;
    opt.env_set = {"HOME=" + dir.path()};
    pid_ = kt::spawn_program(argv, opt, dir.file("out.txt"), dir.file("err.txt"));
    EXPECT_GT(pid_, 0);
  }
  ~Kalvern() { stop(); }

  bool running() {
    if (pid_ <= 0) return false;
    int st;
    return waitpid(pid_, &st, WNOHANG) == 0;
  }
  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  std::string out() const { return kt::read_file(dir_.file("out.txt")); }
  std::string err() const { return kt::read_file(dir_.file("err.txt")); }

private:
  const kt::TempDir& dir_;
  pid_t pid_ = -1;
};

// A mapped top-level window whose class hint is "Kalvern", or 0.
Window find_kalvern_window(Display* d) {
  Window root = DefaultRootWindow(d), parent, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
  for (unsigned i = 0; i < n && !found; ++i) {
    XClassHint hint;
    if (XGetClassHint(d, children[i], &hint)) {
      XWindowAttributes wa;
      if (std::string(hint.res_class) == "Kalvern" &&
          XGetWindowAttributes(d, children[i], &wa) && wa.map_state == IsViewable)
        found = children[i];
      XFree(hint.res_name);
      XFree(hint.res_class);
    }
  }
  if (children) XFree(children);
  return found;
}

int count_descendants(Display* d, Window w) {
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
  int total = static_cast<int>(n);
  for (unsigned i = 0; i < n; ++i) total += count_descendants(d, children[i]);
  if (children) XFree(children);
  return total;
}

// Polls until the window is there; the bound is generous because the
// sanitized program starts slowly on a loaded machine.
Window wait_for_window(Display* d, Kalvern& k) {
  for (int i = 0; i < 1200; ++i) {
    if (Window w = find_kalvern_window(d)) return w;
    if (!k.running()) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

TEST(KalvernInteractive, MapsItsWindowWithTheMenuAndKeepsRunning) {
  kt::TempDir dir;
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  Kalvern k(dir, {"-echo"});
  Window w = wait_for_window(d, k);
  ASSERT_NE(w, 0u) << "stdout:\n" << k.out() << "\nstderr:\n" << k.err();
  // The shell is mapped before the view control, the modelling window and
  // the root page's menu are made: wait until the real-estate manager holds
  // them all beside the title.
  int windows = 0;
  for (int i = 0; i < 1200 && windows < 5; ++i) {
    windows = count_descendants(d, w);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_GE(windows, 5);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(k.running());
  k.stop();
  EXPECT_EQ(k.out().find("HANDLER"), std::string::npos);
  XCloseDisplay(d);
}

TEST(KalvernInteractive, BadFloatResourceWarnsAndStillRuns) {
  kt::TempDir dir;
  dir.write("Kalvern", "*magFactor: abc\n");
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  Kalvern k(dir, {"-echo", "-sync"});
  ASSERT_NE(wait_for_window(d, k), 0u) << k.err();
  EXPECT_TRUE(k.running());
  k.stop();
  EXPECT_NE(k.err().find("abc"), std::string::npos) << k.err();
  XCloseDisplay(d);
}

TEST(KalvernInteractive, NoEchoWritesNothingToStandardOutput) {
  kt::TempDir dir;
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  Kalvern k(dir, {"-noecho"});
  ASSERT_NE(wait_for_window(d, k), 0u) << k.err();
  k.stop();
  EXPECT_EQ(k.out(), "");
  XCloseDisplay(d);
}

}  // namespace
