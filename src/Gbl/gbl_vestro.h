#pragma once
// The "-vestro" batch mode: a complete automatic crack-growth study with
// ANSYS as the stress solver, from one input file divided into sections
// (":FE_MODEL", ":LOAD_CASES", ... ":END"). gbl_vestro_read fills a
// GblVestroInput from the file; gbl_vestro_run does what ":END" starts:
// convert the deck, insert the cracks, mesh, remesh the crack fronts, run
// the growth loop (or resume a stored step) and write the SIF histories.
#include <string>
#include <vector>

#include "CrkObj/crk_lib.h"
#include "Gbl/gbl_auto.h"
#include "Gbl/gbl_fem_convert.h"

struct GblVestroInput {
  // Command line.
  std::string job;          // "-job", else the input's "Jobname:"
  std::string echo_name;    // "-echo"
  int restart_kind = 0;     // 1 "-restart", 2 "-full_restart"
  int restart_step = 0;
  std::string input, output;
  // :FE_MODEL
  std::string global_file, local_file;
  std::vector<std::string> components;
  // :LOAD_CASES
  std::vector<LoadCaseData> load_cases;
  // :FRACTURE_DATA
  FractureData frac;
  // :RESIDUAL_STRESS (first and second column)
  std::vector<float> resid1, resid2;
  // :INITIAL_CRACK
  std::vector<_ArbCrackInfo> cracks;
  // :FACET_MERGING
  std::vector<_FacetInfo> facets;
  // :CRACK_PROPAGATION_CONTROL
  DgbAutoProp prop;
  int compute_mint = 1;
  // :ANSYS_SETTING
  DgbRunFEM fem;
  std::vector<std::string> delete_files;
};

// Entry of the mode (argument vector with the mode word at argv[1]). Ends
// the program: status 0 after a complete run, 1 after any failure.
void gbl_kalv_batch_VESTRO(int argc, char** argv);
// The same, returning the status instead of ending the program.
int gbl_vestro_main(int argc, char** argv);

// Reads the input file up to ":END". 1 when ":END" was reached; 0 after a
// failure (reported under the echo rule). The fields keep their starting
// values where the file gives none.
int gbl_vestro_read(const char* path, GblVestroInput* in);
// The run that ":END" starts; 1 on success, 0 after a failure (a failed
// growth loop or growth step still writes the output, and is a failure).
int gbl_vestro_run(GblVestroInput* in);

// The model name of a deck: the name split at "." and joined again up to
// the first segment that is exactly "cdb".
std::string gbl_vestro_model_name(const std::string& deck);
