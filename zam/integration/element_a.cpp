// Making an element current: setup, the quarter-point rule, the far-field
// Gauss tables, loose-coordinate elements and the queries.
#include <cmath>

#include "algebra.h"
#include "element.h"
#include "errors.h"
#include "f_format.h"
#include "gauss.h"
#include "material_param.h"
#include "point_set.h"
#include "shape.h"
#include "tol.h"
#include "zam_build.h"

// Turns node coordinates into the per-thread state that the evaluation routines read. Setup copies
// the nodes, moves mid-side nodes by the quarter-point rule, measures the element, evaluates its
// centre and fills the Gauss tables; each of these steps uses what the earlier ones left in ce_int
// and ce_float. The loose-coordinate entry points only choose a node list and an order and then go
// through the same setup. The queries read the state without changing it, so their answers hold
// until the next element is set up on that thread.
thread_local CeInt ce_int;
thread_local CeFloat ce_float;

namespace {

int family_index() { return ce_int.ce_type - 1; }

// Mid-side nodes of a quadratic element: with the switch on, one that lies
// within the window of a corner moves to the quarter point next to that
// corner; with it off, every one moves to the chord midpoint.
void apply_quarter_points() {
  const int f = family_index();
  // Counted afresh for each element, since the struct outlives the element.
  ce_int.ce_quarter_nodes = 0;
  for (int i = 0; i < et_indexing.edge_count[f]; ++i) {
    int m = et_indexing.midside_of_edge[f][i];
    if (m == 0) continue;
    double* a = ce_float.ce_xyz[et_indexing.corner_cycle[f][i] - 1];
    double* b = ce_float.ce_xyz[et_indexing.corner_cycle[f][i + 1] - 1];
    double* mid = ce_float.ce_xyz[m - 1];
    if (ce_int.ce_quarter_points != 1) {
      v3_sx_plus_ty(0.5, a, 0.5, b, mid);
      continue;
    }
    // t runs from 0 at corner a to 1 at corner b. With a window of 0.3 and a fraction of 0.25, a
    // node at t = 0.27 moves to 0.75 a + 0.25 b, one at 0.8 moves to 0.25 a + 0.75 b, and one at
    // 0.5 stays where the input put it.
    double t = 0.0;
    double foot[3];
    project_point_to_line_segment(mid, a, b, foot, t);
    const double window = ce_float.ce_qp_window, fraction = ce_float.ce_qp_fraction;
    if (t < window) {
      v3_sx_plus_ty(1.0 - fraction, a, fraction, b, mid);
      ++ce_int.ce_quarter_nodes;
    } else if (t > 1.0 - window) {
      v3_sx_plus_ty(fraction, a, 1.0 - fraction, b, mid);
      ++ce_int.ce_quarter_nodes;
    }
  }
}

// Longest edge chord as the element size, with the two shape warnings.
void measure_element() {
  const int f = family_index();
  double longest = 0.0, shortest = 0.0;
  for (int i = 0; i < et_indexing.edge_count[f]; ++i) {
    double d = 0.0;
    v3_dist(ce_float.ce_xyz[et_indexing.corner_cycle[f][i] - 1],
            ce_float.ce_xyz[et_indexing.corner_cycle[f][i + 1] - 1], d);
    if (i == 0 || d > longest) longest = d;
    if (i == 0 || d < shortest) shortest = d;
  }
  ce_float.ce_size = longest;
  // A zero-length edge gives an infinite ratio instead of a division by zero, so a collapsed
  // element still gets the warning.
  double ratio = shortest > 0.0 ? longest / shortest : HUGE_VAL;
  if (ratio > zam_build.edge_ratio_warning)
    (ListLine() << " WARNING: Element " << ce_int.ce_element << " ratio = " << ratio).print();
  double r = 0.0;
  cd_scale_size_to_tol(shortest, r);
  if (r < zam_build.small_edge_warning) {
    (ListLine() << " WARNING: Element " << ce_int.ce_element).print();
    (ListLine() << "    smallest edge size " << shortest).print();
    (ListLine() << "    is only " << r << " times the geometric tolerance").print();
  }
}

// The table holds two integers per family and the first of each pair is used: family 3 reads entry
// 4.
int far_order_of(int family) { return current_domain.domain_integration[2 * (family - 1)]; }

}  // namespace

