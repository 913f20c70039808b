#pragma once
// ShellCrk: a through crack in a shell model. The crack is a chain of GEO
// edges torn into two coincident edge chains (the crack sides, side 1 the
// main side) with two ends, each either a tip inside the shell or a point on
// the shell's boundary. The class keeps the two ends, the fracture
// parameters of each end and the crack points of the last crack-closure
// computation; the crack itself lives in the topology.
//
// Factory "ShellCrk Factory":
//   "new"()                         a new crack in the crack table, name
//                                   "ShellCrack_<n>", both ends empty
//   "read"(FILE*, ascii, int* ok)   the crack record of the model file
// Instance selectors (every result an int):
//   "free", "write"(FILE*, ascii), "numTips",
//   "tipCoordSys"(Vertex* tip, float[9] out), "crackLength"(float* out),
//   "tipMetric"(Vertex* tip, float* out), "endNumOfVt"(Vertex*),
//   "matAndGeomProps"(float* E, float* nu, float* thickness),
//   "setSif"(end, float[4]), "getSif"(end, float[4] out),
//   "findInclinedAngle"(Vertex* tip, double* out),
//   "sigMaxAngle"(DgbShellCrkProp*, float* out),
//   "showGrowthInc"(Vertex* tip), "extend"(Vertex* tip),
//   "initiate"(ShellCrkDsc*), "initialize"(vb, ve, tb, te),
//   "grow"(ShellCrkDsc*), "merge"(OdcObject other, Vertex* v, Vertex* w),
//   "deleteCrack", "computeKMCC"(Vertex* msh_tip, float[4] out),
//   "computeTdsp"/"computeTdspGN"(Vertex* tip, ShellDispCorrData[4]),
//   "computeTint_BR"/"computeTintGN_BR"/"computeTint_PF"/
//   "computeTintGN_PF"(Vertex* tip, ShellContourData*),
//   "modeSeparation"(ShellContourData*, float[9], ShellElContour* sym out,
//   ShellElContour* anti out), "writeCplrDesc"(FILE*),
//   "writeSTAGSDesc"(FILE*, int i, DgbRunSTAGS*, STAGSInpData*, int* layer),
//   "writeSTAGSPartDesc"(FILE*, int* layer),
//   "getNumSTAGSPartDesc"(FILE*, int* count out).
// Vertices are GEO vertices except the MSH tip of "computeKMCC".
#include <cstdio>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_utl.h"
#include "Ait/ait_stags.h"
#include "Dgb/dgb_shellcrk.h"
#include "Dgb/dgb_runstags.h"

// ---------------------------------------------------------------------------
// Instance record

typedef struct _shellCrkRec {
  CrackRec crack;
  int is_tip[2];          // per end: 1 a tip, 0 an end on the shell boundary
  Vertex* end_vt[2];      // per end: the GEO end vertex (side 1 for a boundary end)
  int par_exists[2];      // per end: factors stored by setSif
  float frac_par[2][9];   // K_I, K_II, k1, k2, T, rc, KIc1, KIc2, (unused)
  void* seg_inc;          // display segment of the predicted increment
  void* finish_data;      // the FINISH binding that removes it
  char name[80];
  int main_on_n2_at0;     // always 0
  lstHandle ptLST;        // ShellCrkPoint entries of the last crack closure
  lstHandle lineLST;
  int tip[2];             // always 0
  OdcObject gcm_obj;
} ShellCrkRec;

// Entries of the fracture parameter rows.
enum { SCP_KI = 0, SCP_KII = 1, SCP_K1 = 2, SCP_K2 = 3, SCP_T = 4, SCP_RC = 5, SCP_KIC1 = 6,
       SCP_KIC2 = 7 };

// One crack point of the crack-closure computation: the analysis-model
// nodes of side 1 and side 2 and a Point object at the side-1 node.
typedef struct _shellCrkPoint {
  int node1;
  int node2;
  OdcObject point;
} ShellCrkPoint;

// A picked crack path: the chain of GEO edges from v_begin to v_end and
// the GEO faces on one side of it.
typedef struct _ShellCrkDsc {
  int n_edges;
  Edge** edges;
  int n_faces;
  Face** faces;
  Vertex* v_begin;
  Vertex* v_end;
} ShellCrkDsc;

extern OdcClassRec ShellCrkClassRec;
extern OdcClassRec _ShellCrkClassRec;

// Registers ShellCrk with the crack table ("ShellCrk").
void crk_RegisterShellClass();

// The instance record of a shell crack; null for any other handle.
ShellCrkRec* crk_shell(OdcObject crk);

// ---------------------------------------------------------------------------
// Ends and sides

// end_vt[end] and is_tip[end]; an end other than 0 or 1 changes nothing.
void GetEndInfo(OdcObject crack, int end, Vertex** vertex, int* is_tip);
void SetEndInfo(OdcObject crack, int end, Vertex* vertex, int is_tip);
// Renumbers the crack sides on all five levels along the crack from an
// end; moves the other end, when it is a boundary end, to its side-1 copy.
int UpdateSides(OdcObject crack, int end);
// Records the crack on its side-1 GEO edges (current level GEO).
void UpdateFSlinks(OdcObject crack);

// ---------------------------------------------------------------------------
// Paths and tip geometry (current level unless stated)

struct ShellBdryEntry {
  Vertex* vertex;
  Edge* edge;  // the crack edge to the next entry; null on the last
};

