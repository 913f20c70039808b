#pragma once
// The modeller's face builders: geometry-level faces on its one-level
// database, each given the surface of its patch and reusing the vertices
// and edges that exist within the tolerance, so that faces added one after
// another share them.
#include "Red/red_geom.h"

// An exterior face from its boundary points in order (the model and its
// region are made when the database is empty). edges (room for one per
// boundary point) receives its boundary edges; last marks the last patch
// of a build and changes nothing. 1 with the face, 0 when it cannot be
// added (nothing made).
int red_a_gextf(double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, Face** f, Edge** edges,
                int last);
// An interior face (one that separates two regions) inside r, or inside
// the region holding its construction point when r is null. 1 or 0.
int red_a_gintf(double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, Region* r, Face** f,
                Edge** edges);

// The segment count of a new edge's polyline across a Bezier face between
// two mapped points: twice max(ceil(3 |du|), ceil(3 |dv|)) below 50, that
// count from 50 on, 1 for none.
int red_bzie_edge_segments(const Map_pnt coords[2]);
