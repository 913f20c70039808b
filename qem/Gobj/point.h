#pragma once
// Point: one named location (one coordinate).
//   "isInOctTree" -> flag; "setInOctTree"; "clearInOctTree"
//   "getCentroid", "location" (GeoCoord* out)  the location
//   "hitCentroid" (GeoPickRec*, float* t)  1 when within 10 x the pick
//       tolerance of the ray (t not range-checked)
//   "display" (window)  "addPoints" (1, location)
//   "duplicate" (name)  a copy outside the octree
//   "script" (FILE*)    "define point NAME = { x y z } " + attributes + "\n"
//   "scriptPts" (FILE*) "x y z\n"
//   "xDR_Write" (QemPointClass_*, int group); "free"
// Factory: "new" (GeoCoord* location, char* name), "xDR_Read" (QemPointClass_*).
#include "qem/Gobj/gobj.h"

typedef struct _PointPart {
  int added_to_oct_tree;
} PointPart;

typedef struct _PointRec {
  OdcObjectRec core;
  GeoObjectPart gobj;
  PointPart point;
} PointRec;

extern OdcClassRec PointClassRec;
extern OdcClassRec _PointClassRec;
extern OdcClassRec* PointClass;
