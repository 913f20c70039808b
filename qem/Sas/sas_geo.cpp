// The geometry-level accessors of the modeller's schema. INSTANCE makes a
// level block, DELETE and the link conversions take the level block
// itself; every message from 1000 up takes the entity's generic block and
// works on its level block. A set on an entity lying on crack side 1 is
// repeated on its crack mate, entity arguments replaced by their mates.
#include <cstring>

#include "qem/Sas/sas.h"

namespace {

// Holds the geometry-level data of models, regions, faces, edges and vertices in blocks reached
// through the data field of the generic blocks. An accessor's first switch deals with calls that
// make, free or convert a level block; after it, a1 is the generic block, and a missing level
// block or an unknown number ends in sas_geo. The links set by SET_G_D_PTR and the split messages
// are set again on the crack mate by a recursive call, while values such as material numbers and
// boundary conditions stay on the block addressed.
bool main_side(int code) { return (code & 0xff00) == 0x100; }

template <class T>
void cvt_link(bool to_mark, T** field, Desc_type kind) {
  // A link that was never set stays null in both directions. A converted one holds an integer in
  // the pointer field and must not be followed before CTXT_FULL.
  if (*field == nullptr) return;
  if (to_mark)
    *field = reinterpret_cast<T*>(static_cast<intptr_t>(red_get_mark(*field, kind)));
  else
    *field = static_cast<T*>(
        red_get_address(static_cast<int>(reinterpret_cast<intptr_t>(*field)), kind));
}

Face* face_mate(Face* f) {
  // Null comes back for a null face, a face without a block and a face without a mate, so a link
  // with no counterpart is stored on the mate as null. The side is not tested here; side1 has done
  // that for the entity that holds the link.
  return f && f->a_ptr ? static_cast<F_attrib*>(f->a_ptr)->crk_mate : nullptr;
}
Edge* edge_mate(Edge* e) {
  return e && e->a_ptr ? static_cast<E_attrib*>(e->a_ptr)->crk_mate : nullptr;
}
Vertex* vertex_mate(Vertex* v) {
  return v && v->a_ptr ? static_cast<V_attrib*>(v->a_ptr)->crk_mate : nullptr;
}

// The generic block of the crack mate when the entity lies on side 1.
template <class B>
Sas_word side1(const B* b) {
  // A result of 0 means there is nothing to repeat. The mate, coded for the other side, gets 0 in
  // its own call, which stops the recursion after one step.
  if (!main_side(b->frac_code) || b->crk_mate == nullptr || b->crk_mate->a_ptr == nullptr)
    return 0;
  return sas_w(b->crk_mate->a_ptr);
}

}  // namespace

Sas_word sas_geo(int message, Sas_word a1, Sas_word, Sas_word, Sas_word) {
  switch (message) {
    case CTXT_FREE:
    // The accessors below answer both conversions themselves, so these cases serve direct calls.
    // Other numbers abort, among them a valid one sent to an entity that has no level block yet.
    case CTXT_FULL: return a1;
    default: sas_unanswered("sas_geo");
  }
}

Sas_word sas_geo_model(int message, Sas_word a1, Sas_word a2, Sas_word, Sas_word) {
  switch (message) {
    case INSTANCE: {
      auto* g = static_cast<Geom_attr*>(att_alloc(GEO_MODEL_ATTR, sizeof(Geom_attr)));
      // GET_GMODEL_BCS thus has proper text to give before SET_GMODEL_BCS has been sent.
      std::strcpy(g->fem_conn, "none");
      std::strcpy(g->fem_stress, "none");
      return sas_w(g);
    }
    case DELETE: att_free(sas_p<void>(a1)); return 0;
    case CTXT_FREE:
    case CTXT_FULL: return a1;
    default: break;
  }
  // From here on a1 is the generic block. A null a1 and a block without level data are treated
  // alike.
  auto* g = a1 ? static_cast<Geom_attr*>(sas_p<M_attrib>(a1)->data) : nullptr;
  if (g == nullptr) return sas_geo(message, a1);
  switch (message) {
    // The caller's six floats follow the member order from x_min to z_max.
    case SET_GMODEL_BOX: std::memcpy(&g->x_min, sas_p<float>(a2), 6 * sizeof(float)); return a1;
    case GET_GMODEL_BOX: std::memcpy(sas_p<float>(a2), &g->x_min, 6 * sizeof(float)); return a1;
    case SET_GMODEL_BCS: {
      auto* r = sas_p<sasModelBCs>(a2);
      g->bc_flag = r->bc_flag;
      // The text is cut to 79 characters and always terminated, so a longer one cannot run into
      // fem_stress. The source must itself be terminated.
      std::snprintf(g->fem_conn, SAS_TEXT, "%s", r->fem_conn);
      std::snprintf(g->fem_stress, SAS_TEXT, "%s", r->fem_stress);
      return a1;
    }
    case GET_GMODEL_BCS: {
      auto* r = sas_p<sasModelBCs>(a2);
      r->bc_flag = g->bc_flag;
      std::snprintf(r->fem_conn, SAS_TEXT, "%s", g->fem_conn);
      std::snprintf(r->fem_stress, SAS_TEXT, "%s", g->fem_stress);
      return a1;
    }
    default: return sas_geo(message, sas_w(g));
  }
}

