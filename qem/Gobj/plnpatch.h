#pragma once
// PlnPatch: a flat polygon of n >= 3 vertices in order (the GeoObject
// coordinates). Answers the patch protocol:
//   "returnExtraPoints" (int* num, int** pts)  *num = 0
//   "boundCurves" (int* num, GeoCurve** curves)  one two-point curve per side
//   "overlayCurve" (GeoCoord pts[2], GeoCurve* curve)  the segment; 1
//   "evaluate" (float* u, float* v, GeoCoord* out)  a + u b + v c of `plane`
//   "duplicate" (name); "reverse"; "translate"; "rotateAxis"; "mirror"
//   "hitTest" (GeoPickRec*, float* t)  1 where the ray crosses the polygon
//   "hitCentroid" (GeoPickRec*, float* t); "hitBox" (planes, pick type)
//   "maxAndMin" (GeoCoord* max, GeoCoord* min)
//   "report" (FILE*, int type)  record of the boundary-surface file
//   "display" (window, int surface, int normals, int surface type)
//   "corners" (int* num, GeoCoord corners[4])  up to four sharpest vertices
//   "tolerance" (float*); "script" (FILE*)  "define pln_patch" entry
//   "setInteriorFlag"/"getInteriorFlag", "setMaterial"/"getMaterial",
//   "setNormal" (int); "xDR_Write" (QemPatchClass_*, int group); "free"
// Factory: "new" (int n, GeoCoord* vertices, char* name), 0 (with the echo
// "Polygon created but points are not planar!") when not planar;
// "xDR_Read" (QemPatchClass_*).
#include "qem/Gobj/gobj.h"
#include "qem/Gobj/patch.h"

typedef struct _PlnPatchPart {
  GeoPlane plane;
  GeoPoly poly;  // verts: the part's own copy
  int interior;
  int material;
  int normal_dir;
  GeoCoord centroid;
  int added_to_oct_tree;
} PlnPatchPart;

typedef struct _PlnPatchRec {
  OdcObjectRec core;
  GeoObjectPart gobj;
  PlnPatchPart ppatch;
} PlnPatchRec;

extern OdcClassRec PlnPatchClassRec;
extern OdcClassRec _PlnPatchClassRec;
extern OdcClassRec* PlnPatchClass;
