#pragma once
// A straight through crack inside one region: the unit block (one region)
// with the face x = 0.5, y <= 0.5 standing inside it, its edge
// (0.5, 0.5, 0)-(0.5, 0.5, 1) a wire across the region, torn into a crack
// whose front is that edge between two vMixedBdry tips. Ahead of the front
// lies the block's own region, so a tube about the front fits inside one
// region.
//
// Usage as support/crack_blocks.h (crk_blocks_init() or crk_program_init()
// first).
#include "support/crack_blocks.h"

namespace kt {

// ahead: the crack face on the other side of the front instead (y >= 0.5),
// the front's frame turned half a turn.
CrkBlockCrack crk_through_region_block(bool ahead = false);

}  // namespace kt
