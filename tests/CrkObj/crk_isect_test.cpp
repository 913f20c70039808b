// Fitted fronts and lines against the block's sides, and the circle of
// chords about a front point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CrkObj/crk_geom.h"
#include "CrkObj/crk_utl.h"
#include "Err/err.h"
#include "Gbl/gbl_newgeom.h"
#include "Red/red.h"
#include "Utl/utl_mem.h"
#include "crk_capture.h"
#include "support/crack_models.h"
#include "support/geo_models.h"
#include "support/red_fixtures.h"

namespace {

// Holds a unit block for each test, with the geometry model made current once the block exists.
class CrkIsect : public testing::Test {
 protected:
  void SetUp() override {
    err_kalv();
    kt::geo_init();
    red_set_qlevel(0);
    block_ = kt::crk_block();
    ASSERT_TRUE(block_.ok);
    red_setmodel(GEO_MODEL);
  }
  void TearDown() override {
    kt::geo_clear();
    err_reset();
  }
  // The face of the block carrying a point.
  Face* face_at(GeoPoint p) {
    // Gives null when no face is found for the point. The tests compare face pointers through this
    // lookup and so do not depend on the order of the block's faces.
    float tol = 1e-4f;
    Map_pnt m{};
    return gbl_clstpt_face(GEO, &tol, &p, &m, 0) ? m.face : nullptr;
  }
  kt::CrkBlock block_;
};

// A quadratic front x = 0.12 + 0.8 u, y = 0.5 + 0.1 u^2, z = 0.5: it
// reaches the side x = 1 at u = 1.1, 0.1 beyond its last fitted point.
std::vector<GeoPoint> front_coefs() {
  std::vector<GeoPoint> pts;
  // Nine samples at u = 0, 1/8, ... 1. They lie on an exact quadratic, so the degree 2 fit gives
  // back its coefficients, constant term first.
  for (int i = 0; i <= 8; ++i) {
    const float u = i / 8.0f;
    pts.push_back(GeoPoint{0.12f + 0.8f * u, 0.5f + 0.1f * u * u, 0.5f});
  }
  std::vector<GeoPoint> coefs(3);
  EXPECT_EQ(FitPolyToCoords(2, static_cast<int>(pts.size()), pts.data(), coefs.data()), 1);
  return coefs;
}

TEST_F(CrkIsect, FittedFrontEndingShortOfASideReachesIt) {
  std::vector<GeoPoint> coefs = front_coefs();
  float tol = 1e-4f, sp = 0.5f, fp = 1.0f, par = 0.0f;
  Map_pnt out{};
  // The 1 after the window searches onward from its end, fp. The hit at u = 1.1 lies outside the
  // window 0.5 to 1, at y = 0.5 + 0.1 * 1.21 = 0.621.
  ASSERT_EQ(PolyIntsctSurfAtPar(GEO, 2, coefs.data(), &tol, &sp, &fp, 1, &out, &par, 0, nullptr),
            1);
  EXPECT_NEAR(out.x, 1.0f, 1e-5f);
  GeoPoint on_curve;
  EvaluatePoly(2, coefs.data(), &par, &on_curve);
  const GeoPoint hit = {out.x, out.y, out.z};
  EXPECT_LE(GeoDist(&on_curve, &hit), 10 * tol);
  EXPECT_NEAR(par, 1.1f, 1e-3f);
  EXPECT_EQ(out.face, face_at(GeoPoint{1.0f, 0.6f, 0.5f}));
  // The caller's window is kept.
  EXPECT_EQ(sp, 0.5f);
  EXPECT_EQ(fp, 1.0f);
}

TEST_F(CrkIsect, StartEndSearchesTheOtherSide) {
  std::vector<GeoPoint> coefs = front_coefs();
  // Backwards from the start: x = 0 at u = -0.15.
  float tol = 1e-4f, sp = 0.0f, fp = 0.5f, par = 0.0f;
  Map_pnt out{};
  // The 0 after the window searches back from its start, sp, where 0.12 + 0.8 u = 0 gives u =
  // -0.15.
  ASSERT_EQ(PolyIntsctSurfAtPar(GEO, 2, coefs.data(), &tol, &sp, &fp, 0, &out, &par, 0, nullptr),
            1);
  EXPECT_NEAR(out.x, 0.0f, 1e-5f);
  EXPECT_NEAR(par, -0.15f, 1e-3f);
}

TEST_F(CrkIsect, NoSurfaceInReachIsReported) {
  // A short straight front in the middle of the block, along y.
  GeoPoint coefs[2] = {{0.5f, 0.45f, 0.5f}, {0.0f, 0.1f, 0.0f}};
  float tol = 1e-4f, sp = 0.5f, fp = 1.0f, par = 0.0f;
  Map_pnt out{};
  crk_test::EchoCapture echo;
  // Even at u = 2 the line has only reached y = 0.45 + 0.2 = 0.65, still inside the block, so
  // there is nothing to hit.
  EXPECT_EQ(PolyIntsctSurfAtPar(GEO, 1, coefs, &tol, &sp, &fp, 1, &out, &par, 0, nullptr), 0);
  EXPECT_EQ(echo.text(), "Polynomial did not intersect a surface.\n");
  EXPECT_FLOAT_EQ(par, 2.0f);  // the widened window's upper bound
  EXPECT_EQ(out.face, nullptr);
}

TEST_F(CrkIsect, AHitOutsideTheFaceListDoesNotCount) {
  std::vector<GeoPoint> coefs = front_coefs();
  Face* other = face_at(GeoPoint{0.7f, 0.5f, 1.0f});  // the top, not x = 1
  ASSERT_NE(other, nullptr);
  float tol = 1e-4f, sp = 0.5f, fp = 1.0f, par = 0.0f;
  Map_pnt out{};
  crk_test::EchoCapture echo;
  // The last two arguments limit the search to the listed faces. The curve does reach x = 1, but
  // only the top is listed.
  EXPECT_EQ(PolyIntsctSurfAtPar(GEO, 2, coefs.data(), &tol, &sp, &fp, 1, &out, &par, 1, &other),
            0);
  Face* side = face_at(GeoPoint{1.0f, 0.6f, 0.5f});
  // The same search with the right face listed succeeds, which shows that the list alone caused
  // the miss.
  EXPECT_EQ(PolyIntsctSurfAtPar(GEO, 2, coefs.data(), &tol, &sp, &fp, 1, &out, &par, 1, &side),
            1);
  EXPECT_EQ(out.face, side);
}

TEST_F(CrkIsect, LineAgainstTheSides) {
  GeoPoint a = {0.4f, 0.5f, 0.5f}, b = {0.8f, 0.5f, 0.5f};
  GeoLine line;
  GeoGenLine(&a, &b, &line);
  float tol = 1e-4f;
  int count = 0;
  Map_pnt* pts = nullptr;
  Fgeomdesc_attr** descs = nullptr;
  float* pars = nullptr;
  // The line parameter is 0 at a and 1 at b, so x = 1 lies at (1 - 0.4) / 0.4 = 1.5. The call
  // allocates the three arrays and the caller frees them.
  const int hit = LineIntsctSurf(GEO, &tol, &a, &line, &count, &pts, &descs, &pars, 0, nullptr);
  // x = 1 at line parameter 1.5; x = 0 at -1 (not above -0.5): one hit.
  std::vector<float> got(pars, pars + count);
  std::vector<Map_pnt> where(pts, pts + count);
  // Freed before the checks, so a failed ASSERT cannot leak them; the checks use the copies.
  utl_free(pts);
  utl_free(descs);
  utl_free(pars);
  EXPECT_EQ(hit, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0], 1.5f, 1e-5f);
  EXPECT_NEAR(where[0].x, 1.0f, 1e-5f);
  EXPECT_EQ(where[0].face, face_at(GeoPoint{1.0f, 0.5f, 0.5f}));
}

