/*
 * Builds a box torn along an interior square and drives the edge and corner tears on it.
 * red_torn_box comes first: it tears the square's face and records the copy, the thin region and
 * the faces of side B in a RedTornBox. The edge and corner functions then read that record, follow
 * the down links from GEO to gather one use list per level, and hand the five lists to the tear
 * operator, which fills in the new edge or corner.
 */
#include "support/red_o3t_fixtures.h"

#include <gtest/gtest.h>

#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Red/red_tear.h"
#include "Sas/sas_msg.h"
#include "support/red_fixtures.h"
#include "support/red_if_fixtures.h"

namespace kt {

namespace {

Faceuse* fu_of(Edgeuse* eu) { return eu->up.eulu_ptr->lufu_ptr; }

template <class T>
T* down(Desc_type kind, T* x, int k) {
  // Entry j leads from level j to level j + 1, so k may be at most 4; k = 2 reads the first two
  // entries and ends on SRG. A missing link ends the walk with null.
  static const int msg[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  for (int j = 0; j < k && x != nullptr; ++j)
    x = reinterpret_cast<T*>(red_lv(kind, GEO_MODEL + j, msg[j], x->a_ptr));
  return x;
}

// Follows one child per face, the one the down link names, so a face split further on level k is
// represented by that child alone.
std::set<Face*> faces_at(const std::set<Face*>& geo, int k) {
  std::set<Face*> out;
  for (Face* f : geo) out.insert(red_face_at(f, k));
  return out;
}

}  // namespace

Face* red_face_at(Face* geo, int k) { return down(FACE, geo, k); }
Edge* red_edge_at(Edge* geo, int k) { return down(EDGE, geo, k); }
Vertex* red_vertex_at(Vertex* geo, int k) { return down(VERTEX, geo, k); }
Region* red_region_at(Region* geo, int k) { return down(REGION, geo, k); }

std::vector<Edgeuse*> red_moving_edgeuses(Edge* e, Face* f_st, Region* r1,
                                          const std::set<Face*>& moving) {
  Faceuse* fu = f_st->ffu_ptr;
  // The radial walk must start on the r1 side of f_st, since its two face uses see different
  // neighbours around e.
  if (fu->fus_ptr->sr_ptr != r1) fu = fu->fufu_mate_ptr;
  Edgeuse* found = nullptr;
  for (Loopuse* lu : red_ring_list(fu->fulu_ptr, &Loopuse::fulu_next)) {
    // A loop made of a lone vertex has no edge uses to walk.
    if (lu->downptr != EDGEUSE) continue;
    for (Edgeuse* x = lu->dwn.lueu_ptr; found == nullptr;) {
      if (x->eue_ptr == e) found = x;
      x = x->fwd.lueu_cw;
      if (x == lu->dwn.lueu_ptr) break;
    }
  }
  std::vector<Edgeuse*> out;
  if (found == nullptr) return out;
  int n = 0;
  red_g_nradial_eue(e, &n);
  // Going to the mate crosses a face, and going to the radial partner crosses the region to the
  // next face. With three faces around e and n = 3, the walk meets the two others first and f_st
  // last, on the use mated to the starting one.
  Edgeuse* x = found->eueu_radial_ptr;
  for (int i = 0; i < n; ++i) {
    if (moving.count(fu_of(x)->fuf_ptr) != 0) out.push_back(x);
    x = x->eueu_mate_ptr->eueu_radial_ptr;
  }
  return out;
}

// The two kind tests must come before fu_of, which reads the edge use's parent as a loop use; uses
// on wire edges and lone vertices are thereby left out.
std::vector<Vertexuse*> red_moving_vertexuses(Vertex* v, const std::set<Face*>& moving) {
  std::vector<Vertexuse*> out;
  for (Vertexuse* u : red_ring_list(v->vvu_ptr, &Vertexuse::vu_next))
    if (u->upptr == EDGEUSE && u->up.vueu_ptr->upptr == LOOPUSE &&
        moving.count(fu_of(u->up.vueu_ptr)->fuf_ptr) != 0)
      out.push_back(u);
  return out;
}

RedTornBox red_torn_box() {
  RedTornBox b;
  RedSplitBox box = red_split_box();
  if (!box.ok) return b;
  Face* f = nullptr;
  if (red_add_interface(0, red_square_at_x(0.5f), &f) != 1 || f == nullptr) {
    ADD_FAILURE() << "red_torn_box: the interior square was refused";
    return b;
  }
  b.face = f;
  red_setmodel(GEO_MODEL);
  b.free_region = curr_model->mr_ptr;
  // The square's edges and corners, in loop order.
  Loopuse* lu = f->ffu_ptr->fulu_ptr;
  Edgeuse* x = lu->dwn.lueu_ptr;
  for (int i = 0; i < 4; ++i) {
    b.edge[i] = x->eue_ptr;
    b.corner[i] = x->euvu_ptr->vuv_ptr;
    x = x->fwd.lueu_cw;
  }
  Loop* nl = nullptr;
  Shell* ns = nullptr;
  if (red_tear_gf(f, &b.copy, &nl, &ns, &b.thin) != 1) {
    ADD_FAILURE() << "red_torn_box: red_tear_gf refused the interior square";
    return b;
  }
  // Side B: the region the copy's INSIDE use faces.
  Faceuse* cu = b.copy->ffu_ptr;
  if (cu->orientation != INSIDE) cu = cu->fufu_mate_ptr;
  Region* rb = cu->fus_ptr->sr_ptr;
  // The copy enters side B because one of its uses faces rb; the original face is excluded
  // explicitly, as it stays with A.
  for (Face* g : red_level_faces(0)) {
    Region *r1 = nullptr, *r2 = nullptr;
    red_g_rf(g, &r1, &r2);
    if (g != b.face && (r1 == rb || r2 == rb)) b.side_b.insert(g);
  }
  b.ok = true;
  return b;
}

int red_tear_box_edge(RedTornBox& b, int i, int* rkill) {
  red_setmodel(GEO_MODEL);
  // The free region, A and B make three regions, so a fourth means the thin one still exists.
  const bool thin_alive = red_level_regions(0).size() > 3;
  std::vector<Edgeuse*> lists[5];
  Region* r1 = thin_alive ? b.thin : b.free_region;
  for (int k = 0; k < 5; ++k) {
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
    lists[k] = red_moving_edgeuses(red_edge_at(b.edge[i], k), red_face_at(b.copy, k),
                                   red_region_at(r1, k), faces_at(b.side_b, k));
  }
  red_setmodel(GEO_MODEL);
  // The operator takes a single count for all five lists, so each level has to supply as many
  // moving uses as GEO does.
  const int n = static_cast<int>(lists[0].size());
  return red_tear_ge(b.edge[i], b.copy, r1, b.free_region, n, lists[0].data(), lists[1].data(),
                     lists[2].data(), lists[3].data(), lists[4].data(), &b.new_edge[i], rkill);
}

int red_tear_box_corner(RedTornBox& b, int i, bool side_a) {
  std::set<Face*> moving = b.side_b;
  // Side A is the complement of side_b among the GEO faces, which puts the original square in it.
  if (side_a) {
    moving.clear();
    for (Face* f : red_level_faces(0))
      if (b.side_b.count(f) == 0) moving.insert(f);
  }
  std::vector<Vertexuse*> lists[5];
  for (int k = 0; k < 5; ++k)
    lists[k] = red_moving_vertexuses(red_vertex_at(b.corner[i], k), faces_at(moving, k));
  const int n = static_cast<int>(lists[0].size());
  return red_tear_gv(b.corner[i], n, lists[0].data(), lists[1].data(), lists[2].data(),
                     lists[3].data(), lists[4].data(), &b.new_corner[i]);
}

}  // namespace kt
