#include "ce_project.h"

#include <cmath>

#include "algebra.h"
#include "element.h"
#include "errors.h"
#include "f_format.h"
#include "point_set.h"
#include "tol.h"

namespace {

// Newton projection
const double far_factor = 1.5;        // no iteration beyond 1.5 element sizes
const double step_tol = 1e-8;         // convergence of abs(du) + abs(dv)
const double failure_factor = 100.0;  // failure above 100 step tolerances
const int full_newton_iterations = 12;
const int total_iterations = 30;
const double largest_step = 0.25;
const double perturbation = static_cast<double>(0.01f);
const int failure_reports = 10;
// segment projection
const double line_tol = 1e-5;
const double jump_factor = 100.0;
const int line_iterations = 20;
// position test and acceptance of a Newton foot
const double position_slack = 1e-5;
const double acceptance_ratio = static_cast<double>(1.01f);

int newton_failures = 0;  // reported failures of the run

// Whether one more failure may be reported (at most failure_reports a run).
bool take_failure_report() {
  if (newton_failures >= failure_reports) return false;
  ++newton_failures;
  return true;
}

bool quadrilateral(int family) { return family == FAMILY_Q4 || family == FAMILY_Q8; }

// Natural coordinates and position of the first (end 0) or second (end 1)
// corner of an edge of the current element.
const double* corner_uv(int edge, int end) {
  int family = ce_int.ce_type;
  int node = et_indexing.corner_cycle[family - 1][edge - 1 + end];
  return et_indexing_double.node_uv[family - 1][node - 1];
}

const double* corner_xyz(int edge, int end) {
  int node = et_indexing.corner_cycle[ce_int.ce_type - 1][edge - 1 + end];
  return ce_float.ce_xyz[node - 1];
}

void copy_uv(const double* a, double* b) {
  b[0] = a[0];
  b[1] = a[1];
}

}  // namespace

void ce_evaluate_position(const double* uv, int& code) {
  int family = ce_int.ce_type;
  double hi = 1.0 + position_slack, lo = -position_slack;
  if (quadrilateral(family)) {
    code = (std::fabs(uv[0]) <= hi && std::fabs(uv[1]) <= hi) ? 0 : 1;
  } else if (family == FAMILY_T3 || family == FAMILY_T6) {
    double w = 1.0 - uv[0] - uv[1];
    auto in = [=](double t) { return lo <= t && t <= hi; };
    code = (in(uv[0]) && in(uv[1]) && in(w)) ? 0 : 1;
  } else {
    code = 1;
    mark_error_i(" ce_evaluate_position: type ", family);
  }
}

void ce_adjust_uv(const double* uv_in, double* uv_out) {
  double u = uv_in[0], v = uv_in[1];
  double lo = -1.0;
  if (!quadrilateral(ce_int.ce_type)) {
    lo = 0.0;
    if (u + v > 1.0) {
      double pu = (1.0 + u - v) / 2.0, pv = (1.0 - u + v) / 2.0;
      u = pu;
      v = pv;
    }
  }
  uv_out[0] = std::fmin(std::fmax(u, lo), 1.0);
  uv_out[1] = std::fmin(std::fmax(v, lo), 1.0);
}

void ce_project_to_segment(const double* p, const double* uv_a, const double* uv_b,
                           int clamp, double* xyz, double* uv, double& dist, double& s) {
  double xa[3], xb[3], chord[3], rel[3], len2, along;
  ce_uv_to_xyz(uv_a, xa);
  ce_uv_to_xyz(uv_b, xb);
  v3_sub(xb, xa, chord);
  v3_sub(p, xa, rel);
  v3_dot(chord, chord, len2);
  v3_dot(rel, chord, along);
  s = len2 > 0.0 ? std::fmin(std::fmax(along / len2, 0.0), 1.0) : 0.0;
  double du = uv_b[0] - uv_a[0], dv = uv_b[1] - uv_a[1];
  if (line_tol <= s && s <= 1.0 - line_tol) {
    bool converged = false;
    double G = 0.0, dG = 0.0;
    for (int k = 0; k < line_iterations && !converged; ++k) {
      double at[2] = {uv_a[0] + s * du, uv_a[1] + s * dv};
      double y[3], d[6], dd[9], t[3], r[3];
      ce_uv_to_xyz_tangents(at, y, d, dd);
      v3_sx_plus_ty(du, d, dv, d + 3, t);
      v3_sub(y, p, r);
      v3_dot(r, t, G);
      v3_dot(t, t, dG);
      double step;
      if (std::fabs(G) < std::fabs(dG))
        step = G / dG;
      else
        step = (s >= 0.5 ? -1.0 : 1.0) * jump_factor * line_tol;
      double old = s;
      s -= step;
      if (clamp) s = std::fmin(std::fmax(s, 0.0), 1.0);
      converged = std::fabs(s - old) <= line_tol;
    }
    if (!converged) {
      (ListLine() << " Line iteration failed ").print();
      echo_v3_array(" Space point ", p, 1);
      double line[4] = {uv_a[0], uv_a[1], uv_b[0], uv_b[1]};
      echo_array(" uv of line ", line, 4);
      (ListLine() << " final s,G,dG " << s << G << dG).print();
      ce_dump();
    }
  }
  uv[0] = uv_a[0] + s * du;
  uv[1] = uv_a[1] + s * dv;
  ce_uv_to_xyz(uv, xyz);
  v3_dist(p, xyz, dist);
}

