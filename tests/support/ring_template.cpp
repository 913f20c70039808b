/*
 * Lays out the nodes of the ring template, fills in displacements from the Williams field and
 * turns both into global axes. ring_to_global overwrites its arrays, so the field must be
 * evaluated first, in the local frame.
 */
#include "support/ring_template.h"

#include <cmath>

#include "support/williams_field.h"

namespace kt {

namespace {

// Keeps theta as given, because x and y alone cannot tell the faces at -pi and +pi apart.
void put(RingTemplate* t, int n, double r, double theta, double z) {
  t->r[n] = r;
  t->theta[n] = theta;
  t->coords[n][0] = r * std::cos(theta);
  t->coords[n][1] = r * std::sin(theta);
  t->coords[n][2] = z;
}

}  // namespace

void ring_template(double L, double r1, double r2, RingTemplate* t) {
  const double ray = M_PI / 4.0;
  for (int c = 0; c < 3; ++c) {
    // A corner plane has 1 + 9 * 4 + 8 * 2 = 53 nodes and a middle plane 1 + 9 * 2 = 19, hence the
    // stride of 72 and the middle offset of 53.
    const int P = 72 * c;
    const double z = L * c;
    put(t, P, 0.0, 0.0, z);
    for (int j = 0; j <= 8; ++j) {
      const double th = -M_PI + j * ray;
      put(t, P + 1 + 6 * j, r1 / 4.0, th, z);
      put(t, P + 2 + 6 * j, r1, th, z);
      put(t, P + 3 + 6 * j, (r1 + r2) / 2.0, th, z);
      put(t, P + 4 + 6 * j, r2, th, z);
      // Nine rays bound eight arcs, so ray 8 has no arc nodes after it.
      if (j < 8) {
        put(t, P + 5 + 6 * j, r1, th + ray / 2.0, z);
        put(t, P + 6 + 6 * j, r2, th + ray / 2.0, z);
      }
    }
  }
  for (int m = 0; m < 2; ++m) {
    const int M = 53 + 72 * m;
    const double z = L * (m + 0.5);
    put(t, M, 0.0, 0.0, z);
    for (int j = 0; j <= 8; ++j) {
      const double th = -M_PI + j * ray;
      put(t, M + 1 + 2 * j, r1, th, z);
      put(t, M + 2 + 2 * j, r2, th, z);
    }
  }
}

void ring_williams(const RingTemplate& t, double E, double nu, const double K[3],
                   double disp[kTemplateNodes][3]) {
  ring_field(
      t,
      [&](double r, double theta, double, double u[3]) {
        williams_displacement(E, nu, K, r, theta, u);
      },
      disp);
}

void ring_to_global(const double R[3][3], const double shift[3],
                    double coords[kTemplateNodes][3],
                    double disp[kTemplateNodes][3]) {
  for (int n = 0; n < kTemplateNodes; ++n) {
    // Each global component needs all three local ones, so results are collected here before the
    // node is overwritten.
    double x[3], u[3];
    for (int i = 0; i < 3; ++i) {
      x[i] = shift[i];
      u[i] = 0.0;
      for (int k = 0; k < 3; ++k) {
        x[i] += R[i][k] * coords[n][k];
        u[i] += R[i][k] * disp[n][k];
      }
    }
    for (int i = 0; i < 3; ++i) {
      coords[n][i] = x[i];
      disp[n][i] = u[i];
    }
  }
}

}  // namespace kt
