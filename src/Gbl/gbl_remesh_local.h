#pragma once
// Helpers shared by the remeshing sources.
#include <string>
#include <vector>

#include "Odcp/odc.h"
#include "Red/red.h"

namespace gbl_remesh {

// A caller that queued answers for an entry (the loops' tests) gets them
// in turn, the last one repeating, and the call is recorded with args.
bool queued_answer(const std::string& name, const std::string& args, int* answer);

// The faces and edges of the current model in model order, and the edges
// at a vertex.
std::vector<Face*> model_faces();
std::vector<Edge*> model_edges();
std::vector<Edge*> edges_at(Vertex* v);
// Gives each listed SRG edge its graded crack-end subdivision.
void grade_crack_end_edges(const std::vector<Edge*>& edges);
// The first loop of a face (null without one) and the number of loops.
Loop* first_loop(Face* f);
int num_loops(Face* f);
// The vertices and edges of the face's first loop in loop order.
std::vector<Vertex*> loop_vertices(Face* f);
std::vector<Edge*> loop_edges(Face* f);
// The distinct SRG edges of the faces' first loops in order of first
// appearance.
std::vector<Edge*> faces_edges(const std::vector<Face*>& faces);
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
