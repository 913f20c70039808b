// Deleting interior faces (interfaces) through the levels, GEO faces by
// geometry descriptor, and the SDM interfaces of a GEO region.
#include <cstdint>
#include <vector>

#include "Err/err.h"
#include "Msh/msh.h"
#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_clear.h"
#include "Red/red_deledge.h"
#include "Red/red_gensplit.h"
#include "Red/red_intf.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "Uik/uikglobal.h"

namespace {

void refuse(const char* mnemonic) {
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

template <class T>
intptr_t word(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

// A message to the level accessor of kind at level (GEO_MODEL .. MSH_MODEL).
intptr_t lv(Desc_type kind, int level, int message, Attr_ptr a, intptr_t a2 = 0) {
  return a != nullptr ? red_sas_msg(kind, level, message, a, a2, 0, 0) : 0;
}

template <class T>
T* lv_ptr(Desc_type kind, int level, int message, Attr_ptr a) {
  return reinterpret_cast<T*>(lv(kind, level, message, a));
}

void select(int k) { red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k)); }

// Level links by level index (GEO 0 .. MSH 4).
constexpr int get_down[4] = {GET_G_D_PTR, GET_D_S_PTR, GET_S_V_PTR, GET_V_M_PTR};
constexpr int set_down[4] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};
constexpr int set_up_region[5] = {0, SET_D_G_PTR, SET_S_D_PTR, SET_V_S_PTR, SET_M_V_PTR};

// A descriptor with the id it had when it was taken: it is still alive
// while the pool maps that id to it.
template <class T>
struct Held {
  T* p = nullptr;
  int id = 0;
};

template <class T>
Held<T> hold(T* p) {
  return {p, p != nullptr ? p->cnt : 0};
}

template <class T>
bool alive(const Held<T>& h, Desc_type kind) {
  return h.p != nullptr && h.id > 0 && red_get_address(h.id, kind) == h.p;
}

// The chain below an entity of level index top: x[top] the entity, x[k+1]
// the child of x[k]; null below a missing link.
template <class T>
void chain_down(Desc_type kind, T* top_entity, int top, T* x[5]) {
  for (int k = 0; k < 5; ++k) x[k] = nullptr;
  x[top] = top_entity;
  for (int k = top; k < 4 && x[k] != nullptr; ++k)
    x[k + 1] = lv_ptr<T>(kind, GEO_MODEL + k, get_down[k], x[k]->a_ptr);
}

// The edges of the first loop of a face, in loop order, each once.
std::vector<Held<Edge>> first_loop_edges(Face* f) {
  std::vector<Held<Edge>> out;
  Loopuse* lu = f->ffu_ptr->fulu_ptr;
  if (lu == nullptr || lu->downptr != EDGEUSE) return out;
  Edgeuse* first = lu->dwn.lueu_ptr;
  Edgeuse* eu = first;
  do {
    bool seen = false;
    for (const Held<Edge>& h : out) seen = seen || h.p == eu->eue_ptr;
    if (!seen) out.push_back(hold(eu->eue_ptr));
    eu = eu->fwd.lueu_cw;
  } while (eu != first);
  return out;
}

Gendesc* surface_of(Face* f) { return reinterpret_cast<Gendesc*>(red_sas_msg(FACE, 0, GET_F_GEOMDESC, f->a_ptr, 0, 0, 0)); }

// A manifold edge between two faces of one surface.
bool joins_one_surface(Edge* e) {
  Face *f0 = nullptr, *f1 = nullptr;
  if (!red_i_manife(e, &f0, &f1) || f0 == nullptr || f1 == nullptr || f0 == f1) return false;
  Gendesc* d0 = surface_of(f0);
  return d0 != nullptr && d0 == surface_of(f1);
}

bool whole_surface(Face* f) {
  Edge* e = nullptr;
  return red_i_surfface(f, &e) != 0;
}

void store_box(Region* r, float box[6]) {
  if (r != nullptr) red_sas_msg(REGION, 0, SET_REGION_BOX, r->a_ptr, word(box), 0, 0);
}

// Of the regions of a pair on level index k, the one still alive (the
// first when both are).
Region* survivor(const Held<Region>& a, const Held<Region>& b) {
  if (alive(a, REGION)) return a.p;
  if (alive(b, REGION)) return b.p;
  return nullptr;
}

