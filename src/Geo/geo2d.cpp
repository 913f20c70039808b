// Plane vectors.
#include "Geo/geo2d.h"

#include <cmath>

// Computes products, lengths, means and the included angle from coordinate differences of plane
// points. Length is built on the dot product, and the angle on both, with results passed through
// the output pointers.
void g2dXProd(const g2dSeg* seg0, const g2dSeg* seg1, float* mag) {
  *mag = (seg0->p1.x - seg0->p0.x) * (seg1->p1.y - seg1->p0.y) -
         (seg1->p1.x - seg1->p0.x) * (seg0->p1.y - seg0->p0.y);
}

void g2dDotProd(const g2dSeg* seg0, const g2dSeg* seg1, float* dot) {
  *dot = (seg0->p1.x - seg0->p0.x) * (seg1->p1.x - seg1->p0.x) +
         (seg0->p1.y - seg0->p0.y) * (seg1->p1.y - seg1->p0.y);
}

void g2dLen(const g2dSeg* seg, float* len) {
  // The output first holds the squared length, then its root.
  g2dDotProd(seg, seg, len);
  *len = std::sqrt(*len);
}

void g2dMidPoint(const g2dSeg* seg, g2dPt* midpt) {
  midpt->x = (seg->p0.x + seg->p1.x) * 0.5f;
  midpt->y = (seg->p0.y + seg->p1.y) * 0.5f;
}

void g2dCentroid(const g2dPt* pts, int num_pts, g2dPt* centroid) {
  float sx = 0.0f, sy = 0.0f;
  for (int i = 0; i < num_pts; i++) {
    sx += pts[i].x;
    sy += pts[i].y;
  }
  centroid->x = sx / static_cast<float>(num_pts);
  centroid->y = sy / static_cast<float>(num_pts);
}

void g2dIncAngle(const g2dPt pts[3], float* inc_angle) {
  // Both segments start at the vertex pts[1], so the dot product over the two lengths is the
  // cosine of the angle between them. Points (1,0), (0,0), (0,1) give 0 and so 90 degrees.
  g2dSeg seg0 = {pts[1], pts[0]}, seg1 = {pts[1], pts[2]};
  float d, len0, len1;
  g2dDotProd(&seg0, &seg1, &d);
  g2dLen(&seg0, &len0);
  g2dLen(&seg1, &len1);
  if (len0 * len1 == 0.0f) {
    *inc_angle = 0.0f;
    return;
  }
  // Rounding can take c slightly outside [-1, 1], where acos has no value.
  float c = d / (len0 * len1);
  if (c > 1.0f)
    *inc_angle = 0.0f;
  else if (c < -1.0f)
    *inc_angle = 180.0f;
  else
    *inc_angle = static_cast<float>(std::acos(c) * 57.29577951);
}
