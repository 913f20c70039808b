// Connectivity traversals of a shell: across edges from face-use to
// face-use, and through vertices over face-uses, wire edges and lone
// vertices; the enclosure and same-shell tests and the collection of a
// connected piece into a shell.
//
// A descriptor is marked while its id is negative. The traversals keep
// their own stack, so their depth is not bounded by the call stack.
#include <vector>

#include "Red/red_link.h"
#include "Red/red_ops.h"
#include "Utl/utl_echo.h"

namespace {

template <class T>
bool marked(const T* d) { return d->cnt < 0; }

template <class T>
void toggle(T* d) { d->cnt = -d->cnt; }

// Whether a descriptor is to be visited by a pass that marks (mark 1) or
// unmarks (mark 0).
template <class T>
bool calls_for_visit(const T* d, int mark) { return mark == 1 ? !marked(d) : marked(d); }

Faceuse* fu_of(Edgeuse* eu) { return eu->up.eulu_ptr->lufu_ptr; }

void trace_side(const char* what, int side) {
  if (side == 1) utl_echo("%s is sMain%s\n", what, what[0] == 'e' ? "" : " crack face");
  else if (side == 2) utl_echo("%s is sOther%s\n", what, what[0] == 'e' ? "" : " crack face");
}

void trace_enter(Faceuse* fu) {
  utl_echo("Enter:\n");
  utl_echo("faceuse = %d with orientation = %d\n", fu->cnt, static_cast<int>(fu->orientation));
  utl_echo("face = %d\n", fu->fuf_ptr->cnt);
  trace_side("face", red_face_crack_side(fu->fuf_ptr));
}

void trace_adjacent(Faceuse* adj, Edge* e) {
  utl_echo("adj faceuse = %d with orientation = %d\n", adj->cnt, static_cast<int>(adj->orientation));
  utl_echo("adj face = %d\n", adj->fuf_ptr->cnt);
  trace_side("adj face", red_face_crack_side(adj->fuf_ptr));
  utl_echo("common edge = %d\n", e->cnt);
  trace_side("edge", red_edge_crack_side(e));
}

// The edge-uses of the edge loops of a face-use, one at a time: loop-uses
// from fulu_ptr along fulu_next, edge-uses from lueu_ptr along lueu_cw.
struct LoopWalk {
  Faceuse* fu;
  Loopuse* lu;
  Edgeuse* eu = nullptr;
  bool vertex_done = false;

  explicit LoopWalk(Faceuse* f) : fu(f), lu(f != nullptr ? f->fulu_ptr : nullptr) {}

  void next_loop() {
    lu = lu->fulu_next;
    eu = nullptr;
    vertex_done = false;
    if (lu == fu->fulu_ptr) lu = nullptr;
  }

  // Next edge-use of an edge loop, or null at the end.
  Edgeuse* next_edgeuse() {
    while (lu != nullptr) {
      if (lu->downptr == EDGEUSE && lu->dwn.lueu_ptr != nullptr) {
        Edgeuse* head = lu->dwn.lueu_ptr;
        Edgeuse* n = eu == nullptr ? head : eu->fwd.lueu_cw;
        if (eu == nullptr || n != head) {
          eu = n;
          return n;
        }
      }
      next_loop();
    }
    return nullptr;
  }

  // Next vertex reached from the face-use: the start of the radial use of
  // every edge-use, or the vertex of a vertex loop; null at the end.
  Vertex* next_vertex() {
    while (lu != nullptr) {
      if (lu->downptr == VERTEXUSE) {
        if (!vertex_done) {
          vertex_done = true;
          return lu->dwn.luvu_ptr->vuv_ptr;
        }
      } else if (lu->dwn.lueu_ptr != nullptr) {
        Edgeuse* head = lu->dwn.lueu_ptr;
        Edgeuse* n = eu == nullptr ? head : eu->fwd.lueu_cw;
        if (eu == nullptr || n != head) {
          eu = n;
          if (n->eueu_radial_ptr != nullptr) return n->eueu_radial_ptr->euvu_ptr->vuv_ptr;
          continue;
        }
      }
      next_loop();
    }
    return nullptr;
  }
};

// Clears the traversal mark of every face-use of a shell.
void unmark_faceuses(Shell* s) {
  Faceuse* head = s->dwn.sfu_ptr;
  if (head == nullptr) return;
  Faceuse* x = head;
  do {
    if (marked(x)) toggle(x);
    x = x->sfu_next;
  } while (x != head);
}

}  // namespace

void red_traverse_fu_shell(Faceuse* fu, Shell* s, int mark_flag, int pflag) {
  std::vector<LoopWalk> stack;
  auto enter = [&](Faceuse* f) {
    if (pflag == 1) trace_enter(f);
    toggle(f);
    if (s != nullptr) {
      red_ring_push(s->dwn.sfu_ptr, f, &Faceuse::sfu_next, &Faceuse::sfu_last);
      f->fus_ptr = s;
    }
    stack.emplace_back(f);
  };
  enter(fu);
  while (!stack.empty()) {
    Edgeuse* e = stack.back().next_edgeuse();
    if (e == nullptr) {
      stack.pop_back();
      continue;
    }
    if (e->eueu_radial_ptr == nullptr || e->eueu_radial_ptr->upptr != LOOPUSE) continue;
    Faceuse* adj = fu_of(e->eueu_radial_ptr);
    if (pflag == 1) trace_adjacent(adj, e->eue_ptr);
    if ((mark_flag == 1 && !marked(adj)) || (mark_flag == 0 && marked(adj))) enter(adj);
  }
}

void red_fill_shell_fu(Faceuse* fu, Shell* s) {
  s->dwn.sfu_ptr = nullptr;
  if (marked(fu)) {
    red_traverse_fu_shell(fu, s, 0, 0);
    return;
  }
  red_traverse_fu_shell(fu, s, 1, 0);
  unmark_faceuses(s);
}

