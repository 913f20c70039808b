// Evaluation of the current element at natural coordinates (u,v).
#include "algebra.h"
#include "element.h"
#include "errors.h"
#include "f_format.h"
#include "shape.h"

namespace {

const double* node_xyz() { return &ce_float.ce_xyz[0][0]; }

// Shape values, and with level >= 1 their first derivatives, of the current
// family at one point.
void point_shapes(const double* uv, int level, double* N, double* du, double* dv) {
  const double u = uv[0], v = uv[1];
  switch (ce_int.ce_type) {
    case FAMILY_T3:
      shape_3_lin(u, v, 1.0 - u - v, N, level, du, dv, nullptr, nullptr, nullptr);
      break;
    case FAMILY_Q4: shape_4_lin(u, v, N, level, du, dv, nullptr, nullptr, nullptr); break;
    case FAMILY_T6: shape_6_qua(u, v, 1.0 - u - v, N, level, du, dv, nullptr, nullptr); break;
    default: shape_8_qua(u, v, N, level, du, dv, nullptr, nullptr); break;
  }
}

// Position and tangents with the shape values and derivatives used.
void position_and_tangents(const double* uv, double* xyz, double* xu, double* xv, double* N,
                           double* du, double* dv) {
  point_shapes(uv, 1, N, du, dv);
  v3_lincomb(node_xyz(), N, ce_int.ce_nodes, xyz);
  v3_lincomb(node_xyz(), du, ce_int.ce_nodes, xu);
  v3_lincomb(node_xyz(), dv, ce_int.ce_nodes, xv);
}

// Whether the tangents span the surface: both have a length that is not
// negligible beside the element's size and the sine of the angle between
// them is not negligible. Node positions written to six digits, or turned
// in floating point, leave a front's mapping a little short of singular,
// with a tangent of rounding noise, which must not pass for regular.
bool regular_tangents(const double* xu, const double* xv) {
  double lu = 0.0, lv = 0.0, c[3], area = 0.0;
  v3_length(xu, lu);
  v3_length(xv, lv);
  v3_cross_len(xu, xv, c, area);
  const double small = 1e-3 * ce_float.ce_size;
  return lu > small && lv > small && area > 1e-3 * lu * lv;
}

// Frame from the tangents: e1 along x_u, e3 the unit normal, e2 = e3 x e1.
void frame(const double* xu, const double* xv, double* Q) {
  double c[3], len = 0.0;
  v3_unit(xu, Q);
  v3_cross_len(xu, xv, c, len);
  v3_unit(c, Q + 6);
  v3_cross_len(Q + 6, Q, c, len);
  v3_unit(c, Q + 3);
}

// Taylor table: N_k and the derivatives along e1 and e2; false (with the
// warning) when a tangent has zero length.
bool taylor(const double* uv, double* xyz, double* Q, int ld, double* table, double* xu, double* xv,
            double* du, double* dv) {
  double N[CE_MAX_NODES];
  position_and_tangents(uv, xyz, xu, xv, N, du, dv);
  double lu = 0.0, lv = 0.0;
  v3_length(xu, lu);
  v3_length(xv, lv);
  if (lu <= 0.0 || lv <= 0.0) {
    (ListLine() << " ce_uv_to_xyz_Taylor_tang: ").print();
    (ListLine() << " Warning: zero length tangent vectors").print();
    return false;
  }
  frame(xu, xv, Q);
  double a[3], b[3];
  m3_atx(Q, xu, a);
  m3_atx(Q, xv, b);
  const double det = a[0] * b[1] - a[1] * b[0];
  for (int k = 0; k < ce_int.ce_nodes; ++k) {
    table[k] = N[k];
    table[ld + k] = (b[1] * du[k] - a[1] * dv[k]) / det;
    table[2 * ld + k] = (a[0] * dv[k] - b[0] * du[k]) / det;
  }
  return true;
}

// Natural coordinates of the two corners of an edge; false after the range
// report for an edge the family does not have.
bool edge_ends(int edge, const double*& p0, const double*& p1) {
  const int f = ce_int.ce_type - 1;
  if (!int_range_ok(edge, 1, et_indexing.edge_count[f], "edge", "ce_edge_param")) return false;
  p0 = et_indexing_double.node_uv[f][et_indexing.corner_cycle[f][edge - 1] - 1];
  p1 = et_indexing_double.node_uv[f][et_indexing.corner_cycle[f][edge] - 1];
  return true;
}

}  // namespace

