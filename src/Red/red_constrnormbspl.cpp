// The construction normal of a new B-spline face, from four points of its
// net (the modeller has its own).
#include <cmath>

#include "Red/red_splface.h"

int red_constrnormbspl(Tplgy_pts*, Intrp_pts* pts, GeoPoint* normal) {
  const int n = pts->n, m = pts->m;
  const auto* net = reinterpret_cast<const GeoPoint*>(pts->points);
  int a = static_cast<int>(std::ceil(0.75 * n)), c = static_cast<int>(std::ceil(0.75 * m));
  GeoPoint quad[4] = {net[0], net[c * (n + 1)], net[c * (n + 1) + a], net[a]};
  float kept;
  GeoGetTolerance(&kept);
  GeoSetTolerance(1.0e-12);
  int four = 4;
  GeoStatus s = GeoPolyNormal(&four, quad, normal);
  GeoSetTolerance(kept);
  return s == GeoValid ? 1 : 0;
}