// Links the surviving regions of two chains between the levels lo-1 and
// lo .. hi, bottom-up: each level's survivor points up to the survivor of
// the level above and is its down link.
void relink_chains(const Held<Region> c0[5], const Held<Region> c1[5], int lo, int hi) {
  for (int k = hi; k >= lo; --k) {
    Region* below = survivor(c0[k], c1[k]);
    Region* above = survivor(c0[k - 1], c1[k - 1]);
    if (below == nullptr || above == nullptr) continue;
    lv(REGION, GEO_MODEL + k, set_up_region[k], below->a_ptr, word(above));
    lv(REGION, GEO_MODEL + k - 1, set_down[k - 1], above->a_ptr, word(below));
  }
}

// The region chains below the two regions of a face of level index top.
void region_chains(Face* f, int top, Held<Region> c0[5], Held<Region> c1[5]) {
  Region *r0 = nullptr, *r1 = nullptr;
  select(top);
  red_g_rf(f, &r0, &r1);
  Region* x0[5];
  Region* x1[5];
  chain_down(REGION, r0, top, x0);
  chain_down(REGION, r1, top, x1);
  for (int k = 0; k < 5; ++k) {
    c0[k] = hold(x0[k]);
    c1[k] = hold(x1[k]);
  }
}

// Deletes the faces of the chain on levels MSH up to lo, each level
// selected.
int delete_chain_bottom_up(Face* const fc[5], int lo, int flag) {
  for (int k = 4; k >= lo; --k) {
    if (fc[k] == nullptr) continue;
    select(k);
    if (red_d_genf(fc[k], flag) != 1) return 0;
  }
  return 1;
}

// After a GEO face between two regions went: the surviving GEO region's
// box on all five levels, its SDM region's parent, and the face-uses of the
// free region pointing outwards again.
void settle_geo_region(const Held<Region>& r0, const Held<Region>& r1) {
  Region* r = survivor(r0, r1);
  if (r == nullptr) return;
  select(0);
  float box[6] = {0, 0, 0, 0, 0, 0};
  red_chk_bndbox(r, box);
  Region* x[5];
  chain_down(REGION, r, 0, x);
  if (x[1] != nullptr) lv(REGION, SDM_MODEL, SET_D_G_PTR, x[1]->a_ptr, word(r));
  for (Region* y : x) store_box(y, box);
  red_sup_SetOutsideFU();
}

// The SDM regions whose GEO parent is r_geo (its own first).
std::vector<Region*> sdm_regions_of(Region* r_geo) {
  std::vector<Region*> out;
  Region* own = lv_ptr<Region>(REGION, GEO_MODEL, GET_G_D_PTR, r_geo->a_ptr);
  if (own == nullptr) return out;
  out.push_back(own);
  for (Region* r : red_ring_list(own->rm_ptr->mr_ptr, &Region::mr_next))
    if (r != own && lv_ptr<Region>(REGION, SDM_MODEL, GET_D_G_PTR, r->a_ptr) == r_geo)
      out.push_back(r);
  return out;
}

// The first SDM interface of r_geo, a whole surface, for which pick
// answers true; only the faces around the SDM regions of r_geo are looked
// at. SDM selected.
template <class Pick>
Face* find_interface(Region* r_geo, Pick pick) {
  select(1);
  for (Region* r : sdm_regions_of(r_geo))
    for (Shell* s : red_ring_list(r->rs_ptr, &Shell::rs_next)) {
      if (s->downptr != FACEUSE) continue;
      for (Faceuse* fu : red_ring_list(s->dwn.sfu_ptr, &Faceuse::sfu_next)) {
        Face* f = fu->fuf_ptr;
        if (lv(FACE, SDM_MODEL, GET_D_UPPTR, f->a_ptr) != REGION) continue;
        if (lv_ptr<Region>(FACE, SDM_MODEL, GET_D_G_PTR, f->a_ptr) != r_geo) continue;
        if (whole_surface(f) && pick(f)) return f;
      }
    }
  return nullptr;
}

