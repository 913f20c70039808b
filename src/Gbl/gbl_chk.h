#pragma once
// Model checks of the model-editing commands over the topology's checks.

// 1 when the geometry model's topology forms closed solids, else 0.
int gbl_chk_closemodel();
// Hierarchy level 0 .. 4 (geometry, sub-domain, sub-region, subdivision,
// mesh): 1 when every face of the level is bounded by closed outlines
// (no dangling edge), else 0. An invalid level checks the geometry level.
int gbl_chk_homogfaces(int level);
// The same for closed regions (no dangling face, no wire edge, no lone
// vertex).
int gbl_chk_homogregions(int level);
