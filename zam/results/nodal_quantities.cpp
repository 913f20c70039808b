/*
 * Keeps displacements, tractions, potentials and fluxes per element slot, so a node shared by
 * several elements has one copy for each use. The prescribing routines write these copies, the
 * averaging pass makes the displacement copies of a node equal, and the contractions and the
 * stress recovery read them. Routines that evaluate geometry or material make their element, and
 * where needed their region, current first, and leave that choice in place on return.
 */
#include "nodal_quantities.h"

#include <string>

#include "algebra.h"
#include "domain.h"
#include "element.h"
#include "errors.h"
#include "f_format.h"
#include "field.h"
#include "material_param.h"
#include "mechanics.h"

namespace {

FieldInt1& fi = field_int1;
FieldReal& fr = field_real;
FieldLaplaceReal& fl = field_laplace_real;

// The && stops at a bad element, so its slot is not checked as well. The slot is held against
// MAX_SLOTS, not against the element's own node count: a value stored beyond that count is passed
// over by the loops over element_node_count.
bool element_slot_ok(int element, int slot, const char* routine) {
  return int_range_ok(element, 1, fi.n_elements, "element", routine) &&
         int_range_ok(slot, 1, MAX_SLOTS, "shape", routine);
}

std::string right_aligned(const std::string& text, int width) {
  int pad = width - static_cast<int>(text.size());
  return pad > 0 ? std::string(pad, ' ') + text : text;
}

}  // namespace

int cd_define_traction(int element, int slot, const double* t) {
  if (!element_slot_ok(element, slot, "cd_define_traction")) return 0;
  v3_copy(t, fr.element_p[element - 1][slot - 1]);
  return 1;
}

int cd_define_displacement(int element, int slot, const double* u) {
  if (!element_slot_ok(element, slot, "cd_define_displacement")) return 0;
  v3_copy(u, fr.element_u[element - 1][slot - 1]);
  return 1;
}

// Covers the slots within each element's node count and leaves use_flux as it was.
void cd_fix_phi(double value) {
  for (int e = 1; e <= fi.n_elements; ++e)
    for (int s = 1; s <= fi.element_node_count[e - 1]; ++s) fl.use_phi[e - 1][s - 1] = value;
}

void cd_linear_phi_field(double phi0, double scale, const double* direction) {
  for (int e = 1; e <= fi.n_elements; ++e) {
    int count = fi.element_node_count[e - 1];
    if (count <= 0) continue;
    // ce_uv_to_cartesian takes only local coordinates, so the element has to be made current
    // first.
    cd_choose_element(e);
    double uv[2] = {0.0, 0.0}, xyz[3], normal[3], jacobian = 0.0, dot = 0.0;
    ce_uv_to_cartesian(uv, xyz, normal, jacobian);
    // The normal at uv = (0, 0) serves all slots, so the flux is constant over the element. With
    // phi0 = 10, scale = 2 and direction (1, 0, 0), a node at x = 3 gets potential 16; a centre
    // normal (1, 0, 0) gives flux 2 and a normal (0, 0, 1) gives 0.
    v3_dot(normal, direction, dot);
    for (int k = 0; k < count; ++k) {
      double along = 0.0;
      v3_dot(fr.node_xyz[fi.element_nodes[e - 1][k] - 1], direction, along);
      fl.use_phi[e - 1][k] = along * scale + phi0;
      fl.use_flux[e - 1][k] = dot * scale;
    }
  }
  out_line(" ************************************ ");
  out_line("   All nodal potentials set to linear variation ");
  out_line("      phi(x,y,z) = " + fmt_f(phi0, 12, 3) + " + " +
           fmt_f(scale * direction[0], 12, 3) + "*x +" + fmt_f(scale * direction[1], 12, 3) +
           "*y +" + fmt_f(scale * direction[2], 12, 3) + "*z");
}

// Goes over the uses of each node twice: the first pass sums the copies, the second replaces them.
// The sums must be complete before any copy is overwritten.
void cd_average_nodal_u(int crack_only) {
  double largest[3] = {0.0, 0.0, 0.0};
  for (int node = 1; node <= fi.n_nodes; ++node) {
    if (!node_in_use(node)) continue;
    int first = fi.node_first_use[node - 1], last = fi.node_last_use[node - 1];
    double all[3] = {0.0, 0.0, 0.0}, crack[3] = {0.0, 0.0, 0.0};
    int n_all = 0, n_crack = 0;
    for (int use = first; use <= last; ++use) {
      int e = fi.use_element[use - 1], s = fi.use_shape[use - 1];
      const double* u = fr.element_u[e - 1][s - 1];
      v3_accumulate_sx(1.0, u, all);
      ++n_all;
      if (crack_element(e)) {
        v3_accumulate_sx(1.0, u, crack);
        ++n_crack;
      }
      if (node <= 2) {
        (ListLine() << "node=" << node).print();
        (ListLine() << "element=" << e).print();
        (ListLine() << u[0]).print();
      }
    }
    double average[3];
    // The division by n_all relies on node_in_use having passed over the nodes without uses.
    if (crack_only != 0 && n_crack > 0)
      v3_scale(1.0 / n_crack, crack, average);
    else
      v3_scale(1.0 / n_all, all, average);
    // All uses get the average, those on other elements too when it was formed from crack uses
    // alone. Copies 0.1 and 0.3 both become 0.2, a change of 0.1.
    for (int use = first; use <= last; ++use) {
      double* u = fr.element_u[fi.use_element[use - 1] - 1][fi.use_shape[use - 1] - 1];
      double change[3];
      // The change has to be taken before the copy below overwrites u.
      v3_absdiff(u, average, change);
      for (int c = 0; c < 3; ++c)
        if (change[c] > largest[c]) largest[c] = change[c];
      v3_copy(average, u);
    }
  }
  echo_v3_array("Max u adjustment ", largest, 1);
}

