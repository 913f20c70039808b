// New geometry vertices, edges and faces from computed points.
#include "Gbl/gbl_newgeom.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CrkObj/CrvFit.h"
#include "CrkObj/crk_crack.h"
#include "Err/err.h"
#include "Red/red.h"
#include "Red/red_addedge.h"
#include "Red/red_addvert.h"
#include "Red/red_intf.h"
#include "Red/red_split.h"
#include "Red/red_gensurf.h"
#include "Red/red_squeeze.h"
#include "Red/red_wire.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// Places vertices, edges and faces in the geometry model by classifying computed points first and
// then handing the result to the red operators. A point near a vertex reuses it, one near an edge
// splits that edge, and one on a face gets a new vertex there; edge creation builds on this, while
// face creation chains existing edges into a loop. The searches change the current model
// themselves, so GEO_MODEL is selected explicitly around the edge and face operators. A step that
// fails returns 0 and does not take back splits or vertices made before it.
void show(const char* text) {
  if (uikglobal.gbl_message) uikglobal.gbl_message(UIK_MSG_INFO, text);
}

float dist(const Map_pnt& a, const Map_pnt& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

// Moves the point exactly onto the vertex, so that an edge built from it ends at the vertex and
// not merely within tolerance of it. The point's face and tolerances stay as they were.
void take_vertex(Map_pnt* p, Vertex* v) {
  GeoPoint at;
  red_vertex_xyz(v, &at);
  p->x = at.x;
  p->y = at.y;
  p->z = at.z;
  p->vt = v;
}

}  // namespace

void gbl_geo_edge_length(Edge* e, float* length) {
  *length = 0.0f;
  // The length comes from the function attached to the edge's geometry description. When the
  // description or its length function is absent the result stays 0, so callers must cope with a
  // zero length.
  auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
  if (d && d->geo_func && d->geo_func->len_func) *length = d->geo_func->len_func(e->a_ptr);
}

int gbl_spt_ge(EdgPnt* edge_pt) {
  Edge* e = edge_pt->edge;
  if (!e) return 0;
  float len = 0.0f;
  gbl_geo_edge_length(e, &len);
  // A length of 50 gives 0.05, so a split 0.03 from an end is refused. With length 0 the tolerance
  // is 0 and the strict comparison below refuses nothing.
  const float tol = 0.001f * len;
  GeoPoint p = {edge_pt->x, edge_pt->y, edge_pt->z};
  // One use of the edge and its mate each name one end vertex, so the two together cover both
  // ends. A missing use is skipped.
  for (Edgeuse* eu : {e->eeu_ptr, e->eeu_ptr ? e->eeu_ptr->eueu_mate_ptr : nullptr}) {
    if (!eu || !eu->euvu_ptr) continue;
    GeoPoint v;
    red_vertex_xyz(eu->euvu_ptr->vuv_ptr, &v);
    if (GeoDist(&p, &v) < tol) {
      err_assert_error(ERR_INFORMATION, "SPLIT_PT_CLS_V", nullptr, ERR_NO_PARAM);
      return 0;
    }
  }
  // The crack that owns a front edge is looked up while the edge is still whole. It is told to
  // refill its front lists only after the split has succeeded.
  const bool front = sas_GetDCedge(e) == eFrntBdry;
  OdcObject crk = 0;
  const bool owned = front && sas_GetCrkGeoEdge(e, &crk) && crk;
  // The split works on a copy, so the caller's point keeps its own e_type.
  EdgPnt at = *edge_pt;
  at.e_type = GEO_MODEL;
  Edge* new_e = nullptr;
  Vertex* new_v = nullptr;
  if (red_spt_ge(&at, &new_e, &new_v) != 1) return 0;
  if (owned) OdcSendMsg(crk, "fillFrontLists");
  return 1;
}

