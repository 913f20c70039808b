#pragma once
// Helpers shared by the remeshing sources.
#include <vector>

#include "Red/red.h"

namespace gbl_remesh {

// The first loop of a face (null without one) and the number of loops.
Loop* first_loop(Face* f);
int num_loops(Face* f);
// The vertices and edges of the face's first loop in loop order.
std::vector<Vertex*> loop_vertices(Face* f);
std::vector<Edge*> loop_edges(Face* f);
// Distance between the edge's end vertices.
double end_distance(Edge* e);
double vertex_distance(Vertex* a, Vertex* b);
// The edge's other end.
Vertex* other_end(Edge* e, Vertex* v);
// Whether the edge has v as an end.
bool has_end(Edge* e, Vertex* v);
// The first entry of e in the list, or -1.
int list_index(Edge* const* edges, int n, Edge* e);
// The SRG faces of the crack on its first side (or on none).
std::vector<Face*> crack_faces(OdcObject crack);
// The number of front elements of a crack for the pass (small: the value
// a count below 2 becomes).
int front_elements(OdcObject crack, int n_front, int small);
// The GEO edge or face above an SRG edge or face (null when it lies in
// something else).
Edge* geo_edge_of(Edge* e_srg);
Face* geo_face_of(Face* f_srg);
bool is_template_edge(Edge* e_geo);
bool is_retained_face(Face* f_geo);

// Saves the current level model and restores it on scope exit.
class LevelGuard {
 public:
  explicit LevelGuard(M_sub_type level);
  ~LevelGuard();
  LevelGuard(const LevelGuard&) = delete;
  LevelGuard& operator=(const LevelGuard&) = delete;
};

}  // namespace gbl_remesh
