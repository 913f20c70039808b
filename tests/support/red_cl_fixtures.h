#pragma once
// Five-level models for the tests of the area clearing and the edge
// deletion, built level by level (support/red_meshbuild.h). Squares lie in
// z = 0; "grid" levels are the square cut into unit squares.
//
// Usage: after kt::geo_init(); kt::geo_clear() when done.
#include "support/red_meshbuild.h"

namespace kt {

// The square [0, 2]² on GEO, cut into four SDM faces by the crossing edges
// x = 1 and y = 1 (points i + 3 j at (i, j)); SRG the same; SDV the same
// four faces with the midpoints of their sides as vertices; MSH 4 × 4
// quadrilaterals of side 0.5, so that every SDV face is meshed. With
// sdm_crossed false SDM is the square alone and the cuts start on SRG.
MbModel cl_crossed_square(bool sdm_crossed = true);

// The square [0, 2]² on GEO; on SDM (and every level below, twins) two
// corner cuts: (0.5, 0)-(0, 0.5) across the corner at the origin and
// (2, 1)-(1, 2) across the opposite one. SDM faces: [0] the triangle at
// the origin, [1] the triangle at (2, 2), [2] the rest.
MbModel cl_corner_cuts();

// The square [0, 2]² on GEO; on SDM (and below, twins) the slit x = 1 made
// of two edges (1, 0)-(1, 1) and (1, 1)-(1, 2), cutting it in two faces.
MbModel cl_slit_square();

// Two unit squares side by side, [0, 1] × [0, 1] and [1, 2] × [0, 1]
// (points i + 3 j at (i, j)), as GEO faces 0 and 1; on SDM (and below,
// twins) each is cut in two, by x = 0.5 (points 8, 9 at (0.5, 0), (0.5, 1))
// and by x = 1.5 (points 6, 7), giving faces [0] .. [3] from left to right.
// With one_surface the faces of the right square on every level take the
// plane of the left GEO face.
MbModel cl_two_squares(bool one_surface);

// The unit square on GEO .. SDV; on MSH two triangles (0,0)-(1,0)-(1,1)
// and (0,0)-(1,1)-(0,1), meshing the SDV face.
MbModel cl_two_triangles();

}  // namespace kt
