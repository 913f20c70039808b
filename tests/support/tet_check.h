#pragma once
// Test boundaries for volume meshers and a checker of tetrahedral meshes.
// A boundary is a closed triangulation whose triangles (a, b, c) have the
// normal (b - a) x (c - a) pointing into the enclosed region.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kt {

struct TetBoundary {
  std::vector<std::array<double, 3>> pts;
  std::vector<std::array<int, 3>> tris;
};

// Surface of the filled cells of an nx × ny × nz grid of boxes of size
// hx × hy × hz, each square split in two.
TetBoundary tet_voxel_boundary(int nx, int ny, int nz, double hx, double hy, double hz,
                               const std::function<bool(int, int, int)>& filled);
// Unit cube with n × n squares on every side.
TetBoundary tet_cube(int n);
// 1 × 1 × 0.05 slab with n × n squares on the large sides.
TetBoundary tet_slab(int n);
// L-shaped block: a 2 × 2 × 1 box without its upper-right 1 × 1 × 1 quarter,
// n squares per unit length.
TetBoundary tet_lblock(int n);
// Block of 3n × 3n × n cubes with a square hole through its middle third.
TetBoundary tet_holed_block(int n);
// Sphere of radius 1: an icosahedron split `level` times, projected.
TetBoundary tet_icosphere(int level);
// Schönhardt's twisted triangular prism: no tetrahedra on its own nodes fill it.
TetBoundary tet_schonhardt();

// Unit cube with n × n squares on every side (n even, at least 4) and an
// inner crack: the square [1/4, 3/4]² at z = 1/2 in (n/2) × (n/2) squares,
// as two coincident sheets, the upper facing +z and the lower -z. The
// crack's edge nodes belong to both sheets; every other crack node has one
// copy per sheet at the same place, and every crack triangle has such a
// node, so no two triangles share all three nodes.
TetBoundary tet_cracked_cube(int n);

// Volume enclosed by the boundary.
double tet_enclosed_volume(const TetBoundary& b);

// Checks the mesh of the boundary: pts holds the boundary's points followed
// by the created ones, elems four indices per tetrahedron. Every element
// has positive volume ((e1-e0)x(e2-e0)).(e3-e0) > 0; each boundary triangle
// is a face of exactly one element, which lies on its inner side; every
// other face is shared by exactly two elements, one on each side. Returns
// an empty string when all hold, else the first fault found.
std::string tet_check_mesh(const TetBoundary& b, const std::vector<std::array<double, 3>>& pts,
                           const std::vector<std::array<int, 4>>& elems);
// Sum of the element volumes.
double tet_mesh_volume(const std::vector<std::array<double, 3>>& pts,
                       const std::vector<std::array<int, 4>>& elems);

}  // namespace kt
