#pragma once
// The region about a crack front.
struct edge_desc;
struct region_desc;

// Walks the regions of the current model that are not crack regions and
// gives in *region the first one about which one of the count edges lies
// with fracture category 3 (a crack-front edge); null when there is none.
void gbl_crkfrt_region(int count, edge_desc** edges, region_desc** region);
