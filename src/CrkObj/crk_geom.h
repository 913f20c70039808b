#pragma once
// Crack geometry against the model: crack faces made from loops of edges,
// fitted fronts and straight lines intersected with the model's surfaces,
// points placed on crack faces, and the crack-opening displacements and
// size of a crack from the analysis results.
//
// Tolerances and points are single precision; lists handed back through
// pointer-to-pointer arguments come from the program heap (utl) and belong
// to the caller.
#include "CrkObj/CrvFit.h"
#include "Odcp/odc.h"
#include "Red/red_geom.h"
#include "Red/red_split.h"

struct _locbasis;
struct _locpoint;

// ---------------------------------------------------------------------------
// Crack faces from edge loops

// A closed loop of edges: edges in order, their lengths, and the vertices
// in order (the start vertex first and again last: n + 1 entries).
struct CrkLoop {
  int n;
  Edge** edges;
  float* lengths;
  Vertex** verts;
};

// Faces in one region from edges that bound them: triangles and loops
// with one crack-front edge become one face; otherwise closed loops are
// searched, loops of more than four corners split by new edges, and a
// face made from every accepted loop. *n_faces in: room of *faces, out:
// faces made; *n_split likewise for the split halves (*split). Both
// arrays grow (utl heap) and may come in null with room 0. 1 on success;
// 0 (no face made) on failure, "crk_lib_FaceFromEdges: Error adding face;
// %d edges\n" for fewer than three edges.
int crk_lib_FaceFromEdges(float* tol, int n, Edge** edges, Region* region, int* n_faces,
                          Face*** faces, int* n_split, Edge*** split);
// The same region by region; 1 when no region failed, *n_faces the total.
int crk_lib_FaceFromEdgesInReg(float* tol, int n, Edge** edges, int n_reg, Region** regions,
                               int* n_faces, Face*** faces);
// A face from edges that form one boundary in one region; 1 / 0 (the
// failing check is named on the console echo).
int crk_lib_CreateFace(int n, Edge** edges, Region* region, Face** face);

// The search stack of the loop search (module-wide, one search at a time).
int crk_lib_PushOnStack(Edge* edge, Vertex* vertex, float length);

// Splitting or accepting a loop: 2 the loop is a face, 1 the loop was
// split (*new_edge added, *split_half the second half of the edge split,
// or null), 0 failure.
int crk_lib_BreakLoop(float* tol, CrkLoop* loop, Region* region, Edge** new_edge,
                      Edge** split_half);
// The corner angles of a loop (angle at the start vertex of edge k).
void crk_lib_LoopAngles(const CrkLoop* loop, float* angles);
// Cuts a triangle off a corner of at most 95 degrees; 1 with *new_edge.
int crk_lib_CutOffTriangle(CrkLoop* loop, const float* angles, Region* region, float* tol,
                           Edge** new_edge);
// The split point of a loop edge facing corner k; 1 with *pt (its edge and
// position).
int crk_lib_ClosestLoopEdge(CrkLoop* loop, int k, Region* region, float* tol, EdgPnt* pt);

// 1 the segment p0-p1 lies in the region, 2 it leaves the region, 0 its
// midpoint lies on a model face.
int crk_lib_LineInReg(float* p0, float* p1, Region* region, float* tol);
// 1 when the segment crosses none of the edges (straight and spline edges
// tested), else 0.
int crk_lib_CrossEdges(float* p0, float* p1, int n, Edge** edges, float* tol);
// 0 when the segment passes within 5 tol of a loop vertex other than i0
// and i1, else 1.
int crk_lib_LineCloseToEdge(int i0, int i1, const CrkLoop* loop, float* tol, float* p0,
                            float* p1);
// 1 and the meeting point (on line 1) when the two segments (parameters 0
// .. 1) meet within *tol.
int crk_lib_IntersectLines(GeoLine* line1, GeoLine* line2, float* tol, GeoPoint* pt);
// The exact test: 1 when the two lines meet (threshold 1e-10).
int crk_lib_IntersectLines_old(GeoLine* line1, GeoLine* line2);

// ---------------------------------------------------------------------------
// Fitted fronts and lines against the model's surfaces

// Where a fitted polynomial front meets the surfaces near one end
// (end_flag 0: the start, parameters up to 0.5; 1: the far end): searched
// in [*sp, *fp], then once more in the window widened by twice its width
// on each side and clamped to the end's half. 1 with *out and *par; 0
// ("Polynomial did not intersect a surface.\n") with *par the widened
// upper bound. face_list (num_faces, may be 0) restricts the hits.
int PolyIntsctSurfAtPar(int level, int order, GeoPoint* coefs, float* tol, float* sp, float* fp,
                        int end_flag, Map_pnt* out, float* par, int num_faces, Face** face_list);
