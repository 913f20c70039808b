// The part-ellipse template: an elliptical sector of up to 360 degrees in
// arcs of at most a quadrant.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "CrkObj/arbcrack.h"

// Builds an elliptical sector of c degrees from one to four arcs that share a centre point. The
// samples are split over the arcs, every arc count is checked, and only then is the descriptor
// made, so a refusal leaves nothing to free. The object wrapper frees its old descriptor before
// testing the angle, so a bad angle leaves it with null.
static const char kAngleRange[] = "Angle must be between 0 and 360 degrees.\n";

ArbCrackPointsDesc PartEllipsePoints(double a, double b, double c, int num_pts, int fit) {
  // The negated form also refuses NaN, for which both comparisons are false.
  if (!(c >= 0.0 && c <= 360.0)) {
    std::printf("%s", kAngleRange);
    std::fflush(stdout);
    return nullptr;
  }
  // The limits lie 15 degrees past each quadrant, which avoids a sliver as last arc: 100 degrees
  // is one arc, 110 is a quadrant and 20 more.
  const int count = c <= 105.0 ? 1 : (c <= 195.0 ? 2 : (c <= 285.0 ? 3 : 4));
  std::vector<int> n(count);
  if (count == 1) {
    n[0] = num_pts;
  } else {
    // With 40 points and 120 degrees, g is 30 and the last arc gets 10.
    const int g = int(num_pts * 90.0 / c);
    for (int j = 0; j < count - 1; j++) n[j] = g;
    n[count - 1] = std::min(num_pts - g, g);
  }
  for (int j = 0; j < count; j++)
    if (!ArbCheckArcCount("PartEllipse", n[j])) return nullptr;

  std::vector<std::vector<ArbPoint>> arc(count);
  for (int j = 0; j < count; j++) {
    arc[j].resize(n[j] + 1);
    const double end = j == count - 1 ? c * M_PI / 180.0 : (j + 1) * M_PI / 2.0;
    ArbGenEllip(n[j], arc[j].data(), a, b, j * M_PI / 2.0, end);
  }

  const int n_ctrl = count + 2;
  ArbCrackPointsDesc desc = ArbNewDesc(ARB_PART_ELLIPSE, n_ctrl, 2 + count + (count - 1));
  ArbSetCtrlPoint(desc, 0, arc[0][0], 1);
  ArbSetCtrlPoint(desc, 1, {0.0, 0.0, 0.0}, 1);
  ArbSetCtrlPoint(desc, 2, arc[count - 1][n[count - 1] - 1], 1);
  for (int m = 3; m < n_ctrl; m++) {
    // Points from 3 on go backwards through the inner arc ends: for three arcs, point 3 ends arc 1
    // and point 4 ends arc 0, so the front runs 2, 3, 4, 0.
    const int j = count - 2 - (m - 3);
    ArbSetCtrlPoint(desc, m, arc[j][n[j] - 1], 0);
  }
  ArbSetEdge(desc, 0, 0, 1, 1, ARB_EDGE_LINE);
  ArbSetEdge(desc, 1, 1, 2, 1, ARB_EDGE_LINE);
  int k = 2;
  for (int j = count - 1, m = 2; j >= 0; j--, m++) {
    const int to = j == 0 ? 0 : m + 1;
    ArbSetArcEdge(desc, k++, m, to, 0, ArbFitEdgeType(fit, n[j]), arc[j].data(), n[j] - 1, 0);
  }
  for (int m = 3; m < n_ctrl; m++) ArbSetEdge(desc, k++, m, 1, 0, ARB_EDGE_LINE);
  ArbFlawCentroid(n_ctrl, desc->ctrl_pts, &desc->plane_centroid);
  desc->trans_plane_centroid = desc->plane_centroid;
  return desc;
}

static _ArbPartEllipseRec part_data;

_arbCrackObject arbPartEllipse = {&part_data, nullptr, ArbPartEllipsePoints,
                                  ArbPartEllipseFreePoints};

void ArbPartEllipseFreePoints(_arbCrackObject* obj) {
  ArbFreeDesc(obj->points);
  obj->points = nullptr;
}

ArbCrackPointsDesc ArbPartEllipsePoints(_arbCrackObject* obj) {
  ArbPartEllipseFreePoints(obj);
  const auto* d = static_cast<const _ArbPartEllipseRec*>(obj->dialog_data);
  if (d->c < 0.0f || d->c > 360.0f) {
    std::printf("%s", kAngleRange);
    std::fflush(stdout);
    return nullptr;
  }
  obj->points = PartEllipsePoints(d->a, d->b, d->c, d->num_pts, d->fit);
  return obj->points;
}
