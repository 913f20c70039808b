#include "domain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "algebra.h"
#include "element.h"
#include "errors.h"
#include "f_format.h"
#include "flex.h"
#include "material_param.h"
#include "point_set.h"
#include "tol.h"

namespace {

FieldInt1& fi = field_int1;
FieldInt2& f2 = field_int2;
FieldReal& fr = field_real;

int& node_of(int element, int slot) { return fi.element_nodes[element - 1][slot - 1]; }
const double* xyz_of(int node) { return fr.node_xyz[node - 1]; }

// Whether each node number was given a position since the domain was
// cleared: numbers may have gaps, and an element may name one of them.
bool node_defined[MAX_NODES];

// The state of the last cd_finish_domain: whether no node or element was
// defined since, and how many element slots it found naming no defined node.
bool finished_current = false;
int finish_bad_slots = 0;

bool defined_node(int node) { return node >= 1 && node <= fi.n_nodes && node_defined[node - 1]; }

// Counts the error of an element slot naming a node number that was never
// defined (a gap in the numbering).
void undefined_node_error(int element, int node, const char* routine) {
  mark_error_s(std::string(routine) + ", element " + std::to_string(element) +
               " names node " + std::to_string(node) + ", which is not defined");
}

}  // namespace

namespace {

// The highest use number the domain has had since it was last emptied (a
// re-finished domain may have fewer uses than before).
int uses_high_water = 0;

// Zeroes the first `rows` rows of an array indexed by node, element or use
// number; the rows above were never written since the last clear.
template <class T, std::size_t N>
void zero_rows(T (&array)[N], int rows) {
  std::size_t n = std::min(static_cast<std::size_t>(std::max(rows, 0)), N);
  std::memset(array, 0, n * sizeof array[0]);
}

}  // namespace

void cd_clear_domain(int number) {
  // Only the rows up to the highest numbers in use can hold anything: the
  // arrays are large, a run may clear them more than once.
  const int nodes = fi.n_nodes, elements = fi.n_elements;
  const int uses = std::max(fi.n_uses, uses_high_water);
  fi.n_nodes = fi.n_elements = fi.n_uses = 0;
  uses_high_water = 0;
  fr.max_abs_coord = 0.0;
  current_domain.domain_id = number;
  zero_rows(node_defined, nodes);
  finished_current = false;
  zero_rows(fi.element_type, elements);
  zero_rows(fi.element_node_count, elements);
  zero_rows(fi.element_nodes, elements);
  zero_rows(fi.node_first_use, nodes);
  zero_rows(fi.node_last_use, nodes);
  zero_rows(fi.use_element, uses);
  zero_rows(fi.use_shape, uses);
  zero_rows(fi.element_active, elements);
  zero_rows(fi.u_dof, elements);
  zero_rows(fi.p_dof, elements);
  zero_rows(fi.bc_kind, elements);
  zero_rows(fr.bc_value, elements);
  zero_rows(f2.element_regions, elements);
  zero_rows(fi.element_eqn, elements);
  zero_rows(f2.colloc_eqn, elements);
  zero_rows(fr.node_xyz, nodes);
  zero_rows(field_laplace_real.use_phi, elements);
  zero_rows(field_laplace_real.use_flux, elements);
  cd_define_1d_integration(4);
}

void cd_define_node(int node, const double* xyz) {
  if (!int_range_ok(node, 1, MAX_NODES, "node", "cd_define_node")) return;
  // "nan" and "inf" read as numbers; such a point has no place in the mesh
  // and would upset every coincidence test
  if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) {
    mark_error_i(" cd_define_node, coordinate not a finite number, node", node);
    return;
  }
  fi.n_nodes = std::max(fi.n_nodes, node);
  node_defined[node - 1] = true;
  finished_current = false;
  v3_copy(xyz, fr.node_xyz[node - 1]);
  v3_update_abs_range(xyz, fr.max_abs_coord);
}

void cd_define_element(int element, int count, const int* nodes) {
  if (!int_range_ok(element, 1, MAX_ELEMENTS, "element", "cd_define_element")) return;
  if (!int_range_ok(count, 1, MAX_SLOTS, "number of nodes", "cd_define_element")) return;
  fi.n_elements = std::max(fi.n_elements, element);
  finished_current = false;
  fi.element_node_count[element - 1] = count;
  fi.element_type[element - 1] = count * 10;
  for (int s = 1; s <= count; ++s) node_of(element, s) = nodes[s - 1];
}

