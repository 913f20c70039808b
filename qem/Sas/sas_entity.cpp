// The entity accessors of the modeller's schema: models, regions, faces,
// edges, vertices and the uses.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Red/red_index.h"
#include "qem/Sas/sas.h"

namespace {

// Answers numbered messages about the generic attribute blocks that hang from the a_ptr of
// topology entities. INSTANCE makes a block for an entity, and later messages mostly take that
// block as a1. Faces, edges and vertices offer a message to common first, then to their own
// switch, and hand what remains to the level accessor through to_level, where an unknown number
// aborts. Geometry changes pass from a block on crack side 1 to its mate's block by the accessor
// calling itself, so the fracture code has to be stored before the mate is linked or the geometry
// is set.
bool main_side(int code) { return (code & 0xff00) == 0x100; }
// The side sits in bits 8 to 15 and the category in bits 0 to 7: 0x1002 is the other side with
// category 2. The whole side byte is compared, so 0x1100 belongs to neither side.
bool other_side(int code) { return (code & 0xff00) == 0x1000; }

// Symmetry plane: no side and a category of 1 (faces) or 1, 2 (edges,
// vertices).
bool symm_side(int code, bool face) {
  // A side rules symmetry out before the category is looked at. 0x0102 is refused here; 0x0002
  // passes for an edge or a vertex but fails for a face; 0 fails for both because its category is
  // 0.
  if ((code & 0xff00) != 0) return false;
  int cat = code & 0xff;
  return face ? cat == 1 : cat == 1 || cat == 2;
}

// A null entity and an entity without a block both give null, so callers have one result to test.
// The three overloads let side1_mate pick the block type from the type of the mate.
F_attrib* block_of(Face* f) { return f ? static_cast<F_attrib*>(f->a_ptr) : nullptr; }
E_attrib* block_of(Edge* e) { return e ? static_cast<E_attrib*>(e->a_ptr) : nullptr; }
V_attrib* block_of(Vertex* v) { return v ? static_cast<V_attrib*>(v->a_ptr) : nullptr; }

// Crack messages shared by faces, edges and vertices. Answers through *out
// and returns true when the message is one of them.
template <class B, class D>
bool common(int message, B* b, D*& mate, Sas_word a2, bool face, Sas_word* out) {
  // mate refers to the crk_mate field of b itself, which lets one template serve Face, Edge and
  // Vertex links. An unmatched message leaves *out alone and returns false, so the caller goes on
  // to its own switch.
  switch (message) {
    // Only this block's code changes. Nothing is copied to a mate at this point, even when the new
    // code puts the block on side 1.
    case SET_FRAC_CODE: b->frac_code = static_cast<int>(a2); *out = sas_w(b); return true;
    case GET_FRAC_CODE: *out = b->frac_code; return true;
    case GET_CRK_MATE: *out = sas_w(mate); return true;
    case TST_MAIN_CRKSIDE: *out = main_side(b->frac_code) ? 1 : 0; return true;
    case TST_OTHR_CRKSIDE: *out = other_side(b->frac_code) ? 1 : 0; return true;
    case TST_SYMM_CRKSIDE: *out = symm_side(b->frac_code, face) ? 1 : 0; return true;
    case GET_HCHYDATADESC: *out = sas_w(b->data); return true;
    // SET_MATE stores the bare link. SET_CRK_MATE, answered by each caller's own switch, also
    // gives the mate the geometry data it lacks.
    case SET_MATE: mate = sas_p<D>(a2); *out = sas_w(b); return true;
    case SET_QEMOBJ: b->qem_obj = static_cast<long>(a2); *out = sas_w(b); return true;
    case GET_QEMOBJ: *out = b->qem_obj; return true;
    default: return false;
  }
}

// The block of the crack mate when b lies on side 1 and has a mate.
template <class B>
B* side1_mate(B* b) {
  // Copying runs from side 1 only. The mate, coded for the other side, gets null here when the
  // repeated message reaches it, and the recursion ends. Two blocks linked to each other must
  // therefore not both carry the side 1 code.
  if (!main_side(b->frac_code) || b->crk_mate == nullptr) return nullptr;
  return block_of(b->crk_mate);
}

void drop_desc(void* desc) {
  // Descriptors are released through their own accessor and not by att_free, since a face
  // descriptor is counted in ref_cnt and can have more than one holder.
  if (desc != nullptr) sas_geomdesc(DELETE, sas_w(desc));
}

// Topology marks of a descriptor link and attribute marks of a block link.
template <class T>
void cvt_desc(bool to_mark, T** field, Desc_type kind) {
  // After CTXT_FREE the pointer field holds an integer mark and must not be followed until
  // CTXT_FULL has turned it back. Null is not tested here; links that may be empty come through
  // cvt_mate.
  if (to_mark) {
    *field = reinterpret_cast<T*>(static_cast<intptr_t>(red_get_mark(*field, kind)));
  } else {
    *field = static_cast<T*>(
        red_get_address(static_cast<int>(reinterpret_cast<intptr_t>(*field)), kind));
  }
}
template <class T>
void cvt_block(bool to_mark, T** field) {
  // Null stays null in both directions, so a missing level block or descriptor needs no mark.
  if (*field == nullptr) return;
  if (to_mark) {
    *field = reinterpret_cast<T*>(static_cast<intptr_t>(att_get_mark(*field)));
  } else {
    *field = static_cast<T*>(att_get_address(static_cast<int>(reinterpret_cast<intptr_t>(*field))));
  }
}
template <class T>
void cvt_mate(bool to_mark, T** field, Desc_type kind) {
  if (*field != nullptr) cvt_desc(to_mark, field, kind);
}

// A level message on a block of the given kind: passed to the level
// accessor when the entity has its level block.
Sas_word to_level(Sas_word (*level)(int, Sas_word, Sas_word, Sas_word, Sas_word), int message,
                  Sas_word a1, Sas_word a2, Sas_word a3, const char* name) {
  // The range is half open: SET_G_D_PTR is passed on, SET_D_S_PTR is not. Only the number is
  // tested here; when data is null, the level accessor finds out and aborts under the name
  // sas_geo.
  if (message >= SET_G_D_PTR && message < SET_D_S_PTR) return level(message, a1, a2, a3, 0);
  sas_unanswered(name);
}

}  // namespace