Sas_word sas_geo_region(int message, Sas_word a1, Sas_word a2, Sas_word, Sas_word) {
  switch (message) {
    case INSTANCE: return sas_w(att_alloc(GEO_REGION_ATTR, sizeof(Geor_attr)));
    case DELETE: att_free(sas_p<void>(a1)); return 0;
    case CTXT_FREE:
    // For the conversions a1 is the level block itself, not the generic block that the messages
    // below expect.
    case CTXT_FULL: cvt_link(message == CTXT_FREE, &sas_p<Geor_attr>(a1)->dr_ptr, REGION); return a1;
    default: break;
  }
  auto* g = a1 ? static_cast<Geor_attr*>(sas_p<R_attrib>(a1)->data) : nullptr;
  if (g == nullptr) return sas_geo(message, a1);
  // Numbers arrive in the argument word and are narrowed to int. It is computed for every message
  // but means something only for the number setters.
  int v = static_cast<int>(a2);
  switch (message) {
    case SET_G_D_PTR: g->dr_ptr = sas_p<Region>(a2); return a1;
    case GET_G_D_PTR: return sas_w(g->dr_ptr);
    case SET_MATNUM: g->mat_num = v; return a1;
    case GET_MATNUM: return g->mat_num;
    case SET_ESNUM: g->es_num = v; return a1;
    case GET_ESNUM: return g->es_num;
    case SET_IVNUM: g->iv_num = v; return a1;
    case GET_IVNUM: return g->iv_num;
    default: return sas_geo(message, sas_w(g));
  }
}

Sas_word sas_geo_face(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word) {
  switch (message) {
    case INSTANCE: {
      auto* g = static_cast<Geof_attr*>(att_alloc(GEO_FACE_ATTR, sizeof(Geof_attr)));
      // GET_CRKNUM answers -1 until SET_CRKNUM is sent, which keeps an unnumbered face apart from
      // number 0.
      g->crk_num = -1;
      return sas_w(g);
    }
    case DELETE: att_free(sas_p<void>(a1)); return 0;
    case CTXT_FREE:
    case CTXT_FULL: cvt_link(message == CTXT_FREE, &sas_p<Geof_attr>(a1)->df_ptr, FACE); return a1;
    default: break;
  }
  auto* b = sas_p<F_attrib>(a1);
  auto* g = b ? static_cast<Geof_attr*>(b->data) : nullptr;
  if (g == nullptr) return sas_geo(message, a1);
  int v = static_cast<int>(a2);
  switch (message) {
    case SET_G_D_PTR:
      g->df_ptr = sas_p<Face>(a2);
      // If face A on side 1 with mate A' is linked to B with mate B', A' is linked to B'. The mate
      // must already have its level block, or this call aborts; SET_CRK_MATE and MAKE_GEO_FACE in
      // the entity accessor see to that.
      if (Sas_word m = side1(b)) sas_geo_face(SET_G_D_PTR, m, sas_w(face_mate(g->df_ptr)));
      return a1;
    case GET_G_D_PTR: return sas_w(g->df_ptr);
    case SET_MATNUM: g->mat_num = v; return a1;
    case GET_MATNUM: return g->mat_num;
    case SET_BDRY_COND: g->bdry_cond = static_cast<unsigned>(a2); return a1;
    case GET_BDRY_COND: return g->bdry_cond;
    // A face has three uniform values, while edges and vertices have six, so the caller's array
    // must fit the kind of entity.
    case SET_UNIF_VAL: std::memcpy(g->unif_val, sas_p<float>(a2), sizeof g->unif_val); return a1;
    case GET_UNIF_VAL: std::memcpy(sas_p<float>(a2), g->unif_val, sizeof g->unif_val); return a1;
    case SET_GPNUM: g->gp_num = v; return a1;
    case GET_GPNUM: return g->gp_num;
    case SET_ESNUM: g->es_num = v; return a1;
    case GET_ESNUM: return g->es_num;
    case SET_GVNUM: g->gv_num = v; return a1;
    case GET_GVNUM: return g->gv_num;
    case SET_IVNUM: g->iv_num = v; return a1;
    case GET_IVNUM: return g->iv_num;
    case SET_CRKNUM: g->crk_num = v; return a1;
    case GET_CRKNUM: return g->crk_num;
    // The angle goes through an address in both directions, because a float put straight into the
    // integer word would lose its fraction.
    case SET_ROTANG: g->rot_ang = *sas_p<float>(a2); return a1;
    case GET_ROTANG: *sas_p<float>(a2) = g->rot_ang; return a1;
    default: (void)a3; return sas_geo(message, sas_w(g));
  }
}

