// Adjacency queries: direct relations, iterators over the rings of the
// structure, counts and lists. They only read the structure.
#include <cstddef>
#include <vector>

#include "Red/red_ops.h"
#include "Red/red_ring.h"
#include "Utl/utl_echo.h"

namespace {

// Per-level cursors (slot curqlev).
Edgeuse* eufe[NumQLevs];
// The iterators further down keep separate arrays, so a walk with one does not disturb a walk with
// another at the same level. Two walks with the same iterator at one level share a cursor,
// whatever entity they are given, and need different values of curqlev.
Loopuse* lulf[NumQLevs];
Edgeuse* euvul[NumQLevs];
Edgeuse* euvl[NumQLevs];
Edgeuse* euvlu[NumQLevs];
Edgeuse* euel[NumQLevs];
Vertexuse* vuev[NumQLevs];
Vertexuse* vufv[NumQLevs];
Faceuse* fufs[NumQLevs];
Vertexuse* vurv[NumQLevs];
Vertexuse* vusv[NumQLevs];

// Alternation flag of red_g_eue: the next NEXT follows the radial link.
int lastcall_mate_ptr = 0;

// One step of an iterator over a ring with head `head` from cursor `cur`.
template <class T, class N, class L>
T* dll_step(T* head, T* cur, Query_type q, N next, L last) {
  // An empty ring yields null for any request, and since callers store the result, their cursor is
  // cleared too.
  if (head == nullptr) {
    utl_echo("dll_query : empty list\n");
    return nullptr;
  }
  // The ring has no end marker: NEXT from the last member wraps to the head, so callers detect the
  // end by meeting their first result again. For a ring A, B, C the answers are A, B, C, A. With a
  // null cursor NEXT starts at the head and PREVIOUS at the last member.
  switch (q) {
    case FIRST: return head;
    case LAST: return last(head);
    case NEXT: return cur != nullptr ? next(cur) : head;
    case PREVIOUS: return last(cur != nullptr ? cur : head);
    default: return cur;
  }
}

Edgeuse* cw(Edgeuse* x) { return x->fwd.lueu_cw; }
Edgeuse* ccw(Edgeuse* x) { return x->bck.lueu_ccw; }
Vertexuse* vu_nx(Vertexuse* x) { return x->vu_next; }
Vertexuse* vu_ls(Vertexuse* x) { return x->vu_last; }

// Tells an iterator which way to scan on when the member it lands on does not qualify, so that
// LAST and PREVIOUS skip backwards.
bool forward(Query_type q) { return q != LAST && q != PREVIOUS; }

// The vertex an edge-use starts from; the mate's tail is therefore the other end of the edge.
Vertex* tail(Edgeuse* eu) { return eu->euvu_ptr->vuv_ptr; }

// The face-use of a use of a vertex lying in a loop, else null.
Faceuse* vu_faceuse(Vertexuse* u) {
  // A loop of a single vertex owns the vertex-use directly, while a loop of edges owns it through
  // an edge-use. Uses on a shell, or on an edge-use the shell owns, belong to no face and give
  // null.
  if (u->upptr == LOOPUSE) return u->up.vulu_ptr->lufu_ptr;
  if (u->upptr == EDGEUSE && u->up.vueu_ptr->upptr == LOOPUSE)
    return u->up.vueu_ptr->up.eulu_ptr->lufu_ptr;
  return nullptr;
}

// The shell a use of a vertex lies in.
Shell* vu_shell(Vertexuse* u) {
  // Climbs the owner links until a shell is reached: directly for a lone vertex, through the
  // face-use for a loop, and for an edge-use by whichever of the two owns it.
  switch (u->upptr) {
    case SHELL: return u->up.vus_ptr;
    case LOOPUSE: return u->up.vulu_ptr->lufu_ptr->fus_ptr;
    case EDGEUSE: {
      Edgeuse* eu = u->up.vueu_ptr;
      if (eu->upptr == SHELL) return eu->up.eus_ptr;
      if (eu->upptr == LOOPUSE) return eu->up.eulu_ptr->lufu_ptr->fus_ptr;
      return nullptr;
    }
    default: return nullptr;
  }
}

template <class T>
bool listed(const std::vector<T*>& v, T* x) {
  for (T* y : v)
    if (y == x) return true;
  return false;
}

// Keeps the order of first sighting and drops nulls, so iterator results can be passed in
// unchecked. The search is linear, so the cost grows with the square of the list.
template <class T>
void add_unique(std::vector<T*>& v, T* x) {
  if (x != nullptr && !listed(v, x)) v.push_back(x);
}

// Writes at most n entries and leaves the rest of the array as it was when v is shorter, so the
// caller needs the matching count to know how many are valid.
template <class T>
void copy_out(const std::vector<T*>& v, T** out, int n) {
  for (int i = 0; i < n && i < static_cast<int>(v.size()); ++i) out[i] = v[i];
}

// Steps of an iterator by the protocol FIRST, then NEXT until the first
// result comes again. it(q) performs one request and returns its result.
template <class It>
int count_protocol(It it) {
  // The end is found by comparing results, not cursors: A, B, C, A counts 3. The iterator must
  // come back to its first result or give null, otherwise the loop does not end. A later result
  // that repeats is counted again.
  void* first = it(FIRST);
  if (first == nullptr) return 0;
  int n = 1;
  for (;;) {
    void* r = it(NEXT);
    if (r == nullptr || r == first) break;
    ++n;
  }
  return n;
}

// The loop-uses of a face's first face-use.
template <class Fn>
void each_loopuse(Face* f, Fn fn) {
  // Walks one side of the face only; the loop-uses of the mate face-use are not visited.
  Loopuse* head = f->ffu_ptr->fulu_ptr;
  if (head == nullptr) return;
  Loopuse* lu = head;
  do {
    // The link to the next loop-use is read after fn returns, so fn must not unlink or free lu.
    fn(lu);
    lu = lu->fulu_next;
  } while (lu != head);
}

// Distinct results of a per-vertex iterator: FIRST, then NEXT once per
// remaining vertex-use.
template <class T, class It>
std::vector<T*> distinct_at_vertex(Vertex* v, It it, bool none_without_first = false) {
  // The iterators used here may give the same entity for several vertex-uses, so meeting the first
  // result again would not prove the end. The number of vertex-uses bounds the requests instead,
  // and repeats are dropped. A per-level iterator passed in has its cursor at curqlev restarted,
  // which breaks a caller's own walk with it at that level.
  std::vector<T*> out;
  int n = 0;
  red_g_nvuv(v, &n);
  T* r = nullptr;
  it(FIRST, &r);
  // For faces, a null first answer settles the matter and saves the remaining requests.
  if (r == nullptr && none_without_first) return out;
  add_unique(out, r);
  for (int i = 1; i < n; ++i) {
    it(NEXT, &r);
    add_unique(out, r);
  }
  return out;
}

// The faces at a vertex; none when the first request finds none.
std::vector<Face*> faces_at(Vertex* v) {
  return distinct_at_vertex<Face>(v, [v](Query_type q, Face** f) { red_g_fv(v, q, f); }, true);
}

std::vector<Edge*> edges_at(Vertex* v) {
  std::vector<Edge*> out;
  Vertexuse* u = nullptr;
  int n = 0;
  red_g_nvuv(v, &n);
  // Visits the vertex-uses with a local cursor instead of red_g_ev, so a red_g_ev walk in progress
  // is not disturbed. An edge that both starts and ends at v is met twice but listed once.
  for (int i = 0; i < n; ++i) {
    red_g_vuv(v, i == 0 ? FIRST : NEXT, &u);
    if (u->upptr == EDGEUSE) add_unique(out, u->up.vueu_ptr->eue_ptr);
  }
  return out;
}

// Walks radially around e and lists the distinct faces, at most cap of them. When tail_v is given,
// the edge-use starting there is taken from each mate pair, which decides the loop reported. If
// loops is given, its entry i is the loop through which face i was found.
std::vector<Face*> faces_around(Edge* e, Vertex* tail_v, std::vector<Loop*>* loops, int cap) {
  std::vector<Face*> out;
  Edgeuse* first = e->eeu_ptr;
  // An edge owned by a shell bounds no face.
  if (first == nullptr || first->upptr != LOOPUSE) return out;
  Edgeuse* eu = first;
  do {
    if (eu->upptr == LOOPUSE) {
      Edgeuse* use = eu;
      if (tail_v != nullptr && tail(use) != tail_v) {
        use = use->eueu_mate_ptr;
        // Neither end of the edge is tail_v, so the walk stops.
        if (tail(use) != tail_v) break;
      }
      Face* f = use->up.eulu_ptr->lufu_ptr->fuf_ptr;
      // Face and loop are added together or not at all, which keeps the two lists the same length.
      if (!listed(out, f)) {
        // Guards a cap of zero or less; the test after the push ends the walk as soon as the list
        // is full.
        if (static_cast<int>(out.size()) >= cap) break;
        out.push_back(f);
        if (loops != nullptr) loops->push_back(use->up.eulu_ptr->lul_ptr);
        if (static_cast<int>(out.size()) >= cap) break;
      }
    }
    // The mate is the same face's other side and its radial link leads to the next face. With
    // faces A and B the walk goes A1, over A2 to B1, over B2 back to A1. Arriving at either
    // edge-use of the first pair ends it.
    eu = eu->eueu_mate_ptr->eueu_radial_ptr;
  } while (eu != nullptr && eu != first && eu != first->eueu_mate_ptr);
  return out;
}

std::vector<Region*> regions_around(Edge* e) {
  std::vector<Region*> out;
  // The cap of 1 << 30 stands for no practical limit. Each face contributes the regions on its two
  // sides, so two faces that separate the same two regions still give 2.
  for (Face* f : faces_around(e, nullptr, nullptr, 1 << 30)) {
    Region *r1, *r2;
    red_g_rf(f, &r1, &r2);
    add_unique(out, r1);
    add_unique(out, r2);
  }
  return out;
}

// Edges of a loop-use by the protocol of red_g_el; vertices likewise.
std::vector<Edge*> loop_edges(Loopuse* lu) {
  std::vector<Edge*> out;
  // A loop of a single vertex has no edges, and its dwn must not be read as an edge-use.
  if (lu->downptr != EDGEUSE || lu->dwn.lueu_ptr == nullptr) return out;
  Edgeuse* eu = lu->dwn.lueu_ptr;
  // The walk ends at the first edge-use or when the first edge turns up again through another use,
  // the same end count_protocol finds with red_g_el. Uses of e1, e2, e1, e3 thus give e1, e2.
  // Other edges that occur twice are listed twice.
  Edge* first = eu->eue_ptr;
  do {
    out.push_back(eu->eue_ptr);
    eu = eu->fwd.lueu_cw;
  } while (eu != lu->dwn.lueu_ptr && eu->eue_ptr != first);
  return out;
}

// Appends the vertices of a loop-use to out, in loop order.
void append_loop_vertices(Loopuse* lu, std::vector<Vertex*>& out) {
  if (lu->downptr == VERTEXUSE) {
    out.push_back(lu->dwn.luvu_ptr->vuv_ptr);
    return;
  }
  Edgeuse* eu = lu->dwn.lueu_ptr;
  if (eu == nullptr) return;
  // The end test compares vertices as well as edge-uses, so tails A, B, A, C give A, B. A closed
  // edge alone in its loop gives its one vertex.
  Vertex* first = tail(eu);
  do {
    out.push_back(tail(eu));
    eu = eu->fwd.lueu_cw;
  } while (eu != lu->dwn.lueu_ptr && tail(eu) != first);
}

std::vector<Vertex*> loop_vertices(Loopuse* lu) {
  std::vector<Vertex*> out;
  append_loop_vertices(lu, out);
  return out;
}

// Per-level iterator over the edge-uses of a loop-use.
Edgeuse* loop_step(Loopuse* lu, Edgeuse** cursor, Query_type q) {
  // The caller must have made sure that the loop-use holds edges, because dwn is read as an
  // edge-use without a test.
  Edgeuse* c = dll_step(lu->dwn.lueu_ptr, cursor[curqlev], q, cw, ccw);
  cursor[curqlev] = c;
  return c;
}

}  // namespace

