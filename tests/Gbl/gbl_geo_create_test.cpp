// New geometry edges through regions and across faces, and faces from
// boundaries and edge loops; the topology stays sound on every level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "CrkObj/CrvFit.h"
#include "Err/err.h"
#include "Gbl/gbl_newgeom.h"
#include "Red/red.h"
#include "Sas/sas_fraccode.h"
#include "Uik/uikglobal.h"
#include "support/crack_blocks.h"
#include "support/crack_models.h"
#include "support/echo_state.h"
#include "support/geo_models.h"
#include "support/red_check.h"
#include "support/red_fixtures.h"

namespace {

std::vector<std::string> shown;
void keep_shown(int, const char* text) { shown.push_back(text); }

GeoPoint P(float x, float y, float z) { return GeoPoint{x, y, z}; }

Map_pnt at(GeoPoint p, float c_tol = 1e-4f) {
  Map_pnt m{};
  m.x = p.x, m.y = p.y, m.z = p.z;
  m.c_tol = c_tol;
  return m;
}

GeoPoint xyz(Vertex* v) {
  GeoPoint p;
  red_vertex_xyz(v, &p);
  return p;
}

bool same(GeoPoint a, GeoPoint b, float eps = 1e-5f) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

int faces_of(Edge* e) {
  int n = 0;
  red_g_nfe(e, &n);
  return n;
}

// The topology of every level holds and the levels link up.
void expect_sound(const std::string& why) {
  EXPECT_EQ(kt::red_check_invariants(), "") << why;
  EXPECT_EQ(kt::red_check_level_links(), "") << why;
}

class GblGeoCreate : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::geo_init();
    red_set_qlevel(0);
    ASSERT_TRUE(kt::crk_block().ok);
    red_setmodel(GEO_MODEL);
    Model* m = nullptr;
    red_getcurrmodel(&m);
    solid_ = m->mr_ptr->mr_next;
    old_ = uikglobal.gbl_message;
    uikglobal.gbl_message = keep_shown;
    shown.clear();
  }
  void TearDown() override {
    uikglobal.gbl_message = old_;
    kt::geo_clear();
    err_reset();
  }
  Vertex* vertex_at(GeoPoint p) {
    float tol = 1e-4f;
    Vertex* v = nullptr;
    return gbl_chk_vertex(GEO, &tol, &p, &v) ? v : nullptr;
  }
  Region* solid_ = nullptr;
  UikMessageHook old_ = nullptr;
};

TEST_F(GblGeoCreate, SixPointsStayAsGivenSevenAreSmoothedOntoTheBestFit) {
  float tol = 1e-3f;
  // Six points on a wavy line: used as they are.
  std::vector<Map_pnt> six;
  for (int i = 0; i < 6; ++i)
    six.push_back(at(P(0.2f + 0.1f * i, 0.3f + (i % 2 ? 0.02f : 0.0f), 0.4f)));
  std::vector<Map_pnt> given = six;
  CreateEdgeDsc d6{{solid_, GEO}, 6, six.data()};
  Edge* e = nullptr;
  ASSERT_EQ(GblCreateNewEdge(&d6, &tol, &e), 1);
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(six[i].x, given[i].x);
    EXPECT_EQ(six[i].y, given[i].y);
  }
  EXPECT_EQ(faces_of(e), 0);  // a wire edge

  // Seven noisy points at z = 0.7: the interior ones move onto the fit of
  // the degree (2 .. 4) with the smallest squared error; the ends stay.
  std::vector<GeoPoint> noisy;
  const float noise[7] = {0.0f, 0.015f, -0.01f, 0.02f, -0.015f, 0.01f, 0.0f};
  for (int i = 0; i < 7; ++i) {
    const float s = 0.1f * i;
    noisy.push_back(P(0.2f + s, 0.3f + 0.5f * s * s + noise[i], 0.7f));
  }
  int best = 0;
  float best_err = 1.0e30f;
  std::vector<GeoPoint> fit(7), best_fit(7);
  for (int order = 2; order <= 4; ++order) {
    GeoPoint coefs[5];
    ASSERT_EQ(FitPolyToCoords(order, 7, noisy.data(), coefs), 1);
    EvaluatePolyAll(7, order, coefs, fit.data());
    float err = 0.0f;
    EvaluateCrvFit(7, noisy.data(), fit.data(), &err);
    if (err < best_err) {
      best_err = err;
      best = order;
      best_fit = fit;
    }
  }
  ASSERT_GT(best, 0);
  std::vector<Map_pnt> seven;
  for (const GeoPoint& p : noisy) seven.push_back(at(p));
  CreateEdgeDsc d7{{solid_, GEO}, 7, seven.data()};
  ASSERT_EQ(GblCreateNewEdge(&d7, &tol, &e), 1);
  for (int i = 1; i < 6; ++i) {
    EXPECT_NEAR(seven[i].x, best_fit[i].x, 1e-5f) << i;
    EXPECT_NEAR(seven[i].y, best_fit[i].y, 1e-5f) << i;
  }
  EXPECT_EQ(seven[0].y, noisy[0].y);
  EXPECT_EQ(seven[6].y, noisy[6].y);
  EXPECT_NE(vertex_at(noisy[0]), nullptr);
  EXPECT_NE(vertex_at(noisy[6]), nullptr);
  expect_sound("smoothed edge");
}

