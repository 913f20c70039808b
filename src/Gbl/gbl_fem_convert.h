#pragma once
// FE deck conversion and the outside loads of the "-vestro" growth loop.
//
// A finite-element deck (ANSYS ".cdb") becomes a geometry file of its
// outer faces, a material file and one load-case response record per load
// case; the geometry file is then read in as the new model. The growth
// loop turns the load-case records into nodal forces, the prescribed
// displacement record into fixed nodes and the residual stresses into
// crack-face loads of the FE export (gbl_femio.h).
#include <string>
#include <vector>

#include "Gbl/gbl_femio.h"

// One concentrated force of a load case. The deck translator sets node_fnd
// to 1 and renumbers node_id when the node is among the deck's nodes; -1
// otherwise.
struct NodeForceData {
  int node_id;
  int node_fnd;
  float force[3];
};

struct LoadCaseData {
  int load_case;        // the load-case number
  int num_node_forces;  // forces.size()
  std::vector<NodeForceData> forces;
};

// One facet of a deck's surface to merge: n + 1 rows of m + 1 node numbers
// (a single row of m numbers and n 0 for the list form).
struct _FacetInfo {
  int n = 0;
  int m = 0;
  std::vector<std::vector<int>> node_ids;
  int dir = 0;
};

// The deck's mesh as the deck reader returns it.
struct _FEMData {
  int num_node = 0;
  void* node_info = nullptr;
  int num_elem = 0;
  void* elem_info = nullptr;
  int mat_id = 0;
  int num_cm = 0;
  void* cm_id = nullptr;
  int num_facet = 0;
  _FacetInfo* facet = nullptr;
};

// Residual stresses sampled at mesh vertices of the crack faces.
struct ResidStressData {
  int num_vt;
  const int* vt_cnt;   // mesh-vertex ids
  const float* resid;  // residual normal stress per vertex
  const float* norm;   // crack-face normal per vertex (3 floats)
};

// One nodal force of a load case.
struct FemNodeLoad {
  int node;
  float force[3];
};

// Reads a facet file: a word and the count N, then N facets of a name and a
// type; type 2 is m, n and (n + 1) rows of (m + 1) node numbers. 1 with the
// facets read; 0 with a message naming the file and the problem when the
// file cannot be opened, a count is negative or beyond the file, a facet
// has another type (its tokens could only be misread) or the file ends
// early; the list is then empty. Without a name: an empty list and 1.
int gbl_fem_ReadFacets(const char* path, std::vector<_FacetInfo>* facets, int* count);

// Converts a deck of the given kind (2 ANSYS; the others are refused) into
// the model: see the file's comment. Without a deck name the user is asked
// for one and for a component name. Returns the geometry reader's result
// when read_geom is 1, else the deck reader's; 0 on failure. The program
// state is reset first whatever follows.
int gbl_fem_ConvertFE(int kind, const char* deck, int num_facets, _FacetInfo* facets,
                      int num_cm, char** cm_names, int num_lc, LoadCaseData* lc,
                      const char* base, int read_geom);
// Menu command "Convert ANSYS FE Model Command".
int gbl_fem_ConvertANSYS();
int gbl_fem_ConvertABAQUS();

// The crack-face loads of the residual stresses: one record per FE face on
// a crack face (room for num_faces records, the caller's). Returns 1.
int gbl_fem_apply_residual(const ResidStressData* data, int* count, CrackResid* out);
// The fixed nodes of "<base>_kvx_disp_bc.mrp": 1 with the list (room for
// num_global_nodes + num_shell_nodes entries, the caller's); 0 and count 0
// when the record cannot be opened or read.
int gbl_fem_apply_constraints(const char* base, int* count, Constraint* out);
// The nodal forces of load case `index`: the tractions of
// "<prefix>_lc_<number>.mrp" integrated over the loaded FE faces, the
// forces of nodes outside the deck added, scaled to the case's total.
// 1 with a new array (utl_malloc'ed, the caller frees it); 0 with the
// outputs untouched when the record cannot be used.
int gbl_fem_apply_load_case(int index, const LoadCaseData* cases, FemNodeLoad** out, int* count,
                            const char* prefix);