// ---------------------------------------------------------------------------
// Direct relations

void red_g_ve(Edge* e, Vertex** v1, Vertex** v2) {
  *v1 = tail(e->eeu_ptr);
  *v2 = tail(e->eeu_ptr->eueu_mate_ptr);
}

// The order matches red_g_ve: vu1 is the use at v1 and vu2 the use at v2.
void red_g_vue(Edge* e, Vertexuse** vu1, Vertexuse** vu2) {
  *vu1 = e->eeu_ptr->euvu_ptr;
  *vu2 = e->eeu_ptr->eueu_mate_ptr->euvu_ptr;
}

// The two sides of the face, first the stored face-use and then its mate. Both may lie in the same
// shell, and then s1 equals s2.
void red_g_sf(Face* f, Shell** s1, Shell** s2) {
  *s1 = f->ffu_ptr->fus_ptr;
  *s2 = f->ffu_ptr->fufu_mate_ptr->fus_ptr;
}

// Keeps the side order of red_g_sf; r1 equals r2 when the face has the same region on both sides.
void red_g_rf(Face* f, Region** r1, Region** r2) {
  Shell *s1, *s2;
  red_g_sf(f, &s1, &s2);
  *r1 = s1->sr_ptr;
  *r2 = s2->sr_ptr;
}