int gbl_add_vertex(Map_pnt* point, float* tol, int chk_flag, Vertex** new_vt) {
  Vertex* v = nullptr;
  Edge* e = nullptr;
  Face* f = point->face;
  Region* r = nullptr;
  red_setmodel(GEO_MODEL);
  // With chk_flag 3 there is no search, so point->face must be set by the caller. Otherwise
  // gbl_chk_point names the kind of hit and fills the matching one of v, e, f and r for the cases
  // below.
  int kind = chk_flag == 3 ? GBL_ON_FACE : gbl_chk_point(GEO, tol, point, &v, &e, &f, &r);
  switch (kind) {
    case 0:
      utl_echo("gbl_add_vertex: vertex not created\n");
      return 0;
    case GBL_ON_FACE:
      if (!red_a_gv(FACE, GEO, point, &v, f) || !v) {
        show("Vertex could not be added to face.");
        return 0;
      }
      break;
    case GBL_ON_REGION:
      if (!red_a_gv(REGION, GEO, point, &v, r) || !v) {
        show("Vertex could not be added to region.");
        return 0;
      }
      break;
    case GBL_ON_EDGE: {
      show("Splitting edge to add vertex. ");
      GeoPoint p = {point->x, point->y, point->z};
      EdgPnt ep{};
      // The point is first brought onto the edge found, and the split is made at that foot point
      // rather than at the raw position.
      if (!gbl_i_clstpt_edge(GEO, tol, e, &p, &ep, 0)) return 0;
      if (!gbl_spt_ge(&ep)) return 0;
      VtxPnt vp{};
      GeoPoint q = {ep.x, ep.y, ep.z};
      // gbl_spt_ge reports only success, so the new vertex is found again by a search around the
      // split point.
      if (!gbl_clstpt_vertex(GEO, tol, &q, &vp, 0)) return 0;
      v = vp.vertex;
      break;
    }
    case GBL_ON_VERTEX:
      show("Vertex already exists. ");
      break;
    default:
      return 0;
  }
  red_setmodel(GEO_MODEL);
  // New, split and reused vertices all end here, so on success the point always carries the
  // vertex's stored position.
  take_vertex(point, v);
  *new_vt = v;
  return 1;
}

int gbl_add_gvf(Map_pnt* point) {
  Face* f = point->face;
  if (!f) return 0;
  // The shortest edge of the face bounds the snapping tolerance.
  float shortest = 0.0f;
  bool any = false;
  if (f->ffu_ptr && f->ffu_ptr->fulu_ptr) {
    Loopuse* lu0 = f->ffu_ptr->fulu_ptr;
    for (Loopuse* lu = lu0; lu;) {
      // Only loops made of edges have lengths to compare; a loop of another kind is passed over.
      if (lu->downptr == EDGEUSE) {
        Edgeuse* eu0 = lu->dwn.lueu_ptr;
        for (Edgeuse* eu = eu0; eu;) {
          float len = 0.0f;
          gbl_geo_edge_length(eu->eue_ptr, &len);
          // The flag separates "nothing measured yet" from a real length of 0, which shortest
          // alone could not do.
          if (!any || len < shortest) shortest = len;
          any = true;
          eu = eu->fwd.lueu_cw;
          // Both the edge uses and the loops form rings, so each walk ends on coming back to its
          // start.
          if (eu == eu0) break;
        }
      }
      lu = lu->fulu_next;
      if (lu == lu0) break;
    }
  }
  float center[3], half = 0.0f;
  gbl_chk_modelsize(center, &half);
  float l = shortest;
  // With a half size of 100 the limit is 0.01: a shortest edge of 2 gives 0.02, while one of 0.005
  // is already small and stays 0.005.
  if (l > 0.0001f * half) l *= 0.01f;
  // A positive c_tol wins only when it is the tighter one: against 0.02, a c_tol of 0.01 is used
  // and one of 0.5 is not.
  float tol = point->c_tol > 0.0f && point->c_tol < l ? point->c_tol : l;
  Vertex* v = nullptr;
  return gbl_add_vertex(point, &tol, 3, &v);
}

int GblAddNewEdge(MapLine* coords, Edge** edge) {
  for (Map_pnt* p : {&coords->pt0, &coords->pt1}) {
    // An end that already names a vertex is used as it stands, without any search.
    if (p->vt) continue;
    float tol = p->c_tol;
    GeoPoint at = {p->x, p->y, p->z};
    VtxPnt vp{};
    EdgPnt ep{};
    // The vertex search comes first so that an edge is not split beside a vertex that could serve.
    // The edge is split only when no vertex is within c_tol.
    if (!gbl_clstpt_vertex(GEO, &tol, &at, &vp, 0) && gbl_clstpt_edge(GEO, &tol, &at, &ep, 0))
      gbl_spt_ge(&ep);
    // This second search picks up either the vertex that was there before or the one the split has
    // just made. An end that finds neither goes on to red_a_ge without a vertex.
    if (gbl_clstpt_vertex(GEO, &tol, &at, &vp, 0)) take_vertex(p, vp.vertex);
  }
  red_setmodel(GEO_MODEL);
  Edge* e = nullptr;
  Face* nf = nullptr;
  if (red_a_ge(coords, &e, &nf) != 1 || !e) return 0;
  *edge = e;
  return 1;
}

