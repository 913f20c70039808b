#pragma once
// SplPatch: the bicubic uniform B-spline surface through a num_u x num_v
// grid of data points (row by row in v, each count at least 2). Its
// GeoObject coordinates are the (num_u + 2) x (num_v + 2) control net.
// "evaluate", "normal", "corners", "boundCurves" and "display" take
// parameters normalised to 0..1; "report", "script", "interpPoints" and
// "overlayCurve" work at knot parameters 0..num_segs, where the surface
// passes through data point (i, j) at (i, j). Answers the patch protocol
// (see plnpatch.h) and besides:
//   "insertExtraPoints" (int count, int* pairs)  pairs (i, j) of the grid
//   "returnExtraPoints" (int* num, int** pairs)  the patch's own list
//   "normal" (float* u, float* v, GeoCoord* out)
//   "lineIntersect" (GeoCoord* p0, GeoCoord* p1, float* t, GeoSurfPar* s)
//   "interpPoints" (GeoCoord** pts, int* segs_u, int* segs_v)
//   "reverseNormal"  normal_dir 2 -> 1, anything else -> 2
// Factory: "new" (int num_u, int num_v, GeoCoord* points, char* name),
// "xDR_Read" (QemPatchClass_*).
#include "qem/Gobj/gobj.h"
#include "qem/Gobj/patch.h"

typedef struct _SplPatchPart {
  float* u;  // num_u + 4 knots, u[k] = k - 2
  float* v;  // num_v + 4 knots
  int num_segs_u, num_segs_v;
  int extnd_u, extnd_v;  // last net index along u and v
  int interior;
  int material;
  int normal_dir;
  int num_coord;
  GeoCoord* coord_list;  // the data points
  int num_u, num_v;
  GeoCoord centroid;
  int added_to_oct_tree;
  int num_pts;
  int* extra_pts;  // 2 num_pts grid indices
} SplPatchPart;

typedef struct _SplPatchRec {
  OdcObjectRec core;
  GeoObjectPart gobj;
  SplPatchPart spatch;
} SplPatchRec;

extern OdcClassRec SplPatchClassRec;
extern OdcClassRec _SplPatchClassRec;
extern OdcClassRec* SplPatchClass;
