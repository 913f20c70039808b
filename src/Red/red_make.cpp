// Generic make and kill: the only places where descriptors are created and
// destroyed.
#include "Err/err.h"
#include "Gbl/gbl_state.h"
#include "Red/red.h"
#include "Red/red_index.h"
#include "Red/red_loopbox.h"
#include "Red/red_ring.h"

namespace {

// Creates and destroys the descriptors of the topology, from models down to vertex-uses. Making
// one clears its links and, for a model, face, loop, edge or vertex, pushes it on a ring, then
// tells the index. Killing one undoes the ring membership, tells the index and the kept loop
// boxes, and only then frees the memory. The two template helpers pick the ring from curr_model,
// the state that ties later makes and kills to a model. Both entry points first record through
// red_kalvcurr that the model has changed.
void tell_no_analysis() {
  int none = -1;
  red_kalvcurr(SET_ANALTYPE, reinterpret_cast<intptr_t>(&none), 0);
}

// Model-level entities go into the current model's ring of their kind; with
// no current model they stay a ring of one.
template <class T>
void join_model_ring(T* Model::*ring, T* x, T* T::*next, T* T::*last) {
  if (curr_model != nullptr) {
    red_ring_push(curr_model->*ring, x, next, last);
  } else {
    T* alone = nullptr;
    red_ring_push(alone, x, next, last);
  }
}

// The ring head is that of the model current at the time of the kill, not one remembered from the
// make, so curr_model should be the model x was pushed under. With no current model a throwaway
// null head stands in, matching the ring of one built by join_model_ring.
template <class T>
void leave_model_ring(T* Model::*ring, T* x, T* T::*next, T* T::*last) {
  T* other = nullptr;
  red_ring_unlink(curr_model != nullptr ? curr_model->*ring : other, x, next, last);
}

void report_kind(const char* mnemonic, int kind) {
  Param p;
  p.param_i = kind;
  err_assert_error(ERR_WARNING, mnemonic, &p, ERR_INT_PARAM);
}

}  // namespace

