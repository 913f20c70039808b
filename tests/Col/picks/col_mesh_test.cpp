// The mesh entity collectors on a meshed unit box (one quadrilateral a
// face): they pick at the mesh level whatever level is current.
#include <gtest/gtest.h>

#include <vector>

#include "Col/col_mesh.h"
#include "Col/picks/col_pick_fixture.h"
#include "Col/col_picks.h"
#include "support/msh_models.h"

namespace {

GeoPoint At(Vertex* v) {
  GeoPoint p{0, 0, 0};
  red_vertex_xyz(v, &p);
  return p;
}

class ColMesh : public kt::ColPickTest {
 protected:
  void SetUp() override {
    ColPickTest::SetUp();
    box = kt::msh_box({0, 0, 0}, {1, 1, 1}, {1, 1, 1});
    ASSERT_TRUE(box.ok);
    ASSERT_TRUE(kt::msh_box_quads(box));
    SetLevel(GEO);  // the collectors must not care
  }
  static void ExpectAt(const VtxPnt& v, GeoPoint p) {
    ASSERT_NE(v.vertex, nullptr);
    EXPECT_EQ(v.v_type, MSH);
    GeoPoint q = At(v.vertex);
    EXPECT_NEAR(q.x, p.x, 1e-5f);
    EXPECT_NEAR(q.y, p.y, 1e-5f);
    EXPECT_NEAR(q.z, p.z, 1e-5f);
  }
  kt::MshBox box;
};

TEST_F(ColMesh, OneVertexAtTheMeshLevel) {
  Start(Hit1MshVertex);
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_EQ(Shown("Hit a vertex on the screen.  Try again or Quit"), 1);
  EXPECT_EQ(got_.times, 0);
  Pick(kt::Down(1, 1));
  ASSERT_EQ(got_.times, 1);
  ExpectAt(*Value<VtxPnt>(), {1, 1, 1});
}

TEST_F(ColMesh, TwoVerticesMayBeTheSameOne) {
  Start(Hit2MshVertex);
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_EQ(Shown("Hit a vertex on the screen.  Try again or quit"), 1);
  Pick(kt::Down(0, 1));
  Pick(kt::Down(0.5f, 0.5f));
  EXPECT_EQ(Shown("Hit the last point on a vertex on the screen.  Try again or quit"), 1);
  Pick(kt::Down(0, 1));
  ASSERT_EQ(got_.times, 1);
  VtxPnt* two = Value<VtxPnt>();
  ExpectAt(two[0], {0, 1, 1});
  ExpectAt(two[1], {0, 1, 1});
  EXPECT_EQ(two[0].vertex, two[1].vertex);
}

TEST_F(ColMesh, AFaceThenAVertexOnIt) {
  Start(HitMshFaceVertex);
  Pick(kt::Down(4, 4));
  EXPECT_EQ(Shown("A face was not found at this location. Try again or Quit"), 1);
  EXPECT_EQ(Shown("Specify a face of mesh model."), 1);
  Pick(kt::Down(0.5f, 0.5f));  // the top face
  EXPECT_EQ(Shown("Hit a vertex on the highlighted face."), 1);
  // A vertex of the bottom face, seen from below: not on the chosen face.
  Pick(kt::Up(1, 0));
  EXPECT_EQ(Shown("Rubout and try again or Quit"), 1);
  EXPECT_EQ(got_.times, 0);
  // The face stays chosen: a vertex of the top face is taken.
  Pick(kt::Down(1, 0));
  ASSERT_EQ(got_.times, 1);
  auto* fv = Value<gblMshFaceVertex>();
  ExpectAt(fv->mshvertex, {1, 0, 1});
  Vertex* on = nullptr;
  EXPECT_EQ(VtOrMateOnFace(fv->mshvertex.vertex, fv->mshface, &on), 1);
  EXPECT_EQ(on, fv->mshvertex.vertex);
}

TEST_F(ColMesh, AVertexNotOnTheFaceHasNoStandIn) {
  Start(HitMshFaceVertex);
  Pick(kt::Down(0.5f, 0.5f));
  Pick(kt::Down(1, 1));
  ASSERT_EQ(got_.times, 1);
  Face* top = Value<gblMshFaceVertex>()->mshface;
  TdgPickVector from_below = kt::Up(1, 1);
  VtxPnt bottom_corner{};
  Pick_pnt ray{from_below.p0, from_below.p1, from_below.t0, from_below.t1};
  ASSERT_EQ(gbl_hit_vertex(MSH, &ray, &bottom_corner), 1);
  Vertex* result = nullptr;
  EXPECT_EQ(VtOrMateOnFace(bottom_corner.vertex, top, &result), 0);
  EXPECT_EQ(result, nullptr);
}

}  // namespace
