// The current-face context and the point operations on the current face:
// the face tolerance from the SDV edges, parameters near zero snapped by
// the surface point function, vertices found at parameter pairs, boundary
// points of a projection plane, lines hitting a face, and the clearing of
// the volume meshes next to a face.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Geo/geo.h"
#include "Msh/msh.h"
#include "Msh/msh_face.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "msh_face_testing.h"
#include "support/msh_models.h"
#include "support/red_fixtures.h"

namespace {

class MshContext : public MshFaceTest {};

const std::vector<GeoPoint> kSquare4 = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};

TEST_F(MshContext, ToleranceIsAHundredthOfTheShortestSdvEdge) {
  kt::MshFace f = kt::msh_plane_face(kSquare4, {2, 4, 2, 2});
  ASSERT_TRUE(f.ok);
  float tol = -1;
  EXPECT_EQ(printed([&] { msh_get_tolerance(f.srg, &tol); }), "");
  EXPECT_FLOAT_EQ(tol, 0.01f);  // side 1 in four segments of 1.0
  msh_set_face_context(f.srg);
  EXPECT_EQ(surfc, f.srg);
  EXPECT_EQ(surfc_level, 2);
  EXPECT_FLOAT_EQ(c_tol, 0.01f);
  EXPECT_FLOAT_EQ(mu_tol, 0.01f);  // a plane maps tolerances one to one
  EXPECT_FLOAT_EQ(mv_tol, 0.01f);
  float t = 0.5f;
  msh_set_tolerance(&t);
  EXPECT_EQ(c_tol, 0.5f);
}

TEST_F(MshContext, ShortestEdgeTwoGivesTwoHundredths) {
  kt::MshFace f = kt::msh_plane_face(kSquare4, {2, 2, 2, 2});
  ASSERT_TRUE(f.ok);
  float tol = -1;
  msh_get_tolerance(f.srg, &tol);
  EXPECT_FLOAT_EQ(tol, 0.02f);
}

// An SDV vertex moved onto its neighbour makes an edge of length 0: it is
// reported and left out.
TEST_F(MshContext, ZeroLengthEdgeIsReportedAndSkipped) {
  kt::MshFace f = kt::msh_plane_face(kSquare4, {2, 2, 2, 2});
  ASSERT_TRUE(f.ok);
  Vertex* mid = nullptr;
  for (Vertex* v : kt::red_level_vertices(3)) {
    GeoPoint p = kt::red_xyz(v);
    if (std::fabs(p.x - 2) < 1e-5f && std::fabs(p.y) < 1e-5f) mid = v;
  }
  ASSERT_NE(mid, nullptr);
  Edge* zero = nullptr;
  for (Edge* e : kt::red_level_edges(3)) {
    Vertex *a = nullptr, *b = nullptr;
    red_g_ve(e, &a, &b);
    GeoPoint p = kt::red_xyz(a), q = kt::red_xyz(b);
    if ((a == mid || b == mid) && std::fabs(p.x + q.x - 2) < 1e-5f) zero = e;  // mid-(0,0)
  }
  ASSERT_NE(zero, nullptr);
  float origin[3] = {0, 0, 0};
  sas_vertex(SET_XYZ, sas_w(mid->a_ptr), sas_w(origin));
  float tol = -1;
  const std::string out = printed([&] { msh_get_tolerance(f.srg, &tol); });
  EXPECT_EQ(out, "edge " + std::to_string(zero->cnt) + " length=0\n");
  // The other edge at the moved vertex is now 4 long; the rest 2.
  EXPECT_FLOAT_EQ(tol, 0.02f);
}

// A face no SDV face lies on gets the global tolerance, not a huge value.
TEST_F(MshContext, FaceWithoutEdgesGetsTheGlobalTolerance) {
  kt::MshFace f = kt::msh_plane_face(kSquare4, {1, 1, 1, 1});
  ASSERT_TRUE(f.ok);
  float global = 0;
  GeoGetTolerance(&global);
  float tol = -1;
  msh_get_tolerance(f.geo, &tol);
  EXPECT_EQ(tol, global);
  EXPECT_LT(tol, 1.0f);
}