TEST_F(GblGeoCreate, EdgeEndsSnapToWhatTheyLieOn) {
  float tol = 1e-3f;
  struct Case {
    const char* what;
    GeoPoint a, b;
    int new_vertices;   // GEO vertices made
    int new_faces;      // GEO faces made (an edge between two inner
                        // vertices of a face closes no loop)
    bool wire;          // a wire edge, not one across a face
    GeoPoint snapped;   // where the first end's vertex lies
  } cases[] = {
      {"two existing vertices", P(0, 0, 0), P(1, 1, 1), 0, 0, true, P(0, 0, 0)},
      {"an end near an edge splits it", P(0.25f, 0.0004f, 0.0003f), P(0.3f, 0.5f, 0.5f), 2, 0,
       true, P(0.25f, 0, 0)},
      {"an end near a face gets a vertex on it", P(0.2f, 0.3f, 0.0004f), P(0.3f, 0.6f, 0.5f), 2,
       0, true, P(0.2f, 0.3f, 0)},
      {"two points inside one face", P(0.1f, 0.2f, 1.0f), P(0.3f, 0.8f, 1.0f), 2, 0, false,
       P(0.1f, 0.2f, 1.0f)},
  };
  for (const Case& c : cases) {
    shown.clear();
    const kt::RedCounts before = kt::red_counts(0);
    Map_pnt pts[2] = {at(c.a), at(c.b)};
    CreateEdgeDsc d{{solid_, GEO}, 2, pts};
    Edge* e = nullptr;
    ASSERT_EQ(GblCreateNewEdge(&d, &tol, &e), 1) << c.what;
    const kt::RedCounts after = kt::red_counts(0);
    EXPECT_EQ(after.vertices, before.vertices + c.new_vertices) << c.what;
    EXPECT_EQ(after.faces, before.faces + c.new_faces) << c.what;
    EXPECT_EQ(faces_of(e) == 0, c.wire) << c.what;
    Vertex* v0 = nullptr;
    Vertex* v1 = nullptr;
    red_g_ve(e, &v0, &v1);
    EXPECT_TRUE(same(xyz(v0), c.snapped) || same(xyz(v1), c.snapped)) << c.what;
    expect_sound(c.what);
  }
}

