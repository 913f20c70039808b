#pragma once
// Stress-intensity-factor kernels around a crack-front point.
//
// Local frame: x the growth direction in the crack plane, y the crack-face
// normal, z the front tangent. The polar angle theta runs from x toward y; the
// crack faces lie at theta = +pi (y > 0) and -pi. Stress intensity factors
// follow the sqrt(2 pi r) convention. Compliances are 6x6 in the order of
// CompMath.h (xx, yy, zz, xy, yz, zx).
//
// Material symmetry classes: 0 isotropic; 1 the plane normal to z is a plane
// of symmetry (in-plane and anti-plane fields uncouple); 2 general.
//
// Usual calling order for one material and frame: DetermineSymmetryPlanes;
// class 1: ComputeMusSymZ; class 2: ComputeMus, ComputeLambdas, ComputePMtx,
// ComputeNInverse; then per point ComputeBs and the assembler of the class.
//
// Every kernel works on fixed-size arrays and allocates nothing.
#include "CrkObj/CompMath.h"

// ---------------------------------------------------------------------------
// Near-tip solution and displacement matrices.
//
// A displacement matrix mtx[i][j] is displacement component i (x, y, z) at
// (r, theta) for a unit factor j (K_I, K_II, K_III).

// Symmetry class 0, 1 or 2 of a compliance.
int DetermineSymmetryPlanes(const double S[6][6]);
// The three roots with positive imaginary part of the sextic characteristic
// equation (class 2), mu[0] with the largest real part. Entries for which no
// root qualifies (a compliance that is not positive definite) are set to 0.
void ComputeMus(const double S[6][6], FCOMPLEX mu[3]);
// Class 1: mu[0], mu[1] the in-plane roots (larger real part first), mu[2] the
// anti-plane root. Missing roots are set to 0.
void ComputeMusSymZ(const double S[6][6], FCOMPLEX mu[3]);
// lambda_k = -l3(mu_k) / l2(mu_k).
void ComputeLambdas(const FCOMPLEX mu[3], const double S[6][6],
                    FCOMPLEX lamb[3]);
// b_k = sqrt(cos theta + mu_k sin theta); b_k = i exactly at theta = +-pi.
void ComputeBs(const FCOMPLEX mu[3], double theta, FCOMPLEX b[3]);
// Displacement rows p, q, r of the general solution, column k for root k.
void ComputePMtx(const FCOMPLEX mu[3], const FCOMPLEX lamb[3],
                 const double S[6][6], FCOMPLEX p[3][3]);
// Inverse of N = [1 1 1; -mu_1 -mu_2 -mu_3; -lambda_1 -lambda_2 -lambda_3].
void ComputeNInverse(const FCOMPLEX mu[3], const FCOMPLEX lamb[3],
                     FCOMPLEX N_inv[3][3]);
// Complex 3x3 inverse by the adjugate (no test for a zero determinant).
void CInvert3x3(const FCOMPLEX mtx[3][3], FCOMPLEX inv[3][3]);

// Plane-strain and anti-plane displacements of an isotropic material; nu and
// G are read from the 3D compliance S.
void AssembleIsotropicDispMtx(double r, double theta, const double S[6][6],
                              double mtx[3][3]);
// Class 1; S is the compliance that ComputeMusSymZ received.
void AssembleSymZDispMtx(double r, const FCOMPLEX b[3], const FCOMPLEX mu[3],
                         const double S[6][6], double mtx[3][3]);
// Class 2.
void AssembleGeneralDispMtx(double r, const FCOMPLEX b[3],
                            const FCOMPLEX p[3][3], const FCOMPLEX N_inv[3][3],
                            double mtx[3][3]);

// Roots of sum a[j] x^j, j = 0..m (m <= 99), by Laguerre's method with
// deflation, into roots[1..m] sorted by ascending real part (equal real parts
// keep the order found); roots[0] is not written. polish refines every root
// on the undeflated polynomial. A degree outside 1..99 leaves roots alone.
void zroots(const FCOMPLEX a[], int m, FCOMPLEX roots[], int polish);
// Improves *x toward a root of the degree-m polynomial a (at most 100 steps).
void laguer(const FCOMPLEX a[], int m, FCOMPLEX* x, double eps, int polish);

// ---------------------------------------------------------------------------
// Near-tip stresses and the interaction-energy matrix.
//
// A stress matrix mtx[row][j] has the rows xx, yy, xy, yz, zx and the columns
// K_I, K_II, K_III. MK is the matrix with M_a = sum_b MK[a][b] K_b; MtoK its
// inverse.

