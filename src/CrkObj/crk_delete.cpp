// Taking a crack out of the model: the front region of a three-dimensional
// crack ("delSubVolume"), the deletion of the crack ("deleteCrack"), and
// the steps both crack kinds share.
#include <vector>

#include "CrkObj/crk_intern.h"
#include "CrkObj/crk_local.h"
#include "Dgb/dgb_message.h"
#include "Red/red_clear.h"
#include "Red/red_deledge.h"
#include "Red/red_glue.h"
#include "Red/red_intf.h"
#include "Red/red_ops.h"
#include "Red/red_squeeze.h"
#include "Red/red_supcrk.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_msg.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

// Takes a crack apart in the geometry model and closes the gap it leaves. Deletion removes the
// front region first, then squeezes the crack edges, asks the user about split vertices, and glues
// each main-side entity to its mate: vertices before edges, edges before faces. The closing step
// frees the crack object, so nothing may use it afterwards. Steps that can fail return 0, which
// stops the deletion. The geometry model is selected again between steps because the current model
// is shared state that the calls in between may leave changed.
std::vector<Face*> crk_faces_of_edge(Edge* e) {
  Face** list = nullptr;
  const int n = crk_edge_faces(e, &list);
  std::vector<Face*> out(list, list + (n > 0 ? n : 0));
  crk_release(list);
  return out;
}

// Gives the face of the first use of the edge that belongs to a loop. The walk ends when it comes
// back to the first use, so an edge used by no loop gives null.
Face* crk_loop_face_of(Edge* e) {
  Edgeuse* eu = nullptr;
  red_g_eue(e, FIRST, &eu);
  Edgeuse* first = eu;
  while (eu) {
    if (eu->upptr == LOOPUSE && eu->up.eulu_ptr && eu->up.eulu_ptr->lufu_ptr)
      return eu->up.eulu_ptr->lufu_ptr->fuf_ptr;
    red_g_eue(e, NEXT, &eu);
    if (eu == first) break;
  }
  return nullptr;
}

// With crack_faces_too false, a face that is part of any crack keeps its areas. The faces are
// copied into a vector first, so the list is already released when the areas go.
void crk_rebuild_areas(Edge* e, bool crack_faces_too) {
  for (Face* f : crk_faces_of_edge(e)) {
    if (!crack_faces_too && sas_FaceIsPartOfCrk(f)) continue;
    red_d_sdmarea(f);
    red_setmodel(GEO_MODEL);
  }
}

// Works in two attempts: the first removes the areas of the plain faces only, the second those of
// the crack faces as well. It returns 0 only when both squeezes fail.
int crk_squeeze_crack_edge(Edge* e) {
  crk_rebuild_areas(e, false);
  if (!red_sqz_hge(e)) {
    uikglobal.gbl_message(0, "Failed to squeeze a geometry edge.");
    uikglobal.gbl_message(0, "Automatically trying again. If it fails,");
    uikglobal.gbl_message(0, "delete extra edges and vertices, then try again.");
    red_setmodel(GEO_MODEL);
    crk_rebuild_areas(e, true);
    if (!red_sqz_hge(e)) return 0;
  }
  red_setmodel(GEO_MODEL);
  return 1;
}

// The crack is freed last, because the crack code is still removed through it. The caller must not
// touch the object after this returns.
int crk_finish_delete(OdcObject crack, const std::vector<Edge*>& glued) {
  red_setmodel(GEO_MODEL);
  red_del_hier_crkcode(crack);
  for (Edge* e : glued) {
    // Edges whose cnt is zero or less are passed over before their geometry is touched.
    if (e->cnt <= 0) continue;
    red_setmodel(GEO_MODEL);
    red_rev_edge_geom(e);
    red_SubdivGeoEdge(e);
  }
  red_setmodel(GEO_MODEL);
  OdcSendMsg(crack, "free");
  return 1;
}

