#pragma once
// Interaction integral at a crack-front node for an isotropic material.
//
// Same 197-node ring template, evaluation cases and element lists as
// MIntegral (MIntegral.h), with the material given by Young's modulus and
// Poisson's ratio. The local frame is taken about node 72 for every case: x
// from the crack mouth (midpoint of the second-ring nodes of the two crack
// faces) to node 72, z normal to x and to the direction toward the second-ring
// node of ray 6, y = z x x; all three normalised. With two rings q falls
// linearly from 1 at the front to 0.5 at the outer wedge corners and to 0 at
// the outer brick corners.
#include "CrkObj/MIntegral.h"

// K = (K_I, K_II, K_III). num_rings must be 1 or 2 and evaluation_case 0..3;
// other values give K = 0.
void IsoMIntegral(int num_rings, int evaluation_case, double E, double nu,
                  const double loc_pts[kRingNodes][3],
                  const double loc_dsp[kRingNodes][3], double K[3]);

// 6x6 isotropic stiffness and compliance (component order of CompMath.h).
void IsotropicStiffnessMatrix(double E, double nu, double C[6][6]);
void IsotropicComplianceMatrix(double E, double nu, double S[6][6]);

// Pieces of the isotropic integral, for its tests.
namespace iso_mint {

// Values of q at the element nodes for node_side -1 (left), 1 (right) or 0
// (center), and the Gauss rule of the element; returns the point count.
int VirtualExtensions(int num_rings, int node_side, int num_nodes,
                      double q_weights[20], double pts[kWedgeGaussPts][3],
                      double wts[kWedgeGaussPts]);
// Unit-field displacements at the nodes, from their local polar position.
void AuxiliaryNodalDisp(int num_nodes, const double coords[][3],
                        const double S[6][6], double disps_2a[][3],
                        double disps_2b[][3], double disps_2c[][3]);
// One element's interaction shares; eval_case 1 and 2 (an end of the front)
// leave out the z-gradient of q, as MIntegral does.
void ElemContrib(int num_rings, int node_side, int num_nodes,
                 const double coords[][3], const double disps_1[][3],
                 const double C[6][6], const double S[6][6], int eval_case,
                 double m_contrib[3]);

}  // namespace iso_mint
