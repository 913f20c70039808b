#pragma once
// Highlighting of model entities in the modelling window.
#include "Red/red.h"

// Highlights the first count edges of the array. This build has no
// modelling window to draw in: nothing is drawn. The last call's edges are
// kept for inspection.
void gsw_hilite_edges(int count, Edge** edges);
int gsw_hilite_edges_count();
Edge* const* gsw_hilite_edges_last();

// Highlights the first count points (x, y, z floats each) as markers in
// the modelling window; nothing is drawn without one (batch runs). The
// last call's count and points are kept for inspection.
void gsw_hilite_pts(int count, const float* pts);
// The count and points of the last gsw_hilite_pts (the points valid until
// the next call).
int gsw_hilite_pts_count();
const float* gsw_hilite_pts_last();
