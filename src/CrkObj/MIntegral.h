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
// The same with the given values of pi and 2 pi (the isotropic M-integral
// works with shorter ones).
void IsotropicDispMtxWithPi(double pi, double two_pi, double r, double theta,
                            const double S[6][6], double mtx[3][3]);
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
// The same with the given value of 2 pi.
void IsotropicStressMtxWithPi(double two_pi, double r, double theta,
                              double mtx[5][3]);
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
// Unit vector from pnt0 toward pnt1 (no guard for coincident points).
void NormalizedDirection(const double pnt0[3], const double pnt1[3],
                         double nvec[3]);

// ---------------------------------------------------------------------------
// Element and crack-face shares of the interaction integral.
//
// Everything arrives in the local frame of the evaluated front node. An
// element is a 15-node wedge of the first ring or a 20-node brick of the
// second ring. fcoords are the three front nodes of the element's front
// segment (0 at front coordinate -1, 1 at +1, 2 the middle node); scoords the
// eight nodes of the ring's reference surface, the quadrilateral continuing
// the crack plane ahead of the front (first coordinate +1 at the front or the
// first ring, -1 outward; second coordinate the front coordinate).
//
// etype selects the weight profile q: -1 left (q = 1 at front node 1), 1
// right (q = 1 at front node 0), anything else center (q = 1 at the middle
// front node). tip_only is 1 when the wedge ring is the whole domain.
// eval_case 0 and 3 take all three components of grad q, 1 and 2 only x and y.

void ElemContrib(int etype, int num_nodes, const double coords[][3],
                 const double fcoords[3][3], const double scoords[8][3],
                 const double disps_1[][3], const double C[6][6],
                 const double S[6][6], const double Sp[6][6], int sym,
                 const FCOMPLEX mu[3], const FCOMPLEX lamb[3],
                 const FCOMPLEX p[3][3], const FCOMPLEX N_inv[3][3],
                 int tip_only, int eval_case, double m_contrib[3],
                 double* j_contrib);
// Share of a traction node_trac (at the eight nodes of the element's face on
// the crack, quadrilateral order) on one crack face. q on the face is the
// element's own weight (as ElemContrib chooses it) at the face nodes; inner
// (1 for the wedge ring when a second ring follows) adds nothing to that.
void SurfaceTractionContrib(int etype, int num_nodes, const double coords[][3],
                            const double fcoords[3][3],
                            const double scoords[8][3],
                            const double disps_1[][3],
                            const double node_trac[8][3], const double C[6][6],
                            const double S[6][6], const double Sp[6][6],
                            int sym, const FCOMPLEX mu[3],
                            const FCOMPLEX lamb[3], const FCOMPLEX p[3][3],
                            const FCOMPLEX N_inv[3][3], int tip_only,
                            int inner, double m_contrib[3], double* j_contrib);
// Displacements of the unit K_I, K_II, K_III fields at the element nodes. A
// node on a crack face is put on the face of its element's side.
void AuxiliaryNodalDisp(int num_nodes, const double qcoords[][3],
                        const double fcoords[3][3], const double scoords[8][3],
                        int sym, const double S[6][6], const double Sp[6][6],
                        const FCOMPLEX mu[3], const FCOMPLEX p[3][3],
                        const FCOMPLEX N_inv[3][3], double disps_2a[][3],
                        double disps_2b[][3], double disps_2c[][3]);
// Stresses (six components) of the unit fields at (r, theta); zz is that of
// zero z strain under the 3D compliance S.
void AuxiliaryStress(double r, double theta, int sym, const double S[6][6],
                     const FCOMPLEX mu[3], const FCOMPLEX lamb[3],
                     const FCOMPLEX p[3][3], const FCOMPLEX N_inv[3][3],
                     double stress_2a[6], double stress_2b[6],
                     double stress_2c[6]);

// Pieces shared with the isotropic M-integral.
//
// A node angle beyond 3.124 in magnitude (a node on a crack face) becomes
// pi - 1e-5 when the mean position of the element's nodes lies on the y > 0
// side, else 1e-5 - pi.
void RingFaceSideTheta(int num_nodes, const double coords[][3], double pi,
                       double* theta);
// The six stress components of the unit fields from a 5x3 stress matrix; zz
// is that of zero z strain under S.
void AuxiliaryStressFromMtx(const double mtx[5][3], const double S[6][6],
                            double stress_2a[6], double stress_2b[6],
                            double stress_2c[6]);
// One Gauss point of a ring element.
struct RingGaussPoint {
  double shape[20];
  double x[3];            // the point
  double fact;            // |det J| times the weight
  double fe_grad[3][3];   // finite-element displacement gradient
  double aux_grad[3][3][3];  // gradients of the three unit fields
  double q_deriv[3];      // gradient of q
  void eval(int num_nodes, const double coords[][3], const double disps_1[][3],
            const double (*const aux_disp[3])[3], const double q_weights[],
            double r, double s, double t, double w);
  // m_contrib[a] += the interaction integrand of unit field a with the
  // finite-element field, times fact and the first `terms` components of
  // grad q.
  void add_interaction(const double fe_stress[6],
                       const double* const aux_stress[3], int terms,
                       double m_contrib[3]) const;
};

// uderiv[i][j] is the derivative of displacement component j along x_i.
void FemStress(const double uderiv[3][3], const double C[6][6],
               double stress[6]);
// stress . strain (no factor 1/2).
double StrainEnergyDensity(const double stress[6], const double uderiv[3][3]);
// Mterm_j = stress_jk du_k/dx.
void ComputeStressDerivTerm(const double stress[6], const double uderiv[3][3],
                            double Mterm[3]);
void DisplacementDerivs(int num_nodes, const double node_disp[][3],
                        const double gderiv[][3], double u_deriv[3][3]);
