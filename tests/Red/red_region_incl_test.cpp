// Lines against the faces of a shell, points against regions, points near
// a face's boundary, the drawn normal of a face and the region boxes of a
// level, on GEO solids of plane faces with the real attribute schema.
#include <cmath>

#include "Red/red_box.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Red/red_region_incl.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "red_geo_testing.h"
#include "support/red_check.h"

namespace {

using RegionIncl = GeoTest;

// Counts the face ray tests while alive.
struct CountRayTests {
  static inline int calls = 0;
  static inline int (*plain)(Attr_ptr, GeoLine*, float*) = nullptr;
  static int counting(Attr_ptr f, GeoLine* line, float* t) {
    ++calls;
    return plain(f, line, t);
  }
  CountRayTests() {
    calls = 0;
    plain = planeface_func.intsctline_func;
    planeface_func.intsctline_func = counting;
  }
  ~CountRayTests() { planeface_func.intsctline_func = plain; }
};

TEST_F(RegionIncl, LinesThroughACubeShell) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(c.ok);
  // Each line counts the faces it meets behind its start (towards -e).
  struct {
    const char* what;
    GeoLine line;
    int n;
  } cases[] = {
      {"from inside", {{1, 1, 1}, {1, 0.3f, 0.2f}}, 1},
      {"through two opposite sides", {{3, 1.2f, 0.8f}, {1, 0, 0}}, 2},
      {"the cube lies ahead only", {{3, 1.2f, 0.8f}, {-1, 0, 0}}, 0},
      {"missing", {{5, 5, 5}, {0, 0, 1}}, 0},
      {"from inside through the edge of two sides", {{1, 1, 1}, {-1, -1, 0}}, 1},
      {"from inside through a corner of three sides", {{1, 1, 1}, {-1, -1, -1}}, 1},
      {"into one side and out of the next", {{3, 1.5f, 1}, {1, 1, 0.1f}}, 2},
      {"in at one edge and out at the opposite one", {{3, 3, 1}, {1, 1, 0}}, 2},
      {"in and out of two sides close to their edge", {{2.01f, 0.02f, 1}, {1, 1, 0.5f}}, 2},
      {"touching an edge from outside", {{3, 1, 1}, {1, 1, 0}}, 0},
      {"touching an edge from outside, slanted", {{3, 1, 1.5f}, {1, 1, 0.5f}}, 0},
  };
  for (auto& k : cases) {
    EXPECT_EQ(red_i_sinclsn(&k.line, c.in_shell), k.n) << k.what;
    EXPECT_EQ(red_i_sinclsn(&k.line, c.out_shell), k.n) << k.what;
  }
}

TEST_F(RegionIncl, RayTestGivesItsLineParameter) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(c.ok);
  Face* high_x = c.f[1];
  GeoLine line{{5, 1, 1}, {2, 0, 0}};
  float t = 0;
  EXPECT_EQ(planeface_func.intsctline_func(high_x->a_ptr, &line, &t), 1);
  EXPECT_FLOAT_EQ(t, -1.5f);
  EXPECT_EQ(planeface_func.intsctline_func(high_x->a_ptr, &line, nullptr), 1);
  line.e = {-2, 0, 0};  // ahead of the start: no hit, t kept
  t = 7;
  EXPECT_EQ(planeface_func.intsctline_func(high_x->a_ptr, &line, &t), 0);
  EXPECT_EQ(t, 7.0f);
}

TEST_F(RegionIncl, PointInRegionIsDecidedByTheVotesOfLines) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(c.ok);
  struct {
    GeoPoint p;
    int in, ray_tests;
  } cases[] = {
      {{1, 1, 1}, 1, 2 * 6},          // the second odd line decides
      {{3, 2.5f, 2.8f}, 0, 4 * 6},    // the fourth even line decides
      {{-50, 7, 3}, 0, 27 * 6},       // no line meets the cube: no vote
      {{0.3f, 1.9f, 0.1f}, 1, 2 * 6},  // near a corner, inside
  };
  for (auto& k : cases) {
    CountRayTests count;
    EXPECT_EQ(red_i_rinclsn(&k.p, c.inside), k.in) << k.p.x;
    EXPECT_EQ(CountRayTests::calls, k.ray_tests) << k.p.x;
  }
}

