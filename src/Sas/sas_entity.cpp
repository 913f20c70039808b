// The entity accessors: models, regions, faces, edges, vertices, vertex
// uses and edge uses.
#include <cstring>

#include "Gsw/gsw_dsp.h"
#include "Red/red_index.h"
#include "Sas/sas_local.h"

namespace {

// Rows follow the entity kind from MODEL to VERTEX, columns are sub_type - 1: the face row's
// column 1 is sas_sdm_face. The empty rows are kinds without level blocks, and a model has only
// its first and last level.
Sas_accessor const level_tab[7][5] = {
    {sas_geo_model, nullptr, nullptr, nullptr, sas_msh_model},
    {sas_geo_region, sas_sdm_region, sas_srg_region, sas_sdv_region, sas_msh_region},
    {},
    {sas_geo_face, sas_sdm_face, sas_srg_face, sas_sdv_face, sas_msh_face},
    {},
    {sas_geo_edge, sas_sdm_edge, sas_srg_edge, sas_sdv_edge, sas_msh_edge},
    {sas_geo_vertex, sas_sdm_vertex, sas_srg_vertex, sas_sdv_vertex, sas_msh_vertex},
};

Sas_face_dsp face_dsp(int geo_type) {
  switch (geo_type) {
    case BSPL_FACE: return gsw_dsp_splquaface;
    case BZIE_FACE: return gsw_dsp_spltriface;
    // FREE_GEOT, a face without geometry yet, is drawn by the planar function too, the same one a
    // new block starts with.
    default: return gsw_dsp_planarface;
  }
}

// The MAKE message of a kind's level L (1 .. 5).
int make_message(Desc_type kind, int level) {
  // Relies on the five MAKE messages of a kind being consecutive in level order: a face at level 3
  // gives MAKE_GEO_FACE + 2.
  switch (kind) {
    case MODEL: return MAKE_GEO_MODEL + level - 1;
    case REGION: return MAKE_GEO_REGION + level - 1;
    case FACE: return MAKE_GEO_FACE + level - 1;
    case EDGE: return MAKE_GEO_EDGE + level - 1;
    default: return MAKE_GEO_VERTEX + level - 1;
  }
}

// Gives an entity block the level L: drops its old level block, makes the
// new one.
template <class B>
void* make_level(Desc_type kind, B* b, int level) {
  // The old level block has to go through the accessor of the old sub_type, so this happens before
  // sub_type is overwritten. Everything held in that block, its up and down links included, is
  // lost, even when the new level equals the old one.
  if (b->data != nullptr) {
    if (Sas_accessor old = sas_level_accessor(kind, b->sub_type))
      old(DELETE, sas_w(b->data), 0, 0, 0);
    b->data = nullptr;
  }
  Sas_accessor acc = sas_level_accessor(kind, level);
  // A kind without an accessor at this level gets no level block, yet sub_type is still set and
  // null is returned.
  b->data = acc ? sas_p<void>(acc(INSTANCE, 0, 0, 0, 0)) : nullptr;
  b->sub_type = level;
  return b->data;
}

// Releases an entity block's level block.
template <class B>
void drop_level(Desc_type kind, B* b) {
  // Leaves b->data pointing at the released block, so it suits only callers that free b straight
  // afterwards.
  if (b->data == nullptr) return;
  if (Sas_accessor acc = sas_level_accessor(kind, b->sub_type)) acc(DELETE, sas_w(b->data), 0, 0, 0);
}

// The level link of an entity block: its kind must be the one of its level.
template <class B>
void cvt_level(const Sas_cvt& c, Desc_type kind, B* b) {
  // sub_type decides which kind of block the link may point to, so a bad value read from a file is
  // reported and reset to 0 before it is used.
  if (!c.free && c.io == DOING_INPUT && (b->sub_type < 0 || b->sub_type > 5)) {
    sas_read_bad(b, "sub_type", "level outside 0-5:", b->sub_type);
    b->sub_type = 0;
  }
  int want = sas_level_kind(kind, b->sub_type);
  sas_cvt_block(c, sas_f(&b->data), want, want, "data");
}

Sas_cvt cvt_of(int message, void* block, Sas_word io) {
  return Sas_cvt{message == CTXT_FREE, static_cast<int>(io), block};
}

// Messages shared by faces, edges and vertices; handled is cleared for
// any other message.
template <class B, class D>
Sas_word common(Desc_type kind, int message, B* b, Sas_word a2, bool* handled) {
  *handled = true;
  // These messages are tried before the accessor's own ones. b may be null here for DELETE, which
  // falls to the default without b being touched.
  switch (message) {
    case SET_FRAC_CODE:
      b->frac_code = static_cast<int>(a2);
      red_attr_changed();
      return sas_w(b);
    case GET_FRAC_CODE: return b->frac_code;
    // Passing on to the mate depends on both fracture codes, so they have to be set before this
    // message. A mate block without a level block gets the level of b; one that already has a
    // level block keeps it. SET_MATE below stores the link and does nothing more.
    case SET_CRK_MATE: {
      b->crk_mate = sas_p<D>(a2);
      B* mb = static_cast<B*>(sas_main_mate_block(kind, b));
      if (mb == nullptr) return sas_w(b);
      if (b->data != nullptr && mb->data == nullptr && b->sub_type >= 1 && b->sub_type <= 5) {
        Sas_accessor acc = kind == FACE ? sas_face : kind == EDGE ? sas_edge : sas_vertex;
        acc(make_message(kind, b->sub_type), sas_w(mb), 0, 0, 0);
      }
      return sas_w(b);
    }
    case GET_CRK_MATE: return sas_w(b->crk_mate);
    case TST_MAIN_CRKSIDE: return sas_main_side(b->frac_code);
    case TST_OTHR_CRKSIDE: return sas_other_side(b->frac_code);
    case TST_SYMM_CRKSIDE: {
      // The second byte must be zero and the low byte picks the answer: code 0x0001 holds for all
      // three kinds, 0x0002 for edges and vertices but not faces, and 0x0101 for none.
      if ((b->frac_code & 0xff00) != 0) return 0;
      int dc = b->frac_code & 0xff;
      return kind == FACE ? dc == 1 : dc == 1 || dc == 2;
    }
    case GET_HCHYDATADESC: return sas_w(b->data);
    case GET_DSPFUNC: return reinterpret_cast<Sas_word>(b->dsp_func);
    case SET_MATE: b->crk_mate = sas_p<D>(a2); return sas_w(b);
    default: *handled = false; return 0;
  }
}

// Branch links exist on edges and vertices only, so sas_edge and sas_vertex try these messages
// after the common ones and sas_face does not.
template <class B, class D>
Sas_word branch(int message, B* b, Sas_word a2, bool* handled) {
  *handled = true;
  switch (message) {
    case SET_BRANCH_MATE_PTR: b->branch_ptr = sas_p<D>(a2); return sas_w(b);
    case SET_BRANCH_MATE_FST: b->branch_fst = sas_p<D>(a2); return sas_w(b);
    case GET_BRANCH_MATE_PTR: return sas_w(b->branch_ptr);
    case GET_BRANCH_MATE_FST: return sas_w(b->branch_fst);
    default: *handled = false; return 0;
  }
}

// Forwards a message to the crack mate's block of an entity on the main
// side.
template <class B>
void to_mate(Sas_accessor acc, Desc_type kind, B* b, int message, Sas_word a2 = 0,
             Sas_word a3 = 0, Sas_word a4 = 0) {
  // Does nothing unless b is on the main side and its mate is not. The mate's accessor may call
  // this again, but from the other side it finds no target, so a message travels one step at most.
  if (void* mb = sas_main_mate_block(kind, b)) acc(message, sas_w(mb), a2, a3, a4);
}

}  // namespace

