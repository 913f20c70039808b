#pragma once
// Deck translators: the ANSYS deck reader, the writer of the geometry file
// of a mesh's outer faces and the load-case response records. They are not
// part of this build yet: each one says so and fails, unless a caller set
// its answer in trn_layer; every call is recorded there.
#include <cstdio>
#include <string>
#include <vector>

#include "Gbl/gbl_fem_convert.h"

struct TrnLayer {
  std::vector<std::string> calls;  // "<entry> <arguments>" in call order
  int read_answer = -1;            // -1: not built (0, with a line)
  int read_mat_id = 0;             // the deck's material number when read
  int shell_answer = -1;
};
extern TrnLayer trn_layer;

// Reads an open deck into data (nodes, elements, mat_id, components),
// renumbers the load-case forces' nodes found in the deck (node_fnd 1) and
// writes the material and response files under prefix. Non-zero on success.
int Trn_ReadAnsysCdb(FILE* deck, const char* name, _FEMData* data, int num_cm, char** cm_names,
                     int num_lc, LoadCaseData* lc, const char* prefix);
// Writes the geometry file of the mesh's outer faces; non-zero on success.
int Trn_ConnToShell(_FEMData* data, const char* geom_file);
// Writes "<prefix>_lc_<number>.mrp" per load case from "<prefix>_force_bc.mrp".
int trn_load_case_mrp(int num_lc, LoadCaseData* lc, const char* prefix);
