#pragma once
// Near-tip field of a straight crack front in an isotropic solid: the
// plane-strain Williams field for K_I and K_II plus the anti-plane field for
// K_III, in the crack-front frame (x ahead of the front in the crack plane, y
// the face normal, z along the front; theta from x toward y, faces at +-pi).
// Stress intensity factors follow the sqrt(2 pi r) convention.

namespace kt {

// Displacements u = (u_x, u_y, u_z) at (r, theta) for K = (K_I, K_II, K_III).
void williams_displacement(double E, double nu, const double K[3], double r,
                           double theta, double u[3]);

// Stresses in the order xx, yy, zz, xy, yz, zx (plane strain:
// zz = nu (xx + yy)).
void williams_stress(double nu, const double K[3], double r, double theta,
                     double sig[6]);

}  // namespace kt
