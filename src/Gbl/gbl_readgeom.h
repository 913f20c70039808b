#pragma once
// The geometry file reader: planar, quadrilateral and triangular patches
// as boundary faces, interface faces or crack surfaces, and internal penny
// cracks, into the current model.
#include <cstdio>

// Reads a whole geometry file from fd (open for reading, at its start) up
// to its closing entry. name is the file's name for messages (null: "the
// geometry file"). 1 when the closing entry was reached; 0 on any failure
// (reported through the error package); what was built before a failing
// entry stays in the model.
int gbl_readgeom(FILE* fd, const char* name = nullptr);

// The bounding box of every point read by the last gbl_readgeom: x min,
// x max, y min, y max, z min, z max.
const float* gbl_readgeom_box();
