// The geometry-level accessors: models, regions, faces, edges and
// vertices of the GEO level, and their level base.
#include <cstring>

#include "Gas/gas.h"
#include "Sas/sas_local.h"

namespace {

// Answers messages on the GEO attribute blocks of models, regions, faces, edges and vertices.
// INSTANCE creates a block, and DELETE and the CTXT messages take that block itself in a1; other
// messages take the entity's attribute block, from which sas_data_of fetches the GEO data of sub
// type 1, and give 0 when there is none. What an accessor does not handle goes to the base,
// sas_geo. Boundary-condition edits, G_D pointers and vertex splits are repeated on the crack mate
// through sas_to_mate, while crack, template and similar numbers stay on the addressed side.
void no_bcs(int* bc_num) {
  for (int i = 0; i < 6; ++i) bc_num[i] = -1;
}

// The boundary-condition list of a GEO block; handled cleared for other
// messages. forward sends ADD_BC / DEL_BC on to the crack mate.
template <class Fwd>
Sas_word bc_list(int message, void* lb, int* num_bc, int* bc_num, Sas_word n, bool* handled,
                 Fwd forward) {
  *handled = true;
  switch (message) {
    case ADD_BC:
      // A full list, or a count outside its range, refuses the entry with 0, and the mate is then
      // not told either.
      if (*num_bc < 0 || *num_bc >= 6) return 0;
      // The count is both the next free slot and the length: with 2 entries the new one goes to
      // slot 2 and the count becomes 3. Duplicates are not checked.
      bc_num[(*num_bc)++] = static_cast<int>(n);
      forward();
      return sas_w(lb);
    case DEL_BC: {
      int kept = 0;
      // The count is clamped to 0-6 so that a bad one cannot lead the loop outside the array.
      int count = *num_bc < 0 ? 0 : *num_bc > 6 ? 6 : *num_bc;
      // Removes every match and closes the gaps: deleting 4 from 4, 7, 4 leaves 7 with a count of
      // 1, and the freed slots return to -1. The mate is told even if nothing matched.
      for (int i = 0; i < count; ++i)
        if (bc_num[i] != n) bc_num[kept++] = bc_num[i];
      for (int i = kept; i < 6; ++i) bc_num[i] = -1;
      *num_bc = kept;
      forward();
      return sas_w(lb);
    }
    // Here n is a slot index, not a condition number, and an index outside 0-5 gives -1.
    case GET_BC: return n >= 0 && n < 6 ? bc_num[n] : -1;
    case GET_NUMBC: return *num_bc;
    // Unlike adding and deleting, clearing is not forwarded, so the mate keeps its list.
    case CLEAR_BC:
      *num_bc = 0;
      no_bcs(bc_num);
      return 0;
    // The flag is needed because 0 is also a valid answer, for instance from GET_NUMBC on an empty
    // list.
    default: *handled = false; return 0;
  }
}

// Acts only while a block is being read in. A count of 6 is a full list and passes; on a bad count
// only the count is reset, and the entries stay as read.
void check_num_bc(const Sas_cvt& c, int* num_bc) {
  if (!c.free && c.io == DOING_INPUT && (*num_bc < 0 || *num_bc > 6)) {
    sas_read_bad(c.block, "num_bc", "count outside 0-6:", *num_bc);
    *num_bc = 0;
  }
}

// The io direction arrives in the a2 word of the CTXT messages, and CTXT_FREE is told apart by the
// free field.
Sas_cvt cvt_of(int message, void* block, Sas_word io) {
  return Sas_cvt{message == CTXT_FREE, static_cast<int>(io), block};
}

}  // namespace

// The flag tells whether the two words are in use as links of the given kind. If it is 0 they go
// to sas_cvt_hidden instead, without a field name.
void sas_cvt_pair(const Sas_cvt& c, int flag, void** l0, void** l1, Desc_type kind,
                  const char* n0, const char* n1) {
  if (flag) {
    sas_cvt_desc(c, l0, kind, n0);
    sas_cvt_desc(c, l1, kind, n1);
  } else {
    sas_cvt_hidden(c, l0);
    sas_cvt_hidden(c, l1);
  }
}

