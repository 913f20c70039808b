#include "CrkObj/jint.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "support/williams_field.h"

namespace {

constexpr double kE = 200000.0;
constexpr double kNu = 0.3;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Displacement field (x, y, along the front) at polar (r, theta) about a tip.
typedef std::function<void(double r, double th, double u[3])> Field;

// The plane-strain Williams field with anti-plane part.
Field williams(const double K[3]) {
  const double k[3] = {K[0], K[1], K[2]};
  return [k](double r, double th, double u[3]) {
    kt::williams_displacement(kE, kNu, k, r, th, u);
  };
}

// The plane-stress Williams field: the plane-strain one with nu' = nu/(1+nu)
// and the shear modulus kept.
Field williams_plane_stress(const double K[3]) {
  const double k[3] = {K[0], K[1], K[2]};
  const double nu = kNu / (1.0 + kNu);
  const double E = kE * (1.0 + nu) / (1.0 + kNu);
  return [k, nu, E](double r, double th, double u[3]) {
    kt::williams_displacement(E, nu, k, r, th, u);
  };
}

Field zero_field() {
  return [](double, double, double u[3]) { u[0] = u[1] = u[2] = 0.0; };
}

// Keeps plane strain for the tests that follow one that changes the mode.
struct PlaneMode {
  explicit PlaneMode(int mode) { jint_SetPlnMode(mode); }
  ~PlaneMode() { jint_SetPlnMode(0); }
};

// ---------------------------------------------------------------------------
// Rosettes about a front point away from the origin.

const double kTip[3] = {3.0, -2.0, 5.0};

struct Rosette {
  GeoPoint pts[27];
  GeoPoint disp[27];
};

void place(GeoPoint* pt, GeoPoint* d, double r, double th, const Field& f) {
  pt->x = static_cast<float>(kTip[0] + r * std::cos(th));
  pt->y = static_cast<float>(kTip[1] + r * std::sin(th));
  pt->z = static_cast<float>(kTip[2]);
  double u[3];
  f(r, th, u);
  d->x = static_cast<float>(u[0]);
  d->y = static_cast<float>(u[1]);
  d->z = static_cast<float>(u[2]);
}

// Rays at -pi + i pi/4 (i = 0..8); the upper half mirrors the lower one
// exactly, so that a symmetric field stays symmetric in the samples.
Rosette full_rosette(const Field& f, double r) {
  Rosette ro;
  place(&ro.pts[0], &ro.disp[0], 0.0, 0.0, f);
  for (int i = 0; i <= 8; ++i) {
    const double th = i <= 4 ? -M_PI + i * M_PI / 4 : M_PI - (8 - i) * M_PI / 4;
    place(&ro.pts[1 + i], &ro.disp[1 + i], r / 4, th, f);
    place(&ro.pts[10 + i], &ro.disp[10 + i], r, th, f);
  }
  const double rm = r * std::cos(M_PI / 8);  // chord midpoints
  for (int i = 0; i < 8; ++i) {
    const double th =
        i < 4 ? -M_PI + (i + 0.5) * M_PI / 4 : M_PI - (7 - i + 0.5) * M_PI / 4;
    place(&ro.pts[19 + i], &ro.disp[19 + i], rm, th, f);
  }
  return ro;
}

// The lower half of a full rosette, from the crack face to the ray ahead.
struct HalfRosette {
  GeoPoint pts[15];
  GeoPoint disp[15];
};

HalfRosette half_of(const Rosette& ro) {
  HalfRosette h;
  const int from[15] = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 19, 20, 21, 22};
  for (int i = 0; i < 15; ++i) {
    h.pts[i] = ro.pts[from[i]];
    h.disp[i] = ro.disp[from[i]];
  }
  return h;
}

struct RosetteResult {
  double G[2], K[3], DC[3];
};

RosetteResult run_full(const Rosette& ro) {
  RosetteResult res;
  T6Jintegral(ro.pts, ro.disp, kE, kNu, 1.0, res.G, res.K, res.DC);
  return res;
}