// Strict comparisons keep the element that reached a value first. The two tests are independent
// because the first value seen must replace both starting bounds.
void update_min_max(double value, int element, double& min, int& min_element, double& max,
                    int& max_element) {
  if (value > max) {
    max = value;
    max_element = element;
  }
  if (value < min) {
    min = value;
    min_element = element;
  }
}

void cd_dump_dof_range() {
  // Starting bounds outside the expected range of values; with no slots to scan they are printed
  // as they are, with element number 0.
  const double huge = static_cast<double>(1.0e30f);
  double umin[3], umax[3], pmin[3], pmax[3];
  int eumin[3] = {}, eumax[3] = {}, epmin[3] = {}, epmax[3] = {};
  for (int c = 0; c < 3; ++c) {
    umin[c] = pmin[c] = huge;
    umax[c] = pmax[c] = -huge;
  }
  for (int e = 1; e <= fi.n_elements; ++e)
    for (int s = 1; s <= fi.element_node_count[e - 1]; ++s)
      for (int c = 0; c < 3; ++c) {
        update_min_max(fr.element_u[e - 1][s - 1][c], e, umin[c], eumin[c], umax[c], eumax[c]);
        update_min_max(fr.element_p[e - 1][s - 1][c], e, pmin[c], epmin[c], pmax[c], epmax[c]);
      }
  out_line("     DISPLACEMENT AND TRACTION RANGE   ");
  std::string header = "   xyz";
  for (const char* label : {"umin", "umax", "pmin", "pmax"})
    header += "   e" + right_aligned(label, 14);
  out_line(header);
  for (int c = 0; c < 3; ++c) {
    std::string line = "  " + fmt_i(c + 1, 3);
    const int elements[4] = {eumin[c], eumax[c], epmin[c], epmax[c]};
    const double values[4] = {umin[c], umax[c], pmin[c], pmax[c]};
    for (int k = 0; k < 4; ++k) line += fmt_i(elements[k], 4) + fmt_es(values[k], 15, 5);
    out_line(line);
  }
}

// D and S must hold 27 values for each slot of the element. The nodal values come from the stored
// fields, not from the caller, and sum is cleared first.
void cd_dijkpk_sijkuk(int element, const double* D, const double* S, double* sum) {
  m3_zero(sum);
  for (int k = 0; k < fi.element_node_count[element - 1]; ++k)
    for (int c = 0; c < 3; ++c) {
      // Blocks run over the component first, then the slot: c = 1, k = 2 starts at 9 (1 + 6) = 63.
      int block = 9 * (c + 3 * k);
      m3_accumulate_sa(fr.element_p[element - 1][k][c], D + block, sum);
      m3_accumulate_sa(-fr.element_u[element - 1][k][c], S + block, sum);
    }
}

// Scalar counterpart of cd_dijkpk_sijkuk: each slot has one flux and one potential, so its kernel
// block is a single vector of three.
void cd_del_gp_hu(int element, const double* G, const double* H, double* sum) {
  v3_zero(sum);
  for (int k = 0; k < fi.element_node_count[element - 1]; ++k) {
    v3_accumulate_sx(fl.use_flux[element - 1][k], G + 3 * k, sum);
    v3_accumulate_sx(-fl.use_phi[element - 1][k], H + 3 * k, sum);
  }
}

// The caller provides room for CE_MAX_NODES nodes in xyz and stresses, since count is known only
// after the query. Each node's stress comes from the displacement gradient, which is built from
// the element's nodal values and the surface mapping at that point.
void cd_nodal_stress(int element, int region, int& count, double* xyz, double* stresses) {
  cd_choose_element(element);
  cd_choose_region(region);
  double uv[2 * CE_MAX_NODES];
  ce_query_uv_nodes(uv, count);
  const int ld = CE_MAX_NODES;
  for (int a = 0; a < count; ++a) {
    double Q[9], table[3 * ld], phi = 0.0, grad[9], at[2], point[3];
    // The coordinates are those of the node itself, even when its stress is taken at the shifted
    // point.
    ce_uv_to_xyz(uv + 2 * a, xyz + 3 * a);
    // The stress is singular at a node on a crack front (the mapping of a
    // quarter-point element has no normal there): such a node takes the
    // stress of the point a small step towards the element's centroid,
    // about 1 / CE_FRONT_STEP times the element's own level.
    v2_copy(uv + 2 * a, at);
    if (!ce_uv_is_regular(at)) ce_uv_off_front(uv + 2 * a, at);
    if (!ce_uv_is_regular(at)) {
      (ListLine() << " Warning: no stress at node " << a + 1 << " of the degenerate element "
                  << element)
          .print();
      // Zeros keep the nine values defined, and the later nodes keep their place at 9a.
      for (int c = 0; c < 9; ++c) stresses[9 * a + c] = 0.0;
      continue;
    }
    // Fills Q and the table at the evaluation point; apply_bmnks_cmnks_phi needs both, together
    // with the potential at the same point.
    ce_uv_to_xyz_taylor(at, point, Q, ld, table);
    ce_uv_to_phi(at, phi);
    apply_bmnks_cmnks_phi(count, ld, table, Q, &fr.element_u[element - 1][0][0],
                          &fr.element_p[element - 1][0][0], phi, grad);
    cd_linear_stress_tensor(grad, stresses + 9 * a);
  }
}
