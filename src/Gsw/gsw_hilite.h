#pragma once
// Highlighting of model entities in the modelling window.
#include "Red/red.h"

// Highlights the first count edges of the array. This build has no
// modelling window to draw in: nothing is drawn.
void gsw_hilite_edges(int count, Edge** edges);
