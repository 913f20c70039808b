/*
 * Turns the condition codes and values of element slots into linear rows in displacement and
 * traction and enters them in the global system. cd_pass_filtered_bc_equations walks the node
 * uses; for a use with a condition side on an exterior element, bc_install has bc_coefficients
 * build three rows and passes on those the filter accepts. Rotation and gravity enter as
 * particular solutions subtracted from the right-hand side. The current element and installed
 * region are shared state, so they must be set before geometry or material values are read.
 */
#include "bc.h"

#include <cmath>
#include <cstdio>

#include "DM.h"
#include "algebra.h"
#include "domain.h"
#include "element.h"
#include "errors.h"
#include "f_format.h"
#include "material_param.h"

namespace {

// Element, slot, node and use numbers count from 1, the arrays from 0, hence the - 1 in the
// subscripts.
FieldInt1& fi = field_int1;
FieldInt2& f2 = field_int2;
FieldReal& fr = field_real;

// (i,j) of a 3 x 3 matrix by columns, 0-based
double& at(double* M, int i, int j) { return M[i + 3 * j]; }

// Row i of M = s v.
void set_row(double* M, int i, double s, const double* v) {
  for (int j = 0; j < 3; ++j) at(M, i, j) = s * v[j];
}

// Makes the element current and gives its frame at the slot (Q by columns:
// e1, e2, e3 = unit normal) and the slot's natural coordinates.
void frame_at_slot(int element, int slot, double* uv, double* Q) {
  cd_choose_element(element);
  ce_uv_of_node(slot, uv);
  ce_uv_to_q(uv, Q);
}

void install_region_of(int element) {
  // A region number of 0 or less keeps the region installed before.
  const int region = region_el(element);
  if (region > 0) cd_choose_region(region);
}

// The unit sum of the normals at the node of all uses in the traction
// sector of the use of `element` at `slot`.
void sector_normal(int element, int slot, double* normal) {
  const int node = fi.element_nodes[element - 1][slot - 1];
  int use = 0;
  cd_find_use(node, element, use);
  v3_zero(normal);
  if (use == 0) return;
  const int master = f2.use_sector_master[use - 1];
  for (int w = fi.node_first_use[node - 1]; w <= fi.node_last_use[node - 1]; ++w) {
    if (f2.use_sector_master[w - 1] != master) continue;
    double uv[2], Q[9];
    frame_at_slot(fi.use_element[w - 1], fi.use_shape[w - 1], uv, Q);
    v3_accumulate_sx(1.0, Q + 6, normal);
  }
  double len = 0.0;
  v3_length(normal, len);
  if (len > 0.0) v3_scale(1.0 / len, normal, normal);
}

// Lame's lambda of the installed region.
double installed_lambda() {
  // E = 2.6 and nu = 0.3 give 0.78 / (1.3 * 0.4) = 1.5; nu = 0.5 would make the divisor zero.
  const double E = current_domain.cur_E, nu = current_domain.cur_nu;
  return E * nu / ((1.0 + nu) * (1.0 - 2.0 * nu));
}

}  // namespace

bool bc_null_filter(int) { return true; }

