#pragma once
// The automatic crack-growth loops' settings readers and entry points as
// the batch modes call them. The loops themselves are not part of this
// build yet: they say so and fail.
#include <string>
#include <utility>
#include <vector>

#include "Dgb/dgb_runzam.h"

// What the settings readers took from their files.
struct GblAutoSettings {
  std::string growth_title;
  int cur_step = 1;
  std::vector<std::pair<std::string, std::string>> growth;  // label, value
  DgbRunZAM zam{nullptr, 0, 0, 0, 0, 0, 0};
  int zam_selected = 0;  // 1: the loop shows no run dialog
  std::vector<std::pair<std::string, std::string>> fem;     // label, value
};
extern GblAutoSettings gbl_auto_settings;

// Reads a crack-growth parameter file: a title word, then lines of a label
// and a value, the current step ("Current_Step:") first. Non-zero on
// success; 0 (after an echoed line) when the file cannot be opened or read.
int gbl_auto_ReadCrkGrowth(const char* name);
// Reads a solver parameter file: a title word and six "label value" lines
// into solv, core, quad_t, flex, conform, stress_out, and marks them
// chosen. 1; 0 when the file cannot be opened ("File %s could not be
// opened \n" echoed) or a line is missing or not a number.
int gbl_auto_SetZAM(const char* name);
// Reads an ANSYS control file: a title word, three "label name" lines and
// eleven "label value" lines. 1; 0 as above.
int gbl_auto_ReadFEM(const char* name);

// The loops and the factor computation; each echoes
// "<name>: automatic crack growth is not built yet" and fails (0).
int gbl_auto_RunZAM();
int gbl_auto_RunFEM();
int gbl_auto_InitMesh();
int gbl_auto_Remesh_FEM(int* mode, int n_front, float* surf_trans, float* surf_bdry,
                        float* vol_trans, int surf_size, int no_volume);

// The stress-intensity factors from a results file. This layer records its
// arguments (for the batch mode's tests) and computes nothing.
struct GblSifsCall {
  int calls = 0;
  std::string base, ext;
  int kind = 0, npts = 0;
};
extern GblSifsCall gbl_auto_sifs_call;
void gbl_auto_ComputeSifs(const char* base, const char* ext, int kind, int npts);
