// Shell-crack factors: crack closure from tip forces and openings built for
// known energy release rates, the T-stress by displacement correlation,
// the Betti and Eshelby contour integrals and the mode separation on the
// exact Westergaard field of a centre crack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Ait/Ait.h"
#include "Ait/ait_cond.h"
#include "CrkObj/crk_shell.h"
#include "Err/err.h"
#include "Gas/gas.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_state.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msg.h"
#include "support/ait_models.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"
#include "Utl/utl_echo.h"
#include "support/shell_cracks.h"

namespace {

constexpr double kPi = 3.141592653589793;

template <typename F>
std::string printed(F f) {
  print_echo = 1;
  echo_file = nullptr;
  testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// The tip system of a crack along direction phi in z = 0 at the end whose
// growth direction is phi (end 1) or phi + pi (end 0).
void basis_at(double phi, int end, float b[9]) {
  const double s = end == 0 ? -1.0 : 1.0;
  const float e1[3] = {float(s * std::cos(phi)), float(s * std::sin(phi)), 0};
  const float e2[3] = {-e1[1], e1[0], 0};  // e3 x e1
  const float v[9] = {e1[0], e1[1], 0, e2[0], e2[1], 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) b[i] = v[i];
}

// A global vector from tip-system components.
void global_of(const float b[9], const double loc[6], float out[6]) {
  for (int h = 0; h < 2; ++h)
    for (int d = 0; d < 3; ++d)
      out[3 * h + d] = float(loc[3 * h] * b[d] + loc[3 * h + 1] * b[3 + d] + loc[3 * h + 2] * b[6 + d]);
}

struct Closure {
  float F[6], U1[6], U2[6];
};

// Forces and side displacements for the rates G (>= 0) with the local
// openings (side 2 - side 1) of signs sgn; side 1 stays in place.
Closure closure_for(const double G[4], const int sgn[6], const float b[9], double da, double h) {
  // W0 = G1, W1 = G0 * 3/4, W5 = G0 / 4, W3 = G2, W2 = G3 / 2, W4 = G3 / 2.
  const double W[6] = {G[1], 0.75 * G[0], 0.5 * G[3], G[2], 0.5 * G[3], 0.25 * G[0]};
  double f[6], du[6];
  for (int i = 0; i < 6; ++i) {
    const double open = 1e-3 * (i + 1);
    du[i] = sgn[i] * open;
    f[i] = W[i] * 2.0 * da * h / du[i];
  }
  Closure c{};
  const double zero[6] = {0, 0, 0, 0, 0, 0};
  global_of(b, f, c.F);
  global_of(b, zero, c.U1);
  global_of(b, du, c.U2);
  return c;
}

TEST(ShellCrkClosure, FactorsFromKnownRates) {
  const double E = 1.0e7, nu = 0.3, h = 0.1, da = 0.05;
  const double G[4] = {4.0e-3, 1.0e-3, 2.0e-3, 3.0e-3};
  const double bend = 3.0 * E * (3.0 + nu) / (kPi * (1.0 + nu));
  const double want[4] = {std::sqrt(E * G[0]), std::sqrt(E * G[1]), std::sqrt(bend * G[2]),
                          std::sqrt(bend * G[3])};
  // A straight crack, side 1 above it: the opening (side 2 - side 1) is
  // across the crack against e2 at end 1 and along it at end 0 (e2 turns
  // with e1). K_I is positive at both ends, at any plate angle; the bending
  // factors take the opposite sign of their side differences.
  struct Case {
    const char* name;
    int end;
    int sgn[6];        // signs of the local openings
    int sign_out[4];   // expected signs of K_I, K_II, k1, k2
  } cases[] = {
      {"end 1 opening", 1, {-1, -1, -1, -1, -1, -1}, {1, 1, -1, -1}},
      {"end 0 opening", 0, {1, 1, 1, 1, 1, 1}, {1, 1, -1, -1}},
      {"end 1 closing", 1, {1, 1, 1, 1, 1, 1}, {-1, -1, 1, 1}},
      {"end 0 mixed", 0, {-1, 1, -1, 1, -1, 1}, {1, -1, -1, 1}},
  };
  for (const Case& c : cases)
    for (double phi : {0.0, kPi / 4, 2.0}) {
      SCOPED_TRACE(testing::Message() << c.name << " phi " << phi);
      float b[9];
      basis_at(phi, c.end, b);
      const Closure in = closure_for(G, c.sgn, b, da, h);
      float K[4] = {};
      const std::string out = printed([&] {
        ShellCrkClosure(in.F, in.U1, in.U2, b, da, h, E, nu, c.end, 0, K);
      });
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(K[i], c.sign_out[i] * want[i], 1e-3 * want[i]) << i;
      EXPECT_EQ(out.find("negative"), std::string::npos) << out;
      EXPECT_NE(out.find("The G[i] :\t[0]: 0.004000\n"), std::string::npos) << out;
    }
}

TEST(ShellCrkClosure, NegativeRateTakenByMagnitude) {
  float b[9];
  basis_at(0.0, 1, b);
  // The tip force pulls the wrong way: G0 < 0.
  const double G[4] = {1.0e-3, 0, 0, 0};
  const int sgn[6] = {1, -1, 1, 1, 1, -1};
  Closure in = closure_for(G, sgn, b, 0.05, 0.1);
  for (float& f : in.F) f = -f;
  float K[4];
  const std::string out = printed([&] { ShellCrkClosure(in.F, in.U1, in.U2, b, 0.05, 0.1, 1e7, 0.3, 1, 0, K); });
  EXPECT_NE(out.find("KfromG(): G[0] = -0.001000 is negative!\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\tConverting to positive to allow sqrt computation."), std::string::npos);
  EXPECT_NEAR(std::fabs(K[0]), std::sqrt(1e7 * 1e-3), 1e-2);
}

// ---------------------------------------------------------------------------
// T-stress

TEST(ShellCrkTStress, DisplacementCorrelationOfUniformStress) {
  const double E = 2.0e5, nu = 0.3, T = 120.0;
  const double par[4] = {T, 0, E, nu};
  for (double phi : {0.0, kPi / 4}) {
    SCOPED_TRACE(phi);
    float b[9];
    basis_at(phi, 1, b);
    const float c[3] = {1.0f, 2.0f, 0.0f};
    // Points a (x -0.3) and b (x -0.1) on each face.
    const double pos[4][2] = {{-0.3, 1e-4}, {-0.3, -1e-4}, {-0.1, 1e-4}, {-0.1, -1e-4}};
    ShellDispCorrData r[4];
    for (int i = 0; i < 4; ++i) {
      double uv[2];
      kt::uniform_sxx_field(pos[i][0], pos[i][1], par, uv);
      for (int d = 0; d < 3; ++d) {
        r[i].coord[d] = float(c[d] + pos[i][0] * b[d] + pos[i][1] * b[3 + d]);
        r[i].disp[d] = float(uv[0] * b[d] + uv[1] * b[3 + d]);
      }
    }
    for (int gn : {0, 1}) {
      double got = 0;
      const std::string out = printed([&] { EXPECT_EQ(ShellCrkTdsp(c, b, E, r, gn, &got), 1); });
      // The nonlinear strain adds (du/dx)^2 / 2 = (T/E)^2 / 2.
      const double want = gn ? T + E * 0.5 * (T / E) * (T / E) : T;
      EXPECT_NEAR(got, want, 1e-6 * T) << gn;
      EXPECT_NE(out.find(gn ? "T-Stress (Displacement Correlation, Geometric Nonlinear) "
                            : "T-Stress (Displacement Correlation) "),
                std::string::npos);
    }
  }
}

TEST(ShellCrkTStress, EqualCrackParallelPositionsRefused) {
  float b[9];
  basis_at(0.0, 1, b);
  const float c[3] = {0, 0, 0};
  ShellDispCorrData r[4] = {};
  r[0].coord[0] = r[2].coord[0] = -0.2f;
  r[1].coord[0] = -0.2f;
  r[3].coord[0] = -0.1f;
  r[0].coord[1] = 0.001f;  // distinct points at the same e1 position
  double T = 77.0;
  const std::string out = printed([&] { EXPECT_EQ(ShellCrkTdsp(c, b, 1e5, r, 0, &T), 0); });
  EXPECT_NE(out.find("zero length distance encoutered in T-Stress computation"), std::string::npos);
  EXPECT_NE(out.find("ComputeTdsp: return FALSE "), std::string::npos);
  EXPECT_EQ(T, 77.0);
}

struct Westergaard {
  double a = 1.0, s = 100.0, E = 2.0e5, nu = 0.3;
};

TEST(ShellCrkContour, WestergaardCentreCrack) {
  const Westergaard w;
  for (double phi : {0.0, kPi / 4}) {
    float b[9];
    basis_at(phi, 1, b);
    const float c[3] = {0.5f, -0.25f, 0.0f};
    struct Case {
      const char* name;
      double uniaxial;
      double T;
    } cases[] = {{"stress normal to the crack", 1.0, -w.s}, {"equal biaxial", 0.0, 0.0}};
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << k.name << " phi " << phi);
      const double par[5] = {w.a, w.s, w.E, w.nu, k.uniaxial};
      kt::Contour ct;
      kt::shell_contour(&ct, c, b, 0.04, 0.2, 4, 64, kt::westergaard_field, par);
      ShellPFResult res;
      printed([&] { ShellCrkTPF(0, &ct.data, c, b, w.E, w.nu, 0, &res); });
      ASSERT_EQ(res.separated, 1);
      const double K = w.s * std::sqrt(kPi * w.a);
      EXPECT_NEAR(res.J, K * K / w.E, 0.02 * K * K / w.E);
      EXPECT_NEAR(res.KI, K, 0.01 * K);
      EXPECT_NEAR(res.KII, 0.0, 0.01 * K);
      EXPECT_NEAR(res.T, k.T, 0.02 * w.s);
      EXPECT_NEAR(ShellCrkTBetti(&ct.data, c, b, w.E, w.nu, 0), k.T, 0.02 * w.s);
    }
  }
}

