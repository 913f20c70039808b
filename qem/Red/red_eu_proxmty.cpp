// The modeller's proximity of a parameter point to the segment of an
// edge-use: a segment is level only when its ends' v are equal (the point
// takes that v) and upright only when their u are equal (the point takes
// that u); a point projected onto a slanted segment is not clamped to its
// box.
#include <algorithm>
#include <utility>

#include "Red/red_edge.h"

int red_eu_proxmty(Edgeuse* eu, Map_pnt* coords) {
  float u0, v0, u1, v1;
  red_vu_uv(eu->euvu_ptr, &u0, &v0);
  red_vu_uv(eu->eueu_mate_ptr->euvu_ptr, &u1, &v1);
  const float u = coords->u, v = coords->v;
  const float mu = coords->mu_tol, mv = coords->mv_tol;
  if (v < std::min(v0, v1) - mv || v > std::max(v0, v1) + mv || u < std::min(u0, u1) - mu ||
      u > std::max(u0, u1) + mu)
    return 0;
  if (v0 == v1) {
    coords->v = v0;
    return 1;
  }
  if (u0 == u1) {
    coords->u = u0;
    return 1;
  }
  float au = u0, av = v0, bu = u1, bv = v1;
  if (!(v1 > v0)) std::swap(au, bu), std::swap(av, bv);
  const float du = bu - au, dv = bv - av;
  bool inside;
  if (du > 0.0f)
    inside = (u - au + mu) * dv > (v - av - mv) * du && (v - av + mv) * du > (u - au - mu) * dv;
  else
    inside = (u - au + mu) * dv > (v - av + mv) * du && (v - av - mv) * du > (u - au - mu) * dv;
  if (!inside) return 0;
  const float k = dv / du;
  const float up = (k * (k * au - av + v) + u) / (k * k + 1.0f);
  coords->u = up;
  coords->v = av + (up - au) * k;
  return 1;
}
