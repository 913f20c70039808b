#pragma once
// Five-level additions for the tests of deleting vertices and wire edges,
// joining edges and merging faces.
#include <vector>

#include "Geo/geo.h"
#include "Red/red.h"

namespace kt {

// An isolated vertex at p inside the face f (a GEO face when from_level is
// 0) and its instances on the levels below: on each level from from_level
// down to MSH a vertex loop in the face named by the down links, with the
// level block, linked down and up (kind VERTEX below from_level; the first
// one to `parent`, the face one level above f, with kind FACE when
// from_level > 0). v[k] is the vertex of level index k (null above
// from_level). Leaves MSH selected.
struct O4bVertex {
  bool ok = false;
  Vertex* v[5] = {};
};
O4bVertex o4b_vertex_in_face(Face* f, GeoPoint p, int from_level = 0, Face* parent = nullptr);

// Makes the vertices of a and b crack mates on every level where both
// exist: a on the main side, b on the other, category 1.
void o4b_make_mates(const O4bVertex& a, const O4bVertex& b);

// Makes the vertices of each level a branch ring, in the order given, the
// first being the ring's first member.
void o4b_make_ring(const std::vector<O4bVertex>& members);

// The instances of a GEO edge on the five levels, GEO first (null where
// a down link is missing).
std::vector<Edge*> o4b_edge_chain(Edge* e);

}  // namespace kt
