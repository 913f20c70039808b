#pragma once
// What the area clearing and the edge deletion share about the SDM and SRG
// levels: the messages of their links and split marks, and small helpers
// on descriptors.
#include <cstdint>
#include <vector>

#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace red_clr {

template <class T>
intptr_t word(T* p) {
  return reinterpret_cast<intptr_t>(p);
}

inline bool alive(void* d) { return d != nullptr && !red_chk_deldesc(static_cast<Gendesc*>(d)); }

// A level message about a face, edge or vertex x.
inline intptr_t lv(Desc_type kind, int level, int message, void* x, intptr_t a2 = 0) {
  Attr_ptr a = red_attr_of(kind, x);
  return a != nullptr ? red_sas_level(kind, level, message, a, a2) : 0;
}

// The messages of one level below GEO (SDM or SRG) and of its parent level.
struct Level {
  M_sub_type level;
  M_sub_type parent_level;
  int get_kind;        // typed up link: kind of the parent
  int get_parent;      // up link: the parent
  int set_parent;      // up link, kind kept
  int set_typed;       // typed up link (kind, parent)
  bool faces_typed;    // whether faces record their parent's kind
  int get_down;        // down link of the parent level
  int set_down;
  int tst_split, get_e0, get_e1, clr_split;
};

inline const Level& sdm_level() {
  static const Level l{SDM_MODEL,   GEO_MODEL,   GET_D_UPPTR,  GET_D_G_PTR,  SET_D_G_PTR,
                       SET_D_UPPTR, true,        GET_G_D_PTR,  SET_G_D_PTR,  TST_SPLIT_DV,
                       GET_DV_DE0,  GET_DV_DE1,  CLR_SPLIT_DV};
  return l;
}
inline const Level& srg_level() {
  static const Level l{SRG_MODEL,   SDM_MODEL,   GET_S_UPPTR,  GET_S_D_PTR,  SET_S_D_PTR,
                       SET_S_UPPTR, false,       GET_D_S_PTR,  SET_D_S_PTR,  TST_SPLIT_SV,
                       GET_SV_SE0,  GET_SV_SE1,  CLR_SPLIT_SV};
  return l;
}

// Whether x (of the level L) lies inside the face `parent` of the level
// above (parent kind FACE where the level records it).
inline bool inside(const Level& L, Desc_type kind, void* x, Face* parent) {
  if (parent == nullptr) return false;
  if ((kind != FACE || L.faces_typed) && lv(kind, L.level, L.get_kind, x) != FACE) return false;
  return lv(kind, L.level, L.get_parent, x) == word(parent);
}

// The down link of a face of the parent level.
inline Face* down_of(const Level& L, Face* parent) {
  return reinterpret_cast<Face*>(lv(FACE, L.parent_level, L.get_down, parent));
}
inline Edge* down_of(const Level& L, Edge* parent) {
  return reinterpret_cast<Edge*>(lv(EDGE, L.parent_level, L.get_down, parent));
}

// Makes f the child of the parent-level face `parent` both ways.
inline void link_face(const Level& L, Face* parent, Face* f) {
  lv(FACE, L.parent_level, L.set_down, parent, word(f));
  if (L.faces_typed)
    red_sas_msg(FACE, L.level, L.set_typed, f->a_ptr, FACE, word(parent), 0);
  else
    lv(FACE, L.level, L.set_parent, f, word(parent));
}

inline void store_box(Face* f) {
  float box[4] = {0, 0, 0, 0};
  red_chk_parbndbox(f, box);
  red_sas_face(SET_FACE_BOX, f->a_ptr, box);
}

// The distinct faces around an edge.
inline std::vector<Face*> faces_on(Edge* e) {
  int n = 0;
  red_g_nfe_unique(e, &n);
  std::vector<Face*> f(static_cast<size_t>(n));
  if (n > 0) red_g_f_on_e(e, f.data(), n);
  return f;
}

// The two faces of an edge, right first.
inline void two_faces(Edge* e, Face** f0, Face** f1) {
  Loop *l0 = nullptr, *l1 = nullptr;
  *f0 = *f1 = nullptr;
  red_g_fmanife(e, UNSPECIFIED, nullptr, f0, f1, &l0, &l1);
}

}  // namespace red_clr
