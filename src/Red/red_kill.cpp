// Kill primitives: an edge (joining two faces, splitting a loop or a
// shell), a vertex with all its edges, and the squeeze of an edge into one
// of its ends. Every refusal is decided before the model changes.
#include <algorithm>
#include <utility>
#include <vector>

#include "Err/err.h"
#include "Red/red_link.h"
#include "Red/red_ops.h"

bool red_k_e_rename_shorter = true;

namespace {

long exchanges = 0;

void refuse(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

Vertex* tail(Edgeuse* eu) { return eu->euvu_ptr->vuv_ptr; }

int nfe(Edge* e) {
  int n = 0;
  red_g_nfe(e, &n);
  return n;
}

int nlf(Face* f) {
  int n = 0;
  red_g_nlf(f, &n);
  return n;
}

bool only_use(Vertexuse* vu) { return vu->vu_next == vu; }

void kill_vu(Vertexuse* vu) {
  red_vu_unlink(vu);
  red_kill_batch({{VERTEXUSE, vu}});
}

// The use of a vertex hangs on shell s as its lone vertex-use.
void hang_on_shell(Vertexuse* vu, Shell* s, bool single) {
  vu->upptr = SHELL;
  vu->up.vus_ptr = s;
  if (single) {
    s->downptr = VERTEXUSE;
    s->dwn.svu_ptr = vu;
  }
}

// Joining wings x -> y on both sides of the face.
void join_wings(Edgeuse* x, Edgeuse* y) {
  red_eu_join(x, y);
  red_eu_join(y->eueu_mate_ptr, x->eueu_mate_ptr);
}

// The uses from..to (walking forwards; none when from is null) now belong
// to loop-use lu, their mates to lu's mate.
void owner_fix_arc(Edgeuse* from, Edgeuse* to, Loopuse* lu) {
  if (from == nullptr) return;
  Loopuse* mate = lu->lulu_mate_ptr;
  for (Edgeuse* x = from;; x = x->fwd.lueu_cw) {
    red_eu_set_lu(x, lu);
    red_eu_set_lu(x->eueu_mate_ptr, mate);
    if (x == to) break;
  }
}

// Whether the arc a0..a1 has more uses than b0..b1 (forwards; a null
// start is an empty arc), found in as many steps as the shorter one has.
bool longer_arc(Edgeuse* a0, Edgeuse* a1, Edgeuse* b0, Edgeuse* b1) {
  if (a0 == nullptr || !red_k_e_rename_shorter) return false;
  if (b0 == nullptr) return true;
  for (Edgeuse *x = a0, *y = b0;; x = x->fwd.lueu_cw, y = y->fwd.lueu_cw) {
    if (y == b1) return x != a1;
    if (x == a1) return false;
  }
}

// The records a and b trade the loop-uses they hold: afterwards b is what
// a was (its id, its place in its face-use's ring, its mate, loop and lone
// vertex-use) and a what b was. Edge-uses keep naming the record they
// named; the caller gives them their owner. Renaming the few uses of the
// shorter side this way keeps every edit as cheap as the smaller loop.
void exchange_loopuses(Loopuse* a, Loopuse* b) {
  ++exchanges;
  Loopuse t = *a;
  *a = *b;
  *b = t;
  std::swap(a->cnt, b->cnt);
  red_desc_swap_ids(LOOPUSE, a, b);
  auto map = [a, b](Loopuse*& slot) {
    if (slot == a) slot = b;
    else if (slot == b) slot = a;
  };
  std::vector<Loopuse*> lus;
  std::vector<Faceuse*> fus;
  std::vector<Loop*> loops;
  std::vector<Vertexuse*> vus;
  auto add = [](auto& list, auto* x) {
    if (x != nullptr && std::find(list.begin(), list.end(), x) == list.end()) list.push_back(x);
  };
  for (Loopuse* r : {a, b}) {
    add(lus, r);
    add(lus, r->fulu_next);
    add(lus, r->fulu_last);
    add(lus, r->lulu_mate_ptr);
    add(fus, r->lufu_ptr);
    add(loops, r->lul_ptr);
    if (r->downptr == VERTEXUSE) add(vus, r->dwn.luvu_ptr);
  }
  for (Loopuse* r : lus) {
    map(r->fulu_next);
    map(r->fulu_last);
    map(r->lulu_mate_ptr);
  }
  for (Faceuse* fu : fus) map(fu->fulu_ptr);
  for (Loop* l : loops) map(l->llu_ptr);
  for (Vertexuse* vu : vus)
    if (vu->upptr == LOOPUSE) map(vu->up.vulu_ptr);
}

void to_vertex_loop(Loopuse* lu, Vertexuse* vu) {
  lu->downptr = VERTEXUSE;
  red_lu_set_vu(lu, vu);
  vu->upptr = LOOPUSE;
  red_vu_set_lu(vu, lu);
}

// The use of e lying in loop-use lu, searched from e's first use.
Edgeuse* use_in(Edge* e, Loopuse* lu) {
  Edgeuse* x = e->eeu_ptr;
  for (Edgeuse* c : {x, x->eueu_radial_ptr, x->eueu_mate_ptr, x->eueu_mate_ptr->eueu_radial_ptr})
    if (c != nullptr && c->upptr == LOOPUSE && c->up.eulu_ptr == lu) return c;
  return x;
}

Loopuse* use_of_loop(Loop* l, Faceuse* fu) {
  return l->llu_ptr->lufu_ptr == fu ? l->llu_ptr : l->llu_ptr->lulu_mate_ptr;
}

void settle_shell(Shell* s) {
  if (s->downptr == VERTEXUSE) return;
  if (s->dwn.sfu_ptr != nullptr) s->downptr = FACEUSE;
  else if (s->dwn_seu_ptr != nullptr) s->downptr = EDGEUSE;
}

bool empty_shell(Shell* s) {
  return s->downptr != VERTEXUSE && s->dwn.sfu_ptr == nullptr && s->dwn_seu_ptr == nullptr;
}

void drop_shell(Shell* s) {
  red_ring_unlink(s->sr_ptr->rs_ptr, s, &Shell::rs_next, &Shell::rs_last);
  red_kill_batch({{SHELL, s}});
}

// Every use of vb moves to va.
void move_uses(Vertex* vb, Vertex* va) {
  Vertexuse* h = vb->vvu_ptr;
  if (h == nullptr) return;
  Vertexuse* x = h;
  do {
    x->vuv_ptr = va;
    x = x->vu_next;
  } while (x != h);
  red_ring_append(va->vvu_ptr, h, &Vertexuse::vu_next, &Vertexuse::vu_last);
  vb->vvu_ptr = nullptr;
}

// A wire edge killed at an end that kept no other use leaves that end a
// shell of its own, while the rest of s stays connected. The side holding
// `moving` goes to the new shell: when that is the lone end, it alone
// moves; otherwise s keeps what it holds and trades its id and its place
// in the region's shell ring with the new record, which takes the lone
// end. Either way the shells end as moving every use would leave them, at
// the cost of the lone end.
void split_off_lone_end(Shell* s, Vertexuse* lone, Vertex* moving, Shell** news) {
  Region* r = s->sr_ptr;
  Shell* ns = red_new<Shell>(SHELL);
  ns->sr_ptr = r;
  if (moving != lone->vuv_ptr) {
    // ns takes s's place in the ring, s the place a new shell takes.
    ns->rs_next = s;
    ns->rs_last = s->rs_last;
    s->rs_last->rs_next = ns;
    s->rs_last = ns;
    if (r->rs_ptr == s) r->rs_ptr = ns;
    red_ring_unlink(r->rs_ptr, s, &Shell::rs_next, &Shell::rs_last);
    red_ring_push(r->rs_ptr, s, &Shell::rs_next, &Shell::rs_last);
    red_desc_swap_ids(SHELL, s, ns);
    *news = s;
  } else {
    red_ring_push(r->rs_ptr, ns, &Shell::rs_next, &Shell::rs_last);
    *news = ns;
  }
  ns->downptr = VERTEXUSE;
  ns->dwn.svu_ptr = lone;
  ns->dwn_seu_ptr = nullptr;
  lone->up.vus_ptr = ns;
  settle_shell(s);
}

int kill_wire(Edge* e, Vertex* v, Loop** newl, Shell** news) {
  Edgeuse* eu1 = e->eeu_ptr;
  Edgeuse* eu2 = eu1->eueu_mate_ptr;
  Vertexuse* vu1 = eu1->euvu_ptr;
  Vertexuse* vu2 = eu2->euvu_ptr;
  Vertex* va = vu1->vuv_ptr;
  Vertex* vb = vu2->vuv_ptr;
  Shell* s = eu1->up.eus_ptr;
  if (v != nullptr && v != va && v != vb) {
    refuse("NO_KE_ORIGVERT");
    return 0;
  }
  red_seu_unlink(s, eu1);
  red_seu_unlink(s, eu2);
  if (va == vb) {
    kill_vu(vu2);
    if (only_use(vu1)) hang_on_shell(vu1, s, true);
    else kill_vu(vu1);
  } else {
    for (Vertexuse* vu : {vu1, vu2}) {
      if (only_use(vu)) hang_on_shell(vu, s, false);
      else kill_vu(vu);
    }
  }
  red_kill_batch({{EDGE, e}, {EDGEUSE, eu1}, {EDGEUSE, eu2}});
  if (red_k_e_rename_shorter && va != vb && only_use(vu1) != only_use(vu2)) {
    split_off_lone_end(s, only_use(vu1) ? vu1 : vu2, v == va ? va : vb, news);
    return 1;
  }
  if (red_i_sameshell(va, vb, s)) return 1;
  Region* r = s->sr_ptr;
  Shell* ns = red_new<Shell>(SHELL);
  red_ring_push(r->rs_ptr, ns, &Shell::rs_next, &Shell::rs_last);
  ns->sr_ptr = r;
  if (v == va) {
    red_fill_shell_eufu(va, s, ns);
    red_fill_shell_eufu(vb, s, s);
  } else {
    red_fill_shell_eufu(va, s, s);
    red_fill_shell_eufu(vb, s, ns);
  }
  settle_shell(s);
  settle_shell(ns);
  *news = ns;
  for (Shell* x : {s, ns})
    if (empty_shell(x)) {
      drop_shell(x);
      if (x == ns) *news = nullptr;
    }
  (void)newl;
  return 1;
}

void split_loop(Edge* e, Face* f1, Loop* l1, Loop** newl) {
  Faceuse* fu1 = f1->ffu_ptr;
  Faceuse* fu2 = fu1->fufu_mate_ptr;
  Loop* nl = red_new<Loop>(LOOP);
  Loopuse* nlu1 = red_new<Loopuse>(LOOPUSE);
  Loopuse* nlu2 = red_new<Loopuse>(LOOPUSE);
  nl->llu_ptr = nlu1;
  red_ring_add_last(fu1->fulu_ptr, nlu1, &Loopuse::fulu_next, &Loopuse::fulu_last);
  red_ring_add_last(fu2->fulu_ptr, nlu2, &Loopuse::fulu_next, &Loopuse::fulu_last);
  Loopuse* lu1 = use_of_loop(l1, fu1);
  Loopuse* lu2 = lu1->lulu_mate_ptr;
  Edgeuse* eu1 = use_in(e, lu1);
  Edgeuse* eu2 = eu1->eueu_radial_ptr;
  Edgeuse* eu3 = eu2->eueu_mate_ptr;
  Edgeuse* eu4 = eu3->eueu_radial_ptr;
  Vertexuse *vu1 = eu1->euvu_ptr, *vu2 = eu2->euvu_ptr, *vu3 = eu3->euvu_ptr, *vu4 = eu4->euvu_ptr;
  Edgeuse *w1 = eu1->bck.lueu_ccw, *w2 = eu1->fwd.lueu_cw;
  Edgeuse *w3 = eu2->bck.lueu_ccw, *w4 = eu2->fwd.lueu_cw;
  if (w4 == eu1) {
    to_vertex_loop(lu1, vu1);
    to_vertex_loop(lu2, vu3);
  } else {
    join_wings(w1, w4);
    red_lu_set_eu(lu1, w1);
    red_lu_set_eu(lu2, w1->eueu_mate_ptr);
    red_vu_unlink(vu1);
    red_vu_unlink(vu3);
    red_kill_batch({{VERTEXUSE, vu1}, {VERTEXUSE, vu3}});
  }
  if (w2 == eu2) {
    to_vertex_loop(nlu1, vu2);
    to_vertex_loop(nlu2, vu4);
  } else {
    join_wings(w3, w2);
    nlu1->downptr = nlu2->downptr = EDGEUSE;
    red_lu_set_eu(nlu1, w2);
    red_lu_set_eu(nlu2, w2->eueu_mate_ptr);
    red_vu_unlink(vu2);
    red_vu_unlink(vu4);
    red_kill_batch({{VERTEXUSE, vu2}, {VERTEXUSE, vu4}});
  }
  nlu1->lulu_mate_ptr = nlu2;
  nlu2->lulu_mate_ptr = nlu1;
  nlu1->lul_ptr = nlu2->lul_ptr = nl;
  nlu1->lufu_ptr = fu1;
  nlu2->lufu_ptr = fu2;
  // Every use still names lu1's record. The shorter of the two loops is
  // renamed: the new one's uses w2 .. w3, or else l1's uses w4 .. w1,
  // whose records then trade places.
  Edgeuse* kept = w4 == eu1 ? nullptr : w4;
  Edgeuse* moved = w2 == eu2 ? nullptr : w2;
  if (longer_arc(moved, w3, kept, w1)) {
    owner_fix_arc(kept, w1, nlu1);
    exchange_loopuses(lu1, nlu1);
    exchange_loopuses(lu2, nlu2);
  } else {
    owner_fix_arc(moved, w3, nlu1);
  }
  red_kill_batch({{EDGE, e}, {EDGEUSE, eu1}, {EDGEUSE, eu2}, {EDGEUSE, eu3}, {EDGEUSE, eu4}});
  *newl = nl;
}

void join_faces(Edge* e, Face* f1, Face* f2, Loop* l1, Loop* l2) {
  Faceuse* fu1 = f1->ffu_ptr;
  Faceuse* fu2 = fu1->fufu_mate_ptr;
  Loopuse* lu1 = use_of_loop(l1, fu1);
  Loopuse* lu2 = lu1->lulu_mate_ptr;
  Faceuse* fu3 = f2->ffu_ptr->orientation == fu1->orientation ? f2->ffu_ptr : f2->ffu_ptr->fufu_mate_ptr;
  Faceuse* fu4 = fu3->fufu_mate_ptr;
  Loopuse* lu3 = use_of_loop(l2, fu3);
  Loopuse* lu4 = lu3->lulu_mate_ptr;
  Edgeuse* eu1 = use_in(e, lu1);
  Edgeuse* eu2 = eu1->eueu_radial_ptr;
  Edgeuse* eu3 = eu2->eueu_mate_ptr;
  Edgeuse* eu4 = eu3->eueu_radial_ptr;
  Vertexuse *vu1 = eu1->euvu_ptr, *vu2 = eu2->euvu_ptr, *vu3 = eu3->euvu_ptr, *vu4 = eu4->euvu_ptr;
  Vertex* va = vu1->vuv_ptr;
  Vertex* vb = vu2->vuv_ptr;
  Edgeuse *w1 = eu1->bck.lueu_ccw, *w2 = eu1->fwd.lueu_cw;
  Edgeuse *w3 = eu2->bck.lueu_ccw, *w4 = eu2->fwd.lueu_cw;
  if (va == vb && w1 == eu1 && w3 == eu2) {
    to_vertex_loop(lu1, vu1);
    to_vertex_loop(lu2, vu3);
    red_vu_unlink(vu2);
    red_vu_unlink(vu4);
    red_kill_batch({{VERTEXUSE, vu2}, {VERTEXUSE, vu4}});
  } else {
    if (va == vb && w1 == eu1) {
      join_wings(w3, w4);
    } else if (va == vb && w3 == eu2) {
      join_wings(w1, w2);
    } else {
      join_wings(w1, w4);
      join_wings(w3, w2);
    }
    Edgeuse* head = w1 == eu1 ? w3 : w1;
    red_lu_set_eu(lu1, head);
    red_lu_set_eu(lu2, head->eueu_mate_ptr);
    // The uses that came from l2 run from w4 to w3 (none when l2 held only
    // e), l1's own from w2 to w1 (none when l1 held only e). The shorter
    // run is renamed; when that is l1's, lu1 and lu3 trade records.
    Edgeuse* absorbed = va == vb && w3 == eu2 ? nullptr : w4;
    Edgeuse* own = va == vb && w1 == eu1 ? nullptr : w2;
    if (longer_arc(absorbed, w3, own, w1)) {
      owner_fix_arc(own, w1, lu3);
      exchange_loopuses(lu1, lu3);
      exchange_loopuses(lu2, lu4);
      std::swap(lu1, lu3);
      std::swap(lu2, lu4);
    } else {
      owner_fix_arc(absorbed, w3, lu1);
    }
    for (Vertexuse* vu : {vu1, vu3, vu2, vu4}) red_vu_unlink(vu);
    red_kill_batch({{VERTEXUSE, vu1}, {VERTEXUSE, vu2}, {VERTEXUSE, vu3}, {VERTEXUSE, vu4}});
  }
  red_ring_unlink(fu3->fulu_ptr, lu3, &Loopuse::fulu_next, &Loopuse::fulu_last);
  red_ring_unlink(fu4->fulu_ptr, lu4, &Loopuse::fulu_next, &Loopuse::fulu_last);
  red_kill_batch({{LOOP, l2}, {LOOPUSE, lu3}, {LOOPUSE, lu4}});
  for (auto [from, to] : {std::pair{fu3, fu1}, std::pair{fu4, fu2}}) {
    if (Loopuse* h = from->fulu_ptr) {
      Loopuse* x = h;
      do {
        x->lufu_ptr = to;
        x = x->fulu_next;
      } while (x != h);
      red_ring_append(to->fulu_ptr, h, &Loopuse::fulu_next, &Loopuse::fulu_last);
    }
  }
  red_ring_unlink(fu3->fus_ptr->dwn.sfu_ptr, fu3, &Faceuse::sfu_next, &Faceuse::sfu_last);
  red_ring_unlink(fu4->fus_ptr->dwn.sfu_ptr, fu4, &Faceuse::sfu_next, &Faceuse::sfu_last);
  red_kill_batch({{FACE, f2}, {FACEUSE, fu3}, {FACEUSE, fu4}});
  red_kill_batch({{EDGE, e}, {EDGEUSE, eu1}, {EDGEUSE, eu2}, {EDGEUSE, eu3}, {EDGEUSE, eu4}});
}

bool is_end(Vertex* v, Edge* e) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  return v == a || v == b;
}

}  // namespace