// The Williams field with a uniform strain e33 along the front, the faces
// free of traction: the in-plane contraction of a bar stretched along the
// front (sigma_zz = E e33 only), as the opening of a curved front makes.
Field williams_stretched(const double K[3], double e33) {
  const Field w = williams(K);
  return [w, e33](double r, double th, double u[3]) {
    w(r, th, u);
    u[0] -= kNu * e33 * r * std::cos(th);
    u[1] -= kNu * e33 * r * std::sin(th);
  };
}

TEST(Jint2D, RosetteTakesTheStrainAlongTheFront) {
  // the strain the penny's opening gives its front at remote tension s:
  // about -0.56 s / E; here s of 50 % of K / sqrt(r)
  const double K[3] = {100.0, 0.0, 0.0};
  for (double r : {0.05, 0.3, 1.0}) {
    const double e33 = -0.56 * 0.5 * K[0] / std::sqrt(r) / kE;
    const Rosette ro = full_rosette(williams_stretched(K, e33), r);
    RosetteResult with, without;
    T6Jintegral(ro.pts, ro.disp, kE, kNu, r, with.G, with.K, with.DC, e33);
    T6Jintegral(ro.pts, ro.disp, kE, kNu, r, without.G, without.K, without.DC);
    EXPECT_NEAR(with.K[0], K[0], 0.01 * K[0]) << "r " << r;
    EXPECT_NEAR(with.K[1], 0.0, 1e-6 * K[0]) << "r " << r;
    // taken as zero the strain's stress loads the faces: a plain excess
    EXPECT_GT(without.K[0], 1.1 * K[0]) << "r " << r;
  }
  // plane stress has no strain along the front of its own
  PlaneMode stress(1);
  const Rosette ro = full_rosette(williams_plane_stress(K), 0.3);
  RosetteResult a, b;
  T6Jintegral(ro.pts, ro.disp, kE, kNu, 0.3, a.G, a.K, a.DC, 1e-3);
  T6Jintegral(ro.pts, ro.disp, kE, kNu, 0.3, b.G, b.K, b.DC);
  EXPECT_EQ(a.K[0], b.K[0]);
}

TEST(Jint2D, RosetteRecoversWilliamsFactors) {
  struct Case {
    const char* what;
    double K[3];
  } cases[] = {
      {"opening and sliding", {100.0, 50.0, 0.0}},
      {"closing faces", {-100.0, -50.0, 0.0}},
      {"anti-plane only", {0.0, 0.0, 30.0}},
      {"all three", {80.0, -20.0, 30.0}},
  };
  for (const auto& c : cases) {
    const RosetteResult res = run_full(full_rosette(williams(c.K), 1.0));
    for (int m = 0; m < 2; ++m) {
      EXPECT_NEAR(res.K[m], c.K[m], 0.01 * std::fabs(c.K[m]) + 1e-6)
          << c.what << " mode " << m;
      EXPECT_NEAR(res.DC[m], c.K[m], 1e-4) << c.what << " mode " << m;
      // J is the energy release rate of the mode.
      EXPECT_NEAR(res.G[m], c.K[m] * c.K[m] * (1 - kNu * kNu) / kE,
                  0.02 * c.K[m] * c.K[m] / kE + 1e-12)
          << c.what << " mode " << m;
    }
    EXPECT_NEAR(res.K[2], c.K[2], 1e-4) << c.what;
    EXPECT_EQ(res.DC[2], res.K[2]) << c.what;
  }
}

TEST(Jint2D, OuterFacePointsSignTheFactors) {
  // The sign of K[0] (K[1]) comes from v (u) of the outer face points 18 and
  // 10 alone: negative only when point 18's value is strictly below point
  // 10's; a tie counts as positive.
  const double K[3] = {100.0, 50.0, 0.0};
  struct Case {
    const char* what;
    int mode;
    float offset;  // point 18's component minus point 10's
    double sign;
  } cases[] = {
      {"opening tie", 0, 0.0f, 1.0},      {"opening overlap", 0, -1e-6f, -1.0},
      {"opening gap", 0, 1e-6f, 1.0},     {"sliding tie", 1, 0.0f, 1.0},
      {"sliding reversed", 1, -1e-6f, -1.0},
  };
  for (const auto& c : cases) {
    Rosette ro = full_rosette(williams(K), 1.0);
    float& p18 = c.mode == 0 ? ro.disp[18].y : ro.disp[18].x;
    const float p10 = c.mode == 0 ? ro.disp[10].y : ro.disp[10].x;
    p18 = p10 + c.offset;
    const RosetteResult res = run_full(ro);
    ASSERT_GT(std::fabs(res.G[c.mode]), 0.0) << c.what;
    EXPECT_EQ(std::copysign(1.0, res.K[c.mode]), c.sign) << c.what;
  }
}