// Takes the sub_type, not the level: 1 is GEO and 5 is MSH. An entity without a level (0) gets
// null, as do shells and loops.
Sas_accessor sas_level_accessor(Desc_type kind, int sub_type) {
  if (kind < MODEL || kind > VERTEX || sub_type < 1 || sub_type > 5) return nullptr;
  return level_tab[kind][sub_type - 1];
}

int sas_level_kind(Desc_type kind, int sub_type) {
  if (sub_type < 1 || sub_type > 5) return -1;
  switch (kind) {
    case MODEL: return sub_type == GEO_MODEL ? GEO_MODEL_ATTR : -1;
    // The attribute kinds of each entity run in level order, so a face with sub_type 2 gives 18 +
    // 1 = 19, SDM_FACE_ATTR. Inserting a kind into att_type would break this sum.
    case REGION: return GEO_REGION_ATTR + sub_type - 1;
    case FACE: return GEO_FACE_ATTR + sub_type - 1;
    case EDGE: return GEO_EDGE_ATTR + sub_type - 1;
    case VERTEX: return GEO_VERT_ATTR + sub_type - 1;
    default: return -1;
  }
}

// Gives the stored mate whichever side d is on, in contrast to sas_main_mate_block, which answers
// for the main side only.
void* sas_mate_of(Desc_type kind, void* d) {
  Attr_ptr a = red_attr_of(kind, d);
  if (a == nullptr) return nullptr;
  switch (kind) {
    case FACE: return static_cast<F_attrib*>(a)->crk_mate;
    case EDGE: return static_cast<E_attrib*>(a)->crk_mate;
    case VERTEX: return static_cast<V_attrib*>(a)->crk_mate;
    default: return nullptr;
  }
}

