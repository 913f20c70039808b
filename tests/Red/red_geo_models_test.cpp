// The GEO solids of tests/support/geo_models on the real attribute schema:
// sound topology, the blocks a boundary-surface read gives them, boxes,
// a saved and read-back model, and point location.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Red/red_box.h"
#include "Red/red_geom.h"
#include "Red/red_planface.h"
#include "Red/red_ops.h"
#include "Red/red_region_incl.h"
#include "Sas/sas.h"
#include "red_geo_testing.h"
#include "support/red_check.h"

namespace {

using GeoModels = GeoTest;

// The attribute pointer is untyped, so each overload casts it to the block struct of its own
// entity kind. There is no null check: the entity must already have its block attached.
int level_of(Region* r) { return static_cast<R_attrib*>(r->a_ptr)->sub_type; }
int level_of(Face* f) { return static_cast<F_attrib*>(f->a_ptr)->sub_type; }
int level_of(Edge* e) { return static_cast<E_attrib*>(e->a_ptr)->sub_type; }

TEST_F(GeoModels, CubeIsSoundWithItsGeoBlocks) {
  kt::GeoSolid c = kt::geo_cube({1, 2, 3}, {3, 5, 7});
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(kt::red_check_invariants(), "");
  ASSERT_NE(c.inside, nullptr);
  ASSERT_NE(c.in_shell, nullptr);
  EXPECT_EQ(c.in_shell->sr_ptr, c.inside);
  EXPECT_EQ(c.out_shell->sr_ptr, c.outside);
  EXPECT_EQ(c.f.size(), 6u);
  EXPECT_EQ(c.edges.size(), 12u);
  EXPECT_EQ(red_model_level(c.m), GEO_MODEL);
  EXPECT_EQ(level_of(c.inside), GEO_REGION);
  EXPECT_EQ(level_of(c.outside), GEO_REGION);
  for (Face* f : c.f) {
    EXPECT_EQ(level_of(f), GEO_FACE);
    Fgeomdesc_attr* d = red_face_geomdesc(f);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->geo_type, PLAN_FACE);
    // Compares addresses: each face must point at the one plane function table itself, which later
    // evaluation calls go through.
    EXPECT_EQ(d->geo_func, &planeface_func);
  }
  for (auto& [key, e] : c.edges) {
    EXPECT_EQ(level_of(e), GEO_EDGE);
    EXPECT_EQ(sas_edge(GET_E_GEOTYPE, sas_w(e->a_ptr)), LINE_EDGE);
  }
  // Corner 7 is the one with high x, y and z, so it must equal the second point given to the
  // builder.
  GeoPoint p;
  red_vertex_xyz(c.v[7], &p);
  EXPECT_EQ(p.x, 3.0f);
  EXPECT_EQ(p.y, 5.0f);
  EXPECT_EQ(p.z, 7.0f);

  // Box order is low then high for x, y and z in turn. The outer region gives the same box because
  // the same six faces bound it.
  const float want[6] = {1, 3, 2, 5, 3, 7};
  for (Region* r : {c.inside, c.outside}) {
    float box[6];
    red_region_box(r, box);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(box[i], want[i]) << i;
  }
}

TEST_F(GeoModels, FaceParametersLieOnTheFacePlane) {
  // A slanted hexahedron: every face planar, none axis-parallel.
  std::array<GeoPoint, 8> k = kt::geo_box_corners({0, 0, 0}, {2, 1, 1});
  // The right side is built from the old coordinates before the assignment, so y uses the
  // unsheared x: (2, 1, 1) becomes (2.5, 1.5, 1). The map is linear, which keeps every face
  // planar.
  for (GeoPoint& q : k) q = {q.x + 0.5f * q.z, q.y + 0.25f * q.x, q.z};
  kt::GeoSolid c = kt::geo_hexahedron(k);
  ASSERT_TRUE(c.ok);
  for (Face* f : c.f) {
    Fgeomdesc_attr* d = red_face_geomdesc(f);
    float box[4];
    red_face_box(f, box);
    // Both sides of the face are walked, since each has its own vertex uses and therefore its own
    // parameter pointers to check.
    for (Faceuse* fu : {f->ffu_ptr, f->ffu_ptr->fufu_mate_ptr}) {
      Edgeuse* first = fu->fulu_ptr->dwn.lueu_ptr;
      Edgeuse* eu = first;
      do {
        float u, v;
        red_vu_uv(eu->euvu_ptr, &u, &v);
        // The evaluator takes u and v from this record and writes the point back into its x, y and
        // z.
        Map_pnt mp{};
        mp.u = u;
        mp.v = v;
        GeoPoint n, x;
        d->geo_func->eval_func(d, &mp, 1, &n);
        red_vertex_xyz(eu->euvu_ptr->vuv_ptr, &x);
        EXPECT_NEAR(mp.x, x.x, 1e-5f);
        EXPECT_NEAR(mp.y, x.y, 1e-5f);
        EXPECT_NEAR(mp.z, x.z, 1e-5f);
        EXPECT_GE(u, box[0]);
        EXPECT_LE(u, box[1]);
        EXPECT_GE(v, box[2]);
        EXPECT_LE(v, box[3]);
        eu = eu->fwd.lueu_cw;
      } while (eu != first);
    }
  }
  // Listed counterclockwise from outside: the normals point inwards.
  GeoPoint n;
  // The sheared side satisfies x - 0.5z = 2, so its unit normal has an x part of about 0.894 in
  // size; pointing inwards makes it -0.894, below the -0.8 limit.
  red_planfacenorm(c.f[1]->a_ptr, &n);  // the face on the high x side
  EXPECT_LT(n.x, -0.8f);
}

