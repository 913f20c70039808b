/*
 * Checks the numerical helpers behind stress intensity factors along a crack front, each on small
 * inputs with results known by hand or in closed form. The first tests build a local basis from
 * three vectors and rotate points into it and back. The next ones repair what a front may lack:
 * null or reversed normals, null tangents, and factors or bases at failed points, which are filled
 * from their neighbours. The last ones turn displacements into factors, convert factors to energy
 * release rates and back, and plot one mode. The plot test uses the global plot store, so it
 * clears that first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CrkObj/crk_utl.h"
#include "Ugn/ugn_plot.h"

namespace {

// Stands in a factor array for a point that failed; the averaging and orientation helpers
// recognise such points by this value.
const float M = CRK_FAILED_SIF;

void expect_vec(const GeoPoint& v, float x, float y, float z, const std::string& what) {
  EXPECT_NEAR(v.x, x, 1e-6) << what;
  EXPECT_NEAR(v.y, y, 1e-6) << what;
  EXPECT_NEAR(v.z, z, 1e-6) << what;
}

TEST(CrkBasis, LocalThenGlobalRotationIsTheIdentity) {
  const float a[3] = {1.0f, 1.0f, 0.0f}, b[3] = {0.0f, 0.0f, 1.0f}, c[3] = {1.0f, -1.0f, 0.3f};
  _locbasis basis;  // a and c are normal, so the basis is orthonormal
  ASSERT_EQ(Crk_LocBasis(a, b, c, &basis), 1);
  EXPECT_NEAR(GeoDotProd(&basis.e1, &basis.e3), 0.0f, 1e-6);
  // b need not be perpendicular to c, as here with b . c = 0.3. It only decides which of the two
  // directions normal to e1 and e3 becomes e2.
  EXPECT_GT(GeoDotProd(&basis.e2, reinterpret_cast<const GeoPoint*>(b)), 0.0f);
  const float zero[3] = {0, 0, 0};
  const float in[][3] = {{1, 2, 3}, {-0.5f, 0, 4}, {0, 0, 0}};
  for (const auto& v : in) {
    float loc[3], back[3];
    Crk_RotToLocBasis(&basis, v, loc);
    // With a zero origin this is a pure rotation, so it must undo the step before.
    Crk_RotToGlobalBasis(&basis, zero, loc, back);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(back[i], v[i], 1e-5);
  }
  // The origin places a local point about a front point; in and out may be one.
  const float origin[3] = {10, 20, 30};
  float p[3] = {1, 0, 0};
  // The same array is input and output, so all three components have to be read before one is
  // overwritten. The local point (1, 0, 0) lands at the origin plus e1.
  Crk_RotToGlobalBasis(&basis, origin, p, p);
  EXPECT_NEAR(p[0], 10 + basis.e1.x, 1e-5);
  EXPECT_NEAR(p[1], 20 + basis.e1.y, 1e-5);
}

TEST(CrkBasis, NormalSideChoosesTheSignOfE2AndE3) {
  // Lengths 2 and 3 check that the basis is normalised. Reversing the side turns e2 and e3
  // together while e1 stays, so e1 x e2 = e3 holds both times.
  const float a[3] = {2, 0, 0}, c[3] = {0, 0, 3};
  const float up[3] = {0, 1, 0}, down[3] = {0, -1, 0};
  _locbasis u, d;
  Crk_LocBasis(a, up, c, &u);
  Crk_LocBasis(a, down, c, &d);
  expect_vec(u.e1, 1, 0, 0, "e1");
  expect_vec(u.e2, 0, 1, 0, "e2");
  expect_vec(u.e3, 0, 0, 1, "e3");
  expect_vec(d.e1, 1, 0, 0, "e1 reversed side");
  expect_vec(d.e2, 0, -1, 0, "e2 reversed side");
  expect_vec(d.e3, 0, 0, -1, "e3 reversed side");
}

struct RepairCase {
  const char* name;
  std::vector<GeoPoint> in, want;
  int result;
};

// Repairs are not renormalised. The reversed middle (0.3, -1, 0) becomes the mean of (0.1, 1, 0)
// and (-0.1, 1, 0), which is (0, 1, 0); plain negation would give (-0.3, 1, 0), so the case tells
// the two rules apart.
TEST(CrkBasis, NormalRepairs) {
  const GeoPoint O = {0, 0, 0}, Y = {0, 1, 0};
  const RepairCase cases[] = {
      {"three leading nulls take the fourth", {O, O, O, Y}, {Y, Y, Y, Y}, 1},
      {"trailing null takes the one before", {Y, {0.2f, 1, 0}, O}, {Y, {0.2f, 1, 0}, {0.2f, 1, 0}}, 1},
      {"inner null is the mean", {{0.2f, 1, 0}, O, {-0.2f, 1, 0}}, {{0.2f, 1, 0}, Y, {-0.2f, 1, 0}}, 1},
      {"all null cannot be repaired", {O, O, O}, {O, O, O}, 0},
      {"reversed middle becomes the neighbours' mean",
       {{0.1f, 1, 0}, {0.1f, 1, 0}, {0.3f, -1, 0}, {-0.1f, 1, 0}, {-0.1f, 1, 0}},
       {{0.1f, 1, 0}, {0.1f, 1, 0}, Y, {-0.1f, 1, 0}, {-0.1f, 1, 0}}, 1},
      {"reversed first is negated", {{0.2f, -1, 0}, Y, Y}, {{-0.2f, 1, 0}, Y, Y}, 1},
      {"reversed last is negated", {Y, Y, {0.2f, -1, 0}}, {Y, Y, {-0.2f, 1, 0}}, 1},
      {"reversed second of three is the mean", {{0.2f, 1, 0}, {0, -1, 0}, {0.2f, 1, 0}},
       {{0.2f, 1, 0}, {0.2f, 1, 0}, {0.2f, 1, 0}}, 1},
      {"two points: the second turns to the first", {Y, {0.1f, -1, 0}}, {Y, {-0.1f, 1, 0}}, 1},
      {"one point", {Y}, {Y}, 1},
  };
  for (const auto& c : cases) {
    // Exactly sized, so a read past the front shows under the sanitizers.
    std::vector<_locbasis> triad(c.in.size());
    // The normal under repair is e2. e1 and e3 get fixed values so that the loop below can show
    // they were left alone.
    for (std::size_t i = 0; i < c.in.size(); i++) triad[i] = {{1, 0, 0}, c.in[i], {0, 0, 1}};
    EXPECT_EQ(Crk_ChkNullNormal(int(triad.size()), nullptr, triad.data()), c.result) << c.name;
    // After a failed repair only the result is checked, not the contents.
    if (c.result == 0) continue;
    for (std::size_t i = 0; i < triad.size(); i++) {
      expect_vec(triad[i].e2, c.want[i].x, c.want[i].y, c.want[i].z,
                 std::string(c.name) + " #" + std::to_string(i));
      expect_vec(triad[i].e1, 1, 0, 0, c.name);
      expect_vec(triad[i].e3, 0, 0, 1, c.name);
    }
  }
}

TEST(CrkBasis, TangentRepairs) {
  // The zero first tangent takes its neighbour (0, 0, 1). The third, of length 0.001, counts as
  // null too and becomes the mean of (0, 0, 1) and (0, 1, 1), that is (0, 0.5, 1).
  float t[4][3] = {{0, 0, 0}, {0, 0, 1}, {0, 0.001f, 0}, {0, 1, 1}};
  EXPECT_EQ(Crk_ChkNullTang(4, nullptr, t), 1);
  EXPECT_FLOAT_EQ(t[0][2], 1.0f);
  EXPECT_FLOAT_EQ(t[2][1], 0.5f);
  EXPECT_FLOAT_EQ(t[2][2], 1.0f);
  // A length of 0.005 is still treated as null, so there is no valid tangent to copy from.
  float none[2][3] = {{0, 0, 0}, {0.005f, 0, 0}};
  EXPECT_EQ(Crk_ChkNullTang(2, nullptr, none), 0);
}

TEST(CrkBasis, FailedPointAveraging) {
  struct Case {
    const char* name;
    std::vector<float> k;
    int pos;
    float want;
  } cases[] = {
      {"both sides", {2.0f, M, 4.0f}, 1, 3.0f},
      {"only before", {2.0f, M, M}, 1, 2.0f},
      {"only after", {M, M, 4.0f}, 0, 4.0f},
      {"nearest valid on each side", {1.0f, 2.0f, M, M, 6.0f, 8.0f}, 3, 4.0f},
      {"none", {M, M, M}, 1, 0.0f},
      {"tiny neighbour counts as missing", {0.005f, M, 4.0f}, 1, 4.0f},
      {"marker matched within 0.01", {2.0f, 999.905f, 4.0f}, 1, 3.0f},
      {"valid value stays", {2.0f, 5.0f, 4.0f}, 1, 5.0f},
  };
  for (const auto& c : cases) {
    float out = -1.0f;
    // The first argument is the last index, not the number of points. For the case with position
    // 3, the nearest valid values are 2 before and 6 after, which gives 4.
    Crk_AverageK(int(c.k.size()) - 1, c.k.data(), c.pos, &out);
    EXPECT_FLOAT_EQ(out, c.want) << c.name;
  }
  // Replacing in place: later points see the replaced value as valid.
  float k[4] = {2.0f, M, M, 6.0f};
  // The order matters: k[1] becomes (2 + 6) / 2 = 4, and k[2] then averages that 4 with 6 to give
  // 5. Working from the original values would give 4 at both points.
  Crk_AverageK(3, k, 1, &k[1]);
  Crk_AverageK(3, k, 2, &k[2]);
  EXPECT_FLOAT_EQ(k[1], 4.0f);
  EXPECT_FLOAT_EQ(k[2], 5.0f);
}

TEST(CrkBasis, FailedPointBasisFollowsTheNearestValidPoint) {
  std::vector<_locbasis> triad(3, _locbasis{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  // This e1 points against that of point 2, the only valid one, so it is negated as a whole; its
  // 0.1 component changes sign too, and e2 is not touched.
  triad[1].e1 = {-1, 0.1f, 0};
  const float k[3] = {M, M, 3.0f};
  Crk_OrientSurfVec(2, triad.data(), k, 1);  // reference found after
  expect_vec(triad[1].e1, 1, -0.1f, 0, "flipped");
  expect_vec(triad[1].e2, 0, 1, 0, "e2 stays");
  const float valid[3] = {1.0f, 1.0f, 1.0f};
  triad[1].e1 = {-1, 0, 0};
  Crk_OrientSurfVec(2, triad.data(), valid, 1);
  expect_vec(triad[1].e1, -1, 0, 0, "valid point untouched");
  const float none[3] = {M, M, M};
  Crk_OrientSurfVec(2, triad.data(), none, 1);
  expect_vec(triad[1].e1, -1, 0, 0, "no reference");
}

// The opening at distance r behind the tip goes with sqrt(a^2 - (a - r)^2) = sqrt(2ar - r^2).
// Correlating it at a finite r gives sigma sqrt(pi a) times sqrt(1 - r/(2a)), not the limit at the
// tip: for a = 2 and r = 1 the last factor is sqrt(0.75), about 0.866.
TEST(CrkBasis, DisplacementCorrelationOfTheGriffithCrack) {
  const float E = 200000.0f, nu = 0.3f, a = 2.0f, sigma = 1.0f, tau = 0.8f;
  for (float r : {0.01f, 0.1f, 0.5f, 1.0f}) {
    const double root = std::sqrt(2.0 * a * r - double(r) * r);
    const double want_s = sigma * std::sqrt(M_PI * a) * std::sqrt(1.0 - r / (2.0 * a));
    const double want_t = tau * std::sqrt(M_PI * a) * std::sqrt(1.0 - r / (2.0 * a));
    const float open = float(4.0 * (1.0 - double(nu) * nu) * sigma / E * root);
    const float tear = float(4.0 * (1.0 + double(nu)) * tau / E * root);
    EXPECT_NEAR(Crk_DcCdSif(1, &open, &r, &E, &nu, 0), want_s, 1e-6) << r;
    EXPECT_NEAR(Crk_DcCdSif(2, &open, &r, &E, &nu, 0), want_s, 1e-6) << r;
    EXPECT_NEAR(Crk_DcCdSif(3, &tear, &r, &E, &nu, 0), want_t, 1e-6) << r;
    // Mode III is mode I of the same displacement times (1 - nu).
    EXPECT_NEAR(Crk_DcCdSif(3, &open, &r, &E, &nu, 0), 0.7 * Crk_DcCdSif(1, &open, &r, &E, &nu, 0),
                1e-6);
    // The sign of the displacement carries through, so a closing crack gives a negative factor.
    const float closing = -open;
    EXPECT_LT(Crk_DcCdSif(1, &closing, &r, &E, &nu, 0), 0.0f);
  }
  const float zero = 0.0f, one = 1.0f, cd = 1e-4f;
  // A distance of zero, or a Poisson's ratio of 1 that makes 1 - nu^2 vanish, gives 0 instead of a
  // division by zero.
  EXPECT_EQ(Crk_DcCdSif(1, &cd, &zero, &E, &nu, 0), 0.0f);
  EXPECT_EQ(Crk_DcCdSif(1, &cd, &one, &E, &one, 0), 0.0f);
  // Plane stress uses nu / (1 + nu).
  const float r = 0.1f, nu_eff = nu / (1.0f + nu);
  EXPECT_FLOAT_EQ(Crk_DcCdSif(1, &cd, &r, &E, &nu, 1), Crk_DcCdSif(1, &cd, &r, &E, &nu_eff, 0));
}

TEST(CrkBasis, EnergyReleaseRateRoundTrips) {
  const float E = 70000.0f, nu = 0.33f;
  for (int flag : {0, 1}) {
    for (float k : {0.0f, 12.5f, 300.0f}) {
      const float g = Crk_SifToG(&k, &E, &nu, flag);
      // The tolerance grows with the factor, from 1e-5 at zero to about 3e-3 at 300, to suit
      // single precision.
      EXPECT_NEAR(Crk_GToSif(&g, &E, &nu, flag), k, 1e-5 * (1 + k)) << flag;
    }
  }
  const float k = 10.0f;
  // Flag 1 is plane stress, K^2 / E; flag 0 is plane strain with the further factor 1 - nu^2, here
  // 0.8911.
  EXPECT_FLOAT_EQ(Crk_SifToG(&k, &E, &nu, 1), 100.0f / E);
  EXPECT_FLOAT_EQ(Crk_SifToG(&k, &E, &nu, 0), (1 - nu * nu) * 100.0f / E);
  const float zero = 0.0f, one = 1.0f;
  EXPECT_EQ(Crk_SifToG(&k, &zero, &nu, 0), 0.0f);
  EXPECT_EQ(Crk_GToSif(&k, &E, &one, 0), 0.0f);
}

TEST(CrkBasis, PlotOfOneMode) {
  // Plots collect in a global store, and the counts below hold only if it starts empty.
  UgnClearXYPlots();
  const int n = 25;
  std::vector<float> k(n), d(n);
  for (int i = 0; i < n; i++) {
    d[i] = float(i) / (n - 1);
    // Alternates between 9 and 11 about a mean of 10, so each raw value is 1 away from the mean.
    k[i] = (i % 2 ? 1.0f : -1.0f) + 10.0f;
  }
  const std::vector<float> k_before = k;
  ASSERT_EQ(Crk_PlotKs(1, 2, n, k.data(), d.data(), "C", 0, 0), 1);
  const UgnXYPlot* p = UgnLastXYPlot();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->main_title, "C  (Crack Front #0) 25 geometry points ");
  EXPECT_EQ(p->subtitle, " Mode II - Smoothed Stress Intensity Factors");
  EXPECT_EQ(p->x_label, "Normalized Distance Along Crack Front");
  EXPECT_EQ(p->y_label, "Stress Intensity Factor");
  ASSERT_EQ(p->y.size(), std::size_t(n));
  EXPECT_EQ(p->x, d);
  EXPECT_EQ(k, k_before);  // the caller's values are not smoothed
  // The bound of 0.5 is half the raw deviation, so unsmoothed data would fail. Two points at each
  // end are left out of the check.
  for (int i = 2; i < n - 2; i++) EXPECT_NEAR(p->y[i], 10.0f, 0.5f) << i;

  ASSERT_EQ(Crk_PlotKs(0, 1, n, k.data(), d.data(), "Crack2", 3, 1), 1);
  p = UgnLastXYPlot();
  EXPECT_EQ(p->main_title, "Crack2  (Crack Front #3) mesh nodes ");
  EXPECT_EQ(p->subtitle, " Mode I Stress Intensity Factors");
  // Without smoothing the plotted values are exactly those passed in.
  EXPECT_EQ(p->y, k);
  ASSERT_EQ(Crk_PlotKs(0, 3, n, k.data(), d.data(), "C", 0, 0), 1);
  EXPECT_EQ(UgnLastXYPlot()->subtitle, " Mode III Stress Intensity Factors");

  EXPECT_EQ(UgnXYPlotCount(), 3);
  // Modes run from 1 to 3; 4 and 0 are refused before a plot is stored, so the count stays at 3.
  EXPECT_EQ(Crk_PlotKs(0, 4, n, k.data(), d.data(), "C", 0, 0), 0);
  EXPECT_EQ(Crk_PlotKs(1, 0, n, k.data(), d.data(), "C", 0, 0), 0);
  EXPECT_EQ(UgnXYPlotCount(), 3);
}

}  // namespace
