#include "CrkObj/jint.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

// Plane mode of the six-node triangles: 0 plane strain, 1 plane stress.
int prob_type = 0;

// ---------------------------------------------------------------------------
// Material.

struct Elastic {
  double E, nu;
  double c1, c2,
      c3;  // sxx = c1 exx + c2 eyy, syy = c2 exx + c1 eyy, sxy = c3 g
  double mu, kappa;
};

Elastic elastic(double E, double nu, bool plane_stress) {
  Elastic m;
  m.E = E;
  m.nu = nu;
  m.mu = E / (2.0 * (1.0 + nu));
  m.c3 = m.mu;
  if (plane_stress) {
    m.c1 = E / (1.0 - nu * nu);
    m.c2 = nu * E / (1.0 - nu * nu);
    m.kappa = (3.0 - nu) / (1.0 + nu);
  } else {
    const double d = (1.0 + nu) * (1.0 - 2.0 * nu);
    m.c1 = E * (1.0 - nu) / d;
    m.c2 = nu * E / d;
    m.kappa = 3.0 - 4.0 * nu;
  }
  return m;
}

Elastic rosette_material(double E, double nu) {
  return elastic(E, nu, prob_type != 0);
}

// Strains and stresses in the order xx, yy, xy (engineering shear).
void stresses(const Elastic& m, const double e[3], double s[3]) {
  s[0] = m.c1 * e[0] + m.c2 * e[1];
  s[1] = m.c2 * e[0] + m.c1 * e[1];
  s[2] = m.c3 * e[2];
}

double energy(const double s[3], const double e[3]) {
  return 0.5 * (s[0] * e[0] + s[1] * e[1] + s[2] * e[2]);
}

// ---------------------------------------------------------------------------
// Quadrature.

// Everything an integrand needs at one quadrature point.
struct QPoint {
  double x, y;            // position
  double u, v;            // displacement
  double ux, uy, vx, vy;  // displacement gradients
  double qx, qy;          // gradient of the virtual-extension weight
};

typedef void (*ShapeFn)(double, double, double*, double*, double*);

// Sum over the quadrature points of f(point) * det * weight. A point whose
// Jacobian is singular adds nothing. The Jacobian is taken of the positions
// relative to node 0, so that an element far from the origin keeps its
// precision and a collapsed one has a determinant of exactly 0.
template <class Integrand>
double integrate(int nodes, ShapeFn shape, int npts, const double gp[][2],
                 const double gw[], const double coords[][2],
                 const double disps[][2], const double q[], Integrand f) {
  double rel[6][2];
  for (int n = 0; n < nodes; ++n) {
    rel[n][0] = coords[n][0] - coords[0][0];
    rel[n][1] = coords[n][1] - coords[0][1];
  }
  double sum = 0.0;
  for (int g = 0; g < npts; ++g) {
    double N[6], dNdr[6], dNds[6], jac[2][2], det, inv[2][2];
    double dNdx[6], dNdy[6];
    shape(gp[g][0], gp[g][1], N, dNdr, dNds);
    Jacobian(nodes, dNdr, dNds, rel, jac, &det, inv);
    if (det == 0.0) continue;
    GlobalDeriv(nodes, dNdr, dNds, inv, dNdx, dNdy);
    QPoint p = {};
    for (int n = 0; n < nodes; ++n) {
      p.x += N[n] * coords[n][0];
      p.y += N[n] * coords[n][1];
      p.u += N[n] * disps[n][0];
      p.v += N[n] * disps[n][1];
      p.ux += dNdx[n] * disps[n][0];
      p.uy += dNdy[n] * disps[n][0];
      p.vx += dNdx[n] * disps[n][1];
      p.vy += dNdy[n] * disps[n][1];
      p.qx += dNdx[n] * q[n];
      p.qy += dNdy[n] * q[n];
    }
    sum += f(p) * det * gw[g];
  }
  return sum;
}

// ---------------------------------------------------------------------------
// Integrands.

// Domain form of J for crack extension along x; S is the stress that pairs
// with the displacement gradients (row 0 with u, row 1 with v).
double j_integrand(double W, const double S[2][2], double ux, double vx,
                   const QPoint& p) {
  return -W * p.qx + ux * (S[0][0] * p.qx + S[0][1] * p.qy) +
         vx * (S[1][0] * p.qx + S[1][1] * p.qy);
}