// Suits an edge between two faces: just one edge-use and its radial neighbour are looked at. The
// edge must lie in loops, since the owner links are followed without a test.
void red_g_fmanife(Edge* e, Orient orient, Vertex* tail_v, Face** right_f, Face** left_f,
                   Loop** right_l, Loop** left_l) {
  Edgeuse* eu = e->eeu_ptr;
  // The mate lies on the other side of the same face, so switching to it moves the question to the
  // side with the wanted orientation.
  if (orient != UNSPECIFIED && eu->up.eulu_ptr->lufu_ptr->orientation != orient)
    eu = eu->eueu_mate_ptr;
  Edgeuse* rad = eu->eueu_radial_ptr;
  Edgeuse *right = eu, *left = rad;
  // Right and left depend on the direction of travel. If eu runs from A to B, tail_v = A keeps
  // eu's face on the right, while tail_v = B makes it the left one.
  if (tail_v != nullptr && tail(eu) != tail_v) {
    right = rad;
    left = eu;
  }
  *right_l = right->up.eulu_ptr->lul_ptr;
  *right_f = right->up.eulu_ptr->lufu_ptr->fuf_ptr;
  *left_l = left->up.eulu_ptr->lul_ptr;
  *left_f = left->up.eulu_ptr->lufu_ptr->fuf_ptr;
}

// The output is left untouched when the edge has no face or tail_v is not one of its ends, so the
// caller should set *f_first beforehand.
void red_g_fefirst(Edge* e, Vertex* tail_v, Face** f_first) {
  Edgeuse* eu = e->eeu_ptr;
  if (eu->upptr != LOOPUSE) return;
  if (tail_v != nullptr && tail(eu) != tail_v) {
    eu = eu->eueu_mate_ptr;
    if (tail(eu) != tail_v) return;
  }
  *f_first = eu->up.eulu_ptr->lufu_ptr->fuf_ptr;
}

// ---------------------------------------------------------------------------
// Iterators with a caller-held cursor

void red_g_vuv(Vertex* v, Query_type q, Vertexuse** vu_t) {
  *vu_t = dll_step(v->vvu_ptr, *vu_t, q, vu_nx, vu_ls);
}

// The cursor is input and output at once and is read even for FIRST, so it has to be initialised,
// with null or a member of this ring.
void red_g_lufu(Faceuse* fu, Query_type q, Loopuse** lu_t) {
  *lu_t = dll_step(fu->fulu_ptr, *lu_t, q, [](Loopuse* x) { return x->fulu_next; },
                   [](Loopuse* x) { return x->fulu_last; });
}

void red_g_eulu(Loopuse* lu, Query_type q, Edgeuse** eu_t) {
  // A single-vertex loop gives null quietly, without the empty-list message of dll_step.
  if (lu->downptr != EDGEUSE) {
    *eu_t = nullptr;
    return;
  }
  *eu_t = dll_step(lu->dwn.lueu_ptr, *eu_t, q, cw, ccw);
}

// Walks the loop-use stored in the loop, so the direction is that of this use.
void red_g_eul(Loop* l, Query_type q, Edgeuse** eu_t) { red_g_eulu(l->llu_ptr, q, eu_t); }

void red_g_sr(Region* r, Query_type q, Shell** s) {
  *s = dll_step(r->rs_ptr, *s, q, [](Shell* x) { return x->rs_next; },
                [](Shell* x) { return x->rs_last; });
}

