// The checks and look-ups on GEO solids of plane faces with the real
// attribute schema and the hooks it installs: closed models, normals,
// faces and regions at a position, crack copies, and the orientation
// repair of a face without lower levels.
#include <gtest/gtest.h>

#include <cmath>

#include "Err/err.h"
#include "Red/red_chk.h"
#include "Red/red_ops.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "Utl/utl_echo.h"
#include "red_geo_testing.h"
#include "support/geo_models.h"
#include "support/red_check.h"

namespace {

class ChkGeo : public GeoTest {};

TEST_F(ChkGeo, CubeIsClosedAndManifold) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(red_chk_closemodel(), 1);
  EXPECT_EQ(red_chk_closeregion(), 1);
  EXPECT_EQ(red_chk_nonmanifold(GEO_MODEL), 1);
  EXPECT_EQ(red_chk_homogfaces(GEO_MODEL), 1);
  int n = 0;
  Region* only = nullptr;
  red_chk_num_regions(&n, &only);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(only, c.inside);
  // Two blocks: two solid regions, the later one returned.
  kt::GeoSolid d = kt::geo_cube({5, 0, 0}, {6, 1, 1}, c.outside);
  ASSERT_TRUE(d.ok);
  red_chk_num_regions(&n, &only);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(only, d.inside);
  EXPECT_EQ(red_chk_closemodel(), 1);
}

TEST_F(ChkGeo, NormalsAtCornersAndEdges) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(c.ok);
  const double s3 = 1 / std::sqrt(3.0), s2 = 1 / std::sqrt(2.0);
  // The planes' normals point into the cube, so the corner (0, 0, 0) gets
  // (1, 1, 1) / sqrt 3 and the opposite corner its negative.
  GeoPoint n;
  ASSERT_EQ(red_chk_vnormal(c.v[0], &n), 1);
  float sign = n.x > 0 ? 1.0f : -1.0f;
  for (float x : {n.x, n.y, n.z}) EXPECT_NEAR(x, sign * s3, 1e-6);
  ASSERT_EQ(red_chk_vnormal(c.v[7], &n), 1);
  for (float x : {n.x, n.y, n.z}) EXPECT_NEAR(x, -sign * s3, 1e-6);
  // The edge from corner 0 to corner 1 runs along x between y = 0 and z = 0.
  for (double ratio : {0.0, 0.3, 1.0}) {
    ASSERT_EQ(red_chk_enormal(c.e(0, 1), ratio, &n), 1);
    EXPECT_NEAR(n.x, 0.0, 1e-6);
    EXPECT_NEAR(n.y, sign * s2, 1e-6);
    EXPECT_NEAR(n.z, sign * s2, 1e-6);
  }
}

TEST_F(ChkGeo, FaceAndRegionAtAPosition) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(c.ok);
  // A point of the face z = 0 (face 4) at its parameters.
  Face* f = c.f[4];
  float box[4];
  red_face_box(f, box);
  Map_pnt p{};
  p.face = f;
  p.u = 0.5f * (box[0] + box[1]);
  p.v = 0.5f * (box[2] + box[3]);
  p.mu_tol = p.mv_tol = 0.1f;
  Face* found = nullptr;
  ASSERT_EQ(red_chk_face(&p, &found), 1);
  EXPECT_EQ(found, f);
  // Just past the boundary: found near its edge, the position evaluated on
  // the plane.
  p.u = box[1] + 0.05f;
  p.x = p.y = p.z = 99;
  found = nullptr;
  ASSERT_EQ(red_chk_face(&p, &found), 1);
  EXPECT_EQ(found, f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5);
  EXPECT_NE(p.x, 99.0f);
  // Regions.
  float in[3] = {1, 1, 1}, out[3] = {3, 1, 1};
  Region* r = nullptr;
  EXPECT_EQ(red_chk_region(in, &r), 1);
  EXPECT_EQ(r, c.inside);
  EXPECT_EQ(red_chk_region(out, &r), 0);
  EXPECT_EQ(r, c.outside);
}

// Two blocks side by side at x = 1; the first block's vertex at (1, 0, 0)
// is the other-side copy of the second's: a point there gets the second's.
TEST_F(ChkGeo, CrackVertexResolvesThroughTheSchema) {
  kt::GeoSolid a = kt::geo_cube({0, 0, 0}, {1, 1, 1});
  ASSERT_TRUE(a.ok);
  kt::GeoSolid b = kt::geo_cube({1, 0, 0}, {2, 1, 1}, a.outside);
  ASSERT_TRUE(b.ok);
  Vertex* other = a.v[1];  // (1, 0, 0)
  Vertex* main_copy = b.v[0];
  sas_SetDCvt(other, vSurf);
  sas_SetDSvt(other, sOther);
  sas_SetDCvt(main_copy, vSurf);
  sas_SetDSvt(main_copy, sMain);
  sas_SetMateVt(other, main_copy);
  sas_SetMateVt(main_copy, other);
  ASSERT_EQ(red_vertex_crack_side(other), RED_SOTHER);
  GeoPoint p{1.0f, 0.0f, 0.001f};
  Vertex* v = nullptr;
  int found = 0;
  red_chk_verts(0.01, 1, &p, &v, &found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(v, main_copy);
  // On the mesh level the vertex has no lower copies: unchanged.
  v = other;
  GeoPoint q{1, 0, 1};
  EXPECT_EQ(red_chk_vmshcrkside(&q, &v), 1);
}

std::vector<std::string> lines;

TEST_F(ChkGeo, FaceOrientWithoutLowerLevels) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(c.ok);
  Faceuse* fu = c.out_shell->dwn.sfu_ptr;
  Orient was = fu->orientation;
  fu->orientation = SAME;
  lines.clear();
  uikglobal.gbl_message = [](int, const char* text) { lines.emplace_back(text); };
  red_chk_faceorient(c.outside, c.inside, c.f[0]);
  uikglobal.gbl_message = UikNoMessage;
  EXPECT_EQ(lines.size(), 3u);
  EXPECT_EQ(fu->orientation, OUTSIDE);
  EXPECT_EQ(fu->fufu_mate_ptr->orientation, INSIDE);
  (void)was;
  EXPECT_EQ(red_chk_reg_is_crkfrt(c.inside), 0);
}

}  // namespace