// The actual field at a quadrature point: strains e and the stresses S
// (xx, yy, xy) that define the energy density W, and the stress N that pairs
// with the displacement gradients.
struct Field {
  double e[3], S[3], W;
  double N[2][2];
};

// Small strains; N is the Cauchy stress.
Field linear_field(const QPoint& p, const Elastic& m) {
  Field f;
  f.e[0] = p.ux;
  f.e[1] = p.vy;
  f.e[2] = p.uy + p.vx;
  stresses(m, f.e, f.S);
  f.W = energy(f.S, f.e);
  f.N[0][0] = f.S[0];
  f.N[0][1] = f.N[1][0] = f.S[2];
  f.N[1][1] = f.S[1];
  return f;
}

// Green strains, second Piola-Kirchhoff stresses S and the nominal stress N
// (the transpose of F S).
Field nonlinear_field(const QPoint& p, const Elastic& m) {
  Field f;
  f.e[0] = p.ux + 0.5 * (p.ux * p.ux + p.vx * p.vx);
  f.e[1] = p.vy + 0.5 * (p.uy * p.uy + p.vy * p.vy);
  f.e[2] = p.uy + p.vx + 0.5 * (p.ux * p.uy + p.vx * p.vy);
  stresses(m, f.e, f.S);
  f.W = energy(f.S, f.e);
  const double F11 = 1.0 + p.ux, F12 = p.uy, F21 = p.vx, F22 = 1.0 + p.vy;
  const double P11 = F11 * f.S[0] + F12 * f.S[2];
  const double P12 = F11 * f.S[2] + F12 * f.S[1];
  const double P21 = F21 * f.S[0] + F22 * f.S[2];
  const double P22 = F21 * f.S[2] + F22 * f.S[1];
  f.N[0][0] = P11;
  f.N[0][1] = P21;
  f.N[1][0] = P12;
  f.N[1][1] = P22;
  return f;
}

double j_field(const Field& f, const QPoint& p) {
  return j_integrand(f.W, f.N, p.ux, p.vx, p);
}

// Small strains with a strain e33 along the front (plane strain only: in
// plane stress the normal strain follows from the in-plane ones): the
// in-plane normal stresses gain lambda e33 and W the work of sigma_zz.
Field front_field(const QPoint& p, const Elastic& m, double e33) {
  Field f = linear_field(p, m);
  if (prob_type == 1 || e33 == 0.0) return f;
  f.S[0] += m.c2 * e33;
  f.S[1] += m.c2 * e33;
  f.W += (m.c2 * (f.e[0] + f.e[1]) + 0.5 * m.c1 * e33) * e33;
  f.N[0][0] = f.S[0];
  f.N[1][1] = f.S[1];
  return f;
}

// Polar position of a quadrature point about the tip; false at the tip.
bool polar(const QPoint& p, double* r, double* th) {
  *r = std::sqrt(p.x * p.x + p.y * p.y);
  *th = std::atan2(p.y, p.x);
  return *r != 0.0;
}

// Betti auxiliary field: stresses (xx, yy, xy) and displacements.
struct BettiAux {
  double s[3], u, v;
};

bool betti_aux(const QPoint& p, const Elastic& m, BettiAux* a) {
  double r, th;
  if (!polar(p, &r, &th)) return false;
  const double fs = 1.0 / (2.0 * kPi * r * r);
  a->s[0] = (std::cos(2 * th) + std::cos(4 * th)) * fs;
  a->s[1] = (std::cos(2 * th) - std::cos(4 * th)) * fs;
  a->s[2] = std::sin(4 * th) * fs;
  const double fu = -8.0 * kPi * m.mu * r;
  a->u = (m.kappa * std::cos(th) + std::cos(3 * th)) / fu;
  a->v = (-m.kappa * std::sin(th) + std::sin(3 * th)) / fu;
  return true;
}

double betti_integrand(const Field& f, const BettiAux& a, const QPoint& p) {
  const double(&N)[2][2] = f.N;
  return (N[0][0] * a.u - a.s[0] * p.u) * p.qx +
         (N[0][1] * a.u - a.s[2] * p.u) * p.qy +
         (N[1][0] * a.v - a.s[2] * p.v) * p.qx +
         (N[1][1] * a.v - a.s[1] * p.v) * p.qy;
}