void red_g_fus(Shell* s, Query_type q, Faceuse** fu_t) {
  // A shell made of something other than faces gives null, and dwn is not read as a face-use.
  if (s->downptr != FACEUSE) {
    *fu_t = nullptr;
    return;
  }
  *fu_t = dll_step(s->dwn.sfu_ptr, *fu_t, q, [](Faceuse* x) { return x->sfu_next; },
                   [](Faceuse* x) { return x->sfu_last; });
}

void red_g_eus(Shell* s, Query_type q, Edgeuse** eu_t) {
  // Edge-uses of a shell hang on a pointer of their own, apart from dwn, so no test of downptr is
  // needed.
  if (s->dwn_seu_ptr == nullptr) {
    *eu_t = nullptr;
    return;
  }
  auto nx = [](Edgeuse* x) { return x->fwd.seu_next; };
  auto ls = [](Edgeuse* x) { return x->bck.seu_last; };
  Edgeuse* c = dll_step(s->dwn_seu_ptr, *eu_t, q, nx, ls);
  if (q == NEXT || q == PREVIOUS) {
    Edgeuse* start = c;
    while (c != nullptr && c->upptr != SHELL) {
      c = q == NEXT ? nx(c) : ls(c);
      if (c == start) break;
    }
  }
  *eu_t = c;
}

void red_g_eue(Edge* e, Query_type q, Edgeuse** eu_t) {
  Edgeuse* first = e->eeu_ptr;
  // An edge on a shell has just two uses, so NEXT swaps between the mates. Requests other than
  // FIRST and NEXT leave *eu_t as it was.
  if (first->upptr == SHELL) {
    if (q == FIRST) *eu_t = first;
    else if (q == NEXT) *eu_t = (*eu_t)->eueu_mate_ptr;
    return;
  }
  // NEXT follows radial and mate links in turn, starting with the radial one. With mates A1, A2
  // and B1, B2, where A1 is radial to B2 and B1 to A2, the results are A1, B2, B1, A2, A1. The
  // turn is kept in one flag shared by all levels and cursors, so walks over two such edges must
  // not be interleaved, and red_g_neue or red_g_nfe_unique must not be called in the middle of
  // one.
  if (q == FIRST) {
    *eu_t = first;
    lastcall_mate_ptr = 1;
  } else if (q == NEXT) {
    if (lastcall_mate_ptr == 1) {
      *eu_t = (*eu_t)->eueu_radial_ptr;
      lastcall_mate_ptr = 0;
    } else {
      *eu_t = (*eu_t)->eueu_mate_ptr;
      lastcall_mate_ptr = 1;
    }
  } else {
    *eu_t = nullptr;
  }
}

// Takes one edge-use of each mate pair, so two faces at the edge give two results where red_g_eue
// gives four.
void red_g_radial_eue(Edge* e, Query_type q, Edgeuse** eu_t) {
  if (e->eeu_ptr->upptr == SHELL) {
    *eu_t = nullptr;
    return;
  }
  if (q == FIRST) *eu_t = e->eeu_ptr;
  else if (q == NEXT) *eu_t = (*eu_t)->eueu_mate_ptr->eueu_radial_ptr;
  else *eu_t = nullptr;
}

// ---------------------------------------------------------------------------
// Iterators with per-level cursors

void red_g_fe(Edge* e, Vertex* tail_v, Query_type q, Face** f, Loop** l) {
  Edgeuse* eu0 = e->eeu_ptr;
  Edgeuse*& cur = eufe[curqlev];
  // The cursor is left alone here, as there is nothing to walk.
  if (eu0->upptr != LOOPUSE) {
    *f = nullptr;
    *l = nullptr;
    return;
  }
  // The tail vertex matters for FIRST and LAST only; NEXT and PREVIOUS go on from the cursor and
  // stay on the side chosen there.
  bool other_side = tail_v != nullptr && tail(eu0) != tail_v;
  switch (q) {
    case FIRST: cur = other_side ? eu0->eueu_mate_ptr : eu0; break;
    // Radial then mate is the inverse of the step NEXT takes, so one such step back from the
    // starting edge-use lands on the last one of the round.
    case LAST:
      cur = other_side ? eu0->eueu_mate_ptr->eueu_radial_ptr->eueu_mate_ptr
                       : eu0->eueu_radial_ptr->eueu_mate_ptr;
      break;
    // With no cursor yet the step starts from the edge's own edge-use, so NEXT then gives the one
    // after it, unlike dll_step, which gives the head.
    case NEXT: cur = (cur != nullptr ? cur : eu0)->eueu_mate_ptr->eueu_radial_ptr; break;
    default: cur = (cur != nullptr ? cur : eu0)->eueu_radial_ptr->eueu_mate_ptr; break;
  }
  *l = cur->up.eulu_ptr->lul_ptr;
  *f = cur->up.eulu_ptr->lufu_ptr->fuf_ptr;
}

void red_g_lf(Face* f, Query_type q, Loop** l) {
  Loopuse*& cur = lulf[curqlev];
  cur = dll_step(f->ffu_ptr->fulu_ptr, cur, q, [](Loopuse* x) { return x->fulu_next; },
                 [](Loopuse* x) { return x->fulu_last; });
  *l = cur != nullptr ? cur->lul_ptr : nullptr;
}

void red_g_vulu(Loopuse* lu, Query_type q, Vertexuse** vu_t) {
  // Any request returns the lone vertex-use, NEXT included, so the first result comes again at
  // once and the walk ends after one.
  if (lu->downptr == VERTEXUSE) {
    *vu_t = lu->dwn.luvu_ptr;
    return;
  }
  Edgeuse* c = loop_step(lu, euvul, q);
  *vu_t = c != nullptr ? c->euvu_ptr : nullptr;
}

