// Flexibility sets: groups of node uses on which one extra load multiplier
// acts. This file holds the store and its builders; the multipliers'
// equations and the flexibility solutions come with the equation system.
#pragma once

constexpr int MAX_FLEX_SETS = 1500;
constexpr int MAX_FLEX_MEMBERS = 4500;

struct Flex {
  int flex_set_count;
  int flex_next_member;
  int flex_exist;
  int flex_set_type[MAX_FLEX_SETS];
  int flex_eqn[MAX_FLEX_SETS][3];
  int flex_dof[MAX_FLEX_SETS][3];
  int flex_first_member[MAX_FLEX_SETS];
  int flex_member_use[MAX_FLEX_MEMBERS];
};
struct FlexChar {
  char flex_set_name[MAX_FLEX_SETS][20];
};
struct FlexReal {
  double flex_load_factor[MAX_FLEX_MEMBERS];
};

extern Flex flex;
extern FlexChar flex_char;
extern FlexReal flex_real;

void fs_init();
void fs_new_flex_set(int& set_out, int type, const char* name, int name_length);
void fs_add_to_flex_set(int set, int node, int element);
void fs_add_to_load_flex_set(int set, int node, int element, double factor);
bool fs_valid_flex_set(int set);
int fs_occurrence_count(int set, int use);

// Flex masters: within a set, the first member at a node; the others at that
// node are its slaves.
struct MasterFlex {
  int flex_master_count;
  int flex_slave_count;
  int flex_master_set[MAX_FLEX_MEMBERS];
  int flex_master_node[MAX_FLEX_MEMBERS];
  int flex_master_use[MAX_FLEX_MEMBERS];
  int flex_slave_use[MAX_FLEX_MEMBERS];
  int flex_slave_master[MAX_FLEX_MEMBERS];
};
extern MasterFlex master_flex;

int fs_get_flex_set_dim(int set);
void fs_master_flex_use();
bool is_flex_use(int use);
int get_master_flex_use(int use);  // 0 when the use is in no set

// Multipliers of the sets in the global system.
bool fixed_traction_code(int kind);  // kinds 4 and 5
void cd_allocate_flex_dofs_eqns();
using FlexCoefficientAdder = void (*)(const int& equation, const int& dof, const double& value);
// cases: 1 + the sum of the set dimensions.
void cd_add_flex_delta_coefficients(int& cases, FlexCoefficientAdder add);
void cd_build_flex_delta_eqns(FlexCoefficientAdder add);

// Queries and loops of the store. A set loop visits 1 .. flex_set_count; a
// member loop visits a set's slots up to the terminating 0.
bool fs_valid_flex_member(int slot);
int fs_get_flex_ids(int set, int* eqns, int* dofs);  // returns the dimension
int fs_flex_exist(int& flag);
struct FlexLoop {
  int next;
};
void fs_init_flex_set_loop(FlexLoop& loop);
bool fs_next_flex_set(FlexLoop& loop, int& set);
// The next set with its equations, dofs and dimension (fs_get_flex_ids).
bool fs_next_flex_set_data(FlexLoop& loop, int& set, int* eqns, int* dofs, int& dimension);
void fs_init_flex_member_loop(FlexLoop& loop, int set);
bool fs_next_flex_member(FlexLoop& loop, int& use);
bool fs_next_flex_member_data(FlexLoop& loop, int& use, int& node, int& element, int& slot);

// Every crack-face node pair (a face or edge node and its mate) becomes a
// set of the type named "crack" holding the uses of both nodes on crack
// elements.
void cd_flex_cracks(int type);

// The sets as node-element pairs, to be made again after the domain was
// finished anew (the element-order reduction empties the store).
struct SavedFlexSets;
SavedFlexSets* fs_save_sets();
void fs_restore_sets(SavedFlexSets* saved);  // frees saved

// Right-hand side of a multiplier equation: factor at (case, its equation).
using FlexRhsAdder = void (*)(const int& rhs_case, const int& equation, const double& value);
void cd_adjust_flex_rhs(int set, int component, int rhs_case, double factor, FlexRhsAdder add);
// " Solving flex set ..." and a unit right-hand side for the multiplier.
void cd_solve_flex(int set, int component, int rhs_case);

// The flexibility run ("-flex", "-compflex"): the load case and every unit
// multiplier solved together and written to the file. The load-set run
// ("-flexload"): the load case and each set's response written to the
// result and stress files. Both return true when everything was solved and
// written; otherwise they write nothing under the given names.
bool cd_factor_and_solve_all_flex(const char* name, int length);
bool cd_factor_and_solve_flexloads(const char* result_name, int result_length,
                                   const char* stress_name, int stress_length);
