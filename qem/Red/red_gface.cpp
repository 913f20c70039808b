// The modeller's exterior and interior face builders on the geometry
// level.
#include <vector>

#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_editops.h"
#include "Red/red_genadd.h"
#include "Red/red_levelface.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_mem.h"
#include "qem/Red/red_qem.h"

namespace {

// Turns ordered boundary points into a face, either exterior or interior, and has geometry made
// for the parts that are new. Both builders map the points to corners on the surface, find a
// region, run the topology call and end in finish. A Red_levelface carries the state between these
// steps: one entry per corner for points, edges, vertices and their flags, plus the region and
// whatever was closed off from it. finish reads those flags and the new face, so it can run only
// after the topology call has succeeded.
template <class T>
intptr_t word(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

// A null attribute block sends nothing and gives 0, which finish takes to mean that there is no
// descriptor.
intptr_t send(Desc_type kind, int message, Attr_ptr a, intptr_t a2 = 0, intptr_t a3 = 0,
              intptr_t a4 = 0) {
  return a != nullptr ? red_sas_msg(kind, 0, message, a, a2, a3, a4) : 0;
}

// A face's corners on its surface, with the tolerance; the construction
// point and (when normal is not null) the normal there.
bool corners_of(double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts,
                std::vector<Map_pnt>* c, GeoPoint* cp, GeoPoint* normal) {
  // Sized from n_verts beforehand because red_lvf_corners gets only the bare array; the tolerance
  // is set after that call so that it holds whatever the call stored.
  c->assign(static_cast<size_t>(vts->n_verts), Map_pnt{});
  if (red_lvf_corners(type, vts, pts, c->data(), cp, normal) != 1) return false;
  for (Map_pnt& m : *c) m.c_tol = static_cast<float>(tol);
  return true;
}

// The arrays share one index: e[i] runs from corner i to the next corner and v[i] sits at corner
// i. A flag of 0 stands for a part that is new.
void fresh(Red_levelface& lv, const std::vector<Map_pnt>& c) {
  const size_t n = c.size();
  lv.c = c;
  lv.e.assign(n, nullptr);
  lv.fe.assign(n, 0);
  lv.v.assign(n, nullptr);
  lv.fv.assign(n, 0);
}

// The blocks of the new face, of the edges and vertices made for it, and
// of a region it closed off, with the boxes of the regions.
void finish(Red_levelface& lv, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, Edge** edges) {
  const int n = static_cast<int>(lv.c.size());
  Face* f = lv.f;
  // The type and points go to the block before MAKE_GEO_FACE, and the descriptor is fetched only
  // after it, since the new edges take their curves from that descriptor.
  send(FACE, SET_F_GEOTYPE, f->a_ptr, type, word(pts), word(vts));
  send(FACE, MAKE_GEO_FACE, f->a_ptr);
  auto* fdesc = reinterpret_cast<Fgeomdesc_attr*>(send(FACE, GET_F_GEOMDESC, f->a_ptr));
  for (int i = 0; i < n; ++i) {
    // The last edge wraps round: with four corners, edge 3 runs from corner 3 to corner 0.
    const int j = (i + 1) % n;
    Edge* e = lv.e[static_cast<size_t>(i)];
    if (edges != nullptr) edges[i] = e;
    // An edge flagged as found is passed over, so an edge shared with an earlier face keeps the
    // curve it has.
    if (!lv.fe[static_cast<size_t>(i)] && e != nullptr) {
      if (fdesc != nullptr && fdesc->geo_func != nullptr && fdesc->geo_func->edgedesc_func) {
        Map_pnt ends[2] = {lv.c[static_cast<size_t>(i)], lv.c[static_cast<size_t>(j)]};
        Geo_type etype = FREE_GEOT;
        Intrp_pts ip{0, 0, nullptr};
        fdesc->geo_func->edgedesc_func(fdesc, ends, &etype, &ip);
        red_sas_edge(SET_E_GEOTYPE, e->a_ptr, etype, word(&ip));
        if (ip.points != nullptr) utl_free(ip.points);
      }
      send(EDGE, MAKE_GEO_EDGE, e->a_ptr);
    }
    Vertex* v = lv.v[static_cast<size_t>(i)];
    if (!lv.fv[static_cast<size_t>(i)] && v != nullptr) send(VERTEX, MAKE_GEO_VERTEX, v->a_ptr);
  }
  // Without a new region the face closed nothing off, and the boxes stay as they are.
  if (lv.newr == nullptr) return;
  send(REGION, MAKE_GEO_REGION, lv.newr->a_ptr);
  red_chglkshells(lv.r, lv.newr, lv.constsh, lv.news);
  float box_old[6] = {0, 0, 0, 0, 0, 0};
  float box_new[6] = {0, 0, 0, 0, 0, 0};
  red_chk_bndbox(lv.r, box_old);
  red_chk_bndbox(lv.newr, box_new);
  send(REGION, SET_REGION_BOX, lv.r->a_ptr, word(box_old));
  send(REGION, SET_REGION_BOX, lv.newr->a_ptr, word(box_new));
}

}  // namespace

int red_a_gextf(double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, Face** f, Edge** edges,
                int) {
  *f = nullptr;
  std::vector<Map_pnt> corners;
  GeoPoint cp{0, 0, 0};
  if (vts == nullptr || vts->n_verts < 3) return 0;
  if (!corners_of(tol, type, vts, pts, &corners, &cp, nullptr)) return 0;
  if (red_i_emptydb()) red_a_mr();
  red_setmodel(GEO_MODEL);
  Red_levelface lv;
  float cpt[3] = {cp.x, cp.y, cp.z};
  red_chk_region(cpt, &lv.r);
  fresh(lv, corners);
  Shell* s = nullptr;
  if (!red_chk_genextf(static_cast<int>(corners.size()), lv.c.data(), lv.e.data(), lv.fe.data(),
                       lv.v.data(), lv.fv.data(), nullptr, &s))
    return 0;
  // The check was handed lv.c by pointer, so the mapped corners are put back before the build,
  // while the edges, vertices and flags it was given go on as they are.
  lv.c = corners;
  if (red_a_genextf(static_cast<int>(corners.size()), lv.c.data(), lv.r, lv.e.data(),
                    lv.fe.data(), lv.v.data(), lv.fv.data(), &lv.f, &lv.newr, &lv.constsh,
                    &lv.news) != 1 ||
      lv.f == nullptr)
    return 0;
  finish(lv, type, vts, pts, edges);
  *f = lv.f;
  return 1;
}

int red_a_gintf(double tol, Geo_type type, Tplgy_pts* vts, Intrp_pts* pts, Region* r, Face** f,
                Edge** edges) {
  *f = nullptr;
  std::vector<Map_pnt> corners;
  GeoPoint cp{0, 0, 0}, normal{0, 0, 0};
  // An interior face needs a region to divide, so an empty database is refused here instead of
  // being given a model.
  if (vts == nullptr || vts->n_verts < 3 || red_i_emptydb()) return 0;
  if (!corners_of(tol, type, vts, pts, &corners, &cp, &normal)) return 0;
  red_setmodel(GEO_MODEL);
  Red_levelface lv;
  lv.r = r;
  // The caller's region wins; only a null one is looked up from the construction point.
  if (lv.r == nullptr) {
    float cpt[3] = {cp.x, cp.y, cp.z};
    red_chk_region(cpt, &lv.r);
  }
  if (lv.r == nullptr) return 0;
  fresh(lv, corners);
  float nrm[3] = {normal.x, normal.y, normal.z};
  const int n = static_cast<int>(corners.size());
  std::vector<Edge*> e_list(static_cast<size_t>(n), nullptr);
  std::vector<Vertex*> v_list(static_cast<size_t>(n), nullptr);
  if (red_a_genf(n, lv.c.data(), lv.r, nrm, lv.e.data(), lv.fe.data(), lv.v.data(), lv.fv.data(),
                 &lv.f, &lv.newr, &lv.constsh, &lv.news, 0, e_list.data(), v_list.data()) != 1 ||
      lv.f == nullptr)
    return 0;
  finish(lv, type, vts, pts, edges);
  *f = lv.f;
  return 1;
}
