#pragma once
// The program starter: every child program of the suite (the solver
// programs, outside analysis programs) is started here, from an argument
// vector, without a shell. The program is argv[0], searched on PATH unless
// it holds a '/'. A child started without waiting is remembered and
// reaped by the next call of the starter (or utl_spawn_reap), so finished
// children never stay behind as zombies.
#include <sys/types.h>

#include <string>
#include <vector>

// How the starter ends.
struct UtlSpawnResult {
  int started = 0;   // 1 when the program was executed
  int error = 0;     // errno of a failed start (ENOENT: not found), else 0
  pid_t pid = -1;    // the child, -1 when none was created
  int exited = 0;    // waited: 1 when the child exited normally
  int status = -1;   // waited: its exit status (0..255) when exited
  int signal = 0;    // waited: the signal that ended it, else 0
};

// Starts argv (argv[0] the program) with the caller's environment and
// standard streams. wait 1 waits for the child and fills exited, status
// and signal; wait 0 returns at once and leaves the child to the reaper.
// An empty vector, a program that cannot be found or executed, or a
// failed process creation gives started 0 with error set; no child is
// left behind then.
UtlSpawnResult utl_spawn(const std::vector<std::string>& argv, int wait);

// Waits for a child started without waiting (and forgets it); fills
// exited, status and signal of r. 1 when the child was collected, 0 when
// pid is not a child of the starter.
int utl_spawn_wait(pid_t pid, UtlSpawnResult* r);

// Collects every finished child started without waiting; returns how many.
// Their ends are kept for utl_spawn_finished.
int utl_spawn_reap();
// Collects the finished children, then hands over the ends of all
// collected since the last call (pid, exited, status, signal) and forgets
// them.
std::vector<UtlSpawnResult> utl_spawn_finished();
// Children started without waiting and not collected yet.
int utl_spawn_pending();

// The text of an argument vector as the programs print it: each entry
// followed by one blank.
std::string utl_spawn_text(const std::vector<std::string>& argv);
