// Edge subdivision: the spacing law, subdividing a subregion edge on the
// SDV and MSH levels, removing a subdivision, and the model-wide
// subdivision and reset.
#include "Red/red_subdiv.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Err/err.h"
#include "Red/red_chk.h"
#include "Red/red_delmanif.h"
#include "Red/red_gensplit.h"
#include "Red/red_ops.h"
#include "Red/red_upkeep.h"
#include "Utl/utl_mem.h"

namespace {

int no_subdvd(Edge*, int, int, double, GeoPoint*) { return 0; }

}  // namespace

int (*red_edge_subdvd)(Edge*, int, int, double, GeoPoint*) = no_subdvd;

// ---------------------------------------------------------------------------
// The spacing law

int red_sdv_ratio_usable(double ratio) { return std::isfinite(ratio) && ratio > 0.0 ? 1 : 0; }

// Segment k of n has length a + 2bk and starts at ka + bk(k-1), with
// a = 2r / ((r+1) n) and b = a (1-r) / (2r (n-1)); each split is made on the
// part still whole, so split i falls at s(i-1) / (1 - x(i-1)) of that part.
// Every term is rounded to float as it is formed.
void red_chk_sdvratios(int n_seg, int tquad, double ratio, float* ratio_uv) {
  (void)tquad;
  if (n_seg < 2) return;
  const float r = static_cast<float>(ratio);
  const float n = static_cast<float>(n_seg);
  const float a = (2.0f * r) / ((r + 1.0f) * n);
  const float b = a * (1.0f - r) / (2.0f * r * (n - 1.0f));
  for (int i = 1; i < n_seg; ++i) {
    const float k = static_cast<float>(i - 1);
    const float s = a + 2.0f * b * k;
    const float x = k * a + b * k * (k - 1.0f);
    ratio_uv[i - 1] = s / (1.0f - x);
  }
}

int red_sdv_parfractions(int n_seg, const float* par, float u0, float u1, float* fractions) {
  float prev = u0;
  for (int i = 0; i + 1 < n_seg; ++i) {
    if (!std::isfinite(par[i]) || !(par[i] > prev) || !(par[i] < u1)) return 0;
    prev = par[i];
  }
  prev = u0;
  for (int i = 0; i + 1 < n_seg; ++i) {
    fractions[i] = (par[i] - prev) / (u1 - prev);
    prev = par[i];
  }
  return 1;
}

namespace {

void refuse(const char* mnemonic) {
  err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM);
}

intptr_t word(const void* p) { return reinterpret_cast<intptr_t>(p); }

// A temporary list on the program heap, released when it goes out of scope.
template <class T>
struct Heap_list {
  T* p = nullptr;
  explicit Heap_list(int n) {
    if (n > 0) p = static_cast<T*>(utl_calloc(static_cast<unsigned>(n), sizeof(T)));
  }
  ~Heap_list() {
    if (p != nullptr) utl_free(p);
  }
  Heap_list(const Heap_list&) = delete;
  Heap_list& operator=(const Heap_list&) = delete;
};

intptr_t level_msg(Desc_type kind, int level, int message, Attr_ptr a, intptr_t a2 = 0,
                   intptr_t a3 = 0, intptr_t a4 = 0) {
  return a != nullptr ? red_sas_msg(kind, level, message, a, a2, a3, a4) : 0;
}

// Down links: the child one level below of an SRG or SDV entity.
Edge* child(Edge* e, int level) {
  if (e == nullptr) return nullptr;
  return reinterpret_cast<Edge*>(
      level_msg(EDGE, level, level == SRG_MODEL ? GET_S_V_PTR : GET_V_M_PTR, e->a_ptr));
}
Vertex* child(Vertex* v, int level) {
  if (v == nullptr) return nullptr;
  return reinterpret_cast<Vertex*>(
      level_msg(VERTEX, level, level == SRG_MODEL ? GET_S_V_PTR : GET_V_M_PTR, v->a_ptr));
}
Face* child(Face* f, int level) {
  if (f == nullptr) return nullptr;
  return reinterpret_cast<Face*>(
      level_msg(FACE, level, level == SRG_MODEL ? GET_S_V_PTR : GET_V_M_PTR, f->a_ptr));
}

