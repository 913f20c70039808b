// The flexibility solutions: loops over the sets, the crack sets, the
// multipliers' right-hand sides and the two runs that write the responses.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DM.h"
#include "dense_coffs.h"
#include "domain.h"
#include "errors.h"
#include "f_format.h"
#include "field.h"
#include "field_dump.h"
#include "flex.h"
#include "nodal_quantities.h"
#include "Utl/utl_newfile.h"

// Slots count from 1. A zero entry in flex_member_use is no member, so the member loops stop there
// as well as at the end of the table.
bool fs_valid_flex_member(int slot) {
  return slot >= 1 && slot <= MAX_FLEX_MEMBERS && flex.flex_member_use[slot - 1] != 0;
}

// Copies all three places whatever the set's dimension, so eqns and dofs must each have room for
// three; callers go by the returned dimension. An invalid set is reported, gives 0 and leaves both
// arrays as they were.
int fs_get_flex_ids(int set, int* eqns, int* dofs) {
  if (!fs_valid_flex_set(set)) {
    mark_error_i(" Flex dof/eqn requested for invalid flex set", set);
    return 0;
  }
  for (int c = 0; c < 3; ++c) {
    eqns[c] = flex.flex_eqn[set - 1][c];
    dofs[c] = flex.flex_dof[set - 1][c];
  }
  return fs_get_flex_set_dim(set);
}

int fs_flex_exist(int& flag) { return flag = flex.flex_exist; }

void fs_init_flex_set_loop(FlexLoop& loop) { loop.next = 1; }

// loop.next is the number of the set to hand out next, from 1 to flex_set_count. When the sets run
// out, `set` keeps its last value.
bool fs_next_flex_set(FlexLoop& loop, int& set) {
  if (loop.next > flex.flex_set_count) return false;
  set = loop.next++;
  return true;
}

bool fs_next_flex_set_data(FlexLoop& loop, int& set, int* eqns, int* dofs, int& dimension) {
  if (!fs_next_flex_set(loop, set)) return false;
  dimension = fs_get_flex_ids(set, eqns, dofs);
  return true;
}

// An invalid set starts at slot 0, which fs_valid_flex_member rejects, so its loop ends before the
// first member.
void fs_init_flex_member_loop(FlexLoop& loop, int set) {
  loop.next = fs_valid_flex_set(set) ? flex.flex_first_member[set - 1] : 0;
}

// Leaves loop.next one past the member just given: that member's slot is loop.next - 1.
// fs_save_sets relies on this to find the load factor.
bool fs_next_flex_member(FlexLoop& loop, int& use) {
  if (!fs_valid_flex_member(loop.next)) return false;
  use = flex.flex_member_use[loop.next - 1];
  ++loop.next;
  return true;
}

bool fs_next_flex_member_data(FlexLoop& loop, int& use, int& node, int& element, int& slot) {
  if (!fs_next_flex_member(loop, use)) return false;
  node = field_int1.use_node[use - 1];
  element = field_int1.use_element[use - 1];
  slot = field_int1.use_shape[use - 1];
  return true;
}

namespace {

// Adds the node only through those of its uses whose element has a mate; its other uses stay out
// of the set.
void add_crack_uses(int set, int node) {
  for (int u = field_int1.node_first_use[node - 1]; u <= field_int1.node_last_use[node - 1]; ++u) {
    const int e = field_int1.use_element[u - 1];
    if (field_int2.element_mate[e - 1] != 0) fs_add_to_flex_set(set, node, e);
  }
}

}  // namespace

void cd_flex_cracks(int type) {
  for (int n = 1; n <= field_int1.n_nodes; ++n) {
    const int cls = field_int2.node_class[n - 1], mate = field_int2.node_mate[n - 1];
    // A pair is taken once, from its higher number: with mates 4 and 9, node 4 is skipped (9 >= 4)
    // and node 9 makes the set for both. A node without a mate has mate 0, passes the test and
    // gets a set of its own.
    if ((cls != NODE_FACE && cls != NODE_EDGE) || mate >= n || !node_in_use(n)) continue;
    int set = 0;
    fs_new_flex_set(set, type, "crack", 5);
    // The number stays 0 when no set could be made; the remaining nodes are then not tried.
    if (set == 0) return;
    add_crack_uses(set, n);
    if (mate != 0 && node_in_use(mate)) add_crack_uses(set, mate);
  }
}

// Members are kept by node and element, the form fs_add_to_load_flex_set takes, so restoring does
// not need the old use numbers.
struct SavedFlexSets {
  struct Member {
    int node, element;
    double factor;
  };
  struct Set {
    int type;
    std::string name;
    std::vector<Member> members;
  };
  std::vector<Set> sets;
  int exist = 0;
};

