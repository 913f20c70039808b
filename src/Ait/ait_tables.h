#pragma once
// Internals of the table build shared by the build, the counts and the
// face node numbering.
#include "Ait/Ait.h"
#include "Sas/sas_hierarchy.h"

// Selects the mesh model as the current model for the lifetime of the
// guard and restores the previously current model afterwards.
class AitMeshModelGuard {
 public:
  AitMeshModelGuard();
  ~AitMeshModelGuard();
  AitMeshModelGuard(const AitMeshModelGuard&) = delete;
  AitMeshModelGuard& operator=(const AitMeshModelGuard&) = delete;
};

// Calls fn on every entity of the current model of that kind, in the
// kernel's walk order (FIRST, then NEXT until the walk ends or comes back
// to the first).
template <typename T, typename Fn>
void ait_walk(Desc_type kind, Fn&& fn) {
  void* first = red_g_b(FIRST, kind);
  for (void* x = first; x != nullptr;) {
    fn(static_cast<T*>(x));
    x = red_g_b(NEXT, kind);
    if (x == first) break;
  }
}

// Parents at the geometry level of mesh entities.
sasTopEntity ait_vertex_parent(Vertex* v);
sasTopEntity ait_edge_parent(Edge* e);
sasTopEntity ait_face_parent(Face* f);

// Node numbers stored on mesh vertices and edges, element numbers and
// element types on mesh faces.
int ait_get_vertex_node(Vertex* v);
void ait_set_vertex_node(Vertex* v, int n);
int ait_get_edge_node(Edge* e);
void ait_set_edge_node(Edge* e, int n);
int ait_get_face_type(Face* f);
