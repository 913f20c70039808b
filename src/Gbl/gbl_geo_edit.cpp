// The geometry page's commands: vertices, edges and faces added, deleted
// and merged, the edge split at a ratio, and a crack deleted.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Err/err.h"
#include "Gbl/gbl_geopage.h"
#include "Gbl/gbl_groups.h"
#include "Gbl/gbl_ncl.h"
#include "Gbl/gbl_state.h"
#include "Gsw/gsw_defseg.h"
#include "Gsw/gsw_update.h"
#include "Red/red.h"
#include "Red/red_deledge.h"
#include "Red/red_delvert.h"
#include "Red/red_delwire.h"
#include "Red/red_intf.h"
#include "Red/red_joinedge.h"
#include "Red/red_mrgface.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Red/red_split.h"
#include "Red/red_squeeze.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"

namespace {

void show(const char* text) {
  if (uikglobal.gbl_message) uikglobal.gbl_message(UIK_MSG_INFO, text);
}

// After a split or squeeze of a crack-front edge the crack refills its
// front lists.
void refill_fronts(bool front, OdcObject crk) {
  if (front && crk) OdcSendMsg(crk, "fillFrontLists");
}

// True only for a crack-front edge whose crack is found, which is then in *crk. Ask before the
// edge is split or squeezed and refill the crack's lists afterwards.
bool front_owner(Edge* e, OdcObject* crk) {
  *crk = 0;
  return sas_GetDCedge(e) == eFrntBdry && sas_GetCrkGeoEdge(e, crk) && *crk;
}

// msg selects between clearing and testing the split mark; only the test uses the return value.
int split_flag(Vertex* v, int msg) { return sas_geo_vertex(msg, sas_w(v->a_ptr)); }

}  // namespace

// ---------------------------------------------------------------------------
// Splits

int GblSptGe(EdgPnt* edge_pt, Edge** new_edge, Vertex** new_vt) {
  // Cleared before the checks, so a refused or failed split leaves null in the outputs and not an
  // old pointer.
  if (new_edge) *new_edge = nullptr;
  if (new_vt) *new_vt = nullptr;
  if (!edge_pt || !edge_pt->edge) return 0;
  // Written as a negated range so that a NaN ratio is refused too. The limits count as inside:
  // 0.03 is split, 0.02 gives the message.
  if (!(edge_pt->ratio >= 0.03f && edge_pt->ratio <= 0.97f)) {
    err_assert_error(ERR_INFORMATION, "SPLIT_PT_CLS_V", nullptr, ERR_NO_PARAM);
    return 0;
  }
  red_setmodel(GEO_MODEL);
  OdcObject crk = 0;
  const bool front = front_owner(edge_pt->edge, &crk);
  // The model constant goes into a copy, which leaves the caller's e_type untouched.
  EdgPnt at = *edge_pt;
  at.e_type = GEO_MODEL;
  Edge* e = nullptr;
  Vertex* v = nullptr;
  if (red_spt_ge(&at, &e, &v) != 1) return 0;
  red_setmodel(GEO_MODEL);
  refill_fronts(front, crk);
  gbl_geo_refresh_display();
  if (new_edge) *new_edge = e;
  if (new_vt) *new_vt = v;
  return 1;
}

// Undoes a split by squeezing the edge. The owning crack is looked up while the edge is still
// intact, and red_sqz_ge gets the address of a local pointer, so edge_pt stays as it was.
int gbl_unspt_ge(EdgPnt* edge_pt) {
  if (!edge_pt || !edge_pt->edge) return 0;
  red_setmodel(GEO_MODEL);
  Edge* e = edge_pt->edge;
  OdcObject crk = 0;
  const bool front = front_owner(e, &crk);
  if (red_sqz_ge(&e) != 1) return 0;
  red_setmodel(GEO_MODEL);
  refill_fronts(front, crk);
  gbl_geo_refresh_display();
  return 1;
}

// ---------------------------------------------------------------------------
// Vertices

int gbl_add_gve(EdgPnt* edge_pt) { return edge_pt ? gbl_spt_ge(edge_pt) : 0; }

int gbl_add_ngvf(gblPtCollection* col) {
  if (!col) return 0;
  int result = 0;
  // Starts at entry 1, so the first point of the collection is not added. The result is that of
  // the last point alone: an earlier failure does not show, and a collection of one point gives 0.
  for (int i = 1; i < col->num_pts; ++i) result = gbl_add_gvf(&col->pt_data[i]);
  return result;
}

