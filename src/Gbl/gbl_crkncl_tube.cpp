// The tube about a crack front: edges along the front through the ring
// points, octagons of edges about the front vertices, the four-sided tube
// faces, the tube's own region, the spokes and faces closing its ends and
// the marks of all of them.
#include <algorithm>
#include <vector>

#include "CrkObj/CrvFit.h"
#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_geom.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_crkncl_local.h"
#include "Gbl/gbl_modchk.h"
#include "Gbl/gbl_newgeom.h"
#include "Gbl/gbl_pick.h"
#include "Gsw/gsw_hilite.h"
#include "Red/red_chain.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Red/red_wire.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"

using namespace gbl_crkncl;

namespace {

// GBL_RING_END_FACE is a marker, not a face, so it must be filtered out before a ring's face
// pointer is used as one.
bool real_face(Face* f) { return f != nullptr && f != GBL_RING_END_FACE; }

// Of the edge's two vertices the one strictly nearer to a becomes *va, the
// other *vb (at equal distances the second vertex is *va).
void ends_by_distance(Edge* e, const float a[3], Vertex** va, Vertex** vb) {
  Vertex *v0 = nullptr, *v1 = nullptr;
  red_g_ve(e, &v0, &v1);
  float p0[3], p1[3];
  vertex_xyz(v0, p0);
  vertex_xyz(v1, p1);
  if (dist3(p0, a) < dist3(p1, a)) {
    *va = v0;
    *vb = v1;
  } else {
    *va = v1;
    *vb = v0;
  }
}

void take_vertex(RingPts& ring, int k, Vertex* v) {
  ring.vt[k] = v;
  vertex_xyz(v, ring.rpt[k]);
}

}  // namespace

// Four or more points are fitted by a quadratic, fewer by a line. The coefficient array in
// gbl_IntersectFace has room for degree 2 at most.
int gbl_crkncl_fit_degree(int n) { return n > 3 ? 2 : 1; }

// Moves the point onto the nearest edge within three tolerances, 0.3 for t = 0.1, and asks for a
// split there. The result of the split is not tested, so the point moves even if none was made.
int gbl_CloseToEdge(Map_pnt* pt, float* t) {
  float wide = 3.0f * *t;
  GeoPoint g{pt->x, pt->y, pt->z};
  EdgPnt ep{};
  if (!gbl_clstpt_edge(GEO, &wide, &g, &ep, 0) || ep.edge == nullptr) return 0;
  gbl_spt_ge(&ep);
  red_setmodel(GEO_MODEL);
  pt->x = ep.x;
  pt->y = ep.y;
  pt->z = ep.z;
  return 1;
}

// A point with a known face is searched on that face alone, any other on the nearest face. Only
// the position is written back; the face and vertex entries stay as they were.
int gbl_CloseToFace(Map_pnt* pt, float* t) {
  float wide = 5.0f * *t;
  GeoPoint g{pt->x, pt->y, pt->z};
  Map_pnt out{};
  const int ok = real_face(pt->face) ? gbl_i_clstpt_face(GEO, &wide, pt->face, &g, &out, 0)
                                     : gbl_clstpt_face(GEO, &wide, &g, &out, 0);
  if (!ok) return 0;
  pt->x = out.x;
  pt->y = out.y;
  pt->z = out.z;
  return 1;
}

