/*
 * Assembles the coefficients and right-hand side of a boundary element system, solves it and
 * copies the solution back to the element nodes. Moduli are first scaled so that displacement and
 * traction unknowns have comparable size. The build routines then pair each active element with
 * the collocation points that see it and add kernel integrals to the equations of those points.
 * Retrieval divides the scale out of the tractions, adds the rotation and gravity fields and
 * restores the moduli. Element, node and point numbers start at 1, hence the - 1 in the array
 * indices, and many calls act on the element or region made current beforehand.
 */
#include "dense_coffs.h"

#include <cmath>
#include <cstdio>

#include "algebra.h"
#include "bc.h"
#include "DM.h"
#include "domain.h"
#include "element.h"
#include "errors.h"
#include "f_format.h"
#include "field.h"
#include "material_param.h"
#include "near_field.h"
#include "nodal_quantities.h"

namespace {

auto& fi = field_int1;
auto& f2 = field_int2;
auto& fr = field_real;
auto& cur = current_domain;

// Set by the first successful retrieval of case 1, so that the body load fields and the unscaling
// of the properties are applied once.
bool load_case_retrieved = false;

// Region numbers start at 1, which leaves 0 free to mean that none is defined.
int last_defined_region() {
  for (int r = MAX_REGIONS; r >= 1; --r)
    if (region_int.region_defined[r - 1]) return r;
  return 0;
}

// Changes the stored constants of each defined region in place. The current constants are a
// separate set, so a region is installed again afterwards; the last defined region is current on
// return.
void scale_regions(double factor) {
  for (int r = 0; r < MAX_REGIONS; ++r) {
    if (!region_int.region_defined[r]) continue;
    region_real.region_E[r] *= factor;
    region_real.region_rho[r] *= factor;
  }
  int last = last_defined_region();
  if (last) cd_choose_region(last);  // reinstalls even when already current
}

void progress(int e, int every) {
  if (e % every == 0) (ListLine() << " Element " << e).print();
}

void tent_flag_line(int tent_flag) {
  out_line(" primary BIE integrals with tent flag = " + fmt_a_right(tent_flag ? "TRUE" : "FALSE", 5));
}

// Limits the stored count to 0 .. MAX_COLLOC, so loops over the points stay inside the per-element
// arrays.
int point_count(int e) {
  int n = fi.element_colloc_count[e - 1];
  return n < 0 ? 0 : (n > MAX_COLLOC ? MAX_COLLOC : n);
}

// Shape values of the current element at point s of element e.
void shapes_at_point(int e, int s, double* N) {
  ce_uv_to_ni(fr.colloc_uv[e - 1][s - 1], N);
}

// Adds w * q to the three equations of a point, in right-hand side column 1.
void add_rhs(const int* equations, const double* q, double w) {
  for (int i = 0; i < 3; ++i) gm_add_to_rhs(1, equations[i], w * q[i]);
}

// For every active element e made current, and every point (r, s) of the
// type whose region lies on one side of e: visit(e, r, s, w).
template <typename Visit>
void for_points_on_elements(int type, int every, Visit visit) {
  // The element is the outer loop because making it current is needed once for all points it is
  // integrated against. Progress is reported before the active test, so inactive elements still
  // count in it.
  for (int e = 1; e <= fi.n_elements; ++e) {
    progress(e, every);
    if (!fi.element_active[e - 1]) continue;
    cd_choose_element(e);
    for (int r = 1; r <= fi.n_elements; ++r) {
      if (!fi.element_active[r - 1]) continue;
      for (int s = 1; s <= point_count(r); ++s) {
        double w = 0.0;
        if (colloc_element_check(s, r, type, e, w)) visit(e, r, s, w);
      }
    }
  }
}

}  // namespace

// Compares squared distances over all pairs of nodes in use and takes one root at the end. The
// work grows with the square of the node count; fewer than two nodes in use give 0.
double cd_largest_node_distance() {
  double largest2 = 0.0;
  for (int i = 1; i <= fi.n_nodes; ++i) {
    if (!node_in_use(i)) continue;
    for (int j = i + 1; j <= fi.n_nodes; ++j) {
      if (!node_in_use(j)) continue;
      double d2 = 0.0;
      v3_dist2(fr.node_xyz[i - 1], fr.node_xyz[j - 1], d2);
      if (d2 > largest2) largest2 = d2;
    }
  }
  return std::sqrt(largest2);
}

