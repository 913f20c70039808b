// Initialisation, the topology hooks and the persistence of the attribute
// blocks: minimum sizes, field lists, link conversion and the checked read
// of the attribute section.
#include <cstddef>
#include <cstdlib>
#include <unordered_map>

#include "Gbl/gbl_state.h"
#include "Red/red_box.h"
#include "Red/red_edge.h"
#include "Red/red_genadd.h"
#include "Red/red_index.h"
#include "Red/red_ops.h"
#include "Red/red_planface.h"
#include "Red/red_split.h"
#include "Red/red_squeeze.h"
#include "Red/red_subdiv.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_local.h"
#include "Sas/sas_surfgeom.h"

namespace {

// ---------------------------------------------------------------------------
// Field lists of the file forms

constexpr int P = static_cast<int>(sizeof(void*));

// Connects the attribute blocks to the topology and to the block store, and carries them to and
// from files. sas_init empties both stores and installs the hooks through which the topology
// reaches the accessors, so it has to run before the rest is used. Tables indexed by block kind
// describe the file form. Around a write, out_rtn replaces links by numbers and in_rtn puts the
// addresses back; on a read, in_rtn resolves and checks them. sas_read_section runs the read, then
// compares counts, back links and the surface ring, and empties everything if one check fails.
#define I(s, f, n) {ATT_INT_TYPE, static_cast<int>(offsetof(s, f)), n, 4}
#define F(s, f, n) {ATT_FLOAT_TYPE, static_cast<int>(offsetof(s, f)), n, 4}
// A link that the conversion routines replace by an id or serial number, held in the pointer field
// itself; hence the size of a pointer.
#define L(s, f) {ATT_PTRINT_TYPE, static_cast<int>(offsetof(s, f)), 1, P}
// A pointer that is not converted into a number. After a read, geo_func is looked up by kind and
// mark is zeroed.
#define X(s, f) {ATT_PTR_TYPE, static_cast<int>(offsetof(s, f)), 1, P}
// The all-zero entry closes each list.
#define END {0, 0, 0, 0}

const AttItemDesc Model_attrib_desc[] = {I(M_attrib, sub_type, 1), L(M_attrib, m_ptr),
                                         L(M_attrib, data), END};
// A count above 1 runs on into the members that follow: x_min with 6 covers six floats in a row.
// Reordering or inserting members in such a struct changes what is written.
const AttItemDesc Region_attrib_desc[] = {I(R_attrib, sub_type, 1), L(R_attrib, r_ptr),
                                          F(R_attrib, x_min, 6), L(R_attrib, data), END};
const AttItemDesc Face_attrib_desc[] = {
    I(F_attrib, sub_type, 1), I(F_attrib, geo_type, 1), L(F_attrib, f_ptr),
    X(F_attrib, dsp_func),    F(F_attrib, u_min, 4),    I(F_attrib, frac_code, 1),
    L(F_attrib, crk_mate),    L(F_attrib, data),        L(F_attrib, geo_ptr),
    END};
const AttItemDesc Edge_attrib_desc[] = {
    I(E_attrib, sub_type, 1), I(E_attrib, geo_type, 1), L(E_attrib, e_ptr),
    X(E_attrib, dsp_func),    I(E_attrib, frac_code, 1), L(E_attrib, crk_mate),
    L(E_attrib, data),        L(E_attrib, geo_ptr),     L(E_attrib, branch_ptr),
    L(E_attrib, branch_fst),  END};
const AttItemDesc Vertex_attrib_desc[] = {
    I(V_attrib, sub_type, 1), L(V_attrib, v_ptr),      X(V_attrib, dsp_func),
    F(V_attrib, x_coord, 3),  I(V_attrib, frac_code, 1), L(V_attrib, crk_mate),
    L(V_attrib, data),        L(V_attrib, branch_ptr), L(V_attrib, branch_fst),
    END};
const AttItemDesc Edgeuse_attrib_desc[] = {X(Eu_attrib, mark), END};
const AttItemDesc Vertexuse_attrib_desc[] = {F(Vu_attrib, u_coord, 2), L(Vu_attrib, data), END};
const AttItemDesc Empty_attrib_desc[] = {END};

const AttItemDesc Geomodel_attrib_desc[] = {F(Geom_attr, x_min, 6), I(Geom_attr, num_bc, 1),
                                            I(Geom_attr, bc_num, 6), END};
const AttItemDesc Georegion_attrib_desc[] = {L(Geor_attr, dr_ptr), I(Geor_attr, mat_num, 2), END};
const AttItemDesc Geoface_attrib_desc[] = {
    L(Geof_attr, df_ptr),  I(Geof_attr, gp_num, 5), F(Geof_attr, rot_ang, 1),
    I(Geof_attr, bc_num, 6), I(Geof_attr, tmpl, 2), END};
const AttItemDesc Geoedge_attrib_desc[] = {L(Geoe_attr, de_ptr), L(Geoe_attr, gf0_ptr),
                                           L(Geoe_attr, gf1_ptr), I(Geoe_attr, split_flag, 4),
                                           I(Geoe_attr, bc_num, 6), I(Geoe_attr, tmpl, 1), END};
const AttItemDesc Geovert_attrib_desc[] = {L(Geov_attr, dv_ptr), L(Geov_attr, ge0_ptr),
                                           L(Geov_attr, ge1_ptr), I(Geov_attr, split_flag, 2),
                                           I(Geov_attr, bc_num, 6), I(Geov_attr, tmpl, 1), END};

const AttItemDesc Sdmregion_attrib_desc[] = {L(Sdmr_attr, sr_ptr), L(Sdmr_attr, gr_ptr),
                                             I(Sdmr_attr, bemdomain_num, 2), END};
// up can lead to entities of different kinds and upptr holds the kind, so both must be stored for
// the link to be resolved.
const AttItemDesc Sdmface_attrib_desc[] = {L(Sdmf_attr, sf_ptr), L(Sdmf_attr, up),
                                           I(Sdmf_attr, upptr, 1), END};
const AttItemDesc Sdmedge_attrib_desc[] = {L(Sdme_attr, se_ptr),  L(Sdme_attr, up),
                                           I(Sdme_attr, upptr, 1), L(Sdme_attr, df0_ptr),
                                           L(Sdme_attr, df1_ptr), I(Sdme_attr, split_flag, 1),
                                           END};
const AttItemDesc Sdmvert_attrib_desc[] = {L(Sdmv_attr, sv_ptr),  L(Sdmv_attr, up),
                                           I(Sdmv_attr, upptr, 1), L(Sdmv_attr, de0_ptr),
                                           L(Sdmv_attr, de1_ptr), I(Sdmv_attr, split_flag, 1),
                                           END};
const AttItemDesc Srgregion_attrib_desc[] = {L(Srgr_attr, vr_ptr), L(Srgr_attr, dr_ptr), END};
const AttItemDesc Srgface_attrib_desc[] = {L(Srgf_attr, vf_ptr), L(Srgf_attr, df_ptr),
                                           I(Srgf_attr, mesh_class, 1), END};
const AttItemDesc Srgedge_attrib_desc[] = {L(Srge_attr, ve_ptr), L(Srge_attr, up),
                                           I(Srge_attr, upptr, 3), F(Srge_attr, ratio, 1), END};
const AttItemDesc Srgvert_attrib_desc[] = {L(Srgv_attr, vv_ptr),  L(Srgv_attr, up),
                                           I(Srgv_attr, upptr, 1), L(Srgv_attr, se0_ptr),
                                           L(Srgv_attr, se1_ptr), I(Srgv_attr, split_flag, 1),
                                           END};
const AttItemDesc Sdvregion_attrib_desc[] = {L(Sdvr_attr, mr_ptr), L(Sdvr_attr, sr_ptr),
                                             I(Sdvr_attr, mesh_flg, 1), END};
const AttItemDesc Sdvface_attrib_desc[] = {L(Sdvf_attr, mf_ptr), L(Sdvf_attr, sf_ptr),
                                           I(Sdvf_attr, mesh_flg, 1), END};
const AttItemDesc Sdvedge_attrib_desc[] = {L(Sdve_attr, me_ptr), L(Sdve_attr, se_ptr), END};
const AttItemDesc Sdvvert_attrib_desc[] = {L(Sdvv_attr, mv_ptr), L(Sdvv_attr, up),
                                           I(Sdvv_attr, upptr, 2), END};
const AttItemDesc Mshregion_attrib_desc[] = {L(Mshr_attr, vr_ptr), END};
const AttItemDesc Mshface_attrib_desc[] = {L(Mshf_attr, up), I(Mshf_attr, upptr, 3), END};
const AttItemDesc Mshedge_attrib_desc[] = {L(Mshe_attr, up), I(Mshe_attr, upptr, 3), END};
const AttItemDesc Mshvert_attrib_desc[] = {L(Mshv_attr, up), I(Mshv_attr, upptr, 2), END};

const AttItemDesc Fgeomdesc_attrib_desc[] = {
    I(Fgeomdesc_attr, geo_type, 1), X(Fgeomdesc_attr, geo_func), L(Fgeomdesc_attr, next),
    L(Fgeomdesc_attr, last),        I(Fgeomdesc_attr, ref_cnt, 3), L(Fgeomdesc_attr, data),
    END};
const AttItemDesc Egeomdesc_attrib_desc[] = {I(Egeomdesc_attr, geo_type, 1),
                                             X(Egeomdesc_attr, geo_func),
                                             L(Egeomdesc_attr, data), END};
// The planar polygon: the frame a, u, v, n (four float triples), the count
// and the point array.
const int poly_count_off = static_cast<int>(sizeof(GeoNormPlane));
// Rounds the end of the count up to the alignment of a pointer. With a 48-byte frame and 8-byte
// pointers, (48 + 4 + 7) / 8 * 8 gives 56; with 4-byte pointers the result is 52.
const int poly_verts_off = static_cast<int>((sizeof(GeoNormPlane) + sizeof(int) + P - 1) / P * P);
const AttItemDesc PlanSurf_attrib_desc[] = {{ATT_FLOATV3_TYPE, 0, 4, 12},
                                            {ATT_INT_TYPE, poly_count_off, 1, 4},
                                            {ATT_PTRINT_TYPE, poly_verts_off, 1, P},
                                            END};
const AttItemDesc SplQua_attrib_desc[] = {I(Spl_qua, bound_cond, 3), L(Spl_qua, u), L(Spl_qua, v),
                                          L(Spl_qua, coords), F(Spl_qua, step_size_u, 2), END};
const AttItemDesc SplTri_attrib_desc[] = {L(Spl_tri, coords), F(Spl_tri, step_size, 1), END};
const AttItemDesc SplCrv_attrib_desc[] = {I(Spl_crv, bound_cond, 2), L(Spl_crv, u),
                                          L(Spl_crv, coords), F(Spl_crv, step_size, 1), END};

#undef I
#undef F
#undef L
#undef X
#undef END

// Indexed by block kind, so the order must match the kind numbers and the table of sizes below. A
// new kind needs an entry at the same place in both.
const AttItemDesc* const kind_desc[SAS_NUM_KINDS] = {
    Model_attrib_desc,     Region_attrib_desc,    Empty_attrib_desc,     Face_attrib_desc,
    Empty_attrib_desc,     Edge_attrib_desc,      Vertex_attrib_desc,    Empty_attrib_desc,
    Empty_attrib_desc,     Edgeuse_attrib_desc,   Vertexuse_attrib_desc, Geomodel_attrib_desc,
    Empty_attrib_desc,     Georegion_attrib_desc, Sdmregion_attrib_desc, Srgregion_attrib_desc,
    Sdvregion_attrib_desc, Mshregion_attrib_desc, Geoface_attrib_desc,   Sdmface_attrib_desc,
    Srgface_attrib_desc,   Sdvface_attrib_desc,   Mshface_attrib_desc,   Geoedge_attrib_desc,
    Sdmedge_attrib_desc,   Srgedge_attrib_desc,   Sdvedge_attrib_desc,   Mshedge_attrib_desc,
    Geovert_attrib_desc,   Sdmvert_attrib_desc,   Srgvert_attrib_desc,   Sdvvert_attrib_desc,
    Mshvert_attrib_desc,   Empty_attrib_desc,     Fgeomdesc_attrib_desc, Egeomdesc_attrib_desc,
    PlanSurf_attrib_desc,  SplQua_attrib_desc,    SplTri_attrib_desc,    SplCrv_attrib_desc,
    nullptr};

// Built on each call for GENERIC_ATTR.
AttItemDesc generic_attrib_desc[2];

// The sizes count a link as four bytes. An edge descriptor has an int and two pointers, giving 12,
// and a polygon has 48 + 4 + 4 = 56. Blocks with wider pointers are larger, so these are lower
// bounds and not the sizes of the structs.
const int min_size[SAS_NUM_KINDS] = {
    12, 36, 1,  48, 1,  40, 44, 1,  1,  4,  12, 52, 0,  12, 16, 8,  12, 4,  60, 12, 12,
    12, 16, 56, 24, 24, 8,  16, 48, 24, 24, 16, 12, 0,  32, 12, 56, 32, 8,  20, 0};

// ---------------------------------------------------------------------------
// Read failures

bool read_bad = false;

// Links the file does not carry, kept while their block is written.
std::unordered_map<void**, void*> hidden_links;

void changes_made() { red_kalvcurr(SET_CHANGES_MADE, 0, 0); }

Attr_ptr instance_hook(Desc_type kind, void* d) { return sas_b_instance(kind, d); }
void delete_hook(Desc_type kind, Attr_ptr a) { sas_b_delete(kind, a); }
// An entity without a block counts as part of GEN_MODEL.
int model_hook(int message, Attr_ptr a) {
  return a ? static_cast<int>(sas_model(message, sas_w(a))) : GEN_MODEL;
}

// The topology's accessors: (message, block, data) with the data array as
// the one argument.
intptr_t region_hook(int message, Attr_ptr a, void* data) {
  // The hooks answer 0 for a missing block, so the topology may ask about entities that carry no
  // attributes.
  return a ? sas_region(message, sas_w(a), sas_w(data)) : 0;
}
intptr_t face_hook(int message, Attr_ptr a, void* data) {
  return a ? sas_face(message, sas_w(a), sas_w(data)) : 0;
}
intptr_t vertex_hook(int message, Attr_ptr a, void* data) {
  return a ? sas_vertex(message, sas_w(a), sas_w(data)) : 0;
}
intptr_t vertexuse_hook(int message, Attr_ptr a, void* data) {
  // Parameter reads come by the thousand from every loop walk: straight
  // to the block.
  if (message == GET_UV && a != nullptr && data != nullptr) {
    sas_vu_get_uv(static_cast<Vu_attrib*>(a), static_cast<float*>(data));
    return reinterpret_cast<intptr_t>(a);
  }
  // Must come before the null test, because no block exists yet when one is being created.
  if (message == INSTANCE) return sas_vertexuse(INSTANCE);
  return a ? sas_vertexuse(message, sas_w(a), sas_w(data)) : 0;
}

intptr_t geo_model_hook(int message, Attr_ptr a, void* data) {
  return a ? sas_geo_model(message, sas_w(a), sas_w(data)) : 0;
}
void local_sys_hook(Face* f, GeoSurfPar* par, GeoPoint axes[3]) {
  // Starts zeroed, so an axis that sgLocalSys does not set comes out as zeros.
  sgCoordSys sys{};
  sgLocalSys(f, par, &sys);
  axes[0] = sys.n1;
  axes[1] = sys.n2;
  axes[2] = sys.n3;
}
Face* face_of_block(Attr_ptr a) { return a ? static_cast<F_attrib*>(a)->f_ptr : nullptr; }
Edge* edge_of_block(Attr_ptr a) { return a ? static_cast<E_attrib*>(a)->e_ptr : nullptr; }
Spl_crv* curve_of_desc(struct egeomdesc_attr* d) { return d ? d->data : nullptr; }
// Null at either step, no block or no descriptor, gives a null curve.
Spl_crv* curve_of_block(Attr_ptr a) {
  return a ? curve_of_desc(static_cast<E_attrib*>(a)->geo_ptr) : nullptr;
}

// Answers 1 for the main side, 2 for the other side and 0 for neither. The main side is tested
// first and wins if both tests hold.
int side_of(int code) {
  if (sas_main_side(code)) return 1;
  if (sas_other_side(code)) return 2;
  return 0;
}
int face_side_hook(void* f) {
  void* a = static_cast<Face*>(f)->a_ptr;
  return a ? side_of(static_cast<F_attrib*>(a)->frac_code) : 0;
}
int edge_side_hook(void* e) {
  void* a = static_cast<Edge*>(e)->a_ptr;
  return a ? side_of(static_cast<E_attrib*>(a)->frac_code) : 0;
}
// Any code other than 0 counts here, including codes for which edge_side_hook answers 0.
int edge_crack_hook(void* e) {
  void* a = static_cast<Edge*>(e)->a_ptr;
  return a ? static_cast<E_attrib*>(a)->frac_code != 0 : 0;
}
Face* face_mate_hook(Face* f) { return f->a_ptr ? sas_GetMateFace(f) : nullptr; }

intptr_t edge_hook(int message, Attr_ptr a, intptr_t a2, intptr_t a3) {
  return a ? sas_edge(message, sas_w(a), a2, a3) : 0;
}
// Level 0 means the block of the entity itself and is chosen by kind; other levels go through
// sas_level_accessor. A combination without an accessor answers 0, the same as a missing block.
intptr_t msg_hook(Desc_type kind, int level, int message, Attr_ptr a, intptr_t a2, intptr_t a3,
                  intptr_t a4) {
  if (a == nullptr) return 0;
  Sas_accessor acc = nullptr;
  if (level == 0) {
    switch (kind) {
      case MODEL: acc = sas_model; break;
      case REGION: acc = sas_region; break;
      case FACE: acc = sas_face; break;
      case EDGE: acc = sas_edge; break;
      case VERTEX: acc = sas_vertex; break;
      default: break;
    }
  } else {
    acc = sas_level_accessor(kind, level);
  }
  return acc != nullptr ? acc(message, sas_w(a), a2, a3, a4) : 0;
}
intptr_t level_hook(Desc_type kind, int level, int message, Attr_ptr a, intptr_t a2) {
  Sas_accessor acc = sas_level_accessor(kind, level);
  return acc != nullptr && a != nullptr ? acc(message, sas_w(a), a2, 0, 0) : 0;
}
// Returns a descriptor only if its operations can be called. Null covers a missing block, a
// missing descriptor and a missing table alike, and the edge hooks below then give a neutral
// answer.
Egeomdesc_attr* edge_desc(Edge* e) {
  Egeomdesc_attr* d = e->a_ptr ? static_cast<E_attrib*>(e->a_ptr)->geo_ptr : nullptr;
  return d != nullptr && d->geo_func != nullptr ? d : nullptr;
}
// An edge without usable geometry has length 0.
float edge_len_hook(Edge* e) {
  Egeomdesc_attr* d = edge_desc(e);
  return d ? d->geo_func->len_func(e->a_ptr) : 0.0f;
}
// Without geometry the edge asks for a single subdivision, and *n is still set.
int edge_minsubdv_hook(Edge* e, int* n) {
  Egeomdesc_attr* d = edge_desc(e);
  if (d) return d->geo_func->minsubdv_func(e->a_ptr, n);
  *n = 1;
  return 0;
}
int edge_subdvd_hook(Edge* e, int n, int tquad, double ratio, GeoPoint* coords) {
  Egeomdesc_attr* d = edge_desc(e);
  return d ? d->geo_func->subdvd_func(e->a_ptr, n, tquad, ratio, coords) : 0;
}
// The table entry is tested as well, since a geometry kind may leave splitting out; 0 then tells
// the caller that nothing was split.
int edge_split_hook(Edge* e, double ratio, Intrp_pts* org_pts, Intrp_pts* new_pts) {
  Egeomdesc_attr* d = edge_desc(e);
  return d && d->geo_func->split_func ? d->geo_func->split_func(e->a_ptr, ratio, org_pts, new_pts)
                                      : 0;
}
// The table comes from the edge that remains. The block of the deleted edge is handed over too, so
// e_del must still exist at this point.
int edge_squeeze_hook(Edge* e_rem, Edge* e_del, Intrp_pts* pts) {
  Egeomdesc_attr* d = edge_desc(e_rem);
  return d && d->geo_func->squeeze_func
             ? d->geo_func->squeeze_func(e_rem->a_ptr, e_del->a_ptr, pts)
             : 0;
}
int edge_reverse_hook(Edge* e) {
  Egeomdesc_attr* d = edge_desc(e);
  // Unlike the other edge operations, this one takes the descriptor and not the edge block.
  return d ? d->geo_func->reverse_func(d) : 0;
}

// Gives the accessor that converts blocks of this kind, or null for kinds without one, such as the
// use blocks and the geometry data.
Sas_accessor entity_accessor(int kind) {
  switch (kind) {
    case MODEL_ATTR: return sas_model;
    case REGION_ATTR: return sas_region;
    case FACE_ATTR: return sas_face;
    case EDGE_ATTR: return sas_edge;
    case VERTEX_ATTR: return sas_vertex;
    case GEO_MODEL_ATTR: return sas_geo_model;
    default: break;
  }
  // The twenty level kinds are numbered in four groups of five, one group per entity kind with the
  // levels in order. An offset of 7 gives 7 / 5 = 1, a face, and 7 % 5 + 1 = 3, the third level,
  // which matches the Srgface entry of the table.
  if (kind >= GEO_REGION_ATTR && kind <= MSH_VERT_ATTR) {
    static const Desc_type kinds[4] = {REGION, FACE, EDGE, VERTEX};
    int k = kind - GEO_REGION_ATTR;
    return sas_level_accessor(kinds[k / 5], k % 5 + 1);
  }
  return nullptr;
}

// Checks of what reading a block cannot check by its links alone: a vertex
// use's unused link and an edge descriptor's or patch's counts.
void check_plain(int kind, void* block) {
  if (kind == VERTEXUSE_ATTR && static_cast<Vu_attrib*>(block)->data != nullptr) {
    sas_read_bad(block, "data", "link that is never set holds", 1);
    // Cleared as well as reported, so the value cannot be followed as an address.
    static_cast<Vu_attrib*>(block)->data = nullptr;
  }
  // The mark read from the file has no meaning in this run.
  if (kind == EDGEUSE_ATTR) static_cast<Eu_attrib*>(block)->mark = 0;
}

// The store keeps its header directly in front of the block, so this holds only for addresses the
// store handed out.
int store_refs(void* block) { return (static_cast<Att_internal*>(block) - 1)->ref_cnt; }

// Every block is released as often as it is referenced: the references
// read must agree with the counts read.
bool check_references() {
  std::unordered_map<void*, int> refs;
  // Counts how many links lead to each block; null links do not count.
  auto ref = [&refs](void* p) {
    if (p != nullptr) ++refs[p];
  };
  // Runs fn on every block of the store's ring, and does nothing for an empty store. The step to
  // the next header follows the call, so fn must not free the block it gets.
  auto each = [](auto fn) {
    if (Att_internal* h = att_store.att_dll_head) {
      do {
        fn(h->type, static_cast<void*>(h + 1));
        h = h->next;
      } while (h != att_store.att_dll_head);
    }
  };
  // Only links that hold a reference are counted. Back links, crack mates and the ring links of
  // face descriptors are left out, as they do not keep a block alive.
  each([&](int type, void* a) {
    switch (type) {
      case MODEL_ATTR: ref(static_cast<M_attrib*>(a)->data); break;
      case REGION_ATTR: ref(static_cast<R_attrib*>(a)->data); break;
      case FACE_ATTR:
        ref(static_cast<F_attrib*>(a)->data);
        ref(static_cast<F_attrib*>(a)->geo_ptr);
        break;
      case EDGE_ATTR:
        ref(static_cast<E_attrib*>(a)->data);
        ref(static_cast<E_attrib*>(a)->geo_ptr);
        break;
      case VERTEX_ATTR: ref(static_cast<V_attrib*>(a)->data); break;
      case F_GEOM_DESC_ATTR: ref(static_cast<Fgeomdesc_attr*>(a)->data); break;
      case E_GEOM_DESC_ATTR: ref(static_cast<Egeomdesc_attr*>(a)->data); break;
      case PLAN_SURF_ATTR: ref(static_cast<GeoPoly*>(a)->verts); break;
      case SPL_QUA_ATTR:
        ref(static_cast<Spl_qua*>(a)->u);
        ref(static_cast<Spl_qua*>(a)->v);
        ref(static_cast<Spl_qua*>(a)->coords);
        break;
      case SPL_TRI_ATTR: ref(static_cast<Spl_tri*>(a)->coords); break;
      case SPL_CRV_ATTR:
        ref(static_cast<Spl_crv*>(a)->u);
        ref(static_cast<Spl_crv*>(a)->coords);
        break;
      default: break;
    }
  });
  bool ok = true;
  each([&](int type, void* a) {
    if (!ok) return;
    // Looked up with count first, so that asking about an unreferenced block does not add it to
    // the map.
    int n = refs.count(a) ? refs[a] : 0;
    const char* what = nullptr;
    if (type == F_GEOM_DESC_ATTR) {
      // Faces are counted in the descriptor's own ref_cnt while the store holds the block once.
      // Three faces sharing a descriptor need 3 links, ref_cnt 3 and a store count of 1.
      if (n != static_cast<Fgeomdesc_attr*>(a)->ref_cnt || store_refs(a) != 1)
        what = "face geometry shared by another number of faces than its count";
    } else if (type == E_GEOM_DESC_ATTR || type == SPL_CRV_ATTR) {
      // Edges are counted by the store itself. Two edges sharing a spline descriptor give it 2
      // links and a store count of 2, while its curve has just 1 link, from the descriptor.
      // Unreferenced blocks pass this test.
      if (n > 0 && (type == SPL_CRV_ATTR ? n != 1 : n != store_refs(a)))
        what = "edge geometry shared by another number of edges than its count";
    } else if (type == GENERIC_ATTR) {
      // The store count is not tested here, because the arrays of a shared curve are rightly
      // counted more than once.
      if (n > 1) what = "array of floats shared";
    } else if (type != VERTEXUSE_ATTR && type != EDGEUSE_ATTR) {
      // Use blocks are left to check_descriptors, which can count the topology's references to
      // them.
      if (n > 1 || store_refs(a) != 1) what = "block shared or counted more than once";
    }
    if (what != nullptr) {
      std::printf("Attribute section: block %d (kind %d): %s\n", att_get_mark(a), type, what);
      ok = false;
    }
  });
  // The curve of an edge descriptor and its arrays go with the descriptor.
  each([&](int type, void* a) {
    if (!ok || type != E_GEOM_DESC_ATTR) return;
    Spl_crv* c = static_cast<Egeomdesc_attr*>(a)->data;
    if (c == nullptr) return;
    // Sharing an edge descriptor raises the counts of its curve and arrays too, so all of them
    // must be equal; otherwise repeated deletes would free one part before the others.
    int want = store_refs(a);
    for (void* p : {static_cast<void*>(c), static_cast<void*>(c->u), static_cast<void*>(c->coords)})
      if (p != nullptr && store_refs(p) != want) {
        std::printf("Attribute section: block %d (kind %d): %s\n", att_get_mark(p),
                    att_get_type(p), "edge geometry counted apart from its descriptor");
        ok = false;
        return;
      }
  });
  return ok;
}

// The descriptor kinds checked after a read: every live descriptor's block
// must be of its kind and name it back.
bool check_descriptors() {
  // Without a topology there are no descriptors to compare.
  if (red_list == nullptr) return true;
  std::unordered_map<void*, int> uses;  // vertex-use blocks and their uses
  // Indexed by topology kind. With -1 no block is allowed, so a descriptor of that kind that
  // carries one fails the check.
  static const int want[RED_NUM_KINDS] = {MODEL_ATTR, REGION_ATTR, -1, FACE_ATTR, -1, EDGE_ATTR,
                                          VERTEX_ATTR, -1, -1, EDGEUSE_ATTR, VERTEXUSE_ATTR};
  for (int k = 0; k < RED_NUM_KINDS; ++k) {
    const Va_header& va = red_va_lists[k];
    // Ids start at 1, and freed ids leave null slots, which are skipped.
    for (int id = 1; id < va.list_size; ++id) {
      void* d = va.list[id];
      if (d == nullptr) continue;
      void* a = red_attr_of(k, d);
      if (a == nullptr) continue;
      // Several uses may share one block, so they are tallied here and compared with the store's
      // count at the end.
      if (k == VERTEXUSE || k == EDGEUSE) ++uses[a];
      bool ok = want[k] >= 0 && att_get_type(a) == want[k];
      if (ok) {
        void* self = nullptr;
        switch (k) {
          case MODEL: self = static_cast<M_attrib*>(a)->m_ptr; break;
          case REGION: self = static_cast<R_attrib*>(a)->r_ptr; break;
          case FACE: self = static_cast<F_attrib*>(a)->f_ptr; break;
          case EDGE: self = static_cast<E_attrib*>(a)->e_ptr; break;
          case VERTEX: self = static_cast<V_attrib*>(a)->v_ptr; break;
          // The use blocks are not compared by a back link, so this comparison is made to succeed
          // for them.
          default: self = d; break;
        }
        // The back link must return to the same descriptor. This also catches a block attached to
        // two entities, since it can name only one of them.
        ok = self == d;
      }
      if (!ok) {
        std::printf(
            "Attribute section: the block of descriptor %d of kind %d is not its entity block\n", id,
            k);
        return false;
      }
    }
  }
  for (auto& [a, n] : uses)
    if (n != store_refs(a)) {
      std::printf("Attribute section: block %d is counted %d times and used %d times\n",
                  att_get_mark(a), store_refs(a), n);
      return false;
    }
  return true;
}

// The surface list must be one ring holding every face descriptor.
bool check_surfaces() {
  int count = 0;
  bool ok = true;
  if (Att_internal* h = att_store.att_dll_head) {
    do {
      if (h->type == F_GEOM_DESC_ATTR) {
        ++count;
        auto* d = reinterpret_cast<Fgeomdesc_attr*>(h + 1);
        // Each neighbour must point back. This alone would accept several separate rings, which is
        // why the walk below also counts the members.
        ok = ok && d->next && d->last && d->next->last == d && d->last->next == d;
      }
      h = h->next;
    } while (h != att_store.att_dll_head);
  }
  // With five descriptors split into rings of three and two, the walk comes back after 3 steps,
  // and 3 differs from 5. The bound on walked ends the loop even if the first one is not met
  // again.
  if (ok && count > 0) {
    int walked = 0;
    Fgeomdesc_attr* first = sas_g_surf(FIRST);
    Fgeomdesc_attr* d = first;
    do {
      ++walked;
      d = d->next;
    } while (d != first && walked <= count);
    ok = walked == count;
  }
  if (!ok) std::printf("Attribute section: the surface descriptors do not form one list\n");
  return ok;
}

}  // namespace

