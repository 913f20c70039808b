#pragma once
// Which edges and vertices of a crack tear, and the uses that move to the
// new entity on each of the five levels (GEO, SDM, SRG, SDV, MSH), for
// solid cracks (whose faces were torn first) and for shell cracks (torn
// along a chain of edges). The lists of all levels describe the same uses
// level by level, in the same order; they hold until the topology changes.
//
// Nothing is reported to the user: a 0 result makes the caller abandon
// the tear.
#include <vector>

#include "Red/red.h"

struct _gblFaceCollection;

typedef enum { NOTEAR = 0, TEAR = 1, TORN = 2 } TearFlag;

typedef struct {
  Edge* edge;  // GEO edge
  TearFlag flag;
} TearEdge;

typedef struct {
  Vertex* vertex;  // GEO vertex
  TearFlag flag;
} TearVertex;

// The faces around an edge in its radial order, each once.
std::vector<Face*> red_faces_around_edge(Edge* e);

// Classifies each GEO edge of e_list by the number of its uses that lie in
// loops of face uses oriented OUTSIDE: exactly four TEAR, fewer NOTEAR.
// 0, with tear untouched, when an edge has more than four; else 1.
int red_GetNumOutFUs(Edge** e_list, TearFlag* tear, int n_edges);

// The use lists of the tear of a GEO edge of a solid crack on all five
// levels. newr holds the new region of each collection face (in
// collection order). f_start is the first collection face around the
// edge, r1 its new region, r2 the new region of the next collection face
// around it, else the region of the first use of another crack face
// around it, else the exterior region. Each list has room for the edge's
// radial uses; n_eu is the count of the last level. 0 when no collection
// face is on the edge or a level fails. GEO current after.
int red_GetHierEdgeUses(struct _gblFaceCollection* faces, Region** newr, Face** f_start,
                        Region** r1, Region** r2, Edge* edge, int* n_eu, Edgeuse** geo_eu,
                        Edgeuse** sdm_eu, Edgeuse** srg_eu, Edgeuse** sdv_eu, Edgeuse** msh_eu);
// One level (0 GEO .. 4 MSH) of the above; the level's model is made
// current. eu_lst may be null to count only.
int red_GetEdgeUses(int level, Edge* edge, Region* r1, Region* r2, Face* f1, Edgeuse** eu_lst,
                    int* n_eu_new);

// Offers v, an end of the edge te_list[cur_e] just torn, to the vertex
// tear list: listed once, TEAR where a second TORN edge of the list meets
// it, then NOTEAR when a NOTEAR edge of the list or a front edge ends at
// it.
void red_GetVertexToTear(Vertex* v, TearEdge* te_list, int n_edges, int cur_e,
                         TearVertex* tv_list, int* n_verts);
// The vertex-use lists of the tear of a GEO vertex on all levels: the
// uses on the GEO edges of the new side. n_vu is the capacity and returns
// the count. 1; MSH current after.
int red_GetHierVertexUses(TearEdge* t_edges, int n_edges, Vertex* vertex, int* n_vu,
                          Vertexuse** geo_vu, Vertexuse** sdm_vu, Vertexuse** srg_vu,
                          Vertexuse** sdv_vu, Vertexuse** msh_vu);
// The GEO edges at vertex on the new side: from the first TORN list edge
// at it (its crack mate when it has one), its neighbours at the vertex
// pass after pass. n_geo_e: capacity in, count out; both untouched when
// they do not fit.
void red_GetGeoEdgesOnVertex(Vertex* vertex, TearEdge* t_edges, int n_edges, int* n_geo_e,
                             Edge** geo_elist);
// Appends to e_list the loop neighbours of edge's uses at vertex that end
// at the vertex and are not listed (nor their crack mates). 1 when one was
// added. e_list must have room for every edge at the vertex.
int red_GetAdjEdgeUseOnVertex(Vertex* vertex, Edge* edge, int* n_edges, Edge** e_list);
// The uses of vertex on edge uses of listed edges, in the order of its use
// ring; n_vu: capacity in, count out.
void red_GetVertexUses(Vertex* vertex, int n_edges, Edge** e_list, int* n_vu,
                       Vertexuse** vu_lst);

// Shell cracks.

// The use lists of the tear of a GEO edge of a shell crack whose faces are
// f_list; n_eu the GEO count. 0 when a level fails. GEO current after.
int red_GetHierEdgeUses_Shell(Edge* edge, int n_faces, Face** f_list, Face** f_start, int* n_eu,
                              Edgeuse** geo_eu, Edgeuse** sdm_eu, Edgeuse** srg_eu,
                              Edgeuse** sdv_eu, Edgeuse** msh_eu);
int red_GetEdgeUses_Shell(int level, Edge* edge, int nf, Face** faces, Face* f_start,
                          Edgeuse** eu_lst, int* neu);
// The vertex-use lists of a shell-crack vertex tear (edges: the crack's
// edge chain). 0 when a squeeze or the edge walk fails.
int red_GetHierVertexUses_Shell(Vertex* vert, int n_edges, Edge** edges, int* n_vu,
                                Vertexuse** geo_vu, Vertexuse** sdm_vu, Vertexuse** srg_vu,
                                Vertexuse** sdv_vu, Vertexuse** msh_vu);
// The edges at vert on the tearing side, from the first chain edge ending
// at it. e_list has room for every edge at the vertex. 0 when no chain
// edge ends at the vertex.
int red_GetEdgesForVertex_Shell(Vertex* vert, int n_edges, Edge** edges, int* ne, Edge** e_list);
