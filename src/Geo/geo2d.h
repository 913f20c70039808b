#pragma once
// Plane vectors: products, lengths, midpoints, centroids and the included
// angle at a vertex, in single precision. Every operation writes its result
// through its last pointer and checks nothing.

// A point or vector of the plane.
typedef struct _g2d_pt {
  float x, y;
} g2dPt;

// A directed segment; its vector is p1 - p0.
typedef struct _g2d_seg {
  g2dPt p0, p1;
} g2dSeg;

// z component of (seg0 vector) x (seg1 vector): positive when seg1 turns
// counter-clockwise from seg0.
void g2dXProd(const g2dSeg* seg0, const g2dSeg* seg1, float* mag);
void g2dDotProd(const g2dSeg* seg0, const g2dSeg* seg1, float* dot);
void g2dLen(const g2dSeg* seg, float* len);
void g2dMidPoint(const g2dSeg* seg, g2dPt* midpt);
// Mean of the first num_pts points.
void g2dCentroid(const g2dPt* pts, int num_pts, g2dPt* centroid);
// Angle in degrees, in [0, 180], at pts[1] between the directions to pts[0]
// and pts[2]; 0 when a point repeats.
void g2dIncAngle(const g2dPt pts[3], float* inc_angle);
