#pragma once
// Line: the straight segment from P0 (u = 0) to P1 (u = 1), also the axis
// object of rotations ("tangent" and "getReference").
//   "reNew" (GeoCoord* p0, GeoCoord* p1)   new end points, centroid kept
//   "getCentroid"; "isInOctTree"; "setInOctTree"; "clearInOctTree"
//   "evaluate" (float* u, GeoCoord* out); "length" (float* out)
//   "tangent" (float* u, GeoCoord* out)     unit P1 - P0, (0,0,0) when P0 = P1
//   "getReference" (GeoCoord* out)          P0
//   "getNumSegments" -> 1; "display" (window)  "addVectors" (1, 2, P0 P1)
//   "duplicate"; "translate"; "rotateAxis"; "mirror"  (centroid follows)
//   "script" (FILE*)  "define line NAME = {{ P0 } { P1 }}" + attributes + "\n"
//   "hitTest", "hitCentroid" (factor 3), "hitBox" (planes, pick_type)
//   "intersectPlane" (GeoPlanEqn*, GeoCoord* out)  1 when the ends lie
//       strictly on both sides
//   "findParameter" (GeoCoord*, float* u)  |p - P0| / |P1 - P0|; 0 when P0 = P1
//   "uniformParam" (nothing to do); "fineTuneGeometry" (x, y, z, float* tol)
//   "xDR_Write" (QemCurveClass_*, int group); "free"
// Factory: "new" (GeoCoord* p0, GeoCoord* p1, char* name), "xDR_Read".
#include "qem/Gobj/gobj.h"

typedef struct _LinePart {
  GeoCoord centroid;
  int added_to_oct_tree;
} LinePart;

typedef struct _LineRec {
  OdcObjectRec core;
  GeoObjectPart gobj;
  LinePart line;
} LineRec;

extern OdcClassRec LineClassRec;
extern OdcClassRec _LineClassRec;
extern OdcClassRec* LineClass;

// fineTuneGeometry of lines and spline curves: moves *p0 (first) or else
// *p1 onto x when each component is within tol + 1e-6; 1 when one moved.
int qem_snap_end(GeoCoord* p0, GeoCoord* p1, const GeoCoord* x, float tol);
// Sends fineTuneGeometry with the three floats by value.
OdcReturnVal qem_send_fine_tune(OdcObject curve, GeoCoord x, float* tol);
