// The quarter-ellipse (corner crack) template.
#include <cmath>
#include <vector>

#include "CrkObj/arbcrack.h"

// Builds a three-point descriptor: two straight edges meeting at the origin and one quadrant arc
// that closes the loop. num_pts counts this single arc, so it is used undivided. The object
// wrapper frees the stored descriptor first and then keeps the new one, or null if the count is
// refused.
ArbCrackPointsDesc QrtrEllipsePoints(double a, double b, int num_pts, int fit) {
  if (!ArbCheckArcCount("QrtrEllipse", num_pts)) return nullptr;
  std::vector<ArbPoint> arc(num_pts + 1);
  ArbGenEllip(num_pts, arc.data(), a, b, 0.0, M_PI / 2.0);

  ArbCrackPointsDesc desc = ArbNewDesc(ARB_QRTR_ELLIPSE, 3, 3);
  ArbSetCtrlPoint(desc, 0, arc[0], 1);
  ArbSetCtrlPoint(desc, 1, {0.0, 0.0, 0.0}, 1);
  ArbSetCtrlPoint(desc, 2, arc[num_pts - 1], 1);
  ArbSetEdge(desc, 0, 0, 1, 1, ARB_EDGE_LINE);
  ArbSetEdge(desc, 1, 1, 2, 1, ARB_EDGE_LINE);
  // The loop runs 0, 1, 2, 0, so the arc is read from its last sample to its first.
  ArbSetArcEdge(desc, 2, 2, 0, 0, ArbFitEdgeType(fit, num_pts), arc.data(), num_pts - 1, 0);
  ArbFlawCentroid(3, desc->ctrl_pts, &desc->plane_centroid);
  desc->trans_plane_centroid = desc->plane_centroid;
  return desc;
}

static _ArbQrtrEllipseRec qrtr_data;

_arbCrackObject arbQrtrEllipse = {&qrtr_data, nullptr, ArbQrtrEllipsePoints,
                                  ArbQrtrEllipseFreePoints};

void ArbQrtrEllipseFreePoints(_arbCrackObject* obj) {
  ArbFreeDesc(obj->points);
  obj->points = nullptr;
}

ArbCrackPointsDesc ArbQrtrEllipsePoints(_arbCrackObject* obj) {
  ArbQrtrEllipseFreePoints(obj);
  const auto* d = static_cast<const _ArbQrtrEllipseRec*>(obj->dialog_data);
  obj->points = QrtrEllipsePoints(d->a, d->b, d->num_pts, d->fit);
  return obj->points;
}
