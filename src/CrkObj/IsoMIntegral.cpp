/*
 * Computes three K values at a crack front from the coordinates and displacements of a fixed
 * template of nodes, using an interaction integral for an isotropic material. The nodes are first
 * moved into a frame centred on node 72. Each chosen element then combines its own field with
 * three auxiliary fields, weighted by a q function, over its Gauss points. The element sums are
 * divided by the area under q along the front and turned into K by a matrix product.
 */
#include "CrkObj/IsoMIntegral.h"

#include <cmath>

namespace {

// The isotropic integral's own values of pi and 2 pi.
constexpr double kIsoPi = 3.141593;
// Twice kIsoPi; the two are passed together to the displacement helper, so they must change
// together.
constexpr double kIsoTwoPi = 6.283186;

// q at the element nodes: [profile][node], profiles left, right, center.
constexpr double kWedgeTwoRings[3][20] = {
    {1, 0.5, 0.5, 0, 0, 0, 0.875, 0.5, 0.875, 0, 0, 0, 0.5, 0.25, 0.25},
    {0, 0, 0, 1, 0.5, 0.5, 0, 0, 0, 0.875, 0.5, 0.875, 0.5, 0.25, 0.25},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0.5, 0.5}};
// Wedge rows list 15 values; the initialiser sets the remaining five to zero.
constexpr double kWedgeOneRing[3][20] = {
    {1, 0, 0, 0, 0, 0, 0.75, 0, 0.75, 0, 0, 0, 0.5, 0, 0},
    {0, 0, 0, 1, 0, 0, 0, 0, 0, 0.75, 0, 0.75, 0.5, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}};
constexpr double kBrickTwoRings[3][20] = {
    {0, 0, 0, 0.5, 0, 0, 0, 0.5, 0, 0.25, 0, 0.25, 0, 0.25, 0, 0.25, 0, 0, 0,
     0.5},
    {0, 0, 0.5, 0, 0, 0, 0.5, 0, 0, 0.25, 0, 0.25, 0.25, 0, 0.25, 0, 0, 0, 0.5,
     0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5, 0, 0.5, 0, 0, 0, 0, 0, 0, 0, 0}};

// Every side other than -1 and 1 selects the center profile.
int profile_of(int node_side) {
  return node_side == -1 ? 0 : (node_side == 1 ? 1 : 2);
}

// With axes as the rows of m this gives the components of v along them. out must not be v, which
// is read again for each row.
void mat_vec(const double m[3][3], const double v[3], double out[3]) {
  for (int i = 0; i < 3; ++i)
    out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

}  // namespace

// D equals (1 + nu)^2 (1 - 2 nu), so nu must not be 0.5. For E = 1 and nu = 0.25, D = 0.78125, the
// diagonal is 1.2, the off-diagonal 0.4 and the shear term 0.4.
void IsotropicStiffnessMatrix(double E, double nu, double C[6][6]) {
  const double D = 1.0 - 3.0 * nu * nu - 2.0 * nu * nu * nu;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) C[i][j] = 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      C[i][j] = i == j ? E * (1.0 - nu * nu) / D : E * (nu + nu * nu) / D;
    C[3 + i][3 + i] = E / (2.0 * (1.0 + nu));
  }
}

// Inverse of the stiffness above; the shear terms are 1 / G because shear strains are engineering
// strains.
void IsotropicComplianceMatrix(double E, double nu, double S[6][6]) {
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) S[i][j] = 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) S[i][j] = i == j ? 1.0 / E : -nu / E;
    S[3 + i][3 + i] = 2.0 * (1.0 + nu) / E;
  }
}