// Point-force auxiliary field: stresses (xx, yy, xy), displacement gradients
// and strains (xx, yy, engineering xy).
struct ForceAux {
  double s[3], ux, uy, vx, vy, e[3];
};

bool force_aux(const QPoint& p, const Elastic& m, ForceAux* a) {
  double r, th;
  if (!polar(p, &r, &th)) return false;
  const double c = std::cos(th), s = std::sin(th);
  a->s[0] = -c * c * c / (kPi * r);
  a->s[1] = -c * s * s / (kPi * r);
  a->s[2] = -c * c * s / (kPi * r);
  const double fu = -8.0 * kPi * m.mu * r;
  a->ux = (m.kappa * c + std::cos(3 * th)) / fu;
  a->uy = -s * (1.0 + (1.0 + m.nu) * c * c) / (kPi * m.E * r);
  a->vx = (-m.kappa * s + std::sin(3 * th)) / fu;
  a->vy = c * (m.nu * c * c - s * s) / (kPi * m.E * r);
  a->e[0] = a->ux;
  a->e[1] = a->vy;
  a->e[2] = a->uy + a->vx;
  return true;
}

// J of the actual field superposed with the point-force field.
double eshelby_integrand(const Field& f, const ForceAux& a, const QPoint& p) {
  double es[3], ss[3];
  for (int i = 0; i < 3; ++i) {
    es[i] = f.e[i] + a.e[i];
    ss[i] = f.S[i] + a.s[i];
  }
  const double N[2][2] = {{f.N[0][0] + a.s[0], f.N[0][1] + a.s[2]},
                          {f.N[1][0] + a.s[2], f.N[1][1] + a.s[1]}};
  return j_integrand(energy(ss, es), N, p.ux + a.ux, p.vx + a.vx, p);
}

// Integrands as shares of a quadrilateral: f the actual field at p.
double j_share(const Field& f, const QPoint& p, const Elastic&) {
  return j_field(f, p);
}

// A quadrature point at the tip adds nothing to the T-integrals.
double betti_share(const Field& f, const QPoint& p, const Elastic& m) {
  BettiAux a;
  return betti_aux(p, m, &a) ? betti_integrand(f, a, p) : 0.0;
}

double eshelby_share(const Field& f, const QPoint& p, const Elastic& m) {
  ForceAux a;
  return force_aux(p, m, &a) ? eshelby_integrand(f, a, p) : 0.0;
}

// A quadrilateral's integral of share(field, point, material) in plane
// stress, with the actual field from make (small or large strain).
template <class MakeField, class Share>
double q4_share(const double coords[4][2], const double disps[4][2],
                const double q[4], double E, double nu, MakeField make,
                Share share) {
  const Elastic m = elastic(E, nu, true);
  double gp[4][2], gw[4];
  Q4GaussPoints(gp, gw);
  return integrate(4, Q4Shape, 4, gp, gw, coords, disps, q,
                   [&](const QPoint& p) { return share(make(p, m), p, m); });
}

// ---------------------------------------------------------------------------
// Rosettes.

// J of one six-node triangle with the strain e33 along the front.
double t6_j(const double coords[6][2], const double disps[6][2], double E, double nu,
            double e33) {
  static const double q[6] = {1.0, 0.75, 0.0, 0.0, 0.0, 0.75};
  const Elastic m = rosette_material(E, nu);
  double gp[4][2], gw[4];
  T6GaussPoints(gp, gw);
  return integrate(6, T6Shape, 4, gp, gw, coords, disps, q,
                   [&](const QPoint& p) { return j_field(front_field(p, m, e33), p); });
}

// J of a rosette's fan of six-node triangles: triangle e has the points
// 0, e + 1, e + outer, e + mid, e + outer + 1, e + 2.
double rosette_j(int triangles, int outer, int mid, const double xy[][2],
                 const double uv[][2], double E, double nu, double e33) {
  double sum = 0.0;
  for (int e = 0; e < triangles; ++e) {
    const int idx[6] = {0, e + 1, e + outer, e + mid, e + outer + 1, e + 2};
    double c[6][2], d[6][2];
    for (int n = 0; n < 6; ++n) {
      c[n][0] = xy[idx[n]][0];
      c[n][1] = xy[idx[n]][1];
      d[n][0] = uv[idx[n]][0];
      d[n][1] = uv[idx[n]][1];
    }
    sum += t6_j(c, d, E, nu, e33);
  }
  return sum;
}

