/*
 * Ties the flexibility sets to the global system. Each set gets one or three multipliers,
 * cd_allocate_flex_dofs_eqns numbers their unknowns and equations, and the two coefficient
 * functions then use those numbers, so allocation must come first. Separately, fs_master_flex_use
 * builds the master and slave lists that the use queries search.
 */
#include "DM.h"
#include "domain.h"
#include "element.h"
#include "errors.h"
#include "flex.h"

MasterFlex master_flex;

namespace {

// The members of a set in list order.
template <typename F>
void for_members(int set, F f) {
  for (int slot = flex.flex_first_member[set - 1];
       slot >= 1 && slot <= MAX_FLEX_MEMBERS && flex.flex_member_use[slot - 1] != 0; ++slot)
    f(slot, flex.flex_member_use[slot - 1]);
}

}  // namespace

int fs_get_flex_set_dim(int set) {
  if (!fs_valid_flex_set(set)) return 0;
  switch (flex.flex_set_type[set - 1]) {
    case 1: return 1;
    // Three multipliers, one for each coordinate direction; type 1 has a single one acting along
    // the element normal.
    case 2: return 3;
    default: return 0;
  }
}

// Rebuilds both lists from the start, so it must run again after the sets change. The search
// matches set and node together, so a node in two sets has a master in each.
void fs_master_flex_use() {
  MasterFlex& m = master_flex;
  m.flex_master_count = m.flex_slave_count = 0;
  for (int set = 1; set <= flex.flex_set_count; ++set)
    for_members(set, [&](int, int use) {
      const int node = field_int1.use_node[use - 1];
      for (int i = 0; i < m.flex_master_count; ++i)
        if (m.flex_master_set[i] == set && m.flex_master_node[i] == node) {
          m.flex_slave_use[m.flex_slave_count] = use;
          m.flex_slave_master[m.flex_slave_count++] = m.flex_master_use[i];
          return;
        }
      m.flex_master_set[m.flex_master_count] = set;
      m.flex_master_node[m.flex_master_count] = node;
      m.flex_master_use[m.flex_master_count++] = use;
    });
}

// Masters are searched first: a use that is master in one set and slave in another returns itself.
int get_master_flex_use(int use) {
  const MasterFlex& m = master_flex;
  for (int i = 0; i < m.flex_master_count; ++i)
    if (m.flex_master_use[i] == use) return use;
  for (int i = 0; i < m.flex_slave_count; ++i)
    if (m.flex_slave_use[i] == use) return m.flex_slave_master[i];
  return 0;
}

bool is_flex_use(int use) { return get_master_flex_use(use) != 0; }

bool fixed_traction_code(int kind) { return kind == 4 || kind == 5; }

void cd_allocate_flex_dofs_eqns() {
  for (int set = 1; set <= flex.flex_set_count; ++set)
    for (int c = 0; c < fs_get_flex_set_dim(set); ++c) {
      gm_get_dof(flex.flex_dof[set - 1][c]);
      gm_get_eqn(flex.flex_eqn[set - 1][c]);
    }
}

void cd_add_flex_delta_coefficients(int& cases, FlexCoefficientAdder add) {
  // A type 1 and a type 2 set together give 1 + 1 + 3 = 5 cases.
  cases = 1;
  for (int set = 1; set <= flex.flex_set_count; ++set) {
    const int dim = fs_get_flex_set_dim(set);
    cases += dim;
    if (dim == 0) continue;
    for_members(set, [&](int slot, int use) {
      // Only a use that is its own sector master contributes.
      if (field_int2.use_sector_master[use - 1] != use) return;
      const int side = field_int2.use_bc_side[use - 1];
      if (side < 1 || side > 2) return;
      const int e = field_int1.use_element[use - 1], k = field_int1.use_shape[use - 1];
      const double f = -flex_real.flex_load_factor[slot - 1];
      double uv[2], xyz[3], n[3], jacobian = 0.0;
      // The position and normal below are those of the current element, so it must be chosen
      // first; it stays chosen afterwards.
      cd_choose_element(e);
      ce_uv_of_node(k, uv);
      ce_uv_to_cartesian(uv, xyz, n, jacobian);
      for (int i = 0; i < 3; ++i) {
        if (!fixed_traction_code(field_int1.bc_kind[e - 1][k - 1][i])) continue;
        const int row = field_int1.element_eqn[e - 1][k - 1][side - 1][i];
        // With factor -1 and normal (0.6, 0, -0.8), f is 1. Type 1 puts 0.6, 0 and -0.8 in its one
        // column; type 2 puts 1, 1 and -1 in three columns, a zero component counting as positive.
        if (dim == 1)
          add(row, flex.flex_dof[set - 1][0], f * n[i]);
        else
          add(row, flex.flex_dof[set - 1][i], f * n[i] >= 0.0 ? 1.0 : -1.0);
      }
    });
  }
}

void cd_build_flex_delta_eqns(FlexCoefficientAdder add) {
  // A single 1 on its own unknown makes each multiplier equal to the right-hand side of its
  // equation.
  for (int set = 1; set <= flex.flex_set_count; ++set)
    for (int c = 0; c < fs_get_flex_set_dim(set); ++c)
      add(flex.flex_eqn[set - 1][c], flex.flex_dof[set - 1][c], 1.0);
}
