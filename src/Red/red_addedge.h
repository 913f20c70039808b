#pragma once
// Adding manifold edges between two points of a face at GEO, SDM or SRG and
// on every level below; an edge closing a loop splits the face.
#include "Red/red_addmanif.h"

int red_a_ge(MapLine* coords, Edge** newe, Face** newf);
int red_a_de(MapLine* coords, Edge** newe, Face** newf);
int red_a_se(MapLine* coords, Edge** srg_edge, Face** srg_face);
int red_a_hde(MapLine* coords, Vertex** geo_verts, int* found_verts, Edge* geo_newe,
              Face* geo_constf, Face* geo_newf);
int red_a_hse(MapLine* coords, Vertex** sdm_verts, int* found_verts, Edge* sdm_newe,
              Face* sdm_constf, Face* sdm_newf);
int red_a_hve(MapLine* coords, Vertex** srg_verts, int* found_verts, Edge* srg_newe,
              Face* srg_constf, Face* srg_newf);
// The parameter ratio of coords along e measured from v_tail (null: the
// edge's start); 1 when a ratio was computed, 0 for a zero (u, v) span.
int red_chk_ratiouv(Edge* e, Vertex* v_tail, Map_pnt* coords, float* ratio_uv);
