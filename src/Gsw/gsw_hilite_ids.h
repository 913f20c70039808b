#pragma once
// The highlight of one face or one region picked out of several: drawn in
// the modelling window (its edges), replaced by the next call and removed
// with a null entity. This build draws nothing and keeps the highlighted
// entity for its callers to look at.
#include "Red/red.h"

void gsw_hilite_faceid(Face* face);
// The region at the hierarchy level (GEO 0 ... MSH 4).
void gsw_hilite_region(Region* region, int level);
// The entity highlighted now (null when none), and the level of a region.
Face* gsw_hilite_faceid_current();
Region* gsw_hilite_region_current();
int gsw_hilite_region_level();
