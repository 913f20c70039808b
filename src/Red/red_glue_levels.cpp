// Gluing through the five levels, bottom-up: the pair's children are
// followed down to MSH, the glue conditions of every level are tested, then
// each level is glued from MSH up to the level asked for. On every level
// the survivor loses its crack mate and side, links down to the surviving
// child and the surviving child links up to it.
#include <cstdint>
#include <vector>

#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_glue.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

int (*red_face_in_crack_obj)(Face* f, OdcObject obj) = [](Face*, OdcObject) { return 0; };

namespace {

constexpr int kMsh = 4;  // level index of MSH (GEO 0)

constexpr int get_down[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
constexpr int set_down[4] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};
constexpr int region_up[5] = {0, SET_D_G_PTR, SET_S_D_PTR, SET_V_S_PTR, SET_M_V_PTR};
constexpr int region_block[5] = {MAKE_GEO_REGION, MAKE_SDM_REGION, MAKE_SRG_REGION,
                                 MAKE_SDV_REGION, MAKE_MSH_REGION};

// The up link of a child at level index k (1 .. 4) to its parent: the
// message and whether it records the parent's kind.
struct UpLink {
  int message;
  bool typed;
};
UpLink up_link(Desc_type kind, int k) {
  switch (k) {
    case 1: return {SET_D_UPPTR, true};
    case 2: return kind == FACE ? UpLink{SET_S_D_PTR, false} : UpLink{SET_S_UPPTR, true};
    case 3: return kind == VERTEX ? UpLink{SET_V_UPPTR, true} : UpLink{SET_V_S_PTR, false};
    default: return {SET_M_UPPTR, true};
  }
}

template <class T>
intptr_t word(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

template <class T>
Attr_ptr block(T* x) {
  return x->a_ptr;
}

void select(int k) { red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k)); }

template <class T>
T* child(Desc_type kind, T* x, int k) {
  if (x == nullptr || x->a_ptr == nullptr) return nullptr;
  return reinterpret_cast<T*>(red_sas_level(kind, GEO_MODEL + k, get_down[k], x->a_ptr, 0));
}

// The pair's entities on every level, GEO .. MSH from level index top;
// false when a level misses one.
template <class T>
bool chain(Desc_type kind, T* x, int top, std::vector<T*>* out) {
  out->assign(5, nullptr);
  (*out)[static_cast<size_t>(top)] = x;
  for (int k = top; k < kMsh; ++k) {
    T* c = child(kind, (*out)[static_cast<size_t>(k)], k);
    if (c == nullptr) return false;
    (*out)[static_cast<size_t>(k + 1)] = c;
  }
  return x != nullptr;
}

// The survivor is an ordinary entity again: no crack mate, no crack side.
template <class T>
void clear_crack(Desc_type kind, T* x) {
  if (x->a_ptr == nullptr) return;
  red_sas_msg(kind, 0, SET_MATE, x->a_ptr, 0, 0, 0);
  intptr_t code = red_sas_msg(kind, 0, GET_FRAC_CODE, x->a_ptr, 0, 0, 0);
  red_sas_msg(kind, 0, SET_FRAC_CODE, x->a_ptr, code & 0xff, 0, 0);
}

// The survivor x at level index k links down to the surviving child c,
// and c up to x.
template <class T>
void relink(Desc_type kind, T* x, T* c, int k) {
  if (c == nullptr) return;
  red_sas_level(kind, GEO_MODEL + k, set_down[k], x->a_ptr, word(c));
  UpLink u = up_link(kind, k + 1);
  if (u.typed)
    red_sas_msg(kind, GEO_MODEL + k + 1, u.message, c->a_ptr, kind, word(x), 0);
  else
    red_sas_level(kind, GEO_MODEL + k + 1, u.message, c->a_ptr, word(x));
}

void store_region_box(Region* r) {
  float box[6] = {0, 0, 0, 0, 0, 0};
  red_chk_bndbox(r, box);
  red_sas_msg(REGION, 0, SET_REGION_BOX, r->a_ptr, word(box), 0, 0);
}

// The box of region r after face f took the place of a coincident face in
// it: its faces keep their geometry, so a stored box that already holds
// f's box is the box a new walk would give; any other is computed anew.
void keep_region_box(Region* r, Face* f) {
  float stored[6] = {0, 0, 0, 0, 0, 0};
  float fb[6] = {0, 0, 0, 0, 0, 0};
  red_sas_region(GET_REGION_BOX, r->a_ptr, stored);
  if (red_chk_facebox(f, fb)) {
    bool holds = true;
    for (int k = 0; k < 3; ++k)
      holds = holds && stored[2 * k] <= fb[2 * k] && fb[2 * k + 1] <= stored[2 * k + 1] &&
              stored[2 * k] < stored[2 * k + 1];
    if (holds) return;
  }
  store_region_box(r);
}

