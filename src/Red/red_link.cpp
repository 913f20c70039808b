// Attribute bookkeeping and small ring helpers shared by the primitives.
#include "Red/red_link.h"

#include "Red/red_loopbox.h"
#include "Red/red_ops.h"

namespace {

// Reads the block pointer through the union member that matches kind, so kind must be the true
// type of d. A kind outside the list gives null.
Attr_ptr attr_of(Desc_type kind, void* d) {
  Addr_union a;
  a.gen = d;
  switch (kind) {
    case MODEL: return a.m->a_ptr;
    case REGION: return a.r->a_ptr;
    case SHELL: return a.s->a_ptr;
    case FACE: return a.f->a_ptr;
    case LOOP: return a.l->a_ptr;
    case EDGE: return a.e->a_ptr;
    case VERTEX: return a.v->a_ptr;
    case FACEUSE: return a.fu->a_ptr;
    case LOOPUSE: return a.lu->a_ptr;
    case EDGEUSE: return a.eu->a_ptr;
    case VERTEXUSE: return a.vu->a_ptr;
  }
  return nullptr;
}

}  // namespace

void red_kill_batch(std::initializer_list<Red_kill_item> items) {
  // A dying vertex-use's parameters leave whatever loop it was in.
  for (const Red_kill_item& it : items)
    if (it.kind == VERTEXUSE) red_lbox_block_changing(static_cast<Vertexuse*>(it.d));
  // The block pointer is read out of the descriptor itself, so this pass has to finish before
  // red_kill runs on any item.
  for (const Red_kill_item& it : items) att_delete(it.kind, attr_of(it.kind, it.d));
  for (const Red_kill_item& it : items) red_kill(it.kind, it.d);
}

// SAME pairs with OPPOSITE and INSIDE with OUTSIDE, so applying it twice gives the start value
// back; anything else becomes UNSPECIFIED.
Orient red_pair_orient(Orient o) {
  switch (o) {
    case SAME: return OPPOSITE;
    case OPPOSITE: return SAME;
    case INSIDE: return OUTSIDE;
    case OUTSIDE: return INSIDE;
    default: return UNSPECIFIED;
  }
}

// vu must still name its vertex, because the ring's head is reached through it.
void red_vu_unlink(Vertexuse* vu) {
  red_ring_unlink(vu->vuv_ptr->vvu_ptr, vu, &Vertexuse::vu_next, &Vertexuse::vu_last);
}

std::vector<Loop*> red_face_loops(Face* f) {
  std::vector<Loop*> loops;
  Loop* first = nullptr;
  red_g_lf(f, FIRST, &first);
  for (Loop* l = first; l != nullptr;) {
    loops.push_back(l);
    red_g_lf(f, NEXT, &l);
    // Ends the walk whether NEXT wraps round to the first loop or yields null, so a face with one
    // loop lists it once.
    if (l == first) break;
  }
  return loops;
}
