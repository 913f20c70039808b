// The mesh-level (MSH) accessors, their level base and the geometry of
// mesh nodes: midside nodes of edges and surface normals at vertices.
#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_local.h"

namespace {

// The flag argument of CTXT_FULL arrives as a2 and becomes io; a message other than CTXT_FREE
// gives a full conversion.
Sas_cvt cvt_of(int message, void* block, Sas_word io) {
  return Sas_cvt{message == CTXT_FREE, static_cast<int>(io), block};
}

// Records the parent kind first and the parent link only if that kind is allowed. A refused kind
// therefore stays in upptr while up keeps its old value, and cvt_up later treats that link as
// hidden.
template <class B>
Sas_word set_up(Sas_accessor self, int message, Desc_type kind, void* eb, B* lb,
                Sas_word parent_kind, Sas_word parent) {
  lb->upptr = static_cast<int>(parent_kind);
  if (!sas_parent_allowed(kind, MSH, lb->upptr)) return sas_w(lb);
  lb->up = sas_p<void>(parent);
  // The parent goes along with its kind so that the mate receives the parent's own crack mate,
  // while the kind itself is passed as a plain value (-1). A REGION parent is not forwarded.
  if (parent_kind != REGION) sas_to_mate(self, message, kind, eb, parent_kind, -1, parent, lb->upptr);
  return sas_w(lb);
}

// The permission test is repeated from the stored upptr, so upptr must already be valid when the
// link is converted.
template <class B>
void cvt_up(const Sas_cvt& c, Desc_type kind, B* lb) {
  sas_cvt_up(c, &lb->up, lb->upptr, sas_parent_allowed(kind, MSH, lb->upptr), "up");
}

// The weights of the two ends of an edge for its midside node: the quarter
// point next to a crack-front vertex, else the middle.
void midside_weights(Vertex* a, Vertex* b, float* wa, float* wb) {
  // A vertex without an entity block can still count as front through sas_VtIsTip; only the
  // frac_code test needs the block.
  auto front = [](Vertex* v) {
    return sas_VtIsTip(v) || (v->a_ptr != nullptr &&
                              (static_cast<V_attrib*>(v->a_ptr)->frac_code & 0xff) == 3);
  };
  bool fa = front(a), fb = front(b);
  // The larger weight pulls the node towards the front end. With a at x = 0 on the front and b at
  // x = 4, the node lands at 0.75 * 0 + 0.25 * 4 = 1. Two front ends, or none, give the middle, 2.
  if (fa && !fb) {
    *wa = 0.75f;
    *wb = 0.25f;
  } else if (fb && !fa) {
    *wa = 0.25f;
    *wb = 0.75f;
  } else {
    *wa = *wb = 0.5f;
  }
}

}  // namespace

// Fallback for the accessors below. For the link and DELETE messages a1 is the level block, not
// the entity block, so callers must translate it first. Unknown messages abort.
Sas_word sas_msh(int message, Sas_word a1, Sas_word a2, Sas_word, Sas_word) {
  switch (message) {
    case INSTANCE: sas_base_instance("sas_msh");
    case DELETE:
      if (a1 != 0) att_free(sas_p<void>(a1));
      return a1;
    case CTXT_FREE:
    case CTXT_FULL: return a1;
    case SET_M_V_PTR:
      // The link is word 0 of the level block, whatever its type, so a block sent here has to
      // begin with that link.
      if (a1 != 0) sas_links(sas_p<void>(a1))[0] = sas_p<void>(a2);
      return a1;
    case GET_M_V_PTR: return a1 != 0 ? sas_w(sas_links(sas_p<void>(a1))[0]) : 0;
    // A mesh region keeps no element type.
    case SET_M_R_TYPE: return a1;
    case GET_M_R_TYPE: return 0;
    default: sas_unanswered("sas_msh");
  }
}

// The model has no mesh block, so INSTANCE yields 0 here instead of reaching the base, which would
// abort.
Sas_word sas_msh_model(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  if (message == INSTANCE) return 0;
  return sas_msh(message, a1, a2, a3, a4);
}

Sas_word sas_msh_vertexuse(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  if (message == INSTANCE) return 0;
  return sas_msh(message, a1, a2, a3, a4);
}

// INSTANCE, DELETE and the two CTXT messages work on the level block itself; all others take the
// entity block and look the level block up below.
Sas_word sas_msh_region(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: return sas_w(att_alloc(MSH_REGION_ATTR, sizeof(Mshr_attr)));
    case DELETE: return sas_msh(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* d = sas_p<Mshr_attr>(a1);
      sas_cvt_desc(cvt_of(message, d, a2), sas_f(&d->vr_ptr), REGION, "vr_ptr");
      return a1;
    }
    default: break;
  }
  void* d = sas_data_of(REGION, sas_p<void>(a1), 5);
  // An entity that is not at mesh level answers 0, even to unknown messages; only SET_M_R_TYPE
  // hands back its argument.
  if (d == nullptr) return message == SET_M_R_TYPE ? a1 : 0;
  return sas_msh(message, sas_w(d), a2, a3, a4);
}

