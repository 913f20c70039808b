#pragma once
// Checks of a volume mesh of 8-node bricks (node order: the bottom face
// 0 1 2 3 counterclockwise seen from above, the top face 4 5 6 7 over it):
// corner Jacobians, conformity and the boundary it reproduces.
#include <set>
#include <string>
#include <vector>

#include "Att/msh_mesh.h"

namespace kt {

struct VolumeCheck {
  int nonpositive = 0;  // bricks with a corner Jacobian <= 0
  double volume = 0;    // sum of the brick volumes (2-point Gauss, exact for bricks)
  // Faces found on one brick, as sorted vt_cnt quadruples (-1 when a node of
  // the face has no vertex id).
  std::set<std::vector<int>> boundary;
  std::string error;    // conformity faults; empty when none
};

// The corner Jacobians of brick e of the mesh, in node order.
std::vector<double> brick_corner_jacobians(const _mshMesh3d& m, int e);

// Every face of a brick is on one or two bricks (never more, never twice on
// the same brick), every node is used, element references are in range.
VolumeCheck check_volume_mesh(const _mshMesh3d& m);

// The faces of quadrilateral elements given as vertex-id loops, as sorted
// quadruples, for comparison with VolumeCheck::boundary.
std::set<std::vector<int>> quad_set(const std::vector<std::vector<int>>& quads);

}  // namespace kt
