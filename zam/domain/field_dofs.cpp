/*
 * Numbers the unknowns and equation slots of the active elements, places the collocation points
 * and writes the rows that tie the uses of a node together. For each node in use, the uses are
 * first grouped into traction sectors, then the node is judged nodal or pseudo-nodal, and the
 * matching builder places points and continuity rows. The steps share the global field blocks: the
 * sector masters steer which equation slots points and rows take, so they must be set before
 * either builder runs. The lookups at the end go back from an unknown to its equation or its
 * neighbours and need the finished numbering, and for equations the placed points too.
 */
#include "field_dofs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "DM.h"
#include "algebra.h"
#include "bc.h"
#include "domain.h"
#include "element.h"
#include "errors.h"
#include "f_format.h"
#include "flex.h"
#include "tol.h"

const double approach_sign[2] = {1.0, -1.0};
CollocCounts colloc_counts;

namespace {

FieldInt1& fi = field_int1;
FieldInt2& f2 = field_int2;
FieldReal& fr = field_real;

// The loops below run from first to last use, so they rely on the uses of one node having
// consecutive numbers.
int first_use(int node) { return fi.node_first_use[node - 1]; }
int last_use(int node) { return fi.node_last_use[node - 1]; }
int use_element(int use) { return fi.use_element[use - 1]; }
int use_slot(int use) { return fi.use_shape[use - 1]; }
// A use that is its own master heads a traction sector. The result is a reference, so assigning to
// it writes the domain array.
int& master_of(int use) { return f2.use_sector_master[use - 1]; }

// Whether two uses may carry one traction: their faces part the same two
// regions (either way round, as the two faces of a crack do). Where the
// outer faces of two regions meet, even in one plane, the traction jumps
// from one region to the other unless the condition gives all of it.
bool one_traction(int use_a, int use_b) {
  const int ea = use_element(use_a), eb = use_element(use_b);
  const int* a = f2.element_regions[ea - 1];
  const int* b = f2.element_regions[eb - 1];
  if ((a[0] == b[0] && a[1] == b[1]) || (a[0] == b[1] && a[1] == b[0])) return true;
  // With different region pairs, both elements must be exterior and all three components at use_a
  // given as tractions. Faces with regions {1,0} and {2,0} pass only that way, while {1,2} and
  // {2,1} have already passed above. The conditions at use_b are left to the caller's bc_same_bc.
  if (!exterior_element(ea) || !exterior_element(eb)) return false;
  for (int c = 0; c < 3; ++c) {
    const int kind = fi.bc_kind[ea - 1][use_slot(use_a) - 1][c];
    if (kind != BC_TRACTION && kind != BC_TRACTION_5 && kind != BC_TRACTION_FREE_OF_FLEX)
      return false;
  }
  return true;
}

int nodes_of(int element) {
  int family = 0, variant = 0, nodes = 0;
  et_unpack(fi.element_type[element - 1], family, variant, nodes);
  return nodes;
}

}  // namespace

// The order matters: points copy equation numbers, so the slots are numbered first, and the sector
// pass asks for master flex uses, so fs_master_flex_use runs before it.
void cd_sparse_rows(int mode) {
  gm_init();
  cd_assign_dofs();
  cd_assign_equations();
  cd_allocate_flex_dofs_eqns();
  fs_master_flex_use();
  cd_colloc_pts_and_bc_eqns(mode);
  cd_pass_filtered_bc_equations(bc_null_filter);
}

void cd_sparse_part(int mode) {
  cd_sparse_rows(mode);
  int cases = 1;
  // The flex coefficients join the sparse rows before elimination starts; the flex delta equations
  // are built after the dense numbering has been assigned.
  cd_add_flex_delta_coefficients(cases, gm_add_to_coff);
  gm_triangularize(cases);
  gm_assign_dofs_and_equations();
  gm_pass_closed_coefficients();
  cd_build_flex_delta_eqns(gm_add_to_coff);
}

void cd_assign_dofs() {
  // Found afresh here because find_dof derives its starting element from it.
  fi.max_element_nodes = 0;
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (fi.element_active[e - 1] <= 0) continue;
    const int n = nodes_of(e);
    fi.max_element_nodes = std::max(fi.max_element_nodes, n);
    for (int k = 0; k < n; ++k)
      for (int c = 0; c < 3; ++c) {
        // Displacement and traction unknowns alternate by component, six to a slot, so an active
        // element of eight nodes takes 48.
        gm_get_dof(fi.u_dof[e - 1][k][c]);
        gm_get_dof(fi.p_dof[e - 1][k][c]);
      }
  }
}