Sas_word sas_msh_face(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: {
      auto* d = static_cast<Mshf_attr*>(att_alloc(MSH_FACE_ATTR, sizeof(Mshf_attr)));
      // A new block starts with its own kind as parent kind, before any SET_M_UPPTR.
      d->upptr = FACE;
      return sas_w(d);
    }
    case DELETE: return sas_msh(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: cvt_up(cvt_of(message, sas_p<void>(a1), a2), FACE, sas_p<Mshf_attr>(a1)); return a1;
    default: break;
  }
  void* eb = sas_p<void>(a1);
  auto* d = static_cast<Mshf_attr*>(sas_data_of(FACE, eb, 5));
  if (d == nullptr) return 0;
  switch (message) {
    case SET_M_UPPTR: return set_up(sas_msh_face, message, FACE, eb, d, a2, a3);
    case GET_M_UPPTR: return d->upptr;
    case SET_M_F_TYPE:
      d->bemface_type = static_cast<int>(a2);
      // Only a mesh face lying on a parent face passes its type to the crack mate.
      if (d->upptr == FACE) sas_to_mate(sas_msh_face, message, FACE, eb, a2, -1, 0, -1);
      return sas_w(d);
    case GET_M_F_TYPE: return d->bemface_type;
    case SET_BEMELEM_NUM: d->bemelem_num = static_cast<int>(a2); return sas_w(d);
    case GET_BEMELEM_NUM: return d->bemelem_num;
    // The base gets the level block d in place of the entity block a1.
    default: return sas_msh(message, sas_w(d), a2, a3, a4);
  }
}

Sas_word sas_msh_edge(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: {
      auto* d = static_cast<Mshe_attr*>(att_alloc(MSH_EDGE_ATTR, sizeof(Mshe_attr)));
      d->upptr = EDGE;
      return sas_w(d);
    }
    case DELETE: return sas_msh(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: cvt_up(cvt_of(message, sas_p<void>(a1), a2), EDGE, sas_p<Mshe_attr>(a1)); return a1;
    default: break;
  }
  void* eb = sas_p<void>(a1);
  auto* d = static_cast<Mshe_attr*>(sas_data_of(EDGE, eb, 5));
  if (d == nullptr) return 0;
  switch (message) {
    case SET_M_UPPTR: return set_up(sas_msh_edge, message, EDGE, eb, d, a2, a3);
    case GET_M_UPPTR: return d->upptr;
    case SET_MIDSIDE_ME:
    case CLR_MIDSIDE_ME:
      // Stores 1 for SET_MIDSIDE_ME and 0 for CLR_MIDSIDE_ME. The message itself is forwarded, so
      // the crack mate follows in both cases.
      d->midside_code = message == SET_MIDSIDE_ME;
      sas_to_mate(sas_msh_edge, message, EDGE, eb, 0, -1, 0, -1);
      return sas_w(d);
    case GET_MIDSIDE_COORD:
      // The node position is computed on request, not stored. Without the midside flag the result
      // is 0 and the caller's array stays untouched.
      if (d->midside_code == 0) return 0;
      sas_GetENodeCoords(static_cast<E_attrib*>(eb)->e_ptr, sas_p<float>(a2));
      return 1;
    case SET_NODE_NUM: d->node_num = static_cast<int>(a2); return sas_w(d);
    case GET_NODE_NUM: return d->node_num;
    default: return sas_msh(message, sas_w(d), a2, a3, a4);
  }
}

Sas_word sas_msh_vertex(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: {
      auto* d = static_cast<Mshv_attr*>(att_alloc(MSH_VERT_ATTR, sizeof(Mshv_attr)));
      d->upptr = VERTEX;
      return sas_w(d);
    }
    case DELETE: return sas_msh(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: cvt_up(cvt_of(message, sas_p<void>(a1), a2), VERTEX, sas_p<Mshv_attr>(a1)); return a1;
    default: break;
  }
  void* eb = sas_p<void>(a1);
  auto* d = static_cast<Mshv_attr*>(sas_data_of(VERTEX, eb, 5));
  if (d == nullptr) return 0;
  switch (message) {
    case SET_M_UPPTR: return set_up(sas_msh_vertex, message, VERTEX, eb, d, a2, a3);
    case GET_M_UPPTR: return d->upptr;
    case SET_NODE_NUM: d->node_num = static_cast<int>(a2); return sas_w(d);
    case GET_NODE_NUM: return d->node_num;
    // a2 is the face on which the normal is wanted and a3 receives the three floats; the result is
    // 1 on success, else 0.
    case GET_NODE_NORMAL:
      return sas_GetVFaceNormal(static_cast<V_attrib*>(eb)->v_ptr, sas_p<Face>(a2),
                                sas_p<float>(a3));
    default: return sas_msh(message, sas_w(d), a2, a3, a4);
  }
}

