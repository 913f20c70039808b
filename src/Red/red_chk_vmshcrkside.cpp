// Which copy of a crack vertex a mesh operator attaches to: the side of
// the crack surface a point lies on, by the node normals of the crack
// faces around its mesh copy. In a file of its own: the modeller links its
// form (by the averaged vertex normal) in its place.
#include <vector>

#include "Red/red_chk.h"

namespace {

// The mesh-level copy of a vertex of any level model.
Vertex* mesh_vertex(Vertex* v) {
  int level = red_vertex_level(v);
  if (level < 1 || level > 5) return nullptr;
  for (; v != nullptr && level < 5; ++level) v = static_cast<Vertex*>(red_level_child(VERTEX, v));
  return v;
}

}  // namespace

int red_chk_vmshcrkside(GeoPoint* pt, Vertex** v) {
  Vertex *main_copy, *other;
  if (red_vertex_crack_side(*v) == RED_SOTHER) {
    main_copy = red_vertex_crack_mate(*v);
    other = *v;
  } else if (Vertex* first = red_vertex_branch_first(*v)) {
    main_copy = first;
    other = *v;
  } else {
    main_copy = *v;
    other = red_vertex_crack_mate(*v);
  }
  Vertex* mv = mesh_vertex(*v);
  if (mv == nullptr) return 1;
  GeoPoint pos, rel;
  red_vertex_xyz(mv, &pos);
  GeoDiffVec(pt, &pos, &rel);
  int n = 0;
  red_g_nfv(mv, &n);
  std::vector<Face*> faces(static_cast<size_t>(n));
  if (n > 0) red_g_fvlist(mv, faces.data(), n);
  Face* last = nullptr;
  for (Face* F : faces) {
    if (!red_face_is_crack(F)) continue;
    last = F;
    int nv = 0;
    red_g_nvf(F, &nv);
    std::vector<Vertex*> verts(static_cast<size_t>(nv));
    if (nv > 0) red_g_vflist(F, verts.data(), nv);
    GeoPoint sum{0, 0, 0};
    for (Vertex* x : verts) {
      float nn[3];
      if (!red_node_normal(x, F, nn)) continue;
      sum.x += nn[0];
      sum.y += nn[1];
      sum.z += nn[2];
    }
    float test = GeoDotProd(&sum, &rel);
    if (test >= 0.1f) {
      *v = other;
      return 1;
    }
    if (test <= -0.1f) {
      *v = main_copy;
      return 1;
    }
  }
  if (last == nullptr) return 1;
  float nn[3];
  if (!red_node_normal(mv, last, nn)) return 0;
  GeoPoint own{nn[0], nn[1], nn[2]};
  *v = GeoDotProd(&own, &rel) >= 0.0f ? other : main_copy;
  return 1;
}
