#pragma once
// Five-level models for the mesh-generation tests: plane faces and boxes
// made with the editing operators (support/red_fixtures), whose SRG edges
// are subdivided by red_sdv_ve into given numbers of segments, so that
// their SDV faces carry one vertex per subdivision point and await a mesh.
//
// Usage: kt::geo_init() first (the database must be empty), then
// kt::geo_clear() when done; err_kalv() to see the registered texts.
#include <array>
#include <vector>

#include "Geo/geo.h"
#include "Red/red.h"
#include "Red/red_geom.h"

namespace kt {

// A plane polygon face; side i runs from corner i to corner i + 1 and is
// subdivided into segs[i] segments (ratio 1).
struct MshFace {
  bool ok = false;
  Face* geo = nullptr;
  Face* srg = nullptr;
  Face* sdv = nullptr;
  std::vector<Vertex*> corner;  // SRG vertices, by corner
  std::vector<Edge*> side;      // SRG edges, by side
};
MshFace msh_plane_face(const std::vector<GeoPoint>& corners, const std::vector<int>& segs);

// The box lo .. hi: its six faces made in the order x-low, x-high, y-low,
// y-high, z-low, z-high (the last closing off the region); every SRG edge
// along x subdivided into n[0] segments, along y n[1], along z n[2].
struct MshBox {
  bool ok = false;
  Face* geo[6] = {};
  Face* srg[6] = {};
  Face* sdv[6] = {};
  Region* sdm = nullptr;  // the SDM region inside
  Region* srg_region = nullptr;
  // SRG corner vertices, corner k at (k & 1 ? hi.x : lo.x, k & 2 ? hi.y :
  // lo.y, k & 4 ? hi.z : lo.z).
  Vertex* corner[8] = {};
};
MshBox msh_box(GeoPoint lo, GeoPoint hi, std::array<int, 3> n);

// Meshes the six faces of a box with n0 x n1 quadrilaterals each (the
// four-sided map with automatic corners); true when all six were meshed.
bool msh_box_quads(const MshBox& b);

// The SRG vertex at a position (within 1e-5), null when there is none.
Vertex* msh_srg_vertex_at(GeoPoint p);
// The SRG edge between two SRG vertices, null when there is none.
Edge* msh_srg_edge(Vertex* a, Vertex* b);

// The record the mapped-meshing drivers take for an SRG face: the face at
// level 2, its first loop vertex, the tolerances tol.
Map_pnt msh_face_record(Face* srg, float tol = 1e-2f);

}  // namespace kt