void ce_project_to_edge(const double* p, int edge, int clamp, double* xyz, double* uv,
                        double& dist, double& s) {
  int edges = 0;
  ce_query_edges(edges);
  if (!int_range_ok(edge, 1, edges, "edge", "ce_project_to_edge")) return;
  ce_project_to_segment(p, corner_uv(edge, 0), corner_uv(edge, 1), clamp, xyz, uv, dist, s);
}

void ce_nearest_edge_point(const double* p, double* xyz, double* uv, double& dist,
                           int& edge) {
  int edges = 0;
  ce_query_edges(edges);
  edge = 0;
  for (int e = 1; e <= edges; ++e) {
    double x[3], w[2], d, s;
    ce_project_to_edge(p, e, 1, x, w, d, s);
    if (edge == 0 || d < dist) {
      edge = e;
      dist = d;
      v3_copy(x, xyz);
      copy_uv(w, uv);
    }
  }
}

void ce_project0(const double* p, double* xyz, double* uv, double& dist, int& code) {
  code = -1;
  double d[6], dd[9];  // (x_u, x_v) and (x_uu, x_vv, x_uv)
  ce_uv_to_xyz_tangents(uv, xyz, d, dd);
  double d0;
  v3_dist(p, xyz, d0);
  if (d0 > far_factor * ce_float.ce_size) {
    dist = d0;
    code = PROJ_OFF_ELEMENT;
    return;
  }
  const double *xu = d, *xv = d + 3, *xuu = dd, *xvv = dd + 3, *xuv = dd + 6;
  bool gauss_newton = false;
  double step[2] = {0.0, 0.0};
  int k = 0;
  do {
    double r[3], g1, g2, h11, h12, h22;
    v3_sub(xyz, p, r);
    v3_dot(r, xu, g1);
    v3_dot(r, xv, g2);
    v3_dot(xu, xu, h11);
    v3_dot(xu, xv, h12);
    v3_dot(xv, xv, h22);
    if (k <= full_newton_iterations && !gauss_newton) {
      double c11, c12, c22;
      v3_dot(xuu, r, c11);
      v3_dot(xuv, r, c12);
      v3_dot(xvv, r, c22);
      if (std::fmin(std::fabs(h11 + c11), std::fabs(h22 + c22)) < std::fabs(h12 + c12)) {
        gauss_newton = true;
      } else if (h11 + c11 > 0.0 && (h11 + c11) * (h22 + c22) > (h12 + c12) * (h12 + c12)) {
        h11 += c11;
        h12 += c12;
        h22 += c22;
      }
      // Otherwise the distance is not convex here, and the full step would
      // lead to a saddle or a largest distance: at a line where a tangent
      // vanishes (the crack-front edge of a quarter-point element) the
      // gradient is zero and the iteration would stop there. This step
      // takes the Gauss-Newton form, which always descends, or the nudge
      // towards the centroid when that form is singular as well.
    }
    double det = h11 * h22 - h12 * h12;
    double q1 = g1 * h22 - h12 * g2, q2 = h11 * g2 - g1 * h12;
    if (std::fabs(det) <= std::fabs(q1) || std::fabs(det) <= std::fabs(q2)) {
      // a nudge towards the centroid (the step is taken away from uv)
      double centre[2];
      ce_centroid_uv(centre);
      step[0] = perturbation * (uv[0] - centre[0]);
      step[1] = perturbation * (uv[1] - centre[1]);
    } else {
      step[0] = q1 / det;
      step[1] = q2 / det;
    }
    double len = std::hypot(step[0], step[1]);
    if (len > largest_step) {
      step[0] *= largest_step / len;
      step[1] *= largest_step / len;
    }
    double moved[2] = {uv[0] - step[0], uv[1] - step[1]};
    ce_adjust_uv(moved, uv);
    ce_uv_to_xyz_tangents(uv, xyz, d, dd);
    ++k;
  } while (k < total_iterations && std::fabs(step[0]) + std::fabs(step[1]) > step_tol);

  v3_dist(p, xyz, dist);
  if (!cd_zero_distance(dist))
    code = PROJ_OFF_ELEMENT;
  else
    ce_evaluate_position(uv, code);

  double last = std::fabs(step[0]) + std::fabs(step[1]);
  if (last <= failure_factor * step_tol) return;
  // On a worker thread the report is kept whole and the limit is applied
  // when the captured output is replayed in the order of the work.
  if (output_capture) output_capture->open_gated(take_failure_report);
  if (output_capture || take_failure_report()) {
    mark_error_i(" ce_project: fail  ", k);
    echo_v3_array(" Pxyz ", p, 1);
    echo_v3_array(" projected Xxyz ", xyz, 1);
    echo_array(" projected uv ", uv, 2);
    echo_v3_array(" dX ", d, 2);
    echo_v3_array(" ddX ", dd, 3);
    (ListLine() << " last step " << step[0] << step[1] << dist).print();
    ce_dump();
    ps_show();
    if (output_capture) output_capture->close_gated();
  }
  code = PROJ_FAILED;
  if (d0 < dist) {
    uv[0] = uv[1] = 0.0;
    ce_uv_to_xyz(uv, xyz);
    dist = d0;
  }
}

