// The subdomain (SDM), subregion (SRG) and subdivision (SDV) accessors and
// their level bases.
#include "Sas/sas_local.h"

namespace {

// Packs one conversion request: the flag is true for CTXT_FREE and false for CTXT_FULL, the only
// two messages the callers pass. The io word is narrowed to int, and block is the data block whose
// fields are converted.
Sas_cvt cvt_of(int message, void* block, Sas_word io) {
  return Sas_cvt{message == CTXT_FREE, static_cast<int>(io), block};
}

// A level base: release, conversion (nothing of its own) and plain access
// to the down link (field 0) and the up link (field 1).
Sas_word level_base(const char* name, int set_down, int get_down, int set_up, int get_up,
                    int message, Sas_word a1, Sas_word a2) {
  // The entity accessors answer INSTANCE themselves with their own block type, so this line
  // matters only when a level base is called directly.
  if (message == INSTANCE) sas_base_instance(name);
  if (message == DELETE) {
    // A zero block is accepted and nothing is released. The word returned afterwards is just the
    // old address; the block behind it is gone and must not be read.
    if (a1 != 0) att_free(sas_p<void>(a1));
    return a1;
  }
  // The links are converted by the entity accessors, which know their field types and return
  // without coming here. The base hands the block back untouched.
  if (message == CTXT_FREE || message == CTXT_FULL) return a1;
  // For link messages a1 must already be a data block, not an entity block; the entity accessors
  // look it up and pass sas_w(d) down.
  void** w = sas_links(sas_p<void>(a1));
  if (w != nullptr) {
    if (message == set_down) {
      w[0] = sas_p<void>(a2);
      return a1;
    }
    // A getter returns the stored link as a word, so an unset link and a block without links both
    // read as 0.
    if (message == get_down) return sas_w(w[0]);
    if (message == set_up) {
      w[1] = sas_p<void>(a2);
      return a1;
    }
    if (message == get_up) return sas_w(w[1]);
  } else if (message == set_down || message == get_down || message == set_up ||
             message == get_up) {
    // With no link array the four link messages answer 0 quietly and a set is dropped. Other
    // messages still reach sas_unanswered below.
    return 0;
  }
  sas_unanswered(name);
}

// Sets the up link with its kind (a2 kind, a3 parent); the crack mate
// follows for an allowed parent that is not a region.
template <class B>
Sas_word set_up(Sas_accessor self, int message, Desc_type kind, Hchy_level level, void* eb, B* lb,
                Sas_word parent_kind, Sas_word parent) {
  // The kind is stored before it is checked, because cvt_up later repeats the same check on the
  // stored value to decide how the up link is treated.
  lb->upptr = static_cast<int>(parent_kind);
  // A refused kind leaves the up link as it was and tells the mate nothing. For example, an SRG
  // edge given REGION gets upptr REGION, fails the check since only EDGE and FACE are allowed
  // there, and returns with its old link.
  if (!sas_parent_allowed(kind, level, lb->upptr)) return sas_w(lb);
  lb->up = sas_p<void>(parent);
  // The kind travels as a plain number, marked by -1, while the parent is tagged with its own
  // entity kind so that it can be told apart from a number. A region parent stays on this side.
  if (parent_kind != REGION) sas_to_mate(self, message, kind, eb, parent_kind, -1, parent, lb->upptr);
  return sas_w(lb);
}

// Works for any block with up and upptr. The link has no fixed entity type, so upptr must be right
// before a block is converted; it is what tells the conversion which kind of entity up refers to.
template <class B>
void cvt_up(const Sas_cvt& c, Desc_type kind, Hchy_level level, B* lb) {
  // The last check is passed on as a flag instead of skipping the call. An SDV vertex with upptr
  // FACE, for instance, arrives here with false, as that level allows only VERTEX and EDGE.
  sas_cvt_up(c, &lb->up, lb->upptr, sas_parent_allowed(kind, level, lb->upptr), "up");
}

// Sets one link (a2, an entity of link_kind) and sends it to the mate.
template <class T>
Sas_word set_link(Sas_accessor self, int message, Desc_type kind, void* eb, void* lb, T** field,
                  Sas_word a2, Desc_type link_kind) {
  *field = sas_p<T>(a2);
  // The local field is written first, then the same message goes out for the mate with the link
  // tagged by its kind. The second pair, 0 and -1, is an empty argument. Clearing a link with a2 =
  // 0 takes the same path.
  sas_to_mate(self, message, kind, eb, a2, link_kind, 0, -1);
  return sas_w(lb);
}

}  // namespace

