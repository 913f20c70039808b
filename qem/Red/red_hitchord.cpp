// The modeller's pick test of one straight segment: the closest point must
// lie on the segment itself (0 <= t <= 1).
#include <cmath>

#include "Red/red_edge.h"

int red_hitchord(const GeoLine* seg, const GeoLine* viewline, const float toler[2],
                 float* viewline_val, float* t) {
  GeoLine perp;
  float u, v, w;
  if (GeoPerpLine(seg, viewline, &perp, &u, &v, &w) != GeoValid) return 0;
  *viewline_val = v;
  *t = u;
  float dist = std::fabs(w) * GeoVecLen(&perp.e);
  float check_tol = (1.0f - v) * toler[0] + v * toler[1];
  return check_tol >= dist && u >= 0.0f && u <= 1.0f ? 1 : 0;
}
