#pragma once
// What the three patch classes (planar, triangular, spline) share: the
// polyline they hand out for boundaries and overlays, and helpers of the
// patch protocol.
#include <cstdio>

#include "qem/Gobj/gobj.h"

// A polyline; the receiver owns pts and frees it with utl_free.
typedef struct _GeoCurve {
  int npts;
  GeoCoord* pts;
} GeoCurve;

// A heap copy of n points.
GeoCoord* qem_copy_points(int n, const GeoCoord* pts);
// The mean of n > 0 points.
GeoCoord qem_mean_point(int n, const GeoCoord* pts);
// 0.02 x the smaller of 1 and the shortest distance between successive
// corners (taken cyclically in the given order).
float qem_corner_tolerance(int num, const GeoCoord* corners);
// The record's name as a terminated text.
void qem_rec_name_text(const char rec_name[80], char out[81]);
// "%16.9g %16.9g %16.9g" of a point.
void qem_print_point(FILE* fd, const GeoCoord& p);
// The componentwise maximum and minimum of n > 0 points.
void qem_max_min(int n, const GeoCoord* pts, GeoCoord* max, GeoCoord* min);
// The points of a patch entry of the model file: "\t{ x y z }" each, "\n"
// between them and "\n\t}" after the last.
void qem_script_points(FILE* fd, int n, const GeoCoord* pts);
// A patch's own point list and centroid moved with the object: translated
// by d, rotated, or mirrored at the plane axis = value (on_plane as
// qem_mirror_point sets it).
void qem_translate_points(int n, GeoCoord* pts, GeoCoord* centroid, const GeoCoord& d);
void qem_rotate_points(const QemAxisRotation* rot, int n, GeoCoord* pts, GeoCoord* centroid);
void qem_mirror_points(int n, GeoCoord* pts, GeoCoord* centroid, int axis, float value,
                       int* on_plane);
// What the duplicate patch test compares of a patch: its class, its centre
// (evaluate at u = v = 0.5) and its corners.
struct QemPatchShape {
  const OdcClassRec* cls;
  GeoCoord centre;
  int num;
  GeoCoord corners[4];
};
QemPatchShape qem_patch_shape(OdcObject patch);
// 1 when the existing patch e duplicates the new patch n at tolerance tol
// (n's own): the same class, centres closer than tol, as many corners, and
// every corner of n closer than tol to some corner of e (any order).
int qem_patch_duplicates(const QemPatchShape& n, const QemPatchShape& e, float tol);
// " { interior }\n" or " { exterior }\n".
void qem_script_interior(FILE* fd, int interior);
