#pragma once
// Meshing commands of the model-editing pages as the batch runs call them,
// and the volume mesher's transition factor. The automatic surface meshing
// is not part of this build yet: gbl_msh_auto says so and fails. Every call
// is recorded in gbl_meshcmd_calls.
#include <string>
#include <vector>

// Sets the element type of the surface meshing.
void gbl_set_elemtype(int type);
// Meshes every surface of the model; 1 on success.
int gbl_msh_auto();
// The volume mesher's transition factor for the crack-front regions.
void msh3d_set_factor(float factor);
float msh3d_get_factor();

extern std::vector<std::string> gbl_meshcmd_calls;
