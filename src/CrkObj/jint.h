#pragma once
// Plane domain integrals over linear-elastic elements in crack-tip
// coordinates: element contributions to the J-integral and to the Betti and
// Eshelby T-stress integrals over four-node quadrilaterals, and J-integrals
// with stress intensity factors over rosettes of six-node triangles and over a
// fan of three-node triangles.
//
// Coordinates: x in the crack plane along the direction of crack extension,
// y normal to the crack plane; displacements (u, v) along x and y, and for the
// rosettes w along the front. The quadrilateral routines take the crack tip as
// the origin (their auxiliary fields use the quadrature point's r, theta about
// it); the rosette and fan routines use only coordinate differences.
//
// Virtual-extension weights q: the quadrilateral routines take them per node
// from the caller. The six-node triangle uses 1 at the front point, 0.75 at
// the two quarter points and 0 on the outer arc; the three-node triangle 1 at
// the fan's centre and 0 at the other corners.
//
// Material: E Young's modulus, nu Poisson's ratio. The quadrilateral routines
// work in plane stress, the three-node triangle in plane strain, the six-node
// triangle and the rosettes in the plane mode set by jint_SetPlnMode.
//
// Nothing is allocated and no input is checked; the only state is the plane
// mode.
#include "Geo/geo.h"

// Plane mode of the six-node triangles and rosettes: 0 plane strain (the mode
// until the first call), 1 plane stress. Kept for the rest of the run.
void jint_SetPlnMode(int pln_mode);

// ---------------------------------------------------------------------------
// Four-node quadrilateral contributions. coords[n] = {x, y} and
// disps[n] = {u, v} of node n (corners at natural (r, s) = (-1,-1), (1,-1),
// (1,1), (-1,1)); q[n] its weight. Each returns the element's share of the
// domain integral.
//
// The caller sums the shares over a contour and scales them:
// T = E * sum(Betti) and T = E * (sum(Eshelby) - sum(J)).
//
// The _GN forms use Green strains, second Piola-Kirchhoff stresses and the
// nominal stress instead of small strains and the Cauchy stress.
//
// A quadrature point at the crack tip itself (r = 0) adds nothing to the
// Betti and Eshelby shares.

double JQ4ElemContrib(const double coords[4][2], const double disps[4][2],
                      const double q[4], double E, double nu);
double JQ4ElemContrib_GN(const double coords[4][2], const double disps[4][2],
                         const double q[4], double E, double nu);
// Betti reciprocal integral against an auxiliary field that falls off as
// 1/r^2.
double TBettiQ4ElemContrib(const double coords[4][2], const double disps[4][2],
                           const double q[4], double E, double nu);
double TBettiQ4ElemContrib_GN(const double coords[4][2],
                              const double disps[4][2], const double q[4],
                              double E, double nu);
// J-integral of the actual field superposed with that of a unit point force
// at the tip.
double TEshelbyQ4ElemContrib(const double coords[4][2],
                             const double disps[4][2], const double q[4],
                             double E, double nu);
double TEshelbyQ4ElemContrib_GN(const double coords[4][2],
                                const double disps[4][2], const double q[4],
                                double E, double nu);

// ---------------------------------------------------------------------------
// Rosettes in the plane normal to a crack front.
//
// Full rosette of 27 points: 0 the front point; 1-9 at distance r/4 on nine
// rays from one crack face (1) over the ligament to the other face (9), in
// increasing polar angle; 10-18 at distance r on the same rays; 19-26 the
// outer midpoints between points 10 + i and 11 + i. pts are positions, disp
// displacements (x, y, along the front).
//
// G[0], G[1]: J of the opening and sliding parts of the field. K[0], K[1]
// from them, signed by the opening (sliding) of the outer face points 18 and
// 10; K[2] the anti-plane factor from quarter-point displacement correlation.
// DC[0..2]: quarter-point displacement-correlation factors (DC[2] = K[2]).
// A rosette whose outer face points sit at the front point (L = 0) gets DC
// and K[2] of 0.
//
// front_strain is the normal strain along the front at the front point (on
// a curved front the faces' opening stretches it; a plane contour that took
// it as zero would read the stress it leaves out as a load on the faces and
// overrate J by a share growing with the rosette's radius). It is taken as
// constant over the rosette, in the opening part, in plane strain only.
//
// E, nu and r are taken in single precision; r is not otherwise used.
void T6Jintegral(const GeoPoint pts[27], const GeoPoint disp[27], double E,
                 double nu, double r, double G[2], double K[3], double DC[3],
                 double front_strain = 0.0);

// Half rosette of 15 points on the modelled side of a symmetry plane: 0 the
// front point; 1-5 at r/4 from the crack face (1) to the ray ahead of the
// front (5); 6-10 at r on the same rays; 11-14 the outer midpoints between
// 6 + i and 7 + i. Writes only G[0] (twice the half-rosette sum), K[0]
// (unsigned) and DC[0]; for a field symmetric about the crack plane they
// equal those of the full rosette.
void T6Jintegral_Sym(const GeoPoint pts[15], const GeoPoint disp[15], double E,
                     double nu, double r, double G[2], double K[3],
                     double DC[3]);

// Fan of eight three-node triangles (0, e + 1, e + 2) about point 0 of coords;
// points 1-9 lie on a ring. For each displacement set m, G[m] is J from the
// first two components of disps[m][0..9] (entries 10-17 are not read) and
// K[m] = sqrt(|G[m]| E / (1 - nu^2)).
void T3Jintegral(const double coords[10][3], const double disps[3][18][3],
                 double E, double nu, double G[3], double K[3]);

// J share of one six-node triangle (plane mode as set) and of one three-node
// triangle (plane strain), with the fixed weights q described above.
double JT6ElemContrib(const double coords[6][2], const double disps[6][2],
                      double E, double nu);
double JT3ElemContrib(const double coords[3][2], const double disps[3][2],
                      double E, double nu);

// Opening (mode 0) or sliding (mode 1) part of the in-plane displacements of a
// full rosette, pairing every point with its mirror image across the crack
// plane (points 5 and 14 are their own mirrors).
void SeparateDisp(int mode, const double disp[27][3], double sep[27][2]);

// ---------------------------------------------------------------------------
// Plane elements.
//
// Q4: corners as above. T6: corners 0, 2, 4 at (r, s) = (1, 0), (0, 1),
// (0, 0), midsides 1 (between 0 and 2), 3 (2 and 4), 5 (4 and 0). T3: corners
// at (1, 0), (0, 1), (0, 0). Gauss weights of the triangles include the
// reference area 1/2.

void Q4Shape(double r, double s, double N[4], double dNdr[4], double dNds[4]);
void T6Shape(double r, double s, double N[6], double dNdr[6], double dNds[6]);
void T3Shape(double r, double s, double N[3], double dNdr[3], double dNds[3]);
void Q4GaussPoints(double pts[4][2], double weights[4]);  // 2 x 2
void T6GaussPoints(double pts[4][2], double weights[4]);  // 4 points
void T3GaussPoints(double pts[3][2], double weights[3]);  // 3 points

// jacob = [[sum dN/dr x, sum dN/dr y], [sum dN/ds x, sum dN/ds y]]; its signed
// determinant, and its inverse when the determinant is not 0 (inv is left
// untouched otherwise).
void Jacobian(int num_nodes, const double dNdr[], const double dNds[],
              const double coords[][2], double jacob[2][2], double* det,
              double inv[2][2]);
void GlobalDeriv(int num_nodes, const double dNdr[], const double dNds[],
                 const double inv[2][2], double dNdx[], double dNdy[]);
