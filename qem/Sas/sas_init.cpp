// Set-up of the modeller's schema: the store's hooks, the topology's
// schema hooks (answered by this schema's accessors), block sizes and the
// field lists of the ASCII form (never used: the modeller writes no
// database).
#include <cstddef>

#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_edge.h"
#include "Red/red_index.h"
#include "Red/red_ops.h"
#include "Red/red_planface.h"
#include "Red/red_split.h"
#include "Red/red_squeeze.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "qem/Sas/sas.h"

namespace {

// ---------------------------------------------------------------------------
// Field lists

constexpr int P = static_cast<int>(sizeof(void*));
// Function pointers get their own size because C++ does not promise that it equals that of an
// object pointer.
constexpr int FN = static_cast<int>(sizeof(void (*)()));

// A row holds type, byte offset, count and bytes per item. A count above 1 may run on over
// neighbouring members: F(R_attrib, x_min, 6) covers 24 bytes from x_min, so those members must
// stay adjacent and in order.
#define I(s, f, n) {ATT_INT_TYPE, static_cast<int>(offsetof(s, f)), n, 4}
#define F(s, f, n) {ATT_FLOAT_TYPE, static_cast<int>(offsetof(s, f)), n, 4}
// Here the count is in triples, so a count of 2 covers six floats, or 24 bytes.
#define V3(s, f, n) {ATT_FLOATV3_TYPE, static_cast<int>(offsetof(s, f)), n, 12}
#define LG(s, f) {ATT_LONG_TYPE, static_cast<int>(offsetof(s, f)), 1, 4}
#define L(s, f) {ATT_PTRINT_TYPE, static_cast<int>(offsetof(s, f)), 1, P}
#define X(s, f) {ATT_PTR_TYPE, static_cast<int>(offsetof(s, f)), 1, FN}
#define S(s, f) {ATT_STRING_TYPE, static_cast<int>(offsetof(s, f)), 1, SAS_TEXT}
// The lists carry no length; this row of zeros closes them and must come last.
#define END {0, 0, 0, 0}

const AttItemDesc model_fields[] = {I(M_attrib, sub_type, 1), L(M_attrib, m_ptr), L(M_attrib, data),
                                  END};
const AttItemDesc region_fields[] = {I(R_attrib, sub_type, 1), L(R_attrib, r_ptr),
                                   F(R_attrib, x_min, 6), L(R_attrib, data), END};
const AttItemDesc face_fields[] = {I(F_attrib, sub_type, 1), I(F_attrib, geo_type, 1),
                                 L(F_attrib, f_ptr),       F(F_attrib, u_min, 4),
                                 I(F_attrib, frac_code, 1), L(F_attrib, crk_mate),
                                 L(F_attrib, data),        L(F_attrib, geo_ptr),
                                 LG(F_attrib, qem_obj),    END};
const AttItemDesc edge_fields[] = {I(E_attrib, sub_type, 1), I(E_attrib, geo_type, 1),
                                 L(E_attrib, e_ptr),       I(E_attrib, frac_code, 1),
                                 L(E_attrib, crk_mate),    L(E_attrib, data),
                                 L(E_attrib, geo_ptr),     LG(E_attrib, qem_obj),
                                 END};
const AttItemDesc vertex_fields[] = {I(V_attrib, sub_type, 1), L(V_attrib, v_ptr),
                                   F(V_attrib, x_coord, 3),  I(V_attrib, frac_code, 1),
                                   L(V_attrib, crk_mate),    L(V_attrib, data),
                                   LG(V_attrib, qem_obj),    END};
const AttItemDesc vertexuse_fields[] = {F(Vu_attrib, u_coord, 2), L(Vu_attrib, data), END};
// Gives kinds without fields a valid list holding just the closing row, as distinct from the null
// entry in kind_desc.
const AttItemDesc empty_fields[] = {END};
const AttItemDesc geomodel_fields[] = {F(Geom_attr, x_min, 6), I(Geom_attr, bc_flag, 1),
                                     S(Geom_attr, fem_conn), S(Geom_attr, fem_stress), END};
const AttItemDesc georegion_fields[] = {L(Geor_attr, dr_ptr), I(Geor_attr, mat_num, 3), END};
const AttItemDesc geoface_fields[] = {L(Geof_attr, df_ptr),   I(Geof_attr, mat_num, 4),
                                    V3(Geof_attr, unif_val, 1), I(Geof_attr, gv_num, 3),
                                    F(Geof_attr, rot_ang, 1), END};
const AttItemDesc geoedge_fields[] = {L(Geoe_attr, de_ptr),    L(Geoe_attr, gf0_ptr),
                                    L(Geoe_attr, gf1_ptr),   I(Geoe_attr, split_flag, 1),
                                    L(Geoe_attr, nf_ptr),    I(Geoe_attr, bdry_cond, 1),
                                    V3(Geoe_attr, unif_val, 2), I(Geoe_attr, gv_num, 2),
                                    END};
const AttItemDesc geovert_fields[] = {L(Geov_attr, dv_ptr),     L(Geov_attr, ge0_ptr),
                                    L(Geov_attr, ge1_ptr),    I(Geov_attr, split_flag, 2),
                                    V3(Geov_attr, euler_ang, 1), V3(Geov_attr, unif_val, 2),
                                    END};
const AttItemDesc fdesc_fields[] = {I(Fgeomdesc_attr, geo_type, 1), X(Fgeomdesc_attr, geo_func),
                                  L(Fgeomdesc_attr, next),        L(Fgeomdesc_attr, last),
                                  I(Fgeomdesc_attr, ref_cnt, 3),  L(Fgeomdesc_attr, data),
                                  END};
const AttItemDesc edesc_fields[] = {I(Egeomdesc_attr, geo_type, 1), X(Egeomdesc_attr, geo_func),
                                  L(Egeomdesc_attr, data), END};
// The planar polygon: its frame (four float triples), the count and the
// point array.
const int poly_count_off = static_cast<int>(sizeof(GeoNormPlane));
// Rounds the end of the count up to pointer alignment. With a 48-byte frame, 8-byte pointers give
// (48 + 4 + 7) / 8 * 8 = 56, and 4-byte pointers give (48 + 4 + 3) / 4 * 4 = 52.
const int poly_verts_off = static_cast<int>((sizeof(GeoNormPlane) + sizeof(int) + P - 1) / P * P);
const AttItemDesc plansurf_fields[] = {{ATT_FLOATV3_TYPE, 0, 4, 12},
                                       {ATT_INT_TYPE, poly_count_off, 1, 4},
                                       {ATT_PTRINT_TYPE, poly_verts_off, 1, P},
                                       END};
const AttItemDesc splqua_fields[] = {I(Spl_qua, bound_cond, 3), L(Spl_qua, u), L(Spl_qua, v),
                                   L(Spl_qua, coords), F(Spl_qua, step_size_u, 2), END};
const AttItemDesc spltri_fields[] = {L(Spl_tri, coords), F(Spl_tri, step_size, 1), END};
const AttItemDesc splcrv_fields[] = {I(Spl_crv, bound_cond, 2), L(Spl_crv, u), L(Spl_crv, coords),
                                   F(Spl_crv, step_size, 1), END};

#undef I
#undef F
#undef V3
#undef LG
#undef L
#undef X
#undef S
#undef END

// Indexed by block kind, so its order must follow the kind constants and stay in step with
// block_size. The last entry is null because sas_getdesc builds the generic list on request.
const AttItemDesc* const kind_desc[SAS_NUM_KINDS] = {
    model_fields,    region_fields,   empty_fields,   face_fields,    empty_fields,   edge_fields,
    vertex_fields,   empty_fields,    empty_fields,   empty_fields,   vertexuse_fields, geomodel_fields,
    georegion_fields, geoface_fields, geoedge_fields, geovert_fields, fdesc_fields,   edesc_fields,
    plansurf_fields, splqua_fields,   spltri_fields,  splcrv_fields,  nullptr};

// Sizes of the 32-bit layouts.
const int block_size[SAS_NUM_KINDS] = {12, 36, 0,   48, 0,  32, 36, 0,  0,  0,  12, 192,
                                       16, 48, 56,  68, 52, 16, 56, 32, 8,  20, 0};

// One shared buffer: the next generic request overwrites it, so a list obtained earlier then shows
// the new count.
AttItemDesc generic_fields[2];

// ---------------------------------------------------------------------------
// Topology hooks

typedef Sas_word (*Accessor)(int, Sas_word, Sas_word, Sas_word, Sas_word);

Attr_ptr instance_hook(Desc_type kind, void* d) { return sas_b_instance(kind, d); }
void delete_hook(Desc_type kind, Attr_ptr a) { sas_b_delete(kind, a); }
// An entity without a block is reported as GEN_MODEL, where the other message hooks answer 0.
int model_hook(int message, Attr_ptr a) {
  return a ? static_cast<int>(sas_model(message, sas_w(a))) : GEN_MODEL;
}
// A missing block answers 0 here, so the accessor is never called with a null one. The face,
// vertex and model-geometry hooks follow the same rule.
intptr_t region_hook(int message, Attr_ptr a, void* data) {
  return a ? sas_region(message, sas_w(a), sas_w(data)) : 0;
}
intptr_t face_hook(int message, Attr_ptr a, void* data) {
  return a ? sas_face(message, sas_w(a), sas_w(data)) : 0;
}
intptr_t vertex_hook(int message, Attr_ptr a, void* data) {
  return a ? sas_vertex(message, sas_w(a), sas_w(data)) : 0;
}
intptr_t vertexuse_hook(int message, Attr_ptr a, void* data) {
  // Creation has to be let through before the null test, because no block exists yet at that
  // point.
  if (message == INSTANCE) return sas_vertexuse(INSTANCE);
  return a ? sas_vertexuse(message, sas_w(a), sas_w(data)) : 0;
}
intptr_t geo_model_hook(int message, Attr_ptr a, void* data) {
  return a ? sas_geo_model(message, sas_w(a), sas_w(data)) : 0;
}

// Only the second byte of the code counts, and it must match exactly: 0x0103 gives 1, 0x1002 gives
// 2, and 0x1100, with both bits set, gives 0.
int side_of(int code) {
  if ((code & 0xff00) == 0x100) return 1;
  if ((code & 0xff00) == 0x1000) return 2;
  return 0;
}
// The argument is untyped, so the caller must pass a real Face; the edge and vertex versions have
// the same need for their own type.
int face_side_hook(void* f) {
  void* a = static_cast<Face*>(f)->a_ptr;
  return a ? side_of(static_cast<F_attrib*>(a)->frac_code) : 0;
}
int edge_side_hook(void* e) {
  void* a = static_cast<Edge*>(e)->a_ptr;
  return a ? side_of(static_cast<E_attrib*>(a)->frac_code) : 0;
}
int vertex_side_hook(void* v) {
  void* a = static_cast<Vertex*>(v)->a_ptr;
  return a ? side_of(static_cast<V_attrib*>(a)->frac_code) : 0;
}
// Any nonzero code makes a crack, even one for which side_of gives 0: code 0x0001 is a crack with
// side 0.
int edge_crack_hook(void* e) {
  void* a = static_cast<Edge*>(e)->a_ptr;
  return a ? static_cast<E_attrib*>(a)->frac_code != 0 : 0;
}
int face_crack_hook(void* f) {
  void* a = static_cast<Face*>(f)->a_ptr;
  return a ? static_cast<F_attrib*>(a)->frac_code != 0 : 0;
}
// Null means either that the face has no block or that no mate is recorded; the caller cannot tell
// which.
Face* face_mate_hook(Face* f) {
  return f->a_ptr ? static_cast<F_attrib*>(f->a_ptr)->crk_mate : nullptr;
}
Edge* edge_mate_hook(Edge* e) {
  return e->a_ptr ? static_cast<E_attrib*>(e->a_ptr)->crk_mate : nullptr;
}
Vertex* vertex_mate_hook(Vertex* v) {
  return v->a_ptr ? static_cast<V_attrib*>(v->a_ptr)->crk_mate : nullptr;
}
int edge_code_hook(Edge* e) {
  return e->a_ptr ? static_cast<E_attrib*>(e->a_ptr)->frac_code : 0;
}
// The level is kept in the block's sub_type, and a vertex without a block counts as level 0.
int vertex_level_hook(Vertex* v) {
  return v->a_ptr ? static_cast<V_attrib*>(v->a_ptr)->sub_type : 0;
}

Face* face_of_block(Attr_ptr a) { return a ? static_cast<F_attrib*>(a)->f_ptr : nullptr; }
Edge* edge_of_block(Attr_ptr a) { return a ? static_cast<E_attrib*>(a)->e_ptr : nullptr; }
Spl_crv* curve_of_desc(struct egeomdesc_attr* d) { return d ? d->data : nullptr; }
// Goes from block to descriptor to curve and stops with null at the first missing link.
Spl_crv* curve_of_block(Attr_ptr a) {
  return a ? curve_of_desc(static_cast<E_attrib*>(a)->geo_ptr) : nullptr;
}

// Covers the five entity kinds only. The uses have no entry and yield null, so callers must test
// the result before calling it.
Accessor entity_accessor(Desc_type kind) {
  switch (kind) {
    case MODEL: return sas_model;
    case REGION: return sas_region;
    case FACE: return sas_face;
    case EDGE: return sas_edge;
    case VERTEX: return sas_vertex;
    default: return nullptr;
  }
}
Accessor level_accessor(Desc_type kind) {
  switch (kind) {
    case MODEL: return sas_geo_model;
    case REGION: return sas_geo_region;
    case FACE: return sas_geo_face;
    case EDGE: return sas_geo_edge;
    case VERTEX: return sas_geo_vertex;
    default: return nullptr;
  }
}

// The modeller has the geometry level only: a level message for any other
// level is refused by the level base.
intptr_t msg_hook(Desc_type kind, int level, int message, Attr_ptr a, intptr_t a2, intptr_t a3,
                  intptr_t a4) {
  if (a == nullptr) return 0;
  // Level 0 addresses the entity's own accessor; another level goes to the geometry accessor of
  // the same kind.
  if (level == 0) {
    Accessor acc = entity_accessor(kind);
    return acc ? acc(message, sas_w(a), a2, a3, a4) : 0;
  }
  if (level != GEO_MODEL) sas_unanswered("sas_geo");
  Accessor acc = level_accessor(kind);
  return acc ? acc(message, sas_w(a), a2, a3, a4) : 0;
}
// The shorter form of msg_hook, with the last two arguments passed as 0.
intptr_t level_hook(Desc_type kind, int level, int message, Attr_ptr a, intptr_t a2) {
  return msg_hook(kind, level, message, a, a2, 0, 0);
}
intptr_t edge_hook(int message, Attr_ptr a, intptr_t a2, intptr_t a3) {
  return a ? sas_edge(message, sas_w(a), a2, a3) : 0;
}

// Returns a descriptor only if the edge has a block, the block has a descriptor and the descriptor
// has a table. A non-null result therefore lets the hooks below use both e->a_ptr and geo_func
// untested.
Egeomdesc_attr* geomdesc_of(Edge* e) {
  Egeomdesc_attr* d = e->a_ptr ? static_cast<E_attrib*>(e->a_ptr)->geo_ptr : nullptr;
  return d != nullptr && d->geo_func != nullptr ? d : nullptr;
}
// An edge without usable geometry has length 0, which a caller cannot tell from a truly degenerate
// edge.
float edge_len_hook(Edge* e) {
  Egeomdesc_attr* d = geomdesc_of(e);
  return d ? d->geo_func->len_func(e->a_ptr) : 0.0f;
}
int edge_minsubdv_hook(Edge* e, int* n) {
  Egeomdesc_attr* d = geomdesc_of(e);
  if (d) return d->geo_func->minsubdv_func(e->a_ptr, n);
  *n = 1;
  return 0;
}
int edge_subdvd_hook(Edge* e, int n, int tquad, double ratio, GeoPoint* coords) {
  Egeomdesc_attr* d = geomdesc_of(e);
  return d ? d->geo_func->subdvd_func(e->a_ptr, n, tquad, ratio, coords) : 0;
}
int edge_split_hook(Edge* e, double ratio, Intrp_pts* org_pts, Intrp_pts* new_pts) {
  Egeomdesc_attr* d = geomdesc_of(e);
  return d ? d->geo_func->split_func(e->a_ptr, ratio, org_pts, new_pts) : 0;
}
// The routine is picked from the remaining edge's type alone, and it receives the blocks of both
// edges. The deleted edge's geometry is not checked here.
int edge_squeeze_hook(Edge* e_rem, Edge* e_del, Intrp_pts* pts) {
  Egeomdesc_attr* d = geomdesc_of(e_rem);
  return d ? d->geo_func->squeeze_func(e_rem->a_ptr, e_del->a_ptr, pts) : 0;
}
int edge_reverse_hook(Edge* e) {
  Egeomdesc_attr* d = geomdesc_of(e);
  // Unlike its neighbours, this slot takes the descriptor itself and not the edge's block.
  return d ? d->geo_func->reverse_func(d) : 0;
}

// Keyed by the store's block kinds, not by Desc_type as the two lookups above are. Geometry blocks
// are missing because in_rtn and out_rtn send them to sas_geomdesc first.
Accessor block_accessor(int kind) {
  switch (kind) {
    case MODEL_ATTR: return sas_model;
    case REGION_ATTR: return sas_region;
    case FACE_ATTR: return sas_face;
    case EDGE_ATTR: return sas_edge;
    case VERTEX_ATTR: return sas_vertex;
    case GEO_MODEL_ATTR: return sas_geo_model;
    case GEO_REGION_ATTR: return sas_geo_region;
    case GEO_FACE_ATTR: return sas_geo_face;
    case GEO_EDGE_ATTR: return sas_geo_edge;
    case GEO_VERT_ATTR: return sas_geo_vertex;
    default: return nullptr;
  }
}

}  // namespace

