#pragma once
// The region about a crack front.
struct edge_desc;
struct region_desc;

// Walks the regions of the current model but the outer one, the crack
// regions and the regions not built about a front (no template mark), and
// gives in *region the first whose boundary holds one of the
// count edges with fracture category 3 (a crack-front edge): 1, or 0 and
// null when there is none (Gbl/gbl_crkncl.cpp).
int gbl_crkfrt_region(int count, edge_desc** edges, region_desc** region);