// The scale is the model extent over the harmonic mean of the moduli. Moduli 100 and 300 give 2 /
// (1/100 + 1/300) = 150; with L = 3 the scale is 0.02, and the moduli become 2 and 6. Returns 1
// when the scaling was applied and 0 when it was not.
int determine_traction_scale() {
  double L = cd_largest_node_distance();
  int defined = 0;
  double inverse_sum = 0.0;
  bool zero_modulus = false;
  for (int r = 0; r < MAX_REGIONS; ++r) {
    if (!region_int.region_defined[r]) continue;
    ++defined;
    if (region_real.region_E[r] == 0.0)
      zero_modulus = true;
    else
      inverse_sum += 1.0 / region_real.region_E[r];
  }
  double Eh = defined && !zero_modulus && inverse_sum != 0.0 ? defined / inverse_sum : 0.0;
  // ten significant digits: a single region prints its own modulus
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%.10g %.10g", L, Eh);
  (ListLine() << " Traction scale: largest node distance, mean modulus" << numbers).print();
  double scale = Eh != 0.0 ? L / Eh : 0.0;
  // Catches a zero, negative, infinite or NaN scale. The scale becomes 1 and the properties stay
  // untouched, so later divisions by it change nothing.
  if (!(std::isfinite(scale) && scale > 0.0)) {
    mark_error_s(" Traction scale undefined: no region, a zero modulus or no extent");
    fr.traction_scale = 1.0;
    return 0;
  }
  fr.traction_scale = scale;
  scale_regions(scale);
  return 1;
}

void unscale_properties() { scale_regions(1.0 / fr.traction_scale); }

// K is a 3x3 block stored by columns: row i goes to equations[i], column j to the unknown j of
// node m of element e. Kind 'S' selects the displacement unknowns and 'D' the traction unknowns;
// other kinds add nothing.
void cd_insert_coffs(char kind, double scale, const double* K, int e, int m,
                     const int* equations) {
  if (kind != 'S' && kind != 'D') return;
  const int* dofs = kind == 'S' ? fi.u_dof[e - 1][m - 1] : fi.p_dof[e - 1][m - 1];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) gm_add_to_coff(equations[i], dofs[j], scale * K[i + 3 * j]);
}

void cd_build_dense_part(int tent_flag) {
  tent_flag_line(tent_flag);
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (!fi.element_active[e - 1]) continue;
    // The loop below accumulates into these matrices, so they must start at zero on each build.
    for (int s = 1; s <= point_count(e); ++s) m3_zero(fr.colloc_free_term[e - 1][s - 1]);
  }
  double U[9 * CE_MAX_NODES], P[9 * CE_MAX_NODES];
  for_points_on_elements(0, 10, [&](int e, int r, int s, double w) {
    int position = 0;
    // r == e tells the integration that the point belongs to the element being integrated.
    ce_piks_with_tent(fr.colloc_xyz[r - 1][s - 1], fr.colloc_direction[r - 1][s - 1], U, P,
                      position, tent_flag, f2.colloc_approach[r - 1][s - 1], r == e,
                      f2.colloc_tent[r - 1][s - 1]);
    const int* eqn = f2.colloc_eqn[r - 1][s - 1];
    double* free_term = fr.colloc_free_term[r - 1][s - 1];
    for (int m = 1; m <= fi.element_node_count[e - 1]; ++m) {
      const double* Um = U + 9 * (m - 1);
      const double* Pm = P + 9 * (m - 1);
      cd_insert_coffs('D', w, Um, e, m, eqn);
      cd_insert_coffs('S', -w, Pm, e, m, eqn);
      // Sums the weighted P blocks over all nodes and elements the point sees. cd_add_body_sums
      // reads this total, so it may run only after the whole loop.
      m3_accumulate_sa(w, Pm, free_term);
    }
  });
  if (tent_flag) cd_add_weighted_dof(0);
  cd_add_body_sums(0);
  if (cur.cur_alpha > 0.0) cd_add_thermal_u_terms();
}

// The traction counterpart of cd_build_dense_part: the third-order kernels are contracted with the
// normal at the collocation point, which leaves the 3x3 blocks that cd_insert_coffs takes.
void cd_build_dense_tract() {
  double D[27 * CE_MAX_NODES], S[27 * CE_MAX_NODES];
  for_points_on_elements(1, 5, [&](int e, int r, int s, double w) {
    int position = 0;
    ce_sijks(fr.colloc_xyz[r - 1][s - 1], fr.colloc_direction[r - 1][s - 1], D, S, position);
    const double* n = fr.colloc_normal[r - 1][s - 1];
    const int* eqn = f2.colloc_eqn[r - 1][s - 1];
    for (int m = 1; m <= fi.element_node_count[e - 1]; ++m) {
      double Sn[9], Dn[9];
      m3_sijkxj(S + 27 * (m - 1), n, Sn);
      m3_sijkxj(D + 27 * (m - 1), n, Dn);
      cd_insert_coffs('S', -w, Sn, e, m, eqn);
      cd_insert_coffs('D', w, Dn, e, m, eqn);
    }
  });
  cd_add_weighted_dof(1);
  if (cur.cur_alpha > 0.0) new_add_thermal_p_parts(0);
}