void cd_element_regions(int element, int region1, int region2) {
  if (!element_in_use(element)) {
    mark_error_i(" cd_element_regions, undefined element", element);
    return;
  }
  // region numbers index the region table: 0 (exterior) to 40
  if (!int_range_ok(region1, 0, MAX_REGIONS, "region", "cd_element_regions")) return;
  if (!int_range_ok(region2, 0, MAX_REGIONS, "region", "cd_element_regions")) return;
  f2.element_regions[element - 1][0] = region1;
  f2.element_regions[element - 1][1] = region2;
}

void cd_simple_bc(int element, int slot, int axis, int kind, double value) {
  if (!int_range_ok(element, 1, fi.n_elements, "element", "cd_simple_bc")) return;
  if (!int_range_ok(slot, 1, MAX_SLOTS, "shape", "cd_simple_bc")) return;
  if (!int_range_ok(axis, 1, 3, "axis", "cd_simple_bc")) return;
  fi.bc_kind[element - 1][slot - 1][axis - 1] = kind;
  fr.bc_value[element - 1][slot - 1][axis - 1] = value;
}

void cd_xyz_bc(int element, int slot, const int* kinds, const double* values) {
  for (int axis = 1; axis <= 3; ++axis)
    cd_simple_bc(element, slot, axis, kinds[axis - 1], values[axis - 1]);
}

void cd_finish_domain(int& errors) {
  double tol = 0.0;
  cd_setup_geometric_tol(fr.max_abs_coord, tol);
  fr.domain_tol = tol;

  // count the uses of every node
  for (int n = 1; n <= fi.n_nodes; ++n) fi.node_last_use[n - 1] = 0;
  for (int e = 1; e <= fi.n_elements; ++e)
    for (int s = 1; s <= fi.element_node_count[e - 1]; ++s) {
      int n = node_of(e, s);
      if (int_range_ok(n, 1, fi.n_nodes, "node on an element", "cd_finish_domain") &&
          node_defined[n - 1])
        ++fi.node_last_use[n - 1];
    }
  // lay out the use list
  fi.n_uses = 0;
  for (int n = 1; n <= fi.n_nodes; ++n) {
    int count = fi.node_last_use[n - 1];
    fi.node_first_use[n - 1] = fi.n_uses + 1;
    fi.n_uses += count;
    fi.node_last_use[n - 1] = fi.node_first_use[n - 1] - 1;
  }
  // fill it, in element and slot order; a slot naming no defined node gets
  // no use, and the run cannot go past the domain (cd_domain_usable)
  finish_bad_slots = 0;
  for (int e = 1; e <= fi.n_elements; ++e)
    for (int s = 1; s <= fi.element_node_count[e - 1]; ++s) {
      int n = node_of(e, s);
      if (!child_int_range_ok(n, 1, fi.n_nodes, "node", "cd_finish_domain", "element", e)) {
        ++finish_bad_slots;
        continue;
      }
      if (!node_defined[n - 1]) {
        undefined_node_error(e, n, "cd_finish_domain");
        ++finish_bad_slots;
        continue;
      }
      int u = ++fi.node_last_use[n - 1];
      fi.use_element[u - 1] = e;
      fi.use_shape[u - 1] = s;
      fi.use_node[u - 1] = n;
      f2.use_bc_side[u - 1] = 0;
    }

  cd_activate_all_elements();
  cd_independent_traction_sectors();
  cd_evaluate_crack_stat();
  fs_init();

  get_error_count(errors);
  fr.traction_scale = 1.0;
  finished_current = true;
  uses_high_water = std::max(uses_high_water, fi.n_uses);
}

bool cd_domain_finished() { return finished_current; }

bool cd_domain_usable() {
  // Only triangles and quadrilaterals of 3, 4, 6 or 8 nodes have a shape
  // to integrate: any other node count stops the run here.
  int odd = 0;
  for (int e = 1; e <= fi.n_elements; ++e) {
    const int count = fi.element_node_count[e - 1];
    if (fi.element_type[e - 1] == 0 || count == 3 || count == 4 || count == 6 || count == 8)
      continue;
    mark_error_s("cd_domain_usable, element " + std::to_string(e) + " has " +
                 std::to_string(count) + " nodes: only 3, 4, 6 or 8 are solved");
    ++odd;
  }
  if (odd > 0) return false;
  if (finished_current) return finish_bad_slots == 0;
  // nodes or elements came after the last cd_finish_domain, or there was
  // none: report every slot that names no defined node here
  int bad = 0;
  for (int e = 1; e <= fi.n_elements; ++e)
    for (int s = 1; s <= fi.element_node_count[e - 1]; ++s) {
      int n = node_of(e, s);
      if (defined_node(n)) continue;
      undefined_node_error(e, n, "cd_domain_usable");
      ++bad;
    }
  return bad == 0;
}

