// Wire edges made at GEO and SDM and carried down: the line or spline
// through the points from the edge's first vertex, the copies on every
// level with their links, the children of existing end vertices reused,
// the SDM edge's parent region, and the refusal of too few points. Both
// model checks run after every operation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Red/red_addvert.h"
#include "Red/red_editops.h"
#include "Red/red_upkeep.h"
#include "Red/red_wire.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_fixtures.h"
#include "support/red_if_fixtures.h"
#include "support/red_o4a_fixtures.h"

namespace {

class WireEdge : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
    red_a_mr();
  }
};

int current_model() {
  Model* m = nullptr;
  red_getcurrmodel(&m);
  return m != nullptr ? red_model_level(m) : -1;
}

std::vector<Map_pnt> points(const std::vector<GeoPoint>& ps) {
  std::vector<Map_pnt> out;
  for (const GeoPoint& p : ps) {
    Map_pnt m{};
    m.c_tol = 1e-4f;
    m.x = p.x;
    m.y = p.y;
    m.z = p.z;
    out.push_back(m);
  }
  return out;
}

bool near(GeoPoint a, GeoPoint b, float tol = 1e-4f) {
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

// The up link of an edge of level k (1 .. 4): kind (EDGE where the level
// records none) and parent.
struct Up {
  intptr_t kind, parent;
};
Up edge_up(Edge* e, int k) {
  switch (k) {
    case 1:
      return {kt::red_lv(EDGE, SDM_MODEL, GET_D_UPPTR, e->a_ptr),
              kt::red_lv(EDGE, SDM_MODEL, GET_D_G_PTR, e->a_ptr)};
    case 2:
      return {kt::red_lv(EDGE, SRG_MODEL, GET_S_UPPTR, e->a_ptr),
              kt::red_lv(EDGE, SRG_MODEL, GET_S_D_PTR, e->a_ptr)};
    case 3: return {EDGE, kt::red_lv(EDGE, SDV_MODEL, GET_V_S_PTR, e->a_ptr)};
    default:
      return {kt::red_lv(EDGE, MSH_MODEL, GET_M_UPPTR, e->a_ptr),
              kt::red_lv(EDGE, MSH_MODEL, GET_M_V_PTR, e->a_ptr)};
  }
}

// The chain of copies below an edge of level `top`, each linked up to the
// one above; their geometry kinds.
std::vector<Edge*> expect_copies(Edge* e, int top) {
  std::vector<Edge*> chain{e};
  for (int k = top + 1; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    Edge* c = kt::red_child(chain.back(), k - 1);
    if (c == nullptr) {
      ADD_FAILURE() << "no child";
      break;
    }
    const Up up = edge_up(c, k);
    EXPECT_EQ(up.kind, EDGE);
    EXPECT_EQ(up.parent, sas_w(chain.back()));
    chain.push_back(c);
  }
  return chain;
}

intptr_t geo_kind(Edge* e) { return red_sas_edge(GET_E_GEOTYPE, e->a_ptr, 0, 0); }

// The ends of the edge's curve lie at its first and its second vertex.
void expect_curve_from_first_vertex(Edge* e) {
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  float par[2] = {0, 0};
  red_edge_parbox(e, par);
  GeoPoint p0{}, p1{};
  red_edge_pt_at_par(e, &par[0], &p0);
  red_edge_pt_at_par(e, &par[1], &p1);
  EXPECT_TRUE(near(p0, kt::red_xyz(a), 1e-3f));
  EXPECT_TRUE(near(p1, kt::red_xyz(b), 1e-3f));
}

const std::vector<GeoPoint> kArc = {{0, 0, 0}, {1, 0.5f, 0}, {2, 0.5f, 0}, {3, 0, 0}};

// Two points give a line, four a spline; the spline runs from the edge's
// first vertex whichever end that is.
TEST_F(WireEdge, LineOrSplineFromTheFirstVertex) {
  struct Case {
    std::vector<GeoPoint> pts;
    bool last_exists;  // the far end is an existing vertex
    Geo_type kind;
  };
  const Case cases[] = {{{{0, 0, 0}, {1, 0, 0}}, false, LINE_EDGE},
                        {kArc, false, BSPL_EDGE},
                        {kArc, true, BSPL_EDGE},
                        {{{0, 0, 0}, {1, 1, 1}, {2, 0, 0}}, false, BSPL_EDGE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pts.size() << " points, far end existing " << c.last_exists);
    kt::geo_clear();
    kt::geo_init();
    red_a_mr();
    Region* r = kt::red_level_regions(0)[0];
    std::vector<Map_pnt> pts = points(c.pts);
    int found[2] = {0, 0};
    Vertex* v[2] = {nullptr, nullptr};
    if (c.last_exists) {
      Map_pnt far = pts.back();
      ASSERT_EQ(red_a_gv(REGION, 0, &far, &v[1], r), 1);
      found[1] = 1;
    }
    Edge* e = nullptr;
    ASSERT_EQ(red_a_nm_ge(0, r, found, static_cast<int>(pts.size()), pts.data(), &v[0], &v[1], &e), 1);
    EXPECT_MODEL_SOUND();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(geo_kind(e), c.kind);
    EXPECT_TRUE(near(kt::red_xyz(v[0]), c.pts.front()));
    EXPECT_TRUE(near(kt::red_xyz(v[1]), c.pts.back()));
    expect_curve_from_first_vertex(e);
    // Copies on every level: SDM and SRG keep the GEO kind, SDV and MSH none.
    std::vector<Edge*> chain = expect_copies(e, 0);
    ASSERT_EQ(chain.size(), 5u);
    EXPECT_EQ(geo_kind(chain[1]), c.kind);
    EXPECT_EQ(geo_kind(chain[2]), c.kind);
    EXPECT_EQ(red_sas_edge(GET_E_GEOMDESC, chain[3]->a_ptr, 0, 0), 0);
    EXPECT_EQ(red_sas_edge(GET_E_GEOMDESC, chain[4]->a_ptr, 0, 0), 0);
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{0, 1, 2, 1})) << k;
      // The ends of each copy are the children of the ends above.
      Vertex* a = nullptr;
      Vertex* b = nullptr;
      red_g_ve(chain[static_cast<size_t>(k)], &a, &b);
      Vertex* want[2] = {kt::red_descendant(v[0], k), kt::red_descendant(v[1], k)};
      EXPECT_TRUE((a == want[0] && b == want[1]) || (a == want[1] && b == want[0])) << k;
    }
    EXPECT_EQ(current_model(), GEO_MODEL);
  }
}