void sas_unanswered(const char* name) {
  std::printf("Invalid message passed to ");
  std::printf("class : ");
  std::printf("%s", name);
  std::printf(" \n");
  // abort does not have to flush stdio buffers, so without this the message could be lost when
  // stdout is a file or a pipe.
  std::fflush(stdout);
  std::abort();
}

// ---------------------------------------------------------------------------

Sas_word sas_model(int message, Sas_word a1, Sas_word, Sas_word, Sas_word) {
  // INSTANCE is taken first because a1 is then the Model itself; for the messages below it is the
  // block, and reading a Model as a block would give nonsense.
  if (message == INSTANCE) {
    auto* b = static_cast<M_attrib*>(att_alloc(MODEL_ATTR, sizeof(M_attrib)));
    b->m_ptr = sas_p<Model>(a1);
    return sas_w(b);
  }
  auto* b = sas_p<M_attrib>(a1);
  switch (message) {
    case DELETE:
      // The level block is deleted while b->data can still be read, and the generic block after
      // it.
      if (b->sub_type == GEO_MODEL_SUB && b->data) sas_geo_model(DELETE, sas_w(b->data));
      att_free(b);
      return 0;
    case CTXT_FREE:
    case CTXT_FULL:
      cvt_desc(message == CTXT_FREE, &b->m_ptr, MODEL);
      cvt_block(message == CTXT_FREE, &b->data);
      return a1;
    case GET_HCHYDATADESC: return sas_w(b->data);
    case MAKE_GEO_MODEL:
      // A repeated MAKE_GEO_MODEL replaces the level block, and what the old one held is not
      // carried over. The answer is the new level block, not the generic one.
      if (b->data && b->sub_type == GEO_MODEL_SUB) sas_geo_model(DELETE, sas_w(b->data));
      b->data = sas_p<void>(sas_geo_model(INSTANCE));
      b->sub_type = GEO_MODEL_SUB;
      return sas_w(b->data);
    case CHK_MODEL_TYPE: return b->sub_type;
    default: break;
  }
  if (message >= SET_G_D_PTR && message < SET_D_S_PTR) return sas_geo_model(message, a1, 0, 0, 0);
  sas_unanswered("sas_model");
}