// Extends line k of the ring points to the model surface at one end of a front edge. A polynomial
// is fitted through the half of the rings next to that end and cut with the surface: pi = 0 and pj
// = 8 give rings 0 to 4 or 4 to 8. A hit replaces the ring point and its face; a failure sets the
// face to null.
int gbl_IntersectFace(RingPts* rings, int pi, int pj, int k, float* t, int at_end) {
  const int m = pi + (pj - pi) / 2;
  int first = at_end ? m : pi;
  int last = at_end ? pj : m;
  // A front edge of two rings: its half holds one ring, the line runs
  // through both.
  if (last - first < 1) {
    first = pi;
    last = pj;
  }
  const int n = last - first + 1;
  RingPts& end = rings[at_end ? pj : pi];
  if (n < 2) {
    end.face[k] = nullptr;
    return 0;
  }
  std::vector<GeoPoint> coords(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float* p = rings[first + i].rpt[k];
    coords[static_cast<std::size_t>(i)] = GeoPoint{p[0], p[1], p[2]};
  }
  const int degree = gbl_crkncl_fit_degree(n);
  GeoPoint coefs[3] = {};
  if (!FitPolyToCoords(degree, n, coords.data(), coefs)) {
    end.face[k] = nullptr;
    return 0;
  }
  std::vector<Face*> faces;
  for (int j = 0; j < 8; ++j)
    if (real_face(end.face[j]) && std::find(faces.begin(), faces.end(), end.face[j]) == faces.end())
      faces.push_back(end.face[j]);
  // The window reaches 0.3 to both sides of parameter 0 at the start and of parameter 1 at the
  // end, so the hit may lie a little short of the end or beyond it.
  float sp = at_end ? 0.7f : -0.3f;
  float fp = at_end ? 1.3f : 0.3f;
  Map_pnt hit{};
  float par = 0.0f;
  if (!PolyIntsctSurfAtPar(GEO, degree, coefs, t, &sp, &fp, at_end, &hit, &par,
                           static_cast<int>(faces.size()), faces.empty() ? nullptr : faces.data()) ||
      hit.face == nullptr) {
    end.face[k] = nullptr;
    return 0;
  }
  end.rpt[k][0] = hit.x;
  end.rpt[k][1] = hit.y;
  end.rpt[k][2] = hit.z;
  end.face[k] = hit.face;
  return 1;
}

namespace {

// Snaps an end point of a parallel edge: extended to the surface first when
// its ring is an end ring still to be reached.
int parallel_end(RingPts* rings, int pi, int pj, int k, float* t, int at_end, Map_pnt* pt) {
  RingPts& ring = rings[at_end ? pj : pi];
  if (ring.face[k] == GBL_RING_END_FACE) {
    if (!gbl_IntersectFace(rings, pi, pj, k, t, at_end)) return 0;
    pt->x = ring.rpt[k][0];
    pt->y = ring.rpt[k][1];
    pt->z = ring.rpt[k][2];
  }
  pt->face = real_face(ring.face[k]) ? ring.face[k] : nullptr;
  // The first try reaches 5t and the second 25t: 0.5, then 2.5 for t = 0.1. If both miss, the
  // point stays. The edge search comes last, so that a point near an existing edge ends up on it.
  if (pt->face != nullptr && !gbl_CloseToFace(pt, t)) {
    float wide = 5.0f * *t;
    gbl_CloseToFace(pt, &wide);
  }
  gbl_CloseToEdge(pt, t);
  return 1;
}

}  // namespace

int gbl_ParallelEdges(int ne, Edge** front, int nr, RingPts* rings, int* P, double r, Edge** surf,
                      Edge** par, float* crack_tol) {
  GeoLevel level;
  // Fills nine lengthwise edges per front edge: slot 0 on crack side 2, slot 8 its mate on side 1,
  // and slots 1 to 7 new edges through the ring points. The caller's surf entry is rewritten when
  // it held the side 2 edge's place, so that it ends up as slot 8.
  float t = std::min(static_cast<float>(r / 10.0), *crack_tol);
  for (int i = 0; i < ne; ++i) {
    const int pi = P[i], pj = P[i + 1];
    if (pi < 0 || pj >= nr || pj <= pi) return 0;
    Region* region = body_region(side1_face(front[i]), nullptr);
    Edge* mate = sas_GetMateEdge(surf[i]);
    if (mate == nullptr) return 0;
    if (sas_GetDSedge(mate) == sOther) {
      par[9 * i] = mate;
    } else {
      par[9 * i] = surf[i];
      surf[i] = mate;
    }
    Vertex *va = nullptr, *vb = nullptr;
    ends_by_distance(par[9 * i], rings[pi].rpt[0], &va, &vb);
    take_vertex(rings[pi], 0, va);
    take_vertex(rings[pj], 0, vb);
    for (int k = 1; k <= 7; ++k) {
      const int n = pj - pi + 1;
      std::vector<Map_pnt> pts(static_cast<std::size_t>(n));
      for (int q = 0; q < n; ++q) pts[static_cast<std::size_t>(q)] = map_point(rings[pi + q].rpt[k], t);
      if (!parallel_end(rings, pi, pj, k, &t, 0, &pts[0])) return 0;
      red_setmodel(GEO_MODEL);
      if (!parallel_end(rings, pi, pj, k, &t, 1, &pts[static_cast<std::size_t>(n - 1)])) return 0;
      red_setmodel(GEO_MODEL);
      CreateEdgeDsc dsc{{region, 0}, n, pts.data()};
      Edge* e = nullptr;
      const int ok = GblCreateNewEdge(&dsc, &t, &e);
      red_setmodel(GEO_MODEL);
      if (!ok || e == nullptr) return 0;
      par[9 * i + k] = e;
      // The ring points take the positions of the real vertices. Ring pj is also the start ring of
      // the next front edge, whose edges therefore begin where these end.
      ends_by_distance(e, rings[pi].rpt[k], &va, &vb);
      take_vertex(rings[pi], k, va);
      take_vertex(rings[pj], k, vb);
    }
    par[9 * i + 8] = surf[i];
  }
  return 1;
}

