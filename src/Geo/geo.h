#pragma once
// Single-precision vector geometry: points and vectors of three floats,
// parametric lines and planes, plane equations, orthonormal plane frames,
// distances, closest points, angles, rotation about an axis, the 3x3
// inverse, planar polygons, line intersections and least-squares planes,
// plus a few double-precision segment and triangle tests.
//
// Every operation takes its arguments by address (scalars and counts
// included, unless the declaration says otherwise) and writes its results
// through pointers. Values stored or returned are single precision.
//
// One process-wide tolerance, GeoTolerance (initially 1.0e-10), is read by
// every tolerance-dependent test. Code that needs another value saves the
// current one with GeoGetTolerance, sets its own with GeoSetTolerance and
// restores the saved value afterwards.

// A point or a vector. Arrays of points are contiguous arrays of three floats.
typedef struct _geo_point {
  float x, y, z;
} GeoPoint;

// The line d + t*e; e has any length. A line made from two points has t = 0
// at the first and t = 1 at the second.
typedef struct _geo_line {
  GeoPoint d, e;
} GeoLine;

// The plane a + u*b + v*c; b and c need not be unit or orthogonal.
typedef struct _geo_plane {
  GeoPoint a, b, c;
} GeoPlane;

// Origin a and a frame: u and v in the plane, n the normal. The frames made
// here are orthonormal and right-handed (u x v = n).
typedef struct _geo_norm_plane {
  GeoPoint a, u, v, n;
} GeoNormPlane;

// A planar polygon of n_verts vertices (the last joined back to the first)
// with its frame. The caller fills n_verts and verts and calls GeoGenPoly on
// the record; a polygon passes wherever a GeoNormPlane is expected, and the
// GeoNormPlane overloads below accept it where a GeoPlane is expected.
struct GeoPoly : GeoNormPlane {
  int n_verts;
  GeoPoint* verts;
};

// The plane a*x + b*y + c*z + d = 0; the constructors make (a, b, c) unit.
typedef struct _geo_plan_eqn {
  float a, b, c, d;
} GeoPlanEqn;

typedef float GeoPointPar;  // a line parameter

// Plane (or 2D) parameters.
typedef struct _geo_surf_par {
  float u, v;
} GeoSurfPar;

typedef enum : int { GeoInvalid = 0, GeoValid = 1 } GeoStatus;
typedef enum : int { GeoFalse = 0, GeoTrue = 1 } GeoPredicate;
typedef enum : int { GeoAbove = 0, GeoOn = 1, GeoBelow = 2 } GeoPtTest;

// The global tolerance. Read it freely; change it only with GeoSetTolerance.
extern float GeoTolerance;

// ---- Tolerance ----
void GeoSetTolerance(double tol);  // stored rounded to float
void GeoGetTolerance(float* tol);

// ---- Vector algebra (no checks, no tolerance) ----
float GeoDotProd(const GeoPoint* vec0, const GeoPoint* vec1);
// out = in0 x in1; out must not be an input.
void GeoCrossProd(const GeoPoint* in0, const GeoPoint* in1, GeoPoint* out);
// (vec0 x vec1) . vec2
float GeoTripleProd(const GeoPoint* vec0, const GeoPoint* vec1, const GeoPoint* vec2);
float GeoVecLen(const GeoPoint* vec);
// n = vec / |vec|; n may be vec. A zero vector gives non-finite components.
void GeoVecNormalize(const GeoPoint* vec, GeoPoint* n);
float GeoDist(const GeoPoint* in0, const GeoPoint* in1);
void GeoDiffVec(const GeoPoint* in0, const GeoPoint* in1, GeoPoint* out);  // in0 - in1
void GeoSumVec(const GeoPoint* in0, const GeoPoint* in1, GeoPoint* out);   // in0 + in1
void GeoProdScalVec(const GeoPoint* in, const float* csi, GeoPoint* out);  // (*csi)*in
// out = csi0*in0 + csi1*in1; the scalars are rounded to float before use.
void GeoVecLinComb(double csi0, const GeoPoint* in0, double csi1, const GeoPoint* in1,
                   GeoPoint* out);