// Finds the block that changes to this block must also reach. Null unless this block is on the
// main side, has a mate with a block of its own, and that mate is off the main side.
void* sas_main_mate_block(Desc_type kind, void* block) {
  int code;
  void* mate;
  switch (kind) {
    case FACE:
      code = static_cast<F_attrib*>(block)->frac_code;
      mate = static_cast<F_attrib*>(block)->crk_mate;
      break;
    case EDGE:
      code = static_cast<E_attrib*>(block)->frac_code;
      mate = static_cast<E_attrib*>(block)->crk_mate;
      break;
    case VERTEX:
      code = static_cast<V_attrib*>(block)->frac_code;
      mate = static_cast<V_attrib*>(block)->crk_mate;
      break;
    default: return nullptr;
  }
  if (!sas_main_side(code) || mate == nullptr) return nullptr;
  void* mb = red_attr_of(kind, mate);
  // The mate on the main side too would send everything back.
  if (mb == nullptr || mb == block) return nullptr;
  int mate_code = kind == FACE   ? static_cast<F_attrib*>(mb)->frac_code
                  : kind == EDGE ? static_cast<E_attrib*>(mb)->frac_code
                                 : static_cast<V_attrib*>(mb)->frac_code;
  return sas_main_side(mate_code) ? nullptr : mb;
}

// ---------------------------------------------------------------------------

Sas_word sas_model(int message, Sas_word a1, Sas_word a2, Sas_word, Sas_word) {
  if (message == INSTANCE) {
    auto* b = static_cast<M_attrib*>(att_alloc(MODEL_ATTR, sizeof(M_attrib)));
    b->m_ptr = sas_p<Model>(a1);
    return sas_w(b);
  }
  auto* b = sas_p<M_attrib>(a1);
  switch (message) {
    case DELETE:
      if (b == nullptr) return 0;
      // Only the first and last model levels have an accessor that could release a level block.
      if (b->sub_type == GEO_MODEL || b->sub_type == MSH_MODEL) drop_level(MODEL, b);
      att_free(b);
      return a1;
    case CTXT_FREE:
    case CTXT_FULL: {
      Sas_cvt c = cvt_of(message, b, a2);
      sas_cvt_desc(c, sas_f(&b->m_ptr), MODEL, "m_ptr");
      cvt_level(c, MODEL, b);
      return a1;
    }
    case GET_HCHYDATADESC: return sas_w(b->data);
    case CHK_MODEL_TYPE: return b->sub_type;
    default: break;
  }
  // The message's distance from MAKE_GEO_MODEL, plus one, is the new sub_type. Any message not
  // caught by now ends in sas_unanswered, which aborts, so no return follows it.
  if (message >= MAKE_GEO_MODEL && message <= MAKE_MSH_MODEL)
    return sas_w(make_level(MODEL, b, message - MAKE_GEO_MODEL + 1));
  sas_unanswered("sas_model");
}

