// Picking along a ray (faces, one face, crack faces, edges, vertices) and
// within a box, on small plane models and on cracked blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Err/err.h"
#include "Gbl/gbl_map.h"
#include "Red/red.h"
#include "Red/red_ring.h"
#include "Sas/sas.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_mem.h"
#include "support/crack_blocks.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"

namespace {

std::vector<std::string> reports;
void keep_report(const char* rpt) { reports.push_back(rpt); }

int reports_with(const std::string& text) {
  int n = 0;
  for (const std::string& r : reports)
    if (r.find(text) != std::string::npos) ++n;
  return n;
}

GeoPoint P(float x, float y, float z) { return GeoPoint{x, y, z}; }

// A ray from front to back with one pick tolerance along it.
Pick_pnt ray(GeoPoint front, GeoPoint back, float tol) { return Pick_pnt{front, back, tol, tol}; }

// A vertical ray (looking down z) through (x, y) from z = top to z = top - 1.
Pick_pnt down(float x, float y, float top, float tol = 0.01f) {
  return ray(P(x, y, top), P(x, y, top - 1.0f), tol);
}

class GblMapHit : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    err_user_action_routine(keep_report);
    reports.clear();
  }
  void TearDown() override {
    err_reset();
    reports.clear();
  }
};

class GblMapHitPlanes : public GblMapHit {
 protected:
  void SetUp() override {
    GblMapHit::SetUp();
    kt::geo_init();
  }
  void TearDown() override {
    kt::geo_clear();
    GblMapHit::TearDown();
  }
};

// The unit cube [0, 1]^3; faces x-low, x-high, y-low, y-high, z-low, z-high.
TEST_F(GblMapHitPlanes, JustBehindTheFarPlaneIsHitExceptByTheOneFaceTest) {
  kt::GeoSolid cube = kt::geo_cube(P(0, 0, 0), P(1, 1, 1));
  ASSERT_TRUE(cube.ok);
  // The top face at ray parameter 1.03.
  Pick_pnt pick = down(0.3f, 0.4f, 2.03f);
  Map_pnt* list = nullptr;
  int count = 0;
  ASSERT_EQ(gbl_hit_face(GEO, &pick, &list, &count), 1);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0].face, cube.f[5]);
  EXPECT_EQ(list[0].f_type, GEO);
  EXPECT_NEAR(list[0].z, 1.0f, 1e-5f);
  EXPECT_NEAR(list[0].c_tol, 0.01f, 1e-6f);
  utl_free(list);

  Map_pnt one{};
  one.face = cube.f[5];
  EXPECT_EQ(gbl_i_hit_face(GEO, &pick, &one), 0);
  EXPECT_EQ(reports_with("gbl_map : cannot map point; given surface was not hit."), 1);
  // In front of the far plane the same face is hit.
  Pick_pnt near = down(0.3f, 0.4f, 1.5f);
  one = Map_pnt{};
  one.face = cube.f[5];
  one.vt = cube.v[0];
  ASSERT_EQ(gbl_i_hit_face(SDM, &near, &one), 1);
  EXPECT_EQ(one.face, cube.f[5]);
  EXPECT_EQ(one.f_type, SDM);
  EXPECT_EQ(one.vt, nullptr);
  EXPECT_NEAR(one.x, 0.3f, 1e-5f);

  // The edge x = 1, z = 1 and the vertex (1, 1, 1), both at 1.03.
  Pick_pnt on_edge = down(1.0f, 0.4f, 2.03f);
  EdgPnt ep{};
  ASSERT_EQ(gbl_hit_edge(GEO, &on_edge, &ep), 1);
  EXPECT_EQ(ep.edge, cube.e(5, 7));
  EXPECT_NEAR(ep.y, 0.4f, 1e-5f);
  Pick_pnt on_vertex = down(1.0f, 1.0f, 2.03f);
  VtxPnt vp{};
  ASSERT_EQ(gbl_hit_vertex(GEO, &on_vertex, &vp), 1);
  EXPECT_EQ(vp.vertex, cube.v[7]);
  EXPECT_EQ(vp.v_type, GEO);
  // Beyond 1.05 nothing is hit.
  Pick_pnt beyond = down(1.0f, 1.0f, 2.06f);
  EXPECT_EQ(gbl_hit_vertex(GEO, &beyond, &vp), 0);
  EXPECT_EQ(gbl_hit_edge(GEO, &beyond, &ep), 0);
  EXPECT_EQ(gbl_hit_face(GEO, &beyond, &list, &count), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(GblMapHitPlanes, TheNearestAlongTheRayWins) {
  kt::GeoSolid cube = kt::geo_cube(P(0, 0, 0), P(1, 1, 1));
  ASSERT_TRUE(cube.ok);
  // Looking down through the cube: the top face, not the bottom one.
  Pick_pnt pick = down(0.5f, 0.5f, 1.5f);
  Map_pnt* list = nullptr;
  int count = 0;
  ASSERT_EQ(gbl_hit_face(GEO, &pick, &list, &count), 1);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0].face, cube.f[5]);
  utl_free(list);
  // A slanted ray that grazes the edge y = 0, z = 1 on its way in.
  Pick_pnt slant = ray(P(0.5f, -0.5f, 1.5f), P(0.5f, 0.5f, 0.5f), 0.01f);
  EdgPnt ep{};
  ASSERT_EQ(gbl_hit_edge(GEO, &slant, &ep), 1);
  EXPECT_EQ(ep.edge, cube.e(4, 5));
  EXPECT_NEAR(ep.x, 0.5f, 1e-4f);
}

