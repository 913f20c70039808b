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
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "support/crack_models.h"
#include "support/echo_state.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"

namespace {

// Builds a fresh block model for each test and runs point look-ups, region checks and edge and
// face creation against it. SetUp makes GEO_MODEL current and keeps the block's region in solid_,
// which the region checks compare with and the creation calls take as the region to work in. The
// look-ups answer through a return code plus out-pointers. The creation test changes the model
// step by step, so its later stages need the edges and vertices made earlier.
class GblPick : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::geo_init();
    red_set_qlevel(0);
    block_ = kt::crk_block();
    // A fatal failure here ends SetUp and keeps the test body from running, so no test sees a null
    // solid_.
    ASSERT_TRUE(block_.ok);
    red_setmodel(GEO_MODEL);
    Model* m = nullptr;
    red_getcurrmodel(&m);
    // The region list is a ring closed through mr_ptr, so the walk starts after that node and
    // stops on reaching it again.
    for (Region* r = m->mr_ptr->mr_next; r != m->mr_ptr; r = r->mr_next) solid_ = r;
  }
  void TearDown() override {
    kt::geo_clear();
    err_reset();
  }
  kt::CrkBlock block_;
  Region* solid_ = nullptr;  // the block's region (not the free region)
};

GeoPoint P(float x, float y, float z) { return GeoPoint{x, y, z}; }

TEST_F(GblPick, ClosestFaceProjectsOntoTheBlockSide) {
  float tol = 1e-3f;
  // The point is 0.0004 above the z = 1 side, inside the 0.001 tolerance, so only z should change.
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
  // 0.2 above the side is far beyond the tolerance. m still holds the earlier hit, so the null
  // check below shows that a miss clears the face.
  GeoPoint far = P(0.3f, 0.6f, 1.2f);
  EXPECT_EQ(gbl_clstpt_face(GEO, &tol, &far, &m, 0), 0);
  EXPECT_EQ(m.face, nullptr);
  // p was found at GEO, so the 0 here comes from the level value alone.
  EXPECT_EQ(gbl_clstpt_face(7, &tol, &p, &m, 0), 0);
}

TEST_F(GblPick, AllGeometryFacesAtAnEdgeAndTheCapacity) {
  float tol = 1e-3f;
  GeoPoint on_edge = P(1.0f, 0.5f, 1.0f);  // x = 1 meets z = 1 here
  Face* list[4] = {};
  int n = 4;
  ASSERT_EQ(gbl_clstpt_allgeofaces(&tol, &on_edge, list, &n), 1);
  EXPECT_EQ(n, 2);
  EXPECT_NE(list[0], list[1]);
  // n carries the room in and the number found out, so it is set again before each call. Two faces
  // do not fit in one slot, and the call fails.
  n = 1;
  EXPECT_EQ(gbl_clstpt_allgeofaces(&tol, &on_edge, list, &n), 0);
  GeoPoint inside = P(0.5f, 0.5f, 0.5f);
  n = 4;
  // Finding nothing is still success: the return is 1 and n drops to 0.
  EXPECT_EQ(gbl_clstpt_allgeofaces(&tol, &inside, list, &n), 1);
  EXPECT_EQ(n, 0);
}

TEST_F(GblPick, PointClassificationVertexFirstThenEdgeFaceRegion) {
  // An offset of 0.0002 is within the 0.001 tolerance, while the other distances are at least 0.2.
  // The third point is therefore near the z = 0 side but clear of its edges.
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
    m.x = c.p.x, m.y = c.p.y, m.z = c.p.z;
    Vertex* v = nullptr;
    Edge* e = nullptr;
    Face* f = nullptr;
    Region* r = nullptr;
    EXPECT_EQ(gbl_chk_point(GEO, &tol, &m, &v, &e, &f, &r), c.kind) << c.p.x << "," << c.p.y;
    // The mapped point is moved in place: the 0.0002 offset in x becomes the vertex's exact 0.
    if (c.kind == GBL_ON_VERTEX) {
      EXPECT_EQ(m.x, 0.0f);
    }
    if (c.kind == GBL_ON_EDGE) {
      EXPECT_NEAR(m.z, 0.0f, 1e-6f);
    }
    if (c.kind == GBL_ON_REGION) {
      EXPECT_EQ(r, solid_);
    }
  }
}

TEST_F(GblPick, RegionTests) {
  GeoPoint in = P(0.3f, 0.3f, 0.3f), out = P(1.3f, 0.3f, 0.3f);
  Region* r = nullptr;
  EXPECT_EQ(gbl_chk_region(GEO, &in, &r), 1);
  EXPECT_EQ(r, solid_);
  EXPECT_EQ(gbl_chk_region(GEO, &out, &r), 0);
  EXPECT_NE(gbl_chk_cur_region(GEO, &in, solid_), 0);
  EXPECT_EQ(gbl_chk_cur_region(GEO, &out, solid_), 0);
}


