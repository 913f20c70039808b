// Deleting wire edges through the levels, and merging two GEO faces.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_delwire.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"
#include "support/red_o4b_fixtures.h"

namespace {

using kt::red_lv;

class DeleteWire : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
  }
};

std::vector<int> level_counts(std::vector<Edge*> (*list)(int)) {
  std::vector<int> n;
  for (int k = 0; k < 5; ++k) n.push_back(static_cast<int>(list(k).size()));
  return n;
}
std::vector<int> edge_counts() { return level_counts(kt::red_level_edges); }
std::vector<int> vertex_counts() {
  std::vector<int> n;
  for (int k = 0; k < 5; ++k) n.push_back(static_cast<int>(kt::red_level_vertices(k).size()));
  return n;
}

// A wire polyline split at its middle vertex (on GEO, or only on SDM and
// below under a single GEO edge) goes whole on every level; its two end
// vertices stay.
TEST_F(DeleteWire, SplitWireGoesWholeOnEveryLevel) {
  const std::vector<GeoPoint> pts = {{0, 0, 0}, {1, 0.25f, 0}, {2, 0.5f, 0}};
  kt::MbPiecePlan three{pts, {}, 0, {{0, 1, 2}}};
  kt::MbPiecePlan one{{pts[0], pts[2]}, {}, 0, {{0, 1}}};
  struct Case {
    const char* name;
    kt::MbPiecePlan geo;
    int split_level;  // level index of the split mark
  };
  const Case cases[] = {{"split at GEO", three, 0}, {"split at SDM", one, 1}};
  const int set_split[] = {SET_SPLIT_GV, SET_SPLIT_DV};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kt::MbModel M = kt::mb_build({{{c.geo}, {three}, {three}, {three}, {three}}});
    ASSERT_TRUE(M.ok);
    const kt::MbPiece& s = M.lv[c.split_level].pieces[0];
    red_lv(VERTEX, GEO_MODEL + c.split_level, set_split[c.split_level], s.v[1]->a_ptr,
           sas_w(s.e(0, 1)), sas_w(s.e(1, 2)));
    EXPECT_MODEL_SOUND();
    Edge* e = M.lv[0].pieces[0].e(0, 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(red_d_nm_ge(e), 1);
    EXPECT_TRUE(red_reports().empty());
    EXPECT_EQ(edge_counts(), std::vector<int>(5, 0));
    EXPECT_EQ(vertex_counts(), std::vector<int>(5, 2));
    for (int k = 0; k < 5; ++k) {
      const std::vector<Vertex*>& v = M.lv[k].pieces[0].v;
      for (Vertex* end : {v.front(), v.back()}) {
        EXPECT_EQ(red_chk_deldesc(reinterpret_cast<Gendesc*>(end)), 0) << k;
      }
    }
    EXPECT_MODEL_SOUND();
    kt::geo_clear();
    kt::geo_init();
  }
}

// An edge bounding a face is no wire edge, on any level: 0, nothing
// changes.
TEST_F(DeleteWire, EdgeOfAFaceIsRefused) {
  const std::vector<std::function<int(kt::MbModel&)>> ops = {
      [](kt::MbModel& M) { return red_d_nm_ge(M.lv[0].pieces[0].e(0, 1)); },
      [](kt::MbModel& M) { return red_d_nm_hde(M.lv[1].pieces[0].e(1, 2)); },
      [](kt::MbModel& M) { return red_d_nm_hme(M.lv[4].pieces[0].e(2, 3)); },
  };
  for (size_t i = 0; i < ops.size(); ++i) {
    SCOPED_TRACE(i);
    kt::MbModel M = kt::mb_five_twins({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    ASSERT_TRUE(M.ok);
    const std::vector<int> before = kt::mb_counts();
    EXPECT_EQ(ops[i](M), 0);
    EXPECT_EQ(kt::mb_counts(), before);
    EXPECT_TRUE(red_reports().empty());
    EXPECT_MODEL_SOUND();
    kt::geo_clear();
    kt::geo_init();
  }
}

}  // namespace
