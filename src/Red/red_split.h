#pragma once
// Splitting an edge of the GEO, SDM or SRG level at a point, on that level
// and on every level below; the new vertex is the level's split vertex.
#include "Red/red.h"

// A point on an edge: the edge, its level, the position and the parameter
// fraction along the edge from its start vertex.
typedef struct {
  Edge* edge;
  M_sub_type e_type;
  float x, y, z;
  float ratio;
} EdgPnt;

// Splits a GEO edge; as soon as the GEO split has succeeded the new GEO
// edge and vertex are written through edge and vsplit. 1, or 0 (or the
// failing step's answer).
int red_spt_ge(EdgPnt* edge_pt, Edge** edge, Vertex** vsplit);
// Splits an SDM, an SRG edge.
int red_spt_de(EdgPnt* edge_pt);
int red_spt_se(EdgPnt* edge_pt);
