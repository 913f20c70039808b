#pragma once
// Plane regions for the unstructured surface mesher (outer loop
// counter-clockwise, holes clockwise: the region lies left of every
// boundary edge) and the measures of the meshes made of them.
#include <string>
#include <vector>

#include "Msh/msh2d.h"

namespace kt {

struct Region2d {
  std::string name;
  std::vector<std::vector<mshPt>> loops;  // each loop closed implicitly
  double area = 0;
  int holes = 0;
};

// Square [0, side]^2 with n segments per side.
Region2d square_region(float side, int n);
// Unit square with a centred square hole of side 0.5; n and m segments per
// side of the outer and inner squares.
Region2d holed_square_region(int n, int m);
// L of three unit squares ([0,2]^2 without [1,2]^2), n segments per unit.
Region2d l_region(int n);
// Regular polygon of n vertices on the circle of radius r.
Region2d ngon_region(int n, float r);
// Square [0,2]^2 with a slit from (0,1) to (1,1): the slit's points other
// than its tip are given twice (one copy per flank); n segments per unit.
Region2d slit_region(int n);
// Plate [0, w] x [0, h] with a circular hole of radius r at its centre; the
// outer sides are divided to about edge length e, the hole too.
Region2d holed_plate_region(float w, float h, float r, float e);

// Adds the region's points and edges (msh_Init must have been called).
void add_region(const Region2d& region);
// Number of boundary points of a region.
int boundary_points(const Region2d& region);

struct Mesh2dStats {
  double area = 0;          // sum of element areas
  double area_error = 0;    // |area - region area| / region area
  int inverted = 0;         // elements not counter-clockwise
  double min_angle = 180;   // smallest element corner, degrees
  int euler = 0;            // V - E + F
  int bad_edges = 0;        // directed edges used twice, boundary edges not used
                            // once, free edges that are not boundary edges
  int crossings = 0;        // element edges crossing a boundary edge
  int unused_nodes = 0;     // nodes of no element
};
Mesh2dStats mesh2d_stats(const mshMesh& mesh, const Region2d& region);
// Only area, area_error, inverted and min_angle (linear time).
Mesh2dStats mesh2d_quality(const mshMesh& mesh, const Region2d& region);

// Runs the whole mesher on a region. params nullptr: defaults of the tests
// (refinement 1.25, boundary 0.75, centres; cut-offs 1.6 and 1.8).
struct Mesh2dRun {
  bool ok = false;
  std::vector<mshPt> nodes;
  std::vector<mshElemConn> elems;
};
Mesh2dRun run_mesher(const Region2d& region, mshGenType kind,
                     const mshQtreeParams* qt = nullptr, const mshMergeParams* mp = nullptr,
                     mshIntFunc map = nullptr);
Mesh2dStats run_stats(const Mesh2dRun& run, const Region2d& region);

}  // namespace kt
