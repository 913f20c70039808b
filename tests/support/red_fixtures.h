#pragma once
// Five-level models built with the editing operators on the real attribute
// schema: a unit cube of plane faces and a meshed unit square, with the
// counts and look-ups that tests of the operators read back.
//
// Usage: kt::geo_init() first (support/geo_models.h; the database must be
// empty), kt::geo_clear() when done.
#include <vector>

#include "Geo/geo.h"
#include "Red/red.h"
#include "Red/red_geom.h"

namespace kt {

// The model of a level index (GEO 0 .. MSH 4); null when there is none.
Model* red_level_model(int level);

// Entities of one level model.
struct RedCounts {
  int faces = 0, edges = 0, vertices = 0, regions = 0;
  bool operator==(const RedCounts& o) const {
    return faces == o.faces && edges == o.edges && vertices == o.vertices && regions == o.regions;
  }
};
RedCounts red_counts(int level);
// The counts of all five levels.
std::vector<RedCounts> red_all_counts();

// A plane face through the corners with red_a_gextf (tolerance tol); its
// result, the GEO face in *f when f is not null.
int red_plane_face(const std::vector<GeoPoint>& corners, Face** f = nullptr, double tol = 1e-4);

// The corners of the six faces of the unit cube [0,1]^3, in the order
// x-low, x-high, y-low, y-high, z-low, z-high, each listed
// counterclockwise seen from outside.
std::vector<std::vector<GeoPoint>> red_unit_cube_faces();

// The unit cube made with red_a_gextf (tolerance 1e-4); ok when all six
// faces were made.
struct RedCube {
  bool ok = false;
  Face* f[6] = {};  // GEO faces
};
RedCube red_unit_cube();

// The child one level down of a GEO .. SDV face.
Face* red_face_child(Face* f, int level);

// The unit square z = 0 made with red_a_gextf, then meshed by one Q4 made
// with red_a_mf on the four existing MSH corners.
struct RedMeshedSquare {
  bool ok = false;
  Face* geo = nullptr;
  Face* sdv = nullptr;
  Face* quad = nullptr;           // the MSH face, the element
  Vertex* corner[4] = {};         // MSH vertices, in the order of the GEO corners
};
RedMeshedSquare red_meshed_square();

// The MSH vertex at a position (within 1e-5), null when there is none.
Vertex* red_msh_vertex_at(GeoPoint p);
// A point on an MSH face at the position of an MSH vertex (its face
// parameters on that face; position, parameter tolerances 1e-4, vt null).
Map_pnt red_msh_point(Face* f, Vertex* v);
// A point on a face at face parameters (u, v), its position evaluated on
// the face's surface; tolerances 1e-4.
Map_pnt red_face_point(Face* f, float u, float v);

}  // namespace kt