// ---------------------------------------------------------------------------
// Messages nobody answers

void sas_unanswered(const char* name) {
  std::printf("Invalid message passed to ");
  std::printf("class : ");
  std::printf("%s", name);
  std::printf(" \n");
  // abort need not write out buffered text, so the message is flushed first.
  std::fflush(stdout);
  std::abort();
}

// Ends the program like sas_unanswered, for a class that cannot be instantiated itself.
void sas_base_instance(const char* name) {
  std::printf("A subclass of the class ");
  std::printf("%s", name);
  std::printf("must have method for message ");
  std::printf("INSTANCE");
  std::fflush(stdout);
  std::abort();
}

// ---------------------------------------------------------------------------
// Link conversion

void sas_read_bad(const void* block, const char* field, const char* what, long value) {
  // Only the first failure is printed, since later ones are often its consequences. The flag stays
  // set until sas_read_reset, and sas_read_section then rejects the whole section.
  if (!read_bad) {
    int mark = att_get_mark(const_cast<void*>(block));
    std::printf("Attribute section: block %d (kind %d), field %s: %s %ld\n", mark,
                att_get_type(const_cast<void*>(block)), field, what, value);
  }
  read_bad = true;
}

bool sas_read_failed() { return read_bad; }
void sas_read_reset() { read_bad = false; }

