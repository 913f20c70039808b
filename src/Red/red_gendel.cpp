// The generic delete operators: a face, an edge, a vertex, a wire edge,
// the dangling vertices and edges of a face, and the tearing of a vertex
// apart inside a fan of faces.
#include <algorithm>
#include <vector>

#include "Err/err.h"
#include "Red/red_box.h"
#include "Red/red_chk.h"
#include "Red/red_editops.h"
#include "Red/red_gensplit.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_msg.h"

namespace {

void refuse(const char* mnemonic) {
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

bool in_shell(Vertex* v) { return v->vvu_ptr != nullptr && v->vvu_ptr->upptr == SHELL; }

// No use of v hangs under an edge-use or directly in a shell: v is left
// only as vertex loops.
bool only_vertex_loops(Vertex* v) {
  Vertexuse* h = v->vvu_ptr;
  if (h == nullptr) return false;
  Vertexuse* x = h;
  do {
    if (x->upptr == EDGEUSE || x->upptr == SHELL) return false;
    x = x->vu_next;
  } while (x != h);
  return true;
}

bool main_side(Desc_type kind, Attr_ptr a) {
  switch (kind) {
    case EDGE: return red_sas_edge(TST_MAIN_CRKSIDE, a, 0, 0) == 1;
    case VERTEX: return red_sas_vertex(TST_MAIN_CRKSIDE, a, nullptr) == 1;
    case FACE: return red_sas_face(TST_MAIN_CRKSIDE, a, nullptr) == 1;
    default: return false;
  }
}

}  // namespace

int red_chk_dgenf(Face* f) {
  int n_loops = 0;
  red_g_nlf(f, &n_loops);
  if (n_loops > 1) {
    refuse("MORE_DGF_ONE_LOOP");
    return 0;
  }
  Vertex* dangle = nullptr;
  if (!red_i_homogface(f, &dangle)) {
    refuse("FOUND_DGF_DANGEDGE");
    return 0;
  }
  return 1;
}

int red_d_genf(Face* f, int flag) {
  if (!red_chk_dgenf(f)) return 0;
  // The loop's edges in loop order, each once.
  std::vector<Edge*> edges;
  Edgeuse* first = f->ffu_ptr->fulu_ptr->dwn.lueu_ptr;
  Edgeuse* eu = first;
  do {
    if (std::find(edges.begin(), edges.end(), eu->eue_ptr) == edges.end())
      edges.push_back(eu->eue_ptr);
    eu = eu->fwd.lueu_cw;
  } while (eu != first);
  const int killed = red_k_f(f, f->ffu_ptr->orientation);
  if (killed != 1) return killed;
  if (flag != 0) return 1;
  for (Edge* e : edges) {
    if (e->eeu_ptr->upptr != SHELL) continue;
    Vertex *a, *b;
    red_g_ve(e, &a, &b);
    Loop* nl = nullptr;
    Shell* ns = nullptr;
    int r = red_k_e(e, nullptr, nullptr, &nl, &ns);
    if (r != 1) return r;
    Face* fs = nullptr;
    if (in_shell(a) && (r = red_k_v(a, &fs)) != 1) return r;
    if (b != a && in_shell(b) && (r = red_k_v(b, &fs)) != 1) return r;
  }
  return 1;
}

int red_d_genev(Edge* e, Face* f_surv, int* f_deleted) {
  if (main_side(EDGE, e->a_ptr)) return red_dcrk_genev(e, f_surv, f_deleted);
  *f_deleted = 0;
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  Loop* nl = nullptr;
  Shell* ns = nullptr;
  if (red_k_e(e, nullptr, f_surv, &nl, &ns) != 1) return 0;
  *f_deleted = nl == nullptr ? 1 : 0;
  Face* fs = nullptr;
  if (only_vertex_loops(a) && red_k_v(a, &fs) != 1) return 0;
  if (b != a && only_vertex_loops(b) && red_k_v(b, &fs) != 1) return 0;
  return 1;
}

int red_d_genv(Vertex* v, Face** surv_face) {
  if (main_side(VERTEX, v->a_ptr)) return red_dcrk_genv(v, surv_face);
  if (red_k_v(v, surv_face) != 1) return 0;
  // A vertex whose face went with it leaves nothing to clean.
  if (*surv_face == nullptr) return 1;
  return red_homogface(*surv_face);
}

int red_del_v(Vertex* v) {
  Face* fs = nullptr;
  return red_k_v(v, &fs);
}

int red_del_nm_e(Edge* e) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  bool b_on_face = false;
  Vertexuse* h = b->vvu_ptr;
  Vertexuse* x = h;
  do {
    if (x->upptr == EDGEUSE && x->up.vueu_ptr->upptr == LOOPUSE) b_on_face = true;
    x = x->vu_next;
  } while (x != h);
  Loop* nl = nullptr;
  Shell* ns = nullptr;
  red_k_e(e, b_on_face ? b : a, nullptr, &nl, &ns);
  return 1;
}

