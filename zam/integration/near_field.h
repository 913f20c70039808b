// Integration of one kernel family over the current element for one field
// point x: the entry routines project x onto the element, choose between
// the element's far-field Gauss rule and near-field integration from the
// rule tables (itab.h) by the ratio of the distance to the element size,
// and, for x on the element, add the singular part from the tent integrals
// (tent.h).
//
// Near-field integration cuts the element, edge by edge, into triangles with
// their apex at the projection P of x, covers every triangle with a product
// rule (pqt.h) in polar-like coordinates, maps the points onto the element
// and passes them in batches to the family's kernel accumulator. Results
// are laid out per node as in mechanics.h; every path clears them first.
#pragma once

#include "mechanics.h"
#include "pqt.h"

constexpr int near_point_capacity = 5400;  // points of one edge
constexpr int near_batch_size = 1000;      // points per accumulator call
constexpr int near_shape_stride = 8;
constexpr int near_uv_stride = 3;

// Recursion counters of the entry routines: the tent integrals call them
// again on their faces, so depth 2 is normal and a third level is refused.
struct IntegratorDepths {
  int depth;   // ce_sijks
  int Pdepth;  // ce_piks_with_tent
  int Gdepth;  // ce_g_h_with_tent
  int Vdepth;  // ce_viks_with_tent, ce_viks_with_dijks
};
extern thread_local IntegratorDepths integrator_depths;

// Entry routines. position receives the projection code of x (ce_project.h).
// Uik and Pik (9 per node); with x on the element and tent switch 1 the Pik
// tent (approach, free-term flag, tent mode, mode-2 flag and the element
// side of the collocating region go to it).
void ce_piks_with_tent(const double* x, const double* approach, double* Uik, double* Pik,
                       int& position, int free_term, int tent_mode, int mode2, int tent_switch,
                       int region_side = 1);
// Mik and Vik (9 per node); the Vik tent likewise.
void ce_viks_with_tent(const double* x, const double* approach, double* Mik, double* Vik,
                       int& position, int free_term, int tent_mode, int mode2, int tent_switch);
// Dkij and Skij (27 per node); with x on the element the tent integrals for
// the direction normal are always added.
void ce_sijks(const double* x, const double* normal, double* Dijk, double* Sijk, int& position);
// Families without tent treatment: G and H (1), Vik with Dkij (-, 9), El and
// Fl (3), Gl (-, 3), Hl (-, 9). The second argument is not read.
void ce_g_h_with_tent(const double* x, const double* unused, double* G, double* H,
                      int& position);
void ce_viks_with_dijks(const double* x, const double* unused, double* first, double* second,
                        int& position);
void ce_el_fl(const double* x, const double* unused, double* El, double* Fl, int& position);
void ce_gl(const double* x, const double* unused, double* first, double* Gl, int& position);
void ce_hl(const double* x, const double* unused, double* first, double* Hl, int& position);

using FarRoutine = void (*)(const double* x, double* first, double* second);

// Chooses and runs the integration for x with projection P at natural
// coordinates uvx, distance d and position code: on the element the row of
// on_table, a failed projection the far rule of order 24, otherwise the row
// of off_table for d / ce_size (code 1: far rule of order1; other codes:
// near field with regop 0).
void ce_choose_integrator(const double* x, const double* P, const double* uvx, double d,
                          int& position, double* first, double* second, int on_table,
                          int off_table, KernelAccumulator accumulator, FarRoutine far, int m,
                          int regop);
// The family choosers (tables and accumulators of the entry routines above).
void ce_choose_sijk(const double* x, const double* P, const double* uvx, double d, int& position,
                    double* first, double* second);
void ce_choose_pik(const double* x, const double* P, const double* uvx, double d, int& position,
                   double* first, double* second);
void ce_choose_Vik(const double* x, const double* P, const double* uvx, double d, int& position,
                   double* first, double* second);
void ce_choose_Vik_Dijk(const double* x, const double* P, const double* uvx, double d,
                        int& position, double* first, double* second);
void ce_choose_g(const double* x, const double* P, const double* uvx, double d, int& position,
                 double* first, double* second);
void ce_choose_el_fl(const double* x, const double* P, const double* uvx, double d,
                     int& position, double* first, double* second);