TEST(Jint2D, ModesSeparateBySymmetry) {
  const double opening[3] = {100.0, 0.0, 0.0};
  const RosetteResult a = run_full(full_rosette(williams(opening), 1.0));
  EXPECT_GT(a.G[0], 0.0);
  EXPECT_NEAR(a.G[1], 0.0, 1e-9 * a.G[0]);
  EXPECT_NEAR(a.K[1], 0.0, 1e-3);

  const double sliding[3] = {0.0, 50.0, 0.0};
  const RosetteResult b = run_full(full_rosette(williams(sliding), 1.0));
  EXPECT_GT(b.G[1], 0.0);
  EXPECT_NEAR(b.G[0], 0.0, 1e-9 * b.G[1]);
  EXPECT_NEAR(b.K[0], 0.0, 1e-3);
}

TEST(Jint2D, SeparateDispPairsMirrorPoints) {
  // u = 10 i + 1, v = i for point i: point i and its mirror j give
  // mode 0: ((ui + uj)/2, (vi - vj)/2), mode 1: ((ui - uj)/2, (vi + vj)/2).
  double disp[27][3];
  for (int i = 0; i < 27; ++i) {
    disp[i][0] = 10.0 * i + 1.0;
    disp[i][1] = i;
    disp[i][2] = kNaN;  // never read
  }
  struct Pair {
    int i, j;
  } pairs[] = {{1, 9},   {4, 6},   {5, 5},   {10, 18},
               {14, 14}, {17, 11}, {19, 26}, {22, 23}};
  double s0[27][2], s1[27][2];
  SeparateDisp(0, disp, s0);
  SeparateDisp(1, disp, s1);
  for (const auto& p : pairs) {
    EXPECT_DOUBLE_EQ(s0[p.i][0], (disp[p.i][0] + disp[p.j][0]) / 2) << p.i;
    EXPECT_DOUBLE_EQ(s0[p.i][1], (disp[p.i][1] - disp[p.j][1]) / 2) << p.i;
    EXPECT_DOUBLE_EQ(s1[p.i][0], (disp[p.i][0] - disp[p.j][0]) / 2) << p.i;
    EXPECT_DOUBLE_EQ(s1[p.i][1], (disp[p.i][1] + disp[p.j][1]) / 2) << p.i;
  }
  EXPECT_EQ(s0[0][0], 1.0);
  EXPECT_EQ(s0[0][1], 0.0);
  EXPECT_EQ(s1[0][0], 0.0);
  EXPECT_EQ(s1[0][1], 0.0);  // v of point 0
}

TEST(Jint2D, HalfRosetteMatchesFullForSymmetricField) {
  for (double KI : {100.0, -60.0}) {
    const double K[3] = {KI, 0.0, 0.0};
    const Rosette ro = full_rosette(williams(K), 1.0);
    const RosetteResult full = run_full(ro);
    const HalfRosette h = half_of(ro);
    double G[2] = {kNaN, kNaN}, Kh[3] = {kNaN, kNaN, kNaN},
           DC[3] = {kNaN, kNaN, kNaN};
    T6Jintegral_Sym(h.pts, h.disp, kE, kNu, 1.0, G, Kh, DC);
    EXPECT_NEAR(G[0], full.G[0], 1e-6 * full.G[0]) << KI;
    EXPECT_NEAR(Kh[0], std::fabs(full.K[0]), 1e-6 * std::fabs(KI)) << KI;
    // The opening is twice the modelled side's displacement, not four times.
    EXPECT_NEAR(DC[0], std::fabs(KI), 1e-4) << KI;
    EXPECT_NEAR(DC[0], std::fabs(full.DC[0]), 1e-4) << KI;
    // Only the opening mode is written.
    EXPECT_TRUE(std::isnan(G[1]) && std::isnan(Kh[1]) && std::isnan(Kh[2]));
    EXPECT_TRUE(std::isnan(DC[1]) && std::isnan(DC[2]));
  }
}

