#pragma once
// Five-level models for the tear (and glue) tests: the split box of
// support/red_if_fixtures.h with the square x = 0.5 as interior face, torn
// through the levels face first, then its edges, then its corners; and the
// per-level use lists the tear operators take, worked out from which faces
// move to the new entity.
//
// Usage as support/red_fixtures.h (kt::geo_init() first).
#include <set>
#include <vector>

#include "Red/red.h"

namespace kt {

// The uses of e that move when the faces of `moving` go to a new edge, in
// the radial order that starts at the radial partner of f_st's use in r1
// (the order the edge tear takes them in).
std::vector<Edgeuse*> red_moving_edgeuses(Edge* e, Face* f_st, Region* r1,
                                          const std::set<Face*>& moving);
// The uses of v on edge uses of loops of the faces of `moving`.
std::vector<Vertexuse*> red_moving_vertexuses(Vertex* v, const std::set<Face*>& moving);
// The child on level index k (0: itself) of a GEO face, edge or vertex,
// following the down links.
Face* red_face_at(Face* geo, int k);
Edge* red_edge_at(Edge* geo, int k);
Vertex* red_vertex_at(Vertex* geo, int k);
Region* red_region_at(Region* geo, int k);

// The split box with the interior square x = 0.5 (regions A, x < 0.5, and
// B), whose face is torn with red_tear_gf; `side_b` holds the GEO faces
// that bound B, the torn face's copy among them.
struct RedTornBox {
  bool ok = false;
  Face* face = nullptr;    // the interior GEO face (stays with A)
  Face* copy = nullptr;    // its new GEO face (with B)
  Region* thin = nullptr;  // the new GEO region between them
  Region* free_region = nullptr;
  Edge* edge[4] = {};          // the square's GEO edges
  Vertex* corner[4] = {};      // its GEO corners
  Edge* new_edge[4] = {};      // filled by red_tear_box_edge
  Vertex* new_corner[4] = {};  // filled by red_tear_box_corner
  std::set<Face*> side_b;
};
RedTornBox red_torn_box();
// Tears edge i of the square with red_tear_ge, B's faces moving (start
// face the copy, r1 the thin region while it is there, else the free
// region; r2 the free region); the operator's result, its removal flag in
// *rkill.
int red_tear_box_edge(RedTornBox& b, int i, int* rkill);
// Tears corner i with red_tear_gv, the uses on B's faces moving (on the
// other faces when side_a is set).
int red_tear_box_corner(RedTornBox& b, int i, bool side_a = false);

}  // namespace kt
