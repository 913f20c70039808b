// Mesh entities behind a crack front: the chain of mesh edges one element
// row behind a front, the crack-surface vertices joined to the fronts, the
// mesh front edges and the nearest front points of mesh vertices.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "CrkObj/crk_local.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mem.h"

namespace {

bool main_side(int side) { return side == sMain || side == sSymm; }

// Front vertex of the chain search: vFrntBdry or vMixedBdry.
bool front2(Vertex* v) {
  const int dc = sas_GetDCvt(v);
  return dc == vFrntBdry || dc == vMixedBdry;
}
// Front vertex of the element test: also vBranch.
bool front3(Vertex* v) {
  const int dc = sas_GetDCvt(v);
  return dc == vFrntBdry || dc == vMixedBdry || dc == vBranch;
}

void ends(Edge* e, Vertex** a, Vertex** b) { red_g_ve(e, a, b); }

float dotp(GeoPoint a, GeoPoint b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
GeoPoint sub(GeoPoint a, GeoPoint b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The crack-parent test of the mesh caches: the GEO parent of a MSH entity
// is one of the kinds given and belongs to the crack.
bool parent_in_crack(Desc_type kind, void* e, OdcObject crk, bool vertex_ok, bool edge_ok,
                     bool face_ok) {
  Desc_type k;
  void* p = crk_geo_parent(kind, e, &k);
  if (!p) return false;
  if ((k == VERTEX && !vertex_ok) || (k == EDGE && !edge_ok) || (k == FACE && !face_ok)) return false;
  if (k == REGION) return false;
  return crk_geo_in_crack(k, p, crk) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Mesh caches

void crk_count_mesh_caches(OdcObject crack, int* n_verts, int* n_edges) {
  int nv = 0;
  int ne = 0;
  if (curr_model) {
    for (Vertex* v : red_ring_list(curr_model->mv_ptr, &Vertex::v_next)) {
      if (!parent_in_crack(VERTEX, v, crack, true, true, true)) continue;
      if (main_side(sas_GetDSvt(v)) || front2(v)) ++nv;
    }
    for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next)) {
      if (!parent_in_crack(EDGE, e, crack, false, true, true)) continue;
      if (main_side(sas_GetDSedge(e)) || sas_GetDCedge(e) == eFrntBdry) ++ne;
    }
  }
  *n_verts = nv;
  *n_edges = ne;
}

int CheckCdVertex(Vertex* v) {
  for (Edge* e : crk_vt_edge_list(v)) {
    Vertex* o = crk_other_vt(e, v);
    if (o && sas_VtIsPartOfCrk(o) && front2(o)) return 5;
  }
  return 1;
}

void GetCdVertices(OdcObject crack, int* count, Vertex** verts) {
  const int room = *count;
  int n = 0;
  if (curr_model)
    for (Vertex* v : red_ring_list(curr_model->mv_ptr, &Vertex::v_next)) {
      if (n >= room) break;
      if (!parent_in_crack(VERTEX, v, crack, true, true, true)) continue;
      if (!main_side(sas_GetDSvt(v)) || sas_GetDCvt(v) != vSurf) continue;
      if (CheckCdVertex(v) != 5) continue;
      verts[n++] = v;
    }
  *count = n;
}

int GetCrkFrontMeshEdges(OdcObject crack, int* count, Edge** edges) {
  const int room = *count;
  int n = 0;
  if (curr_model)
    for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next)) {
      if (n >= room) break;
      if (sas_GetDCedge(e) != eFrntBdry) continue;
      if (!parent_in_crack(EDGE, e, crack, false, true, true)) continue;
      edges[n++] = e;
    }
  *count = n;
  return n;
}

int GetCrkFrontPoints(int n_verts, Vertex** verts, int n_edges, Edge** front_edges,
                      GeoPoint* out_pts, Edge** out_edges, float* out_dist) {
  for (int j = 0; j < n_edges; ++j)
    if (!front_edges[j] || front_edges[j]->cnt < 0) return 0;
  int found = 0;
  for (int i = 0; i < n_verts; ++i) {
    if (!verts[i] || verts[i]->cnt < 0) return 0;
    const GeoPoint p = crk_xyz(verts[i]);
    Edge* best = nullptr;
    GeoPoint bp{0, 0, 0};
    float bd = 0.0f;
    for (int j = 0; j < n_edges; ++j) {
      Vertex* a = nullptr;
      Vertex* b = nullptr;
      ends(front_edges[j], &a, &b);
      const GeoPoint pa = crk_xyz(a);
      const GeoPoint pb = crk_xyz(b);
      GeoLine line{pa, sub(pb, pa)};
      GeoPoint c{};
      GeoPointPar t = 0.0f;
      GeoClstPtLine(&line, &p, &c, &t);
      if (t < -0.05f || t > 1.05f) continue;
      const GeoPoint d = sub(c, p);
      const float dd = std::sqrt(dotp(d, d));
      if (!best || dd < bd) {
        best = front_edges[j];
        bp = c;
        bd = dd;
      }
    }
    out_edges[i] = best;
    out_pts[i] = best ? bp : GeoPoint{0, 0, 0};
    out_dist[i] = best ? bd : 0.0f;
    if (best) ++found;
  }
  return found;
}

// ---------------------------------------------------------------------------
// The chain behind a front

