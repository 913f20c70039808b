#pragma once
// A unit box for the modeller: each of its six sides cut into n x n planar
// quads, each quad anticlockwise seen from outside, added to the model.
#include "Odcp/odc.h"

void qem_add_box_quads(OdcObject model, int n);
