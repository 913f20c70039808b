// Make primitives: Euler-style operators that grow a radial-edge model
// while keeping every ring, radial cycle and up/down link consistent. Every
// precondition is checked before anything is made.
#include <tuple>
#include <vector>

#include "Err/err.h"
#include "Red/red_link.h"
#include "Red/red_loopsegs.h"
#include "Red/red_ops.h"

namespace {

// Builds and edits a model in which an edge is represented by pairs of edge-uses. Mates belong to
// the two sides of one face and start at opposite ends; radial partners lead on to the next face
// around the edge, and a wire edge has none. An operator that can refuse does so before it
// allocates, then links the new uses to their owners and into their rings. red_m_mr and red_m_sv
// start a model, red_m_ev and red_m_e add wires, red_m_f closes edges into faces, and the red_mm
// operators and red_esplit refine what exists.
void refuse(const char* mnemonic) { err_assert_error(ERR_INFORMATION, mnemonic, nullptr, ERR_NO_PARAM); }

Vertex* tail(Edgeuse* eu) { return eu->euvu_ptr->vuv_ptr; }

Vertexuse* new_vu(Vertex* v) {
  Vertexuse* vu = red_new<Vertexuse>(VERTEXUSE);
  vu->vuv_ptr = v;
  return vu;
}

void own_vu_by(Vertexuse* vu, Edgeuse* eu) {
  vu->upptr = EDGEUSE;
  vu->up.vueu_ptr = eu;
  red_eu_set_vu(eu, vu);
}

Edgeuse* new_eu(Edge* e, Orient o) {
  Edgeuse* eu = red_new<Edgeuse>(EDGEUSE);
  eu->eue_ptr = e;
  eu->orientation = o;
  // A null radial marks a wire edge; edge_uses stops on it.
  eu->eueu_radial_ptr = nullptr;
  return eu;
}

void mates(Edgeuse* a, Edgeuse* b) {
  red_lsegs_touch_eu(a);
  red_lsegs_touch_eu(b);
  a->eueu_mate_ptr = b;
  b->eueu_mate_ptr = a;
}

void radial(Edgeuse* a, Edgeuse* b) {
  a->eueu_radial_ptr = b;
  b->eueu_radial_ptr = a;
}

void put_in_loop(Edgeuse* eu, Loopuse* lu) {
  eu->upptr = LOOPUSE;
  red_eu_set_lu(eu, lu);
}

bool holds_faceuses(Shell* s) { return s->downptr == FACEUSE && s->dwn.sfu_ptr != nullptr; }

// The vertex-use at v for the first edge-use of a new wire edge e: the use
// of a lone vertex is taken over (its shell loses it), else a new use is
// linked next to the uses of e.
Vertexuse* wire_end_use(Vertex* v, Edge* e, Edgeuse* eu, bool take_lone) {
  Vertexuse* vu = v->vvu_ptr;
  if (take_lone && vu->upptr == SHELL) {
    Shell* s = vu->up.vus_ptr;
    s->dwn.svu_ptr = nullptr;
    s->downptr = EDGEUSE;
    own_vu_by(vu, eu);
    return vu;
  }
  vu = new_vu(v);
  own_vu_by(vu, eu);
  link_vu(vu, v, EDGEUSE, e, nullptr);
  return vu;
}

// The owner of a use for link_vu: its edge, or its loop.
void* vu_owner(Vertexuse* u) {
  if (u->upptr == EDGEUSE) return u->up.vueu_ptr->eue_ptr;
  if (u->upptr == LOOPUSE) return u->up.vulu_ptr->lul_ptr;
  return nullptr;
}

Loopuse* new_loopuse(Faceuse* fu, Loop* l) {
  Loopuse* lu = red_new<Loopuse>(LOOPUSE);
  lu->lufu_ptr = fu;
  lu->lul_ptr = l;
  return lu;
}

}  // namespace

int red_m_mr(Model** newm, Region** newr) {
  Model* m = red_new<Model>(MODEL);
  Region* r = red_new<Region>(REGION);
  m->mr_ptr = nullptr;
  red_ring_push(m->mr_ptr, r, &Region::mr_next, &Region::mr_last);
  r->rm_ptr = m;
  *newm = m;
  *newr = r;
  return 1;
}

int red_m_sv(Region* r, Shell** news, Vertex** newv) {
  Shell* s = red_new<Shell>(SHELL);
  Vertex* v = red_new<Vertex>(VERTEX);
  Vertexuse* vu = new_vu(v);
  red_ring_push(r->rs_ptr, s, &Shell::rs_next, &Shell::rs_last);
  s->sr_ptr = r;
  s->downptr = VERTEXUSE;
  s->dwn.svu_ptr = vu;
  s->dwn_seu_ptr = nullptr;
  red_ring_push(v->vvu_ptr, vu, &Vertexuse::vu_next, &Vertexuse::vu_last);
  vu->upptr = SHELL;
  vu->up.vus_ptr = s;
  *news = s;
  *newv = v;
  return 1;
}

