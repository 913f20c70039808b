// Crack growth in the topology: a front grown to its fitted new points
// (new edges, new crack faces, the model torn along them and the edges
// subdivided again), more faces torn into a crack, and one crack merged
// into another.
#include <cmath>
#include <vector>

#include "CrkObj/crk_local.h"
#include "Gbl/gbl_crksplit.h"
#include "Gbl/gbl_facecol.h"
#include "Red/red_addcrk.h"
#include "Red/red_clear.h"
#include "Red/red_intf.h"
#include "Red/red_ops.h"
#include "Red/red_squeeze.h"
#include "Red/red_subdiv.h"
#include "Red/red_supcrk_faces.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_hierarchy.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "Utl/utl_mem.h"

namespace {

// The caller still has to return 0 itself. Nothing is undone here, so edits already made to the
// model stay in it.
void fail(const char* message, const char* echo) {
  uikglobal.gbl_message(UIK_MSG_INFO, message);
  utl_echo("%s", echo);
}

// The regions of the current model that hold the wire edges, each once.
std::vector<Region*> regions_of_edges(const std::vector<Edge*>& edges) {
  // An edge counts as wire when its use hangs directly on a shell. An edge that already bounds a
  // face has no such use and adds no region, and null edges are passed over.
  std::vector<Region*> out;
  for (Edge* e : edges) {
    Edgeuse* eu = e ? e->eeu_ptr : nullptr;
    if (!eu || eu->upptr != SHELL || !eu->up.eus_ptr) continue;
    Region* r = eu->up.eus_ptr->sr_ptr;
    bool seen = false;
    for (Region* x : out) seen = seen || x == r;
    if (!seen && r) out.push_back(r);
  }
  return out;
}

// The count is asked first so that the array can be sized. An edge with no regions gives an empty
// vector, and the list call is skipped.
std::vector<Region*> regions_at(Edge* e) {
  int n = 0;
  red_g_nre(e, &n);
  std::vector<Region*> r(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0) red_g_relist(e, r.data(), n);
  return r;
}

std::vector<Face*> faces_at(Vertex* v) {
  int n = 0;
  red_g_nfv(v, &n);
  std::vector<Face*> f(static_cast<size_t>(n > 0 ? n : 0));
  if (n > 0) red_g_fvlist(v, f.data(), n);
  return f;
}

// The edges of the current model, in ring order.
std::vector<Edge*> current_edges() {
  // The edges form a closed ring, so the walk ends on coming back to its head. The test follows
  // the push, which lets a ring of one edge yield that edge. Callers work from this copy and not
  // from the live ring.
  std::vector<Edge*> all;
  if (curr_model)
    for (Edge* e = curr_model->me_ptr; e;) {
      all.push_back(e);
      e = e->e_next;
      if (e == curr_model->me_ptr) break;
    }
  return all;
}

bool kept_category(int dc) { return dc == eSurf || dc == eOpenBdry || dc == eFrntBdry; }

// Goes down one level at a time, GEO to SDM to SRG, and gives null when either child is missing.
// Callers must expect null for edges whose lower levels are not built.
Edge* srg_of(Edge* geo) {
  void* sdm = red_child_of(EDGE, geo, GEO_MODEL);
  return sdm ? static_cast<Edge*>(red_child_of(EDGE, sdm, SDM_MODEL)) : nullptr;
}

int seg_count(Edge* srg) {
  return srg && srg->a_ptr ? static_cast<int>(red_sas_msg(EDGE, SRG_MODEL, GET_NSEG_SE, srg->a_ptr, 0, 0, 0)) : 0;
}
// The attribute answers with a pointer to the ratio, not the value. A missing edge, attribute or
// answer falls back to 1.0, which stands for even spacing.
float seg_ratio(Edge* srg) {
  if (!srg || !srg->a_ptr) return 1.0f;
  auto* r = reinterpret_cast<float*>(red_sas_msg(EDGE, SRG_MODEL, GET_RATIO_SE, srg->a_ptr, 0, 0, 0));
  return r ? *r : 1.0f;
}

// The GEO edge a sub-region edge descends from, or null.
Edge* geo_parent(Edge* srg) {
  // The type is preset to REGION so that the result stays null unless the query reports an EDGE.
  // Edges that descend from a face or from the interior of a region are thereby left out.
  sasTopEntity top{};
  top.type = REGION;
  sas_GetSrgEdgeParentEntity(srg, 0, &top);
  return top.type == EDGE ? top.top.e : nullptr;
}

// The subdivisions of the crack's edges on the sub-region level, kept
// across a growth step. The sub-region level about the front is rebuilt
// during growth, so each is kept under the GEO edge its edge descends from.
struct KeptSubdivisions {
  struct Entry {
    Edge* geo;
    int n_seg;
    float ratio;
  };
  std::vector<Entry> entries;
  // Length of one segment on the old front, taken from the last front edge met. restore() uses it
  // to size edges that have no remembered count; 0 means no front edge was found.
  float front_seg_len = 0.0f;
  int front_n_seg = 0;