TEST_F(GeoModels, PointsInsideAndOutsideTheCube) {
  kt::GeoSolid c = kt::geo_cube({-1, -1, -1}, {1, 1, 1});
  ASSERT_TRUE(c.ok);
  struct {
    GeoPoint p;
    int in;
  } cases[] = {
      {{0, 0, 0}, 1}, {{0.9f, -0.8f, 0.7f}, 1}, {{3, 0, 0}, 0}, {{0, 0, -1.5f}, 0},
      {{-3, -2, -4}, 0}, {{5, 4, 3}, 0}, {{5, 5, 5}, 0}, {{-0.95f, 0.95f, 0.2f}, 1},
  };
  for (auto& k : cases) {
    EXPECT_EQ(red_i_rinclsn(&k.p, c.inside), k.in) << k.p.x << " " << k.p.y << " " << k.p.z;
  }
}

TEST_F(GeoModels, TwoSolidsInOneModel) {
  kt::GeoSolid a = kt::geo_cube({0, 0, 0}, {1, 1, 1});
  ASSERT_TRUE(a.ok);
  // Passing the first cube's outer region builds the second cube in that region, so both share one
  // model. The gap from x = 1 to x = 3 keeps them apart.
  kt::GeoSolid b = kt::geo_cube({3, 0, 0}, {4, 2, 1}, a.outside);
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(kt::red_check_invariants(), "");
  EXPECT_EQ(b.m, a.m);
  EXPECT_NE(b.inside, a.inside);
  GeoPoint in_b{3.5f, 1.5f, 0.5f};
  EXPECT_EQ(red_i_rinclsn(&in_b, b.inside), 1);
  EXPECT_EQ(red_i_rinclsn(&in_b, a.inside), 0);
  float box[6];
  red_region_box(b.inside, box);
  EXPECT_EQ(box[0], 3.0f);
  EXPECT_EQ(box[3], 2.0f);
}

TEST_F(GeoModels, SavedCubeReadsBackThroughTheCheckedSection) {
  kt::GeoSolid c = kt::geo_cube({0, 0, 0}, {2, 2, 2});
  ASSERT_TRUE(c.ok);
  // The second pass saves the model that the first pass read back, so the text round trip starts
  // from the result of the binary one. The pointers in c are stale after the first clear.
  for (int ascii : {0, 1}) {
    char* buf = nullptr;
    size_t len = 0;
    FILE* fp = open_memstream(&buf, &len);
    att_mark();
    ASSERT_EQ(red_mem_write(fp, ascii), 1);
    ASSERT_EQ(att_write(fp, ascii), 1);
    // Closing the stream is what makes buf and len final; the buffer then belongs to the caller,
    // hence the copy and the free.
    std::fclose(fp);
    std::string text(buf, len);
    std::free(buf);

    kt::geo_clear();
    FILE* in = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), in);
    // A stream must be repositioned between writing and reading. The topology is then read before
    // the attributes, the order in which they were written.
    std::rewind(in);
    ASSERT_EQ(red_mem_read(in, ascii), 1);
    ASSERT_EQ(sas_read_section(in, ascii), 1) << ascii;
    std::fclose(in);
    EXPECT_EQ(kt::red_check_invariants(), "");
    red_setmodel(GEO_MODEL);
    // Both regions hold a shell of the six faces: the points answer alike.
    auto* first = static_cast<Region*>(red_g_b(FIRST, REGION));
    // NEXT continues the iteration that FIRST began, so these two calls must stay in this order.
    auto* second = static_cast<Region*>(red_g_b(NEXT, REGION));
    ASSERT_NE(first, second);
    GeoPoint centre{1, 1, 1}, far{1, 1, 5};
    for (Region* r : {first, second}) {
      EXPECT_EQ(red_i_rinclsn(&centre, r), 1) << ascii;
      EXPECT_EQ(red_i_rinclsn(&far, r), 0) << ascii;
      float box[6];
      red_region_box(r, box);
      EXPECT_EQ(box[1], 2.0f);
    }
  }
}

TEST_F(GeoModels, BentFaceIsRefused) {
  std::array<GeoPoint, 8> k = kt::geo_box_corners({0, 0, 0}, {1, 1, 1});
  k[7].z = 3;  // the high x, y, z corner lifted: three faces bent
  testing::internal::CaptureStdout();
  // Passes only if the statement yields exactly one nonfatal failure containing this text. A
  // builder that wrongly reported ok would add a second failure and fail the test too.
  EXPECT_NONFATAL_FAILURE(
      { kt::GeoSolid c = kt::geo_hexahedron(k); EXPECT_FALSE(c.ok); }, "is not planar");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("NON_PLANAR_POLYGON"), std::string::npos) << out;
}

}  // namespace
