// The modeller's forms of two Bezier face functions: a new edge's polyline
// only doubles small segment counts, and a point is near the face only
// within the tolerance itself.
#include <algorithm>
#include <cmath>

#include "Red/red_edge.h"
#include "Red/red_splface.h"
#include "qem/Red/red_qem.h"

// Takes the larger of the two parameter spans at three segments per unit, rounded up, and doubles
// it below 50. Spans of 0.5 in u and 0.2 in v give max(2, 1) = 2, hence 4 segments.
int red_bzie_edge_segments(const Map_pnt coords[2]) {
  int k = std::max(static_cast<int>(std::ceil(3.0f * std::fabs(coords[1].u - coords[0].u))),
                   static_cast<int>(std::ceil(3.0f * std::fabs(coords[1].v - coords[0].v))));
  // Coincident ends give 0 here; returning 1 keeps the division by k in red_bzieedgedesc defined.
  if (k <= 0) return 1;
  return k < 50 ? 2 * k : k;
}

void red_bzieedgedesc(Fgeomdesc_attr* fdesc, Map_pnt coords[2], Geo_type* type, Intrp_pts* pts) {
  auto* t = static_cast<Spl_tri*>(fdesc->data);
  *type = BSPL_EDGE;
  const int k = red_bzie_edge_segments(coords);
  red_polyline_alloc(pts, k);
  auto* p = reinterpret_cast<GeoPoint*>(pts->points);
  int no = 0;
  for (int i = 0; i <= k; ++i) {
    float s = static_cast<float>(i) / static_cast<float>(k);
    float u = std::clamp((1.0f - s) * coords[0].u + s * coords[1].u, 0.0f, 1.0f);
    float v = std::clamp((1.0f - s) * coords[0].v + s * coords[1].v, 0.0f, 1.0f);
    float val[3], nrm[3];
    spl_evl_tri(&no, &u, &v, t->coords, val, nrm);
    p[i] = {val[0], val[1], val[2]};
  }
}

int red_i_bzieprox(Fgeomdesc_attr* fdesc, Map_pnt* coords) {
  GeoPoint pt{coords->x, coords->y, coords->z}, clst;
  GeoSurfPar par;
  if (spl_clst_pt_tri(static_cast<Spl_tri*>(fdesc->data), &pt, &clst, &par) == 0) return 0;
  // The parameters are replaced before the distance test, so a rejected point still comes back
  // with new u and v, while x, y and z change only on success.
  coords->u = par.u;
  coords->v = par.v;
  if (GeoDist(&pt, &clst) > coords->c_tol) return 0;
  coords->x = clst.x;
  coords->y = clst.y;
  coords->z = clst.z;
  return 1;
}