// Shares its cursor with red_g_vulu, so the two cannot be nested at one level.
void red_g_vul(Loop* l, Query_type q, Vertexuse** vu_t) { red_g_vulu(l->llu_ptr, q, vu_t); }

void red_g_vlu(Loopuse* lu, Query_type q, Vertex** v) {
  if (lu->downptr == VERTEXUSE) {
    *v = lu->dwn.luvu_ptr->vuv_ptr;
    return;
  }
  Edgeuse* c = loop_step(lu, euvlu, q);
  *v = c != nullptr ? tail(c) : nullptr;
}

void red_g_vl(Loop* l, Query_type q, Vertex** v) {
  Loopuse* lu = l->llu_ptr;
  if (lu->downptr == VERTEXUSE) {
    *v = lu->dwn.luvu_ptr->vuv_ptr;
    return;
  }
  // Has a cursor apart from that of red_g_vlu, so a walk over a loop and one over a loop-use can
  // be nested.
  Edgeuse* c = loop_step(lu, euvl, q);
  *v = c != nullptr ? tail(c) : nullptr;
}

void red_g_el(Loop* l, Query_type q, Edge** e) {
  Loopuse* lu = l->llu_ptr;
  if (lu->downptr != EDGEUSE) {
    *e = nullptr;
    return;
  }
  Edgeuse* c = loop_step(lu, euel, q);
  *e = c != nullptr ? c->eue_ptr : nullptr;
}

void red_g_fs(Shell* s, Query_type q, Face** f) {
  Faceuse*& cur = fufs[curqlev];
  if (s->downptr != FACEUSE) {
    *f = nullptr;
    return;
  }
  // The ring holds face-uses, so a face with both sides in the shell is returned once for each of
  // them.
  cur = dll_step(s->dwn.sfu_ptr, cur, q, [](Faceuse* x) { return x->sfu_next; },
                 [](Faceuse* x) { return x->sfu_last; });
  *f = cur != nullptr ? cur->fuf_ptr : nullptr;
}

// Gives the edge of the next vertex-use that belongs to one, then parks the cursor at the end of a
// run of uses of that edge. For uses e1, e1, e2 FIRST returns e1 and stops on the second use, so
// NEXT returns e2. An edge whose uses are not adjacent can still come again.
void red_g_ev(Vertex* v, Query_type q, Edge** e) {
  Vertexuse*& cur = vuev[curqlev];
  cur = dll_step(v->vvu_ptr, cur, q, vu_nx, vu_ls);
  *e = nullptr;
  if (cur == nullptr) return;
  bool fw = forward(q);
  auto step = [fw](Vertexuse* u) { return fw ? u->vu_next : u->vu_last; };
  Vertexuse* start = cur;
  // Uses owned directly by a loop or a shell have no edge. A full round without finding one leaves
  // *e null.
  while (cur->upptr != EDGEUSE) {
    cur = step(cur);
    if (cur == start) return;
  }
  Edgeuse* eu = cur->up.vueu_ptr;
  *e = eu->eue_ptr;
  if (eu->upptr != LOOPUSE) return;
  Vertexuse* found = cur;
  for (;;) {
    Vertexuse* nx = step(cur);
    // The test against found ends the scan when the whole ring belongs to one edge.
    if (nx == found || nx->upptr != EDGEUSE || nx->up.vueu_ptr->eue_ptr != *e) break;
    cur = nx;
  }
}

void red_g_fv(Vertex* v, Query_type q, Face** f) {
  Vertexuse*& cur = vufv[curqlev];
  cur = dll_step(v->vvu_ptr, cur, q, vu_nx, vu_ls);
  *f = nullptr;
  // A vertex-use owned directly by a shell ends the request with null, without a scan of the ring.
  if (cur == nullptr || cur->upptr == SHELL) return;
  bool fw = forward(q);
  Vertexuse* start = cur;
  do {
    Faceuse* fu = vu_faceuse(cur);
    // Face-uses marked OPPOSITE or INSIDE are passed over, so a face is not reported again from
    // those sides. The cursor stays on the use that matched, and the next request starts beyond
    // it. A face can still repeat if it has several qualifying uses at v.
    if (fu != nullptr && fu->orientation != OPPOSITE && fu->orientation != INSIDE) {
      *f = fu->fuf_ptr;
      return;
    }
    cur = fw ? cur->vu_next : cur->vu_last;
  } while (cur != start);
}

namespace {

// Common step of the shell and region iterators. The cursor comes by reference, so each of them
// keeps its own place. Results follow the vertex-uses, so the same shell may come many times; the
// counts and lists remove repeats.
Shell* shell_step(Vertex* v, Query_type q, Vertexuse*& cur) {
  cur = dll_step(v->vvu_ptr, cur, q, vu_nx, vu_ls);
  if (cur == nullptr) return nullptr;
  bool fw = forward(q);
  Vertexuse* start = cur;
  do {
    // A use for which no shell is found is skipped, in the direction of the request and for one
    // round at most.
    if (Shell* s = vu_shell(cur)) return s;
    cur = fw ? cur->vu_next : cur->vu_last;
  } while (cur != start);
  return nullptr;
}

}  // namespace

void red_g_sv(Vertex* v, Query_type q, Shell** s) { *s = shell_step(v, q, vusv[curqlev]); }

// Several shells of one region give that region repeatedly.
void red_g_rv_new(Vertex* v, Query_type q, Region** r) {
  Shell* s = shell_step(v, q, vurv[curqlev]);
  *r = s != nullptr ? s->sr_ptr : nullptr;
}

// ---------------------------------------------------------------------------
// Counts