TEST_F(GblMapHitPlanes, SurfacesWithinTwoHundredthsComeBackInReverseHitOrder) {
  // Three squares over each other: the thin shell's two sides 0.0195
  // apart in ray parameter and a third 0.03 behind the first.
  auto square = [](float z) {
    return std::vector<GeoPoint>{P(0, 0, z), P(1, 0, z), P(1, 1, z), P(0, 1, z)};
  };
  kt::GeoSolid a = kt::geo_lamina(square(1.5f));
  ASSERT_TRUE(a.ok);
  kt::GeoSolid b = kt::geo_lamina(square(1.4805f), a.outside);
  kt::GeoSolid c = kt::geo_lamina(square(1.47f), a.outside);
  ASSERT_TRUE(b.ok && c.ok);
  Face* fa = a.f[0];
  Face* fb = b.f[0];
  // The order in which the surfaces are walked, hence hit.
  std::vector<Fgeomdesc_attr*> walk;
  Fgeomdesc_attr* first = sas_g_surf(FIRST);
  for (Fgeomdesc_attr* d = first; d;) {
    walk.push_back(d);
    d = sas_g_surf(NEXT);
    if (d == first) break;
  }
  auto pos = [&](Face* f) {
    return std::find(walk.begin(), walk.end(), red_face_geomdesc(f)) - walk.begin();
  };
  Face* hit_last = pos(fa) > pos(fb) ? fa : fb;
  Face* hit_first = hit_last == fa ? fb : fa;

  Pick_pnt pick = down(0.5f, 0.5f, 2.0f);
  Map_pnt* list = nullptr;
  int count = 0;
  ASSERT_EQ(gbl_hit_face(GEO, &pick, &list, &count), 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[0].face, hit_last);
  EXPECT_EQ(list[1].face, hit_first);
  utl_free(list);
}

