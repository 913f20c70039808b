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
// Empties the default segment for a new run of drawings.
void gsw_ResetDefaultSegment();
// Opens and closes the default segment for drawing; whether it is open.
void gsw_open_defseg();
void gsw_close_defseg();
int gsw_tst_defsegopen();
