// Glue primitives: two coincident vertices, edges or faces of the current
// model become one. Every condition is tested before the model changes.
#include <algorithm>
#include <vector>

#include "Red/red_glue.h"
#include "Red/red_link.h"
#include "Red/red_ops.h"

namespace {

// The parent kind of a vertex: EDGEUSE when a use hangs on an edge-use,
// else LOOPUSE when one hangs on a loop-use, else SHELL.
Desc_type vertex_kind(Vertex* v) {
  bool loop = false;
  for (Vertexuse* u : red_ring_list(v->vvu_ptr, &Vertexuse::vu_next)) {
    if (u->upptr == EDGEUSE) return EDGEUSE;
    if (u->upptr == LOOPUSE) loop = true;
  }
  return loop ? LOOPUSE : SHELL;
}

std::vector<Region*> regions_of(Vertex* v) {
  int n = 0;
  red_g_nrv_new(v, &n);
  std::vector<Region*> r(static_cast<size_t>(n));
  if (n > 0) red_g_rvlist(v, r.data(), n);
  return r;
}

std::vector<Shell*> shells_of(Vertex* v) {
  int n = 0;
  red_g_nsv(v, &n);
  std::vector<Shell*> s(static_cast<size_t>(n));
  if (n > 0) red_g_svlist(v, s.data(), n);
  return s;
}

// The last shell of the list lying in region r.
Shell* last_in(const std::vector<Shell*>& shells, Region* r) {
  Shell* found = nullptr;
  for (Shell* s : shells)
    if (s != nullptr && s->sr_ptr == r) found = s;
  return found;
}

// An isolated vertex (one use on a shell) goes with its use and its shell.
void remove_isolated(Vertex* v) {
  Vertexuse* vu = v->vvu_ptr;
  Shell* s = vu->up.vus_ptr;
  red_ring_unlink(s->sr_ptr->rs_ptr, s, &Shell::rs_next, &Shell::rs_last);
  red_kill_batch({{VERTEXUSE, vu}, {VERTEX, v}, {SHELL, s}});
}

// Whether v is a lone vertex loop: two uses, on the two loop-uses of one
// loop.
bool single_vertex_loop(Vertex* v) {
  Vertexuse* a = v->vvu_ptr;
  Vertexuse* b = a->vu_next;
  if (b == a || b->vu_next != a || a->upptr != LOOPUSE || b->upptr != LOOPUSE) return false;
  return a->up.vulu_ptr->lulu_mate_ptr == b->up.vulu_ptr;
}

// The vertex loop of v goes on both face-uses, with v.
void remove_vertex_loop(Vertex* v) {
  Vertexuse* vu = v->vvu_ptr;
  Vertexuse* vum = vu->vu_next;
  Loopuse* lu = vu->up.vulu_ptr;
  Loopuse* lum = lu->lulu_mate_ptr;
  Loop* l = lu->lul_ptr;
  red_ring_unlink(lu->lufu_ptr->fulu_ptr, lu, &Loopuse::fulu_next, &Loopuse::fulu_last);
  red_ring_unlink(lum->lufu_ptr->fulu_ptr, lum, &Loopuse::fulu_next, &Loopuse::fulu_last);
  red_kill_batch({{VERTEXUSE, vu}, {VERTEXUSE, vum}, {LOOPUSE, lu}, {LOOPUSE, lum}, {LOOP, l},
                  {VERTEX, v}});
}

// Every use of v2, in ring order, moves to the head of v1's ring; v2 goes.
void move_all_uses(Vertex* v1, Vertex* v2) {
  for (Vertexuse* u : red_ring_list(v2->vvu_ptr, &Vertexuse::vu_next)) {
    red_ring_unlink(v2->vvu_ptr, u, &Vertexuse::vu_next, &Vertexuse::vu_last);
    red_ring_push(v1->vvu_ptr, u, &Vertexuse::vu_next, &Vertexuse::vu_last);
    u->vuv_ptr = v1;
  }
  red_kill_batch({{VERTEX, v2}});
}

int n_loops(Face* f) {
  int n = 0;
  red_g_nlf(f, &n);
  return n;
}

// The edge-uses of a face-use's first loop-use, in loop order (none for a
// vertex loop).
std::vector<Edgeuse*> loop_edgeuses(Faceuse* fu) {
  Loopuse* lu = fu->fulu_ptr;
  if (lu == nullptr || lu->downptr != EDGEUSE) return {};
  std::vector<Edgeuse*> out;
  Edgeuse* h = lu->dwn.lueu_ptr;
  for (Edgeuse* x = h; x != nullptr;) {
    out.push_back(x);
    x = x->fwd.lueu_cw;
    if (x == h) break;
  }
  return out;
}

Edgeuse* use_in_loop(Faceuse* fu, Edge* e) {
  for (Edgeuse* eu : loop_edgeuses(fu))
    if (eu->eue_ptr == e) return eu;
  return nullptr;
}

Orient flip(Orient o) { return o == SAME ? OPPOSITE : SAME; }

}  // namespace