TEST(ShellCrkContour, UniformStressGivesItsT) {
  const double par[4] = {50.0, 0, 1.0e5, 0.25};
  float b[9];
  basis_at(1.0, 0, b);
  const float c[3] = {2, 3, 0};
  kt::Contour ct;
  kt::shell_contour(&ct, c, b, 0.1, 0.5, 4, 64, kt::uniform_sxx_field, par);
  ShellPFResult res;
  printed([&] { ShellCrkTPF(0, &ct.data, c, b, par[2], par[3], 0, &res); });
  EXPECT_NEAR(res.T, 50.0, 0.05);
  EXPECT_NEAR(ShellCrkTBetti(&ct.data, c, b, par[2], par[3], 0), 50.0, 0.05);
}

TEST(ShellCrkContour, OddElementCountGivesNoFactors) {
  const Westergaard w;
  const double par[5] = {w.a, w.s, w.E, w.nu, 1.0};
  float b[9];
  basis_at(0.0, 1, b);
  const float c[3] = {0, 0, 0};
  kt::Contour ct;
  kt::shell_contour(&ct, c, b, 0.04, 0.2, 4, 64, kt::westergaard_field, par);
  ct.data.num_elems -= 1;
  ShellPFResult res;
  const std::string out = printed([&] { EXPECT_EQ(ShellCrkTPF(0, &ct.data, c, b, w.E, w.nu, 0, &res), 1); });
  EXPECT_EQ(res.separated, 0);
  EXPECT_NE(out.find("Selected element number is not an even number."), std::string::npos);
  EXPECT_NE(out.find("No ModeSeparation is performed."), std::string::npos);
  EXPECT_NE(out.find("J-integral "), std::string::npos);
  EXPECT_EQ(out.find("KI "), std::string::npos) << out;
}

