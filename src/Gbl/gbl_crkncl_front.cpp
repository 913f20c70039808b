// Preparing a crack front for its subregion: the strip of crack face next
// to the front, the rings of points about the front, the ring points moved
// onto the model surface, the cut ends and the edge list of a vertex chain.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_geom.h"
#include "CrkObj/crk_utl.h"
#include "Gbl/gbl_crkncl.h"
#include "Gbl/gbl_crkncl_local.h"
#include "Gbl/gbl_crksplit.h"
#include "Gbl/gbl_newgeom.h"
#include "Gbl/gbl_pick.h"
#include "Gbl/gbl_remesh.h"
#include "Red/red_addedge.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_surfgeom.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace gbl_crkncl {

std::vector<Face*> faces_around_edge(Edge* e) {
  int n = 0;
  red_g_nfe(e, &n);
  std::vector<Face*> out(static_cast<std::size_t>(std::max(n, 0)));
  std::vector<Loop*> loops(out.size());
  if (n > 0) red_g_felist(e, nullptr, out.data(), loops.data(), n);
  return out;
}

std::vector<Face*> faces_at_vertex(Vertex* v) {
  int n = 0;
  red_g_nfv(v, &n);
  std::vector<Face*> out(static_cast<std::size_t>(std::max(n, 0)));
  if (n > 0) red_g_fvlist(v, out.data(), n);
  return out;
}

std::vector<Edge*> edges_of_face(Face* f) {
  int n = 0;
  red_g_nef(f, &n);
  std::vector<Edge*> out(static_cast<std::size_t>(std::max(n, 0)));
  if (n > 0) red_g_eflist(f, out.data(), n);
  return out;
}

Face* side1_face(Edge* e) {
  for (Face* f : faces_around_edge(e))
    if (f != nullptr && sas_GetDSface(f) == sMain) return f;
  return nullptr;
}

// The two uses are tried in a fixed order, and the first whose region is not a crack region wins.
// The shell output is cleared first, so it is null whenever null is returned.
Region* body_region(Face* f, Shell** shell) {
  if (shell) *shell = nullptr;
  if (f == nullptr || f->ffu_ptr == nullptr) return nullptr;
  // The use on the OUTSIDE orientation looks away from the face's own
  // side: its mate's shell holds the region first asked for.
  Faceuse* fu = f->ffu_ptr;
  Faceuse* uses[2] = {fu->orientation == OUTSIDE ? fu->fufu_mate_ptr : fu,
                      fu->orientation == OUTSIDE ? fu : fu->fufu_mate_ptr};
  for (Faceuse* u : uses) {
    if (u == nullptr || u->fus_ptr == nullptr || u->fus_ptr->sr_ptr == nullptr) continue;
    Region* r = u->fus_ptr->sr_ptr;
    if (red_chk_reg_is_crk(r)) continue;
    if (shell) *shell = u->fus_ptr;
    return r;
  }
  return nullptr;
}

// A null vertex gives the origin instead of an error, so a caller that may hold null has to test
// the pointer itself.
void vertex_xyz(Vertex* v, float out[3]) {
  GeoPoint p{0, 0, 0};
  if (v != nullptr) red_vertex_xyz(v, &p);
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

float dist3(const float a[3], const float b[3]) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Map_pnt map_point(const float p[3], float c_tol) {
  Map_pnt m{};
  m.c_tol = c_tol;
  m.x = p[0];
  m.y = p[1];
  m.z = p[2];
  return m;
}

Vertex* vertex_near(const float p[3], float t) {
  GeoPoint g{p[0], p[1], p[2]};
  VtxPnt vp{};
  return gbl_clstpt_vertex(GEO, &t, &g, &vp, 0) ? vp.vertex : nullptr;
}

}  // namespace gbl_crkncl

using namespace gbl_crkncl;

