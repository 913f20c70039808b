// Tear primitives: a vertex, an edge or a face of the current model split
// into two coincident ones. Each primitive works out everything it needs
// (and every reason to refuse) before it makes or relinks anything.
#include "Red/red_tear.h"

#include <deque>
#include <map>
#include <unordered_set>
#include <vector>

#include "Red/red_link.h"
#include "Red/red_ops.h"
#include "Red/red_ring.h"

namespace {

Faceuse* fu_of(Edgeuse* eu) { return eu->up.eulu_ptr->lufu_ptr; }

Region* free_region() { return curr_model != nullptr ? curr_model->mr_ptr : nullptr; }

// The edge uses of a loop use in loop order, and a wire ring from its head.
std::vector<Edgeuse*> loop_eus(Loopuse* lu) {
  std::vector<Edgeuse*> out;
  for (Edgeuse* x = lu->dwn.lueu_ptr; x != nullptr;) {
    out.push_back(x);
    x = x->fwd.lueu_cw;
    if (x == lu->dwn.lueu_ptr) break;
  }
  return out;
}
std::vector<Edgeuse*> wire_eus(Edgeuse* h) {
  std::vector<Edgeuse*> out;
  for (Edgeuse* x = h; x != nullptr;) {
    out.push_back(x);
    x = x->fwd.seu_next;
    if (x == h) break;
  }
  return out;
}

// The uses of a vertex in ring order from its first use.
std::vector<Vertexuse*> uses_of(Vertex* v) {
  return red_ring_list(v->vvu_ptr, &Vertexuse::vu_next);
}

// ---------------------------------------------------------------------------
// Vertices

enum class VertexCase { lone, loops, general };

struct VertexPlan {
  VertexCase kind = VertexCase::general;
  Vertexuse* first_loop_use = nullptr;   // loops: the use whose face is doubled
  Vertexuse* first_remaining = nullptr;  // general: v's first use afterwards
};

// Which case applies, and whether the tear can be made.
bool plan_vertex(Vertex* v, Vertexuse** vu_lst, int n, VertexPlan* p) {
  if (v == nullptr || v->vvu_ptr == nullptr) return false;
  const std::vector<Vertexuse*> all = uses_of(v);
  int nvus = 0, nvul = 0, nvue = 0;
  for (Vertexuse* u : all) {
    if (u->upptr == SHELL)
      ++nvus;
    else if (u->upptr == LOOPUSE) {
      if (p->first_loop_use == nullptr) p->first_loop_use = u;
      ++nvul;
    } else if (u->upptr == EDGEUSE)
      ++nvue;
  }
  if (nvus > 0 && nvul == 0 && nvue == 0) {
    p->kind = VertexCase::lone;
    return true;
  }
  if (nvul > 0 && nvue == 0) {
    p->kind = VertexCase::loops;
    return true;
  }
  p->kind = VertexCase::general;
  if (all.size() < 2 || n < 1 || vu_lst == nullptr) return false;
  // Every listed use is an edge-hanging use of v, listed once.
  std::map<Vertexuse*, int> moved;
  for (int k = 0; k < n; ++k) {
    Vertexuse* u = vu_lst[k];
    if (u == nullptr || u->vuv_ptr != v || u->upptr != EDGEUSE) return false;
    if (!moved.emplace(u, k).second) return false;
  }
  // v's first use afterwards: the first one left, from its first use on.
  for (Vertexuse* u : all)
    if (moved.count(u) == 0) {
      p->first_remaining = u;
      break;
    }
  // The shell check reads the edge use of that use: it must hang on one.
  return p->first_remaining != nullptr && p->first_remaining->upptr == EDGEUSE;
}

// A new vertex of that shape, with its attribute blocks.
Vertex* new_vertex() { return red_new<Vertex>(VERTEX); }

Vertexuse* new_vertexuse() {
  auto* vu = red_new<Vertexuse>(VERTEXUSE);
  vu->vu_next = vu->vu_last = nullptr;
  return vu;
}

// Whether a and b are connected within shell s, through its faces and
// wire edges (the answer of red_i_sameshell). Two searches, one from each
// end, take turns and stop as soon as they meet or either runs out, so a
// tear near a crack front costs what lies around it, not the whole shell.
bool connected_in(Vertex* a, Vertex* b, Shell* s) {
  if (a == b) return true;
  struct Search {
    std::unordered_set<Vertex*> seen;
    std::unordered_set<Faceuse*> faces;
    std::deque<Vertex*> queue;
  } side[2];
  side[0].seen.insert(a);
  side[0].queue.push_back(a);
  side[1].seen.insert(b);
  side[1].queue.push_back(b);
  // Visits y from search k; true when the other search has been there.
  auto reach = [&](int k, Vertex* y) {
    if (side[1 - k].seen.count(y) != 0) return true;
    if (side[k].seen.insert(y).second) side[k].queue.push_back(y);
    return false;
  };
  auto face = [&](int k, Faceuse* fu) {
    if (fu->fus_ptr != s || !side[k].faces.insert(fu).second) return false;
    for (Loopuse* lu : red_ring_list(fu->fulu_ptr, &Loopuse::fulu_next)) {
      if (lu->downptr == VERTEXUSE) {
        if (reach(k, lu->dwn.luvu_ptr->vuv_ptr)) return true;
        continue;
      }
      for (Edgeuse* x : loop_eus(lu))
        if (reach(k, x->euvu_ptr->vuv_ptr)) return true;
    }
    return false;
  };
  for (;;) {
    const int k = side[0].queue.size() <= side[1].queue.size() ? 0 : 1;
    if (side[k].queue.empty()) return false;
    Vertex* x = side[k].queue.front();
    side[k].queue.pop_front();
    for (Vertexuse* u : uses_of(x)) {
      if (u->upptr == LOOPUSE) {
        if (face(k, u->up.vulu_ptr->lufu_ptr)) return true;
      } else if (u->upptr == EDGEUSE) {
        Edgeuse* w = u->up.vueu_ptr;
        if (w->upptr == SHELL) {
          if (w->up.eus_ptr == s && reach(k, w->eueu_mate_ptr->euvu_ptr->vuv_ptr)) return true;
        } else if (face(k, fu_of(w))) {
          return true;
        }
      }
    }
  }
}

// Splits shell s where v and w are no longer connected: s keeps what is
// connected to v, a new shell of the free region takes what is connected
// to w.
void split_shell(Vertex* v, Vertex* w, Shell* s) {
  auto* ns = red_new<Shell>(SHELL);
  ns->rs_next = ns->rs_last = nullptr;
  red_fill_shell_eufu(v, s, s);
  ns->downptr = MODEL;  // none yet
  red_fill_shell_eufu(w, s, ns);
  if (ns->downptr == FACEUSE || ns->downptr == EDGEUSE || ns->downptr == VERTEXUSE) {
    Region* fr = free_region();
    ns->sr_ptr = fr;
    red_ring_push(fr->rs_ptr, ns, &Shell::rs_next, &Shell::rs_last);
  } else {
    red_kill_batch({{SHELL, ns}});
  }
}

// ---------------------------------------------------------------------------
// Edges

// What a tear of an edge on faces will do: the moved uses, the radial
// partners set afterwards, the first uses of both edges and the region
// merge.
struct EdgePlan {
  bool wire = false;
  std::vector<Edgeuse*> moved;  // uses (with their mates) going to the new edge
  std::vector<std::pair<Edgeuse*, Edgeuse*>> partners;
  Edgeuse* first_old = nullptr;
  Edgeuse* first_new = nullptr;
  Region* survivor = nullptr;
  Region* removed = nullptr;
  Shell* survivor_shell = nullptr;
  int kill_flag = 0;
};

Edgeuse* found_use(Faceuse* fu, Edge* e) {
  for (Loopuse* lu : red_ring_list(fu->fulu_ptr, &Loopuse::fulu_next)) {
    if (lu->downptr != EDGEUSE) continue;
    for (Edgeuse* x : loop_eus(lu))
      if (x->eue_ptr == e) return x;
  }
  return nullptr;
}

// The radial partner of x once the plan's partners are set.
Edgeuse* partner_after(const EdgePlan& p, Edgeuse* x) {
  Edgeuse* r = x->eueu_radial_ptr;
  for (const auto& pr : p.partners) {
    if (pr.first == x) r = pr.second;
    if (pr.second == x) r = pr.first;
  }
  return r;
}

Edgeuse* first_of(const EdgePlan& p, Edgeuse* x, Orient orient) {
  const Orient want = orient == SAME ? SAME : OPPOSITE;
  return x->orientation == want ? x : partner_after(p, x);
}

bool plan_edge(Edge* e, Face* f_st, Region* r1, Region* r2, Edgeuse** neu_lst, int n_eu,
               EdgePlan* p) {
  if (e == nullptr || e->eeu_ptr == nullptr) return false;
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  if (v1 == v2) return false;
  if (e->eeu_ptr->upptr == SHELL) {
    p->wire = true;
    return true;
  }
  const Orient orient = e->eeu_ptr->orientation;
  int n = 0;
  red_g_nradial_eue(e, &n);
  if (n < 2 || f_st == nullptr || f_st->ffu_ptr == nullptr) return false;

  Faceuse* fu_keep = f_st->ffu_ptr;
  if (fu_keep->fus_ptr->sr_ptr != r1) {
    fu_keep = fu_keep->fufu_mate_ptr;
    if (fu_keep->fus_ptr->sr_ptr != r1) return false;
  }
  Edgeuse* found = found_use(fu_keep, e);
  if (found == nullptr) return false;

  std::vector<Edgeuse*> L(static_cast<size_t>(n));
  L[0] = found->eueu_radial_ptr;
  if (n == 2) {
    L[1] = L[0]->eueu_radial_ptr;
  } else {
    for (int i = 1; i < n; ++i) L[i] = L[i - 1]->eueu_mate_ptr->eueu_radial_ptr;
  }
  auto mate = [](Edgeuse* x) { return x->eueu_mate_ptr; };

  if (n == 2) {
    p->partners = {{L[0], mate(L[0])}, {L[1], mate(L[1])}};
    p->moved = {L[1]};
    if ((orient == SAME && L[0]->orientation == SAME) ||
        (orient == OPPOSITE && L[0]->orientation == OPPOSITE)) {
      p->first_old = L[0];
      p->first_new = L[1];
    } else {
      // With an unset orientation the uses of each face still lead.
      const bool set = orient == SAME || orient == OPPOSITE;
      p->first_old = set ? mate(L[0]) : L[0];
      p->first_new = set ? mate(L[1]) : L[1];
    }
  } else {
    // The listed uses must be a run L[first] .. L[last] in radial order
    // that leaves a face on e.
    if (neu_lst == nullptr || n_eu < 1 || n_eu >= n) return false;
    auto index_of = [&](Edgeuse* u) {
      for (int i = 0; i < n; ++i)
        if (L[i] == u || mate(L[i]) == u) return i;
      return -1;
    };
    const int first = index_of(neu_lst[0]);
    if (first < 0 || first + n_eu > n) return false;
    for (int k = 0; k < n_eu; ++k)
      if (neu_lst[k] == nullptr || index_of(neu_lst[k]) != first + k) return false;
    const int last = first + n_eu - 1;
    for (int k = first; k <= last; ++k) p->moved.push_back(L[k]);
    // Each ring closes across the wedge the run leaves: the use before the
    // gap meets the use after it.
    p->partners.push_back({L[first], mate(L[last])});
    Edgeuse* x_old;
    if (first == 0) {
      p->partners.push_back({L[last + 1], mate(L[n - 1])});
      x_old = L[last + 1];
    } else if (last == n - 1) {
      p->partners.push_back({L[0], mate(L[first - 1])});
      x_old = L[0];
    } else {
      p->partners.push_back({mate(L[first - 1]), L[last + 1]});
      x_old = L[first - 1];
    }
    p->first_new = first_of(*p, L[first], orient);
    p->first_old = first_of(*p, x_old, orient);
  }

  // Regions: checked here so that a refused merge changes nothing.
  if (r1 != r2) {
    if (r1 == nullptr || r2 == nullptr) return false;
    if (r2 == free_region()) {
      p->survivor = r2;
      p->removed = r1;
      p->kill_flag = 1;
    } else {
      p->survivor = r1;
      p->removed = r2;
      p->kill_flag = 2;
    }
    Shell* rs = p->removed->rs_ptr;
    if (rs == nullptr || rs->rs_next != rs) return false;
    Shell* ss = p->survivor->rs_ptr;
    if (ss == nullptr) return false;
    if (ss->rs_next != ss) {
      Shell* held = fu_of(p->first_old)->fus_ptr;
      bool in = false;
      for (Shell* s : red_ring_list(ss, &Shell::rs_next)) in = in || s == held;
      if (!in) return false;
      ss = held;
    }
    p->survivor_shell = ss;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------

int red_tear_vertex(Vertex* v, Vertexuse** vu_lst, int n_vu_newv, Vertex** newv) {
  VertexPlan plan;
  if (!plan_vertex(v, vu_lst, n_vu_newv, &plan)) return 0;
  Vertex* nv = new_vertex();
  *newv = nv;

  if (plan.kind == VertexCase::lone) {
    Region* r = v->vvu_ptr->up.vus_ptr->sr_ptr;
    auto* s = red_new<Shell>(SHELL);
    Vertexuse* vu = new_vertexuse();
    s->sr_ptr = r;
    s->rs_next = s->rs_last = nullptr;
    red_ring_push(r->rs_ptr, s, &Shell::rs_next, &Shell::rs_last);
    s->downptr = VERTEXUSE;
    s->dwn.svu_ptr = vu;
    s->dwn_seu_ptr = nullptr;
    vu->upptr = SHELL;
    vu->up.vus_ptr = s;
    vu->vuv_ptr = nv;
    nv->vvu_ptr = nullptr;
    red_ring_push(nv->vvu_ptr, vu, &Vertexuse::vu_next, &Vertexuse::vu_last);
    return 1;
  }

  if (plan.kind == VertexCase::loops) {
    Faceuse* fu = plan.first_loop_use->up.vulu_ptr->lufu_ptr;
    Faceuse* fu_mate = fu->fufu_mate_ptr;
    auto* nl = red_new<Loop>(LOOP);
    auto* lu1 = red_new<Loopuse>(LOOPUSE);
    auto* lu2 = red_new<Loopuse>(LOOPUSE);
    Vertexuse* vu1 = new_vertexuse();
    Vertexuse* vu2 = new_vertexuse();
    red_ring_push(fu->fulu_ptr, lu1, &Loopuse::fulu_next, &Loopuse::fulu_last);
    red_ring_push(fu_mate->fulu_ptr, lu2, &Loopuse::fulu_next, &Loopuse::fulu_last);
    lu1->lufu_ptr = fu;
    lu1->lulu_mate_ptr = lu2;
    lu1->lul_ptr = nl;
    lu1->downptr = VERTEXUSE;
    red_lu_set_vu(lu1, vu1);
    lu2->lufu_ptr = fu_mate;
    lu2->lulu_mate_ptr = lu1;
    lu2->lul_ptr = nl;
    lu2->downptr = VERTEXUSE;
    red_lu_set_vu(lu2, vu2);
    nl->llu_ptr = lu1;
    vu1->upptr = vu2->upptr = LOOPUSE;
    red_vu_set_lu(vu1, lu1);
    red_vu_set_lu(vu2, lu2);
    vu1->vuv_ptr = vu2->vuv_ptr = nv;
    nv->vvu_ptr = nullptr;
    red_ring_push(nv->vvu_ptr, vu2, &Vertexuse::vu_next, &Vertexuse::vu_last);
    red_ring_push(nv->vvu_ptr, vu1, &Vertexuse::vu_next, &Vertexuse::vu_last);
    return 1;
  }

  nv->vvu_ptr = nullptr;
  for (int k = 0; k < n_vu_newv; ++k) {
    Vertexuse* u = vu_lst[k];
    red_vu_unlink(u);
    link_vu(u, nv, EDGEUSE, u->up.vueu_ptr->eue_ptr, nullptr);
    u->vuv_ptr = nv;
  }
  // v's first use is the first one left (the unlinking moved it there).
  v->vvu_ptr = plan.first_remaining;

  Edgeuse* eu = plan.first_remaining->up.vueu_ptr;
  if (eu->upptr == SHELL) return 1;
  Shell* s1 = fu_of(eu)->fus_ptr;
  Shell* s2 = fu_of(eu)->fufu_mate_ptr->fus_ptr;
  const bool same1 = connected_in(v, nv, s1);
  if (same1) return 1;
  const bool same2 = s2 != s1 && connected_in(v, nv, s2);
  if (same2) return 1;
  split_shell(v, nv, s1);
  // The face uses on the other side of the opening form a shell of their
  // own as well: it is split the same way.
  if (s2 != s1) split_shell(v, nv, s2);
  return 1;
}

int red_tear_edge(Edge* e, Face* f_st, Region* r1, Region* r2, Edgeuse** neu_lst, int n_eu_newe,
                  Edge** newe, int* rkill_flag) {
  EdgePlan plan;
  if (!plan_edge(e, f_st, r1, r2, neu_lst, n_eu_newe, &plan)) return 0;
  Vertex *v1 = nullptr, *v2 = nullptr;
  red_g_ve(e, &v1, &v2);
  auto* ne = red_new<Edge>(EDGE);
  *newe = ne;

  if (plan.wire) {
    Shell* s = e->eeu_ptr->up.eus_ptr;
    auto* eu1 = red_new<Edgeuse>(EDGEUSE);
    auto* eu2 = red_new<Edgeuse>(EDGEUSE);
    Vertexuse* vu1 = new_vertexuse();
    Vertexuse* vu2 = new_vertexuse();
    vu1->upptr = vu2->upptr = EDGEUSE;
    vu1->up.vueu_ptr = eu1;
    vu2->up.vueu_ptr = eu2;
    red_eu_set_vu(eu1, vu1);
    eu1->eueu_mate_ptr = eu2;
    eu1->eue_ptr = ne;
    eu1->orientation = SAME;
    eu1->upptr = SHELL;
    eu1->up.eus_ptr = s;
    eu1->eueu_radial_ptr = nullptr;
    red_eu_set_vu(eu2, vu2);
    eu2->eueu_mate_ptr = eu1;
    eu2->eue_ptr = ne;
    eu2->orientation = OPPOSITE;
    eu2->upptr = SHELL;
    eu2->up.eus_ptr = s;
    eu2->eueu_radial_ptr = nullptr;
    ne->eeu_ptr = eu1;
    link_vu(vu1, v1, EDGEUSE, ne, nullptr);
    link_vu(vu2, v2, EDGEUSE, ne, nullptr);
    red_seu_push(s, eu1);
    red_seu_push(s, eu2);
    return 1;
  }

  for (Edgeuse* x : plan.moved) {
    x->eue_ptr = ne;
    x->eueu_mate_ptr->eue_ptr = ne;
  }
  for (const auto& pr : plan.partners) {
    pr.first->eueu_radial_ptr = pr.second;
    pr.second->eueu_radial_ptr = pr.first;
  }
  e->eeu_ptr = plan.first_old;
  ne->eeu_ptr = plan.first_new;

  if (plan.removed != nullptr) {
    Shell* rs = plan.removed->rs_ptr;
    Shell* ss = plan.survivor_shell;
    Faceuse* start = ss->downptr == FACEUSE ? ss->dwn.sfu_ptr : nullptr;
    if (start == nullptr) start = fu_of(plan.first_old);
    rs->dwn.sfu_ptr = nullptr;
    red_fill_shell_fu(start, ss);
    ss->downptr = FACEUSE;
    // Wire edges of the removed shell stay with the survivor.
    if (rs->dwn_seu_ptr != nullptr) {
      Edgeuse* h = rs->dwn_seu_ptr;
      for (Edgeuse* w : wire_eus(h)) w->up.eus_ptr = ss;
      red_seu_append(ss, h);
      rs->dwn_seu_ptr = nullptr;
    }
    red_ring_unlink(plan.removed->rs_ptr, rs, &Shell::rs_next, &Shell::rs_last);
    red_kill_batch({{SHELL, rs}});
    Model* m = plan.removed->rm_ptr;
    red_ring_unlink(m->mr_ptr, plan.removed, &Region::mr_next, &Region::mr_last);
    red_kill_batch({{REGION, plan.removed}});
    *rkill_flag = plan.kill_flag;
  }
  return 1;
}

int red_tear_face(Face* f, Face** newf, Loop** newl, Shell** news, Region** newr) {
  if (!red_tear_face_ok(f)) return 0;
  Faceuse* fu = f->ffu_ptr;
  if (fu->orientation != OUTSIDE && fu->orientation != SAME) fu = fu->fufu_mate_ptr;
  Loopuse* lu = fu->fulu_ptr;
  f->ffu_ptr = fu;
  Faceuse* fu_mate = fu->fufu_mate_ptr;
  Shell* fu_shell = fu->fus_ptr;
  const std::vector<Edgeuse*> eu = loop_eus(lu);
  const size_t n = eu.size();

  auto* r = red_new<Region>(REGION);
  auto* s = red_new<Shell>(SHELL);
  auto* nf = red_new<Face>(FACE);
  auto* nl = red_new<Loop>(LOOP);
  auto* nfu1 = red_new<Faceuse>(FACEUSE);
  auto* nfu2 = red_new<Faceuse>(FACEUSE);
  auto* nlu1 = red_new<Loopuse>(LOOPUSE);
  auto* nlu2 = red_new<Loopuse>(LOOPUSE);

  Model* m = fu_shell->sr_ptr->rm_ptr;
  r->rm_ptr = m;
  r->mr_next = r->mr_last = nullptr;
  red_ring_add_last(m->mr_ptr, r, &Region::mr_next, &Region::mr_last);
  r->rs_ptr = nullptr;
  s->rs_next = s->rs_last = nullptr;
  red_ring_push(r->rs_ptr, s, &Shell::rs_next, &Shell::rs_last);
  s->sr_ptr = r;
  s->downptr = FACEUSE;
  s->dwn.sfu_ptr = nullptr;
  s->dwn_seu_ptr = nullptr;

  red_ring_unlink(fu_shell->dwn.sfu_ptr, fu, &Faceuse::sfu_next, &Faceuse::sfu_last);
  red_ring_push(s->dwn.sfu_ptr, fu, &Faceuse::sfu_next, &Faceuse::sfu_last);
  fu->fus_ptr = s;
  fu->orientation = OUTSIDE;

  nfu1->fus_ptr = fu_shell;
  nfu1->fufu_mate_ptr = nfu2;
  nfu1->fulu_ptr = nlu1;
  nfu1->orientation = INSIDE;
  nfu1->fuf_ptr = nf;
  red_ring_push(fu_shell->dwn.sfu_ptr, nfu1, &Faceuse::sfu_next, &Faceuse::sfu_last);
  nfu2->fus_ptr = s;
  nfu2->fufu_mate_ptr = nfu1;
  nfu2->fulu_ptr = nlu2;
  nfu2->orientation = OUTSIDE;
  nfu2->fuf_ptr = nf;
  red_ring_push(s->dwn.sfu_ptr, nfu2, &Faceuse::sfu_next, &Faceuse::sfu_last);
  nf->ffu_ptr = nfu2;
  fu_mate->orientation = INSIDE;
  nl->llu_ptr = nlu2;

  nlu1->fulu_next = nlu1->fulu_last = nlu1;
  nlu1->lufu_ptr = nfu1;
  nlu1->lulu_mate_ptr = nlu2;
  nlu1->lul_ptr = nl;
  nlu1->downptr = EDGEUSE;
  nlu2->fulu_next = nlu2->fulu_last = nlu2;
  nlu2->lufu_ptr = nfu2;
  nlu2->lulu_mate_ptr = nlu1;
  nlu2->lul_ptr = nl;
  nlu2->downptr = EDGEUSE;

  std::vector<Edgeuse*> ne1(n), ne2(n);
  for (size_t i = 0; i < n; ++i) {
    Edgeuse* x = eu[i];
    Edge* e = x->eue_ptr;
    Edgeuse* er = x->eueu_radial_ptr;
    Vertex* vi = x->euvu_ptr->vuv_ptr;
    Vertex* vj = eu[(i + 1) % n]->euvu_ptr->vuv_ptr;
    Edgeuse* a = ne1[i] = red_new<Edgeuse>(EDGEUSE);
    Edgeuse* b = ne2[i] = red_new<Edgeuse>(EDGEUSE);
    Vertexuse* va = new_vertexuse();
    Vertexuse* vb = new_vertexuse();
    red_eu_set_vu(a, va);
    a->eueu_mate_ptr = b;
    a->eue_ptr = e;
    a->orientation = x->orientation;
    a->upptr = LOOPUSE;
    red_eu_set_lu(a, nlu1);
    a->eueu_radial_ptr = er;
    red_eu_set_vu(b, vb);
    b->eueu_mate_ptr = a;
    b->eue_ptr = e;
    b->orientation = x->eueu_mate_ptr->orientation;
    b->upptr = LOOPUSE;
    red_eu_set_lu(b, nlu2);
    b->eueu_radial_ptr = x;
    x->eueu_radial_ptr = b;
    er->eueu_radial_ptr = a;
    va->upptr = vb->upptr = EDGEUSE;
    va->up.vueu_ptr = a;
    vb->up.vueu_ptr = b;
    link_vu(va, vi, EDGEUSE, e, nullptr);
    link_vu(vb, vj, EDGEUSE, e, nullptr);
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    red_eu_join(ne1[i], ne1[j]);
    // The other side runs the reverse way.
    red_eu_join(ne2[j], ne2[i]);
  }
  red_lu_set_eu(nlu1, ne1[0]);
  red_lu_set_eu(nlu2, ne2[0]);

  *newf = nf;
  *newl = nl;
  *news = s;
  *newr = r;
  return 1;
}

int red_tear_edge_ok(Edge* e, Face* f_st, Region* r1, Region* r2, Edgeuse** neu_lst,
                     int n_eu_newe) {
  EdgePlan plan;
  return plan_edge(e, f_st, r1, r2, neu_lst, n_eu_newe, &plan) ? 1 : 0;
}

int red_tear_vertex_ok(Vertex* v, Vertexuse** vu_lst, int n_vu_newv) {
  VertexPlan plan;
  return plan_vertex(v, vu_lst, n_vu_newv, &plan) ? 1 : 0;
}

int red_tear_face_ok(Face* f) {
  if (f == nullptr || f->ffu_ptr == nullptr) return 0;
  Faceuse* fu = f->ffu_ptr;
  if (fu->orientation != OUTSIDE && fu->orientation != SAME) fu = fu->fufu_mate_ptr;
  Loopuse* lu = fu->fulu_ptr;
  if (lu == nullptr || lu->fulu_next != lu || lu->downptr != EDGEUSE) return 0;
  int neu = 0, nvu = 0;
  red_g_neulu(lu, &neu);
  red_g_nvulu(lu, &nvu);
  return neu == nvu && neu >= 1 ? 1 : 0;
}
