#pragma once
// Boundary faces of a volume mesh, shared by the deck readers of kalvern
// and the mesh conversion of qem: the faces of each element kind, the
// faces met once (less the quadrilaterals that triangles of neighbouring
// elements cover), their distinct edges and the distinct nodes of those.
//
// Node numbers are whatever the caller uses (deck slots or mesh numbers);
// the matching follows the rules of the node-set hash of trn_hash.h.
#include <functional>
#include <vector>

// One face (3 or 4 nodes) or one shell element.
struct Conn2d {
  int num_nodes;  // 3 or 4; 0 for a face dropped
  int nodes[4];   // the first -1 for a face matched away
  int retain;     // boundary faces: 1 for a face kept whole, 0 for half of a covered quadrilateral
};

// One edge, smaller node first.
struct Conn1d {
  int nodes[2];
};

// A node table slot.
struct Coords {
  int used;
  double coord[3];
};

// The faces of a volume element of `count` nodes in the kinds' table order
// (4 tetrahedron, 5 pyramid, 6 wedge, 8 brick, 10 quadratic tetrahedron by
// its corners), each with its right-hand normal out of the element;
// appended to faces. Other counts give no face. Returns the faces added.
int trn_element_faces(int count, const int* nodes, std::vector<Conn2d>* faces);

// The faces met once, in list order and node order. When both triangles
// and quadrilaterals occur, a boundary quadrilateral one of whose diagonal
// halves matches a boundary triangle is removed with that triangle, and
// its other half (when no triangle matched it) added in the
// quadrilateral's orientation, smallest node first. Faces
// consumed get -1 as their first node in `faces`.
std::vector<Conn2d> BuildUniqueFaces(std::vector<Conn2d>* faces);

// The edges of the faces in face order (node j to j+1, the last closing),
// smaller node first.
std::vector<Conn1d> BuildFullEdges(const std::vector<Conn2d>& faces);
// The distinct edges at their first occurrence. With every_match an edge
// enters once however often it was met; without, each occurrence removes
// only its next match (an edge met three times enters twice).
std::vector<Conn1d> BuildUniqueEdges(const std::vector<Conn1d>& edges, bool every_match);

// The faces of all elements in element order (trn_element_faces of each);
// elem(i, &nodes) gives element i's node count and nodes.
std::vector<Conn2d> BuildFullFaces(int num_elems, const std::function<int(int, const int**)>& elem);
// The end nodes of the edges in edge order; negative ones are left out
// after "Invalid node id %d\n" through say (when given).
std::vector<int> BuildFullNodes(const std::vector<Conn1d>& edges, int (*say)(const char*, ...));
// The nodes at their first occurrence; numbers below `lowest` are left out.
std::vector<int> BuildUniqueNodes(const std::vector<int>& nodes, int lowest);
