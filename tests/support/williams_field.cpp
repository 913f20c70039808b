/*
 * Evaluates closed-form displacements and stresses near a crack front at one polar point, as sums
 * over the three intensity factors. The functions share no state; displacements scale with
 * sqrt(r), stresses with 1/sqrt(r).
 */
#include "support/williams_field.h"

#include <cmath>

namespace kt {

void williams_displacement(double E, double nu, const double K[3], double r,
                           double theta, double u[3]) {
  const double mu = E / (2.0 * (1.0 + nu));
  const double kappa = 3.0 - 4.0 * nu;
  const double f = std::sqrt(r / (2.0 * M_PI)) / (2.0 * mu);
  // At theta = +-pi c vanishes and s is +-1, so the displacement flips sign between the faces.
  const double s = std::sin(theta / 2.0), c = std::cos(theta / 2.0);
  u[0] = f * (K[0] * c * (kappa - 1.0 + 2.0 * s * s) +
              K[1] * s * (kappa + 1.0 + 2.0 * c * c));
  u[1] = f * (K[0] * s * (kappa + 1.0 - 2.0 * c * c) -
              K[1] * c * (kappa - 1.0 - 2.0 * s * s));
  u[2] = 2.0 * K[2] / mu * std::sqrt(r / (2.0 * M_PI)) * s;
}

void williams_stress(double nu, const double K[3], double r, double theta,
                     double sig[6]) {
  // r must be positive: the stress is unbounded at the front.
  const double F = 1.0 / std::sqrt(2.0 * M_PI * r);
  const double s = std::sin(theta / 2.0), c = std::cos(theta / 2.0);
  const double s3 = std::sin(1.5 * theta), c3 = std::cos(1.5 * theta);
  sig[0] = F * (K[0] * c * (1.0 - s * s3) - K[1] * s * (2.0 + c * c3));
  sig[1] = F * (K[0] * c * (1.0 + s * s3) + K[1] * s * c * c3);
  sig[3] = F * (K[0] * s * c * c3 + K[1] * c * (1.0 - s * s3));
  sig[2] = nu * (sig[0] + sig[1]);
  sig[4] = F * K[2] * c;
  sig[5] = -F * K[2] * s;
}

}  // namespace kt
