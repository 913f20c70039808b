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
