/*
 * Feeds the M-integral routines a ring mesh around a straight crack front whose nodal
 * displacements come from a known near-tip field, so that the factors they return can be compared
 * with the ones put in. Fixture owns the mesh and the field, the run helpers pass both to
 * MIntegral or its pressure variant, and a Result collects what comes back. The tests change one
 * ingredient at a time, such as the axes, an added uniform stress, the material or the case
 * number, and state how the results must respond. Several of them put IsoMIntegral, which takes
 * only E and nu, through the same data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "CrkObj/IsoMIntegral.h"
#include "CrkObj/MIntegral.h"
#include "Utl/utl_echo.h"
#include "materials.h"
#include "support/ring_template.h"
#include "support/williams_field.h"

namespace {

constexpr double kE = 200000.0, kNu = 0.3;
// All three factors are nonzero because expect_factors divides by them, and they differ so that
// swapped modes would show up.
constexpr double kK[3] = {1.0, 0.5, 0.3};
// Equal toughness in every direction leaves the kink angle to the stress field alone.
constexpr double kEqualKc[6] = {1, 1, 1, 1, 1, 1};
constexpr double kNoAngles[3] = {0, 0, 0};

// Holds nothing but doubles, so there is no padding and two results can be compared byte by byte.
struct Result {
  double K[3], J, orig[3], xv[3], yv[3], zv[3], angle;
};

using Nodes = double[kRingNodes][3];

// A straight front along z: corner planes 2 apart, rings at radii 1 and 2,
// displacements of the isotropic Williams field of K.
struct Fixture {
  kt::RingTemplate t;
  Nodes coords;
  Nodes disp;
  explicit Fixture(const double K[3] = kK) {
    kt::ring_template(2.0, 1.0, 2.0, &t);
    // Works on a copy of the coordinates, so a test can move nodes while t keeps the undisturbed
    // template.
    std::memcpy(coords, t.coords, sizeof coords);
    kt::ring_williams(t, kE, kNu, K, disp);
  }
  // Adds a uniform stress (xx, yy, zz, xy, yz, zx) of an isotropic material.
  void add_uniform_stress(const double sig[6]) {
    const double G = kE / (2 * (1 + kNu));
    double eps[3];
    // Hooke's law: subtracting sig[i] from the sum leaves the two other normal stresses, which
    // contribute through kNu.
    for (int i = 0; i < 3; ++i)
      eps[i] = (sig[i] - kNu * (sig[0] + sig[1] + sig[2] - sig[i])) / kE;
    for (int n = 0; n < kRingNodes; ++n) {
      const double* x = coords[n];
      // The whole engineering shear strain goes into the x displacement as a function of y. This
      // differs from the symmetric split only by a rigid rotation, which carries no strain.
      disp[n][0] += eps[0] * x[0] + sig[3] / G * x[1];
      disp[n][1] += eps[1] * x[1];
      disp[n][2] += eps[2] * x[2];
    }
  }
};

Result run_material(const crk_test::Ortho& m, const double angles[3],
                    int rings, int ecase, const Nodes coords, const Nodes disp,
                    const double Kc[6] = kEqualKc) {
  // Starts from zeros, so an output that the call does not write reads as 0 rather than as
  // garbage.
  Result r{};
  MIntegral(rings, ecase, m.E[0], m.E[1], m.E[2], m.nu[0], m.nu[1], m.nu[2],
            m.G[0], m.G[1], m.G[2], angles[0], angles[1], angles[2], Kc, coords,
            disp, r.K, &r.J, r.orig, r.xv, r.yv, r.zv, &r.angle);
  return r;
}

Result run(int rings, int ecase, const Nodes coords, const Nodes disp) {
  return run_material(crk_test::isotropic(kE, kNu), kNoAngles, rings, ecase,
                      coords, disp);
}

Result run_pressure(int rings, int ecase, const Nodes coords, const Nodes disp,
                    double pressure) {
  const crk_test::Ortho m = crk_test::isotropic(kE, kNu);
  Result r{};
  MIntegralWithConstPressure(rings, ecase, m.E[0], m.E[1], m.E[2], m.nu[0],
                             m.nu[1], m.nu[2], m.G[0], m.G[1], m.G[2], 0, 0, 0,
                             kEqualKc, coords, disp, pressure, r.K, &r.J,
                             r.orig, r.xv, r.yv, r.zv, &r.angle);
  return r;
}

// Plane-strain energy release rate for the given factors. For kK it is (0.91 * 1.25 + 1.3 * 0.09)
// / 200000, about 6.27e-6, which is why the J checks use relative or very small tolerances.
double j_of(const double K[3]) {
  return (1 - kNu * kNu) * (K[0] * K[0] + K[1] * K[1]) / kE +
         (1 + kNu) * K[2] * K[2] / kE;
}

// K within rel of want, mode ratios within 1 %.
void expect_factors(const double K[3], const double want[3], double scale_tol,
                    const std::string& what) {
  EXPECT_NEAR(K[0] / want[0], 1.0, scale_tol) << what;
  // Dividing by K[0] cancels an error common to all modes, so the mode mix is held to 1 % even
  // where scale_tol is looser. For kK the wanted ratios are 0.5 and 0.3.
  for (int k = 1; k < 3; ++k)
    EXPECT_NEAR((K[k] / K[0]) / (want[k] / want[0]), 1.0, 0.01)
        << what << " K" << k << "/K0";
}

TEST(MIntegral, RecoversWilliamsFactors) {
  Fixture f;
  // The center weight of the middle front node is linear in sqrt(r) where
  // the wedges meet the front (no quarter-point nodes in the middle plane),
  // which the wedge rule integrates only to a few percent; there the check is
  // on the mode mix and a looser scale.
  struct Case {
    int rings, ecase;
    // tol applies to MIntegral's K and J, iso_tol to IsoMIntegral; they differ only for two rings
    // with case 3.
    double tol, iso_tol;
  } cases[] = {{1, 0, 0.01, 0.01}, {1, 1, 0.01, 0.01}, {1, 2, 0.01, 0.01},
               {1, 3, 0.07, 0.07}, {2, 0, 0.01, 0.01}, {2, 1, 0.01, 0.01},
               {2, 2, 0.01, 0.01}, {2, 3, 0.01, 0.04}};
  for (const Case& c : cases) {
    std::string what = "rings " + std::to_string(c.rings) + " case " +
                       std::to_string(c.ecase);
    Result r = run(c.rings, c.ecase, f.coords, f.disp);
    expect_factors(r.K, kK, c.tol, what);
    EXPECT_NEAR(r.J / j_of(kK), 1.0, c.tol) << what;
    double Kiso[3];
    IsoMIntegral(c.rings, c.ecase, kE, kNu, f.coords, f.disp, Kiso);
    expect_factors(Kiso, kK, c.iso_tol, "iso " + what);
  }
}

// Moving mesh and displacements rigidly together must leave K, J and the kink angle unchanged,
// while the reported origin and axes follow the motion.
TEST(MIntegral, FrameFollowsTheTemplateInGlobalAxes) {
  Fixture local;
  Fixture global;
  // Local axes in global coordinates (columns), and a shift.
  const double a = 0.4, b = -0.7;
  const double Rz[3][3] = {{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}};
  const double Rx[3][3] = {{1, 0, 0}, {0, std::cos(b), -std::sin(b)}, {0, std::sin(b), std::cos(b)}};
  double R[3][3] = {};
  // R accumulates the product Rz * Rx and so has to start at zero. Its columns are the local x, y
  // and z axes in global coordinates, which is what xv, yv and zv are compared with below.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) R[i][j] += Rz[i][k] * Rx[k][j];
  const double shift[3] = {10.0, -3.0, 7.5};
  kt::ring_to_global(R, shift, global.coords, global.disp);
  for (int ecase : {0, 3}) {
    Result want = run(2, ecase, local.coords, local.disp);
    Result got = run(2, ecase, global.coords, global.disp);
    Result iso_want{}, iso_got{};
    IsoMIntegral(2, ecase, kE, kNu, local.coords, local.disp, iso_want.K);
    IsoMIntegral(2, ecase, kE, kNu, global.coords, global.disp, iso_got.K);
    // The front node expected as the origin: 53 for case 3, 72 for case 0.
    const int node = ecase == 3 ? 53 : 72;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(got.K[i], want.K[i], 1e-9) << ecase;
      EXPECT_NEAR(iso_got.K[i], iso_want.K[i], 1e-9) << ecase;
      EXPECT_NEAR(got.orig[i], global.coords[node][i], 1e-12);
      EXPECT_NEAR(got.xv[i], R[i][0], 1e-12);
      EXPECT_NEAR(got.yv[i], R[i][1], 1e-12);
      EXPECT_NEAR(got.zv[i], R[i][2], 1e-12);
    }
    // J is only about 6e-6 here, so a fixed tolerance of 1e-9 would be far looser than the one
    // used for K.
    EXPECT_NEAR(got.J, want.J, 1e-9 * want.J);
    EXPECT_NEAR(got.angle, want.angle, 1e-9);
  }
}

// A translation has no strain, so every combination of rings and case must return zero. The loop
// replaces the Williams field completely rather than adding to it.
TEST(MIntegral, RigidTranslationGivesZero) {
  Fixture f;
  for (int n = 0; n < kRingNodes; ++n) {
    f.disp[n][0] = 0.3;
    f.disp[n][1] = -1.2;
    f.disp[n][2] = 2.0;
  }
  for (int rings = 1; rings <= 2; ++rings)
    for (int ecase = 0; ecase <= 3; ++ecase) {
      Result r = run(rings, ecase, f.coords, f.disp);
      double Kiso[3];
      IsoMIntegral(rings, ecase, kE, kNu, f.coords, f.disp, Kiso);
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(r.K[k], 0.0, 1e-9) << rings << " " << ecase;
        EXPECT_NEAR(Kiso[k], 0.0, 1e-9) << rings << " " << ecase;
      }
      EXPECT_NEAR(r.J, 0.0, 1e-15);
    }
}

TEST(MIntegral, UniformTStressLeavesFactorsAlone) {
  Fixture plain;
  Fixture with_t;
  const double T[6] = {0.8, 0, 0, 0, 0, 0};  // near-tip stress at r = 1 is ~0.4
  // T acts parallel to the crack and puts no traction on its faces. With zero stress along the
  // front, the added field also contains a strain of -0.3 * 0.8 / kE = -1.2e-6 in z.
  with_t.add_uniform_stress(T);
  for (int rings = 1; rings <= 2; ++rings) {
    Result a = run(rings, 0, plain.coords, plain.disp);
    Result b = run(rings, 0, with_t.coords, with_t.disp);
    double ia[3], ib[3];
    IsoMIntegral(rings, 0, kE, kNu, plain.coords, plain.disp, ia);
    IsoMIntegral(rings, 0, kE, kNu, with_t.coords, with_t.disp, ib);
    for (int k = 0; k < 3; ++k) {
      // Compares with the run without T instead of with kK, so the discretisation error common to
      // both runs drops out.
      EXPECT_NEAR(b.K[k], a.K[k], 0.005 * kK[k]) << rings << " K" << k;
      EXPECT_NEAR(ib[k], ia[k], 0.005 * kK[k]) << rings << " iso K" << k;
    }
  }
}

TEST(MIntegral, ZeroPressureEqualsPlainIntegral) {
  Fixture f;
  for (int rings = 1; rings <= 2; ++rings)
    for (int ecase = 0; ecase <= 3; ++ecase) {
      Result a = run(rings, ecase, f.coords, f.disp);
      Result b = run_pressure(rings, ecase, f.coords, f.disp, 0.0);
      // Demands identical bits in every output, so even a last-digit difference or a zero of the
      // other sign fails.
      EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << rings << " " << ecase;
    }
}

TEST(MIntegral, CrackFacePressureTermsRecoverTheFactors) {
  // The Williams field plus a uniform in-plane stress -p (plane strain) is a
  // crack loaded by a pressure p on its faces with the same factors.
  const double p = 0.5;
  Fixture f;
  // The zz entry makes the added field plane strain: with p = 0.5 it is -0.3, and the strain in z
  // becomes (-0.3 + 0.3 * 1.0) / kE = 0.
  const double sig[6] = {-p, -p, -2 * kNu * p, 0, 0, 0};
  f.add_uniform_stress(sig);
  for (int rings = 1; rings <= 2; ++rings)
    for (int ecase : {0, 1, 2}) {
      Result with = run_pressure(rings, ecase, f.coords, f.disp, p);
      Result without = run(rings, ecase, f.coords, f.disp);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(with.K[k], kK[k], 0.01 * kK[k])
            << rings << " " << ecase << " K" << k;
      // Without the pressure term K_I must be visibly wrong, which shows that the load is large
      // enough for the check above to mean something.
      EXPECT_GT(std::fabs(without.K[0] - kK[0]), 0.05) << rings << " " << ecase;
    }
}

TEST(MIntegral, UnknownCaseSetsOnlyJ) {
  Fixture f;
  // Calls MIntegral directly because the run helpers zero their Result. The value 7 marks the
  // outputs that must stay untouched; orig and the axes are left unset and are not read.
  Result r;
  for (double& k : r.K) k = 7.0;
  r.J = 7.0;
  r.angle = 7.0;
  const crk_test::Ortho m = crk_test::isotropic(kE, kNu);
  MIntegral(2, 4, m.E[0], m.E[1], m.E[2], m.nu[0], m.nu[1], m.nu[2], m.G[0],
            m.G[1], m.G[2], 0, 0, 0, kEqualKc, f.coords, f.disp, r.K, &r.J,
            r.orig, r.xv, r.yv, r.zv, &r.angle);
  EXPECT_EQ(r.J, 0.0);
  for (double k : r.K) EXPECT_EQ(k, 7.0);
  EXPECT_EQ(r.angle, 7.0);

  // Unlike MIntegral, IsoMIntegral overwrites the factors with zeros, both for an unknown case and
  // for a ring count of 3.
  double Kiso[3] = {7, 7, 7};
  IsoMIntegral(2, 4, kE, kNu, f.coords, f.disp, Kiso);
  for (double k : Kiso) EXPECT_EQ(k, 0.0);
  IsoMIntegral(3, 0, kE, kNu, f.coords, f.disp, Kiso);
  for (double k : Kiso) EXPECT_EQ(k, 0.0);
}

TEST(MIntegral, MissingConstantGivesZeroResults) {
  Fixture f;
  crk_test::Ortho m = crk_test::isotropic(kE, kNu);
  // A zero modulus counts as a constant that was not given.
  m.E[1] = 0.0;
  Result r = run_material(m, kNoAngles, 2, 0, f.coords, f.disp);
  for (double k : r.K) EXPECT_EQ(k, 0.0);
  EXPECT_EQ(r.J, 0.0);
  EXPECT_EQ(r.angle, 0.0);
}

TEST(MIntegral, MissingConstantIsReportedByBothMaterialBuilders) {
  Fixture f;
  // The echo settings are globals shared with other tests in the process, so they are saved here
  // and put back at the end.
  const int keep_echo = print_echo;
  FILE* const keep_file = echo_file;
  echo_file = nullptr;
  const std::string msg =
      "'nu12', 'nu23', and 'nu13' must be defined for orthotropic properties\n";
  crk_test::Ortho m = crk_test::isotropic(kE, kNu);
  m.nu[2] = 0.0;
  // With echo on, the message is expected twice, once for each material builder; with echo off
  // nothing may be printed.
  for (int echo : {1, 0}) {
    print_echo = echo;
    testing::internal::CaptureStdout();
    run_material(m, kNoAngles, 1, 0, f.coords, f.disp);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), echo ? msg + msg : "")
        << "echo " << echo;
  }
  // Reached even after a mismatch, since a failed EXPECT_EQ does not leave the test function as an
  // ASSERT would.
  print_echo = keep_echo;
  echo_file = keep_file;
}

TEST(MIntegral, AnisotropicMaterialsRecoverTheirOwnFields) {
  Fixture f;
  const crk_test::Ortho mild = {
      {30000.0, 20000.0, 25000.0}, {0.3, 0.25, 0.28}, {9000.0, 8000.0, 8500.0}};
  const struct {
    const char* what;
    crk_test::Ortho m;
    double angles[3];
    int cls;
    double tol;
  } cases[] = {{"aligned", mild, {0, 0, 0}, 1, 0.01},
               {"turned about the front", mild, {30, 0, 0}, 1, 0.01},
               {"turned freely", mild, {20, 35, -15}, 2, 0.01},
               // Eight sectors resolve the sharper angular field of a strong
               // fibre material less well.
               {"fibre aligned", crk_test::fibre(), {0, 0, 0}, 1, 0.04}};
  for (const auto& c : cases) {
    // Supplies the exact near-tip displacements of this material, with the same constants and
    // angles that are passed to MIntegral below.
    crk_test::NearTip tip(c.m, c.angles);
    // The class decides which matrices build the field, so a wrong one would make the case test
    // another branch than its name says.
    ASSERT_EQ(tip.cls, c.cls) << c.what;
    kt::ring_field(
        f.t,
        [&](double r, double theta, double, double u[3]) {
          // Just inside the faces: the anisotropic matrices put theta = -pi
          // on the upper face.
          theta = std::fmax(-M_PI + 1e-9, std::fmin(M_PI - 1e-9, theta));
          double mtx[3][3];
          tip.disp(r, theta, mtx);
          // Each column of mtx is the displacement for a unit factor of one mode, so the field is
          // the sum weighted by kK.
          for (int i = 0; i < 3; ++i)
            u[i] = mtx[i][0] * kK[0] + mtx[i][1] * kK[1] + mtx[i][2] * kK[2];
        },
        f.disp);
    for (int rings = 1; rings <= 2; ++rings) {
      Result r = run_material(c.m, c.angles, rings, 0, f.coords, f.disp);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(r.K[k], kK[k], c.tol * kK[k])
            << c.what << " rings " << rings << " K" << k;
    }
  }
}

TEST(MIntegral, KinkSignAgreesForIsotropicAndNearlyIsotropicMaterials) {
  Fixture f;
  crk_test::Ortho near = crk_test::isotropic(kE, kNu);
  // A change of 0.1 % in one modulus is enough to leave class 0, so nearly the same problem goes
  // through the anisotropic branch.
  near.E[1] = 1.001 * kE;
  crk_test::NearTip tip(near, kNoAngles);
  ASSERT_EQ(tip.cls, 1);
  Result iso = run(2, 0, f.coords, f.disp);
  Result ortho = run_material(near, kNoAngles, 2, 0, f.coords, f.disp);
  // For K_II / K_I = 0.5 the maximum hoop stress lies near -40.2 degrees, so this bound fixes the
  // sign with room to spare.
  EXPECT_LT(iso.angle, -30.0);
  EXPECT_NEAR(ortho.angle, iso.angle, 0.5);
}

TEST(IsoMIntegral, FrameIsNormalisedWhenRaySixIsNotNormal) {
  // Turn the second-ring node of ray 6 in the middle corner plane toward the
  // growth direction; its displacement follows the field there.
  Fixture f;
  const double th = M_PI / 2 - 0.35;
  f.coords[112][0] = 2.0 * std::cos(th);
  f.coords[112][1] = 2.0 * std::sin(th);
  // The displacement has to be evaluated again at the new angle, about 70 degrees, or the node
  // would carry the value of its old position.
  kt::williams_displacement(kE, kNu, kK, 2.0, th, f.disp[112]);
  double K[3];
  IsoMIntegral(2, 0, kE, kNu, f.coords, f.disp, K);
  // The moved node distorts its elements a little; an unnormalised frame
  // would scale the local y and z by sin 70 degrees and K_I by about 5 %.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(K[k], kK[k], 0.02 * kK[k]) << k;
}

TEST(MIntegral, AuxiliaryFieldsPutFaceNodesOnTheirElementsSide) {
  Fixture f;
  int conn[kRingElems][21];
  GenNodeConn(conn);
  double S[6][6], Sp[6][6];
  crk_test::compliance(crk_test::isotropic(kE, kNu), S);
  ComputePlaneStrainCompliance(S, Sp);
  // NearTip also leaves these at zero for a class 0 material.
  const FCOMPLEX mu[3] = {}, p[3][3] = {}, N_inv[3][3] = {};
  const double fc[3][3] = {{0, 0, 0}, {0, 0, 2}, {0, 0, 1}};
  // Points on the plane ahead of the front, y = 0, between z = 0 and 2; x = 0.25 is the quarter
  // point between the front and radius 1.
  const double sc[8][3] = {{1, 0, 0},    {0, 0, 0}, {0, 0, 2},    {1, 0, 2},
                           {0.25, 0, 0}, {0, 0, 1}, {0.25, 0, 2}, {1, 0, 1}};
  // Element 0 lies on the lower face (ray 0), element 7 on the upper (ray 8);
  // wedge node 1 is their first-ring node on the face in plane 72.
  struct Side {
    int elem, face_node;
    double sign;
  } sides[] = {{0, 1, -1.0}, {7, 2, 1.0}};
  for (const Side& s : sides) {
    double ec[15][3];
    // The node numbers of an element start at index 1 of its conn row, hence the offset.
    for (int n = 0; n < 15; ++n)
      std::memcpy(ec[n], f.coords[conn[s.elem][1 + n]], sizeof ec[n]);
    double a[15][3], b[15][3], c[15][3], ia[15][3], ib[15][3], ic[15][3];
    AuxiliaryNodalDisp(15, ec, fc, sc, 0, S, Sp, mu, p, N_inv, a, b, c);
    iso_mint::AuxiliaryNodalDisp(15, ec, S, ia, ib, ic);
    // Opening of the unit mode I field at r = 1 on either face.
    const double open = 2 * (1 - kNu) * std::sqrt(1.0 / (2 * M_PI)) * S[3][3];
    // Both faces share the same coordinates, so only the element can tell the sides apart. The
    // expected size is 1.4 * 0.3989 * 1.3e-5, about 7.26e-6, negative on the lower face.
    EXPECT_NEAR(a[s.face_node][1], s.sign * open, 1e-4 * open) << s.elem;
    EXPECT_NEAR(ia[s.face_node][1], a[s.face_node][1], 1e-4 * open) << s.elem;
  }
}

}  // namespace