// Resets the two memory managers, then registers the store's callbacks, then fills the topology's
// hooks. It must run before any entity or descriptor is made, since creation goes through the
// hooks set here.
void sas_init() {
  att_mm_delete();
  red_mm_delete();
  att_register_io(in_rtn, out_rtn);
  att_register_bsize(sas_b_size);
  att_register_desc(sas_getdesc);
  att_instance = instance_hook;
  att_delete = delete_hook;
  red_sas_model = model_hook;
  red_sas_region = region_hook;
  red_sas_face = face_hook;
  red_sas_vertex = vertex_hook;
  // The index reads its coordinates through the same vertex hook, so both paths give the same
  // answer for a vertex without a block.
  red_index_xyz_source = vertex_hook;
  red_sas_vertexuse = vertexuse_hook;
  red_sas_geo_model = geo_model_hook;
  red_face_crack_side = face_side_hook;
  red_edge_crack_side = edge_side_hook;
  red_vertex_crack_side = vertex_side_hook;
  red_edge_is_crack = edge_crack_hook;
  red_face_is_crack = face_crack_hook;
  red_face_crack_mate = face_mate_hook;
  red_edge_crack_mate = edge_mate_hook;
  red_vertex_crack_mate = vertex_mate_hook;
  red_edge_frac_code = edge_code_hook;
  red_vertex_level = vertex_level_hook;
  red_att_face = face_of_block;
  red_att_edge = edge_of_block;
  red_att_curve = curve_of_block;
  red_desc_curve = curve_of_desc;
  red_sas_edge = edge_hook;
  red_sas_level = level_hook;
  red_sas_msg = msg_hook;
  red_edge_len = edge_len_hook;
  red_edge_minsubdv = edge_minsubdv_hook;
  red_edge_reverse = edge_reverse_hook;
  red_edge_subdvd = edge_subdvd_hook;
  red_edge_split = edge_split_hook;
  red_edge_squeeze = edge_squeeze_hook;
  // The list head outlives the managers' reset above, so it is cleared too; otherwise the next new
  // face would be linked to descriptors from before the set-up.
  sas_surf_reset();
}

