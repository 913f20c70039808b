// The program starter: posix_spawnp with an argument vector, then waitpid.
#include "Utl/utl_spawn.h"

#include <errno.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

namespace {

// Children started without waiting, until collected.
std::vector<pid_t>& pending() {
  static std::vector<pid_t> list;
  return list;
}

// Children collected by the reaper whose ends nobody has asked for yet.
std::vector<UtlSpawnResult>& finished() {
  static std::vector<UtlSpawnResult> list;
  return list;
}

void fill_status(int wstatus, UtlSpawnResult* r) {
  if (WIFEXITED(wstatus)) {
    r->exited = 1;
    r->status = WEXITSTATUS(wstatus);
    r->signal = 0;
  } else if (WIFSIGNALED(wstatus)) {
    r->exited = 0;
    r->status = -1;
    r->signal = WTERMSIG(wstatus);
  }
}

// Waits for pid, retrying after interruptions; the wait status or -1.
int wait_for(pid_t pid, int* wstatus) {
  for (;;) {
    const pid_t got = waitpid(pid, wstatus, 0);
    if (got == pid) return 0;
    if (got < 0 && errno == EINTR) continue;
    return -1;
  }
}

}  // namespace

int utl_spawn_reap() {
  int reaped = 0;
  auto& list = pending();
  for (auto it = list.begin(); it != list.end();) {
    int wstatus = 0;
    const pid_t got = waitpid(*it, &wstatus, WNOHANG);
    if (got == *it) {
      UtlSpawnResult r;
      r.started = 1;
      r.pid = got;
      fill_status(wstatus, &r);
      finished().push_back(r);
      it = list.erase(it);
      ++reaped;
    } else if (got < 0 && errno == ECHILD) {
      // Collected by someone else already.
      it = list.erase(it);
    } else {
      ++it;
    }
  }
  return reaped;
}

int utl_spawn_pending() { return static_cast<int>(pending().size()); }

std::vector<UtlSpawnResult> utl_spawn_finished() {
  utl_spawn_reap();
  std::vector<UtlSpawnResult> out;
  out.swap(finished());
  return out;
}

UtlSpawnResult utl_spawn(const std::vector<std::string>& argv, int wait) {
  UtlSpawnResult r;
  utl_spawn_reap();
  if (argv.empty() || argv[0].empty()) {
    r.error = ENOENT;
    return r;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = -1;
  // glibc reports a failed exec through posix_spawnp's result and collects
  // the child itself, so a program that is not found leaves no process.
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    r.error = rc;
    return r;
  }
  r.started = 1;
  r.pid = pid;
  if (!wait) {
    pending().push_back(pid);
    return r;
  }
  int wstatus = 0;
  if (wait_for(pid, &wstatus) != 0) {
    r.error = errno;
    return r;
  }
  fill_status(wstatus, &r);
  return r;
}

int utl_spawn_wait(pid_t pid, UtlSpawnResult* r) {
  auto& list = pending();
  auto it = std::find(list.begin(), list.end(), pid);
  if (it == list.end()) return 0;
  list.erase(it);
  int wstatus = 0;
  if (wait_for(pid, &wstatus) != 0) return 0;
  if (r) {
    r->pid = pid;
    fill_status(wstatus, r);
  }
  return 1;
}

std::string utl_spawn_text(const std::vector<std::string>& argv) {
  std::string text;
  for (const auto& a : argv) {
    text += a;
    text += ' ';
  }
  return text;
}