// The caller owns the copy and hands it to fs_restore_sets, which deletes it. The sets themselves
// are only read here.
SavedFlexSets* fs_save_sets() {
  auto* saved = new SavedFlexSets;
  saved->exist = flex.flex_exist;
  FlexLoop sets;
  fs_init_flex_set_loop(sets);
  for (int set = 0; fs_next_flex_set(sets, set);) {
    // The name is a field of 20 characters; giving the length keeps the copy from depending on a
    // terminating zero.
    SavedFlexSets::Set s{flex.flex_set_type[set - 1],
                         std::string(flex_char.flex_set_name[set - 1], 20), {}};
    FlexLoop members;
    fs_init_flex_member_loop(members, set);
    // The factor is stored by slot. For a member in slot 7 the step leaves members.next at 8, and
    // index 8 - 2 = 6 is slot 7 counted from 0.
    for (int use = 0, node = 0, element = 0, slot = 0;
         fs_next_flex_member_data(members, use, node, element, slot);)
      s.members.push_back({node, element, flex_real.flex_load_factor[members.next - 2]});
    saved->sets.push_back(std::move(s));
  }
  return saved;
}

void fs_restore_sets(SavedFlexSets* saved) {
  // The name keeps its 20 characters, trailing blanks included.
  for (const SavedFlexSets::Set& s : saved->sets) {
    // A set that cannot be made again is passed over with its members, and the later ones are
    // still tried.
    int set = 0;
    fs_new_flex_set(set, s.type, s.name.c_str(), static_cast<int>(s.name.size()));
    if (set == 0) continue;
    for (const SavedFlexSets::Member& m : s.members)
      fs_add_to_load_flex_set(set, m.node, m.element, m.factor);
  }
  // The flag is only raised: a saved 0 does not clear one that is set by now.
  if (saved->exist) flex.flex_exist = 1;
  delete saved;
}

// Components count from 1. An invalid set has dimension 0, so the range test returns before the
// unfilled eqns is read.
void cd_adjust_flex_rhs(int set, int component, int rhs_case, double factor, FlexRhsAdder add) {
  int eqns[3], dofs[3];
  const int dim = fs_get_flex_ids(set, eqns, dofs);
  if (component < 1 || component > dim) return;
  add(rhs_case, eqns[component - 1], factor);
}

// Only loads the case, with 1.0 at the equation of the chosen component; the solution comes from a
// later cd_backsub.
void cd_solve_flex(int set, int component, int rhs_case) {
  (ListLine() << " Solving flex set " << set << " axis " << component).print();
  cd_adjust_flex_rhs(set, component, rhs_case, 1.0, gm_add_to_rhs);
}

namespace {

// A result file written under a temporary name beside it and renamed when
// complete, so that a failed run leaves the old file as it was.
class PendingFile {
 public:
  // A failure is printed here and leaves unit() null, which callers must test before writing.
  explicit PendingFile(const std::string& name) {
    std::string why;
    if (!utl_newfile_begin(&file_, name.c_str(), &why))
      std::printf(" Unable to open file %s\n %s\n", name.c_str(), why.c_str());
  }
  ~PendingFile() { utl_newfile_abandon(&file_); }
  FILE* unit() const { return file_.fp; }
  // Closes and renames; false (reported) when a write failed.
  bool keep() {
    if (!file_.fp) return false;
    std::string why;
    if (!utl_newfile_commit(&file_, &why)) {
      std::printf(" %s\n", why.c_str());
      return false;
    }
    return true;
  }

 private:
  UtlNewFile file_;
};

void put(FILE* unit, const std::string& line) { std::fprintf(unit, "%s\n", line.c_str()); }

void fail_solve(int status) {
  std::printf(" No flexibility solution written: the dense solve failed with status %d\n",
              status);
}

// Retrieves a solved case into the domain and averages the crack nodes.
bool retrieve(int rhs_case) {
  const int status = cd_retrieve(rhs_case);
  if (status != 0) {
    fail_solve(status);
    return false;
  }
  cd_average_nodal_u(1);
  return true;
}

}  // namespace

