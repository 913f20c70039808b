#pragma once
// Crack codes of a vertex pair made on the two faces of a crack: the
// pair and their children on every level below become crack mates.
#include "Red/red.h"

// Gives the GEO vertex v_geo side 1 (main), its coincident vertex mv_geo on
// the mate face side 2, both the discontinuity category dc_type, and links
// them as crack mates both ways; then the same for their children on SDM,
// SRG, SDV and MSH, followed by the down links of both. A level where
// either child is missing ends the walk. The current model is not changed.
void red_SetGeoHeirVertCode(Vertex* v_geo, Vertex* mv_geo, int dc_type);

// The same on one level only: v side 1, mv side 2, both category dc_type,
// linked as crack mates both ways.
void red_SetVertMateCode(Vertex* v, Vertex* mv, int dc_type);