// Modulus relating G and K in the current plane mode.
double rosette_modulus(double E, double nu) {
  return prob_type == 1 ? E : E / (1.0 - nu * nu);
}

// Quarter-point displacement-correlation factor for the in-plane modes, over
// the distance L from the front point to the outer face points; 0 when L is 0.
double dc_factor(const Elastic& m, double L) {
  if (L == 0.0) return 0.0;
  return m.mu / (m.kappa + 1.0) * std::sqrt(2.0 * kPi / L);
}

double distance(double ax, double ay, double az, double bx, double by,
                double bz) {
  return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by) +
                   (az - bz) * (az - bz));
}

// Positions and displacements widened to doubles.
void widen(int n, const GeoPoint pts[], const GeoPoint disp[], double xyz[][3],
           double d[][3]) {
  for (int i = 0; i < n; ++i) {
    xyz[i][0] = pts[i].x;
    xyz[i][1] = pts[i].y;
    xyz[i][2] = pts[i].z;
    d[i][0] = disp[i].x;
    d[i][1] = disp[i].y;
    d[i][2] = disp[i].z;
  }
}

void in_plane(int n, const double a[][3], double b[][2]) {
  for (int i = 0; i < n; ++i) {
    b[i][0] = a[i][0];
    b[i][1] = a[i][1];
  }
}

}  // namespace

void jint_SetPlnMode(int pln_mode) { prob_type = pln_mode; }

// ---------------------------------------------------------------------------
// Quadrilateral contributions.

double JQ4ElemContrib(const double coords[4][2], const double disps[4][2],
                      const double q[4], double E, double nu) {
  return q4_share(coords, disps, q, E, nu, linear_field, j_share);
}

double JQ4ElemContrib_GN(const double coords[4][2], const double disps[4][2],
                         const double q[4], double E, double nu) {
  return q4_share(coords, disps, q, E, nu, nonlinear_field, j_share);
}

double TBettiQ4ElemContrib(const double coords[4][2], const double disps[4][2],
                           const double q[4], double E, double nu) {
  return q4_share(coords, disps, q, E, nu, linear_field, betti_share);
}

double TBettiQ4ElemContrib_GN(const double coords[4][2],
                              const double disps[4][2], const double q[4],
                              double E, double nu) {
  return q4_share(coords, disps, q, E, nu, nonlinear_field, betti_share);
}

double TEshelbyQ4ElemContrib(const double coords[4][2],
                             const double disps[4][2], const double q[4],
                             double E, double nu) {
  return q4_share(coords, disps, q, E, nu, linear_field, eshelby_share);
}

double TEshelbyQ4ElemContrib_GN(const double coords[4][2],
                                const double disps[4][2], const double q[4],
                                double E, double nu) {
  return q4_share(coords, disps, q, E, nu, nonlinear_field, eshelby_share);
}

// ---------------------------------------------------------------------------
// Triangles, rosettes and the fan.

double JT6ElemContrib(const double coords[6][2], const double disps[6][2],
                      double E, double nu) {
  return t6_j(coords, disps, E, nu, 0.0);
}

double JT3ElemContrib(const double coords[3][2], const double disps[3][2],
                      double E, double nu) {
  static const double q[3] = {1.0, 0.0, 0.0};
  const Elastic m = elastic(E, nu, false);
  double gp[3][2], gw[3];
  T3GaussPoints(gp, gw);
  return integrate(
      3, T3Shape, 3, gp, gw, coords, disps, q,
      [&](const QPoint& p) { return j_field(linear_field(p, m), p); });
}

void SeparateDisp(int mode, const double disp[27][3], double sep[27][2]) {
  const double a = mode == 0 ? 1.0 : -1.0;  // sign of the mirror's u
  if (mode == 0) {
    sep[0][0] = disp[0][0];
    sep[0][1] = 0.0;
  } else {
    sep[0][0] = 0.0;
    sep[0][1] = disp[0][1];
  }
  for (int i = 1; i < 27; ++i) {
    const int j = i <= 9 ? 10 - i : i <= 18 ? 28 - i : 45 - i;
    sep[i][0] = (disp[i][0] + a * disp[j][0]) / 2.0;
    sep[i][1] = (disp[i][1] - a * disp[j][1]) / 2.0;
  }
}