// Region r of level index k linked down to region c one level below, and
// c up to r.
void link_regions(Region* r, Region* c, int k) {
  if (r == nullptr || c == nullptr) return;
  red_sas_level(REGION, GEO_MODEL + k, set_down[k], r->a_ptr, word(c));
  red_sas_level(REGION, GEO_MODEL + k + 1, region_up[k + 1], c->a_ptr, word(r));
}

// ---------------------------------------------------------------------------
// The three chains, from level index top

int glue_vertices(Vertex* v1, Vertex* v2, int top, int* flag) {
  std::vector<Vertex*> a, b;
  if (!chain(VERTEX, v1, top, &a) || !chain(VERTEX, v2, top, &b)) return 0;
  for (int k = top; k <= kMsh; ++k) {
    select(k);
    if (!red_glue_vertex_test(a[static_cast<size_t>(k)], b[static_cast<size_t>(k)])) return 0;
  }
  Vertex* below = nullptr;
  for (int k = kMsh; k >= top; --k) {
    size_t i = static_cast<size_t>(k);
    select(k);
    int f = 0;
    if (!red_glue_vertex(a[i], b[i], &f)) return 0;
    Vertex* surv = f == 1 ? b[i] : a[i];
    clear_crack(VERTEX, surv);
    if (k < kMsh) relink(VERTEX, surv, below, k);
    below = surv;
    if (k == top) *flag = f;
  }
  return 1;
}

int glue_edges(Edge* e1, Edge* e2, Face* f1, Face* f2, int top, Region** reg, int* flag) {
  std::vector<Edge*> a, b;
  std::vector<Face*> fa, fb;
  if (!chain(EDGE, e1, top, &a) || !chain(EDGE, e2, top, &b) || !chain(FACE, f1, top, &fa) ||
      !chain(FACE, f2, top, &fb))
    return 0;
  for (int k = top; k <= kMsh; ++k) {
    size_t i = static_cast<size_t>(k);
    select(k);
    if (!red_glue_edge_test(a[i], b[i], fa[i], fb[i])) return 0;
  }
  Edge* below = nullptr;
  Region* reg_below = nullptr;
  for (int k = kMsh; k >= top; --k) {
    size_t i = static_cast<size_t>(k);
    select(k);
    int f = 0;
    Region* r = nullptr;
    Region* cut = fa[i]->ffu_ptr->fus_ptr->sr_ptr;  // the region whose shell may be cut
    if (!red_glue_edge(a[i], b[i], fa[i], fb[i], &r, &f)) return 0;
    Edge* surv = f == 1 ? b[i] : a[i];
    clear_crack(EDGE, surv);
    if (k < kMsh) relink(EDGE, surv, below, k);
    if (r != nullptr) {
      red_sas_region(region_block[k], r->a_ptr, nullptr);
      store_region_box(r);
      if (k < kMsh) link_regions(r, reg_below, k);
      // Only the cut region lost faces; the boxes of the others stay.
      if (k < kMsh && cut != cut->rm_ptr->mr_ptr) store_region_box(cut);
    }
    below = surv;
    reg_below = r;
    if (k == top) {
      *flag = f;
      *reg = r;
    }
  }
  return 1;
}

int glue_faces(Face* f1, Face* f2, int top, Region** reg, int* flag) {
  std::vector<Face*> a, b;
  if (!chain(FACE, f1, top, &a) || !chain(FACE, f2, top, &b)) return 0;
  for (int k = top; k <= kMsh; ++k) {
    select(k);
    if (!red_glue_face_test(a[static_cast<size_t>(k)], b[static_cast<size_t>(k)])) return 0;
  }
  Face* below = nullptr;
  Region* reg_below = nullptr;
  for (int k = kMsh; k >= top; --k) {
    size_t i = static_cast<size_t>(k);
    select(k);
    int f = 0;
    if (!red_glue_face(a[i], b[i], &f)) return 0;
    Face* surv = f == 1 ? b[i] : a[i];
    clear_crack(FACE, surv);
    if (k < kMsh) relink(FACE, surv, below, k);
    Region* r = surv->ffu_ptr->fus_ptr->sr_ptr;
    if (k < kMsh) link_regions(r, reg_below, k);
    keep_region_box(r, surv);
    below = surv;
    reg_below = r;
    if (k == top) {
      *flag = f;
      *reg = r;
    }
  }
  return 1;
}

}  // namespace

