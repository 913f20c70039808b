#pragma once
// Crack codes of a vertex pair made on the two faces of a crack: the
// pair and their children on every level below become crack mates.
#include "Red/red.h"

// Gives the GEO vertex v_geo side 1 (main), its coincident vertex mv_geo on
// the mate face side 2, links them as crack mates both ways and gives them
// the discontinuity category dc_type: both for a surface, open-boundary or
// branch-boundary vertex (1, 2, 6), v_geo alone for a front or mixed
// boundary (3, 4), and for a branch (5) the mate side 0 and category 5;
// any other value sets no category. Then the same for their children on
// SDM, SRG, SDV and MSH, followed by the down links of both; a level where
// either child is missing ends the walk. The current model is not
// changed.
void red_SetGeoHeirVertCode(Vertex* v_geo, Vertex* mv_geo, int dc_type);

// The same on one level only.
void red_SetVertMateCode(Vertex* v, Vertex* mv, int dc_type);