namespace iso_mint {

int VirtualExtensions(int num_rings, int node_side, int num_nodes,
                      double q_weights[20], double pts[kWedgeGaussPts][3],
                      double wts[kWedgeGaussPts]) {
  const int prof = profile_of(node_side);
  // The brick table and rule apply only to 20-node elements of a two-ring run; the other cases use
  // a wedge table. pts and wts are sized for the wedge rule, so kBrickGaussPts must not exceed
  // kWedgeGaussPts.
  const bool brick = num_rings == 2 && num_nodes == 20;
  const double* table = brick             ? kBrickTwoRings[prof]
                        : num_rings == 2 ? kWedgeTwoRings[prof]
                                         : kWedgeOneRing[prof];
  for (int n = 0; n < 20; ++n) q_weights[n] = table[n];
  const int npts = brick ? kBrickGaussPts : kWedgeGaussPts;
  for (int g = 0; g < npts; ++g) {
    for (int k = 0; k < 3; ++k)
      pts[g][k] = brick ? BrickGaussPoints[g][k] : WedgeGaussPoints[g][k];
    wts[g] = brick ? BrickGaussWeights[g] : WedgeGaussWeights[g];
  }
  return npts;
}

void AuxiliaryNodalDisp(int num_nodes, const double coords[][3],
                        const double S[6][6], double disps_2a[][3],
                        double disps_2b[][3], double disps_2c[][3]) {
  for (int n = 0; n < num_nodes; ++n) {
    const double x = coords[n][0], y = coords[n][1];
    const double r = std::sqrt(x * x + y * y);
    double theta = std::atan2(y, x);
    // atan2 sees only the one node, while this call gets the whole element and theta by address,
    // so it can change the angle before it is used.
    RingFaceSideTheta(num_nodes, coords, kIsoPi, &theta);
    double mtx[3][3];
    IsotropicDispMtxWithPi(kIsoPi, kIsoTwoPi, r, theta, S, mtx);
    for (int i = 0; i < 3; ++i) {
      // Column j of mtx is the displacement vector of auxiliary field j.
      disps_2a[n][i] = mtx[i][0];
      disps_2b[n][i] = mtx[i][1];
      disps_2c[n][i] = mtx[i][2];
    }
  }
}

void ElemContrib(int num_rings, int node_side, int num_nodes,
                 const double coords[][3], const double disps_1[][3],
                 const double C[6][6], const double S[6][6], int eval_case,
                 double m_contrib[3]) {
  // At an end of the front (cases 1 and 2) q rises to 1 on the template's
  // end plane; the z-gradient of q would add the flux through that plane.
  const int terms = (eval_case == 1 || eval_case == 2) ? 2 : 3;
  double q[20], pts[kWedgeGaussPts][3], wts[kWedgeGaussPts];
  const int npts =
      VirtualExtensions(num_rings, node_side, num_nodes, q, pts, wts);
  double aux[3][20][3];
  AuxiliaryNodalDisp(num_nodes, coords, S, aux[0], aux[1], aux[2]);
  const double(*const aux_disp[3])[3] = {aux[0], aux[1], aux[2]};
  // add_interaction accumulates over the Gauss points, so the sums must start at zero.
  for (int a = 0; a < 3; ++a) m_contrib[a] = 0.0;
  for (int g = 0; g < npts; ++g) {
    RingGaussPoint gp;
    // Must run first, since the position and displacement gradient used below come from gp.
    gp.eval(num_nodes, coords, disps_1, aux_disp, q, pts[g][0], pts[g][1],
            pts[g][2], wts[g]);
    const double r = std::sqrt(gp.x[0] * gp.x[0] + gp.x[1] * gp.x[1]);
    const double theta = std::atan2(gp.x[1], gp.x[0]);
    double fe_stress[6];
    FemStress(gp.fe_grad, C, fe_stress);
    double mtx[5][3], sa[3][6];
    // One matrix at this r and theta serves all three auxiliary stress states.
    IsotropicStressMtxWithPi(kIsoTwoPi, r, theta, mtx);
    AuxiliaryStressFromMtx(mtx, S, sa[0], sa[1], sa[2]);
    const double* const aux_stress[3] = {sa[0], sa[1], sa[2]};
    gp.add_interaction(fe_stress, aux_stress, terms, m_contrib);
  }
}

}  // namespace iso_mint

// |pnt1 - pnt0|.
static double DistanceBetween(const double pnt0[3], const double pnt1[3]) {
  return SegLength(pnt0, pnt1);
}