TEST(Jint2D, PlaneModeAppliesToLaterRosettes) {
  const double K[3] = {100.0, 50.0, 0.0};
  const Rosette strain = full_rosette(williams(K), 1.0);
  const Rosette stress = full_rosette(williams_plane_stress(K), 1.0);
  {
    PlaneMode mode(1);
    for (int call = 0; call < 2; ++call) {  // stays set
      const RosetteResult res = run_full(stress);
      EXPECT_NEAR(res.K[0], 100.0, 1.0);
      EXPECT_NEAR(res.K[1], 50.0, 0.5);
      EXPECT_NEAR(res.DC[0], 100.0, 1e-4);
      EXPECT_NEAR(res.DC[1], 50.0, 1e-4);
      EXPECT_NEAR(res.G[0], 100.0 * 100.0 / kE, 0.02 * 100.0 * 100.0 / kE);
    }
    // The plane-strain field read in plane stress is off.
    EXPECT_GT(std::fabs(run_full(strain).DC[0] - 100.0), 1.0);
  }
  const RosetteResult back = run_full(strain);
  EXPECT_NEAR(back.DC[0], 100.0, 1e-4);
}

TEST(Jint2D, RosetteOfZeroDisplacementsGivesZeros) {
  const Rosette ro = full_rosette(zero_field(), 1.0);
  const RosetteResult res = run_full(ro);
  for (int m = 0; m < 2; ++m) EXPECT_EQ(res.G[m], 0.0);
  for (int m = 0; m < 3; ++m) {
    EXPECT_EQ(res.K[m], 0.0);
    EXPECT_EQ(res.DC[m], 0.0);
  }
  const HalfRosette h = half_of(ro);
  double G[2], K[3], DC[3];
  T6Jintegral_Sym(h.pts, h.disp, kE, kNu, 1.0, G, K, DC);
  EXPECT_EQ(G[0], 0.0);
  EXPECT_EQ(K[0], 0.0);
  EXPECT_EQ(DC[0], 0.0);
}

TEST(Jint2D, CollapsedRosetteGivesZerosNotNaN) {
  // Every point at the front point: no area and no distance L.
  const double K[3] = {100.0, 50.0, 30.0};
  Rosette ro = full_rosette(williams(K), 1.0);
  for (auto& p : ro.pts) p = ro.pts[0];
  const RosetteResult res = run_full(ro);
  for (int m = 0; m < 3; ++m) {
    EXPECT_EQ(res.K[m], 0.0) << m;
    EXPECT_EQ(res.DC[m], 0.0) << m;
  }
  HalfRosette h = half_of(ro);
  double G[2], Kh[3], DC[3];
  T6Jintegral_Sym(h.pts, h.disp, kE, kNu, 1.0, G, Kh, DC);
  EXPECT_EQ(Kh[0], 0.0);
  EXPECT_EQ(DC[0], 0.0);
}

// ---------------------------------------------------------------------------
// Fan of three-node triangles.

