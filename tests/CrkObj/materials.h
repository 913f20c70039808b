#pragma once
// Compliances and helpers shared by the kernel tests.
#include <cmath>
#include <cstring>

#include "CrkObj/CompMath.h"
#include "CrkObj/MIntegral.h"

namespace crk_test {

struct Ortho {
  double E[3];
  double nu[3];
  double G[3];
};

inline Ortho isotropic(double E, double nu) {
  double G = E / (2.0 * (1.0 + nu));
  return {{E, E, E}, {nu, nu, nu}, {G, G, G}};
}

// A strongly orthotropic material (fibre along material x).
inline Ortho fibre() {
  return {{150000.0, 10000.0, 12000.0}, {0.3, 0.4, 0.25}, {5000.0, 3500.0, 4500.0}};
}

// Global compliance of a material whose axes are turned by the angles
// (degrees about z, then x, then y).
inline void compliance(const Ortho& m, const double angles[3], double S[6][6]) {
  double t3[3][3];
  FindTransformationMatrix(angles, t3);
  OrthotropicComplianceMatrix(m.E, m.nu, m.G, t3, S);
}

inline void compliance(const Ortho& m, double S[6][6]) {
  const double none[3] = {0.0, 0.0, 0.0};
  compliance(m, none, S);
}

inline double max_abs(const double* v, int n) {
  double m = 0.0;
  for (int i = 0; i < n; ++i) m = std::fmax(m, std::fabs(v[i]));
  return m;
}

// The near-tip solution of one material in the crack-front frame, built the
// way the M-integral builds it: roots and matrices from the plane-strain
// compliance, the class from the 3D compliance.
struct NearTip {
  int cls = 0;
  double S[6][6] = {};   // 3D compliance in the front frame
  double Sp[6][6] = {};  // its plane-strain reduction
  FCOMPLEX mu[3] = {}, lamb[3] = {}, p[3][3] = {}, N_inv[3][3] = {};

  NearTip(const Ortho& m, const double angles[3]) {
    compliance(m, angles, S);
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

  void disp(double r, double theta, double mtx[3][3]) const {
    FCOMPLEX b[3];
    ComputeBs(mu, theta, b);
    if (cls == 0)
      AssembleIsotropicDispMtx(r, theta, S, mtx);
    else if (cls == 1)
      AssembleSymZDispMtx(r, b, mu, Sp, mtx);
    else
      AssembleGeneralDispMtx(r, b, p, N_inv, mtx);
  }

  void stress(double r, double theta, double mtx[5][3]) const {
    FCOMPLEX b[3];
    ComputeBs(mu, theta, b);
    if (cls == 0)
      AssembleIsotropicStressMtx(r, theta, mtx);
    else if (cls == 1)
      AssembleSymZStressMtx(r, b, mu, mtx);
    else
      AssembleGeneralStressMtx(r, b, mu, lamb, p, N_inv, mtx);
  }

  void mtok(double MtoK[3][3]) const {
    GetMToKMatrix(cls, S, Sp, mu, p, N_inv, MtoK);
  }
};

// One material of each class.
struct ClassCase {
  const char* what;
  Ortho m;
  double angles[3];
  int cls;
};
inline const ClassCase kClassCases[] = {
    {"isotropic", isotropic(200000.0, 0.3), {0, 0, 0}, 0},
    {"fibre turned about the front", fibre(), {30, 0, 0}, 1},
    {"fibre turned freely", fibre(), {20, 35, -15}, 2},
};

}  // namespace crk_test
