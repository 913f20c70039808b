#pragma once
// Adding faces through the five levels, and the mesh-level edge and face
// operators.
#include "Red/red_genadd.h"

// The two end points of an edge to add.
typedef struct _MapLine {
  Map_pnt pt0, pt1;
} MapLine;

// Makes a face on all five levels from its corners vts (in loop order) on
// a surface of the given type (PLAN_FACE, BSPL_FACE, BZIE_FACE) defined by
// pts, reusing the vertices and edges that exist within tol; the levels'
// blocks and links, new regions when the face closes off a volume, and
// their boxes. An empty database gets its five level models first. f: the
// GEO face. 1 on success; 0 with nothing made when the corners do not fit
// the surface or a level refuses the face.
int red_a_gextf(double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, Face** f);

// A mesh edge between two points of one MSH face; the face it splits off
// and the end vertices it makes get their blocks, both faces their element
// types, and the SDV face is marked meshed. Leaves MSH selected.
int red_a_me(MapLine* coords);

// An element face through num_verts corner points inside the SDV face
// sdv_face (bdry_vts: per corner an existing MSH vertex or null; on
// success the corner vertices). The face and the edges and vertices made
// get their MSH blocks, element types and parent; the faces drawn in get
// theirs too. Leaves MSH selected. The status of the loop construction.
int red_a_mf(int num_verts, Map_pnt* coords, Vertex** bdry_vts, Face* sdv_face);
