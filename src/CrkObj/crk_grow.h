#pragma once
// From stress intensity factors to a new crack front: the growth-direction
// criteria and extension laws, the growth direction, extension and new
// point of every front point, the fit of the new front and where it meets
// the model's surfaces, the per-front ".info" result file and the
// extensions of a sequence of load cases read back from such files.
//
// Angles handed between the criteria and their callers are in degrees,
// measured in the e1-e2 plane of the point's local basis from e1 toward e2;
// a kink angle theta gives the direction cos(theta) e1 + sin(theta) e2.
//
// The ThreeDCrk selectors of this file (message sending, OdcSendMsg); the
// first argument is an edge of the front concerned, and every selector
// answers 0 when the edge lies on no front of the crack:
//   "getExtDir"(Edge*, float* max_ext, float* k_max) -> 1, 0 on cancel or
//       failure; max_ext > 0 scales the extensions linearly in K_I so that
//       K_I = *k_max grows by *max_ext
//   "getExtDirAuto"(Edge*, int* dir_model, float auto[3]) -> 1/0; auto =
//       (the step's maximum extension, power, minimum extension)
//   "getMaxMinExtension"(Edge*, double* largest, double* smallest) -> 1, 0
//       without extensions
//   "setExtFrtPts"(Edge*, float* ext) -> 1
//   "setExtFrtPtsAuto"(Edge*, float auto[3], double* largest_all) -> 1/0
//   "setNewFrtPts"(Edge*, float* ext, float* pts) -> non-zero
//   "getNewFrtPts"(Edge*, float* pts) -> 1, 0 without extensions
//   "extAvail"(front) -> 1 when the front's extensions are available
//   "showNewFront"(Edge*, float* new_pts, int* edge_division) -> 1 when a
//       fit is available
//   "showNewFront_Helper"(Edge*, DgbPoly*, float* fitted) -> 1/0
//   "showNewFrontAuto"(Edge*, float* new_pts, DgbAutoProp*) -> 1/0
//   "fitAvail"(front) -> 1 when the front's fitted points are available
//   "fileInfo"(Edge*, no_dialog, const char* base, front) -> 1 when the
//       file was written
// Point arrays hold n_sdv + 1 points (x, y, z floats) of the front.
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Dgb/dgb_crkgrow.h"

// ---------------------------------------------------------------------------
// Growth-direction criteria and extension laws

// Direction criteria (dir_model) and extension laws (ext_model).
enum {
  CRK_DIR_SIGMA_MAX = 0,
  CRK_DIR_G_MAX = 1,
  CRK_DIR_S_MIN = 2,
  CRK_DIR_PLANAR = 3,
  CRK_DIR_TIAN = 4,
};
enum { CRK_EXT_POWER = 0, CRK_EXT_K1C = 1, CRK_EXT_KEFF = 2 };

// The angle of a point whose direction could not be computed.
constexpr float CRK_FAILED_ANGLE = 999.999f;

// The kink angle theta[i] and direction dir[i] of every point by the
// criterion; points whose angle failed take the mean of two valid
// neighbours, else 0 (dir e1). 1, or 0 when a material lookup or a
// criterion fails (criteria 1, 2 fail the front at a negative K_I).
int GetCrkDirection(int dir_model, OdcObject obj, int n_pts, GeoPoint* pts, Edge** edges,
                    float* ki, float* kii, float* kiii, LocBasis* triad, GeoPoint* dir,
                    float* theta);
// The extension of every point by the law, its parameters edited in the
// law's dialog (kept for the program run). 1, or 0 on cancel or failure.
int GetCrkExtension(int ext_model, OdcObject obj, int num_pts, GeoPoint* pts, Edge** edges,
                    float* ki, float* kii, float* kiii, LocBasis* triad, float* ext);
// The parameters of the three laws as the next dialog will show them
// (preset on first use with every field the law reads set to 1).
DgbCrkExtPOW* Crk_ExtPOWParams();
DgbCrkExtK1c* Crk_ExtK1cParams();
DgbCrkExtKEff* Crk_ExtKEffParams();

// Maximum hoop stress angle: 1, or -1 (theta 0) for a negative K_I.
int Crk_MaxCircStress(float* ki, float* kii, float* theta);
// Maximum energy release rate and minimum strain energy density angles,
// searched from the hoop stress angle; 0 (extremum 0) for a negative K_I.
int Crk_MaxGTheta(float* ki, float* kii, float* kiii, float* E, float* nu, float* theta,
                  float* gmax);
int Crk_MinSedTheta(float* ki, float* kii, float* kiii, float* E, float* nu, float* theta,
                    float* smin);
// Energy release rate of the crack kinked by theta, and the strain energy
// density factor in the direction theta.
float Crk_SifToGTheta(float theta, float ki, float kii, float kiii, float E, float nu);
float Crk_SifToSedTheta(float theta, float ki, float kii, float kiii, float E, float nu);
// Three-point walk to the minimum of maxmin * f (maxmin -1 maximises):
// *guess the angle found, *f_min the function there; the rounds made.
typedef float (*CrkThetaFunc)(float theta, float ki, float kii, float kiii, float E, float nu);
int Optimize(int maxmin, CrkThetaFunc f, float* ki, float* kii, float* kiii, float* E, float* nu,
             float* guess, float* delta, float* f_min);
// Tian's criterion: theta the root of Tian's function nearest -90 degrees
// (+90 for a negative K_II), 0 when it has none, CRK_FAILED_ANGLE when the
// root search does not converge. 1.
int Crk_Tian(float* nu, float* ki, float* kii, float* kiii, float* theta);
double Tian_Operator(double nu, double KI, double KII, double KIII, double x);
int Tian_FindBracket(double nu, double KI, double KII, double KIII, double* x1, double* x2,
                     double* f1, double* f2);
