/*
 * Starts child programs for the tests and reports how they ended. Both spawners build the argument
 * and environment arrays through SpawnArgs, then hand posix_spawnp a list of actions that set up
 * the child's descriptors. run_program talks to its child over pipes and returns only once the
 * child is reaped. spawn_program returns at once with its output going to files, and
 * SpawnedProgram then owns the pid and must reap it exactly once, which status_ records.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kt {

namespace {

// Inherited entries named in env_unset or env_set are dropped, then env_set is appended. With A=0
// inherited and "A=1" in env_set, the child sees just A=1. A name in both lists ends up set.
std::vector<std::string> build_env(const RunOptions& opt) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    std::string name = s.substr(0, s.find('='));
    bool drop = false;
    for (const auto& u : opt.env_unset) drop |= (u == name);
    for (const auto& v : opt.env_set) drop |= (v.substr(0, v.find('=')) == name);
    if (!drop) env.push_back(s);
  }
  for (const auto& v : opt.env_set) env.push_back(v);
  return env;
}

// argv and environment as the C arrays posix_spawn takes; the strings stay
// owned by the object.
struct SpawnArgs {
  // The char pointers refer to the strings in args and env, so those vectors must not change after
  // this, and a copied SpawnArgs would still point into the source object.
  SpawnArgs(const std::vector<std::string>& argv, const RunOptions& opt)
      : args(argv), env(build_env(opt)) {
    for (auto& a : args) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
  }
  std::vector<std::string> args, env;
  std::vector<char*> cargv, cenv;
};

}  // namespace

pid_t spawn_program(const std::vector<std::string>& argv, const RunOptions& opt,
                    const std::string& out_path, const std::string& err_path) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Actions run in the order they are added: the output files are opened before the change of
  // directory, so relative paths are resolved against the caller's directory and not opt.cwd.
  posix_spawn_file_actions_addopen(&fa, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!opt.cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, opt.cwd.c_str());
  SpawnArgs a(argv, opt);
  pid_t pid;
  int rc = posix_spawnp(&pid, a.cargv[0], &fa, nullptr, a.cargv.data(), a.cenv.data());
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

RunResult run_program(const std::vector<std::string>& argv, const RunOptions& opt) {
  int out_p[2], err_p[2], in_p[2];
  if (pipe(out_p) || pipe(err_p) || pipe(in_p)) throw std::runtime_error("pipe failed");

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in_p[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out_p[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err_p[1], 2);
  // The child keeps just the duplicates on 0, 1 and 2. If it held in_p[1] it would never see the
  // end of its own input.
  for (int fd : {in_p[0], in_p[1], out_p[0], out_p[1], err_p[0], err_p[1]})
    posix_spawn_file_actions_addclose(&fa, fd);
  if (!opt.cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, opt.cwd.c_str());

  SpawnArgs a(argv, opt);
  pid_t pid;
  int rc = posix_spawnp(&pid, a.cargv[0], &fa, nullptr, a.cargv.data(), a.cenv.data());
  posix_spawn_file_actions_destroy(&fa);
  // The parent drops the child's ends. While it held out_p[1] or err_p[1], the reads below would
  // never report end of file.
  close(in_p[0]);
  close(out_p[1]);
  close(err_p[1]);
  RunResult r;
  if (rc != 0) {
    close(in_p[1]);
    close(out_p[0]);
    close(err_p[0]);
    r.err = std::string("spawn failed: ") + std::strerror(rc);
    return r;
  }

  // Standard input is small in every test; write it and close.
  signal(SIGPIPE, SIG_IGN);
  // With SIGPIPE ignored, a child that exits without reading makes this write fail instead of
  // ending the test process.
  if (!opt.stdin_text.empty()) {
    ssize_t w = write(in_p[1], opt.stdin_text.data(), opt.stdin_text.size());
    (void)w;
  }
  close(in_p[1]);

  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<long>(opt.timeout_s * 1000));
  pollfd fds[2] = {{out_p[0], POLLIN, 0}, {err_p[0], POLLIN, 0}};
  int open_fds = 2;
  char buf[4096];
  while (open_fds > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now()).count();
    // Leaves the loop with open descriptors; what is left in the pipes is collected after waitpid.
    if (left <= 0) {
      r.timed_out = true;
      kill(pid, SIGTERM);
      break;
    }
    int n = poll(fds, 2, static_cast<int>(left));
    if (n < 0) break;
    for (int i = 0; i < 2; ++i) {
      // A closed stream has fd -1, which poll skips. POLLHUP counts as readable because end of
      // file can arrive without POLLIN.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      } else {
        (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(got));
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Drain whatever the program wrote before it ended.
  for (auto& f : fds) {
    if (f.fd < 0) continue;
    ssize_t got;
    while ((got = read(f.fd, buf, sizeof buf)) > 0) (&f == &fds[0] ? r.out : r.err).append(buf, got);
    close(f.fd);
  }
  // A program ended by the timeout's SIGTERM gives signal 15 and leaves exit_code at -1.
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  return r;
}

// Once the child is reaped its status is kept and waitpid is not called again, since the system
// may reuse the pid. A failed spawn (pid -1) counts as not running.
bool SpawnedProgram::running() {
  if (pid_ <= 0 || status_ != -1) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  status_ = status;
  return false;
}

// Polls every 20 ms. The result is the raw wait status, to be taken apart with WIFEXITED and the
// like. A failed spawn also gives -1, without waiting.
int SpawnedProgram::wait_status(int limit_s) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(limit_s);
  while (running()) {
    if (std::chrono::steady_clock::now() > until) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status_;
}

SpawnedProgram::~SpawnedProgram() {
  if (pid_ > 0 && status_ == -1) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace kt