// Returns 1 to go on and 0 when the user cancels. With once set, a single Ok covers all split
// vertices; otherwise each one is asked about.
int crk_split_vertices_ok(OdcObject crack, bool once) {
  red_setmodel(GEO_MODEL);
  if (!curr_model) return 1;
  for (Vertex* v : red_ring_list(curr_model->mv_ptr, &Vertex::v_next)) {
    if (!sas_VtIsPartOfCrkObj(v, crack)) continue;
    const int dc = sas_GetDCvt(v);
    // A main-side vertex is tested whatever its class; on another side only front and mixed
    // boundary vertices are.
    if (sas_GetDSvt(v) != sMain && dc != vFrntBdry && dc != vMixedBdry) continue;
    if (sas_geo_vertex(TST_SPLIT_GV, sas_w(v->a_ptr)) != 1) continue;
    uikglobal.gbl_message(1, "Trouble deleting crack.");
    const char* lines[] = {"Crack might not be deleted properly",
                           "and could corrupt the model. Continue?", nullptr};
    const char* buttons[] = {"Ok", "Cancel", nullptr};
    // The answer is compared with 0, the place of "Ok" in the button list; any other answer stops
    // the deletion.
    const bool ok = DgbBlockingMessage(lines, buttons) == 0;
    red_setmodel(GEO_MODEL);
    if (!ok) return 0;
    if (once) break;
  }
  return 1;
}

namespace {

bool in_crack(Face* f, OdcObject crack) {
  OdcObject owner = 0;
  return sas_GetCrkGeoFace(f, &owner) && owner == crack;
}

bool has_main_side_edge(Face* f) {
  for (Edge* e : crk_face_edges(f))
    if (e && sas_GetDSedge(e) == sMain) return true;
  return false;
}

}  // namespace

ODC_METHOD(crk_m_delSubVolume) {
  ThreeDCrkRec* c = crk_3d(self);
  if (!c) return 0;
  // Cleared before the model is looked at, so it is reset even when there is no current model and
  // the method returns early with 1.
  c->front_region = 0;
  red_setmodel(GEO_MODEL);
  if (!curr_model) return 1;
  // Interior front-region faces; those touching the main side go last.
  std::vector<Face*> first, last;
  for (Face* f : red_ring_list(curr_model->mf_ptr, &Face::f_next)) {
    if (!in_crack(f, self) || sas_GetDSface(f) != sNot) continue;
    if (sas_geo_face(GET_TMPL, sas_w(f->a_ptr)) != 1) continue;
    (has_main_side_edge(f) ? last : first).push_back(f);
  }
  first.insert(first.end(), last.begin(), last.end());
  for (Face* f : first) {
    red_d_gintf(f);
    red_setmodel(GEO_MODEL);
  }
  // The marks of the edges go; the marked inner edges of the crack too.
  std::vector<Edge*> marked;
  for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next)) {
    // The mark is read before it is cleared. Clearing covers every edge of the model, while only
    // marked edges of this crack can go on to be deleted.
    const bool was = sas_geo_edge(GET_TMPL, sas_w(e->a_ptr)) == 1;
    sas_geo_edge(SET_TMPL, sas_w(e->a_ptr), 0);
    if (!was || !sas_EdgeIsPartOfCrkObj(e, self)) continue;
    const DCedge dc = sas_GetDCedge(e);
    // Open-boundary and front edges stay here even when marked; the single-face pass below can
    // still take them.
    if (dc != eOpenBdry && dc != eFrntBdry) marked.push_back(e);
  }
  for (Edge* e : marked) {
    red_d_ge(e);
    red_setmodel(GEO_MODEL);
  }
  // Crack edges left with one face.
  std::vector<Edge*> single;
  for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next)) {
    if (!sas_EdgeIsPartOfCrkObj(e, self)) continue;
    int n = 0;
    // Counted only now, since the deletions above change the faces around an edge: one that had
    // two faces and lost one counts 1 and goes.
    red_g_nfe_unique(e, &n);
    if (n == 1) single.push_back(e);
  }
  for (Edge* e : single) {
    red_d_ge(e);
    red_setmodel(GEO_MODEL);
  }
  return 1;
}

