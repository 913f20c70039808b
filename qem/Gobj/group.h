#pragma once
// Group: a named group of points, curves, patches and further groups. A
// group is an item of the model or of an enclosing group and owns its items.
// Walks visit the used slots of the item table in slot order; a slot freed
// by "delete" is the one the next addition takes.
//   "add" (item) kind by class; "addPoint"/"addCurve"/"addSurface"/
//       "addGroup" (item) -> item
//   "delete" (item)  the first entry of it, this group only, not freed
//   "itemList" -> heap array of the handles, 0-terminated (caller frees)
//   "nearestPoints" (OdcObject pair[2], unused)  own points only
//   "makePointsEqual" (float*)  refuses with a message, changes nothing
//   "octTreeBndBox" (float box[6]); "insertInOctTree" (octree, int cap)
//   "duplicatePatch" (patch, OdcObject* dup) -> 1/0
//   "duplicateCurve" (curve, float* tol, OdcObject* dup) -> 1/0
//   "joiningCurve" (GeoCoord*, GeoCoord*, OdcObject* curve) -> 1/0
//   "endPoints" (curve, OdcObject* p0, OdcObject* p1) -> 1/0, own points
//   "maxAndMin" (GeoCoord* max, GeoCoord* min)  untouched when empty
//   "tolerance" (float*)  min of 0.01 and the own patches' tolerances
//   "display" (window, surface, normals, type); "translate" (GeoCoord*);
//   "rotateAxis" (axis, float*); "mirror" (int axis, float*, int* on_plane)
//   "numberOfObjects"/"numberOfSurfaces"/"numberOfCurves"/
//       "numberOfPoints" (int* count)  adds nested and own counts
//   "addSurfaceToRED" (int* n_ext, OdcObject* ext, int* n_int,
//       OdcObject* int_list) -> 1
//   "hitTest" (GeoPickRec*, float* t) -> 1/0; "hitBox" (planes, type)
//   "hitCentroid" (GeoPickRec*, float* t) -> 1 when an item's centroid is
//       hit, with the smallest ray parameter of those hits
//   "script" (FILE*)  "group start[ name]" ... "group end"; self, or 0
//       when the stream reports a write error
//   "printFSYSFile" (FILE*, int type, int* first, int pass)  self, or 0
//       when the stream reports a write error
//   "duplicate" (name, unused); "setGroup"/"getGroup"; "name"/"setName"
//   "sweep" (GeoCoord* vector, model, int nested)  a new group of the
//       moved copies and the lines joining points to their copies; side
//       patches go to the model; 0 when a curve's corners are missing
//   "sweepAxis" (axis, float* angle, model, int nested)  likewise about
//       the axis, arcs for points, side patches in the new group
//       The new group goes into the model unless nested is set (the sweep
//       of a nested group, which goes into the enclosing new group only).
//   "free"  frees the items, the table and the name
// Factory: "new", "xDR_Read" (QemGroupClass_*).
#include "Att/tbl.h"
#include "qem/Gobj/gobj.h"
#include "qem/Gobj/qemdesc.h"

typedef struct _GroupPart {
  char* name;
  tblHandle itemTBL;
  OdcObject group;  // the enclosing group, 0 for none; not owned
  int grp_id;
} GroupPart;

typedef struct _GroupRec {
  OdcObjectRec core;
  GroupPart grp;
} GroupRec;

extern OdcClassRec GroupClassRec;
extern OdcClassRec _GroupClassRec;
extern OdcClassRec* GroupClass;