// Puts the accumulated matrix F on the displacement unknowns at the point itself, for points with
// tent value 2. The build subtracted the same P blocks, so where the shape values sum to 1, a
// uniform displacement contributes F - F = 0 to the equation.
void cd_add_body_sums(int type) {
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (!fi.element_active[e - 1]) continue;
    bool made_current = false;
    for (int s = 1; s <= point_count(e); ++s) {
      if (!collocation_check(s, e, type) || f2.colloc_tent[e - 1][s - 1] != 2) continue;
      // The element is made current only when a point qualifies, and once for all its points;
      // shapes_at_point depends on it.
      if (!made_current) cd_choose_element(e);
      made_current = true;
      double N[CE_MAX_NODES];
      shapes_at_point(e, s, N);
      const double* F = fr.colloc_free_term[e - 1][s - 1];
      const int* eqn = f2.colloc_eqn[e - 1][s - 1];
      for (int m = 1; m <= fi.element_node_count[e - 1]; ++m)
        cd_insert_coffs('S', N[m - 1], F, e, m, eqn);
    }
  }
}

// Adds the local term of each equation, the interpolated unknown at the point with a negative
// factor. Type 0 uses displacements with -1; type 1 uses tractions with the sign of the point's
// orientation to its element.
void cd_add_weighted_dof(int type) {
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (!fi.element_active[e - 1]) continue;
    bool made_current = false;
    for (int s = 1; s <= point_count(e); ++s) {
      if (!collocation_check(s, e, type)) continue;
      if (!made_current) cd_choose_element(e);
      made_current = true;
      double N[CE_MAX_NODES];
      shapes_at_point(e, s, N);
      double factor = type == 0 ? -1.0 : -colloc_orientation(s, e, e);
      const int* eqn = f2.colloc_eqn[e - 1][s - 1];
      for (int m = 1; m <= fi.element_node_count[e - 1]; ++m) {
        const int* dofs = type == 0 ? fi.u_dof[e - 1][m - 1] : fi.p_dof[e - 1][m - 1];
        for (int i = 0; i < 3; ++i) gm_add_to_coff(eqn[i], dofs[i], factor * N[m - 1]);
      }
    }
  }
}

// Thermal load of the displacement equations: cd_del_gp_hu reduces the kernel vectors to one
// 3-vector, which goes to the right-hand side with the point's weight.
void cd_add_thermal_u_terms() {
  double El[3 * CE_MAX_NODES], Fl[3 * CE_MAX_NODES];
  for_points_on_elements(0, 10, [&](int e, int r, int s, double w) {
    int position = 0;
    ce_el_fl(fr.colloc_xyz[r - 1][s - 1], fr.colloc_direction[r - 1][s - 1], El, Fl, position);
    double q[3];
    cd_del_gp_hu(e, El, Fl, q);
    add_rhs(f2.colloc_eqn[r - 1][s - 1], q, w);
  });
}

void new_add_thermal_p_parts(int tent_flag) {
  tent_flag_line(tent_flag);
  double M[9 * CE_MAX_NODES], V[9 * CE_MAX_NODES];
  for_points_on_elements(1, 10, [&](int e, int r, int s, double w) {
    int position = 0;
    ce_viks_with_tent(fr.colloc_xyz[r - 1][s - 1], fr.colloc_direction[r - 1][s - 1], M, V,
                      position, tent_flag, f2.colloc_approach[r - 1][s - 1], r == e,
                      f2.colloc_tent[r - 1][s - 1]);
    const double* n = fr.colloc_normal[r - 1][s - 1];
    double Mn[3 * CE_MAX_NODES], Vn[3 * CE_MAX_NODES];
    for (int m = 0; m < fi.element_node_count[e - 1]; ++m) {
      // Contracting each 3x3 block with the normal gives one 3-vector per node, the layout in
      // which cd_del_gp_hu also receives El and Fl.
      m3_ax(M + 9 * m, n, Mn + 3 * m);
      m3_ax(V + 9 * m, n, Vn + 3 * m);
    }
    double q[3];
    cd_del_gp_hu(e, Mn, Vn, q);
    add_rhs(f2.colloc_eqn[r - 1][s - 1], q, w);
  });
  cd_add_thermal_left_term();
}

