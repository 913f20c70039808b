#pragma once
// Edge geometry: the functions of straight edges and of cubic B-spline
// edges that fill the edge tables of the attribute schema, and the tests
// of one edge-use in the parameter plane of its face.
//
// e_att is an edge's attribute block. The functions reach its edge and
// curve only through the hooks below, which the attribute schema installs.
#include "Red/red_geom.h"
#include "Spl/spl.h"

struct egeomdesc_attr;

// ---------------------------------------------------------------------------
// Hooks of the attribute schema (until installed they answer null)

// The edge of an edge block.
extern Edge* (*red_att_edge)(Attr_ptr e_att);
// The curve of an edge block's geometry descriptor; null for a line.
extern Spl_crv* (*red_att_curve)(Attr_ptr e_att);
// The curve of an edge geometry descriptor; null for a line.
extern Spl_crv* (*red_desc_curve)(struct egeomdesc_attr* edesc);

// ---------------------------------------------------------------------------
// Straight edges: the edge runs from the first vertex of red_g_ve to the
// second; its ratio is the line parameter.

int red_hittestline(Attr_ptr e_att, GeoLine* viewline, float toler[2], float* viewline_val,
                    GeoPoint* clst_pt, float* ratio);
int red_i_lineprox(float* tol, Attr_ptr e_att, GeoPoint* pt, float* prox_ratio,
                   GeoPoint* tang_dir);
int red_splitline(Attr_ptr e_att, double ratio_u, Intrp_pts* org_pts, Intrp_pts* new_pts);
int red_squeezeline(Attr_ptr e_rem_att, Attr_ptr e_del_att, Intrp_pts* pts);
int red_intsctplanline(Attr_ptr e_att, GeoPlane* plane, GeoPoint* pt, float* intsct_ratio);
int red_lineminsubdv(Attr_ptr e_att, int* n_seg);
int red_subdvdline(Attr_ptr e_att, int n_seg, int tquad, double ratio, GeoPoint* coords);
float red_linelen(Attr_ptr e_att);
int red_reverseline(struct egeomdesc_attr* edesc);

// ---------------------------------------------------------------------------
// B-spline edges: the ratio is (parameter - u_min) / (u_max - u_min).

int red_hittestsple(Attr_ptr e_att, GeoLine* viewline, float toler[2], float* viewline_val,
                    GeoPoint* clst_pt, float* ratio);
int red_i_spleprox(float* tol, Attr_ptr e_att, GeoPoint* pt, float* prox_ratio,
                   GeoPoint* tang_dir);
int red_splitsple(Attr_ptr e_att, double ratio_u, Intrp_pts* org_pts, Intrp_pts* new_pts);
int red_squeezesple(Attr_ptr e_rem_att, Attr_ptr e_del_att, Intrp_pts* pts);
int red_intsctplansple(Attr_ptr e_att, GeoPlane* plane, GeoPoint* pt, float* intsct_ratio);
int red_spleminsubdv(Attr_ptr e_att, int* n_seg);
int red_subdvdsple(Attr_ptr e_att, int n_seg, int tquad, double ratio, GeoPoint* coords);
float red_splelen(Attr_ptr e_att);
int red_reversesple(struct egeomdesc_attr* edesc);

// ---------------------------------------------------------------------------
// Shared helpers

// The pick test of one line segment (the line's parameter 0 ... 1): the
// common perpendicular with the view line must be no longer than the
// tolerance interpolated along the view line, with the segment parameter
// in [-0.01, 1.01]. Fills t (segment parameter) and *viewline_val.
int red_hitchord(const GeoLine* seg, const GeoLine* viewline, const float toler[2],
                 float* viewline_val, float* t);
// The interior cuts of the graded subdivision of [0, 1] into n segments,
// the first `ratio` times the last: cut i (1 ... n - 1) into t[i - 1].
void red_graded_cuts(int n, double ratio, double* t);
// Range and spans of a curve.
void red_crv_range(const Spl_crv* crv, float* u_min, float* u_max, int* spans);
// The curve point at ratio rho of its range.
void red_crv_at_ratio(const Spl_crv* crv, double rho, GeoPoint* pt);
// A heap polyline of n segments.
void red_polyline_alloc(Intrp_pts* pts, int n);

// ---------------------------------------------------------------------------
// Edge-uses in the parameter plane

// 1 when (u, v) of coords lies within its tolerances of the parameter
// segment of the edge-use; the point is then moved onto the segment.
int red_eu_proxmty(Edgeuse* eu, Map_pnt* coords);