int red_m_vl(Face* f, Vertex** newv, Loop** newl) {
  Vertex* v = red_new<Vertex>(VERTEX);
  Loop* l = red_new<Loop>(LOOP);
  Vertexuse* vu1 = new_vu(v);
  Vertexuse* vu2 = new_vu(v);
  Faceuse* fu1 = f->ffu_ptr;
  Faceuse* fu2 = fu1->fufu_mate_ptr;
  Loopuse* lu1 = new_loopuse(fu1, l);
  Loopuse* lu2 = new_loopuse(fu2, l);
  red_ring_add_last(fu1->fulu_ptr, lu1, &Loopuse::fulu_next, &Loopuse::fulu_last);
  red_ring_add_last(fu2->fulu_ptr, lu2, &Loopuse::fulu_next, &Loopuse::fulu_last);
  lu1->lulu_mate_ptr = lu2;
  lu2->lulu_mate_ptr = lu1;
  for (auto [lu, vu] : {std::pair{lu1, vu1}, std::pair{lu2, vu2}}) {
    lu->downptr = VERTEXUSE;
    red_lu_set_vu(lu, vu);
    vu->upptr = LOOPUSE;
    red_vu_set_lu(vu, lu);
    red_ring_push(v->vvu_ptr, vu, &Vertexuse::vu_next, &Vertexuse::vu_last);
  }
  l->llu_ptr = lu1;
  *newv = v;
  *newl = l;
  return 1;
}

// eu1 starts at v and eu2 at the new vertex. If v was alone in its shell, its use is taken over,
// so v still has one use afterwards; otherwise it gains one.
int red_m_ev(Vertex* v, Region* r, Edge** newe, Vertex** newv) {
  Vertexuse* vu;
  Edgeuse* eu;
  Loopuse* lu;
  Faceuse* fu;
  Shell* s;
  if (!red_i_vr(v, r, &vu, &eu, &lu, &fu, &s)) {
    refuse("NO_MEV_VU_R");
    return 0;
  }
  Edge* e = red_new<Edge>(EDGE);
  Vertex* nv = red_new<Vertex>(VERTEX);
  Edgeuse* eu1 = new_eu(e, SAME);
  Edgeuse* eu2 = new_eu(e, OPPOSITE);
  Vertexuse* nvu = new_vu(nv);
  wire_end_use(v, e, eu1, true);
  own_vu_by(nvu, eu2);
  red_ring_push(nv->vvu_ptr, nvu, &Vertexuse::vu_next, &Vertexuse::vu_last);
  mates(eu1, eu2);
  e->eeu_ptr = eu1;
  red_eu_put_on_shell(eu1, s);
  red_eu_put_on_shell(eu2, s);
  *newe = e;
  *newv = nv;
  return 1;
}

int red_m_e(Vertex* v1, Vertex* v2, Region* r, Edge** newe) {
  Vertexuse* vu;
  Edgeuse* eu;
  Loopuse* lu;
  Faceuse* fu;
  Shell *s1, *s2;
  if (!red_i_vr(v1, r, &vu, &eu, &lu, &fu, &s1) || !red_i_vr(v2, r, &vu, &eu, &lu, &fu, &s2)) {
    refuse("NO_ME_VU_R");
    return 0;
  }
  Edge* e = red_new<Edge>(EDGE);
  Edgeuse* eu1 = new_eu(e, SAME);
  Edgeuse* eu2 = new_eu(e, OPPOSITE);
  // Read before wire_end_use, which turns the owner of a lone use from shell into edge-use.
  bool v1_lone = v1->vvu_ptr->upptr == SHELL;
  wire_end_use(v1, e, eu1, true);
  // For a closed edge the use at the vertex may already belong to eu1, so the second end must get
  // one of its own.
  wire_end_use(v2, e, eu2, v1 != v2);
  mates(eu1, eu2);
  e->eeu_ptr = eu1;
  red_eu_put_on_shell(eu1, s1);
  red_eu_put_on_shell(eu2, s1);
  if (s1 == s2) {
    if (v1 == v2 && v1_lone) s1->downptr = EDGEUSE;
    *newe = e;
    return 1;
  }
  // The shell of v2 is merged into that of v1.
  bool s2_faces = holds_faceuses(s2);
  // Whether s2 holds face-uses has been noted before this call, since s1 must become a face shell
  // if it does; an s1 that already has faces keeps its kind.
  red_shell_absorb(s1, s2);
  if (s1->downptr == VERTEXUSE || s1->downptr == EDGEUSE) {
    if (s2_faces) s1->downptr = FACEUSE;
    else s1->downptr = EDGEUSE;
  }
  red_ring_unlink(r->rs_ptr, s2, &Shell::rs_next, &Shell::rs_last);
  red_kill_batch({{SHELL, s2}});
  *newe = e;
  return 1;
}