// Adds the thermal stress term beta * T along the normal at the point, with T interpolated from
// the nodal use_phi values.
void cd_add_thermal_left_term() {
  for (int r = 1; r <= fi.n_elements; ++r) {
    if (!fi.element_active[r - 1]) continue;
    bool made_current = false;
    for (int s = 1; s <= point_count(r); ++s) {
      double w = 0.0;
      if (!colloc_element_check(s, r, 1, r, w)) continue;
      if (!made_current) cd_choose_element(r);
      made_current = true;
      // With cur_nu = 0.25 this is 2 * 1.25 / 0.5 = 5 times cur_alpha * cur_G. The divisor reaches
      // zero at cur_nu = 0.5.
      double beta = 2.0 * cur.cur_alpha * cur.cur_G * (1.0 + cur.cur_nu) /
                    (1.0 - 2.0 * cur.cur_nu);
      double N[CE_MAX_NODES], T = 0.0;
      shapes_at_point(r, s, N);
      for (int m = 0; m < fi.element_node_count[r - 1]; ++m)
        T += field_laplace_real.use_phi[r - 1][m] * N[m];
      add_rhs(f2.colloc_eqn[r - 1][s - 1], fr.colloc_normal[r - 1][s - 1], beta * T * w);
    }
  }
}

// A nonzero solver status is returned at once and the element results are left alone; otherwise
// case 1 is retrieved and its status returned.
int cd_solve() {
  int status = gm_solve();
  return status ? status : cd_retrieve(1);
}

int cd_iterative_solve(int method) {
  int status = gm_iterative_solve(method);
  return status ? status : cd_retrieve(1);
}

// These two only pass on the solver status; element results are filled by a separate cd_retrieve
// call.
int cd_factor() { return gm_factor(); }
int cd_backsub() { return gm_backsub(); }

namespace {

void add_particular(int e, int k, const double* u_p, const double* t_p) {
  v3_accumulate_sx(1.0, u_p, fr.element_u[e - 1][k - 1]);
  // t_p comes from scaled constants, while element_p is already in true units, so the scale is
  // divided out here.
  v3_accumulate_sx(1.0 / fr.traction_scale, t_p, fr.element_p[e - 1][k - 1]);
}

// The particular solutions of rotation and gravity at every slot, from the
// (still scaled) constants of the element's region.
void add_body_load_fields() {
  double w2 = 0.0;
  v3_dot(cur.cur_omega, cur.cur_omega, w2);
  // The threshold is on the square, so it corresponds to an angular speed of 1e-20.
  const bool rotation = w2 > 1e-40;
  const bool gravity = cur.gravity > static_cast<double>(1e-15f);
  if (!rotation && !gravity) return;
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (!fi.element_active[e - 1]) continue;
    const int region = region_el(e);
    for (int k = 1; k <= fi.element_node_count[e - 1]; ++k) {
      double u_p[3], t_p[3];
      if (region > 0) cd_choose_region(region);
      if (rotation) {
        rotate_post(u_p, t_p, k, e);
        add_particular(e, k, u_p, t_p);
      }
      if (gravity) {
        gravity_field(e, k, u_p, t_p);
        add_particular(e, k, u_p, t_p);
      }
    }
  }
}

}  // namespace

// Overwrites the displacements and tractions of active elements with those of rhs_case. A failing
// gm_retrieve is returned before anything is changed.
int cd_retrieve(int rhs_case) {
  int status = gm_retrieve(rhs_case);
  if (status) return status;
  for (int e = 1; e <= fi.n_elements; ++e) {
    if (!fi.element_active[e - 1]) continue;
    for (int k = 0; k < fi.element_node_count[e - 1]; ++k)
      for (int c = 0; c < 3; ++c) {
        double u = 0.0, p = 0.0;
        gm_get_dof_value(rhs_case, fi.u_dof[e - 1][k][c], u);
        gm_get_dof_value(rhs_case, fi.p_dof[e - 1][k][c], p);
        fr.element_u[e - 1][k][c] = u;
        fr.element_p[e - 1][k][c] = p / fr.traction_scale;
      }
  }
  if (rhs_case == 1 && !load_case_retrieved) {
    load_case_retrieved = true;
    // Must precede the unscaling: the particular solutions are formed from scaled constants, and
    // add_particular divides by the scale. Unscaling twice would divide the moduli and densities
    // again, which the flag prevents.
    add_body_load_fields();
    if (fr.traction_scale != 1.0) unscale_properties();
  }
  return 0;
}