Sas_word sas_region(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word) {
  if (message == INSTANCE) {
    auto* b = static_cast<R_attrib*>(att_alloc(REGION_ATTR, sizeof(R_attrib)));
    b->r_ptr = sas_p<Region>(a1);
    return sas_w(b);
  }
  auto* b = sas_p<R_attrib>(a1);
  switch (message) {
    case DELETE:
      if (b->sub_type == GEO_REGION && b->data) sas_geo_region(DELETE, sas_w(b->data));
      att_free(b);
      return 0;
    case CTXT_FREE:
    case CTXT_FULL:
      // The owner is a topology entity and data is a block of the attribute store, so each goes
      // through the marks of its own module.
      cvt_desc(message == CTXT_FREE, &b->r_ptr, REGION);
      cvt_block(message == CTXT_FREE, &b->data);
      return a1;
    case GET_HCHYDATADESC: return sas_w(b->data);
    case MAKE_GEO_REGION:
      if (b->data && b->sub_type == GEO_REGION) sas_geo_region(DELETE, sas_w(b->data));
      b->data = sas_p<void>(sas_geo_region(INSTANCE));
      b->sub_type = GEO_REGION;
      return sas_w(b->data);
    // Six floats are copied from x_min on, so the order of the limits in R_attrib, minimum before
    // maximum for x, y and z in turn, is also the layout of the caller's array.
    case SET_REGION_BOX: std::memcpy(&b->x_min, sas_p<float>(a2), 6 * sizeof(float)); return a1;
    case GET_REGION_BOX: std::memcpy(sas_p<float>(a2), &b->x_min, 6 * sizeof(float)); return a1;
    default: break;
  }
  return to_level(sas_geo_region, message, a1, a2, a3, "sas_region");
}

