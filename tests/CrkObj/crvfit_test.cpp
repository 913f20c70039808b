/*
 * Checks the curve-fitting and small linear-algebra routines against inputs whose answers are
 * known beforehand: points a polynomial must pass through, circles, straight lines and hand-made
 * matrices. A typical test fits coefficients first, evaluates them back into points and then
 * compares those points with the source. Output arguments are loaded with marker values such as 7
 * or 9 before calls that must refuse their input, so an unwanted write shows up. EchoCapture
 * collects the printed text for as long as it lives, which is why later expectations in a test
 * repeat the earlier messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CrkObj/CrvFit.h"
#include "crk_capture.h"

namespace {

using crk_test::EchoCapture;

float dist(const GeoPoint& a, const GeoPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST(CrvFit, PolynomialThroughOrderPlusOnePointsInterpolates) {
  // A polynomial of order k has k + 1 coefficients, so k + 1 points fix it completely and the fit
  // must hit them. Order 2, for example, uses the first three points, and order 4 uses all five.
  const std::vector<GeoPoint> all = {{0.0f, 1.0f, -2.0f}, {1.5f, 0.25f, 3.0f}, {2.0f, -1.0f, 0.5f},
                                     {4.0f, 2.0f, 1.0f},  {3.0f, 5.0f, -1.0f}};
  for (int order = 0; order <= 4; order++) {
    const int n = order + 1;
    std::vector<GeoPoint> coefs(n), fitted(n);
    EXPECT_EQ(FitPolyToCoords(order, n, all.data(), coefs.data()), 1);
    EvaluatePolyAll(n, order, coefs.data(), fitted.data());
    for (int i = 0; i < n; i++) EXPECT_LT(dist(fitted[i], all[i]), 2e-4f) << order << " " << i;
  }
}

TEST(CrvFit, QuarterCircleByOrderFourStaysOnTheRadius) {
  const int n = 17;
  std::vector<GeoPoint> pts(n);
  for (int i = 0; i < n; i++) {
    const double t = M_PI / 2 * i / (n - 1);
    pts[i] = {float(std::cos(t)), float(std::sin(t)), 0.0f};
  }
  std::vector<GeoPoint> coefs(5);
  ASSERT_EQ(FitPolyToCoords(4, n, pts.data(), coefs.data()), 1);
  // With 33 samples against 17 fitted points, the radius is also checked between the points the
  // fit has seen.
  std::vector<GeoPoint> fitted(33);
  EvaluatePolyAll(33, 4, coefs.data(), fitted.data());
  for (const GeoPoint& p : fitted) EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 2e-4);
  // At the fitted points' own parameters the error measure is small.
  std::vector<GeoPoint> at(n);
  EvaluatePolyAll(n, 4, coefs.data(), at.data());
  // Both start at 1 so that a measure left unwritten would fail the 1e-6 limit.
  float err = 1.0f, end = 1.0f;
  EvaluateCrvFit(n, pts.data(), at.data(), &err);
  EvaluateEndFit(n, pts.data(), at.data(), &end);
  EXPECT_LT(err, 1e-6f);
  EXPECT_LE(end, err);
}

TEST(CrvFit, OrderTooHighLeavesTheCoefficients) {
  EchoCapture echo;
  // Order 3 needs four points and only three are given. The call still returns 1, so a caller
  // cannot tell from the return value that the coefficients were left alone; the printed message
  // is the only sign here.
  const GeoPoint pts[3] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 0}};
  GeoPoint coefs[4] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
  EXPECT_EQ(FitPolyToCoords(3, 3, pts, coefs), 1);
  EXPECT_EQ(echo.text(), "Polynomial order must be <= num_coords-1 \n");
  for (const GeoPoint& c : coefs) EXPECT_EQ(c.x, 7.0f);
}

TEST(CrvFit, SingularSystemsFailAndLeaveTheResults) {
  EchoCapture echo;
  const GeoPoint pts[3] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 0}};
  GeoPoint coefs[1] = {{7, 7, 7}};
  // An empty system has no solution.
  EXPECT_EQ(FitPolyToCoords(-1, 3, pts, coefs), 0);
  EXPECT_EQ(coefs[0].x, 7.0f);
  EXPECT_EQ(echo.text(), "PolyCrv : singular matrix\n");

  // Hermite intervals of two points fix no derivative.
  float x[3] = {0, 1, 2}, y[3] = {0, 0, 0}, z[3] = {0, 0, 0};
  // The two intervals share the middle point: the first covers points 0 and 1, the second points 1
  // and 2.
  HermSegment segs[2] = {{2, &x[0], &y[0], &z[0], 1.0f}, {2, &x[1], &y[1], &z[1], 1.0f}};
  HermPoly poly = {};
  EXPECT_EQ(DetermineHermPolyCoefs(2, segs, &poly, 0), 0);
  EXPECT_EQ(echo.text(), "PolyCrv : singular matrix\nHermPoly : singular matrix\n");
  // Each interval end takes two coefficients, so two intervals with three ends have 2 * 3 = 6.
  // They can be read after the failure, and the poly is still released below.
  for (int i = 0; i < 6; i++) EXPECT_EQ(poly.x_coef[i], 0.0);
  HermPolyFree(&poly);
}

TEST(CrvFit, ClosedHermiteFitOfACircle) {
  const double radius = 2.0;
  const int per = 9;
  std::vector<float> x(4 * per), y(4 * per), z(4 * per, 0.5f);
  HermSegment segs[4];
  for (int s = 0; s < 4; s++) {
    for (int j = 0; j < per; j++) {
      // The last point of one quarter is the first of the next: s = 0, j = 8 and s = 1, j = 0 both
      // give pi / 2.
      const double t = M_PI / 2 * (s + double(j) / (per - 1));
      x[s * per + j] = float(radius * std::cos(t));
      y[s * per + j] = float(radius * std::sin(t));
    }
    HermSegment& g = segs[s];
    g = {per, &x[s * per], &y[s * per], &z[s * per], 0.0f};
    // The length is that of the chords, about 3.137 for a quarter whose arc is 3.142. Because z is
    // constant it adds nothing.
    for (int j = 1; j < per; j++)
      g.len += std::hypot(g.x[j] - g.x[j - 1], g.y[j] - g.y[j - 1]);
  }
  HermPoly poly = {};
  ASSERT_EQ(DetermineHermPolyCoefs(4, segs, &poly, 1), 1);
  EXPECT_EQ(poly.n_intv, 4);
  // Entry 2k holds the value at interval end k and entry 2k + 1 its derivative. In a closed fit,
  // end 4 must repeat end 0 in both, hence 8 against 0 and 9 against 1.
  for (const double* c : {poly.x_coef, poly.y_coef, poly.z_coef}) {
    EXPECT_NEAR(c[8], c[0], 1e-9);
    EXPECT_NEAR(c[9], c[1], 1e-9);
  }
  // Points shared by neighbouring intervals come out once: 4 * 8 = 32, plus the closing point,
  // makes 33.
  std::vector<GeoPoint> out(4 * per - 4 + 1);
  EvaluateHermPoly(4, segs, &poly, out.data());
  for (const GeoPoint& p : out) {
    EXPECT_NEAR(std::hypot(p.x, p.y), radius, 0.005 * radius);
    EXPECT_NEAR(p.z, 0.5f, 1e-5);
  }
  EXPECT_LT(dist(out.front(), out.back()), 1e-5f);
  // The length parameter runs from 0 at an interval's start to len at its end.
  GeoPoint start, end;
  const float zero = 0.0f;
  EvaluateHermPolyAtPar(1, &poly, &zero, &start);
  EvaluateHermPolyAtPar(1, &poly, &segs[1].len, &end);
  EXPECT_NEAR(start.y, poly.y_coef[2], 1e-6);
  EXPECT_NEAR(end.y, poly.y_coef[4], 1e-6);
  HermPolyFree(&poly);
}

TEST(CrvFit, SmootherKeepsAStraightLineAndNeedsFivePoints) {
  EchoCapture echo;
  // The spacing is uneven on purpose. A plain mean of the first three values would give 3.3 at
  // index 1, where the line has 3.2, so the smoother has to take csi into account.
  const float csi[6] = {0.0f, 0.1f, 0.35f, 0.5f, 0.8f, 1.0f};
  float eta[6];
  for (int i = 0; i < 6; i++) eta[i] = 3.0f + 2.0f * csi[i];
  EXPECT_EQ(Linear3PtRunAvg(6, csi, eta), 1);
  for (int i = 0; i < 6; i++) EXPECT_NEAR(eta[i], 3.0f + 2.0f * csi[i], 1e-5) << i;
  EXPECT_EQ(echo.text(), "");

  float bumpy[5] = {1.0f, 5.0f, 2.0f, 6.0f, 3.0f};
  const float before[5] = {1.0f, 5.0f, 2.0f, 6.0f, 3.0f};
  // Five points are the fewest that get smoothed, and the two end values change as well.
  Linear3PtRunAvg(5, csi, bumpy);
  for (int i = 0; i < 5; i++) EXPECT_NE(bumpy[i], before[i]) << i;

  float four[4] = {1.0f, 5.0f, 2.0f, 6.0f};
  EXPECT_EQ(Linear3PtRunAvg(4, csi, four), 1);
  EXPECT_EQ(four[1], 5.0f);
  EXPECT_EQ(echo.text(), "Not enough points available for smoothing ! \n");

  float b = 9.0f, m = 9.0f;
  LinearFit(csi, eta, 1, &b, &m);
  EXPECT_EQ(b, 9.0f);
  EXPECT_EQ(m, 9.0f);
  EXPECT_EQ(echo.text(), "Not enough points available for smoothing ! \n"
                         "Not enough points for linear fit ! \n");
  LinearFit(csi, eta, 6, &b, &m);
  EXPECT_NEAR(b, 3.0f, 1e-5);
  EXPECT_NEAR(m, 2.0f, 1e-5);
}

TEST(CrvFit, FitMeasures) {
  const float actual[4] = {1.0f, 3.0f, 2.0f, 6.0f};
  EXPECT_FLOAT_EQ(R_Squared(4, actual, actual), 1.0f);
  // The mean of 1, 3, 2 and 6 is 3, and a fit that predicts nothing but the mean explains none of
  // the variation.
  const float mean[4] = {3.0f, 3.0f, 3.0f, 3.0f};
  EXPECT_FLOAT_EQ(R_Squared(4, actual, mean), 0.0f);
  const GeoPoint a[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  // The squared distances are 1, 4 and 9. The curve measure adds all three to 14; the end measure
  // adds the first and last to 10.
  const GeoPoint f[3] = {{0, 1, 0}, {1, 0, 2}, {2, 0, 3}};
  float err = 0.0f, end = 0.0f;
  EvaluateCrvFit(3, a, f, &err);
  EvaluateEndFit(3, a, f, &end);
  EXPECT_FLOAT_EQ(err, 14.0f);
  EXPECT_FLOAT_EQ(end, 10.0f);
}

TEST(CrvFit, MatrixFactorRefusesWhatItCannotFactor) {
  int pivot[3];
  Matrix wide = MatrixAlloc(2, 3);
  EXPECT_EQ(MatrixFactor(wide, pivot), 0);
  MatrixFree(wide);
  Matrix empty = MatrixAlloc(0, 0);
  EXPECT_EQ(MatrixFactor(empty, pivot), 0);
  MatrixFree(empty);

  // A zero first column stops the factoring before column 1 is touched.
  Matrix m = MatrixAlloc(3, 3);
  const double rows[3][3] = {{0, 1, 2}, {0, 3, 4}, {0, 5, 6}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) m->data[i][j] = rows[i][j];
  EXPECT_EQ(MatrixFactor(m, pivot), 0);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) EXPECT_EQ(m->data[i][j], rows[i][j]);
  MatrixZero(m);
  EXPECT_EQ(m->data[2][2], 0.0);
  MatrixFree(m);
}

TEST(CrvFit, MatrixSolveWithRowExchanges) {
  Matrix m = MatrixAlloc(3, 3);
  // The zero in the top left corner cannot serve as a pivot, so factoring must exchange rows and
  // MatrixSolve must follow the same exchanges through pivot. The right side works out to -1, 2
  // and 13.
  const double a[3][3] = {{0, 2, 1}, {1, 1, 1}, {4, 0, 3}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) m->data[i][j] = a[i][j];
  const double want[3] = {1.0, -2.0, 3.0};
  double rhs[3], out[3];
  for (int i = 0; i < 3; i++) rhs[i] = a[i][0] * want[0] + a[i][1] * want[1] + a[i][2] * want[2];
  int pivot[3];
  ASSERT_EQ(MatrixFactor(m, pivot), 1);
  MatrixSolve(m, pivot, rhs, out);
  for (int i = 0; i < 3; i++) EXPECT_NEAR(out[i], want[i], 1e-12);
  MatrixFree(m);
}

TEST(CrvFit, OrderZeroThroughOnePoint) {
  const GeoPoint p = {1.5f, -2.0f, 3.0f};
  GeoPoint c;
  ASSERT_EQ(FitPolyToCoords(0, 1, &p, &c), 1);
  EXPECT_FLOAT_EQ(c.x, 1.5f);
  EXPECT_FLOAT_EQ(c.y, -2.0f);
  EXPECT_FLOAT_EQ(c.z, 3.0f);
}

}  // namespace