// The block arrives untyped and each kind has its own struct, so kind must be the true kind of eb:
// a wrong one would read sub_type and data through the wrong layout. A null block or another sub
// type gives null.
void* sas_data_of(Desc_type kind, void* eb, int sub_type) {
  if (eb == nullptr) return nullptr;
  switch (kind) {
    case MODEL: {
      auto* b = static_cast<M_attrib*>(eb);
      return b->sub_type == sub_type ? b->data : nullptr;
    }
    case REGION: {
      auto* b = static_cast<R_attrib*>(eb);
      return b->sub_type == sub_type ? b->data : nullptr;
    }
    case FACE: {
      auto* b = static_cast<F_attrib*>(eb);
      return b->sub_type == sub_type ? b->data : nullptr;
    }
    case EDGE: {
      auto* b = static_cast<E_attrib*>(eb);
      return b->sub_type == sub_type ? b->data : nullptr;
    }
    case VERTEX: {
      auto* b = static_cast<V_attrib*>(eb);
      return b->sub_type == sub_type ? b->data : nullptr;
    }
    default: return nullptr;
  }
}

// Repeats a message on the mate's block. An argument with a kind of 0 or more is an entity pointer
// and is replaced by that entity's mate; with -1 it is passed unchanged, as for condition numbers.
void sas_to_mate(Sas_accessor acc, int message, Desc_type kind, void* eb, Sas_word a2, int kind2,
                 Sas_word a3, int kind3) {
  void* mb = sas_main_mate_block(kind, eb);
  // The accessor called below forwards in its turn, so the chain ends where sas_main_mate_block
  // gives null.
  if (mb == nullptr) return;
  if (kind2 >= 0) a2 = sas_w(sas_mate_of(static_cast<Desc_type>(kind2), sas_p<void>(a2)));
  if (kind3 >= 0) a3 = sas_w(sas_mate_of(static_cast<Desc_type>(kind3), sas_p<void>(a3)));
  acc(message, sas_w(mb), a2, a3, 0);
}

Sas_word sas_geo(int message, Sas_word a1, Sas_word, Sas_word, Sas_word) {
  switch (message) {
    case INSTANCE: sas_base_instance("sas_geo");
    case DELETE:
      if (a1 != 0) att_free(sas_p<void>(a1));
      // After att_free the returned word only reports which block was handled and must not be used
      // as a pointer.
      return a1;
    case CTXT_FREE:
    case CTXT_FULL: return a1;
    default: sas_unanswered("sas_geo");
  }
}

Sas_word sas_geo_model(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: {
      auto* g = static_cast<Geom_attr*>(att_alloc(GEO_MODEL_ATTR, sizeof(Geom_attr)));
      // Unused slots must hold -1, as no_bcs and DEL_BC leave them. num_bc is not set here, so it
      // starts as att_alloc leaves it.
      no_bcs(g->bc_num);
      return sas_w(g);
    }
    case DELETE: return sas_geo(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL:
      check_num_bc(cvt_of(message, sas_p<void>(a1), a2), &sas_p<Geom_attr>(a1)->num_bc);
      return a1;
    default: break;
  }
  auto* g = static_cast<Geom_attr*>(sas_data_of(MODEL, sas_p<void>(a1), 1));
  if (g == nullptr) return 0;
  switch (message) {
    // Copies six floats in one go, so the box members of Geom_attr must stay six adjacent floats
    // beginning with x_min, and a2 must point to room for six.
    case SET_GMODEL_BOX: std::memcpy(&g->x_min, sas_p<float>(a2), 6 * sizeof(float)); return sas_w(g);
    case GET_GMODEL_BOX: std::memcpy(sas_p<float>(a2), &g->x_min, 6 * sizeof(float)); return sas_w(g);
    default: break;
  }
  bool handled;
  // The model passes an empty forward, so its condition edits stay on this one block.
  Sas_word r = bc_list(message, g, &g->num_bc, g->bc_num, a2, &handled, [] {});
  if (handled) return r;
  // The base gets the GEO block g, not the entity block from a1, because its messages act on the
  // block itself.
  return sas_geo(message, sas_w(g), a2, a3, a4);
}

