/*
 * Walks the radial-edge database from its models down, testing links in both directions, and
 * supplies simple hooks for attributes, model levels and dispatching. Checker keeps the first
 * fault as text, and each step returns false after one, so the walk unwinds at once. The walk
 * passes from models through regions and shells to the uses and marks what it meets; the radial
 * cycles and the pool counts are then checked against those marks. The hooks are global, so
 * red_fake_install has to run before a test builds topology.
 */
#include "support/red_check.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>

#include "Att/att.h"
#include "support/fake_geom.h"
#include "support/fake_schema.h"

namespace kt {

std::vector<int> red_fake_messages;
M_sub_type red_fake_next_level = GEO_MODEL;

namespace {

// Only these five kinds get an attribute block; for the others the answer is null. The level
// matters for models alone and is taken from red_fake_next_level at the moment the block is made.
Attr_ptr fake_instance(Desc_type kind, void*) {
  switch (kind) {
    case MODEL:
    case REGION:
    case FACE:
    case EDGE:
    case VERTEX: {
      auto* b = static_cast<FakeTopo*>(att_alloc(FAKE_TOPO, sizeof(FakeTopo)));
      b->kind = kind;
      b->level = kind == MODEL ? red_fake_next_level : 0;
      return b;
    }
    default:
      return nullptr;
  }
}

void fake_delete(Desc_type, Attr_ptr a) {
  if (a == nullptr) return;
  // The geometry record goes while the address still belongs to this block, so that it cannot be
  // taken for the record of a later one.
  fake_geom_forget(a);
  att_free(a);
}

int fake_model(int message, Attr_ptr a) {
  // A request other than CHK_MODEL_TYPE, or one without a block, is answered with GEN_MODEL rather
  // than with a level.
  if (message != CHK_MODEL_TYPE || a == nullptr) return GEN_MODEL;
  return static_cast<FakeTopo*>(a)->level;
}

int fake_dispatcher(int message, intptr_t, intptr_t) {
  red_fake_messages.push_back(message);
  return 1;
}

// ---------------------------------------------------------------------------
// The checker

struct Checker {
  std::string fault;
  // One set per descriptor kind, filled by mark during the walk; edges and the final count in run
  // read them afterwards.
  std::set<const void*> seen[RED_NUM_KINDS];
  int bound = 1;  // longest ring allowed: every live descriptor once

  bool fail(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    // The first fault is kept, as later ones are often its consequences. The result is false each
    // time, so that callers can write "return fail(...)" or "condition || fail(...)".
    if (!fault.empty()) return false;
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    fault = buf;
    return false;
  }

  bool live(const void* p, Desc_type kind, const char* what) {
    if (p == nullptr) return fail("%s is null", what);
    // The int at the start of a descriptor is taken as its id, and red_get_address must lead from
    // it, under the expected kind, back to this very address. An id of zero or less fails before
    // the lookup.
    int id = *static_cast<const int*>(p);
    if (id <= 0 || red_get_address(id, kind) != p)
      return fail("%s is not a live descriptor of kind %d", what, kind);
    return true;
  }

  // Walks a ring from head: every member live, next/last consistent, back
  // at head within the bound; calls fn on each member.
  template <class T, class Fn>
  bool ring(T* head, Desc_type kind, T* T::*next, T* T::*last, const char* what, Fn fn) {
    // Turns the two member pointers into callables for the general version below. Rings whose
    // links sit inside fwd and bck call that version directly with lambdas.
    return ring(
        head, kind, [next](T* x) { return x->*next; }, [last](T* x) { return x->*last; }, what,
        fn);
  }

