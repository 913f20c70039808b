#pragma once
// A new surface for a GEO face and its children on the four levels below.
#include "Red/red_geom.h"

// Gives the GEO face f_geo the surface of kind geo_type (PLAN_FACE,
// BSPL_FACE, BZIE_FACE) defined by vts (the corners in loop order from
// v_geofirst) and pts. The face must have one loop and neither a vertex
// loop nor a dangling edge; otherwise, or when the corners do not fit the
// surface, 0 with nothing changed. Then the subdomain area of the face is
// cleared and its edges reset to one child per level (a failing reset
// answers its result, with what was reset so far), the surface stored on
// the face and shared by its children, the vertex parameters recomputed
// on every level (on a crack face also on its mate, whose descriptor is
// marked a crack surface), every level's face given the GEO face's
// parameter box, and every edge of the loop given its default
// subdivision. 1 after a full run; the MSH model is left selected.
int red_set_gfdesc(Face* f_geo, Vertex* v_geofirst, Geo_type geo_type, Tplgy_pts* vts,
                   Intrp_pts* pts);
