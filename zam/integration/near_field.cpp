/*
 * Runs an entry routine in three stages: project the field point, let the family's chooser pick an
 * integrator, then for some families add the tent integrals. The chooser ends in the far rule, in
 * cells split recursively towards the point, or in triangles fanned out edge by edge from the
 * projection; all three add into the same two result arrays after clearing them. Everything refers
 * to the element current at the call, which must stay current until the results are complete.
 * Point buffers and recursion counters are per thread, and a buffer's contents matter only until
 * the accumulator has taken them.
 */
#include "near_field.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "algebra.h"
#include "ce_project.h"
#include "element.h"
#include "f_format.h"
#include "gauss.h"
#include "itab.h"
#include "tent.h"
#include "tol.h"

// A level stays counted from the guard in integrate_family until the entry routine gives it back,
// so each path that passes the guard needs exactly one decrement.
thread_local IntegratorDepths integrator_depths = {0, 0, 0, 0};

namespace {

// About 1.4 MB of points (5400 of 34 doubles each), hence not a local. Nested entry calls may
// overwrite it, because the tent integrals start only after the outer integration has been summed
// into its results.
thread_local QuadPoints quad_points;

// Both arrays need room for count values, even in families that fill only the second.
void clear_results(double* first, double* second, int count) {
  std::memset(first, 0, sizeof(double) * count);
  std::memset(second, 0, sizeof(double) * count);
}

// The shared frame of the entry routines: the recursion guard, the
// projection of x and the chooser. Returns false when the guard refused the
// call; otherwise uvx receives the natural coordinates of the projection.
using Chooser = void (*)(const double*, const double*, const double*, double, int&, double*,
                         double*);
// On true the counter is still raised and the caller must lower it; on false it is already
// lowered, and position and both results are untouched. Starting from 0, the first call makes it
// 1, a nested one 2, and a third reaches 3, is refused and puts it back to 2. A null counter skips
// the guard.
bool integrate_family(int* counter, const char* recursion_text, Chooser choose,
                      const double* x, double* first, double* second, int& position,
                      double* uvx) {
  if (counter && ++*counter > 2) {
    out_printf("%s\n", recursion_text);
    --*counter;
    return false;
  }
  double P[3], d = 0.0;
  int edge = 0;
  ce_project_to_bounded_element(x, P, uvx, d, position, edge);
  // Choosers take position by reference; handing over a copy keeps the projection's code for the
  // caller and lets a change be reported.
  int copy = position;
  choose(x, P, uvx, d, copy, first, second);
  if (copy != position) out_printf(" ERROR: position altered!! %d %d\n", position, copy);
  return true;
}

// Also printed by the Vik and G/H entries, so the text alone does not tell which family recursed.
const char* const pik_recursion = " recursion in ce_piks !!!";

// Adds a tent result of m values per node into a result.
void add_tent(const double* tent, int m, double* result) {
  // Read after the tent integrals have run, so the current element must by then be the integrated
  // one again.
  int nodes = ce_int.ce_nodes;
  for (int k = 0; k < nodes * m; ++k) result[k] += tent[k];
}

}  // namespace

// ---------------------------------------------------------------- entries

void ce_piks_with_tent(const double* x, const double* approach, double* Uik, double* Pik,
                       int& position, int free_term, int tent_mode, int mode2, int tent_switch,
                       int region_side) {
  double uvx[2];
  if (!integrate_family(&integrator_depths.Pdepth, pik_recursion, ce_choose_pik, x, Uik, Pik,
                        position, uvx))
    return;
  // On the element the chooser integrated Pik with the shape values at x subtracted (regop 1), and
  // the tent supplies that part. With another tent_switch, Pik holds the regularised part alone;
  // Uik uses plain shapes and is complete either way.
  if (position == PROJ_ON_ELEMENT && tent_switch == 1) {
    double tent[CE_MAX_NODES * 9] = {};
    ce_oriented_piks_tent_integrals(uvx, x, approach, tent, free_term, tent_mode, mode2,
                                    region_side);
    add_tent(tent, 9, Pik);
  }
  // Lowered only after the tent, so that calls it makes back into this routine count as the second
  // level.
  --integrator_depths.Pdepth;
}

