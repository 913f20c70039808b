// The automatic crack-growth loop with ANSYS as the stress solver, and the
// pieces the Vestro loop shares with it: the ANSYS command line and run,
// the reading of ANSYS's results and the removal of the step files.
//
// Each step of gbl_auto_RunFEM stores and reloads the model, writes the
// finite-element neutral file and has it translated into an ANSYS deck,
// writes the command file, runs ANSYS and waits for it, translates and
// reads the displacement listing, grows every crack, remeshes (with two
// fall-backs), puts the crack-face conditions back and removes the step's
// scratch files. A failed step leaves its files on disk.
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Dgb/dgb_message.h"
#include "Dgb/dgb_rundialogs.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_autoprop_ansys.h"
#include "Gbl/gbl_fem_out.h"
#include "Gbl/gbl_femio.h"
#include "Gbl/gbl_ffr.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_runzam.h"
#include "Gbl/gbl_state.h"
#include "Trn/trn_ansys_convert.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_spawn.h"

GblAnsysSteps gbl_ansys_steps = {ans_convert_fem_cdb, ans_convert_results,
                                 gbl_auto_PropagateAllCrks};

void gbl_ansys_default_steps() {
  gbl_ansys_steps = {ans_convert_fem_cdb, ans_convert_results, gbl_auto_PropagateAllCrks};
}

bool gbl_auto_require(bool have, const char* shown, const char* batch_line,
                      const char* blocking) {
  if (have) return true;
  uikglobal.gbl_message(3, "");
  uikglobal.gbl_message(0, shown);
  if (batch_run) {
    std::printf("%s\n", batch_line);
    std::fflush(stdout);
  } else {
    const char* lines[] = {blocking, nullptr};
    DgbBlockingMessage(lines, nullptr);
  }
  return false;
}

std::vector<std::string> gbl_auto_ansys_argv(const DgbRunFEM& fem, const std::string& step) {
  std::vector<std::string> argv;
  std::istringstream words(fem.executable);
  for (std::string w; words >> w;) argv.push_back(w);
  argv.insert(argv.end(), {"-b", "-p", fem.license});
  if (fem.memory > 0) argv.insert(argv.end(), {"-m", std::to_string(fem.memory)});
  if (fem.db_mem > 0) argv.insert(argv.end(), {"-db", std::to_string(fem.db_mem)});
  argv.insert(argv.end(), {"-i", step + ".acf", "-o", step + ".out"});
  return argv;
}

int gbl_auto_run_ansys(const std::vector<std::string>& argv, const char* caller) {
  std::printf("%s\n", utl_spawn_text(argv).c_str());
  std::fflush(stdout);
  const UtlSpawnResult r = utl_spawn(argv, 1);
  if (!r.started) {
    const bool no_process = r.error == EAGAIN || r.error == ENOMEM;
    std::fprintf(stderr, "%s in %s: %s\n", no_process ? "vfork" : "execvp", caller,
                 std::strerror(r.error));
    utl_echo("Failed trying to execute ANSYS from KALVERN !\n");
    return 0;
  }
  return r.exited && r.status == 0 ? 1 : 0;
}

const std::vector<std::string>& gbl_auto_fem_scratch_extensions() {
  static const std::vector<std::string> exts{"acf", "BCS",  "esav", "fem",
                                             "full", "mntr", "out",  "PVTS"};
  return exts;
}

bool gbl_auto_extension_ok(const std::string& ext) {
  if (ext.empty()) return false;
  for (char c : ext) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_';
    if (!ok) return false;
  }
  return true;
}

bool gbl_auto_extensions_ok(const std::vector<std::string>& exts) {
  for (const std::string& e : exts) {
    if (gbl_auto_extension_ok(e)) continue;
    utl_echo("Invalid file extension to delete: %s\n", e.c_str());
    return false;
  }
  return true;
}

