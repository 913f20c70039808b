// The five-level database the editing operators work on, and the
// level-link check the operator tests run after every operation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Red/red_editops.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "support/red_check.h"

namespace {

using EmptyDb = GeoTest;

// The models of the database by level index (GEO 0 .. MSH 4).
struct Levels {
  Model* m[5] = {};
  Region* r[5] = {};
  int models = 0;
};

Levels levels() {
  Levels out;
  Model* first = red_model_head.model;
  Model* m = first;
  if (m == nullptr) return out;
  do {
    ++out.models;
    int k = red_model_level(m) - 1;
    if (k >= 0 && k < 5) {
      out.m[k] = m;
      out.r[k] = m->mr_ptr;
    }
    m = m->m_next;
  } while (m != nullptr && m != first);
  return out;
}

int regions_of(Model* m) {
  int n = 0;
  Region* r = m->mr_ptr;
  if (r == nullptr) return 0;
  Region* x = r;
  do {
    ++n;
    x = x->mr_next;
  } while (x != nullptr && x != r);
  return n;
}

Region* link(Sas_word (*acc)(int, Sas_word, Sas_word, Sas_word, Sas_word), int msg, Region* r) {
  return sas_p<Region>(acc(msg, sas_w(r->a_ptr), 0, 0, 0));
}

TEST_F(EmptyDb, FiveOneRegionModelsLinkedBothWays) {
  ASSERT_EQ(red_i_emptydb(), 1);
  red_a_mr();
  ASSERT_EQ(red_i_emptydb(), 0);
  Levels L = levels();
  ASSERT_EQ(L.models, 5);
  for (int k = 0; k < 5; ++k) {
    ASSERT_NE(L.m[k], nullptr) << "level " << k;
    EXPECT_EQ(regions_of(L.m[k]), 1) << "level " << k;
    EXPECT_EQ(L.m[k]->mf_ptr, nullptr);
    EXPECT_EQ(L.m[k]->me_ptr, nullptr);
    EXPECT_EQ(L.m[k]->mv_ptr, nullptr);
    EXPECT_EQ(static_cast<R_attrib*>(L.r[k]->a_ptr)->sub_type, GEO_MODEL + k);
  }
  Model* cur = nullptr;
  red_getcurrmodel(&cur);
  EXPECT_EQ(cur, L.m[4]) << "the MSH model is left current";

  EXPECT_EQ(link(sas_geo_region, GET_G_D_PTR, L.r[0]), L.r[1]);
  EXPECT_EQ(link(sas_sdm_region, GET_D_S_PTR, L.r[1]), L.r[2]);
  EXPECT_EQ(link(sas_srg_region, GET_S_V_PTR, L.r[2]), L.r[3]);
  EXPECT_EQ(link(sas_sdv_region, GET_V_M_PTR, L.r[3]), L.r[4]);
  EXPECT_EQ(link(sas_msh_region, GET_M_V_PTR, L.r[4]), L.r[3]);
  EXPECT_EQ(link(sas_sdv_region, GET_V_S_PTR, L.r[3]), L.r[2]);
  EXPECT_EQ(link(sas_srg_region, GET_S_D_PTR, L.r[2]), L.r[1]);
  EXPECT_EQ(link(sas_sdm_region, GET_D_G_PTR, L.r[1]), L.r[0]);

  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(kt::red_check_level_links(), "");
  for (int k = 0; k < 5; ++k) {
    red_setmodel(static_cast<M_sub_type>(GEO_MODEL + k));
    red_getcurrmodel(&cur);
    EXPECT_EQ(cur, L.m[k]);
  }
}

// The check finds a broken link between the regions of the empty database.
TEST_F(EmptyDb, LevelLinkCheckFindsBrokenLinks) {
  struct Case {
    const char* name;
    std::function<void(const Levels&)> spoil;
    const char* fault;
  };
  const Case cases[] = {
      {"SDM region without parent",
       [](const Levels& L) { sas_sdm_region(SET_D_G_PTR, sas_w(L.r[1]->a_ptr), 0); }, "no parent"},
      {"GEO region down to the SRG region",
       [](const Levels& L) { sas_geo_region(SET_G_D_PTR, sas_w(L.r[0]->a_ptr), sas_w(L.r[2])); },
       "child is no live SDM region"},
      {"SDV region up to the GEO region",
       [](const Levels& L) { sas_sdv_region(SET_V_S_PTR, sas_w(L.r[3]->a_ptr), sas_w(L.r[0])); },
       "parent is no live SRG region"},
      {"MSH region up to the wrong SDV entity",
       [](const Levels& L) { sas_msh_region(SET_M_V_PTR, sas_w(L.r[4]->a_ptr), sas_w(L.r[4])); },
       "parent is no live SDV region"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::geo_clear();
    kt::geo_init();
    red_a_mr();
    Levels L = levels();
    ASSERT_EQ(kt::red_check_level_links(), "");
    c.spoil(L);
    std::string fault = kt::red_check_level_links();
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
}

// A GEO solid alone has nothing to link: the check holds on it.
TEST_F(EmptyDb, LevelLinkCheckHoldsOnGeoCube) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {1, 1, 1});
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(kt::red_check_level_links(), "");
  static_cast<F_attrib*>(c.f[2]->a_ptr)->sub_type = SDM_MODEL;
  EXPECT_NE(kt::red_check_level_links().find("level block of level 2"), std::string::npos);
  static_cast<F_attrib*>(c.f[2]->a_ptr)->sub_type = GEO_MODEL;
}

TEST(SpacingLaw, SplitFractions) {
  struct Case {
    int n;
    double ratio;
    std::vector<float> want;
  };
  const Case cases[] = {
      {4, 1.0, {0.25f, 0.33333334f, 0.5f}},
      {3, 2.0, {4.0f / 9.0f, 0.6f}},
      {2, 3.0, {0.75f}},
      {5, 0.5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " segments, ratio " << c.ratio);
    std::vector<float> got(c.n - 1, -1.0f);
    red_chk_sdvratios(c.n, 0, c.ratio, got.data());
    for (size_t i = 0; i < c.want.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.want[i]) << i;
    // The splits must walk the whole edge: segment lengths from the
    // fractions sum to 1 and keep first/last = ratio.
    double rest = 1.0, first = 0.0, last = 0.0;
    for (int i = 0; i < c.n - 1; ++i) {
      double s = got[i] * rest;
      if (i == 0) first = s;
      rest -= s;
    }
    last = rest;
    EXPECT_NEAR(first / last, c.ratio, 1e-5);
  }
  float untouched = -1.0f;
  red_chk_sdvratios(1, 0, 1.0, &untouched);
  EXPECT_EQ(untouched, -1.0f);
}

TEST(SpacingLaw, RatioUsable) {
  const std::pair<double, int> cases[] = {{1.0, 1},  {0.25, 1}, {4.0, 1},          {0.0, 0},
                                          {-1.0, 0}, {-0.5, 0}, {std::nan(""), 0}, {HUGE_VAL, 0}};
  for (auto [r, want] : cases) EXPECT_EQ(red_sdv_ratio_usable(r), want) << r;
}

TEST(SpacingLaw, FractionsOfGivenParameters) {
  float f[2] = {-1, -1};
  ASSERT_EQ(red_sdv_parfractions(3, std::vector<float>{0.2f, 0.6f}.data(), 0.0f, 1.0f, f), 1);
  EXPECT_FLOAT_EQ(f[0], 0.2f);
  EXPECT_FLOAT_EQ(f[1], 0.5f);
  ASSERT_EQ(red_sdv_parfractions(3, std::vector<float>{3.0f, 5.0f}.data(), 2.0f, 6.0f, f), 1);
  EXPECT_FLOAT_EQ(f[0], 0.25f);
  EXPECT_FLOAT_EQ(f[1], 2.0f / 3.0f);
  // Parameters that do not increase strictly inside (u0, u1) are refused.
  const std::vector<std::vector<float>> bad = {
      {0.6f, 0.2f}, {0.2f, 0.2f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {0.5f, std::nanf("")}};
  for (const auto& p : bad) {
    float g[2] = {-1, -1};
    EXPECT_EQ(red_sdv_parfractions(3, p.data(), 0.0f, 1.0f, g), 0) << p[0] << " " << p[1];
    EXPECT_EQ(g[0], -1.0f);
    EXPECT_EQ(g[1], -1.0f);
  }
}

}  // namespace

namespace {

using VertexUseParams = GeoTest;

std::vector<Vertexuse*> uses_of(Vertex* v) {
  std::vector<Vertexuse*> out;
  Vertexuse* vu = v->vvu_ptr;
  do {
    out.push_back(vu);
    vu = vu->vu_next;
  } while (vu != v->vvu_ptr);
  return out;
}

std::pair<float, float> uv_of(Vertexuse* vu) {
  float uv[2] = {-99, -99};
  sas_vertexuse(GET_UV, sas_w(vu->a_ptr), sas_w(uv));
  return {uv[0], uv[1]};
}

Map_pnt at_uv(float u, float v) {
  Map_pnt p{};
  p.u = u;
  p.v = v;
  return p;
}

// A triangle walked from its second vertex: seen from the side of the
// face's first use (corners in the order made) coords[0] goes to the second
// vertex, [1] to the third, [2] to the first; from the other side the loop
// runs the other way. Both sides of a vertex get the value, in one block.
TEST_F(VertexUseParams, FaceWalkedFromSecondVertex) {
  kt::GeoSolid t = kt::geo_lamina({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  ASSERT_TRUE(t.ok);
  Face* f = t.f[0];
  struct Side {
    Orient orient;
    int order[3];
  };
  const Side sides[2] = {{f->ffu_ptr->orientation, {1, 2, 0}},
                         {f->ffu_ptr->fufu_mate_ptr->orientation, {1, 0, 2}}};
  for (const Side& side : sides) {
    SCOPED_TRACE(testing::Message() << "side " << side.orient);
    Map_pnt c[3] = {at_uv(10, 11), at_uv(20, 21), at_uv(30, 31)};
    ASSERT_EQ(red_set_fparcoords(f, side.orient, t.v[1], 3, c), 1);
    const int* order = side.order;
    for (int i = 0; i < 3; ++i) {
      std::vector<Vertexuse*> uses = uses_of(t.v[order[i]]);
      ASSERT_EQ(uses.size(), 2u);
      EXPECT_EQ(uses[0]->a_ptr, uses[1]->a_ptr) << "one block for both sides";
      for (Vertexuse* vu : uses) EXPECT_EQ(uv_of(vu), std::make_pair(c[i].u, c[i].v)) << i;
    }
    // Walking the same side again from the first vertex shifts the values;
    // the blocks stay shared and no block is left behind.
    Map_pnt d[3] = {at_uv(1, 1), at_uv(2, 2), at_uv(3, 3)};
    ASSERT_EQ(red_set_fparcoords(f, side.orient, t.v[0], 3, d), 1);
    for (int i = 0; i < 3; ++i)
      for (Vertexuse* vu : uses_of(t.v[(order[i] + 2) % 3])) EXPECT_EQ(uv_of(vu).first, d[i].u);
    EXPECT_EQ(kt::red_check_invariants(), "");
  }
  // A vertex that is not on the face.
  Shell* s = nullptr;
  Vertex* lone = nullptr;
  ASSERT_EQ(red_m_sv(t.outside, &s, &lone), 1);
  Map_pnt c[1] = {at_uv(5, 5)};
  EXPECT_EQ(red_set_fparcoords(f, f->ffu_ptr->orientation, lone, 1, c), 0);
}

TEST_F(VertexUseParams, LoneVertexLoopVertexAndWireEdge) {
  kt::GeoSolid t = kt::geo_lamina({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
  ASSERT_TRUE(t.ok);
  Shell* s = nullptr;
  Vertex* lone = nullptr;
  ASSERT_EQ(red_m_sv(t.outside, &s, &lone), 1);
  GeoSurfPar par{0.5f, 0.25f};
  EXPECT_EQ(red_set_lpvt_parcoords(lone, par), 0);
  EXPECT_EQ(lone->vvu_ptr->a_ptr, nullptr);
  ASSERT_EQ(red_set_shvt_parcoords(lone), 1);
  EXPECT_EQ(uv_of(lone->vvu_ptr), std::make_pair(0.0f, 0.0f));

  // A corner of the triangle lies on edges: neither call touches it.
  void* before = t.v[0]->vvu_ptr->a_ptr;
  EXPECT_EQ(red_set_shvt_parcoords(t.v[0]), 0);
  EXPECT_EQ(red_set_lpvt_parcoords(t.v[0], par), 0);
  EXPECT_EQ(t.v[0]->vvu_ptr->a_ptr, before);

  Vertex* vl = nullptr;
  Loop* l = nullptr;
  ASSERT_EQ(red_m_vl(t.f[0], &vl, &l), 1);
  EXPECT_EQ(red_set_shvt_parcoords(vl), 0);
  ASSERT_EQ(red_set_lpvt_parcoords(vl, par), 1);
  std::vector<Vertexuse*> uses = uses_of(vl);
  ASSERT_EQ(uses.size(), 2u);
  EXPECT_EQ(uses[0]->a_ptr, uses[1]->a_ptr);
  EXPECT_EQ(uv_of(uses[1]), std::make_pair(0.5f, 0.25f));

  // A wire edge of four segments runs from (0, 0) to (4, 0).
  Edge* w = nullptr;
  Vertex* far = nullptr;
  ASSERT_EQ(red_m_ev(lone, t.outside, &w, &far), 1);
  red_set_nm_eparcoords(w, 4);
  EXPECT_EQ(uv_of(w->eeu_ptr->euvu_ptr), std::make_pair(0.0f, 0.0f));
  EXPECT_EQ(uv_of(w->eeu_ptr->eueu_mate_ptr->euvu_ptr), std::make_pair(4.0f, 0.0f));
  EXPECT_EQ(kt::red_check_invariants(), "");
}

// A new edge across a square between two existing corners: the corners
// keep their values, and the edge's end uses share their neighbours' blocks.
TEST_F(VertexUseParams, EdgeBetweenExistingCornersKeepsTheirValues) {
  kt::GeoSolid q = kt::geo_lamina({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  ASSERT_TRUE(q.ok);
  const std::pair<float, float> uv0 = uv_of(q.v[0]->vvu_ptr), uv2 = uv_of(q.v[2]->vvu_ptr);
  ASSERT_NE(uv0, uv2);
  Edge* d = nullptr;
  Face* nf = nullptr;
  Loop* nl = nullptr;
  ASSERT_EQ(red_mm_e(q.v[0], q.e(0, 1), CW, q.v[2], q.e(2, 3), CW, q.f[0], SAME, &d, &nf, &nl), 1);
  Map_pnt unused = at_uv(77, 77);
  red_set_eparcoords(d, 1, &unused, 1, &unused);
  for (int k : {0, 2}) {
    SCOPED_TRACE(testing::Message() << "corner " << k);
    std::vector<Vertexuse*> uses = uses_of(q.v[k]);
    EXPECT_EQ(uses.size(), 4u);
    for (Vertexuse* vu : uses) EXPECT_EQ(uv_of(vu), k == 0 ? uv0 : uv2);
  }
  EXPECT_EQ(kt::red_check_invariants(), "");
}

// SDM children of a GEO square split along its diagonal: those inside the
// new face (by the parameters of their uses) move to it, the others and
// one lying in the region stay; an edge goes by its midpoint alone.
TEST_F(VertexUseParams, ReparentingAfterGeoFaceSplit) {
  red_a_mr();
  Levels L = levels();
  red_setmodel(GEO_MODEL);
  kt::GeoSolid q = kt::geo_lamina({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, L.r[0]);
  ASSERT_TRUE(q.ok);
  Face* constf = q.f[0];
  std::pair<float, float> c[4];
  for (int k = 0; k < 4; ++k) c[k] = uv_of(q.v[k]->vvu_ptr);
  Edge* d = nullptr;
  Face* nf = nullptr;
  Loop* nl = nullptr;
  ASSERT_EQ(red_mm_e(q.v[0], q.e(0, 1), CW, q.v[2], q.e(2, 3), CW, constf, SAME, &d, &nf, &nl), 1);
  Map_pnt unused = at_uv(0, 0);
  sas_edge(MAKE_GEO_EDGE, sas_w(d->a_ptr));
  sas_face(MAKE_GEO_FACE, sas_w(nf->a_ptr));
  red_set_eparcoords(d, 1, &unused, 1, &unused);
  Vertexuse* vu = nullptr;
  Edgeuse* eu = nullptr;
  Loopuse* lu = nullptr;
  Faceuse* fu = nullptr;
  const bool corner1_in_new = red_i_vf(q.v[1], nf, &vu, &eu, &lu, &fu) != 0;
  // Centres of the triangles (0, 1, 2) and (0, 2, 3).
  auto centre = [&](int a, int b, int e) {
    return std::make_pair((c[a].first + c[b].first + c[e].first) / 3,
                          (c[a].second + c[b].second + c[e].second) / 3);
  };
  const auto in_new = corner1_in_new ? centre(0, 1, 2) : centre(0, 2, 3);
  const auto in_old = corner1_in_new ? centre(0, 2, 3) : centre(0, 1, 2);

  red_setmodel(SDM_MODEL);
  auto set_uv = [](Vertexuse* u, std::pair<float, float> p) {
    float uv[2] = {p.first, p.second};
    sas_vertexuse(SET_UV, sas_w(u->a_ptr), sas_w(uv));
  };
  auto sdm_vertex = [&](std::pair<float, float> p, int kind, void* parent) {
    Shell* s = nullptr;
    Vertex* v = nullptr;
    EXPECT_EQ(red_m_sv(L.r[1], &s, &v), 1);
    sas_vertex(MAKE_SDM_VERTEX, sas_w(v->a_ptr));
    sas_sdm_vertex(SET_D_UPPTR, sas_w(v->a_ptr), kind, sas_w(parent));
    red_set_shvt_parcoords(v);
    set_uv(v->vvu_ptr, p);
    return v;
  };
  Vertex* moves = sdm_vertex(in_new, FACE, constf);
  Vertex* stays = sdm_vertex(in_old, FACE, constf);
  Vertex* in_region = sdm_vertex(in_new, REGION, L.r[0]);
  // A wire edge from the old part whose midpoint is the centre of the new
  // part: its start lies outside the new face.
  Vertex* start = sdm_vertex(in_old, FACE, constf);
  Edge* w = nullptr;
  Vertex* end = nullptr;
  ASSERT_EQ(red_m_ev(start, L.r[1], &w, &end), 1);
  sas_edge(MAKE_SDM_EDGE, sas_w(w->a_ptr));
  sas_vertex(MAKE_SDM_VERTEX, sas_w(end->a_ptr));
  sas_sdm_edge(SET_D_UPPTR, sas_w(w->a_ptr), FACE, sas_w(constf));
  sas_sdm_vertex(SET_D_UPPTR, sas_w(end->a_ptr), FACE, sas_w(constf));
  red_set_nm_eparcoords(w, 1);
  const std::pair<float, float> beyond = {2 * in_new.first - in_old.first,
                                          2 * in_new.second - in_old.second};
  set_uv(w->eeu_ptr->euvu_ptr, in_old);
  set_uv(w->eeu_ptr->eueu_mate_ptr->euvu_ptr, beyond);

  red_chg_hierptraddgeof(constf, nf, nullptr);
  auto parent = [](Sas_word (*acc)(int, Sas_word, Sas_word, Sas_word, Sas_word), void* a) {
    return sas_p<void>(acc(GET_D_G_PTR, sas_w(a), 0, 0, 0));
  };
  EXPECT_EQ(parent(sas_sdm_vertex, moves->a_ptr), nf);
  EXPECT_EQ(parent(sas_sdm_vertex, stays->a_ptr), constf);
  EXPECT_EQ(parent(sas_sdm_vertex, in_region->a_ptr), L.r[0]);
  EXPECT_EQ(sas_sdm_vertex(GET_D_UPPTR, sas_w(moves->a_ptr)), FACE);
  EXPECT_EQ(parent(sas_sdm_edge, w->a_ptr), nf) << "the midpoint decides";
  EXPECT_EQ(parent(sas_sdm_vertex, start->a_ptr), constf);
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(kt::red_check_level_links(), "") << "constf " << constf << " nf " << nf;
}

}  // namespace