namespace {

void refuse(const char* shown, const char* echoed) {
  if (uikglobal.gbl_message) uikglobal.gbl_message(UIK_MSG_INFO, shown);
  utl_echo("%s", echoed);
}

bool holds(const std::vector<Vertex*>& vs, Vertex* v) {
  return v != nullptr && std::find(vs.begin(), vs.end(), v) != vs.end();
}

// The vertex at p: an existing vertex within t, else the nearest edge
// within t split there.
Vertex* vertex_at(const float p[3], float t) {
  if (Vertex* v = vertex_near(p, t)) return v;
  GeoPoint g{p[0], p[1], p[2]};
  EdgPnt ep{};
  if (!gbl_clstpt_edge(GEO, &t, &g, &ep, 0) || ep.edge == nullptr) return nullptr;
  Vertex* made = nullptr;
  // The return value of GblSptGe is not used, since at an end of the edge it can succeed without
  // making a vertex. The second search by position settles whether a vertex lies within t.
  GblSptGe(&ep, &made);
  red_setmodel(GEO_MODEL);
  return vertex_near(p, t);
}

// Steps the distance r from one end of the edge along the straight chord to the other, so the
// point can lie off a curved edge. With ends (0,0,0) and (4,0,0) and r = 1 it is (1,0,0). A chord
// of length zero gives back the start point.
void towards(Vertex* from, Edge* e, float r, float out[3]) {
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  float pa[3], pb[3];
  vertex_xyz(from, pa);
  vertex_xyz(a == from ? b : a, pb);
  const float len = dist3(pa, pb);
  for (int c = 0; c < 3; ++c) out[c] = pa[c] + (len > 0.0f ? r * (pb[c] - pa[c]) / len : 0.0f);
}

// The edge along the side-1 crack face of one front edge.
int strip_edge(OdcObject crack, Edge* fe, float r, Edge** out) {
  // Finds the two face corners on the front, steps r along the sides that leave them, and joins
  // the two points by a new edge. Both points may need an edge split first, and such a split stays
  // in the model if a later step fails.
  int front = -1;
  if (!OdcSendMsg(crack, "getFrontFromEdge", OdcPtrArg(fe), OdcPtrArg(&front))) return 0;
  lstHandle vl = nullptr, el = nullptr;
  OdcSendMsg(crack, "getFrontVLST", front, OdcPtrArg(&vl));
  OdcSendMsg(crack, "getFrontELST", front, OdcPtrArg(&el));
  const std::vector<Vertex*> fverts = list_ptrs<Vertex>(vl);
  const std::vector<Edge*> fedges = list_ptrs<Edge>(el);
  Face* f = side1_face(fe);
  if (f == nullptr) return 0;
  int nl = 0;
  red_g_nlf(f, &nl);
  if (nl != 1) {
    refuse("Multiple loops on face, cannot subdivide",
           "gbl_crkncl_EdgeOnCrkFace: multiple loops on face\n");
    return 0;
  }
  Vertex* corners[4] = {};
  int nc = 0;
  if (!gbl_auto_GetCornerVerts(f, corners, &nc)) {
    refuse("Error getting corner vertices of face",
           "gbl_crkncl_EdgeOnCrkFace: error getting corner vertices\n");
    return 0;
  }
  Vertex* vc[2] = {nullptr, nullptr};
  int got = 0;
  for (int i = 0; i < nc && i < 4 && got < 2; ++i)
    if (holds(fverts, corners[i])) vc[got++] = corners[i];
  if (got < 2) return 0;
  Edge* edge0 = nullptr;
  Edge* edge1 = nullptr;
  int on_front = 0;
  for (Edge* e : edges_of_face(f)) {
    // Edges on the crack front cannot be the sides leading away from it, so they are skipped
    // before the side test; those of this front are counted. If several other edges touch a
    // corner, the last one found is its side.
    if (sas_GetDCedge(e) == eFrntBdry) {
      if (std::find(fedges.begin(), fedges.end(), e) != fedges.end()) ++on_front;
      continue;
    }
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    if (a == vc[0] || b == vc[0]) edge0 = e;
    if (a == vc[1] || b == vc[1]) edge1 = e;
  }
  if (edge0 == nullptr || edge1 == nullptr) {
    refuse("Error getting edges connected to crack front",
           "gbl_crkncl_EdgeOnCrkFace: error getting edges connected to crack front\n");
    return 0;
  }
  if (on_front > 1) return 0;
  float p0[3], p1[3];
  towards(vc[0], edge0, r, p0);
  towards(vc[1], edge1, r, p1);
  float t = r / 5.0f;
  Vertex* v0 = vertex_at(p0, t);
  Vertex* v1 = v0 != nullptr ? vertex_at(p1, t) : nullptr;
  if (v0 == nullptr || v1 == nullptr) {
    refuse("Error adding edge to crack face",
           "gbl_crkncl_EdgeOnCrkFace: error adding edge to crack face\n");
    return 0;
  }
  Face* nf = nullptr;
  return AddGeoEdgeOnFace(v0, v1, &t, out, &nf) ? 1 : 0;
}

}  // namespace