void ce_viks_with_tent(const double* x, const double* approach, double* Mik, double* Vik,
                       int& position, int free_term, int tent_mode, int, int tent_switch) {
  double uvx[2];
  // Vdepth is shared with ce_viks_with_dijks, so nested calls of either count towards the same
  // limit.
  if (!integrate_family(&integrator_depths.Vdepth, pik_recursion, ce_choose_Vik, x, Mik, Vik,
                        position, uvx))
    return;
  if (position == PROJ_ON_ELEMENT && tent_switch == 1) {
    double tent[CE_MAX_NODES * 9] = {};
    ce_oriented_viks_tent_integrals(uvx, x, approach, tent, free_term, tent_mode);
    add_tent(tent, 9, Vik);
  }
  --integrator_depths.Vdepth;
}

void ce_sijks(const double* x, const double* normal, double* Dijk, double* Sijk, int& position) {
  double uvx[2];
  if (!integrate_family(&integrator_depths.depth, " recursion in ce_sijks !!!", ce_choose_sijk,
                        x, Dijk, Sijk, position, uvx))
    return;
  // Both results need a tent here: regop 2 takes the value at x out of the shapes for Dijk and the
  // linear form out of those for Sijk.
  if (position == PROJ_ON_ELEMENT) {
    double dt[CE_MAX_NODES * 27] = {}, st[CE_MAX_NODES * 27] = {};
    ce_oriented_tent_integrals(uvx, normal, dt, st);
    add_tent(dt, 27, Dijk);
    add_tent(st, 27, Sijk);
  }
  --integrator_depths.depth;
}

void ce_g_h_with_tent(const double* x, const double*, double* G, double* H, int& position) {
  double uvx[2];
  // No tent follows, so for x on the element H is the integral with the shape value at x
  // subtracted, while G is complete.
  if (integrate_family(&integrator_depths.Gdepth, pik_recursion, ce_choose_g, x, G, H, position,
                       uvx))
    --integrator_depths.Gdepth;
}

void ce_viks_with_dijks(const double* x, const double*, double* first, double* second,
                        int& position) {
  double uvx[2];
  if (integrate_family(&integrator_depths.Vdepth, pik_recursion, ce_choose_Vik_Dijk, x, first,
                       second, position, uvx))
    --integrator_depths.Vdepth;
}

void ce_el_fl(const double* x, const double*, double* El, double* Fl, int& position) {
  double uvx[2];
  // These load families use plain shapes everywhere (regop 0), so nothing has to be added back,
  // and they run without a recursion guard.
  integrate_family(nullptr, nullptr, ce_choose_el_fl, x, El, Fl, position, uvx);
}

void ce_gl(const double* x, const double*, double* first, double* Gl, int& position) {
  double uvx[2];
  integrate_family(nullptr, nullptr, ce_choose_gl, x, first, Gl, position, uvx);
}

void ce_hl(const double* x, const double*, double* first, double* Hl, int& position) {
  double uvx[2];
  integrate_family(nullptr, nullptr, ce_choose_hl, x, first, Hl, position, uvx);
}

// ---------------------------------------------------------------- choice