int red_m_f(int n, Edge** e_list, Face** f_list, Orient* f_orients, Orient* e_orients,
            Orient newf_orient, Face** newf, Loop** newl, Region** newr, Shell** news) {
  Vertex* vfirst;
  Shell* s;
  if (!red_i_el(n, e_list, f_list, f_orients, e_orients, &vfirst, &s)) {
    refuse("NO_MF_OKDATA");
    return 0;
  }
  Face* f = red_new<Face>(FACE);
  Loop* l = red_new<Loop>(LOOP);
  Faceuse* fu1 = red_new<Faceuse>(FACEUSE);
  Faceuse* fu2 = red_new<Faceuse>(FACEUSE);
  Loopuse* lu1 = new_loopuse(fu1, l);
  Loopuse* lu2 = new_loopuse(fu2, l);
  Orient o = newf_orient;
  if (o != SAME && o != OPPOSITE && o != INSIDE && o != OUTSIDE) o = UNSPECIFIED;
  fu1->orientation = o;
  fu2->orientation = red_pair_orient(o);
  fu1->fufu_mate_ptr = fu2;
  fu2->fufu_mate_ptr = fu1;
  for (auto [fu, lu] : {std::pair{fu1, lu1}, std::pair{fu2, lu2}}) {
    fu->fuf_ptr = f;
    fu->fulu_ptr = nullptr;
    red_ring_push(fu->fulu_ptr, lu, &Loopuse::fulu_next, &Loopuse::fulu_last);
    lu->downptr = EDGEUSE;
  }
  lu1->lulu_mate_ptr = lu2;
  lu2->lulu_mate_ptr = lu1;
  f->ffu_ptr = fu1;
  l->llu_ptr = lu1;

  std::vector<Edgeuse*> as(static_cast<size_t>(n)), bs(static_cast<size_t>(n));
  // vt walks the boundary: each edge is entered at near and left at far, which becomes the near
  // end of the next edge, so the edges must be listed in boundary order.
  Vertex* vt = vfirst;
  for (int i = 0; i < n; ++i) {
    Edge* e = e_list[i];
    Vertex *ea, *eb;
    red_g_ve(e, &ea, &eb);
    Vertex* near = vt;
    Vertex* far = ea == vt ? eb : ea;
    Edgeuse *a, *b;
    if (e->eeu_ptr->upptr == LOOPUSE) {
      Edgeuse* E;
      Loopuse* elu;
      Faceuse* efu;
      red_i_eufu(far, e, f_list[i], f_orients[i], e_orients[i], &E, &elu, &efu);
      // U has to be read before radial(E, a) overwrites the link. The new pair goes in between: E
      // and U were partners, afterwards E meets a and b meets U, which keeps the cycle around the
      // edge closed.
      Edgeuse* U = E->eueu_radial_ptr;
      a = new_eu(e, U->orientation);
      b = new_eu(e, E->orientation);
      Vertexuse* vua = new_vu(near);
      Vertexuse* vub = new_vu(far);
      own_vu_by(vua, a);
      own_vu_by(vub, b);
      mates(a, b);
      radial(E, a);
      radial(b, U);
      link_vu(vua, near, EDGEUSE, e, nullptr);
      link_vu(vub, far, EDGEUSE, e, nullptr);
    } else {
      // A wire edge has its two uses already, so they are reused; a is the one starting at near,
      // so that it runs with the walk.
      a = tail(e->eeu_ptr) == near ? e->eeu_ptr : e->eeu_ptr->eueu_mate_ptr;
      b = a->eueu_mate_ptr;
      // The shell is read from the use here, before put_in_loop makes the loop-use its parent.
      red_seu_unlink(a->up.eus_ptr, a);
      red_seu_unlink(b->up.eus_ptr, b);
      radial(a, b);
    }
    put_in_loop(a, lu1);
    put_in_loop(b, lu2);
    as[static_cast<size_t>(i)] = a;
    bs[static_cast<size_t>(i)] = b;
    vt = far;
  }
  for (int i = 0; i < n; ++i) {
    red_eu_join(as[static_cast<size_t>(i)], as[static_cast<size_t>((i + 1) % n)]);
    // The second side runs the other way round: for three edges side a goes a0, a1, a2 and side b
    // goes b0, b2, b1.
    red_eu_join(bs[static_cast<size_t>((i + 1) % n)], bs[static_cast<size_t>(i)]);
  }
  red_lu_set_eu(lu1, as[0]);
  red_lu_set_eu(lu2, bs[0]);

  *newf = f;
  *newl = l;
  *newr = nullptr;
  *news = nullptr;
  // Asked only once the uses are joined into rings. If the face closes off a region, fu1 stays in
  // s and fu2 starts the shell of the new region; otherwise both sides go into s.
  if (red_i_enclose(f, s, 0)) {
    Region* r = red_new<Region>(REGION);
    Shell* ns = red_new<Shell>(SHELL);
    Region* old = s->sr_ptr;
    r->rm_ptr = old->rm_ptr;
    red_ring_add_last(old->rm_ptr->mr_ptr, r, &Region::mr_next, &Region::mr_last);
    red_ring_push(r->rs_ptr, ns, &Shell::rs_next, &Shell::rs_last);
    ns->sr_ptr = r;
    ns->downptr = FACEUSE;
    ns->dwn.sfu_ptr = fu2;
    s->downptr = FACEUSE;
    s->dwn.sfu_ptr = fu1;
    red_fill_shell_fu(fu1, s);
    red_fill_shell_fu(fu2, ns);
    *newr = r;
    *news = ns;
  } else {
    if (s->downptr != FACEUSE) {
      s->downptr = FACEUSE;
      s->dwn.sfu_ptr = nullptr;
    }
    red_ring_push(s->dwn.sfu_ptr, fu1, &Faceuse::sfu_next, &Faceuse::sfu_last);
    red_ring_push(s->dwn.sfu_ptr, fu2, &Faceuse::sfu_next, &Faceuse::sfu_last);
    fu1->fus_ptr = s;
    fu2->fus_ptr = s;
  }
  return 1;
}

