#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "errors.h"
#include "material_param.h"
#include "mechanics.h"

namespace {

// Region 1 with E = 200, nu = 0.3, the given density and expansion
// coefficient and angular velocity installed as the current region.
void install_region(double alpha = 0.5, double rho = 0.0, const double* omega = nullptr) {
  prop_block_data();
  double props[4] = {200.0, 0.3, rho, alpha};
  cd_install_props(1, props);
  for (int i = 0; i < 3; ++i) current_domain.cur_omega[i] = omega ? omega[i] : 0.0;
}

struct Family {
  const char* name;
  KernelAccumulator acc;
  int m;             // components per node
  bool first_used;   // false: the first result stays untouched
  bool first_by_u;   // the first result is weighted with the u-shapes
};

const Family families[] = {
    {"uik_pik", accumulate_uik_and_pik, 9, true, false},
    {"dijk_sijk", accumulate_dijk_and_sijk, 27, true, false},
    {"g_h", accumulate_g_and_h, 1, true, false},
    {"del_g_h", accumulate_del_g_and_h, 3, true, false},
    {"els_fls", accumulate_els_and_fls, 3, true, true},
    {"mik_vik", accumulate_mik_and_vik, 9, true, false},
    {"vik_dijk", accumulate_vik_and_dijk, 9, false, false},
    {"gls", accumulate_gls, 3, false, false},
    {"hls", accumulate_hls, 9, false, false},
};

struct Values {
  std::vector<double> first, second;
};

// Both kernels of a family at one point: one node, both shapes 1, weight 1.
Values at_point(KernelAccumulator acc, int m, const double* x, const double* y,
                const double* n) {
  Values v{std::vector<double>(m, 0.0), std::vector<double>(m, 0.0)};
  double shape[8] = {1.0}, w = 1.0;
  acc(x, 1, 1, 8, y, n, &w, shape, shape, v.first.data(), v.second.data());
  return v;
}

// Central difference by the field point (by_x) or the integration point of
// one kernel result: out[c + m l] = dK_c / dz_l.
std::vector<double> gradient(KernelAccumulator acc, int m, bool second, bool by_x,
                             const double* x, const double* y, const double* n) {
  const double h = 1e-5;
  std::vector<double> out(3 * m);
  for (int l = 0; l < 3; ++l) {
    double xp[3] = {x[0], x[1], x[2]}, xm[3] = {x[0], x[1], x[2]};
    double yp[3] = {y[0], y[1], y[2]}, ym[3] = {y[0], y[1], y[2]};
    (by_x ? xp : yp)[l] += h;
    (by_x ? xm : ym)[l] -= h;
    Values a = at_point(acc, m, xp, yp, n), b = at_point(acc, m, xm, ym, n);
    const std::vector<double>& pa = second ? a.second : a.first;
    const std::vector<double>& pb = second ? b.second : b.first;
    for (int c = 0; c < m; ++c) out[c + m * l] = (pa[c] - pb[c]) / (2.0 * h);
  }
  return out;
}

// Hooke's stress of the gradient g[k + 3l] = dv_k/dx_l, independent of the
// library's own.
void stress_of(const double* g, double* s) {
  double mu = 200.0 / 2.6, lam = 2.0 * mu * 0.3 / 0.4;
  double tr = g[0] + g[4] + g[8];
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i)
      s[i + 3 * k] = (i == k ? lam * tr : 0.0) + mu * (g[i + 3 * k] + g[k + 3 * i]);
}

void expect_near_rel(double got, double want, double rel, const std::string& what) {
  EXPECT_NEAR(got, want, rel * std::fabs(want)) << what;
}

// Largest absolute value, the scale of finite-difference comparisons.
double scale_of(const std::vector<double>& v) {
  double s = 0.0;
  for (double a : v) s = std::fmax(s, std::fabs(a));
  return s;
}

const double sample_x[3] = {0.1, 0.2, 0.3}, sample_y[3] = {1.0, 0.5, -0.4},
             sample_n[3] = {0.0, 0.6, 0.8};

// Further geometries for the identities: x, y, unit n.
struct Geometry {
  double x[3], y[3], n[3];
};
const Geometry geometries[] = {
    {{0.1, 0.2, 0.3}, {1.0, 0.5, -0.4}, {0.0, 0.6, 0.8}},
    {{-0.7, 0.4, 1.1}, {0.3, -0.2, 0.5}, {0.48, -0.6, 0.64}},
    {{2.0, 1.0, 0.0}, {0.5, 1.5, 0.25}, {1.0, 0.0, 0.0}},
};

class ZamKernel : public ::testing::Test {
protected:
  void SetUp() override {
    error_counts.error_count = 0;
    install_region();
  }
};

