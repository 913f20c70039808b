// Generation of the tabulated Gaussian rules for x / (x^2 + c^2)^(p/2).
//
// The weight function is discretised by Gauss-Legendre rules on intervals
// that grow geometrically from 0 (breaks at c/2, c, 2c, 4c, ... up to 1),
// which resolves the peak near x = c for every c of the grid. The Stieltjes
// procedure gives the recurrence of the orthonormal polynomials of the
// discrete measure; the Gauss nodes are the eigenvalues of the Jacobi matrix,
// found by Sturm-sequence bisection, and the weights follow from the
// Christoffel numbers 1 / sum_j p_j(x_k)^2.
#include <cmath>
#include <vector>

#include "gauss.h"
#include "pqt.h"

namespace {

constexpr int quadrature_order = 24;

// Points and weights of the discretised measure, weights normalised to sum 1.
void discretise(int power, double c, std::vector<double>& x, std::vector<double>& w) {
  double gx[quadrature_order], gw[quadrature_order];
  gauss(quadrature_order, gx, gw);
  std::vector<double> breaks{0.0};
  for (double b = c / 2.0; b < 1.0; b *= 2.0) breaks.push_back(b);
  breaks.push_back(1.0);
  if (breaks.size() < 4) breaks = {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0};
  x.clear();
  w.clear();
  double total = 0.0;
  for (size_t k = 0; k + 1 < breaks.size(); ++k) {
    double a = breaks[k], half = (breaks[k + 1] - a) / 2.0;
    for (int i = 0; i < quadrature_order; ++i) {
      double t = a + half * (gx[i] + 1.0);
      double omega = t / std::pow(t * t + c * c, 0.5 * power);
      x.push_back(t);
      w.push_back(half * gw[i] * omega);
      total += w.back();
    }
  }
  for (double& v : w) v /= total;
}

// Recurrence x p_k = b_k p_{k-1} + a_k p_k + b_{k+1} p_{k+1} of the
// orthonormal polynomials, a_0..a_{n-1} and b_1..b_{n-1} (b[0] unused).
void stieltjes(const std::vector<double>& x, const std::vector<double>& w, int n, double* a,
               double* b) {
  size_t m = x.size();
  std::vector<double> prev(m, 0.0), cur(m, 1.0), next(m);
  b[0] = 0.0;
  for (int k = 0; k < n; ++k) {
    double s = 0.0;
    for (size_t i = 0; i < m; ++i) s += w[i] * x[i] * cur[i] * cur[i];
    a[k] = s;
    if (k + 1 == n) break;
    double norm2 = 0.0;
    for (size_t i = 0; i < m; ++i) {
      next[i] = (x[i] - a[k]) * cur[i] - b[k] * prev[i];
      norm2 += w[i] * next[i] * next[i];
    }
    b[k + 1] = std::sqrt(norm2);
    for (size_t i = 0; i < m; ++i) {
      prev[i] = cur[i];
      cur[i] = next[i] / b[k + 1];
    }
  }
}

// Number of eigenvalues of the n x n Jacobi matrix below t.
int eigenvalues_below(const double* a, const double* b, int n, double t) {
  int count = 0;
  double q = 1.0;
  for (int k = 0; k < n; ++k) {
    double off = k > 0 ? b[k] * b[k] / q : 0.0;
    q = a[k] - t - off;
    if (q == 0.0) q = -1e-300;
    if (q < 0.0) ++count;
  }
  return count;
}

}  // namespace

void pqt_gaussian_rule(int power, double c, int n, double* nodes, double* weights) {
  std::vector<double> x, w;
  discretise(power, c, x, w);
  double a[pqt_sdivr7_points + 1], b[pqt_sdivr7_points + 1];
  stieltjes(x, w, n, a, b);
  // all nodes lie in (0, 1): bisection on the Sturm count
  for (int k = 0; k < n; ++k) {
    double lo = 0.0, hi = 1.0;
    for (int it = 0; it < 200 && hi - lo > 1e-17 * hi; ++it) {
      double mid = 0.5 * (lo + hi);
      if (mid <= lo || mid >= hi) break;
      if (eigenvalues_below(a, b, n, mid) > k)
        hi = mid;
      else
        lo = mid;
    }
    nodes[k] = 0.5 * (lo + hi);
    // Christoffel number from the orthonormal polynomials at the node
    double pm = 0.0, p = 1.0, sum = 1.0;
    for (int j = 0; j + 1 < n; ++j) {
      double pn = ((nodes[k] - a[j]) * p - b[j] * pm) / b[j + 1];
      pm = p;
      p = pn;
      sum += p * p;
    }
    weights[k] = 1.0 / sum;
  }
}

double pqt_grid_c(int k) { return std::pow(2.0, (k - 127) / 8.0); }

namespace {

struct TableStore {
  PqtRuleTable table;
  std::vector<double> store;
  bool ready = false;
};

const PqtRuleTable& build(TableStore& t, int power, int max_points) {
  if (t.ready) return t.table;
  t.table.power = power;
  t.table.max_points = max_points;
  // sizes 1..max_points: n (n + 1) / 2 columns of nodes and as many of weights
  int columns = max_points * (max_points + 1) / 2;
  t.store.assign(2 * columns * pqt_grid_size, 0.0);
  double* next = t.store.data();
  for (int n = 1; n <= pqt_sdivr7_points; ++n) {
    t.table.nodes[n - 1] = t.table.weights[n - 1] = nullptr;
    if (n > max_points) continue;
    t.table.nodes[n - 1] = next;
    next += n * pqt_grid_size;
    t.table.weights[n - 1] = next;
    next += n * pqt_grid_size;
  }
  for (int k = 0; k < pqt_grid_size; ++k) {
    double c = pqt_grid_c(k);
    t.table.grid[k] = std::log(c);
    for (int n = 1; n <= max_points; ++n) {
      double x[pqt_sdivr7_points], w[pqt_sdivr7_points];
      pqt_gaussian_rule(power, c, n, x, w);
      for (int j = 0; j < n; ++j) {
        t.table.nodes[n - 1][k + pqt_grid_size * j] = static_cast<float>(x[j]);
        t.table.weights[n - 1][k + pqt_grid_size * j] = static_cast<float>(w[j]);
      }
    }
  }
  t.ready = true;
  return t.table;
}

}  // namespace

const PqtRuleTable& pqt_sdivr7_table() {
  // built once, on first use, by whichever assembly thread comes first
  static TableStore t;
  static const bool ready = (build(t, 7, pqt_sdivr7_points), true);
  (void)ready;
  return t.table;
}

const PqtRuleTable& pqt_sdivr5_table() {
  // built once, on first use, by whichever assembly thread comes first
  static TableStore t;
  static const bool ready = (build(t, 5, pqt_sdivr5_points), true);
  (void)ready;
  return t.table;
}
