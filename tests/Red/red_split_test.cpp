// Edges drawn across a face (splitting it or joining two of its loops) and
// edges split at a new vertex.
#include <set>

#include "red_ops_testing.h"

namespace {

using OpsSplit = RedTest;

// Raw handles into the model that quad() has just built. A test that calls red_fake_wipe takes a
// fresh Quad afterwards instead of reusing the old one.
struct Quad {
  Region* r;
  Vertex* v[4];
  // The index wraps round: e[3] runs from v[3] back to v[0].
  Edge* e[4];  // e[i] runs from v[i] to v[i + 1]
  Face* f;
};

// A quad lamina; its SAME side runs v0, v1, v2, v3.
Quad quad() {
  Quad q{};
  Model* m;
  Shell* s;
  red_m_mr(&m, &q.r);
  kt::red_fake_set_level(m, GEO_MODEL);
  red_m_sv(q.r, &s, &q.v[0]);
  // Each pass makes a new edge together with its far vertex, so the three passes fill v[1] to v[3]
  // from the single starting vertex v[0].
  for (int i = 0; i < 3; ++i) red_m_ev(q.v[i], q.r, &q.e[i], &q.v[i + 1]);
  // Both ends exist by now, so the closing edge is made between two given vertices instead of
  // growing a new one.
  red_m_e(q.v[3], q.v[0], q.r, &q.e[3]);
  q.f = ot::face({q.e[0], q.e[1], q.e[2], q.e[3]});
  return q;
}

int count(void (*query)(Face*, int*), Face* f) {
  // No count can be -1, so a query that fails to write its result cannot match an expected value.
  int n = -1;
  query(f, &n);
  return n;
}

TEST_F(OpsSplit, EdgeBetweenTwoVerticesOfALoopSplitsTheFace) {
  for (Direction dir : {CW, CCW}) {
    kt::red_fake_wipe();
    Quad q = quad();
    Edge* d = nullptr;
    Face* nf = nullptr;
    Loop* nl = nullptr;
    // CW: next to the use leaving the vertex on the given edge; CCW: next
    // to the use arriving on it.
    Edge* at0 = dir == CW ? q.e[0] : q.e[3];
    // At v[2] the same rule picks e[2], which leaves for v[3], or e[1], which arrives from v[1].
    Edge* at2 = dir == CW ? q.e[2] : q.e[1];
    ASSERT_EQ(red_mm_e(q.v[0], at0, dir, q.v[2], at2, dir, q.f, SAME, &d, &nf, &nl), 1);
    EXPECT_SOUND() << dir;
    ASSERT_NE(nf, nullptr);
    ASSERT_NE(nl, nullptr);
    EXPECT_EQ(nl->llu_ptr->lufu_ptr->fuf_ptr, nf);
    // The diagonal from v[0] to v[2] leaves two of the four old edges on either side, and each
    // triangle adds the diagonal itself: 2 + 1 = 3.
    EXPECT_EQ(count(red_g_nef, q.f), 3) << dir;
    EXPECT_EQ(count(red_g_nef, nf), 3) << dir;
    EXPECT_EQ(count(red_g_nlf, nf), 1);
    EXPECT_EQ(nf->ffu_ptr->orientation, q.f->ffu_ptr->orientation);
    EXPECT_EQ(ot::walk_count(FACE), 2);
    int n = 0;
    red_g_nfe(d, &n);
    EXPECT_EQ(n, 2);
    red_g_neue(d, &n);
    // Two faces meet at the diagonal and each has a use of it on both of its sides, which gives 2
    // * 2 = 4.
    EXPECT_EQ(n, 4);
    red_g_nfv(q.v[0], &n);
    EXPECT_EQ(n, 2);
    // v[0] is an end of the diagonal and touches both triangles, while v[1] is a corner of just
    // one of them.
    red_g_nfv(q.v[1], &n);
    EXPECT_EQ(n, 1);
    Vertex *a, *b;
    red_g_ve(d, &a, &b);
    EXPECT_EQ(a, q.v[0]);
    EXPECT_EQ(b, q.v[2]);
  }
}

TEST_F(OpsSplit, EdgeToAVertexLoopJoinsTheLoops) {
  Quad q = quad();
  Vertex* vl;
  Loop* l;
  red_m_vl(q.f, &vl, &l);
  // Counted after the vertex loop is made, so the later differences show only what joining the
  // loops removes.
  int loops = ot::used(LOOP), loopuses = ot::used(LOOPUSE);
  Edge* d;
  // The outputs start as non-null dummies, so finding null afterwards proves that the call itself
  // cleared them. No face or loop is created when two loops are joined.
  Face* nf = reinterpret_cast<Face*>(1);
  Loop* nl = reinterpret_cast<Loop*>(1);
  // A vertex loop has no edge to place the new one against, so that end passes a null edge and
  // UNSP.
  ASSERT_EQ(red_mm_e(q.v[1], q.e[1], CW, vl, nullptr, UNSP, q.f, SAME, &d, &nf, &nl), 1);
  EXPECT_SOUND();
  EXPECT_EQ(nf, nullptr);
  EXPECT_EQ(nl, nullptr);
  EXPECT_EQ(ot::used(LOOP), loops - 1);
  // One loop disappears, and with it its loop-use on each of the two sides of the face.
  EXPECT_EQ(ot::used(LOOPUSE), loopuses - 2);
  EXPECT_EQ(count(red_g_nlf, q.f), 1);
  EXPECT_EQ(count(red_g_nef, q.f), 6);  // the bridge is met on both of its sides
  int n = 0;
  red_g_nvuv(vl, &n);
  EXPECT_EQ(n, 2);  // the vertex loop's two uses now start the new edge's uses
  red_g_neul(q.f->ffu_ptr->fulu_ptr->lul_ptr, &n);
  // Walking the joined loop on one side passes the four quad edges once and the bridge out and
  // back: 4 + 2 = 6.
  EXPECT_EQ(n, 6);
}

TEST_F(OpsSplit, EdgeJoiningTwoVertexLoopsMakesAnInnerLoop) {
  Quad q = quad();
  Vertex *a, *b;
  Loop *la, *lb;
  red_m_vl(q.f, &a, &la);
  red_m_vl(q.f, &b, &lb);
  Edge* d;
  Face* nf;
  Loop* nl;
  ASSERT_EQ(red_mm_e(a, nullptr, UNSP, b, nullptr, UNSP, q.f, UNSPECIFIED, &d, &nf, &nl), 1);
  EXPECT_SOUND();
  // Three loops, the outer one and two vertex loops, become two. The joined loop is still reached
  // through la, the loop of the first vertex given.
  EXPECT_EQ(count(red_g_nlf, q.f), 2);
  int n = 0;
  red_g_nel(la, &n);
  EXPECT_EQ(n, 1);
  red_g_neul(la, &n);
  // The loop is a single edge walked there and back, so one edge gives two uses.
  EXPECT_EQ(n, 2);
}

TEST_F(OpsSplit, ClosedEdgeOnAVertexLoopBoundsANewFaceAlone) {
  Quad q = quad();
  Vertex* vl;
  Loop* l;
  red_m_vl(q.f, &vl, &l);
  Edge* d;
  Face* nf;
  Loop* nl;
  // Naming the same vertex for both ends asks for a closed edge.
  ASSERT_EQ(red_mm_e(vl, nullptr, UNSP, vl, nullptr, UNSP, q.f, SAME, &d, &nf, &nl), 1);
  EXPECT_SOUND();
  ASSERT_NE(nf, nullptr);
  EXPECT_EQ(count(red_g_nef, nf), 1);
  EXPECT_EQ(count(red_g_nlf, q.f), 2);  // the outer loop and the closed edge
  int n = 0;
  red_g_nvuv(vl, &n);
  // The closed edge lies between two faces with two sides each, and all four of its uses start at
  // vl, its only vertex.
  EXPECT_EQ(n, 4);
  Vertex *a, *b;
  red_g_ve(d, &a, &b);
  EXPECT_EQ(a, vl);
  EXPECT_EQ(b, vl);
}

TEST_F(OpsSplit, SplittingEdgesOfEveryKind) {
  struct Case {
    const char* name;
    // Run only after the wipe, so each case builds its own model. A null end vertex leaves the
    // choice to red_esplit, and the checks then expect the start of the edge.
    std::function<Edge*(Vertex**)> build;  // the edge to split and its end to split at
    int faces;                              // faces on the edge
    int uses;                               // edge-uses of the edge
  };
  std::vector<Case> cases = {
      {"tetrahedron edge",
       [](Vertex** at) {
         ot::Tet t = ot::tetrahedron();
         *at = t.v[2];
         return t.e12;
       },
       2, 4},
      {"lamina edge",
       [](Vertex** at) {
         ot::Lamina t = ot::lamina();
         *at = nullptr;
         return t.e12;
       },
       1, 2},
      {"wire edge",
       [](Vertex** at) {
         Model* m;
         Region* r;
         Shell* s;
         Vertex *a, *b, *c;
         Edge *e, *g;
         red_m_mr(&m, &r);
         kt::red_fake_set_level(m, GEO_MODEL);
         red_m_sv(r, &s, &a);
         red_m_ev(a, r, &e, &b);
         // The second edge gives b another neighbour, so the split must attach the new edge at b
         // without disturbing g.
         red_m_ev(b, r, &g, &c);
         *at = b;
         return e;
       },
       0, 2},
      {"dangling tip",
       [](Vertex** at) {
         ot::Lamina t = ot::lamina();
         Edge* d;
         // The tip goes out through at. Both sides of a dangling edge lie on the same face, which
         // is therefore counted twice: 2 faces and 4 uses.
         red_mm_ev(t.v[0], t.e01, CW, t.f, SAME, &d, at);
         return d;
       },
       2, 4},
  };
  for (const Case& c : cases) {
    kt::red_fake_wipe();
    Vertex* at = nullptr;
    Edge* e = c.build(&at);
    Vertex *a, *b;
    red_g_ve(e, &a, &b);
    // v1 is the end the new edge takes over, and v2 is the end the old edge keeps.
    Vertex* v1 = at != nullptr ? at : a;
    Vertex* v2 = v1 == a ? b : a;
    int v1_edges = 0;
    red_g_nev(v1, &v1_edges);
    Edge* ne = nullptr;
    Vertex* nv = nullptr;
    ASSERT_EQ(red_esplit(e, at, &ne, &nv), 1) << c.name;
    EXPECT_SOUND() << c.name;
    Vertex *x, *y;
    red_g_ve(ne, &x, &y);
    // Compared as sets because the direction of the new edge depends on which end was split;
    // NewEdgeStartsWhereTheOldEdgeDid checks the order.
    EXPECT_EQ(std::set<Vertex*>({x, y}), std::set<Vertex*>({v1, nv})) << c.name;
    red_g_ve(e, &x, &y);
    EXPECT_EQ(std::set<Vertex*>({x, y}), std::set<Vertex*>({v2, nv})) << c.name;
    int n = -1;
    red_g_nfe(ne, &n);
    EXPECT_EQ(n, c.faces) << c.name;
    red_g_neue(ne, &n);
    EXPECT_EQ(n, c.uses) << c.name;
    red_g_nev(nv, &n);
    EXPECT_EQ(n, 2) << c.name;
    red_g_nvuv(nv, &n);
    // Both pieces have c.uses uses and half of them start at the new vertex. For the tetrahedron
    // edge that is (4 + 4) / 2 = 4.
    EXPECT_EQ(n, c.uses) << c.name;
    red_g_nev(v1, &n);
    EXPECT_EQ(n, v1_edges) << c.name;  // v1 keeps as many edges, one of them the new one
    // A round trip through the written form checks that the split model can also be stored and
    // rebuilt soundly.
    std::string ascii = rt::write_db(1);
    ASSERT_EQ(rt::read_db(ascii, 1), 1) << c.name;
    EXPECT_SOUND() << c.name;
  }
}

TEST_F(OpsSplit, NewEdgeStartsWhereTheOldEdgeDid) {
  ot::Lamina t = ot::lamina();
  Vertex *a, *b;
  red_g_ve(t.e12, &a, &b);
  Edge* ne;
  Vertex* nv;
  // Split at the start of the edge: the new edge runs from it.
  ASSERT_EQ(red_esplit(t.e12, a, &ne, &nv), 1);
  Vertex *x, *y;
  red_g_ve(ne, &x, &y);
  EXPECT_EQ(x, a);
  EXPECT_EQ(y, nv);
  // Split at the end: the new edge's first use starts at the new vertex.
  ASSERT_EQ(red_esplit(t.e20, t.v[0], &ne, &nv), 1);
  EXPECT_SOUND();
  red_g_ve(ne, &x, &y);
  EXPECT_EQ(x, nv);
  EXPECT_EQ(y, t.v[0]);
}

TEST_F(OpsSplit, RefusalsLeaveTheModelUnchanged) {
  Quad q = quad();
  Model* m2;
  Region* r2;
  Shell* s2;
  Vertex* other;
  Edge* wire;
  Vertex* wv;
  // The wire shares v[0] with the quad but does not border the face, so wv and wire serve as a
  // vertex and an edge with no use there.
  red_m_ev(q.v[0], q.r, &wire, &wv);
  // A vertex in a shell of its own, used neither by the face nor by the wire.
  red_m_sv(q.r, &s2, &other);
  (void)m2;
  (void)r2;
  Edge* e = nullptr;
  Vertex* v = nullptr;
  Face* nf = nullptr;
  Loop* nl = nullptr;
  struct Case {
    const char* text1;
    const char* text2;
    std::function<int()> call;
  };
  // The first four cases put the unusable vertex or edge once at the second end and once at the
  // first, so the checks on both ends are exercised.
  std::vector<Case> cases = {
      {"red_mm_e : cannot add edge, there is no use of vertex", "on this face.",
       [&] { return red_mm_e(q.v[0], q.e[0], CW, wv, nullptr, UNSP, q.f, SAME, &e, &nf, &nl); }},
      {"red_mm_e : cannot add edge, there is no use of vertex", "on this face.",
       [&] { return red_mm_e(other, nullptr, UNSP, q.v[2], q.e[2], CW, q.f, SAME, &e, &nf, &nl); }},
      {"red_mm_e : cannot add edge relative to the given", "edge, there is no edge use on the face.",
       [&] { return red_mm_e(q.v[0], q.e[0], CW, q.v[2], wire, CCW, q.f, SAME, &e, &nf, &nl); }},
      {"red_mm_e : cannot add edge relative to the given", "edge, there is no edge use on the face.",
       [&] { return red_mm_e(q.v[0], wire, CW, q.v[2], q.e[2], CW, q.f, SAME, &e, &nf, &nl); }},
      {"red_esplit : cannot split edge, given vertex", "has no use on edge.",
       [&] { return red_esplit(q.e[0], q.v[2], &e, &v); }},
      {"red_esplit : cannot split edge, given vertex", "has no use on edge.",
       [&] { return red_esplit(wire, other, &e, &v); }},
  };
  for (const Case& c : cases) {
    // All cases share one model, so the written form is taken anew before each call and compared
    // as a whole afterwards.
    std::string before = rt::write_db(1, false);
    int result = -1;
    std::string out = printed([&] { result = c.call(); });
    EXPECT_EQ(result, 0) << c.text1;
    EXPECT_NE(out.find(c.text1), std::string::npos) << out;
    // The two parts of the message are searched for separately, so whatever is printed between
    // them is not compared.
    EXPECT_NE(out.find(c.text2), std::string::npos) << out;
    EXPECT_EQ(rt::write_db(1, false), before) << c.text1;
    EXPECT_SOUND();
  }
}

}  // namespace