  template <class T, class Next, class Last, class Fn>
  bool ring(T* head, Desc_type kind, Next next, Last last, const char* what, Fn fn) {
    T* x = head;
    int steps = 0;
    // A null head is reported as a fault, so callers test optional rings before they call. A ring
    // of one member, linked to itself both ways, passes after a single step.
    do {
      if (!live(x, kind, what)) return false;
      // Both neighbours must be proved live before the next two lines read their links.
      if (!live(next(x), kind, what) || !live(last(x), kind, what)) return false;
      if (last(next(x)) != x) return fail("%s: next of %d does not lead back", what, x->cnt);
      if (next(last(x)) != x) return fail("%s: last of %d does not lead back", what, x->cnt);
      if (!fn(x)) return false;
      x = next(x);
      if (++steps > bound) return fail("%s does not close", what);
    } while (x != head);
    return true;
  }

  bool mark(const void* p, Desc_type kind, const char* what) {
    // Each descriptor may be reached by one path only, so a second visit means that two owners
    // share it or that it hangs twice in one ring.
    if (!seen[kind].insert(p).second)
      return fail("%s %d is reached twice", what, *static_cast<const int*>(p));
    return true;
  }

  static Vertex* start(Edgeuse* eu) { return eu->euvu_ptr ? eu->euvu_ptr->vuv_ptr : nullptr; }

  bool vertexuse(Vertexuse* vu, Desc_type up, void* owner) {
    if (!live(vu, VERTEXUSE, "vertex-use")) return false;
    if (!mark(vu, VERTEXUSE, "vertex-use")) return false;
    // The owner is compared through vus_ptr whatever its kind, since only the address counts here;
    // upptr tells the kind and is tested with it.
    if (vu->upptr != up || vu->up.vus_ptr != owner)
      return fail("vertex-use %d does not point up to its owner", vu->cnt);
    Vertex* v = vu->vuv_ptr;
    if (!live(v, VERTEX, "vertex of a vertex-use")) return false;
    // The ring is entered from the vertex, not from this vertex-use. A use that names the vertex
    // but was never linked into its ring would otherwise go unnoticed, so the walk has to meet it.
    bool in_ring = false;
    if (!ring(v->vvu_ptr, VERTEXUSE, &Vertexuse::vu_next, &Vertexuse::vu_last,
              "vertex-use ring", [&](Vertexuse* x) {
                in_ring |= x == vu;
                return x->vuv_ptr == v || fail("vertex-use %d is in a foreign ring", x->cnt);
              }))
      return false;
    return in_ring || fail("vertex-use %d is not in its vertex's ring", vu->cnt);
  }

  bool edgeuse(Edgeuse* eu, Desc_type up, void* owner) {
    if (!live(eu, EDGEUSE, "edge-use") || !mark(eu, EDGEUSE, "edge-use")) return false;
    if (eu->upptr != up || eu->up.eus_ptr != owner)
      return fail("edge-use %d does not point up to its owner", eu->cnt);
    Edgeuse* mate = eu->eueu_mate_ptr;
    if (!live(mate, EDGEUSE, "edge-use mate")) return false;
    if (mate == eu || mate->eueu_mate_ptr != eu)
      return fail("edge-use %d and its mate are not mates", eu->cnt);
    if (mate->eue_ptr != eu->eue_ptr) return fail("edge-use %d: mate on another edge", eu->cnt);
    // The two mates run along the edge in opposite directions, so one must be SAME and the other
    // OPPOSITE; two equal or other values fail.
    if (!((eu->orientation == SAME && mate->orientation == OPPOSITE) ||
          (eu->orientation == OPPOSITE && mate->orientation == SAME)))
      return fail("edge-use %d: orientations %d and %d of the mates do not pair", eu->cnt,
                  eu->orientation, mate->orientation);
    if (!live(eu->eue_ptr, EDGE, "edge of an edge-use")) return false;
    if (!vertexuse(eu->euvu_ptr, EDGEUSE, eu)) return false;
    // A wire edge-use has no faces around it and so must have a null radial link, while one in a
    // loop needs a live link, which edges follows later.
    if (up == SHELL && eu->eueu_radial_ptr != nullptr)
      return fail("wire edge-use %d has a radial link", eu->cnt);
    if (up == LOOPUSE && !live(eu->eueu_radial_ptr, EDGEUSE, "radial edge-use")) return false;
    return true;
  }

