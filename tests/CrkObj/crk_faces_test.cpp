// Crack faces from loops of edges in the block, and the segment tests the
// loop splitting uses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "Err/err.h"
#include "Gbl/gbl_newgeom.h"
#include "Red/red.h"
#include "Utl/utl_mem.h"
#include "crk_capture.h"
#include "support/crack_models.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"

namespace {

GeoPoint P(float x, float y, float z) { return GeoPoint{x, y, z}; }

// Lines are built from two end points; a and b are copies, so their addresses can go to GeoGenLine
// even when the caller passes temporaries.
GeoLine L(GeoPoint a, GeoPoint b) {
  GeoLine l;
  GeoGenLine(&a, &b, &l);
  return l;
}

TEST(CrkSegments, IntersectionWithinTolerance) {
  // "at" is read only where "meet" is 1, so the rows that miss leave it empty. In the fourth row
  // the lines cross at (1.5, 1.5, 0), past the second segment's end (1.6, 1.4, 0) and past the
  // first one's end (1, 1, 0) too.
  struct Case {
    GeoPoint a0, a1, b0, b1;
    int meet;
    GeoPoint at;
  } cases[] = {
      {P(0, 0, 0), P(1, 1, 0), P(0, 1, 0), P(1, 0, 0), 1, P(0.5f, 0.5f, 0)},
      // Skew by 1e-4, within the tolerance.
      {P(0, 0, 0), P(1, 1, 0), P(0, 1, 1e-4f), P(1, 0, 1e-4f), 1, P(0.5f, 0.5f, 0)},
      // Skew by 0.01: apart.
      {P(0, 0, 0), P(1, 1, 0), P(0, 1, 0.01f), P(1, 0, 0.01f), 0, {}},
      // The lines meet beyond the end of the second segment.
      {P(0, 0, 0), P(1, 1, 0), P(2, 1, 0), P(1.6f, 1.4f, 0), 0, {}},
      // Parallel.
      {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0), P(1, 1, 0), 0, {}},
  };
  for (auto& c : cases) {
    GeoLine a = L(c.a0, c.a1), b = L(c.b0, c.b1);
    // Lies between the two skew gaps of the table: 1e-4 still counts as meeting, 0.01 does not.
    float tol = 1e-3f;
    // Starts far from each expected point, so a hit reported without writing the point fails the
    // checks below.
    GeoPoint at{9, 9, 9};
    EXPECT_EQ(crk_lib_IntersectLines(&a, &b, &tol, &at), c.meet);
    if (c.meet) {
      EXPECT_NEAR(at.x, c.at.x, 1e-5f);
      EXPECT_NEAR(at.y, c.at.y, 1e-5f);
      // In the skew row the second segment runs at z = 1e-4 while 0 is expected to within 1e-5:
      // the point must lie on the first line, as a midpoint at 5e-5 would fail.
      EXPECT_NEAR(at.z, c.at.z, 1e-5f);
    }
  }
}

TEST(CrkSegments, ExactIntersectionOfLines) {
  GeoLine a = L(P(0, 0, 0), P(1, 1, 0)), b = L(P(0, 1, 0), P(1, 0, 0));
  EXPECT_EQ(crk_lib_IntersectLines_old(&a, &b), 1);
  GeoLine skew = L(P(0, 1, 1e-6f), P(1, 0, 1e-6f));
  // This variant takes no tolerance, so a skew of 1e-6 is already a miss.
  EXPECT_EQ(crk_lib_IntersectLines_old(&a, &skew), 0);
  GeoLine par = L(P(0, 1, 0), P(1, 2, 0));
  EXPECT_EQ(crk_lib_IntersectLines_old(&a, &par), 0);
  GeoLine same = L(P(2, 2, 0), P(3, 3, 0));
  // Collinear lines count as meeting although the stretches (0..1) and (2..3) do not overlap: the
  // segment ends play no part here, unlike in crk_lib_IntersectLines.
  EXPECT_EQ(crk_lib_IntersectLines_old(&a, &same), 1);
}