Sas_word sas_region(int message, Sas_word a1, Sas_word a2, Sas_word, Sas_word) {
  if (message == INSTANCE) {
    auto* b = static_cast<R_attrib*>(att_alloc(REGION_ATTR, sizeof(R_attrib)));
    b->r_ptr = sas_p<Region>(a1);
    return sas_w(b);
  }
  auto* b = sas_p<R_attrib>(a1);
  switch (message) {
    case DELETE:
      if (b == nullptr) return 0;
      drop_level(REGION, b);
      att_free(b);
      return a1;
    case CTXT_FREE:
    case CTXT_FULL: {
      Sas_cvt c = cvt_of(message, b, a2);
      sas_cvt_desc(c, sas_f(&b->r_ptr), REGION, "r_ptr");
      cvt_level(c, REGION, b);
      return a1;
    }
    case GET_HCHYDATADESC: return sas_w(b->data);
    // Copies six floats in field order: x_min, x_max, y_min, y_max, z_min, z_max. The fields must
    // stay adjacent and in this order, since the copy runs on past x_min.
    case SET_REGION_BOX: std::memcpy(&b->x_min, sas_p<float>(a2), 6 * sizeof(float)); return a1;
    case GET_REGION_BOX: std::memcpy(sas_p<float>(a2), &b->x_min, 6 * sizeof(float)); return a1;
    default: break;
  }
  if (message >= MAKE_GEO_REGION && message <= MAKE_MSH_REGION)
    return sas_w(make_level(REGION, b, message - MAKE_GEO_REGION + 1));
  sas_unanswered("sas_region");
}

Sas_word sas_face(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  if (message == INSTANCE) {
    auto* b = static_cast<F_attrib*>(att_alloc(FACE_ATTR, sizeof(F_attrib)));
    b->f_ptr = sas_p<Face>(a1);
    b->dsp_func = gsw_dsp_planarface;
    return sas_w(b);
  }
  auto* b = sas_p<F_attrib>(a1);
  bool handled;
  Sas_word r = common<F_attrib, Face>(FACE, message, b, a2, &handled);
  // The link is stored by now, and the mate has its level if it lacked one. Here the mate also
  // receives this face's geometry, unless it has some already.
  if (message == SET_CRK_MATE) {
    auto* mb = static_cast<F_attrib*>(sas_main_mate_block(FACE, b));
    if (mb != nullptr && b->geo_ptr != nullptr && mb->geo_ptr == nullptr)
      sas_face(CPY_F_GEOTYPE, sas_w(mb), a1);
  }
  if (handled) return r;
  switch (message) {
    case DELETE:
      if (b == nullptr) return 0;
      // The descriptor and the level block are released while b can still be read; b itself goes
      // last.
      if (b->geo_ptr != nullptr) sas_geomdesc(DELETE, sas_w(b->geo_ptr));
      drop_level(FACE, b);
      att_free(b);
      return a1;
    case CTXT_FREE:
    case CTXT_FULL: {
      Sas_cvt c = cvt_of(message, b, a2);
      sas_cvt_desc(c, sas_f(&b->f_ptr), FACE, "f_ptr");
      sas_cvt_desc(c, sas_f(&b->crk_mate), FACE, "crk_mate");
      sas_cvt_block(c, sas_f(&b->geo_ptr), F_GEOM_DESC_ATTR, F_GEOM_DESC_ATTR, "geo_ptr");
      cvt_level(c, FACE, b);
      // Files hold zeros for function pointers, so the display function is chosen again from the
      // geometry kind, after an unknown kind has been reported and replaced by FREE_GEOT.
      if (!c.free && a2 == DOING_INPUT) {
        if (b->geo_type < FREE_GEOT || b->geo_type > BZIE_FACE) {
          sas_read_bad(b, "geo_type", "face geometry kind", b->geo_type);
          b->geo_type = FREE_GEOT;
        }
        b->dsp_func = face_dsp(b->geo_type);
      }
      return a1;
    }
    case SET_F_GEOTYPE: {
      Fgeomdesc_attr* old = b->geo_ptr;
      // The link is cleared before the old descriptor is deleted, so the block does not point at a
      // deleted descriptor while the new one is made.
      b->geo_ptr = nullptr;
      if (old != nullptr) sas_geomdesc(DELETE, sas_w(old));
      b->geo_ptr = sas_p<Fgeomdesc_attr>(sas_geomdesc(INSTANCE, a2, a3, a4));
      // For any other a2 the geometry kind and the display function stay as they were, although
      // the descriptor has been replaced.
      if (a2 >= PLAN_FACE && a2 <= BZIE_FACE) {
        b->geo_type = static_cast<int>(a2);
        b->dsp_func = face_dsp(b->geo_type);
      }
      red_index_box_changed(b);
      // The mate is sent a copy message naming this block as the source, so both sides end with
      // the same geometry kind and display function.
      to_mate(sas_face, FACE, b, CPY_F_GEOTYPE, a1);
      return a1;
    }
    case CPY_F_GEOTYPE: {
      auto* src = sas_p<F_attrib>(a2);
      Fgeomdesc_attr* old = b->geo_ptr;
      // The new descriptor is obtained before the old one is deleted, because source and target
      // may hold the same one.
      b->geo_ptr = sas_p<Fgeomdesc_attr>(sas_geomdesc(CPY_GEOMDESC, sas_w(src->geo_ptr)));
      if (old != nullptr) sas_geomdesc(DELETE, sas_w(old));
      b->geo_type = src->geo_type;
      b->dsp_func = src->dsp_func;
      red_index_box_changed(b);
      to_mate(sas_face, FACE, b, CPY_F_GEOTYPE, a2);
      return a1;
    }
    case GET_F_GEOTYPE: return b->geo_type;
    case SET_FACE_BOX:
      // Four floats in field order: u_min, u_max, v_min, v_max. The box goes on to the mate, and
      // the index is told because its stored boxes depend on it.
      std::memcpy(&b->u_min, sas_p<float>(a2), 4 * sizeof(float));
      red_index_box_changed(b);
      to_mate(sas_face, FACE, b, SET_FACE_BOX, a2);
      return a1;
    case GET_FACE_BOX: std::memcpy(sas_p<float>(a2), &b->u_min, 4 * sizeof(float)); return a1;
    case GET_F_GEOMDESC: return sas_w(b->geo_ptr);
    case SET_CRK_SURF:
    case CLR_CRK_SURF: sas_geomdesc(message, sas_w(b->geo_ptr)); return a1;
    default: break;
  }
  if (message >= MAKE_GEO_FACE && message <= MAKE_MSH_FACE) {
    int level = message - MAKE_GEO_FACE + 1;
    void* data = make_level(FACE, b, level);
    // The level mark of a descriptor changes only while a single face holds it. The exception is a
    // main-side face made GEO whose descriptor has two holders: it becomes a GEO crack surface.
    if (Fgeomdesc_attr* g = b->geo_ptr) {
      if (level == GEO_FACE) {
        if (g->ref_cnt == 1) g->level = GEO;
        if (sas_main_side(b->frac_code) && g->ref_cnt == 2) {
          g->level = GEO;
          sas_geomdesc(SET_CRK_SURF, sas_w(g));
        }
      } else if (level == SDM_FACE && g->ref_cnt == 1) {
        g->level = SDM;
      }
    }
    // The mate goes through the same MAKE, so an existing level block of its own is replaced as
    // well.
    to_mate(sas_face, FACE, b, message);
    return sas_w(data);
  }
  sas_unanswered("sas_face");
}

