// Checks of a level model: dangling faces and edges, wire edges, lone
// vertices and vertex loops, closed models and regions, the count of solid
// regions, crack voids and templates, deleted descriptors, the element code
// of a mesh face and the orientation repair after a face split the free
// region. Also the defaults of the hooks of Red/red_chk.h and the member
// lists of branch rings.
#include <algorithm>

#include "Err/err.h"
#include "Gbl/gbl_state.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"
#include "Uik/uikglobal.h"

// Tests level models by walking rings of entities, with the defect searches ending at the first
// offender. The checks that select a level leave it current on return, while the region count and
// the orientation repair walk whichever model is current already. Region walks treat the first
// region as the free one. The function pointers start as stubs that answer 0 or null, so until
// they are replaced, both branch rings come out empty.
Red_crack_side_fn red_vertex_crack_side = [](void*) { return 0; };
Red_crack_side_fn red_face_is_crack = [](void*) { return 0; };
Red_vertex_link_fn red_vertex_crack_mate = [](Vertex*) -> Vertex* { return nullptr; };
Red_vertex_link_fn red_vertex_branch_first = [](Vertex*) -> Vertex* { return nullptr; };
Red_vertex_link_fn red_vertex_branch_next = [](Vertex*) -> Vertex* { return nullptr; };
int (*red_edge_frac_code)(Edge*) = [](Edge*) { return 0; };
int (*red_edge_symm_side)(Edge*) = [](Edge*) { return 0; };
Red_edge_link_fn red_edge_crack_mate = [](Edge*) -> Edge* { return nullptr; };
Red_edge_link_fn red_edge_branch_first = [](Edge*) -> Edge* { return nullptr; };
int (*red_vertex_level)(Vertex*) = [](Vertex*) { return 0; };
// With this default, the orientation repair turns the face itself but reaches none of its
// children.
void* (*red_level_child)(Desc_type, void*) = [](Desc_type, void*) -> void* { return nullptr; };
int (*red_node_normal)(Vertex*, Face*, float*) = [](Vertex*, Face*, float*) { return 0; };
int (*red_region_tmpl)(Region*) = [](Region*) { return 0; };

