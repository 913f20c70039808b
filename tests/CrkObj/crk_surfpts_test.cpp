// Points on a crack's surfaces near a front point, a Hermite front against
// the block's sides, and highlighting a front's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CrkObj/crk_crack.h"
#include "CrkObj/crk_geom.h"
#include "CrkObj/crk_grow_testing.h"
#include "Gsw/gsw_hilite.h"
#include "Sas/sas_fraccode.h"
#include "crk_capture.h"

namespace {

using namespace crk_grow_test;

class CrkSurfPts : public CrkGrowBlock {
 protected:
  void SetUp() override {
    CrkGrowBlock::SetUp();
    penny_ = kt::crk_penny_block(0.2f);
    ASSERT_TRUE(penny_.ok);
    red_setmodel(GEO_MODEL);
  }
  bool main_side(Face* f) {
    if (!f || !sas_FaceIsPartOfCrkObj(f, penny_.crack)) return false;
    const int side = sas_GetDSface(f);
    return side == sMain || side == sSymm;
  }
  // The penny lies in x = 0.25; e1 = e2 x e3 = +x, so the octagon about a
  // point lies in the plane x-y.
  static _locbasis xy_basis() {
    _locbasis b;
    b.e2 = GeoPoint{0, 1, 0};
    b.e3 = GeoPoint{0, 0, 1};
    GetSurfVector(&b);
    return b;
  }
  kt::CrkBlockCrack penny_;
};

TEST_F(CrkSurfPts, OctagonAboutAPointFindsTheCrackPlane) {
  _locbasis b = xy_basis();
  GeoPoint pt = {0.32f, 0.5f, 0.5f}, out{};
  float tol = 1e-4f, step = 0.1f;
  Face* face = nullptr;
  ASSERT_EQ(IntsctCrkSurf(penny_.crack, &pt, &tol, &step, &face, &b, &out), 1);
  EXPECT_NEAR(out.x, 0.25f, 1e-5f);
  EXPECT_NEAR(out.z, 0.5f, 1e-5f);
  // The hit lies on a chord of the octagon of radius 0.1 and the step is its
  // distance from the point.
  EXPECT_NEAR(step, GeoDist(&pt, &out), 1e-6f);
  EXPECT_GT(step, 0.1f * std::cos(22.5f * 3.14159265f / 180.0f) - 1e-5f);
  EXPECT_LE(step, 0.1f + 1e-5f);
  EXPECT_TRUE(main_side(face));

  // Starting from that face finds the same point on it directly.
  GeoPoint again{};
  float step2 = 0.1f;
  Face* given = face;
  ASSERT_EQ(IntsctCrkSurf(penny_.crack, &pt, &tol, &step2, &given, &b, &again), 1);
  EXPECT_EQ(given, face);
  EXPECT_NEAR(GeoDist(&again, &out), 0.0f, 1e-6f);

  // Out of reach of the crack plane: nothing, the step left as it was.
  GeoPoint far = {0.8f, 0.5f, 0.5f};
  float step3 = 0.1f;
  Face* none = nullptr;
  EXPECT_EQ(IntsctCrkSurf(penny_.crack, &far, &tol, &step3, &none, &b, &out), 0);
  EXPECT_EQ(step3, 0.1f);
}

TEST_F(CrkSurfPts, PointMappedOntoAFaceAndItsDistance) {
  _locbasis b = xy_basis();
  GeoPoint pt = {0.32f, 0.5f, 0.5f}, hit{};
  float tol = 1e-4f, step = 0.1f;
  Face* face = nullptr;
  ASSERT_EQ(IntsctCrkSurf(penny_.crack, &pt, &tol, &step, &face, &b, &hit), 1);

  // A point just off the face within the tolerance is mapped onto it.
  GeoPoint ref = {0.25f, 0.5f, 0.5f};
  GeoPoint p = {0.25f + 0.5f * tol, hit.y, hit.z};
  float d = 0.0f;
  ASSERT_EQ(PtOnCrkSurface(penny_.crack, &ref, &tol, &d, &face, &p), 1);
  EXPECT_NEAR(p.x, 0.25f, 1e-6f);
  EXPECT_NEAR(p.y, hit.y, 1e-6f);
  EXPECT_NEAR(p.z, hit.z, 1e-6f);
  EXPECT_NEAR(d, GeoDist(&ref, &p), 1e-6f);

  Face* no_face = nullptr;
  GeoPoint q = {0.27f, 0.5f, 0.5f};
  float d2 = -1.0f;
  EXPECT_EQ(PtOnCrkSurface(penny_.crack, &ref, &tol, &d2, &no_face, &q), 0);
  EXPECT_EQ(d2, -1.0f);
  EXPECT_EQ(q.x, 0.27f);
}

TEST_F(CrkSurfPts, AnyMainSideFaceUnderATestPoint) {
  _locbasis b = xy_basis();
  GeoPoint pt = {0.3f, 0.5f, 0.5f};
  float tol = 1e-3f, step = 0.0f;
  // Well inside one quarter of the penny: its only main-side face, whatever
  // face is handed in.
  GeoPoint inside = {0.25f, 0.59f, 0.53f};
  Face* face = nullptr;
  ASSERT_EQ(PtOnAnyCrkSurface(penny_.crack, &pt, &tol, &step, &face, &b, &inside), 1);
  EXPECT_TRUE(main_side(face));
  Face* same = face;
  ASSERT_EQ(PtOnAnyCrkSurface(penny_.crack, &pt, &tol, &step, &same, &b, &inside), 1);
  EXPECT_EQ(same, face);
  // On the line between two quarters: the face other than the one handed in.
  GeoPoint between = {0.25f, 0.5f, 0.55f};
  Face* first = nullptr;
  ASSERT_EQ(PtOnAnyCrkSurface(penny_.crack, &pt, &tol, &step, &first, &b, &between), 1);
  Face* second = first;
  ASSERT_EQ(PtOnAnyCrkSurface(penny_.crack, &pt, &tol, &step, &second, &b, &between), 1);
  EXPECT_TRUE(main_side(first));
  EXPECT_TRUE(main_side(second));
  EXPECT_NE(second, first);
  Face* back = second;
  ASSERT_EQ(PtOnAnyCrkSurface(penny_.crack, &pt, &tol, &step, &back, &b, &between), 1);
  EXPECT_EQ(back, first);
  // Off the crack: no crack face, the face handed in kept.
  GeoPoint off = {0.6f, 0.5f, 0.5f};
  Face* none = nullptr;
  EXPECT_EQ(PtOnAnyCrkSurface(penny_.crack, &pt, &tol, &step, &none, &b, &off), 0);
  EXPECT_EQ(none, nullptr);
}

// A Hermite front of one interval along x from 0.6 to 1.4 (length 0.8)
// crosses the block's side x = 1 at the length parameter 0.4.
struct StraightHermite {
  std::vector<float> x, y, z;
  HermSegment seg{};
  HermPoly poly{};
  StraightHermite(float x0, float x1) {
    for (int i = 0; i <= 4; ++i) {
      x.push_back(x0 + (x1 - x0) * i / 4.0f);
      y.push_back(0.5f);
      z.push_back(0.5f);
    }
    seg.n_pts = 5;
    seg.x = x.data();
    seg.y = y.data();
    seg.z = z.data();
    seg.len = x1 - x0;
  }
  ~StraightHermite() { HermPolyFree(&poly); }
};

TEST_F(CrkSurfPts, HermiteFrontAgainstTheSides) {
  StraightHermite h(0.6f, 1.4f);
  ASSERT_EQ(DetermineHermPolyCoefs(1, &h.seg, &h.poly, 0), 1);
  float tol = 1e-4f, sp = 0.0f, fp = 0.8f;
  Map_pnt out{};
  ASSERT_EQ(HermIntsctSurfAtPar(GEO, 0, &h.poly, &tol, &sp, &fp, &out), 1);
  EXPECT_NEAR(out.x, 1.0f, 1e-5f);
  EXPECT_NEAR(out.y, 0.5f, 1e-4f);
  EXPECT_NEAR(out.z, 0.5f, 1e-4f);
  ASSERT_NE(out.face, nullptr);
  EXPECT_FALSE(sas_FaceIsPartOfCrk(out.face));
  // The caller's window is kept.
  EXPECT_EQ(sp, 0.0f);
  EXPECT_EQ(fp, 0.8f);

  // A short front in the block's middle reaches no side within its window.
  StraightHermite inner(0.45f, 0.55f);
  ASSERT_EQ(DetermineHermPolyCoefs(1, &inner.seg, &inner.poly, 0), 1);
  float sp2 = 0.0f, fp2 = 0.1f;
  crk_test::EchoCapture echo;
  EXPECT_EQ(HermIntsctSurfAtPar(GEO, 0, &inner.poly, &tol, &sp2, &fp2, &out), 0);
  EXPECT_EQ(echo.text(), "Hermitian did not intersect a surface.\n");
}

TEST_F(CrkSurfPts, HighlightingAFrontHandsOverItsEdgesInOrder) {
  ThreeDCrkRec* c = crk_3d(penny_.crack);
  lstHandle elst = c->fronts[0].elst;
  std::vector<Edge*> want;
  for (lstPos p = lstFIRST(elst); p != lstEND(elst); p = lstNEXT(elst, p)) {
    lstPtr x = nullptr;
    lstRETRIEVE(elst, p, &x);
    want.push_back(*static_cast<Edge**>(x));
  }
  ASSERT_FALSE(want.empty());
  HiliteEdgeLST(elst);
  ASSERT_EQ(gsw_hilite_edges_count(), static_cast<int>(want.size()));
  EXPECT_EQ(std::vector<Edge*>(gsw_hilite_edges_last(), gsw_hilite_edges_last() + want.size()),
            want);
  HiliteEdgeLST(nullptr);
  EXPECT_EQ(gsw_hilite_edges_count(), 0);
}

}  // namespace
