// Walks around an edge and a vertex where three faces meet, and the
// inquiries built on them: orders of the iterators both ways, counts and
// lists, manifold tests, faces from edges, and the refusals of the chain
// tests with their registered texts.
#include <functional>
#include <set>

#include "red_ops_testing.h"

namespace {

using OpsWalk = RedTest;

// A tetrahedron with a fin: a lamina triangle v0 v1 v4 on edge e01, and a
// wire edge from v4 to v5.
struct Fin {
  ot::Tet t;
  Vertex *v4, *v5;
  Edge *e04, *e14, *e45;
  Face* fin;
};

Fin fin() {
  Fin x{};
  x.t = ot::tetrahedron();
  red_m_ev(x.t.v[0], x.t.r, &x.e04, &x.v4);
  red_m_e(x.t.v[1], x.v4, x.t.r, &x.e14);
  x.fin = ot::face({x.e04, x.e14, x.t.e01});
  red_m_ev(x.v4, x.t.r, &x.e45, &x.v5);
  EXPECT_SOUND();
  return x;
}

// Results of an iterator: the first request, then n - 1 more.
template <class T>
std::vector<T*> steps(int n, Query_type first, Query_type more, std::function<T*(Query_type)> it) {
  std::vector<T*> out;
  for (int i = 0; i < n; ++i) out.push_back(it(i == 0 ? first : more));
  return out;
}

template <class T>
std::vector<T*> reversed_cycle(std::vector<T*> v) {
  // [a b c a] walked forward is [c b a c] walked backward.
  std::vector<T*> out(v.rbegin() + 1, v.rend());
  out.push_back(out.front());
  return out;
}

TEST_F(OpsWalk, FacesAroundAnEdgeEitherWay) {
  Fin x = fin();
  Edge* e = x.t.e01;
  int n = 0;
  red_g_nfe(e, &n);
  EXPECT_EQ(n, 3);
  red_g_nfe_unique(e, &n);
  EXPECT_EQ(n, 3);
  red_g_neue(e, &n);
  EXPECT_EQ(n, 6);
  red_g_nre(e, &n);
  EXPECT_EQ(n, 2);

  // The list walks in the sense of the edge's first use, whichever tail.
  std::vector<Face*> from_first;
  for (Vertex* tail : {x.t.v[0], x.t.v[1]}) {
    auto face_at = [&](Query_type q) {
      Face* f;
      Loop* l;
      red_g_fe(e, tail, q, &f, &l);
      EXPECT_EQ(l->llu_ptr->lufu_ptr->fuf_ptr, f);
      return f;
    };
    std::vector<Face*> fwd = steps<Face>(4, FIRST, NEXT, face_at);
    EXPECT_EQ(std::set<Face*>(fwd.begin(), fwd.end()),
              (std::set<Face*>{x.t.f[0], x.t.f[2], x.fin}));
    EXPECT_EQ(fwd[3], fwd[0]);
    EXPECT_EQ(steps<Face>(4, LAST, PREVIOUS, face_at), reversed_cycle(fwd));
    Face* first = nullptr;
    red_g_fefirst(e, tail, &first);
    EXPECT_EQ(first, fwd[0]);
    if (tail == e->eeu_ptr->euvu_ptr->vuv_ptr) from_first.assign(fwd.begin(), fwd.begin() + 3);
  }
  ASSERT_EQ(from_first.size(), 3u);
  for (Vertex* tail : {x.t.v[0], x.t.v[1]}) {
    Face* fl[3];
    Loop* ll[3];
    red_g_felist(e, tail, fl, ll, 3);
    EXPECT_EQ(std::vector<Face*>(fl, fl + 3), from_first);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ll[i]->llu_ptr->lufu_ptr->fuf_ptr, fl[i]);
  }
  // A short list takes as many faces as it holds and no more.
  Face* two[3] = {nullptr, nullptr, nullptr};
  red_g_f_on_e(e, two, 2);
  EXPECT_NE(two[1], nullptr);
  EXPECT_EQ(two[2], nullptr);

