#pragma once
// Reading and writing the fracture-code word, the crack mate, the branch
// ring and the geometry-level crack number of faces, edges and vertices
// through the attribute schema, for the crack operations of this module.
//
// The word holds the discontinuity category in bits 0-7 and the side in
// bits 8-15 (0x01 main, 0x10 other, 0x00 none: a symmetry crack).
#include <cstdint>
#include <vector>

#include "Odcp/odc.h"
#include "Red/red.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace red_crk {

enum { kSNot = 0, kSMain = 1, kSOther = 2, kSSymm = 3 };
constexpr int kMainByte = 0x100;
constexpr int kOtherByte = 0x1000;

inline Attr_ptr block(Desc_type k, void* x) {
  return k == FACE || k == EDGE || k == VERTEX ? red_attr_of(k, x) : nullptr;
}
inline intptr_t msg(Desc_type k, void* x, int message, intptr_t a2 = 0) {
  Attr_ptr a = block(k, x);
  return a != nullptr ? red_sas_msg(k, 0, message, a, a2, 0, 0) : 0;
}
inline int word(Desc_type k, void* x) { return static_cast<int>(msg(k, x, GET_FRAC_CODE)); }
inline void set_word(Desc_type k, void* x, int w) { msg(k, x, SET_FRAC_CODE, w); }
inline int max_category(Desc_type k) { return k == FACE ? 1 : k == EDGE ? 4 : 6; }
inline int category(Desc_type k, void* x) {
  int w = word(k, x);
  int dc = w & 0xff;
  return w != 0 && dc <= max_category(k) ? dc : 0;
}
inline int side(Desc_type k, void* x) {
  int w = word(k, x);
  if (w == 0) return kSNot;
  switch ((w >> 8) & 0xff) {
    case 0x01: return kSMain;
    case 0x10: return kSOther;
    case 0x00: return kSSymm;
    default: return kSNot;
  }
}
// A category outside the kind's range changes nothing.
inline void set_category(Desc_type k, void* x, int dc) {
  if (dc < 0 || dc > max_category(k)) return;
  set_word(k, x, (word(k, x) & 0xff00) | dc);
}
// sNot and sSymm clear the side byte; any other value changes nothing.
inline void set_side(Desc_type k, void* x, int ds) {
  int w = word(k, x) & 0xff;
  switch (ds) {
    case kSMain: w |= kMainByte; break;
    case kSOther: w |= kOtherByte; break;
    case kSNot:
    case kSSymm: break;
    default: return;
  }
  set_word(k, x, w);
}
template <class D>
D* mate(Desc_type k, D* x) {
  return reinterpret_cast<D*>(msg(k, x, GET_CRK_MATE));
}
template <class D>
void link_mates(Desc_type k, D* a, D* b) {
  msg(k, a, SET_MATE, reinterpret_cast<intptr_t>(b));
  msg(k, b, SET_MATE, reinterpret_cast<intptr_t>(a));
}
template <class D>
D* branch_first(Desc_type k, D* x) {
  return reinterpret_cast<D*>(msg(k, x, GET_BRANCH_MATE_FST));
}
template <class D>
D* branch_next(Desc_type k, D* x) {
  return reinterpret_cast<D*>(msg(k, x, GET_BRANCH_MATE_PTR));
}
// The branch list of x: x, x_new (when given), x's mate when not yet
// listed, then the members of x's ring from its first one.
template <class D>
std::vector<D*> branch_list(Desc_type k, D* x, D* x_new) {
  std::vector<D*> out;
  auto add = [&out](D* y) {
    if (y == nullptr) return;
    for (D* z : out)
      if (z == y) return;
    out.push_back(y);
  };
  add(x);
  add(x_new);
  add(mate(k, x));
  if (D* first = branch_first(k, x)) {
    D* y = first;
    for (size_t guard = 0; y != nullptr && guard < 100000; ++guard) {
      add(y);
      y = branch_next(k, y);
      if (y == first) break;
    }
  }
  return out;
}
// Links the list into one cyclic ring in list order; the members lose
// their crack mates.
template <class D>
void set_branch_ring(Desc_type k, const std::vector<D*>& list) {
  if (list.empty()) return;
  for (size_t i = 0; i < list.size(); ++i) {
    msg(k, list[i], SET_MATE, 0);
    msg(k, list[i], SET_BRANCH_MATE_PTR, reinterpret_cast<intptr_t>(list[(i + 1) % list.size()]));
    msg(k, list[i], SET_BRANCH_MATE_FST, reinterpret_cast<intptr_t>(list[0]));
  }
}
// The descriptors of a ring of the current model, from its first member.
template <class D>
std::vector<D*> ring(D* first, D* D::*next) {
  std::vector<D*> out;
  for (D* x = first; x != nullptr;) {
    out.push_back(x);
    x = x->*next;
    if (x == first) break;
  }
  return out;
}
// The entities of one kind of the current model, in the walker's order.
template <class T>
std::vector<T*> all_of(Desc_type kind) {
  std::vector<T*> out;
  void* first = red_g_b(FIRST, kind);
  for (void* x = first; x != nullptr;) {
    out.push_back(static_cast<T*>(x));
    x = red_g_b(NEXT, kind);
    if (x == first) break;
  }
  return out;
}
inline std::vector<Face*> model_faces() {
  return curr_model != nullptr ? ring(curr_model->mf_ptr, &Face::f_next) : std::vector<Face*>{};
}
inline std::vector<Edge*> model_edges() {
  return curr_model != nullptr ? ring(curr_model->me_ptr, &Edge::e_next) : std::vector<Edge*>{};
}
inline std::vector<Vertex*> model_vertices() {
  return curr_model != nullptr ? ring(curr_model->mv_ptr, &Vertex::v_next)
                               : std::vector<Vertex*>{};
}
// The face of the first face-use's first loop-use and the edges of that
// loop in order (a loop of a single vertex gives none).
std::vector<Edge*> first_loop_edges(Face* f);
// The distinct faces on an edge, through the loop-uses of its radial
// cycle, in cycle order.
std::vector<Face*> faces_on_edge(Edge* e);

}  // namespace red_crk