void cd_assign_equations() {
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (fi.element_active[e - 1] <= 0) continue;
    const int n = nodes_of(e);
    for (int k = 0; k < n; ++k)
      for (int side = 0; side < 2; ++side)
        for (int c = 0; c < 3; ++c) gm_get_eqn(fi.element_eqn[e - 1][k][side][c]);
  }
}

void cd_colloc_pts_and_bc_eqns(int mode) {
  // Placement appends to the count of each element, so without this a second pass would add its
  // points behind the old ones.
  cd_clear_colloc_pts();
  colloc_counts = {0, 0};
  for (int node = 1; node <= fi.n_nodes; ++node) {
    if (!node_in_use(node)) continue;
    // Must come before the test and the builders, which read the masters it sets.
    cd_find_traction_sectors(node);
    int nodal = 0, flag = 0;
    cd_test_nodal_collocation(node, nodal, flag, mode);
    if (nodal) {
      cd_build_nodal_equations(node);
      ++colloc_counts.conforming_nodes;
    } else {
      cd_build_psuedo_nodal_eqns(node);
      ++colloc_counts.nonconforming_nodes;
    }
  }
  (ListLine() << "    conforming nodes = " << colloc_counts.conforming_nodes).print();
  (ListLine() << " nonconforming nodes = " << colloc_counts.nonconforming_nodes).print();
}

void cd_find_traction_sectors(int node) {
  if (!node_in_use(node)) return;
  const int first = first_use(node);
  // The normals of earlier uses are kept because each later use is compared with them.
  std::vector<double> normals(3 * static_cast<size_t>(last_use(node) - first + 1), 0.0);
  for (int u = first; u <= last_use(node); ++u) {
    double* n_u = &normals[3 * static_cast<size_t>(u - first)];
    double edge = 0.0;
    cd_normal_and_edge_at_node(use_element(u), use_slot(u), n_u, edge);
    // Flex uses take their master from the flex setup and are passed over as candidates for
    // ordinary uses.
    if (is_flex_use(u)) {
      master_of(u) = get_master_flex_use(u);
      continue;
    }
    master_of(u) = u;
    for (int i = first; i < u; ++i) {
      // Comparing with sector heads alone keeps the masters one level deep. If use 11 joined 10
      // and use 12 matches 11 but not 10, then 12 starts its own sector.
      if (master_of(i) != i || is_flex_use(i) || !one_traction(u, i)) continue;
      if (bc_same_bc(u, n_u, i, &normals[3 * static_cast<size_t>(i - first)])) {
        master_of(u) = i;
        break;
      }
    }
  }
}

bool single_master(int node) {
  if (!node_in_use(node)) return false;
  const int m = master_of(first_use(node));
  for (int u = first_use(node); u <= last_use(node); ++u)
    if (master_of(u) != m) return false;
  return true;
}

void cd_test_nodal_collocation(int node, int& nodal, int& flag, int mode) {
  const int cls = f2.node_class[node - 1];
  int regions = 0;
  bool result;
  // The order of the cases decides: a front node touching several regions is pseudo-nodal, because
  // the region test comes before the class test. A node with a single use is pseudo-nodal in
  // either mode.
  if (mode == 2 || first_use(node) == last_use(node)) {
    result = false;
  } else if (multiregion_node(node, regions)) {
    result = false;
  } else if (cls == NODE_FRONT) {
    result = true;
  } else if (cls == NODE_TIP || cls == NODE_FACE || cls == NODE_EDGE || cls == NODE_BRANCH) {
    result = false;
  } else if (biregion_node(node)) {
    // Between two regions one nodal point serves the node only if all uses share one traction.
    result = single_master(node);
  } else {
    int nr = 0, nc = 0, rank = 0;
    cd_evaluate_bc_rank(node, nr, nc, rank, 0);
    // Other nodes are nodal only when the rank found for the boundary conditions reaches nr.
    result = rank == nr;
  }
  nodal = flag = result ? 1 : 0;
}

namespace {

// The mark of a use whose equation slot on side sb is not taken by a
// continuity row: its boundary side, or none on an interface element.
void mark_own_master(int use, int element, int side_b) {
  cd_mark_bc_side(use, cd_get_bc_side(element) == 0 ? 0 : side_b);
}

}  // namespace