bool is_wire(Edge* e) { return e->eeu_ptr->upptr == SHELL; }

Vertex* start_of(Edge* e) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  return a;
}

Vertex* other_end(Edge* e, Vertex* v) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  return a == v ? b : a;
}

std::vector<Edge*> edge_ring(Edge* e) { return red_edge_branch_ring(e); }
std::vector<Vertex*> vertex_ring(Vertex* v) { return red_vertex_branch_ring(v); }

// The edge whose children carry the subdivision: the main-side mate of an
// edge on the other side of a crack, else the first member of its branch
// ring (the ring is returned), else the edge itself.
Edge* carrier(Edge* e, std::vector<Edge*>* ring) {
  if (red_edge_crack_side(e) == RED_SOTHER) {
    Edge* mate = red_edge_crack_mate(e);
    return mate != nullptr ? mate : e;
  }
  *ring = edge_ring(e);
  return ring->empty() ? e : ring->front();
}

// Stores the subdivision data on e and on the other members of its ring.
void record(Edge* e, int minsubdv, int n_seg, float ratio) {
  level_msg(EDGE, SRG_MODEL, SET_SUBDV_SE, e->a_ptr, minsubdv, n_seg, word(&ratio));
  for (Edge* x : edge_ring(e))
    if (x != e) level_msg(EDGE, SRG_MODEL, SET_SUBDV_SE, x->a_ptr, minsubdv, n_seg, word(&ratio));
}

// The edges of the current model, in the order of its edge ring.
std::vector<Edge*> model_edges() {
  std::vector<Edge*> out;
  Model* m = nullptr;
  red_getcurrmodel(&m);
  if (m == nullptr || m->me_ptr == nullptr) return out;
  Edge* e = m->me_ptr;
  do {
    out.push_back(e);
    e = e->e_next;
  } while (e != nullptr && e != m->me_ptr);
  return out;
}

// The distinct faces around an edge.
std::vector<Face*> faces_on(Edge* e) {
  int n = 0;
  red_g_nfe_unique(e, &n);
  std::vector<Face*> f(static_cast<size_t>(n));
  if (n > 0) red_g_f_on_e(e, f.data(), n);
  return f;
}

// Deletes the meshes of the SDV faces below the SRG faces around e (those
// on the other crack side skipped when skip_other). false when a face with
// a level block has no SDV face.
bool clear_meshes_around(Edge* e, bool skip_other) {
  if (is_wire(e)) return true;
  for (Face* f : faces_on(e)) {
    if (skip_other && red_face_crack_side(f) == RED_SOTHER) continue;
    if (red_sas_face(GET_HCHYDATADESC, f->a_ptr, nullptr) == 0) continue;
    Face* f_sdv = child(f, SRG_MODEL);
    if (f_sdv == nullptr) return false;
    red_d_mesharea(f_sdv);
    red_setmodel(SRG_MODEL);
  }
  return true;
}

// Gives a new edge and vertex of a level their blocks, and every other
// member of their branch rings too.
void give_blocks(Edge* e, Vertex* v, int edge_block, int vertex_block, std::vector<Edge*>* e_ring,
                 std::vector<Vertex*>* v_ring) {
  *e_ring = edge_ring(e);
  red_sas_edge(edge_block, e->a_ptr, 0, 0);
  for (Edge* x : *e_ring)
    if (x != e) red_sas_edge(edge_block, x->a_ptr, 0, 0);
  *v_ring = vertex_ring(v);
  red_sas_vertex(vertex_block, v->a_ptr, nullptr);
  for (Vertex* x : *v_ring)
    if (x != v) red_sas_vertex(vertex_block, x->a_ptr, nullptr);
}

