// The construction normal of a new Bezier face, from four of its control
// points (the modeller has its own).
#include "Red/red_splface.h"

int red_constrnormbzie(Tplgy_pts*, Intrp_pts* pts, GeoPoint* normal) {
  const auto* t = reinterpret_cast<const GeoPoint*>(pts->points);
  GeoPoint quad[4] = {t[1], t[3], t[8], t[5]};
  float kept;
  GeoGetTolerance(&kept);
  GeoSetTolerance(1.0e-12);
  int four = 4;
  GeoStatus s = GeoPolyNormal(&four, quad, normal);
  GeoSetTolerance(kept);
  return s == GeoValid ? 1 : 0;
}