int GetVertexType(int status, int level, float* tol, Map_pnt* point, Vertex** vt, Face** f) {
  switch (status) {
    case 0:
    // A point inside a region needs no vertex beforehand; edge_end passes the 0 on to the edge
    // operator as a free end.
    case GBL_ON_REGION:
      return 0;
    case GBL_ON_FACE:
      show("Point near existing face, but no vertex exists.");
      show("Automatically adding a vertex to the face.");
      if (red_a_gv(FACE, level, point, vt, *f) && *vt) return 1;
      show("Failed adding vertex to face.");
      return -1;
    case GBL_ON_EDGE: {
      show("Point near existing edge, but no vertex exists.");
      show("Automatically adding a vertex to the edge.");
      GeoPoint at = {point->x, point->y, point->z};
      EdgPnt ep{};
      if (!gbl_clstpt_edge(GEO, tol, &at, &ep, 0)) {
        show("Failed adding vertex to edge.");
        return -1;
      }
      Edge* ne = nullptr;
      Vertex* nv = nullptr;
      // gbl_clstpt_edge left the level in e_type, and the split is given the geometry model
      // instead.
      ep.e_type = GEO_MODEL;
      if (red_spt_ge(&ep, &ne, &nv) != 1) {
        show("Failed adding vertex to edge.");
        return -1;
      }
      // The vertex is taken by searching at the split point, in the same way as in gbl_add_vertex.
      VtxPnt vp{};
      GeoPoint q = {ep.x, ep.y, ep.z};
      if (!gbl_clstpt_vertex(GEO, tol, &q, &vp, 0)) {
        show("Failed to find vertex near split point on edge.");
        return -1;
      }
      *vt = vp.vertex;
      return 1;
    }
    case GBL_ON_VERTEX: {
      GeoPoint at = {point->x, point->y, point->z};
      VtxPnt vp{};
      if (!gbl_clstpt_vertex(GEO, tol, &at, &vp, 0)) {
        show("Failed to find vertex near point.");
        return -1;
      }
      if (!vp.vertex) return 0;
      *vt = vp.vertex;
      return 1;
    }
    default:
      return -1;
  }
}

namespace {

// Resolves one end of a new edge: 1 a vertex (in *vt), 0 a free point,
// -1 failure (message echoed).
int edge_end(Map_pnt* pt, float* tol, Vertex** vt, const char* which) {
  // The search runs on a copy with face and vertex cleared. The caller's point is overwritten only
  // when a vertex is found, so pt->face is still there for the fallback below.
  Map_pnt work = *pt;
  work.c_tol = *tol;
  work.face = nullptr;
  work.f_type = GEO;
  work.vt = nullptr;
  Vertex* v = nullptr;
  Edge* e = nullptr;
  Face* f = nullptr;
  Region* r = nullptr;
  int status = gbl_chk_point(GEO, tol, &work, &v, &e, &f, &r);
  Vertex* got = v;
  int res = GetVertexType(status, GEO, tol, &work, &got, &f);
  if (res == 1) {
    // The swap to the mate comes before take_vertex, so that the position and the vertex stored in
    // the point belong together.
    if (sas_VtHasMate(got)) got = sas_GetMateVt(got);
    take_vertex(&work, got);
    *pt = work;
    *vt = got;
    return 1;
  }
  if (res == -1) {
    utl_echo("GblCreateNewEdge: %s point not found in any region.\n", which);
    return -1;
  }
  // The search found nothing to attach to, but the caller named a face, so the end becomes a new
  // vertex on that face. Only *vt reports it; the point itself is not changed.
  if (pt->face) {
    Vertex* nv = nullptr;
    Map_pnt at = *pt;
    if (!red_a_gv(FACE, GEO, &at, &nv, pt->face) || !nv) {
      show("Failed adding vertex to face.");
      return -1;
    }
    *vt = nv;
    return 1;
  }
  return 0;
}

}  // namespace

