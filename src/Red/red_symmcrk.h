#pragma once
// Symmetry cracks: a crack lying in a plane of symmetry of the model is a
// set of existing boundary faces with one side only (nothing is torn, no
// mates). These mark its crack-edge line, its front and its faces on the
// GEO model and carry the marking down SDM, SRG, SDV and MSH.
#include "Odcp/odc.h"
#include "Red/red.h"

// Squeezes the n_crke GEO edges down the levels, codes them as the
// crack-edge line (red_set_crkedge) on every level, records them as the
// crack object's and subdivides their SRG children anew. 1, else the
// status of the failing squeeze or coding (levels already coded stay).
int red_set_symmcrkedge(OdcObject crkobj, int n_crke, Edge** e_geo);
// The same for the front (red_set_crkfront).
int red_set_symmcrkfront(OdcObject crkobj, int n_crke, Edge** e_geo);
// Gives the n_crkf GEO faces and their children on every level the
// symmetry-crack codes (red_SetSymCrackCodes). 1.
int red_set_symmcrkface(OdcObject crkobj, int n_crkf, Face** f_geo);