// Says whether an entity of kind child may have a parent of kind p at the given level. Both set_up
// and cvt_up rely on it, so a change here alters which parents are stored and which are converted.
// Regions have no entry as children at any level and get false.
bool sas_parent_allowed(Desc_type child, Hchy_level level, int p) {
  switch (level) {
    case SDM:
      if (child == FACE) return p == FACE || p == REGION;
      if (child == EDGE) return p == EDGE || p == FACE || p == REGION;
      if (child == VERTEX) return p == VERTEX || p == EDGE || p == FACE || p == REGION;
      return false;
    // Faces are absent because an SRG face has a fixed face link, df_ptr, and no parent kind.
    // Regions are not accepted as parents here, unlike at SDM.
    case SRG:
      if (child == EDGE) return p == EDGE || p == FACE;
      if (child == VERTEX) return p == VERTEX || p == EDGE || p == FACE;
      return false;
    // Only vertices have a variable parent at this level; SDV faces and edges link up to their own
    // kind through sf_ptr and se_ptr.
    case SDV: return child == VERTEX && (p == VERTEX || p == EDGE);
    case MSH:
      if (child == FACE) return p == FACE || p == REGION;
      if (child == EDGE) return p == EDGE || p == FACE || p == REGION;
      if (child == VERTEX) return p == VERTEX || p == FACE || p == REGION;
      return false;
    default: return false;
  }
}

// ---------------------------------------------------------------------------
// SDM

Sas_word sas_sdm(int message, Sas_word a1, Sas_word a2, Sas_word, Sas_word) {
  // Binds the SDM message names to the two link fields: the S messages use field 0 (down) and the
  // G messages field 1 (up).
  return level_base("sas_sdm", SET_D_S_PTR, GET_D_S_PTR, SET_D_G_PTR, GET_D_G_PTR, message, a1, a2);
}

// The meaning of a1 depends on the message, here and in the other entity accessors: INSTANCE
// ignores it, DELETE and the CTXT messages take the data block itself, and the remaining messages
// take the entity block, from which the data block is looked up.
Sas_word sas_sdm_region(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: {
      auto* d = static_cast<Sdmr_attr*>(att_alloc(SDM_REGION_ATTR, sizeof(Sdmr_attr)));
      // Marks the FEM number as unset with -1, so it differs from the 0 returned when the region
      // has no SDM data.
      d->femdomain_num = -1;
      return sas_w(d);
    }
    case DELETE: return sas_sdm(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* d = sas_p<Sdmr_attr>(a1);
      Sas_cvt c = cvt_of(message, d, a2);
      // Each link is converted with the entity kind it refers to, so the kind given here must
      // match the field's type. The text is the field's name.
      sas_cvt_desc(c, sas_f(&d->sr_ptr), REGION, "sr_ptr");
      sas_cvt_desc(c, sas_f(&d->gr_ptr), REGION, "gr_ptr");
      return a1;
    }
    default: break;
  }
  // The last argument picks the level's data: 2 for SDM here, 3 for SRG and 4 for SDV in the
  // accessors further down.
  auto* d = static_cast<Sdmr_attr*>(sas_data_of(REGION, sas_p<void>(a1), 2));
  if (d == nullptr) return 0;
  switch (message) {
    case SET_BEMDOMAIN_NUM: d->bemdomain_num = static_cast<int>(a2); return sas_w(d);
    // A result of 0 can mean a cleared number or a region without SDM data; the two cannot be told
    // apart from the answer.
    case GET_BEMDOMAIN_NUM: return d->bemdomain_num;
    case CLR_BEMDOMAIN_NUM: d->bemdomain_num = 0; return sas_w(d);
    case SET_FEMDOMAIN_NUM: d->femdomain_num = static_cast<int>(a2); return sas_w(d);
    case GET_FEMDOMAIN_NUM: return d->femdomain_num;
    // Region links have no case of their own, so they are read and written by level_base without a
    // message to a mate. The data block replaces the entity block in the first argument because
    // the base expects it.
    default: return sas_sdm(message, sas_w(d), a2, a3, a4);
  }
}

