#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "algebra.h"
#include "element.h"
#include "errors.h"
#include "gauss.h"
#include "itab.h"
#include "material_param.h"
#include "mechanics.h"
#include "near_field.h"
#include "tent.h"
#include "tol.h"
#include "zam_testing.h"

namespace {

const double E = 200.0, nu = 0.3;

class ZamTent : public zt::QuietTest {
protected:
  void SetUp() override {
    zt::QuietTest::SetUp();
    const double props[4] = {E, nu, 0.0, 0.5};
    zt::unit_integration(props);
  }
};

// The closed cube [-1,1]^3: six flat squares with outward normals.
const double cube[6][12] = {
    {-1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1},   {-1, -1, -1, -1, 1, -1, 1, 1, -1, 1, -1, -1},
    {1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1},   {-1, -1, -1, -1, -1, 1, -1, 1, 1, -1, 1, -1},
    {-1, 1, -1, -1, 1, 1, 1, 1, 1, 1, 1, -1},   {-1, -1, -1, 1, -1, -1, 1, -1, 1, -1, -1, 1},
};

void expect_identity_multiple(const double* m, double diagonal, double tol,
                              const std::string& what) {
  for (int k = 0; k < 9; ++k)
    EXPECT_NEAR(m[k], k % 4 == 0 ? diagonal : 0.0, tol) << what << " component " << k;
}

TEST_F(ZamTent, LinearFieldStressesOfOneNode) {
  // one node: N = 0.5, tangential derivatives 0.3 and 0.2
  double table[24] = {};
  table[0] = 0.5;
  table[8] = 0.3;
  table[16] = 0.2;
  double LD[27], LS[27];
  cd_linear_sigmaijk(table, 8, 1, LD, LS);
  auto sigma = [&](int i, int j, int k) { return LD[i + 3 * j + 9 * k]; };
  EXPECT_NEAR(sigma(2, 2, 2), 0.5, 1e-12);  // unit normal traction
  EXPECT_NEAR(sigma(0, 0, 2), 0.214286, 1e-6);
  EXPECT_NEAR(sigma(1, 1, 2), 0.214286, 1e-6);
  EXPECT_NEAR(sigma(0, 2, 2), 0.0, 1e-12);
  EXPECT_NEAR(sigma(2, 0, 2), 0.0, 1e-12);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      bool shear = (i == 0 && j == 2) || (i == 2 && j == 0);
      EXPECT_NEAR(sigma(i, j, 0), shear ? 0.5 : 0.0, 1e-12) << i << j;  // unit t1
    }
  // a unit displacement along the first tangent strains the plane
  // traction-free: s_33 = s_13 = 0 and s_11 = E / (1 - nu^2) dN1
  auto ls = [&](int i, int j, int k) { return -LS[i + 3 * j + 9 * k]; };
  EXPECT_NEAR(ls(0, 0, 0), E / (1 - nu * nu) * 0.3, 1e-9);
  EXPECT_NEAR(ls(1, 1, 0), E * nu / (1 - nu * nu) * 0.3, 1e-9);
  EXPECT_NEAR(ls(2, 2, 0), 0.0, 1e-12);
  EXPECT_NEAR(ls(0, 2, 0), 0.0, 1e-12);
  EXPECT_NEAR(ls(2, 0, 2), 0.0, 1e-12);  // s_31 of u_3: -dN1 + dN1
}

