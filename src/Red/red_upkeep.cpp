// Parameter coordinates of vertex-uses and the upkeep of edge geometry
// after a surface or a curve changed.
#include <algorithm>
#include <limits>
#include <vector>

#include "Gbl/gbl_state.h"
#include "Red/red_edge.h"
#include "Red/red_editops.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Utl/utl_mem.h"

namespace {
intptr_t no_edge_accessor(int, Attr_ptr, intptr_t, intptr_t) { return 0; }
intptr_t no_level_accessor(Desc_type, int, int, Attr_ptr, intptr_t) { return 0; }
intptr_t no_sas_msg(Desc_type, int, int, Attr_ptr, intptr_t, intptr_t, intptr_t) { return 0; }
float no_len(Edge*) { return 0.0f; }
// Writes a usable count although it answers 0, because red_SubdivGeoEdge passes n on without
// testing the result.
int no_minsubdv(Edge*, int* n) {
  *n = 1;
  return 0;
}
int no_reverse(Edge*) { return 0; }

void set_uv(Vertexuse* vu, float u, float v) {
  float uv[2] = {u, v};
  red_vu_set_uv(vu, uv);
}

// The face of the face-use a vertex-use lies on; null for none.
Face* face_of_use(Vertexuse* vu) {
  if (vu->upptr == LOOPUSE) return vu->up.vulu_ptr->lufu_ptr->fuf_ptr;
  // An edge-use has a face only through a loop-use; with another parent the union must not be read
  // as one.
  if (vu->upptr == EDGEUSE && vu->up.vueu_ptr->upptr == LOOPUSE)
    return vu->up.vueu_ptr->up.eulu_ptr->lufu_ptr->fuf_ptr;
  return nullptr;
}

}  // namespace

Red_sas_edge_accessor red_sas_edge = no_edge_accessor;
Red_sas_level_accessor red_sas_level = no_level_accessor;
Red_sas_msg_fn red_sas_msg = no_sas_msg;
float (*red_edge_len)(Edge*) = no_len;
int (*red_edge_minsubdv)(Edge*, int*) = no_minsubdv;
int (*red_edge_reverse)(Edge*) = no_reverse;

