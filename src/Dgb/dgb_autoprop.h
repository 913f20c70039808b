#pragma once
#include <vector>

// The growth-control record of the automatic crack-growth loops, shared by
// the growth-settings dialog, the loops and the crack objects.
//
// The record owns its two per-step lists: copying a record copies the
// lists, and replacing or destroying it frees them. A list may hold more
// entries than its count says (the loops complete it to the number of
// steps); the allocated length is kept in max_ext_size / num_elems_size.

typedef struct _DgbAutoProp {
  int num_steps = 1;      // last step: the loops run while the counter is below it
  int cur_step = 1;       // step to start from; the loops write the reached step back
  int tot_steps = 1;      // total number of steps
  int sif_opt = 0;        // point option of the factor computation
  int num_geom_pts = 24;  // points along a front at which factors are computed
  int plot = 0;
  int plot_smooth = 0;
  int dir_model = 0;      // growth-direction model code
  float power = 1.0f;     // exponent of the power-law extension
  int max_ext_opt = 0;    // 0 constant, 1 linear, 2 user defined
  int n_max_values = 1;   // given entries of max_ext_values
  float* max_ext_values = nullptr;  // per-step maximum extension
  float max_slope = 0.0f;
  int poly_type = 0;
  int poly_order = 4;
  int save_info = 0;      // 1: per-front result files after each step
  float transition = 1.0f;
  int num_elem_opt = 0;   // 0 default, 1 constant, 2 linear, 3 user defined
  int n_elem_values = 1;  // given entries of num_elems
  int* num_elems = nullptr;  // per-step number of crack-front elements
  float elem_slope = 0.0f;
  float min_extension = 0.0f;
  int vol_mesh = 1;
  int surf_mesh_size = 0;
  int edge_division = 0;  // 1: keep the front edge division when a crack grows
  float surf_trans = 1.3f;
  float surf_bdry = 0.8f;
  float vol_mesh_trans = 0.45f;
  int end_sifs_option = 1;

  // Allocated lengths of the two lists.
  int max_ext_size = 0;
  int num_elems_size = 0;

  // The defaults, with the one-entry lists {0.01} and {10}.
  _DgbAutoProp();
  ~_DgbAutoProp();
  _DgbAutoProp(const _DgbAutoProp& o);
  _DgbAutoProp(_DgbAutoProp&& o) noexcept;
  _DgbAutoProp& operator=(const _DgbAutoProp& o);
  _DgbAutoProp& operator=(_DgbAutoProp&& o) noexcept;
} DgbAutoProp;

void DgbAutoPropSwap(DgbAutoProp* a, DgbAutoProp* b);
// Makes the list exactly n entries from values (n >= 0; values may be null
// for zeros) and sets its count to n.
void DgbAutoPropSetMaxExt(DgbAutoProp* p, int n, const float* values);
void DgbAutoPropSetNumElems(DgbAutoProp* p, int n, const int* values);
// Enlarges a list to at least size entries, keeping the entries it has and
// filling new ones with 0; the count field is left as it is.
void DgbAutoPropReserveMaxExt(DgbAutoProp* p, int size);
void DgbAutoPropReserveNumElems(DgbAutoProp* p, int size);

// The growth-settings dialog on rec (answered like every dialog,
// dgb_hook.h): 1 accepted (the record holds the new values, its lists
// exactly their counts), 0 cancelled or in a batch run (the record
// unchanged). tot_steps and the six surface and volume meshing fields are
// never handed back. Items: 2 number of steps, 4 current step (an empty
// field accepts as 0 steps and step 1, one that does not parse keeps the
// value). Buttons: "SIF's", "Propagation", "Remeshing", "Import",
// "Export", "Accept", "Cancel"; the first three open the sub-dialogs
// below on the dialog's working copy, which reaches rec only on Accept.
int DgbBlockingAutoProp(DgbAutoProp* rec);
// How many growth-settings dialogs were shown.
int DgbAutoPropCount();

// The propagation options. Items: 1 direction model, 4 exponent, 5 how the
// maximum extension is given (0 constant, 1 linear, 2 a table; selecting
// one opens its value dialog), 6 save crack info (bit 0), 7 polynomial
// type, 9 polynomial order, 11 minimum extension. The maximum-extension
// list and its slope are those of the growth dialog's working copy.
typedef struct _DgbPropOpt {
  int dir_model;
  float power;
  int max_ext_opt;
  int poly_type;
  int poly_order;
  int save_info;
  float min_extension;
} DgbPropOpt;
int DgbBlockingPropOptions(DgbPropOpt* rec);

// The crack-surface remeshing options. Items: 2 how the number of front
// elements is given (0 default, 1 constant, 2 linear, 3 a table; 1 to 3
// open their value dialogs), 5 mesh transition. The element-count list and
// its slope are those of the working copy.
typedef struct _DgbRemeshOpt {
  float transition;
  int num_elem_opt;
} DgbRemeshOpt;
int DgbBlockingRemesh(DgbRemeshOpt* rec);

// The value dialogs of the lists: item 1 the constant or initial value,
// item 3 the slope.
typedef struct _DgbConstantFloat {
  float constant;
} DgbConstantFloat;
typedef struct _DgbConstantInt {
  int constant;
} DgbConstantInt;
typedef struct _DgbLinearFloat {
  float initial, slope;
} DgbLinearFloat;
typedef struct _DgbLinearInt {
  int initial, slope;
} DgbLinearInt;
int DgbBlockingConstantFloat(DgbConstantFloat* rec);
int DgbBlockingLinearFloat(DgbLinearFloat* rec);
int DgbBlockingConstantInt(DgbConstantInt* rec);
int DgbBlockingLinearInt(DgbLinearInt* rec);

// A table of values, one a row in column 1 of the sheet (item 0): n + 5
// rows, n + 1 of them shown (5 above 10 values). Accept collects the
// non-empty cells in row order (a cell that does not parse gives 0), so
// blank rows are skipped and an empty sheet gives an empty list.
int DgbBlockingUserDefFloat(std::vector<float>* values);
int DgbBlockingUserDefInt(std::vector<int>* values);
