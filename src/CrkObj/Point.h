#pragma once
// Point: a named GeoObject with exactly one coordinate.
//
// Factory:
//   "new" (GeoPoint* coordinate or null, char* name)  a point at the
//       coordinate (the origin for null) holding a copy of the name
// Instances (besides GeoObject's):
//   "location" (GeoPoint* out)  copies the coordinate
//   "display" (OdcObject disp)  sends "addPoints" (1, the coordinate array)
//                               to disp; returns the point's handle
//   "script" (FILE* fp)         writes "define point <name> = { x y z }";
//                               returns the point's handle
#include "Geo/geo_object.h"

typedef struct _PointPart {
  int empty;
} PointPart;

typedef struct _PointRec {
  OdcObjectRec object;
  GeoObjectPart geo_object;
  PointPart point;
} PointRec;

extern OdcClassRec PointClassRec;
extern OdcClassRec _PointClassRec;
extern OdcClassRec* PointClass;
