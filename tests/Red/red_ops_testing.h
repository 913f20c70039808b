#pragma once
// Models built with the make primitives, for the tests of the primitives,
// queries, inquiries and traversals.
#include <functional>

#include "Red/red_ops.h"
#include "red_testing.h"

#define EXPECT_SOUND() EXPECT_EQ(kt::red_check_invariants(), "")

namespace ot {

// Kills the whole database's descriptors count by kind: live slots.
inline int used(Desc_type kind) {
  return red_list == nullptr ? 0 : red_cnt_used(&red_list[kind], &red_va_lists[kind]);
}

// Live descriptors of all kinds.
inline int used_all() {
  int n = 0;
  for (int k = 0; k < RED_NUM_KINDS; ++k) n += used(static_cast<Desc_type>(k));
  return n;
}

// Entities of the current model, counted with the walker.
inline int walk_count(Desc_type kind) {
  void* first = red_g_b(FIRST, kind);
  if (first == nullptr) return 0;
  int n = 1;
  while (red_g_b(NEXT, kind) != first) ++n;
  return n;
}

// A face through a closed chain of edges; edges that already bound faces
// are entered on the SAME side of their face.
inline Face* face(std::vector<Edge*> edges, Region** newr = nullptr) {
  int n = static_cast<int>(edges.size());
  std::vector<Face*> fl(edges.size(), nullptr);
  std::vector<Orient> fo(edges.size(), UNSPECIFIED), eo(edges.size(), UNSPECIFIED);
  for (size_t i = 0; i < edges.size(); ++i) {
    Edgeuse* eu = edges[i]->eeu_ptr;
    if (eu->upptr == LOOPUSE) {
      fl[i] = eu->up.eulu_ptr->lufu_ptr->fuf_ptr;
      fo[i] = SAME;
    }
  }
  Face* f = nullptr;
  Loop* l = nullptr;
  Region* r = nullptr;
  Shell* s = nullptr;
  EXPECT_EQ(red_m_f(n, edges.data(), fl.data(), fo.data(), eo.data(), SAME, &f, &l, &r, &s), 1);
  if (newr != nullptr) *newr = r;
  return f;
}

struct Tet {
  Model* m;
  Region* r;
  Shell* s;
  Vertex* v[4];
  Edge *e01, *e02, *e03, *e12, *e23, *e31;
  Face* f[4];
  Region* inner;
};

// A tetrahedron, wire frame first and then face by face; the invariants
// are checked after every primitive.
inline Tet tetrahedron() {
  Tet t{};
  Edge* e;
  red_m_mr(&t.m, &t.r);
  kt::red_fake_set_level(t.m, GEO_MODEL);
  EXPECT_SOUND();
  red_m_sv(t.r, &t.s, &t.v[0]);
  EXPECT_SOUND();
  red_m_ev(t.v[0], t.r, &t.e01, &t.v[1]);
  EXPECT_SOUND();
  red_m_ev(t.v[0], t.r, &t.e02, &t.v[2]);
  EXPECT_SOUND();
  red_m_ev(t.v[0], t.r, &t.e03, &t.v[3]);
  EXPECT_SOUND();
  red_m_e(t.v[1], t.v[2], t.r, &t.e12);
  EXPECT_SOUND();
  red_m_e(t.v[2], t.v[3], t.r, &t.e23);
  EXPECT_SOUND();
  red_m_e(t.v[3], t.v[1], t.r, &t.e31);
  EXPECT_SOUND();
  (void)e;
  Region* nr = nullptr;
  t.f[0] = face({t.e01, t.e12, t.e02}, &nr);
  EXPECT_EQ(nr, nullptr);
  EXPECT_SOUND();
  t.f[1] = face({t.e02, t.e23, t.e03}, &nr);
  EXPECT_EQ(nr, nullptr);
  EXPECT_SOUND();
  t.f[2] = face({t.e03, t.e31, t.e01}, &nr);
  EXPECT_EQ(nr, nullptr);
  EXPECT_SOUND();
  t.f[3] = face({t.e31, t.e23, t.e12}, &t.inner);
  EXPECT_SOUND();
  return t;
}

struct Lamina {
  Model* m;
  Region* r;
  Shell* s;
  Vertex* v[3];
  Edge *e01, *e12, *e20;
  Face* f;
};

// A triangle lamina: three wire edges closed into one face.
inline Lamina lamina() {
  Lamina t{};
  red_m_mr(&t.m, &t.r);
  kt::red_fake_set_level(t.m, GEO_MODEL);
  red_m_sv(t.r, &t.s, &t.v[0]);
  red_m_ev(t.v[0], t.r, &t.e01, &t.v[1]);
  red_m_ev(t.v[1], t.r, &t.e12, &t.v[2]);
  red_m_e(t.v[2], t.v[0], t.r, &t.e20);
  t.f = face({t.e01, t.e12, t.e20});
  return t;
}

}  // namespace ot
