#pragma once
// Positions of analysis nodes in the result displays.
#include "Geo/geo.h"

// The node's display position (AitGetDiscreteCoord), moved by factor times
// its displacement (the first three node responses) when deformed. 0 when
// the position or, deformed, the displacement cannot be had.
int gsw_NodePosition(int node, int deformed, float factor, GeoPoint* p);
// The node's plain position (AitGetCoord) moved by factor times its
// displacement; 0 as above.
int gsw_NodeDeformedCoord(int node, float factor, GeoPoint* p);