  bool loopuse(Loopuse* lu, Faceuse* fu) {
    if (!mark(lu, LOOPUSE, "loop-use")) return false;
    if (lu->lufu_ptr != fu) return fail("loop-use %d: wrong face-use", lu->cnt);
    Loopuse* mate = lu->lulu_mate_ptr;
    if (!live(mate, LOOPUSE, "loop-use mate")) return false;
    if (mate == lu || mate->lulu_mate_ptr != lu || mate->lul_ptr != lu->lul_ptr)
      return fail("loop-use %d and its mate are not mates", lu->cnt);
    if (mate->lufu_ptr != fu->fufu_mate_ptr)
      return fail("loop-use %d: mate not on the other face-use", lu->cnt);
    Loop* l = lu->lul_ptr;
    if (!live(l, LOOP, "loop of a loop-use")) return false;
    // The loop names just one of its two uses, and either of the mates will do.
    if (l->llu_ptr != lu && l->llu_ptr != mate) return fail("loop %d: foreign loop-use", l->cnt);
    // A loop-use may consist of a single vertex; it then has no ring of edge-uses to walk.
    if (lu->downptr == VERTEXUSE) return vertexuse(lu->dwn.luvu_ptr, LOOPUSE, lu);
    if (lu->downptr != EDGEUSE) return fail("loop-use %d: downptr %d", lu->cnt, lu->downptr);
    return ring(lu->dwn.lueu_ptr, EDGEUSE, 
                [](Edgeuse* x) { return x->fwd.lueu_cw; }, [](Edgeuse* x) { return x->bck.lueu_ccw; },
                "edge-use ring of a loop-use", [&](Edgeuse* eu) {
                  // This goes first because it proves the mate live before the lines below read
                  // through it.
                  if (!edgeuse(eu, LOOPUSE, lu)) return false;
                  if (eu->eueu_mate_ptr->up.eulu_ptr != lu->lulu_mate_ptr)
                    return fail("loop-use %d: mate of edge-use %d is not in the mate loop-use",
                                lu->cnt, eu->cnt);
                  Edgeuse* nx = eu->fwd.lueu_cw;
                  // An edge-use ends where its mate starts. If this one runs from A to B, its mate
                  // starts at B, and the next edge-use in the ring must start at B too.
                  if (start(eu->eueu_mate_ptr) != start(nx))
                    return fail("loop-use %d: edge-use %d does not end where %d starts", lu->cnt,
                                eu->cnt, nx->cnt);
                  return true;
                });
  }

  bool faceuse(Faceuse* fu, Shell* s) {
    if (!mark(fu, FACEUSE, "face-use")) return false;
    if (fu->fus_ptr != s) return fail("face-use %d: wrong shell", fu->cnt);
    Faceuse* mate = fu->fufu_mate_ptr;
    if (!live(mate, FACEUSE, "face-use mate")) return false;
    if (mate == fu || mate->fufu_mate_ptr != fu || mate->fuf_ptr != fu->fuf_ptr)
      return fail("face-use %d and its mate are not mates", fu->cnt);
    // Indexed by the orientation of this face-use, the table gives the one its mate must have. The
    // range test stands before the lookup so that a bad value cannot read outside the five
    // entries.
    static const int pair[5] = {UNSPECIFIED, OPPOSITE, SAME, OUTSIDE, INSIDE};
    if (fu->orientation < 0 || fu->orientation > 4 || mate->orientation != pair[fu->orientation])
      return fail("face-use %d: orientations %d and %d do not pair", fu->cnt, fu->orientation,
                  mate->orientation);
    Face* f = fu->fuf_ptr;
    if (!live(f, FACE, "face of a face-use")) return false;
    if (f->ffu_ptr != fu && f->ffu_ptr != mate) return fail("face %d: foreign face-use", f->cnt);
    if (fu->fulu_ptr == nullptr) return true;
    return ring(fu->fulu_ptr, LOOPUSE, &Loopuse::fulu_next, &Loopuse::fulu_last,
                "loop-use ring", [&](Loopuse* lu) { return loopuse(lu, fu); });
  }