// The points carry no face and are added with flag 0, so gbl_add_vertex decides by position
// whether each goes into a region, onto a face or edge, or meets an existing vertex. As in
// gbl_add_ngvf, the last point alone gives the result.
int gbl_add_gvr(gblTdPtCollection* col) {
  if (!col) return 0;
  float center[3], half = 0.0f;
  gbl_chk_modelsize(center, &half);
  float tol = 0.0001f * half;
  int result = 0;
  for (int i = 0; i < col->num_pts; ++i) {
    Map_pnt p{};
    p.x = col->pt_data[i].x;
    p.y = col->pt_data[i].y;
    p.z = col->pt_data[i].z;
    p.c_tol = tol;
    Vertex* v = nullptr;
    result = gbl_add_vertex(&p, &tol, 0, &v);
  }
  return result;
}

// A vertex that still carries the split mark is removed by squeezing an edge at it back together;
// another one goes through red_d_gve. Only the second way shows a message on failure.
int gbl_del_gve(VtxPnt* vpt) {
  if (!vpt || !vpt->vertex) return 0;
  red_setmodel(GEO_MODEL);
  Vertex* v = vpt->vertex;
  // A wire edge at the vertex does not keep it split.
  Vertexuse* first = v->vvu_ptr;
  // Goes once round the ring of vertex uses, with the first use as the end mark.
  for (Vertexuse* vu = first; vu;) {
    // An edge use that hangs directly on a shell instead of a loop belongs to a wire edge.
    if (vu->upptr == EDGEUSE && vu->up.vueu_ptr->upptr == SHELL) split_flag(v, CLR_SPLIT_GV);
    vu = vu->vu_next;
    if (vu == first) break;
  }
  // Tested only after the walk, which may just have cleared the mark.
  if (split_flag(v, TST_SPLIT_GV) == 1) {
    if (first && first->upptr == EDGEUSE) {
      // The edge is enough here, since gbl_unspt_ge reads nothing else from the record.
      EdgPnt ep{};
      ep.edge = first->up.vueu_ptr->eue_ptr;
      return gbl_unspt_ge(&ep);
    }
    return 0;
  }
  if (red_d_gve(v) == 1) {
    red_setmodel(GEO_MODEL);
    gbl_geo_refresh_display();
    return 1;
  }
  show("Vertex not deleted. ");
  return 0;
}

int gbl_del_gv(gblVtCollection* col) {
  if (!col) return 0;
  // The groups are told while the vertices still exist; after the deletion the pointers in col may
  // no longer be valid. A vertex that then cannot be deleted has been passed to the groups all the
  // same.
  gbl_group_del_gv(col);
  const int result =
      gbl_delete_each(gbl_vts_of(col), red_d_gv, GEO_MODEL, "A vertex could not be deleted. ", true);
  UpdateFaceDisplay();
  return result;
}

// ---------------------------------------------------------------------------
// Edges and faces

namespace {

// A wire edge: its end vertices no longer count as split vertices.
int delete_wire(Edge* e) {
  Vertex *a = nullptr, *b = nullptr;
  // The ends must be read, and their marks cleared, before the edge is gone.
  red_g_ve(e, &a, &b);
  if (a) split_flag(a, CLR_SPLIT_GV);
  if (b) split_flag(b, CLR_SPLIT_GV);
  return red_d_nm_ge(e);
}

}  // namespace

int gbl_del_ge(gblEdgeCollection* col) {
  if (!col) return 0;
  gbl_group_del_ge(col);
  const int result =
      gbl_delete_each(gbl_edges_of(col), red_d_ge, GEO_MODEL, "An edge could not be deleted. ", false);
  UpdateFaceDisplay();
  return result;
}

// Works like gbl_del_ge, but each edge goes through delete_wire, so its end vertices can later be
// deleted as ordinary ones.
int gbl_del_ger(gblEdgeCollection* col) {
  if (!col) return 0;
  gbl_group_del_ge(col);
  const int result = gbl_delete_each(gbl_edges_of(col), delete_wire, GEO_MODEL,
                                     "An edge could not be deleted. ", false);
  UpdateFaceDisplay();
  return result;
}

int gbl_del_gf(_gblFaceCollection* col) {
  if (!col) return 0;
  gbl_group_del_gf(col);
  const int result = gbl_delete_each(gbl_faces_of(col), red_d_gintf, GEO_MODEL,
                                     "A face could not be deleted. ", false);
  UpdateFaceDisplay();
  return result;
}