int GblCreateNewEdge(CreateEdgeDsc* dsc, float* tol, Edge** edge) {
  const int n = dsc->n_points;
  if (n < 2) return 0;
  Map_pnt* pts = dsc->pts;
  // Only the two ends are compared, so a path that returns to its start is refused as well.
  if (dist(pts[0], pts[n - 1]) < *tol) {
    show("End points too close together - no edge added");
    return 0;
  }
  Region* region = dsc->reg.region;
  // A region given by the caller is used without a check. Otherwise all points must fall in one
  // region, and the first point's region then stands for them all.
  if (!region) {
    std::vector<GeoPoint> xyz(n);
    for (int i = 0; i < n; ++i) xyz[i] = {pts[i].x, pts[i].y, pts[i].z};
    std::vector<Reg_pnt> rp(n);
    int n_reg = 0;
    if (!gbl_chk_PtsInSameReg(GEO, n, xyz.data(), tol, rp.data(), &n_reg, 0) || n_reg != 1) {
      show("Points in more than one region");
      utl_echo("Points fall in more than one region, edge not added.\n");
      return 0;
    }
    region = rp[0].reg;
  }
  // Seven or more points are smoothed by the best fitting polynomial of order 2 to 4; shorter
  // lists are used as given. The comparison is strict, so measures 0.4, 0.1 and 0.1 choose order
  // 3.
  if (n >= 7) {
    std::vector<GeoPoint> xyz(n), fit(n);
    for (int i = 0; i < n; ++i) xyz[i] = {pts[i].x, pts[i].y, pts[i].z};
    int best = 0;
    float best_measure = 1.0e30f;
    for (int order = 2; order <= 4; ++order) {
      GeoPoint coefs[5];
      if (!FitPolyToCoords(order, n, xyz.data(), coefs)) return 0;
      EvaluatePolyAll(n, order, coefs, fit.data());
      float measure = 0.0f;
      EvaluateCrvFit(n, xyz.data(), fit.data(), &measure);
      if (measure < best_measure) {
        best_measure = measure;
        best = order;
      }
    }
    GeoPoint coefs[5];
    // Only the winning order was remembered, and fit still holds the values of the last order
    // tried, so the fit is computed again. No order under the starting measure means failure.
    if (!best || !FitPolyToCoords(best, n, xyz.data(), coefs)) return 0;
    EvaluatePolyAll(n, best, coefs, fit.data());
    // The two ends keep their positions, because they are matched to vertices next. With 7 points,
    // only indices 1 to 5 move.
    for (int i = 1; i < n - 1; ++i) {
      pts[i].x = fit[i].x;
      pts[i].y = fit[i].y;
      pts[i].z = fit[i].z;
    }
  }
  Vertex* v0 = nullptr;
  Vertex* v1 = nullptr;
  int found[2];
  // The ends are resolved one after the other, so the second search already sees a vertex or split
  // made for the first. The results, 1 for a vertex and 0 for a free end, also go to red_a_nm_ge.
  found[0] = edge_end(&pts[0], tol, &v0, "First");
  if (found[0] < 0) return 0;
  found[1] = edge_end(&pts[n - 1], tol, &v1, "Last");
  if (found[1] < 0) return 0;
  red_setmodel(GEO_MODEL);
  Edge* e = nullptr;
  int ok = 0;
  // Two points on one face make an edge across that face; any other case runs through the region.
  // The faces are read after edge_end, which replaces a point that took a found vertex.
  if (n == 2 && pts[0].face && pts[0].face == pts[1].face) {
    MapLine line{pts[0], pts[1]};
    line.pt0.vt = v0;
    line.pt1.vt = v1;
    Face* nf = nullptr;
    ok = red_a_ge(&line, &e, &nf) == 1 && e;
  } else {
    ok = red_a_nm_ge(GEO_MODEL, region, found, n, pts, &v0, &v1, &e) == 1 && e;
  }
  red_setmodel(GEO_MODEL);
  if (!ok) {
    show("Failed creating new edge");
    utl_echo("False status returned from GblCreateNewEdge ! \n");
    return 0;
  }
  *edge = e;
  return 1;
}