void ce_choose_integrator(const double* x, const double*, const double* uvx, double d,
                          int& position, double* first, double* second, int on_table,
                          int off_table, KernelAccumulator accumulator, FarRoutine far, int m,
                          int regop) {
  int code = 0, order1 = 0, order2 = 0;
  // On the element the row always leads to the triangles; neither the far rule nor the cells are
  // considered, whatever its code. The distance is passed as exactly 0.
  if (position == PROJ_ON_ELEMENT) {
    if (!itab_lookup(on_table, 0.0, code, order1, order2)) {
      clear_results(first, second, ce_int.ce_nodes * m);
      return;
    }
    integrate_in_triangles(x, uvx, 0.0, code, order1, order2, first, second, accumulator, m,
                           regop);
    return;
  }
  // Without a valid projection neither uvx nor d is used, which leaves only the far rule, since it
  // needs x alone.
  if (position == PROJ_FAILED) {
    out_printf(" Using default %d integration %d %d\n", 24, 3, 3);
    ce_reset_far_order(24);
    far(x, first, second);
    return;
  }
  // The table is entered with a relative distance, so scaling the model keeps the row: d = 0.5 at
  // size 2 and d = 5 at size 20 both look up 0.25. A failed lookup yields zero results.
  if (!itab_lookup(off_table, d / ce_float.ce_size, code, order1, order2)) {
    clear_results(first, second, ce_int.ce_nodes * m);
    return;
  }
  if (code == 1) {
    // The order must be set before far runs, since far takes no order argument; order2 plays no
    // part here.
    ce_reset_far_order(order1);
    far(x, first, second);
    return;
  }
  // The row's code and orders are dropped for these elements; the cells use their own fixed rule.
  if (ce_int.ce_quarter_nodes > 0) {
    integrate_in_cells(x, first, second, accumulator, m);
    return;
  }
  integrate_in_triangles(x, uvx, d, code, order1, order2, first, second, accumulator, m, 0);
}

// Gives every family a function of the Chooser signature, so integrate_family can call it through
// a pointer. m must equal the values per node that both the accumulator and the far routine write,
// or clearing and summing cover different ranges.
#define ZAM_CHOOSER(name, on, off, accumulator, far, m, regop)                                \
  void name(const double* x, const double* P, const double* uvx, double d, int& position,     \
            double* first, double* second) {                                                  \
    ce_choose_integrator(x, P, uvx, d, position, first, second, on, off, accumulator, far, m, \
                         regop);                                                              \
  }
// Columns: table for x on the element, table for x off it, accumulator, far routine, values per
// node, regop on the element. A nonzero regop obliges the entry routine or its caller to account
// for the subtracted part.
ZAM_CHOOSER(ce_choose_sijk, 3, 11, accumulate_dijk_and_sijk, ce_far_sijk, 27, 2)
ZAM_CHOOSER(ce_choose_pik, 4, 12, accumulate_uik_and_pik, ce_far_pik, 9, 1)
ZAM_CHOOSER(ce_choose_Vik, 4, 12, accumulate_mik_and_vik, ce_far_vik, 9, 1)
ZAM_CHOOSER(ce_choose_Vik_Dijk, 4, 12, accumulate_vik_and_dijk, ce_far_vik_dijk, 9, 1)
ZAM_CHOOSER(ce_choose_g, 22, 21, accumulate_g_and_h, ce_far_g_h, 1, 1)
ZAM_CHOOSER(ce_choose_el_fl, 22, 21, accumulate_els_and_fls, ce_far_els_fls, 3, 0)
ZAM_CHOOSER(ce_choose_gl, 22, 21, accumulate_gls, ce_far_gls, 3, 0)
ZAM_CHOOSER(ce_choose_hl, 22, 21, accumulate_hls, ce_far_hls, 9, 0)
#undef ZAM_CHOOSER

// ---------------------------------------------------------------- near field

