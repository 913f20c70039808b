#pragma once
// The automatic crack-growth loops' entry points as the batch modes call
// them.
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Gbl/gbl_autoprop.h"

// The growth loop with the boundary-element solver from the current step
// on (gbl_runzam.cpp): 1 when every step ran and the reached step's model
// was stored and read back, 0 after a refusal or failure.
int gbl_auto_RunZAM();
// The growth loop with ANSYS from the current step on
// (gbl_autoprop_ansys.cpp): 1 when every step ran and the reached step's
// model was stored and read back, 0 after a refusal or failure.
int gbl_auto_RunFEM();
// Seeds and meshes the model once when its surface mesh is not valid; 1
// when it is valid.
int gbl_auto_InitMesh();
// Rebuilds the crack-front regions (unless *mode is -1), reseeds the crack
// edges and remeshes surface and volume with retries: 1, 0, or -1 when a
// region rebuild failed.
int gbl_auto_Remesh_FEM(int* mode, int n_front, float* surf_trans, float* surf_bdry,
                        float* vol_trans, int surf_size, int no_volume);

// ---------------------------------------------------------------------------
// The growth loop of the "-vestro" batch mode (ANSYS as the stress solver).

struct LoadCaseData;

// Crack-growth material data over the case depth: num_depths depths and
// nine tables of as many values: Paris C, Paris n, Walker C, Walker m,
// Walker n, fracture toughness, threshold range, maximum stress, flow
// stress.
struct FractureData {
  std::string material;
  int num_depths = 0;
  std::vector<float> depth;
  std::vector<float> table[9];
};

// Remeshes the crack surfaces after growth: 1 when the whole surface mesh
// is made of valid boundary elements, 0 when the subregion model is not
// manifold or the mesh stays invalid.
int gbl_auto_Remesh_ZAM(int n_front, int flag, float* surf_trans, float* surf_bdry, int surf_size);
// The "-vestro" growth loop from the current step on
// (gbl_autoprop_vestro.cpp); 0 on failure. resid2 holds the residual
// stresses, resid1 their depths; the files of the listed extensions are
// removed after each step (an extension that is not a plain word refuses
// the run).
int gbl_auto_RunVestro(int compute_mint, int front_region, int num_resid, const float* resid2,
                       const float* resid1, int num_lc, const LoadCaseData* lc,
                       const FractureData* frac, const char* job, int num_delete,
                       const char* const* delete_names);
// One growth step from the current step's results (an existing ".ffr" read
// as it is, else its listing translated), the grown model remeshed and
// stored as the next step's; 1, 0 on failure.
int gbl_auto_GrowOneVestro(int compute_mint, int front_region, int num_resid, const float* resid2,
                           const float* resid1, int num_lc, const LoadCaseData* lc,
                           const FractureData* frac, const char* job, int num_delete,
                           const char* const* delete_names);
// Re-reads the current step's model and, unless its finite-element data
// can be built as it is, remeshes it and stores it again; 0 on failure.
int gbl_auto_MeshVestro(const char* job, int compute_mint, int front_region);

// The three Vestro entries and the remeshing entries give the answers a
// caller queued under the entry's name (the last queued answer repeats),
// recording the call, and otherwise run; the Vestro entries keep their
// last call's arguments here either way.
struct GblAutoLayer {
  std::vector<std::string> calls;  // "<entry>" or "<entry> <mode>" in call order
  std::map<std::string, std::deque<int>> answers;
  // The last loop call (RunVestro or GrowOneVestro).
  int compute_mint = -1, front_region = -1;
  std::vector<float> resid1, resid2;
  int num_lc = 0;
  const FractureData* frac = nullptr;
  std::string job;
  std::vector<std::string> delete_names;
};
extern GblAutoLayer gbl_auto_layer;
