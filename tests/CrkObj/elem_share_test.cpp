/*
 * Checks what a single element adds to the interaction and J integrals around a crack front, on a
 * ring template with an isotropic material. Element gathers the input for one element, and the
 * tests then either drive the Gauss points by hand or call ElemContrib through share. One test
 * uses a constant weight q, for which the contribution must vanish. The other compares the left
 * and right weight profiles, which must agree in evaluation cases 1 and 2 and differ in case 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "CrkObj/MIntegral.h"
#include "materials.h"
#include "support/ring_template.h"

namespace {

constexpr double kE = 200000.0, kNu = 0.3;
constexpr double kK[3] = {1.0, 0.5, 0.3};

// One element of the first segment of the template, in the local frame, with
// the isotropic material and the segment's front and reference-surface nodes.
struct Element {
  // Number of nodes actually used; the arrays have room for 20, and entries beyond nn stay unset.
  int nn;
  double coords[20][3], disp[20][3];
  double C[6][6], S[6][6], Sp[6][6];
  FCOMPLEX mu[3] = {}, lamb[3] = {}, p[3][3] = {}, N_inv[3][3] = {};
  double fc[3][3], sc[8][3];

  Element(int elem, const double (*disp_all)[3], const kt::RingTemplate& t) {
    int conn[kRingElems][21];
    GenNodeConn(conn);
    // A connectivity row starts with its node count, and the node numbers follow from index 1.
    nn = conn[elem][0];
    for (int n = 0; n < nn; ++n) {
      std::memcpy(coords[n], t.coords[conn[elem][1 + n]], sizeof coords[n]);
      std::memcpy(disp[n], disp_all[conn[elem][1 + n]], sizeof disp[n]);
    }
    const crk_test::Ortho m = crk_test::isotropic(kE, kNu);
    const double none[3] = {0, 0, 0};
    double t3[3][3];
    // Zero angles are enough because an isotropic material has the same stiffness in every
    // orientation. S must be filled before the plane-strain compliance is derived from it.
    FindTransformationMatrix(none, t3);
    OrthotropicStiffnessMatrix(m.E, m.nu, m.G, t3, C);
    OrthotropicComplianceMatrix(m.E, m.nu, m.G, t3, S);
    ComputePlaneStrainCompliance(S, Sp);
    const int fnodes[3] = {0, 72, 53};
    const int snodes[2][8] = {{26, 0, 72, 98, 25, 53, 97, 62},
                              {28, 26, 98, 100, 27, 62, 99, 63}};
    for (int n = 0; n < 3; ++n)
      std::memcpy(fc[n], t.coords[fnodes[n]], sizeof fc[n]);
    // Elements from 16 on take the second row of surface nodes, so element 3 uses the first row
    // and element 20 the second.
    for (int n = 0; n < 8; ++n)
      std::memcpy(sc[n], t.coords[snodes[elem >= 16][n]], sizeof sc[n]);
  }

  void share(int etype, int tip_only, int eval_case, double m[3],
             double* j) const {
    ElemContrib(etype, nn, coords, fc, sc, disp, C, S, Sp, 0, mu, lamb, p,
                N_inv, tip_only, eval_case, m, j);
  }
};

TEST(ElemShare, UniformStrainWithEqualWeightsGivesNothing) {
  kt::RingTemplate t;
  kt::ring_template(2.0, 1.0, 2.0, &t);
  double disp[kRingNodes][3];
  for (int n = 0; n < kRingNodes; ++n) {
    const double* x = t.coords[n];
    // Displacements linear in the coordinates give the same strain throughout the element.
    disp[n][0] = 1e-3 * x[0] + 2e-4 * x[1];
    disp[n][1] = -3e-4 * x[1] + 1e-4 * x[2];
    disp[n][2] = 5e-4 * x[2] - 2e-4 * x[0];
  }
  for (int elem : {3, 20}) {
    Element e(elem, disp, t);
    double aux[3][20][3];
    AuxiliaryNodalDisp(e.nn, e.coords, e.fc, e.sc, 0, e.S, e.Sp, e.mu, e.p,
                       e.N_inv, aux[0], aux[1], aux[2]);
    const double(*const aux_disp[3])[3] = {aux[0], aux[1], aux[2]};
    double q[20];
    for (double& v : q) v = 0.7;
    double m[3] = {0, 0, 0};
    for (int g = 0; g < kBrickGaussPts; ++g) {
      RingGaussPoint gp;
      // The first two coordinates are squeezed from (-1, 1) into (0.05, 0.45), so they stay
      // positive and add up to less than 1.
      gp.eval(e.nn, e.coords, e.disp, aux_disp, q, 0.2 * BrickGaussPoints[g][0] + 0.25,
              0.2 * BrickGaussPoints[g][1] + 0.25, BrickGaussPoints[g][2], 1.0);
      for (double d : gp.q_deriv) EXPECT_NEAR(d, 0.0, 1e-12);
      double fe_stress[6];
      FemStress(gp.fe_grad, e.C, fe_stress);
      // These stresses are arbitrary but not zero: a term that was not multiplied by the gradient
      // of q would show up in m, which sums over the Gauss points.
      const double stress[6] = {1, 2, 3, 4, 5, 6};
      const double* const aux_stress[3] = {stress, stress, stress};
      gp.add_interaction(fe_stress, aux_stress, 3, m);
    }
    for (double v : m) EXPECT_NEAR(v, 0.0, 1e-12) << elem;
  }
}

TEST(ElemShare, EndCasesIgnoreTheWeightAlongTheFront) {
  // A field that does not vary along the front: left and right profiles
  // differ only in how q runs along z, which cases 1 and 2 leave out.
  kt::RingTemplate t;
  kt::ring_template(2.0, 1.0, 2.0, &t);
  double disp[kRingNodes][3];
  kt::ring_williams(t, kE, kNu, kK, disp);
  struct Case {
    int elem, tip_only;
  } cases[] = {{2, 1}, {5, 0}, {21, 0}};
  for (const Case& c : cases) {
    Element e(c.elem, disp, t);
    double ml[3], mr[3], jl, jr;
    for (int eval_case : {1, 2}) {
      e.share(-1, c.tip_only, eval_case, ml, &jl);
      e.share(1, c.tip_only, eval_case, mr, &jr);
      // The small constant added to the relative tolerance keeps it above zero for a mode whose
      // value is close to zero.
      for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(ml[a], mr[a], 1e-9 * (std::fabs(ml[a]) + 1e-12))
            << c.elem << " case " << eval_case << " mode " << a;
      EXPECT_NEAR(jl, jr, 1e-9 * std::fabs(jl) + 1e-18);
    }
    e.share(-1, c.tip_only, 0, ml, &jl);
    e.share(1, c.tip_only, 0, mr, &jr);
    double diff = 0;
    for (int a = 0; a < 3; ++a) diff = std::fmax(diff, std::fabs(ml[a] - mr[a]));
    // Case 0 includes the weight along the front, so at least one mode must differ by more than a
    // thousandth of the largest. Without this, the agreement above could come from profiles that
    // are simply equal.
    EXPECT_GT(diff, 1e-3 * crk_test::max_abs(ml, 3)) << c.elem;
  }
}

}  // namespace
