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

void show(const char* text) {
  if (uikglobal.gbl_message) uikglobal.gbl_message(UIK_MSG_INFO, text);
}

}  // namespace

// Moves the point exactly onto the vertex, so coordinates and vt agree. Tolerance, face and face
// type stay as they were.
void gbl_geo_take_vertex(Map_pnt* p, Vertex* v) {
  GeoPoint at;
  red_vertex_xyz(v, &at);
  p->x = at.x;
  p->y = at.y;
  p->z = at.z;
  p->vt = v;
}

// The length comes from the edge's own geometry function. It is 0 when the edge has no description
// or no such function, so callers must be ready for 0.
void gbl_geo_edge_length(Edge* e, float* length) {
  *length = 0.0f;
  auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
  if (d && d->geo_func && d->geo_func->len_func) *length = d->geo_func->len_func(e->a_ptr);
}

// Splits at a position, where GblSptGe goes by ratio. A point nearer to an end than a thousandth
// of the edge length is refused: for length 20 that is 0.02. With length 0 the test refuses
// nothing.
int gbl_spt_ge(EdgPnt* edge_pt) {
  Edge* e = edge_pt->edge;
  if (!e) return 0;
  float len = 0.0f;
  gbl_geo_edge_length(e, &len);
  const float tol = 0.001f * len;
  GeoPoint p = {edge_pt->x, edge_pt->y, edge_pt->z};
  // An edge use and its mate start at opposite ends, so their two vertices are the ends of the
  // edge.
  for (Edgeuse* eu : {e->eeu_ptr, e->eeu_ptr ? e->eeu_ptr->eueu_mate_ptr : nullptr}) {
    if (!eu || !eu->euvu_ptr) continue;
    GeoPoint v;
    red_vertex_xyz(eu->euvu_ptr->vuv_ptr, &v);
    if (GeoDist(&p, &v) < tol) {
      err_assert_error(ERR_INFORMATION, "SPLIT_PT_CLS_V", nullptr, ERR_NO_PARAM);
      return 0;
    }
  }
  const bool front = sas_GetDCedge(e) == eFrntBdry;
  OdcObject crk = 0;
  // The crack is looked up before the split changes the edge; its front lists are refilled once
  // the split has succeeded.
  const bool owned = front && sas_GetCrkGeoEdge(e, &crk) && crk;
  EdgPnt at = *edge_pt;
  at.e_type = GEO_MODEL;
  Edge* new_e = nullptr;
  Vertex* new_v = nullptr;
  if (red_spt_ge(&at, &new_e, &new_v) != 1) return 0;
  red_setmodel(GEO_MODEL);
  if (owned) OdcSendMsg(crk, "fillFrontLists");
  gbl_geo_refresh_display();
  return 1;
}

