// Starting a solver program on a command file.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Gbl/gbl_zam_watch.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_spawn.h"

// Options go out in a fixed order with the command file last, after -file. flex brings quad with
// it even when quad_t is 0: core 1, solv 0, flex 1, conform 0 and stress_out 1 give cocit_zam -CGS
// flex quad -file and the file name.
std::vector<std::string> gbl_zam_argv(const DgbRunZAM& run, const std::string& command_file) {
  std::vector<std::string> argv;
  if (run.solv == 0) {
    argv.push_back(run.core ? "cocit_zam" : "cit_zam");
    argv.push_back("-CGS");
  } else {
    argv.push_back(run.core ? "cocqr_zam" : "cge_zam");
  }
  if (run.flex == 1) argv.push_back("flex");
  if (run.quad_t == 1 || run.flex == 1) argv.push_back("quad");
  if (run.conform == 1) argv.push_back("nc");
  if (run.stress_out == 0) argv.push_back("nostress");
  argv.push_back("-file");
  argv.push_back(command_file);
  return argv;
}

namespace {

// The command file of each solver run still going.
std::map<pid_t, std::string>& runs() {
  static std::map<pid_t, std::string> r;
  return r;
}

// A failure's lines go to the console and to the message list, where the
// person who chose the command looks.
void report_failure(const std::string& first, const char* second) {
  uikglobal.gbl_message(UIK_MSG_ERROR, first.c_str());
  uikglobal.gbl_message(UIK_MSG_ERROR, second);
}

}  // namespace

int gbl_zam_start(const DgbRunZAM& run) {
  int type = -1;
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  const std::string command = gbl_zam_command_name(run.zam_file ? run.zam_file : "");
  // Opened for reading just to prove that the file is there; it is closed again before the solver
  // starts.
  if (FILE* f = std::fopen(command.c_str(), "r")) {
    std::fclose(f);
  } else {
    std::printf("Could not open .zam file %s \n", command.c_str());
    std::printf("Write the .zam file first \n");
    std::fflush(stdout);
    report_failure("Could not open .zam file " + command + " ", "Write the .zam file first ");
    return 0;
  }
  const std::vector<std::string> argv = gbl_zam_argv(run, command);
  std::printf("%s\n", utl_spawn_text(argv).c_str());
  std::fflush(stdout);
  const UtlSpawnResult r = utl_spawn(argv, 0);
  if (!r.started) {
    std::fprintf(stderr, "execvp in gbl_runzam: %s\n", std::strerror(r.error));
    std::printf("Failed trying to exec ZAM from KALVERN !\n");
    std::fflush(stdout);
    report_failure(std::string("execvp in gbl_runzam: ") + std::strerror(r.error),
                   "Failed trying to exec ZAM from KALVERN !");
    return 0;
  }
  // Recorded after a successful start, since gbl_zam_collect knows a run by its pid; a child
  // without an entry here would end unreported.
  runs()[r.pid] = command;
  return 1;
}

int gbl_zam_collect() {
  int ended = 0;
  for (const UtlSpawnResult& r : utl_spawn_finished()) {
    auto it = runs().find(r.pid);
    // A finished child with no entry was not started by gbl_zam_start, so it is neither reported
    // nor counted.
    if (it == runs().end()) continue;
    // A run ended by a signal has no exit status to test, so it counts as failed, like one with a
    // non-zero status.
    const bool ok = r.exited && r.status == 0;
    const std::string how = r.exited ? "status " + std::to_string(r.status)
                                     : "signal " + std::to_string(r.signal);
    const std::string line =
        "The solver run on " + it->second + (ok ? " ended, " : " failed, ") + how;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    uikglobal.gbl_message(ok ? UIK_MSG_INFO : UIK_MSG_ERROR, line.c_str());
    // Erased after the line is built from it->second; the system may give the pid to a later
    // child, which must not find this entry.
    runs().erase(it);
    ++ended;
  }
  return ended;
}

int gbl_zam_running() { return static_cast<int>(runs().size()); }