  // Must run before the levels around the front are cleared, since counts and ratios are read from
  // the SRG edges. The caller's current model is pushed first and popped at the end.
  void remember() {
    redPushModel();
    red_setmodel(SRG_MODEL);
    const std::vector<Edge*> all = current_edges();
    for (Edge* e : all) {
      const int dc = sas_GetDCedge(e);
      if (!kept_category(dc)) continue;
      Entry x{geo_parent(e), seg_count(e), seg_ratio(e)};
      if (!x.geo) continue;
      if (dc == eOpenBdry) merge_split_half(e, x);
      if (dc == eFrntBdry && x.n_seg > 0) {
        front_seg_len = red_edge_len(e) / static_cast<float>(x.n_seg);
        front_n_seg = x.n_seg;
      }
      entries.push_back(x);
    }
    redPopModel();
  }

  // An open-boundary edge split at one end: the first other such edge at
  // that end counts with it.
  static void merge_split_half(Edge* e, Entry& x) {
    Vertex* ends[2] = {nullptr, nullptr};
    red_g_ve(e, &ends[0], &ends[1]);
    for (Vertex* v : ends) {
      if (!v || !v->a_ptr || !red_sas_msg(VERTEX, SRG_MODEL, TST_SPLIT_SV, v->a_ptr, 0, 0, 0)) continue;
      int n = 0;
      red_g_nev(v, &n);
      std::vector<Edge*> at(static_cast<size_t>(n > 0 ? n : 0));
      if (n > 0) red_g_evlist(v, at.data(), n);
      for (Edge* o : at) {
        if (o == e || sas_GetDCedge(o) != eOpenBdry) continue;
        const int on = seg_count(o);
        const float oratio = seg_ratio(o);
        // The counts of both halves add up, and the other half's ratio is taken when it is graded
        // and has more than one segment. For example, 3 segments at ratio 1 beside 4 at 0.5 give 7
        // segments at 0.5.
        x.n_seg += on;
        if (oratio != x.ratio && oratio != 1.0f && on > 1) x.ratio = oratio;
        break;
      }
      // One split end settles the matter, so the second vertex is not looked at once the first
      // proved to be split.
      return;
    }
  }

  void restore() const {
    redPushModel();
    red_setmodel(SRG_MODEL);
    const std::vector<Edge*> all = current_edges();
    for (Edge* e : all) {
      Edge* geo = geo_parent(e);
      if (!geo) continue;
      const int dc = sas_GetDCedge(geo);
      if (!kept_category(dc)) continue;
      // Several sub-region edges may have been recorded under one GEO edge; the first record wins.
      const Entry* known = nullptr;
      for (const Entry& x : entries)
        if (x.geo == geo && !known) known = &x;
      red_setmodel(SRG_MODEL);
      if (known && known->n_seg > 1) {
        float ratio = known->ratio;
        red_sdv_ve(e, known->n_seg, &ratio, 0);
      } else {
        // An edge without a remembered count above 1 is sized from the old front. A front edge
        // takes its segment count. Another edge takes its length over the segment length, cut to a
        // whole number: 2.6 over 0.5 gives 5. A result of 0 leaves the edge's present subdivision
        // alone.
        int n = dc == eFrntBdry ? front_n_seg
                : front_seg_len > 0.0f ? static_cast<int>(red_edge_len(e) / front_seg_len)
                                       : 0;
        float ratio = 1.0f;
        if (n > 0) red_sdv_ve(e, n, &ratio, 1);
      }
    }
    redPopModel();
  }
};

}  // namespace

