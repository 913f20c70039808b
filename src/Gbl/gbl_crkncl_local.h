#pragma once
// Shared pieces of the crack-front subregion code.
#include <vector>

#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_remesh_local.h"
#include "Red/red.h"
#include "Utl/lst.h"

namespace gbl_crkncl {

// Saves the current level, selects GEO and restores the saved level when
// it goes.
class GeoLevel : public gbl_remesh::LevelGuard {
 public:
  GeoLevel() : gbl_remesh::LevelGuard(GEO_MODEL) {}
};

// The pointer entries of a crack's front list.
template <class T>
std::vector<T*> list_ptrs(lstHandle l) {
  std::vector<T*> out;
  if (l == nullptr) return out;
  for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr e = nullptr;
    lstRETRIEVE(l, p, &e);
    out.push_back(e != nullptr ? *static_cast<T**>(e) : nullptr);
  }
  return out;
}

std::vector<Face*> faces_around_edge(Edge* e);
std::vector<Face*> faces_at_vertex(Vertex* v);
std::vector<Edge*> edges_of_face(Face* f);
// The first face about e on crack side 1; null when none.
Face* side1_face(Edge* e);
// The region on the body side of a face (the use's region that is not a
// crack region), with the shell of that use; null when none.
Region* body_region(Face* f, Shell** shell);
void vertex_xyz(Vertex* v, float out[3]);
float dist3(const float a[3], const float b[3]);
// A point for the mapped-point records: position set, no face, no vertex.
Map_pnt map_point(const float p[3], float c_tol);
// The geometry vertex within t of p; null when none.
Vertex* vertex_near(const float p[3], float t);
// The unit direction at p (on the side-1 crack face of front edge fe) from
// crack side 1 toward side 2. 1 / 0 when it cannot be told.
int toward_side2(Edge* fe, const float p[3], GeoPoint* out);

}  // namespace gbl_crkncl