// matr[i][j] = vec0[i]*vec1[j]
void GeoDyadProd(const GeoPoint* vec0, const GeoPoint* vec1, float matr[3][3]);
// vec1 = matr * vec0; vec1 must not be vec0.
void GeoProdMatrVec(const float matr[3][3], const GeoPoint* vec0, GeoPoint* vec1);
// Mean of the first *num_pts points.
void GeoCentroid(const int* num_pts, const GeoPoint* pts, GeoPoint* cntrd);
// GeoTrue when every component is smaller than *tolerance in magnitude.
GeoPredicate GeoNullVec(const GeoPoint* vec, const float* tolerance);

// ---- Lines and planes ----
void GeoGenLine(const GeoPoint* pt0, const GeoPoint* pt1, GeoLine* line);
void GeoGenPlane(const GeoPoint* pt0, const GeoPoint* pt1, const GeoPoint* pt2, GeoPlane* plane);
// Unit normal of (pt1 - pt0) x (pt2 - pt0); collinear points are not caught.
void GeoGenPlanEqn(const GeoPoint* pt0, const GeoPoint* pt1, const GeoPoint* pt2,
                   GeoPlanEqn* plan_eqn);
void GeoEvalLine(const GeoPointPar* par, const GeoLine* line, GeoPoint* pt);
void GeoEvalPlane(const GeoSurfPar* par, const GeoPlane* plane, GeoPoint* pt);
void GeoEvalPlane(const GeoSurfPar* par, const GeoNormPlane* plane, GeoPoint* pt);  // a + u*u + v*v
// The frame through pt with unit normal along `normal`.
void GeoPtNormToParPlan(const GeoPoint* pt, const GeoPoint* normal, GeoNormPlane* plane);
void GeoPlanToNormPlan(const GeoPlane* plane, GeoNormPlane* normplane);
void GeoPlanEqnToParPlan(const GeoPlanEqn* plan_eqn, GeoNormPlane* plane);

// ---- A point against lines and planes ----
// Closest point of the (unbounded) line and its parameter.
void GeoClstPtLine(const GeoLine* line, const GeoPoint* pt, GeoPoint* clst, GeoPointPar* par);
void GeoClstPtNormPlane(const GeoNormPlane* plane, const GeoPoint* pt, GeoPoint* clst,
                        GeoSurfPar* spar);
float GeoDistPtNormPlane(const GeoNormPlane* plane, const GeoPoint* pt);
GeoPtTest GeoSideofPlan(const GeoPlanEqn* plan_eqn, const GeoPoint* pt);
// Tests the cosine between the normal and the direction to the plane's origin
// (below 0.01), not a distance.
GeoPredicate GeoIsOnPlane(const GeoPoint* pt, const GeoNormPlane* pla);
// proj = (vec.b) b + (vec.c) c; GeoInvalid when both products are below the
// tolerance (proj is written in both cases).
GeoStatus GeoProjVecPlane(const GeoPoint* vec, const GeoPlane* plane, GeoPoint* proj);
GeoStatus GeoProjVecPlane(const GeoPoint* vec, const GeoNormPlane* plane, GeoPoint* proj);

// ---- Angles (radians) ----
// Angle in [0, 2pi) through which v1 turns into v0 counter-clockwise about
// l->e. Normalises both vectors in place.
float GeoAngVecAboutLine(const GeoLine* l, GeoPoint* v0, GeoPoint* v1);
float GeoAngPtAboutLine(const GeoLine* l, const GeoPoint* p0, const GeoPoint* p1);
// Unsigned angle p0-pivot-p1 in [0, pi].
float GeoAngPtAboutPt(const GeoPoint* pivot, const GeoPoint* p0, const GeoPoint* p1);