void ce_choose_gl(const double* x, const double* P, const double* uvx, double d, int& position,
                  double* first, double* second);
void ce_choose_hl(const double* x, const double* P, const double* uvx, double d, int& position,
                  double* first, double* second);

// Triangles with apex p over one edge (ce_project.h).
using TriangleRoutine = void (*)(const double* p, int unused, int edge, double* s0, double* s1,
                                 double* height, double* base, double* sign, int& count);

// One near-field integration.
struct NearFieldContext {
  double uvx[2];                    // natural coordinates of P
  double P[3], normal[3];           // position and unit normal at uvx
  double N[near_shape_stride];      // shape values at uvx
  double x[3];                      // the field point
  double d;                         // distance from x to P
  int code, order1, order2;         // the table row
  int m;                            // result components per node
  int regop;                        // shape regularisation (mechanics.h)
  TriangleRoutine triangles;
  PqtProductRule rule;
  int nnodes;
};

// The points of one edge and the scratch of one triangle's rule. Per-point
// arrays: positions, normals and natural coordinates 3 per point (the third
// natural coordinate is not read), shapes near_shape_stride per point.
struct QuadPoints {
  double xyz[near_point_capacity][3];
  double normal[near_point_capacity][3];
  double uv[near_point_capacity][near_uv_stride];
  double weight[near_point_capacity];
  double shape[near_point_capacity][near_shape_stride];
  double ushape[near_point_capacity][near_shape_stride];
  double pshape[near_point_capacity][near_shape_stride];
  int count;
  int shape_stride;
  int uv_stride;
  double rule_weight[pqt_max_points];
  double rule_point[pqt_max_points][2];
};

// Near-field integration of x off an element whose mapping is far from
// affine (quarter-point mid-side nodes), where the polar rules, fitted to the
// distances of a flat affine element, are not accurate: the natural domain
// is split into triangles, each split again while x is nearer than
// near_cell_ratio times its size (down to near_cell_depth levels), and each
// covered by a collapsed Gauss product rule of order near_cell_order. Plain
// shapes, both results cleared first.
constexpr double near_cell_ratio = 1.5;
constexpr int near_cell_depth = 14;
constexpr int near_cell_order = 8;
void integrate_in_cells(const double* x, double* first, double* second,
                        KernelAccumulator accumulator, int m);

// Near-field integration of x about (ux, vx) with the row (code, order1,
// order2): a negative code takes one triangle per edge, any other two right
// triangles; |code| selects the product rule (0, 1, 2 conv, 8 sdivr7 in u,
// 9 AdivB, 10 AdivB with tables, 12 the simple table rule; any other prints
// " Unknown qtype %d in integrate_in_triangles \n" and uses conv).
void integrate_in_triangles(const double* x, const double* uvx, double d, int code, int order1,
                            int order2, double* first, double* second,
                            KernelAccumulator accumulator, int m, int regop);
using EdgeSetup = void (*)(const NearFieldContext& context, QuadPoints& points, int edge,
                           TriangleRoutine triangles, PqtProductRule rule);
// Fills in the context's P, normal and N, clears both results and adds every
// edge's points (edges through uvx contribute nothing).
void accumulate_in_triangles(NearFieldContext& context, EdgeSetup setup,
                             KernelAccumulator accumulator, double* first, double* second);
// Builds one edge's points. A triangle with a zero base is skipped; one whose
// rule would overflow the buffer is dropped with
// " QUAD POINT LIMIT EXCEEDED !! %d %d\n".
void right_triangle_quad_setup(const NearFieldContext& context, QuadPoints& points, int edge,
                               TriangleRoutine triangles, PqtProductRule rule);
// Maps count rule points of the unit square onto the triangle of uvx over
// the edge from parameter s0 (foot) to s1 (end): natural coordinates,
// shapes, positions, unit normals and weights (the rule weight times the
// triangle's natural-coordinate factor, the sign and the surface Jacobian).
void pt_edge_st_quad_setup(const NearFieldContext& context, int edge, double s0, double s1,
                           double sign, int count, const double* rule_weights,
                           const double* rule_points, double* uv, double* shapes, double* xyz,
                           double* normals, double* weights);
