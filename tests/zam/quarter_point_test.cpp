// Quarter-point elements: the mid-side nodes next to a crack front sit at a
// quarter of their edges, so the mapping's tangent across the front
// vanishes there. Projection and integration must still treat them as the
// flat pieces of surface they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ce_project.h"
#include "element.h"
#include "errors.h"
#include "gauss.h"
#include "mechanics.h"
#include "near_field.h"
#include "zam_testing.h"

namespace {

class ZamQuarterPoint : public zt::QuietTest {
protected:
  void SetUp() override {
    zt::QuietTest::SetUp();
    const double props[4] = {200.0, 0.3, 0.0, 0.0};
    zt::unit_integration(props);
  }
  void TearDown() override {
    EXPECT_EQ(error_counts.error_count, 0);
    zt::QuietTest::TearDown();
  }
};

// The unit square in z = 0 as a Q8 with its front along x = 0: mid-side
// nodes at the midpoints, or at the quarter points next to the front.
const double q8_regular[24] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                               0.5, 0, 0, 1, 0.5, 0, 0.5, 1, 0, 0, 0.5, 0};
const double q8_quarter[24] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                               0.25, 0, 0, 1, 0.5, 0, 0.25, 1, 0, 0, 0.5, 0};
// A triangle with its front edge along x = 0, likewise as a T6.
const double t6_regular[18] = {0, 0, 0, 0, 1, 0, 1, 0.5, 0, 0, 0.5, 0, 0.5, 0.75, 0, 0.5, 0.25, 0};
const double t6_quarter[18] = {0, 0, 0, 0, 1, 0, 1, 0.5, 0, 0, 0.5, 0, 0.25, 0.875, 0, 0.25, 0.125, 0};

// Linear displacement and traction fields u = cu + A y, t = ct + B y.
const double A[3][3] = {{1e-3, 2e-4, -3e-4}, {5e-4, -2e-3, 1e-4}, {-4e-4, 3e-4, 7e-4}};
const double B[3][3] = {{3.0, -1.0, 2.0}, {0.5, 1.5, -2.5}, {1.0, 2.0, 0.7}};
const double cu[3] = {0.1, 0.2, 0.3}, ct[3] = {-0.2, 0.4, 1.0};

void linear_field(const double M[3][3], const double* c, const double* y, double* f) {
  for (int i = 0; i < 3; ++i) f[i] = c[i] + M[i][0] * y[0] + M[i][1] * y[1] + M[i][2] * y[2];
}

// Fields over the plane z = 0 as polynomials in (y1, y2): per component
// the coefficients of 1, y1, y2, y1^2, y1 y2, y2^2. Quadratic elements
// interpolate every such field exactly.
constexpr int kTerms = 6;
using PlaneField = double[3][kTerms];

void plane_terms(const double* y, double* m) {
  const double v[kTerms] = {1.0, y[0], y[1], y[0] * y[0], y[0] * y[1], y[1] * y[1]};
  std::copy(v, v + kTerms, m);
}

double plane_value(const PlaneField& f, int i, const double* y) {
  double m[kTerms], sum = 0.0;
  plane_terms(y, m);
  for (int t = 0; t < kTerms; ++t) sum += f[i][t] * m[t];
  return sum;
}

// The linear fields above on z = 0.
void linear_plane_field(const double M[3][3], const double* c, PlaneField& f) {
  for (int i = 0; i < 3; ++i) {
    const double row[kTerms] = {c[i], M[i][0], M[i][1], 0.0, 0.0, 0.0};
    std::copy(row, row + kTerms, f[i]);
  }
}

// The traction-equation sums over the current element (in z = 0) for x: 9
// of the Dkij kernel against the traction field, then 9 of Skij against
// the displacement field, both interpolated from the nodes.
void stress_sums_of(const PlaneField& uf, const PlaneField& tf, const double* x, double* sums,
                    int& position, double side = 1.0) {
  double D[27 * CE_MAX_NODES], S[27 * CE_MAX_NODES];
  const double direction[3] = {0, 0, side};
  ce_sijks(x, direction, D, S, position);
  std::fill(sums, sums + 18, 0.0);
  for (int a = 0; a < ce_int.ce_nodes; ++a)
    for (int k = 0; k < 3; ++k) {
      const double t = plane_value(tf, k, ce_float.ce_xyz[a]);
      const double u = plane_value(uf, k, ce_float.ce_xyz[a]);
      for (int ij = 0; ij < 9; ++ij) {
        sums[ij] += D[27 * a + ij + 9 * k] * t;
        sums[9 + ij] += S[27 * a + ij + 9 * k] * u;
      }
    }
}

