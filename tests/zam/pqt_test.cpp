#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "errors.h"
#include "itab.h"
#include "pqt.h"

namespace {

// Integral over [0, 1] of x^j / (x^2 + c^2)^(p/2), by Simpson's rule in
// s = ln x (independent of the graded Gauss discretisation of the tables).
double moment(int j, int power, double c) {
  double lo = std::fmin(std::log(c), 0.0) - 40.0 / (j + 1), hi = 0.0;  // dx = x ds
  const int steps = 40000;
  double h = (hi - lo) / steps, sum = 0.0;
  for (int i = 0; i <= steps; ++i) {
    double s = lo + i * h, x = std::exp(s);
    double f = std::pow(x, j + 1) / std::pow(x * x + c * c, 0.5 * power);
    sum += f * (i == 0 || i == steps ? 1 : (i % 2 ? 4 : 2));
  }
  return sum * h / 3.0;
}

class ZamPqt : public ::testing::Test {
protected:
  void SetUp() override {
    error_counts.error_count = 0;
    itab_define();
  }
};

// The tabulated rules reproduce the reference rows: node and weight of a
// rule at a grid value of c.
TEST_F(ZamPqt, TabulatedRowsMatchTheReferenceValues) {
  struct Row {
    int n, k, j;
    double node, weight;
  } rows[] = {
      {1, 0, 0, 1.10932e-05, 1.0},
      {1, 199, 0, 0.666666, 1.0},
      {5, 100, 0, 0.0276898, 0.486408},
  };
  const PqtRuleTable& t = pqt_sdivr7_table();
  EXPECT_NEAR(pqt_grid_c(0), 1.66398e-05, 1e-10);
  EXPECT_NEAR(pqt_grid_c(100), 0.0963882, 1e-7);
  EXPECT_DOUBLE_EQ(pqt_grid_c(199), 512.0);
  for (const Row& r : rows) {
    double x = t.nodes[r.n - 1][r.k + pqt_grid_size * r.j];
    double w = t.weights[r.n - 1][r.k + pqt_grid_size * r.j];
    EXPECT_NEAR(x / r.node, 1.0, 1e-5) << r.n << " " << r.k;
    EXPECT_NEAR(w / r.weight, 1.0, 1e-5) << r.n << " " << r.k;
    EXPECT_NEAR(t.grid[r.k], std::log(pqt_grid_c(r.k)), 1e-12);
  }
}

// Every tabulated rule is the Gaussian rule of its weight function: at grid
// values of c across the whole range the n-point rule integrates x^j,
// j < 2n, against the normalised weight.
TEST_F(ZamPqt, TabulatedRulesAreGaussian) {
  for (int power : {7, 5}) {
    const PqtRuleTable& t = power == 7 ? pqt_sdivr7_table() : pqt_sdivr5_table();
    ASSERT_EQ(t.max_points, power == 7 ? 5 : 4);
    for (int k : {0, 40, 100, 127, 160, 199}) {
      double c = pqt_grid_c(k), total = moment(1, power, c);
      for (int n = 1; n <= t.max_points; ++n) {
        double wsum = 0.0;
        for (int i = 0; i < n; ++i) {
          wsum += t.weights[n - 1][k + pqt_grid_size * i];
          if (i > 0) {
            EXPECT_GT(t.nodes[n - 1][k + pqt_grid_size * i],
                      t.nodes[n - 1][k + pqt_grid_size * (i - 1)]);
          }
        }
        EXPECT_NEAR(wsum, 1.0, 1e-6);
        for (int j = 1; j < 2 * n; ++j) {
          double q = 0.0;
          for (int i = 0; i < n; ++i)
            q += t.weights[n - 1][k + pqt_grid_size * i] *
                 std::pow(t.nodes[n - 1][k + pqt_grid_size * i], j);
          double exact = moment(j + 1, power, c) / total;
          EXPECT_NEAR(q / exact, 1.0, 2e-5 * j)
              << "p " << power << " k " << k << " n " << n << " j " << j;
        }
      }
    }
  }
}

// Cubic interpolation on a uniform grid: exact for cubics inside, linear in
// the end intervals, the end rule alone outside, with its status.
TEST_F(ZamPqt, InterpolationInTheGrid) {
  const int size = 9;
  double grid[size], nodes[2 * size], weights[2 * size];
  auto cubic = [](double t) { return 1.0 - 2.0 * t + 0.5 * t * t * t; };
  for (int k = 0; k < size; ++k) {
    grid[k] = -2.0 + 0.5 * k;
    nodes[k] = cubic(grid[k]);
    nodes[k + size] = 3.0 * grid[k];
    weights[k] = 1.0;
    weights[k + size] = grid[k] * grid[k];
  }
  struct Case {
    double tau;
    int status;
    double node0;
  } cases[] = {
      {-3.0, 1, cubic(-2.0)},  {-2.0, 1, cubic(-2.0)},
      {-1.3, 0, cubic(-1.3)},  {0.1, 0, cubic(0.1)},
      {1.2, 0, cubic(1.2)},    {2.0, 2, cubic(2.0)},
      {-1.8, 0, 0.6 * cubic(-2.0) + 0.4 * cubic(-1.5)},
      {1.9, 0, 0.2 * cubic(1.5) + 0.8 * cubic(2.0)},
  };
  for (const Case& c : cases) {
    double x[2], w[2];
    int status = -5;
    pggetpts(c.tau, grid, nodes, weights, size, 2, size, w, x, status);
    EXPECT_EQ(status, c.status) << c.tau;
    EXPECT_NEAR(x[0], c.node0, 1e-13) << c.tau;
    double t = std::fmin(std::fmax(c.tau, -2.0), 2.0);
    EXPECT_NEAR(x[1], 3.0 * t, 1e-13) << c.tau;
    EXPECT_NEAR(w[0], 1.0, 1e-13) << c.tau;
    if (c.status == 0 && std::fabs(c.tau) < 1.5) {
      EXPECT_NEAR(w[1], c.tau * c.tau, 1e-13);
    }
  }
}

// The drivers turn the normalised rules into rules for x F(x) (sdivr) and
// F(x) (divr5 with the node 0), between and outside the grid values.
TEST_F(ZamPqt, DriversIntegrateTheirWeightFunctions) {
  for (double c : {0.0, 3e-6, 0.004, 0.0371, 0.52, 7.3, 900.0}) {
    double cc = std::fmax(c, pqt_grid_c(0));
    int expected_status = c < pqt_grid_c(0) ? 1 : (c > 512.0 ? 2 : 0);
    struct Driver {
      const char* name;
      void (*rule)(int, double, double*, double*, double*, int&);
      int power, n, first_power;
    } drivers[] = {
        {"sdivr7", getpgq_sdivr7, 7, 5, 1},
        {"sdivr5", getpgq_sdivr5, 5, 4, 1},
        {"divr5", getpg0q_divr5, 5, 5, 0},
    };
    for (const Driver& d : drivers) {
      double w[8], x[8];
      int status = -5;
      d.rule(d.n, c, nullptr, w, x, status);
      EXPECT_EQ(status, expected_status) << d.name << " " << c;
      if (d.first_power == 0) {
        EXPECT_EQ(x[d.n - 1], 0.0) << c;
      }
      // F = x^j (x^2 + c^2)^(-p/2): the rule for x F takes j + 1 powers
      int top = c > 512.0 ? 1 : 3;  // no interpolation beyond the grid
      for (int j = 0; j < top; ++j) {
        double q = 0.0;
        for (int i = 0; i < d.n; ++i)
          q += w[i] * std::pow(x[i], j) / std::pow(x[i] * x[i] + cc * cc, 0.5 * d.power);
        double exact = moment(j + d.first_power, d.power, cc);
        EXPECT_NEAR(q / exact, 1.0, j == 0 ? 1e-7 : 1e-4)
            << d.name << " c " << c << " j " << j;
      }
    }
  }
  // rule sizes the tables do not hold
  double w[8], x[8];
  int status = 0;
  for (int n : {0, 6}) {
    status = 0;
    getpgq_sdivr7(n, 0.1, nullptr, w, x, status);
    EXPECT_EQ(status, -1) << n;
  }
  getpgq_sdivr5(5, 0.1, nullptr, w, x, status);
  EXPECT_EQ(status, -1);
}

TEST_F(ZamPqt, PolarAndUnitRules) {
  for (double a : {0.05, 1.0, 3.0}) {
    double w[8], x[8];
    int status = -5;
    get_triangle_polar(6, a, nullptr, w, x, status);
    EXPECT_EQ(status, 0);
    // 1 / (v^2 + a^2) is constant in the angle
    double q = 0.0, one = 0.0;
    for (int i = 0; i < 6; ++i) {
      EXPECT_GT(x[i], 0.0);
      EXPECT_LT(x[i], 1.0);
      q += w[i] / (x[i] * x[i] + a * a);
      one += w[i];
    }
    EXPECT_NEAR(q, std::atan(1.0 / a) / a, 1e-6 * q) << a;
    if (a >= 1.0) {
      EXPECT_NEAR(one, 1.0, 1e-3) << a;
    }
    if (a == 1.0) {
      EXPECT_NEAR(std::atan(x[5] / a) + std::atan(x[0] / a), std::atan(1.0), 1e-6);
    }
  }
  double w[12], x[12];
  int status = -5;
  getpg0q_unit(5, 0.0, nullptr, w, x, status);
  EXPECT_EQ(status, 0);
  double q = 0.0;
  for (int i = 0; i < 5; ++i) q += w[i] * std::pow(x[i], 9);
  EXPECT_NEAR(q, 0.1, 1e-6);
  getpg0q_unit(7, 0.0, nullptr, w, x, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(error_counts.error_count, 1);
}

// The radial-rule tables pick the one-dimensional rule by the parameter and
// hand back its point count.
TEST_F(ZamPqt, RadialRuleTables) {
  struct Case {
    int table;
    double parameter;
    int count;
    double last_node;  // -1: not checked
  } cases[] = {
      {2, 3.0, 6, -1}, {2, 1.0, 8, -1}, {2, 0.3, 12, -1}, {2, 0.1, 24, -1},
      {6, 0.4, 5, -1}, {7, 0.4, 4, 0.0}, {9, 0.4, 4, -1}, {14, 0.4, 5, -1},
      {8, 0.4, 4, -1},
  };
  pqt_set_triangle(0.0, 0.5, 2.0);
  for (const Case& c : cases) {
    double w[48], x[48];
    int table = c.table, status = -5;
    getpgq_tab(table, c.parameter, nullptr, w, x, status);
    EXPECT_EQ(table, c.count) << c.table;
    EXPECT_EQ(status, 0) << c.table;
    if (c.last_node >= 0.0) {
      EXPECT_EQ(x[c.count - 1], c.last_node);
    }
  }
}

TEST_F(ZamPqt, ConvolutionRuleCoversTheTriangle) {
  std::vector<double> w(pqt_max_points), p(2 * pqt_max_points);
  int count = 0;
  pqt_conv_rule(8, 8, w.data(), p.data(), count);
  ASSERT_EQ(count, 64);
  double sum = 0.0, moment_uv = 0.0;
  for (int i = 0; i < count; ++i) {
    sum += w[i];
    moment_uv += w[i] * p[2 * i] * p[2 * i] * std::pow(p[2 * i + 1], 3);
  }
  EXPECT_NEAR(sum, 0.5, 1e-6);
  EXPECT_NEAR(moment_uv, 1.0 / 16.0, 1e-6);
  // the outer loop runs over u
  EXPECT_EQ(p[0], p[2 * 7]);
  EXPECT_NE(p[1], p[2 * 7 + 1]);
}

// Solid angle of the right triangle (apex P, foot F at height h, end E at
// base s) seen from x at distance d above P: sum over the rule points of
// w d h s / r^3 (the sdivr7 u-rule carries the factor u itself). The
// u-integrals are exact at the grid values of c; between them the cubic
// interpolation of the rules leaves errors of a few 1e-5.
TEST_F(ZamPqt, TableRulesFollowTheNearSingularity) {
  auto solid_angle = [](double d, double h, double s) {
    double a[3] = {0, 0, -d}, b[3] = {h, 0, -d}, c[3] = {h, s, -d};
    auto dot = [](const double* u, const double* v) {
      return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    };
    double la = std::sqrt(dot(a, a)), lb = std::sqrt(dot(b, b)), lc = std::sqrt(dot(c, c));
    double bc[3] = {b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2],
                    b[0] * c[1] - b[1] * c[0]};
    double num = std::fabs(dot(a, bc));
    double den = la * lb * lc + dot(a, b) * lc + dot(a, c) * lb + dot(b, c) * la;
    return 2.0 * std::atan2(num, den);
  };
  struct Case {
    PqtProductRule rule;
    int o1, o2;
    double d, h, s, tol;
  } cases[] = {
      {pqt_AdivB_utab_vtab, 14, 2, 0.01, 0.3, 1.0, 1e-4},
      {pqt_AdivB_utab_vtab, 14, 2, 0.2, 0.7, 0.4, 1e-4},
      {pqt_AdivB_utab_vtab, 14, 2, 0.001, 0.05, 1.3, 1e-4},
      {pqt_sdivr7_pqu_tabv, 5, 2, 0.01, 0.3, 1.0, 1e-4},
  };
  for (const Case& c : cases) {
    pqt_set_triangle(c.d, c.h, c.s);
    std::vector<double> w(pqt_max_points), p(2 * pqt_max_points);
    int count = 0;
    c.rule(c.o1, c.o2, w.data(), p.data(), count);
    ASSERT_GT(count, 0);
    double q = 0.0;
    for (int i = 0; i < count; ++i) {
      double u = p[2 * i], v = p[2 * i + 1];
      double r2 = c.d * c.d + u * u * (c.h * c.h + c.s * c.s * v * v);
      q += w[i] * c.d * c.h * c.s / (r2 * std::sqrt(r2));
    }
    double exact = solid_angle(c.d, c.h, c.s);
    EXPECT_NEAR(q / exact, 1.0, c.tol) << c.d << " " << c.h << " " << c.s;
  }
}

// Integrator tables: the first row whose distance is at most the value.
TEST_F(ZamPqt, IntegratorTableLookup) {
  struct Case {
    int table;
    double value;
    int code, order1, order2;
  } cases[] = {
      {12, 2.0, 1, 6, 6},    {12, 1.5, 1, 8, 8},      {12, 0.5, 2, 8, 8},
      {12, 0.3, 2, 12, 12},  {12, 0.1, -2, 48, 48},   {12, 0.0, -2, 48, 48},
      {11, 3.0, 1, 6, 0},    {11, 0.5, 10, 14, 2},    {11, 7.0, 1, 4, 0},
      {21, 0.001, 1, 12, 12}, {21, 50.0, 1, 12, 12},  {4, 0.0, 12, 6, 7},
      {3, 0.0, 2, 8, 8},     {22, 0.0, 12, 6, 9},     {5, 0.07, 0, 12, 24},
  };
  for (const Case& c : cases) {
    int code = 99, o1 = 99, o2 = 99;
    EXPECT_TRUE(itab_lookup(c.table, c.value, code, o1, o2));
    EXPECT_EQ(code, c.code) << c.table << " " << c.value;
    EXPECT_EQ(o1, c.order1) << c.table << " " << c.value;
    EXPECT_EQ(o2, c.order2) << c.table << " " << c.value;
  }
}

TEST_F(ZamPqt, IntegratorTableRequestErrors) {
  itab_add_rule(1, 0.5, 1, 4, 4);  // no closing row
  for (int k = 0; k < 12; ++k) itab_add_rule(10, 9.0 - k, 1, k, 0);
  itab_add_rule(-1, -1, 1, 4, 4);
  itab_add_rule(25, -1, 1, 4, 4);
  EXPECT_EQ(itab.table_size[10], itab_rule_limit);
  for (int table : {0, 1, 10, 25, -1}) {
    testing::internal::CaptureStdout();
    int code = 99, o1 = 98, o2 = 97;
    EXPECT_FALSE(itab_lookup(table, 0.3, code, o1, o2)) << table;
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, " Integration request error, table " + std::to_string(table) + " \n");
    EXPECT_EQ(code, 99);
    EXPECT_EQ(o1, 98);
    EXPECT_EQ(o2, 97);
  }
  // a table of the defined set is untouched by the refused rules
  int code = 0, o1 = 0, o2 = 0;
  EXPECT_TRUE(itab_lookup(21, 0.3, code, o1, o2));
  EXPECT_EQ(itab.table_size[21], 1);
}

// The AdivB rule takes the Gauss orders from the row of an integrator table
// for h/s and reports its choice.
TEST_F(ZamPqt, AdivBRuleReportsItsRow) {
  pqt_set_triangle(0.0, 1.0, 2.0);
  std::vector<double> w(pqt_max_points), p(2 * pqt_max_points), cw(pqt_max_points),
      cp(2 * pqt_max_points);
  int count = 0, conv = 0;
  testing::internal::CaptureStdout();
  pqt_AdivB_rule(12, 0, w.data(), p.data(), count);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " AdivB rule 0.500000 12 tab 2 8 8 \n");
  pqt_conv_rule(8, 8, cw.data(), cp.data(), conv);
  ASSERT_EQ(count, 64);
  ASSERT_EQ(conv, 64);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(w[i], cw[i]);
    EXPECT_EQ(p[2 * i], cp[2 * i]);
    EXPECT_EQ(p[2 * i + 1], cp[2 * i + 1]);
  }
}

}  // namespace
