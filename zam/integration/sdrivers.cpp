// One-dimensional rules on [0, 1] for the near-field product rules.
#include <cmath>

#include "gauss.h"
#include "itab.h"
#include "pqt.h"

namespace {

// The integral of x / (x^2 + c^2)^(p/2) over [0, 1], p = 5 or 7:
// (c^-(p-2) - (1 + c^2)^(-(p-2)/2)) / (p - 2), written without the
// cancellation of the difference at large c.
double weight_integral(int power, double c) {
  double q = power - 2.0;
  // Takes c^-q out of the difference, leaving 1 - (1 + 1/c^2)^(-q/2), which expm1 and log1p
  // evaluate accurately when 1/c^2 is tiny. For power 5 and c = 1 this is (1 - 2^-1.5) / 3, about
  // 0.2155.
  return std::pow(c, -q) * -std::expm1(-0.5 * q * std::log1p(1.0 / (c * c))) / q;
}

// The n-point tabulated rule of a family at c (normalised weights).
bool tabulated_rule(const PqtRuleTable& t, int n, double c, double* weights, double* nodes,
                    int& status) {
  // Must come before the table access: sizes above max_points have no columns.
  if (n < 1 || n > t.max_points) {
    status = -1;
    return false;
  }
  pggetpts(std::log(c), t.grid, t.nodes[n - 1], t.weights[n - 1], pqt_grid_size, n,
           pqt_grid_size, weights, nodes, status);
  return true;
}

double smallest_c() { return pqt_grid_c(0); }

// Gaussian rule for x / (x^2 + c^2)^(p/2) turned into a rule for x F(x).
void sdivr_driver(const PqtRuleTable& t, int n, double parameter, double* weights,
                  double* nodes, int& status) {
  // A parameter of 0, as for a point on the element, is raised to about 1.66e-5, which keeps the
  // logarithm and the negative powers of c finite.
  double c = std::fmax(parameter, smallest_c());
  if (!tabulated_rule(t, n, c, weights, nodes, status)) return;
  double total = weight_integral(t.power, c);
  // The total undoes the normalisation to sum 1, and the power divides the weight function out
  // again, leaving x as the only factor in the integrand.
  for (int k = 0; k < n; ++k)
    weights[k] *= total * std::pow(nodes[k] * nodes[k] + c * c, 0.5 * t.power);
}

}  // namespace

// An order without a Gauss-Legendre rule is counted as an error by gauss and
// gives the status -1.
void getpg0q_unit(int n, double, double*, double* weights, double* nodes, int& status) {
  status = gauss(n, nodes, weights) ? 0 : -1;
  if (status < 0) return;
  for (int k = 0; k < n; ++k) {
    nodes[k] = (nodes[k] + 1.0) / 2.0;
    weights[k] /= 2.0;
  }
}

void getpgq_sdivr7(int n, double parameter, double*, double* weights, double* nodes,
                   int& status) {
  sdivr_driver(pqt_sdivr7_table(), n, parameter, weights, nodes, status);
}

void getpgq_sdivr5(int n, double parameter, double*, double* weights, double* nodes,
                   int& status) {
  sdivr_driver(pqt_sdivr5_table(), n, parameter, weights, nodes, status);
}

void getpg0q_divr5(int n, double parameter, double*, double* weights, double* nodes,
                   int& status) {
  const PqtRuleTable& t = pqt_sdivr5_table();
  double c = std::fmax(parameter, smallest_c());
  if (n < 1 || n - 1 > t.max_points) {
    status = -1;
    return;
  }
  status = 0;
  // The tables supply n - 1 nodes and the node at 0 is added below, so n may exceed max_points by
  // one. For n = 1 no table is read and status stays 0.
  if (n > 1 && !tabulated_rule(t, n - 1, c, weights, nodes, status)) return;
  double a = weight_integral(5, c), c2 = c * c;
  // b is the integral of (x^2 + c^2)^(-5/2) over [0, 1], about 0.589 for c = 1.
  double b = (3.0 * c2 + 2.0) / (3.0 * c2 * c2 * std::pow(1.0 + c2, 1.5));
  double sum = 0.0;
  for (int k = 0; k < n - 1; ++k) {
    // The tabulated rule carries a factor x that F lacks, hence the division by the node.
    weights[k] = a * weights[k] / nodes[k];
    sum += weights[k];
  }
  nodes[n - 1] = 0.0;
  // The node at 0 takes what is missing from b, so that a constant times (x^2 + c^2)^(-5/2) is
  // integrated exactly.
  weights[n - 1] = b - sum;
  for (int k = 0; k < n; ++k) weights[k] *= std::pow(nodes[k] * nodes[k] + c2, 2.5);
}

void get_triangle_polar(int n, double a, double*, double* weights, double* nodes,
                        int& status) {
  status = gauss(n, nodes, weights) ? 0 : -1;
  if (status < 0) return;
  double half = std::atan(1.0 / a) / 2.0;
  for (int k = 0; k < n; ++k) {
    double theta = (nodes[k] + 1.0) * half, cs = std::cos(theta);
    nodes[k] = a * std::tan(theta);
    // a / cos^2(theta) is dv/dtheta. With a = 1 and one point, theta = pi / 8 gives v = 0.414 and
    // weight 0.920.
    weights[k] = a * half * weights[k] / (cs * cs);
  }
}

void getpgq_tab(int& table, double parameter, double* spare, double* weights, double* nodes,
                int& status) {
  int code = 0, n = 0, unused = 0;
  status = 0;
  if (!itab_lookup(table, parameter, code, n, unused)) {
    // Status stays 0 here, so callers have to test the returned count.
    table = 0;
    return;
  }
  switch (code) {
    case 5:
      getpg0q_divr5(n, parameter, spare, weights, nodes, status);
      break;
    case 15:
      getpgq_sdivr5(n, parameter, spare, weights, nodes, status);
      break;
    case 17:
      getpgq_sdivr7(n, parameter, spare, weights, nodes, status);
      break;
    case -1:
      // The polar rule takes h / s from the current triangle, since parameter can be another
      // ratio, such as the one v_dependent_rule passes.
      get_triangle_polar(n, pqt_triangle.h / pqt_triangle.s, spare, weights, nodes, status);
      break;
    default:
      getpg0q_unit(n, parameter, spare, weights, nodes, status);
  }
  table = status < 0 ? 0 : n;
}