  // Every use of the edge once, alternating radial and mate links.
  std::vector<Edgeuse*> uses = steps<Edgeuse>(7, FIRST, NEXT, [&](Query_type q) {
    static Edgeuse* c;
    red_g_eue(e, q, &c);
    return c;
  });
  EXPECT_EQ(std::set<Edgeuse*>(uses.begin(), uses.begin() + 6).size(), 6u);
  EXPECT_EQ(uses[6], e->eeu_ptr);
  for (Edgeuse* u : uses) EXPECT_EQ(u->eue_ptr, e);
}

TEST_F(OpsWalk, EdgesAndFacesAtAVertexEitherWay) {
  Fin x = fin();
  Vertex* v = x.t.v[0];
  int n = 0;
  red_g_nvuv(v, &n);
  EXPECT_EQ(n, 8);  // two uses per face side of each edge
  red_g_nev(v, &n);
  ASSERT_EQ(n, 4);
  // Each edge once per request: the uses of one edge stand together.
  std::vector<Edge*> fwd = steps<Edge>(5, FIRST, NEXT, [&](Query_type q) {
    Edge* e;
    red_g_ev(v, q, &e);
    return e;
  });
  EXPECT_EQ(std::set<Edge*>(fwd.begin(), fwd.end()),
            (std::set<Edge*>{x.t.e01, x.t.e02, x.t.e03, x.e04}));
  EXPECT_EQ(fwd[4], fwd[0]);
  EXPECT_EQ(steps<Edge>(5, LAST, PREVIOUS, [&](Query_type q) {
              Edge* e;
              red_g_ev(v, q, &e);
              return e;
            }),
            reversed_cycle(fwd));
  Edge* el[4];
  red_g_evlist(v, el, 4);
  EXPECT_EQ(std::set<Edge*>(el, el + 4), std::set<Edge*>(fwd.begin(), fwd.end()));

  red_g_nfv(v, &n);
  EXPECT_EQ(n, 4);  // three faces of the tetrahedron and the fin
  red_g_nsv(v, &n);
  EXPECT_EQ(n, 2);  // the outer shell and the one inside
  red_g_nrv_new(v, &n);
  EXPECT_EQ(n, 2);
  Region* rl[2];
  red_g_rvlist(v, rl, 2);
  EXPECT_EQ((std::set<Region*>{rl[0], rl[1]}), (std::set<Region*>{x.t.r, x.t.inner}));
}

