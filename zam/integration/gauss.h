// Gauss rules: one-dimensional Gauss-Legendre rules, their tensor product on
// the square [-1,1] x [-1,1] and the 12-point rule on the triangle.
#pragma once

// Orders with a tabulated Gauss-Legendre rule.
constexpr int gauss_orders[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 24, 48};
constexpr int gauss_max_order = 48;

// Gauss-Legendre rule of order n: n abscissas on [-1,1] in ascending order
// and their weights (summing to 2). Any other order prints
// " Unsupported Gauss Request " with the order, counts an error, leaves x and
// w unchanged and returns false.
bool gauss(int n, double* x, double* w);

// Tensor-product rule on the square: x and w receive the one-dimensional
// rule of order n; point (i-1) n + j (1-based) is (x_i, x_j), stored at
// points + ldc ((i-1) n + j - 1), with weight w_i w_j. False, and nothing
// else written, for an unsupported order.
bool gauss_quadri_01(int n, double* x, double* w, double* points, double* weights, int ldc);

// Triangle rule as area-coordinate triples (L1, L2, L3), 3 per point, with
// weights summing to 1. The rule tabulated is Dunavant's 12-point rule of
// degree 6, asked for with selector 12; count is the number of points
// returned (0 for any other selector).
constexpr int triangle_rule_points = 12;
void triangular_gauss_points(int selector, double* points, double* weights, int& count);
