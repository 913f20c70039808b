#pragma once
// The stress-intensity history of a crack front, kept by the crack across
// the steps of the automatic growth loops.
#include "Gbl/gbl_autoprop.h"
#include "Geo/geo.h"

struct _fatigue_data;
struct _TdgPickVector;

// Frees the store of the last plotted history (Gbl/gbl_crkpage.h).
void gbl_clear_sif_hist();

// For each saved step with points: K_I at its middle point (index n_pts/2)
// and the distance from that point to the one of the step stored before (0
// for the first). The arrays are the store's (valid until its next clear);
// the store's count and flag stay cleared. 0 when the crack has no history.
int gbl_sif_hist_auto(const CrkObjEdgeDsc* r, int* count, float** k1, float** delta_a);

// The K_I where each step's front (its points walked in stored order)
// first crosses the quadrilateral of the two path picks (near and far
// points of start, far and near of end), against the advance along the
// crossings (from origin when given, else from 0); highlights the
// crossings, fills the store and plots it when any point was kept. 1 when
// the history had steps.
int gbl_sif_hist_path(const _fatigue_data* steps, int count, const _TdgPickVector* start,
                      const _TdgPickVector* end, const GeoPoint* origin);
