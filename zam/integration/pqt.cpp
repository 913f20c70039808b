// Product rules on the unit square of a near-field triangle.
#include "pqt.h"

#include <cmath>
#include <cstdio>

#include "f_format.h"

#include "gauss.h"
#include "itab.h"

// One triangle per thread. Set it on the thread that builds the rule, since the initial s = 0
// would turn h / s into 0 / 0.
thread_local PqtTriangle pqt_triangle = {0.0, 0.0, 0.0};

void pqt_set_triangle(double d, double h, double s) { pqt_triangle = PqtTriangle{d, h, s}; }

void pqt_conv_rule(int o1, int o2, double* weights, double* points, int& count) {
  double x[gauss_max_order], wx[gauss_max_order], y[gauss_max_order], wy[gauss_max_order];
  count = 0;
  if (!gauss(o1, x, wx) || !gauss(o2, y, wy)) return;
  for (int i = 0; i < o1; ++i) {
    double u = (x[i] + 1.0) / 2.0;
    for (int j = 0; j < o2; ++j) {
      points[2 * count] = u;
      points[2 * count + 1] = (y[j] + 1.0) / 2.0;
      // Both rules live on [-1, 1], so halving each of the two weights gives the 4. With one point
      // each way, u = 0.5 and the weight is 0.5 * 2 * 2 / 4 = 0.5, the integral of u over the
      // square.
      weights[count] = u * wx[i] * wy[j] / 4.0;
      ++count;
    }
  }
}

void pqt_AdivB_simple_utab_vtab(int o1, int o2, double* weights, double* points, int& count) {
  double ratio = pqt_triangle.h / pqt_triangle.s;
  double u[gauss_max_order], wu[gauss_max_order], v[gauss_max_order], wv[gauss_max_order];
  int nu = o1, nv = o2, status = 0;
  count = 0;
  // nu and nv go in as table numbers and come back as point counts. A failed lookup returns 0,
  // which leaves the loops empty and count at 0.
  getpgq_tab(nu, ratio, nullptr, wu, u, status);
  getpgq_tab(nv, ratio, nullptr, wv, v, status);
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      points[2 * count] = u[i];
      points[2 * count + 1] = v[j];
      weights[count] = u[i] * wu[i] * wv[j];
      ++count;
    }
}

namespace {

// Product rule whose u-rule depends on v: inner(n or table, parameter, ...)
// gives the u-rule for the parameter at each node of the v-rule of table o2.
template <typename Inner>
void v_dependent_rule(int o2, Inner inner, double* weights, double* points, int& count) {
  const PqtTriangle& t = pqt_triangle;
  double u[gauss_max_order], wu[gauss_max_order], v[gauss_max_order], wv[gauss_max_order];
  int nv = o2, status = 0;
  count = 0;
  getpgq_tab(nv, std::sqrt((t.d * t.d + t.h * t.h) / (t.s * t.s)), nullptr, wv, v, status);
  for (int j = 0; j < nv; ++j) {
    // The edge point at v_j lies sqrt(h^2 + s^2 v_j^2) from P; dividing d by that length gives the
    // parameter for a u running from 0 to 1. For d = 1, h = 3, s = 4 and v_j = 1 it is 1 / 5 =
    // 0.2.
    double c = std::sqrt(t.d * t.d / (t.h * t.h + t.s * t.s * v[j] * v[j]));
    // The size of the u-rule may change from one v node to the next, so count is accumulated and
    // need not be a product of two orders.
    int nu = inner(c, wu, u);
    for (int i = 0; i < nu; ++i) {
      points[2 * count] = u[i];
      points[2 * count + 1] = v[j];
      weights[count] = wu[i] * wv[j];
      ++count;
    }
  }
}

}  // namespace

void pqt_AdivB_utab_vtab(int o1, int o2, double* weights, double* points, int& count) {
  v_dependent_rule(
      o2,
      [o1](double c, double* w, double* x) {
        // A fresh copy for every v node, because getpgq_tab replaces the table number by the point
        // count.
        int n = o1, status = 0;
        getpgq_tab(n, c, nullptr, w, x, status);
        return n;
      },
      weights, points, count);
}

void pqt_sdivr7_pqu_tabv(int o1, int o2, double* weights, double* points, int& count) {
  v_dependent_rule(
      o2,
      [o1](double c, double* w, double* x) {
        int status = 0;
        getpgq_sdivr7(o1, c, nullptr, w, x, status);
        // Status 1 or 2 only says that c lies off the grid and the rule is still used; a negative
        // status drops the row.
        return status < 0 ? 0 : o1;
      },
      weights, points, count);
}

void pqt_AdivB_rule(int o1, int, double* weights, double* points, int& count) {
  double ratio = pqt_triangle.h / pqt_triangle.s;
  int code = 0, order1 = 0, order2 = 0;
  count = 0;
  if (!itab_lookup(o1, ratio, code, order1, order2)) return;
  out_printf(" AdivB rule %lf %d tab %d %d %d \n", ratio, o1, code, order1, order2);
  pqt_conv_rule(order1, order2, weights, points, count);
}