Sas_word sas_sdm_face(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: {
      auto* d = static_cast<Sdmf_attr*>(att_alloc(SDM_FACE_ATTR, sizeof(Sdmf_attr)));
      // A new face starts with its own kind as parent kind, which sas_parent_allowed accepts, so
      // the block can be converted before a parent has been set.
      d->upptr = FACE;
      return sas_w(d);
    }
    case DELETE: return sas_sdm(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* d = sas_p<Sdmf_attr>(a1);
      Sas_cvt c = cvt_of(message, d, a2);
      sas_cvt_desc(c, sas_f(&d->sf_ptr), FACE, "sf_ptr");
      cvt_up(c, FACE, SDM, d);
      return a1;
    }
    default: break;
  }
  // Both blocks are needed from here on: eb identifies the entity when its mate is looked for, and
  // d holds the data that is changed.
  void* eb = sas_p<void>(a1);
  auto* d = static_cast<Sdmf_attr*>(sas_data_of(FACE, eb, 2));
  if (d == nullptr) return 0;
  switch (message) {
    case SET_D_S_PTR: return set_link(sas_sdm_face, message, FACE, eb, d, &d->sf_ptr, a2, FACE);
    // a2 is the parent kind and a3 the parent. SET_D_G_PTR, which has no case here, reaches the
    // base and writes the up link without changing upptr or informing the mate.
    case SET_D_UPPTR: return set_up(sas_sdm_face, message, FACE, SDM, eb, d, a2, a3);
    // Returns the kind of the parent, not the parent; the entity itself is read with GET_D_G_PTR
    // through the base.
    case GET_D_UPPTR: return d->upptr;
    default: return sas_sdm(message, sas_w(d), a2, a3, a4);
  }
}

