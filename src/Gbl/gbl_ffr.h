#pragma once
// Finite-element results (".ffr") read back into the program: the node
// results of the FE node table, the FE results response set over the FE
// nodes and elements (with its k-d tree and its crack-face elements) and
// the analysis model's node responses through the analysis-node map.
//
// Record lines of the file (node numbers are FE node positions from 0):
//   "D <node> <ux> <uy> <uz> ..."             displacements
//   "S <node> <xx> <yy> <zz> <xy> <xz> <yz>"  stresses
//   "T <node> <temperature>"                   temperature
// A first character other than D, S or T switches the whole file to the
// plain form "<node> <ux> <uy> <uz>".
#include <cstdio>

#include "Att/mrp.h"

struct vertex_desc;

// One record per FE node; a value the file does not give stays 0.
struct FemNodeResultRec {
  float dx, dy, dz;
  float temp;
  float sxx, syy, szz, sxy, sxz, syz;
};

// Analysis node -> FE node: fem_node -1 and vt null when unset.
struct FemAitNodeMapRec {
  int fem_node;
  vertex_desc* vt;
  int ait_node;
};

// Reads the file into table (num_global_nodes records, zero-filled by the
// caller). 1 when read to its end. 0, with a message naming the file and
// the line, when a line does not convert or a plain-form line names a node
// outside the table; the table is then partly filled. D records outside
// the table are skipped silently, S and T records with
// "node id in .dsp file is beyond range for model". name is used only in
// messages.
int gbl_fem_read_results(FILE* fp, FemNodeResultRec* table, const char* name = nullptr);

// Brings the FE results response set up to date from the table: load case
// 0 builds a new one (the old one goes), a later case refreshes the node
// values of the existing set. 0 when there are no FE nodes or elements
// (nothing changed), or when an element type has no face map (no set is
// left then).
int gbl_fem_dsp_mrp(const FemNodeResultRec* table, int load_case);

// 1 when an FE results response set exists.
int gbl_fem_mrp_exists();

// Reads the open results file of load case load_case (0 the first) into
// the response set and, through the analysis-node map, the analysis
// model's node responses. 1 on success. 0 when the FE data cannot be
// built, the file cannot be read (then response set, analysis model and
// the analysis file name are as they were) or the analysis model cannot
// be built.
int gbl_input_fem_results(const char* name, FILE* fp, int load_case, int shell_flag);

// Menu commands "Read FE Results" and "Read FE Solid/Shell Data": a ".ffr"
// file chosen in the file box, read as load case 0. The read's result.
int gbl_input_fem();
int gbl_input_fem_shell();