void T6Jintegral(const GeoPoint pts[27], const GeoPoint disp[27], double E,
                 double nu, double r, double G[2], double K[3], double DC[3],
                 double front_strain) {
  const double Es = static_cast<float>(E);
  const double nus = static_cast<float>(nu);
  (void)r;
  G[0] = G[1] = 0.0;
  double xyz[27][3], d[27][3], xy[27][2];
  widen(27, pts, disp, xyz, d);
  in_plane(27, xyz, xy);

  for (int mode = 0; mode < 2; ++mode) {
    double sep[27][2];
    SeparateDisp(mode, d, sep);
    const int c = mode == 0 ? 1 : 0;  // the face-opening component
    const double s = d[18][c] < d[10][c] ? -1.0 : 1.0;
    // the strain along the front is symmetric about the crack plane
    G[mode] = rosette_j(8, 10, 19, xy, sep, Es, nus, mode == 0 ? front_strain : 0.0);
    K[mode] = s * std::sqrt(std::fabs(G[mode]) * rosette_modulus(Es, nus));
  }

  // Quarter-point displacement correlation on the crack faces.
  const double L = distance(
      xyz[0][0], xyz[0][1], xyz[0][2], 0.5 * (xyz[10][0] + xyz[18][0]),
      0.5 * (xyz[10][1] + xyz[18][1]), 0.5 * (xyz[10][2] + xyz[18][2]));
  const Elastic m = rosette_material(Es, nus);
  const double F = dc_factor(m, L);
  double jump[3];
  for (int c = 0; c < 3; ++c)
    jump[c] = 4.0 * (d[9][c] - d[1][c]) - (d[18][c] - d[10][c]);
  DC[0] = F * jump[1];
  DC[1] = F * jump[0];
  const double F3 =
      L == 0.0 ? 0.0 : Es / (4.0 * (1.0 + nus)) * std::sqrt(kPi / (2.0 * L));
  K[2] = DC[2] = F3 * jump[2];
}

void T6Jintegral_Sym(const GeoPoint pts[15], const GeoPoint disp[15], double E,
                     double nu, double r, double G[2], double K[3],
                     double DC[3]) {
  const double Es = static_cast<float>(E);
  const double nus = static_cast<float>(nu);
  (void)r;
  double xyz[15][3], d[15][3], xy[15][2], uv[15][2];
  widen(15, pts, disp, xyz, d);
  in_plane(15, xyz, xy);
  in_plane(15, d, uv);
  G[0] = 2.0 * rosette_j(4, 6, 11, xy, uv, Es, nus, 0.0);
  K[0] = std::sqrt(std::fabs(G[0]) * rosette_modulus(Es, nus));
  // The opening is twice the modelled side's normal displacement.
  const double L = distance(xyz[0][0], xyz[0][1], xyz[0][2], xyz[6][0],
                            xyz[6][1], xyz[6][2]);
  const double F = dc_factor(rosette_material(Es, nus), L);
  DC[0] = F * (4.0 * 2.0 * std::fabs(d[1][1]) - 2.0 * std::fabs(d[6][1]));
}

void T3Jintegral(const double coords[10][3], const double disps[3][18][3],
                 double E, double nu, double G[3], double K[3]) {
  for (int m = 0; m < 3; ++m) {
    G[m] = 0.0;
    for (int e = 0; e < 8; ++e) {
      const int idx[3] = {0, e + 1, e + 2};
      double c[3][2], d[3][2];
      for (int n = 0; n < 3; ++n) {
        c[n][0] = coords[idx[n]][0];
        c[n][1] = coords[idx[n]][1];
        d[n][0] = disps[m][idx[n]][0];
        d[n][1] = disps[m][idx[n]][1];
      }
      G[m] += JT3ElemContrib(c, d, E, nu);
    }
    K[m] = std::sqrt(std::fabs(G[m]) * E / (1.0 - nu * nu));
  }
}

// ---------------------------------------------------------------------------
// Elements.

void Q4Shape(double r, double s, double N[4], double dNdr[4], double dNds[4]) {
  N[0] = 0.25 * (1 - r) * (1 - s);
  N[1] = 0.25 * (1 + r) * (1 - s);
  N[2] = 0.25 * (1 + r) * (1 + s);
  N[3] = 0.25 * (1 - r) * (1 + s);
  dNdr[0] = -0.25 * (1 - s);
  dNdr[1] = 0.25 * (1 - s);
  dNdr[2] = 0.25 * (1 + s);
  dNdr[3] = -0.25 * (1 + s);
  dNds[0] = -0.25 * (1 - r);
  dNds[1] = -0.25 * (1 + r);
  dNds[2] = 0.25 * (1 + r);
  dNds[3] = 0.25 * (1 - r);
}

