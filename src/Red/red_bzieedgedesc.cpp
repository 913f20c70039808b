// The geometry of a new edge across a Bezier face: a fine polyline along
// the straight parameter line (the modeller samples it more coarsely).
#include <algorithm>
#include <cmath>

#include "Red/red_edge.h"
#include "Red/red_splface.h"

void red_bzieedgedesc(Fgeomdesc_attr* fdesc, Map_pnt coords[2], Geo_type* type, Intrp_pts* pts) {
  auto* t = static_cast<Spl_tri*>(fdesc->data);
  *type = BSPL_EDGE;
  int k = std::max(static_cast<int>(std::ceil(3.0f * std::fabs(coords[1].u - coords[0].u))),
                   static_cast<int>(std::ceil(3.0f * std::fabs(coords[1].v - coords[0].v))));
  if (k <= 9)
    k *= 20;
  else if (k <= 19)
    k *= 5;
  else if (k <= 49)
    k *= 2;
  if (k <= 0) k = 1;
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
