/*
 * Checks the plane vector helpers against values worked out by hand: the angle at a middle point,
 * the products, length and midpoint of segments, and a centroid. Each helper hands its result back
 * through its last pointer argument.
 */
#include <gtest/gtest.h>

#include "Geo/geo2d.h"

// The angle is measured in degrees at pts[1]. For {3,1}, {1,1}, {0,2} the arms are (2,0) and
// (-1,1), giving 135; an arm of zero length gives 0.
TEST(GeoPlaneVec, IncludedAngle) {
  struct Case {
    g2dPt pts[3];
    float want;
  } cases[] = {
      {{{1, 0}, {0, 0}, {0, 1}}, 90.0f},
      {{{1, 0}, {0, 0}, {-1, 0}}, 180.0f},
      {{{1, 0}, {0, 0}, {2, 0}}, 0.0f},
      {{{0, 0}, {0, 0}, {2, 5}}, 0.0f},
      {{{1, 1}, {1, 1}, {1, 1}}, 0.0f},
      {{{3, 1}, {1, 1}, {0, 2}}, 135.0f},
      {{{0, 2}, {1, 1}, {3, 1}}, 135.0f},  // no sign: reflex and convex alike
      {{{2, 3}, {2, 1}, {3, 1 + 1.7320508f}}, 30.0f},
  };
  for (const Case& c : cases) {
    float ang = -1.0f;
    g2dIncAngle(c.pts, &ang);
    EXPECT_NEAR(ang, c.want, 1e-4f) << c.pts[0].x << "," << c.pts[0].y << " " << c.pts[2].x << "," << c.pts[2].y;
  }
}

TEST(GeoPlaneVec, ProductsOfSegmentVectors) {
  g2dSeg sx = {{0, 0}, {1, 0}}, sy = {{0, 0}, {0, 1}};
  float r;
  g2dXProd(&sx, &sy, &r);
  EXPECT_FLOAT_EQ(r, 1.0f);
  g2dXProd(&sy, &sx, &r);
  EXPECT_FLOAT_EQ(r, -1.0f);
  // Only the vectors matter, not where the segments lie.
  g2dSeg a = {{5, 5}, {7, 6}}, b = {{-3, 2}, {-4, 5}};
  // The segment vectors are (2,1) and (-1,3), so the cross product is 7 and the dot product 1.
  g2dXProd(&a, &b, &r);
  EXPECT_FLOAT_EQ(r, 2.0f * 3.0f - (-1.0f) * 1.0f);
  g2dDotProd(&a, &b, &r);
  EXPECT_FLOAT_EQ(r, 2.0f * -1.0f + 1.0f * 3.0f);
  g2dSeg c = {{1, 1}, {4, 5}};
  g2dLen(&c, &r);
  EXPECT_FLOAT_EQ(r, 5.0f);
  g2dPt m;
  g2dMidPoint(&c, &m);
  EXPECT_FLOAT_EQ(m.x, 2.5f);
  EXPECT_FLOAT_EQ(m.y, 3.0f);
}

TEST(GeoPlaneVec, CentroidOfTheFirstPoints) {
  g2dPt pts[4] = {{0, 0}, {4, 0}, {2, 3}, {100, 100}};
  g2dPt c;
  // The count of 3 keeps (100,100) out: x is (0+4+2)/3 = 2 and y is (0+0+3)/3 = 1.
  g2dCentroid(pts, 3, &c);
  EXPECT_FLOAT_EQ(c.x, 2.0f);
  EXPECT_FLOAT_EQ(c.y, 1.0f);
}