Sas_word sas_geo_edge(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word) {
  switch (message) {
    case INSTANCE: {
      auto* g = static_cast<Geoe_attr*>(att_alloc(GEO_EDGE_ATTR, sizeof(Geoe_attr)));
      g->crk_num = -1;
      return sas_w(g);
    }
    case DELETE: att_free(sas_p<void>(a1)); return 0;
    case CTXT_FREE:
    case CTXT_FULL: {
      bool m = message == CTXT_FREE;
      auto* g = sas_p<Geoe_attr>(a1);
      cvt_link(m, &g->de_ptr, EDGE);
      // gf0_ptr and gf1_ptr are converted only while split_flag is set, so the flag must not
      // change between CTXT_FREE and CTXT_FULL, or marks would be left standing as pointers.
      if (g->split_flag) {
        cvt_link(m, &g->gf0_ptr, FACE);
        cvt_link(m, &g->gf1_ptr, FACE);
      }
      // nf_ptr does not depend on the split, so it is converted whenever it is set.
      cvt_link(m, &g->nf_ptr, FACE);
      return a1;
    }
    default: break;
  }
  auto* b = sas_p<E_attrib>(a1);
  auto* g = b ? static_cast<Geoe_attr*>(b->data) : nullptr;
  if (g == nullptr) return sas_geo(message, a1);
  int v = static_cast<int>(a2);
  // Worked out once for the link setters below; it is 0 unless this edge lies on side 1 and its
  // mate has a block.
  Sas_word m = side1(b);
  switch (message) {
    case SET_G_D_PTR:
      g->de_ptr = sas_p<Edge>(a2);
      if (m) sas_geo_edge(SET_G_D_PTR, m, sas_w(edge_mate(g->de_ptr)));
      return a1;
    case GET_G_D_PTR: return sas_w(g->de_ptr);
    case SET_SPLIT_GE:
      // The flag and both faces are set together, so a split edge has its links in place for the
      // conversions. The mate is split as well, between the mates of the two faces.
      g->split_flag = 1;
      g->gf0_ptr = sas_p<Face>(a2);
      g->gf1_ptr = sas_p<Face>(a3);
      if (m)
        sas_geo_edge(SET_SPLIT_GE, m, sas_w(face_mate(g->gf0_ptr)), sas_w(face_mate(g->gf1_ptr)));
      return a1;
    case CLR_SPLIT_GE:
      g->split_flag = 0;
      // Both links are emptied with the flag, so no stale face can be read after the split is
      // cleared.
      g->gf0_ptr = g->gf1_ptr = nullptr;
      if (m) sas_geo_edge(CLR_SPLIT_GE, m);
      return a1;
    case TST_SPLIT_GE: return g->split_flag;
    case SET_GE_GF0:
      // Replaces one side of the split and leaves split_flag as it is; the mate gets the mate of
      // the new face.
      g->gf0_ptr = sas_p<Face>(a2);
      if (m) sas_geo_edge(SET_GE_GF0, m, sas_w(face_mate(g->gf0_ptr)));
      return a1;
    case SET_GE_GF1:
      g->gf1_ptr = sas_p<Face>(a2);
      if (m) sas_geo_edge(SET_GE_GF1, m, sas_w(face_mate(g->gf1_ptr)));
      return a1;
    case GET_GE_GF0: return sas_w(g->gf0_ptr);
    case GET_GE_GF1: return sas_w(g->gf1_ptr);
    case SET_BDRY_COND: g->bdry_cond = static_cast<unsigned>(a2); return a1;
    case GET_BDRY_COND: return g->bdry_cond;
    case SET_UNIF_VAL: std::memcpy(g->unif_val, sas_p<float>(a2), sizeof g->unif_val); return a1;
    case GET_UNIF_VAL: std::memcpy(sas_p<float>(a2), g->unif_val, sizeof g->unif_val); return a1;
    case GET_GE_NF: return sas_w(g->nf_ptr);
    // The mate's nf_ptr is not written here.
    case SET_GE_NF: g->nf_ptr = sas_p<Face>(a2); return a1;
    case SET_GVNUM: g->gv_num = v; return a1;
    case GET_GVNUM: return g->gv_num;
    case SET_CRKNUM: g->crk_num = v; return a1;
    case GET_CRKNUM: return g->crk_num;
    default: return sas_geo(message, sas_w(g));
  }
}