// Finds what lies at the point and adds to it, splits it or takes the vertex already there. On
// success the point is moved onto the vertex, so the caller sees the position really used.
int gbl_place_vertex(const GblVertexLevel* lv, Map_pnt* point, float* tol, int on_face,
                     Vertex** new_vt) {
  const M_sub_type model = static_cast<M_sub_type>(GEO_MODEL + lv->level);
  Vertex* v = nullptr;
  Edge* e = nullptr;
  Face* f = point->face;
  Region* r = nullptr;
  red_setmodel(model);
  // With on_face set the check is skipped and point->face taken as given, so it must not be null;
  // gbl_add_gvf tests that first.
  const int kind = on_face ? GBL_ON_FACE : gbl_chk_point(lv->level, tol, point, &v, &e, &f, &r);
  switch (kind) {
    case 0:
      utl_echo("%s: vertex not created\n", lv->who);
      return 0;
    case GBL_ON_FACE:
    case GBL_ON_REGION: {
      const bool face = kind == GBL_ON_FACE;
      // One pointer serves both cases; the FACE or REGION argument tells lv->add which of the two
      // it is.
      void* where = face ? static_cast<void*>(f) : static_cast<void*>(r);
      if (!lv->add(face ? FACE : REGION, lv->level, point, &v, where) || !v) {
        show(face ? "Vertex could not be added to face." : "Vertex could not be added to region.");
        return 0;
      }
      break;
    }
    case GBL_ON_EDGE: {
      show("Splitting edge to add vertex. ");
      GeoPoint p = {point->x, point->y, point->z};
      EdgPnt ep{};
      // Searches only the edge that the check reported, not the whole model.
      if (!gbl_i_clstpt_edge(lv->level, tol, e, &p, &ep, 0)) return 0;
      if (!lv->split(&ep)) return 0;
      red_setmodel(model);
      VtxPnt vp{};
      // The split reports only success, so the new vertex is looked up at the split point.
      GeoPoint q = {ep.x, ep.y, ep.z};
      if (!gbl_clstpt_vertex(lv->level, tol, &q, &vp, 0)) return 0;
      v = vp.vertex;
      break;
    }
    // Counts as success: v already holds the vertex from the check.
    case GBL_ON_VERTEX:
      show("Vertex already exists. ");
      break;
    default:
      return 0;
  }
  red_setmodel(model);
  gbl_geo_take_vertex(point, v);
  *new_vt = v;
  return 1;
}

int gbl_add_vertex(Map_pnt* point, float* tol, int chk_flag, Vertex** new_vt) {
  static const GblVertexLevel geo = {GEO, red_a_gv, gbl_spt_ge, "gbl_add_vertex"};
  // Flag 3 says that the point lies on its own face; other values leave the decision to the
  // position check.
  if (!gbl_place_vertex(&geo, point, tol, chk_flag == 3, new_vt)) return 0;
  UpdateFaceDisplay();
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
      // Skips loops without edges, such as one made of a single vertex.
      if (lu->downptr == EDGEUSE) {
        Edgeuse* eu0 = lu->dwn.lueu_ptr;
        for (Edgeuse* eu = eu0; eu;) {
          float len = 0.0f;
          gbl_geo_edge_length(eu->eue_ptr, &len);
          if (!any || len < shortest) shortest = len;
          any = true;
          eu = eu->fwd.lueu_cw;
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
  // With a half size of 100 the limit is 0.01: a shortest edge of 2 is cut to 0.02, while one of
  // 0.005 is used whole. The point's own tolerance wins only when positive and smaller, so 0.001
  // is taken and 0.05 is not.
  if (l > 0.0001f * half) l *= 0.01f;
  float tol = point->c_tol > 0.0f && point->c_tol < l ? point->c_tol : l;
  Vertex* v = nullptr;
  return gbl_add_vertex(point, &tol, 3, &v);
}

namespace {

int hook_create_edge(float* tol, Map_pnt* pt0, Map_pnt* pt1, Region* region, Edge** new_edge) {
  // Copies, because GblCreateNewEdge moves end points onto vertices and the crack code's points
  // must not change.
  Map_pnt pts[2] = {*pt0, *pt1};
  CreateEdgeDsc dsc{{region, GEO}, 2, pts};
  return GblCreateNewEdge(&dsc, tol, new_edge);
}

int hook_edge_on_face(Map_pnt* pt0, Map_pnt* pt1, Edge** new_edge) {
  MapLine line{*pt0, *pt1};
  return GblAddNewEdge(&line, new_edge);
}

int hook_faces_at_point(float* tol, float* point, Face** faces, int* n) {
  GeoPoint p = {point[0], point[1], point[2]};
  return gbl_clstpt_allgeofaces(tol, &p, faces, n);
}

}  // namespace

// Must run before the crack code first calls through these hooks.
void gbl_install_crk_hooks() {
  crk_gbl_hooks.create_edge = hook_create_edge;
  crk_gbl_hooks.add_edge_on_face = hook_edge_on_face;
  crk_gbl_hooks.faces_at_point = hook_faces_at_point;
}
