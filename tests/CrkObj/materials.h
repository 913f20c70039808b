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

}  // namespace crk_test