TEST_F(OpsWalk, ManifoldTestsAndFacesFromEdges) {
  Fin x = fin();
  ot::Tet& t = x.t;
  Face *f0, *f1;
  EXPECT_EQ(red_i_manife(t.e01, &f0, &f1), 0);
  EXPECT_EQ(f0, nullptr);
  EXPECT_EQ(red_i_manife(t.e23, &f0, &f1), 1);
  EXPECT_EQ((std::set<Face*>{f0, f1}), (std::set<Face*>{t.f[1], t.f[3]}));
  EXPECT_EQ(red_i_manifvert(t.v[0]), 0);
  EXPECT_EQ(red_i_manifvert(t.v[3]), 1);
  EXPECT_EQ(red_i_v2bdry_nm(x.v4), 1);
  EXPECT_EQ(red_i_v2bdry_nm(t.v[3]), 0);
  Edge *e0, *e1;
  EXPECT_EQ(red_i_homogvert(t.v[3], &e0, &e1), 0);
  EXPECT_EQ(e0, nullptr);

  struct Case {
    std::vector<Edge*> edges;
    Face* found;
  };
  for (const Case& c : std::vector<Case>{{{t.e01, t.e12, t.e02}, t.f[0]},
                                         {{t.e31, t.e23}, t.f[3]},
                                         {{x.e04, x.e14}, x.fin},
                                         {{t.e01}, nullptr},
                                         {{t.e01, t.e23}, nullptr}}) {
    Face* f = t.f[1];
    EXPECT_EQ(red_i_face_exists(static_cast<int>(c.edges.size()),
                                const_cast<Edge**>(c.edges.data()), &f),
              c.found != nullptr ? 1 : 0);
    EXPECT_EQ(f, c.found);
  }

  Loop* l = nullptr;
  EXPECT_EQ(red_i_cmnface(t.v[0], t.v[1], t.f[0], &l), 1);
  EXPECT_EQ(l, t.f[0]->ffu_ptr->fulu_ptr->lul_ptr);
  EXPECT_EQ(red_i_cmnface(t.v[0], t.v[3], t.f[0], &l), 0);
  EXPECT_EQ(l, nullptr);

  int pos = -1;
  Loop* l0 = t.f[0]->ffu_ptr->fulu_ptr->lul_ptr;
  EXPECT_EQ(red_get_vposl(t.v[3], l0, &pos), 0);
  EXPECT_EQ(pos, 3);
  ASSERT_EQ(red_setfirst_vl(t.v[2], l0), 1);
  EXPECT_EQ(red_get_vposl(t.v[2], l0, &pos), 1);
  EXPECT_EQ(pos, 0);
  EXPECT_SOUND();

  // Turning the wire edge round twice restores its first use.
  Edgeuse* first = x.e45->eeu_ptr;
  Vertex *a, *b;
  red_chg_edgedir(x.e45);
  red_g_ve(x.e45, &a, &b);
  EXPECT_EQ(a, x.v5);
  red_chg_edgedir(x.e45);
  EXPECT_EQ(x.e45->eeu_ptr, first);
}

