// Quadrature rules for the near-field triangles.
//
// A near-field triangle has its apex at the projection P of the field point
// x and is mapped onto the unit square: u runs from the apex to the edge, v
// from the foot of the perpendicular to the end of the edge. Product rules
// place points and weights in that square; unless said otherwise their
// weights include the polar factor u of the mapping. Their one-dimensional
// factors are Gauss-Legendre rules or Gaussian rules for the weights
// x / (x^2 + c^2)^(p/2), p = 7 or 5, tabulated on a grid of c and
// interpolated in ln c.
#pragma once

// Scratch size of one triangle's rule; no defined rule comes near it (the
// largest one-dimensional rule has 48 points).
constexpr int pqt_max_points = 5400;

// Parameters of the current triangle: distance d of x from P (0 on the
// element), height h (distance of P from the edge) and base s (length from
// the foot to the end of the edge).
struct PqtTriangle {
  double d, h, s;
};
extern thread_local PqtTriangle pqt_triangle;
void pqt_set_triangle(double d, double h, double s);

// Product rules: weights (count) and points (count (u, v) pairs).
using PqtProductRule = void (*)(int o1, int o2, double* weights, double* points, int& count);
// Gauss-Legendre orders o1 (u, outer) x o2 (v, inner); ignores the triangle.
void pqt_conv_rule(int o1, int o2, double* weights, double* points, int& count);
// u-rule of radial-rule table o1, v-rule of table o2, both looked up with h/s.
void pqt_AdivB_simple_utab_vtab(int o1, int o2, double* weights, double* points, int& count);
// v-rule of table o2 for sqrt(d^2 + h^2) / s; at each v_j the u-rule of
// table o1 for d / sqrt(h^2 + s^2 v_j^2). No factor u is added.
void pqt_AdivB_utab_vtab(int o1, int o2, double* weights, double* points, int& count);
// The same with the o1-point sdivr7 rule in u.
void pqt_sdivr7_pqu_tabv(int o1, int o2, double* weights, double* points, int& count);
// Gauss-Legendre product of the orders found in integrator table o1 for h/s.
void pqt_AdivB_rule(int o1, int unused, double* weights, double* points, int& count);

// One-dimensional rules on [0, 1]: (n, parameter, spare, weights, nodes,
// status). The spare output is never written and may be null. Status is 0
// for the Gauss-Legendre and polar rules; for the tabulated ones the
// interpolation status (0 inside the grid, 1 below, 2 above), or -1 when n
// is outside 1..the family's largest rule.
// Runs the rule of the row of radial-rule table `table` chosen by the
// parameter with the row's order1 as n; table returns the point count.
void getpgq_tab(int& table, double parameter, double* spare, double* weights, double* nodes,
                int& status);
// Gauss-Legendre of order n moved to [0, 1]; integrates F.
void getpg0q_unit(int n, double parameter, double* spare, double* weights, double* nodes,
                  int& status);
// Gaussian rules for x / (x^2 + c^2)^(7/2) (n = 1..5) and ^(5/2) (n = 1..4),
// c = the parameter (at least the first grid value), converted to integrate
// x F(x).
void getpgq_sdivr7(int n, double parameter, double* spare, double* weights, double* nodes,
                   int& status);
void getpgq_sdivr5(int n, double parameter, double* spare, double* weights, double* nodes,
                   int& status);
// n-point rule (n = 1..5) with the last node at 0 for integrands that
// behave like (x^2 + c^2)^(-5/2); integrates F.
void getpg0q_divr5(int n, double parameter, double* spare, double* weights, double* nodes,
                   int& status);
// Integrates F over [0, 1] by v = a tan(theta), theta in [0, atan(1/a)].
void get_triangle_polar(int n, double a, double* spare, double* weights, double* nodes,
                        int& status);

// The tabulated families. grid holds ln c_k for c_k = 2^((k - 127) / 8),
// k = 0..199. For rule size n (1-based) nodes[n - 1] and weights[n - 1]
// hold n columns of pqt_grid_size entries: node j of the rule at c_k is at
// k + pqt_grid_size j. Nodes ascend, weights sum to 1; both are kept in
// single precision. Built on first use.
constexpr int pqt_grid_size = 200;
constexpr int pqt_sdivr7_points = 5;
constexpr int pqt_sdivr5_points = 4;
struct PqtRuleTable {
  int power;       // 7 or 5
  int max_points;  // largest rule size
  double grid[pqt_grid_size];
  double* nodes[pqt_sdivr7_points];
  double* weights[pqt_sdivr7_points];
};
const PqtRuleTable& pqt_sdivr7_table();
const PqtRuleTable& pqt_sdivr5_table();
double pqt_grid_c(int k);
// The n-point Gaussian rule of [0, 1] for x / (x^2 + c^2)^(power/2) in
// double precision, weights normalised to sum 1: the generator of the tables
// (discretised Stieltjes procedure and the eigenvalues of the Jacobi matrix).
void pqt_gaussian_rule(int power, double c, int n, double* nodes, double* weights);

// Interpolation of tabulated rules in tau on a uniform grid of grid_size
// values: cubic Lagrange through four grid points, linear in the first and
// last interval, the end rule alone outside. Node j of a rule is at
// table[k + ld j].
void pggetpts(double tau, const double* grid, const double* node_table,
              const double* weight_table, int grid_size, int n, int ld, double* weights,
              double* nodes, int& status);
// The grid entries first..first + count - 1 (0-based) and their factors.
void compute_weights(double tau, const double* grid, int grid_size, int& first, double* factors,
                     int& count, int& status);
void apply_weight_to_arrays(const double* table, int ld, int n, int first,
                            const double* factors, int count, double* out);