namespace gbl_crkncl {

// The body's own use of the side 1 face tells on which side of the surface the body lies, and the
// unit normal is turned to point away from it. A normal of (0,0,1) with the body use OUTSIDE gives
// (0,0,-1). The output is untouched on a zero return.
int toward_side2(Edge* fe, const float p[3], GeoPoint* out) {
  Face* f = side1_face(fe);
  Shell* body = nullptr;
  if (f == nullptr || body_region(f, &body) == nullptr || body == nullptr) return 0;
  Faceuse* fu = f->ffu_ptr;
  if (fu == nullptr || fu->fufu_mate_ptr == nullptr) return 0;
  // body_region may have answered from either use, so the use is matched by its shell before its
  // orientation is read.
  if (fu->fus_ptr != body) fu = fu->fufu_mate_ptr;
  float at[3] = {p[0], p[1], p[2]};
  sgCoordSys triad{};
  if (!sgUnitTriadAtPt(f, at, &triad)) return 0;
  // A use oriented OUTSIDE (or SAME) has its region on the side the
  // surface normal points to; the body on side 1 lies away from side 2.
  const bool along = fu->orientation == OUTSIDE || fu->orientation == SAME;
  const float sign = along ? -1.0f : 1.0f;
  *out = GeoPoint{sign * triad.n3.x, sign * triad.n3.y, sign * triad.n3.z};
  return 1;
}

}  // namespace gbl_crkncl

// Stops at the first front edge that fails. Strips added before it stay in the model, and surf
// entries after it are not written.
int gbl_crkncl_EdgeOnCrkFace(OdcObject crack, int ne, Edge** front, double r, Edge** surf) {
  GeoLevel level;
  for (int k = 0; k < ne; ++k) {
    surf[k] = nullptr;
    if (!strip_edge(crack, front[k], static_cast<float>(r), &surf[k])) return 0;
    red_setmodel(GEO_MODEL);
  }
  return 1;
}

int AddGeoEdgeOnFace(Vertex* a, Vertex* b, float* tol, Edge** new_edge, Face** new_face) {
  *new_edge = nullptr;
  *new_face = nullptr;
  Face* f = nullptr;
  if (a == nullptr || b == nullptr || !VertsOnSameFace(a, b, &f) || f == nullptr) return 0;
  return gbl_crk_EdgeOnFace(f, a, b, tol, new_edge, new_face);
}