TEST_F(GblMapHitPlanes, VertexPicksUseABoxOfTheTolerance) {
  kt::GeoSolid cube = kt::geo_cube(P(0, 0, 0), P(1, 1, 1));
  ASSERT_TRUE(cube.ok);
  // The ray down z meets the vertex's height at t = 0.5, where the
  // tolerance is 0.25; the offsets are in tolerances along x and y.
  struct Case {
    float dx, dy;
    bool hit;
  } cases[] = {
      {1.0f, 0.9f, true},  {0.9f, 1.0f, true},   {1.0f, 1.0f, true},
      {1.01f, 0.9f, false}, {0.9f, 1.01f, false}, {0.0f, 0.0f, true},
  };
  for (const Case& c : cases) {
    reports.clear();
    Pick_pnt pick = ray(P(1.0f - 0.25f * c.dx, 1.0f - 0.25f * c.dy, 1.5f),
                        P(1.0f - 0.25f * c.dx, 1.0f - 0.25f * c.dy, 0.5f), 0.25f);
    VtxPnt vp{};
    EXPECT_EQ(gbl_hit_vertex(GEO, &pick, &vp), c.hit ? 1 : 0) << c.dx << " " << c.dy;
    if (c.hit) {
      EXPECT_EQ(vp.vertex, cube.v[7]);
      EXPECT_EQ(vp.x, 1.0f);
    } else {
      EXPECT_EQ(reports_with("gbl_map : no vertex at current hierarchical level hit."), 1);
    }
  }
}

TEST_F(GblMapHitPlanes, BadLevelsAndMissesRaiseTheirErrors) {
  kt::GeoSolid cube = kt::geo_cube(P(0, 0, 0), P(1, 1, 1));
  ASSERT_TRUE(cube.ok);
  Pick_pnt miss = down(5.0f, 5.0f, 1.5f);
  Map_pnt* list = nullptr;
  int count = 0;
  EdgPnt ep{};
  VtxPnt vp{};
  Map_pnt one{};
  one.face = cube.f[5];
  Pick_box box{};
  EdgPnt* elist = nullptr;
  std::vector<Face*> flist;
  struct Case {
    const char* what;
    int result;
    std::vector<std::string> texts;
  } cases[] = {
      {"face level 5", gbl_hit_face(5, &miss, &list, &count),
       {"gbl_map : cannot map point; the given hierarchical", "level is unknown."}},
      {"edge level 5", gbl_hit_edge(5, &miss, &ep), {"level is unknown."}},
      {"vertex level 5", gbl_hit_vertex(5, &miss, &vp), {"level is unknown."}},
      {"box faces level 5", gbl_bound_face(5, &box, &list, &count), {"level is unknown."}},
      {"box edges level 5", gbl_bound_edge(5, &box, &elist, &count), {"level is unknown."}},
      {"box face list level 5", gbl_bound_faces(5, &box, &flist), {"level is unknown."}},
      {"face miss", gbl_hit_face(GEO, &miss, &list, &count),
       {"gbl_map : cannot map point; no surface was hit."}},
      {"one face miss", gbl_i_hit_face(GEO, &miss, &one),
       {"gbl_map : cannot map point; given surface was not hit."}},
      {"edge miss", gbl_hit_edge(GEO, &miss, &ep),
       {"gbl_map : no edge at current hierarchical level was hit."}},
      {"vertex miss", gbl_hit_vertex(GEO, &miss, &vp),
       {"gbl_map : no vertex at current hierarchical level hit."}},
  };
  // Every case raised exactly its own texts, in order.
  ASSERT_EQ(reports.size(), sizeof cases / sizeof cases[0]);
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(cases[i].result, 0) << cases[i].what;
    for (const std::string& t : cases[i].texts)
      EXPECT_NE(reports[i].find(t), std::string::npos) << cases[i].what << ": " << reports[i];
  }
  // The crack-face pick raises nothing when nothing is hit.
  reports.clear();
  EXPECT_EQ(gbl_hit_crk_face(&miss, &one), 0);
  EXPECT_TRUE(reports.empty());
}

// A view box looking down -x (right = +y, up = +z) over the quadrilateral
// ll, lr, ur, ul of (y, z) points, from x = front to x = back.
Pick_box view_box(float front, float back, const float q[4][2]) {
  auto at = [&](float x, int i) { return P(x, q[i][0], q[i][1]); };
  return Pick_box{at(front, 0), at(front, 1), at(front, 2), at(front, 3),
                  at(back, 0),  at(back, 1),  at(back, 2),  at(back, 3)};
}

// A view box looking down -z over the axis box lo .. hi.
Pick_box z_box(GeoPoint lo, GeoPoint hi) {
  return Pick_box{P(lo.x, lo.y, hi.z), P(hi.x, lo.y, hi.z), P(hi.x, hi.y, hi.z),
                  P(lo.x, hi.y, hi.z), P(lo.x, lo.y, lo.z), P(hi.x, lo.y, lo.z),
                  P(hi.x, hi.y, lo.z), P(lo.x, hi.y, lo.z)};
}

