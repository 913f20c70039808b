#pragma once
// Chains of surface edges on the top of the crack block (support/
// crack_models.h), for the surface-loop cracks.
//
// The top z = 1 is two faces split by the edge (0.5, 0, 1) - (0.5, 1, 1);
// the chains run along that edge and the edges around the top.
#include <vector>

#include "Geo/geo.h"
#include "Red/red.h"

namespace kt {

// The GEO edges joining consecutive points of the current model (each
// pair must be joined by an edge; null entries where one is not).
std::vector<Edge*> crk_edges_through(const std::vector<GeoPoint>& points);

// Cuts the top half x <= 0.5 of the crack block with the diagonal
// (0, 0, 1) - (0.5, 1, 1): a triangle (0, 0, 1), (0.5, 0, 1), (0.5, 1, 1)
// of surface edges. True when the edge was made.
bool crk_cut_top_diagonal();

}  // namespace kt
