// Stress intensity factors by displacement correlation: the conversion of
// a crack opening, and whole fronts whose finite-element openings are
// known in closed form (penny, through crack in the three modes, an
// orthotropic near-tip field), their repair and end handling.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CrkObj/CompMath.h"
#include "CrkObj/MIntegral.h"
#include "CrkObj/crk_sif.h"
#include "Red/red_geom.h"
#include "Dgb/dgb_crksif.h"
#include "crk_capture.h"
#include "crk_sif_testing.h"
#include "materials.h"

namespace {

using crk_sif_test::add_material;
using crk_sif_test::MatSpec;

constexpr double kPi = 3.14159265358979;

GeoPoint scaled(GeoPoint v, double s) {
  return GeoPoint{float(v.x * s), float(v.y * s), float(v.z * s)};
}
GeoPoint sum(GeoPoint a, GeoPoint b) { return GeoPoint{a.x + b.x, a.y + b.y, a.z + b.z}; }
GeoPoint unit_of(GeoPoint a) {
  return scaled(a, 1.0 / std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z));
}
GeoPoint cross(GeoPoint a, GeoPoint b) {
  return GeoPoint{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The displacement matrix at (r, pi) of a compliance given in the front
// frame (rows u, v, w; columns K_I, K_II, K_III).
struct FrontField {
  int cls = 0;
  double S[6][6] = {}, Sp[6][6] = {};
  FCOMPLEX mu[3] = {}, lamb[3] = {}, p[3][3] = {}, N_inv[3][3] = {};
  explicit FrontField(const double S_front[6][6]) {
    std::memcpy(S, S_front, sizeof S);
    ComputePlaneStrainCompliance(S, Sp);
    cls = DetermineSymmetryPlanes(S);
    if (cls == 1) {
      ComputeMusSymZ(Sp, mu);
    } else if (cls == 2) {
      ComputeMus(Sp, mu);
      ComputeLambdas(mu, Sp, lamb);
      ComputePMtx(mu, lamb, Sp, p);
      ComputeNInverse(mu, lamb, N_inv);
    }
  }
  // The opening (twice the displacement at theta = pi) for K at r.
  void opening(double r, const double K[3], double d[3]) const {
    double M[3][3];
    FCOMPLEX b[3];
    ComputeBs(mu, kPi, b);
    if (cls == 0) AssembleIsotropicDispMtx(r, kPi, S, M);
    else if (cls == 1) AssembleSymZDispMtx(r, b, mu, Sp, M);
    else AssembleGeneralDispMtx(r, b, p, N_inv, M);
    for (int i = 0; i < 3; ++i) d[i] = 2.0 * (M[i][0] * K[0] + M[i][1] * K[1] + M[i][2] * K[2]);
  }
};

// The compliance of a material (angles in degrees, about z, x, y) in the
// frame of basis B (rows e1, e2, e3 in global components).
void front_compliance(const crk_test::Ortho& m, const double angles[3], const double B[3][3],
                      double S[6][6]) {
  double t3[3][3], rel[3][3];
  FindTransformationMatrix(angles, t3);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) rel[i][k] = B[i][0] * t3[0][k] + B[i][1] * t3[1][k] + B[i][2] * t3[2][k];
  OrthotropicComplianceMatrix(m.E, m.nu, m.G, rel, S);
}

LocBasis basis_of(const double B[3][3]) {
  LocBasis b;
  b.e1 = GeoPoint{float(B[0][0]), float(B[0][1]), float(B[0][2])};
  b.e2 = GeoPoint{float(B[1][0]), float(B[1][1]), float(B[1][2])};
  b.e3 = GeoPoint{float(B[2][0]), float(B[2][1]), float(B[2][2])};
  return b;
}

// ---------------------------------------------------------------------------
// The conversion of one opening

TEST(CrkSifsFromOpening, IsotropicClosedForm) {
  const float E[3] = {200000, 0, 0}, nu[3] = {0.3f, 0, 0}, none[3] = {0, 0, 0};
  const double B[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const LocBasis b = basis_of(B);
  const double r = 0.01, K[3] = {30.0, -12.0, 5.0};
  const double f = 8.0 * (1.0 - 0.09) / 200000.0 * std::sqrt(r / (2.0 * kPi));
  // Mode III: the opening of a sqrt field is 8 (1 + nu) K / E sqrt(r / 2 pi).
  const LocPoint d{float(f * K[1]), float(f * K[0]), float(8.0 * 1.3 / 200000.0 * std::sqrt(r / (2 * kPi)) * K[2])};
  float k[3] = {};
  ASSERT_EQ(Crk_SifsFromOpening(CRK_MAT_ISO, E, nu, none, none, &b, &d, float(r), k), 1);
  EXPECT_NEAR(k[0], K[0], 1e-3);
  EXPECT_NEAR(k[1], K[1], 1e-3);
  EXPECT_NEAR(k[2], K[2], 1e-3);
  // Nothing behind the front, or no modulus: no factors.
  EXPECT_EQ(Crk_SifsFromOpening(CRK_MAT_ISO, E, nu, none, none, &b, &d, 0.0f, k), 0);
  EXPECT_EQ(Crk_SifsFromOpening(CRK_MAT_ISO, none, nu, none, none, &b, &d, float(r), k), 0);
  EXPECT_EQ(Crk_SifsFromOpening(CRK_MAT_ORTHO, none, nu, none, none, &b, &d, float(r), k), 0);
}

TEST(CrkSifsFromOpening, OrthotropicFieldsGiveBackTheirFactors) {
  // Front bases turned 30 degrees about the crack normal y.
  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  const double turned[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
  const double plain[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  struct Case {
    const char* what;
    crk_test::Ortho m;
    double angles[3];
    const double (*B)[3];
    int cls;  // of the compliance in the front basis
  };
  const Case cases[] = {
      {"isotropic constants as orthotropic", crk_test::isotropic(200000, 0.3), {0, 0, 0}, turned, 0},
      {"fibre along the front axes", crk_test::fibre(), {0, 0, 0}, plain, 1},
      // The material's axes are the global ones (its own compliance keeps
      // the planes of symmetry) but the front is 30 degrees off them.
      {"fibre 30 degrees off the front", crk_test::fibre(), {0, 0, 0}, turned, 2},
      {"fibre turned freely", crk_test::fibre(), {20, 35, -15}, turned, 2},
  };
  const double K[3] = {25.0, -8.0, 6.0};
  for (const Case& k : cases) {
    double S[6][6];
    front_compliance(k.m, k.angles, k.B, S);
    const FrontField field(S);
    ASSERT_EQ(field.cls, k.cls) << k.what;
    const double r = 0.02;
    double d[3];
    field.opening(r, K, d);
    const LocPoint open{float(d[0]), float(d[1]), float(d[2])};
    const float E[3] = {float(k.m.E[0]), float(k.m.E[1]), float(k.m.E[2])};
    const float nu[3] = {float(k.m.nu[0]), float(k.m.nu[1]), float(k.m.nu[2])};
    const float G[3] = {float(k.m.G[0]), float(k.m.G[1]), float(k.m.G[2])};
    const float ang[3] = {float(k.angles[0]), float(k.angles[1]), float(k.angles[2])};
    const LocBasis b = basis_of(k.B);
    float out[3] = {};
    ASSERT_EQ(Crk_SifsFromOpening(CRK_MAT_ORTHO, E, nu, G, ang, &b, &open, float(r), out), 1)
        << k.what;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], K[i], 2e-3 * std::fabs(K[0])) << k.what << i;
  }
  // Isotropic constants through the orthotropic path agree with the closed
  // form.
  const LocBasis b = basis_of(turned);
  const LocPoint open{1e-5f, 3e-5f, -2e-5f};
  const float E[3] = {200000, 200000, 200000}, nu[3] = {0.3f, 0.3f, 0.3f};
  const float G[3] = {76923.08f, 76923.08f, 76923.08f}, none[3] = {0, 0, 0};
  float iso[3], ortho[3];
  ASSERT_EQ(Crk_SifsFromOpening(CRK_MAT_ISO, E, nu, none, none, &b, &open, 0.01f, iso), 1);
  ASSERT_EQ(Crk_SifsFromOpening(CRK_MAT_ORTHO, E, nu, G, none, &b, &open, 0.01f, ortho), 1);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(ortho[i], iso[i], 1e-4 * std::fabs(iso[1])) << i;
}

// ---------------------------------------------------------------------------
// Whole fronts

class CrkSifFront : public crk_sif_test::CrkSifProgram {
 protected:
  static constexpr float kE = 200000.0f, kNu = 0.3f;
  void iso_material() {
    MatSpec s;
    s.E[0] = kE, s.nu[0] = kNu;
    crk_sif_test::set_all_regions(add_material("iso", s));
  }
  static DgbCrkOpt options(int pt_opt, int n_sdv, int end_option = 0) {
    DgbCrkOpt o{};
    o.pt_opt = pt_opt;
    o.n_sdv = n_sdv;
    o.end_sifs_option = end_option;
    return o;
  }
  // Factors with these options through getSifsAuto.
  static int compute(OdcObject crack, const DgbCrkOpt& o) {
    DgbCrkOpt copy = o;
    return int(OdcSendMsg(crack, "getSifsAuto", OdcPtrArg(crk_sif_test::front_edge(crack)),
                          OdcPtrArg(&copy)));
  }
};

// The largest relative deviation of K_I from want, and of |K_II|, |K_III|
// over K_I.
struct Spread {
  double ki = 0, kii = 0, kiii = 0;
};
Spread spread(const SifResp& r, double want, int from, int to) {
  Spread s;
  for (int i = from; i <= to; ++i) {
    if (Crk_IsFailedSif(r.ki[i])) continue;
    s.ki = std::fmax(s.ki, std::fabs(r.ki[i] - want) / want);
    s.kii = std::fmax(s.kii, std::fabs(r.kii[i]) / std::fabs(r.ki[i]));
    s.kiii = std::fmax(s.kiii, std::fabs(r.kiii[i]) / std::fabs(r.ki[i]));
  }
  return s;
}

// The penny: all three placements within 3 % of 2 sigma sqrt(a / pi),
// closer on the finer copy.
TEST_F(CrkSifFront, PennyUnderTensionAtEveryPlacement) {
  const double sigma = 100.0;
  double coarse_err[3] = {};
  const int sizes[2][2] = {{48, 20}, {56, 24}};
  for (int copy = 0; copy < 2; ++copy) {
    const kt::CrkBlockCrack c = kt::crk_penny_fan_block(sizes[copy][0], 0.2f, sizes[copy][1]);
    ASSERT_TRUE(c.ok);
    iso_material();
    const GeoPoint n = kt::crk_main_normal(c);
    ASSERT_GT(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 0.5f);
    const double a = c.radius;
    ASSERT_GT(kt::crk_fe_openings(c, [&](GeoPoint p) {
                const double rho = std::sqrt((p.y - c.centre.y) * (p.y - c.centre.y) +
                                             (p.z - c.centre.z) * (p.z - c.centre.z));
                return scaled(n, kt::crk_penny_opening(sigma, kE, kNu, a, rho));
              }),
              0);
    OdcSendMsg(c.crack, "setMeshCdPoints");
    const double want = 2.0 * sigma * std::sqrt(a / kPi);
    ThreeDCrkRec* rc = crk_sif_test::rec(c.crack);
    const SifResp& r = rc->sif_resp[0];
    int mesh_points = 0;
    for (int placement = 0; placement < 3; ++placement) {
      if (placement < 2) {
        std::string echo;
        {
          crk_test::EchoCapture capture;
          ASSERT_EQ(compute(c.crack, options(placement, 24)), 1) << placement;
          echo = capture.text();
        }
        // The placement asked for, no fallback.
        EXPECT_EQ(echo, "") << placement;
        mesh_points = r.n_sdv + 1;
      } else {
        ASSERT_EQ(OdcSendMsg(c.crack, "fillSifsAtNodes", 0, OdcPtrArg(crk_sif_test::front_edge(c.crack)), 0), 1);
        // One point per mesh edge, one per node: a closed front repeats its
        // start node.
        EXPECT_EQ(r.n_sdv, mesh_points);
      }
      // Mesh nodes are sampled as they are (the repair is ComputeSifs'):
      // a few may fail, the rest must hold.
      int failed = 0;
      for (int i = 0; i <= r.n_sdv; ++i) failed += Crk_IsFailedSif(r.ki[i]);
      EXPECT_LE(failed, placement == 2 ? r.n_sdv / 10 : 0) << placement;
      const Spread s = spread(r, want, 0, r.n_sdv);
      EXPECT_LT(s.ki, 0.03) << "copy " << copy << " placement " << placement;
      EXPECT_LT(s.kii, 0.01) << "copy " << copy << " placement " << placement;
      EXPECT_LT(s.kiii, 0.01) << "copy " << copy << " placement " << placement;
      if (copy == 0) coarse_err[placement] = s.ki;
      else EXPECT_LT(s.ki, coarse_err[placement]) << "placement " << placement;
      EXPECT_EQ(r.sif_avail, CrkTrue);
    }
    kt::crk_fe_openings_done();
    kt::crk_program_clear();
    kt::crk_program_init();
  }
}

// The penny's factors at the midpoints of its mesh edges, then new points
// an even 0.02 out: the closed front's points become its mesh nodes, from
// the tip round to the tip again, each moved by 0.02 (no point of the list
// reached the tip, which the closed front's new points, fit and growth
// start and end at).
TEST_F(CrkSifFront, MeshPointsOfAClosedFrontGetNewPointsFromItsTip) {
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(24, 0.2f, 6);
  ASSERT_TRUE(c.ok);
  iso_material();
  const GeoPoint n = kt::crk_main_normal(c);
  ASSERT_GT(kt::crk_fe_openings(c, [&](GeoPoint p) {
              const double rho = std::sqrt((p.y - c.centre.y) * (p.y - c.centre.y) +
                                           (p.z - c.centre.z) * (p.z - c.centre.z));
              return scaled(n, kt::crk_penny_opening(100.0, kE, kNu, c.radius, rho));
            }),
            0);
  OdcSendMsg(c.crack, "setMeshCdPoints");
  ASSERT_EQ(compute(c.crack, options(1, 24)), 1);
  const SifResp& r = crk_sif_test::rec(c.crack)->sif_resp[0];
  const int m = r.n_sdv + 1;  // one point per mesh edge
  ASSERT_EQ(m, 24);
  std::vector<float> inc(size_t(m), 0.02f);
  Edge* edge = crk_sif_test::front_edge(c.crack);
  int planar = 0;  // the direction of maximum hoop stress
  float params[3] = {0.02f, 1.0f, 0.0f};
  ASSERT_EQ(OdcSendMsg(c.crack, "getExtDirAuto", OdcPtrArg(edge), OdcPtrArg(&planar),
                       OdcPtrArg(params)),
            1);
  ASSERT_EQ(OdcSendMsg(c.crack, "setExtFrtPts", OdcPtrArg(edge), OdcPtrArg(inc.data())), 1);
  ASSERT_EQ(r.n_sdv, m);
  Vertex* tip = reinterpret_cast<Vertex*>(OdcSendMsg(c.crack, "getTipVertex", 0));
  ASSERT_NE(tip, nullptr);
  GeoPoint at{};
  red_vertex_xyz(tip, &at);
  auto radius = [&](const GeoPoint& p) {
    return std::hypot(p.y - c.centre.y, p.z - c.centre.z);
  };
  for (const GeoPoint& p : {r.pt_list[0], r.pt_list[m]}) {
    EXPECT_NEAR(p.x, at.x, 1e-5);
    EXPECT_NEAR(p.y, at.y, 1e-5);
    EXPECT_NEAR(p.z, at.z, 1e-5);
  }
  for (int i = 0; i <= m; ++i) {
    EXPECT_NEAR(radius(r.pt_list[i]), c.radius, 1e-4) << i;
    EXPECT_NEAR(radius(r.new_pts[i]), c.radius + 0.02, 2e-4) << i;
    EXPECT_NEAR(r.ki[i], r.ki[0], 0.05 * r.ki[0]) << i;
  }
}

// The through crack: face x = 0.5, y <= 0.5, front y = 0.5 along z. Its
// openings are those of a crack of half-length a = 0.5 centred at y = 0,
// held on a grid fine near the front, over z0 <= z <= z1.
class CrkSifThrough : public CrkSifFront {
 protected:
  static constexpr double kA = 0.5;
  kt::CrkBlockCrack c;
  GeoPoint e1{0, 1, 0}, e2{}, e3{};
  void SetUp() override {
    CrkSifFront::SetUp();
    c = kt::crk_through_block();
    ASSERT_TRUE(c.ok);
    e2 = kt::crk_main_normal(c);
    ASSERT_NEAR(std::fabs(e2.x), 1.0f, 1e-5f);
    e3 = cross(e1, e2);
    crk_sif_test::rec(c.crack)->tolerance = 0.01f;
  }
  // Results held where keep_z accepts a cell's z (everywhere without it).
  void hold(const kt::CrkJump& jump, bool (*keep_z)(float z) = nullptr) {
    std::vector<float> s, t;
    for (int i = 0; i < 9; ++i) s.push_back(0.05f * i);
    for (int i = 0; i <= 100; ++i) s.push_back(0.45f + 0.0005f * i);
    for (int i = 0; i <= 100; ++i) t.push_back(0.01f * i);
    std::function<bool(GeoPoint)> keep;
    if (keep_z) keep = [keep_z](GeoPoint p) { return keep_z(p.z); };
    ASSERT_GT(kt::crk_fe_grid_openings(GeoPoint{0.5f, 0, 0}, GeoPoint{0, 1, 0}, GeoPoint{0, 0, 1},
                                       s, t, jump, keep),
              0);
  }
  // Mode I opening with K_I = scale(z) sigma sqrt(pi a).
  kt::CrkJump opening(double sigma, double (*scale)(double z) = nullptr) {
    return [this, sigma, scale](GeoPoint p) {
      const double f = scale ? scale(p.z) : 1.0;
      return scaled(e2, f * kt::crk_griffith_jump_in_plane(sigma, kE, kNu, kA, p.y));
    };
  }
  const SifResp& front() { return crk_sif_test::rec(c.crack)->sif_resp[0]; }
};

TEST_F(CrkSifThrough, OpeningSlidingAndTearingGiveTauSqrtPiA) {
  iso_material();
  const double tau = 80.0, want = tau * std::sqrt(kPi * kA);
  struct Case {
    const char* what;
    int mode;  // 0 opening, 1 sliding, 2 tearing
  };
  for (const Case& k : {Case{"opening", 0}, Case{"sliding", 1}, Case{"tearing", 2}}) {
    hold([&](GeoPoint p) {
      if (k.mode == 0) return scaled(e2, kt::crk_griffith_jump_in_plane(tau, kE, kNu, kA, p.y));
      if (k.mode == 1) return scaled(e1, kt::crk_griffith_jump_in_plane(tau, kE, kNu, kA, p.y));
      return scaled(e3, kt::crk_griffith_jump_tearing(tau, kE, kNu, kA, p.y));
    });
    ASSERT_EQ(compute(c.crack, options(0, 12)), 1) << k.what;
    const SifResp& r = front();
    ASSERT_EQ(r.n_sdv, 12);
    for (int i = 1; i < r.n_sdv; ++i) {
      const float got[3] = {r.ki[i], r.kii[i], r.kiii[i]};
      for (int m = 0; m < 3; ++m) {
        if (m == k.mode) EXPECT_NEAR(got[m], want, 0.015 * want) << k.what << " point " << i;
        else EXPECT_NEAR(got[m], 0.0, 0.01 * want) << k.what << " point " << i << " mode " << m;
      }
      // The correlation point lies behind the front.
      EXPECT_LT(r.cd_points[i].y, 0.5f);
      EXPECT_NEAR(r.loc_triad[i].e1.y, 1.0f, 1e-5f);
    }
  }
}

double linear_in_z(double z) { return 1.0 + z; }

TEST_F(CrkSifThrough, RunOfFailedPointsTakesTheNeighbourMeans) {
  iso_material();
  // No results for 0.3 < z < 0.7: the points there fail and are repaired.
  hold(opening(50.0, linear_in_z), [](float z) { return z < 0.3f || z > 0.7f; });
  ASSERT_EQ(compute(c.crack, options(0, 10)), 1);
  const SifResp& r = front();
  ASSERT_EQ(r.n_sdv, 10);
  const double k0 = 50.0 * std::sqrt(kPi * kA);
  std::vector<int> run;
  for (int i = 0; i <= r.n_sdv; ++i) {
    const float z = r.pt_list[i].z;
    if (z > 0.31f && z < 0.69f) {
      run.push_back(i);
      EXPECT_EQ(r.cd_dist[i], 0.0f) << i;  // marked failed
    } else if (i > 0 && i < r.n_sdv) {
      EXPECT_NEAR(r.ki[i], k0 * (1.0 + z), 0.015 * k0) << i;
    }
  }
  ASSERT_EQ(run.size(), 3u);
  // Walking the run in point order: each takes the mean of the value
  // before it (already repaired) and the good value after the run.
  const int step = run[1] - run[0];
  const float after = r.ki[run.back() + step];
  float before = r.ki[run.front() - step];
  for (int i : run) {
    const float want = (before + after) / 2.0f;
    EXPECT_FLOAT_EQ(r.ki[i], want) << i;
    EXPECT_NE(r.kii[i], CRK_FAILED_SIF);
    before = r.ki[i];
  }
}

TEST_F(CrkSifThrough, SecondPassOnlyWhenMoreThanHalfFailed) {
  iso_material();
  // 25 points at z = i / 24. Results up to z 0.52: 13 good, 12 failed (not
  // more than half): one pass, sampling by the chain distance 1.1 t.
  struct Case {
    bool (*keep)(float z);
    float dist;
  };
  const Case cases[] = {{[](float z) { return z < 0.52f; }, 0.011f},
                        {[](float z) { return z < 0.47f; }, 0.005f}};
  for (const Case& k : cases) {
    hold(opening(50.0), k.keep);
    ASSERT_EQ(compute(c.crack, options(0, 24)), 1);
    const SifResp& r = front();
    ASSERT_EQ(r.n_sdv, 24);
    int good = 0;
    for (int i = 0; i <= r.n_sdv; ++i)
      if (r.cd_dist[i] > 0.0f) {
        ++good;
        EXPECT_NEAR(r.cd_dist[i], k.dist, 1e-4f) << i;
      }
    EXPECT_EQ(good, k.dist > 0.01f ? 13 : 12);
    kt::crk_fe_openings_done();
  }
}

TEST_F(CrkSifThrough, EndOptions) {
  iso_material();
  hold(opening(50.0, linear_in_z));
  struct Case {
    int option;
    const char* out;   // standard output
    const char* echo;  // console echo
  };
  const Case cases[] = {{1, "Use neighbor SIFs at ends of crack front\n", ""},
                        {2, "Extrapolate SIFs at ends of crack front\n", ""},
                        {0, "", "Retain computed SIFs at ends of crack front\n"}};
  for (const Case& k : cases) {
    std::string echo, out;
    {
      crk_test::EchoCapture capture;
      testing::internal::CaptureStdout();
      ASSERT_EQ(compute(c.crack, options(0, 6, k.option)), 1);
      out = testing::internal::GetCapturedStdout();
      echo = capture.text();
    }
    // Only the line of the option asked for (standard output also carries
    // the point queries' complaints).
    for (const Case& other : cases) {
      if (*other.out) {
        EXPECT_EQ(out.find(other.out) != std::string::npos, other.option == k.option) << k.option;
      }
    }
    EXPECT_EQ(echo, k.echo) << k.option;
    const SifResp& r = front();
    const int n = r.n_sdv;
    ASSERT_EQ(n, 6);
    if (k.option == 1) {
      EXPECT_EQ(r.ki[0], r.ki[1]);
      EXPECT_EQ(r.ki[n], r.ki[n - 1]);
      EXPECT_EQ(r.kiii[0], r.kiii[1]);
    } else if (k.option == 2) {
      // A field linear along the front extrapolates onto itself.
      const double k0 = 50.0 * std::sqrt(kPi * kA);
      EXPECT_NEAR(r.ki[0], k0 * (1.0 + r.pt_list[0].z), 0.02 * k0);
      EXPECT_NEAR(r.ki[n], k0 * (1.0 + r.pt_list[n].z), 0.02 * k0);
      const float s = (r.csi[2] - r.csi[0]) / (r.csi[2] - r.csi[1]);
      EXPECT_NEAR(r.ki[0], r.ki[2] - s * (r.ki[2] - r.ki[1]), 1e-3f);
    }
  }
}

TEST_F(CrkSifThrough, AverageIsEchoedAndShownAndTheStepSaved) {
  iso_material();
  hold(opening(50.0));
  DgbCrkOpt o = options(0, 4);
  o.avg_Ks = 1;
  o.save_sifs = 1;
  const int shown = DgbMessageCount();
  std::string echo;
  {
    crk_test::EchoCapture capture;
    ASSERT_EQ(compute(c.crack, o), 1);
    echo = capture.text();
  }
  const SifResp& r = front();
  double m[3] = {};
  for (int i = 0; i <= r.n_sdv; ++i) m[0] += r.ki[i], m[1] += r.kii[i], m[2] += r.kiii[i];
  char line[160];
  std::snprintf(line, sizeof line, "K_I=%f  K_II=%f  K_III=%f", m[0] / 5, m[1] / 5, m[2] / 5);
  EXPECT_NE(echo.find(std::string(line) + "\n"), std::string::npos) << echo;
  EXPECT_EQ(DgbMessageCount(), shown + 1);
  EXPECT_EQ(std::string(DgbMessageLastText()),
            std::string("Average Stress Intensity Factor Along Crack Front:\n \n") + line);
  EXPECT_EQ(crk_sif_test::rec(c.crack)->fatig_step_num, 2);
}

// The penny in a fibre material whose axes are turned 30 degrees about the
// crack normal: each crack-face element of the fan carries the exact
// near-tip opening of that material for the basis of its sector (e1 along
// the sector's midline, r the distance from the sector's chord), so the
// factors at the chords' midpoints come back exactly.
TEST_F(CrkSifFront, OrthotropicFieldThirtyDegreesOffTheMaterialAxes) {
  const int n_sectors = 24;
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(n_sectors, 0.2f, 10);
  ASSERT_TRUE(c.ok);
  const crk_test::Ortho m = crk_test::fibre();
  gasCoordSys cs{};
  gas_DefaultCS(&cs);
  cs.cs_handle->rot[1] = 30.0f;
  int cs_num = -1;
  gas_AddCS(&cs, &cs_num);
  MatSpec s;
  s.type = 2;
  for (int i = 0; i < 3; ++i) s.E[i] = float(m.E[i]), s.nu[i] = float(m.nu[i]), s.G[i] = float(m.G[i]);
  s.cs_num = cs_num;
  crk_sif_test::set_all_regions(add_material("fibre", s));
  const GeoPoint e2 = kt::crk_main_normal(c);
  const double angles[3] = {0, 30, 0};
  const double K[3] = {40.0, 15.0, -10.0};
  // The front's chords, from its vertex list.
  std::vector<GeoPoint> fv;
  {
    lstHandle vl = crk_sif_test::rec(c.crack)->fronts[0].vlst;
    for (lstPos q = lstFIRST(vl); q != lstEND(vl); q = lstNEXT(vl, q)) {
      lstPtr x = nullptr;
      lstRETRIEVE(vl, q, &x);
      GeoPoint v{};
      red_vertex_xyz(*static_cast<Vertex**>(x), &v);
      fv.push_back(v);
    }
  }
  ASSERT_GE(fv.size(), 3u);
  ASSERT_GT(kt::crk_fe_openings(c, [&](GeoPoint p, const std::vector<GeoPoint>& corners) {
              // The chord nearest the element gives its basis: e1 the
              // chord's in-plane normal pointing outward, r the distance
              // from the chord's line.
              GeoPoint mid{0, 0, 0};
              for (const GeoPoint& q : corners) mid = sum(mid, scaled(q, 1.0 / corners.size()));
              std::size_t k = 0;
              double best = 1e30;
              for (std::size_t i = 0; i < fv.size(); ++i) {
                const GeoPoint cm = scaled(sum(fv[i], fv[(i + 1) % fv.size()]), 0.5);
                const double d2 = std::pow(cm.y - mid.y, 2) + std::pow(cm.z - mid.z, 2);
                if (d2 < best) best = d2, k = i;
              }
              const GeoPoint q0 = fv[k], q1 = fv[(k + 1) % fv.size()];
              const GeoPoint t = unit_of(GeoPoint{0, q1.y - q0.y, q1.z - q0.z});
              GeoPoint u{0, -t.z, t.y};
              if (u.y * (q0.y - c.centre.y) + u.z * (q0.z - c.centre.z) < 0) u = scaled(u, -1.0);
              const double chord = (q0.y - c.centre.y) * u.y + (q0.z - c.centre.z) * u.z;
              const double r = chord - ((p.y - c.centre.y) * u.y + (p.z - c.centre.z) * u.z);
              if (r <= 1e-9) return GeoPoint{0, 0, 0};
              const GeoPoint e3 = cross(u, e2);
              const double B[3][3] = {{u.x, u.y, u.z}, {e2.x, e2.y, e2.z}, {e3.x, e3.y, e3.z}};
              double S[6][6];
              front_compliance(m, angles, B, S);
              const FrontField field(S);
              double d[3];
              field.opening(r, K, d);
              return sum(sum(scaled(u, d[0]), scaled(e2, d[1])), scaled(e3, d[2]));
            }),
            0);
  OdcSendMsg(c.crack, "setMeshCdPoints");
  std::string echo;
  {
    crk_test::EchoCapture capture;
    ASSERT_EQ(compute(c.crack, options(1, 12)), 1);
    echo = capture.text();
  }
  EXPECT_EQ(echo, "");  // mesh points, no fallback
  const SifResp& r = crk_sif_test::rec(c.crack)->sif_resp[0];
  // Somewhere along the front the material couples the modes.
  {
    const LocBasis& b = r.loc_triad[3];
    const double B[3][3] = {{b.e1.x, b.e1.y, b.e1.z}, {b.e2.x, b.e2.y, b.e2.z}, {b.e3.x, b.e3.y, b.e3.z}};
    double S[6][6];
    front_compliance(m, angles, B, S);
    EXPECT_EQ(FrontField(S).cls, 2);
  }
  for (int i = 0; i <= r.n_sdv; ++i) {
    EXPECT_NEAR(r.ki[i], K[0], 0.01 * K[0]) << i;
    EXPECT_NEAR(r.kii[i], K[1], 0.01 * K[0]) << i;
    EXPECT_NEAR(r.kiii[i], K[2], 0.01 * K[0]) << i;
  }
}

TEST_F(CrkSifFront, ClosedFrontKeepsItsEndsAndMeshPlacementNeedsTheCaches) {
  const kt::CrkBlockCrack c = kt::crk_penny_fan_block(12, 0.2f, 4);
  ASSERT_TRUE(c.ok);
  iso_material();
  const GeoPoint n = kt::crk_main_normal(c);
  ASSERT_GT(kt::crk_fe_openings(c, [&](GeoPoint p) {
              const double rho = std::hypot(p.y - c.centre.y, p.z - c.centre.z);
              return scaled(n, kt::crk_penny_opening(100.0, kE, kNu, c.radius, rho));
            }),
            0);
  std::string echo, out;
  {
    crk_test::EchoCapture capture;
    testing::internal::CaptureStdout();
    // Mesh points asked for, caches empty: geometry points instead.
    ASSERT_EQ(compute(c.crack, options(1, 12, 1)), 1);
    out = testing::internal::GetCapturedStdout();
    echo = capture.text();
  }
  EXPECT_EQ(out, "");
  EXPECT_EQ(echo,
            "ThreeDCrk:ComputeSifs -> Invalid mesh nodes and edges.\n"
            "ThreeDCrk:ComputeSifs -> sif's computed at geometry points.\n");
}

TEST_F(CrkSifFront, FrontWithoutSubdivisionsIsRefused) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  crk_sif_test::rec(c.crack)->crk_options->n_sdv = 0;
  int count = -1;
  std::string echo;
  {
    crk_test::EchoCapture capture;
    EXPECT_EQ(OdcSendMsg(c.crack, "fillCrackFrontPoints", 0, OdcPtrArg(&count), 0, 0), 0);
    echo = capture.text();
  }
  EXPECT_EQ(echo, "ThreeDCrk:FillCrackFrontPoints -> number of subdivisions is 0\n");
}

TEST_F(CrkSifFront, FrontPointsAndBases) {
  const kt::CrkBlockCrack c = kt::crk_through_block();
  ASSERT_TRUE(c.ok);
  crk_sif_test::rec(c.crack)->crk_options->n_sdv = 4;
  int count = 0;
  int end_pos[2] = {-1, -1};
  ASSERT_EQ(OdcSendMsg(c.crack, "fillCrackFrontPoints", 0, OdcPtrArg(&count), OdcPtrArg(end_pos), 0), 1);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(end_pos[0], 0);
  EXPECT_EQ(end_pos[1], 4);
  const SifResp& r = crk_sif_test::rec(c.crack)->sif_resp[0];
  const GeoPoint n = kt::crk_main_normal(c);
  for (int i = 0; i < count; ++i) {
    EXPECT_NEAR(r.pt_list[i].x, 0.5f, 1e-6f);
    EXPECT_NEAR(r.pt_list[i].y, 0.5f, 1e-6f);
    const LocBasis& b = r.loc_triad[i];
    // e2 the face normal, e3 along the front, e1 = e2 x e3 in the plane.
    EXPECT_NEAR(b.e2.x, n.x, 1e-5f);
    EXPECT_NEAR(std::fabs(b.e3.z), 1.0f, 1e-5f);
    const GeoPoint e1 = cross(b.e2, b.e3);
    EXPECT_NEAR(b.e1.x, e1.x, 1e-5f);
    EXPECT_NEAR(b.e1.y, e1.y, 1e-5f);
    EXPECT_NEAR(std::fabs(b.e1.y), 1.0f, 1e-5f);
  }
}

}  // namespace
