#pragma once
// Steps shared by the operations that put crack faces into the five
// levels: messages to the attribute blocks, level blocks and links of new
// entities, re-subdivision, ownership and the absorption of an adjacent
// crack whose front a new face continues.
#include <cstdint>

#include "Err/err.h"
#include "Odcp/odc.h"
#include "Red/red_addcrk.h"
#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_glue.h"
#include "Red/red_ops.h"
#include "Red/red_subdiv.h"
#include "Red/red_supcrk.h"
#include "Red/red_supcrk_faces.h"
#include "Red/red_supcrk_local.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "Utl/utl_mem.h"

namespace red_addcrk {

constexpr int kSurf = 1, kOpenBdry = 2, kFrntBdry = 3, kBranch = 4, kMixedBdry = 4;

inline void raise(const char* mnemonic) {
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

template <class T>
intptr_t word(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

inline intptr_t send(Desc_type kind, int level, int message, Attr_ptr a, intptr_t a2 = 0,
                     intptr_t a3 = 0, intptr_t a4 = 0) {
  return a != nullptr ? red_sas_msg(kind, level, message, a, a2, a3, a4) : 0;
}

inline Attr_ptr block_of(Desc_type kind, void* x) { return red_crk::block(kind, x); }

inline void select(int k) { red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k)); }

inline void set_xyz(Vertex* v, const Map_pnt& p) {
  float xyz[3] = {p.x, p.y, p.z};
  send(VERTEX, 0, SET_XYZ, v->a_ptr, word(xyz));
}

inline void copy_xyz(Vertex* from, Vertex* to) {
  float xyz[3];
  send(VERTEX, 0, GET_XYZ, from->a_ptr, word(xyz));
  send(VERTEX, 0, SET_XYZ, to->a_ptr, word(xyz));
}

inline Vertex* other_end(Edge* e, Vertex* v) {
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(e, &a, &b);
  return a == v ? b : a;
}

// Main side first: the mate gets the main entity's level block where it
// has none.
template <class D>
void mate_pair(Desc_type k, D* main_side, D* other_side) {
  red_crk::msg(k, main_side, SET_CRK_MATE, word(other_side));
  red_crk::msg(k, other_side, SET_CRK_MATE, word(main_side));
}

constexpr int kSetDown[4] = {SET_G_D_PTR, SET_D_S_PTR, SET_S_V_PTR, SET_V_M_PTR};

// Links one entity per level down and up (the typed up links of edges and
// vertices, the plain and typed ones of faces).
inline void link_chain(Desc_type kind, void* const ents[5]) {
  for (int k = 0; k < 4; ++k)
    send(kind, GEO_MODEL + k, kSetDown[k], block_of(kind, ents[k]), word(ents[k + 1]));
  send(kind, SDM_MODEL, SET_D_UPPTR, block_of(kind, ents[1]), kind, word(ents[0]));
  if (kind == FACE) {
    send(kind, SRG_MODEL, SET_S_D_PTR, block_of(kind, ents[2]), word(ents[1]));
    send(kind, SDV_MODEL, SET_V_S_PTR, block_of(kind, ents[3]), word(ents[2]));
  } else {
    send(kind, SRG_MODEL, SET_S_UPPTR, block_of(kind, ents[2]), kind, word(ents[1]));
    if (kind == VERTEX)
      send(kind, SDV_MODEL, SET_V_UPPTR, block_of(kind, ents[3]), kind, word(ents[2]));
    else
      send(kind, SDV_MODEL, SET_V_S_PTR, block_of(kind, ents[3]), word(ents[2]));
  }
  send(kind, MSH_MODEL, SET_M_UPPTR, block_of(kind, ents[4]), kind, word(ents[3]));
}

// Level blocks of a new entity on every level (faces and edges with the
// GEO entity's geometry copied where the levels carry it), then links.
inline void new_face_chain(Face* const f[5]) {
  for (int k = 1; k < 5; ++k) send(FACE, 0, CPY_F_GEOTYPE, f[k]->a_ptr, word(f[0]->a_ptr));
  for (int k = 0; k < 5; ++k) send(FACE, 0, MAKE_GEO_FACE + k, f[k]->a_ptr);
  void* ents[5] = {f[0], f[1], f[2], f[3], f[4]};
  link_chain(FACE, ents);
}
inline void new_edge_chain(Edge* const e[5]) {
  for (int k = 0; k < 5; ++k) {
    if (k == 1 || k == 2) send(EDGE, 0, CPY_E_GEOTYPE, e[k]->a_ptr, word(e[k - 1]->a_ptr));
    send(EDGE, 0, MAKE_GEO_EDGE + k, e[k]->a_ptr);
  }
  void* ents[5] = {e[0], e[1], e[2], e[3], e[4]};
  link_chain(EDGE, ents);
}
inline void new_vertex_chain(Vertex* const v[5]) {
  for (int k = 0; k < 5; ++k) send(VERTEX, 0, MAKE_GEO_VERTEX + k, v[k]->a_ptr);
  void* ents[5] = {v[0], v[1], v[2], v[3], v[4]};
  link_chain(VERTEX, ents);
}

// The child of a GEO edge or vertex on each level below.
template <class D>
void children(Desc_type kind, D* geo, D* out[5]) {
  out[0] = geo;
  for (int k = 1; k < 5; ++k)
    out[k] = out[k - 1] != nullptr
                 ? static_cast<D*>(red_child_of(kind, out[k - 1], GEO_MODEL + k - 1))
                 : nullptr;
}

// The edge geometry between two mapped corners on the GEO face's surface,
// stored on the GEO edge.
inline void edge_on_face(Face* geo_face, Edge* geo_edge, const Map_pnt& from, const Map_pnt& to) {
  auto* fdesc = reinterpret_cast<Fgeomdesc_attr*>(send(FACE, 0, GET_F_GEOMDESC, geo_face->a_ptr));
  if (fdesc == nullptr || fdesc->geo_func == nullptr || fdesc->geo_func->edgedesc_func == nullptr)
    return;
  Map_pnt ends[2] = {from, to};
  Geo_type etype = FREE_GEOT;
  Intrp_pts ip{0, 0, nullptr};
  fdesc->geo_func->edgedesc_func(fdesc, ends, &etype, &ip);
  red_sas_edge(SET_E_GEOTYPE, geo_edge->a_ptr, etype, word(&ip));
  if (ip.points != nullptr) utl_free(ip.points);
}

// The same with the ends taken in the edge's own direction: from the
// corner nearer its first vertex.
inline void edge_on_face_along(Face* geo_face, Edge* geo_edge, const Map_pnt& c0,
                               const Map_pnt& c1) {
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(geo_edge, &a, &b);
  float xyz[3] = {0, 0, 0};
  if (a != nullptr) send(VERTEX, 0, GET_XYZ, a->a_ptr, word(xyz));
  auto dist = [&xyz](const Map_pnt& c) {
    const float dx = c.x - xyz[0], dy = c.y - xyz[1], dz = c.z - xyz[2];
    return dx * dx + dy * dy + dz * dz;
  };
  if (a != nullptr && dist(c1) < dist(c0))
    edge_on_face(geo_face, geo_edge, c1, c0);
  else
    edge_on_face(geo_face, geo_edge, c0, c1);
}

inline void own_face(OdcObject crkobj, Face* f) {
  red_face_set_crack_obj(f, crkobj);
  if (Face* m = red_crk::mate(FACE, f)) red_face_set_crack_obj(m, crkobj);
}
inline void own_edge(OdcObject crkobj, Edge* e) {
  red_edge_set_crack_obj(e, crkobj);
  if (Edge* m = red_crk::mate(EDGE, e)) red_edge_set_crack_obj(m, crkobj);
}

// Re-subdivides an SRG edge into its least number of SDV segments.
inline void resubdivide(Edge* srg_edge) {
  if (srg_edge == nullptr) return;
  int n = 1;
  if (red_edge_minsubdv(srg_edge, &n) != 1 || n < 1) n = 1;
  float ratio = 1.0f;
  select(2);
  red_sdv_ve(srg_edge, n, &ratio, 1);
}

// The GEO crack-edge line may only run along free edges or an adjacent
// crack's front: 0 for an edge already on a crack surface, mouth or
// branch; else 1 with *old_obj the owner of the last front edge on it (0
// when none).
inline int line_owner(int n_crke, Edge** e_geo, OdcObject* old_obj) {
  *old_obj = 0;
  for (int i = 0; i < n_crke; ++i) {
    const int cat = red_crk::category(EDGE, e_geo[i]);
    if (cat == kSurf || cat == kOpenBdry || cat == kBranch) return 0;
    if (cat == kFrntBdry) {
      OdcObject o = 0;
      if (red_edge_crack_obj(e_geo[i], &o) == 1) *old_obj = o;
    }
  }
  return 1;
}

// The adjacent crack whose front was continued passes its GEO faces and
// edges to crkobj and is freed.
inline void absorb(OdcObject old_obj, OdcObject crkobj) {
  if (old_obj == 0 || old_obj == crkobj) return;
  red_ReplaceCrackNum(old_obj, crkobj);
  OdcSendMsg(old_obj, "free");
}

}  // namespace red_addcrk
