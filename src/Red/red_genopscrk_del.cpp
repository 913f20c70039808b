// The crack variants of the generic delete operators: a crack edge or
// vertex is deleted together with its crack mate, and a crack face is
// cleaned of dangling vertices on both sheets. Front vertices and tips
// belong to both sheets and are deleted once.
#include "Red/red_box.h"
#include "Red/red_genopscrk_local.h"
#include "Red/red_gensplit.h"

using namespace red_gcrk;

namespace {

// The vertex on the other sheet: itself at a front or a tip.
Vertex* sheet_mate(Vertex* v) {
  const int dc = vcat(v);
  if (dc == kVFrntBdry || dc == kVMixedBdry) return v;
  return red_crk::mate(VERTEX, v);
}

bool in_vertex_loop(Vertex* v) {
  return v != nullptr && v->vvu_ptr != nullptr && v->vvu_ptr->upptr == LOOPUSE;
}

}  // namespace

int red_dcrk_genev(Edge* e, Face* f_surv, int* f_deleted) {
  *f_deleted = 0;
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  Edge* em = red_crk::mate(EDGE, e);
  Face* fm = f_surv != nullptr ? red_crk::mate(FACE, f_surv) : nullptr;
  if (em == nullptr) return 0;
  Vertex* am = sheet_mate(a);
  Vertex* bm = sheet_mate(b);
  Loop* nl = nullptr;
  Shell* ns = nullptr;
  if (red_k_e(e, nullptr, f_surv, &nl, &ns) != 1) return 0;
  nl = nullptr;
  if (red_k_e(em, nullptr, fm, &nl, &ns) != 1) return 0;
  *f_deleted = nl == nullptr ? 1 : 0;
  Vertex* ends[2][2] = {{a, am}, {b, bm}};
  const int n_ends = a == b ? 1 : 2;
  for (int i = 0; i < n_ends; ++i) {
    Vertex* v = ends[i][0];
    Vertex* vm = ends[i][1];
    if (!in_vertex_loop(v)) continue;
    Face* fs = nullptr;
    if (red_k_v(v, &fs) != 1) return 0;
    if (vm != nullptr && vm != v && in_vertex_loop(vm) && red_k_v(vm, &fs) != 1) return 0;
  }
  return 1;
}

int red_dcrk_genv(Vertex* v, Face** surv_face) {
  *surv_face = nullptr;
  Vertex* vm = red_crk::mate(VERTEX, v);
  if (vm == nullptr) return 0;
  Face* surv = nullptr;
  Face* surv_m = nullptr;
  if (red_k_v(v, &surv) != 1) return 0;
  if (red_k_v(vm, &surv_m) != 1) return 0;
  *surv_face = surv;
  if (surv == nullptr || surv_m == nullptr) return surv == surv_m ? 1 : 0;
  red_crk::msg(FACE, surv, SET_CRK_MATE, reinterpret_cast<intptr_t>(surv_m));
  red_crk::msg(FACE, surv_m, SET_CRK_MATE, reinterpret_cast<intptr_t>(surv));
  return red_homogcrkface(surv);
}

int red_homogcrkface(Face* f) {
  for (;;) {
    Vertex* v = nullptr;
    if (red_i_homogface(f, &v) || v == nullptr) {
      red_store_face_box(f);
      return 1;
    }
    Vertex* vm = red_crk::mate(VERTEX, v);
    if (vm == nullptr) return 0;
    Face* fs = nullptr;
    if (red_k_v(v, &fs) != 1) return 0;
    if (red_k_v(vm, &fs) != 1) return 0;
  }
}