TEST_F(WireEdge, BetweenExistingVerticesNoVertexIsMade) {
  Region* r = kt::red_level_regions(0)[0];
  std::vector<Map_pnt> pts = points({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 2, 0}});
  Vertex* v[2] = {nullptr, nullptr};
  Map_pnt a = pts.front(), b = pts.back();
  ASSERT_EQ(red_a_gv(REGION, 0, &a, &v[0], r), 1);
  ASSERT_EQ(red_a_gv(REGION, 0, &b, &v[1], r), 1);
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  int found[2] = {1, 1};
  Vertex* given[2] = {v[0], v[1]};
  Edge* e = nullptr;
  ASSERT_EQ(red_a_nm_ge(0, r, found, 4, pts.data(), &v[0], &v[1], &e), 1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(v[0], given[0]);
  EXPECT_EQ(v[1], given[1]);
  std::vector<Edge*> chain = expect_copies(e, 0);
  ASSERT_EQ(chain.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(testing::Message() << "level " << k);
    kt::RedCounts want = before[static_cast<size_t>(k)];
    want.edges += 1;
    EXPECT_EQ(kt::red_counts(k), want);
    Vertex* x = nullptr;
    Vertex* y = nullptr;
    red_g_ve(chain[static_cast<size_t>(k)], &x, &y);
    Vertex* a_k = kt::red_descendant(v[0], k);
    Vertex* b_k = kt::red_descendant(v[1], k);
    EXPECT_TRUE((x == a_k && y == b_k) || (x == b_k && y == a_k));
  }
  expect_curve_from_first_vertex(e);
}

TEST_F(WireEdge, SdmEdgeHangsUnderTheGeoRegion) {
  Region* geo_r = kt::red_level_regions(0)[0];
  Region* r = kt::red_level_regions(1)[0];
  std::vector<Map_pnt> pts = points({{0, 0, 0}, {0, 0, 2}});
  int found[2] = {0, 0};
  Vertex* v[2] = {nullptr, nullptr};
  Edge* e = nullptr;
  ASSERT_EQ(red_a_nm_de(1, r, found, 2, pts.data(), &v[0], &v[1], &e), 1);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(current_model(), SDM_MODEL);
  EXPECT_EQ(kt::red_counts(0), (kt::RedCounts{0, 0, 0, 1}));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(edge_up(e, 1).kind, REGION);
  EXPECT_EQ(edge_up(e, 1).parent, sas_w(geo_r));
  for (Vertex* x : v) {
    EXPECT_EQ(kt::red_lv(VERTEX, SDM_MODEL, GET_D_UPPTR, x->a_ptr), REGION);
    EXPECT_EQ(kt::red_lv(VERTEX, SDM_MODEL, GET_D_G_PTR, x->a_ptr), sas_w(geo_r));
  }
  EXPECT_EQ(geo_kind(e), LINE_EDGE);
  std::vector<Edge*> chain = expect_copies(e, 1);
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(geo_kind(chain[1]), LINE_EDGE);
  for (int k = 1; k < 5; ++k) EXPECT_EQ(kt::red_counts(k), (kt::RedCounts{0, 1, 2, 1})) << k;
}

// Fewer than two points: 0 with nothing changed, at GEO and at SDM.
TEST_F(WireEdge, TooFewPointsChangeNothing) {
  std::vector<Map_pnt> pts = points({{0, 0, 0}, {1, 0, 0}});
  for (int top = 0; top < 2; ++top)
    for (int n : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "level " << top << ", " << n << " points");
      const std::vector<int> before = kt::mb_counts();
      int found[2] = {0, 0};
      Vertex* v[2] = {nullptr, nullptr};
      Edge* e = nullptr;
      Region* r = kt::red_level_regions(top)[0];
      auto op = top == 0 ? red_a_nm_ge : red_a_nm_de;
      EXPECT_EQ(op(top, r, found, n, pts.data(), &v[0], &v[1], &e), 0);
      EXPECT_EQ(e, nullptr);
      EXPECT_EQ(kt::mb_counts(), before);
      EXPECT_MODEL_SOUND();
    }
}

}  // namespace
