// The full-ellipse (embedded crack) template.
#include <cmath>
#include <vector>

#include "CrkObj/arbcrack.h"

// Builds a whole ellipse as four quadrant faces around a centre point, with four spokes and four
// arcs. num_pts covers the full outline, so each quadrant gets a quarter of it. The object wrapper
// replaces its stored descriptor on each call and holds null after a refused count.
ArbCrackPointsDesc FullEllipsePoints(double a, double b, int num_pts, int) {
  const int q = num_pts / 4;
  if (!ArbCheckArcCount("FullEllipse", q)) return nullptr;
  std::vector<ArbPoint> quad[4];
  for (int j = 0; j < 4; j++) {
    quad[j].resize(q + 1);
    ArbGenEllip(q, quad[j].data(), a, b, j * M_PI / 2.0, (j + 1) * M_PI / 2.0);
  }
  ArbCrackPointsDesc desc = ArbNewDesc(ARB_FULL_ELLIPSE, 5, 8);
  ArbSetCtrlPoint(desc, 0, {0.0, 0.0, 0.0}, 0);
  for (int j = 0; j < 4; j++) ArbSetCtrlPoint(desc, j + 1, quad[j][0], 0);
  for (int j = 0; j < 4; j++) ArbSetEdge(desc, j, 0, j + 1, 0, ARB_EDGE_LINE);
  ArbSetArcEdge(desc, 4, 1, 2, 0, ARB_EDGE_BSPLINE, quad[0].data(), 0, q - 1);
  // Quadrant 1 runs from point 2 to point 3, but this edge is directed from 3 to 2, so its indexes
  // fall from q - 1 to 0. Edge 7 is turned the same way.
  ArbSetArcEdge(desc, 5, 3, 2, 0, ARB_EDGE_BSPLINE, quad[1].data(), q - 1, 0);
  ArbSetArcEdge(desc, 6, 3, 4, 0, ARB_EDGE_BSPLINE, quad[2].data(), 0, q - 1);
  ArbSetArcEdge(desc, 7, 1, 4, 0, ARB_EDGE_BSPLINE, quad[3].data(), q - 1, 0);
  ArbFlawCentroid(5, desc->ctrl_pts, &desc->plane_centroid);
  desc->trans_plane_centroid = desc->plane_centroid;
  return desc;
}

// Any choice other than 0 or 1 gives 128. All three counts divide by four: 36 gives 9 per
// quadrant.
int ArbChoicePointCount(int choice) { return choice == 0 ? 36 : (choice == 1 ? 64 : 128); }

static _ArbFullEllipseRec full_data;

_arbCrackObject arbFullEllipse = {&full_data, nullptr, ArbFullEllipsePoints,
                                  ArbFullEllipseFreePoints};

void ArbFullEllipseFreePoints(_arbCrackObject* obj) {
  ArbFreeDesc(obj->points);
  obj->points = nullptr;
}

ArbCrackPointsDesc ArbFullEllipsePoints(_arbCrackObject* obj) {
  ArbFullEllipseFreePoints(obj);
  const auto* d = static_cast<const _ArbFullEllipseRec*>(obj->dialog_data);
  obj->points = FullEllipsePoints(d->a, d->b, ArbChoicePointCount(d->num_pts), d->fit);
  return obj->points;
}