// Returns a descriptor with its links null, which the caller still has to connect to its owner, or
// null for an unknown kind. The change flags are set before the kind is looked at, so they are set
// even when null is returned.
void* red_make(Desc_type type) {
  tell_no_analysis();
  red_kalvcurr(CLR_AIT_VALID, 0, 0);
  red_kalvcurr(SET_CHANGES_MADE, 0, 0);

  Addr_union a;
  a.gen = nullptr;
  switch (type) {
    case MODEL:
      a.m = static_cast<Model*>(red_desc_alloc(MODEL));
      a.m->mr_ptr = nullptr;
      a.m->mf_ptr = nullptr;
      a.m->ml_ptr = nullptr;
      a.m->me_ptr = nullptr;
      a.m->mv_ptr = nullptr;
      a.m->a_ptr = nullptr;
      red_ring_push(red_model_head.model, a.m, &Model::m_next, &Model::m_last);
      // The new model becomes current at once, so faces, loops, edges and vertices made after it
      // land in its rings.
      curr_model = a.m;
      break;
    // Regions, shells and the four kinds of use join no model ring; they are reached through the
    // links of their owners.
    case REGION:
      a.r = static_cast<Region*>(red_desc_alloc(REGION));
      a.r->rm_ptr = nullptr;
      a.r->rs_ptr = nullptr;
      a.r->a_ptr = nullptr;
      break;
    case SHELL:
      a.s = static_cast<Shell*>(red_desc_alloc(SHELL));
      a.s->sr_ptr = nullptr;
      a.s->dwn.sfu_ptr = nullptr;
      a.s->dwn_seu_ptr = nullptr;
      a.s->a_ptr = nullptr;
      break;
    case FACE:
      a.f = static_cast<Face*>(red_desc_alloc(FACE));
      a.f->ffu_ptr = nullptr;
      a.f->a_ptr = nullptr;
      join_model_ring(&Model::mf_ptr, a.f, &Face::f_next, &Face::f_last);
      break;
    case LOOP:
      a.l = static_cast<Loop*>(red_desc_alloc(LOOP));
      a.l->llu_ptr = nullptr;
      a.l->a_ptr = nullptr;
      join_model_ring(&Model::ml_ptr, a.l, &Loop::l_next, &Loop::l_last);
      break;
    case EDGE:
      a.e = static_cast<Edge*>(red_desc_alloc(EDGE));
      a.e->eeu_ptr = nullptr;
      a.e->a_ptr = nullptr;
      join_model_ring(&Model::me_ptr, a.e, &Edge::e_next, &Edge::e_last);
      break;
    case VERTEX:
      a.v = static_cast<Vertex*>(red_desc_alloc(VERTEX));
      a.v->vvu_ptr = nullptr;
      a.v->a_ptr = nullptr;
      join_model_ring(&Model::mv_ptr, a.v, &Vertex::v_next, &Vertex::v_last);
      break;
    case FACEUSE:
      a.fu = static_cast<Faceuse*>(red_desc_alloc(FACEUSE));
      a.fu->fus_ptr = nullptr;
      a.fu->fuf_ptr = nullptr;
      a.fu->fufu_mate_ptr = nullptr;
      a.fu->fulu_ptr = nullptr;
      a.fu->a_ptr = nullptr;
      break;
    case LOOPUSE:
      a.lu = static_cast<Loopuse*>(red_desc_alloc(LOOPUSE));
      a.lu->lufu_ptr = nullptr;
      a.lu->lul_ptr = nullptr;
      a.lu->lulu_mate_ptr = nullptr;
      a.lu->dwn.lueu_ptr = nullptr;
      a.lu->a_ptr = nullptr;
      break;
    case EDGEUSE:
      a.eu = static_cast<Edgeuse*>(red_desc_alloc(EDGEUSE));
      a.eu->eue_ptr = nullptr;
      a.eu->eueu_mate_ptr = nullptr;
      a.eu->euvu_ptr = nullptr;
      // Only the pointer is cleared here. The upptr tag, which the loop segments test before using
      // up.eulu_ptr, has to be set by whoever links the edge-use.
      a.eu->up.eus_ptr = nullptr;
      a.eu->fwd.lueu_cw = nullptr;
      a.eu->bck.lueu_ccw = nullptr;
      a.eu->a_ptr = nullptr;
      break;
    case VERTEXUSE:
      a.vu = static_cast<Vertexuse*>(red_desc_alloc(VERTEXUSE));
      a.vu->vu_next = nullptr;
      a.vu->vuv_ptr = nullptr;
      a.vu->up.vus_ptr = nullptr;
      a.vu->a_ptr = nullptr;
      break;
    default:
      report_kind("WRNG_MK_DESC", type);
      return nullptr;
  }
  // Told last, so that the index sees the descriptor with its links cleared and, where it has one,
  // its ring joined.
  red_index_made(type, a.gen);
  return a.gen;
}

// Nothing here follows the links of the dying descriptor to clear pointers at it in its
// neighbours; the caller has to detach it.
void red_kill(Desc_type type, void* addr) {
  tell_no_analysis();
  red_kalvcurr(SET_CHANGES_MADE, 0, 0);

  Addr_union a;
  a.gen = addr;
  switch (type) {
    case MODEL:
      red_ring_unlink(red_model_head.model, a.m, &Model::m_next, &Model::m_last);
      break;
    case FACE:
      leave_model_ring(&Model::mf_ptr, a.f, &Face::f_next, &Face::f_last);
      break;
    case LOOP:
      leave_model_ring(&Model::ml_ptr, a.l, &Loop::l_next, &Loop::l_last);
      break;
    case EDGE:
      leave_model_ring(&Model::me_ptr, a.e, &Edge::e_next, &Edge::e_last);
      break;
    case VERTEX:
      leave_model_ring(&Model::mv_ptr, a.v, &Vertex::v_next, &Vertex::v_last);
      break;
    // These kinds have no ring to leave, but must break rather than fall into the default, which
    // returns without freeing.
    case REGION:
    case SHELL:
    case FACEUSE:
    case LOOPUSE:
    case EDGEUSE:
    case VERTEXUSE:
      break;
    default:
      report_kind("WRNG_KL_DESC", type);
      return;
  }
  red_index_killed(type, addr);
  // Must come before the free: for an edge-use it reads up.eulu_ptr to find the loop-use whose box
  // goes stale. Kept boxes and segments are also found by address, so an entry left behind could
  // match a later descriptor placed at the same one.
  red_lbox_killed(type, addr);
  red_desc_free(type, addr);
}