// The same for the linear fields u = cu + A y, t = ct + B y. The element
// interpolates both exactly, so they are integrals over its surface that do
// not depend on its mapping.
void stress_sums(const double* x, double* sums, int& position) {
  PlaneField uf, tf;
  linear_plane_field(A, cu, uf);
  linear_plane_field(B, ct, tf);
  stress_sums_of(uf, tf, x, sums, position);
}

// The displacement-equation sums of the fields: 3 of Uik against the
// tractions, then 3 of Pik (with its tent and free term, approached from
// the side `side` of z = 0) against the displacements.
void displacement_sums_of(const PlaneField& uf, const PlaneField& tf, const double* x,
                          double* sums, int& position, double side = 1.0) {
  double U[9 * CE_MAX_NODES], P[9 * CE_MAX_NODES];
  const double direction[3] = {0, 0, side};
  ce_piks_with_tent(x, direction, U, P, position, 1, 1, 0, 1);
  std::fill(sums, sums + 6, 0.0);
  for (int a = 0; a < ce_int.ce_nodes; ++a)
    for (int k = 0; k < 3; ++k) {
      const double t = plane_value(tf, k, ce_float.ce_xyz[a]);
      const double u = plane_value(uf, k, ce_float.ce_xyz[a]);
      for (int i = 0; i < 3; ++i) {
        sums[i] += U[9 * a + i + 3 * k] * t;
        sums[3 + i] += P[9 * a + i + 3 * k] * u;
      }
    }
}

// The displacement-equation sums: 3 of Uik against the tractions, then 3 of
// Pik (with its tent and free term) against the displacements.
void displacement_sums(const double* x, double* sums, int& position) {
  double U[9 * CE_MAX_NODES], P[9 * CE_MAX_NODES];
  const double up[3] = {0, 0, 1};
  ce_piks_with_tent(x, up, U, P, position, 1, 1, 0, 1);
  std::fill(sums, sums + 6, 0.0);
  for (int a = 0; a < ce_int.ce_nodes; ++a) {
    double u[3], t[3];
    linear_field(A, cu, ce_float.ce_xyz[a], u);
    linear_field(B, ct, ce_float.ce_xyz[a], t);
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) {
        sums[i] += U[9 * a + i + 3 * k] * t[k];
        sums[3 + i] += P[9 * a + i + 3 * k] * u[k];
      }
  }
}

double largest_abs(const double* v, int n) {
  double m = 0.0;
  for (int k = 0; k < n; ++k) m = std::max(m, std::fabs(v[k]));
  return m;
}

// A point of the element next to its front projects onto it, where the
// Newton iteration once stopped on the front edge, where the tangent
// across the front vanishes, and called the point off the element. Two
// steps of the projection keep these points on it, and each is needed: a
// full Newton step only where the distance is convex (else the
// Gauss-Newton step), and the fallback step towards the centroid. With the
// full step taken wherever the Hessian is not near singular, or with the
// fallback step away from the centroid, some of these points are called
// off the element (position code 2).
TEST_F(ZamQuarterPoint, PointsNextToTheFrontLieOnTheElement) {
  struct Case {
    const char* what;
    int family, nodes;
    const double* xyz;
    double x[3];
  } cases[] = {
      {"Q8 x 0.001", FAMILY_Q8, 8, q8_quarter, {0.001, 0.3, 0}},
      {"Q8 x 0.0127", FAMILY_Q8, 8, q8_quarter, {0.0127, 0.3, 0}},
      {"Q8 x 0.05", FAMILY_Q8, 8, q8_quarter, {0.05, 0.7, 0}},
      {"T6 x 0.002", FAMILY_T6, 6, t6_quarter, {0.002, 0.5, 0}},
      {"T6 x 0.03", FAMILY_T6, 6, t6_quarter, {0.03, 0.4, 0}},
  };
  for (const Case& c : cases) {
    ce_define_staggered_element(c.family, c.xyz, c.nodes);
    double P[3], uv[2], d = -1.0, at[3];
    int code = -1, edge = -1;
    ce_project_to_bounded_element(c.x, P, uv, d, code, edge);
    EXPECT_EQ(code, PROJ_ON_ELEMENT) << c.what;
    EXPECT_NEAR(d, 0.0, 1e-12) << c.what;
    ce_uv_to_xyz(uv, at);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], c.x[i], 1e-9) << c.what << " " << i;
  }
  // above the element next to the front: the foot and the height
  ce_define_staggered_element(FAMILY_Q8, q8_quarter, 8);
  const double x[3] = {0.02, 0.4, 0.01};
  double P[3], uv[2], d = -1.0;
  int code = -1, edge = -1;
  ce_project_to_bounded_element(x, P, uv, d, code, edge);
  EXPECT_EQ(code, PROJ_OFF_ELEMENT);
  EXPECT_NEAR(d, 0.01, 1e-9);
  EXPECT_NEAR(P[0], 0.02, 1e-9);
  EXPECT_NEAR(P[1], 0.4, 1e-9);
}