bool node_in_use(int node) {
  return node >= 1 && node <= fi.n_nodes &&
         fi.node_last_use[node - 1] >= fi.node_first_use[node - 1] &&
         fi.node_first_use[node - 1] > 0;
}

bool element_in_use(int element) {
  return element >= 1 && element <= fi.n_elements && fi.element_type[element - 1] != 0;
}

bool valid_use(int use, int& element, int& slot) {
  if (use < 1 || use > fi.n_uses) return false;
  element = fi.use_element[use - 1];
  slot = fi.use_shape[use - 1];
  return true;
}

void cd_find_use(int node, int element, int& use) {
  use = 0;
  if (node_in_use(node) && element_in_use(element)) {
    for (int u = fi.node_first_use[node - 1]; u <= fi.node_last_use[node - 1]; ++u)
      if (fi.use_element[u - 1] == element) {
        use = u;
        return;
      }
  }
  mark_error_s(" Node use not found for given node and element ");
  continue_error_i("   node     ", node);
  continue_error_i("   element  ", element);
}

void cd_find_position(int node, int element, int& slot) {
  slot = 0;
  if (element < 1 || element > MAX_ELEMENTS) return;
  for (int s = 1; s <= fi.element_node_count[element - 1]; ++s)
    if (node_of(element, s) == node) slot = s;
}

void cd_count_elements(int& count) {
  count = 0;
  for (int e = 1; e <= fi.n_elements; ++e)
    if (element_in_use(e)) ++count;
}

void cd_stat() {
  out_line("");
  out_line("");
  out_line("         MESH SUMMARY    ");
  out_line(" ________________________");
  out_line(" Elements                " + fmt_i(fi.n_elements, 6));
  out_line(" Nodes                   " + fmt_i(fi.n_nodes, 6));
  out_line(" Vertex-element uses     " + fmt_i(fi.n_uses, 6));
  out_line("");
  out_line("");
  out_line(" *** Largest geometry coordinate       = " + fmt_es(fr.max_abs_coord, 10, 3));
  out_line(" *** Tolerance for zero distance tests = " + fmt_es(fr.domain_tol, 10, 3));
}

void cd_init_use_loop(int& cursor) { cursor = 0; }

bool cd_next_use(int& cursor, int& use, int& element, int& slot) {
  if (cursor >= fi.n_uses) {
    cursor = 0;
    return false;
  }
  use = ++cursor;
  element = fi.use_element[use - 1];
  slot = fi.use_shape[use - 1];
  return true;
}

void cd_init_node_loop(int& cursor) { cursor = 0; }

bool cd_next_node(int& cursor, int& node) {
  if (cursor >= fi.n_nodes) {
    cursor = node = 0;
    return false;
  }
  node = ++cursor;
  return true;
}

bool interior_region(int region) { return region != 0; }
bool exterior_region(int region) { return region == 0; }

bool exterior_element(int element) {
  return element_in_use(element) && (exterior_region(f2.element_regions[element - 1][0]) ||
                                      exterior_region(f2.element_regions[element - 1][1]));
}

bool interior_element(int element) { return !exterior_element(element); }

int region_el(int element) {
  if (!exterior_element(element)) return -1;
  const int* r = f2.element_regions[element - 1];
  return r[0] == 0 ? r[1] : r[0];
}

int cd_get_bc_side(int element) {
  if (!element_in_use(element)) return 0;
  const int* r = f2.element_regions[element - 1];
  if (r[1] == 0) return 2;
  if (r[0] == 0) return 1;
  return 0;
}

void cd_get_sides(int element, int& side_a, int& side_b) {
  int s = cd_get_bc_side(element);
  if (s != 0) {
    side_b = s;
    side_a = 3 - s;
  } else {
    side_a = 2;
    side_b = 1;
  }
}

bool crack_element(int element) {
  return element_in_use(element) && f2.element_mate[element - 1] != 0 &&
         f2.element_mate[element - 1] != element;
}

