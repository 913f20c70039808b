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
#include "zam_testing.h"

namespace {

const double nu = 0.3, pi = 4.0 * std::atan(1.0);

class ZamNearField : public zt::QuietTest {
protected:
  void SetUp() override {
    zt::QuietTest::SetUp();
    const double props[4] = {200.0, nu, 2.0, 0.5};
    zt::unit_integration(props);
  }
  void TearDown() override {
    EXPECT_EQ(error_counts.error_count, 0);
    zt::QuietTest::TearDown();
  }
  // What was printed since the last call; the capture goes on. Failure
  // messages printed so far are passed on to standard error.
  std::string take_output() {
    std::string text = printed();
    if (HasFailure()) std::fputs(text.c_str(), stderr);
    return text;
  }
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

// The other families take the rows of their own tables: Sijk far order 6
// at 3 element sizes and the table rule (code 10, radial tables 14 and 2) at
// 0.5; the potential and load kernels the far order 12 at any distance off
// the element.
TEST_F(ZamNearField, EveryFamilyChoosesFromItsOwnTable) {
  using Entry = void (*)(const double*, const double*, double*, double*, int&);
  struct Case {
    const char* what;
    Entry entry;
    KernelAccumulator acc;
    FarRoutine far;
    int m;
    double ratio;
    int far_order;  // 0: near field with the row below
    int code, order1, order2;
  } cases[] = {
      {"Sijk far", ce_sijks, accumulate_dijk_and_sijk, ce_far_sijk, 27, 3.0, 6, 0, 0, 0},
      {"Sijk near", ce_sijks, accumulate_dijk_and_sijk, ce_far_sijk, 27, 0.5, 0, 10, 14, 2},
      {"G and H", ce_g_h_with_tent, accumulate_g_and_h, ce_far_g_h, 1, 0.05, 12, 0, 0, 0},
      {"El and Fl", ce_el_fl, accumulate_els_and_fls, ce_far_els_fls, 3, 0.05, 12, 0, 0, 0},
      {"Hl", ce_hl, accumulate_hls, ce_far_hls, 9, 3.0, 12, 0, 0, 0},
  };
  double omega[3] = {0.0, 0.0, 3.0};
  cd_define_omega(omega);
  for (const Case& c : cases) {
    ce_define_staggered_element(FAMILY_Q4, square, 4);
    double x[3] = {0.2, -0.1, 2.0 * c.ratio};  // ce_size is 2
    double direction[3] = {0, 0, 1};
    std::vector<double> f1(4 * 27, 0.0), s1(4 * 27, 0.0), f2(4 * 27, 0.0), s2(4 * 27, 0.0);
    int position = -1;
    c.entry(x, direction, f1.data(), s1.data(), position);
    ASSERT_EQ(position, PROJ_OFF_ELEMENT) << c.what;
    if (c.far_order) {
      EXPECT_EQ(ce_int.ce_ngauss, c.far_order * c.far_order) << c.what;
      c.far(x, f2.data(), s2.data());
    } else {
      double uv[2] = {0.2, -0.1};
      integrate_in_triangles(x, uv, x[2], c.code, c.order1, c.order2, f2.data(), s2.data(),
                             c.acc, c.m, 0);
    }
    double scale = 0.0;
    for (int k = 0; k < 4 * c.m; ++k)
      scale = std::fmax(scale, std::fmax(std::fabs(f2[k]), std::fabs(s2[k])));
    EXPECT_GT(scale, 0.0) << c.what;
    // the same rule: equal up to the rounding of the projected point
    for (int k = 0; k < 4 * c.m; ++k) {
      EXPECT_NEAR(f1[k], f2[k], 1e-12 * scale) << c.what << " " << k;
      EXPECT_NEAR(s1[k], s2[k], 1e-12 * scale) << c.what << " " << k;
    }
  }
  omega[2] = 0.0;
  cd_define_omega(omega);
}

// A failed projection falls back on the far rule of order 24 with its
// message; the rule is rebuilt only when its point count differs.
TEST_F(ZamNearField, FailedProjectionUsesTheDefaultFarRule) {
  ce_define_staggered_element(FAMILY_Q4, square, 4);
  double x[3] = {0.1, 0.2, 0.3}, P[3] = {0.1, 0.2, 0.0}, uv[2] = {0.1, 0.2};
  double u1[36], p1[36], u2[36], p2[36];
  int position = PROJ_FAILED;
  take_output();
  ce_choose_pik(x, P, uv, 0.3, position, u1, p1);
  EXPECT_EQ(take_output(), " Using default 24 integration 3 3\n");
  EXPECT_EQ(position, PROJ_FAILED);
  EXPECT_EQ(ce_int.ce_ngauss, 576);
  ce_far_pik(x, u2, p2);
  for (int k = 0; k < 36; ++k) {
    EXPECT_EQ(u1[k], u2[k]) << k;
    EXPECT_EQ(p1[k], p2[k]) << k;
  }
}

// The edges whose line passes through the projected point get no triangles.
std::vector<int> edges_built;
void record_edge(const NearFieldContext&, QuadPoints& points, int edge, TriangleRoutine,
                 PqtProductRule) {
  points.count = 0;
  points.shape_stride = near_shape_stride;
  points.uv_stride = near_uv_stride;
  edges_built.push_back(edge);
}

TEST_F(ZamNearField, EdgesThroughThePointAreLeftOut) {
  const double triangle[9] = {2, 0, 0, 0, 2, 0, 0, 0, 0};
  struct Case {
    int family;
    const double* xyz;
    double u, v;
    std::vector<int> edges;
  } cases[] = {
      {FAMILY_Q4, square, 0.2, -0.1, {1, 2, 3, 4}},
      {FAMILY_Q4, square, 0.2, -1.0, {2, 3, 4}},
      {FAMILY_Q4, square, 1.0, -1.0, {3, 4}},
      {FAMILY_T3, triangle, 0.5, 0.5, {2, 3}},   // edge 1 runs from node 1 to node 2
      {FAMILY_T3, triangle, 0.0, 0.0, {1}},      // node 3 ends edges 2 and 3
  };
  for (const Case& c : cases) {
    ce_define_staggered_element(c.family, c.xyz, c.family == FAMILY_Q4 ? 4 : 3);
    NearFieldContext context{};
    context.uvx[0] = c.u;
    context.uvx[1] = c.v;
    context.m = 9;
    context.regop = 1;
    context.nnodes = ce_int.ce_nodes;
    context.triangles = ce_integration_triangles;
    context.rule = pqt_conv_rule;
    double first[36], second[36];
    for (double& v : first) v = 5.0;
    edges_built.clear();
    accumulate_in_triangles(context, record_edge, accumulate_uik_and_pik, first, second);
    EXPECT_EQ(edges_built, c.edges) << c.family << " " << c.u << " " << c.v;
    EXPECT_EQ(first[0], 0.0);  // cleared even with nothing to add
  }
}

// One edge's points: a triangle whose base is zero is skipped, one whose
// rule would overflow the buffer is dropped with its message.
void big_rule(int, int, double* weights, double* points, int& count) {
  count = 3000;
  for (int i = 0; i < count; ++i) {
    weights[i] = 1.0 / count;
    points[2 * i] = points[2 * i + 1] = 0.5;
  }
}

TEST_F(ZamNearField, EdgePointsSkipEmptyAndOversizedTriangles) {
  ce_define_staggered_element(FAMILY_Q4, square, 4);
  NearFieldContext c{};
  c.m = 9;
  c.nnodes = 4;
  c.order1 = c.order2 = 4;
  static QuadPoints q;
  // the foot of (1, 0) on edge 1 is its second corner: one triangle left
  c.uvx[0] = 1.0;
  c.uvx[1] = 0.0;
  c.P[0] = 1.0;
  right_triangle_quad_setup(c, q, 1, ce_integration_triangles, pqt_conv_rule);
  EXPECT_EQ(q.count, 16);
  double area = 0.0;
  for (int i = 0; i < q.count; ++i) area += q.weight[i];
  EXPECT_NEAR(area, 1.0, 1e-12);  // the triangle (1,0), (1,-1), (-1,-1)
  // two triangles of 3000 points each do not fit into 5400
  c.uvx[0] = 0.2;
  c.P[0] = 0.2;
  take_output();
  right_triangle_quad_setup(c, q, 1, ce_integration_triangles, big_rule);
  EXPECT_EQ(take_output(), " QUAD POINT LIMIT EXCEEDED !! 6000 5400\n");
  EXPECT_EQ(q.count, 3000);
}

// A product-rule code without a rule is reported and integrated with the
// plain Gauss product rule.
TEST_F(ZamNearField, UnknownRuleCodeFallsBackOnTheGaussProduct) {
  ce_define_staggered_element(FAMILY_Q4, square, 4);
  double x[3] = {0.2, -0.1, 0.4}, uv[2] = {0.2, -0.1};
  double u1[36], p1[36], u2[36], p2[36];
  take_output();
  integrate_in_triangles(x, uv, 0.4, -3, 8, 8, u1, p1, accumulate_uik_and_pik, 9, 0);
  EXPECT_EQ(take_output(),
            " Unknown qtype -3 in integrate_in_triangles \n");
  integrate_in_triangles(x, uv, 0.4, -1, 8, 8, u2, p2, accumulate_uik_and_pik, 9, 0);
  for (int k = 0; k < 36; ++k) {
    EXPECT_EQ(u1[k], u2[k]) << k;
    EXPECT_EQ(p1[k], p2[k]) << k;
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
  printed();
  ce_piks_with_tent(x, approach, u, p, position, 0, 1, 0, 1);
  EXPECT_EQ(printed(), " recursion in ce_piks !!!\n");
  EXPECT_EQ(integrator_depths.Pdepth, 2);
  EXPECT_EQ(position, -1);
  EXPECT_EQ(p[0], 7.0);
  integrator_depths.Pdepth = 0;
  ce_piks_with_tent(x, approach, u, p, position, 0, 1, 0, 1);
  EXPECT_EQ(integrator_depths.Pdepth, 0);
  EXPECT_NE(p[0], 7.0);
}

}  // namespace
