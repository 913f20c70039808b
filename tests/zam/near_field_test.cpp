#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ce_project.h"
#include "element.h"
#include "errors.h"
#include "itab.h"
#include "material_param.h"
#include "mechanics.h"
#include "near_field.h"
#include "tol.h"

namespace {

const double nu = 0.3, pi = 4.0 * std::atan(1.0);

class ZamNearField : public ::testing::Test {
protected:
  void SetUp() override {
    testing::internal::CaptureStdout();
    error_counts.error_count = 0;
    integrator_depths = IntegratorDepths{0, 0, 0, 0};
    prop_block_data();
    double props[4] = {200.0, nu, 2.0, 0.5};
    cd_install_props(1, props);
    set_quarter_point_flag(1, 0.3, 0.25);
    cd_define_1d_integration(24);
    double largest = 1.0, tol;
    cd_setup_geometric_tol(largest, tol);
    itab_define();
  }
  void TearDown() override {
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(error_counts.error_count, 0);
    if (HasFailure()) std::fputs(out.c_str(), stderr);
  }
  std::string out;
};

// Uik and Pik of the current element for x, summed over the nodes.
void pik_sums(const double* x, double* usum, double* psum, int& position) {
  double uik[72], pik[72], approach[3] = {0, 0, 1};
  ce_piks_with_tent(x, approach, uik, pik, position, 0, 1, 0, 0);
  for (int k = 0; k < 9; ++k) {
    usum[k] = psum[k] = 0.0;
    for (int a = 0; a < ce_int.ce_nodes; ++a) {
      usum[k] += uik[9 * a + k];
      psum[k] += pik[9 * a + k];
    }
  }
}

const double square[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};

// A flat square of half-side 1 under a point at height h on its axis: the
// normal component of the summed traction kernel is
// [2(1 - nu) W - h W'] / (8 pi (1 - nu)) with the solid angle
// W = 4 asin(1 / (1 + h^2)), from the far rule down to the near field.
TEST_F(ZamNearField, SquareUnderAPointOnItsAxis) {
  for (double h : {2.0, 1.0, 0.3, 0.1, 0.02}) {
    ce_define_staggered_element(FAMILY_Q4, square, 4);
    double x[3] = {0.0, 0.0, h}, usum[9], psum[9];
    int position = -1;
    pik_sums(x, usum, psum, position);
    EXPECT_EQ(position, PROJ_OFF_ELEMENT);
    double w = 4.0 * std::asin(1.0 / (1.0 + h * h));
    double dw = -8.0 / ((1.0 + h * h) * std::sqrt(h * h + 2.0));
    EXPECT_NEAR(psum[8], (2.0 * (1.0 - nu) * w - h * dw) / (8.0 * pi * (1.0 - nu)), 1e-6) << h;
  }
}

// Rigid-body motion: over the closed surface of the cube [-1,1]^3 (six
// flat squares, outward normals) the summed traction kernel is -I for a
// point inside and 0 for one outside, also close to a face or an edge
// where the near field takes over. The finest rule of the tables (48 x 48
// on one triangle per edge) holds 1e-6 down to about 0.02 element sizes;
// closer to a face, or close to two faces, it degrades.
TEST_F(ZamNearField, ClosedCubeIdentity) {
  const double faces[6][12] = {
      {-1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1},      {-1, -1, -1, -1, 1, -1, 1, 1, -1, 1, -1, -1},
      {1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1},      {-1, -1, -1, -1, -1, 1, -1, 1, 1, -1, 1, -1},
      {-1, 1, -1, -1, 1, 1, 1, 1, 1, 1, 1, -1},      {-1, -1, -1, 1, -1, -1, 1, -1, 1, -1, -1, 1},
  };
  struct Case {
    double x[3];
    double diagonal, tol;
  } cases[] = {
      {{0.1, 0.2, 0.95}, -1.0, 1e-6},  {{0.1, 0.2, 0.99}, -1.0, 3e-4},
      {{-0.3, 0.96, 0.2}, -1.0, 1e-6}, {{0.1, 0.2, 1.05}, 0.0, 1e-6},
      {{0.3, -0.4, -1.01}, 0.0, 3e-4}, {{1.04, 0.2, 1.03}, 0.0, 1e-6},
      {{0.9, 0.2, 0.93}, -1.0, 2e-5},
  };
  for (const Case& c : cases) {
    double total[9] = {};
    for (const auto& f : faces) {
      ce_define_staggered_element(FAMILY_Q4, f, 4);
      double usum[9], psum[9];
      int position = -1;
      pik_sums(c.x, usum, psum, position);
      for (int k = 0; k < 9; ++k) total[k] += psum[k];
    }
    for (int k = 0; k < 9; ++k)
      EXPECT_NEAR(total[k], k % 4 == 0 ? c.diagonal : 0.0, c.tol)
          << c.x[0] << " " << c.x[1] << " " << c.x[2] << " component " << k;
  }
}

// A curved element of every family and a point at moderate distance,
// above it or beyond an edge: every near-field rule agrees node by node
// with the finest one (two triangles per edge, 48 x 48 each), and for the
// quadrilaterals the far rule of order 24 does too. (The far rule of the
// six-node triangle works on its collapsed form, that of the three-node
// triangle has 12 points: neither is a reference.) The table rules of the
// Sijk family carry the interpolation error of their tabulated factors.
TEST_F(ZamNearField, NearFieldRulesAgreePerNode) {
  // a gently curved patch z = 0.1 (x^2 - y^2 / 2) over [0,1]^2
  auto lift = [](double px, double py) {
    return std::vector<double>{px, py, 0.1 * (px * px - 0.5 * py * py)};
  };
  struct Element {
    int family, nodes;
    std::vector<std::pair<double, double>> uv;
  } elements[] = {
      {FAMILY_Q4, 4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {FAMILY_Q8, 8, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}}},
      {FAMILY_T3, 3, {{0, 0}, {1, 0}, {0, 1}}},
      {FAMILY_T6, 6, {{0, 0}, {1, 0}, {0, 1}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}}},
  };
  struct Kernel {
    KernelAccumulator acc;
    FarRoutine far;
    int m;
  } kernels[] = {
      {accumulate_uik_and_pik, ce_far_pik, 9},
      {accumulate_dijk_and_sijk, ce_far_sijk, 27},
      {accumulate_g_and_h, ce_far_g_h, 1},
  };
  struct Rule {
    int code, order1, order2;  // code 1: the far rule of order1
    double tol;
  } rules[] = {
      {2, 24, 24, 1e-7}, {-2, 48, 48, 1e-7}, {10, 14, 2, 1e-4}, {1, 24, 0, 1e-7},
  };
  const double points[][3] = {{0.3, 0.25, 0.6}, {1.5, 0.4, 0.2}};
  for (const Element& e : elements) {
    std::vector<double> xyz;
    for (auto& p : e.uv) {
      std::vector<double> q = lift(p.first, p.second);
      xyz.insert(xyz.end(), q.begin(), q.end());
    }
    ce_define_staggered_element(e.family, xyz.data(), e.nodes);
    for (const Kernel& k : kernels)
      for (const auto& x : points) {
        double P[3], uv[2], d = 0.0;
        int code = -1, edge = 0;
        ce_project_to_bounded_element(x, P, uv, d, code, edge);
        ASSERT_EQ(code, PROJ_OFF_ELEMENT);
        std::vector<double> r1(8 * 27), r2(8 * 27), n1(8 * 27), n2(8 * 27);
        integrate_in_triangles(x, uv, d, 2, 48, 48, r1.data(), r2.data(), k.acc, k.m, 0);
        double scale = 0.0;
        for (int c = 0; c < e.nodes * k.m; ++c)
          scale = std::fmax(scale, std::fmax(std::fabs(r1[c]), std::fabs(r2[c])));
        for (const Rule& r : rules) {
          if (r.code == 10 && k.m != 27) continue;
          if (r.code == 1) {
            if (e.family != FAMILY_Q4 && e.family != FAMILY_Q8) continue;
            ce_reset_far_order(r.order1);
            k.far(x, n1.data(), n2.data());
          } else {
            integrate_in_triangles(x, uv, d, r.code, r.order1, r.order2, n1.data(), n2.data(),
                                   k.acc, k.m, 0);
          }
          for (int c = 0; c < e.nodes * k.m; ++c) {
            EXPECT_NEAR(n1[c], r1[c], r.tol * scale)
                << e.family << " code " << r.code << " m " << k.m << " x " << x[0] << " " << c;
            EXPECT_NEAR(n2[c], r2[c], r.tol * scale)
                << e.family << " code " << r.code << " m " << k.m << " x " << x[0] << " " << c;
          }
        }
      }
  }
}