Sas_word sas_geo_region(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: return sas_w(att_alloc(GEO_REGION_ATTR, sizeof(Geor_attr)));
    case DELETE: return sas_geo(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* g = sas_p<Geor_attr>(a1);
      sas_cvt_desc(cvt_of(message, g, a2), sas_f(&g->dr_ptr), REGION, "dr_ptr");
      return a1;
    }
    default: break;
  }
  auto* g = static_cast<Geor_attr*>(sas_data_of(REGION, sas_p<void>(a1), 1));
  // A region without GEO data gives 0, the same word as a stored 0 or a null pointer, so a caller
  // cannot tell these apart from the result.
  if (g == nullptr) return 0;
  switch (message) {
    case SET_G_D_PTR: g->dr_ptr = sas_p<Region>(a2); return sas_w(g);
    case GET_G_D_PTR: return sas_w(g->dr_ptr);
    case SET_MATNUM: g->mat_num = static_cast<int>(a2); return sas_w(g);
    case GET_MATNUM: return g->mat_num;
    case SET_TMPL: g->tmpl = static_cast<int>(a2); return sas_w(g);
    case GET_TMPL: return g->tmpl;
    default: return sas_geo(message, sas_w(g), a2, a3, a4);
  }
}

Sas_word sas_geo_face(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: {
      auto* g = static_cast<Geof_attr*>(att_alloc(GEO_FACE_ATTR, sizeof(Geof_attr)));
      // These numbers need a start value other than 0: the group number comes from gas_ValidGPNum,
      // and -1 is the value sas_RemoveCrkGeoFace writes to take a face out of its crack.
      g->gp_num = gas_ValidGPNum();
      g->crk_num = -1;
      g->rivet_ort_num = -1;
      no_bcs(g->bc_num);
      return sas_w(g);
    }
    case DELETE: return sas_geo(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* g = sas_p<Geof_attr>(a1);
      Sas_cvt c = cvt_of(message, g, a2);
      sas_cvt_desc(c, sas_f(&g->df_ptr), FACE, "df_ptr");
      check_num_bc(c, &g->num_bc);
      return a1;
    }
    default: break;
  }
  // The entity block is kept beside g because sas_to_mate finds the mate from it, not from the GEO
  // data.
  void* eb = sas_p<void>(a1);
  auto* g = static_cast<Geof_attr*>(sas_data_of(FACE, eb, 1));
  if (g == nullptr) return 0;
  switch (message) {
    case SET_G_D_PTR:
      g->df_ptr = sas_p<Face>(a2);
      // The FACE kind makes the mate point to the mate of a2, so each side refers to the face on
      // its own side.
      sas_to_mate(sas_geo_face, message, FACE, eb, a2, FACE, 0, -1);
      return sas_w(g);
    case GET_G_D_PTR: return sas_w(g->df_ptr);
    case SET_GPNUM: g->gp_num = static_cast<int>(a2); return sas_w(g);
    case GET_GPNUM: return g->gp_num;
    case SET_CRKNUM: g->crk_num = static_cast<int>(a2); return sas_w(g);
    case GET_CRKNUM: return g->crk_num;
    case SET_TMPL: g->tmpl = static_cast<int>(a2); return sas_w(g);
    case GET_TMPL: return g->tmpl;
    case SET_RETAIN: g->retain = static_cast<int>(a2); return sas_w(g);
    case GET_RETAIN: return g->retain;
    case GET_RIVET_ORTNUM: return g->rivet_ort_num;
    case SET_RIVET_ORTNUM: g->rivet_ort_num = static_cast<int>(a2); return sas_w(g);
    case SET_OPPOSITE: g->f_opposite = static_cast<int>(a2); return sas_w(g);
    case GET_OPPOSITE: return g->f_opposite;
    // The angle is a float and travels through a pointer in a2, both when set and when read,
    // unlike the integer fields, which travel in the word itself.
    case SET_ROTANG: g->rot_ang = *sas_p<float>(a2); return sas_w(g);
    case GET_ROTANG: *sas_p<float>(a2) = g->rot_ang; return sas_w(g);
    case CPY_ATTRIBUTE: {
      // a2 is the entity block of the source face, not its GEO block. If the source has no GEO
      // data the target is left unchanged.
      auto* src = static_cast<Geof_attr*>(sas_data_of(FACE, sas_p<void>(a2), 1));
      if (src == nullptr) return 0;
      g->gp_num = src->gp_num;
      g->crk_num = src->crk_num;
      // The count and the list have to be copied together. The G_D pointer, template, retain flag,
      // opposite and angle of the target stay as they were, and the mate is not updated.
      g->num_bc = src->num_bc;
      std::memcpy(g->bc_num, src->bc_num, sizeof g->bc_num);
      g->rivet_ort_num = src->rivet_ort_num;
      return sas_w(g);
    }
    default: break;
  }
  bool handled;
  // The condition number in a2 goes to the mate unchanged, hence the kind of -1.
  Sas_word r = bc_list(message, g, &g->num_bc, g->bc_num, a2, &handled, [&] {
    sas_to_mate(sas_geo_face, message, FACE, eb, a2, -1, 0, -1);
  });
  if (handled) return r;
  return sas_geo(message, sas_w(g), a2, a3, a4);
}