Sas_word sas_face(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word a4) {
  if (message == INSTANCE) {
    auto* b = static_cast<F_attrib*>(att_alloc(FACE_ATTR, sizeof(F_attrib)));
    b->f_ptr = sas_p<Face>(a1);
    return sas_w(b);
  }
  auto* b = sas_p<F_attrib>(a1);
  Sas_word out = 0;
  // The shared crack messages are tried first; they read b directly, so a1 must be a real block.
  if (common(message, b, b->crk_mate, a2, true, &out)) return out;
  switch (message) {
    case DELETE:
      drop_desc(b->geo_ptr);
      if (b->sub_type == GEO_FACE && b->data) sas_geo_face(DELETE, sas_w(b->data));
      att_free(b);
      return 0;
    case CTXT_FREE:
    case CTXT_FULL: {
      bool m = message == CTXT_FREE;
      cvt_desc(m, &b->f_ptr, FACE);
      cvt_mate(m, &b->crk_mate, FACE);
      cvt_block(m, &b->data);
      cvt_block(m, &b->geo_ptr);
      return a1;
    }
    case SET_CRK_MATE: {
      // The link is stored first because side1_mate reads it. The mate's own link back is not set
      // here, so pairing two faces takes one message to each.
      b->crk_mate = sas_p<Face>(a2);
      F_attrib* mb = side1_mate(b);
      if (mb != nullptr) {
        // The mate receives only what it lacks. A level block or a descriptor it already has is
        // left as it is, which keeps data set on it earlier.
        if (b->data && b->sub_type == GEO_FACE && mb->data == nullptr)
          sas_face(MAKE_GEO_FACE, sas_w(mb));
        if (b->geo_ptr && mb->geo_ptr == nullptr) sas_face(CPY_F_GEOTYPE, sas_w(mb), a1);
      }
      return a1;
    }
    case SET_REVFUNC:
    case SET_CRK_SURF:
    case CLR_CRK_SURF:
      sas_geomdesc(message, sas_w(b->geo_ptr));
      return a1;
    case TST_CRK_SURF: return sas_geomdesc(TST_CRK_SURF, sas_w(b->geo_ptr));
    case SET_STEPSIZE:
    case GET_STEPSIZE:
      // a2 is handed on for both messages and a1 is returned, so GET_STEPSIZE can answer only
      // through a2.
      sas_geomdesc(message, sas_w(b->geo_ptr), a2);
      return a1;
    case MAKE_GEO_FACE: {
      if (b->data && b->sub_type == GEO_FACE) sas_geo_face(DELETE, sas_w(b->data));
      b->data = sas_p<void>(sas_geo_face(INSTANCE));
      b->sub_type = GEO_FACE;
      F_attrib* mb = side1_mate(b);
      if (Fgeomdesc_attr* d = b->geo_ptr) {
        // A descriptor with this block as its one holder goes to level 0. With a count of 2 and a
        // mate on the other side it goes to level 0 as well and is marked as a crack surface. With
        // a count of 3 it is left alone.
        if (d->ref_cnt == 1) d->level = 0;
        if (mb != nullptr && d->ref_cnt == 2) {
          d->level = 0;
          sas_geomdesc(SET_CRK_SURF, sas_w(d));
        }
      }
      // In the mate's own pass side1_mate gives null, so a descriptor with a count of 2 is not
      // marked a second time.
      if (mb != nullptr) sas_face(MAKE_GEO_FACE, sas_w(mb));
      return sas_w(b->data);
    }
    case SET_F_GEOTYPE: {
      drop_desc(b->geo_ptr);
      b->geo_ptr = sas_p<Fgeomdesc_attr>(sas_geomdesc(INSTANCE, a2, a3, a4));
      // The range test relies on the face types being numbered without a foreign value between
      // PLAN_FACE and BZIE_FACE.
      if (a2 >= PLAN_FACE && a2 <= BZIE_FACE) b->geo_type = static_cast<int>(a2);
      // The index is told once the new descriptor and type are in place. The mate needs no notice
      // from here, because its CPY_F_GEOTYPE gives its own.
      red_index_box_changed(b);
      if (F_attrib* mb = side1_mate(b)) sas_face(CPY_F_GEOTYPE, sas_w(mb), a1);
      return a1;
    }
    case CPY_F_GEOTYPE: {
      auto* src = sas_p<F_attrib>(a2);
      // The new descriptor is obtained before the old one is dropped. If both blocks already hold
      // the same descriptor, dropping first could release the very one about to be copied.
      void* old = b->geo_ptr;
      b->geo_ptr = sas_p<Fgeomdesc_attr>(sas_geomdesc(CPY_GEOMDESC, sas_w(src->geo_ptr)));
      drop_desc(old);
      b->geo_type = src->geo_type;
      red_index_box_changed(b);
      if (F_attrib* mb = side1_mate(b)) sas_face(CPY_F_GEOTYPE, sas_w(mb), a2);
      return a1;
    }
    case GET_F_GEOTYPE: return b->geo_type;
    case SET_FACE_BOX:
      // The box is in face parameters: u_min, u_max, v_min, v_max, copied as four adjacent floats.
      // The mate receives the same numbers.
      std::memcpy(&b->u_min, sas_p<float>(a2), 4 * sizeof(float));
      red_index_box_changed(b);
      if (F_attrib* mb = side1_mate(b)) sas_face(SET_FACE_BOX, sas_w(mb), a2);
      return a1;
    case GET_FACE_BOX: std::memcpy(sas_p<float>(a2), &b->u_min, 4 * sizeof(float)); return a1;
    case GET_F_GEOMDESC: return sas_w(b->geo_ptr);
    default: break;
  }
  return to_level(sas_geo_face, message, a1, a2, a3, "sas_face");
}