long red_k_e_exchanges() { return exchanges; }

int red_k_e(Edge* e, Vertex* v, Face* f_surv, Loop** newl, Shell** news) {
  *newl = nullptr;
  *news = nullptr;
  int n = nfe(e);
  if (n > 2) {
    refuse("NON_KE_MANIF_F");
    return 0;
  }
  if (e->eeu_ptr->upptr == SHELL) return kill_wire(e, v, newl, news);
  if (n == 2) {
    Face *f1, *f2;
    Loop *l1, *l2;
    red_g_fmanife(e, UNSPECIFIED, nullptr, &f1, &f2, &l1, &l2);
    if (f1 == f2) {
      split_loop(e, f1, l1, newl);
      return 1;
    }
    if (f_surv != nullptr && f_surv != f1 && f_surv != f2) {
      refuse("NO_KE_ADAJSURV");
      return 0;
    }
    if (f_surv == f2) {
      std::swap(f1, f2);
      std::swap(l1, l2);
    }
    join_faces(e, f1, f2, l1, l2);
    return 1;
  }
  if (n == 1) {
    Face* f1;
    Loop* l1;
    red_g_fe(e, nullptr, FIRST, &f1, &l1);
    if (nlf(f1) > 1) {
      refuse("NOT_KEFLMS");
      return 0;
    }
    if (f1 == f_surv) {
      refuse("CANNOT_KE_SURVF");
      return 0;
    }
    // The edge's own refusal is decided before its face goes.
    if (v != nullptr && !is_end(v, e)) {
      refuse("NO_KE_ORIGVERT");
      return 0;
    }
    if (!red_k_f(f1, UNSPECIFIED)) return 0;
    return red_k_e(e, v, nullptr, newl, news);
  }
  return 1;
}

