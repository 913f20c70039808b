/*
 * Looks a program up along PATH, holds a scratch folder for the life of an object, and runs a
 * child process to its end while timing it. In a run, the file actions set the child's streams and
 * folder before its program starts, and wait4 then yields its exit status and processor use
 * together.
 */
#include "bench_peer.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace kb {

bool peer_installed(const char* prog) {
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(ss, dir, ':'))
    if (!dir.empty() && access((dir + "/" + prog).c_str(), X_OK) == 0) return true;
  return false;
}

PeerDir::PeerDir(const char* prefix) {
  std::string tmpl = std::string("/tmp/") + prefix + "_XXXXXX";
  if (mkdtemp(tmpl.data()) != nullptr) path = tmpl;
}

PeerDir::~PeerDir() {
  if (path.empty()) return;
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      // Only plain files go this way: unlink removes no subfolder, and the rmdir below needs an
      // empty folder.
      if (name != "." && name != "..") unlink((path + "/" + name).c_str());
    }
    closedir(d);
  }
  rmdir(path.c_str());
}

int peer_run(const std::vector<std::string>& args, const std::string& dir, const std::string& log,
             double* cpu, double* wall) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Copies the log descriptor opened just before, so both streams share one file offset and
  // neither overwrites the other.
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  // File actions run in order, so a relative log path is resolved in the caller's folder, not in
  // dir.
  posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
  pid_t pid;
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  rusage ru{};
  while (wait4(pid, &status, 0, &ru) < 0)
    if (errno != EINTR) return -1;
  if (wall != nullptr) *wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  *cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kb