int gbl_PtsAroundFrnt(OdcObject crack, int ne, Edge** front, double r, int* nr, RingPts** rings,
                      float (**front_pts)[3], int* P, int ntip, TipPt* tips, int closed) {
  *rings = nullptr;
  *front_pts = nullptr;
  const float rf = static_cast<float>(r);
  int n = *nr;
  // Zero asks for a count worked out from the front length: one and a half segments per radius,
  // held between 4 and 24. A length of 10 with r = 1 gives 15 segments and so 16 points.
  if (n == 0) {
    float total = 0.0f;
    for (int i = 0; i < ne; ++i) {
      float len = 0.0f;
      gbl_geo_edge_length(front[i], &len);
      total += len;
    }
    int segs = static_cast<int>(total * 1.5f / rf);
    if (segs <= 3) segs = 4;
    if (segs > 24) segs = 24;
    n = segs + 1;
  }
  int front_no = -1;
  if (!OdcSendMsg(crack, "getFrontFromEdge", OdcPtrArg(front[0]), OdcPtrArg(&front_no))) {
    *nr = 0;
    return 0;
  }
  // This message takes segments, not points, hence n - 1. The next one gets n by address, and the
  // value n holds afterwards sizes the rings. P receives the point index of each front vertex.
  OdcSendMsg(crack, "setNumSubdvPts", OdcPtrArg(front[0]), n - 1);
  if (!OdcSendMsg(crack, "fillCrackFrontPoints", front_no, OdcPtrArg(&n), OdcPtrArg(P))) {
    *nr = 0;
    return 0;
  }
  GeoPoint* pts = nullptr;
  LocBasis* bases = nullptr;
  if (!OdcSendMsg(crack, "getSubVolumePts", OdcPtrArg(front[0]), OdcPtrArg(&rf), OdcPtrArg(&pts),
                  OdcPtrArg(&bases)) ||
      pts == nullptr || bases == nullptr || n <= 0) {
    *nr = 0;
    return 0;
  }
  std::vector<LocBasis> basis(bases, bases + n);
  // The rings run from crack side 2 (point 1) round to side 1 (point 7):
  // a frame whose e2 looks toward side 1 is turned half a turn about e1.
  if (ne > 0 && P[0] >= 0 && P[0] < n && P[1] >= 0 && P[1] < n) {
    // One sample, the middle point of the first front edge, decides for the whole front: P[0] = 0
    // and P[1] = 7 give point 3.
    const int k = P[0] + (P[1] - P[0]) / 2;
    const float at[3] = {pts[k].x, pts[k].y, pts[k].z};
    GeoPoint s{0, 0, 0};
    const GeoPoint& e2 = basis[static_cast<std::size_t>(k)].e2;
    if (toward_side2(front[0], at, &s) && s.x * e2.x + s.y * e2.y + s.z * e2.z < 0.0f)
      for (LocBasis& b : basis) {
        // Negating e2 and e3 together keeps the handedness of the frame; negating one alone would
        // mirror the ring and reverse its numbering.
        b.e2 = GeoPoint{-b.e2.x, -b.e2.y, -b.e2.z};
        b.e3 = GeoPoint{-b.e3.x, -b.e3.y, -b.e3.z};
      }
  }
  // Where the front meets the model surface the ring lies in the plane
  // normal to that surface.
  for (int i = 0; i < ntip; ++i) {
    Vertex* v = tips[i].vt;
    const int k = P[i];
    if (v == nullptr || k < 0 || k >= n || sas_GetDCvt(v) != vMixedBdry) continue;
    for (Face* f : faces_at_vertex(v)) {
      if (f == nullptr || sas_GetDCface(f) != fNot) continue;
      float at[3] = {pts[k].x, pts[k].y, pts[k].z};
      sgCoordSys triad{};
      if (!sgUnitTriadAtPt(f, at, &triad)) continue;
      GeoPoint n3 = triad.n3;
      const GeoPoint& e3 = basis[static_cast<std::size_t>(k)].e3;
      // The surface normal may point either way along the front, so it is first made to agree with
      // the old e3; otherwise this ring would run round the other way than its neighbours. Where
      // several model faces meet, the last one with a triad decides.
      if (n3.x * e3.x + n3.y * e3.y + n3.z * e3.z < 0.0f) n3 = GeoPoint{-n3.x, -n3.y, -n3.z};
      basis[static_cast<std::size_t>(k)].e3 = n3;
      GetSurfVector(&basis[static_cast<std::size_t>(k)]);
    }
  }
  constexpr double kPi = 3.1415926536;
  // Both arrays come from new[] and pass to the caller, who has to release them with delete[].
  RingPts* out = new RingPts[static_cast<std::size_t>(n)];
  float(*fp)[3] = new float[static_cast<std::size_t>(n)][3];
  for (int i = 0; i < n; ++i) {
    const float origin[3] = {pts[i].x, pts[i].y, pts[i].z};
    for (int c = 0; c < 3; ++c) fp[i][c] = origin[c];
    // Point j stands at 45 * j degrees: with r = 1, point 0 is (1,0,0) and point 2 is (0,1,0) in
    // local coordinates. Faces and vertices start null for the later steps to fill.
    for (int j = 0; j < 8; ++j) {
      const double th = 45.0 * j * kPi / 180.0;
      const float local[3] = {static_cast<float>(r * std::cos(th)),
                              static_cast<float>(r * std::sin(th)), 0.0f};
      Crk_RotToGlobalBasis(&basis[static_cast<std::size_t>(i)], origin, local, out[i].rpt[j]);
      out[i].face[j] = nullptr;
      out[i].vt[j] = nullptr;
    }
  }
  // The first and last rings of a closed front stand at the same place, so points 1 to 7 are
  // averaged to coincide: 1.0 and 1.2 both become 1.1. Point 0 keeps its own value.
  if (closed && n > 1)
    for (int j = 1; j < 8; ++j)
      for (int c = 0; c < 3; ++c) {
        const float m = 0.5f * (out[0].rpt[j][c] + out[n - 1].rpt[j][c]);
        out[0].rpt[j][c] = m;
        out[n - 1].rpt[j][c] = m;
      }
  *rings = out;
  *front_pts = fp;
  *nr = n;
  return 1;
}