ODC_METHOD(crk_m_deleteCrack) {
  if (!crk_3d(self)) return 0;
  OdcSendMsg(self, "delSubVolume");
  red_setmodel(GEO_MODEL);
  if (!curr_model) return 0;
  // Sub-domain areas of the crack faces, then every crack edge squeezed.
  for (Face* f : red_ring_list(curr_model->mf_ptr, &Face::f_next)) {
    if (!sas_FaceIsPartOfCrkObj(f, self)) continue;
    red_d_sdmarea(f);
    red_setmodel(GEO_MODEL);
  }
  for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next)) {
    if (!sas_EdgeIsPartOfCrkObj(e, self)) continue;
    // Nothing has been glued at this point, and a failed squeeze ends the deletion with the crack
    // object still alive.
    if (!crk_squeeze_crack_edge(e)) return 0;
  }
  // Split tip and main-side vertices: asked about once.
  if (!crk_split_vertices_ok(self, true)) return 0;
  // A branch crack stays.
  std::vector<Vertex*> verts;
  std::vector<Edge*> edges;
  std::vector<Face*> faces;
  bool branch = false;
  for (Vertex* v : red_ring_list(curr_model->mv_ptr, &Vertex::v_next)) {
    if (!sas_VtIsPartOfCrkObj(v, self)) continue;
    // Branch mates are looked for while the pairs are collected, so a branch crack is recognised
    // before any gluing.
    if (sas_VtHasBranchMate(v)) branch = true;
    // Only the main side of a pair is collected. Without that test each pair would come up twice,
    // once from either side.
    if (sas_GetMateVt(v) && sas_GetDSvt(v) == sMain) verts.push_back(v);
  }
  for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next)) {
    if (!sas_EdgeIsPartOfCrkObj(e, self)) continue;
    if (sas_EdgeHasBranchMate(e)) branch = true;
    if (sas_GetMateEdge(e) && sas_GetDSedge(e) == sMain) edges.push_back(e);
  }
  if (branch) {
    utl_echo("ThreeDCrk:DeleteCrack -> branch crack can not be deleted.\n");
    return 0;
  }
  for (Face* f : red_ring_list(curr_model->mf_ptr, &Face::f_next))
    if (sas_FaceIsPartOfCrkObj(f, self) && sas_GetMateFace(f) && sas_GetDSface(f) == sMain)
      faces.push_back(f);
  // Glue the two sides back: vertices, surface edges, other edges, faces.
  for (Vertex* v : verts) {
    red_setmodel(GEO_MODEL);
    // The mate is asked for at the moment of gluing and may be gone by then, since an earlier
    // gluing can change the pairs.
    if (Vertex* m = sas_GetMateVt(v)) red_glue_gv(v, m);
  }
  std::vector<Edge*> order;
  for (Edge* e : edges)
    if (sas_GetDCedge(e) == eSurf) order.push_back(e);
  for (Edge* e : edges)
    if (sas_GetDCedge(e) != eSurf) order.push_back(e);
  for (Edge* e : order) {
    red_setmodel(GEO_MODEL);
    Edge* m = sas_GetMateEdge(e);
    if (!m) continue;
    // Stopping here skips crk_finish_delete, so the crack object is not freed.
    if (!red_glue_crkedge(self, e, m)) {
      utl_echo("Error gluing crack edges - abort\n");
      return 0;
    }
  }
  for (Face* f : faces) {
    red_setmodel(GEO_MODEL);
    if (Face* m = sas_GetMateFace(f)) red_glue_gf(f, m);
  }
  // order holds the same edges as edges, surface ones first, including any that had no mate left
  // to glue.
  return crk_finish_delete(self, order);
}
