#pragma once
// The collections of picked entities and points the model-editing commands
// receive from their collectors.
#include "Gbl/gbl_anlpage.h"   // gblVtCollection
#include "Gbl/gbl_facecol.h"   // _gblFaceCollection
#include "Red/red_chain.h"     // EdgeData, VtData

// Picked edges in pick order.
typedef struct _gblEdgeCollection {
  int num_edges;
  EdgeData* edge_data;
} gblEdgeCollection;

// Mapped points; when the collection describes one face, element 0 is the
// pick of the face and the later elements are points on it.
typedef struct _gblPtCollection {
  int num_pts;
  Map_pnt* pt_data;
} gblPtCollection;

// Points in space.
typedef struct _gblTdPtCollection {
  int num_pts;
  GeoPoint* pt_data;
} gblTdPtCollection;
