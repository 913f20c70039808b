#pragma once
// The default display segment: what commands draw for the moment (picked
// points, trial edges) goes there until it is cleared.
#include "Gsw/gsw_crack.h"

// The default segment (made on first use, open for drawing).
TdgSegment* gsw_defseg();
// Empties the default segment and switches it off.
void gsw_clr_defseg();
// How many times it was cleared.
int gsw_defseg_clears();