Sas_word sas_sdm_edge(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: {
      auto* d = static_cast<Sdme_attr*>(att_alloc(SDM_EDGE_ATTR, sizeof(Sdme_attr)));
      d->upptr = EDGE;
      return sas_w(d);
    }
    case DELETE: return sas_sdm(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* d = sas_p<Sdme_attr>(a1);
      Sas_cvt c = cvt_of(message, d, a2);
      sas_cvt_desc(c, sas_f(&d->se_ptr), EDGE, "se_ptr");
      cvt_up(c, EDGE, SDM, d);
      // The two faces are converted as a pair, with split_flag passed along because it records
      // whether the edge is split and the pair is in use.
      sas_cvt_pair(c, d->split_flag, sas_f(&d->df0_ptr), sas_f(&d->df1_ptr), FACE, "df0_ptr",
                   "df1_ptr");
      return a1;
    }
    default: break;
  }
  void* eb = sas_p<void>(a1);
  auto* d = static_cast<Sdme_attr*>(sas_data_of(EDGE, eb, 2));
  if (d == nullptr) return 0;
  switch (message) {
    case SET_D_S_PTR: return set_link(sas_sdm_edge, message, EDGE, eb, d, &d->se_ptr, a2, EDGE);
    case SET_D_UPPTR: return set_up(sas_sdm_edge, message, EDGE, SDM, eb, d, a2, a3);
    case GET_D_UPPTR: return d->upptr;
    // Flag and both faces change together, then the mate gets both faces in one message, each
    // tagged FACE. Setting them one by one with SET_DE_DF0 and SET_DE_DF1 would leave split_flag
    // as it was.
    case SET_SPLIT_DE:
      d->split_flag = 1;
      d->df0_ptr = sas_p<Face>(a2);
      d->df1_ptr = sas_p<Face>(a3);
      sas_to_mate(sas_sdm_edge, message, EDGE, eb, a2, FACE, a3, FACE);
      return sas_w(d);
    case CLR_SPLIT_DE:
      d->split_flag = 0;
      // Both faces are dropped along with the flag so that no old face remains in an unsplit edge.
      // The mate's message carries no arguments, hence the two 0 and -1 pairs.
      d->df0_ptr = d->df1_ptr = nullptr;
      sas_to_mate(sas_sdm_edge, message, EDGE, eb, 0, -1, 0, -1);
      return sas_w(d);
    case TST_SPLIT_DE: return d->split_flag;
    case SET_DE_DF0: return set_link(sas_sdm_edge, message, EDGE, eb, d, &d->df0_ptr, a2, FACE);
    case SET_DE_DF1: return set_link(sas_sdm_edge, message, EDGE, eb, d, &d->df1_ptr, a2, FACE);
    default: return sas_sdm(message, sas_w(d), a2, a3, a4);
  }
}

// Follows the edge accessor, with a split vertex referring to two edges instead of two faces. Its
// parent may be of any of the four kinds, from VERTEX up to REGION.
Sas_word sas_sdm_vertex(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: {
      auto* d = static_cast<Sdmv_attr*>(att_alloc(SDM_VERT_ATTR, sizeof(Sdmv_attr)));
      d->upptr = VERTEX;
      return sas_w(d);
    }
    case DELETE: return sas_sdm(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* d = sas_p<Sdmv_attr>(a1);
      Sas_cvt c = cvt_of(message, d, a2);
      sas_cvt_desc(c, sas_f(&d->sv_ptr), VERTEX, "sv_ptr");
      cvt_up(c, VERTEX, SDM, d);
      sas_cvt_pair(c, d->split_flag, sas_f(&d->de0_ptr), sas_f(&d->de1_ptr), EDGE, "de0_ptr",
                   "de1_ptr");
      return a1;
    }
    default: break;
  }
  void* eb = sas_p<void>(a1);
  auto* d = static_cast<Sdmv_attr*>(sas_data_of(VERTEX, eb, 2));
  if (d == nullptr) return 0;
  switch (message) {
    case SET_D_S_PTR: return set_link(sas_sdm_vertex, message, VERTEX, eb, d, &d->sv_ptr, a2, VERTEX);
    case SET_D_UPPTR: return set_up(sas_sdm_vertex, message, VERTEX, SDM, eb, d, a2, a3);
    case GET_D_UPPTR: return d->upptr;
    // The same message is sent on with both edges tagged EDGE, after the local block is complete.
    case SET_SPLIT_DV:
      d->split_flag = 1;
      d->de0_ptr = sas_p<Edge>(a2);
      d->de1_ptr = sas_p<Edge>(a3);
      sas_to_mate(sas_sdm_vertex, message, VERTEX, eb, a2, EDGE, a3, EDGE);
      return sas_w(d);
    case CLR_SPLIT_DV:
      d->split_flag = 0;
      d->de0_ptr = d->de1_ptr = nullptr;
      sas_to_mate(sas_sdm_vertex, message, VERTEX, eb, 0, -1, 0, -1);
      return sas_w(d);
    case TST_SPLIT_DV: return d->split_flag;
    case SET_DV_DE0: return set_link(sas_sdm_vertex, message, VERTEX, eb, d, &d->de0_ptr, a2, EDGE);
    case SET_DV_DE1: return set_link(sas_sdm_vertex, message, VERTEX, eb, d, &d->de1_ptr, a2, EDGE);
    // Reads the stored edge without looking at split_flag; after CLR_SPLIT_DV it is 0, the same
    // answer as for a vertex without SDM data.
    case GET_DV_DE0: return sas_w(d->de0_ptr);
    case GET_DV_DE1: return sas_w(d->de1_ptr);
    default: return sas_sdm(message, sas_w(d), a2, a3, a4);
  }
}

