#pragma once
// Groups of geometry-level entities as the geometry file reader makes
// them.
#include "Gbl/gbl_facecol.h"

// Creates a group named "group_<number of groups + 1>" and makes it the
// active group. 1, or 0 when the group table refuses it.
int gbl_new_group();
// Adds every face of the collection, and the crack mate of each face that
// has one, to the active group, skipping faces already in it; nothing
// without an active group.
void gbl_add_face_group(_gblFaceCollection* col);

// The active group is active_group_num (Gbl/gbl_sim.h).
