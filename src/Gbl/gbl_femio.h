#pragma once
// The finite-element export data: nodes, elements, groups and loads built
// from the mesh for the neutral file. No export data are built yet.

// Frees all finite-element export data.
void gbl_fem_done();
