#pragma once
// Test helpers for the radial-edge topology: a checker of the structure's
// invariants, and stand-ins for the layers above the topology (attribute
// blocks of topological entities, the model level, the state dispatcher).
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

// What the stand-in dispatcher was told, in order.
extern std::vector<int> red_fake_messages;
// Level given to the attribute block of the next model made.
extern M_sub_type red_fake_next_level;

// Installs the stand-ins: att_instance makes a FakeTopo block for models,
// regions, faces, edges and vertices (null for the other kinds),
// att_delete releases it, the model accessor answers CHK_MODEL_TYPE from
// the block and the dispatcher records its messages; the geometry
// accessors answer from the records of support/fake_geom.h. Also installs the
// fake attribute schema, empties the attribute store and releases all
// topology.
void red_fake_install();

// Releases all topology, empties the attribute store and forgets every
// record of support/fake_geom.h with them: a block made later may sit at
// the address of a released one and must not find its record.
void red_fake_wipe();

// Sets the level of a model, giving it a block first if it has none.
void red_fake_set_level(Model* m, M_sub_type level);

}  // namespace kt
