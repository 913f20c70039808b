#pragma once
// Adding vertices on a face or inside a region at the GEO, SDM or SRG
// level, carried down so that every level below has a vertex at the
// point, linked to the one above. A vertex added on a crack face is added
// on its mate face too, and the two become crack mates.
//
// Every operator takes the kind of the container (FACE or REGION; any
// other kind answers 0 at once), the level of the operator called (not
// otherwise used), the point, the vertex and the container (a Face* or a
// Region* of the operator's own level). The direct operators (red_a_gv,
// red_a_dv, red_a_sv) fill the point's face, level and parameter
// tolerances, project the position onto the face when it lies within
// c_tol of it, and return the new vertex in *v (also when the chain below
// failed); red_a_gv first clears the subdomain area of the face, or the
// subdomain interfaces of the region. The carrying operators take the
// parent vertex one level up and recompute only the tolerances. 1 when the
// whole chain below succeeded; a level without a container below ends the
// chain with 0 (what was made above stays). The direct operators leave
// their own level selected, the carrying ones the lowest level reached.
#include "Red/red_geom.h"

int red_a_gv(int type, int level, Map_pnt* point, Vertex** v_geo, void* where);
int red_a_dv(int type, int level, Map_pnt* point, Vertex** v_sdm, void* where);
int red_a_sv(int type, int level, Map_pnt* point, Vertex** v_srg, void* where);
int red_a_hdv(int type, int level, Map_pnt* point, Vertex* geo_v, void* where);
int red_a_hsv(int type, int level, Map_pnt* point, Vertex* sdm_v, void* where);
int red_a_hvv(int type, int level, Map_pnt* point, Vertex* srg_v, void* where);
int red_a_hmv(int type, int level, Map_pnt* point, Vertex* sdv_v, void* where);
