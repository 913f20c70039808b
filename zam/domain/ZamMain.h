// Front end of the solver programs: the command line, the usage text, the
// start-up of the global state and the fixed sequence of one run.
#pragma once
#include <string>

#include "zam_build.h"

struct ZamArgs {
  int num_blocks;
  int num_procs;
  int it_choice;
  char suffix;
  int element_order;
  int mem_size;
  int compatiblity;
  int solution;
  int stress_output;
  int crack_elements;
  char user[80];
  char ucci[80];
  char zam_file[160];
  // "jint": the points command file and the stored solution it is answered
  // from (empty unless given)
  char jint_points[256];
  char jint_solution[256];
};

// File names of the run and the rotation vector read from the command file.
extern char in_zam[256];
extern char out_zam[256];
extern char out_con[256];
extern char out_flex[256];
extern double omega[3];

void zam_default_args(ZamArgs& args);
int parse_args(int argc, char** argv, ZamArgs& args);
void zam_help();
int initialize_zam();
int process_commands(ZamArgs& args);
// The run "jint" asks for: the command file of the stored solution's model
// (its name without ".l.zamout" or ".q.zamout", plus ".zam"), the points
// command file, the stored solution, the answers. Returns 1 when every
// answer was written, 0 after a message otherwise.
int zam_jint_run(ZamArgs& args);
void all_elements_linear();
void quadratic_front_elements();

// The base name of a command-file name: split at every '.', keeping empty
// pieces; the first piece, then "." and every later piece that is not
// exactly "zam".
std::string zam_base_name(const std::string& name);

// Copies a file name into one of the 256-byte name buffers above.
void set_file_name(char* buffer, const std::string& name);

// The whole program: copies the build record into zam_build and runs.
// Returns the exit status.
int zam_main(int argc, char** argv, const ZamBuild& build);

// The steps of a run after the domain is read and its element order set
// (traction scale, sparse and dense parts, solution, result files).
void zam_run_stages(ZamArgs& args);

// The stages of a run that solves one load case, in the order they end.
// The last is the stresses with the result files.
enum class ZamStage { sparse_part, integration, factorization, backsub, stresses };

// When set, called on the calling thread as each stage of such a run ends
// (the benchmarks time the stages with it); a run writes the same output
// with it or without.
extern void (*zam_stage_end)(ZamStage stage);
