#pragma once
// Plane faces: the functions of the plane face table, the functions called
// when a plane face is made from its boundary vertices, and the
// construction normal of any face. The surface of a plane face is the
// GeoPoly in its descriptor's data; its parameters are lengths along the
// polygon frame's u and v axes.
#include "Red/red_geom.h"

// The face of a face block (installed by the attribute schema; null until
// then).
extern Face* (*red_att_face)(Attr_ptr f_att);

void red_planmaptol(Fgeomdesc_attr* fdesc, float ratio_tol[2]);
void red_planbox(Attr_ptr f_att, float bnd_box[6]);
int red_intsctlineplan(Attr_ptr f_att, GeoLine* line, float* line_par);
// The end of every face's line test: 1 (t in *line_par when not null) when
// the surface point pt at (u, v) = par lies in f's parameter box and inside
// its loops or on its boundary, within 1e-5 of the box's size. For a
// surface whose search clamps (u, v) to its domain, clamped is its
// descriptor and pt the line's point: the surface at (u, v) must then pass
// through it, within 1e-4 of the face's size.
int red_face_line_hit(Face* f, const GeoPoint& pt, GeoPointPar t, GeoSurfPar par, float* line_par,
                      Fgeomdesc_attr* clamped = nullptr);
int red_evalplan(Fgeomdesc_attr* fdesc, Map_pnt* coords, int norm_flag, GeoPoint* normal);
int red_i_planprox(Fgeomdesc_attr* fdesc, Map_pnt* coords);
int red_hittestplan(Fgeomdesc_attr* fdesc, GeoLine* line, float* par_line, Map_pnt* coords);
void red_planedgedesc(Fgeomdesc_attr* fdesc, Map_pnt coords[2], Geo_type* type, Intrp_pts* pts);
void red_planfacenorm(Attr_ptr f_att, GeoPoint* normal);
int red_intsctplanplan();
int red_splitplan();
int red_squeezeplan(Attr_ptr f0_att, Attr_ptr f1_att, Edge* e, Vertex** v_first, Tplgy_pts* vts,
                    Intrp_pts* pts);
int red_reverseplan(Fgeomdesc_attr* fdesc);

// The frame coordinates of the vertices of a new plane face (one Map_pnt
// each); 0 after NULL_FACEFNC_NORMAL or NON_PLANAR_POLYGON.
int red_vtxparvalplan(Tplgy_pts* vts, Intrp_pts* pts, Map_pnt* coords);
// The mean of the vertices.
void red_constrpntplan(Tplgy_pts* vts, Intrp_pts* pts, GeoPoint* cnstrpt);
// The polygon normal of the vertices; 0 after NULL_FACEFNC_NORMAL.
int red_constrnormplan(Tplgy_pts* vts, Intrp_pts* pts, GeoPoint* normal);

// The polygon normal of the vertices of the face's edge loops (vertex
// loops are skipped); 0 after NULL_FACEFNC_NORMAL.
int red_faceconstrnorm(Face* f, GeoPoint* normal);

// The local axes of a face at a parameter (first, second, third), as the
// attribute schema's surface queries give them (installed by the schema;
// until then the axes are zero).
extern void (*red_face_local_sys)(Face* f, GeoSurfPar* par, GeoPoint axes[3]);

// A least-squares plane through nine surface points of the face (corners,
// side middles and centre of its parameter box) whose frame follows the
// surface: origin at the point (u_min, v_min) projected on the plane,
// normal on the side of the face's local third axis at the box centre, u
// axis towards the point (u_max, v_min) (turned to the side of the local
// first axis). The status of the fit (plane face) or of the evaluation at
// (u_max, v_min) (spline faces); 0 for a face of another kind.
int red_lst_sqr_plane(Face* face, GeoNormPlane* plane);
