// The external half-ellipse template: a half ellipse stretched by a
// straight middle part.
#include <cmath>
#include <vector>

#include "CrkObj/arbcrack.h"

// Builds six control points and eight edges for two quarter ellipses pushed apart by a straight
// piece of length b. The lines from the tops of the arcs down to the base split the shape into a
// quarter, a rectangle and another quarter. The object wrapper frees its old descriptor, then
// stores the new one, or null when the point count is refused.
ArbCrackPointsDesc ExtHalfEllipsePoints(double a, double b, double c, int num_pts, int fit) {
  const int q = num_pts / 2;
  if (!ArbCheckArcCount("ExtHalfEllipse", q)) return nullptr;
  std::vector<ArbPoint> arc1(q + 1), arc2(q + 1);
  ArbGenEllip(q, arc1.data(), c, a, 0.0, M_PI / 2.0);
  ArbGenEllip(q, arc2.data(), c, a, M_PI / 2.0, M_PI);
  // Half of b goes to each side: with a = 1 and b = 2 the right arc starts at x = 2 around a
  // centre at x = 1, where point 2 is.
  for (auto& p : arc1) p.x += b / 2.0;
  for (auto& p : arc2) p.x -= b / 2.0;
  const int type = ArbFitEdgeType(fit, q);

  ArbCrackPointsDesc desc = ArbNewDesc(ARB_EXT_HALF_ELLIPSE, 6, 8);
  ArbSetCtrlPoint(desc, 0, {b / 2.0 + a, 0.0, 0.0}, 1);
  ArbSetCtrlPoint(desc, 1, arc2[q - 1], 1);
  ArbSetCtrlPoint(desc, 2, {b / 2.0, 0.0, 0.0}, 1);
  ArbSetCtrlPoint(desc, 3, {-b / 2.0, 0.0, 0.0}, 1);
  ArbSetCtrlPoint(desc, 4, arc1[q - 1], 0);
  ArbSetCtrlPoint(desc, 5, arc2[0], 0);
  ArbSetArcEdge(desc, 0, 0, 4, 0, type, arc1.data(), 0, q - 1);
  ArbSetEdge(desc, 1, 4, 5, 0, ARB_EDGE_LINE);
  // Point 1 is the far end of arc2 and point 5 its start, so the samples are taken backwards.
  ArbSetArcEdge(desc, 2, 1, 5, 0, type, arc2.data(), q - 1, 0);
  ArbSetEdge(desc, 3, 5, 3, 0, ARB_EDGE_LINE);
  ArbSetEdge(desc, 4, 4, 2, 0, ARB_EDGE_LINE);
  ArbSetEdge(desc, 5, 1, 3, 1, ARB_EDGE_LINE);
  ArbSetEdge(desc, 6, 0, 2, 1, ARB_EDGE_LINE);
  ArbSetEdge(desc, 7, 2, 3, 1, ARB_EDGE_LINE);
  ArbFlawCentroid(6, desc->ctrl_pts, &desc->plane_centroid);
  desc->trans_plane_centroid = desc->plane_centroid;
  return desc;
}

static _ArbExtEllipseRec ext_data;

_arbCrackObject arbExtHalfEllipse = {&ext_data, nullptr, ArbExtHalfEllipsePoints,
                                     ArbExtHalfEllipseFreePoints};

void ArbExtHalfEllipseFreePoints(_arbCrackObject* obj) {
  ArbFreeDesc(obj->points);
  obj->points = nullptr;
}

ArbCrackPointsDesc ArbExtHalfEllipsePoints(_arbCrackObject* obj) {
  ArbExtHalfEllipseFreePoints(obj);
  const auto* d = static_cast<const _ArbExtEllipseRec*>(obj->dialog_data);
  obj->points = ExtHalfEllipsePoints(d->a, d->b, d->c, d->num_pts, d->fit);
  return obj->points;
}