Sas_word sas_geo_edge(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: {
      auto* g = static_cast<Geoe_attr*>(att_alloc(GEO_EDGE_ATTR, sizeof(Geoe_attr)));
      // -1 marks an edge without a crack number; sas_GetCrkGeoVt relies on it when it falls back
      // to other-side edges.
      g->crk_num = -1;
      no_bcs(g->bc_num);
      return sas_w(g);
    }
    case DELETE: return sas_geo(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* g = sas_p<Geoe_attr>(a1);
      Sas_cvt c = cvt_of(message, g, a2);
      sas_cvt_desc(c, sas_f(&g->de_ptr), EDGE, "de_ptr");
      // split_flag decides whether the two face links are converted as descriptors, so it must
      // agree with what gf0_ptr and gf1_ptr hold.
      sas_cvt_pair(c, g->split_flag, sas_f(&g->gf0_ptr), sas_f(&g->gf1_ptr), FACE, "gf0_ptr",
                   "gf1_ptr");
      check_num_bc(c, &g->num_bc);
      return a1;
    }
    default: break;
  }
  void* eb = sas_p<void>(a1);
  auto* g = static_cast<Geoe_attr*>(sas_data_of(EDGE, eb, 1));
  if (g == nullptr) return 0;
  switch (message) {
    case SET_G_D_PTR:
      g->de_ptr = sas_p<Edge>(a2);
      sas_to_mate(sas_geo_edge, message, EDGE, eb, a2, EDGE, 0, -1);
      return sas_w(g);
    case GET_G_D_PTR: return sas_w(g->de_ptr);
    // Only this side's number changes; the mate edge keeps its own until it is set as well.
    case SET_CRKNUM: g->crk_num = static_cast<int>(a2); return sas_w(g);
    case GET_CRKNUM: return g->crk_num;
    case SET_TMPL: g->tmpl = static_cast<int>(a2); return sas_w(g);
    case GET_TMPL: return g->tmpl;
    case SET_OPPOSITE: g->e_opposite = static_cast<int>(a2); return sas_w(g);
    case GET_OPPOSITE: return g->e_opposite;
    default: break;
  }
  bool handled;
  Sas_word r = bc_list(message, g, &g->num_bc, g->bc_num, a2, &handled, [&] {
    sas_to_mate(sas_geo_edge, message, EDGE, eb, a2, -1, 0, -1);
  });
  if (handled) return r;
  return sas_geo(message, sas_w(g), a2, a3, a4);
}