// Captures the message hook's texts during a test.
std::vector<std::string>* shown = nullptr;
// The hook passes no context of its own, so the text reaches the test through shown; with shown
// null it is dropped.
void keep(int, const char* text) {
  if (shown) shown->push_back(text);
}

Map_pnt at(float x, float y, float z) {
  Map_pnt m{};
  m.x = x, m.y = y, m.z = z;
  m.c_tol = 1e-4f;
  return m;
}

TEST_F(GblPick, NewEdgesThroughTheRegionAndTheirRefusals) {
  std::vector<std::string> texts;
  shown = &texts;
  UikMessageHook old = uikglobal.gbl_message;
  uikglobal.gbl_message = keep;
  float tol = 1e-3f;
  // These ends are 0.0005 apart, less than the 0.001 tolerance, so the edge is refused and the
  // edge count must stay as it was.
  Map_pnt close[2] = {at(0.3f, 0.3f, 0.3f), at(0.3f, 0.3f, 0.3005f)};
  CreateEdgeDsc d{{solid_, GEO}, 2, close};
  Edge* e = nullptr;
  const int edges_before = kt::red_counts(0).edges;
  EXPECT_EQ(GblCreateNewEdge(&d, &tol, &e), 0);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "End points too close together - no edge added");
  EXPECT_EQ(kt::red_counts(0).edges, edges_before);
  // Two free points inside: a wire edge with two new vertices; a third
  // point on its end attaches to the existing vertex.
  Map_pnt pts[2] = {at(0.3f, 0.3f, 0.3f), at(0.6f, 0.4f, 0.5f)};
  d = CreateEdgeDsc{{solid_, GEO}, 2, pts};
  ASSERT_EQ(GblCreateNewEdge(&d, &tol, &e), 1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(kt::red_counts(0).edges, edges_before + 1);
  const int verts = kt::red_counts(0).vertices;
  Map_pnt more[2] = {at(0.6f, 0.4f, 0.5f), at(0.4f, 0.7f, 0.5f)};
  d = CreateEdgeDsc{{solid_, GEO}, 2, more};
  Edge* e2 = nullptr;
  ASSERT_EQ(GblCreateNewEdge(&d, &tol, &e2), 1);
  EXPECT_EQ(kt::red_counts(0).vertices, verts + 1);
  // A loop that does not start at v_begin.
  Map_pnt last[2] = {at(0.4f, 0.7f, 0.5f), at(0.3f, 0.3f, 0.3f)};
  // Both ends fall on existing vertices, closing the triangle e, e2, e3.
  d = CreateEdgeDsc{{solid_, GEO}, 2, last};
  Edge* e3 = nullptr;
  ASSERT_EQ(GblCreateNewEdge(&d, &tol, &e3), 1);
  EdgeData ed[3] = {{e, GEO}, {e3, GEO}, {e2, GEO}};
  Vertex* far = nullptr;
  GeoPoint fp = P(0.4f, 0.7f, 0.5f);
  float vt_tol = 1e-4f;
  ASSERT_EQ(gbl_chk_vertex(GEO, &vt_tol, &fp, &far), 1);
  CreateFaceDsc fd{solid_, 3, ed, far, 0, nullptr, 0};
  // The first edge does not touch (0.4, 0.7, 0.5).
  Face* f = nullptr;
  texts.clear();
  EXPECT_EQ(GblCreateNewFace(&fd, &f, 0), 0);
  // The specific reason comes first and the general failure last.
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Vertex list not consistent");
  EXPECT_EQ(texts.back(), "Failed creating new face");
  fd.face_type = 3;
  EXPECT_EQ(GblCreateNewFace(&fd, &f, 0), 0);
  // In order, a plane triangle.
  EdgeData ordered[3] = {{e, GEO}, {e2, GEO}, {e3, GEO}};
  Vertex* start = nullptr;
  GeoPoint sp = P(0.3f, 0.3f, 0.3f);
  ASSERT_EQ(gbl_chk_vertex(GEO, &vt_tol, &sp, &start), 1);
  CreateFaceDsc ok{solid_, 3, ordered, start, 0, nullptr, 0};
  // Counted after the refused attempts, so the one added face belongs to this call.
  const int faces = kt::red_counts(0).faces;
  EXPECT_EQ(GblCreateNewFace(&ok, &f, 0), 1);
  EXPECT_EQ(kt::red_counts(0).faces, faces + 1);
  uikglobal.gbl_message = old;
  shown = nullptr;
}

}  // namespace