int red_k_v(Vertex* v, Face** f_surv) {
  *f_surv = nullptr;
  bool on_edges = false;
  {
    Vertexuse* h = v->vvu_ptr;
    Vertexuse* x = h;
    do {
      if (x->upptr == EDGEUSE) on_edges = true;
      x = x->vu_next;
    } while (x != h);
  }
  if (on_edges) {
    int ne = 0;
    red_g_nev(v, &ne);
    std::vector<Edge*> edges(static_cast<size_t>(ne));
    red_g_evlist(v, edges.data(), ne);
    for (Edge* e : edges) {
      int n = nfe(e);
      if (n > 2) {
        refuse("NON_KV_MANIF_F");
        return 0;
      }
      if (n == 1) {
        Face* f;
        Loop* l;
        red_g_fe(e, nullptr, FIRST, &f, &l);
        if (nlf(f) > 1) {
          refuse("NOT_KVEFLMS");
          return 0;
        }
        Vertex* dangle;
        if (!red_i_homogface(f, &dangle)) {
          refuse("FOUND_KF_DANGLE");
          return 0;
        }
      }
    }
    for (Edge* e : edges) {
      Loop* l;
      Shell* s;
      if (!red_k_e(e, v, nullptr, &l, &s)) return 0;
    }
  }
  Vertexuse* vu = v->vvu_ptr;
  if (vu->upptr == LOOPUSE) {
    Face* f = vu->up.vulu_ptr->lufu_ptr->fuf_ptr;
    Faceuse* fu1 = f->ffu_ptr->orientation == OUTSIDE ? f->ffu_ptr : f->ffu_ptr->fufu_mate_ptr;
    Faceuse* fu2 = fu1->fufu_mate_ptr;
    Loopuse* lu1 = vu->up.vulu_ptr->lufu_ptr == fu1 ? vu->up.vulu_ptr : vu->up.vulu_ptr->lulu_mate_ptr;
    Loopuse* lu2 = lu1->lulu_mate_ptr;
    Loop* l = lu1->lul_ptr;
    Vertexuse* vu1 = lu1->dwn.luvu_ptr;
    Vertexuse* vu2 = lu2->dwn.luvu_ptr;
    if (nlf(f) > 1) {
      *f_surv = f;
      red_kill_batch({{VERTEX, v}, {VERTEXUSE, vu1}, {VERTEXUSE, vu2}});
      red_ring_unlink(fu1->fulu_ptr, lu1, &Loopuse::fulu_next, &Loopuse::fulu_last);
      red_ring_unlink(fu2->fulu_ptr, lu2, &Loopuse::fulu_next, &Loopuse::fulu_last);
      red_kill_batch({{LOOP, l}, {LOOPUSE, lu1}, {LOOPUSE, lu2}});
      return 1;
    }
    Shell* s1 = fu1->fus_ptr;
    Shell* s2 = fu2->fus_ptr;
    Region* r1 = s1->sr_ptr;
    Region* r2 = s2->sr_ptr;
    red_ring_unlink(s1->dwn.sfu_ptr, fu1, &Faceuse::sfu_next, &Faceuse::sfu_last);
    red_ring_unlink(s2->dwn.sfu_ptr, fu2, &Faceuse::sfu_next, &Faceuse::sfu_last);
    red_kill_batch({{VERTEX, v}, {VERTEXUSE, vu1}, {VERTEXUSE, vu2}});
    red_kill_batch({{LOOP, l}, {LOOPUSE, lu1}, {LOOPUSE, lu2}});
    red_kill_batch({{FACE, f}, {FACEUSE, fu1}, {FACEUSE, fu2}});
    if (s1 != s2 && r1 != r2) {
      red_ring_unlink(r2->rs_ptr, s2, &Shell::rs_next, &Shell::rs_last);
      for (Shell* s = r2->rs_ptr; s != nullptr;) {
        s->sr_ptr = r1;
        s = s->rs_next;
        if (s == r2->rs_ptr) break;
      }
      red_ring_append(r1->rs_ptr, r2->rs_ptr, &Shell::rs_next, &Shell::rs_last);
      red_ring_unlink(r1->rs_ptr, s1, &Shell::rs_next, &Shell::rs_last);
      red_kill_batch({{SHELL, s1}, {SHELL, s2}});
      Model* m = r2->rm_ptr;
      red_ring_unlink(m->mr_ptr, r2, &Region::mr_next, &Region::mr_last);
      red_kill_batch({{REGION, r2}});
    } else {
      // Both sides in one shell, or two shells of one region: each shell
      // left empty goes, the regions stay.
      settle_shell(s1);
      if (empty_shell(s1)) drop_shell(s1);
      if (s2 != s1) {
        settle_shell(s2);
        if (empty_shell(s2)) drop_shell(s2);
      }
    }
    return 1;
  }
  Shell* s = vu->up.vus_ptr;
  red_kill_batch({{VERTEX, v}, {VERTEXUSE, vu}});
  drop_shell(s);
  return 1;
}

