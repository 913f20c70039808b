// The face parameter closest to a point within a capture distance. In a
// file of its own: the modeller links its form (a capture distance of its
// own) in its place.
#include "Sas/sas_sg_local.h"

sgBool sgClstParToPt(Face* f, float pt[3], GeoSurfPar* par, float* tol) {
  Fgeomdesc_attr* d = sg::face_desc(f);
  if (d == nullptr || d->geo_func == nullptr || d->geo_func->proxmty_func == nullptr) return sgFalse;
  Map_pnt mp{};
  mp.face = f;
  mp.c_tol = *tol;
  mp.x = pt[0];
  mp.y = pt[1];
  mp.z = pt[2];
  int status = d->geo_func->proxmty_func(d, &mp);
  if (status == 0) return sgFalse;
  par->u = mp.u;
  par->v = mp.v;
  if (status == 2) *tol = mp.c_tol;
  return sgTrue;
}
