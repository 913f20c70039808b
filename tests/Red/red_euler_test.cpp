// Make primitives: building solids, laminas and wire frames, refusals that
// leave the model as it was, and round trips through the topology section.
#include <unistd.h>

#include "red_ops_testing.h"

namespace {

using OpsMake = RedTest;

// Counts alone could hide a wrongly joined solid, so the test checks the totals, then every edge,
// vertex and face from its own side, and last the shell's links.
TEST_F(OpsMake, TetrahedronFaceByFaceEnclosesASecondRegion) {
  ot::Tet t = ot::tetrahedron();
  ASSERT_NE(t.inner, nullptr);
  EXPECT_EQ(ot::walk_count(REGION), 2);
  EXPECT_EQ(t.m->mr_ptr, t.r);  // the new region is appended, the free region stays head
  int v = ot::walk_count(VERTEX), e = ot::walk_count(EDGE), f = ot::walk_count(FACE);
  // For a tetrahedron Euler's formula gives 4 - 6 + 4 = 2.
  EXPECT_EQ(v - e + f, 2);
  EXPECT_EQ(f, 4);
  for (Edge* x : {t.e01, t.e02, t.e03, t.e12, t.e23, t.e31}) {
    int n = 0;
    red_g_nfe(x, &n);
    EXPECT_EQ(n, 2);
    red_g_nre(x, &n);
    // An edge of the closed surface borders the free region and the enclosed one, hence two
    // regions as well as two faces.
    EXPECT_EQ(n, 2);
  }
  for (Vertex* x : t.v) {
    int ne = 0, nf = 0;
    red_g_nev(x, &ne);
    red_g_nfv(x, &nf);
    EXPECT_EQ(ne, 3);
    EXPECT_EQ(nf, 3);
  }
  for (Face* x : t.f) {
    int n = 0;
    red_g_nef(x, &n);
    EXPECT_EQ(n, 3);
    Region *r1, *r2;
    red_g_rf(x, &r1, &r2);
    // The order counts here: the free region must come first for all the faces, so one face turned
    // the other way round fails even though its counts are right.
    EXPECT_EQ(r1, t.r);
    EXPECT_EQ(r2, t.inner);
  }
  // No wire edge-use is left in the outer shell.
  EXPECT_EQ(t.s->dwn_seu_ptr, nullptr);
  EXPECT_EQ(t.s->downptr, FACEUSE);
}

TEST_F(OpsMake, EdgeFromLoneVertexTakesOverItsUse) {
  Model* m;
  Region* r;
  Shell* s;
  Vertex *v, *w;
  Edge* e;
  red_m_mr(&m, &r);
  red_m_sv(r, &s, &v);
  // Saved before the edge is made, because the test compares identity: the edge's first use must
  // hold this very vertex-use, not an equal new one.
  Vertexuse* lone = v->vvu_ptr;
  EXPECT_EQ(s->downptr, VERTEXUSE);
  ASSERT_EQ(red_m_ev(v, r, &e, &w), 1);
  EXPECT_SOUND();
  EXPECT_EQ(s->downptr, EDGEUSE);
  EXPECT_EQ(e->eeu_ptr->euvu_ptr, lone);
  EXPECT_EQ(lone->upptr, EDGEUSE);
  int n = 0;
  red_g_neus(s, &n);
  EXPECT_EQ(n, 2);
  red_g_neue(e, &n);
  EXPECT_EQ(n, 2);
  red_g_nfe(e, &n);
  EXPECT_EQ(n, 0);
  // Junk non-null values, so that the null checks below pass only if red_g_fe itself clears both
  // outputs for an edge without faces.
  Face* f = reinterpret_cast<Face*>(1);
  Loop* l = reinterpret_cast<Loop*>(1);
  red_g_fe(e, nullptr, FIRST, &f, &l);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(l, nullptr);
}

TEST_F(OpsMake, WireEdgeBetweenTwoShellsMergesThem) {
  Model* m;
  Region* r;
  Shell *s1, *s2;
  Vertex *a, *b;
  Edge* e;
  red_m_mr(&m, &r);
  red_m_sv(r, &s1, &a);
  red_m_sv(r, &s2, &b);
  int n = 0;
  red_g_nsr(r, &n);
  EXPECT_EQ(n, 2);
  // The new edge connects a and b, which lay in different shells, and connected parts belong to
  // one shell. The region count drops from 2 to 1 and the other shell's descriptor is freed as
  // well.
  ASSERT_EQ(red_m_e(a, b, r, &e), 1);
  EXPECT_SOUND();
  red_g_nsr(r, &n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(ot::used(SHELL), 1);
  // Reached through the region, since either s1 or s2 may be the shell that went.
  EXPECT_EQ(r->rs_ptr->downptr, EDGEUSE);
}

TEST_F(OpsMake, ClosedWireEdgeOnLoneVertex) {
  Model* m;
  Region* r;
  Shell* s;
  Vertex* a;
  Edge* e;
  red_m_mr(&m, &r);
  red_m_sv(r, &s, &a);
  ASSERT_EQ(red_m_e(a, a, r, &e), 1);
  EXPECT_SOUND();
  int n = 0;
  red_g_nvuv(a, &n);
  // Each of the edge's two uses has a vertex-use of its own, even though both stand on the same
  // vertex.
  EXPECT_EQ(n, 2);
  EXPECT_EQ(s->downptr, EDGEUSE);
  Vertex *v1, *v2;
  red_g_ve(e, &v1, &v2);
  EXPECT_EQ(v1, a);
  EXPECT_EQ(v2, a);
}

TEST_F(OpsMake, LaminaReusesTheWireEdgeUses) {
  ot::Lamina t = ot::lamina();
  EXPECT_SOUND();
  // Three wire edges already have 3 x 2 = 6 edge-uses, and a lamina needs three on each side of
  // its face, again 6. A higher count would mean the face had made new uses beside the old ones.
  EXPECT_EQ(ot::used(EDGEUSE), 6);
  EXPECT_EQ(ot::used(VERTEXUSE), 6);
  EXPECT_EQ(t.s->dwn_seu_ptr, nullptr);
  EXPECT_EQ(ot::walk_count(REGION), 1);
  for (Edge* e : {t.e01, t.e12, t.e20}) {
    // With a single face at the edge, the next use around it is the mate on the other side of that
    // same face.
    EXPECT_EQ(e->eeu_ptr->eueu_radial_ptr, e->eeu_ptr->eueu_mate_ptr);
    int n = 0;
    red_g_nfe(e, &n);
    EXPECT_EQ(n, 1);
  }
}

TEST_F(OpsMake, DanglingEdgeAndVertexLoopInAFace) {
  ot::Lamina t = ot::lamina();
  Edge* d;
  Vertex* tip;
  ASSERT_EQ(red_mm_ev(t.v[0], t.e01, CW, t.f, SAME, &d, &tip), 1);
  EXPECT_SOUND();
  int n = 0;
  red_g_nfe(d, &n);
  EXPECT_EQ(n, 2);  // the face is met on both sides of the spur
  red_g_nfe_unique(d, &n);
  EXPECT_EQ(n, 1);
  red_g_neue(d, &n);
  // The loop runs out along the spur and back, which takes two uses, and does so on both sides of
  // the face: 2 x 2 = 4.
  EXPECT_EQ(n, 4);
  Vertex* free_end = nullptr;
  EXPECT_EQ(red_i_homogface(t.f, &free_end), 0);
  EXPECT_EQ(free_end, tip);

  Vertex* vl;
  Loop* l;
  ASSERT_EQ(red_m_vl(t.f, &vl, &l), 1);
  EXPECT_SOUND();
  red_g_nlf(t.f, &n);
  EXPECT_EQ(n, 2);
  red_g_nvl(l, &n);
  EXPECT_EQ(n, 1);
  red_g_nel(l, &n);
  EXPECT_EQ(n, 0);

  // A spur from the vertex loop turns it into an edge loop of two uses a side.
  Edge* spur;
  Vertex* end;
  // A lone vertex has no edge to place the spur against, so the reference edge is null and the
  // direction is UNSP.
  ASSERT_EQ(red_mm_ev(vl, nullptr, UNSP, t.f, UNSPECIFIED, &spur, &end), 1);
  EXPECT_SOUND();
  EXPECT_EQ(l->llu_ptr->downptr, EDGEUSE);
  red_g_neul(l, &n);
  EXPECT_EQ(n, 2);
  // The mate loop-use on the other side of the face must have changed in step with the first.
  red_g_neulu(l->llu_ptr->lulu_mate_ptr, &n);
  EXPECT_EQ(n, 2);
}

// Each refusal prints its registered error and leaves the section exactly
// as it was.
TEST_F(OpsMake, RefusalsLeaveTheModelUnchanged) {
  ot::Lamina t = ot::lamina();
  Model* m2;
  Region* r2;
  Shell* s2;
  Vertex* other;
  // A second model supplies a vertex that has no use in t.r, which the first two cases need.
  // red_setmodel then selects GEO_MODEL before the wire edge is added to the lamina.
  red_m_mr(&m2, &r2);
  kt::red_fake_set_level(m2, SDM_MODEL);
  red_m_sv(r2, &s2, &other);
  red_setmodel(GEO_MODEL);
  Edge* wire;
  Vertex* wv;
  // The wire hangs from a corner of the lamina but is not part of its face: neither the edge nor
  // its far end wv has a use on t.f. The last three cases build on this.
  red_m_ev(t.v[0], t.r, &wire, &wv);
  struct Case {
    const char* text1;
    const char* text2;
    std::function<int()> call;
  };
  Edge* e = nullptr;
  Vertex* v = nullptr;
  std::vector<Case> cases = {
      {"red_m_ev : cannot add edge and vertex, there is", "no use of vertex on this region.",
       [&] { return red_m_ev(other, t.r, &e, &v); }},
      {"red_m_e : cannot add edge, there is no", "use of vertex on this region.",
       [&] { return red_m_e(t.v[0], other, t.r, &e); }},
      {"red_m_f : cannot add face and loop, there is", "no consistency of given data with existing graph.",
       [&] {
         // No closed loop can come of these two edges, because the wire ends at wv, where no other
         // edge meets it.
         Edge* l[2] = {t.e01, wire};
         Face* f[2] = {t.f, nullptr};
         Orient o[2] = {SAME, UNSPECIFIED};
         Orient eo[2] = {UNSPECIFIED, UNSPECIFIED};
         Face* nf;
         Loop* nl;
         Region* nr;
         Shell* ns;
         return red_m_f(2, l, f, o, eo, SAME, &nf, &nl, &nr, &ns);
       }},
      {"red_mm_ev : cannot add edge and vertex, there is", "no use of vertex on this face.",
       [&] { return red_mm_ev(wv, nullptr, UNSP, t.f, UNSPECIFIED, &e, &v); }},
      {"red_mm_ev : cannot add edge and vertex relative to", "the given edge, there is no use of edge on the face.",
       [&] { return red_mm_ev(t.v[0], wire, CW, t.f, UNSPECIFIED, &e, &v); }},
  };
  for (const Case& c : cases) {
    // Taken afresh for each case, as the full text of the section. Comparing text also catches
    // changed ids and links that descriptor counts would miss.
    std::string before = rt::write_db(1, false);
    int result = -1;
    std::string out = printed([&] { result = c.call(); });
    EXPECT_EQ(result, 0) << c.text1;
    EXPECT_NE(out.find(c.text1), std::string::npos) << out;
    EXPECT_NE(out.find(c.text2), std::string::npos) << out;
    EXPECT_EQ(rt::write_db(1, false), before) << c.text1;
    EXPECT_SOUND();
  }
}

TEST_F(OpsMake, LinkWingWithoutAFittingUseIsTerminal) {
  ot::Lamina t = ot::lamina();
  Loopuse* lu = t.f->ffu_ptr->fulu_ptr;
  // The death test runs its statement in a child process and matches only what the child writes to
  // standard error. The redirection therefore stays in the child, and the test's own output is
  // untouched.
  EXPECT_DEATH(
      {
        dup2(2, 1);  // the error package prints on standard output
        link_wing(t.v[0], t.e01, UNSP, lu, nullptr, nullptr, nullptr, nullptr, 1);
      },
               "link_wing : Cannot link edge uses, no uses of edge");
}

// Models made by the primitives survive ASCII -> binary -> ASCII unchanged.
TEST_F(OpsMake, BuiltModelsRoundTripThroughTheSection) {
  // Builders are stored as functions, not as finished models, because each has to run after the
  // wipe at the top of its turn.
  std::vector<std::pair<const char*, std::function<void()>>> builders = {
      {"tetrahedron", [] { ot::tetrahedron(); }},
      {"lamina", [] { ot::lamina(); }},
      {"dangling edge",
       [] {
         ot::Lamina t = ot::lamina();
         Edge* e;
         Vertex* v;
         red_mm_ev(t.v[1], t.e12, CW, t.f, SAME, &e, &v);
       }},
      {"vertex loop",
       [] {
         ot::Lamina t = ot::lamina();
         Vertex* v;
         Loop* l;
         red_m_vl(t.f, &v, &l);
       }},
      {"wire edge",
       [] {
         Model* m;
         Region* r;
         Shell* s;
         Vertex *a, *b;
         Edge* e;
         red_m_mr(&m, &r);
         kt::red_fake_set_level(m, GEO_MODEL);
         red_m_sv(r, &s, &a);
         red_m_ev(a, r, &e, &b);
       }},
  };
  for (auto& [name, build] : builders) {
    kt::red_fake_wipe();
    build();
    EXPECT_SOUND() << name;
    std::string ascii = rt::write_db(1);
    // Each read replaces the model in memory, so the binary section is written from what the ASCII
    // one restored, and the last ASCII text from what the binary one restored. A loss in either
    // form shows up in the final comparison.
    ASSERT_EQ(rt::read_db(ascii, 1), 1) << name;
    std::string binary = rt::write_db(0);
    ASSERT_EQ(rt::read_db(binary, 0), 1) << name;
    EXPECT_SOUND() << name;
    EXPECT_EQ(rt::write_db(1), ascii) << name;
  }
}

}  // namespace