// Links a new SDV edge and vertex under the SRG edge e_srg and to their
// MSH twins.
void link_pieces(Edge* e_srg, Edge* e_sdv, Edge* e_msh, Vertex* v_sdv, Vertex* v_msh) {
  if (e_srg == nullptr || e_sdv == nullptr || e_msh == nullptr || v_sdv == nullptr ||
      v_msh == nullptr)
    return;
  level_msg(EDGE, SDV_MODEL, SET_V_S_PTR, e_sdv->a_ptr, word(e_srg));
  level_msg(EDGE, SDV_MODEL, SET_V_M_PTR, e_sdv->a_ptr, word(e_msh));
  level_msg(EDGE, MSH_MODEL, SET_M_UPPTR, e_msh->a_ptr, EDGE, word(e_sdv));
  level_msg(VERTEX, SDV_MODEL, SET_V_UPPTR, v_sdv->a_ptr, EDGE, word(e_srg));
  level_msg(VERTEX, SDV_MODEL, SET_V_M_PTR, v_sdv->a_ptr, word(v_msh));
  level_msg(VERTEX, MSH_MODEL, SET_M_UPPTR, v_msh->a_ptr, VERTEX, word(v_sdv));
}

template <class T>
T* at(const std::vector<T*>& list, size_t j) {
  return j < list.size() ? list[j] : nullptr;
}

