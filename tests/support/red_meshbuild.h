#pragma once
// Five-level models for the tests of the editing operators, built with the
// kernel's make primitives and the attribute schema's level messages, as
// the adding operators would leave them.
//
// Every level is given as pieces of plane polygons (an open surface or a
// closed polyhedron, like support/geo_models) and wire polylines. Level GEO
// gets a plane per face and a line per edge, kept by the edges below on
// SDM and SRG; wire edges get their end parameters 0 and 1; every entity of a lower level is linked to the entity of the level
// above that it lies on: the vertex at its position, else the edge it lies
// on, else the face (an edge by its midpoint, a face by the mean of its
// corners), else the region holding it (red_chk_region). Faces lying on a
// face above share its surface and get (u, v) on it and their parameter
// box. A parent's down link names its first child of its own kind; the
// regions a piece closes off are linked to those of the same place one
// level up. Afterwards an SDV face holding two or more MSH faces is
// meshed (its elements get their element types), and so is an SDV region
// holding MSH faces.
//
// Usage: after kt::geo_init(); kt::geo_clear() when done.
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "Geo/geo.h"
#include "Red/red.h"

namespace kt {

struct MbPiecePlan {
  std::vector<GeoPoint> pts;
  std::vector<std::vector<int>> faces;  // loops of point indices
  int region = 0;  // 0: the free region, i: the i-th region closed off before
  std::vector<std::vector<int>> wires = {};  // open polylines of point indices (wire edges)
};

struct MbPiece {
  std::vector<Vertex*> v;  // by point index
  std::map<std::pair<int, int>, Edge*> edges;
  std::vector<Face*> f;  // by face index
  Edge* e(int a, int b) const;
};

struct MbLevel {
  std::vector<MbPiecePlan> plan;
  std::vector<MbPiece> pieces;
  std::vector<Region*> regions;  // [0] the free region, then those closed off
};

struct MbModel {
  bool ok = false;
  MbLevel lv[5];  // GEO .. MSH
};

// The database must be empty; leaves the MSH model current.
MbModel mb_build(const std::array<std::vector<MbPiecePlan>, 5>& plan);

// The square [0, 2]² at z 0 on GEO, SDM and SRG; on SDV the same with the
// midpoints of its sides as vertices; on MSH 2 × 2 quadrilaterals (point
// i + 3 j at (i, j, 0)).
MbModel mb_quads2x2();

// The same plane polygon (closed) or polyline (wire) on all five levels,
// every entity linked to its twin one level down and back up.
MbModel mb_five_twins(const std::vector<GeoPoint>& pts, bool closed);

// The live descriptors of each kind, and the blocks of the attribute store:
// equal before and after an operation that changed nothing.
std::vector<int> mb_counts();

// The corners of the box lo .. hi and the six faces of the hexahedron over
// them, as in support/geo_models.
MbPiecePlan mb_box(GeoPoint lo, GeoPoint hi, int region);

}  // namespace kt
