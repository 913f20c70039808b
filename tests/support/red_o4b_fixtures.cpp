/*
 * Adds isolated vertices through the levels and ties existing ones together as crack mates or
 * branch rings. The O4bVertex that o4b_vertex_in_face returns is what the mate and ring functions
 * take, and both work level by level, passing over null entries.
 */
#include "support/red_o4b_fixtures.h"

#include "Red/red_genadd.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "support/red_fixtures.h"

namespace kt {

O4bVertex o4b_vertex_in_face(Face* f, GeoPoint p, int from_level, Face* parent) {
  static const int set_down[] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};
  O4bVertex out;
  Face* face = f;
  for (int k = from_level; k < 5; ++k) {
    if (face == nullptr) return out;
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
    Map_pnt pt = red_plane_point_at(face, p);
    pt.face = face;
    pt.f_type = k;
    // A refusal returns with ok false, but the vertices already made stay in the model and in
    // out.v.
    if (red_add_vf(&pt, &out.v[k], face) != 1) return out;
    sas_vertex(MAKE_GEO_VERTEX + k, sas_w(out.v[k]->a_ptr), 0, 0, 0);
    // The topmost vertex has no vertex above it, so its up link names the face instead.
    if (k == from_level && k > 0) red_link_up(VERTEX, k, out.v[k]->a_ptr, FACE, parent);
    if (k > from_level) {
      red_lv(VERTEX, GEO_MODEL + k - 1, set_down[k - 1], out.v[k - 1]->a_ptr, sas_w(out.v[k]));
      red_link_up(VERTEX, k, out.v[k]->a_ptr, VERTEX, out.v[k - 1]);
    }
    if (k < 4) face = red_child(face, k);
  }
  out.ok = true;
  return out;
}

void o4b_make_mates(const O4bVertex& a, const O4bVertex& b) {
  for (int k = 0; k < 5; ++k) {
    if (a.v[k] == nullptr || b.v[k] == nullptr) continue;
    sas_SetMateVt(a.v[k], b.v[k]);
    sas_SetMateVt(b.v[k], a.v[k]);
    sas_SetDSvt(a.v[k], 1);
    sas_SetDSvt(b.v[k], 2);
    sas_SetDCvt(a.v[k], 1);
    sas_SetDCvt(b.v[k], 1);
  }
}

void o4b_make_ring(const std::vector<O4bVertex>& members) {
  const size_t n = members.size();
  for (int k = 0; k < 5; ++k)
    for (size_t i = 0; i < n; ++i) {
      Vertex* x = members[i].v[k];
      if (x == nullptr) continue;
      // The modulo closes the ring: of three members, the last points back to the first, and a
      // single member points to itself.
      sas_vertex(SET_BRANCH_MATE_PTR, sas_w(x->a_ptr), sas_w(members[(i + 1) % n].v[k]));
      sas_vertex(SET_BRANCH_MATE_FST, sas_w(x->a_ptr), sas_w(members[0].v[k]));
    }
}

std::vector<Edge*> o4b_edge_chain(Edge* e) {
  std::vector<Edge*> out{e};
  // A null is carried on, so the result has five entries even when the chain breaks early.
  for (int k = 0; k < 4; ++k) out.push_back(out.back() ? red_child(out.back(), k) : nullptr);
  return out;
}

}  // namespace kt
