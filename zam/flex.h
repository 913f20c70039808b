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
