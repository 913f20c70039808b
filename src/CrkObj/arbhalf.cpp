// The half-ellipse (surface crack) template, divided into 2, 4 or 6 faces.
#include <cmath>
#include <vector>

#include "CrkObj/arbcrack.h"

int ArbHalfEllipseFaces(double a, double b) {
  if (b > a) {
    const double r = a / b;
    if (r <= 0.05) return 6;
    if (r <= 0.333) return 4;
  }
  return 2;
}

ArbCrackPointsDesc HalfEllipsePoints(double a, double b, int n_face, int num_pts, int fit) {
  if (n_face != 4 && n_face != 6) n_face = 2;
  // This is the sample count of the shortest arc piece, the one that must pass the check: 128
  // points in 6 faces give 16, while each quadrant below still has 64.
  const int arc_count = n_face == 2 ? num_pts / 2 : (n_face == 4 ? num_pts / 4 : num_pts / 8);
  if (!ArbCheckArcCount("HalfEllipse", arc_count)) return nullptr;
  const int e = num_pts / 2;
  std::vector<ArbPoint> arc1(e + 1), arc2(e + 1);
  ArbGenEllip(e, arc1.data(), a, b, 0.0, M_PI / 2.0);
  ArbGenEllip(e, arc2.data(), a, b, M_PI / 2.0, M_PI);
  const int type = ArbFitEdgeType(fit, arc_count);

  const int n_pts = n_face == 2 ? 4 : (n_face == 4 ? 8 : 12);
  const int n_edges = n_face == 2 ? 5 : (n_face == 4 ? 11 : 17);
  ArbCrackPointsDesc desc = ArbNewDesc(ARB_HALF_ELLIPSE, n_pts, n_edges);
  const ArbPoint p0 = {b, 0.0, 0.0}, p2 = arc2[e - 1];
  ArbSetCtrlPoint(desc, 0, p0, 1);
  ArbSetCtrlPoint(desc, 1, {0.0, 0.0, 0.0}, 1);
  ArbSetCtrlPoint(desc, 2, p2, 1);
  ArbSetCtrlPoint(desc, 3, arc2[0], 0);
  if (n_face >= 4) {
    // The indexes on arc2 mirror those on arc1, i against e - 1 - i: with e = 64, arc1[31] pairs
    // with arc2[32], and arc1[15] with arc2[48].
    ArbSetCtrlPoint(desc, 4, arc1[e / 2 - 1], 0);
    ArbSetCtrlPoint(desc, 5, {p0.x / 2, p0.y / 2, p0.z / 2}, 0);
    ArbSetCtrlPoint(desc, 6, arc2[e / 2], 0);
    ArbSetCtrlPoint(desc, 7, {p2.x / 2, p2.y / 2, p2.z / 2}, 0);
  }
  if (n_face == 6) {
    ArbSetCtrlPoint(desc, 8, arc1[e / 4 - 1], 0);
    ArbSetCtrlPoint(desc, 9, {p0.x * 0.75, p0.y * 0.75, p0.z * 0.75}, 0);
    ArbSetCtrlPoint(desc, 10, arc2[3 * e / 4], 0);
    ArbSetCtrlPoint(desc, 11, {p2.x * 0.75, p2.y * 0.75, p2.z * 0.75}, 0);
  }

  // k numbers the edges in call order, and each branch must make exactly n_edges calls: 5, 11 or
  // 17.
  int k = 0;
  auto line = [&](int from, int to, int loc, int t) { ArbSetEdge(desc, k++, from, to, loc, t); };
  auto on1 = [&](int from, int to, int s0, int s1) {
    ArbSetArcEdge(desc, k++, from, to, 0, type, arc1.data(), s0, s1);
  };
  auto on2 = [&](int from, int to, int s0, int s1) {
    ArbSetArcEdge(desc, k++, from, to, 0, type, arc2.data(), s0, s1);
  };
  if (n_face == 2) {
    line(0, 1, 1, ARB_EDGE_LINE);
    line(1, 2, 1, ARB_EDGE_LINE);
    on2(2, 3, e - 1, 0);
    on1(0, 3, 0, e - 1);
    line(3, 1, 0, ARB_EDGE_LINE);
  } else if (n_face == 4) {
    line(0, 5, 1, ARB_EDGE_LINE);
    line(5, 1, 1, ARB_EDGE_LINE);
    line(2, 7, 1, ARB_EDGE_LINE);
    line(7, 1, 1, ARB_EDGE_LINE);
    on2(2, 6, e - 1, e / 2);
    on2(6, 3, e / 2, 0);
    on1(0, 4, 0, e / 2 - 1);
    // Neighbouring pieces share the sample at their joint, here e / 2 - 1, so the front has no
    // gap.
    on1(4, 3, e / 2 - 1, e - 1);
    line(3, 1, 0, ARB_EDGE_LINE);
    line(4, 5, 0, ARB_EDGE_DIVISION);
    line(6, 7, 0, ARB_EDGE_DIVISION);
  } else {
    line(0, 9, 1, ARB_EDGE_LINE);
    line(9, 5, 1, ARB_EDGE_LINE);
    line(5, 1, 1, ARB_EDGE_LINE);
    line(2, 11, 1, ARB_EDGE_LINE);
    line(11, 7, 1, ARB_EDGE_LINE);
    line(7, 1, 1, ARB_EDGE_LINE);
    on2(2, 10, e - 1, 3 * e / 4);
    on2(10, 6, 3 * e / 4, e / 2);
    on2(6, 3, e / 2, 0);
    on1(0, 8, 0, e / 4 - 1);
    on1(8, 4, e / 4 - 1, e / 2 - 1);
    on1(4, 3, e / 2 - 1, e - 1);
    line(3, 1, 0, ARB_EDGE_LINE);
    line(4, 5, 0, ARB_EDGE_DIVISION);
    line(6, 7, 0, ARB_EDGE_DIVISION);
    line(8, 9, 0, ARB_EDGE_DIVISION);
    line(10, 11, 0, ARB_EDGE_DIVISION);
  }
  ArbFlawCentroid(4, desc->ctrl_pts, &desc->plane_centroid);
  desc->trans_plane_centroid = desc->plane_centroid;
  return desc;
}

static _ArbHalfEllipseRec half_data;

_arbCrackObject arbHalfEllipse = {&half_data, nullptr, ArbHalfEllipsePoints,
                                  ArbHalfEllipseFreePoints};

void ArbHalfEllipseFreePoints(_arbCrackObject* obj) {
  ArbFreeDesc(obj->points);
  obj->points = nullptr;
}

ArbCrackPointsDesc ArbHalfEllipsePoints(_arbCrackObject* obj) {
  ArbHalfEllipseFreePoints(obj);
  const auto* d = static_cast<const _ArbHalfEllipseRec*>(obj->dialog_data);
  const int n_face = ArbHalfEllipseFaces(d->a, d->b);
  // The dialog number only selects a fixed count: with 2 faces, 35 gives 36 but 40 gives 128.
  int count = 128;
  if (n_face == 2 && d->num_pts <= 35)
    count = 36;
  else if (n_face == 4 && d->num_pts <= 63)
    count = 64;
  else if (n_face == 6 && d->num_pts <= 127)
    count = 128;
  obj->points = HalfEllipsePoints(d->a, d->b, n_face, count, d->fit);
  return obj->points;
}
