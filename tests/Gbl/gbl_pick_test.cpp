// Points mapped onto the block's faces, edges and vertices; region tests;
// edges and faces made from points and edge loops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Err/err.h"
#include "Gbl/gbl_newgeom.h"
#include "Red/red.h"
#include "Red/red_upkeep.h"
#include "Utl/utl_echo.h"
#include "support/crack_models.h"
#include "support/echo_state.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"

namespace {

// The block is rebuilt for each test, so no test sees faces or errors left by another. A failed
// block build is a fatal failure in SetUp: the test body is then skipped, but TearDown still runs
// and clears the geometry.
class GblPick : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::geo_init();
    red_set_qlevel(0);
    block_ = kt::crk_block();
    ASSERT_TRUE(block_.ok);
    red_setmodel(GEO_MODEL);
  }
  void TearDown() override {
    kt::geo_clear();
    err_reset();
  }
  kt::CrkBlock block_;
};

GeoPoint P(float x, float y, float z) { return GeoPoint{x, y, z}; }

TEST_F(GblPick, ClosestFaceProjectsOntoTheBlockSide) {
  float tol = 1e-3f;
  // 0.0004 above the side z = 1, inside the tolerance of 0.001, so the point is moved down onto
  // the side with x kept.
  GeoPoint p = P(0.3f, 0.6f, 1.0004f);
  Map_pnt m{};
  ASSERT_EQ(gbl_clstpt_face(GEO, &tol, &p, &m, 0), 1);
  ASSERT_NE(m.face, nullptr);
  EXPECT_NEAR(m.z, 1.0f, 1e-5f);
  EXPECT_NEAR(m.x, 0.3f, 1e-5f);
  EXPECT_EQ(m.f_type, GEO);
  // The same face answers the single-face lookup; a far point none.
  Map_pnt again{};
  EXPECT_EQ(gbl_i_clstpt_face(GEO, &tol, m.face, &p, &again, 0), 1);
  EXPECT_EQ(again.face, m.face);
  GeoPoint far = P(0.3f, 0.6f, 1.2f);
  // m still holds the face of the first hit, so the null check below shows that a miss clears it.
  EXPECT_EQ(gbl_clstpt_face(GEO, &tol, &far, &m, 0), 0);
  EXPECT_EQ(m.face, nullptr);
  EXPECT_EQ(gbl_clstpt_face(7, &tol, &p, &m, 0), 0);
}

TEST_F(GblPick, AllGeometryFacesAtAnEdgeAndTheCapacity) {
  float tol = 1e-3f;
  GeoPoint on_edge = P(1.0f, 0.5f, 1.0f);  // x = 1 meets z = 1 here
  Face* list[4] = {};
  // n goes in as the capacity of the list and comes back as the number of faces found, so it is
  // set again before each call.
  int n = 4;
  ASSERT_EQ(gbl_clstpt_allgeofaces(&tol, &on_edge, list, &n), 1);
  EXPECT_EQ(n, 2);
  EXPECT_NE(list[0], list[1]);
  n = 1;
  EXPECT_EQ(gbl_clstpt_allgeofaces(&tol, &on_edge, list, &n), 0);
  GeoPoint inside = P(0.5f, 0.5f, 0.5f);
  n = 4;
  // No face near is still a success here, with a count of 0; a list too short for the hits is what
  // returns 0.
  EXPECT_EQ(gbl_clstpt_allgeofaces(&tol, &inside, list, &n), 1);
  EXPECT_EQ(n, 0);
}

TEST_F(GblPick, PointClassificationVertexFirstThenEdgeFaceRegion) {
  struct Case {
    GeoPoint p;
    int kind;
  } cases[] = {
      {P(0.0002f, 0.0f, 0.0f), GBL_ON_VERTEX},  // within tol of a vertex and of edges
      {P(0.0f, 0.3f, 0.0002f), GBL_ON_EDGE},
      {P(0.2f, 0.3f, 0.0002f), GBL_ON_FACE},
      {P(0.2f, 0.3f, 0.4f), GBL_ON_REGION},
  };
  for (const Case& c : cases) {
    float tol = 1e-3f;
    Map_pnt m{};
    // The position goes in through m and comes back moved onto what was hit: x = 0.0002 near the
    // vertex returns as exactly 0, z = 0.0002 near the edge as about 0.
    m.x = c.p.x, m.y = c.p.y, m.z = c.p.z;
    Vertex* v = nullptr;
    Edge* e = nullptr;
    Face* f = nullptr;
    Region* r = nullptr;
    EXPECT_EQ(gbl_chk_point(GEO, &tol, &m, &v, &e, &f, &r), c.kind) << c.p.x << "," << c.p.y;
    if (c.kind == GBL_ON_VERTEX) {
      EXPECT_EQ(m.x, 0.0f);
    }
    if (c.kind == GBL_ON_EDGE) {
      EXPECT_NEAR(m.z, 0.0f, 1e-6f);
    }
    if (c.kind == GBL_ON_REGION) {
      EXPECT_EQ(r, block_.region);
    }
  }
}

TEST_F(GblPick, RegionTests) {
  GeoPoint in = P(0.3f, 0.3f, 0.3f), out = P(1.3f, 0.3f, 0.3f);
  Region* r = nullptr;
  EXPECT_EQ(gbl_chk_region(GEO, &in, &r), 1);
  EXPECT_EQ(r, block_.region);
  EXPECT_EQ(gbl_chk_region(GEO, &out, &r), 0);
  // The result counts as a yes for any nonzero value, so it is not compared with 1.
  EXPECT_NE(gbl_chk_cur_region(GEO, &in, block_.region), 0);
  EXPECT_EQ(gbl_chk_cur_region(GEO, &out, block_.region), 0);
}

}  // namespace