TEST(ShellCrkContour, ModeSeparationOfAMirroredField) {
  // A symmetric plus an antisymmetric field: the parts come back apart.
  float b[9];
  basis_at(0.0, 1, b);
  const float c[3] = {0, 0, 0};
  const double par[1] = {0};
  kt::Contour ct;
  kt::shell_contour(&ct, c, b, 0.1, 0.3, 2, 8,
                    [](double x, double y, const double*, double uv[2]) {
                      // Symmetric: u even and v odd in y; antisymmetric:
                      // u odd and v even.
                      uv[0] = x * x + 3.0 * y;
                      uv[1] = 2.0 * y + x;
                    },
                    par);
  std::vector<ShellElContour> s(ct.el.size()), a(ct.el.size());
  ASSERT_EQ(ShellCrkModeSeparation(&ct.data, b, s.data(), a.data()), 1);
  for (size_t j = 0; j < ct.el.size(); ++j)
    for (int k = 0; k < 4; ++k) {
      const double x = ct.el[j].coord[k][0], y = ct.el[j].coord[k][1];
      EXPECT_NEAR(s[j].disp[k][0], x * x, 1e-5);
      EXPECT_NEAR(a[j].disp[k][0], 3.0 * y, 1e-5);
      EXPECT_NEAR(s[j].disp[k][1], 2.0 * y, 1e-5);
      EXPECT_NEAR(a[j].disp[k][1], x, 1e-5);
    }
  ct.el[3].num_nodes = 3;
  const std::string out = printed([&] { EXPECT_EQ(ShellCrkModeSeparation(&ct.data, b, s.data(), a.data()), 0); });
  EXPECT_NE(out.find("Selected element is not a quad."), std::string::npos);
}

}  // namespace