TEST_F(ZamTent, ModeTwoGivesOnlyTheIdentity) {
  const double square[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  ce_define_staggered_element(FAMILY_Q4, square, 4);
  const double uvx[2] = {0.2, -0.4}, x[3] = {0.2, -0.4, 0.0}, approach[3] = {0, 0, 1};
  double N[8];
  ce_uv_to_ni(uvx, N);
  struct Case {
    int free_term, mode2;
    double factor;  // node a receives factor Nx(a) I
  } cases[] = {{0, 1, 1.0}, {1, 1, 0.0}, {0, 0, 0.0}, {1, 0, 0.0}};
  for (const Case& c : cases) {
    double result[72];
    ce_oriented_piks_tent_integrals(uvx, x, approach, result, c.free_term, 2, c.mode2);
    for (int a = 0; a < 4; ++a)
      expect_identity_multiple(result + 9 * a, c.factor * N[a], 1e-15,
                               "free " + std::to_string(c.free_term) + " mode2 " +
                                   std::to_string(c.mode2));
  }
}

// At the centre of a flat square the element's own principal value
// vanishes by symmetry, so the closed tent body gives -I/2 over the tent.
TEST_F(ZamTent, TentOfASquareCentreIsMinusHalfIdentity) {
  const double square[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  ce_define_staggered_element(FAMILY_Q4, square, 4);
  const double uvx[2] = {0, 0}, x[3] = {0, 0, 0}, approach[3] = {0, 0, 1};
  double tent[3], T[9];
  tent_vector_from_approach_vector(uvx, approach, tent, 1);
  EXPECT_NEAR(tent[2], 2.0, 1e-12);  // the size along the normal
  ce_pik_tent_integrals(uvx, x, approach, tent, 1, T);
  expect_identity_multiple(T, -0.5, 1e-6, "tent");
  // with the free term and the approach on the normal side node a gets
  // -Nx(a) (T + I), and the nodes together -(T + I)
  double result[72], sum[9] = {};
  ce_oriented_piks_tent_integrals(uvx, x, approach, result, 1, 1, 0);
  for (int a = 0; a < 4; ++a)
    for (int k = 0; k < 9; ++k) {
      EXPECT_NEAR(result[9 * a + k], -0.25 * (T[k] + (k % 4 == 0)), 1e-12);
      sum[k] += result[9 * a + k];
    }
  expect_identity_multiple(sum, -0.5, 1e-6, "nodes");
  // the approach from the other side takes no identity
  const double below[3] = {0, 0, -1};
  ce_oriented_piks_tent_integrals(uvx, x, below, result, 1, 1, 0);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(result[k], -0.25 * T[k], 1e-12);
  EXPECT_EQ(ce_int.ce_type, FAMILY_Q4);  // the element is current again
  EXPECT_EQ(error_counts.error_count, 0);
}


// Sum over the cube of the Pik integrals for a point x on its surface; the
// element `owner` alone takes the free term when asked.
void cube_pik_sum(const double* x, const double* approach, int owner, int free_term,
                  double* total) {
  for (int k = 0; k < 9; ++k) total[k] = 0.0;
  for (int f = 0; f < 6; ++f) {
    ce_define_staggered_element(FAMILY_Q4, cube[f], 4);
    double uik[72], pik[72], sum[9];
    int position = -1;
    ce_piks_with_tent(x, approach, uik, pik, position, f == owner ? free_term : 0, 1, 0, 1);
    m3_sum_n(pik, 4, sum);
    for (int k = 0; k < 9; ++k) total[k] += sum[k];
  }
}

// Rigid-body motion on the closed cube with the point on its surface: the
// element integrals with their tents are the limits from outside (sum 0);
// the free term on the owning element turns them into the limits from
// inside (sum -I). The two average to the principal-value -I/2 jump. The
// approach is the mean outward normal of the faces through the point, so
// that every tent lies inside the cube.
TEST_F(ZamTent, ClosedCubeWithThePointOnTheSurface) {
  struct Case {
    const char* what;
    double x[3];
    int owner;
    double approach[3];
    double tol;
  } cases[] = {
      {"face centre", {0, 0, 1}, 0, {0, 0, 1}, 1e-6},
      {"off centre", {0.3, -0.45, 1}, 0, {0, 0, 1}, 1e-5},
      {"side face", {1, 0.2, 0.6}, 2, {1, 0, 0}, 1e-5},
      {"cube corner (node of three faces)", {1, 1, 1}, 0, {1, 1, 1}, 1e-4},
      {"cube edge (two faces)", {0.2, 1, 1}, 4, {0, 1, 1}, 1e-4},
  };
  for (const Case& c : cases) {
    double normal[3];
    v3_unit(c.approach, normal);
    double outside[9], inside[9];
    cube_pik_sum(c.x, normal, c.owner, 0, outside);
    cube_pik_sum(c.x, normal, c.owner, 1, inside);
    expect_identity_multiple(outside, 0.0, c.tol, std::string(c.what) + " outside");
    expect_identity_multiple(inside, -1.0, c.tol, std::string(c.what) + " inside");
  }
  EXPECT_EQ(error_counts.error_count, 0);
}



// The same cube with every face turned over, so that the body lies on side
// 2 of every face (the side its normal points into), and the point inside
// one face. The approach still points out of the body, and the element
// integrals without the free term are again the limits from outside: a
// rigid motion gives no sum, as on the outward-wound cube.
TEST_F(ZamTent, TurnedOverCubeMirrorsTheOutwardCube) {
  struct Case {
    const char* what;
    double x[3];
    int owner;
    double approach[3];
  } cases[] = {
      {"face centre", {0, 0, 1}, 0, {0, 0, 1}},
      {"off centre", {0.3, -0.45, 1}, 0, {0, 0, 1}},
      {"side face", {1, 0.2, 0.6}, 2, {1, 0, 0}},
      {"near a corner", {-0.9, 0.85, -1}, 1, {0, 0, -1}},
  };
  auto sum_over = [](bool turned, const double* x, const double* approach, int owner,
                     int free_term, double* total) {
    for (int k = 0; k < 9; ++k) total[k] = 0.0;
    for (int f = 0; f < 6; ++f) {
      double face[12];  // corners in the reverse order when turned over
      for (int a = 0; a < 4; ++a)
        for (int c = 0; c < 3; ++c) face[3 * a + c] = cube[f][3 * (turned ? (4 - a) % 4 : a) + c];
      ce_define_staggered_element(FAMILY_Q4, face, 4);
      double uik[72], pik[72], sum[9];
      int position = -1;
      ce_piks_with_tent(x, approach, uik, pik, position, f == owner ? free_term : 0, 1, 0, 1,
                        turned ? 2 : 1);
      m3_sum_n(pik, 4, sum);
      for (int k = 0; k < 9; ++k) total[k] += sum[k];
    }
  };
  for (const Case& c : cases) {
    double out[3];
    v3_unit(c.approach, out);
    double outward[9], turned[9];
    sum_over(false, c.x, out, c.owner, 0, outward);
    sum_over(true, c.x, out, c.owner, 0, turned);
    expect_identity_multiple(outward, 0.0, 1e-5, std::string(c.what) + ", outward");
    expect_identity_multiple(turned, 0.0, 1e-5, std::string(c.what) + ", turned over");
  }
  EXPECT_EQ(error_counts.error_count, 0);
}

// The traction equation of a linear displacement field u = A y on the
// closed cube: sum over elements and nodes of D_kij t_k - S_kij u_k, with
// the direction given to the tents of the elements through the point.
void cube_stress_sum(const double* x, const double* direction, const double A[3][3],
                     double* sigma) {
  double mu = E / (2 * (1 + nu)), lam = 2 * mu * nu / (1 - 2 * nu);
  double tr = A[0][0] + A[1][1] + A[2][2], s[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) s[i][j] = mu * (A[i][j] + A[j][i]) + (i == j ? lam * tr : 0.0);
  for (int k = 0; k < 9; ++k) sigma[k] = 0.0;
  for (int f = 0; f < 6; ++f) {
    ce_define_staggered_element(FAMILY_Q4, cube[f], 4);
    double D[108], S[108], uv[2] = {0, 0}, c[3], n[3], jac = 0;
    ce_uv_to_cartesian(uv, c, n, jac);
    int position = -1;
    ce_sijks(x, direction, D, S, position);
    for (int a = 0; a < 4; ++a) {
      const double* y = cube[f] + 3 * a;
      for (int k = 0; k < 3; ++k) {
        double u = A[k][0] * y[0] + A[k][1] * y[1] + A[k][2] * y[2];
        double t = s[k][0] * n[0] + s[k][1] * n[1] + s[k][2] * n[2];
        for (int ij = 0; ij < 9; ++ij)
          sigma[ij] += D[27 * a + ij + 9 * k] * t - S[27 * a + ij + 9 * k] * u;
      }
    }
  }
}

// A linear field reproduces its uniform stress at a point inside the cube;
// on the surface the tents give the limit from outside (zero) when the
// direction points into the cube and, with the free-term stresses, the
// limit from inside (the stress) when it points out along the normal.
TEST_F(ZamTent, ClosedCubeReproducesTheStressOfALinearField) {
  const double A[3][3] = {{1e-3, 2e-4, -3e-4}, {5e-4, -2e-3, 1e-4}, {-4e-4, 3e-4, 7e-4}};
  double mu = E / (2 * (1 + nu)), lam = 2 * mu * nu / (1 - 2 * nu);
  double tr = A[0][0] + A[1][1] + A[2][2], s[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) s[i + 3 * j] = mu * (A[i][j] + A[j][i]) + (i == j ? lam * tr : 0.0);
  struct Case {
    const char* what;
    double x[3], direction[3];
    bool stress;
    double tol;
  } cases[] = {
      {"inside", {0.1, 0.2, 0.3}, {0, 0, 1}, true, 1e-6},
      {"face centre, out", {0, 0, 1}, {0, 0, 1}, true, 1e-6},
      {"face centre, in", {0, 0, 1}, {0, 0, -1}, false, 1e-6},
      {"off centre, out", {0.3, -0.45, 1}, {0, 0, 1}, true, 1e-6},
      {"side face, in", {-1, 0.3, -0.2}, {1, 0, 0}, false, 1e-6},
  };
  for (const Case& c : cases) {
    double sigma[9];
    cube_stress_sum(c.x, c.direction, A, sigma);
    for (int k = 0; k < 9; ++k)
      EXPECT_NEAR(sigma[k], c.stress ? s[k] : 0.0, c.tol) << c.what << " " << k;
  }
  EXPECT_EQ(error_counts.error_count, 0);
}


// Integral of a 9-value kernel over the triangle (a, b, c) for the field
// point x by 8 x 8 cells of a 12 x 12 Gauss rule on the collapsed square.
void fine_triangle_integral(KernelAccumulator kernel, const double* x, const double* a,
                            const double* b, const double* c, double* sum) {
  double g[12], w[12];
  ASSERT_TRUE(gauss(12, g, w));
  double ab[3], bc[3], n[3], area2 = 0;
  for (int i = 0; i < 3; ++i) {
    ab[i] = b[i] - a[i];
    bc[i] = c[i] - b[i];
  }
  v3_cross_len(ab, bc, n, area2);
  v3_scale(1.0 / area2, n, n);
  std::vector<double> y, normals, weights, ones;
  const int cells = 8;
  for (int ci = 0; ci < cells; ++ci)
    for (int cj = 0; cj < cells; ++cj)
      for (int p = 0; p < 12; ++p)
        for (int q = 0; q < 12; ++q) {
          double xi = (ci + 0.5 * (g[p] + 1)) / cells, eta = (cj + 0.5 * (g[q] + 1)) / cells;
          for (int i = 0; i < 3; ++i) {
            y.push_back(a[i] + xi * ab[i] + xi * eta * bc[i]);
            normals.push_back(n[i]);
          }
          weights.push_back(w[p] * w[q] / (4.0 * cells * cells) * xi * area2);
          ones.push_back(1.0);
        }
  for (int k = 0; k < 9; ++k) sum[k] = 0.0;
  double first[9];
  const int total = static_cast<int>(weights.size());
  for (int start = 0; start < total; start += 1000) {
    int count = std::min(1000, total - start);
    kernel(x, count, 1, 1, &y[3 * start], &normals[3 * start], &weights[start], &ones[start],
           &ones[start], first, sum);
  }
}

// The tent sums are ordinary integrals over the tent faces: a fine regular
// rule over the same faces agrees, for Pik and for Vik with Dkij.
TEST_F(ZamTent, TentSumsAgreeWithFineQuadratureOverTheFaces) {
  const double quad[12] = {-1, -1.2, 0, 1.1, -0.9, 0, 0.9, 1, 0, -1.1, 0.8, 0};
  // Vik - beta Dkij nk nearly cancels on these faces: its accuracy is
  // measured against the size of Vik alone
  struct Case {
    const char* what;
    KernelAccumulator kernel, scale_kernel;
    void (*tent_sum)(const double*, const double*, const double*, const double*, int, double*);
  } cases[] = {
      {"Pik", accumulate_uik_and_pik, accumulate_uik_and_pik, ce_pik_tent_integrals},
      {"Vik", accumulate_vik_and_dijk, accumulate_mik_and_vik, ce_vik_tent_integrals},
  };
  for (const Case& c : cases) {
    ce_define_staggered_element(FAMILY_Q4, quad, 4);
    const double uvx[2] = {0.3, -0.2}, approach[3] = {0.2, 0.1, 1};
    double x[3], tent[3], T[9], apex[3];
    ce_uv_to_xyz(uvx, x);
    tent_vector_from_approach_vector(uvx, approach, tent, 1);
    c.tent_sum(uvx, x, approach, tent, 1, T);
    v3_sub(x, tent, apex);
    double fine[9] = {}, scale[9] = {};
    for (int e = 0; e < 4; ++e) {
      double face[9], face_scale[9];
      const double *b = quad + 3 * ((e + 1) % 4), *d = quad + 3 * e;
      fine_triangle_integral(c.kernel, x, apex, b, d, face);
      fine_triangle_integral(c.scale_kernel, x, apex, b, d, face_scale);
      for (int k = 0; k < 9; ++k) {
        fine[k] += face[k];
        scale[k] += std::fabs(face_scale[k]);
      }
    }
    double size = 0;
    m3_2norm(scale, size);
    EXPECT_GT(size, 1e-2) << c.what;
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(T[k], fine[k], 1e-6 * size) << c.what << " " << k;
  }
  EXPECT_EQ(error_counts.error_count, 0);
}


// A point on the line of an edge has no tent face there: the Sijk tent
// counts an error naming the edge and leaves the element current.
TEST_F(ZamTent, SijkTentOnAnEdgeLineIsAnError) {
  const double square[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  ce_define_staggered_element(FAMILY_Q4, square, 4);
  const double uvx[2] = {1.0, 0.3}, up[3] = {0, 0, 1};
  double D[108], S[108];
  ce_oriented_tent_integrals(uvx, up, D, S);
  EXPECT_EQ(error_counts.error_count, 1);
  EXPECT_NE(printed().find(" tent integration on edge "), std::string::npos);
  EXPECT_EQ(ce_int.ce_type, FAMILY_Q4);
  EXPECT_NEAR(ce_float.ce_xyz[2][0], 1.0, 0.0);
  error_counts.error_count = 0;
}

}  // namespace
