#pragma once
// Meshing commands of the model-editing pages as the batch runs call them,
// and the volume mesher's transition factor. Every call is recorded in
// gbl_meshcmd_calls.
#include <string>
#include <vector>

// Element type of the surface meshing from the sub-list choice: 0
// triangles, 1 quadrilaterals (any other choice changes nothing).
void gbl_set_elemtype(int choice);
// Meshes every face of the model still without a mesh (mapped where the
// boundary allows, else unstructured), leaving the faces whose geometry
// face is retained; the second also meshes those. 1.
int gbl_msh_auto();
int gbl_msh_auto_retain();
// 1 while the element type is quadrilaterals, else 0.
int gbl_get_elemtype();
// The volume mesher's transition factor for the crack-front regions.
void msh3d_set_factor(float factor);
float msh3d_get_factor();

extern std::vector<std::string> gbl_meshcmd_calls;
