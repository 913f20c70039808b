/*
 * Supplies a filled growth-control record and a check that another one equals it. The two
 * variable-length lists are copied into vectors first, so that one comparison covers both their
 * length and their values. A field added to the record needs a line in both sample and expect_same
 * to be covered.
 */
#pragma once
// A growth-control record unlike the defaults in every field the growth
// file holds, and the field-by-field comparison of two records (tot_steps
// left out: the batch reader sets it).
#include <gtest/gtest.h>

#include <vector>

#include "Dgb/dgb_autoprop.h"

namespace kt {

// Reads n_max_values entries from the pointer, so the count must match the storage behind it.
inline std::vector<float> ext_of(const DgbAutoProp& p) {
  return std::vector<float>(p.max_ext_values, p.max_ext_values + p.n_max_values);
}
inline std::vector<int> elems_of(const DgbAutoProp& p) {
  return std::vector<int>(p.num_elems, p.num_elems + p.n_elem_values);
}

inline DgbAutoProp sample() {
  DgbAutoProp p;
  p.cur_step = 2;
  p.num_steps = 7;
  p.sif_opt = 1;
  p.num_geom_pts = 30;
  p.plot = 1;
  p.plot_smooth = 1;
  p.dir_model = 3;
  p.power = 2.5f;
  p.max_ext_opt = 2;
  const float ext[] = {0.02f, 0.03f, 0.05f};
  // The lists go in through their setters with an explicit count, which must equal the length of
  // the local array: 3 here, 2 for the element numbers.
  DgbAutoPropSetMaxExt(&p, 3, ext);
  p.max_slope = 0.125f;
  p.poly_type = 1;
  p.poly_order = 3;
  p.save_info = 1;
  p.num_elem_opt = 3;
  const int elems[] = {12, 14};
  DgbAutoPropSetNumElems(&p, 2, elems);
  p.elem_slope = 1.5f;
  p.transition = 1.25f;
  p.min_extension = 0.001f;
  p.vol_mesh = 0;
  p.surf_mesh_size = 2;
  p.edge_division = 1;
  p.surf_trans = 1.5f;
  p.surf_bdry = 0.75f;
  p.vol_mesh_trans = 0.5f;
  p.end_sifs_option = 2;
  return p;
}

// Uses EXPECT rather than ASSERT, so one run names each field that differs instead of stopping at
// the first.
inline void expect_same(const DgbAutoProp& a, const DgbAutoProp& b) {
  EXPECT_EQ(a.cur_step, b.cur_step);
  EXPECT_EQ(a.num_steps, b.num_steps);
  EXPECT_EQ(a.sif_opt, b.sif_opt);
  EXPECT_EQ(a.num_geom_pts, b.num_geom_pts);
  EXPECT_EQ(a.plot, b.plot);
  EXPECT_EQ(a.plot_smooth, b.plot_smooth);
  EXPECT_EQ(a.dir_model, b.dir_model);
  EXPECT_FLOAT_EQ(a.power, b.power);
  EXPECT_EQ(a.max_ext_opt, b.max_ext_opt);
  // Vectors compare their floats exactly, whereas EXPECT_FLOAT_EQ on the single fields allows a
  // few units in the last place; an extension of 0.02f must come back as the very same float.
  EXPECT_EQ(ext_of(a), ext_of(b));
  EXPECT_FLOAT_EQ(a.max_slope, b.max_slope);
  EXPECT_EQ(a.poly_type, b.poly_type);
  EXPECT_EQ(a.poly_order, b.poly_order);
  EXPECT_EQ(a.save_info, b.save_info);
  EXPECT_EQ(a.num_elem_opt, b.num_elem_opt);
  EXPECT_EQ(elems_of(a), elems_of(b));
  EXPECT_FLOAT_EQ(a.elem_slope, b.elem_slope);
  EXPECT_FLOAT_EQ(a.transition, b.transition);
  EXPECT_FLOAT_EQ(a.min_extension, b.min_extension);
  EXPECT_EQ(a.vol_mesh, b.vol_mesh);
  EXPECT_EQ(a.surf_mesh_size, b.surf_mesh_size);
  EXPECT_EQ(a.edge_division, b.edge_division);
  EXPECT_FLOAT_EQ(a.surf_trans, b.surf_trans);
  EXPECT_FLOAT_EQ(a.surf_bdry, b.surf_bdry);
  EXPECT_FLOAT_EQ(a.vol_mesh_trans, b.vol_mesh_trans);
  EXPECT_EQ(a.end_sifs_option, b.end_sifs_option);
}

}  // namespace kt