TEST(GblPlaneEqn, NormalFromTheFirstPointAndInsideIsNegative) {
  GeoPoint a = P(0, 0, 1), b = P(1, 0, 1), c = P(0, 2, 1);
  float eq[4];
  PlaneEqn(&a, &b, &c, eq);
  EXPECT_FLOAT_EQ(eq[0], 0.0f);
  EXPECT_FLOAT_EQ(eq[1], 0.0f);
  EXPECT_FLOAT_EQ(eq[2], 2.0f);  // (1, 0, 0) x (0, 2, 0), not normalised
  EXPECT_FLOAT_EQ(eq[3], -2.0f);
}

TEST_F(GblMapHitPlanes, BoxSelectsWhatLiesWhollyInside) {
  // A planar quadrilateral with one corner at x = 1.5.
  kt::GeoSolid quad = kt::geo_lamina({P(0, 0, 0), P(1, 0, 0), P(1.5f, 1, 0), P(0, 1, 0)});
  ASSERT_TRUE(quad.ok);
  struct Case {
    GeoPoint lo, hi;
    int faces;
    std::vector<Edge*> edges;
  } cases[] = {
      {P(-0.1f, -0.1f, -1), P(1.6f, 1.1f, 1), 1,
       {quad.e(0, 1), quad.e(1, 2), quad.e(2, 3), quad.e(0, 3)}},
      {P(-0.1f, -0.1f, -1), P(1.1f, 1.1f, 1), 0, {quad.e(0, 1), quad.e(0, 3)}},
      {P(2, 2, -1), P(3, 3, 1), 0, {}},
  };
  for (const Case& c : cases) {
    Pick_box box = z_box(c.lo, c.hi);
    Map_pnt* faces = nullptr;
    int nf = -1;
    EXPECT_EQ(gbl_bound_face(GEO, &box, &faces, &nf), c.faces > 0 ? 1 : 0);
    EXPECT_EQ(nf, c.faces);
    if (c.faces) {
      EXPECT_EQ(faces[0].face, quad.f[0]);
      EXPECT_EQ(faces[0].x, 0.0f);
    }
    if (faces) utl_free(faces);
    EdgPnt* edges = nullptr;
    int ne = -1;
    EXPECT_EQ(gbl_bound_edge(GEO, &box, &edges, &ne), c.edges.empty() ? 0 : 1);
    ASSERT_EQ(ne, static_cast<int>(c.edges.size()));
    for (int i = 0; i < ne; ++i)
      EXPECT_NE(std::find(c.edges.begin(), c.edges.end(), edges[i].edge), c.edges.end());
    if (edges) utl_free(edges);
  }
}