// Sends INSTANCE with the topology object as argument and returns the new block. Kinds without an
// entity accessor, vertex uses among them, get null.
Attr_ptr sas_b_instance(Desc_type kind, void* descriptor) {
  Accessor acc = entity_accessor(kind);
  return acc ? sas_p<void>(acc(INSTANCE, sas_w(descriptor), 0, 0, 0)) : nullptr;
}

// Handles the edge and vertex uses as well, which sas_b_instance does not create. Other kinds are
// ignored.
void sas_b_delete(Desc_type kind, Attr_ptr block) {
  Sas_word b = sas_w(block);
  switch (kind) {
    case MODEL: sas_model(DELETE, b); break;
    case REGION: sas_region(DELETE, b); break;
    case FACE: sas_face(DELETE, b); break;
    case EDGE: sas_edge(DELETE, b); break;
    case VERTEX: sas_vertex(DELETE, b); break;
    case EDGEUSE: sas_edgeuse(DELETE, b); break;
    case VERTEXUSE: sas_vertexuse(DELETE, b); break;
    default: break;
  }
}

// Turns a block's pointers into marks. The range test needs the geometry kinds to be numbered
// without a gap from F_GEOM_DESC_ATTR to SPL_CRV_ATTR.
void out_rtn(int kind, void* block) {
  if (kind >= F_GEOM_DESC_ATTR && kind <= SPL_CRV_ATTR) {
    sas_geomdesc(CTXT_FREE, sas_w(block), kind);
    return;
  }
  if (Accessor acc = block_accessor(kind)) acc(CTXT_FREE, sas_w(block), 0, 0, 0);
}