TEST(Jint2D, TriangleFan) {
  double coords[10][3];
  double disps[3][18][3];
  const double K[3] = {100.0, 0.0, 0.0};
  const Field f = williams(K);
  const double rad = 0.5;
  coords[0][0] = kTip[0];
  coords[0][1] = kTip[1];
  coords[0][2] = kTip[2];
  for (int m = 0; m < 3; ++m)
    for (int i = 0; i < 18; ++i)
      for (int c = 0; c < 3; ++c) disps[m][i][c] = kNaN;  // 10-17 unread
  for (int i = 0; i < 10; ++i) {
    const double r = i == 0 ? 0.0 : rad;
    const double th = i == 0 ? 0.0 : -M_PI + (i - 1) * M_PI / 4;
    if (i > 0) {
      coords[i][0] = kTip[0] + r * std::cos(th);
      coords[i][1] = kTip[1] + r * std::sin(th);
      coords[i][2] = kTip[2];
    }
    // Set 0: the Williams field; set 1: the same field with opposite sign;
    // set 2: a uniform strain, which has no J.
    double u[3];
    f(r, th, u);
    const double x = coords[i][0], y = coords[i][1];
    const double d[3][2] = {{u[0], u[1]},
                            {-u[0], -u[1]},
                            {1e-3 * x + 2e-4 * y, -3e-4 * x + 5e-4 * y}};
    for (int m = 0; m < 3; ++m) {
      disps[m][i][0] = d[m][0];
      disps[m][i][1] = d[m][1];
      disps[m][i][2] = 0.0;
    }
  }
  double G[3], Ko[3];
  T3Jintegral(coords, disps, kE, kNu, G, Ko);
  // Eight linear triangles resolve the singular field only coarsely.
  EXPECT_NEAR(Ko[0], 100.0, 15.0);
  EXPECT_DOUBLE_EQ(G[1], G[0]);
  EXPECT_DOUBLE_EQ(Ko[1], Ko[0]);  // always positive
  EXPECT_NEAR(G[2], 0.0, 1e-12 * kE * 1e-6);
  EXPECT_NEAR(Ko[0], std::sqrt(G[0] * kE / (1 - kNu * kNu)), 1e-9);
}

// ---------------------------------------------------------------------------
// Quadrilateral contours: an annulus about the tip, cut along the crack
// faces at theta = +-pi (the first and last node columns coincide in
// position only).

struct Annulus {
  static constexpr int kRings = 4, kSectors = 64;
  double r0 = 0.5, r1 = 1.0;
  double xy[kRings + 1][kSectors + 1][2];
  double uv[kRings + 1][kSectors + 1][2];
  double q[kRings + 1];

  explicit Annulus(const Field& f) {
    for (int k = 0; k <= kRings; ++k) {
      const double r = r0 + (r1 - r0) * k / kRings;
      q[k] = 1.0 - double(k) / kRings;
      for (int j = 0; j <= kSectors; ++j) {
        const double th = -M_PI + 2.0 * M_PI * j / kSectors;
        xy[k][j][0] = r * std::cos(th);
        xy[k][j][1] = r * std::sin(th);
        double u[3];
        f(r, th, u);
        uv[k][j][0] = u[0];
        uv[k][j][1] = u[1];
      }
    }
  }

  typedef double (*Contrib)(const double[4][2], const double[4][2],
                            const double[4], double, double);

  double sum(Contrib fn) const {
    double total = 0.0;
    for (int k = 0; k < kRings; ++k)
      for (int j = 0; j < kSectors; ++j) {
        const int nk[4] = {k, k + 1, k + 1, k}, nj[4] = {j, j, j + 1, j + 1};
        double c[4][2], d[4][2], w[4];
        for (int n = 0; n < 4; ++n) {
          for (int a = 0; a < 2; ++a) {
            c[n][a] = xy[nk[n]][nj[n]][a];
            d[n][a] = uv[nk[n]][nj[n]][a];
          }
          w[n] = q[nk[n]];
        }
        total += fn(c, d, w, kE, kNu);
      }
    return total;
  }
};

// Uniform sigma_xx = T in plane stress.
Field uniform_tension(double T) {
  return [T](double r, double th, double u[3]) {
    u[0] = T / kE * r * std::cos(th);
    u[1] = -kNu * T / kE * r * std::sin(th);
    u[2] = 0.0;
  };
}

Field sum_of(Field a, Field b) {
  return [a, b](double r, double th, double u[3]) {
    double v[3];
    a(r, th, u);
    b(r, th, v);
    for (int c = 0; c < 3; ++c) u[c] += v[c];
  };
}

