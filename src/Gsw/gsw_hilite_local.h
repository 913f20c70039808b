#pragma once
// Helpers shared by the highlight functions.
#include "Red/red.h"

namespace gsw_hilite_local {

// Draws the edges of every edge loop of the face, once per edge-use.
void FaceEdges(Face* face);

}  // namespace gsw_hilite_local