// Moments of Dkij and Skij over the flat unit square for x off it, by
// squares split while x is nearer than four times their side, each with a
// 12 x 12 Gauss rule: sums as stress_sums_of gives them.
void square_reference_of(const PlaneField& uf, const PlaneField& tf, const double* x,
                         double* sums) {
  double g[12], w[12];
  ASSERT_TRUE(gauss(12, g, w));
  std::vector<double> y, n, wt, moments;
  std::function<void(double, double, double)> cell = [&](double x0, double y0, double h) {
    double cx = x0 + h / 2 - x[0], cy = y0 + h / 2 - x[1];
    if (h > std::sqrt(cx * cx + cy * cy + x[2] * x[2]) / 4 && h > 1e-4) {
      for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) cell(x0 + i * h / 2, y0 + j * h / 2, h / 2);
      return;
    }
    for (int p = 0; p < 12; ++p)
      for (int q = 0; q < 12; ++q) {
        const double at[3] = {x0 + h * (g[p] + 1) / 2, y0 + h * (g[q] + 1) / 2, 0.0};
        double m[kTerms];
        plane_terms(at, m);
        y.insert(y.end(), at, at + 3);
        n.insert(n.end(), {0.0, 0.0, 1.0});
        wt.push_back(w[p] * w[q] * h * h / 4);
        moments.insert(moments.end(), m, m + kTerms);
      }
  };
  cell(0, 0, 1);
  double D[27 * kTerms] = {}, S[27 * kTerms] = {};
  const int total = static_cast<int>(wt.size());
  for (int s = 0; s < total; s += 1000) {
    int count = std::min(1000, total - s);
    accumulate_dijk_and_sijk(x, count, kTerms, kTerms, &y[3 * s], &n[3 * s], &wt[s],
                             &moments[kTerms * s], &moments[kTerms * s], D, S);
  }
  std::fill(sums, sums + 18, 0.0);
  for (int k = 0; k < 3; ++k)
    for (int a = 0; a < kTerms; ++a)
      for (int ij = 0; ij < 9; ++ij) {
        sums[ij] += D[27 * a + ij + 9 * k] * tf[k][a];
        sums[9 + ij] += S[27 * a + ij + 9 * k] * uf[k][a];
      }
}

void square_reference(const double* x, double* sums) {
  PlaneField uf, tf;
  linear_plane_field(A, cu, uf);
  linear_plane_field(B, ct, tf);
  square_reference_of(uf, tf, x, sums);
}

// Just off a quarter-point element the near-field integrals match a fine
// reference; the polar rules, fitted to an affine element, were off by up
// to a sign there.
TEST_F(ZamQuarterPoint, NearFieldOffTheElementMatchesAFineReference) {
  const double points[][3] = {
      {0.05, 0.5, 0.01}, {0.05, 0.5, 0.05}, {0.1, 0.5, 0.1}, {0.3, 0.5, 0.02}, {-0.05, 0.5, 0.0},
  };
  for (const auto& x : points) {
    double reference[18], sums[18];
    square_reference(x, reference);
    ce_define_staggered_element(FAMILY_Q8, q8_quarter, 8);
    int position = -1;
    stress_sums(x, sums, position);
    EXPECT_EQ(position, PROJ_OFF_ELEMENT);
    const double scale = largest_abs(reference + 9, 9);
    for (int k = 0; k < 18; ++k)
      EXPECT_NEAR(sums[k], reference[k], 1e-5 * scale)
          << "x = " << x[0] << " " << x[1] << " " << x[2] << " sum " << k;
  }
}

