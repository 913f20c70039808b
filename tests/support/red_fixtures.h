#pragma once
// Five-level models built with the editing operators on the real attribute
// schema: a unit cube of plane faces and a meshed unit square, with the
// counts and look-ups that tests of the operators read back.
//
// Usage: kt::geo_init() first (support/geo_models.h; the database must be
// empty), kt::geo_clear() when done.
#include <cstdint>
#include <utility>
#include <vector>

#include "Geo/geo.h"
#include "Red/red.h"
#include "Red/red_geom.h"
#include "Red/red_ring.h"

namespace kt {

// The entities of a ring, in order from its head (empty for a null head).
template <class T>
std::vector<T*> red_ring(T* head, T* T::*next) {
  return red_ring_list(head, next);
}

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

// The faces, edges and vertices of one level model (empty when there is
// none), in the model's order; the current model is left as it was.
std::vector<Face*> red_level_faces(int level);
std::vector<Edge*> red_level_edges(int level);
std::vector<Vertex*> red_level_vertices(int level);

// Live descriptors of every kind, by kind.
std::vector<int> red_used_kinds();

// A level message (up to three words) through the schema's level-message
// hook: level 0 the entity block itself, GEO_MODEL .. MSH_MODEL the level
// block.
intptr_t red_lv(Desc_type kind, int level, int message, void* block, intptr_t a2 = 0,
                intptr_t a3 = 0, intptr_t a4 = 0);
// The down link of a GEO .. SDV face, edge or vertex (level index 0 .. 3):
// its child one level down, null when there is none.
Face* red_child(Face* f, int level);
Edge* red_child(Edge* e, int level);
Vertex* red_child(Vertex* v, int level);
// The up link of an entity of level index k (1 .. 4) to its parent of
// parent_kind one level up, with the message that level keeps for it.
void red_link_up(Desc_type kind, int k, void* child_block, Desc_type parent_kind, void* parent);

// The position of a vertex.
GeoPoint red_xyz(Vertex* v);
// The GEO vertex within 1e-5 of p (the GEO level is made current), or null.
Vertex* red_geo_vertex_at(GeoPoint p);
// The uses of a vertex; the (u, v) of a use; the (u, v) of every use of a
// vertex set at once.
std::vector<Vertexuse*> red_uses_of(Vertex* v);
std::pair<float, float> red_uv_of(Vertexuse* vu);
void red_set_uv(Vertex* v, float u, float w);
// The vertices of the loop of a face's first face-use, in order.
std::vector<Vertex*> red_loop_vertices(Face* f);
// The number of edges of a face.
int red_n_edges(Face* f);
// The element type of an MSH face; whether an SDV face is marked meshed.
int red_elem_type(Face* msh_face);
int red_mesh_flag(Face* sdv_face);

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
inline Face* red_face_child(Face* f, int level) { return red_child(f, level); }

// A plane face made with red_a_gextf through the corners, followed down to
// its SDV and MSH faces; the MSH face's corners in the order of the loop of
// its first face-use (the side the loop construction walks). Leaves MSH
// selected.
struct RedFaceStack {
  bool ok = false;
  Face* geo = nullptr;
  Face* sdv = nullptr;
  Face* msh = nullptr;
  std::vector<Vertex*> loop;
};
RedFaceStack red_face_stack(const std::vector<GeoPoint>& corners);
// n corners on the unit circle in z = 0, counterclockwise from (1, 0, 0).
std::vector<GeoPoint> red_regular_polygon(int n);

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

// The unit square z = 0 made with red_a_gextf, each of its SRG edges
// subdivided into two by red_sdv_ve (ratio 1), and meshed by four Q4 made
// with red_a_mf around a new centre vertex (0.5, 0.5, 0). Side i runs
// from corner i to corner i + 1 (corners (0,0), (1,0), (1,1), (0,1)).
struct RedSubdividedSquare {
  bool ok = false;
  Face* geo = nullptr;
  Face* srg = nullptr;
  Face* sdv = nullptr;
  Edge* side[4] = {};        // SRG edges
  Vertex* corner[4] = {};    // MSH vertices
  Vertex* mid[4] = {};       // MSH vertices at the midpoints of the sides
  Vertex* centre = nullptr;  // MSH vertex
  Face* quad[4] = {};        // the element at corner i
};
RedSubdividedSquare red_subdivided_meshed_square();

// The MSH faces whose parent is `parent` of that kind, in the model's order.
std::vector<Face*> red_msh_faces_in(Desc_type kind, void* parent);
// The MSH face holding uses of all the vertices, null when there is none.
Face* red_msh_face_with(const std::vector<Vertex*>& vs);

// The MSH vertex at a position (within 1e-5), null when there is none.
Vertex* red_msh_vertex_at(GeoPoint p);
// A point on an MSH face at the position of an MSH vertex (its face
// parameters on that face; position, parameter tolerances 1e-4, vt null).
Map_pnt red_msh_point(Face* f, Vertex* v);
// A point on a face at face parameters (u, v), its position evaluated on
// the face's surface; tolerances 1e-4.
Map_pnt red_face_point(Face* f, float u, float v);
// A point picked at position p on a plane face, with its parameters on the
// face's plane; position and parameter tolerances tol.
Map_pnt red_plane_point_at(Face* f, GeoPoint p, float tol = 1e-4f);

}  // namespace kt