void cd_build_nodal_equations(int node) {
  if (!node_in_use(node)) return;
  const int u0 = first_use(node);
  const double zero[3] = {0.0, 0.0, 0.0};
  const bool ordinary = f2.node_class[node - 1] == NODE_NONCRACK;
  // A nodal node gets its points at the first use alone, unmoved and with zero direction.
  cd_place_colloc(use_element(u0), use_slot(u0), 0, zero, ordinary ? 0 : 2, ordinary ? 2 : 1);
  for (int u = u0; u <= last_use(node); ++u) {
    const int e = use_element(u);
    int sa = 0, sb = 0;
    cd_get_sides(e, sa, sb);
    // All displacements are tied to the first use, but tractions to the sector master, so they may
    // differ between sectors. Three exterior uses in one sector have 18 unknowns: uses two and
    // three supply 12 continuity rows, the point three, and three slots on side sb of the first
    // use remain for the boundary condition.
    if (u != u0) cd_equate_displacements(sa, u0, u);
    if (master_of(u) != u) {
      cd_equate_tractions(sb, master_of(u), u);
      cd_mark_bc_side(u, 0);
    } else {
      mark_own_master(u, e, sb);
    }
  }
}

void cd_build_psuedo_nodal_eqns(int node) {
  if (!node_in_use(node)) return;
  const double zero[3] = {0.0, 0.0, 0.0};
  for (int u = first_use(node); u <= last_use(node); ++u) {
    const int e = use_element(u);
    const int m = master_of(u);
    cd_mark_bc_side(u, cd_get_bc_side(e));
    // The point lies in the element of this use but carries the equation numbers of the master. If
    // use 11 has master 10, the points of both carry the slots of use 10, which leaves those of
    // use 11 free for the continuity rows below.
    cd_place_psuedo_colloc(e, use_slot(u), 1, zero, use_element(m), use_slot(m), 1,
                           exterior_element(e) ? 1 : 2);
  }
  for (int u = first_use(node); u <= last_use(node); ++u) {
    const int e = use_element(u);
    const int m = master_of(u);
    int sa = 0, sb = 0;
    cd_get_sides(e, sa, sb);
    // This loop settles the boundary marks set above: a use with another master ends with 0, since
    // its slots go to continuity rows.
    if (m != u) {
      cd_equate_displacements(sa, m, u);
      cd_equate_tractions(sb, m, u);
      cd_mark_bc_side(u, 0);
    } else {
      mark_own_master(u, e, sb);
    }
  }
}

void cd_place_colloc(int element, int slot, int moved, const double* vector, int approach,
                     int tent) {
  cd_place_psuedo_colloc(element, slot, moved, vector, element, slot, approach, tent);
}

void cd_place_psuedo_colloc(int element, int slot, int moved, const double* vector,
                            int master_element, int master_slot, int approach, int tent) {
  for (int side = 1; side <= 2; ++side) {
    const int region = f2.element_regions[element - 1][side - 1];
    // Regions {1,0} give one point, with sign +1; regions {1,2} give two, the second with sign -1.
    if (!interior_region(region)) continue;
    // The equations come from the master slot on the same side number, while region and sign come
    // from the element itself.
    cd_place_colloc_point_in_region(
        element, slot, fi.element_eqn[master_element - 1][master_slot - 1][side - 1], moved,
        vector, approach, tent, region, approach_sign[side - 1]);
  }
}

void cd_place_colloc_point_in_region(int element, int slot, const int* equations, int moved,
                                     const double* vector, int approach, int tent, int region,
                                     double sign) {
  const int e = element - 1;
  const int s = fi.element_colloc_count[e] + 1;
  // Eight slots placed once on both sides fill the 16 places exactly.
  if (s > MAX_COLLOC) {
    // a slot placed twice on one side: the point has no room and is dropped
    mark_error_i(" Too many collocation points on element ", element);
    return;
  }
  // Must precede ce_uv_to_cartesian, which works on the current element.
  cd_choose_element(element);
  int family = 0, variant = 0, nodes = 0;
  et_unpack(fi.element_type[e], family, variant, nodes);
  if (family == 0) return;
  // The count is raised only after the family check, so an element without a family gains no
  // half-filled point.
  fi.element_colloc_count[e] = s;
  const int p = s - 1;
  f2.colloc_approach[e][p] = approach;
  f2.colloc_tent[e][p] = tent;
  f2.colloc_region[e][p] = region;
  f2.colloc_node[e][p] = fi.element_nodes[e][slot - 1];
  const EtIndexingDouble& t = et_indexing_double;
  // A moved point lies on the line from the centroid to the node. A fraction of 0.75 would take
  // node (1, 0) with centroid (1/3, 1/3) to about (0.833, 0.083); an unmoved point stays on the
  // node.
  const double shrink = moved ? t.colloc_fraction[family - 1] : 1.0;
  v2_sx_plus_ty(shrink, t.node_uv[family - 1][slot - 1], 1.0 - shrink,
                t.centroid_uv[family - 1], fr.colloc_uv[e][p]);
  double jacobian = 0.0;
  ce_uv_to_cartesian(fr.colloc_uv[e][p], fr.colloc_xyz[e][p], fr.colloc_normal[e][p], jacobian);
  // Moved points are approached along the element normal and ignore vector; the sign turns the
  // direction round for side 2.
  v3_scale(sign, moved ? fr.colloc_normal[e][p] : vector, fr.colloc_direction[e][p]);
  i3_copy(equations, f2.colloc_eqn[e][p]);
}

