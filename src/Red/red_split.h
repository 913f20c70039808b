#pragma once
// Splitting an edge of the GEO, SDM or SRG level at a point, on that level
// and on every level below; the new vertex is the level's split vertex.
#include "Red/red.h"
#include "Red/red_geom.h"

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

// The split slot of an edge's geometry table: the geometry of the part
// from the point at ratio_u to the far end in org_pts, that of the part
// from the start vertex to the point in new_pts (program-heap polylines of
// the caller). Installed by the attribute schema; until then no edge can
// be split (0).
extern int (*red_edge_split)(Edge* e, double ratio_u, Intrp_pts* org_pts, Intrp_pts* new_pts);
