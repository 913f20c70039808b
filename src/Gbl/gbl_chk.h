#pragma once
// Model checks of the model-editing commands over the topology's checks.

// 1 when the geometry model's topology forms closed solids, else 0.
int gbl_chk_closemodel();
// The topology's check that the current model forms closed regions: its
// result.
int gbl_chk_closeregion();
// Hierarchy level 0 .. 4 (geometry, sub-domain, sub-region, subdivision,
// mesh): 1 when every face of the level is bounded by closed outlines
// (no dangling edge), else 0. An invalid level checks the geometry level.
int gbl_chk_homogfaces(int level);
// The same for closed regions (no dangling face, no wire edge, no lone
// vertex).
int gbl_chk_homogregions(int level);

#include "Gbl/gbl_map.h"

// The boundary of an interior face to be generated: n_verts boundary
// points in order, point i joined to point i + 1 (cyclically) by e_list[i]
// when found_edge[i] is 1; v_list[i] the point's vertex when
// found_vert[i] is 1, otherwise pt_list[i] holds its position; v_corners
// the n_corners corners (a corner's vertex null for a new point).
typedef struct {
  int f_type;
  int geo_type;  // 1 plane, 2 four-sided B-spline patch, 3 triangular Bezier patch
  int n_verts;
  int n_corners;
  int n_found_v;
  int n_found_e;
  Vertex** v_list;
  Edge** e_list;
  int* found_vert;
  int* found_edge;
  VtxPnt* v_corners;
  Intrp_pts* edpts_list;
  Region* region;
  Map_pnt* pt_list;
} IntrFcBdyDsc;

// The surface data of an interior face over its boundary and the
// tolerance of its generation: vts gets the boundary positions (program
// heap), pts the interpolation net (empty for a plane). A plane: 1. A
// four-sided B-spline patch: 0 after "CHK_BAD_BSPL_DATA" when the corners
// do not match the boundary, else the generator's answer. A triangular
// Bezier patch: the generator's answer.
int gbl_chk_planintrface(IntrFcBdyDsc* dsc, float* tol, Tplgy_pts* vts, Intrp_pts* pts);
int gbl_chk_bsplintrface(IntrFcBdyDsc* dsc, float* tol, Tplgy_pts* vts, Intrp_pts* pts);
int gbl_chk_bzieintrface(IntrFcBdyDsc* dsc, float* tol, Tplgy_pts* vts, Intrp_pts* pts);
// Orders the boundary into a closed circuit; decides the face's geometry
// type from its points.
int gbl_chk_ecircuit(IntrFcBdyDsc* dsc);
int gbl_chk_intrfacetype(IntrFcBdyDsc* dsc, GeoPoint* pts);

// What a mapped point of the level lies on: 6 an existing vertex, 5 an
// edge, else 3.
int gbl_chk_mapcoords(int level, Map_pnt* coords);
// The boundary-element type of the mesh face carrying the point; 1, or 0
// when no mesh face carries it.
int gbl_chk_bemelmtype(Map_pnt* coords, Face** f, int* elem_type);
// 1 when vertex vpt->vertex, or a crack mate or branch partner of it
// (which then replaces it), lies in region r.
int gbl_chk_vr(Region* r, VtxPnt* vpt);
// A face shared by vertices a and b: both points of mapline name it and
// carry a's, b's position and (u, v); the parameter tolerances come from
// pt0.c_tol. 1, else 0.
int gbl_chk_cmnface(Vertex* a, Vertex* b, MapLine* mapline);
// 1 when every face has an edge of its first loop among the edges.
int gbl_chk_faces_on_edges(int n_edges, Edge** edges, int n_faces, Face** faces);
// The first edge of the list the plane cuts, into edge_pt (edge, point,
// ratio); 1, else 0.
int gbl_chk_intsctplanelist(int n, Edge** edges, GeoNormPlane* plane, EdgPnt* edge_pt);
// The regions of the current hierarchy level other than the free region
// and crack voids, in model order, at most n_reg of them into list; 0 when
// there are more, else 1.
int gbl_chk_GetReg(int n_reg, Region** list);
// The surface normal at the edge point; the coordinates of a vertex.
int gbl_chk_enormal(EdgPnt* ept, GeoPoint* normal);
void gbl_chk_vcoords(Vertex* v, GeoPoint* coords);
// Points of a circular crack front through two tips about a mid point.
int gbl_chk_circfrnpts(GeoPoint* tip0, GeoPoint* tip1, GeoPoint* midpt, float* toler,
                       Intrp_pts* frntpts);
// The crack-edge line of a crack definition (current hierarchy level):
// 1 when its n_crke > 0 edges form one open chain, put in chain order, with
// v_list the inner vertices and v_begin, v_end the ends (vertices and
// coordinates); else 0. The loop form also takes a closed loop (v_list
// then holds every vertex of the chain; *loop_state 1 open, 2 closed).
struct _CrkNclDsc;
int gbl_chk_crkedge(_CrkNclDsc* d);
int gbl_chk_crkedgeloop(_CrkNclDsc* d, int* loop_state);
// Validates a shell crack's chain of edges (the chain check reports its
// own errors); 1.
int gbl_chk_shcrk_edges(int n_edges, Edge** edges, Vertex** v_begin, Vertex** v_end);