TEST(Jint2D, TStressOfContourAroundTip) {
  struct Case {
    const char* what;
    double K[3];
    double T;
    double tol;  // relative
  } cases[] = {
      {"uniform tension", {0, 0, 0}, 50.0, 1e-4},
      {"uniform compression", {0, 0, 0}, -20.0, 1e-4},
      // The singular terms are filtered out up to the mesh's error.
      {"mixed-mode tip with tension", {100.0, 50.0, 0.0}, 50.0, 5e-3},
      {"opening tip with compression", {60.0, 0.0, 0.0}, -20.0, 5e-3},
  };
  for (const auto& c : cases) {
    const Annulus a(sum_of(williams_plane_stress(c.K), uniform_tension(c.T)));
    const double tol = c.tol * std::fabs(c.T);
    EXPECT_NEAR(kE * a.sum(TBettiQ4ElemContrib), c.T, tol) << c.what;
    EXPECT_NEAR(kE * (a.sum(TEshelbyQ4ElemContrib) - a.sum(JQ4ElemContrib)),
                c.T, tol)
        << c.what;
  }
  // A uniform field has no J.
  EXPECT_NEAR(Annulus(uniform_tension(50.0)).sum(JQ4ElemContrib), 0.0, 1e-12);
}

TEST(Jint2D, QuadContourJOfWilliamsField) {
  const double K[3] = {100.0, 50.0, 0.0};
  const Annulus a(williams_plane_stress(K));
  const double J = (K[0] * K[0] + K[1] * K[1]) / kE;
  EXPECT_NEAR(a.sum(JQ4ElemContrib), J, 0.01 * J);
  // The plane mode of the rosettes does not touch the quadrilaterals.
  PlaneMode mode(1);
  EXPECT_EQ(a.sum(JQ4ElemContrib),
            Annulus(williams_plane_stress(K)).sum(JQ4ElemContrib));
}

TEST(Jint2D, QuadContribsOfZeroDisplacements) {
  const Annulus a(zero_field());
  EXPECT_EQ(a.sum(JQ4ElemContrib), 0.0);
  EXPECT_EQ(a.sum(JQ4ElemContrib_GN), 0.0);
  EXPECT_EQ(a.sum(TBettiQ4ElemContrib), 0.0);
  EXPECT_EQ(a.sum(TBettiQ4ElemContrib_GN), 0.0);
  // Only the point-force field is left, alike in both forms.
  EXPECT_DOUBLE_EQ(a.sum(TEshelbyQ4ElemContrib),
                   a.sum(TEshelbyQ4ElemContrib_GN));
}

TEST(Jint2D, NonlinearFormsReduceToLinearForSmallDisplacements) {
  const double K[3] = {1e-3, 5e-4, 0.0};  // strains of order 1e-8
  const Annulus a(williams_plane_stress(K));
  const Annulus t(uniform_tension(1e-3));
  struct Case {
    const char* what;
    const Annulus* mesh;
    Annulus::Contrib lin, gn;
  } cases[] = {
      {"J", &a, JQ4ElemContrib, JQ4ElemContrib_GN},
      {"Betti", &t, TBettiQ4ElemContrib, TBettiQ4ElemContrib_GN},
      {"Eshelby", &t, TEshelbyQ4ElemContrib, TEshelbyQ4ElemContrib_GN},
  };
  for (const auto& c : cases) {
    const double lin = c.mesh->sum(c.lin), gn = c.mesh->sum(c.gn);
    EXPECT_NE(lin, 0.0) << c.what;
    EXPECT_NEAR(gn, lin, 1e-5 * std::fabs(lin)) << c.what;
  }
  // The T-stress of the nonlinear forms.
  EXPECT_NEAR(kE * t.sum(TBettiQ4ElemContrib_GN), 1e-3, 1e-7);
  EXPECT_NEAR(kE * (t.sum(TEshelbyQ4ElemContrib_GN) - t.sum(JQ4ElemContrib_GN)),
              1e-3, 1e-7);
}

