#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "element.h"
#include "errors.h"
#include "gauss.h"
#include "material_param.h"
#include "mechanics.h"
#include "point_set.h"
#include "tol.h"
#include "zam_testing.h"

namespace {

// Local node points (3 doubles each) of one element of a cube face cell
// with lower corner c and edge vectors a, b (a x b is the outward normal);
// quadrilaterals give one element, triangles two.
std::vector<std::vector<double>> cell_elements(int family, const double* c, const double* a,
                                               const double* b) {
  auto at = [&](double s, double t) {
    return std::vector<double>{c[0] + s * a[0] + t * b[0], c[1] + s * a[1] + t * b[1],
                               c[2] + s * a[2] + t * b[2]};
  };
  // corners and mid-side points in (s, t) of the cell, in local node order
  std::vector<std::vector<std::pair<double, double>>> pts;
  switch (family) {
    case FAMILY_Q4:
      pts = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
      break;
    case FAMILY_Q8:
      pts = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}}};
      break;
    case FAMILY_T3:  // node 3 at the cell's lower corner, normal (n1 - n3) x (n2 - n3)
      pts = {{{1, 0}, {1, 1}, {0, 0}}, {{1, 1}, {0, 1}, {0, 0}}};
      break;
    default:  // T6: mid-side nodes of edges 1-2, 2-3, 3-1
      pts = {{{1, 0}, {1, 1}, {0, 0}, {1, 0.5}, {0.5, 0.5}, {0.5, 0}},
             {{1, 1}, {0, 1}, {0, 0}, {0.5, 1}, {0, 0.5}, {0.5, 0.5}}};
  }
  std::vector<std::vector<double>> out;
  for (auto& e : pts) {
    std::vector<double> xyz;
    for (auto& st : e) {
      std::vector<double> p = at(st.first, st.second);
      xyz.insert(xyz.end(), p.begin(), p.end());
    }
    out.push_back(xyz);
  }
  return out;
}

// Every element of the surface of the cube [-1,1]^3, each face cut into
// n x n cells, outward normals.
std::vector<std::vector<double>> cube_surface(int family, int n) {
  struct Face {
    double origin[3], a[3], b[3];
  } faces[] = {
      {{-1, -1, 1}, {2, 0, 0}, {0, 2, 0}},  {{-1, -1, -1}, {0, 2, 0}, {2, 0, 0}},
      {{1, -1, -1}, {0, 2, 0}, {0, 0, 2}},  {{-1, -1, -1}, {0, 0, 2}, {0, 2, 0}},
      {{-1, 1, -1}, {0, 0, 2}, {2, 0, 0}},  {{-1, -1, -1}, {2, 0, 0}, {0, 0, 2}},
  };
  std::vector<std::vector<double>> all;
  for (const Face& f : faces)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        double c[3], a[3], b[3];
        for (int k = 0; k < 3; ++k) {
          a[k] = f.a[k] / n;
          b[k] = f.b[k] / n;
          c[k] = f.origin[k] + i * a[k] + j * b[k];
        }
        for (auto& e : cell_elements(family, c, a, b)) all.push_back(e);
      }
  return all;
}

const int family_nodes[] = {0, 3, 4, 6, 8};

class ZamFarField : public zt::QuietTest {
protected:
  void SetUp() override {
    zt::QuietTest::SetUp();
    prop_block_data();
    double props[4] = {200.0, 0.3, 2.0, 0.5};
    cd_install_props(1, props);
    current_domain.cur_omega[0] = current_domain.cur_omega[1] = 0.0;
    current_domain.cur_omega[2] = 3.0;
    set_quarter_point_flag(1, 0.3, 0.25);
    cd_define_1d_integration(24);
    double largest = 1.0, tol;
    cd_setup_geometric_tol(largest, tol);
  }
  void TearDown() override {
    EXPECT_EQ(error_counts.error_count, 0);
    zt::QuietTest::TearDown();
  }
  // Sum over all elements and nodes of one far-field result.
  static std::vector<double> surface_sum(int family, int n, int order, int m, bool second,
                                         const double* x,
                                         void (*far)(const double*, double*, double*)) {
    std::vector<double> sum(m, 0.0);
    for (auto& e : cube_surface(family, n)) {
      ce_define_staggered_element(family, e.data(), family_nodes[family]);
      ce_reset_far_order(order);
      std::vector<double> first(8 * m, 7.0), sec(8 * m, 7.0);  // cleared by the call
      far(x, first.data(), sec.data());
      const std::vector<double>& r = second ? sec : first;
      for (int a = 0; a < family_nodes[family]; ++a)
        for (int c = 0; c < m; ++c) sum[c] += r[m * a + c];
    }
    return sum;
  }
};

