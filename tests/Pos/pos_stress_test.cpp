// Principal stresses and directions, shear, energy, von Mises and fibre
// stresses, against closed forms and LAPACK's symmetric eigensolver.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "Pos/pos_bem.h"

// Feeds six-component stress tensors, ordered xx, yy, zz, xy, xz, yz, to the pos_ functions and
// compares what comes back with hand-worked or independently computed values. The random tests
// draw tensors from a fixed seed, solve each one in double precision with dsyev_, and scale their
// tolerances by the tensor's largest component. Directions are judged by the eigenvalue equation
// and orthonormality, because a repeated principal value leaves its directions free to turn. The
// tests share helpers but no state, so they can run in any order.
extern "C" void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda,
                       double* w, double* work, const int* lwork, int* info);

namespace {

// Eigenvalues (ascending) and eigenvectors (columns of v) of s.
void reference(const float s[6], double w[3], double v[3][3]) {
  // The full symmetric matrix reads the same by rows or by columns, so LAPACK's column-major order
  // needs no transposition here.
  double a[9] = {s[0], s[3], s[4], s[3], s[1], s[5], s[4], s[5], s[2]};
  const int n = 3, lwork = 64;
  double work[64];
  int info = 0;
  // dsyev_ overwrites a with the eigenvectors, one after another, so a[3 * k + c] is component c
  // of vector k and v[k] belongs to w[k].
  dsyev_("V", "U", &n, a, &n, w, work, &lwork, &info);
  // A failed ASSERT leaves only this helper; the calling test carries on with w and v as they are.
  ASSERT_EQ(info, 0);
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 3; ++c) v[k][c] = a[3 * k + c];
}

// Gives the scale for relative tolerances; a zero tensor gives 0, so a caller that may pass one
// needs a floor.
double largest(const float s[6]) {
  double m = 0.0;
  for (int k = 0; k < 6; ++k) m = std::max(m, std::fabs(double(s[k])));
  return m;
}

// Random symmetric tensors: general ones, and ones with a repeated
// principal value (Q diag(a, a, b) Q^T), over several magnitudes.
std::vector<std::array<float, 6>> random_tensors(unsigned seed, int n) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<std::array<float, 6>> out;
  for (int i = 0; i < n; ++i) {
    // The exponent runs from -2 to 4. As 7 and 3 share no factor, each magnitude meets both kinds
    // of tensor within 21 draws.
    const double scale = std::pow(10.0, double(i % 7) - 2.0);
    std::array<float, 6> s;
    if (i % 3 != 2) {
      for (float& x : s) x = float(scale * u(rng));
    } else {
      // A rotation from a random unit quaternion.
      double q[4] = {u(rng), u(rng), u(rng), u(rng)};
      // The matrix below is a rotation only for a quaternion of length 1.
      const double l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
      for (double& x : q) x /= l;
      const double w = q[0], x = q[1], y = q[2], z = q[3];
      const double r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                              {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                              {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
      // The middle entry is never read: the product below takes d[0] for k == 1, which makes the
      // first two principal values equal.
      const double d[3] = {scale * u(rng), 0.0, scale * u(rng)};
      double m[3][3] = {};
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
          for (int k = 0; k < 3; ++k) m[a][b] += r[a][k] * (k == 1 ? d[0] : d[k]) * r[b][k];
      // Rounding to float can split the repeated value slightly, so these tensors test nearly
      // equal values as well as equal ones.
      s = {float(m[0][0]), float(m[1][1]), float(m[2][2]), float(m[0][1]), float(m[0][2]),
           float(m[1][2])};
    }
    out.push_back(s);
  }
  return out;
}

// Expected tau is half the spread of p, as in (100 - 0) / 2 = 50; vm in pure shear is sqrt(3)
// times the shear stress.
struct State {
  const char* name;
  float s[6];
  float p[3];  // ascending
  float tau, vm;
};

TEST(PosStress, ClosedFormStates) {
  const float r3 = std::sqrt(3.0f);
  const State cases[] = {
      {"uniaxial tension", {100, 0, 0, 0, 0, 0}, {0, 0, 100}, 50, 100},
      {"uniaxial compression", {-100, 0, 0, 0, 0, 0}, {-100, 0, 0}, 50, 100},
      {"uniaxial along z", {0, 0, 7, 0, 0, 0}, {0, 0, 7}, 3.5f, 7},
      {"pure shear xy", {0, 0, 0, 50, 0, 0}, {-50, 0, 50}, 50, 50 * r3},
      {"pure shear yz", {0, 0, 0, 0, 0, -3}, {-3, 0, 3}, 3, 3 * r3},
      {"hydrostatic", {2, 2, 2, 0, 0, 0}, {2, 2, 2}, 0, 0},
      {"zero", {0, 0, 0, 0, 0, 0}, {0, 0, 0}, 0, 0},
  };
  for (const State& c : cases) {
    // No expected tau or vm is negative, so a result left unwritten fails.
    float p[3], tau = -1, vm = -1;
    pos_PrincipalStress(c.s, p);
    // Works on the principal stresses, not the tensor, so p must be filled first.
    pos_TauMax(p, &tau);
    pos_vonMisesStress(c.s, &vm);
    // The floor of 1 keeps the tolerance above zero for the zero state.
    const float tol = 1e-5f * std::max(1.0f, float(largest(c.s)));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.p[k], tol) << c.name << " " << k;
    EXPECT_NEAR(tau, c.tau, tol) << c.name;
    EXPECT_NEAR(vm, c.vm, tol) << c.name;
  }
}