bool gbl_auto_remove_step_files(const std::string& step, const std::vector<std::string>& exts) {
  if (!gbl_auto_extensions_ok(exts)) return false;
  bool ok = true;
  for (const std::string& e : exts) {
    const std::string path = step + "." + e;
    if (unlink(path.c_str()) == 0 || errno == ENOENT) continue;
    utl_echo("Cannot remove %s: %s\n", path.c_str(), std::strerror(errno));
    ok = false;
  }
  return ok;
}

int gbl_auto_step_front_elems(int step) {
  const DgbAutoProp& p = auto_prop;
  if (p.num_elems == nullptr || p.num_elems_size < 1) return 24;
  const int i = step < 0 ? 0 : (step < p.num_elems_size ? step : p.num_elems_size - 1);
  return p.num_elems[i];
}

int gbl_auto_read_ansys_results(const std::string& stem, int load_case, int shell_flag,
                                bool convert_always) {
  const std::string dsp = stem + ".dsp";
  const std::string ffr = stem + ".ffr";
  struct stat st;
  if (convert_always || ::stat(ffr.c_str(), &st) != 0) {
    if (!gbl_ansys_steps.convert_results(1, dsp.c_str(), 0, nullptr, 0, nullptr, 1, ffr.c_str())) {
      utl_echo("Failed to read results file: %s\n", dsp.c_str());
      return 0;
    }
  }
  FILE* fp = std::fopen(ffr.c_str(), "r");
  if (fp == nullptr) {
    std::printf("File %s could not be opened \n", ffr.c_str());
    std::fflush(stdout);
    return 0;
  }
  const int read = gbl_input_fem_results(ffr.c_str(), fp, load_case, shell_flag);
  std::fclose(fp);
  if (!read) {
    utl_echo("Failed to read results file: %s.ffr\n", stem.c_str());
    return 0;
  }
  return 1;
}

bool gbl_auto_remove_results(const std::string& stem) {
  return gbl_auto_remove_step_files(stem, {"dsp", "ffr"});
}

namespace {

// Writes the neutral file "<step>.fem" of the current mesh; false after a
// message.
bool write_neutral_file(const std::string& step) {
  const std::string path = step + ".fem";
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) {
    utl_echo("File %s could not be opened \n", path.c_str());
    return false;
  }
  if (!gbl_fem_initialize(1, 0)) {
    std::fclose(f);
    utl_echo("Failed to initialize FEM database \n");
    return false;
  }
  const int written = gbl_write_femFmt(f, step.c_str(), 1, 0, nullptr, 0, nullptr);
  const bool stream_ok = std::ferror(f) == 0;
  const bool closed = std::fclose(f) == 0;
  if (written && stream_ok && closed) return true;
  utl_echo("Failed to write %s.fem file \n", step.c_str());
  return false;
}

bool convert_deck(const std::string& fem, int use_shell, const std::string& shell,
                  const std::string& deck) {
  if (gbl_ansys_steps.convert_deck(1, fem.c_str(), use_shell, shell.c_str(), 1, deck.c_str(),
                                   auto_FEM.out_mat, auto_FEM.out_cs))
    return true;
  utl_echo("Failed to write the ANSYS deck %s\n", deck.c_str());
  return false;
}

// The remeshing after growth with its two fall-backs: choice 0; on -1 the
// grown model again with choice 2; on -1 again the grown model once more,
// the boundary-element remesher and then the region-less choice -1, after
// which the loop uses displacement correlation.
int remesh_fem(int n_front) {
  float surf_trans = 1.3f, surf_bdry = 0.8f, vol_trans = 0.5f;
  int choice = 0;
  int r = gbl_auto_Remesh_FEM(&choice, n_front, &surf_trans, &surf_bdry, &vol_trans, 0, 0);
  if (r == -1) {
    if (!gbl_auto_reload_model("tmp.fys")) return 0;
    choice = 2;
    r = gbl_auto_Remesh_FEM(&choice, n_front, &surf_trans, &surf_bdry, &vol_trans, 0, 0);
  }
  if (r == -1) {
    if (!gbl_auto_reload_model("tmp.fys")) return 0;
    gbl_auto_Remesh_ZAM(n_front, 1, &surf_trans, &surf_bdry, 0);
    choice = -1;
    r = gbl_auto_Remesh_FEM(&choice, n_front, &surf_trans, &surf_bdry, &vol_trans, 0, 0);
    compute_MInt = 0;
  }
  return r;
}