// Converts a link to a topology entity in place. While in file form the pointer field holds the id
// as a number, and 0 stands for no link.
void sas_cvt_desc(const Sas_cvt& c, void** field, Desc_type kind, const char* name) {
  if (c.free) {
    *field = reinterpret_cast<void*>(static_cast<intptr_t>(red_get_mark(*field, kind)));
    return;
  }
  intptr_t id = reinterpret_cast<intptr_t>(*field);
  if (id == 0) return;
  // The range is tested before the value is narrowed to int; a larger number could otherwise turn
  // into a valid id.
  void* d = id > 0 && id <= INT32_MAX ? red_get_address(static_cast<int>(id), kind) : nullptr;
  // An id that cannot be resolved is reported only on input, but the field becomes null in both
  // directions, so no number is left behind as an address.
  if (d == nullptr && c.io == DOING_INPUT) sas_read_bad(c.block, name, "id names no entity:", id);
  *field = d;
}

// Works like sas_cvt_desc for links between blocks, using the store's serial numbers. On input the
// target must also have a kind from kind_lo to kind_hi; callers wanting exactly one kind pass it
// twice.
void sas_cvt_block(const Sas_cvt& c, void** field, int kind_lo, int kind_hi, const char* name) {
  if (c.free) {
    *field = reinterpret_cast<void*>(static_cast<intptr_t>(att_get_mark(*field)));
    return;
  }
  intptr_t mark = reinterpret_cast<intptr_t>(*field);
  if (mark == 0) return;
  void* b = mark > 0 && mark <= INT32_MAX ? att_get_address(static_cast<int>(mark)) : nullptr;
  if (c.io == DOING_INPUT) {
    if (b == nullptr) {
      sas_read_bad(c.block, name, "serial number names no block:", mark);
    } else if (att_get_type(b) < kind_lo || att_get_type(b) > kind_hi) {
      sas_read_bad(c.block, name, "links to a block of kind", att_get_type(b));
      // A link to the wrong kind is dropped, so later code does not read the block as another
      // struct.
      b = nullptr;
    }
  }
  *field = b;
}

