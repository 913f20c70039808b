// Glue primitives on models built with the make primitives: merging
// vertices, edges and faces, the refusals that leave the model as it was,
// the count of edges two faces do not share, and opening a chain of edges
// into a new face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Red/red_glue.h"
#include "Red/red_link.h"
#include "Red/red_ring.h"
#include "Red/red_tear.h"
#include "red_ops_reports.h"
#include "red_ops_testing.h"

namespace {

class Glue : public RedTest {
 protected:
  void SetUp() override {
    RedTest::SetUp();
    red_catch_reports();
  }
};

// Live descriptors of every kind: equal before and after a refusal.
std::vector<int> used_kinds() {
  std::vector<int> n;
  for (int k = 0; k < RED_NUM_KINDS; ++k) n.push_back(ot::used(static_cast<Desc_type>(k)));
  return n;
}

int uses(Vertex* v) { return static_cast<int>(red_ring_list(v->vvu_ptr, &Vertexuse::vu_next).size()); }

int radial_count(Edge* e) {
  int n = 0;
  red_g_nradial_eue(e, &n);
  return n;
}

// An open wire chain through n + 1 new vertices in region r, in a shell of
// its own.
struct Wire {
  std::vector<Vertex*> v;
  std::vector<Edge*> e;
};
Wire wire(Region* r, int n) {
  Wire w;
  Shell* s = nullptr;
  w.v.resize(static_cast<size_t>(n + 1));
  red_m_sv(r, &s, &w.v[0]);
  for (int i = 0; i < n; ++i) {
    Edge* e = nullptr;
    red_m_ev(w.v[static_cast<size_t>(i)], r, &e, &w.v[static_cast<size_t>(i + 1)]);
    w.e.push_back(e);
  }
  return w;
}

// A face through a closed chain of edges; edges that already bound faces
// are entered on the side given (SAME or OPPOSITE) of their first face.
Face* face_on(std::vector<Edge*> edges, Orient side, Region** newr = nullptr) {
  int n = static_cast<int>(edges.size());
  std::vector<Face*> fl(edges.size(), nullptr);
  std::vector<Orient> fo(edges.size(), UNSPECIFIED), eo(edges.size(), UNSPECIFIED);
  for (size_t i = 0; i < edges.size(); ++i) {
    Edgeuse* eu = edges[i]->eeu_ptr;
    if (eu->upptr == LOOPUSE) {
      fl[i] = eu->up.eulu_ptr->lufu_ptr->fuf_ptr;
      fo[i] = side;
    }
  }
  Face* f = nullptr;
  Loop* l = nullptr;
  Region* r = nullptr;
  Shell* s = nullptr;
  if (red_m_f(n, edges.data(), fl.data(), fo.data(), eo.data(), SAME, &f, &l, &r, &s) != 1) return nullptr;
  if (newr != nullptr) *newr = r;
  return f;
}

// Makes the face-use of f lying in shell s its first face-use.
void first_use_in(Face* f, Shell* s) {
  if (f->ffu_ptr->fus_ptr != s) f->ffu_ptr = f->ffu_ptr->fufu_mate_ptr;
}

// ---------------------------------------------------------------------------
// Vertices

TEST_F(Glue, IsolatedVertexOntoAnotherShellGoesWithItsShell) {
  // Either argument may be the isolated one; flag names the one removed.
  for (bool isolated_first : {false, true}) {
    SCOPED_TRACE(isolated_first);
    kt::red_fake_clear();
    kt::red_fake_install();
    ot::Tet t = ot::tetrahedron();
    Shell* s = nullptr;
    Vertex* lone = nullptr;
    red_m_sv(t.r, &s, &lone);
    int shells = ot::used(SHELL), verts = ot::used(VERTEX);
    int flag = 0;
    int rc = isolated_first ? red_glue_vertex(lone, t.v[0], &flag) : red_glue_vertex(t.v[0], lone, &flag);
    ASSERT_EQ(rc, 1);
    EXPECT_EQ(flag, isolated_first ? 1 : 2);
    EXPECT_EQ(ot::used(SHELL), shells - 1);
    EXPECT_EQ(ot::used(VERTEX), verts - 1);
    EXPECT_EQ(uses(t.v[0]), 6);  // three edges, two uses each
    EXPECT_SOUND();
  }
}

TEST_F(Glue, VertexLoopInTheSameShellGoesOnBothFaceUses) {
  for (bool loop_first : {false, true}) {
    SCOPED_TRACE(loop_first);
    kt::red_fake_clear();
    kt::red_fake_install();
    ot::Tet t = ot::tetrahedron();
    Vertex* nv = nullptr;
    Loop* nl = nullptr;
    ASSERT_EQ(red_m_vl(t.f[0], &nv, &nl), 1);
    int loops = ot::used(LOOP), lus = ot::used(LOOPUSE), vus = ot::used(VERTEXUSE);
    int flag = 0;
    int rc = loop_first ? red_glue_vertex(nv, t.v[1], &flag) : red_glue_vertex(t.v[1], nv, &flag);
    ASSERT_EQ(rc, 1);
    EXPECT_EQ(flag, loop_first ? 1 : 2);
    EXPECT_EQ(ot::used(LOOP), loops - 1);
    EXPECT_EQ(ot::used(LOOPUSE), lus - 2);
    EXPECT_EQ(ot::used(VERTEXUSE), vus - 2);
    int n = 0;
    red_g_nlf(t.f[0], &n);
    EXPECT_EQ(n, 1);
    EXPECT_SOUND();
  }
}

TEST_F(Glue, EdgeVerticesOfTwoShellsMergeTheShells) {
  Model* m = nullptr;
  Region* r = nullptr;
  red_m_mr(&m, &r);
  kt::red_fake_set_level(m, GEO_MODEL);
  Wire a = wire(r, 1);
  Wire b = wire(r, 1);
  int shells = ot::used(SHELL);
  int flag = 0;
  ASSERT_EQ(red_glue_vertex(a.v[1], b.v[0], &flag), 1);
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(ot::used(SHELL), shells - 1);
  Shell* s = a.e[0]->eeu_ptr->up.eus_ptr;
  EXPECT_EQ(b.e[0]->eeu_ptr->up.eus_ptr, s);
  EXPECT_EQ(b.e[0]->eeu_ptr->eueu_mate_ptr->up.eus_ptr, s);
  int n = 0;
  red_g_nsr(r, &n);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(uses(a.v[1]), 2);
  EXPECT_SOUND();
}

TEST_F(Glue, EdgeVerticesOfOneShellMoveAllUses) {
  Model* m = nullptr;
  Region* r = nullptr;
  red_m_mr(&m, &r);
  kt::red_fake_set_level(m, GEO_MODEL);
  Wire w = wire(r, 2);
  Vertexuse* moved = w.v[2]->vvu_ptr;
  int verts = ot::used(VERTEX);
  int flag = 0;
  ASSERT_EQ(red_glue_vertex(w.v[0], w.v[2], &flag), 1);
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(ot::used(VERTEX), verts - 1);
  EXPECT_EQ(uses(w.v[0]), 2);
  EXPECT_EQ(w.v[0]->vvu_ptr, moved);  // the last use moved comes first
  EXPECT_EQ(moved->vuv_ptr, w.v[0]);
  EXPECT_SOUND();
}

TEST_F(Glue, VertexRefusalsChangeNothing) {
  ot::Tet t = ot::tetrahedron();
  Shell* s = nullptr;
  Vertex* inside = nullptr;
  Vertex* outside = nullptr;
  red_m_sv(t.inner, &s, &inside);
  red_m_sv(t.r, &s, &outside);
  struct Case {
    const char* what;
    Vertex* v1;
    Vertex* v2;
  } cases[] = {
      {"no common region", inside, outside},
      {"one vertex", t.v[2], t.v[2]},
      {"no vertex", nullptr, t.v[2]},
  };
  std::vector<int> before = used_kinds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int flag = -1;
    EXPECT_EQ(red_glue_vertex(c.v1, c.v2, &flag), 0);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(red_glue_vertex_test(c.v1, c.v2), 0);
    EXPECT_EQ(used_kinds(), before);
    EXPECT_SOUND();
  }
  EXPECT_TRUE(red_reports().empty());
}

