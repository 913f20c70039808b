#pragma once
// Highlighting: what a command or pick collector picked or computed, drawn
// over the model in a highlight colour into whatever segment the caller
// has open (the modelling window's context unless one is given). Each
// function sets its colour mode, opens the vector buffer, draws and closes
// it; none opens or closes segments, and all return at once in batch runs
// or without a context. Points are x, y, z floats each; null entries of
// entity lists are skipped.
#include "Gbl/gbl_sdv.h"
#include "Gsw/gsw_tdgfwd.h"
#include "Red/red.h"

// A marker per point (HILITE_POINT) in the given context.
void gsw_HilightPts(TdgContext* context, int count, const float* pts);
// The points as one polyline (HILITE_VECTOR) in the given context.
void gsw_HilightSegs(TdgContext* context, int count, const float* pts);
// A marker per point in HILITE_POINT, and in CRKVERTS_COLOR (computed
// crack-front points).
void gsw_hilite_pts(int count, const float* pts);
void gsw_hilite_mypts(int count, const float* pts);
// A marker at each vertex (HILITE_POINT).
void gsw_hilite_vts(int count, Vertex** vts);
// Each edge by its display function (HILITE_VECTOR).
void gsw_hilite_edges(int count, Edge** edges);
// The edges of the face, once per edge-use of the face (HILITE_FACE).
void gsw_hilite_face(Face* face);
void gsw_hilite_faces(int count, Face** faces);
// The edges of a mesh face and a flat polygon over each of its edge loops
// (the loop's points, its first point repeated to close it).
void gsw_hilite_msh_face(Face* face);
// The edge of the request and a marker at each subdivision point
// (HILITE_VECTOR). A centre-biased request of an odd count gets one more
// segment.
void gsw_hilite_esdv(const SbdvData* sdv);

// What the last gsw_hilite_pts and gsw_hilite_edges were given (valid
// until the next call), also in batch runs.
int gsw_hilite_edges_count();
Edge* const* gsw_hilite_edges_last();
int gsw_hilite_pts_count();
const float* gsw_hilite_pts_last();
