#pragma once
// SplCrv: the cubic spline through an ordered list of defining points
// D0 ... Dn (free ends), u in 0..1 mapped to the spline parameter n u.
// The GeoObject coordinates are the control net (n + 3 points).
//   "reNew" (GeoCoord* p0, GeoCoord* p1)  new first and last defining
//       points, net rebuilt and reparametrised by arc length
//   "getNumSegments" -> n; octree flags; "getCentroid"
//   "evaluate" (float* u, GeoCoord* out); "length" (float*)  100 chords
//   "display" (window)  "addVectors" (1, 4n, points at i / (4n - 1))
//   "duplicate"; "translate"; "rotateAxis"; "mirror"  (net, defining
//       points and centroid move together)
//   "script" (FILE*)  "define curve NAME = {" + curve points at i / n
//   "hitTest" (chords of the drawn polyline), "hitCentroid" (factor 4),
//   "hitBox" (the ends, or the centroid for pick_type != 0)
//   "findParameter" (GeoCoord*, float* u)  bisection to 0.0001
//   "uniformParam"  equal parameter steps cover equal arc lengths
//   "fineTuneGeometry" (x, y, z, float* tol); "xDR_Write"; "free"
// Factory: "new" (int count >= 2, GeoCoord* points, char* name) (0 for
// fewer than 2 points), "xDR_Read" (QemCurveClass_*).
//
// ArcCrv, a SplCrv through points on a circle, remembering its centre:
//   "duplicate", "translate", "rotateAxis", "mirror" (centre follows),
//   "script" (FILE*)  "define arc NAME = k {" ...
// Factory (0 when the centre is on the first point or the three points are
// on one line): "new" (first, last, centre, name) the short way;
// "new180Arc" (first, last, centre, mid, name) the half circle on mid's
// side; "newBigArc" (first, last, centre, name) the long way;
// "newClosed" (first, second, centre, name) the full circle.
#include "qem/Gobj/gobj.h"

typedef struct _SplCrvPart {
  int num_coord;          // defining points
  GeoCoord* coord_list;   // the defining points
  float* u;               // num_coord + 4 knots
  int num_segs;           // num_coord - 1
  int extnd_segs;         // num_coord + 1, the last control point index
  GeoCoord centroid;
  int added_to_oct_tree;
} SplCrvPart;

typedef struct _SplCrvRec {
  OdcObjectRec core;
  GeoObjectPart gobj;
  SplCrvPart scrv;
} SplCrvRec;

typedef struct _ArcCrvPart {
  GeoCoord center;
  int big_arc;  // the long way, or a half circle
  int closed;   // a full circle
} ArcCrvPart;

typedef struct _ArcCrvRec {
  OdcObjectRec core;
  GeoObjectPart gobj;
  SplCrvPart scrv;
  ArcCrvPart acrv;
} ArcCrvRec;

extern OdcClassRec SplCrvClassRec;
extern OdcClassRec _SplCrvClassRec;
extern OdcClassRec* SplCrvClass;
extern OdcClassRec ArcCrvClassRec;
extern OdcClassRec _ArcCrvClassRec;
extern OdcClassRec* ArcCrvClass;

// The curve point at u (0..1) of a spline curve.
GeoCoord qem_splcrv_eval(const SplCrvRec* c, float u);