TEST_F(MshContext, SurfacePointSnapsParametersNearZero) {
  kt::MshFace f = kt::msh_plane_face(kSquare4, {1, 1, 1, 1});
  ASSERT_TRUE(f.ok);
  msh_set_face_context(f.srg);
  mshPt p{5e-7f, 0.3f, nullptr, 0};
  mshPt3d x{};
  EXPECT_EQ(mshSurfPt(&p, &x), 1);
  EXPECT_EQ(p.u, 0.0f);
  EXPECT_EQ(p.v, 0.3f);
  float u = 0, v = 0.3f, ex = 0, ey = 0, ez = 0;
  msh_map_to_3D(&u, &v, &ex, &ey, &ez);
  EXPECT_EQ(x.x, ex);
  EXPECT_EQ(x.y, ey);
  EXPECT_EQ(x.z, ez);
  // And back: the point maps to the same parameters.
  float bu = 9, bv = 9;
  EXPECT_EQ(msh_map_to_UV(&ex, &ey, &ez, &bu, &bv), 1);
  EXPECT_NEAR(bu, 0.0f, 1e-5);
  EXPECT_NEAR(bv, 0.3f, 1e-5);
  mshPt q{-2e-6f, 1e-7f, nullptr, 0};
  mshSurfPt(&q, &x);
  EXPECT_EQ(q.u, -2e-6f);
  EXPECT_EQ(q.v, 0.0f);
}

TEST_F(MshContext, FindVertexAtParameters) {
  kt::MshFace f = kt::msh_plane_face(kSquare4, {2, 2, 2, 2});
  ASSERT_TRUE(f.ok);
  msh_set_face_context(f.srg);
  red_setmodel(SRG_MODEL);
  Vertex* c1 = f.corner[1];
  Map_pnt at = kt::red_plane_point_at(f.srg, {4, 0, 0});
  float uv[2] = {at.u, at.v};
  Vertex* found = nullptr;
  EXPECT_EQ(mshFindVert(uv, &found), 1);
  EXPECT_EQ(found, c1);
  Map_pnt centre = kt::red_plane_point_at(f.srg, {2, 2, 0});
  float uv2[2] = {centre.u, centre.v};
  EXPECT_EQ(mshFindVert(uv2, &found), 0);
}

TEST_F(MshContext, BoundaryPointTakesTheFirstWithinTolerance) {
  float t = 0.1f;
  msh_set_tolerance(&t);
  const GeoPoint pts[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  const GeoSurfPar par[3] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}};
  const mshPt plane[3] = {{5, 5, nullptr, 1}, {1.05f, 1, nullptr, 1}, {1, 0.95f, nullptr, 1}};
  float pair[2] = {1, 1};
  float xyz[3] = {};
  EXPECT_EQ(msh_chkbdrypts(3, pts, par, plane, pair, xyz), 1);
  EXPECT_EQ(pair[0], 0.3f);
  EXPECT_EQ(pair[1], 0.4f);
  EXPECT_EQ(xyz[0], 4.0f);
  float far[2] = {3, 3};
  EXPECT_EQ(msh_chkbdrypts(3, pts, par, plane, far, xyz), 0);
  EXPECT_EQ(far[0], 3.0f);
}

TEST_F(MshContext, LineHitsTheFaceInsideOrNearItsBoundary) {
  kt::MshFace f = kt::msh_plane_face(kSquare4, {1, 1, 1, 1});
  ASSERT_TRUE(f.ok);
  msh_set_face_context(f.srg);
  struct Case {
    GeoPoint from, to;
    int hit;
  } cases[] = {{{1, 1, 5}, {1, 1, -5}, 1}, {{4, 2, 5}, {4, 2, -5}, 1}, {{6, 2, 5}, {6, 2, -5}, 0}};
  for (const Case& c : cases) {
    GeoLine line{};
    GeoGenLine(&c.from, &c.to, &line);
    float xyz[3] = {-1, -1, -1}, uv[2] = {};
    EXPECT_EQ(msh_hitface(&line, f.srg, xyz, uv), c.hit) << c.from.x;
    if (c.hit) {
      EXPECT_NEAR(xyz[0], c.from.x, 1e-4);
      EXPECT_NEAR(xyz[1], c.from.y, 1e-4);
      EXPECT_NEAR(xyz[2], 0, 1e-4);
      Map_pnt back = kt::red_plane_point_at(f.srg, {c.from.x, c.from.y, 0});
      EXPECT_NEAR(uv[0], back.u, 1e-4);
      EXPECT_NEAR(uv[1], back.v, 1e-4);
    }
  }
}

// An outer face of a box has the outside region on one side: only the
// region inside has its volume mesh deleted.
TEST_F(MshContext, ClearingTheVolumeOfAnOuterFaceDeletesTheInnerRegionsMesh) {
  kt::MshBox b = kt::msh_box({0, 0, 0}, {1, 1, 1}, {1, 1, 1});
  ASSERT_TRUE(b.ok);
  msh3d_delete_calls_clear();
  EXPECT_EQ(msh_clear_volume(b.srg[3]), 1);
  ASSERT_EQ(msh3d_delete_calls().size(), 1u);
  EXPECT_EQ(msh3d_delete_calls()[0], b.sdm);
  msh3d_delete_calls_clear();
}

}  // namespace