TEST(CrkFaces, TwoEdgesAreRefusedWithTheirCount) {
  crk_test::EchoCapture echo;
  float tol = 1e-4f;
  // Null edges and a null region suffice, because the count has to be refused before either is
  // used.
  Edge* edges[2] = {};
  int nf = 0, ns = 0;
  Face** faces = nullptr;
  Edge** split = nullptr;
  EXPECT_EQ(crk_lib_FaceFromEdges(&tol, 2, edges, nullptr, &nf, &faces, &ns, &split), 0);
  EXPECT_EQ(echo.text(), "crk_lib_FaceFromEdges: Error adding face; 2 edges\n");
  EXPECT_EQ(nf, 0);
  EXPECT_EQ(faces, nullptr);
}

class CrkBlockFaces : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::geo_init();
    red_set_qlevel(0);
    gbl_install_crk_hooks();
    block_ = kt::crk_block();
    ASSERT_TRUE(block_.ok);
    red_setmodel(GEO_MODEL);
    GeoPoint c = {0.5f, 0.5f, 0.5f};
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_EQ(gbl_chk_region(GEO, &c, &solid_), 1);
  }
  void TearDown() override {
    kt::geo_clear();
    err_reset();
  }
  // A wire edge through the points in the block's region.
  Edge* wire(std::vector<GeoPoint> pts) {
    std::vector<Map_pnt> mp(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      mp[i] = Map_pnt{};
      mp[i].x = pts[i].x, mp[i].y = pts[i].y, mp[i].z = pts[i].z;
      mp[i].c_tol = 1e-4f;
    }
    // The descriptor only points at mp's storage, so mp has to outlive the creation call.
    CreateEdgeDsc d{{solid_, GEO}, static_cast<int>(mp.size()), mp.data()};
    float tol = 1e-4f;
    Edge* e = nullptr;
    // EXPECT, since ASSERT cannot be used in a function that returns a value; the callers
    // therefore check the returned edges for null themselves.
    EXPECT_EQ(GblCreateNewEdge(&d, &tol, &e), 1);
    red_setmodel(GEO_MODEL);
    return e;
  }
  kt::CrkBlock block_;
  Region* solid_ = nullptr;  // the block's region (not the free region)
};

TEST_F(CrkBlockFaces, SegmentInsideLeavingAndAlongAFace) {
  // The results told apart below are 1 for a segment inside, 2 for one that leaves the region and
  // 0 for one along a face. The 1e-6 offset of the last segment is far below this tolerance, so it
  // counts as lying on the side.
  float tol = 1e-3f;
  float a[3] = {0.2f, 0.2f, 0.2f}, b[3] = {0.8f, 0.7f, 0.6f};
  EXPECT_EQ(crk_lib_LineInReg(a, b, solid_, &tol), 1);
  float c[3] = {0.5f, 0.5f, 0.5f}, d[3] = {1.5f, 0.5f, 0.5f};
  EXPECT_EQ(crk_lib_LineInReg(c, d, solid_, &tol), 2);
  // Along the side z = 0, a hair inside it.
  float e[3] = {0.1f, 0.2f, 1e-6f}, f[3] = {0.9f, 0.6f, 1e-6f};
  EXPECT_EQ(crk_lib_LineInReg(e, f, solid_, &tol), 0);
}

TEST_F(CrkBlockFaces, ATriangleBecomesOneFaceWithoutSearch) {
  const int faces_before = kt::red_counts(0).faces;
  const float z = 0.5f;
  // Each wire starts where the one before ends, and the last returns to (0.2, 0.2), which closes
  // the loop.
  Edge* edges[3] = {wire({P(0.2f, 0.2f, z), P(0.7f, 0.2f, z)}),
                    wire({P(0.7f, 0.2f, z), P(0.3f, 0.6f, z)}),
                    wire({P(0.3f, 0.6f, z), P(0.2f, 0.2f, z)})};
  for (Edge* e : edges) ASSERT_NE(e, nullptr);
  float tol = 1e-4f;
  int nf = 0, ns = 0;
  Face** faces = nullptr;
  Edge** split = nullptr;
  EXPECT_EQ(crk_lib_FaceFromEdges(&tol, 3, edges, solid_, &nf, &faces, &ns, &split), 1);
  EXPECT_EQ(nf, 1);
  EXPECT_EQ(ns, 0);
  EXPECT_EQ(kt::red_counts(0).faces, faces_before + 1);
  // The caller frees the returned arrays; the faces and edges they list stay in the model.
  if (faces) utl_free(faces);
  if (split) utl_free(split);
}

