// Kill primitives and edge squeeze: undoing a built solid to empty pools,
// merging and splitting of shells and regions, refusals that leave the
// model as it was.
#include <functional>

#include "red_ops_testing.h"

namespace {

using OpsKill = RedTest;

// Attributes go before their record because a_ptr is read from it. Killing a model does not reset
// curr_model, so it is cleared by hand.
void kill_model_and_region(Model* m, Region* r) {
  att_delete(REGION, r->a_ptr);
  red_kill(REGION, r);
  att_delete(MODEL, m->a_ptr);
  red_kill(MODEL, m);
  curr_model = nullptr;
}

// Opening the first face joins inside and outside, so one region is left from i == 3 on. With the
// fourth face gone the shell holds bare wire edges.
TEST_F(OpsKill, TetrahedronKilledInReverseOrderEmptiesThePools) {
  ot::Tet t = ot::tetrahedron();
  for (int i = 3; i >= 0; --i) {
    ASSERT_EQ(red_k_f(t.f[i], UNSPECIFIED), 1) << i;
    EXPECT_SOUND() << i;
    if (i == 3) {
      EXPECT_EQ(ot::walk_count(REGION), 1);
    }
  }
  EXPECT_EQ(ot::used(FACE), 0);
  EXPECT_EQ(t.s->downptr, EDGEUSE);
  Loop* l;
  Shell* s;
  // Killing e31, e23 and e12 breaks cycles and leaves a star of three edges around v[0]. Each of
  // e03, e02 and e01 then cuts off one vertex, so the single shell becomes 1 + 3 = 4.
  for (Edge* e : {t.e31, t.e23, t.e12, t.e03, t.e02, t.e01}) {
    ASSERT_EQ(red_k_e(e, nullptr, nullptr, &l, &s), 1);
    EXPECT_SOUND();
  }
  EXPECT_EQ(ot::used(SHELL), 4);  // one lone vertex per shell
  // A lone vertex lies in no loop, so no face is handed back. Its shell must go with it: the
  // helper below kills just the region and the model, yet used_all() has to reach 0.
  for (int i = 3; i >= 0; --i) {
    Face* f;
    ASSERT_EQ(red_k_v(t.v[i], &f), 1);
    EXPECT_EQ(f, nullptr);
    EXPECT_SOUND();
  }
  kill_model_and_region(t.m, t.r);
  EXPECT_EQ(ot::used_all(), 0);
}

// Without the face, each of the three edges is a wire with two uses, so the shell holds 3 * 2 = 6
// edge uses directly.
TEST_F(OpsKill, KillingLaminaFaceLeavesWireEdges) {
  ot::Lamina t = ot::lamina();
  ASSERT_EQ(red_k_f(t.f, UNSPECIFIED), 1);
  EXPECT_SOUND();
  EXPECT_EQ(t.s->downptr, EDGEUSE);
  int n = 0;
  red_g_neus(t.s, &n);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(ot::used(LOOPUSE), 0);
  EXPECT_EQ(ot::used(FACEUSE), 0);
}

// Naming b puts b's side in the new shell and leaves a in the old one. A wire edge bounds no face,
// so no loop comes back.
TEST_F(OpsKill, KillingTheOnlyEdgeOfAShellLeavesTwoVertexShells) {
  Model* m;
  Region* r;
  Shell* s;
  Vertex *a, *b;
  Edge* e;
  red_m_mr(&m, &r);
  red_m_sv(r, &s, &a);
  red_m_ev(a, r, &e, &b);
  Loop* l;
  Shell* ns;
  ASSERT_EQ(red_k_e(e, b, nullptr, &l, &ns), 1);
  EXPECT_SOUND();
  ASSERT_NE(ns, nullptr);
  EXPECT_EQ(ns->downptr, VERTEXUSE);
  EXPECT_EQ(ns->dwn.svu_ptr->vuv_ptr, b);  // the part containing v is in the new shell
  EXPECT_EQ(s->downptr, VERTEXUSE);
  EXPECT_EQ(s->dwn.svu_ptr->vuv_ptr, a);
  EXPECT_EQ(l, nullptr);
}

// The spur runs from corner 0 to tip inside the face. Cutting it leaves tip without edges but
// still in the face, where it becomes a second loop made of one vertex.
TEST_F(OpsKill, KillingASpurSplitsTheLoopIntoAVertexLoop) {
  ot::Lamina t = ot::lamina();
  Edge* d;
  Vertex* tip;
  red_mm_ev(t.v[0], t.e01, CW, t.f, SAME, &d, &tip);
  Loop* nl;
  Shell* ns;
  ASSERT_EQ(red_k_e(d, nullptr, nullptr, &nl, &ns), 1);
  EXPECT_SOUND();
  ASSERT_NE(nl, nullptr);
  int n = 0;
  red_g_nlf(t.f, &n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(nl->llu_ptr->downptr, VERTEXUSE);
  EXPECT_EQ(nl->llu_ptr->dwn.luvu_ptr->vuv_ptr, tip);
  // The vertex loop goes with its vertex; the face is handed back.
  Face* f;
  ASSERT_EQ(red_k_v(tip, &f), 1);
  EXPECT_EQ(f, t.f);
  EXPECT_SOUND();
  red_g_nlf(t.f, &n);
  EXPECT_EQ(n, 1);
}

// Two triangles lose their common edge: 3 + 3 - 2 = 4 edges on the survivor f1, and 4 - 1 = 3
// faces. The volume stays closed, so both regions remain.
TEST_F(OpsKill, KillingASharedEdgeJoinsTheFacesKeepingTheSurvivor) {
  ot::Tet t = ot::tetrahedron();
  Face *f0, *f1;
  ASSERT_EQ(red_i_manife(t.e01, &f0, &f1), 1);
  Loop* l;
  Shell* s;
  ASSERT_EQ(red_k_e(t.e01, nullptr, f1, &l, &s), 1);
  EXPECT_SOUND();
  EXPECT_EQ(ot::walk_count(FACE), 3);
  int n = 0;
  red_g_nef(f1, &n);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(ot::walk_count(REGION), 2);
}

// v[0] loses e01 and takes over e12 and e31 from v[1]: 3 - 1 + 2 = 4 edges. Edges that now join
// the same two vertices are not merged, hence 6 - 1 = 5 in all.
TEST_F(OpsKill, SqueezingEdgesKeepsTheChosenVertex) {
  ot::Tet t = ot::tetrahedron();
  Vertex* kept;
  ASSERT_EQ(red_esqueeze(t.e01, t.v[0], &kept), 1);
  EXPECT_EQ(kept, t.v[0]);
  EXPECT_SOUND();
  EXPECT_EQ(ot::walk_count(VERTEX), 3);
  EXPECT_EQ(ot::walk_count(EDGE), 5);
  int n = 0;
  red_g_nev(t.v[0], &n);
  EXPECT_EQ(n, 4);

  // A wire chain a-b-c covers edges without faces. The second squeeze names no vertex and leaves
  // the choice to red_esqueeze, so the last check compares with whatever kept returns.
  Model* m;
  Region* r;
  Shell* s;
  Vertex *a, *b, *c;
  Edge *e1, *e2;
  red_m_mr(&m, &r);
  kt::red_fake_set_level(m, SDM_MODEL);
  red_m_sv(r, &s, &a);
  red_m_ev(a, r, &e1, &b);
  red_m_ev(b, r, &e2, &c);
  ASSERT_EQ(red_esqueeze(e1, b, &kept), 1);
  EXPECT_EQ(kept, b);
  EXPECT_SOUND();
  Vertex *x, *y;
  red_g_ve(e2, &x, &y);
  EXPECT_EQ(x, b);
  ASSERT_EQ(red_esqueeze(e2, nullptr, &kept), 1);
  EXPECT_SOUND();
  EXPECT_EQ(s->downptr, VERTEXUSE);
  EXPECT_EQ(s->dwn.svu_ptr->vuv_ptr, kept);
}

// Every refusal prints its registered texts and changes nothing.
TEST_F(OpsKill, RefusalsLeaveTheModelUnchanged) {
  ot::Lamina t = ot::lamina();
  Edge* d;
  Vertex* tip;
  red_mm_ev(t.v[1], t.e12, CW, t.f, SAME, &d, &tip);
  Vertex* vl;
  Loop* l;
  Model* m2;
  Region* r2;
  Shell* s2;
  Vertex* stray;
  red_m_mr(&m2, &r2);
  kt::red_fake_set_level(m2, SDM_MODEL);
  red_m_sv(r2, &s2, &stray);
  red_setmodel(GEO_MODEL);
  ot::Tet tet;
  struct Case {
    const char* text1;
    const char* text2;
    std::function<int()> call;
  };
  Loop* nl;
  Shell* ns;
  Face* fs;
  Vertex* vs;
  std::vector<Case> cases = {
      {"red_k_f : cannot kill face; it contains a dangling edge.", "Delete it first.",
       [&] { return red_k_f(t.f, UNSPECIFIED); }},
      {"red_k_e : cannot kill edge; given vertex", "has no use on edge.",
       [&] { return red_k_e(t.e20, tip, nullptr, &nl, &ns); }},
      {"red_k_e : cannot kill lamina edge; given surviving face",
       "cannot be the adjacent face to be deleted.",
       [&] { return red_k_e(t.e20, nullptr, t.f, &nl, &ns); }},
      {"red_k_v : cannot kill vertex; adjacent lamina face contains",
       "other loops that would generate new shells.",
       [&] {
         // The vertex loop gives the face the other loop this refusal needs. It is added after the
         // outer dump was taken, so the call compares dumps of its own and removes the loop before
         // returning; otherwise the outer comparison would fail.
         red_m_vl(t.f, &vl, &l);
         std::string before = rt::write_db(1, false);
         int r = red_k_v(t.v[0], &fs);
         EXPECT_EQ(rt::write_db(1, false), before);
         Face* f;
         red_k_v(vl, &f);
         return r;
       }},
      {"red_k_v : cannot kill vertex; adjacent lamina face contains", nullptr,
       [&] {
         // A face with a dangling edge: refused before any edge goes.
         return red_k_v(t.v[2], &fs) == 0 ? 0 : 1;
       }},
      {"red_esqueeze : cannot squeeze edge, given vertex", "has no use on edge.",
       [&] { return red_esqueeze(t.e20, tip, &vs); }},
  };
  cases.back().text1 = "red_esqueeze : cannot squeeze edge, given vertex";
  // Index 4 is the red_k_v call on corner 2, for which red_k_f's message is looked for. A case
  // inserted ahead of it shifts the index.
  cases[4].text1 = "red_k_f : cannot kill face; it contains a dangling edge.";
  for (const Case& c : cases) {
    std::string before = rt::write_db(1, false);
    int result = -1;
    std::string out = printed([&] { result = c.call(); });
    EXPECT_EQ(result, 0) << c.text1;
    EXPECT_NE(out.find(c.text1), std::string::npos) << out;
    if (c.text2 != nullptr) {
      EXPECT_NE(out.find(c.text2), std::string::npos) << out;
    }
    EXPECT_EQ(rt::write_db(1, false), before) << c.text1;
    EXPECT_SOUND();
  }
  (void)tet;
}

// Taking a cube apart vertex by vertex, or squeezing its edges one after
// another, keeps the structure sound at every step.
TEST_F(OpsKill, CubeTakenApartStepByStepStaysSound) {
  struct Case {
    const char* name;
    std::function<int(ot::Solid&, int)> step;
    int vertices_left, regions_left;
  };
  // Without its vertices only the exterior region is left; after eight
  // squeezes (one of them of an edge closed by the earlier ones) one vertex
  // is left, still closing a volume.
  const std::vector<Case> cases = {
      {"kill each vertex", [](ot::Solid& b, int k) {
         Face* fs;
         return red_k_v(b.v[static_cast<size_t>(k)], &fs);
       }, 0, 1},
      {"squeeze the first edge", [](ot::Solid&, int) {
         Vertex* vs;
         // The head of the edge ring is read anew at each step, because the edge squeezed before
         // it is gone.
         return red_esqueeze(curr_model->me_ptr, nullptr, &vs);
       }, 1, 2},
  };
  for (const Case& c : cases) {
    red_mm_delete();
    Model* m;
    Region* r;
    red_m_mr(&m, &r);
    kt::red_fake_set_level(m, GEO_MODEL);
    ot::Solid b = ot::solid(r, ot::box_corners({0, 0, 0}, {1, 1, 1}), ot::box_faces);
    for (int k = 0; k < 8; ++k) {
      int result = -1;
      std::string out = printed([&] { result = c.step(b, k); });
      EXPECT_EQ(result, 1) << c.name << " " << k << out;
      EXPECT_SOUND() << c.name << " " << k;
    }
    EXPECT_EQ(ot::used(VERTEX), c.vertices_left) << c.name;
    EXPECT_EQ(ot::used(REGION), c.regions_left) << c.name;
  }
}

// Unlike the lamina refusal above, the edge has two faces here and the one named is neither of
// them.
TEST_F(OpsKill, SurvivingFaceMustBeAdjacent) {
  ot::Tet t = ot::tetrahedron();
  Face* third = t.f[3];  // e01 lies on faces 0 and 2
  std::string before = rt::write_db(1, false);
  Loop* l;
  Shell* s;
  int result = -1;
  std::string out = printed([&] { result = red_k_e(t.e01, nullptr, third, &l, &s); });
  EXPECT_EQ(result, 0);
  EXPECT_NE(out.find("red_k_e : cannot kill edge; given surviving face"), std::string::npos);
  EXPECT_EQ(rt::write_db(1, false), before);
}

}  // namespace
