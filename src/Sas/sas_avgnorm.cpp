// The mean normal of the crack faces around a vertex.
#include <vector>

#include "Red/red_ops.h"
#include "Sas/sas_fraccode.h"
#include "Sas/sas_sg_local.h"

// Averages the unit surface normals at vt over the surrounding faces whose crack side is sMain or
// sSymm. The first loop of each such face is searched for the use of vt, whose u and v go to the
// face's geometry evaluator. Returns the number of faces that entered the mean; on 0 normal is
// untouched. The mean is not brought back to unit length.
int sasAvgNormAtVt(Vertex* vt, float normal[3]) {
  int n = 0;
  red_g_nfv(vt, &n);
  if (n <= 0) return 0;
  std::vector<Face*> faces(static_cast<size_t>(n));
  red_g_fvlist(vt, faces.data(), n);
  int used = 0;
  for (Face* f : faces) {
    DSentity side = sas_GetDSface(f);
    if (side != sMain && side != sSymm) continue;
    Fgeomdesc_attr* d = sg::face_desc(f);
    if (d == nullptr || d->geo_func == nullptr || d->geo_func->eval_func == nullptr) continue;
    // The use of vt in the face's first loop (the loop's first use when vt
    // is not on it).
    Loop* l = nullptr;
    red_g_lf(f, FIRST, &l);
    if (l == nullptr) continue;
    Vertexuse* first = nullptr;
    red_g_vul(l, FIRST, &first);
    Vertexuse* vu = first;
    while (vu != nullptr && vu->vuv_ptr != vt) {
      red_g_vul(l, NEXT, &vu);
      if (vu == first) break;
    }
    if (vu == nullptr) continue;
    float uv[2] = {0.0f, 0.0f};
    if (vu->a_ptr != nullptr) sas_vertexuse(GET_UV, sas_w(vu->a_ptr), sas_w(uv));
    Map_pnt mp{};
    mp.face = f;
    mp.u = uv[0];
    mp.v = uv[1];
    GeoPoint fn{0.0f, 0.0f, 0.0f}, unit;
    d->geo_func->eval_func(d, &mp, 1, &fn);
    GeoVecNormalize(&fn, &unit);
    float k = static_cast<float>(used);
    if (used == 0) {
      sg::to_floats(unit, normal);
    } else {
      // Running mean over k earlier normals: (1,0,0) followed by (0,1,0) gives (0.5,0.5,0).
      normal[0] = (k * normal[0] + unit.x) / (k + 1.0f);
      normal[1] = (k * normal[1] + unit.y) / (k + 1.0f);
      normal[2] = (k * normal[2] + unit.z) / (k + 1.0f);
    }
    ++used;
  }
  return used;
}