TEST(PosStress, PrincipalStressesAgreeWithLapack) {
  for (const auto& s : random_tensors(7u, 3000)) {
    double w[3], v[3][3];
    reference(s.data(), w, v);
    float p[3];
    pos_PrincipalStress(s.data(), p);
    const double tol = 1e-6 * largest(s.data());
    for (int k = 0; k < 3; ++k) {
      ASSERT_TRUE(std::isfinite(p[k]));
      ASSERT_NEAR(p[k], w[k], tol) << k << " of " << s[0] << " " << s[1] << " " << s[2] << " "
                                   << s[3] << " " << s[4] << " " << s[5];
    }
  }
}

TEST(PosStress, CubicWithRoundedDiscriminantStaysFinite) {
  // (x - 1/3)^3 and (x - 0.1)^2 (x - 5): a^2 - 3b is 0 or just below.
  const double cubics[][3] = {{-1.0, 1.0 / 3.0, -1.0 / 27.0},
                              {-5.2, 1.01, -0.05},
                              {-0.3, 0.03, -0.001}};
  for (const auto& p : cubics) {
    double x[3];
    const double tol = 1e-15;
    // The cubic is x^3 + p[0] x^2 + p[1] x + p[2], with the leading 1 left out of the array.
    PosCubPolRoots(p, x, &tol);
    for (double r : x) {
      EXPECT_TRUE(std::isfinite(r));
      // Roots are put back into the cubic rather than compared, since a repeated root is very
      // sensitive: near a triple root, an error of 1e-3 changes the cubic by only 1e-9.
      EXPECT_NEAR(((r + p[0]) * r + p[1]) * r + p[2], 0.0, 1e-9);
    }
    EXPECT_LE(x[0], x[1]);
    EXPECT_LE(x[1], x[2]);
  }
}

TEST(PosStress, StrainEnergyDensityAndDisplacementSum) {
  const float s[6] = {100, 0, 0, 0, 0, 0};
  const float E = 200000.0f, nu = 0.3f;
  float sed = 0;
  pos_StrainEnergyDensity(s, &E, &nu, &sed);
  // s^2 / (2 E) = 10000 / 400000 = 0.025.
  EXPECT_NEAR(sed, 0.025f, 1e-7f);
  // Shear: tau^2 / (2 G) with G = E / (2 (1 + nu)).
  const float shear[6] = {0, 0, 0, 0, 40, 0};
  pos_StrainEnergyDensity(shear, &E, &nu, &sed);
  EXPECT_NEAR(sed, 40.0f * 40.0f * (1 + nu) / E, 1e-7f);
  float usum = 0;
  const float d[3] = {3, -4, 12};
  pos_DispSum(d, &usum);
  // sqrt(9 + 16 + 144) = 13.
  EXPECT_FLOAT_EQ(usum, 13.0f);
}

TEST(PosStress, FibreStressesOfAShell) {
  struct Case {
    float t, e;
    float fval[5];
    float out[4];
  };
  // Each pair in out is N / t plus and minus 6 M / t^2: 10 / 0.1 = 100 and 6 / 0.01 = 600 give 700
  // and -500. With the offset, M' = 0.9 gives 100 plus and minus 540. The 9 in the last case must
  // not affect the result.
  const Case cases[] = {
      {0.1f, 0.0f, {10, 0, 0, 1, 0}, {700, -500, 0, 0}},
      {0.1f, 0.0f, {0, 10, 0, 0, 1}, {0, 0, 700, -500}},
      // M' = M - N e: 1 - 10 * 0.01.
      {0.1f, 0.01f, {10, 0, 0, 1, 0}, {640, -440, 0, 0}},
      {2.0f, 0.0f, {4, -2, 9, 0, 0}, {2, 2, -1, -1}},
  };
  for (const Case& c : cases) {
    float out[4] = {-9, -9, -9, -9};
    pos_FibreStress(c.t, c.e, c.fval, out);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(out[k], c.out[k], 1e-3f) << k;
  }
}

