// The "-vestro" batch mode: command line, and the run that the input's
// ":END" starts.
//
// Every failure is reported under the console-echo rule and makes the
// mode's status 1; only a failed growth loop and a failed single growth
// step still write the output file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_meshcmd.h"
#include "Gbl/gbl_meshparm.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_model.h"
#include "Gbl/gbl_autoprop.h"
#include "Gbl/gbl_sif_hist.h"
#include "Gbl/gbl_state.h"
#include "Gbl/gbl_vestro.h"
#include "Gas/gas.h"
#include "Odcp/odc.h"
#include "Utl/utl_echo.h"

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for a negative char value,
// as a byte above 127 can be.
std::string lower(const char* s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// A message whose echo-file and standard-output forms differ.
#define ECHO2(file_fmt, out_fmt, ...) \
  (echo_file ? utl_echo(file_fmt, __VA_ARGS__) : utl_echo(out_fmt, __VA_ARGS__))

// Sets the closure and state flags of a model just read.
void model_flags() {
  gbl_kalvcurr(CLR_OPEN_MODEL, 0, 0);
  gbl_kalvcurr(gbl_chk_closemodel() ? CLR_SHELL_TOPOLOGY : SET_SHELL_TOPOLOGY, 0, 0);
  gbl_kalvcurr(CLR_EMPTY_DATABASE, 0, 0);
}

// The model field of the ANSYS settings, the model name and the job name.
std::string names(GblVestroInput* in) {
  // A global file equal to the local one counts as none and leaves the model field empty, so that
  // field is set only when the two names differ.
  in->fem.model =
      !in->global_file.empty() && in->global_file != in->local_file ? in->global_file : "";
  const std::string model = gbl_vestro_model_name(in->local_file);
  // A job name that was given stays; otherwise the deck name supplies it, so "plate.cdb" gives the
  // job "plate" and the step file "plate.fys".
  if (in->job.empty()) in->job = model;
  return model;
}

// Holds borrowed pointers into the input's delete_files strings, so that list must not change
// while a LoopArgs is in use.
struct LoopArgs {
  std::vector<const char*> deletes;
  explicit LoopArgs(const GblVestroInput& in) {
    for (const std::string& d : in.delete_files) deletes.push_back(d.c_str());
  }
};

// One crack with a non-zero front_region sets the flag for the whole run; an empty crack list
// gives 0.
int front_region_flag(const GblVestroInput& in) {
  for (const _ArbCrackInfo& c : in.cracks)
    if (c.front_region != 0) return 1;
  return 0;
}

// Both growth functions take the same arguments, so one_step only picks which is called. The
// single count passed for the two residual arrays is the size of resid1, so resid2 has to match it
// in length.
int run_loop(GblVestroInput* in, int front_region, bool one_step) {
  LoopArgs a(*in);
  auto* f = one_step ? gbl_auto_GrowOneVestro : gbl_auto_RunVestro;
  return f(in->compute_mint, front_region, static_cast<int>(in->resid1.size()),
           in->resid2.data(), in->resid1.data(), static_cast<int>(in->load_cases.size()),
           in->load_cases.data(), &in->frac, in->job.c_str(), static_cast<int>(a.deletes.size()),
           a.deletes.data());
}

// The growth loop; a failure is reported and the run goes on.
bool loop(GblVestroInput* in, int front_region) {
  if (run_loop(in, front_region, false)) return true;
  utl_echo("Error completing automated crack growth!\n");
  return false;
}

// read_geom is 1 for a fresh run and 0 for a restart, which takes its model from a saved step file
// instead. The component names go over as writable pointers into in->components.
bool convert(GblVestroInput* in, int read_geom) {
  std::vector<char*> cm;
  for (std::string& c : in->components) cm.push_back(c.data());
  const int r = gbl_fem_ConvertFE(2, in->local_file.c_str(), static_cast<int>(in->facets.size()),
                                  in->facets.data(), static_cast<int>(cm.size()), cm.data(),
                                  static_cast<int>(in->load_cases.size()),
                                  in->load_cases.data(), in->job.c_str(), read_geom);
  if (r) return true;
  ECHO2("Error converting ansys model: %s\n", "Error converting ansys model:  %s\n",
        in->local_file.c_str());
  return false;
}

// Fresh run up to the growth loop; false after a failure that ends the run.
bool fresh_run(GblVestroInput* in, bool* loop_ok) {
  if (in->local_file.empty()) {
    utl_echo("local .cdb file name not provided!\n");
    return false;
  }
  // This call also fills an empty job name, so it has to come before the conversion and before the
  // step file name is built.
  const std::string model = names(in);
  if (!convert(in, 1)) return false;
  const std::string step = in->job + ".fys";
  // Each call overwrites the same job file, which therefore holds the last completed stage.
  // two_blanks only selects the spacing of the failure message.
  auto write = [&](bool two_blanks) {
    if (gbl_write_fys(step.c_str(), "", 0)) return true;
    if (two_blanks)
      utl_echo("Error writing KALVERN file:  %s\n", step.c_str());
    else
      ECHO2("Error writing KALVERN file: %s\n", "Error writing KALVERN file:  %s\n", step.c_str());
    return false;
  };
  // Drops the model in memory before loading the job file, which lets the remesh attempts below
  // start again from the last written state.
  auto read = [&](bool two_blanks) {
    gbl_kalvreset();
    int version[2] = {0, 0};
    if (gbl_read_fys(step.c_str(), version, 0)) return true;
    if (two_blanks)
      utl_echo("Error reading KALVERN file:  %s\n", step.c_str());
    else
      ECHO2("Error reading KALVERN file: %s\n", "Error reading KALVERN file:  %s\n", step.c_str());
    return false;
  };
  // The converted model is written and read straight back, so the later steps work on the model as
  // loaded from the file. A failed write skips the read.
  if (!write(false) || !read(false)) return false;
  gbl_set_cur_file_name(model.c_str());
  model_flags();

  for (_ArbCrackInfo& c : in->cracks)
    if (!crk_lib_CreateFlaw(&c)) {
      // A crack that cannot be added ends the run before the next write, so the job file still
      // holds the model without cracks.
      utl_echo("Error adding crack\n");
      return false;
    }
  if (!write(false)) return false;

  DgbAutoProp& p = in->prop;
  gbl_set_elemtype(0);
  gblSetMeshParams(1, p.surf_trans, p.surf_bdry, 0, 1);
  gbl_msh_auto();
  if (!write(true)) return false;

  const int front_region = front_region_flag(*in);
  // Only the first entry of the size list is used; without entries the count is 24.
  const int n_front = p.num_elems_size < 1 ? 24 : p.num_elems[0];
  // The remesh call takes the inverse of vol_mesh: 1 means that no volume mesh is wanted.
  const int no_volume = p.vol_mesh == 0 ? 1 : 0;
  int mode = 0;
  int r = 0;
  // The last resort with a front region, and the only way without one. Clearing compute_mint here
  // also changes the growth loop, which receives the same field through run_loop.
  auto zam_then_last = [&]() {
    in->compute_mint = 0;
    gbl_auto_Remesh_ZAM(n_front, 1, &p.surf_trans, &p.surf_bdry, p.surf_mesh_size);
    mode = -1;
    return gbl_auto_Remesh_FEM(&mode, n_front, &p.surf_trans, &p.surf_bdry, &p.vol_mesh_trans,
                               p.surf_mesh_size, no_volume);
  };
  // With a front region up to three attempts are made: mode 0, then mode 2, then the ZAM remesh
  // followed by mode -1. Only a result of -1 moves on to the next attempt.
  if (front_region) {
    msh3d_set_factor(p.vol_mesh_trans);
    mode = 0;
    r = gbl_auto_Remesh_FEM(&mode, n_front, &p.surf_trans, &p.surf_bdry, &p.vol_mesh_trans,
                            p.surf_mesh_size, no_volume);
    if (r == -1) {
      // A failed attempt may have altered the model, so the surface-meshed state written above is
      // loaded again before the next one.
      if (!read(true)) return false;
      mode = 2;
      r = gbl_auto_Remesh_FEM(&mode, n_front, &p.surf_trans, &p.surf_bdry, &p.vol_mesh_trans,
                              p.surf_mesh_size, no_volume);
      if (r == -1) {
        if (!read(true)) return false;
        r = zam_then_last();
      }
    }
  } else {
    r = zam_then_last();
  }
  // The model is written before the remesh result is looked at, so the job file is updated even
  // when the run stops just below.
  if (!write(true)) return false;
  if (r == 0) {
    utl_echo("Failed to add subvolume(s) and remesh.\n");
    return false;
  }
  if (!gbl_auto_SetFEM(&in->fem)) {
    utl_echo("Error reading ANSYS control parameters.\n");
    return false;
  }
  *loop_ok = loop(in, front_region);
  // A failed growth loop still returns true; it travels in loop_ok so that the caller can write
  // the output file first.
  return true;
}

// Picks up a saved step instead of building cracks and meshes: job "plate" with step 3 reads
// "plate_STEP_3.fys". The return value and loop_ok mean the same as in fresh_run.
bool restart_run(GblVestroInput* in, bool* loop_ok) {
  if (in->local_file.empty()) {
    utl_echo("local model file name not provided!\n");
    return false;
  }
  const std::string model = names(in);
  if (!convert(in, 0)) return false;
  const std::string step = in->job + "_STEP_" + std::to_string(in->restart_step) + ".fys";
  gbl_kalvreset();
  gbl_set_cur_file_name(model.c_str());
  int version[2] = {0, 0};
  if (!gbl_read_fys(step.c_str(), version, 0)) {
    utl_echo("Error reading KALVERN file:  %s\n", step.c_str());
    return false;
  }
  model_flags();
  // The caller has already set the growth parameters once, before the step was known here; they
  // are set again with the restart step now that the model is loaded.
  in->prop.cur_step = in->restart_step;
  if (!gbl_auto_SetCrkGrowth(&in->prop)) {
    utl_echo("Error reading crack growth parameters.\n");
    return false;
  }
  if (!gbl_auto_SetFEM(&in->fem)) {
    utl_echo("Error reading ANSYS control parameters.\n");
    return false;
  }
  const int front_region = front_region_flag(*in);
  // Kind 1 (-restart) grows the crack one step before entering the loop; kind 2 (-full_restart)
  // calls gbl_auto_MeshVestro in its place.
  if (in->restart_kind == 1) {
    if (!run_loop(in, front_region, true)) {
      utl_echo("Error growing crack!\n");
      *loop_ok = false;
      // True together with loop_ok false skips the growth loop but still lets the output file be
      // written.
      return true;
    }
  } else {
    gbl_auto_MeshVestro(in->job.c_str(), in->compute_mint, front_region);
  }
  *loop_ok = loop(in, front_region);
  return true;
}

// The SIF histories of the solid cracks; false when the file cannot be
// opened or written.
bool write_output(const GblVestroInput& in) {
  utl_echo("\nSave SIF history:\n");
  gbl_set_cur_file_name("");
  FILE* out = std::fopen(in.output.c_str(), "w");
  if (out == nullptr) {
    utl_echo("\nError opening file (%s)\n", in.output.c_str());
    return false;
  }
  for (OdcObject crk : gbl_auto_cracks_3d()) {
    CrkObjEdgeDsc front{crk, reinterpret_cast<Edge*>(OdcSendMsg(crk, "getTipEdge", 0)),
                        reinterpret_cast<Vertex*>(OdcSendMsg(crk, "getTipVertex", 0))};
    // Starting from 0 and null, a crack whose count stays 0 gets its heading line and no rows.
    int count = 0;
    float* k1 = nullptr;
    float* da = nullptr;
    gbl_sif_hist_auto(&front, &count, &k1, &da);
    const char* name = reinterpret_cast<const char*>(OdcSendMsg(crk, "nameOf"));
    std::fprintf(out, "%s:  K1 vs delta_a (at mid crack front)\n", name ? name : "");
    for (int i = 0; i < count; ++i) std::fprintf(out, "%f  %f\n", k1[i], da[i]);
  }
  // The error flag has to be read before fclose ends the stream; fclose is tested too because
  // buffered data may fail only when it is flushed.
  const bool ok = !std::ferror(out);
  if (std::fclose(out) != 0 || !ok) {
    utl_echo("\nError writing file (%s)\n", in.output.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Joins the components of the name up to the first one equal to "cdb": "a.b.cdb" gives "a", then
// "a.b", then stops. The match is case-sensitive, a name without that component comes back whole,
// and a directory part is kept.
std::string gbl_vestro_model_name(const std::string& deck) {
  std::string r;
  size_t start = 0;
  for (bool first = true;; first = false) {
    const size_t dot = deck.find('.', start);
    const std::string seg = deck.substr(start, dot == std::string::npos ? dot : dot - start);
    if (seg == "cdb") return r;
    r += (first ? "" : ".") + seg;
    if (dot == std::string::npos) return r;
    start = dot + 1;
  }
}

// Returns 1 for success, the reverse of the exit status that gbl_vestro_main derives from it. A
// restart_step of 0 selects the fresh run.
int gbl_vestro_run(GblVestroInput* in) {
  if (!gbl_auto_SetCrkGrowth(&in->prop)) {
    utl_echo("Error reading crack growth parameters.\n");
    return 0;
  }
  bool loop_ok = true;
  const bool ok = in->restart_step != 0 ? restart_run(in, &loop_ok) : fresh_run(in, &loop_ok);
  if (!ok) return 0;
  // No output name means nothing to write and is no failure. A failed growth loop still reaches
  // this line and changes only the final result.
  if (!in->output.empty() && !write_output(*in)) return 0;
  return loop_ok ? 1 : 0;
}

// Options start at argv[2] and must precede the file names: the first word that is no option ends
// the scan and becomes the input file.
int gbl_vestro_main(int argc, char** argv) {
  batch_run = 1;
  GblVestroInput in;
  std::vector<std::string> files;
  int i = 2;
  for (; i < argc; ++i) {
    const std::string a = lower(argv[i]);
    // Takes the next word whatever it looks like, even another option, and moves i past it; null
    // when the line has ended.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "-restart" || a == "-r" || a == "-full_restart" || a == "-f") {
      const char* v = value();
      int step = 0;
      if (v == nullptr || std::sscanf(v, "%d", &step) != 1) {
        std::printf("Invalid restart step: %s\n", v ? v : "(none)");
        return 1;
      }
      in.restart_kind = (a == "-restart" || a == "-r") ? 1 : 2;
      in.restart_step = step;
    } else if (a == "-job" || a == "-j") {
      if (const char* v = value()) in.job = v;
    } else if (a == "-echo" || a == "-e") {
      if (const char* v = value()) in.echo_name = v;
    } else if (a == "-noecho" || a == "-n") {
      print_echo = 0;
    } else {
      break;
    }
  }
  if (i < argc) in.input = argv[i++];
  if (i < argc) in.output = argv[i++];
  if (in.input.empty()) {
    std::printf("Invalid batch keywords:\nUse -Vestro followed by \n"
                " followed by the input file name\n followed by the output file name\n");
    return 1;
  }
  // Only a job name from the command line counts here, since the input is not read yet: "-job
  // plate" without an output name gives "plate.kvxout".
  if (in.output.empty() && !in.job.empty()) in.output = in.job + ".kvxout";
  FILE* echo = nullptr;
  if (!in.echo_name.empty()) {
    echo = std::fopen(in.echo_name.c_str(), "w");
    // An echo file that cannot be opened does not stop the run; echo_file stays null and messages
    // go to standard output.
    if (echo == nullptr && print_echo) std::printf("Error/Info messages being sent to stdout\n");
  }
  gbl_kalvinit();
  echo_file = echo;  // after the start-up, which keeps its own echo setting
  int status = 1;
  if (gbl_vestro_read(in.input.c_str(), &in)) status = gbl_vestro_run(&in) ? 0 : 1;
  std::fflush(stdout);
  if (echo != nullptr) {
    // Cleared before the close so that no later message is written to a closed stream.
    echo_file = nullptr;
    if (std::fclose(echo) != 0) status = 1;
  }
  return status;
}

void gbl_kalv_batch_VESTRO(int argc, char** argv) { std::exit(gbl_vestro_main(argc, argv)); }