int gbl_PtsAtFaces(int ntip, TipPt* tips, double r, int nr, RingPts* rings, int* P, int closed,
                   int cut) {
  float t = static_cast<float>(r / 10.0);
  for (int i = 0; i < ntip; ++i) {
    const int k = P[i];
    if (k < 0 || k >= nr) continue;
    // The end rings of an open, uncut front still have to reach the surface. Their points start
    // with the end marker, which stays on a point that finds no face here; parallel_end later sees
    // it and extends the edge to the surface.
    const bool end = !closed && !cut && (i == 0 || i == ntip - 1);
    std::vector<Face*> faces;
    if (tips[i].vt != nullptr)
      for (Face* f : faces_at_vertex(tips[i].vt))
        if (f != nullptr && sas_GetDCface(f) == fNot) faces.push_back(f);
    for (int j = 0; j < 8; ++j) {
      RingPts& ring = rings[k];
      ring.face[j] = end ? GBL_RING_END_FACE : nullptr;
      Face* best = nullptr;
      Map_pnt best_pt{};
      // Starting at r, the search accepts a face only if the point moves by less than r. On a tie
      // the first face stays.
      float best_d = static_cast<float>(r);
      for (Face* f : faces) {
        GeoPoint g{ring.rpt[j][0], ring.rpt[j][1], ring.rpt[j][2]};
        Map_pnt mp{};
        if (!gbl_i_clstpt_face(GEO, &t, f, &g, &mp, 0)) continue;
        const float q[3] = {mp.x, mp.y, mp.z};
        const float d = dist3(q, ring.rpt[j]);
        if (d < best_d) {
          best_d = d;
          best = f;
          best_pt = mp;
        }
      }
      if (best != nullptr) {
        ring.face[j] = best;
        ring.rpt[j][0] = best_pt.x;
        ring.rpt[j][1] = best_pt.y;
        ring.rpt[j][2] = best_pt.z;
      }
    }
  }
  return 1;
}