int red_homogface(Face* f) {
  if (main_side(FACE, f->a_ptr)) return red_homogcrkface(f);
  Vertex* v = nullptr;
  while (!red_i_homogface(f, &v) && v != nullptr) {
    Face* fs = nullptr;
    if (red_k_v(v, &fs) != 1) return 0;
  }
  float box[4] = {0, 0, 0, 0};
  red_chk_parbndbox(f, box);
  red_sas_face(SET_FACE_BOX, f->a_ptr, box);
  return 1;
}

int red_tv_manifsector(Edge* e1, Edge* e2, Face* f1, Orient surf_side, Face* f_surv,
                       Vertex** newv) {
  (void)f1;
  *newv = nullptr;
  Vertex* cv = nullptr;
  int n = 0;
  Edgeuse* base = nullptr;
  if (!red_i_manifsector(e1, e2, f1, surf_side, &cv, &n, &base) || n < 1) return 0;
  // The fan: edges E[0] = e1 .. E[n] = e2 around the common vertex, face
  // F[i] between E[i] and E[i + 1].
  std::vector<Edge*> E(static_cast<size_t>(n) + 1);
  std::vector<Face*> F(static_cast<size_t>(n));
  Edgeuse* x = base;
  E[0] = e1;
  for (int i = 0; i < n; ++i) {
    F[static_cast<size_t>(i)] = x->up.eulu_ptr->lufu_ptr->fuf_ptr;
    Edgeuse* prev = x->bck.lueu_ccw;
    E[static_cast<size_t>(i) + 1] = prev->eue_ptr;
    x = prev->eueu_radial_ptr;
  }
  if (E[static_cast<size_t>(n)] != e2) return 0;
  // Short edges S[i] from the common vertex to new vertices N[i], which
  // keep the common vertex's parameters in every face.
  std::vector<Edge*> S(E.size());
  std::vector<Vertex*> N(E.size());
  const PtCoord origin{0.0f, 0.0f, 0.0f};
  for (size_t i = 0; i < E.size(); ++i)
    if (red_genesplitNoCrk(E[i], cv, origin, 0.0, &S[i], &N[i]) != 1) return 0;
  // Cut the corner of each face between N[i] and N[i + 1].
  std::vector<Edge*> J(F.size());
  for (size_t i = 0; i < F.size(); ++i) {
    Face* nf = nullptr;
    Loop* nl = nullptr;
    if (red_mm_e(N[i], S[i], CCW, N[i + 1], S[i + 1], CW, F[i], surf_side, &J[i], &nf, &nl) != 1)
      return 0;
    Map_pnt unused{};
    red_set_eparcoords(J[i], 1, &unused, 1, &unused);
  }
  for (Edge* s : S) {
    Loop* nl = nullptr;
    Shell* ns = nullptr;
    if (red_k_e(s, cv, f_surv, &nl, &ns) != 1) return 0;
  }
  for (Edge* j : J) {
    Vertex* survivor = nullptr;
    if (red_esqueeze(j, N[0], &survivor) != 1 || survivor != N[0]) return 0;
  }
  *newv = N[0];
  return 1;
}