bool biregion_node(int node) {
  if (!node_in_use(node)) return false;
  for (int u = fi.node_first_use[node - 1]; u <= fi.node_last_use[node - 1]; ++u)
    if (!exterior_element(fi.use_element[u - 1])) return true;
  return false;
}

bool multiregion_node(int node, int& count) {
  // region numbers are 0..40 (checked when read), so a flag per number
  // bounds the set of distinct values
  bool seen[MAX_REGIONS + 1] = {};
  count = 0;
  if (node_in_use(node)) {
    for (int u = fi.node_first_use[node - 1]; u <= fi.node_last_use[node - 1]; ++u)
      for (int side = 0; side < 2; ++side) {
        int r = f2.element_regions[fi.use_element[u - 1] - 1][side];
        if (r < 0 || r > MAX_REGIONS || seen[r]) continue;
        seen[r] = true;
        ++count;
      }
  }
  return count > 2;
}

double region_orientation(int region, int element) {
  if (element < 1 || element > MAX_ELEMENTS) return 0.0;
  const int* r = f2.element_regions[element - 1];
  if (region == r[0]) return 1.0;
  if (region == r[1]) return -1.0;
  return 0.0;
}

namespace {

bool colloc_point_ok(int slot, int element) {
  return slot >= 1 && slot <= MAX_COLLOC && element >= 1 && element <= MAX_ELEMENTS;
}

}  // namespace

double colloc_orientation(int slot, int element, int target) {
  if (!colloc_point_ok(slot, element)) return 0.0;
  return region_orientation(f2.colloc_region[element - 1][slot - 1], target);
}

bool collocation_check(int slot, int element, int type) {
  return colloc_point_ok(slot, element) && f2.colloc_type[element - 1][slot - 1] == type;
}

bool colloc_element_check(int slot, int element, int type, int target, double& orientation) {
  orientation = colloc_orientation(slot, element, target);
  if (orientation == 0.0 || !collocation_check(slot, element, type)) return false;
  cd_switch_to_region(f2.colloc_region[element - 1][slot - 1]);
  return true;
}

void cd_compute_centroids() {
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (!fi.element_active[e - 1]) continue;
    int count = fi.element_node_count[e - 1];
    double sum[3] = {0.0, 0.0, 0.0};
    for (int s = 1; s <= count; ++s) {
      int n = node_of(e, s);
      if (n >= 1 && n <= fi.n_nodes) v3_accumulate_sx(1.0, xyz_of(n), sum);
    }
    v3_scale(1.0 / count, sum, fr.element_centroid[e - 1]);
  }
}

namespace {

// For every listed id, the highest-numbered other listed id whose point
// coincides with its own (cd_same_point), 0 when none. Coinciding points
// differ in x by at most the tolerance, so only neighbours in x order are
// compared.
void highest_coincident(const std::vector<int>& ids, const double* (*point)(int),
                        int* mate_of) {
  std::vector<int> order(ids);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return point(a)[0] < point(b)[0]; });
  const int n = static_cast<int>(order.size());
  for (int i = 0; i < n; ++i) {
    const double* p = point(order[i]);
    int best = 0;
    for (int dir = -1; dir <= 1; dir += 2)
      for (int j = i + dir; j >= 0 && j < n; j += dir) {
        const double* q = point(order[j]);
        if ((q[0] - p[0]) * dir > geometric_tol) break;
        if (cd_same_point(p, q)) best = std::max(best, order[j]);
      }
    mate_of[order[i] - 1] = best;
  }
}

const double* centroid_of(int element) { return fr.element_centroid[element - 1]; }

}  // namespace

void cd_find_element_mate() {
  std::vector<int> active;
  for (int e = 1; e <= fi.n_elements; ++e) {
    f2.element_mate[e - 1] = 0;
    if (fi.element_active[e - 1]) active.push_back(e);
  }
  highest_coincident(active, centroid_of, f2.element_mate);
}

void cd_find_node_mate() {
  std::vector<int> used;
  for (int n = 1; n <= fi.n_nodes; ++n) {
    f2.node_mate[n - 1] = 0;
    if (node_in_use(n)) used.push_back(n);
  }
  highest_coincident(used, xyz_of, f2.node_mate);
}