Sas_word sas_geo_vertex(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word) {
  switch (message) {
    case INSTANCE: return sas_w(att_alloc(GEO_VERT_ATTR, sizeof(Geov_attr)));
    case DELETE: att_free(sas_p<void>(a1)); return 0;
    case CTXT_FREE:
    case CTXT_FULL: {
      bool m = message == CTXT_FREE;
      auto* g = sas_p<Geov_attr>(a1);
      cvt_link(m, &g->dv_ptr, VERTEX);
      // As with edges, the two split links are converted only while the flag is set, so it has to
      // be the same in both directions.
      if (g->split_flag) {
        cvt_link(m, &g->ge0_ptr, EDGE);
        cvt_link(m, &g->ge1_ptr, EDGE);
      }
      return a1;
    }
    default: break;
  }
  auto* b = sas_p<V_attrib>(a1);
  auto* g = b ? static_cast<Geov_attr*>(b->data) : nullptr;
  if (g == nullptr) return sas_geo(message, a1);
  // Null here means that the link setters below write to this vertex alone.
  Sas_word m = side1(b);
  switch (message) {
    case SET_G_D_PTR:
      g->dv_ptr = sas_p<Vertex>(a2);
      if (m) sas_geo_vertex(SET_G_D_PTR, m, sas_w(vertex_mate(g->dv_ptr)));
      return a1;
    case GET_G_D_PTR: return sas_w(g->dv_ptr);
    case SET_SPLIT_GV:
      // The vertex is split between two edges, as an edge is between two faces, so edge_mate
      // translates the links for the mate.
      g->split_flag = 1;
      g->ge0_ptr = sas_p<Edge>(a2);
      g->ge1_ptr = sas_p<Edge>(a3);
      if (m)
        sas_geo_vertex(SET_SPLIT_GV, m, sas_w(edge_mate(g->ge0_ptr)), sas_w(edge_mate(g->ge1_ptr)));
      return a1;
    case CLR_SPLIT_GV:
      g->split_flag = 0;
      g->ge0_ptr = g->ge1_ptr = nullptr;
      if (m) sas_geo_vertex(CLR_SPLIT_GV, m);
      return a1;
    case TST_SPLIT_GV: return g->split_flag;
    case SET_GV_GE0:
      // Only this link changes, and split_flag is left as it is. An edge without a mate puts null
      // on the mate's side.
      g->ge0_ptr = sas_p<Edge>(a2);
      if (m) sas_geo_vertex(SET_GV_GE0, m, sas_w(edge_mate(g->ge0_ptr)));
      return a1;
    case SET_GV_GE1:
      g->ge1_ptr = sas_p<Edge>(a2);
      if (m) sas_geo_vertex(SET_GV_GE1, m, sas_w(edge_mate(g->ge1_ptr)));
      return a1;
    case GET_GV_GE0: return sas_w(g->ge0_ptr);
    case GET_GV_GE1: return sas_w(g->ge1_ptr);
    case SET_BDRY_COND: g->bdry_cond = static_cast<unsigned>(a2); return a1;
    case GET_BDRY_COND: return g->bdry_cond;
    // Six floats, as for edges.
    case SET_UNIF_VAL: std::memcpy(g->unif_val, sas_p<float>(a2), sizeof g->unif_val); return a1;
    case GET_UNIF_VAL: std::memcpy(sas_p<float>(a2), g->unif_val, sizeof g->unif_val); return a1;
    // Three floats, copied as they come; no unit or range is checked.
    case SET_EULER_ANG: std::memcpy(g->euler_ang, sas_p<float>(a2), sizeof g->euler_ang); return a1;
    case GET_EULER_ANG: std::memcpy(sas_p<float>(a2), g->euler_ang, sizeof g->euler_ang); return a1;
    default: return sas_geo(message, sas_w(g));
  }
}
