// The modeller's choice of crack side for a point at a crack vertex: the
// side-2 copy when the point lies on the side the averaged normal of the
// crack faces around the vertex points to (or in its tangent plane), else
// the side-1 copy.
#include <vector>

#include "Red/red_chk.h"
#include "Red/red_geom.h"
#include "Red/red_ops.h"
#include "Sas/sas_msg.h"

namespace {

// The mean unit normal at vt of the crack faces around it on the main side
// or on a symmetry plane; the number of faces used.
int avg_normal(Vertex* vt, GeoPoint* normal) {
  int n = 0;
  red_g_nfv(vt, &n);
  if (n <= 0) return 0;
  std::vector<Face*> faces(static_cast<size_t>(n));
  red_g_fvlist(vt, faces.data(), n);
  int used = 0;
  GeoPoint sum{0, 0, 0};
  for (Face* f : faces) {
    if (!red_face_is_crack(f) || red_face_crack_side(f) == 2) continue;
    Fgeomdesc_attr* d = red_face_geomdesc(f);
    if (d == nullptr || d->geo_func == nullptr || d->geo_func->eval_func == nullptr) continue;
    Vertexuse* first = vt->vvu_ptr;
    Vertexuse* vu = first;
    float uv[2] = {0, 0};
    while (vu != nullptr) {
      if (vu->upptr == EDGEUSE && vu->up.vueu_ptr->upptr == LOOPUSE &&
          vu->up.vueu_ptr->up.eulu_ptr->lufu_ptr->fuf_ptr == f) {
        red_vu_uv(vu, &uv[0], &uv[1]);
        break;
      }
      vu = vu->vu_next;
      if (vu == first) break;
    }
    Map_pnt mp{};
    mp.face = f;
    mp.u = uv[0];
    mp.v = uv[1];
    GeoPoint fn{0, 0, 0}, unit{0, 0, 0};
    d->geo_func->eval_func(d, &mp, 1, &fn);
    GeoVecNormalize(&fn, &unit);
    sum.x += unit.x;
    sum.y += unit.y;
    sum.z += unit.z;
    ++used;
  }
  if (used > 0) GeoVecNormalize(&sum, normal);
  return used;
}

}  // namespace

int red_chk_vmshcrkside(GeoPoint* pt, Vertex** v) {
  int side = red_vertex_crack_side(*v);
  if (side != 1 && side != 2) return 0;
  Vertex* side2 = side == 2 ? *v : red_vertex_crack_mate(*v);
  Vertex* side1 = side == 2 ? red_vertex_crack_mate(*v) : *v;
  GeoPoint normal{0, 0, 0};
  if (avg_normal(*v, &normal) == 0) return 0;
  GeoPoint pos, rel;
  red_vertex_xyz(*v, &pos);
  GeoDiffVec(pt, &pos, &rel);
  *v = GeoDotProd(&normal, &rel) >= 0.0f ? side2 : side1;
  return 1;
}