// A GEO face above the SRG face f that is marked to be retained.
bool retained(Face* f) {
  auto* f_sdm = reinterpret_cast<Face*>(level_msg(FACE, SRG_MODEL, GET_S_D_PTR, f->a_ptr));
  if (f_sdm == nullptr || level_msg(FACE, SDM_MODEL, GET_D_UPPTR, f_sdm->a_ptr) != FACE)
    return false;
  auto* f_geo = reinterpret_cast<Face*>(level_msg(FACE, SDM_MODEL, GET_D_G_PTR, f_sdm->a_ptr));
  return f_geo != nullptr && level_msg(FACE, GEO_MODEL, GET_RETAIN, f_geo->a_ptr) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Subdividing

int red_sdv_gen(Edge* e, int num_verts, PtCoord* vert_coords, float* ratio_uv, int minsubdv,
                Vertex** v_lst) {
  std::vector<Edge*> srg_ring;
  e = carrier(e, &srg_ring);
  Edge* e_sdv = child(e, SRG_MODEL);
  Edge* e_msh = child(e_sdv, SDV_MODEL);
  if (e_sdv == nullptr || e_msh == nullptr) return 0;
  Vertex* v0_sdv = start_of(e_sdv);
  Vertex* v0_msh = child(v0_sdv, SDV_MODEL);
  if (v0_msh == nullptr) return 0;
  for (int i = 0; i < num_verts; ++i) {
    red_setmodel(SDV_MODEL);
    Edge* ne_sdv = nullptr;
    Vertex* nv_sdv = nullptr;
    if (red_genesplit(e_sdv, v0_sdv, vert_coords[i], ratio_uv[i], &ne_sdv, &nv_sdv) != 1) return 0;
    v_lst[i] = nv_sdv;
    std::vector<Edge*> sdv_edges, msh_edges;
    std::vector<Vertex*> sdv_verts, msh_verts;
    give_blocks(ne_sdv, nv_sdv, MAKE_SDV_EDGE, MAKE_SDV_VERTEX, &sdv_edges, &sdv_verts);

    red_setmodel(MSH_MODEL);
    Edge* ne_msh = nullptr;
    Vertex* nv_msh = nullptr;
    if (red_genesplit(e_msh, v0_msh, vert_coords[i], ratio_uv[i], &ne_msh, &nv_msh) != 1) return 0;
    give_blocks(ne_msh, nv_msh, MAKE_MSH_EDGE, MAKE_MSH_VERTEX, &msh_edges, &msh_verts);

    link_pieces(e, ne_sdv, ne_msh, nv_sdv, nv_msh);
    for (size_t j = 1; j < srg_ring.size(); ++j)
      link_pieces(srg_ring[j], at(sdv_edges, j), at(msh_edges, j), at(sdv_verts, j),
                  at(msh_verts, j));
    if (minsubdv != 0) {
      level_msg(VERTEX, SDV_MODEL, SET_MINSUBDV_VV, nv_sdv->a_ptr);
      for (Vertex* x : sdv_verts)
        if (x != nv_sdv) level_msg(VERTEX, SDV_MODEL, SET_MINSUBDV_VV, x->a_ptr);
    }
    v0_sdv = nv_sdv;
    v0_msh = nv_msh;
  }
  return 1;
}

int red_sdv_ve(Edge* e, int n_seg, float* ratio, int minsubdv) {
  red_setmodel(SRG_MODEL);
  // The spacing law divides by r and by r + 1: only a positive, finite
  // ratio gives a spacing.
  if (ratio == nullptr || red_sdv_ratio_usable(*ratio) == 0) return 0;
  const int num_verts = n_seg - 1;
  Heap_list<GeoPoint> points(num_verts);
  Heap_list<float> fractions(num_verts);
  if (num_verts > 0) {
    if (red_edge_subdvd(e, n_seg, 0, *ratio, points.p) != 1) {
      refuse("MIN_SDVE_SUBDIVSON");
      return 0;
    }
    red_chk_sdvratios(n_seg, 0, *ratio, fractions.p);
  }
  if (red_sqz_hse(e) != 1) return 0;
  if (num_verts > 0) {
    Heap_list<PtCoord> coords(num_verts);
    for (int i = 0; i < num_verts; ++i) coords.p[i] = {points.p[i].x, points.p[i].y, points.p[i].z};
    Heap_list<Vertex*> v_list(num_verts);
    if (red_sdv_gen(e, num_verts, coords.p, fractions.p, minsubdv, v_list.p) != 1) return 0;
  }
  record(e, minsubdv, n_seg, *ratio);
  return 1;
}

int red_sdv_se_at_parcoords(Edge* e, int n_seg, GeoPointPar* par, GeoSurfPar* par0,
                            GeoSurfPar* par1, PtCoord* coords, Vertex** v_list) {
  red_setmodel(SRG_MODEL);
  const int num_verts = n_seg - 1;
  Heap_list<float> fractions(num_verts);
  // Parameters that do not increase strictly towards the far end give no
  // split of the part still whole (equal ones divide by zero).
  if (num_verts > 0 &&
      red_sdv_parfractions(n_seg, par, par0->u, par1->u, fractions.p) == 0)
    return 0;
  if (red_sqz_hse(e) != 1) return 0;
  if (num_verts > 0 && red_sdv_gen(e, num_verts, coords, fractions.p, 0, v_list) != 1) return 0;
  record(e, 0, n_seg, 1.0f);
  return 1;
}

// ---------------------------------------------------------------------------
// Removing a subdivision

int red_sqz_hse(Edge* e_srg) {
  std::vector<Edge*> ring;
  Edge* e = carrier(e_srg, &ring);
  red_setmodel(SRG_MODEL);
  if (!clear_meshes_around(e, false)) return 0;
  if (red_edge_crack_side(e) == RED_SMAIN) {
    Edge* mate = red_edge_crack_mate(e);
    if (mate != nullptr && !clear_meshes_around(mate, true)) return 0;
  } else {
    for (Edge* x : ring)
      if (x != e && !clear_meshes_around(x, true)) return 0;
  }
  return red_sqz_gen(e) == 1 ? 1 : 0;
}

int red_sqz_gen(Edge* e) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  Vertex* v0_surv = child(a, SRG_MODEL);
  Vertex* v1_surv = child(b, SRG_MODEL);
  Edge* e_fst = child(e, SRG_MODEL);
  if (e_fst == nullptr) return 0;
  Edgeuse* eu_fst = e_fst->eeu_ptr;
  const bool in_loop = eu_fst->upptr == LOOPUSE;
  auto surviving = [&](Vertex* v) { return v != nullptr && (v == v0_surv || v == v1_surv); };
  red_setmodel(SDV_MODEL);
  // A wire chain is followed from the end of e_fst that is not a surviving
  // vertex; `found` tells whether the chain already spans the SRG edge and
  // how many edges meet at that end.
  Vertex* v_cur = nullptr;
  auto next_wire_piece = [&](Edge** piece) {
    Vertex *p, *q;
    red_g_ve(e_fst, &p, &q);
    if (surviving(p) && surviving(q) && p != q) return 1;
    v_cur = surviving(p) ? q : p;
    int n = 0;
    red_g_nev(v_cur, &n);
    if (n > 2) return 2;
    Edge* two[2] = {nullptr, nullptr};
    red_g_evlist(v_cur, two, 2);
    *piece = two[0] == e_fst ? two[1] : two[0];
    return 0;
  };
  Edge* piece = nullptr;
  if (in_loop) {
    piece = eu_fst->bck.lueu_ccw->eue_ptr;
  } else {
    int state = next_wire_piece(&piece);
    if (state == 1) return 1;
    if (state == 2) return 0;
  }
  while (piece != nullptr && piece != e_fst &&
         level_msg(EDGE, SDV_MODEL, GET_V_S_PTR, piece->a_ptr) == word(e)) {
    Vertex* surv;
    if (in_loop) {
      Vertex* s = eu_fst->bck.lueu_ccw->euvu_ptr->vuv_ptr;
      surv = surviving(s) ? s : other_end(piece, s);
    } else {
      surv = other_end(piece, v_cur);
    }
    Vertex *p, *q;
    red_g_ve(piece, &p, &q);
    Edge *x0, *x1;
    if (red_i_homogvert(p, &x0, &x1) == 0 && red_i_homogvert(q, &x0, &x1) == 0) return 1;
    red_setmodel(MSH_MODEL);
    Edge* piece_msh = child(piece, SDV_MODEL);
    Vertex* surv_msh = child(surv, SDV_MODEL);
    if (piece_msh == nullptr || surv_msh == nullptr || red_genemerge(piece_msh, surv_msh) != 1)
      return 0;
    red_setmodel(SDV_MODEL);
    if (red_genemerge(piece, surv) != 1) return 0;
    if (in_loop) {
      piece = eu_fst->bck.lueu_ccw->eue_ptr;
    } else if (next_wire_piece(&piece) != 0) {
      return 1;
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Model-wide

void red_sdv_all(int n_seg, float* ratio, int rflag) {
  red_setmodel(SRG_MODEL);
  for (Edge* e : model_edges()) {
    red_setmodel(SRG_MODEL);
    if (red_edge_crack_side(e) == RED_SOTHER) continue;
    if (level_msg(EDGE, SRG_MODEL, TST_MINSUBDV_SE, e->a_ptr) != 1) continue;
    if (rflag == 0) {
      std::vector<Face*> faces = faces_on(e);
      if (std::any_of(faces.begin(), faces.end(), retained)) continue;
    }
    red_sdv_ve(e, n_seg, ratio, 0);
  }
  red_setmodel(SRG_MODEL);
}

void red_sdv_reset() {
  red_setmodel(SRG_MODEL);
  for (Edge* e : model_edges()) {
    red_setmodel(SRG_MODEL);
    if (red_edge_crack_side(e) == RED_SOTHER) continue;
    int n = 1;
    red_edge_minsubdv(e, &n);
    float ratio = 1.0f;
    red_sdv_ve(e, n, &ratio, 1);
  }
  red_setmodel(SRG_MODEL);
}
