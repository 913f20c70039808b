#pragma once
// Surfaces of new interior faces (crack faces among them) built from their
// boundary circuit, and the point lists of crack-front curves.
//
// A circuit of n vertices is passed as parallel arrays indexed by its
// position i: v_list[i] and found_vert[i] (1 for an existing model vertex),
// e_list[i] and found_edge[i] for the edge from position i to position
// i + 1 (modulo n); an edge that does not exist is described by the point
// list edgpts_list[i] (n segments, n + 1 points starting at position i).
//
// Every operation returns 1 for success and 0 for failure unless stated.
// Point arrays handed back are heap blocks (utl_calloc) of the caller; on
// failure the surface generators leave no point array in their outputs.
#include "Red/red_geom.h"

// The geometry type of an interior face: PLAN_FACE (n_corners = n_verts)
// when every vertex lies on the polygon plane and every boundary edge is
// straight enough; otherwise BZIE_FACE for three vertices (3 corners) and
// BSPL_FACE (4 corners) for more. 0 for fewer than 3 points or no plane.
int red_get_intrfacetype(int n_verts, GeoPoint* pts, Edge** e_list, int* found_edge,
                         Intrp_pts* edgpts_list, int* n_corners, Geo_type* geo_type);

// Replaces every found vertex on the main side of a crack, or in a branch
// ring, by its crack-side copy facing the circuit's centroid, then finds the
// existing edges between consecutive found vertices (their count in
// *n_found_e). 0 when a crack side cannot be chosen or a vertex is missing.
int red_get_ecircuit(int n_verts, int* n_found_e, Vertex** v_list, Edge** e_list,
                     int* found_vert, int* found_edge);

// The interpolation grid of a four-sided B-spline face over the circuit,
// corner_id giving its four corners in circuit order, with minsegs ..
// maxsegs segments a side (at most 100). vts gets the vertex coordinates
// and pts the (n + 1) x (m + 1) grid (n along side 1, m along side 0).
// BAD_INTRFC_VERT when a vertex is not a model vertex while its outgoing
// edge is a model edge.
int red_gen_bsplintrface(int n_verts, Vertex** v_list, Edge** e_list, int* found_vert,
                         int* found_edge, int* corner_id, Intrp_pts* edgpts_list, int minsegs,
                         int maxsegs, Tplgy_pts* vts, Intrp_pts* pts);

// The ten points of the cubic triangular net of a three-sided face. With
// ncv = 3 the sides run between the given corners and each must be one
// edge or three edges; otherwise the circuit itself is the triangle.
// BAD_BZIEINTRFC_E when an existing side edge cannot be divided in three.
int red_gen_bzieintrface(Vertex** v_list, int nv, Edge** e_list, int ne, int* found_vert,
                         int* found_edge, int ncv, Vertex** v_corners, Intrp_pts* edgpts_list,
                         Tplgy_pts* vts, Intrp_pts* pts);

// The circular arc from p0 to p1 whose height over the chord is midpt's
// distance from it, in 8, 16, 24 or 32 segments by its span. 0 when the
// chord or the height is shorter than five tolerances.
int red_gen_circrkfrnt(GeoPoint* p0, GeoPoint* p1, GeoPoint* midpt, float* toler,
                       Intrp_pts* frntpts);
// The elliptical arc from p0 to p1 about center (radii |p1 - center| along
// the first axis and |p0 - center| along the second); normal is used when
// the three points give no plane.
int red_gen_elpscrkfrnt(GeoPoint* p0, GeoPoint* p1, GeoPoint* center, GeoPoint* normal,
                        float* toler, Intrp_pts* frntpts);
// The front lines inside an exterior front (extfrntpts) between intp0 and
// intp1, one per patch in intfrntpts[0 .. n_patchs - 1]; patch 0 is the
// part next to intp1. 0 when an interior point would not lie inside.
int red_gen_intbziefrntlines(int n_patchs, GeoPoint* center, GeoPoint* intp0, GeoPoint* intp1,
                             Intrp_pts* extfrntpts, Intrp_pts* intfrntpts);

// The direction angle from pt0 to pt1 in [0, 2 pi); 0 for equal points.
float angu(GeoSurfPar* pt0, GeoSurfPar* pt1);