// Hundreds of faces sharing their corners: every square wholly inside the
// box comes back once, in the order of the model's face ring, whether its
// corners were met first with this square or with a neighbour far back in
// the ring.
TEST_F(GblMapHitPlanes, BoxOverAGridSelectsItsSquaresInRingOrder) {
  const int k = 30;
  kt::GeoSolid slab = kt::geo_grid_slab(k, false);
  ASSERT_TRUE(slab.ok);
  red_setmodel(GEO_MODEL);
  Model* m = nullptr;
  red_getcurrmodel(&m);
  ASSERT_NE(m, nullptr);
  const std::vector<Face*> ring = red_ring_list(m->mf_ptr, &Face::f_next);
  struct Case {
    float x0, x1, y0, y1;  // the box, z from -0.5 to 0.5
    int i0, i1, j0, j1;    // squares (i, j) wholly inside: i0 <= i < i1, j0 <= j < j1
  } cases[] = {
      {9.5f, 20.5f, 4.5f, 25.5f, 10, 20, 5, 25},
      {-0.5f, 30.5f, -0.5f, 30.5f, 0, 30, 0, 30},
      {0.5f, 29.5f, 28.2f, 29.8f, 1, 29, 0, 0},  // a strip too thin for any square
      {-0.5f, 1.5f, 28.5f, 30.5f, 0, 1, 29, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x0);
    std::vector<Face*> inside;
    for (int i = c.i0; i < c.i1; ++i)
      for (int j = c.j0; j < c.j1; ++j) inside.push_back(slab.f[static_cast<size_t>(i * k + j)]);
    std::vector<Face*> want;
    for (Face* f : ring)
      if (std::find(inside.begin(), inside.end(), f) != inside.end()) want.push_back(f);
    ASSERT_EQ(want.size(), inside.size());
    Pick_box box = z_box(P(c.x0, c.y0, -0.5f), P(c.x1, c.y1, 0.5f));
    Map_pnt* faces = nullptr;
    int nf = -1;
    EXPECT_EQ(gbl_bound_face(GEO, &box, &faces, &nf), want.empty() ? 0 : 1);
    std::vector<Face*> got;
    for (int i = 0; i < nf; ++i) got.push_back(faces[i].face);
    EXPECT_EQ(got, want);
    if (faces) utl_free(faces);
    // The face list alone answers the same, into a buffer that held an
    // earlier answer.
    std::vector<Face*> list(3, ring[0]);
    EXPECT_EQ(gbl_bound_faces(GEO, &box, &list), want.empty() ? 0 : 1);
    EXPECT_EQ(list, want);
  }
}

class GblMapHitCracks : public GblMapHit {
 protected:
  void SetUp() override {
    GblMapHit::SetUp();
    kt::crk_blocks_init();
  }
  void TearDown() override {
    kt::crk_blocks_clear();
    GblMapHit::TearDown();
  }
};

TEST_F(GblMapHitCracks, PicksOnACrackLandOnItsFirstSide) {
  kt::CrkBlockCrack through = kt::crk_through_block();
  ASSERT_TRUE(through.ok);
  // Face A (x = 0.5, y <= 0.5) is torn: a ray along x through it meets the
  // block side x = 0 first, then both crack faces at x = 0.5.
  Pick_pnt along_x = ray(P(-0.5f, 0.25f, 0.5f), P(1.5f, 0.25f, 0.5f), 0.01f);
  Map_pnt crk{};
  ASSERT_EQ(gbl_hit_crk_face(&along_x, &crk), 1);
  ASSERT_NE(crk.face, nullptr);
  EXPECT_EQ(sas_GetDSface(crk.face), sMain);
  EXPECT_NEAR(crk.x, 0.5f, 1e-5f);
  // The ray lies in the crack plane along its mouth edges (y = 0) and
  // through its front (y = 0.5): the mouth is nearest, on side 1.
  Pick_pnt in_plane = ray(P(0.5f, -0.5f, 0.5f), P(0.5f, 1.5f, 0.5f), 0.01f);
  for (int level : {GEO, SDM, SRG}) {
    EdgPnt ep{};
    ASSERT_EQ(gbl_hit_edge(level, &in_plane, &ep), 1) << level;
    EXPECT_NE(sas_GetDSedge(ep.edge), sOther) << level;
    EXPECT_NEAR(ep.y, 0.0f, 1e-4f) << level;
  }
  // The mouth's corner vertex (0.5, 0, 0) and its mate.
  Pick_pnt at_corner = ray(P(0.5f, -0.5f, 0.0f), P(0.5f, 1.5f, 0.0f), 0.01f);
  VtxPnt vp{};
  ASSERT_EQ(gbl_hit_vertex(GEO, &at_corner, &vp), 1);
  EXPECT_NE(sas_GetDSvt(vp.vertex), sOther);
  // Looking down the crack plane from above, the box holds the crack's
  // faces of both sides: only side 1 comes back.
  Pick_box box = z_box(P(0.45f, -0.1f, -0.1f), P(0.55f, 0.55f, 1.1f));
  Map_pnt* faces = nullptr;
  int nf = 0;
  ASSERT_EQ(gbl_bound_face(GEO, &box, &faces, &nf), 1);
  for (int i = 0; i < nf; ++i) EXPECT_NE(sas_GetDSface(faces[i].face), sOther);
  std::vector<Face*> list;
  ASSERT_EQ(gbl_bound_faces(GEO, &box, &list), 1);
  ASSERT_EQ(list.size(), static_cast<size_t>(nf));
  for (int i = 0; i < nf; ++i) EXPECT_EQ(list[static_cast<size_t>(i)], faces[i].face);
  utl_free(faces);
  EdgPnt* edges = nullptr;
  int ne = 0;
  ASSERT_EQ(gbl_bound_edge(GEO, &box, &edges, &ne), 1);
  for (int i = 0; i < ne; ++i) EXPECT_NE(sas_GetDSedge(edges[i].edge), sOther);
  utl_free(edges);
}