void red_g_nvuv(Vertex* v, int* n) {
  // Counts over caller-held iterators like this one use a local cursor and can run inside a
  // per-level walk. Those over red_g_lf, red_g_vulu, red_g_fs, red_g_fv, red_g_sv and red_g_rv_new
  // restart the cursor at curqlev.
  Vertexuse* c = nullptr;
  *n = count_protocol([&](Query_type q) { red_g_vuv(v, q, &c); return static_cast<void*>(c); });
}

void red_g_nlufu(Faceuse* fu, int* n) {
  Loopuse* c = nullptr;
  *n = count_protocol([&](Query_type q) { red_g_lufu(fu, q, &c); return static_cast<void*>(c); });
}

void red_g_neulu(Loopuse* lu, int* n) {
  Edgeuse* c = nullptr;
  *n = count_protocol([&](Query_type q) { red_g_eulu(lu, q, &c); return static_cast<void*>(c); });
}

void red_g_neul(Loop* l, int* n) { red_g_neulu(l->llu_ptr, n); }

void red_g_nsr(Region* r, int* n) {
  Shell* c = nullptr;
  *n = count_protocol([&](Query_type q) { red_g_sr(r, q, &c); return static_cast<void*>(c); });
}

void red_g_nfus(Shell* s, int* n) {
  Faceuse* c = nullptr;
  *n = count_protocol([&](Query_type q) { red_g_fus(s, q, &c); return static_cast<void*>(c); });
}

void red_g_neus(Shell* s, int* n) {
  Edgeuse* c = nullptr;
  *n = count_protocol([&](Query_type q) { red_g_eus(s, q, &c); return static_cast<void*>(c); });
}

// Counts both mates of each pair: 2 for an edge on a shell, 4 for an edge between two faces.
void red_g_neue(Edge* e, int* n) {
  Edgeuse* c = nullptr;
  *n = count_protocol([&](Query_type q) { red_g_eue(e, q, &c); return static_cast<void*>(c); });
}

void red_g_nradial_eue(Edge* e, int* n) {
  // The iterator gives null for an edge on a shell, which would count as 0, so the single pair is
  // counted here.
  if (e->eeu_ptr->upptr == SHELL) {
    *n = 1;
    return;
  }
  Edgeuse* c = nullptr;
  *n = count_protocol(
      [&](Query_type q) { red_g_radial_eue(e, q, &c); return static_cast<void*>(c); });
}

// Counts passes of the radial walk, not distinct faces: a seam where one face meets itself gives 2
// here and 1 in red_g_nfe_unique.
void red_g_nfe(Edge* e, int* n) {
  *n = 0;
  Edgeuse* first = e->eeu_ptr;
  if (first == nullptr || first->upptr != LOOPUSE) return;
  Edgeuse* eu = first;
  do {
    ++*n;
    eu = eu->eueu_mate_ptr->eueu_radial_ptr;
  } while (eu != nullptr && eu != first);
}

void red_g_nfe_unique(Edge* e, int* n) {
  *n = 0;
  if (e->eeu_ptr->upptr != LOOPUSE) return;
  std::vector<Face*> faces;
  Edgeuse* c = nullptr;
  // Used to drive the walk over the edge-uses; the count it returns is dropped, because a face
  // shows up through both mates and the distinct faces are wanted.
  count_protocol([&](Query_type q) {
    red_g_eue(e, q, &c);
    if (c != nullptr && c->upptr == LOOPUSE) add_unique(faces, c->up.eulu_ptr->lufu_ptr->fuf_ptr);
    return static_cast<void*>(c);
  });
  *n = static_cast<int>(faces.size());
}

void red_g_nlf(Face* f, int* n) {
  Loop* c = nullptr;
  *n = count_protocol([&](Query_type q) { red_g_lf(f, q, &c); return static_cast<void*>(c); });
}

void red_g_nvulu(Loopuse* lu, int* n) {
  if (lu->downptr == VERTEXUSE) {
    *n = 1;
    return;
  }
  Vertexuse* c = nullptr;
  *n = count_protocol([&](Query_type q) { red_g_vulu(lu, q, &c); return static_cast<void*>(c); });
}

void red_g_nvul(Loop* l, int* n) { red_g_nvulu(l->llu_ptr, n); }

// Built from the list, not from red_g_vlu, so no per-level cursor moves.
void red_g_nvlu(Loopuse* lu, int* n) { *n = static_cast<int>(loop_vertices(lu).size()); }

void red_g_nvl(Loop* l, int* n) { red_g_nvlu(l->llu_ptr, n); }

void red_g_nel(Loop* l, int* n) { *n = static_cast<int>(loop_edges(l->llu_ptr).size()); }

// The sum over the loops, with repeats: an outer loop of 4 edges and a hole of 3 give 7. It equals
// the number of entries red_g_eflist has to offer, so it can size that array.
void red_g_nef(Face* f, int* n) {
  *n = 0;
  each_loopuse(f, [&](Loopuse* lu) { *n += static_cast<int>(loop_edges(lu->lul_ptr->llu_ptr).size()); });
}

// Same rule as red_g_nef; the result is the size red_g_vflist needs.
void red_g_nvf(Face* f, int* n) {
  *n = 0;
  each_loopuse(f, [&](Loopuse* lu) { *n += static_cast<int>(loop_vertices(lu->lul_ptr->llu_ptr).size()); });
}

void red_g_nfs(Shell* s, int* n) {
  Face* c = nullptr;
  *n = count_protocol([&](Query_type q) { red_g_fs(s, q, &c); return static_cast<void*>(c); });
}

// The number of entries red_g_evlist can fill, since both use edges_at.
void red_g_nev(Vertex* v, int* n) { *n = static_cast<int>(edges_at(v).size()); }