// A vertex that is the vertex of two vertex loops (on two faces) is not a
// shape the vertex glue handles: it is refused whichever side it is on.
TEST_F(Glue, VertexOfTwoVertexLoopsIsRefused) {
  ot::Tet t = ot::tetrahedron();
  Vertex *a = nullptr, *b = nullptr;
  Loop *la = nullptr, *lb = nullptr;
  ASSERT_EQ(red_m_vl(t.f[0], &a, &la), 1);
  ASSERT_EQ(red_m_vl(t.f[1], &b, &lb), 1);
  // Both uses of b's loop move to a, and b goes.
  for (Vertexuse* u : red_ring_list(b->vvu_ptr, &Vertexuse::vu_next)) {
    red_ring_unlink(b->vvu_ptr, u, &Vertexuse::vu_next, &Vertexuse::vu_last);
    u->vuv_ptr = a;
    red_ring_add_last(a->vvu_ptr, u, &Vertexuse::vu_next, &Vertexuse::vu_last);
  }
  red_kill_batch({{VERTEX, b}});
  ASSERT_EQ(uses(a), 4);
  EXPECT_SOUND();
  std::vector<int> before = used_kinds();
  for (bool loop_first : {false, true}) {
    SCOPED_TRACE(loop_first);
    int flag = -1;
    int rc = loop_first ? red_glue_vertex(a, t.v[1], &flag) : red_glue_vertex(t.v[1], a, &flag);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(loop_first ? red_glue_vertex_test(a, t.v[1]) : red_glue_vertex_test(t.v[1], a), 0);
    EXPECT_EQ(used_kinds(), before);
    EXPECT_EQ(uses(a), 4);
    EXPECT_SOUND();
  }
}

