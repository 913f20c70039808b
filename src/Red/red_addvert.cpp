// Vertices added at the GEO, SDM or SRG level and carried down the levels
// below, with the crack mate made on the mate face of a crack face.
#include "Red/red_addvert.h"

#include <cstdint>

#include "Red/red_chk.h"
#include "Red/red_clear.h"
#include "Red/red_genadd.h"
#include "Red/red_intf.h"
#include "Red/red_supcrk_links.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

template <class T>
intptr_t word(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

// A level message about a face or region container, or a vertex.
intptr_t cmsg(int type, int level, int message, void* where, intptr_t a2 = 0, intptr_t a3 = 0) {
  Attr_ptr a = red_attr_of(type, where);
  return a != nullptr ? red_sas_msg(static_cast<Desc_type>(type), level, message, a, a2, a3, 0)
                      : 0;
}
intptr_t vmsg(int level, int message, Vertex* v, intptr_t a2 = 0, intptr_t a3 = 0) {
  return v != nullptr && v->a_ptr != nullptr ? red_sas_msg(VERTEX, level, message, v->a_ptr, a2, a3, 0)
                                             : 0;
}

// What tells the levels apart.
struct VertLevel {
  M_sub_type model;
  int make_vertex;  // block message
  int set_down;     // the parent's down link (sent at the level above)
  int set_up;       // the typed up link
  int get_down;     // the container's child one level down (0 at MSH)
};

const VertLevel kLevels[] = {
    {GEO_MODEL, MAKE_GEO_VERTEX, 0, 0, GET_G_D_PTR},
    {SDM_MODEL, MAKE_SDM_VERTEX, SET_G_D_PTR, SET_D_UPPTR, GET_D_S_PTR},
    {SRG_MODEL, MAKE_SRG_VERTEX, SET_D_S_PTR, SET_S_UPPTR, GET_S_V_PTR},
    {SDV_MODEL, MAKE_SDV_VERTEX, SET_S_V_PTR, SET_V_UPPTR, GET_V_M_PTR},
    {MSH_MODEL, MAKE_MSH_VERTEX, SET_V_M_PTR, SET_M_UPPTR, 0},
};

const VertLevel& level_of(M_sub_type model) { return kLevels[model - GEO_MODEL]; }

bool container_kind(int type) { return type == FACE || type == REGION; }

// The point on face f of the level: its face and level, the parameter
// tolerances from the surface's length ratios, and, for a direct
// operator, the parameters of the nearest surface point (the position
// moved there when it lies within c_tol).
void place_on_face(Map_pnt* point, Face* f, M_sub_type model, bool project) {
  point->face = f;
  point->f_type = model - GEO_MODEL;
  Fgeomdesc_attr* fdesc = red_face_geomdesc(f);
  if (fdesc == nullptr || fdesc->geo_func == nullptr) return;
  if (fdesc->geo_func->maptol_func != nullptr) {
    float ratio[2] = {1.0f, 1.0f};
    fdesc->geo_func->maptol_func(fdesc, ratio);
    point->mu_tol = ratio[0] * point->c_tol;
    point->mv_tol = ratio[1] * point->c_tol;
  }
  if (project && fdesc->geo_func->proxmty_func != nullptr) fdesc->geo_func->proxmty_func(fdesc, point);
}

int make_vertex(int type, Map_pnt* point, Vertex** v, void* where) {
  *v = nullptr;
  if (where == nullptr) return 0;
  if (type == FACE) return red_add_vf(point, v, static_cast<Face*>(where));
  return red_add_vr(point, v, static_cast<Region*>(where));
}

int carry(M_sub_type model, int type, Map_pnt* point, Vertex* parent, void* where);

// Looks up the container one level below `where` and carries the vertex
// there; 0 when there is none.
int carry_below(M_sub_type model, int type, Map_pnt* point, Vertex* v, void* where) {
  const VertLevel& L = level_of(model);
  void* below = reinterpret_cast<void*>(cmsg(type, model, L.get_down, where));
  if (below == nullptr) return 0;
  return carry(static_cast<M_sub_type>(model + 1), type, point, v, below);
}

// One carrying step: the vertex made at `model` inside `where`, under the
// parent vertex one level up.
int carry(M_sub_type model, int type, Map_pnt* point, Vertex* parent, void* where) {
  red_setmodel(model);
  if (!container_kind(type)) return 0;
  if (type == FACE) place_on_face(point, static_cast<Face*>(where), model, false);
  Vertex* v = nullptr;
  if (!make_vertex(type, point, &v, where)) return 0;
  const VertLevel& L = level_of(model);
  vmsg(0, L.make_vertex, v);
  vmsg(model - 1, L.set_down, parent, word(v));
  vmsg(model, L.set_up, v, VERTEX, word(parent));
  if (model == MSH_MODEL) return 1;
  return carry_below(model, type, point, v, where);
}

// The up link of a vertex made directly at SDM or SRG inside `where`.
void link_direct(M_sub_type model, int type, Vertex* v, void* where) {
  if (model == SDM_MODEL) {
    intptr_t kind = REGION;
    if (type == FACE) kind = cmsg(FACE, SDM_MODEL, GET_D_UPPTR, where);
    const intptr_t parent = cmsg(type, SDM_MODEL, GET_D_G_PTR, where);
    vmsg(SDM_MODEL, SET_D_UPPTR, v, kind, parent);
  } else if (model == SRG_MODEL) {
    const intptr_t parent = cmsg(type, SRG_MODEL, GET_S_D_PTR, where);
    vmsg(SRG_MODEL, SET_S_UPPTR, v, type, parent);
  }
}

// A vertex made directly at the level: its block, its up link, the area
// below cleared (GEO), and the chain carried down. The chain's result.
int make_and_carry(M_sub_type model, int type, Map_pnt* point, Vertex** v, void* where) {
  if (!make_vertex(type, point, v, where)) return 0;
  vmsg(0, level_of(model).make_vertex, *v);
  link_direct(model, type, *v, where);
  if (model == GEO_MODEL) {
    if (type == FACE)
      red_d_sdmarea(static_cast<Face*>(where));
    else if (auto* r = static_cast<Region*>(where); r != r->rm_ptr->mr_ptr)
      red_d_sdmregion(r);  // the exterior region holds no interfaces
  }
  red_setmodel(model);
  const int ok = carry_below(model, type, point, *v, where);
  red_setmodel(model);
  return ok;
}

bool crack_face(Face* f) { return red_face_is_crack(f) != 0; }

int add_direct(M_sub_type model, int type, Map_pnt* point, Vertex** v_out, void* where) {
  red_setmodel(model);
  if (!container_kind(type)) return 0;
  Vertex* v = nullptr;
  if (type == FACE) place_on_face(point, static_cast<Face*>(where), model, true);
  const int ok = make_and_carry(model, type, point, &v, where);
  if (v_out != nullptr) *v_out = v;
  if (type != FACE) return ok;

  auto* f = static_cast<Face*>(where);
  Face* fm = crack_face(f) ? red_face_crack_mate(f) : nullptr;
  if (fm == nullptr) return ok;
  // The mate face takes the same point; nothing is projected again. The
  // pair succeeds only when both chains did (a vertex missing on the face
  // itself is no success).
  point->face = fm;
  Vertex* vm = nullptr;
  const int ok_mate = make_and_carry(model, type, point, &vm, fm);
  if (v != nullptr && vm != nullptr && ok_mate == 1) {
    // The vertex on the face of the main crack side is the main one.
    Vertex* main_v = red_face_crack_side(f) == RED_SOTHER ? vm : v;
    Vertex* other_v = main_v == v ? vm : v;
    if (model == GEO_MODEL)
      red_SetGeoHeirVertCode(main_v, other_v, 1);
    else
      red_SetVertMateCode(main_v, other_v, 1);
  }
  return ok == 1 && ok_mate == 1 ? 1 : 0;
}

}  // namespace

