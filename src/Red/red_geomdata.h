#pragma once
// The geometry records behind the face and edge geometry descriptors:
// planar polygons, B-spline nets, triangular Bezier nets and spline
// curves, made from a face's corners and interpolation points, released
// and shared. Every record and array is an attribute block; the kinds
// they get are the attribute schema's (kalvern's and the modeller's
// number them differently).
#include "Red/red_geom.h"
#include "Spl/spl.h"

typedef struct {
  int plan_surf, spl_qua, spl_tri, spl_crv, generic;
} Red_geom_kinds;

// The polygon through the corners, with its frame.
GeoPoly* red_gd_polygon(const Red_geom_kinds& k, const Tplgy_pts* poly);
// The free-end B-spline net through a grid of (n + 1)(m + 1) points, with
// the step sizes of the face whose corners are poly.
Spl_qua* red_gd_bspline(const Red_geom_kinds& k, Intrp_pts* net, Tplgy_pts* poly);
// The triangular net through ten points, step 1/3.
Spl_tri* red_gd_triangle(const Red_geom_kinds& k, const Intrp_pts* net);
// The free-end curve through the n + 1 points of pts, step 1.
Spl_crv* red_gd_curve(const Red_geom_kinds& k, const Intrp_pts* pts);
// Releases a face's geometry record (of one of the three kinds) with its
// arrays.
void red_gd_free_face_data(const Red_geom_kinds& k, void* data);
// One store reference less, or one more, on a curve and its arrays.
void red_gd_free_curve(Spl_crv* c);
void red_gd_share_curve(Spl_crv* c);