void ce_project_to_bounded_element(const double* p, double* xyz, double* uv, double& dist,
                                   int& code, int& edge) {
  // 1. a known point of the element
  double q[3], quvw[3];
  double dq = ps_find_closest_point(p, q, quvw);
  if (!std::isnan(dq) && cd_same_point(q, p)) {
    code = PROJ_ON_ELEMENT;
    v3_copy(q, xyz);
    copy_uv(quvw, uv);
    dist = 0.0;
    return;
  }
  // 2. on an edge
  double e[3], euv[2], de = 0.0;
  int e_edge;
  ce_nearest_edge_point(p, e, euv, de, e_edge);
  auto answer_e = [&](int c, int ed) {
    v3_copy(e, xyz);
    copy_uv(euv, uv);
    dist = de;
    code = c;
    edge = ed;
  };
  if (cd_same_point(p, e)) {
    answer_e(PROJ_ON_ELEMENT, e_edge);
    return;
  }
  // 3. beyond that edge
  double out[3], beyond[3], side;
  v3_sub(e, ce_float.ce_center, out);
  v3_sub(p, e, beyond);
  v3_dot(out, beyond, side);
  if (side > 0.0) {
    answer_e(PROJ_OFF_ELEMENT, e_edge);
    return;
  }
  // 4. start from the element curve between the centre and the edge point,
  // or from the known point when that is nearer
  double centre[2], x[3], xuv[2], dr, s;
  ce_centroid_uv(centre);
  ce_project_to_segment(p, centre, euv, 1, x, xuv, dr, s);
  if (dq < dr) {
    v3_copy(q, x);
    copy_uv(quvw, xuv);
  }
  // 5. Newton projection
  double d;
  int c;
  ce_project0(p, x, xuv, d, c);
  if (c == PROJ_FAILED) {
    answer_e(PROJ_FAILED, e_edge);
    return;
  }
  int position;
  ce_evaluate_position(xuv, position);
  if (position == 1 || (!cd_same_point(x, e) && d > acceptance_ratio * de)) {
    (ListLine() << " Unexpected result from followup projection: " << c).print();
    (ListLine() << " Puv ,dP" << euv[0] << euv[1] << de).print();
    (ListLine() << " Quv ,dQ" << xuv[0] << xuv[1] << d).print();
    (ListLine() << " TRYING AGAIN FROM CENTER:  ").print();
    double y[3], yuv[2] = {0.0, 0.0}, dy;
    int again;
    ce_project0(p, y, yuv, dy, again);
    if (again != PROJ_FAILED) ce_dump();
    answer_e(again, 0);
    return;
  }
  v3_copy(x, xyz);
  copy_uv(xuv, uv);
  dist = d;
  code = c;
  edge = 0;
}

namespace {

// Foot of p on the line of an edge (unclamped projection): its position,
// parameter and distance.
void edge_foot(const double* p, int edge, double* foot, double& s, double& h) {
  double uv[2];
  ce_project_to_edge(p, edge, 0, foot, uv, h, s);
}

}  // namespace

void ce_integration_triangles(const double* p, int, int edge, double* s0, double* s1,
                              double* height, double* base, double* sign, int& count) {
  double f[3] = {}, s = 0.0, h = 0.0;
  edge_foot(p, edge, f, s, h);
  count = 2;
  s0[0] = s0[1] = s;
  s1[0] = 0.0;
  s1[1] = 1.0;
  height[0] = height[1] = h;
  v3_dist(f, corner_xyz(edge, 0), base[0]);
  v3_dist(f, corner_xyz(edge, 1), base[1]);
  sign[0] = -1.0;
  sign[1] = 1.0;
}

void ce_single_triangle(const double* p, int, int edge, double* s0, double* s1,
                        double* height, double* base, double* sign, int& count) {
  double f[3] = {}, s = 0.0, h = 0.0;
  edge_foot(p, edge, f, s, h);
  count = 1;
  s0[0] = 0.0;
  s1[0] = 1.0;
  height[0] = h;
  v3_dist(corner_xyz(edge, 0), corner_xyz(edge, 1), base[0]);
  sign[0] = 1.0;
}