void cd_evaluate_crack_stat() {
  static const int class_of_code[9] = {NODE_NONE, NODE_NONCRACK, NODE_NONE, NODE_NONE,
                                       NODE_FACE, NODE_EDGE,     NODE_FRONT, NODE_TIP,
                                       NODE_BRANCH};
  static const bool mate_expected[9] = {false, false, false, false, true,
                                        true,  false, false, true};
  cd_compute_centroids();
  cd_find_element_mate();
  cd_find_node_mate();

  int counts[9] = {};
  for (int n = 1; n <= fi.n_nodes; ++n) {
    int c = 0, p = 0, nc = 0;
    if (node_in_use(n)) {
      for (int u = fi.node_first_use[n - 1]; u <= fi.node_last_use[n - 1]; ++u) {
        int e = fi.use_element[u - 1];
        int mate = f2.element_mate[e - 1];
        if (mate == 0) {
          nc = 1;
          continue;
        }
        c = 1;
        int slot = 0;
        cd_find_position(n, mate, slot);
        if (slot != 0) p = 1;
      }
    }
    int code = 4 * c + 2 * p + nc;
    int mate = f2.node_mate[n - 1];
    if (code == 6 && mate != 0) code = 8;
    f2.node_class[n - 1] = class_of_code[code];
    if ((mate != 0) != mate_expected[code])
      (ListLine() << "  Error: Node " << n << " Mate " << mate << " Crack code " << code)
          .print();
    ++counts[code];
  }

  static const char* rows[9] = {
      "    0 0 0   0 (no elements)   ", "    0 0 1   1 noncrack        ",
      "    0 1 0   2 (error)         ", "    0 1 1   3 (error)         ",
      "    1 0 0   4 face            ", "    1 0 1   5 edge            ",
      "    1 1 0   6 front           ", "    1 1 1   7 tip             ",
      "    1 1 1   8 branch          "};
  out_line("");
  out_line("");
  out_line(" __________________________________");
  out_line("    NODE CLASSIFICATION COUNTS     ");
  out_line("     C=adjacent to a crack element ");
  out_line("     P=adjacent to both of a pair of crack elements ");
  out_line("     N=adjacent to a noncrack element ");
  out_line(" __________________________________");
  out_line("    C P N code");
  for (int code = 0; code < 9; ++code) out_line(rows[code] + fmt_i(counts[code], 4));
  out_line("");
}

void cd_independent_traction_sectors() {
  for (int n = 1; n <= fi.n_nodes; ++n) {
    if (!node_in_use(n)) continue;
    for (int u = fi.node_first_use[n - 1]; u <= fi.node_last_use[n - 1]; ++u)
      f2.use_sector_master[u - 1] = u;
  }
}

void cd_activate_all_elements() {
  for (int e = 1; e <= fi.n_elements; ++e)
    fi.element_active[e - 1] = fi.element_node_count[e - 1] > 0 ? 1 : 0;
}

void cd_get_node_types(int element, int* counts) {
  for (int k = 0; k <= 8; ++k) counts[k] = 0;
  if (!element_in_use(element)) return;
  for (int s = 1; s <= fi.element_node_count[element - 1]; ++s) {
    int n = node_of(element, s);
    int cls = (n >= 1 && n <= fi.n_nodes) ? f2.node_class[n - 1] : 0;
    if (int_range_ok(cls, 0, 8, "node type", "cd_get_node_types")) ++counts[cls];
  }
}

bool cd_test_element(int element, int selection) {
  int t[9];
  switch (selection) {
    case 0: return true;
    case 1: return false;
    case 2:
      cd_get_node_types(element, t);
      return t[NODE_TIP] + t[NODE_FRONT] + t[NODE_FACE] + t[NODE_EDGE] > 0;
    case 3:
      cd_get_node_types(element, t);
      return t[NODE_TIP] + t[NODE_FRONT] + t[NODE_EDGE] > 0;
    case 4:
      cd_get_node_types(element, t);
      return t[NODE_TIP] + t[NODE_FRONT] > 0;
    default:
      mark_error_i("cd_test_element - unknown position", selection);
      return false;
  }
}

void cd_linear_elements(ElementTest test, int selection) {
  out_line("/// ****** COLLAPSING ELEMENTS TO LINEAR *****");
  int in_use = 0, demoted = 0;
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (!element_in_use(e)) continue;
    ++in_use;
    int count = fi.element_node_count[e - 1];
    if ((count == 6 || count == 8) && !test(e, selection)) {
      fi.element_node_count[e - 1] = count / 2;
      fi.element_type[e - 1] = (count / 2) * 10;
      ++demoted;
    }
  }
  out_line("        Elements not changed: " + fmt_i(in_use - demoted, 5));
  out_line("        Elements demoted:     " + fmt_i(demoted, 5));
  int errors = 0;
  cd_finish_domain(errors);
}

