/*
 * Checks the builders of ready-made crack shapes (parts of an ellipse, through, donut and external
 * cracks) and the rotations and shifts applied to them. A builder returns a description holding
 * control points, edges with interior points between two control points, and a plane. Some tests
 * call a builder directly and let Desc release the result. Others go through an _arbCrackObject,
 * whose function pointers fill and release its points member from a parameter record. The expected
 * edge strings and indices pin the numbering of points and edges, so reordering them inside a
 * builder breaks these tests even if the shape stays the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CrkObj/arbcrack.h"

namespace {

// Descriptions must be released with ArbFreeDesc, not delete. Holding them in a unique_ptr also
// releases them when a failed ASSERT leaves the test early.
struct DescDeleter {
  void operator()(_arbCrackPointsDescRec* d) const { ArbFreeDesc(d); }
};
using Desc = std::unique_ptr<_arbCrackPointsDescRec, DescDeleter>;

double dist(const ArbPoint& a, const ArbPoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// EXPECT lets all three coordinates be reported after one fails. A tolerance of 0 demands exact
// equality.
void expect_point(const ArbPoint& p, double x, double y, double z, double tol, const std::string& what) {
  EXPECT_NEAR(p.x, x, tol) << what;
  EXPECT_NEAR(p.y, y, tol) << what;
  EXPECT_NEAR(p.z, z, tol) << what;
}

// Every edge names existing points and its interior runs from its first
// end to its last without jumps.
void expect_sound_chains(const _arbCrackPointsDescRec* d) {
  // A failed ASSERT here returns from this helper alone; the calling test carries on.
  for (int i = 0; i < d->num_ctrl_edges; i++) {
    const CtrlEdge& e = d->ctrl_edges[i];
    ASSERT_GE(e.ctrl_pt0, 0);
    ASSERT_LT(e.ctrl_pt0, d->num_ctrl_pts);
    ASSERT_GE(e.ctrl_pt1, 0);
    ASSERT_LT(e.ctrl_pt1, d->num_ctrl_pts);
    std::vector<ArbPoint> chain = {d->ctrl_pts[e.ctrl_pt0].coords};
    for (int j = 0; j < e.num_intr_pts; j++) chain.push_back(e.intr_pts[j]);
    chain.push_back(d->ctrl_pts[e.ctrl_pt1].coords);
    const double whole = dist(chain.front(), chain.back());
    // With no interior points the single step is the whole distance and could not meet the bound
    // of half of it, so short chains are left out.
    if (e.num_intr_pts < 3) continue;
    // A quarter circle of radius 1 has ends 1.414 apart, so a step may be at most 0.707, while 14
    // evenly spread interior points give steps near 0.105. Interior points stored in reverse order
    // would make the first step nearly the whole distance and fail.
    for (std::size_t j = 1; j < chain.size(); j++)
      EXPECT_LE(dist(chain[j - 1], chain[j]), 0.5 * whole + 1e-9) << "edge " << i << " step " << j;
  }
}

// Order and direction of the edges both count, and the text ends in a space, as the expected
// strings must.
std::string edge_list(const _arbCrackPointsDescRec* d) {
  std::string s;
  for (int i = 0; i < d->num_ctrl_edges; i++)
    s += std::to_string(d->ctrl_edges[i].ctrl_pt0) + "->" + std::to_string(d->ctrl_edges[i].ctrl_pt1) + " ";
  return s;
}

TEST(FlawTemplates, QuarterEllipse) {
  Desc d(QrtrEllipsePoints(1.0, 2.0, 16, 3));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->type, ARB_QRTR_ELLIPSE);
  ASSERT_EQ(d->num_ctrl_pts, 3);
  expect_point(d->ctrl_pts[0].coords, 2, 0, 0, 1e-12, "start");
  expect_point(d->ctrl_pts[1].coords, 0, 0, 0, 0, "corner");
  expect_point(d->ctrl_pts[2].coords, 0, 1, 0, 1e-6, "end");
  EXPECT_EQ(edge_list(d.get()), "0->1 1->2 2->0 ");
  const CtrlEdge& front = d->ctrl_edges[2];
  EXPECT_EQ(front.edge_type, 3);
  EXPECT_EQ(front.location, 0);
  // The 16 samples include both ends, which are control points, so 14 remain inside the edge.
  EXPECT_EQ(front.num_intr_pts, 14);
  EXPECT_EQ(d->ctrl_edges[0].location, 1);
  EXPECT_EQ(d->ctrl_edges[0].edge_type, ARB_EDGE_LINE);
  // The crack lies in z = 0, so the normal is (0, 0, 1) and the offset is 0.
  for (int i = 0; i < 4; i++) EXPECT_EQ(d->plane_eqn[i], i == 2 ? 1.0 : 0.0);
  // This is the mean of the three control points, (2 + 0 + 0) / 3 and (0 + 0 + 1) / 3. The
  // centroid of the quarter ellipse itself would lie further out, at x near 0.85.
  expect_point(d->plane_centroid, 2.0 / 3, 1.0 / 3, 0, 1e-6, "centroid");
  expect_sound_chains(d.get());

  // Four samples are too few for fit 3, which the next test shows kept at 6 and dropped at 5, so
  // the edge falls back to a B-spline.
  Desc few(QrtrEllipsePoints(1.0, 2.0, 4, 3));
  ASSERT_TRUE(few);
  EXPECT_EQ(few->ctrl_edges[2].edge_type, ARB_EDGE_BSPLINE);
}

TEST(FlawTemplates, FitChoiceGivesTheEdgeTypeWhenThePieceIsLongEnough) {
  // The cases sit at two samples per fit number: fit 3 is kept with 6 and becomes 0 with 5. Fits
  // outside 1 to 4, here 5 and -1, give 0 however many samples there are.
  const struct {
    int fit, count, want;
  } cases[] = {{0, 50, 0}, {1, 2, 1}, {1, 1, 0}, {2, 4, 2}, {2, 3, 0},
               {3, 6, 3},  {3, 5, 0}, {4, 8, 4}, {5, 50, 0}, {-1, 50, 0}};
  for (const auto& c : cases) EXPECT_EQ(ArbFitEdgeType(c.fit, c.count), c.want) << c.fit << " " << c.count;
}

TEST(FlawTemplates, HalfEllipseFaces) {
  // The number of faces grows as the first axis shrinks against the second: ratios 10, 1 and 0.4
  // give 2, 0.1 gives 4 and 0.04 gives 6.
  EXPECT_EQ(ArbHalfEllipseFaces(1.0, 10.0), 4);
  EXPECT_EQ(ArbHalfEllipseFaces(10.0, 1.0), 2);
  EXPECT_EQ(ArbHalfEllipseFaces(0.04, 1.0), 6);
  EXPECT_EQ(ArbHalfEllipseFaces(0.4, 1.0), 2);
  EXPECT_EQ(ArbHalfEllipseFaces(1.0, 1.0), 2);

  _ArbHalfEllipseRec rec = {10, 1.0f, 10.0f, 0};
  // The object keeps the address of rec, so assigning new values to rec below changes what the
  // next call builds.
  _arbCrackObject obj = {&rec, nullptr, ArbHalfEllipsePoints, ArbHalfEllipseFreePoints};
  ASSERT_TRUE(obj.arb_crack_points(&obj));
  // The counts describe a flat region cut into faces, where points - edges + faces is 1: 8 - 11 +
  // 4 here, 4 - 5 + 2 and 12 - 17 + 6 further down.
  EXPECT_EQ(obj.points->num_ctrl_pts, 8);
  EXPECT_EQ(obj.points->num_ctrl_edges, 11);
  EXPECT_EQ(edge_list(obj.points), "0->5 5->1 2->7 7->1 2->6 6->3 0->4 4->3 3->1 4->5 6->7 ");
  EXPECT_EQ(obj.points->ctrl_edges[9].edge_type, ARB_EDGE_DIVISION);
  expect_point(obj.points->ctrl_pts[5].coords, 5, 0, 0, 1e-12, "half of point 0");
  expect_sound_chains(obj.points);

  rec = {10, 10.0f, 1.0f, 0};
  ASSERT_TRUE(obj.arb_crack_points(&obj));  // frees the previous description
  EXPECT_EQ(obj.points->num_ctrl_pts, 4);
  EXPECT_EQ(edge_list(obj.points), "0->1 1->2 2->3 0->3 3->1 ");
  // 36 points: two arcs of 18.
  EXPECT_EQ(obj.points->ctrl_edges[2].num_intr_pts, 16);
  expect_point(obj.points->ctrl_pts[2].coords, -1, 0, 0, 1e-6, "far end");
  expect_point(obj.points->ctrl_pts[3].coords, 0, 10, 0, 1e-6, "deepest point");
  EXPECT_EQ(obj.points->ctrl_pts[3].location, 0);
  expect_sound_chains(obj.points);
  obj.arb_crack_free_points(&obj);
  EXPECT_EQ(obj.points, nullptr);

  Desc six(HalfEllipsePoints(0.04, 1.0, 6, 128, 2));
  ASSERT_TRUE(six);
  EXPECT_EQ(six->num_ctrl_pts, 12);
  EXPECT_EQ(six->num_ctrl_edges, 17);
  EXPECT_EQ(six->ctrl_edges[6].edge_type, 2);  // 16-sample arcs
  expect_sound_chains(six.get());
}

TEST(FlawTemplates, PartEllipsePieces) {
  // An angle of 105 degrees still gives one arc, so a small remainder past a quarter turn does not
  // start another.
  const struct {
    double c;
    int arcs;
  } cases[] = {{90, 1}, {105, 1}, {180, 2}, {270, 3}, {360, 4}};
  for (const auto& c : cases) {
    Desc d(PartEllipsePoints(1.0, 2.0, c.c, 48, 0));
    ASSERT_TRUE(d) << c.c;
    EXPECT_EQ(d->type, ARB_PART_ELLIPSE);
    EXPECT_EQ(d->num_ctrl_pts, c.arcs + 2) << c.c;
    // Two sides, the arcs, and a division between neighbouring arcs: 180 degrees gives 2 + 2 + 1 =
    // 5.
    EXPECT_EQ(d->num_ctrl_edges, 2 + c.arcs + c.arcs - 1) << c.c;
    const double t = c.c * M_PI / 180;
    // The angle is the ellipse parameter, not the polar angle: 105 degrees ends at (-0.518,
    // 0.966), which is seen from the centre at about 118 degrees.
    expect_point(d->ctrl_pts[2].coords, 2 * std::cos(t), std::sin(t), 0, 1e-6, "arc end");
    // The last arc edge ends at control point 0.
    EXPECT_EQ(d->ctrl_edges[1 + c.arcs].ctrl_pt1, 0) << c.c;
    expect_sound_chains(d.get());
  }
  Desc half(PartEllipsePoints(1.0, 2.0, 180, 48, 0));
  EXPECT_EQ(half->ctrl_edges[2].num_intr_pts, 22);  // 24 samples a arc
  EXPECT_EQ(half->ctrl_edges[3].num_intr_pts, 22);
  // A full turn still has separate start and end points, 0 and 2, at the same place.
  Desc full(PartEllipsePoints(1.0, 2.0, 360, 48, 0));
  EXPECT_LT(dist(full->ctrl_pts[2].coords, full->ctrl_pts[0].coords), 1e-9);
}

TEST(FlawTemplates, PartEllipseRefusesAnAngleOutOfRange) {
  // NaN compares false with everything, so a check of the form c < 0 || c > 360 would let it
  // through.
  for (double c : {-1.0, 360.5, 400.0, std::nan("")}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(PartEllipsePoints(1.0, 2.0, c, 48, 0), nullptr) << c;
    // Equality with the whole captured text also requires the message to be printed exactly once
    // per call.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Angle must be between 0 and 360 degrees.\n");
  }
  _ArbPartEllipseRec rec = {48, 1.0f, 2.0f, 400.0f, 0};
  _arbCrackObject obj = {&rec, nullptr, ArbPartEllipsePoints, ArbPartEllipseFreePoints};
  testing::internal::CaptureStdout();
  EXPECT_EQ(obj.arb_crack_points(&obj), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Angle must be between 0 and 360 degrees.\n");
}

TEST(FlawTemplates, GeneratorsRefuseTooFewPoints) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(QrtrEllipsePoints(1, 2, 1, 0), nullptr);
  EXPECT_EQ(QrtrEllipsePoints(1, 2, -5, 0), nullptr);
  // An arc needs two samples, its ends, after the count is shared out. Six faces give an arc an
  // eighth of the points, so 15 is refused while 16 is built below; four faces or a full ellipse
  // give a quarter, so 7 is refused.
  EXPECT_EQ(HalfEllipsePoints(0.04, 1, 6, 15, 0), nullptr);
  EXPECT_EQ(HalfEllipsePoints(0.1, 1, 4, 7, 0), nullptr);
  EXPECT_EQ(FullEllipsePoints(1, 2, 7, 0), nullptr);
  EXPECT_EQ(PartEllipsePoints(1, 2, 180, 3, 0), nullptr);
  EXPECT_EQ(ThroughPoints(1, 2, 3, 4, 1, 0), nullptr);
  EXPECT_EQ(ExtHalfEllipsePoints(1, 2, 3, 3, 0), nullptr);
  EXPECT_EQ(DonutPoints(1, 2, 3, 4, 1, 0, 4, 0), nullptr);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("QrtrEllipse: too few points"), std::string::npos) << out;
  EXPECT_NE(out.find("DonutCrk: too few points"), std::string::npos) << out;
  // The smallest counts that can be built are built.
  for (ArbCrackPointsDesc d : {QrtrEllipsePoints(1, 2, 2, 0), HalfEllipsePoints(0.04, 1, 6, 16, 0),
                               FullEllipsePoints(1, 2, 8, 0), ThroughPoints(1, 2, 3, 4, 2, 0),
                               DonutPoints(1, 2, 3, 4, 1, 0, 8, 0)}) {
    ASSERT_NE(d, nullptr);
    expect_sound_chains(d);
    ArbFreeDesc(d);
  }
}

TEST(FlawTemplates, ArcSamplesLieOnTheCurveAtEqualArcLength) {
  const double a = 1.0, b = 3.0, t0 = 0.2, t1 = 2.5;
  const int n = 20;
  std::vector<ArbPoint> pts(n + 1);
  ArbGenEllip(n, pts.data(), a, b, t0, t1);
  // Arc length from t0 by fine integration.
  auto speed = [&](double t) { return std::hypot(b * std::sin(t), a * std::cos(t)); };
  // Midpoint rule over the speed of (b cos t, a sin t), independent of how the sampler measures
  // length.
  auto arc = [&](double t) {
    const int m = 20000;
    const double h = (t - t0) / m;
    double s = 0.0;
    for (int i = 0; i < m; i++) s += h * speed(t0 + (i + 0.5) * h);
    return s;
  };
  // The speed is at most b because b > a, so this bounds the arc length covered in a 10000th of
  // the range, about 6.9e-4.
  const double total = arc(t1), trace_step = b * (t1 - t0) / 10000;
  for (int k = 0; k < n; k++) {
    const ArbPoint& p = pts[k];
    EXPECT_NEAR((p.x / b) * (p.x / b) + (p.y / a) * (p.y / a), 1.0, 1e-6) << k;
    // Dividing by the semi-axes first recovers the ellipse parameter rather than the polar angle.
    // The wrap below matters once the range passes pi; here it ends at 2.5.
    double t = std::atan2(p.y / a, p.x / b);
    if (t < 0) t += 2 * M_PI;
    // Both ends are samples, so n samples leave n - 1 equal gaps and the last one lies at the full
    // length.
    EXPECT_NEAR(arc(t), k * total / (n - 1), trace_step) << k;
  }
  expect_point(pts[n - 1], b * std::cos(t1), a * std::sin(t1), 0, 1e-9, "end");
}

TEST(FlawTemplates, ThroughCrackFollowsItsParabola) {
  const double a = 1.0, b = 1.5, c = 0.5, d = 4.0;
  Desc desc(ThroughPoints(a, b, c, d, 24, 1));
  ASSERT_TRUE(desc);
  EXPECT_EQ(edge_list(desc.get()), "0->1 1->2 2->3 3->0 ");
  expect_point(desc->ctrl_pts[3].coords, d, c, 0, 1e-9, "end");
  const CtrlEdge& front = desc->ctrl_edges[3];
  EXPECT_EQ(front.edge_type, 1);
  EXPECT_EQ(front.num_intr_pts, 22);
  for (int j = 0; j < front.num_intr_pts; j++) {
    const double t = front.intr_pts[j].x / d;
    // The parabola has depth a at t = 0, b at t = 1/2 and c at t = 1. Here it is 1 + 2.5 t - 3
    // t^2, which gives 1.5 at the middle and 0.5 at the end.
    EXPECT_NEAR(front.intr_pts[j].y, a + t * (4 * b - 3 * a - c) + t * t * (2 * c + 2 * a - 4 * b), 1e-9);
  }
  EXPECT_GT(front.intr_pts[0].x, front.intr_pts[1].x);  // from point 3 back to point 0
  // The mean of the four corners, (2, 0.375), so the mid depth b plays no part. No transform has
  // been applied, so the builder itself must fill the trans_ field.
  expect_point(desc->trans_plane_centroid, d / 2, (a + c) / 4, 0, 1e-9, "centroid");
}

TEST(FlawTemplates, FullEllipseDonutAndExternalHalfEllipse) {
  _ArbFullEllipseRec full_rec = {1, 1.0f, 2.0f, 3};
  _arbCrackObject full = {&full_rec, nullptr, ArbFullEllipsePoints, ArbFullEllipseFreePoints};
  ASSERT_TRUE(full.arb_crack_points(&full));
  // The arcs start at 1 or 3 and end at 2 or 4, so two of them run against a walk round the
  // ellipse. Their interior points must be reversed to match, which expect_sound_chains checks.
  EXPECT_EQ(edge_list(full.points), "0->1 0->2 0->3 0->4 1->2 3->2 3->4 1->4 ");
  EXPECT_EQ(full.points->ctrl_edges[4].num_intr_pts, 14);  // 64 points, 16 a quadrant
  EXPECT_EQ(full.points->ctrl_edges[4].edge_type, ARB_EDGE_BSPLINE);
  expect_point(full.points->ctrl_pts[2].coords, 0, 1, 0, 1e-9, "quadrant 2 start");
  expect_sound_chains(full.points);
  full.arb_crack_free_points(&full);
  EXPECT_EQ(ArbChoicePointCount(0), 36);
  EXPECT_EQ(ArbChoicePointCount(1), 64);
  EXPECT_EQ(ArbChoicePointCount(2), 128);

  _ArbDonutRec donut_rec = {2, 1.0f, 2.0f, 1.5f, 3.0f, 1, 0};
  _arbCrackObject donut = {&donut_rec, nullptr, ArbDonutPoints, ArbDonutFreePoints};
  ASSERT_TRUE(donut.arb_crack_points(&donut));
  // Borrowed from the object: d must not be used after the free call below.
  const _arbCrackPointsDescRec* d = donut.points;
  // Four spokes come first, then the inner ring from edge 4 and the outer ring from edge 8;
  // location is 1 on the inner ring and 0 on the outer.
  EXPECT_EQ(edge_list(d), "0->4 1->5 2->6 3->7 0->1 1->2 2->3 3->0 4->5 5->6 6->7 7->4 ");
  EXPECT_EQ(d->ctrl_edges[4].num_intr_pts, 30);  // 128 points
  EXPECT_EQ(d->ctrl_edges[4].location, 1);
  EXPECT_EQ(d->ctrl_edges[8].location, 0);
  EXPECT_EQ(d->ctrl_pts[0].location, 1);
  EXPECT_EQ(d->ctrl_pts[4].location, 0);
  expect_point(d->ctrl_pts[0].coords, 1.5, 0, 0, 1e-9, "inner");
  expect_point(d->ctrl_pts[5].coords, 0, 2, 0, 1e-9, "outer");
  expect_sound_chains(d);
  donut.arb_crack_free_points(&donut);

  Desc ext(ExtHalfEllipsePoints(1.0, 4.0, 2.0, 24, 2));
  ASSERT_TRUE(ext);
  EXPECT_EQ(edge_list(ext.get()), "0->4 4->5 1->5 5->3 4->2 1->3 0->2 2->3 ");
  expect_point(ext->ctrl_pts[0].coords, 3, 0, 0, 1e-9, "0");
  expect_point(ext->ctrl_pts[1].coords, -3, 0, 0, 1e-6, "1");
  expect_point(ext->ctrl_pts[4].coords, 2, 2, 0, 1e-6, "4");
  expect_point(ext->ctrl_pts[5].coords, -2, 2, 0, 1e-9, "5");
  EXPECT_EQ(ext->ctrl_edges[0].edge_type, 2);
  EXPECT_EQ(ext->ctrl_edges[0].num_intr_pts, 10);
  expect_sound_chains(ext.get());
}

TEST(FlawTemplates, Rotations) {
  const ArbPoint in[2] = {{0, 1, 0}, {1, 0, 0}};
  ArbPoint out[2];
  const int about_x[3] = {0, 0, 0};
  const float ninety[3] = {90, 0, 0};
  ArbRotatePoints(about_x, ninety, 2, in, out, 0);
  expect_point(out[0], 0, 0, 1, 1e-12, "x by 90");
  expect_point(out[1], 1, 0, 0, 1e-12, "x by 90");

  // The first rotation is applied first: x then z.
  const int about_xz[3] = {0, 2, 1};
  const float amounts[3] = {90, 90, 0};
  ArbRotatePoints(about_xz, amounts, 2, in, out, 0);
  // The first point goes to (0, 0, 1) about x and then stays put, as it lies on the z axis. The
  // second is unmoved by x and turned to (0, 1, 0) by z; in the opposite order it ends at (0, 0,
  // 1).
  expect_point(out[0], 0, 0, 1, 1e-12, "x then z");
  expect_point(out[1], 0, 1, 0, 1e-12, "x then z");
  const int about_zx[3] = {2, 0, 1};
  ArbRotatePoints(about_zx, amounts, 2, in, out, 0);
  expect_point(out[1], 0, 0, 1, 1e-12, "z then x");

  // Euler mode is Rz(alpha) Rx(beta) Ry(gamma), whatever the axes say.
  const float e[3] = {30, 40, 50};
  const double al = e[0] * M_PI / 180, be = e[1] * M_PI / 180, ga = e[2] * M_PI / 180;
  const ArbPoint p = {0.3, -1.2, 2.0};
  // Ry, then Rx, then Rz.
  ArbPoint q = {std::cos(ga) * p.x + std::sin(ga) * p.z, p.y, -std::sin(ga) * p.x + std::cos(ga) * p.z};
  // The braced values are all computed before q is assigned, so both components use the old q.
  q = {q.x, std::cos(be) * q.y - std::sin(be) * q.z, std::sin(be) * q.y + std::cos(be) * q.z};
  q = {std::cos(al) * q.x - std::sin(al) * q.y, std::sin(al) * q.x + std::cos(al) * q.y, q.z};
  ArbPoint r;
  ArbRotatePoints(about_x, e, 1, &p, &r, 1);
  expect_point(r, q.x, q.y, q.z, 1e-12, "euler");

  ArbPoint moved[1] = {{1, 2, 3}};
  const float t[3] = {0.5f, -1, 2};
  ArbTranslatePoints(t, 1, moved);
  // These values are exact in binary floating point, so no tolerance is needed.
  expect_point(moved[0], 1.5, 1, 5, 0, "translated");
}

TEST(FlawTemplates, TransformMovesPointsPlaneAndCentroid) {
  Desc d(QrtrEllipsePoints(1.0, 2.0, 8, 0));
  const int about[3] = {0, 0, 0};
  const float amount[3] = {90, 0, 0}, trans[3] = {1, 2, 3};
  ArbTransformDesc(d.get(), about, amount, 0, trans);
  // Rotation comes before translation: (x, y, 0) turns to (x, 0, y) and then moves to (1 + x, 2, 3
  // + y). Point 0 at (2, 0, 0) therefore lands at (3, 2, 3); shifting first would give (3, -3, 2).
  expect_point(d->ctrl_pts[0].trans_coords, 3, 2, 3, 1e-9, "point 0");
  expect_point(d->ctrl_pts[2].trans_coords, 1, 2, 4, 1e-6, "point 2");
  expect_point(d->ctrl_edges[2].trans_intr_pts[0], 1 + d->ctrl_edges[2].intr_pts[0].x, 2,
               3 + d->ctrl_edges[2].intr_pts[0].y, 1e-9, "interior");
  // z = 0 turned about x is the plane y = 2 after the move.
  EXPECT_NEAR(d->trans_plane_eqn[0], 0, 1e-12);
  EXPECT_NEAR(d->trans_plane_eqn[1], -1, 1e-12);
  EXPECT_NEAR(d->trans_plane_eqn[2], 0, 1e-12);
  // The normal (0, 0, 1) turns to (0, -1, 0), and the offset is the term that makes the sum zero
  // on the plane: -y + 2 = 0.
  EXPECT_NEAR(d->trans_plane_eqn[3], 2, 1e-9);
  expect_point(d->trans_plane_centroid, 1 + d->plane_centroid.x, 2, 3 + d->plane_centroid.y, 1e-9,
               "centroid");
  expect_point(d->ctrl_pts[0].coords, 2, 0, 0, 0, "template frame kept");
}

}  // namespace