TEST_F(GblGeoCreate, BrokenLoopsAndUnknownFaceTypesMakeNothing) {
  float tol = 1e-3f;
  GeoPoint a = P(0.3f, 0.3f, 0.3f), b = P(0.6f, 0.4f, 0.5f), c = P(0.4f, 0.7f, 0.5f);
  Edge* ab = nullptr;
  Edge* bc = nullptr;
  Edge* ca = nullptr;
  for (auto [p, q, out] : {std::tuple{a, b, &ab}, std::tuple{b, c, &bc}, std::tuple{c, a, &ca}}) {
    Map_pnt pts[2] = {at(p), at(q)};
    CreateEdgeDsc d{{solid_, GEO}, 2, pts};
    ASSERT_EQ(GblCreateNewEdge(&d, &tol, out), 1);
  }
  EdgeData broken[3] = {{ab, GEO}, {ca, GEO}, {bc, GEO}};
  CreateFaceDsc fd{solid_, 3, broken, vertex_at(c), 0, nullptr, 0};
  const int faces = kt::red_counts(0).faces;
  Face* f = nullptr;
  shown.clear();
  const std::string echo = kt::echoed([&] { EXPECT_EQ(GblCreateNewFace(&fd, &f, 0), 0); });
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.front(), "Vertex list not consistent");
  EXPECT_EQ(shown.back(), "Failed creating new face");
  EXPECT_NE(echo.find(" Vertex list not consistent in GblCreateNewFace. \n"), std::string::npos);
  EXPECT_NE(echo.find("False status returned from GblCreateNewFace !\n"), std::string::npos);
  fd.face_type = 3;
  fd.v_begin = vertex_at(a);
  EXPECT_EQ(GblCreateNewFace(&fd, &f, 0), 0);
  EXPECT_EQ(kt::red_counts(0).faces, faces);

  // In order from a: a plane triangle, through the command.
  EdgeData loop[3] = {{ab, GEO}, {bc, GEO}, {ca, GEO}};
  CreateFaceDsc ok{solid_, 3, loop, vertex_at(a), 0, nullptr, 0};
  ASSERT_EQ(gbl_create_gf(&ok), 1);
  EXPECT_EQ(kt::red_counts(0).faces, faces + 1);
  expect_sound("triangle");
}

TEST_F(GblGeoCreate, FaceFromABoundaryAddsTheMissingEdgeAcrossAFace) {
  float tol = 1e-3f;
  // The block side x = 0 holds (0, 0, 0) and (0, 1, 1) unjoined; a vertex
  // inside the block is wired to both.
  GeoPoint in = P(0.3f, 0.5f, 0.5f);
  for (GeoPoint end : {P(0, 0, 0), P(0, 1, 1)}) {
    Map_pnt pts[2] = {at(in), at(end)};
    CreateEdgeDsc d{{solid_, GEO}, 2, pts};
    Edge* e = nullptr;
    ASSERT_EQ(GblCreateNewEdge(&d, &tol, &e), 1);
  }
  Vertex* v[3] = {vertex_at(P(0, 0, 0)), vertex_at(P(0, 1, 1)), vertex_at(in)};
  ASSERT_TRUE(v[0] && v[1] && v[2]);
  int found_v[3] = {1, 1, 1};
  int found_e[3] = {0, 0, 0};
  Edge* edges[3] = {};
  Vertex* vl[3] = {v[0], v[1], v[2]};
  IntrFcBdyDsc d{};
  d.f_type = GEO;
  d.geo_type = 1;
  d.n_verts = d.n_found_v = 3;
  d.v_list = vl;
  d.e_list = edges;
  d.found_vert = found_v;
  d.found_edge = found_e;
  d.region = solid_;
  ASSERT_EQ(gbl_chk_ecircuit(&d), 1);
  EXPECT_EQ(found_e[0], 0);  // no edge yet across the side
  EXPECT_EQ(found_e[1], 1);
  EXPECT_EQ(found_e[2], 1);
  const kt::RedCounts before = kt::red_counts(0);
  ASSERT_EQ(gbl_add_gf(&d), 1);
  const kt::RedCounts after = kt::red_counts(0);
  // The side split by its diagonal, and the new face.
  EXPECT_EQ(after.faces, before.faces + 2);
  EXPECT_EQ(after.edges, before.edges + 1);
  EXPECT_EQ(found_e[0], 1);
  ASSERT_NE(edges[0], nullptr);
  EXPECT_EQ(faces_of(edges[0]), 3);
  expect_sound("face from a boundary");
  // An unknown surface kind makes nothing.
  d.geo_type = 4;
  Face* f = nullptr;
  EXPECT_EQ(GblAddNewFace(&d, &f, 0), 0);
}

