#pragma once
// Five-level models of solids whose sides carry quadrilateral surface
// meshes, for the tests of the structured volume mesher: the GEO, SDM and
// SRG levels hold the solid's plane faces, the SDV level the same faces
// with the mesh nodes on their edges as vertices, the MSH level the
// surface mesh itself (every SDV face flagged meshed, its elements typed).
//
// Usage: after kt::geo_init(); kt::geo_clear() when done.
#include <array>
#include <vector>

#include "Geo/geo.h"
#include "Red/red.h"
#include "support/red_meshbuild.h"

namespace kt {

// A solid: its corners and plane faces (loops of corner indices,
// counterclockwise seen from outside), and its surface mesh (points and
// elements, loops of point indices counterclockwise seen from outside;
// every point on an edge of the solid is a vertex of the SDV level).
struct MbBlockPlan {
  std::vector<GeoPoint> corners;
  std::vector<std::vector<int>> faces;
  std::vector<GeoPoint> pts;
  std::vector<std::vector<int>> elems;
};

// The hexahedron over eight corners (bit 0 of an index +x, bit 1 +y,
// bit 2 +z, as geo_hexahedron), its sides meshed with nx by ny, ny by nz
// and nz by nx quadrilaterals along the trilinear map of the corners.
MbBlockPlan mb_block_hex(const std::array<GeoPoint, 8>& corners, int nx, int ny, int nz);
// The box lo .. hi the same way.
MbBlockPlan mb_block_box(GeoPoint lo, GeoPoint hi, int nx, int ny, int nz);

// The pieces of a plan on the five levels (GEO, SDM and SRG the solid's
// faces, SDV with the mesh points on its edges, MSH the surface mesh), in
// the given region of each level.
std::array<MbPiecePlan, 5> mb_block_levels(const MbBlockPlan& plan, int region);

// The model of a plan; M.lv[1].regions[1] is the solid's SDM region.
MbModel mb_block_build(const MbBlockPlan& plan);

// The solid's SDM region (null when the model was not made).
Region* mb_block_region(const MbModel& M);
// The SDM vertex at a corner position (within 1e-5), null when none.
Vertex* mb_sdm_vertex_at(const MbModel& M, GeoPoint p);

// The unit cube with the quadrilateral at (i, j) of its z-low side cut into
// two triangles (1 <= n).
MbBlockPlan mb_block_with_triangles(int n);
// The unit cube whose four x edges hold three segments at z = 0 and one
// at z = 1, its z edges two: the z-low side 3 by 1, the y sides each a
// three-to-one transition with two inner nodes below a row of one
// quadrilateral, the x sides 1 by 2, the z-high side one quadrilateral.
// Its eight corners are where three edges meet.
MbBlockPlan mb_block_unequal();
// The triangular prism over (0,0,0), (1,0,0), (0,1,0), height 1: each
// triangle end meshed as three quadrilaterals about its centre, each side
// as two; it has six corners.
MbBlockPlan mb_block_prism();

}  // namespace kt