namespace {

// Only reports; the callers return 0 themselves afterwards.
void raise(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

// Walks every entity of a kind of the current model with the walker and
// answers 1 at the first one the test holds for (the walk stops there).
template <class T, class Test>
int any_of(Desc_type kind, Test test) {
  void* first = red_g_b(FIRST, kind);
  for (void* x = first; x != nullptr;) {
    if (test(static_cast<T*>(x))) return 1;
    x = red_g_b(NEXT, kind);
    // The walk may end in null or come round to the first entity, so both are tested; without this
    // line a circular list would never end.
    if (x == first) break;
  }
  return 0;
}

// A face with one and the same region on both sides separates nothing.
bool dangling_face(Face* f) {
  Region *r1, *r2;
  red_g_rf(f, &r1, &r2);
  return r1 == r2;
}
// The edge's use hangs directly from a shell, so no face loop runs through it.
bool wire_edge(Edge* e) { return e->eeu_ptr->upptr == SHELL; }
bool lone_vertex(Vertex* v) { return v->vvu_ptr->upptr == SHELL; }
// Both sides of the edge lead to the same face, so the edge does not separate two faces.
bool dangling_edge(Edge* e) {
  Face *f0, *f1;
  return red_i_manife(e, &f0, &f1) == 1 && f0 == f1;
}
bool vertex_loop(Vertex* v) { return v->vvu_ptr->upptr == LOOPUSE; }

// Sets a face's first face-use to OUTSIDE and its mate to INSIDE.
void set_outside(Face* f) {
  // Null is accepted because the caller passes on whatever the child lookup returned, including
  // null at the end of the chain.
  if (f == nullptr || f->ffu_ptr == nullptr) return;
  f->ffu_ptr->orientation = OUTSIDE;
  f->ffu_ptr->fufu_mate_ptr->orientation = INSIDE;
}

}  // namespace

// An empty database or a model without faces counts as homogeneous and gives 1.
int red_chk_homogregions(M_sub_type m_type) {
  if (red_i_emptydb()) return 1;
  red_setmodel(m_type);
  if (curr_model->mf_ptr == nullptr) return 1;
  if (any_of<Face>(FACE, dangling_face)) return 0;
  if (any_of<Edge>(EDGE, wire_edge)) return 0;
  if (any_of<Vertex>(VERTEX, lone_vertex)) return 0;
  return 1;
}

int red_chk_homogfaces(M_sub_type m_type) {
  if (red_i_emptydb()) return 1;
  red_setmodel(m_type);
  if (curr_model->me_ptr == nullptr) return 1;
  if (any_of<Edge>(EDGE, dangling_edge)) return 0;
  // Vertex loops are not looked for at the SRG level; there the dangling edge test alone decides.
  if (m_type == SRG_MODEL) return 1;
  if (any_of<Vertex>(VERTEX, vertex_loop)) return 0;
  return 1;
}

// Answers 1 when none of the five irregularities is found. Unlike the two checks above, an empty
// database or a model without faces gives 0.
int red_chk_nonmanifold(M_sub_type m_type) {
  if (red_i_emptydb()) return 0;
  red_setmodel(m_type);
  if (curr_model->mf_ptr == nullptr) return 0;
  if (any_of<Face>(FACE, dangling_face) || any_of<Edge>(EDGE, wire_edge) ||
      any_of<Vertex>(VERTEX, lone_vertex) || any_of<Edge>(EDGE, dangling_edge) ||
      any_of<Vertex>(VERTEX, vertex_loop))
    return 0;
  return 1;
}

int red_chk_closeregion() {
  red_setmodel(GEO_MODEL);
  if (red_i_emptydb() || curr_model->mr_ptr == nullptr || curr_model->mf_ptr == nullptr) {
    raise("EMPTY_MODEL");
    return 0;
  }
  return any_of<Face>(FACE, dangling_face) ? 0 : 1;
}

int red_chk_closemodel() {
  red_setmodel(GEO_MODEL);
  if (red_i_emptydb() || curr_model->mr_ptr == nullptr) {
    raise("EMPTY_MODEL");
    return 0;
  }
  void* free_region = red_g_b(FIRST, REGION);
  // With the free region alone, the next region is the free region again, so nothing is enclosed
  // and the model is not closed.
  if (red_g_b(NEXT, REGION) == free_region) return 0;
  return red_chk_homogregions(GEO_MODEL);
}

// *only_reg is overwritten at each counted region, so it identifies the region only when the count
// is 1, and it is left untouched when the count is 0. For example, the free region, two solids and
// one crack void give 2, with the later solid in *only_reg.
int red_chk_num_regions(int* n_reg, Region** only_reg) {
  *n_reg = 0;
  void* free_region = red_g_b(FIRST, REGION);
  for (void* x = free_region; x != nullptr;) {
    auto* r = static_cast<Region*>(x);
    if (x != free_region && red_chk_reg_is_crk(r) == 0) {
      *only_reg = r;
      ++*n_reg;
    }
    x = red_g_b(NEXT, REGION);
    if (x == free_region) break;
  }
  return 1;
}

// Looks at just the first face-use of each shell. One lying on either crack side with orientation
// OUTSIDE is enough to make the whole region a crack void.
int red_chk_reg_is_crk(Region* r) {
  Shell* s = nullptr;
  red_g_sr(r, FIRST, &s);
  Shell* first = s;
  while (s != nullptr) {
    if (s->downptr == FACEUSE && s->dwn.sfu_ptr != nullptr) {
      Faceuse* fu = s->dwn.sfu_ptr;
      int side = red_face_crack_side(fu->fuf_ptr);
      if ((side == RED_SMAIN || side == RED_SOTHER) && fu->orientation == OUTSIDE) return 1;
    }
    red_g_sr(r, NEXT, &s);
    if (s == first) break;
  }
  return 0;
}

int red_chk_reg_is_crkfrt(Region* r) { return red_region_tmpl(r); }

// A negative count in the descriptor is the mark of deletion.
int red_chk_deldesc(Gendesc* desc) { return desc->cnt < 0 ? 1 : 0; }

// Every early return leaves RED_NO_ELEMENT in place: several loops, a loop that is a single
// vertex, or too many edges. Five edges are accepted only when the shell topology test answers 1.
void red_chk_bemface(Face* f, Mesh_f_type* elem_type) {
  *elem_type = RED_NO_ELEMENT;
  int limit = red_kalvcurr(TST_SHELL_TOPOLOGY, 0, 0) == 1 ? 5 : 4;
  int n_loops = 0;
  red_g_nlf(f, &n_loops);
  if (n_loops != 1) return;
  Loop* l = nullptr;
  red_g_lf(f, FIRST, &l);
  if (l == nullptr || l->llu_ptr->downptr != EDGEUSE) return;
  Edgeuse* eu = nullptr;
  red_g_eul(l, FIRST, &eu);
  Edgeuse* first = eu;
  int count = 0;
  while (eu != nullptr) {
    // Stops as soon as the limit is passed instead of counting the whole loop. With a limit of 4,
    // a five-edged face returns at its fifth edge-use, before the switch is reached.
    if (++count > limit) return;
    red_g_eul(l, NEXT, &eu);
    if (eu == first) break;
  }
  switch (count) {
    case 3: *elem_type = RED_T3; break;
    case 4: *elem_type = RED_Q4; break;
    case 5: *elem_type = RED_QT5; break;
    default: break;
  }
}

void red_chk_faceorient(Region* reg1, Region* reg2, Face* face) {
  (void)face;  // the repaired faces themselves carry their children
  auto* free_region = static_cast<Region*>(red_g_b(FIRST, REGION));
  // Nothing is repaired unless one of the two regions is the free region.
  if (free_region == nullptr || (reg1 != free_region && reg2 != free_region)) return;
  uikglobal.gbl_message(UIK_MSG_CAUTION, "A new region was created from the FREE region with.\n");
  uikglobal.gbl_message(UIK_MSG_CAUTION, "the addition of this face.  Please check that the surface\n");
  uikglobal.gbl_message(UIK_MSG_CAUTION, "normals of any added faces point outwards from the model.\n");
  // Only the first shell of the free region is walked.
  Shell* s = free_region->rs_ptr;
  if (s == nullptr) return;
  Faceuse* fu = nullptr;
  red_g_fus(s, FIRST, &fu);
  Faceuse* first = fu;
  while (fu != nullptr) {
    // Face-uses already marked OUTSIDE or INSIDE keep their orientation; only those still SAME are
    // turned, together with their mates.
    if (fu->orientation == SAME) {
      fu->orientation = OUTSIDE;
      fu->fufu_mate_ptr->orientation = INSIDE;
      // The same face at the four lower levels.
      void* child = fu->fuf_ptr;
      // Each pass steps one level down from the previous child, and a missing child ends the
      // descent early.
      for (int level = 0; level < 4 && child != nullptr; ++level) {
        child = red_level_child(FACE, child);
        set_outside(static_cast<Face*>(child));
      }
    }
    red_g_fus(s, NEXT, &fu);
    if (fu == first) break;
  }
}

namespace {

// Stops at null or at any member already collected, not just the first, so a chain that closes on
// a later member still ends. For example, A, B, C and then B again gives A, B, C. The search is
// linear for each member, which suits short rings.
template <class T>
std::vector<T*> ring_from(T* first, T* (*next)(T*)) {
  std::vector<T*> out;
  for (T* x = first; x != nullptr && std::find(out.begin(), out.end(), x) == out.end();
       x = next(x))
    out.push_back(x);
  return out;
}

// The next member comes from the edge's attribute block, not from a replaceable hook as it does
// for vertices.
Edge* next_branch_edge(Edge* e) {
  return reinterpret_cast<Edge*>(red_sas_edge(GET_BRANCH_MATE_PTR, e->a_ptr, 0, 0));
}

}  // namespace

// Starts at the first member the hook gives, not at e, and is empty when the hook gives null.
std::vector<Edge*> red_edge_branch_ring(Edge* e) {
  return ring_from<Edge>(red_edge_branch_first(e), next_branch_edge);
}

std::vector<Vertex*> red_vertex_branch_ring(Vertex* v) {
  return ring_from<Vertex>(red_vertex_branch_first(v), red_vertex_branch_next);
}
