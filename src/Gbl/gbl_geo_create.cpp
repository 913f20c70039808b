// Creating geometry edges and faces from points, vertices and edge loops,
// and the geometry bookkeeping after an edit.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CrkObj/CrvFit.h"
#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_nucleate.h"
#include "Gbl/gbl_messages.h"
#include "Gbl/gbl_newgeom.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_update.h"
#include "Red/red.h"
#include "Red/red_addedge.h"
#include "Red/red_addvert.h"
#include "Red/red_intf.h"
#include "Red/red_split.h"
#include "Red/red_squeeze.h"
#include "Red/red_wire.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// Does nothing while no message callback is set in uikglobal, so the geometry functions below also
// run without a message box.
void show(const char* text) {
  if (uikglobal.gbl_message) uikglobal.gbl_message(UIK_MSG_INFO, text);
}

// A TST_ message is read through the return value; the SET_ and CLR_ messages are sent for their
// effect alone.
int state(int msg) { return gbl_kalvcurr(msg, 0, 0); }

float dist(const Map_pnt& a, const Map_pnt& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

// Derives the flag afresh from the whole geometry and sets or clears it, so it may be called after
// an edit without knowing the earlier state.
void dangling_edges_flag() { state(gbl_chk_homogfaces(GEO) ? CLR_GEO_DNGEDGES : SET_GEO_DNGEDGES); }

}  // namespace

void gbl_geo_refresh_display() {
  if (gsw_tst_defsegopen())
    gsw_UpdateDisplayableObject(GEO);
  else
    gsw_BuildDisplayableObject(GEO);
}

// To be called once an edit of edges or faces is complete: the display and both dangling flags are
// worked out from the geometry as it stands at that moment.
void UpdateFaceDisplay() {
  gbl_geo_refresh_display();
  dangling_edges_flag();
  state(gbl_chk_homogregions(GEO) ? CLR_GEO_DNGFACES : SET_GEO_DNGFACES);
  // The shell flag is only ever dropped here, and only when the model check returns exactly 1; a
  // model that is not closed leaves it as it was.
  if (gbl_chk_closemodel() == 1 && state(TST_SHELL_TOPOLOGY) == 1) state(CLR_SHELL_TOPOLOGY);
}

// Adds the edge between the ends exactly as given, without looking for nearby vertices or edges as
// GblAddNewEdge does. It refreshes the dangling edge flag but not the dangling face flag.
int gbl_add_ge(MapLine* line) {
  red_setmodel(GEO_MODEL);
  Edge* e = nullptr;
  Face* nf = nullptr;
  if (red_a_ge(line, &e, &nf) != 1 || !e) return 0;
  gbl_geo_refresh_display();
  dangling_edges_flag();
  return 1;
}

// Ties each end that has no vertex to the geometry before adding the edge. A split made for an end
// stays even when the edge itself then fails. *edge is written only on success, and showing the
// new edge is left to the caller.
int GblAddNewEdge(MapLine* coords, Edge** edge) {
  for (Map_pnt* p : {&coords->pt0, &coords->pt1}) {
    if (p->vt) continue;
    float tol = p->c_tol;
    GeoPoint at = {p->x, p->y, p->z};
    VtxPnt vp{};
    EdgPnt ep{};
    // The vertex search comes first, so an edge is split only when no vertex lies within the
    // tolerance.
    if (!gbl_clstpt_vertex(GEO, &tol, &at, &vp, 0) && gbl_clstpt_edge(GEO, &tol, &at, &ep, 0))
      gbl_spt_ge(&ep);
    // The search is repeated because gbl_spt_ge does not hand back the vertex it made. When
    // nothing is found, the end goes on as a bare point with a null vt.
    if (gbl_clstpt_vertex(GEO, &tol, &at, &vp, 0)) gbl_geo_take_vertex(p, vp.vertex);
  }
  // red_a_ge takes no model argument, so the geometry has to be the current model when it is
  // called.
  red_setmodel(GEO_MODEL);
  Edge* e = nullptr;
  Face* nf = nullptr;
  if (red_a_ge(coords, &e, &nf) != 1 || !e) return 0;
  *edge = e;
  return 1;
}