void ce_uv_to_xyz(const double* uv, double* xyz) {
  double N[CE_MAX_NODES];
  point_shapes(uv, 0, N, nullptr, nullptr);
  v3_lincomb(node_xyz(), N, ce_int.ce_nodes, xyz);
}

void ce_uv_to_ni(const double* uv, double* N) { point_shapes(uv, 0, N, nullptr, nullptr); }

void ce_uv_to_phi(const double* uv, double& phi) {
  double N[CE_MAX_NODES];
  point_shapes(uv, 0, N, nullptr, nullptr);
  phi = 0.0;
  for (int k = 0; k < ce_int.ce_nodes; ++k) phi += N[k] * ce_float.ce_phi[k];
}

void ce_uv_of_node(int k, double* uv) {
  if (!int_range_ok(k, 1, ce_int.ce_nodes, "node", "ce_uv_of_node")) return;
  v2_copy(et_indexing_double.node_uv[ce_int.ce_type - 1][k - 1], uv);
}

void ce_uv_off_front(const double* uv, double* at) {
  double centre[2];
  ce_centroid_uv(centre);
  v2_sx_plus_ty(1.0 - CE_FRONT_STEP, uv, CE_FRONT_STEP, centre, at);
}

void ce_uv_to_xyz_ni(const double* uv, double* xyz, double* normal, double& jacobian, double* N) {
  double xu[3], xv[3], du[CE_MAX_NODES], dv[CE_MAX_NODES];
  position_and_tangents(uv, xyz, xu, xv, N, du, dv);
  double c[3];
  v3_cross_len(xu, xv, c, jacobian);
  if (regular_tangents(xu, xv)) {
    v3_scale(1.0 / jacobian, c, normal);
    return;
  }
  // A crack-front node of a quarter-point element: the mapping has no
  // normal there, its limit is the normal a small step into the element.
  double at[2], p[3], M[CE_MAX_NODES], len = 0.0;
  ce_uv_off_front(uv, at);
  position_and_tangents(at, p, xu, xv, M, du, dv);
  v3_cross_len(xu, xv, c, len);
  if (regular_tangents(xu, xv)) {
    v3_scale(1.0 / len, c, normal);
    return;
  }
  v3_copy(c, normal);
  (ListLine() << " Warning: Zero length normal vector ").print();
  (ListLine() << " ce_uv_to_xyz_Ni").print();
}

void ce_uv_to_cartesian(const double* uv, double* xyz, double* normal, double& jacobian) {
  double N[CE_MAX_NODES];
  ce_uv_to_xyz_ni(uv, xyz, normal, jacobian, N);
}

void ce_uv_to_q(const double* uv, double* Q) {
  double xyz[3], xu[3], xv[3], N[CE_MAX_NODES], du[CE_MAX_NODES], dv[CE_MAX_NODES];
  position_and_tangents(uv, xyz, xu, xv, N, du, dv);
  frame(xu, xv, Q);
}

bool ce_uv_is_regular(const double* uv) {
  double xyz[3], xu[3], xv[3], N[CE_MAX_NODES], du[CE_MAX_NODES], dv[CE_MAX_NODES];
  position_and_tangents(uv, xyz, xu, xv, N, du, dv);
  return regular_tangents(xu, xv);
}

