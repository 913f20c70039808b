// Helpers shared by the patch classes.
#include "qem/Gobj/patch.h"

#include <algorithm>
#include <cstring>

#include "Utl/utl_mem.h"

GeoCoord* qem_copy_points(int n, const GeoCoord* pts) {
  if (n <= 0) return nullptr;
  auto* copy = static_cast<GeoCoord*>(utl_calloc(unsigned(n), sizeof(GeoCoord)));
  if (pts) std::memcpy(copy, pts, std::size_t(n) * sizeof(GeoCoord));
  return copy;
}

GeoCoord qem_mean_point(int n, const GeoCoord* pts) {
  GeoCoord s = {0, 0, 0};
  for (int i = 0; i < n; ++i) {
    s.x += pts[i].x;
    s.y += pts[i].y;
    s.z += pts[i].z;
  }
  return {s.x / float(n), s.y / float(n), s.z / float(n)};
}

float qem_corner_tolerance(int num, const GeoCoord* corners) {
  float m = 1.0f;
  for (int i = 0; i < num; ++i) m = std::min(m, GeoDist(&corners[i], &corners[(i + 1) % num]));
  return 0.02f * m;
}

void qem_rec_name_text(const char rec_name[80], char out[81]) {
  std::memcpy(out, rec_name, 80);
  out[80] = '\0';
}
