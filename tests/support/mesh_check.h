#pragma once
// Checks of a surface mesh on an SDV face, for the tests of the surface
// meshers: every element runs the way the SDV face's loop runs in
// parameter space (signed area of the same sign, not zero), every edge
// inside the face lies on two elements that walk it in opposite
// directions, and the edges on one element only are exactly the mesh
// edges of the face's subdivision.
#include <string>
#include <vector>

#include "Red/red.h"

namespace kt {

struct FaceMesh {
  std::vector<Face*> elems;  // MSH faces whose parent is the SDV face
  int tris = 0, quads = 0, others = 0;
  double uv_area = 0;  // the sum of the elements' signed areas in (u, v)
};

// The elements of an SDV face and their counts.
FaceMesh face_mesh(Face* sdv);
// "" when the mesh of the SDV face passes the checks, else the first fault.
std::string mesh_check_face(Face* sdv);
// The signed area in (u, v) of the loop of a face's first face-use.
double loop_uv_area(Face* f);

}  // namespace kt
