#pragma once
// The highlight of one face or one region picked out of several, drawn
// into the segment the caller has open in the modelling window's context
// (nothing in batch runs or without a context).
#include "Red/red.h"

// The edges of the face in DEFMESH_COLOR.
void gsw_hilite_faceid(Face* face);
// The edges of the region at the hierarchy level (GEO 0 ... MSH 4) in
// HILITE_REGION. The level's model stays current afterwards.
void gsw_hilite_region(int level, Region* region);
// The entity last given (null when none), and the level of the region, also
// recorded in batch runs.
Face* gsw_hilite_faceid_current();
Region* gsw_hilite_region_current();
int gsw_hilite_region_level();
