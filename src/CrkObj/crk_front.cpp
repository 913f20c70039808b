// Crack fronts and tips of a three-dimensional crack: finding the fronts in
// the topology, the front and tip selectors, the per-front point arrays,
// the crack's size values and the mesh caches next to the fronts.
#include <cmath>
#include <cstdio>
#include <vector>

#include "CrkObj/crk_local.h"
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

// Finds the fronts of a crack from the classes of its vertices and edges and answers questions
// about them. Each front has a slot with a start vertex, a start edge, the vertex and edge lists
// walked from them, and an array record for points along it. crk_m_fillFrontLists rebuilds the
// slots and drops the point records, so it has to run after the topology changes and before the
// selectors, lengths and point methods are used. Many of those methods take an edge and look up
// which front's list holds it. The mesh caches are separate and have their own refresh.
CrkGblHooks crk_gbl_hooks = {nullptr, nullptr, nullptr};

// ---------------------------------------------------------------------------
// Topology helpers

GeoPoint crk_xyz(Vertex* v) {
  GeoPoint p{0, 0, 0};
  // A null vertex gives the origin, which looks like a real point, so callers that care test the
  // vertex themselves.
  if (v) red_vertex_xyz(v, &p);
  return p;
}

Vertex* crk_other_vt(Edge* e, Vertex* v) {
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  // If v is not an end of e, the first end comes back.
  return a == v ? b : a;
}

int crk_vt_edges(Vertex* v, Edge*** out) {
  // The array is newly allocated and belongs to the caller; the return value is its length.
  std::vector<Edge*> l = crk_vt_edge_list(v);
  *out = static_cast<Edge**>(crk_zalloc(static_cast<long>(l.size()), sizeof(Edge*)));
  for (std::size_t i = 0; i < l.size(); ++i) (*out)[i] = l[i];
  return static_cast<int>(l.size());
}

int crk_edge_faces(Edge* e, Face*** out) {
  std::vector<Face*> l = crk_edge_face_list(e);
  *out = static_cast<Face**>(crk_zalloc(static_cast<long>(l.size()), sizeof(Face*)));
  for (std::size_t i = 0; i < l.size(); ++i) (*out)[i] = l[i];
  return static_cast<int>(l.size());
}

