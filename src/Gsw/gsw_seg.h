#pragma once
// The display segments of the hierarchy levels and the feature views.
// The model display keeps no segments of its own yet: both calls do
// nothing (and do nothing in batch runs in any case).

// Creates the display segments of every hierarchy level.
void gsw_Init();
// Empties the display segments and the feature views and rebuilds the core
// views.
void gsw_Reset();