// On and near the element, the quarter-point and the plain element of the
// same surface give the same integrals of linear fields (the plain one is
// affine, where the rules are accurate).
TEST_F(ZamQuarterPoint, SameSurfaceSameIntegrals) {
  struct Case {
    const char* what;
    int family, nodes;
    const double *regular, *quarter;
    double x[3];
    int position;
    double tol;  // relative to the largest sum
  } cases[] = {
      {"Q8 on, collocation point", FAMILY_Q8, 8, q8_regular, q8_quarter, {0.0127, 0.1127, 0}, 0, 1e-3},
      {"Q8 on, next to the front", FAMILY_Q8, 8, q8_regular, q8_quarter, {0.02, 0.3, 0}, 0, 1e-3},
      {"Q8 on, middle", FAMILY_Q8, 8, q8_regular, q8_quarter, {0.5, 0.5, 0}, 0, 1e-3},
      {"Q8 above", FAMILY_Q8, 8, q8_regular, q8_quarter, {0.05, 0.5, 0.01}, 2, 1e-3},
      {"Q8 beyond the front", FAMILY_Q8, 8, q8_regular, q8_quarter, {-0.05, 0.5, 0}, 2, 3e-3},
      {"T6 on, next to the front", FAMILY_T6, 6, t6_regular, t6_quarter, {0.02, 0.5, 0}, 0, 1e-3},
      {"T6 on", FAMILY_T6, 6, t6_regular, t6_quarter, {0.3, 0.5, 0}, 0, 1e-3},
      {"T6 above", FAMILY_T6, 6, t6_regular, t6_quarter, {0.05, 0.5, 0.01}, 2, 1e-3},
      {"T6 beyond the front", FAMILY_T6, 6, t6_regular, t6_quarter, {-0.05, 0.5, 0}, 2, 3e-3},
  };
  for (const Case& c : cases) {
    double s[2][18], u[2][6];
    for (int e = 0; e < 2; ++e) {
      int p1 = -1, p2 = -1;
      ce_define_staggered_element(c.family, e ? c.quarter : c.regular, c.nodes);
      stress_sums(c.x, s[e], p1);
      displacement_sums(c.x, u[e], p2);
      EXPECT_EQ(p1, c.position) << c.what << (e ? " quarter" : " regular");
      EXPECT_EQ(p2, c.position) << c.what << (e ? " quarter" : " regular");
    }
    const double ss = largest_abs(s[0], 18), us = largest_abs(u[0], 6);
    for (int k = 0; k < 18; ++k) EXPECT_NEAR(s[1][k], s[0][k], c.tol * ss) << c.what << " " << k;
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(u[1][k], u[0][k], c.tol * us) << c.what << " u" << k;
  }
}

}  // namespace

namespace {

// Quadratic displacement and traction fields on z = 0.
const PlaneField kQuadraticU = {{1e-3, 2e-4, -3e-4, 4e-3, -1e-3, 2e-3},
                                {5e-4, -2e-3, 1e-4, -3e-3, 2e-3, 1e-3},
                                {-4e-4, 3e-4, 7e-4, 5e-3, 1.5e-3, -2.5e-3}};
const PlaneField kLinearU = {{1e-3, 2e-4, -3e-4, 0, 0, 0},
                             {5e-4, -2e-3, 1e-4, 0, 0, 0},
                             {-4e-4, 3e-4, 7e-4, 0, 0, 0}};
const PlaneField kQuadraticT = {{-0.2, 3.0, -1.0, 2.0, 1.0, -0.5},
                                {0.4, 0.5, 1.5, -1.0, 0.7, 2.0},
                                {1.0, 1.0, 2.0, 0.3, -2.0, 1.2}};

}  // namespace

// Off a quadratic element, in its plane or just above, the integrals of
// quadratic fields match a fine reference to 0.3 %: the points are where the
// collocation points of the neighbouring elements lie. (A quarter-point
// element does not interpolate such a field, so only the plain one is
// compared.)
TEST_F(ZamQuarterPoint, QuadraticFieldsOffTheElementMatchAFineReference) {
  const double points[][3] = {
      {-0.05, 0.5, 0.0}, {-0.1127, 0.5, 0.0}, {-0.1127, 0.1127, 0.0}, {1.1127, 0.3, 0.0},
      {0.5, -0.2, 0.0},  {-0.05, 0.5, 0.01}, {0.3, 0.5, 0.02},
  };
  for (const auto& x : points) {
    double reference[18], sums[18];
    square_reference_of(kQuadraticU, kQuadraticT, x, reference);
    ce_define_staggered_element(FAMILY_Q8, q8_regular, 8);
    int position = -1;
    stress_sums_of(kQuadraticU, kQuadraticT, x, sums, position);
    EXPECT_EQ(position, PROJ_OFF_ELEMENT);
    const double scale = std::max(largest_abs(reference, 9), largest_abs(reference + 9, 9));
    for (int k = 0; k < 18; ++k)
      EXPECT_NEAR(sums[k], reference[k], 3e-3 * scale)
          << "x = " << x[0] << " " << x[1] << " " << x[2] << " sum " << k;
  }
}