void ce_setup_element(int element, const int* node_list, const double* coordinates, int far_order,
                      int, int nodes, int family) {
  // Both checks come before the first write, so a rejected call leaves the previous element
  // intact. The family is tested first because it indexes node_count.
  if (!int_range_ok(family, 1, 4, "element type ", "ce_setup_element")) return;
  if (!int_match(nodes, et_indexing.node_count[family - 1], "nodes", "ce_setup_element")) return;
  ce_int.ce_element = element;
  ce_int.ce_nodes = nodes;
  ce_int.ce_type = family;
  for (int k = 1; k <= nodes; ++k) {
    // Point numbers are 1-based with three doubles each: point 5 starts at offset 12.
    v3_copy(coordinates + 3 * (node_list[k - 1] - 1), ce_float.ce_xyz[k - 1]);
    ce_int.ce_global[k - 1] = k;
  }
  // Must come before everything below, which is computed from the moved nodes.
  apply_quarter_points();
  measure_element();
  double uv[2];
  ce_centroid_uv(uv);
  // Needs ce_size from measure_element: the regularity test on the tangents compares their lengths
  // with it.
  ce_uv_to_cartesian(uv, ce_float.ce_center, ce_float.ce_center_normal, ce_float.ce_center_jacobian);
  ce_set_far_gauss(far_order);
  ps_delete();
  double node_uv[CE_MAX_NODES][2];
  ce_query_uv_nodes(&node_uv[0][0], nodes);
  ps_add_n_xyz_uv_points(nodes, &ce_float.ce_xyz[0][0], &node_uv[0][0]);
}

void ce_define_element(int family, int, const double* points) {
  // Checked here as well as in ce_setup_element, because the family indexes the tables in the
  // argument list before that routine can reject it.
  if (!int_range_ok(family, 1, 4, "element type ", "ce_setup_element")) return;
  ce_setup_element(0, et_indexing.loose_nodes[family - 1], points, far_order_of(family), 0,
                   et_indexing.node_count[family - 1], family);
}

void ce_define_staggered_element(int family, const double* points, int nodes) {
  if (!int_range_ok(family, 1, 4, "element type ", "ce_setup_element")) return;
  // The caller's node count is passed on unchanged, so a count that does not fit the family is
  // rejected in ce_setup_element.
  ce_setup_element(0, et_indexing.identity, points, far_order_of(family), 0, nodes, family);
}

void ce_reset_far_order(int order) {
  // Families other than T3 hold order x order points, so order 4 matches 16 and nothing is
  // recomputed. For T3 the order has no influence on the rule, and a rebuild yields the same
  // tables.
  if (order * order != ce_int.ce_ngauss) ce_set_far_gauss(order);
}

void ce_set_far_gauss(int order) {
  double* uv = &ce_float.ce_gp_uv[0][0];
  double* shape = &ce_float.ce_gp_shape[0][0];
  double* du = &ce_float.ce_gp_dshape_u[0][0];
  double* dv = &ce_float.ce_gp_dshape_v[0][0];
  int n = 0;
  if (ce_int.ce_type == FAMILY_T3) {
    triangular_gauss_points(triangle_rule_points, uv, ce_float.ce_gp_weight, n);
    if (n < triangle_rule_points) mark_error_i(" Triangle gauss points ", n);
    ce_int.ce_params = 3;
    eval_t3(n, 3, CE_MAX_NODES, uv, shape);
    deval_t3(n, 3, CE_MAX_NODES, uv, du, dv);
  } else {
    double x[gauss_max_order], w[gauss_max_order];
    // the tables are not valid after an unsupported order: no points
    ce_int.ce_ngauss = 0;
    if (!gauss_quadri_01(order, x, w, uv, ce_float.ce_gp_weight, 3)) return;
    n = order * order;
    // Rows are three wide for the area coordinates of T3; clearing the third slot removes values
    // left by an earlier triangle.
    for (int i = 0; i < n; ++i) ce_float.ce_gp_uv[i][2] = 0.0;
    ce_int.ce_params = 2;
    switch (ce_int.ce_type) {
      case FAMILY_Q4:
        eval_q4(n, 3, CE_MAX_NODES, uv, shape);
        deval_q4(n, 3, CE_MAX_NODES, uv, du, dv);
        break;
      case FAMILY_T6:
        // T6 is integrated with the square rule, so its stored ce_gp_uv are square coordinates,
        // not the triangle (u, v) that ce_uv_to_xyz expects.
        eval_t6c(n, 3, CE_MAX_NODES, uv, shape);
        deval_t6c(n, 3, CE_MAX_NODES, uv, du, dv);
        break;
      default:
        eval_q8(n, 3, CE_MAX_NODES, uv, shape);
        deval_q8(n, 3, CE_MAX_NODES, uv, du, dv);
        break;
    }
  }
  ce_int.ce_ngauss = n;
  const double* xyz = &ce_float.ce_xyz[0][0];
  vec_v3_lincomb(n, xyz, shape, CE_MAX_NODES, ce_int.ce_nodes, &ce_float.ce_gp_xyz[0][0]);
  vec_v3_lincomb(n, xyz, du, CE_MAX_NODES, ce_int.ce_nodes, &ce_float.ce_gp_tangent_u[0][0]);
  vec_v3_lincomb(n, xyz, dv, CE_MAX_NODES, ce_int.ce_nodes, &ce_float.ce_gp_tangent_v[0][0]);
  // The Jacobian is the length of the tangents' cross product, and the normal is that product
  // scaled to unit length.
  vec_v3_cross_unit_len(n, &ce_float.ce_gp_tangent_u[0][0], &ce_float.ce_gp_tangent_v[0][0],
                        &ce_float.ce_gp_normal[0][0], ce_float.ce_gp_jacobian);
  // the triangle rule's weights sum to 1, the triangle's parameter area is 1/2
  if (ce_int.ce_type == FAMILY_T3)
    for (int i = 0; i < n; ++i) ce_float.ce_gp_jacobian[i] *= 0.5;
  // For a flat T3 with perpendicular legs 2 and 3 the cross product has length 6, halved to 3;
  // with weights summing to 1 the products add up to the area, 3.
  for (int i = 0; i < n; ++i) ce_float.ce_gp_wj[i] = ce_float.ce_gp_weight[i] * ce_float.ce_gp_jacobian[i];
}

