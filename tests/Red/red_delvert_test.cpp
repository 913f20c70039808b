// Deleting isolated vertices through the levels, joining the two edges at
// a GEO vertex into one B-spline edge, and turning a B-spline edge into a
// line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Red/red_addvert.h"
#include "Red/red_delvert.h"
#include "Red/red_joinedge.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"
#include "support/red_o4a_fixtures.h"
#include "support/red_o4b_fixtures.h"

namespace {

using kt::red_lv;

class DeleteVertex : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
  }
};

bool dead(void* d) { return red_chk_deldesc(static_cast<Gendesc*>(d)) == 1; }

const std::vector<GeoPoint> kSquare = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};

std::vector<int> vertex_counts() {
  std::vector<int> n;
  for (int k = 0; k < 5; ++k) n.push_back(static_cast<int>(kt::red_level_vertices(k).size()));
  return n;
}

// A square on all five levels with an isolated vertex in it (and its
// instances), and a second one at another point.
struct TwoPoints {
  kt::MbModel M;
  kt::O4bVertex a, b;
  bool ok = false;
};
TwoPoints two_points() {
  TwoPoints t;
  t.M = kt::mb_five_twins(kSquare, true);
  if (!t.M.ok) return t;
  t.a = kt::o4b_vertex_in_face(t.M.lv[0].pieces[0].f[0], {0.5f, 0.5f, 0});
  t.b = kt::o4b_vertex_in_face(t.M.lv[0].pieces[0].f[0], {1.5f, 1.5f, 0});
  t.ok = t.a.ok && t.b.ok;
  return t;
}

// An isolated GEO vertex goes with its four instances; the other stays.
// With a crack mate, the mate goes with its instances too.
TEST_F(DeleteVertex, IsolatedGeoVertexGoesOnEveryLevel) {
  for (bool mates : {false, true}) {
    SCOPED_TRACE(mates ? "with mate" : "alone");
    TwoPoints t = two_points();
    ASSERT_TRUE(t.ok);
    if (mates) kt::o4b_make_mates(t.a, t.b);
    EXPECT_MODEL_SOUND();
    ASSERT_EQ(vertex_counts(), std::vector<int>(5, 6));
    EXPECT_EQ(red_d_gv(t.a.v[0]), 1);
    EXPECT_TRUE(red_reports().empty());
    for (int k = 0; k < 5; ++k) {
      EXPECT_TRUE(dead(t.a.v[k])) << k;
      EXPECT_EQ(dead(t.b.v[k]), mates) << k;
    }
    EXPECT_EQ(vertex_counts(), std::vector<int>(5, mates ? 4 : 5));
    EXPECT_MODEL_SOUND();
    kt::geo_clear();
    kt::geo_init();
  }
}

// A vertex added on a crack face has a mate on the other face, on every
// level; deleting the vertex, or its mate, removes all ten.
TEST_F(DeleteVertex, CrackVertexGoesWithItsMateOnEveryLevel) {
  for (int pick : {0, 1}) {
    SCOPED_TRACE(pick == 0 ? "the vertex" : "its mate");
    kt::RedCrackPair P = kt::red_crack_pair();
    ASSERT_TRUE(P.ok);
    const std::vector<int> before = vertex_counts();
    Map_pnt pt{};
    pt.c_tol = 1e-4f;
    pt.x = pt.y = 0.25f;
    Vertex* v = nullptr;
    ASSERT_EQ(red_a_gv(FACE, 0, &pt, &v, P.face[0][0]), 1);
    Vertex* mate = red_vertex_crack_mate(v);
    ASSERT_NE(mate, nullptr);
    std::vector<int> plus_two = before;
    for (int& n : plus_two) n += 2;
    ASSERT_EQ(vertex_counts(), plus_two);
    EXPECT_MODEL_SOUND();
    EXPECT_EQ(red_d_gv(pick == 0 ? v : mate), 1);
    EXPECT_TRUE(red_reports().empty());
    EXPECT_EQ(vertex_counts(), before);
    EXPECT_MODEL_SOUND();
    kt::geo_clear();
    kt::geo_init();
  }
}

