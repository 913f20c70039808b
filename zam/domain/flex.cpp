/*
 * Keeps each flexibility set as a run of node uses in one shared slot array, closed by a 0.
 * fs_init must come first, fs_new_flex_set opens a run, and both add functions go through
 * add_member, which extends the newest run.
 */
#include "flex.h"

#include <string>

#include "domain.h"
#include "errors.h"
#include "f_format.h"

Flex flex;
FlexChar flex_char;
FlexReal flex_real;

void fs_init() {
  flex.flex_exist = 0;
  flex.flex_set_count = 0;
  // flex_next_member rests on the closing 0 of the newest run. The first set starts at slot 2;
  // with two members it fills slots 2 and 3, slot 4 holds the 0, and the next set starts at slot
  // 5.
  flex.flex_next_member = 1;
  flex.flex_member_use[0] = 0;
}

void fs_new_flex_set(int& set_out, int type, const char* name, int name_length) {
  set_out = 0;
  bool type_ok = type == 1 || type == 2;
  if (!type_ok) mark_error_s(" Incorrect flex set type.");
  if (!type_ok || flex.flex_set_count >= MAX_FLEX_SETS ||
      flex.flex_next_member >= MAX_FLEX_MEMBERS) {
    mark_error_s(" Cannot create requested flex set.");
    return;
  }
  int set = ++flex.flex_set_count;
  set_out = set;
  std::string padded = fmt_a(std::string(name, name_length < 0 ? 0 : name_length), 20);
  // The stored name is blank-padded to 20 characters without a terminating null, so readers must
  // give the length.
  for (int k = 0; k < 20; ++k) flex_char.flex_set_name[set - 1][k] = padded[k];
  for (int c = 0; c < 3; ++c) flex.flex_eqn[set - 1][c] = flex.flex_dof[set - 1][c] = 0;
  flex.flex_set_type[set - 1] = type;
  int slot = ++flex.flex_next_member;
  flex.flex_member_use[slot - 1] = 0;
  flex.flex_first_member[set - 1] = slot;
}

bool fs_valid_flex_set(int set) { return set > 0 && set <= flex.flex_set_count; }

int fs_occurrence_count(int set, int use) {
  if (!fs_valid_flex_set(set)) return 0;
  int count = 0;
  for (int slot = flex.flex_first_member[set - 1];
       slot <= MAX_FLEX_MEMBERS && flex.flex_member_use[slot - 1] != 0; ++slot)
    if (flex.flex_member_use[slot - 1] == use) ++count;
  return count;
}

namespace {

void add_member(int set, int node, int element, double factor) {
  flex.flex_exist = 1;
  if (!fs_valid_flex_set(set)) {
    mark_error_i(" Too many flex sets ", flex.flex_set_count);
    return;
  }
  // The member and its closing 0 must both fit: the last member accepted takes slot 4499 and the 0
  // slot 4500.
  if (flex.flex_next_member > MAX_FLEX_MEMBERS - 1) {
    mark_error_i(" Too many flex members ", flex.flex_next_member);
    return;
  }
  // A new member lands at the end of the newest run, so it cannot join an older set.
  if (set != flex.flex_set_count) {
    mark_error_i(" Can only add to the last flex set ", flex.flex_set_count);
    return;
  }
  int use = 0;
  cd_find_use(node, element, use);
  if (use == 0) {
    mark_error_s(" flex set (Node,element) pair invalid ");
    continue_error_i("  Node ", node);
    continue_error_i("  Element ", element);
    return;
  }
  if (fs_occurrence_count(set, use) > 0) {
    mark_error_s(" Flex set already contains node-element pair");
    out_line(std::string(flex_char.flex_set_name[set - 1], 20));
    continue_error_i("    Node ", node);
    continue_error_i("    element ", element);
    return;
  }
  int slot = flex.flex_next_member;
  flex.flex_member_use[slot - 1] = use;
  flex_real.flex_load_factor[slot - 1] = factor;
  flex.flex_member_use[slot] = 0;
  ++flex.flex_next_member;
}

}  // namespace

void fs_add_to_flex_set(int set, int node, int element) {
  // The coefficient code negates the factor, so -1 gives a plain member weight +1.
  add_member(set, node, element, -1.0);
}

void fs_add_to_load_flex_set(int set, int node, int element, double factor) {
  add_member(set, node, element, factor);
}