int red_a_gv(int type, int /*level*/, Map_pnt* point, Vertex** v_geo, void* where) {
  return add_direct(GEO_MODEL, type, point, v_geo, where);
}
int red_a_dv(int type, int /*level*/, Map_pnt* point, Vertex** v_sdm, void* where) {
  return add_direct(SDM_MODEL, type, point, v_sdm, where);
}
int red_a_sv(int type, int /*level*/, Map_pnt* point, Vertex** v_srg, void* where) {
  return add_direct(SRG_MODEL, type, point, v_srg, where);
}
int red_a_hdv(int type, int /*level*/, Map_pnt* point, Vertex* geo_v, void* where) {
  return carry(SDM_MODEL, type, point, geo_v, where);
}
int red_a_hsv(int type, int /*level*/, Map_pnt* point, Vertex* sdm_v, void* where) {
  return carry(SRG_MODEL, type, point, sdm_v, where);
}
int red_a_hvv(int type, int /*level*/, Map_pnt* point, Vertex* srg_v, void* where) {
  return carry(SDV_MODEL, type, point, srg_v, where);
}
int red_a_hmv(int type, int /*level*/, Map_pnt* point, Vertex* sdv_v, void* where) {
  return carry(MSH_MODEL, type, point, sdv_v, where);
}