int gbl_del_gfr(_gblFaceCollection* col) {
  if (!col) return 0;
  gbl_group_del_gf(col);
  red_setmodel(GEO_MODEL);
  // One face per surface, crack faces left alone.
  std::vector<Face*> kept;
  // Holds the surface descriptions already met. Faces with descriptions P, P and Q keep the first
  // and the third, so red_d_gf is called once for each surface.
  std::set<void*> surfaces;
  for (int i = 0; i < col->num_faces; ++i) {
    Face* f = col->face_data[i].face;
    if (!f || f->cnt <= 0 || sas_FaceIsPartOfCrk(f)) continue;
    void* surface = reinterpret_cast<void*>(sas_face(GET_F_GEOMDESC, sas_w(f->a_ptr)));
    if (!surfaces.insert(surface).second) continue;
    kept.push_back(f);
  }
  const int result =
      gbl_delete_each(kept, red_d_gf, GEO_MODEL, "A face could not be deleted. ", true);
  UpdateFaceDisplay();
  return result;
}

int gbl_mrg_gf(EdgPnt* edge_pt) {
  if (!edge_pt || !edge_pt->edge) return 0;
  red_setmodel(GEO_MODEL);
  Edge* e = edge_pt->edge;
  // An edge that belongs to a crack is refused before the geometry is touched.
  if (sas_GetDSedge(e) != sNot) {
    show("Delete crack before merging faces");
    utl_echo("gbl_mrg_gf: Delete crack before merging faces.\n");
    return 0;
  }
  int n = 0;
  // Counts each face once, so an edge with a single face or with three is refused.
  red_g_nfe_unique(e, &n);
  if (n != 2) {
    show("Can only merge two faces");
    utl_echo("gbl_mrg_gf: Can only merge two geometry faces.\n");
    return 0;
  }
  Face* gone = nullptr;
  if (red_mrg_gf(e, &gone) != 1 || !gone) {
    red_setmodel(GEO_MODEL);
    show("Failed to merge faces");
    utl_echo("gbl_mrg_gf: Failed to merge geometry faces.\n");
    return 0;
  }
  red_setmodel(GEO_MODEL);
  // The merge hands back the face it removed, and a collection of one entry takes that face out of
  // the groups.
  _FaceData fd{gone, GEO};
  _gblFaceCollection one{1, &fd};
  gbl_group_del_gf(&one);
  UpdateFaceDisplay();
  return 1;
}

// ---------------------------------------------------------------------------
// Deleting a crack

int gbl_del_crk(EdgPnt* edge_pt) {
  // The picked edge must lie on the opening or the front of a crack. The crack's faces, edges and
  // vertices leave the groups first, because the groups would otherwise point to deleted entities;
  // they are not put back when deleteCrack returns 0.
  if (!edge_pt || !edge_pt->edge) return 0;
  red_setmodel(GEO_MODEL);
  Edge* edge = edge_pt->edge;
  const DCedge dc = sas_GetDCedge(edge);
  OdcObject crk = 0;
  if ((dc != eOpenBdry && dc != eFrntBdry) || !sas_GetCrkGeoEdge(edge, &crk) || !crk) return 0;
  // The three loops run over curr_model, which is the geometry only because it was selected at the
  // start.
  for (Face* f : red_ring_list(curr_model->mf_ptr, &Face::f_next)) {
    if (!sas_FaceIsPartOfCrkObj(f, crk)) continue;
    _FaceData d{f, GEO};
    _gblFaceCollection one{1, &d};
    gbl_group_del_gf(&one);
  }
  for (Edge* e : red_ring_list(curr_model->me_ptr, &Edge::e_next)) {
    if (!sas_EdgeIsPartOfCrkObj(e, crk)) continue;
    EdgeData d{e, GEO};
    gblEdgeCollection one{1, &d};
    gbl_group_del_ge(&one);
  }
  for (Vertex* v : red_ring_list(curr_model->mv_ptr, &Vertex::v_next)) {
    if (!sas_VtIsPartOfCrkObj(v, crk)) continue;
    VtData d{v, GEO};
    gblVtCollection one{1, &d};
    gbl_group_del_gv(&one);
  }
  // The crack object does the deletion itself, and its zero result means failure.
  const int done = static_cast<int>(OdcSendMsg(crk, "deleteCrack", OdcPtrArg(edge)));
  red_setmodel(GEO_MODEL);
  if (!done) return 0;
  UpdateCrackDisplay();
  return 1;
}