void red_g_nfv(Vertex* v, int* n) {
  *n = static_cast<int>(
      faces_at(v).size());
}

void red_g_nsv(Vertex* v, int* n) {
  *n = static_cast<int>(
      distinct_at_vertex<Shell>(v, [v](Query_type q, Shell** s) { red_g_sv(v, q, s); }).size());
}

void red_g_nrv_new(Vertex* v, int* n) {
  *n = static_cast<int>(
      distinct_at_vertex<Region>(v, [v](Query_type q, Region** r) { red_g_rv_new(v, q, r); })
          .size());
}

void red_g_nre(Edge* e, int* n) { *n = static_cast<int>(regions_around(e).size()); }

// ---------------------------------------------------------------------------
// Lists

void red_g_felist(Edge* e, Vertex* tail_v, Face** f_list, Loop** l_list, int nf) {
  // Filled in step with the faces, so l_list[i] is the loop of f_list[i] at this edge; nf limits
  // both arrays.
  std::vector<Loop*> loops;
  std::vector<Face*> faces = faces_around(e, tail_v, &loops, nf);
  copy_out(faces, f_list, nf);
  copy_out(loops, l_list, nf);
}

void red_g_f_on_e(Edge* e, Face** f_list, int nf) {
  copy_out(faces_around(e, nullptr, nullptr, nf), f_list, nf);
}

// Edges come loop by loop, and one used twice appears twice. Going through the loop to its stored
// use, not lu itself, gives the order of red_g_el.
void red_g_eflist(Face* f, Edge** e_list, int n) {
  std::vector<Edge*> all;
  each_loopuse(f, [&](Loopuse* lu) {
    for (Edge* e : loop_edges(lu->lul_ptr->llu_ptr)) all.push_back(e);
  });
  copy_out(all, e_list, n);
}

void red_g_vflist(Face* f, Vertex** v_list, int n) {
  std::vector<Vertex*> all;
  red_g_vfvec(f, &all);
  copy_out(all, v_list, n);
}

void red_g_vfvec(Face* f, std::vector<Vertex*>* out) {
  // Earlier contents are dropped, even when the face turns out to have no loops.
  out->clear();
  each_loopuse(f, [&](Loopuse* lu) { append_loop_vertices(lu->lul_ptr->llu_ptr, *out); });
}

namespace {

// One face's walk in red_g_vfvecs: the descriptor it reads next and where
// it stands in the face's rings. Each step reads one descriptor, which an
// earlier step prefetched, and prefetches the one it leads to. The face's
// attribute block and the vertices listed are prefetched too: callers read
// them next.
struct VfLane {
  // A lane runs through these in order, with kLoneVu as the branch for a loop of a single vertex.
  // kVertexuse repeats for each vertex of a loop, and a further loop leads back to kLoopuse.
  enum Step { kFace, kFaceuse, kLoopuse, kLoop, kWalk, kLoneVu, kEdgeuse, kVertexuse, kIdle };
  Step step = kIdle;
  int face = 0;              // index of the face walked
  Face* f = nullptr;
  Faceuse* fu = nullptr;
  Loopuse* head = nullptr;   // first loop-use of the face-use
  Loopuse* lu = nullptr;     // the ring's current loop-use
  Loop* loop = nullptr;
  Loopuse* walk = nullptr;   // the use of the loop whose vertices are listed
  Vertexuse* vu = nullptr;
  Edgeuse* start = nullptr;  // the loop's first edge-use
  Edgeuse* eu = nullptr;
  Edgeuse* next = nullptr;   // the edge-use after eu
  Vertex* first = nullptr;   // first vertex of the loop
  // Collected per lane because lanes advance in turns; appending straight to the shared list would
  // mix the vertices of different faces.
  std::vector<Vertex*> verts;
};

// Only requests the face's memory; the first read of it happens in the lane's next step.
void vf_start(VfLane& w, Face* f, int face) {
  w.f = f;
  w.face = face;
  w.step = VfLane::kFace;
  w.verts.clear();
  __builtin_prefetch(f);
}

// To the loop-use after the current one; false when the ring is done.
bool vf_next_loop(VfLane& w) {
  w.lu = w.lu->fulu_next;
  if (w.lu == w.head) return false;
  w.step = VfLane::kLoopuse;
  return true;
}

// The two links read from each edge-use lie side by side, so that one
// cache line nearly always holds both.
static_assert(offsetof(Edgeuse, fwd) == offsetof(Edgeuse, euvu_ptr) + sizeof(void*));

// Reads the edge-use eu: its vertex-use and the edge-use after it.
void vf_read_edgeuse(VfLane& w) {
  // Both links are saved in the lane, so the edge-use need not be read again when its vertex is
  // handled.
  w.vu = w.eu->euvu_ptr;
  w.next = w.eu->fwd.lueu_cw;
  __builtin_prefetch(w.vu);
  __builtin_prefetch(w.next);
}

// One step of a lane; false when its face is done.
bool vf_step(VfLane& w) {
  // After false the lane's step is unchanged, so the caller must start a new face in it or set it
  // idle before stepping it again.
  switch (w.step) {
    case VfLane::kFace:
      w.fu = w.f->ffu_ptr;
      __builtin_prefetch(w.fu);
      __builtin_prefetch(w.f->a_ptr);
      w.step = VfLane::kFaceuse;
      return true;
    case VfLane::kFaceuse:
      w.head = w.lu = w.fu->fulu_ptr;
      if (w.head == nullptr) return false;
      __builtin_prefetch(w.lu);
      w.step = VfLane::kLoopuse;
      return true;
    case VfLane::kLoopuse:
      // The detour through the loop to its stored use keeps the vertex order the same as in
      // red_g_vfvec, whichever use lu is.
      w.loop = w.lu->lul_ptr;
      __builtin_prefetch(w.loop);
      w.step = VfLane::kLoop;
      return true;
    case VfLane::kLoop:
      w.walk = w.loop->llu_ptr;
      __builtin_prefetch(w.walk);
      w.step = VfLane::kWalk;
      return true;
    case VfLane::kWalk:
      if (w.walk->downptr == VERTEXUSE) {
        w.vu = w.walk->dwn.luvu_ptr;
        __builtin_prefetch(w.vu);
        w.step = VfLane::kLoneVu;
        return true;
      }
      w.start = w.eu = w.walk->dwn.lueu_ptr;
      if (w.eu == nullptr) return vf_next_loop(w);
      __builtin_prefetch(w.eu);
      w.step = VfLane::kEdgeuse;
      return true;
    case VfLane::kLoneVu:
      w.verts.push_back(w.vu->vuv_ptr);
      __builtin_prefetch(w.vu->vuv_ptr);
      return vf_next_loop(w);
    // Reached for the first edge-use of a loop only; later ones are read at the end of kVertexuse.
    case VfLane::kEdgeuse:
      vf_read_edgeuse(w);
      w.step = VfLane::kVertexuse;
      return true;
    case VfLane::kVertexuse: {
      // The loop ends back at its first edge-use or at its first vertex.
      Vertex* v = w.vu->vuv_ptr;
      if (w.eu == w.start)
        w.first = v;
      else if (v == w.first)
        return vf_next_loop(w);
      w.verts.push_back(v);
      __builtin_prefetch(v);
      // The test for the start comes before the read, so the first edge-use is not visited twice.
      // A triangle A, B, C takes three of these steps, and after C the next edge-use is the start.
      w.eu = w.next;
      if (w.eu == w.start) return vf_next_loop(w);
      // The next edge-use came with this vertex-use: read it in this step.
      vf_read_edgeuse(w);
      return true;
    }
    case VfLane::kIdle: break;
  }
  return false;
}

}  // namespace

