// The through-crack template: a parabolic front across a plate.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "CrkObj/arbcrack.h"

// Samples a parabola with height a at x = 0, b at x = d / 2 and c at x = d, and uses the samples
// as one side of a four-sided crack. The curve is walked twice in 10000 small steps, once for its
// length and once to place points at equal arc length. The generator needs room for num_pts points
// and writes pts[0] untested, so ThroughPoints checks the count first. The object wrapper replaces
// the stored descriptor, with null on refusal.
void ArbGenThrough(int num_pts, ArbPoint* pts, double a, double b, double c, double d) {
  const int n_steps = 10000;
  auto at = [&](int i) {
    const double t = i == n_steps ? 1.0 : i * 0.0001;
    return ArbPoint{t * d, a + t * (4 * b - 3 * a - c) + t * t * (2 * c + 2 * a - 4 * b), 0.0};
  };
  auto dist = [](const ArbPoint& p, const ArbPoint& q) {
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
  };
  double total = 0.0;
  ArbPoint prev = at(0);
  for (int i = 1; i <= n_steps; i++) {
    const ArbPoint p = at(i);
    total += dist(prev, p);
    prev = p;
  }
  pts[0] = at(0);
  // A flat front with d = 10 and 5 points gives a spacing of 2.5, so the points lie at about x =
  // 0, 2.5, 5, 7.5 and 10.
  const double spacing = num_pts > 1 ? total / (num_pts - 1) : 0.0;
  int k = 1;
  double run = 0.0;
  prev = pts[0];
  for (int i = 1; i <= n_steps; i++) {
    const ArbPoint p = at(i);
    run += dist(prev, p);
    prev = p;
    while (k < num_pts - 1 && run >= k * spacing) pts[k++] = p;
  }
  // The last point is set to the curve's end rather than found by length, so rounding cannot drop
  // it.
  if (num_pts > 1) pts[num_pts - 1] = prev;
}

ArbCrackPointsDesc ThroughPoints(double a, double b, double c, double d, int num_pts, int fit) {
  if (!ArbCheckArcCount("ThroughCrk", num_pts)) return nullptr;
  std::vector<ArbPoint> front(num_pts);
  ArbGenThrough(num_pts, front.data(), a, b, c, d);
  ArbCrackPointsDesc desc = ArbNewDesc(ARB_THROUGH, 4, 4);
  ArbSetCtrlPoint(desc, 0, {0.0, a, 0.0}, 1);
  ArbSetCtrlPoint(desc, 1, {0.0, 0.0, 0.0}, 1);
  ArbSetCtrlPoint(desc, 2, {d, 0.0, 0.0}, 1);
  ArbSetCtrlPoint(desc, 3, front[num_pts - 1], 1);
  ArbSetEdge(desc, 0, 0, 1, 1, ARB_EDGE_LINE);
  ArbSetEdge(desc, 1, 1, 2, 1, ARB_EDGE_LINE);
  ArbSetEdge(desc, 2, 2, 3, 1, ARB_EDGE_LINE);
  ArbSetArcEdge(desc, 3, 3, 0, 0, ArbFitEdgeType(fit, num_pts), front.data(), num_pts - 1, 0);
  ArbFlawCentroid(4, desc->ctrl_pts, &desc->plane_centroid);
  desc->trans_plane_centroid = desc->plane_centroid;
  return desc;
}

static _ArbThroughRec through_data;

_arbCrackObject arbThrough = {&through_data, nullptr, ArbThroughPoints, ArbThroughFreePoints};

void ArbThroughFreePoints(_arbCrackObject* obj) {
  ArbFreeDesc(obj->points);
  obj->points = nullptr;
}

ArbCrackPointsDesc ArbThroughPoints(_arbCrackObject* obj) {
  ArbThroughFreePoints(obj);
  const auto* d = static_cast<const _ArbThroughRec*>(obj->dialog_data);
  obj->points = ThroughPoints(d->a, d->b, d->c, d->d, d->num_pts, d->fit);
  return obj->points;
}
