#pragma once
// Segments of the modelling window's context in which commands keep
// symbols on the screen until they drop them (a crack tip's predicted
// increment, the principal triad of crack initiation, a flaw preview).
// Declared without the X headers.
#include "Gsw/gsw_tdgfwd.h"

// Opens seg emptied for drawing (a new segment when seg is null) and
// returns it; null in batch runs, without a context, or while another
// segment of the context is open (seg then keeps its content).
TdgSegment gsw_OpenSymbolSeg(TdgSegment seg);
// Closes the open segment and switches seg on (null is ignored).
void gsw_ShowSymbolSeg(TdgSegment seg);
// Switches seg off and frees it (null is ignored).
void gsw_FreeSymbolSeg(TdgSegment seg);
