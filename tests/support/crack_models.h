#pragma once
// Five-level models for the crack tests, built with the editing operators,
// and a stand-in crack object for the crack table.
//
// Usage as support/red_fixtures.h (kt::geo_init() first, kt::geo_clear()
// when done). Every model leaves MSH selected.
#include <vector>

#include "Gas/gas.h"
#include "Odcp/odc.h"
#include "Red/red.h"

namespace kt {

// The unit block: the split box of support/red_if_fixtures.h (its sides
// meet at x = 0.5) with no interior face; one region.
struct CrkBlock {
  bool ok = false;
  Region* region = nullptr;  // the block's GEO region
};
CrkBlock crk_block();

// The GEO face whose corners span the box {x0, x1, y0, y1, z0, z1}, or
// null.
Face* geo_face_spanning(const std::vector<float>& box);

// The block with the interior partition face x = 0.5, split by the GEO
// edge (0.5, 0.5, 0) - (0.5, 0.5, 1) into half A (y <= 0.5) and half B
// (y >= 0.5). A's other three edges lie on the block's surface: y = 0
// (edge_y0) and the halves of the square's edges at z = 0 and z = 1.
struct CrkHalves {
  bool ok = false;
  Face* a = nullptr;               // GEO face, y <= 0.5
  Face* b = nullptr;               // GEO face, y >= 0.5
  Edge* shared = nullptr;          // the GEO edge between A and B
  Edge* a_surface[3] = {};         // A's edges on the block surface
  Vertex* a_outer[2] = {};         // A's corners at y = 0 (z = 0, z = 1)
  Vertex* shared_end[2] = {};      // the shared edge's ends (z = 0, z = 1)
  Region* low = nullptr;           // GEO region x <= 0.5
  Region* high = nullptr;          // GEO region x >= 0.5
};
CrkHalves crk_halves();

// The halves model with a third interior face C, y = 0.5 for x >= 0.5,
// which meets A and B at their shared edge: three interior faces on one
// edge: torn together, any two of them would leave five outward uses on
// it, so the crack tear refuses them.
struct CrkBranchLine {
  bool ok = false;
  CrkHalves h;
  Face* c = nullptr;  // GEO face y = 0.5, x >= 0.5
};
CrkBranchLine crk_branch_line();
// Adds face C to the current halves model (cutting the surface faces at
// y = 0.5 for x >= 0.5 first); null when an operator refused (as it does
// once A and B were torn: the surface cut at the split line is refused).
Face* crk_add_face_c();

// A crack object for the crack table: answers "nameOf", "typeOf" (its
// type code), "getTipEdge" and "getTipVertex" (null: it has no fronts) and
// "free" (which takes it out of the table). crk_new_crack
// adds one of `type` to the table; crk_free_cracks frees all that are left.
OdcObject crk_new_crack(gasCrkType type = gasThreeDCrk, const char* name = "ThreeDCrack_1");
void crk_free_cracks();
// How many stand-in cracks were sent "free" since the last crk_new_crack
// count reset.
int crk_freed();
void crk_reset_freed();

}  // namespace kt