// The members of a branch ring go together; one member used by an edge on
// any level stops all of them before any is deleted.
TEST_F(DeleteVertex, BranchRingGoesWholeOrNotAtAll) {
  for (bool used : {false, true}) {
    SCOPED_TRACE(used ? "a member used at SDV" : "all isolated");
    kt::MbModel M = kt::mb_five_twins(kSquare, true);
    ASSERT_TRUE(M.ok);
    Face* f = M.lv[0].pieces[0].f[0];
    std::vector<kt::O4bVertex> ring = {kt::o4b_vertex_in_face(f, {0.5f, 0.5f, 0}),
                                       kt::o4b_vertex_in_face(f, {1.5f, 0.5f, 0}),
                                       kt::o4b_vertex_in_face(f, {1.0f, 1.5f, 0})};
    for (const kt::O4bVertex& x : ring) ASSERT_TRUE(x.ok);
    kt::o4b_make_ring(ring);
    ASSERT_EQ(red_vertex_branch_ring(ring[1].v[0]).size(), 3u);
    if (used) {
      red_setmodel(SDV_MODEL);
      Edge* e = nullptr;
      Vertex* w = nullptr;
      ASSERT_EQ(red_m_ev(ring[2].v[3], kt::red_level_model(3)->mr_ptr, &e, &w), 1);
      sas_edge(MAKE_SDV_EDGE, sas_w(e->a_ptr), 0, 0, 0);
      sas_vertex(MAKE_SDV_VERTEX, sas_w(w->a_ptr), 0, 0, 0);
      kt::red_link_up(EDGE, 3, e->a_ptr, EDGE, M.lv[2].pieces[0].e(0, 1));
      kt::red_link_up(VERTEX, 3, w->a_ptr, EDGE, M.lv[2].pieces[0].e(0, 1));
    }
    EXPECT_MODEL_SOUND();
    const std::vector<int> before = kt::mb_counts();
    EXPECT_EQ(red_d_gv(ring[1].v[0]), used ? 0 : 1);
    EXPECT_TRUE(red_reports().empty());
    if (used) {
      EXPECT_EQ(kt::mb_counts(), before);
    } else {
      EXPECT_EQ(vertex_counts(), std::vector<int>(5, 4));
    }
    EXPECT_MODEL_SOUND();
    kt::geo_clear();
    kt::geo_init();
  }
}

// An isolated SDM vertex made at SDM (parent kind FACE) goes from SDM
// down; GEO keeps its vertices.
TEST_F(DeleteVertex, SdmVertexOfItsOwnGoesFromSdmDown) {
  kt::MbModel M = kt::mb_five_twins(kSquare, true);
  ASSERT_TRUE(M.ok);
  kt::O4bVertex a = kt::o4b_vertex_in_face(M.lv[1].pieces[0].f[0], {0.5f, 0.5f, 0}, 1,
                                              M.lv[0].pieces[0].f[0]);
  ASSERT_TRUE(a.ok);
  EXPECT_MODEL_SOUND();
  EXPECT_EQ(red_d_dv(a.v[1]), 1);
  EXPECT_TRUE(red_reports().empty());
  EXPECT_EQ(vertex_counts(), std::vector<int>(5, 4));
  EXPECT_MODEL_SOUND();
}