void cd_clear_colloc_pts() {
  // Resetting the counts is enough, because readers stop at the count and placement overwrites the
  // old entries.
  for (int e = 0; e < fi.n_elements; ++e) fi.element_colloc_count[e] = 0;
}

namespace {

void equate(int side, int use_a, int use_b, int (*dofs)[MAX_SLOTS][3]) {
  int ea = 0, ka = 0, eb = 0, kb = 0;
  if (!valid_use(use_a, ea, ka) || !valid_use(use_b, eb, kb)) return;
  // Writes three rows, one per component, into the slots of use_b; the slots of use_a stay free.
  // If either use is invalid, nothing is written.
  for (int c = 0; c < 3; ++c)
    suppress_dof(fi.element_eqn[eb - 1][kb - 1][side - 1][c], dofs[ea - 1][ka - 1][c],
                 dofs[eb - 1][kb - 1][c]);
}

}  // namespace

void cd_equate_displacements(int side, int use_a, int use_b) {
  equate(side, use_a, use_b, fi.u_dof);
}

void cd_equate_tractions(int side, int use_a, int use_b) {
  equate(side, use_a, use_b, fi.p_dof);
}

void suppress_dof(int equation, int dof_keep, int dof_drop) {
  // With one and the same unknown the coefficients 1 and -1 would cancel and leave an empty row.
  if (dof_keep == dof_drop) return;
  gm_add_to_coff(equation, dof_drop, 1.0);
  gm_add_to_coff(equation, dof_keep, -1.0);
}

void cd_mark_bc_side(int use, int side) {
  if (use >= 1 && use <= fi.n_uses) f2.use_bc_side[use - 1] = side;
}

int cd_node_face_mate(int node, int element) {
  const int mate = f2.element_mate[element - 1];
  if (mate == 0) return 0;
  // Compared by position, since the two crack faces may have separate nodes at one point. Where
  // both faces share the node, the result can be the node itself.
  const double* p = fr.node_xyz[node - 1];
  for (int k = 0; k < fi.element_node_count[mate - 1]; ++k) {
    const int other = fi.element_nodes[mate - 1][k];
    if (other >= 1 && other <= fi.n_nodes && cd_same_point(p, fr.node_xyz[other - 1]))
      return other;
  }
  return 0;
}

namespace {

// Element, slot and component (1-based) holding the unknown, false when no
// element does. The unknowns are numbered element by element, at most
// 6 max_element_nodes per element, so the scan may start at dof / that.
bool find_dof(int dof, int& element, int& slot, int& component, bool& traction) {
  const int per_element = 6 * std::max(fi.max_element_nodes, 1);
  // The division never overshoots: with 48 unknowns per element, unknown 96 is the last of element
  // 2 and the scan starts at 2. Inactive or smaller elements only push the match further on.
  for (int e = std::max(dof / per_element, 1); e <= fi.n_elements; ++e)
    for (int k = 0; k < fi.element_node_count[e - 1] && k < MAX_SLOTS; ++k)
      for (int c = 0; c < 3; ++c) {
        const bool u = fi.u_dof[e - 1][k][c] == dof;
        if (u || fi.p_dof[e - 1][k][c] == dof) {
          element = e;
          slot = k + 1;
          component = c + 1;
          traction = !u;
          return true;
        }
      }
  return false;
}

// The equation of the first point of the element placed at node; for a
// traction unknown on an interface element the first such point belongs to
// the displacement unknown and is passed over.
bool point_equation(int element, int node, int component, bool traction, int& equation) {
  // On an interface element the points of the node follow side order, so a traction unknown gets
  // the equation of the second. On an exterior element both kinds of unknown lead to the same
  // point.
  bool skip = traction && interior_element(element);
  for (int s = 0; s < std::min(fi.element_colloc_count[element - 1], MAX_COLLOC); ++s) {
    if (f2.colloc_node[element - 1][s] != node) continue;
    if (skip) {
      skip = false;
      continue;
    }
    equation = f2.colloc_eqn[element - 1][s][component - 1];
    return true;
  }
  return false;
}

}  // namespace

