#pragma once
// Validation of user-picked edge lists: one chain, closed for a face, the
// corners of a face in chain order and the patch kind that fits them.
#include "Red/red_geom.h"

// A picked edge and its level.
typedef struct {
  Edge* edge;
  int e_type;
} EdgeData;

// A picked vertex and its level.
typedef struct {
  Vertex* vt;
  int v_type;
} VtData;

// The command record of a new face. face_type: -1 not chosen, 0 planar,
// 1 B-spline patch (four corners), 2 Bezier triangle (three corners).
typedef struct _CreateFaceDsc {
  Region* reg;
  int n_edges;
  EdgeData* edges;
  Vertex* v_begin;
  int n_corners;
  VtData* corners;
  int face_type;
} CreateFaceDsc;

// A vertex of a chain and the first and second edge of the list ending at
// it.
typedef struct {
  Vertex* v;
  Edge* e0;
  Edge* e1;
} ChainVert;

// 1 for an open chain, -1 for a closed one, 0 otherwise (CROSS_CRKE_CHAIN
// for three edges at a vertex; DISCONT_CRKE_CHAIN for pieces, silent when
// an edge has a crack mate). On success e_list is in chain order.
int red_chk_continchain(int n, Edge** e_list, Vertex** v_begin, Vertex** v_end);
// 1 when the edges close into one loop, crack edges replaced by their mates
// when that closes it; edge_data then in loop order.
int red_chk_face_edges(int n, EdgeData* edge_data, Vertex** v_begin, Vertex** v_end);
// 1 when every edge lies in one region (*region when given, else found).
int red_chk_reg_edges(int n, EdgeData* edge_data, Region** region);
// The corners of the face of the chained edges in chain order: all chain
// vertices of three or four edges, the given ones, or the four sharpest.
int red_chk_corners(int n, EdgeData* edge_data, VtData* vt_data, int* n_corners, Vertex* v_begin,
                    Vertex* v_end);
// Checks the patch kind against the counts, or chooses it for -1.
int red_chk_patch(int n_edges, EdgeData* edge_data, int n_corners, int* face_type);
// The point of e a hundredth of its parameter range inside the end at vt.
// 1.
int red_chk_GetClosePtCoords(Edge* e, Vertex* vt, GeoPoint* pt);
