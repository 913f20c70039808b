#pragma once
// Pieces of the generic add operators that their crack variants share.
#include "Red/red.h"
#include "Red/red_geom.h"

// The point halfway between two points in parameters, on a's face with
// a's tolerances.
Map_pnt red_ga_midpoint(const Map_pnt& a, const Map_pnt& b);

// The checks of a new edge's ends against the face cf it is drawn on: two
// found ends already joined by an edge (EXIST_AMNFE_EDGE), a new end too
// close to an edge (TOO_AMNFE_CLOSEEDGE) or off cf (NOT_AMNFE_SAMEFACE).
// 1 when the ends pass; 0 with the refusal raised.
int red_ga_endchecks(Map_pnt coords[2], const int found_verts[2], Vertex* const verts[2], Face* cf);

// The wings of a new edge's found ends on cf. Two found ends must differ
// (NO_AMNFE_SELFLOOP) and lie on one loop of cf (NOT_AMNFE_SAMEFACE), which
// goes to *loop; a single found end gives its loop there. dir[i] is CCW for
// end 0, CW for end 1, where end i has a wing, UNSP otherwise. 1 when the
// ends pass; 0 with the refusal raised or when a wing cannot be found.
int red_ga_endwings(Vertex* const verts[2], const int found_verts[2], Face* cf, Orient orient,
                    Map_pnt* mid, Edge* wing[2], Direction dir[2], Loop** loop);

// For a loop of n corners, all found vertices: the face cf that its first
// open side (two corners no edge joins) crosses, looked up at the side's
// midpoint. 1 with *cf null when every side has its edge; 0 when a side
// has more than one edge or the midpoint lies on no face.
int red_ga_open_side_face(int n, const Map_pnt* coords, Vertex* const* verts, Face** cf);
