// Deleting isolated vertices through the levels, joining the two edges at
// a GEO vertex into one B-spline edge, and turning a B-spline edge into a
// line.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Red/red_delvert.h"
#include "Red/red_joinedge.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"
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

}  // namespace
