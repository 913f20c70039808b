#pragma once
// Test helpers for the radial-edge topology: a checker of the structure's
// invariants, the attribute schema installed for the topology, and
// stand-ins for the state dispatcher and the geometry.
#include <string>
#include <vector>

#include "Red/red.h"

namespace kt {

// Checks every model of the database: rings closed both ways with their
// owner links, face-use, loop-use and edge-use mates, loop rings of
// edge-uses that run end to start, radial cycles of every edge, vertex-use
// rings and the up links of every use, and that every live descriptor of
// the pools is reached from a model. Returns an empty string when all
// hold, else a description of the first fault found.
std::string red_check_invariants();

// Checks the links between the level models: one model per level; every
// region, face, edge and vertex has its entity block with the level block
// of its model's level; below GEO its up link names a live entity of the
// level above, of the kind it records (or of its own kind where the link
// records none); above MSH a down link, when set, names a live entity of
// the same kind one level down whose up link names it back with that
// kind. Empty when all hold, else the first fault found.
std::string red_check_level_links();

// What the stand-in dispatcher was told, in order.
extern std::vector<int> red_fake_messages;
// Level given to the attribute block of the next model made.
extern M_sub_type red_fake_next_level;

// Installs the attribute schema (which empties the attribute store and
// releases all topology) with a model made at red_fake_next_level, a
// dispatcher that records its messages, and the geometry accessors of
// support/fake_geom.h, which answer from their own records.
void red_fake_install();

// Releases all topology and attribute blocks and forgets the geometry
// records (blocks made later may take the addresses of released ones).
void red_fake_clear();

// Gives a model the level, and a block first if it has none.
void red_fake_set_level(Model* m, M_sub_type level);

}  // namespace kt