TEST_F(RegionIncl, OutsidePointsOfATetrahedron) {
  // Any two faces of a tetrahedron share an edge: every line through it
  // meets two adjacent faces, at two points.
  kt::GeoSolid t = kt::geo_polyhedron({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}},
                                      {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}});
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(kt::red_check_invariants(), "");
  struct {
    GeoPoint p;
    int in;
  } cases[] = {
      {{0.5f, 0.5f, 0.5f}, 1}, {{1, 1, 1.5f}, 1},  {{3, 3, 3}, 0},
      {{2, 2, 2}, 0},          {{5, 0.5f, 1}, 0},  {{1, 1, -1}, 0},
  };
  for (auto& k : cases)
    EXPECT_EQ(red_i_rinclsn(&k.p, t.inside), k.in) << k.p.x << " " << k.p.y << " " << k.p.z;
}

TEST_F(RegionIncl, FaceMetTwiceCountsOnce) {
  // Both uses of a lone face lie in its shell.
  kt::GeoSolid sheet = kt::geo_lamina({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  ASSERT_TRUE(sheet.ok);
  struct {
    GeoLine line;
    int n;
  } cases[] = {
      {{{1, 1, 3}, {0, 0, 1}}, 1},      // through the middle
      {{{2, 1, 3}, {0, 0, 1}}, 1},      // through its edge
      {{{1, 1, 3}, {0, 0, -1}}, 0},     // the face lies ahead
      {{{3, 1, 3}, {0.5f, 0, 1}}, 1},   // slanted, through (1.5, 1, 0)
  };
  for (auto& k : cases) EXPECT_EQ(red_i_sinclsn(&k.line, sheet.out_shell), k.n) << k.line.d.x;
}

TEST_F(RegionIncl, CrackFaceAndItsMateCountForNeither) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(c.ok);
  auto mate = [](Face* f, DSentity side, Face* m) {
    sas_SetDSface(f, side);
    sas_face(SET_MATE, sas_w(f->a_ptr), sas_w(m));
  };
  GeoLine through{{3, 1.2f, 0.8f}, {1, 0, 0}};  // meets x = 0 and x = 2
  mate(c.f[0], sMain, c.f[1]);
  mate(c.f[1], sOther, c.f[0]);
  EXPECT_EQ(red_i_sinclsn(&through, c.in_shell), 0);
  // A crack face whose mate the line does not meet still counts.
  mate(c.f[0], sMain, c.f[2]);
  mate(c.f[1], sOther, c.f[2]);
  EXPECT_EQ(red_i_sinclsn(&through, c.in_shell), 2);
}

TEST_F(RegionIncl, PointsNearAFaceBoundary) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(c.ok);
  Face* top = c.f[5];  // z = 2
  Fgeomdesc_attr* d = red_face_geomdesc(top);
  const GeoNormPlane& plane = *static_cast<const GeoPoly*>(d->data);
  // A vertex loop inside the face is no boundary to come near.
  Vertex* lone;
  Loop* vl;
  ASSERT_EQ(red_m_vl(top, &lone, &vl), 1);
  GeoPoint lone_at{1.5f, 1.5f, 2};
  sas_vertex(SET_XYZ, sas_w(lone->a_ptr), sas_w(&lone_at));
  struct {
    GeoPoint p;
    int near;
    int a, b;         // the corners of the edge found
    GeoPoint moved;   // where the point is moved to
  } cases[] = {
      {{1, 0.05f, 2}, 1, 4, 5, {1, 0, 2}},     // beside the edge y = 0
      {{2.05f, 1.2f, 2}, 1, 5, 7, {2, 1.2f, 2}},
      {{1, 1, 2}, 0, 0, 0, {}},                // the middle
      {{1.5f, 1.52f, 2}, 0, 0, 0, {}},         // by the vertex loop
      {{1, -0.5f, 2}, 0, 0, 0, {}},            // beyond the tolerance
  };
  for (auto& k : cases) {
    Map_pnt mp{};
    GeoPoint rel;
    GeoDiffVec(&k.p, &plane.a, &rel);
    mp.u = GeoDotProd(&rel, &plane.u);
    mp.v = GeoDotProd(&rel, &plane.v);
    mp.mu_tol = mp.mv_tol = 0.1f;
    Edgeuse* eu = reinterpret_cast<Edgeuse*>(&mp);  // not written on a miss
    EXPECT_EQ(red_i_proxfbdry(&mp, top, &eu), k.near) << k.p.x << " " << k.p.y;
    if (!k.near) {
      EXPECT_EQ(eu, reinterpret_cast<Edgeuse*>(&mp));
      continue;
    }
    EXPECT_EQ(eu->eue_ptr, c.e(k.a, k.b));
    EXPECT_EQ(eu->up.eulu_ptr->lufu_ptr->fuf_ptr, top);
    GeoPoint n;
    d->geo_func->eval_func(d, &mp, 1, &n);
    EXPECT_NEAR(mp.x, k.moved.x, 1e-5f);
    EXPECT_NEAR(mp.y, k.moved.y, 1e-5f);
    EXPECT_NEAR(mp.z, k.moved.z, 1e-5f);
  }
}