namespace {

// A flat rectangle [x0, x1] x [y0, y1] in z = 0 as a Q8 (affine).
void define_rectangle(double x0, double y0, double x1, double y1) {
  const double xm = 0.5 * (x0 + x1), ym = 0.5 * (y0 + y1);
  const double nodes[24] = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0,
                            xm, y0, 0, x1, ym, 0, xm, y1, 0, x0, ym, 0};
  ce_define_staggered_element(FAMILY_Q8, nodes, 8);
}

}  // namespace

// The integrals over a rectangle for a point on it equal the sum over
// rectangles covering it, the point at the centre of its own: the
// finite-part integral is additive, and at a rectangle's centre the point
// lies far from every edge.
TEST_F(ZamQuarterPoint, QuadraticFieldsOnTheElementAddUpOverItsPieces) {
  // a point on an element three times as wide as deep is integrated less
  // closely (the triangles from it to the far edges are flat)
  struct Case {
    double width, x, y, tol;
  } cases[] = {{1, 0.5, 0.5, 3e-3},    {1, 0.3, 0.4, 3e-3},    {1, 0.1127, 0.5, 3e-3},
               {1, 0.1127, 0.1127, 3e-3}, {1, 0.05, 0.3, 3e-3}, {3, 1.5, 0.1127, 1e-2},
               {3, 1.5, 0.5, 1e-2},    {3, 0.3, 0.8873, 1e-2}};
  for (double side : {1.0, -1.0})
  for (const Case& c : cases) {
    const double p[2] = {c.x, c.y}, w = c.width;
    const double x[3] = {p[0], p[1], 0.0};
    double whole[24];
    int position = -1;
    define_rectangle(0, 0, w, 1);
    stress_sums_of(kQuadraticU, kQuadraticT, x, whole, position, side);
    EXPECT_EQ(position, 0);
    displacement_sums_of(kQuadraticU, kQuadraticT, x, whole + 18, position, side);
    // the piece centred on x, and the rest of the rectangle around it
    const double h = std::min({p[0], p[1], w - p[0], 1 - p[1]});
    const double a0 = p[0] - h, a1 = p[0] + h, b0 = p[1] - h, b1 = p[1] + h;
    const double pieces[][4] = {{a0, b0, a1, b1}, {0, 0, a0, 1}, {a1, 0, w, 1},
                                {a0, 0, a1, b0},  {a0, b1, a1, 1}};
    double sum[24] = {};
    for (const auto& r : pieces) {
      if (r[2] - r[0] < 1e-12 || r[3] - r[1] < 1e-12) continue;
      double part[24];
      define_rectangle(r[0], r[1], r[2], r[3]);
      stress_sums_of(kQuadraticU, kQuadraticT, x, part, position, side);
      displacement_sums_of(kQuadraticU, kQuadraticT, x, part + 18, position, side);
      for (int k = 0; k < 24; ++k) sum[k] += part[k];
    }
    const double scale = std::max(largest_abs(whole, 9), largest_abs(whole + 9, 9));
    for (int k = 0; k < 18; ++k)
      EXPECT_NEAR(whole[k], sum[k], c.tol * scale)
          << "side " << side << " width " << w << " x = " << p[0] << " " << p[1] << " sum " << k;
    const double uscale = std::max(largest_abs(whole + 18, 3), largest_abs(whole + 21, 3));
    for (int k = 18; k < 24; ++k)
      EXPECT_NEAR(whole[k], sum[k], c.tol * uscale)
          << "side " << side << " width " << w << " x = " << p[0] << " " << p[1] << " u sum "
          << k - 18;
  }
}