namespace {

// Points of the cell integration, handed to the accumulator a batch at a
// time.
struct CellPoints {
  double uv[near_batch_size][near_uv_stride];
  double rule[near_batch_size];  // rule weight x natural area factor
  double xyz[near_batch_size][3];
  double normal[near_batch_size][3];
  // Holds the surface Jacobian first and the full weight once flush_cells has multiplied in rule.
  double weight[near_batch_size];
  double shape[near_batch_size][near_shape_stride];
  int count;
};
thread_local CellPoints cell_points;

// Carried unchanged through the recursion; g and w are the Gauss points and weights on [-1, 1].
struct CellIntegration {
  const double* x;
  double* first;
  double* second;
  KernelAccumulator accumulator;
  int nnodes;
  double g[near_cell_order], w[near_cell_order];
};

void flush_cells(CellIntegration& c) {
  CellPoints& q = cell_points;
  if (q.count == 0) return;
  // Mapping is put off until a batch is flushed, so one vector call serves many cells. The batch
  // of 1000 stays below kernel_batch_capacity.
  vec_ce_uv_to_xyz_ni(q.count, &q.uv[0][0], near_uv_stride, near_shape_stride, &q.xyz[0][0],
                      &q.normal[0][0], q.weight, &q.shape[0][0]);
  for (int i = 0; i < q.count; ++i) q.weight[i] *= q.rule[i];
  c.accumulator(c.x, q.count, c.nnodes, near_shape_stride, q.xyz[0], q.normal[0], q.weight,
                q.shape[0], q.shape[0], c.first, c.second);
  q.count = 0;
}

// The collapsed product rule on the natural triangle (a, b, c): the point
// of the rule's square (s, t) is a + s (b - a) + s t (c - b).
void add_cell_rule(CellIntegration& c, const double* a, const double* b, const double* e) {
  CellPoints& q = cell_points;
  const int n = near_cell_order;
  double ab[2] = {b[0] - a[0], b[1] - a[1]}, be[2] = {e[0] - b[0], e[1] - b[1]};
  // Twice the natural area; the absolute value makes the corner order irrelevant.
  double area2 = std::fabs(ab[0] * be[1] - ab[1] * be[0]);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // Checked before each point, so a cell may straddle two batches: at 64 points per cell, the
      // sixteenth cell puts 40 points in the first batch and 24 in the next. The results only add
      // up, so the split does not matter.
      if (q.count == near_batch_size) flush_cells(c);
      double s = 0.5 * (c.g[i] + 1.0), t = 0.5 * (c.g[j] + 1.0);
      double* uv = q.uv[q.count];
      uv[0] = a[0] + s * (ab[0] + t * be[0]);
      uv[1] = a[1] + s * (ab[1] + t * be[1]);
      uv[2] = 0.0;
      // The 0.25 comes from mapping two [-1, 1] intervals to [0, 1], and s from the square
      // collapsing onto corner a. The weights sum to half of area2, e.g. 0.5 for the unit right
      // triangle.
      q.rule[q.count] = 0.25 * c.w[i] * c.w[j] * s * area2;
      ++q.count;
    }
}

// A cell is split while x is nearer to it than near_cell_ratio times its
// size (the longest chord between its corners' images).
void integrate_cell(CellIntegration& c, const double* a, const double* b, const double* e,
                    int depth) {
  double pa[3], pb[3], pe[3], centre[3];
  ce_uv_to_xyz(a, pa);
  ce_uv_to_xyz(b, pb);
  ce_uv_to_xyz(e, pe);
  double dab = 0.0, dbe = 0.0, dea = 0.0, dist = 0.0;
  v3_dist(pa, pb, dab);
  v3_dist(pb, pe, dbe);
  v3_dist(pe, pa, dea);
  const double mid[2] = {(a[0] + b[0] + e[0]) / 3.0, (a[1] + b[1] + e[1]) / 3.0};
  ce_uv_to_xyz(mid, centre);
  v3_dist(c.x, centre, dist);
  double size = std::fmax(dab, std::fmax(dbe, dea));
  // Distance is measured to the image of the centroid: a cell of size 2 is split while x is within
  // 3 of it. The depth limit ends the recursion when x lies so close that the ratio is never met.
  if (depth >= near_cell_depth || dist > near_cell_ratio * size) {
    add_cell_rule(c, a, b, e);
    return;
  }
  // The edge midpoints give three corner cells and a middle one, each with a quarter of the
  // natural area.
  const double ab[2] = {0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1])},
               be[2] = {0.5 * (b[0] + e[0]), 0.5 * (b[1] + e[1])},
               ea[2] = {0.5 * (e[0] + a[0]), 0.5 * (e[1] + a[1])};
  integrate_cell(c, a, ab, ea, depth + 1);
  integrate_cell(c, ab, b, be, depth + 1);
  integrate_cell(c, ea, be, e, depth + 1);
  integrate_cell(c, be, ea, ab, depth + 1);
}

}  // namespace