Sas_word sas_edge(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word) {
  if (message == INSTANCE) {
    auto* b = static_cast<E_attrib*>(att_alloc(EDGE_ATTR, sizeof(E_attrib)));
    b->e_ptr = sas_p<Edge>(a1);
    return sas_w(b);
  }
  auto* b = sas_p<E_attrib>(a1);
  Sas_word out = 0;
  if (common(message, b, b->crk_mate, a2, false, &out)) return out;
  switch (message) {
    case DELETE:
      drop_desc(b->geo_ptr);
      if (b->sub_type == GEO_EDGE && b->data) sas_geo_edge(DELETE, sas_w(b->data));
      att_free(b);
      return 0;
    case CTXT_FREE:
    case CTXT_FULL: {
      bool m = message == CTXT_FREE;
      cvt_desc(m, &b->e_ptr, EDGE);
      cvt_mate(m, &b->crk_mate, EDGE);
      cvt_block(m, &b->data);
      cvt_block(m, &b->geo_ptr);
      return a1;
    }
    case SET_CRK_MATE: {
      b->crk_mate = sas_p<Edge>(a2);
      E_attrib* mb = side1_mate(b);
      if (mb != nullptr) {
        // As with faces, the mate is given only a missing level block and a missing descriptor.
        if (b->data && b->sub_type == GEO_EDGE && mb->data == nullptr)
          sas_edge(MAKE_GEO_EDGE, sas_w(mb));
        if (b->geo_ptr && mb->geo_ptr == nullptr) sas_edge(CPY_E_GEOTYPE, sas_w(mb), a1);
      }
      return a1;
    }
    case SET_REVFUNC: sas_geomdesc(SET_REVFUNC, sas_w(b->geo_ptr)); return a1;
    case SET_STEPSIZE:
    case GET_STEPSIZE: sas_geomdesc(message, sas_w(b->geo_ptr), a2); return a1;
    case MAKE_GEO_EDGE: {
      if (b->data && b->sub_type == GEO_EDGE) sas_geo_edge(DELETE, sas_w(b->data));
      b->data = sas_p<void>(sas_geo_edge(INSTANCE));
      b->sub_type = GEO_EDGE;
      // Unlike a face, an edge leaves its descriptor untouched here, as edge descriptors have
      // neither a level nor a count to adjust.
      if (E_attrib* mb = side1_mate(b)) sas_edge(MAKE_GEO_EDGE, sas_w(mb));
      return sas_w(b->data);
    }
    case SET_BDRY_EDGE: {
      // a2 is the attribute block of the face, not the Face; the edge's descriptor is derived from
      // that face's descriptor, with a3 passed along.
      auto* fb = sas_p<F_attrib>(a2);
      drop_desc(b->geo_ptr);
      b->geo_ptr =
          sas_p<Egeomdesc_attr>(sas_geomdesc(INST_BDRY_EDGE, sas_w(fb->geo_ptr), a3));
      // The edge type follows from the face type: a plane is bounded by a line, a B-spline or
      // Bezier face by a spline edge. Another face type leaves geo_type as it was.
      if (fb->geo_type == PLAN_FACE) b->geo_type = LINE_EDGE;
      if (fb->geo_type == BSPL_FACE || fb->geo_type == BZIE_FACE) b->geo_type = BSPL_EDGE;
      // The mate copies the descriptor just made and does not derive one of its own from the face.
      if (E_attrib* mb = side1_mate(b)) sas_edge(CPY_E_GEOTYPE, sas_w(mb), a1);
      return a1;
    }
    case SET_E_GEOTYPE: {
      drop_desc(b->geo_ptr);
      b->geo_ptr = sas_p<Egeomdesc_attr>(sas_geomdesc(INSTANCE, a2, a3));
      if (a2 == LINE_EDGE || a2 == BSPL_EDGE) b->geo_type = static_cast<int>(a2);
      if (E_attrib* mb = side1_mate(b)) sas_edge(CPY_E_GEOTYPE, sas_w(mb), a1);
      return a1;
    }
    case CPY_E_GEOTYPE: {
      auto* src = sas_p<E_attrib>(a2);
      void* old = b->geo_ptr;
      b->geo_ptr = sas_p<Egeomdesc_attr>(sas_geomdesc(CPY_GEOMDESC, sas_w(src->geo_ptr)));
      drop_desc(old);
      b->geo_type = src->geo_type;
      if (E_attrib* mb = side1_mate(b)) sas_edge(CPY_E_GEOTYPE, sas_w(mb), a2);
      return a1;
    }
    case GET_E_GEOTYPE: return b->geo_type;
    case GET_E_GEOMDESC: return sas_w(b->geo_ptr);
    default: break;
  }
  return to_level(sas_geo_edge, message, a1, a2, a3, "sas_edge");
}

