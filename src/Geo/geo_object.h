#pragma once
// GeoObject: an object-system class for a named geometric object owning a
// list of points, the common base of geometric objects addressed by handle
// and message. Name and points live on the program heap and belong to the
// object.
//
// Factory:
//   "new" (int num_coords, GeoCoordList coords or null, char* name)
//       a new object (of the receiving class) holding a copy of the points
//       (points at the origin when coords is null) and of the name.
// Instances (results are the receiver's handle unless said otherwise):
//   "tolerance" (float* tol)        1.0e-4 of the distance of the first two
//                                   points, 0 with fewer than two
//   "translate" (GeoPoint* trans)   adds trans to every point
//   "rotate" (float* rot)           not implemented: prints a notice
//   "rotateAxis" (OdcObject line, float* angle)
//       rotates every point by angle radians (right hand) about the line
//       given by a line object: one that answers
//         "tangent" (float* par, GeoPoint* dir)  its direction at par, and
//         "getReference" (GeoPoint* pt)          a point of it.
//       A line object that does not answer both leaves the points as they
//       are, and the result is 0.
//   "hitTest" (GeoPick pick, float* t)
//       1 and the pick parameter of the first point (in storage order)
//       inside the pick cone, else 0 with *t untouched
//   "maxAndMin" (GeoPoint* max, GeoPoint* min)
//       componentwise bounds of the points; nothing written without points
//   "printCoords" (FILE* fd)        "\t{ x, y, z }" per point, separated by
//                                   ",\n", the last ending in "\n"
//   "duplicate" (char* name)        a copy of the points under the new name;
//                                   items of subclasses stay zero
//   "free"                          releases name and points, then the object
//   "name"                          the object's own name (not a copy)
#include "Geo/geo.h"
#include "Odcp/odc.h"

typedef GeoPoint* GeoCoordList;

typedef struct _GeoObjectPart {
  char* name;
  unsigned num_c;
  GeoCoordList coords;
} GeoObjectPart;

typedef struct _GeoObjectRec {
  OdcObjectRec object;
  GeoObjectPart geo_object;
} GeoObjectRec;

// A pick segment d + t*e (t from 0 at the near end to 1 at the far end) and
// the pick tolerance at the near and the far end.
typedef struct _GeoPickRec {
  GeoLine vector;
  float tol[2];
} GeoPickRec, *GeoPick;

extern OdcClassRec GeoObjectClassRec;
extern OdcClassRec _GeoObjectClassRec;
extern OdcClassRec* GeoObjectClass;