namespace {

// Front point c on the edge well inside it (parameter strictly between
// 0.03 and 0.97); 1 with *ep.
int inside_point(Edge* e, const float p[3], float t, EdgPnt* ep) {
  GeoPoint g{p[0], p[1], p[2]};
  if (!gbl_i_clstpt_edge(GEO, &t, e, &g, ep, 0)) return 0;
  // A hit at 0.02 is refused and one at 0.05 taken. A split closer to an end would leave a sliver
  // of an edge or make no vertex.
  return ep->ratio > 0.03f && ep->ratio < 0.97f;
}

// Splits at ep; the vertex made, else the one within t of p.
Vertex* split_vertex(EdgPnt* ep, const float p[3], float t) {
  Vertex* v = nullptr;
  if (!GblSptGe(ep, &v)) return nullptr;
  red_setmodel(GEO_MODEL);
  return v != nullptr ? v : vertex_near(p, t);
}

// Splits a surface edge at ring point 0 of a ring.
Vertex* split_surface(Edge* e, float p[3], float t, float r) {
  GeoPoint g{p[0], p[1], p[2]};
  EdgPnt ep{};
  float wide = 5.0f * r;
  if (!gbl_i_clstpt_edge(GEO, &t, e, &g, &ep, 0) && !gbl_i_clstpt_edge(GEO, &wide, e, &g, &ep, 0))
    return nullptr;
  Vertex* v = nullptr;
  if (GblSptGe(&ep, &v)) red_setmodel(GEO_MODEL);
  if (v == nullptr) v = vertex_near(p, t);
  // p is the ring's own storage. It is moved to the vertex so that ring point and vertex agree
  // exactly.
  if (v != nullptr) vertex_xyz(v, p);
  return v;
}

}  // namespace