Sas_word sas_geo_vertex(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: {
      auto* g = static_cast<Geov_attr*>(att_alloc(GEO_VERT_ATTR, sizeof(Geov_attr)));
      no_bcs(g->bc_num);
      return sas_w(g);
    }
    case DELETE: return sas_geo(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* g = sas_p<Geov_attr>(a1);
      Sas_cvt c = cvt_of(message, g, a2);
      sas_cvt_desc(c, sas_f(&g->dv_ptr), VERTEX, "dv_ptr");
      // A vertex split links two edges, where an edge split links two faces; the flag is kept by
      // SET_SPLIT_GV and CLR_SPLIT_GV below.
      sas_cvt_pair(c, g->split_flag, sas_f(&g->ge0_ptr), sas_f(&g->ge1_ptr), EDGE, "ge0_ptr",
                   "ge1_ptr");
      check_num_bc(c, &g->num_bc);
      return a1;
    }
    default: break;
  }
  void* eb = sas_p<void>(a1);
  auto* g = static_cast<Geov_attr*>(sas_data_of(VERTEX, eb, 1));
  if (g == nullptr) return 0;
  switch (message) {
    case SET_G_D_PTR:
      g->dv_ptr = sas_p<Vertex>(a2);
      sas_to_mate(sas_geo_vertex, message, VERTEX, eb, a2, VERTEX, 0, -1);
      return sas_w(g);
    case GET_G_D_PTR: return sas_w(g->dv_ptr);
    case SET_SPLIT_GV:
      // Flag and links are set together, and the mate receives the mates of both edges, so its
      // split refers to edges of its own side.
      g->split_flag = 1;
      g->ge0_ptr = sas_p<Edge>(a2);
      g->ge1_ptr = sas_p<Edge>(a3);
      sas_to_mate(sas_geo_vertex, message, VERTEX, eb, a2, EDGE, a3, EDGE);
      return sas_w(g);
    case CLR_SPLIT_GV:
      g->split_flag = 0;
      g->ge0_ptr = g->ge1_ptr = nullptr;
      // Both kinds are -1, so the zeros go over as they are and no mate of a null edge is looked
      // up.
      sas_to_mate(sas_geo_vertex, message, VERTEX, eb, 0, -1, 0, -1);
      return sas_w(g);
    case TST_SPLIT_GV: return g->split_flag;
    // The message picks the field, and the mate gets the same message, so the same end is set
    // there. split_flag is not touched: without an earlier SET_SPLIT_GV the links are not
    // converted as descriptors.
    case SET_GV_GE0:
    case SET_GV_GE1:
      (message == SET_GV_GE0 ? g->ge0_ptr : g->ge1_ptr) = sas_p<Edge>(a2);
      sas_to_mate(sas_geo_vertex, message, VERTEX, eb, a2, EDGE, 0, -1);
      return sas_w(g);
    case GET_GV_GE0: return sas_w(g->ge0_ptr);
    case GET_GV_GE1: return sas_w(g->ge1_ptr);
    case SET_TMPL: g->tmpl = static_cast<int>(a2); return sas_w(g);
    case GET_TMPL: return g->tmpl;
    default: break;
  }
  bool handled;
  Sas_word r = bc_list(message, g, &g->num_bc, g->bc_num, a2, &handled, [&] {
    sas_to_mate(sas_geo_vertex, message, VERTEX, eb, a2, -1, 0, -1);
  });
  // Tested before the result is used, so that a message bc_list does not know still reaches the
  // base.
  if (handled) return r;
  return sas_geo(message, sas_w(g), a2, a3, a4);
}