namespace {

using ShellCrkTipSelectors = kt::ShellCrkTest;

// The T-stress selectors on the plate's crack: the tip's own row takes the
// result; a vertex that is neither end is refused and nothing is written.
TEST_F(ShellCrkTipSelectors, TStressStoredForTheTipEndOnly) {
  const kt::ShellPlate s = kt::shell_plate(2.0e5f, 0.3f, 0.1f);
  const OdcObject crk = kt::shell_crack(s, 1, 2, 1);
  ASSERT_NE(crk, 0u);
  ShellCrkRec* r = crk_shell(crk);
  Vertex* tip = r->end_vt[1];
  float basis[9];
  ASSERT_EQ(OdcSendMsg(crk, "tipCoordSys", OdcPtrArg(tip), OdcPtrArg(basis)), 1);
  const float c[3] = {2, 1, 0};
  const double par[4] = {30.0, 0, 2.0e5, 0.3};
  kt::Contour ct;
  kt::shell_contour(&ct, c, basis, 0.05, 0.25, 4, 32, kt::uniform_sxx_field, par);
  ShellDispCorrData dc[4];
  const double pos[4][2] = {{-0.3, 1e-4}, {-0.3, -1e-4}, {-0.1, 1e-4}, {-0.1, -1e-4}};
  for (int i = 0; i < 4; ++i) {
    double uv[2];
    kt::uniform_sxx_field(pos[i][0], pos[i][1], par, uv);
    for (int d = 0; d < 3; ++d) {
      dc[i].coord[d] = float(c[d] + pos[i][0] * basis[d] + pos[i][1] * basis[3 + d]);
      dc[i].disp[d] = float(uv[0] * basis[d] + uv[1] * basis[3 + d]);
    }
  }
  struct Case {
    const char* sel;
    void* arg;
  } cases[] = {{"computeTdsp", dc}, {"computeTint_BR", &ct.data}, {"computeTint_PF", &ct.data}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sel);
    ShellCrkRec before = *r;
    testing::internal::CaptureStdout();
    EXPECT_EQ(OdcSendMsg(crk, k.sel, OdcPtrArg(s.p.point[0][0]), OdcPtrArg(k.arg)), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "");
    EXPECT_EQ(std::memcmp(before.frac_par, r->frac_par, sizeof r->frac_par), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(OdcSendMsg(crk, k.sel, OdcPtrArg(tip), OdcPtrArg(k.arg)), 1);
    testing::internal::GetCapturedStdout();
  }
  // Betti stored T last; the Eshelby integral stores the factors of J, here
  // of a field without a crack: none, and no NaN.
  EXPECT_NEAR(r->frac_par[1][SCP_T], 30.0f, 0.1f);
  EXPECT_EQ(r->frac_par[0][SCP_T], 0.0f);
  EXPECT_NEAR(r->frac_par[1][SCP_KI], 0.0f, 1.0f);
  EXPECT_NEAR(r->frac_par[1][SCP_KII], 0.0f, 1.0f);
  EXPECT_EQ(r->par_exists[1], 0);
}

}  // namespace

