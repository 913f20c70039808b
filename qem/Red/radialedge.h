#pragma once
// RadialEdge: the radial-edge database built from a model's patches, with
// its closed-solid, open-edge and non-manifold-edge checks. The database
// itself is the topology's global store; an instance holds the feature
// lists of the key-feature and extraction commands. Making or freeing an
// instance discards the whole database (sas_init).
//
// Factory: "new".
// Instance selectors:
//   "free"
//   "addSurfaceToRED" (float* tol, int count, OdcObject* patches, int interior)
//       1 when every patch became a face, -1 otherwise; an exterior patch
//       is told "setNormal" 2 when added and 1 when refused (and listed),
//       an interior patch 0 when added
//   "closedRegion"            nonzero when the faces enclose a solid
//   "searchForOpenEdges" (model), "searchForNonManifEdges" (model)
//       the number of edges with one face, with more than two faces, whose
//       model object was found (each is listed)
//   "clearObjectList"
//   "getObjectsToRemove" (int* count, OdcObject** objects)  the object list
//       itself and 1, or count 0 (objects untouched) and 0
//   "hilightKeyFeatures" (model)  asks the feature angle, finds the key
//       vertices, end keys and bounding chains and selects their model
//       points and curves
//   "extractFeatures" (model, int* count, OdcObject** objects)  the
//       features as model curves and patches; count is the array's
//       capacity in and the number of objects out (the array grows)
//   "mergeQemEdges" (model, BoundEdge* chains, int count, OdcObject* out)
//       one new curve per chain; 0 when a chain cannot become one
// (red_features.h)
#include "Red/red.h"
#include "qem/Gobj/gobj.h"

typedef Vertex** VertexList;

// One chain of edges to become one model curve.
typedef struct {
  int n_edges;
  Edge** edges;
  OdcObject* objects;
} BoundEdge;

// One feature chain: vertex i and i + 1 joined by edges[i].
typedef struct {
  int closed;
  int num_vts;
  VertexList vts;
  Edge** edges;
  int used;
  float length;
} KeyEdge;

typedef struct {
  int extracted;
  int num_key_vts;
  int num_kvalloc;
  VertexList key_vt;
  int num_end_key;
  int num_endalloc;
  VertexList end_key;
  int num_all;
  int num_alloc;
  KeyEdge* all_bound_edges;
} RadialEdgePart;

typedef struct _RadialEdgeRec {
  OdcObjectRec core;
  RadialEdgePart red;
} RadialEdgeRec;

extern OdcClassRec RadialEdgeClassRec;
extern OdcClassRec _RadialEdgeClassRec;
extern OdcClassRec* RadialEdgeClass;

// The module-wide object list: model objects to show (refused patches,
// objects on open or non-manifold edges), each at most once.
void AddToObjectList(OdcObject obj);
int RadialEdgeObjectCount();
// The model object of a radial-edge edge or vertex (its back pointer, else
// the model's curve or point found there, which becomes its back pointer);
// 0 when there is none.
OdcObject GetEdgeQemObject(OdcObject model, Edge* e, OdcObject* obj);
OdcObject GetVertQemObject(OdcObject model, Vertex* v, OdcObject* obj);