TEST_F(ZamKernel, SampleValues) {
  struct Case {
    const char* what;
    KernelAccumulator acc;
    int m;
    bool second;
    int component;
    double want;
  } cases[] = {
      {"Uik(1,1)", accumulate_uik_and_pik, 9, false, 0, 0.000746696},
      {"Pik(1,1)", accumulate_uik_and_pik, 9, true, 0, 0.0283138},
      {"D111", accumulate_dijk_and_sijk, 27, false, 0, 0.067059},
      {"S111", accumulate_dijk_and_sijk, 27, true, 0, 7.5375},
      {"G", accumulate_g_and_h, 1, false, 0, 0.0674967},
      {"H", accumulate_g_and_h, 1, true, 0, 0.0184523},
      {"El1", accumulate_els_and_fls, 3, false, 0, 0.028204},
      {"El2", accumulate_els_and_fls, 3, false, 1, 0.0094013},
      {"El3", accumulate_els_and_fls, 3, false, 2, -0.0219364},
      {"Mik(1,1)", accumulate_mik_and_vik, 9, false, 0, -9.2435},
      {"Vik(1,1)", accumulate_mik_and_vik, 9, true, 0, -0.99089},
      {"Vik with Dijk (1,1)", accumulate_vik_and_dijk, 9, true, 0, 3.4515},
  };
  for (const Case& c : cases) {
    Values v = at_point(c.acc, c.m, sample_x, sample_y, sample_n);
    double got = (c.second ? v.second : v.first)[c.component];
    // the sample values carry five or six digits
    expect_near_rel(got, c.want, 2e-5, c.what);
  }
}

// Each family weights its results with the shape array the kernel acts on,
// adds into the results and leaves an unused first result alone.
TEST_F(ZamKernel, ResultsAreShapeWeightedSumsAddedIn) {
  double omega[3] = {0.0, 0.0, 3.0};
  install_region(0.5, 2.0, omega);
  const double y[6] = {1.0, 0.5, -0.4, 0.2, -0.9, 0.7};
  const double n[6] = {0.0, 0.6, 0.8, 0.6, 0.0, -0.8};
  const double w[2] = {0.7, 1.3};
  double us[16] = {}, ps[16] = {};  // stride 8: N(p, a) at a + 8p
  us[0] = 0.2, us[1] = 0.5, us[8] = 0.9, us[9] = -0.4;
  ps[0] = -0.3, ps[1] = 0.8, ps[8] = 0.1, ps[9] = 0.6;
  for (const Family& f : families) {
    int m = f.m;
    Values p0 = at_point(f.acc, m, sample_x, y, n), p1 = at_point(f.acc, m, sample_x, y + 3, n + 3);
    std::vector<double> first(2 * m, 1.0), second(2 * m, 2.0);
    f.acc(sample_x, 2, 2, 8, y, n, w, us, ps, first.data(), second.data());
    const double* fs = f.first_by_u ? us : ps;
    const double* ss = f.first_by_u ? ps : us;
    for (int a = 0; a < 2; ++a)
      for (int c = 0; c < m; ++c) {
        double want2 = 2.0 + w[0] * ss[a] * p0.second[c] + w[1] * ss[a + 8] * p1.second[c];
        EXPECT_NEAR(second[m * a + c], want2, 1e-12 * (1.0 + std::fabs(want2)))
            << f.name << " second node " << a << " component " << c;
        double want1 = f.first_used
                           ? 1.0 + w[0] * fs[a] * p0.first[c] + w[1] * fs[a + 8] * p1.first[c]
                           : 1.0;
        EXPECT_NEAR(first[m * a + c], want1, 1e-12 * (1.0 + std::fabs(want1)))
            << f.name << " first node " << a << " component " << c;
      }
  }
}

TEST_F(ZamKernel, SymmetricKernels) {
  double omega[3] = {1.0, 2.0, 0.5};
  install_region(0.5, 3.0, omega);
  for (const Geometry& g : geometries) {
    Values up = at_point(accumulate_uik_and_pik, 9, g.x, g.y, g.n);
    Values mv = at_point(accumulate_mik_and_vik, 9, g.x, g.y, g.n);
    Values hl = at_point(accumulate_hls, 9, g.x, g.y, g.n);
    Values ds = at_point(accumulate_dijk_and_sijk, 27, g.x, g.y, g.n);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        EXPECT_DOUBLE_EQ(up.first[i + 3 * j], up.first[j + 3 * i]);
        EXPECT_NEAR(mv.first[i + 3 * j], mv.first[j + 3 * i], 1e-12);
        EXPECT_NEAR(mv.second[i + 3 * j], mv.second[j + 3 * i], 1e-12);
        EXPECT_NEAR(hl.second[i + 3 * j], hl.second[j + 3 * i], 1e-12);
        for (int k = 0; k < 3; ++k) {
          EXPECT_NEAR(ds.first[i + 3 * j + 9 * k], ds.first[j + 3 * i + 9 * k], 1e-12);
          EXPECT_NEAR(ds.second[i + 3 * j + 9 * k], ds.second[j + 3 * i + 9 * k], 1e-10);
        }
      }
  }
}

