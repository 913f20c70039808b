#pragma once
// The automatic crack-growth loop with the boundary-element solver
// (gbl_auto_RunZAM, declared in gbl_auto.h) and the pieces it is made of.
//
// Step n of a model whose base name is b uses the files b_STEP_n.fys (the
// step's model), b_STEP_n.zam (the solver's command file, always linear
// elements) and the solver's results b_STEP_n.l.zamout / .q.zamout with
// their stress files .l.con / .q.con, which are removed before the solver
// starts so that a failed run never leaves an earlier run's results to be
// read.
#include <string>
#include <vector>

#include "Dgb/dgb_runzam.h"

// The base name of a model name: its "_"-separated words (runs of "_"
// count as one) up to, not including, the first word that is exactly
// "STEP" (plate and plate_STEP_4 give plate, my_plate_STEP_2 my_plate).
std::string gbl_auto_step_base(const std::string& name);

// Reads the model file at path (binary) into a reset program state; the
// model name stays, the closure and state flags are set as after a batch
// read. False when the read fails (the reader says why).
bool gbl_auto_reload_model(const std::string& path);
// Writes the model to path (binary, empty title) and reads it back as
// above. False when either fails (the reader and writer say why).
bool gbl_auto_store_and_reload(const std::string& path);

// base + "_STEP_" + step.
std::string gbl_auto_step_name(const std::string& base, int step);

// The solver program and its arguments for the run settings: solv 0 with
// core 0 "cit_zam -CGS", with core 1 "cocit_zam -CGS"; solv 1 with core 0
// "cge_zam"; every other pair "cocqr_zam"; then "flex" (flex 1), "quad"
// (flex 1 or quad_t 1), "nc" (conform 1), "nostress" (stress_out 0),
// "-file" and the command file.
std::vector<std::string> gbl_auto_zam_argv(const DgbRunZAM& run, const std::string& command_file);

// What the loop calls between the solver's results and the next step; the
// record starts out with the program's own functions (the propagation of
// all cracks, the remeshing after growth and the crack-face conditions).
struct GblRunZamSteps {
  int (*propagate)(const char* step_name, int front_region);
  int (*remesh)();  // 1 go on, 0 failure
  int (*apply_bcs)();
};
extern GblRunZamSteps gbl_runzam_steps;
// Puts the program's own functions back into gbl_runzam_steps.
void gbl_runzam_default_steps();