TEST_F(GblGeoCreate, EndsCloserThanTheToleranceMakeNothing) {
  float tol = 1e-3f;
  Map_pnt close[2] = {at(P(0.3f, 0.3f, 0.3f)), at(P(0.3f, 0.3f, 0.3005f))};
  CreateEdgeDsc d{{solid_, GEO}, 2, close};
  const std::vector<kt::RedCounts> before = kt::red_all_counts();
  Edge* e = nullptr;
  EXPECT_EQ(GblCreateNewEdge(&d, &tol, &e), 0);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "End points too close together - no edge added");
  EXPECT_EQ(kt::red_all_counts(), before);
  // The command's own tolerance is a ten-thousandth of the half size.
  Map_pnt apart[2] = {at(P(0.3f, 0.3f, 0.3f)), at(P(0.3f, 0.3f, 0.3005f))};
  CreateEdgeDsc cmd{{solid_, GEO}, 2, apart};
  EXPECT_EQ(gbl_create_ge(&cmd), 1);
  expect_sound("short edge");
}

class GblGeoCreateCrack : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::crk_blocks_init();
  }
  void TearDown() override {
    kt::crk_blocks_clear();
    err_reset();
  }
};

TEST_F(GblGeoCreateCrack, AnEndOnACrackVertexTakesItsMate) {
  ASSERT_TRUE(kt::crk_through_block().ok);
  red_setmodel(GEO_MODEL);
  float tol = 1e-3f;
  GeoPoint corner = P(0.5f, 0, 0);
  Vertex* v = nullptr;
  ASSERT_EQ(gbl_chk_vertex(GEO, &tol, &corner, &v), 1);
  ASSERT_TRUE(sas_VtHasMate(v));
  Vertex* mate = sas_GetMateVt(v);
  // The half of the block the mate lies in.
  GeoPoint inside = P(0.25f, 0.25f, 0.5f);
  Region* r = nullptr;
  ASSERT_EQ(gbl_chk_region(GEO, &inside, &r), 1);
  VtxPnt vp{mate, GEO, 0, 0, 0};
  if (!gbl_chk_vr(r, &vp) || vp.vertex != mate) {
    inside = P(0.75f, 0.25f, 0.5f);
    ASSERT_EQ(gbl_chk_region(GEO, &inside, &r), 1);
  }
  Map_pnt pts[2] = {at(corner), at(inside)};
  CreateEdgeDsc d{{r, GEO}, 2, pts};
  Edge* e = nullptr;
  ASSERT_EQ(GblCreateNewEdge(&d, &tol, &e), 1);
  Vertex* a = nullptr;
  Vertex* b = nullptr;
  red_g_ve(e, &a, &b);
  EXPECT_TRUE(a == mate || b == mate);
  EXPECT_EQ(pts[0].vt, mate);
  expect_sound("edge to a crack vertex");
}

}  // namespace

namespace {

TEST_F(GblGeoCreate, EdgesAcrossFacesAndRegionsAlongPickedPoints) {
  // No points, and a single point: nothing made; one point says so.
  CreateEdgeDsc none{{nullptr, GEO}, 0, nullptr};
  EXPECT_EQ(gbl_create_gefr(&none), 0);
  EXPECT_TRUE(shown.empty());
  Map_pnt one[1] = {at(P(0.3f, 0.3f, 0.3f))};
  CreateEdgeDsc single{{nullptr, GEO}, 1, one};
  const std::string echo = kt::echoed([&] { EXPECT_EQ(gbl_create_gefr(&single), 0); });
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "No edge added to region");
  EXPECT_NE(echo.find("No edge added to region.\n"), std::string::npos);

  // Five points in front of the block side x = 0 and three inside: the
  // leading outside points are dropped (at most half of them), the line
  // enters the block through the side.
  std::vector<Map_pnt> pts;
  for (float x : {-0.5f, -0.4f, -0.3f, -0.2f, -0.1f, 0.2f, 0.3f, 0.4f})
    pts.push_back(at(P(x, 0.3f, 0.4f)));
  CreateEdgeDsc line{{nullptr, GEO}, static_cast<int>(pts.size()), pts.data()};
  const kt::RedCounts before = kt::red_counts(0);
  ASSERT_EQ(gbl_create_gefr(&line), 1);
  EXPECT_GT(kt::red_counts(0).edges, before.edges);
  for (Vertex* v : kt::red_level_vertices(0)) EXPECT_GE(xyz(v).x, -1e-5f);
  expect_sound("edge into the block");
}

}  // namespace
