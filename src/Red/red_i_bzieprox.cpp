// A point near a Bezier face: accepted within the tolerance, or within half
// as much again, which then widens the tolerance (the modeller accepts only
// the first).
#include "Red/red_splface.h"

int red_i_bzieprox(Fgeomdesc_attr* fdesc, Map_pnt* coords) {
  GeoPoint pt{coords->x, coords->y, coords->z}, clst;
  GeoSurfPar par;
  if (spl_clst_pt_tri(static_cast<Spl_tri*>(fdesc->data), &pt, &clst, &par) == 0) return 0;
  coords->u = par.u;
  coords->v = par.v;
  float d = GeoDist(&pt, &clst);
  int r = 0;
  if (d <= coords->c_tol) {
    r = 1;
  } else if (d <= 1.5f * coords->c_tol) {
    coords->c_tol *= 1.5f;
    r = 2;
  } else {
    return 0;
  }
  coords->x = clst.x;
  coords->y = clst.y;
  coords->z = clst.z;
  return r;
}