// Refusals return 0 and change nothing: a used vertex, an SDM instance of
// a GEO vertex (CHILD_VERTEX), a GEO vertex whose mate has an instance
// used by an edge, a lower-level instance used by an edge.
TEST_F(DeleteVertex, RefusalsChangeNothing) {
  // A wire edge from the SRG instance of b makes it used there.
  auto use_b_at_srg = [](TwoPoints& t) {
    red_setmodel(SRG_MODEL);
    Edge* e = nullptr;
    Vertex* w = nullptr;
    Region* r = kt::red_level_model(2)->mr_ptr;
    ASSERT_EQ(red_m_ev(t.b.v[2], r, &e, &w), 1);
    sas_edge(MAKE_SRG_EDGE, sas_w(e->a_ptr), 0, 0, 0);
    sas_vertex(MAKE_SRG_VERTEX, sas_w(w->a_ptr), 0, 0, 0);
    kt::red_link_up(EDGE, 2, e->a_ptr, FACE, t.M.lv[1].pieces[0].f[0]);
    kt::red_link_up(VERTEX, 2, w->a_ptr, FACE, t.M.lv[1].pieces[0].f[0]);
  };
  auto none = [](TwoPoints&) {};
  struct Case {
    const char* name;
    std::function<void(TwoPoints&)> setup;
    std::function<int(TwoPoints&)> op;
    bool child_report;
  };
  const Case cases[] = {
      {"corner used by edges", none,
       [](TwoPoints& t) { return red_d_gv(t.M.lv[0].pieces[0].v[0]); }, false},
      {"SDM corner used by edges", none,
       [](TwoPoints& t) { return red_d_hdv(t.M.lv[1].pieces[0].v[1]); }, false},
      {"SDM instance", none, [](TwoPoints& t) { return red_d_dv(t.a.v[1]); }, true},
      {"MSH corner", none, [](TwoPoints& t) { return red_d_hmv(t.M.lv[4].pieces[0].v[2]); },
       false},
      {"own SRG instance used", use_b_at_srg, [](TwoPoints& t) { return red_d_gv(t.b.v[0]); },
       false},
      {"mate's SRG instance used",
       [=](TwoPoints& t) {
         kt::o4b_make_mates(t.a, t.b);
         use_b_at_srg(t);
       },
       [](TwoPoints& t) { return red_d_gv(t.a.v[0]); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoPoints t = two_points();
    ASSERT_TRUE(t.ok);
    c.setup(t);
    EXPECT_MODEL_SOUND();
    red_reports().clear();
    const std::vector<int> before = kt::mb_counts();
    EXPECT_EQ(c.op(t), 0);
    EXPECT_EQ(kt::mb_counts(), before);
    if (c.child_report) {
      EXPECT_EQ(red_reports(), std::vector<std::string>{red_child_vertex_report()});
    } else {
      EXPECT_TRUE(red_reports().empty());
    }
    EXPECT_MODEL_SOUND();
    kt::geo_clear();
    kt::geo_init();
  }
}

// ---------------------------------------------------------------------------
// Joining edges

// The curves given to GEO edges while a join runs: the edge, its kind and
// its points, through a wrapper of the schema's edge accessor.
struct SetCurve {
  Edge* e;
  intptr_t type;
  std::vector<GeoPoint> pts;
};
std::vector<SetCurve> g_curves;
Red_sas_edge_accessor g_edge_accessor = nullptr;
intptr_t recording_edge_accessor(int message, Attr_ptr a, intptr_t a2, intptr_t a3) {
  if (message == SET_E_GEOTYPE && a3 != 0 &&
      reinterpret_cast<const Intrp_pts*>(a3)->points != nullptr) {
    const auto* ip = reinterpret_cast<const Intrp_pts*>(a3);
    const auto* p = reinterpret_cast<const GeoPoint*>(ip->points);
    std::vector<GeoPoint> pts(p, p + ip->n + 1);
    for (Edge* e : kt::red_level_edges(0))
      if (e->a_ptr == a) g_curves.push_back({e, a2, pts});
  }
  return g_edge_accessor(message, a, a2, a3);
}

class JoinEdges : public DeleteVertex {
 protected:
  void SetUp() override {
    DeleteVertex::SetUp();
    g_curves.clear();
    g_edge_accessor = red_sas_edge;
  }
  void TearDown() override {
    red_sas_edge = g_edge_accessor;
    DeleteVertex::TearDown();
  }
  void record() { red_sas_edge = recording_edge_accessor; }
};

bool near(GeoPoint p, GeoPoint q, float tol = 1e-5f) {
  return std::fabs(p.x - q.x) < tol && std::fabs(p.y - q.y) < tol && std::fabs(p.z - q.z) < tol;
}

Vertex* first_of(Edge* e) {
  Vertex *a, *b;
  red_g_ve(e, &a, &b);
  return a;
}

// The points as seen from the start of `from`: the list reversed when it
// starts at the other end.
std::vector<GeoPoint> from_point(std::vector<GeoPoint> pts, GeoPoint start) {
  if (!pts.empty() && !near(pts.front(), start)) std::reverse(pts.begin(), pts.end());
  return pts;
}

// Every use of e whose tail is e's first vertex runs SAME, the others
// OPPOSITE.
bool uses_follow_direction(Edge* e) {
  Vertex* a = first_of(e);
  Edgeuse* eu = nullptr;
  red_g_eue(e, FIRST, &eu);
  for (Edgeuse* first = eu; eu != nullptr;) {
    const bool from_a = eu->euvu_ptr->vuv_ptr == a;
    if (eu->orientation != (from_a ? SAME : OPPOSITE)) return false;
    red_g_eue(e, NEXT, &eu);
    if (eu == first) break;
  }
  return true;
}

// Two wire lines meeting at v, either running on through v or both
// pointing away from it: one B-spline edge interpolating the far end,
// the midpoint of the first line, v, the midpoint of the second and its
// far end (1 + 1 + 3 points), whichever way the lines ran; v goes on every
// level, each level keeps one edge.
TEST_F(JoinEdges, TwoLinesJoinIntoOneSplineThroughTheCorner) {
  struct Case {
    const char* name;
    std::vector<GeoPoint> pts;  // point 1 is the corner
    std::vector<std::vector<int>> wires;
    bool reversed;
  };
  const Case cases[] = {
      {"right angle, running on", {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, false},
      {"obtuse, both away", {{-1, 0, 0}, {0, 0, 0}, {1, 1, 0}}, {{1, 0}, {1, 2}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::MbPiecePlan piece{c.pts, {}, 0, c.wires};
    kt::MbModel M = kt::mb_build({{{piece}, {piece}, {piece}, {piece}, {piece}}});
    ASSERT_TRUE(M.ok);
    const kt::MbPiece& g = M.lv[0].pieces[0];
    Vertex* corner = g.v[1];
    Edge* e01 = g.e(0, 1);
    Edge* e12 = g.e(1, 2);
    ASSERT_TRUE(e01 && e12);
    ASSERT_EQ(first_of(e01) == corner && first_of(e12) == corner, c.reversed);
    for (int n : {0, 1}) {
      int segs = 0;
      red_edge_minsubdv(n == 0 ? e01 : e12, &segs);
      ASSERT_LE(segs, 2);
    }
    EXPECT_MODEL_SOUND();
    record();
    ASSERT_EQ(red_d_gve(corner), 1);
    red_sas_edge = g_edge_accessor;
    EXPECT_TRUE(red_reports().empty());
    for (int k = 0; k < 5; ++k) {
      EXPECT_TRUE(dead(M.lv[k].pieces[0].v[1])) << k;
      EXPECT_EQ(kt::red_level_vertices(k).size(), 2u) << k;
    }
    std::vector<Edge*> geo = kt::red_level_edges(0);
    ASSERT_EQ(geo.size(), 1u);
    Edge* joined = geo[0];
    for (int k = 1; k < 3; ++k) EXPECT_EQ(kt::red_level_edges(k).size(), 1u) << k;
    std::vector<Edge*> chain = kt::o4b_edge_chain(joined);
    for (int k = 0; k < 3; ++k) {
      ASSERT_NE(chain[k], nullptr) << k;
      EXPECT_EQ(red_sas_edge(GET_E_GEOTYPE, chain[k]->a_ptr, 0, 0), BSPL_EDGE) << k;
    }
    for (Edge* x : chain) {
      if (x != nullptr) {
        EXPECT_TRUE(uses_follow_direction(x));
      }
    }
    // The interpolation through the five points, from the joined edge's
    // first vertex.
    const SetCurve* spline = nullptr;
    for (const SetCurve& sc : g_curves)
      if (sc.e == joined && sc.type == BSPL_EDGE && sc.pts.size() == 5u) {
        spline = &sc;
        break;
      }
    ASSERT_NE(spline, nullptr);
    EXPECT_TRUE(near(spline->pts.front(), kt::red_xyz(first_of(joined))));
    const GeoPoint& p0 = c.pts[0];
    const GeoPoint& p1 = c.pts[1];
    const GeoPoint& p2 = c.pts[2];
    const std::vector<GeoPoint> want = {
        p0,
        {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2, (p0.z + p1.z) / 2},
        p1,
        {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, (p1.z + p2.z) / 2},
        p2};
    const std::vector<GeoPoint> got = from_point(spline->pts, p0);
    for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(near(got[i], want[i], 1e-4f)) << i;
    // The edge pointing the other way was made to run on first.
    bool line_turned = false;
    for (const SetCurve& sc : g_curves)
      if (sc.type == LINE_EDGE && sc.pts.size() == 2u) line_turned = true;
    EXPECT_EQ(line_turned, c.reversed);
    // The final curve passes through the corner.
    float par = 0;
    ASSERT_EQ(red_edge_clst_par(joined, &p1, &par), 1);
    GeoPoint on{};
    red_edge_pt_at_par(joined, &par, &on);
    EXPECT_LT(GeoDist(&on, &p1), 0.02f);
    EXPECT_MODEL_SOUND();
    kt::geo_clear();
    kt::geo_init();
    g_curves.clear();
  }
}

// A vertex with three edges (or one) is not joined: 0, nothing changes.
TEST_F(JoinEdges, OnlyTwoEdgesJoin) {
  const std::vector<GeoPoint> pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
  for (bool three : {true, false}) {
    SCOPED_TRACE(three ? "three edges" : "one edge");
    kt::MbPiecePlan piece{pts, {}, 0, {{0, 1}, {0, 2}, {0, 3}}};
    kt::MbModel M = kt::mb_build({{{piece}, {piece}, {piece}, {piece}, {piece}}});
    ASSERT_TRUE(M.ok);
    const std::vector<int> before = kt::mb_counts();
    Vertex* v = M.lv[0].pieces[0].v[three ? 0 : 1];
    EXPECT_EQ(red_d_gve(v), 0);
    EXPECT_EQ(kt::mb_counts(), before);
    EXPECT_TRUE(red_reports().empty());
    EXPECT_MODEL_SOUND();
    kt::geo_clear();
    kt::geo_init();
  }
}

// A B-spline GEO edge becomes the line between its ends on GEO, SDM and
// SRG.
TEST_F(JoinEdges, SplineToLineOnGeoSdmSrg) {
  kt::MbModel M = kt::mb_five_twins({{0, 0, 0}, {3, 0, 0}}, false);
  ASSERT_TRUE(M.ok);
  Edge* e = M.lv[0].pieces[0].e(0, 1);
  std::vector<Edge*> chain = kt::o4b_edge_chain(e);
  std::vector<GeoPoint> bent = {{0, 0, 0}, {1, 0.5f, 0}, {2, 0.5f, 0}, {3, 0, 0}};
  Intrp_pts ip{3, 0, &bent[0].x};
  red_sas_edge(SET_E_GEOTYPE, e->a_ptr, BSPL_EDGE, reinterpret_cast<intptr_t>(&ip));
  for (int k = 1; k < 3; ++k)
    red_sas_edge(CPY_E_GEOTYPE, chain[k]->a_ptr, reinterpret_cast<intptr_t>(e->a_ptr), 0);
  ASSERT_EQ(red_sas_edge(GET_E_GEOTYPE, chain[2]->a_ptr, 0, 0), BSPL_EDGE);
  red_bspltoline(e);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(red_sas_edge(GET_E_GEOTYPE, chain[k]->a_ptr, 0, 0), LINE_EDGE) << k;
    const GeoPoint q{1.5f, 0.5f, 0};
    float par = 0;
    ASSERT_EQ(red_edge_clst_par(chain[k], &q, &par), 1);
    GeoPoint on{};
    red_edge_pt_at_par(chain[k], &par, &on);
    EXPECT_TRUE(near(on, {1.5f, 0, 0}, 1e-4f)) << k;
  }
  EXPECT_MODEL_SOUND();
}

}  // namespace