void bc_coefficients(int element, int slot, const int* kinds, const double* values, double* A,
                     double* B, double* r) {
  m3_zero(A);
  m3_zero(B);
  v3_zero(r);
  // The first kind alone selects symmetry or spring, which take the whole slot in its own frame;
  // other kinds are handled axis by axis in global axes.
  if (kinds[0] == BC_SYMMETRY || kinds[0] == BC_SPRING) {
    double uv[2], Q[9];
    frame_at_slot(element, slot, uv, Q);
    const double *e1 = Q, *e2 = Q + 3, *e3 = Q + 6;
    if (kinds[0] == BC_SYMMETRY) {
      set_row(A, 0, 1.0, e3);
      set_row(B, 1, 1.0, e1);
      set_row(B, 2, 1.0, e2);
    } else {
      // Each direction gets t + s u = 0, so the traction opposes the displacement; values[1] is
      // the one stiffness for all three.
      const double s = values[1];
      const double* rows[3] = {e3, e1, e2};
      for (int i = 0; i < 3; ++i) {
        set_row(B, i, 1.0, rows[i]);
        set_row(A, i, s, rows[i]);
      }
    }
  } else {
    for (int i = 0; i < 3; ++i) {
      switch (kinds[i]) {
        case BC_DISPLACEMENT:
          at(A, i, i) = 1.0;
          r[i] = values[i];
          break;
        case BC_TRACTION:
        case BC_TRACTION_5:
        case BC_TRACTION_FREE_OF_FLEX:
          at(B, i, i) = 1.0;
          r[i] = values[i];
          break;
        default:
          mark_error_i(" Unknown bc ", kinds[i]);
          (ListLine() << " element, slot, kind, value " << element << slot << kinds[i]
                      << values[i])
              .print();
      }
    }
  }
  // The traction unknown carries the scale: with traction_scale 4 a prescribed 10 becomes 0.25 p =
  // 10, so p = 40.
  m3_scale(1.0 / fr.traction_scale, B, B);

  const double* omega = current_domain.cur_omega;
  double w2 = 0.0;
  v3_dot(omega, omega, w2);
  if (w2 > 1e-40) {
    install_region_of(element);
    double u_p[3], t_p[3];
    rotate_post(u_p, t_p, slot, element);
    rotate_bc(A, B, u_p, t_p, r);
  }
  if (current_domain.gravity > static_cast<double>(1e-15f)) {
    install_region_of(element);
    double u_p[3], t_p[3];
    gravity_field(element, slot, u_p, t_p);
    rotate_bc(A, B, u_p, t_p, r);
  }
}

void bc_pass_matrix_coefficients(const int* kinds, BcFilter filter, const double* M,
                                 const int* equations, const int* dofs) {
  for (int i = 0; i < 3; ++i) {
    // The matrix and right-hand side calls need the same kinds and filter, or a rejected row would
    // be entered in part.
    if (!filter(kinds[i])) continue;
    for (int j = 0; j < 3; ++j)
      if (M[i + 3 * j] != 0.0) gm_add_to_coff(equations[i], dofs[j], M[i + 3 * j]);
  }
}

void bc_pass_rhs_coefficients(const int* kinds, BcFilter filter, const double* r,
                              const int* equations) {
  const int load_case = 1;
  for (int i = 0; i < 3; ++i)
    if (filter(kinds[i]) && r[i] != 0.0) gm_add_to_rhs(load_case, equations[i], r[i]);
}

void bc_install(int element, int slot, BcFilter filter, const int* kinds, const int* equations,
                const int* u_dofs, const int* p_dofs, const double* values) {
  double A[9], B[9], r[3];
  bc_coefficients(element, slot, kinds, values, A, B, r);
  bc_pass_matrix_coefficients(kinds, filter, A, equations, u_dofs);
  bc_pass_matrix_coefficients(kinds, filter, B, equations, p_dofs);
  bc_pass_rhs_coefficients(kinds, filter, r, equations);
}

void cd_pass_filtered_bc_equations(BcFilter filter) {
  int cursor = 0, use = 0, e = 0, k = 0;
  cd_init_use_loop(cursor);
  while (cd_next_use(cursor, use, e, k)) {
    const int b = f2.use_bc_side[use - 1];
    // A side of 0 has no equation numbers; other sides count from 1.
    if (!exterior_element(e) || b == 0) continue;
    bc_install(e, k, filter, fi.bc_kind[e - 1][k - 1], fi.element_eqn[e - 1][k - 1][b - 1],
               fi.u_dof[e - 1][k - 1], fi.p_dof[e - 1][k - 1], fr.bc_value[e - 1][k - 1]);
  }
}

