#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace kt {

struct RunResult {
  int exit_code = -1;   // exit status when the program exited normally
  int signal = 0;       // the signal that ended it, or 0
  bool timed_out = false;
  std::string out;      // standard output
  std::string err;      // standard error
};

struct RunOptions {
  std::vector<std::string> env_set;    // "NAME=value" entries added or replaced
  std::vector<std::string> env_unset;  // names removed
  std::string cwd;                     // working directory, empty for the current one
  std::string stdin_text;              // fed to standard input
  double timeout_s = 60;               // killed with SIGTERM after this
};

// Starts argv[0] (looked up on PATH unless it holds a '/') with the given
// arguments, collects both output streams and waits for it.
RunResult run_program(const std::vector<std::string>& argv, const RunOptions& opt = {});

// Starts a program in the background with its standard output and error
// written to the given files (environment and working directory from opt;
// stdin_text and timeout_s are not used). Returns its pid, or -1.
pid_t spawn_program(const std::vector<std::string>& argv, const RunOptions& opt,
                    const std::string& out_path, const std::string& err_path);

// A program started in the background as by spawn_program, ended with
// SIGTERM and waited for when the object goes unless it ended by itself.
class SpawnedProgram {
public:
  SpawnedProgram(const std::vector<std::string>& argv, const RunOptions& opt,
                 const std::string& out_path, const std::string& err_path)
      : pid_(spawn_program(argv, opt, out_path, err_path)) {}
  ~SpawnedProgram();
  SpawnedProgram(const SpawnedProgram&) = delete;
  SpawnedProgram& operator=(const SpawnedProgram&) = delete;
  pid_t pid() const { return pid_; }
  // Whether the program has not ended yet (an ended one is reaped here).
  bool running();
  // Waits up to limit_s seconds for the program to end: its wait status,
  // or -1 while it still runs.
  int wait_status(int limit_s);

private:
  pid_t pid_;
  int status_ = -1;  // the wait status once reaped

};

}  // namespace kt
