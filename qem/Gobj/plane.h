#pragma once
// Plane: the unbounded plane a + u b + v c (b, c orthonormal, normal b x c),
// made from three points to cut curves.
//   "evaluate" (float* u, float* v, GeoPoint* out); "normal" (GeoPoint* out)
//   "reverse"   negates c of the coordinates (the copy in `plane` stays)
//   "hitTest" (GeoPickRec*, float* t)  1 where the pick line crosses it
//   "intersect" (OdcObject curve, GeoPoint* out, float* par)  1 with the
//       crossing point and curve parameter, searched on [0, 1], then on the
//       extensions [-0.5, 0] and [1, 1.5]; 0 when none is found (with the
//       echo line "Plane:Intersect : No intersection. " when no first chord
//       meets the plane)
//   "display" (window)  a square of 100 x the characteristic size
//   "script"    writes nothing
// Factory: "new" (GeoPoint* p1, GeoPoint* p2, GeoPoint* p3, char* name),
// 0 when the points span no plane.
#include "qem/Gobj/gobj.h"

typedef struct _PlaneRec {
  OdcObjectRec core;
  GeoObjectPart gobj;  // a, b, c
  GeoPlane plane;
} PlaneRec;

extern OdcClassRec PlaneClassRec;
extern OdcClassRec _PlaneClassRec;
extern OdcClassRec* PlaneClass;
