#pragma once
// Ring surgery and attribute bookkeeping shared by the primitives.
#include <initializer_list>
#include <utility>
#include <vector>

#include "Red/red.h"
#include "Red/red_ring.h"

// Wire ring of a shell (seu_next / seu_last).
inline void red_seu_push(Shell* s, Edgeuse* x) {
  Edgeuse*& head = s->dwn_seu_ptr;
  if (head == nullptr) {
    x->fwd.seu_next = x->bck.seu_last = x;
  } else {
    x->fwd.seu_next = head;
    x->bck.seu_last = head->bck.seu_last;
    head->bck.seu_last->fwd.seu_next = x;
    head->bck.seu_last = x;
  }
  head = x;
}

inline void red_seu_unlink(Shell* s, Edgeuse* x) {
  Edgeuse*& head = s->dwn_seu_ptr;
  if (head == x) head = (x->fwd.seu_next == x) ? nullptr : x->fwd.seu_next;
  x->bck.seu_last->fwd.seu_next = x->fwd.seu_next;
  x->fwd.seu_next->bck.seu_last = x->bck.seu_last;
  x->fwd.seu_next = x->bck.seu_last = nullptr;
}

// Upkeep of the parameter boxes kept for large loops (red_loopbox.cpp).
// The uses a loop-use's box counts are the edge-uses owning it; these
// are told before an owner or a start vertex-use changes.
// eu stops counting for `from` (when not null) and counts for `to`.
void red_lbox_owner(Edgeuse* eu, Loopuse* from, Loopuse* to);
// eu's start vertex-use becomes vu.
void red_lbox_start(Edgeuse* eu, Vertexuse* vu);
// lu's uses are replaced wholesale: its box is walked again.
void red_lbox_turned(Loopuse* lu);
// eu leaves its owner for a shell's wire ring.
void red_lbox_owner_gone(Edgeuse* eu);

// Hangs eu on the wire ring of shell s; the loop-use it named, if any, no
// longer counts it.
inline void red_eu_put_on_shell(Edgeuse* eu, Shell* s) {
  red_lbox_owner_gone(eu);
  eu->upptr = SHELL;
  eu->up.eus_ptr = s;
  red_seu_push(s, eu);
}

// Edge-use ring of a loop-use (lueu_cw / lueu_ccw).
inline void red_lueu_unlink(Loopuse* lu, Edgeuse* x) {
  red_lbox_owner(x, lu, nullptr);
  Edgeuse*& head = lu->dwn.lueu_ptr;
  if (head == x) head = (x->fwd.lueu_cw == x) ? nullptr : x->fwd.lueu_cw;
  x->bck.lueu_ccw->fwd.lueu_cw = x->fwd.lueu_cw;
  x->fwd.lueu_cw->bck.lueu_ccw = x->bck.lueu_ccw;
  x->fwd.lueu_cw = x->bck.lueu_ccw = nullptr;
}

// Joins x -> y in a loop ring.
inline void red_eu_join(Edgeuse* x, Edgeuse* y) {
  x->fwd.lueu_cw = y;
  y->bck.lueu_ccw = x;
}

// The links that say which uses a live loop-use holds, and in which order,
// change only through red_eu_join, red_lueu_unlink and these setters
// (records being made or read back are filled field by field).

// The head of a loop-use's edge-use ring.
inline void red_lu_set_eu(Loopuse* lu, Edgeuse* eu) { lu->dwn.lueu_ptr = eu; }

// The lone vertex-use of a vertex loop-use.
inline void red_lu_set_vu(Loopuse* lu, Vertexuse* vu) {
  red_lbox_turned(lu);
  lu->dwn.luvu_ptr = vu;
}

// The vertex-use at an edge-use's start.
inline void red_eu_set_vu(Edgeuse* eu, Vertexuse* vu) {
  red_lbox_start(eu, vu);
  eu->euvu_ptr = vu;
}

// The loop-use owning an edge-use (its upptr is the caller's).
inline void red_eu_set_lu(Edgeuse* eu, Loopuse* lu) {
  red_lbox_owner(eu, eu->up.eulu_ptr, lu);
  eu->up.eulu_ptr = lu;
}