// The entry routine takes the row of the off-element table for the ratio
// of distance to element size: the far rule of the row's order, or the near
// field with the row's code and orders.
TEST_F(ZamNearField, ChoiceByDistanceRatio) {
  struct Case {
    double ratio;
    int far_order;  // 0: near field
    int code, order1, order2;
  } cases[] = {
      {2.0, 6, 0, 0, 0}, {1.5, 8, 0, 0, 0}, {0.3, 0, 2, 12, 12}, {0.1, 0, -2, 48, 48},
  };
  for (const Case& c : cases) {
    ce_define_staggered_element(FAMILY_Q4, square, 4);
    double x[3] = {0.2, -0.1, 2.0 * c.ratio};  // ce_size is 2
    double u1[72], p1[72], u2[72], p2[72], approach[3] = {0, 0, 1};
    int position = -1;
    ce_piks_with_tent(x, approach, u1, p1, position, 0, 1, 0, 1);
    ASSERT_EQ(position, PROJ_OFF_ELEMENT);
    if (c.far_order) {
      EXPECT_EQ(ce_int.ce_ngauss, c.far_order * c.far_order) << c.ratio;
      ce_far_pik(x, u2, p2);
    } else {
      double uv[2] = {0.2, -0.1};
      integrate_in_triangles(x, uv, x[2], c.code, c.order1, c.order2, u2, p2,
                             accumulate_uik_and_pik, 9, 0);
    }
    for (int k = 0; k < 36; ++k) {
      EXPECT_NEAR(u1[k], u2[k], 1e-14) << c.ratio << " " << k;
      EXPECT_NEAR(p1[k], p2[k], 1e-14) << c.ratio << " " << k;
    }
  }
}

