#pragma once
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

// The growth-settings dialog on rec: 1 accepted (the record holds the new
// values), 0 cancelled (the record unchanged).
int DgbBlockingAutoProp(DgbAutoProp* rec);
// The answer of the next growth-settings dialog (once per setting): cancel
// (accept 0), accept as shown (answer null) or accept with the answer's
// values. Without a set answer the dialog accepts the record as shown.
void DgbSetAutoPropAnswer(int accept, const DgbAutoProp* answer);
// How many growth-settings dialogs were shown.
int DgbAutoPropCount();
