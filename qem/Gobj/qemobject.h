#pragma once
// QemObject: the modeller's model, a GeomComp that names its items, keeps
// a name table, refuses duplicate curves, records group ids and keeps an
// octree for proximity questions.
//   "add" (item); "addPoint" (point); "addCurve" (curve) -> 0 when refused
//       as a duplicate; "addSurface" (patch); "addGroup" (group, int id)
//   "addUniquePoint" (point) -> 1 added, 0 when a point lies closer than
//       the add tolerance; "setAddTol" (double)
//   "getGroup" (int id) -> the first group of that id, else the model
//   "getObject" (char* name) -> handle or 0
//   "setVersionNumber" (int); "setNamePrefix" (char*);
//   "setItemNumber"/"setItemName" (int kind 1 point 2 curve 3 surface, ...)
//   "uniquePointName", "uniqueCurveName", "uniqueSurfaceName" -> a text in
//       one buffer shared by all models, overwritten by the next call
//   "numberOfSurfaces"/"numberOfCurves"/"numberOfPoints" (int* out)
//   "setDisplayType" (long), "getDisplayType", "display" (window)
//   "setIgesMode" (int), "setCurMaterial" (int); "free"
// Matching and proximity:
//   "duplicatePoint" (GeoPoint*, float* tol, OdcObject* dup) -> 1/0
//   "duplicateCurve" (curve, float* tol, OdcObject* dup) -> 1/0
//   "duplicatePatch" (patch, OdcObject* dup) -> 1/0
//   "locatePoint" (GeoPoint*, float* tol); "findCurve" (GeoPoint pts[3]
//       middle, start, end, float* tol) -> handle or 0
//   "joiningCurve" (GeoPoint*, GeoPoint*, OdcObject* curve) -> 1/0
//   "endPoints" (curve, OdcObject* pt0, OdcObject* pt1) -> 1/0
//   "obtainJoinedCurves" (GeoPoint by value as three float words,
//       OdcObject** curves, float* tol) -> count; the caller frees the array
//   "nearestPoints" (OdcObject pair[2], float* dist)
//   "makePointsEqual" (float* tol)  each moved curve is added to the
//       program's selection (select_info)
//   "congruentEdges" (int num, OdcObject* edges, OdcObject point)
//   "octTreeBndBox", "insertInOctTree"
// Factory: "new".
#include "qem/Gobj/geomcomp.h"
#include "qem/Gobj/qemhash.h"

// Set while a model file is read or a mesh converted: no duplicate tests.
extern int model_from_file;

typedef struct _ObjBufRec {
  int num_alloced;
  int num_obj;
  OdcObject* list;
} ObjBufRec, *ObjBuf;

typedef struct _Grp {
  int id;
  OdcObject obj;
} _Grp;

typedef struct _BndBox {
  float min[3], max[3];
} BndBox;

struct QemDupIndex;

typedef struct _QemObjectPart {
  int version;
  char* name_prefix;
  int cur_point, cur_curve, cur_surface;
  char* point_name;
  char* curve_name;
  char* surface_name;
  int plane_seg;
  int has_plane;
  GeoPlanEqn plane;
  ObjBuf cut_buf;
  OdcObject cutting_plane;
  QemHashTable* hash_tbl;
  long dsp_type;
  int iges_mode;
  int cur_material;
  double add_tol;
  int num_grp;
  _Grp* grp_id;
  OdcObject oct_tree;
  BndBox boundingbox;
  int boundingbox_set;
  QemDupIndex* dup_index;  // made by the first duplicate test (qemdupindex.h)
} QemObjectPart;

typedef struct _QemObjectRec {
  OdcObjectRec core;
  GeomCompPart gcm;
  QemObjectPart qem;
} QemObjectRec;

extern OdcClassRec QemObjectClassRec;
extern OdcClassRec _QemObjectClassRec;
extern OdcClassRec* QemObjectClass;

// The duplicate tests as a walk of the model's whole table in order, which
// "duplicateCurve" and "duplicatePatch" answer exactly through their index
// (for tests and benchmarks); the arguments are those of the selectors.
int qem_scan_duplicate_curve(OdcObject model, OdcObject curve, float* tol, OdcObject* dup);
int qem_scan_duplicate_patch(OdcObject model, OdcObject patch, OdcObject* dup);

// 1 when the pairs of end points match (t = |p0 - p1| / 1000, strict):
// *direction 0 in the same order, 1 reversed.
int TestEndPoints(const GeoPoint test_points[2], const GeoPoint cur_points[2], int* direction);
// 1 when 21 samples of the two curves (the existing one reversed with
// direction 1) lie within |N(0) - N(1)| / 1000.
int TestCurvePoints(OdcObject new_curve, OdcObject existing_curve, int direction);
