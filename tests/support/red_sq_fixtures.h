#pragma once
// Small five-level additions for the tests of splitting and squeezing.
#include "Geo/geo.h"
#include "Red/red.h"

namespace kt {

// A wire edge on all five levels from the GEO vertex v and its children to
// a new vertex at far, in the first region of each level, with the level
// blocks of its edge and new vertex and the links between the levels.
// Leaves MSH selected; false when an edge could not be made.
bool red_wire_edge_from(Vertex* v, GeoPoint far);

}  // namespace kt