// Brent's method on the bracket; 1e26 without convergence in 20 rounds.
double Tian_FindRoot(double nu, double KI, double KII, double KIII, double x1, double x2,
                     double f1, double f2);

// ---------------------------------------------------------------------------
// New fronts

// The fit options of the interactive command and of the automatic loop
// (kept for the program run; the interactive one is preset on its first
// use).
DgbPoly* Crk_InteractivePoly();
DgbPoly* Crk_AutoPoly();
// The growth models of the interactive command (preset {0, 0} on the first
// getExtDir).
DgbCrkModel* Crk_GrowthModel();

// Matches each vertex of the list to the nearest of the n search points at
// or after the previous match; idx[k] its index, out[k] the matching point
// of copy. 1, or 0 when a vertex finds no point.
int GetSegEndPosition(lstHandle vlst, GeoPoint* out, int* idx, int n, GeoPoint* search,
                      GeoPoint* copy);
// The single polynomial fit of an open front's new points; 1 / 0.
int FitFrntPts_Open(OdcObject crack, int front, int order, Reg_pnt* fit_pts, int num_faces,
                    Face** faces);
// The piecewise polynomial fit of an open front; 1 / 0.
int FitFrntPtsMulti_Open(OdcObject crack, int front, DgbPoly* poly, Reg_pnt* fit_pts,
                         int num_faces, Face** faces);
// The piecewise Hermite fit of a closed front; 1 / 0 (a piece of fewer
// than four points fails).
int FitFrntPts_Closed(OdcObject crack, int front, Reg_pnt* fit_pts);

// ---------------------------------------------------------------------------
// Front result files and load sequences

// The crack number of a crack name: the integer after its last "_", 0
// without one (the number in front result file names).
int crk_crack_number(const char* name);
// Newman's crack-opening function: 1 - (0.825 - 0.34 a + 0.05 a^2)
// cos(pi s_max / (2 s_flow))^(1/3), a the constraint factor.
double ComputeKopFactor(double alpha, double flow_stress, double max_stress);
// The new points of a front grown by a sequence of load cases read from
// the ".info" files of one step (MInt first, then DCor); the caller owns
// the three arrays. 1 / 0 (console messages).
int crk_ext_load_case(const char* base, int step, int crack, int front, int n_cases, int unused,
                      double max_ext, double exponent, double coef, double max_stress,
                      double flow_stress, int* count, float** pts, float** max_ki,
                      float** max_kii);
int ComputeSequenceLoadExtensions(int n_cases, char** names, char** alt_names, double max_ext,
                                  double coef, double exponent, double flow_stress,
                                  double max_stress, double*** pts, int* count, float** max_ki,
                                  float** max_kii);

// Methods of the selectors above (bound in the ThreeDCrk selector table).
ODC_METHOD(crk_m_getExtDir);
ODC_METHOD(crk_m_getExtDirAuto);
ODC_METHOD(crk_m_getMaxMinExtension);
ODC_METHOD(crk_m_setExtFrtPts);
ODC_METHOD(crk_m_setExtFrtPtsAuto);
ODC_METHOD(crk_m_setNewFrtPts);
ODC_METHOD(crk_m_getNewFrtPts);
ODC_METHOD(crk_m_extAvail);
ODC_METHOD(crk_m_showNewFront);
ODC_METHOD(crk_m_showNewFront_Helper);
ODC_METHOD(crk_m_showNewFrontAuto);
ODC_METHOD(crk_m_fitAvail);
ODC_METHOD(crk_m_fileInfo);

// ---------------------------------------------------------------------------
// Growth in the topology
//
// The ThreeDCrk selectors of crack growth:
//   "growCrack"(Edge*, unused, int edge_division) -> 1 when the front of the
//       edge was grown to its fitted points (new edges, faces torn into the
//       crack, edges subdivided again: edge_division 1 keeps the counts and
//       ratios of the crack edges that existed before); the front lists are
//       left to the caller (fillFrontLists). 0 on failure: the edits made so
//       far stay.
//   "tearMoreFaces"(_gblFaceCollection*, int branch_code) -> 1 when the
//       faces were torn into the crack and its fronts found again.
//   "mergeCracks"(OdcObject other) -> the result of freeing this crack
//       after its faces and edges were handed to the other crack.

// The new front edges of the front along its fitted points, with the
// transition edges where the fit leaves the model, the connecting edges
// from the old front's vertices to the new front and the closing edges on
// the faces at the old ends; out holds them all on 1. 0 after the message
// of the failing step; edges made before stay in the model.
int CreateEdges(OdcObject crack, int front, Reg_pnt* fit, std::vector<Edge*>& out);
// The distance within which a new front point counts as lying on the
// model's entities: a tenth of the crack tolerance, but below half the
// smallest positive distance of a point from its new point, so that a new front is never taken
// for the old one.
float crk_new_front_tol(const ThreeDCrkRec* c, const SifResp* r);
// The connecting edges (appended to out) from each old front vertex to its
// partner among the new front's ends (two per new edge, with the indices
// of their fitted points). 1 / 0.
int CreateConnectEdges(OdcObject crack, int front, Reg_pnt* fit,
                       const std::vector<Edge*>& new_edges, const std::vector<Vertex*>& ends,
                       const std::vector<int>& end_idx, std::vector<Edge*>& out);

ODC_METHOD(crk_m_growCrack);
ODC_METHOD(crk_m_tearMoreFaces);
ODC_METHOD(crk_m_mergeCracks);