namespace {

// An edge between two ring points: straight through the region when the
// ring point has no face, else across the face holding both vertices.
int ring_edge(RingPts& ring, int a, int b, Face* face, float* t, Edge** out) {
  *out = nullptr;
  // The face argument only chooses the route. The face that is crossed is looked up from the two
  // vertices, as earlier edges may have divided the one stored in the ring.
  if (face == nullptr) {
    Map_pnt pts[2] = {map_point(ring.rpt[a], *t), map_point(ring.rpt[b], *t)};
    pts[0].vt = ring.vt[a];
    pts[1].vt = ring.vt[b];
    CreateEdgeDsc dsc{{nullptr, 0}, 2, pts};
    const int ok = GblCreateNewEdge(&dsc, t, out);
    red_setmodel(GEO_MODEL);
    return ok && *out != nullptr;
  }
  Face* f = nullptr;
  Face* nf = nullptr;
  if (!VertsOnSameFace(ring.vt[a], ring.vt[b], &f) || f == nullptr) return 0;
  const int ok = AddGeoEdgeOnFace(ring.vt[a], ring.vt[b], t, out, &nf);
  red_setmodel(GEO_MODEL);
  return ok && *out != nullptr;
}

// A wire edge through the one region of vertex `inner` between the points
// pa (vertex va) and pb (vertex vb).
int wire_edge(Vertex* inner, const float pa[3], Vertex* va, const float pb[3], Vertex* vb, float t,
              Edge** out) {
  int n = 0;
  red_g_nrv_new(inner, &n);
  if (n != 1) return 0;
  Region* region = nullptr;
  red_g_rv_new(inner, FIRST, &region);
  if (region == nullptr) return 0;
  Map_pnt pts[2] = {map_point(pa, t), map_point(pb, t)};
  pts[0].vt = va;
  pts[1].vt = vb;
  int found[2] = {1, 1};
  Vertex* v0 = va;
  Vertex* v1 = vb;
  const int ok = red_a_nm_ge(GEO_MODEL, region, found, 2, pts, &v0, &v1, out);
  red_setmodel(GEO_MODEL);
  return ok == 1 && *out != nullptr;
}

// An edge across the face shared by a and b, else by c and b.
int across_either(Vertex* a, Vertex* c, Vertex* b, float* t, Edge** out) {
  Face* nf = nullptr;
  // c is tried only when a is null or shares no face with b. Once an edge from a has been
  // attempted, its failure is final.
  for (Vertex* v : {a, c}) {
    Face* f = nullptr;
    if (v == nullptr || !VertsOnSameFace(v, b, &f) || f == nullptr) continue;
    const int ok = AddGeoEdgeOnFace(v, b, t, out, &nf);
    red_setmodel(GEO_MODEL);
    return ok && *out != nullptr;
  }
  return 0;
}

}  // namespace