TEST(Jint2D, NonlinearFormsAtLargeStrain) {
  // One unit square with q = 1 - x - y (q,x = q,y = -1) and a homogeneous
  // deformation, where the integrand is -W q,x + u,x (N11 q,x + N12 q,y) +
  // v,x (N21 q,x + N22 q,y) with N the transpose of F S.
  const double Ep = kE / (1 - kNu * kNu), c2 = kNu * Ep;
  const double mu = kE / (2 * (1 + kNu)), g = 0.05, h = 2 * g;
  // u = g x, v = h x: E11 = g + (g^2 + h^2)/2, gamma = h.
  const double E11 = g + (g * g + h * h) / 2;
  const double S11 = Ep * E11, S22 = c2 * E11, S12 = mu * h;
  const double c[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const double q[4] = {1, 0, -1, 0};
  struct Case {
    const char* what;
    double d[4][2];  // nodal displacements
    double linear, nonlinear;
  } cases[] = {
      // u = g x: E11 = g + g^2/2, S11 = Ep E11, N11 = (1 + g) S11,
      // N12 = 0.
      {"stretch",
       {{0, 0}, {g, 0}, {g, 0}, {0, 0}},
       0.5 * Ep * g * g - Ep * g * g,
       0.5 * Ep * (g + g * g / 2) * (g + g * g / 2) -
           g * (1 + g) * Ep * (g + g * g / 2)},
      // v = g x: E11 = g^2/2, gamma = g, S11 = Ep g^2/2, S22 = c2 g^2/2,
      // S12 = mu g; N21 = S12, N22 = g S12 + S22.
      {"shear",
       {{0, 0}, {0, g}, {0, g}, {0, 0}},
       0.5 * mu * g * g - g * mu * g,
       0.5 * (Ep * g * g * g * g / 4 + mu * g * g) -
           g * (mu * g + g * mu * g + c2 * g * g / 2)},
      // N11 = (1 + g) S11, N12 = h S11 + S12, N21 = (1 + g) S12,
      // N22 = h S12 + S22.
      {"stretch and shear",
       {{0, 0}, {g, h}, {g, h}, {0, 0}},
       0.5 * (Ep * g * g + mu * h * h) - g * (Ep * g + mu * h) -
           h * (mu * h + c2 * g),
       0.5 * (S11 * E11 + S12 * h) - g * ((1 + g) * S11 + h * S11 + S12) -
           h * ((1 + g) * S12 + h * S12 + S22)},
  };
  for (const auto& k : cases) {
    EXPECT_NEAR(JQ4ElemContrib(c, k.d, q, kE, kNu), k.linear, 1e-9 * Ep)
        << k.what;
    EXPECT_NEAR(JQ4ElemContrib_GN(c, k.d, q, kE, kNu), k.nonlinear, 1e-9 * Ep)
        << k.what;
  }
}

// ---------------------------------------------------------------------------
// Elements.

struct Elem {
  const char* name;
  int nodes;
  std::vector<std::array<double, 2>> node_rs;
  void (*shape)(double, double, double*, double*, double*);
};

std::vector<Elem> elems() {
  return {
      {"Q4", 4, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, Q4Shape},
      {"T6",
       6,
       {{1, 0}, {0.5, 0.5}, {0, 1}, {0, 0.5}, {0, 0}, {0.5, 0}},
       T6Shape},
      {"T3", 3, {{1, 0}, {0, 1}, {0, 0}}, T3Shape},
  };
}

TEST(Jint2D, ShapeFunctionsInterpolateNodesAndDifferentiate) {
  for (const auto& e : elems()) {
    double N[6], dr[6], ds[6];
    for (int j = 0; j < e.nodes; ++j) {
      e.shape(e.node_rs[j][0], e.node_rs[j][1], N, dr, ds);
      for (int i = 0; i < e.nodes; ++i)
        EXPECT_NEAR(N[i], i == j ? 1.0 : 0.0, 1e-14) << e.name << i << j;
    }
    const double r = 0.21, s = 0.33, h = 1e-6;
    double Np[6], Nm[6], x1[6], x2[6];
    e.shape(r, s, N, dr, ds);
    double sum = 0.0, sr = 0.0, ss = 0.0;
    for (int i = 0; i < e.nodes; ++i) {
      sum += N[i];
      sr += dr[i];
      ss += ds[i];
    }
    EXPECT_NEAR(sum, 1.0, 1e-14) << e.name;
    EXPECT_NEAR(sr, 0.0, 1e-14) << e.name;
    EXPECT_NEAR(ss, 0.0, 1e-14) << e.name;
    e.shape(r + h, s, Np, x1, x2);
    e.shape(r - h, s, Nm, x1, x2);
    for (int i = 0; i < e.nodes; ++i)
      EXPECT_NEAR(dr[i], (Np[i] - Nm[i]) / (2 * h), 1e-8) << e.name << i;
    e.shape(r, s + h, Np, x1, x2);
    e.shape(r, s - h, Nm, x1, x2);
    for (int i = 0; i < e.nodes; ++i)
      EXPECT_NEAR(ds[i], (Np[i] - Nm[i]) / (2 * h), 1e-8) << e.name << i;
  }
}

TEST(Jint2D, GaussRulesIntegrateTheirPolynomials) {
  double p4[4][2], w4[4], p3[3][2], w3[3];
  // 2 x 2 rule on [-1, 1]^2: r^2 s^2 -> 4/9.
  Q4GaussPoints(p4, w4);
  double a = 0.0;
  for (int g = 0; g < 4; ++g)
    a += w4[g] * p4[g][0] * p4[g][0] * p4[g][1] * p4[g][1];
  EXPECT_NEAR(a, 4.0 / 9.0, 1e-14);
  // Triangle rules over the reference triangle: area 1/2; r^2 -> 1/12,
  // r s -> 1/24 for the 4-point rule; r -> 1/6 for the 3-point rule.
  T6GaussPoints(p4, w4);
  double area = 0.0, rr = 0.0, rs = 0.0;
  for (int g = 0; g < 4; ++g) {
    area += w4[g];
    rr += w4[g] * p4[g][0] * p4[g][0];
    rs += w4[g] * p4[g][0] * p4[g][1];
  }
  EXPECT_NEAR(area, 0.5, 1e-14);
  EXPECT_NEAR(rr, 1.0 / 12.0, 1e-14);
  EXPECT_NEAR(rs, 1.0 / 24.0, 1e-14);
  T3GaussPoints(p3, w3);
  area = rr = 0.0;
  for (int g = 0; g < 3; ++g) {
    area += w3[g];
    rr += w3[g] * p3[g][0];
  }
  EXPECT_NEAR(area, 0.5, 1e-14);
  EXPECT_NEAR(rr, 1.0 / 6.0, 1e-14);
}

TEST(Jint2D, JacobianAndGlobalDerivativesOfAnAffineQuad) {
  // x = 2 + 3 r + s, y = -1 + 0.5 r + 2 s: det = 3 * 2 - 0.5 * 1 = 5.5.
  const double rs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  double c[4][2], f[4];
  for (int n = 0; n < 4; ++n) {
    c[n][0] = 2 + 3 * rs[n][0] + rs[n][1];
    c[n][1] = -1 + 0.5 * rs[n][0] + 2 * rs[n][1];
    f[n] = 7 * c[n][0] - 4 * c[n][1];  // linear in x, y
  }
  double N[4], dr[4], ds[4], jac[2][2], det, inv[2][2], dx[4], dy[4];
  Q4Shape(0.3, -0.6, N, dr, ds);
  Jacobian(4, dr, ds, c, jac, &det, inv);
  EXPECT_NEAR(det, 5.5, 1e-14);
  GlobalDeriv(4, dr, ds, inv, dx, dy);
  double fx = 0.0, fy = 0.0;
  for (int n = 0; n < 4; ++n) {
    fx += dx[n] * f[n];
    fy += dy[n] * f[n];
  }
  EXPECT_NEAR(fx, 7.0, 1e-13);
  EXPECT_NEAR(fy, -4.0, 1e-13);

  // A collapsed element: det 0, the inverse is left alone.
  const double flat[4][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  double keep[2][2] = {{9, 9}, {9, 9}};
  Jacobian(4, dr, ds, flat, jac, &det, keep);
  EXPECT_EQ(det, 0.0);
  EXPECT_EQ(keep[0][0], 9.0);
  EXPECT_EQ(keep[1][1], 9.0);
}

}  // namespace
