#pragma once
// Five-level shell models for the shell-crack tests: plane faces without
// volume, built with the editing operators. Usage as support/crack_models.h.
#include "Red/red.h"

namespace kt {

// Nine unit squares in z = 0 over 0 <= x, y <= 3; grid point (i, j) at
// (i, j, 0).
struct CrkPlate {
  bool ok = false;
  Face* cell[3][3] = {};        // GEO face over [i, i + 1] x [j, j + 1]
  Vertex* point[4][4] = {};     // GEO vertex at (i, j, 0)
};
CrkPlate crk_plate();
// The GEO edge between two grid points (null when there is none).
Edge* crk_plate_edge(const CrkPlate& p, int i0, int j0, int i1, int j1);

}  // namespace kt