void ce_uv_to_xyz_tangents(const double* uv, double* xyz, double* d, double* dd) {
  double N[CE_MAX_NODES], du[CE_MAX_NODES], dv[CE_MAX_NODES];
  position_and_tangents(uv, xyz, d, d + 3, N, du, dv);
  double uu[CE_MAX_NODES], vv[CE_MAX_NODES], mixed[CE_MAX_NODES];
  switch (ce_int.ce_type) {
    case FAMILY_T3:
      for (int i = 0; i < 9; ++i) dd[i] = 0.0;
      return;
    case FAMILY_Q4: shape_4_lin(uv[0], uv[1], N, 2, du, dv, uu, vv, mixed); break;
    case FAMILY_T6: ddeval_t6(1, 2, CE_MAX_NODES, uv, uu, vv, mixed); break;
    default: ddeval_q8(1, 2, CE_MAX_NODES, uv, uu, vv, mixed); break;
  }
  v3_lincomb(node_xyz(), uu, ce_int.ce_nodes, dd);
  v3_lincomb(node_xyz(), vv, ce_int.ce_nodes, dd + 3);
  v3_lincomb(node_xyz(), mixed, ce_int.ce_nodes, dd + 6);
}

void ce_uv_to_xyz_taylor_tang(const double* uv, double* xyz, double* Q, int ld, double* table,
                              double* xu, double* xv) {
  double du[CE_MAX_NODES], dv[CE_MAX_NODES];
  taylor(uv, xyz, Q, ld, table, xu, xv, du, dv);
}

void ce_uv_to_xyz_taylor(const double* uv, double* xyz, double* Q, int ld, double* table) {
  double xu[3], xv[3];
  ce_uv_to_xyz_taylor_tang(uv, xyz, Q, ld, table, xu, xv);
}

void ce_uv_to_param_taylor(const double* uv, double* xyz, double* Q, int ld, double* table) {
  double xu[3], xv[3], du[CE_MAX_NODES], dv[CE_MAX_NODES];
  if (!taylor(uv, xyz, Q, ld, table, xu, xv, du, dv)) return;
  // back from the tangent-plane derivatives by the chain rule
  double a[3], b[3];
  m3_atx(Q, xu, a);
  m3_atx(Q, xv, b);
  for (int k = 0; k < ce_int.ce_nodes; ++k) {
    double dx = table[ld + k], dy = table[2 * ld + k];
    table[ld + k] = a[0] * dx + a[1] * dy;
    table[2 * ld + k] = b[0] * dx + b[1] * dy;
  }
}

void vec_ce_uv_to_xyz_ni(int n, const double* points, int ldc, int ldn, double* xyz,
                         double* normals, double* jacobians, double* N) {
  vec_eval_element(ce_int.ce_type, n, ldc, ldn, points, node_xyz(), N, xyz);
  vec_eval_element_tangents(ce_int.ce_type, n, ldc, 0, points, node_xyz(), normals, jacobians);
  // Along the crack front of a quarter-point element the mapping is
  // singular: the Jacobian is 0 and the tangents give no normal. A rule
  // point there (on the side of an integration triangle that runs along the
  // front) weighs nothing but still needs a finite normal: the limit one.
  for (int i = 0; i < n; ++i) {
    if (jacobians[i] > 0.0) continue;
    double p[3], M[CE_MAX_NODES];
    ce_uv_to_xyz_ni(points + ldc * i, p, normals + 3 * i, jacobians[i], M);
  }
}

void ce_edge_param(int edge, double t, double* uv) {
  const double *p0 = nullptr, *p1 = nullptr;
  if (edge_ends(edge, p0, p1)) v2_sx_plus_ty(1.0 - t, p0, t, p1, uv);
}

void ce_uv_on_edge(const double* uv, int edge, int& flag) {
  flag = 0;
  const double *p0 = nullptr, *p1 = nullptr;
  if (!edge_ends(edge, p0, p1)) return;
  double cross = (p1[0] - p0[0]) * (uv[1] - p0[1]) - (p1[1] - p0[1]) * (uv[0] - p0[0]);
  flag = cross >= -1e-6 && cross <= 1e-6 ? 1 : 0;
}
