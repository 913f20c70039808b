// The automatic crack-growth loop with the boundary-element solver: each
// step stores and reloads the model, writes the solver's command file,
// runs the solver program and waits for it, reads its results, grows every
// crack, remeshes and puts the crack-face conditions back.
#include "Gbl/gbl_runzam.h"

#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Dgb/dgb_message.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_pages.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_zam.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_newfile.h"
#include "Utl/utl_spawn.h"

namespace {

int remesh_after_growth() {
  // Front elements 0: each crack's own count; crack faces are not
  // remeshed, so the two factors are not read.
  float surf_trans = 1.0f, surf_bdry = 1.0f;
  return gbl_auto_Remesh_ZAM(0, 0, &surf_trans, &surf_bdry, 0);
}

// The run dialog edits the command-file name in place.
char zam_name[256];

// Refuses without chosen growth settings, saying so.
bool growth_settings_chosen() {
  if (model_selected == 1) return true;
  uikglobal.gbl_message(3, "");
  uikglobal.gbl_message(0, "No crack growth model selected.");
  const char* lines[] = {"Select crack growth model first!", nullptr};
  DgbBlockingMessage(lines, nullptr);
  return false;
}

// Without settings from a parameter file, the run dialog on the preset;
// false when it is cancelled.
bool solver_settings_chosen() {
  if (ZAM_selected == 1) return true;
  std::snprintf(zam_name, sizeof zam_name, "%s", "File name set automatically!");
  auto_ZAM = DgbRunZAM{zam_name, 1, 0, 0, 0, 0, 1};
  return DgbBlockingRunZAM(&auto_ZAM, static_cast<int>(sizeof zam_name)) != 0;
}

// The solver's command file of the step, linear elements whatever the run
// settings say; false after a message.
bool write_command_file(const std::string& path) {
  UtlNewFile file;
  std::string why;
  if (!utl_newfile_begin(&file, path.c_str(), &why)) {
    utl_echo("File %s could not be opened \n", path.c_str());
    utl_echo("%s\n", why.c_str());
    return false;
  }
  ZAM_cd_set_file(file.fp);
  const int written = gbl_writezam(0);
  ZAM_cd_set_file(nullptr);
  if (!written) {
    utl_newfile_abandon(&file);
    return false;
  }
  if (!utl_newfile_commit(&file, &why)) {
    utl_echo("%s\n", why.c_str());
    return false;
  }
  return true;
}

// Removes the results an earlier run may have left for the step; false
// when one stays (it could be read as this run's).
bool remove_old_results(const std::string& step) {
  bool ok = true;
  for (const char* ext : {".l.zamout", ".q.zamout", ".l.con", ".q.con"}) {
    const std::string path = step + ext;
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
      utl_echo("Cannot remove %s: %s\n", path.c_str(), std::strerror(errno));
      ok = false;
    }
  }
  return ok;
}

// Runs the solver on the command file and waits for it; false only when
// no process could be made. A program that cannot be started, or that
// ends badly, is reported and the step goes on to the results (which are
// then missing).
bool run_solver(const std::string& command_file) {
  const std::vector<std::string> argv = gbl_auto_zam_argv(auto_ZAM, command_file);
  std::printf("%s\n", utl_spawn_text(argv).c_str());
  std::fflush(stdout);
  const UtlSpawnResult r = utl_spawn(argv, 1);
  if (!r.started) {
    const bool no_process = r.error == EAGAIN || r.error == ENOMEM;
    std::fprintf(stderr, "%s in gbl_auto_RunZAM: %s\n", no_process ? "vfork" : "execvp",
                 std::strerror(r.error));
    utl_echo(no_process ? "Failed trying to fork ZAM from KALVERN !\n"
                        : "Failed trying to exec ZAM from KALVERN !\n");
    return !no_process;
  }
  const int status = r.exited ? r.status : 128 + r.signal;
  if (status != 0) {
    std::printf("wait_status=%d\n", status);
    std::fflush(stdout);
  }
  return true;
}

