#pragma once
// OctTree: the spatial index of a model's points and curves, filed at their
// centroids in the leaves of a cube on the main diagonal.
//   "maxLevel" -> max_level
//   "setSize" (float box[6])   min x, y, z, max x, y, z: the cube and root
//   "refine" (int level, int num)  complete tree down to depth level (the
//       root is depth 1)
//   "findCell" (GeoPoint*, float* s) -> the leaf (QemOctTreeRec*), its
//       half-edge in *s
//   "locatePoint", "findCurve" (GeoPoint*) -> the first point (kind 1) or
//       curve (kind 2) of the leaf whose centroid equals the coordinate
//       exactly; 0 when none
//   "addQemObj" (OdcObject, GeoPoint* where, int kind, int num) -> the leaf
//       it was put in; a leaf holding more than num objects is split (not
//       below depth QEM_OCT_MAX_DEPTH, where it keeps everything)
//   "nearestPoints" (OdcObject pair[2], float* dist)  the closest two points
//       held in one leaf, with their squared distance (1.0e30 and null
//       handles when no leaf holds two points)
//   "removeAllCells"; "free"
// Factory: "new".
// A cell's object arrays grow as it fills, so a tree sized for a large
// batch costs memory only for what it holds.
#include <vector>

#include "qem/Gobj/gobj.h"

enum { QEM_OCT_MAX_DEPTH = 24 };

typedef struct _QemOctTreeRec {
  struct _QemOctTreeRec* child[8];  // all null for a leaf
  struct _QemOctTreeRec* parent;    // null for the root
  float size;                       // half the edge
  int depth;                        // the root is 1
  std::vector<OdcObject> objs;
  std::vector<int> objs_type;       // 1 point, 2 curve
  int num_objs;
} QemOctTreeRec;

typedef struct _OctTreePart {
  float bnd_min, bnd_max;
  QemOctTreeRec* root;
  float root_cell_size;
  GeoPoint origin;
  int max_level;
} OctTreePart;

typedef struct _OctTreeRec {
  OdcObjectRec core;
  OctTreePart oct;
} OctTreeRec;

extern OdcClassRec OctTreeClassRec;
extern OdcClassRec _OctTreeClassRec;
extern OdcClassRec* OctTreeClass;

// The child index of a coordinate in a cell of centre c.
int qem_oct_child(const GeoPoint* c, const GeoPoint* p);
