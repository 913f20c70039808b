#pragma once
// The pieces of the automatic crack-growth loops with ANSYS as the stress
// solver (gbl_auto_RunFEM, gbl_auto_RunVestro, gbl_auto_GrowOneVestro and
// gbl_auto_MeshVestro, declared in gbl_auto.h): the ANSYS command files
// (".acf") and load-step files (".lstp"), the ANSYS command line, the run
// of ANSYS as a child process and the removal of a step's scratch files.
//
// Step n of a model whose base name is b uses the files b_STEP_n.<ext>;
// "step" below is always the step name b_STEP_n.
#include <string>
#include <vector>

#include "Dgb/dgb_runfem.h"
#include "Gbl/gbl_fem_convert.h"

// A name that goes into a command-file line ("/TITLE,", "/FIL,", "resum,",
// "/INPUT,", "Z_FRAC,") must not be able to end the line's argument or
// start another command: false for a name holding a line end, a comma, a
// quote, "$" or "!".
bool gbl_auto_acf_name_ok(const std::string& name);
// The same for every name of a run: the step base, the model title and
// the ANSYS model of the settings. False after the echo
// "Name not usable in an ANSYS command file: <name>\n" for the first one
// that is refused.
bool gbl_auto_acf_names_ok(const std::string& base, const std::string& title,
                           const DgbRunFEM& fem);

// The ANSYS model line for the settings' model: "/INPUT,<model>" when the
// first dot-separated part after the first that is "db" or "cdb" is "cdb",
// "resum,<model>" when it is "db"; empty when there is none.
std::string gbl_auto_acf_model_line(const std::string& model);

// The command file of the ANSYS loop for one step: batch listing, the
// step's file name, one processor, the number format, the model line, the
// node components of the given model and of the step's deck with the
// merge of their common surface, the solution (equation solver by
// fem.solver: 0 PCG, 1 SPARSE, 2 FRONT, else none) and the displacement
// listing "<step>.dsp" of the program's part.
std::vector<std::string> gbl_auto_fem_acf_lines(const DgbRunFEM& fem, const std::string& step);

// What the Vestro command file is written from.
struct GblVestroAcf {
  std::string base;        // the step base b
  int step = 1;            // n
  std::string title;       // the model name of "/TITLE,"
  int surface_mesh = 0;    // 1: the volume mesh is made by ANSYS from "<step>.scdb"
  // The nodal forces of each load case (none: one load without load
  // cases); node numbers count from 0.
  std::vector<std::vector<FemNodeLoad>> cases;
};

// The force lines of one load case: "F,<node + 1>,FX,%f", "...FY..." and
// "...FZ..." per force.
std::vector<std::string> gbl_auto_force_lines(const std::vector<FemNodeLoad>& forces);

// The command file of the Vestro loop for one step (see the loop's
// description in gbl_autoprop_vestro.cpp): by fem.file_option, 1 the
// fracture macro call only, 0 the full analysis, any other value the
// head lines only.
std::vector<std::string> gbl_auto_vestro_acf_lines(const DgbRunFEM& fem, const GblVestroAcf& a);

// Writes lines, each followed by a line end, to path. False after the echo
// "File <path> could not be opened \n" or "Error writing file <path>\n".
bool gbl_auto_write_lines(const std::string& path, const std::vector<std::string>& lines);

// With file option 1, the load-step file "<step>_LC_<k>.lstp" of every load
// case k (from 1) holding its force lines. False after a message.
bool gbl_auto_write_load_steps(const GblVestroAcf& a);

// The ANSYS command line: the words of fem.executable (the program first),
// "-b", "-p" and the license, "-m" and the memory when above 0, "-db" and
// the database memory when above 0, "-i <step>.acf", "-o <step>.out".
std::vector<std::string> gbl_auto_ansys_argv(const DgbRunFEM& fem, const std::string& step);

// Prints the command line (each argument followed by a blank, then a line
// end) to standard output, runs the program found on PATH and waits for
// it. 1 when it ended with status 0. When it cannot be started: the system
// error after "vfork in <caller>: " (no process could be made) or
// "execvp in <caller>: " on standard error, the echo
// "Failed trying to execute ANSYS from KALVERN !\n" and 0. Any other end
// gives 0 without a message.
int gbl_auto_run_ansys(const std::vector<std::string>& argv, const char* caller);

// The extensions of the files ANSYS and the ANSYS loop leave after a step:
// acf, BCS, esav, fem, full, mntr, out, PVTS.
const std::vector<std::string>& gbl_auto_fem_scratch_extensions();
// True for an extension of letters, digits and "_" only.
bool gbl_auto_extension_ok(const std::string& ext);
// True when every extension is usable; else false after the echo
// "Invalid file extension to delete: <ext>\n" for the first bad one.
bool gbl_auto_extensions_ok(const std::vector<std::string>& exts);
// Removes "<step>.<ext>" for each extension (a file that is not there is
// no error). False when an extension is refused (nothing is removed then)
// or a file could not be removed (said on the echo).
bool gbl_auto_remove_step_files(const std::string& step, const std::vector<std::string>& exts);

// The steps of the ANSYS loops that depend on programs outside the loop:
// the deck translator, the listing translator and the reader of the
// finite-element results. They start out with the program's own functions.
struct GblAnsysSteps {
  // (first neutral-file flag and name, second flag and name, deck flag and
  // name, material output, coordinate-system output): 1 when the deck was
  // written.
  int (*convert_deck)(int, const char*, int, const char*, int, const char*, int, int);
  // (displacement flag and listing, temperature flag and listing, stress
  // flag and listing, result-file flag and name): 1 when written.
  int (*convert_results)(int, const char*, int, const char*, int, const char*, int, const char*);
  int (*propagate)(const char* step_name, int front_region);
};
extern GblAnsysSteps gbl_ansys_steps;
void gbl_ansys_default_steps();

// The number of crack-front elements of the step (entry `step` of the
// growth settings' list, its last entry beyond it, 24 without a list).
int gbl_auto_step_front_elems(int step);
// Converts the listing "<stem>.dsp" into "<stem>.ffr" and reads it as load
// case load_case; 0 after the loops' messages.
int gbl_auto_read_ansys_results(const std::string& stem, int load_case, int shell_flag,
                                bool convert_always);
// Removes an earlier run's "<stem>.dsp" and "<stem>.ffr", so that an ANSYS
// run that writes no listing is never taken for one that did. False when
// one stays.
bool gbl_auto_remove_results(const std::string& stem);

// A loop's refusal without settings: clears the message list and shows
// `shown`; in batch runs prints batch_line to standard output, otherwise
// shows the blocking message. True when have is.
bool gbl_auto_require(bool have, const char* shown, const char* batch_line,
                      const char* blocking);
// The end of an ANSYS loop: stores cur_step in the growth settings, echoes
// the number of steps, makes "<base>_STEP_<cur_step>" the model name and
// writes and reads back its model file. 1, or 0 after
// "Failed to write file: <name>\n".
int gbl_auto_finish_run(const std::string& base);