// ---------------------------------------------------------------------------
// SRG

Sas_word sas_srg(int message, Sas_word a1, Sas_word a2, Sas_word, Sas_word) {
  // At this level field 0 leads to the subdivision (V messages) and field 1 to the subdomain (D
  // messages).
  return level_base("sas_srg", SET_S_V_PTR, GET_S_V_PTR, SET_S_D_PTR, GET_S_D_PTR, message, a1, a2);
}

Sas_word sas_srg_region(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: return sas_w(att_alloc(SRG_REGION_ATTR, sizeof(Srgr_attr)));
    case DELETE: return sas_srg(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* d = sas_p<Srgr_attr>(a1);
      Sas_cvt c = cvt_of(message, d, a2);
      sas_cvt_desc(c, sas_f(&d->vr_ptr), REGION, "vr_ptr");
      sas_cvt_desc(c, sas_f(&d->dr_ptr), REGION, "dr_ptr");
      return a1;
    }
    default: break;
  }
  void* d = sas_data_of(REGION, sas_p<void>(a1), 3);
  // The region block has nothing but its links to answer for, so every remaining message goes to
  // the base once the data is found, and a region without SRG data gives 0.
  return d ? sas_srg(message, sas_w(d), a2, a3, a4) : 0;
}

Sas_word sas_srg_face(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: return sas_w(att_alloc(SRG_FACE_ATTR, sizeof(Srgf_attr)));
    case DELETE: return sas_srg(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* d = sas_p<Srgf_attr>(a1);
      Sas_cvt c = cvt_of(message, d, a2);
      sas_cvt_desc(c, sas_f(&d->vf_ptr), FACE, "vf_ptr");
      sas_cvt_desc(c, sas_f(&d->df_ptr), FACE, "df_ptr");
      return a1;
    }
    default: break;
  }
  void* eb = sas_p<void>(a1);
  auto* d = static_cast<Srgf_attr*>(sas_data_of(FACE, eb, 3));
  if (d == nullptr) return 0;
  switch (message) {
    case SET_S_V_PTR: return set_link(sas_srg_face, message, FACE, eb, d, &d->vf_ptr, a2, FACE);
    // The up link of a face is always another face, so it is set like the down link, with no
    // parent kind to record or check.
    case SET_S_D_PTR: return set_link(sas_srg_face, message, FACE, eb, d, &d->df_ptr, a2, FACE);
    case SET_MESH_CLASS:
      d->mesh_class = static_cast<int>(a2);
      // The class is a plain number, so it is marked -1 to keep it from being taken as an entity
      // of some kind.
      sas_to_mate(sas_srg_face, message, FACE, eb, a2, -1, 0, -1);
      return sas_w(d);
    case GET_MESH_CLASS: return d->mesh_class;
    case CLR_MESH_CLASS: d->mesh_class = 0; return sas_w(d);
    default: return sas_srg(message, sas_w(d), a2, a3, a4);
  }
}