int gbl_OctagonEdges(int ne, int nr, RingPts* rings, int* P, double r, Edge**, Edge** oct,
                     int closed, float* crack_tol) {
  GeoLevel level;
  float t = std::min(static_cast<float>(r / 100.0), *crack_tol);
  // Each front vertex gets eight edges from oct[8 * i] on. Edge j joins ring points j and j + 1
  // for j from 1 to 6, while edges 0 and 7 tie the ring to the two crack sides. The last octagon
  // of a closed front reuses the edges of the first.
  for (int i = 0; i <= ne; ++i) {
    if (P[i] < 0 || P[i] >= nr) return 0;
    RingPts& ring = rings[P[i]];
    const bool shared = closed && i == ne;
    for (int j = 1; j <= 6; ++j) {
      if (shared) {
        oct[8 * i + j] = oct[j];
        continue;
      }
      if (!ring_edge(ring, j, j + 1, ring.face[j], &t, &oct[8 * i + j])) return 0;
    }
    Vertex* v = ring.vt[0];
    if (v == nullptr) {
      GeoPoint g{ring.rpt[0][0], ring.rpt[0][1], ring.rpt[0][2]};
      int found = 0;
      red_chk_verts(t, 1, &g, &v, &found);
      if (!found) v = nullptr;
    }
    if (v == nullptr) return 0;
    Vertex* mate = sas_GetMateVt(v);
    // ring.vt[0] is left holding the side 2 vertex, from which the spoke functions later get side
    // 1 as its mate. This comes before the shared test, so the last ring of a closed front is set
    // as well.
    Vertex* side1 = sas_GetDSvt(v) == sMain ? v : mate;
    Vertex* side2 = sas_GetDSvt(v) == sMain ? mate : v;
    ring.vt[0] = side2;
    if (shared) {
      oct[8 * i] = oct[0];
      oct[8 * i + 7] = oct[7];
      continue;
    }
    float p_side1[3], p_side2[3];
    vertex_xyz(side1, p_side1);
    vertex_xyz(side2, p_side2);
    Edge* e = nullptr;
    const int ok0 = ring.face[1] == nullptr
                        ? wire_edge(ring.vt[1], p_side2, side2, ring.rpt[1], ring.vt[1], t, &e)
                        : across_either(side2, side1, ring.vt[1], &t, &e);
    if (!ok0) {
      const float two[6] = {ring.rpt[0][0], ring.rpt[0][1], ring.rpt[0][2],
                            ring.rpt[1][0], ring.rpt[1][1], ring.rpt[1][2]};
      gsw_hilite_pts(2, two);
      return 0;
    }
    oct[8 * i] = e;
    e = nullptr;
    const int ok7 = ring.face[7] == nullptr
                        ? wire_edge(ring.vt[7], ring.rpt[7], ring.vt[7], p_side1, side1, t, &e)
                        : across_either(side1, side2, ring.vt[7], &t, &e);
    if (!ok7) return 0;
    oct[8 * i + 7] = e;
  }
  return 1;
}

namespace {

// The checks and the creation of one face from its ordered edges; -1 a
// failed check, 0 refused, 1 made.
int make_face(Edge** edges, int n, Region* preset, int face_type, Face** out) {
  // Takes at most four edges, in order round the face. The chain check comes first because it
  // yields the end vertices that the corner check and the face description need.
  EdgeData ed[4];
  for (int q = 0; q < n; ++q) ed[q] = EdgeData{edges[q], GEO};
  Vertex *vb = nullptr, *ve = nullptr;
  if (!gbl_chk_face_edges(ed, n, &vb, &ve)) return -1;
  Region* region = preset;
  if (!gbl_chk_reg_edges(ed, n, &region)) return -1;
  if (region == nullptr) region = preset;
  VtData corners[8] = {};
  int nc = n;
  if (!gbl_chk_corners(n, ed, corners, &nc, vb, ve)) return -1;
  CreateFaceDsc dsc{region, n, ed, vb, nc, corners, face_type};
  *out = nullptr;
  const int ok = GblCreateNewFace(&dsc, out, 0);
  red_setmodel(GEO_MODEL);
  return ok && *out != nullptr ? 1 : 0;
}

}  // namespace

int gbl_crkncl_TubeFaces(int ne, Edge** par, Edge** oct, Face** tube) {
  GeoLevel level;
  for (int i = 0; i < ne; ++i)
    for (int j = 0; j < 8; ++j) {
      // Tube face j lies between lengthwise edges j and j + 1 and the octagon edges j at both
      // ends. For i = 1 and j = 2 these are par[11], par[12], oct[10] and oct[18].
      Edge* p0 = par[9 * i + j];
      Edge* p1 = par[9 * i + j + 1];
      Edge* o0 = oct[8 * i + j];
      Edge* o1 = oct[8 * (i + 1) + j];
      Edge* orders[4][4] = {{p0, o1, p1, o0}, {p0, o0, p1, o1}, {o0, p0, o1, p1}, {p1, o0, p0, o1}};
      bool made = false;
      // The four orders go round the same boundary from different starts or directions. The next
      // is tried only when the creation refuses one; a failed check ends the work at once.
      for (auto& order : orders) {
        const int got = make_face(order, 4, nullptr, 1, &tube[8 * i + j]);
        if (got < 0) return 0;
        if (got == 1) {
          made = true;
          break;
        }
      }
      if (!made) return 0;
    }
  return 1;
}

