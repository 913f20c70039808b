#pragma once
// Wire (non-manifold) edges inside a region at the GEO or SDM level,
// carried down so that every level below holds a copy linked to its
// parent.
//
// All take (level, r, found, n_pts, pts, end vertex 0, end vertex 1,
// edge). pts: the n_pts points of the curve (x, y, z used), the first at
// end 0, the last at end 1; found[i] 1 when end i exists already. The
// entry operations (red_a_nm_ge, red_a_nm_de) take a region of their own
// level and in/out vertices of it, return the new edge in *newe, and give
// it a line (two points) or a B-spline through the points (more), the
// points running from the edge's first vertex; fewer than two points
// answer 0 with nothing changed. The carrying operations take the region
// of the level being made and the vertices and edge one level up; a found
// end is the child of the vertex above. 1 when every level below
// succeeded; nothing is undone on failure. The entry operations select
// their own level again before returning.
#include "Red/red_geom.h"

int red_a_nm_ge(int level, Region* r, int found[2], int n_pts, Map_pnt* pts, Vertex** v0,
                Vertex** v1, Edge** newe);
int red_a_nm_de(int level, Region* r, int found[2], int n_pts, Map_pnt* pts, Vertex** v0,
                Vertex** v1, Edge** newe);
int red_a_nm_hde(int level, Region* r, int found[2], int n_pts, Map_pnt* pts, Vertex* geo_v0,
                 Vertex* geo_v1, Edge* geo_e);
int red_a_nm_hse(int level, Region* r, int found[2], int n_pts, Map_pnt* pts, Vertex* sdm_v0,
                 Vertex* sdm_v1, Edge* sdm_e);
int red_a_nm_hve(int level, Region* r, int found[2], int n_pts, Map_pnt* pts, Vertex* srg_v0,
                 Vertex* srg_v1, Edge* srg_e);
int red_a_nm_hme(int level, Region* r, int found[2], int n_pts, Map_pnt* pts, Vertex* sdv_v0,
                 Vertex* sdv_v1, Edge* sdv_e);

// The geometry of a new wire edge through the points: LINE_EDGE for two,
// BSPL_EDGE (re-parametrised) for more, the points taken from the end
// nearer the edge's first vertex (reversed when both ends are equally
// near).
void red_set_nm_egeom(Edge* e, int n_pts, const Map_pnt* pts);