// ---------------------------------------------------------------------------
// Faces

TEST_F(Glue, TwoFacesOverOneLoopCloseTheirThinRegion) {
  ot::Lamina t = ot::lamina();
  std::vector<int> lamina = used_kinds();
  Region* thin = nullptr;
  Face* f2 = face_on({t.e01, t.e12, t.e20}, OPPOSITE, &thin);
  ASSERT_NE(f2, nullptr);
  ASSERT_NE(thin, nullptr);
  EXPECT_SOUND();
  Shell* s = thin->rs_ptr;
  first_use_in(t.f, s);
  first_use_in(f2, s);
  Shell* other = f2->ffu_ptr->fufu_mate_ptr->fus_ptr;
  EXPECT_EQ(red_NumComEdgesOnFaces(t.f, f2), 0);
  int flag = 0;
  ASSERT_EQ(red_glue_face(t.f, f2, &flag), 1);
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(used_kinds(), lamina);
  EXPECT_EQ(t.f->ffu_ptr->orientation, SAME);
  EXPECT_EQ(t.f->ffu_ptr->fufu_mate_ptr->orientation, OPPOSITE);
  EXPECT_EQ(t.f->ffu_ptr->fus_ptr, other);
  for (Edge* e : {t.e01, t.e12, t.e20}) EXPECT_EQ(radial_count(e), 1);
  EXPECT_SOUND();
}

