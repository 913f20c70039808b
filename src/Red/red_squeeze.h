#pragma once
// Squeezing edges: a chain of edges joined at split vertices is merged back
// into one edge on the level of the split and on every level below, and
// the hierarchical resets that leave one child per edge below a GEO or SDM
// edge.
#include "Red/red_geom.h"

// Squeezes the GEO chain holding *geo_e; on success the merged edge is
// written back through geo_e. 1 or 0.
int red_sqz_ge(Edge** geo_e);
// The same at SDM and SRG; 1 also when there was nothing to squeeze.
int red_sqz_de(Edge* e_sdm);
int red_sqz_se(Edge* e_srg);
// Hierarchical resets of the levels below a GEO and an SDM edge; 1 or 0.
int red_sqz_hge(Edge* e_geo);
int red_sqz_hde(Edge* e_sdm);

// The squeeze slot of the remaining edge's geometry table: the geometry of
// the remaining edge and the removed one together, in pts (a program-heap
// polyline of the caller). Installed by the attribute schema; until then
// it builds nothing (0).
extern int (*red_edge_squeeze)(Edge* e_rem, Edge* e_del, Intrp_pts* pts);