// ---------------------------------------------------------------------------
// Mesh-node geometry

void sas_GetENodeCoords(Edge* e, float xyz[3]) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  // An end without an entity block enters the weighting as the origin.
  float pa[3] = {0, 0, 0}, pb[3] = {0, 0, 0};
  if (a->a_ptr) sas_vertex(GET_XYZ, sas_w(a->a_ptr), sas_w(pa));
  if (b->a_ptr) sas_vertex(GET_XYZ, sas_w(b->a_ptr), sas_w(pb));
  float wa, wb;
  midside_weights(a, b, &wa, &wb);
  for (int i = 0; i < 3; ++i) xyz[i] = wa * pa[i] + wb * pb[i];
}

// Same weighting as sas_GetENodeCoords, applied to the parameters that each end's vertex use holds
// on this face. An end without such a use counts as (0, 0).
void sas_GetENodeParCoords(Edge* e, Face* f, GeoSurfPar* par) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  float ua[2] = {0, 0}, ub[2] = {0, 0};
  Vertexuse* vu = nullptr;
  if (red_chk_vuonface(a, f, &vu) && vu->a_ptr) sas_vertexuse(GET_UV, sas_w(vu->a_ptr), sas_w(ua));
  vu = nullptr;
  if (red_chk_vuonface(b, f, &vu) && vu->a_ptr) sas_vertexuse(GET_UV, sas_w(vu->a_ptr), sas_w(ub));
  float wa, wb;
  midside_weights(a, b, &wa, &wb);
  par->u = wa * ua[0] + wb * ub[0];
  par->v = wa * ua[1] + wb * ub[1];
}

// Finds the vertex's use on the mesh face, follows the face down to its geometry face and
// evaluates the surface there. Each missing link on the way returns 0 with normal unchanged.
int sas_GetVFaceNormal(Vertex* v, Face* f, float normal[3]) {
  if (f == nullptr || f->a_ptr == nullptr || v->a_ptr == nullptr) return 0;
  if (sas_msh_face(GET_M_UPPTR, sas_w(f->a_ptr)) != FACE) return 0;
  Vertexuse* vu = nullptr;
  // On a crack the face may use the mate vertex instead of v, so a vertex on either crack side
  // gets a second try through its mate.
  if (!red_chk_vuonface(v, f, &vu)) {
    Sas_word vb = sas_w(v->a_ptr);
    vu = nullptr;
    if (!sas_vertex(TST_MAIN_CRKSIDE, vb) && !sas_vertex(TST_OTHR_CRKSIDE, vb)) return 0;
    auto* mate = sas_p<Vertex>(sas_vertex(GET_CRK_MATE, vb));
    if (mate == nullptr || !red_chk_vuonface(mate, f, &vu)) return 0;
  }
  // Walks one level at a time: mesh face, SDV, SRG, SDM, then GEO. Each link leads to a face whose
  // entity block is needed for the next step.
  auto* sdv = sas_p<Face>(sas_msh_face(GET_M_V_PTR, sas_w(f->a_ptr)));
  if (sdv == nullptr || sdv->a_ptr == nullptr) return 0;
  auto* srg = sas_p<Face>(sas_sdv_face(GET_V_S_PTR, sas_w(sdv->a_ptr)));
  if (srg == nullptr || srg->a_ptr == nullptr) return 0;
  auto* sdm = sas_p<Face>(sas_srg_face(GET_S_D_PTR, sas_w(srg->a_ptr)));
  if (sdm == nullptr || sdm->a_ptr == nullptr) return 0;
  // An SDM face whose parent is not a face has no surface to evaluate.
  if (sas_sdm_face(GET_D_UPPTR, sas_w(sdm->a_ptr)) != FACE) return 0;
  auto* geo = sas_p<Face>(sas_sdm_face(GET_D_G_PTR, sas_w(sdm->a_ptr)));
  if (geo == nullptr || geo->a_ptr == nullptr) return 0;
  auto* desc = sas_p<Fgeomdesc_attr>(sas_face(GET_F_GEOMDESC, sas_w(geo->a_ptr)));
  if (desc == nullptr || desc->geo_func == nullptr || desc->geo_func->eval_func == nullptr)
    return 0;
  float uv[2] = {0, 0};
  if (vu->a_ptr) sas_vertexuse(GET_UV, sas_w(vu->a_ptr), sas_w(uv));
  Map_pnt mp{};
  mp.u = uv[0];
  mp.v = uv[1];
  // The caller's values seed n before the evaluation, so normal must be initialised on entry.
  GeoPoint n{normal[0], normal[1], normal[2]};
  desc->geo_func->eval_func(desc, &mp, 1, &n);
  normal[0] = n.x;
  normal[1] = n.y;
  normal[2] = n.z;
  return 1;
}
