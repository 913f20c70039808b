#pragma once
// Fixture and hand-built models for the topology tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "Att/att.h"
#include "Err/err.h"
#include "Red/red.h"
#include "Red/red_ring.h"
#include "red_write_db.h"
#include "Utl/utl_echo.h"
#include "Sas/sas.h"
#include "support/red_check.h"

class RedTest : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::red_fake_install();
    red_model_stack.stack_ptr = 0;
    red_set_qlevel(0);
    print_echo = 1;
    echo_file = nullptr;
  }
  void TearDown() override {
    kt::red_fake_clear();
    err_reset();
  }
  template <typename F>
  static std::string printed(F f) {
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
};

namespace rt {

using ::write_db;

// Appends x at the end of a ring, keeping its head.
template <class T>
void append(T*& head, T* x, T* T::*next, T* T::*last) {
  T* kept = head;
  red_ring_push(head, x, next, last);
  if (kept != nullptr) head = kept;
}

// A model of the given level with its attribute block and one region.
inline Model* model(M_sub_type level) {
  kt::red_fake_next_level = level;
  auto* m = static_cast<Model*>(red_make(MODEL));
  m->a_ptr = att_instance(MODEL, m);
  return m;
}

// A region of the current model, appended to its region ring.
inline Region* region() {
  auto* r = static_cast<Region*>(red_make(REGION));
  r->a_ptr = att_instance(REGION, r);
  r->rm_ptr = curr_model;
  append(curr_model->mr_ptr, r, &Region::mr_next, &Region::mr_last);
  return r;
}

inline Shell* shell(Region* r, Desc_type down) {
  auto* s = static_cast<Shell*>(red_make(SHELL));
  s->sr_ptr = r;
  s->downptr = down;
  append(r->rs_ptr, s, &Shell::rs_next, &Shell::rs_last);
  return s;
}

inline Vertex* vertex() {
  auto* v = static_cast<Vertex*>(red_make(VERTEX));
  v->a_ptr = att_instance(VERTEX, v);
  return v;
}

// A use of v owned by owner, joined to v's use ring.
inline Vertexuse* vertexuse(Vertex* v, Desc_type up, void* owner) {
  auto* vu = static_cast<Vertexuse*>(red_make(VERTEXUSE));
  vu->vuv_ptr = v;
  vu->upptr = up;
  vu->up.vus_ptr = static_cast<Shell*>(owner);
  append(v->vvu_ptr, vu, &Vertexuse::vu_next, &Vertexuse::vu_last);
  return vu;
}

// A pair of mate edge-uses of a new edge from a to b: first runs a to b.
struct EdgePair {
  Edge* e;
  Edgeuse* ab;
  Edgeuse* ba;
};

inline EdgePair edge(Vertex* a, Vertex* b, Desc_type up, void* owner_ab, void* owner_ba) {
  auto* e = static_cast<Edge*>(red_make(EDGE));
  e->a_ptr = att_instance(EDGE, e);
  auto* ab = static_cast<Edgeuse*>(red_make(EDGEUSE));
  auto* ba = static_cast<Edgeuse*>(red_make(EDGEUSE));
  for (auto [eu, start, owner, mate] :
       {std::tuple{ab, a, owner_ab, ba}, std::tuple{ba, b, owner_ba, ab}}) {
    eu->eue_ptr = e;
    eu->eueu_mate_ptr = mate;
    eu->upptr = up;
    eu->up.eus_ptr = static_cast<Shell*>(owner);
    eu->orientation = eu == ab ? SAME : OPPOSITE;
    eu->euvu_ptr = vertexuse(start, EDGEUSE, eu);
  }
  if (up == LOOPUSE) {  // one face: the two uses are each other's radial
    ab->eueu_radial_ptr = ba;
    ba->eueu_radial_ptr = ab;
  }
  e->eeu_ptr = ab;
  return {e, ab, ba};
}

// Links edge-uses into a ring through fwd/bck in the order given.
inline void eu_ring(std::initializer_list<Edgeuse*> list, bool wire) {
  std::vector<Edgeuse*> v(list);
  for (size_t i = 0; i < v.size(); ++i) {
    Edgeuse* nx = v[(i + 1) % v.size()];
    Edgeuse* pv = v[(i + v.size() - 1) % v.size()];
    if (wire) {
      v[i]->fwd.seu_next = nx;
      v[i]->bck.seu_last = pv;
    } else {
      v[i]->fwd.lueu_cw = nx;
      v[i]->bck.lueu_ccw = pv;
    }
  }
}

// A lone vertex, a wire edge and a lamina triangle with a vertex hole, in
// a new model of the given level: every kind and every form of the unions.
struct Sample {
  Model* m;
  Region *r1, *r2;
  Shell *lone, *wire, *lamina;
  Face* f;
  EdgePair wire_edge, ab, bc, ca;
};

inline Sample sample(M_sub_type level = GEO_MODEL) {
  Sample s{};
  s.m = model(level);
  s.r1 = region();
  s.r2 = region();

  s.lone = shell(s.r1, VERTEXUSE);
  s.lone->dwn.svu_ptr = vertexuse(vertex(), SHELL, s.lone);

  s.wire = shell(s.r1, EDGEUSE);
  s.wire_edge = edge(vertex(), vertex(), SHELL, s.wire, s.wire);
  eu_ring({s.wire_edge.ab, s.wire_edge.ba}, true);
  s.wire->dwn_seu_ptr = s.wire_edge.ab;

  s.lamina = shell(s.r2, FACEUSE);
  s.f = static_cast<Face*>(red_make(FACE));
  s.f->a_ptr = att_instance(FACE, s.f);
  auto* fu1 = static_cast<Faceuse*>(red_make(FACEUSE));
  auto* fu2 = static_cast<Faceuse*>(red_make(FACEUSE));
  fu1->fufu_mate_ptr = fu2;
  fu2->fufu_mate_ptr = fu1;
  fu1->orientation = OUTSIDE;
  fu2->orientation = INSIDE;
  for (Faceuse* fu : {fu1, fu2}) {
    fu->fus_ptr = s.lamina;
    fu->fuf_ptr = s.f;
  }
  fu1->sfu_next = fu1->sfu_last = fu2;
  fu2->sfu_next = fu2->sfu_last = fu1;
  s.lamina->dwn.sfu_ptr = fu1;
  s.f->ffu_ptr = fu1;

  // The outer loop and a vertex loop, each with a use on both sides.
  auto* outer = static_cast<Loop*>(red_make(LOOP));
  auto* hole = static_cast<Loop*>(red_make(LOOP));
  Loopuse* lu[2][2];  // [loop][side]
  for (int l = 0; l < 2; ++l)
    for (int side = 0; side < 2; ++side) {
      Loopuse* x = lu[l][side] = static_cast<Loopuse*>(red_make(LOOPUSE));
      x->lufu_ptr = side == 0 ? fu1 : fu2;
      x->lul_ptr = l == 0 ? outer : hole;
    }
  outer->llu_ptr = lu[0][0];
  hole->llu_ptr = lu[1][0];
  for (int l = 0; l < 2; ++l) {
    lu[l][0]->lulu_mate_ptr = lu[l][1];
    lu[l][1]->lulu_mate_ptr = lu[l][0];
  }
  for (int side = 0; side < 2; ++side) {
    lu[0][side]->fulu_next = lu[0][side]->fulu_last = lu[1][side];
    lu[1][side]->fulu_next = lu[1][side]->fulu_last = lu[0][side];
  }
  fu1->fulu_ptr = lu[0][0];
  fu2->fulu_ptr = lu[0][1];

  Vertex* hv = vertex();
  for (int side = 0; side < 2; ++side) {
    lu[1][side]->downptr = VERTEXUSE;
    lu[1][side]->dwn.luvu_ptr = vertexuse(hv, LOOPUSE, lu[1][side]);
  }

  Vertex* a = vertex();
  Vertex* b = vertex();
  Vertex* c = vertex();
  s.ab = edge(a, b, LOOPUSE, lu[0][0], lu[0][1]);
  s.bc = edge(b, c, LOOPUSE, lu[0][0], lu[0][1]);
  s.ca = edge(c, a, LOOPUSE, lu[0][0], lu[0][1]);
  eu_ring({s.ab.ab, s.bc.ab, s.ca.ab}, false);
  eu_ring({s.ab.ba, s.ca.ba, s.bc.ba}, false);
  for (int side = 0; side < 2; ++side) lu[0][side]->downptr = EDGEUSE;
  lu[0][0]->dwn.lueu_ptr = s.ab.ab;
  lu[0][1]->dwn.lueu_ptr = s.ab.ba;
  return s;
}

// Reads a section (and the attribute blocks after it when with_atts).
inline int read_db(const std::string& text, int ascii, bool with_atts = true) {
  FILE* fp = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), fp);
  std::rewind(fp);
  int ok = red_mem_read(fp, ascii);
  if (ok && with_atts) {
    ok = att_read(fp, ascii);
    red_set_atts();
  }
  std::fclose(fp);
  return ok;
}

}  // namespace rt
