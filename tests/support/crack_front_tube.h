#pragma once
// The generated FE tube of support/fem_front.h laid along the straight
// front of a crack object, as the crack-front region's volume mesh would
// be: the tube's front edges have the crack's front edge as geometry
// parent, the crack face of each first wedge has a main-side face of the
// crack as parent, the first front node the front's first tip, and the
// FE results hold the Williams field turned into the model's axes.
//
// Usage: a crack block (with materials) first; gbl_fem_done() when done.
#include <functional>

#include "support/crack_blocks.h"
#include "support/fem_front.h"

namespace kt {

// Lays n front edges of the tube (rings r1 < r2) from the first tip of
// front `front` to its second, growth_dir the unit direction ahead of the
// front in the crack plane; K(s) gives the factors at distance s from the
// first tip. False when the front has no two tips, no front edge or the
// crack no main-side face, or the results cannot be built.
bool crk_front_tube(const CrkBlockCrack& c, int front, GeoPoint growth_dir, int n, double r1,
                    double r2, double E, double nu,
                    const std::function<void(double s, double K[3])>& K, FrontMesh* fm);

}  // namespace kt