  bool shell(Shell* s, Region* r) {
    if (!mark(s, SHELL, "shell")) return false;
    if (s->sr_ptr != r) return fail("shell %d: wrong region", s->cnt);
    // Shared by wire shells and shells with faces. No wires is accepted here; the wire shell case
    // rules it out before calling.
    auto wires = [&] {
      if (s->dwn_seu_ptr == nullptr) return true;
      return ring(s->dwn_seu_ptr, EDGEUSE, 
                  [](Edgeuse* x) { return x->fwd.seu_next; },
                  [](Edgeuse* x) { return x->bck.seu_last; },
                  "wire ring", [&](Edgeuse* eu) { return edgeuse(eu, SHELL, s); });
    };
    // A shell takes one of three forms: a lone vertex without wires, wires only, or face-uses with
    // wires as an optional addition.
    switch (s->downptr) {
      case VERTEXUSE:
        if (s->dwn_seu_ptr != nullptr) return fail("shell %d: lone vertex and wires", s->cnt);
        return vertexuse(s->dwn.svu_ptr, SHELL, s);
      case EDGEUSE:
        if (s->dwn_seu_ptr == nullptr) return fail("wire shell %d without wires", s->cnt);
        return wires();
      case FACEUSE:
        if (!ring(s->dwn.sfu_ptr, FACEUSE, &Faceuse::sfu_next, &Faceuse::sfu_last,
                  "face-use ring", [&](Faceuse* fu) { return faceuse(fu, s); }))
          return false;
        return wires();
      default:
        return fail("shell %d: downptr %d", s->cnt, s->downptr);
    }
  }

  // Each edge's uses form mate pairs, and the radial cycle from any face
  // use runs through every face use of the edge.
  bool edges() {
    std::map<Edge*, std::vector<Edgeuse*>> uses;
    // Groups the edge-uses met during the walk by edge, so the result is only meaningful once the
    // model ring has been walked.
    for (const void* p : seen[EDGEUSE]) {
      auto* eu = static_cast<Edgeuse*>(const_cast<void*>(p));
      uses[eu->eue_ptr].push_back(eu);
    }
    for (auto& [e, list] : uses) {
      if (e->eeu_ptr == nullptr || e->eeu_ptr->eue_ptr != e)
        return fail("edge %d does not point to one of its uses", e->cnt);
      // The first use decides how the edge is treated: a wire edge has exactly one mate pair and
      // no radial cycle.
      if (list.front()->upptr == SHELL) {
        if (list.size() != 2) return fail("wire edge %d has %zu uses", e->cnt, list.size());
        continue;
      }
      if (list.size() % 2 != 0) return fail("edge %d has %zu uses", e->cnt, list.size());
      for (Edgeuse* first : list) {
        size_t n = 0;
        Edgeuse* x = first;
        do {
          if (x->upptr != LOOPUSE || x->eue_ptr != e)
            return fail("edge %d: radial cycle leaves the edge", e->cnt);
          ++n;
          // Going to the mate and then over its radial link leads from one face at the edge to the
          // next.
          x = x->eueu_mate_ptr->eueu_radial_ptr;
          // Without this limit a cycle that never comes back to its first use would loop forever.
          if (n > list.size()) return fail("edge %d: radial cycle does not close", e->cnt);
        } while (x != first);
        // A full turn touches one use of each mate pair. With two faces at an edge there are four
        // uses, and n must come to 2; with one face there are two uses and n is 1.
        if (2 * n != list.size())
          return fail("edge %d: radial cycle holds %zu of %zu uses", e->cnt, 2 * n, list.size());
      }
    }
    return true;
  }