Sas_word sas_edge(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word) {
  if (message == INSTANCE) {
    auto* b = static_cast<E_attrib*>(att_alloc(EDGE_ATTR, sizeof(E_attrib)));
    b->e_ptr = sas_p<Edge>(a1);
    b->dsp_func = gsw_dsp_lineedge;
    return sas_w(b);
  }
  auto* b = sas_p<E_attrib>(a1);
  bool handled;
  Sas_word r = common<E_attrib, Edge>(EDGE, message, b, a2, &handled);
  // As for faces, the mate takes over this edge's geometry only when it has none of its own.
  if (message == SET_CRK_MATE) {
    auto* mb = static_cast<E_attrib*>(sas_main_mate_block(EDGE, b));
    if (mb != nullptr && b->geo_ptr != nullptr && mb->geo_ptr == nullptr)
      sas_edge(CPY_E_GEOTYPE, sas_w(mb), a1);
  }
  if (handled) return r;
  // The branch messages come second; what neither helper answers goes on to the switch below.
  r = branch<E_attrib, Edge>(message, b, a2, &handled);
  if (handled) return r;
  switch (message) {
    case DELETE:
      if (b == nullptr) return 0;
      if (b->geo_ptr != nullptr) sas_geomdesc(DELETE, sas_w(b->geo_ptr));
      drop_level(EDGE, b);
      att_free(b);
      return a1;
    case CTXT_FREE:
    case CTXT_FULL: {
      Sas_cvt c = cvt_of(message, b, a2);
      sas_cvt_desc(c, sas_f(&b->e_ptr), EDGE, "e_ptr");
      sas_cvt_desc(c, sas_f(&b->crk_mate), EDGE, "crk_mate");
      sas_cvt_desc(c, sas_f(&b->branch_ptr), EDGE, "branch_ptr");
      sas_cvt_desc(c, sas_f(&b->branch_fst), EDGE, "branch_fst");
      sas_cvt_block(c, sas_f(&b->geo_ptr), E_GEOM_DESC_ATTR, E_GEOM_DESC_ATTR, "geo_ptr");
      cvt_level(c, EDGE, b);
      if (!c.free && a2 == DOING_INPUT) {
        // Each accepted kind is named, since the edge kinds share their numbering with the face
        // kinds and are not tested as a range.
        if (b->geo_type != FREE_GEOT && b->geo_type != LINE_EDGE && b->geo_type != BSPL_EDGE) {
          sas_read_bad(b, "geo_type", "edge geometry kind", b->geo_type);
          b->geo_type = FREE_GEOT;
        }
        b->dsp_func = b->geo_type == BSPL_EDGE ? gsw_dsp_splcrv : gsw_dsp_lineedge;
      }
      return a1;
    }
    case SET_E_GEOTYPE: {
      Egeomdesc_attr* old = b->geo_ptr;
      b->geo_ptr = nullptr;
      if (old != nullptr) sas_geomdesc(DELETE, sas_w(old));
      // The block's a3 is the curve data for the new descriptor; a line has none.
      b->geo_ptr = sas_p<Egeomdesc_attr>(sas_geomdesc(INSTANCE, a2, a3, 0));
      if (a2 == LINE_EDGE || a2 == BSPL_EDGE) {
        b->geo_type = static_cast<int>(a2);
        b->dsp_func = a2 == BSPL_EDGE ? gsw_dsp_splcrv : gsw_dsp_lineedge;
      }
      // The mate copies from this block, so the new descriptor and kind must be in place first.
      to_mate(sas_edge, EDGE, b, CPY_E_GEOTYPE, a1);
      return a1;
    }
    case CPY_E_GEOTYPE: {
      auto* src = sas_p<E_attrib>(a2);
      Egeomdesc_attr* old = b->geo_ptr;
      // Same order as for faces: copy first, delete afterwards, in case both edges hold one
      // descriptor.
      b->geo_ptr = sas_p<Egeomdesc_attr>(sas_geomdesc(CPY_GEOMDESC, sas_w(src->geo_ptr)));
      if (old != nullptr) sas_geomdesc(DELETE, sas_w(old));
      b->geo_type = src->geo_type;
      b->dsp_func = src->dsp_func;
      to_mate(sas_edge, EDGE, b, CPY_E_GEOTYPE, a2);
      return a1;
    }
    case GET_E_GEOTYPE: return b->geo_type;
    case GET_E_GEOMDESC: return sas_w(b->geo_ptr);
    default: break;
  }
  if (message >= MAKE_GEO_EDGE && message <= MAKE_MSH_EDGE) {
    void* data = make_level(EDGE, b, message - MAKE_GEO_EDGE + 1);
    // Sent after this edge has its own level; the result returned is this edge's level block, not
    // the mate's.
    to_mate(sas_edge, EDGE, b, message);
    return sas_w(data);
  }
  sas_unanswered("sas_edge");
}

