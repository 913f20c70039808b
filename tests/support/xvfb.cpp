#include "support/xvfb.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kt {

XvfbServer::XvfbServer(const char* screen) {
  int p[2];
  if (pipe(p) != 0) throw std::runtime_error("pipe failed");
  std::string fd = std::to_string(p[1]);
  // -noreset: the server would otherwise reset whenever its last client
  // goes, refusing connections for that moment.
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-noreset",
                                   "-screen", "0", screen, "-nocursor"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addclose(&fa, p[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  int rc = posix_spawnp(&pid_, "Xvfb", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(p[1]);
  if (rc != 0) {
    close(p[0]);
    throw std::runtime_error("cannot start Xvfb (is it installed?)");
  }
  std::string num;
  pollfd pf{p[0], POLLIN, 0};
  char c;
  while (poll(&pf, 1, 60000) > 0 && read(p[0], &c, 1) == 1 && c != '\n') num += c;
  close(p[0]);
  if (num.empty()) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    throw std::runtime_error("Xvfb did not report a display number");
  }
  display_ = ":" + num;
  // The display number comes when the server listens; on a loaded machine
  // the first connections may still be refused. Wait until one is accepted
  // and keep it for the server's life, so that no test ever opens the first.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((keeper_ = XOpenDisplay(display_.c_str())) == nullptr) {
    int st;
    if (std::chrono::steady_clock::now() > until || waitpid(pid_, &st, WNOHANG) == pid_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      throw std::runtime_error("Xvfb on " + display_ + " accepts no connection");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (const char* d = std::getenv("DISPLAY")) {
    had_display_ = true;
    old_display_ = d;
  }
  setenv("DISPLAY", display_.c_str(), 1);
}

XvfbServer::~XvfbServer() {
  if (keeper_ != nullptr) XCloseDisplay(keeper_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (had_display_)
    setenv("DISPLAY", old_display_.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace kt