// Over a closed surface the traction kernel of a unit point force inside
// sums to minus the identity (rigid-body motion) and the double-layer
// potential kernel to -1; for a point outside both vanish.
TEST_F(ZamFarField, ClosedSurfaceIdentities) {
  struct Case {
    int family, n, order;
    double tol;
  } cases[] = {
      {FAMILY_Q4, 2, 12, 1e-7},
      {FAMILY_Q8, 2, 12, 1e-7},
      {FAMILY_T6, 2, 12, 1e-7},
      {FAMILY_T3, 4, 0, 5e-6},
  };
  const double inside[3] = {0.1, 0.2, -0.3}, outside[3] = {2.6, 0.4, -0.2};
  for (const Case& c : cases) {
    std::string what = "family " + std::to_string(c.family);
    std::vector<double> p = surface_sum(c.family, c.n, c.order, 9, true, inside, ce_far_pik);
    std::vector<double> h = surface_sum(c.family, c.n, c.order, 1, true, inside, ce_far_g_h);
    for (int k = 0; k < 9; ++k)
      EXPECT_NEAR(p[k], k % 4 == 0 ? -1.0 : 0.0, c.tol) << what << " P " << k;
    EXPECT_NEAR(h[0], -1.0, c.tol) << what;
    p = surface_sum(c.family, c.n, c.order, 9, true, outside, ce_far_pik);
    h = surface_sum(c.family, c.n, c.order, 1, true, outside, ce_far_g_h);
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(p[k], 0.0, c.tol) << what << " P " << k;
    EXPECT_NEAR(h[0], 0.0, c.tol) << what;
  }
}

