#pragma once
// BzaPatch: the cubic triangular Bezier surface through ten defining points
// at the nodes (u, v) = (0, 0), (0, 1/3), (0, 2/3), (0, 1), (1/3, 0),
// (1/3, 1/3), (1/3, 2/3), (2/3, 0), (2/3, 1/3), (1, 0); its GeoObject
// coordinates are the ten control points. Answers the patch protocol (see
// plnpatch.h) and besides:
//   "insertExtraPoints" (int count, int* nodes)  replaces the extra points
//   "returnExtraPoints" (int* num, int** nodes)  the patch's own list
//   "normal" (float* u, float* v, GeoCoord* out)  the unit normal
//   "interpPoints" (GeoCoord** pts, int* num)  the ten node points (heap)
//   "overlayCurve" answers 0 when a closest point is not found.
// Factory: "new" (GeoCoord* points, char* name), "xDR_Read" (QemPatchClass_*).
#include "qem/Gobj/gobj.h"
#include "qem/Gobj/patch.h"

typedef struct _BzaPatchPart {
  int interior;
  int material;
  int normal_dir;
  int num_coord;
  GeoCoord* coord_list;  // the defining points
  GeoCoord centroid;
  int added_to_oct_tree;
  int num_pts;
  int* extra_pts;  // boundary node numbers 1, 2, 4, 6, 7 or 8
} BzaPatchPart;

typedef struct _BzaPatchRec {
  OdcObjectRec core;
  GeoObjectPart gobj;
  BzaPatchPart bpatch;
} BzaPatchRec;

extern OdcClassRec BzaPatchClassRec;
extern OdcClassRec _BzaPatchClassRec;
extern OdcClassRec* BzaPatchClass;
