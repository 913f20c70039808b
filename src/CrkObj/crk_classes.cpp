// Crack objects from the geometry file: a crack surface from a patch and an
// interior penny crack, each a new crack of its class that inserts itself.
#include "CrkObj/crk_classes.h"

#include "CrkObj/crk_crack.h"
#include "Red/red_geom.h"

int crk_ThreeDCrk_OldNucleation(double tol, int geo_type, int n_verts, const float* vts, int n,
                                int m, const float* pts) {
  if (n_verts < 1 || !vts) return 0;
  const OdcObject crack =
      static_cast<OdcObject>(OdcSendFactoryMsg(&ThreeDCrkClassRec, "new", CRK_TYPE_THREED, 0));
  if (!crack) return 0;
  // The insertion only reads the two point lists.
  Tplgy_pts tv{n_verts, const_cast<float*>(vts)};
  Intrp_pts ip{n, m, const_cast<float*>(pts)};
  return static_cast<int>(OdcSendMsg(crack, "oldNucleation", OdcPtrArg(&tol), geo_type,
                                     OdcPtrArg(&tv), OdcPtrArg(&ip)));
}

int crk_InternCrk_InitiatePenny(double tol, const float centre[3], const float front[12]) {
  if (!centre || !front) return 0;
  const OdcObject crack = static_cast<OdcObject>(OdcSendFactoryMsg(&InternCrkClassRec, "new"));
  if (!crack) return 0;
  float c[3] = {centre[0], centre[1], centre[2]};
  float f[12];
  for (int i = 0; i < 12; ++i) f[i] = front[i];
  return static_cast<int>(
      OdcSendMsg(crack, "initiatePennyIntern", OdcPtrArg(&tol), OdcPtrArg(c), OdcPtrArg(f)));
}
