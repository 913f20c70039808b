#pragma once
// Checks run on the model before a command changes it: on what a point
// lies, which region holds a point or a line of points, the vertex of a
// face an already mapped point lies on, the regions of the current level,
// and the tests of a new face's edge list.
//
// Levels are Hchy_level values; "level" makes that level's model current
// (an out-of-range level leaves the current model). Messages go through
// the message hook at level 0.
#include "CrkObj/crk_crack.h"  // Reg_pnt
#include "Gbl/gbl_pick.h"
#include "Red/red_chain.h"

// What a point lies on (desc_type values).
enum { GBL_ON_REGION = 1, GBL_ON_FACE = 3, GBL_ON_EDGE = 5, GBL_ON_VERTEX = 6 };


// The model number of a level: GEO 1 .. MSH 5; 0 for other values.
int gblGetModelType(int level);
// An existing vertex within *tol of pt into *out; 1 found, else 0.
int gbl_chk_vertex(int level, float* tol, GeoPoint* pt, Vertex** out);
// 1 with *out when pt lies in a region other than the model's first (the
// free region); else 0.
int gbl_chk_region(int level, GeoPoint* pt, Region** out);
// Non-zero when region r holds pt.
int gbl_chk_cur_region(int level, GeoPoint* pt, Region* r);
// Centre and half size of the geometry model's box.
void gbl_chk_modelsize(float* center, float* half_size);
// At the current level: the regions other than the free region and crack
// regions, and the only one; non-zero on success.
int gbl_chk_NumReg(int* n_reg, Region** only_reg);

// Classifies a point (silent searches with *tol): GBL_ON_VERTEX (v, the
// point moved to it), GBL_ON_EDGE (e, the point projected), GBL_ON_FACE
// (f, the point projected, coords->face set; only coords->face is tried
// when it is given), else GBL_ON_REGION (r, the region holding it).
int gbl_chk_point(int level, float* tol, Map_pnt* coords, Vertex** v, Edge** e, Face** f,
                  Region** r);
// Non-zero when vertex a has a use on pt1's face: pt0 becomes pt1 with a's
// position and the (u, v) of that use.
int gbl_chk_cmnfacevpt(Vertex* a, Map_pnt* pt1, Map_pnt* pt0);

// Assigns a region to every point of a polyline so that the line lies in
// one region: reg_pts (n_pts entries) get the points with c_tol = *tol and
// their regions; with chk_face set, points near a face carry that face.
// 1 with *n_reg (1 on success); 0 when the first point has no region.
int gbl_chk_PtsInSameReg(int level, int n_pts, GeoPoint* pts, float* tol, Reg_pnt* reg_pts,
                         int* n_reg, int chk_face);

// The tests of a new face's edge list ("No edges in list", "Chain of edges
// does not form a face", "Edges fall in multiple regions", "Less than three
// edges in list", "Corners not found", "Invalid patch"); 0 on failure.
int gbl_chk_face_edges(EdgeData* edge_data, int num_edges, Vertex** v_begin, Vertex** v_end);
int gbl_chk_reg_edges(EdgeData* edge_data, int num_edges, Region** out);
int gbl_chk_corners(int num_edges, EdgeData* edge_data, VtData* v_corner, int* n_corners,
                    Vertex* v_b, Vertex* v_e);
int gbl_chk_patch(int n_edges, EdgeData* edge_data, int n_corners, int* face_type);

// The two regions on the sides of a face (one of them may repeat).
void gbl_face_regions(Face* f, Region* out[2]);