Sas_word sas_srg_edge(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: {
      auto* d = static_cast<Srge_attr*>(att_alloc(SRG_EDGE_ATTR, sizeof(Srge_attr)));
      d->upptr = EDGE;
      // A new edge counts as one segment with a minimum subdivision of 1 until SET_SUBDV_SE
      // supplies other values.
      d->minsubdv = 1;
      d->n_seg = 1;
      return sas_w(d);
    }
    case DELETE: return sas_srg(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* d = sas_p<Srge_attr>(a1);
      Sas_cvt c = cvt_of(message, d, a2);
      sas_cvt_desc(c, sas_f(&d->ve_ptr), EDGE, "ve_ptr");
      cvt_up(c, EDGE, SRG, d);
      return a1;
    }
    default: break;
  }
  void* eb = sas_p<void>(a1);
  auto* d = static_cast<Srge_attr*>(sas_data_of(EDGE, eb, 3));
  if (d == nullptr) return 0;
  switch (message) {
    case SET_S_V_PTR: return set_link(sas_srg_edge, message, EDGE, eb, d, &d->ve_ptr, a2, EDGE);
    case SET_S_UPPTR: return set_up(sas_srg_edge, message, EDGE, SRG, eb, d, a2, a3);
    case GET_S_UPPTR: return d->upptr;
    case SET_SUBDV_SE: {
      d->minsubdv = static_cast<int>(a2);
      d->n_seg = static_cast<int>(a3);
      // The ratio comes by address: a4 must point to a readable float, and it is dereferenced
      // without a null check. The value is copied, so the caller's variable need not outlive the
      // call.
      d->ratio = *sas_p<float>(a4);
      // The mate is called directly with the same three arguments, none of which is an entity. The
      // recursion stops when no mate block is returned or the mate has no SRG data, so
      // sas_main_mate_block must not lead from the mate back to this edge.
      if (void* mb = sas_main_mate_block(EDGE, eb))
        if (sas_data_of(EDGE, mb, 3) != nullptr) sas_srg_edge(message, sas_w(mb), a2, a3, a4);
      return sas_w(d);
    }
    case GET_NSEG_SE: return d->n_seg;
    // Despite the TST prefix this returns the stored number, not just 0 or 1.
    case TST_MINSUBDV_SE: return d->minsubdv;
    // Returns the address of the field inside the block, not the value. It is valid only while the
    // block exists and shows later changes to the ratio.
    case GET_RATIO_SE: return sas_w(&d->ratio);
    default: return sas_srg(message, sas_w(d), a2, a3, a4);
  }
}

// Combines a variable parent, limited to VERTEX, EDGE or FACE, with a split into two SRG edges.
// Both kinds of change are sent to the mate, the parent only when its kind is allowed.
Sas_word sas_srg_vertex(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: {
      auto* d = static_cast<Srgv_attr*>(att_alloc(SRG_VERT_ATTR, sizeof(Srgv_attr)));
      d->upptr = VERTEX;
      return sas_w(d);
    }
    case DELETE: return sas_srg(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* d = sas_p<Srgv_attr>(a1);
      Sas_cvt c = cvt_of(message, d, a2);
      sas_cvt_desc(c, sas_f(&d->vv_ptr), VERTEX, "vv_ptr");
      cvt_up(c, VERTEX, SRG, d);
      sas_cvt_pair(c, d->split_flag, sas_f(&d->se0_ptr), sas_f(&d->se1_ptr), EDGE, "se0_ptr",
                   "se1_ptr");
      return a1;
    }
    default: break;
  }
  void* eb = sas_p<void>(a1);
  auto* d = static_cast<Srgv_attr*>(sas_data_of(VERTEX, eb, 3));
  if (d == nullptr) return 0;
  switch (message) {
    case SET_S_V_PTR: return set_link(sas_srg_vertex, message, VERTEX, eb, d, &d->vv_ptr, a2, VERTEX);
    case SET_S_UPPTR: return set_up(sas_srg_vertex, message, VERTEX, SRG, eb, d, a2, a3);
    case GET_S_UPPTR: return d->upptr;
    case SET_SPLIT_SV:
      d->split_flag = 1;
      d->se0_ptr = sas_p<Edge>(a2);
      d->se1_ptr = sas_p<Edge>(a3);
      sas_to_mate(sas_srg_vertex, message, VERTEX, eb, a2, EDGE, a3, EDGE);
      return sas_w(d);
    // Clears flag and edges together, so GET_SV_SE0 and GET_SV_SE1 give 0 afterwards, and asks the
    // mate to do the same.
    case CLR_SPLIT_SV:
      d->split_flag = 0;
      d->se0_ptr = d->se1_ptr = nullptr;
      sas_to_mate(sas_srg_vertex, message, VERTEX, eb, 0, -1, 0, -1);
      return sas_w(d);
    case TST_SPLIT_SV: return d->split_flag;
    case SET_SV_SE0: return set_link(sas_srg_vertex, message, VERTEX, eb, d, &d->se0_ptr, a2, EDGE);
    case SET_SV_SE1: return set_link(sas_srg_vertex, message, VERTEX, eb, d, &d->se1_ptr, a2, EDGE);
    case GET_SV_SE0: return sas_w(d->se0_ptr);
    case GET_SV_SE1: return sas_w(d->se1_ptr);
    default: return sas_srg(message, sas_w(d), a2, a3, a4);
  }
}