static float dist(GeoPoint a, GeoPoint b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

template <class T>
static T* lst_at(lstHandle l, int slot) {
  if (!l) return nullptr;
  // Slots count from 1, so the last element is at lstSIZE. A position past the end, or an empty
  // list, gives null.
  lstPos p = lstNUM(l, slot);
  if (p == lstEND(l)) return nullptr;
  lstPtr e = nullptr;
  lstRETRIEVE(l, p, &e);
  // The list stores pointers and hands back the address of the stored element, hence the extra
  // dereference.
  return e ? *static_cast<T**>(e) : nullptr;
}

template <class T>
static bool lst_has(lstHandle l, T* x) {
  if (!l) return false;
  for (lstPos p = lstFIRST(l); p != lstEND(l); p = lstNEXT(l, p)) {
    lstPtr e = nullptr;
    lstRETRIEVE(l, p, &e);
    if (*static_cast<T**>(e) == x) return true;
  }
  return false;
}

static ThreeDCrkRec* me(OdcObject self) { return crk_3d(self); }

static bool front_ok(ThreeDCrkRec* c, long front) {
  // Slots are allocated ahead of use, so an index must lie below both the number of fronts and the
  // number of slots.
  return c && front >= 0 && front < c->num_fronts && front < c->alloc_fronts;
}

// Empties (creating when needed) both lists of a slot.
static void reset_lists(CrkFrontLists& f) {
  if (f.vlst)
    lstCLEAR(f.vlst);
  else
    lstINIT(&f.vlst, sizeof(Vertex*));
  if (f.elst)
    lstCLEAR(f.elst);
  else
    lstINIT(&f.elst, sizeof(Edge*));
}

static void free_lists(CrkFrontLists& f) {
  if (f.vlst) lstFREE(&f.vlst);
  if (f.elst) lstFREE(&f.elst);
  // reset_lists decides between creating and clearing by testing these handles, so a freed one
  // must not stay set.
  f.vlst = f.elst = nullptr;
}

static bool is_front_edge(Edge* e, OdcObject crk) {
  return sas_EdgeIsPartOfCrkObj(e, crk) && sas_GetDCedge(e) == eFrntBdry;
}

// The first front edge of the crack at a vertex.
static Edge* first_front_edge(Vertex* v, OdcObject crk) {
  // On a closed front two front edges meet at the vertex; the order of the edge list decides which
  // is taken, and with it the direction of the walk.
  for (Edge* e : crk_vt_edge_list(v))
    if (is_front_edge(e, crk)) return e;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Finding the fronts

static void walk(OdcObject self, ThreeDCrkRec* c, int slot) {
  // The slot's start vertex and edge must be set beforehand; the lists run from that vertex, so it
  // decides which end is first.
  reset_lists(c->fronts[slot]);
  FillFrontLST(self, c->end_bdry_vt[slot], c->end_bdry_edge[slot], c->fronts[slot].vlst,
               c->fronts[slot].elst);
}

// 1 when an edge of a non-front edge at v ends at one of the old starts.
static bool joined_to_old_start(Vertex* v, const std::vector<Vertex*>& old) {
  for (Edge* e : crk_vt_edge_list(v)) {
    // Front edges are skipped because a neighbour along the same front says nothing about growth.
    // If v is itself an old start, any other edge at v has it as an end and counts as joined.
    if (sas_GetDCedge(e) == eFrntBdry) continue;
    Vertex* a = nullptr;
    Vertex* b = nullptr;
    red_g_ve(e, &a, &b);
    for (Vertex* o : old)
      if (o && (o == a || o == b)) return true;
  }
  return false;
}

// The start of a closed front: an old start still on the front, else the
// front vertex grown out of one (joined to it by an edge), else fallback.
static Vertex* closed_front_start(OdcObject self, const std::vector<Vertex*>& verts,
                                  const std::vector<Vertex*>& old, Vertex* fallback) {
  auto on_front = [&](Vertex* v) {
    return sas_VtIsPartOfCrkObj(v, self) && sas_GetDCvt(v) == vFrntBdry;
  };
  // An unmoved start wins over a grown one, so this pass runs over all old starts first. Old
  // pointers are only compared with vertices now in the model, not dereferenced, since the old
  // vertex may be gone.
  for (Vertex* o : old)
    for (Vertex* v : verts)
      if (o && v == o && on_front(v)) return v;
  for (Vertex* v : verts)
    if (on_front(v) && joined_to_old_start(v, old)) return v;
  return fallback;
}

ODC_METHOD(crk_m_fillFrontLists) {
  ThreeDCrkRec* c = me(self);
  red_setmodel(GEO_MODEL);
  std::vector<Vertex*> old;
  // Taken before the slots are overwritten; the old starts are needed below to keep each front
  // starting at the same end.
  for (int i = 0; i < c->num_fronts && i < c->alloc_fronts; ++i) old.push_back(c->end_bdry_vt[i]);
  const int old_num = c->num_fronts;

  for (int i = 0; i < c->alloc_fronts; ++i) {
    // Goes over all allocated slots, not just those in use. The point records go too, as they
    // describe the old fronts.
    free_lists(c->fronts[i]);
    crk_free_sifresp(&c->sif_resp[i]);
  }

  std::vector<Vertex*> verts = curr_model ? red_ring_list(curr_model->mv_ptr, &Vertex::v_next) : std::vector<Vertex*>{};
  std::vector<Vertex*> ends;
  for (Vertex* v : verts) {
    if (!sas_VtIsPartOfCrkObj(v, self)) continue;
    const int dc = sas_GetDCvt(v);
    // These vertex classes mark where a front stops, so finding one means the fronts are
    // open-ended rather than a closed loop.
    if (dc == vMixedBdry || dc == vBranch) ends.push_back(v);
  }

  if (!ends.empty()) {
    // One candidate for each front edge at each end vertex, so a front with two ends is usually
    // listed twice, once from either side.
    std::vector<std::pair<Vertex*, Edge*>> cand;
    for (Vertex* v : ends)
      for (Edge* e : crk_vt_edge_list(v))
        if (is_front_edge(e, self)) cand.emplace_back(v, e);
    // Room for the worst case, in which each candidate is a front of its own; the walk below
    // writes into slot n before knowing whether it is kept.
    crk_grow_fronts(c, static_cast<int>(cand.size()));
    int n = 0;
    for (auto& [v, e] : cand) {
      c->end_bdry_vt[n] = v;
      c->end_bdry_edge[n] = e;
      walk(self, c, n);
      bool known = false;
      lstHandle el = c->fronts[n].elst;
      for (lstPos p = lstFIRST(el); p != lstEND(el) && !known; p = lstNEXT(el, p)) {
        lstPtr x = nullptr;
        lstRETRIEVE(el, p, &x);
        Edge* fe = *static_cast<Edge**>(x);
        // One shared edge is enough to call the walk a repeat. With a front from A to B, slot 0 is
        // walked from A; the walk from B fills slot 1, meets an edge of slot 0, and n stays 1, so
        // the next candidate reuses slot 1.
        for (int k = 0; k < n && !known; ++k) known = lst_has(c->fronts[k].elst, fe);
      }
      if (!known) ++n;
    }
    // A slot a repeated walk used last keeps no lists.
    for (int i = n; i < c->alloc_fronts; ++i) {
      free_lists(c->fronts[i]);
      c->end_bdry_vt[i] = nullptr;
      c->end_bdry_edge[i] = nullptr;
    }
    c->num_fronts = n;
  } else {
    Vertex* closed = nullptr;
    Vertex* open = nullptr;
    for (Vertex* v : verts) {
      if (!sas_VtIsPartOfCrkObj(v, self)) continue;
      const int dc = sas_GetDCvt(v);
      // Without end vertices a vertex inside a front can only belong to a closed one, and a single
      // closed front is recorded.
      if (dc == vFrntBdry && !closed) closed = v;
      if (dc == vOpenBdry && !open) open = v;
    }
    for (int i = 0; i < c->alloc_fronts; ++i) c->end_bdry_vt[i] = nullptr, c->end_bdry_edge[i] = nullptr;
    if (closed) {
      closed = closed_front_start(self, verts, old, closed);
      c->end_bdry_vt[0] = closed;
      c->end_bdry_edge[0] = first_front_edge(closed, self);
      walk(self, c, 0);
      c->num_fronts = 1;
    } else {
      if (open) {
        // The crack has no front here. An open boundary start is still noted in slot 0, but with
        // num_fronts 0 the selectors treat the slot as out of range.
        c->end_bdry_vt[0] = open;
        for (Edge* e : crk_vt_edge_list(open))
          if (sas_EdgeIsPartOfCrkObj(e, self) && sas_GetDCedge(e) == eOpenBdry) {
            c->end_bdry_edge[0] = e;
            break;
          }
      }
      c->num_fronts = 0;
    }
  }

  // Keep each front's old start end.
  if (c->num_fronts == old_num) {
    for (int i = 0; i < c->num_fronts; ++i) {
      if (joined_to_old_start(c->end_bdry_vt[i], old)) continue;
      Vertex* last = lst_at<Vertex>(c->fronts[i].vlst, lstSIZE(c->fronts[i].vlst));
      // A closed front ends where it starts, so there is no other end to change to.
      if (!last || last == c->end_bdry_vt[i] || !joined_to_old_start(last, old)) continue;
      c->end_bdry_vt[i] = last;
      c->end_bdry_edge[i] = first_front_edge(last, self);
      walk(self, c, i);
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Front and tip selectors

ODC_METHOD(crk_m_getNumFronts) { return me(self)->num_fronts; }

ODC_METHOD(crk_m_getTipVertex) {
  ThreeDCrkRec* c = me(self);
  if (!front_ok(c, a1)) return 0;
  Vertex* v = c->end_bdry_vt[a1];
  // The stored vertex may have left the crack since the last fill, so its class is checked again
  // before it is handed out.
  if (!v || !sas_VtIsPartOfCrkObj(v, self) || sas_GetDCvt(v) == vNot) return 0;
  return OdcPtrArg(v);
}

ODC_METHOD(crk_m_setTipVertex) {
  ThreeDCrkRec* c = me(self);
  if (!front_ok(c, a1)) return 0;
  Vertex* v = OdcPtrResult<Vertex>(a3);
  // a1 is the front, a2 the edge and a3 the vertex. With the vertex already in place nothing is
  // walked and a2 is ignored.
  if (v != c->end_bdry_vt[a1]) {
    c->end_bdry_vt[a1] = v;
    c->end_bdry_edge[a1] = OdcPtrResult<Edge>(a2);
    walk(self, c, static_cast<int>(a1));
  }
  return 1;
}

ODC_METHOD(crk_m_getTipEdge) {
  ThreeDCrkRec* c = me(self);
  if (!front_ok(c, a1)) return 0;
  Edge* e = c->end_bdry_edge[a1];
  if (!e || !is_front_edge(e, self)) return 0;
  return OdcPtrArg(e);
}

ODC_METHOD(crk_m_getFrontVLST) {
  ThreeDCrkRec* c = me(self);
  lstHandle* out = OdcPtrResult<lstHandle>(a2);
  // The list stays the property of the crack record: callers must not free it, and the next
  // crk_m_fillFrontLists does. A bad index stores null and returns 0.
  if (out) *out = front_ok(c, a1) ? c->fronts[a1].vlst : nullptr;
  return front_ok(c, a1) ? 1 : 0;
}

ODC_METHOD(crk_m_getFrontELST) {
  ThreeDCrkRec* c = me(self);
  lstHandle* out = OdcPtrResult<lstHandle>(a2);
  if (out) *out = front_ok(c, a1) ? c->fronts[a1].elst : nullptr;
  return front_ok(c, a1) ? 1 : 0;
}

ODC_METHOD(crk_m_getNumCrkFrntEdges) {
  ThreeDCrkRec* c = me(self);
  int* n = OdcPtrResult<int>(a2);
  if (n) *n = front_ok(c, a1) && c->fronts[a1].elst ? lstSIZE(c->fronts[a1].elst) : 0;
  // Returns the object itself even for a bad index; only the count, then 0, tells.
  return self;
}

// The first front (with a start vertex) whose list holds x; -1 for none.
template <class T>
static int front_holding(ThreeDCrkRec* c, T* x, bool edges) {
  for (int i = 0; i < c->num_fronts && i < c->alloc_fronts; ++i) {
    if (!c->end_bdry_vt[i]) continue;
    // A vertex can lie on more than one front, for instance at a shared end; the lowest index
    // wins.
    if (lst_has(edges ? c->fronts[i].elst : c->fronts[i].vlst, x)) return i;
  }
  return -1;
}

// The front of an edge without messages; -1 for none.
static int front_of_edge(ThreeDCrkRec* c, Edge* e) { return e ? front_holding(c, e, true) : -1; }

ODC_METHOD(crk_m_getFrontFromEdge) {
  ThreeDCrkRec* c = me(self);
  const int f = front_holding(c, OdcPtrResult<Edge>(a1), true);
  // On failure *a2 is left as it was, so callers must look at the result.
  if (f < 0) {
    uikglobal.gbl_message(UIK_MSG_INFO, "Edge not found on crack front\n");
    utl_echo("ThreeDCrkEdge:GetFrontFromEdge -> edge not found on crack front.\n");
    return 0;
  }
  if (int* out = OdcPtrResult<int>(a2)) *out = f;
  return 1;
}

ODC_METHOD(crk_m_getFrontFromVert) {
  ThreeDCrkRec* c = me(self);
  const int f = front_holding(c, OdcPtrResult<Vertex>(a1), false);
  if (f < 0) {
    uikglobal.gbl_message(UIK_MSG_INFO, "Vertex not found on crack front\n");
    utl_echo("ThreeDCrkEdge:GetFrontFromVert -> vertex not found on crack front.\n");
    return 0;
  }
  if (int* out = OdcPtrResult<int>(a2)) *out = f;
  return 1;
}

ODC_METHOD(crk_m_getFrontEdge) {
  ThreeDCrkRec* c = me(self);
  Edge** out = OdcPtrResult<Edge*>(a1);
  for (int i = 0; i < c->num_fronts && i < c->alloc_fronts; ++i) {
    if (!c->end_bdry_vt[i] || !c->fronts[i].elst || lstSIZE(c->fronts[i].elst) == 0) continue;
    if (out) *out = lst_at<Edge>(c->fronts[i].elst, 1);
    return 1;
  }
  if (out) *out = nullptr;
  uikglobal.gbl_message(UIK_MSG_INFO, "No crack front edges\n");
  utl_echo("ThreeDCrkEdge:GetFrontEdge -> no crack front edges.\n");
  return 0;
}

ODC_METHOD(crk_m_getTipVertices) {
  ThreeDCrkRec* c = me(self);
  Vertex** first = OdcPtrResult<Vertex*>(a2);
  Vertex** last = OdcPtrResult<Vertex*>(a3);
  lstHandle l = front_ok(c, a1) ? c->fronts[a1].vlst : nullptr;
  // Returns 1 even for a bad index or an empty list; the null pointers are the only sign.
  if (first) *first = lst_at<Vertex>(l, 1);
  if (last) *last = l ? lst_at<Vertex>(l, lstSIZE(l)) : nullptr;
  return 1;
}

ODC_METHOD(crk_m_closedFront) {
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  crk_m_getTipVertices(self, msg, a1, OdcPtrArg(&a), OdcPtrArg(&b), 0, 0, 0);
  // Relies on the walk listing the start vertex of a closed front again at the end. The null test
  // keeps a missing front from counting as closed.
  return a && a == b;
}

static bool crack_side(Face* f, OdcObject crk) {
  if (!sas_FaceIsPartOfCrkObj(f, crk)) return false;
  const int side = sas_GetDSface(f);
  return side == sMain || side == sSymm;
}

ODC_METHOD(crk_m_getCrkFaceFromPt) {
  float* pt = OdcPtrResult<float>(a1);
  Edge* e = OdcPtrResult<Edge>(a2);
  float* tol = OdcPtrResult<float>(a3);
  Face** out = OdcPtrResult<Face*>(a4);
  if (out) *out = nullptr;
  // Faces at the edge are tried first; the point search runs only when none fits and the hook,
  // point and tolerance are all present.
  if (e)
    for (Face* f : crk_edge_face_list(e))
      if (crack_side(f, self)) {
        if (out) *out = f;
        return 1;
      }
  if (crk_gbl_hooks.faces_at_point && pt && tol) {
    Face* faces[20] = {};
    // Passed in as the capacity and read back as the number found; the loop is bounded by both
    // this and the array size.
    int n = 20;
    if (crk_gbl_hooks.faces_at_point(tol, pt, faces, &n))
      for (int i = 0; i < n && i < 20; ++i)
        if (faces[i] && crack_side(faces[i], self)) {
          if (out) *out = faces[i];
          return 1;
        }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Front points

ODC_METHOD(crk_m_setNumSubdvPts) {
  ThreeDCrkRec* c = me(self);
  const int f = front_of_edge(c, OdcPtrResult<Edge>(a1));
  if (f < 0) return 0;
  const int n = static_cast<int>(a2);
  AllocSifResp(self, f, n);
  // The count is kept in the options as well, where crk_m_setSubdvPts reads it, so this call comes
  // before that one.
  c->crk_options->n_sdv = n;
  return self;
}

ODC_METHOD(crk_m_getNumSubdvPts) {
  ThreeDCrkRec* c = me(self);
  const int f = front_of_edge(c, OdcPtrResult<Edge>(a1));
  return f < 0 ? 0 : c->sif_resp[f].n_sdv;
}

ODC_METHOD(crk_m_getSubdvPts) {
  ThreeDCrkRec* c = me(self);
  const int f = front_of_edge(c, OdcPtrResult<Edge>(a1));
  if (f < 0) return 0;
  const SifResp& r = c->sif_resp[f];
  GeoPoint* pts = OdcPtrResult<GeoPoint>(a2);
  LocBasis* bas = OdcPtrResult<LocBasis>(a3);
  // n_sdv counts intervals, so there is one point more: 8 subdivisions fill 9 entries, and the
  // caller's buffers must have room for them. Either buffer may be null.
  for (int i = 0; r.n_sdv > 0 && i <= r.n_sdv; ++i) {
    if (pts) pts[i] = r.pt_list[i];
    if (bas) bas[i] = r.loc_triad[i];
  }
  return 1;
}

ODC_METHOD(crk_m_setSubdvPts) {
  ThreeDCrkRec* c = me(self);
  const int f = front_of_edge(c, OdcPtrResult<Edge>(a1));
  const int n = c->crk_options->n_sdv;
  if (f < 0 || n <= 0) return 0;
  SifResp& r = c->sif_resp[f];
  // Copy no more than the record holds.
  const int k = n < r.n_sdv ? n : r.n_sdv;
  // The count used is the smaller of the option and the record: with 10 in the options and 8 in
  // the record, points 0 to 8 are copied. The option can differ because it is common to all fronts
  // and holds the last count set.
  if (k <= 0) return 0;
  const GeoPoint* pts = OdcPtrResult<const GeoPoint>(a2);
  const LocBasis* bas = OdcPtrResult<const LocBasis>(a3);
  for (int i = 0; i <= k; ++i) {
    if (pts) r.pt_list[i] = pts[i];
    if (bas) r.loc_triad[i] = bas[i];
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Size values

ODC_METHOD(crk_m_getCrackArea) {
  if (float* v = OdcPtrResult<float>(a1)) *v = me(self)->area;
  return 1;
}
ODC_METHOD(crk_m_getCrackVolume) {
  if (float* v = OdcPtrResult<float>(a1)) *v = me(self)->volume;
  return 1;
}
ODC_METHOD(crk_m_getCrackTolerance) {
  if (float* v = OdcPtrResult<float>(a1)) *v = me(self)->tolerance;
  return 1;
}

ODC_METHOD(crk_m_setCrackTolerance) {
  float len = 0.0f;
  AvgCrkFrntElemLength(self, &len);
  // Stored once, not followed: the getter returns this value until the method is called again,
  // even if the mesh has changed.
  me(self)->tolerance = len;
  return 1;
}

ODC_METHOD(crk_m_crackFrontLength) {
  ThreeDCrkRec* c = me(self);
  const int f = front_of_edge(c, OdcPtrResult<Edge>(a1));
  if (f < 0) return 0;
  float len = 0.0f;
  if (!FrontLength(c->fronts[f].elst, &len)) return 0;
  if (float* out = OdcPtrResult<float>(a2)) *out = len;
  if (int* out = OdcPtrResult<int>(a3)) *out = f;
  return 1;
}

ODC_METHOD(crk_m_totalFrontLength) {
  ThreeDCrkRec* c = me(self);
  float total = 0.0f;
  float* out = OdcPtrResult<float>(a1);
  for (int i = 0; i < c->num_fronts && i < c->alloc_fronts; ++i) {
    if (!c->end_bdry_vt[i]) continue;
    float len = 0.0f;
    // One front that cannot be measured fails the whole sum and leaves *out untouched; a crack
    // without fronts gives 0 and succeeds.
    if (!c->fronts[i].elst || !FrontLength(c->fronts[i].elst, &len)) return 0;
    total += len;
  }
  if (out) *out = total;
  return 1;
}

ODC_METHOD(crk_m_setNumCrkFrntElems) {
  int n = 0;
  NumCrkFrntElems(self, &n);
  // Cached for crk_m_getNumCrkFrntElems, which does not count again, so this must be called after
  // the mesh changes.
  me(self)->num_front_elems = n;
  return 1;
}

ODC_METHOD(crk_m_getNumCrkFrntElems) { return me(self)->num_front_elems; }

ODC_METHOD(crk_m_crackMouthLength) {
  ThreeDCrkRec* c = me(self);
  float* out = OdcPtrResult<float>(a1);
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  if (c->num_fronts > 0) crk_m_getTipVertices(self, msg, 0, OdcPtrArg(&a), OdcPtrArg(&b), 0, 0, 0);
  // The straight distance between the ends of front 0, not a length along the mouth. It is 0 for a
  // closed front, whose ends are the same vertex, and for a crack without fronts.
  if (out) *out = a && b ? dist(crk_xyz(a), crk_xyz(b)) : 0.0f;
  return 1;
}

ODC_METHOD(crk_m_getCrackType) {
  Region** out = OdcPtrResult<Region*>(a1);
  red_setmodel(GEO_MODEL);
  Region* first = curr_model ? curr_model->mr_ptr : nullptr;
  Face* face = nullptr;
  if (curr_model)
    for (Face* f : red_ring_list(curr_model->mf_ptr, &Face::f_next))
      if (sas_FaceIsPartOfCrkObj(f, self)) {
        face = f;
        break;
      }
  // The result is 1 without a crack face, 2 when the face borders the model's first region, and 3
  // when it lies elsewhere, with that face's own region stored.
  if (!face) {
    if (out) *out = first;
    return 1;
  }
  Region* r1 = nullptr;
  Region* r2 = nullptr;
  red_g_rf(face, &r1, &r2);
  if (first && (first == r1 || first == r2)) {
    if (out) *out = first;
    return 2;
  }
  if (out) *out = face->ffu_ptr && face->ffu_ptr->fus_ptr ? face->ffu_ptr->fus_ptr->sr_ptr : nullptr;
  return 3;
}

ODC_METHOD(crk_m_setFrontRegionFlag) {
  me(self)->front_region = static_cast<int>(a1);
  return 1;
}
ODC_METHOD(crk_m_getFrontRegionFlag) { return me(self)->front_region; }
ODC_METHOD(crk_m_setFrontRegion) {
  ThreeDCrkRec* c = me(self);
  c->front_region = static_cast<int>(a1);
  // A null radius changes the flag and keeps the radius as it was.
  if (const float* r = OdcPtrResult<const float>(a2)) c->front_radius = *r;
  return 1;
}
ODC_METHOD(crk_m_getFrontRegion) {
  ThreeDCrkRec* c = me(self);
  if (int* f = OdcPtrResult<int>(a1)) *f = c->front_region;
  if (float* r = OdcPtrResult<float>(a2)) *r = c->front_radius;
  return 1;
}

// ---------------------------------------------------------------------------
// Mesh caches

ODC_METHOD(crk_m_setMeshCdPoints) {
  ThreeDCrkRec* c = me(self);
  // The caller's current model is saved here and restored at the end, so there must be no return
  // in between.
  redPushModel();
  red_setmodel(MSH_MODEL);
  crk_release(c->cd_verts);
  crk_release(c->front_edges);
  // The pointers and counts are cleared before counting starts, so nothing called from here on can
  // find the released arrays in the record.
  c->cd_verts = nullptr;
  c->front_edges = nullptr;
  c->num_verts = c->num_edges = 0;
  int nv = 0;
  int ne = 0;
  // Counting comes first because the arrays are allocated at exactly these sizes.
  crk_count_mesh_caches(self, &nv, &ne);
  c->cd_verts = static_cast<Vertex**>(crk_zalloc(nv, sizeof(Vertex*)));
  c->front_edges = static_cast<Edge**>(crk_zalloc(ne, sizeof(Edge*)));
  if (nv > 0) GetCdVertices(self, &nv, c->cd_verts);
  if (ne > 0) GetCrkFrontMeshEdges(self, &ne, c->front_edges);
  // Stored after the fill, because the fill calls receive the addresses of the counts and may
  // change them.
  c->num_verts = nv;
  c->num_edges = ne;
  redPopModel();
  return self;
}