// For links that must not reach the file: written as null and put back afterwards. The address of
// the field is the key, so the block may not move between the two calls. On input the field is
// just cleared.
void sas_cvt_hidden(const Sas_cvt& c, void** field) {
  if (c.free) {
    // Null links are not stored; on the way back a missing entry leaves the field null, which is
    // already right.
    if (*field != nullptr) hidden_links[field] = *field;
    *field = nullptr;
    return;
  }
  if (c.io == DOING_OUTPUT) {
    auto it = hidden_links.find(field);
    if (it != hidden_links.end()) {
      *field = it->second;
      // Removed once restored, so that an old entry cannot be applied to a later block at the same
      // address.
      hidden_links.erase(it);
    }
  } else {
    *field = nullptr;
  }
}

// The kind of the target comes from upptr, so the caller must read it from the block first. A kind
// that is not allowed is hidden instead of being looked up in the wrong list.
void sas_cvt_up(const Sas_cvt& c, void** field, int upptr, bool allowed, const char* name) {
  if (allowed)
    sas_cvt_desc(c, field, static_cast<Desc_type>(upptr), name);
  else
    sas_cvt_hidden(c, field);
}

// ---------------------------------------------------------------------------
// Entry points

void sas_init() {
  // Both stores are emptied first, so no block made before this call lives on under the new hooks.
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
  red_index_xyz_source = vertex_hook;  // its stores go through sas_vertex
  red_sas_vertexuse = vertexuse_hook;
  red_face_crack_side = face_side_hook;
  red_edge_crack_side = edge_side_hook;
  red_edge_is_crack = edge_crack_hook;
  red_face_crack_mate = face_mate_hook;
  red_sas_geo_model = geo_model_hook;
  red_att_face = face_of_block;
  red_face_local_sys = local_sys_hook;
  red_att_edge = edge_of_block;
  red_att_curve = curve_of_block;
  red_desc_curve = curve_of_desc;
  sas_install_chk_hooks();
  red_sas_edge = edge_hook;
  red_sas_level = level_hook;
  red_sas_msg = msg_hook;
  red_edge_len = edge_len_hook;
  red_edge_minsubdv = edge_minsubdv_hook;
  red_edge_reverse = edge_reverse_hook;
  red_edge_subdvd = edge_subdvd_hook;
  red_edge_split = edge_split_hook;
  red_edge_squeeze = edge_squeeze_hook;
  // The saved links and the surface ring hold addresses of blocks that were just released, so both
  // are dropped here.
  hidden_links.clear();
  sas_surf_reset();
  sas_init_geomfunc();
}