namespace {

using ShellCrkKmccModel = kt::AitTest;

// The crack closure selector on the analysis model of a crack from the
// plate's edge: the tip node's forces and the openings of the next node pair built for
// known energy release rates give K_I = sqrt(E G0), K_II = sqrt(E G1) and
// the bending factors of G2, G3 with the plate's own material and
// thickness, stored as the end's factors.
TEST_F(ShellCrkKmccModel, FactorsFromTheModelsResponses) {
  const double E = 1.0e7, nu = 0.3, h = 0.1;
  const kt::ShellPlate s = kt::shell_plate(float(E), float(nu), float(h));
  ASSERT_TRUE(s.ok);
  // From the plate's edge two elements in: the node pair behind the tip
  // is torn.
  const OdcObject crk = kt::shell_crack(s, 0, 2, 1);
  ASSERT_NE(crk, 0u);
  ShellCrkRec* r = crk_shell(crk);
  const int tip_end = r->is_tip[1] ? 1 : 0;
  ASSERT_EQ(r->is_tip[tip_end], 1);
  ASSERT_EQ(r->is_tip[1 - tip_end], 0);
  gbl_kalvcurr(SET_INTERP_ORDER, 0, 0);
  // A shell analysis: six displacements and six forces a node.
  int shell_type = 3, kept_type = 0;
  gbl_kalvcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&kept_type), 0);
  gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&shell_type), 0);
  struct KeepType {
    int type;
    ~KeepType() { gbl_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0); }
  } keep{kept_type};
  ASSERT_EQ(AitInitialize(aitSET), AIT_OK);
  ASSERT_EQ(AitGetLengthNodeFvals(), 12);
  const double G[4] = {4.0e-3, 1.0e-3, 2.0e-3, 3.0e-3};
  const double bend = 3.0 * E * (3.0 + nu) / (kPi * (1.0 + nu));
  const double want[4] = {std::sqrt(E * G[0]), std::sqrt(E * G[1]), std::sqrt(bend * G[2]),
                          std::sqrt(bend * G[3])};
  {
    const int end = tip_end;
    Vertex* g = r->end_vt[end];
    ASSERT_NE(g, nullptr);
    float b[9];
    ASSERT_EQ(OdcSendMsg(crk, "tipCoordSys", OdcPtrArg(g), OdcPtrArg(b)), 1);
    redPushModel();
    Vertex* t = ChildVt(4, g);
    ASSERT_NE(t, nullptr);
    red_setmodel(MSH_MODEL);
    const GeoPoint tc = kt::red_xyz(t);
    // The crack's mesh vertices nearest the tip behind it: one a side.
    double da = 1e30;
    for (Vertex* v : kt::red_level_vertices(4))
      if (v != t && sas_VtIsPartOfCrk(v)) {
        const GeoPoint p = kt::red_xyz(v);
        da = std::min(da, double(std::hypot(p.x - tc.x, p.y - tc.y, p.z - tc.z)));
      }
    ASSERT_LT(da, 1e29);
    // Openings of side 2 against e2, side 1 in place.
    const int sgn[6] = {-1, -1, -1, -1, -1, -1};
    const Closure in = closure_for(G, sgn, b, da, h);
    const int idx[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (Vertex* v : kt::red_level_vertices(4)) {
      if (!sas_VtIsPartOfCrk(v) || !v->a_ptr) continue;
      const GeoPoint p = kt::red_xyz(v);
      const double d = std::hypot(p.x - tc.x, p.y - tc.y, p.z - tc.z);
      float resp[12] = {};
      if (v == t) {
        for (int i = 0; i < 6; ++i) resp[6 + i] = in.F[i];
      } else if (std::fabs(d - da) < 1e-4 * da) {
        const float* u = sas_GetDSvt(v) == sMain ? in.U1 : in.U2;
        for (int i = 0; i < 6; ++i) resp[i] = u[i];
      } else {
        continue;
      }
      const int node = int(sas_msh_vertex(GET_NODE_NUM, sas_w(v->a_ptr)));
      ASSERT_EQ(AitDefineNodeResponse(node, 12, idx, resp), AIT_OK);
    }
    redPopModel();
    float K[4] = {};
    testing::internal::CaptureStdout();
    const int ok = int(OdcSendMsg(crk, "computeKMCC", OdcPtrArg(t), OdcPtrArg(K)));
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ok, 1) << out;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(std::fabs(K[i]), want[i], 1e-3 * want[i]) << i << out;
    char name[40];
    std::snprintf(name, sizeof name, "end-%d of crack", end);
    int shown = 0;
    for (const std::string& m : kt::ait_messages()) shown += m.find(name) != std::string::npos;
    EXPECT_EQ(shown, 1);
    float stored[4] = {};
    ASSERT_EQ(OdcSendMsg(crk, "getSif", end, OdcPtrArg(stored)), 1);
    EXPECT_EQ(stored[0], K[0]);
  }
}

}  // namespace