// Keeps the vertex-uses of one edge or loop next to each other in the ring of the vertex. With the
// ring A1, A2, B1 and a new use of A, the new one goes in after A2 and the head moves on to B1.
void link_vu(Vertexuse* newvu, Vertex* v_parent, Desc_type vu_type, Edge* e_parent,
             Loop* l_parent) {
  newvu->vuv_ptr = v_parent;
  Vertexuse*& head = v_parent->vvu_ptr;
  if (head == nullptr) {
    red_ring_push(head, newvu, &Vertexuse::vu_next, &Vertexuse::vu_last);
    return;
  }
  if (head->upptr == SHELL) {
    red_ring_add_last(head, newvu, &Vertexuse::vu_next, &Vertexuse::vu_last);
    return;
  }
  void* owner = vu_type == EDGEUSE ? static_cast<void*>(e_parent) : static_cast<void*>(l_parent);
  auto same_owner = [&](Vertexuse* u) {
    if (vu_type == EDGEUSE) return u->upptr == EDGEUSE && u->up.vueu_ptr->eue_ptr == e_parent;
    return u->upptr == LOOPUSE && u->up.vulu_ptr->lul_ptr == l_parent;
  };
  Vertexuse* found = nullptr;
  Vertexuse* u = head;
  do {
    if (u != newvu && same_owner(u)) {
      found = u;
      break;
    }
    u = u->vu_next;
  } while (u != head);
  if (found == nullptr) {
    // No use of this owner yet: the new one goes behind the group at the head instead, so that it
    // does not split that group.
    found = head;
    owner = vu_owner(head);
  }
  Vertexuse* last = found;
  while (last->vu_next != found && last->vu_next != newvu && owner != nullptr &&
         vu_owner(last->vu_next) == owner)
    last = last->vu_next;
  newvu->vu_last = last;
  newvu->vu_next = last->vu_next;
  last->vu_next->vu_last = newvu;
  last->vu_next = newvu;
  head = newvu->vu_next;
}

// Splices the four uses of a new edge in at a corner v of a loop. Where pred ran into s, pred now
// runs into eu1 and eu2 into s; on the mate side m runs into eu3 and eu4 into succ. With m_ev 1
// the gaps are closed from eu1 to eu2 and from eu3 to eu4, making a spur; with 0 the caller must
// see to them.
void link_wing(Vertex* v, Edge* e, Direction dir, Loopuse* lu, Edgeuse* eu1, Edgeuse* eu2,
               Edgeuse* eu3, Edgeuse* eu4, int m_ev) {
  Edgeuse* s = nullptr;
  if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr != nullptr) {
    Edgeuse* x = lu->dwn.lueu_ptr;
    do {
      // The corner is the one where e leaves v for CW, or where e arrives at v for any other
      // direction; this tells the corners apart when the loop passes v more than once.
      if (tail(x) == v && (dir == CW ? x->eue_ptr == e : x->bck.lueu_ccw->eue_ptr == e)) {
        s = x;
        break;
      }
      x = x->fwd.lueu_cw;
    } while (x != lu->dwn.lueu_ptr);
  }
  if (s == nullptr) {
    err_assert_error(ERR_TERMINAL, "NO_WING_EU_VU", nullptr, ERR_NO_PARAM);
    return;
  }
  Edgeuse* pred = s->bck.lueu_ccw;
  Edgeuse* m = s->eueu_mate_ptr;
  Edgeuse* succ = m->fwd.lueu_cw;
  red_eu_join(pred, eu1);
  red_eu_join(eu2, s);
  red_eu_join(m, eu3);
  red_eu_join(eu4, succ);
  if (m_ev == 1) {
    red_eu_join(eu1, eu2);
    red_eu_join(eu3, eu4);
  }
}