// A flat unit-half-side square under a point at height h on its axis: the
// normal component of the traction kernel summed over the nodes is
// [2(1 - nu) W - h W'] / (8 pi (1 - nu)) with the solid angle
// W = 4 asin(a^2 / (a^2 + h^2)) and W' = dW/dh.
TEST_F(ZamFarField, SquareUnderAPointOnItsAxis) {
  const double square[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  const double nu = 0.3, pi = 4.0 * std::atan(1.0);
  for (double h : {2.0, 1.0}) {
    ce_define_staggered_element(FAMILY_Q4, square, 4);
    ce_reset_far_order(24);
    double x[3] = {0.0, 0.0, h}, first[36], second[36];
    ce_far_pik(x, first, second);
    double p33 = 0.0;
    for (int a = 0; a < 4; ++a) p33 += second[9 * a + 8];
    double w = 4.0 * std::asin(1.0 / (1.0 + h * h));
    double dw = -8.0 / ((1.0 + h * h) * std::sqrt(h * h + 2.0));
    EXPECT_NEAR(p33, (2.0 * (1.0 - nu) * w - h * dw) / (8.0 * pi * (1.0 - nu)), 1e-7) << h;
  }
  // the tabulated value at h = 2
  double x[3] = {0.0, 0.0, 2.0}, first[36], second[36];
  ce_far_pik(x, first, second);
  EXPECT_NEAR(second[8] + second[17] + second[26] + second[35], 0.1383511, 1e-6);
}

// The centrifugal kernel turns the volume integral of the point-force
// displacement against the body force rho w^2 (y1, y2, 0) of a rotation
// about z into a surface integral.
TEST_F(ZamFarField, CentrifugalKernelReplacesTheVolumeLoad) {
  const double x[3] = {2.7, 0.6, 0.4};
  std::vector<double> gl = surface_sum(FAMILY_Q4, 2, 12, 3, true, x, ce_far_gls);
  // volume integral over the cube by a product Gauss rule
  const int order = 24;
  double g[order], w[order];
  ASSERT_TRUE(gauss(order, g, w));
  double rho_w2 = 2.0 * 9.0, volume[3] = {0, 0, 0};
  double one = 1.0, shape[8] = {1.0};
  for (int i = 0; i < order; ++i)
    for (int j = 0; j < order; ++j)
      for (int k = 0; k < order; ++k) {
        double y[3] = {g[i], g[j], g[k]}, n[3] = {0, 0, 1}, u[9] = {}, p[9] = {};
        accumulate_uik_and_pik(x, 1, 1, 8, y, n, &one, shape, shape, u, p);
        double b[3] = {rho_w2 * y[0], rho_w2 * y[1], 0.0}, wt = w[i] * w[j] * w[k];
        for (int a = 0; a < 3; ++a)
          for (int c = 0; c < 3; ++c) volume[a] += wt * u[a + 3 * c] * b[c];
      }
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(gl[a], volume[a], 1e-6 * std::fabs(volume[0])) << a;
}

// The far-field routines integrate every kernel family with the element's
// own Gauss tables: compare with a direct accumulator call over the same
// points.
TEST_F(ZamFarField, RoutinesUseTheElementRule) {
  const double quad[24] = {-1, -1, 0.1, 1, -1, 0, 1, 1, -0.1, -1, 1, 0,
                           0, -1, 0.2, 1, 0, 0, 0, 1, 0.1, -1, 0, -0.1};
  ce_define_staggered_element(FAMILY_Q8, quad, 8);
  ce_reset_far_order(6);
  ASSERT_EQ(ce_int.ce_ngauss, 36);
  const double x[3] = {0.3, 2.5, 1.0};
  struct Case {
    void (*far)(const double*, double*, double*);
    KernelAccumulator acc;
    int m;
  } cases[] = {
      {ce_far_pik, accumulate_uik_and_pik, 9},     {ce_far_sijk, accumulate_dijk_and_sijk, 27},
      {ce_far_g_h, accumulate_g_and_h, 1},         {ce_far_del_g_h, accumulate_del_g_and_h, 3},
      {ce_far_els_fls, accumulate_els_and_fls, 3}, {ce_far_gls, accumulate_gls, 3},
      {ce_far_hls, accumulate_hls, 9},             {ce_far_vik, accumulate_mik_and_vik, 9},
      {ce_far_vik_dijk, accumulate_vik_and_dijk, 9},
  };
  for (const Case& c : cases) {
    std::vector<double> f1(8 * c.m, 3.0), s1(8 * c.m, 3.0), f2(8 * c.m, 0.0), s2(8 * c.m, 0.0);
    c.far(x, f1.data(), s1.data());
    c.far(x, f1.data(), s1.data());  // a second call gives the same result
    const CeFloat& f = ce_float;
    for (int p = 0; p < 36; ++p) {
      double w = f.ce_gp_weight[p] * f.ce_gp_jacobian[p];
      c.acc(x, 1, 8, 8, f.ce_gp_xyz[p], f.ce_gp_normal[p], &w, f.ce_gp_shape[p],
            f.ce_gp_shape[p], f2.data(), s2.data());
    }
    for (int k = 0; k < 8 * c.m; ++k) {
      EXPECT_NEAR(f1[k], f2[k], 1e-12 * (1.0 + std::fabs(f2[k]))) << c.m << " " << k;
      EXPECT_NEAR(s1[k], s2[k], 1e-12 * (1.0 + std::fabs(s2[k]))) << c.m << " " << k;
    }
  }
}

// Regularised shapes: regop 1 subtracts the value at the field point from
// the u-shapes; regop 2 also the linear Taylor form from the u-shapes and the
// value from the p-shapes, so both vanish at the field point and the
// u-shapes to second order.
TEST_F(ZamFarField, RegularisedShapes) {
  const double quad[24] = {-1, -1, 0.1, 1, -1, 0, 1, 1, -0.1, -1, 1, 0,
                           0, -1, 0.2, 1, 0, 0, 0, 1, 0.1, -1, 0, -0.1};
  ce_define_staggered_element(FAMILY_Q8, quad, 8);
  const double uvx[2] = {0.2, -0.3};
  const double h = 1e-3;
  // points: the field point, and two at distance h from it
  const double uv[9] = {0.2, -0.3, 0, 0.2 + h, -0.3, 0, 0.2, -0.3 - h, 0};
  double N[24];
  for (int p = 0; p < 3; ++p) ce_uv_to_ni(uv + 3 * p, N + 8 * p);
  double us[24], ps[24];
  regularize_shapes(uvx, 0, 8, 8, 3, 3, uv, N, us, ps);
  for (int k = 0; k < 24; ++k) {
    EXPECT_EQ(us[k], N[k]);
    EXPECT_EQ(ps[k], N[k]);
  }
  regularize_shapes(uvx, 1, 8, 8, 3, 3, uv, N, us, ps);
  for (int k = 0; k < 24; ++k) EXPECT_EQ(ps[k], N[k]);
  for (int a = 0; a < 8; ++a) {
    EXPECT_NEAR(us[a], 0.0, 1e-15);
    EXPECT_NEAR(us[8 + a], N[8 + a] - N[a], 1e-15);
  }
  regularize_shapes(uvx, 2, 8, 8, 3, 3, uv, N, us, ps);
  for (int a = 0; a < 8; ++a) {
    EXPECT_NEAR(ps[a], 0.0, 1e-15);
    EXPECT_NEAR(ps[8 + a], N[8 + a] - N[a], 1e-15);
    EXPECT_NEAR(us[a], 0.0, 1e-15);
    EXPECT_NEAR(us[8 + a], 0.0, 2 * h * h);  // quadratic remainder only
    EXPECT_NEAR(us[16 + a], 0.0, 2 * h * h);
  }
  double before = us[5];
  regularize_shapes(uvx, 3, 8, 8, 3, 3, uv, N, us, ps);
  EXPECT_EQ(error_counts.error_count, 1);
  EXPECT_EQ(us[5], before);
  error_counts.error_count = 0;
}

}  // namespace