// One step; 1 when the loop goes on, -1 when it ends after this step, 0
// on failure.
int fem_step(const std::string& base) {
  const std::string step = gbl_auto_step_name(base, cur_step);
  if (!gbl_auto_store_and_reload(step + ".fys")) return 0;
  gbl_set_cur_file_name(step.c_str());
  if (!write_neutral_file(step)) return 0;
  if (!convert_deck(step + ".fem", 0, step + ".fem", step + ".cdb")) return 0;
  if (!gbl_auto_write_lines(step + ".acf", gbl_auto_fem_acf_lines(auto_FEM, step))) return 0;
  if (!gbl_auto_remove_results(step)) return 0;
  if (!gbl_auto_run_ansys(gbl_auto_ansys_argv(auto_FEM, step), "gbl_auto_RunFEM")) return 0;
  if (!gbl_auto_read_ansys_results(step, 0, 0, true)) return 0;
  if (!gbl_ansys_steps.propagate(step.c_str(), 1)) {
    utl_echo("Failed to propagate crack(s). \n");
    return 0;
  }
  if (!gbl_write_fys("tmp.fys", "", 0)) {
    utl_echo("Failed to write file: %s\n", "tmp.fys");
    return 0;
  }
  const int r = remesh_fem(gbl_auto_step_front_elems(cur_step));
  if (r == 0) {
    utl_echo("Failed to rebuild mesh after crack growth\n");
    return 0;
  }
  gbl_auto_ApplyBCs();
  gbl_fem_done();
  gbl_auto_remove_step_files(step, gbl_auto_fem_scratch_extensions());
  return r;
}

// Without settings read from a file, the run dialog on the preset; false
// when it is cancelled.
bool ansys_settings_chosen() {
  if (FEM_selected == 1) return true;
  auto_FEM.executable = "ansys81";
  auto_FEM.license = "prf";
  auto_FEM.model.clear();
  auto_FEM.memory = 512;
  auto_FEM.db_mem = 256;
  auto_FEM.solver = 0;
  return DgbBlockingRunFEM(&auto_FEM) != 0;
}

}  // namespace

int gbl_auto_finish_run(const std::string& base) {
  auto_prop.cur_step = cur_step;
  utl_echo("\nCompleted %d step(s) of propagation.\n", cur_step);
  const std::string reached = gbl_auto_step_name(base, cur_step);
  gbl_set_cur_file_name(reached.c_str());
  if (!gbl_auto_store_and_reload(reached + ".fys")) {
    utl_echo("Failed to write file: %s\n", (reached + ".fys").c_str());
    return 0;
  }
  gbl_kalvcurr(CLR_CHANGES_MADE, 0, 0);
  return 1;
}

int gbl_auto_RunFEM() {
  compute_MInt = 1;
  if (!gbl_auto_require(model_selected == 1, "No crack growth model selected.",
                        "No crack growth model.", "Select crack growth model first!"))
    return 0;
  if (!ansys_settings_chosen()) return 0;
  const std::string base = gbl_auto_step_base(gbl_get_cur_file_name());
  if (!gbl_auto_acf_names_ok(base, "", auto_FEM)) return 0;
  cur_step = auto_prop.cur_step;
  const int last = auto_prop.num_steps;
  for (;;) {
    const int r = fem_step(base);
    if (r == 0) return 0;
    ++cur_step;
    if (r != 1 || cur_step >= last) break;
  }
  return gbl_auto_finish_run(base);
}
