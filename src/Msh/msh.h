#pragma once
// Mesh generation: the stored volume meshes of subdomain regions.
#include <vector>

#include "Msh/msh3d.h"

// The regions msh3d_delete was called with since the last clear, in order.
const std::vector<struct region_desc*>& msh3d_delete_calls();
void msh3d_delete_calls_clear();