void IsoMIntegral(int num_rings, int evaluation_case, double E, double nu,
                  const double loc_pts[kRingNodes][3],
                  const double loc_dsp[kRingNodes][3], double K[3]) {
  // K is cleared before the arguments are checked, so an unsupported ring count or case returns
  // zeros.
  for (int k = 0; k < 3; ++k) K[k] = 0.0;
  if ((num_rings != 1 && num_rings != 2) || evaluation_case < 0 ||
      evaluation_case > 3)
    return;
  // Entry 0 of a row is the element's node count, and the entries after it are its node numbers.
  int conn[kRingElems][21];
  GenNodeConn(conn);
  double C[6][6], S[6][6];
  IsotropicStiffnessMatrix(E, nu, C);
  IsotropicComplianceMatrix(E, nu, S);

  // Frame about node 72.
  const double* tip = loc_pts[72];
  double mouth[3], axes[3][3], yt[3];
  for (int k = 0; k < 3; ++k) mouth[k] = 0.5 * (loc_pts[76][k] + loc_pts[124][k]);
  // yt is only a provisional direction and must not be parallel to axes[0]. The first cross
  // product gives an axis normal to both, the second a y axis normal to the other two. Both are
  // normalised afterwards because yt need not be perpendicular to axes[0], which makes the
  // products shorter than 1.
  NormalizedDirection(mouth, tip, axes[0]);
  NormalizedDirection(tip, loc_pts[112], yt);
  CrossProd(axes[0], yt, axes[2]);
  CrossProd(axes[2], axes[0], axes[1]);
  Normalize(axes[1]);
  Normalize(axes[2]);

  double lc[kRingNodes][3], ld[kRingNodes][3];
  for (int n = 0; n < kRingNodes; ++n) {
    double d[3], u[3];
    for (int k = 0; k < 3; ++k) {
      d[k] = loc_pts[n][k] - tip[k];
      // Removing the displacement of node 72 takes out the rigid translation.
      u[k] = loc_dsp[n][k] - loc_dsp[72][k];
    }
    mat_vec(axes, d, lc[n]);
    // Clears rounding noise that would flip the angle: with x < 0, y = -1e-17 makes atan2 return
    // about -pi, while y = 0.0 gives +pi.
    for (int k = 0; k < 3; ++k)
      if (std::fabs(lc[n][k]) < 1e-12) lc[n][k] = 0.0;
    mat_vec(axes, u, ld[n]);
  }

  const double L0 = DistanceBetween(lc[72], lc[0]), L1 = DistanceBetween(lc[72], lc[144]);
  // Element ranges [first, last) of the wedge ring; the brick ring follows
  // 16 elements later.
  double area;
  int first, last;
  // area is the integral of q along the front. In case 0, q rises to 1 and falls back, so lengths
  // 2 and 4 give 3; cases 1 and 2 keep one half of that. The last case is a parabola of height 1
  // over L0, with area 2/3 L0, so length 3 gives 2.
  switch (evaluation_case) {
    case 0:
      area = (L0 + L1) / 2.0, first = 0, last = 16;
      break;
    case 1:
      area = L0 / 2.0, first = 0, last = 8;
      break;
    case 2:
      area = L1 / 2.0, first = 8, last = 16;
      break;
    default:
      area = 0.666666667 * L0, first = 0, last = 8;
      break;
  }
  double M[3] = {0.0, 0.0, 0.0};
  for (int ring = 0; ring < num_rings; ++ring)
    for (int e = first + 16 * ring; e < last + 16 * ring; ++e) {
      // Each ring has eight elements on either side of node 72: 0 to 7 and 16 to 23 get -1, 8 to
      // 15 and 24 to 31 get 1. Case 3 uses the center profile throughout.
      const int side = evaluation_case == 3 ? 0 : ((e / 8) % 2 == 1 ? 1 : -1);
      const int nn = conn[e][0];
      double ec[20][3], ed[20][3];
      for (int n = 0; n < nn; ++n)
        for (int k = 0; k < 3; ++k) {
          ec[n][k] = lc[conn[e][1 + n]][k];
          ed[n][k] = ld[conn[e][1 + n]][k];
        }
      double m[3];
      iso_mint::ElemContrib(num_rings, side, nn, ec, ed, C, S, evaluation_case,
                            m);
      for (int a = 0; a < 3; ++a) M[a] += m[a];
    }
  // Turns the totals into values per unit of front length, which the matrix below expects before
  // giving K.
  for (double& m : M) m /= area;
  double MtoK[3][3];
  const double unused[6][6] = {};
  const FCOMPLEX none[3] = {}, none3[3][3] = {};
  GetMToKMatrix(0, S, unused, none, none3, none3, MtoK);
  mat_vec(MtoK, M, K);
}