// Pik is the traction, on the plane of normal n at y, of the displacement
// field Uik(x, y) of a unit point force at x.
TEST_F(ZamKernel, PikIsTheTractionOfUik) {
  for (const Geometry& g : geometries) {
    std::vector<double> du = gradient(accumulate_uik_and_pik, 9, false, false, g.x, g.y, g.n);
    Values v = at_point(accumulate_uik_and_pik, 9, g.x, g.y, g.n);
    double tol = 1e-7 * scale_of(v.second);
    for (int i = 0; i < 3; ++i) {
      double grad[9], s[9];  // field of force direction i: v_m = U(i, m)
      for (int m = 0; m < 3; ++m)
        for (int l = 0; l < 3; ++l) grad[m + 3 * l] = du[i + 3 * m + 9 * l];
      stress_of(grad, s);
      for (int k = 0; k < 3; ++k) {
        double t = s[k] * g.n[0] + s[k + 3] * g.n[1] + s[k + 6] * g.n[2];
        EXPECT_NEAR(v.second[i + 3 * k], t, tol) << i << k;
      }
    }
  }
}

// The kernels of the traction equation and the field-point gradients are
// derivatives of the displacement-equation kernels by the field point:
// Hooke's stress of the gradient for the elastic ones, the plain gradient
// for the potential ones.
TEST_F(ZamKernel, FieldPointDerivatives) {
  double omega[3] = {0.3, -0.4, 1.2};
  install_region(0.5, 2.5, omega);
  struct Pair {
    const char* what;
    KernelAccumulator from;
    int m_from;
    bool from_second;
    KernelAccumulator to;
    int m_to;
    bool to_second;
    bool stress;  // Hooke's stress of the gradient, else the gradient itself
  } pairs[] = {
      {"Dkij from Uik", accumulate_uik_and_pik, 9, false, accumulate_dijk_and_sijk, 27, false,
       true},
      {"Skij from Pik", accumulate_uik_and_pik, 9, true, accumulate_dijk_and_sijk, 27, true,
       true},
      {"Mik from El", accumulate_els_and_fls, 3, false, accumulate_mik_and_vik, 9, false, true},
      {"Vik from Fl", accumulate_els_and_fls, 3, true, accumulate_mik_and_vik, 9, true, true},
      {"Hl from Gl", accumulate_gls, 3, true, accumulate_hls, 9, true, true},
      {"DEL G from G", accumulate_g_and_h, 1, false, accumulate_del_g_and_h, 3, false, false},
      {"DEL H from H", accumulate_g_and_h, 1, true, accumulate_del_g_and_h, 3, true, false},
  };
  for (const Pair& p : pairs)
    for (const Geometry& g : geometries) {
      std::vector<double> d = gradient(p.from, p.m_from, p.from_second, true, g.x, g.y, g.n);
      Values v = at_point(p.to, p.m_to, g.x, g.y, g.n);
      const std::vector<double>& got = p.to_second ? v.second : v.first;
      double tol = 1e-7 * scale_of(got);
      // a three-vector field per index k of the source kernel (k absent
      // for vector kernels): v_m = K(m, k)
      int fields = p.m_from / 3;
      if (!p.stress) {
        for (int l = 0; l < 3; ++l) EXPECT_NEAR(got[l], d[l], tol) << p.what;
        continue;
      }
      for (int k = 0; k < fields; ++k) {
        double grad[9], s[9];
        for (int m = 0; m < 3; ++m)
          for (int l = 0; l < 3; ++l) grad[m + 3 * l] = d[m + 3 * k + p.m_from * l];
        stress_of(grad, s);
        for (int ij = 0; ij < 9; ++ij) EXPECT_NEAR(got[ij + 9 * k], s[ij], tol) << p.what;
      }
    }
}

