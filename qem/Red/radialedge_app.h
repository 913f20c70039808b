#pragma once
// What the program's commands need of the radial-edge class, without the
// topology's types (whose names the toolkit's headers also use).
#include "Odcp/odc.h"

extern OdcClassRec* RadialEdgeClass;

// How the feature extraction makes the patch of a loop, and how the found
// features are shown: the program sets these to its own commands; until
// then a patch is made by the model itself ("addPatchByCurves") and nothing
// is drawn.
extern void (*red_patch_by_curves)(OdcObject model, int n, OdcObject* curves, OdcObject* patch);
extern void (*red_show_selection)();