// The loop-use owning a vertex-use (its upptr is the caller's).
inline void red_vu_set_lu(Vertexuse* vu, Loopuse* lu) { vu->up.vulu_ptr = lu; }

// Appends the wire ring of shell b to that of shell a.
inline void red_seu_append(Shell* a, Edgeuse* hb) {
  if (hb == nullptr) return;
  Edgeuse*& ha = a->dwn_seu_ptr;
  if (ha == nullptr) {
    ha = hb;
    return;
  }
  Edgeuse* la = ha->bck.seu_last;
  Edgeuse* lb = hb->bck.seu_last;
  la->fwd.seu_next = hb;
  hb->bck.seu_last = la;
  lb->fwd.seu_next = ha;
  ha->bck.seu_last = lb;
}

// Moves the wire edge-uses and the face-uses of shell s2 into shell s1 (their
// up pointers follow); s2 is left for the caller to unlink and free, and s1's
// downptr for the caller to settle.
inline void red_shell_absorb(Shell* s1, Shell* s2) {
  if (Edgeuse* h = s2->dwn_seu_ptr) {
    Edgeuse* w = h;
    do {
      w->up.eus_ptr = s1;
      w = w->fwd.seu_next;
    } while (w != h);
    red_seu_append(s1, h);
  }
  if (s2->downptr != FACEUSE || s2->dwn.sfu_ptr == nullptr) return;
  Faceuse* h = s2->dwn.sfu_ptr;
  Faceuse* x = h;
  do {
    x->fus_ptr = s1;
    x = x->sfu_next;
  } while (x != h);
  if (s1->downptr == FACEUSE) red_ring_append(s1->dwn.sfu_ptr, h, &Faceuse::sfu_next, &Faceuse::sfu_last);
  else s1->dwn.sfu_ptr = h;
}

// Attribute block of a new descriptor.
template <class T>
T* red_inst(Desc_type kind, T* d) {
  d->a_ptr = att_instance(kind, d);
  return d;
}

// A descriptor made with its attribute block.
template <class T>
T* red_new(Desc_type kind) {
  return red_inst(kind, static_cast<T*>(red_make(kind)));
}

// A batch of descriptors: every attribute block is released first, then
// every descriptor is killed, in the listed order.
struct Red_kill_item {
  Desc_type kind;
  void* d;
};
void red_kill_batch(std::initializer_list<Red_kill_item> items);

// Orientation of the other side.
Orient red_pair_orient(Orient o);

// Takes a vertex-use out of its vertex's use ring.
void red_vu_unlink(Vertexuse* vu);

// The loops of a face in red_g_lf order (the walk's cursor is used up
// before the caller goes on).
std::vector<Loop*> red_face_loops(Face* f);

// Calls fn on each edge-use of l's first loop-use in red_g_eul order (from
// the head clockwise), nothing for a vertex loop. The query cursors are
// left alone, so callers may walk inside another walk.
template <class Fn>
void red_each_eu_of_loop(Loop* l, Fn fn) {
  Loopuse* lu = l->llu_ptr;
  if (lu->downptr != EDGEUSE) return;
  Edgeuse* head = lu->dwn.lueu_ptr;
  for (Edgeuse* eu = head; eu != nullptr;) {
    fn(eu);
    eu = eu->fwd.lueu_cw;
    if (eu == head) break;
  }
}

// Calls fn on each vertex-use of l's first loop-use in red_g_vul order: the
// start of each edge-use, or the one vertex-use of a vertex loop. fn may
// answer true to stop the walk. The query cursors are left alone.
template <class Fn>
void red_each_vu_of_loop(Loop* l, Fn fn) {
  Loopuse* lu = l->llu_ptr;
  if (lu->downptr == VERTEXUSE) {
    if (lu->dwn.luvu_ptr != nullptr) fn(lu->dwn.luvu_ptr);
    return;
  }
  Edgeuse* head = lu->dwn.lueu_ptr;
  for (Edgeuse* eu = head; eu != nullptr;) {
    if (fn(eu->euvu_ptr)) return;
    eu = eu->fwd.lueu_cw;
    if (eu == head) break;
  }
}