TEST_F(CrkIsect, ChordCircleFindsTheSideAheadAndSurfaceVector) {
  _locbasis basis;
  basis.e2 = GeoPoint{0, 1, 0};
  basis.e3 = GeoPoint{0, 0, 1};
  // Fills e1 from the other two vectors: y cross z gives x, the direction of the side ahead.
  GetSurfVector(&basis);
  EXPECT_NEAR(basis.e1.x, 1.0f, 1e-6f);
  EXPECT_NEAR(basis.e1.y, 0.0f, 1e-6f);
  GeoPoint pt = {0.9f, 0.5f, 0.5f};
  float step = 0.2f;
  Map_pnt out{};
  // The side x = 1 is 0.1 from the point, within the step of 0.2. A true circle would cross it at
  // a z offset of sqrt(0.04 - 0.01), about 0.173, so the check below asks only for less than the
  // step.
  ASSERT_EQ(IntsctAnySurf(&pt, &step, &basis, &out), 1);
  EXPECT_NEAR(out.x, 1.0f, 1e-5f);
  EXPECT_NEAR(out.y, 0.5f, 1e-5f);
  EXPECT_LT(std::fabs(out.z - 0.5f), step);
  EXPECT_EQ(out.face, face_at(GeoPoint{1.0f, 0.5f, 0.5f}));
  // The centre is 0.5 from every side, more than the step of 0.2, so the circle meets none.
  GeoPoint centre = {0.5f, 0.5f, 0.5f};
  EXPECT_EQ(IntsctAnySurf(&centre, &step, &basis, &out), 0);
}

}  // namespace