// Grows the front in fixed stages: remember subdivisions, clear the levels around the old front,
// make the new edges, find or build the faces between old and new front, tear them into the crack,
// then subdivide again. The GEO model is made current again after calls that work on other levels,
// because the topology queries here act on the current model.
ODC_METHOD(crk_m_growCrack) {
  ThreeDCrkRec* c = crk_3d(self);
  Edge* edge = OdcPtrResult<Edge>(a1);
  const int edge_division = static_cast<int>(a3);
  red_setmodel(GEO_MODEL);
  int front = -1;
  if (!c || !OdcSendMsg(self, "getFrontFromEdge", OdcPtrArg(edge), OdcPtrArg(&front)) || front < 0)
    return 0;
  SifResp* r = &c->sif_resp[front];
  if (!r->fit_pts || r->n_sdv <= 0) return 0;
  KeptSubdivisions kept;
  if (edge_division == 1) kept.remember();
  red_setmodel(GEO_MODEL);

  // The front's vertices and edges are copied out before any topology changes, and the later steps
  // work from these copies.
  const std::vector<Vertex*> old_v = crk_list_entries<Vertex>(c->fronts[front].vlst);
  const std::vector<Edge*> old_e = crk_list_entries<Edge>(c->fronts[front].elst);
  Region* outside = crk_outside_region();
  for (Edge* e : old_e)
    for (Region* reg : regions_at(e)) {
      if (reg == outside) continue;
      red_d_sdmregion(reg);
      red_setmodel(GEO_MODEL);
    }
  for (Vertex* v : old_v)
    for (Face* f : faces_at(v)) {
      red_d_sdmarea(f);
      red_setmodel(GEO_MODEL);
    }
  for (Vertex* v : old_v) {
    SqzEdgesOnTip(v);
    red_setmodel(GEO_MODEL);
  }

  std::vector<Edge*> created;
  created.reserve(static_cast<size_t>(r->n_sdv) + 1);
  if (!CreateEdges(self, front, r->fit_pts, created)) return 0;
  red_setmodel(GEO_MODEL);
  // The old front edges go in first because they close the boundary of the new faces together with
  // the created edges. Duplicates are dropped, as are created edges that no longer have an edge
  // use.
  std::vector<Edge*> set = old_e;
  for (Edge* e : created) {
    bool seen = false;
    for (Edge* x : set) seen = seen || x == e;
    if (!seen && e && e->eeu_ptr) set.push_back(e);
  }

  // The new front split a face dividing the body: the part of that face
  // behind the new front is the new crack face.
  std::vector<Face*> new_faces =
      gbl_crk_InnerFacesBoundedBy(static_cast<int>(set.size()), set.data());
  const std::vector<Region*> regs = regions_of_edges(set);
  if (regs.empty() && new_faces.empty()) return 0;
  float ftol = c->tolerance / 10.0f;
  int n_faces = 0;
  Face** faces = nullptr;
  int n_split = 0;
  Edge** split = nullptr;
  int built = 1;
  // Faces are built when no dividing face supplied them. With a single region the builder also
  // hands back split edge halves; with several regions each is tried in turn.
  if (new_faces.empty() && regs.size() == 1) {
    built = crk_lib_FaceFromEdges(&ftol, static_cast<int>(set.size()), set.data(), regs[0], &n_faces,
                                  &faces, &n_split, &split);
  } else if (new_faces.empty()) {
    std::vector<Region*> rl = regs;
    built = crk_lib_FaceFromEdgesInReg(&ftol, static_cast<int>(set.size()), set.data(),
                                       static_cast<int>(rl.size()), rl.data(), &n_faces, &faces);
  }
  for (int i = 0; built && faces && i < n_faces; ++i)
    if (faces[i]) new_faces.push_back(faces[i]);
  // Both arrays belong to this method and are freed before the check on built, so a failed build
  // does not leak them. The faces were copied out above.
  if (faces) utl_free(faces);
  if (split) utl_free(split);
  if (!built) return 0;
  red_setmodel(GEO_MODEL);
  if (!new_faces.empty()) {
    std::vector<_FaceData> data;
    for (Face* f : new_faces) data.push_back({f, 0});
    _gblFaceCollection col{static_cast<int>(data.size()), data.data()};
    // The normals are made consistent before the tear, which needs the faces to be connected to
    // one another.
    if (!red_CrackFaceNormals(self, &col)) {
      fail("Collected faces not all adjacent\n", "ThreeDCrk.GrowCrack: Collected faces not all adjacent.\n");
      return 0;
    }
    red_setmodel(GEO_MODEL);
    if (red_prop_crack(self, &col, 0) != 1) return 0;
  }

  red_setmodel(GEO_MODEL);
  for (Edge* e : set) {
    red_setmodel(GEO_MODEL);
    Edge* srg = srg_of(e);
    int n = 1;
    // The minimum count falls back to 1 when it cannot be found. A missing sub-region edge,
    // however, ends the growth with a message just below.
    if (!srg || red_edge_minsubdv(srg, &n) != 1 || n < 1) n = 1;
    float ratio = 1.0f;
    red_setmodel(SRG_MODEL);
    if (!srg || red_sdv_ve(srg, n, &ratio, 1) != 1) {
      red_setmodel(GEO_MODEL);
      fail("Error subdividing edges\n", "ThreeDCrk.GrowCrack: Error subdividing edges.\n");
      return 0;
    }
  }
  // Comes after the minimum subdivision so that the remembered counts and ratios replace it.
  if (edge_division == 1) kept.restore();
  red_setmodel(GEO_MODEL);
  // Reached on success alone; the failure returns above leave this flag as it was.
  c->sif_hist_saved = 0;
  return 1;
}