// Loads one case per set component beside the base case 1, solves them all in a single cd_backsub,
// then writes the base solution and the flexibility solutions. The file is begun only after the
// solve has succeeded.
bool cd_factor_and_solve_all_flex(const char* name, int length) {
  int status = cd_factor();
  if (status != 0) {
    fail_solve(status);
    return false;
  }
  int rhs_case = 1;
  FlexLoop sets;
  fs_init_flex_set_loop(sets);
  // Cases are numbered in loop order after the base case: sets of dimension 1 and 3 take case 2
  // and cases 3 to 5.
  for (int set = 0; fs_next_flex_set(sets, set);)
    for (int c = 1; c <= fs_get_flex_set_dim(set); ++c) cd_solve_flex(set, c, ++rhs_case);
  status = cd_backsub();
  if (status != 0) {
    fail_solve(status);
    return false;
  }
  PendingFile file(std::string(name, static_cast<size_t>(length)));
  FILE* unit = file.unit();
  if (!unit) return false;
  put(unit, "BEGIN BASE_SOLUTION");
  if (cd_retrieve(1) != 0) return false;
  cd_dump_dof_range();
  cd_average_nodal_u(1);
  cd_dump_solution(unit);
  put(unit, "END BASE_SOLUTION");
  put(unit, "BEGIN FLEX_MATRIX");
  // The count starts over and must follow the same order of sets and components as the loading
  // loop, or solutions would be written under the wrong set.
  rhs_case = 1;
  fs_init_flex_set_loop(sets);
  int eqns[3], dofs[3];
  for (int set = 0, dim = 0; fs_next_flex_set_data(sets, set, eqns, dofs, dim);) {
    const std::string set_name = fmt_a_right(std::string(flex_char.flex_set_name[set - 1], 20), 40);
    for (int c = 1; c <= dim; ++c) {
      if (!retrieve(++rhs_case)) return false;
      put(unit, "BEGIN FLEX_SOLUTION ");
      if (dim == 1) {
        put(unit, "cd_named_flex_set");
        put(unit, set_name);
      } else {
        put(unit, "cd_named_component_flex_set");
        put(unit, set_name);
        put(unit, fmt_i(c, 5));
      }
      FlexLoop members;
      fs_init_flex_member_loop(members, set);
      for (int use = 0, node = 0, element = 0, slot = 0;
           fs_next_flex_member_data(members, use, node, element, slot);)
        put(unit, "  " + fmt_i(node, 5) + fmt_i(element, 5));
      // A pair of zeros closes the member list; node numbers start at 1, so it cannot be taken for
      // a member.
      put(unit, "  " + fmt_i(0, 5) + fmt_i(0, 5));
      cd_dump_solution(unit);
      put(unit, "END FLEX_SOLUTION");
    }
  }
  put(unit, "END FLEX_MATRIX");
  // Every earlier return skips this call, and the destructor then drops the unfinished file.
  return file.keep();
}

// Solves the sets one after another in case 1, with the factors made once at the start, and writes
// displacements and stresses in parallel to two files. Both files must open before anything is
// factored.
bool cd_factor_and_solve_flexloads(const char* result_name, int result_length,
                                   const char* stress_name, int stress_length) {
  // Only the first component of a set is solved: a set of three
  // multipliers gives the response to its first one.
  FlexLoop sets;
  PendingFile result(std::string(result_name, static_cast<size_t>(result_length)));
  PendingFile stress(std::string(stress_name, static_cast<size_t>(stress_length)));
  if (!result.unit() || !stress.unit()) return false;
  out_line("cd_factor_and_solve_flexloads...............");
  int status = cd_factor();
  if (status == 0) status = cd_backsub();
  if (status != 0) {
    fail_solve(status);
    return false;
  }
  if (cd_retrieve(1) != 0) return false;
  cd_dump_dof_range();
  cd_average_nodal_u(1);
  put(result.unit(), "BEGIN BASE_SOLUTION");
  cd_dump_solution(result.unit());
  cd_dump_nodal_stress(stress.unit());
  put(result.unit(), "END BASE_SOLUTION");
  fs_init_flex_set_loop(sets);
  for (int set = 0; fs_next_flex_set(sets, set);) {
    // Case 1 is used again for each set, so it is cleared first; otherwise the unit load would be
    // added to what the case held before.
    gm_clear_rhs(1);
    cd_solve_flex(set, 1, 1);
    status = cd_backsub();
    if (status != 0) {
      fail_solve(status);
      return false;
    }
    if (!retrieve(1)) return false;
    const std::string begin = "BEGIN FLEX_SOLUTION " + fmt_i(set, 5);
    const std::string end = "END FLEX_SOLUTION" + fmt_i(set, 5);
    put(result.unit(), begin);
    cd_dump_solution(result.unit());
    put(result.unit(), end);
    put(stress.unit(), begin);
    cd_dump_nodal_stress(stress.unit());
    put(stress.unit(), end);
  }
  // The stress file is put in place only after the result file has been.
  return result.keep() && stress.keep();
}
