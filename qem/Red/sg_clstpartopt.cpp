// The modeller's closest face parameter to a point: the capture distance
// is 3 % of the diagonal of the face's space box, whatever the caller
// passes.
#include "Red/red_geom.h"
#include "Sas/sas_msg.h"
#include "Sas/sas_surfgeom.h"

sgBool sgClstParToPt(Face* f, float pt[3], GeoSurfPar* par, float*) {
  Fgeomdesc_attr* d = red_face_geomdesc(f);
  if (d == nullptr || d->geo_func == nullptr || d->geo_func->proxmty_func == nullptr ||
      d->geo_func->bndbox_func == nullptr)
    return sgFalse;
  float box[6] = {0, 0, 0, 0, 0, 0};
  d->geo_func->bndbox_func(f->a_ptr, box);
  GeoPoint lo{box[0], box[2], box[4]}, hi{box[1], box[3], box[5]};
  Map_pnt mp{};
  mp.face = f;
  mp.c_tol = 0.03f * GeoDist(&lo, &hi);
  mp.x = pt[0];
  mp.y = pt[1];
  mp.z = pt[2];
  if (d->geo_func->proxmty_func(d, &mp) == 0) return sgFalse;
  par->u = mp.u;
  par->v = mp.v;
  return sgTrue;
}