void* red_child_of(Desc_type kind, void* entity, int level) {
  // Indexed by level with GEO_MODEL as 1, so entry 0 is a filler. MSH_MODEL has no entry because
  // nothing lies below it, and the range test keeps it out.
  static const int links[] = {0, GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  if (entity == nullptr || level < GEO_MODEL || level > SDV_MODEL) return nullptr;
  Attr_ptr a = kind == FACE || kind == EDGE || kind == VERTEX || kind == REGION
                   ? red_attr_of(kind, entity)
                   : nullptr;
  if (a == nullptr) return nullptr;
  return reinterpret_cast<void*>(red_sas_level(kind, level, links[level], a, 0));
}

// ---------------------------------------------------------------------------
// Edge parameters

void red_edge_parbox(Edge* e, float par[2]) {
  par[0] = 0.0f;
  par[1] = 1.0f;
  if (const Spl_crv* c = red_att_curve(e->a_ptr)) spl_domain(&c->bound_cond, c->u, &c->n, &par[0], &par[1]);
}

void red_edge_pt_at_par(Edge* e, float* par, GeoPoint* pt) {
  if (const Spl_crv* c = red_att_curve(e->a_ptr)) {
    spl_evl_crv(&c->bound_cond, par, c->u, c->coords, &c->n, pt);
    return;
  }
  // Without a curve the point is interpolated between the end vertices and par is not clamped:
  // from x = 0 to x = 8, par 0.25 gives x = 2 and par 1.5 gives x = 12.
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  GeoPoint pa, pb;
  red_vertex_xyz(a, &pa);
  red_vertex_xyz(b, &pb);
  *pt = {pa.x + *par * (pb.x - pa.x), pa.y + *par * (pb.y - pa.y), pa.z + *par * (pb.z - pa.z)};
}

int red_edge_clst_par(Edge* e, const GeoPoint* pt, float* par) {
  if (const Spl_crv* c = red_att_curve(e->a_ptr)) {
    GeoPoint clst, tang;
    GeoPointPar t;
    if (spl_clst_pt_crv(c, pt, &clst, &t, &tang) == 0) return 0;
    *par = t;
    return 1;
  }
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  GeoPoint pa, pb, d, w;
  red_vertex_xyz(a, &pa);
  red_vertex_xyz(b, &pb);
  GeoDiffVec(&pb, &pa, &d);
  GeoDiffVec(pt, &pa, &w);
  float dd = GeoDotProd(&d, &d);
  // An edge of no length has no direction to project on. Otherwise, with ends (0,0,0) and (4,0,0)
  // and pt (1,3,0), the dot products are 4 and 16, giving 0.25; a point before the first vertex is
  // clamped to 0.
  if (dd <= 0.0f) return 0;
  *par = std::clamp(GeoDotProd(&w, &d) / dd, 0.0f, 1.0f);
  return 1;
}

// ---------------------------------------------------------------------------
// Vertex-use parameters

void red_GetUVCoords_VonF(Vertex* vt, Face* face, Map_pnt* map_line) {
  GeoPoint p;
  red_vertex_xyz(vt, &p);
  map_line->x = p.x;
  map_line->y = p.y;
  map_line->z = p.z;
  Vertexuse* first = nullptr;
  red_g_vuv(vt, FIRST, &first);
  // The first use found on the face decides. A vertex on a seam can have several uses there with
  // different u, and the caller gets whichever comes first in the ring.
  for (Vertexuse* vu = first; vu != nullptr;) {
    if (face_of_use(vu) == face) {
      red_vu_uv(vu, &map_line->u, &map_line->v);
      return;
    }
    red_g_vuv(vt, NEXT, &vu);
    if (vu == first) break;
  }
}

void red_reset_uvcoords(Face* face, Fgeomdesc_attr* fdesc, float* tol) {
  float box[4];
  red_face_box(face, box);
  const float u_min = box[0], u_max = box[1];
  Faceuse* fu = face->ffu_ptr;
  if (fu == nullptr) return;
  Loopuse* first_lu = nullptr;
  red_g_lufu(fu, FIRST, &first_lu);
  for (Loopuse* lu = first_lu; lu != nullptr;) {
    int k = 0;
    red_g_neulu(lu, &k);
    Edgeuse* first = nullptr;
    red_g_eulu(lu, FIRST, &first);
    for (Edgeuse* eu = first; eu != nullptr;) {
      Vertexuse* vu = eu->euvu_ptr;
      // The previous edge-use of the loop ends where eu starts, so its mate starts there: vus is
      // the same corner seen from the other side of the face.
      Vertexuse* vus = eu->bck.lueu_ccw->eueu_mate_ptr->euvu_ptr;
      float u, v;
      red_vu_uv(vu, &u, &v);
      float nu, nv = v;
      // The comparison is exact, so it catches just those corners whose stored u equals a bound of
      // the box. With u from 0 to 1, a corner at 0 moves to 1 and one at 1 to 0, v unchanged. The
      // swap reads the stored value, so a second call on the same box swaps it back.
      if (k >= 4 && u == u_min) {
        nu = u_max;
      } else if (k >= 4 && u == u_max) {
        nu = u_min;
      } else {
        GeoPoint p;
        red_vertex_xyz(vu->vuv_ptr, &p);
        Map_pnt mp{};
        mp.face = face;
        mp.c_tol = *tol;
        mp.x = p.x;
        mp.y = p.y;
        mp.z = p.z;
        // A nonzero answer means mp.u and mp.v were found. Otherwise the corner is placed at u_min
        // with v = 1, and the caller is not told.
        if (fdesc->geo_func->proxmty_func(fdesc, &mp) != 0) {
          nu = mp.u;
          nv = mp.v;
        } else {
          nu = u_min;
          nv = 1.0f;
        }
      }
      set_uv(vu, nu, nv);
      red_vu_share_uv(vus, vu);
      red_g_eulu(lu, NEXT, &eu);
      if (eu == first) break;
    }
    red_g_lufu(fu, NEXT, &lu);
    if (lu == first_lu) break;
  }
}

void red_reset_hier_uvcoords(Face* face) {
  red_setmodel(GEO_MODEL);
  Fgeomdesc_attr* fdesc = red_face_geomdesc(face);
  if (fdesc == nullptr || fdesc->geo_func == nullptr) return;
  int ne = 0;
  red_g_nef(face, &ne);
  std::vector<Edge*> edges(static_cast<size_t>(ne));
  if (ne > 0) red_g_eflist(face, edges.data(), ne);
  float shortest = std::numeric_limits<float>::max();
  for (Edge* e : edges) shortest = std::min(shortest, red_edge_len(e));
  // The tolerance is one percent of the shortest edge, so 2.5 gives 0.025. Without edges, shortest
  // is still the largest float, hence the separate 0.
  float tol = ne > 0 ? 0.01f * shortest : 0.0f;
  Face* f = face;
  red_reset_uvcoords(f, fdesc, &tol);
  // Each child is projected with the geometry face's descriptor and tolerance, its own level being
  // made current first. The first missing child ends the descent.
  for (int level = GEO_MODEL; level < MSH_MODEL; ++level) {
    f = static_cast<Face*>(red_child_of(FACE, f, level));
    if (f == nullptr) break;
    red_setmodel(static_cast<M_sub_type>(level + 1));
    red_reset_uvcoords(f, fdesc, &tol);
  }
  red_setmodel(GEO_MODEL);
}

// ---------------------------------------------------------------------------
// Edge curves

int red_reparm_spl(Edge* e, int npts) {
  float box[2];
  red_edge_parbox(e, box);
  const float p0 = box[0], p1 = box[1];
  auto sample = [&](int i, GeoPoint* pt) {
    float par = i == 0 ? 0.0f : p0 + static_cast<float>(i) * p1 / 999.0f;
    red_edge_pt_at_par(e, &par, pt);
  };
  float length = 0.0f;
  GeoPoint prev, cur;
  sample(0, &prev);
  // First pass: the polyline through 1000 samples gives the total length, from which the second
  // pass derives its spacing.
  for (int i = 1; i < 1000; ++i) {
    sample(i, &cur);
    length += GeoDist(&prev, &cur);
    prev = cur;
  }
  // The count is not monotonic: 9 gives 45 points, 10 gives 30, 49 gives 147 and 50 gives 100.
  const int m = npts <= 9 ? 5 * npts : npts <= 49 ? 3 * npts : 100;
  // The slot beyond m holds the end point when the walk has already taken m points.
  auto* pts = static_cast<GeoPoint*>(utl_malloc(sizeof(GeoPoint) * (m + 1)));
  const float d = length / static_cast<float>(m - 1);
  sample(0, &pts[0]);
  prev = pts[0];
  int taken = 1;
  float s = 0.0f, threshold = d;
  for (int i = 1; i < 1000 && taken < m; ++i) {
    sample(i, &cur);
    s += GeoDist(&prev, &cur);
    prev = cur;
    // Takes the first sample at or past each multiple of d. With length 9 and m = 10, d is 1 and
    // samples are taken as s passes 1, 2, 3 and so on, so the spacing is only as even as the
    // samples are fine.
    if (s >= threshold) {
      pts[taken++] = cur;
      threshold += d;
    }
  }
  float end = p1;
  red_edge_pt_at_par(e, &end, &pts[taken < m ? taken : m]);
  // Only the points taken and the end point go to the curve.
  Intrp_pts ip{std::min(taken, m - 1), 0, &pts[0].x};
  // Sent once sampling is finished, since the samples are read from the very curve this message
  // replaces.
  red_sas_edge(SET_E_GEOTYPE, e->a_ptr, BSPL_EDGE, reinterpret_cast<intptr_t>(&ip));
  utl_free(pts);
  return 1;
}

int red_SubdivGeoEdge(Edge* edge) {
  redPushModel();
  red_setmodel(SRG_MODEL);
  auto* sdm = static_cast<Edge*>(red_child_of(EDGE, edge, GEO_MODEL));
  auto* e = static_cast<Edge*>(red_child_of(EDGE, sdm, SDM_MODEL));
  if (e != nullptr) {
    Edge* mate = red_edge_crack_mate(e);
    // The subdivision is run on one representative edge. Side 1 of a crack, or an edge without a
    // mate, falls through to the branch test; an edge in neither case is used itself.
    if (mate != nullptr && red_edge_crack_side(e) != 1) {
      e = mate;
    } else if (Edge* first = red_edge_branch_first(e)) {
      e = first;
    }
    int n = 1;
    red_edge_minsubdv(e, &n);
    int setting = red_kalvcurr(GET_NUM_SEGS, 0, 0);
    // The setting is an upper limit: a minimum of 12 under a setting of 8 gives 8, while a minimum
    // of 3 stays 3.
    if (n >= setting) n = setting;
    float ratio = 1.0f;
    red_sdv_ve(e, n, &ratio, 1);
  }
  redPopModel();
  return 1;
}

int red_rev_edge_geom(Edge* edge) {
  if (red_sas_edge(GET_E_GEOTYPE, edge->a_ptr, 0, 0) != BSPL_EDGE) return 1;
  const Spl_crv* crv = red_att_curve(edge->a_ptr);
  // The direction test reads coords[2] and coords[3], so shorter curves are left alone.
  if (crv == nullptr || crv->n < 3) return 1;
  float t2, t3, o = 0.0f;
  if (red_edge_clst_par(edge, &crv->coords[2], &t2) && red_edge_clst_par(edge, &crv->coords[3], &t3))
    o = t2 - t3;
  Vertex *a, *b;
  red_g_ve(edge, &a, &b);
  // Sent before the face and direction are examined, so both vertices get the message even if the
  // curve then stays.
  red_sas_level(VERTEX, GEO_MODEL, CLR_SPLIT_GV, a->a_ptr, 0);
  red_sas_level(VERTEX, GEO_MODEL, CLR_SPLIT_GV, b->a_ptr, 0);
  Face* f = nullptr;
  Loop* l = nullptr;
  red_g_fe(edge, a, LAST, &f, &l);
  Fgeomdesc_attr* fdesc = f != nullptr ? red_face_geomdesc(f) : nullptr;
  if (fdesc == nullptr || fdesc->geo_func == nullptr) return 1;
  Map_pnt mp[2] = {};
  red_GetUVCoords_VonF(a, f, &mp[0]);
  red_GetUVCoords_VonF(b, f, &mp[1]);
  Geo_type type = FREE_GEOT;
  Intrp_pts rec{0, 0, nullptr};
  fdesc->geo_func->edgedesc_func(fdesc, mp, &type, &rec);
  float w = 0.0f;
  if (rec.points != nullptr) {
    const auto* p = reinterpret_cast<const GeoPoint*>(rec.points);
    float s0, s1;
    // Both differences are measured on the present curve: o from two of its own points, w from the
    // first two points of the curve derived from the surface between a and b. With o = 0.4 - 0.6
    // and w = 1.0 - 0.9 the product is negative, so the two run opposite ways. A failed search
    // leaves 0 and thereby keeps the curve.
    if (red_edge_clst_par(edge, &p[0], &s0) && red_edge_clst_par(edge, &p[1], &s1)) w = s0 - s1;
  }
  if (o * w < 0.0f && edge->eeu_ptr->orientation == SAME) {
    red_sas_edge(SET_E_GEOTYPE, edge->a_ptr, type, reinterpret_cast<intptr_t>(&rec));
    Edge* chain[5] = {edge, nullptr, nullptr, nullptr, nullptr};
    // A null parent yields a null child, so a gap at one level leaves the deeper entries null.
    for (int level = GEO_MODEL; level < MSH_MODEL; ++level)
      chain[level] = static_cast<Edge*>(red_child_of(EDGE, chain[level - 1], level));
    // Entries 1 and 2 are the SDM and SRG edges; the curve is not copied to SDV or MSH.
    for (int k = 1; k <= 2; ++k)
      if (chain[k] != nullptr)
        red_sas_edge(CPY_E_GEOTYPE, chain[k]->a_ptr, reinterpret_cast<intptr_t>(edge->a_ptr), 0);
    if (edge->eeu_ptr->orientation != SAME)
      for (Edge* x : chain)
        if (x != nullptr) x->eeu_ptr = x->eeu_ptr->eueu_mate_ptr;
  }
  // The points came from edgedesc_func and are released here, after SET_E_GEOTYPE has had them.
  if (rec.points != nullptr) utl_free(rec.points);
  return 1;
}
