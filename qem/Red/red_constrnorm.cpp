// The modeller's construction normals of new B-spline and Bezier faces:
// the normal of the least-squares plane of the face's points, or, when no
// plane fits, that of four of its points under a tolerance of 1e-12.
#include <cmath>

#include "Red/red_splface.h"
#include "Spl/spl.h"

namespace {

int quad_normal(GeoPoint quad[4], GeoPoint* normal) {
  float kept;
  GeoGetTolerance(&kept);
  GeoSetTolerance(1.0e-12f);
  int four = 4;
  GeoStatus s = GeoPolyNormal(&four, quad, normal);
  GeoSetTolerance(kept);
  return s == GeoValid ? 1 : 0;
}

}  // namespace

int red_constrnormbspl(Tplgy_pts*, Intrp_pts* pts, GeoPoint* normal) {
  const int n = pts->n, m = pts->m;
  const auto* net = reinterpret_cast<const GeoPoint*>(pts->points);
  GeoNormPlane plane{};
  if (spl_get_qua_lstsqrplane(&n, &m, net, &plane) == 1) {
    *normal = plane.n;
    return 1;
  }
  int a = static_cast<int>(std::ceil(0.75 * n)), c = static_cast<int>(std::ceil(0.75 * m));
  GeoPoint quad[4] = {net[0], net[c * (n + 1)], net[c * (n + 1) + a], net[a]};
  return quad_normal(quad, normal);
}

int red_constrnormbzie(Tplgy_pts*, Intrp_pts* pts, GeoPoint* normal) {
  const auto* t = reinterpret_cast<const GeoPoint*>(pts->points);
  GeoNormPlane plane{};
  if (spl_get_tri_lstsqrplane(t, &plane) == 1) {
    *normal = plane.n;
    return 1;
  }
  GeoPoint quad[4] = {t[1], t[3], t[8], t[5]};
  return quad_normal(quad, normal);
}
