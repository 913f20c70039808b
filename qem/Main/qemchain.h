#pragma once
// Ordering of picked coordinates for the creation commands: a chain through
// a cloud of points, and the corners of a quadrilateral in boundary order.
#include "Geo/geo.h"

// Orders the n coordinates into a chain: it starts at the lower-numbered
// point of the first farthest pair (pairs taken i < j in index order) and
// goes on to the nearest unused point each time (lowest index on a tie); a
// point at distance 0 from the last one kept is dropped. *out receives a
// new array (utl_malloc; the caller frees it with utl_free) of the chained
// coordinates; answers their number. The input is not changed. When every
// point coincides the chain is the first point alone. Memory is linear in
// n; no table of distances is kept. n < 1: 0 and *out null.
int SortCoords(int n, const GeoPoint* coords, GeoPoint** out);

// 1 when the four points can be ordered as the corners of a quadrilateral
// (the diagonals' common perpendicular has both feet inside both
// diagonals; the pairing with the shortest gap wins, the first on a tie),
// written in boundary order to out; 0 otherwise, out untouched.
int FindQuadCorners(const GeoPoint in[4], GeoPoint out[4]);