void T6Shape(double r, double s, double N[6], double dNdr[6], double dNds[6]) {
  const double t = 1.0 - r - s;
  N[0] = r * (2 * r - 1);
  N[1] = 4 * r * s;
  N[2] = s * (2 * s - 1);
  N[3] = 4 * s * t;
  N[4] = t * (2 * t - 1);
  N[5] = 4 * r * t;
  // dt/dr = dt/ds = -1.
  dNdr[0] = 4 * r - 1;
  dNdr[1] = 4 * s;
  dNdr[2] = 0.0;
  dNdr[3] = -4 * s;
  dNdr[4] = -(4 * t - 1);
  dNdr[5] = 4 * (t - r);
  dNds[0] = 0.0;
  dNds[1] = 4 * r;
  dNds[2] = 4 * s - 1;
  dNds[3] = 4 * (t - s);
  dNds[4] = -(4 * t - 1);
  dNds[5] = -4 * r;
}

void T3Shape(double r, double s, double N[3], double dNdr[3], double dNds[3]) {
  N[0] = r;
  N[1] = s;
  N[2] = 1.0 - r - s;
  dNdr[0] = 1.0;
  dNdr[1] = 0.0;
  dNdr[2] = -1.0;
  dNds[0] = 0.0;
  dNds[1] = 1.0;
  dNds[2] = -1.0;
}

void Q4GaussPoints(double pts[4][2], double weights[4]) {
  const double a = 0.577350269189626;
  const double p[4][2] = {{-a, -a}, {-a, a}, {a, -a}, {a, a}};
  for (int g = 0; g < 4; ++g) {
    pts[g][0] = p[g][0];
    pts[g][1] = p[g][1];
    weights[g] = 1.0;
  }
}

void T6GaussPoints(double pts[4][2], double weights[4]) {
  const double p[4][2] = {
      {1.0 / 3.0, 1.0 / 3.0}, {0.6, 0.2}, {0.2, 0.6}, {0.2, 0.2}};
  const double w[4] = {-0.28125, 0.2604166666666667, 0.2604166666666667,
                       0.2604166666666667};
  for (int g = 0; g < 4; ++g) {
    pts[g][0] = p[g][0];
    pts[g][1] = p[g][1];
    weights[g] = w[g];
  }
}

void T3GaussPoints(double pts[3][2], double weights[3]) {
  const double p[3][2] = {
      {2.0 / 3.0, 1.0 / 6.0}, {1.0 / 6.0, 2.0 / 3.0}, {1.0 / 6.0, 1.0 / 6.0}};
  for (int g = 0; g < 3; ++g) {
    pts[g][0] = p[g][0];
    pts[g][1] = p[g][1];
    weights[g] = 1.0 / 6.0;
  }
}

void Jacobian(int num_nodes, const double dNdr[], const double dNds[],
              const double coords[][2], double jacob[2][2], double* det,
              double inv[2][2]) {
  jacob[0][0] = jacob[0][1] = jacob[1][0] = jacob[1][1] = 0.0;
  for (int n = 0; n < num_nodes; ++n) {
    jacob[0][0] += dNdr[n] * coords[n][0];
    jacob[0][1] += dNdr[n] * coords[n][1];
    jacob[1][0] += dNds[n] * coords[n][0];
    jacob[1][1] += dNds[n] * coords[n][1];
  }
  *det = jacob[0][0] * jacob[1][1] - jacob[0][1] * jacob[1][0];
  if (*det == 0.0) return;
  inv[0][0] = jacob[1][1] / *det;
  inv[0][1] = -jacob[0][1] / *det;
  inv[1][0] = -jacob[1][0] / *det;
  inv[1][1] = jacob[0][0] / *det;
}

void GlobalDeriv(int num_nodes, const double dNdr[], const double dNds[],
                 const double inv[2][2], double dNdx[], double dNdy[]) {
  for (int n = 0; n < num_nodes; ++n) {
    dNdx[n] = inv[0][0] * dNdr[n] + inv[0][1] * dNds[n];
    dNdy[n] = inv[1][0] * dNdr[n] + inv[1][1] * dNds[n];
  }
}
