// Tearing through the levels: a GEO vertex, edge or face is torn, then its
// child on every level below, each new entity getting its level block, its
// links to the new entity one level up and, where the level keeps them,
// its geometry type and parameters.
#include <cstdint>
#include <vector>

#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_editops.h"
#include "Red/red_intf.h"
#include "Red/red_link.h"
#include "Red/red_ops.h"
#include "Red/red_squeeze.h"
#include "Red/red_tear.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

// Pointers travel through the accessor messages as integers, so every entity or block sent as an
// argument passes through here first.
template <class T>
intptr_t word(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

// A null entity gives a null block, and send answers 0 for a null block. A missing child therefore
// runs down the levels as null without a test at each step.
template <class T>
Attr_ptr block(T* x) {
  return x != nullptr ? x->a_ptr : nullptr;
}

// Entity accessor (level 0) or level accessor (GEO_MODEL .. MSH_MODEL).
intptr_t send(Desc_type kind, int level, int message, Attr_ptr a, intptr_t a2 = 0,
              intptr_t a3 = 0) {
  // A null block is skipped without a sign, so a link to a missing entity is simply not written.
  // Callers that need the entity test for null themselves.
  return a != nullptr ? red_sas_msg(kind, level, message, a, a2, a3, 0) : 0;
}

// Relies on the five model constants being consecutive from GEO_MODEL to MSH_MODEL. The level
// index k used throughout is the offset, 0 for GEO and 4 for MSH.
M_sub_type model_of(int k) { return static_cast<M_sub_type>(GEO_MODEL + k); }

// Link messages by level index (GEO 0 .. MSH 4).
constexpr int get_down[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
// Indexed by the upper level of the pair, so there are four entries: set_down[1] is sent to an SDM
// entity and names its SRG child.
constexpr int set_down[4] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};
// The up tables are indexed by the lower level instead. Entry 0 is a filler, because a GEO entity
// has no parent, and must not be sent.
constexpr int set_up_typed[5] = {0, SET_D_UPPTR, SET_S_UPPTR, SET_V_UPPTR, SET_M_UPPTR};
constexpr int set_up_plain[5] = {0, SET_D_G_PTR, SET_S_D_PTR, SET_V_S_PTR, SET_M_V_PTR};
constexpr int get_up_plain[5] = {0, GET_D_G_PTR, GET_S_D_PTR, GET_V_S_PTR, GET_M_V_PTR};

// The child one level down of an entity of level index k (0 .. 3).
template <class T>
T* child(Desc_type kind, int k, T* x) {
  // k is the level of x, not of the child. It may be at most 3, or the read runs past get_down.
  return reinterpret_cast<T*>(send(kind, GEO_MODEL + k, get_down[k], block(x)));
}

// The opposite direction from child: k is the level of r itself and must be 1 to 4. The plain
// message suffices because region up links do not record a kind.
Region* parent_region(int k, Region* r) {
  return reinterpret_cast<Region*>(send(REGION, GEO_MODEL + k, get_up_plain[k], block(r)));
}

// Whether the up link of kind at level index k records the parent's kind.
bool typed_up(Desc_type kind, int k) {
  // Decides which setter link_pair uses. An edge on SRG (k = 2) takes the typed SET_S_UPPTR, while
  // the same edge on SDV (k = 3) takes the plain SET_V_S_PTR. On SDM and MSH everything but a
  // region is typed.
  if (kind == REGION) return false;
  switch (k) {
    case 1: return true;
    case 2: return kind != FACE;
    case 3: return kind == VERTEX;
    default: return true;
  }
}

// x of level index k (1 .. 4) and its parent of the same kind one level
// up, linked both ways.
template <class T>
void link_pair(Desc_type kind, int k, T* parent, T* x) {
  // The down link is sent to the parent on level k - 1, the up link to x on level k. With k = 2
  // that is SET_D_S_PTR on the SDM parent, then an up link on the SRG entity. Both blocks must
  // exist, otherwise that half is skipped.
  send(kind, GEO_MODEL + k - 1, set_down[k - 1], block(parent), word(x));
  if (typed_up(kind, k))
    send(kind, GEO_MODEL + k, set_up_typed[k], block(x), kind, word(parent));
  else
    send(kind, GEO_MODEL + k, set_up_plain[k], block(x), word(parent));
}

// Each kind's five make messages must be numbered in level order, since k is added to the GEO one.
// Any kind other than region, face or edge is taken as a vertex.
int make_message(Desc_type kind, int k) {
  switch (kind) {
    case REGION: return MAKE_GEO_REGION + k;
    case FACE: return MAKE_GEO_FACE + k;
    case EDGE: return MAKE_GEO_EDGE + k;
    default: return MAKE_GEO_VERTEX + k;
  }
}

// Sent to the entity accessor (level 0), whatever k is. The level operators call it before
// link_pair, whose messages go to the level accessors.
template <class T>
void make_block(Desc_type kind, int k, T* x) {
  send(kind, 0, make_message(kind, k), block(x));
}

// ---------------------------------------------------------------------------
// Vertices

// Position and parameters of a vertex torn from `torn`.
void vertex_data(Vertex* torn, Vertex* nv) {
  // The new vertex coincides with the torn one, so its position is copied as it stands. What
  // happens to the parameters depends on what the uses of nv hang on, which is known only after
  // the tear.
  float xyz[3] = {0, 0, 0};
  red_sas_vertex(GET_XYZ, torn->a_ptr, xyz);
  red_sas_vertex(SET_XYZ, nv->a_ptr, xyz);
  bool on_edge = false, on_loop = false;
  for (Vertexuse* u : red_ring_list(nv->vvu_ptr, &Vertexuse::vu_next)) {
    on_edge = on_edge || u->upptr == EDGEUSE;
    on_loop = on_loop || u->upptr == LOOPUSE;
  }
  if (on_edge) return;  // the moved uses keep their own parameters
  // A vertex loop has a new use without parameters, so u and v are taken from the first use of the
  // torn vertex. One edge-hanging use is enough to have left above, even if loop uses are present
  // as well.
  if (on_loop) {
    float uv[2] = {0, 0};
    red_sas_vertexuse(GET_UV, torn->vvu_ptr->a_ptr, uv);
    red_set_lpvt_parcoords(nv, GeoSurfPar{uv[0], uv[1]});
  } else {
    red_set_shvt_parcoords(nv);
  }
}

// Tears the child of v_up on level index k and carries on downwards.
int tear_vertex_level(int k, Vertex* v_up, Vertex* newv_up, int n_vu, Vertexuse** const* lists) {
  // The primitive works on the current model, so the level is selected before the tear. It is not
  // put back on refusal, which leaves the failed level selected for the caller.
  red_setmodel(model_of(k));
  Vertex* v = child(VERTEX, k - 1, v_up);
  Vertex* nv = nullptr;
  if (v == nullptr || !red_tear_vertex(v, lists[k], n_vu, &nv)) return 0;
  make_block(VERTEX, k, nv);
  link_pair(VERTEX, k, newv_up, nv);
  vertex_data(v, nv);
  // The descent is a recursion through the public operators: level 1 calls red_tear_hsv, which
  // comes back here with k = 2, and so on until k = 4 ends it. v and nv become the parents for the
  // next level.
  switch (k) {
    case 1: return red_tear_hsv(v, nv, n_vu, lists[2], lists[3], lists[4]);
    case 2: return red_tear_hvv(v, nv, n_vu, lists[3], lists[4]);
    case 3: return red_tear_hmv(v, nv, n_vu, lists[4]);
    default: return 1;
  }
}

// ---------------------------------------------------------------------------
// Edges

// The edge, start face and regions of one level.
struct EdgeSet {
  Edge* e = nullptr;
  Face* f = nullptr;
  Region* r1 = nullptr;
  Region* r2 = nullptr;
};

EdgeSet edge_children(int k, const EdgeSet& s) {
  return {child(EDGE, k, s.e), child(FACE, k, s.f), child(REGION, k, s.r1),
          child(REGION, k, s.r2)};
}

// Tears the edge of level index k (1 .. 4), whose new edge one level up is
// newe_up, and carries on downwards.
int tear_edge_level(int k, const EdgeSet& s, Edge* newe_up, int n_eu, Edgeuse** const* lists) {
  EdgeSet below;
  // Children and parents are fetched before the tear, because the tear may remove r1 or r2 and
  // their links could then no longer be followed. MSH has no children, so below stays all null
  // there.
  if (k < 4) below = edge_children(k, s);
  // When the level above has merged its regions, it has already pointed the removed region's child
  // at the survivor. Coming down from there, this therefore answers a region that still exists.
  Region* up1 = parent_region(k, s.r1);
  Region* up2 = parent_region(k, s.r2);
  red_setmodel(model_of(k));
  Edge* ne = nullptr;
  int flag = 0;
  if (s.e == nullptr || !red_tear_edge(s.e, s.f, s.r1, s.r2, lists[k], n_eu, &ne, &flag))
    return 0;
  // One region has gone, so links to it from both neighbouring levels are moved to the survivor.
  // On SRG (k = 2) with flag 1, the SDV child of r1 gets r2 as parent and the SDM parent of r1
  // gets r2 as child. Levels may differ in which region goes: if r1 went above and r2 goes here,
  // the surviving parent is pointed down to r1.
  if (flag != 0) {
    Region* surv = flag == 1 ? s.r2 : s.r1;
    Region* gone_child = flag == 1 ? below.r1 : below.r2;
    Region* gone_parent = flag == 1 ? up1 : up2;
    if (k < 4 && gone_child != nullptr)
      send(REGION, GEO_MODEL + k + 1, set_up_plain[k + 1], block(gone_child), word(surv));
    if (gone_parent != nullptr)
      send(REGION, GEO_MODEL + k - 1, set_down[k - 1], block(gone_parent), word(surv));
  }
  // The geometry type is handed down from the new edge one level up, on SDM and SRG only. The new
  // edge above must therefore have its own type before the descent starts.
  if (k <= 2) red_sas_edge(CPY_E_GEOTYPE, ne->a_ptr, word(newe_up->a_ptr), 0);
  make_block(EDGE, k, ne);
  link_pair(EDGE, k, newe_up, ne);
  // A use hanging directly on a shell marks a wire edge, which has no face uses to bring
  // parameters along, so they are set here.
  if (s.e->eeu_ptr->upptr == SHELL) red_set_nm_eparcoords(ne, 1);
  // below is passed on as it was read before the tear. Its regions are the two of the next level,
  // which are still separate there even if this level has just merged.
  switch (k) {
    case 1:
      return red_tear_hse(below.e, ne, below.f, below.r1, below.r2, n_eu, lists[2], lists[3],
                          lists[4]);
    case 2: return red_tear_hve(below.e, ne, below.f, below.r1, below.r2, n_eu, lists[3], lists[4]);
    case 3: return red_tear_hme(below.e, ne, below.f, below.r1, below.r2, n_eu, lists[4]);
    default: return 1;
  }
}

// ---------------------------------------------------------------------------
// Faces

void store_region_box(Region* r) {
  // The box is worked out from the region's present boundary, so this must come after the new
  // region has been filled by the tear.
  float box[6] = {0, 0, 0, 0, 0, 0};
  red_chk_bndbox(r, box);
  red_sas_region(SET_REGION_BOX, r->a_ptr, box);
}

// Tears the child on level index k (1 .. 4) of f_up, torn one level up
// into newf_up with the new region newr_up, and carries on downwards.
int tear_face_level(int k, Face* f_up, Face* newf_up, Face* f_geo, Region* newr_up) {
  // f_up belongs to level k - 1 and its child is torn on level k. A missing child counts as a
  // refusal, and levels already torn above stay torn.
  red_setmodel(model_of(k));
  Face* f = child(FACE, k - 1, f_up);
  Face* nf = nullptr;
  Loop* nl = nullptr;
  Shell* ns = nullptr;
  Region* nr = nullptr;
  if (f == nullptr || !red_tear_face(f, &nf, &nl, &ns, &nr)) return 0;
  // The type is taken from the GEO face on every level, which is why f_geo is carried through the
  // whole descent beside the direct parent.
  send(FACE, 0, CPY_F_GEOTYPE, nf->a_ptr, word(f_geo->a_ptr));
  make_block(FACE, k, nf);
  // Face and region are both new on this level, so each gets its block first and then its links.
  // newr_up has to be the region the tear one level up created.
  link_pair(FACE, k, newf_up, nf);
  make_block(REGION, k, nr);
  link_pair(REGION, k, newr_up, nr);
  if (!red_set_face(f, nf)) return 0;
  store_region_box(nr);
  switch (k) {
    case 1: return red_tear_hsf(f, nf, f_geo, nr);
    case 2: return red_tear_hvf(f, nf, f_geo, nr);
    case 3: return red_tear_hmf(f, nf, f_geo, nr);
    default: return 1;
  }
}

// The edges of a face's loops, in loop order.
std::vector<Edge*> face_edges(Face* f) {
  // Edges are collected into a list of their own, so the caller can squeeze them without walking
  // the rings at the same time. Vertex loops are skipped, and an edge the loop uses twice appears
  // twice.
  std::vector<Edge*> out;
  Faceuse* fu = f->ffu_ptr;
  for (Loopuse* lu : red_ring_list(fu->fulu_ptr, &Loopuse::fulu_next)) {
    if (lu->downptr != EDGEUSE) continue;
    for (Edgeuse* x = lu->dwn.lueu_ptr; x != nullptr;) {
      out.push_back(x->eue_ptr);
      x = x->fwd.lueu_cw;
      if (x == lu->dwn.lueu_ptr) break;
    }
  }
  return out;
}

void clear_split_mark(Vertex* v) {
  // The mark is tested first, so an unmarked vertex gets no clear message. v must not be null.
  if (red_sas_level(VERTEX, GEO_MODEL, TST_SPLIT_GV, v->a_ptr, 0))
    red_sas_level(VERTEX, GEO_MODEL, CLR_SPLIT_GV, v->a_ptr, 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Vertices

int red_tear_gv(Vertex* vertex, int n_vu, Vertexuse** geo_vu, Vertexuse** sdm_vu,
                Vertexuse** srg_vu, Vertexuse** sdv_vu, Vertexuse** msh_vu, Vertex** newv) {
  Vertexuse** const lists[5] = {geo_vu, sdm_vu, srg_vu, sdv_vu, msh_vu};
  // Every level is looked at before the first is torn.
  Vertex* v = vertex;
  for (int k = 0; k < 5; ++k) {
    // The first pass takes the GEO vertex itself; each later pass steps from level k - 1 to its
    // child on level k. n_vu is the same for all five lists.
    if (k > 0) v = child(VERTEX, k - 1, v);
    red_setmodel(model_of(k));
    if (v == nullptr || !red_tear_vertex_ok(v, lists[k], n_vu)) return 0;
  }
  // The check loop ended with MSH selected, so GEO has to be selected again before its tear.
  red_setmodel(GEO_MODEL);
  Vertex* nv = nullptr;
  // newv is filled as soon as this tear succeeds, before the levels below are done. A later 0 can
  // therefore come with newv already set.
  if (!red_tear_vertex(vertex, geo_vu, n_vu, &nv)) return 0;
  *newv = nv;
  clear_split_mark(vertex);
  make_block(VERTEX, 0, nv);
  vertex_data(vertex, nv);
  if (!red_tear_hdv(vertex, nv, n_vu, sdm_vu, srg_vu, sdv_vu, msh_vu)) return 0;
  red_setmodel(GEO_MODEL);
  return 1;
}

int red_tear_hdv(Vertex* v, Vertex* newv_geo, int n_vu, Vertexuse** sdm_vu, Vertexuse** srg_vu,
                 Vertexuse** sdv_vu, Vertexuse** msh_vu) {
  // Lists are placed at their level index, so tear_vertex_level can read lists[k] directly.
  // Entries for levels above the one being torn stay null and are not read.
  Vertexuse** const lists[5] = {nullptr, sdm_vu, srg_vu, sdv_vu, msh_vu};
  return tear_vertex_level(1, v, newv_geo, n_vu, lists);
}

int red_tear_hsv(Vertex* v, Vertex* newv_sdm, int n_vu, Vertexuse** srg_vu, Vertexuse** sdv_vu,
                 Vertexuse** msh_vu) {
  Vertexuse** const lists[5] = {nullptr, nullptr, srg_vu, sdv_vu, msh_vu};
  return tear_vertex_level(2, v, newv_sdm, n_vu, lists);
}

int red_tear_hvv(Vertex* v, Vertex* newv_srg, int n_vu, Vertexuse** sdv_vu, Vertexuse** msh_vu) {
  Vertexuse** const lists[5] = {nullptr, nullptr, nullptr, sdv_vu, msh_vu};
  return tear_vertex_level(3, v, newv_srg, n_vu, lists);
}

int red_tear_hmv(Vertex* v, Vertex* newv_sdv, int n_vu, Vertexuse** msh_vu) {
  Vertexuse** const lists[5] = {nullptr, nullptr, nullptr, nullptr, msh_vu};
  return tear_vertex_level(4, v, newv_sdv, n_vu, lists);
}

// ---------------------------------------------------------------------------
// Edges

int red_tear_ge(Edge* edge, Face* f_start, Region* r1, Region* r2, int n_eu, Edgeuse** geo_eu,
                Edgeuse** sdm_eu, Edgeuse** srg_eu, Edgeuse** sdv_eu, Edgeuse** msh_eu,
                Edge** newe, int* rkill_flag) {
  Edgeuse** const lists[5] = {geo_eu, sdm_eu, srg_eu, sdv_eu, msh_eu};
  red_setmodel(GEO_MODEL);
  if (!red_tear_edge_ok(edge, f_start, r1, r2, geo_eu, n_eu)) return 0;
  // Runs after the GEO check but before the lower checks, since those look at the squeezed state.
  // A refusal from here on no longer means that nothing has changed.
  if (!red_sqz_hge(edge)) return 0;
  // Every level below is looked at, once squeezed, before the first tear.
  EdgeSet top{edge, f_start, r1, r2};
  EdgeSet s = top;
  for (int k = 1; k < 5; ++k) {
    // s always holds the set of the level just checked, so k - 1 is its level and the result
    // belongs to level k. A missing edge stops the loop; face and regions are left to the
    // primitive's check.
    s = edge_children(k - 1, s);
    red_setmodel(model_of(k));
    if (s.e == nullptr || !red_tear_edge_ok(s.e, s.f, s.r1, s.r2, lists[k], n_eu)) return 0;
  }
  // Taken before the GEO tear for the same reason as in tear_edge_level: after a merge one of r1
  // and r2 can no longer be asked for its child.
  const EdgeSet sdm = edge_children(0, top);
  red_setmodel(GEO_MODEL);
  *rkill_flag = 0;
  Edge* ne = nullptr;
  if (!red_tear_edge(edge, f_start, r1, r2, geo_eu, n_eu, &ne, rkill_flag)) return 0;
  *newe = ne;
  // GEO has no level above, so only the up link of the removed region's SDM child needs moving. It
  // must be done before the descent, because tear_edge_level reads that link to find the parent it
  // has to update.
  if (*rkill_flag == 1 && sdm.r1 != nullptr)
    send(REGION, SDM_MODEL, SET_D_G_PTR, block(sdm.r1), word(r2));
  else if (*rkill_flag == 2 && sdm.r2 != nullptr)
    send(REGION, SDM_MODEL, SET_D_G_PTR, block(sdm.r2), word(r1));
  make_block(EDGE, 0, ne);
  // This starts the chain of types: the new SDM edge copies from ne, and the new SRG edge from the
  // SDM one.
  red_sas_edge(CPY_E_GEOTYPE, ne->a_ptr, word(edge->a_ptr), 0);
  if (edge->eeu_ptr->upptr == SHELL) red_set_nm_eparcoords(ne, 1);
  if (!red_tear_hde(sdm.e, ne, sdm.f, sdm.r1, sdm.r2, n_eu, sdm_eu, srg_eu, sdv_eu, msh_eu))
    return 0;
  red_setmodel(GEO_MODEL);
  return 1;
}

int red_tear_hde(Edge* e_sdm, Edge* newe_geo, Face* f_sdm, Region* r1_sdm, Region* r2_sdm,
                 int n_eu, Edgeuse** sdm_eu, Edgeuse** srg_eu, Edgeuse** sdv_eu,
                 Edgeuse** msh_eu) {
  Edgeuse** const lists[5] = {nullptr, sdm_eu, srg_eu, sdv_eu, msh_eu};
  return tear_edge_level(1, {e_sdm, f_sdm, r1_sdm, r2_sdm}, newe_geo, n_eu, lists);
}

int red_tear_hse(Edge* e_srg, Edge* newe_sdm, Face* f_srg, Region* r1_srg, Region* r2_srg,
                 int n_eu, Edgeuse** srg_eu, Edgeuse** sdv_eu, Edgeuse** msh_eu) {
  Edgeuse** const lists[5] = {nullptr, nullptr, srg_eu, sdv_eu, msh_eu};
  return tear_edge_level(2, {e_srg, f_srg, r1_srg, r2_srg}, newe_sdm, n_eu, lists);
}

int red_tear_hve(Edge* e_sdv, Edge* newe_srg, Face* f_sdv, Region* r1_sdv, Region* r2_sdv,
                 int n_eu, Edgeuse** sdv_eu, Edgeuse** msh_eu) {
  Edgeuse** const lists[5] = {nullptr, nullptr, nullptr, sdv_eu, msh_eu};
  return tear_edge_level(3, {e_sdv, f_sdv, r1_sdv, r2_sdv}, newe_srg, n_eu, lists);
}

int red_tear_hme(Edge* e_msh, Edge* newe_sdv, Face* f_msh, Region* r1_msh, Region* r2_msh,
                 int n_eu, Edgeuse** msh_eu) {
  Edgeuse** const lists[5] = {nullptr, nullptr, nullptr, nullptr, msh_eu};
  return tear_edge_level(4, {e_msh, f_msh, r1_msh, r2_msh}, newe_sdv, n_eu, lists);
}

// ---------------------------------------------------------------------------
// Faces

int red_tear_gf(Face* face, Face** newf, Loop** newl, Shell** news, Region** newr) {
  red_setmodel(GEO_MODEL);
  Region *ra = nullptr, *rb = nullptr;
  red_g_rf(face, &ra, &rb);
  // The first region of the model's ring is the free region. The tear puts its new region last, so
  // this position does not shift.
  Region* fr = curr_model->mr_ptr;
  // A face on the part's outer boundary is not torn; neither is one the
  // primitive refuses. Both are known before anything is cleared.
  if (ra == fr || rb == fr || !red_tear_face_ok(face)) return 0;
  for (Edge* e : face_edges(face)) {
    // Squeezing may leave another level selected, so GEO is selected again before the end vertices
    // are asked for. The same holds after each of the clearing calls below.
    if (!red_sqz_hge(e)) return 0;
    red_setmodel(GEO_MODEL);
    Vertex *v1 = nullptr, *v2 = nullptr;
    red_g_ve(e, &v1, &v2);
    clear_split_mark(v1);
    clear_split_mark(v2);
  }
  red_setmodel(GEO_MODEL);
  red_d_sdmarea(face);
  red_setmodel(GEO_MODEL);
  if (!red_d_locsdmregion(face, ra)) return 0;
  // A face with the same region on both sides would otherwise have that region cleared twice.
  if (rb != ra) {
    red_setmodel(GEO_MODEL);
    if (!red_d_locsdmregion(face, rb)) return 0;
  }
  // The faces below are looked at before the first tear.
  Face* f = face;
  for (int k = 1; k < 5; ++k) {
    // Steps down one level per pass, as in red_tear_gv. The GEO face was already checked before
    // the clearing began.
    f = child(FACE, k - 1, f);
    red_setmodel(model_of(k));
    if (f == nullptr || !red_tear_face_ok(f)) return 0;
  }
  red_setmodel(GEO_MODEL);
  Face* nf = nullptr;
  Region* nr = nullptr;
  if (!red_tear_face(face, &nf, newl, news, &nr)) return 0;
  *newf = nf;
  *newr = nr;
  send(FACE, 0, CPY_F_GEOTYPE, nf->a_ptr, word(face->a_ptr));
  make_block(FACE, 0, nf);
  // No links are made on GEO, as there is no level above. The down links of nf and nr are set by
  // tear_face_level when it links their SDM counterparts.
  make_block(REGION, 0, nr);
  if (!red_set_face(face, nf)) return 0;
  store_region_box(nr);
  send(REGION, GEO_MODEL, SET_MATNUM, nr->a_ptr, -1);
  if (!red_tear_hdf(face, nf, nr)) return 0;
  red_setmodel(GEO_MODEL);
  return 1;
}

int red_tear_hdf(Face* f_geo, Face* newf_geo, Region* newr_geo) {
  // On the first step the GEO face plays both roles, parent of the face to tear and source of the
  // geometry type.
  return tear_face_level(1, f_geo, newf_geo, f_geo, newr_geo);
}
int red_tear_hsf(Face* f_sdm, Face* newf_sdm, Face* f_geo, Region* newr_sdm) {
  return tear_face_level(2, f_sdm, newf_sdm, f_geo, newr_sdm);
}
int red_tear_hvf(Face* f_srg, Face* newf_srg, Face* f_geo, Region* newr_srg) {
  return tear_face_level(3, f_srg, newf_srg, f_geo, newr_srg);
}
int red_tear_hmf(Face* f_sdv, Face* newf_sdv, Face* f_geo, Region* newr_sdv) {
  return tear_face_level(4, f_sdv, newf_sdv, f_geo, newr_sdv);
}

// ---------------------------------------------------------------------------

int red_set_face(Face* f, Face* newf) {
  Faceuse* fu = f->ffu_ptr;
  Loopuse* lu = fu->fulu_ptr;
  if (lu == nullptr || lu->downptr != EDGEUSE) return 0;
  // newf takes the opposite orientation to the first use of f: if that use is OUTSIDE, INSIDE is
  // passed on with the coordinates.
  const Orient orient = fu->orientation == OUTSIDE ? INSIDE : OUTSIDE;
  Vertex* v_first = lu->dwn.lueu_ptr->euvu_ptr->vuv_ptr;
  Loop* l = lu->lul_ptr;
  // Both loops must begin at the same place, since the coordinates are handed over by position in
  // the loop. Here f's loop is set to start at v_first, and further down newf's loop at v_mate.
  red_setfirst_vl(v_first, l);

  // The vertex of newf's loop standing where v_first stands on f: itself,
  // or the member of its crack ring lying on newf.
  Vertex* v_mate = v_first;
  // Right after a face tear both faces share their vertices, and v_mate stays v_first. When the
  // vertex has been split, the ring or, without a ring, the pair of v_first and its mate is
  // searched, and the first member with a use on newf is taken.
  std::vector<Vertex*> ring = red_vertex_branch_ring(v_first);
  Vertex* mate = red_vertex_crack_mate(v_first);
  if (!ring.empty() || mate != nullptr) {
    if (ring.empty()) ring = {v_first, mate};
    Vertexuse* vu = nullptr;
    for (Vertex* x : ring)
      if (x != nullptr && red_chk_vuonface(x, newf, &vu)) {
        v_mate = x;
        break;
      }
  }
  Loop* nl = newf->ffu_ptr->fulu_ptr->lul_ptr;
  red_setfirst_vl(v_mate, nl);

  int n = 0;
  red_g_nvl(l, &n);
  // Read again now that the loop's first vertex has been set, so the walk below begins at the
  // current first edge use.
  lu = fu->fulu_ptr;
  std::vector<Map_pnt> coords(static_cast<size_t>(n > 0 ? n : 0));
  int k = 0;
  // The edge uses form a ring, so the count n ends the walk. With four vertices, k runs from 0 to
  // 3, and x is back at the first use when k reaches 4.
  for (Edgeuse* x = lu->dwn.lueu_ptr; x != nullptr && k < n; ++k) {
    float uv[2] = {0, 0};
    red_sas_vertexuse(GET_UV, x->euvu_ptr->a_ptr, uv);
    coords[static_cast<size_t>(k)].u = uv[0];
    coords[static_cast<size_t>(k)].v = uv[1];
    x = x->fwd.lueu_cw;
  }
  if (!red_set_fparcoords(newf, orient, v_mate, n, coords.data())) return 0;
  // The parameter box can be worked out only once newf has its coordinates. It has four values,
  // unlike the six of a region box.
  float box[4] = {0, 0, 0, 0};
  red_chk_parbndbox(newf, box);
  red_sas_face(SET_FACE_BOX, newf->a_ptr, box);
  return 1;
}
