#pragma once
// Flaw insertion: the current flaw (CrkObj/crk_lib.h) becomes crack edges
// in the geometry level, crack faces from their loops, and a new ThreeDCrk
// that makes those faces a crack.
//
// A control edge's chain is classified point by point into Reg_pnt
// records. The word `face` of a record's point doubles as the end mark of
// an edge piece: 0 an ordinary chain point, 1 the end of a piece that lies
// on no face, any other value the end of a piece lying on that model face.
// Marked records come in pairs: the i-th pair delimits the i-th piece.
#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_lib.h"

// The tolerance of one insertion: min(min_dist / 2, size / 100), at least
// 0.00001, min_dist being the smallest distance between two distinct
// control points (at most 2 size).
float crk_lib_InsertTolerance(float size, const CrkLibFlaw* flaw, float* min_dist);

// Inserts the current flaw; the result of the new crack's "initiate", 0 on
// any failure (the edges and vertices made so far stay).
int crk_lib_Nucleate();

// Moves the end records of a chain onto the model surface and marks the
// piece ends. edge_type: 0 B-spline, 1 straight, 2 .. 4 polynomial of that
// degree, 6 division line; *n_regions the body regions the chain passes
// (at most n / 2 crossings are used). 1 / 0.
int crk_lib_IntersectFront(int edge_type, int n, Reg_pnt* recs, int* n_regions, float* tol,
                           int n_front_edges, float* min_dist);
// *count = marked records / 2; 1.
int crk_lib_NumInternEdge(int n, const Reg_pnt* recs, int* count);
// Edges inside regions for the marked pieces; *count in: pieces expected
// (the room of edges), out: edges made; first and last get the first and
// last points. 1 when every piece was made.
int crk_lib_AddInternEdge(int n, Reg_pnt* recs, float* tol, int* count, Edge** edges,
                          Map_pnt* first, Map_pnt* last);
// A mouth edge over the model's faces from p0 to p1 in the plane through
// them and plane_pt; *count in: room of *edges (heap, grows), out: edges.
int crk_lib_AddSurfEdge(float p0[3], float p1[3], float plane_pt[3], float* tol, float box[6],
                        int* count, Edge*** edges);
// crk_lib_AddSurfEdge between the positions of two vertices.
int crk_lib_Transition(Vertex* v0, Vertex* v1, float plane_pt[3], float* tol, float box[6],
                       int* count, Edge*** edges);
// The edges along region interfaces between the ends of the new edges of
// the control edges.
int crk_lib_AddInterfaceEdge(float* tol, int n_edges, CrkLibEdge* edges, int* count,
                             Edge*** out);
// The box of n points (x min, x max, y min, y max, z min, z max); 1.
int crk_lib_BoundBox(int n, const float (*pts)[3], float box[6]);
// The distinct regions of the wire edges among the n edges; *count in:
// room of *regions (heap, grows), out: regions. 1.
int crk_lib_NumRegionsOfEdges(int n, Edge** edges, int* count, Region*** regions);
// A vertex for an end point: the vertex there, the edge split there or a
// vertex added in the face; the point takes the vertex's position. 1 / 0
// (messages at level 0).
int crk_lib_AddEndPt(float pt[3], float* tol, Vertex** v);

// Test seam: when set, called at each step of the insertion with its
// name ("interior", "vertex", "surface", "interface", "faces", "normals",
// "crack"); a 0 answer fails the insertion there.
extern int (*crk_lib_nucleate_step_hook)(const char* step);