int red_esqueeze(Edge* e, Vertex* v, Vertex** v_surv) {
  *v_surv = nullptr;
  Edgeuse* eu0 = e->eeu_ptr;
  if (eu0->upptr == SHELL) {
    Edgeuse* eu1 = (v == nullptr || tail(eu0) == v) ? eu0 : eu0->eueu_mate_ptr;
    Edgeuse* eu2 = eu1->eueu_mate_ptr;
    Vertexuse* vu1 = eu1->euvu_ptr;
    Vertexuse* vu2 = eu2->euvu_ptr;
    Vertex* va = vu1->vuv_ptr;
    Vertex* vb = vu2->vuv_ptr;
    if (v != nullptr && v != va) {
      refuse("NO_EZ_ORIGVERT");
      return 0;
    }
    Shell* s = eu1->up.eus_ptr;
    red_seu_unlink(s, eu1);
    red_seu_unlink(s, eu2);
    red_kill_batch({{EDGE, e}, {EDGEUSE, eu1}, {EDGEUSE, eu2}});
    if (va == vb) {
      kill_vu(vu2);
      if (only_use(vu1)) hang_on_shell(vu1, s, true);
      else kill_vu(vu1);
    } else {
      kill_vu(vu2);
      bool alone = only_use(vu1);
      bool vb_uses = vb->vvu_ptr != nullptr;
      if (alone && !vb_uses) {
        hang_on_shell(vu1, s, true);
      } else {
        kill_vu(vu1);
        if (vb_uses) move_uses(vb, va);
      }
      red_kill_batch({{VERTEX, vb}});
    }
    *v_surv = va;
    return 1;
  }
  int n = nfe(e);
  Vertex* va = tail(eu0);
  Vertex* vb = tail(eu0->eueu_mate_ptr);
  if (v != nullptr && v != va) std::swap(va, vb);
  if (v != nullptr && v != va) {
    refuse("NO_EZ_ORIGVERT");
    return 0;
  }
  if (va == vb) {
    if (n > 2) {
      refuse("NON_EZ_MANIF_F");
      return 0;
    }
    Face *f1, *f2;
    Loop *l1, *l2;
    red_g_fmanife(e, UNSPECIFIED, nullptr, &f1, &f2, &l1, &l2);
    auto uses = [](Face* f) {
      int sum = 0;
      Loopuse* h = f->ffu_ptr->fulu_ptr;
      Loopuse* x = h;
      do {
        int k = 0;
        red_g_neul(x->lul_ptr, &k);
        sum += k;
        x = x->fulu_next;
      } while (x != h);
      return sum;
    };
    Face* surv = uses(f1) > 1 ? f1 : uses(f2) > 1 ? f2 : nlf(f2) > 1 ? f2 : f1;
    Loop* nl;
    Shell* ns;
    if (!red_k_e(e, va, surv, &nl, &ns)) return 0;
    *v_surv = va;
    return 1;
  }
  int nva = 0, nvb = 0;
  red_g_nev(va, &nva);
  red_g_nev(vb, &nvb);
  if (nvb == 1) {
    Face* fs;
    if (!red_k_v(vb, &fs)) return 0;
  } else if (nva == 1) {
    Edgeuse* eu1 = tail(eu0) == va ? eu0 : eu0->eueu_radial_ptr;
    Edgeuse* eu2 = eu1->eueu_radial_ptr;
    Edgeuse* eu3 = eu2->eueu_mate_ptr;
    Edgeuse* eu4 = eu3->eueu_radial_ptr;
    Edgeuse *w1 = eu1->fwd.lueu_cw, *w2 = eu2->bck.lueu_ccw;
    Edgeuse *w3 = eu3->fwd.lueu_cw, *w4 = eu4->bck.lueu_ccw;
    red_eu_join(w2, w1);
    red_eu_join(w4, w3);
    Loopuse* lua = eu1->up.eulu_ptr;
    Loopuse* lub = eu3->up.eulu_ptr;
    if (lua->dwn.lueu_ptr == eu1 || lua->dwn.lueu_ptr == eu2) red_lu_set_eu(lua, w1);
    if (lub->dwn.lueu_ptr == eu3 || lub->dwn.lueu_ptr == eu4) red_lu_set_eu(lub, w3);
    Vertexuse *vu1 = eu1->euvu_ptr, *vu2 = eu2->euvu_ptr, *vu3 = eu3->euvu_ptr, *vu4 = eu4->euvu_ptr;
    for (Vertexuse* vu : {vu1, vu3, vu2, vu4}) red_vu_unlink(vu);
    move_uses(vb, va);
    red_kill_batch({{EDGE, e}, {EDGEUSE, eu1}, {EDGEUSE, eu2}, {EDGEUSE, eu3}, {EDGEUSE, eu4}});
    red_kill_batch({{VERTEX, vb}, {VERTEXUSE, vu1}, {VERTEXUSE, vu2}, {VERTEXUSE, vu3}, {VERTEXUSE, vu4}});
  } else {
    Edgeuse* cur = tail(eu0) == va ? eu0 : eu0->eueu_mate_ptr;
    for (int i = 0; i < n; ++i) {
      Edgeuse* eu1 = cur;
      Edgeuse* eu2 = eu1->eueu_mate_ptr;
      cur = eu2->eueu_radial_ptr;
      Vertexuse* vua = eu1->euvu_ptr;
      Vertexuse* vub = eu2->euvu_ptr;
      red_lueu_unlink(eu1->up.eulu_ptr, eu1);
      red_lueu_unlink(eu2->up.eulu_ptr, eu2);
      red_kill_batch({{EDGEUSE, eu1}, {EDGEUSE, eu2}});
      red_vu_unlink(vua);
      red_vu_unlink(vub);
      red_kill_batch({{VERTEXUSE, vua}, {VERTEXUSE, vub}});
    }
    move_uses(vb, va);
    red_kill_batch({{EDGE, e}});
    red_kill_batch({{VERTEX, vb}});
  }
  *v_surv = va;
  return 1;
}