// Only stores the settings: the current element keeps its nodes, and the rule acts at the next
// setup.
void set_quarter_point_flag(int on, double window, double fraction) {
  ce_int.ce_quarter_points = on;
  ce_float.ce_qp_window = window;
  ce_float.ce_qp_fraction = fraction;
}

void ce_define_phi(const double* values, int count) {
  // Equal bounds demand exactly one value per node. Setup does not reset ce_phi, so values must be
  // supplied again after changing elements.
  if (!int_range_ok(count, ce_int.ce_nodes, ce_int.ce_nodes, "nodes", "ce_define_U")) return;
  for (int k = 0; k < count; ++k) ce_float.ce_phi[k] = values[k];
}

void ce_get_element_data(int& family, double* xyz, int& nodes) {
  family = ce_int.ce_type;
  nodes = ce_int.ce_nodes;
  // These are the positions after the quarter-point rule; xyz needs room for 3 doubles per node,
  // 24 at most.
  for (int k = 0; k < nodes; ++k) v3_copy(ce_float.ce_xyz[k], xyz + 3 * k);
}

void ce_query_nodes(int& nodes) { nodes = ce_int.ce_nodes; }

void ce_query_edges(int& edges) { edges = et_indexing.edge_count[family_index()]; }

void ce_query_size(double& size) { size = ce_float.ce_size; }

void ce_query_uv_nodes(double* uv, int& nodes) {
  nodes = ce_int.ce_nodes;
  for (int k = 0; k < nodes; ++k)
    v2_copy(et_indexing_double.node_uv[family_index()][k], uv + 2 * k);
}

void ce_query_cw_integral_order(int& nodes, int* order) {
  nodes = ce_int.ce_nodes;
  // the counter-clockwise walk read backwards from entry nodes + 1 to entry 2
  for (int i = 0; i < nodes; ++i) order[i] = et_indexing.boundary_walk[family_index()][nodes - i];
}

void ce_centroid_uv(double* uv) { v2_copy(et_indexing_double.centroid_uv[family_index()], uv); }

void ce_dump() {
  (ListLine() << " element " << ce_int.ce_element << " nodes " << ce_int.ce_nodes).print();
  (ListLine() << " params  " << ce_int.ce_params << " type  " << ce_int.ce_type).print();
  (ListLine() << " ngauss  " << ce_int.ce_ngauss << " nsing " << ce_int.ce_nsing).print();
  out_line(" Stag    global    xyz");
  for (int k = 0; k < ce_int.ce_nodes; ++k)
    out_line(fmt_i(k + 1, 10) + fmt_i(ce_int.ce_global[k], 10) + fmt_f(ce_float.ce_xyz[k][0], 10, 5) +
             fmt_f(ce_float.ce_xyz[k][1], 10, 5) + fmt_f(ce_float.ce_xyz[k][2], 10, 5));
}