TEST_F(OpsWalk, ChainTestsAndTheirRefusals) {
  Fin x = fin();
  ot::Tet& t = x.t;
  Vertex* vf = nullptr;
  Shell* s = nullptr;
  Face* faces[3] = {t.f[0], t.f[0], t.f[0]};
  Orient fo[3] = {SAME, SAME, SAME};
  Orient eo[3] = {UNSPECIFIED, UNSPECIFIED, UNSPECIFIED};
  Edge* tri[3] = {t.e02, t.e12, t.e01};
  // A new face on the outer side of face 0, running against its loop, is
  // accepted; e02 runs from v0 along its own direction.
  ASSERT_EQ(red_i_el(3, tri, faces, fo, eo, &vf, &s), 1);
  EXPECT_EQ(vf, t.v[0]);
  EXPECT_EQ(s, t.s);
  eo[0] = SAME;
  EXPECT_EQ(red_i_el(3, tri, faces, fo, eo, &vf, &s), 1);

  Vertex* vl[4];
  Shell *s1, *s2;
  ASSERT_EQ(red_i_manifechain(2, std::vector<Edge*>{t.e12, t.e23}.data(), t.v[1], t.v[3], vl,
                              UNSPECIFIED, &s1, &s2),
            1);
  EXPECT_EQ(vl[0], t.v[2]);
  EXPECT_EQ((std::set<Shell*>{s1, s2}).size(), 2u);
  // The closed form starts at v_begin itself; an open chain (state 1)
  // also gives its far end, any other state n vertices only.
  int open = 1, closed = 2;
  vl[3] = nullptr;
  ASSERT_EQ(red_i_closed_manifechain(&open, 2, std::vector<Edge*>{t.e23, t.e31}.data(), t.v[2],
                                     t.v[1], vl, UNSPECIFIED, &s1, &s2),
            1);
  EXPECT_EQ((std::vector<Vertex*>{vl[0], vl[1], vl[2], vl[3]}),
            (std::vector<Vertex*>{t.v[2], t.v[3], t.v[1], nullptr}));
  vl[2] = nullptr;
  ASSERT_EQ(red_i_closed_manifechain(&closed, 2, std::vector<Edge*>{t.e23, t.e31}.data(), t.v[2],
                                     t.v[1], vl, UNSPECIFIED, &s1, &s2),
            1);
  EXPECT_EQ(vl[2], nullptr);
  // v1 lies on the edge of three faces.
  int refused = -1;
  printed([&] {
    refused = red_i_closed_manifechain(&open, 2, std::vector<Edge*>{t.e12, t.e23}.data(), t.v[1],
                                       t.v[3], vl, UNSPECIFIED, &s1, &s2);
  });
  EXPECT_EQ(refused, 0);

  struct Case {
    const char* text1;
    const char* text2;
    std::function<int()> call;
  };
  auto el = [&](std::vector<Edge*> e, std::vector<Face*> f, std::vector<Orient> o,
                std::vector<Orient> d) {
    return red_i_el(static_cast<int>(e.size()), e.data(), f.data(), o.data(), d.data(), &vf, &s);
  };
  auto chain = [&](std::vector<Edge*> e, Vertex* from, Vertex* to) {
    return red_i_manifechain(static_cast<int>(e.size()), e.data(), from, to, vl, UNSPECIFIED,
                             &s1, &s2);
  };
  Orient U = UNSPECIFIED;
  const std::vector<Case> cases = {
      {"red_i_el : the current list of edges does not", "form a closed loop.",
       [&] { return el({t.e01, t.e23}, {t.f[0], t.f[1]}, {SAME, SAME}, {U, U}); }},
      {"red_i_el : the current list of edges does not", "form a closed loop.",
       [&] { return el({t.e02, t.e31, t.e01}, {t.f[0], t.f[3], t.f[0]}, {SAME, SAME, SAME}, {U, U, U}); }},
      {"red_i_el : wrong edge orientation specification.", nullptr,
       [&] { return el({t.e02, t.e12, t.e01}, {t.f[0], t.f[0], t.f[0]}, {SAME, SAME, SAME},
                       {static_cast<Orient>(7), U, U}); }},
      {"red_i_el : the current list of edges orientations", "is not consistent with connectivity.",
       [&] { return el({t.e02, t.e12, t.e01}, {t.f[0], t.f[0], t.f[0]}, {SAME, SAME, SAME},
                       {OPPOSITE, U, U}); }},
      {"red_i_el : the current lists of edges and ", "faces are not consistent.",
       [&] { return el({t.e02, t.e12, t.e01}, {t.f[0], t.f[3], t.f[0]}, {SAME, SAME, SAME}, {U, U, U}); }},
      {"red_i_el : the current lists of edges and ", "faces are not consistent.",
       [&] { return el({x.e45}, {t.f[0]}, {SAME}, {U}); }},
      {"red_i_temfl : cannot tear chain of edges;", "one of the edges found is non-manifold.",
       [&] { return chain({t.e01}, t.v[0], t.v[1]); }},
      {"red_i_temfl : cannot tear chain of edges;", "one of the edges found is non-manifold.",
       [&] { return chain({t.e12, t.e01}, t.v[2], t.v[0]); }},
      {"red_i_temfl : cannot tear chain of edges; given end", "vertices are not consistent with chain.",
       [&] { return chain({t.e12}, t.v[0], t.v[2]); }},
      {"red_i_temfl : cannot tear chain of edges; given end", "vertices are not consistent with chain.",
       [&] { return chain({t.e12}, t.v[1], t.v[3]); }},
      {"red_i_temfl : cannot tear chain of edges; given edge", "list is not continuous.",
       [&] { return chain({t.e12, t.e03}, t.v[1], t.v[3]); }},
  };
  for (const Case& c : cases) {
    std::string before = rt::write_db(1, false);
    int result = -1;
    std::string out = printed([&] { result = c.call(); });
    EXPECT_EQ(result, 0) << c.text1;
    EXPECT_NE(out.find(std::string("-I-") ), std::string::npos) << out;
    EXPECT_NE(out.find(c.text1), std::string::npos) << out;
    if (c.text2 != nullptr) {
      EXPECT_NE(out.find(c.text2), std::string::npos) << c.text1 << "\n" << out;
    }
    EXPECT_EQ(rt::write_db(1, false), before) << c.text1;
  }
}

}  // namespace