TEST_F(GblMapHitCracks, ACurvedEdgeWhoseMiddleLeavesTheBoxIsNotSelected) {
  // The penny's front arcs in the plane x = 0.25 about (y, z) = (0.5, 0.5),
  // radius 0.2: the quarter from (0.7, 0.5) to (0.5, 0.7) bulges out to
  // y + z = 1.28 at its middle.
  kt::CrkBlockCrack penny = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(penny.ok);
  red_setmodel(GEO_MODEL);
  const float square[4][2] = {{0.4f, 0.4f}, {0.85f, 0.4f}, {0.85f, 0.85f}, {0.4f, 0.85f}};
  const float cut[4][2] = {{0.4f, 0.4f}, {0.85f, 0.4f}, {0.625f, 0.625f}, {0.4f, 0.85f}};
  auto arc_selected = [&](const float q[4][2]) {
    Pick_box box = view_box(0.3f, 0.2f, q);
    EdgPnt* edges = nullptr;
    int ne = 0;
    gbl_bound_edge(GEO, &box, &edges, &ne);
    int arcs = 0;
    for (int i = 0; i < ne; ++i) {
      Vertex* a = nullptr;
      Vertex* b = nullptr;
      red_g_ve(edges[i].edge, &a, &b);
      GeoPoint pa, pb;
      red_vertex_xyz(a, &pa);
      red_vertex_xyz(b, &pb);
      // An edge between the two ends of the quarter.
      if (std::abs(pa.y + pa.z - 1.2f) < 1e-4f && std::abs(pb.y + pb.z - 1.2f) < 1e-4f &&
          std::abs(pa.y - pb.y) > 0.1f)
        ++arcs;
    }
    if (edges) utl_free(edges);
    return arcs;
  };
  EXPECT_GE(arc_selected(square), 1);
  EXPECT_EQ(arc_selected(cut), 0);
}

}  // namespace

namespace {

TEST_F(GblMapHitPlanes, AllGeometryFacesAtACornerWithinTheRoomGiven) {
  kt::GeoSolid cube = kt::geo_cube(P(0, 0, 0), P(1, 1, 1));
  ASSERT_TRUE(cube.ok);
  // Three faces meet at the corner (1, 1, 1).
  struct Case {
    int room;
    int result, count;
  } cases[] = {{2, 0, -1}, {3, 1, 3}, {5, 1, 3}};
  for (const Case& c : cases) {
    float tol = 1e-3f;
    GeoPoint corner = P(1.0f, 1.0f, 1.0f);
    std::vector<Face*> list(static_cast<size_t>(c.room), nullptr);
    int n = c.room;
    EXPECT_EQ(gbl_clstpt_allgeofaces(&tol, &corner, list.data(), &n), c.result) << c.room;
    if (c.count < 0) continue;
    ASSERT_EQ(n, c.count) << c.room;
    for (Face* f : {cube.f[1], cube.f[3], cube.f[5]})
      EXPECT_NE(std::find(list.begin(), list.begin() + n, f), list.begin() + n) << c.room;
  }
}

}  // namespace

