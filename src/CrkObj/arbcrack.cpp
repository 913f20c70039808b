// Flaw descriptions: arc sampling, rotation and transformation, and the
// building blocks the template shapes share.
#include "CrkObj/arbcrack.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Utl/utl_mem.h"

namespace {

// Builds planar flaw descriptions and places them in the model. The shape helpers allocate a
// description and fill in its control points and edges, arc edges copying their interior points
// from a sampled curve such as the one ArbGenEllip traces. ArbTransformDesc then derives the
// transformed fields from the template ones, and ArbFreeDesc releases everything. The counts set
// by ArbNewDesc drive those later loops, so they must match the arrays.
const double kPi = 3.14159265358979323846;

// Semi-axis a lies along y and b along x: t = 0 gives (b, 0, 0) and t = pi/2 gives (0, a, 0).
ArbPoint ellipse_point(double a, double b, double t) { return {b * std::cos(t), a * std::sin(t), 0.0}; }

double dist(const ArbPoint& p, const ArbPoint& q) {
  const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

typedef double Mat3[3][3];

void mat_mul(const Mat3 a, const Mat3 b, Mat3 out) {
  // Collecting the product in a local lets out be the same matrix as a or b, which rotation_matrix
  // relies on.
  Mat3 r;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) out[i][j] = r[i][j];
}

// The right-handed rotation about axis (0 x, 1 y, 2 z; other: identity).
void axis_rotation(int axis, double deg, Mat3 out) {
  const double t = deg * kPi / 180.0, c = std::cos(t), s = std::sin(t);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) out[i][j] = i == j ? 1.0 : 0.0;
  if (axis == 0) {
    out[1][1] = c, out[1][2] = -s, out[2][1] = s, out[2][2] = c;
  } else if (axis == 1) {
    // The sine signs are the reverse of the other two cases because a positive turn about y
    // carries z towards x: 90 degrees takes (0, 0, 1) to (1, 0, 0).
    out[0][0] = c, out[0][2] = s, out[2][0] = -s, out[2][2] = c;
  } else if (axis == 2) {
    out[0][0] = c, out[0][1] = -s, out[1][0] = s, out[1][1] = c;
  }
}

ArbPoint apply(const Mat3 r, const ArbPoint& p) {
  return {r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z,
          r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z,
          r[2][0] * p.x + r[2][1] * p.y + r[2][2] * p.z};
}

void rotation_matrix(const int about[3], const float amount[3], int euler_flag, Mat3 r) {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) r[i][j] = i == j ? 1.0 : 0.0;
  Mat3 step;
  if (euler_flag) {
    const int axes[3] = {2, 0, 1};
    for (int i = 0; i < 3; i++) {
      axis_rotation(axes[i], amount[i], step);
      // Multiplying on the right means a point is turned about y first, then x, then z; about is
      // not read in this mode.
      mat_mul(r, step, r);
    }
    return;
  }
  for (int i = 0; i < 3; i++) {
    if (amount[i] == 0.0f) continue;
    axis_rotation(about[i], amount[i], step);
    // Multiplying on the left applies each rotation after the earlier ones, about axes that stay
    // fixed.
    mat_mul(step, r, r);
  }
}

}  // namespace

void ArbGenEllip(int num_pts, ArbPoint* pts, double a, double b, double start_ang,
                 double finish_ang) {
  const int n_steps = 10000;
  const double step = (finish_ang - start_ang) / n_steps;
  // The last step uses finish_ang itself, so rounding in i * step cannot shift the end point.
  auto trace = [&](int i) { return ellipse_point(a, b, i == n_steps ? finish_ang : start_ang + i * step); };

  double total = 0.0;
  ArbPoint prev = ellipse_point(a, b, start_ang);
  for (int i = 1; i <= n_steps; i++) {
    const ArbPoint p = trace(i);
    total += dist(prev, p);
    prev = p;
  }

  pts[0] = ellipse_point(a, b, start_ang);
  const double spacing = num_pts > 1 ? total / (num_pts - 1) : 0.0;
  int k = 1;
  double run = 0.0;
  prev = pts[0];
  // This second pass repeats the same chord sums and stores the first traced point at or past each
  // multiple of the spacing: a length of 8 with 5 points gives 2, 4, 6 and 8.
  for (int i = 1; i <= n_steps; i++) {
    const ArbPoint p = trace(i);
    run += dist(prev, p);
    prev = p;
    while (k < num_pts && run >= k * spacing) pts[k++] = p;
  }
  // Rounding can put the last target just above run; k is then num_pts - 1 and this fills that
  // entry. Otherwise k is num_pts and the end is stored again, hence the extra entry in pts.
  pts[k] = prev;
}

void ArbRotatePoints(const int about[3], const float amount[3], int num_pts, const ArbPoint* pts,
                     ArbPoint* tran_pts, int euler_flag) {
  Mat3 r;
  rotation_matrix(about, amount, euler_flag, r);
  for (int i = 0; i < num_pts; i++) tran_pts[i] = apply(r, pts[i]);
}

void ArbTranslatePoints(const float amount[3], int num_pts, ArbPoint* pts) {
  for (int i = 0; i < num_pts; i++) {
    pts[i].x += amount[0];
    pts[i].y += amount[1];
    pts[i].z += amount[2];
  }
}

void ArbFlawCentroid(int num_pts, const CtrlPoint* pts, ArbPoint* centroid) {
  ArbPoint c = {0.0, 0.0, 0.0};
  for (int i = 0; i < num_pts; i++) {
    c.x += pts[i].coords.x;
    c.y += pts[i].coords.y;
    c.z += pts[i].coords.z;
  }
  if (num_pts > 0) c = {c.x / num_pts, c.y / num_pts, c.z / num_pts};
  *centroid = c;
}