int red_i_enclose(Face* newf, Shell* s, int pflag) {
  Faceuse* fu = newf->ffu_ptr;
  Faceuse* mate = fu->fufu_mate_ptr;
  if (pflag != 1) {
    // Breadth first from fu, stopping as soon as the mate is reached: a
    // face with a free edge reaches it at once. Only what was marked is
    // unmarked again; a face that encloses leaves the whole side marked,
    // as the full traversal does.
    std::vector<Faceuse*> seen;
    toggle(fu);
    seen.push_back(fu);
    bool reached = false;
    for (size_t k = 0; k < seen.size() && !reached; ++k) {
      LoopWalk w(seen[k]);
      for (Edgeuse* e = w.next_edgeuse(); e != nullptr; e = w.next_edgeuse()) {
        if (e->eueu_radial_ptr == nullptr || e->eueu_radial_ptr->upptr != LOOPUSE) continue;
        Faceuse* adj = fu_of(e->eueu_radial_ptr);
        if (marked(adj)) continue;
        toggle(adj);
        seen.push_back(adj);
        if (adj == mate) {
          reached = true;
          break;
        }
      }
    }
    if (!reached) return 1;
    for (Faceuse* x : seen) toggle(x);
    return 0;
  }
  red_traverse_fu_shell(fu, nullptr, 1, pflag);
  if (!marked(mate)) return 1;
  toggle(fu);
  toggle(mate);
  if (s->downptr == FACEUSE) unmark_faceuses(s);
  return 0;
}

void red_traverse_v_shell(Vertex* v, Shell* s, Shell* plac_s, int mark) {
  // One vertex being visited: its uses in ring order, and within a
  // face-use reached from a use, the vertices across that face-use.
  struct Frame {
    Vertex* v;
    Vertexuse* u = nullptr;
    bool walking = false;  // within the face-use reached from u
    LoopWalk walk{nullptr};
  };
  std::vector<Frame> stack;

  auto enter = [&](Vertex* x) {
    toggle(x);
    Vertexuse* first = x->vvu_ptr;
    if (first->upptr == SHELL) {
      if (plac_s != nullptr) {
        first->vuv_ptr = x;
        first->up.vus_ptr = plac_s;
        plac_s->downptr = VERTEXUSE;
        plac_s->dwn.svu_ptr = first;
        plac_s->dwn_seu_ptr = nullptr;
      }
      return;
    }
    Frame fr;
    fr.v = x;
    stack.push_back(fr);
  };

  auto visit_fu = [&](Frame& fr, Faceuse* f) {
    if (mark == 1 && !marked(f)) {
      if (plac_s != nullptr) {
        red_ring_push(plac_s->dwn.sfu_ptr, f, &Faceuse::sfu_next, &Faceuse::sfu_last);
        f->fus_ptr = plac_s;
        plac_s->downptr = FACEUSE;
      }
      toggle(f);
    } else if (mark == 0 && marked(f)) {
      toggle(f);
    }
    fr.walk = LoopWalk(f);
    fr.walking = true;
  };

  // The next vertex the frame leads to, or null when it is done.
  auto next_child = [&](Frame& fr) -> Vertex* {
    for (;;) {
      if (fr.walking) {
        if (Vertex* c = fr.walk.next_vertex()) return c;
        fr.walking = false;
      }
      if (fr.u == nullptr) {
        fr.u = fr.v->vvu_ptr;
      } else {
        fr.u = fr.u->vu_next;
        if (fr.u == fr.v->vvu_ptr) return nullptr;
      }
      Vertexuse* u = fr.u;
      if (u->upptr == LOOPUSE) {
        Faceuse* f = u->up.vulu_ptr->lufu_ptr;
        if (f->fus_ptr == s) visit_fu(fr, f);
      } else if (u->upptr == EDGEUSE) {
        Edgeuse* w = u->up.vueu_ptr;
        if (w->upptr == SHELL && w->up.eus_ptr == s) {
          Edgeuse* m = w->eueu_mate_ptr;
          if (mark == 1 && !marked(w)) {
            if (plac_s != nullptr) {
              red_seu_push(plac_s, w);
              w->up.eus_ptr = plac_s;
              red_seu_push(plac_s, m);
              m->up.eus_ptr = plac_s;
              if (plac_s->downptr != FACEUSE) plac_s->downptr = EDGEUSE;
            }
            toggle(w);
            toggle(m);
          } else if (mark == 0 && marked(w)) {
            toggle(w);
            toggle(m);
          }
          return m->euvu_ptr->vuv_ptr;
        }
        if (w->upptr == LOOPUSE && fu_of(w)->fus_ptr == s) visit_fu(fr, fu_of(w));
      }
    }
  };

  enter(v);
  while (!stack.empty()) {
    Vertex* c = next_child(stack.back());
    if (c == nullptr) {
      stack.pop_back();
      continue;
    }
    if (calls_for_visit(c, mark)) enter(c);
  }
}

int red_i_sameshell(Vertex* v1, Vertex* v2, Shell* s) {
  if (v1 == v2) return 1;
  red_traverse_v_shell(v1, s, nullptr, 1);
  int same = v2->cnt <= 0 ? 1 : 0;
  red_traverse_v_shell(v1, s, nullptr, 0);
  return same;
}

int red_fill_shell_eufu(Vertex* v, Shell* s, Shell* plac_s) {
  plac_s->dwn.sfu_ptr = nullptr;
  plac_s->dwn_seu_ptr = nullptr;
  red_traverse_v_shell(v, s, plac_s, 1);
  red_traverse_v_shell(v, plac_s, nullptr, 0);
  return 1;
}