namespace {

// Moves the corners of a plane surface in place, its frame kept (first and
// last corner unchanged): the surface then reaches past the faces on it,
// as one does after some of the faces split from it were deleted.
void widen_plane(Fgeomdesc_attr* d, const std::vector<GeoPoint>& corners) {
  auto* poly = static_cast<GeoPoly*>(d->data);
  ASSERT_EQ(poly->n_verts, static_cast<int>(corners.size()));
  std::copy(corners.begin(), corners.end(), poly->verts);
  ASSERT_EQ(GeoGenPoly(&poly->n_verts, poly->verts, poly), GeoValid);
}

TEST_F(GblMapHitPlanes, ASurfaceHitWhereNoFaceLiesAnswersOneWithNoFaces) {
  kt::GeoSolid sheet = kt::geo_lamina({P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)});
  ASSERT_TRUE(sheet.ok);
  widen_plane(red_face_geomdesc(sheet.f[0]), {P(0, 0, 0), P(2, 0, 0), P(2, 1, 0), P(0, 1, 0)});
  // Over the face: the face.
  Pick_pnt on_face = down(0.5f, 0.5f, 0.5f);
  Map_pnt* list = nullptr;
  int count = -1;
  ASSERT_EQ(gbl_hit_face(GEO, &on_face, &list, &count), 1);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0].face, sheet.f[0]);
  utl_free(list);
  // Over the part of the surface no face covers: a hit, no face, nothing
  // raised; the (empty) list is still handed back.
  Pick_pnt off_face = down(1.5f, 0.5f, 0.5f);
  list = nullptr;
  count = -1;
  ASSERT_EQ(gbl_hit_face(GEO, &off_face, &list, &count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_NE(list, nullptr);
  EXPECT_TRUE(reports.empty());
  if (list) utl_free(list);
}

}  // namespace

namespace {

class GblMapLevels : public GblMapHit {
 protected:
  void SetUp() override {
    GblMapHit::SetUp();
    kt::geo_init();
    red_set_qlevel(0);
  }
  void TearDown() override {
    kt::geo_clear();
    GblMapHit::TearDown();
  }
};

// A point near a geometry surface whose faces do not hold it fails, even
// where a surface of a lower level holds it on a face of the level.
TEST_F(GblMapLevels, ClosestFaceStopsAtTheFirstNearGeometrySurface) {
  Face* top = nullptr;
  ASSERT_EQ(kt::red_plane_face({P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1)}, &top), 1);
  Face* inner = nullptr;
  ASSERT_EQ(kt::red_plane_face({P(1.2f, 0.2f, 1), P(1.8f, 0.2f, 1), P(1.8f, 0.8f, 1),
                                P(1.2f, 0.8f, 1)},
                               &inner),
            1);
  // The second square's surface as one of the sub-domain level's own.
  red_face_geomdesc(inner)->level = SDM;
  Face* inner_sdm = kt::red_face_child(inner, 0);
  ASSERT_NE(inner_sdm, nullptr);
  float tol = 1e-3f;
  GeoPoint p = P(1.5f, 0.5f, 1.0f);
  Map_pnt m{};
  ASSERT_EQ(gbl_clstpt_face(SDM, &tol, &p, &m, 1), 1);
  EXPECT_EQ(m.face, inner_sdm);
  EXPECT_EQ(m.f_type, SDM);
  // The geometry level alone does not look at it.
  reports.clear();
  EXPECT_EQ(gbl_clstpt_face(GEO, &tol, &p, &m, 1), 0);
  EXPECT_EQ(reports_with("close to keyed in point location."), 1);
  // Once the first square's surface reaches over the point, its faces are
  // the only ones tried.
  widen_plane(red_face_geomdesc(top), {P(0, 0, 1), P(2, 0, 1), P(2, 1, 1), P(0, 1, 1)});
  reports.clear();
  m = Map_pnt{};
  EXPECT_EQ(gbl_clstpt_face(SDM, &tol, &p, &m, 1), 0);
  EXPECT_EQ(m.face, nullptr);
  EXPECT_EQ(reports_with("gbl_map : cannot map point; no surface was found"), 1);
  // Silent without the flag.
  reports.clear();
  EXPECT_EQ(gbl_clstpt_face(SDM, &tol, &p, &m, 0), 0);
  EXPECT_TRUE(reports.empty());
}

}  // namespace
