#pragma once
// Merging the two GEO faces of a manifold edge into one face: across an
// edge between two faces of one surface this is the edge's deletion;
// otherwise the face geometry's squeeze function fuses the two surfaces
// first and the merged face takes the fused surface. Corners left between
// two edges are joined away afterwards.
#include "Red/red_geom.h"

// 1 on success, with *del_face the face that no longer exists (the left
// face of e); 0 otherwise (*del_face null). The fused surface is checked
// before anything is deleted: a refusal changes nothing.
int red_mrg_gf(Edge* e, Face** del_face);
