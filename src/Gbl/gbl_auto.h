#pragma once
// The automatic crack-growth loops' settings readers and entry points as
// the batch modes call them. The loops themselves are not part of this
// build yet: they say so and fail.
#include <deque>
#include <map>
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

// ---------------------------------------------------------------------------
// The growth loop of the "-vestro" batch mode (ANSYS as the stress solver).

struct LoadCaseData;

// Growth controls.
struct _DgbAutoProp {
  int num_steps = 1, cur_step = 1, tot_steps = 2;
  int sif_opt = 0, num_geom_pts = 24, plot = 0, plot_smooth = 0, dir_model = 0;
  float power = 1.0f;
  int max_ext_opt = 0, n_max_values = 1;
  std::vector<float> max_ext_values{0.0f};
  float max_slope = 0.0f;
  int poly_type = 0, poly_order = 0, save_info = 3;
  float transition = 1.0f;
  int num_elem_opt = 0, n_elem_values = 1;
  std::vector<int> num_elems{24};
  float elem_slope = 0.0f;
  float min_extension = 0.0f;
  int vol_mesh = 1, surf_mesh_size = 0, edge_division = 0;
  float surf_trans = 1.3f, surf_bdry = 0.8f, vol_mesh_trans = 0.45f;
  int end_sifs_option = 1;
};
typedef _DgbAutoProp DgbAutoProp;

// ANSYS run settings.
struct _DgbRunFEM {
  std::string executable, license, model;  // model empty: no global model
  int bits = 32, processors = 1, memory = 0, db_mem = 0, out_mat = 0, out_cs = 0;
  int solver = 0;  // 0 PCG, 1 SPARSE, 2 FRONT
  float solver_tol = 1.0e-8f;
  int solver_kuse = 1, connect = 0;
  float merge_tol = 1.0e-4f;
  int shape_check = 0, file_option = 0;
};
typedef _DgbRunFEM DgbRunFEM;

// Crack-growth material data over the case depth: num_depths depths and
// nine tables of as many values: Paris C, Paris n, Walker C, Walker m,
// Walker n, fracture toughness, threshold range, maximum stress, flow
// stress.
struct FracDepthData {
  std::string material;
  int num_depths = 0;
  std::vector<float> depth;
  std::vector<float> table[9];
};

// Copies the growth controls into the loop's settings; 0 when refused.
int gbl_auto_SetCrkGrowth(const DgbAutoProp* prop);
// Copies the ANSYS settings into the loop's settings; 0 when refused.
int gbl_auto_SetFEM(const DgbRunFEM* fem);
// Remeshes the crack surfaces.
int gbl_auto_Remesh_ZAM(int n_front, int flag, float* surf_trans, float* surf_bdry, int surf_size);
// The growth loop from the current step on; 0 on failure. Files to delete
// are plain names.
int gbl_auto_RunVestro(int compute_mint, int front_region, int num_resid, const float* resid2,
                       const float* resid1, int num_lc, const LoadCaseData* lc,
                       const FracDepthData* frac, const char* job, int num_delete,
                       const char* const* delete_names);
// One growth step from the current step's results; 0 on failure.
int gbl_auto_GrowOneVestro(int compute_mint, int front_region, int num_resid, const float* resid2,
                           const float* resid1, int num_lc, const LoadCaseData* lc,
                           const FracDepthData* frac, const char* job, int num_delete,
                           const char* const* delete_names);
// Re-reads the current step model and remeshes it.
int gbl_auto_MeshVestro(const char* job, int compute_mint, int front_region);

// Until the loops are built, the entries above and gbl_auto_Remesh_FEM
// record their calls here and give the answers a caller queued under the
// entry's name (the last queued answer repeats); with none queued they say
// they are not built and fail.
struct GblAutoLayer {
  std::vector<std::string> calls;  // "<entry>" or "<entry> <mode>" in call order
  std::map<std::string, std::deque<int>> answers;
  DgbAutoProp prop;                // the last controls handed over
  DgbRunFEM fem;                   // the last ANSYS settings handed over
  // The last loop call (RunVestro or GrowOneVestro).
  int compute_mint = -1, front_region = -1;
  std::vector<float> resid1, resid2;
  int num_lc = 0;
  const FracDepthData* frac = nullptr;
  std::string job;
  std::vector<std::string> delete_names;
};
extern GblAutoLayer gbl_auto_layer;
