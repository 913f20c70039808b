#pragma once
// GeoObject: the base class of the modeller's geometric objects (points,
// curves, planes, patches). It holds a name, an array of coordinates, free
// string attributes and the group the object belongs to, and answers the
// default behaviour every geometric object shares.
//
// Instance selectors, in table order (results are the receiver unless said):
//   "tolerance" (float* tol)    0.001 x the distance of the first two
//                               coordinates, 0 with fewer than two
//   "translate" (GeoPoint* v)   adds v to every coordinate
//   "rotateAxis" (OdcObject axis, float* angle)
//       turns every coordinate by angle radians (right hand) about the axis
//       object's "tangent" (at 0) through its "getReference" point
//   "hitTest" (GeoPickRec* pick, float* t)
//       1 with the ray parameter of the first coordinate inside the pick
//       cone (0 <= t <= 1), else 0
//   "hitBox" (float planes[6][4], int pick_type)
//       1 when every coordinate has a x + b y + c z + d <= 0 for all six
//   "maxAndMin" (GeoPoint* max, GeoPoint* min)
//   "duplicate" (char* name)    a copy of the coordinates under the name,
//                               without attributes or group
//   "mirror" (int axis, float* value, int* on_plane)
//       reflects the coordinates in the plane coordinate[axis] = *value;
//       *on_plane 1 when none moved
//   "setStringAtt" (char* name, char* value)
//       sets or replaces a string attribute; 0 (and nothing stored) for a
//       name or value that the attribute list could not carry (see below)
//   "script" (FILE* fd)         "{ {name value} ... }" when there are
//                               attributes, nothing otherwise
//   "free"                      releases coordinates, name and attributes
//   "name"                      the name text itself
//   "setGroup" (OdcObject), "getGroup"
// Factory: "new" (int num_coords, GeoPoint* coords or null, char* name).
#include <cstdio>

#include "Geo/geo.h"
#include "Odcp/odc.h"

typedef GeoPoint GeoCoord;

// ---- String codes ----
// A process-wide table of texts and small codes. The same text always has
// the same code; code 0 stands for no text ("NULL"); codes are never reused.
typedef unsigned Scode;
Scode StringToScode(const char* name);  // 0 for null
// "NULL" for 0, the text of a code given out, else null.
const char* ScodeToString(Scode scode);

// ---- Records ----
// A pick ray from its near end (t = 0) to its far end (t = 1) with the pick
// tolerance at both ends; the tolerance at t is tol[0] + (tol[1] - tol[0]) t.
typedef struct _GeoPickRec {
  GeoLine vector;
  float tol[2];
} GeoPickRec, *GeoPick;

enum { GOBJ_ATT_STRING = 1, GOBJ_ATT_STEP = 5 };

typedef struct _AttsList {
  Scode att_name;  // 0 marks an empty entry
  int att_type;    // GOBJ_ATT_STRING
  union {
    Scode att_str;
    OdcObject att_obj;
  } value;
} AttsList;

typedef struct _GeoObjectPart {
  char* name;
  unsigned num_c;
  GeoCoord* coords;
  int num_atts;   // entries in use, emptied ones included
  int num_alloc;  // entries allocated
  AttsList* attributes;
  OdcObject group;  // not owned
  int indexed;      // set while a model's duplicate index holds the object
} GeoObjectPart;

typedef struct _GeoObjectRec {
  OdcObjectRec core;
  GeoObjectPart gobj;
} GeoObjectRec;

extern OdcClassRec GeoObjectClassRec;
extern OdcClassRec _GeoObjectClassRec;
extern OdcClassRec* GeoObjectClass;

// ---- Helpers shared by the geometric classes ----
// Counts the changes of geometry (moves, rebuilds, reversal, free) of
// objects whose indexed flag is set: a model's duplicate index built at
// another count is stale. Every selector that changes where an object lies
// or how it is parametrised calls qem_geometry_changed first.
extern unsigned long qem_indexed_geometry_epoch;
void qem_geometry_changed(OdcObject handle);
GeoObjectPart* qem_gobj(OdcObject handle);
// A heap copy of a text (null stays null).
char* qem_copy_name(const char* name);

// Rotation by an angle about an axis object (a line answering "tangent" and
// "getReference"): p -> ref + m (p - ref).
struct QemAxisRotation {
  GeoPoint ref;
  float m[3][3];
};
void qem_axis_rotation(OdcObject axis, const float* angle, QemAxisRotation* rot);
// The right-handed rotation matrix by angle radians about the unit axis n.
void qem_rotation_matrix(GeoPoint n, float angle, float m[3][3]);
GeoPoint qem_rotate(const QemAxisRotation* rot, GeoPoint p);

// Reflection of one component in the plane component = value; clears
// *on_plane when the point moves. Other axes leave the point alone.
void qem_mirror_point(GeoPoint* p, int axis, float value, int* on_plane);

// 1 with the ray parameter in *t when p lies within factor times the pick
// tolerance of the ray, at the parameter of its closest ray point (any t).
int qem_pick_near(const GeoPickRec* pick, const GeoPoint* p, float factor, float* t);
// 1 with the ray parameter in *t when the segment p0-p1 passes within the
// pick tolerance of the ray (common perpendicular; parallel never hits).
int qem_pick_segment(const GeoPickRec* pick, const GeoPoint* p0, const GeoPoint* p1, float* t);
// 1 when a x + b y + c z + d <= 0 for all six planes.
int qem_in_box(const float planes[6][4], const GeoPoint* p);

// A float passed by value in a message word (its bit pattern), and back.
OdcArg qem_float_arg(float f);
float qem_arg_float(OdcArg a);

// A point's location ("location"), and a curve's point at u ("evaluate";
// 0 its start, 1 its end); the origin when the object does not answer.
GeoPoint qem_location(OdcObject point);
GeoPoint qem_curve_at(OdcObject curve, float u);
