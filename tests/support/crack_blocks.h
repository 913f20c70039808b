#pragma once
// Unit blocks with one three-dimensional crack object each, made with the
// editing operators and the crack insertion on all five levels: an
// interior penny, a corner crack about two block edges and a through crack
// across the block's half A. The crack objects are real ThreeDCrk objects
// in the crack table, their fronts found (fillFrontLists).
//
// Usage: crk_blocks_init() first (empty database), crk_blocks_clear() when
// done (frees the cracks left in the table and the database). Every model
// leaves GEO selected.
#include <vector>

#include "Geo/geo.h"
#include "Odcp/odc.h"
#include "Red/red.h"

namespace kt {

void crk_blocks_init();
void crk_blocks_clear();

struct CrkBlockCrack {
  bool ok = false;
  OdcObject crack = 0;       // the ThreeDCrk
  GeoPoint centre{0, 0, 0};  // penny: its centre
  float radius = 0.0f;       // penny: its radius
  GeoPoint normal{0, 0, 0};  // penny: the crack plane's normal
};

// The penny of radius r (0 < r < 0.45) in the plane x = 0.25 about
// (0.25, 0.5, 0.5): eight crack faces, a closed front of four arcs.
CrkBlockCrack crk_penny_block(float r = 0.2f);
// The penny as element-sized plane faces inserted one by one with the crack
// insertion: a fan of n triangles (n >= 3) about its centre out to radius
// r / rings, then rings - 1 rings of n quadrilaterals out to r, ring k
// through the points at radius r k / rings. Same plane, centre and radius
// as crk_penny_block; a closed front of n chords. Larger n and rings make
// the finer copy.
CrkBlockCrack crk_penny_fan_block(int n, float r = 0.2f, int rings = 1);
// A rectangular crack inside the block in the plane x = 0.5 made of
// element-sized quadrilaterals: its straight front side at y = 0.5 from
// z = along.front() to along.back(), rows of faces between the distances
// behind that side (from 0, increasing), columns between the z values.
// One closed front round the rectangle; centre the middle of the straight
// side.
CrkBlockCrack crk_strip_block(const std::vector<float>& behind, const std::vector<float>& along);
// A corner crack about the block corner (0, 0, 1): its crack-edge line runs
// along the block edges (0.5,0,0)-(0,0,0)-(0,0,1)-(0.5,0,1)-(1,0,1); one
// open front between two vMixedBdry tips.
CrkBlockCrack crk_corner_block();
// The halves model (support/crack_models.h) with face A (x = 0.5,
// y <= 0.5) torn: a through crack whose front is the GEO edge
// (0.5, 0.5, 0)-(0.5, 0.5, 1) between two vMixedBdry tips.
CrkBlockCrack crk_through_block();

// The box [0, size]^3 as six plane faces through the five levels, in an
// empty database (no crack); true when every face was made.
bool crk_box(float size);

// The cracks of the crack table, in slot order.
std::vector<OdcObject> crk_table_cracks();

// A new ThreeDCrk object in the crack table (type 1).
OdcObject crk_new_threed();

}  // namespace kt
