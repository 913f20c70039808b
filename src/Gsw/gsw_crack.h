#pragma once
// Symbols of a shell crack tip: its coordinate system and a growth vector,
// drawn at once into the open segment of the modelling window's context
// (nothing in batch runs); commands keep them in a symbol segment
// (gsw_symseg.h).
#include "Gsw/gsw_symseg.h"
#include "Red/red.h"

// The coordinate system of a shell crack at its tip vertex: the crack's
// "tipCoordSys" axes scaled by 0.8 times its "tipMetric" length, as a
// triad at the tip. Nothing for a vertex without a crack or a crack that is
// not a shell crack.
void gsw_dsp_CrackTipSys(Vertex* tip);
// The growth vector from the tip to the new tip position, in yellow.
void gsw_dsp_CrackTipGrowVec(Vertex* tip, const float point[3]);
