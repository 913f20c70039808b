#pragma once
// Gluing: two coincident entities of a level model become one again (the
// inverse of tearing), on one level (the primitives) and through the five
// levels, bottom-up (the level operators); and opening a chain of edges
// into a new face (red_temfl).
//
// Every operator answers 1 for success and 0 for refusal. The primitives
// print nothing and test every condition before they change anything; the
// level operators test the glue conditions of every level before the first
// glue, so that a refusal leaves every level as it was.
#include "Odcp/odc.h"
#include "Red/red.h"

// ---------------------------------------------------------------------------
// Primitives on the current model; *flag receives which of the two entities
// was removed (1 the first, 2 the second).

// Merges vertices v1 and v2 (coincident, in one region): an isolated vertex
// (one use) is removed with its shell; a vertex loop of the same shell is
// removed on both face-uses; otherwise every use of v2 moves to v1, and two
// shells become one.
int red_glue_vertex(Vertex* v1, Vertex* v2, int* flag);
// Merges edge e2 into e1 (same two end vertices); f1 uses e1 and f2 uses e2,
// their first face-uses in one shell. When the merge cuts that shell in
// two, the part connected to f1 goes to a new shell of a new region, last
// in the model's region ring, returned in *new_reg (else null). *flag 2.
int red_glue_edge(Edge* e1, Edge* e2, Face* f1, Face* f2, Region** new_reg, int* flag);
// Merges face f2 into f1, the two bounding one thin region (one shell of
// their two first face-uses), which is removed. f1's first use turns SAME
// on the side where f2's mate was. *flag 2.
int red_glue_face(Face* f1, Face* f2, int* flag);

// 1 when the primitive would glue the pair; nothing changes.
int red_glue_vertex_test(Vertex* v1, Vertex* v2);
int red_glue_edge_test(Edge* e1, Edge* e2, Face* f1, Face* f2);
int red_glue_face_test(Face* f1, Face* f2);

// The number of edges of f2's first loop that do not bound f1's first loop.
int red_NumComEdgesOnFaces(Face* f1, Face* f2);

// ---------------------------------------------------------------------------
// Gluing through the levels. The GEO operators glue the children on every
// level below first (down to MSH), then their own pair; every survivor
// loses its crack mate and crack side; the parent of a removed child links
// down to the surviving child, and the surviving child up to the surviving
// parent. GEO entities in a crack-branch ring are not glued.

int red_glue_gv(Vertex* v1, Vertex* v2);
int red_glue_hdv(Vertex* v1, Vertex* v2, int* flag);
int red_glue_hsv(Vertex* v1, Vertex* v2, int* flag);
int red_glue_hvv(Vertex* v1, Vertex* v2, int* flag);
int red_glue_hmv(Vertex* v1, Vertex* v2, int* flag);

// *reg receives the region made on that level when the merge cut a shell
// (null otherwise); new regions get their blocks, boxes and level links.
int red_glue_ge(Edge* e1, Edge* e2, Face* f1, Face* f2);
int red_glue_hde(Edge* e1, Edge* e2, Face* f1, Face* f2, Region** sdm_reg, int* flag);
int red_glue_hse(Edge* e1, Edge* e2, Face* f1, Face* f2, Region** srg_reg, int* flag);
int red_glue_hve(Edge* e1, Edge* e2, Face* f1, Face* f2, Region** sdv_reg, int* flag);
int red_glue_hme(Edge* e1, Edge* e2, Face* f1, Face* f2, Region** msh_reg, int* flag);

// *reg receives the region next to the surviving face, linked to the one
// of the level below, its box stored.
int red_glue_gf(Face* f1, Face* f2);
int red_glue_hdf(Face* f1, Face* f2, Region** sdm_reg, int* flag);
int red_glue_hsf(Face* f1, Face* f2, Region** srg_reg, int* flag);
int red_glue_hvf(Face* f1, Face* f2, Region** sdv_reg, int* flag);
int red_glue_hmf(Face* f1, Face* f2, Region** msh_reg, int* flag);

// Glues GEO crack edge e2 into e1 for crack object obj, with the first
// main-side face of obj on e1 whose mate differs from it in one edge (else
// the last such pair). 0 when e1 has no main-side face of obj.
int red_glue_crkedge(OdcObject obj, Edge* e1, Edge* e2);

// Whether a GEO face is part of crack object obj; installed by the
// attribute schema, until then no face is.
extern int (*red_face_in_crack_obj)(Face* f, OdcObject obj);

// ---------------------------------------------------------------------------
// Opening a chain of edges

// Tears the chain of n edges e_list from v_begin to v_end (one manifold
// chain, checked by red_i_manifechain, which reports its refusals) into
// the old chain and a new one of n edges (newe_list) with n-1 new interior
// vertices (newv_list, entry i the copy of v_list[i], which receives the
// chain's interior vertices), and makes the new face between them: one
// loop running along the old chain and back along the new one, its first
// face-use oriented newf_orient on the side that moves to the new edges.
int red_temfl(int n, Edge** e_list, Vertex* v_begin, Vertex* v_end, Edge** newe_list,
              Vertex** v_list, Vertex** newv_list, Orient newf_orient, Face** newf, Loop** newl);