// Grows a spur from v into the face. The loop then runs along the new edge and back, so eu1 and
// eu2 are both in lu, and eu3 and eu4 both in its mate.
int red_mm_ev(Vertex* v, Edge* e, Direction dir, Face* f, Orient orient, Edge** newe,
              Vertex** newv) {
  Vertexuse* vu;
  Edgeuse* eu = nullptr;
  Loopuse* lu;
  Faceuse* fu;
  if (!red_i_vf(v, f, &vu, &eu, &lu, &fu)) {
    refuse("NO_MMEV_VU_F");
    return 0;
  }
  if (dir == CW || dir == CCW) {
    Edgeuse* feu;
    Loopuse* flu;
    Faceuse* ffu;
    if (e == nullptr || !red_i_ef(e, f, &feu, &flu, &ffu)) {
      refuse("NO_MMEV_EU_F");
      return 0;
    }
  }
  if (orient != UNSPECIFIED && orient != fu->orientation) {
    lu = lu->lulu_mate_ptr;
    fu = fu->fufu_mate_ptr;
    if (eu != nullptr) eu = eu->eueu_mate_ptr;
  }
  Loopuse* mlu = lu->lulu_mate_ptr;
  Edge* ne = red_new<Edge>(EDGE);
  Vertex* nv = red_new<Vertex>(VERTEX);
  Edgeuse* eu1 = new_eu(ne, SAME);
  Edgeuse* eu2 = new_eu(ne, OPPOSITE);
  Edgeuse* eu3 = new_eu(ne, SAME);
  Edgeuse* eu4 = new_eu(ne, OPPOSITE);
  Vertexuse* vu2 = new_vu(nv);
  Vertexuse* vu4 = new_vu(nv);
  own_vu_by(vu2, eu2);
  own_vu_by(vu4, eu4);
  red_ring_push(nv->vvu_ptr, vu4, &Vertexuse::vu_next, &Vertexuse::vu_last);
  red_ring_push(nv->vvu_ptr, vu2, &Vertexuse::vu_next, &Vertexuse::vu_last);
  // Starting at eu1, mate and radial links in turn give eu1, eu4, eu3, eu2 and eu1 again, one
  // closed cycle in which each mated pair has one use starting at v and one at nv.
  mates(eu1, eu4);
  mates(eu2, eu3);
  radial(eu1, eu2);
  radial(eu3, eu4);
  put_in_loop(eu1, lu);
  put_in_loop(eu2, lu);
  put_in_loop(eu3, mlu);
  put_in_loop(eu4, mlu);
  ne->eeu_ptr = eu1;
  // A vertex loop has no corner to splice into: its two vertex-uses pass to the uses leaving v,
  // and each side becomes a ring of two uses.
  if (lu->downptr == VERTEXUSE) {
    own_vu_by(lu->dwn.luvu_ptr, eu1);
    own_vu_by(mlu->dwn.luvu_ptr, eu3);
    lu->downptr = mlu->downptr = EDGEUSE;
    red_eu_join(eu1, eu2);
    red_eu_join(eu2, eu1);
    red_eu_join(eu3, eu4);
    red_eu_join(eu4, eu3);
    red_lu_set_eu(lu, eu1);
    red_lu_set_eu(mlu, eu3);
  } else {
    Vertexuse* vu1 = new_vu(v);
    Vertexuse* vu3 = new_vu(v);
    own_vu_by(vu1, eu1);
    own_vu_by(vu3, eu3);
    link_vu(vu1, v, EDGEUSE, ne, nullptr);
    link_vu(vu3, v, EDGEUSE, ne, nullptr);
    link_wing(v, e, dir, lu, eu1, eu2, eu3, eu4, 1);
  }
  *newe = ne;
  *newv = nv;
  return 1;
}