TEST_F(RegionIncl, DrawnNormalOfACubeFace) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(c.ok);
  GeoPoint pts[2];
  ASSERT_EQ(red_i_face_normal(c.f[5], pts), 1);  // z = 2, listed counterclockwise from above
  EXPECT_NEAR(pts[0].x, 1.0f, 1e-5f);
  EXPECT_NEAR(pts[0].y, 1.0f, 1e-5f);
  EXPECT_NEAR(pts[0].z, 2.0f, 1e-5f);
  EXPECT_NEAR(pts[1].x, 1.0f, 1e-5f);
  EXPECT_NEAR(pts[1].y, 1.0f, 1e-5f);
  EXPECT_NEAR(pts[1].z, 2.0f - std::sqrt(2.0f), 1e-5f);  // inwards, half the face diagonal
}

TEST_F(RegionIncl, RegionBoxesOfALevel) {
  kt::GeoSolid a = kt::geo_cube({0, 0, 0}, {1, 1, 1});
  ASSERT_TRUE(a.ok);
  kt::GeoSolid b = kt::geo_cube({3, -1, 0}, {4, 2, 5}, a.outside);
  ASSERT_TRUE(b.ok);
  // An MSH model made current: the GEO boxes are refreshed all the same.
  Model* msh;
  Region* mr;
  ASSERT_EQ(red_m_mr(&msh, &mr), 1);
  sas_model(MAKE_MSH_MODEL, sas_w(msh->a_ptr));
  red_setmodel(MSH_MODEL);
  float stale[6] = {9, 9, 9, 9, 9, 9};
  for (Region* r : {a.outside, a.inside, b.inside, mr}) sas_region(SET_REGION_BOX, sas_w(r->a_ptr), sas_w(stale));

  struct {
    int level;
    bool geo_refreshed;
  } cases[] = {{GEO, true}, {7, false}, {MSH, false}};
  for (auto& k : cases) {
    for (Region* r : {a.inside, b.inside}) sas_region(SET_REGION_BOX, sas_w(r->a_ptr), sas_w(stale));
    red_set_regbndbox(k.level);
    Model* cur = nullptr;
    red_getcurrmodel(&cur);
    EXPECT_EQ(cur, msh) << k.level;
    float box[6];
    red_region_box(b.inside, box);
    if (k.geo_refreshed) {
      const float want[6] = {3, 4, -1, 2, 0, 5};
      for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], want[i]) << i;
      red_region_box(a.inside, box);
      EXPECT_EQ(box[1], 1.0f);
    } else {
      EXPECT_EQ(box[0], 9.0f) << k.level;
    }
    red_region_box(a.outside, box);  // the free region is never refreshed
    EXPECT_EQ(box[0], 9.0f) << k.level;
    red_region_box(mr, box);  // nor is the MSH model's
    EXPECT_EQ(box[0], 9.0f) << k.level;
  }
}

}  // namespace
