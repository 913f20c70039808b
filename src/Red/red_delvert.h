#pragma once
// Deleting isolated vertices (vertices no edge uses: a point placed in a
// face or alone in a shell) on their own level and on every level below,
// together with their crack mate or the other members of their branch
// ring. Each answers 1 on success and 0 on a refusal; a refusal changes
// nothing, since the vertex, its partners and all their instances below are
// checked before any of them is deleted.
#include "Red/red_geom.h"

// An isolated GEO vertex on all levels. Leaves SDM or GEO selected (the
// level last worked on).
int red_d_gv(Vertex* v);
// An isolated SDM vertex from SDM down; an SDM vertex that is the instance
// of a GEO vertex is refused with CHILD_VERTEX.
int red_d_dv(Vertex* v);
// An isolated vertex of SDM, SRG, SDV and MSH with its instances below (no
// partners).
int red_d_hdv(Vertex* v);
int red_d_hsv(Vertex* v);
int red_d_hvv(Vertex* v);
int red_d_hmv(Vertex* v);
