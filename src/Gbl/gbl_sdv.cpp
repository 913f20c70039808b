#include "Gbl/gbl_sdv.h"

#include "Sas/sas.h"

namespace {

int EvenPoints(Edge* e, int n_seg, float* par, float* par0, float* par1, GeoPoint* coords) {
  if (!e || !e->a_ptr || n_seg < 2) return 0;
  auto* d = sas_p<Egeomdesc_attr>(sas_edge(GET_E_GEOMDESC, sas_w(e->a_ptr)));
  if (!d || !d->geo_func || !d->geo_func->subdvd_func) return 0;
  if (!d->geo_func->subdvd_func(e->a_ptr, n_seg, 0, 1.0, coords)) return 0;
  *par0 = 0;
  *par1 = 1;
  for (int i = 0; i < n_seg - 1; ++i) par[i] = float(i + 1) / n_seg;
  return 1;
}

}  // namespace

int gbl_sdv_center_bias(Edge* e, int n_seg, double, float* par, float* par0, float* par1,
                        GeoPoint* coords) {
  return EvenPoints(e, n_seg, par, par0, par1, coords);
}

int gbl_sdv_ansys_bias(Edge* e, int n_seg, double ratio, float* par, float* par0, float* par1,
                       GeoPoint* coords) {
  if (ratio < 0) return 0;
  return EvenPoints(e, n_seg, par, par0, par1, coords);
}