// S d - p d, relative to the tensor's size.
double residual(const float s[6], float p, const float d[3]) {
  const double m[3][3] = {{s[0], s[3], s[4]}, {s[3], s[1], s[5]}, {s[4], s[5], s[2]}};
  double r = 0.0;
  for (int a = 0; a < 3; ++a) {
    double x = -double(p) * d[a];
    for (int b = 0; b < 3; ++b) x += m[a][b] * d[b];
    // Keeps the largest absolute component in stress units; callers supply the scale through their
    // bound.
    r = std::max(r, std::fabs(x));
  }
  return r;
}

double dot(const float a[3], const float b[3]) {
  // Widening before multiplying keeps float rounding out of the orthonormality checks.
  return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}

TEST(PosStressDir, DirectionsFormAnEigenframe) {
  for (const auto& s : random_tensors(11u, 3000)) {
    float p[3], d[3][3];
    int nde = 0;
    pos_PStressDir(s.data(), p, d[0], d[1], d[2], &nde);
    double w[3], v[3][3];
    reference(s.data(), w, v);
    const double m = largest(s.data());
    for (int k = 0; k < 3; ++k) {
      // pos_PStressDir returns the largest value first and LAPACK the smallest, hence the reversed
      // index.
      EXPECT_NEAR(p[k], w[2 - k], 1e-5 * m) << k;
      EXPECT_LE(residual(s.data(), p[k], d[k]), 1e-5 * m) << k;
      // Needed beside the residual: with a repeated value, two parallel directions would both
      // satisfy the eigenvalue equation.
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(dot(d[k], d[j]), k == j ? 1.0 : 0.0, 1e-5);
    }
  }
}

TEST(PosStressDir, DirectionIsTheFirstCofactorRow) {
  // Distinct principal values with a first row far from zero: the
  // direction is that row, sign included.
  for (const auto& s : random_tensors(5u, 600)) {
    double w[3], v[3][3];
    reference(s.data(), w, v);
    const double m = largest(s.data());
    // Close principal values make the direction ill-determined, so no single row can be expected.
    if (w[1] - w[0] < 1e-2 * m || w[2] - w[1] < 1e-2 * m) continue;
    float p[3], d[3][3];
    int nde = 0;
    pos_PStressDir(s.data(), p, d[0], d[1], d[2], &nde);
    for (int k = 0; k < 3; ++k) {
      const double dy = s[1] - p[k], dz = s[2] - p[k];
      // Cofactors of the first row of S - p I. For pure shear xy of 50 and p = 50, dy = dz = -50
      // gives (2500, 2500, 0), which normalises to (h, h, 0).
      double row[3] = {dy * dz - double(s[5]) * s[5], -(double(s[3]) * dz - double(s[4]) * s[5]),
                       double(s[3]) * s[5] - double(s[4]) * dy};
      const double l = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
      // Cofactors are products of two stresses, so the cut-off scales with m squared; a shorter
      // row loses its direction to rounding.
      if (l < 1e-2 * m * m) continue;
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(d[k][c], row[c] / l, 1e-4) << k;
    }
  }
}

TEST(PosStressDir, SimpleStatesHaveFiniteFrames) {
  struct Case {
    float s[6];
    float p[3];
    float d1[3];
  };
  const float h = std::sqrt(0.5f);
  // NAN in d1 means no particular first direction is expected: for -5 along x, the value 0 is
  // repeated and any unit vector in the yz plane would do. The hydrostatic and zero states do pin
  // the x axis, although every direction is principal there.
  const Case cases[] = {
      {{100, 0, 0, 0, 0, 0}, {100, 0, 0}, {1, 0, 0}},
      {{0, 0, 0, 50, 0, 0}, {50, 0, -50}, {h, h, 0}},
      {{2, 2, 2, 0, 0, 0}, {2, 2, 2}, {1, 0, 0}},
      {{0, 0, 0, 0, 0, 0}, {0, 0, 0}, {1, 0, 0}},
      {{-5, 0, 0, 0, 0, 0}, {0, 0, -5}, {NAN, NAN, NAN}},
  };
  for (const Case& c : cases) {
    float p[3], d[3][3];
    int nde = 0;
    pos_PStressDir(c.s, p, d[0], d[1], d[2], &nde);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(p[k], c.p[k], 1e-4f);
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(dot(d[k], d[j]), k == j ? 1.0 : 0.0, 1e-6);
      EXPECT_LE(residual(c.s, p[k], d[k]), 1e-4);
    }
    if (!std::isnan(c.d1[0])) {
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(d[0][a], c.d1[a], 1e-6f);
    }
  }
}

}  // namespace