// The reverse of out_rtn. The direction is the third word for sas_geomdesc, whose second is the
// kind, but the second word for the other accessors.
void in_rtn(int kind, void* block, int direction) {
  if (kind >= F_GEOM_DESC_ATTR && kind <= SPL_CRV_ATTR) {
    sas_geomdesc(CTXT_FULL, sas_w(block), kind, direction);
    return;
  }
  if (Accessor acc = block_accessor(kind)) acc(CTXT_FULL, sas_w(block), direction, 0, 0);
}

// Gives 0 for an unknown kind and also for kinds without a fixed size, such as the generic one.
int sas_b_size(int kind) { return kind >= 0 && kind < SAS_NUM_KINDS ? block_size[kind] : 0; }

void sas_getdesc(int kind, int size, const AttItemDesc** desc) {
  if (kind == GENERIC_ATTR) {
    // A generic block is described as plain floats filling its size: 48 bytes give a count of 12.
    // A remainder below 4 bytes is not described.
    generic_fields[0] = {ATT_FLOAT_TYPE, 0, size / 4, 4};
    generic_fields[1] = {0, 0, 0, 0};
    *desc = generic_fields;
    return;
  }
  *desc = kind >= 0 && kind < SAS_NUM_KINDS ? kind_desc[kind] : nullptr;
}