void red_g_vfvecs(Face* const* faces, int n, std::vector<Vertex*>* verts, std::vector<int>* first,
                  std::vector<int>* count) {
  // Faces walked at once: enough that a lane's prefetch has arrived by the
  // time the round comes back to it.
  constexpr int kLanes = 32;
  // Blocks are appended in the order in which faces finish, so first and count are needed to find
  // them. If a one-loop quad and a one-loop triangle are walked together, the triangle ends first,
  // giving first = {3, 0} and count = {4, 3}.
  verts->clear();
  first->assign(static_cast<size_t>(n), 0);
  count->assign(static_cast<size_t>(n), 0);
  VfLane lanes[kLanes];
  int started = 0, busy = 0;
  for (VfLane& w : lanes)
    if (started < n) {
      vf_start(w, faces[started], started);
      ++started;
      ++busy;
    }
  // busy is the number of lanes that still hold a face; it stays unchanged when a finished lane
  // takes the next face and drops when none is left.
  while (busy > 0)
    for (VfLane& w : lanes) {
      // Falls through only when a face is complete. Its start is the size of the list before its
      // vertices are appended.
      if (w.step == VfLane::kIdle || vf_step(w)) continue;
      (*first)[static_cast<size_t>(w.face)] = static_cast<int>(verts->size());
      (*count)[static_cast<size_t>(w.face)] = static_cast<int>(w.verts.size());
      verts->insert(verts->end(), w.verts.begin(), w.verts.end());
      if (started < n) {
        vf_start(w, faces[started], started);
        ++started;
      } else {
        w.step = VfLane::kIdle;
        --busy;
      }
    }
}

void red_g_evlist(Vertex* v, Edge** e_list, int ne) { copy_out(edges_at(v), e_list, ne); }

void red_g_fvlist(Vertex* v, Face** f_list, int n) {
  copy_out(faces_at(v),
           f_list, n);
}

void red_g_svlist(Vertex* v, Shell** s_list, int n) {
  copy_out(distinct_at_vertex<Shell>(v, [v](Query_type q, Shell** s) { red_g_sv(v, q, s); }),
           s_list, n);
}

void red_g_rvlist(Vertex* v, Region** r_list, int n) {
  copy_out(
      distinct_at_vertex<Region>(v, [v](Query_type q, Region** r) { red_g_rv_new(v, q, r); }),
      r_list, n);
}

void red_g_relist(Edge* e, Region** r_list, int n) { copy_out(regions_around(e), r_list, n); }

// Lists an edge once for each loop use in the region's shells, so an edge between two faces of the
// region normally appears more than once. No per-level cursor is used.
std::vector<Edge*> red_region_loop_edges(Region* r) {
  std::vector<Edge*> out;
  if (r == nullptr) return out;
  for (Shell* s : red_ring_list(r->rs_ptr, &Shell::rs_next)) {
    if (s->downptr != FACEUSE) continue;
    for (Faceuse* fu : red_ring_list(s->dwn.sfu_ptr, &Faceuse::sfu_next))
      for (Loopuse* lu : red_ring_list(fu->fulu_ptr, &Loopuse::fulu_next)) {
        if (lu->downptr != EDGEUSE) continue;
        // Goes all the way round to the first edge-use and does not stop at a repeated edge,
        // unlike loop_edges.
        for (Edgeuse* eu = lu->dwn.lueu_ptr; eu != nullptr;) {
          out.push_back(eu->eue_ptr);
          eu = eu->fwd.lueu_cw;
          if (eu == lu->dwn.lueu_ptr) break;
        }
      }
  }
  return out;
}
