#pragma once
// Deck translators: the ANSYS deck reader with its side files, the writer
// of the geometry file of a mesh's outer faces and the load-case traction
// records.
//
// trn_layer is the seam the callers' tests use: while an answer there is
// set (not -1) the entry records its call and gives that answer instead of
// translating; every call is recorded.
#include <cstdio>
#include <string>
#include <vector>

#include "Gbl/gbl_fem_convert.h"

struct TrnLayer {
  std::vector<std::string> calls;  // "<entry> <arguments>" in call order
  int read_answer = -1;            // -1: read the deck
  int read_mat_id = 0;             // the material number set with an answer
  int shell_answer = -1;           // -1: write the geometry file
};
extern TrnLayer trn_layer;

// The deck's mesh. node_info, elem_info and cm_id of a FEMData point at
// these; the reader keeps the arrays until the next deck is read.
struct NodeInfo {
  int node;  // deck node number, -1 for an empty slot
  int used;  // 1 once an accepted element refers to it, else -1
  double x, y, z;
};

struct ElemInfo {
  int n[20];   // node numbers as read, node slots once accepted
  int ncnt;    // number of nodes
  int mat;     // material, -1 for an empty slot
  int type;    // element kind (trn_kinds.cpp)
  int num;     // deck element number, -1 for an empty slot
  int flavor;  // node-order flavour: 0 unknown, 1, 2
  double max[3], min[3];
};

typedef _FEMData FEMData;
typedef _FacetInfo FacetInfo;

inline NodeInfo* trn_nodes(const FEMData* d) { return static_cast<NodeInfo*>(d->node_info); }
inline ElemInfo* trn_elems(const FEMData* d) { return static_cast<ElemInfo*>(d->elem_info); }
inline int* trn_cm(const FEMData* d) { return static_cast<int*>(d->cm_id); }

// Reads an open deck into data (nodes, elements, mat_id, components; the
// caller sets num_facet and facet), renumbers the load-case forces' nodes
// found in the deck (node_fnd 1) and writes the neutral mesh, response and
// material files under prefix and the deck's name. 1 on success; 0 with a
// message naming the deck when no element was accepted or a side file
// could not be written.
int Trn_ReadAnsysCdb(FILE* deck, const char* name, FEMData* data, int num_cm, char** cm_names,
                     int num_lc, LoadCaseData* lc, const char* prefix);
// Writes the "Version_3" geometry file of the mesh's outer faces; 1 on
// success, 0 when the file cannot be written.
int Trn_ConnToShell(FEMData* data, const char* geom_file);
// Writes "<prefix>_lc_<number>.mrp" per load case from "<prefix>_force_bc.mrp".
int trn_load_case_mrp(int num_lc, LoadCaseData* lc, const char* prefix);