// One step; 1 when the loop goes on, 0 on failure, the remesher's other
// answers as they are.
int run_step(const std::string& base) {
  const std::string step = gbl_auto_step_name(base, cur_step);
  if (!gbl_auto_store_and_reload(step + ".fys")) return 0;
  if (!write_command_file(step + ".zam")) return 0;
  if (!remove_old_results(step)) return 0;
  if (!run_solver(step + ".zam")) return 0;
  if (!gbl_input_zam_withname(step.c_str())) {
    utl_echo("Failed attempting to read zamout file\n");
    return 0;
  }
  if (!gbl_runzam_steps.propagate(step.c_str(), 0)) {
    utl_echo("Failed attempting to propagate crack(s). \n");
    return 0;
  }
  const int remeshed = gbl_runzam_steps.remesh();
  if (remeshed == 0) {
    utl_echo("Failed attempting to rebuild mesh. \n");
    return 0;
  }
  gbl_runzam_steps.apply_bcs();
  return remeshed;
}

}  // namespace

GblRunZamSteps gbl_runzam_steps = {gbl_auto_PropagateAllCrks, remesh_after_growth,
                                   gbl_auto_ApplyBCs};

void gbl_runzam_default_steps() {
  gbl_runzam_steps = {gbl_auto_PropagateAllCrks, remesh_after_growth, gbl_auto_ApplyBCs};
}

bool gbl_auto_reload_model(const std::string& path) {
  const std::string name = gbl_get_cur_file_name();
  gbl_kalvreset();
  int version[2] = {0, 0};
  const int read = gbl_read_fys(path.c_str(), version, 0);
  gbl_set_cur_file_name(name.c_str());
  if (!read) return false;
  gbl_kalvcurr(CLR_OPEN_MODEL, 0, 0);
  gbl_kalvcurr(gbl_chk_closemodel() ? CLR_SHELL_TOPOLOGY : SET_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
  // The windows show the model read, as after reading it from the menu.
  if (!batch_run) gbl_show_read_model();
  return true;
}

bool gbl_auto_store_and_reload(const std::string& path) {
  return gbl_write_fys(path.c_str(), "", 0) && gbl_auto_reload_model(path);
}

std::string gbl_auto_step_base(const std::string& name) {
  std::string base;
  bool first = true;
  size_t at = 0;
  while (at <= name.size()) {
    size_t end = name.find('_', at);
    if (end == std::string::npos) end = name.size();
    const std::string word = name.substr(at, end - at);
    at = end + 1;
    if (word.empty() && end < name.size()) continue;  // a run of "_"
    if (first) {
      base = word;
      first = false;
    } else if (word == "STEP") {
      break;
    } else if (!word.empty()) {
      base += "_" + word;
    }
  }
  return base;
}

std::string gbl_auto_step_name(const std::string& base, int step) {
  return base + "_STEP_" + std::to_string(step);
}

std::vector<std::string> gbl_auto_zam_argv(const DgbRunZAM& run, const std::string& command_file) {
  // The run dialog's vector once the settings are narrowed to the four
  // programs: every pair outside the table's three named ones runs the
  // out-of-core direct solver.
  DgbRunZAM r = run;
  const bool named = (r.solv == 0 && (r.core == 0 || r.core == 1)) || (r.solv == 1 && r.core == 0);
  if (!named) {
    r.solv = 1;
    r.core = 1;
  }
  return gbl_zam_argv(r, command_file);
}

int gbl_auto_RunZAM() {
  compute_MInt = 0;
  if (!growth_settings_chosen()) return 0;
  if (!solver_settings_chosen()) return 0;
  const std::string base = gbl_auto_step_base(gbl_get_cur_file_name());
  cur_step = auto_prop.cur_step;
  const int last = auto_prop.num_steps;
  for (;;) {
    const int r = run_step(base);
    if (r == 0) return 0;
    ++cur_step;
    if (r != 1 || cur_step >= last) break;
  }
  utl_echo("\nCompleted %d step(s) of propagation.\n", cur_step);
  auto_prop.cur_step = cur_step;
  const std::string reached = gbl_auto_step_name(base, cur_step);
  gbl_set_cur_file_name(reached.c_str());
  if (!gbl_auto_store_and_reload(reached + ".fys")) return 0;
  gbl_kalvcurr(CLR_CHANGES_MADE, 0, 0);
  return 1;
}
