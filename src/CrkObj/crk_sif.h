#pragma once
// Stress intensity factors along the fronts of a three-dimensional crack:
// the material at a front edge, the front points and their bases, factors
// by displacement correlation at geometry points, mesh-edge midpoints and
// mesh nodes, their repair and post-processing (ComputeSifs), and the
// history of factors kept from growth step to growth step.
//
// The ThreeDCrk selectors of this file (message sending, OdcSendMsg):
//   "fillCrackFrontPoints"(front, int* count, int* end_pos, highlight) -> 1/0
//   "fillSifsAtGeomPts"(front, Edge*, second_pass) -> 1/0
//   "fillSifsAtMeshPts"(front, Edge*) -> 1/0
//   "fillSifsAtNodes"(front, Edge*, 0) -> 1/0
//   "saveSIFHistory"() -> 1, 0 when a front has no factors
//   "computeSIFHistory"() -> 1
//   "displaySifs"(Edge*) -> 1/0
//   "setSifs"(front, Edge*, count, float* values) -> 1, 0 when count exceeds
//       the points of the recomputed front
//   "setSifsAtNodes"(front, Edge*, count, float* values) -> as setSifs
//   "getSifs"(Edge*) -> 1 when computed after the options dialog was accepted
//   "getSifsAuto"(Edge*, DgbCrkOpt*) -> 1 when computed with those options
//   "returnSifs"(front, int* count, float** ki) -> 1 with count = n_sdv + 1
//       and the front's own K_I array (not a copy); 0 without factors
//   "printSifsAuto"(Edge*, FILE*) -> 1/0
//   "sifsAvail"(front) -> 1 when the front's factors are available
//   "getSIFHistory"(Edge* (not read), FatigueData** steps, int* count) -> 1
//       with the crack's own history array and count = the saved steps (0
//       when none is saved)
// values of setSifs/setSifsAtNodes hold count triples (K_I, K_II, K_III).
// K_II and K_III of a front are read from its SifResp record (kii, kiii).
#include "CrkObj/crk_crack.h"

// ---------------------------------------------------------------------------
// Material at a front edge

// Material type of Crk_MatProps: isotropic, orthotropic.
enum { CRK_MAT_ISO = 0, CRK_MAT_ORTHO = 2 };

// The elastic constants, toughness and temperature of the material the
// front edge lies in, at point pt. Isotropic (mtype 0): entry 0 of emod, nu
// and kic; orthotropic (mtype 2): emod = (E11, E22, E33), nu = (v12, v23,
// v13), gmod = (G12, G23, G31), angles the material axes' rotation angles.
// Temperature-dependent materials are evaluated at the temperature of the
// finite-element results at pt (temp; 0 without such results); a crack face
// between two materials gives their means. 1, or 0 when no crack face of
// the crack is adjacent to the edge or the result query fails.
int Crk_MatProps(OdcObject crack, Edge* edge, GeoPoint pt, int* mtype, float emod[3], float nu[3],
                 float gmod[3], float kic[3], float angles[3], float* temp);
// The orthotropic variant (all nine constants, no toughness).
int Crk_OrthoMatProps(OdcObject crack, Edge* edge, GeoPoint pt, int* mtype, float emod[3],
                      float nu[3], float gmod[3], float angles[3], float* temp);

// ---------------------------------------------------------------------------
// Factors from a crack opening

// The three factors k = (K_I, K_II, K_III) from the relative displacement d
// of the crack faces (local components u, v, w in basis) sampled at
// distance r behind the front, plane strain. Isotropic materials use the
// closed form; orthotropic ones the near-tip displacement field of the
// compliance rotated into the front basis. 1, or 0 when the material gives
// no field (missing constants, singular matrix) or r <= 0.
int Crk_SifsFromOpening(int mtype, const float emod[3], const float nu[3], const float gmod[3],
                        const float angles[3], const LocBasis* basis, const LocPoint* d, float r,
                        float k[3]);

// ---------------------------------------------------------------------------
// Factors along one front

// Computes the factors of one front (points chosen by the crack's options),
// repairs failed points, fixes the end values and plots, averages and saves
// them as the options ask. 1, or 0 when no factors could be computed.
int ComputeSifs(OdcObject crack, Edge* edge, int front);

// Methods of the selectors above (bound in the ThreeDCrk selector table).
ODC_METHOD(crk_m_fillCrackFrontPoints);
ODC_METHOD(crk_m_fillSifsAtGeomPts);
ODC_METHOD(crk_m_fillSifsAtMeshPts);
ODC_METHOD(crk_m_fillSifsAtNodes);
ODC_METHOD(crk_m_saveSIFHistory);
ODC_METHOD(crk_m_computeSIFHistory);
ODC_METHOD(crk_m_displaySifs);
ODC_METHOD(crk_m_setSifs);
ODC_METHOD(crk_m_setSifsAtNodes);
ODC_METHOD(crk_m_getSifs);
ODC_METHOD(crk_m_getSifsAuto);
ODC_METHOD(crk_m_returnSifs);
ODC_METHOD(crk_m_printSifsAuto);
ODC_METHOD(crk_m_sifsAvail);
ODC_METHOD(crk_m_getSIFHistory);
