// A cube whose faces are turned into flat B-spline faces on the real
// attribute schema: points are placed in regions as in the plane-faced
// cube, and the spline faces evaluate, project and bound like the planes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Err/err.h"
#include "Red/red_ops.h"
#include "Red/red_region_incl.h"
#include "Red/red_splface.h"
#include "Red/red_upkeep.h"
#include "Sas/sas.h"
#include "support/geo_models.h"

namespace {

class SplCubeTest : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::geo_init();
  }
  void TearDown() override {
    kt::geo_clear();
    err_reset();
  }
};

// The vertices of a face's first loop in loop order.
std::vector<Vertex*> loop_vertices(Face* f) {
  Loop* l = nullptr;
  red_g_lf(f, FIRST, &l);
  std::vector<Vertex*> out;
  Vertex* first = nullptr;
  red_g_vl(l, FIRST, &first);
  for (Vertex* v = first; v != nullptr;) {
    out.push_back(v);
    red_g_vl(l, NEXT, &v);
    if (v == first) break;
  }
  return out;
}

// Replaces a four-sided plane face by the flat B-spline face of a 3 x 3
// net over its corners; the vertex-uses get the parameters of their net
// places.
void make_spline(Face* f) {
  std::vector<Vertex*> vs = loop_vertices(f);
  ASSERT_EQ(vs.size(), 4u);
  GeoPoint c[4];
  for (int k = 0; k < 4; ++k) red_vertex_xyz(vs[k], &c[k]);
  // Corners N(0, 0), N(0, 2), N(2, 2), N(2, 0) in loop order.
  std::vector<GeoPoint> net(9);
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 2; ++i) {
      float s = i / 2.0f, t = j / 2.0f;
      float w[4] = {(1 - s) * (1 - t), (1 - s) * t, s * t, s * (1 - t)};
      GeoPoint p{0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        p.x += w[k] * c[k].x;
        p.y += w[k] * c[k].y;
        p.z += w[k] * c[k].z;
      }
      net[j * 3 + i] = p;
    }
  Intrp_pts pts{2, 2, &net[0].x};
  Tplgy_pts vts{4, &c[0].x};
  Map_pnt mp[4] = {};
  ASSERT_EQ(red_vtxparvalbspl(&vts, &pts, mp), 1);
  sas_face(SET_F_GEOTYPE, sas_w(f->a_ptr), BSPL_FACE, sas_w(&pts), sas_w(&vts));
  float box[4] = {mp[0].u, mp[0].u, mp[0].v, mp[0].v};
  for (const Map_pnt& m : mp) {
    box[0] = std::min(box[0], m.u);
    box[1] = std::max(box[1], m.u);
    box[2] = std::min(box[2], m.v);
    box[3] = std::max(box[3], m.v);
  }
  sas_face(SET_FACE_BOX, sas_w(f->a_ptr), sas_w(box));
  for (Faceuse* fu : {f->ffu_ptr, f->ffu_ptr->fufu_mate_ptr}) {
    Edgeuse* first = fu->fulu_ptr->dwn.lueu_ptr;
    Edgeuse* eu = first;
    do {
      Vertexuse* vu = eu->euvu_ptr;
      for (int k = 0; k < 4; ++k)
        if (vu->vuv_ptr == vs[k]) {
          float uv[2] = {mp[k].u, mp[k].v};
          sas_vertexuse(SET_UV, sas_w(vu->a_ptr), sas_w(uv));
        }
      eu = eu->fwd.lueu_cw;
    } while (eu != first);
  }
}

TEST_F(SplCubeTest, PointsInRegionMatchThePlaneFacedCube) {
  kt::GeoSolid cube = kt::geo_cube({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(cube.ok);
  // Points whose test lines pass through no edge or corner of the cube.
  const GeoPoint points[] = {{1.07f, 0.93f, 1.11f},  {0.31f, 1.73f, 0.52f}, {1.91f, 0.13f, 1.23f},
                             {3.13f, 1.21f, 0.87f},  {-0.47f, -0.61f, 1.09f}, {1.13f, 0.71f, 2.61f},
                             {1.31f, 3.17f, -1.13f}, {0.53f, 0.49f, 1.57f}};
  std::vector<int> plane;
  for (GeoPoint p : points) plane.push_back(red_i_rinclsn(&p, cube.inside));
  // Beyond the +x and +z faces some test lines leave through a face next
  // to the one they entered: each face counts its own crossing.
  const std::vector<int> truth = {1, 1, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(plane, truth);

  for (Face* f : cube.f) make_spline(f);
  for (Face* f : cube.f) {
    ASSERT_EQ(sas_face(GET_F_GEOTYPE, sas_w(f->a_ptr)), BSPL_FACE);
    EXPECT_EQ(red_face_geomdesc(f)->geo_func, &bsplineface_func);
  }
  std::vector<int> spline;
  for (GeoPoint p : points) spline.push_back(red_i_rinclsn(&p, cube.inside));
  EXPECT_EQ(spline, plane);

  // The first face (x = 0): its box, its corner's evaluation and a point
  // projected onto it.
  Face* f = cube.f[0];
  Fgeomdesc_attr* d = red_face_geomdesc(f);
  float box[6];
  d->geo_func->bndbox_func(f->a_ptr, box);
  const float want[6] = {0, 0, 0, 2, 0, 2};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(box[k], want[k], 1e-4f) << k;
  std::vector<Vertex*> vs = loop_vertices(f);
  Map_pnt mp{};
  red_GetUVCoords_VonF(vs[2], f, &mp);
  GeoPoint at{mp.x, mp.y, mp.z}, n;
  ASSERT_EQ(d->geo_func->eval_func(d, &mp, 1, &n), 1);
  EXPECT_NEAR(mp.x, at.x, 1e-4f);
  EXPECT_NEAR(mp.y, at.y, 1e-4f);
  EXPECT_NEAR(mp.z, at.z, 1e-4f);
  EXPECT_NEAR(std::fabs(n.x), 1.0f, 1e-4f);
  Map_pnt near{};
  near.c_tol = 0.1f;
  near.x = 0.05f;
  near.y = 1.0f;
  near.z = 1.0f;
  EXPECT_EQ(d->geo_func->proxmty_func(d, &near), 1);
  EXPECT_NEAR(near.x, 0.0f, 1e-4f);
  float ratio[2];
  d->geo_func->maptol_func(d, ratio);
  EXPECT_GT(ratio[0], 0.0f);
  EXPECT_GT(ratio[1], 0.0f);
}

}  // namespace