Sas_word sas_vertex(int message, Sas_word a1, Sas_word a2, Sas_word, Sas_word) {
  if (message == INSTANCE) {
    auto* b = static_cast<V_attrib*>(att_alloc(VERTEX_ATTR, sizeof(V_attrib)));
    b->v_ptr = sas_p<Vertex>(a1);
    b->dsp_func = gsw_dsp_vert;
    return sas_w(b);
  }
  auto* b = sas_p<V_attrib>(a1);
  bool handled;
  Sas_word r = common<V_attrib, Vertex>(VERTEX, message, b, a2, &handled);
  if (handled) return r;
  r = branch<V_attrib, Vertex>(message, b, a2, &handled);
  if (handled) return r;
  switch (message) {
    case DELETE:
      if (b == nullptr) return 0;
      drop_level(VERTEX, b);
      att_free(b);
      return a1;
    case CTXT_FREE:
    case CTXT_FULL: {
      Sas_cvt c = cvt_of(message, b, a2);
      sas_cvt_desc(c, sas_f(&b->v_ptr), VERTEX, "v_ptr");
      sas_cvt_desc(c, sas_f(&b->crk_mate), VERTEX, "crk_mate");
      sas_cvt_desc(c, sas_f(&b->branch_ptr), VERTEX, "branch_ptr");
      sas_cvt_desc(c, sas_f(&b->branch_fst), VERTEX, "branch_fst");
      cvt_level(c, VERTEX, b);
      // Vertices at the SDV level have a display function of their own, so after reading it is
      // chosen by sub_type instead of by geometry.
      if (!c.free && a2 == DOING_INPUT)
        b->dsp_func = b->sub_type == SDV_VERT ? gsw_dsp_sdvvert : gsw_dsp_vert;
      return a1;
    }
    // Copies x, y and z as three adjacent floats, then tells the position index and the attribute
    // change counter. The crack mate is not moved with it; a caller that wants both moved sends
    // the message twice.
    case SET_XYZ:
      std::memcpy(&b->x_coord, sas_p<float>(a2), 3 * sizeof(float));
      red_index_xyz_changed(b);
      red_attr_changed();
      return a1;
    case GET_XYZ: std::memcpy(sas_p<float>(a2), &b->x_coord, 3 * sizeof(float)); return a1;
    case GET_SUB_TYPE: return b->sub_type;
    default: break;
  }
  if (message >= MAKE_GEO_VERTEX && message <= MAKE_MSH_VERTEX) {
    int level = message - MAKE_GEO_VERTEX + 1;
    void* data = make_level(VERTEX, b, level);
    if (level == SDV_VERT) b->dsp_func = gsw_dsp_sdvvert;
    to_mate(sas_vertex, VERTEX, b, message);
    return sas_w(data);
  }
  sas_unanswered("sas_vertex");
}