int EvalPolyIntersection(int level, float* tol, int order, GeoPoint* coefs, float* par0,
                         float* par1, int end_flag, Map_pnt* out, float* par, int num_faces,
                         Face** face_list);
// The same on interval intv of a Hermite front (length parameters), the
// search running from *fp down to *sp.
int HermIntsctSurfAtPar(int level, int intv, HermPoly* poly, float* tol, float* sp, float* fp,
                        Map_pnt* out);
int EvalHermIntersection(int level, int intv, HermPoly* poly, float* tol, float* par0,
                         float* par1, Map_pnt* out, float* par);
// The surfaces a line meets (line parameter above -0.5): *count in: room
// of the three arrays (0: they are allocated with room 10), out: hits; the
// arrays grow by 10. 1 when a surface was hit.
int LineIntsctSurf(int level, float* tol, GeoPoint* start, GeoLine* line, int* count,
                   Map_pnt** pts, Fgeomdesc_attr*** descs, float** pars, int num_faces,
                   Face** face_list);
// Where a circle of chords of radius *step about pt (plane e1-e3) meets a
// model face that is not a crack face: the hit nearest pt + step e1.
int IntsctAnySurf(GeoPoint* pt, float* step, _locbasis* basis, Map_pnt* out);
// A point on a crack face of the crack near pt (octagon of chords in the
// plane e1-e2 against *face, then against the crack's main-side faces);
// 1 with *out and *step its distance from pt.
int IntsctCrkSurf(OdcObject crack, GeoPoint* pt, float* tol, float* step, Face** face,
                  _locbasis* basis, GeoPoint* out);
// 1 with *face a main-side face of the crack within *tol of test that is
// the only face found or differs from *face.
int PtOnAnyCrkSurface(OdcObject crack, GeoPoint* pt, float* tol, float* step, Face** face,
                      _locbasis* basis, GeoPoint* test);
// Maps *pt onto *face; 1 with *step its distance from ref.
int PtOnCrkSurface(OdcObject crack, GeoPoint* ref, float* tol, float* step, Face** face,
                   GeoPoint* pt);
// e1 = the unit vector of e2 x e3.
void GetSurfVector(_locbasis* basis);

// ---------------------------------------------------------------------------
// Crack openings and size

// Crack-face element types.
enum { CRK_T3 = 2, CRK_Q4 = 3, CRK_T6 = 4, CRK_Q8 = 5, CRK_T6F = 6, CRK_Q8F = 7 };

typedef struct _CrkElemPar {
  float s, t;
} CrkElemPar;

// The opening at a point of crack face f (the point may be moved onto the
// element found) in the local basis; 1, or 0 when the results give none
// (the caller then marks the point as failed).
int Crk_GetPointCds(Face* f, float* point, _locbasis* basis, _locpoint* cd);
int Crk_GetPointCds_Ait(Face* f, float* point, _locbasis* basis, _locpoint* cd);
int Crk_GetPointCds_Fem(Face* f, float* point, _locbasis* basis, _locpoint* cd);
// The opening from the displacements of the two sides: the local
// components of other - main; on a symmetry face (0, |2 v_main|, 0).
void Crk_OpeningFromDisp(const double main[3], const double other[3], int symmetry,
                         const _locbasis* basis, _locpoint* cd);
// 1 when f is a symmetry crack face (no mate: the symmetry plane is the
// other side).
int Crk_IsSymmetryFace(Face* f);

// Gauss points and weights of a crack-face element type (7 for
// triangles, 9 for quadrilaterals); other types leave the arrays.
void Crk_GaussData(int type, double coords[9][2], double weights[9]);
// Shape functions and their s and t derivatives; 1, or 0 for another type.
int Crk_ElemShape(int type, CrkElemPar par, float shape[8], float dnds[8], float dndt[8]);
// |dX/ds x dX/dt|.
float Crk_SurfJacobian(int num_nodes, const float (*coords)[3], const float* dnds,
                       const float* dndt);
// The area of an element (cod null) or the integral of the nodal openings
// over it; 0.0 for another type.
float Crk_ElemIntegral(int type, int num_nodes, const float (*coords)[3], const float* cod);
// The normal opening at every node of the face's element; 1 / 0.
int Crk_GetNodalCod(Face* f, float* cod);
// The area (param not 1) or the volume (param 1) of a crack-face element;
// 0.0 on failure.
float Crk_Area_Volume(Face* f, int param);
// The sum of Crk_Area_Volume over the crack's main-side mesh faces.
float Crk_CrackSize(OdcObject crack, int param);