TEST_F(Glue, FaceRefusalsChangeNothing) {
  ot::Tet t = ot::tetrahedron();
  ot::Lamina l = ot::lamina();
  std::vector<int> before = used_kinds();
  struct Case {
    const char* what;
    Face* f1;
    Face* f2;
  } cases[] = {
      {"an edge the first face lacks", t.f[0], t.f[1]},
      {"one face", t.f[0], t.f[0]},
      {"another shell", t.f[0], l.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int flag = -1;
    EXPECT_EQ(red_glue_face(c.f1, c.f2, &flag), 0);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(used_kinds(), before);
    EXPECT_SOUND();
  }
}

// The faces of a tetrahedron share all edges but one: the last face uses
// a second edge between v0 and v1.
TEST_F(Glue, EdgeMergeClosingAVolumeMakesARegionLast) {
  Model* m = nullptr;
  Region* r = nullptr;
  red_m_mr(&m, &r);
  kt::red_fake_set_level(m, GEO_MODEL);
  Shell* s = nullptr;
  Vertex* v[4] = {};
  Edge *e01, *e02, *e03, *e12, *e23, *e31, *e01b;
  red_m_sv(r, &s, &v[0]);
  red_m_ev(v[0], r, &e01, &v[1]);
  red_m_ev(v[0], r, &e02, &v[2]);
  red_m_ev(v[0], r, &e03, &v[3]);
  red_m_e(v[1], v[2], r, &e12);
  red_m_e(v[2], v[3], r, &e23);
  red_m_e(v[3], v[1], r, &e31);
  red_m_e(v[0], v[1], r, &e01b);
  Region* nr = nullptr;
  Face* f0 = ot::face({e01, e12, e02}, &nr);
  Face* f1 = ot::face({e02, e23, e03}, &nr);
  Face* f3 = ot::face({e31, e23, e12}, &nr);
  Face* f2 = ot::face({e03, e31, e01b}, &nr);
  ASSERT_EQ(nr, nullptr);
  EXPECT_SOUND();
  (void)f1;
  (void)f3;
  int regions = ot::used(REGION), edges = ot::used(EDGE);
  Region* made = nullptr;
  int flag = 0;
  ASSERT_EQ(red_glue_edge(e01, e01b, f0, f2, &made, &flag), 1);
  EXPECT_EQ(flag, 2);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(ot::used(REGION), regions + 1);
  EXPECT_EQ(ot::used(EDGE), edges - 1);
  EXPECT_EQ(m->mr_ptr, r);
  EXPECT_EQ(r->mr_last, made);  // last in the ring
  EXPECT_EQ(made->rs_ptr->sr_ptr, made);
  EXPECT_EQ(f0->ffu_ptr->fus_ptr->sr_ptr, made);
  int n = 0;
  red_g_nfs(made->rs_ptr, &n);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(radial_count(e01), 2);
  EXPECT_SOUND();
}

// Two triangles over a and b with an edge each between them, glued into
// one edge of two faces; the surface stays one shell.
TEST_F(Glue, EdgeMergeOfAnOpenSurfaceMakesNoRegion) {
  Model* m = nullptr;
  Region* r = nullptr;
  red_m_mr(&m, &r);
  kt::red_fake_set_level(m, GEO_MODEL);
  Shell* s = nullptr;
  Vertex *a, *b, *c, *d;
  Edge *ab, *bc, *ca, *ab2, *bd, *da;
  red_m_sv(r, &s, &a);
  red_m_ev(a, r, &ab, &b);
  red_m_ev(b, r, &bc, &c);
  red_m_e(c, a, r, &ca);
  red_m_e(b, a, r, &ab2);
  red_m_ev(a, r, &da, &d);
  red_m_e(b, d, r, &bd);
  Face* t1 = ot::face({ab, bc, ca});
  Face* t2 = ot::face({ab2, da, bd});
  EXPECT_SOUND();
  Edgeuse* u2 = nullptr;
  for (Edgeuse* x : {ab2->eeu_ptr, ab2->eeu_ptr->eueu_mate_ptr})
    if (x->up.eulu_ptr->lufu_ptr == t2->ffu_ptr) u2 = x;
  ASSERT_NE(u2, nullptr);
  Edgeuse* u1 = nullptr;
  for (Edgeuse* x : {ab->eeu_ptr, ab->eeu_ptr->eueu_mate_ptr})
    if (x->up.eulu_ptr->lufu_ptr == t1->ffu_ptr) u1 = x;
  ASSERT_NE(u1, nullptr);
  Orient o1 = u1->orientation, o2 = u2->orientation;
  Vertexuse* start2 = u2->euvu_ptr;
  Vertexuse* start2m = u2->eueu_mate_ptr->euvu_ptr;
  int regions = ot::used(REGION);
  Region* made = reinterpret_cast<Region*>(&m);
  int flag = 0;
  ASSERT_EQ(red_glue_edge(ab, ab2, t1, t2, &made, &flag), 1);
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(ot::used(REGION), regions);
  EXPECT_EQ(radial_count(ab), 2);
  EXPECT_EQ(u2->eue_ptr, ab);
  EXPECT_EQ(u1->eueu_radial_ptr, u2);
  // The second edge ran the other way: its use in t2 and that use's mate
  // trade orientations, and keep their vertex-uses (the loop of t2 still
  // runs end to start).
  ASSERT_EQ(o1, o2);
  EXPECT_EQ(u2->orientation, o2 == SAME ? OPPOSITE : SAME);
  EXPECT_EQ(u2->eueu_mate_ptr->orientation, o2);
  EXPECT_EQ(u2->euvu_ptr, start2);
  EXPECT_EQ(u2->eueu_mate_ptr->euvu_ptr, start2m);
  EXPECT_SOUND();
}

TEST_F(Glue, EdgeRefusalsChangeNothing) {
  ot::Tet t = ot::tetrahedron();
  ot::Lamina l = ot::lamina();
  std::vector<int> before = used_kinds();
  struct Case {
    const char* what;
    Edge* e1;
    Edge* e2;
    Face* f1;
    Face* f2;
  } cases[] = {
      {"other end vertices", t.e01, t.e23, t.f[0], t.f[1]},
      {"a face without the edge", t.e01, t.e02, t.f[1], t.f[0]},
      {"faces in two shells", t.e01, l.e01, t.f[0], l.f},
      {"one edge", t.e01, t.e01, t.f[0], t.f[2]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Region* made = nullptr;
    int flag = -1;
    EXPECT_EQ(red_glue_edge(c.e1, c.e2, c.f1, c.f2, &made, &flag), 0);
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(used_kinds(), before);
    EXPECT_SOUND();
  }
}

// ---------------------------------------------------------------------------
// Tearing undone

TEST_F(Glue, TornFaceGluedBackRemovesItsThinRegion) {
  ot::Tet t = ot::tetrahedron();
  std::vector<int> before = used_kinds();
  Face* nf = nullptr;
  Loop* nl = nullptr;
  Shell* ns = nullptr;
  Region* nr = nullptr;
  ASSERT_EQ(red_tear_face(t.f[3], &nf, &nl, &ns, &nr), 1);
  EXPECT_SOUND();
  Shell* mate_side = nf->ffu_ptr->fufu_mate_ptr->fus_ptr;
  int flag = 0;
  ASSERT_EQ(red_glue_face(t.f[3], nf, &flag), 1);
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(used_kinds(), before);
  EXPECT_EQ(t.f[3]->ffu_ptr->orientation, SAME);
  EXPECT_EQ(t.f[3]->ffu_ptr->fufu_mate_ptr->orientation, OPPOSITE);
  EXPECT_EQ(t.f[3]->ffu_ptr->fus_ptr, mate_side);
  for (Edge* e : {t.e12, t.e23, t.e31}) EXPECT_EQ(radial_count(e), 2);
  EXPECT_SOUND();
}

// Tearing an edge of the tetrahedron opens its inside to the free region;
// gluing it back cuts the shell again and gives the inside a new region.
TEST_F(Glue, TornEdgeGluedBackClosesTheVolumeAgain) {
  ot::Tet t = ot::tetrahedron();
  std::vector<int> before = used_kinds();
  Face* keep = t.f[0];  // e01, e12, e02
  Face* moved = t.f[2];  // e03, e31, e01
  Edge* ne = nullptr;
  int rkill = 0;
  ASSERT_EQ(red_tear_edge(t.e01, moved, t.inner, t.r, nullptr, 0, &ne, &rkill), 1);
  EXPECT_EQ(rkill, 1);
  EXPECT_SOUND();
  EXPECT_EQ(ot::used(REGION), before[REGION] - 1);
  // Both faces' first uses must lie in one shell: the outer one.
  Shell* outer = t.r->rs_ptr;
  first_use_in(keep, outer);
  first_use_in(moved, outer);
  Region* made = nullptr;
  int flag = 0;
  ASSERT_EQ(red_glue_edge(t.e01, ne, keep, moved, &made, &flag), 1);
  EXPECT_EQ(flag, 2);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(t.r->mr_last, made);
  EXPECT_EQ(used_kinds(), before);
  EXPECT_EQ(radial_count(t.e01), 2);
  int n = 0;
  red_g_nfs(made->rs_ptr, &n);
  EXPECT_EQ(n, 4);
  EXPECT_SOUND();
}

// ---------------------------------------------------------------------------
// Counting edges

TEST_F(Glue, EdgesOneFaceDoesNotShare) {
  Model* m = nullptr;
  Region* r = nullptr;
  red_m_mr(&m, &r);
  kt::red_fake_set_level(m, GEO_MODEL);
  Shell* s = nullptr;
  Vertex* v[4] = {};
  Edge *e01, *e12, *e23, *e30, *e20;
  red_m_sv(r, &s, &v[0]);
  red_m_ev(v[0], r, &e01, &v[1]);
  red_m_ev(v[1], r, &e12, &v[2]);
  red_m_ev(v[2], r, &e23, &v[3]);
  red_m_e(v[3], v[0], r, &e30);
  red_m_e(v[2], v[0], r, &e20);
  Face* quad = face_on({e01, e12, e23, e30}, SAME);
  ASSERT_NE(quad, nullptr);
  Face* tri = face_on({e01, e12, e20}, OPPOSITE);
  ASSERT_NE(tri, nullptr);
  EXPECT_SOUND();
  EXPECT_EQ(red_NumComEdgesOnFaces(tri, quad), 2);
  EXPECT_EQ(red_NumComEdgesOnFaces(quad, tri), 1);
  EXPECT_EQ(red_NumComEdgesOnFaces(quad, quad), 0);
}

// ---------------------------------------------------------------------------
// Opening a chain of edges

// Whether eu belongs to the loop of face-use fu.
bool in_loop_of(Edgeuse* eu, Faceuse* fu) {
  return eu->upptr == LOOPUSE && eu->up.eulu_ptr->lufu_ptr == fu;
}

TEST_F(Glue, ChainOfOneEdgeOpensIntoATwoSidedFace) {
  ot::Tet t = ot::tetrahedron();
  std::vector<int> before = used_kinds();
  int u0 = uses(t.v[0]), u1 = uses(t.v[1]);
  Edge* chain[1] = {t.e01};
  Edge* newe[1] = {};
  Face* f = nullptr;
  Loop* l = nullptr;
  ASSERT_EQ(red_temfl(1, chain, t.v[0], t.v[1], newe, nullptr, nullptr, SAME, &f, &l), 1);
  EXPECT_SOUND();
  std::vector<int> after = used_kinds();
  EXPECT_EQ(after[EDGE], before[EDGE] + 1);
  EXPECT_EQ(after[VERTEX], before[VERTEX]);
  EXPECT_EQ(after[FACE], before[FACE] + 1);
  EXPECT_EQ(after[LOOP], before[LOOP] + 1);
  ASSERT_NE(newe[0], nullptr);
  ASSERT_NE(f, nullptr);
  Faceuse* fu = f->ffu_ptr;
  EXPECT_EQ(fu->orientation, SAME);
  EXPECT_EQ(fu->fufu_mate_ptr->orientation, OPPOSITE);
  EXPECT_EQ(fu->fulu_ptr->lul_ptr, l);
  for (Faceuse* side : {fu, fu->fufu_mate_ptr}) {
    int n = 0;
    red_g_neulu(side->fulu_ptr, &n);
    EXPECT_EQ(n, 2);
  }
  EXPECT_EQ(uses(t.v[0]), u0 + 2);
  EXPECT_EQ(uses(t.v[1]), u1 + 2);
  Vertex *a = nullptr, *b = nullptr;
  red_g_ve(newe[0], &a, &b);
  EXPECT_TRUE((a == t.v[0] && b == t.v[1]) || (a == t.v[1] && b == t.v[0]));
  EXPECT_EQ(radial_count(t.e01), 2);
  EXPECT_EQ(radial_count(newe[0]), 2);
}

// v1 -> v0 runs against e01 (made from v0), v0 -> v2 with e02.
TEST_F(Glue, ChainOfAlternatingEdgesSetsTheFirstUses) {
  ot::Tet t = ot::tetrahedron();
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(t.e01, &a, &b);
  ASSERT_EQ(a, t.v[0]);
  red_g_ve(t.e02, &a, &b);
  ASSERT_EQ(a, t.v[0]);
  int u1 = uses(t.v[1]), u2 = uses(t.v[2]), u0 = uses(t.v[0]);
  Edge* chain[2] = {t.e01, t.e02};
  Edge* newe[2] = {};
  Vertex* inner[1] = {};
  Vertex* copy[1] = {};
  Face* f = nullptr;
  Loop* l = nullptr;
  ASSERT_EQ(red_temfl(2, chain, t.v[1], t.v[2], newe, inner, copy, SAME, &f, &l), 1);
  EXPECT_SOUND();
  EXPECT_EQ(inner[0], t.v[0]);
  ASSERT_NE(copy[0], nullptr);
  Faceuse* fu = f->ffu_ptr;
  // Against the chain: the first uses are the partners of the new face's
  // uses; with it: the new face's use and the partner of one.
  EXPECT_FALSE(in_loop_of(t.e01->eeu_ptr, fu));
  EXPECT_TRUE(in_loop_of(t.e01->eeu_ptr->eueu_radial_ptr, fu));
  EXPECT_TRUE(in_loop_of(newe[0]->eeu_ptr, fu));
  EXPECT_TRUE(in_loop_of(t.e02->eeu_ptr, fu));
  EXPECT_FALSE(in_loop_of(newe[1]->eeu_ptr, fu));
  EXPECT_TRUE(in_loop_of(newe[1]->eeu_ptr->eueu_radial_ptr, fu));
  int n = 0;
  red_g_neulu(fu->fulu_ptr, &n);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(uses(t.v[1]), u1 + 2);
  EXPECT_EQ(uses(t.v[2]), u2 + 2);
  // The fan around v0 splits between v0 and its copy: no use is shared.
  EXPECT_EQ(uses(t.v[0]) + uses(copy[0]), u0 + 4);
  for (Vertexuse* u : red_ring_list(copy[0]->vvu_ptr, &Vertexuse::vu_next)) EXPECT_EQ(u->vuv_ptr, copy[0]);
  for (Vertexuse* u : red_ring_list(t.v[0]->vvu_ptr, &Vertexuse::vu_next)) EXPECT_EQ(u->vuv_ptr, t.v[0]);
}

TEST_F(Glue, ChainRefusalsReportAndChangeNothing) {
  ot::Tet t = ot::tetrahedron();
  // A second tetrahedron glued to the first at v0 alone: every edge at v0
  // has two faces, but a chain through v0 runs along two surfaces.
  ot::Solid b = ot::solid(t.r, {{0, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, ot::tet_faces);
  ASSERT_NE(b.closed, nullptr);
  int flag = 0;
  ASSERT_EQ(red_glue_vertex(t.v[0], b.v[0], &flag), 1);
  EXPECT_SOUND();
  Vertex* w0 = b.v[1];
  Edge* g0 = b.e(0, 1);
  ot::Lamina l = ot::lamina();
  struct Case {
    const char* what;
    std::vector<Edge*> chain;
    Vertex* begin;
    Vertex* end;
    std::string report;
  } cases[] = {
      {"broken chain", {t.e01, t.e23}, t.v[0], t.v[3],
       red_info_report("RED", "NOT_ITEMFL_CONCHAIN", "red_i_temfl : cannot tear chain of edges; given edge",
                       "list is not continuous.")},
      {"end vertex off the chain", {t.e01, t.e12}, t.v[3], t.v[2],
       red_info_report("RED", "WRNG_ITEMFL_ENDV", "red_i_temfl : cannot tear chain of edges; given end",
                       "vertices are not consistent with chain.")},
      {"edge of one face", {l.e01}, l.v[0], l.v[1],
       red_info_report("RED", "NOT_ITEMFL_MANIFE", "red_i_temfl : cannot tear chain of edges;",
                       "one of the edges found is non-manifold.")},
      {"edges of two closed surfaces", {t.e01, g0}, t.v[1], w0,
       red_info_report("RED", "NOT_ITEMFL_SAMESHEL", "red_i_temfl : cannot tear chain of edges; edges are not",
                       "located on a single boundary between regions.")},
  };
  std::vector<int> before = used_kinds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    red_reports().clear();
    std::vector<Edge*> chain = c.chain;
    std::vector<Edge*> newe(chain.size(), nullptr);
    std::vector<Vertex*> inner(chain.size(), nullptr), copy(chain.size(), nullptr);
    Face* f = nullptr;
    Loop* lp = nullptr;
    EXPECT_EQ(red_temfl(static_cast<int>(chain.size()), chain.data(), c.begin, c.end, newe.data(),
                        inner.data(), copy.data(), OUTSIDE, &f, &lp),
              0);
    EXPECT_EQ(f, nullptr);
    ASSERT_EQ(red_reports().size(), 1u);
    EXPECT_EQ(red_reports()[0], c.report);
    EXPECT_EQ(used_kinds(), before);
    EXPECT_SOUND();
  }
}

}  // namespace
