#pragma once
// Joining the two GEO edges that meet at a vertex into one B-spline edge
// through the vertex, and turning a GEO edge's curve into the straight
// line between its ends.
#include "Red/red_geom.h"

// Joins the two edges at the GEO vertex v (v goes, and one edge on every
// level); the surviving edge interpolates the far ends, the interior
// sample points of both edges and v's position. 0, with nothing changed,
// unless exactly two edges meet at v. Leaves GEO selected.
int red_d_gve(Vertex* v);
// Gives the GEO edge the line between its end vertices as its curve, and
// its SDM and SRG edges the same.
void red_bspltoline(Edge* edge);
