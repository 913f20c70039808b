#pragma once
// Points in space: a view line fixed by a first pick, then a second pick
// (after the view was turned) whose ray must cross that line; or points
// keyed in or read from a point file.
#include "Col/col.h"
#include "Tdg/tdg_pick.h"

// One point (a TdgVertex); the region collector starts it to find a region.
extern ColObjRec TdPoint;
// Points (a gblTdPtCollection): one picked, or any number keyed in or read
// from a file. TdNPoint is declared with the other prototypes.

// The point of view line a (the first pick) that ray b (a later pick)
// passes within b's tolerance at its closest approach, the closest point
// lying between a's near and far ends. 1 with *pt, 0 when there is none
// (too far, outside a's ends, or parallel rays).
int IntscPickVecs(const TdgPickVector* a, const TdgPickVector* b, GeoPoint* pt);