int gbl_CutFrnt(int ne, Edge** front, Edge** surf, double r, int ntip, TipPt* tips, int nr,
                RingPts* rings, float (*front_pts)[3], int* P, int* cut, int) {
  // Shortens the front to the stretch between two inner points by splitting the front and its
  // strip at both. The tips, P, the edge arrays, the ring vertices 0 and the cut index are
  // rewritten to match. Splits made before a failure stay in the model.
  GeoLevel level;
  const float rf = static_cast<float>(r);
  const float t = rf / 5.0f;
  int c = *cut;
  EdgPnt ep{};
  bool found = false;
  // The search starts at the caller's index and stays in the first fifth of the points: with nr =
  // 25 the last candidate is 4, and a start of 5 fails at once.
  for (; c < nr / 5; ++c)
    if (inside_point(front[0], front_pts[c], t, &ep)) {
      found = true;
      break;
    }
  if (!found) return 0;
  Vertex* start = split_vertex(&ep, front_pts[c], t);
  if (start == nullptr) return 0;
  // The far cut mirrors the near one: nr = 25 and c = 2 give 22.
  const int last = nr - c - 1;
  // The last front edge after the first split: a one-edge front goes on in
  // the piece made by the split.
  Edge* last_edge = front[ne - 1];
  if (ne == 1) {
    Vertex *a = nullptr, *b = nullptr;
    // After the split the old pointer may stand for either piece. It is kept only if it touches
    // the new vertex and holds the far point well inside it; otherwise the front edges at that
    // vertex are tried.
    red_g_ve(last_edge, &a, &b);
    if (a != start && b != start) last_edge = nullptr;
    if (last_edge == nullptr || !inside_point(last_edge, front_pts[last], t, &ep)) {
      // The part of the old edge on the far side of the split.
      last_edge = nullptr;
      for (Edge* e : gbl_remesh::edges_at(start))
        if (e != nullptr && sas_GetDCedge(e) == eFrntBdry && inside_point(e, front_pts[last], t, &ep)) {
          last_edge = e;
          break;
        }
    }
    if (last_edge == nullptr) return 0;
  } else if (!inside_point(last_edge, front_pts[last], t, &ep)) {
    return 0;
  }
  Vertex* end = split_vertex(&ep, front_pts[last], t);
  if (end == nullptr) return 0;
  tips[0].vt = start;
  vertex_xyz(start, tips[0].pt);
  tips[ntip - 1].vt = end;
  vertex_xyz(end, tips[ntip - 1].pt);
  // The splits can leave front entries on the pieces beyond the cuts, so the edges are found again
  // between the tips, which must be updated first.
  if (!gbl_reset_edges(ntip, tips, ne, front)) return 0;
  *cut = c;
  P[0] = c;
  P[ne] = last;
  // Ring vertices 0 at the front vertices: the nearer ends of the strip.
  for (int i = 0; i < ne; ++i) {
    // Strip edge i serves the ring at front vertex i, and the block after the loop takes the last
    // ring from the last strip edge. The values at both ends are replaced once the strip itself is
    // split.
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(surf[i], &a, &b);
    float pa[3], pb[3];
    vertex_xyz(a, pa);
    vertex_xyz(b, pb);
    RingPts& ring = rings[P[i]];
    ring.vt[0] = dist3(pa, ring.rpt[0]) <= dist3(pb, ring.rpt[0]) ? a : b;
  }
  {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(surf[ne - 1], &a, &b);
    float pa[3], pb[3];
    vertex_xyz(a, pa);
    vertex_xyz(b, pb);
    RingPts& ring = rings[P[ne]];
    ring.vt[0] = dist3(pa, ring.rpt[0]) <= dist3(pb, ring.rpt[0]) ? a : b;
  }
  Vertex* s0 = split_surface(surf[0], rings[c].rpt[0], t, rf);
  if (s0 == nullptr) return 0;
  rings[c].vt[0] = s0;
  Edge* last_surf = surf[ne - 1];
  if (ne == 1) {
    // The strip's far part after the first split.
    last_surf = nullptr;
    EdgPnt probe{};
    // The far part must lie on the same crack side as the strip edge and have the last ring point
    // strictly between its ends.
    for (Edge* e : gbl_remesh::edges_at(s0)) {
      GeoPoint g{rings[last].rpt[0][0], rings[last].rpt[0][1], rings[last].rpt[0][2]};
      float wide = 5.0f * rf;
      if (e != nullptr && sas_GetDSedge(e) == sas_GetDSedge(surf[0]) &&
          gbl_i_clstpt_edge(GEO, &wide, e, &g, &probe, 0) && probe.ratio > 0.0f &&
          probe.ratio < 1.0f) {
        last_surf = e;
        break;
      }
    }
    if (last_surf == nullptr) return 0;
  }
  Vertex* s1 = split_surface(last_surf, rings[last].rpt[0], t, rf);
  if (s1 == nullptr) return 0;
  rings[last].vt[0] = s1;
  std::vector<TipPt> chain(static_cast<std::size_t>(ntip));
  for (int i = 0; i < ntip; ++i) {
    chain[static_cast<std::size_t>(i)].vt = rings[P[i]].vt[0];
    for (int k = 0; k < 3; ++k) chain[static_cast<std::size_t>(i)].pt[k] = rings[P[i]].rpt[0][k];
  }
  return gbl_reset_edges(ntip, chain.data(), ne, surf);
}

// Replaces edges[i] by the single edge between tips i and i + 1; with four tips and three edges
// the pairs are 0-1, 1-2 and 2-3. No edge or more than one between a pair is a failure, and
// entries replaced before it stay replaced.
int gbl_reset_edges(int ntip, TipPt* tips, int ne, Edge** edges) {
  for (int i = 0; i < ne && i + 1 < ntip; ++i) {
    Face* f = nullptr;
    if (!VertsOnSameFace(tips[i].vt, tips[i + 1].vt, &f) || f == nullptr) return 0;
    Edge* e = nullptr;
    int count = 0;
    EdgeBtwnVtsOnFace(f, tips[i].vt, tips[i + 1].vt, &e, &count);
    if (count != 1 || e == nullptr) return 0;
    edges[i] = e;
  }
  return 1;
}