// Compares magnitudes with an absolute tolerance: 5 and -5 count as the same, 0 and 1e-6 do not.
bool same_user_real8(double a, double b) {
  return std::fabs(std::fabs(a) - std::fabs(b)) <= static_cast<double>(1e-8f);
}

bool bc_same_bc(int use_a, const double* normal_a, int use_b, const double* normal_b) {
  double d = 0.0;
  v3_dot(normal_a, normal_b, d);
  // Both normals must have unit length, so that the product is a cosine; 0.98 allows about 11
  // degrees between them.
  if (d < static_cast<double>(0.98f)) return false;
  const int ea = fi.use_element[use_a - 1] - 1, ka = fi.use_shape[use_a - 1] - 1;
  const int eb = fi.use_element[use_b - 1] - 1, kb = fi.use_shape[use_b - 1] - 1;
  for (int c = 0; c < 3; ++c) {
    if (fi.bc_kind[ea][ka][c] != fi.bc_kind[eb][kb][c]) return false;
    if (!same_user_real8(fr.bc_value[ea][ka][c], fr.bc_value[eb][kb][c])) return false;
  }
  return true;
}

void gravity_field(int element, int slot, double* u_p, double* t_p) {
  double uv[2], xyz[3], n[3], jacobian = 0.0;
  cd_choose_element(element);
  ce_uv_of_node(slot, uv);
  ce_uv_to_cartesian(uv, xyz, n, jacobian);
  const double x = xyz[0], y = xyz[1], z = xyz[2];
  // The field is uniaxial stress, sigma_zz = gamma z, which balances a body force gamma towards
  // -z. Hence only the z component of the normal yields traction: gamma = 2, z = 3 and n = (0, 0,
  // 1) give t_p = (0, 0, 6). The caller installs the region first.
  const double gamma = current_domain.gravity * current_domain.cur_rho;
  const double E = current_domain.cur_E, nu = current_domain.cur_nu;
  const double lambda = installed_lambda();
  const double G = E / (2.0 * (1.0 + nu));
  const double T = 2.0 * G * (3.0 * lambda + 2.0 * G);
  u_p[0] = -gamma * lambda * x * z / T;
  u_p[1] = -gamma * lambda * y * z / T;
  u_p[2] = gamma * (lambda + G) * z * z / T + gamma * lambda * (x * x + y * y) / (2.0 * T);
  t_p[0] = 0.0;
  t_p[1] = 0.0;
  t_p[2] = gamma * z * n[2];
}