namespace {

// End 0 is the vertex of the edge's first use and end 1 that of its mate. The answer is null when
// a use is missing, which GblCreateNewFace must then fail to match.
Vertex* edge_vertex(Edge* e, int end) {
  Edgeuse* eu = e->eeu_ptr;
  if (!eu) return nullptr;
  if (end == 1) eu = eu->eueu_mate_ptr;
  return eu && eu->euvu_ptr ? eu->euvu_ptr->vuv_ptr : nullptr;
}

int add_plane_face(int n, std::vector<Vertex*>& vl, std::vector<Edge*>& el, Region* r,
                   Face** face, int loc) {
  std::vector<GeoPoint> pts(n);
  for (int i = 0; i < n; ++i) red_vertex_xyz(vl[i], &pts[i]);
  // A side shorter than 0.001 pulls the tolerance to a hundredth of its length: 0.0005 gives
  // 0.000005, which the floor below raises to 0.00001.
  float tol = 0.001f;
  for (int i = 0; i + 1 < n; ++i) {
    float d = GeoDist(&pts[i], &pts[i + 1]);
    if (tol > d) tol = 0.01f * d;
  }
  if (tol < 0.00001f) tol = 0.00001f;
  // The operator owns nothing of these; it copies what it keeps.
  Tplgy_pts vts{n, &pts[0].x};
  // Both descriptors point into pts, so the vector must stay alive and unchanged until the
  // operator returns.
  Intrp_pts net{n - 1, 0, &pts[0].x};
  // Every edge and vertex is marked as found, because the loop consists of existing ones.
  std::vector<int> fe(n, 1), fv(n, 1);
  return red_a_gintf(tol, PLAN_FACE, &vts, &net, r, face, loc, fe.data(), el.data(), fv.data(),
                     vl.data()) == 1;
}

}  // namespace

namespace {

// The surface of a four-sided B-spline face over the loop (corners at the
// given loop positions).
int add_bspl_face(int n, std::vector<Vertex*>& vl, std::vector<Edge*>& el, const int corner_id[4],
                  Region* r, Face** face, int loc) {
  float tol = 0.001f;
  for (int i = 0; i + 1 < 4; ++i) {
    GeoPoint a, b;
    red_vertex_xyz(vl[corner_id[i]], &a);
    red_vertex_xyz(vl[corner_id[i + 1]], &b);
    const float d = 0.01f * GeoDist(&a, &b);
    if (tol > d) tol = 0.01f * d;
  }
  if (tol < 0.00001f) tol = 0.00001f;
  std::vector<int> fe(n, 1), fv(n, 1);
  std::vector<Intrp_pts> edpts(n, Intrp_pts{0, 0, nullptr});
  int ids[4] = {corner_id[0], corner_id[1], corner_id[2], corner_id[3]};
  // Both sets start empty and receive their buffers from the generator. The null pointers let the
  // release below work after a failed generation too.
  Tplgy_pts vts{0, nullptr};
  Intrp_pts pts{0, 0, nullptr};
  int ok = red_gen_bsplintrface(n, vl.data(), el.data(), fv.data(), fe.data(), ids, edpts.data(), 4,
                                6, &vts, &pts) == 1;
  if (ok)
    ok = red_a_gintf(tol, BSPL_FACE, &vts, &pts, r, face, loc, fe.data(), el.data(), fv.data(),
                     vl.data()) == 1;
  // The buffers belong to this function and are released whether or not the face was made.
  if (vts.points) utl_free(vts.points);
  if (pts.points) utl_free(pts.points);
  return ok;
}

// The surface of a three-sided Bezier face with the three corners.
int add_bzie_face(int n, std::vector<Vertex*>& vl, std::vector<Edge*>& el, Vertex* corners[3],
                  Region* r, Face** face, int loc) {
  float shortest = -1.0f;
  for (int i = 0; i < 3; ++i) {
    GeoPoint a, b;
    red_vertex_xyz(corners[i], &a);
    // The index wraps, so the side from the third corner back to the first counts too. Sides of 3,
    // 4 and 5 give a tolerance of 0.03.
    red_vertex_xyz(corners[(i + 1) % 3], &b);
    const float d = GeoDist(&a, &b);
    if (shortest < 0.0f || d < shortest) shortest = d;
  }
  float tol = 0.01f * shortest;
  if (tol < 0.00001f) tol = 0.00001f;
  std::vector<int> fe(n, 1), fv(n, 1);
  std::vector<Intrp_pts> edpts(n, Intrp_pts{0, 0, nullptr});
  Tplgy_pts vts{0, nullptr};
  Intrp_pts pts{0, 0, nullptr};
  int ok = red_gen_bzieintrface(vl.data(), n, el.data(), n, fv.data(), fe.data(), 3, corners,
                                edpts.data(), &vts, &pts) == 1;
  if (ok)
    ok = red_a_gintf(tol, BZIE_FACE, &vts, &pts, r, face, loc, fe.data(), el.data(), fv.data(),
                     vl.data()) == 1;
  if (vts.points) utl_free(vts.points);
  if (pts.points) utl_free(pts.points);
  return ok;
}

}  // namespace