void AssembleIsotropicStressMtx(double r, double theta, double mtx[5][3]);
void AssembleSymZStressMtx(double r, const FCOMPLEX b[3], const FCOMPLEX mu[3],
                           double mtx[5][3]);
// p is accepted for symmetry with the displacement assembler and not read.
void AssembleGeneralStressMtx(double r, const FCOMPLEX b[3],
                              const FCOMPLEX mu[3], const FCOMPLEX lamb[3],
                              const FCOMPLEX p[3][3],
                              const FCOMPLEX N_inv[3][3], double mtx[5][3]);
// Sp is the plane-strain compliance.
void AssembleSymZMKMtx(const FCOMPLEX mu[3], const double Sp[6][6],
                       double mtx[3][3]);
void AssembleGeneralMKMtx(const FCOMPLEX p[3][3], const FCOMPLEX N_inv[3][3],
                          double mtx[3][3]);
// MtoK for class sym: 0 from S alone, 1 from mu and Sp, any other from p and
// N_inv.
void GetMToKMatrix(int sym, const double S[6][6], const double Sp[6][6],
                   const FCOMPLEX mu[3], const FCOMPLEX p[3][3],
                   const FCOMPLEX N_inv[3][3], double MtoK[3][3]);

// ---------------------------------------------------------------------------
// Element geometry for ring integrals.
//
// 15-node wedge (r, s triangle coordinates, g = 1 - r - s; t in [-1, 1]):
//   0, 1, 2 corners g = 1, s = 1, r = 1 at t = -1; 3, 4, 5 the same at t = +1;
//   6, 7, 8 mid-edges g-s, s-r, g-r at t = -1; 9, 10, 11 the same at t = +1;
//   12, 13, 14 at t = 0 above the corners g, s, r.
// 20-node brick (r, s, t in [-1, 1]): corners 0..7 with t fastest, then s,
//   then r; 8..11 mid-edges along t, 12..15 along s, 16..19 along r (each
//   group ordered like the corners).
// 8-node quadrilateral: 0 (-1,-1), 1 (1,-1), 2 (1,1), 3 (-1,1), 4 (0,-1),
//   5 (1,0), 6 (0,1), 7 (-1,0).
// deriv[n][k] is the derivative of function n by natural coordinate k.

void W15Shape(double r, double s, double t, double shape[15],
              double deriv[15][3]);
void B20Shape(double r, double s, double t, double shape[20],
              double deriv[20][3]);
void Q8Shape(double r, double s, double shape[8], double deriv[8][2]);

// Gauss rules: points (r, s, t) or (r, s) and weights that include the
// reference volume (wedge 1, brick 8, quadrilateral 4).
constexpr int kWedgeGaussPts = 28;  // 7-point triangle x 4-point line, t outer
constexpr int kBrickGaussPts = 27;  // 3x3x3, r fastest, then s, then t
constexpr int kQuadGaussPts = 9;    // 3x3, r fastest, then s
extern const double (&WedgeGaussPoints)[kWedgeGaussPts][3];
extern const double (&WedgeGaussWeights)[kWedgeGaussPts];
extern const double (&BrickGaussPoints)[kBrickGaussPts][3];
extern const double (&BrickGaussWeights)[kBrickGaussPts];
extern const double (&QuadGaussPoints)[kQuadGaussPts][2];
extern const double (&QuadGaussWeights)[kQuadGaussPts];

// jacob[i][j] = d x_j / d natural_i; jac_det is signed.
void Jacobian(int num_nodes, const double derivs[][3], const double coords[][3],
              double jacob[3][3], double* jac_det, double jac_inv[3][3]);
// Rows 0, 1 from the two natural derivatives, row 2 their cross product (the
// normal); jac_det is the length of row 2 (area scale).
void JacobianSurf(int num_nodes, const double derivs[][2],
                  const double coords[][3], double jacob[3][3], double* jac_det,
                  double jac_inv[3][3]);
void GlobalDeriv(int num_nodes, const double derivs_wrt_rst[][3],
                 const double inv_jac[3][3], double derivs_wrt_xyz[][3]);
void GlobalDerivSurf(int num_nodes, const double derivs_wrt_rst[][2],
                     const double inv_jac[3][3], double derivs_wrt_xyz[][3]);
// Real 3x3 inverse by the adjugate (no test for a zero determinant); mtx and
// inv may be the same array.
void Invert3x3(const double mtx[3][3], double inv[3][3]);
// Scales vec to unit length; a zero vector is left as it is.
void Normalize(double vec[3]);
void CrossProd(const double x[3], const double y[3], double z[3]);
// Length of y - x.
double SegLength(const double x[3], const double y[3]);