  bool run() {
    // No pools at all is a valid empty database, provided that no model is left in the head.
    if (red_list == nullptr) {
      if (red_model_head.model != nullptr) return fail("models without pools");
      return true;
    }
    for (int k = 0; k < RED_NUM_KINDS; ++k) bound += red_list[k].cur_cnt;
    if (red_model_head.model == nullptr) {
      if (curr_model != nullptr) return fail("a current model without models");
    } else {
      // Starts out true when no model is current, so that only a set curr_model has to turn up in
      // the ring.
      bool current_found = curr_model == nullptr;
      if (!ring(red_model_head.model, MODEL, &Model::m_next, &Model::m_last, "model ring",
                [&](Model* m) {
                  current_found |= m == curr_model;
                  return mark(m, MODEL, "model") && model(m);
                }))
        return false;
      if (!current_found) return fail("the current model is not in the model ring");
    }
    // Has to follow the walk, which fills seen and checks the mate links that edges reads without
    // testing.
    if (!edges()) return false;
    for (int k = 0; k < RED_NUM_KINDS; ++k) {
      // Compares the pool's own count with what the walk reached. With no models this still runs,
      // so a descriptor left behind after the last model is gone is reported.
      int used = red_cnt_used(&red_list[k], &red_va_lists[k]);
      if (static_cast<size_t>(used) != seen[k].size())
        return fail("kind %d: %d live descriptors, %zu reached from the models", k, used,
                    seen[k].size());
    }
    return true;
  }

  bool model(Model* m) {
    auto member = [&](Desc_type kind, const char* what) {
      return [this, kind, what](auto* x) { return mark(x, kind, what); };
    };
    // Faces, loops, edges and vertices are marked from the model's own rings, their uses by way of
    // the regions. An element missing from its ring is therefore noticed in the final count even
    // if a use still names it.
    if (m->mf_ptr && !ring(m->mf_ptr, FACE, &Face::f_next, &Face::f_last, "face ring",
                           member(FACE, "face")))
      return false;
    if (m->ml_ptr && !ring(m->ml_ptr, LOOP, &Loop::l_next, &Loop::l_last, "loop ring",
                           member(LOOP, "loop")))
      return false;
    if (m->me_ptr && !ring(m->me_ptr, EDGE, &Edge::e_next, &Edge::e_last, "edge ring",
                           member(EDGE, "edge")))
      return false;
    if (m->mv_ptr && !ring(m->mv_ptr, VERTEX, &Vertex::v_next, &Vertex::v_last, "vertex ring",
                           member(VERTEX, "vertex")))
      return false;
    if (m->mr_ptr == nullptr) return true;
    return ring(m->mr_ptr, REGION, &Region::mr_next, &Region::mr_last, "region ring",
                [&](Region* r) {
                  if (!mark(r, REGION, "region")) return false;
                  if (r->rm_ptr != m) return fail("region %d: wrong model", r->cnt);
                  if (r->rs_ptr == nullptr) return true;
                  return ring(r->rs_ptr, SHELL, &Shell::rs_next, &Shell::rs_last, "shell ring",
                              [&](Shell* s) { return shell(s, r); });
                });
  }
};

}  // namespace

std::string red_check_invariants() {
  Checker c;
  // The result can be dropped because each failure leaves its text in fault.
  c.run();
  return c.fault;
}

void red_fake_wipe() {
  red_mm_delete();
  att_mm_delete();
  fake_geom_install();
}

void red_fake_install() {
  fake_schema_install();
  att_mm_delete();
  red_mm_delete();
  red_fake_messages.clear();
  red_fake_next_level = GEO_MODEL;
  // Assigned after fake_schema_install, so these hooks stand whatever that call leaves in them.
  att_instance = fake_instance;
  att_delete = fake_delete;
  red_sas_model = fake_model;
  red_kalvcurr = fake_dispatcher;
  fake_geom_install();
}

void red_fake_set_level(Model* m, M_sub_type level) {
  // The new block takes red_fake_next_level at first, but the next line overwrites it with the
  // level asked for.
  if (m->a_ptr == nullptr) m->a_ptr = fake_instance(MODEL, m);
  static_cast<FakeTopo*>(m->a_ptr)->level = level;
}

}  // namespace kt
