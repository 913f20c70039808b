#pragma once
// Volume meshes of boxes for the finite-element export tests: five-level
// models of one or more boxes (each box a closed region on every level,
// its sides meshed with quadrilaterals on the MSH level), and structured
// meshes of bricks, wedges or tetrahedra over each box, stored in the
// global mesh table under the box's SDM region (its FE domain number).
//
// Nodes of a box mesh are the lattice points (i, j, k), i fastest; a node
// on the box's surface carries the id of the MSH vertex at its position
// (the first one found, so that boxes touching along a side share the
// vertices of the box made first), an interior node -1.
//
// Usage: after kt::geo_init() and gas_InitMSH(); kt::geo_clear() when done.
#include <array>
#include <vector>

#include "Att/msh_mesh.h"
#include "Geo/geo.h"
#include "Red/red.h"
#include "support/red_meshbuild.h"

namespace kt {

enum class FemSolid { Brick, Wedge, Tet };

struct FemBoxPlan {
  GeoPoint lo, hi;
  std::array<int, 3> n;  // divisions along x, y, z
};

struct FemModel {
  bool ok = false;
  MbModel M;
  std::vector<Region*> sdm;  // the SDM region of each box
  std::vector<int> mesh;     // its mesh number (-1 when not meshed)
};

// The five-level model of the boxes, without volume meshes.
FemModel fem_boxes(const std::vector<FemBoxPlan>& boxes);

// The structured mesh of a box: n0 n1 n2 bricks (node order: the bottom
// 0 1 2 3 counterclockwise seen from +z, the top 4 5 6 7 over it), twice
// as many wedges (each brick cut through its 0-2 diagonal; triangles
// 0 1 2 | 3 4 5, bottom counterclockwise seen from +z) or six times as many
// tetrahedra (each brick cut about its 0-6 diagonal, positive volume).
// The MSH model must be current.
mshMesh3dHandle fem_box_mesh(const FemBoxPlan& box, FemSolid kind);

// Stores the mesh in the mesh table and gives the region its number.
int fem_store_mesh(Region* sdm, mshMesh3dHandle mesh);

// fem_boxes, then every box meshed with the same kind of element.
FemModel fem_meshed_boxes(const std::vector<FemBoxPlan>& boxes, FemSolid kind);

// The lattice node (i, j, k) of a box mesh.
inline int fem_box_node(const FemBoxPlan& b, int i, int j, int k) {
  return i + (b.n[0] + 1) * (j + (b.n[1] + 1) * k);
}

}  // namespace kt
