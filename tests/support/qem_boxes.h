#pragma once
// A box of side n for the modeller: each of its six sides cut into n x n
// unit quads (whole-number corners, so that every quad is exactly planar),
// each anticlockwise seen from outside, added to the model.
#include "Odcp/odc.h"

void qem_add_box_quads(OdcObject model, int n);