// The loop-use that l lists first goes to the first side of f and its mate to the other side;
// their orientations are not compared.
void red_lmove(Loop* l, Face* f) {
  red_topo_changed();
  Loopuse* lu1 = l->llu_ptr;
  Loopuse* lu2 = lu1->lulu_mate_ptr;
  Faceuse* to1 = f->ffu_ptr;
  for (auto [lu, to] : {std::pair{lu1, to1}, std::pair{lu2, to1->fufu_mate_ptr}}) {
    red_ring_unlink(lu->lufu_ptr->fulu_ptr, lu, &Loopuse::fulu_next, &Loopuse::fulu_last);
    red_ring_push(to->fulu_ptr, lu, &Loopuse::fulu_next, &Loopuse::fulu_last);
    lu->lufu_ptr = to;
  }
}

void red_smove(Shell* s, Region* r) {
  red_ring_unlink(s->sr_ptr->rs_ptr, s, &Shell::rs_next, &Shell::rs_last);
  red_ring_push(r->rs_ptr, s, &Shell::rs_next, &Shell::rs_last);
  s->sr_ptr = r;
}

namespace {

// Every use of an edge: around the radial cycle, each use followed by its
// mate (a wire edge has only its two uses).
std::vector<Edgeuse*> edge_uses(Edge* e) {
  std::vector<Edgeuse*> all;
  Edgeuse* first = e->eeu_ptr;
  Edgeuse* x = first;
  do {
    all.push_back(x);
    all.push_back(x->eueu_mate_ptr);
    // Crosses to the mate, then to the next face. The result holds mated pairs at places 0 and 1,
    // 2 and 3 and so on, which red_esplit relies on; a wire edge ends here on the null radial.
    x = x->eueu_mate_ptr->eueu_radial_ptr;
  } while (x != nullptr && x != first);
  return all;
}

// Gives every edge-use of the ring from head to lu.
void own_ring(Loopuse* lu, Edgeuse* head) {
  // The ring must be closed already, since the walk ends only on coming back to head.
  Edgeuse* x = head;
  do {
    put_in_loop(x, lu);
    x = x->fwd.lueu_cw;
  } while (x != head);
}

// Where a vertex lies on a face: the use chain red_i_vf gives.
struct Face_at {
  Vertexuse* vu;
  Edgeuse* eu;
  Loopuse* lu;
  Faceuse* fu;
  void to_mate() {
    lu = lu->lulu_mate_ptr;
    fu = fu->fufu_mate_ptr;
    if (eu != nullptr) eu = eu->eueu_mate_ptr;
  }
};

bool edge_on_face_refused(Edge* e, Direction dir, Face* f) {
  if ((dir != CW && dir != CCW) || e == nullptr) return false;
  Edgeuse* eu;
  Loopuse* lu;
  Faceuse* fu;
  return !red_i_ef(e, f, &eu, &lu, &fu);
}

}  // namespace