// Climbs one level per step through that level's link to the next. Level 0 returns f itself, a
// missing link gives null, and the tables allow level 4 at most.
Face* gbl_crkncl_face_at(Face* f, int level) {
  static const int msgs[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  static Sas_accessor const acc[4] = {sas_geo_face, sas_sdm_face, sas_srg_face, sas_sdv_face};
  for (int l = 0; f != nullptr && l < level; ++l) f = sas_p<Face>(acc[l](msgs[l], sas_w(f->a_ptr), 0, 0, 0));
  return f;
}

Edge* gbl_crkncl_edge_at(Edge* e, int level) {
  static const int msgs[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  static Sas_accessor const acc[4] = {sas_geo_edge, sas_sdm_edge, sas_srg_edge, sas_sdv_edge};
  for (int l = 0; e != nullptr && l < level; ++l) e = sas_p<Edge>(acc[l](msgs[l], sas_w(e->a_ptr), 0, 0, 0));
  return e;
}

Region* gbl_crkncl_region_at(Region* r, int level) {
  static const int msgs[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
  static Sas_accessor const acc[4] = {sas_geo_region, sas_sdm_region, sas_srg_region,
                                      sas_sdv_region};
  for (int l = 0; r != nullptr && l < level; ++l)
    r = sas_p<Region>(acc[l](msgs[l], sas_w(r->a_ptr), 0, 0, 0));
  return r;
}

// Moves the first shell that is not the tube's own from the tube region to the one outside, at the
// geometry level and then at the four linked levels. The partners of both regions are collected
// before the move. It returns 1 even when nothing moved.
int gbl_crkncl_relink_shells(Region* tube, Shell* tube_shell, Region* outside) {
  redPushModel();
  Region* tube_at[5] = {tube};
  Region* out_at[5] = {outside};
  for (int l = 1; l < 5; ++l) {
    tube_at[l] = gbl_crkncl_region_at(tube, l);
    out_at[l] = gbl_crkncl_region_at(outside, l);
  }
  red_setmodel(GEO_MODEL);
  Shell* stray = nullptr;
  Shell* s = nullptr;
  red_g_sr(tube, FIRST, &s);
  for (Shell* first = s; s != nullptr;) {
    if (s != tube_shell) {
      stray = s;
      break;
    }
    red_g_sr(tube, NEXT, &s);
    if (s == first) break;
  }
  if (stray != nullptr && outside != nullptr) {
    Faceuse* fu = nullptr;
    // One face use of the shell leads to its partners: at each level the linked face's use with
    // the same orientation names the shell to move.
    red_g_fus(stray, FIRST, &fu);
    red_smove(stray, outside);
    Face* f = fu != nullptr ? fu->fuf_ptr : nullptr;
    for (int l = 1; l < 5 && f != nullptr; ++l) {
      if (tube_at[l] == nullptr || out_at[l] == nullptr) continue;
      red_setmodel(static_cast<M_sub_type>(GEO_MODEL + l));
      Face* fc = gbl_crkncl_face_at(f, l);
      if (fc == nullptr || fc->ffu_ptr == nullptr) continue;
      Faceuse* use = fc->ffu_ptr;
      Shell* move = use->orientation == fu->orientation ? use->fus_ptr
                                                        : (use->fufu_mate_ptr ? use->fufu_mate_ptr->fus_ptr : nullptr);
      Shell* w = nullptr;
      red_g_sr(tube_at[l], FIRST, &w);
      for (Shell* first = w; w != nullptr;) {
        // The shell moves only if it is listed under the tube region of that level. The break is
        // needed because the move changes the list being walked.
        if (w == move) {
          red_smove(w, out_at[l]);
          break;
        }
        red_g_sr(tube_at[l], NEXT, &w);
        if (w == first) break;
      }
    }
  }
  redPopModel();
  return 1;
}

int gbl_crkncl_TubeRegion(Edge* front0, Region* outside, Region** tube) {
  GeoLevel level;
  // Has to run after the tube faces are made: only then does the crack face at the front look into
  // the tube, which makes its body region the tube.
  Shell* shell = nullptr;
  *tube = body_region(side1_face(front0), &shell);
  if (*tube == nullptr) return 0;
  // Cut ends close the tube only with their spoke faces: until then the
  // crack face still looks into the region outside.
  if (*tube == outside) return 1;
  int ns = 0;
  red_g_nsr(*tube, &ns);
  if (ns > 1) gbl_crkncl_relink_shells(*tube, shell, outside);
  red_setmodel(GEO_MODEL);
  sas_geo_region(SET_TMPL, sas_w((*tube)->a_ptr), 1);
  return 1;
}

namespace {

// The fan of spoke edges and faces about a cut end or the middle of a
// closed front.
int fan(const TipPt& tip, RingPts& ring, Edge** oct8, Edge** se, Face** sf, float t, Region* tube) {
  // Spokes 1 to 7 run from the tip through the tube to the ring vertices, while spokes 0 and 8 lie
  // on the two crack faces. The eight triangles between them close the tube here.
  for (int j = 1; j <= 7; ++j) {
    Map_pnt pts[2] = {map_point(tip.pt, t), map_point(ring.rpt[j], t)};
    pts[0].vt = tip.vt;
    pts[1].vt = ring.vt[j];
    CreateEdgeDsc dsc{{tube, 0}, 2, pts};
    Edge* e = nullptr;
    const int ok = GblCreateNewEdge(&dsc, &t, &e);
    red_setmodel(GEO_MODEL);
    if (!ok || e == nullptr) return 0;
    se[j] = e;
  }
  Vertex* side2 = ring.vt[0];
  Vertex* side1 = side2 != nullptr ? sas_GetMateVt(side2) : nullptr;
  Edge* e = nullptr;
  Face* nf = nullptr;
  AddGeoEdgeOnFace(tip.vt, side2, &t, &e, &nf);
  red_setmodel(GEO_MODEL);
  // The edge made may be on either crack side. Spoke 0 takes the side 2 edge of the pair and spoke
  // 8 the side 1 edge; without a mate the edge itself is used.
  if (e != nullptr) se[0] = sas_GetDSedge(e) == sMain && sas_GetMateEdge(e) ? sas_GetMateEdge(e) : e;
  e = nullptr;
  AddGeoEdgeOnFace(tip.vt, side1, &t, &e, &nf);
  red_setmodel(GEO_MODEL);
  if (e != nullptr) se[8] = sas_GetDSedge(e) == sMain || !sas_GetMateEdge(e) ? e : sas_GetMateEdge(e);
  for (int j = 0; j < 8; ++j) {
    Edge* edges[3] = {se[j], oct8[j], se[j + 1]};
    if (edges[0] == nullptr || edges[2] == nullptr) return 0;
    if (make_face(edges, 3, tube, 2, &sf[j]) != 1) return 0;
  }
  return 1;
}

// An end of an open front on the model surface: the surface sectors.
int surface_end(const TipPt& tip, RingPts& ring, Edge** se, Face** sf, float t) {
  // The spokes here are drawn on the model surface and divide it into sectors. sf[0] is the face
  // found before the first spoke, sf[j] the new face reported with spoke j.
  Face* f = nullptr;
  VertsOnSameFace(tip.vt, ring.vt[1], &f);
  sf[0] = f;
  for (int j = 1; j <= 7; ++j) {
    Edge* e = nullptr;
    Face* nf = nullptr;
    AddGeoEdgeOnFace(tip.vt, ring.vt[j], &t, &e, &nf);
    red_setmodel(GEO_MODEL);
    se[j] = e;
    sf[j] = nf;
  }
  Vertex* side2 = ring.vt[0];
  Vertex* side1 = side2 != nullptr ? sas_GetMateVt(side2) : nullptr;
  Vertex* ends[2] = {side2, side1};
  // Spokes 0 and 8 are looked up, not made: each must be the single edge between the tip and the
  // vertex on its crack side.
  for (int q = 0; q < 2; ++q) {
    se[q * 8] = nullptr;
    if (ends[q] == nullptr) continue;
    // Ring face 0 first, then the other faces at the front vertex.
    std::vector<Face*> faces;
    if (real_face(ring.face[0])) faces.push_back(ring.face[0]);
    for (Face* f : faces_at_vertex(tip.vt)) faces.push_back(f);
    for (Face* face : faces) {
      Edge* e = nullptr;
      int count = 0;
      EdgeBtwnVtsOnFace(face, tip.vt, ends[q], &e, &count);
      if (count == 1) {
        se[q * 8] = e;
        break;
      }
    }
  }
  // Every spoke edge is needed by the marks and the sweep.
  return se[0] != nullptr && se[8] != nullptr;
}

}  // namespace

int gbl_SpokeEdges(int nr, RingPts* rings, double r, int ntip, TipPt* tips, int* P, Edge** oct,
                   Edge** spoke_e, Face** spoke_f, int closed, int cut_flag, Region* tube) {
  GeoLevel level;
  const float t = static_cast<float>(r / 10.0);
  const int ne = ntip - 1;
  if (closed || cut_flag) {
    // A closed front has no ends, so its second fan stands half way round: ne = 4 gives front
    // vertex 2 and octagon edges from oct[16]. A cut front has it at its last vertex.
    const int second = closed ? ne / 2 : ne;
    if (P[0] < 0 || P[second] >= nr) return 0;
    if (!fan(tips[0], rings[P[0]], &oct[0], &spoke_e[0], &spoke_f[0], t, tube)) return 0;
    if (!fan(tips[second], rings[P[second]], &oct[8 * second], &spoke_e[9], &spoke_f[8], t, tube))
      return 0;
    return 1;
  }
  if (!surface_end(tips[0], rings[0], &spoke_e[0], &spoke_f[0], t)) return 0;
  return surface_end(tips[ne], rings[nr - 1], &spoke_e[9], &spoke_f[8], t);
}

int gbl_SpokeFaces(Edge** spoke_e, Face** spoke_f, int) {
  // Sector l lies between two neighbouring spokes. From l = 8 on the index shifts by one, because
  // spokes 8 and 9 belong to different ends: l = 7 uses 7 and 8, l = 8 uses 9 and 10. A missing
  // spoke leaves the entry as it was.
  for (int l = 0; l < 16; ++l) {
    Edge* a = spoke_e[l < 8 ? l : l + 1];
    Edge* b = spoke_e[l < 8 ? l + 1 : l + 2];
    if (a == nullptr || b == nullptr) continue;
    const std::vector<Face*> around_b = faces_around_edge(b);
    for (Face* f : faces_around_edge(a))
      if (std::find(around_b.begin(), around_b.end(), f) != around_b.end()) {
        spoke_f[l] = f;
        break;
      }
  }
  return 1;
}

namespace {

void mark_face(Face* f, int crack_num) {
  if (f == nullptr) return;
  sas_geo_face(SET_CRKNUM, sas_w(f->a_ptr), crack_num);
  sas_geo_face(SET_TMPL, sas_w(f->a_ptr), 1);
}

void mark_edge(Edge* e, int crack_num) {
  if (e == nullptr) return;
  sas_geo_edge(SET_CRKNUM, sas_w(e->a_ptr), crack_num);
  sas_geo_edge(SET_TMPL, sas_w(e->a_ptr), 1);
}

}  // namespace

void gbl_crkncl_Marks(int ne, int crack_num, Face** tube, Edge** par, Edge** oct, Edge** spoke_e,
                      Face** spoke_f, int closed, int cut) {
  // With ne = 2 this marks 16 tube faces, 18 lengthwise edges and 24 octagon edges. Shared edges
  // of a closed front are marked twice with the same values.
  for (int i = 0; i < 8 * ne; ++i) mark_face(tube[i], crack_num);
  for (int i = 0; i < 9 * ne; ++i) mark_edge(par[i], crack_num);
  for (int i = 0; i < 8 * (ne + 1); ++i) mark_edge(oct[i], crack_num);
  for (int i = 0; i < 18; ++i) mark_edge(spoke_e[i], crack_num);
  // On an open, uncut front the sectors are pieces of the model surface, not faces made to close
  // the tube, so they are left unmarked.
  if (closed || cut)
    for (int i = 0; i < 16; ++i) mark_face(spoke_f[i], crack_num);
}