namespace {

// The glue of two vertices, tested only (apply false) or done.
int glue_vertex(Vertex* v1, Vertex* v2, int* flag, bool apply) {
  if (v1 == nullptr || v2 == nullptr || v1 == v2) return 0;
  if (v1->vvu_ptr == nullptr || v2->vvu_ptr == nullptr) return 0;
  std::vector<Region*> r1 = regions_of(v1);
  std::vector<Region*> r2 = regions_of(v2);
  Region* common = nullptr;
  for (Region* r : r1)
    if (std::find(r2.begin(), r2.end(), r) != r2.end()) {
      common = r;
      break;
    }
  if (common == nullptr) return 0;
  std::vector<Shell*> s1 = shells_of(v1);
  std::vector<Shell*> s2 = shells_of(v2);
  Shell* S1 = last_in(s1, common);
  Shell* S2 = last_in(s2, common);
  bool share = false;
  for (Shell* s : s1)
    if (std::find(s2.begin(), s2.end(), s) != s2.end()) share = true;
  Desc_type k1 = vertex_kind(v1);
  Desc_type k2 = vertex_kind(v2);
  auto one_use = [](Vertex* v) { return v->vvu_ptr->vu_next == v->vvu_ptr; };

  if (!share) {
    if (S1 == nullptr || S2 == nullptr) return 0;
    if (k2 == SHELL) {
      if (!one_use(v2)) return 0;
      if (!apply) return 1;
      remove_isolated(v2);
      *flag = 2;
      return 1;
    }
    if (k1 == SHELL) {
      if (!one_use(v1)) return 0;
      if (!apply) return 1;
      remove_isolated(v1);
      *flag = 1;
      return 1;
    }
    if (!apply) return 1;
    move_all_uses(v1, v2);
    *flag = 2;
    red_shell_absorb(S1, S2);
    if (S1->downptr != FACEUSE && S1->dwn_seu_ptr != nullptr) S1->downptr = EDGEUSE;
    if (S2->downptr == FACEUSE && S2->dwn.sfu_ptr != nullptr) S1->downptr = FACEUSE;
    red_fill_shell_eufu(v1, S1, S1);
    red_ring_unlink(common->rs_ptr, S2, &Shell::rs_next, &Shell::rs_last);
    red_kill_batch({{SHELL, S2}});
    return 1;
  }
  if (k2 == LOOPUSE) {
    if (!single_vertex_loop(v2)) return 0;
    if (!apply) return 1;
    remove_vertex_loop(v2);
    *flag = 2;
    return 1;
  }
  if (k1 == LOOPUSE && k2 == EDGEUSE) {
    if (!single_vertex_loop(v1)) return 0;
    if (!apply) return 1;
    remove_vertex_loop(v1);
    *flag = 1;
    return 1;
  }
  if (k1 == EDGEUSE && k2 == EDGEUSE) {
    if (!apply) return 1;
    move_all_uses(v1, v2);
    *flag = 2;
    return 1;
  }
  return 0;
}

// The uses of f1 and f2 that face each other across the space between
// them: the faces' first uses when they share a shell, else the pair of
// uses in one shell. The two faces of a torn interior crack have their
// region on one side and the free region on the other, so two pairs
// share shells: the free region's pair when free is set (the opening of
// the crack), else the pair whose shell holds the two uses alone (the thin
// space left between the faces).
// False when no shell holds one use of each.
bool facing_uses(Face* f1, Face* f2, bool free, Faceuse** fu1, Faceuse** fu2) {
  Faceuse* a = f1->ffu_ptr;
  Faceuse* b = f2->ffu_ptr;
  if (a == nullptr || b == nullptr) return false;
  if (a->fus_ptr == b->fus_ptr) {
    *fu1 = a;
    *fu2 = b;
    return true;
  }
  bool found = false;
  for (Faceuse* x : {a, a->fufu_mate_ptr})
    for (Faceuse* y : {b, b->fufu_mate_ptr}) {
      if (x == nullptr || y == nullptr || x->fus_ptr == nullptr || x->fus_ptr != y->fus_ptr)
        continue;
      const Region* r = x->fus_ptr->sr_ptr;
      const bool in_free = r != nullptr && r->rm_ptr != nullptr && r == r->rm_ptr->mr_ptr;
      const bool thin = red_ring_list(x->fus_ptr->dwn.sfu_ptr, &Faceuse::sfu_next).size() == 2;
      if (!found || (free ? in_free : thin)) {
        *fu1 = x;
        *fu2 = y;
      }
      found = true;
    }
  return found;
}

int glue_edge(Edge* e1, Edge* e2, Face* f1, Face* f2, Region** new_reg, int* flag, bool apply) {
  if (e1 == nullptr || e2 == nullptr || e1 == e2 || f1 == nullptr || f2 == nullptr) return 0;
  if (n_loops(f1) > 1 || n_loops(f2) > 1) return 0;
  Faceuse* fu1 = nullptr;
  Faceuse* fu2 = nullptr;
  if (!facing_uses(f1, f2, true, &fu1, &fu2)) return 0;
  Shell* S = fu1->fus_ptr;
  Vertex *a1 = nullptr, *b1 = nullptr, *a2 = nullptr, *b2 = nullptr;
  red_g_ve(e1, &a1, &b1);
  red_g_ve(e2, &a2, &b2);
  if (!((a1 == a2 && b1 == b2) || (a1 == b2 && b1 == a2))) return 0;
  Edgeuse* eu_start = use_in_loop(fu1, e1);
  Edgeuse* eu2 = use_in_loop(fu2, e2);
  if (eu_start == nullptr || eu2 == nullptr) return 0;
  if (!apply) return 1;
  Edgeuse* eu_end = eu_start->eueu_radial_ptr;
  Model* model = S->sr_ptr->rm_ptr;
  std::vector<Faceuse*> shell_fus = red_ring_list(S->dwn.sfu_ptr, &Faceuse::sfu_next);

  // The uses of e2 in radial order from the one in f2.
  int n = 0;
  red_g_neue(e2, &n);
  std::vector<Edgeuse*> list;
  Edgeuse* x = eu2;
  for (int i = 0; i < n; ++i) {
    list.push_back(x);
    x = (i % 2 == 0) ? x->eueu_mate_ptr : x->eueu_radial_ptr;
  }
  for (Edgeuse* u : list) u->eue_ptr = e1;

  // Same orientation: e2 ran the other way; its use in f2 and that use's
  // mate trade orientations. Their vertex-uses stay where they are, so
  // that every loop still runs from end to start.
  if (eu_start->orientation == eu2->orientation &&
      (eu2->orientation == SAME || eu2->orientation == OPPOSITE)) {
    Orient common = eu2->orientation;
    Edgeuse* m = eu2->eueu_mate_ptr;
    eu2->orientation = flip(common);
    m->orientation = common;
  }

  eu_start->eueu_radial_ptr = list.front();
  list.front()->eueu_radial_ptr = eu_start;
  eu_end->eueu_radial_ptr = list.back();
  list.back()->eueu_radial_ptr = eu_end;
  red_kill_batch({{EDGE, e2}});
  *flag = 2;

  // Shell split: the face-uses connected to f1's first use, when they are
  // not all of S, go to a shell of a new region.
  *new_reg = nullptr;
  red_traverse_fu_shell(fu1, nullptr, 1, 0);
  std::vector<Faceuse*> marked;
  bool cut = false;
  for (Faceuse* fu : shell_fus) {
    if (fu->cnt < 0)
      marked.push_back(fu);
    else
      cut = true;
  }
  red_traverse_fu_shell(fu1, nullptr, 0, 0);
  if (cut) {
    Region* r = red_new<Region>(REGION);
    Shell* s = red_new<Shell>(SHELL);
    red_ring_add_last(model->mr_ptr, r, &Region::mr_next, &Region::mr_last);
    r->rm_ptr = model;
    r->rs_ptr = s;
    s->rs_next = s->rs_last = s;
    s->sr_ptr = r;
    s->downptr = FACEUSE;
    s->dwn.sfu_ptr = nullptr;
    for (Faceuse* fu : marked) {
      red_ring_unlink(S->dwn.sfu_ptr, fu, &Faceuse::sfu_next, &Faceuse::sfu_last);
      red_ring_push(s->dwn.sfu_ptr, fu, &Faceuse::sfu_next, &Faceuse::sfu_last);
      fu->fus_ptr = s;
    }
    *new_reg = r;
  }
  return 1;
}

int glue_face(Face* f1, Face* f2, int* flag, bool apply) {
  if (f1 == nullptr || f2 == nullptr || f1 == f2) return 0;
  if (n_loops(f1) > 1 || n_loops(f2) > 1) return 0;
  Faceuse* fu1 = nullptr;
  Faceuse* fu2 = nullptr;
  if (!facing_uses(f1, f2, false, &fu1, &fu2)) return 0;
  std::vector<Edgeuse*> eus1 = loop_edgeuses(fu1);
  std::vector<Edgeuse*> eus2 = loop_edgeuses(fu2);
  if (eus2.empty()) return 0;
  for (Edgeuse* eu : eus2) {
    bool found = false;
    for (Edgeuse* w : eus1) found = found || w->eue_ptr == eu->eue_ptr;
    if (!found) return 0;
  }
  Shell* S1 = fu1->fus_ptr;
  Region* R1 = S1->sr_ptr;
  if (fu2->fus_ptr != S1) return 0;
  // The thin region: one shell holding the two face-uses alone, not the
  // free region; or such a shell inside the free region (the last opening
  // of a torn interior crack), which goes without its region.
  Model* model = R1->rm_ptr;
  const bool inner_free_shell = R1 == model->mr_ptr && R1->rs_ptr != S1;
  if (!inner_free_shell && (R1 == model->mr_ptr || R1->rs_ptr != S1 || S1->rs_next != S1))
    return 0;
  if (S1->downptr != FACEUSE || S1->dwn_seu_ptr != nullptr) return 0;
  std::vector<Faceuse*> held = red_ring_list(S1->dwn.sfu_ptr, &Faceuse::sfu_next);
  if (held.size() != 2) return 0;
  if (!apply) return 1;
  Faceuse* fu2m = fu2->fufu_mate_ptr;
  Shell* S_other = fu2m->fus_ptr;

  for (Edgeuse* eu : eus2) {
    Edgeuse* eu_mate = eu->eueu_mate_ptr;
    Edgeuse* eu_radial = eu->eueu_radial_ptr;
    Edgeuse* eu_prev = eu_mate->eueu_radial_ptr;
    Edge* e = eu->eue_ptr;
    Orient want = e->eeu_ptr->orientation == SAME ? SAME : OPPOSITE;
    eu_radial->eueu_radial_ptr = eu_prev;
    eu_prev->eueu_radial_ptr = eu_radial;
    e->eeu_ptr = eu_radial->orientation == want ? eu_radial : eu_prev;
    Vertexuse* vu = eu->euvu_ptr;
    Vertexuse* vum = eu_mate->euvu_ptr;
    red_vu_unlink(vu);
    red_vu_unlink(vum);
    red_kill_batch({{VERTEXUSE, vu}, {VERTEXUSE, vum}, {EDGEUSE, eu}, {EDGEUSE, eu_mate}});
  }
  Loopuse* lu = fu2->fulu_ptr;
  Loopuse* lum = lu->lulu_mate_ptr;
  Loop* l = lu->lul_ptr;
  red_ring_unlink(fu2->fulu_ptr, lu, &Loopuse::fulu_next, &Loopuse::fulu_last);
  red_ring_unlink(fu2m->fulu_ptr, lum, &Loopuse::fulu_next, &Loopuse::fulu_last);
  red_kill_batch({{LOOPUSE, lu}, {LOOPUSE, lum}, {LOOP, l}});

  red_ring_unlink(S1->dwn.sfu_ptr, fu1, &Faceuse::sfu_next, &Faceuse::sfu_last);
  red_ring_unlink(S1->dwn.sfu_ptr, fu2, &Faceuse::sfu_next, &Faceuse::sfu_last);
  red_ring_unlink(S_other->dwn.sfu_ptr, fu2m, &Faceuse::sfu_next, &Faceuse::sfu_last);
  red_kill_batch({{FACEUSE, fu2}, {FACEUSE, fu2m}, {FACE, f2}});
  *flag = 2;

  red_ring_push(S_other->dwn.sfu_ptr, fu1, &Faceuse::sfu_next, &Faceuse::sfu_last);
  fu1->fus_ptr = S_other;
  fu1->orientation = SAME;
  fu1->fufu_mate_ptr->orientation = OPPOSITE;

  red_ring_unlink(R1->rs_ptr, S1, &Shell::rs_next, &Shell::rs_last);
  if (inner_free_shell) {
    red_kill_batch({{SHELL, S1}});
    return 1;
  }
  red_ring_unlink(model->mr_ptr, R1, &Region::mr_next, &Region::mr_last);
  red_kill_batch({{SHELL, S1}, {REGION, R1}});
  return 1;
}

}  // namespace

