// Automatic corners of mapped faces: the half-loop sums, a rectangle with
// a vertex in the middle of a side from every loop start, the loop walked
// the other way, odd totals, and the driver's report when none are found.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Msh/msh_face.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "msh_face_testing.h"
#include "support/mesh_check.h"
#include "support/msh_models.h"
#include "support/red_fixtures.h"
#include "support/red_meshbuild.h"

namespace {

class MshCorners : public MshFaceTest {
 protected:
  void fresh() {
    TearDown();
    SetUp();
  }
};

TEST(MshHalfLoop, SumsToHalfTheTotal) {
  const int counts[5] = {2, 2, 2, 4, 2};
  struct Case {
    int start, ok, out;
  } cases[] = {{0, 1, 3}, {1, 0, -1}, {2, 1, 4}, {3, 1, 0}, {4, 1, 2}};
  for (const Case& c : cases) {
    int out = -1;
    EXPECT_EQ(msh_sdvhalfloop(5, 12, counts, c.start, &out), c.ok) << c.start;
    if (c.ok) EXPECT_EQ(out, c.out) << c.start;
  }
}

// A, E, B, C, D: the rectangle [0, 4] x [0, 2] with E halfway along AB.
const GeoPoint A{0, 0, 0}, E{2, 0, 0}, B{4, 0, 0}, C{4, 2, 0}, D{0, 2, 0};

TEST_F(MshCorners, RectangleWithAMidSideVertexFromEveryStart) {
  const std::vector<GeoPoint> ring = {A, E, B, C, D};
  const std::vector<int> segs = {2, 2, 2, 4, 2};
  for (int start = 0; start < 5; ++start) {
    SCOPED_TRACE(testing::Message() << "start " << start);
    if (start > 0) fresh();
    std::vector<GeoPoint> pts;
    std::vector<int> sg;
    for (int k = 0; k < 5; ++k) {
      pts.push_back(ring[static_cast<size_t>((start + k) % 5)]);
      sg.push_back(segs[static_cast<size_t>((start + k) % 5)]);
    }
    kt::MshFace f = kt::msh_plane_face(pts, sg);
    ASSERT_TRUE(f.ok);
    red_setmodel(SRG_MODEL);
    Vertex* corners[4] = {};
    int convex = -1;
    ASSERT_EQ(msh_autcorn_bimap(f.srg, corners, &convex), 1);
    EXPECT_EQ(convex, 1);
    std::vector<Vertex*> want = {kt::msh_srg_vertex_at(A), kt::msh_srg_vertex_at(B), kt::msh_srg_vertex_at(C),
                                 kt::msh_srg_vertex_at(D)};
    std::vector<Vertex*> got(corners, corners + 4);
    // The corners in loop order: a rotation of A, B, C, D or of D, C, B, A,
    // whichever way the loop runs.
    std::vector<Vertex*> loop = kt::red_loop_vertices(f.srg);
    std::vector<Vertex*> in_loop_order;
    for (Vertex* v : loop)
      if (std::find(want.begin(), want.end(), v) != want.end()) in_loop_order.push_back(v);
    ASSERT_EQ(in_loop_order.size(), 4u);
    auto it = std::find(in_loop_order.begin(), in_loop_order.end(), got[0]);
    ASSERT_NE(it, in_loop_order.end());
    std::rotate(in_loop_order.begin(), it, in_loop_order.end());
    EXPECT_EQ(got, in_loop_order);
    // The driver meshes the face with those corners.
    Map_pnt rec = kt::msh_face_record(f.srg);
    int given = 0, type = 4, opt = 0;
    Vertex* found[4] = {};
    ASSERT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, found), 1) << only_report();
    EXPECT_EQ(given, 1);
    EXPECT_EQ(kt::face_mesh(f.sdv).quads, 8);
    EXPECT_EQ(kt::mesh_check_face(f.sdv), "");
  }
}


// The loop walked the other way in (u, v): the face lies on the left of
// its loop, the corners of the rectangle measure 3 pi / 2, none can be a
// corner and the face counts as not convex.
TEST_F(MshCorners, LoopWalkedTheOtherWayHasNoCorners) {
  kt::MshFace f = kt::msh_plane_face({A, E, B, C, D}, {2, 2, 2, 4, 2});
  ASSERT_TRUE(f.ok);
  // Mirror the parameters of every vertex-use of the face: u -> -u turns
  // the loop's sense in (u, v). Uses may share a block: each block once.
  std::set<void*> done;
  for (Vertex* v : kt::red_loop_vertices(f.srg))
    for (Vertexuse* vu : kt::red_uses_of(v)) {
      if (!done.insert(vu->a_ptr).second) continue;
      std::pair<float, float> uv = kt::red_uv_of(vu);
      float m[2] = {-uv.first, uv.second};
      sas_vertexuse(SET_UV, sas_w(vu->a_ptr), sas_w(m));
    }
  red_setmodel(SRG_MODEL);
  Vertex* corners[4] = {};
  int convex = -1;
  EXPECT_EQ(msh_autcorn_bimap(f.srg, corners, &convex), 0);
  EXPECT_EQ(convex, 0);
  Map_pnt rec = kt::msh_face_record(f.srg);
  int given = 0, type = 4, opt = 0;
  const std::vector<int> before = kt::mb_counts();
  EXPECT_EQ(msh_srg_bimap(&rec, &given, &type, &opt, corners), 0);
  EXPECT_EQ(given, 0);
  EXPECT_EQ(only_report(),
            "MSH_ADDSURF-I-CANT_FIND_CORNERS   msh_srg_bimap: Could'nt automatically determine\n"
            "   corner pts. of face to be meshed. ");
  EXPECT_EQ(kt::mb_counts(), before);
}

TEST_F(MshCorners, LShapeWithAnOddTotalHasNoCorners) {
  const std::vector<GeoPoint> l = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
  kt::MshFace f = kt::msh_plane_face(l, {2, 1, 1, 1, 1, 1});
  ASSERT_TRUE(f.ok);
  red_setmodel(SRG_MODEL);
  Vertex* corners[4] = {};
  int convex = -1;
  EXPECT_EQ(msh_autcorn_bimap(f.srg, corners, &convex), 0);
  EXPECT_TRUE(reports().empty());
}

// Four loop vertices are the corners when opposite counts match, else
// there are none; a face of two loops has none either ("CORNER_NOT_FOUND").
TEST_F(MshCorners, FourVerticesAndTwoLoops) {
  kt::MshFace f = kt::msh_plane_face({{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {0, 1, 0}}, {3, 1, 3, 1});
  ASSERT_TRUE(f.ok);
  kt::MshFace g = kt::msh_plane_face({{5, 0, 0}, {8, 0, 0}, {8, 1, 0}, {5, 1, 0}}, {3, 1, 2, 1});
  ASSERT_TRUE(g.ok);
  red_setmodel(SRG_MODEL);
  Vertex* corners[4] = {};
  int convex = -1;
  EXPECT_EQ(msh_autcorn_bimap(f.srg, corners, &convex), 1);
  EXPECT_EQ(kt::red_loop_vertices(f.srg)[0], corners[0]);
  EXPECT_EQ(msh_autcorn_bimap(g.srg, corners, &convex), 0);
  EXPECT_TRUE(reports().empty());
}

}  // namespace