void identify_equation(int& dof, int&, int& equation) {
  int element = 0, slot = 0, component = 0;
  bool traction = false;
  if (!find_dof(dof, element, slot, component, traction)) {
    (ListLine() << "Unable to find the dof" << dof).print();
    std::fflush(stdout);
    // the pairing cannot go on: the run fails
    std::exit(1);
  }
  const int node = fi.element_nodes[element - 1][slot - 1];
  // First choice is the point in the master's element for this very use.
  for (int u = first_use(node); u <= last_use(node); ++u)
    if (use_element(u) == element &&
        point_equation(use_element(master_of(u)), node, component, traction, equation))
      return;
  // At a nodal node only the element of the first use holds points, so an unknown from another
  // sector is matched here through any sector head that has one. If none has, equation keeps the
  // caller's value.
  for (int u = first_use(node); u <= last_use(node); ++u)
    if (master_of(u) == u && point_equation(use_element(u), node, component, traction, equation))
      return;
}

namespace {

constexpr int DOFSLIST_CAPACITY = 300;
constexpr int NEIGHBOUR_NODES = 100;

// The neighbour lines go to "fort.50" in the working directory, truncated
// when first opened, created with mode 0600 and never through a symbolic link.
FILE* unit_50() {
  static FILE* file = nullptr;
  // If opening fails the pointer stays null, the line is skipped and the next call tries again.
  if (!file) {
    const int fd = open("fort.50", O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 && !(file = fdopen(fd, "w"))) close(fd);
  }
  return file;
}

void unit_50_line(int a, int b) {
  if (FILE* f = unit_50()) std::fprintf(f, " %d %d\n", a, b);
}

}  // namespace

void identify_dofslist(int& index, const int* map, int& count, int* list) {
  // Cleared before the lookup, so an unknown that no element holds returns an empty list and
  // writes no lines.
  count = 0;
  const int key = map[index];
  int element = 0, slot = 0, component = 0;
  bool traction = false;
  if (!find_dof(index, element, slot, component, traction)) return;
  const int g = fi.element_nodes[element - 1][slot - 1];
  int searched[2] = {g, cd_node_face_mate(g, element)};
  std::vector<int> neighbours;
  bool overflow = false;
  auto append = [&](int dof) {
    const int x = map[dof];
    // Eliminated unknowns have a negative id and are left out.
    if (x < 0) return;
    if (count >= DOFSLIST_CAPACITY) {
      overflow = true;
      return;
    }
    list[count++] = x;
    unit_50_line(key, x);
  };
  for (int node : searched) {
    if (node <= 0 || !node_in_use(node)) continue;
    for (int u = first_use(node); u <= last_use(node); ++u) {
      const int e = use_element(u);
      for (int k = 0; k < fi.element_node_count[e - 1]; ++k) {
        const int h = fi.element_nodes[e - 1][k];
        // Elements around the node share neighbours, and the mate may equal the node itself; this
        // check lists the unknowns of each neighbour once.
        if (!node_in_use(h) ||
            std::find(neighbours.begin(), neighbours.end(), h) != neighbours.end())
          continue;
        if (static_cast<int>(neighbours.size()) >= NEIGHBOUR_NODES) {
          overflow = true;
          continue;
        }
        neighbours.push_back(h);
        // Each use of a neighbour adds up to six ids, so 300 places hold 50 uses.
        for (int w = first_use(h); w <= last_use(h); ++w) {
          const int ew = use_element(w) - 1, kw = use_slot(w) - 1;
          for (int c = 0; c < 3; ++c) append(fi.u_dof[ew][kw][c]);
          for (int c = 0; c < 3; ++c) append(fi.p_dof[ew][kw][c]);
        }
      }
    }
  }
  // A list that is exactly full also gets the -2 line, even if nothing was dropped. The block then
  // ends with the key and -1.
  if (overflow || count > DOFSLIST_CAPACITY - 1)
    if (FILE* f = unit_50())
      std::fprintf(f, " %d %zu -2\n", count, neighbours.size());
  unit_50_line(key, -1);
  if (FILE* f = unit_50()) std::fflush(f);
}