int GblCreateNewFace(CreateFaceDsc* dsc, Face** face, int loc) {
  auto fail = [] {
    show("Failed creating new face");
    utl_echo("False status returned from GblCreateNewFace !\n");
    return 0;
  };
  if (dsc->face_type < 0 || dsc->face_type > 2) return 0;
  const int n = dsc->n_edges;
  if (n < 3) return fail();
  std::vector<Vertex*> vl(n);
  std::vector<Edge*> el(n);
  Vertex* cur = dsc->v_begin;
  for (int i = 0; i < n; ++i) {
    Edge* e = dsc->edges[i].edge;
    // Lower-level splits are squeezed out before the edge's ends are read, and the geometry model
    // is selected again after each squeeze.
    red_sqz_hge(e);
    red_setmodel(GEO_MODEL);
    Vertex* a = edge_vertex(e, 0);
    Vertex* b = edge_vertex(e, 1);
    // An edge may be stored in either direction, so it is turned to continue from cur. From A, the
    // edges A-B, C-B and C-A give the vertices A, B, C.
    if (a == cur) {
      vl[i] = a;
      cur = b;
    } else if (b == cur) {
      vl[i] = b;
      cur = a;
    } else {
      show("Vertex list not consistent");
      utl_echo(" Vertex list not consistent in GblCreateNewFace. \n");
      return fail();
    }
    el[i] = e;
  }
  // Start the loop at the first corner.
  if (dsc->n_corners > 0 && dsc->corners) {
    for (int i = 0; i < n; ++i)
      if (vl[i] == dsc->corners[0].vt) {
        // Both lists turn by the same amount, so edge i still starts at vertex i. With C as first
        // corner, A B C D becomes C D A B; a corner not on the loop leaves the order alone.
        std::rotate(vl.begin(), vl.begin() + i, vl.end());
        std::rotate(el.begin(), el.begin() + i, el.end());
        break;
      }
  }
  red_setmodel(GEO_MODEL);
  Face* f = nullptr;
  int ok = 0;
  if (dsc->face_type == 0) {
    ok = add_plane_face(n, vl, el, dsc->reg, &f, loc);
  } else if (dsc->face_type == 1) {
    // Four corners at their loop positions, in loop order.
    int ids[4], k = 0;
    // Walking the loop outside and the corners inside gives rising positions, whatever order the
    // corners were listed in. A corner that is not on the loop leaves k below 4 and the face is
    // refused.
    for (int i = 0; i < n && k < 4; ++i)
      for (int c = 0; c < dsc->n_corners; ++c)
        if (dsc->corners[c].vt == vl[i]) {
          ids[k++] = i;
          break;
        }
    ok = k == 4 && dsc->n_corners == 4 && add_bspl_face(n, vl, el, ids, dsc->reg, &f, loc);
  } else {
    // Unlike the B-spline case, the corners go on as vertices in the caller's order, not as loop
    // positions.
    Vertex* corners[3] = {};
    for (int c = 0; c < 3 && c < dsc->n_corners; ++c) corners[c] = dsc->corners[c].vt;
    ok = dsc->n_corners == 3 && add_bzie_face(n, vl, el, corners, dsc->reg, &f, loc);
  }
  if (!ok || !f) return fail();
  *face = f;
  return 1;
}

namespace {

int hook_create_edge(float* tol, Map_pnt* pt0, Map_pnt* pt1, Region* region, Edge** new_edge) {
  // GblCreateNewEdge may move its points onto vertices, so it gets copies and the crack's own
  // points stay unchanged.
  Map_pnt pts[2] = {*pt0, *pt1};
  CreateEdgeDsc dsc{{region, GEO}, 2, pts};
  return GblCreateNewEdge(&dsc, tol, new_edge);
}

int hook_edge_on_face(Map_pnt* pt0, Map_pnt* pt1, Edge** new_edge) {
  MapLine line{*pt0, *pt1};
  return GblAddNewEdge(&line, new_edge);
}

// On entry *n is the room in faces, on return the number stored.
int hook_faces_at_point(float* tol, float* point, Face** faces, int* n) {
  GeoPoint p = {point[0], point[1], point[2]};
  return gbl_clstpt_allgeofaces(tol, &p, faces, n);
}

}  // namespace

// Fills the table through which the crack objects reach these functions, so it has to run before
// one of them calls through it.
void gbl_install_crk_hooks() {
  crk_gbl_hooks.create_edge = hook_create_edge;
  crk_gbl_hooks.add_edge_on_face = hook_edge_on_face;
  crk_gbl_hooks.faces_at_point = hook_faces_at_point;
}