// ---------------------------------------------------------------------------
// SDV

Sas_word sas_sdv(int message, Sas_word a1, Sas_word a2, Sas_word, Sas_word) {
  // Field 0 leads down to the mesh (M messages) and field 1 up to the subregion (S messages).
  return level_base("sas_sdv", SET_V_M_PTR, GET_V_M_PTR, SET_V_S_PTR, GET_V_S_PTR, message, a1, a2);
}

Sas_word sas_sdv_region(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: return sas_w(att_alloc(SDV_REGION_ATTR, sizeof(Sdvr_attr)));
    case DELETE: return sas_sdv(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* d = sas_p<Sdvr_attr>(a1);
      Sas_cvt c = cvt_of(message, d, a2);
      sas_cvt_desc(c, sas_f(&d->mr_ptr), REGION, "mr_ptr");
      sas_cvt_desc(c, sas_f(&d->sr_ptr), REGION, "sr_ptr");
      return a1;
    }
    default: break;
  }
  auto* d = static_cast<Sdvr_attr*>(sas_data_of(REGION, sas_p<void>(a1), 4));
  if (d == nullptr) return 0;
  switch (message) {
    // The region's flag is changed in this block alone; the face accessor below also passes the
    // change to a mate.
    case SET_MESH_FLAG: d->mesh_flg = 1; return sas_w(d);
    case CLR_MESH_FLAG: d->mesh_flg = 0; return sas_w(d);
    case TST_MESH_FLAG: return d->mesh_flg;
    default: return sas_sdv(message, sas_w(d), a2, a3, a4);
  }
}

Sas_word sas_sdv_face(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: return sas_w(att_alloc(SDV_FACE_ATTR, sizeof(Sdvf_attr)));
    case DELETE: return sas_sdv(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* d = sas_p<Sdvf_attr>(a1);
      Sas_cvt c = cvt_of(message, d, a2);
      sas_cvt_desc(c, sas_f(&d->mf_ptr), FACE, "mf_ptr");
      sas_cvt_desc(c, sas_f(&d->sf_ptr), FACE, "sf_ptr");
      return a1;
    }
    default: break;
  }
  void* eb = sas_p<void>(a1);
  auto* d = static_cast<Sdvf_attr*>(sas_data_of(FACE, eb, 4));
  if (d == nullptr) return 0;
  switch (message) {
    case SET_V_S_PTR: return set_link(sas_sdv_face, message, FACE, eb, d, &d->sf_ptr, a2, FACE);
    case SET_V_M_PTR: return set_link(sas_sdv_face, message, FACE, eb, d, &d->mf_ptr, a2, FACE);
    case SET_MESH_FLAG:
    case CLR_MESH_FLAG:
      // The comparison yields 1 for SET_MESH_FLAG and 0 for CLR_MESH_FLAG. The message itself is
      // forwarded, so the mate needs no argument to arrive at the same value.
      d->mesh_flg = message == SET_MESH_FLAG;
      sas_to_mate(sas_sdv_face, message, FACE, eb, 0, -1, 0, -1);
      return sas_w(d);
    case TST_MESH_FLAG: return d->mesh_flg;
    default: return sas_sdv(message, sas_w(d), a2, a3, a4);
  }
}