// Creates the block of a new entity and marks the model as changed. Use descriptors get null here,
// as their blocks are made through sas_vertexuse and not by this path.
Attr_ptr sas_b_instance(Desc_type kind, void* descriptor) {
  changes_made();
  Sas_word d = sas_w(descriptor);
  switch (kind) {
    case MODEL: return sas_p<void>(sas_model(INSTANCE, d));
    case REGION: return sas_p<void>(sas_region(INSTANCE, d));
    case FACE: return sas_p<void>(sas_face(INSTANCE, d));
    case EDGE: return sas_p<void>(sas_edge(INSTANCE, d));
    case VERTEX: return sas_p<void>(sas_vertex(INSTANCE, d));
    default: return nullptr;
  }
}

// Also accepts the two use kinds that sas_b_instance does not create. Accessors that count
// references may keep a shared block alive.
void sas_b_delete(Desc_type kind, Attr_ptr block) {
  changes_made();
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

// Called for a block before it is written, to replace its links by numbers. Kinds with no accessor
// have no links to convert and are left alone.
void out_rtn(int kind, void* block) {
  if (kind >= F_GEOM_DESC_ATTR && kind <= SPL_CRV_ATTR) {
    sas_geomdesc(CTXT_FREE, sas_w(block), kind);
    return;
  }
  if (Sas_accessor acc = entity_accessor(kind)) acc(CTXT_FREE, sas_w(block), 0, 0, 0);
}

// Undoes out_rtn after a write and resolves the links after a read; direction tells which.
void in_rtn(int kind, void* block, int direction) {
  if (kind >= F_GEOM_DESC_ATTR && kind <= SPL_CRV_ATTR) {
    // The geometry function needs the kind as well and takes it before the direction, while the
    // entity accessors below take the direction in that place.
    sas_geomdesc(CTXT_FULL, sas_w(block), kind, direction);
    return;
  }
  if (Sas_accessor acc = entity_accessor(kind)) {
    acc(CTXT_FULL, sas_w(block), direction, 0, 0);
    return;
  }
  if (direction == DOING_INPUT) check_plain(kind, block);
}

int sas_b_size(int kind) { return kind >= 0 && kind < SAS_NUM_KINDS ? min_size[kind] : 0; }

void sas_getdesc(int kind, int size, const AttItemDesc** desc) {
  // An array of floats has no fixed length, so its list is built from the block size: 48 bytes
  // give 12 floats. The list is shared and holds only until the next call for this kind.
  if (kind == GENERIC_ATTR) {
    generic_attrib_desc[0] = {ATT_FLOAT_TYPE, 0, size / 4, 4};
    generic_attrib_desc[1] = {0, 0, 0, 0};
    *desc = generic_attrib_desc;
    return;
  }
  *desc = kind >= 0 && kind < SAS_NUM_KINDS ? kind_desc[kind] : nullptr;
}

// Returns nonzero if the section was read and passed all checks. On failure nothing of the model
// remains, neither blocks nor topology.
int sas_read_section(FILE* fp, int ascii) {
  // Both resets must precede att_read, because the conversions during the read set the failure
  // flag and build up the surface head.
  sas_read_reset();
  sas_surf_reset();
  int ok = att_read(fp, ascii);
  if (ok) {
    red_set_atts();
    // The order matters: once a link has failed, fields have been set to null and further checks
    // would only report the consequences. The first check that fails stops the rest.
    ok = !sas_read_failed() && check_references() && check_descriptors() && check_surfaces();
  }
  sas_read_reset();
  if (!ok) {
    // Half-read blocks may have wrong counts and links, so both stores are emptied as a whole and
    // the ring head, which pointed into them, is forgotten.
    red_mm_delete();
    att_mm_delete();
    sas_surf_reset();
  }
  return ok;
}
