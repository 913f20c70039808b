/*
 * Interpolates tabulated quadrature nodes and weights in a parameter tau. compute_weights turns
 * tau into at most four factors on neighbouring grid rows, and pggetpts applies the same factors
 * to both tables, so nodes and weights stay matched.
 */
#include <cmath>

#include "pqt.h"

void compute_weights(double tau, const double* grid, int grid_size, int& first, double* factors,
                     int& count, int& status) {
  int last = grid_size - 1;
  if (tau <= grid[0]) {
    status = 1;
    first = 0;
    count = 1;
    factors[0] = 1.0;
    return;
  }
  if (tau >= grid[last]) {
    status = 2;
    first = last;
    count = 1;
    factors[0] = 1.0;
    return;
  }
  // The division needs a uniform, ascending grid; the clamps below catch rounding at the ends.
  status = 0;
  // interval i with grid[i] <= tau < grid[i + 1] on the uniform grid
  int i = static_cast<int>((tau - grid[0]) / ((grid[last] - grid[0]) / last));
  if (i > last - 1) i = last - 1;
  if (i < 0) i = 0;
  if (i == 0 || i == last - 1) {
    double t = (tau - grid[i]) / (grid[i + 1] - grid[i]);
    first = i;
    count = 2;
    factors[0] = 1.0 - t;
    factors[1] = t;
    return;
  }
  // Cubic Lagrange factors, which sum to 1. On the grid 0, 1, 2, 3, 4, tau = 1.5 gives first = 0
  // and factors -1/16, 9/16, 9/16, -1/16.
  first = i - 1;
  count = 4;
  for (int a = 0; a < 4; ++a) {
    double l = 1.0;
    for (int b = 0; b < 4; ++b)
      if (b != a) l *= (tau - grid[first + b]) / (grid[first + a] - grid[first + b]);
    factors[a] = l;
  }
}

// Grid rows run down a column of length ld, with one column per output value.
void apply_weight_to_arrays(const double* table, int ld, int n, int first,
                            const double* factors, int count, double* out) {
  for (int j = 0; j < n; ++j) {
    double s = 0.0;
    for (int a = 0; a < count; ++a) s += factors[a] * table[first + a + ld * j];
    out[j] = s;
  }
}

void pggetpts(double tau, const double* grid, const double* node_table,
              const double* weight_table, int grid_size, int n, int ld, double* weights,
              double* nodes, int& status) {
  int first = 0, count = 0;
  double factors[4];
  compute_weights(tau, grid, grid_size, first, factors, count, status);
  apply_weight_to_arrays(node_table, ld, n, first, factors, count, nodes);
  apply_weight_to_arrays(weight_table, ld, n, first, factors, count, weights);
}
