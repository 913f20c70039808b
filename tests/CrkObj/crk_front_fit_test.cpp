// Fits of new crack fronts and where they meet the model's faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_grow_testing.h"
#include "Dgb/dgb_crkgrow.h"
#include "Gsw/gsw_hilite.h"

namespace {

using namespace crk_grow_test;

int count_of(const SifResp* r) { return r->n_sdv + 1; }

GeoPoint xyz(const Reg_pnt& p) { return GeoPoint{p.pt.x, p.pt.y, p.pt.z}; }

// Distance of a point from the faces of the unit block.
float off_block_face(const GeoPoint& p) {
  float d = 1e9f;
  for (float c : {p.x, p.y, p.z}) d = std::min({d, std::fabs(c), std::fabs(c - 1.0f)});
  return d;
}

// The automatic fit of new points pts with the given type and order.
int auto_fit(OdcObject crack, Edge* edge, std::vector<float>& pts, int type, int order) {
  DgbAutoProp ap{};
  ap.poly_type = type;
  ap.poly_order = order;
  return int(OdcSendMsg(crack, "showNewFrontAuto", OdcPtrArg(edge), OdcPtrArg(pts.data()),
                        OdcPtrArg(&ap)));
}

class CrkFrontFit : public CrkGrowBlock {};

// A closed front: the Hermite fit of new points on a circle of radius
// a + da stays on that circle.
TEST_F(CrkFrontFit, PennyGrowsOnACircle) {
  kt::CrkBlockCrack penny = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(penny.ok);
  SifResp* r = fill_front(penny.crack, 0, 32, [](const GeoPoint&) { return 1.0f; });
  ASSERT_NE(r, nullptr);
  const int n = count_of(r);
  std::vector<float> pts;
  const float R = 0.22f;
  for (int i = 0; i < n; ++i) {
    const GeoPoint& p = r->pt_list[i];
    const float phi = std::atan2(p.z - 0.5f, p.y - 0.5f);
    pts.insert(pts.end(), {0.25f, 0.5f + R * std::cos(phi), 0.5f + R * std::sin(phi)});
  }
  DgbAutoProp ap{};
  ap.poly_type = 0;
  ap.poly_order = 0;
  ASSERT_EQ(OdcSendMsg(penny.crack, "showNewFrontAuto", OdcPtrArg(front_edge(penny.crack)),
                       OdcPtrArg(pts.data()), OdcPtrArg(&ap)),
            1);
  EXPECT_EQ(r->fit_avail, CrkTrue);
  EXPECT_EQ(OdcSendMsg(penny.crack, "fitAvail", 0), 1);
  for (int i = 0; i < n; ++i) {
    const GeoPoint p = xyz(r->fit_pts[i]);
    EXPECT_NEAR(p.x, 0.25f, 1e-4);
    EXPECT_NEAR(dist(p, penny.centre), R, 0.005 * R) << i;
    EXPECT_NE(r->fit_pts[i].reg, nullptr);
  }
  // Interactively the closed fit needs no dialog.
  const int shown = DgbCrkGrowCount(DGB_CRK_POLY);
  int division = -1;
  ASSERT_EQ(OdcSendMsg(penny.crack, "showNewFront", OdcPtrArg(front_edge(penny.crack)),
                       OdcPtrArg(pts.data()), OdcPtrArg(&division)),
            1);
  EXPECT_EQ(DgbCrkGrowCount(DGB_CRK_POLY), shown);
  EXPECT_EQ(gsw_hilite_pts_count(), n);
}

// A closed front with a piece of three points cannot be fitted: points
// placed so that the penny's first arc holds three of them.
TEST_F(CrkFrontFit, ClosedPieceOfThreePointsFails) {
  kt::CrkBlockCrack penny = kt::crk_penny_block(0.2f);
  ASSERT_TRUE(penny.ok);
  ThreeDCrkRec* c = crk_3d(penny.crack);
  lstHandle vlst = c->fronts[0].vlst;
  ASSERT_GE(lstSIZE(vlst), 4);
  std::vector<GeoPoint> v;
  for (int k = 1; k <= 4; ++k) {
    lstPtr e = nullptr;
    lstRETRIEVE(vlst, lstNUM(vlst, k), &e);
    GeoPoint p;
    red_vertex_xyz(*static_cast<Vertex**>(e), &p);
    v.push_back(p);
  }
  v.push_back(v[0]);
  const int at[5] = {0, 2, 5, 8, 11};
  AllocSifResp(penny.crack, 0, 11);
  SifResp* r = &c->sif_resp[0];
  for (int k = 0; k < 4; ++k)
    for (int i = at[k]; i <= at[k + 1]; ++i) {
      const float t = float(i - at[k]) / float(at[k + 1] - at[k]);
      r->pt_list[i] = GeoPoint{v[size_t(k)].x + t * (v[size_t(k + 1)].x - v[size_t(k)].x),
                               v[size_t(k)].y + t * (v[size_t(k + 1)].y - v[size_t(k)].y),
                               v[size_t(k)].z + t * (v[size_t(k + 1)].z - v[size_t(k)].z)};
    }
  std::vector<float> pts;
  for (int i = 0; i < 12; ++i)
    pts.insert(pts.end(), {r->pt_list[i].x, 0.5f + 1.1f * (r->pt_list[i].y - 0.5f),
                           0.5f + 1.1f * (r->pt_list[i].z - 0.5f)});
  DgbAutoProp ap{};
  ap.poly_order = 0;  // a fit through the points, no polynomial
  EXPECT_EQ(OdcSendMsg(penny.crack, "showNewFrontAuto", OdcPtrArg(front_edge(penny.crack)),
                       OdcPtrArg(pts.data()), OdcPtrArg(&ap)),
            0);
  EXPECT_EQ(r->fit_avail, CrkFalse);
}

class CornerFit : public CrkGrowBlock {
 protected:
  void SetUp() override {
    CrkGrowBlock::SetUp();
    corner = kt::crk_corner_block();
    ASSERT_TRUE(corner.ok);
    edge = front_edge(corner.crack);
    ASSERT_NE(edge, nullptr);
    r = fill_front(corner.crack, 0, 20, [](const GeoPoint&) { return 1.0f; });
    ASSERT_NE(r, nullptr);
    if (crk_3d(corner.crack)->tolerance <= 0.0f) OdcSendMsg(corner.crack, "setCrackTolerance");
    tol = crk_3d(corner.crack)->tolerance;
    ASSERT_GT(tol, 0.0f);
    // New points on a quarter circle about the block edge y = 1, z = 0
    // in the plane x = 0.75 (away from the crack), its ends short of the
    // faces z = 0 and y = 1.
    const int n = count_of(r);
    const double t0 = 0.06, t1 = std::acos(-1.0) / 2 - 0.06;
    for (int i = 0; i < n; ++i) {
      const double t = t0 + (t1 - t0) * i / (n - 1);
      pts.insert(pts.end(), {0.75f, float(1 - radius * std::cos(t)), float(radius * std::sin(t))});
    }
  }
  void expect_fit_on_faces() {
    const int n = count_of(r);
    EXPECT_NE(r->fit_pts[0].pt.face, nullptr);
    EXPECT_NE(r->fit_pts[n - 1].pt.face, nullptr);
    EXPECT_LE(off_block_face(xyz(r->fit_pts[0])), tol);
    EXPECT_LE(off_block_face(xyz(r->fit_pts[n - 1])), tol);
    EXPECT_NEAR(r->fit_pts[0].pt.y, 1.0f - radius, 0.01f);
    EXPECT_NEAR(r->fit_pts[0].pt.z, 0.0f, tol);
    EXPECT_NEAR(r->fit_pts[n - 1].pt.z, radius, 0.01f);
    EXPECT_NEAR(r->fit_pts[n - 1].pt.y, 1.0f, tol);
    const GeoPoint centre{0.75f, 1.0f, 0.0f};
    for (int i = 1; i < n - 1; ++i) {
      const GeoPoint p = xyz(r->fit_pts[i]);
      EXPECT_NEAR(p.x, 0.75f, 1e-4) << i;
      EXPECT_NEAR(dist(p, centre), radius, 0.005f * radius) << i;
    }
  }
  kt::CrkBlockCrack corner;
  Edge* edge = nullptr;
  SifResp* r = nullptr;
  float tol = 0.0f;
  const float radius = 0.4f;
  std::vector<float> pts;
};

// An open front: the automatic single fit puts both ends on the block's
// faces and keeps the interior on the grown front.
TEST_F(CornerFit, AutomaticSingleFit) {
  ASSERT_EQ(auto_fit(corner.crack, edge, pts, 0, 4), 1);
  expect_fit_on_faces();
  // Consecutive fitted points never share a face.
  const int n = count_of(r);
  for (int i = 1; i < n; ++i) {
    if (r->fit_pts[i].pt.face) {
      EXPECT_NE(r->fit_pts[i].pt.face, r->fit_pts[i - 1].pt.face) << i;
    }
  }
}

// The automatic order choice and type rewriting.
TEST_F(CornerFit, AutomaticOrderChoice) {
  DgbAutoProp ap{};
  ap.poly_type = 2;
  ap.poly_order = 0;
  ASSERT_EQ(OdcSendMsg(corner.crack, "showNewFrontAuto", OdcPtrArg(edge), OdcPtrArg(pts.data()),
                       OdcPtrArg(&ap)),
            1);
  EXPECT_EQ(ap.poly_type, 0);
  expect_fit_on_faces();
  // Type -1: only the ends move, the interior keeps the new points.
  ap.poly_type = -1;
  ap.poly_order = 3;
  ASSERT_EQ(OdcSendMsg(corner.crack, "showNewFrontAuto", OdcPtrArg(edge), OdcPtrArg(pts.data()),
                       OdcPtrArg(&ap)),
            1);
  EXPECT_EQ(ap.poly_type, 0);
  const int n = count_of(r);
  for (int i = 1; i < n - 1; ++i)
    if (!r->fit_pts[i].pt.face) {
      EXPECT_EQ(r->fit_pts[i].pt.x, pts[size_t(3 * i)]);
      EXPECT_EQ(r->fit_pts[i].pt.z, pts[size_t(3 * i + 2)]);
    }
  EXPECT_NE(r->fit_pts[0].pt.face, nullptr);
}

// The interactive fit: the first dialog offers a piecewise fit of order 2
// on a front of several edges; orders above 6 are refused.
TEST_F(CornerFit, InteractiveFitAndRefusedOrder) {
  int n_edges = 0;
  OdcSendMsg(corner.crack, "getNumCrkFrntEdges", 0, OdcPtrArg(&n_edges));
  int division = -1;
  DgbPoly answer{};
  answer.poly_type = 0;
  answer.fixed_order = 3;
  answer.use_fit = 1;
  answer.edge_division = 1;
  DgbSetPolyAnswer(1, &answer);
  ASSERT_EQ(OdcSendMsg(corner.crack, "showNewFront", OdcPtrArg(edge), OdcPtrArg(pts.data()),
                       OdcPtrArg(&division)),
            1);
  EXPECT_EQ(DgbPolyShown()->poly_type, n_edges == 1 ? 0 : 1);
  EXPECT_EQ(DgbPolyShown()->fixed_order, n_edges == 1 ? 3 : 2);
  EXPECT_EQ(division, 1);
  expect_fit_on_faces();
  EXPECT_EQ(gsw_hilite_pts_count(), count_of(r));
  // The trial fit of the dialog leaves the stored fit alone.
  const Reg_pnt kept = r->fit_pts[3];
  DgbPoly trial = answer;
  trial.fixed_order = 2;
  std::vector<float> out(pts.size(), -1.0f);
  ASSERT_EQ(OdcSendMsg(corner.crack, "showNewFront_Helper", OdcPtrArg(edge), OdcPtrArg(&trial),
                       OdcPtrArg(out.data())),
            1);
  EXPECT_EQ(r->fit_pts[3].pt.x, kept.pt.x);
  EXPECT_LE(off_block_face(GeoPoint{out[0], out[1], out[2]}), tol);
  // Order 7 cannot be held.
  trial.fixed_order = 7;
  EXPECT_EQ(OdcSendMsg(corner.crack, "showNewFront_Helper", OdcPtrArg(edge), OdcPtrArg(&trial),
                       OdcPtrArg(out.data())),
            0);
  DgbAutoProp ap{};
  ap.poly_type = 0;
  ap.poly_order = 9;
  r->fit_avail = CrkFalse;
  EXPECT_EQ(OdcSendMsg(corner.crack, "showNewFrontAuto", OdcPtrArg(edge), OdcPtrArg(pts.data()),
                       OdcPtrArg(&ap)),
            0);
  // A cancelled dialog fits nothing.
  DgbSetPolyAnswer(0, nullptr);
  EXPECT_EQ(OdcSendMsg(corner.crack, "showNewFront", OdcPtrArg(edge), OdcPtrArg(pts.data()),
                       OdcPtrArg(&division)),
            0);
}

// The piecewise fit: one piece per front edge, the junctions inside the
// model marked.
TEST_F(CornerFit, PiecewiseFit) {
  int n_edges = 0;
  OdcSendMsg(corner.crack, "getNumCrkFrntEdges", 0, OdcPtrArg(&n_edges));
  DgbAutoProp ap{};
  ap.poly_type = 1;
  ap.poly_order = 3;
  ASSERT_EQ(OdcSendMsg(corner.crack, "showNewFrontAuto", OdcPtrArg(edge), OdcPtrArg(pts.data()),
                       OdcPtrArg(&ap)),
            1);
  expect_fit_on_faces();
  const int n = count_of(r);
  int junctions = 0;
  for (int i = 1; i < n - 1; ++i)
    if (r->fit_pts[i].pt.face == reinterpret_cast<Face*>(std::intptr_t(1))) ++junctions;
  EXPECT_EQ(junctions, n_edges - 1);
}

// A front of one edge with two points (the through crack's front across
// the block, x = 0.5, y = 0.5): the straight fit meets the faces z = 1 and
// z = 0 at its two ends, and both ends are surface points, so the growth
// has the two break points its new front edge needs.
TEST_F(CrkFrontFit, TwoPointFrontEndsOnTheFacesItCrosses) {
  kt::CrkBlockCrack through = kt::crk_through_block();
  ASSERT_TRUE(through.ok);
  // One interval: the front's two vertices are its points.
  ThreeDCrkRec* rec = crk_3d(through.crack);
  lstHandle vlst = rec->fronts[0].vlst;
  ASSERT_EQ(lstSIZE(vlst), 2);
  AllocSifResp(through.crack, 0, 1);
  SifResp* r = &rec->sif_resp[0];
  ASSERT_EQ(count_of(r), 2);
  for (int k = 0; k < 2; ++k) {
    lstPtr e = nullptr;
    lstRETRIEVE(vlst, lstNUM(vlst, k + 1), &e);
    red_vertex_xyz(*static_cast<Vertex**>(e), &r->pt_list[k]);
  }
  if (crk_3d(through.crack)->tolerance <= 0.0f) OdcSendMsg(through.crack, "setCrackTolerance");
  const float tol = crk_3d(through.crack)->tolerance;
  struct Case {
    const char* name;
    GeoPoint a, b;  // the new points; the front runs from z = 1 to z = 0
  };
  const Case cases[] = {
      {"ahead in the crack's plane, on the interior face", {0.5f, 0.51f, 1.0f}, {0.5f, 0.51f, 0.0f}},
      {"kinked into one half, short of both faces", {0.6f, 0.6f, 0.9f}, {0.6f, 0.6f, 0.1f}},
      {"kinked into the other half, past the middle", {0.4f, 0.6f, 0.6f}, {0.4f, 0.6f, 0.4f}},
  };
  Edge* edge = front_edge(through.crack);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The new points in front order.
    const bool forward = r->pt_list[0].z > r->pt_list[1].z;
    const GeoPoint first = forward ? c.a : c.b, last = forward ? c.b : c.a;
    std::vector<float> pts{first.x, first.y, first.z, last.x, last.y, last.z};
    ASSERT_EQ(auto_fit(through.crack, edge, pts, 0, 1), 1);
    for (int i = 0; i < 2; ++i) {
      const Reg_pnt& p = r->fit_pts[i];
      const GeoPoint want = i == 0 ? first : last;
      EXPECT_NE(p.pt.face, nullptr) << i;
      EXPECT_NE(p.pt.face, reinterpret_cast<Face*>(std::intptr_t(1))) << i;
      EXPECT_NEAR(p.pt.z, want.z > 0.5f ? 1.0f : 0.0f, tol) << i;
      EXPECT_NEAR(p.pt.x, want.x, 1e-4) << i;
      EXPECT_NEAR(p.pt.y, want.y, 1e-4) << i;
    }
    EXPECT_NE(r->fit_pts[0].pt.face, r->fit_pts[1].pt.face);
    EXPECT_EQ(r->fit_pts[0].reg, r->fit_pts[1].reg);
  }
}

TEST_F(CornerFit, VertexMatching) {
  lstHandle vlst = crk_3d(corner.crack)->fronts[0].vlst;
  const int nv = lstSIZE(vlst);
  ASSERT_GE(nv, 2);
  const int n = count_of(r);
  std::vector<GeoPoint> out(static_cast<size_t>(nv));
  std::vector<int> idx(static_cast<size_t>(nv), -1);
  ASSERT_EQ(GetSegEndPosition(vlst, out.data(), idx.data(), n, r->pt_list, r->new_pts), 1);
  EXPECT_EQ(idx.front(), 0);
  EXPECT_EQ(idx.back(), n - 1);
  for (int k = 1; k < nv; ++k) EXPECT_GT(idx[size_t(k)], idx[size_t(k - 1)]);
  EXPECT_EQ(out.back().x, r->new_pts[n - 1].x);
  // Fewer points than vertices to search: no match.
  EXPECT_EQ(GetSegEndPosition(vlst, out.data(), idx.data(), 0, r->pt_list, r->new_pts), 0);
}

}  // namespace