// Deletes the SDM interfaces of r_geo that pick chooses, one at a time,
// looking again after each.
template <class Pick>
int delete_interfaces(Region* r_geo, Pick pick) {
  if (r_geo == nullptr) return 1;
  for (;;) {
    Face* f = find_interface(r_geo, pick);
    if (f == nullptr) return 1;
    if (red_d_dintf(f) == 0) return 0;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The levels below a face

int red_d_hgintf(Face* f_geo, int flag) {
  red_d_sdmarea(f_geo);
  Face* fc[5];
  chain_down(FACE, f_geo, 0, fc);
  Held<Region> c0[5], c1[5];
  region_chains(f_geo, 0, c0, c1);
  if (!delete_chain_bottom_up(fc, 1, flag)) return 0;
  if (c0[0].p != c1[0].p) {
    relink_chains(c0, c1, 2, 4);
    // Both GEO regions are still there: the one whose SDM region merged
    // away points down to the survivor.
    Region* sdm = survivor(c0[1], c1[1]);
    if (sdm != nullptr) {
      if (!alive(c0[1], REGION)) lv(REGION, GEO_MODEL, SET_G_D_PTR, c0[0].p->a_ptr, word(sdm));
      if (!alive(c1[1], REGION)) lv(REGION, GEO_MODEL, SET_G_D_PTR, c1[0].p->a_ptr, word(sdm));
    }
  }
  return 1;
}

int red_d_hdintf(Face* f_sdm) {
  red_d_srgarea(f_sdm);
  Face* fc[5];
  chain_down(FACE, f_sdm, 1, fc);
  Held<Region> c0[5], c1[5];
  region_chains(f_sdm, 1, c0, c1);
  if (!delete_chain_bottom_up(fc, 2, 0)) return 0;
  if (c0[1].p != c1[1].p) {
    relink_chains(c0, c1, 3, 4);
    // The SDM face is still there: both SDM regions point down to the
    // surviving SRG region, which points up to the first.
    Region* srg = survivor(c0[2], c1[2]);
    if (srg != nullptr) {
      lv(REGION, SRG_MODEL, SET_S_D_PTR, srg->a_ptr, word(c0[1].p));
      lv(REGION, SDM_MODEL, SET_D_S_PTR, c0[1].p->a_ptr, word(srg));
      lv(REGION, SDM_MODEL, SET_D_S_PTR, c1[1].p->a_ptr, word(srg));
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Interfaces

int red_d_gintf(Face* f_geo) {
  select(0);
  Held<Region> c0[5], c1[5];
  region_chains(f_geo, 0, c0, c1);
  if (!whole_surface(f_geo)) {
    refuse("NOT_WHOLE_SURFACE");
    return 0;
  }
  // The GEO face's own refusals come before anything below it goes.
  if (!red_chk_dgenf(f_geo)) return 0;
  const std::vector<Held<Edge>> edges = first_loop_edges(f_geo);
  int status = red_d_hgintf(f_geo, 0);
  if (status != 1) return status;
  select(0);
  status = red_d_genf(f_geo, 0);
  if (status != 1) return status;
  for (const Held<Edge>& e : edges) {
    select(0);
    if (!alive(e, EDGE) || !joins_one_surface(e.p)) continue;
    // A crack edge whose mate is not manifold stays.
    Edge* mate = red_edge_crack_mate != nullptr ? red_edge_crack_mate(e.p) : nullptr;
    Face *m0 = nullptr, *m1 = nullptr;
    if (mate != nullptr && !red_i_manife(mate, &m0, &m1)) continue;
    if (red_d_ge(e.p) == 0) return 0;
  }
  if (c0[0].p != c1[0].p) settle_geo_region(c0[0], c1[0]);
  return 1;
}

int red_d_dintf(Face* f_sdm) {
  if (lv(FACE, SDM_MODEL, GET_D_UPPTR, f_sdm->a_ptr) != REGION) {
    refuse("CHILD_FACE");
    return 0;
  }
  select(1);
  if (!whole_surface(f_sdm)) {
    refuse("NOT_WHOLE_SURFACE");
    return 0;
  }
  if (!red_chk_dgenf(f_sdm)) return 0;
  const std::vector<Held<Edge>> edges = first_loop_edges(f_sdm);
  Held<Region> c0[5], c1[5];
  region_chains(f_sdm, 1, c0, c1);
  int status = red_d_hdintf(f_sdm);
  if (status != 1) return status;
  select(1);
  status = red_d_genf(f_sdm, 0);
  if (status != 1) return status;
  for (const Held<Edge>& e : edges) {
    select(1);
    if (!alive(e, EDGE)) continue;
    Attr_ptr a = e.p->a_ptr;
    if (lv(EDGE, SDM_MODEL, GET_D_UPPTR, a) == EDGE) continue;
    if (!lv(EDGE, SDM_MODEL, TST_SPLIT_DE, a) || !joins_one_surface(e.p)) continue;
    if (red_d_de(e.p) == 0) return 0;
  }
  if (c0[1].p != c1[1].p) {
    Region* r = survivor(c0[1], c1[1]);
    if (r != nullptr) {
      select(1);
      float box[6] = {0, 0, 0, 0, 0, 0};
      red_chk_bndbox(r, box);
      Region* g = lv_ptr<Region>(REGION, SDM_MODEL, GET_D_G_PTR, r->a_ptr);
      if (g != nullptr) lv(REGION, GEO_MODEL, SET_G_D_PTR, g->a_ptr, word(r));
      Region* x[5];
      chain_down(REGION, r, 1, x);
      if (x[2] != nullptr) lv(REGION, SRG_MODEL, SET_S_D_PTR, x[2]->a_ptr, word(r));
      for (int k = 1; k < 5; ++k) store_box(x[k], box);
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// GEO faces by geometry descriptor

int red_d_gf(Face* f_geo) {
  select(0);
  Region *r0 = nullptr, *r1 = nullptr;
  red_g_rf(f_geo, &r0, &r1);
  std::vector<Face*> faces = {f_geo};
  if (!whole_surface(f_geo)) {
    uikglobal.gbl_message(UIK_MSG_INFO, "Deleting all faces which use the found geometric descriptor.\n");
    Gendesc* d = surface_of(f_geo);
    Model* m = f_geo->ffu_ptr->fus_ptr->sr_ptr->rm_ptr;
    for (Face* f : red_ring_list(m->mf_ptr, &Face::f_next))
      if (f != f_geo && d != nullptr && surface_of(f) == d) faces.push_back(f);
  }
  for (Face* f : faces) {
    Region *a = nullptr, *b = nullptr;
    red_g_rf(f, &a, &b);
    if (a != r0 || b != r1) {
      uikglobal.gbl_message(UIK_MSG_INFO, "Cannot delete the found faces; regions are different.\n");
      return 0;
    }
  }
  // Every GEO face's own refusals come before anything below them goes.
  for (Face* f : faces)
    if (!red_chk_dgenf(f)) return 0;
  const Held<Region> h0 = hold(r0), h1 = hold(r1);
  for (Face* f : faces)
    if (red_d_hgintf(f, 1) != 1) return 0;
  for (Face* f : faces) {
    select(0);
    if (red_d_genf(f, 1) != 1) return 0;
  }
  if (r0 != r1) settle_geo_region(h0, h1);
  return 1;
}

// ---------------------------------------------------------------------------
// The SDM interfaces of a GEO region

int red_d_sdmregion(Region* r_geo) {
  return delete_interfaces(r_geo, [](Face*) { return true; });
}

int red_d_locsdmregion(Face* f_geo, Region* r_geo) {
  if (r_geo == nullptr) return 1;
  Region* r_sdm = lv_ptr<Region>(REGION, GEO_MODEL, GET_G_D_PTR, r_geo->a_ptr);
  if (r_sdm != nullptr) msh3d_delete(r_sdm);
  // An interface touches the GEO face when a face around one of its edges
  // is a child of it.
  auto touches = [f_geo](Face* f) {
    for (const Held<Edge>& e : first_loop_edges(f)) {
      int n = 0;
      red_g_nfe_unique(e.p, &n);
      if (n <= 0) continue;
      std::vector<Face*> around(static_cast<size_t>(n), nullptr);
      red_g_f_on_e(e.p, around.data(), n);
      for (Face* g : around)
        if (g != nullptr && lv(FACE, SDM_MODEL, GET_D_UPPTR, g->a_ptr) == FACE &&
            lv_ptr<Face>(FACE, SDM_MODEL, GET_D_G_PTR, g->a_ptr) == f_geo)
          return true;
    }
    return false;
  };
  // Every interface touching f_geo lies around an edge of the SDM area
  // below it; most faces have none there, and then the region's faces
  // need no walk.
  Red_area area = red_area_below(f_geo, GEO_MODEL);
  select(1);
  bool any = false;
  for (Edge* e : area.edges) {
    int n = 0;
    red_g_nfe_unique(e, &n);
    if (n <= 0) continue;
    std::vector<Face*> around(static_cast<size_t>(n), nullptr);
    red_g_f_on_e(e, around.data(), n);
    for (Face* f : around)
      if (f != nullptr && lv(FACE, SDM_MODEL, GET_D_UPPTR, f->a_ptr) == REGION &&
          lv_ptr<Region>(FACE, SDM_MODEL, GET_D_G_PTR, f->a_ptr) == r_geo && touches(f)) {
        any = true;
        break;
      }
    if (any) break;
  }
  if (!any) return 1;
  return delete_interfaces(r_geo, touches);
}