namespace {

// The element's coordinates are read through its node numbers: refuse any
// outside the node table (already reported when the domain was finished).
bool element_nodes_ok(int element, int nodes, const char* routine) {
  for (int s = 1; s <= nodes; ++s)
    if (!child_int_range_ok(node_of(element, s), 1, fi.n_nodes, "node", routine, "element",
                            element))
      return false;
  return true;
}

}  // namespace

void cd_choose_element(int element) {
  if (!int_range_ok(element, 1, fi.n_elements, "element", "cd_choose_element")) return;
  int family = 0, variant = 0, nodes = 0;
  et_unpack(fi.element_type[element - 1], family, variant, nodes);
  if (family == 0) {
    (ListLine() << " Unknown element type " << element << fi.element_type[element - 1])
        .print();
    return;
  }
  if (!element_nodes_ok(element, nodes, "cd_choose_element")) return;
  const int* pair = &current_domain.domain_integration[2 * (family - 1)];
  ce_setup_element(element, fi.element_nodes[element - 1], &fr.node_xyz[0][0], pair[0],
                   pair[1], nodes, family);
  int points = std::clamp(fi.element_colloc_count[element - 1], 0, MAX_COLLOC);
  ps_add_n_xyz_uv_points(points, &fr.colloc_xyz[element - 1][0][0],
                         &fr.colloc_uv[element - 1][0][0]);
  ce_define_phi(field_laplace_real.use_phi[element - 1], nodes);
}

void cd_normal_and_edge_at_node(int element, int slot, double* normal, double& edge) {
  if (!int_range_ok(element, 1, fi.n_elements, "element", "cd_normal_and_edge_at_node"))
    return;
  int family = 0, variant = 0, nodes = 0;
  et_unpack(fi.element_type[element - 1], family, variant, nodes);
  if (!int_range_ok(family, 1, 4, "element type ", "cd_normal_and_edge_at_node")) return;
  if (!int_range_ok(slot, 1, nodes, "shape", "cd_normal_and_edge_at_node")) return;
  if (!element_nodes_ok(element, nodes, "cd_normal_and_edge_at_node")) return;
  const int* walk = et_indexing.boundary_walk[family - 1];
  int at = 0;  // position of the slot in the counter-clockwise walk, 0-based
  while (walk[at] != slot) ++at;
  const int node = node_of(element, slot);
  const int pred = node_of(element, walk[(at + nodes - 1) % nodes]);
  const int succ = node_of(element, walk[(at + 1) % nodes]);
  const double* centroid = fr.element_centroid[element - 1];
  double centre[3], pred_vec[3], succ_vec[3], pred_len = 0.0, succ_len = 0.0, sq = 0.0;
  v3_sub(xyz_of(node), centroid, centre);
  v3_sub_length(xyz_of(pred), xyz_of(node), pred_vec, pred_len, sq);
  v3_sub_length(xyz_of(succ), xyz_of(node), succ_vec, succ_len, sq);
  double len = 0.0;
  v3_cross_len(pred_vec, centre, normal, len);
  const bool failed = !(len > 0.0);
  if (failed) {
    mark_error_i(" Normal vec error , node ", element);
    (ListLine() << "  shape, ccwpos " << slot << at + 1 << node << pred << succ).print();
  } else {
    v3_scale(1.0 / len, normal, normal);
  }
  edge = std::min(pred_len, succ_len);
  if (!failed) return;
  (ListLine() << " cd_normal_and_edge_at_node e,s,node=" << element << slot << node).print();
  echo_v3_array("   Vector ", normal, 1);
  (ListLine() << "  Pred = " << pred << "   Dist = " << pred_len).print();
  (ListLine() << "  Succ = " << succ << "   Dist = " << succ_len).print();
  echo_v3_array("   Pred Vector ", pred_vec, 1);
  echo_v3_array("   Succ Vector ", succ_vec, 1);
  echo_v3_array("   Cent Vector ", centre, 1);
  echo_v3_array("   Node        ", xyz_of(node), 1);
  echo_v3_array("   Centroid        ", centroid, 1);
  halt_if_errors();
}