// The same from the element's eight nodes on the crack face.
void DisplacementDerivsSurf(int num_nodes, const double node_disp[][3],
                            const double gderiv[8][3], double u_deriv[3][3]);
void WeightDerivs(int num_nodes, const double weights[],
                  const double s_deriv[][3], double q_deriv[3]);

// ---------------------------------------------------------------------------
// Kink angle, in degrees from x toward y in the plane normal to the front.
//
// Kc holds six fracture toughness values in material axes: [0], [1] for a
// crack plane normal to axis 1 growing along axis 2 and 3; [2], [3] normal to
// axis 2 growing along 1 and 3; [4], [5] normal to axis 3 growing along 1 and
// 2. vx, vy are the local growth direction and crack-plane normal in
// material axes.

// Maximum hoop stress; a positive K_II kinks toward -y.
double MaxHoopStressAngle(double KI, double KII);
// The angle that maximises hoop stress over effective toughness (the
// maximising angle itself, as MaxHoopStressAngle), sampled on [-90, 90] and
// refined by FindMinimum unless the first sample wins; a maximum at the last
// sample, which falls just short of +90, may refine to past +90. 0 when a
// sampled toughness is 0.
double MaxRatioAngle(int sym, const double S[6][6], const FCOMPLEX mu[3],
                     const FCOMPLEX lamb[3], const FCOMPLEX p[3][3],
                     const FCOMPLEX N_inv[3][3], const double K[3],
                     const double Kc[6], const double vx[3],
                     const double vy[3]);
// Brent minimisation of -hoop / toughness on the bracket (ax, bx, cx).
void FindMinimum(double ax, double bx, double cx, double tol, int sym,
                 const double S[6][6], const FCOMPLEX mu[3],
                 const FCOMPLEX lamb[3], const FCOMPLEX pp[3][3],
                 const FCOMPLEX N_inv[3][3], const double K[3],
                 const double Kc[6], const double vx[3], const double vy[3],
                 double* x, double* fx);
double ComputeKcEff(const double vx[3], const double vy[3], const double Kc[6]);
double ComputeHoopStress(double r, double theta, int sym, const double S[6][6],
                         const FCOMPLEX mu[3], const FCOMPLEX lamb[3],
                         const FCOMPLEX p[3][3], const FCOMPLEX N_inv[3][3],
                         const double K[3]);

// ---------------------------------------------------------------------------
// Interaction integral at a crack-front node.
//
// The caller gathers the quadratic elements around two consecutive front
// edges into a 197-node template: corner planes with front nodes 0, 72, 144
// and middle planes with front nodes 53, 125, the front running 0, 53, 72,
// 125, 144. Around the front nine rays j = 0..8 (0 and 8 on the crack faces,
// 4 ahead, 6 on the +y side). In a corner plane with front node P: P+1+6j the
// quarter-point node, P+2+6j the first-ring node, P+3+6j the node between the
// rings, P+4+6j the second-ring node of ray j; P+5+6j and P+6+6j the first-
// and second-ring arc nodes between rays j and j+1. In a middle plane with
// front node M: M+1+2j and M+2+2j the first- and second-ring nodes of ray j.
//
// evaluation_case: 0 node 72 inside the front, 1 node 72 the last front node,
// 2 node 72 the first front node, 3 node 53 (middle of the first segment).
// num_rings 1 uses the wedge ring only, any other value both rings.

constexpr int kRingNodes = 197;
constexpr int kRingElems = 32;
constexpr int kPressurePts = 21;

// Element rows: node count (15 or 20), then the nodes. Elements 0-15 are the
// wedges of the first ring, 16-31 the bricks of the second.
void GenNodeConn(int conn[kRingElems][21]);

// Results: K = (K_I, K_II, K_III), J, the evaluated node orig and the local
// unit axes xv, yv, zv in global coordinates, the kink angle in degrees.
// Missing orthotropic constants (exactly 0) echo the material message once
// for the stiffness and once for the compliance and give zero results; an
// evaluation_case outside 0..3 sets J = 0 and leaves K and angle alone.
void MIntegral(int num_rings, int evaluation_case, double E1, double E2,
               double E3, double nu12, double nu23, double nu13, double G12,
               double G23, double G31, double angle_z, double angle_x,
               double angle_y, const double Kc[6],
               const double ocoords[kRingNodes][3],
               const double ondisp[kRingNodes][3], double K[3], double* J,
               double orig[3], double xv[3], double yv[3], double zv[3],
               double* angle);
// The same with a uniform pressure on both crack faces.
void MIntegralWithConstPressure(
    int num_rings, int evaluation_case, double E1, double E2, double E3,
    double nu12, double nu23, double nu13, double G12, double G23, double G31,
    double angle_z, double angle_x, double angle_y, const double Kc[6],
    const double ocoords[kRingNodes][3], const double ondisp[kRingNodes][3],
    double pressure, double K[3], double* J, double orig[3], double xv[3],
    double yv[3], double zv[3], double* angle);
// Common body: with have_pressure 1, pressure holds one value per crack-face
// point (five rows along the front: corner rows of five points from the front
// outward, indices 0-4, 8-12, 16-20; middle rows of three, 5-7, 13-15).
void MIntegralWork(int num_rings, int evaluation_case, double E1, double E2,
                   double E3, double nu12, double nu23, double nu13,
                   double G12, double G23, double G31, double angle_z,
                   double angle_x, double angle_y, const double Kc[6],
                   const double ocoords[kRingNodes][3],
                   const double ondisp[kRingNodes][3], int have_pressure,
                   const double pressure[kPressurePts], double K[3], double* J,
                   double orig[3], double xv[3], double yv[3], double zv[3],
                   double* angle);
