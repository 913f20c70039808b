// Gluing through the five levels on models built with the editing
// operators: refusals that leave every level as it was, and the crack
// edge entry's choice of faces.
#include <gtest/gtest.h>

#include <vector>

#include "Red/red_glue.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "red_geo_testing.h"
#include "red_ops_reports.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"
#include "support/red_if_fixtures.h"

namespace {

class GlueLevels : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    red_catch_reports();
  }
};

// Live descriptors of every kind and the entities of every level.
struct Snapshot {
  std::vector<int> used;
  std::vector<kt::RedCounts> levels;
  bool operator==(const Snapshot& o) const { return used == o.used && levels == o.levels; }
};
Snapshot snapshot() { return {kt::red_used_kinds(), kt::red_all_counts()}; }

TEST_F(GlueLevels, RefusalsLeaveEveryLevelAsItWas) {
  kt::RedCube cube = kt::red_unit_cube();
  ASSERT_TRUE(cube.ok);
  std::vector<Vertex*> v = kt::red_level_vertices(0);
  ASSERT_EQ(v.size(), 8u);
  std::vector<Edge*> e = kt::red_level_edges(0);
  ASSERT_EQ(e.size(), 12u);
  Snapshot before = snapshot();
  struct Case {
    const char* what;
    int (*op)(const kt::RedCube&, const std::vector<Vertex*>&, const std::vector<Edge*>&);
  } cases[] = {
      {"faces of no thin region",
       [](const kt::RedCube& c, const std::vector<Vertex*>&, const std::vector<Edge*>&) {
         return red_glue_gf(c.f[0], c.f[1]);
       }},
      {"one vertex twice",
       [](const kt::RedCube&, const std::vector<Vertex*>& vs, const std::vector<Edge*>&) {
         return red_glue_gv(vs[0], vs[0]);
       }},
      {"edges with other end vertices",
       [](const kt::RedCube& c, const std::vector<Vertex*>&, const std::vector<Edge*>& es) {
         return red_glue_ge(es[0], es[1], c.f[0], c.f[1]);
       }},
      {"a crack edge with no main-side face",
       [](const kt::RedCube&, const std::vector<Vertex*>&, const std::vector<Edge*>& es) {
         return red_glue_crkedge(1, es[0], es[1]);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.op(cube, v, e), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_MODEL_SOUND();
  }
  EXPECT_TRUE(red_reports().empty());
}

TEST_F(GlueLevels, BranchRingVertexIsNotGlued) {
  kt::RedCube cube = kt::red_unit_cube();
  ASSERT_TRUE(cube.ok);
  std::vector<Vertex*> v = kt::red_level_vertices(0);
  ASSERT_EQ(v.size(), 8u);
  Vertex* ring[3] = {v[0], v[1], v[2]};
  ASSERT_EQ(sas_VtSetBranchMates(3, ring), 1);
  ASSERT_TRUE(sas_VtHasBranchMate(v[0]));
  Snapshot before = snapshot();
  EXPECT_EQ(red_glue_gv(v[0], v[1]), 0);
  EXPECT_EQ(red_glue_gv(v[3], v[2]), 0);
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(sas_VtHasBranchMate(v[0]));
  EXPECT_MODEL_SOUND();
}

}  // namespace
