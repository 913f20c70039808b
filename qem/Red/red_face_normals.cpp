// Face normals of the modeller's radial-edge faces: at a vertex, at the
// surface point closest to a point, and at the centre of the face's
// parameter box. The last two serve the topology's angle between the
// normals of two faces at an edge.
#include <cmath>

#include "Red/red_supcrk_faces.h"
#include "Red/red_upkeep.h"
#include "Sas/sas_surfgeom.h"
#include "qem/Red/red_features.h"

namespace {

int unit_normal(Face* f, float u, float v, GeoPoint* normal) {
  if (f == nullptr || f->a_ptr == nullptr) return 0;
  GeoSurfPar par{u, v};
  sgCoordSys triad{};
  sgUnitTriadAtPar(f, &par, &triad);
  const GeoPoint& n = triad.n3;
  const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (!(len > 1e-12f)) return 0;
  *normal = {n.x / len, n.y / len, n.z / len};
  return 1;
}

int normal_at_pt(Face* f, const GeoPoint* pt, GeoPoint* normal) {
  if (f == nullptr || f->a_ptr == nullptr) return 0;
  float p[3] = {pt->x, pt->y, pt->z};
  GeoSurfPar par{0.0f, 0.0f};
  if (!sgClstParToPt(f, p, &par, nullptr)) return 0;
  return unit_normal(f, par.u, par.v, normal);
}

int normal_at_centre(Face* f, GeoPoint* normal) {
  if (f == nullptr || f->a_ptr == nullptr) return 0;
  float box[4] = {0, 0, 0, 0};
  red_face_box(f, box);
  return unit_normal(f, 0.5f * (box[0] + box[1]), 0.5f * (box[2] + box[3]), normal);
}

}  // namespace

int red_vertex_face_normal(Vertex* v, Face* f, GeoPoint* normal) {
  Map_pnt mp{};
  red_GetUVCoords_VonF(v, f, &mp);
  return unit_normal(f, mp.u, mp.v, normal);
}

void red_install_face_normals() {
  red_face_normal_at_pt = normal_at_pt;
  red_face_normal_at_centre = normal_at_centre;
}