// The centrifugal kernels depend on the size of the angular velocity only,
// and on the integration point's height only through r.
TEST_F(ZamKernel, CentrifugalKernelsInvariants) {
  double w1[3] = {0.0, 0.0, 2.0}, w2[3] = {1.2, -1.6, 0.0};
  const Geometry& g = geometries[1];
  install_region(0.5, 3.0, w1);
  Values gl1 = at_point(accumulate_gls, 3, g.x, g.y, g.n);
  Values hl1 = at_point(accumulate_hls, 9, g.x, g.y, g.n);
  install_region(0.5, 3.0, w2);
  Values gl2 = at_point(accumulate_gls, 3, g.x, g.y, g.n);
  Values hl2 = at_point(accumulate_hls, 9, g.x, g.y, g.n);
  double xs[3] = {g.x[0], g.x[1], g.x[2] + 5.0}, ys[3] = {g.y[0], g.y[1], g.y[2] + 5.0};
  Values gl3 = at_point(accumulate_gls, 3, xs, ys, g.n);
  Values hl3 = at_point(accumulate_hls, 9, xs, ys, g.n);
  EXPECT_GT(scale_of(gl1.second), 0.0);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(gl2.second[c], gl1.second[c], 1e-12);
    EXPECT_NEAR(gl3.second[c], gl1.second[c], 1e-12);
  }
  for (int c = 0; c < 9; ++c) {
    EXPECT_NEAR(hl2.second[c], hl1.second[c], 1e-12);
    EXPECT_NEAR(hl3.second[c], hl1.second[c], 1e-12);
  }
}

TEST_F(ZamKernel, TooManyPointsStopWithCode100) {
  std::vector<double> y(3 * 1201, 1.0), n(3 * 1201, 0.0), w(1201, 1.0), s(8 * 1201, 1.0);
  double first[9] = {}, second[9] = {};
  EXPECT_EXIT(accumulate_uik_and_pik(sample_x, 1201, 1, 8, y.data(), n.data(), w.data(),
                                     s.data(), s.data(), first, second),
              ::testing::ExitedWithCode(1), "STOP 100 statement executed");
}

TEST_F(ZamKernel, LinearStress) {
  // uniaxial strain e along x: sigma11 = (lambda + 2 mu) e, sigma22 = sigma33 = lambda e
  double mu = 200.0 / 2.6, lam = 2.0 * mu * 0.3 / 0.4;
  double grad[9] = {1e-3, 0, 0, 0, 0, 0, 0, 0, 0}, s[9];
  cd_linear_stress_tensor(grad, s);
  EXPECT_NEAR(s[0], (lam + 2 * mu) * 1e-3, 1e-12);
  EXPECT_NEAR(s[4], lam * 1e-3, 1e-12);
  EXPECT_NEAR(s[8], lam * 1e-3, 1e-12);
  // a rotation has no stress; a general gradient's traction is stress . n
  double rot[9] = {0, 0.2, -0.1, -0.2, 0, 0.3, 0.1, -0.3, 0};
  cd_linear_stress_tensor(rot, s);
  for (double v : s) EXPECT_NEAR(v, 0.0, 1e-13);
  double g[9] = {0.1, -0.4, 0.2, 0.3, 0.5, -0.6, 0.7, 0.05, -0.2}, t[3];
  cd_linear_stress_tensor(g, s);
  cd_linear_traction(g, sample_n, t);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(s[i + 3], s[1 + 3 * i], 1e-12);
    EXPECT_NEAR(t[i], s[i + 3] * 0.6 + s[i + 6] * 0.8, 1e-12);
  }
}

TEST_F(ZamKernel, BoundaryGradientFromNodalValues) {
  double frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double shape[3 * 8] = {};
  shape[0] = 1.0, shape[8] = 0.5, shape[16] = 0.25;  // leading dimension 8
  double u[3] = {1, 2, 3}, t[3] = {4, 5, 6}, grad[9];
  apply_bmnks_cmnks_phi(1, 8, shape, frame, u, t, 2.0, grad);
  const double want[9] = {-0.5, 1, 1.5, 0.25, -0.5, 0.75, -1.448, -0.685, 0.450857};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(grad[k], want[k], 1e-6) << k;

  // in a rotated frame the result is the same gradient rotated back
  double c = 0.6, s = 0.8;
  double q[9] = {c, s, 0, -s, c, 0, 0, 0, 1};  // normal stays e3
  double uq[3] = {c * 1 - s * 2, s * 1 + c * 2, 3}, tq[3] = {c * 4 - s * 5, s * 4 + c * 5, 6};
  double gq[9];
  apply_bmnks_cmnks_phi(1, 8, shape, q, uq, tq, 2.0, gq);
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 3; ++l) {
      double r = 0.0;  // (Q grad Q^T)(k, l)
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) r += q[k + 3 * a] * want[a + 3 * b] * q[l + 3 * b];
      EXPECT_NEAR(gq[k + 3 * l], r, 1e-6);
    }
}

}  // namespace