Sas_word sas_vertexuse(int message, Sas_word a1, Sas_word a2, Sas_word, Sas_word) {
  auto* b = sas_p<Vu_attrib>(a1);
  switch (message) {
    case INSTANCE: return sas_w(att_alloc(VERTEXUSE_ATTR, sizeof(Vu_attrib)));
    case DELETE:
      if (b != nullptr) att_free(b);
      return a1;
    case SET_UV: std::memcpy(&b->u_coord, sas_p<float>(a2), 2 * sizeof(float)); return a1;
    case GET_UV: sas_vu_get_uv(b, sas_p<float>(a2)); return a1;
    // Here a1 and a2 are the vertex uses themselves, not their blocks. Afterwards both share one
    // block, so a later SET_UV through either is seen by both. A source without a block leaves the
    // target without one.
    case CPY_VU_ATTR: {
      auto* target = sas_p<Vertexuse>(a1);
      auto* source = sas_p<Vertexuse>(a2);
      void* keep = source->a_ptr;
      // The reference is taken before the target's block is freed; if both uses already share a
      // block, the other order could release it.
      if (keep != nullptr) att_inc_ref(keep);
      if (target->a_ptr != nullptr) att_free(target->a_ptr);
      target->a_ptr = keep;
      return sas_w(keep);
    }
    default: sas_unanswered("sas_vertexuse");
  }
}

Sas_word sas_edgeuse(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  // Only creation and deletion are passed on; marks have to be asked of sas_msh_edgeuse directly.
  if (message == INSTANCE || message == DELETE) return sas_msh_edgeuse(message, a1, a2, a3, a4);
  sas_unanswered("sas_edgeuse");
}

Sas_word sas_msh_edgeuse(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: return sas_w(att_alloc(EDGEUSE_ATTR, sizeof(Eu_attrib)));
    case DELETE:
      if (a1 != 0) att_free(sas_p<void>(a1));
      return a1;
    case SET_MARK:
    case GET_MARK: {
      // For the mark messages a1 is the address of the edge use's attribute pointer, not a block.
      // The block is made on first use, even when the mark is only read, and stored through that
      // address.
      auto** slot = sas_p<Attr_ptr>(a1);
      if (*slot == nullptr) *slot = att_alloc(EDGEUSE_ATTR, sizeof(Eu_attrib));
      auto* b = static_cast<Eu_attrib*>(*slot);
      if (message == GET_MARK) return b->mark;
      b->mark = a2;
      return sas_w(b);
    }
    default: return sas_msh(message, a1, a2, a3, a4);
  }
}
