#pragma once
// Crack codes: the fracture-code word of faces, edges and vertices on the
// five levels, crack mates, the definition commands, symmetry-crack codes,
// removal of a crack's codes, and the crack-edge and crack-front chains.
//
// The word holds the discontinuity category in bits 0-7 and the side in
// bits 8-15 (0x0100 main side, 0x1000 other side, none: a symmetry crack);
// an entity is part of a crack when its word is not 0.
#include "Odcp/odc.h"
#include "Red/red.h"

// ---------------------------------------------------------------------------
// Hooks of the crack table (installed by the attribute schema; until then
// no entity belongs to any crack object and crack numbers are not set).

// 1 when the GEO edge or vertex belongs to the crack object (the face test
// is red_face_in_crack_obj, Red/red_glue.h).
extern int (*red_edge_in_crack_obj)(Edge* e, OdcObject obj);
extern int (*red_vertex_in_crack_obj)(Vertex* v, OdcObject obj);
// Sets the crack number of a GEO face or edge to the key of the crack
// table record of obj (-1 when there is none).
extern void (*red_face_set_crack_obj)(Face* f, OdcObject obj);
extern void (*red_edge_set_crack_obj)(Edge* e, OdcObject obj);

// ---------------------------------------------------------------------------
// Code words

// The category of a word (0 for a zero word or a value above top) and its
// side: 0 none, 1 main, 2 other, 3 symmetry (no side byte in a non-zero
// word).
int red_crk_category(int code, int top);
int red_crk_side(int code);

// Definition on a GEO face, edge or vertex, its crack mate and their
// children on SDM, SRG, SDV and MSH. category -1 keeps the category (a
// value outside the kind's range changes nothing); side sNot, sMain or
// sOther (the mate gets the opposite one; sNot and sSymm clear both side
// bytes), -1 keeps the sides. The GEO model is current after. 1.
int red_def_crkface(Face* ft, int category, int side);
int red_def_crkedge(Edge* et, int category, int side);
int red_def_crkvert(Vertex* vt, int category, int side);

// Codes of one symmetry-crack face with its edges and vertices on the
// current model (level 0 GEO .. 4 MSH); at level 0 the crack numbers and
// the crack-surface mark too. 1.
int red_SetSymCrackCodes(Face* face, int level, OdcObject crk_obj);

// Clears the word and mate link of one entity and of its mate (null for
// none) on the current model.
void red_DelFaceCodes(Face* ft, Face* f_mate);
void red_DelEdgeCodes(Edge* et, Edge* e_mate);
void red_DelVtCodes(Vertex* vt, Vertex* v_mate);

// Removes every code, mate link and crack number of a crack object on all
// levels; branch links are kept. The GEO model is current after. 1.
int red_del_hier_crkcode(OdcObject crkobj);

// ---------------------------------------------------------------------------
// Crack-edge and crack-front chains (on the current model)

// 1 when the n edges form an open chain a crack can be torn along: e_list
// is put in chain order from *v_begin to *v_end and v_list (room for n - 1)
// receives the interior vertices in order. 0 with the error reported
// (CROSS_CRKE_CHAIN, DISCONT_CRKE_CHAIN, LOOP_CRKEDGE_CHAIN or the tear
// inquiry's own).
int red_chk_crkedge(int n, Edge** e_list, Vertex** v_list, Vertex** v_begin, Vertex** v_end);
// The same for an open chain (*loop_state 1, v_list room for n + 1) or a
// closed loop (*loop_state 2, both ends the start vertex, v_list room for
// n); v_list receives all chain vertices.
int red_chk_crkedgeloop(int n, Edge** e_list, Vertex** v_list, Vertex** v_begin,
                        Vertex** v_end, int* loop_state);
// Codes an open chain as a symmetry crack's crack-edge line: edges 2, ends
// category 4 (side kept), other vertices 2. 1, or 0 with nothing coded.
int red_set_crkedge(int n, Edge** e_list);
// Codes an open chain or a loop as a symmetry crack's front: edges 3, the
// two ends of an open chain category 4 (side kept), other vertices 3. 1,
// or 0 with nothing coded.
int red_set_crkfront(int n, Edge** e_list);

// Main-side edges and tip vertices (category 4) of the crack object on the
// current model. 1.
int red_NumCrackEdges(OdcObject crk_obj, int* n_edges);
int red_NumCrackTips(OdcObject crk_obj, int* n_tips);
// The first and second tip in model order; at most these two are written
// (an output without a tip is left as it was). Answers the number written.
int red_GetTipVertices(OdcObject crk_obj, Vertex** v_begin, Vertex** v_end);
