#pragma once
// Tearing: one vertex, edge or face becomes two coincident ones, the uses
// on one side of the opening moving to the new one. The primitives work on
// the current model only and change topology alone; the level operators
// repeat a tear from GEO down to MSH and give the new entities their level
// blocks, links, geometry type and parameters. Crack insertion calls the
// level operators for the faces of a crack, then for the edges and the
// vertices the two crack sides no longer share, and marks what comes back.
//
// Every operator answers 1 on success and 0 on refusal, prints nothing and
// reports no error. A primitive checks everything before it changes
// anything, so a refusal leaves the model as it was.
#include "Red/red.h"

// ---------------------------------------------------------------------------
// Primitives (current model)

// Splits v. A lone vertex gives a second lone vertex in a new shell of the
// same region; a vertex of vertex loops a second vertex loop in the same
// face. Otherwise the n_vu_newv uses in vu_lst (uses hanging on edge uses)
// move to the new vertex; when the moved part is no longer connected to
// what stays, it goes into a new shell of the free region. Refused: fewer
// than two uses, a list entry that is not an edge-hanging use of v, a list
// that takes every edge-hanging use of v or leaves v's first remaining use
// off an edge use.
int red_tear_vertex(Vertex* v, Vertexuse** vu_lst, int n_vu_newv, Vertex** newv);

// Splits e. A wire edge gives a parallel wire edge (uses SAME and
// OPPOSITE) at the head of its shell's wire ring. An edge of two faces is
// closed on each face and f_st's side moves to the new edge. An edge of
// more faces moves the n_eu_newe uses of neu_lst (one per face, a
// consecutive run of the radial order that leaves a face on e) and closes
// both radial rings. f_st is a face on the moving side whose use is
// sought in r1; when r1 and r2 differ they become one region and
// rkill_flag receives the removed one (1: r1, 2: r2; untouched
// otherwise). Refused: a closed edge, an edge of one face, no use of f_st
// in r1 along e, a list that is no such run, and a region merge that
// cannot be made (the surviving region's shell not found, a removed region
// of several shells).
int red_tear_edge(Edge* e, Face* f_st, Region* r1, Region* r2, Edgeuse** neu_lst, int n_eu_newe,
                  Edge** newe, int* rkill_flag);

// Splits f (one loop of edge uses) into f and a new face bounding the same
// edges and vertices; the new region between them comes last in the
// model's region ring with one shell holding f's OUTSIDE use and the new
// face's OUTSIDE use. Refused: several loops, a vertex loop.
int red_tear_face(Face* f, Face** newf, Loop** newl, Shell** news, Region** newr);

// Whether the primitive would accept these arguments (1) or refuse them
// (0); nothing changes.
int red_tear_vertex_ok(Vertex* v, Vertexuse** vu_lst, int n_vu_newv);
int red_tear_edge_ok(Edge* e, Face* f_st, Region* r1, Region* r2, Edgeuse** neu_lst,
                     int n_eu_newe);
int red_tear_face_ok(Face* f);

// ---------------------------------------------------------------------------
// Through the levels. The use lists hold, level by level, the same number
// of uses (n_vu, n_eu); the operators leave GEO selected on success and
// the level that failed selected on failure.

int red_tear_gv(Vertex* vertex, int n_vu, Vertexuse** geo_vu, Vertexuse** sdm_vu,
                Vertexuse** srg_vu, Vertexuse** sdv_vu, Vertexuse** msh_vu, Vertex** newv);
int red_tear_hdv(Vertex* v, Vertex* newv_geo, int n_vu, Vertexuse** sdm_vu, Vertexuse** srg_vu,
                 Vertexuse** sdv_vu, Vertexuse** msh_vu);
int red_tear_hsv(Vertex* v, Vertex* newv_sdm, int n_vu, Vertexuse** srg_vu, Vertexuse** sdv_vu,
                 Vertexuse** msh_vu);
int red_tear_hvv(Vertex* v, Vertex* newv_srg, int n_vu, Vertexuse** sdv_vu, Vertexuse** msh_vu);
int red_tear_hmv(Vertex* v, Vertex* newv_sdv, int n_vu, Vertexuse** msh_vu);

// rkill_flag: 0 when no GEO region went, 1 when r1 did, 2 when r2 did.
// The GEO edge's conditions are checked before the levels below are
// squeezed.
int red_tear_ge(Edge* edge, Face* f_start, Region* r1, Region* r2, int n_eu, Edgeuse** geo_eu,
                Edgeuse** sdm_eu, Edgeuse** srg_eu, Edgeuse** sdv_eu, Edgeuse** msh_eu,
                Edge** newe, int* rkill_flag);
int red_tear_hde(Edge* e_sdm, Edge* newe_geo, Face* f_sdm, Region* r1_sdm, Region* r2_sdm,
                 int n_eu, Edgeuse** sdm_eu, Edgeuse** srg_eu, Edgeuse** sdv_eu,
                 Edgeuse** msh_eu);
int red_tear_hse(Edge* e_srg, Edge* newe_sdm, Face* f_srg, Region* r1_srg, Region* r2_srg,
                 int n_eu, Edgeuse** srg_eu, Edgeuse** sdv_eu, Edgeuse** msh_eu);
int red_tear_hve(Edge* e_sdv, Edge* newe_srg, Face* f_sdv, Region* r1_sdv, Region* r2_sdv,
                 int n_eu, Edgeuse** sdv_eu, Edgeuse** msh_eu);
int red_tear_hme(Edge* e_msh, Edge* newe_sdv, Face* f_msh, Region* r1_msh, Region* r2_msh,
                 int n_eu, Edgeuse** msh_eu);

// A GEO face with the free region on either side is refused before
// anything changes; so is one red_tear_face would refuse.
int red_tear_gf(Face* face, Face** newf, Loop** newl, Shell** news, Region** newr);
int red_tear_hdf(Face* f_geo, Face* newf_geo, Region* newr_geo);
int red_tear_hsf(Face* f_sdm, Face* newf_sdm, Face* f_geo, Region* newr_sdm);
int red_tear_hvf(Face* f_srg, Face* newf_srg, Face* f_geo, Region* newr_srg);
int red_tear_hmf(Face* f_sdv, Face* newf_sdv, Face* f_geo, Region* newr_sdv);

// Gives newf, torn from f, the parameters of f's uses and its parameter
// box.
int red_set_face(Face* f, Face* newf);