// The two faces of a crack are the same surface with opposite normals, and
// the kernel Skij is linear in the normal: for a point on both, approached
// from one side, the displacement sums of the two faces cancel, for a field
// of any order.
TEST_F(ZamQuarterPoint, CoincidentFacesOfOppositeNormalsCancel) {
  const double points[][2] = {{0.5, 0.5}, {0.3, 0.4}, {0.1127, 0.5}, {0.8873, 0.1127}};
  // the unit square's Q8 with its nodes in the other order (normal -z)
  const double turned[24] = {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0,
                             0, 0.5, 0, 0.5, 1, 0, 1, 0.5, 0, 0.5, 0, 0};
  for (const PlaneField* field : {&kQuadraticU, &kLinearU})
  for (double side : {1.0, -1.0})
    for (const auto& p : points) {
      const double x[3] = {p[0], p[1], 0.0};
      double up[18], down[18];
      int position = -1;
      ce_define_staggered_element(FAMILY_Q8, q8_regular, 8);
      stress_sums_of(*field, kQuadraticT, x, up, position, side);
      ce_define_staggered_element(FAMILY_Q8, turned, 8);
      stress_sums_of(*field, kQuadraticT, x, down, position, side);
      const double scale = largest_abs(up + 9, 9);
      for (int k = 9; k < 18; ++k)
        EXPECT_NEAR(up[k] + down[k], 0.0, 1e-3 * scale)
            << (field == &kLinearU ? "linear" : "quadratic") << " side " << side << " x = " << p[0]
            << " " << p[1] << " sum " << k;
    }
}

// On a flat element whose mapping is not affine (here quarter points), a
// linear field is interpolated exactly, so the integrals for a point on the
// element are those of the plain element of the same surface to the
// quadrature's accuracy: the tent adds back the field's linear form in the
// tangent plane, and the rules must integrate the rest about the same form.
// Taken in natural coordinates it differed by second-order terms, 1e-4 to
// 3e-4 of the largest sum here.
TEST_F(ZamQuarterPoint, NonAffineFlatElementsIntegrateLinearFieldsExactly) {
  const double points[][3] = {{0.0127, 0.1127, 0}, {0.02, 0.3, 0}, {0.5, 0.5, 0}, {0.3, 0.8, 0}};
  for (const auto& x : points) {
    double s[2][18];
    for (int e = 0; e < 2; ++e) {
      int position = -1;
      ce_define_staggered_element(FAMILY_Q8, e ? q8_quarter : q8_regular, 8);
      stress_sums(x, s[e], position);
      EXPECT_EQ(position, 0);
    }
    const double scale = largest_abs(s[0], 18);
    for (int k = 0; k < 18; ++k)
      EXPECT_NEAR(s[1][k], s[0][k], 2e-5 * scale) << "x = " << x[0] << " " << x[1] << " sum " << k;
  }
}

// A point on the front of a quarter-point triangle whose angle at a front
// corner is obtuse: the foot of its perpendicular on the edge leaving that
// corner lies beyond the corner, so one integration triangle has its side
// from the point to the foot along the front itself, where the mapping is
// singular. The rule points on that side weigh nothing but took a normal of
// 0 / 0, and every integral of the element became NaN (the crack-front
// collocation points of a surface crack solve hit this at their mid-side
// nodes). Its sums of linear fields are those of the plain triangle of the
// same surface.
TEST_F(ZamQuarterPoint, FrontPointsOfAnObtuseCornerIntegrateFinite) {
  // front along x = 0 from (0,0) to (0,1); the third corner (1,-0.5) makes
  // the angle at (0,0) obtuse
  const double plain[18] = {0, 0, 0, 0, 1, 0, 1, -0.5, 0, 0, 0.5, 0, 0.5, 0.25, 0, 0.5, -0.25, 0};
  const double quarter[18] = {0, 0, 0,     0,     1, 0, 1,    -0.5,   0,
                              0, 0.5, 0,   0.25, 0.625, 0, 0.25, -0.125, 0};
  const double points[][3] = {{0, 0.5, 0}, {0, 0.25, 0}, {0, 0.8, 0}};
  for (const auto& x : points) {
    double s[2][6];
    for (int e = 0; e < 2; ++e) {
      int position = -1;
      ce_define_staggered_element(FAMILY_T6, e ? quarter : plain, 6);
      displacement_sums(x, s[e], position);
      EXPECT_EQ(position, PROJ_ON_ELEMENT);
    }
    const double scale = largest_abs(s[0], 6);
    for (int k = 0; k < 6; ++k) {
      EXPECT_TRUE(std::isfinite(s[1][k])) << "x = " << x[1] << " sum " << k;
      EXPECT_NEAR(s[1][k], s[0][k], 2e-4 * scale) << "x = " << x[1] << " sum " << k;
    }
  }
}
