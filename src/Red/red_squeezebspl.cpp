// Merging two four-sided B-spline faces across their common edge into the
// net of one new surface; the net's interior points are moved onto the two
// old surfaces (the modeller keeps them where the builder put them).
#include "Red/red_editops.h"
#include "Red/red_gensurf.h"
#include "Red/red_ops.h"
#include "Red/red_planface.h"
#include "Red/red_splface.h"
#include "Red/red_variant.h"

namespace {

Fgeomdesc_attr* desc_of(Attr_ptr f_att) {
  return reinterpret_cast<Fgeomdesc_attr*>(red_sas_face(GET_F_GEOMDESC, f_att, nullptr));
}

bool is_spline(Attr_ptr f_att) { return red_sas_face(GET_F_GEOTYPE, f_att, nullptr) == BSPL_FACE; }

// The cast to Spl_qua assumes B-spline data, so is_spline has to be checked on the face first, as
// red_squeezebspl does. A face with no descriptor or no data counts as not free-ended.
bool free_end(Attr_ptr f_att) {
  Fgeomdesc_attr* d = desc_of(f_att);
  return d != nullptr && d->data != nullptr &&
         static_cast<Spl_qua*>(d->data)->bound_cond == FREE_END_NET;
}

int refuse(Red_sqzbspl_refusal why) {
  red_squeezebspl_refused(why);
  return 0;
}

int first_loop_verts(Face* f) {
  Loop* l = nullptr;
  red_g_lf(f, FIRST, &l);
  int n = 0;
  if (l != nullptr) red_g_nvl(l, &n);
  return n;
}

// The edges of the three edge-uses after e's in the first loop-use of f's
// first face-use, into out[0 .. 2]; false when e has no use there.
bool three_after(Face* f, Edge* e, Edge** out) {
  Loopuse* lu = f->ffu_ptr != nullptr ? f->ffu_ptr->fulu_ptr : nullptr;
  if (lu == nullptr) return false;
  Edgeuse* first = nullptr;
  red_g_eulu(lu, FIRST, &first);
  for (Edgeuse* eu = first; eu != nullptr;) {
    if (eu->eue_ptr == e) {
      // The three steps stay clear of e itself only in a loop of at least four edge-uses, so the
      // caller checks the vertex counts before coming here.
      Edgeuse* x = eu;
      for (int i = 0; i < 3; ++i) {
        x = x->fwd.lueu_cw;
        out[i] = x->eue_ptr;
      }
      return true;
    }
    red_g_eulu(lu, NEXT, &eu);
    if (eu == first) break;
  }
  return false;
}

}  // namespace

int red_squeezebspl(Attr_ptr f0_att, Attr_ptr f1_att, Edge* e, Vertex** v_first, Tplgy_pts* vts,
                    Intrp_pts* pts) {
  // Both outputs are cleared before the first test, so after a refusal the caller finds null
  // pointers and not stale ones.
  vts->points = nullptr;
  pts->points = nullptr;
  if (!is_spline(f0_att) || !is_spline(f1_att)) return refuse(RED_SQZB_NOT_BSPLINES);
  if (!free_end(f0_att) || !free_end(f1_att)) return refuse(RED_SQZB_NOT_FREE_END);
  Face* f0 = red_att_face(f0_att);
  Face* f1 = red_att_face(f1_att);
  Face *fa = nullptr, *fb = nullptr;
  if (red_i_manife(e, &fa, &fb) == 0) return refuse(RED_SQZB_NOT_MANIFOLD);
  if (!((fa == f0 && fb == f1) || (fa == f1 && fb == f0))) return refuse(RED_SQZB_WRONG_FACE);
  Edge* other = nullptr;
  if (red_i_surfface(f0, &other) == 0 || red_i_surfface(f1, &other) == 0)
    return refuse(RED_SQZB_NOT_SURFACE);
  if (first_loop_verts(f0) != 4 || first_loop_verts(f1) != 4) return refuse(RED_SQZB_NOT_FOUR);

  Edge* edges[6];
  if (!three_after(f0, e, edges) || !three_after(f1, e, edges + 3)) return 0;
  Vertex *ea, *eb, *a, *b;
  red_g_ve(e, &ea, &eb);
  red_g_ve(edges[0], &a, &b);
  // The walk begins at the end of e that edges[0] touches.
  Vertex* start = (a == ea || a == eb) ? a : (b == ea || b == eb) ? b : nullptr;
  if (start == nullptr) return 0;
  Vertex* verts[6];
  Vertex* cur = start;
  // Each edge must continue from the vertex where the last one ended. This also proves that the
  // three edges of f1 take over at the far end of e; if they do not, the result is 0.
  for (int i = 0; i < 6; ++i) {
    red_g_ve(edges[i], &a, &b);
    if (a == cur)
      cur = b;
    else if (b == cur)
      cur = a;
    else
      return 0;
    verts[i] = cur;
  }
  // verts[i] is the far end of edges[i], so the edge leaving it is edges[i + 1]. The shift makes
  // rotated[i] run from verts[i] to verts[i + 1], with rotated[5] wrapping to edges[0].
  Edge* rotated[6];
  for (int i = 0; i < 6; ++i) rotated[i] = edges[(i + 1) % 6];

  int found_v[6] = {1, 1, 1, 1, 1, 1}, found_e[6] = {1, 1, 1, 1, 1, 1};
  // verts[2] and verts[5] are the two ends of e, which lie inside a side of the merged outline, so
  // the corners are the other four.
  int corners[4] = {0, 1, 3, 4};
  int made = red_gen_bsplintrface(6, verts, rotated, found_v, found_e, corners, nullptr, 4, 8, vts,
                                  pts);
  if (made == 0) return refuse(RED_SQZB_NO_SURFACE);
  *v_first = verts[0];
  if (!red_squeezebspl_onto_surfaces()) return made;

  Fgeomdesc_attr* d0 = desc_of(f0_att);
  Fgeomdesc_attr* d1 = desc_of(f1_att);
  auto* net = reinterpret_cast<GeoPoint*>(pts->points);
  // Rows hold n + 1 points and the border is left alone: with n = 4 and m = 3, only indices 6 to 8
  // and 11 to 13 move.
  for (int j = 1; j < pts->m; ++j)
    for (int i = 1; i < pts->n; ++i) {
      GeoPoint& p = net[j * (pts->n + 1) + i];
      Map_pnt mp{};
      mp.c_tol = 1.0e-6f;
      mp.x = p.x;
      mp.y = p.y;
      mp.z = p.z;
      // The second surface is tried only when the first gives 0; if both do, the point stays where
      // it was.
      if (d0->geo_func->proxmty_func(d0, &mp) != 0 || d1->geo_func->proxmty_func(d1, &mp) != 0)
        p = {mp.x, mp.y, mp.z};
    }
  return made;
}
