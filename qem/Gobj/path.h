#pragma once
// QuadPath and TriPath: a closed loop of four (three) boundary curves that
// becomes a patch. The curves are not owned; each answers "evaluate" on
// 0..1, "tolerance", "getNumSegments" and "length".
//   "addCurve" (curve)  appends it when it joins the path (fixing the
//       direction each curve is run in), else 0 with a message on
//       standard output
//   "blendPatch" (char* name)  the SplPatch (BzaPatch) blended from the
//       four (three) held curves
//   "blendPatchData" (PatchData*, char* name)  the patch blended from
//       sides of several curves, with the junctions as extra points; 0
//       with a message when the points cannot be shared out
//   "duplicate" (name); "free"; "name"
//   "script" (FILE*)  "define path NAME = { c0, c1, c2, c3 } ;"
// Factory: "new" (char* name).
#include "qem/Gobj/gobj.h"

// A patch boundary: ncrv curves in path order, sides of nseg[s] curves.
typedef struct _PatchData {
  int ncrv;
  OdcObject* curves;
  int* orient;  // 1: run from parameter 0 to 1, 0: from 1 to 0
  int nseg[4];
  int npts;
  GeoCoord* points;
  int ncorner;  // 4 or 3 sides
  GeoCoord* corners;
} PatchData;

typedef struct _QemPathPart {
  char* name;
  unsigned num_crv;
  OdcObject* curves;
  int* orient;
  unsigned room;  // entries allocated in curves and orient
} QemPathPart;

typedef struct _QemPathRec {
  OdcObjectRec core;
  QemPathPart path;
} QemPathRec;

extern OdcClassRec QuadPathClassRec;
extern OdcClassRec _QuadPathClassRec;
extern OdcClassRec* QuadPathClass;
extern OdcClassRec TriPathClassRec;
extern OdcClassRec _TriPathClassRec;
extern OdcClassRec* TriPathClass;