int red_glue_vertex(Vertex* v1, Vertex* v2, int* flag) { return glue_vertex(v1, v2, flag, true); }
int red_glue_edge(Edge* e1, Edge* e2, Face* f1, Face* f2, Region** new_reg, int* flag) {
  return glue_edge(e1, e2, f1, f2, new_reg, flag, true);
}
int red_glue_face(Face* f1, Face* f2, int* flag) { return glue_face(f1, f2, flag, true); }
int red_glue_vertex_test(Vertex* v1, Vertex* v2) { return glue_vertex(v1, v2, nullptr, false); }
int red_glue_edge_test(Edge* e1, Edge* e2, Face* f1, Face* f2) {
  return glue_edge(e1, e2, f1, f2, nullptr, nullptr, false);
}
int red_glue_face_test(Face* f1, Face* f2) { return glue_face(f1, f2, nullptr, false); }

int red_NumComEdgesOnFaces(Face* f1, Face* f2) {
  std::vector<Edge*> edges;
  for (Edgeuse* eu : loop_edgeuses(f1->ffu_ptr)) edges.push_back(eu->eue_ptr);
  int n = 0;
  for (Edgeuse* eu : loop_edgeuses(f2->ffu_ptr))
    if (std::find(edges.begin(), edges.end(), eu->eue_ptr) == edges.end()) ++n;
  return n;
}
