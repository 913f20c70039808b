// The donut template: the ring between two ellipses.
#include <cmath>
#include <vector>

#include "CrkObj/arbcrack.h"

// Builds the descriptor for a ring from two ellipses, each sampled a quadrant at a time, with
// eight control points and twelve edges. The object wrapper frees the descriptor it holds, reads
// the parameters from its dialog record, turns the point choice into a count and keeps the result.
// A refused count gives null before a descriptor exists, and the object then holds null.
ArbCrackPointsDesc DonutPoints(double a, double b, double c, double d, int inner, int outer,
                               int num_pts, int) {
  const int q = num_pts / 4;
  if (!ArbCheckArcCount("DonutCrk", q)) return nullptr;
  std::vector<ArbPoint> in[4], out[4];
  for (int j = 0; j < 4; j++) {
    in[j].resize(q + 1);
    out[j].resize(q + 1);
    ArbGenEllip(q, in[j].data(), a, c, j * M_PI / 2.0, (j + 1) * M_PI / 2.0);
    ArbGenEllip(q, out[j].data(), b, d, j * M_PI / 2.0, (j + 1) * M_PI / 2.0);
  }
  const int in_loc = inner == 1 ? 1 : 0, out_loc = outer == 1 ? 1 : 0;
  ArbCrackPointsDesc desc = ArbNewDesc(ARB_DONUT, 8, 12);
  for (int j = 0; j < 4; j++) {
    ArbSetCtrlPoint(desc, j, in[j][0], in_loc);
    ArbSetCtrlPoint(desc, j + 4, out[j][0], out_loc);
  }
  for (int j = 0; j < 4; j++) ArbSetEdge(desc, j, j, j + 4, 0, ARB_EDGE_LINE);
  // The modulo closes the ring: for j = 3 the arc runs from point 3 back to point 0.
  for (int j = 0; j < 4; j++)
    ArbSetArcEdge(desc, 4 + j, j, (j + 1) % 4, in_loc, ARB_EDGE_BSPLINE, in[j].data(), 0, q - 1);
  for (int j = 0; j < 4; j++)
    ArbSetArcEdge(desc, 8 + j, 4 + j, 4 + (j + 1) % 4, out_loc, ARB_EDGE_BSPLINE, out[j].data(), 0,
                  q - 1);
  ArbFlawCentroid(5, desc->ctrl_pts, &desc->plane_centroid);
  desc->trans_plane_centroid = desc->plane_centroid;
  return desc;
}

static _ArbDonutRec donut_data;

_arbCrackObject arbDonut = {&donut_data, nullptr, ArbDonutPoints, ArbDonutFreePoints};

void ArbDonutFreePoints(_arbCrackObject* obj) {
  ArbFreeDesc(obj->points);
  obj->points = nullptr;
}

ArbCrackPointsDesc ArbDonutPoints(_arbCrackObject* obj) {
  // The old descriptor goes first, since the assignment below would lose the object's pointer to
  // it.
  ArbDonutFreePoints(obj);
  const auto* d = static_cast<const _ArbDonutRec*>(obj->dialog_data);
  obj->points = DonutPoints(d->a, d->b, d->c, d->d, d->inner, d->outer,
                            ArbChoicePointCount(d->num_pts), 0);
  return obj->points;
}