void integrate_in_cells(const double* x, double* first, double* second,
                        KernelAccumulator accumulator, int m) {
  CellIntegration c{x, first, second, accumulator, ce_int.ce_nodes, {}, {}};
  clear_results(first, second, c.nnodes * m);
  gauss(near_cell_order, c.g, c.w);
  cell_points.count = 0;
  // Quadrilaterals use the square [-1, 1] x [-1, 1], cut along the diagonal p1 to p3; other
  // families use the unit right triangle.
  if (ce_int.ce_type == FAMILY_Q4 || ce_int.ce_type == FAMILY_Q8) {
    const double p1[2] = {-1.0, -1.0}, p2[2] = {1.0, -1.0}, p3[2] = {1.0, 1.0},
                 p4[2] = {-1.0, 1.0};
    integrate_cell(c, p1, p2, p3, 0);
    integrate_cell(c, p1, p3, p4, 0);
  } else {
    const double p1[2] = {1.0, 0.0}, p2[2] = {0.0, 1.0}, p3[2] = {0.0, 0.0};
    integrate_cell(c, p1, p2, p3, 0);
  }
  // Hands over the last, partly filled batch, which would otherwise be lost.
  flush_cells(c);
}

void integrate_in_triangles(const double* x, const double* uvx, double d, int code, int order1,
                            int order2, double* first, double* second,
                            KernelAccumulator accumulator, int m, int regop) {
  // P, normal and N remain unset here; accumulate_in_triangles fills them.
  NearFieldContext c;
  c.uvx[0] = uvx[0];
  c.uvx[1] = uvx[1];
  for (int k = 0; k < 3; ++k) c.x[k] = x[k];
  c.d = d;
  c.code = code;
  c.order1 = order1;
  c.order2 = order2;
  c.m = m;
  c.regop = regop;
  c.nnodes = ce_int.ce_nodes;
  c.triangles = code < 0 ? ce_single_triangle : ce_integration_triangles;
  // Sign and magnitude act separately: -9 means one triangle per edge with the AdivB rule, 9 two
  // right triangles with the same rule. Code 1 arrives only for x on the element, as off it that
  // code selects the far rule.
  switch (code < 0 ? -code : code) {
    case 0:
    case 1:
    case 2:
      c.rule = pqt_conv_rule;
      break;
    case 8:
      c.rule = pqt_sdivr7_pqu_tabv;
      break;
    case 9:
      c.rule = pqt_AdivB_rule;
      break;
    case 10:
      c.rule = pqt_AdivB_utab_vtab;
      break;
    case 12:
      c.rule = pqt_AdivB_simple_utab_vtab;
      break;
    default:
      out_printf(" Unknown qtype %d in integrate_in_triangles \n", code);
      c.rule = pqt_conv_rule;
  }
  accumulate_in_triangles(c, right_triangle_quad_setup, accumulator, first, second);
}

void accumulate_in_triangles(NearFieldContext& c, EdgeSetup setup,
                             KernelAccumulator accumulator, double* first, double* second) {
  double jacobian = 0.0;
  // Must precede the edge loop, because the triangle routines take c.P as their apex. The Jacobian
  // at uvx is not needed.
  ce_uv_to_xyz_ni(c.uvx, c.P, c.normal, jacobian, c.N);
  clear_results(first, second, c.nnodes * c.m);
  int edges = 0;
  ce_query_edges(edges);
  QuadPoints& q = quad_points;
  for (int e = 1; e <= edges; ++e) {
    int on_edge = 0;
    ce_uv_on_edge(c.uvx, e, on_edge);
    // Such an edge spans a triangle of zero area with uvx. At a corner of a quadrilateral two
    // edges drop out and the other two cover the element.
    if (on_edge) continue;
    setup(c, q, e, c.triangles, c.rule);
    // Works on the whole edge before batching; the positions go along so that regop 2 can use the
    // tangent plane.
    regularize_shapes(c.uvx, c.regop, c.nnodes, q.shape_stride, q.count, q.uv_stride, &q.uv[0][0],
                      &q.shape[0][0], &q.ushape[0][0], &q.pshape[0][0], &q.xyz[0][0]);
    // With 2300 points the calls take 1000, 1000 and 300; an edge without points makes none.
    for (int p = 0; p < q.count; p += near_batch_size) {
      int n = q.count - p < near_batch_size ? q.count - p : near_batch_size;
      accumulator(c.x, n, c.nnodes, q.shape_stride, q.xyz[p], q.normal[p], &q.weight[p],
                  q.ushape[p], q.pshape[p], first, second);
    }
  }
}

