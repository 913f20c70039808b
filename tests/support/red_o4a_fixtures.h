#pragma once
// Five-level models for the tests of adding vertices, face surfaces and
// wire edges: a crack pair of coincident triangles.
//
// Usage: after kt::geo_init(); kt::geo_clear() when done.
#include "support/red_meshbuild.h"

namespace kt {

// Two coincident triangles (0,0,0), (1,0,0), (0,1,0) on every level, the
// second with its loop reversed, each linked to its own twin one level up
// and down; on every level the first face is on the main crack side, the
// second on the other side, the two crack mates. face[s][k]: side s (0
// main, 1 other) at level k (GEO 0 .. MSH 4); vert[s][k][i]: corner i.
struct RedCrackPair {
  bool ok = false;
  Face* face[2][5] = {};
  Vertex* vert[2][5][3] = {};
  MbModel model;
};
RedCrackPair red_crack_pair();

// The vertex at the end of the down links from a GEO vertex to level k
// (0 .. 4); null when a link is missing.
Vertex* red_descendant(Vertex* v, int k);
// Whether v has a use in a loop of f.
bool red_vertex_on_face(Vertex* v, Face* f);

}  // namespace kt