// Turns a gbl_chk_point status into a vertex: 1 with *vt set, 0 for a free point, -1 when a vertex
// was needed but could not be made or found. The face case uses *f, so the caller must pass the
// face that the same check reported.
int GetVertexType(int status, int level, float* tol, Map_pnt* point, Vertex** vt, Face** f) {
  switch (status) {
    case 0:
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
      // Set after the search, because the search fills ep, and the split is given the model
      // constant.
      ep.e_type = GEO_MODEL;
      if (red_spt_ge(&ep, &ne, &nv) != 1) {
        show("Failed adding vertex to edge.");
        return -1;
      }
      VtxPnt vp{};
      // Looks at the split point on the edge, not at the asked point, which may lie up to the
      // tolerance away from it.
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
  // The check runs on a copy with face and vertex cleared, so the position alone decides. *pt is
  // replaced only when this yields a vertex; otherwise it keeps its face for the fallback at the
  // end.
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
    // Where the vertex has a mate, the new edge is attached to that mate instead of the vertex
    // that was found.
    if (sas_VtHasMate(got)) got = sas_GetMateVt(got);
    gbl_geo_take_vertex(&work, got);
    *pt = work;
    *vt = got;
    return 1;
  }
  if (res == -1) {
    utl_echo("GblCreateNewEdge: %s point not found in any region.\n", which);
    return -1;
  }
  // The position gave no vertex, but the caller placed the point on a face: a vertex is added
  // there and handed back through *vt only. A point without a face stays free and gives 0.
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

// Settles the region, smooths longer point lists, resolves both ends and then adds the edge. The
// points in dsc->pts are changed on the way: the fit moves inner points and the ends snap to
// vertices. Vertices made for the ends are not taken back when a later step fails.
int GblCreateNewEdge(CreateEdgeDsc* dsc, float* tol, Edge** edge) {
  const int n = dsc->n_points;
  if (n < 2) return 0;
  Map_pnt* pts = dsc->pts;
  // Only the straight distance between the first and last point counts, so a closed line is
  // refused however long it is.
  if (dist(pts[0], pts[n - 1]) < *tol) {
    show("End points too close together - no edge added");
    return 0;
  }
  Region* region = dsc->reg.region;
  // Without a given region the points must all fall into a single one, which is why the first
  // point's region can then stand for the whole line.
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
  // From 7 points on, the line is replaced by the best of three polynomial fits, of order 2, 3 and
  // 4. Shorter lines are used as given.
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
      // The strict comparison keeps the lower order on a tie: measures 0.2, 0.1 and 0.1 for orders
      // 2, 3 and 4 choose order 3.
      if (measure < best_measure) {
        best_measure = measure;
        best = order;
      }
    }
    GeoPoint coefs[5];
    // fit holds the points of the last order tried, so the best order is fitted once more. best is
    // still 0 when no measure fell below the start value, as with NaN, and then no edge is made.
    if (!best || !FitPolyToCoords(best, n, xyz.data(), coefs)) return 0;
    EvaluatePolyAll(n, best, coefs, fit.data());
    // The first and last point keep their exact coordinates: with n = 7 only points 1 to 5 move.
    for (int i = 1; i < n - 1; ++i) {
      pts[i].x = fit[i].x;
      pts[i].y = fit[i].y;
      pts[i].z = fit[i].z;
    }
  }
  Vertex* v0 = nullptr;
  Vertex* v1 = nullptr;
  // Each entry becomes 1 for an end with a vertex and 0 for a free end; red_a_nm_ge receives them
  // together with v0 and v1.
  int found[2];
  found[0] = edge_end(&pts[0], tol, &v0, "First");
  if (found[0] < 0) return 0;
  found[1] = edge_end(&pts[n - 1], tol, &v1, "Last");
  if (found[1] < 0) return 0;
  red_setmodel(GEO_MODEL);
  Edge* e = nullptr;
  int ok = 0;
  // Only two points on one and the same face make an edge on that face; the rest go through the
  // region. The faces are read after edge_end, which may have replaced a point by its work copy,
  // whose face was cleared before the check.
  if (n == 2 && pts[0].face && pts[0].face == pts[1].face) {
    MapLine line{pts[0], pts[1]};
    // The vertices are filled in here because the face fallback of edge_end returns them through
    // its vt argument and not in the point.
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

int gbl_create_ge(CreateEdgeDsc* dsc) {
  float center[3], half = 0.0f;
  gbl_chk_modelsize(center, &half);
  // The tolerance grows with the model: a half size of 50 gives 0.005, and ends closer than that
  // are refused.
  float tol = 0.0001f * half;
  Edge* e = nullptr;
  if (!GblCreateNewEdge(dsc, &tol, &e)) return 0;
  UpdateFaceDisplay();
  return 1;
}

// Classifies the points by region, trims the ends outside the model, lets the crack library
// intersect the rest with the geometry and adds the interior edges it counts. Bad input or a
// failed region check returns 0 silently; later failures reach the message at the end.
int gbl_create_gefr(CreateEdgeDsc* dsc) {
  const int n = dsc->n_points;
  if (n <= 0 || !dsc->pts) return 0;
  float center[3], half = 0.0f;
  gbl_chk_modelsize(center, &half);
  // Starting from twice the half size keeps the tolerance defined for a single point, where the
  // loop has no pair to measure.
  float min_dist = 2.0f * half;
  for (int i = 0; i + 1 < n; ++i) min_dist = std::min(min_dist, dist(dsc->pts[i], dsc->pts[i + 1]));
  // With a half size of 10, a closest spacing of 0.4 gives min(0.02, 0.05) = 0.02, and a spacing
  // of 2 gives 0.05. Coincident neighbours bring it down to 0.
  float tol = std::min(0.05f * min_dist, 0.005f * half);
  std::vector<GeoPoint> xyz(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) xyz[i] = {dsc->pts[i].x, dsc->pts[i].y, dsc->pts[i].z};
  std::vector<Reg_pnt> rp(static_cast<size_t>(n));
  int n_reg = 0;
  if (!gbl_chk_PtsInSameReg(GEO, n, xyz.data(), &tol, rp.data(), &n_reg, 1)) return 0;
  // Points outside the model at either end of a long line are dropped, at
  // most half of them from each end.
  int lo = 0, hi = n - 1;
  // An end point is dropped only while its inner neighbour is outside too, so the line still
  // starts outside and crosses the boundary. With six points and 0, 1 and 2 outside, lo stops at 2
  // and only two points go.
  if (n > 4) {
    Model* m = nullptr;
    red_getcurrmodel(&m);
    // The first region of the model's list is taken as the space outside the model.
    Region* fr = m ? m->mr_ptr : nullptr;
    auto outside = [&](int i) { return rp[i].reg == fr; };
    while (lo < n / 2 && outside(lo) && outside(lo + 1)) ++lo;
    while (hi - lo + 1 > n / 2 && hi > lo && outside(hi) && outside(hi - 1)) --hi;
  }
  std::vector<Reg_pnt> kept(rp.begin() + lo, rp.begin() + hi + 1);
  const int k = static_cast<int>(kept.size());
  int made = 0;
  if (k >= 2) {
    int regions = n_reg;
    if (crk_lib_IntersectFront(k == 2 ? 1 : 3, k, kept.data(), &regions, &tol, 1, &min_dist)) {
      int count = 0;
      // Counted first to size the edge array. The count is passed on by address and tested again
      // after the edges are added.
      crk_lib_NumInternEdge(k, kept.data(), &count);
      if (count > 0) {
        std::vector<Edge*> edges(static_cast<size_t>(count));
        Map_pnt first{}, last{};
        const int ok = crk_lib_AddInternEdge(k, kept.data(), &tol, &count, edges.data(), &first,
                                             &last);
        made = ok && count > 0 ? 1 : 0;
      }
    }
  }
  red_setmodel(GEO_MODEL);
  if (made) {
    UpdateFaceDisplay();
  } else {
    show("No edge added to region");
    utl_echo("No edge added to region.\n");
  }
  return made;
}

namespace {

// Heap blocks of the surface data, released on every exit.
struct SurfData {
  Tplgy_pts vts{0, nullptr};
  Intrp_pts pts{0, 0, nullptr};
  // The points must come from the utl allocator, since utl_free releases them here on early
  // returns as well.
  ~SurfData() {
    if (vts.points) utl_free(vts.points);
    if (pts.points) utl_free(pts.points);
  }
};

}  // namespace

// Common to the levels: lv supplies the operations and echo texts. The surface data is prepared
// first, then missing boundary edges are added, then the face. *face is written and lv->done
// called only on success; edges added before a failure stay.
int gbl_add_intf(const GblFaceLevel* lv, IntrFcBdyDsc* dsc, Face** face, int loc) {
  // Relies on the M_sub_type values following GEO_MODEL in the order of the level numbers.
  const M_sub_type model = static_cast<M_sub_type>(GEO_MODEL + lv->level);
  const int n = dsc->n_verts;
  if (n <= 0 || !dsc->found_vert || !dsc->found_edge || !dsc->e_list) return 0;
  std::vector<Intrp_pts> no_edpts;
  // A missing list is replaced by n empty entries during the preparation. The pointer goes back to
  // null right after it, so the caller's descriptor never keeps the address of this local vector.
  if (!dsc->edpts_list) {
    no_edpts.assign(static_cast<size_t>(n), Intrp_pts{0, 0, nullptr});
    dsc->edpts_list = no_edpts.data();
  }
  SurfData sd;
  float tol = 0.0f;
  int prep = 0;
  switch (dsc->geo_type) {
    case PLAN_FACE: prep = gbl_chk_planintrface(dsc, &tol, &sd.vts, &sd.pts); break;
    case BSPL_FACE: prep = gbl_chk_bsplintrface(dsc, &tol, &sd.vts, &sd.pts); break;
    case BZIE_FACE: prep = gbl_chk_bzieintrface(dsc, &tol, &sd.vts, &sd.pts); break;
    default: prep = 0; break;
  }
  if (!no_edpts.empty()) dsc->edpts_list = nullptr;
  // The preparation's own result is passed on, so callers have to compare with 1 and not just test
  // for nonzero.
  if (prep != 1) return prep;
  std::vector<Vertex*> verts(static_cast<size_t>(n), nullptr);
  for (int i = 0; i < n; ++i) {
    // Side i runs from vertex i to the next one and the last side closes the loop: with n = 4,
    // side 3 ends at vertex 0.
    const int next = (i + 1) % n;
    if (dsc->found_edge[i]) {
      lv->squeeze(dsc->e_list[i]);
      red_setmodel(model);
    } else if (dsc->found_vert[i] && dsc->found_vert[next] && dsc->v_list) {
      MapLine ml{};
      for (Map_pnt* p : {&ml.pt0, &ml.pt1}) {
        p->c_tol = tol;
        p->f_type = lv->level;
        p->vt = nullptr;
      }
      // Two known vertices without a common face leave the side open; it is passed to add_intf
      // with found_edge still 0.
      if (gbl_chk_cmnface(dsc->v_list[i], dsc->v_list[next], &ml)) {
        Edge* e = nullptr;
        Face* nf = nullptr;
        red_setmodel(model);
        if (lv->add_edge(&ml, &e, &nf) != 1 || !e) return 0;
        // Written into the caller's arrays, so the descriptor shows the new edge as found from
        // here on.
        dsc->e_list[i] = e;
        dsc->found_edge[i] = 1;
      }
    }
    verts[i] = dsc->found_vert[i] == 1 && dsc->v_list ? dsc->v_list[i] : nullptr;
  }
  red_setmodel(model);
  Face* f = nullptr;
  const int ok = lv->add_intf(tol, static_cast<Geo_type>(dsc->geo_type), &sd.vts, &sd.pts,
                              dsc->region, &f, loc, dsc->found_edge, dsc->e_list, dsc->found_vert,
                              verts.data());
  red_setmodel(model);
  if (ok != 1 || !f) {
    // A level with a null add_echo fails silently here.
    if (lv->add_echo) {
      show("Failed creating new face");
      utl_echo("%s", lv->add_echo);
    }
    return 0;
  }
  *face = f;
  lv->done();
  return 1;
}

// Turns a chain of edges into a loop descriptor for gbl_add_intf. The edges must follow one
// another from v_begin, but each may point either way. A face type outside 0 to 2 returns 0
// without a message.
int gbl_create_intf(const GblFaceLevel* lv, CreateFaceDsc* dsc, Face** face, int loc) {
  const M_sub_type model = static_cast<M_sub_type>(GEO_MODEL + lv->level);
  if (dsc->face_type < 0 || dsc->face_type > 2) return 0;
  auto fail = [lv] {
    show("Failed creating new face");
    // create_echo is printed unchecked, so a level must supply it, while add_echo and chain_echo
    // may be null.
    utl_echo("%s", lv->create_echo);
    return 0;
  };
  const int n = dsc->n_edges;
  if (n < 1 || !dsc->edges) return fail();
  std::vector<Vertex*> vl(static_cast<size_t>(n));
  std::vector<Edge*> el(static_cast<size_t>(n));
  // cur is the vertex the next edge has to touch. Starting at A, the edges A-B, C-B and C-A give
  // the vertices A, B, C: the second is walked backwards and the third ends at A again.
  Vertex* cur = dsc->v_begin;
  for (int i = 0; i < n; ++i) {
    Edge* e = dsc->edges[i].edge;
    // Squeezed before its ends are read, so the chain is built from the vertices the edge has
    // afterwards.
    lv->squeeze(e);
    red_setmodel(model);
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    red_g_ve(e, &a, &b);
    if (a == cur) {
      vl[i] = a;
      cur = b;
    } else if (b == cur) {
      vl[i] = b;
      cur = a;
    } else {
      show("Vertex list not consistent");
      if (lv->chain_echo) utl_echo("%s", lv->chain_echo);
      return fail();
    }
    el[i] = e;
  }
  std::vector<VtxPnt> corners(static_cast<size_t>(std::max(dsc->n_corners, 0)));
  for (int c = 0; c < dsc->n_corners; ++c) {
    Vertex* v = dsc->corners[c].vt;
    GeoPoint at{0, 0, 0};
    if (v) red_vertex_xyz(v, &at);
    corners[c] = VtxPnt{v, lv->level, at.x, at.y, at.z};
  }
  // The loop starts at the first corner.
  if (!corners.empty()) {
    auto at = std::find(vl.begin(), vl.end(), corners[0].vertex);
    if (at != vl.end()) {
      // The shift is taken before the vertices move, and both lists turn by it, so edge i still
      // starts at vertex i: A B C D with first corner C becomes C D A B. A first corner that is
      // not on the loop leaves the order alone.
      const auto shift = at - vl.begin();
      std::rotate(vl.begin(), at, vl.end());
      std::rotate(el.begin(), el.begin() + shift, el.end());
    }
  }
  // With every side marked as found, gbl_add_intf adds no boundary edges of its own.
  std::vector<int> found(static_cast<size_t>(n), 1), found_e(static_cast<size_t>(n), 1);
  std::vector<Intrp_pts> edpts(static_cast<size_t>(n), Intrp_pts{0, 0, nullptr});
  // The descriptor only borrows the local vectors, so it must not outlive this call.
  IntrFcBdyDsc bdy{};
  bdy.f_type = lv->level;
  bdy.geo_type = dsc->face_type + 1;
  bdy.n_verts = bdy.n_found_v = bdy.n_found_e = n;
  bdy.n_corners = dsc->n_corners;
  bdy.v_list = vl.data();
  bdy.e_list = el.data();
  bdy.found_vert = found.data();
  bdy.found_edge = found_e.data();
  bdy.v_corners = corners.empty() ? nullptr : corners.data();
  bdy.edpts_list = edpts.data();
  bdy.region = dsc->reg;
  Face* f = nullptr;
  if (gbl_add_intf(lv, &bdy, &f, loc) != 1 || !f) return fail();
  *face = f;
  return 1;
}

namespace {

// Filled by position, so the entries must keep the member order of GblFaceLevel.
const GblFaceLevel geo_faces = {GEO,
                                red_sqz_hge,
                                red_a_ge,
                                red_a_gintf,
                                UpdateFaceDisplay,
                                "False status returned from GblAddNewFace !\n",
                                "False status returned from GblCreateNewFace !\n",
                                " Vertex list not consistent in GblCreateNewFace. \n"};

}  // namespace

int GblAddNewFace(IntrFcBdyDsc* dsc, Face** face, int loc) {
  return gbl_add_intf(&geo_faces, dsc, face, loc);
}

int GblCreateNewFace(CreateFaceDsc* dsc, Face** face, int loc) {
  return gbl_create_intf(&geo_faces, dsc, face, loc);
}

// Turns each result other than 1 into 0, so a special preparation result does not reach the
// caller.
int gbl_add_gf(IntrFcBdyDsc* dsc) {
  Face* f = nullptr;
  if (GblAddNewFace(dsc, &f, 0) != 1) return 0;
  UpdateFaceDisplay();
  return 1;
}

// Needs no display update of its own, since the done step of geo_faces runs UpdateFaceDisplay on
// success.
int gbl_create_gf(CreateFaceDsc* dsc) {
  Face* f = nullptr;
  return GblCreateNewFace(dsc, &f, 0);
}

int gbl_create_gf_ext(CreateFaceDsc* dsc) {
  Face* f = nullptr;
  return GblCreateNewFace(dsc, &f, 1);
}