// ---- Rotation and inverse ----
// Rotates `in` about the direction `axis` by *angle degrees (right-hand
// rule); out must not be in.
void GeoRotateAxis(const GeoPoint* axis, const float* angle, const GeoPoint* in, GeoPoint* out);
// b = a^-1; GeoInvalid with b all zeros when the determinant is exactly 0.
GeoStatus GeoInvert3x3(const float a[3][3], float b[3][3]);

// ---- Polygons ----
// Normal of the polygon (left-handed with respect to the vertex order);
// GeoInvalid, with the unnormalised sum in n, when it is negligible against
// the first edge.
GeoStatus GeoPolyNormal(const int* n_verts, const GeoPoint* verts, GeoPoint* n);
// Frame of the polygon: a = verts[0], n from GeoPolyNormal, u from the first
// toward the last vertex, v = n x u.
GeoStatus GeoGenPoly(const int* n_verts, const GeoPoint* verts, GeoNormPlane* plane);
// GeoTrue when the edge line[0]-line[1] crosses the ray from spar toward
// decreasing u (frame coordinates).
GeoPredicate GeoIntscPolyLine(const GeoSurfPar line[2], const GeoSurfPar* spar);
// Even-odd test of a point given in frame coordinates.
GeoPredicate GeoIsInsidePoly(const GeoPoly* poly, const GeoSurfPar* spar);
GeoPredicate GeoIsOnPolyBdry(const GeoPoly* poly, const GeoPoint* pt);
// Projects pt onto the polygon's plane; GeoValid when the projection is
// inside or pt is on the boundary.
GeoStatus GeoClstPtPoly(const GeoPoly* poly, const GeoPoint* pt, GeoPoint* clst, GeoSurfPar* spar);

// ---- Lines ----
// Intersection of a line with a plane; nothing is written when invalid.
GeoStatus GeoIntscLinePlane(const GeoLine* line, const GeoPlane* plane, GeoPoint* pt,
                            GeoPointPar* ptpar, GeoSurfPar* spar);
GeoStatus GeoIntscLinePlane(const GeoLine* line, const GeoNormPlane* plane, GeoPoint* pt,
                            GeoPointPar* ptpar, GeoSurfPar* spar);
// As GeoIntscLinePlane on the polygon's plane, valid when the point is inside
// or on the boundary. The outputs hold the plane intersection either way.
GeoStatus GeoIntscLinePoly(const GeoLine* line, const GeoPoly* poly, GeoPoint* pt,
                           GeoPointPar* ptpar, GeoSurfPar* spar);
// Common perpendicular of pl1 and pl2: pl3 runs from the foot on pl1 (at
// parameter *u) along pl1.e x pl2.e; the foot on pl2 is at parameter *v and
// at pl3 parameter *w.
GeoStatus GeoPerpLine(const GeoLine* pl1, const GeoLine* pl2, GeoLine* pl3, float* u, float* v,
                      float* w);

// ---- Fitting ----
GeoStatus GeoLstSqrPlanEqn(const int* num_pts, const GeoPoint* pts, GeoPlanEqn* plan_eqn);

// ---- Double precision (arrays of three doubles, fixed bound 1.0e-7) ----
// Length of v; v is normalised in place unless the length is below the bound.
double GeoNorm(double v[3]);
// n = (b - a) x (c - a), normalised unless shorter than the bound; returns n.
double* GeoCrossNorm(const double a[3], const double b[3], const double c[3], double n[3]);
double GeoDot(const double u[3], const double v[3]);
// 1 with the crossing point in p when the (coplanar) segments p1-q1 and
// p2-q2 cross, bounds included; 0 otherwise.
int GeoSegSegIntersect(const double p1[3], const double q1[3], const double p2[3],
                       const double q2[3], double p[3]);
// 0 when the segment u-v meets the triangle a, b, c (unit normal n) at a
// point other than a corner, 1 otherwise. dir is not used.
int GeoTriSegIntersect(int dir, const double n[3], const double a[3], const double b[3],
                       const double c[3], const double u[3], const double v[3]);