void ArbTransformDesc(ArbCrackPointsDesc desc, const int about[3], const float amount[3],
                      int euler_flag, const float translation[3]) {
  Mat3 r;
  rotation_matrix(about, amount, euler_flag, r);
  auto move = [&](const ArbPoint& p) {
    ArbPoint q = apply(r, p);
    ArbTranslatePoints(translation, 1, &q);
    return q;
  };
  // Working from the template coordinates means a repeated call replaces the earlier placement
  // instead of adding to it.
  for (int i = 0; i < desc->num_ctrl_pts; i++)
    desc->ctrl_pts[i].trans_coords = move(desc->ctrl_pts[i].coords);
  for (int i = 0; i < desc->num_ctrl_edges; i++) {
    CtrlEdge& e = desc->ctrl_edges[i];
    for (int j = 0; j < e.num_intr_pts; j++) e.trans_intr_pts[j] = move(e.intr_pts[j]);
  }
  const ArbPoint n = apply(r, {desc->plane_eqn[0], desc->plane_eqn[1], desc->plane_eqn[2]});
  desc->trans_plane_eqn[0] = n.x;
  desc->trans_plane_eqn[1] = n.y;
  desc->trans_plane_eqn[2] = n.z;
  desc->trans_plane_centroid = move(desc->plane_centroid);
  double d = 0.0;
  if (desc->num_ctrl_pts > 0) {
    const ArbPoint& p = desc->ctrl_pts[0].trans_coords;
    // Solves n.p + d = 0 for a point on the moved plane. Turning z = 0 by 90 degrees about x gives
    // n = (0, -1, 0); if point 0 lands on (0, 5, 0), d is 5.
    d = -(n.x * p.x + n.y * p.y + n.z * p.z);
  }
  desc->trans_plane_eqn[3] = d;
}

void ArbFreeDesc(ArbCrackPointsDesc desc) {
  if (!desc) return;
  // The interior arrays go first because ctrl_edges holds the only pointers to them used here.
  for (int i = 0; i < desc->num_ctrl_edges; i++) {
    CtrlEdge& e = desc->ctrl_edges[i];
    if (e.intr_pts) utl_free(e.intr_pts);
    if (e.trans_intr_pts) utl_free(e.trans_intr_pts);
  }
  if (desc->ctrl_pts) utl_free(desc->ctrl_pts);
  if (desc->ctrl_edges) utl_free(desc->ctrl_edges);
  utl_free(desc);
}

// ---- Shape building ----

int ArbFitEdgeType(int fit, int count) {
  // A fit of degree n needs at least 2n samples: fit 2 is accepted with 4 but becomes a B-spline
  // with 3.
  if (fit >= 1 && fit <= 4 && count > 2 * fit - 1) return fit;
  return ARB_EDGE_BSPLINE;
}

int ArbCheckArcCount(const char* shape, int count) {
  if (count >= 2) return 1;
  std::printf("%s: too few points for the flaw (%d to an arc, at least 2 needed).\n", shape,
              count);
  std::fflush(stdout);
  return 0;
}

ArbCrackPointsDesc ArbNewDesc(int type, int num_ctrl_pts, int num_ctrl_edges) {
  auto* desc = static_cast<ArbCrackPointsDesc>(utl_malloc(sizeof(_arbCrackPointsDescRec)));
  desc->type = type;
  desc->num_ctrl_pts = num_ctrl_pts;
  desc->num_ctrl_edges = num_ctrl_edges;
  desc->ctrl_pts = static_cast<CtrlPoint*>(utl_calloc(unsigned(num_ctrl_pts), sizeof(CtrlPoint)));
  desc->ctrl_edges = static_cast<CtrlEdge*>(utl_calloc(unsigned(num_ctrl_edges), sizeof(CtrlEdge)));
  desc->plane_eqn[2] = 1.0;
  return desc;
}

void ArbSetCtrlPoint(ArbCrackPointsDesc desc, int i, ArbPoint p, int location) {
  desc->ctrl_pts[i].coords = p;
  desc->ctrl_pts[i].trans_coords = p;
  desc->ctrl_pts[i].location = location;
}

void ArbSetEdge(ArbCrackPointsDesc desc, int i, int p0, int p1, int location, int edge_type) {
  CtrlEdge& e = desc->ctrl_edges[i];
  e.ctrl_pt0 = p0;
  e.ctrl_pt1 = p1;
  e.location = location;
  e.edge_type = edge_type;
  e.num_intr_pts = 0;
  // Old pointers are overwritten without being freed, so the edge must not own arrays yet.
  e.intr_pts = e.trans_intr_pts = nullptr;
}

void ArbSetArcEdge(ArbCrackPointsDesc desc, int i, int p0, int p1, int location, int edge_type,
                   const ArbPoint* samples, int from, int to) {
  ArbSetEdge(desc, i, p0, p1, location, edge_type);
  CtrlEdge& e = desc->ctrl_edges[i];
  const int dir = to >= from ? 1 : -1;
  // Counts the samples strictly between the two ends in either direction: from 5 to 2 gives 2,
  // copied as samples 4 and 3. Equal or adjacent ends leave the edge without interior points.
  const int n = (to - from) * dir - 1;
  if (n <= 0) return;
  e.num_intr_pts = n;
  e.intr_pts = static_cast<ArbPoint*>(utl_calloc(unsigned(n), sizeof(ArbPoint)));
  e.trans_intr_pts = static_cast<ArbPoint*>(utl_calloc(unsigned(n), sizeof(ArbPoint)));
  for (int j = 0; j < n; j++) e.intr_pts[j] = e.trans_intr_pts[j] = samples[from + dir * (j + 1)];
}