// Joins v1 and v2 across the face. If they lie on two loops, the loops merge and newf and newl
// come back null; if they lie on one loop, the edge cuts it and a new face takes one of the parts.
// Other loops of f stay with f.
int red_mm_e(Vertex* v1, Edge* e1, Direction dir1, Vertex* v2, Edge* e2, Direction dir2,
             Face* f, Orient orient, Edge** newe, Face** newf, Loop** newl) {
  Face_at a{}, b{};
  if (!red_i_vf(v1, f, &a.vu, &a.eu, &a.lu, &a.fu) || !red_i_vf(v2, f, &b.vu, &b.eu, &b.lu, &b.fu)) {
    refuse("NO_MME_VU_F");
    return 0;
  }
  if (edge_on_face_refused(e1, dir1, f) || edge_on_face_refused(e2, dir2, f)) {
    refuse("NO_MME_EU_F");
    return 0;
  }
  Edge* ne = red_new<Edge>(EDGE);
  Edgeuse* eu1 = new_eu(ne, SAME);
  Edgeuse* eu2 = new_eu(ne, OPPOSITE);
  Edgeuse* eu3 = new_eu(ne, SAME);
  Edgeuse* eu4 = new_eu(ne, OPPOSITE);
  if (orient != UNSPECIFIED) {
    if (a.fu->orientation != orient) a.to_mate();
    if (b.fu->orientation != orient) b.to_mate();
  }
  if (b.fu != a.fu) b.to_mate();  // both ends on the side found for v1
  Loopuse* lu = a.lu;
  Loopuse* mlu = lu->lulu_mate_ptr;
  mates(eu1, eu4);
  mates(eu2, eu3);
  radial(eu1, eu2);
  radial(eu3, eu4);
  ne->eeu_ptr = eu1;
  for (Edgeuse* x : {eu1, eu2}) put_in_loop(x, lu);
  for (Edgeuse* x : {eu3, eu4}) put_in_loop(x, mlu);
  *newe = ne;
  *newf = nullptr;
  *newl = nullptr;
  // The uses at one end: a vertex loop hands its two vertex-uses to the
  // edge-uses leaving it (out on lu, mout on its mate); otherwise new uses
  // are linked there and the edge-uses are winged in next to edge e.
  auto end_uses = [&](Vertex* v, Loopuse* at, Edgeuse* out, Edgeuse* in, Edgeuse* mout,
                      Edgeuse* min, Edge* e, Direction dir, int chain) {
    if (at->downptr == VERTEXUSE) {
      own_vu_by(at->dwn.luvu_ptr, out);
      own_vu_by(at->lulu_mate_ptr->dwn.luvu_ptr, mout);
      return true;
    }
    Vertexuse* vo = new_vu(v);
    Vertexuse* vm = new_vu(v);
    own_vu_by(vo, out);
    own_vu_by(vm, mout);
    link_vu(vo, v, EDGEUSE, ne, nullptr);
    link_vu(vm, v, EDGEUSE, ne, nullptr);
    link_wing(v, e, dir, at, out, in, mout, min, chain);
    return false;
  };

  if (a.lu->lul_ptr != b.lu->lul_ptr) {
    // Two loops of the face become one; the loop of v2 goes.
    Loopuse* lu2 = b.lu;
    Loopuse* mlu2 = lu2->lulu_mate_ptr;
    // Neither end closes its own gap, because the other end does it: the first loop runs through
    // eu1 into the second and comes back through eu2.
    bool loop1 = end_uses(v1, lu, eu1, eu2, eu3, eu4, e1, dir1, 0);
    bool loop2 = end_uses(v2, lu2, eu2, eu1, eu4, eu3, e2, dir2, 0);
    if (loop1) {
      red_eu_join(eu2, eu1);
      red_eu_join(eu4, eu3);
    }
    if (loop2) {
      red_eu_join(eu1, eu2);
      red_eu_join(eu3, eu4);
    }
    if (lu->downptr == VERTEXUSE) {
      lu->downptr = mlu->downptr = EDGEUSE;
      red_lu_set_eu(lu, eu1);
      red_lu_set_eu(mlu, eu3);
    }
    // The uses that came from the loop of v2 still name lu2 as their owner; they must be handed
    // over before lu2 is killed below.
    own_ring(lu, lu->dwn.lueu_ptr);
    own_ring(mlu, mlu->dwn.lueu_ptr);
    Loop* l2 = lu2->lul_ptr;
    red_ring_unlink(lu2->lufu_ptr->fulu_ptr, lu2, &Loopuse::fulu_next, &Loopuse::fulu_last);
    red_ring_unlink(mlu2->lufu_ptr->fulu_ptr, mlu2, &Loopuse::fulu_next, &Loopuse::fulu_last);
    red_kill_batch({{LOOP, l2}, {LOOPUSE, lu2}, {LOOPUSE, mlu2}});
    return 1;
  }

  // One loop: the edge cuts it in two and a new face takes one part.
  Faceuse* fu = lu->lufu_ptr;
  Faceuse* mfu = fu->fufu_mate_ptr;
  Face* nf = red_new<Face>(FACE);
  Loop* nl = red_new<Loop>(LOOP);
  Faceuse* nfu = red_new<Faceuse>(FACEUSE);
  Faceuse* nmfu = red_new<Faceuse>(FACEUSE);
  Loopuse* nlu = new_loopuse(nfu, nl);
  Loopuse* nmlu = new_loopuse(nmfu, nl);
  // Each new face-use copies the orientation of the side it is split from and joins the same
  // shell, so cutting a face makes no shell or region.
  for (auto [n, old, nlu_] : {std::tuple{nfu, fu, nlu}, std::tuple{nmfu, mfu, nmlu}}) {
    n->orientation = old->orientation;
    n->fus_ptr = old->fus_ptr;
    n->fuf_ptr = nf;
    red_ring_push(old->fus_ptr->dwn.sfu_ptr, n, &Faceuse::sfu_next, &Faceuse::sfu_last);
    red_ring_push(n->fulu_ptr, nlu_, &Loopuse::fulu_next, &Loopuse::fulu_last);
    nlu_->downptr = EDGEUSE;
  }
  nfu->fufu_mate_ptr = nmfu;
  nmfu->fufu_mate_ptr = nfu;
  nlu->lulu_mate_ptr = nmlu;
  nmlu->lulu_mate_ptr = nlu;
  nf->ffu_ptr = nfu;
  nl->llu_ptr = nlu;
  Edgeuse *keep, *take, *mkeep, *mtake;
  if (v1 == v2 && lu->downptr == VERTEXUSE) {
    // The new face is bounded by the new edge alone.
    own_vu_by(lu->dwn.luvu_ptr, eu1);
    own_vu_by(mlu->dwn.luvu_ptr, eu3);
    for (auto [x, vu_at] : {std::pair{eu2, v2}, std::pair{eu4, v2}}) {
      Vertexuse* vu = new_vu(vu_at);
      own_vu_by(vu, x);
      link_vu(vu, vu_at, EDGEUSE, ne, nullptr);
    }
    for (Edgeuse* x : {eu1, eu2, eu3, eu4}) red_eu_join(x, x);
    lu->downptr = mlu->downptr = EDGEUSE;
    take = eu1, keep = eu2, mtake = eu4, mkeep = eu3;
  } else {
    // The first call closes eu1 to eu2 for the time being, because the second has to walk the
    // whole ring to find its corner at v2. The second then overwrites that link: eu1 runs on into
    // the loop at v2, eu2 into the loop at v1, leaving two rings.
    end_uses(v1, lu, eu1, eu2, eu3, eu4, e1, dir1, 1);
    end_uses(v2, lu, eu2, eu1, eu4, eu3, e2, dir2, 0);
    // For different end vertices the new face takes the part containing e1: with CW eu2 runs on
    // into e1, otherwise e1 runs into eu1.
    if (v1 != v2 && dir1 == CW) take = eu2, keep = eu1, mtake = eu3, mkeep = eu4;
    else take = eu1, keep = eu2, mtake = eu4, mkeep = eu3;
  }
  red_lu_set_eu(lu, keep);
  red_lu_set_eu(mlu, mkeep);
  red_lu_set_eu(nlu, take);
  red_lu_set_eu(nmlu, mtake);
  own_ring(nlu, take);
  own_ring(nmlu, mtake);
  *newf = nf;
  *newl = nl;
  return 1;
}

