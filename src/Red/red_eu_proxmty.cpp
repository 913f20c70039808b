// Proximity of a parameter point to the segment of an edge-use.
#include <algorithm>
#include <cmath>

#include "Red/red_edge.h"

// Tests whether a (u, v) point lies within tolerance of an edge-use's segment and, if so, snaps
// its coordinates to it. The far end comes from the mate, which starts there. A box test comes
// first, then near-level and near-upright segments, then a slanted band.
int red_eu_proxmty(Edgeuse* eu, Map_pnt* coords) {
  float u0, v0, u1, v1;
  red_vu_uv(eu->euvu_ptr, &u0, &v0);
  red_vu_uv(eu->eueu_mate_ptr->euvu_ptr, &u1, &v1);
  const float u = coords->u, v = coords->v;
  const float mu = coords->mu_tol, mv = coords->mv_tol;
  const float u_min = std::min(u0, u1), u_max = std::max(u0, u1);
  const float v_min = std::min(v0, v1), v_max = std::max(v0, v1);
  if (v < v_min - mv || v > v_max + mv || u < u_min - mu || u > u_max + mu) return 0;
  if (std::fabs(v0 - v1) < mv) {
    coords->v = 0.5f * (v0 + v1);
    return 1;
  }
  if (std::fabs(u0 - u1) < mu) {
    coords->u = 0.5f * (u0 + u1);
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
  // Foot of the perpendicular: for a segment from (0, 0) to (2, 2) and the point (1, 0), k is 1
  // and up is 0.5.
  float up = (k * (k * au - av + v) + u) / (k * k + 1.0f);
  up = std::clamp(up, u_min, u_max);
  float vp = std::clamp(av + (up - au) * k, v_min, v_max);
  coords->u = up;
  coords->v = vp;
  return 1;
}
