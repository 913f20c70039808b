#pragma once
// Mesh generation: the stored volume meshes of subdomain regions.
#include <vector>

struct region_desc;

// Deletes the stored volume mesh of an SDM region: its record in the
// global mesh table and its mesh-level entities. No volume mesh is stored
// yet, so nothing is deleted; the call is recorded.
void msh3d_delete(struct region_desc* r_sdm);

// The regions msh3d_delete was called with since the last clear, in order.
const std::vector<struct region_desc*>& msh3d_delete_calls();
void msh3d_delete_calls_clear();
