#pragma once
// Curved faces: B-spline quadrilateral faces (an Spl_qua in the descriptor's
// data) and cubic Bezier triangle faces (an Spl_tri), the functions of
// their face tables and the functions called when such a face is made from
// its boundary vertices and its control net.
//
// A B-spline face's parameters run from knot u[2] to u[n] and v[2] to v[m];
// su = u[1] - u[0] and sv = v[1] - v[0] are its knot steps. A Bezier face's
// parameter triangle is u >= 0, v >= 0, u + v <= 1.
#include "Red/red_geom.h"
#include "Spl/spl.h"

// ---------------------------------------------------------------------------
// B-spline quadrilateral faces

void red_bsplmaptol(Fgeomdesc_attr* fdesc, float ratio_tol[2]);
void red_bsplbox(Attr_ptr f_att, float bnd_box[6]);
int red_intsctlinebspl(Attr_ptr f_att, GeoLine* line, float* line_par);
int red_evalbspl(Fgeomdesc_attr* fdesc, Map_pnt* coords, int norm_flag, GeoPoint* normal);
int red_i_bsplprox(Fgeomdesc_attr* fdesc, Map_pnt* coords);
int red_hittestbspl(Fgeomdesc_attr* fdesc, GeoLine* line, float* par_line, Map_pnt* coords);
// A polyline along the straight parameter line between the two points:
// twice the knot steps it spans while under 50, else that many segments.
void red_bspledgedesc(Fgeomdesc_attr* fdesc, Map_pnt coords[2], Geo_type* type, Intrp_pts* pts);
void red_bsplfacenorm(Attr_ptr f_att, GeoPoint* normal);
int red_intsctplanbspl();
int red_splitbspl();
// Merges two four-sided B-spline faces across their common edge e into the
// net of one new surface (vts its six boundary vertices, pts the net,
// *v_first the first corner); 0, with null point lists when it declines
// before building the net.
int red_squeezebspl(Attr_ptr f0_att, Attr_ptr f1_att, Edge* e, Vertex** v_first, Tplgy_pts* vts,
                    Intrp_pts* pts);
// Every row of the net reversed (column i with column n - i). 1.
int red_reversebspl(Fgeomdesc_attr* fdesc);

// The (u, v) of the boundary vertices of a new face from their places on
// the boundary of its net, walked from N(0, 0) up column 0, along row m,
// down column n and back along row 0; 0 after CORNER_ISNOT_VERT or
// WRNG_NUMB_TOPOL_PT.
int red_vtxparvalbspl(Tplgy_pts* vts, Intrp_pts* pts, Map_pnt* coords);
// The mean of the (up to four) middle points of the net.
void red_constrpntbspl(Tplgy_pts* vts, Intrp_pts* pts, GeoPoint* cnstrpt);
// The polygon normal of N(0, 0), N(0, c(m)), N(c(n), c(m)), N(c(n), 0) with
// c(k) = ceil(0.75 k); 0 when it fails.
int red_constrnormbspl(Tplgy_pts* vts, Intrp_pts* pts, GeoPoint* normal);

// ---------------------------------------------------------------------------
// Bezier triangle faces

void red_bziemaptol(Fgeomdesc_attr* fdesc, float ratio_tol[2]);
void red_bziebox(Attr_ptr f_att, float bnd_box[6]);
int red_intsctlinebzie(Attr_ptr f_att, GeoLine* line, float* line_par);
int red_evalbzie(Fgeomdesc_attr* fdesc, Map_pnt* coords, int norm_flag, GeoPoint* normal);
// 1 within c_tol; 2 within 1.5 c_tol, c_tol then widened by half; the point
// is moved onto the surface in both cases; else 0.
int red_i_bzieprox(Fgeomdesc_attr* fdesc, Map_pnt* coords);
int red_hittestbzie(Fgeomdesc_attr* fdesc, GeoLine* line, float* par_line, Map_pnt* coords);
void red_bzieedgedesc(Fgeomdesc_attr* fdesc, Map_pnt coords[2], Geo_type* type, Intrp_pts* pts);
void red_bziefacenorm(Attr_ptr f_att, GeoPoint* normal);
int red_intsctplanbzie();
int red_splitbzie();
int red_squeezebzie(Attr_ptr f0_att, Attr_ptr f1_att, Edge* e, Vertex** v_first, Tplgy_pts* vts,
                    Intrp_pts* pts);
// The surface P(u, 1 - u - v): the opposite orientation. 1.
int red_reversebzie(Fgeomdesc_attr* fdesc);

// The corners get (0, 0), (0, 1), (1, 0); other boundary control points may
// be vertices too; 0 after CORNER_ISNOT_VERT.
int red_vtxparvalbzie(Tplgy_pts* vts, Intrp_pts* pts, Map_pnt* coords);
// T5, the middle control point.
void red_constrpntbzie(Tplgy_pts* vts, Intrp_pts* pts, GeoPoint* cnstrpt);
// The polygon normal of T1, T3, T8, T5; 0 when it fails.
int red_constrnormbzie(Tplgy_pts* vts, Intrp_pts* pts, GeoPoint* normal);
