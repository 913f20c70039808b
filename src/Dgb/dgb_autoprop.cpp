// The growth-control record: its defaults and the ownership of its lists.
#include "Dgb/dgb_autoprop.h"

#include <algorithm>
#include <utility>

namespace {

// Copies size entries into a new array that the caller owns. A size of 0 or less gives null, so an
// empty list has no allocation. The new array starts zeroed, so a null from gives zeros.
template <typename T>
T* copy_list(const T* from, int size) {
  if (size <= 0) return nullptr;
  T* to = new T[size]();
  if (from) std::copy(from, from + size, to);
  return to;
}

// Grows the allocation only; it never shrinks, and a want at or below *size changes nothing. The
// list {0.01} with want 3 becomes {0.01, 0, 0} with size 3, while the count stays 1.
template <typename T>
void reserve_list(T** list, int* size, int want) {
  if (want <= *size) return;
  T* grown = new T[want]();
  if (*list) std::copy(*list, *list + *size, grown);
  delete[] *list;
  *list = grown;
  *size = want;
}

// Replaces the list and keeps pointer, allocated length and count in step. A negative n is taken
// as 0, which leaves a null list with size and count 0.
template <typename T>
void set_list(T** list, int* size, int* count, int n, const T* values) {
  if (n < 0) n = 0;
  T* fresh = copy_list(values, n);
  if (!values)
    for (int i = 0; i < n; ++i) fresh[i] = T();
  // The old array goes only after the copy is made, so values may point into the list being
  // replaced.
  delete[] *list;
  *list = fresh;
  *size = n;
  *count = n;
}

}  // namespace

// The member defaults have already made both lists null, so the setters have nothing old to free.
_DgbAutoProp::_DgbAutoProp() {
  const float ext = 0.01f;
  const int elems = 10;
  DgbAutoPropSetMaxExt(this, 1, &ext);
  DgbAutoPropSetNumElems(this, 1, &elems);
}

_DgbAutoProp::~_DgbAutoProp() {
  delete[] max_ext_values;
  delete[] num_elems;
}

// A copied or moved-to record starts without lists (the member defaults).
_DgbAutoProp::_DgbAutoProp(const _DgbAutoProp& o) { *this = o; }

// Leaves o with the member defaults: null lists and sizes of 0, though both counts read 1.
_DgbAutoProp::_DgbAutoProp(_DgbAutoProp&& o) noexcept { DgbAutoPropSwap(this, &o); }

_DgbAutoProp& _DgbAutoProp::operator=(const _DgbAutoProp& o) {
  // Without this test a self-assignment would move the lists into tmp and then copy from null.
  if (this == &o) return *this;
  _DgbAutoProp tmp(std::move(*this));  // frees the old lists on return
  // The whole allocated length is copied, not just the counted entries, so reserved room survives
  // a copy.
  float* ext = copy_list(o.max_ext_values, o.max_ext_size);
  int* elems = copy_list(o.num_elems, o.num_elems_size);
  num_steps = o.num_steps;
  cur_step = o.cur_step;
  tot_steps = o.tot_steps;
  sif_opt = o.sif_opt;
  num_geom_pts = o.num_geom_pts;
  plot = o.plot;
  plot_smooth = o.plot_smooth;
  dir_model = o.dir_model;
  power = o.power;
  max_ext_opt = o.max_ext_opt;
  n_max_values = o.n_max_values;
  max_ext_values = ext;
  max_slope = o.max_slope;
  poly_type = o.poly_type;
  poly_order = o.poly_order;
  save_info = o.save_info;
  transition = o.transition;
  num_elem_opt = o.num_elem_opt;
  n_elem_values = o.n_elem_values;
  num_elems = elems;
  elem_slope = o.elem_slope;
  min_extension = o.min_extension;
  vol_mesh = o.vol_mesh;
  surf_mesh_size = o.surf_mesh_size;
  edge_division = o.edge_division;
  surf_trans = o.surf_trans;
  surf_bdry = o.surf_bdry;
  vol_mesh_trans = o.vol_mesh_trans;
  end_sifs_option = o.end_sifs_option;
  // A size above 0 must go with a real array, so a missing list records 0.
  max_ext_size = ext ? o.max_ext_size : 0;
  num_elems_size = elems ? o.num_elems_size : 0;
  return *this;
}

// The old lists pass to o and are freed when o is destroyed or given new ones.
_DgbAutoProp& _DgbAutoProp::operator=(_DgbAutoProp&& o) noexcept {
  if (this != &o) DgbAutoPropSwap(this, &o);
  return *this;
}

// Swaps every field, with each list pointer moving together with its size and count. Both move
// operations rely on this, so a new field must be added here and in the copy assignment.
void DgbAutoPropSwap(DgbAutoProp* a, DgbAutoProp* b) {
  using std::swap;
  swap(a->num_steps, b->num_steps);
  swap(a->cur_step, b->cur_step);
  swap(a->tot_steps, b->tot_steps);
  swap(a->sif_opt, b->sif_opt);
  swap(a->num_geom_pts, b->num_geom_pts);
  swap(a->plot, b->plot);
  swap(a->plot_smooth, b->plot_smooth);
  swap(a->dir_model, b->dir_model);
  swap(a->power, b->power);
  swap(a->max_ext_opt, b->max_ext_opt);
  swap(a->n_max_values, b->n_max_values);
  swap(a->max_ext_values, b->max_ext_values);
  swap(a->max_slope, b->max_slope);
  swap(a->poly_type, b->poly_type);
  swap(a->poly_order, b->poly_order);
  swap(a->save_info, b->save_info);
  swap(a->transition, b->transition);
  swap(a->num_elem_opt, b->num_elem_opt);
  swap(a->n_elem_values, b->n_elem_values);
  swap(a->num_elems, b->num_elems);
  swap(a->elem_slope, b->elem_slope);
  swap(a->min_extension, b->min_extension);
  swap(a->vol_mesh, b->vol_mesh);
  swap(a->surf_mesh_size, b->surf_mesh_size);
  swap(a->edge_division, b->edge_division);
  swap(a->surf_trans, b->surf_trans);
  swap(a->surf_bdry, b->surf_bdry);
  swap(a->vol_mesh_trans, b->vol_mesh_trans);
  swap(a->end_sifs_option, b->end_sifs_option);
  swap(a->max_ext_size, b->max_ext_size);
  swap(a->num_elems_size, b->num_elems_size);
}

void DgbAutoPropSetMaxExt(DgbAutoProp* p, int n, const float* values) {
  set_list(&p->max_ext_values, &p->max_ext_size, &p->n_max_values, n, values);
}

void DgbAutoPropSetNumElems(DgbAutoProp* p, int n, const int* values) {
  set_list(&p->num_elems, &p->num_elems_size, &p->n_elem_values, n, values);
}

void DgbAutoPropReserveMaxExt(DgbAutoProp* p, int size) {
  reserve_list(&p->max_ext_values, &p->max_ext_size, size);
}

void DgbAutoPropReserveNumElems(DgbAutoProp* p, int size) {
  reserve_list(&p->num_elems, &p->num_elems_size, size);
}