// With x on a flat square the displacement kernel is weakly singular: the
// table rule of the on-element row integrates it against the plain shapes;
// sum over the nodes of the integral of 1/r over a rectangle from an
// interior point is sum over its corners of +-(a ln(b + r) + b ln(a + r)).
TEST_F(ZamNearField, DisplacementKernelOnTheElement) {
  auto inv_r = [](double x0, double y0) {
    double sum = 0.0;
    for (double cx : {-1.0, 1.0})
      for (double cy : {-1.0, 1.0}) {
        double a = cx - x0, b = cy - y0, r = std::hypot(a, b);
        sum += cx * cy * (a * std::log(b + r) + b * std::log(a + r));
      }
    return sum;
  };
  double mu = 200.0 / (2.0 * (1.0 + nu)), cu = 1.0 / (16.0 * pi * mu * (1.0 - nu));
  for (auto xy : {std::pair<double, double>{0.0, 0.0}, {0.3, -0.45}}) {
    ce_define_staggered_element(FAMILY_Q4, square, 4);
    double x[3] = {xy.first, xy.second, 0.0}, usum[9], psum[9];
    int position = -1;
    pik_sums(x, usum, psum, position);
    EXPECT_EQ(position, PROJ_ON_ELEMENT);
    double i = inv_r(xy.first, xy.second);
    EXPECT_NEAR(usum[8], cu * (3.0 - 4.0 * nu) * i, 1e-4 * cu * i) << xy.first;
    // Pik against N - Nx: nothing survives the sum over the nodes
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(psum[k], 0.0, 1e-12) << k;
  }
}

// A third nested call of an entry routine is refused and leaves its
// results alone.
TEST_F(ZamNearField, RecursionGuard) {
  ce_define_staggered_element(FAMILY_Q4, square, 4);
  integrator_depths.Pdepth = 2;
  double x[3] = {0, 0, 1}, u[72], p[72], approach[3] = {0, 0, 1};
  for (double& v : p) v = 7.0;
  int position = -1;
  testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  ce_piks_with_tent(x, approach, u, p, position, 0, 1, 0, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " recursion in ce_piks !!!\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(integrator_depths.Pdepth, 2);
  EXPECT_EQ(position, -1);
  EXPECT_EQ(p[0], 7.0);
  integrator_depths.Pdepth = 0;
  ce_piks_with_tent(x, approach, u, p, position, 0, 1, 0, 1);
  EXPECT_EQ(integrator_depths.Pdepth, 0);
  EXPECT_NE(p[0], 7.0);
}

}  // namespace