void right_triangle_quad_setup(const NearFieldContext& c, QuadPoints& q, int edge,
                               TriangleRoutine triangles, PqtProductRule rule) {
  double s0[2], s1[2], height[2], base[2], sign[2];
  int count = 0;
  triangles(c.P, 0, edge, s0, s1, height, base, sign, count);
  // Each edge overwrites the previous one's points, so they must be accumulated before the next
  // setup.
  q.count = 0;
  q.shape_stride = near_shape_stride;
  q.uv_stride = near_uv_stride;
  for (int t = 0; t < count; ++t) {
    if (cd_zero_distance(base[t])) continue;
    // Must come before the rule call, whose arguments carry only the orders and not the triangle's
    // distance, height and base.
    pqt_set_triangle(c.d, height[t], base[t]);
    int n = 0;
    // The rule writes to scratch arrays first, so the capacity check below comes before the edge's
    // own arrays are touched.
    rule(c.order1, c.order2, q.rule_weight, &q.rule_point[0][0], n);
    if (q.count + n > near_point_capacity) {
      out_printf(" QUAD POINT LIMIT EXCEEDED !! %d %d\n", q.count + n, near_point_capacity);
      continue;
    }
    int p = q.count;
    pt_edge_st_quad_setup(c, edge, s0[t], s1[t], sign[t], n, q.rule_weight, &q.rule_point[0][0],
                          q.uv[p], q.shape[p], q.xyz[p], q.normal[p], &q.weight[p]);
    q.count += n;
  }
}

void pt_edge_st_quad_setup(const NearFieldContext& c, int edge, double s0, double s1,
                           double sign, int count, const double* rule_weights,
                           const double* rule_points, double* uv, double* shapes, double* xyz,
                           double* normals, double* weights) {
  double F[2], E[2];
  ce_edge_param(edge, s0, F);
  ce_edge_param(edge, s1, E);
  // a runs from the apex to the foot F, b along the edge from F to E. u = 0 is the apex and u = 1
  // the edge: with uvx (0, 0), F (1, 0) and E (1, 1), the point u = v = 0.5 lands at (0.5, 0.25).
  double a[2] = {F[0] - c.uvx[0], F[1] - c.uvx[1]}, b[2] = {E[0] - F[0], E[1] - F[1]};
  for (int i = 0; i < count; ++i) {
    double u = rule_points[2 * i], v = rule_points[2 * i + 1];
    uv[near_uv_stride * i] = c.uvx[0] + u * (a[0] + v * b[0]);
    uv[near_uv_stride * i + 1] = c.uvx[1] + u * (a[1] + v * b[1]);
    uv[near_uv_stride * i + 2] = 0.0;
  }
  // the Jacobians go to the weights array and are scaled in place
  vec_ce_uv_to_xyz_ni(count, uv, near_uv_stride, near_shape_stride, xyz, normals, weights,
                      shapes);
  // The map's Jacobian is u times cross, and u is not applied here, so the rule weights must
  // already contain it. cross is signed: from apex (0, 0) and foot (1, 0) it is 1 towards (1, 1)
  // but -1 towards (1, -1), and sign has to make both halves count positively.
  double cross = a[0] * b[1] - a[1] * b[0];
  for (int i = 0; i < count; ++i) weights[i] *= cross * sign * rule_weights[i];
}