namespace {

// A crack face's edges, and whether one of them touches the front: the part
// of the chain test that depends on the face alone.
struct FrontFace {
  bool at_front = false;
  std::vector<Edge*> edges;
};

FrontFace front_face_of(Face* face) {
  FrontFace out;
  if (!face || !sas_FaceIsPartOfCrk(face)) return out;
  out.edges = crk_face_edges(face);
  for (Edge* e : out.edges) {
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    ends(e, &a, &b);
    if (front3(a) || front3(b)) out.at_front = true;
  }
  return out;
}

// The chain step across a front face: its edge from start, not back to
// prev, that leaves the front.
int front_face_next(const FrontFace& face, Vertex* prev, Vertex* start, Edge** next) {
  if (!face.at_front) return 0;
  for (Edge* e : face.edges) {
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    ends(e, &a, &b);
    if (a != start && b != start) continue;
    if (a == prev || b == prev) continue;
    if (front3(a) || front3(b)) continue;
    *next = e;
    return 1;
  }
  return 0;
}

}  // namespace

int crk_sup_CrackFrontFace(Face* face, Vertex* prev, Vertex* start, Edge** next) {
  return front_face_next(front_face_of(face), prev, start, next);
}

int GetCrkMeshCDEdges(OdcObject crack, int front, Edge*** edges, int* count) {
  int room = *count;
  int n = 0;
  auto push = [&](Edge* e) {
    if (n >= room || !*edges) {
      const int grown = std::max(10, 2 * n);
      auto* p = static_cast<Edge**>(utl_calloc(static_cast<unsigned>(grown), sizeof(Edge*)));
      for (int i = 0; i < n; ++i) p[i] = (*edges)[i];
      if (*edges) utl_free(*edges);
      *edges = p;
      room = grown;
    }
    (*edges)[n++] = e;
  };
  redPushModel();
  lstHandle vl = nullptr;
  OdcSendMsg(crack, "getFrontVLST", front, OdcPtrArg(&vl));
  *count = 0;
  if (!vl || lstSIZE(vl) < 2) {
    redPopModel();
    return 0;
  }
  lstPtr x = nullptr;
  lstRETRIEVE(vl, lstNUM(vl, 1), &x);
  Vertex* A = *static_cast<Vertex**>(x);
  lstRETRIEVE(vl, lstNUM(vl, 2), &x);
  Vertex* B = *static_cast<Vertex**>(x);
  const GeoPoint fdir = sub(crk_xyz(A), crk_xyz(B));
  Vertex* tip = A;
  for (int level = GEO_MODEL; level < MSH_MODEL && tip; ++level)
    tip = static_cast<Vertex*>(red_child_of(VERTEX, tip, level));
  red_setmodel(MSH_MODEL);
  if (!tip) {
    redPopModel();
    return 0;
  }
  Vertex* start = nullptr;
  Vertex* prev = nullptr;
  Face* start_face = nullptr;
  for (Face* f : crk_vt_faces(tip)) {
    Desc_type k;
    void* p = crk_geo_parent(FACE, f, &k);
    if (!p || k != FACE || !sas_FaceIsPartOfCrkObj(static_cast<Face*>(p), crack)) continue;
    if (!main_side(sas_GetDSface(f))) continue;
    Edge* back = nullptr;
    for (Edge* e : crk_face_edges(f)) {
      Vertex* a = nullptr;
      Vertex* b = nullptr;
      ends(e, &a, &b);
      if (!front2(a) && !front2(b)) {
        back = e;
        break;
      }
    }
    if (back) {
      push(back);
      Vertex* a = nullptr;
      Vertex* b = nullptr;
      ends(back, &a, &b);
      if (sas_GetDCvt(a) == vOpenBdry) {
        start = b, prev = a;
      } else if (sas_GetDCvt(b) == vOpenBdry) {
        start = a, prev = b;
      } else if (dotp(sub(crk_xyz(a), crk_xyz(b)), fdir) > 0.0f) {
        start = b, prev = a;
      } else {
        start = a, prev = b;
      }
    } else {
      Edge* pick = nullptr;
      for (int pass = 0; pass < 2 && !pick; ++pass)
        for (Edge* e : crk_vt_edge_list(tip)) {
          if (!sas_EdgeIsPartOfCrk(e) || !main_side(sas_GetDSedge(e))) continue;
          const int dc = sas_GetDCedge(e);
          if (pass == 0 ? dc == eOpenBdry : dc != eFrntBdry) {
            pick = e;
            break;
          }
        }
      if (!pick) continue;
      Vertex* a = nullptr;
      Vertex* b = nullptr;
      ends(pick, &a, &b);
      start = front2(a) ? b : a;
      prev = start == a ? b : a;
    }
    start_face = f;
    break;
  }
  if (!start_face) {
    if (*edges && n == 0) {
      // nothing appended
    }
    *count = 0;
    redPopModel();
    return 0;
  }
  Vertex* first_start = start;
  // At most one step per edge of the model: the budget runs along the
  // model's edge ring as the chain grows, so a chain that never closes stops
  // without a count of the whole model first.
  Edge* const ring = curr_model ? curr_model->me_ptr : nullptr;
  Edge* budget = ring;
  // Neighbouring steps test the same faces: each face is read once.
  std::unordered_map<Face*, FrontFace> seen;
  while (budget) {
    budget = budget->e_next == ring ? nullptr : budget->e_next;
    Face* found = nullptr;
    Edge* next = nullptr;
    for (Edge* e : crk_vt_edge_list(start)) {
      for (Face* f : crk_edge_face_list(e)) {
        auto it = seen.find(f);
        if (it == seen.end()) it = seen.emplace(f, front_face_of(f)).first;
        if (front_face_next(it->second, prev, start, &next)) {
          found = f;
          break;
        }
      }
      if (found) break;
    }
    if (!found || found == start_face) break;
    push(next);
    prev = start;
    start = crk_other_vt(next, start);
    if (start == first_start) break;
  }
  *count = n;
  redPopModel();
  return 1;
}