TEST_F(CrkBlockFaces, QuarterEllipseLoopGetsACornerCutOff) {
  // A quarter-elliptical flaw in z = 0.5 about (0.2, 0.2): legs of three
  // straight edges along x and y, the arc as two spline edges: eight edges,
  // three corners of about 90 degrees.
  const float z = 0.5f, cx = 0.2f, cy = 0.2f, a = 0.6f, b = 0.4f;
  // Five points at equal steps of the ellipse's parameter, which is not the polar angle when a and
  // b differ. Both ends are included, so neighbouring arcs share their joint.
  auto arc = [&](float t0, float t1) {
    std::vector<GeoPoint> p;
    for (int i = 0; i <= 4; ++i) {
      const float t = t0 + (t1 - t0) * i / 4.0f;
      p.push_back(P(cx + a * std::cos(t), cy + b * std::sin(t), z));
    }
    return p;
  };
  const float half_pi = 1.5707963f;
  // The loop runs from the corner (0.2, 0.2) along x, over the arc and back down y. The corners
  // are there, at (0.8, 0.2) and at (0.2, 0.6).
  std::vector<Edge*> edges = {
      wire({P(cx, cy, z), P(cx + 0.2f, cy, z)}),
      wire({P(cx + 0.2f, cy, z), P(cx + 0.4f, cy, z)}),
      wire({P(cx + 0.4f, cy, z), P(cx + a, cy, z)}),
      wire(arc(0.0f, half_pi / 2)),
      wire(arc(half_pi / 2, half_pi)),
      wire({P(cx, cy + b, z), P(cx, cy + 0.27f, z)}),
      wire({P(cx, cy + 0.27f, z), P(cx, cy + 0.13f, z)}),
      wire({P(cx, cy + 0.13f, z), P(cx, cy, z)}),
  };
  for (Edge* e : edges) ASSERT_NE(e, nullptr);
  // Counted after the eight wires exist, so the difference checked later is only what the face
  // call adds.
  const int edges_before = kt::red_counts(0).edges;
  float tol = 1e-4f;
  int nf = 0, ns = 0;
  Face** faces = nullptr;
  Edge** split = nullptr;
  EXPECT_EQ(crk_lib_FaceFromEdges(&tol, 8, edges.data(), solid_, &nf, &faces, &ns, &split),
            1);
  // One new edge: the chord across one of the three corners (the first of
  // at most 95 degrees in loop order), and no split of a loop edge.
  EXPECT_EQ(ns, 0);
  EXPECT_EQ(kt::red_counts(0).edges, edges_before + 1);
  // cos and sin of 45 degrees: "mid" is the joint of the two arcs, about (0.624, 0.483).
  const float m = 0.70710678f;
  const GeoPoint mid = P(cx + a * m, cy + b * m, z);
  // Each chord joins the far ends of the two edges that meet at one corner; for (0.2, 0.2) these
  // are (0.4, 0.2) and (0.2, 0.33).
  const std::vector<std::pair<GeoPoint, GeoPoint>> chords = {
      {P(cx + 0.2f, cy, z), P(cx, cy + 0.13f, z)},
      {P(cx + 0.4f, cy, z), mid},
      {mid, P(cx, cy + 0.27f, z)}};
  auto is = [](GeoPoint g, GeoPoint h) {
    return std::fabs(g.x - h.x) < 1e-3f && std::fabs(g.y - h.y) < 1e-3f &&
           std::fabs(g.z - h.z) < 1e-3f;
  };
  bool chord = false;
  // The count shows that one edge was added, this search shows where. An edge's ends are the
  // vertices of an edgeuse and of its mate, and since the edge may run either way, both orders are
  // compared.
  for (Edge* e : kt::red_level_edges(0)) {
    Edgeuse* eu = e->eeu_ptr;
    GeoPoint p = kt::red_xyz(eu->euvu_ptr->vuv_ptr);
    GeoPoint q = kt::red_xyz(eu->eueu_mate_ptr->euvu_ptr->vuv_ptr);
    for (const auto& c : chords)
      if ((is(p, c.first) && is(q, c.second)) || (is(q, c.first) && is(p, c.second))) chord = true;
  }
  EXPECT_TRUE(chord);
  EXPECT_GE(nf, 1);
  if (faces) utl_free(faces);
  if (split) utl_free(split);
}

}  // namespace