int red_glue_gv(Vertex* v1, Vertex* v2) {
  if (v1 == nullptr || v2 == nullptr) return 0;
  if (red_vertex_branch_first(v1) != nullptr || red_vertex_branch_first(v2) != nullptr) return 0;
  int flag = 0;
  return glue_vertices(v1, v2, 0, &flag);
}
int red_glue_hdv(Vertex* v1, Vertex* v2, int* flag) { return glue_vertices(v1, v2, 1, flag); }
int red_glue_hsv(Vertex* v1, Vertex* v2, int* flag) { return glue_vertices(v1, v2, 2, flag); }
int red_glue_hvv(Vertex* v1, Vertex* v2, int* flag) { return glue_vertices(v1, v2, 3, flag); }
int red_glue_hmv(Vertex* v1, Vertex* v2, int* flag) { return glue_vertices(v1, v2, 4, flag); }

int red_glue_ge(Edge* e1, Edge* e2, Face* f1, Face* f2) {
  if (e1 == nullptr || e2 == nullptr) return 0;
  if (red_edge_branch_first(e1) != nullptr || red_edge_branch_first(e2) != nullptr) return 0;
  Region* r = nullptr;
  int flag = 0;
  return glue_edges(e1, e2, f1, f2, 0, &r, &flag);
}
int red_glue_hde(Edge* e1, Edge* e2, Face* f1, Face* f2, Region** sdm_reg, int* flag) {
  return glue_edges(e1, e2, f1, f2, 1, sdm_reg, flag);
}
int red_glue_hse(Edge* e1, Edge* e2, Face* f1, Face* f2, Region** srg_reg, int* flag) {
  return glue_edges(e1, e2, f1, f2, 2, srg_reg, flag);
}
int red_glue_hve(Edge* e1, Edge* e2, Face* f1, Face* f2, Region** sdv_reg, int* flag) {
  return glue_edges(e1, e2, f1, f2, 3, sdv_reg, flag);
}
int red_glue_hme(Edge* e1, Edge* e2, Face* f1, Face* f2, Region** msh_reg, int* flag) {
  return glue_edges(e1, e2, f1, f2, 4, msh_reg, flag);
}

int red_glue_gf(Face* f1, Face* f2) {
  Region* r = nullptr;
  int flag = 0;
  return glue_faces(f1, f2, 0, &r, &flag);
}
int red_glue_hdf(Face* f1, Face* f2, Region** sdm_reg, int* flag) {
  return glue_faces(f1, f2, 1, sdm_reg, flag);
}
int red_glue_hsf(Face* f1, Face* f2, Region** srg_reg, int* flag) {
  return glue_faces(f1, f2, 2, srg_reg, flag);
}
int red_glue_hvf(Face* f1, Face* f2, Region** sdv_reg, int* flag) {
  return glue_faces(f1, f2, 3, sdv_reg, flag);
}
int red_glue_hmf(Face* f1, Face* f2, Region** msh_reg, int* flag) {
  return glue_faces(f1, f2, 4, msh_reg, flag);
}

int red_glue_crkedge(OdcObject obj, Edge* e1, Edge* e2) {
  red_setmodel(GEO_MODEL);
  std::vector<Face*> faces;
  Edgeuse* first = nullptr;
  red_g_eue(e1, FIRST, &first);
  for (Edgeuse* eu = first; eu != nullptr;) {
    if (eu->upptr == LOOPUSE) {
      Face* f = eu->up.eulu_ptr->lufu_ptr->fuf_ptr;
      bool seen = false;
      for (Face* g : faces) seen = seen || g == f;
      if (!seen && red_face_in_crack_obj(f, obj) && red_face_crack_side(f) == 1) faces.push_back(f);
    }
    red_g_eue(e1, NEXT, &eu);
    if (eu == first) break;
  }
  if (faces.empty()) return 0;
  Face* f = nullptr;
  Face* mate = nullptr;
  for (Face* g : faces) {
    f = g;
    mate = red_face_crack_mate(g);
    if (mate != nullptr && red_NumComEdgesOnFaces(g, mate) == 1) break;
  }
  return red_glue_ge(e1, e2, f, mate);
}