// The crack edges at a vertex in edge order, with their other vertices.
int AdjCrkEntities(Vertex* v, std::vector<Vertex*>* vertices, std::vector<Edge*>* edges);
// The vertices of one crack side from v to the far end, each with the
// crack edge to the next one.
void FillBdryLST(Vertex* v, std::vector<ShellBdryEntry>* list);
// The vertex of level 0 (GEO) .. 4 (MSH) whose GEO parent is g; null for
// none. The current level is kept.
Vertex* ChildVt(int level, Vertex* g);
// The side-1 crack edge at a vertex (the mate of the first side-2 one when
// there is none); null when the vertex has no crack edge.
Edge* TipEdgeOnMain(Vertex* v);
// The faces of an edge (at most two) and for each the other edge of that
// face at v. Returns the number of faces.
int AdjThings(Edge* e, Vertex* v, std::vector<Edge*>* edges, std::vector<Face*>* faces);
// e1 ahead of the tip, e2 across the crack in the surface, e3 the surface
// normal, at a GEO tip (GEO level made current for the call).
int TipCoordSys(Vertex* t, float out[9]);
int TipMetric(Vertex* t, float* out);
int CrackLength(OdcObject crack, float* out);
// E11, v12 and the thickness of layer 0 of the property of the first face
// at end 0.
int MatAndGeomProps(OdcObject crack, float* E, float* nu, float* thickness);
// The elements about a MSH tip on the main side within the sector angle.
void ElemsOnMainSide(Vertex* t, std::vector<int>* out);

// ---------------------------------------------------------------------------
// Stress intensity factors and T-stress

typedef struct _disp_corr_data {
  float coord[3];
  float disp[3];
} ShellDispCorrData;

typedef struct _el_contour_data {
  int num_nodes;
  float coord[8][3];
  float disp[8][3];
  float q[8];
} ShellElContour;

typedef struct _contour_data {
  int num_elems;
  void* face_data;
  ShellElContour* el_contour;
} ShellContourData;

// out[0..2] = (v . e1, v . e2, v . e3) of in[0..2], out[3..5] likewise.
void TransformLocal(const float in[6], const float basis[9], float out[6]);

// The energy release rates of the four modes from the tip force and moment
// and the opening behind the tip, both in the tip system:
// W_i = dU_i F_i / (2 da h); G0 = W1 + W5, G1 = W0, G2 = W3, G3 = W2 + W4.
void ShellCrkEnergyRates(const float F[6], const float dU[6], double da, double h, double W[6],
                         double G[4]);
// K_I, K_II, k1, k2 from the four rates (negative rates are printed and
// taken by magnitude).
void ShellCrkKfromG(double G[4], double E, double nu, float K[4]);

// ---------------------------------------------------------------------------
// Kink angle

// The criterion function of the T-stress and toughness-ratio kink angle.
double Eval_TB(double a, double b, double theta, double c, double e);
// The kink angle (degrees) of K_I, K_II, T, rc, KIc1, KIc2, n and the
// material angle alpha (radians); 1, or 0 when K_I < 0 or a search does
// not converge.
int ShellCrkKinkAngle(double KI, double KII, double T, double rc, double KIc1, double KIc2,
                      double n, double alpha, float* out);

// The crack-closure factors K_I, K_II, k1, k2 from the tip node's force
// and moment F and the displacements and rotations U1 (side 1) and U2
// (side 2) of the node pair behind the tip, all global; basis the tip
// system, da the element length at the tip, h the thickness. The rates
// and negative-rate warnings are printed on standard output.
int ShellCrkClosure(const float F[6], const float U1[6], const float U2[6], const float basis[9],
                    double da, double h, double E, double nu, int end, int main_on_n2_at0,
                    float K[4]);
// The T-stress of two crack-face point pairs by displacement correlation
// (gn: with Green-Lagrange strains) about the tip at c; 0 on a zero
// crack-parallel distance.
int ShellCrkTdsp(const float c[3], const float basis[9], double E, const ShellDispCorrData r[4],
                 int gn, double* T);
// The T-stress by the Betti contour integral.
double ShellCrkTBetti(const ShellContourData* contour, const float c[3], const float basis[9],
                      double E, double nu, int gn);
// The symmetric and antisymmetric local displacements of a contour that
// runs from one crack face around the tip to the other; 0 for an odd
// count or an element that is not a quadrilateral.
int ShellCrkModeSeparation(const ShellContourData* contour, const float basis[9],
                           ShellElContour* sym, ShellElContour* anti);

struct ShellPFResult {
  double J = 0, T = 0;
  int separated = 0;
  double Js = 0, Ja = 0, KI = 0, KII = 0;
};
// J, the Eshelby point-force T-stress and, when the contour separates, the
// mode factors from the two parts of J. The separation is asked of the
// crack by message when crack is not 0.
int ShellCrkTPF(OdcObject crack, const ShellContourData* contour, const float c[3],
                const float basis[9], double E, double nu, int gn, ShellPFResult* res);

// ---------------------------------------------------------------------------
// Growth

// The predicted new tip point of a tip: the property dialog on the tip's
// parameters and kink angle; 0 when it is cancelled or t is no end.
int ProjPt(OdcObject crack, Vertex* t, float out[3]);
// The dialog's "Recalculate Angle": the kink angle of the record.
void ShellCrk_Alter_help(DgbShellCrkProp* p);
// 1 when P lies within *tol on a face that also holds v; the pair gets v
// and the point mapped onto that face.
int PtOnFace(Vertex* v, const float P[3], float* tol, Map_pnt pair[2]);

// ---------------------------------------------------------------------------
// STAGS records

// Sets *flag to 0 when the options close crack nodes and list v.
void ChkOpenCloseNodes(Vertex* v, const STAGSInpData* options, int* flag);