Sas_word sas_sdv_edge(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: return sas_w(att_alloc(SDV_EDGE_ATTR, sizeof(Sdve_attr)));
    case DELETE: return sas_sdv(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* d = sas_p<Sdve_attr>(a1);
      Sas_cvt c = cvt_of(message, d, a2);
      sas_cvt_desc(c, sas_f(&d->me_ptr), EDGE, "me_ptr");
      sas_cvt_desc(c, sas_f(&d->se_ptr), EDGE, "se_ptr");
      return a1;
    }
    default: break;
  }
  void* eb = sas_p<void>(a1);
  auto* d = static_cast<Sdve_attr*>(sas_data_of(EDGE, eb, 4));
  if (d == nullptr) return 0;
  switch (message) {
    // Both links of an SDV edge refer to edges and are forwarded to the mate; the matching getters
    // are left to the base.
    case SET_V_S_PTR: return set_link(sas_sdv_edge, message, EDGE, eb, d, &d->se_ptr, a2, EDGE);
    case SET_V_M_PTR: return set_link(sas_sdv_edge, message, EDGE, eb, d, &d->me_ptr, a2, EDGE);
    default: return sas_sdv(message, sas_w(d), a2, a3, a4);
  }
}

Sas_word sas_sdv_vertex(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  switch (message) {
    case INSTANCE: {
      auto* d = static_cast<Sdvv_attr*>(att_alloc(SDV_VERT_ATTR, sizeof(Sdvv_attr)));
      d->upptr = VERTEX;
      return sas_w(d);
    }
    case DELETE: return sas_sdv(message, a1, a2, a3, a4);
    case CTXT_FREE:
    case CTXT_FULL: {
      auto* d = sas_p<Sdvv_attr>(a1);
      Sas_cvt c = cvt_of(message, d, a2);
      sas_cvt_desc(c, sas_f(&d->mv_ptr), VERTEX, "mv_ptr");
      // The up link may refer to a vertex or an edge, so it goes through cvt_up with the stored
      // kind, while mv_ptr is always converted as a vertex.
      cvt_up(c, VERTEX, SDV, d);
      return a1;
    }
    default: break;
  }
  void* eb = sas_p<void>(a1);
  auto* d = static_cast<Sdvv_attr*>(sas_data_of(VERTEX, eb, 4));
  if (d == nullptr) return 0;
  switch (message) {
    case SET_V_M_PTR: return set_link(sas_sdv_vertex, message, VERTEX, eb, d, &d->mv_ptr, a2, VERTEX);
    // With a2 = EDGE the kind and the edge are stored and sent to the mate; with a2 = FACE just
    // the kind is stored, since sas_parent_allowed refuses it at SDV.
    case SET_V_UPPTR: return set_up(sas_sdv_vertex, message, VERTEX, SDV, eb, d, a2, a3);
    case GET_V_UPPTR: return d->upptr;
    case SET_MINSUBDV_VV:
      // The value is fixed at 1 and the arguments are ignored, so the mate's message is sent with
      // empty ones.
      d->minsubdv = 1;
      sas_to_mate(sas_sdv_vertex, message, VERTEX, eb, 0, -1, 0, -1);
      return sas_w(d);
    default: return sas_sdv(message, sas_w(d), a2, a3, a4);
  }
}
