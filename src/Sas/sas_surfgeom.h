#pragma once
// Geometric questions about a GEO face or edge in terms of its parameters:
// points, tangents, unit triads and local systems at a parameter, the
// parameter closest to a point, parameter ranges and centres, sizes and
// the opposite flag. Face functions begin with sg, edge functions with
// seg. The geometry is read through the descriptors and their function
// tables; splines are evaluated with the spline kernel. A face or edge of
// a geometry kind a function does not handle leaves its output unchanged.
#include "Geo/geo.h"
#include "Red/red.h"

typedef struct {
  GeoPoint n1, n2, n3;
} sgCoordSys;

typedef enum _sgBoolean : int { sgFalse = 0, sgTrue = 1 } sgBool;

// Parameter range: [0, 1] for a line; the knot range of a spline curve
// (from knot 2 on a free-end curve, else from knot 0, to knot n).
void segEdgeParBox(Edge* geo_edge, GeoPointPar par_box[2]);
// The positions of the edge's vertices in red_g_ve order.
void segLineEndPts(Edge* e, float p0[3], float p1[3]);
// The second vertex of red_g_ve for an opposite edge, else the first.
void segStartVt(Edge* e, Vertex** v_start);
// min + ratio (max - min) of the parameter range.
GeoPointPar segRatioToPar(Edge* e, float* ratio);
sgBool sgOpposite(Face* f);
sgBool segOpposite(Edge* e);
// The diagonal of the face's space box.
float sgLength(Face* f);
float segLength(Edge* e);
void sgParCenter(Face* f, GeoSurfPar* par);
void segParCenter(Edge* e, GeoPointPar* par);
void sgPtAtPar(Face* f, GeoSurfPar* par, float pt[3]);
void segPtAtPar(Edge* e, GeoPointPar* par, float pt[3]);
void segUnitTanAtPar(Edge* e, GeoPointPar* par, float unit_tan[3]);
// The surface's two parameter directions and its normal (plane: the
// polygon frame), not normalised.
void sgUnitTriadAtPar(Face* f, GeoSurfPar* par, sgCoordSys* triad);
// n3 the triad's normal (negated on an opposite face), n1 the triad's
// first direction turned about n3 by the face's rotation angle, n2 = n3 x
// n1; n1 and n2 normalised.
void sgLocalSys(Face* f, GeoSurfPar* par, sgCoordSys* sys);
// n3 from the local system of the edge's first face at the edge point, n1
// the edge's tangent (negated on an opposite edge), n2 = n3 x n1; all zero
// for a wire edge or a point that cannot be put on the face.
void segLocalSys(Edge* e, GeoPointPar* par, sgCoordSys* sys);
// The length ratio of the point of the edge closest to pt (tolerance a
// tenth of the edge's length).
sgBool segRatioAtPt(Edge* e, float pt[3], float* ratio);
// The face parameter closest to pt within *tol; *tol receives the
// tolerance used when the face's proximity test widened it.
sgBool sgClstParToPt(Face* f, float pt[3], GeoSurfPar* par, float* tol);
sgBool segClstParToPt(Edge* e, float pt[3], GeoPointPar* par);
sgBool segUnitTanAtPt(Edge* e, float pt[3], float unit_tan[3]);
// An orthonormal triad at the face point closest to pt (tolerance 0.05
// times the shortest edge of the face).
sgBool sgUnitTriadAtPt(Face* f, float pt[3], sgCoordSys* triad);

// The running mean of the unit normals, at the vertex, of the faces around
// vt that lie on the main side of a crack or on a symmetry surface; the
// number of faces used (normal unchanged when 0).
int sasAvgNormAtVt(Vertex* vt, float normal[3]);