// The new edge takes the end at v1 and e keeps the other; with v null that end is the first one
// red_g_ve gives. Each use of e gets a companion on ne, so loops and shells gain one use for each
// old one.
int red_esplit(Edge* e, Vertex* v, Edge** newe, Vertex** newv) {
  Vertex *ea, *eb;
  red_g_ve(e, &ea, &eb);
  Vertex* v1 = v != nullptr ? v : ea;
  if (v1 != ea && v1 != eb) {
    refuse("NO_ES_ORIGVERT");
    return 0;
  }
  Edge* ne = red_new<Edge>(EDGE);
  Vertex* nv = red_new<Vertex>(VERTEX);
  std::vector<Edgeuse*> uses = edge_uses(e);
  // Each old use and its new companion on ne, pair by pair (x starts at
  // v1, y is its mate).
  std::vector<std::pair<Edgeuse*, Edgeuse*>> made;
  auto companion = [&](Edgeuse* old) -> Edgeuse* {
    for (auto& [o, n] : made)
      if (o == old) return n;
    return nullptr;
  };
  for (size_t i = 0; i < uses.size(); i += 2) {
    Edgeuse* x = uses[i];
    Edgeuse* y = uses[i + 1];
    if (tail(x) != v1) std::swap(x, y);
    Edgeuse* nx = new_eu(ne, x->orientation);
    Edgeuse* ny = new_eu(ne, y->orientation);
    mates(nx, ny);
    // The use of v1 passes to nx; x and ny start at nv.
    own_vu_by(x->euvu_ptr, nx);
    Vertexuse* vx = new_vu(nv);
    own_vu_by(vx, x);
    link_vu(vx, nv, EDGEUSE, e, nullptr);
    Vertexuse* vy = new_vu(nv);
    own_vu_by(vy, ny);
    link_vu(vy, nv, EDGEUSE, ne, nullptr);
    if (x->upptr == SHELL) {
      red_eu_put_on_shell(nx, x->up.eus_ptr);
      red_eu_put_on_shell(ny, x->up.eus_ptr);
    } else {
      put_in_loop(nx, x->up.eulu_ptr);
      put_in_loop(ny, y->up.eulu_ptr);
      // Where p ran into x, the order is now p, nx, x; where y ran into q, it is y, ny, q. The
      // successor of y is read before y is joined to ny.
      red_eu_join(x->bck.lueu_ccw, nx);
      red_eu_join(nx, x);
      red_eu_join(ny, y->fwd.lueu_cw);
      red_eu_join(y, ny);
    }
    made.push_back({x, nx});
    made.push_back({y, ny});
  }
  // Needs a second pass, because a radial partner may belong to a pair made later. A wire edge has
  // a null partner, for which companion gives null.
  for (auto& [o, n] : made) n->eueu_radial_ptr = companion(o->eueu_radial_ptr);
  ne->eeu_ptr = companion(e->eeu_ptr);
  *newe = ne;
  *newv = nv;
  return 1;
}
