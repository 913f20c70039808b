// Edge subdivision on the five levels: the SDV and MSH chains under a
// subregion edge, their positions, links and face parameters, removing a
// subdivision, refusals that leave the model as it was, and the model-wide
// subdivision and reset.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Red/red_edge.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "Red/red_upkeep.h"
#include "red_sdv_testing.h"
#include "support/red_check.h"

namespace {

using kt::red_lv;

class Subdiv : public GeoTest {
 protected:
  void TearDown() override {
    red_edge_minsubdv = saved_minsubdv;
    red_edge_subdvd = saved_subdvd;
    GeoTest::TearDown();
  }
  int (*saved_minsubdv)(Edge*, int*) = red_edge_minsubdv;
  int (*saved_subdvd)(Edge*, int, int, double, GeoPoint*) = red_edge_subdvd;
};

void expect_sound() { EXPECT_MODEL_SOUND(); }

// The unit square in z = 0; edge 0 runs from (0,0,0) to (1,0,0).
const std::vector<GeoPoint> unit_square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

GeoPoint xyz(Vertex* v) { return kt::red_xyz(v); }

// The child one level down of an SRG or SDV vertex or edge.
Vertex* child_v(Vertex* v, int level) { return kt::red_child(v, level - GEO_MODEL); }
Edge* child_e(Edge* e, int level) { return kt::red_child(e, level - GEO_MODEL); }

std::vector<Edge*> edges_of(int level) { return kt::red_level_edges(level - GEO_MODEL); }
std::vector<Vertex*> vertices_of(int level) { return kt::red_level_vertices(level - GEO_MODEL); }

// The SDV chain under an SRG edge, walked from the child of its start
// vertex: its vertices (ends included) and pieces in order. Stops where
// the chain breaks.
struct Chain {
  std::vector<Vertex*> v;
  std::vector<Edge*> e;
};
Chain sdv_chain(Edge* e_srg) {
  Vertex *a, *b;
  red_g_ve(e_srg, &a, &b);
  std::set<Edge*> pieces;
  for (Edge* x : edges_of(SDV_MODEL))
    if (red_lv(EDGE, SDV_MODEL, GET_V_S_PTR, x->a_ptr) == sas_w(e_srg)) pieces.insert(x);
  Chain c;
  c.v.push_back(child_v(a, SRG_MODEL));
  Vertex* end = child_v(b, SRG_MODEL);
  while (c.v.back() != end) {
    Edge* next = nullptr;
    for (Edge* x : pieces) {
      Vertex *p, *q;
      red_g_ve(x, &p, &q);
      if (p == c.v.back() || q == c.v.back()) next = x;
    }
    if (next == nullptr) break;
    pieces.erase(next);
    c.e.push_back(next);
    Vertex *p, *q;
    red_g_ve(next, &p, &q);
    c.v.push_back(p == c.v.back() ? q : p);
  }
  EXPECT_TRUE(pieces.empty()) << pieces.size() << " pieces off the chain";
  return c;
}

using kt::red_set_uv;
using kt::red_uses_of;
using kt::red_uv_of;

int sdv_minsubdv_mark(Vertex* v) {
  auto* b = static_cast<V_attrib*>(v->a_ptr);
  return static_cast<Sdvv_attr*>(b->data)->minsubdv;
}

struct Data {
  int minsubdv, n_seg;
  float ratio;
  bool operator==(const Data&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Data& d) {
  return os << "{" << d.minsubdv << ", " << d.n_seg << ", " << d.ratio << "}";
}
Data data_of(Edge* e_srg) {
  return {static_cast<int>(red_lv(EDGE, SRG_MODEL, TST_MINSUBDV_SE, e_srg->a_ptr)),
          static_cast<int>(red_lv(EDGE, SRG_MODEL, GET_NSEG_SE, e_srg->a_ptr)),
          *reinterpret_cast<float*>(red_lv(EDGE, SRG_MODEL, GET_RATIO_SE, e_srg->a_ptr))};
}

// Checks the chain under e_srg: its interior vertices at x along the
// x axis (y = z = 0), each SDV vertex and piece under e_srg and linked to
// its MSH twin, and the MSH twins forming the same chain at the same
// positions.
void expect_chain(Edge* e_srg, const std::vector<float>& xs) {
  Chain c = sdv_chain(e_srg);
  ASSERT_EQ(c.e.size(), xs.size() + 1);
  ASSERT_EQ(c.v.size(), xs.size() + 2);
  EXPECT_EQ(child_e(e_srg, SRG_MODEL), c.e.back()) << "the down link names the last piece";
  for (size_t i = 0; i < xs.size(); ++i) {
    Vertex* v = c.v[i + 1];
    GeoPoint p = xyz(v);
    EXPECT_NEAR(p.x, xs[i], 1e-6) << i;
    EXPECT_NEAR(p.y, 0.0f, 1e-6) << i;
    EXPECT_EQ(red_lv(VERTEX, SDV_MODEL, GET_V_UPPTR, v->a_ptr), EDGE);
    EXPECT_EQ(red_lv(VERTEX, SDV_MODEL, GET_V_S_PTR, v->a_ptr), sas_w(e_srg));
    Vertex* m = child_v(v, SDV_MODEL);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(red_lv(VERTEX, MSH_MODEL, GET_M_UPPTR, m->a_ptr), VERTEX);
    EXPECT_EQ(red_lv(VERTEX, MSH_MODEL, GET_M_V_PTR, m->a_ptr), sas_w(v));
    GeoPoint q = xyz(m);
    EXPECT_EQ(q.x, p.x);
  }
  for (size_t i = 0; i < c.e.size(); ++i) {
    Edge* m = child_e(c.e[i], SDV_MODEL);
    ASSERT_NE(m, nullptr) << i;
    EXPECT_EQ(red_lv(EDGE, MSH_MODEL, GET_M_UPPTR, m->a_ptr), EDGE);
    EXPECT_EQ(red_lv(EDGE, MSH_MODEL, GET_M_V_PTR, m->a_ptr), sas_w(c.e[i]));
    Vertex *p, *q;
    red_g_ve(m, &p, &q);
    std::set<Vertex*> ends = {p, q};
    std::set<Vertex*> want = {child_v(c.v[i], SDV_MODEL), child_v(c.v[i + 1], SDV_MODEL)};
    EXPECT_EQ(ends, want) << "MSH piece " << i;
  }
}

TEST_F(Subdiv, FourEqualSegmentsOnAllLevels) {
  st::Five F = st::five_levels(unit_square, true);
  ASSERT_TRUE(F.ok);
  expect_sound();
  Edge* e = F.e[2][0];
  // The ends of the edge get (0, 0) and (4, 8) on the SDV and MSH faces:
  // the new vertices must lie at (1, 2), (2, 4), (3, 6).
  for (int k : {3, 4}) {
    red_set_uv(F.v[k][0], 0, 0);
    red_set_uv(F.v[k][1], 4, 8);
  }
  float ratio = 1.0f;
  ASSERT_EQ(red_sdv_ve(e, 4, &ratio, 0), 1);
  expect_sound();
  expect_chain(e, {0.25f, 0.5f, 0.75f});
  EXPECT_EQ(data_of(e), (Data{0, 4, 1.0f}));
  Chain c = sdv_chain(e);
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(testing::Message() << "vertex " << i);
    for (Vertex* v : {c.v[i], child_v(c.v[i], SDV_MODEL)}) {
      std::vector<Vertexuse*> uses = red_uses_of(v);
      EXPECT_EQ(uses.size(), 2u) << "one use per side of the face";
      for (Vertexuse* vu : uses) {
        EXPECT_FLOAT_EQ(red_uv_of(vu).first, 1.0f * i);
        EXPECT_FLOAT_EQ(red_uv_of(vu).second, 2.0f * i);
      }
    }
    EXPECT_EQ(sdv_minsubdv_mark(c.v[i]), 0);
  }
  // Nothing else changed: the other edges still have one piece each.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(sdv_chain(F.e[2][i]).e.size(), 1u) << i;
  EXPECT_EQ(edges_of(SDV_MODEL).size(), 7u);
  EXPECT_EQ(edges_of(MSH_MODEL).size(), 7u);
}

// Spacing ratios and segment counts: the points of the spacing law, the
// recorded data and the minimum-subdivision mark.
TEST_F(Subdiv, SpacingTable) {
  struct Case {
    int n;
    float ratio;
    int minsubdv;
    std::vector<float> xs;
  };
  const Case cases[] = {
      {3, 2.0f, 0, {4.0f / 9, 7.0f / 9}},
      {2, 3.0f, 1, {0.75f}},
      {3, 0.5f, 1, {2.0f / 9, 5.0f / 9}},
      {5, 1.0f, 0, {0.2f, 0.4f, 0.6f, 0.8f}},
      {1, 2.5f, 1, {}},
      {0, 1.0f, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " segments, ratio " << c.ratio);
    kt::geo_clear();
    kt::geo_init();
    st::Five F = st::five_levels(unit_square, true);
    ASSERT_TRUE(F.ok);
    Edge* e = F.e[2][0];
    float ratio = c.ratio;
    ASSERT_EQ(red_sdv_ve(e, c.n, &ratio, c.minsubdv), 1);
    expect_sound();
    expect_chain(e, c.xs);
    EXPECT_EQ(data_of(e), (Data{c.minsubdv, c.n, c.ratio}));
    Chain ch = sdv_chain(e);
    for (size_t i = 1; i + 1 < ch.v.size(); ++i) EXPECT_EQ(sdv_minsubdv_mark(ch.v[i]), c.minsubdv);
  }
}

// Subdividing again first merges the old pieces: no vertex of the old
// subdivision is left on SDV or MSH. Removing the subdivision leaves one
// piece per level spanning the edge.
TEST_F(Subdiv, ResubdivideAndSqueezeBack) {
  st::Five F = st::five_levels(unit_square, true);
  ASSERT_TRUE(F.ok);
  Edge* e = F.e[2][0];
  Edge* original = child_e(e, SRG_MODEL);
  std::vector<std::pair<float, float>> end_uv;
  for (Vertex* v : {F.v[3][0], F.v[3][1], F.v[4][0], F.v[4][1]})
    for (Vertexuse* vu : red_uses_of(v)) end_uv.push_back(red_uv_of(vu));
  float ratio = 1.0f;
  ASSERT_EQ(red_sdv_ve(e, 4, &ratio, 0), 1);
  ratio = 2.0f;
  ASSERT_EQ(red_sdv_ve(e, 3, &ratio, 0), 1);
  expect_sound();
  expect_chain(e, {4.0f / 9, 7.0f / 9});
  EXPECT_EQ(vertices_of(SDV_MODEL).size(), 6u);
  EXPECT_EQ(vertices_of(MSH_MODEL).size(), 6u);
  EXPECT_EQ(edges_of(SDV_MODEL).size(), 6u);
  EXPECT_EQ(edges_of(MSH_MODEL).size(), 6u);

  ASSERT_EQ(red_sqz_hse(e), 1);
  expect_sound();
  expect_chain(e, {});
  EXPECT_EQ(child_e(e, SRG_MODEL), original);
  EXPECT_EQ(vertices_of(SDV_MODEL).size(), 4u);
  EXPECT_EQ(vertices_of(MSH_MODEL).size(), 4u);
  EXPECT_EQ(edges_of(SDV_MODEL).size(), 4u);
  EXPECT_EQ(edges_of(MSH_MODEL).size(), 4u);
  // The ends keep their parameters on every side.
  std::vector<std::pair<float, float>> after;
  for (Vertex* v : {F.v[3][0], F.v[3][1], F.v[4][0], F.v[4][1]})
    for (Vertexuse* vu : red_uses_of(v)) after.push_back(red_uv_of(vu));
  EXPECT_EQ(after, end_uv);
  // Nothing to merge: still 1.
  EXPECT_EQ(red_sqz_gen(e), 1);
  expect_sound();
}

// A wire polyline: the pieces of a wire edge are merged along the chain.
TEST_F(Subdiv, WireEdgeSubdividedAndSqueezed) {
  st::Five F = st::five_levels({{0, 0, 0}, {2, 0, 0}}, false);
  ASSERT_TRUE(F.ok);
  expect_sound();
  Edge* e = F.e[2][0];
  float ratio = 1.0f;
  ASSERT_EQ(red_sdv_ve(e, 4, &ratio, 1), 1);
  expect_sound();
  expect_chain(e, {0.5f, 1.0f, 1.5f});
  // The wire parameters run 0 .. 1 along the edge.
  Chain c = sdv_chain(e);
  EXPECT_FLOAT_EQ(red_uv_of(c.v[1]->vvu_ptr).first, 0.25f);
  ratio = 1.0f;
  ASSERT_EQ(red_sdv_ve(e, 2, &ratio, 1), 1);
  expect_sound();
  expect_chain(e, {1.0f});
  ASSERT_EQ(red_sqz_hse(e), 1);
  expect_sound();
  expect_chain(e, {});
  EXPECT_EQ(vertices_of(MSH_MODEL).size(), 2u);
}

// The snapshot of what a refusal must leave alone.
struct Snapshot {
  std::vector<GeoPoint> chain;
  Data data;
  size_t sdv_edges, msh_edges, sdv_verts, msh_verts;
};
Snapshot snapshot(Edge* e) {
  Snapshot s;
  for (Vertex* v : sdv_chain(e).v) s.chain.push_back(xyz(v));
  s.data = data_of(e);
  s.sdv_edges = edges_of(SDV_MODEL).size();
  s.msh_edges = edges_of(MSH_MODEL).size();
  s.sdv_verts = vertices_of(SDV_MODEL).size();
  s.msh_verts = vertices_of(MSH_MODEL).size();
  return s;
}
void expect_same(const Snapshot& a, const Snapshot& b) {
  ASSERT_EQ(a.chain.size(), b.chain.size());
  for (size_t i = 0; i < a.chain.size(); ++i) EXPECT_EQ(a.chain[i].x, b.chain[i].x) << i;
  EXPECT_EQ(a.data, b.data);
  EXPECT_EQ(a.sdv_edges, b.sdv_edges);
  EXPECT_EQ(a.msh_edges, b.msh_edges);
  EXPECT_EQ(a.sdv_verts, b.sdv_verts);
  EXPECT_EQ(a.msh_verts, b.msh_verts);
}

// Refusals leave an existing subdivision as it was: unusable ratios,
// parameters that do not increase towards the far end, and geometry that
// cannot place the points (reported).
TEST_F(Subdiv, RefusalsLeaveTheModelUnchanged) {
  st::Five F = st::five_levels(unit_square, true);
  ASSERT_TRUE(F.ok);
  Edge* e = F.e[2][0];
  float ratio = 1.0f;
  ASSERT_EQ(red_sdv_ve(e, 3, &ratio, 0), 1);
  const Snapshot before = snapshot(e);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (float r : {0.0f, -1.0f, -0.5f, nan, inf, -inf}) {
    for (int n : {1, 4}) {
      SCOPED_TRACE(testing::Message() << "ratio " << r << ", " << n << " segments");
      float bad = r;
      EXPECT_EQ(red_sdv_ve(e, n, &bad, 0), 0);
      expect_sound();
      expect_same(before, snapshot(e));
    }
  }
  EXPECT_EQ(red_sdv_ve(e, 4, nullptr, 0), 0);
  expect_same(before, snapshot(e));

  const std::vector<std::vector<float>> params = {
      {0.6f, 0.2f}, {0.2f, 0.2f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {0.5f, 1.5f}, {nan, 0.5f}};
  for (const auto& p : params) {
    SCOPED_TRACE(testing::Message() << "parameters " << p[0] << ", " << p[1]);
    std::vector<float> par = p;
    GeoSurfPar p0{0, 0}, p1{1, 0};
    PtCoord coords[2] = {{p[0], 0, 0}, {p[1], 0, 0}};
    Vertex* out[2] = {nullptr, nullptr};
    EXPECT_EQ(red_sdv_se_at_parcoords(e, 3, par.data(), &p0, &p1, coords, out), 0);
    EXPECT_EQ(out[0], nullptr);
    expect_sound();
    expect_same(before, snapshot(e));
  }

  red_edge_subdvd = [](Edge*, int, int, double, GeoPoint*) { return 0; };
  int result = 9;
  std::string out = printed([&] {
    ratio = 1.0f;
    result = red_sdv_ve(e, 5, &ratio, 0);
  });
  EXPECT_EQ(result, 0);
  EXPECT_NE(out.find("MIN_SDVE_SUBDIVSON"), std::string::npos) << out;
  expect_sound();
  expect_same(before, snapshot(e));
}

// A face around the edge that has lost its SDV face: the squeeze refuses
// before merging, and the subdivision stays as it was.
TEST_F(Subdiv, FaceWithoutSdvChildStopsTheSqueeze) {
  st::Five F = st::five_levels(unit_square, true);
  ASSERT_TRUE(F.ok);
  Edge* e = F.e[2][0];
  float ratio = 1.0f;
  ASSERT_EQ(red_sdv_ve(e, 3, &ratio, 0), 1);
  const Snapshot before = snapshot(e);
  red_lv(FACE, SRG_MODEL, SET_S_V_PTR, F.f[2]->a_ptr, 0);
  EXPECT_EQ(red_sqz_hse(e), 0);
  EXPECT_EQ(red_sdv_ve(e, 2, &ratio, 0), 0);
  expect_sound();
  expect_same(before, snapshot(e));
}

// An edge on the other side of a crack is subdivided through its
// main-side mate; the data is recorded on the edge given.
std::map<Edge*, int> sides;
std::map<Edge*, Edge*> mates;

TEST_F(Subdiv, OtherCrackSideThroughItsMate) {
  st::Five F = st::five_levels(unit_square, true);
  ASSERT_TRUE(F.ok);
  Edge* other = F.e[2][0];
  Edge* main_side = F.e[2][2];
  sides = {{other, 2}, {main_side, 1}};
  mates = {{other, main_side}, {main_side, other}};
  red_edge_crack_side = [](void* e) {
    auto it = sides.find(static_cast<Edge*>(e));
    return it != sides.end() ? it->second : 0;
  };
  red_edge_crack_mate = [](Edge* e) { return mates.count(e) ? mates[e] : nullptr; };
  float ratio = 1.0f;
  ASSERT_EQ(red_sdv_ve(other, 2, &ratio, 0), 1);
  expect_sound();
  EXPECT_EQ(data_of(other), (Data{0, 2, 1.0f}));
  EXPECT_EQ(data_of(main_side).n_seg, 1) << "the data stays on the edge given";
  EXPECT_EQ(data_of(main_side).minsubdv, 1);
  EXPECT_EQ(sdv_chain(other).e.size(), 1u);
  Chain c = sdv_chain(main_side);
  ASSERT_EQ(c.v.size(), 3u);
  EXPECT_NEAR(xyz(c.v[1]).x, 0.5f, 1e-6) << "the points of the edge given";
  // The model-wide operations leave the other side alone.
  red_sdv_reset();
  EXPECT_EQ(data_of(other), (Data{0, 2, 1.0f}));
  EXPECT_EQ(data_of(main_side), (Data{1, 1, 1.0f}));
  expect_sound();
}

TEST_F(Subdiv, AtGivenParameters) {
  st::Five F = st::five_levels({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
  ASSERT_TRUE(F.ok);
  Edge* e = F.e[2][0];
  for (int k : {3, 4}) {
    red_set_uv(F.v[k][0], 0, 0);
    red_set_uv(F.v[k][1], 10, 20);
  }
  float ratio = 1.0f;
  ASSERT_EQ(red_sdv_ve(e, 5, &ratio, 1), 1);
  // Curve parameters 0 .. 1 (the start and far end given as 0 and 1):
  // points at 0.2 and 0.6, split at 0.2 and then 0.5 of the rest.
  float par[2] = {0.2f, 0.6f};
  GeoSurfPar p0{0, 7}, p1{1, 7};
  PtCoord coords[2] = {{2, 0, 0}, {6, 0, 0}};
  Vertex* v_list[2] = {nullptr, nullptr};
  ASSERT_EQ(red_sdv_se_at_parcoords(e, 3, par, &p0, &p1, coords, v_list), 1);
  expect_sound();
  expect_chain(e, {2, 6});
  EXPECT_EQ(data_of(e), (Data{0, 3, 1.0f}));
  Chain c = sdv_chain(e);
  EXPECT_EQ(v_list[0], c.v[1]);
  EXPECT_EQ(v_list[1], c.v[2]);
  for (int i = 0; i < 2; ++i)
    for (Vertexuse* vu : red_uses_of(v_list[i])) {
      EXPECT_FLOAT_EQ(red_uv_of(vu).first, 10 * par[i]);
      EXPECT_FLOAT_EQ(red_uv_of(vu).second, 20 * par[i]);
    }
  EXPECT_EQ(sdv_minsubdv_mark(v_list[0]), 0);
}

// The reset gives every SRG edge its default: the geometry's minimum
// number of segments, ratio 1.0, flag 1, the new vertices marked.
TEST_F(Subdiv, ResetGivesEveryEdgeItsDefault) {
  st::Five F = st::five_levels(unit_square, true);
  ASSERT_TRUE(F.ok);
  float ratio = 3.0f;
  ASSERT_EQ(red_sdv_ve(F.e[2][1], 4, &ratio, 0), 1);
  red_sdv_reset();
  expect_sound();
  Model* m = nullptr;
  red_getcurrmodel(&m);
  EXPECT_EQ(red_model_level(m), SRG_MODEL);
  for (Edge* e : F.e[2]) {
    EXPECT_EQ(data_of(e), (Data{1, 1, 1.0f}));
    EXPECT_EQ(sdv_chain(e).e.size(), 1u);
  }
  EXPECT_EQ(vertices_of(MSH_MODEL).size(), 4u);

  // Geometry asking for two segments: every edge gets a marked midpoint.
  red_edge_minsubdv = [](Edge*, int* n) {
    *n = 2;
    return 0;
  };
  red_sdv_reset();
  expect_sound();
  for (Edge* e : F.e[2]) {
    EXPECT_EQ(data_of(e), (Data{1, 2, 1.0f}));
    Chain c = sdv_chain(e);
    ASSERT_EQ(c.v.size(), 3u);
    EXPECT_EQ(sdv_minsubdv_mark(c.v[1]), 1);
    GeoPoint a = xyz(c.v[0]), b = xyz(c.v[2]), mid = xyz(c.v[1]);
    EXPECT_NEAR(mid.x, (a.x + b.x) / 2, 1e-6);
    EXPECT_NEAR(mid.y, (a.y + b.y) / 2, 1e-6);
  }
}

// red_sdv_all subdivides every edge that still has its default and leaves
// alone the ones subdivided on request, and with rflag 0 the edges of a
// face whose GEO ancestor is retained.
TEST_F(Subdiv, AllDefaultEdges) {
  st::Five F = st::five_levels(unit_square, true);
  ASSERT_TRUE(F.ok);
  float ratio = 1.0f;
  ASSERT_EQ(red_sdv_ve(F.e[2][1], 2, &ratio, 0), 1);
  red_lv(FACE, GEO_MODEL, SET_RETAIN, F.f[0]->a_ptr, 1);
  float three = 1.0f;
  red_sdv_all(3, &three, 0);
  expect_sound();
  for (Edge* e : F.e[2]) EXPECT_EQ(data_of(e).minsubdv, e == F.e[2][1] ? 0 : 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sdv_chain(F.e[2][i]).e.size(), i == 1 ? 2u : 1u) << i;

  red_sdv_all(3, &three, 1);
  expect_sound();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sdv_chain(F.e[2][i]).e.size(), i == 1 ? 2u : 3u) << i;
    EXPECT_EQ(data_of(F.e[2][i]), (Data{0, i == 1 ? 2 : 3, 1.0f})) << i;
  }
  expect_chain(F.e[2][0], {1.0f / 3, 2.0f / 3});

  red_lv(FACE, GEO_MODEL, SET_RETAIN, F.f[0]->a_ptr, 0);
  red_sdv_reset();
  red_sdv_all(2, &three, 0);
  for (Edge* e : F.e[2]) EXPECT_EQ(data_of(e), (Data{0, 2, 1.0f}));
  expect_sound();
}

}  // namespace

// The graded cuts of an edge of many segments (the remesher asks for up to
// 100002): i (i - 1) passed the int range from 46342 on. The cuts rise
// from 0 and stay inside the edge.
TEST(RedGradedCuts, ManySegmentsStayOrderedInsideTheEdge) {
  for (int n : {46342, 100002})
    for (double ratio : {0.05, 1.0, 20.0}) {
      std::vector<double> t(static_cast<size_t>(n - 1));
      red_graded_cuts(n, ratio, t.data());
      EXPECT_GT(t.front(), 0.0);
      EXPECT_LT(t.back(), 1.0);
      for (size_t i = 1; i < t.size(); ++i) ASSERT_GT(t[i], t[i - 1]) << n << " " << ratio << " " << i;
    }
}
