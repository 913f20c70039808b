// Chains of picked points and the corners of a picked quadrilateral.
#include "qem/Main/qemchain.h"

#include <cmath>
#include <vector>

#include "Utl/utl_mem.h"

namespace {

float dist(const GeoPoint& a, const GeoPoint& b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

int SortCoords(int n, const GeoPoint* coords, GeoPoint** out) {
  *out = nullptr;
  if (n < 1 || !coords) return 0;
  // The first farthest pair in (i, j > i) order; distances are computed
  // as they are needed, never stored.
  float far = 0;
  int start = 0;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      float d = dist(coords[i], coords[j]);
      if (d > far) {
        far = d;
        start = i;
      }
    }
  auto* chain = static_cast<GeoPoint*>(utl_malloc(unsigned(n) * unsigned(sizeof(GeoPoint))));
  std::vector<char> used(std::size_t(n), 0);
  int count = 0;
  chain[count++] = coords[start];
  used[std::size_t(start)] = 1;
  int last = start;
  for (int step = 1; step < n; ++step) {
    float best = 2 * far;
    int next = -1;
    for (int k = 0; k < n; ++k) {
      if (used[std::size_t(k)]) continue;
      float d = dist(coords[last], coords[k]);
      // Every distance is below twice the farthest one, so the first
      // unused point is always a candidate; with a coincident cloud (far 0)
      // it is taken at distance 0 and dropped, leaving the start alone.
      if (next < 0 || d < best) {
        best = d;
        next = k;
      }
    }
    used[std::size_t(next)] = 1;
    if (best == 0) continue;
    chain[count++] = coords[next];
    last = next;
  }
  *out = chain;
  return count;
}

int FindQuadCorners(const GeoPoint in[4], GeoPoint out[4]) {
  // The three ways of pairing the points into diagonals, and the boundary
  // order each gives.
  static const int pairs[3][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}};
  static const int order[3][4] = {{0, 2, 1, 3}, {0, 1, 2, 3}, {0, 1, 3, 2}};
  int chosen = -1;
  float gap = 0;
  for (int k = 0; k < 3; ++k) {
    GeoLine a, b, perp;
    GeoGenLine(&in[pairs[k][0]], &in[pairs[k][1]], &a);
    GeoGenLine(&in[pairs[k][2]], &in[pairs[k][3]], &b);
    float u = 0, v = 0, w = 0;
    if (GeoPerpLine(&a, &b, &perp, &u, &v, &w) != GeoValid) continue;
    if (u < 0 || u > 1 || v < 0 || v > 1) continue;
    GeoPoint fa, fb;
    GeoPointPar pu = u, pv = v;
    GeoEvalLine(&pu, &a, &fa);
    GeoEvalLine(&pv, &b, &fb);
    float g = GeoDist(&fa, &fb);
    if (chosen < 0 || g < gap) {
      chosen = k;
      gap = g;
    }
  }
  if (chosen < 0) return 0;
  for (int i = 0; i < 4; ++i) out[i] = in[order[chosen][i]];
  return 1;
}