// Clears the levels of the regions on both sides of each face, apart from the outside region, and
// of the face itself before tearing. Unlike growCrack, it also refills the front lists.
ODC_METHOD(crk_m_tearMoreFaces) {
  auto* faces = OdcPtrResult<_gblFaceCollection>(a1);
  const int branch = static_cast<int>(a2);
  red_setmodel(GEO_MODEL);
  Region* outside = crk_outside_region();
  for (int i = 0; faces && i < faces->num_faces; ++i) {
    Face* f = faces->face_data[i].face;
    if (!f) continue;
    Region* r1 = nullptr;
    Region* r2 = nullptr;
    red_g_rf(f, &r1, &r2);
    for (Region* reg : {r1, r2}) {
      if (!reg || reg == outside) continue;
      red_d_sdmregion(reg);
      red_setmodel(GEO_MODEL);
    }
    red_d_sdmarea(f);
    red_setmodel(GEO_MODEL);
  }
  // A null collection is replaced by an empty one, so the tear can run without added faces.
  _gblFaceCollection none{0, nullptr};
  if (red_prop_crack(self, faces ? faces : &none, branch) != 1) {
    red_setmodel(GEO_MODEL);
    fail("Error propagating the crack\n", "ThreeDCrk.TearMoreFaces:  Error propagating the crack.\n");
    return 0;
  }
  red_setmodel(GEO_MODEL);
  if (!OdcSendMsg(self, "fillFrontLists")) {
    fail("Error getting new tips\n", "ThreeDCrk.TearMoreFaces:  Error getting new tips.\n");
    return 0;
  }
  return 1;
}

ODC_METHOD(crk_m_mergeCracks) {
  auto other = static_cast<OdcObject>(a1);
  red_setmodel(GEO_MODEL);
  int n_faces = 0;
  red_NumCrackFaces(self, &n_faces);
  std::vector<Face*> faces(static_cast<size_t>(n_faces));
  // If the faces cannot be listed, the merge goes on with an empty list instead of stopping.
  if (n_faces > 0 && !red_GetCrackFaces(self, n_faces, faces.data())) faces.clear();
  std::vector<_FaceData> data;
  for (Face* f : faces) data.push_back({f, 0});
  _gblFaceCollection col{static_cast<int>(data.size()), data.data()};
  int n_edges = 0;
  // Faces and edges are gathered while they still carry this crack's number; after the renumbering
  // below they could no longer be found through self.
  red_GetNumEdgesOnFaces(&col, &n_edges);
  std::vector<Edge*> edges(static_cast<size_t>(n_edges));
  if (n_edges > 0 && !red_GetAllEdgesOnFaces(&col, n_edges, edges.data())) edges.clear();
  for (Face* f : faces) {
    red_d_sdmarea(f);
    red_setmodel(GEO_MODEL);
  }
  for (Edge* e : edges) {
    red_sqz_hge(e);
    red_setmodel(GEO_MODEL);
  }
  red_CrackCrackNormals(self, other);
  red_ReplaceCrackNum(self, other);
  red_RemoveFaceSides(static_cast<int>(faces.size()), faces.data());
  red_RemoveEdgeSides(static_cast<int>(edges.size()), edges.data());
  red_setmodel(GEO_MODEL);
  // This crack is freed last, and callers must not use it afterwards.
  return OdcSendMsg(self, "free");
}