// Solves in a frame whose third axis is the rotation axis through the origin, then turns
// displacement and stress back to global axes. Element, region and a nonzero omega must be set.
void rotate_field(const double* uv, const double* Q, double* u_p, double* t_p) {
  const CurrentDomain& d = current_domain;
  double a[3];
  v3_unit(d.cur_omega, a);
  const double h = std::sqrt(a[0] * a[0] + a[1] * a[1]);
  double R[9];  // columns e1, e2, e3 of the rotation frame
  double *e1 = R, *e2 = R + 3, *e3 = R + 6;
  v3_copy(a, e3);
  // h is the sine of the angle between the axis and z. Near zero it cannot divide, so a fixed
  // frame is used, with the sign in e2 keeping it right-handed for an axis along -z.
  if (h > 1e-20) {
    e1[0] = a[1] / h, e1[1] = -a[0] / h, e1[2] = 0.0;
    e2[0] = a[2] * a[0] / h, e2[1] = a[2] * a[1] / h, e2[2] = -h;
  } else {
    e1[0] = 1.0, e1[1] = 0.0, e1[2] = 0.0;
    e2[0] = 0.0, e2[1] = a[2] > 0.0 ? 1.0 : -1.0, e2[2] = 0.0;
  }
  double xyz[3], local[3];
  ce_uv_to_xyz(uv, xyz);
  m3_atx(R, xyz, local);
  const double x1 = local[0], x2 = local[1], x3 = local[2];
  const double rr = x1 * x1 + x2 * x2;
  const double lambda = installed_lambda(), G = d.cur_G;
  double w2 = 0.0;
  v3_dot(d.cur_omega, d.cur_omega, w2);
  // These constants make the stress divergence -rho w2 times the distance vector from the axis; s
  // cancels the axial part through s (G + lambda) + G b = 0. With G = lambda = 1 and rho w2 = 24:
  // b = 1, ca = -9/8, s = -1/2.
  const double b = d.cur_rho * w2 / (8.0 * (lambda + 2.0 * G));
  const double ca = -(4.0 * G + 5.0 * lambda) * b / (4.0 * (G + lambda));
  const double s = -G * b / (G + lambda);

  const double radial = ca * rr + s * x3 * x3;
  const double u_local[3] = {x1 * radial, x2 * radial, b * x3 * rr};
  m3_ax(R, u_local, u_p);

  const double tr = (4.0 * ca + b) * rr + 2.0 * s * x3 * x3;
  double S[9];  // local stress, symmetric
  at(S, 0, 0) = 2.0 * G * (ca * (3.0 * x1 * x1 + x2 * x2) + s * x3 * x3) + lambda * tr;
  at(S, 1, 1) = 2.0 * G * (ca * (x1 * x1 + 3.0 * x2 * x2) + s * x3 * x3) + lambda * tr;
  at(S, 2, 2) = 2.0 * G * b * rr + lambda * tr;
  at(S, 0, 1) = at(S, 1, 0) = 4.0 * G * ca * x1 * x2;
  at(S, 0, 2) = at(S, 2, 0) = 2.0 * G * (s + b) * x1 * x3;
  at(S, 1, 2) = at(S, 2, 1) = 2.0 * G * (s + b) * x2 * x3;
  double sigma[9];
  m3_abat(R, S, sigma);
  m3_ax(sigma, Q + 6, t_p);
}

void rotate_post(double* u_p, double* t_p, int slot, int element) {
  double n[3], uv[2], Q[9];
  sector_normal(element, slot, n);
  // sector_normal may leave another element current, so the slot's own element is chosen again
  // before rotate_field maps uv.
  frame_at_slot(element, slot, uv, Q);
  // The sector normal replaces the slot's own, so all uses of one sector take their traction on
  // the same normal.
  v3_copy(n, Q + 6);
  rotate_field(uv, Q, u_p, t_p);
}

void rotate_bc(const double* A, const double* B, const double* u_p, const double* t_p,
               double* r) {
  // The unknowns become total minus particular field: a row u = 0 with u_p = 0.2 turns into u =
  // -0.2.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i] -= A[i + 3 * j] * u_p[j] + B[i + 3 * j] * t_p[j];
}

void cd_evaluate_bc_rank(int node, int& nr, int& nc, int& rank, int show) {
  // Unit scale keeps the entries of A and B comparable for the relative rank tolerance; the global
  // value is put back after the loop.
  const double scale = fr.traction_scale;
  fr.traction_scale = 1.0;
  bct_init();
  if (node_in_use(node))
    for (int u = fi.node_first_use[node - 1]; u <= fi.node_last_use[node - 1]; ++u) {
      if (f2.use_sector_master[u - 1] != u) continue;
      const int e = fi.use_element[u - 1] - 1, k = fi.use_shape[u - 1] - 1;
      double A[9], B[9], r[3];
      bc_coefficients(e + 1, k + 1, fi.bc_kind[e][k], fr.bc_value[e][k], A, B, r);
      bct_add_3_constraints(A, B, r);
    }
  fr.traction_scale = scale;
  // Printing comes before bct_evaluate_rank, whose factorization overwrites the matrix.
  if (show) {
    out_line(" node " + fmt_i(node, 5));
    bct_show();
  }
  bct_evaluate_rank(nr, nc, rank);
  if (show) out_line("  Rank data :" + fmt_i(nr, 5) + fmt_i(nc, 5) + fmt_i(rank, 5));
}
