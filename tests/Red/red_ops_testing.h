#pragma once
// Models built with the make primitives, for the tests of the primitives,
// queries, inquiries and traversals.
#include <functional>
#include <map>
#include <utility>

#include "Red/red_ops.h"
#include "red_testing.h"
#include "support/fake_geom.h"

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

// Faces given as loops of vertex indices, built in region r: a lone vertex
// first, then edges (each from an end already made) and the faces in the
// listed order; every vertex gets its position. A list of faces that
// closes off a volume makes a region with the last face.
struct Solid {
  Shell* s;
  std::vector<Vertex*> v;
  std::vector<Face*> f;
  std::map<std::pair<int, int>, Edge*> edges;
  Region* closed = nullptr;
  Edge* e(int a, int b) { return edges.at({std::min(a, b), std::max(a, b)}); }
};

inline Solid solid(Region* r, const std::vector<GeoPoint>& pos,
                   const std::vector<std::vector<int>>& faces) {
  Solid b{};
  b.v.assign(pos.size(), nullptr);
  red_m_sv(r, &b.s, &b.v[0]);
  for (bool grown = true; grown;) {
    grown = false;
    for (const auto& loop : faces)
      for (size_t i = 0; i < loop.size(); ++i) {
        int a = loop[i], c = loop[(i + 1) % loop.size()];
        std::pair<int, int> key{std::min(a, c), std::max(a, c)};
        if (b.edges.count(key) != 0 || (b.v[a] == nullptr && b.v[c] == nullptr)) continue;
        Edge* e = nullptr;
        if (b.v[a] != nullptr && b.v[c] != nullptr) red_m_e(b.v[a], b.v[c], r, &e);
        else if (b.v[a] != nullptr) red_m_ev(b.v[a], r, &e, &b.v[c]);
        else red_m_ev(b.v[c], r, &e, &b.v[a]);
        b.edges[key] = e;
        grown = true;
      }
  }
  for (size_t i = 0; i < pos.size(); ++i) kt::fake_set_xyz(b.v[i], pos[i]);
  for (const auto& loop : faces) {
    std::vector<Edge*> chain;
    for (size_t i = 0; i < loop.size(); ++i) chain.push_back(b.e(loop[i], loop[(i + 1) % loop.size()]));
    Region* nr = nullptr;
    b.f.push_back(face(chain, &nr));
    if (nr != nullptr) b.closed = nr;
  }
  return b;
}

// The corners of the box lo .. hi (bit 0 of the index: x at hi, bit 1: y,
// bit 2: z) and its faces x = lo, x = hi, y = lo, y = hi, z = lo, z = hi.
inline std::vector<GeoPoint> box_corners(GeoPoint lo, GeoPoint hi) {
  std::vector<GeoPoint> p;
  for (int i = 0; i < 8; ++i)
    p.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
  return p;
}
inline const std::vector<std::vector<int>> box_faces = {
    {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};

// A tetrahedron's faces over four points.
inline const std::vector<std::vector<int>> tet_faces = {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {3, 2, 1}};

// The loops of a face, in walk order.
inline std::vector<Loop*> loops_of(Face* f) {
  int n = 0;
  red_g_nlf(f, &n);
  std::vector<Loop*> l(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) red_g_lf(f, i == 0 ? FIRST : NEXT, &l[static_cast<size_t>(i)]);
  return l;
}

// The square 0 .. 4 in the plane z = 0 with a square ring of edges around
// 1 .. 2 that bounds a face of its own (inner); the outer face keeps its
// outer loop and the ring as a hole.
struct Holed {
  ot::Solid sq;
  Face* f;
  Face* inner;
  Loop* outer;
  Loop* ring;
};

inline Holed holed(Fgeomdesc_attr** surface = nullptr) {
  Region* r;
  Model* m;
  red_m_mr(&m, &r);
  kt::red_fake_set_level(m, GEO_MODEL);
  Holed h{};
  h.sq = ot::solid(r, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {{0, 1, 2, 3}});
  h.f = h.sq.f[0];
  Vertex* hv[4];
  Edge* he[4];
  Loop* vl;
  red_m_vl(h.f, &hv[0], &vl);
  EXPECT_EQ(red_mm_ev(hv[0], nullptr, UNSP, h.f, SAME, &he[0], &hv[1]), 1);
  EXPECT_EQ(red_mm_ev(hv[1], he[0], CW, h.f, SAME, &he[1], &hv[2]), 1);
  EXPECT_EQ(red_mm_ev(hv[2], he[1], CW, h.f, SAME, &he[2], &hv[3]), 1);
  Loop* nl = nullptr;
  EXPECT_EQ(red_mm_e(hv[3], he[2], CW, hv[0], he[0], CW, h.f, SAME, &he[3], &h.inner, &nl), 1);
  EXPECT_SOUND();
  GeoPoint ring[4] = {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}};
  for (int i = 0; i < 4; ++i) kt::fake_set_xyz(hv[i], ring[i]);
  Fgeomdesc_attr* s = kt::fake_plane({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
  kt::fake_put_on(h.f, s);
  kt::fake_put_on(h.inner, s);
  if (surface != nullptr) *surface = s;
  for (Loop* l : loops_of(h.f)) {
    if (red_i_vl(h.sq.v[0], l)) h.outer = l;
    else h.ring = l;
  }
  return h;
}

}  // namespace ot