Sas_word sas_vertex(int message, Sas_word a1, Sas_word a2, Sas_word a3, Sas_word) {
  if (message == INSTANCE) {
    auto* b = static_cast<V_attrib*>(att_alloc(VERTEX_ATTR, sizeof(V_attrib)));
    b->v_ptr = sas_p<Vertex>(a1);
    return sas_w(b);
  }
  auto* b = sas_p<V_attrib>(a1);
  Sas_word out = 0;
  if (common(message, b, b->crk_mate, a2, false, &out)) return out;
  switch (message) {
    case DELETE:
      if (b->sub_type == GEO_VERT && b->data) sas_geo_vertex(DELETE, sas_w(b->data));
      att_free(b);
      return 0;
    case CTXT_FREE:
    case CTXT_FULL: {
      bool m = message == CTXT_FREE;
      cvt_desc(m, &b->v_ptr, VERTEX);
      cvt_mate(m, &b->crk_mate, VERTEX);
      cvt_block(m, &b->data);
      return a1;
    }
    case SET_CRK_MATE: {
      b->crk_mate = sas_p<Vertex>(a2);
      V_attrib* mb = side1_mate(b);
      // A vertex has no descriptor, so a level block is all the mate can be short of.
      if (mb != nullptr && b->data && b->sub_type == GEO_VERT && mb->data == nullptr)
        sas_vertex(MAKE_GEO_VERTEX, sas_w(mb));
      return a1;
    }
    case GET_SUB_TYPE: return b->sub_type;
    case MAKE_GEO_VERTEX: {
      if (b->data && b->sub_type == GEO_VERT) sas_geo_vertex(DELETE, sas_w(b->data));
      b->data = sas_p<void>(sas_geo_vertex(INSTANCE));
      b->sub_type = GEO_VERT;
      if (V_attrib* mb = side1_mate(b)) sas_vertex(MAKE_GEO_VERTEX, sas_w(mb));
      return sas_w(b->data);
    }
    case SET_XYZ:
      // Three adjacent floats from x_coord on. Only this vertex moves, its mate keeps its
      // coordinates, and the index is told after the copy so that it can read the new position.
      std::memcpy(&b->x_coord, sas_p<float>(a2), 3 * sizeof(float));
      red_index_xyz_changed(b);
      return a1;
    case GET_XYZ: std::memcpy(sas_p<float>(a2), &b->x_coord, 3 * sizeof(float)); return a1;
    default: break;
  }
  return to_level(sas_geo_vertex, message, a1, a2, a3, "sas_vertex");
}

Sas_word sas_vertexuse(int message, Sas_word a1, Sas_word a2, Sas_word, Sas_word) {
  switch (message) {
    case INSTANCE: return sas_w(att_alloc(VERTEXUSE_ATTR, sizeof(Vu_attrib)));
    case DELETE:
      if (a1 != 0) att_free(sas_p<void>(a1));
      return 0;
    case CTXT_FREE:
    case CTXT_FULL: return a1;
    // u_coord and v_coord must stay the first two members of Vu_attrib, since the copy starts at
    // the block's address. A block shared by several uses changes for all of them.
    case SET_UV: std::memcpy(sas_p<Vu_attrib>(a1), sas_p<float>(a2), 2 * sizeof(float)); return a1;
    case GET_UV: std::memcpy(sas_p<float>(a2), sas_p<Vu_attrib>(a1), 2 * sizeof(float)); return a1;
    // Here a1 and a2 are vertex uses, not blocks: both end up holding one block. A source without
    // a block leaves the target without one.
    case CPY_VU_ATTR: {
      auto* to = sas_p<Vertexuse>(a1);
      auto* from = sas_p<Vertexuse>(a2);
      void* shared = from->a_ptr;
      // The reference is added before the target's old block is given up. If both uses already
      // share a block, the reverse order could release it while it is still wanted.
      if (shared != nullptr) att_inc_ref(shared);
      if (to->a_ptr != nullptr) att_free(to->a_ptr);
      to->a_ptr = shared;
      return sas_w(shared);
    }
    case CPY_TO_NEW_INST: {
      auto* vu = sas_p<Vertexuse>(a1);
      // Gives the use a block of its own, so that a later SET_UV does not reach other uses. The
      // coordinates are read before the old block is given up; a use that had none simply gets the
      // new block.
      auto* nb = static_cast<Vu_attrib*>(att_alloc(VERTEXUSE_ATTR, sizeof(Vu_attrib)));
      if (auto* old = static_cast<Vu_attrib*>(vu->a_ptr)) {
        nb->u_coord = old->u_coord;
        nb->v_coord = old->v_coord;
        att_free(old);
      }
      vu->a_ptr = nb;
      return sas_w(nb);
    }
    default: sas_unanswered("sas_vertexuse");
  }
}

Sas_word sas_edgeuse(int message, Sas_word, Sas_word, Sas_word, Sas_word) {
  // Edge uses own no block, so there is nothing to free; other messages, INSTANCE included, abort.
  if (message == DELETE) return 0;
  sas_unanswered("sas_edgeuse");
}
